#include "display/DgData.h"

#include <vector>

namespace tarvo {

namespace {
// Entry h - 1 is the source of handle h, none once it is freed.
std::vector<TGDSource*>& Handles() {
    static std::vector<TGDSource*> handles;
    return handles;
}
} // namespace

TGdsHandleReg::TGdsHandleReg(TGDSource* G) {
    Handles().push_back(G);
    FValue = static_cast<uint32_t>(Handles().size());
}

TGdsHandleReg::~TGdsHandleReg() {
    Handles()[FValue - 1] = nullptr;
}

TGDSource* GdsFromHandle(uint32_t Handle) {
    const auto& h = Handles();
    return Handle == 0 || Handle > h.size() ? nullptr : h[Handle - 1];
}

} // namespace tarvo
