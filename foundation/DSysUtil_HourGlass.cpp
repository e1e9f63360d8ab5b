#include "foundation/DSysUtil_HourGlass.h"

#include <utility>

namespace tarvo {

namespace {
int32_t HourGlassDepth = 0;
std::function<void(bool)> HourGlassShow;
} // namespace

void HourGlassOn() {
    if (HourGlassDepth++ == 0 && HourGlassShow)
        HourGlassShow(true);
}

void HourGlassOff() {
    if (HourGlassDepth == 0)
        return;
    if (--HourGlassDepth == 0 && HourGlassShow)
        HourGlassShow(false);
}

int32_t HourGlassCount() {
    return HourGlassDepth;
}

void SetHourGlassShow(std::function<void(bool on)> show) {
    HourGlassShow = std::move(show);
}

} // namespace tarvo
