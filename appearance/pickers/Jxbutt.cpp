/*
 * Draws the buttons that hold a colour, a fill pattern or a level, and the grid the fill picker
 * shows. Mouse events go through a press tracker, whose state 2 draws the button sunken, and a
 * completed press or Enter ends in the virtual Click. There the colour, fill and level buttons can
 * open their picker, wait for its answer and compare it with the value they hold. A picker that
 * was cancelled returns the old value, so nothing is stored and OnChange stays silent.
 */
#include "appearance/pickers/Jxbutt.h"

#include "appearance/pickers/MFill9.h"
#include "appearance/pickers/MLvl127.h"
#include "appearance/pickers/Mcol256.h"
#include "foundation/DLibType_Colors.h" // KontrastniBarva

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace tarvo {

TJxButton::TJxButton(QWidget* parent) : QWidget(parent) {
    // Qt then does not erase the background, so a derived paintEvent has to cover the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    resize(16, 16);
}

void TJxButton::Click() {
    if (OnClick)
        OnClick();
}

void TJxButton::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    if (FPress.Press(e->button() == Qt::LeftButton, isEnabled()))
        update();
}

void TJxButton::mouseMoveEvent(QMouseEvent* e) {
    // Moves arrive in quick succession; only one that changes the pressed state costs a repaint.
    const uint8_t was = FPress.State;
    FPress.Move(int32_t(e->position().x()), int32_t(e->position().y()), width(), height());
    if (FPress.State != was)
        update();
}

void TJxButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const bool click =
        FPress.Release(int32_t(e->position().x()), int32_t(e->position().y()), width(), height());
    // Requested before Click, which may stay inside a modal picker; that dialog's event loop then
    // draws the button raised again.
    update();
    if (click)
        Click();
}

void TJxButton::keyPressEvent(QKeyEvent* e) {
    // Return and Enter go straight to Click without passing the tracker, so the button is not
    // drawn sunken for them.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return Click();
    QWidget::keyPressEvent(e);
}

void TJxButton::enterEvent(QEnterEvent*) {
    if (OnMouseEnter)
        OnMouseEnter();
}

void TJxButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(e);
}

// Two one-pixel frames, one inside the other: Frame3D moves r in by its width, so the second call
// starts where the first ended. The caller picks the mark's colour to stand out from its own
// background.
void TJxButton::PaintFrame(QPainter& p, const QColor& mark) {
    const QPalette& pal = palette();
    QRect r = rect().adjusted(0, 0, -1, -1);
    if (FPress.State == 2) {
        Frame3D(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light), 1);
        Frame3D(p, r, pal.color(QPalette::Shadow), pal.color(QPalette::Dark), 1);
    } else {
        Frame3D(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Shadow), 1);
        Frame3D(p, r, pal.color(QPalette::Light), pal.color(QPalette::Dark), 1);
    }
    if (hasFocus()) {
        p.setPen(mark);
        p.setBrush(Qt::NoBrush);
        // Three pixels in, so the mark stays clear of the two frame lines.
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

// Reports a change even when the same table is set again; the fill picker's window colour follows
// through that OnChange.
void TColFilBtn::SetColPtr(const TColorTable256* table) {
    FVal.SetColPtr(table);
    update();
    Changed();
}

void TColFilBtn::SetColorIndex(uint8_t index) {
    // FVal decides whether the index is taken; if not, there is neither a repaint nor an OnChange.
    if (!FVal.SetColorIndex(index))
        return;
    update();
    Changed();
}

QColor TColFilBtn::Background() {
    // Read at each call, so a switch between black and white windows shows at the next paint.
    return ToQt(WindowBackground());
}

void TColFilBtn::PaintDisabledCross(QPainter& p) {
    // In the contrast colour itself: inverting with black would leave nothing to see.
    p.setPen(QPen(ToQt(KontrastniBarva(Color())), 2));
    p.drawLine(4, 4, width() - 4, height() - 4);
    p.drawLine(width() - 4, 4, 4, height() - 4);
}

TColButton::TColButton(QWidget* parent) : TColFilBtn(parent) {}

void TColButton::SetCaption(const QString& caption) {
    FCaption = caption;
    update();
}

void TColButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQt(Color()));
    const QColor contrast = ToQt(KontrastniBarva(Color()));
    if (isEnabled() && !FCaption.isEmpty()) {
        p.setPen(contrast);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FCaption);
    }
    if (!isEnabled())
        PaintDisabledCross(p);
    PaintFrame(p, contrast);
}

void TColButton::Click() {
    // An assigned OnClick replaces the picker altogether.
    if (OnClick)
        return OnClick();
    TFcolor256 picker(window());
    PlaceBeside(picker, *this);
    // The table goes in before Execute, because the picker's caption quotes the colours of the
    // selected entry.
    picker.SetTable(ColPtr());
    // Blocks until the picker closes. Cancelling returns the index passed in, so the comparison
    // below then leaves the button as it was.
    const int32_t picked = picker.Execute(ColorIndex());
    if (picked != ColorIndex())
        SetColorIndex(uint8_t(picked));
}

void TFillButton::SetFillIndex(int32_t fill) {
    // Out-of-range values are ignored, not clamped: 8 or -1 leaves the current pattern.
    if (fill < 0 || fill > 7 || fill == FFillInd)
        return;
    FFillInd = uint8_t(fill);
    update();
}

void TFillButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor back = Background();
    // Black on a white window, white on a black one, so the outline stays visible on either.
    const QColor fore = back == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    p.fillRect(rect(), back);
    // Leaves room for the two-pixel frame that PaintFrame draws last.
    const QRect inner = rect().adjusted(2, 2, -3, -3);
    PaintPattern(p, inner, FFillInd, ToQt(Color()));
    p.setPen(FFillInd == 1 ? ToQt(Color()) : fore); // no fill: the outline in the colour
    p.setBrush(Qt::NoBrush);
    p.drawRect(inner);
    if (!isEnabled())
        PaintDisabledCross(p);
    PaintFrame(p, fore);
}

void TFillButton::Click() {
    TFfill9 picker(window());
    PlaceBeside(picker, *this);
    const int32_t fill = picker.Execute(ColPtr(), FFillInd, ColorIndex());
    // Both halves must match to count as no change: the same pattern with a new colour still has
    // to be stored. After "Storno" the picker returns the old pattern and has put its starting
    // colour back, so the button ends here.
    if (fill == FFillInd && Color() == picker.BackColor())
        return;
    // Set on FVal directly, because SetColorIndex would call OnChange while the old pattern is
    // still in place. The single Changed below reports colour and pattern together.
    FVal.SetColorIndex(picker.ColFill->ColorIndex());
    SetFillIndex(fill);
    update();
    Changed();
}

TLvl127::TLvl127(QWidget* parent) : TJxButton(parent) {}

void TLvl127::SetLvl(uint8_t lvl) {
    // An equal level returns early, so OnChange fires only on a real change. The caption is
    // rewritten together with the level and starts as "0" to match the initial 0.
    if (lvl == FLvl)
        return;
    FLvl = lvl;
    FCaption = QString::number(lvl);
    update();
    Changed();
}

void TLvl127::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QStyleOptionButton o;
    o.initFrom(this);
    // The bevel follows the tracker, so dragging off a pressed button can raise it before the
    // release.
    o.state |= FPress.State == 2 ? QStyle::State_Sunken : QStyle::State_Raised;
    if (hasFocus())
        o.state |= QStyle::State_HasFocus;
    style()->drawControl(QStyle::CE_PushButtonBevel, &o, &p, this);
    p.setPen(Qt::black);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FCaption);
}

void TLvl127::Click() {
    if (OnClick)
        return OnClick();
    TFLvl127 picker(window());
    PlaceBeside(picker, *this);
    // Cancelling returns FLvl, and the comparison below then skips SetLvl.
    const int32_t picked = picker.Execute(FLvl);
    if (picked != FLvl)
        SetLvl(uint8_t(picked));
}

TFilGrid9::TFilGrid9(QWidget* parent) : TPickGrid(TGridGeom::Fill(), parent) {}

void TFilGrid9::SetBrushColor(TColor c) {
    // The picker sets the same colour several times while it opens; equal values cost no repaint.
    if (c == FBrushColor)
        return;
    FBrushColor = c;
    update();
}

void TFilGrid9::mousePressEvent(QMouseEvent* e) {
    // Takes the focus back from the colour button lying in this grid. It has to come before the
    // base handler, as the base's double click runs this method first and then calls OnDblClick
    // only with the focus here.
    if (focusPolicy() & Qt::TabFocus)
        setFocus(Qt::MouseFocusReason);
    TPickGrid::mousePressEvent(e);
}

void TFilGrid9::PaintFrame(QPainter& p) {
    const QColor back = ToQt(WindowBackground());
    p.fillRect(rect(), back);
    // Cell 8 gets the button face as a ground for the colour button placed over it.
    const TRect c = FGeom.CellRect(8);
    p.fillRect(QRect(c.Left, c.Top, c.Width(), c.Height()), palette().color(QPalette::Button));
    QPen frame(ToQt(FBrushColor), 3);
    frame.setJoinStyle(Qt::MiterJoin);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2)));
}

void TFilGrid9::PaintCell(QPainter& p, int32_t cell, bool selected) {
    // Cell 8 holds a child widget, so no pattern or border is painted there.
    if (cell > 7)
        return;
    const QColor back = ToQt(WindowBackground());
    const QColor fore = back == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    const TRect c = FGeom.CellRect(cell);
    QRect r(c.Left, c.Top, c.Width(), c.Height());
    p.fillRect(r, back);
    p.setPen(fore);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // The selected pattern previews the brush colour; the others use the contrast colour.
    PaintPattern(p, r.adjusted(1, 1, -1, -1), uint8_t(cell), selected ? ToQt(FBrushColor) : fore);
    const QPalette& pal = palette();
    if (selected) {
        // Each call draws two lines and shrinks r, so the pair makes a highlight border four
        // pixels thick, against one pixel for the other cells.
        Frame3D(p, r, pal.color(QPalette::Highlight), pal.color(QPalette::Highlight), 2);
        Frame3D(p, r, pal.color(QPalette::Highlight), pal.color(QPalette::Highlight), 2);
    } else {
        Frame3D(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light), 1);
    }
}

} // namespace tarvo
