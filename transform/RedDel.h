// Distance reductions: the scale distortion of the Křovák projection at a station point and the
// reduction of a distance to the zero horizon for the station's height, combined into one relative
// correction that the distance computations apply when the switch is on.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

namespace tarvo {

class TRedDel {
public:
    TRedDel() { Prepocet(); }

    // The station XY0 := (X, Y) and its height Z0 := Z; recomputes.
    void SetXYZ(double X, double Y, double Z);
    const TDPoint& XY0() const { return FXY0; }
    void SetXY0(const TDPoint& Value);
    double Z0() const { return FZ0; }
    void SetZ0(double Value);
    // The scale distortion at XY0 plus the zero-horizon reduction at Z0.
    double NulH() const { return FNulH; }
    // Whether distances are reduced by NulH; it does not change NulH.
    bool RedNulHor() const { return FRedNulHor; }
    void SetRedNulHor(bool Value);
    // Terrain to plane and plane to terrain: 1 ± NulH while the switch is on, else 1.
    double OprZobr1() const { return FOprZobr1; }
    double OprZobr2() const { return FOprZobr2; }

    // The scale distortion m − 1 at P from the table (10 km steps of the polar radius from 1150 km,
    // interpolated); 0 for an axis point and outside the table.
    static double Redukce_Krovak(const TDPoint& P);
    // Earth radius of the zero-horizon reduction (m).
    static constexpr double Radius0 = 6381000;
    // The relative reduction to the zero horizon for the height Z.
    static double Nulovy_horizont(double Z) { return -Z / Radius0; }

private:
    void Prepocet();

    TDPoint FXY0;
    double FZ0 = 0;
    double FNulH = 0;
    bool FRedNulHor = false;
    double FOprZobr1 = 1;
    double FOprZobr2 = 1;
};

} // namespace tarvo
