// The windows' help requests (F1 with the window's topic).
#pragma once

#include <cstdint>

class QKeyEvent;

namespace tarvo {

// No help system is installed beside the program: a request is answered only for the swallowed context 10,
// every other topic finds no help and is dropped.
bool AskHelp(int32_t context);

// F1 asks for the help of the context and is accepted: true; any other key is left to the caller: false.
bool HelpKey(QKeyEvent& e, int32_t context);

} // namespace tarvo
