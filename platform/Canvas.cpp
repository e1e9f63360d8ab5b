#include "platform/Canvas.h"

namespace tarvo::platform {

int32_t TCanvas::SetPolyFillMode(int32_t Mode) {
    if (Mode != ALTERNATE && Mode != WINDING)
        return 0;
    const int32_t old = FPolyFillMode;
    FPolyFillMode = Mode;
    return old;
}

} // namespace tarvo::platform
