// The comparison of two coordinate lists: every point of the old list, carried into world coordinates
// by its drawing's key, paired with the nearest point of the new list within a radius and classed
// against the standard and the limit deviation; the good pairs become identical points, and the whole
// old list is written transformed with a protocol.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM
#include "foundation/SIGLIB.h"  // TDPoint

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TFile_Rec;
class TGDSource;
class TListDatKlice;
class TXyzObj0;

// Flags of a pair.
constexpr int32_t dsVyloucen = 0x1;   // not taken
constexpr int32_t dsNadMezi = 0x2;    // over the limit deviation
constexpr int32_t dsUzivatel = 0x4;   // excluded by the user
constexpr int32_t dsIdenticky = 0x10; // the old point is the source of an active identical point

#pragma pack(push, 1)
struct TDifSezRec {
    int32_t Flag = 0;
    TCisloBoduKM CbS; // in the old list's form
    TCisloBoduKM CbN; // in the new list's form
    int32_t Nula = 0;
    TDPoint PS; // the old point in world coordinates
    TDPoint PN; // the new point
    double Dist = 0;
};
#pragma pack(pop)
static_assert(sizeof(TDifSezRec) == 72 && offsetof(TDifSezRec, CbS) == 4 && offsetof(TDifSezRec, CbN) == 16 &&
              offsetof(TDifSezRec, PS) == 32 && offsetof(TDifSezRec, Dist) == 64);

// How a pair's row is coloured.
enum class TBarvaDvojice : uint8_t { Vlastni, Zluta, Fuchsie };

// The lists and their drawings: the old one is the drawing being transformed.
struct TDvaSezStrany {
    TXyzObj0* XyzS = nullptr;
    const TGDSource* GdsS = nullptr;
    TXyzObj0* XyzN = nullptr;
    const TGDSource* GdsN = nullptr;
};

class TDvaSez {
public:
    TDvaSez();
    ~TDvaSez();
    TDvaSez(const TDvaSez&) = delete;
    TDvaSez& operator=(const TDvaSez&) = delete;

    // Rounded to 1e-9, so that a limit of decimal settings (0.06 x 2.5) is the decimal it shows (0.15).
    double MezXY() const;
    // A distance at the limit is over it, in the classes, the colours and the protocol alike.
    bool NadMezi(double d) const { return !(d < MezXY()); }
    // "bod" for 1, "body" for 2 to 4, "bodů" otherwise.
    static const char* Podstatne(int32_t n);

    // The pairs anew, sorted by their distance; their number.
    int32_t Porovnej(const TDvaSezStrany& s, const TListDatKlice& Radky);
    // Whether a comparison table exists (none before the first comparison and after DoIdentickych).
    bool Existuje() const { return FDifSez != nullptr; }
    // The comparison table freed (its lists are gone).
    void Zrus();
    int32_t Count() const;
    // Pair i (from 0); an empty record outside.
    TDifSezRec Zaznam(int32_t i) const;
    // The user's double click: an excluded pair taken, a taken one excluded by the user.
    void Prepni(int32_t i);
    // The row of the list of pairs and its colour.
    std::string Polozka(const TDvaSezStrany& s, int32_t i) const;
    TBarvaDvojice Barva(int32_t i) const;
    // The four result lines.
    std::array<std::string, 4> Vysledky() const;

    // The pairs not excluded whose points are still in their lists become the identical points, the
    // rows recomputed once; the comparison table is freed in every case. False when no pair was taken
    // (one empty row then).
    bool DoIdentickych(const TDvaSezStrany& s, TListDatKlice& Radky);
    // The comparison's lines of the protocol, from "Porovnání blízkých bodů" to the result lines.
    std::vector<std::string> ProtokolPorovnani(const TDvaSezStrany& s) const;
    // Every old point with its world Y, X, its Z and its accuracy code.
    static std::vector<std::string> VystupBodu(const TDvaSezStrany& s);

    double aTol = 1.0;
    double StrXY = 0.06;
    double MezKoef = 2.5;
    int32_t ne1 = 0, ne2 = 0, ne3 = 0;

private:
    std::unique_ptr<TFile_Rec> FDifSez;
};

} // namespace tarvo
