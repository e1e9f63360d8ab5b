#include "foundation/DSysUtil_Web.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Http.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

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

namespace {
platform::THttpOptions TextOptions() {
    platform::THttpOptions o;
    o.ConnectTimeoutMs = 5000;
    o.TimeoutSec = 60;
    o.MaxRedirects = 5;
    o.Attempts = 3;
    return o;
}

std::string TextOf(const platform::THttpAnswer& a) {
    if (a.Ok)
        return WellFormedUtf8(a.Body) ? a.Body : AnsiToUtf8(a.Body);
    return "Exception:" + (a.Status >= 400 ? a.Reason : a.Error);
}
} // namespace

std::string HttpGetText(const std::string& url) {
    return TextOf(platform::HttpGet(url, TextOptions()));
}

platform::THttpTransfer HttpGetTextAsync(const std::string& url,
                                         std::function<void(const std::string& text)> done) {
    return platform::HttpQueue().Get(url, TextOptions(),
                                     [done = std::move(done)](platform::THttpAnswer& a) { done(TextOf(a)); });
}

namespace {
// Why an attempt of the file download failed.
struct TDownloadAttemptFailed {
    std::string Error;
};

std::string DownloadFailureText(const platform::THttpAnswer& a) {
    return a.Status >= 400 && !a.Reason.empty() ? a.Reason : a.Error;
}

platform::THttpOptions FileOptions() {
    platform::THttpOptions o;
    o.TimeoutSec = 0; // an archive may take long; a stall ends the attempt instead
    o.StallSec = 60;
    o.MaxRedirects = 5;
    return o;
}
} // namespace

std::string HttpGetToFile(const std::string& url, const std::string& file) {
    const platform::THttpOptions o = FileOptions();
    std::string error;
    for (int attempt = 0; attempt < 4; ++attempt) {
        uint64_t size = 0;
        try {
            // A fresh unique file per attempt, renamed over File only after a complete answer.
            platform::WriteFileAtomic(file, [&](const platform::TFileHandle& f) {
                int writeErr = 0;
                const platform::THttpAnswer a = platform::HttpGetStream(
                    url,
                    [&](std::string_view bytes) {
                        if (!platform::WriteAll(f.Fd(), bytes.data(), bytes.size())) {
                            writeErr = errno;
                            return false;
                        }
                        size += bytes.size();
                        return true;
                    },
                    o);
                if (writeErr != 0)
                    throw TDownloadAttemptFailed{platform::Format("Cannot create file \"%s\". %s",
                                                                  {file, platform::OsErrorText(writeErr)})};
                if (!a.Ok)
                    throw TDownloadAttemptFailed{DownloadFailureText(a)};
            });
            return std::to_string(size);
        } catch (const TDownloadAttemptFailed& f) {
            error = f.Error;
        } catch (const platform::Exception& e) {
            error = e.what();
        }
    }
    return "Exception:" + error;
}

platform::THttpTransfer HttpGetToFileAsync(const std::string& url, const std::string& file,
                                           std::function<void(const std::string& result)> done) {
    platform::THttpOptions o = FileOptions();
    o.Attempts = 4;
    o.MaxAnswer = size_t(1) << 30;
    return platform::HttpQueue().Get(url, o, [file, done = std::move(done)](platform::THttpAnswer& a) {
        if (!a.Ok) {
            done("Exception:" + DownloadFailureText(a));
            return;
        }
        try {
            platform::WriteFileAtomic(file, a.Body);
        } catch (const platform::Exception& e) {
            done(std::string("Exception:") + e.what());
            return;
        }
        done(std::to_string(a.Body.size()));
    });
}

namespace {
constexpr char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> Base64DigitTable() {
    std::array<int8_t, 256> t{};
    for (int8_t& v : t)
        v = -1;
    for (int i = 0; i < 64; ++i)
        t[static_cast<uint8_t>(Base64Alphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr std::array<int8_t, 256> Base64Digits = Base64DigitTable();
} // namespace

std::string Base64Encode(std::string_view s) {
    std::string r;
    r.reserve(4 * ((s.size() + 2) / 3));
    for (size_t i = 0; i < s.size(); i += 3) {
        const size_t n = std::min<size_t>(3, s.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? static_cast<uint8_t>(s[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            r += k <= n ? Base64Alphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return r;
}

std::string Base64Decode(std::string_view t) {
    // Line breaks and blanks of a wrapped value are no places of a group.
    std::string text;
    text.reserve(t.size());
    for (const char c : t)
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t')
            text += c;
    std::string r;
    r.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i + 4 <= text.size(); i += 4) {
        uint32_t v = 0;
        int n = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int8_t d = Base64Digits[static_cast<uint8_t>(text[i + k])];
            v = v << 6 | (d < 0 ? 0u : static_cast<uint32_t>(d));
            n += d < 0 ? 0 : 1;
        }
        const int bytes = n == 4 ? 3 : n == 3 ? 2 : n == 2 ? 1 : 0;
        for (int k = 0; k < bytes; ++k)
            r += static_cast<char>((v >> (16 - 8 * k)) & 0xFF);
    }
    return r;
}

} // namespace tarvo
