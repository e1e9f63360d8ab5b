// The program's own owner-drawn table without its window: the layout of cells in a client area, the
// current cell and cell selection, keyboard and mouse navigation, the independent set of selected rows,
// sizing, moving and scrolling, and the in-place editor's life cycle. The window (foundation/qt/JxGrids)
// feeds it events in client pixels and the platform's key codes, and paints from its layout.
#pragma once

#include "foundation/DClasses.h" // TEBits
#include "platform/Controls.h"   // TShiftState
#include "platform/Types.h"      // TRect

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvo {

enum TGridOption : uint8_t {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = platform::TSet<TGridOption>;

enum TGridDrawStateItem : uint8_t { gdSelected, gdFocused, gdFixed };
using TGridDrawState = platform::TSet<TGridDrawStateItem>;

enum TGridState : uint8_t { gsNormal, gsSelecting, gsRowSizing, gsColSizing, gsRowMoving, gsColMoving };

struct TGridCoord {
    int32_t X = 0; // column
    int32_t Y = 0; // row
    friend bool operator==(const TGridCoord&, const TGridCoord&) = default;
};

struct TGridRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    friend bool operator==(const TGridRect&, const TGridRect&) = default;
};

// Programming errors of the grid's callers; the texts are the grid's own.
class EInvalidGridOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TGridScrollCode : uint8_t {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom
};

enum TGridCursor : uint8_t { gcDefault, gcRowSizing, gcColSizing };

// One axis of the layout (columns across the client width or rows down the client height).
struct TGridAxis {
    int32_t EffectiveLineWidth = 0;
    int32_t FixedBoundary = 0; // pixel end of the fixed cells with their lines
    int32_t GridBoundary = 0;  // pixel end of the last drawn cell, at most GridExtent
    int32_t GridExtent = 0;    // the client extent
    int32_t LastFullVisibleCell = 0;
    int32_t FullVisBoundary = 0; // pixel end of the last fully visible cell
    int32_t FixedCellCount = 0;
    int32_t FirstGridCell = 0; // the top-left index of the axis
    int32_t GridCellCount = 0;
    std::function<int32_t(int32_t)> Extent;
};

struct TGridDrawInfo {
    TGridAxis Horz;
    TGridAxis Vert;
};

class TCustomJxGrid {
public:
    static constexpr int32_t MaxListSize = 134'217'725;
    static constexpr int32_t SizingZone = 7;

    TCustomJxGrid();
    virtual ~TCustomJxGrid() = default;
    TCustomJxGrid(const TCustomJxGrid&) = delete;
    TCustomJxGrid& operator=(const TCustomJxGrid&) = delete;

    // --- counts, extents and flags
    int32_t ColCount() const { return FColCount; }
    void SetColCount(int32_t Value);
    int32_t RowCount() const { return FRowCount; }
    void SetRowCount(int32_t Value);
    int32_t FixedCols() const { return FFixedCols; }
    void SetFixedCols(int32_t Value);
    int32_t FixedRows() const { return FFixedRows; }
    void SetFixedRows(int32_t Value);
    int32_t DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int32_t Value);
    int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int32_t Value);
    int32_t GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int32_t Value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }

    int32_t GetColWidths(int32_t i) const;
    void SetColWidths(int32_t i, int32_t Value);
    int32_t GetRowHeights(int32_t i) const;
    void SetRowHeights(int32_t i, int32_t Value);
    bool GetTabStops(int32_t i) const;
    void SetTabStops(int32_t i, bool Value);
    bool GetReadOnly(int32_t i) const;
    void SetReadOnly(int32_t i, bool Value);
    bool HasColWidths() const { return !FColWidths.empty(); }
    bool HasRowHeights() const { return !FRowHeights.empty(); }

    // --- the current cell, the cell selection and the view
    int32_t Col() const { return FCurrent.X; }
    void SetCol(int32_t Value);
    int32_t Row() const { return FCurrent.Y; }
    void SetRow(int32_t Value);
    TGridCoord Anchor() const { return FAnchor; }
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value);
    int32_t LeftCol() const { return FTopLeft.X; }
    void SetLeftCol(int32_t Value);
    int32_t TopRow() const { return FTopLeft.Y; }
    void SetTopRow(int32_t Value);
    int32_t ColOffset() const { return FColOffset; }
    int32_t VisibleColCount() const;
    int32_t VisibleRowCount() const;
    int32_t GridWidth() const;
    int32_t GridHeight() const;
    TGridState GridState() const { return FGridState; }
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    TGridCoord InplaceCell() const { return {FInplaceCol, FInplaceRow}; }
    bool CanEditModifyFlag() const { return FCanEditModify; }

    // The client area the window gives the grid; a change recomputes the scroll ranges.
    void SetClientSize(int32_t Width, int32_t Height);
    int32_t ClientWidth() const { return FClientWidth; }
    int32_t ClientHeight() const { return FClientHeight; }

    TGridDrawInfo CalcDrawInfo() const;
    platform::TRect CellRect(int32_t ACol, int32_t ARow) const;
    // Both -1 when the point lies on no cell.
    void MouseToCell(int32_t X, int32_t Y, int32_t& ACol, int32_t& ARow) const;
    TGridCoord MouseCoord(int32_t X, int32_t Y) const;

    // --- the row selection
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value) { FMultiSelect = Value; }
    int32_t SelCount() const { return FSelCount; }
    void SetSelCount(int32_t Value);
    bool SelCountDisable() const { return FSelCountDisable; }
    void SetSelCountDisable(bool Value);
    int32_t LastRow() const { return FLastRow; }
    void SelectAll();
    void DeSelectAll();
    void InvSelect();
    bool GetSelectRow(int32_t ARow);
    void SetSelectRow(int32_t ARow, bool Selected);
    // Brings the row set to RowCount before painting: a shorter grid drops every selection.
    void SyncSelectRows();

    // --- structure
    void MoveColumn(int32_t FromIndex, int32_t ToIndex);
    void MoveRow(int32_t FromIndex, int32_t ToIndex);
    // Inserts (Amount > 0) or removes rows or columns at Index, keeping the current cell on its data.
    void AdjustSize(int32_t Index, int32_t Amount, bool Rows);

    // --- input from the window (client pixels, platform key codes)
    void KeyDown(uint16_t& Key, platform::TShiftState Shift);
    void KeyUp(uint16_t& Key, platform::TShiftState Shift);
    // Enter toggles the editor; true when the character is to be typed into the editor.
    bool KeyPress(char16_t Key);
    void MouseDown(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y,
                   bool DoubleClick = false);
    void MouseMove(platform::TShiftState Shift, int32_t X, int32_t Y);
    void MouseUp(platform::TMouseButton Button, platform::TShiftState Shift, int32_t X, int32_t Y);
    void TimerTick();
    void ModifyScrollBar(bool Horizontal, TGridScrollCode Code, int32_t Pos);
    TGridCursor CursorAt(int32_t X, int32_t Y) const;
    void FocusEntered();
    void FocusLeft();

    // Feedback of sizing and moving, for the window to draw.
    int32_t SizingPos() const { return FSizingPos; }
    int32_t MoveIndex() const { return FMoveIndex; }
    int32_t MovePos() const { return FMovePos; }

    // --- the editor
    void ShowEditor();
    void HideEditor();
    void HideEdit();
    void UpdateEdit();
    void UpdateText();
    virtual bool CanEditShow() const;

    // Scroll bars over 0..127 (pixels for a single column): the range and position the window shows.
    struct TScrollInfo {
        int32_t Max = 0;
        int32_t Pos = 0;
    };
    TScrollInfo ScrollInfo(bool Horizontal) const;

    // --- events
    std::function<void(TCustomJxGrid&)> OnClick;
    std::function<void(TCustomJxGrid&)> OnDblClick;
    std::function<void(TCustomJxGrid&)> OnChange; // the editor's text changed
    std::function<void(TCustomJxGrid&, int32_t Count)> OnChangeSelCount;
    std::function<void(TCustomJxGrid&, uint16_t& Key, platform::TShiftState)> OnKeyDown;
    std::function<void(TCustomJxGrid&, uint16_t& Key, platform::TShiftState)> OnKeyUp;
    std::function<void(TCustomJxGrid&, platform::TMouseButton, platform::TShiftState, int32_t, int32_t)>
        OnMouseDown;
    std::function<void(TCustomJxGrid&, platform::TMouseButton, platform::TShiftState, int32_t, int32_t)>
        OnMouseUp;

protected:
    // Owner hooks.
    virtual bool SelectCell(int32_t, int32_t) { return true; }
    virtual std::string GetEditText(int32_t, int32_t) { return {}; }
    virtual std::string GetEditMask(int32_t, int32_t) { return {}; }
    virtual void SetEditText(int32_t, int32_t, const std::string&) {}
    virtual int32_t GetEditLimit() { return 0; }
    virtual bool CanGridAcceptKey(uint16_t, platform::TShiftState) { return true; }
    virtual void ColumnMoved(int32_t, int32_t) {}
    virtual void RowMoved(int32_t, int32_t) {}
    virtual void SizeChanged(int32_t, int32_t) {}
    virtual void TopLeftChanged();
    virtual void TimedScroll(bool Left, bool Right, bool Up, bool Down);
    virtual void ColWidthsChanged();
    virtual void RowHeightsChanged();

    // Window hooks; the plain model repaints nothing and has the focus.
    virtual void InvalidateGrid() {}
    virtual void ScrollData(int32_t /*dx*/, int32_t /*dy*/) { InvalidateGrid(); }
    virtual void ScrollBarsChanged() {}
    virtual void FeedbackChanged() {}
    virtual void StartTimer() {}
    virtual void StopTimer() {}
    virtual bool TakeFocus() { return true; }
    virtual bool IsActiveControl() const { return true; }
    virtual int32_t CharWidth() const { return 8; }
    // The editor window: created once, loaded with the current cell, placed or hidden.
    virtual bool EditorExists() const { return false; }
    virtual void EditorCreate() {}
    virtual void EditorLoad() {}
    virtual void EditorPlace(const platform::TRect&) {}
    virtual void EditorHide() {}
    virtual void EditorDeselect() {}
    virtual std::string EditorText() const { return {}; }

    void Click() {
        if (OnClick)
            OnClick(*this);
    }
    void DblClick() {
        if (OnDblClick)
            OnDblClick(*this);
    }

private:
    void ChangeSize(int32_t NewColCount, int32_t NewRowCount);
    void ResizeLists();
    void ResetView();
    void MoveCurrent(int32_t ACol, int32_t ARow, bool MoveAnchor, bool Show);
    void FocusCell(int32_t ACol, int32_t ARow, bool MoveAnchor);
    void MoveAnchorTo(TGridCoord NewAnchor);
    void ClampInView(TGridCoord Coord);
    void MoveTopLeft(int32_t ALeft, int32_t ATop);
    void SetColOffset(int32_t Value);
    TGridCoord CalcMaxTopLeft(TGridCoord Coord, const TGridDrawInfo& Info) const;
    int32_t MaxColOffset() const;
    int32_t CellStart(const TGridAxis& Axis, int32_t Index) const;
    void SizingStateAt(int32_t X, int32_t Y, TGridState& State, int32_t& Index, int32_t& Pos,
                       int32_t& Ofs) const;
    void MoveCells(bool Rows, int32_t FromIndex, int32_t ToIndex);
    void MoveAndScroll(int32_t Mouse, int32_t CellHit, bool Horizontal);
    void LoadEditor();
    // A change of the row selection that fires OnChangeSelCount once, at its end, if the count moved.
    void InSelBatch(const std::function<void()>& Change);
    void ClearSelectRows();
    void SelectRowRange(int32_t From, int32_t To);
    void UpdateSelRowsByMouse(platform::TShiftState Shift, int32_t X, int32_t Y);
    void UpdateSelRowsByKey(uint16_t Key, platform::TShiftState Shift);

    TGridCoord FAnchor;
    bool FCanEditModify = false;
    int32_t FColCount = 5;
    std::vector<int32_t> FColWidths;
    std::vector<int32_t> FSlProps; // per column: bit 0 tab stop, bit 1 read-only
    TGridCoord FCurrent;
    int32_t FDefaultColWidth = 64;
    int32_t FDefaultRowHeight = 24;
    int32_t FFixedCols = 1;
    int32_t FFixedRows = 1;
    int32_t FGridLineWidth = 1;
    TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goDrawFocusSelected};
    int32_t FRowCount = 5;
    std::vector<int32_t> FRowHeights;
    TGridCoord FTopLeft;
    int32_t FSizingIndex = 0;
    int32_t FSizingPos = 0;
    int32_t FSizingOfs = 0;
    int32_t FMoveIndex = 0;
    int32_t FMovePos = 0;
    platform::TPoint FHitTest;
    int32_t FInplaceCol = -1;
    int32_t FInplaceRow = -1;
    bool FDefaultDrawing = true;
    bool FEditorMode = false;
    int32_t FColOffset = 0;
    int32_t FLastRow = 1;
    int32_t FMouseDownRow = -1;
    bool FMultiSelect = false;
    int32_t FSelRowsSized = 0; // the row count the row set was last sized for at painting
    int32_t FSelCount = 0;
    TEBits FSelectRows;
    bool FSelCountDisable = false;
    TGridState FGridState = gsNormal;
    int32_t FClientWidth = 320;
    int32_t FClientHeight = 120;
};

} // namespace tarvo
