/*
 * Checks two things about a drawing: its test whether one element lies inside another, and its
 * place among the sources of the open views. The first runs a table of elements against one
 * square, given both as an area and as its closed boundary line, and expects the same answer for
 * both. The second opens a drawing while two views exist and looks for it in their source lists
 * before and after it is freed.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "store/DWorkObj.h"

namespace tarvo::test {
namespace {

class WorkGdsGeomTest : public WorkGdsTest {};

TEST_F(WorkGdsGeomTest, ElementInArea) {
    auto g = Open("", otReadOnly);
    TElemBuilder b;
    auto ring = b.Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    auto area = b.Area({ring.get()});
    auto inner = b.Line({{2, 2}, {5, 5}, {8, 2}});
    auto fromCorner = b.Line({{0, 0}, {5, 5}, {8, 2}});
    // For a closed line starting on the boundary, the start does not decide. It passes with its
    // second vertex at (5,5) inside, and also with that vertex at (10,0), a corner of the square.
    // The open line from the same corner fails.
    auto closedFromCorner = b.Line({{0, 0}, {5, 5}, {8, 2}, {0, 0}});
    auto closedAlongEdge = b.Line({{0, 0}, {10, 0}, {8, 2}, {0, 0}});
    auto leaving = b.Line({{2, 2}, {12, 5}});
    auto point = b.Line({{5, 5}}, {4});
    point->SetVeZL(0, 0); // a circle of radius 0
    // The radius was set after the element was built, so its limits are computed again before it
    // is tested.
    point->ComputeLimits();
    auto vertex = b.Line({{5, 5}}, {1});
    auto none = b.Line({});
    const struct {
        const char* name;
        TElemObj* el;
        bool in;
    } cases[] = {
        {"a line inside", inner.get(), true},
        {"a line from a vertex of the area", fromCorner.get(), false},
        {"a closed line from that vertex, its second vertex inside", closedFromCorner.get(), true},
        {"a closed line from that vertex, its second vertex on a vertex of the area", closedAlongEdge.get(), true},
        {"a line leaving the area", leaving.get(), false},
        {"a point (geometry code 4)", point.get(), true},
        {"one vertex of another geometry", vertex.get(), false},
        {"no vertex", none.get(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g->TestElemInElem(*c.el, *area), c.in) << c.name;
        EXPECT_EQ(g->TestElemInElem(*c.el, *ring), c.in) << c.name << ", in the closed line";
    }
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

TEST_F(WorkGdsGeomTest, DrawingIsASourceOfEveryView) {
    TTwoViews views(Broker);
    auto g = Open(Path("V.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}));
    for (TFakeView* v : {&views.Black, &views.White}) {
        const std::vector<TGDSource*> s = v->Sources();
        EXPECT_NE(std::find(s.begin(), s.end(), g.get()), s.end());
    }
    // Kept only to compare addresses; the object behind it is gone after the reset and must not be
    // read.
    const TGDSource* gone = g.get();
    g.reset();
    for (TFakeView* v : {&views.Black, &views.White}) {
        const std::vector<TGDSource*> s = v->Sources();
        EXPECT_EQ(std::find(s.begin(), s.end(), gone), s.end()) << "freed, it leaves the views";
    }
}

} // namespace
} // namespace tarvo::test
