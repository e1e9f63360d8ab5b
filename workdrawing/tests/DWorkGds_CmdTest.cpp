/*
 * Checks the start, event and end of the drawing's commands, mostly with tables of one row per
 * command. Start puts the shared shell state into a known condition and calls StartCmd; the fakes
 * then hold what the command did: window calls as one text log, snaps ticked, cursor, search flags
 * and element filter. EndCmd is then checked for clearing the filter, the edit form and the
 * broker's state. Rows share the flags, the search record and the windows, so a loop has to clean
 * up before its next row.
 */
#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes

#include "foundation/DLibType.h"
#include "foundation/DLibType_Records.h"
#include "store/DWorkObj.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <algorithm>
#include <set>

namespace tarvo::test {
namespace {

// A new drawing under edit with a feature catalogue; the shell's calling order around each start.
class WorkGdsCmdTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        // The search flags and the search record are global, so both are reset before the drawing
        // opens and again after it is gone; otherwise one test would start with the state of
        // another.
        ResetDLibType();
        ResetHledGlob();
        // Waits are recorded and not slept, which keeps the tests fast and lets them check when an
        // end waits.
        WorkGdsPorts().Wait = [this](int32_t ms) { Waits.push_back(ms); };
        G = Open(Path("V.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}));
    }
    void TearDown() override {
        G.reset();
        ResetHledGlob();
        ResetDLibType();
        WorkGdsTest::TearDown();
    }
    // The shell's state cleared, then the start.
    void Start(uint16_t cmd) {
        Pom->Cmd = cmd;
        Broker.KrStat = {};
        // With base word 1 or-ed in, the shell's 2 gives 3, the value Flags returns when a command
        // sets no flags of its own.
        NastavGlobFlags(2);
        Pom->aC.Stat = 0;
        Disp().HledGlob.OnlyGds = nullptr;
        // Only the log is emptied, the windows stay: a second start of the same command finds its
        // window and logs no Create.
        Windows.Log.clear();
        Pom->Snaps.clear();
        Pom->Cursor = 0;
        G->StartCmd(cmd);
    }
    uint16_t Flags() const { return LibTypeCtx().HledTypAkt; }

    std::unique_ptr<TGdsPoly> G;
    std::vector<int32_t> Waits;
};

// Sets every bit and then removes the given codes, so AllBut({0}) is the unrestricted filter the
// drawing returns to after a command.
TElem_Set AllBut(std::initializer_list<int> codes) {
    TElem_Set s;
    s.set();
    for (int c : codes)
        s.reset(size_t(c));
    return s;
}

TEST_F(WorkGdsCmdTest, EveryStartPreparesItsCommand) {
    const TElem_Set all = AllBut({0});
    const TElem_Set lines = ElemTypes({6, 111, 115, 121}), polylines = ElemTypes({115, 121});
    const TElem_Set sample = ElemTypes({6, 17, 33, 110, 111, 112, 113, 115, 116, 117, 118, 120, 121, 122});
    // kr tells whether the start sets kr_LzeStorno as the broker's only state flag, ident whether
    // the search is tied to this drawing through OnlyGds, and windows is the exact order of window
    // calls.
    struct Case {
        uint16_t cmd;
        int flags; // -1: the shell's 2 stays (base word 1 or-ed in)
        int snap;  // -1: none ticked
        bool kr;
        int cursor;
        bool ident;
        TElem_Set typ; // empty: left "all"
        const char* windows;
    };
    // Several commands share a window and differ by a mode: 94 and 95 in StartEditMod, 130 and 155
    // in TypKoty, 237 and 238 in JeEditMod. Rows 71, 238 and 258 make their window without showing
    // it, and 180 gets its window by New because the drawing holds it itself. 999 is a number
    // without a command, which must leave the defaults.
    const Case cases[] = {
        {62, 50, 2, true, 2, false, {}, "TFVlozLine Create; TFVlozLine SetGds; TFVlozLine Show"},
        {63, -1, -1, false, 0, false, {}, ""},
        {64, -1, 2, true, 4, true, lines, ""},
        {65, -1, 2, true, 4, true, lines, ""},
        {66, -1, 2, true, 4, true, lines, ""},
        {67, 2, 0, true, 2, false, {},
         "TFVlozTxt1 Create; TFVlozTxt1 OldSnap 1; TFVlozTxt1 SetGds; TFVlozTxt1 Show"},
        {68, 130, 2, true, 4, true, polylines, ""},
        {69, 130, 2, true, 4, true, polylines, ""},
        {70, -1, 1, true, 5, true, {}, ""},
        {71, 2, 5, true, 4, true, ElemTypes({17}), "TFVlozTxt1 Create; TFVlozTxt1 OldSnap 1; TFVlozTxt1 SetGds"},
        {85, 50, 2, true, 0, false, {}, "TFVlozZnb1 Create; TFVlozZnb1 SetGds; TFVlozZnb1 Show"},
        {89, 50, 2, true, 2, false, {}, "TFVlozOmer Create; TFVlozOmer SetGds; TFVlozOmer Show"},
        {92, -1, -1, false, 0, false, {}, "TFTvorPCB Create; TFTvorPCB SetGds; TFTvorPCB Show"},
        {93, -1, 5, false, 0, false, {}, "TFEditPcb Create; TFEditPcb SetGds; TFEditPcb Show"},
        {94, -1, 0, false, 0, false, {},
         "TFVlozCent Create; TFVlozCent SetGds; TFVlozCent StartEditMod 0; TFVlozCent Show"},
        {95, -1, 5, false, 0, false, {},
         "TFVlozCent Create; TFVlozCent SetGds; TFVlozCent StartEditMod 1; TFVlozCent Show"},
        {96, -1, 2, false, 0, false, {}, "TFVlozFill Create; TFVlozFill SetGds; TFVlozFill Show"},
        {97, -1, -1, false, 0, false, {}, "TFLstLyxEl Create; TFLstLyxEl SetGds; TFLstLyxEl Show"},
        {98, -1, 2, false, 0, false, {}, "TFVlozPlot Create; TFVlozPlot SetGds; TFVlozPlot Show"},
        {99, 50, 2, true, 2, false, {}, "TFLyxPlo1 Create; TFLyxPlo1 SetGds; TFLyxPlo1 Show"},
        {114, -1, 1, false, 0, false, {}, "TFEditLine Create; TFEditLine SetGds; TFEditLine Show"},
        {117, -1, 1, false, 0, false, {}, "TFUserSel Create; TFUserSel Broker; TFUserSel ExtGds; TFUserSel Show"},
        {126, -1, 2, false, 0, false, {}, "TFParLine Create; TFParLine SetGds; TFParLine Show"},
        {130, 50, 2, true, 2, false, {},
         "TFVlozDim Create; TFVlozDim SetGds; TFVlozDim TypKoty 10; TFVlozDim Show"},
        {131, 50, 2, true, 2, false, {}, "TFVlozKruh Create; TFVlozKruh SetGds; TFVlozKruh Show"},
        {135, -1, 5, false, 4, false, {}, "TFMovEl1 Create; TFMovEl1 SetGds; TFMovEl1 Show"},
        {136, 50, 2, false, 0, false, {}, "TFKmdPrZme Create; TFKmdPrZme SetGds; TFKmdPrZme Show"},
        {137, 50, 2, false, 0, false, {}, "TFKmdNaZme Create; TFKmdNaZme SetGds; TFKmdNaZme Show"},
        {141, 18, 2, false, 0, false, {}, "TFVlozShape Create; TFVlozShape SetGds; TFVlozShape Show"},
        {143, -1, 1, false, 0, false, {}, "TFLyxCastiGP Create; TFLyxCastiGP SetGds; TFLyxCastiGP Show"},
        {147, -1, -1, false, 0, false, {}, "TFMerToBodVFK Create; TFMerToBodVFK SetGds; TFMerToBodVFK Show"},
        {148, -1, -1, false, 0, false, {}, "TFNahrBlizke Create; TFNahrBlizke SetGds; TFNahrBlizke Show"},
        {150, 50, 2, false, 0, false, {}, "TFPosBod Create; TFPosBod SetGds; TFPosBod Show"},
        {153, 50, 2, true, 2, false, {}, "TFDeleniPloch Create; TFDeleniPloch SetGds; TFDeleniPloch Show"},
        {154, 50, 2, true, 2, false, {}, "TFParalely Create; TFParalely SetGds; TFParalely Show"},
        {155, 50, 2, true, 2, false, {},
         "TFVlozDim Create; TFVlozDim SetGds; TFVlozDim TypKoty 11; TFVlozDim Show"},
        {156, 50, 2, true, 2, false, {}, "TFVlOmRetez Create; TFVlOmRetez SetGds; TFVlOmRetez Show"},
        {162, -1, -1, false, 0, false, {}, "TFTvorPVB Create; TFTvorPVB SetGds; TFTvorPVB Show"},
        {163, -1, 5, false, 0, false, {}, "TFEditPvb Create; TFEditPvb SetGds; TFEditPvb Show"},
        {180, -1, 5, false, 4, false, {}, "TFVybParCis New; TFVybParCis SetGds; TFVybParCis Show"},
        {182, 2, 1, true, 4, true, polylines, ""},
        {186, -1, -1, false, 0, false, {}, ""},
        {188, 2, 1, true, 4, true, polylines, ""},
        {192, -1, 2, false, 0, false, {}, "TFVlozSraf Create; TFVlozSraf SetGds; TFVlozSraf Show"},
        {201, 50, 2, true, 2, true, {}, "TFUpravPlo Create; TFUpravPlo SetGds; TFUpravPlo Show"},
        {203, 2, 1, true, 4, true, sample, ""},
        {215, -1, -1, false, 0, false, {}, "TFQydBodyRes Create; TFQydBodyRes SetGds; TFQydBodyRes Show"},
        {223, 66, 9, true, 4, true, ElemTypes({100}), ""},
        {225, 2, 1, false, 4, true, AllBut({0, 100}), ""},
        {228, -1, 5, false, 0, false, {}, "TFSelParCisEx Create; TFSelParCisEx SetGds; TFSelParCisEx Show"},
        {229, -1, 1, false, 0, false, {}, "TFExpVfkPozem Create; TFExpVfkPozem SetGds; TFExpVfkPozem Show"},
        {232, 2, -1, false, 0, true, {}, "TFRotacePopisu Create; TFRotacePopisu SetGds; TFRotacePopisu Show"},
        {236, -1, -1, false, 4, false, lines, ""},
        {237, 50, 2, false, 2, false, {},
         "TFNaznacMer Create; TFNaznacMer JeEditMod 0; TFNaznacMer SetGds; TFNaznacMer Show"},
        {238, 50, 2, false, 4, false, {}, "TFNaznacMer Create; TFNaznacMer JeEditMod 1; TFNaznacMer SetGds"},
        {245, 2, 0, false, 0, false, {}, ""},
        {257, -1, -1, false, 0, false, {}, "TFQydAnal Create; TFQydAnal SetGds; TFQydAnal Show"},
        {258, 2, -1, true, 4, true, ElemTypes({33, 112}), "TFEditmerOmer Create; TFEditmerOmer SetGds"},
        {261, -1, -1, false, 0, false, {}, "TFTestPacCisel Create; TFTestPacCisel SetGds; TFTestPacCisel Show"},
        {262, -1, 1, false, 0, false, {}, "TFExpVfkBonity Create; TFExpVfkBonity SetGds; TFExpVfkBonity Show"},
        {266, -1, -1, false, 0, false, {}, "TFTrObrKMD Create; TFTrObrKMD SetGds; TFTrObrKMD Show"},
        {271, 50, 2, true, 2, false, {}, "TFQydOrtogon Create; TFQydOrtogon SetRepos; TFQydOrtogon Show"},
        {273, -1, 2, false, 0, false, {}, "TFHraCentr Create; TFHraCentr SetGds; TFHraCentr Show"},
        {274, -1, 2, false, 0, false, {}, "TFHraCentr Create; TFHraCentr SetGds; TFHraCentr Show"},
        {277, 2, 1, false, 4, true, AllBut({0, 100}), ""},
        {282, -1, -1, false, 0, false, {}, "TFVlozAsoc Create; TFVlozAsoc SetGds; TFVlozAsoc Show"},
        {285, -1, -1, false, 0, false, {}, "TFVlozIdOpu Create; TFVlozIdOpu SetGds; TFVlozIdOpu Show"},
        {999, -1, -1, false, 0, false, {}, ""},
    };
    // The commands whose window becomes the store's edit form.
    const std::set<uint16_t> forms = {62,  67,  71,  85,  89,  93,  94,  95,  96,  98,  99,  114, 126, 130, 131,
                                      135, 141, 153, 154, 155, 156, 163, 180, 192, 201, 237, 238, 258, 271};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        // This is the snap in force before the start; rows 67 and 71 expect it in their log as
        // OldSnap 1.
        Disp().HledGlob.HledPar = 1;
        Pom->Digit = false;
        Pom->aC.Stat = 5;
        Start(c.cmd);
        EXPECT_EQ(Pom->aC.Stat, 0);
        // The expected word is built from parts: row 62 gives 1 | 50 = 51, a row with -1 gives 3
        // except that rows 64 to 66 give 0x1003, and row 223 gives 1 | 66 | 0x1001 = 0x1043.
        EXPECT_EQ(Flags(), c.flags < 0 ? (c.cmd == 64 || c.cmd == 65 || c.cmd == 66 ? 0x1003 : 3)
                                       : uint16_t(1 | c.flags | (c.cmd == 223 ? 0x1001 : 0)));
        if (c.snap < 0) {
            EXPECT_TRUE(Pom->Snaps.empty());
        } else {
            ASSERT_FALSE(Pom->Snaps.empty());
            EXPECT_EQ(Pom->Snaps.back(), c.snap);
        }
        EXPECT_EQ(Broker.KrStat == TKrStat{kr_LzeStorno}, c.kr);
        EXPECT_EQ(Pom->Cursor, c.cursor);
        EXPECT_EQ(Disp().HledGlob.OnlyGds == G.get(), c.ident);
        EXPECT_EQ(G->HledETyp, c.typ.any() ? c.typ : all);
        EXPECT_EQ(WindowLog(), c.windows);
        // The edit form is set exactly for the listed commands; some others open a window that
        // does not become the edit form, such as 92.
        EXPECT_EQ(G->Repos()->EditForm != nullptr, forms.count(c.cmd) > 0);

        Pom->Cmd = 0;
        G->EndCmd(c.cmd);
        EXPECT_EQ(G->Repos()->EditForm, nullptr);
        EXPECT_EQ(G->HledETyp, all);
        EXPECT_EQ(G->HledEKat, all);
        EXPECT_TRUE(Broker.KrStat == TKrStat{});
        NastavFlag1001(false); // the shell's end
        // New fakes make the next row log its Create again. The window of 180 lives in the drawing
        // and not in the registry, so it is dropped separately.
        Windows = TFakeWindows();
        G->FVybParCis.reset();
    }
}

TEST_F(WorkGdsCmdTest, EveryEndTakesDownItsCommand) {
    struct Case {
        uint16_t cmd;
        const char* windows; // what the end does to the windows
        uint16_t last;       // LastEndCmd
    };
    // Commands 143 and 261 open a window that their end leaves alone. An end that does not record
    // its command sets LastEndCmd to 0, as for 143, 186 or 282.
    const Case cases[] = {
        {62, "TFVlozLine Hide", 62},          {63, "", 63},
        {64, "", 64},                         {67, "TFVlozTxt1 Hide", 67},
        {70, "", 70},                         {71, "TFVlozTxt1 Hide", 71},
        {85, "TFVlozZnb1 Hide", 85},          {89, "TFVlozOmer Hide", 89},
        {92, "TFTvorPCB Close", 92},          {93, "TFEditPcb Hide", 93},
        {94, "TFVlozCent Hide", 94},          {96, "TFVlozFill Hide", 96},
        {97, "TFLstLyxEl Close", 97},         {98, "TFVlozPlot Hide", 98},
        {99, "TFLyxPlo1 Hide", 99},           {114, "TFEditLine Hide", 114},
        {117, "TFUserSel Hide", 117},         {126, "TFParLine Hide", 126},
        {130, "TFVlozDim Hide", 130},         {131, "TFVlozKruh Hide", 131},
        {135, "TFMovEl1 Hide", 135},          {136, "TFKmdPrZme Close", 136},
        {141, "TFVlozShape Hide", 141},       {143, "", 0},
        {147, "TFMerToBodVFK Close", 147},    {148, "TFNahrBlizke Close", 148},
        {150, "TFPosBod Close", 150},         {153, "TFDeleniPloch Hide", 153},
        {154, "TFParalely Hide", 154},        {156, "TFVlOmRetez Hide", 156},
        {162, "TFTvorPVB Close", 162},        {163, "TFEditPvb Hide", 163},
        {180, "TFVybParCis Close", 180},      {182, "", 182},
        {186, "", 0},                         {192, "TFVlozSraf Hide", 192},
        {201, "TFUpravPlo Hide", 201},        {203, "", 0},
        {215, "TFQydBodyRes Close", 215},     {223, "", 223},
        {225, "", 225},                       {226, "TFMenuTxt Hide", 226},
        {227, "", 227},                       {228, "TFSelParCisEx Hide", 228},
        {229, "TFExpVfkPozem Close", 229},    {232, "TFRotacePopisu Close", 232},
        {236, "", 236},                       {237, "TFNaznacMer Hide", 237},
        {238, "TFNaznacMer Hide", 238},
        {245, "", 245},                       {257, "TFQydAnal Close", 257},
        {258, "TFEditmerOmer Hide", 258},     {261, "", 0},
        {262, "TFExpVfkBonity Close", 262},   {266, "TFTrObrKMD Close", 266},
        {271, "TFQydOrtogon Close", 271},     {273, "TFHraCentr Close", 273},
        {277, "", 277},                       {280, "", 0},
        {282, "TFVlozAsoc Hide", 0},          {285, "TFVlozIdOpu Close", 0},
        {999, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        Start(c.cmd);
        Windows.Log.clear();
        Pom->Cmd = 0;
        // 1 is neither 0 nor a command in the table, so both outcomes, recorded or set to 0, show
        // that the end wrote the field.
        G->LastEndCmd = 1;
        G->EndCmd(c.cmd);
        EXPECT_EQ(WindowLog(), c.windows);
        EXPECT_EQ(G->LastEndCmd, c.last);
        EXPECT_EQ(G->Repos()->EditForm, nullptr);
        EXPECT_EQ(G->HledETyp, AllBut({0}));
        EXPECT_EQ(G->HledEKat, AllBut({0}));
        EXPECT_TRUE(Broker.KrStat == TKrStat{});
        NastavFlag1001(false);
        Windows = TFakeWindows();
        G->FVybParCis.reset();
    }
}

TEST_F(WorkGdsCmdTest, TheRunningCommandsEventsGoToItsWindowAsItsRowSays) {
    struct Case {
        uint16_t cmd;
        const char* hidden; // a window class that does not show
        bool closed;        // the window is gone by the event
        const char* windows;
    };
    // Normally the event reaches the command's window. For 229 a hidden window gets nothing, for
    // 232 a hidden window is shown first, and for 92 and 186 nothing is passed on. The number 1125
    // in the log is the code of the event sent.
    const Case cases[] = {
        {89, "", false, "TFVlozOmer Event 1125"},
        {67, "", false, "TFVlozTxt1 Event 1125"},
        {180, "", false, "TFVybParCis Event 1125"}, // the drawing's own window
        {237, "", false, "TFNaznacMer Event 1125"},
        {229, "TFExpVfkPozem", false, ""},          // only while it shows
        {262, "", false, "TFExpVfkBonity Event 1125"},
        {232, "TFRotacePopisu", false, "TFRotacePopisu Show; TFRotacePopisu Event 1125"},
        {153, "", true, ""}, // only while it exists
        {271, "", false, "TFQydOrtogon Event 1125"},
        {92, "", false, ""}, // a window that takes no events
        {186, "", false, ""},
    };
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        Start(c.cmd);
        // Hiding and closing happen after the start, since they stand for a window that went away
        // while the command ran. An empty string means that no window is hidden.
        if (*c.hidden)
            Windows.Hidden.insert(c.hidden);
        if (c.closed)
            Windows = TFakeWindows();
        Windows.Log.clear();
        G->CmdEvent(c.cmd, e);
        EXPECT_EQ(WindowLog(), c.windows);
        G->EndCmd(c.cmd);
        Windows = TFakeWindows();
        G->FVybParCis.reset();
    }
}

TEST_F(WorkGdsCmdTest, FlagsAndDigitisingByTheDrawing) {
    // Without the coordinate list command 62 sets 18 where the table expects 50, so the bit 32
    // depends on that list. The list is put back before the next part.
    auto list = std::move(G->Repos()->XSezObj);
    Start(62);
    EXPECT_EQ(Flags(), 1 | 18) << "no coordinate list";
    G->EndCmd(62);
    G->Repos()->XSezObj = std::move(list);

    // Digit is set to false before each start of 64 so that the value seen after it comes from the
    // start: the command turns it on when the drawing has no catalogue and leaves it off when it
    // has one.
    G->Repos()->JeFeat = false;
    Pom->Digit = false;
    Start(64);
    EXPECT_TRUE(Pom->Digit) << "without a catalogue digitising goes on";
    EXPECT_EQ(Flags(), 3) << "NastavFlag1001 False, then the shell's 2";
    G->EndCmd(64);
    G->Repos()->JeFeat = true;
    Pom->Digit = false;
    Start(64);
    EXPECT_FALSE(Pom->Digit) << "with one it stays";
    G->EndCmd(64);

    // The other way round: 147 finds digitising on and turns it off, and its end sets cursor -2
    // and snap 2.
    Pom->Digit = true;
    Start(147);
    EXPECT_FALSE(Pom->Digit);
    G->EndCmd(147);
    EXPECT_EQ(Pom->Cursor, -2);
    EXPECT_EQ(Pom->Snaps.back(), 2);

    // The start ticks snap 2 of its own, so the 4 in force before is kept in aC.HledPar.
    Disp().HledGlob.HledPar = 4;
    Start(131);
    EXPECT_EQ(Pom->aC.HledPar, 4) << "the snap before";
    G->EndCmd(131);
}

// Two starts without an end between them: the window must take the snap 8 of the second start, and
// the end ticks that one again, not the 3 of the first.
TEST_F(WorkGdsCmdTest, TheTextWindowKeepsTheSnapBeforeEachStart) {
    Disp().HledGlob.HledPar = 3;
    Start(67);
    Disp().HledGlob.HledPar = 8;
    Start(67);
    EXPECT_EQ(WindowLog(), "TFVlozTxt1 OldSnap 8; TFVlozTxt1 SetGds; TFVlozTxt1 Show") << "one window reused";
    EXPECT_EQ(Pom->aC.CmdFocusX,
              reinterpret_cast<TFocusControl*>(Windows.AppWindow(TWinClass::TFVlozTxt1, false)));
    Pom->Snaps.clear();
    G->EndCmd(67);
    EXPECT_EQ(Pom->Snaps, (std::vector<uint16_t>{8}));
    EXPECT_EQ(G->LastEndCmd, 67);
}

TEST_F(WorkGdsCmdTest, EndsRecordTheirCommandOrNot) {
    struct Case {
        uint16_t cmd;
        uint16_t last;
    };
    for (const Case& c : {Case{282, 0}, Case{285, 0}, Case{203, 0}, Case{999, 0}, Case{62, 62}, Case{70, 70},
                          Case{227, 227}}) {
        Start(c.cmd);
        G->LastEndCmd = 12;
        G->EndCmd(c.cmd);
        EXPECT_EQ(G->LastEndCmd, c.last) << c.cmd;
    }
    Start(114);
    Pom->Cursor = 0;
    G->EndCmd(114);
    EXPECT_EQ(G->LastEndCmd, 114);
    EXPECT_EQ(Pom->Cursor, -2);

    Start(203);
    EXPECT_EQ(Disp().HledGlob.HledPar, 1) << "\"Nejbližší \" ticked";
    EXPECT_EQ(Pom->aC.HledPar, 2);
}

TEST_F(WorkGdsCmdTest, EndingWithoutItsStartOrWithAPick) {
    // Windows the start never made: the hide rows hide nothing.
    Windows.Log.clear();
    // None of these commands was started, so the registry holds no window for them. EndCmd has to
    // cope with that, neither making a window nor waiting.
    for (uint16_t cmd : {62, 67, 130, 229, 273}) {
        G->EndCmd(cmd);
        EXPECT_EQ(G->Repos()->EditForm, nullptr) << cmd;
    }
    EXPECT_TRUE(Windows.Log.empty()) << WindowLog();
    EXPECT_TRUE(Waits.empty()) << "nothing closed, no wait";

    Start(62);
    // A source in aC.Obj marks a picked object. Ending with a pick cancels it, which shows in
    // PosAtr1 and the broker's Status falling to 0.
    Pom->aC.Obj.Source = G->GdsHandle();
    G->PosAtr1 = 7;
    Broker.Status = 8;
    G->EndCmd(62);
    EXPECT_EQ(G->PosAtr1, 0) << "the pick was cancelled";
    EXPECT_EQ(Broker.Status, 0);
    Pom->aC.Obj.Source = 0;

    // Editing indicated measurements cancels a started input as the other tools do; indicating them
    // cancels only a pick.
    for (auto [cmd, cancels] : {std::pair{237, false}, std::pair{238, true}}) {
        Start(uint16_t(cmd));
        // Start sets Stat to 0, so the half-done input is set up after it. Obj.Source is 0 here,
        // which leaves Stat as the reason to cancel.
        Pom->aC.Stat = 1;
        G->PosAtr1 = 7;
        G->EndCmd(uint16_t(cmd));
        EXPECT_EQ(G->PosAtr1 == 0, cancels) << cmd;
        Pom->aC.Stat = 0;
    }

    Start(229);
    Windows.Log.clear();
    G->EndCmd(229);
    EXPECT_EQ(WindowLog(), "TFExpVfkPozem Close");
    // Waits has gathered since the start of the test, so one entry means that only closing the
    // window waited, 20 ms, and none of the hides did.
    EXPECT_EQ(Waits, (std::vector<int32_t>{20}));
}

TEST_F(WorkGdsCmdTest, EditFormMessages) {
    EXPECT_EQ(G->SendToEditForm(3, 4), -1) << "no window";
    Start(62);
    // The message goes to the window the running command registered as edit form, and its answer,
    // 42, is handed back. Before a start and after the end there is no such window and -1 is
    // returned.
    Windows.EditFormAnswer = 42;
    Windows.Log.clear();
    EXPECT_EQ(G->SendToEditForm(3, 4), 42);
    EXPECT_EQ(WindowLog(), "TFVlozLine 1177 3 4");
    Windows.Log.clear();
    G->EndCmd(62);
    EXPECT_EQ(G->SendToEditForm(3, 4), -1);

    // The second call reuses the window made by the first, so New is logged once while SetGds,
    // WIDF and Show come again. The leading Hide belongs to the end of 62.
    G->StartSpecPC(17);
    G->StartSpecPC(18);
    EXPECT_EQ(WindowLog(), "TFVlozLine Hide; TFLpisPC New; TFLpisPC SetGds; TFLpisPC WIDF 17; TFLpisPC Show; "
                           "TFLpisPC SetGds; TFLpisPC WIDF 18; TFLpisPC Show");
}

} // namespace
} // namespace tarvo::test
