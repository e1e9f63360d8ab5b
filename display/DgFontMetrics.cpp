#include "display/DgFontMetrics.h"

namespace tarvo {

namespace {
TGdFontMetrics* BoundMetrics = nullptr;
}

void SetFontMetrics(TGdFontMetrics* Metrics) {
    BoundMetrics = Metrics;
}

TGdFontMetrics* FontMetrics() {
    return BoundMetrics;
}

} // namespace tarvo
