/*
 * Derives every field from the record's index alone, without random numbers, so the same count
 * gives the same records in each run.
 */
#include "bench/app/large_database.h"

#include <cstdint>
#include <string>

namespace benchdata {

tlv::Database largeDatabase(int records) {
    const char* first[] = {"Ann", "Bob", "Cyril", "Dana", "Eve", "Frank", "Gwen", "Hal"};
    const char* last[] = {"Lee", "Smith", "Ng", "Okafor", "Berg", "Rossi", "Kowalski", "Dubois"};
    tlv::Database db;
    for (int i = 0; i < records; ++i) {
        tlv::ContactRecord r;
        r.FirstName = first[i % 8];
        // The last name changes every 8 records and carries the index, which keeps it unique: i =
        // 9 gives Bob Smith9.
        r.LastName = std::string(last[(i / 8) % 8]) + std::to_string(i);
        r.Organization = "Company " + std::to_string(i % 997);
        r.Address = std::to_string(i) + " Main Street\r\nSuite " + std::to_string(i % 40);
        r.City = "Springfield";
        r.State = "IL";
        r.ZipCode = std::to_string(60000 + i % 999);
        r.Phone = "217-555-" + std::to_string(1000 + i % 9000);
        r.Note = "Met at the trade fair; follow up about the order of " + std::to_string(i) + " units.";
        r.Version = "2.1";
        r.Mark = " ";
        // One category bit per record, bits 0 to 8 in turn: i = 10 sets bit 1, value 2.
        r.Category = std::uint16_t(1 << (i % 9));
        db.records.push_back(std::move(r));
    }
    return db;
}

} // namespace benchdata
