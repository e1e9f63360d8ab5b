#include "workdrawing/tests/QydBuilder.h"

#include "foundation/DLibType.h"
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
            Pom->Digit = true;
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

} // namespace
} // namespace tarvo::test
