#include "appearance/DgnLvl.h"

#include "dgn/model/DgnObjN.h"
#include "foundation/DMemRec.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

bool DgnLvlZapnuta(const TDgnParLvl& par, int32_t lvl) {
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

uint16_t DgnSymNastav(uint16_t s, const TDgnSymNastav& n) {
    if (n.Barva)
        s = uint16_t((s & 0x00FF) | ((*n.Barva & 0xFF) << 8));
    if (n.Typ)
        s = uint16_t((s & ~0x0007) | (*n.Typ & 7));
    if (n.Sila)
        s = uint16_t((s & ~0x00F8) | ((*n.Sila & 0x1F) << 3));
    return s;
}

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

void TDgnLvlStav::Start(const TDgnParLvl& par, double scale, const std::array<int32_t, 64>& lvlArr,
                        const TDgnObj* dgn) {
    Flvl = FOrig = par;
    FOrigScale = scale;
    LvlArr = lvlArr;
    FDgn = dgn;
    FKopie = DgnUserFeatKopie(dgn);
}

bool TDgnLvlStav::Pis(int32_t cell) {
    const int32_t lvl = DgnLvlVrstva(cell);
    if (lvl == 0 || DgnLvlZapnuta(Flvl, lvl) == FNastav)
        return false;
    DgnLvlNastav(Flvl, lvl, FNastav);
    return true;
}

bool TDgnLvlStav::Stisk(int32_t cell, bool shift) {
    FRow1 = cell / DgnLvlSloupce;
    FCol1 = cell % DgnLvlSloupce;
    FNastav = !DgnLvlZapnuta(Flvl, DgnLvlVrstva(cell));
    FOkno = shift;
    return Pis(cell);
}

bool TDgnLvlStav::Tah(int32_t cell) {
    if (!FOkno)
        return Pis(cell);
    const int32_t row = cell / DgnLvlSloupce, col = cell % DgnLvlSloupce;
    bool changed = false;
    for (int32_t r = std::min(row, FRow1); r <= std::max(row, FRow1); ++r)
        for (int32_t c = std::min(col, FCol1); c <= std::max(col, FCol1); ++c)
            changed |= Pis(r * DgnLvlSloupce + c);
    return changed;
}

bool TDgnLvlStav::Mezernik(int32_t cell) {
    FNastav = !DgnLvlZapnuta(Flvl, DgnLvlVrstva(cell));
    return Pis(cell);
}

void TDgnLvlStav::VseZapni(bool zap) {
    for (int32_t lvl = 1; lvl <= DgnLvlVrstvy; ++lvl)
        DgnLvlNastav(Flvl, lvl, zap);
}

void TDgnLvlStav::Nastavit(const std::vector<int32_t>& lvls, const TDgnSymNastav& n) {
    for (const int32_t lvl : lvls)
        if (lvl >= 1 && lvl <= DgnLvlVrstvy)
            Flvl.Sym[size_t(lvl - 1)] = DgnSymNastav(Flvl.Sym[size_t(lvl - 1)], n);
}

void TDgnLvlStav::SetRezim(int32_t mode) {
    Flvl.FeatMode = uint16_t(mode >= 0 && mode <= 4 ? mode : 0);
    if (Flvl.FeatMode == 1)
        Flvl.Stat |= DgnStatVzhledVrstev;
    else
        Flvl.Stat &= uint16_t(~DgnStatVzhledVrstev);
}

void TDgnLvlStav::SetVzhledVrstev(bool on) {
    if (on)
        SetRezim(1);
    else
        SetRezim(Flvl.FeatMode == 1 ? 0 : Flvl.FeatMode);
}

void TDgnLvlStav::PouzePouzite() {
    for (int32_t lvl = 1; lvl <= DgnLvlVrstvy; ++lvl)
        DgnLvlNastav(Flvl, lvl, Pouzita(lvl));
}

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
