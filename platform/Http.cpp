#include "platform/Http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tarvo::platform {

namespace {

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

// Where the body goes: into Body up to Max bytes, or, with a Stream, the body of a 2xx answer to it.
struct TSink {
    CURL* Curl;
    std::string* Body;
    size_t Max;
    const THttpSink* Stream;
    bool Overflow = false;
    bool Stopped = false;
};

size_t WriteBody(char* data, size_t size, size_t n, void* user) {
    auto* sink = static_cast<TSink*>(user);
    const size_t len = size * n;
    if (sink->Stream) {
        long status = 0;
        curl_easy_getinfo(sink->Curl, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || status >= 300)
            return len;
        if (!(*sink->Stream)(std::string_view(data, len))) {
            sink->Stopped = true;
            return 0;
        }
        return len;
    }
    if (sink->Body->size() + len > sink->Max) {
        sink->Overflow = true;
        return 0;
    }
    sink->Body->append(data, len);
    return len;
}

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

std::string Encode(CURL* c, const std::string& s) {
    char* e = curl_easy_escape(c, s.data(), static_cast<int>(s.size()));
    std::string r = e ? e : "";
    curl_free(e);
    return r;
}

} // namespace

std::string HttpHostOf(const std::string& url) {
    return UrlPart(url, CURLUPART_HOST);
}

namespace {

// The reason phrase of the last status line ("HTTP/1.1 404 Not Found").
size_t ReadHeader(char* data, size_t size, size_t n, void* user) {
    const std::string line(data, size * n);
    if (line.starts_with("HTTP/")) {
        auto* reason = static_cast<std::string*>(user);
        const size_t a = line.find(' ');
        const size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
        *reason = b == std::string::npos ? std::string() : line.substr(b + 1);
        while (!reason->empty() && (reason->back() == '\r' || reason->back() == '\n'))
            reason->pop_back();
    }
    return size * n;
}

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

// One request: a POST of body when given, else a GET with its redirects. schemes: the schemes allowed
// for the address and every redirect. A POST follows none: its body would go to wherever the answer
// points (another port or host), and it carries the sender's secrets.
THttpAnswer Request(CURL* c, const std::string& url, const std::string* body, const char* schemes,
                    const THttpOptions& options, const THttpSink* stream = nullptr) {
    THttpAnswer a;
    const std::string allowed = std::string(",") + schemes + ",";
    std::unique_ptr<curl_slist, TListDeleter> headers;
    for (const std::string& h : options.Headers)
        headers.reset(curl_slist_append(headers.release(), h.c_str()));
    std::string target = url;
    for (int hop = 0;; ++hop) {
        const std::string scheme = UrlPart(target, CURLUPART_SCHEME);
        if (scheme.empty() || allowed.find("," + scheme + ",") == std::string::npos ||
            HttpHostOf(target).empty()) {
            a.Error = "HTTP: adresa odmítnuta " + target;
            return a;
        }
        curl_easy_reset(c);
        a.Body.clear();
        a.Reason.clear();
        TSink sink{c, &a.Body, options.MaxAnswer, stream};
        char err[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(c, CURLOPT_URL, target.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, schemes);
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        if (!options.CaFile.empty())
            curl_easy_setopt(c, CURLOPT_CAINFO, options.CaFile.c_str());
        curl_easy_setopt(c, CURLOPT_TIMEOUT, options.TimeoutSec);
        if (options.ConnectTimeoutMs > 0)
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.ConnectTimeoutMs);
        if (options.StallSec > 0) {
            curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options.StallSec);
        }
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        SetProxy(c, options);
        if (!options.UserAgent.empty())
            curl_easy_setopt(c, CURLOPT_USERAGENT, options.UserAgent.c_str());
        if (headers)
            curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
        if (body) {
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->c_str());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        }
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, ReadHeader);
        curl_easy_setopt(c, CURLOPT_HEADERDATA, &a.Reason);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, err);
        const CURLcode rc = curl_easy_perform(c);
        if (sink.Stopped) {
            a.Error = "HTTP: příjem odpovědi přerušen";
            return a;
        }
        if (sink.Overflow) {
            a.Error = "HTTP: odpověď je delší než povolený limit";
            return a;
        }
        if (rc != CURLE_OK) {
            a.Error = std::string("HTTP: ") + (err[0] ? err : curl_easy_strerror(rc));
            return a;
        }
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &a.Status);
        if (a.Status >= 300 && a.Status < 400 && body) {
            a.Error = "HTTP: přesměrování odpovědi na požadavek s daty odmítnuto (" +
                      std::to_string(a.Status) + ")";
            return a;
        }
        if (a.Status >= 300 && a.Status < 400) {
            char* next = nullptr;
            curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next);
            if (!next || hop >= options.MaxRedirects) {
                a.Error = "HTTP: příliš mnoho přesměrování";
                return a;
            }
            target = next;
            continue;
        }
        if (a.Status >= 400) {
            a.Error = "HTTP: chyba " + std::to_string(a.Status);
            return a;
        }
        a.Ok = true;
        return a;
    }
}

THttpAnswer NoClient() {
    THttpAnswer a;
    a.Error = "HTTP: nelze spustit klienta";
    return a;
}

} // namespace

THttpAnswer HttpPostForm(const std::string& url, const THttpFields& fields, const THttpOptions& options) {
    InitCurl();
    std::unique_ptr<CURL, TCurlDeleter> c(curl_easy_init());
    if (!c)
        return NoClient();
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        body += Encode(c.get(), name) + '=' + Encode(c.get(), value);
    }
    return Request(c.get(), url, &body, "https", options);
}

namespace {
THttpAnswer Get(const std::string& url, const THttpOptions& options, const THttpSink* stream) {
    InitCurl();
    std::unique_ptr<CURL, TCurlDeleter> c(curl_easy_init());
    if (!c)
        return NoClient();
    return Request(c.get(), url, nullptr, "http,https", options, stream);
}
} // namespace

THttpAnswer HttpGet(const std::string& url, const THttpOptions& options) {
    return Get(url, options, nullptr);
}

THttpAnswer HttpGetStream(const std::string& url, const THttpSink& sink, const THttpOptions& options) {
    return Get(url, options, &sink);
}

std::string HttpEncode(const std::string& s) {
    InitCurl();
    std::unique_ptr<CURL, TCurlDeleter> c(curl_easy_init());
    return c ? Encode(c.get(), s) : std::string();
}

} // namespace tarvo::platform
