#include "foundation/DSysUtil_Web.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Http.h"
#include "platform/Utf8.h"

namespace tarvo {

namespace {
bool WellFormedUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const platform::TUtf8Char c = platform::DecodeUtf8(s, i);
        if (c.Code == 0xFFFD && c.Size == 1)
            return false;
        i += c.Size;
    }
    return true;
}
} // namespace

std::string HttpGetText(const std::string& url) {
    platform::THttpOptions o;
    o.ConnectTimeoutMs = 5000;
    o.TimeoutSec = 60;
    o.MaxRedirects = 5;
    std::string error;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const platform::THttpAnswer a = platform::HttpGet(url, o);
        if (a.Ok)
            return WellFormedUtf8(a.Body) ? a.Body : AnsiToUtf8(a.Body);
        error = a.Status >= 400 ? a.Reason : a.Error;
    }
    return "Exception:" + error;
}

} // namespace tarvo
