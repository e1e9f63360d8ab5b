#include "transform/EtrfKro.h"

#include "foundation/DContexts.h" // RegisterStateReset

namespace tarvo {

TEtrfKroContext& EtrfKroCtx() {
    static TEtrfKroContext context = (RegisterStateReset([] { EtrfKroCtx().Reset(); }), TEtrfKroContext{});
    return context;
}

void SetEtrfKroFactory(TEtrfKroFactory Factory) {
    TEtrfKroContext& c = EtrfKroCtx();
    c.Shared.reset();
    c.Factory = std::move(Factory);
}

TEtrfKro2000* EtrfKroShared() {
    return EtrfKroCtx().Shared.get();
}

TEtrfKro2000* EtrfKroGlob() {
    TEtrfKroContext& c = EtrfKroCtx();
    if (!c.Shared && c.Factory)
        c.Shared = c.Factory(1);
    return c.Shared.get();
}

} // namespace tarvo
