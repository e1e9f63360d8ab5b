#include "tools/Tools.h"

#include "tools/VlozAsoc.h"
#include "tools/VlozLine.h"

namespace tarvo {

void RegisterToolWindows(TShellWindows& windows) {
    windows.Register(TWinClass::TFVlozAsoc, [] { return std::make_unique<TFVlozAsoc>(); });
    windows.Register(TWinClass::TFVlozLine, [] { return std::make_unique<TFVlozLine>(); });
}

} // namespace tarvo
