/*
 * Checks the tools that a drawing offers for geometric plans: spreadsheets, header dialog,
 * launchers of tool windows, conversions in the store and the association of symbols with lines.
 * Windows, plan, header data and spreadsheet filler are fakes writing to one shared log, so a
 * single string shows the order of calls across them all. The application's ports hand the fakes
 * to the drawing, and the fixture's switches (V14, Missing, Tools.Fail, Tools.Confirm) steer how
 * they behave. WorkGdsAsocZnTest adds elements to the store and reads the resulting records back.
 */
#include "display/tests/DisplayFakes.h" // TFakeWindow
#include "workdrawing/tests/GpToolsFakes.h"
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/DLibType.h"
#include "foundation/DMemRec.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "store/DWorkObj.h"

namespace tarvo::test {
namespace {

// A drawing under edit in a view at 1:1000, with the tools' windows, the plan and the filler as fakes.
class WorkGdsGpToolsTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        // These settings are global and outlast a fixture, so they are reset both before and after
        // each test.
        ResetDLibType();
        ResetHledGlob();
        // The file is created and closed first, so that G is an existing drawing opened for
        // editing.
        Open(Path("A.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice", 1)})).reset();
        G = Open(Path("A.QYD"), otEdit);
        G->Repos()->SetDrawScale(1000);
        Views = std::make_unique<TTwoViews>(Broker);
        Views->White.FQScale = 0.001;
        G->SetView(&Views->White);
        G->SetDrawParam(0);
        WorkGdsPorts().Windows = &Tools;
        WorkGdsPorts().NewGpData = [this] {
            auto p = std::make_unique<TFakePlan>(Log);
            // The application owns the plan and Plan merely points to it. It is null until a tool
            // or InitGP has asked for the plan.
            Plan = p.get();
            return p;
        };
        WorkGdsPorts().NewGpDataN = [this](TGdsPoly&, const std::string& f) {
            // V14 and Missing are looked at when a tool asks for its object, so a test can change
            // them between two calls.
            return std::make_unique<TFakeHdr>(Log, V14, platform::ExtractFileName(f));
        };
        WorkGdsPorts().NewXlsFiller = [this] { return std::make_unique<TFakeXls>(Log, Missing); };
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture, so it is removed before the fixture goes.
        platform::SetBeepHandler(nullptr);
        // The drawing is freed before the view it was set to.
        G.reset();
        Views.reset();
        ResetHledGlob();
        ResetDLibType();
        WorkGdsTest::TearDown();
    }
    std::string Joined() const { return test::Joined(Log); }
    std::string Beside(const std::string& suffix) const { return "SaveAs " + Path("A" + suffix); }

    TLog Log;
    TToolWindows Tools{Log};
    TFakePlan* Plan = nullptr;
    bool V14 = false;
    std::set<std::string> Missing;
    int32_t Beeps = 0;
    std::unique_ptr<TTwoViews> Views;
    std::unique_ptr<TGdsPoly> G;
};

TEST_F(WorkGdsGpToolsTest, TheFivePlanSpreadsheetsAreWrittenBesideTheDrawingEachInItsOwnPlanWindow) {
    // Kind 0 writes all five spreadsheets in turn. The plan window is made and closed for each
    // one, and the header data of the second and third are freed before their window closes.
    G->GPToXLS(0);
    const std::string window = "TFTvorGP1 Create; TFTvorGP1 SetGds; ";
    EXPECT_EQ(Joined(), window + "plan SaveToXLS " + Path("A_Gp.xlsx") + "; TFTvorGP1 Close; " + window +
                            "hdr A.gpl; plan ToHdr 1; LoadXls TabGPA4; hdr GPA4ToXLS; " +
                            Beside("_GpTab.xlsx") + "; hdr freed; TFTvorGP1 Close; " + window +
                            "hdr A.gpl; plan ToHdr 1; LoadXls ZpmzA4; hdr ZpmzA4ToXLS; " +
                            Beside("_ZPMZ1.xlsx") + "; hdr freed; TFTvorGP1 Close; " + window +
                            "LoadXls JenVykaz; plan VykazToXLS; " + Beside("_Vykaz.xlsx") +
                            "; TFTvorGP1 Close; " + window + "LoadXls BpejA4; plan BPEJToXLS; " +
                            Beside("_BPEJ.xlsx") + "; TFTvorGP1 Close");
    // The status line is left showing the last file written.
    EXPECT_EQ(Pom->Status.back(), Path("A_BPEJ.xlsx"));
}

TEST_F(WorkGdsGpToolsTest, NoSpreadsheetWhileThePlanWindowIsOpen) {
    // With the plan window already open, neither kind 0 nor kind 100 does anything: the window in
    // use is not borrowed, bound again or closed.
    Tools.Open(TWinClass::TFTvorGP1);
    G->GPToXLS(0);
    G->GPToXLS(100);
    EXPECT_EQ(Joined(), "");
}

TEST_F(WorkGdsGpToolsTest, AMissingTemplateRaisesItsMessageAndFreesTheWindowAndTheHeaderData) {
    // Templates that the filler will not find. They belong to different kinds and versions, so
    // each call below fails or succeeds on its own template.
    Missing = {"ZpmzA4", "TabGPA4_14", "VNpole"};
    EXPECT_EQ(ErrorText([&] { G->GPToXLSxx(2); }), "ZpmzA4.XLS ??");
    EXPECT_EQ(Joined(),
              "TFTvorGP1 Create; TFTvorGP1 SetGds; hdr A.gpl; plan ToHdr 1; LoadXls ZpmzA4; hdr freed; "
              "TFTvorGP1 Close");
    // Version 14 adds _14 to the template names of kinds 1 and 2. Kind 2 then succeeds although
    // ZpmzA4 is still missing, because it loads ZpmzA4_14.
    V14 = true;
    EXPECT_EQ(ErrorText([&] { G->GPToXLSxx(1); }), "TabGPA4_14.XLS ??");
    EXPECT_EQ(ErrorText([&] { G->GPToXLSxx(5); }), "VNpole.xls ??");
    Log.clear();
    G->GPToXLSxx(2);
    EXPECT_NE(Joined().find("LoadXls ZpmzA4_14; hdr ZpmzA4ToXLS"), std::string::npos) << Joined();
    Log.clear();
    // Kind 100 writes the same file as the first spreadsheet, but with stamps. Kind 7 does not
    // even make the plan window, as the single Create shows.
    G->GPToXLSxx(100);
    G->GPToXLSxx(7);
    EXPECT_EQ(Joined(), "TFTvorGP1 Create; TFTvorGP1 SetGds; plan SaveToXLS " + Path("A_Gp.xlsx") +
                            " stamps; TFTvorGP1 Close")
        << "kind 7 writes nothing";
}

TEST_F(WorkGdsGpToolsTest, TheNodesWindowKeepsTheKindItWasMadeWith) {
    G->LyxNajdiUzly();
    // The nodes window exists by now, so kind 2 is not passed on: the log has a second Show but no
    // "Typ 2".
    G->LyxBodyDiluGP(2);
    EXPECT_EQ(Joined(), "TFLyxUzly Create; TFLyxUzly SetGds; TFLyxUzly Typ 0; TFLyxUzly Show; TFLyxUzly Show");
}

TEST_F(WorkGdsGpToolsTest, SoilQualityPartsAreRefusedForASpecialPlanWithoutParcelsOrDatabase) {
    G->InitGP();
    ASSERT_TRUE(Plan);
    struct TCase {
        bool Special;
        int32_t Parcels;
        bool Db;
        const char* Status;
    };
    // Each row breaks exactly one condition and meets the other two, so its message can come from
    // that condition alone.
    const TCase cases[] = {
        {true, 2, true, "GP nepracuje s bonitami !"},
        {false, 0, true, "GP nemá zadánu žádnou parcelu !"},
        {false, 1, false, "Není připojena DB. Zkontrolujte aktivní výkres."},
    };
    for (const TCase& c : cases) {
        Plan->Special = c.Special;
        Plan->Parcels = c.Parcels;
        Plan->Db = c.Db;
        Beeps = 0;
        G->LyxBonityGP();
        EXPECT_EQ(Beeps, 1) << c.Status;
        EXPECT_EQ(Pom->Status.back(), c.Status);
    }
    EXPECT_EQ(Joined(), "");
    // The last row left an ordinary plan with one parcel, so connecting the database is all that
    // is needed for the tool to start.
    Plan->Db = true;
    G->LyxBonityGP();
    G->LyxBonityGP();
    EXPECT_EQ(Joined(), "TFBonityGP Create; TFBonityGP SetGds; TFBonityGP Show") << "an existing window stays";
}

// The point numbering test closes the window of the drawing's list before it runs.
TEST_F(WorkGdsGpToolsTest, ThePointNumberingTestClosesTheListWindow) {
    TFakeWindow grid;
    G->SetGridObj(&grid);
    G->SezTestExecute();
    EXPECT_EQ(grid.Closed, 1);
    // The grid is a local object and dies before the drawing, so the drawing must let go of it
    // here.
    G->SetGridObj(nullptr);
}

TEST_F(WorkGdsGpToolsTest, TheLaunchersBindTheirWindowsAsTheirCallersNeed) {
    G->KrizLineX();
    // Uses the window that KrizLineX left open, hence no second Create.
    G->TestLineLpis();
    G->SezTestExecute();
    // This tool closes its window after each run, so the second call makes it again. The second
    // calls of LyxHledNvfID and PlochujGP find their window and log nothing.
    G->SezTestExecute();
    G->LyxHledNvfID();
    G->LyxHledNvfID();
    G->LyxZnToLine();
    G->PlochujGP();
    G->PlochujGP();
    EXPECT_EQ(Joined(), "TFTestSpR_Tr Create; TFTestSpR_Tr SetGds; TFTestSpR_Tr KrizeniHranX; TFTestSpR_Tr Show; "
                        "TFTestSpR_Tr BtnLpis; "
                        "TFQydTestSez Create; TFQydTestSez SetGds; TFQydTestSez SezTest2 1; TFQydTestSez Close; "
                        "TFQydTestSez Create; TFQydTestSez SetGds; TFQydTestSez SezTest2 1; "
                        "TFLyxHledNvfID Create; TFLyxHledNvfID SetGds; TFLyxHledNvfID Show; "
                        "TFZnToLine New; TFZnToLine SetGds; TFZnToLine ShowModal; "
                        "TFTvorGP1 Create; TFTvorGP1 SetGds; TFTvorGP1 Show");
    Log.clear();
    Tools.Fail = true;
    // The plan window left by PlochujGP is removed, so that the next tool has to make its own and
    // is seen to close it even when it throws.
    Tools.Free(TWinClass::TFTvorGP1);
    EXPECT_THROW(G->GpVyberDotcene(), std::runtime_error);
    EXPECT_EQ(Joined(), "TFTvorGP1 Create; TFTvorGP1 SetGds; TFTvorGP1 DotceneDoCSV; TFTvorGP1 Close")
        << "closed also after a failure";
}

TEST_F(WorkGdsGpToolsTest, TheHeaderDialogWritesThePlanBackOnlyWhenConfirmed) {
    G->PopiskaGP_ZPMZ();
    EXPECT_EQ(Joined(), "hdr A.gpl; plan ToHdr 1; TFGpHdr New; TFGpHdr ShowModal hdr; plan FromHdr 1; hdr freed")
        << "a plan without a file is not saved";
    Log.clear();
    // The file name decides about saving: with one set, the confirmed header is written to the
    // plan and the plan then saved, both before the header data are freed.
    Plan->File = "plan.gp";
    G->PopiskaGP_ZPMZ();
    EXPECT_NE(Joined().find("plan FromHdr 1; plan SaveToFile; hdr freed"), std::string::npos) << Joined();
    Log.clear();
    // When the dialog is cancelled, the header data are still freed, but FromHdr is not called and
    // the plan stays as it was.
    Tools.Confirm = false;
    G->PopiskaGP_ZPMZ();
    EXPECT_EQ(Joined(), "hdr A.gpl; plan ToHdr 1; TFGpHdr New; TFGpHdr ShowModal hdr; hdr freed");
}

TEST_F(WorkGdsGpToolsTest, TheStoreToolsReportWhatTheyDid) {
    TElemObj el(G->Repos(), Full(115));
    // Three vertices make two segments, which gives the "1 Poly" and "2 úseček" of the status
    // text.
    MakeLine(el, {{0, 0}, {10, 0}, {10, 10}});
    el.SetIdfEl(1);
    el.ComputeLimits();
    G->Repos()->AddObj(el);
    G->LyxSplitPoly();
    EXPECT_TRUE(Pom->Status.back().starts_with("1 Poly rozloženo na 2 úseček ")) << Pom->Status.back();
    // The store holds no areal at this point, so both replacements just report that.
    G->LyxArealToShape();
    EXPECT_EQ(Pom->Status.back(), "Náhrada areálů - výběr neobsahuje žádný areál.");
    G->LyxArealToLine();
    EXPECT_EQ(Pom->Status.back(), "Náhrada areálů - výběr neobsahuje žádný areál.");
}

// The association: land-use symbols beside boundary lines.
class WorkGdsAsocZnTest : public WorkGdsGpToolsTest {
protected:
    int32_t AddLine(const std::vector<TDPoint>& pts) {
        TElemObj el(G->Repos(), Full(115));
        MakeLine(el, pts);
        el.SetIdfEl(1);
        el.dh().PenC = 7;
        el.ComputeLimits();
        return G->Repos()->AddObj(el);
    }
    int32_t AddSymbol(uint16_t number, const TDPoint& p) {
        TElemObj el(G->Repos(), Full(113));
        el.LoadFromPel(SymbolRecord113());
        el.SetSymb(number);
        el.SetXYD(p);
        el.ComputeLimits();
        return G->Repos()->AddObj(el);
    }
    bool Marked(int32_t n) {
        TAbstractRepos& r = *G->Repos();
        // The iterator is moved to the element and bit 0x8 of its state is read. An element that
        // cannot be found counts as not marked.
        return r.GotoElInd(n, r.i_St) && (r.i_St.ActObj->ElIdx.eStat & 0x8);
    }
    std::vector<std::vector<int32_t>> Records() {
        std::vector<std::vector<int32_t>> out;
        TMemRec& t = *G->Repos()->mAsocEl;
        for (int32_t i = 0; i < t.Count(); ++i) {
            const auto* r = static_cast<const int32_t*>(t.GetRecPtr(i));
            // Fields 0, 2 and 3 are the line, the symbol and the symbol's number. Field 1 is left
            // out of the comparison.
            out.push_back({r[0], r[2], r[3]});
        }
        return out;
    }
};

TEST_F(WorkGdsAsocZnTest, ASymbolGetsARecordForEveryBoundaryLineWithinItsSquare) {
    // Symbol 201 at y 0.1 lies 0.1 from the first line and 0.15 from the second, so it gets two
    // records. Symbol 290 at y 4.9 lies 0.1 from the line at y 5 and gets one.
    const int32_t l1 = AddLine({{0, 0}, {10, 0}});
    const int32_t l2 = AddLine({{0, 0.25}, {10, 0.25}});
    const int32_t far = AddLine({{0, 5}, {10, 5}});
    const int32_t z201 = AddSymbol(201, {5, 0.1});
    // Symbols 202 and 207 lie as near to the two lines as 201 does and still get no record, so the
    // symbol number decides as well as the distance.
    const int32_t z202 = AddSymbol(202, {5, 0.1});
    const int32_t z207 = AddSymbol(207, {5, 0.12});
    const int32_t alone = AddSymbol(203, {50, 50});
    const int32_t z290 = AddSymbol(290, {2, 4.9});
    // Both settings are given values that can be recognised afterwards, because the association
    // must leave the program's own search settings as it found them.
    Disp().ShellSettings.PickRadius = 0.7;
    LibTypeCtx().HledTypAkt = 3;
    G->AsociaceZnacek();
    auto recs = Records();
    ASSERT_EQ(recs.size(), 3u);
    // The two records of symbol 201 may come in either order, so just these are sorted and
    // compared by the smaller and larger line index. The third must already stand last.
    std::sort(recs.begin(), recs.begin() + 2);
    EXPECT_EQ(recs[0], (std::vector<int32_t>{std::min(l1, l2), z201, 201}));
    EXPECT_EQ(recs[1], (std::vector<int32_t>{std::max(l1, l2), z201, 201}));
    EXPECT_EQ(recs[2], (std::vector<int32_t>{far, z290, 290})) << "in the order of filling";
    // A record marks both its ends, the line and the symbol. Symbols without a record stay
    // unmarked.
    for (int32_t n : {l1, l2, far, z201, z290})
        EXPECT_TRUE(Marked(n)) << n;
    for (int32_t n : {z202, z207, alone})
        EXPECT_FALSE(Marked(n)) << n;
    EXPECT_EQ(Disp().ShellSettings.PickRadius, 0.7) << "the pick radius of the program comes back";
    EXPECT_EQ(LibTypeCtx().HledTypAkt, 3);
    EXPECT_FALSE(G->FixDhd);

    // Clearing empties the record list and also takes the mark off lines and symbols, so no
    // element still looks associated.
    G->ClearAsocZnacek();
    EXPECT_EQ(G->Repos()->mAsocEl->Count(), 0);
    for (int32_t n : {l1, l2, z201})
        EXPECT_FALSE(Marked(n)) << n;
}

} // namespace
} // namespace tarvo::test
