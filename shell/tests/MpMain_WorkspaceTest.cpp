/*
 * Saves the open files and map views to a workspace file and restores them, with fake views and
 * plain sources in place of real windows and drawings. The fixture's Host supplies the window and
 * file openers, and they record the order in which RestoreWorkspace calls them. The tests cover a
 * full round trip, a save that fails half-way, files that are missing or fail to open, and counts
 * far larger than the data. Sources belong to the broker, while views and their controls belong to
 * the fixture.
 */
#include "display/DGBroker_Save.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DSysUtil_Text.h" // BufToHex
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "shell/MpMain_Workspace.h"
#include "shell/tests/ShellFixture.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>

#include <sys/resource.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

// Map views without widgets over the helper's broker, layers that are plain sources named after their
// files; the workspace's map windows and opening come from here.
class WorkspaceTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CreateShell();
        // All views of the fixture share one placed window; an unknown view gets null. The
        // callback captures the fixture, so TearDown clears it.
        Disp().MapWindowOf = [this](const TGDView& v) -> platform::TPlacementTarget* {
            for (auto& own : Views)
                if (own.get() == &v)
                    return &Window;
            return nullptr;
        };
        Host.NewMapWindow = [this](int32_t number, const platform::TMemIniFile&) -> TGDView* {
            Created.push_back(number);
            return &View("W" + std::to_string(number));
        };
        Host.OpenFile = [this](const std::string& file, bool readOnly) {
            // Noted before the failure below, so a file that cannot be opened still appears in
            // Opened.
            Opened.push_back(platform::ExtractFileName(file) + (readOnly ? " ro" : " rw"));
            if (file == Failing)
                throw platform::Exception("Soubor nelze otevřít");
            Source(file, !readOnly);
            return true;
        };
    }
    void TearDown() override {
        Disp().MapWindowOf = nullptr;
        ShellTest::TearDown();
    }
    // The broker takes ownership, so the returned reference is valid only until CloseAll deletes
    // the source. CloseAll recognises these sources by the type "Qyd".
    TGDSource& Source(const std::string& file, bool editable = false) {
        auto s = CreateDS<TFakeSource>(MainPom().GDB.get(), "Qyd");
        s->SetSourceName(file);
        s->SetGds_RO(!editable);
        return *MainPom().GDB->InsertComponent(std::move(s));
    }
    TFakeView& View(const std::string& name) {
        // The view keeps a pointer to its control, so the control is made first. Both are held by
        // unique_ptr, which keeps their addresses fixed while the vectors grow.
        Controls.push_back(std::make_unique<TFakeControl>());
        Views.push_back(std::make_unique<TFakeView>(Controls.back().get()));
        TFakeView& v = *Views.back();
        v.ViewName = name;
        MainPom().GDB->AddGDV(&v);
        return v;
    }
    // Everything closed, as in a program started afresh.
    void CloseAll() {
        TGDBroker& b = *MainPom().GDB;
        // Walks a copy of the list, because deleting a source changes the broker's own list.
        for (TGDSource* g : std::vector<TGDSource*>(b.GDS_L))
            if (g->SourceType() == "Qyd")
                b.DelGDS(g, true);
        // Views go before the controls they point to. The order of the members below gives the
        // same order when the fixture is destroyed.
        Views.clear();
        Controls.clear();
    }
    std::string File(const std::string& name) { return Root.Write(name, "x"); }
    // Always writes the same w.RST, replacing the previous one; the tests then restore from that
    // path and ignore the returned object.
    platform::TMemIniFile Rst(const std::string& content) {
        Root.Write("w.RST", content);
        return platform::TMemIniFile(Root.Path + "/w.RST");
    }

    TWorkspaceHost Host;
    TFakePlacedWindow Window;
    std::vector<std::unique_ptr<TFakeControl>> Controls;
    std::vector<std::unique_ptr<TFakeView>> Views;
    std::vector<int32_t> Created;
    std::vector<std::string> Opened;
    std::string Failing;
};

TEST_F(WorkspaceTest, RoundTrip) {
    const std::string a = File("a.qyd"), b = File("b.qyd");
    TFakeView& v1 = View("W1");
    TFakeView& v2 = View("W2");
    TGDSource& ga = Source(a);
    // An editable source is saved with " -e" after its path, and that suffix makes the restore
    // open it for writing.
    TGDSource& gb = Source(b, true);
    v1.FRotation = 0.5;
    v1.FQScale = 2;
    v1.WorldToCan = {10, 2, 0, 20, 0, -2};
    v2.FRotation = -1;
    v2.FQScale = 0.25;
    v2.WorldToCan = {5, 0.5, 0, 7, 0, -0.5};
    // Display parameters are kept per pair of view and source, so different values on three pairs
    // reveal a mix-up of either.
    v1.Param(&ga)->Stat = 3;
    v1.Param(&gb)->Vaha_ = 77;
    v2.Param(&gb)->Stat = 1;
    // Taken now because CloseAll destroys the views.
    const TViewSaveRecEx saved1 = ViewSaveRec(v1), saved2 = ViewSaveRec(v2);

    const std::string rst = Root.Path + "/tarvo.RST";
    SaveWorkspace(rst, false, Host);
    const platform::TMemIniFile ini(rst);
    EXPECT_EQ(ini.ReadString("GDB_GDS", "Data_0", ""), a);
    EXPECT_EQ(ini.ReadString("GDB_GDS", "Data_1", ""), b + " -e");

    CloseAll();
    RestoreWorkspace(rst, Host);
    EXPECT_THAT(Created, ElementsAre(1, 2));
    EXPECT_THAT(Opened, ElementsAre("a.qyd ro", "b.qyd rw"));
    EXPECT_EQ(MainPom().PocetGrOken(), 2);
    // The restore must release each redraw block it sets, or the views would stay frozen.
    EXPECT_EQ(MainPom().GDB->RedrawBlocked(), 0);
    ASSERT_EQ(Views.size(), 2u);
    const TViewSaveRecEx back1 = ViewSaveRec(*Views[0]), back2 = ViewSaveRec(*Views[1]);
    // A comparison of the raw bytes: the doubles must return bit for bit, not just nearly equal,
    // and any padding must match too.
    EXPECT_EQ(std::memcmp(&back1, &saved1, sizeof back1), 0);
    EXPECT_EQ(std::memcmp(&back2, &saved2, sizeof back2), 0);
    TGDBroker& bro = *MainPom().GDB;
    // The old references died with CloseAll, so the sources are looked up by name.
    TGDSource* na = bro.GDS_L[size_t(bro.FindSourceName(a))];
    TGDSource* nb = bro.GDS_L[size_t(bro.FindSourceName(b))];
    EXPECT_EQ(Views[0]->Param(na)->Stat, 3);
    EXPECT_EQ(Views[0]->Param(nb)->Vaha_, 77u);
    EXPECT_EQ(Views[1]->Param(nb)->Stat, 1);
    EXPECT_FALSE(nb->Gds_RO());
}

// A save that cannot be written (the file-size limit of the process is hit) keeps the old workspace
// byte for byte and raises; one that can replaces the file whole.
TEST_F(WorkspaceTest, AFailedSaveKeepsTheOldWorkspace) {
    Source(Root.Path + "/a.qyd");
    const std::string old = "[Stale]\r\nx=1\r\n[GDB_GDS]\r\nCOUNT=1\r\nData_0=" + Root.Path + "/old.qyd\r\n";
    const std::string rst = Root.Write("w.RST", old);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered to 16 bytes, far less than a workspace needs. The hard limit
    // stays, so the process may raise the soft one again.
    small.rlim_cur = 16;
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
    // save can report.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    // The exception is only noted here, so that the limit and the signal handler are restored
    // before any check runs; both apply to the whole process.
    try {
        SaveWorkspace(rst, false, Host);
    } catch (const std::exception&) {
        raised = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    EXPECT_TRUE(raised);
    EXPECT_EQ(TTestDir::Read(rst), old);
    // No partly written file named after the workspace may remain beside it.
    for (const auto& e : std::filesystem::directory_iterator(Root.Path))
        EXPECT_FALSE(e.path().filename().string().starts_with("w.RST") && e.path() != rst) << e.path();

    SaveWorkspace(rst, false, Host);
    const std::string text = TTestDir::Read(rst);
    EXPECT_EQ(text.find("Stale"), std::string::npos) << "written afresh";
    EXPECT_NE(text.find("Data_0=" + Root.Path + "/a.qyd"), std::string::npos);
}

TEST_F(WorkspaceTest, RestoreTable) {
    Root.Dir("re-export");
    const std::string a = File("re-export/a.qyd"), c = File("c.qyd"), d = File("d.qyd");
    // The opener throws for this file, though it exists on disk; gone.qyd, in contrast, is listed
    // but never created.
    Failing = d;
    // Entries of view 0 carry the file numbers 0, 2 and 3: the missing file 1 shifts nothing.
    const auto rec = [](uint32_t vaha, uint16_t stat, uint16_t iGds) {
        TViewSaveGdsRec r;
        r.Vaha_ = vaha;
        r.Stat = stat;
        r.iGds = iGds;
        return r;
    };
    // With file 1 missing, c.qyd is the second file opened but keeps number 2. Matching by
    // position would lose its weight of 30.
    const TViewSaveGdsRec recs[3] = {rec(10, 1, 0), rec(30, 3, 2), rec(40, 4, 3)};
    TViewSaveRecEx view;
    view.FQScale = 1;
    view.WorldToCan = {0, 1, 0, 0, 0, -1};
    view.nGds = 3;
    // The upper-case " -E" after c.qyd also means editable, while the "-e" inside the folder name
    // of a.qyd must not.
    std::string text = "[GDB_GDS]\nCOUNT=4\nData_0=" + a + "\nData_1=" + Root.Path + "/gone.qyd\nData_2=" + c +
                       " -E\nData_3=" + d + "\n[GDB_GDV]\nCOUNT=1\nViewSaveRec_0=" + BufToHex(&view, sizeof view) +
                       "\nViewGdsRec_0=" + BufToHex(recs, sizeof recs) + "\nViewGdsLvl_0=\n";
    Rst(text);
    RestoreWorkspace(Root.Path + "/w.RST", Host);
    EXPECT_THAT(Opened, ElementsAre("a.qyd ro", "c.qyd rw", "d.qyd ro")) << "a path with \"-e\" inside opens whole";
    TGDBroker& bro = *MainPom().GDB;
    ASSERT_GE(bro.FindSourceName(c), 0);
    ASSERT_EQ(bro.FindSourceName(d), -1) << "a file that fails to open is left out";
    ASSERT_EQ(Views.size(), 1u);
    EXPECT_EQ(Views[0]->Param(bro.GDS_L[size_t(bro.FindSourceName(a))])->Vaha_, 10u);
    EXPECT_EQ(Views[0]->Param(bro.GDS_L[size_t(bro.FindSourceName(c))])->Vaha_, 30u) << "found by its own number";
    // The exception thrown for d.qyd ends inside the restore: no dialog appears and the rest still
    // opens.
    EXPECT_TRUE(Dialogs.Shown.empty());

    // Every listed file gone: no map window.
    CloseAll();
    Created.clear();
    // Two views are announced, but with no file to show neither gets a window.
    Rst("[GDB_GDS]\nCOUNT=1\nData_0=" + Root.Path + "/gone.qyd\n[GDB_GDV]\nCOUNT=2\n");
    RestoreWorkspace(Root.Path + "/w.RST", Host);
    EXPECT_TRUE(Created.empty());
}

TEST_F(WorkspaceTest, HostileCountsAndShortRecords) {
    const std::string a = File("a.qyd");
    // "00FF" is two bytes of hex, far short of a view record, and only Data_0 exists behind the
    // count of two billion. The restore must still finish and open that one file.
    Rst("[GDB_GDS]\nCOUNT=2000000000\nData_0=" + a + "\n[GDB_GDV]\nCOUNT=99999\nViewSaveRec_0=00FF\n"
        "ViewGdsRec_0=\nViewGdsLvl_0=\n");
    RestoreWorkspace(Root.Path + "/w.RST", Host);
    EXPECT_EQ(Created.size(), 256u) << "at most the sections W0 to W255";
    EXPECT_THAT(Opened, ElementsAre("a.qyd ro"));
}

} // namespace
} // namespace tarvo::test
