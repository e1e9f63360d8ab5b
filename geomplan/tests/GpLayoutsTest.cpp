// The layouts the build writes beside the program, found by the installation-folder search.
#include "geomplan/DGridAtr.h"

#include "foundation/DSysUtil_Startup.h"
#include "geomplan/tests/GpFixture.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// Loads the two shipped grid layouts by name and checks the cells that the plan's tables rely on.
// The base fixture points the program's file name at the build folder, which is how LoadFromFile
// finds a layout given without a path. Each test then goes from a column and row through Cell to
// Data, which may give null and is therefore asserted before use. The palette is reset before the
// base fixture puts the program name back.
class GpLayoutsTest : public GpTablesTest {
protected:
    void TearDown() override {
        PaletteCtx().Reset();
        GpTablesTest::TearDown();
    }
};

TEST_F(GpLayoutsTest, TheStatementHasNineteenColumnsAndItsTemplateRowsBelowTheHeading) {
    TBunkyGridu g;
    // The name is given without its extension here and with it in the next test; both forms must
    // load.
    g.LoadFromFile("GPVYKAZ");
    EXPECT_EQ(g.ColCount(), 19);
    ASSERT_LT(g.HdrRowCount() + 4, g.RowCount()); // one template row for each row kind 0-4
    for (int32_t c = 0; c < 19; ++c) {
        const TDataBunky* d = g.MemCell().Data(g.MemCell().Cell(c, g.HdrRowCount()));
        ASSERT_NE(d, nullptr) << c;
        EXPECT_EQ(d->F.Typ, 2);
    }
    // The tolerance lets the column widths vary a little: 186 to 206 passes.
    EXPECT_NEAR(g.GetWidth(), 196, 10);
    // The unit of the area columns survives the layout's code page.
    const int32_t units = g.HdrRowCount() - 1;
    // The units stand in the last heading row, directly above the first template row.
    for (int32_t c : {2, 7, 16}) {
        const TDataBunky* d = g.MemCell().Data(g.MemCell().Cell(c, units));
        ASSERT_NE(d, nullptr) << c;
        EXPECT_EQ(d->GetStr(c, units), "m2") << c;
    }
}

TEST_F(GpLayoutsTest, TheDescriptionBlockHoldsTheCellsTheTablesFill) {
    TBunkyGridu g;
    g.LoadFromFile("GPPOPIS.bgr");
    // The largest column and row in the list below are 15 and 18, so 16 columns and 19 rows are
    // the least that hold them.
    EXPECT_GE(g.ColCount(), 16);
    EXPECT_GE(g.RowCount(), 19);
    const std::pair<int32_t, int32_t> cells[] = {{1, 18},  {2, 3},  {2, 4},  {3, 5},   {3, 6},  {3, 7},
                                                 {3, 8},   {3, 9},  {3, 10}, {3, 11},  {3, 12}, {6, 13},
                                                 {12, 13}, {7, 15}, {9, 15}, {13, 15}, {15, 15}};
    // Each cell filled by the program answers with its own place, "3/5" for column 3 and row 5,
    // which proves that it asks the callback and passes the right coordinates.
    g.FGetCellStr = [](int32_t c, int32_t r) { return std::to_string(c) + "/" + std::to_string(r); };
    for (auto [c, r] : cells) {
        const TDataBunky* d = g.MemCell().Data(g.MemCell().Cell(c, r));
        ASSERT_NE(d, nullptr) << c << " " << r;
        EXPECT_EQ(d->GetStr(c, r), std::to_string(c) + "/" + std::to_string(r));
    }
    const TDataBunky* title = g.MemCell().Data(g.MemCell().Cell(0, 0));
    ASSERT_NE(title, nullptr);
    // The title is fixed text of the layout: with the callback still set it gives its own words
    // and not "0/0".
    EXPECT_EQ(title->GetStr(0, 0), "GEOMETRICKÝ PLÁN");
}

} // namespace
} // namespace tarvo::test
