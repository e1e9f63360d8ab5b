#include "display/GdsResFont.h"
#include "display/DgContext.h"

namespace tarvo {

TGdsResFont* GdsFontLib() {
    return Disp().FontLib.get();
}

void SetGdsFontLib(std::unique_ptr<TGdsResFont> Lib) {
    Disp().FontLib = std::move(Lib);
}

} // namespace tarvo
