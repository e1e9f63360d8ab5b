// The real program started twice under one channel name, headless.
#include "platform/channel/Channel.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace tarvo::test {
namespace {

// Each test runs with its own runtime folder and home, so it meets neither a program of the user's
// session nor that of another test. The test process and the started programs share the runtime
// folder, because the test itself looks for the socket and sends frames.
class ChannelProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so it needs a writable array and
        // not a literal.
        char pattern[] = "/tmp/tarvo-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Runtime = pattern;
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        HadRuntime = old != nullptr;
        // The old value is copied because the pointer from getenv may not survive setenv.
        OldRuntime = old ? old : "";
        setenv("XDG_RUNTIME_DIR", Runtime.c_str(), 1);
        Env = QProcessEnvironment::systemEnvironment();
        Env.insert("QT_QPA_PLATFORM", "offscreen");
        Env.insert("HOME", QString::fromStdString(Home.Path));
        Env.insert("XDG_RUNTIME_DIR", QString::fromStdString(Runtime));
        // These variables would take precedence over the folders derived from HOME and lead out of
        // the temporary home.
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_CACHE_HOME"})
            Env.remove(v);
    }
    void TearDown() override {
        // Programs still running are killed before their runtime folder is removed.
        for (auto& p : Procs)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        if (HadRuntime)
            setenv("XDG_RUNTIME_DIR", OldRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::system(("rm -rf '" + Runtime + "'").c_str());
    }
    QProcess& Start(const QStringList& args) {
        // The processes are held by pointer, so a reference returned earlier stays valid when the
        // vector grows.
        Procs.push_back(std::make_unique<QProcess>());
        QProcess& p = *Procs.back();
        p.setProcessEnvironment(Env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(TARVO_PROGRAM_DIR "/tarvo", args);
        EXPECT_TRUE(p.waitForStarted(10000));
        return p;
    }
    // Waits until the program listens under the name (its main window was shown).
    bool WaitListening(const std::string& name, QProcess& p) {
        // Polls every 50 ms for up to a minute, and gives up at once when the program ends before
        // its socket appears.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until && p.state() == QProcess::Running) {
            if (access(platform::ChannelSocketPath(name).c_str(), F_OK) == 0)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    TTestDir Home;
    std::string Runtime, OldRuntime;
    bool HadRuntime = false;
    QProcessEnvironment Env;
    std::vector<std::unique_ptr<QProcess>> Procs;
};

TEST_F(ChannelProcessTest, ASecondStartHandsOverAndTheCloseFrameEndsTheFirst) {
    QProcess& first = Start({"-OC:t1"});
    // The first program must be listening before the second starts, or the second would find
    // nobody to hand its file to.
    ASSERT_TRUE(WaitListening("t1", first));
    QProcess& second = Start({"-OC:t1", QString::fromStdString(Home.Path + "/nic.qyd")});
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second start ends at once";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    EXPECT_TRUE(platform::ChannelSend("t1", {platform::ChannelData, -1, ""}));
    ASSERT_TRUE(first.waitForFinished(30000)) << "the close frame ends it without a question";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(ChannelProcessTest, WithoutAnOwnNameEveryStartRuns) {
    QProcess& a = Start({});
    QProcess& b = Start({});
    // False is the wanted result: the process is still alive when the three seconds run out.
    EXPECT_FALSE(b.waitForFinished(3000)) << "the second start keeps running";
    EXPECT_EQ(a.state(), QProcess::Running);
}

} // namespace
} // namespace tarvo::test
