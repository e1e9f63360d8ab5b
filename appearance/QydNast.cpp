/*
 * Translates a coordinate list's collision flag word into the dialog's choices and builds the word
 * again from them. KolizeFlags starts from zero, so bits without a choice of their own are dropped
 * on the way back. For single coordinates outside VFK editing, 0x20823 reads as both checks on,
 * AkceCisla 1, AkcePolohy 1 and Poznamka 1, and those choices give 0x20823 again.
 */
#include "appearance/QydNast.h"

#include "platform/Format.h"

namespace tarvo {

namespace {

constexpr uint32_t kBase = 0x80;
constexpr uint32_t kCislo = 0x1;
constexpr uint32_t kPoloha = 0x2;
constexpr uint32_t kStary = 0x10;
constexpr uint32_t kNovy = 0x20;
constexpr uint32_t kPrumer = 0x40;
constexpr uint32_t kNeukladat = 0x800;
constexpr uint32_t kDialog = 0x4000;
constexpr uint32_t kProtokol = 0x8000;
constexpr uint32_t kPozn = 0x30000;
constexpr uint32_t kStaryObraz = 0x100000;
constexpr uint32_t kNovyObraz = 0x200000;
constexpr uint32_t kStaraPoloha = 0x400000;
constexpr uint32_t kNovaPoloha = 0x800000;
// Older words may keep a position action of their own; it shows as not storing the new point.
constexpr uint32_t kNeukladatKdysi = 0x100 | 0x200 | 0x400 | kNeukladat;

} // namespace

TKolizeVolby KolizeVolby(uint32_t flags, bool xyz2) {
    TKolizeVolby v;
    v.Prepisovat = !(flags & kBase);
    v.Protokol = flags & kProtokol;
    v.KontrolaCisla = flags & kCislo;
    v.Prumer = flags & kPrumer;
    v.KontrolaPolohy = flags & kPoloha;
    // One dialog bit serves both checks, so it settles both actions at once and the action bits
    // below are not looked at.
    if (flags & kDialog) {
        v.AkceCisla = AkceDialog;
        v.Dialog2 = xyz2;
        v.AkcePolohy = 0;
        v.Poznamka = PoznamkaZadna;
        return v;
    }
    // Old wins when both bits or neither are set; the image pair below leans the same way, the
    // position pair towards the new.
    v.AkceCisla = (flags & kNovy) && !(flags & kStary) ? 1 : 0;
    v.StaryObraz = !(flags & kNovyObraz) || (flags & kStaryObraz);
    v.NovyObraz = !v.StaryObraz;
    v.NovaPoloha = !(flags & kStaraPoloha) || (flags & kNovaPoloha);
    v.StaraPoloha = !v.NovaPoloha;
    v.AkcePolohy = (flags & kNeukladatKdysi) ? 1 : 0;
    switch (flags & kPozn) {
    case 0x10000:
        v.Poznamka = 0;
        break;
    case 0x20000:
        v.Poznamka = 1;
        break;
    case 0x30000:
        v.Poznamka = 3;
        break;
    default:
        v.Poznamka = PoznamkaZadna;
        break;
    }
    return v;
}

uint32_t KolizeFlags(const TKolizeVolby& v, bool xyz2, bool vfkEdit) {
    uint32_t f = vfkEdit || !v.Prepisovat ? kBase : 0;
    if (v.Protokol)
        f |= kProtokol;
    if (v.Prumer)
        f |= kPrumer;
    if (v.KontrolaCisla) {
        f |= kCislo;
        if (!xyz2)
            f |= v.AkceCisla == 0 ? kStary : v.AkceCisla == 1 ? kNovy : kDialog;
        else if (v.Dialog2)
            f |= kDialog;
        else
            f |= (v.NovyObraz ? kNovyObraz : kStaryObraz) | (v.StaraPoloha ? kStaraPoloha : kNovaPoloha);
    }
    // The older position bits are not written: with the check on, a word read with 0x100 goes back
    // with 0x800.
    if (v.KontrolaPolohy)
        f |= kPoloha | (v.AkcePolohy == 0 ? kDialog : kNeukladat);
    // Indexed by Poznamka; 2 has no bits, which KolizeVolby reads back as PoznamkaZadna.
    static constexpr uint32_t pozn[] = {0x10000, 0x20000, 0, 0x30000};
    if (v.Poznamka >= 0 && v.Poznamka <= 3)
        f |= pozn[v.Poznamka];
    return f;
}

std::string NyspaJmeno(int32_t porCis) {
    return platform::Format("nyspa%-3.3d.dbf", {porCis});
}

} // namespace tarvo
