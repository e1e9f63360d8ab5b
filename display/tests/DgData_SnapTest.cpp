/*
 * Tests how a source snaps a search position to points, segments, polylines, circles, arcs,
 * ellipses and the frames of symbols and texts. A test sets the snap kind, position and tolerance
 * in the global display state with Search, then calls a Snap method, which fills X with what was
 * hit and bl with the point to offer and its distance. Editing adds a scripted segment under edit,
 * which the extension kind prolongs onto the element. The display state, X and bl carry over
 * between calls within a test, so a mode stays on until it is switched off.
 */
#include "display/DgData.h"
#include "display/DgContext.h"

#include "DisplayFakes.h"
#include "FakeFontLib.h"
#include "display/DGBroker.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "foundation/DMath.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

using std::numbers::pi;

// A source whose element under edit is scripted: n points, the last first.
class TEditSource : public TFakeSource {
public:
    // N of 0 reports no edited element; with N of 1 only E0 counts and E1 has no meaning, which
    // the extension tests use.
    bool GetSnapEdi(int32_t, int32_t& n, TDPoint& P0, TDPoint& P1, TDPoint& P2) override {
        n = N;
        P0 = E0;
        P1 = E1;
        P2 = E2;
        return N > 0;
    }
    int32_t N = 0;
    TDPoint E0, E1, E2;
};

class SnapTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        ResetRoundState();
        broker.AddGDS(&src);
        broker.AddGDS(&edit);
    }
    void TearDown() override { ResetProgramState(); }

    void Search(uint16_t kind, const TDPoint& P, double dist) {
        Disp().HledGlob.HledPar = kind;
        Disp().HledGlob.SetHled(P, dist);
    }
    // The segment being drawn ends at P1; snapping onto it is on.
    void Editing(int32_t n, const TDPoint& P1) {
        // The type flag and the broker switch are both set, and SnapEdiGds names the source that
        // is asked for the segment. E1 is the fixed end from which the line to the search position
        // is prolonged; E0 is put far away from the elements under test.
        LibTypeCtx().HledTypAkt |= HledTypEdit;
        broker.SetSnapEdi(true);
        broker.SnapEdiGds = &edit;
        edit.N = n;
        edit.E0 = {100, 100};
        edit.E1 = P1;
    }
    TDPoint Offered() const { return bl.o.Data.P[0]; }

    // Declared before the sources and so destroyed after them, since it is given their addresses
    // in SetUp.
    TGDBroker broker;
    TFakeSource src;
    TEditSource edit;
    THledRec X;
    TBlizObj bl;
};

void ExpectPoint(const TDPoint& p, const TDPoint& q, const char* what) {
    EXPECT_NEAR(p.X, q.X, 1e-9) << what;
    EXPECT_NEAR(p.Y, q.Y, 1e-9) << what;
}

} // namespace

// A point exactly HledDist away: taken by points and segments, refused by curves.
TEST_F(SnapTest, BoundaryOfTheTolerance) {
    struct Case {
        const char* what;
        uint16_t kind;
        bool expected;
    };
    const Case cases[] = {{"point", HledVrchol, true},
                          {"segment", HledPata, true},
                          {"circle", HledPata, false},
                          {"ellipse", HledPata, false},
                          {"elliptic arc", HledPata, false}};
    for (const Case& c : cases) {
        const std::string w = c.what;
        // Both 10.5 and 0.5 are exact in binary, so the distance equals the tolerance without
        // rounding: x 10.5 against the point at 10, y 0 against the segment at 0.5, and 10.5
        // against the radius of 10 for the curves.
        Search(c.kind, {10.5, 0}, 0.5);
        bool r = false;
        if (w == "point")
            r = src.SnapPoint(0, {10, 0}, X, bl);
        else if (w == "segment")
            r = src.SnapLine(0, {0, 0.5}, {20, 0.5}, X, bl, {});
        else if (w == "circle")
            r = src.SnapKrSR(0, {0, 0}, 10, X, bl);
        else if (w == "ellipse")
            r = src.SnapEllipse(0, {0, 0}, 10, 5, 0, X, bl);
        else
            r = src.SnapElArc(0, {0, 0}, 10, 5, 0, -1, 2, X, bl);
        EXPECT_EQ(r, c.expected) << c.what;
    }
}

TEST_F(SnapTest, NoSnapKind) {
    Search(0, {1, 1}, 5);
    // A marker: SnapPoint gets index 3 but must leave this 9, whereas SnapLine writes its index
    // into TopN.
    X.TopN = 9;
    EXPECT_FALSE(src.SnapPoint(3, {1, 1}, X, bl));
    EXPECT_EQ(X.InObj, 3);
    EXPECT_EQ(X.TopN, 9) << "a point leaves the rest of the record";
    const TArrDP8 frame{TDPoint{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}};
    // With no kind set, a position inside the frame is still a hit and is itself offered,
    // unchanged.
    EXPECT_TRUE(src.SnapSyRam(0, {2, 2}, frame, X, bl));
    EXPECT_EQ(Offered(), (TDPoint{1, 1}));
    EXPECT_EQ(+bl.o.Source, src.GdsHandle());
    const TDPoint second = bl.o.Data.P[1];
    EXPECT_TRUE(IsUndefDPoint(second));
}

TEST_F(SnapTest, Segments) {
    struct Case {
        const char* what;
        uint16_t kind;
        TDPoint P, A, B;
        double dist;
        TDPoint offered;
        bool vertex;
        uint16_t achieved;
    };
    // For the midpoint and the reference point the tolerance is measured to the segment, not to
    // the point offered: (2, 0.1) gets (5, 0), 3 units away. In the corner case the position is
    // 0.11 from (0, 0), so the hit counts as a vertex although the foot (0.1, 0) is offered.
    // Beyond the end, the foot at x 10.3 is off the segment, so the end is offered from 0.32 away.
    // In the first case both ends are 0.51 away and BlizVrch stays false.
    const Case cases[] = {
        {"vertex, equidistant ends: the first", HledVrchol, {0.5, 0.1}, {0, 0}, {1, 0}, 1, {0, 0}, false, 2},
        {"vertex first", HledVrchol, {9.9, 0.1}, {0, 0}, {10, 0}, 0.5, {10, 0}, true, 2},
        {"near a corner: a vertex hit offering the foot",
         HledPata,
         {0.1, 0.05},
         {0, 0},
         {10, 0},
         0.5,
         {0.1, 0},
         true,
         2},
        {"near, within", HledPata, {5, 0.3}, {0, 0}, {10, 0}, 0.5, {5, 0}, false, 1},
        {"near, beyond the end", HledPata, {10.3, 0.1}, {0, 0}, {10, 0}, 0.5, {10, 0}, true, 2},
        {"midpoint", HledStred, {2, 0.1}, {0, 0}, {10, 0}, 0.5, {5, 0}, false, 3},
        {"reference point", HledVztazny, {8, 0.1}, {0, 0}, {10, 0}, 0.5, {0, 0}, false, 5},
    };
    for (const Case& c : cases) {
        Search(c.kind, c.P, c.dist);
        EXPECT_TRUE(src.SnapLine(4, c.A, c.B, X, bl, {})) << c.what;
        ExpectPoint(Offered(), c.offered, c.what);
        EXPECT_EQ(X.BlizVrch, c.vertex) << c.what;
        EXPECT_EQ(X.aHledPar, c.achieved) << c.what;
        EXPECT_EQ(X.TopN, 4);
    }
    Search(HledPata, {5, 0.6}, 0.5);
    EXPECT_FALSE(src.SnapLine(0, {0, 0}, {10, 0}, X, bl, {}));
}

TEST_F(SnapTest, HeldDirectionMeetsTheSegment) {
    Search(HledPata, {3.1, 0.1}, 0.5);
    EXPECT_TRUE(src.SnapLine(0, {0, 0}, {10, 0}, X, bl, {}));
    ExpectPoint(Offered(), {3.1, 0}, "free");
    broker.SetFixEdLineStat(1);
    Disp().HledGlob.FixEdLineStat = 1;
    Disp().HledGlob.FixEdLineP1 = {3, 5};
    // The held line x = 3 is given only down to y 0.2, short of the segment, and is prolonged to
    // meet it at (3, 0).
    Disp().HledGlob.FixEdLineP2 = {3, 0.2};
    EXPECT_TRUE(src.SnapLine(0, {0, 0}, {10, 0}, X, bl, {}));
    ExpectPoint(Offered(), {3, 0}, "held");
    EXPECT_TRUE(src.SnapLine(0, {0, 0}, {10, 0}, X, bl, TShiftState{ssCtrl}));
    ExpectPoint(Offered(), {3.1, 0}, "Ctrl ignores the held direction");
}

TEST_F(SnapTest, ExtensionOntoTheSegment) {
    Search(HledDotazeni, {5.1, 0.3}, 0.5);
    Editing(2, {5, 5});
    EXPECT_TRUE(src.SnapLine(0, {0, 0}, {10, 0}, X, bl, {}));
    // From (5, 5) to the position, x grows by 0.1 while y falls by 4.7; falling all 5 units to the
    // segment gives x = 5 + 0.1 * 5 / 4.7, about 5.106, not the foot at 5.1.
    ExpectPoint(Offered(), {5 + 0.1 * 5 / 4.7, 0}, "the prolongation meets the segment");
    EXPECT_TRUE(X.JePrus);
    EXPECT_EQ(X.aHledPar, HledDotazeni);
    // The distance runs from the position to that intersection: the last 0.3 of the fall adds
    // 0.0064 in x, so it is slightly more than 0.3.
    EXPECT_NEAR(bl.d_o, std::hypot(0.1 * 0.3 / 4.7, 0.3), 1e-6);

    edit.N = 1; // only the last vertex: no prolongation
    // The foot is 0.3 away and within the tolerance, yet it is not offered in place of the missing
    // prolongation.
    EXPECT_FALSE(src.SnapLine(0, {0, 0}, {10, 0}, X, bl, {}));
    edit.N = 0;
    EXPECT_FALSE(src.SnapLine(0, {0, 0}, {10, 0}, X, bl, {}));

    // With edit snapping off, the two scripted points are ignored and the extension kind falls
    // back to the foot.
    LibTypeCtx().HledTypAkt &= ~HledTypEdit;
    broker.SetSnapEdi(false);
    edit.N = 2;
    EXPECT_TRUE(src.SnapLine(0, {0, 0}, {10, 0}, X, bl, {})) << "the general rules";
    ExpectPoint(Offered(), {5.1, 0}, "the foot");
    EXPECT_FALSE(X.JePrus);
}

TEST_F(SnapTest, DigitisingVertices) {
    broker.Digitalizace = true;
    LibTypeCtx().HledTypAkt |= HledTypEdit;
    struct Case {
        TDPoint P;
        TDPoint offered;
        uint16_t achieved;
        bool vertex;
    };
    // In this mode a vertex search also accepts the foot: (5, 0.2) has no end within 0.5 and gets
    // (5, 0), while (0.1, 0.2) is 0.22 from (0, 0) and gets that vertex.
    const Case cases[] = {{{5, 0.2}, {5, 0}, HledPata, false}, {{0.1, 0.2}, {0, 0}, HledVrchol, true}};
    for (const Case& c : cases) {
        Search(HledVrchol, c.P, 0.5);
        EXPECT_TRUE(src.SnapLine(0, {0, 0}, {10, 0}, X, bl, {}));
        ExpectPoint(Offered(), c.offered, "digitising");
        EXPECT_EQ(X.aHledPar, c.achieved);
        EXPECT_EQ(X.BlizVrch, c.vertex);
    }
    Search(HledVrchol, {5, 0.7}, 0.5);
    EXPECT_FALSE(src.SnapLine(0, {0, 0}, {10, 0}, X, bl, {}));

    // An ellipse takes the foot as an accepted point.
    Search(HledVrchol, {0.1, 5.2}, 0.5);
    EXPECT_TRUE(src.SnapEllipse(0, {0, 0}, 10, 5, 0, X, bl));
    EXPECT_TRUE(X.JePrus);
    EXPECT_TRUE(X.InObj & 2);
}

TEST_F(SnapTest, Polylines) {
    const TDPoint pl[] = {{0, 0}, {10, 0}, {10, 10}, {20, 10}};
    // The middle segment's foot lies beyond its end; the last segment takes the point.
    Search(HledPata, {10.1, 10.2}, 0.5);
    EXPECT_TRUE(src.SnapLineString(2, pl, 4, X, bl));
    ExpectPoint(Offered(), {10.1, 10}, "last segment");
    EXPECT_EQ(X.iHrany, 2);
    // The middle segment's end at (10, 10) is also within the tolerance, 0.22 away, yet a single
    // candidate is counted.
    EXPECT_EQ(broker.W_BlObj->nBlizObj, 1);
    EXPECT_EQ(X.TopN, 2);

    Search(HledVrchol, {9.9, 0.2}, 0.5);
    EXPECT_TRUE(src.SnapLineString(0, pl, 4, X, bl));
    ExpectPoint(Offered(), {10, 0}, "vertex");
    EXPECT_EQ(bl.o.Data.iVert(), 1);
    EXPECT_EQ(X.ia, 1);

    // Emptied so that the count of 1 below comes from the centroid alone.
    src.BlObj->Clear();
    Search(HledTeziste, {5, 0.1}, 0.5);
    EXPECT_TRUE(src.SnapLineString(0, pl, 4, X, bl));
    // The four points average to (10, 5), far outside the tolerance; being 0.1 from the first
    // segment is enough.
    ExpectPoint(Offered(), {10, 5}, "centroid");
    EXPECT_EQ(src.BlObj->nBlizObj, 1) << "straight into the source's finder";
    EXPECT_EQ(X.aHledPar, HledTeziste);

    Search(HledPata, {0.2, 0.1}, 0.5);
    EXPECT_TRUE(src.SnapLineString(0, pl, 1, X, bl));
    ExpectPoint(Offered(), {0, 0}, "one point");
    EXPECT_FALSE(src.SnapLineString(0, pl, 0, X, bl));
    Search(HledPata, {5, 5}, 0.5);
    EXPECT_FALSE(src.SnapLineString(0, pl, 4, X, bl));
}

TEST_F(SnapTest, Circles) {
    const TDPoint onCircle{10.05 * std::cos(0.1), 10.05 * std::sin(0.1)};
    struct Case {
        const char* what;
        uint16_t kind;
        TDPoint P;
        TDPoint offered;
        uint16_t ia;
    };
    // Axis points are numbered anticlockwise from 0 on the positive x axis, so (-10, 0) is 2 and
    // (0, -10) is 3; the centre gives 5. The diagonal position (7.1, 7.1) is equally far from
    // points 0 and 1 and goes to 1. As a reference the centre is found from a position beside it,
    // under HledTeziste from a position on the curve.
    const Case cases[] = {
        {"midpoint of the quarter", HledStred, onCircle, {10 * std::cos(pi / 4), 10 * std::sin(pi / 4)}, 0},
        {"foot", HledPata, {0, -10.2}, {0, -10}, 3},
        {"axis point", HledVrchol, {-9.9, 0.3}, {-10, 0}, 2},
        {"centre as reference", HledVztazny, {0.1, 0.1}, {0, 0}, 5},
        {"the quadrant's middle belongs to the later axis point", HledTeziste, {7.1, 7.1}, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        Search(c.kind, c.P, 0.5);
        EXPECT_TRUE(src.SnapKrSR(0, {0, 0}, 10, X, bl)) << c.what;
        ExpectPoint(Offered(), c.offered, c.what);
        EXPECT_EQ(X.ia, c.ia) << c.what;
    }
    Search(HledPata, {3, 3}, 0.5);
    EXPECT_FALSE(src.SnapKrSR(0, {0, 0}, 10, X, bl));
    // InObj is set even though the snap is refused: (3, 3) lies 4.24 from the centre.
    EXPECT_EQ(X.InObj, 1) << "inside";
}

TEST_F(SnapTest, ExtensionOntoACircle) {
    const TDPoint P{0.3, 10.4};
    Search(HledDotazeni, P, 0.5);
    Editing(2, {0, 20});
    EXPECT_TRUE(src.SnapKrSR(0, {0, 0}, 10, X, bl));
    const TDPoint I = Offered();
    EXPECT_NEAR(std::hypot(I.X, I.Y), 10, 1e-9);
    // The cross product of I - P and P1 - P is zero when the three points are in line.
    EXPECT_NEAR((I.X - P.X) * (20 - P.Y) - (I.Y - P.Y) * (0 - P.X), 0, 1e-9) << "on the line P-P1";
    // The nearly vertical line cuts the circle at the top and at the bottom; the position is at
    // the top.
    EXPECT_GT(I.Y, 0) << "the nearer intersection";
    EXPECT_TRUE(X.JePrus);
    EXPECT_EQ(X.aHledPar, HledDotazeni);
    EXPECT_TRUE(X.InObj & 2);
}

TEST_F(SnapTest, ExtensionWithoutTheEditedSegmentOffersTheAxisPoint) {
    // This is 0.07 from (10, 0), so the axis point stands in for the prolongation. The later
    // position (7.2, 7.2) is only 0.18 off the circle but near no axis point, and is refused.
    Search(HledDotazeni, {10.05, 0.05}, 0.5);
    Editing(1, {});
    EXPECT_TRUE(src.SnapKrSR(0, {0, 0}, 10, X, bl));
    ExpectPoint(Offered(), {10, 0}, "axis point within the end tolerance");
    EXPECT_EQ(X.aHledPar, HledVrchol);
    Search(HledDotazeni, {7.2, 7.2}, 0.5);
    EXPECT_FALSE(src.SnapKrSR(0, {0, 0}, 10, X, bl));
}

TEST_F(SnapTest, ArcsThroughThreePoints) {
    // The points split the circle into parts counted from 1: part 1 runs from a1 to a2, and part 3
    // is the lower half from a3 back to a1.
    const TDPoint a1{10, 0}, a2{0, 10}, a3{-10, 0};
    Search(HledStred, {9, 4.5}, 0.5); // near the first part, at about 0.46 rad
    EXPECT_TRUE(src.SnapKr3B(0, a1, a2, a3, X, bl, true));
    EXPECT_EQ(X.ia, 1);
    ExpectPoint(Offered(), {10 * std::cos(pi / 4), 10 * std::sin(pi / 4)}, "middle of part 1");
    Search(HledVrchol, {0.002, 10.002}, 0.5);
    EXPECT_TRUE(src.SnapKr3B(0, a1, a2, a3, X, bl, true));
    ExpectPoint(Offered(), a2, "defining point");
    EXPECT_EQ(X.iv, 1);
    // The position is 0.0028 from a2, and so close a hit counts as distance 0.
    EXPECT_FLOAT_EQ(bl.d_o, 0);
    // Lies 0.12 outside the lower half, which the three points do not span, so the closing part is
    // snapped to as well. It is 3 in ia but 2 in iHrany, which counts from 0.
    Search(HledPata, {-5, -8.8}, 0.5);
    EXPECT_TRUE(src.SnapKr3B(0, a1, a2, a3, X, bl, true));
    EXPECT_EQ(X.ia, 3);
    EXPECT_EQ(X.iHrany, 2);

    // Collinear points: the two chords, never an exception.
    Search(HledPata, {7, 0.1}, 0.5);
    // No circle passes through three points in one line, so the chords (0, 0)-(5, 0) and (5,
    // 0)-(10, 0) replace it, and x 7 is on the second.
    EXPECT_NO_THROW(EXPECT_TRUE(src.SnapKr3B(0, {0, 0}, {5, 0}, {10, 0}, X, bl, true)));
    ExpectPoint(Offered(), {7, 0}, "second chord");
    EXPECT_EQ(X.ia, 2);
    EXPECT_EQ(X.iv, 1);
    Search(HledPata, {7, 3}, 0.5);
    // The last two points coincide, so the second chord has no length; with the position 3 units
    // away the answer is a plain refusal.
    EXPECT_NO_THROW(EXPECT_FALSE(src.SnapKr3B(0, {0, 0}, {5, 0}, {5, 0}, X, bl, true)));
}

TEST_F(SnapTest, Ellipses) {
    Search(HledVrchol, {0.2, 5.2}, 0.5);
    EXPECT_TRUE(src.SnapEllipse(0, {0, 0}, 10, 5, 0, X, bl));
    ExpectPoint(Offered(), {0, 5}, "axis vertex");
    EXPECT_EQ(X.aHledPar, HledVrchol);
    Search(HledTeziste, {-10.2, 0}, 0.5);
    EXPECT_TRUE(src.SnapEllipse(0, {0, 0}, 10, 5, 0, X, bl));
    ExpectPoint(Offered(), {0, 0}, "centre");
    Search(HledPata, {9.8, 0}, 0.5);
    EXPECT_TRUE(src.SnapEllipse(0, {0, 0}, 10, 5, 0, X, bl));
    EXPECT_EQ(X.InObj, 3) << "inside";

    // The reference point of an arc is its start, far from this position near the top; only
    // nearness to the curve counts.
    Search(HledVztazny, {0.1, 5.1}, 0.5);
    EXPECT_TRUE(src.SnapElArc(0, {0, 0}, 10, 5, 0, 0, pi, X, bl));
    ExpectPoint(Offered(), {10, 0}, "start of the arc");
    // This is 0.1 from the full ellipse, but on the lower half, outside the range from 0 to pi.
    Search(HledDotazeni, {0.1, -5.1}, 0.5);
    EXPECT_FALSE(src.SnapElArc(0, {0, 0}, 10, 5, 0, 0, pi, X, bl)) << "beyond the arc";
}

TEST_F(SnapTest, SymbolAndTextFrames) {
    const TArrDP8 frame{TDPoint{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}};
    TFakeFontLib font;
    TGdsTxParam tx;
    tx.mx = 2;
    tx.my = 1;
    const TRectRam text = font.GdsTextRamMP(&src, tx, {0, 0}, "AB", 0); // 4 by 1, the top at y -1
    struct Case {
        const char* what;
        bool isText;
        uint16_t kind;
        TDPoint P;
        uint8_t centr;
        TDPoint offered;
        float d_o;
        uint8_t InObj;
    };
    // For the symbol, (9, -0.1) is 0.1 from the edge (0, 0)-(10, 0), and that distance is reported
    // except for the insertion point, where it is measured to the offered (2, 2): hypot(7, 2.1) =
    // 7.3082, accepted although the tolerance is 0.5. HledStred gives a corner for a symbol but
    // the middle of the edge for a text. Inside a frame the distance is 0 and InObj is 3.
    // Justification chooses the text's reference point: 16 the middle of the base line, 80 the
    // middle of the box, and the unknown 7 the search position itself.
    const Case cases[] = {
        {"symbol: the end corner of the edge", false, HledStred, {9, -0.1}, 0, {10, 0}, 0.1f, 0},
        {"symbol: insertion point", false, HledVrchol, {9, -0.1}, 0, {2, 2}, 7.3082f, 0},
        {"symbol: centre", false, HledTeziste, {9, -0.1}, 0, {5, 2.5}, 0.1f, 0},
        {"symbol: inside", false, HledPata, {5, 2.5}, 0, {5, 0}, 0, 3},
        {"text: the middle of the base line", true, HledStred, {3.5, 0.1}, 0, {2, 0}, 0.1f, 0},
        {"text: the far corner of the top", true, HledVrchol, {3.5, -1.1}, 0, {4, -1}, 0.1f, 0},
        {"text: the near corner of the base line", true, HledVrchol, {3.5, 0.1}, 0, {4, 0}, 0.1f, 0},
        {"text: inside", true, HledTeziste, {1, -0.5}, 0, {2, -0.5}, 0, 3},
        {"text: justification 16, the middle of the base line", true, HledVztazny, {1, -0.5}, 16, {2, 0}, 0, 3},
        {"text: justification 80", true, HledVztazny, {1, -0.5}, 80, {2, -0.5}, 0, 3},
        {"text: unknown justification", true, HledVztazny, {1, -0.5}, 7, {1, -0.5}, 0, 3},
    };
    for (const Case& c : cases) {
        Search(c.kind, c.P, 0.5);
        const bool r =
            c.isText ? src.SnapText(0, text, c.centr, X, bl) : src.SnapSyRam(0, {2, 2}, frame, X, bl);
        EXPECT_TRUE(r) << c.what;
        ExpectPoint(Offered(), c.offered, c.what);
        EXPECT_NEAR(bl.d_o, c.d_o, 1e-3) << c.what;
        EXPECT_EQ(X.InObj, c.InObj) << c.what;
    }
    Search(HledPata, {20, 20}, 0.5);
    EXPECT_FALSE(src.SnapSyRam(0, {2, 2}, frame, X, bl));
    EXPECT_FALSE(src.SnapText(0, text, 0, X, bl));
}
