// Vertex editing: the indexed vertex properties, the conversions between the extended 49-byte form
// callers exchange and the short form of 12-digit lines, adding and inserting vertices, reversing a line,
// and small tests over the vertices. Every access checks the index and the body bytes present; outside,
// getters answer their defaults and setters do nothing.
#include "store/DWorkObj.h"

#include "display/PixHled_Lists.h"        // TPrusRovOsXObj
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "platform/Format.h"
#include "pointlists/SezObj0.h" // TKokExtra_D, TDSezRec_2

#include <cmath>
#include <cstdlib>
#include <vector>

namespace tarvo {

namespace {

bool IsExtLine(uint8_t code) {
    return code == 111 || code == 115;
}

// The class of a short vertex from a quality code.
uint8_t ShortClass(const TKK2Rec& kk) {
    return uint8_t(std::abs(int32_t(kk.K_O)));
}

// The short form of an extended record: the first 20 bytes, the number's three parts, the class, the
// attribute byte.
TPlVertCB1 ToShortVert(const TLyxVert_2& v) {
    TPlVertCB1 s;
    s.PL = v.PL;
    s.cb = v.cbN.c3;
    s.tp = ShortClass(v.KK);
    s.batr = v.batr;
    return s;
}

} // namespace

bool TElemObj::QualityStored() const {
    return (Own ? Own->Hdr0.hdrM.VykVer1 : 5) > 3;
}

uint8_t* TElemObj::EditVert(int32_t i) {
    return IsLineType(Code()) ? LineVert(i) : nullptr;
}

const uint8_t* TElemObj::EditVertR(int32_t i) const {
    return IsLineType(Code()) ? const_cast<TElemObj*>(this)->LineVert(i) : nullptr;
}

// Plain vertex records

TPlVert TElemObj::GetPlVert(int32_t i) const {
    TPlVert v;
    if (const uint8_t* p = EditVertR(i))
        std::memcpy(&v, p, sizeof v);
    return v;
}

void TElemObj::SetPlVert(int32_t i, const TPlVert& v) {
    if (uint8_t* p = EditVert(i)) {
        std::memcpy(p, &v, sizeof v);
        ElStat |= esGeom;
    }
}

template <class T> T TElemObj::GetShortRec(int32_t i) const {
    T v;
    const uint8_t code = Code();
    const uint8_t* p = code == 6 || code == 121 || code == 123 ? VertPtr(i) : nullptr;
    if (p && VertSize() >= int32_t(sizeof(T)))
        std::memcpy(&v, p, sizeof v);
    else
        v = T{};
    return v;
}

template <class T> void TElemObj::SetShortRec(int32_t i, const T& v) {
    const uint8_t code = Code();
    uint8_t* p = code == 6 || code == 121 ? LineVert(i) : nullptr;
    if (p && VertSize() >= int32_t(sizeof(T))) {
        std::memcpy(p, &v, sizeof v);
        ElStat |= esGeom;
    }
}

TPlVertCB TElemObj::GetPlVertCB(int32_t i) const {
    return GetShortRec<TPlVertCB>(i);
}

void TElemObj::SetPlVertCB(int32_t i, const TPlVertCB& v) {
    SetShortRec(i, v);
}

TPlVertCB1 TElemObj::GetPlVertCB1(int32_t i) const {
    return GetShortRec<TPlVertCB1>(i);
}

void TElemObj::SetPlVertCB1(int32_t i, const TPlVertCB1& v) {
    SetShortRec(i, v);
}

TPDVert TElemObj::GetPDVert(int32_t i) const {
    TPDVert d;
    if (!EditVertR(i))
        return d;
    const TPlVert v = GetPlVert(i);
    d.Pid = v.Pid;
    d.XYD = Tr().LP_DP(v.XYL);
    d.ZD = Tr().ToDouble(v.Z);
    d.Atr = v.Atr;
    return d;
}

void TElemObj::SetPDVert(int32_t i, const TPDVert& d) {
    if (!EditVert(i))
        return;
    TPlVert v;
    v.Pid = d.Pid;
    v.XYL = Tr().DP_LP(d.XYD);
    v.Z = Tr().ToLong(d.ZD);
    v.Atr = d.Atr;
    SetPlVert(i, v);
}

// Line attributes

uint32_t TElemObj::GetLineAtrG(int32_t i) const {
    const uint8_t* p = EditVertR(i);
    return p ? LoadBytes<TLineAtr>(p + VertGeoOfs).G() : 0;
}

void TElemObj::SetLineAtrG(int32_t i, uint32_t g) {
    if (uint8_t* p = EditVert(i)) {
        TLineAtr a;
        a.SetG(g);
        StoreBytes(p + VertGeoOfs, a);
        ElStat |= esBody;
    }
}

TLineAtr TElemObj::GetLineAtr(int32_t i) const {
    TLineAtr a;
    a.SetG(GetLineAtrG(i));
    return a;
}

void TElemObj::SetLineAtr(int32_t i, const TLineAtr& a) {
    SetLineAtrG(i, a.G());
}

uint8_t TElemObj::GetLineAtrS(int32_t i) const {
    const uint8_t* p = EditVertR(i);
    return p ? p[VertAtrSOfs] : 0;
}

void TElemObj::SetLineAtrS(int32_t i, uint8_t v) {
    if (uint8_t* p = EditVert(i)) {
        p[VertAtrSOfs] = v;
        ElStat |= esBody;
    }
}

bool TElemObj::SetVertByte(int32_t i, int32_t ofs, uint8_t v, uint16_t mark) {
    uint8_t* p = EditVert(i);
    if (!p || p[ofs] == v)
        return false;
    p[ofs] = v;
    ElStat |= mark;
    return true;
}

uint8_t TElemObj::GetGeom(int32_t i) const {
    const uint8_t* p = VertPtr(i);
    return p && VertSize() > VertGeoOfs ? p[VertGeoOfs] : 0;
}

void TElemObj::SetGeom(int32_t i, uint8_t v) {
    SetVertByte(i, VertGeoOfs, v, esGeom);
}

uint8_t TElemObj::GetTypCary(int32_t i) const {
    const uint8_t* p = EditVertR(i);
    return p ? p[VertPenSOfs] : 0;
}

void TElemObj::SetTypCary(int32_t i, uint8_t v) {
    SetVertByte(i, VertPenSOfs, v, esGeom);
}

uint8_t TElemObj::GetSilaCary(int32_t i) const {
    const uint8_t* p = EditVertR(i);
    return p ? p[VertPenWOfs] : 0;
}

void TElemObj::SetSilaCary(int32_t i, uint8_t v) {
    SetVertByte(i, VertPenWOfs, v, esGeom);
}

// Point id, heights, numbers

template <class T> bool TElemObj::SetVertField(int32_t i, int32_t ofs, const T& v, uint16_t mark) {
    uint8_t* p = EditVert(i);
    if (!p || LoadBytes<T>(p + ofs) == v)
        return false;
    StoreBytes(p + ofs, v);
    ElStat |= mark;
    return true;
}

int32_t TElemObj::GetVePID(int32_t i) const {
    const uint8_t* p = EditVertR(i);
    return p ? LoadBytes<int32_t>(p) : 0;
}

void TElemObj::SetVePID(int32_t i, int32_t v) {
    SetVertField(i, 0, v, esBody);
}

int32_t TElemObj::GetVeZL(int32_t i) const {
    const uint8_t* p = EditVertR(i);
    return p ? LoadBytes<int32_t>(p + VertZOfs) : 0;
}

void TElemObj::SetVeZL(int32_t i, int32_t v) {
    SetVertField(i, VertZOfs, v, esGeom);
}

int32_t TElemObj::GetVeZLpol(int32_t i) const {
    const uint8_t* p = IsExtLine(Code()) ? EditVertR(i) : nullptr;
    return p ? LoadBytes<int32_t>(p + offsetof(TLyxVert_2, Zpol)) : UndefCoordL;
}

void TElemObj::SetVeZLpol(int32_t i, int32_t v) {
    if (IsExtLine(Code()))
        SetVertField(i, int32_t(offsetof(TLyxVert_2, Zpol)), v, esGeom);
}

TCisloBoduK TElemObj::GetVeCbN(int32_t i) const {
    TLyxVert_2 v;
    const uint8_t code = Code();
    return (IsLineType(code) || IsArealType(code)) && GetVertN(v, i) >= 0 ? v.cbN : UndefCisloBoduK;
}

void TElemObj::SetVeCbN(int32_t i, const TCisloBoduK& cb) {
    uint8_t* p = EditVert(i);
    if (!p || VertSize() < int32_t(sizeof(TPlVertCB)))
        return;
    if (IsExtLine(Code())) {
        TCisloBoduK old = LoadBytes<TCisloBoduK>(p + VertExtOfs);
        if (old.Kat == cb.Kat && old.c3 == cb.c3)
            return;
        old.Kat = cb.Kat;
        old.c3 = cb.c3;
        StoreBytes(p + VertExtOfs, old);
    } else {
        if (LoadBytes<GseTklc>(p + VertExtOfs) == cb.c3)
            return;
        StoreBytes(p + VertExtOfs, cb.c3);
    }
    ElStat |= esBody;
}

TCisloBoduKM TElemObj::GetVeCbKM(int32_t i) const {
    const TCisloBoduK k = GetVeCbN(i);
    return Own ? Own->ToCislo(k) : CisloBoduKDleTypu(RepXY(), k);
}

std::string TElemObj::GetVeCBS(int32_t i) const {
    const uint8_t* p = EditVertR(i);
    if (!p || VertSize() < int32_t(sizeof(TPlVertCB)))
        return TiskCb(GseTklc{});
    return TiskCb(LoadBytes<GseTklc>(p + (IsExtLine(Code()) ? VertExtOfs + 4 : VertExtOfs)));
}

TKokExtra_D TElemObj::GetVeExN(int32_t i) const {
    TKokExtra_D ex;
    if (!EditVertR(i) || !GetExtN(ex, i))
        ex = TKokExtra_D{};
    return ex;
}

void TElemObj::SetVeExN(int32_t i, const TKokExtra_D& ex) {
    uint8_t* p = EditVert(i);
    if (!p || ExtSize() <= 0)
        return;
    if (IsExtLine(Code())) {
        if (TXyzObj0::EqualKokExtra(ex, LoadBytes<TKokExtra_D>(p + VertExtOfs)))
            return;
        StoreBytes(p + VertExtOfs, ex);
    } else {
        TKokExtra1 stored{};
        std::memcpy(&stored, p + VertExtOfs, std::min<size_t>(sizeof stored, size_t(ExtSize())));
        if (TXyzObj0::EqualKokExtra(ex, stored))
            return;
        TKokExtra1 s{ex.cbN.c3, ShortClass(ex.KK), ex.batr};
        std::memcpy(p + VertExtOfs, &s, std::min<size_t>(sizeof s, size_t(ExtSize())));
    }
    ElStat |= esBody;
}

TKK2Rec TElemObj::GetVeKKop(int32_t i) const {
    const uint8_t* p = EditVertR(i);
    if (!p || !QualityStored() || VertSize() < int32_t(sizeof(TPlVertCB1)))
        return {3, 0};
    if (IsExtLine(Code()))
        return LoadBytes<TKK2Rec>(p + offsetof(TLyxVert_2, KK));
    return {int8_t(p[offsetof(TPlVertCB1, tp)] & 0x0F), 0};
}

void TElemObj::SetVeKKop(int32_t i, const TKK2Rec& kk) {
    if (!QualityStored() || VertSize() < int32_t(sizeof(TPlVertCB1)))
        return;
    if (IsExtLine(Code()))
        SetVertField(i, int32_t(offsetof(TLyxVert_2, KK)), kk, esBody);
    else
        SetVertByte(i, int32_t(offsetof(TPlVertCB1, tp)), ShortClass(kk), esBody);
}

uint8_t TElemObj::GetVeBatr(int32_t i) const {
    const uint8_t* p = EditVertR(i);
    if (!p || !QualityStored() || VertSize() < int32_t(sizeof(TPlVertCB1)))
        return 0;
    return p[IsExtLine(Code()) ? offsetof(TLyxVert_2, batr) : offsetof(TPlVertCB1, batr)];
}

void TElemObj::SetVeBatr(int32_t i, uint8_t v) {
    if (!QualityStored() || VertSize() < int32_t(sizeof(TPlVertCB1)))
        return;
    SetVertByte(i, int32_t(IsExtLine(Code()) ? offsetof(TLyxVert_2, batr) : offsetof(TPlVertCB1, batr)), v,
                esBody);
}

uint16_t TElemObj::GetVeStat2(int32_t i) const {
    const uint8_t* p = IsExtLine(Code()) ? EditVertR(i) : nullptr;
    return p ? LoadBytes<uint16_t>(p + offsetof(TLyxVert_2, StatV)) : 0;
}

void TElemObj::SetVeStat2(int32_t i, uint16_t v) {
    if (IsExtLine(Code()))
        SetVertField(i, int32_t(offsetof(TLyxVert_2, StatV)), v, esBody);
}

// Whole vertices

TLyxDVert_2N TElemObj::EmptyDVert() const {
    TLyxDVert_2N d;
    d.cbN = RepXY() == ss_qy15 ? TCisloBoduKM::Of(UndefCisloBoduM) : TCisloBoduKM::Of(UndefCisloBoduK);
    d.XYDpol = UndefDPoint;
    d.Zpol = UndefCoord;
    return d;
}

void TElemObj::ToDVert(const TLyxVert_2& v, bool ext, TLyxDVert_2N& d) const {
    d = TLyxDVert_2N{};
    d.Pid = v.PL.Pid;
    d.XYD = Tr().LP_DP(v.PL.XYL);
    d.ZD = Tr().ToDouble(v.PL.Z);
    d.Atr = v.PL.Atr;
    d.g = GeoKind(v.PL.Atr.geo);
    d.KK = v.KK;
    d.batr = v.batr;
    if (ext) {
        d.cbN = Own ? Own->ToCislo(v.cbN) : CisloBoduKDleTypu(RepXY(), v.cbN);
        d.XYDpol = Tr().LP_DP(v.XYLpol);
        d.Zpol = Tr().ToDouble(v.Zpol);
        d.StatV = v.StatV;
        d.tp = uint8_t(v.KK.K_P > 0 ? v.KK.K_P : std::abs(int32_t(v.KK.K_O)));
    } else {
        d.cbN = TCisloBoduKM::Of(v.cbN);
        d.XYDpol = UndefDPoint;
        d.Zpol = UndefCoord;
        d.tp = uint8_t(v.KK.K_O);
    }
}

int32_t TElemObj::GetDVertN(TLyxDVert_2N& d, int32_t i) const {
    TLyxVert_2 v;
    const uint8_t code = Code();
    if ((!IsLineType(code) && !IsArealType(code)) || GetVertN(v, i) < 0) {
        d = EmptyDVert();
        return -1;
    }
    ToDVert(v, IsExtLine(code) || code == 114, d);
    return i;
}

int32_t TElemObj::GetDVertN_Pel(std::span<const uint8_t> pel, TLyxDVert_2N& d, int32_t i) const {
    TLyxVert_2 v;
    if (pel.size() < size_t(ElemHeadLen) || !IsLineType(TypeCode(pel[0])) || GetVertN_Pel(pel, v, i) < 0) {
        d = EmptyDVert();
        return -1;
    }
    const bool ext = IsExtLine(TypeCode(pel[0]));
    ToDVert(v, ext, d);
    if (ext && v.KK.K_P == 0 && d.tp < 4)
        d.tp = 8;
    return i;
}

bool TElemObj::PutVertN(const TLyxVert_2& v, int32_t i) {
    uint8_t* p = EditVert(i);
    if (!p)
        return false;
    StoreVert(p, v);
    ElStat |= esGeom;
    return true;
}

void TElemObj::StoreVert(uint8_t* p, const TLyxVert_2& v) const {
    const size_t n = size_t(VertSize());
    if (IsExtLine(Code())) {
        std::memcpy(p, &v, std::min(n, sizeof v));
    } else {
        const TPlVertCB1 s = ToShortVert(v);
        std::memcpy(p, &s, std::min(n, sizeof s));
    }
}

int32_t TElemObj::AddVertN(const TLyxVert_2& v) {
    if (!IsLineType(Code()))
        return -1;
    IncVertCount();
    const int32_t n = nVertex();
    uint8_t* p = LineVert(n - 1);
    if (!p)
        return -1;
    StoreVert(p, v);
    ComputeDataLen();
    LRectIncludePt(v.PL.XYL, eh().LimL);
    return n - 1;
}

TLyxVert_2 TElemObj::FromDVert(const TLyxDVert_2N& d) const {
    TLyxVert_2 v;
    v.PL.Pid = d.Pid;
    v.PL.XYL = Tr().DP_LP(d.XYD);
    v.PL.Z = Tr().ToLong(d.ZD);
    v.PL.Atr = d.Atr;
    v.cbN = Own ? Own->ToCisloK(d.cbN) : ToCisloK(RepXY(), d.cbN);
    v.KK = d.KK;
    v.batr = d.batr;
    v.XYLpol = Tr().DP_LP(d.XYDpol);
    v.Zpol = Tr().ToLong(d.Zpol);
    v.StatV = d.StatV;
    return v;
}

int32_t TElemObj::AddVertN(const TLyxDVert_2N& d) {
    return AddVertN(FromDVert(d));
}

int32_t TElemObj::InsVertN(const TLyxVert_2& v, int32_t i) {
    if (!IsLineType(Code()))
        return -1;
    const int32_t old = nVertex();
    IncVertCount();
    TLineBodyView view;
    if (!LineView(view) || view.n != old + 1)
        return -1;
    const int32_t p = std::max(i + 1, 1);
    const int32_t at = std::min(p - 1, old);
    std::memmove(view.Vert(at + 1), view.Vert(at), size_t(old - at) * size_t(view.lenV));
    StoreVert(view.Vert(at), v);
    ComputeDataLen();
    LRectIncludePt(v.PL.XYL, eh().LimL);
    ElStat |= esGeom;
    return p;
}

namespace {

TLyxVert_2 VertEditEmpty() {
    TLyxVert_2 v;
    v.cbN = UndefCisloBoduK;
    v.KK = {8, 0};
    v.XYLpol = UndefLPoint;
    v.Zpol = UndefCoordL;
    return v;
}

} // namespace

int32_t TElemObj::AddDPoint(const TDSezRec_2& P, uint8_t geom) {
    TLyxVert_2 v;
    v.PL.XYL = Tr().DP_LP(P.XY);
    v.PL.Z = Tr().ToLong(P.Z);
    v.cbN = Own ? Own->ToCisloK(P.CbN) : ToCisloK(RepXY(), P.CbN);
    v.KK = P.KK;
    v.XYLpol = Tr().DP_LP(P.XYpol);
    v.Zpol = Tr().ToLong(P.Zpol);
    v.StatV = v.XYLpol.X != UndefCoordL ? 0x8000 : 0;
    v.PL.Atr.geo = nVertex() > 0 ? geom : 0;
    return AddVertN(v);
}

int32_t TElemObj::AddDPoint(const TDPoint& P, uint8_t geom) {
    TLyxVert_2 v = VertEditEmpty();
    v.PL.XYL = Tr().DP_LP(P);
    v.PL.Atr.geo = nVertex() > 0 ? geom : 0;
    return AddVertN(v);
}

TLyxVert_2 TElemObj::InsTemplate(int32_t i) {
    const int32_t n = nVertex();
    TLyxVert_2 t = VertEditEmpty();
    if (n > 0 && n == i + 1) {
        GetVertN(t, i - 1);
        if (GeoKind(t.PL.Atr.geo) == 0)
            t.PL.Atr.geo = uint8_t((t.PL.Atr.geo & 0xF0) | 1);
    } else if (i >= 0 && i < n) {
        GetVertN(t, i);
    }
    if (i == 0 && n > 0)
        t.PL.Atr.geo = 1;
    if (i < 0)
        SetGeom(0, 1);
    return t;
}

int32_t TElemObj::InsDPoint(const TDPoint& P, int32_t i) {
    TLyxVert_2 t = InsTemplate(i);
    t.PL.Pid = 0;
    t.PL.XYL = Tr().DP_LP(P);
    t.cbN = UndefCisloBoduK;
    t.KK = {8, 0};
    t.batr = 0;
    t.XYLpol = UndefLPoint;
    t.Zpol = UndefCoordL;
    t.StatV &= 0x3FFF;
    return InsVertN(t, i);
}

int32_t TElemObj::InsBodL(const TLyxInsBodL& P, int32_t i) {
    TLyxVert_2 t = InsTemplate(i);
    t.PL.Pid = 0;
    t.PL.XYL = P.XYL;
    t.cbN = P.cbN;
    t.KK = P.KK;
    t.batr = 0;
    t.XYLpol = P.XYLpol;
    t.Zpol = P.Zpol;
    t.StatV = P.XYLpol.Y != UndefCoordL ? 0x8000 : 0;
    return InsVertN(t, i);
}

void TElemObj::GetObsBod(TObsBodData& r, int32_t i) const {
    TLyxVert_2 v;
    if (!EditVertR(i) || GetVertN(v, i) < 0)
        return;
    r.XY[0] = Tr().LP_DP(v.PL.XYL);
    r.Z[0] = Tr().ToDouble(v.PL.Z);
    r.geom = v.PL.Atr.geo;
    r.obst = 0;
    r.BStatS0 = v.PL.Z != 0 ? 12 : 4;
    r.BStatS1 = 0;
    if (IsExtLine(Code())) {
        r.CbN = RepXY() == ss_qy15 ? TCisloBoduKM::Of(CisloBoduKNaM(v.cbN)) : TCisloBoduKM::Of(v.cbN);
        r.BStatS1 = v.StatV;
        r.KK = v.KK;
        r.Z[1] = Tr().ToDouble(v.Zpol);
        if (v.XYLpol.Y == UndefCoordL) {
            r.XY[1] = r.XY[0];
        } else {
            r.obst = 1;
            r.XY[1] = Tr().LP_DP(v.XYLpol);
            if (DistDP(r.XY[0], r.XY[1]) > 0.0005)
                r.obst |= 0x02;
            if (v.KK.K_P > 0)
                r.obst |= 0x04;
        }
    } else {
        r.CbN = TCisloBoduKM::Of(v.cbN);
        r.KK = v.KK;
        r.XY[1] = r.XY[0];
        r.Z[1] = UndefCoord;
    }
    const bool numbered = Own ? Own->TestVcbNotNul(r.CbN) : r.CbN.c12().c3.bo != 0;
    if (numbered)
        r.BStatS0 |= 0x02;
}

std::string TElemObj::TiskCb(const GseTklc& c) const {
    if (c.ku == 0 && c.bo == 0)
        return "Bez čísla";
    const bool form7 = (Own ? Own->TypCis() : 7) == 7;
    return platform::Format(form7 ? "%4.4d%4.4d%4.4d" : "%2.2d%4.4d%4.4d", {int(c.ku), int(c.na), int(c.bo)});
}

std::string TElemObj::TiskCb(const TCisloBoduKM& c) const {
    if (RepXY() == ss_qy15)
        return c.c15().vcb == 0 ? "Bez čísla" : TAbstractRepos::TiskCisBodM(c.c15());
    return TiskCb(c.c12().c3);
}

// Reversing

void TElemObj::Reverse() {
    TLineBodyView v;
    if (!IsLineType(Code()) || !LineView(v) || v.n == 0 || v.lenV <= VertGeoOfs)
        return;
    if (v.n == 1) {
        if (v.Kind(0) == 4) {
            StoreBytes<int32_t>(v.Vert(0) + VertZOfs, -v.Z(0));
            ElStat |= 0x70;
        }
        return;
    }
    const uint8_t a = v.Geo(v.n - 1) & 0x60, b = v.Geo(0) & 0x60;
    // The segment kind and the node mark move to the vertex that ends the same segment after reversal;
    // bit 4 stays, the part-point bits go back to their ends below.
    std::vector<uint8_t> geo(size_t(v.n));
    for (int32_t k = 0; k < v.n; ++k)
        geo[size_t(k)] = v.Geo(k);
    for (int32_t k = v.n - 1; k >= 0; --k) {
        const uint8_t next = k + 1 < v.n ? geo[size_t(k + 1)] : 0;
        v.Vert(k)[VertGeoOfs] = uint8_t((geo[size_t(k)] & 0x10) | (next & 0x8F));
    }
    std::vector<uint8_t> tmp(size_t(v.lenV));
    for (int32_t k = 0; k < v.n / 2; ++k) {
        uint8_t* x = v.Vert(k);
        uint8_t* y = v.Vert(v.n - 1 - k);
        std::memcpy(tmp.data(), x, tmp.size());
        std::memcpy(x, y, tmp.size());
        std::memcpy(y, tmp.data(), tmp.size());
    }
    v.Vert(0)[VertGeoOfs] |= a;
    v.Vert(v.n - 1)[VertGeoOfs] |= b;
    for (int32_t k = 0; k < nAtr; ++k) {
        uint8_t* r = FAtr.get() + PAtr[size_t(k)];
        if (LoadBytes<uint16_t>(r + 2) != atLineCentr || LoadBytes<uint16_t>(r) < 16)
            continue;
        TLineCentrID id = LoadBytes<TLineCentrID>(r + 4);
        const int32_t first = id.side[0].ElInd;
        id.side[0].ElInd = id.side[1].ElInd;
        id.side[1].ElInd = first;
        StoreBytes(r + 4, id);
        ElStat |= esAtr;
    }
    ElStat |= 0x70;
}

int32_t TElemObj::BlizKonec(const TDPoint& P, TPrusRovOsXObj* Prus, double Tol) const {
    if (!Prus)
        return -1;
    TObjSelect rec;
    rec.Data.IDO4 = ElInd;
    const int32_t n = nVertex();
    if (n < 2)
        return -1;
    // The variant part: the vertex index and the crossing flags (Words), the distance (Single).
    auto take = [&](const TLyxDVert_2N& d, int32_t index) {
        rec.Data.P[0] = d.XYD;
        rec.Data.P[1] = d.XYDpol;
        rec.Data.KK = d.KK;
        const uint16_t words[2] = {uint16_t(index), 0};
        const float dist = float(DistDP(P, d.XYD));
        std::memcpy(rec.Data.Variant, words, sizeof words);
        std::memcpy(rec.Data.Variant + 4, &dist, sizeof dist);
        return dist;
    };
    TLyxDVert_2N d;
    GetDVertN(d, 0);
    if (d.g == 3 || d.g == 4)
        return -1;
    float dist = take(d, 0);
    GetDVertN(d, n - 1);
    if (d.g == 3)
        return -1;
    if (DistDP(P, d.XYD) < dist)
        dist = take(d, n - 1);
    if (dist <= Tol) {
        Prus->AppendRecord(&rec);
        Prus->Post();
    }
    return Prus->Count();
}

// Tests

bool TElemObj::UzavrenaPline() const {
    TLineBodyView v;
    const uint8_t code = Code();
    return (code == 115 || code == 121) && LineView(v) && v.n > 3 && v.XYL(0) == v.XYL(v.n - 1);
}

int32_t TElemObj::BodyMajiVysku(int32_t) const {
    TLineBodyView v;
    const uint8_t code = Code();
    if ((code != 115 && code != 121) || !LineView(v))
        return -1;
    int32_t with = 0;
    for (int32_t k = 0; k < v.n; ++k)
        with += v.Z(k) != 0;
    return with == 0 ? -1 : v.n - with;
}

int32_t TElemObj::MaBodyDiluGP() const {
    TLineBodyView v;
    if (!LineView(v) || v.n == 0 || v.lenV <= VertGeoOfs)
        return 0;
    return (v.Geo(0) & 0x40 ? 1 : 0) | (v.Geo(v.n - 1) & 0x40 ? 2 : 0);
}

bool TElemObj::AnyVertGeo(uint8_t mask) const {
    TLineBodyView v;
    const uint8_t code = Code();
    if ((code != 115 && code != 121) || !LineView(v) || v.lenV <= VertGeoOfs)
        return false;
    for (int32_t k = 0; k < v.n; ++k)
        if (v.Geo(k) & mask)
            return true;
    return false;
}

bool TElemObj::JsouBodyDilu() const {
    return AnyVertGeo(0x40);
}

bool TElemObj::JsouBodyDiluVFK() const {
    return AnyVertGeo(0x60);
}

} // namespace tarvo
