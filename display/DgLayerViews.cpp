#include "display/DgLayerViews.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"

namespace tarvo {

void PointParAt(TGdsVParam& Par, void* Block, int32_t Len) {
    Par.LvlD = static_cast<uint8_t*>(Block);
    Par.LvlLen = Len;
}

const void* ParBlockOf(const TGdsVParam& Par, int32_t Len) {
    return Par.LvlD && Par.LvlLen == Len ? Par.LvlD : nullptr;
}

void DrawInViews(TGDSource& G, bool ToBitmap, const std::function<void(TGDView&)>& Draw) {
    TGDBroker* b = G.BRO();
    if (!b)
        return;
    TPassHold<TGDSource> hold(G);
    b->ForEachView([&](TGDView* v) {
        if (G.Leaving())
            return false;
        if (!v->ParView() || v->IndexOfGds(&G) < 0 || (ToBitmap ? !v->CBMP() : !v->Can))
            return true;
        TKeepWCan keep(*v);
        v->WCan = ToBitmap ? &v->CBMP()->Canvas() : v->Can;
        Draw(*v);
        return true;
    });
}

} // namespace tarvo
