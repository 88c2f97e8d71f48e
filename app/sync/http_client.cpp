/*
 * Sends HTTP requests through one reused libcurl handle and reports the result as an HttpResponse,
 * with failures as values and a text for the user. send checks the URL, lets sendOnce make a
 * single transfer, and repeats both steps for each redirect it accepts. During a transfer curl
 * calls onBody, onHeader and onProgress, which share a Transfer on sendOnce's stack and write
 * straight into the response. The handle, the cancel check and the request counter belong to the
 * client and are used without a lock, so one client serves one transfer at a time.
 */
#include "app/sync/http_client.h"

#include <curl/curl.h>
#include <string.h>
#include <strings.h>

#include <cstring>
#include <mutex>

namespace tlv::carddav {

namespace {

// Counts redirects followed, not requests: with hops 0 to 5 a call to send can make six requests,
// and the sixth answer is returned even if it is another redirect.
constexpr int kMostRedirects = 5;

// clear() alone only resets the length and leaves the characters in memory. explicit_bzero is used
// because a plain memset before clearing could be optimised away.
void wipe(std::string& secret) {
    if (!secret.empty())
        explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return std::string(text);
}

// What one transfer gathers from curl's callbacks.
struct Transfer {
    HttpResponse* response = nullptr;
    std::size_t limit = 0;
    bool tooLarge = false;
    // Points at the client's own std::function, which may be empty; onProgress tests for that
    // before calling it.
    const std::function<bool()>* cancelled = nullptr;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never grows past the limit: with a limit of 10 and 8
    // bytes held, a piece of 3 is refused and a piece of 2 still fits.
    if (t->response->body.size() + bytes > t->limit) {
        // Returning 0 makes curl stop with a general write error; the flag lets sendOnce tell this
        // case from other failures.
        t->tooLarge = true;
        return 0;
    }
    t->response->body.append(data, bytes);
    return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) { // a new answer (after a 100 Continue): start again
        t->response->etag.clear();
        t->response->contentType.clear();
        t->response->location.clear();
        return bytes;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return bytes;
    const std::string name(line.substr(0, colon));
    const std::string value = trimmed(line.substr(colon + 1));
    // Header names are case-insensitive, and HTTP/2 servers send them in lower case. The quotes
    // around an ETag are part of its value and are kept.
    if (strcasecmp(name.c_str(), "ETag") == 0)
        t->response->etag = value;
    else if (strcasecmp(name.c_str(), "Content-Type") == 0)
        t->response->contentType = value;
    else if (strcasecmp(name.c_str(), "Location") == 0)
        t->response->location = value;
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero result makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which sendOnce
    // reports as Cancelled.
    return (*t->cancelled && (*t->cancelled)()) ? 1 : 0;
}

std::string transportMessage(CURLcode code, const Url& url, const char* detail) {
    // A port of 0 is left out of the text: port 8443 gives "host:8443", port 0 just "host".
    const std::string server = url.host + (url.port ? ":" + std::to_string(url.port) : "");
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return "The server " + url.host + " was not found.";
    case CURLE_COULDNT_CONNECT: return "The server " + server + " could not be reached.";
    case CURLE_OPERATION_TIMEDOUT: return "The server " + server + " did not answer in time.";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return "The certificate of " + url.host + " could not be verified, so nothing was sent to it.";
    case CURLE_SSL_CONNECT_ERROR: return "A secure connection to " + server + " could not be made.";
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return "The connection to " + server + " broke off.";
    default: break;
    }
    std::string text = "The server " + server + " could not be reached";
    // Codes without a sentence of their own get curl's explanation in brackets, when it wrote one
    // into the error buffer.
    if (detail && *detail)
        text += std::string(" (") + detail + ")";
    return text + ".";
}

} // namespace

struct HttpClient::Connection {
    CURL* curl = nullptr;
    ~Connection() {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

HttpClient::HttpClient(Credentials credentials, HttpOptions options)
    : m_credentials(std::move(credentials)), m_options(std::move(options)), m_connection(std::make_unique<Connection>()) {
    static std::once_flag once;
    // curl's global setup must come before the first handle and run once for the process, even if
    // several clients are built at the same time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_connection->curl = curl_easy_init();
}

HttpClient::~HttpClient() {
    // The handle was given the password too, so it is cleaned up before the client's own copy is
    // overwritten.
    m_connection.reset();
    wipe(m_credentials.password);
}

std::optional<std::string> HttpClient::refusal(const Url& url) const {
    if (url.scheme == "https" || url.isLoopback() || m_options.plainHttp == PlainHttp::Allowed)
        return std::nullopt;
    return "Plain HTTP to " + url.host +
           " would send the password and the contacts unprotected; use https://, or allow plain HTTP for this "
           "server.";
}

HttpResponse HttpClient::send(const HttpRequest& request) {
    HttpRequest current = request;
    for (int hop = 0;; ++hop) {
        // Runs on each hop, not just the first, so a redirect from https to plain http is held to
        // the same rule as the URL the caller gave.
        if (std::optional<std::string> why = refusal(current.url)) {
            HttpResponse refused;
            refused.failure = TransportFailure::Refused;
            refused.error = *why;
            return refused;
        }
        HttpResponse response = sendOnce(current);
        const bool redirect = response.failure == TransportFailure::None &&
                              (response.status == 301 || response.status == 302 || response.status == 303 ||
                               response.status == 307 || response.status == 308);
        if (!redirect || hop == kMostRedirects)
            return response;
        // Only to the same server: the password goes nowhere the user did not name.
        std::optional<Url> target = resolveUrl(current.url, response.location);
        // A redirect that cannot be resolved or leads to another host comes back as it is: failure
        // stays None, but the 3xx status makes ok() false.
        if (!target || target->host != current.url.host)
            return response;
        current.url = *target;
        // 303 means the result is to be fetched elsewhere with GET. The other redirects repeat the
        // same method and body at the new address, which PROPFIND, REPORT and PUT depend on.
        if (response.status == 303) {
            current.method = "GET";
            current.body.clear();
        }
    }
}

HttpResponse HttpClient::sendOnce(const HttpRequest& request) {
    HttpResponse response;
    CURL* curl = m_connection->curl;
    if (!curl) {
        response.failure = TransportFailure::Network;
        response.error = "The network library could not be started.";
        return response;
    }
    // Clears the options of the previous request, so that an old body or method cannot carry over,
    // but keeps open connections for reuse. That is why all options are set again below.
    curl_easy_reset(curl);
    Transfer transfer{&response, m_options.largestAnswer, false, &m_cancelled};
    char detail[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // A name with nothing after the colon removes the header. Otherwise curl may announce larger
    // bodies with "Expect: 100-continue" and wait for the server before sending them.
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, request.url.text.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Left to curl, redirects would bypass the refusal and host checks in send.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_options.caFile.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, m_options.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_options.connectTimeoutSeconds);
    // Less than one byte per second over stallSeconds counts as a stall. There is no limit on the
    // total time, so a slow but moving transfer may finish.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_options.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tolvera");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!m_credentials.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_credentials.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_credentials.password.c_str());
    }
    // PUT goes this way even with an empty body, so that it is sent as an upload of length 0. curl
    // does not copy the data, so request must stay unchanged until the transfer ends. The explicit
    // size lets the body contain zero bytes.
    if (!request.body.empty() || request.method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // curl calls the progress function only when this is off; without it the cancel check would
    // never run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    // Counted before the outcome is known, so failed transfers are included, while URLs refused in
    // send are not.
    ++m_requests;
    const CURLcode code = curl_easy_perform(curl);
    // curl uses the list during the transfer without copying it, so it can be freed only now.
    curl_slist_free_all(headers);
    // CURLE_OK only says that an answer arrived in full; a 404 or 412 also ends here, and the
    // caller judges the status.
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        return response;
    }
    // A transfer can break off after the status and part of the body came in. Both are dropped so
    // that a cut-off answer cannot pass for a whole one.
    response.status = 0;
    response.body.clear();
    // Has to be tested before the curl code, which for an oversized answer is just a write error
    // and would be reported as a network failure.
    if (transfer.tooLarge) {
        response.failure = TransportFailure::TooLarge;
        response.error = "The answer of " + request.url.host + " was larger than a sync takes.";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.failure = TransportFailure::Cancelled;
        response.error = "The sync was cancelled.";
    } else {
        response.failure = code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE
                               ? TransportFailure::Certificate
                               : TransportFailure::Network;
        response.error = transportMessage(code, request.url, detail);
    }
    return response;
}

} // namespace tlv::carddav
