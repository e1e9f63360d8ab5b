// The program's own owner-drawn table as a window: the grid of foundation/JxGrid painted with its
// lines, fixed cells, selected rows and read-only columns, its scroll bars, and the in-place editor.
// The owner paints every cell in OnDrawCell and exchanges the edit texts through events.
#pragma once

#include "foundation/JxGrid.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QLineEdit>

#include <functional>

class QPainter;
class QTimer;

namespace tarvo {

class TDrawJxGrid;

// The borderless masked single-line cell editor; the grid creates it on first use and keeps it.
class TInplaceExEdit : public QLineEdit {
public:
    explicit TInplaceExEdit(TDrawJxGrid& grid);

    // Clears the text, then takes the mask, text and length limit of the grid's current cell.
    virtual void UpdateContents();
    // The formatting rectangle (2, 2) - (width - 2, height).
    virtual void BoundsChanged();
    void Hide();
    // Places the editor on Loc, in grid pixels; an empty rectangle hides it.
    void Move(const platform::TRect& Loc);
    void UpdateLoc(const platform::TRect& Loc) { Move(Loc); }
    bool PosEqual(const platform::TRect& Rect) const;
    // No selection, the caret after the last character.
    void Deselect();

    // The time of the grid's last left press, which a press on the editor makes a double click.
    qint64 FClickTime = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SendToGrid(QKeyEvent* event);
    TDrawJxGrid& FGrid;
};

class TDrawJxGrid : public QAbstractScrollArea, public TCustomJxGrid {
public:
    explicit TDrawJxGrid(QWidget* parent = nullptr);
    ~TDrawJxGrid() override;

    enum TBorderStyle : uint8_t { bsNone, bsSingle };
    enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);

    // The grid's background ("Color"), the window colour by default.
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);
    QColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(const QColor& Value);
    QColor SelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(const QColor& Value);
    QColor SelectedTextColor() const { return FSelectedTextColor; }
    void SetSelectedTextColor(const QColor& Value);
    QColor ReadOnlyColor() const { return FReadOnlyColor; }
    void SetReadOnlyColor(const QColor& Value);
    QColor ReadOnlyTextColor() const { return FReadOnlyTextColor; }
    void SetReadOnlyTextColor(const QColor& Value);
    // The raised edges of fixed cells.
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);

    TInplaceExEdit* InplaceEditor() const { return FInplaceEdit; }
    // The painter of the running paint, for OnDrawCell.
    QPainter* Canvas() const { return FCanvas; }

    // The owner's events. OnDrawCell paints on the grid's canvas, whose pen carries the cell's text colour.
    std::function<void(TDrawJxGrid&, int32_t Col, int32_t Row, const QRect& Rect, TGridDrawState)> OnDrawCell;
    std::function<void(TDrawJxGrid&, int32_t Col, int32_t Row, bool& CanSelect)> OnSelectCell;
    std::function<void(TDrawJxGrid&, int32_t Col, int32_t Row, std::string& Value)> OnGetEditText;
    std::function<void(TDrawJxGrid&, int32_t Col, int32_t Row, std::string& Value)> OnGetEditMask;
    std::function<void(TDrawJxGrid&, int32_t Col, int32_t Row, const std::string& Value)> OnSetEditText;
    std::function<void(TDrawJxGrid&, int32_t FromIndex, int32_t ToIndex)> OnColumnMoved;
    std::function<void(TDrawJxGrid&, int32_t FromIndex, int32_t ToIndex)> OnRowMoved;
    std::function<void(TDrawJxGrid&)> OnTopLeftChanged;
    // The edit length limit: 0 none, -1 makes the text unchangeable.
    std::function<int32_t(TDrawJxGrid&)> OnGetEditLimit;

    // Friends of the editor's key handling.
    void GridKeyDown(QKeyEvent* event);
    void GridKeyUp(QKeyEvent* event);
    bool CanEditModify() const { return CanEditModifyFlag(); }
    bool CanEditAcceptKey(char16_t) const { return true; }
    void EditorDblClick() { DblClick(); }
    void EditorTextEdited() { UpdateText(); }
    void RaiseKeyDown(uint16_t& Key, platform::TShiftState Shift) {
        if (OnKeyDown)
            OnKeyDown(*this, Key, Shift);
    }

protected:
    virtual TInplaceExEdit* CreateEditor();
    virtual void DrawCell(QPainter& p, int32_t ACol, int32_t ARow, const QRect& Rect, TGridDrawState State);

    bool SelectCell(int32_t ACol, int32_t ARow) override;
    std::string GetEditText(int32_t ACol, int32_t ARow) override;
    std::string GetEditMask(int32_t ACol, int32_t ARow) override;
    void SetEditText(int32_t ACol, int32_t ARow, const std::string& Value) override;
    int32_t GetEditLimit() override;
    void ColumnMoved(int32_t FromIndex, int32_t ToIndex) override;
    void RowMoved(int32_t FromIndex, int32_t ToIndex) override;
    void TopLeftChanged() override;

    void InvalidateGrid() override;
    void ScrollBarsChanged() override;
    void FeedbackChanged() override;
    void StartTimer() override;
    void StopTimer() override;
    bool TakeFocus() override;
    bool IsActiveControl() const override;
    int32_t CharWidth() const override;
    bool EditorExists() const override { return FInplaceEdit != nullptr; }
    void EditorCreate() override;
    void EditorLoad() override;
    void EditorPlace(const platform::TRect& Loc) override;
    void EditorHide() override;
    void EditorDeselect() override;
    std::string EditorText() const override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;
    void scrollContentsBy(int, int) override {}

private:
    friend class TInplaceExEdit;
    void PaintLines(QPainter& p, const TGridDrawInfo& info);
    void PaintCells(QPainter& p, const TGridDrawInfo& info, const QRect& clip);
    void PaintFeedback(QPainter& p, const TGridDrawInfo& info);
    void ApplyWindowStyle();
    void ScrollAction(bool horizontal, int action);

    TBorderStyle FBorderStyle = bsSingle;
    TScrollStyle FScrollBars = ssBoth;
    QColor FColor, FFixedColor, FSelectedColor, FSelectedTextColor, FReadOnlyColor, FReadOnlyTextColor;
    bool FCtl3D = true;
    TInplaceExEdit* FInplaceEdit = nullptr;
    QTimer* FTimer = nullptr;
    QPainter* FCanvas = nullptr;
    bool FSyncingBars = false;
};

} // namespace tarvo
