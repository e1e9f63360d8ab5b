/*
 * Converts the collision word into the choices of a settings window with Z and builds it back with
 * StatKolize. A single dialog bit serves both the number and the position choice, so either choice
 * at 0 sets it and reading it puts both at 0.
 */
#include "pointlists/SezNast.h"

namespace tarvo {

namespace {

constexpr uint32_t kCisla = 1, kPolohy = 2, kStary = 16, kNovy = 32, kPrumer = 64, kBlizkyNe = 2048,
                   kDialog = 16384, kProtokol = 32768, kPoznamka = 65536, kPoznamkaMaska = 3 * kPoznamka;

} // namespace

TSezNastKolize TSezNastKolize::Z(uint32_t s) {
    TSezNastKolize k;
    k.Protokol = (s & kProtokol) != 0;
    k.KontrolaCisel = (s & kCisla) != 0;
    k.Prumer = (s & kPrumer) != 0;
    k.KontrolaPolohy = (s & kPolohy) != 0;
    if (s & kDialog) {
        k.VolbaCisel = k.VolbaPolohy = 0;
        k.Poznamka = 0;
    } else {
        // The old point wins when both bits are set, and is also the choice when neither is.
        k.VolbaCisel = (s & kStary) ? 1 : (s & kNovy) ? 2 : 1;
        k.VolbaPolohy = 1;
        k.Poznamka = static_cast<int32_t>((s & kPoznamkaMaska) / kPoznamka);
    }
    return k;
}

uint32_t TSezNastKolize::StatKolize() const {
    uint32_t s = 0;
    if (Protokol)
        s |= kProtokol;
    if (KontrolaCisel)
        s |= kCisla;
    if (Prumer)
        s |= kPrumer;
    s |= VolbaCisel == 0 ? kDialog : VolbaCisel == 1 ? kStary : kNovy;
    if (KontrolaPolohy)
        s |= kPolohy;
    s |= VolbaPolohy == 0 ? kDialog : kBlizkyNe;
    // Two bits hold the note choice: 2 becomes 131072, which Z divides by 65536 to get 2 again.
    s |= static_cast<uint32_t>(Poznamka & 3) * kPoznamka;
    return s;
}

} // namespace tarvo
