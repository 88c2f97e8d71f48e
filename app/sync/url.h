// The URLs a sync speaks to: the user's, and the hrefs servers answer with, resolved against the
// URL they came from. Parsing and resolving are libcurl's (curl_url), so that what we check is
// what curl will connect to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tlv::carddav {

struct Url {
    std::string scheme; // "https" or "http", lower case
    std::string host;   // lower case; an IPv6 address without its brackets
    int port = 0;       // the default port of the scheme when the URL names none
    std::string path;   // from the first "/", percent-escapes as given; "/" at least
    std::string text;   // the whole URL, as curl normalised it (no user, password or fragment)

    // The host is 127.0.0.1 or ::1 (a name such as "localhost" is not: it may resolve anywhere).
    bool isLoopback() const;
    // Same scheme, host and port.
    bool sameOrigin(const Url& other) const;
};

// The user's URL: http or https with a host. nullopt with `problem` set otherwise (a user name
// or password written into the URL is refused: it would end up in the companion file).
std::optional<Url> parseUrl(std::string_view text, std::string* problem = nullptr);
// `reference` (an href: absolute, absolute path or relative) resolved against `base`.
std::optional<Url> resolveUrl(const Url& base, std::string_view reference);

// The path with its percent-escapes decoded where they stand for unreserved characters and the
// rest upper-cased, so that two spellings of one path compare equal.
std::string normalisedPath(std::string_view path);
// `path` names a resource right inside the collection `collection` (both normalised; the
// collection ends in "/"): not the collection itself, nothing deeper, no folder.
bool isMemberPath(std::string_view collection, std::string_view path);

} // namespace tlv::carddav
