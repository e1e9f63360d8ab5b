// Distance reductions: the scale distortion of the Křovák projection at a station point and the
// reduction of a distance to the zero horizon for the station's height, combined into one relative
// correction that the distance computations apply when the switch is on; and the reductions of a single
// polar observation (its zenith angle, horizontal distance and height difference).
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cmath>
#include <cstdint>

namespace tarvo {

struct TObsPolar;

// The bits of an observation's status that the reductions read and set.
namespace obs {
constexpr int32_t Redukovat = 1 << 14;   // reduce the distance
constexpr int32_t ZenitPrimo = 1 << 18;  // the vertical reading is used unchanged
constexpr int32_t ZenitCteni = 1 << 19;  // a vertical reading is there (the second face without bit 18)
constexpr int32_t PridatX = 1 << 21;     // add PolKol.X to the distance
constexpr int32_t Vyoseni = 1 << 22;     // the offset PolKol.Y across the line of sight
constexpr int32_t MaZenit = 1 << 24;     // out: a zenith angle was computed
constexpr int32_t Redukovano = 1 << 26;  // out: the distance was reduced
constexpr int32_t MaPrevyseni = 1 << 27; // out: a height difference was given
} // namespace obs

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

    // The distance meter's and the reflector's constants (distance kinds 7 and 8) and the Earth radius of
    // curvature and refraction; a new value recomputes.
    double Dtach() const { return FDtach; }
    void SetDtach(double Value);
    double Drefl() const { return FDrefl; }
    void SetDrefl(double Value);
    double RM() const { return FRM; }
    void SetRM(double Value);
    double FK1() const { return FFK1; } // Dtach − Drefl
    double RM1() const { return FRM1; } // 1 / RM

    // The scale distortion m − 1 at P from the table (10 km steps of the polar radius from 1150 km,
    // interpolated); 0 for an axis point and outside the table.
    static double Redukce_Krovak(const TDPoint& P);
    // The same by the closed formula about the radius 1298039.005 m (not what NulH uses).
    static double Redukce_Krovak1(const TDPoint& P);
    // Earth radius of the zero-horizon reduction (m).
    static constexpr double Radius0 = 6381000;
    // The relative reduction to the zero horizon for the height Z.
    static double Nulovy_horizont(double Z) { return -Z / Radius0; }

    // The zenith angle of the observation (radians) by its vertical reading and kind; sets bit 24 of
    // OStat when one was computed from the reading.
    double Zenitka(const TObsPolar& Obs, int32_t& OStat) const;
    // The horizontal distance of the observation in the plane (times OprZobr1), with its direction Smer,
    // zenith angle Zen (radians) and height difference dH; the status bits say what was done.
    double HorDel(const TObsPolar& Obs, int32_t& OStat, double& Smer, double& Zen, double& dH) const;

    // Option bits: 1 Kmul and Kadd apply to distances, 2 the refraction corrects zenith angles, 4 the
    // corrections of distance kinds 7 and 8.
    uint16_t FStat = 0;
    double Kmul = 1;                // multiplicative distance constant
    double Kadd = 0;                // additive distance constant (m)
    double RefrK = 0.13;            // refraction coefficient
    double Delta = std::atan(0.01); // the angle of distance kinds 4 and 5 (radians)

private:
    void Prepocet();

    TDPoint FXY0;
    double FZ0 = 0;
    double FNulH = 0;
    bool FRedNulHor = false;
    double FOprZobr1 = 1;
    double FOprZobr2 = 1;
    double FDtach = 0;
    double FDrefl = 0;
    double FRM = 6381930.3544;
    double FFK1 = 0;
    double FRM1 = 0;
};

} // namespace tarvo
