/*
 * Drives two drawing commands click by click and checks the resulting geometry, the point list,
 * the protocol lines and the messages: 188 splits or prolongs two lines at their crossing, 182
 * extends a line to a target. A test adds lines, picks the first with Click, which moves the
 * command to state 1, picks the second, which moves it to state 2, and confirms, which returns it
 * to 0. Answers to the questions a command asks must be put into Dialogs before the step that asks
 * them. Refused picks are checked through the message shown and the state left behind.
 */
#include "workdrawing/tests/LineCmdFixture.h"

#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"

#include <cmath>

namespace tarvo::test {
namespace {

using TLine = std::vector<TDPoint>;
using TLines = std::vector<TLine>;

bool Near(const TDPoint& a, const TDPoint& b, double tol = 1e-6) {
    return std::hypot(a.X - b.X, a.Y - b.Y) <= tol;
}

// The lines, each near the expected one vertex by vertex.
::testing::AssertionResult SameLines(const TLines& got, const TLines& want) {
    auto text = [](const TLines& v) {
        std::string s;
        for (const TLine& l : v) {
            s += "[";
            for (const TDPoint& p : l)
                s += "(" + std::to_string(p.X) + " " + std::to_string(p.Y) + ")";
            s += "]";
        }
        return s;
    };
    bool same = got.size() == want.size();
    for (size_t i = 0; same && i < got.size(); ++i) {
        same = got[i].size() == want[i].size();
        for (size_t k = 0; same && k < got[i].size(); ++k)
            same = Near(got[i][k], want[i][k], 0.01); // the drawing rounds to centimetres
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << text(got) << " want " << text(want);
}

class WorkGdsPrusTest : public WorkGdsLineCmdTest {
protected:
    void SetUp() override {
        WorkGdsLineCmdTest::SetUp();
        R().XSezObj->ExtTiskProt = [this](bool, const std::string& s) { Protocol.push_back(s); };
    }
    // The confirmation of the command that stands in state 2.
    void Confirm(uint16_t cmd) {
        // ASSERT leaves only this helper, not the calling test, which goes on with its own checks.
        ASSERT_EQ(Pom->aC.Stat, 2);
        Send(cmd, GDM_ACCEPT);
        EXPECT_EQ(Pom->aC.Stat, 0);
    }
    // GetBod makes the point current and ActBod is then read; the record is returned by value, so
    // a later search of the list does not change it.
    TDSezRec_2 ListPoint(const TCisloBoduKM& cb) {
        TXyzObj0& s = *R().XSezObj;
        EXPECT_TRUE(s.GetBod(cb));
        return s.XYZData()->ActBod->FBod();
    }

    std::vector<std::string> Protocol;
};

TEST_F(WorkGdsPrusTest, OfTwoCrossingsTheChosenOneSplitsBothLines) {
    const int32_t a = AddLine(115, {{0, 0}, {10, 0}});
    // The line crosses y = 0 twice, at x = 2 and x = 8, so a choice has to be offered.
    const int32_t b = AddLine(115, {{2, -5}, {2, 5}, {8, 5}, {8, -5}});
    Click(188, a, -1, 0, {5, 0});
    ASSERT_EQ(Pom->aC.Stat, 1);
    EXPECT_TRUE(Said("Vyberte 2 linii"));
    // Counted from 0: answer 1 takes (8, 0), and the expected pieces all meet there, while (2, 0)
    // stays uncut.
    Dialogs.CrossingAnswer = 1;
    Click(188, b, -1, 2, {8, -2});
    EXPECT_EQ(Dialogs.Crossings, std::vector<int32_t>{2});
    Confirm(188);
    EXPECT_TRUE(SameLines(
        Lines(),
        {{{0, 0}, {8, 0}}, {{2, -5}, {2, 5}, {8, 5}, {8, 0}}, {{8, 0}, {10, 0}}, {{8, 0}, {8, -5}}}));
    ASSERT_GE(Protocol.size(), 2u);
    EXPECT_EQ(Protocol[1], "3 - Průsečík přímek") << "a new point inside parts of both";
    EXPECT_EQ(Protocol[Protocol.size() - 2], std::string(80, '-'));
    // Both pieces at the crossing hold one new point of the list.
    R().GotoObj_(R().i_St, a);
    // Line a is now (0, 0) to (8, 0), so its vertex 1 is the crossing; b keeps four vertices and
    // ends there with vertex 3.
    const TCisloBoduKM cb = R().i_St.ActObj->GetVeCbKM(1);
    ASSERT_FALSE(R().JeBezCb(cb));
    EXPECT_TRUE(Near(ListPoint(cb).XY, {8, 0}));
    R().GotoObj_(R().i_St, b);
    EXPECT_EQ(R().i_St.ActObj->GetVeCbKM(3).c12().c3.bo, cb.c12().c3.bo);
}

TEST_F(WorkGdsPrusTest, ACrossingAtAnInnerVertexSplitsThereWithoutANewVertex) {
    const int32_t a = AddLine(115, {{0, 0}, {5, 0}, {10, 0}});
    const int32_t b = AddLine(115, {{5, -5}, {5, 5}});
    Click(188, a, -1, 0, {2, 0});
    Click(188, b, -1, 0, {5, -2});
    EXPECT_TRUE(Dialogs.Crossings.empty()) << "one crossing is taken at once";
    Confirm(188);
    EXPECT_TRUE(
        SameLines(Lines(), {{{0, 0}, {5, 0}}, {{5, -5}, {5, 0}}, {{5, 0}, {10, 0}}, {{5, 0}, {5, 5}}}));
}

TEST_F(WorkGdsPrusTest, AnEasementLineTakesTheCrossingAndTheOrdinaryOneStays) {
    const int32_t a = AddLine(115, {{0, 0}, {10, 0}});
    const int32_t b = AddLine(115, {{5, -5}, {5, 5}}, {}, 3);
    Click(188, a, -1, 0, {2, 0});
    Click(188, b, -1, 0, {5, -2});
    Confirm(188);
    EXPECT_TRUE(SameLines(Lines(), {{{0, 0}, {10, 0}}, {{5, -5}, {5, 0}, {5, 5}}}));
    EXPECT_EQ(Points(b).size(), 3u) << "the easement line stays one element";
    EXPECT_EQ(Beeps, 1) << "for the ordinary line's split";
}

TEST_F(WorkGdsPrusTest, StraightLinesMeetingOnlyWhenProlongedGetAPieceEach) {
    const int32_t a = AddLine(115, {{0, 0}, {4, 0}});
    const int32_t b = AddLine(115, {{10, -5}, {10, -1}});
    // Both picks pass 1 as the last argument, unlike those of the lines above that really cross.
    // The gaps to (10, 0) are 6 on a and 1 on b, and each is filled by a separate line, leaving
    // the originals as they were.
    Click(188, a, -1, 0, {3, 0}, 1);
    Click(188, b, -1, 0, {10, -2}, 1);
    Confirm(188);
    EXPECT_TRUE(
        SameLines(Lines(), {{{0, 0}, {4, 0}}, {{10, -5}, {10, -1}}, {{4, 0}, {10, 0}}, {{10, -1}, {10, 0}}}));
    ASSERT_GE(Protocol.size(), 2u);
    EXPECT_EQ(Protocol[1], "3 - Průsečík přímek") << "prolonged lines make a new point";

    // A polyline picked on an inner part may not be prolonged.
    const int32_t c = AddLine(115, {{0, 20}, {2, 20}, {4, 20}, {6, 21}});
    // Prolonged straight on, c and d would meet at (10, 20); the refusal therefore comes from the
    // picked part 1, which is neither the first nor the last of three.
    const int32_t d = AddLine(115, {{10, 15}, {10, 18}});
    Click(188, c, -1, 1, {3, 20});
    Click(188, d, -1, 0, {10, 16}, 1);
    EXPECT_TRUE(Shown("Entity se neprotínají!"));
    EXPECT_EQ(Pom->aC.Stat, 1) << "the second line may be picked again";
    Send(188, GDM_FINISH);
    EXPECT_EQ(Pom->aC.Stat, 0);
}

TEST_F(WorkGdsPrusTest, ACrossingNearAListPointTakesThatPoint) {
    // The lines prolonged meet at (10, 0), 0.003 from this point, so its number 7 is expected at
    // the crossing.
    TDSezRec_2 p = Bod(1, 1, 7, 10.003, 0);
    ASSERT_GE(R().XSezObj->PutBod1(p, 0, ""), 0);
    const int32_t a = AddLine(115, {{0, 0}, {4, 0}});
    const int32_t b = AddLine(115, {{10, -5}, {10, -1}});
    const int32_t points = R().XSezObj->GetCount();
    Click(188, a, -1, 0, {3, 0}, 1);
    Click(188, b, -1, 0, {10, -2}, 1);
    Confirm(188);
    EXPECT_EQ(R().XSezObj->GetCount(), points) << "no new point";
    EXPECT_TRUE(Protocol.empty());
    const std::vector<std::vector<TDPoint>> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    R().GotoObj_(R().i_St, R().Count());
    EXPECT_EQ(R().i_St.ActObj->GetVeCbKM(1).c12().c3.bo, p.CbN.c12().c3.bo);
    // Rounding to centimetres can move 10.003 to 10.00; the tolerance covers those 3 mm, so it is
    // the number above that tells the list point from a new one.
    EXPECT_TRUE(Near(R().i_St.ActObj->GetXY(1), {10.003, 0}, 0.006));
}

TEST_F(WorkGdsPrusTest, PicksOfTheExtensionAreRefusedByTheirRules) {
    const int32_t a = AddLine(115, {{0, 0}, {2, 0}, {4, 0}, {6, 0}});
    Click(182, a, -1, 1, {3, 0});
    EXPECT_TRUE(Shown("Dotáhnou lze jen první nebo\rposlední část polylinie !"));
    EXPECT_EQ(Pom->aC.Stat, 0);
    const int32_t arc = AddLine(115, {{20, 0}, {25, 5}, {30, 0}}, {0, 2, 2});
    Click(182, arc, -1, 0, {21, 3});
    EXPECT_TRUE(Shown("Pouze usečky !"));
    EXPECT_EQ(Pom->aC.Stat, 0);
    Click(182, a, -1, 2, {5, 0}, 1);
    ASSERT_EQ(Pom->aC.Stat, 1);
    Click(182, a, -1, 2, {5, 0}, 1);
    EXPECT_TRUE(Shown("Totožná entita !"));
    Send(182, GDM_FINISH);
    EXPECT_EQ(Pom->aC.Stat, 0);
    // In VFK edit mode a line of the cadastral data stays as it is.
    R().GotoObj_(R().St, a);
    R().St.ActObj->eh().EFlag |= EFlagVfk;
    // The flag is written back to the store before the pick. The pick itself is the one accepted
    // above, so the flag and the mode alone cause the refusal.
    R().SaveElement(*R().St.ActObj, false);
    R().SetModEditVFK(true);
    Click(182, a, -1, 2, {5, 0}, 1);
    EXPECT_TRUE(Shown("Element z NVF nelze dotáhnout !"));
    EXPECT_EQ(Pom->aC.Stat, 0);
}

TEST_F(WorkGdsPrusTest, AnExtensionNearATargetVertexEndsOnItAndSplitsThereWithoutANewVertex) {
    R().ParamUziv = {0.03f, 0.05f};
    const int32_t c = AddLine(115, {{0, 0}, {4, 0}});
    // The prolonged c meets x = 10 at y = 0, which is 0.02 from the middle vertex and less than
    // both values in ParamUziv, so the vertex is taken as the crossing.
    const int32_t t = AddLine(115, {{10, -5}, {10, 0.02}, {10, 5}});
    Dialogs.ShiftAnswer = 0; // the numbered end's point follows it
    Click(182, c, -1, 0, {3.5, 0}, 1);
    ASSERT_EQ(Pom->aC.Stat, 1);
    EXPECT_TRUE(Said("Vyberte cílovou linii"));
    Click(182, t, -1, 0, {10, -1}, 1);
    ASSERT_EQ(Pom->aC.Stat, 2);
    EXPECT_TRUE(Near(R().EdObj->GetXY(1), {10, 0.02})) << "the end follows the crossing at once";
    Confirm(182);
    EXPECT_TRUE(SameLines(Lines(), {{{0, 0}, {10, 0.02}}, {{10, -5}, {10, 0.02}}, {{10, 0.02}, {10, 5}}}));
    EXPECT_EQ(Points(t).size(), 2u) << "no vertex inserted";
    ASSERT_EQ(Dialogs.Shifts.size(), 1u);
    // From (4, 0) to (10, 0.02) the end moves by the root of 36.0004, about 6.00003, hence the
    // wider tolerance than in the next test.
    EXPECT_NEAR(Dialogs.Shifts[0].first, 6, 1e-3);
}

TEST_F(WorkGdsPrusTest, AnExtensionInsideATargetPartInsertsTheCrossingAndAsksAboutANumberedEnd) {
    const int32_t c = AddListLine({Bod(1, 1, 1, 0, 0), Bod(1, 1, 2, 4, 0)});
    const int32_t t = AddLine(115, {{10, -5}, {10, 5}});
    Dialogs.ShiftAnswer = 1;
    Click(182, c, -1, 0, {3.5, 0}, 1);
    Click(182, t, -1, 0, {10, -1}, 1);
    Confirm(182);
    ASSERT_EQ(Dialogs.Shifts.size(), 1u);
    EXPECT_NEAR(Dialogs.Shifts[0].first, 6, 1e-6);
    EXPECT_LT(Dialogs.Shifts[0].second, 0) << "no positions";
    EXPECT_TRUE(SameLines(Lines(), {{{0, 0}, {10, 0}}, {{10, -5}, {10, 0}}, {{10, 0}, {10, 5}}}));
    R().GotoObj_(R().i_St, c);
    const TCisloBoduKM cb = R().i_St.ActObj->GetVeCbKM(1);
    EXPECT_EQ(cb.c12().c3.bo, 2) << "the end keeps its number";
    EXPECT_TRUE(Near(ListPoint(cb).XY, {10, 0})) << "and its point moved";
    R().GotoObj_(R().i_St, t);
    EXPECT_EQ(R().i_St.ActObj->GetVeCbKM(1).c12().c3.bo, 2) << "the target takes the same point";
    ASSERT_FALSE(Protocol.empty());
    EXPECT_EQ(Protocol.back(), "Bod do přímky - Posun obrazu=6.000");

    // Cancelling the question leaves everything as it was.
    const TLines before = Lines();
    // This line is added after the lines were saved in before, so it has to be appended to the
    // expectation; c still ends at x = 10 instead of 12.
    const int32_t d = AddLine(115, {{12, -5}, {12, 5}});
    Dialogs.ShiftAnswer = -1;
    Click(182, c, -1, 0, {9, 0}, 1);
    Click(182, d, -1, 0, {12, -1});
    ASSERT_EQ(Pom->aC.Stat, 2);
    Send(182, GDM_ACCEPT);
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_EQ(Dialogs.Shifts.size(), 2u);
    TLines after = before;
    after.push_back({{12, -5}, {12, 5}});
    EXPECT_TRUE(SameLines(Lines(), after));
}

TEST_F(WorkGdsPrusTest, AnExtensionToAnArcsMiddleSplitsTheArcAndLeavesTheLine) {
    // The circle has its centre at (15, 0) and radius 5, and h is about 3.536: (15 - h, -h) is
    // halfway along the quarter from (15, -5) to (10, 0).
    const double h = 5 / std::sqrt(2.0);
    const int32_t c = AddLine(115, {{0, 0}, {4, 0}});
    const int32_t t =
        AddListLine({Bod(1, 1, 11, 15, -5), Bod(1, 1, 12, 10, 0), Bod(1, 1, 13, 15, 5)}, {0, 2, 2});
    const int32_t points = R().XSezObj->GetCount();
    Click(182, c, -1, 0, {3.5, 0}, 1);
    Click(182, t, -1, 0, {10.5, -2});
    Confirm(182);
    EXPECT_TRUE(SameLines(
        Lines(), {{{0, 0}, {4, 0}}, {{15, -5}, {15 - h, -h}, {10, 0}}, {{10, 0}, {15 - h, h}, {15, 5}}}));
    R().GotoObj_(R().i_St, t);
    EXPECT_EQ(R().i_St.ActObj->GetGeom(1) & 0x0F, 2);
    EXPECT_EQ(R().i_St.ActObj->GetGeom(2) & 0x0F, 2);
    // The cut point (10, 0) is already number 12 of the list, so just the middles of the two
    // halves are added.
    ASSERT_EQ(R().XSezObj->GetCount(), points + 2) << "both new middle vertices are list points";
    const TCisloBoduKM m = R().i_St.ActObj->GetVeCbKM(1);
    ASSERT_TRUE(R().XSezObj->GetBod(m));
    EXPECT_EQ(R().XSezObj->XYZData()->ActBod->FPoznamka, "Vloženo do oblouku");
    EXPECT_TRUE(Protocol.empty()) << "the crossing is a point of the target";
}

TEST_F(WorkGdsPrusTest, AProlongationMeetingTheArcsCircleOffTheArcIsRefused) {
    const double h = 5 / std::sqrt(2.0);
    const int32_t c = AddLine(115, {{0, 0}, {4, 0}});
    // The arc is the upper quarter of the circle about (15, 0), while y = 0 meets that circle at
    // (10, 0) and (20, 0), both outside the arc.
    const int32_t t = AddLine(115, {{15 + h, h}, {15, 5}, {15 - h, h}}, {0, 2, 2});
    Click(182, c, -1, 0, {3.5, 0}, 1);
    Click(182, t, -1, 0, {14, 4.9});
    EXPECT_TRUE(Shown("Entity se neprotínají!"));
    EXPECT_EQ(Beeps, 1);
    // This refusal ends the command, whereas 188 above stayed in state 1 for another pick.
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_TRUE(SameLines(Lines(), {{{0, 0}, {4, 0}}, {{15 + h, h}, {15, 5}, {15 - h, h}}}));
}

} // namespace
} // namespace tarvo::test
