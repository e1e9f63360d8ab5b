/*
 * Carries frames between programs of one user over a Unix socket, with a blocking sender and a
 * listener driven by Qt signals. Both ends derive the socket path from the channel name and
 * compare the peer's uid with their own. ChannelSend writes one encoded frame and waits for four
 * zero bytes; on the other end Accept gives each connection its own reader, and ReadFrames cuts,
 * handles and answers the frames in order. The connections share one TChannelState with the
 * server, so a handler may close or free the server while it runs.
 */
#include "platform/channel/Channel.h"

#include "platform/Path.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tarvo::platform {

// EncodeChannelFrame and Field copy integers without swapping bytes, so a big-endian machine would
// not produce the little-endian format.
static_assert(std::endian::native == std::endian::little, "frames are read and written in memory order");

namespace {

constexpr char Magic[4] = {'T', 'R', 'V', '1'};

// The caller must have checked that sizeof(T) bytes follow ofs. Going through memcpy also serves
// offsets not aligned for T.
template <class T> T Field(const std::string& b, size_t ofs) {
    T v;
    std::memcpy(&v, b.data() + ofs, sizeof v);
    return v;
}

// A socket connected to path; -1 when nobody listens there.
int ConnectTo(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (path.size() >= sizeof a.sun_path)
        return -1;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct TFd {
    int fd;
    ~TFd() {
        if (fd >= 0)
            ::close(fd);
    }
};

using TClock = std::chrono::steady_clock;

// Waits for the socket to become ready for events until the deadline.
bool WaitFor(int fd, short events, TClock::time_point deadline) {
    for (;;) {
        // Cut down to whole milliseconds: with 0.6 ms left the count is 0 and the wait has timed
        // out. It is computed anew each round, so a signal interrupting poll does not lengthen the
        // wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, int(left));
        if (r > 0)
            return (p.revents & events) != 0;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

bool ValidChannelName(std::string_view name) {
    if (name.empty() || name.size() > 64)
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

std::string ChannelSocketPath(const std::string& name) {
    if (!ValidChannelName(name))
        return {};
    std::string dir;
    if (const char* x = std::getenv("XDG_RUNTIME_DIR"); x && *x && IsPrivateDir(x)) {
        dir = IncludeTrailingPathDelimiter(x);
    } else {
        try {
            dir = MakePrivateTempDir("");
        } catch (const std::exception&) {
            return {};
        }
    }
    const std::string path = dir + "tarvo-" + name;
    return path.size() < sizeof(sockaddr_un{}.sun_path) ? path : std::string();
}

// The frame {2, -1, "abc"} becomes 23 bytes: magic at 0, kind at 4, dwData at 8, the length 3 at
// 16 and the data from 20.
std::string EncodeChannelFrame(const TChannelFrame& frame) {
    std::string b(ChannelHeadLen, '\0');
    const uint32_t cb = uint32_t(frame.Data.size());
    std::memcpy(b.data(), Magic, 4);
    std::memcpy(b.data() + 4, &frame.Kind, 4);
    std::memcpy(b.data() + 8, &frame.dwData, 8);
    std::memcpy(b.data() + 16, &cb, 4);
    return b + frame.Data;
}

TChannelFrameReader::TResult TChannelFrameReader::Next(TChannelFrame& frame) {
    // Compares only as many magic bytes as have arrived, so a wrong start is refused early; an
    // empty buffer compares equal and goes on to More.
    if (std::memcmp(FBuf.data(), Magic, std::min<size_t>(FBuf.size(), 4)) != 0)
        return TResult::Bad;
    if (FBuf.size() < ChannelHeadLen)
        return TResult::More;
    const uint32_t kind = Field<uint32_t>(FBuf, 4);
    const uint32_t cb = Field<uint32_t>(FBuf, 16);
    // Judged from the head alone, so an oversized frame is refused without waiting for its data.
    if ((kind != ChannelActivate && kind != ChannelData) || cb > ChannelMaxData)
        return TResult::Bad;
    // The head check above keeps this subtraction from wrapping. With cb 3, 22 buffered bytes give
    // 2 < 3 and wait, while 23 make a frame; bytes after it stay for the next call.
    if (FBuf.size() - ChannelHeadLen < cb)
        return TResult::More;
    frame.Kind = kind;
    frame.dwData = Field<int64_t>(FBuf, 8);
    frame.Data.assign(FBuf, ChannelHeadLen, cb);
    FBuf.erase(0, ChannelHeadLen + cb);
    return TResult::Frame;
}

// The result is wider than uid_t, so -1 cannot equal a real uid when callers compare it.
int64_t SocketPeerUid(int fd) {
    ucred c{};
    socklen_t len = sizeof c;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &c, &len) != 0 || len != sizeof c)
        return -1;
    return c.uid;
}

bool ChannelSend(const std::string& name, const TChannelFrame& frame, int timeoutMs) {
    const std::string path = ChannelSocketPath(name);
    if (path.empty() || frame.Data.size() > ChannelMaxData)
        return false;
    const TFd s{ConnectTo(path)};
    if (s.fd < 0 || SocketPeerUid(s.fd) != int64_t(::geteuid()))
        return false;
    // One deadline covers writing and answer together, so a slow write leaves less time for the
    // answer.
    const auto deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
    const std::string bytes = EncodeChannelFrame(frame);
    for (size_t done = 0; done < bytes.size();) {
        if (!WaitFor(s.fd, POLLOUT, deadline))
            return false;
        // MSG_NOSIGNAL makes a peer that has closed show as an error here instead of a SIGPIPE,
        // which by default ends the program.
        const ssize_t n = ::send(s.fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        done += n > 0 ? size_t(n) : 0;
    }
    char answer[4];
    for (size_t got = 0; got < sizeof answer;) {
        if (!WaitFor(s.fd, POLLIN, deadline))
            return false;
        const ssize_t n = ::recv(s.fd, answer + got, sizeof answer - got, 0);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
            return false;
        got += n > 0 ? size_t(n) : 0;
    }
    uint32_t code;
    std::memcpy(&code, answer, 4);
    return code == 0;
}

// What the connections of a server share; they keep it while a handler runs, which may free the server.
struct TChannelState {
    TChannelServer::THandler OnFrame;
    std::function<int64_t(int fd)> PeerUid;
    int InHandler = 0;
};

namespace {

void ReadFrames(QLocalSocket* c, TChannelFrameReader& reader, const std::shared_ptr<TChannelState>& state) {
    const QPointer<QLocalSocket> alive(c);
    const QByteArray b = c->readAll();
    reader.Feed({b.constData(), size_t(b.size())});
    TChannelFrame f;
    for (;;) {
        const TChannelFrameReader::TResult r = reader.Next(f);
        if (r == TChannelFrameReader::TResult::More)
            return;
        if (r == TChannelFrameReader::TResult::Bad) {
            c->abort();
            return;
        }
        bool handled = true;
        // A copy, because a handler that closes its server clears state->OnFrame, which would
        // destroy the function while it runs.
        const TChannelServer::THandler handler = state->OnFrame;
        ++state->InHandler;
        try {
            if (handler)
                handler(f);
        } catch (...) {
            handled = false;
        }
        --state->InHandler;
        // If the socket went during the handler, neither c nor reader may be touched: the reader
        // is held by the socket's connection.
        if (!alive)
            return;
        if (!handled) {
            c->abort();
            return;
        }
        const uint32_t done = 0;
        c->write(reinterpret_cast<const char*>(&done), sizeof done);
        c->flush();
    }
}

void Accept(QLocalServer* s, const std::shared_ptr<TChannelState>& state) {
    while (QLocalSocket* c = s->nextPendingConnection()) {
        // An unset PeerUid refuses everybody. The check comes before readyRead is connected, so no
        // byte of a refused peer reaches a reader.
        if (!state->PeerUid || state->PeerUid(int(c->socketDescriptor())) != int64_t(::geteuid())) {
            c->abort();
            c->deleteLater();
            continue;
        }
        QObject::connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        // Keeps a partial frame from one signal to the next and is freed with the connection that
        // holds it.
        auto reader = std::make_shared<TChannelFrameReader>();
        QObject::connect(c, &QLocalSocket::readyRead, c, [c, reader, state] { ReadFrames(c, *reader, state); });
    }
}

} // namespace

struct TChannelServer::TImpl {
    std::unique_ptr<QLocalServer> Server;
    std::shared_ptr<TChannelState> State;
};

TChannelServer::TChannelServer() : F(std::make_unique<TImpl>()) {}

TChannelServer::~TChannelServer() {
    Close();
}

bool TChannelServer::Listening() const {
    return F->Server && F->Server->isListening();
}

void TChannelServer::Close() {
    if (!F->Server)
        return;
    F->Server->close();
    // Connections that outlive this call still share the state; without a handler, their later
    // frames no longer reach the owner.
    F->State->OnFrame = nullptr;
    // A connection whose handler runs now still needs its socket, a child of the server.
    if (F->State->InHandler > 0)
        F->Server.release()->deleteLater();
    F->Server.reset();
    F->State.reset();
}

bool TChannelServer::Listen(const std::string& name, THandler onFrame) {
    Close();
    const std::string path = ChannelSocketPath(name);
    if (path.empty())
        return false;
    // Must come before removeServer, which would otherwise take the socket file away from a
    // program still listening.
    if (const TFd live{ConnectTo(path)}; live.fd >= 0)
        return false;
    const QString qpath = QString::fromStdString(path);
    QLocalServer::removeServer(qpath);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(qpath))
        return false;
    auto state = std::make_shared<TChannelState>();
    state->OnFrame = std::move(onFrame);
    // Copied here, so a PeerUid set later counts only from the next Listen.
    state->PeerUid = PeerUid;
    QLocalServer* s = server.get();
    QObject::connect(s, &QLocalServer::newConnection, s, [s, state] { Accept(s, state); });
    F->Server = std::move(server);
    F->State = std::move(state);
    return true;
}

} // namespace tarvo::platform
