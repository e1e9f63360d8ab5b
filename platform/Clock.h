// The wall clock that dates and times of day are read from: the system's local time, or, in tests, a
// clock of their own.
#pragma once

#include <ctime>
#include <functional>

namespace tarvo::platform {

struct TClockContext {
    std::function<std::tm()> Local; // none: the system's clock
    std::function<std::tm()> Utc;   // likewise

    void Reset() {
        Local = nullptr;
        Utc = nullptr;
    }
};
TClockContext& ClockCtx();

// The local time now, and the universal time now.
std::tm LocalTimeNow();
std::tm UtcTimeNow();

} // namespace tarvo::platform
