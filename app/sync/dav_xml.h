// The XML of WebDAV and CardDAV that the sync speaks: the bodies of its PROPFIND and REPORT
// requests, and the multistatus answers read back with libxml2. Answers are outside input: a
// document with a DOCTYPE is refused (no entities to expand, nothing fetched), and only the
// elements we asked for are looked at, by namespace and name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tlv::carddav {

// One <response> of a multistatus: its href and what its 200 propstat held.
struct DavResponse {
    std::string href;
    int status = 0; // the response's own <status> (404 for a member removed), 0 when it has none
    std::optional<std::string> etag;
    std::optional<std::string> addressData;
    bool isCollection = false;
    bool isAddressBook = false;
    std::string displayName;
    std::vector<std::string> principal; // current-user-principal hrefs
    std::vector<std::string> homeSet;   // addressbook-home-set hrefs
    bool hasSyncToken = false;          // the collection reports a sync-token property
};

struct Multistatus {
    std::vector<DavResponse> responses;
    std::optional<std::string> syncToken; // the sync-collection answer's new token
};

// nullopt when the text is no multistatus document.
std::optional<Multistatus> parseMultistatus(std::string_view xml);
// A DAV:error answer naming the precondition `name` ("valid-sync-token").
bool isDavError(std::string_view xml, std::string_view name);

// PROPFIND bodies.
std::string propfindDiscoveryBody(); // resourcetype, current-user-principal, home set, sync-token
std::string propfindHomeSetBody();   // addressbook-home-set
std::string propfindMembersBody();   // resourcetype, getetag (Depth 1 listings)
// REPORT bodies.
std::string syncCollectionBody(std::string_view token);
std::string multigetBody(const std::vector<std::string>& hrefs);

} // namespace tlv::carddav
