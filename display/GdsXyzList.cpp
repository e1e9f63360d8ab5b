/*
 * Keeps both hooks in the context that Disp() returns, so a call uses the latest binding and gives
 * null or an empty string without one.
 */
#include "display/GdsXyzList.h"
#include "display/DgContext.h"

#include <utility>

namespace tarvo {

void SetCreateFsezLst(TCreateFsezLst F) {
    Disp().CreateFsezLst = std::move(F);
}

TGdsWindow* CreateFsezLst(TGdsXyzList* List) {
    const auto& f = Disp().CreateFsezLst;
    return f ? f(List) : nullptr;
}

void SetGetGlobSezName(TGetGlobSezName F) {
    Disp().GetGlobSezName = std::move(F);
}

std::string ProgGlobSezName() {
    const auto& f = Disp().GetGlobSezName;
    return f ? f() : std::string();
}

} // namespace tarvo
