// Geodetic and geocentric coordinates on an ellipsoid, and the seven-parameter Helmert transformation
// between geocentric frames, for the transformers between ETRS89 and S-JTSK.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint3D

namespace tarvo {

struct TEllipsoidAE {
    double a, e2; // semi-major axis (m) and first eccentricity squared
};

// Latitude and longitude (radians) and ellipsoidal height to geocentric X, Y, Z.
TDPoint3D BLHToXYZ(const TEllipsoidAE& e, double B, double L, double h);
// Geocentric to latitude, longitude (radians) and height, iterated until the height moves by less than
// 0.3 mm and the latitude by less than latStep radians.
void XYZToBLH(const TEllipsoidAE& e, const TDPoint3D& p, double& B, double& L, double& h, double latStep);
// P1..P7: translations (m), scale (ppm), rotations (arc seconds); the rotation matrix has the rows
// (1, P5, −P6), (−P5, 1, P7), (P6, −P7, 1).
TDPoint3D Helmert7(const double (&P)[7], const TDPoint3D& v);

} // namespace tarvo
