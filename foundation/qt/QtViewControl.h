// A widget as the control a map view draws on and takes its events from: its client size and screen
// coordinates, cursors, mouse capture and pointer placement, and its Qt events raised into the
// control's event slots with the platform's shift state and key codes. Its paint event only shows
// the front image that the view keeps.
#pragma once

#include "platform/Controls.h"

#include <QCursor>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;

namespace tarvo {

namespace platform {
class TBitmap;
}

// The platform's shift state of Qt's modifiers and buttons (Shift, Alt, Ctrl, Left, Right, Middle).
platform::TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// The platform's virtual key code of a key event: letters and digits their capital character, the
// function keys from 112, the arrows 37 to 40, the numeric pad 96 to 111, Shift 16, Ctrl 17, Alt 18;
// 0 for keys without one.
uint16_t VirtualKeyOf(const QKeyEvent& event);

// The program's own cursors (positive numbers); none for a number it does not know.
using TCursorResolver = std::function<std::optional<QCursor>(platform::TCursor)>;
void SetCursorResolver(TCursorResolver resolver);
bool CursorResolverBound();

class TQtViewControl : public QWidget, public platform::TViewControl {
public:
    explicit TQtViewControl(QWidget* parent = nullptr);
    // Raises OnDestroy unless that happened already.
    ~TQtViewControl() override;

    bool IsForm() const override { return FIsForm; }
    void SetIsForm(bool form) { FIsForm = form; }
    platform::TViewControl* OwnerForm() const override { return nullptr; }
    bool Aligned() const override { return true; }
    int32_t ClientWidth() const override { return width(); }
    int32_t ClientHeight() const override { return height(); }
    platform::TPoint ClientToScreen(platform::TPoint p) const override;
    platform::TPoint ScreenToClient(platform::TPoint p) const override;
    platform::TCanvas* Canvas() override { return nullptr; }
    // Negative numbers are the platform's shapes, 0 the control's default, positive ones the program's.
    void SetCursor(platform::TCursor cursor) override;
    platform::TCursor GetCursor() const override { return FCursor; }
    void SetDefaultCursor(const QCursor& cursor);
    void SetMouseCapture(bool capture) override;
    void BringToFront() override;
    // Offscreen and under Wayland the pointer stays where it is; the target is kept all the same.
    void SetPointerPos(platform::TPoint p) override;
    std::optional<platform::TPoint> LastPointerTarget() const { return FPointerTarget; }
    void Update() override { update(); }
    uint32_t ReceiverId() const override { return FReceiver; }
    void SetReceiverId(uint32_t receiver) { FReceiver = receiver; }

    // The image the paint event shows; none shows the background.
    std::function<const platform::TBitmap*()> FrontImage;

    // The form's close question through OnCloseQuery; true when it may close.
    bool CloseQuery();
    // OnDestroy once.
    void RaiseDestroy();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void RaiseKey(const platform::TKeyEvent& slot, QKeyEvent* event, bool down);

    QCursor FDefaultCursor{Qt::ArrowCursor};
    platform::TCursor FCursor = platform::crDefault;
    std::optional<platform::TPoint> FPointerTarget;
    uint32_t FReceiver = 0;
    bool FIsForm = true;
    bool FDestroyRaised = false;
    bool FPressedLeft = false;
};

} // namespace tarvo
