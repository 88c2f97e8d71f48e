/*
 * Turns text into a checked Url through a libcurl handle and compares the results. parseUrl fills
 * the handle from one string, resolveUrl from a base and then a reference, and both end in
 * fromHandle, so an href from a server passes the same checks as the user's address. The path
 * functions work on plain text without curl; isMemberPath relies on both its paths having gone
 * through normalisedPath first.
 */
#include "app/sync/url.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace tlv::carddav {

namespace {

struct UrlHandleDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

// Copies curl's string and frees it here, so callers own only the std::string. An absent part and
// a failed read both give nullopt.
std::optional<std::string> part(CURLU* handle, CURLUPart which, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(handle, which, &value, flags) != CURLUE_OK || !value)
        return std::nullopt;
    std::string text(value);
    curl_free(value);
    return text;
}

std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The URL a handle holds, checked: http or https, a host, no user or password.
std::optional<Url> fromHandle(CURLU* handle, std::string* problem) {
    auto fail = [&](const char* why) -> std::optional<Url> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    Url url;
    url.scheme = lower(part(handle, CURLUPART_SCHEME).value_or(""));
    if (url.scheme != "https" && url.scheme != "http")
        return fail("The address must begin with https:// (or http:// for a server on this computer).");
    // Tests presence, not content, so a user part without a password is refused as well.
    if (part(handle, CURLUPART_USER) || part(handle, CURLUPART_PASSWORD))
        return fail("Give the user name and the password in their own boxes, not in the address.");
    std::optional<std::string> host = part(handle, CURLUPART_HOST);
    if (!host || host->empty())
        return fail("The address names no server.");
    url.host = lower(*host);
    // Without the brackets "[::1]" becomes "::1", the form isLoopback compares with.
    if (url.host.size() > 2 && url.host.front() == '[' && url.host.back() == ']')
        url.host = url.host.substr(1, url.host.size() - 2);
    url.port = std::stoi(part(handle, CURLUPART_PORT, CURLU_DEFAULT_PORT).value_or("0"));
    url.path = part(handle, CURLUPART_PATH).value_or("/");
    if (url.path.empty())
        url.path = "/";
    // Must come before the whole URL is read back below, since that text is rebuilt from the
    // handle's parts.
    curl_url_set(handle, CURLUPART_FRAGMENT, nullptr, 0);
    url.text = part(handle, CURLUPART_URL).value_or("");
    if (url.text.empty())
        return fail("The address is not a URL.");
    return url;
}

bool isUnreserved(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Returns -1 for a character that is no hex digit, which normalisedPath uses to recognise a broken
// escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

} // namespace

bool Url::isLoopback() const {
    return host == "127.0.0.1" || host == "::1";
}

bool Url::sameOrigin(const Url& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
}

std::optional<Url> parseUrl(std::string_view text, std::string* problem) {
    UrlHandle handle(curl_url());
    const std::string copy(text);
    if (!handle || copy.find_first_of("\r\n\t ") != std::string::npos ||
        curl_url_set(handle.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) {
        if (problem)
            *problem = "The address is not a URL.";
        return std::nullopt;
    }
    return fromHandle(handle.get(), problem);
}

std::optional<Url> resolveUrl(const Url& base, std::string_view reference) {
    UrlHandle handle(curl_url());
    const std::string copy(reference);
    if (!handle || copy.empty() || copy.find_first_of("\r\n\t") != std::string::npos ||
        curl_url_set(handle.get(), CURLUPART_URL, base.text.c_str(), 0) != CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    return fromHandle(handle.get(), nullptr);
}

std::string normalisedPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        // "%7ebob%2fx" becomes "~bob%2Fx": 7 * 16 + 14 = 126 is "~", unreserved, while "%2f" stays
        // escaped because a decoded "/" would add a path level. A truncated or malformed escape is
        // copied as it stands.
        if (path[i] == '%' && i + 2 < path.size() && hexValue(path[i + 1]) >= 0 && hexValue(path[i + 2]) >= 0) {
            const char decoded = char(hexValue(path[i + 1]) * 16 + hexValue(path[i + 2]));
            if (isUnreserved(decoded)) {
                out += decoded;
            } else {
                out += '%';
                out += char(std::toupper(static_cast<unsigned char>(path[i + 1])));
                out += char(std::toupper(static_cast<unsigned char>(path[i + 2])));
            }
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

bool isMemberPath(std::string_view collection, std::string_view path) {
    if (path.size() <= collection.size() || !path.starts_with(collection))
        return false;
    // A card one level below; a folder in the collection is no card.
    const std::string_view rest = path.substr(collection.size());
    // Dot segments would name the collection or its parent. "%2e%2e" is caught too, as
    // normalisedPath has already decoded it to "..".
    return rest.find('/') == std::string_view::npos && rest != "." && rest != "..";
}

} // namespace tlv::carddav
