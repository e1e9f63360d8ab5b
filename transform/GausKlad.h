// Topographic map sheets and the simple ETRS89 transformer: TGausKladList turns the designation of a sheet
// in the international nomenclature (1:1 000 000 down to 1:10 000) into its geographic extent and the S-42
// Gauss-Krüger corners with the lengths of its edges; TVgsKrov0 converts between ETRS89 and S-JTSK by a
// seven-parameter Helmert transformation and the Křovák projection, without the correction grid and the
// quasigeoid of the ETRF2000 transformer.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint3D

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarvo {

// A corner of a sheet: latitude and longitude (radians) and its S-42 x and y.
struct TTopMapRoh {
    double B = 0, L = 0;
    double x = 0, y = 0;
};

// One topographic sheet.
struct tTopMapInfo {
    int32_t MerMapy = 0;                   // scale denominator, 1000000 down to 10000
    std::string Nomenkl;                   // the designation (at most 13 characters, the first upper-cased)
    std::string nazev;                     // the sheet's name (not filled here)
    std::array<TTopMapRoh, 4> roh;         // north-west, north-east, south-east, south-west
    double rd = 0, rh = 0, rl = 0, rp = 0; // lengths of the south, north, west and east edges (m)
};

// A sheet's geographic extent in degrees and its S-42 zone.
struct TTopMapRozsah {
    int32_t MerMapy = 0;
    int32_t Zona = 0;
    double Sever = 0, Jih = 0, Zapad = 0, Vychod = 0;
};

class TGausKladList {
public:
    // The extent of the designation; false for an invalid one. Parts after a 1:200 000 or 1:500 000 part
    // are not read.
    static bool Rozsah(const std::string& JmList, TTopMapRozsah& r);
    // Fills mapa for the sheet, its corners in zone apas unless that is -1 (then the sheet's own zone);
    // 0 on success, 1 for an invalid designation.
    int32_t RohyListu(const std::string& JmList, tTopMapInfo& mapa, int32_t apas = -1) const;
};

// Translations along X, Y, Z (m), scale (ppm) and three rotations (arc seconds).
struct TTransfMat7 {
    double P1 = 0, P2 = 0, P3 = 0, P4 = 0, P5 = 0, P6 = 0, P7 = 0;
};

class TVgsKrov0 {
public:
    TVgsKrov0();
    // ETRS89 latitude and longitude (degrees) and ellipsoidal height to S-JTSK Y, X and the Bessel height
    // (0 when aH is 0).
    void ETRF_Krov(double aB, double aL, double aH, double& aY, double& aX, double& aZ);
    // S-JTSK Y, X and the Bessel height to the ETRS89 latitude and longitude (radians) and height.
    void Krov_ETRF(double& aB, double& aL, double& aH, double aY, double aX, double aZ);

    TTransfMat7 TKRNDS1; // ETRS89 to Bessel
    TTransfMat7 TKRNDS2; // Bessel to ETRS89
    TDPoint3D XI, XO;    // the geocentric points of the last conversion
};

// The module's instances, made when it is first used as its start made them, and the published
// RohyListu.
using TRohyListuProc = std::function<int32_t(const std::string& JmList, tTopMapInfo& mapa, int32_t apas)>;
struct TGausKladContext {
    std::unique_ptr<TVgsKrov0> VgsKrov0;
    std::unique_ptr<TGausKladList> GausKladList;
    TRohyListuProc RohyListu;
    TGausKladContext() { Reset(); }
    void Reset();
};
TGausKladContext& GausKladCtx();

} // namespace tarvo
