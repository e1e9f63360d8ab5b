// Coordinate conversions of the model between stored DGN points and world points, the text
// justification codes, and the length and area of elements.
#include "dgn/model/DgnObjN.h"

#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/SIGLIB_Transf.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

// Decodes a coordinate as it lies in the file. Use it once per value: DgnToWorld and its kin take
// raw points and call it, while XYToWorld takes points already decoded.
int32_t Stored(int32_t raw) {
    return DgnStoredInt(static_cast<uint32_t>(raw));
}

// The argument holds VAX D bytes in the shape of a double, so its bits are copied out and decoded;
// arithmetic on it before that would be meaningless.
double Vax(const double& raw) {
    uint8_t b[8];
    std::memcpy(b, &raw, 8);
    return VaxDToDouble(b);
}

// The length of the elliptic arc of semi-axes a, b from s over the sweep w, by Simpson's rule with
// the intervals doubled until two results differ by less than 0.01.
double ArcLength(double a, double b, double s, double w) {
    // A backward arc is measured forwards from its other end: from 90 degrees over -30 becomes
    // from 60 over 30, with the same length.
    if (w < 0) {
        s += w;
        w = -w;
    }
    // Exchanging the semi-axes and moving the start by a quarter turn leaves the integrand
    // unchanged, so the length stays the same.
    if (a < b) {
        std::swap(a, b);
        s += std::numbers::pi / 2;
    }
    const auto f = [a, b](double t) { return std::hypot(a * std::sin(t), b * std::cos(t)); };
    // The huge start value keeps the first pass from ending the loop, so at least the results for
    // 12 and 24 intervals are compared.
    double prev = 1e30;
    double cur = 0;
    // Doubling from 12 keeps n even, as Simpson's rule needs. The limit ends the loop when the
    // results do not settle, at the latest after n = 786432; the last result is then returned.
    for (int32_t n = 12; n <= (1 << 20); n *= 2) {
        const double h = w / n;
        double sum = f(s) + f(s + w);
        for (int32_t i = 1; i < n; ++i)
            sum += f(s + i * h) * (i % 2 ? 4 : 2);
        cur = sum * h / 3;
        if (std::fabs(cur - prev) < 0.01)
            break;
        prev = cur;
    }
    return cur;
}

} // namespace

TDPoint TDgnObj::XYToWorld(const TLPoint& p) const {
    return TransformDP(TrObj->ToWorld, {static_cast<double>(p.X), static_cast<double>(p.Y)});
}

TDPoint TDgnObj::DgnToWorld(const TLPoint& bo) const {
    return XYToWorld({Stored(bo.X), Stored(bo.Y)});
}

TDPoint TDgnObj::DgnToWorld3D(const TLPoint3D& bo) const {
    return XYToWorld({Stored(bo.X), Stored(bo.Y)});
}

TDPoint3D TDgnObj::DgnToWorld3D1(const TLPoint& bo) const {
    const TDPoint w = DgnToWorld(bo);
    return {w.X, w.Y, 0};
}

// X and Y go through the plane transformation, but the height is only divided by U and raised by
// GlOr_Z: with U = 1000 and GlOr_Z = 50, a stored 2500 gives 52.5.
TDPoint3D TDgnObj::DgnToWorld3D1(const TLPoint3D& bo) const {
    const TDPoint w = DgnToWorld3D(bo);
    return {w.X, w.Y, Stored(bo.Z) / U + GlOr_Z};
}

TDPoint TDgnObj::Dgn2DToWorld(const TDPoint& bo) const {
    return TransformDP(TrObj->ToWorld, {Vax(bo.X), Vax(bo.Y)});
}

TDPoint TDgnObj::Dgn3DToWorld(const TDPoint3D& bo) const {
    return TransformDP(TrObj->ToWorld, {Vax(bo.X), Vax(bo.Y)});
}

TDPoint3D TDgnObj::DgnDToWorld(const TDPoint& bo) const {
    const TDPoint w = Dgn2DToWorld(bo);
    return {w.X, w.Y, 0};
}

TDPoint3D TDgnObj::DgnDToWorld(const TDPoint3D& bo) const {
    const TDPoint w = Dgn3DToWorld(bo);
    return {w.X, w.Y, Vax(bo.Z) / U + GlOr_Z};
}

// The axes are exchanged and negated: with U = 1000 and zero offsets, world (10, 20) gives
// (-20000, -10000). The result is an unrounded native double, not in the stored VAX form.
void TDgnObj::WorldToDgn(const TDPoint& XY, TDPoint& bo) const {
    bo = {-XY.Y * U + DgnV.GOXUOR, -XY.X * U + DgnV.GOYUOR};
}

void TDgnObj::WorldToDgn3D(const TDPoint3D& XY, TDPoint3D& bo) const {
    bo = {-XY.Y * U + DgnV.GOXUOR, -XY.X * U + DgnV.GOYUOR, XY.Z * U + DgnV.GOZUOR};
}

void TDgnObj::XYToDgnD(double X, double Y, TDPoint& bo) const {
    bo = {-Y * mmToE_U + DgnV.GOXUOR, -X * mmToE_U + DgnV.GOYUOR};
}

void TDgnObj::XYToDgnL(double X, double Y, TLPoint& bo) const {
    TDPoint d;
    XYToDgnD(X, Y, d);
    bo = {DgnSatRound(d.X), DgnSatRound(d.Y)};
}

void TDgnObj::DejBod(const TLPoint& bo, TLPoint& b) const {
    const double x = Stored(bo.X), y = Stored(bo.Y);
    b = {DgnSatRound(-y / mmToE_U + DgnV.GOXUOR), DgnSatRound(-x / mmToE_U + DgnV.GOYUOR)};
}

void TDgnObj::DejBodD(const TDPoint& bo, TLPoint& b) const {
    const double x = Vax(bo.X), y = Vax(bo.Y);
    b = {DgnSatRound(-y / mmToE_U + DgnV.GOXUOR), DgnSatRound(-x / mmToE_U + DgnV.GOYUOR)};
}

TDPoint TDgnObj::WorldToDP(const TDPoint& bo) const {
    return TransformDP(FromWorld(), bo);
}

TLPoint TDgnObj::WorldToXY(const TDPoint& bo) const {
    TLPoint p;
    DgnWorldToXY(FromWorld(), &bo, 1, &p);
    return p;
}

const T2DTransf& TDgnObj::FromWorld() const {
    return TrObj->FromWorld;
}

// Rounds each transformed point to integers; xy must have room for n points. WorldToXY calls it
// with n = 1, so single points and whole arrays round alike.
void DgnWorldToXY(const T2DTransf& t, const TDPoint* bo, size_t n, TLPoint* xy) {
    for (size_t i = 0; i < n; ++i) {
        const TDPoint d = TransformDP(t, bo[i]);
        xy[i] = {DgnSatRound(d.X), DgnSatRound(d.Y)};
    }
}

TLPoint3D TDgnObj::WorldToXYZ(const TDPoint3D& bo) const {
    if (!std::isfinite(bo.Z) || bo.Z == UndefCoord)
        return {DgnSatRound(-bo.Y), DgnSatRound(-bo.X), DgnSatRound(-bo.Z)};
    const TLPoint p = WorldToXY({bo.X, bo.Y});
    return {p.X, p.Y, TrObj->ToLong(bo.Z - GlOr_Z)};
}

// The code is 2, plus 6 for 16 or 12 for 32, less 1 for 64 or 2 for 128: 144 = 128 + 16 gives 2 +
// 6 - 2 = 6. Zero and unlisted values give 2.
uint8_t TDgnObj::Kt2ToDgnCentr(int32_t Kt2) {
    switch (Kt2) {
    case 16:
        return 8;
    case 32:
        return 14;
    case 64:
        return 1;
    case 80:
        return 7;
    case 96:
        return 13;
    case 128:
        return 0;
    case 144:
        return 6;
    case 160:
        return 12;
    default:
        return 2;
    }
}

// Measures

void TDgnObj::ElemVertices(const TDgnElement& El, std::vector<TDPoint>& V) const {
    const int32_t typ = El.ElTyp;
    // Types above 100 are the 3D ones with three coordinates a vertex; the third is stepped over,
    // so lengths and areas are those of the plan.
    const int32_t step = typ > 100 ? 12 : 8;
    if (El.ElLen < 38 || El.ElLen > DgnMaxElemBytes)
        return;
    // The stored count is cut to the vertices that fit in the element: 70 bytes in 2D hold (70 -
    // 38) / 8 = 4, even if the count says 10. V is added to, not cleared, which PlochaElem uses to
    // join components.
    const int32_t n = std::min<int32_t>(DgnLoadU16(&El.E[36]), (El.ElLen - 38) / step);
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* p = &El.E[38 + step * i];
        V.push_back(XYToWorld({DgnStoredInt(DgnLoadU32(p)), DgnStoredInt(DgnLoadU32(p + 4))}));
    }
}

int32_t TDgnObj::ComponentCount(const TDgnElement& El) const {
    if (El.ElLen < 40 || El.ElLen > DgnMaxElemBytes)
        return 0;
    // A count that runs past the last record is cut: a header at index 10 of 12 records has at
    // most 2 components.
    return std::max(0, std::min<int32_t>(DgnLoadU16(&El.E[38]), CountRec() - El.El_Ind));
}

double TDgnObj::DelkaJednoho(const TDgnElement& El) const {
    const auto has = [&El](int32_t n) { return El.ElLen >= n && El.ElLen <= DgnMaxElemBytes; };
    const auto point = [&El, this](int32_t ofs) {
        return XYToWorld({DgnStoredInt(DgnLoadU32(&El.E[ofs])), DgnStoredInt(DgnLoadU32(&El.E[ofs + 4]))});
    };
    const auto real = [&El](int32_t ofs) { return VaxDToDouble(&El.E[ofs]); };
    switch (El.ElTyp) {
    case 3:
        return has(52) ? DistDP(point(36), point(44)) : 0;
    case 103:
        return has(60) ? DistDP(point(36), point(48)) : 0;
    case 4:
    case 6:
    case 104:
    case 106: {
        std::vector<TDPoint> v;
        ElemVertices(El, v);
        double d = 0;
        for (size_t i = 1; i < v.size(); ++i)
            d += DistDP(v[i - 1], v[i]);
        return d;
    }
    case 15:
    case 115:
        // The semi-axes are brought to world units by U before integration, so the 0.01 tolerance
        // of ArcLength is in world units too.
        return has(52) ? ArcLength(real(36) / U, real(44) / U, 0, 2 * std::numbers::pi) : 0;
    case 16:
    case 116:
        return has(60) ? ArcLength(real(44) / U, real(52) / U, DgnAngleToRad(DgnLoadU32(&El.E[36])),
                                   DgnAngleToRad(DgnLoadU32(&El.E[40])))
                       : 0;
    default:
        return 0;
    }
}

double TDgnObj::DelkaElem(TDgnElement& El) {
    const int32_t typ = El.ElTyp;
    if (typ != 12 && typ != 14 && typ != 112 && typ != 114)
        return DelkaJednoho(El);
    double d = 0;
    // El may be the shared Elem, which the loop overwrites. The index is therefore kept here, and
    // the header is read again at the end so that the caller gets its element back.
    const int32_t header = El.El_Ind;
    const int32_t n = ComponentCount(El);
    for (int32_t i = 1; i <= n; ++i)
        if (GetElement(header + i, Elem))
            d += DelkaJednoho(Elem);
    GetElement(header, El);
    return d;
}

double TDgnObj::PlochaElem(TDgnElement& El) {
    const int32_t typ = El.ElTyp;
    std::vector<TDPoint> v;
    if (typ == 4 || typ == 6 || typ == 104 || typ == 106) {
        ElemVertices(El, v);
    } else if (typ == 14 || typ == 114) {
        // The vertices of all line and shape components are joined in file order into one ring;
        // components of other types, such as arcs, add none.
        const int32_t header = El.El_Ind;
        const int32_t n = ComponentCount(El);
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t ct = GetElement(header + i, Elem) ? Elem.ElTyp : 0;
            if (ct == 4 || ct == 6 || ct == 104 || ct == 106)
                ElemVertices(Elem, v);
        }
        GetElement(header, El);
    }
    if (v.empty())
        return 0;
    double a = 0;
    size_t taken = 1;
    bool closed = false;
    for (size_t i = 1; i < v.size() && !closed; ++i) {
        // The trapezoids between each edge and the X axis sum to a signed area: the square (0,0),
        // (10,0), (10,10), (0,10) gives +100, and the same square run clockwise gives -100.
        a += (v[i - 1].X - v[i].X) * (v[i - 1].Y + v[i].Y) / 2;
        ++taken;
        // The ring ends at the first vertex that returns to the start within 0.001; later vertices
        // are ignored.
        closed = DPointsNear(v[i], v[0], 0.001);
    }
    // An open outline has no area. The smallest ring is a triangle with its first point repeated,
    // four vertices, hence more than 3.
    return closed && taken > 3 ? a : 0;
}

} // namespace tarvo
