#include "display/DgContext.h"

#include "display/DgSearchStart.h" // HledFlags
#include "display/GdsPm.h"

#include <new>

namespace tarvo {

namespace {
std::unique_ptr<TDisplayContext>& DisplayContextOwner() {
    static std::unique_ptr<TDisplayContext> c = std::make_unique<TDisplayContext>();
    return c;
}

// The context once made: the drawing paths ask for it at every vertex, and the guard of the owner's
// first use costs more than the pointer's test.
TDisplayContext* Made = nullptr;
} // namespace

TDisplayContext& Disp() {
    if (!Made)
        Made = DisplayContextOwner().get();
    return *Made;
}

// In place: the fresh context is the same object, so references to its members stay valid.
void ResetDisplayContext() {
    TDisplayContext* c = DisplayContextOwner().get();
    c->~TDisplayContext();
    new (c) TDisplayContext();
    HledFlags() = 0;
}

} // namespace tarvo
