/*
 * Checks how an open drawing hands user events and commands on to its tool windows. The windows
 * are fakes that log the calls they get, and WindowLog turns that log into one string for
 * comparison. SetUp opens a new drawing, and a test then opens the windows it needs in the fake,
 * calls the drawing and reads the log. The log keeps growing between calls, so the tests empty it
 * or replace the whole fake before the next step.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "foundation/DSysUtil_Parcels.h" // TCentrIndex2
#include "platform/Exception.h"
#include "workdrawing/DWorkGds_Msg.h"

namespace tarvo::test {
namespace {

class WorkGdsEventsTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        // The pause goes into the window log instead of being slept, so a test runs without delay
        // and can check where the wait falls among the window calls.
        WorkGdsPorts().Wait = [this](int32_t ms) { Log().push_back("Wait " + std::to_string(ms)); };
        G = Open(Path("V.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}));
        // Drops whatever opening the drawing logged, so each test starts from an empty log.
        Windows.Log.clear();
    }
    void TearDown() override {
        G.reset();
        WorkGdsTest::TearDown();
    }
    std::vector<std::string>& Log() { return Windows.Log; }

    std::unique_ptr<TGdsPoly> G;
};

TEST_F(WorkGdsEventsTest, EveryForwardingEntryReachesItsWindow) {
    struct Case {
        uint16_t cmd;
        TWinClass win;
    };
    using enum TWinClass;
    const Case cases[] = {
        {62, TFVlozLine},   {114, TFEditLine},  {117, TFUserSel},     {98, TFVlozPlot},     {96, TFVlozFill},
        {192, TFVlozSraf},  {141, TFVlozShape}, {126, TFParLine},     {135, TFMovEl1},      {150, TFPosBod},
        {237, TFNaznacMer}, {238, TFNaznacMer}, {147, TFMerToBodVFK}, {285, TFVlozIdOpu},   {282, TFVlozAsoc},
        {67, TFVlozTxt1},   {71, TFVlozTxt1},   {226, TFMenuTxt},     {258, TFEditmerOmer}, {85, TFVlozZnb1},
        {89, TFVlozOmer},   {156, TFVlOmRetez}, {130, TFVlozDim},     {155, TFVlozDim},     {131, TFVlozKruh},
        {93, TFEditPcb},    {163, TFEditPvb},   {94, TFVlozCent},     {95, TFVlozCent},     {201, TFUpravPlo},
        {99, TFLyxPlo1},
    };
    TEventRec e;
    // GDM_MOUSEMOVE appears in the log as 1124, and GDM_MOUSEDOWN in the later tests as 1125.
    e.ev = GDM_MOUSEMOVE;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        Windows.Open(c.win);
        Windows.Log.clear();
        G->CmdEvent(c.cmd, e);
        EXPECT_EQ(WindowLog(), std::string(WinClassName(c.win)) + " Event 1124");
        // A new fake closes the window of this case. Without it, windows would pile up and later
        // cases would no longer run with just their own window open.
        Windows = TFakeWindows();
    }
    // The drawing's own windows: the parcel-number text tool and the parcel-number selection.
    G->StartSpecPC(7);
    Windows.Log.clear();
    G->CmdEvent(245, e);
    EXPECT_EQ(WindowLog(), "TFLpisPC Event 1124");
}

TEST_F(WorkGdsEventsTest, EntriesThatTestTheirWindowDropTheEventWithout) {
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    for (uint16_t cmd : {153, 154, 262, 229, 271, 143}) {
        SCOPED_TRACE(cmd);
        // The command is made to look like it is already running, so 143 has no reason to start
        // itself first and the log shows the forwarding alone.
        Pom->Cmd = cmd;
        Windows.Log.clear();
        G->CmdEvent(cmd, e);
        EXPECT_EQ(WindowLog(), "");
    }
    // 229 while its window exists but is hidden.
    Windows.Open(TWinClass::TFExpVfkPozem);
    Windows.Hidden.insert("TFExpVfkPozem");
    G->CmdEvent(229, e);
    EXPECT_EQ(WindowLog(), "");
    Windows.Hidden.clear();
    G->CmdEvent(229, e);
    EXPECT_EQ(WindowLog(), "TFExpVfkPozem Event 1125");
}

TEST_F(WorkGdsEventsTest, PartsOfAGeometricPlanStartTheirCommandFirst) {
    Windows.Open(TWinClass::TFLyxCastiGP);
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    // Command 62 is running when an event for 143 arrives, so the main window first gets
    // GDM_CMD_LYXEDIT with 143. Once Cmd is 143, the second event sends nothing more and the count
    // stays at 1.
    Pom->Cmd = 62;
    G->CmdEvent(143, e);
    EXPECT_EQ(Main->WParams(GDM_CMD_LYXEDIT), std::vector<int64_t>{143});
    EXPECT_EQ(WindowLog(), "TFLyxCastiGP Event 1125");
    Pom->Cmd = 143;
    G->CmdEvent(143, e);
    EXPECT_EQ(Main->WParams(GDM_CMD_LYXEDIT).size(), 1U) << "already running";
}

TEST_F(WorkGdsEventsTest, TheVfkExportWindowClosesAlsoWhenTheExportFails) {
    G->ExportVfkBDP();
    const std::string run =
        "TFExpVfkPozem Create; TFExpVfkPozem Caption Elementy pro export; TFExpVfkPozem SetGds; "
        "TFExpVfkPozem ExportVfkBDP; TFExpVfkPozem Close; Wait 20";
    EXPECT_EQ(WindowLog(), run);
    Windows = TFakeWindows();
    Windows.ExportFails = true;
    // The exception reaches the caller, yet the log must equal that of the good run, with Close
    // and the 20 ms wait at its end.
    EXPECT_THROW(G->ExportVfkBDP(), std::runtime_error);
    EXPECT_EQ(WindowLog(), run);
}

TEST_F(WorkGdsEventsTest, FeatureKindsComeFromTheActionTable) {
    EXPECT_EQ(TGdsPoly::GetIdfType(5), 1) << "no table";
    // Kind 5 stands in three rows: the 0xFFFF row is passed over and 3 wins over 2 because it
    // comes earlier. A kind without a row gives 0, while a missing table gives 1.
    const std::vector<TFeaAction> table = {{0xFFFF, 5}, {3, 5}, {2, 5}, {4, 9}};
    bool loaded = false;
    WorkGdsPorts().FeaActions = [&] { return loaded ? &table : nullptr; };
    EXPECT_EQ(TGdsPoly::GetIdfType(5), 1) << "not loaded";
    loaded = true;
    EXPECT_EQ(TGdsPoly::GetIdfType(5), 3) << "the first entry";
    EXPECT_EQ(TGdsPoly::GetIdfType(9), 4);
    EXPECT_EQ(TGdsPoly::GetIdfType(6), 0);
}

TEST_F(WorkGdsEventsTest, StartCentroidNeedsTheCentroidWindow) {
    TCentrIndex2 rec;
    rec.ind = 12;
    try {
        G->StartCentroid(rec, true);
        FAIL() << "no window";
    } catch (const platform::Exception& ex) {
        EXPECT_STREQ(ex.what(), "FVlozCent=nil");
    }
    Windows.Open(TWinClass::TFVlozCent);
    G->StartCentroid(rec, true);
    EXPECT_EQ(WindowLog(), "TFVlozCent StartCentroid 12 1");
}

} // namespace
} // namespace tarvo::test
