/*
 * Checks a point number against the sheet's work number, looks it up in the list and fills the
 * sheet's record.
 */
#include "transform/mistopis/MistopisBod.h"

#include "pointlists/SezObj0.h"
#include "transform/mistopis/MistopisExport.h" // TBodMistopRec
#include "transform/mistopis/MistopisSlot.h"   // ListBodu5000

#include <cstdlib>

namespace tarvo {

TVstupBodu VezmiBodMistopisu(TXyzObj0& List, const TCisloBoduKM& Cb, int32_t Ku0, bool Ppbp,
                             TBodMistopRec& Bod) {
    if (List.GetKat(Cb) != Ku0 || (Ppbp && !List.TestPBBP(Cb)))
        return TVstupBodu::Odmitnut;
    // The number is filled in before the search, so after Chybi Bod holds the new number beside
    // its former coordinates.
    const TCisloBoduK k = List.ToCisloK(Cb);
    Bod.ku = k.c3.ku;
    Bod.na = k.c3.na;
    Bod.bo = k.c3.bo;
    if (!List.HledejBod(Cb))
        return TVstupBodu::Chybi;
    const TDSezRec_2& b = List.XYZData()->ActBod->FBod();
    Bod.bod = b.XY;
    Bod.Z = b.Z;
    // K_P goes first and K_O stands in when it is 0; the sign is dropped.
    Bod.kk = static_cast<uint8_t>(std::abs(b.KK.K_P != 0 ? b.KK.K_P : b.KK.K_O));
    Bod.PisZ = b.Z != 0;
    Bod.smo.Assign(ListBodu5000(b.XY));
    return TVstupBodu::Nalezen;
}

} // namespace tarvo
