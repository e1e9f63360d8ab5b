/*
 * Translates between Qt's widget events and the control slots that a view fills in. Mouse and key
 * handlers convert button, modifiers, key and position, then call the slot if it is bound;
 * painting calls the view first and then copies its front image. The cursor resolver is one per
 * program and shared by all controls, while the pressed button, the chosen cursor and the destroy
 * mark belong to each control.
 */
#include "foundation/qt/QtViewControl.h"

#include "platform/Canvas_Image.h" // BitmapImage

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace tarvo {

using platform::TShiftState;

namespace {

// The static inside the function is built at first use, so a resolver can be bound during static
// initialisation too.
TCursorResolver& Resolver() {
    static TCursorResolver resolver;
    return resolver;
}

// The platform's built-in shapes, from -1 (none) down to -22 (size all).
Qt::CursorShape PlatformShape(platform::TCursor cursor) {
    switch (cursor) {
    case -1: return Qt::BlankCursor;
    case -3: return Qt::CrossCursor;
    case -4: return Qt::IBeamCursor;
    case -6: return Qt::SizeBDiagCursor;
    case -7: case -15: return Qt::SizeVerCursor;
    case -8: return Qt::SizeFDiagCursor;
    case -9: case -14: return Qt::SizeHorCursor;
    case -10: return Qt::UpArrowCursor;
    case -11: case -17: return Qt::WaitCursor;
    case -12: case -16: return Qt::DragMoveCursor;
    case -13: case -18: return Qt::ForbiddenCursor;
    case -19: return Qt::BusyCursor;
    case -20: return Qt::WhatsThisCursor;
    case -21: return Qt::PointingHandCursor;
    case -22: return Qt::SizeAllCursor;
    // Any number without a case, -2 among them, shows the arrow.
    default: return Qt::ArrowCursor;
    }
}

platform::TMouseButton ButtonOf(Qt::MouseButton b) {
    // Buttons other than right and middle, such as the side buttons, are reported as left.
    return b == Qt::RightButton ? platform::mbRight : b == Qt::MiddleButton ? platform::mbMiddle : platform::mbLeft;
}

// Qt reports the buttons held after a press and without the released one; the platform's shift
// state of a press and a release carries the button of the event.
TShiftState ButtonShift(const QMouseEvent& e) {
    // On a left release buttons() no longer holds the left button; or-ing in button() puts it
    // back.
    return ShiftStateOf(e.modifiers(), e.buttons() | e.button());
}

// Tells the Qt platforms on which SetPointerPos must not try to move the pointer.
bool PointerFixed() {
    const QString platform = QGuiApplication::platformName();
    return platform == "offscreen" || platform == "minimal" || platform.startsWith("wayland");
}

} // namespace

// Only these six bits are carried over; others, such as Meta or the keypad bit, are dropped.
TShiftState ShiftStateOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TShiftState s;
    if (m & Qt::ShiftModifier)
        s.Include(platform::ssShift);
    if (m & Qt::AltModifier)
        s.Include(platform::ssAlt);
    if (m & Qt::ControlModifier)
        s.Include(platform::ssCtrl);
    if (b & Qt::LeftButton)
        s.Include(platform::ssLeft);
    if (b & Qt::RightButton)
        s.Include(platform::ssRight);
    if (b & Qt::MiddleButton)
        s.Include(platform::ssMiddle);
    return s;
}

uint16_t VirtualKeyOf(const QKeyEvent& e) {
    const int k = e.key();
    if (e.modifiers() & Qt::KeypadModifier) {
        // Keypad 5 gives 96 + 5 = 101. With Num Lock off the same keys arrive as End, Left and so
        // on, miss these cases and get their codes from the last switch, as does the keypad's
        // Enter.
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return static_cast<uint16_t>(96 + (k - Qt::Key_0));
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return platform::vk::Add;
        case Qt::Key_Minus: return platform::vk::Subtract;
        case Qt::Key_Period: case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    // Qt's codes for these keys equal the capital characters, so the code is passed on as it is: A
    // gives 65 with or without Shift.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return static_cast<uint16_t>(k);
    // F1 gives 112, F5 gives 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return static_cast<uint16_t>(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return platform::vk::Shift;
    case Qt::Key_Control: return platform::vk::Ctrl;
    case Qt::Key_Alt: return platform::vk::Alt;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return platform::vk::Left;
    case Qt::Key_Up: return platform::vk::Up;
    case Qt::Key_Right: return platform::vk::Right;
    case Qt::Key_Down: return platform::vk::Down;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Plus and minus of the main keyboard get the same codes as those of the keypad, so a handler
    // cannot tell them apart.
    case Qt::Key_Plus: return platform::vk::Add;
    case Qt::Key_Minus: return platform::vk::Subtract;
    default: return 0;
    }
}

void SetCursorResolver(TCursorResolver resolver) {
    // Cursors already shown stay as they are; the new resolver is asked at the next SetCursor. An
    // empty function unbinds it.
    Resolver() = std::move(resolver);
}

bool CursorResolverBound() {
    return static_cast<bool>(Resolver());
}

TQtViewControl::TQtViewControl(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not erase the background before a paint, so paintEvent has to fill the widget
    // itself when there is no image.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TQtViewControl::~TQtViewControl() {
    // The parts of a derived class are gone by now. A handler that needs them has to be reached by
    // an earlier call of RaiseDestroy.
    RaiseDestroy();
}

platform::TPoint TQtViewControl::ClientToScreen(platform::TPoint p) const {
    const QPoint q = mapToGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

platform::TPoint TQtViewControl::ScreenToClient(platform::TPoint p) const {
    const QPoint q = mapFromGlobal(QPoint(p.X, p.Y));
    return {q.x(), q.y()};
}

void TQtViewControl::SetCursor(platform::TCursor cursor) {
    // The number is kept even when no cursor is found for it, so GetCursor returns what was asked
    // for while the default shape shows.
    FCursor = cursor;
    if (cursor == platform::crDefault) {
        setCursor(FDefaultCursor);
    } else if (cursor < 0) {
        setCursor(QCursor(PlatformShape(cursor)));
    } else if (const auto own = Resolver() ? Resolver()(cursor) : std::nullopt) {
        setCursor(*own);
    } else {
        setCursor(FDefaultCursor);
    }
}

void TQtViewControl::SetDefaultCursor(const QCursor& cursor) {
    FDefaultCursor = cursor;
    // A control with a cursor of its own keeps showing it; the new default appears when crDefault
    // is set again.
    if (FCursor == platform::crDefault)
        setCursor(cursor);
}

void TQtViewControl::SetMouseCapture(bool capture) {
    // While the mouse is grabbed, events come here from outside the widget too, so positions can
    // be negative or beyond the client size.
    if (capture)
        grabMouse();
    else
        releaseMouse();
}

void TQtViewControl::BringToFront() {
    QWidget* top = window();
    if (parentWidget())
        for (QWidget* w = this; w; w = w->parentWidget())
            w->raise();
    if (top)
        top->activateWindow();
    setFocus();
}

void TQtViewControl::SetPointerPos(platform::TPoint p) {
    // Kept before the platform check, so LastPointerTarget answers even where the pointer cannot
    // be moved.
    FPointerTarget = p;
    if (!PointerFixed())
        QCursor::setPos(mapToGlobal(QPoint(p.X, p.Y)));
}

bool TQtViewControl::CloseQuery() {
    // With no handler bound the form may close.
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TQtViewControl::RaiseDestroy() {
    if (FDestroyRaised)
        return;
    // Set before the handler runs, so a handler that leads back here does not raise the event a
    // second time.
    FDestroyRaised = true;
    if (OnDestroy)
        OnDestroy(this);
}

void TQtViewControl::paintEvent(QPaintEvent*) {
    // The view's handler runs before the front image is fetched and before a painter is open on
    // this widget, so what it draws into that image shows in this same paint.
    if (OnPaint)
        OnPaint(this);
    QPainter p(this);
    const platform::TBitmap* image = FrontImage ? FrontImage() : nullptr;
    const QImage* front = image ? &platform::BitmapImage(*image) : nullptr;
    // A missing or null image leaves the widget in the window colour.
    if (front && !front->isNull())
        p.drawImage(0, 0, *front);
    else
        p.fillRect(rect(), palette().window());
}

void TQtViewControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (OnResize)
        OnResize(this);
}

void TQtViewControl::mouseMoveEvent(QMouseEvent* e) {
    // The casts cut the fraction off: 10.7 becomes 10.
    if (OnMouseMove)
        OnMouseMove(this, ShiftStateOf(e->modifiers(), e->buttons()), int32_t(e->position().x()),
                    int32_t(e->position().y()));
}

void TQtViewControl::mousePressEvent(QMouseEvent* e) {
    FPressedLeft = e->button() == Qt::LeftButton;
    if (OnMouseDown)
        OnMouseDown(this, ButtonOf(e->button()), ButtonShift(*e), int32_t(e->position().x()),
                    int32_t(e->position().y()));
}

void TQtViewControl::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs the left button pressed here and released inside the widget. It is worked out
    // before FPressedLeft is cleared, and raised after OnMouseUp.
    const bool click = FPressedLeft && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    FPressedLeft = false;
    if (OnMouseUp)
        OnMouseUp(this, ButtonOf(e->button()), ButtonShift(*e), int32_t(e->position().x()),
                  int32_t(e->position().y()));
    if (click && OnClick)
        OnClick(this);
}

// The second press of a double click: a press with the double-click bit, then the double click.
void TQtViewControl::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends this event in place of the second press, so the mark is set here as well. A left
    // double click thus raises down, up, click, down with ssDouble, double click, up, click.
    FPressedLeft = e->button() == Qt::LeftButton;
    TShiftState shift = ButtonShift(*e);
    shift.Include(platform::ssDouble);
    if (OnMouseDown)
        OnMouseDown(this, ButtonOf(e->button()), shift, int32_t(e->position().x()), int32_t(e->position().y()));
    if (e->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
}

void TQtViewControl::wheelEvent(QWheelEvent* e) {
    bool handled = false;
    const QPoint g = e->globalPosition().toPoint();
    // The wheel slot gets the position in screen coordinates, unlike the other mouse slots, which
    // get client ones.
    if (OnMouseWheel)
        OnMouseWheel(this, ShiftStateOf(e->modifiers(), e->buttons()), e->angleDelta().y(), {g.x(), g.y()},
                     handled);
    // A turn that the handler leaves unhandled is not accepted, so Qt offers it to the parent
    // widget.
    e->setAccepted(handled);
}

// A modifier key's own bit is held while it is down and gone once it is released, whatever the
// windowing system reports with the key.
void TQtViewControl::RaiseKey(const platform::TKeyEvent& slot, QKeyEvent* e, bool down) {
    uint16_t key = VirtualKeyOf(*e);
    // Ignoring the event lets Qt pass a key without a code, or without a handler, on to the
    // parent.
    if (!slot || key == 0) {
        e->ignore();
        return;
    }
    TShiftState shift = ShiftStateOf(e->modifiers(), Qt::NoButton);
    // For keys other than 16 to 18 this yields ssAlt, which is harmless only because the range
    // test below guards its use.
    const auto own = key == 16 ? platform::ssShift : key == 17 ? platform::ssCtrl : platform::ssAlt;
    if (key >= 16 && key <= 18) {
        // Ctrl pressed gives 17 with ssCtrl set; its release gives 17 with ssCtrl cleared, even if
        // Qt still reports the modifier.
        if (down)
            shift.Include(own);
        else
            shift.Exclude(own);
    }
    slot(this, key, shift);
    e->accept();
}

void TQtViewControl::keyPressEvent(QKeyEvent* e) {
    RaiseKey(OnKeyDown, e, true);
}

void TQtViewControl::keyReleaseEvent(QKeyEvent* e) {
    RaiseKey(OnKeyUp, e, false);
}

void TQtViewControl::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TQtViewControl::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

} // namespace tarvo
