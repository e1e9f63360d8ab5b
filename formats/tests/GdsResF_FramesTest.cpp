#include "formats/GdsResF.h"

#include "GdsFontFixtures.h"
#include "display/DGBroker_View.h"
#include "display/tests/DrawFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarvo {
namespace {

using namespace tarvo::test;
constexpr double FramePi = std::numbers::pi;

void ExpectPoint(const TDPoint& got, const TDPoint& want, const std::string& what) {
    EXPECT_NEAR(got.X, want.X, 1e-9) << what;
    EXPECT_NEAR(got.Y, want.Y, 1e-9) << what;
}

// The layout of a text frame: the corners at 0, 2, 4, 6, the first again at 8, side middles and the
// centre.
void ExpectLayout(const TRectRam& r) {
    ExpectPoint(r[8], r[0], "8 repeats 0");
    for (int i = 0; i < 4; ++i) {
        const TDPoint& a = r[size_t(2 * i)];
        const TDPoint& b = r[size_t(2 * i + 2)];
        ExpectPoint(r[size_t(2 * i + 1)], {(a.X + b.X) / 2, (a.Y + b.Y) / 2}, "side middle");
    }
    ExpectPoint(r[9], {(r[0].X + r[4].X) / 2, (r[0].Y + r[4].Y) / 2}, "centre");
}

TGdsTxParam Factors(double mx, double my, uint16_t fc = 0, double ext = 0) {
    TGdsTxParam t;
    t.mx = mx;
    t.my = my;
    t.fc = fc;
    t.ExtMez = ext;
    return t;
}

TEST(TextFrames, FirstFamilyInDrawingCoordinates) {
    TLoadedFont f(TextFontAB()); // "AB": W 210 (100 and the ink of "B"), H 100, koef 1 / 100
    TRectRam r{};
    ASSERT_TRUE(f->TextRam(Factors(1, 1), {5, 7}, "AB", FramePi / 2, r));
    ExpectPoint(r[0], {5, 7}, "c0");
    ExpectPoint(r[2], {5 - 1.0, 7}, "c1 = P + (-H koef, 0)");
    ExpectPoint(r[6], {5, 7 - 2.1}, "c3 = P + (0, -W koef)");
    ExpectPoint(r[4], {5 - 1.0, 7 - 2.1}, "c2");
    ExpectLayout(r);
}

TEST(TextFrames, MarginsLengthenTheEndsAndHeightenTopAndBottom) {
    TLoadedFont f(TextFontAB());
    TRectRam plain{}, wide{};
    ASSERT_TRUE(f->TextRamMP(Factors(1, 1), {0, 0}, "AB", 3 * FramePi / 2, plain));
    ASSERT_TRUE(f->TextRamMPEx(Factors(1, 1), {0, 0}, "AB", 3 * FramePi / 2, 10, 20, wide));
    ExpectLayout(wide);
    // At Rot = 3 pi / 2 the local frame is the drawing frame: x along, y across; 100 units are 1.
    ExpectPoint(plain[0], {0, 0}, "c0");
    ExpectPoint(plain[2], {0, -1}, "c1");
    ExpectPoint(plain[4], {2.1, -1}, "c2");
    ExpectPoint(wide[0], {-0.1, 0.2}, "c0 with margins");
    ExpectPoint(wide[2], {-0.1, -1.2}, "c1 with margins");
    ExpectPoint(wide[4], {2.2, -1.2}, "c2 with margins");
    ExpectPoint(wide[6], {2.2, 0.2}, "c3 with margins");
}

TEST(TextFrames, InvalidNumbersGiveFalse) {
    TLoadedFont f(TextFontAB());
    TRectRam r{};
    r[0] = {42, 42};
    EXPECT_FALSE(f->TextRam(Factors(1, 1), {NAN, 0}, "AB", 0, r));
    EXPECT_FALSE(f->TextRamMPEx(Factors(INFINITY, 1), {0, 0}, "AB", 0, 0, 0, r));
    EXPECT_EQ(r[0].X, 42);
}

// Through a view whose presentation is the drawing frame and whose point is one font unit.
class ViewFrameTest : public TDrawTest<TElemSource> {
protected:
    void SetUpView() override {
        view.PresentToCan = {0, 1, 0, 0, 0, 1};
        view.TextPixelKoef = 1 / GdsPointSize;
    }
};

TEST_F(ViewFrameTest, SecondFamilyJustification) {
    TLoadedFont f(TextFontAB());
    struct Case {
        uint16_t fc;
        double back; // of the width
    };
    for (const Case c : {Case{0x20, 1}, Case{0x10, 0.5}, Case{0x0F, 0}}) {
        const TRectRam r = f->GdsTextRamMP(&src, Factors(1, 1, c.fc), {0, 0}, "AB", FramePi);
        ExpectPoint(r[0], {-2.1 * c.back, 0}, "c0");
        ExpectPoint(r[4], {2.1 * (1 - c.back), -1}, "c2");
        ExpectLayout(r);
    }
}

TEST_F(ViewFrameTest, FirstFamilyGapOfANegativeSpacing) {
    TLoadedFont f(TextFontAB());
    // g = FontVel ExtMez / mx' = -50; s = (g - FontVel (ExtMez + mx)) / mx' = -100 units.
    const TRectRam r = f->GdsTextRam(&src, Factors(1, 1, 0, -0.5), {0, 0}, "AB", FramePi);
    ExpectPoint(r[0], {-1, 0}, "c0 moved back by s");
    // "AB" with a gap of -50 after "A": 100 - 50 + 110.
    ExpectPoint(r[6], {-1 + 1.6, 0}, "c3");
    ExpectPoint(r[2], {-1, -1}, "c1");
    EXPECT_EQ(f->GdsTextRam(nullptr, Factors(1, 1), {0, 0}, "AB", 0), TRectRam{});
}

// Symbol boxes

TEST(SymbolBoxes, MapSymbols) {
    constexpr int16_t Q = 8100; // a quarter turn in 1/90 degree
    struct Case {
        const char* what;
        TDrsElem elem;
        bool any;
        TDRect box;
    };
    const double c = std::cos(FramePi / 8) * 2000, s = std::sin(FramePi / 8) * 2000;
    // Arc start 3pi/2 - st k, sweep -sw k: st 22275 starts at pi/8, st 18225 at 3pi/8.
    const Case cases[] = {
        {"circle of radius 2", {3, 0, {0, 0, 2}}, true, {-2000, -2000, 2000, 2000}},
        {"line", {1, 0, {1, -2, 3, 4}}, true, {1000, -2000, 3000, 4000}},
        {"full turn", {9, 0, {0, 0, 2, 1, 0, 0, 0, 4 * Q}}, true, {-2000, -1000, 2000, 1000}},
        {"an eighth between the axis ends", {9, 0, {0, 0, 2, 2, 0, 0, 22275, -Q / 2}}, true, {s, s, c, c}},
        {"the same with a negative sweep", {9, 0, {0, 0, 2, 2, 0, 0, 18225, Q / 2}}, true, {s, s, c, c}},
        {"axes exchanged", {9, 0, {0, 0, 1, 2, 0, 0, 0, 4 * Q}}, true, {-1000, -2000, 1000, 2000}},
        {"no axes", {9, 0, {0, 0, 0, 0, 0, 0, 0, 4 * Q}}, false, {}},
        {"kind 8 adds nothing", {8, 0, {0, 0, 4, 4, 0, 2, 4, 2}}, false, {}},
    };
    for (const Case& k : cases) {
        TLoadedFont f(SymbolFont({{"", 0, {}}, {"S", 1, {k.elem}}}));
        TDRect box;
        EXPECT_EQ(f->DrawZnMPLim(1, box), k.any) << k.what;
        if (k.any) {
            EXPECT_NEAR(box.X1, k.box.X1, 1e-6) << k.what;
            EXPECT_NEAR(box.Y1, k.box.Y1, 1e-6) << k.what;
            EXPECT_NEAR(box.X2, k.box.X2, 1e-6) << k.what;
            EXPECT_NEAR(box.Y2, k.box.Y2, 1e-6) << k.what;
        }
    }
}

TEST(SymbolBoxes, TextFontSymbolsAndFrames) {
    TDrsFont font = TextFontAB();
    font.SetGlyph('S', Stroke({{0, 0}, {10, 20}}), 10, 10);
    TLoadedFont f(font);
    TDRect box;
    ASSERT_TRUE(f->DrawZnLim('S', box));
    EXPECT_EQ(box.X1, 0);
    EXPECT_EQ(box.Y1, 0);
    EXPECT_EQ(box.X2, 20000);
    EXPECT_EQ(box.Y2, 10000);
    EXPECT_FALSE(f->DrawZnLim('Z', box));

    TGdsSymRec s;
    s.S.symb = 'S';
    s.S.mx = s.S.my = 1;
    s.P = {3, 4};
    TArrDP8 ram{};
    ASSERT_TRUE(f->SymbRam(s, ram));
    // The box (0, 0)-(20000, 10000) in 1e-5 of a unit, turned: points 1 and 2 along the box's x.
    ExpectPoint(ram[1], {3, 4}, "point 1");
    ExpectPoint(ram[2], {3, 3.8}, "point 2");
    ExpectPoint(ram[0], {3.1, 4}, "point 0");
    ExpectPoint(ram[4], ram[0], "point 4");
}

TEST(SymbolBoxes, EmptySymbolsGiveNoFrame) {
    TLoadedFont f(SymbolFont({{"", 0, {}}, {"S", 1, {{3, 0, {0, 0, 2}}}}}));
    TGdsSymRec s;
    s.S.mx = s.S.my = 1;
    s.P = {10, 20};
    TArrDP8 ram;
    ram.fill({7, 7});
    EXPECT_FALSE(f->SymbRam(s, ram));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ram[size_t(i)], (TDPoint{0, 0})) << i;
    EXPECT_EQ(ram[5], (TDPoint{7, 7}));

    s.S.symb = 1;
    ASSERT_TRUE(f->SymbRam(s, ram));
    // a = 1.05 / FontVel / 1000 per box unit: the circle of radius 2 spans 0.042 about P.
    const double h = 2000 * 1.05 / 100 / 1000;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(std::fabs(ram[size_t(i)].X - 10), h, 1e-9) << i;
        EXPECT_NEAR(std::fabs(ram[size_t(i)].Y - 20), h, 1e-9) << i;
    }
    EXPECT_EQ(ram[4], ram[0]);
}

} // namespace
} // namespace tarvo
