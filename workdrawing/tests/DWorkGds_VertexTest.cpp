/*
 * Drives the vertex commands through mouse and menu messages: 65 inserts, 66 deletes, 64 moves and
 * 223 replaces a point of the list. A test stores a line, picks a vertex or point, sends the first
 * click and then follows Pom->aC.Stat, which is 1 while the command waits for more input and 0
 * once it has ended or was refused at the start. During an edit the changed geometry is read from
 * R().EdObj; the stored element is read by number after the command ends.
 */
#include "workdrawing/tests/LineCmdFixture.h"

#include "display/DGBroker_Blizke.h"
#include "pointlists/SezXYZ0.h"
#include "pointlists/tests/SezTestKit.h"

#include <algorithm>

namespace tarvo::test {
namespace {

// The vertex commands on the drawing under edit.
using WorkGdsVertexTest = WorkGdsLineCmdTest;

// The click at {5, 3} lies off the line, whose y is 0 throughout, so the vertex takes the cursor
// position and no projection onto the segment.
TEST_F(WorkGdsVertexTest, InsertingIntoATwoVertexPartPutsThePointBetween) {
    const int32_t n = AddLine(121, {{0, 0}, {10, 0}});
    Pick(n, -1, 0);
    Send(65, GDM_MOUSEDOWN, {5, 3});
    ASSERT_EQ(Pom->aC.Stat, 1);
    ASSERT_NE(R().EdObj, nullptr);
    ASSERT_EQ(R().EdObj->nVertex(), 3);
    EXPECT_EQ(R().EdObj->GetXY(1), (TDPoint{5, 3}));
    EXPECT_TRUE(Said("Vložte nový vrchol"));
    FreeSnap();
    Send(65, GDM_MOUSEMOVE, {5, 4});
    EXPECT_EQ(R().EdObj->GetXY(1), (TDPoint{5, 4})) << "the inserted vertex follows the cursor";
    // The click fixes the vertex and leaves the command running; GDM_ACCEPT ends it. The stored
    // line has exactly three points, so nothing beyond the fixed vertex is saved.
    Send(65, GDM_MOUSEDOWN, {5, 4});
    Send(65, GDM_ACCEPT);
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_EQ(Points(n), (std::vector<TDPoint>{{0, 0}, {5, 4}, {10, 0}}));
}

// A two-vertex line is refused on the first click and no edit starts. The area has five points
// with the closing one, so one deletion leaves four, a closed triangle; the next is refused but
// the edit stays open, and GDM_ACCEPT still stores the first deletion.
TEST_F(WorkGdsVertexTest, DeletingStopsAtTheSmallestArea) {
    const int32_t line2 = AddLine(121, {{0, 0}, {10, 0}});
    Pick(line2, 1, 0);
    Send(66, GDM_MOUSEDOWN, {10, 0});
    EXPECT_TRUE(Said("Není co rušit !!"));
    EXPECT_EQ(Pom->aC.Stat, 0);

    const int32_t area = AddLine(6, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    Pick(area, 1, 0);
    Send(66, GDM_MOUSEDOWN, {10, 0});
    ASSERT_EQ(Pom->aC.Stat, 1);
    ASSERT_EQ(R().EdObj->nVertex(), 4) << "the picked vertex deleted";
    Send(66, GDM_MOUSEDOWN, {10, 10});
    EXPECT_TRUE(Said("Další vrcholy,nelze rušit !!"));
    EXPECT_EQ(R().EdObj->nVertex(), 4);
    Send(66, GDM_ACCEPT);
    EXPECT_EQ(Points(area).size(), 4u);
}

// Closing adds no vertex: the line has three points before and after, and only the moved end
// changes to meet the other end.
TEST_F(WorkGdsVertexTest, MovingTheFirstVertexAndClosingClosesTheLine) {
    const int32_t n = AddLine(121, {{0, 0}, {10, 0}, {10, 10}});
    Pick(n, 0, 0);
    Send(64, GDM_MOUSEDOWN, {0, 0});
    ASSERT_EQ(Pom->aC.Stat, 1);
    EXPECT_EQ(G->TypPos, 8);
    Send(64, GDM_CLOSEPOLY);
    EXPECT_EQ(Pom->aC.Stat, 0);
    const std::vector<TDPoint> pts = Points(n);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts.front(), pts.back()) << "the moved end took the last vertex";
}

TEST_F(WorkGdsVertexTest, AMoveOntoAPointOfTheLineIsRefusedAndGoesOn) {
    const int32_t n = AddLine(121, {{0, 0}, {10, 0}, {10, 10}});
    Pick(n, 0, 0);
    Send(64, GDM_MOUSEDOWN, {0, 0});
    ASSERT_EQ(Pom->aC.Stat, 1);
    FreeSnap();
    // {10, 0} is the line's own middle vertex. The refusal must keep Stat at 1, because the next
    // click at {-3, -4} completes the same move without a new pick.
    Send(64, GDM_MOUSEDOWN, {10, 0});
    EXPECT_EQ(Pom->aC.Stat, 1) << "the move goes on";
    Send(64, GDM_MOUSEDOWN, {-3, -4});
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_EQ(Points(n).front(), (TDPoint{-3, -4}));
}

TEST_F(WorkGdsVertexTest, ReplacingAPointByItselfIsRefused) {
    TXyzObj0& s = *R().XSezObj;
    TDSezRec_2 p = Bod(1, 1, 1, 0, 0), q = Bod(1, 1, 2, 10, 0), unused = Bod(1, 1, 3, 20, 0);
    // All three points go into the list, but the line is built from p and q only, which makes the
    // third the unused case.
    for (TDSezRec_2* b : {&p, &q, &unused})
        s.PutBod(*b);
    TElemObj el(&R(), Full(115));
    MakeLine(el, {});
    el.SetTypEl(121);
    el.AddDPoint(p, 0);
    el.AddDPoint(q, 1);
    el.SetIdfEl(2);
    el.SetLvlEl(10);
    el.ComputeLimits();
    R().AddObj(el);
    s.CbModifyNgrafKM(p.CbN, 1); // the line's use of the point

    // The refusal comes at the first click and leaves Stat at 0, so picking p afterwards starts a
    // fresh command.
    PickPoint(unused);
    Send(223, GDM_MOUSEDOWN, unused.XY);
    EXPECT_TRUE(Said("Bod není použit v kresbě!"));
    EXPECT_EQ(Pom->aC.Stat, 0);
    PickPoint(p);
    Send(223, GDM_MOUSEDOWN, p.XY);
    ASSERT_EQ(Pom->aC.Stat, 1);
    // The first click on p chose the point to replace, this one offers the replacement. Being the
    // same point it is refused, and the command waits on until GDM_FINISH.
    Send(223, GDM_MOUSEDOWN, p.XY);
    EXPECT_TRUE(Said("Totožný bod!"));
    EXPECT_EQ(Pom->aC.Stat, 1);
    Send(223, GDM_FINISH);
    EXPECT_EQ(Pom->aC.Stat, 0);
}

TEST_F(WorkGdsVertexTest, InVfkEditModeAMovedBoundaryBecomesANewVersion) {
    // The fixture's drawing is dropped before another is opened with its own features. Their w2 is
    // the upper half of the last argument: 0x02000001 >> 16 = 0x200 and 0x00200001 >> 16 = 0x20.
    G.reset();
    // The boundary, its old version (w2 bit 0x200) and its new one (w2 bit 0x20).
    OpenNew("W.QYD", {Feature(1, 2, "Hranice", 1, 0x00000001), Feature(2, 2, "Hranice_S", 1, 0x02000001),
                      Feature(3, 2, "Hranice_N", 1, 0x00200001)});
    R().LFeaM->IsEdLineVFK.SetBit(1, true);
    TElemObj el(&R(), Full(115));
    MakeLine(el, {});
    el.SetTypEl(121);
    for (const TDPoint& p : {TDPoint{0, 0}, TDPoint{10, 0}, TDPoint{10, 10}})
        el.AddDPoint(p, 1);
    el.SetIdfEl(1);
    el.SetLvlEl(11);
    el.eh().EFlag |= EFlagVfk;
    el.ComputeLimits();
    const int32_t n = R().AddObj(el);
    R().SetModEditVFK(true);
    // Counted after the line is stored, so count + 1 below means the copy alone.
    const int32_t count = R().Count();

    Pick(n, 1, 0);
    Send(64, GDM_MOUSEDOWN, {10, 0});
    ASSERT_EQ(Pom->aC.Stat, 1);
    FreeSnap();
    Send(64, GDM_MOUSEDOWN, {12, 1});
    EXPECT_EQ(Pom->aC.Stat, 0);

    ASSERT_TRUE(R().GotoObj_(R().i_St, n));
    EXPECT_EQ(R().i_St.ActObj->IdfEl(), 2) << "the stored line is the old version";
    EXPECT_EQ(Points(n), (std::vector<TDPoint>{{0, 0}, {10, 0}, {10, 10}}));
    ASSERT_EQ(R().Count(), count + 1);
    // The copy's number is not returned anywhere, so the scan takes the element whose ElInd
    // differs from n. If there is none, -1 remains and the assertion stops the test before
    // GotoObj_.
    int32_t copy = -1;
    R().StartObjekty(NoLimits(), true, R().i_St);
    while (R().NextObjektRO(R().i_St))
        if (R().i_St.ActObj->ElInd != n)
            copy = R().i_St.ActObj->ElInd;
    ASSERT_GT(copy, 0);
    ASSERT_TRUE(R().GotoObj_(R().i_St, copy));
    EXPECT_EQ(R().i_St.ActObj->IdfEl(), 3) << "the moved copy is the new version";
    EXPECT_EQ(R().i_St.ActObj->eh().EFlag & 0x1800, 0);
    EXPECT_EQ(Points(copy), (std::vector<TDPoint>{{0, 0}, {12, 1}, {10, 10}}));
}

} // namespace
} // namespace tarvo::test
