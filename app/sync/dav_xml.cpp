/*
 * Builds the XML request bodies of the CardDAV sync as plain strings and turns the server's
 * answers back into structs by walking a libxml2 tree. An answer goes through readDocument, which
 * parses it or rejects it, then parseMultistatus takes the response elements one by one and hands
 * the properties of successful propstats to readProp. The tree lives only as long as the parsing
 * call; what leaves is copied into std::string. Nothing here keeps state between calls, so the
 * functions can be called in any order.
 */
#include "app/sync/dav_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>

namespace tlv::carddav {

namespace {

// Namespaces are compared by URI, so an answer may use whatever prefix it likes. The colon belongs
// to the first URI. The request bodies below spell both URIs out again as literals.
constexpr const char* kDav = "DAV:";
constexpr const char* kCardDav = "urn:ietf:params:xml:ns:carddav";

struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocDeleter>;

Doc readDocument(std::string_view xml) {
    // libxml2 takes the length as an int, so a larger text must be turned away before the cast
    // below could cut it short.
    if (xml.empty() || xml.size() > std::size_t(INT32_MAX))
        return nullptr;
    // Without a recovery option malformed XML gives null, which callers treat like an empty
    // answer. NONET forbids network loads, and the other two flags keep libxml2 from printing its
    // complaints.
    Doc doc(xmlReadMemory(xml.data(), int(xml.size()), nullptr, nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (doc && doc->intSubset) // a DOCTYPE: entities and external parts have no place in an answer
        return nullptr;
    return doc;
}

bool is(const xmlNode* node, const char* ns, const char* name) {
    // An element without a namespace has a null ns, so the pointers are tested before strcmp reads
    // them.
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           std::strcmp(reinterpret_cast<const char*>(node->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Looks at direct children only and returns the first match; a null node gives nullptr, so lookups
// can be chained without a check in between.
const xmlNode* child(const xmlNode* node, const char* ns, const char* name) {
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next) {
        if (is(c, ns, name))
            return c;
    }
    return nullptr;
}

// Joins the text and CDATA pieces directly under the node, since one value may be split over
// several of them. Text inside nested elements is left out.
std::string text(const xmlNode* node) {
    std::string out;
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next) {
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            out += reinterpret_cast<const char*>(c->content);
    }
    return out;
}

std::string trimmed(std::string value) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!value.empty() && blank(value.back()))
        value.pop_back();
    std::size_t start = 0;
    while (start < value.size() && blank(value[start]))
        ++start;
    return value.substr(start);
}

// "HTTP/1.1 404 Not Found" gives 404.
int statusCode(const xmlNode* status) {
    const std::string line = trimmed(text(status));
    const std::size_t blank = line.find(' ');
    // Three characters must follow the blank. In "HTTP/1.1 404" the blank is at 8 and the size is
    // 12, so 8 + 4 just fits and the digits at 9 to 11 are read. Anything shorter, or a missing
    // status element, gives 0.
    if (blank == std::string::npos || blank + 4 > line.size())
        return 0;
    int code = 0;
    for (std::size_t i = blank + 1; i < blank + 4; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return 0;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

std::vector<std::string> hrefsIn(const xmlNode* node) {
    std::vector<std::string> hrefs;
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next) {
        if (is(c, kDav, "href"))
            hrefs.push_back(trimmed(text(c)));
    }
    return hrefs;
}

// Fills in only the properties it finds and leaves the others at their defaults, so an absent etag
// stays nullopt while an empty one becomes "". When a response has several successful propstats,
// their properties add up in the same DavResponse.
void readProp(const xmlNode* prop, DavResponse& response) {
    for (const xmlNode* p = prop->children; p; p = p->next) {
        if (is(p, kDav, "getetag")) {
            response.etag = trimmed(text(p));
        } else if (is(p, kCardDav, "address-data")) {
            // Not trimmed, unlike the other values: the card is handed on exactly as the server
            // sent it.
            response.addressData = text(p);
        } else if (is(p, kDav, "resourcetype")) {
            response.isCollection = child(p, kDav, "collection") != nullptr;
            response.isAddressBook = child(p, kCardDav, "addressbook") != nullptr;
        } else if (is(p, kDav, "displayname")) {
            response.displayName = trimmed(text(p));
        } else if (is(p, kDav, "current-user-principal")) {
            response.principal = hrefsIn(p);
        } else if (is(p, kCardDav, "addressbook-home-set")) {
            response.homeSet = hrefsIn(p);
        } else if (is(p, kDav, "sync-token")) {
            response.hasSyncToken = true;
        }
    }
}

// Tokens and hrefs come from outside and may hold markup characters: "a&b" has to go out as
// "a&amp;b", or the request would no longer be well-formed XML.
std::string escaped(std::string_view value) {
    std::string out;
    for (char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

constexpr const char* kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

} // namespace

std::optional<Multistatus> parseMultistatus(std::string_view xml) {
    Doc doc = readDocument(xml);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!is(root, kDav, "multistatus"))
        return std::nullopt;
    Multistatus result;
    for (const xmlNode* r = root->children; r; r = r->next) {
        // This token is a child of multistatus itself and belongs to the whole answer; the
        // property of the same name inside a prop only sets hasSyncToken.
        if (is(r, kDav, "sync-token")) {
            result.syncToken = trimmed(text(r));
            continue;
        }
        if (!is(r, kDav, "response"))
            continue;
        DavResponse response;
        const xmlNode* href = child(r, kDav, "href");
        // A response without an href names no resource, so it is dropped and the rest of the
        // answer is still used.
        if (!href)
            continue;
        response.href = trimmed(text(href));
        response.status = statusCode(child(r, kDav, "status"));
        for (const xmlNode* ps = r->children; ps; ps = ps->next) {
            if (!is(ps, kDav, "propstat"))
                continue;
            const xmlNode* prop = child(ps, kDav, "prop");
            // Servers list properties they do not have under a propstat of their own, typically
            // with 404. Reading those would take an empty element for a real value. A propstat
            // without a readable status counts as 0 and is skipped too.
            if (prop && statusCode(child(ps, kDav, "status")) == 200)
                readProp(prop, response);
        }
        result.responses.push_back(std::move(response));
    }
    return result;
}

bool isDavError(std::string_view xml, std::string_view name) {
    Doc doc = readDocument(xml);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    // The string_view need not end in a zero byte, so it is copied into a string first; that
    // temporary lives until the whole expression is done.
    return is(root, kDav, "error") && child(root, kDav, std::string(name).c_str()) != nullptr;
}

// Asks for everything at once, so that a single answer can show whether the URL is an address book
// or where to look next.
std::string propfindDiscoveryBody() {
    return std::string(kHead) +
           "<D:propfind xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:prop>"
           "<D:resourcetype/><D:displayname/><D:current-user-principal/><C:addressbook-home-set/><D:sync-token/>"
           "</D:prop></D:propfind>\n";
}

std::string propfindHomeSetBody() {
    return std::string(kHead) +
           "<D:propfind xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:prop>"
           "<C:addressbook-home-set/></D:prop></D:propfind>\n";
}

// The resource type is asked for because a Depth 1 answer also lists the collection itself, which
// has to be told apart from its cards.
std::string propfindMembersBody() {
    return std::string(kHead) +
           "<D:propfind xmlns:D=\"DAV:\"><D:prop><D:resourcetype/><D:displayname/><D:getetag/></D:prop>"
           "</D:propfind>\n";
}

// An empty token leaves the sync-token element empty, which asks for the initial state of the
// collection. Level 1 limits the report to its direct members.
std::string syncCollectionBody(std::string_view token) {
    return std::string(kHead) + "<D:sync-collection xmlns:D=\"DAV:\"><D:sync-token>" + escaped(token) +
           "</D:sync-token><D:sync-level>1</D:sync-level><D:prop><D:getetag/></D:prop></D:sync-collection>\n";
}

// Writes one href element per entry, in the given order and without splitting long lists, so the
// caller sets the size of a request.
std::string multigetBody(const std::vector<std::string>& hrefs) {
    std::string body = std::string(kHead) +
                       "<C:addressbook-multiget xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:carddav\">"
                       "<D:prop><D:getetag/><C:address-data/></D:prop>";
    for (const std::string& href : hrefs)
        body += "<D:href>" + escaped(href) + "</D:href>";
    return body + "</C:addressbook-multiget>\n";
}

} // namespace tlv::carddav
