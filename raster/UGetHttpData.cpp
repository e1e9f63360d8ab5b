/*
 * Builds the request addresses of a map service from one server address and sends them through the
 * shared transfer queue. Capabilities and GetData wait in the event loop until their answer is
 * there, while GetDataAsync returns at once and hands the body to a callback. All of them start
 * from FURL, which the capabilities requests may cut, so data requests made afterwards build on
 * the shortened address.
 */
#include "raster/UGetHttpData.h"

#include "foundation/DSysUtil_Text.h" // UpperAsciiA

#include <cctype>

namespace tarvo {

namespace {

constexpr int32_t CapaOk = 200;
constexpr int32_t CapaFailed = 404;
constexpr const char* WmsCapaQuery = "REQUEST=GetCapabilities&SERVICE=WMS";
constexpr const char* WmtsCapaEnd = "&request=GetCapabilities";

bool EndsWithNoCase(const std::string& s, const std::string& end) {
    // The size test comes first, since the subtraction would wrap for a text shorter than the
    // ending.
    return s.size() >= end.size() && UpperAsciiA(s.substr(s.size() - end.size())) == UpperAsciiA(end);
}

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::string UrlEncodeAddress(const std::string& Address) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    static constexpr std::string_view Unsafe = "\"<>\\^`{|}[]#";
    std::string r;
    r.reserve(Address.size());
    for (size_t i = 0; i < Address.size(); ++i) {
        const auto c = static_cast<unsigned char>(Address[i]);
        // A percent sign stays only when two hex digits follow: "%20" is kept, while "100%"
        // becomes "100%25". Encoding an already encoded address therefore does not change it
        // again.
        const bool escape = c == '%' && i + 2 < Address.size() && IsHex(Address[i + 1]) && IsHex(Address[i + 2]);
        if (c <= 0x20 || c >= 0x7F || Unsafe.find(static_cast<char>(c)) != std::string_view::npos ||
            (c == '%' && !escape)) {
            r += '%';
            r += Hex[c >> 4];
            r += Hex[c & 15];
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

std::string NoAnswerText(const platform::THttpAnswer& Answer, const std::string& Host) {
    return Answer.NoAnswer() ? "Server neodpovídá: " + Host : std::string();
}

namespace {

// The answer fetched in the event loop (a wait in the loop, never on the network).
platform::THttpAnswer Fetched(const std::string& Address, const platform::THttpOptions& Options) {
    platform::THttpAnswer got;
    platform::THttpQueue& queue = platform::HttpQueue();
    // The callback writes to the local variable by reference, so the wait must end before this
    // function returns.
    queue.Wait(queue.Get(Address, Options, [&got](platform::THttpAnswer& a) { got = std::move(a); }));
    return got;
}

} // namespace

TGetHttpData::TGetHttpData(std::string AUrl) : FURL(std::move(AUrl)) {
    FHTTP.ConnectTimeoutMs = 5000;
    // No byte of the answer for 5 s ends the request; the whole transfer is bounded as well.
    FHTTP.StallSec = 5;
    FHTTP.TimeoutSec = 120;
    FHTTP.MaxAnswer = size_t(64) << 20;
    FHTTP.MaxRedirects = 5;
    FHTTP.Proxy = platform::THttpProxy{}; // none, whatever the environment says
}

std::string TGetHttpData::Host() const {
    return platform::HttpHostOf(FURL);
}

int32_t TGetHttpData::Capabilities(const std::string& Address, std::string& Capa, std::string& Err) {
    Capa.clear();
    const platform::THttpAnswer a = Fetched(UrlEncodeAddress(Address), FHTTP);
    if (a.Ok) {
        Err.clear();
        Capa = a.Body;
        // The result is one of two fixed codes, not the server's status: an answer of 500 also
        // gives 404, with its reason in Err.
        return CapaOk;
    }
    if (a.Status >= 400)
        Err = a.Reason.empty() ? a.Error : a.Reason;
    else
        Err = a.Error.empty() ? "Server nevrátil žádný výsledek" : a.Error;
    return CapaFailed;
}

int32_t TGetHttpData::WmsCapabilities(std::string& Capa, std::string& Err) {
    std::string address;
    if (!FURL.empty() && FURL.back() == '&') {
        address = FURL + WmsCapaQuery;
    } else if (!FURL.empty() && FURL.back() == '?') {
        address = FURL + "&" + WmsCapaQuery;
    } else {
        // The query is cut from FURL itself, not from a copy: "srv/wms?map=a" stays "srv/wms" for
        // later requests. An address ending in "?" or "&" is kept whole.
        if (const size_t q = FURL.find('?'); q != std::string::npos)
            FURL.erase(q);
        address = FURL + "?service=WMS&request=GetCapabilities";
    }
    return Capabilities(address, Capa, Err);
}

int32_t TGetHttpData::WmTsCapabilities(std::string& Capa, std::string& Err) {
    const std::string end = WmtsCapaEnd;
    if (EndsWithNoCase(FURL, end)) {
        // The full address is copied before the ending is removed, so this request still carries
        // it while later ones start from the bare address.
        const std::string address = FURL;
        FURL.resize(FURL.size() - end.size());
        return Capabilities(address, Capa, Err);
    }
    const std::string sep = !FURL.empty() && FURL.back() == '?' ? "" : "?";
    return Capabilities(FURL + sep + "service=WMTS&request=GetCapabilities", Capa, Err);
}

std::string TGetHttpData::DataAddress(const std::string& Cmd) const {
    std::string address = FURL;
    // Adds whichever separator is lacking: "srv/wms" with the command "REQUEST=GetMap" gives
    // "srv/wms?SERVICE=WMS&REQUEST=GetMap". The service is looked for in Cmd alone and in capitals
    // only.
    if (address.empty() || (address.back() != '?' && address.back() != '&'))
        address += address.find('?') != std::string::npos ? "&" : "?";
    if (Cmd.find("SERVICE=") == std::string::npos)
        address += "SERVICE=WMS&";
    return UrlEncodeAddress(address + Cmd);
}

platform::THttpTransfer TGetHttpData::GetDataAsync(const std::string& Cmd, TDataDone Done) {
    if (Cmd.empty())
        return 0;
    // The second attempt is set on a copy, so capabilities requests keep their own setting.
    platform::THttpOptions options = FHTTP;
    options.Attempts = 2;
    // Done is moved into the queued callback; whatever it refers to must live until the transfer
    // finishes or is cancelled.
    return platform::HttpQueue().Get(
        DataAddress(Cmd), options, [Done = std::move(Done)](platform::THttpAnswer& a) {
            // A transfer that failed (or overran the cap) keeps nothing, while the body of an error answer
            // stays for the callers to read.
            std::string stream = a.Ok || a.Status >= 400 ? std::move(a.Body) : std::string();
            // The body is a local of this callback, so Done may move it out.
            Done(stream, a);
        });
}

bool TGetHttpData::GetData(const std::string& Cmd, std::string& Stream) {
    Stream.clear();
    const platform::THttpTransfer id =
        GetDataAsync(Cmd, [&Stream](std::string& s, const platform::THttpAnswer&) { Stream = std::move(s); });
    // Stream is filled by the callback during this wait; returning earlier would leave it with a
    // reference to the caller's string.
    platform::HttpQueue().Wait(id);
    return !Stream.empty();
}

} // namespace tarvo
