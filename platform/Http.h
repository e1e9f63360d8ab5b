// HTTP client over libcurl: one POST of a URL-encoded form to an https address (no redirect followed),
// or one GET of an http or https address (redirects only to http or https); peer and host verification
// always on, TLS 1.2 or newer, redirects bounded, a timeout and a cap on the answer. GETs also run
// beside the event loop, in the queue's worker thread, with the same checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
    // A GET that fails is made again from its start up to this many times in all; its answer is the
    // last attempt's.
    int Attempts = 1;
};

struct THttpAnswer {
    bool Ok = false;
    long Status = 0;
    std::string Reason; // the reason phrase of the status line
    std::string Body;   // the bytes as received
    std::string Error;  // why the request failed; holds no field value

    // No answer came: the server could not be reached, or it stayed silent past the time limits.
    bool NoAnswer() const { return !Ok && Status == 0; }
};

// The fields are sent in their order, each name and value percent-encoded byte by byte.
THttpAnswer HttpPostForm(const std::string& url, const THttpFields& fields, const THttpOptions& options = {});

THttpAnswer HttpGet(const std::string& url, const THttpOptions& options = {});

// Receives the body of a 2xx answer piece by piece as it arrives; false stops the transfer.
using THttpSink = std::function<bool(std::string_view bytes)>;
// A GET as HttpGet whose body goes to Sink instead of the answer, without a cap on its size; the bodies
// of redirects and failed answers are dropped. A transfer that Sink stops fails.
THttpAnswer HttpGetStream(const std::string& url, const THttpSink& sink, const THttpOptions& options = {});

// A transfer of the queue; 0 is none.
using THttpTransfer = uint64_t;
// Receives a transfer's answer on the thread that delivers it; it must not raise.
using THttpDone = std::function<void(THttpAnswer& answer)>;

// GETs beside the event loop: libcurl's multi interface runs them all in one worker thread, with the
// options and checks of HttpGet. Their answers wait until the user-interface thread calls Deliver;
// the worker only tells, through the wake function, that some wait. Every other call belongs to the
// user-interface thread too.
class THttpQueue {
public:
    THttpQueue();
    ~THttpQueue();
    THttpQueue(const THttpQueue&) = delete;
    THttpQueue& operator=(const THttpQueue&) = delete;

    // Starts the GET (and the worker, when it does not run); Done gets its answer in Deliver.
    THttpTransfer Get(const std::string& url, const THttpOptions& options, THttpDone done);
    // The transfer stops and its Done never runs; nothing for one delivered already.
    void Cancel(THttpTransfer id);
    // Started, neither delivered nor cancelled.
    bool Pending(THttpTransfer id) const;
    size_t PendingCount() const;
    // Runs the Done of each transfer that has finished, in the order they finished; the number run.
    size_t Deliver();
    // Until the transfer is delivered: the event loop runs (WaitEvents) where one is bound and the wake
    // function delivers, else this thread sleeps on the worker and delivers itself.
    void Wait(THttpTransfer id);
    // Blocks until an answer waits for Deliver or the time is up (a thread without an event loop);
    // true when one waits.
    bool WaitAnswer(int32_t milliseconds);
    // Called on the worker thread, under the queue's lock, when answers wait: it may only arrange
    // that the user-interface thread calls Deliver.
    void SetWake(std::function<void()> wake);
    bool WakeBound() const;
    // Cancels every transfer and ends the worker; a later Get starts it again.
    void Stop();

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

struct THttpContext {
    THttpQueue Queue; // the program's one queue

    void Reset() {
        Queue.Stop();
        Queue.SetWake({});
    }
};
THttpContext& HttpCtx();

// HttpCtx().Queue.
THttpQueue& HttpQueue();

// Percent-encoded byte by byte for a query value.
std::string HttpEncode(const std::string& s);

// The host of an address ("" when it has none).
std::string HttpHostOf(const std::string& url);

} // namespace tarvo::platform
