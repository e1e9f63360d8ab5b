/*
 * Fits a raster's key from its control points and packs those points for storage. A fit clears the
 * old key, collects the active rows, turns the targets for a SID raster, and stores residuals and
 * key before notifying KlicZmenen. DelMark serves the rows of both kinds of list.
 */
#include "transform/DatKlice_R.h"

#include "display/DgContext.h"
#include "display/GdsPm.h"

#include <cstring>

namespace tarvo {

// Takes the pointer by reference and nulls it, so a repeated call does nothing.
void DelMark(TGDSpomEl*& m) {
    if (m && Disp().SpomGlob)
        Disp().SpomGlob->DelElem_(m);
    m = nullptr;
}

TRadekDatKliceR::~TRadekDatKliceR() {
    DelMark(k1);
    DelMark(k2);
}

TListDatKliceR::TListDatKliceR() {
    ClearRadky();
}

TListDatKliceR::~TListDatKliceR() = default;

void TListDatKliceR::ClearResult() {
    klic = T2DTransf{};
    err = TKlicErr{};
    err.ier = 1;
}

TDataPtrR TListDatKliceR::DataPtr(int32_t Row, int32_t Col) const {
    TRadekDatKliceR* r = Radek(Row);
    if (!r)
        return {};
    TBodDatKliceR& z = r->ZC;
    switch (Col) {
    case 0:
        return r->AktPtr();
    case 1:
        // Writing through such an address does not refit; PocitejKlic has to be called afterwards.
        return &z.BZ.Y;
    case 2:
        return &z.BZ.X;
    case 3:
        return &z.cb2;
    case 4:
        return &z.BC.Y;
    case 5:
        return &z.BC.X;
    case 6:
        return &z.Odch.Y;
    case 7:
        return &z.Odch.X;
    default:
        return {};
    }
}

void TListDatKliceR::PocitejKlic() {
    ClearResult();
    for (auto& r : FRows)
        r->ZC.Odch = {0, 0};
    const int32_t need = FTypTransf == tr_afin ? 3 : 2;
    if (FTypTransf >= 0 && FTypTransf <= tr_afin && FActCount >= need) {
        std::vector<TDPoint> src, dst;
        std::vector<TRadekDatKliceR*> rows;
        for (auto& r : FRows)
            if (r->akt()) {
                rows.push_back(r.get());
                src.push_back(r->ZC.BZ);
                const TDPoint& t = r->ZC.BC;
                // Swapping and negating the axes is a reflection, which the congruent and
                // similarity keys cannot express themselves. Target (3,5) is fitted as (-5,-3).
                dst.push_back(jesid ? TDPoint{-t.Y, -t.X} : t);
            }
        std::vector<TDPoint> res;
        T2DTransf k;
        PocitejKlicTyp(FTypTransf, src, dst, res, k, err);
        if (err.ier == 0) {
            for (size_t i = 0; i < rows.size(); ++i)
                rows[i]->ZC.Odch = res[i];
            // Undoes the turn: map X is minus the fitted Y, map Y minus the fitted X. The
            // residuals stay in the turned axes.
            klic = jesid ? T2DTransf{-k.A20, -k.A21, -k.A22, -k.A10, -k.A11, -k.A12} : k;
        }
    }
    if (KlicZmenen)
        KlicZmenen(*this);
}

std::vector<uint8_t> TListDatKliceR::GetSaveData() const {
    std::vector<uint8_t> out(64, 0);
    out[4] = static_cast<uint8_t>(FTypTransf);
    out[5] = trs_user;
    uint16_t active = 0;
    for (const auto& r : FRows)
        if (r->akt()) {
            ++active;
            const auto* b = reinterpret_cast<const uint8_t*>(&r->ZC);
            out.insert(out.end(), b, b + sizeof r->ZC);
        }
    // Written after the loop, when the count is known and the vector no longer reallocates. Three
    // active rows give 64 + 3 * 80 = 304 bytes.
    std::memcpy(out.data() + 6, &active, 2);
    return out;
}

} // namespace tarvo
