// Writes well-formed inputs for the sync readers' fuzz run into the folder given.
#include <fstream>
#include <string>

#include "app/core/record.h"
#include "app/sync/sync_state.h"

int main(int argc, char** argv) {
    // Without a folder nothing is written, and the exit code is not 0.
    if (argc < 2)
        return 2;
    const std::string dir = argv[1];
    // Binary mode keeps the line ends as given on every platform. The stream is a temporary, so
    // the file is closed when the statement ends.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir + "/" + name, std::ios::binary) << text; };
    write("multistatus.xml",
          "<?xml version='1.0'?><D:multistatus xmlns:D='DAV:' xmlns:C='urn:ietf:params:xml:ns:carddav'>"
          "<D:sync-token>t1</D:sync-token><D:response><D:href>/b/1.vcf</D:href><D:propstat><D:prop>"
          "<D:getetag>\"e\"</D:getetag><C:address-data>BEGIN:VCARD\nEND:VCARD</C:address-data>"
          "<D:resourcetype><D:collection/><C:addressbook/></D:resourcetype>"
          "<D:current-user-principal><D:href>/p/</D:href></D:current-user-principal></D:prop>"
          "<D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>"
          "<D:response><D:href>/b/2.vcf</D:href><D:status>HTTP/1.1 404 Not Found</D:status></D:response>"
          "</D:multistatus>");
    write("error.xml", "<D:error xmlns:D='DAV:'><D:valid-sync-token/></D:error>");
    // The state is built here and formatted by the program's own writer, so the seed follows the
    // format if that changes. The user and the token contain a space and a percent sign.
    tlv::carddav::SyncState state;
    state.url = "https://dav.example.org/";
    state.bookUrl = "https://dav.example.org/a/b/";
    state.user = "a b";
    state.syncToken = "t%1";
    tlv::ContactRecord r;
    r.LastName = "Lee";
    state.entries.push_back({"u1", "/a/b/1.vcf", "\"e\"", 1, tlv::carddav::fieldDigests(r), false});
    // Differs from the first entry in each field, with no digests and the last flag set, so that
    // the seed covers both forms.
    state.entries.push_back({"u2", "/a/b/2.vcf", "-", 0, {}, true});
    write("state.tsy", tlv::carddav::formatSyncState(state));
    return 0;
}
