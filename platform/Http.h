// HTTP client over libcurl: one POST of a URL-encoded form to an https address (no redirect followed),
// or one GET of an http or https address (redirects only to http or https); peer and host verification
// always on, TLS 1.2 or newer, redirects bounded, a timeout and a cap on the answer.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo::platform {

using THttpFields = std::vector<std::pair<std::string, std::string>>;

// A proxy with basic authentication; an empty server: no proxy at all, the environment's ignored.
struct THttpProxy {
    std::string Server;
    long Port = 0;
    std::string User;
    std::string Password; // given to the client for the request only
};

struct THttpOptions {
    long TimeoutSec = 120;
    long ConnectTimeoutMs = 0; // 0: libcurl's own
    size_t MaxAnswer = 16u << 20;
    int MaxRedirects = 3;
    // A certificate file trusted besides the system's (tests trust their own server through it).
    std::string CaFile;
    // None: the environment's proxy settings, as libcurl reads them.
    std::optional<THttpProxy> Proxy;
    std::string UserAgent;             // empty: none sent
    std::vector<std::string> Headers;  // further request headers, "Name: value"
    // Cookies are never kept: libcurl's cookie engine stays off.
    // A transfer slower than one byte per second for this long fails (0: no such limit).
    long StallSec = 0;
};

struct THttpAnswer {
    bool Ok = false;
    long Status = 0;
    std::string Reason; // the reason phrase of the status line
    std::string Body;  // the bytes as received
    std::string Error; // why the request failed; holds no field value
};

// The fields are sent in their order, each name and value percent-encoded byte by byte.
THttpAnswer HttpPostForm(const std::string& url, const THttpFields& fields, const THttpOptions& options = {});

THttpAnswer HttpGet(const std::string& url, const THttpOptions& options = {});

// Receives the body of a 2xx answer piece by piece as it arrives; false stops the transfer.
using THttpSink = std::function<bool(std::string_view bytes)>;
// A GET as HttpGet whose body goes to Sink instead of the answer, without a cap on its size; the bodies
// of redirects and failed answers are dropped. A transfer that Sink stops fails.
THttpAnswer HttpGetStream(const std::string& url, const THttpSink& sink, const THttpOptions& options = {});

// Percent-encoded byte by byte for a query value.
std::string HttpEncode(const std::string& s);

// The host of an address ("" when it has none).
std::string HttpHostOf(const std::string& url);

} // namespace tarvo::platform
