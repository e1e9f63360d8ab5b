// The small linear maps through which texts and symbols are laid out: a glyph or symbol point p is
// drawn at O + T(p), where T scales, turns and takes the view's presentation into account.
#pragma once

#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Types.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo::gdsfont {

constexpr double Pi = std::numbers::pi;

// M(r; s1, s2): local x scaled by s1 along (cos r, sin r), local y by s2 along (-sin r, cos r).
inline T2DTransf RotScale(double r, double s1, double s2) {
    const double c = std::cos(r), s = std::sin(r);
    return {0, s1 * c, -s2 * s, 0, s1 * s, s2 * c};
}

// G, the quarter turn (x, y) -> (-y, x).
inline constexpr T2DTransf QuarterTurn{0, 0, -1, 0, 1, 0};

// Shift(A) ∘ T.
inline T2DTransf Shifted(const TDPoint& A, const T2DTransf& T) {
    T2DTransf r = T;
    r.A10 += A.X;
    r.A20 += A.Y;
    return r;
}

// S(Q) ∘ PTC ∘ M.
inline T2DTransf ViewTransf(double Q, const T2DTransf& PTC, const T2DTransf& M) {
    T2DTransf r = ComposeTransf(PTC, M);
    r.A10 *= Q;
    r.A11 *= Q;
    r.A12 *= Q;
    r.A20 *= Q;
    r.A21 *= Q;
    r.A22 *= Q;
    return r;
}

// A size factor with 0 or negative read as 0.0001.
inline double PosFactor(double v) {
    return v > 0 ? v : 0.0001;
}

inline TDPoint Apply(const T2DTransf& T, double x, double y) {
    return {T.A10 + T.A11 * x + T.A12 * y, T.A20 + T.A21 * x + T.A22 * y};
}

// O + T(x, y) for a linear T.
inline TDPoint At(const TDPoint& O, const T2DTransf& T, double x, double y) {
    return {O.X + T.A11 * x + T.A12 * y, O.Y + T.A21 * x + T.A22 * y};
}

// The length of T's first column: the scale along local x.
inline double ScaleX(const T2DTransf& T) {
    return std::hypot(T.A11, T.A21);
}

// Nearest whole number, ties to even, kept inside 32 bits.
inline int32_t WholeNumber(double v) {
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp(std::nearbyint(v), -2147483647.0, 2147483647.0));
}

inline platform::TPoint Whole(const TDPoint& P) {
    return {WholeNumber(P.X), WholeNumber(P.Y)};
}

// Justification of a text: the horizontal code (0 start, 1 centre, 2 end) in bits 4-5, the vertical
// one (0 base line, 1 middle, 2 top) in bits 6-7; all four bits zero mean no offset.
inline int32_t HorzJust(uint16_t fc) {
    return (fc >> 4) & 3;
}
inline int32_t VertJust(uint16_t fc) {
    return (fc >> 6) & 3;
}
inline bool Justified(uint16_t fc) {
    return (fc & 0xF0) != 0;
}

inline TDPoint Mid(const TDPoint& A, const TDPoint& B) {
    return {(A.X + B.X) / 2, (A.Y + B.Y) / 2};
}

} // namespace tarvo::gdsfont
