// The point-list transformation apart from its window: the identical points entered by number or from
// the map, the key shown in the result lines, the shift-and-rotation key, and the protocol of OK.
#pragma once

#include "foundation/SIGLIB.h"        // TDPoint, TDpTestKrSR
#include "foundation/SIGLIB_Transf.h" // T2DTransf, TAnal2DTransf
#include "transform/DatKlice_L.h"     // TListDatKlice

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TXyzObj0;

// The tabs of the window.
enum TSezTransfTab : int32_t { stPosun, stIdent, stKlav };

// What a typed point number found.
enum class TNalez : uint8_t { Skupina, Chyba, Chybi, Nalezen };

// A typed number looked up in the list (none: not a number).
TNalez VyhledejBod(TXyzObj0* List, const std::string& Text, std::string& Tisk, TDPoint& P);

class TSezTransfStav {
public:
    // The list (none leaves the state without one); the rows take its drawing source.
    void SetXYZ(TXyzObj0* List);
    TXyzObj0* XYZ() const { return Fxyz; }
    // The longest number text of the list (with version and decimal point where its numbering has them).
    int32_t CisDelka() const;
    // The current row's old (0) or new (1) point marked in the map through the list, while the row is
    // active; false when it is not marked.
    bool Oznac(int32_t Skupina);

    // A typed number: a group only (the list took it as its current group), not a number, not in the list,
    // or found with its print form Tisk and image point P.
    TNalez Vyhledej(const std::string& Text, std::string& Tisk, TDPoint& P);
    // The point into the current row's old (source) or new (target) system; DoStare is true when the row
    // still waits for its new point.
    bool DoStare(const std::string& Cislo, const TDPoint& P);
    void DoNove(const std::string& Cislo, const TDPoint& P);

    // The four result lines of a key with its decomposition, M0 and the shift of the centroids.
    static std::vector<std::string> Vysledek(const T2DTransf& k, const TAnal2DTransf& a, double m0,
                                             const TDPoint& Posun);
    // The lines of the identical points' key (none without a key).
    std::vector<std::string> VysledekKlice() const;
    // X' = New + R·(X − Old) with R the rotation by Rot (radians).
    static T2DTransf KlicPosunRotace(const TDPoint& Old, const TDPoint& New, double Rot);
    // The protocol of OK on the tab: its heading (with the rows of the identical points), the result lines
    // shown and, for a circle of positive radius, the test circle.
    std::vector<std::string> Protokol(int32_t Tab, const std::vector<std::string>& Lines,
                                      const TDpTestKrSR& Circle) const;

    TListDatKlice Radky;
    int32_t FStat = 1; // 1 the old system (unlocked origin), 2 the new one (locked)
    int32_t DesM = 2;

private:
    TXyzObj0* Fxyz = nullptr;
};

} // namespace tarvo
