/*
 * Makes closed shapes of the selected elements while copying a drawing. PlineShape runs the copy
 * and PlineNaShape edits the raw bytes of each selected element in place.
 */
#include "dgn/tools/PlinShap.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/v7/DgnObjN_Encoding.h"

#include <cstring>

namespace tarvo {

namespace {

constexpr uint16_t FillId = 65;     // the fill linkage's user id
constexpr uint16_t FillForm = 2050; // and its second word

} // namespace

void PlineNaShape(TDgnObj& Dgn, TDgnElement& El, const TPlineShapeVolba& V) {
    if (El.ElLen < 38 || El.ElLen > DgnMaxElemBytes)
        return;
    uint8_t* e = El.E.data();
    e[1] = static_cast<uint8_t>((e[1] & 0x80) | 6);
    El.ElTyp = static_cast<uint8_t>(El.ElTyp > 100 ? 106 : 6);
    if (V.Obrys)
        e[35] = V.LinIndex;
    // Read after the outline colour is set, so a fill with no colour of its own takes the new
    // outline.
    const uint8_t obrys = e[35];
    if (V.Typ == TTypVyplne::Nevyplneny)
        return;
    const uint8_t vypln = V.Vypln ? V.FilIndex : obrys;
    if (V.Typ == TTypVyplne::Vyplneny)
        e[35] = vypln;
    const int32_t step = Dgn.Is3D() ? 12 : 8;
    const int32_t n = DgnLoadU16(e + 36);
    // In 2D with 5 vertices the 8 bytes at 38 go to 38 + 4 * 8 = 70; a count running past the
    // element leaves the vertices alone.
    if (n > 1 && 38 + n * step <= El.ElLen)
        std::memcpy(e + 38 + (n - 1) * step, e + 38, static_cast<size_t>(step));
    if (Dgn.FindElemAtr(El, FillId, FillForm, 0))
        Dgn.EraseDbAtr(El, FillId, FillForm, 0);
    Dgn.AddDbAtr(El, FillId, 1, vypln);
}

void PlineShape(TDgnObj& Dgn, const std::string& Out, const TPlineShapeVolba& V) {
    Dgn.CopyToFile(Out, [&V](TDgnObj& a, platform::TStream&) {
        if (a.InSelDef(a.Elem))
            PlineNaShape(a, a.Elem, V);
        return true;
    });
}

} // namespace tarvo
