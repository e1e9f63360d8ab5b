// The overview of cadastral areas as the lower libraries reach it: the one port through which the
// point-number rules, the element store's point-list link, the work drawing and the VFK import ask
// for an area. The
// database layers bind the real overview; unbound, the port knows no area.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <string>

namespace tarvo::platform {
class TDbConnection;
}

namespace tarvo {

// One area of the overview's table.
struct TPrehledKURadek {
    std::string NAZEV; // UTF-8
    int32_t CIS_RADA = 0;
    int32_t OBEC_KOD = 0;
    std::string S_JTSK;   // "ano" when the map is in S-JTSK
    std::string STAV_DIG; // the digitisation state ("DKM", "KM-D", ...)
};

class TPrehledKUPort {
public:
    virtual ~TPrehledKUPort() = default;
    // Makes the area with that code current; false when the overview does not know it.
    virtual bool SetKATUZE(int32_t Kat) = 0;
    // The current area's code and its serial number within its district.
    virtual int32_t BlKOD() const = 0;
    virtual int32_t PorCis() const = 0;
    // The code of the nearest area whose box holds P; 0 or less when none.
    virtual int32_t BlizkeKATUZEN(const TDPoint& P, int32_t PorCis) = 0;
    // Whether the current area numbers its building and land parcels in two series.
    virtual bool DvojiCis() const { return false; }
    // The row of an area by its code, the current area left as it is; false when unknown.
    virtual bool NajdiKATUZE(int32_t Kod, TPrehledKURadek& Radek) const {
        (void)Kod;
        (void)Radek;
        return false;
    }
    // Lets the user pick an area, which becomes current: its code, -1 when none was picked or the
    // overview cannot show a picker.
    virtual int32_t VyberKATUZE() { return -1; }
    // The current area's name (UTF-8).
    virtual std::string BlNazev() const { return {}; }

    // Whether the overview's table is open (the commands that need it are shown only then).
    virtual bool Connected() const { return false; }
    // The read-only connection of the open table for callers' own queries; nullptr when closed.
    virtual platform::TDbConnection* Db() { return nullptr; }
    // The code of the area whose centroid is nearest to P (of that order number unless 0), made
    // current; 0 when none.
    virtual int32_t BlizkeKATUZE(const TDPoint& P, int32_t PorCis) {
        (void)P;
        (void)PorCis;
        return 0;
    }
    // The code of the area of that name in that municipality; 0 when none.
    virtual int32_t HledejKU(const std::string& Nazev, int32_t ObecKod) {
        (void)Nazev;
        (void)ObecKod;
        return 0;
    }
    // Shows the overview without waiting (the area current when above 0); the choice arrives as
    // GDM_KATUZE.
    virtual void VyberKATUZE_(int32_t Kod) { (void)Kod; }
    // The current area's district, municipality and cadastral office (UTF-8), its codes (-1 unknown).
    virtual std::string BlOkres() const { return {}; }
    virtual std::string BlObec() const { return {}; }
    virtual std::string BlKpu1() const { return {}; }
    virtual std::string BlKpu2() const { return {}; }
    virtual int32_t BlObec_Kod() const { return -1; }
    virtual int32_t BlOkres_Kod() const { return -1; }
    // The point of the last point search and its distance to the nearest centroid found.
    virtual TDPoint BlXY() const { return {}; }
    virtual double BlDist() const { return -1; }
    // The current area's row; false when no table row is current.
    virtual bool AktRadek(TPrehledKURadek& Radek) const {
        (void)Radek;
        return false;
    }
};

struct TPrehledKUContext {
    TPrehledKUPort* Bound = nullptr; // SetPrehledKU's, not owned
};
TPrehledKUContext& PrehledKUCtx();

// The bound overview, or the stand-in that knows no area.
TPrehledKUPort& PrehledKU();
// Binds the overview (none: back to the stand-in); the caller keeps it alive while bound.
void SetPrehledKU(TPrehledKUPort* Value);

} // namespace tarvo
