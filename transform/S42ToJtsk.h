// Conversions between S-JTSK and S-42 (Gauss-Krüger on the Krassovsky ellipsoid in 6° zones, the zone
// number in the millions of y), UTM zone 33 through zone 3 of S-42, and an approximate S-JTSK to WGS 84.
// Stateless, with constants of its own. Angles in radians; Krovak longitudes east of Ferro.
#pragma once

#include <functional>

namespace tarvo {

// The conversion the windows taking S-42 input call: S-42 y (zone in the millions) and x to S-JTSK.
using TS42ToJtsk = std::function<void(double Y, double X, double& JtskX, double& JtskY)>;
TS42ToJtsk& S42ToJtskHook();

void BLToKrovak(double B, double L, double& X, double& Y, double& m, double& gama);
void KrovakToBL(double Y, double X, double& B, double& L, double& m, double& gama);
void BLToGaus(int zone, double L, double B, double& x, double& y, double& m, double& gama);
void BLToGaus3(double L, double B, double& x, double& y, double& m, double& gama);
void GausToBL(double y, double x, int& zone, double& B, double& L, double& gama, double& m);
void GausToBL3(double y, double x, double& B, double& L, double& m, double& gama);
// The zone of a longitude in degrees in the 3° system (zoneSystem 3) or the 6° one, with its central
// meridian in degrees; zone 0 outside the covered longitudes.
void GausZona(int zoneSystem, double Ldeg, int& zone, double& L0deg);
int ZoneOfL(double L);
int ZoneOfY(double y);
// The corrections between S-42 and the Bessel latitude and longitude at an S-JTSK point.
void S42JTSKCorr(double Y, double X, double& dB, double& dL);
void S42ToJTSK(double y, double x, double& X, double& Y);
void S42ToJTSK3(double y, double x, double& X, double& Y);

struct TS42ToJtskEx {
    int zone = 0;
    double B = 0, L = 0, gama = 0, m = 0;   // S-42
    double X = 0, Y = 0, mK = 0, gamaK = 0; // S-JTSK and its Krovak scale and convergence
    double Bc = 0, Lc = 0, LGreenwich = 0;  // the corrected Bessel latitude and longitude
};
void S42ToJTSKEx(double y, double x, TS42ToJtskEx& r);

void JTSKToS42(double Y, double X, double& x, double& y);
void JTSKToS42_3(double Y, double X, double& x, double& y);

struct TJtskToS42Ex {
    double B = 0, L = 0, mK = 0, gamaK = 0; // Krovak inverse, L east of Ferro
    double Bc = 0, Lc = 0;                  // corrected S-42, L east of Greenwich
    int zone = 0;
    double x = 0, y = 0, m = 0, gama = 0;
    double LUncorrected = 0; // east of Greenwich
};
void JTSKToS42Ex(double Y, double X, TJtskToS42Ex& r);

void UTMToJTSK(double E, double N, double& X, double& Y, double& x, double& y);
void JTSKToUTM(double Y, double X, double& x, double& y, double& N, double& E);
void JTSKToWGSApprox(double Y, double X, double& B, double& L);

} // namespace tarvo
