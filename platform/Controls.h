// Input state and the few services of a window control that the map display needs: the shift
// state and button of mouse and key events, cursor shapes, mouse capture and screen coordinates.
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

// The control a view draws on and takes its events from (a form or a paint box on a dialog).
class TViewControl {
public:
    virtual ~TViewControl() = default;
    // True for a form (map window, magnifier), false for a paint box on a dialog.
    virtual bool IsForm() const = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    virtual void SetMouseCapture(bool capture) = 0;
    virtual TPoint ClientToScreen(TPoint p) const = 0;
    virtual void BringToFront() = 0;
};

// Hides the application's hint window when one is shown; the program binds its own.
void CancelHint();
void SetCancelHintHandler(std::function<void()> handler);

} // namespace tarvo::platform
