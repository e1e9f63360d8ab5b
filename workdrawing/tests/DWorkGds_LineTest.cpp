#include "workdrawing/tests/QydBuilder.h"

#include "display/GdsPm.h"
#include "foundation/DLibType.h"
#include "platform/Sound.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "workdrawing/DWorkGds_ParamValue.h"
#include "store/DWorkObj.h"

#include <cmath>
#include <numbers>

namespace tarvo::test {
namespace {

constexpr double Gon = std::numbers::pi / 200;

// The JVF attribute window with its new-element button down: every new element gets id 8.
class TNewElementWindow : public TJvfAttrWindow {
public:
    bool Showing() const override { return true; }
    int32_t NovyPrvek(int32_t, const std::string&) override { return 8; }
    void NovyPrvekHotov(int32_t id) override { Done.push_back(id); }
    TJvfWorkDb* JvfA() override { return nullptr; }
    void Obnovit(int32_t, int32_t) override {}
    std::vector<int32_t> Done;
};

// A new drawing under edit with digitising on; lines are drawn through the line input.
class WorkGdsLineTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("L.QYD", {Feature(1, 2, "Hranice")});
        Pom->Digit = true;
        Pom->FixAutoSmer = false;
    }
    TElemObj& Ed() { return *R().EdObj; }
    static TSelObjVert_2 Free(const TDPoint& p) {
        TSelObjVert_2 v;
        v.XY = p;
        v.XYpol = UndefDPoint;
        return v;
    }
    // A line under input through the points, the rubber band at the last of them.
    void Draw(const std::vector<TDPoint>& pts, uint16_t startSnap = 0) {
        G->VertN = Free(pts[0]);
        G->VertN.aHledPar = startSnap;
        ASSERT_TRUE(G->StartVlozLine(1, true));
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            ASSERT_EQ(G->LineParamChange(2, Free(pts[i])), 0);
        G->LineParamChange(3, pts.back());
    }
    std::vector<int32_t> Lines() {
        std::vector<int32_t> ids;
        R().StartObjInKatTyp(NoLimits(), true, R().i_St, ElemTypes({115, 121}), Levels1To127());
        while (R().NextObjektRO(R().i_St))
            ids.push_back(R().i_St.ActObj->ElInd);
        return ids;
    }

};

TEST_F(WorkGdsLineTest, TheLineCommandStartsInTheActiveFeature) {
    Pom->SetDigitalizace(false);
    G->StartCmd(227);
    EXPECT_EQ(Pom->Cmd, 227);
    EXPECT_TRUE(Pom->Digit);
    EXPECT_EQ(Pom->Cursor, 2);
    EXPECT_EQ(Pom->Snaps.back(), 2);
    EXPECT_TRUE((Broker.KrStat == TKrStat{kr_LzeStorno}));
    TEventRec move;
    move.ev = GDM_MOUSEMOVE;
    G->CmdEvent(227, move);
    EXPECT_EQ(Pom->Status.back(), " Vložte počátek linie");
    G->EndCmd(227);
}

TEST_F(WorkGdsLineTest, TheDirectionLockNeverTurnsTheSegmentBack) {
    Broker.SetFixEdLineStat(0x01);
    Pom->LineSmer.R = 0;
    Draw({{0, 0}, {10, 0}, {20, 0}});
    const TDPoint Q{10, 0};
    struct Case {
        double off; // gon off the reference
        double segment;
    };
    const Case cases[] = {{180, 100}, {220, 300}, {40, 0}, {360, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        const TDPoint P{Q.X + 5 * std::cos(c.off * Gon), Q.Y + 5 * std::sin(c.off * Gon)};
        TDPoint np;
        bool nazn = false;
        EXPECT_EQ(G->GetFixSmerXY(P, true, np, nazn), 1);
        EXPECT_NEAR(std::remainder(AzimuthDP(Q, np) - c.segment * Gon, 2 * std::numbers::pi), 0, 1e-9);
    }
    Broker.SetFixEdLineStat(0x11);
    Broker.Fix_Delka = 12.5;
    TDPoint np;
    bool nazn = false;
    EXPECT_EQ(G->GetFixSmerXY({13, 1}, true, np, nazn), 3);
    EXPECT_NEAR(DistDP(Q, np), 12.5, 1e-9);
    EXPECT_NEAR(np.Y, 0, 1e-9) << "along the reference";
    EXPECT_EQ(G->GetFixSmerXY({13, 4}, false, np, nazn), 0) << "with Alt or Ctrl held";
    EXPECT_EQ(np, (TDPoint{13, 4}));
}

TEST_F(WorkGdsLineTest, ClosingKindsOfANearlyRectangularOutline) {
    Broker.SetFixEdLineStat(0x01);
    G->Ortog_AutoClose1 = true;
    G->Ortog_maxAutoClose1 = 0.14;
    G->Ortog_VyberClose = true;
    G->Ortog_maxedVyberClose = 2;
    struct Case {
        double gap;
        uint16_t startSnap; // 2: the start is a given point
        int32_t typ;
    };
    const Case cases[] = {{0.10, 0, 2}, {0.10, 2, 1}, {0.004, 0, 4}, {1.5, 0, 0}, {1.5, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        Draw({{0, 0}, {10, 0}, {10, 8}, {c.gap, 8}, {0, 4}}, c.startSnap);
        G->Line_TestUzavri();
        EXPECT_EQ(G->Cl_Poly.Typ, c.typ);
        if (c.typ == 0) {
            EXPECT_TRUE(G->Start_VyberClosePoly());
            EXPECT_EQ(Pom->Status.back(), "Vyberte způsob uzavření objektu");
            EXPECT_EQ(Broker.KrStat.Contains(kr_LzeUzavrit2), c.startSnap != 2);
            EXPECT_EQ(Broker.KrStat.Contains(kr_LzeUzavrit3), c.startSnap != 2);
            EXPECT_TRUE(Broker.KrStat.Contains(kr_LzeUzavrit1));
            G->Stop_VyberClosePoly();
        }
        G->Line_Dokonci(false);
    }
}

TEST_F(WorkGdsLineTest, AutomaticClosingMovesTheCornersAndWritesAClosedLine) {
    Broker.SetFixEdLineStat(0x01);
    G->Ortog_AutoClose1 = true;
    G->Ortog_maxAutoClose1 = 0.14;
    Draw({{0, 0}, {10, 0}, {10, 8}, {0.10, 8}, {0, 4}});
    TEventRec close;
    close.ev = 1131;
    G->LyxSpecLine(&close);
    EXPECT_EQ(R().EdObj, nullptr);
    ASSERT_EQ(Lines().size(), 1U);
    ASSERT_TRUE(R().GotoObj_(R().i_St, Lines()[0]));
    const TElemObj& el = *R().i_St.ActObj;
    ASSERT_EQ(el.nVertex(), 5);
    EXPECT_TRUE(DPointsNear(el.GetXY(0), {0.05, 0}, 1e-3)) << "kind 2 moves the start half-way";
    EXPECT_TRUE(DPointsNear(el.GetXY(3), {0.05, 8}, 1e-3));
    EXPECT_EQ(el.GetXY(4), el.GetXY(0));
}

TEST_F(WorkGdsLineTest, TakingBackAndFinishing) {
    TEventRec back;
    back.ev = 1130;
    Draw({{0, 0}, {5, 5}});
    G->LyxSpecLine(&back);
    EXPECT_EQ(R().EdObj, nullptr) << "only the start was fixed";
    EXPECT_EQ(Pom->aC.Stat, 0);

    Draw({{0, 0}, {10, 0}, {10, 10}, {3, 3}});
    ASSERT_EQ(Ed().nVertex(), 4);
    G->LyxSpecLine(&back);
    ASSERT_EQ(Ed().nVertex(), 3);
    G->LineParamChange(3, TDPoint{12, 12});
    EXPECT_EQ(Ed().GetXY(2), (TDPoint{12, 12})) << "the last fixed vertex follows the cursor";
    G->Line_Dokonci(false);
    EXPECT_TRUE(Lines().empty());

    Draw({{0, 0}, {7, 7}});
    G->Line_Dokonci(true);
    EXPECT_TRUE(Lines().empty()) << "two vertices with the rubber band are never written";

    TNewElementWindow jvf;
    WorkGdsPorts().JvfAttrWindow = [&jvf] { return &jvf; };
    Draw({{0, 0}, {10, 0}, {10, 10}});
    G->Line_Dokonci(true);
    ASSERT_EQ(Lines().size(), 1U);
    ASSERT_TRUE(R().GotoObj_(R().i_St, Lines()[0]));
    EXPECT_EQ(R().i_St.ActObj->nVertex(), 2) << "the rubber band dropped";
    EXPECT_EQ(R().i_St.ActObj->GetElAtrI64(4226), 8);
    EXPECT_EQ(jvf.Done, std::vector<int32_t>{8});
}

// A closing choice offered for an outline that misses its start by 1.5 m: A0 (0,0), A1 (0.75,0), A2
// (1.5,0) on the first side, B0 (1.5,8), B1 (0.75,8), B2 (0,8) on the last.
class WorkGdsClosingChoiceTest : public WorkGdsLineTest {
protected:
    void SetUp() override {
        WorkGdsLineTest::SetUp();
        CreateSpomGlob(Broker);
        Broker.SetFixEdLineStat(0x01);
        G->Ortog_VyberClose = true;
        G->Ortog_maxedVyberClose = 2;
    }
    void OfferChoice(uint16_t startSnap) {
        Draw({{0, 0}, {10, 0}, {10, 8}, {1.5, 8}, {0, 4}}, startSnap);
        TEventRec close;
        close.ev = 1131;
        G->LyxSpecLine(&close);
    }
    static TEventRec At(uint16_t ev, const TDPoint& p) {
        TEventRec e;
        e.ev = ev;
        e.evButton = platform::mbLeft;
        e.evP = p;
        return e;
    }
};

TEST_F(WorkGdsClosingChoiceTest, AClickClosesByTheKindUnderIt) {
    struct Case {
        TDPoint click;
        uint16_t startSnap; // 2: the start is a given point
        double pick;        // the shell's pick distance
        uint16_t passedOn;  // the event the line input gets
        TDPoint first, lastFixed;
    };
    const Case cases[] = {
        {{0.2, 1}, 0, 0, 1267, {0, 0}, {0, 8}},         // near the start: the end moves onto the first side's normal
        {{0.2, 4}, 0, 0, 1268, {0.75, 0}, {0.75, 8}},   // half-way: both meet in the middle
        {{0.2, 7}, 0, 0, 1269, {1.5, 0}, {1.5, 8}},     // near the end: the start moves
        {{0.2, 7}, 2, 0, 1267, {0, 0}, {0, 8}},         // a given start never moves
        {{0.1, 0.1}, 0, 0.5, 1131, {0, 0}, {1.5, 8}},   // on the start itself: closed as it stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passedOn);
        Pom->BlDistObj = c.pick;
        OfferChoice(c.startSnap);
        ASSERT_TRUE(Pom->HasVnorena_Fn());
        EXPECT_EQ(Pom->Status.back(), "Vyberte způsob uzavření objektu");
        ASSERT_NE(G->ClosePolyEl, nullptr) << "the closing segment shows at once";
        TEventRec move = At(GDM_MOUSEMOVE, c.click);
        EXPECT_FALSE(Pom->Vnorena(move)) << "a move stays with the choice";
        TEventRec click = At(GDM_MOUSEDOWN, c.click);
        ASSERT_TRUE(Pom->Vnorena(click)) << "the click goes on to the line input";
        EXPECT_EQ(click.ev, c.passedOn);
        EXPECT_FALSE(Pom->HasVnorena_Fn());
        EXPECT_EQ(G->ClosePolyEl, nullptr);
        EXPECT_EQ(Pom->aC.Stat, 7);
        G->CmdEvent(227, click);
        EXPECT_EQ(R().EdObj, nullptr);
        ASSERT_TRUE(R().GotoObj_(R().i_St, Lines().back()));
        const TElemObj& el = *R().i_St.ActObj;
        ASSERT_EQ(el.nVertex(), 5);
        EXPECT_TRUE(DPointsNear(el.GetXY(0), c.first, 1e-3));
        EXPECT_TRUE(DPointsNear(el.GetXY(3), c.lastFixed, 1e-3));
        EXPECT_EQ(el.GetXY(4), el.GetXY(0));
    }
}

TEST_F(WorkGdsClosingChoiceTest, FinishingTheChoiceGoesBackToTheLine) {
    OfferChoice(0);
    TEventRec finish = At(GDM_FINISH, {});
    EXPECT_FALSE(Pom->Vnorena(finish));
    EXPECT_FALSE(Pom->HasVnorena_Fn());
    EXPECT_EQ(Pom->aC.Stat, 1);
    ASSERT_NE(R().EdObj, nullptr);
    EXPECT_EQ(Ed().nVertex(), 5);
    OfferChoice(0);
    G->EndCmd(227);
    EXPECT_FALSE(Pom->HasVnorena_Fn()) << "ending the command ends the choice";
}

TEST_F(WorkGdsClosingChoiceTest, ThePerpendicularIndicatorFollowsTheRubberBand) {
    TGDSpom& s = *Disp().SpomGlob;
    G->NaznacujKolmySmer = 2;
    Draw({{0, 0}, {10, 0}, {12, 3}});
    int32_t fix = 0;
    TDPoint novy;
    G->Line_MoveLast({14, 5}, true, fix, novy);
    ASSERT_NE(s.SmerKolmo, nullptr);
    EXPECT_EQ(s.SmerKolmo->ElColor(), 5);
    G->NaznacujKolmySmer = 0;
    G->Line_MoveLast({15, 5}, true, fix, novy);
    EXPECT_EQ(s.SmerKolmo, nullptr);
    G->NaznacujKolmySmer = 2;
    G->Line_MoveLast({16, 5}, true, fix, novy);
    G->Line_Dokonci(false);
    EXPECT_EQ(s.SmerKolmo, nullptr) << "the finished line takes it away";
}

TEST_F(WorkGdsLineTest, TheShellsDirectionInputsTakeTheEvents) {
    G->StartCmd(227);
    Pom->Prefix = "12";
    TEventRec move;
    move.ev = GDM_MOUSEMOVE;
    G->CmdEvent(227, move);
    EXPECT_EQ(Pom->Status.back(), "12 Vložte počátek linie");
    Pom->Status.clear();
    Pom->SmerInput = true;
    G->CmdEvent(227, move);
    EXPECT_TRUE(Pom->Status.empty()) << "the modal direction input runs";
    Pom->SmerInput = false;
    Pom->SmerPick = true;
    Pom->SmerPicked = true;
    Broker.Fix_Smer = 1.25;
    TEventRec click;
    click.ev = GDM_MOUSEDOWN;
    click.evButton = platform::mbLeft;
    G->CmdEvent(227, click);
    EXPECT_EQ(Pom->LineSmer.R, 1.25) << "the picked direction becomes the reference";
    EXPECT_EQ(R().EdObj, nullptr) << "the click started no line";
    G->EndCmd(227);
}

TEST_F(WorkGdsLineTest, TheAutomaticLockTakesTheDirectionOfTheLastSegment) {
    G->StartCmd(227);
    Broker.SetFixEdLineStat(0x02);
    Disp().HledGlob.HledPar = 0; // the clicks are free points
    auto click = [&](const TDPoint& p) {
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evButton = platform::mbLeft;
        e.evP = p;
        G->CmdEvent(227, e);
    };
    click({0, 0});
    EXPECT_TRUE(Pom->FixSmer.empty()) << "the start sets no direction";
    click({10, 3});
    EXPECT_EQ(Pom->FixSmer, std::vector<double>{AzimuthDP({0, 0}, {10, 3})}) << "the first segment's";
    EXPECT_EQ(Broker.FixEdLineStat_(), 0x03) << "the direction lock is on";
    EXPECT_EQ(Pom->LockFlags, std::vector<uint8_t>{0x03}) << "and shown";
    click({10, 10});
    EXPECT_EQ(Pom->FixSmer.size(), 1U) << "the lock holds the direction";
    G->Line_Dokonci(true);
    EXPECT_EQ(Broker.FixEdLineStat_(), 0x02) << "the finished line takes it off again";
    EXPECT_EQ(Pom->LockFlags.back(), 0x02);
    EXPECT_EQ(Lines().size(), 1U);
    G->EndCmd(227);
}

TEST_F(WorkGdsLineTest, TheNearestVertexOfTheElementUnderEdit) {
    THledRec x;
    TBlizObj bl;
    int32_t n = 7;
    EXPECT_EQ(G->BlizkyVertEdObj({0, 0}, x, bl, n), -1);
    EXPECT_EQ(n, 0);
    Draw({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    Pom->BlDistObj = 0.5;
    EXPECT_EQ(G->BlizkyVertEdObj({10.1, 0.2}, x, bl, n), 1);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(int64_t{bl.o.Data.IDO4}, -123);
    EXPECT_EQ(G->BlizkyVertEdObj({5, 0.1}, x, bl, n), -1) << "on a segment, not at a vertex";
    G->Line_Dokonci(false);
}

TEST_F(WorkGdsLineTest, IndicatedMeasurementsRefuseTargetsOnTheStationOrTwice) {
    int beeps = 0;
    platform::SetBeepHandler([&beeps] { ++beeps; });
    TNaznacMerVertKM km;
    EXPECT_EQ(G->NaznacMerChange(1, km), -1) << "no element under edit";
    G->New_ElTyp = 110;
    ASSERT_TRUE(G->StartEditElem(TObjSelect{}));
    const TElemObj& ed = Ed();
    auto at = [&](int32_t x, int32_t y) {
        km.DR.PL = {x, y};
        return &km;
    };
    EXPECT_EQ(G->NaznacMerChange(0, *at(0, 0)), 0);
    EXPECT_EQ(ed.NaznacNve(), 1) << "the station";
    EXPECT_EQ(G->NaznacMerChange(1, *at(100, 0)), 0);
    EXPECT_EQ(G->NaznacMerChange(1, *at(0, 100)), 0);
    ASSERT_EQ(ed.NaznacNve(), 3);
    struct Refusal {
        uint16_t wp;
        int32_t ir;
        TLPoint p;
        int32_t named;
    };
    const Refusal refusals[] = {{1, 0, {0, 0}, 0}, {1, 0, {0, 100}, 2}, {4, 1, {0, 100}, 2}};
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.wp);
        beeps = 0;
        km.IR = r.ir;
        EXPECT_EQ(G->NaznacMerChange(r.wp, *at(r.p.X, r.p.Y)), 0);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(km.IR, r.named);
        EXPECT_EQ(ed.NaznacNve(), 3) << "unchanged";
    }
    km.IR = 1;
    km.DR.Atr = {1, 2, 3, 4};
    G->NaznacMerChange(3, km);
    EXPECT_EQ(ed.GetNaznaAtr(1).Y1, 2);
    km.IR = 1;
    G->NaznacMerChange(2, km);
    ASSERT_EQ(ed.NaznacNve(), 2);
    EXPECT_EQ(ed.GetNaznaXYL(1), (TLPoint{0, 100})) << "the later target moved down";
    G->NaznacMerChange(0, *at(0, 100));
    EXPECT_EQ(ed.NaznacNve(), 1) << "the target on the new station went";
    platform::SetBeepHandler(nullptr);
    G->Cancel();
}

} // namespace
} // namespace tarvo::test
