/*
 * Checks the frame format on bytes alone, then sender and server together over real sockets. The
 * server needs this thread's event loop while ChannelSend blocks, so the fixture's Send puts the
 * sender on a second thread and pumps events until it is done. Each socket test gets a fresh
 * runtime folder, which keeps its channel names apart from those of programs the user has running.
 */
#include "platform/channel/Channel.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tarvo::platform;

namespace {

TEST(ChannelFrames, Names) {
    struct Case {
        const char* name;
        bool valid;
    };
    // The dot is allowed but the slash is not, which keeps a name from leading out of the socket
    // folder. The name "č" fails because its UTF-8 bytes lie outside the ASCII ranges.
    const Case cases[] = {{"Chan7", true},  {"a.b_c-9", true}, {"", false},     {"../x", false},
                          {"a/b", false},   {"č", false},      {"a b", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ValidChannelName(c.name), c.valid) << c.name;
    EXPECT_TRUE(ValidChannelName(std::string(64, 'x')));
    EXPECT_FALSE(ValidChannelName(std::string(65, 'x')));
    EXPECT_EQ(ChannelSocketPath("../x"), "");
}

// Builds the head independently of EncodeChannelFrame, so comparing the two can show a mistake in
// the encoder.
std::string Head(const char* magic, uint32_t kind, int64_t dw, uint32_t cb) {
    std::string b(20, '\0');
    std::memcpy(b.data(), magic, 4);
    std::memcpy(b.data() + 4, &kind, 4);
    std::memcpy(b.data() + 8, &dw, 8);
    std::memcpy(b.data() + 16, &cb, 4);
    return b;
}

TEST(ChannelFrames, ReaderCutsTheBytesIntoFrames) {
    // The frames take 23 and 20 bytes, so the first must come out at byte 23 and the second at
    // byte 43.
    const std::string bytes = Head("TRV1", 2, -1, 3) + "abc" + Head("TRV1", 1, 0, 0);
    EXPECT_EQ(EncodeChannelFrame({2, -1, "abc"}) + EncodeChannelFrame({1, 0, ""}), bytes);
    TChannelFrameReader r;
    TChannelFrame f;
    // Byte by byte: nothing before a frame is whole.
    std::vector<TChannelFrame> frames;
    for (const char c : bytes) {
        r.Feed(std::string_view(&c, 1));
        TChannelFrameReader::TResult res;
        while ((res = r.Next(f)) == TChannelFrameReader::TResult::Frame)
            frames.push_back(f);
        ASSERT_EQ(res, TChannelFrameReader::TResult::More);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Kind, ChannelData);
    EXPECT_EQ(frames[0].dwData, -1);
    EXPECT_EQ(frames[0].Data, "abc");
    EXPECT_EQ(frames[1].Kind, ChannelActivate);

    struct Case {
        const char* what;
        std::string bytes;
        TChannelFrameReader::TResult result;
    };
    // The first case is shorter than a magic and already fails at its third byte. The last two
    // differ by one in the announced length: ChannelMaxData itself passes the check and waits for
    // data.
    const Case cases[] = {
        {"wrong magic at once", "TRX", TChannelFrameReader::TResult::Bad},
        {"unknown kind", Head("TRV1", 3, 0, 0), TChannelFrameReader::TResult::Bad},
        {"4 MiB + 1 announced", Head("TRV1", 2, 1, ChannelMaxData + 1), TChannelFrameReader::TResult::Bad},
        {"4 MiB announced waits", Head("TRV1", 2, 1, ChannelMaxData), TChannelFrameReader::TResult::More},
    };
    for (const Case& c : cases) {
        TChannelFrameReader rc;
        rc.Feed(c.bytes);
        EXPECT_EQ(rc.Next(f), c.result) << c.what;
    }
}

class ChannelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps references to argc and argv, so these must live as long as
            // the application.
            static int argc = 1;
            static char name[] = "platform_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
    void SetUp() override {
        // mkdtemp creates the folder with mode 0700; ChannelSocketPath uses the runtime folder
        // only when it is private.
        char pattern[] = "/tmp/tarvo-channel-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Root = pattern;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        OldRuntime = old ? old : "";
        // Tells an unset variable from one set to nothing, so TearDown can restore either state.
        HadRuntime = old != nullptr;
        setenv("XDG_RUNTIME_DIR", Root.c_str(), 1);
    }
    void TearDown() override {
        if (HadRuntime)
            setenv("XDG_RUNTIME_DIR", OldRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::system(("rm -rf '" + Root + "'").c_str());
    }
    // Sends from another thread while this one runs the server's event loop.
    bool Send(const std::string& name, const TChannelFrame& frame) {
        std::atomic<bool> done = false, ok = false;
        std::thread t([&] {
            // The result is stored before done, so it is there once the loop below ends.
            ok = ChannelSend(name, frame, 3000);
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        t.join();
        QCoreApplication::processEvents();
        return ok;
    }

    std::string Root, OldRuntime;
    bool HadRuntime = false;
};

TEST_F(ChannelTest, FramesReachTheListenerAndAreAnswered) {
    EXPECT_EQ(ChannelSocketPath("t1"), Root + "/tarvo-t1");
    EXPECT_FALSE(ChannelSend("t1", {}, 100)) << "nobody listens";
    std::vector<TChannelFrame> got;
    TChannelServer server;
    ASSERT_TRUE(server.Listen("t1", [&](const TChannelFrame& f) { got.push_back(f); }));
    TChannelServer second;
    // The probing connect succeeds without the event loop running, because the kernel queues it on
    // the listening socket.
    EXPECT_FALSE(second.Listen("t1", {})) << "a live listener keeps its name";

    EXPECT_TRUE(Send("t1", {ChannelActivate, 0, ""}));
    EXPECT_TRUE(Send("t1", {ChannelData, 1, std::string(45, 'p')}));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].Data.size(), 45u);

    // A handler that fails leaves the frame unanswered.
    TChannelServer failing;
    ASSERT_TRUE(failing.Listen("t2", [](const TChannelFrame&) { throw std::runtime_error("no memory"); }));
    EXPECT_FALSE(Send("t2", {ChannelData, 1, "x"}));
}

TEST_F(ChannelTest, PeersOfAnotherUserAreRefused) {
    int calls = 0;
    TChannelServer server;
    // Set before Listen, which copies it. One more than the own uid can never match.
    server.PeerUid = [](int) { return int64_t(::geteuid()) + 1; };
    ASSERT_TRUE(server.Listen("t3", [&](const TChannelFrame&) { ++calls; }));
    EXPECT_FALSE(Send("t3", {ChannelData, -1, ""}));
    EXPECT_EQ(calls, 0);
}

TEST_F(ChannelTest, ASocketLeftByAnEndedProgramIsTakenOver) {
    const std::string path = ChannelSocketPath("t4");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strcpy(a.sun_path, path.c_str());
    // This leaves a socket file that refuses connections, so Listen finds no live program, removes
    // the file and can bind the path again.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
    ::close(fd); // bound, never listened: what a crash leaves
    int calls = 0;
    TChannelServer server;
    ASSERT_TRUE(server.Listen("t4", [&](const TChannelFrame&) { ++calls; }));
    // The default frame is a valid one: ChannelActivate with no data.
    EXPECT_TRUE(Send("t4", {}));
    EXPECT_EQ(calls, 1);
}

} // namespace
