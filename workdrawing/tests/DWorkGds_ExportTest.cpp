/*
 * Checks the exports of a drawing: which window each one opens, in what mode and bound to which
 * drawing, and what a copy in the drawing's own format contains. The window tests put
 * TExportWindows in place of the application's windows and compare its log, which Log() joins and
 * empties at each reading. The windows outlive single calls, so the order of calls within a test
 * matters: a later export may find the window an earlier one left behind. The copy test works on
 * real files and reopens the result.
 */
#include "workdrawing/tests/ExportFixture.h"

#include "platform/Files.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h"
#include "workdrawing/DWorkGds_Export.h"
#include "workdrawing/DWorkGds_Msg.h"

namespace tarvo::test {
namespace {

// The export windows by class, every call logged as "class call"; the easement window binds as told.
class TExportWindows : public TAppWindows {
public:
    // One class implements the interfaces of all the export windows, so whichever one the drawing
    // asks for is found. The class name given at creation tells the log entries apart.
    class TWindow : public TAppWindow, public TQydDgnWindow, public TDgnZeqBWindow, public TExpLyxWindow {
    public:
        TWindow(TExportWindows& own, TWinClass c) : FOwn(own), FClass(WinClassName(c)) {}
        void Show() override { Log("Show"); }
        void Hide() override {}
        bool Showing() const override { return false; }
        void SetGds(TGdsPoly* g) override {
            // With ZeqBinds off, the easement window keeps no drawing although the call is logged.
            // The caller can notice the refusal only through Gds() or the error text.
            FGds = FClass == "TFQydDgnZeqB" && !FOwn.ZeqBinds ? nullptr : g;
            Log(g ? "SetGds" : "SetGds nil");
        }
        TGdsPoly* Gds() const override { return FGds; }
        void SetJeVlastMap(bool on) override { Log(std::string("JeVlastMap ") + (on ? "1" : "0")); }
        void SetJeToLpis(bool on) override { Log(std::string("JeToLpis ") + (on ? "1" : "0")); }
        std::string Errs() const override { return FOwn.ZeqErrs; }
        bool JeChyba() const override { return FOwn.Chyba; }

    private:
        void Log(const std::string& s) { FOwn.Log.push_back(FClass + " " + s); }
        TExportWindows& FOwn;
        std::string FClass;
        TGdsPoly* FGds = nullptr;
    };

    TAppWindow* AppWindow(TWinClass c, bool create) override {
        // A window that exists is returned without a log entry, so "Create" in an expected string
        // means that the window was really made anew.
        if (auto it = FApp.find(c); it != FApp.end())
            return it->second.get();
        // TLpisWork is refused until a test sets Lpis, so the other tests cannot slip into LPIS
        // mode by asking for that window.
        if (!create || (c == TWinClass::TLpisWork && !Lpis))
            return nullptr;
        Log.push_back(std::string(WinClassName(c)) + " Create");
        return (FApp[c] = std::make_unique<TWindow>(*this, c)).get();
    }
    std::unique_ptr<TAppWindow> NewWindow(TWinClass) override { return nullptr; }
    void FreeWindow(TWinClass c) override {
        // erase returns the number of entries removed, so "Free" is logged only when there was a
        // window to free.
        if (FApp.erase(c))
            Log.push_back(std::string(WinClassName(c)) + " Free");
    }

    std::vector<std::string> Log;
    bool ZeqBinds = true;
    bool Chyba = false; // an OBR or areal export window cannot start
    std::string ZeqErrs;
    bool Lpis = false;

private:
    std::map<TWinClass, std::unique_ptr<TAppWindow>> FApp;
};

class WorkGdsExportWindowsTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        // The fake must be in place before the plan is opened. The log read after that is thrown
        // away, so the tests see their own calls alone.
        WorkGdsPorts().Windows = &Ports;
        OpenPlan({Feat(1, "Hranice", 7)});
        Log();
    }
    // Reading also empties the log, so each expectation covers just the calls made since the
    // previous reading.
    std::string Log() {
        std::string s;
        for (const std::string& l : Ports.Log)
            s += (s.empty() ? "" : "; ") + l;
        Ports.Log.clear();
        return s;
    }
    TExportWindows Ports;
};

TEST_F(WorkGdsExportWindowsTest, EachCallEndsTheCommandAndBindsItsWindowToTheCallingDrawing) {
    G->ExportToDikat();
    EXPECT_EQ(Main->Count(GDM_ENDCMD), 1u) << "the running command ends first";
    EXPECT_EQ(Log(), "TFQydDikat Create; TFQydDikat SetGds; TFQydDikat Show");
    auto second = Open(Path("plan/Second.QYD"), otNew, Catalogue({Feat(1, "Hranice", 7)}));
    Log();
    second->ExportToDikat();
    EXPECT_EQ(Log(), "TFQydDikat SetGds; TFQydDikat Show") << "the same window, now on the second drawing";
    EXPECT_EQ(AppWindowAs<TDrawingExportWindow>(TWinClass::TFQydDikat)->Gds(), second.get());
    // The window is bound to the second drawing at this point. It has to be unbound when that
    // drawing goes, or it would keep a pointer to a freed object.
    second.reset();
    EXPECT_EQ(Log(), "TFQydDikat SetGds nil") << "a freed drawing is let go";
    G->ExportToAtlasDMT();
    EXPECT_EQ(Log(), "TFQydAtlDMT Create; TFQydAtlDMT SetGds; TFQydAtlDMT Show");
}

TEST_F(WorkGdsExportWindowsTest, TheDgnExportsChooseTheirWindowAndModes) {
    G->ExportToDgn();
    EXPECT_EQ(Log(),
              "TFQydDgn Create; TFQydDgn SetGds; TFQydDgn JeToLpis 0; TFQydDgn JeVlastMap 0; TFQydDgn Show");
    Ports.Lpis = true;
    // Existence of this window is what switches ExportToDgn to LPIS mode. Its own "Create" entry
    // is discarded by the next line.
    WorkAppWindow(TWinClass::TLpisWork, true);
    Log();
    G->ExportToDgn();
    EXPECT_EQ(Log(), "TFQydDgn SetGds; TFQydDgn JeToLpis 1; TFQydDgn JeVlastMap 0; TFQydDgn Show")
        << "LPIS mode";
    // The LPIS window still exists here, yet this export sets JeToLpis back to 0. Both modes are
    // set on every run because the window is shared and would otherwise keep those of the export
    // before.
    G->ExportToVlastMap();
    EXPECT_EQ(Log(), "TFQydDgn SetGds; TFQydDgn JeToLpis 0; TFQydDgn JeVlastMap 1; TFQydDgn Show");
    R().JeFeat = false; // graphic notes without a catalogue
    G->ExportToDgn();
    EXPECT_EQ(Log(), "TFPogDgn Create; TFPogDgn SetGds; TFPogDgn Show");
}

TEST_F(WorkGdsExportWindowsTest, TheDxfExportWindowIsAlwaysMadeAnew) {
    G->ExportLyxDxf();
    G->ExportLyxDxf();
    EXPECT_EQ(
        Log(),
        "TFExpLyxDXF Create; TFExpLyxDXF SetGds; TFExpLyxDXF Show; TFExpLyxDXF Free; TFExpLyxDXF Create; "
        "TFExpLyxDXF SetGds; TFExpLyxDXF Show");
}

TEST_F(WorkGdsExportWindowsTest, AnOBROrArealExportWindowThatCannotStartGoesAtOnce) {
    // The start error is checked before binding: the window is freed with neither SetGds nor Show
    // in the log. The running command has been ended by then.
    Ports.Chyba = true;
    G->ExportLyxObr();
    EXPECT_EQ(Main->Count(GDM_ENDCMD), 1u);
    EXPECT_EQ(Log(), "TFExpLyxObr Create; TFExpLyxObr Free");
    Ports.Chyba = false;
    G->ExportLyxAreal();
    G->ExportLyxAreal();
    EXPECT_EQ(Log(), "TFExpLyxAreal Create; TFExpLyxAreal SetGds; TFExpLyxAreal Show; TFExpLyxAreal Free; "
                     "TFExpLyxAreal Create; TFExpLyxAreal SetGds; TFExpLyxAreal Show");
    G.reset();
    EXPECT_EQ(Log(), "TFExpLyxAreal SetGds nil") << "a freed drawing is let go";
}

TEST_F(WorkGdsExportWindowsTest, AnEasementWindowThatCannotBindShowsItsReasonAndIsFreed) {
    // The window stays unbound in both calls. The first shows the window's own error text, the
    // second finds that text empty and falls back to the general message.
    Ports.ZeqBinds = false;
    Ports.ZeqErrs = "Topologie <Bř.věcné_Nh> nenalezena !";
    G->DgnZeqBremeno();
    Ports.ZeqErrs.clear();
    G->DgnZeqBremeno();
    EXPECT_EQ(Dialogs.Messages,
              (std::vector<std::string>{"Topologie <Bř.věcné_Nh> nenalezena !", "neznama chyba ?????"}));
    EXPECT_EQ(Log(), "TFQydDgnZeqB Create; TFQydDgnZeqB SetGds; TFQydDgnZeqB Free; TFQydDgnZeqB Create; "
                     "TFQydDgnZeqB SetGds; TFQydDgnZeqB Free");
    Ports.ZeqBinds = true;
    // The first call makes, binds and shows the window. The second finds it already bound to this
    // drawing and just shows it, so what it holds is not reset by a new SetGds.
    G->DgnZeqBremeno();
    G->DgnZeqBremeno();
    EXPECT_EQ(Log(), "TFQydDgnZeqB Create; TFQydDgnZeqB SetGds; TFQydDgnZeqB Show; TFQydDgnZeqB Show")
        << "a window of this drawing is kept";
}

TEST_F(WorkGdsExportTest, ACopyInTheOwnFormatOpensWithTheElementsAndPointsAndTheSameDatabase) {
    OpenPlan({Feat(1, "Hranice", 7)});
    AddLine({{0, 0}, {10, 0}, {10, 10}}, 1, 1);
    AddLine({{20, 0}, {30, 0}}, 1, 2);
    for (uint16_t bo = 1; bo <= 3; ++bo) {
        TDSezRec_2 b = Bod(1230, 5, bo, 100 + bo, 200);
        R().XSezObj->PutBod(b);
    }
    // Taken before the drawing is closed, to be compared with the count in the copy.
    const int32_t elements = R().Count();
    // The drawing is closed so that the DGX file can be written beside it and read when it is
    // opened again.
    G.reset();
    // An empty file is enough, since the test checks only how the path to the database is written.
    Write("plan/kn.sqlite", "");
    Write(
        "plan/GP.DGX",
        "[START]\r\nDATABASE=kn.sqlite\r\nDb_TYP=EN_ADO\r\nDGN_Entity=1\r\nKU_Cis=693936\r\nKU_PorCis=5\r\n");
    G = Open(Path("plan/GP.QYD"), otEdit);
    ASSERT_TRUE(G->DgxLoaded());
    G->SetAKatuze_Kod(693936);
    R().Hdr0.hdrM.En_KU = 5;
    Root.Dir("copy");
    G->ExportToQyd(0, Path("copy/K.QYD"));
    // The source is closed first, so the copy is judged by its files alone.
    G.reset();
    auto copy = Open(Path("copy/K.QYD"), otReadOnly);
    EXPECT_EQ(copy->Repos()->Count(), elements);
    ASSERT_NE(copy->Repos()->XSezObj, nullptr);
    EXPECT_EQ(copy->Repos()->XSezObj->Count(), 3);
    const std::string dgx = platform::ReadWholeFile(Path("copy/K.DGX"));
    // The database is not copied. The source names it relative to plan, and the copy lies in the
    // sibling folder copy, so kn.sqlite becomes ..\plan\kn.sqlite.
    EXPECT_NE(dgx.find("DATABASE=..\\plan\\kn.sqlite\r\nDb_TYP=EN_ADO"), std::string::npos) << dgx;
    EXPECT_NE(dgx.find("KU_Cis=693936\r\nKU_PorCis=5\r\n"), std::string::npos) << dgx;
}

} // namespace
} // namespace tarvo::test
