/*
 * Checks the source that shows a single cell of a cell library: its listing, coordinate
 * conversion, pens, drawing and texts. Tests that need a library write its bytes to a temporary
 * folder and hand the opened library to the source. GetCellData returns a cell's box and also
 * makes that cell the active one, which GetFirstElemPrim then draws, so the two are called in that
 * order. Drawing is judged by the calls the canvas records.
 */
#include "dgn/source/DgnCellGds.h"

#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/tests/CellLibraryFixture.h"
#include "display/DGBroker_View.h"
#include "display/tests/DrawFixture.h"
#include "platform/DataSet.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace tarvo {
namespace {

using namespace tarvo::test;
using platform::TCanvasOp;

// As an array the four values compare in one step, and a failure prints them together.
std::array<double, 4> Corners(const TDRect& r) {
    return {r.X1, r.Y1, r.X2, r.Y2};
}

class CellGdsTest : public TDrawTest<TGDSCell> {
protected:
    void Open(const std::vector<uint8_t>& bytes) {
        src.FCelLib = std::make_unique<TDgnCells>(folder.Write("lib.cel", bytes));
    }
    TTempFolder folder;
};

TEST_F(CellGdsTest, ListsTheCellsOfTheLibrary) {
    Open(TestLibrary());
    platform::TDataSet ds;
    src.InitDbCellView(ds);
    ASSERT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldCount(), 4);
    // Filling must leave the record position at the start and the controls enabled again.
    EXPECT_EQ(ds.RecNo(), 0);
    EXPECT_FALSE(ds.ControlsDisabled());
    // The library stores PT1 first, yet ABC gets index 0: the index follows the names, not the
    // file. An empty description comes out as 27 blanks.
    const std::vector<std::vector<platform::TFieldValue>> rows = {
        {int32_t{0}, std::string("ABC"), std::string(27, ' '), std::string("Graf")},
        {int32_t{1}, std::string("PT1"), std::string(27, ' '), std::string("Bod")}};
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t f = 0; f < 4; ++f)
            EXPECT_EQ(ds.Value(r, f), rows[r][f]) << r << "," << f;
    // Listing an empty library into the same data set replaces the rows and does not add the four
    // fields a second time.
    Open(Library({}, true));
    src.InitDbCellView(ds);
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(ds.FieldCount(), 4);
}

TEST_F(CellGdsTest, DesignUnitsAreThousandthsOnSurveyingAxes) {
    // World X is -y / 1000 and world Y is -x / 1000, so (1000, 2000) gives (-2, -1). No library is
    // needed for this.
    EXPECT_EQ(src.FObjXYToWorld({1000, 2000}), (TDPoint{-2, -1}));
    EXPECT_EQ(src.FObjLpToWorld({1000, 2000}), (TDPoint{-2, -1}));
    EXPECT_EQ(src.FObjDpToWorld({1000, 2000}), (TDPoint{-2, -1}));
    Open(TestLibrary());
    TDRect box{};
    src.GetCellData(0, box);
    // The design range of ABC is x from -20000 to -10000 and y from -25000 to -20000. Negated,
    // divided by 1000 and swapped, that is X 20 to 25 and Y 10 to 20.
    EXPECT_EQ(Corners(box), (std::array<double, 4>{20, 10, 25, 20}))
        << "halves exchanged, offset, axes swapped, normalised";
    // The extents are fixed and do not follow the active cell.
    EXPECT_EQ(Corners(src.GetExtents()), (std::array<double, 4>{-100, -100, 100, 100}));
    EXPECT_EQ(src.FCelLib->ActCel.celi, 0);
    // A cell without a range leaves the box; an index outside the library too.
    TDgnBytes none = CellHeader("NIC", 1, 0);
    none.Range(std::numeric_limits<int32_t>::max(), 0, 0, 0);
    Open(Library({none}, true));
    // The box is preset to distinct values, so any write to it would show.
    box = {1, 2, 3, 4};
    src.GetCellData(0, box);
    src.GetCellData(7, box);
    EXPECT_EQ(Corners(box), (std::array<double, 4>{1, 2, 3, 4}));
}

TEST_F(CellGdsTest, PensFollowWeightAndStyle) {
    struct Case {
        uint8_t weight;
        uint16_t style;
        uint8_t penW;
        uint16_t penS;
    };
    // Weights 0 to 3 map to pen widths 2, 4, 10 and 14. Styles up to 7 pass through, while 8 and
    // 0xFFFF fall back to 0.
    const Case cases[] = {{0, 0, 2, 0}, {1, 3, 4, 3}, {2, 7, 10, 7}, {3, 8, 14, 0}, {0, 0xFFFF, 2, 0}};
    for (const Case& c : cases) {
        TDgnElement el;
        el.FeatRec.Vyk.Col = 6;
        el.FeatRec.Vyk.Sil = c.weight;
        el.FeatRec.Uzi.Styl = c.style;
        EXPECT_TRUE(src.SetDhdr(&el, false));
        EXPECT_EQ(src.Dhd, (TDispHdr{6, c.penW, c.penS, 0, 255, NoFill})) << int(c.weight) << " " << c.style;
    }
    // Filled in the element's own colour: no outline width or style.
    TDgnElement shape;
    shape.FeatRec.Vyk = {0, 0, 4, 2, 1, 4, 0, {}};
    shape.ElFill = 1;
    src.SetDhdr(&shape, true);
    EXPECT_EQ(src.Dhd, (TDispHdr{4, 0, 0, 0, 4, 0}));
    // The highlight mode.
    src.ActMode = 2;
    src.hil_pen1 = 9;
    src.SetDhdr(&shape, false);
    // The pen takes the highlight colour in place of the element's own 4.
    EXPECT_EQ(src.Dhd.PenC, 9);
}

TEST_F(CellGdsTest, DrawsTheActiveCellInItsColours) {
    Open(TestLibrary());
    TDRect box{};
    src.GetCellData(0, box);
    // The null result is no failure: the whole cell has been drawn during the call.
    EXPECT_EQ(src.GetFirstElemPrim(), nullptr);
    const auto& colours = PaletteCtx().MapColors;
    const auto lines = canvas.Of(TCanvasOp::PolyPolyline);
    const auto fills = canvas.Of(TCanvasOp::PolyPolygon);
    ASSERT_FALSE(lines.empty());
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(lines.front()->Pen.Color, colours[5]);
    EXPECT_EQ(lines.front()->Points.front(), (platform::TPoint{250, 200}));
    // The fill colour 3 comes from the shape's fill linkage; its outline colour is 2.
    EXPECT_EQ(fills.front()->Brush.Color, colours[3]);
    // A redraw draws the cell again from its first component.
    const size_t calls = canvas.Calls.size();
    // An equal number of calls shows that the second pass did not continue from where the first
    // one ended.
    canvas.Clear();
    src.GetFirstElemPrim();
    EXPECT_EQ(canvas.Calls.size(), calls);
    // A cell without components draws nothing; no active cell neither.
    canvas.Clear();
    src.FCelLib->ActCel.celi = -1;
    src.GetFirstElemPrim();
    EXPECT_TRUE(canvas.Calls.empty());
}

TEST_F(CellGdsTest, TextsOfTextElementsOnly) {
    TDgnElement el;
    // The element is 36 + 30 = 66 bytes long and its characters start at byte 60, which leaves
    // room for six.
    TDgnBytes t(17, 1, 30);
    t.U8(58, 3).U8(60, 'A').U8(61, 'B').U8(62, 'C');
    t.Into(el);
    el.ElLen = static_cast<int32_t>(t.B.size());
    el.ElTyp = 17;
    EXPECT_EQ(src.FObjGetElemText(&el), "ABC");
    el.E[58] = 200; // more characters claimed than the element holds
    // The claimed 200 characters are cut to those six bytes: "ABC" and three zeros.
    EXPECT_EQ(src.FObjGetElemText(&el), std::string("ABC") + std::string(3, '\0'));
    el.ElTyp = 3;
    EXPECT_EQ(src.FObjGetElemText(&el), "");
}

} // namespace
} // namespace tarvo
