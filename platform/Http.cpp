/*
 * Runs HTTP requests through libcurl, either to their end on the calling thread or many at once on
 * a worker thread. Both ways drive the same TRequest: Begin checks an address and sets up the
 * handle, libcurl does the transfer, and End decides between a final answer, a redirect and
 * another attempt. In the queue a job goes through Inbox to the worker, and its answer comes back
 * through Outbox. Lock guards these exchanges, while the callbacks stay with the thread that calls
 * Get, Cancel and Deliver, and run inside Deliver.
 */
#include "platform/Http.h"

#include "platform/Messages.h" // WaitEvents

#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace tarvo::platform {

namespace http_impl {

// libcurl's global setup must come before its handles are used. call_once also makes a second
// thread wait until a first call under way is finished.
void InitCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TCurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TUrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using TCurl = std::unique_ptr<CURL, TCurlDeleter>;

// Where the body goes: into Body up to Max bytes, or, with a Stream, the body of a 2xx answer to it.
struct TSink {
    // Needed by WriteBody to ask for the status while the body is still arriving.
    CURL* Curl = nullptr;
    std::string* Body = nullptr;
    // Limits Body alone; bytes handed to a Stream are not counted.
    size_t Max = 0;
    const THttpSink* Stream = nullptr;
    // Overflow and Stopped record why WriteBody broke off, since libcurl itself just reports a
    // write error.
    bool Overflow = false;
    bool Stopped = false;
};

// libcurl calls this for each piece of the body. Returning a number other than the length received
// makes it abort the transfer.
size_t WriteBody(char* data, size_t size, size_t n, void* user) {
    auto* sink = static_cast<TSink*>(user);
    const size_t len = size * n;
    if (sink->Stream) {
        long status = 0;
        curl_easy_getinfo(sink->Curl, CURLINFO_RESPONSE_CODE, &status);
        // The body of a redirect or an error is swallowed but reported as taken, so the transfer
        // ends normally and EndHop can judge the status.
        if (status < 200 || status >= 300)
            return len;
        if (!(*sink->Stream)(std::string_view(data, len))) {
            sink->Stopped = true;
            return 0;
        }
        return len;
    }
    // A body of exactly Max bytes still fits. With Max 100 and 60 bytes held, a piece of 41 is
    // refused whole and nothing of it is appended.
    if (sink->Body->size() + len > sink->Max) {
        sink->Overflow = true;
        return 0;
    }
    sink->Body->append(data, len);
    return len;
}

// Empty when the URL can't be parsed or lacks the part. Without flags no scheme is guessed, so
// "host/path" alone fails.
std::string UrlPart(const std::string& url, CURLUPart part) {
    std::unique_ptr<CURLU, TUrlDeleter> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return {};
    char* p = nullptr;
    if (curl_url_get(u.get(), part, &p, 0) != CURLUE_OK)
        return {};
    std::string r(p);
    curl_free(p);
    return r;
}

// Escapes every byte but letters, digits and "-._~", so a blank becomes %20, not '+'. The length
// is passed along, so null bytes in the text are encoded too.
std::string Encode(CURL* c, const std::string& s) {
    char* e = curl_easy_escape(c, s.data(), static_cast<int>(s.size()));
    std::string r = e ? e : "";
    curl_free(e);
    return r;
}

} // namespace http_impl

std::string HttpHostOf(const std::string& url) {
    return http_impl::UrlPart(url, CURLUPART_HOST);
}

namespace http_impl {

// The reason phrase of the last status line ("HTTP/1.1 404 Not Found").
size_t ReadHeader(char* data, size_t size, size_t n, void* user) {
    // The data has no terminating null, so the length must be given.
    const std::string line(data, size * n);
    if (line.starts_with("HTTP/")) {
        auto* reason = static_cast<std::string*>(user);
        const size_t a = line.find(' ');
        // The phrase starts after the second blank; a status line without one, or with nothing
        // behind it, leaves the reason empty.
        const size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
        *reason = b == std::string::npos ? std::string() : line.substr(b + 1);
        while (!reason->empty() && (reason->back() == '\r' || reason->back() == '\n'))
            reason->pop_back();
    }
    // A smaller count would make libcurl abort the transfer.
    return size * n;
}

// Without a Proxy in the options nothing is set, and libcurl goes by its environment variables.
void SetProxy(CURL* c, const THttpOptions& options) {
    if (!options.Proxy)
        return;
    const THttpProxy& p = *options.Proxy;
    curl_easy_setopt(c, CURLOPT_PROXY, p.Server.c_str()); // "" turns every proxy off
    if (p.Server.empty())
        return;
    curl_easy_setopt(c, CURLOPT_NOPROXY, ""); // every host through it, whatever the environment says
    curl_easy_setopt(c, CURLOPT_PROXYPORT, p.Port);
    curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, p.User.c_str());
    curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, p.Password.c_str());
}

// One request, hop by hop: a POST of Body when given, else a GET with its redirects, each hop checked
// against the schemes allowed for the address and every redirect. A POST follows none: its body would
// go to wherever the answer points (another port or host), and it carries the sender's secrets. A
// failed GET starts again from its address while attempts are left.
struct TRequest {
    // AttemptsLeft reads the member Options, which is declared, and so initialized, before it; the
    // parameter has been moved from by then. Schemes is kept as a pointer, so it must outlive the
    // request, as the callers' literals do.
    TRequest(const std::string& url, const std::string* body, const char* schemes, THttpOptions options,
             const THttpSink* stream = nullptr)
        : Url(url), Target(url), Body(body ? std::optional<std::string>(*body) : std::nullopt),
          Allowed(std::string(",") + schemes + ","), Schemes(schemes), Options(std::move(options)),
          Stream(stream), AttemptsLeft(std::max(Options.Attempts, 1)) {
        // The append returns the head of the list, so ownership is given up for the call and taken
        // back with its result.
        for (const std::string& h : Options.Headers)
            Headers.reset(curl_slist_append(Headers.release(), h.c_str()));
    }

    // Sets the handle up for the next hop; false, the answer final, when its address is refused.
    bool Begin(CURL* c) {
        const std::string scheme = UrlPart(Target, CURLUPART_SCHEME);
        // The commas on both sides make whole names match: ",http," is not found in ",https,".
        if (scheme.empty() || Allowed.find("," + scheme + ",") == std::string::npos ||
            HttpHostOf(Target).empty()) {
            Answer.Error = "HTTP: adresa odmítnuta " + Target;
            return false;
        }
        // Reset drops the options of the last hop but keeps the handle's open connections, which
        // the next hop can use again.
        curl_easy_reset(c);
        Answer.Body.clear();
        Answer.Reason.clear();
        // A new sink also clears Overflow and Stopped. libcurl is given pointers to this sink,
        // Err, Answer and Body below, so the request must stay where it is while the transfer
        // runs.
        Sink = TSink{c, &Answer.Body, Options.MaxAnswer, Stream};
        Err[0] = 0;
        curl_easy_setopt(c, CURLOPT_URL, Target.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, Schemes);
        // Redirects are followed by EndHop instead, so that each new address passes the check at
        // the top of Begin.
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        if (!Options.CaFile.empty())
            curl_easy_setopt(c, CURLOPT_CAINFO, Options.CaFile.c_str());
        // The limit holds for one hop. A request with two redirects makes three transfers and may
        // take three times as long, and further attempts add to that.
        curl_easy_setopt(c, CURLOPT_TIMEOUT, Options.TimeoutSec);
        if (Options.ConnectTimeoutMs > 0)
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, Options.ConnectTimeoutMs);
        if (Options.StallSec > 0) {
            // Less than one byte per second for StallSec seconds ends the transfer, well before
            // the total time on a large download.
            curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, Options.StallSec);
        }
        // Keeps libcurl from using signals for its timeouts, which does not work with several
        // threads.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        SetProxy(c, Options);
        if (!Options.UserAgent.empty())
            curl_easy_setopt(c, CURLOPT_USERAGENT, Options.UserAgent.c_str());
        if (Headers)
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, Headers.get());
        if (Body) {
            // libcurl does not copy this data, so it must point to the request's own Body. Setting
            // it also turns the request into a POST.
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, Body->c_str());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Body->size()));
        }
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &Sink);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, ReadHeader);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &Answer.Reason);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, Err);
        return true;
    }

    // The hop ended with Rc: true when the answer is final, false when a redirect or a further
    // attempt is to be begun. A refused address is final.
    bool End(CURL* c, CURLcode rc) {
        if (!EndHop(c, rc))
            return false;
        // A POST is not repeated, as the server may have acted on it already, nor is a stream,
        // whose receiver may hold part of the body. The countdown is reached by failed plain GETs:
        // Attempts 3 allows two restarts. Any failure reported by EndHop counts, a 404 too.
        if (Answer.Ok || Body || Stream || --AttemptsLeft <= 0)
            return true;
        Target = Url;
        Hop = 0;
        // Clears the failed attempt's status and error; after the last attempt this is not
        // reached, so the caller sees that one's error.
        Answer = {};
        return false;
    }

    const std::string Url;
    // The address of the current hop; Url keeps the first one for a restart.
    std::string Target;
    const std::optional<std::string> Body;
    const std::string Allowed;
    const char* const Schemes;
    const THttpOptions Options;
    const THttpSink* const Stream;
    int AttemptsLeft;
    int Hop = 0;
    // libcurl uses the list without copying it, so it has to live as long as the transfers.
    std::unique_ptr<curl_slist, TListDeleter> Headers;
    TSink Sink;
    char Err[CURL_ERROR_SIZE] = {};
    THttpAnswer Answer;

private:
    // Fills Answer from one finished transfer. False means that Target now holds the next address.
    bool EndHop(CURL* c, CURLcode rc) {
        THttpAnswer& a = Answer;
        // Asked before rc, because both flags come with a write error whose general text would
        // hide the real cause.
        if (Sink.Stopped) {
            a.Error = "HTTP: příjem odpovědi přerušen";
            return true;
        }
        if (Sink.Overflow) {
            a.Error = "HTTP: odpověď je delší než povolený limit";
            return true;
        }
        if (rc != CURLE_OK) {
            a.Error = std::string("HTTP: ") + (Err[0] ? Err : curl_easy_strerror(rc));
            return true;
        }
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &a.Status);
        if (a.Status >= 300 && a.Status < 400 && Body) {
            a.Error = "HTTP: přesměrování odpovědi na požadavek s daty odmítnuto (" +
                      std::to_string(a.Status) + ")";
            return true;
        }
        if (a.Status >= 300 && a.Status < 400) {
            char* next = nullptr;
            // libcurl gives the target as an absolute address, in memory that belongs to the
            // handle, so it is copied to Target before Begin resets the handle.
            curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next);
            // With MaxRedirects 5 the sixth redirect fails; with 0 the first does. A 3xx answer
            // without a target, such as 304, ends here as well.
            if (!next || Hop >= Options.MaxRedirects) {
                a.Error = "HTTP: příliš mnoho přesměrování";
                return true;
            }
            Target = next;
            ++Hop;
            return false;
        }
        // Without a Stream, the body of the error page stays in the answer for the caller.
        if (a.Status >= 400) {
            a.Error = "HTTP: chyba " + std::to_string(a.Status);
            return true;
        }
        a.Ok = true;
        return true;
    }
};

THttpAnswer NoClient() {
    THttpAnswer a;
    a.Error = "HTTP: nelze spustit klienta";
    return a;
}

// The request run to its end on this thread.
THttpAnswer Perform(TRequest& r) {
    InitCurl();
    TCurl c(curl_easy_init());
    if (!c)
        return NoClient();
    // Begin returns false with its error already in Answer; End returns false when another hop or
    // attempt is due.
    while (r.Begin(c.get()))
        if (r.End(c.get(), curl_easy_perform(c.get())))
            break;
    // Moves the answer out, so a request can be performed once.
    return std::move(r.Answer);
}

} // namespace http_impl

// Joins the encoded fields into the body: a = 1 and b = "x y" give a=1&b=x%20y. Only https
// addresses are accepted.
THttpAnswer HttpPostForm(const std::string& url, const THttpFields& fields, const THttpOptions& options) {
    http_impl::InitCurl();
    std::string body;
    {
        // This handle serves the encoding alone and is gone before Perform makes its own.
        http_impl::TCurl c(curl_easy_init());
        if (!c)
            return http_impl::NoClient();
        for (const auto& [name, value] : fields) {
            if (!body.empty())
                body += '&';
            body += http_impl::Encode(c.get(), name) + '=' + http_impl::Encode(c.get(), value);
        }
    }
    http_impl::TRequest r(url, &body, "https", options);
    return http_impl::Perform(r);
}

THttpAnswer HttpGet(const std::string& url, const THttpOptions& options) {
    http_impl::TRequest r(url, nullptr, "http,https", options);
    return http_impl::Perform(r);
}

// The sink is called on this thread before the function returns, so a pointer to it is enough.
// Options.Attempts has no effect here.
THttpAnswer HttpGetStream(const std::string& url, const THttpSink& sink, const THttpOptions& options) {
    http_impl::TRequest r(url, nullptr, "http,https", options, &sink);
    return http_impl::Perform(r);
}

std::string HttpEncode(const std::string& s) {
    http_impl::InitCurl();
    http_impl::TCurl c(curl_easy_init());
    return c ? http_impl::Encode(c.get(), s) : std::string();
}

// --- the queue ---

namespace http_impl {

// Lives on the heap, so the pointers libcurl holds into Request stay valid while the job moves
// between containers. Curl is declared last and therefore destroyed first, before the headers and
// buffers its handle refers to.
struct TJob {
    THttpTransfer Id = 0;
    TRequest Request;
    TCurl Curl;
};

struct TFinished {
    THttpTransfer Id = 0;
    THttpAnswer Answer;
};

// Transfers beyond these limits wait inside libcurl until a connection is free.
constexpr long MaxHostConnections = 6;
constexpr long MaxConnections = 16;
// The longest single wait of the worker and of Wait; a Nudge or an answer ends it sooner.
constexpr int PollMs = 1000;

} // namespace http_impl

struct THttpQueue::TImpl {
    using TJob = http_impl::TJob;
    using TFinished = http_impl::TFinished;
    using TRequest = http_impl::TRequest;

    // The user-interface thread's side.
    std::map<THttpTransfer, THttpDone> Dones;
    // Raised before use, so the first transfer is 1 and 0 is not given out at the start.
    THttpTransfer LastId = 0;

    // Shared with the worker, under Lock.
    mutable std::mutex Lock;
    std::condition_variable Answered;
    std::deque<std::unique_ptr<TJob>> Inbox;
    // Transfers no longer in Inbox when cancelled, for the worker to drop.
    std::vector<THttpTransfer> Cancels;
    std::deque<TFinished> Outbox;
    std::function<void()> Wake;
    bool Stopping = false;
    // Created before the worker starts and freed after it has been joined. In between, the other
    // thread touches it just to wake the worker.
    CURLM* Multi = nullptr;

    std::thread Worker;

    // Called by every Get, but does its work when no worker exists: the first time, and again
    // after StopWorker. Stopping is cleared before the thread starts, or Run could leave at once.
    void Start() {
        if (Worker.joinable())
            return;
        http_impl::InitCurl();
        Multi = curl_multi_init();
        curl_multi_setopt(Multi, CURLMOPT_MAX_HOST_CONNECTIONS, http_impl::MaxHostConnections);
        curl_multi_setopt(Multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, http_impl::MaxConnections);
        Stopping = false;
        Worker = std::thread([this] { Run(); });
    }

    // curl_multi_wakeup may be called from another thread. If the worker is not polling at the
    // moment, its next poll returns at once, so the call is not lost.
    void Nudge() {
        if (Multi)
            curl_multi_wakeup(Multi);
    }

    using TActive = std::map<CURL*, std::unique_ptr<TJob>>;

    // Wake runs on the worker with Lock held. It must just signal: calling Deliver or another
    // method that takes Lock from it would deadlock, as the mutex is not recursive.
    void Done(std::unique_ptr<TJob> job) {
        std::lock_guard<std::mutex> lock(Lock);
        Outbox.push_back({job->Id, std::move(job->Request.Answer)});
        Answered.notify_all();
        if (Wake)
            Wake();
    }

    // The job of a handle that is no longer in the multi handle.
    std::unique_ptr<TJob> Take(TActive& active, CURL* c) {
        const auto it = active.find(c);
        std::unique_ptr<TJob> job = std::move(it->second);
        active.erase(it);
        return job;
    }

    // Adds the job's first hop; a job whose address is refused is done at once.
    void Add(TActive& active, std::unique_ptr<TJob> job) {
        job->Curl.reset(curl_easy_init());
        CURL* c = job->Curl.get();
        if (!c)
            job->Request.Answer = http_impl::NoClient();
        // The order matters: Begin needs a handle, and the handle must be set up before it is
        // added.
        if (!c || !job->Request.Begin(c) || curl_multi_add_handle(Multi, c) != CURLM_OK) {
            Done(std::move(job));
            return;
        }
        active[c] = std::move(job);
    }

    // A hop of the handle ended: the answer is done, or the same handle goes on with the next hop.
    void Ended(TActive& active, CURL* c, CURLcode rc) {
        const auto it = active.find(c);
        if (it == active.end())
            return;
        // The handle must leave the multi handle before Begin resets it; adding it again starts
        // the next hop.
        curl_multi_remove_handle(Multi, c);
        TRequest& r = it->second->Request;
        if (!r.End(c, rc) && r.Begin(c) && curl_multi_add_handle(Multi, c) == CURLM_OK)
            return;
        Done(Take(active, c));
    }

    void Run() {
        TActive active;
        for (;;) {
            // Both lists are swapped out so that the work runs without Lock. Add can end in Done,
            // which takes Lock itself.
            std::deque<std::unique_ptr<TJob>> inbox;
            std::vector<THttpTransfer> cancels;
            {
                std::lock_guard<std::mutex> lock(Lock);
                if (Stopping)
                    break;
                inbox.swap(Inbox);
                cancels.swap(Cancels);
            }
            // Cancel lists an id here when it was no longer in Inbox, so it can't be among the
            // jobs just fetched. An id not found in active has already finished, and Deliver drops
            // its answer.
            for (const THttpTransfer id : cancels)
                for (auto it = active.begin(); it != active.end(); ++it)
                    if (it->second->Id == id) {
                        // Taken out first, because erasing the job frees the handle.
                        curl_multi_remove_handle(Multi, it->first);
                        active.erase(it);
                        break;
                    }
            for (std::unique_ptr<TJob>& job : inbox)
                Add(active, std::move(job));
            int running = 0;
            curl_multi_perform(Multi, &running);
            int left = 0;
            // The message may become invalid once its handle is removed, but its fields are read
            // as arguments before Ended does that.
            while (CURLMsg* m = curl_multi_info_read(Multi, &left))
                if (m->msg == CURLMSG_DONE)
                    Ended(active, m->easy_handle, m->data.result);
            // Sleeps until a socket is ready, a libcurl timer is due, Nudge is called or PollMs
            // has passed.
            curl_multi_poll(Multi, nullptr, 0, http_impl::PollMs, nullptr);
        }
        // The handles must leave Multi before active frees them on return.
        for (auto& [c, job] : active)
            curl_multi_remove_handle(Multi, c);
    }

    // Drops everything without running a callback; a repeated call finds nothing to do. An answer
    // the worker still pushes after the clearing has no entry in Dones any more, so Deliver
    // discards it.
    void StopWorker() {
        {
            std::lock_guard<std::mutex> lock(Lock);
            Stopping = true;
            Inbox.clear();
            Cancels.clear();
            Outbox.clear();
        }
        // Ends the worker's poll, so that the join need not wait up to PollMs.
        Nudge();
        if (Worker.joinable())
            Worker.join();
        if (Multi)
            curl_multi_cleanup(Multi);
        Multi = nullptr;
        Dones.clear();
    }
};

THttpQueue::THttpQueue() : F(std::make_unique<TImpl>()) {}

THttpQueue::~THttpQueue() {
    F->StopWorker();
}

THttpTransfer THttpQueue::Get(const std::string& url, const THttpOptions& options, THttpDone done) {
    auto job = std::unique_ptr<TImpl::TJob>(
        new TImpl::TJob{++F->LastId, TImpl::TRequest(url, nullptr, "http,https", options), nullptr});
    const THttpTransfer id = job->Id;
    // The callback stays on this side; the job takes just the id along, and Deliver joins the two
    // again.
    F->Dones[id] = std::move(done);
    F->Start();
    {
        std::lock_guard<std::mutex> lock(F->Lock);
        F->Inbox.push_back(std::move(job));
    }
    F->Nudge();
    return id;
}

// Erasing the callback is what guarantees that it won't run, however far the transfer has got. The
// rest spares the worker needless work. An unknown or delivered id is ignored.
void THttpQueue::Cancel(THttpTransfer id) {
    if (F->Dones.erase(id) == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(F->Lock);
        const auto queued =
            std::find_if(F->Inbox.begin(), F->Inbox.end(), [id](const auto& j) { return j->Id == id; });
        if (queued != F->Inbox.end())
            F->Inbox.erase(queued);
        else
            F->Cancels.push_back(id);
    }
    F->Nudge();
}

// True until Deliver takes the answer up, even if it already lies in Outbox, and false inside the
// transfer's own callback.
bool THttpQueue::Pending(THttpTransfer id) const {
    return F->Dones.count(id) > 0;
}

size_t THttpQueue::PendingCount() const {
    return F->Dones.size();
}

// Runs the callbacks of the finished transfers on the calling thread and returns how many answers
// were taken, those with an empty callback included.
size_t THttpQueue::Deliver() {
    size_t n = 0;
    for (;;) {
        TImpl::TFinished f;
        {
            std::lock_guard<std::mutex> lock(F->Lock);
            if (F->Outbox.empty())
                return n;
            f = std::move(F->Outbox.front());
            F->Outbox.pop_front();
        }
        // One taken at a time: a Done may cancel or start transfers, or deliver in a loop of its own.
        const auto it = F->Dones.find(f.Id);
        if (it == F->Dones.end())
            continue; // cancelled after it finished
        // Moved out and erased before the call, so that a nested Deliver, Cancel or Stop inside
        // the callback can't destroy the function being run.
        const THttpDone done = std::move(it->second);
        F->Dones.erase(it);
        ++n;
        if (done)
            done(f.Answer);
    }
}

// True when an answer lies in Outbox, at once if one is already there; nothing is delivered. Lock
// is released during the wait, so the worker can get into Done. The answer of a cancelled transfer
// counts as well.
bool THttpQueue::WaitAnswer(int32_t milliseconds) {
    std::unique_lock<std::mutex> lock(F->Lock);
    return F->Answered.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                [this] { return !F->Outbox.empty(); });
}

void THttpQueue::Wait(THttpTransfer id) {
    if (!Pending(id))
        return;
    if (EventLoop().WaitUntil && WakeBound()) {
        // Nothing here calls Deliver, so the id stops being pending through code that runs while
        // WaitEvents waits.
        WaitEvents([&] { return !Pending(id); });
        return;
    }
    assert(!PumpsForbidden() && "an uninterrupted pass waits on the network");
    while (Pending(id)) {
        WaitAnswer(http_impl::PollMs);
        // Also runs the callbacks of other transfers that have finished meanwhile.
        Deliver();
    }
}

// Takes Lock because the worker reads Wake in Done. An empty function unbinds it and sends Wait to
// its own loop.
void THttpQueue::SetWake(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(F->Lock);
    F->Wake = std::move(wake);
}

bool THttpQueue::WakeBound() const {
    std::lock_guard<std::mutex> lock(F->Lock);
    return static_cast<bool>(F->Wake);
}

// Waiting callbacks are dropped, not called. A later Get starts a new worker, and the ids go on
// counting.
void THttpQueue::Stop() {
    F->StopWorker();
}

THttpQueue& HttpQueue() {
    return HttpCtx().Queue;
}

} // namespace tarvo::platform
