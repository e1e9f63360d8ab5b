/*
 * Writes a complex element whose header comes first in the file but holds totals known only at the
 * end. The constructor writes the header and marks what follows as components, Komponenta sums
 * their words and ranges, and Ukonci fills in the totals. DgnDlouhaLinie builds on this to cut a
 * line with too many vertices.
 */
#include "dgn/model/DgnObjN_Komplex.h"

#include <algorithm>

namespace tarvo {

void DgnPridejRozsah(TLRect& Lim, const TLRect& R) {
    if (R.X1 > R.X2)
        return;
    LRectIncludeXY(R.X1, R.Y1, Lim);
    LRectIncludeXY(R.X2, R.Y2, Lim);
}

TDgnKomplex::TDgnKomplex(TDgnObj& Dgn, uint8_t Typ, uint8_t Level, uint8_t Prop, uint16_t Symbology)
    : FDgn(Dgn), FVnejsi(Dgn.bcomplex) {
    // The header keeps the mark it is written under: inside a cell it is a component itself.
    FAdr = FDgn.Complex_Ini(FHlava, 0, Level, Typ, 0, Prop, Symbology);
    FDgn.bcomplex = true;
    InitLRectEmpty(FLim);
}

void TDgnKomplex::Komponenta(int32_t Slova, const TLRect& Lim) {
    if (Slova <= 0)
        return;
    FSlova += Slova;
    ++FPocet;
    DgnPridejRozsah(FLim, Lim);
}

void TDgnKomplex::Ukonci() {
    // Restored first, so the header is completed under the mark it was begun with.
    FDgn.bcomplex = FVnejsi;
    FDgn.Complex_End(FHlava, FAdr, FLim, FPocet, FSlova);
}

void DgnDlouhaLinie(TDgnObj& Dgn, std::span<const TLPoint> Body, bool Uzavrena, int32_t MaxVrcholu,
                    uint8_t Level, uint8_t Prop, uint16_t Symbology) {
    // With fewer than 2 vertices a piece would not advance along the line.
    const size_t max = size_t(std::max(MaxVrcholu, 2));
    if (Body.size() <= max) {
        Dgn.LineStr2dAtr(0, Level, 0, Prop, Symbology, int32_t(Body.size()), Body.data(), Uzavrena);
        Dgn.nDb_AtrN = 0;
        return;
    }
    TDgnKomplex k(Dgn, Uzavrena ? 14 : 12, Level, Prop, Symbology);
    // The header took the pending linkages; the pieces must not repeat them.
    Dgn.nDb_AtrN = 0;
    for (size_t od = 0;;) {
        const std::span<const TLPoint> cast = Body.subspan(od, std::min(Body.size() - od, max));
        TLRect lim;
        InitLRectEmpty(lim);
        for (const TLPoint& p : cast)
            LRectIncludePt(p, lim);
        k.Komponenta(Dgn.LineStr2dAtr(0, Level, 0, Prop, Symbology, int32_t(cast.size()), cast.data(), false),
                     lim);
        if (od + cast.size() >= Body.size())
            break;
        // Steps back one vertex so that pieces join: 10 points by 4 give 0-3, 3-6 and 6-9.
        od += cast.size() - 1;
    }
    k.Ukonci();
}

} // namespace tarvo
