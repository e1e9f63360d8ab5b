// Input state and the few services of a window control that the map display needs: the shift
// state and button of mouse and key events, cursor shapes, mouse capture, screen coordinates and the
// control's event slots.
#pragma once

#include "platform/Set.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>

namespace tarvo::platform {

enum TShiftStateItem : uint8_t {
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle,
    ssDouble,
    ssTouch,
    ssPen,
    ssCommand,
    ssHorizontal
};
using TShiftState = TSet<TShiftStateItem>;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// Cursor shape: the platform's negative built-in shapes, 0 the default, positive the program's own.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;

class TCanvas;
class TViewControl;

// Handlers of a control's events; Sender is the control that raises the event.
using TNotifyEvent = std::function<void(TViewControl* Sender)>;
using TMouseEvent =
    std::function<void(TViewControl* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TViewControl* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
// MousePos in screen coordinates; a handler that acts on the wheel sets Handled.
using TMouseWheelEvent = std::function<void(TViewControl* Sender, TShiftState Shift, int32_t WheelDelta,
                                            TPoint MousePos, bool& Handled)>;
// A handler that sets Key to 0 consumes the key.
using TKeyEvent = std::function<void(TViewControl* Sender, uint16_t& Key, TShiftState Shift)>;

// The virtual key codes that key events carry; letters and digits are their capital characters.
namespace vk {
constexpr uint16_t Back = 8, Shift = 16, Ctrl = 17, Alt = 18, Esc = 27, Left = 37, Up = 38, Right = 39,
                   Down = 40, Num0 = 96, Num9 = 105, Add = 107, Subtract = 109, F2 = 113, F4 = 115, F9 = 120,
                   F10 = 121, F11 = 122, F12 = 123;
} // namespace vk
using TCloseQueryEvent = std::function<void(TViewControl* Sender, bool& CanClose)>;

// The control a view draws on and takes its events from: a form (map window, magnifier) or a paint
// box on a dialog. The widget adapter raises the events through the slots below; whoever takes an
// event over keeps the handler it replaces.
class TViewControl {
public:
    virtual ~TViewControl() = default;
    // True for a form, false for a paint box.
    virtual bool IsForm() const = 0;
    // The form that owns a paint box; none for a form and for a paint box owned by something else.
    virtual TViewControl* OwnerForm() const = 0;
    // A paint box that follows the size of its form (its alignment is not none).
    virtual bool Aligned() const = 0;
    virtual int32_t ClientWidth() const = 0;
    virtual int32_t ClientHeight() const = 0;
    virtual TPoint ClientToScreen(TPoint p) const = 0;
    virtual TPoint ScreenToClient(TPoint p) const = 0;
    // The canvas that draws on the control; none while the control cannot be drawn on.
    virtual TCanvas* Canvas() = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    virtual TCursor GetCursor() const { return crDefault; }
    virtual void SetMouseCapture(bool capture) = 0;
    virtual void BringToFront() = 0;
    // Moves the pointer to a client position; nothing where the platform does not let programs
    // move it.
    virtual void SetPointerPos(TPoint) {}
    // Asks for the control to be shown again: its paint event raises OnPaint, which brings the view's
    // window image up to date, and then shows that image.
    virtual void Update() {}
    // The form's receiver on the message bus; 0 for none.
    virtual uint32_t ReceiverId() const { return 0; }

    // Event slots. Forms raise all of them; paint boxes raise OnPaint, OnClick, OnDblClick and the
    // mouse button and move events.
    TNotifyEvent OnPaint;
    TNotifyEvent OnResize;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnDestroy;
    TCloseQueryEvent OnCloseQuery;
};

// Hides the application's hint window when one is shown; the program binds its own.
void CancelHint();
void SetCancelHintHandler(std::function<void()> handler);

} // namespace tarvo::platform
