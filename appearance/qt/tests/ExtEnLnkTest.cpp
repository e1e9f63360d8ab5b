// The link to an outside register viewer: only a listed viewer's caption is taken, the main window counts
// the link, a parcel request reaches a viewer listening on the channel as its 20 bytes, and a link going
// away with no viewer running starts none.
#include "appearance/qt/ExtEnLnk.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/IniFile.h"
#include "platform/channel/Channel.h"
#include "tools/tests/ToolFixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace tarvo::test {
namespace {

class ExtEnLnkTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        Start();
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        HadRuntime = old != nullptr;
        OldRuntime = old ? old : "";
        setenv("XDG_RUNTIME_DIR", Root.Dir("run").c_str(), 1);
        Viewer = Root.Write("prohlizec", "");
        platform::TMemIniFile ini(IniFileName());
        ini.WriteString("ExtView", "KatastrView", Viewer);
        ini.UpdateFile();
    }
    void TearDown() override {
        if (HadRuntime)
            setenv("XDG_RUNTIME_DIR", OldRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        ToolTest::TearDown();
    }
    // The link made and given its path; the starts it asks for counted.
    std::unique_ptr<TExtEnLink> Link(const std::string& path) {
        auto l = std::make_unique<TExtEnLink>(Q, uint16_t(0), uint16_t(3));
        l->Spust = [this](const std::string&, const std::string&) {
            ++Starts;
            return false;
        };
        l->SetDbPath(path);
        return l;
    }
    static std::string Error(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    // Lets the loop run until done holds or the time is up.
    static bool Until(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    std::string Viewer, OldRuntime;
    bool HadRuntime = false;
    std::atomic<int> Starts = 0;
};

TEST_F(ExtEnLnkTest, OnlyAListedViewerIsTaken) {
    for (const std::string& path :
         {Viewer + ";", Viewer + ";Jiny", Viewer + ";../KatastrView", std::string("x")})
        EXPECT_EQ(Error([&] { Link(path); }), "Ext_View Param=?") << path;
    const int32_t before = MainPom().PocDbfInfo;
    auto l = Link("cokoli.exe; KatastrView ");
    EXPECT_EQ(l->GetDbPath(), Viewer) << "the program the settings list";
    EXPECT_EQ(l->ActTable(), "KatastrView");
    EXPECT_EQ(MainPom().PocDbfInfo, before + 1) << "1362 counted";
    EXPECT_EQ(l->PorCis(), 1);
    l->SetEntNum(4);
    EXPECT_TRUE(l->TestEntNum(4));
    EXPECT_FALSE(l->TestEntNum(5));
}

TEST_F(ExtEnLnkTest, ARequestReachesTheViewerAndNoneIsStartedForTheEnd) {
    auto l = Link(";KatastrView");
    // Nobody listens: the viewer is started for a request, not for the link's end.
    l->GotoDgnMsl({1, 123456789012}, 693936, 0);
    EXPECT_TRUE(Until([&] { return Starts == 1; }));
    std::vector<platform::TChannelFrame> got;
    {
        platform::TChannelServer viewer;
        ASSERT_TRUE(
            viewer.Listen("KatastrView", [&](const platform::TChannelFrame& f) { got.push_back(f); }));
        l->GotoDgnMsl({1, 123456789012}, 693936, 0); // returns at once; the viewer gets it meanwhile
        EXPECT_TRUE(Until([&] { return !got.empty(); }));
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].dwData, 1);
    ASSERT_EQ(got[0].Data.size(), 20u);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(got[0].Data.data());
    const auto le = [b](int i) {
        return int32_t(b[4 * i] | b[4 * i + 1] << 8 | b[4 * i + 2] << 16 | b[4 * i + 3] << 24);
    };
    EXPECT_EQ(le(0), 693936);
    EXPECT_EQ(le(1), 1234);
    EXPECT_EQ(le(2), 56789);
    EXPECT_EQ(le(3), 12);
    EXPECT_EQ(le(4), 0);
    l.reset();
    Until([] { return false; }, 300);
    EXPECT_EQ(Starts, 1) << "the end starts no viewer";
}

} // namespace
} // namespace tarvo::test
