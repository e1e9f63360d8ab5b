#include "display/DgContext.h"

#include "display/GdsPm.h"

namespace tarvo {

namespace {
std::unique_ptr<TDisplayContext>& DisplayContextOwner() {
    static std::unique_ptr<TDisplayContext> c = std::make_unique<TDisplayContext>();
    return c;
}
} // namespace

TDisplayContext& Disp() {
    return *DisplayContextOwner();
}

void ResetDisplayContext() {
    DisplayContextOwner() = std::make_unique<TDisplayContext>();
}

} // namespace tarvo
