#include "foundation/PrehledKU.h"

namespace tarvo {

namespace {

// Until the database layers bind the overview no area is known.
class TPrehledKUNone final : public TPrehledKUPort {
public:
    bool SetKATUZE(int32_t) override { return false; }
    int32_t BlKOD() const override { return 0; }
    int32_t PorCis() const override { return 0; }
    int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
};

TPrehledKUNone NoOverview;

} // namespace

TPrehledKUPort& PrehledKU() {
    TPrehledKUPort* bound = PrehledKUCtx().Bound;
    return bound ? *bound : NoOverview;
}

void SetPrehledKU(TPrehledKUPort* Value) {
    PrehledKUCtx().Bound = Value;
}

} // namespace tarvo
