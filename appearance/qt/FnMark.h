// What the two fast-function windows share: the mark of the entry of the running command, and that command.
#pragma once

#include <QIcon>

#include <cstdint>

namespace tarvo {

// 16 pixels square: a tick, or the empty place before an unmarked row's caption.
QIcon FnMarkIcon(bool marked);
// The command the application runs, 0 none (and without the application).
uint16_t RunningFnCmd();
constexpr uint16_t CmdDleElem = 203; // drawing by a sample ends with either window

} // namespace tarvo
