/*
 * Turns index candidates of one drawing source into the finder's own records and maps a ranked
 * candidate back to that source by its handle.
 */
#include "display/GdsHlXY_Finder.h"

#include "display/DgData.h"

namespace tarvo {

int32_t TGdsHledBlizke::AddBlizObj(TGdsHledSource* Source, const TBlizObj& bl, const TGdsHledHlRec& hl) {
    if (Source != &FHSource)
        return -1;
    TBlizObj b = bl;
    // The copy is stamped with this handle because Source() later recognises its candidates by it.
    b.o.Source = FGds.GdsHandle();
    THledRec h;
    h.Pata = hl.Pata;
    h.Stred = hl.Stred;
    h.Prus = hl.Pata;
    h.dist = hl.dist;
    h.del = hl.del;
    h.distP = hl.distP;
    h.aHledPar = hl.aHledPar;
    h.iv = hl.iv;
    h.InObj = hl.InObj;
    return FFinder.AddBlizObj(b, h);
}

const TGdsHledSource* TGdsHledBlizke::Source(int32_t Index) const {
    if (Index < 0 || Index >= FFinder.nBlizObj || FFinder.BlizkeObj[Index].o.Source != FGds.GdsHandle())
        return nullptr;
    return &FHSource;
}

} // namespace tarvo
