/*
 * Drives the grid as a window would, through size setters, scroll requests, mouse events in client
 * pixels and key presses, and checks the counts, positions, widths and row selection that follow.
 * The helper class turns cells into pixels with CellRect, so a simulated click passes through the
 * grid's own hit testing. Within a test the steps build on one another: a selection, current row
 * or width left by one step is the starting point of the next, so their order matters.
 */
#include "foundation/JxGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo {
namespace {

using platform::mbLeft;
using platform::ssCtrl;
using platform::ssShift;
using platform::TShiftState;

constexpr uint16_t KTab = 9, KDown = 40;

// The plain grid with a client area; it records the selected-row count events.
class TTestGrid : public TCustomJxGrid {
public:
    TTestGrid() {
        // Default columns take 65 pixels with their line and default rows 25, so this area shows
        // all five columns (325) and 16 rows. The mouse tests must keep to rows 0 to 15.
        SetClientSize(400, 400);
        OnChangeSelCount = [this](TCustomJxGrid&, int32_t n) { Counts.push_back(n); };
    }
    std::vector<int32_t> Counts;
    bool FailSizeChange = false;

    // Client pixels of the middle of a visible cell.
    void Click(int32_t col, int32_t row, TShiftState shift = {}) {
        // The cell has to be in view. For one outside it CellRect is empty, the middle becomes (0,
        // 0) and the click lands in the top left corner cell instead.
        const platform::TRect r = CellRect(col, row);
        const int32_t x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
        MouseDown(mbLeft, shift, x, y);
        MouseUp(mbLeft, shift, x, y);
    }
    void Drag(int32_t col, int32_t fromRow, int32_t toRow) {
        // Both rectangles are taken before the press, so the pixel positions would not follow a
        // scroll during the drag. The offset of 5 lies well inside a default 64 by 24 cell.
        const platform::TRect a = CellRect(col, fromRow), b = CellRect(col, toRow);
        MouseDown(mbLeft, {}, a.Left + 5, a.Top + 5);
        MouseMove({}, b.Left + 5, b.Top + 5);
        MouseUp(mbLeft, {}, b.Left + 5, b.Top + 5);
    }
    void Key(uint16_t key, TShiftState shift = {}) {
        uint16_t k = key;
        KeyDown(k, shift);
        // KeyDown gets the variable and not the constant, so the key is set again to make sure
        // KeyUp sees the same one.
        k = key;
        KeyUp(k, shift);
    }
    std::vector<int32_t> Selected() {
        std::vector<int32_t> rows;
        for (int32_t r = 0; r < RowCount(); ++r)
            if (GetSelectRow(r))
                rows.push_back(r);
        return rows;
    }

protected:
    // Throws from inside a count change, which lets a test check that the grid goes back to its
    // former counts.
    void SizeChanged(int32_t, int32_t) override {
        if (FailSizeChange)
            throw EInvalidGridOperation("refused");
    }
};

// Passes only if f throws EInvalidGridOperation with exactly this text. ADD_FAILURE neither throws
// nor returns, so the checks after a missing failure still run, while an exception of another type
// leaves the helper and fails the whole test.
void ExpectFailure(const std::function<void()>& f, const char* text) {
    try {
        f();
        ADD_FAILURE() << "no failure, expected " << text;
    } catch (const EInvalidGridOperation& e) {
        EXPECT_STREQ(e.what(), text);
    }
}

TEST(JxGrid, CountsExtentsAndTheirFailures) {
    TTestGrid g;
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.GetColWidths(0), 64);
    EXPECT_EQ(g.GetRowHeights(0), 24);
    EXPECT_EQ(g.Options(),
              (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goDrawFocusSelected}));
    // The limit is strict: 5 fixed out of 5 would leave no column to scroll.
    ExpectFailure([&] { g.SetFixedCols(5); }, "Fixed column count must be less than column count");
    ExpectFailure([&] { g.SetFixedRows(5); }, "Fixed row count must be less than row count");
    ExpectFailure([&] { g.SetFixedCols(-1); }, "Grid index out of range");
    ExpectFailure([&] { g.SetColWidths(7, 30); }, "Grid index out of range");
    ExpectFailure([&] { g.SetReadOnly(5, true); }, "Grid index out of range");
    // From index 2 on only three of the five are left, so four cannot be deleted.
    ExpectFailure([&] { g.AdjustSize(2, -4, true); }, "Too many rows or columns deleted");

    // Widths 10 to 13 differ from the default and from each other, so a lost or shifted width
    // would show after the growth to five columns.
    g.SetColCount(4);
    for (int32_t i = 0; i < 4; ++i)
        g.SetColWidths(i, 10 + i);
    g.SetColCount(5);
    EXPECT_EQ(g.GetColWidths(3), 13) << "the stored widths stay";
    EXPECT_EQ(g.GetColWidths(4), 64) << "the new column takes the default width";

    // A count of 0 is raised to 1, and the fixed count falls to 0, the only value less than 1.
    g.SetColCount(0);
    EXPECT_EQ(g.ColCount(), 1);
    EXPECT_EQ(g.FixedCols(), 0);

    // The height of 30 is read again at the end: it has to survive both failing changes below.
    g.SetRowHeights(0, 30);
    ExpectFailure([&] { g.SetRowCount(200'000'000); }, "Grid too large for operation");
    EXPECT_EQ(g.RowCount(), 5) << "a failed change restores the counts";
    g.FailSizeChange = true;
    EXPECT_THROW(g.SetColCount(8), EInvalidGridOperation);
    EXPECT_EQ(g.ColCount(), 1);
    EXPECT_EQ(g.GetRowHeights(0), 30);
}

TEST(JxGrid, LayoutAndScrollBarPositions) {
    TTestGrid g;
    g.SetRowCount(100);
    // 275 pixels hold 11 rows of 25; one is fixed, so 10 scroll. The largest top row is then 100 -
    // 10 = 90.
    g.SetClientSize(400, 275);
    EXPECT_EQ(g.VisibleRowCount(), 10);
    g.ModifyScrollBar(false, scBottom, 0);
    EXPECT_EQ(g.TopRow(), 90) << "the largest top row that still fills the view";
    g.SetTopRow(46);
    // Top rows 1 to 90 are mapped onto positions 0 to 127: row 46 gives (46 - 1) * 127 / (90 - 1)
    // = 64.2, so 64. Position 127 leads back to row 90.
    EXPECT_EQ(g.ScrollInfo(false).Max, 127);
    EXPECT_EQ(g.ScrollInfo(false).Pos, 64);
    g.ModifyScrollBar(false, scPosition, 127);
    EXPECT_EQ(g.TopRow(), 90);
    g.ModifyScrollBar(false, scTrack, 0);
    EXPECT_EQ(g.TopRow(), 90) << "thumb tracking only with goThumbTracking";
    EXPECT_EQ(g.ScrollInfo(true).Max, 0) << "five columns fit";

    // The cell geometry of the view: the line after each cell, the fixed row above.
    g.SetTopRow(1);
    // Column 0 and its line fill pixels 0 to 64, so column 1 runs from 65 up to 129, where its own
    // line is drawn. Down the rows the same sum gives 25 and 49.
    EXPECT_EQ(g.CellRect(1, 1), (platform::TRect{65, 25, 129, 49}));
    EXPECT_EQ(g.CellRect(1, 50), platform::TRect{}) << "a cell below the view";
    int32_t c = 0, r = 0;
    g.MouseToCell(130, 30, c, r);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(r, 1);
    // The five columns end at 325. A miss in x alone sets both results to -1, although y = 30 is
    // inside row 1.
    g.MouseToCell(390, 30, c, r);
    EXPECT_EQ(c, -1) << "past the last column";
    EXPECT_EQ(r, -1);
}

TEST(JxGrid, ASingleColumnScrollsByPixels) {
    TTestGrid g;
    g.SetFixedCols(0);
    g.SetFixedRows(0);
    g.SetColCount(1);
    g.SetColWidths(0, 500);
    g.SetClientSize(300, 200);
    // With one column the range is in hidden pixels: 500 - 300 = 200.
    EXPECT_EQ(g.ScrollInfo(true).Max, 200);
    g.ModifyScrollBar(true, scLineDown, 0);
    EXPECT_EQ(g.ColOffset(), 8) << "a line is the width of \"0\"";
    g.ModifyScrollBar(true, scBottom, 0);
    EXPECT_EQ(g.ColOffset(), 200);
    g.ModifyScrollBar(true, scPageDown, 0);
    EXPECT_EQ(g.ColOffset(), 200);
    EXPECT_EQ(g.CellRect(0, 0).Left, -200);
    // Now only 500 - 450 = 50 pixels are hidden, so the offset of 200 has to shrink.
    g.SetClientSize(450, 200);
    EXPECT_EQ(g.ColOffset(), 50) << "a wider view pulls the offset back";
    g.ModifyScrollBar(true, scTop, 0);
    EXPECT_EQ(g.ColOffset(), 0);
}

TEST(JxGrid, KeyboardNavigation) {
    TTestGrid g;
    g.SetColCount(5);
    g.SetRowCount(30);
    g.SetOptions(g.Options() + TGridOptions{goTabs});
    // Column 0 is fixed, so switching off 2 and 4 leaves columns 1 and 3 as stops.
    g.SetTabStops(2, false);
    g.SetTabStops(4, false);
    // Tab stops 1 and 3: Shift+Tab from the first one goes to the last one of the previous row.
    g.SetRow(5);
    g.Key(KTab, {ssShift});
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.Row(), 4);
    g.Key(KTab);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Row(), 5);
    EXPECT_EQ(g.Selection(), (TGridRect{1, 5, 1, 5})) << "a Tab move never extends the selection";

    // One tab-stop column: Tab stays in it, from the last row to the first non-fixed one.
    g.SetTabStops(3, false);
    g.SetRow(29);
    g.Key(KTab);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.Row(), 1);

    g.Key(KDown, {ssCtrl});
    EXPECT_EQ(g.TopRow(), 2) << "Ctrl+Down scrolls";
    EXPECT_EQ(g.Row(), 1) << "and keeps the current row";
    // The move starts from the current row 1, which has been scrolled out of view, and not from
    // the top row.
    g.Key(KDown);
    EXPECT_EQ(g.Row(), 2);
}

TEST(JxGrid, RowSelectionByMouseAndKeys) {
    TTestGrid g;
    g.SetRowCount(20);
    g.SetMultiSelect(true);
    g.Drag(1, 9, 3);
    EXPECT_EQ(g.Selected(), (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(g.Counts, std::vector<int32_t>{7}) << "one event per release";
    g.Counts.clear();
    // The event depends on the number of rows and not on how they were chosen: the opposite drag
    // gives the same seven rows and stays silent.
    g.Drag(1, 3, 9);
    EXPECT_EQ(g.Selected(), (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(g.Counts.empty()) << "the count did not change";

    g.Click(1, 4);
    EXPECT_EQ(g.Selected(), std::vector<int32_t>{4});
    EXPECT_EQ(g.LastRow(), 4);
    // Shift selects from the last clicked row, 4, to the clicked one; Ctrl below flips a single
    // row and leaves the others.
    g.Click(1, 7, {ssShift});
    EXPECT_EQ(g.Selected(), (std::vector<int32_t>{4, 5, 6, 7}));
    g.Click(1, 5, {ssCtrl});
    EXPECT_EQ(g.Selected(), (std::vector<int32_t>{4, 6, 7}));
    g.Click(1, 10, {ssCtrl});
    EXPECT_EQ(g.Selected(), (std::vector<int32_t>{4, 6, 7, 10}));
    EXPECT_EQ(g.SelCount(), 4);

    // The Ctrl click made row 10 current, so Down goes to 11 and replaces the four selected rows.
    // Shift+Down then extends from 11.
    g.Key(KDown);
    EXPECT_EQ(g.Selected(), std::vector<int32_t>{11}) << "a key selects the new current row";
    g.Key(KDown, {ssShift});
    g.Key(KDown, {ssShift});
    EXPECT_EQ(g.Selected(), (std::vector<int32_t>{11, 12, 13}));

    g.SetRowCount(12);
    // Nothing paints here, so the test itself makes the call that fits the selection to the new
    // row count.
    g.SyncSelectRows();
    EXPECT_EQ(g.SelCount(), 0) << "a shorter grid drops every selection at painting";
    g.SelectAll();
    // 12 rows less the fixed one. InvSelect below leaves the fixed row out as well, so row 0 is
    // not among its results.
    EXPECT_EQ(g.SelCount(), 11);
    g.SetRowCount(15);
    g.SyncSelectRows();
    EXPECT_EQ(g.SelCount(), 11) << "a longer grid keeps them";
    EXPECT_FALSE(g.GetSelectRow(14));
    g.InvSelect();
    EXPECT_EQ(g.Selected(), (std::vector<int32_t>{12, 13, 14}));

    TTestGrid off;
    off.SetRowCount(20);
    off.Drag(1, 9, 3);
    off.Click(1, 4, {ssCtrl});
    off.Key(KDown);
    EXPECT_EQ(off.SelCount(), 0) << "without MultiSelect clicks and keys leave the rows alone";
    // Selecting from code works without MultiSelect and raises the event. The single entry in
    // Counts also shows that the drag, click and key before it raised none.
    off.SetSelectRow(2, true);
    EXPECT_EQ(off.SelCount(), 1);
    EXPECT_EQ(off.Counts, std::vector<int32_t>{1});
}

TEST(JxGrid, SizingAndMovingByMouse) {
    TTestGrid g;
    g.SetOptions(g.Options() + TGridOptions{goColSizing, goColMoving});
    EXPECT_EQ(g.CursorAt(130, 10), gcColSizing);
    EXPECT_EQ(g.CursorAt(100, 10), gcDefault);
    // Column 1 spans 65..128; its edge moves to leave 1 pixel (ignored), then 2 (applied).
    for (const auto& [to, width] : {std::pair{66, 64}, std::pair{67, 2}}) {
        g.MouseDown(mbLeft, {}, 129, 10);
        EXPECT_EQ(g.GridState(), gsColSizing);
        g.MouseMove({}, to, 10);
        g.MouseUp(mbLeft, {}, to, 10);
        EXPECT_EQ(g.GetColWidths(1), width) << to;
    }
    // With width 64 restored, column 3 starts at 3 * 65 = 195 and ends at 235. Pixel 220 is then
    // inside its header, clear of the sizing edge, and pixel 80 is in column 1.
    g.SetColWidths(1, 64);
    g.SetColWidths(3, 40);
    g.SetCol(3);
    g.MouseDown(mbLeft, {}, 220, 10); // the header of column 3
    EXPECT_EQ(g.GridState(), gsColMoving);
    g.MouseMove({}, 80, 10);
    g.MouseUp(mbLeft, {}, 80, 10);
    EXPECT_EQ(g.GetColWidths(1), 40) << "the width moves with the column";
    EXPECT_EQ(g.Col(), 1) << "so does the current cell";
}

} // namespace
} // namespace tarvo
