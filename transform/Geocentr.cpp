/*
 * Converts between geodetic and geocentric coordinates, directly one way and by iteration the
 * other, and shifts geocentric points between frames. The functions hold no state.
 */
#include "transform/Geocentr.h"

#include <cmath>
#include <numbers>

namespace tarvo {

TDPoint3D BLHToXYZ(const TEllipsoidAE& e, double B, double L, double h) {
    const double sB = std::sin(B);
    const double N = e.a / std::sqrt(1 - e.e2 * sB * sB);
    return {(N + h) * std::cos(B) * std::cos(L), (N + h) * std::cos(B) * std::sin(L),
            ((1 - e.e2) * N + h) * sB};
}

// The latitude iterated through its tangent, so that each step needs no arc function.
void XYZToBLH(const TEllipsoidAE& e, const TDPoint3D& p, double& B, double& L, double& h, double latStep) {
    const double r = std::hypot(p.X, p.Y);
    L = std::atan2(p.Y, p.X);
    // Already exact for a point at zero height. The point must lie off the rotation axis, since r
    // is a divisor.
    double t = p.Z / (r * (1 - e.e2));
    double hPrev = 0;
    for (int i = 0; i < 50; ++i) {
        const double cB = 1 / std::sqrt(1 + t * t), sB = t * cB;
        const double N = e.a / std::sqrt(1 - e.e2 * sB * sB);
        h = r / cB - N;
        const double next = (p.Z / r) / (1 - e.e2 * N / (N + h));
        // The step in latitude is the step in its tangent times cos^2 B.
        const bool done = std::fabs(next - t) * cB * cB < latStep && std::fabs(h - hPrev) < 0.0003;
        // Stored before the exit test takes effect, so B comes from the newest tangent.
        t = next;
        hPrev = h;
        if (done)
            break;
    }
    B = std::atan(t);
}

TDPoint3D Helmert7(const double (&P)[7], const TDPoint3D& v) {
    constexpr double SecPerRad = 648000 / std::numbers::pi;
    const double r1 = P[4] / SecPerRad, r2 = P[5] / SecPerRad, r3 = P[6] / SecPerRad;
    // A P4 of -8.75 gives 0.99999125, about 56 m over an Earth radius. The scale applies before
    // the translations, and the rotations are linearised, so they must stay small.
    const double s = 1 + P[3] * 1e-6;
    const double x = v.X * s, y = v.Y * s, z = v.Z * s;
    return {x + r1 * y - r2 * z + P[0], -r1 * x + y + r3 * z + P[1], r2 * x - r3 * y + z + P[2]};
}

} // namespace tarvo
