// The first sync of 1,000 contacts against a CardDAV server on 127.0.0.1 (radicale, started
// here), against its floor: the same 1,000 cards sent as plain PUTs over one curl handle, the
// least any first sync must do. Also the requests each sync takes: the first (1,000 writes and
// a few questions) and a second one with nothing changed (one or two).
#include <curl/curl.h>

#include <cstdio>
#include <filesystem>

#include "app/core/vcard.h"
#include "app/sync/sync_engine.h"
#include "bench/support/compare.h"
#include "tests/support/carddav_server.h"
#include "tests/support/temp_dir.h"

namespace {

// Sets the number of records and also the request limit checked at the end of main(); the names
// printed there spell out 1,000 separately.
constexpr int kContacts = 1000;

// Builds the same records every time. The fields repeat with different periods: record 40 gets
// "Firm 3", "Flat 4", "LS10", category 2 and the year 2000. The address holds a line break, so the
// cards have to carry one too.
std::vector<tlv::ContactRecord> contacts() {
    std::vector<tlv::ContactRecord> records;
    for (int i = 0; i < kContacts; ++i) {
        tlv::ContactRecord r;
        r.FirstName = "Person";
        r.LastName = "Number" + std::to_string(i);
        r.Organization = "Firm " + std::to_string(i % 37);
        r.Address = std::to_string(i) + " High Street\r\nFlat " + std::to_string(i % 9);
        r.City = "Leeds";
        r.ZipCode = "LS" + std::to_string(i % 30);
        r.Phone = "+44 113 " + std::to_string(1000000 + i);
        r.AddInfo = "person" + std::to_string(i) + "@example.org";
        r.Note = "Met at the fair in " + std::to_string(1990 + i % 30) + ".";
        r.Category = std::uint16_t(1 + i % 3);
        r.Version = "2.1";
        records.push_back(std::move(r));
    }
    return records;
}

} // namespace

int main() {
    bench::Report report("bench_sync");
    testsupport::CardDavServer server;
    std::string whyNot;
    if (!server.start(whyNot)) {
        report.note("no CardDAV server: " + whyNot);
        // Nothing has been counted yet, so finish() returns 0 here: a missing server fails the
        // program only in CI.
        return testsupport::inCi() ? 1 : report.finish();
    }
    testsupport::TempDir dir;
    const std::vector<tlv::ContactRecord> records = contacts();
    const tlv::CategoryNames names{"Family", "Friends", "Work"};
    int book = 0;
    std::string url;
    tlv::carddav::SyncSettings settings;
    settings.credentials = {testsupport::CardDavServer::kUser, testsupport::CardDavServer::kPassword};
    // Serves as the untimed preparation of both sides, so each call writes into a new book. The
    // floor needs this because it uses the same card names each time and asks the server to refuse
    // existing ones. Changing `settings` here is what points the next runSync at the new book.
    auto freshBook = [&] {
        url = server.makeBook("bench" + std::to_string(++book));
        settings.url = url;
    };

    tlv::carddav::SyncRun first;
    tlv::carddav::SyncRun second;
    std::string firstBook; // the book of the last first sync timed
    std::vector<std::string> cards;
    // The cards are formatted before any timing, so the floor pays for sending them but not for
    // producing them.
    for (const tlv::ContactRecord& r : records)
        cards.push_back(tlv::formatVCard(r, names, tlv::VCardVersion::V3));

    report.compare(
        {"first sync of 1,000 contacts",
         [&] {
             // Each timed call replaces the previous result, so after the comparison this holds
             // the last one. The empty third argument stands where the second sync passes the
             // state it got from the first.
             first = tlv::carddav::runSync(records, names, {}, settings);
             // The book must be remembered here, because the floor's preparation moves `url` on.
             // With three runs the last one times the floor second, so `url` ends on a floor book.
             firstBook = url;
             if (!first.ok)
                 report.fail(first.message);
         },
         freshBook},
        {"1,000 plain PUTs over one curl handle",
         [&] {
             // One handle serves all the cards, which lets libcurl reuse its connection. Setting
             // it up and cleaning it up are part of the floor's time.
             CURL* curl = curl_easy_init();
             curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/vcard; charset=utf-8");
             headers = curl_slist_append(headers, "If-None-Match: *");
             curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
             // Setting POSTFIELDS makes libcurl send a POST; this replaces the method name while
             // the body still comes from memory.
             curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
             curl_easy_setopt(curl, CURLOPT_USERNAME, testsupport::CardDavServer::kUser);
             curl_easy_setopt(curl, CURLOPT_PASSWORD, testsupport::CardDavServer::kPassword);
             // Returning the full size tells libcurl the data was consumed; without a callback it
             // would write response bodies to stdout. The plus sign turns the lambda into a plain
             // function pointer, which a variadic call needs.
             curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t count, void*) { return size * count; });
             for (std::size_t i = 0; i < cards.size(); ++i) {
                 const std::string uid = "floor-" + std::to_string(i);
                 // Inserts a UID line after the first 26 characters, so a line of the formatted
                 // card must end exactly there. The same uid names the resource below.
                 const std::string body = cards[i].substr(0, 26) + "UID:" + uid + "\r\n" + cards[i].substr(26);
                 const std::string target = url + uid + ".vcf";
                 curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
                 // libcurl keeps only the pointer to the body, so `body` has to live until the
                 // transfer returns.
                 curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
                 curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
                 curl_easy_perform(curl);
             }
             // The handle refers to this list without owning it, so it is freed only after the
             // last transfer.
             curl_slist_free_all(headers);
             curl_easy_cleanup(curl);
         },
         freshBook},
        bench::AtMost{1.5}, bench::Options{3, std::chrono::milliseconds(1)});

    // The requests of the last first sync, and of a second one after it with nothing changed.
    settings.url = firstBook;
    // Feeding back the records and state the first sync returned, against the same book, is what
    // makes this a sync with nothing to change.
    second = tlv::carddav::runSync(first.records, names, first.state, settings);
    if (!second.ok)
        report.fail(second.message);
    // The limit is 1,008: one write for each contact and eight requests for everything else.
    report.figure("requests of the first sync of 1,000 contacts", first.summary.requests, "requests", kContacts + 8);
    report.figure("requests of a second sync with no change", second.summary.requests, "requests", 2);
    return report.finish();
}
