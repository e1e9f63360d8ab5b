#include "display/GdsResFont.h"

namespace tarvo {

namespace {
std::unique_ptr<TGdsResFont>& Bound() {
    static std::unique_ptr<TGdsResFont> lib;
    return lib;
}
} // namespace

TGdsResFont* GdsFontLib() {
    return Bound().get();
}

void SetGdsFontLib(std::unique_ptr<TGdsResFont> Lib) {
    Bound() = std::move(Lib);
}

} // namespace tarvo
