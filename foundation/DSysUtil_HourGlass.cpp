/*
 * Counts nested wait requests and calls the bound display function only at the outermost On and
 * its matching Off.
 */
#include "foundation/DSysUtil_HourGlass.h"

#include <utility>

namespace tarvo {

void HourGlassOn() {
    THourGlassContext& c = HourGlassCtx();
    if (c.Depth++ == 0 && c.Show)
        c.Show(true);
}

void HourGlassOff() {
    THourGlassContext& c = HourGlassCtx();
    if (c.Depth == 0)
        return;
    if (--c.Depth == 0 && c.Show)
        c.Show(false);
}

int32_t HourGlassCount() {
    return HourGlassCtx().Depth;
}

// Bound at Depth 2, the new function is first called with false.
void SetHourGlassShow(std::function<void(bool on)> show) {
    HourGlassCtx().Show = std::move(show);
}

} // namespace tarvo
