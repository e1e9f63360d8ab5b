// The nested wait cursor: the first HourGlassOn shows the hourglass, the last HourGlassOff restores the
// cursor. The program binds how the cursor is shown; without a binding only the count is kept.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo {

struct THourGlassContext {
    int32_t Depth = 0;               // HourGlassOn calls not yet ended
    std::function<void(bool)> Show; // SetHourGlassShow's
};
THourGlassContext& HourGlassCtx();

void HourGlassOn();
void HourGlassOff(); // an Off without an On is ignored
int32_t HourGlassCount();
// Called with true when the count leaves 0 and with false when it returns to 0.
void SetHourGlassShow(std::function<void(bool on)> show);

// On for the guard's life, also when it is left by an exception.
class THourGlass {
public:
    THourGlass() { HourGlassOn(); }
    ~THourGlass() { HourGlassOff(); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;
};

} // namespace tarvo
