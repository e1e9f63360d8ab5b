/*
 * Each call asks the bound clock first and otherwise breaks down the system's time into a tm local
 * to the call, so callers share no buffer.
 */
#include "platform/Clock.h"

namespace tarvo::platform {

std::tm LocalTimeNow() {
    if (ClockCtx().Local)
        return ClockCtx().Local();
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

std::tm UtcTimeNow() {
    if (ClockCtx().Utc)
        return ClockCtx().Utc();
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    return t;
}

} // namespace tarvo::platform
