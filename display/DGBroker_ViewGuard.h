// Guards of the view's state flags and counters: what a block raises is put back when it ends, also
// on failure.
#pragma once

#include <cstdint>

namespace tarvo {

struct TFlagGuard {
    bool& Flag;
    ~TFlagGuard() { Flag = false; }
};

struct TCountGuard {
    int32_t& Count;
    explicit TCountGuard(int32_t& c) : Count(c) { ++Count; }
    ~TCountGuard() { --Count; }
    TCountGuard(const TCountGuard&) = delete;
    TCountGuard& operator=(const TCountGuard&) = delete;
};

} // namespace tarvo
