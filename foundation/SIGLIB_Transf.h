// Plane affine transforms (world to screen, source to world, raster to map, frames to their place)
// and the converter between world metres and the scaled 32-bit integers that stores keep.
#pragma once

#include "foundation/DMath.h"  // TRoundType, TRoundRec
#include "foundation/SIGLIB.h" // TDPoint, TLPoint, TDRect, TDPointRing

#include <cstddef>
#include <cstdint>

namespace tarvo {

#pragma pack(push, 1)

// X' = A10 + A11·X + A12·Y, Y' = A20 + A21·X + A22·Y. Embedded in raster headers in this order as
// little-endian doubles. A default-made transform is the identity.
struct T2DTransf {
    double A10 = 0;
    double A11 = 1;
    double A12 = 0;
    double A20 = 0;
    double A21 = 0;
    double A22 = 1;
};

// Decomposition: shift, the two scales (Qy negative for a mirrored transform) and the rotation.
struct TAnal2DTransf {
    double PX = 0;
    double PY = 0;
    double Qx = 0;
    double Qy = 0;
    double rot = 0;
};

// Stored as a byte; the order matters.
enum TypTransf2D : uint8_t {
    tr_shod = 0,      // congruent: rotation and shift
    tr_podob = 1,     // similarity: uniform scale
    tr_afin = 2,      // affine
    tr_posrotmer = 3, // shift, rotation and scale as entered
    tr_undef = 4,     // none or singular
};

// Where a source's transformation key came from.
enum TypSrcTr2D : uint8_t { trs_none = 0, trs_inter, trs_exter, trs_defklc, trs_user };

struct TDscTransf2D {
    TypTransf2D typ = tr_undef;
    TypSrcTr2D src = trs_none;
};

#pragma pack(pop)

static_assert(sizeof(T2DTransf) == 48);
static_assert(offsetof(T2DTransf, A10) == 0 && offsetof(T2DTransf, A11) == 8 &&
              offsetof(T2DTransf, A12) == 16);
static_assert(offsetof(T2DTransf, A20) == 24 && offsetof(T2DTransf, A21) == 32 &&
              offsetof(T2DTransf, A22) == 40);
static_assert(sizeof(TAnal2DTransf) == 40 && sizeof(TDscTransf2D) == 2);

// Building transforms
// A scale of 0 is read as 1; a skew shears the Y axis (its sign follows the signs of the scales).
T2DTransf MakeTransf(double X0, double Y0, double Qx, double Qy, double Rot, double Skew);
T2DTransf MakeTransfRS(double X0, double Y0, double Qx, double Qy, double Rot);
T2DTransf T2DTransfShift(double DX, double DY);
T2DTransf T2DTransfScale(double SX, double SY);
T2DTransf T2DTransfRot(double Angle);
// The rotation scaled by S; S = 0 gives the plain rotation.
T2DTransf T2DTransfRotScale(double Angle, double S);
T2DTransf T2DTransfRotAt(const TDPoint& C, double Angle);
// The input is rotated by Angle before T applies; the shift of T stays.
T2DTransf RotateTransf(const T2DTransf& T, double Angle);
// Maps the square (-1, -1)..(1, 1) onto R.
T2DTransf TransfOfDRect(const TDRect& R);
// Outer ∘ Inner: Inner applies first.
T2DTransf ComposeTransf(const T2DTransf& Outer, const T2DTransf& Inner);
T2DTransf ComposeTransfR(const T2DTransf& Outer, const T2DTransf& Inner);
// A singular T gives the identity.
T2DTransf InvertTransf(const T2DTransf& T);
T2DTransf InvertTransf2(const T2DTransf& T);

// Estimating transforms from two identical points (A in the source frame, B in the target frame)
// Rotation and uniform scale mapping A1 to B1 and A2 to B2; A1 = A2 gives the identity.
T2DTransf TransfFromTwoPts(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2);
// No rotation, one scale magnitude (the smaller) with each axis keeping its sign. Kind 0 anchors
// A1 on B1, 1 A2 on B2, 2 the midpoints; any other Kind leaves the shift 0.
T2DTransf TransfFromPts(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2,
                        int32_t Kind);
// No rotation, a scale per axis, anchored A1 on B1 whatever Kind says.
T2DTransf TransfFromTwoPtsAfin(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2,
                               int32_t Kind);

// Using transforms
// The mapped point, inline: a drawing's writers map every vertex.
inline TDPoint ApplyTransf(const T2DTransf& T, const TDPoint& P) {
    return {T.A10 + T.A11 * P.X + T.A12 * P.Y, T.A20 + T.A21 * P.X + T.A22 * P.Y};
}
// An undefined point passes unchanged.
inline TDPoint TransformDP(const T2DTransf& T, const TDPoint& P) {
    return IsUndefDPoint(P) ? P : ApplyTransf(T, P);
}
// Bounding box of the four mapped corners; the empty box stays empty.
TDRect TransformDRect(const T2DTransf& T, const TDRect& R);
// Exact box of the ellipse onto which T maps the unit circle.
TDRect EllipseDRect(const T2DTransf& T);
// A singular T writes only Qx, as 0.
void AnalTransf(const T2DTransf& T, double& PX, double& PY, double& Qx, double& Qy, double& Rot);
void AnalTransfRec(const T2DTransf& T, TAnal2DTransf& A);
// Within 0.00001 of no shift, 1e-13 of unit scales and 1e-9 of no rotation (either way round): a source
// placed so counts as untransformed. A singular transform never does.
bool IsIdentityTransf(const T2DTransf& T);
TypTransf2D GetTypTransf2D(const T2DTransf& T);

// Grows a rotated rectangle outlined by a ring of 4 or 8 vertices by Margin on every side. Dst must
// hold Src.Count + 1 points. False (Dst a plain copy) for any other vertex count.
bool InflateRotRect(const TDPointRing& Src, TDPointRing& Dst, double Margin);

// World coordinates in metres to the scaled integers of a store and back. The setters only overwrite the
// rounding record; ToWorld and FromWorld are replaced by their users: a sketch grid sets its own, and
// shared-cell drawing composes a placement into a store's ToWorld for the time it draws.
class TDataTransfObj {
public:
    TDataTransfObj(const TDPoint& RedXY, TRoundType RoundXY, bool AClockwise);
    // Unit given by the file (DGN, DXF): ARMul stored units per metre, DesMist decimals.
    TDataTransfObj(const TDPoint& RedXY, double ARMul, int32_t DesMist, bool AClockwise);

    // Halves go to the even integer; components outside 32 bits clip by the world coordinate's sign.
    TLPoint DP_LP(const TDPoint& Value) const;
    // Inline: the walks and the redraw convert every vertex.
    TDPoint LP_DP(const TLPoint& Value) const {
        if (IsUndefLPoint(Value))
            return UndefDPoint;
        const double x = Value.X, y = Value.Y;
        const T2DTransf& t = ToWorld;
        return {t.A10 + t.A11 * x + t.A12 * y, t.A20 + t.A21 * x + t.A22 * y};
    }
    // A length or single coordinate without origin; clips to ±2147483647 by sign.
    int32_t ToLong(double Value) const;
    double ToDouble(int32_t Value) const;
    // Rounds to Rdec decimals, halves away from zero.
    void OrizniDbod(TDPoint& XY, double& Z) const;
    void OrizniDbod(TDPoint& XY) const;
    void SetRmul(double Value) { FrRec.Rmul = Value; }
    void SetRdiv(double Value) { FrRec.Rdiv = Value; }

    bool Clockwise() const { return FClockwise; }
    const TRoundRec& rRec() const { return FrRec; }

    TDPoint GlobOrigin;  // origin of the stored frame
    double TxtMult = 0;  // stored text-size units to metres
    T2DTransf FromWorld; // world to stored frame
    T2DTransf ToWorld;   // stored frame to world

private:
    void SetupTransf();

    TRoundRec FrRec{};
    // Files keep national coordinates with south-west-positive axes; the world has them negated
    // and exchanged.
    bool FClockwise = false;
};

} // namespace tarvo
