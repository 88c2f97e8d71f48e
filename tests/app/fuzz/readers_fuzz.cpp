// libFuzzer target: every input is read as a database file, as a comma-delimited import, and as
// a label and a form file. Whatever the bytes, the readers must not fault, a database opened
// holds only valid records that pack and unpack unchanged, an import adds only valid records,
// and a label or form read and written again reads back the same and writes the same bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/core/database_file.h"
#include "app/core/delimited_reader.h"
#include "app/core/labels.h"

namespace {

// Prefers the memory-backed folder when it is writable, since a file is written for each input.
// The process id keeps fuzzers that run side by side from overwriting each other's file.
std::string scratchPath(const char* name) {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/app-fuzz-" + std::to_string(getpid()) + "-" + name;
}

const std::string kDatabase = scratchPath("in.TDB");

// Must stay declared after kDatabase: statics of one file are destroyed in reverse order, so the
// path still exists when this destructor unlinks it.
struct ScratchCleanup {
    ~ScratchCleanup() { unlink(kDatabase.c_str()); }
} scratchCleanup;

// Aborting is what makes libFuzzer treat the input as a crash and keep it.
void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "reader fault: %s\n", what);
    std::abort();
}

// The database reader takes a path, so the bytes go through a scratch file; an input that cannot
// be written is passed over.
void fuzzDatabase(std::string_view bytes) {
    FILE* file = std::fopen(kDatabase.c_str(), "wb");
    if (!file) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    tlv::Database db;
    tlv::OpenResult result = tlv::openDatabase(db, kDatabase, tlv::OlderVersion::Convert);
    if (result.status != tlv::OpenStatus::Opened) {
        require(db.records.empty(), "a refused file changed the database");
        return;
    }
    // The division drops a partial record at the end. Three and a half records' worth of bytes
    // gives 3, so at most 3 may be kept, and kept plus dropped may reach 4. With less than one
    // whole record, a single record is still allowed, because an open database has at least one.
    std::size_t inFile = bytes.size() / tlv::kDatabaseRecordSize;
    require(db.recordCount() >= 1, "an open database without records");
    require(std::size_t(db.recordCount()) <= (inFile ? inFile : 1), "more records than the file holds");
    require(result.droppedRecords + db.recordCount() <= int(inFile) + 1, "dropped count");
    for (const tlv::ContactRecord& record : db.records) {
        require(tlv::isValidRecord(record), "an invalid record kept");
        require(tlv::unpackRecord(tlv::packRecord(record).data()) == record, "pack and unpack differ");
    }
}

void fuzzDelimited(std::string_view text) {
    tlv::DelimitedReader reader(text);
    std::size_t values = 0;
    while (!reader.atEnd()) {
        reader.readValue();
        // Each value should use up at least one character, apart from a possible empty last one:
        // "a,b" has 3 characters and may give at most 4 values. A reader that stands still passes
        // this bound and aborts instead of looping for good.
        require(++values <= text.size() + 1, "the delimited reader does not advance");
    }
    // The template mixes stored fields with a blank field and a formatting item, so values that go
    // nowhere are covered too.
    std::vector<tlv::TemplateItem> rows = {
        tlv::makeFieldItem("FirstName"), tlv::makeFieldItem("LastName"),
        tlv::makeFormattingItem(tlv::TemplateKind::BlankField), tlv::makeFieldItem("Note"),
        tlv::makeFormattingItem(tlv::TemplateKind::Character)};
    tlv::Database db;
    tlv::ImportResult result = tlv::importDelimited(db, rows, text);
    require(result.added >= 0 && std::size_t(result.added) <= values + 1, "import count");
    for (const tlv::ContactRecord& record : db.records)
        require(tlv::isValidRecord(record), "an invalid record imported");
}

// The first parse may report a problem and still yield a label, so its message is not checked. A
// label that cannot be written ends the check; one that can must survive the round trip.
void fuzzLabel(std::string_view text) {
    tlv::LabelLoad load = tlv::parseLabelFile(text, "FUZZ.VOF");
    std::optional<std::string> written = tlv::formatLabelFile(load.label);
    if (!written) return;
    tlv::LabelLoad again = tlv::parseLabelFile(*written, "FUZZ.VOF");
    require(!again.message, "a written label does not read back");
    require(again.label == load.label, "a label reads back changed");
    require(tlv::formatLabelFile(again.label) == written, "a label writes other bytes");
}

// Holds forms to the same round trip as fuzzLabel().
void fuzzForm(std::string_view text) {
    tlv::FormLoad load = tlv::parseFormFile(text, "FUZZ.FFO");
    std::optional<std::string> written = tlv::formatFormFile(load.form);
    if (!written) return;
    tlv::FormLoad again = tlv::parseFormFile(*written, "FUZZ.FFO");
    require(!again.message, "a written form does not read back");
    require(again.form == load.form, "a form reads back changed");
    require(tlv::formatFormFile(again.form) == written, "a form writes other bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view carries its own length, as the fuzzer's bytes have no terminating zero.
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzzDatabase(bytes);
    fuzzDelimited(bytes);
    fuzzLabel(bytes);
    fuzzForm(bytes);
    return 0;
}
