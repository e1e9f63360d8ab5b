// The one way the map-service client talks to a server: bound to the server's address, it fetches the
// capabilities of a WMS or WMTS server and the bytes of map images, feature information and tiles.
// Every request is a plain GET with no credentials, cookies or proxy, run beside the event loop by the
// program's transfer queue; the answer comes on the user-interface thread, to a callback or to a caller
// that waits in the event loop meanwhile.
#pragma once

#include "platform/Http.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class TGetHttpData {
public:
    explicit TGetHttpData(std::string AUrl);

    // The server address; the capabilities requests may shorten it.
    const std::string& URL() const { return FURL; }

    // 200 with the document in Capa and Err empty, or 404 with Capa empty and the reason in Err (the
    // answer's status text, the transfer's error, or "Server nevrátil žádný výsledek"). Never raises.
    int32_t WmsCapabilities(std::string& Capa, std::string& Err);
    int32_t WmTsCapabilities(std::string& Capa, std::string& Err);

    // The body of the answer to the query Cmd in Stream (emptied first); two attempts. True when the
    // stream holds a byte, also for the body of an error answer, which the callers recognise.
    bool GetData(const std::string& Cmd, std::string& Stream);

    // The body as GetData keeps it (empty: none) and the transfer's answer.
    using TDataDone = std::function<void(std::string& Stream, const platform::THttpAnswer& Answer)>;
    // GetData without a wait: Done runs on the user-interface thread when the answer is there (never for
    // an empty command, which gives 0, nor after the transfer is cancelled).
    platform::THttpTransfer GetDataAsync(const std::string& Cmd, TDataDone Done);
    // The host of the server address, for the messages about a server that does not answer.
    std::string Host() const;

    // The client's settings (the tests trust their own server and shorten the time-outs through it).
    platform::THttpOptions& HttpOptions() { return FHTTP; }

private:
    int32_t Capabilities(const std::string& Address, std::string& Capa, std::string& Err);
    std::string DataAddress(const std::string& Cmd) const;

    std::string FURL;
    platform::THttpOptions FHTTP;
};

// "Server neodpovídá: <host>" for an answer that did not come, else empty.
std::string NoAnswerText(const platform::THttpAnswer& Answer, const std::string& Host);

// The address with what a URL may not hold percent-encoded (blanks, controls, bytes above 127 and
// the characters "<>\"{}|\\^`[]"); separators and percent escapes already there stay.
std::string UrlEncodeAddress(const std::string& Address);

} // namespace tarvo
