/*
 * Computes the rectangle around the monitors and hands out the bound screen set, or the fixed
 * fallback when none is bound.
 */
#include "platform/Screen.h"

#include <algorithm>

namespace tarvo::platform {

TRect TFixedScreen::DesktopRect() const {
    if (FMonitors.empty())
        return {0, 0, FWidth, FHeight};
    // Starts from a real monitor, as zeros would pull in the origin. {0, 0, 1920, 1080} and
    // {-1280, 0, 0, 1024} give {-1280, 0, 1920, 1080}.
    TRect r = FMonitors.front().Bounds;
    for (const TMonitor& m : FMonitors) {
        r.Left = std::min(r.Left, m.Bounds.Left);
        r.Top = std::min(r.Top, m.Bounds.Top);
        r.Right = std::max(r.Right, m.Bounds.Right);
        r.Bottom = std::max(r.Bottom, m.Bounds.Bottom);
    }
    return r;
}

void TFixedScreen::ForEachForm(const std::function<void(TPlacementTarget&)>& fn) const {
    for (TPlacementTarget* f : FForms)
        fn(*f);
}

TScreenSet& Screen() {
    TScreenContext& c = ScreenCtx();
    return c.Bound ? *c.Bound : c.Fallback;
}

// The set must outlive its binding.
void SetScreen(TScreenSet* screen) {
    ScreenCtx().Bound = screen;
}

} // namespace tarvo::platform
