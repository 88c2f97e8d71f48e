// HTTP(S) for the sync, over libcurl: one connection kept for the whole sync, certificates
// checked, plain HTTP only where the user allows it, redirects followed by us (so that each
// target passes the same checks), answers bounded in size, a stalled server timed out, and a
// cancel check that can stop a transfer in the middle.
//
// The password is held in memory only: it goes to curl for Basic authentication and is wiped
// when the client goes. Nothing here logs; the error texts name the server, never a password.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/sync/url.h"

namespace tlv::carddav {

enum class PlainHttp {
    LoopbackOnly, // http:// only to 127.0.0.1 and ::1
    Allowed,      // the user said plain HTTP is fine for this server
};

struct Credentials {
    std::string user;
    std::string password;
};

struct HttpOptions {
    PlainHttp plainHttp = PlainHttp::LoopbackOnly;
    std::string caFile;                 // certificates to trust beside the system's; "" for none
    long connectTimeoutSeconds = 20;
    long stallSeconds = 60;             // a transfer that moves no byte for this long fails
    std::size_t largestAnswer = 64u << 20;
};

struct HttpRequest {
    std::string method;
    Url url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

enum class TransportFailure { None, Refused, Network, Certificate, TooLarge, Cancelled };

struct HttpResponse {
    long status = 0; // 0 when no answer came
    std::string body;
    std::string etag;        // the ETag header, as given ("" when none)
    std::string contentType;
    std::string location;    // the Location header of a redirect
    TransportFailure failure = TransportFailure::None;
    std::string error; // why no answer came, for the user

    bool ok() const { return failure == TransportFailure::None && status >= 200 && status < 300; }
};

class HttpClient {
public:
    HttpClient(Credentials credentials, HttpOptions options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sends the request (following redirects to the same server), or fails without sending when
    // the URL is refused.
    HttpResponse send(const HttpRequest& request);
    // Why a URL may not be spoken to (plain HTTP to another computer); nullopt when it may.
    std::optional<std::string> refusal(const Url& url) const;

    // Called while transfers run; returning true stops the sync (the transfer fails Cancelled).
    void setCancelCheck(std::function<bool()> cancelled) { m_cancelled = std::move(cancelled); }
    // The requests sent so far, redirects included.
    int requestCount() const { return m_requests; }

    struct Connection;

private:
    HttpResponse sendOnce(const HttpRequest& request);

    Credentials m_credentials;
    HttpOptions m_options;
    std::unique_ptr<Connection> m_connection;
    std::function<bool()> m_cancelled;
    int m_requests = 0;
};

} // namespace tlv::carddav
