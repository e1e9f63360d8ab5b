/*
 * Runs a grid of cells apart from its drawing: sizes, scrolling, the current cell, the selection,
 * the in-place editor and the keyboard and mouse input. CalcDrawInfo computes the layout afresh
 * from the client size, the extents and the top-left cell, and hit testing, scrolling and cell
 * rectangles work from its result. A mouse drag is a state in FGridState that MouseDown sets,
 * MouseMove and TimerTick carry on and MouseUp ends. The range between FCurrent and FAnchor is one
 * selection; the row set FSelectRows with its count FSelCount is another, kept separately. The
 * editor remembers its own cell, so its text can still be stored after the current cell has moved
 * on.
 */
#include "foundation/JxGrid.h"

#include <algorithm>

namespace tarvo {

using platform::ssAlt;
using platform::ssCtrl;
using platform::ssShift;
using platform::TShiftState;

namespace {

constexpr uint16_t GkTab = 9, GkPrior = 33, GkNext = 34, GkEnd = 35, GkHome = 36, GkLeft = 37, GkUp = 38,
                   GkRight = 39, GkDown = 40, GkF2 = 113;

[[noreturn]] void GridIndexOutOfRange() {
    throw EInvalidGridOperation("Grid index out of range");
}

// A cell index that follows a move of the entry From to To.
void GridMoveAdjust(int32_t& pos, int32_t from, int32_t to) {
    // Moving 2 to 5 turns 2 into 5 and 3, 4, 5 into 2, 3, 4; moving 5 to 2 turns 5 into 2 and 2,
    // 3, 4 into 3, 4, 5. Indexes outside the span stay.
    if (pos == from)
        pos = to;
    else if (pos > from && pos <= to)
        --pos;
    else if (pos < from && pos >= to)
        ++pos;
}

template <class T> void GridMoveEntry(std::vector<T>& list, int32_t from, int32_t to) {
    // An empty list stands for default values throughout, so there is nothing to move.
    if (list.empty())
        return;
    const T v = list[size_t(from)];
    list.erase(list.begin() + from);
    // The index needs no correction after the removal: moving 0 to 2 in a, b, c, d leaves b, c, d
    // and then gives b, c, a, d.
    list.insert(list.begin() + to, v);
}

TShiftState GridModifiers(TShiftState s) {
    // Other members of the shift state, such as pressed mouse buttons, would spoil the comparisons
    // for equality in the row selection.
    return s * TShiftState{ssShift, ssCtrl, ssAlt};
}

} // namespace

TCustomJxGrid::TCustomJxGrid() {
    // The row set is sized here because the count has its initial value without passing through
    // SetRowCount.
    FSelectRows.SetSize(FRowCount);
    FLastRow = FFixedRows;
    ResetView();
}

// ---------------------------------------------------------------- counts, extents and flags

void TCustomJxGrid::SetColCount(int32_t Value) {
    if (Value == FColCount)
        return;
    Value = std::max(Value, 1);
    // At least one scrolling column must remain: with 2 fixed columns a count of 2 leaves 1 fixed.
    // This comes before the count changes, because SetFixedCols checks against the old one; it
    // also puts the current cell back to the first scrolling cell.
    if (FFixedCols >= Value)
        SetFixedCols(Value - 1);
    ChangeSize(Value, FRowCount);
    // In row selection the anchor marks the right end of the row, which has just moved.
    if (FOptions.Contains(goRowSelect))
        FAnchor.X = FColCount - 1;
}

void TCustomJxGrid::SetRowCount(int32_t Value) {
    if (Value == FRowCount)
        return;
    Value = std::max(Value, 1);
    // As for the columns, the fixed rows give way first, so that a scrolling row remains.
    if (FFixedRows >= Value)
        SetFixedRows(Value - 1);
    ChangeSize(FColCount, Value);
}

void TCustomJxGrid::SetFixedCols(int32_t Value) {
    if (Value < 0)
        GridIndexOutOfRange();
    if (Value >= FColCount)
        throw EInvalidGridOperation("Fixed column count must be less than column count");
    FFixedCols = Value;
    // The view starts at the first scrolling cell, so this has to follow the assignment; the
    // former current cell and selection are given up.
    ResetView();
    InvalidateGrid();
}

void TCustomJxGrid::SetFixedRows(int32_t Value) {
    if (Value < 0)
        GridIndexOutOfRange();
    if (Value >= FRowCount)
        throw EInvalidGridOperation("Fixed row count must be less than row count");
    FFixedRows = Value;
    ResetView();
    InvalidateGrid();
}

void TCustomJxGrid::SetDefaultColWidth(int32_t Value) {
    // Widths set for single columns are dropped, so that all columns take the new default.
    FColWidths.clear();
    FDefaultColWidth = Value;
    ColWidthsChanged();
    InvalidateGrid();
}

void TCustomJxGrid::SetDefaultRowHeight(int32_t Value) {
    FRowHeights.clear();
    FDefaultRowHeight = Value;
    RowHeightsChanged();
    InvalidateGrid();
}

void TCustomJxGrid::SetGridLineWidth(int32_t Value) {
    if (Value == FGridLineWidth)
        return;
    FGridLineWidth = Value;
    InvalidateGrid();
}

void TCustomJxGrid::SetOptions(TGridOptions Value) {
    if (Value == FOptions)
        return;
    // Row selection and a permanently shown editor exclude each other, and row selection wins.
    if (Value.Contains(goRowSelect))
        Value.Exclude(goAlwaysShowEditor);
    FOptions = Value;
    // An editor mode already switched on is left as it is; only a grid outside that mode follows
    // the new option.
    if (!FEditorMode) {
        if (Value.Contains(goAlwaysShowEditor))
            ShowEditor();
        else
            HideEditor();
    }
    // Moving the current cell onto itself stretches the selection over the whole row; the view is
    // not scrolled for it.
    if (Value.Contains(goRowSelect))
        MoveCurrent(FCurrent.X, FCurrent.Y, true, false);
    InvalidateGrid();
}

int32_t TCustomJxGrid::GetColWidths(int32_t i) const {
    // An index outside the list gives the default, which also covers the empty list of a grid
    // without widths of its own.
    return i >= 0 && size_t(i) < FColWidths.size() ? FColWidths[size_t(i)] : FDefaultColWidth;
}

int32_t TCustomJxGrid::GetRowHeights(int32_t i) const {
    return i >= 0 && size_t(i) < FRowHeights.size() ? FRowHeights[size_t(i)] : FDefaultRowHeight;
}

void TCustomJxGrid::SetColWidths(int32_t i, int32_t Value) {
    // The list is made only when the first width is set, filled so that the other columns keep
    // their size.
    if (FColWidths.empty())
        FColWidths.assign(size_t(FColCount), FDefaultColWidth);
    if (i < 0 || i >= FColCount)
        GridIndexOutOfRange();
    // An unchanged width causes neither a repaint nor a call of ColWidthsChanged.
    if (FColWidths[size_t(i)] == Value)
        return;
    FColWidths[size_t(i)] = Value;
    InvalidateGrid();
    ColWidthsChanged();
}

void TCustomJxGrid::SetRowHeights(int32_t i, int32_t Value) {
    // Made on first use like the list of widths.
    if (FRowHeights.empty())
        FRowHeights.assign(size_t(FRowCount), FDefaultRowHeight);
    if (i < 0 || i >= FRowCount)
        GridIndexOutOfRange();
    if (FRowHeights[size_t(i)] == Value)
        return;
    FRowHeights[size_t(i)] = Value;
    InvalidateGrid();
    RowHeightsChanged();
}

bool TCustomJxGrid::GetTabStops(int32_t i) const {
    // Bit 1 of an entry marks a tab stop and bit 2 a read-only column. A column without an entry
    // is a tab stop and can be edited, the same as the fill value 1 used for new entries.
    return i < 0 || size_t(i) >= FSlProps.size() || (FSlProps[size_t(i)] & 1) != 0;
}

bool TCustomJxGrid::GetReadOnly(int32_t i) const {
    return i >= 0 && size_t(i) < FSlProps.size() && (FSlProps[size_t(i)] & 2) != 0;
}

void TCustomJxGrid::SetTabStops(int32_t i, bool Value) {
    if (FSlProps.empty())
        FSlProps.assign(size_t(FColCount), 1);
    if (i < 0 || i >= FColCount)
        GridIndexOutOfRange();
    // The other flag is kept: clearing the tab stop of an entry 3 leaves 2, still read-only.
    FSlProps[size_t(i)] = Value ? FSlProps[size_t(i)] | 1 : FSlProps[size_t(i)] & ~1;
}

void TCustomJxGrid::SetReadOnly(int32_t i, bool Value) {
    if (FSlProps.empty())
        FSlProps.assign(size_t(FColCount), 1);
    if (i < 0 || i >= FColCount)
        GridIndexOutOfRange();
    FSlProps[size_t(i)] = Value ? FSlProps[size_t(i)] | 2 : FSlProps[size_t(i)] & ~2;
}

void TCustomJxGrid::ResizeLists() {
    // An empty list stays empty, since it already means defaults for any count.
    const auto fit = [](std::vector<int32_t>& list, int32_t count, int32_t fill) {
        if (!list.empty())
            list.resize(size_t(count), fill);
    };
    // The size limit applies only where a list is in use. Both tests come before the first resize,
    // so an exception from them leaves the lists as they were.
    if ((!FColWidths.empty() || !FSlProps.empty()) && FColCount > MaxListSize)
        throw EInvalidGridOperation("Grid too large for operation");
    if (!FRowHeights.empty() && FRowCount > MaxListSize)
        throw EInvalidGridOperation("Grid too large for operation");
    fit(FColWidths, FColCount, FDefaultColWidth);
    fit(FSlProps, FColCount, 1);
    fit(FRowHeights, FRowCount, FDefaultRowHeight);
}

void TCustomJxGrid::ChangeSize(int32_t NewColCount, int32_t NewRowCount) {
    const int32_t oldCols = FColCount, oldRows = FRowCount;
    const auto apply = [&] {
        ResizeLists();
        // A current cell outside the new size goes to the nearest one inside: column 8 becomes 4
        // when 5 columns remain.
        if (FCurrent.X >= FColCount || FCurrent.Y >= FRowCount)
            MoveCurrent(std::min(FCurrent.X, FColCount - 1), std::min(FCurrent.Y, FRowCount - 1), true, true);
        // Tested again after the current cell, since the anchor can lie outside on its own.
        if (FAnchor.X >= FColCount || FAnchor.Y >= FRowCount)
            MoveAnchorTo(FCurrent);
        InvalidateGrid();
        ScrollBarsChanged();
    };
    FColCount = NewColCount;
    FRowCount = NewRowCount;
    // The counts are already set when the lists, the cell moves and SizeChanged run. If one of
    // them raises, the old counts return and the same adjustment fits the rest to them before the
    // exception goes on.
    try {
        apply();
        SizeChanged(oldCols, oldRows);
    } catch (...) {
        FColCount = oldCols;
        FRowCount = oldRows;
        apply();
        throw;
    }
}

// Inserts Amount rows or columns before Index, or deletes -Amount of them from Index on. The lists
// and positions are shifted with the cells, where ChangeSize only cuts or extends at the end.
void TCustomJxGrid::AdjustSize(int32_t Index, int32_t Amount, bool Rows) {
    if (Amount == 0)
        return;
    const int32_t count = Rows ? FRowCount : FColCount;
    // Index may equal the count, which appends.
    if (Index < 0 || Index > count)
        GridIndexOutOfRange();
    // Subtracting a negative amount gives the end of the deleted span: from 8 on, an amount of -3
    // reaches 11, too far for a count of 10.
    if (Amount < 0 && Index - Amount > count)
        throw EInvalidGridOperation("Too many rows or columns deleted");
    // Added in 64 bits, so that a huge amount cannot overflow past the test.
    if (Amount > 0 && int64_t(count) + Amount > MaxListSize)
        throw EInvalidGridOperation("Grid too large for operation");
    const auto shiftList = [&](std::vector<int32_t>& list, int32_t fill) {
        if (list.empty())
            return;
        if (Amount > 0)
            list.insert(list.begin() + Index, size_t(Amount), fill);
        else
            list.erase(list.begin() + Index, list.begin() + Index - Amount);
    };
    int32_t& current = Rows ? FCurrent.Y : FCurrent.X;
    int32_t keep = current;
    // The current cell follows its content. Deleting 3 entries at 4 turns 8 into 5, while 5 lies
    // in the deleted span and becomes 4; inserting 2 at 4 turns 5 into 7.
    if (keep >= Index)
        keep = Amount > 0 || keep >= Index - Amount ? keep + Amount : Index;
    if (Rows) {
        shiftList(FRowHeights, FDefaultRowHeight);
        FRowCount += Amount;
    } else {
        shiftList(FColWidths, FDefaultColWidth);
        shiftList(FSlProps, 1);
        FColCount += Amount;
    }
    // Set directly, since SetFixedCols and SetFixedRows would reset the view and lose the current
    // cell.
    if (Rows ? FFixedRows >= FRowCount : FFixedCols >= FColCount)
        (Rows ? FFixedRows : FFixedCols) = std::max(0, count + Amount - 1);
    current = std::clamp(keep, Rows ? FFixedRows : FFixedCols, (Rows ? FRowCount : FColCount) - 1);
    // A range selection is not carried over; it shrinks to the current cell, or to its row in row
    // selection.
    FAnchor = FCurrent;
    if (FOptions.Contains(goRowSelect))
        FAnchor.X = FColCount - 1;
    FTopLeft.X = std::clamp(FTopLeft.X, FFixedCols, FColCount - 1);
    FTopLeft.Y = std::clamp(FTopLeft.Y, FFixedRows, FRowCount - 1);
    InvalidateGrid();
    ScrollBarsChanged();
}

// ---------------------------------------------------------------- layout

TGridDrawInfo TCustomJxGrid::CalcDrawInfo() const {
    TGridDrawInfo info;
    const auto calc = [this](TGridAxis& a, bool horz) {
        const bool lines = horz ? FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine)
                                : FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine);
        // A line takes up room on the whole axis as soon as either the fixed or the scrolling
        // cells have one.
        a.EffectiveLineWidth = lines ? FGridLineWidth : 0;
        // The functions hold a pointer to the grid and read its present extents, so the result is
        // for use at once and must not outlive the grid.
        a.Extent = horz ? std::function<int32_t(int32_t)>([this](int32_t i) { return GetColWidths(i); })
                        : std::function<int32_t(int32_t)>([this](int32_t i) { return GetRowHeights(i); });
        a.GridExtent = horz ? FClientWidth : FClientHeight;
        a.FixedCellCount = horz ? FFixedCols : FFixedRows;
        a.FirstGridCell = horz ? FTopLeft.X : FTopLeft.Y;
        a.GridCellCount = horz ? FColCount : FRowCount;
        a.FixedBoundary = 0;
        for (int32_t i = 0; i < a.FixedCellCount; ++i)
            a.FixedBoundary += a.Extent(i) + a.EffectiveLineWidth;
        a.GridBoundary = a.FullVisBoundary = a.FixedBoundary;
        // The first scrolling cell counts as visible even when it does not fit, so the number of
        // visible cells computed from this is at least 1.
        a.LastFullVisibleCell = a.FirstGridCell;
        for (int32_t i = a.FirstGridCell; i < a.GridCellCount; ++i) {
            a.GridBoundary += a.Extent(i) + a.EffectiveLineWidth;
            // The line after the last cell may lie outside. With a client size of 100, no fixed
            // cells and cells of 30 plus a line of 1, the ends are 31, 62, 93 and 124; 124 exceeds
            // 101, so cell 2 is the last full one, FullVisBoundary is 93 and GridBoundary 100.
            if (a.GridBoundary > a.GridExtent + a.EffectiveLineWidth) {
                a.GridBoundary = a.GridExtent;
                break;
            }
            a.LastFullVisibleCell = i;
            a.FullVisBoundary = a.GridBoundary;
        }
    };
    calc(info.Horz, true);
    calc(info.Vert, false);
    return info;
}

TGridCoord TCustomJxGrid::CalcMaxTopLeft(TGridCoord Coord, const TGridDrawInfo& Info) const {
    // Walks back from the given cell while whole cells still fit, which gives the smallest
    // top-left cell that shows it in full. With an extent of 100, cells of 30 plus 1 and no fixed
    // ones, cell 9 leaves 70, 39 and 8 for cells 9, 8 and 7; cell 6 no longer fits, so the result
    // is 7. A cell that does not fit alone is its own result.
    const auto maxCell = [](const TGridAxis& a, int32_t start) {
        int32_t result = start;
        int32_t line = a.GridExtent + a.EffectiveLineWidth;
        for (int32_t i = start; i >= a.FixedCellCount; --i) {
            line -= a.Extent(i) + a.EffectiveLineWidth;
            if (line < a.FixedBoundary)
                break;
            result = i;
        }
        return result;
    };
    return {maxCell(Info.Horz, Coord.X), maxCell(Info.Vert, Coord.Y)};
}

// The pixel start of a visible cell, or past the extent for a hidden one.
int32_t TCustomJxGrid::CellStart(const TGridAxis& a, int32_t Index) const {
    int32_t pos = 0;
    if (Index < a.FixedCellCount) {
        for (int32_t i = 0; i < Index; ++i)
            pos += a.Extent(i) + a.EffectiveLineWidth;
        return pos;
    }
    // A cell scrolled out at the front gets a start past the extent, which CellRect takes as not
    // visible.
    if (Index < a.FirstGridCell)
        return a.GridExtent + 1;
    pos = a.FixedBoundary;
    // The sum stops once it is past the extent, so a distant index does not walk the whole grid.
    for (int32_t i = a.FirstGridCell; i < Index && pos <= a.GridExtent; ++i)
        pos += a.Extent(i) + a.EffectiveLineWidth;
    return pos;
}

platform::TRect TCustomJxGrid::CellRect(int32_t ACol, int32_t ARow) const {
    // An invalid cell and a hidden one both give the empty rectangle.
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount)
        return {};
    const TGridDrawInfo info = CalcDrawInfo();
    int32_t x = CellStart(info.Horz, ACol);
    const int32_t y = CellStart(info.Vert, ARow);
    // The pixel offset moves the scrolling columns only.
    if (ACol >= FFixedCols)
        x -= FColOffset;
    if (x >= FClientWidth || y >= FClientHeight)
        return {};
    // The rectangle is cut at the client edge and does not include the grid line after the cell.
    return {x, y, std::min(x + GetColWidths(ACol), FClientWidth),
            std::min(y + GetRowHeights(ARow), FClientHeight)};
}

TGridCoord TCustomJxGrid::MouseCoord(int32_t X, int32_t Y) const {
    const TGridDrawInfo info = CalcDrawInfo();
    const auto cellAt = [](const TGridAxis& a, int32_t pos) {
        int32_t end = 0;
        // Positions in the fixed part are matched against the fixed cells, the rest from the
        // top-left cell on; past the last cell the answer is -1.
        if (pos < a.FixedBoundary) {
            for (int32_t i = 0; i < a.FixedCellCount; ++i) {
                end += a.Extent(i) + a.EffectiveLineWidth;
                if (pos < end)
                    return i;
            }
            return -1;
        }
        end = a.FixedBoundary;
        for (int32_t i = a.FirstGridCell; i < a.GridCellCount && end <= a.GridExtent; ++i) {
            end += a.Extent(i) + a.EffectiveLineWidth;
            if (pos < end)
                return i;
        }
        return -1;
    };
    // Fixed columns do not take part in the pixel offset, so it is added only beyond them.
    const int32_t x = X < info.Horz.FixedBoundary ? X : X + FColOffset;
    TGridCoord c{cellAt(info.Horz, x), cellAt(info.Vert, Y)};
    // A miss on one axis clears both, so a caller needs to test only one of them.
    if (c.X < 0 || c.Y < 0)
        c = {-1, -1};
    return c;
}

void TCustomJxGrid::MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const {
    const TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

int32_t TCustomJxGrid::VisibleColCount() const {
    const TGridDrawInfo info = CalcDrawInfo();
    // Counts the cells shown in full; a cell cut off at the edge is not included.
    return info.Horz.LastFullVisibleCell - FTopLeft.X + 1;
}

int32_t TCustomJxGrid::VisibleRowCount() const {
    const TGridDrawInfo info = CalcDrawInfo();
    return info.Vert.LastFullVisibleCell - FTopLeft.Y + 1;
}

int32_t TCustomJxGrid::GridWidth() const {
    // The smaller of the cells' end and the client size, so a grid with few columns is narrower
    // than its window.
    return std::min(CalcDrawInfo().Horz.GridBoundary, FClientWidth);
}

int32_t TCustomJxGrid::GridHeight() const {
    return std::min(CalcDrawInfo().Vert.GridBoundary, FClientHeight);
}

void TCustomJxGrid::SetClientSize(int32_t Width, int32_t Height) {
    FClientWidth = std::max(Width, 0);
    FClientHeight = std::max(Height, 0);
    // The view keeps as many cells as fit: a top-left cell past the maximum is pulled back.
    const TGridCoord maxTl = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, CalcDrawInfo());
    // The largest offset depends on the client width, so the present one is put through the limits
    // again.
    SetColOffset(FColOffset);
    // With ten rows, a top row of 7 and room for five after enlarging, the top row becomes 5 and
    // no empty space is left below.
    MoveTopLeft(std::min(FTopLeft.X, std::max(maxTl.X, FFixedCols)),
                std::min(FTopLeft.Y, std::max(maxTl.Y, FFixedRows)));
    ScrollBarsChanged();
}

// ---------------------------------------------------------------- current cell, selection, view

TGridRect TCustomJxGrid::Selection() const {
    // The anchor may lie on any side of the current cell; the result is ordered and includes both
    // corners.
    return {std::min(FCurrent.X, FAnchor.X), std::min(FCurrent.Y, FAnchor.Y), std::max(FCurrent.X, FAnchor.X),
            std::max(FCurrent.Y, FAnchor.Y)};
}

void TCustomJxGrid::SetSelection(const TGridRect& Value) {
    // Set directly: SelectCell is not asked and the view does not scroll to the new range.
    FAnchor = {Value.Left, Value.Top};
    FCurrent = {Value.Right, Value.Bottom};
    InvalidateGrid();
}

void TCustomJxGrid::ResetView() {
    FTopLeft = {FFixedCols, FFixedRows};
    // Assigned without MoveCurrent, so neither SelectCell nor the editor takes part.
    FCurrent = FTopLeft;
    FAnchor = FCurrent;
    if (FOptions.Contains(goRowSelect))
        FAnchor.X = FColCount - 1;
}

void TCustomJxGrid::MoveCurrent(int32_t ACol, int32_t ARow, bool MoveAnchor, bool Show) {
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount)
        GridIndexOutOfRange();
    // SelectCell can refuse the cell, and then nothing has changed yet.
    if (!SelectCell(ACol, ARow))
        return;
    FCurrent = {ACol, ARow};
    // The editor's text still goes to the cell it was opened for, because storing it uses
    // FInplaceCol and FInplaceRow and not the current cell.
    if (!FOptions.Contains(goAlwaysShowEditor))
        HideEditor();
    // Without range selection the anchor follows even when the caller wants it to stay, so the
    // selection remains a single cell or row.
    if (MoveAnchor || !FOptions.Contains(goRangeSelect)) {
        FAnchor = FCurrent;
        if (FOptions.Contains(goRowSelect))
            FAnchor.X = FColCount - 1;
    }
    // The current cell goes to the first scrolling column and the anchor to the last, so the
    // selection spans the row. This must follow the copy into FAnchor above.
    if (FOptions.Contains(goRowSelect))
        FCurrent.X = FFixedCols;
    if (Show)
        ClampInView(FCurrent);
    InvalidateGrid();
}

void TCustomJxGrid::FocusCell(int32_t ACol, int32_t ARow, bool MoveAnchor) {
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    // The editor is brought to the new cell before Click reports the move.
    UpdateEdit();
    Click();
}

void TCustomJxGrid::MoveAnchorTo(TGridCoord NewAnchor) {
    // A grid that cannot hold a range, or that edits, moves the whole current cell instead of the
    // anchor.
    if (!FOptions.Contains(goRangeSelect) || FOptions.Contains(goEditing)) {
        MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
        return;
    }
    FAnchor = NewAnchor;
    if (FOptions.Contains(goRowSelect))
        FAnchor.X = FColCount - 1;
    // The view follows the cell passed in and not FAnchor, whose column may have become the last
    // one; otherwise every step in row selection would scroll to the right end.
    ClampInView(NewAnchor);
    InvalidateGrid();
}

void TCustomJxGrid::ClampInView(TGridCoord Coord) {
    const TGridDrawInfo info = CalcDrawInfo();
    const TGridCoord maxTl = CalcMaxTopLeft(Coord, info);
    TGridCoord tl = FTopLeft;
    // A cell before the view becomes its first one, a cell behind it the last full one. With room
    // for three cells and the view at 0, cell 5 moves the view to 3; a cell already visible in
    // full changes nothing.
    if (Coord.X < FTopLeft.X)
        tl.X = Coord.X;
    else if (Coord.X > info.Horz.LastFullVisibleCell)
        tl.X = maxTl.X;
    if (Coord.Y < FTopLeft.Y)
        tl.Y = Coord.Y;
    else if (Coord.Y > info.Vert.LastFullVisibleCell)
        tl.Y = maxTl.Y;
    // A fixed cell as target must not pull the view into the fixed part.
    MoveTopLeft(std::max(tl.X, FFixedCols), std::max(tl.Y, FFixedRows));
}

void TCustomJxGrid::MoveTopLeft(int32_t ALeft, int32_t ATop) {
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y)
        return;
    const TGridCoord old = FTopLeft;
    FTopLeft = {ALeft, ATop};
    // Computed after the assignment, so the extents and boundaries belong to the new view.
    const TGridDrawInfo info = CalcDrawInfo();
    int32_t dx = 0, dy = 0;
    const auto shift = [](const TGridAxis& a, int32_t from, int32_t to) {
        int32_t px = 0;
        // Sums the cells between the old and new start: going from 2 to 4 with cells of 30 plus 1
        // gives -62, the content moving towards the front.
        for (int32_t i = std::min(from, to); i < std::max(from, to); ++i)
            px += a.Extent(i) + a.EffectiveLineWidth;
        return from < to ? -px : px;
    };
    dx = shift(info.Horz, old.X, ALeft);
    dy = shift(info.Vert, old.Y, ATop);
    // Shifting pays only while part of the old picture stays in the scrolling area; a longer jump
    // is repainted whole.
    if (std::abs(dx) < info.Horz.GridExtent - info.Horz.FixedBoundary &&
        std::abs(dy) < info.Vert.GridExtent - info.Vert.FixedBoundary)
        ScrollData(dx, dy);
    else
        InvalidateGrid();
    ScrollBarsChanged();
    TopLeftChanged();
}

void TCustomJxGrid::SetCol(int32_t Value) {
    // Goes through FocusCell, so the view, the editor and Click follow as they do for a key.
    if (Value != FCurrent.X)
        FocusCell(Value, FCurrent.Y, true);
}

void TCustomJxGrid::SetRow(int32_t Value) {
    if (Value != FCurrent.Y)
        FocusCell(FCurrent.X, Value, true);
}

void TCustomJxGrid::SetLeftCol(int32_t Value) {
    // Only the view moves; the current cell may end up outside it.
    MoveTopLeft(Value, FTopLeft.Y);
}

void TCustomJxGrid::SetTopRow(int32_t Value) {
    MoveTopLeft(FTopLeft.X, Value);
}

void TCustomJxGrid::TopLeftChanged() {
    // The editor has to move with its cell; one scrolled out of view gets an empty rectangle.
    if (FEditorMode && EditorExists())
        EditorPlace(CellRect(FCurrent.X, FCurrent.Y));
}

void TCustomJxGrid::ColWidthsChanged() {
    ScrollBarsChanged();
    // A changed width can move or resize the cell under the editor, so it is placed again.
    UpdateEdit();
}

void TCustomJxGrid::RowHeightsChanged() {
    ScrollBarsChanged();
    UpdateEdit();
}

// ---------------------------------------------------------------- scrolling

int32_t TCustomJxGrid::MaxColOffset() const {
    // The part of column 0 that does not fit: 500 pixels in a window of 300 give 200.
    return std::max(0, GetColWidths(0) - FClientWidth);
}

void TCustomJxGrid::SetColOffset(int32_t Value) {
    // Only a grid with a single column scrolls sideways by pixels; with more columns the offset is
    // held at 0.
    Value = FColCount == 1 ? std::clamp(Value, 0, MaxColOffset()) : 0;
    if (Value == FColOffset)
        return;
    const int32_t old = FColOffset;
    FColOffset = Value;
    // A larger offset moves the content to the left, hence old minus new.
    ScrollData(old - Value, 0);
    ScrollBarsChanged();
}

TCustomJxGrid::TScrollInfo TCustomJxGrid::ScrollInfo(bool Horizontal) const {
    // For a single column the range is in pixels, for the other cases it is a scale from 0 to 127.
    if (Horizontal && FColCount == 1)
        return {MaxColOffset(), FColOffset};
    const TGridDrawInfo info = CalcDrawInfo();
    const TGridCoord maxTl = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
    const int32_t fixed = Horizontal ? FFixedCols : FFixedRows;
    const int32_t maxI = Horizontal ? maxTl.X : maxTl.Y;
    const int32_t tl = Horizontal ? FTopLeft.X : FTopLeft.Y;
    // All cells fit, so there is nothing to scroll and the range is 0.
    if (maxI <= fixed)
        return {0, 0};
    // With 1 fixed row, a largest top row of 51 and the present one at 26, the position is 25 *
    // 127 / 50 = 63. The product is formed in 64 bits because many rows times 127 could overflow.
    return {127, int32_t(int64_t(std::min(tl, maxI) - fixed) * 127 / (maxI - fixed))};
}

void TCustomJxGrid::ModifyScrollBar(bool Horizontal, TGridScrollCode Code, int32_t Pos) {
    // Without thumb tracking the view waits for the final position of the drag.
    if (Code == scTrack && !FOptions.Contains(goThumbTracking))
        return;
    if (Horizontal && FColCount == 1) {
        const int32_t line = CharWidth();
        int32_t v = FColOffset;
        switch (Code) {
        case scLineUp:
            v -= line;
            break;
        case scLineDown:
            v += line;
            break;
        case scPageUp:
            v -= FClientWidth;
            break;
        case scPageDown:
            v += FClientWidth;
            break;
        case scPosition:
        case scTrack:
            v = Pos;
            // The position is already in pixels here; SetColOffset keeps this and the other cases
            // within range.
            break;
        case scTop:
            v = 0;
            break;
        case scBottom:
            v = MaxColOffset();
            break;
        }
        SetColOffset(v);
        return;
    }
    const TGridDrawInfo info = CalcDrawInfo();
    const TGridAxis& a = Horizontal ? info.Horz : info.Vert;
    const TGridCoord maxTl = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
    const int32_t first = a.FixedCellCount;
    // Never below the fixed count, so that the limits of the final clamp stay in order.
    const int32_t maxI = std::max(Horizontal ? maxTl.X : maxTl.Y, first);
    const int32_t tl = a.FirstGridCell;
    int32_t v = tl;
    switch (Code) {
    case scLineUp:
        v = tl - 1;
        break;
    case scLineDown:
        v = tl + 1;
        break;
    case scPageUp: {
        const TGridCoord back = CalcMaxTopLeft(FTopLeft, info);
        // The first visible cell becomes the last of the new page: from 20 with room for three
        // cells the view goes to 18. A cell larger than the window still gives a step of 1.
        v = tl - std::max(1, tl - (Horizontal ? back.X : back.Y));
        break;
    }
    case scPageDown:
        // The new page starts after the last full cell: with 20 to 22 visible it starts at 23.
        v = tl + std::max(1, a.LastFullVisibleCell - tl + 1);
        break;
    case scPosition:
    case scTrack:
        // The reverse of ScrollInfo: for rows 1 to 51 position 127 gives exactly 51, while 63
        // gives 25, because both divisions round down.
        v = first + int32_t(int64_t(Pos) * (maxI - first) / 127);
        break;
    case scTop:
        v = first;
        break;
    case scBottom:
        v = maxI;
        break;
    }
    v = std::clamp(v, first, maxI);
    if (Horizontal)
        MoveTopLeft(v, FTopLeft.Y);
    else
        MoveTopLeft(FTopLeft.X, v);
}

// ---------------------------------------------------------------- keyboard

void TCustomJxGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (OnKeyDown)
        OnKeyDown(*this, Key, Shift);
    // A handler can use up the key by setting it to 0.
    if (Key == 0 || !CanGridAcceptKey(Key, Shift))
        return;
    const TGridDrawInfo info = CalcDrawInfo();
    const bool rowSelect = FOptions.Contains(goRowSelect);
    // At least 1, so that paging moves even when the window is smaller than a cell.
    const int32_t pageWidth = std::max(1, info.Horz.LastFullVisibleCell - FTopLeft.X + 1);
    const int32_t pageHeight = std::max(1, info.Vert.LastFullVisibleCell - FTopLeft.Y + 1);
    // The keys change only these copies. They may leave the grid for the moment and are brought
    // into range together at the end.
    TGridCoord cur = FCurrent, tl = FTopLeft;
    // With Shift the anchor stays, which extends the selection.
    bool moveAnchor = !Shift.Contains(ssShift);
    if (Shift.Contains(ssCtrl)) {
        switch (Key) {
        case GkUp:
            // Ctrl with an arrow up or down scrolls the view and leaves the current cell where it
            // is.
            --tl.Y;
            break;
        case GkDown:
            ++tl.Y;
            break;
        case GkLeft:
            if (!rowSelect) {
                cur.X -= pageWidth;
                tl.X -= pageWidth;
            }
            break;
        case GkRight:
            if (!rowSelect) {
                cur.X += pageWidth;
                tl.X += pageWidth;
            }
            break;
        case GkPrior:
            // Ctrl with the page keys goes to the first or last full row on view without
            // scrolling.
            cur.Y = FTopLeft.Y;
            break;
        case GkNext:
            cur.Y = info.Vert.LastFullVisibleCell;
            break;
        case GkHome:
            cur = {FFixedCols, FFixedRows};
            break;
        case GkEnd:
            cur = {FColCount - 1, FRowCount - 1};
            break;
        default:
            break;
        }
    } else {
        switch (Key) {
        case GkUp:
            --cur.Y;
            break;
        case GkDown:
            ++cur.Y;
            break;
        case GkLeft:
            // Columns mean nothing in row selection, so the sideways arrows step through the rows.
            rowSelect ? --cur.Y : --cur.X;
            break;
        case GkRight:
            rowSelect ? ++cur.Y : ++cur.X;
            break;
        case GkNext:
            cur.Y += pageHeight;
            // The view moves by the same number of rows as the cell, which keeps the cell's place
            // in the window.
            tl.Y += pageHeight;
            break;
        case GkPrior:
            cur.Y -= pageHeight;
            tl.Y -= pageHeight;
            break;
        case GkHome:
            (rowSelect ? cur.Y : cur.X) = rowSelect ? FFixedRows : FFixedCols;
            break;
        case GkEnd:
            (rowSelect ? cur.Y : cur.X) = rowSelect ? FRowCount - 1 : FColCount - 1;
            break;
        case GkTab:
            // Tab together with Alt is left alone.
            if (Shift.Contains(ssAlt))
                break;
            // The next (Shift: previous) tab-stop column, wrapping over rows; back at the starting
            // column the search ends.
            do {
                // From the last column the search goes on in the first scrolling column of the
                // next row, and from the last row in the first scrolling one. The test against the
                // starting column ends it even when no column is a tab stop.
                if (Shift.Contains(ssShift)) {
                    if (--cur.X < FFixedCols) {
                        cur.X = FColCount - 1;
                        if (--cur.Y < FFixedRows)
                            cur.Y = FRowCount - 1;
                    }
                } else if (++cur.X >= FColCount) {
                    cur.X = FFixedCols;
                    if (++cur.Y >= FRowCount)
                        cur.Y = FFixedRows;
                }
            } while (!GetTabStops(cur.X) && cur.X != FCurrent.X);
            // Shift gives the direction here and must not extend the selection.
            moveAnchor = true;
            break;
        case GkF2:
            SetEditorMode(true);
            break;
        default:
            break;
        }
    }
    const TGridCoord maxTl = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, info);
    tl.X = std::max(std::min(tl.X, maxTl.X), FFixedCols);
    tl.Y = std::max(std::min(tl.Y, maxTl.Y), FFixedRows);
    // The view goes first. Otherwise FocusCell would scroll only just far enough to show the cell,
    // and paging would lose its place in the window.
    if (!(tl == FTopLeft))
        MoveTopLeft(tl.X, tl.Y);
    cur.X = std::clamp(cur.X, FFixedCols, FColCount - 1);
    cur.Y = std::clamp(cur.Y, FFixedRows, FRowCount - 1);
    if (!(cur == FCurrent))
        FocusCell(cur.X, cur.Y, moveAnchor);
}

void TCustomJxGrid::KeyUp(uint16_t& Key, TShiftState Shift) {
    // By now KeyDown has moved the current cell, so the row selection takes the row reached; this
    // comes before the handler, which then sees the new state.
    UpdateSelRowsByKey(Key, Shift);
    if (OnKeyUp)
        OnKeyUp(*this, Key, Shift);
}

bool TCustomJxGrid::KeyPress(char16_t Key) {
    // Enter switches the editor on and off, unless it is shown permanently.
    if (Key == u'\r' && !FOptions.Contains(goAlwaysShowEditor)) {
        if (FEditorMode)
            HideEditor();
        else
            ShowEditor();
        return false;
    }
    // Backspace and the characters 32 to 255 open the editor. True is returned only when there is
    // an editor that may be shown to take the character.
    if (FOptions.Contains(goEditing) && (Key == u'\b' || (Key >= 32 && Key <= 255))) {
        ShowEditor();
        return EditorExists() && CanEditShow();
    }
    return false;
}

// ---------------------------------------------------------------- mouse

void TCustomJxGrid::SizingStateAt(int32_t X, int32_t Y, TGridState& State, int32_t& Index, int32_t& Pos,
                                  int32_t& Ofs) const {
    State = gsNormal;
    Index = -1;
    const TGridDrawInfo info = CalcDrawInfo();
    const auto axis = [&](const TGridAxis& a, int32_t p, TGridState s) {
        // A thin line would be hard to hit, so the zone is widened to SizingZone and centred on
        // the line.
        int32_t range = a.EffectiveLineWidth, back = 0;
        if (range < SizingZone) {
            range = SizingZone;
            back = (range - a.EffectiveLineWidth) / 2;
        }
        // Cell ends in layout order: the fixed cells, then the scrolling ones from the top-left.
        int32_t line = 0;
        const auto hit = [&](int32_t i) {
            line += a.Extent(i);
            // A cell end beyond the visible boundary cannot be taken hold of.
            if (line > a.GridBoundary)
                return false;
            if (p >= line - back && p <= line - back + range) {
                State = s;
                Index = i;
                Pos = line;
                // Keeps the distance between pointer and line: taken at 98 for a line at 100 it is
                // 2, and a pointer at 120 then puts the line at 122 without a jump.
                Ofs = line - p;
            }
            line += a.EffectiveLineWidth;
            // False ends the search, so the first matching line wins where zones overlap.
            return State == gsNormal;
        };
        for (int32_t i = 0; i < a.FixedCellCount; ++i)
            if (!hit(i))
                return;
        for (int32_t i = a.FirstGridCell; i < a.GridCellCount; ++i)
            if (!hit(i))
                return;
    };
    // Columns are sized in the fixed rows and rows in the fixed columns, so a grid without them
    // offers no sizing. In the corner both share, column sizing comes first when it is allowed.
    if (FOptions.Contains(goColSizing) && Y < info.Vert.FixedBoundary)
        axis(info.Horz, X, gsColSizing);
    else if (FOptions.Contains(goRowSizing) && X < info.Horz.FixedBoundary)
        axis(info.Vert, Y, gsRowSizing);
}

TGridCursor TCustomJxGrid::CursorAt(int32_t X, int32_t Y) const {
    TGridState s = gsNormal;
    int32_t i = 0, p = 0, o = 0;
    // The same test as in MouseDown, so the cursor changes where a press would start sizing.
    SizingStateAt(X, Y, s, i, p, o);
    return s == gsRowSizing ? gcRowSizing : s == gsColSizing ? gcColSizing : gcDefault;
}

void TCustomJxGrid::MouseDown(platform::TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y,
                              bool DoubleClick) {
    // Stores the text of the edited cell before the click can change anything. FEditorMode stays,
    // so UpdateEdit can bring the editor back.
    HideEdit();
    // Forgets an earlier press, so that a release without a new one selects no rows.
    FMouseDownRow = -1;
    FHitTest = {X, Y};
    if (!TakeFocus())
        return;
    if (Button == platform::mbLeft && DoubleClick)
        DblClick();
    else if (Button == platform::mbLeft) {
        TGridState s = gsNormal;
        SizingStateAt(X, Y, s, FSizingIndex, FSizingPos, FSizingOfs);
        // Sizing returns at once, so OnMouseDown is not called for it.
        if (s != gsNormal) {
            FGridState = s;
            FeedbackChanged();
            return;
        }
        const TGridCoord cell = MouseCoord(X, Y);
        if (FMultiSelect)
            FMouseDownRow = cell.Y;
        if (cell.X >= 0) {
            const bool fixedCol = cell.X < FFixedCols, fixedRow = cell.Y < FFixedRows;
            if (fixedCol || fixedRow) {
                // A press in a fixed column drags its row and one in a fixed row drags its column;
                // the corner, fixed in both, drags nothing.
                if (FOptions.Contains(goRowMoving) && fixedCol && !fixedRow) {
                    FGridState = gsRowMoving;
                    FMoveIndex = FMovePos = cell.Y;
                } else if (FOptions.Contains(goColMoving) && fixedRow && !fixedCol) {
                    FGridState = gsColMoving;
                    FMoveIndex = FMovePos = cell.X;
                }
                if (FGridState != gsNormal) {
                    FeedbackChanged();
                    // The timer keeps the drag scrolling while the pointer rests outside the
                    // cells.
                    StartTimer();
                }
            } else if (FOptions.Contains(goEditing)) {
                // The first click makes a cell current, a further one on it opens the editor.
                if (cell == FCurrent)
                    ShowEditor();
                else {
                    MoveCurrent(cell.X, cell.Y, true, true);
                    UpdateEdit();
                }
                Click();
            } else {
                FGridState = gsSelecting;
                StartTimer();
                if (Shift.Contains(ssShift))
                    MoveAnchorTo(cell);
                else
                    MoveCurrent(cell.X, cell.Y, true, true);
            }
        }
    }
    try {
        if (OnMouseDown)
            OnMouseDown(*this, Button, Shift, X, Y);
    } catch (...) {
        // A handler that raises must not leave a drag of a row or column running with its timer.
        if (FGridState == gsRowMoving || FGridState == gsColMoving) {
            FGridState = gsNormal;
            StopTimer();
            FeedbackChanged();
        }
        throw;
    }
}

void TCustomJxGrid::MoveAndScroll(int32_t Mouse, int32_t CellHit, bool Horizontal) {
    // A copy, because the layout is computed again after scrolling.
    TGridAxis a = Horizontal ? CalcDrawInfo().Horz : CalcDrawInfo().Vert;
    // Nothing changes when the target is the same, or when it is already the first or last cell
    // and the pointer lies beyond it.
    if (CellHit == FMovePos || (FMovePos == a.FixedCellCount && Mouse < a.FixedBoundary) ||
        (FMovePos == a.GridCellCount - 1 && Mouse > a.GridBoundary))
        return;
    // Over the fixed part the view goes back by one cell per call, and the first visible cell
    // becomes the target.
    if (Mouse < a.FixedBoundary) {
        if (FMovePos > a.FixedCellCount) {
            ModifyScrollBar(Horizontal, scLineUp, 0);
            a = Horizontal ? CalcDrawInfo().Horz : CalcDrawInfo().Vert;
        }
        CellHit = a.FirstGridCell;
    } else if (Mouse >= a.FullVisBoundary) {
        // Scrolls only when the target has already reached the last full cell, so the drag first
        // arrives at the edge and then moves on.
        if (FMovePos == a.LastFullVisibleCell && FMovePos < a.GridCellCount - 1) {
            ModifyScrollBar(Horizontal, scLineDown, 0);
            a = Horizontal ? CalcDrawInfo().Horz : CalcDrawInfo().Vert;
        }
        CellHit = a.LastFullVisibleCell;
    } else if (CellHit < 0)
        CellHit = FMovePos;
    FMovePos = CellHit;
    FeedbackChanged();
}

void TCustomJxGrid::MouseMove(TShiftState, int32_t X, int32_t Y) {
    // Kept for TimerTick, which has no pointer position of its own.
    FHitTest = {X, Y};
    switch (FGridState) {
    case gsSelecting: {
        const TGridDrawInfo info = CalcDrawInfo();
        const TGridCoord cell = MouseCoord(X, Y);
        // One cell past the last full one is allowed, which is the cell cut off at the edge. The
        // drag moves the anchor, and the current cell stays where it was pressed.
        if (cell.X >= FFixedCols && cell.Y >= FFixedRows && cell.X <= info.Horz.LastFullVisibleCell + 1 &&
            cell.Y <= info.Vert.LastFullVisibleCell + 1 && !(cell == FAnchor))
            MoveAnchorTo(cell);
        break;
    }
    case gsColMoving: {
        const TGridCoord cell = MouseCoord(X, Y);
        MoveAndScroll(X, cell.X, true);
        break;
    }
    case gsRowMoving: {
        const TGridCoord cell = MouseCoord(X, Y);
        MoveAndScroll(Y, cell.Y, false);
        break;
    }
    case gsColSizing:
        // Only the line on view follows the pointer; the extent is changed on release.
        FSizingPos = X + FSizingOfs;
        FeedbackChanged();
        break;
    case gsRowSizing:
        FSizingPos = Y + FSizingOfs;
        FeedbackChanged();
        break;
    case gsNormal:
        break;
    }
}

void TCustomJxGrid::MouseUp(platform::TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    switch (FGridState) {
    case gsSelecting:
        // The release position may differ from the last reported move, so it is handled as one
        // first.
        MouseMove(Shift, X, Y);
        StopTimer();
        UpdateEdit();
        UpdateSelRowsByMouse(Shift, X, Y);
        Click();
        break;
    case gsColSizing:
    case gsRowSizing: {
        const bool cols = FGridState == gsColSizing;
        // Back to normal before the new size is set, so the hooks called from there do not find a
        // drag in progress.
        FGridState = gsNormal;
        FeedbackChanged();
        const TGridDrawInfo info = CalcDrawInfo();
        const int32_t size = FSizingPos - CellStart(cols ? info.Horz : info.Vert, FSizingIndex);
        // With a cell starting at 62 and the line dragged to 122 the new size is 60. A line
        // dragged to the start of the cell or before it leaves the old size.
        if (size > 1) {
            if (cols)
                SetColWidths(FSizingIndex, size);
            else
                SetRowHeights(FSizingIndex, size);
        }
        break;
    }
    case gsColMoving:
    case gsRowMoving: {
        const bool cols = FGridState == gsColMoving;
        FGridState = gsNormal;
        FeedbackChanged();
        StopTimer();
        // Dropped where it was taken, the column or row does not move.
        if (FMoveIndex != FMovePos) {
            if (cols)
                MoveColumn(FMoveIndex, FMovePos);
            else
                MoveRow(FMoveIndex, FMovePos);
        }
        UpdateEdit();
        break;
    }
    case gsNormal:
        // A click in an editing grid ends here, and the editor hidden by MouseDown can return.
        UpdateEdit();
        UpdateSelRowsByMouse(Shift, X, Y);
        break;
    }
    FGridState = gsNormal;
    if (OnMouseUp)
        OnMouseUp(*this, Button, Shift, X, Y);
}

void TCustomJxGrid::TimerTick() {
    const TGridDrawInfo info = CalcDrawInfo();
    const platform::TPoint p = FHitTest;
    switch (FGridState) {
    case gsSelecting:
        // Each tick moves by one cell at most per axis, for as long as the pointer stays past an
        // edge.
        TimedScroll(p.X<info.Horz.FixedBoundary, p.X> info.Horz.FullVisBoundary,
                    p.Y<info.Vert.FixedBoundary, p.Y> info.Vert.FullVisBoundary);
        break;
    case gsColMoving:
        MoveAndScroll(p.X, MouseCoord(p.X, p.Y).X, true);
        break;
    case gsRowMoving:
        MoveAndScroll(p.Y, MouseCoord(p.X, p.Y).Y, false);
        break;
    default:
        break;
    }
}

void TCustomJxGrid::TimedScroll(bool Left, bool Right, bool Up, bool Down) {
    if (!(Left || Right || Up || Down))
        return;
    // Works on a copy held between the first scrolling cell and the last one; MoveAnchorTo then
    // scrolls the view after it.
    TGridCoord a = FAnchor;
    if (Left && a.X > FFixedCols)
        --a.X;
    if (Right && a.X < FColCount - 1)
        ++a.X;
    if (Up && a.Y > FFixedRows)
        --a.Y;
    if (Down && a.Y < FRowCount - 1)
        ++a.Y;
    if (!(a == FAnchor))
        MoveAnchorTo(a);
}

void TCustomJxGrid::FocusEntered() {
    InvalidateGrid();
    // Having the focus is one of the conditions in CanEditShow, so the editor can appear only now.
    UpdateEdit();
}

void TCustomJxGrid::FocusLeft() {
    // A permanent editor is only put away and keeps its mode for the next time the focus comes;
    // otherwise the mode ends too. Both ways store the text.
    if (FOptions.Contains(goAlwaysShowEditor))
        HideEdit();
    else
        HideEditor();
}

// ---------------------------------------------------------------- moving columns and rows

void TCustomJxGrid::MoveColumn(int32_t FromIndex, int32_t ToIndex) {
    MoveCells(false, FromIndex, ToIndex);
}

void TCustomJxGrid::MoveRow(int32_t FromIndex, int32_t ToIndex) {
    MoveCells(true, FromIndex, ToIndex);
}

// The extents (and column flags) move with the column or row; the current cell, anchor and editor
// cell follow it.
void TCustomJxGrid::MoveCells(bool Rows, int32_t FromIndex, int32_t ToIndex) {
    if (FromIndex == ToIndex)
        return;
    const int32_t count = Rows ? FRowCount : FColCount;
    // Checked before the lists are touched, as GridMoveEntry uses the indexes without a test.
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= count || ToIndex >= count)
        GridIndexOutOfRange();
    std::vector<int32_t>& extents = Rows ? FRowHeights : FColWidths;
    GridMoveEntry(extents, FromIndex, ToIndex);
    if (!Rows)
        GridMoveEntry(FSlProps, FromIndex, ToIndex);
    GridMoveAdjust(Rows ? FCurrent.Y : FCurrent.X, FromIndex, ToIndex);
    GridMoveAdjust(Rows ? FAnchor.Y : FAnchor.X, FromIndex, ToIndex);
    int32_t& inplace = Rows ? FInplaceRow : FInplaceCol;
    // The cell of an open editor moves as well, so its text is later stored in the same content;
    // -1 means that no cell is being edited.
    if (inplace >= 0)
        GridMoveAdjust(inplace, FromIndex, ToIndex);
    InvalidateGrid();
    // Called after the indexes are adjusted, so the hook sees the new positions.
    if (Rows)
        RowMoved(FromIndex, ToIndex);
    else
        ColumnMoved(FromIndex, ToIndex);
    // With default sizes throughout, a move changes no extent and needs no notice.
    if (!extents.empty())
        Rows ? RowHeightsChanged() : ColWidthsChanged();
    UpdateEdit();
}

// ---------------------------------------------------------------- the row selection

void TCustomJxGrid::SetSelCount(int32_t Value) {
    if (Value == FSelCount)
        return;
    FSelCount = Value;
    // While notices are off the count is still kept, so that the right one can be reported later.
    if (!FSelCountDisable && OnChangeSelCount)
        OnChangeSelCount(*this, Value);
}

void TCustomJxGrid::SetSelCountDisable(bool Value) {
    if (Value == FSelCountDisable)
        return;
    FSelCountDisable = Value;
    // Switching notices on again reports the count once, whether or not it has changed.
    if (!Value) {
        InvalidateGrid();
        if (OnChangeSelCount)
            OnChangeSelCount(*this, FSelCount);
    }
}

void TCustomJxGrid::SyncSelectRows() {
    // Fewer rows than at the last call drop the whole selection; more rows keep it and start
    // unselected. Going from 10 to 6 clears everything, going from 10 to 15 clears only rows 10 to
    // 14.
    if (FRowCount < FSelRowsSized) {
        FSelectRows.SetSize(FRowCount);
        FSelectRows.DeselectAll();
        SetSelCount(0);
    } else if (FSelectRows.Size() != FRowCount) {
        const int32_t old = FSelectRows.Size();
        FSelectRows.SetSize(FRowCount);
        for (int32_t r = old; r < FRowCount; ++r) // the set's last word may carry bits past its size
            FSelectRows.SetBit(r, false);
    }
    FSelRowsSized = FRowCount;
}

void TCustomJxGrid::SelectAll() {
    SyncSelectRows();
    FSelectRows.SelectAll();
    // Fixed rows never belong to a full selection, and the count below leaves them out too.
    for (int32_t r = 0; r < FFixedRows; ++r)
        FSelectRows.SetBit(r, false);
    SetSelCount(FRowCount - FFixedRows);
    InvalidateGrid();
}

void TCustomJxGrid::DeSelectAll() {
    SyncSelectRows();
    FSelectRows.DeselectAll();
    SetSelCount(0);
    InvalidateGrid();
}

void TCustomJxGrid::InvSelect() {
    SyncSelectRows();
    // Counted afresh from the scrolling rows; the fixed ones are not inverted.
    int32_t n = 0;
    for (int32_t r = FFixedRows; r < FRowCount; ++r) {
        const bool on = !FSelectRows.GetBit(r);
        FSelectRows.SetBit(r, on);
        n += on;
    }
    SetSelCount(n);
    InvalidateGrid();
}

bool TCustomJxGrid::GetSelectRow(int32_t ARow) {
    // The row count may have changed since the last use, so the set is fitted before it is read.
    if (FSelectRows.Size() != FRowCount)
        SyncSelectRows();
    return FSelectRows.GetBit(ARow);
}

void TCustomJxGrid::SetSelectRow(int32_t ARow, bool Selected) {
    const bool was = ARow >= 0 && ARow < FSelectRows.Size() && FSelectRows.GetBit(ARow);
    FSelectRows.SetBit(ARow, Selected);
    // The count moves only when the state really changes, so selecting a row twice counts once.
    if (was != Selected)
        SetSelCount(FSelCount + (Selected ? 1 : -1));
    if (!FSelCountDisable)
        InvalidateGrid();
}

void TCustomJxGrid::InSelBatch(const std::function<void()>& Change) {
    FSelCountDisable = true;
    const int32_t start = FSelCount;
    const auto end = [&] {
        // Set directly, because SetSelCountDisable would report even an unchanged count.
        FSelCountDisable = false;
        // However many rows the change touches, the handler runs at most once: going from 3 over 0
        // to 5 reports 5, and ending at 3 again reports nothing.
        if (FSelCount != start && OnChangeSelCount)
            OnChangeSelCount(*this, FSelCount);
        InvalidateGrid();
    };
    try {
        Change();
    } catch (...) {
        // The batch is closed on an exception too; otherwise notices and repaints would stay off.
        end();
        throw;
    }
    end();
}

void TCustomJxGrid::ClearSelectRows() {
    // Like DeSelectAll but without a repaint, which InSelBatch does at its end.
    SyncSelectRows();
    FSelectRows.DeselectAll();
    SetSelCount(0);
}

void TCustomJxGrid::SelectRowRange(int32_t From, int32_t To) {
    // The ends may come in either order and both are included; rows already selected stay so.
    for (int32_t r = std::min(From, To); r <= std::max(From, To); ++r)
        SetSelectRow(r, true);
}

void TCustomJxGrid::UpdateSelRowsByMouse(TShiftState Shift, int32_t X, int32_t Y) {
    if (FMouseDownRow < 0)
        return;
    int32_t released = MouseCoord(X, Y).Y;
    // A release outside the cells counts as the last row.
    if (released < 0)
        released = FRowCount - 1;
    const int32_t pressed = FMouseDownRow;
    // Used up here, so a second release does nothing.
    FMouseDownRow = -1;
    const TShiftState m = GridModifiers(Shift);
    InSelBatch([&] {
        // A plain click selects one row and makes it the start for later Shift selections; a plain
        // drag selects the rows between and leaves that start alone.
        if (m.Empty()) {
            ClearSelectRows();
            if (released == pressed) {
                SetSelectRow(released, true);
                FLastRow = released;
            } else
                SelectRowRange(pressed, released);
        } else if (m == TShiftState{ssShift}) {
            ClearSelectRows();
            // The range runs from the remembered row and replaces the former selection.
            SelectRowRange(FLastRow, released);
        } else if (m == TShiftState{ssCtrl}) {
            const bool on = !GetSelectRow(released);
            SetSelectRow(released, on);
            // Ctrl toggles the row under the release; only a row switched on becomes the new
            // start.
            if (on)
                FLastRow = released;
        }
    });
}

void TCustomJxGrid::UpdateSelRowsByKey(uint16_t Key, TShiftState Shift) {
    if (!FMultiSelect)
        return;
    switch (Key) {
    case GkHome:
    case GkEnd:
    case GkPrior:
    case GkNext:
    case GkLeft:
    case GkUp:
    case GkRight:
    case GkDown:
        break;
    default:
        return;
    }
    const TShiftState m = GridModifiers(Shift);
    // Only the plain key and Shift change the row selection; with Ctrl or Alt it stays.
    if (!m.Empty() && !(m == TShiftState{ssShift}))
        return;
    InSelBatch([&] {
        if (m.Empty()) {
            ClearSelectRows();
            SetSelectRow(FCurrent.Y, true);
        } else
            SelectRowRange(FLastRow, FCurrent.Y);
        // Moves on with each key, so repeated Shift steps join up one after another.
        FLastRow = FCurrent.Y;
    });
}

// ---------------------------------------------------------------- the editor

void TCustomJxGrid::SetEditorMode(bool Value) {
    if (Value) {
        ShowEditor();
        if (EditorExists())
            EditorDeselect();
    } else
        HideEditor();
}

bool TCustomJxGrid::CanEditShow() const {
    // Besides the mode, editing must be allowed and row selection off, and the grid needs the
    // focus unless the editor is permanent.
    return FOptions.Contains(goEditing) && !FOptions.Contains(goRowSelect) && FEditorMode &&
           (FOptions.Contains(goAlwaysShowEditor) || IsActiveControl());
}

void TCustomJxGrid::ShowEditor() {
    // This records only the wish; UpdateEdit can still decline, and the mode then stays on for a
    // later call.
    FEditorMode = true;
    UpdateEdit();
}

void TCustomJxGrid::HideEditor() {
    // Ends the mode as well, whereas HideEdit alone only puts the editor away.
    FEditorMode = false;
    HideEdit();
}

void TCustomJxGrid::HideEdit() {
    if (!EditorExists())
        return;
    // A handler may refuse the text by raising. The editor is hidden and its cell forgotten all
    // the same, so the same text is not stored again on the next call, and the exception goes on.
    try {
        UpdateText();
    } catch (...) {
        FInplaceCol = FInplaceRow = -1;
        EditorHide();
        throw;
    }
    FInplaceCol = FInplaceRow = -1;
    EditorHide();
}

void TCustomJxGrid::LoadEditor() {
    // Remembers the cell the text belongs to; UpdateText writes to it later, wherever the current
    // cell is by then.
    FInplaceCol = FCurrent.X;
    FInplaceRow = FCurrent.Y;
    EditorLoad();
    // A limit of -1 marks the text as not to be changed.
    FCanEditModify = GetEditLimit() != -1;
}

void TCustomJxGrid::UpdateEdit() {
    // No editor is opened or moved for a read-only column.
    if (!CanEditShow() || GetReadOnly(FCurrent.X))
        return;
    if (!EditorExists()) {
        EditorCreate();
        LoadEditor();
    } else if (FCurrent.X != FInplaceCol || FCurrent.Y != FInplaceRow) {
        // The old text must be stored before LoadEditor gives the editor its new cell.
        HideEdit();
        LoadEditor();
    }
    // Asked again, because storing the text runs handlers that can change the options or the mode.
    if (CanEditShow())
        EditorPlace(CellRect(FCurrent.X, FCurrent.Y));
}

void TCustomJxGrid::UpdateText() {
    // No cell is being edited, so there is nothing to store.
    if (FInplaceCol == -1 || FInplaceRow == -1)
        return;
    // OnChange runs before the text is written, so an exception from it keeps the text out of the
    // cell.
    if (OnChange)
        OnChange(*this);
    SetEditText(FInplaceCol, FInplaceRow, EditorText());
}

} // namespace tarvo
