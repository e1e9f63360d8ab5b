#include "display/GdsXyzList.h"

#include <utility>

namespace tarvo {

namespace {
TCreateFsezLst& BoundCreateFsezLst() {
    static TCreateFsezLst f;
    return f;
}
TGetGlobSezName& BoundGetGlobSezName() {
    static TGetGlobSezName f;
    return f;
}
} // namespace

void SetCreateFsezLst(TCreateFsezLst F) {
    BoundCreateFsezLst() = std::move(F);
}

TGdsWindow* CreateFsezLst(TGdsXyzList* List) {
    const auto& f = BoundCreateFsezLst();
    return f ? f(List) : nullptr;
}

void SetGetGlobSezName(TGetGlobSezName F) {
    BoundGetGlobSezName() = std::move(F);
}

std::string ProgGlobSezName() {
    const auto& f = BoundGetGlobSezName();
    return f ? f() : std::string();
}

} // namespace tarvo
