// Lines: constructions against a line, intersections of lines and of segments.
#include "foundation/DAGeom.h"

#include "foundation/DMath.h"
#include "foundation/DSysUtil_Numbers.h"

#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

// (s, o) of P in the frame of A→B with the offset positive to the right, as the record keeps it.
TDPoint LocRight(const TDPoint& a, const TDPoint& b, const TDPoint& p) {
    // LokalniSouradnice counts offsets to the left as positive, so flipping the sign of Y gives
    // the right-positive offset.
    TDPoint so = LokalniSouradnice(a, b, p);
    return {so.X, -so.Y};
}

} // namespace

// Zero counts as positive, and A keeps its own sign in the product: (-3, -1) gives 3.
double ZnamenkoDle(double A, double B) {
    return B >= 0 ? A : -A;
}

// Takes the size from A and the sign from B, so (-3, -1) gives -3 where ZnamenkoDle gives 3.
double ZnamenkoAbsDle(double A, double B) {
    return B < 0 ? -std::fabs(A) : std::fabs(A);
}

// The result is a pair, not a position: distance in X, bearing in Y. PolarniBod reads the same
// layout, so feeding this back with A returns B up to rounding.
TDPoint SmernikDelka(const TDPoint& A, const TDPoint& B) {
    return {DistDP(A, B), AzimuthDP(A, B)};
}

TDPoint PolarniBod(const TDPoint& A, const TDPoint& DistDir) {
    return {A.X + DistDir.X * std::cos(DistDir.Y), A.Y + DistDir.X * std::sin(DistDir.Y)};
}

// Turns V by the bearing of A→B and sets it off from A, keeping its length. With A (0,0), B (0,5)
// and V (2,0) the result is (0,2). Ends within 0.001 give no usable bearing, so A comes back.
TDPoint OtocBodKolem(const TDPoint& A, const TDPoint& B, const TDPoint& V) {
    if (DistDP(A, B) <= 0.001)
        return A;
    return PolarniBod(A, {LengthDP(V), AzimuthDP({0, 0}, V) + AzimuthDP(A, B)});
}

// Inverse of LokalniSouradnice for distinct ends: SO.X runs along A→B, SO.Y to its left. With A
// (1,1), B (1,5) and SO (2,1) the unit vector is (0,1) and the result (0,3).
TDPoint LokalniNaGlobalni(const TDPoint& A, const TDPoint& B, const TDPoint& SO) {
    TDPoint u = UnitDP(SubDP(B, A));
    return {A.X + SO.X * u.X - SO.Y * u.Y, A.Y + SO.X * u.Y + SO.Y * u.X};
}

// Multiplying by the conjugate of the unit vector turns P - A back by the bearing of A→B.
// Coincident ends define no direction, and P then returns in world coordinates, not relative to A.
TDPoint LokalniSouradnice(const TDPoint& A, const TDPoint& B, const TDPoint& P) {
    double l = DistDP(A, B);
    if (l == 0)
        return P;
    TDPoint u = ScaleDP(SubDP(B, A), 1 / l);
    return MulComplexDP(ConjDP(u), SubDP(P, A));
}

// A returned L of 0 tells the caller that s and o are the plain coordinates of P, not a stationing
// and an offset.
void StaniceniOdsazeni(const TDPoint& A, const TDPoint& B, const TDPoint& P, double& o, double& s,
                       double& L) {
    L = DistDP(A, B);
    TDPoint so = LokalniSouradnice(A, B, P);
    s = so.X;
    o = so.Y;
}

void StaniceniDelka(const TDPoint& P, const TDPoint& A, const TDPoint& B, TDPoint& LDir, TDPoint& SO) {
    LDir = SmernikDelka(A, B);
    if (LDir.X > 0) {
        SO = LokalniSouradnice(A, B, P);
    } else {
        // Without a direction both components carry the plain distance to A.
        double d = DistDP(P, A);
        SO = {d, d};
    }
}

void UsekOdsazeniBodu(const TDPoint& P, const TDPoint& A, const TDPoint& B, double& o, double& s,
                      double& Angle, double& DirP, double& DistP, double& L) {
    // Set before the length check, so the distance to P is valid even when A and B coincide and
    // the other results are zero.
    DistP = DistDP(A, P);
    L = DistDP(A, B);
    if (L == 0) {
        o = s = Angle = DirP = 0;
        return;
    }
    DirP = AzimuthDP(A, P);
    Angle = NormAngle(DirP - AzimuthDP(A, B));
    TDPoint so = LokalniSouradnice(A, B, P);
    s = so.X;
    o = so.Y;
}

// The foot lies on the infinite line and is not clamped to the segment: s below 0 or above L means
// it falls outside. The offset is signed, positive to the left, except for a degenerate segment,
// where it is the unsigned distance to A.
void KolmiceNaUsecku(const TDPoint& A, const TDPoint& B, const TDPoint& P, TDPoint& Foot, double& o,
                     double& s, double& L) {
    L = DistDP(A, B);
    if (L < 1e-7) {
        s = 0;
        o = DistDP(P, A);
        Foot = A;
        return;
    }
    TDPoint so = LokalniSouradnice(A, B, P);
    s = so.X;
    o = so.Y;
    Foot = AddDP(A, ScaleDP(SubDP(B, A), s / L));
}

TDPoint PataKolmice(const TDPoint& A, const TDPoint& B, const TDPoint& P) {
    // A vertical line needs no equation. Coincident points also land here, which keeps the squared
    // length below from being a zero divisor.
    if (std::fabs(B.X - A.X) < 1e-38)
        return {A.X, P.Y};
    // a·x + b·y + c = 0
    double a = B.Y - A.Y, b = A.X - B.X;
    double c = -(a * A.X + b * A.Y);
    // Signed distance of P divided by the length of the normal (a, b). For A (0,0), B (4,0), P
    // (1,3): a = 0, b = -4, k = -0.75, and the foot is (1,0).
    double k = (a * P.X + b * P.Y + c) / (a * a + b * b);
    return {P.X - k * a, P.Y - k * b};
}

// Sine of the angle at A from P to B, so swapping P and B flips the sign. A zero-length arm or an
// overflow yields 0, which a caller cannot tell from collinear points.
double SinUhluPrimek(const TDPoint& P, const TDPoint& A, const TDPoint& B) {
    TDPoint v = SubDP(P, A), w = SubDP(B, A);
    double d = LengthDP(v) * LengthDP(w);
    double r = d != 0 ? CrossDP(v, w) / d : 0;
    return std::isfinite(r) ? r : 0;
}

void RovnobeznaUsecka(const TDPoint& A, const TDPoint& B, double o, double s1, double s2, TDPoint& Q1,
                      TDPoint& Q2) {
    if (DistDP(A, B) <= 1e-4) {
        Q1 = A;
        Q2 = B;
        return;
    }
    Q1 = LokalniNaGlobalni(A, B, {s1, o});
    // The local shift is taken as a vector and applied at B, so s2 counts from B while s1 counts
    // from A. For A (0,0), B (10,0), o = 1, s1 = -2, s2 = 3 the ends are (-2,1) and (13,1).
    Q2 = AddDP(B, SubDP(LokalniNaGlobalni(A, B, {s2, o}), A));
}

// The intersection may lie beyond either pair of points. Parallel lines divide by zero and give
// non-finite coordinates, so callers test the result as Crossing does.
TDPoint Prus2Primky(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2) {
    TDPoint da = SubDP(A2, A1), db = SubDP(B2, B1);
    double t = CrossDP(SubDP(B1, A1), db) / CrossDP(da, db);
    return AddDP(A1, ScaleDP(da, t));
}

namespace {

// A representative point of two collinear lines, chosen from the stationings s1, s2 of B1, B2 on A.
TDPoint CollinearPoint(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2, double s1,
                       double s2, double L) {
    // B1 lies before A. If B2 does not, B reaches A1; otherwise the result is the middle of the
    // gap between A1 and the nearer end of B, the one with the larger stationing.
    if (s1 < 0) {
        if (s2 >= 0)
            return A1;
        return s1 < s2 ? MidPointDP(A1, B2) : MidPointDP(A1, B1);
    }
    if (s1 <= L) {
        if (s2 < 0)
            return A1;
        // Both ends lie at or after A1, and the one nearer to it wins: stationings 4 and 7 give
        // B1.
        return s2 <= s1 ? B2 : B1;
    }
    if (s2 < 0)
        return A1;
    if (s2 <= 2) // a fixed 2, not L: kept as the stored results have it
        return B2;
    return s1 < s2 ? MidPointDP(A2, B1) : MidPointDP(A2, B2);
}

} // namespace

// Exact test without tolerance, so nearly parallel lines count as crossing. PrusPrimek evaluates
// the same determinant, and the two must stay alike to agree.
bool PrimkyRovnobezne(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2) {
    using ld = long double;
    return (ld(A2.X) - A1.X) * (ld(B2.Y) - B1.Y) - (ld(A2.Y) - A1.Y) * (ld(B2.X) - B1.X) == 0;
}

// Count is a mask, not a number of points: 1 when P lies within A, 2 within B, 3 for both. Status
// becomes 0x8000 for collinear lines that reach the general calculation.
void PrusPrimek(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2, uint16_t& Count,
                uint16_t& Status, TDPoint& P) {
    Count = 0;
    Status = 0;
    // A degenerate line gives the foot on the other one; the start of one line meeting the end
    // of the other gives that point.
    if (DistDP(A1, A2) < 0.0008) {
        P = PataKolmice(B1, B2, A1);
        Count = 3;
        return;
    }
    if (DistDP(B1, B2) < 0.0008) {
        P = PataKolmice(A1, A2, B1);
        Count = 3;
        return;
    }
    // These checks precede the parallel test, so collinear segments joined end to start report the
    // joint with Count 3 and Status 0.
    if (DistDP(A1, B2) < 0.0008) {
        P = A1;
        Count = 3;
        return;
    }
    if (DistDP(B1, A2) < 0.0008) {
        P = B1;
        Count = 3;
        return;
    }

    // Extended precision keeps points at a shared end within the segments.
    using ld = long double;
    ld dax = ld(A2.X) - A1.X, day = ld(A2.Y) - A1.Y;
    ld dbx = ld(B2.X) - B1.X, dby = ld(B2.Y) - B1.Y;
    ld la = std::sqrt(dax * dax + day * day), lb = std::sqrt(dbx * dbx + dby * dby);
    ld det = dax * dby - day * dbx;
    if (det == 0) { // as PrimkyRovnobezne
        double o = (dax * (ld(B1.Y) - A1.Y) - day * (ld(B1.X) - A1.X)) / la;
        if (std::fabs(o) > 1e-8) {
            // Parallel but apart: P is the mean of the four ends, and Count and Status stay 0.
            P = MidPointDP(MidPointDP(A1, A2), MidPointDP(B1, B2));
            return;
        }
        double s1 = (dax * (ld(B1.X) - A1.X) + day * (ld(B1.Y) - A1.Y)) / la;
        double s2 = (dax * (ld(B2.X) - A1.X) + day * (ld(B2.Y) - A1.Y)) / la;
        P = CollinearPoint(A1, A2, B1, B2, s1, s2, double(la));
        Status = 0x8000;
        return;
    }
    // Fraction of A at which the lines meet. A (0,0)-(4,0) with B (6,-1)-(6,1) has det = 8 and t =
    // 12/8 = 1.5, so P is (6,0), beyond A but within B, and Count is 2.
    ld t = ((ld(B1.X) - A1.X) * dby - (ld(B1.Y) - A1.Y) * dbx) / det;
    ld px = A1.X + t * dax, py = A1.Y + t * day;
    ld sa = (dax * (px - A1.X) + day * (py - A1.Y)) / la;
    ld sb = (dbx * (px - B1.X) + dby * (py - B1.Y)) / lb;
    P = {double(px), double(py)};
    if (sa >= 0 && sa <= la)
        Count += 1;
    if (sb >= 0 && sb <= lb)
        Count += 2;
}

// ---- Segment intersection

namespace {

// Writes the overlap result into the caller's record. Flags are added with OR, so bits set earlier
// survive.
struct TSegCtx {
    TPrusElemRec& r;
    double m; // merge distance √2·Tol
    double q; // 2·Tol

    void One(const TDPoint& p, uint32_t flags) {
        r.P = p;
        r.Count = 1;
        r.Flags |= flags;
    }
    // P is written before p2 is read, so p2 must not refer to r.P.
    void Two(const TDPoint& p, uint32_t fp, const TDPoint& p2, uint32_t fp2) {
        r.P = p;
        r.P2 = p2;
        r.Count = 2;
        r.Flags |= fp | fp2;
    }
};

// A degenerate segment A (a point) against segment B.
void PointOnSegmentB(TPrusElemRec& r, double minLen) {
    r.Loc1 = LocRight(r.B1, r.B2, r.A1);
    double s = r.Loc1.X, o = r.Loc1.Y;
    if (std::fabs(o) > minLen || s < -minLen || s > r.LenB + minLen)
        return;
    r.P = r.A1;
    // Both ends of A are the same spot here, so the bits for A1 and A2 at P are set together.
    r.Flags |= 0x8C05;
    // B2 is tested first and wins on a very short B: with minLen 0.01, LenB 0.015 and s 0.007 both
    // ends are in reach and P becomes B2.
    if (std::fabs(r.LenB - s) <= minLen) {
        r.P = r.B2;
        r.Flags |= 0x0040;
    } else if (std::fabs(s) <= minLen) {
        r.P = r.B1;
        r.Flags |= 0x0010;
    }
    r.Kind = 5;
    r.Count = 1;
}

// A degenerate segment B (a point) against segment A.
void PointOnSegmentA(TPrusElemRec& r, double minLen) {
    r.Loc1 = LocRight(r.A1, r.A2, r.B1);
    double s = r.Loc1.X, o = r.Loc1.Y;
    if (std::fabs(o) > minLen || s < -minLen || s > r.LenA + minLen)
        return;
    // P stays at B1 even beside an end of A; such an end just adds its bit.
    r.P = r.B1;
    r.Flags |= 0x8350;
    if (std::fabs(r.LenA - s) < minLen)
        r.Flags |= 0x0004;
    else if (std::fabs(s) < minLen)
        r.Flags |= 0x0001;
    r.Kind = 5;
    r.Count = 1;
}

void Crossing(TPrusElemRec& r, double m, double q) {
    // An end of A within q of an end of B is taken as the crossing directly, without solving for
    // it.
    auto nearB = [&](const TDPoint& p) { return DistDP(p, r.B1) < q || DistDP(p, r.B2) < q; };
    TDPoint p;
    if (nearB(r.A1)) {
        p = r.A1;
    } else if (nearB(r.A2)) {
        p = r.A2;
    } else {
        double det = CrossDP(SubDP(r.A2, r.A1), SubDP(r.B2, r.B1));
        if (det == 0)
            return;
        p = Prus2Primky(r.A1, r.A2, r.B1, r.B2);
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return;
    }
    r.P = p;
    r.Count = 1;
    r.Flags = pe_Found;

    uint32_t taken = 0; // end points merged into P, added only when P lies on A too
    r.LocPB = LocRight(r.B1, r.B2, r.P);
    double s = r.LocPB.X;
    // Kind gains 2 when P is on B and 1 when it is on A, so 3 means a crossing within both.
    if (s >= -m && s <= r.LenB + m) {
        r.Kind += 2;
        r.Flags |= 0x0008;
        // Splitting at the middle lets at most one end of B claim P. With Tol 0.01, m is about
        // 0.0141, so on a B of length 5 a stationing of 4.99 snaps to B2.
        if (s > r.LenB / 2) {
            if (s > r.LenB - m) {
                r.P = r.B2;
                r.Flags |= 0x0040;
                taken |= 0x0200;
            }
        } else if (s < m) {
            r.P = r.B1;
            r.Flags |= 0x0010;
            taken |= 0x0100;
        }
    }
    // Measured from P after its possible snap to B, so the order of the two blocks matters. A snap
    // to an end of A then overrides the one to B.
    r.LocPA = LocRight(r.A1, r.A2, r.P);
    s = r.LocPA.X;
    // Outside A the point of the extended lines stays in the record with Count 1, but the
    // merged-end bits are dropped.
    if (s < -m || s > r.LenA + m)
        return;
    r.Kind += 1;
    r.Flags |= 0x0002;
    if (s > r.LenA / 2) {
        if (s > r.LenA - m) {
            r.P = r.A2;
            r.Flags |= 0x0004;
            taken |= 0x0800;
        }
    } else if (s < m) {
        r.P = r.A1;
        r.Flags |= 0x0001;
        taken |= 0x0400;
    }
    r.Flags |= taken;
}

// Overlap of collinear segments when B is the reference; A (ends at s1, s2) is the shorter.
void OverlapOnB(TSegCtx& c, double s1, double s2, double L, bool in1, bool in2) {
    const TPrusElemRec& r = c.r;
    const double m = c.m;
    auto mid = MidPointDP;
    // A runs the same way as B. For B (0,0)-(10,0) and A (7,0)-(13,0), s1 = 7 and s2 = 13, so P is
    // A1 and P2 is B2. In each branch here and in OverlapOnA, P comes before P2 along A.
    if (s2 >= s1) {
        if (in1) {
            if (s1 > L - m) {
                c.One(mid(r.A1, r.B2), 0x8641);
                return;
            }
            TDPoint p = s1 <= m ? mid(r.A1, r.B1) : r.A1;
            uint32_t fp = s1 <= m ? 0x8511 : 0x8401;
            if (s2 > L + m)
                c.Two(p, fp, r.B2, 0x8280);
            else if (s2 > L - m)
                c.Two(p, fp, mid(r.A2, r.B2), 0x8A88);
            else
                c.Two(p, fp, r.A2, 0x8808);
        } else if (in2) {
            // A1 lies before B1, so the overlap starts at B1. The flags of both points are packed
            // into the last argument; Two merges them, so the split makes no difference.
            if (s2 < m)
                c.One(mid(r.A2, r.B1), 0x8914);
            else
                c.Two(r.B1, 0, r.A2, 0x8918);
        }
        return;
    }
    // A runs against B, so its far end A2 has the smaller stationing and the overlap ends at A2 or
    // B1.
    if (in1) {
        if (s1 < m) {
            c.One(mid(r.A1, r.B1), 0x8511);
            return;
        }
        TDPoint p = s1 >= L - m ? mid(r.A1, r.B2) : r.A1;
        uint32_t fp = s1 >= L - m ? 0x8641 : 0x8401;
        if (s2 > -m && s2 <= m)
            c.Two(p, fp, mid(r.A2, r.B1), 0x8928);
        else if (s2 <= -m)
            c.Two(p, fp, r.B1, 0x8120);
        else
            c.Two(p, fp, r.A2, 0x8808);
    } else if (in2) {
        if (s2 > L - m)
            c.One(mid(r.B2, r.A2), 0x8A44);
        else
            c.Two(r.B2, 0, r.A2, 0x8A48);
    }
}

// Overlap of collinear segments when A is the reference; B (ends at s1, s2) is the shorter.
void OverlapOnA(TSegCtx& c, double s1, double s2, double L, bool in1, bool in2) {
    const TPrusElemRec& r = c.r;
    const double m = c.m, q = c.q;
    auto mid = MidPointDP;
    if (s2 >= s1) {
        if (in1) {
            // The touch test for B1 uses the wider q, while the tests on s2 below use m.
            if (s1 > L - q) {
                c.One(mid(r.B1, r.A2), 0x8914);
                return;
            }
            TDPoint p = s1 < m ? mid(r.A1, r.B1) : r.B1;
            uint32_t fp = s1 < m ? 0x8511 : 0x8110;
            if (s2 >= L + m)
                c.Two(p, fp, r.A2, 0x8808);
            else if (s2 >= L - m)
                c.Two(p, fp, mid(r.B2, r.A2), 0x8A88);
            else
                c.Two(p, fp, r.B2, 0x8280);
        } else if (in2) {
            if (s2 < m)
                c.One(mid(r.A1, r.B2), 0x8641);
            else
                c.Two(r.A1, 0, r.B2, 0x8681);
        }
        return;
    }
    if (in1) {
        if (s1 < q) {
            c.One(mid(r.A1, r.B1), 0x8511);
            return;
        }
        // B runs against A, so the point at B1 comes later along A and is passed as P2.
        TDPoint p2 = s1 > L - m ? mid(r.A2, r.B1) : r.B1;
        uint32_t fp2 = s1 > L - m ? 0x8928 : 0x8120;
        if (s2 >= -m && s2 < m)
            c.Two(mid(r.A1, r.B2), 0x8641, p2, fp2);
        else if (s2 >= m)
            c.Two(r.B2, 0x8240, p2, fp2);
        else
            c.Two(r.A1, 0x8401, p2, fp2);
    } else if (in2) {
        if (s2 > L - m)
            c.One(mid(r.A2, r.B2), 0x8A44);
        else
            c.Two(r.B2, 0, r.A2, 0x8A48);
    }
}

void Parallel(TPrusElemRec& r, double m, double q) {
    r.Kind = 4;
    // Kind 4 means parallel but apart. Past this check Kind is 5 even when the segments do not
    // overlap and Count stays 0.
    if (std::fabs(r.Loc1.Y) > 1.5 * q || std::fabs(r.Loc2.Y) > 1.5 * q)
        return;
    r.Kind = 5;
    r.Flags |= pe_Collinear;
    // Must match the choice of frame in PrusUsecek, ties included, because Loc1 and Loc2 were
    // measured in it.
    const bool refB = r.LenB > r.LenA;
    const double L = refB ? r.LenB : r.LenA;
    const double s1 = r.Loc1.X, s2 = r.Loc2.X;
    auto inside = [&](double s) { return s >= -0.1 * q && s <= L + 0.1 * q; };
    TSegCtx c{r, m, q};
    if (refB)
        OverlapOnB(c, s1, s2, L, inside(s1), inside(s2));
    else
        OverlapOnA(c, s1, s2, L, inside(s1), inside(s2));
    if (r.Count >= 1) {
        r.DistA_P = DistDP(r.A1, r.P);
        r.DistB_P = DistDP(r.B1, r.P);
    }
    if (r.Count == 2) {
        r.DistA_P2 = DistDP(r.A1, r.P2);
        r.DistB_P2 = DistDP(r.B1, r.P2);
    }
}

} // namespace

void PrusUsecek(TPrusElemRec& Rec, double Tol, double MinLen) {
    TPrusElemRec& r = Rec;
    const double m = std::sqrt(2.0) * Tol, q = 2 * Tol;
    r.ClearResult();
    TDPoint a = SmernikDelka(r.A1, r.A2), b = SmernikDelka(r.B1, r.B2);
    r.LenA = a.X;
    r.DirA = a.Y;
    r.LenB = b.X;
    r.DirB = b.Y;
    if (r.LenA <= 0.9 * MinLen)
        r.Flags |= pe_APoint;
    if (r.LenB <= 0.9 * MinLen)
        r.Flags |= pe_BPoint;

    // The point flags double as the selector, so ClearResult has to run before they are set.
    switch (r.Flags & (pe_APoint | pe_BPoint)) {
    case pe_APoint:
        PointOnSegmentB(r, MinLen);
        return;
    case pe_BPoint:
        PointOnSegmentA(r, MinLen);
        return;
    case pe_APoint | pe_BPoint:
        if (DistDP(r.A1, r.B1) < q) {
            r.P = MidPointDP(r.A1, r.B1);
            // Marks all four ends as lying at P.
            r.Flags |= 0x8555;
            r.Kind = 6;
            r.Count = 1;
        }
        return;
    default:
        break;
    }

    // The longer segment is the reference frame (A when both are as long).
    if (r.LenB > r.LenA) {
        r.Loc1 = LocRight(r.B1, r.B2, r.A1);
        r.Loc2 = LocRight(r.B1, r.B2, r.A2);
    } else {
        r.Loc1 = LocRight(r.A1, r.A2, r.B1);
        r.Loc2 = LocRight(r.A1, r.A2, r.B2);
    }
    const double pi = std::numbers::pi;
    // Reducing modulo π ignores which way each segment runs; a difference of -π/4 becomes 3π/4, or
    // 150 gon.
    double angle = std::fmod(r.DirB - r.DirA, pi);
    if (angle < 0)
        angle += pi;
    double gon = angle * 200 / pi;
    // The angle test catches short segments whose ends differ little in offset. With Tol 0.01 the
    // limit is 0.03, so a perpendicular segment 0.02 long fails the first test but has 100 gon and
    // still counts as crossing.
    bool crossing = std::fabs(r.Loc1.Y - r.Loc2.Y) > 1.5 * q || (gon >= 30 && gon <= 170);
    if (crossing)
        Crossing(r, m, q);
    else
        Parallel(r, m, q);
}

} // namespace tarvo
