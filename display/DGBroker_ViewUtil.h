// Small helpers of the view's modules: the guards of its state flags and counters (what a block
// raises is put back when it ends, also on failure) and the type-text test of the views.
#pragma once

#include "display/DgData.h"

#include <cstdint>
#include <string>

namespace tarvo {

// The views test type texts case-sensitively.
inline bool TypeContains(const TGDSource* G, const char* Word) {
    return G->SourceType().find(Word) != std::string::npos;
}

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
