/*
 * Talks CardDAV to a server: finds an address book, learns which cards changed, reads them, and
 * writes or deletes single ones. A caller starts with discover, whose AddressBook gives the base
 * address for the other calls; changes then yields member paths with ETags, fetch turns those
 * paths into cards, and put and remove can take an ETag back to guard a write. Card hrefs in the
 * server's answers pass through memberPath, so the paths handed out are normalised and lie inside
 * the book. Sync tokens and ETags are the caller's to keep, as the methods here store nothing
 * between calls.
 */
#include "app/sync/carddav_client.h"

#include <algorithm>
#include <map>

#include "app/sync/dav_xml.h"

namespace tlv::carddav {

namespace {

constexpr int kMultiStatus = 207;
// A sync-collection answer cut short (507 on the collection) is continued this often at most.
constexpr int kMostContinuations = 1000;

// T appears only in the return type, so callers must spell it out, as in failed<Card>(...);
// succeeded can deduce it from its argument.
template <typename T>
Outcome<T> failed(Failure failure) {
    Outcome<T> outcome;
    outcome.failure = std::move(failure);
    return outcome;
}

template <typename T>
Outcome<T> succeeded(T value) {
    Outcome<T> outcome;
    outcome.value = std::move(value);
    return outcome;
}

// Relative hrefs resolve against the last slash: "a.vcf" against "/books/ann" would become
// "/books/a.vcf" and lose the book. The slash goes into both path and text, and in text before any
// query, so "/books/ann?x=1" becomes "/books/ann/?x=1".
Url asCollection(Url url) {
    if (!url.path.ends_with("/")) {
        url.path += "/";
        const std::size_t query = url.text.find('?');
        url.text.insert(query == std::string::npos ? url.text.size() : query, "/");
    }
    return url;
}

const std::string kXml = "application/xml; charset=utf-8";

} // namespace

// An empty depth or body means that its header is left out, which is how fetchOne sends a bare
// GET. put and remove build their own requests, because they need precondition headers and put
// sends a vCard instead of XML.
HttpResponse CardDavClient::request(const std::string& method, const Url& url, const std::string& depth,
                                    std::string body) {
    HttpRequest request{method, url, {}, std::move(body)};
    if (!depth.empty())
        request.headers.emplace_back("Depth", depth);
    if (!request.body.empty())
        request.headers.emplace_back("Content-Type", kXml);
    return m_http.send(request);
}

// The transport is judged before the status, since a status means nothing when no answer came.
// `what` is a noun phrase that is set into the sentence: status 500 with "the writing of a card"
// gives "The server answered 500 to the writing of a card."
Failure CardDavClient::failureOf(const HttpResponse& response, const std::string& what) const {
    switch (response.failure) {
    case TransportFailure::Cancelled: return {FailureKind::Cancelled, response.error};
    case TransportFailure::None: break;
    default: return {FailureKind::Network, response.error};
    }
    switch (response.status) {
    case 401: return {FailureKind::Login, "The server refused the user name or the password."};
    case 403: return {FailureKind::Server, "The server did not allow " + what + " (403 Forbidden)."};
    case 404: return {FailureKind::Server, "The server has no address book at this address (404 Not Found)."};
    case 507: return {FailureKind::Server, "The server has no room left for " + what + " (507)."};
    default:
        return {FailureKind::Server, "The server answered " + std::to_string(response.status) + " to " + what + "."};
    }
}

std::optional<Url> CardDavClient::urlOf(const AddressBook& book, const std::string& path) const {
    return resolveUrl(book.url, path);
}

// Gives nothing for an href on another origin or outside the book. Both paths are normalised
// before they are compared, so different spellings of one address end up as the same path; fetch
// relies on this when it matches answers to the paths it asked for.
std::optional<std::string> CardDavClient::memberPath(const AddressBook& book, const std::string& href) const {
    std::optional<Url> url = resolveUrl(book.url, href);
    if (!url || !url->sameOrigin(book.url))
        return std::nullopt;
    const std::string path = normalisedPath(url->path);
    if (!isMemberPath(normalisedPath(book.url.path), path))
        return std::nullopt;
    return path;
}

Outcome<AddressBook> CardDavClient::discover(const Url& start) {
    const std::string what = "the search for the address book";
    HttpResponse answer = request("PROPFIND", start, "0", propfindDiscoveryBody());
    // Only a bare host is retried at the well-known address; if the user gave a path, its error
    // stands.
    if ((answer.status == 404 || answer.status == 405 || answer.status == 501) && start.path == "/") {
        if (std::optional<Url> known = resolveUrl(start, "/.well-known/carddav"))
            answer = request("PROPFIND", *known, "0", propfindDiscoveryBody());
    }
    if (answer.failure != TransportFailure::None || answer.status == 401)
        return failed<AddressBook>(failureOf(answer, what));
    std::optional<Multistatus> found;
    if (answer.status == kMultiStatus)
        found = parseMultistatus(answer.body);
    if (!found || found->responses.empty())
        return failed<AddressBook>({FailureKind::Server, "There is no CardDAV address book at this address."});
    const DavResponse& here = found->responses.front();
    if (here.isAddressBook)
        return succeeded(AddressBook{asCollection(start), here.displayName});

    std::vector<std::string> homeSet = here.homeSet;
    Url base = start;
    if (homeSet.empty() && !here.principal.empty()) {
        std::optional<Url> principal = resolveUrl(start, here.principal.front());
        // The principal's address comes from the server, so the HTTP layer is asked first whether
        // it would refuse it. If it would, the home set stays empty and the search goes on in the
        // start collection.
        if (principal && !m_http.refusal(*principal)) {
            HttpResponse home = request("PROPFIND", *principal, "0", propfindHomeSetBody());
            if (home.failure != TransportFailure::None || home.status == 401)
                return failed<AddressBook>(failureOf(home, what));
            if (std::optional<Multistatus> homes = parseMultistatus(home.body); homes && !homes->responses.empty()) {
                homeSet = homes->responses.front().homeSet;
                // A home set may be given as a relative address, which counts from the resource
                // that named it, here the principal and no longer the start.
                base = *principal;
            }
        }
    }
    // The home set's address books; without one, the collection we were given.
    std::optional<Url> home = homeSet.empty() ? std::optional<Url>(start) : resolveUrl(base, homeSet.front());
    if (!home)
        return failed<AddressBook>({FailureKind::Server, "There is no CardDAV address book at this address."});
    const Url collection = asCollection(*home);
    HttpResponse members = request("PROPFIND", collection, "1", propfindMembersBody());
    if (members.failure != TransportFailure::None || members.status == 401)
        return failed<AddressBook>(failureOf(members, what));
    std::optional<Multistatus> books = members.status == kMultiStatus ? parseMultistatus(members.body) : std::nullopt;
    // Without a readable answer the loop runs over an empty list and falls through to the failure
    // below. The first address book that the HTTP layer does not refuse wins, in the server's
    // order.
    for (const DavResponse& r : books ? books->responses : std::vector<DavResponse>{}) {
        std::optional<Url> url = resolveUrl(collection, r.href);
        if (r.isAddressBook && url && !m_http.refusal(*url))
            return succeeded(AddressBook{asCollection(*url), r.displayName});
    }
    return failed<AddressBook>({FailureKind::Server, "The server holds no address book for this user."});
}

// The fallback of changes when the server offers no usable sync-collection. It fills only the
// members, so a deleted card shows by its absence and not in `removed`. Entries without an ETag
// are dropped, as there would be nothing to compare.
Outcome<Changes> CardDavClient::listing(const AddressBook& book) {
    HttpResponse answer = request("PROPFIND", book.url, "1", propfindMembersBody());
    if (answer.status != kMultiStatus)
        return failed<Changes>(failureOf(answer, "the listing of the address book"));
    std::optional<Multistatus> found = parseMultistatus(answer.body);
    if (!found)
        return failed<Changes>({FailureKind::Server, "The server's listing of the address book could not be read."});
    Changes changes;
    for (const DavResponse& r : found->responses) {
        std::optional<std::string> path = memberPath(book, r.href);
        if (path && !r.isCollection && r.etag)
            changes.members.push_back({*path, *r.etag});
    }
    return succeeded(std::move(changes));
}

Outcome<Changes> CardDavClient::changes(const AddressBook& book, const std::string& syncToken) {
    const std::string what = "the question what changed";
    Changes changes;
    changes.full = syncToken.empty();
    std::string token = syncToken;
    for (int round = 0; round < kMostContinuations; ++round) {
        HttpResponse answer = request("REPORT", book.url, "0", syncCollectionBody(token));
        if (answer.failure != TransportFailure::None || answer.status == 401)
            return failed<Changes>(failureOf(answer, what));
        if (answer.status != kMultiStatus) {
            // The new call starts over with empty lists and marks its result as full, so nothing
            // gathered under the old token is mixed in.
            if (!token.empty() && isDavError(answer.body, "valid-sync-token"))
                return this->changes(book, ""); // the server forgot the token: everything again
            // A 5xx is trouble at the server and is reported, but 501 says that the method is not
            // implemented, so it goes on to the plain listing like the remaining refusals.
            if (answer.status >= 500 && answer.status != 501)
                return failed<Changes>(failureOf(answer, what));
            return listing(book); // no sync-collection here: compare the ETags
        }
        std::optional<Multistatus> found = parseMultistatus(answer.body);
        if (!found || !found->syncToken)
            return listing(book);
        bool truncated = false;
        for (const DavResponse& r : found->responses) {
            std::optional<std::string> path = memberPath(book, r.href);
            if (!path) {
                // The collection's own entry is not a member path, so a 507 there is noticed here
                // as the sign of a list cut short.
                truncated = truncated || r.status == 507;
                continue;
            }
            if (r.status == 404)
                changes.removed.push_back(*path);
            else if (r.etag && !r.isCollection)
                changes.members.push_back({*path, *r.etag});
        }
        changes.syncToken = *found->syncToken;
        // A token that did not move on would only ask the same question again, so it ends the loop
        // too. Otherwise the next round goes on from the new token and appends to the same lists.
        if (!truncated || changes.syncToken == token)
            return succeeded(std::move(changes));
        token = changes.syncToken;
    }
    return failed<Changes>({FailureKind::Server, "The server kept cutting its list of changes short."});
}

// A card that is gone counts as a success with an empty ETag and empty text, so one deletion does
// not break off a whole fetch. Callers must check for it.
Outcome<Card> CardDavClient::fetchOne(const AddressBook& book, const std::string& path) {
    std::optional<Url> url = urlOf(book, path);
    if (!url)
        return failed<Card>({FailureKind::Server, "A card of the address book has no usable address."});
    HttpResponse answer = request("GET", *url, "", "");
    if (answer.status == 404 || answer.status == 410)
        return succeeded(Card{path, "", ""});
    if (!answer.ok())
        return failed<Card>(failureOf(answer, "the reading of a card"));
    return succeeded(Card{path, answer.etag, std::move(answer.body)});
}

// Returns one card for each path, in the order asked; an empty list sends no request. Were
// kCardsPerFetch 2, five paths would go out as batches of 2, 2 and 1.
Outcome<std::vector<Card>> CardDavClient::fetch(const AddressBook& book, const std::vector<std::string>& paths) {
    std::vector<Card> cards;
    cards.reserve(paths.size());
    bool multiget = true;
    for (std::size_t start = 0; start < paths.size(); start += kCardsPerFetch) {
        const std::vector<std::string> batch(paths.begin() + std::ptrdiff_t(start),
                                             paths.begin() + std::ptrdiff_t(std::min(paths.size(), start + kCardsPerFetch)));
        std::map<std::string, Card> got;
        if (multiget) {
            HttpResponse answer = request("REPORT", book.url, "1", multigetBody(batch));
            if (answer.failure != TransportFailure::None || answer.status == 401)
                return failed<std::vector<Card>>(failureOf(answer, "the reading of the cards"));
            std::optional<Multistatus> found =
                answer.status == kMultiStatus ? parseMultistatus(answer.body) : std::nullopt;
            // One answer that cannot be used turns multiget off for the remaining batches as well,
            // which then go straight to single GETs.
            multiget = found.has_value();
            for (const DavResponse& r : found ? found->responses : std::vector<DavResponse>{}) {
                std::optional<std::string> path = memberPath(book, r.href);
                if (!path)
                    continue;
                if (r.status == 404)
                    got[*path] = Card{*path, "", ""};
                else if (r.addressData && r.etag)
                    got[*path] = Card{*path, *r.etag, *r.addressData};
            }
        }
        for (const std::string& path : batch) {
            if (auto it = got.find(path); it != got.end()) {
                // The card is moved out of the map, so a batch must not name the same path twice.
                cards.push_back(std::move(it->second));
                continue;
            }
            Outcome<Card> one = fetchOne(book, path); // not in the answer: asked for alone
            if (!one.ok())
                return failed<std::vector<Card>>(one.failure);
            cards.push_back(std::move(*one.value));
        }
    }
    return succeeded(std::move(cards));
}

// A 412 is a success with its own status, leaving the conflict for the caller to settle. IfMatch
// writes only over the version with this ETag, and IfNoneMatch only where no card exists yet; any
// other precondition sends no such header.
Outcome<WriteResult> CardDavClient::put(const AddressBook& book, const std::string& path, const std::string& card,
                                        Precondition precondition, const std::string& etag) {
    std::optional<Url> url = urlOf(book, path);
    if (!url)
        return failed<WriteResult>({FailureKind::Server, "A card of the address book has no usable address."});
    HttpRequest put{"PUT", *url, {{"Content-Type", "text/vcard; charset=utf-8"}}, card};
    if (precondition == Precondition::IfMatch)
        put.headers.emplace_back("If-Match", etag);
    else if (precondition == Precondition::IfNoneMatch)
        put.headers.emplace_back("If-None-Match", "*");
    HttpResponse answer = m_http.send(put);
    if (answer.status == 412)
        return succeeded(WriteResult{WriteStatus::PreconditionFailed, ""});
    if (!answer.ok())
        return failed<WriteResult>(failureOf(answer, "the writing of a card"));
    return succeeded(WriteResult{WriteStatus::Written, answer.etag});
}

Outcome<WriteResult> CardDavClient::remove(const AddressBook& book, const std::string& path, const std::string& etag) {
    std::optional<Url> url = urlOf(book, path);
    if (!url)
        return failed<WriteResult>({FailureKind::Server, "A card of the address book has no usable address."});
    HttpResponse answer = m_http.send(HttpRequest{"DELETE", *url, {{"If-Match", etag}}, ""});
    if (answer.status == 412)
        return succeeded(WriteResult{WriteStatus::PreconditionFailed, ""});
    // Kept apart from Written, so the caller can tell that the card had already disappeared before
    // this request.
    if (answer.status == 404 || answer.status == 410)
        return succeeded(WriteResult{WriteStatus::Gone, ""});
    if (!answer.ok())
        return failed<WriteResult>(failureOf(answer, "the deleting of a card"));
    return succeeded(WriteResult{WriteStatus::Written, ""});
}

} // namespace tlv::carddav
