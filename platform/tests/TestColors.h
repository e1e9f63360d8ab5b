// Test helper: the pure colours that the platform tests paint with.
#pragma once

#include "platform/Color.h"

namespace tarvo::platform::test {

inline constexpr TColor Red = MakeColor(255, 0, 0);
inline constexpr TColor Blue = MakeColor(0, 0, 255);

} // namespace tarvo::platform::test
