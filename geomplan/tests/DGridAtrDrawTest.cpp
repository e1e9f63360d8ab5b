// Cell-grid tables drawn: merged blocks on an image, cell texts placed on a recording canvas.
#include "geomplan/DGridAtr.h"

#include "foundation/DLibType_Styles.h"
#include "geomplan/tests/GpFixture.h"
#include "platform/Bitmap.h"
#include "platform/testsupport/CanvasRecording.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvo::test {
namespace {

using platform::TCanvasOp;

// Builds small tables, draws them and compares bitmap pixels or the calls kept by a recording
// canvas with coordinates worked out by hand. Each test first calls Lay for a regular grid, then
// changes cells or puts data into them, and draws. The text tests use the recorder because it
// keeps the position, clip and font of each text, which pixels would not give directly. The
// expected coordinates rest on the resolution set in SetUp and the sizes given in Lay, so a change
// to either shifts them.
class GridDrawTest : public GpTest {
protected:
    void SetUp() override {
        GpTest::SetUp();
        // 10 pixels a millimetre: 0.01 mm is 0.1 pixel.
        g.SetPixSize(254, 254);
        PaletteCtx().MapColors[0] = platform::clBlack;
    }
    // The palette lives outside the fixture, so without the reset the colour set in SetUp would
    // stay for later tests.
    void TearDown() override {
        PaletteCtx().Reset();
        GpTest::TearDown();
    }
    // Columns and rows of 100 by 50 pixels with 2-pixel lines on every side of every cell.
    void Lay(int32_t cols, int32_t rows) {
        g.SetColRowCount(cols, rows);
        for (int32_t c = 0; c < cols; ++c)
            g.SetSirkaBunky(c, {0, 20, 980});
        // Row 0 also holds the table's top line: 20 + 20 + 460 makes the same 500 as 0 + 20 + 480
        // below it, so row tops stay at multiples of 50 pixels.
        for (int32_t r = 0; r < rows; ++r)
            g.SetVyskaBunky(
                r, {static_cast<uint8_t>(r == 0 ? 20 : 0), 20, static_cast<uint16_t>(r == 0 ? 460 : 480)});
        const TCaraBunky line = TBunkyGridu::SetCaraBunky(0, 20, 0, true);
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < cols; ++c)
                g.MemCell().SetCell(c, r, {line, line, line, line, 0, 0, 0});
    }
    // Puts a data cell with a 3 mm font into the grid and returns a reference to it. The reference
    // is taken before the move, since the pointer is empty afterwards; the object itself stays
    // where it is, so a test can still change its attributes between draws.
    TDataBunky& Data(int32_t c, int32_t r, uint8_t Typ, uint8_t Alig, const std::string& text,
                     uint8_t dva = 0) {
        TDataBunkyAtr f;
        f.Typ = Typ;
        f.Alig = Alig;
        f.dva = dva;
        f.Dsc.Height = 300;
        auto d = std::make_unique<TDataBunky>(&g, f);
        d->Text = text;
        TDataBunky& ref = *d;
        g.MemCell().SetData(c, r, std::move(d));
        return ref;
    }
    // The result describes what is recorded at the moment of the call, so the tests fetch it again
    // after each Clear and draw.
    std::vector<const platform::TCanvasCall*> Texts() { return rec.Of(TCanvasOp::TextOut); }

    TBunkyGridu g;
    platform::TRecordingCanvas rec;
};

TEST_F(GridDrawTest, AMergedBlockTakesItsCornerCellsEdgesAndCoversItsCells) {
    Lay(4, 3);
    TAtrBunky top = g.MemCell().Cell(0, 0);
    // The counts are of further cells: 2 and 1 here make a block of three columns by two rows,
    // with cell (2, 1) as its far corner.
    top.nCols = 2;
    top.nRows = 1;
    g.MemCell().SetCell(0, 0, top);
    TAtrBunky corner = g.MemCell().Cell(2, 1);
    corner.Right = TBunkyGridu::SetCaraBunky(4, 30, 0, true);
    g.MemCell().SetCell(2, 1, corner);
    // The other five cells of the block are marked as covered by -1 in both counts.
    for (auto [c, r] : {std::pair{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}) {
        TAtrBunky a = g.MemCell().Cell(c, r);
        a.nCols = a.nRows = -1;
        g.MemCell().SetCell(c, r, a);
    }
    TCellAtr ca;
    g.GetCellAtr(0, 0, ca);
    // The block's right edge comes from its far corner, not from the cell that holds the counts.
    // Its inside ends where the last lines start: 3 × 100 - 2 = 298 and 2 × 50 - 2 = 98.
    EXPECT_EQ(ca.ram.Right, corner.Right);
    EXPECT_EQ(ca.rect, (platform::TRect{0, 0, 298, 98}));
    EXPECT_EQ(ca.Linky, (platform::TRect{0, 2, 2, 2}));

    platform::TBitmap b;
    b.SetSize(420, 170);
    g.Draw(5, 5, b.Canvas());
    const TColor black = platform::clBlack;
    // Takes table coordinates; the 5 undoes the offset the table is drawn at.
    auto at = [&](int32_t x, int32_t y) { return b.Pixel(x + 5, y + 5); };
    // Inner lines of the block are not drawn; those of the row below and of the fourth column are.
    EXPECT_EQ(at(99, 25), platform::clWhite);
    EXPECT_EQ(at(199, 75), platform::clWhite);
    EXPECT_EQ(at(150, 49), platform::clWhite);
    EXPECT_EQ(at(99, 125), black);
    EXPECT_EQ(at(350, 49), black);
    // The block's own edges: right at the third column's end, bottom at the second row's end.
    EXPECT_EQ(at(299, 25), black);
    EXPECT_EQ(at(150, 99), black);
    EXPECT_EQ(at(1, 0), black);
}

TEST_F(GridDrawTest, TextsArePlacedByAlignmentAndUnknownAlignmentsActAsMiddleLeft) {
    Lay(1, 1);
    TDataBunky& d = Data(0, 0, 0, 4, "AB");
    // k = 254 / 72 pixels a point; the text area from (0, 2) to (98, 48); "W" is 16 high, "AB" 16 wide.
    struct {
        uint8_t Alig;
        // Alignments 1 to 9 lie as on a numeric keypad, with 7 at the top left and 3 at the bottom
        // right. For 5 the text starts at (98 - 16) / 2 = 41 across and 2 + (46 - 16) / 2 = 17
        // down.
        platform::TPoint At;
    } const cases[] = {{4, {4, 17}},  {0, {4, 17}},  {10, {4, 17}}, {1, {4, 28}}, {2, {41, 28}},
                       {3, {71, 28}}, {5, {41, 17}}, {6, {71, 17}}, {7, {4, 3}},  {9, {71, 3}}};
    for (const auto& c : cases) {
        d.F.Alig = c.Alig;
        // Without clearing, the texts of earlier cases would add up and the count of one would
        // fail.
        rec.Clear();
        g.Draw(0, 0, rec);
        const auto t = Texts();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ((platform::TPoint{t[0]->Rect.Left, t[0]->Rect.Top}), c.At) << int(c.Alig);
        EXPECT_EQ(t[0]->Clip, (platform::TRect{0, 0, 98, 48}));
    }
}

TEST_F(GridDrawTest, ATwoLineCellWithABackslashIsDrawnAsAFraction) {
    Lay(1, 1);
    Data(0, 0, 0, 5, "12\\3", 1);
    g.Draw(0, 0, rec);
    auto t = Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->Text, "12");
    EXPECT_EQ(t[1]->Text, "3");
    EXPECT_LT(t[0]->Rect.Top, t[1]->Rect.Top);
    EXPECT_LT(t[0]->Font.Height, 0);
    const auto fills = rec.Of(TCanvasOp::FillRect);
    // The fraction bar is one fill among those of the cell's edges, so it is looked for by its
    // exact rectangle, 2 pixels high between the two texts.
    EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](const platform::TCanvasCall* f) {
        return f->Rect == platform::TRect{16, 25, 90, 27};
    }));

    rec.Clear();
    // With the two-line flag set but no backslash there is nothing to split, and the text goes out
    // whole.
    Data(0, 0, 0, 5, "12", 1);
    g.Draw(0, 0, rec);
    t = Texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->Text, "12");
}

TEST_F(GridDrawTest, CellFontsAndOwnerTexts) {
    Lay(4, 6);
    // Kind 2 takes its text from the grid's callback; as none is set, the cell shows its own
    // column and row instead.
    TDataBunky& d = Data(3, 5, 2, 4, "");
    d.F.Dsc.Styl = 0x17;
    d.F.Dsc.iFont = 3;
    g.Draw(0, 0, rec);
    auto t = Texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->Text, "C=3,R=5");
    // 3 mm at 254 / 72 pixels a point: -round(300 × 0.01 × 3.5277… × 1.3333…).
    EXPECT_EQ(t[0]->Font.Height, -14);
    EXPECT_EQ(t[0]->Font.Width, 0);
    EXPECT_EQ(t[0]->Font.Weight, 700);
    EXPECT_TRUE(t[0]->Font.Italic);
    EXPECT_EQ(t[0]->Font.Face, "Times New Roman");
    EXPECT_EQ(t[0]->Font.CharSet, 238);
}

TEST_F(GridDrawTest, DataRowsRepeatTheTemplateRowBelowTheHeading) {
    Lay(2, 2);
    g.SetHdrRowCount(1);
    Data(0, 1, 2, 7, "");
    Data(1, 1, 2, 7, "");
    // A negative row asks for the text of a record that has no template row; the empty string for
    // column 0 then leaves that column without a text call.
    g.FGetCellStr = [](int32_t c, int32_t r) {
        return r < 0 ? (c == 1 ? "poznámka" : "") : "P" + std::to_string(c);
    };
    g.DrawDataRow(0, 2, 0, 0, rec);
    auto t = Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->Text, "P0");
    // Template row top at 50, pitch 50: the third record's top at 150, text at T + 1.
    EXPECT_EQ(t[0]->Rect.Top, 151);
    EXPECT_EQ(t[1]->Rect.Left, 104);

    rec.Clear();
    // Kind 99 has no template row in this two-row table, so the record is drawn as a note in the
    // first template row's place. The clip follows the text, 8 characters of 8 pixels and 10 more,
    // and may run past the column.
    g.DrawDataRow(99, 0, 0, 0, rec);
    t = Texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->Text, "poznámka");
    EXPECT_EQ(t[0]->Clip, (platform::TRect{104, 50, 104 + 8 * 8 + 10, 98}));

    rec.Clear();
    // Three records end at 199, the last pixel row of the third one's bottom line: 98 for the
    // first, two pitches of 50, and 1.
    EXPECT_EQ(g.DrawDataCols(3, 0, 0, rec), 98 + 50 * 2 + 1);
}

TEST_F(GridDrawTest, ARecordOfAnotherKindLiesWhereTheFirstTemplateRowsWould) {
    Lay(1, 3);
    g.SetHdrRowCount(1);
    Data(0, 1, 2, 7, "");
    Data(0, 2, 2, 7, "");
    g.SetVyskaBunky(2, {0, 60, 480}); // the kind-1 template of a thicker bottom edge: pitch 54
    g.FGetCellStr = [](int32_t, int32_t r) { return "R" + std::to_string(r); };
    g.DrawDataRow(1, 2, 0, 0, rec); // the kind-1 template two rows below the first
    const auto t = Texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0]->Text, "R2") << "the kind's template texts";
    // Row 2's own top and pitch would give 100 + 2 × 54 + 1 = 209; the first template row gives 50
    // + 2 × 50 + 1 = 151.
    EXPECT_EQ(t[0]->Rect.Top, 151)
        << "the third record's place at the first template row's pitch, as the column lines";
}

TEST_F(GridDrawTest, ADashedLineAlternatesStretchesFromItsStartAndEndsAtItsEnd) {
    Lay(1, 1);
    TAtrBunky a;
    a.Top = TBunkyGridu::SetCaraBunky(0, 20, 2, true);
    g.MemCell().SetCell(0, 0, a);
    // The test needs a real dash pattern behind type 2; without one the checks on alternating
    // stretches would mean nothing.
    ASSERT_NE(StylCary(KodTypuCary(2)), nullptr);
    g.Draw(0, 0, rec);
    const auto fills = rec.Of(TCanvasOp::FillRect);
    ASSERT_GT(fills.size(), 1u);
    EXPECT_EQ(fills.front()->Rect.Left, 0);
    for (size_t i = 0; i < fills.size(); ++i) {
        EXPECT_EQ(fills[i]->Rect.Top, 0);
        EXPECT_EQ(fills[i]->Rect.Bottom, 2);
        EXPECT_LE(fills[i]->Rect.Right, 100);
        if (i > 0) {
            // Strictly greater, so that a gap lies between neighbouring stretches and they do not
            // merely touch.
            EXPECT_GT(fills[i]->Rect.Left, fills[i - 1]->Rect.Right) << i;
        }
    }
}

} // namespace
} // namespace tarvo::test
