// The state of "Vrstvy", the levels window of a DGN drawing and of the DGN-like sources: the levels shown,
// the symbology words set for chosen levels, the appearance modes, and what counts as a change when the
// window closes with OK.
#pragma once

#include "dgn/source/DgnGds.h" // TDgnParLvl

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvo {

class TDgnObj;

constexpr int32_t DgnLvlVrstvy = 63;

bool DgnLvlZapnuta(const TDgnParLvl& par, int32_t lvl);
void DgnLvlNastav(TDgnParLvl& par, int32_t lvl, bool zap);
// The levels shown as the level grids hold them: bit L - 1 for level L.
std::bitset<64> DgnLvlBity(const TDgnParLvl& par);
void DgnLvlZBitu(TDgnParLvl& par, const std::bitset<64>& bity);

// A symbology word: colour in bits 8 .. 15, weight in bits 3 .. 7, line type in bits 0 .. 2.
inline int32_t DgnSymBarva(uint16_t s) {
    return s >> 8;
}
inline int32_t DgnSymSila(uint16_t s) {
    return (s >> 3) & 0x1F;
}
inline int32_t DgnSymTyp(uint16_t s) {
    return s & 7;
}
// The values ticked under "Nastavení"; what is not ticked stays.
struct TDgnSymNastav {
    std::optional<int32_t> Barva, Typ, Sila;
};
uint16_t DgnSymNastav(uint16_t s, const TDgnSymNastav& n);

// Bit 4 of Stat: the levels' own appearance ("&Používat vzhled vrstev", mode 1).
constexpr uint16_t DgnStatVzhledVrstev = 0x10;

// The user-appearance records of a DGN model as bytes; none when it has no such table.
std::optional<std::vector<uint8_t>> DgnUserFeatKopie(const TDgnObj* dgn);

class TDgnLvlStav {
public:
    // The caller's values; Dgn is the model of a DGN drawing (none for the other sources), whose user
    // appearance table is copied for the change test.
    void Start(const TDgnParLvl& par, double scale, const std::array<int32_t, 64>& lvlArr,
               const TDgnObj* dgn = nullptr);

    bool Pouzita(int32_t lvl) const { return lvl >= 1 && lvl <= DgnLvlVrstvy && LvlArr[size_t(lvl)] != 0; }

    // The used levels 1 .. 63, as the read-only grid shows them.
    std::bitset<64> Pouzite() const;

    // "&Nastavit": the ticked values into the symbology of the levels; nothing when none is ticked.
    void Nastavit(const std::vector<int32_t>& lvls, const TDgnSymNastav& n);

    // The mode group: 0 .. 4, anything else 0; the levels' own appearance on exactly in mode 1.
    void SetRezim(int32_t mode);
    // "&Používat vzhled vrstev": on selects mode 1, off turns mode 1 into mode 0.
    void SetVzhledVrstev(bool on);

    // OK with the used page active: the level set is exactly the used levels.
    void PouzePouzite() { DgnLvlZBitu(Flvl, Pouzite()); }
    // The scale at the start, as the caller gave it.
    double Meritko0() const { return FOrigScale; }
    // Whether OK with this scale changed anything against the caller's values.
    bool Zmena(double scale) const;

    TDgnParLvl Flvl{};
    std::array<int32_t, 64> LvlArr{}; // element count by level

private:
    TDgnParLvl FOrig{};
    double FOrigScale = 0;
    const TDgnObj* FDgn = nullptr;
    std::optional<std::vector<uint8_t>> FKopie;
};

} // namespace tarvo
