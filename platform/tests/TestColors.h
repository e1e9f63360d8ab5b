// Test helper: the pure colours that the platform tests paint with.
#pragma once

#include "platform/Color.h"

namespace tarvo::test {

inline constexpr platform::TColor Red = platform::MakeColor(255, 0, 0);
inline constexpr platform::TColor Blue = platform::MakeColor(0, 0, 255);

} // namespace tarvo::test
