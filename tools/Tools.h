// The drawing tools' windows in the shell's registry: the factory of every tool window of this folder.
#pragma once

#include "platform/Messages.h" // TReceiverId

namespace tarvo {

class TShellWindows;

void RegisterToolWindows(TShellWindows& windows);
// A receiver that hands the element store's notices to the centroid tool window while there is one;
// the caller unregisters it.
platform::TReceiverId RegisterCentrToolReceiver();

} // namespace tarvo
