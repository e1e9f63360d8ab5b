#include "platform/Screen.h"

#include <algorithm>

namespace tarvo::platform {

TRect TFixedScreen::DesktopRect() const {
    if (FMonitors.empty())
        return {0, 0, FWidth, FHeight};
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

namespace {
TScreenSet*& BoundScreen() {
    static TScreenSet* screen = nullptr;
    return screen;
}
} // namespace

TScreenSet& Screen() {
    static TFixedScreen fallback;
    return BoundScreen() ? *BoundScreen() : fallback;
}

void SetScreen(TScreenSet* screen) {
    BoundScreen() = screen;
}

} // namespace tarvo::platform
