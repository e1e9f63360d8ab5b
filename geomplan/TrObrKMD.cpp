/*
 * Decides which points may serve in a transformation key, formats the key's results and protocol,
 * and sends a point's position through the key to give its new image. In a point record XY is the
 * image and XYpol the position; the key maps position to image. VysledekKlice returns its lines in
 * a fixed order and ProtokolKlice prints the first three by index, so the two must change
 * together. TransformujObraz alone writes, to the list it is given.
 */
#include "geomplan/TrObrKMD.h"

#include "foundation/DSysUtil_Numbers.h" // GonyZRad
#include "foundation/SIGLIB.h"          // DistDP
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "transform/DatKlice_L.h"

#include <cmath>
#include <numbers>

namespace tarvo {

bool PouzitelnyProKlic(const TDSezRec_2& r) {
    const TDPoint xy = r.XY, pol = r.XYpol;
    // Just 0.0005 m apart is not more, whatever the rounding of large coordinates says.
    return JeDefBod(pol) && DistDP(xy, pol) > 0.0005 + 1e-9;
}

// The order of the tests decides the reason given: a point without a position that also carries a
// VFK flag is reported as " bod bez polohy".
std::string VynechanyBod(const TDSezRec_2& r) {
    const TDPoint pol = r.XYpol;
    if (!JeDefBod(pol))
        return " bod bez polohy";
    if (r.BStatS & (bsBudoucnost | bsVfk))
        return " bod z VFK";
    if ((r.atrN & 7) == 6)
        return " zadany bod";
    return {};
}

std::string HlavickaPouzitelnych(int32_t pocet, bool& malo) {
    malo = pocet <= 1;
    return platform::Format(
        malo ? "Málo bodů použitelných pro klíč - %d" : "Přehled bodů použitelných pro klíč - %d", {pocet});
}

std::vector<std::string> VysledekKlice(const TListDatKlice& l) {
    const T2DTransf& k = l.Klic();
    TAnal2DTransf a;
    AnalTransfRec(k, a);
    const TKlicErr& e = l.Err;
    // ich is a zero-based index with -1 for no suspect point, so it prints as ich + 1. Without one
    // the line is returned empty rather than dropped, which keeps the shift line at index 4.
    return {platform::Format("X=%13.4f + x * %0.10f + y * %0.10f", {k.A10, k.A11, k.A12}),
            platform::Format("Y=%13.4f + x * %0.10f + y * %0.10f", {k.A20, k.A21, k.A22}),
            platform::Format("qx=%0.10f qy=%0.10f fi=%0.4fg M0=%0.3f",
                             {a.Qx, a.Qy, a.rot * GonyZRad, e.m0}),
            e.ich == -1
                ? std::string()
                : platform::Format("             index podezřelého bodu=%d M0.r=%0.3f", {e.ich + 1, e.m0r}),
            platform::Format("dx=%0.3f dy=%0.3f ", {e.tn.X - e.ts.X, e.tn.Y - e.ts.Y})};
}

std::vector<std::string> ProtokolKlice(const TListDatKlice& l, const std::vector<std::string>& vysledek) {
    static constexpr const char* druh[3] = {"shodnostní", "podobnostní", "afinní"};
    const std::string carky(70, '-');
    // A kind outside 0..2 leaves the word out instead of reading past the end of druh.
    const int32_t t = l.TypTransf();
    std::vector<std::string> r = {std::string("Klíč pro ") + (t >= 0 && t <= 2 ? druh[t] : "") +
                                      " transformaci obrazu nových bodů",
                                  "   N   Číslo bodu        Y          X            Vy        Vx", carky};
    int32_t n = 0;
    for (int32_t i = 0; i < l.Count(); ++i) {
        const TRadekDatKlice& d = *l.GetRadek(i);
        if (!d.akt())
            continue;
        // n numbers the active rows, not the rows of the list: with row 0 inactive, row 1 prints
        // as 1.
        ++n;
        r.push_back(platform::Format("%4d.pol %-12s %11.2f %11.2f",
                                     {n, AnsiToUtf8(d.cb1.Str()), d.BZ().Y, d.BZ().X}));
        r.push_back(platform::Format("%4d.obr %-12s %11.2f %11.2f %9.2f %9.2f",
                                     {n, AnsiToUtf8(d.cb2.Str()), d.BC().Y, d.BC().X, d.Odch.Y, d.Odch.X}));
    }
    r.push_back(carky);
    for (size_t i = 0; i < 3 && i < vysledek.size(); ++i)
        r.push_back(vysledek[i]);
    r.push_back(carky);
    return r;
}

bool TransformujObraz(TXyzObj0& sez, const TCisloBoduKM& cb, const T2DTransf& klic) {
    if (!sez.GetBod(cb))
        return true;
    // The record is a copy of the one GetBod has just found; its position goes back unchanged and
    // XY alone is replaced.
    TDSezRec_2 b = sez.XYZData()->ActBod->FBod();
    b.XY = TransformDP(klic, b.XYpol);
    return sez.PutBod1(b, 0x638001, "transf.obr.") >= 0;
}

} // namespace tarvo
