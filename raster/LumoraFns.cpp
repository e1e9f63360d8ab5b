#include "raster/LumoraFns.h"

namespace tarvo {

namespace {

// The answers of a library that opens nothing; the others are never reached without a handle.
const TLumoraFns Refusing = {
    [](const char*) noexcept -> LumoraNavigator* { return nullptr; },
    [](LumoraNavigator*) noexcept -> int32_t { return 0; },
    [](LumoraNavigator*) noexcept -> int32_t { return -1; },
    [](LumoraNavigator*, int32_t* w, int32_t* h, int32_t) noexcept -> int32_t {
        *w = *h = 0;
        return 1;
    },
    [](LumoraNavigator*, const char*, char* text, int32_t* cols, int32_t* rows) noexcept -> int32_t {
        *text = 0;
        *cols = *rows = 0;
        return 0;
    },
    [](LumoraNavigator*, int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t*) noexcept -> int32_t {
        return 0;
    },
    [](LumoraNavigator*) noexcept {},
};

} // namespace

TLumoraFns& LumoraFns() {
    static TLumoraFns fns = Refusing;
    return fns;
}

void ResetLumoraFns() {
    LumoraFns() = Refusing;
}

} // namespace tarvo
