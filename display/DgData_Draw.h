// Small helpers shared by the drawing primitives and the element renderer of the sources.
#pragma once

#include "display/DgElem_Entita.h" // TEntita, TEntityHdr
#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_Transf.h"

#include <cmath>
#include <cstring>
#include <string>

namespace tarvo::drawprim {

// T applied to a point, and its linear part to a vector.
inline TDPoint Apply(const T2DTransf& T, double x, double y) {
    return {T.A10 + T.A11 * x + T.A12 * y, T.A20 + T.A21 * x + T.A22 * y};
}
inline TDPoint Apply(const T2DTransf& T, const TDPoint& p) {
    return Apply(T, p.X, p.Y);
}
inline TDPoint ApplyLinear(const T2DTransf& T, double x, double y) {
    return {T.A11 * x + T.A12 * y, T.A21 * x + T.A22 * y};
}
inline TDPoint ApplyLinear(const T2DTransf& T, const TDPoint& v) {
    return ApplyLinear(T, v.X, v.Y);
}
inline TDPoint Along(const TDPoint& P, const TDPoint& U, double d) {
    return {P.X + U.X * d, P.Y + U.Y * d};
}

// Border points are computed onto the sides of a rectangle, so a tolerance of rounding noise is
// enough to count them in.
inline double RectTol(const TDRect& r) {
    return 1e-10 * (std::fabs(r.X1) + std::fabs(r.Y1) + (r.X2 - r.X1) + (r.Y2 - r.Y1)) + 1e-12;
}

// The square that the TR of a rectangle (kinds 11, 25 and 29) maps onto it, closed.
inline constexpr TDPoint UnitSquare[5] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

// The label of a boxed text (kind 29) in UTF-8, empty when there is none, and where it is written:
// in the middle of the box, turned along the box's first axis.
struct TRectLabel {
    std::string Text;
    TDPoint At;
    double Rot = 0;
};
TRectLabel RectTextLabel(const TEntita* el);

// Every element a walk hands out is an entity record, which begins with its head.
inline TEntityHdr HeadOf(const TEntita* el) {
    TEntityHdr h;
    std::memcpy(static_cast<void*>(&h), el, sizeof h);
    return h;
}

} // namespace tarvo::drawprim
