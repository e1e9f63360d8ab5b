/*
 * Reads and changes the level settings of a design: one on/off bit per level packed into 16-bit
 * words, and one symbology word per level. TDgnLvlStav edits a copy of them, keeps the values
 * given to Start and lets Zmena tell whether anything differs. The user appearance table is the
 * exception, as it is edited in the model itself, so Start saves its bytes for the comparison.
 */
#include "appearance/DgnLvl.h"

#include "dgn/model/DgnObjN.h"
#include "foundation/DMemRec.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

bool DgnLvlZapnuta(const TDgnParLvl& par, int32_t lvl) {
    // Levels count from 1 and bits from 0: level 17 is bit 16, the lowest bit of the second word.
    const int32_t bit = lvl - 1;
    return lvl >= 1 && lvl <= DgnLvlVrstvy && (par.Lvl[size_t(bit / 16)] >> (bit % 16)) & 1;
}

void DgnLvlNastav(TDgnParLvl& par, int32_t lvl, bool zap) {
    if (lvl < 1 || lvl > DgnLvlVrstvy)
        return;
    const int32_t bit = lvl - 1;
    const auto mask = uint16_t(1u << (bit % 16));
    uint16_t& w = par.Lvl[size_t(bit / 16)];
    w = zap ? uint16_t(w | mask) : uint16_t(w & ~mask);
}

std::bitset<64> DgnLvlBity(const TDgnParLvl& par) {
    std::bitset<64> b;
    for (int32_t lvl = 1; lvl <= DgnLvlVrstvy; ++lvl)
        b[size_t(lvl - 1)] = DgnLvlZapnuta(par, lvl);
    return b;
}

// Overwrites every level's bit, on or off; nothing of the former selection remains.
void DgnLvlZBitu(TDgnParLvl& par, const std::bitset<64>& bity) {
    for (int32_t lvl = 1; lvl <= DgnLvlVrstvy; ++lvl)
        DgnLvlNastav(par, lvl, bity[size_t(lvl - 1)]);
}

// Colour sits in the high byte, the line type in bits 0 to 2 and the weight in bits 3 to 7. Colour
// 3, type 2 and weight 5 on an empty word give 0x032A. Parts not set in n keep their bits, and
// larger values are cut to their field, so weight 33 becomes 1.
uint16_t DgnSymNastav(uint16_t s, const TDgnSymNastav& n) {
    if (n.Barva)
        s = uint16_t((s & 0x00FF) | ((*n.Barva & 0xFF) << 8));
    if (n.Typ)
        s = uint16_t((s & ~0x0007) | (*n.Typ & 7));
    if (n.Sila)
        s = uint16_t((s & ~0x00F8) | ((*n.Sila & 0x1F) << 3));
    return s;
}

// No table gives nullopt and a table without records gives an empty vector, a difference Zmena
// relies on.
std::optional<std::vector<uint8_t>> DgnUserFeatKopie(const TDgnObj* dgn) {
    if (!dgn || !dgn->UserFeat)
        return std::nullopt;
    TMemRec& t = *dgn->UserFeat;
    const size_t n = size_t(t.Count()) * size_t(t.LenRec());
    std::vector<uint8_t> b(n);
    if (n)
        std::memcpy(b.data(), t.Memory(), n);
    return b;
}

// Only the pointer to the model is kept, and Zmena reads through it later, so the model must still
// exist then.
void TDgnLvlStav::Start(const TDgnParLvl& par, double scale, const std::array<int32_t, 64>& lvlArr,
                        const TDgnObj* dgn) {
    Flvl = FOrig = par;
    FOrigScale = scale;
    LvlArr = lvlArr;
    FDgn = dgn;
    FKopie = DgnUserFeatKopie(dgn);
}

std::bitset<64> TDgnLvlStav::Pouzite() const {
    std::bitset<64> b;
    for (int32_t lvl = 1; lvl <= DgnLvlVrstvy; ++lvl)
        b[size_t(lvl - 1)] = Pouzita(lvl);
    return b;
}

void TDgnLvlStav::Nastavit(const std::vector<int32_t>& lvls, const TDgnSymNastav& n) {
    for (const int32_t lvl : lvls)
        if (lvl >= 1 && lvl <= DgnLvlVrstvy)
            Flvl.Sym[size_t(lvl - 1)] = DgnSymNastav(Flvl.Sym[size_t(lvl - 1)], n);
}

// Keeps the mode and the status flag in step: the flag is set exactly in mode 1. A mode outside 0
// to 4 becomes 0.
void TDgnLvlStav::SetRezim(int32_t mode) {
    Flvl.FeatMode = uint16_t(mode >= 0 && mode <= 4 ? mode : 0);
    if (Flvl.FeatMode == 1)
        Flvl.Stat |= DgnStatVzhledVrstev;
    else
        Flvl.Stat &= uint16_t(~DgnStatVzhledVrstev);
}

void TDgnLvlStav::SetVzhledVrstev(bool on) {
    // Switching off leaves any mode but 1 as it is, yet still goes through SetRezim so that the
    // flag is cleared.
    if (on)
        SetRezim(1);
    else
        SetRezim(Flvl.FeatMode == 1 ? 0 : Flvl.FeatMode);
}

// The single colour counts only in modes 2 and 4, and the user table only in modes 3 and 4, so
// edits without effect in the current mode are not reported. A table that appeared after Start has
// no saved copy and counts as a change.
bool TDgnLvlStav::Zmena(double scale) const {
    const TDgnParLvl &a = FOrig, &b = Flvl;
    const bool jedna = b.FeatMode == 2 || b.FeatMode == 4;
    if (a.Lvl != b.Lvl || a.Stat != b.Stat || a.JeFill != b.JeFill || a.FeatMode != b.FeatMode ||
        (jedna && a.OneColor != b.OneColor) || scale != FOrigScale || a.CP852 != b.CP852 || a.Sym != b.Sym)
        return true;
    // The user appearance is edited in the model's table itself: compared with its copy at the start.
    if ((b.FeatMode == 3 || b.FeatMode == 4) && FDgn && FDgn->UserFeat)
        return !FKopie || *FKopie != *DgnUserFeatKopie(FDgn);
    return false;
}

} // namespace tarvo
