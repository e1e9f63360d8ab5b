// The partner channel: a local socket private to the user, named after a channel name. A running program
// listens under its own name; a partner program or a second start connects and sends frames, each
// little-endian: the magic "TRV1", uint32 kind (1 activate, 2 data), int64 dwData, uint32 cbData (at most
// 4 MiB) and cbData bytes. Every frame taken is answered with a uint32 0 once it has been handled; a
// malformed or oversized frame closes the connection unanswered. Peers of another user are refused on
// both ends.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo::platform {

constexpr uint32_t ChannelActivate = 1;
constexpr uint32_t ChannelData = 2;
constexpr uint32_t ChannelMaxData = 4u << 20;
constexpr size_t ChannelHeadLen = 20;

struct TChannelFrame {
    uint32_t Kind = ChannelActivate;
    int64_t dwData = 0;
    std::string Data;
};

// A name counts when it is 1 to 64 characters of [A-Za-z0-9_.-].
bool ValidChannelName(std::string_view name);
// "tarvo-" + name in $XDG_RUNTIME_DIR when that is a private folder of the user, else in the user's
// private temporary folder; "" for a name that does not count.
std::string ChannelSocketPath(const std::string& name);

std::string EncodeChannelFrame(const TChannelFrame& frame);

// Cuts the bytes of one connection into frames.
class TChannelFrameReader {
public:
    enum class TResult { More, Frame, Bad };
    void Feed(std::string_view bytes) { FBuf.append(bytes); }
    // The next whole frame off the bytes fed; Bad for a wrong magic, kind or length.
    TResult Next(TChannelFrame& frame);

private:
    std::string FBuf;
};

// Sends one frame to the program listening under name and waits up to timeoutMs for its answer. False
// when nobody listens there, the listener belongs to another user, or no answer came. Needs no event loop.
bool ChannelSend(const std::string& name, const TChannelFrame& frame, int timeoutMs = 5000);

// The uid of the peer of a connected local socket; -1 when it cannot be told.
int64_t SocketPeerUid(int fd);

// The listening end; runs on the program's event loop.
class TChannelServer {
public:
    using THandler = std::function<void(const TChannelFrame&)>;
    TChannelServer();
    ~TChannelServer();
    TChannelServer(const TChannelServer&) = delete;
    TChannelServer& operator=(const TChannelServer&) = delete;

    // Listens under name; a socket left by a program that ended is removed first. False when the name does
    // not count or a program listens there already. A handler that raises loses its frame: the
    // connection closes unanswered.
    bool Listen(const std::string& name, THandler onFrame);
    void Close();
    bool Listening() const;
    // The uid of a connecting peer by its descriptor (tests put another in).
    std::function<int64_t(int fd)> PeerUid = SocketPeerUid;

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace tarvo::platform
