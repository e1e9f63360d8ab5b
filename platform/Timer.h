// A timer as the controls hold it: the program's event loop calls OnTimer every Interval
// milliseconds while it is enabled. Headless code and tests call the handler themselves.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvo::platform {

struct TTimer {
    bool Enabled = false;
    uint32_t Interval = 1000;
    std::function<void()> OnTimer;
};

} // namespace tarvo::platform
