// Vertices, rings, arcs and circles: vertex addressing and counts, the parallel offset, the rings of
// areals, image and position points, extra vertex data, deleting vertices and the circle radius. No
// operation raises for a bad index: getters answer their failure values and setters do nothing.
#include "store/DWorkObj.h"

#include "foundation/DMath.h"   // RoundToPow10
#include "pointlists/SezObj0.h" // TKokExtra_D
#include "store/DWorkObj_Vert.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// Types whose vertices carry a position point.
bool HasPolVert(uint8_t code, bool areas) {
    return code == 111 || code == 115 || (areas && code == 114);
}

} // namespace

uint8_t TElemObj::Code() const {
    return TypeCode(eh().Typ);
}

bool TElemObj::LineView(TLineBodyView& v) const {
    return HasLineBody(Code()) && ViewLineBody(FPel.get() + ElemHeadLen, BodyAvail(), PlHdrLen(), v, false);
}

int32_t TElemObj::ArealField(int32_t TArealLayout::*field) const {
    const TArealLayout l = ArealLayoutOf(Code(), ed(), BodyAvail());
    return BodyAt<int32_t>(size_t(l.*field));
}

// Counts and sizes

int32_t TElemObj::VertSize() const {
    const uint8_t code = Code();
    if (HasLineBody(code))
        return BodyAt<uint8_t>(0);
    if (IsArealType(code))
        return BodyAt<uint8_t>(size_t(ArealLayoutOf(code, ed(), BodyAvail()).lenVOfs));
    return 0;
}

void TElemObj::SetVertSize(int32_t v) {
    const uint8_t code = Code();
    if (HasLineBody(code)) {
        if (BodyAt<uint8_t>(0) == uint8_t(v) && BodyAt<uint16_t>(2) == 0)
            return;
        SetBodyAt<uint8_t>(0, uint8_t(v));
        SetBodyAt<uint16_t>(2, 0);
        ComputeDataLen();
        ElStat |= esGeom;
    } else if (IsArealType(code)) {
        SetBodyField<uint8_t>(size_t(ArealLayoutOf(code, ed(), BodyAvail()).lenVOfs), uint8_t(v), esGeom);
    }
}

int32_t TElemObj::ExtSize() const {
    const uint8_t code = Code();
    return HasLineBody(code) || IsArealType(code) ? VertSize() - 20 : 0;
}

int32_t TElemObj::nVertex() const {
    const uint8_t code = Code();
    if (HasLineBody(code))
        return BodyAt<uint16_t>(2);
    if (IsArealType(code))
        return ArealField(&TArealLayout::countVertOfs);
    return 0;
}

void TElemObj::SetnVertex(int32_t n) {
    const uint8_t code = Code();
    if (HasLineBody(code)) {
        ReserveVerts(n);
        SetBodyAt<uint16_t>(2, uint16_t(n));
        if (IsLineType(code))
            ComputeDataLen();
    } else if (IsArealType(code)) {
        SetBodyAt<int32_t>(size_t(ArealLayoutOf(code, ed(), BodyAvail()).countVertOfs), n);
    } else {
        return;
    }
    ElStat |= esGeom;
}

void TElemObj::ReserveVerts(int32_t n) {
    SetDataMemL(ElemHeadLen + PlHdrLen() + std::max(n, 0) * BodyAt<uint8_t>(0));
}

void TElemObj::IncVertCount() {
    const uint16_t n = uint16_t(BodyAt<uint16_t>(2) + 1);
    ReserveVerts(n);
    SetBodyAt<uint16_t>(2, n);
    ComputeDataLen();
    ElStat |= esGeom;
}

double TElemObj::PlOdsaz() const {
    return IsLineType(Code()) && PlHdrLen() != 4 ? BodyAt<int16_t>(4) * 0.01 : 0;
}

void TElemObj::SetPlOdsaz(double v) {
    if (!IsLineType(Code()) || PlHdrLen() != 6 || v == PlOdsaz())
        return;
    const double r = std::nearbyint(v * 100);
    const int16_t o = r >= -32768 && r <= 32767 ? int16_t(r) : v > 0 ? int16_t(32767) : int16_t(-32767);
    SetBodyAt<int16_t>(4, o);
    ElStat |= esGeom;
}

// Rings

int32_t TElemObj::AreaLines() const {
    return IsArealType(Code()) ? ArealField(&TArealLayout::countPlOfs) : 0;
}

int32_t TElemObj::AreaDatLen() const {
    return IsArealType(Code()) ? ArealField(&TArealLayout::lenPlOfs) : 0;
}

const uint8_t* TElemObj::GetAreaPl(int32_t k) const {
    if (!IsArealType(Code()))
        return nullptr;
    const int64_t avail = BodyAvail();
    const int64_t at = ArealRingOfs(ArealLayoutOf(Code(), ed(), avail), ed(), avail, k);
    return at < 0 ? nullptr : ed() + at;
}

const uint8_t* TElemObj::GetAreaAtr(int32_t k) const {
    const uint8_t* ring = GetAreaPl(k);
    if (!ring)
        return nullptr;
    const TElemHdr h = LoadBytes<TElemHdr>(ring);
    const int64_t atr = (ring - ed()) + ElemHeadLen + h.DLen;
    return h.ALen_ == 0 || atr + h.ALen_ > BodyAvail() ? nullptr : ed() + atr;
}

bool TElemObj::RingView(int32_t k, TLineBodyView& v) const {
    const uint8_t* ring = GetAreaPl(k);
    if (!ring)
        return false;
    const int32_t dlen = LoadBytes<int32_t>(ring + 24);
    if (!ViewLineBody(ring + ElemHeadLen, dlen, PlHdrLen(), v, false))
        return false;
    // The vertices are read at the areal's vertex size.
    v.lenV = VertSize();
    return v.n == 0 || (v.lenV >= VertZOfs + 4 && PlHdrLen() + int64_t(v.n) * v.lenV <= dlen);
}

int32_t TElemObj::GetAreaVertPtr(uint8_t*& rec, int32_t i) {
    rec = nullptr;
    if (!IsArealType(Code()) || i < 0 || i >= nVertex())
        return -1;
    int32_t before = 0;
    TLineBodyView v;
    for (int32_t k = 0; RingView(k, v); ++k) {
        if (i < before + v.n) {
            rec = v.Vert(i - before);
            return k;
        }
        before += v.n;
    }
    return -1;
}

int32_t TElemObj::GetAreaVert(std::span<uint8_t> rec, int32_t i) {
    uint8_t* p = nullptr;
    const int32_t k = GetAreaVertPtr(p, i);
    if (k >= 0)
        std::memcpy(rec.data(), p, std::min(rec.size(), size_t(VertSize())));
    return k;
}

void TElemObj::AreaAddPl(TElemObj& obj) {
    const uint8_t code = Code();
    if (!IsArealType(code) || obj.eh().Typ == 134 || obj.eh().Typ == 140)
        return;
    const TArealLayout l = ArealLayoutOf(code, ed(), BodyAvail());
    const int32_t count = BodyAt<int32_t>(size_t(l.countPlOfs));
    const int32_t lenPl = BodyAt<int32_t>(size_t(l.lenPlOfs));
    const std::span<const uint8_t> pel = obj.PelSpan(), atr = obj.AtrSpan();
    const int64_t ringLen = int64_t(pel.size() + atr.size());
    const int64_t data = l.tableOfs + 4 * int64_t(count);
    if (count < 0 || lenPl < 0 || data + lenPl > BodyAvail())
        return; // a damaged areal takes no ring
    SetDataMemL(int32_t(ElemHeadLen + data + 4 + lenPl + ringLen));

    obj.ComputeArea();
    const double a = obj.GetArea(); // the image area, whatever the quality
    double area = BodyAt<double>(size_t(l.lenVOfs) - 8);
    if (code == 114) {
        const double areaPol = obj.GetAreaPol();
        const bool gpu = obj.JeAreaPol() == IsGpu;
        double gp = BodyAt<double>(46);
        if (count == 0) {
            area = a;
            gp = gpu ? areaPol : 0;
        } else {
            area -= std::fabs(a);
            gp = gpu && gp != 0 ? gp - std::fabs(areaPol) : 0;
        }
        SetBodyAt<double>(46, gp);
    } else {
        area += a;
    }
    SetBodyAt<double>(size_t(l.lenVOfs) - 8, area);
    if (count == 0)
        eh().LimL = obj.eh().LimL;

    uint8_t* body = ed();
    if (count > 0)
        std::memmove(body + data + 4, body + data, size_t(lenPl));
    StoreBytes<uint32_t>(body + data, uint32_t(lenPl));
    std::memcpy(body + data + 4 + lenPl, pel.data(), pel.size());
    std::memcpy(body + data + 4 + lenPl + pel.size(), atr.data(), atr.size());
    StoreBytes<int32_t>(body + l.countPlOfs, count + 1);
    StoreBytes<int32_t>(body + l.countVertOfs, LoadBytes<int32_t>(body + l.countVertOfs) + obj.nVertex());
    StoreBytes<int32_t>(body + l.lenPlOfs, int32_t(lenPl + ringLen));
    ComputeDataLen();
    ElStat |= esGeom;
}

// Vertex addressing

int32_t TElemObj::GetVertPtr(uint8_t*& rec, int32_t i) {
    if (IsArealType(Code()))
        return GetAreaVertPtr(rec, i) >= 0 ? i : -1;
    rec = nullptr;
    TLineBodyView v;
    if (!LineView(v) || i < 0 || i >= v.n)
        return -1;
    rec = v.Vert(i);
    return i;
}

const uint8_t* TElemObj::VertPtr(int32_t i) const {
    uint8_t* p = nullptr;
    const_cast<TElemObj*>(this)->GetVertPtr(p, i);
    return p;
}

uint8_t* TElemObj::LineVert(int32_t i) {
    TLineBodyView v;
    return LineView(v) && i >= 0 && i < v.n ? v.Vert(i) : nullptr;
}

bool TElemObj::GetExtN(TKokExtra_D& ex, int32_t i) const {
    TLineBodyView v;
    if (ExtSize() <= 0 || !LineView(v) || i < 0 || i >= v.n)
        return false;
    const uint8_t* p = v.Vert(i) + VertExtOfs;
    if (HasPolVert(Code(), false)) {
        std::memcpy(&ex, p, sizeof ex);
        return true;
    }
    ex = TKokExtra_D{};
    ex.cbN.Kat = -1;
    ex.cbN.c3 = LoadBytes<GseTklc>(p);
    if (v.lenV >= int32_t(sizeof(TPlVertCB1))) {
        ex.KK = {int8_t(p[6]), 0};
        ex.batr = p[7];
    }
    return true;
}

bool TElemObj::GetExt(std::span<uint8_t> ext, int32_t i) const {
    TLineBodyView v;
    if (ExtSize() <= 0 || !LineView(v) || i < 0 || i >= v.n)
        return false;
    std::memcpy(ext.data(), v.Vert(i) + VertExtOfs, std::min(ext.size(), size_t(ExtSize())));
    return true;
}

// Deleting vertices

void TElemObj::DelVert(int32_t i) {
    TLineBodyView v;
    if (!LineView(v) || i < 0 || i >= v.n)
        return;
    const int32_t n = v.n;
    const bool closed = v.XYL(0) == v.XYL(n - 1);
    const uint8_t d = v.Kind(i);
    bool arcSeen = false;
    int32_t e = 0;
    if (IsArcKind(d)) {
        arcSeen = true;
        for (int32_t k = i - 1; k >= 1 && IsArcKind(v.Kind(k)); --k)
            ++e;
    }
    const uint8_t g = i + 1 < n - 1 ? v.Kind(i + 1) : 0;
    arcSeen |= IsArcKind(g);

    if (i < n - 1)
        std::memmove(v.Vert(i), v.Vert(i + 1), size_t(n - 1 - i) * size_t(v.lenV));
    SetBodyAt<uint16_t>(2, uint16_t(n - 1));
    v.n = n - 1;
    auto setKind = [&](int32_t k, uint8_t kind) {
        if (k >= 0 && k < v.n)
            v.Vert(k)[VertGeoOfs] = uint8_t((v.Geo(k) & 0xF0) | kind);
    };
    if (arcSeen) {
        setKind(i, 1);
        if (d == 3 || g == 3) {
            for (int32_t k = 0; k < 3 && k < v.n; ++k)
                v.Vert(k)[VertGeoOfs] = k == 0 ? 0 : 1;
        } else if (e % 2 == 1) {
            setKind(i - 1, 1);
            if (i < n - 2)
                setKind(i + 1, 1);
        } else if (d < 2) {
            setKind(i + 1, 1);
        }
    }
    if (i == 0)
        setKind(0, 0);
    const uint8_t code = Code();
    if ((code == 6 || code == 111) && v.n > 0) {
        if (i == 0)
            StoreBytes(v.Vert(v.n - 1) + VertXYLOfs, v.XYL(0));
        else if (closed && i == n - 1)
            StoreBytes(v.Vert(0) + VertXYLOfs, v.XYL(v.n - 1));
    }
    ComputeDataLen();
    ElStat |= esGeom;
}

void TElemObj::DelVert(int32_t i, int32_t kolik) {
    TLineBodyView v;
    if (!LineView(v) || i < 0 || kolik < 0 || int64_t(i) + kolik > v.n)
        return;
    std::memmove(v.Vert(i), v.Vert(i + kolik), size_t(v.n - i - kolik) * size_t(v.lenV));
    SetBodyAt<uint16_t>(2, uint16_t(v.n - kolik));
    ComputeDataLen();
    ElStat |= esGeom;
}

// Image and position points

TLPoint TElemObj::GetLXY(int32_t i) const {
    const uint8_t* p = VertPtr(i);
    return p ? LoadBytes<TLPoint>(p + VertXYLOfs) : TLPoint{};
}

void TElemObj::SetLXY(int32_t i, const TLPoint& pt) {
    uint8_t* p = LineVert(i);
    if (!p || LoadBytes<TLPoint>(p + VertXYLOfs) == pt)
        return;
    StoreBytes(p + VertXYLOfs, pt);
    ElStat |= esGeom;
}

TDPoint TElemObj::GetXY(int32_t i) const {
    return Tr().LP_DP(GetLXY(i));
}

TVertReader::TVertReader(const TElemObj& el)
    : FEl(el), FLine(!IsArealType(el.Code()) && el.LineView(FV)), FLineAtr(IsLineType(el.Code())) {}

TDPoint TVertReader::XY(int32_t i) const {
    if (!FLine)
        return FEl.GetXY(i);
    const uint8_t* p = Vert(i);
    return FEl.Tr().LP_DP(p ? LoadBytes<TLPoint>(p + VertXYLOfs) : TLPoint{});
}

TLPoint TVertReader::LXY(int32_t i) const {
    if (!FLine)
        return FEl.GetLXY(i);
    const uint8_t* p = Vert(i);
    return p ? LoadBytes<TLPoint>(p + VertXYLOfs) : TLPoint{};
}

TLPoint TVertReader::LXYpol(int32_t i) const {
    if (!FLine)
        return FEl.GetLXYpol(i);
    const uint8_t* p = HasPolVert(FEl.Code(), true) ? Vert(i) : nullptr;
    return p ? LoadBytes<TLPoint>(p + offsetof(TLyxVert_2, XYLpol)) : UndefLPoint;
}

uint8_t TVertReader::Geom(int32_t i) const {
    if (!FLine)
        return FEl.GetGeom(i);
    const uint8_t* p = Vert(i);
    return p && FV.lenV > VertGeoOfs ? p[VertGeoOfs] : 0;
}

uint32_t TVertReader::LineAtrG(int32_t i) const {
    if (!FLineAtr || !FLine)
        return FEl.GetLineAtrG(i);
    const uint8_t* p = Vert(i);
    return p ? LoadBytes<TLineAtr>(p + VertGeoOfs).G() : 0;
}

void TElemObj::SetXY(int32_t i, const TDPoint& pt) {
    SetLXY(i, Tr().DP_LP(pt));
}

TLPoint TElemObj::GetLXYpol(int32_t i) const {
    const uint8_t* p = HasPolVert(Code(), true) ? VertPtr(i) : nullptr;
    return p ? LoadBytes<TLPoint>(p + offsetof(TLyxVert_2, XYLpol)) : UndefLPoint;
}

namespace {

// Bit 15 of StatV follows the position point; bit 14 goes with it when it is undefined.
uint16_t StatVFor(uint16_t statV, const TLPoint& pol) {
    return pol.Y == UndefCoordL ? uint16_t(statV & 0x3FFF) : uint16_t(statV | 0x8000);
}

} // namespace

void TElemObj::SetLXYpol(int32_t i, const TLPoint& pt) {
    uint8_t* p = HasPolVert(Code(), false) ? LineVert(i) : nullptr;
    if (!p)
        return;
    const TLPoint old = LoadBytes<TLPoint>(p + offsetof(TLyxVert_2, XYLpol));
    if (pt.Y != UndefCoordL && old.Y != UndefCoordL && pt == old)
        return;
    StoreBytes(p + offsetof(TLyxVert_2, XYLpol), pt);
    uint8_t* statV = p + offsetof(TLyxVert_2, StatV);
    StoreBytes(statV, StatVFor(LoadBytes<uint16_t>(statV), pt));
    ElStat |= esGeom;
}

TDPoint TElemObj::GetXYpol(int32_t i) const {
    return Tr().LP_DP(GetLXYpol(i));
}

void TElemObj::SetXYpol(int32_t i, const TDPoint& pt) {
    SetLXYpol(i, Tr().DP_LP(pt));
}

void TElemObj::GetXyObrPol(int32_t i, TDPoint& obr, TDPoint& pol) const {
    const uint8_t* p = VertPtr(i);
    if (!p) {
        obr = {0, 0};
        pol = UndefDPoint;
        return;
    }
    obr = Tr().LP_DP(LoadBytes<TLPoint>(p + VertXYLOfs));
    pol = HasPolVert(Code(), true) ? Tr().LP_DP(LoadBytes<TLPoint>(p + offsetof(TLyxVert_2, XYLpol))) : UndefDPoint;
}

void TElemObj::SetXyObrPol(int32_t i, const TDPoint& obr, const TDPoint& pol) {
    uint8_t* p = nullptr;
    if (GetVertPtr(p, i) < 0)
        return;
    bool changed = false;
    const TLPoint lobr = Tr().DP_LP(obr);
    if (!(LoadBytes<TLPoint>(p + VertXYLOfs) == lobr)) {
        StoreBytes(p + VertXYLOfs, lobr);
        changed = true;
    }
    if (HasPolVert(Code(), true)) {
        const TLPoint lpol = Tr().DP_LP(pol);
        if (!(LoadBytes<TLPoint>(p + offsetof(TLyxVert_2, XYLpol)) == lpol)) {
            StoreBytes(p + offsetof(TLyxVert_2, XYLpol), lpol);
            // The whole status word is replaced.
            StoreBytes<uint16_t>(p + offsetof(TLyxVert_2, StatV), pol.Y != UndefCoord ? 0x8000 : 0);
            changed = true;
        }
    }
    if (changed)
        ElStat |= esGeom;
}

void TElemObj::TestStatV(int32_t i) {
    uint8_t* p = HasPolVert(Code(), false) ? LineVert(i) : nullptr;
    if (!p)
        return;
    uint8_t* statV = p + offsetof(TLyxVert_2, StatV);
    const uint16_t old = LoadBytes<uint16_t>(statV);
    const bool defined = LoadBytes<TLPoint>(p + offsetof(TLyxVert_2, XYLpol)).Y != UndefCoordL;
    uint16_t s = old;
    if (!defined && (old & 0x8000))
        s = uint16_t(old & 0x3FFF);
    else if (defined && !(old & 0x8000))
        s = uint16_t(old | 0x8000);
    if (s == old)
        return;
    StoreBytes(statV, s);
    ElStat |= esGeom;
}

// Ellipses and arcs

TDPoint TElemObj::ElipXYD() const {
    return Tr().LP_DP(BodyAt<TLPoint>(0));
}

double TElemObj::ElipRot() const {
    return BodyAt<double>(offsetof(TMElipse2d, rot));
}

double TElemObj::ElipA() const {
    return BodyAt<double>(offsetof(TMElipse2d, pri));
}

double TElemObj::ElipB() const {
    return BodyAt<double>(offsetof(TMElipse2d, sec));
}

double TElemObj::ArcSt() const {
    return Code() == 16 ? BodyAt<double>(offsetof(TMArc2d, st)) : 0;
}

double TElemObj::ArcSw() const {
    return Code() == 16 ? BodyAt<double>(offsetof(TMArc2d, sw)) : 0;
}

// The circle radius

void TElemObj::SetR_KruhL(int32_t v) {
    const uint8_t* rec = nullptr;
    const bool has = GetPElAtr(atRadius, rec) >= 0;
    uint8_t* r = has ? FAtr.get() + (rec - FAtr.get()) : nullptr;
    if (v == UndefCoordL) {
        if (!has)
            return;
        StoreBytes<uint16_t>(r + 2, atRadius | atDeleted);
    } else {
        if (v == FR_Kruh)
            return;
        if (!has) {
            AddElAtrI32(atRadius, v);
            return;
        }
        if (LoadBytes<uint16_t>(r) < sizeof(TElAtr_hdr) + 4)
            return;
        StoreBytes<int32_t>(r + sizeof(TElAtr_hdr), v);
    }
    GetElemAtr();
    ElStat |= esAtr;
}

int32_t TElemObj::RadiusKL() const {
    if (FR_Kruh != UndefCoordL)
        return FR_Kruh;
    const uint8_t* p = VertPtr(0);
    return p ? LoadBytes<int32_t>(p + VertZOfs) : 0;
}

double TElemObj::RadiusK() const {
    return Tr().ToDouble(RadiusKL());
}

void TElemObj::OrizniDP(TDPoint& p) const {
    const int8_t e = int8_t(-(Own ? Own->DesMist : 2));
    p.X = RoundToPow10(e, p.X);
    p.Y = RoundToPow10(e, p.Y);
}

} // namespace tarvo
