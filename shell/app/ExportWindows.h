// The program's windows of the drawing exports, registered by class.
#pragma once

namespace tarvo {

class TShellWindows;

void RegisterExportWindows(TShellWindows& windows);

} // namespace tarvo
