#include "display/DgLayerViews.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"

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

void DrawSelInViews(TGDSource& G, uint16_t Mode, const std::function<void(TGDView&)>& Draw) {
    DrawInViews(G, false, [&](TGDView& v) {
        for (const auto& p : v.ParView()->GDSV)
            if (p->GDS == &G && (p->Stat & (GdsvHidden | GdsvExcluded)))
                return;
        G.SetView(&v);
        G.SetDrawParam(0);
        const platform::TPenMode old = v.WCan->Pen.Mode;
        if (Mode == 3)
            v.WCan->Pen.Mode = Disp().GlobDrawModes.InvXorPenMode;
        Draw(v);
        G.FlushCash();
        v.WCan->Pen.Mode = old;
    });
}

} // namespace tarvo
