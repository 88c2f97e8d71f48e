// The CardDAV conversation of a sync: finding the address book from the URL the user gave,
// asking what changed (sync-collection, else a listing of ETags to compare), fetching cards
// (addressbook-multiget, else one GET each), and writing and deleting cards under If-Match /
// If-None-Match so that a change made meanwhile by someone else is never overwritten.
//
// Cards are named by their path on the address book's server, normalised (url.h); hrefs that
// point outside the address book are left out as if the server had not sent them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/sync/http_client.h"
#include "app/sync/url.h"

namespace tlv::carddav {

enum class FailureKind {
    Network, Login, Server, Cancelled,
    SyncFileDamaged, // the companion file cannot be read (nothing was sent)
    NotSaved,        // the database or the sync file could not be written
};
struct Failure {
    FailureKind kind = FailureKind::Server;
    std::string message; // for the user
};

struct AddressBook {
    Url url; // the collection, its path ending in "/"
    std::string displayName;
};

struct Member {
    std::string path; // normalised
    std::string etag;
};

struct Changes {
    // Full: `members` is every card of the book (an absent known card was removed). Otherwise
    // `members` are the cards changed since the token and `removed` those removed.
    bool full = true;
    std::vector<Member> members;
    std::vector<std::string> removed;
    std::string syncToken; // "" when the server keeps none
};

struct Card {
    std::string path;
    std::string etag;
    std::string text; // "" when the card is gone
};

enum class Precondition { None, IfMatch, IfNoneMatch };
enum class WriteStatus { Written, PreconditionFailed, Gone };
struct WriteResult {
    WriteStatus status = WriteStatus::Written;
    std::string etag; // the new ETag when the server gave one
};

template <typename T>
struct Outcome {
    std::optional<T> value;
    Failure failure;
    bool ok() const { return value.has_value(); }
};

class CardDavClient {
public:
    explicit CardDavClient(HttpClient& http) : m_http(http) {}

    // The address book at `start`, or the first one of the user's home set when `start` is the
    // server, a principal or a home set (through /.well-known/carddav when nothing else answers).
    Outcome<AddressBook> discover(const Url& start);
    // What changed since `syncToken` ("" for everything). A token the server no longer knows
    // gives a full listing; so does a server without sync-collection.
    Outcome<Changes> changes(const AddressBook& book, const std::string& syncToken);
    // The cards at `paths` (a card that is gone comes back with an empty text).
    Outcome<std::vector<Card>> fetch(const AddressBook& book, const std::vector<std::string>& paths);
    Outcome<Card> fetchOne(const AddressBook& book, const std::string& path);
    // PUT under the precondition (IfMatch: `etag` must still be the card's; IfNoneMatch: no card
    // may be there yet).
    Outcome<WriteResult> put(const AddressBook& book, const std::string& path, const std::string& card,
                             Precondition precondition, const std::string& etag);
    // DELETE if the card's ETag is still `etag`; a card already gone is Gone.
    Outcome<WriteResult> remove(const AddressBook& book, const std::string& path, const std::string& etag);

    // The cards of one multiget request.
    static constexpr std::size_t kCardsPerFetch = 100;

private:
    HttpResponse request(const std::string& method, const Url& url, const std::string& depth, std::string body);
    Failure failureOf(const HttpResponse& response, const std::string& what) const;
    std::optional<Url> urlOf(const AddressBook& book, const std::string& path) const;
    // The normalised path of an href inside the book, nullopt for anything else.
    std::optional<std::string> memberPath(const AddressBook& book, const std::string& href) const;
    Outcome<Changes> listing(const AddressBook& book);

    HttpClient& m_http;
};

} // namespace tlv::carddav
