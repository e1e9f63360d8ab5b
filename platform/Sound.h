// The system's warning sound. The program binds the desktop's beep; without a binding nothing sounds
// (headless code and tests, which bind a counter).
#pragma once

#include <functional>

namespace tarvo::platform {

void Beep();
// None unbinds.
void SetBeepHandler(std::function<void()> Handler);

} // namespace tarvo::platform
