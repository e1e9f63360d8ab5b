// The drawing tools' windows in the shell's registry: the factory of every tool window of this folder.
#pragma once

namespace tarvo {

class TShellWindows;

void RegisterToolWindows(TShellWindows& windows);

} // namespace tarvo
