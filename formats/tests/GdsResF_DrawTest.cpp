/*
 * Draws texts and symbols with small hand-made fonts and checks the outcome at pixel level. A test
 * builds a font, loads it through TLoadedFont and draws with the fixture's source, which passes
 * its output on to a view. FontDrawTest then compares the recorded canvas calls and polylines with
 * exact coordinates. FontPixelTest puts a bitmap behind the same view and looks at the inked
 * pixels, which suits turned text, fills and curves. The scale set up for the view links font
 * units to the expected pixels, so the numbers in the cases depend on it.
 */
#include "formats/GdsResF.h"

#include "GdsFontFixtures.h"
#include "display/DGBroker_View.h"
#include "display/tests/DrawFixture.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace tarvo {
namespace {

using namespace tarvo::test;
using platform::TCanvasOp;
using platform::TPoint;
constexpr double Pi = std::numbers::pi;

// A font of FontVel 100: "L" two strokes (a stem of 100 and a base of 60), "B" a filled square of
// kind 2 beside one of kind 4, "A" one stroke of 50 along the base line.
TDrsFont DrawFont() {
    TDrsFont f = EmptyTextFont();
    f.TxID = "DRAW";
    f.SetGlyph('A', Stroke({{0, 0}, {50, 0}}), 60, 0);
    TDrsGlyph l;
    l.Strokes = {{1, {{0, 0}, {0, 100}}}, {1, {{0, 0}, {60, 0}}}};
    f.SetGlyph('L', l, 80, 0);
    TDrsGlyph b;
    b.Strokes = {{2, {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}}, {4, {{50, 0}, {90, 0}, {90, 40}, {50, 40}, {50, 0}}}};
    f.SetGlyph('B', b, 100, 0);
    // Gives Desc an entry for codes up to 255, so a character without a glyph, such as the 'Z'
    // drawn further down, can still be looked up.
    f.Desc.resize(256);
    return f;
}

TDrsSymbol Sym(const std::string& name, uint16_t id, std::vector<TDrsElem> elems) {
    return {name, id, std::move(elems)};
}

// Ten pixels per metre; the presentation turns like a screen's (writing to the right, height up)
// without a scale, and one point of text is one font unit of presentation: a FontVel-tall text of
// size factor f is f metres, 10 f pixels, high.
class FontDrawTest : public TDrawTest<TElemSource> {
protected:
    void SetUpView() override { SetUpFontView(view); }
    // PenC and BruC differ so that a fill shows which of the two it took. BruS 1 means outlines
    // without a fill; a test that wants fills sets it to 0 itself.
    static TGdsTxParam Tx(double mx, double my, uint16_t fc = 0) {
        TGdsTxParam t;
        t.mx = mx;
        t.my = my;
        t.fc = fc;
        t.dhdr.PenC = 3;
        t.dhdr.BruC = 5;
        t.dhdr.BruS = 1;
        return t;
    }
    // Drawing may switch the source's fill mode and Obloucky for its own use. Both must be back
    // afterwards, or the next thing drawn through the same source would inherit them.
    void ExpectRestored(const char* what) {
        EXPECT_EQ(src.RequestedFillMode, platform::ALTERNATE) << what;
        EXPECT_TRUE(src.Obloucky) << what;
    }
};

TEST_F(FontDrawTest, SizeTestChoosesDotBoxOrStrokes) {
    TLoadedFont f(DrawFont());
    // The anchor (10, 10) lies at pixel (100, 100); e = 50000 my for GdsText, 100 mx for GdsTextMP.
    // "AA" is 120 units long and 100 high.
    struct Case {
        const char* what;
        bool mp;
        double mx, my;
        std::vector<TPoint> first; // the first polyline; a single segment ends a pixel further
        size_t count;              // polylines
    };
    // The two calls use the factors the other way round: my is the height in GdsText, mx in
    // GdsTextMP. With mx 0.2 and my 1 the GdsTextMP box is therefore 0.2 m, 2 pixels, high (100 to
    // 98) and 12 pixels wide. As strokes, "A" is 50 units, 5 pixels, plus the extra end pixel: 100
    // to 106. Two letters then give two polylines, while the dot and the box stand for the whole
    // text with one.
    const Case cases[] = {
        {"e 300: a dot", false, 1, 0.006, {{100, 100}, {101, 101}}, 1},
        {"e 1500: the box, 12 by 0.3 pixels (repeated points merged)", false, 1, 0.03, {{100, 100}, {112, 100}, {100, 100}}, 1},
        {"e 2001: the strokes", false, 1, 0.04002, {{100, 100}, {106, 100}}, 2},
        {"mp e 20: the box", true, 0.2, 1, {{100, 100}, {100, 98}, {112, 98}, {112, 100}, {100, 100}}, 1},
        {"mp e 21: the strokes", true, 0.21, 1, {{100, 100}, {106, 100}}, 2},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        // Set on each pass so that ExpectRestored compares with a known state, not with what the
        // previous case left.
        src.Obloucky = true;
        if (c.mp)
            f->GdsTextMP(&src, Tx(c.mx, c.my), {10, 10}, "AA", 0);
        else
            f->GdsText(&src, Tx(c.mx, c.my), {10, 10}, "AA", 0);
        src.FlushCash();
        const auto lines = Polylines();
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_EQ(lines.front(), c.first) << c.what;
        EXPECT_EQ(lines.size(), c.count) << c.what;
        ExpectRestored(c.what);
    }
    // An empty text must not even produce the dot or the box, so the canvas stays without calls
    // after the flush too.
    canvas.Clear();
    f->GdsText(&src, Tx(1, 1), {10, 10}, "", 0);
    f->GdsTextMP(&src, Tx(1, 1), {10, 10}, "", 0);
    src.FlushCash();
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST_F(FontDrawTest, PenWidthFollowsTheSizeOfTheText) {
    TLoadedFont f(DrawFont());
    // PenW 10 is 4 pixels at PixSize 0.0001: a wide line, unless the size limit takes it to 0.
    struct Case {
        double my;
        bool wide;
    };
    // At my 0.2 the text is 2 pixels high, less than the 4 pixels of the pen, and the width is
    // dropped. At 20 it is 200 pixels high and the width stays. A wide line reaches the canvas as
    // a polygon, a thin one as a polyline, which is how the two are told apart.
    for (const Case c : {Case{0.2, false}, Case{20, true}}) {
        canvas.Clear();
        src.PixSize = 0.0001;
        TGdsTxParam t = Tx(1, c.my);
        t.dhdr.PenW = 10;
        f->GdsText(&src, t, {10, 10}, "A", 0);
        EXPECT_EQ(canvas.Count(TCanvasOp::PolyPolygon) > 0, c.wide) << c.my;
        EXPECT_EQ(canvas.Count(TCanvasOp::PolyPolyline) > 0, !c.wide) << c.my;
    }
}

// Pixels on a bitmap-backed view.
class FontPixelTest : public FontDrawTest {
protected:
    void SetUpView() override { SetUpFontView(view, &image); }
    // With the default arguments the colour is ignored and a pixel counts as ink when it is not
    // white. Pass any = false to collect one exact colour. The 400 by 300 range matches the
    // rectangle the tests wipe between drawings.
    std::set<std::pair<int, int>> Ink(platform::TColor colour = 0, bool any = true) const {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const platform::TColor c = image.Pixel(x, y);
                if (any ? c != platform::clWhite : c == colour)
                    s.insert({x, y});
            }
        return s;
    }
    // Accepts ink in the 3 by 3 block around the point, so that rounding a line by one pixel does
    // not fail a test.
    static bool Near(const std::set<std::pair<int, int>>& s, int x, int y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (s.count({x + dx, y + dy}))
                    return true;
        return false;
    }
    platform::TBitmap image;
};

TEST_F(FontPixelTest, StrokesTurnWithTheText) {
    TLoadedFont f(DrawFont());
    // Size factor 5: half a pixel per font unit; the anchor at pixel (200, 150).
    f->GdsText(&src, Tx(5, 5), {20, 15}, "L", 0);
    const auto flat = Ink();
    // The stem of 100 units is 50 pixels and the base of 60 units is 30, hence the two loop ends.
    for (int i = 0; i <= 50; ++i)
        EXPECT_TRUE(Near(flat, 200, 150 - i)) << "stem " << i;
    for (int i = 0; i <= 30; ++i)
        EXPECT_TRUE(Near(flat, 200 + i, 150)) << "base " << i;
    for (const auto& [x, y] : flat)
        EXPECT_FALSE(x > 202 && y < 148) << "the empty quadrant " << x << " " << y;

    // Ink stays on the bitmap, so the flat text must be wiped before the turned one is drawn.
    image.FillRect({0, 0, 400, 300}, platform::clWhite);
    f->GdsText(&src, Tx(5, 5), {20, 15}, "L", Pi / 2);
    const auto turned = Ink();
    // The loop below proves that the flat pixels reappear turned, but not that nothing else was
    // drawn; comparing the sizes covers that. The margin of 4 allows for rounding.
    EXPECT_NEAR(double(turned.size()), double(flat.size()), 4);
    // The expected point is a quarter turn anticlockwise about the anchor. The stem's top (200,
    // 100) goes to (150, 150) and the base's end (230, 150) to (200, 120).
    for (const auto& [x, y] : flat)
        EXPECT_TRUE(Near(turned, 200 + (y - 150), 150 - (x - 200))) << x << " " << y;
}

TEST_F(FontPixelTest, FilledStrokesTakeTheirColours) {
    TLoadedFont f(DrawFont());
    const TColorTable256& colors = PaletteCtx().MapColors;
    // The checks tell the cases apart by colour alone, so these three must differ from one another
    // and from white.
    const platform::TColor pen = colors[3], brush = colors[5], c255 = colors[255];
    struct Case {
        const char* what;
        bool mp;
        uint16_t bruS;
        platform::TColor inside2, inside4;
    };
    const Case cases[] = {
        {"GdsText fills kind 2 in the pen colour", false, 0, pen, c255},
        {"GdsTextMP fills kind 2 in the brush colour", true, 0, brush, c255},
        {"no fill: outlines only", false, 1, platform::clWhite, platform::clWhite},
    };
    for (const Case& c : cases) {
        image.FillRect({0, 0, 400, 300}, platform::clWhite);
        TGdsTxParam t = Tx(5, 5);
        t.dhdr.BruS = c.bruS;
        if (c.mp)
            f->GdsTextMP(&src, t, {20, 15}, "B", 0);
        else
            f->GdsText(&src, t, {20, 15}, "B", 0);
        // Kind 2 covers pixels 200-220 right and 130-150 up; kind 4 225-245.
        EXPECT_EQ(image.Pixel(210, 140), c.inside2) << c.what;
        EXPECT_EQ(image.Pixel(235, 140), c.inside4) << c.what;
        // The left edge of the square is inked in all three cases, with or without a fill.
        EXPECT_NE(image.Pixel(200, 140), platform::clWhite) << c.what << ": the outline";
        EXPECT_EQ(image.Pixel(222, 140), platform::clWhite) << c.what << ": between them";
    }
}

// Lines and justification

TDrsFont LineSymbolFont() {
    const std::vector<TDrsElem> line = {{1, 0, {0, 0, 10, 0}}};
    TDrsFont f = SymbolFont({Sym("", 0, {}), Sym("A", 1, line), Sym("B", 2, line), Sym("C", 3, line),
                             Sym("?", 4, {{1, 0, {0, 0, 0, 10}}})});
    // Takes codes 1 to 4 out of use, so the symbols are reached through the letters' codes set
    // below.
    for (uint16_t k = 1; k <= 4; ++k)
        f.Desc[k].iCh = GdsNoChar;
    // The 30 is the advance: at a tenth of a pixel per unit the next character starts 3 pixels on,
    // which gives the 103 expected for "AZ".
    f.Desc['A'] = {1, 0, 0, 0, 30, 0, 0};
    f.Desc['B'] = {2, 0, 0, 0, 30, 0, 0};
    f.Desc['C'] = {3, 0, 0, 0, 30, 0, 0};
    f.Desc['?'] = {4, 0, 0, 0, 30, 0, 0};
    // The entry of the line feed holds the line pitch: 200 units are the 20 pixels between the
    // expected lines.
    f.Desc[10].CharP = 200;
    return f;
}

TEST_F(FontDrawTest, MapSymbolFontLines) {
    TLoadedFont f(LineSymbolFont());
    // Size factor 1 / 1.05: a tenth of a pixel per symbol unit; lines 20 pixels apart.
    const double m = 1 / 1.05;
    struct Case {
        std::string text;
        std::vector<TPoint> starts;
    };
    // "\r\n" must step one line, just like "\n". 'Z' has no entry, so '?' is drawn in its place
    // and still takes its turn in the row.
    const Case cases[] = {
        {"A\nB\nC", {{100, 100}, {100, 120}, {100, 140}}},
        {"A\r\nB", {{100, 100}, {100, 120}}},
        {"AZ", {{100, 100}, {103, 100}}},
    };
    for (const Case& c : cases) {
        for (const bool mp : {false, true}) {
            canvas.Clear();
            if (mp)
                f->GdsTextMP(&src, Tx(m, m), {10, 10}, c.text, 0);
            else
                f->GdsText(&src, Tx(m, m), {10, 10}, c.text, 0);
            std::vector<TPoint> starts;
            for (const auto& l : Polylines())
                starts.push_back(l.front());
            EXPECT_EQ(starts, c.starts) << c.text << " " << mp;
        }
    }
    canvas.Clear();
    // The start point alone cannot show which symbol was used. The letters' line is level and
    // would end at Y 100, so an end below that proves the substitute.
    f->GdsText(&src, Tx(m, m), {10, 10}, "Z", 0);
    ASSERT_EQ(Polylines().size(), 1u);
    EXPECT_EQ(Polylines()[0].front(), (TPoint{100, 100}));
    EXPECT_GT(Polylines()[0].back().Y, 100) << "the question mark's upright symbol";
}

TEST_F(FontDrawTest, JustificationOfTheSecondFamily) {
    TLoadedFont f(DrawFont());
    // Half a pixel per unit: FontVel is 50 pixels.
    struct Case {
        const char* what;
        std::string text;
        uint16_t fc;
        TPoint first; // first point of the first stroke
    };
    // In the last case half the width of "A" (60 units, 30 pixels) moves the start from 100 to 85.
    // The last line keeps the anchor's height, and the first lies one line pitch of 150 units, 75
    // pixels, above it at 25.
    const Case cases[] = {
        {"no justification", "A", 0, {100, 100}},
        {"vertical code 2 moves down by FontVel", "A", 0x80, {100, 150}},
        {"fc 0: the first line on the anchor", "A\r\nA", 0, {100, 100}},
        {"fc 0x10: the last line on the anchor", "A\r\nA", 0x10, {85, 25}},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        f->GdsTextMP(&src, Tx(5, 5, c.fc), {10, 10}, c.text, 0);
        const auto lines = Polylines();
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_EQ(lines.front().front(), c.first) << c.what;
        if (c.fc == 0x10) {
            EXPECT_EQ(lines.back().front().Y, 100) << "the last line's base";
        }
    }
}

// Map symbols

TEST_F(FontDrawTest, MapSymbolElements) {
    // "S" holds an element of the unknown kind 42, which is skipped without ending the symbol. "D"
    // holds a circle (kind 3) with one number where centre and radius need three, and that stops
    // the symbol before its kind 17.
    TLoadedFont f(SymbolFont({Sym("", 0, {}),
                              Sym("S", 1, {{1, 0, {0, 0, 10, 0}}, {42, 0, {1, 2, 3, 4}}, {17, 0, {0, 0, 10, 0, 10, 10}}}),
                              Sym("D", 2, {{1, 0, {0, 0, 10, 0}}, {3, 0, {1}}, {17, 0, {0, 0, 10, 0, 10, 10}}})}));
    TGdsSymRec s;
    s.S.mx = s.S.my = 10 / 1.05; // one pixel per symbol unit
    s.S.dhdr.PenC = 3;
    s.S.dhdr.BruS = 1;
    s.P = {10, 10};
    s.S.symb = 1;
    src.Obloucky = true;
    f->DrawZnMP(&src, s);
    // Kind 17 lists three points and is drawn closed, with the first repeated. The single segment
    // gets the extra end pixel (111); the closed figure does not (110).
    EXPECT_EQ(Polylines(), (std::vector<std::vector<TPoint>>{{{100, 100}, {111, 100}},
                                                             {{100, 100}, {110, 100}, {110, 110}, {100, 100}}}));
    EXPECT_TRUE(src.Obloucky);
    EXPECT_EQ(src.PrCisloVzoru, 0);

    canvas.Clear();
    s.S.symb = 2;
    f->DrawZnMP(&src, s);
    EXPECT_EQ(Polylines(), (std::vector<std::vector<TPoint>>{{{100, 100}, {111, 100}}}))
        << "the damaged circle ends the symbol; what came before is flushed";
}

TEST_F(FontPixelTest, MapCirclesAndArcs) {
    // "O" is a circle of radius 2, so 20 pixels here. "Q" is an arc with both axes 2 and a sweep
    // of 8100, a quarter turn in units of 1/90 degree.
    TLoadedFont f(SymbolFont({Sym("", 0, {}), Sym("O", 1, {{3, 0, {0, 0, 2}}}),
                              Sym("Q", 2, {{9, 0, {0, 0, 2, 2, 0, 0, 0, 8100}}})}));
    TGdsSymRec s;
    s.S.mx = s.S.my = 100 / 1.05; // ten pixels per symbol unit
    s.S.dhdr.PenC = 3;
    s.S.dhdr.BruS = 1;
    s.P = {20, 15};
    s.S.symb = 1;
    f->DrawZnMP(&src, s);
    const auto ring = Ink();
    ASSERT_FALSE(ring.empty());
    // This loop shows that no ink lies off the circle; the next one, in steps of 15 degrees, shows
    // that the circle has no large gap. Neither is enough alone.
    for (const auto& [x, y] : ring)
        EXPECT_NEAR(std::hypot(x - 200, y - 150), 20, 1.5) << x << " " << y;
    for (int a = 0; a < 360; a += 15)
        EXPECT_TRUE(Near(ring, 200 + int(std::lround(20 * std::cos(a * Pi / 180))),
                         150 + int(std::lround(20 * std::sin(a * Pi / 180)))))
            << a;

    image.FillRect({0, 0, 400, 300}, platform::clWhite);
    s.S.symb = 2;
    f->DrawZnMP(&src, s);
    const auto arc = Ink();
    // A quarter of a circle of radius 20 is about 31 pixels long, so more than 20 inked pixels
    // rule out a mere fragment.
    ASSERT_GT(arc.size(), 20u);
    std::set<std::pair<int, int>> quadrants;
    for (const auto& [x, y] : arc) {
        EXPECT_NEAR(std::hypot(x - 200, y - 150), 20, 1.5);
        // The arc's ends touch the axes and may round over them by a pixel, so pixels that close
        // are not assigned to a quadrant.
        if (std::abs(x - 200) > 1 && std::abs(y - 150) > 1)
            quadrants.insert({x > 200, y > 150});
    }
    EXPECT_EQ(quadrants.size(), 1u);
}

TEST_F(FontDrawTest, SymbolOfATextFont) {
    TLoadedFont f(DrawFont());
    TGdsSymRec s;
    s.S.mx = s.S.my = 5;
    s.S.dhdr.PenC = 3;
    s.S.dhdr.BruC = 6;
    s.P = {20, 15};
    // In a text font the symbol number is the character code.
    s.S.symb = 'B';
    f->DrawZn(&src, s);
    // DrawZn leaves its output in the source's cache, whereas the DrawZnMP tests above read theirs
    // without a flush. This check has to come before FlushCash.
    EXPECT_TRUE(canvas.Calls.empty()) << "the cache is left unflushed";
    src.FlushCash();
    EXPECT_GT(canvas.Count(TCanvasOp::PolyPolygon), 0u) << "kinds other than 1 are filled";
    canvas.Clear();
    s.S.symb = 'L';
    f->DrawZn(&src, s);
    src.FlushCash();
    EXPECT_EQ(canvas.Count(TCanvasOp::PolyPolygon), 0u);
    EXPECT_EQ(Polylines().size(), 2u) << "kind 1 is an outline";
    canvas.Clear();
    // A code without a glyph draws nothing and is not replaced by another character.
    s.S.symb = 'Z';
    f->DrawZn(&src, s);
    src.FlushCash();
    EXPECT_TRUE(canvas.Calls.empty());
}

} // namespace
} // namespace tarvo
