#include "display/DFillPol.h"

#include "DrawFixture.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgData.h"
#include "foundation/DLibType.h"
#include "foundation/DLibType_Styles.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/testsupport/CanvasRecording.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <stdexcept>
#include <tuple>
#include <vector>

using namespace tarvo;
using namespace tarvo::platform;

namespace {

using std::numbers::pi;

// A batch of rings as the cache hands it over.
struct TBatch {
    std::vector<TPoint> Points;
    std::vector<int32_t> Counts;

    TBatch& Ring(std::initializer_list<TPoint> ring) {
        Points.insert(Points.end(), ring);
        Counts.push_back(int32_t(ring.size()));
        return *this;
    }
};

THatchRings Loaded(const TBatch& b, double angle = 0) {
    THatchRings r;
    r.Load(b.Points.data(), b.Counts.data(), int32_t(b.Counts.size()));
    r.Rotate(angle);
    return r;
}

std::vector<double> Ys(const std::vector<TPrusecik>& c, int64_t h) {
    std::vector<double> y;
    for (const TPrusecik& p : c) {
        EXPECT_EQ(p.X, double(h));
        y.push_back(p.Y);
    }
    return y;
}

} // namespace

TEST(DFillPol, SortCompY) {
    const TPrusecik a{5, 1}, b{0, 2}, c{9, 1};
    EXPECT_EQ(TCompObj::SortCompY(&a, &b), -1);
    EXPECT_EQ(TCompObj::SortCompY(&b, &a), 1);
    EXPECT_EQ(TCompObj::SortCompY(&a, &c), 0);
}

TEST(DFillPol, FirstHatchLine) {
    struct Case {
        int64_t anchor, spacing;
        int32_t xmin;
        int64_t first;
    };
    const Case cases[] = {
        {1, 6, 10, 13}, {-5, 6, 10, 13}, {13, 6, 13, 13},    {0, 6, -7, -6},
        {0, 6, -6, -6}, {0, 6, 0, 0},    {1000003, 6, 5, 7}, {-1000001, 4, -3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstHatchLine(c.anchor, c.spacing, c.xmin), c.first) << c.anchor << " " << c.xmin;
}

TEST(DFillPol, CrossingsFollowTheVertexRules) {
    const TBatch square = TBatch().Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const TBatch diamond = TBatch().Ring({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    // A square notched from the top down to its centre (5, 5).
    const TBatch notched = TBatch().Ring({{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}});
    // An L: its inner corner's upright side runs along x = 5 between (5, 10) and (5, 5).
    const TBatch ell = TBatch().Ring({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 5}, {0, 5}});
    const TBatch ring = TBatch()
                            .Ring({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}})
                            .Ring({{10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}});
    // Two squares side by side: their common edge is crossed twice in one point.
    const TBatch twins =
        TBatch().Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}).Ring({{0, 10}, {10, 10}, {10, 20}, {0, 20}});
    const TBatch flat = TBatch().Ring({{0, 5}, {10, 5}, {5, 5}});
    struct Case {
        const char* what;
        const TBatch* batch;
        int64_t h;
        std::vector<double> ys;
    };
    const Case cases[] = {
        {"square inside", &square, 4, {0, 10}},
        {"along a side", &square, 0, {}},
        {"along the far side", &square, 10, {}},
        {"outside", &square, 11, {}},
        {"through two corners", &diamond, 5, {0, 10}},
        {"slanted sides", &diamond, 2, {3, 7}},
        {"touching a corner", &diamond, 0, {}},
        {"touching the far corner", &diamond, 10, {}},
        {"through the notch's tip", &notched, 5, {0, 5}},
        {"beside the tip", &notched, 3, {0, 7}},
        {"a run passed through", &ell, 5, {0, 10}},
        {"a run touched", &ell, 10, {}},
        {"in the lower arm", &ell, 2, {0, 5}},
        {"in the upper arm", &ell, 7, {0, 10}},
        {"the hole stays empty", &ring, 15, {0, 10, 20, 30}},
        {"along the hole's side", &ring, 10, {0, 30}},
        {"across the common edge", &twins, 5, {0, 10, 10, 20}},
        {"a flat ring encloses nothing", &flat, 5, {}},
    };
    for (const Case& c : cases) {
        THatchRings r = Loaded(*c.batch);
        EXPECT_EQ(Ys(r.Crossings(c.h), c.h), c.ys) << c.what;
    }
}

TEST(DFillPol, LinesWalkTheFigureInOrder) {
    // Walking the lines one after the other gives what every line gives on its own.
    const TBatch b =
        TBatch().Ring({{0, 0}, {40, 0}, {40, 40}, {20, 10}, {0, 40}}).Ring({{100, 5}, {120, 5}, {110, 25}});
    THatchRings walk = Loaded(b);
    EXPECT_EQ(walk.XMin(), 0);
    EXPECT_EQ(walk.XMax(), 120);
    for (int64_t h = -3; h <= 123; h += 3) {
        THatchRings single = Loaded(b);
        EXPECT_EQ(Ys(walk.Crossings(h), h), Ys(single.Crossings(h), h)) << h;
    }
}

TEST(DFillPol, RotationTurnsTheLinesAndRoundsToPixels) {
    const TBatch b = TBatch().Ring({{0, 0}, {10, 0}, {10, 4}, {0, 4}});
    // A quarter turn: x' = -y, so the lines x' = H run along the device's X axis at y = -H.
    THatchRings r = Loaded(b, pi / 2);
    EXPECT_EQ(r.XMin(), -4);
    EXPECT_EQ(r.XMax(), 0);
    EXPECT_EQ(Ys(r.Crossings(-2), -2), (std::vector<double>{0, 10}));
    // An eighth of a turn: the corner (10, 4) goes to (4.24, 9.90), rounded to (4, 10).
    THatchRings d = Loaded(b, pi / 4);
    EXPECT_EQ(d.XMin(), -3);
    EXPECT_EQ(d.XMax(), 7);
}

TEST(DFillPol, RingsOfFewerThanThreePointsAreIgnored) {
    const TBatch b =
        TBatch().Ring({{0, 0}, {10, 10}}).Ring({{50, 0}}).Ring({{20, 0}, {30, 0}, {30, 10}, {20, 10}});
    THatchRings r = Loaded(b);
    EXPECT_EQ(r.XMin(), 20);
    EXPECT_EQ(Ys(r.Crossings(25), 25), (std::vector<double>{0, 10}));
    THatchRings none = Loaded(TBatch().Ring({{0, 0}, {10, 10}}));
    EXPECT_TRUE(none.Empty());
}

TEST(DFillPol, MoreThanAHundredCrossingsOnOneLine) {
    // A comb of 80 teeth: the line through them crosses the outline 160 times.
    TBatch b;
    b.Points.push_back({0, 0});
    for (int32_t t = 0; t < 80; ++t) {
        const int32_t y = 10 * t;
        b.Points.insert(b.Points.end(), {{20, y}, {20, y + 5}, {0, y + 5}, {0, y + 10}});
    }
    b.Points.push_back({-10, 800});
    b.Points.push_back({-10, 0});
    b.Counts.push_back(int32_t(b.Points.size()));
    THatchRings r = Loaded(b);
    const std::vector<double> ys = Ys(r.Crossings(10), 10);
    ASSERT_EQ(ys.size(), 160u);
    for (size_t i = 0; i < ys.size(); ++i)
        EXPECT_EQ(ys[i], 5.0 * double(i)) << i;
}

// ---- The fill through a source's line calls

namespace {

// Records the fill state of every pen the cache asks for, and can fail there.
class THatchSource : public test::TFakeSource {
public:
    void SetCanProperties(const TDispHdr& Hdr, uint8_t Cerna) override {
        Pens.push_back({Hdr, JeFillState});
        if (FailAt > 0 && int32_t(Pens.size()) == FailAt)
            throw std::runtime_error("no pen");
        TGDSource::SetCanProperties(Hdr, Cerna);
    }
    struct TPenUse {
        TDispHdr Hdr;
        bool FillState;
    };
    std::vector<TPenUse> Pens;
    int32_t FailAt = 0;
};

// What a thin line paints: an upright or level run of pixels (the device leaves out the last point,
// which the cache has moved one pixel on).
struct TRun {
    bool Level; // along X
    int32_t At; // the Y of a level run, the X of an upright one
    int32_t Lo, Hi;
    friend bool operator==(const TRun&, const TRun&) = default;
    friend bool operator<(const TRun& a, const TRun& b) {
        return std::tie(a.Level, a.At, a.Lo, a.Hi) < std::tie(b.Level, b.At, b.Lo, b.Hi);
    }
};

// One pixel per metre, world and canvas axes alike, a clip of 200 x 200 pixels and 0.25 mm pixels:
// hatch lines of 1.5 mm lie 6 pixels apart, on multiples of 6 from the origin.
class HatchFillTest : public test::TDrawTest<THatchSource> {
protected:
    void SetUpView() override {
        view.SetClipRect({0, 0, 200, 200});
        view.WorldToCan = {0, 1, 0, 0, 0, 1};
        view.PixMM = 0.25;
    }
    void SetUp() override {
        TDrawTest::SetUp();
        src.CorrectEndLine = true;
    }
    void TearDown() override {
        TDrawTest::TearDown();
        ResetDLibType();
    }

    // A figure of these rings filled with the hatch, drawn through the cache and flushed.
    void Hatch(int32_t number, std::initializer_list<std::vector<TPoint>> rings) {
        TDispHdr h;
        h.PenC = 3;
        h.BruC = 9;
        h.BruS = uint16_t(0x8000 | (number - 1));
        src.SetCashProperties(h, 0);
        for (const std::vector<TPoint>& ring : rings) {
            src.MoveTo_(ring[0]);
            for (size_t i = 1; i < ring.size(); ++i)
                src.LineTo_(ring[i]);
            src.LineTo_(ring[0]);
        }
        src.FlushCash();
    }
    static std::vector<TPoint> Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    }
    // The painted runs of one line batch, sorted; every polyline must be one level or upright run.
    std::vector<TRun> Runs(size_t call) const {
        std::vector<TRun> runs;
        const TCanvasCall& c = *canvas.Of(TCanvasOp::PolyPolyline).at(call);
        size_t at = 0;
        for (int32_t n : c.Counts) {
            EXPECT_EQ(n, 2);
            const TPoint a = c.Points[at], b = c.Points[at + 1];
            at += size_t(n);
            EXPECT_TRUE(a.X == b.X || a.Y == b.Y);
            const bool level = a.Y == b.Y;
            const int32_t from = level ? a.X : a.Y, to = level ? b.X : b.Y;
            const int32_t last = to > from ? to - 1 : to + 1;
            runs.push_back({level, level ? a.Y : a.X, std::min(from, last), std::max(from, last)});
        }
        std::sort(runs.begin(), runs.end());
        return runs;
    }
};

} // namespace

TEST_F(HatchFillTest, LinesOfOneAndAHalfMillimetreLieSixPixelsApart) {
    Hatch(3, {Box(10, 10, 60, 60)});
    ASSERT_EQ(canvas.Count(TCanvasOp::PolyPolygon), 0u);
    ASSERT_EQ(canvas.Count(TCanvasOp::PolyPolyline), 1u);
    std::vector<TRun> expected;
    for (int32_t y = 12; y <= 54; y += 6)
        expected.push_back({true, y, 10, 60}); // the side at y = 60 only touches its line
    EXPECT_EQ(Runs(0), expected);
    const TCanvasCall& c = *canvas.Of(TCanvasOp::PolyPolyline)[0];
    EXPECT_EQ(c.Pen.Color, PaletteCtx().MapColors[9]) << "drawn in the fill colour";
    EXPECT_EQ(c.Pen.Width, 0) << "weight 2 is thin here";
}

TEST_F(HatchFillTest, AGridInTheRingAroundAHole) {
    Hatch(7, {Box(2, 2, 58, 58), Box(20, 20, 40, 40)});
    ASSERT_EQ(canvas.Count(TCanvasOp::PolyPolyline), 2u) << "one batch per family";
    std::vector<TRun> level, upright;
    for (int32_t k = 6; k <= 54; k += 6) {
        if (k > 20 && k < 40) {
            level.push_back({true, k, 2, 20});
            level.push_back({true, k, 40, 58});
            upright.push_back({false, k, 2, 20});
            upright.push_back({false, k, 40, 58});
        } else {
            level.push_back({true, k, 2, 58});
            upright.push_back({false, k, 2, 58});
        }
    }
    std::sort(level.begin(), level.end());
    std::sort(upright.begin(), upright.end());
    EXPECT_EQ(Runs(0), level);
    EXPECT_EQ(Runs(1), upright);
}

TEST_F(HatchFillTest, AVertexOnALineNeitherDoublesNorDropsASegment) {
    // The diamond's top and bottom lie on the line x = 30, its side corners touch x = 18 and x = 42.
    Hatch(4, {{{30, 6}, {42, 18}, {30, 30}, {18, 18}}});
    ASSERT_EQ(canvas.Count(TCanvasOp::PolyPolyline), 1u);
    const std::vector<TRun> expected = {{false, 24, 12, 24}, {false, 30, 6, 30}, {false, 36, 12, 24}};
    EXPECT_EQ(Runs(0), expected);
}

TEST_F(HatchFillTest, NeighboursWithTheSameHatchLineUp) {
    src.CorrectEndLine = false; // the polylines end exactly where the lines leave the figures
    Hatch(6, {Box(6, 10, 30, 70)});
    const auto left = Polylines();
    Hatch(6, {Box(30, 10, 54, 70)});
    const auto right = Polylines(1);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    // Every diagonal that reaches the common edge goes on in the other figure from the same pixel.
    int32_t met = 0;
    for (const auto& l : left) {
        ASSERT_EQ(l.size(), 2u);
        const int32_t dx = l.back().X - l.front().X, dy = l.back().Y - l.front().Y;
        if (std::abs(dx) >= 5) {
            EXPECT_NEAR(dy / double(dx), -1, 0.15) << "at 50 gon";
        }
        for (const TPoint& p : {l.front(), l.back()}) {
            if (p.X < 29)
                continue;
            const bool goesOn = std::any_of(right.begin(), right.end(),
                                            [&](const auto& r) { return r.front() == p || r.back() == p; });
            EXPECT_TRUE(goesOn) << p.X << ", " << p.Y;
            ++met;
        }
    }
    EXPECT_EQ(met, 7); // the lines x + y = 6k·√2 for k = 5 to 11 cross x = 30 between 10 and 70
}

TEST_F(HatchFillTest, FamiliesAreSolidWhateverTheirStyle) {
    // Style 12 (7 mm dashes, 3 mm gaps) is dashed at this scale when a plain line uses it.
    TDispHdr dashed;
    dashed.PenC = 3;
    dashed.PenS = 12;
    dashed.BruS = 1;
    src.PrStartLine_({10, 100}, dashed, 0, 1);
    src.PrLineTo_({150, 100});
    src.PrFinishLine_();
    src.FlushCash();
    ASSERT_GT(Polylines().size(), 2u);
    canvas.Clear();

    Hatch(3, {Box(10, 10, 60, 60)});
    const std::vector<TRun> solid = Runs(0);
    canvas.Clear();
    TSrafa styled;
    styled.Pocet = 1;
    styled.Rozestup[0] = 1.5;
    styled.Smer[0] = 0;
    styled.Styl[0] = 12;
    const int32_t number = PridejSrafu(styled);
    ASSERT_GT(number, 8);
    src.Pens.clear();
    Hatch(number, {Box(10, 10, 60, 60)});
    EXPECT_EQ(Runs(0), solid);
    ASSERT_FALSE(src.Pens.empty());
    EXPECT_EQ(+src.Pens.back().Hdr.PenS, 0) << "the pen is solid";
    EXPECT_TRUE(src.Pens.back().FillState);
    EXPECT_FALSE(src.JeFillState);
}

TEST_F(HatchFillTest, EmptyPatternsDrawNothing) {
    TSrafa none; // registered without families
    const int32_t empty = PridejSrafu(none);
    TSrafa flat; // one family without spacing
    flat.Pocet = 1;
    const int32_t unspaced = PridejSrafu(flat);
    for (int32_t number : {1, 2, 40, empty, unspaced, 65, 30000}) {
        canvas.Clear();
        src.Pens.clear();
        Hatch(number, {Box(10, 10, 60, 60)});
        EXPECT_EQ(canvas.Count(TCanvasOp::PolyPolyline), 0u) << number;
        EXPECT_EQ(canvas.Count(TCanvasOp::PolyPolygon), 0u) << number;
        for (const auto& pen : src.Pens)
            EXPECT_FALSE(pen.FillState) << number;
    }
}

TEST_F(HatchFillTest, TheFillStateEndsWhenDrawingFails) {
    src.FailAt = 2; // the first pen is the hatched batch's own, the second the first family's
    EXPECT_THROW(Hatch(7, {Box(2, 2, 58, 58)}), std::runtime_error);
    ASSERT_EQ(src.Pens.size(), 2u);
    EXPECT_FALSE(src.Pens[0].FillState);
    EXPECT_TRUE(src.Pens[1].FillState);
    EXPECT_FALSE(src.JeFillState);
    ResetDrawCash();
    src.FailAt = 0;
    canvas.Clear();
    Hatch(3, {Box(10, 10, 60, 60)});
    EXPECT_EQ(Runs(0).size(), 8u) << "the next fill draws as usual";
}

TEST_F(HatchFillTest, WithoutAViewNothingIsDrawn) {
    const TPoint pts[] = {{0, 0}, {10, 0}, {10, 10}};
    const int32_t counts[] = {3};
    TDispHdr h;
    h.BruS = 6;
    HatchFill(&src, nullptr, h, 0, pts, counts, 1);
    HatchFill(nullptr, &view, h, 0, pts, counts, 1);
    EXPECT_TRUE(canvas.Calls.empty());
    EXPECT_FALSE(src.JeFillState);
}
