// Snapping of the drawing source: the snap operation of each element geometry decides whether the
// element is a candidate of the current search and which of its points it offers.
#include "display/DgData.h"
#include "display/DgContext.h"

#include "foundation/DAGeom.h"
#include "foundation/DLibType.h" // HledTypAkt
#include "foundation/DMath.h"    // CurRTol
#include "foundation/DSysUtil_Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace tarvo {

namespace {

// Keeps the low eight bits and reads them as signed, so small negative edge numbers survive and
// large ones wrap: -1 stays -1, 127 stays 127, 200 becomes -56. Use the wide field when the true
// edge number matters.
int8_t LowByte(int32_t v) {
    return static_cast<int8_t>(static_cast<uint8_t>(v & 0xFF));
}

// Direction angle of Q around C, 0..2π.
double DirAround(const TDPoint& C, const TDPoint& Q) {
    return NormAngle(std::atan2(Q.Y - C.Y, Q.X - C.X));
}

// Stationing of Q along P→P1.
double StaAlong(const TDPoint& P, const TDPoint& P1, const TDPoint& Q) {
    // The projection of P→Q onto the unit direction, so it is negative behind P and may exceed the
    // length beyond P1. With P (0,0), P1 (4,0) and Q (-1,3) it gives -1. Coincident P and P1 have
    // no direction and yield 0 instead of a division by zero.
    const double L = DistDP(P, P1);
    return L > 0 ? ((Q.X - P.X) * (P1.X - P.X) + (Q.Y - P.Y) * (P1.Y - P.Y)) / L : 0;
}

// Several rules treat this state as a mode of its own: a vertex search while the broker has
// Digitalizace set. The broker is tested first because a source may have none.
bool DigVertex(const TGDSource& s) {
    return Disp().HledGlob.HledPar == HledVrchol && s.BRO() && s.BRO()->Digitalizace;
}

bool NearOrExt(const TGDSource& s) {
    const uint16_t k = Disp().HledGlob.HledPar;
    return k == HledPata || k == HledDotazeni || DigVertex(s);
}

bool SnapEdiOn(const TGDSource& s) {
    return s.BRO() && s.BRO()->SnapEdi();
}

// P1 of the element being edited when it gives two or three points.
bool EditGeometry(const TGDSource& s, int32_t ATopN, TDPoint& P1) {
    // P1 may be used only after a true result, since it is filled solely by GetSnapEdi. The other
    // two points are received because the call needs them and are then dropped.
    TGDSource* e = s.BRO() ? s.BRO()->SnapEdiGds : nullptr;
    int32_t n = 0;
    TDPoint P0, P2;
    return e && e->GetSnapEdi(ATopN, n, P0, P1, P2) && (n == 2 || n == 3);
}

// The mapped search point; Bl offers it until a rule offers another.
TDPoint StartSnap(const TGDSource& s, TBlizObj& Bl) {
    // Everything is compared in reference coordinates, so the global search point is mapped once
    // here and the element's points are mapped by each operation. Bl.d_o is not set here; the
    // operation that accepts a hit has to write it.
    const TDPoint P = s.DPToRef(Disp().HledGlob.HledBod);
    Bl.o.Source = s.GdsHandle();
    Bl.o.Data.P[0] = P;
    Bl.o.Data.P[1] = UndefDPoint;
    Bl.o.Data.KK = {8, 0};
    return P;
}

// The start of a search on element part ATopN: the mapped search point, X cleared.
TDPoint StartSnap(const TGDSource& s, int32_t ATopN, THledRec& X, TBlizObj& Bl) {
    const TDPoint P = StartSnap(s, Bl);
    // X is cleared here, so this has to run before any result is written into X. Fields an
    // operation leaves alone then hold their cleared values, which later tests of JePrus, iv and
    // iHrany depend on.
    ClearHledRec(X);
    X.TopN = static_cast<uint16_t>(ATopN);
    return P;
}

// Changes the offered point only. The ranking distance Bl.d_o is separate, so a rule that moves
// the offer to another point must decide for itself whether the distance changes too.
void Offer(TBlizObj& Bl, const TDPoint& Q) {
    Bl.o.Data.P[0] = Q;
}

// Copies a hit into X, keeping X's own two bytes.
void AssignHled(THledRec& X, const THledRec& From) {
    // The working records are local and were never given the caller's ETyp and Elvl, so a plain
    // copy would wipe out those two bytes in X.
    const uint8_t etyp = X.ETyp, elvl = X.Elvl;
    X = From;
    X.ETyp = etyp;
    X.Elvl = elvl;
}

// ---- Segments

class TLineSnap {
public:
    // Prepares one search on one segment. The object keeps references to the source, X and Bl, so
    // it must not outlive the call that made it.
    TLineSnap(TGDSource& s, int32_t ATopN, const TDPoint& b1, const TDPoint& b2, THledRec& X, TBlizObj& Bl,
              const TShiftState& esh)
        : S(s), TopN(ATopN), X(X), Bl(Bl) {
        P = StartSnap(s, ATopN, X, Bl);
        A = s.DPToRef(b1);
        B = s.DPToRef(b2);
        // Holding Alt or Ctrl switches off both the early vertex test and the fixed direction; the
        // remaining rules still run.
        NoMod = !esh.Contains(platform::ssAlt) && !esh.Contains(platform::ssCtrl);
        // The fixed direction applies only if the lowest bit is set both in the broker's status
        // and in the global one.
        FixOn = NoMod && s.BRO() && (s.BRO()->FixEdLineStat_() & 1) && (Disp().HledGlob.FixEdLineStat & 1);
        NearExt = NearOrExt(s);
        Dig = DigVertex(s);
        const double hd = Disp().HledGlob.HledDist;
        // Foot and extension searches use a tighter reach at the ends so that a vertex does not
        // swallow the points beside it. With a search distance of 2 it is 0.6; with 0.5 the floor
        // of 0.28 applies. Other searches use the full distance.
        EndTol = NearExt ? std::max(0.3 * hd, 0.28) : hd;
    }

    bool Run();

private:
    // Fills X from the current P: foot, signed offset kol, stationing sta and segment length del.
    // The foot also stands in as the intersection until Extension finds a real one. Must be
    // repeated whenever P moves.
    void Foot() {
        KolmiceNaUsecku(A, B, P, X.Pata, X.kol, X.sta, X.del);
        X.dist = std::fabs(X.kol);
        X.Prus = X.Pata;
        X.distP = X.dist;
    }
    void FixedDirection();
    // Reports the hit as a vertex whatever kind was searched. X.dist must already hold the
    // distance to that vertex, because it decides whether the lowest InObj bit is set.
    void MarkVertex() {
        X.BlizVrch = true;
        X.aHledPar = HledVrchol;
        if (std::fabs(X.dist) < 0.0001)
            X.InObj |= 1;
    }
    // Takes back an end point offered by Run: the distance returns to the perpendicular one and Bl
    // offers the search point again, so that the later rules start from the plain foot.
    void DropVertex() {
        Result = false;
        X.dist = std::fabs(X.kol);
        X.iv = 0;
        X.InObj = 0;
        Offer(Bl, P);
    }
    // The accepted area is the segment widened by the search distance on all sides. For a length
    // of 10 and a distance of 2, stationing may run from -2 to 12.
    bool InRange() const {
        const double hd = Disp().HledGlob.HledDist;
        return X.dist <= hd && -hd <= X.sta && X.sta <= X.del + hd;
    }
    void EndClass(const TDPoint& F, double d, double s);
    void OfferByEdge(const TDPoint& Within);
    bool Extension(bool VertexHit);

    // The order of these members matters little to the constructor body, which fills P, A and B
    // itself, but X and Bl are references, so each result is written straight into the caller's
    // records.
    TGDSource& S;
    int32_t TopN;
    THledRec& X;
    TBlizObj& Bl;
    // P can be replaced by FixedDirection, after which all distances are measured from the new
    // position and no longer from the mapped search point.
    TDPoint P, A, B;
    bool NoMod = true, FixOn = false, FixHolds = false, NearExt = false, Dig = false;
    // EndTol is set by the constructor, CornerTol only later in Run once the segment length is
    // known; EndClass reads CornerTol, so it must not be called earlier.
    double EndTol = 0, CornerTol = 0;
    bool Result = false;
};

// Along a held direction the point snaps where the direction meets the segment.
void TLineSnap::FixedDirection() {
    const double hd = Disp().HledGlob.HledDist;
    TDPoint f;
    double o, s, L;
    KolmiceNaUsecku(Disp().HledGlob.FixEdLineP1, Disp().HledGlob.FixEdLineP2, P, f, o, s, L);
    // The search point must be near the held line and near the segment, including a margin of
    // EndTol at both ends. Otherwise P stays where it is and FixHolds stays false.
    if (!(std::fabs(o) < hd && X.dist <= hd && -EndTol < X.sta && X.sta < X.del + EndTol))
        return;
    uint16_t count = 0, status = 0;
    TDPoint I;
    PrusPrimek(A, B, Disp().HledGlob.FixEdLineP1, Disp().HledGlob.FixEdLineP2, count, status, I);
    // Lines without a usable intersection are skipped, and so is an intersection farther from the
    // search point than the search distance, as happens when the two lines are nearly parallel.
    if (status != 0 || DistDP(I, P) > hd)
        return;
    // From here the intersection plays the role of the search point. Foot must run again, or X
    // would still describe the old position.
    P = I;
    FixHolds = true;
    Foot();
}

// Sorts a hit with foot F, offset d and stationing s into end point or interior. The caller must
// have set X.iv, X.del and CornerTol, because only the end named by X.iv can become a vertex.
void TLineSnap::EndClass(const TDPoint& F, double d, double s) {
    const double hd = Disp().HledGlob.HledDist, del = X.del;
    X.iHrany = s < 0 ? -1 : s > del ? 1 : 0;
    // With length 10 and CornerTol 1.5, a stationing of 1.2 with iv 0 counts as the first vertex,
    // while 2 remains an interior foot. Outside the segment the reach is the full search distance.
    const bool vertex =
        (X.iv == 0 && -hd < s && s < CornerTol) || (X.iv == 1 && del - CornerTol < s && s < del + hd);
    if (vertex) {
        X.BlizVrch = true;
        X.aHledPar = HledVrchol;
        const TDPoint& end = X.iv ? B : A;
        Offer(Bl, end);
        const double dEnd = DistDP(P, end);
        // Inside the segment X.dist keeps its value and only the ranking distance changes; when
        // digitizing, that is the segment length. Beyond an end the perpendicular offset would
        // understate the gap, so the distance to the end point is taken if larger.
        if (s >= 0 && s <= del) {
            Bl.d_o = static_cast<float>(Dig ? del : dEnd);
        } else {
            X.dist = std::max(X.dist, dEnd);
            Bl.d_o = static_cast<float>(X.dist);
        }
        if (-MathCtx().CurRTol < s && s < del + MathCtx().CurRTol)
            X.InObj = 2;
    } else {
        X.BlizVrch = false;
        Bl.d_o = static_cast<float>(d);
        Offer(Bl, F);
        // Beyond an end the ranking distance is at least the distance to that end, so a point in
        // line with the segment but well past it does not rank as a direct hit.
        if (s < 0 || s > del)
            Bl.d_o = static_cast<float>(std::max(d, DistDP(P, s < 0 ? A : B)));
        else
            X.InObj = 2;
    }
    // This has to come last: the branches above assign InObj outright and would erase the bit.
    if (std::fabs(d) < 0.0001)
        X.InObj |= 1;
}

// Chooses between an interior point and an end according to iHrany, so EndClass must have run.
// Past an end the offer moves to that end and the ranking distance follows it.
void TLineSnap::OfferByEdge(const TDPoint& Within) {
    if (X.iHrany == 0) {
        Offer(Bl, Within);
        return;
    }
    const TDPoint& end = X.iHrany < 0 ? A : B;
    Offer(Bl, end);
    Bl.d_o = static_cast<float>(DistDP(P, end));
}

// The point where the segment meets the prolongation of the segment being drawn.
bool TLineSnap::Extension(bool VertexHit) {
    TDPoint P1;
    // Without usable edit geometry only the answer Run has already reached counts, which is true
    // just for an end point found there.
    if (!EditGeometry(S, TopN, P1))
        return Result;
    if (VertexHit) {
        const TDPoint vertex = Bl.o.Data.P[0];
        // A vertex that coincides with P1 would shrink the edited segment to nothing, so it is
        // dropped and the search goes on to the intersection. Any other vertex is final.
        if (DistDP(vertex, P1) > 2 * MathCtx().CurRTol) {
            MarkVertex();
            return true;
        }
        DropVertex();
    }
    TPrusElemRec rec;
    rec.KindA = ek_Segment;
    rec.KindB = ek_Segment;
    // Side A is this element and side B the line being edited, running from the search point to
    // P1. The length and stationing tests below rely on this order.
    rec.A1 = A;
    rec.A2 = B;
    rec.B1 = P;
    rec.B2 = P1;
    PrusUsecek(rec, MathCtx().CurRTol, 0.01);
    if (rec.Count == 0)
        return false;
    const TDPoint I = rec.P;
    const double L1 = DistDP(P1, P);
    // Measured from the search point towards P1: negative means the edited line gets longer,
    // positive that it gets shorter, and a value near L1 that the intersection lies at P1.
    const double s1 = StaAlong(P, P1, I);
    int32_t type;
    if (rec.Kind == 1 && (s1 <= 0 || s1 < rec.LenB))
        type = 1;
    else if (rec.Kind == 3 && rec.LenB - s1 > 2 * MathCtx().CurRTol)
        type = 1;
    else if (rec.Kind == 5 && rec.LenB - s1 > 2 * MathCtx().CurRTol)
        type = 2;
    else
        return false;
    double o;
    // Locates the intersection on this element: its foot, its stationing and the segment length.
    // The offset is not needed.
    KolmiceNaUsecku(A, B, I, X.Prus, o, X.staP, X.del);
    X.distP = DistDP(X.Prus, P);
    // An intersection at P1 is sent to the stricter branch below. There s1 would have to be under
    // 0.7 of L1, which fails unless the edited line is only a few tolerances long.
    if (L1 - s1 < 2 * MathCtx().CurRTol)
        type = 0;
    const double hd = Disp().HledGlob.HledDist, del = X.del;
    auto nearEnd = [&](double tol) { return std::fabs(X.staP) <= tol || std::fabs(X.staP - del) <= tol; };
    bool r;
    if (type == 1) {
        // With L1 10 and a search distance of 2, the edited end may move by less than 3 in either
        // direction. If a fixed direction is active, the point must also hold it.
        r = std::fabs(s1) < std::min(L1, 1.5 * hd) && (!FixOn || FixHolds);
        if (r)
            X.aHledPar = nearEnd(MathCtx().CurRTol) ? HledVrchol : HledDotazeni;
    } else {
        // This branch accepts end points only, so the intersection must lie within EndTol of one.
        // Shortening is also limited to 70 percent of the edited line: with L1 2 and a distance of
        // 2 the limit is 1.4, not 2.
        const bool t = s1 > 0 ? s1 < std::min(0.7 * L1, hd) : std::fabs(s1) < std::min(L1, hd);
        r = t && nearEnd(EndTol);
        X.aHledPar = HledVrchol;
    }
    Result = r;
    X.JePrus = r;
    // Must be set before EndClass, which looks only at the end that iv names.
    X.iv = X.staP > del / 2 ? 1 : 0;
    if (r)
        EndClass(X.Prus, X.distP, X.staP);
    // Replaces the distance EndClass stored: extensions are ranked by how far the edited end has
    // to travel along its own line.
    Bl.d_o = static_cast<float>(std::fabs(s1));
    X.iHra = LowByte(X.iHrany);
    return r;
}

// The order is foot, fixed direction, direct vertex hit, edit rules, then the general rules. Each
// stage uses X, P or Result as the earlier ones left them.
bool TLineSnap::Run() {
    const uint16_t kind = Disp().HledGlob.HledPar;
    Foot();
    if (FixOn)
        FixedDirection();
    bool vertexHit = false;
    if (kind == HledVrchol && NoMod) {
        const double dA = DistDP(A, P), dB = DistDP(B, P);
        const int32_t iv = dA <= dB ? 0 : 1;
        const double dn = iv ? dB : dA;
        // The limit of 0.3 of the length keeps the two end zones apart. On a segment of length 1
        // only the outer 0.3 at each end counts, however large the search distance is.
        if (dn < 0.3 * X.del && dn < EndTol) {
            X.dist = dn;
            X.iv = static_cast<uint16_t>(iv);
            Offer(Bl, iv ? B : A);
            X.InObj = 2;
            Result = true;
            Bl.d_o = static_cast<float>(dn);
            // With an active direction that does not hold, the end point would pull the drawing
            // off that direction, so the hit is withdrawn and the general rules decide.
            if (FixOn && !FixHolds && !NearExt) {
                DropVertex();
            } else {
                vertexHit = true;
                MarkVertex();
                // A digitizing search does not stop here, since the edit rules below may still
                // reject or replace the vertex.
                if (!NearExt || (FixOn && !FixHolds))
                    return true;
            }
        }
    }
    // Fifteen percent of the length, at most EndTol and at least 0.14. With EndTol 2 a length of
    // 10 gives 1.5, a length of 0.5 gives 0.14.
    CornerTol = std::max(0.14, std::min(0.15 * X.del, EndTol));
    if (LibTypeCtx().HledTypAkt & HledTypEdit) {
        if (SnapEdiOn(S) && (kind == HledDotazeni || Dig))
            return Extension(vertexHit);
        if (Dig) {
            const bool r = InRange();
            X.iv = X.sta > X.del / 2 ? 1 : 0;
            // Set before EndClass, which changes it to a vertex when the foot lies close enough to
            // an end.
            X.aHledPar = HledPata;
            if (r)
                EndClass(X.Pata, X.dist, X.sta);
            X.iHra = LowByte(X.iHrany);
            if (!r)
                return false;
            // When digitizing, a foot past an end is accepted only if it was turned into the end
            // point itself.
            return X.iHra != 0 ? X.BlizVrch : true;
        }
    }
    X.aHledPar = kind;
    if (!Result) {
        // Picks the end in whose half the foot lies. EndClass needs it, and the vertex search
        // below offers this end.
        X.iv = X.sta > X.del / 2 ? 1 : 0;
        Result = InRange();
        if (Result)
            EndClass(X.Pata, X.dist, X.sta);
    }
    X.iHra = LowByte(X.iHrany);
    if (!Result)
        return false;
    switch (kind) {
    case HledPata:
        OfferByEdge(X.Pata);
        break;
    // The nearer end is offered even when the foot lies in mid-segment, so the ranking distance is
    // raised to the real distance of that end.
    case HledVrchol: {
        const TDPoint& end = X.iv ? B : A;
        Offer(Bl, end);
        Bl.d_o = std::max(Bl.d_o, static_cast<float>(DistDP(P, end)));
        break;
    }
    case HledStred:
    case HledTeziste:
        Offer(Bl, MidPointDP(A, B));
        break;
    case HledVztazny:
        Offer(Bl, A);
        break;
    case HledDotazeni:
        // Extension has its own return from Run, so JePrus is not set on this path: the foot is
        // accepted only if snapping to edited geometry is off.
        Result = X.JePrus || !SnapEdiOn(S);
        OfferByEdge(X.Prus);
        break;
    default:
        break;
    }
    return Result;
}

// ---- Circles, arcs and ellipses

// What circles, arcs and ellipses share: the accepted point and the extension onto the curve.
class TCurveSnap {
public:
    TCurveSnap(TGDSource& s, THledRec& X, TBlizObj& Bl, const TDPoint& P, double EndTol)
        : S(s), X(X), Bl(Bl), P(P), EndTol(EndTol) {}
    virtual ~TCurveSnap() = default;
    TCurveSnap(const TCurveSnap&) = delete;
    TCurveSnap& operator=(const TCurveSnap&) = delete;

    // The index and position of the defining (or axis) point nearest to Q in Q's part.
    virtual int32_t NearestDef(const TDPoint& Q, TDPoint& D) const = 0;
    // The intersections of the line P–P1 with the curve; none for a curve that is not extended.
    virtual void Cut(const TDPoint&, TPrusElemRec&) const {}
    // Q may be offered as an accepted point.
    virtual bool AcceptOk(const TDPoint&) const { return true; }
    // Q lies on the element (arcs through three points).
    virtual bool OnElement(const TDPoint&) const { return true; }

    bool Accept(const TDPoint& I);
    // The extension rules; none when they do not apply.
    std::optional<bool> Extension(int32_t ATopN);

protected:
    bool OfferDef(const TDPoint& Q);

    TGDSource& S;
    THledRec& X;
    TBlizObj& Bl;
    TDPoint P;
    double EndTol;
};

bool TCurveSnap::Accept(const TDPoint& I) {
    X.Prus = I;
    X.distP = DistDP(I, P);
    TDPoint D;
    X.iv = static_cast<uint16_t>(NearestDef(I, D));
    // Both the distance and the curve's own AcceptOk must agree, but the defining point below can
    // still turn a refusal into a hit.
    bool usable = X.distP < Disp().HledGlob.HledDist && AcceptOk(I);
    TDPoint offered = I;
    // The defining point is chosen by its nearness to I, yet its distance is measured from the
    // search point. Within EndTol it replaces I.
    if (DistDP(D, P) <= EndTol) {
        X.BlizVrch = true;
        offered = D;
        X.aHledPar = HledVrchol;
        usable = true;
    } else if (usable) {
        X.aHledPar = HledDotazeni;
    }
    if (usable) {
        Offer(Bl, offered);
        Bl.d_o = static_cast<float>(DistDP(P, offered));
    }
    X.JePrus = usable;
    return usable;
}

// The fallback when no intersection is usable: the defining point nearest to Q, if it is within
// EndTol of the search point. On refusal neither X nor Bl is touched.
bool TCurveSnap::OfferDef(const TDPoint& Q) {
    TDPoint D;
    const int32_t k = NearestDef(Q, D);
    if (DistDP(D, P) > EndTol)
        return false;
    X.iv = static_cast<uint16_t>(k);
    X.BlizVrch = true;
    X.aHledPar = HledVrchol;
    Offer(Bl, D);
    Bl.d_o = static_cast<float>(DistDP(D, P));
    return true;
}

// An empty result tells the caller to go on with its rules for each search kind. A value, even
// false, is final. X.Pata and X.dist must be filled beforehand.
std::optional<bool> TCurveSnap::Extension(int32_t ATopN) {
    if (!(LibTypeCtx().HledTypAkt & HledTypEdit))
        return std::nullopt;
    const bool dig = DigVertex(S);
    bool r;
    if (SnapEdiOn(S) && (Disp().HledGlob.HledPar == HledDotazeni || dig)) {
        TDPoint P1;
        if (!EditGeometry(S, ATopN, P1)) {
            r = OfferDef(X.Pata);
        } else {
            TPrusElemRec rec;
            Cut(P1, rec);
            const double L1 = DistDP(P1, P);
            const TDPoint pts[2] = {rec.P, rec.P2};
            double s[2] = {};
            bool ok[2] = {};
            for (int32_t k = 0; k < std::min(rec.Count, 2); ++k) {
                s[k] = StaAlong(P, P1, pts[k]);
                // A cut is usable beyond the search point or before P1 by more than the tolerance,
                // so the edited line cannot collapse onto P1. Cut may treat the curve as complete;
                // OnElement then removes points off the arc.
                ok[k] = (s[k] <= 0 || s[k] < L1 - MathCtx().CurRTol) && OnElement(pts[k]);
            }
            int32_t pick = ok[0] ? 0 : ok[1] ? 1 : -1;
            if (ok[0] && ok[1]) {
                // Of two usable cuts the one nearer the search point wins. Stationings -1 and 3
                // select the first; when Kind is 3 the choice is reversed and the second is taken.
                pick = std::fabs(s[0]) <= std::fabs(s[1]) ? 0 : 1;
                if (rec.Kind == 3)
                    pick = 1 - pick;
            }
            // If the line misses the curve or no cut is usable, a nearby defining point can still
            // be offered.
            r = pick >= 0 ? Accept(pts[pick]) : OfferDef(X.Pata);
        }
    } else if (dig) {
        r = X.dist <= Disp().HledGlob.HledDist && OnElement(X.Pata) && Accept(X.Pata);
        // Accept labels an ordinary curve point as an extension, which does not fit here, so
        // anything but a vertex is relabelled as a foot.
        if (X.aHledPar != HledVrchol)
            X.aHledPar = HledPata;
    } else {
        return std::nullopt;
    }
    if (r)
        X.InObj |= 2;
    return r;
}

double CurveEndTol() {
    const uint16_t k = Disp().HledGlob.HledPar;
    const double hd = Disp().HledGlob.HledDist;
    // For foot and extension searches a distance of 2 gives 0.4, and the floor of 0.1 applies
    // below 0.5. Other kinds get the full distance.
    return k == HledPata || k == HledDotazeni ? std::max(0.2 * hd, 0.1) : hd;
}

// Quadrant q (1..4) of a direction angle and the nearer of its two axis points (index 0..3); the
// quadrant's middle belongs to the later one.
void QuadrantOf(double ang, int32_t& q, int32_t& k) {
    // At 100 degrees q is 2, its middle is 135 degrees and k is 1; at 135 degrees k becomes 2. At
    // 350 degrees q is 4, and the remainder brings the later index 4 back to 0.
    q = ang < std::numbers::pi / 2 ? 1 : ang < std::numbers::pi ? 2 : ang < 1.5 * std::numbers::pi ? 3 : 4;
    const double mid = std::numbers::pi / 4 + (q - 1) * std::numbers::pi / 2;
    k = ang < mid ? q - 1 : q % 4;
}

class TCircleSnap : public TCurveSnap {
public:
    TCircleSnap(TGDSource& s, THledRec& X, TBlizObj& Bl, const TDPoint& P, const TDPoint& C, double r)
        : TCurveSnap(s, X, Bl, P, CurveEndTol()), C(C), R(r) {}
    TDPoint AxisPoint(int32_t k) const {
        const double dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
        return {C.X + R * dx[k], C.Y + R * dy[k]};
    }
    int32_t NearestDef(const TDPoint& Q, TDPoint& D) const override {
        int32_t q, k;
        QuadrantOf(DirAround(C, Q), q, k);
        D = AxisPoint(k);
        return k;
    }
    // Intersects with the whole circle. Limiting the result to an arc is left to OnElement, which
    // TArc3BSnap overrides.
    void Cut(const TDPoint& P1, TPrusElemRec& rec) const override {
        rec.KindA = ek_Segment;
        rec.A1 = P;
        rec.A2 = P1;
        rec.KindB = ek_CircleSR;
        rec.CentreB = C;
        rec.RadiusB = R;
        PrusPrimkyKruznice(rec);
    }

    TDPoint C;
    double R;
};

// Parts of an arc given by three points around C: 1 up to the second point, 2 up to the third, 3
// beyond, along the arc's direction.
struct TArcParts {
    TDPoint C;
    TDPoint Pt[3];
    // The sweeps are measured from the first point in the arc's own direction, so a1 and sgn must
    // be set before Sweep is called. For a positive arc from 350 over 20 to 80 degrees, sw2 is 30
    // and sw3 is 90.
    double a1 = 0, sgn = 1, sw2 = 0, sw3 = 0;

    TArcParts(const TDPoint& c, const TDPoint& p1, const TDPoint& p2, const TDPoint& p3, bool Positive)
        : C(c), Pt{p1, p2, p3}, a1(DirAround(c, p1)), sgn(Positive ? 1 : -1) {
        sw2 = Sweep(p2);
        sw3 = Sweep(p3);
    }
    double Sweep(const TDPoint& Q) const { return NormAngle(sgn * (DirAround(C, Q) - a1)); }
    int32_t Part(const TDPoint& Q) const {
        // On that arc a point at 10 degrees has a sweep of 20 and lies in part 1, while one at 200
        // degrees has 210 and lies in part 3. Boundary points belong to the earlier part.
        const double s = Sweep(Q);
        return s <= sw2 ? 1 : s <= sw3 ? 2 : 3;
    }
    // The later point of Q's part when it is not farther than the earlier one.
    int32_t NearestDef(const TDPoint& Q, TDPoint& D) const {
        const int32_t part = Part(Q);
        // Part 3 runs from the third point back to the first, which is why its later index wraps
        // to 0 and its earlier one is 2.
        const int32_t later = part % 3, earlier = part - 1;
        const int32_t k = DistDP(Pt[later], Q) <= DistDP(Pt[earlier], Q) ? later : earlier;
        D = Pt[k];
        return k;
    }
};

class TArc3BSnap : public TCircleSnap {
public:
    TArc3BSnap(TGDSource& s, THledRec& X, TBlizObj& Bl, const TDPoint& P, const TArcParts& parts, double r,
               bool Arc3B)
        : TCircleSnap(s, X, Bl, P, parts.C, r), Parts(parts), Arc(Arc3B) {}
    int32_t NearestDef(const TDPoint& Q, TDPoint& D) const override { return Parts.NearestDef(Q, D); }
    // A full circle through three points accepts any position; an arc refuses part 3, the stretch
    // between its end and its start.
    bool OnElement(const TDPoint& Q) const override { return !Arc || Parts.Part(Q) < 3; }

    // Held by reference, so the parts must outlive this object. The caller declares them first in
    // the same scope.
    const TArcParts& Parts;
    bool Arc;
};

// The foot of P on the ellipse of centre C, half-axes a and b and rotation om; kol counts positive
// outside.
void EllipseFoot(const TDPoint& C, const TDPoint& P, double a, double b, double om, THledRec& X) {
    X.Stred = C;
    double d;
    // The call delivers a signed distance and the foot. Its sign is turned for kol, and the foot
    // serves as the intersection until a rule replaces it.
    ZnamVzdalOdElipsy(C, P, d, X.Pata, a, b, om);
    X.kol = -d;
    X.dist = std::fabs(d);
    X.Prus = X.Pata;
    X.distP = X.dist;
}

class TElArcSnap : public TCurveSnap {
public:
    TElArcSnap(TGDSource& s, THledRec& X, TBlizObj& Bl, const TDPoint& P, double EndTol,
               const TArcParts& parts, double a, double b, double om, double st, double sw)
        : TCurveSnap(s, X, Bl, P, EndTol), Parts(parts), A(a), B(b), Om(om), St(st), Sw(sw) {}
    int32_t NearestDef(const TDPoint& Q, TDPoint& D) const override { return Parts.NearestDef(Q, D); }
    // Refuses points past the arc's end. Accept can still take a start, middle or end point that
    // lies within EndTol of the search point.
    bool AcceptOk(const TDPoint& Q) const override { return Parts.Part(Q) < 3; }
    void Cut(const TDPoint& P1, TPrusElemRec& rec) const override {
        PrusPrimkyElipsy(Parts.C, P, P1, Om, A, B, St, Sw, rec);
    }

    const TArcParts& Parts;
    double A, B, Om, St, Sw;
};

// The four axis vertices of an ellipse and its quadrants, counted from vertex 0.
class TEllipseSnap : public TCurveSnap {
public:
    TEllipseSnap(TGDSource& s, THledRec& X, TBlizObj& Bl, const TDPoint& P, double EndTol, const TDPoint& C,
                 double a, double b, double om)
        : TCurveSnap(s, X, Bl, P, EndTol), C(C), A(a), B(b), Om(om) {
        for (int32_t k = 0; k < 4; ++k)
            V[k] = BodNaElipse(C, a, b, k * std::numbers::pi / 2, om);
        // Directions are counted from vertex 0 and not from the X axis, so the quadrants turn with
        // the ellipse. If vertex 0 points to 30 degrees, a point at 20 degrees has a difference of
        // 350 and falls into quadrant 4.
        a0 = DirAround(C, V[0]);
        for (int32_t k = 1; k < 4; ++k)
            dv[k] = NormAngle(DirAround(C, V[k]) - a0);
    }
    int32_t Quadrant(const TDPoint& Q) const {
        const double d = NormAngle(DirAround(C, Q) - a0);
        return d <= dv[1] ? 1 : d <= dv[2] ? 2 : d <= dv[3] ? 3 : 4;
    }
    int32_t NearestDef(const TDPoint& Q, TDPoint& D) const override {
        const int32_t q = Quadrant(Q);
        const int32_t later = q % 4, earlier = q - 1;
        // The fourth quadrant prefers vertex 3 over vertex 0.
        const int32_t first = q == 4 ? 3 : later, second = q == 4 ? 0 : earlier;
        const int32_t k = DistDP(V[first], Q) <= DistDP(V[second], Q) ? first : second;
        D = V[k];
        return k;
    }

    TDPoint C;
    double A, B, Om;
    TDPoint V[4];
    double a0 = 0;
    double dv[4] = {};
};

// ---- Frames of symbols and texts

// The frame edge that the search point snaps to, P's being inside the frame (corners
// counter-clockwise, C[4] = C[0]); false when neither.
bool FrameEdge(const TDPoint& P, const TDPoint (&C)[5], THledRec& X, TBlizObj& Bl, int32_t& Edge) {
    const double hd = Disp().HledGlob.HledDist;
    struct TEdge {
        TDPoint f;
        double o = 0, s = 0, L = 0;
    } e[4];
    int32_t best = -1, nearest = 0;
    bool inside = true;
    for (int32_t i = 0; i < 4; ++i) {
        KolmiceNaUsecku(C[i], C[i + 1], P, e[i].f, e[i].o, e[i].s, e[i].L);
        const double ao = std::fabs(e[i].o);
        // With corners running counter-clockwise the inside is on the positive side of every edge,
        // so one negative offset is enough to place P outside.
        if (e[i].o < 0)
            inside = false;
        // An edge qualifies when P is within the search distance of it, ends included. The
        // smallest offset wins and a tie keeps the earlier edge.
        if (ao < hd && -hd <= e[i].s && e[i].s <= e[i].L + hd && (best < 0 || ao < std::fabs(e[best].o)))
            best = i;
        if (ao < std::fabs(e[nearest].o))
            nearest = i;
    }
    if (best < 0 && !inside)
        return false;
    // P is inside but far from every edge. The nearest edge is used, so a frame can be hit
    // anywhere in its interior: in a 10 by 4 frame with a distance of 1, the centre selects edge
    // 0.
    if (best < 0)
        best = nearest;
    const TEdge& t = e[best];
    X.Pata = t.f;
    X.Prus = t.f;
    X.del = t.L;
    X.sta = t.s;
    X.kol = t.o;
    X.dist = std::fabs(t.o);
    // Inside the frame the ranking distance is 0 although X.dist still holds the offset from the
    // edge.
    Bl.d_o = inside ? 0.0f : static_cast<float>(std::fabs(t.o));
    X.InObj = inside ? 3 : 0;
    Edge = best;
    return true;
}

} // namespace

bool TGDSource::SnapPoint(int32_t, const TDPoint& b1, THledRec& X, TBlizObj& Bl) {
    // Only Bl is prepared here. X is not cleared, so the fields below are assigned one by one, and
    // they are filled even when the point is then refused.
    StartSnap(*this, Bl);
    const TDPoint P = Bl.o.Data.P[0];
    const TDPoint q = DPToRef(b1);
    const double d = DistDP(P, q);
    X.Stred = q;
    X.Pata = q;
    X.Prus = q;
    X.dist = d;
    X.distP = d;
    X.del = d;
    X.InObj = d < 0.0005 ? 3 : 0;
    X.ia = 0;
    X.iv = 0;
    X.aHledPar = Disp().HledGlob.HledPar;
    X.BlizVrch = false;
    // A free search never snaps to a point. A point exactly at the search distance still counts.
    if (Disp().HledGlob.HledPar == HledVolny || d > Disp().HledGlob.HledDist)
        return false;
    Bl.d_o = static_cast<float>(d);
    Offer(Bl, q);
    X.BlizVrch = true;
    return true;
}

bool TGDSource::SnapLine(int32_t ATopN, const TDPoint& b1, const TDPoint& b2, THledRec& X, TBlizObj& Bl,
                         const TShiftState& esh) {
    return TLineSnap(*this, ATopN, b1, b2, X, Bl, esh).Run();
}

bool TGDSource::SnapLineString(int32_t ATopN, const TDPoint* pl, int32_t nVert, THledRec& X, TBlizObj& Bl) {
    const TDPoint P = StartSnap(*this, ATopN, X, Bl);
    if (!pl || nVert <= 0)
        return false;
    const uint16_t kind = Disp().HledGlob.HledPar;
    const double hd = Disp().HledGlob.HledDist;
    if (nVert == 1) {
        // A single vertex is handled as a point, since there is no segment to pass on. Its
        // distance must be strictly below the search distance.
        const TDPoint q = DPToRef(pl[0]);
        X.Stred = q;
        X.dist = DistDP(q, P);
        if (!(X.dist < hd))
            return false;
        X.Pata = q;
        X.Prus = q;
        X.del = X.dist;
        X.distP = X.dist;
        X.sta = 0;
        X.BlizVrch = X.dist < CurveEndTol();
        Offer(Bl, q);
        Bl.d_o = static_cast<float>(X.dist);
        return true;
    }
    // The broker's work finder ranks the segments; without a broker a finder of this call does.
    TBlizkeGds own;
    TBlizkeGds& w = FBRO && FBRO->W_BlObj ? *FBRO->W_BlObj : own;
    // The broker's finder is shared, so leftovers of an earlier search must go or they would
    // compete with these segments.
    w.Clear();
    const int32_t last = nVert - 2;
    for (int32_t i = 0; i <= last; ++i) {
        THledRec x;
        // Each segment works on copies, so a refused one leaves no trace in the caller's X and Bl.
        TBlizObj b = Bl;
        if (!SnapLine(ATopN, pl[i], pl[i + 1], x, b, {}))
            continue;
        // Mean point and first point belong to the whole line, so the first segment that is hit
        // settles the result and no ranking is needed.
        if (kind == HledTeziste || kind == HledVztazny) {
            b.o.Data.SetIVert(0);
            x.ia = 0;
            x.Stred = DPToRef(PolyMeanPoint(pl, nVert));
            x.Pata = DPToRef(pl[0]);
            Offer(b, kind == HledTeziste ? x.Stred : x.Pata);
            x.aHledPar = kind;
            if (BlObj)
                BlObj->AddBlizObj(b, x);
            Bl = b;
            AssignHled(X, x);
            return true;
        }
        // Turns the end of the segment into a vertex number of the whole line: segment 2 with iv 1
        // is vertex 3.
        const int32_t vertex = i + x.iv;
        b.o.Data.SetIVert(vertex);
        if (x.BlizVrch)
            x.ia = static_cast<uint16_t>(vertex);
        // A position past an inner end belongs to the neighbouring segment. Only the first segment
        // may be hit before its start and only the last after its end; a lone segment takes both.
        // Near vertices count anywhere in a vertex search.
        const bool taken = (x.BlizVrch && kind == HledVrchol) || (i == 0 && (x.iHrany <= 0 || last == 0)) ||
                           (i == last && x.iHrany >= 0) || (i > 0 && i < last && x.iHrany == 0);
        if (!taken)
            continue;
        // From here edges are numbered along the whole line: before the start remains -1, and past
        // the end of a line with three vertices gives 1 + 1 = 2. The test above needs the number
        // local to the segment, so this comes after it.
        x.iHrany += i;
        x.iHra = LowByte(x.iHrany);
        w.AddBlizObj(b, x);
    }
    if (w.nBlizObj == 0)
        return false;
    // The hit is copied out because the finder is cleared and reused by the next call.
    Bl = w.BlizkeObj[0];
    AssignHled(X, w.HledBliz[0]);
    return true;
}

bool TGDSource::SnapKrSR(int32_t ATopN, const TDPoint& b1, double R, THledRec& X, TBlizObj& Bl) {
    const TDPoint P = StartSnap(*this, ATopN, X, Bl);
    const uint16_t kind = Disp().HledGlob.HledPar;
    const double hd = Disp().HledGlob.HledDist;
    const double r = R * TrKlicQ;
    const TDPoint C = DPToRef(b1);
    X.Stred = C;
    X.del = r;
    double d;
    BodNaKruznici(C, r, P, d, X.Pata);
    X.dist = DistDP(P, X.Pata);
    X.Prus = X.Pata;
    X.distP = X.dist;
    const double dc = DistDP(P, C);
    X.InObj = dc < std::fabs(r) ? 1 : 0;
    // The centre is tested before the curve and wins within the search distance, even if the curve
    // is closer. Its ia of 5 lies outside the axis point numbers 0 to 3.
    if ((kind == HledVrchol || kind == HledVztazny) && dc < hd) {
        X.aHledPar = kind;
        Bl.d_o = static_cast<float>(dc);
        X.ia = 5;
        X.BlizVrch = true;
        Offer(Bl, C);
        return true;
    }
    TCircleSnap c(*this, X, Bl, P, C, r);
    // An answer from the edit rules, including a refusal, ends the search here.
    if (auto ext = c.Extension(ATopN))
        return *ext;
    if (!(X.dist < hd))
        return false;
    X.aHledPar = kind;
    X.InObj |= 2;
    int32_t q, k;
    // For a circle sta holds the direction angle of the foot, not a length.
    X.sta = DirAround(C, X.Pata);
    QuadrantOf(X.sta, q, k);
    X.ia = static_cast<uint16_t>(k);
    Bl.d_o = static_cast<float>(X.dist);
    switch (kind) {
    case HledPata:
        Offer(Bl, X.Pata);
        break;
    case HledVrchol:
        // The axis point is offered however far it is; BlizVrch tells whether it is really near.
        // The ranking distance remains that to the curve.
        Offer(Bl, c.AxisPoint(k));
        X.BlizVrch = DistDP(c.AxisPoint(k), P) <= CurveEndTol();
        break;
    case HledStred: {
        // The middle of the quadrant in which the foot lies; for q 2 that is 135 degrees.
        const double mid = std::numbers::pi / 4 + (q - 1) * std::numbers::pi / 2;
        Offer(Bl, {C.X + r * std::cos(mid), C.Y + r * std::sin(mid)});
        break;
    }
    case HledTeziste:
    case HledVztazny:
        Offer(Bl, C);
        break;
    case HledDotazeni:
        Offer(Bl, X.Prus);
        break;
    default:
        break;
    }
    return true;
}

bool TGDSource::SnapKr3B(int32_t ATopN, const TDPoint& b1, const TDPoint& b2, const TDPoint& b3, THledRec& X,
                         TBlizObj& Bl, bool Arc3B) {
    const TDPoint P = StartSnap(*this, ATopN, X, Bl);
    const uint16_t kind = Disp().HledGlob.HledPar;
    const double hd = Disp().HledGlob.HledDist;
    const TDPoint A[3] = {DPToRef(b1), DPToRef(b2), DPToRef(b3)};
    int32_t status = 0;
    double R = 0;
    TDPoint C;
    bool circle = true;
    try {
        StredKr3B(A[0], A[1], A[2], status, R, C);
    } catch (const EStredKr3B&) {
        circle = false;
    }
    // A centre that cannot be computed or is not finite means there is no circle to work with, and
    // nothing below could use it.
    if (!circle || !std::isfinite(C.X) || !std::isfinite(C.Y)) {
        // Points on one line: the two chords.
        THledRec x1, x2;
        TBlizObj o1 = Bl, o2 = Bl;
        const bool r1 = SnapLine(ATopN, b1, b2, x1, o1, {});
        const bool r2 = SnapLine(ATopN, b2, b3, x2, o2, {});
        x1.ia = 1;
        x2.ia = 2;
        // The second chord starts at the second point, so its ends become points 1 and 2 of the
        // three.
        x2.iv += 1;
        if (!r1 && !r2)
            return false;
        // If both chords are hit the nearer one wins, and on equal distance the second.
        const bool second = r2 && (!r1 || x2.dist <= x1.dist);
        AssignHled(X, second ? x2 : x1);
        Bl = second ? o2 : o1;
        return true;
    }
    X.Stred = C;
    X.del = R;
    const double r = std::fabs(R);
    // The part reported for each defining point: the first two belong to part 1, the third to part
    // 2.
    const uint16_t vIa[3] = {1, 1, 2};
    for (uint16_t k = 0; k < 3; ++k)
        if (DistDP(P, A[k]) <= MathCtx().CurRTol) {
            X.Pata = A[k];
            X.Prus = A[k];
            X.BlizVrch = true;
            X.ia = vIa[k];
            X.iv = k;
            X.iHrany = X.ia - 1;
            X.iHra = LowByte(X.iHrany);
            Offer(Bl, A[k]);
            Bl.d_o = 0;
            X.aHledPar = HledVrchol;
            return true;
        }
    X.kol = DistDP(P, C) - r;
    double d;
    BodNaKruznici(C, r, P, d, X.Pata);
    X.Prus = X.Pata;
    X.dist = DistDP(P, X.Pata);
    X.distP = X.dist;
    // The sign of R gives the direction of the arc, while r is used for distances. Losing the sign
    // would swap the parts.
    const TArcParts parts(C, A[0], A[1], A[2], R > 0);
    X.ia = static_cast<uint16_t>(parts.Part(X.Pata));
    TArc3BSnap c(*this, X, Bl, P, parts, r, Arc3B);
    if (auto ext = c.Extension(ATopN))
        return *ext;
    if (!(X.dist < hd))
        return false;
    X.aHledPar = kind;
    X.InObj = 2 | (DistDP(P, C) <= r ? 1 : 0);
    Bl.d_o = static_cast<float>(X.dist);
    X.iv = 0;
    if (X.ia < 3)
        X.iHrany = X.ia - 1;
    else
        X.iHrany = parts.Sweep(X.Pata) > (parts.sw3 + 2 * std::numbers::pi) / 2 ? -1 : 2;
    X.iHra = LowByte(X.iHrany);
    bool result = true;
    switch (kind) {
    case HledPata:
        Offer(Bl, X.Pata);
        break;
    case HledVrchol: {
        TDPoint D;
        X.iv = static_cast<uint16_t>(parts.NearestDef(X.Pata, D));
        Offer(Bl, D);
        X.BlizVrch = DistDP(D, P) <= hd;
        break;
    }
    case HledStred: {
        const int32_t from = X.ia - 1;
        // The middle of the part that was hit. For part 3 the remainder leads from the third point
        // back to the first.
        Offer(Bl, StredOblouku(A[from], C, A[(from + 1) % 3], R));
        X.iv = static_cast<uint16_t>(from);
        break;
    }
    case HledTeziste:
    case HledVztazny:
        Offer(Bl, C);
        break;
    case HledDotazeni:
        Offer(Bl, X.Prus);
        result = X.JePrus || !SnapEdiOn(*this);
        break;
    default:
        break;
    }
    return result;
}

bool TGDSource::SnapElArc(int32_t ATopN, const TDPoint& SS, double a, double b, double rot_, double st,
                          double sw, THledRec& X, TBlizObj& Bl) {
    const TDPoint P = StartSnap(*this, ATopN, X, Bl);
    const uint16_t kind = Disp().HledGlob.HledPar;
    const double hd = Disp().HledGlob.HledDist;
    const TDPoint C = DPToRef(SS);
    const double om = NormAngle(rot_ + TrKlicRot);
    EllipseFoot(C, P, a, b, om, X);
    const TDPoint S0 = BodNaElipse(C, a, b, st, om);
    // The middle point splits the arc into two parts, so the same three-point logic serves
    // elliptical arcs too.
    const TDPoint M = BodNaElipse(C, a, b, st + sw / 2, om);
    const TDPoint E = BodNaElipse(C, a, b, st + sw, om);
    const TArcParts parts(C, S0, M, E, sw >= 0);
    X.ia = static_cast<uint16_t>(parts.Part(X.Pata));
    // The reach at the ends grows with half-axis a but never exceeds the search distance: a of 10
    // gives about 0.94. The arguments a, b, om, st and sw are kept for Cut.
    TElArcSnap c(*this, X, Bl, P, std::min(0.03 * std::numbers::pi * a, hd), parts, a, b, om, st, sw);
    if (auto ext = c.Extension(ATopN))
        return *ext;
    if (!(X.dist < hd))
        return false;
    X.aHledPar = kind;
    Bl.d_o = static_cast<float>(X.dist);
    switch (kind) {
    case HledPata:
        Offer(Bl, X.Pata);
        break;
    case HledVrchol: {
        TDPoint D;
        parts.NearestDef(X.Pata, D);
        // Accept sets the offer, the distance and BlizVrch. It may label the hit as an extension,
        // so the kind is set back to vertex afterwards.
        c.Accept(D);
        X.aHledPar = HledVrchol;
        break;
    }
    case HledStred:
        Offer(Bl, M);
        break;
    case HledTeziste:
        Offer(Bl, C);
        break;
    case HledVztazny:
        Offer(Bl, S0);
        break;
    case HledDotazeni:
        Offer(Bl, X.Prus);
        X.aHledPar = HledPata;
        // An extension refuses the stretch outside the arc, where ia is 3, whereas the other kinds
        // still report a hit there.
        return X.ia < 3 && (X.JePrus || !SnapEdiOn(*this));
    default:
        break;
    }
    return true;
}

bool TGDSource::SnapEllipse(int32_t ATopN, const TDPoint& SS, double a, double b, double rot_, THledRec& X,
                            TBlizObj& Bl) {
    const TDPoint P = StartSnap(*this, ATopN, X, Bl);
    const uint16_t kind = Disp().HledGlob.HledPar;
    const double hd = Disp().HledGlob.HledDist;
    const TDPoint C = DPToRef(SS);
    const double om = NormAngle(rot_ + TrKlicRot);
    EllipseFoot(C, P, a, b, om, X);
    TEllipseSnap c(*this, X, Bl, P, std::min(0.03 * std::numbers::pi * a, hd), C, a, b, om);
    // An ellipse does not use the shared Extension, so the digitizing rule is applied here
    // directly: the foot or a near axis vertex is accepted, and no cut with the edited line is
    // tried.
    if ((LibTypeCtx().HledTypAkt & HledTypEdit) && DigVertex(*this)) {
        const bool r = X.dist <= hd && c.Accept(X.Pata);
        if (X.aHledPar != HledVrchol)
            X.aHledPar = HledPata;
        if (r)
            X.InObj |= 2;
        return r;
    }
    if (!(X.dist < hd))
        return false;
    X.aHledPar = kind;
    // The offset is not positive on or inside the curve, which adds the lowest bit to the one for
    // a hit on the outline.
    X.InObj = 2 | (X.kol <= 0 ? 1 : 0);
    Bl.d_o = static_cast<float>(X.dist);
    switch (kind) {
    case HledPata:
        Offer(Bl, X.Pata);
        break;
    case HledVrchol: {
        TDPoint D;
        X.iv = static_cast<uint16_t>(c.NearestDef(X.Pata, D));
        Offer(Bl, D);
        break;
    }
    case HledStred:
        // Uses the ellipse parameter, not the direction angle, so the offered point is the
        // parametric middle of the quadrant.
        Offer(Bl, BodNaElipse(C, a, b, std::numbers::pi / 4 + (c.Quadrant(X.Pata) - 1) * std::numbers::pi / 2,
                              om));
        break;
    case HledTeziste:
    case HledVztazny:
        Offer(Bl, C);
        break;
    case HledDotazeni:
        Offer(Bl, X.Prus);
        X.aHledPar = HledPata;
        return X.JePrus || !SnapEdiOn(*this);
    default:
        break;
    }
    return true;
}

bool TGDSource::SnapSyRam(int32_t ATopN, const TDPoint& InsP, const TArrDP8& SyRam, THledRec& X,
                          TBlizObj& Bl) {
    const TDPoint P = StartSnap(*this, ATopN, X, Bl);
    const uint16_t kind = Disp().HledGlob.HledPar;
    X.aHledPar = kind;
    TDPoint C[5];
    // The fifth point has to repeat the first, because FrameEdge closes the frame with it and C[e
    // + 1] is read for the last edge.
    for (int32_t i = 0; i < 5; ++i)
        C[i] = DPToRef(SyRam[i]);
    int32_t e = 0;
    if (!FrameEdge(P, C, X, Bl, e))
        return false;
    const TDPoint ins = DPToRef(InsP);
    switch (kind) {
    case HledVolny:
        // The frame counts as hit, but the mapped search point remains the one offered.
        break;
    case HledVrchol:
        Offer(Bl, ins);
        // Replaces the frame's ranking distance, which is 0 inside, with the real distance to the
        // insertion point. The reference search offers the same point but keeps the frame's value.
        Bl.d_o = static_cast<float>(DistDP(ins, P));
        break;
    case HledStred:
        // Offers the corner at which the chosen edge ends, not the middle of the edge.
        Offer(Bl, C[e + 1]);
        break;
    case HledTeziste:
        Offer(Bl, MidPointDP(C[0], C[2]));
        break;
    case HledVztazny:
        Offer(Bl, ins);
        break;
    default:
        Offer(Bl, X.Pata);
        break;
    }
    return true;
}

bool TGDSource::SnapText(int32_t ATopN, const TRectRam& Txr0, uint8_t centr, THledRec& X, TBlizObj& Bl) {
    const TDPoint P = StartSnap(*this, ATopN, X, Bl);
    const uint16_t kind = Disp().HledGlob.HledPar;
    X.aHledPar = kind;
    TRectRam T;
    for (size_t i = 0; i < T.size(); ++i)
        T[i] = DPToRef(Txr0[i]);
    // The even indexes hold the corners, with index 8 closing the frame; the odd ones between them
    // belong to the edges, so edge e uses 2 * e + 1.
    const TDPoint C[5] = {T[0], T[2], T[4], T[6], T[8]};
    int32_t e = 0;
    if (!FrameEdge(P, C, X, Bl, e))
        return false;
    switch (kind) {
    case HledPata:
        Offer(Bl, X.Pata);
        break;
    case HledVrchol:
        // The corner at the nearer end of the edge, judged by the foot; exactly in the middle the
        // later corner is taken.
        Offer(Bl, X.sta >= X.del / 2 ? C[e + 1] : C[e]);
        break;
    case HledStred:
        Offer(Bl, T[2 * e + 1]);
        break;
    case HledTeziste:
        Offer(Bl, T[9]);
        break;
    case HledVztazny: {
        // The frame point of the text's justification.
        struct TJust {
            uint8_t centr;
            int32_t point;
        };
        static constexpr TJust just[] = {{0, 0},  {16, 7},  {32, 6},  {64, 1}, {80, 9},
                                         {96, 5}, {128, 2}, {144, 3}, {160, 4}};
        // A justification value not listed above leaves the mapped search point as the offer, and
        // the text is still reported as hit.
        for (const TJust& j : just)
            if (j.centr == centr)
                Offer(Bl, T[j.point]);
        break;
    }
    default:
        break;
    }
    return true;
}

} // namespace tarvo
