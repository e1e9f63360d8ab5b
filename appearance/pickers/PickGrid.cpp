/*
 * Supplies the base grid and base dialog of the pickers, with the painting helpers they share.
 * Mouse and key events are turned into a cell by the grid geometry and pass through SetSelection,
 * which filters them and reports OnChange. The dialog hooks into the grid's callbacks to close
 * itself, and Run returns the outcome. Derived grids only add how the frame and a cell look.
 */
#include "appearance/pickers/PickGrid.h"

#include "foundation/DLibType_Colors.h" // ColorsCtx().CernaOkna
#include "foundation/qt/QtLoops.h"
#include "platform/Canvas_Qt.h" // the map canvas's hatching

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tarvo {

namespace {

TGridKey KeyOf(int key) {
    switch (key) {
    case Qt::Key_Right:
        return TGridKey::Right;
    case Qt::Key_Space:
        return TGridKey::Space;
    case Qt::Key_Left:
        return TGridKey::Left;
    case Qt::Key_Home:
        return TGridKey::Home;
    case Qt::Key_End:
        return TGridKey::End;
    case Qt::Key_Up:
        return TGridKey::Up;
    case Qt::Key_Down:
        return TGridKey::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TGridKey::Enter;
    case Qt::Key_Escape:
        return TGridKey::Esc;
    // Letters, digits and the like end as Other, leaving the decision to GridKey.
    default:
        return TGridKey::Other;
    }
}

} // namespace

TPickGrid::TPickGrid(const TGridGeom& geom, QWidget* parent) : QWidget(parent), FGeom(geom) {
    setFocusPolicy(Qt::StrongFocus);
    SetSize(FGeom.Width, FGeom.Height);
}

void TPickGrid::SetSize(int32_t w, int32_t h) {
    FGeom.Resize(w, h);
    // Takes the size the geometry settled on, which need not be w by h.
    resize(FGeom.Width, FGeom.Height);
}

void TPickGrid::SetSelection(int32_t cell) {
    // A refused cell leaves the old selection and sends no OnChange, so callers may pass a value
    // without checking it.
    if (!FGeom.Accepts(cell, FSelection))
        return;
    // Stored before OnChange, since the handlers read Selection() to build their captions.
    FSelection = cell;
    update();
    if (OnChange)
        OnChange();
}

void TPickGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    PaintFrame(p);
    // The selected cell is left out here and painted last, so that no neighbour draws over its
    // border.
    for (int32_t c = 0; c < CellCount(); ++c)
        if (c != FSelection)
            PaintCell(p, c, false);
    if (FSelection >= 0)
        PaintCell(p, FSelection, true); // every paint of Qt's is a full one
}

void TPickGrid::resizeEvent(QResizeEvent*) {
    // Ends the loop: SetSize resizes the widget, which brings another resize event, and that one
    // finds the sizes equal.
    if (width() == FGeom.Width && height() == FGeom.Height)
        return;
    SetSize(width(), height());
}

void TPickGrid::mousePressEvent(QMouseEvent* e) {
    // Set for any mouse button and even when no cell is hit, so a drag that starts in a gap still
    // selects once it reaches a cell.
    FButtonDown = true;
    const QPoint at = e->position().toPoint();
    if (const int32_t c = FGeom.HitTest(at.x(), at.y()); c >= 0)
        SetSelection(c);
}

void TPickGrid::mouseMoveEvent(QMouseEvent* e) {
    if (!FButtonDown)
        return;
    const QPoint at = e->position().toPoint();
    if (const int32_t c = FGeom.HitTest(at.x(), at.y()); c >= 0)
        SetSelection(c);
}

void TPickGrid::mouseReleaseEvent(QMouseEvent* e) {
    // Cleared before the callback, which may close the dialog.
    FButtonDown = false;
    if (OnMouseUp)
        OnMouseUp(e->button());
}

void TPickGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends this event in place of the second press, so the press is handled here; the call is
    // virtual and reaches a derived grid's version.
    mousePressEvent(e);
    if (OnDblClick && hasFocus())
        OnDblClick();
}

void TPickGrid::keyPressEvent(QKeyEvent* e) {
    // The owner sees the key first and can keep it from the grid, as the dialogs do with Enter and
    // Esc.
    if (OnKeyDown && OnKeyDown(e->key(), e->modifiers()))
        return;
    // Works out the target cell from the current one without changing anything; SetSelection below
    // still has the last word.
    const TKeyResult r = GridKey(FGeom, KeyOf(e->key()), FSelection);
    if (!r.Consumed)
        return QWidget::keyPressEvent(e);
    SetSelection(r.Cell);
}

TPickForm::TPickForm(QWidget* owner, const char* name)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint) {
    setObjectName(name);
}

// Takes over the grid's OnKeyDown and OnMouseUp, replacing earlier handlers; OnChange stays free
// for the form. The grid must not call them after this form is gone, as both hold its pointer.
void TPickForm::BindGrid(TPickGrid& grid) {
    grid.OnKeyDown = [this](int key, Qt::KeyboardModifiers mods) {
        if (mods != Qt::NoModifier && mods != Qt::KeypadModifier)
            return false;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ano = true;
            accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        return false;
    };
    grid.OnMouseUp = [this](Qt::MouseButton b) {
        // Any release ends the dialog: the left button accepts the current selection, even when
        // let go outside the cells, and the others cancel.
        ano = b == Qt::LeftButton;
        ano ? accept() : reject();
    };
}

int32_t TPickForm::Run(TPickGrid& grid, int32_t value) {
    // Cleared for each run, so closing the window by its title bar counts as a cancel and a former
    // accept has no effect.
    ano = false;
    grid.SetSelection(value);
    ExecDialog(*this);
    return ano ? grid.Selection() : value;
}

QColor ToQt(TColor c) {
    return platform::ToQColor(platform::ToRgb(c));
}

// Draws nested frames and leaves r as the area inside them: edges 0 and 20 with width 2 become 2
// and 18. The bottom and right lines come second, so the corners they share with the others take
// that colour.
void Frame3D(QPainter& p, QRect& r, const QColor& topLeft, const QColor& bottomRight, int width) {
    for (int i = 0; i < width; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.setPen(bottomRight);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
}

void PaintPattern(QPainter& p, const QRect& r, uint8_t fill, const QColor& color) {
    const auto style = platform::TBrushStyle(fill);
    // The clear style paints nothing, leaving whatever background the caller has drawn.
    if (style == platform::bsClear)
        return;
    p.fillRect(r, QBrush(color, platform::QtBrushStyle(style)));
}

TColor WindowBackground() {
    return ColorsCtx().CernaOkna ? platform::clBlack : platform::clWhite;
}

void PlaceBeside(QWidget& picker, const QWidget& button) {
    const QPoint o = button.mapToGlobal(QPoint(0, 0));
    // Uses the picker's current size, so the picker must have its final size before this call.
    // Positions are in screen coordinates, and the screen area is the one found at the button's
    // top left corner.
    const TPoint p = DropDownPos({o.x(), o.y()}, button.width(), picker.width(), picker.height(),
                                 ScreenAreaAt({o.x(), o.y()}));
    picker.move(p.X, p.Y);
}

} // namespace tarvo
