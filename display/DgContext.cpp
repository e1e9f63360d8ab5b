#include "display/DgContext.h"

#include "display/GdsPm.h"

#include <new>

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

// In place: the fresh context is the same object, so references to its members stay valid.
void ResetDisplayContext() {
    TDisplayContext* c = DisplayContextOwner().get();
    c->~TDisplayContext();
    new (c) TDisplayContext();
}

} // namespace tarvo
