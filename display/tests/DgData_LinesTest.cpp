/*
 * Checks how a source turns world lines into dashes, solid strokes, clipped fills and tick marks.
 * A line is a sequence of start, moves or segments, and finish, followed by a flush that puts the
 * result on the recording canvas. The dash phase lives in the source between those calls, so it
 * carries across vertices, moves and parts outside the view. Clipping works against a rectangle
 * two pixels larger than the view on each side, which explains bounds such as -2 and 402.
 */
#include "display/DgData.h"

#include "DrawFixture.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "foundation/DLibType.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

using TPts = std::vector<TPoint>;

// A source that exposes the line state it keeps.
class TLineSource : public TElemSource {
public:
    using TGDSource::PrCurPoint;
    using TGDSource::PrStan;
};

// At the default map scale 1:1000 a pattern millimetre is a metre, ten pixels.
class LinesTest : public TDrawTest<TLineSource> {
protected:
    // Brush style 0 makes the figure filled; pen and brush get different colours.
    static TDispHdr Fill() {
        TDispHdr h;
        h.PenC = 3;
        h.BruC = 4;
        h.BruS = 0;
        return h;
    }
    // The points must not be empty, since the first one starts the line. A ring has to repeat its
    // first point at the end, because no closing segment is added here.
    void Draw(const TDispHdr& h, const std::vector<TDPoint>& pts) {
        src.PrStartLine_(pts[0], h, 0, 1);
        for (size_t i = 1; i < pts.size(); ++i)
            src.PrLineTo_(pts[i]);
        src.PrFinishLine_();
        src.FlushCash();
    }
};

// Shoelace formula: twice the signed area is summed over the edges, and the absolute value makes
// the direction of the ring irrelevant. The index wraps to the first point, so open and closed
// rings give the same area; a repeated last point adds an edge of zero length.
double Area(const TPts& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TPoint &u = p[i], &v = p[(i + 1) % p.size()];
        a += double(u.X) * v.Y - double(v.X) * u.Y;
    }
    return std::fabs(a) / 2;
}

TEST_F(LinesTest, DashesRunOnAcrossVerticesAndHiddenSpans) {
    struct Case {
        const char* what;
        std::vector<TDPoint> line;
        std::vector<TPts> dashes; // the last ones drawn
    };
    // In the bent line the second dash starts at x = 2.0, uses 0.1 m up to the vertex and its
    // other 0.2 m after it, down to pixel 52. The third starts 2 m along the line, 0.9 m past the
    // vertex, at pixel 59. In the last case 22 m pass before the line turns back and 10 m more
    // before x = 40. That makes 32 whole periods, so a dash starts exactly at pixel 400.
    const Case cases[] = {
        {"style 13 on 10 mm: 0.3 mm dashes every 1.0 mm from the start",
         {{1, 5}, {11, 5}},
         {{{10, 50}, {13, 50}},
          {{20, 50}, {23, 50}},
          {{30, 50}, {33, 50}},
          {{40, 50}, {43, 50}},
          {{50, 50}, {53, 50}},
          {{60, 50}, {63, 50}},
          {{70, 50}, {73, 50}},
          {{80, 50}, {83, 50}},
          {{90, 50}, {93, 50}},
          {{100, 50}, {103, 50}}}},
        {"a vertex inside a dash bends it; the next dash starts a period later along the line",
         {{1, 5}, {2.1, 5}, {2.1, 15}},
         {{{10, 50}, {13, 50}}, {{20, 50}, {21, 50}, {21, 52}}, {{21, 59}, {21, 62}}}},
        {"leaving the rectangle and coming back keeps the phase",
         {{38, 5}, {50, 5}, {50, 15}, {38, 15}},
         {{{400, 150}, {397, 150}}, {{390, 150}, {387, 150}}}},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        Draw(Line(13), c.line);
        const std::vector<TPts> got = Polylines();
        // Without enough dashes the tail below would begin before the start of the vector.
        ASSERT_GE(got.size(), c.dashes.size()) << c.what;
        // The bend is near the start, so the three-point line is compared by its first dashes; the
        // other lines are compared by their last.
        if (c.line.size() == 3) {
            EXPECT_EQ(got[0], c.dashes[0]) << c.what;
            EXPECT_EQ(got[1], c.dashes[1]) << c.what;
            EXPECT_EQ(got[2], c.dashes[2]) << c.what;
        } else {
            const std::vector<TPts> tail(got.end() - long(c.dashes.size()), got.end());
            EXPECT_EQ(tail, c.dashes) << c.what;
        }
    }
}

TEST_F(LinesTest, PatternsThatCannotShowAreDrawnSolid) {
    struct Case {
        const char* what;
        uint16_t style;
        double pixelsPerMetre;
        size_t polylines;
    };
    const Case cases[] = {
        {"registered style", 13, 10, 10},
        {"style number above the registry", 99, 10, 1},
        {"solid", 0, 10, 1},
        {"period under 2 pixels", 13, 1.5, 1},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        view.WorldToCan = {0, c.pixelsPerMetre, 0, 0, 0, c.pixelsPerMetre};
        // The view is set again after its scale changes, before anything is drawn with it. At 1.5
        // pixels per metre the 1 m period covers 1.5 pixels, too few to show dashes.
        src.SetView(&view);
        Draw(Line(c.style), {{1, 5}, {11, 5}});
        EXPECT_EQ(Polylines().size(), c.polylines) << c.what;
        // The pattern number still tells after the line is finished whether it was dashed; 0 means
        // it was drawn solid.
        EXPECT_EQ(src.PrCisloVzoru != 0, c.polylines > 1) << c.what;
    }
}

TEST_F(LinesTest, HledamPrusecikyClipsToTheWorkRectangle) {
    const TDRect w = src.WorkRect();
    const TDPoint corner{w.X1, w.Y1};
    struct Case {
        const char* what;
        TDPoint p1, p2;
        int32_t n;
        TDPoint entry, exit;
    };
    // The result counts border crossings, so 0 stands for both wholly inside and wholly outside.
    // In both cases the end points come back unchanged, and a caller has to tell them apart by
    // itself. A line that merely touches a corner counts as two crossings at the same point.
    const Case cases[] = {
        {"wholly inside", {1, 1}, {5, 7}, 0, {1, 1}, {5, 7}},
        {"entering", {-10, 5}, {10, 5}, 1, {w.X1, 5}, {10, 5}},
        {"through", {-10, 5}, {50, 5}, 2, {w.X1, 5}, {w.X2, 5}},
        {"wholly outside", {-10, -5}, {-10, 5}, 0, {-10, -5}, {-10, 5}},
        {"touching a corner: the corner twice",
         {corner.X - 1, corner.Y + 1},
         {corner.X + 1, corner.Y - 1},
         2,
         corner,
         corner},
    };
    for (const Case& c : cases) {
        TDPoint exit, entry;
        // The exit comes before the entry in the argument list.
        EXPECT_EQ(src.HledamPruseciky(c.p1, c.p2, exit, entry), c.n) << c.what;
        EXPECT_NEAR(entry.X, c.entry.X, 1e-12) << c.what;
        EXPECT_NEAR(entry.Y, c.entry.Y, 1e-12) << c.what;
        EXPECT_NEAR(exit.X, c.exit.X, 1e-12) << c.what;
        EXPECT_NEAR(exit.Y, c.exit.Y, 1e-12) << c.what;
    }
}

TEST_F(LinesTest, FilledFiguresAreFilledExactlyInsideTheView) {
    struct Case {
        const char* what;
        std::vector<TDPoint> ring;
        double area; // pixels
    };
    // Areas follow from the enlarged rectangle: it is 404 x 304 pixels, and a figure starting at
    // pixel 300 keeps 402 - 300 = 102 of its width.
    const Case cases[] = {
        {"larger than the view",
         {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}, {-100, -100}},
         404 * 304},
        {"across the right border", {{30, 5}, {60, 5}, {60, 25}, {30, 25}, {30, 5}}, 102 * 200},
        {"around a corner, starting outside",
         {{50, 20}, {50, 40}, {30, 40}, {30, 20}, {50, 20}},
         (402 - 300) * (302 - 200)},
        {"wholly inside", {{1, 1}, {5, 1}, {5, 3}, {1, 3}, {1, 1}}, 40 * 20},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        Draw(Fill(), c.ring);
        const auto polys = canvas.Of(TCanvasOp::PolyPolygon);
        ASSERT_EQ(polys.size(), 1u) << c.what;
        const TPts& p = polys[0]->Points;
        // The corners are whole pixels, so the area can be compared without a tolerance.
        EXPECT_DOUBLE_EQ(Area(p), c.area) << c.what;
        for (const TPoint& q : p) {
            EXPECT_TRUE(q.X >= -2 && q.X <= 402 && q.Y >= -2 && q.Y <= 302) << c.what;
        }
        EXPECT_EQ(polys[0]->Pen.Width, 0) << "fill outlines are thin";
    }
    // The view inside the polygon: its outline is the border through all four corners, closed at
    // the first border point.
    canvas.Clear();
    Draw(Fill(), cases[0].ring);
    const TPts p = canvas.Of(TCanvasOp::PolyPolygon)[0]->Points;
    for (const TPoint& corner : TPts{{-2, -2}, {402, -2}, {402, 302}, {-2, 302}})
        EXPECT_NE(std::find(p.begin(), p.end(), corner), p.end()) << corner.X << " " << corner.Y;
    EXPECT_EQ(p.front(), p.back());
}

TEST_F(LinesTest, TickMarksAreRecordedAtEverySecondDashOnlyWhenAsked) {
    struct Case {
        uint16_t userDrawStyle;
        int32_t ticks;
    };
    // Ten dashes give five ticks. With style 0 the list stays empty although it is attached.
    const Case cases[] = {{1, 5}, {0, 0}};
    for (const Case& c : cases) {
        TMemRec ticks(sizeof(TDvaBodyDH), 16, 16);
        src.UserDrawStyle = c.userDrawStyle;
        src.mUserDrawStyle = &ticks;
        // The ticks take their pen from this template record and not from the header of the line.
        src.DvaBody.Dh.PenC = 9;
        Draw(Line(13), {{1, 5}, {11, 5}});
        ASSERT_EQ(ticks.Count(), c.ticks) << c.userDrawStyle;
        for (int32_t i = 0; i < c.ticks; ++i) {
            TDvaBodyDH r;
            ASSERT_TRUE(ticks.ReadRec(&r, i));
            // A tick stands at the middle of its dash, 1 + 0.3 / 2 = 1.15, and the next one is two
            // periods on, at 3.15. It runs from 0.1 to 0.8 m beside the line.
            EXPECT_NEAR(r.P1.X, 1.15 + 2 * i, 1e-6);
            EXPECT_NEAR(r.P1.Y, 5.1, 1e-6);
            EXPECT_NEAR(r.P2.X, 1.15 + 2 * i, 1e-6);
            EXPECT_NEAR(r.P2.Y, 5.8, 1e-6);
            EXPECT_EQ(r.Dh.PenC, 9);
        }
        src.UserDrawStyle = 0;
        // The list is local to this pass of the loop, so the source must let go of it before it is
        // destroyed.
        src.mUserDrawStyle = nullptr;
    }
}

TEST_F(LinesTest, MovesAdvanceThePhaseAndDashEndsStayOnTheLine) {
    // A move of half a period shifts the dashes by half a period.
    src.PrStartLine_({1, 5}, Line(13), 0, 1);
    // With half the period already used up, the next dash begins 0.5 m further, at pixel 15, and
    // the one after it at pixel 25.
    src.PrMoveTo_({1, 6}, 0.5);
    EXPECT_DOUBLE_EQ(src.PrStan, 0.5);
    src.PrLineTo_({3, 6});
    src.PrFinishLine_();
    src.FlushCash();
    const std::vector<TPts> got = Polylines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (TPts{{15, 60}, {18, 60}}));
    EXPECT_EQ(got[1], (TPts{{25, 60}, {28, 60}}));

    // Dash ends of a steep line lie on its pixels where a nearby pixel does.
    canvas.Clear();
    Draw(Line(13), {{1, 1}, {4, 2}});
    for (const TPts& d : Polylines())
        for (const TPoint& q : d) {
            // The line runs from (10, 10) to (40, 20), so x - 10 = 3 (y - 10) holds on it.
            // Dividing the difference by the square root of 10 gives the distance in pixels; (13,
            // 11) has distance 0.
            const double off = std::fabs((q.X - 10) * 1.0 - (q.Y - 10) * 3.0) / std::sqrt(10.0);
            EXPECT_LE(off, 0.8) << q.X << " " << q.Y;
        }
}

} // namespace
