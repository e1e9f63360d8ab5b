// Dimensions and indicated measurements: the header and vertex accessors, the memory form a dimension is
// drawn from and where its values are lettered, the computed and measured values with their limit
// deviation, building a dimension vertex by vertex, its texts and its protocol lines.
#include "store/DWorkObj.h"

#include "display/DGBroker_Blizke.h"     // TSelObjVert_2
#include "foundation/DAGeom.h"           // StaniceniOdsazeni, OtocBodKolem
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "platform/Format.h"
#include "pointlists/DGseRoot.h" // MezniOdchylkaDelky

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

constexpr double DimPi = std::numbers::pi;
constexpr int32_t MaxDimVert = 255;

bool IsDimType(uint8_t code) {
    return code == 33 || code == 112;
}

bool HasMeasures(const TDimElemHdr& h) {
    return h.ktyp == 1 || h.ktyp == 2;
}

// Stored lengths: halves to even, clipped to the 32-bit range.
int32_t RoundL(double x) {
    const double r = std::nearbyint(x);
    if (!(r >= -2147483647.0))
        return -2147483647;
    return r <= 2147483647.0 ? int32_t(r) : 2147483647;
}

std::string ZnChars(const char (&c)[2]) {
    if (c[0] == 0)
        return {};
    std::string s(1, c[0]);
    if (c[1] != 0)
        s += c[1];
    return AnsiToUtf8(s);
}

// Field offsets within a vertex of type 33 and of type 112.
constexpr size_t DvPid = 0, DvXYL = 4;
constexpr size_t DvCb33 = offsetof(TDimVert, cb), DvCb112 = offsetof(TDimVertN, cbN);
constexpr size_t DvPol = offsetof(TDimVertN, XYLpol), DvKK = offsetof(TDimVertN, KK);
constexpr size_t DvFlag33 = offsetof(TDimVert, Flag), DvFlag112 = offsetof(TDimVertN, Flag);
constexpr size_t DvOx33 = offsetof(TDimVert, ox), DvOx112 = offsetof(TDimVertN, ox);
constexpr size_t DvOy33 = offsetof(TDimVert, oy), DvOy112 = offsetof(TDimVertN, oy);
constexpr size_t DvDL33 = offsetof(TDimVert, d_L), DvDL112 = offsetof(TDimVertN, d_L);
constexpr size_t DvStan33 = offsetof(TDimVert, Stan), DvStan112 = offsetof(TDimVertN, Stan);

constexpr size_t DhKflag = offsetof(TDimElemHdr, kflag), DhTxOdsKc = offsetof(TDimElemHdr, TxOdsKc);
constexpr size_t DhNDimV = offsetof(TDimElemHdr, nDimV), DhOdchTyp = offsetof(TDimElemHdr, OdchTyp);
constexpr size_t DhSmVc = offsetof(TDimElemHdr, SmVc), DhSmKc = offsetof(TDimElemHdr, SmKc);

} // namespace

// Vertex access

int64_t TElemObj::DimVertOfs(int32_t i) const {
    const uint8_t code = Code();
    if (!IsDimType(code) || i < 0 || i >= BodyAt<uint8_t>(DhNDimV))
        return -1;
    const int64_t size = code == 112 ? 48 : 32;
    const int64_t ofs = int64_t(DimHdrLen) + i * size;
    return ofs + size <= BodyAvail() ? ofs : -1;
}

template <class T> T TElemObj::DimField(int32_t i, size_t ofs33, size_t ofs112) const {
    const int64_t at = DimVertOfs(i);
    return at < 0 ? T{} : BodyAt<T>(size_t(at) + (Code() == 112 ? ofs112 : ofs33));
}

template <class T> void TElemObj::SetDimField(int32_t i, size_t ofs33, size_t ofs112, T v, bool always) {
    const int64_t at = DimVertOfs(i);
    if (at < 0)
        return;
    const size_t ofs = size_t(at) + (Code() == 112 ? ofs112 : ofs33);
    if (!always && BodyAt<T>(ofs) == v)
        return;
    SetBodyAt<T>(ofs, v);
    ElStat |= esGeom;
}

TDPoint TElemObj::DimPoint(int32_t i) const {
    if (Code() == 112) {
        const TLPoint pol = DimField<TLPoint>(i, 0, DvPol);
        if (!IsUndefLPoint(pol))
            return Tr().LP_DP(pol);
    }
    return GetDimP1D(i);
}

int32_t TElemObj::DimNV() const {
    return IsDimType(Code()) ? BodyAt<uint8_t>(DhNDimV) : 0;
}

TDimElemHdr TElemObj::DimHdr() const {
    if (IsDimType(Code()))
        return BodyAt<TDimElemHdr>(0);
    TDimElemHdr h;
    h.ktyp = 255;
    return h;
}

void TElemObj::SetDimHdr(const TDimElemHdr& h) {
    const uint8_t code = Code();
    if (!IsDimType(code))
        return;
    SetDataMemL(int32_t(ElemHeadLen + DimHdrLen + (code == 112 ? 48 : 32) * size_t(h.nDimV)));
    SetBodyAt(0, h);
    ComputeDataLen();
    ElStat |= esGeom;
}

TCisloBoduKM TElemObj::GetDimCb(int32_t i) const {
    const bool m = RepXY() == ss_qy15;
    if (DimVertOfs(i) < 0 || !HasMeasures(DimHdr()))
        return m ? TCisloBoduKM::Of(UndefCisloBoduM) : TCisloBoduKM::Of(UndefCisloBoduK);
    if (Code() == 33)
        return TCisloBoduKM::Of(MakeCisloBoduK(DimField<GseTklc>(i, DvCb33, 0), -1));
    const TCisloBoduK k = DimField<TCisloBoduK>(i, 0, DvCb112);
    return Own ? Own->ToCislo(k) : TCisloBoduKM::Of(k);
}

TCisloBoduK TElemObj::GetDimCbN(int32_t i) const {
    if (DimVertOfs(i) < 0)
        return UndefCisloBoduK;
    if (Code() == 33)
        return MakeCisloBoduK(DimField<GseTklc>(i, DvCb33, 0), -1);
    return DimField<TCisloBoduK>(i, 0, DvCb112);
}

void TElemObj::SetDimCbN(int32_t i, const TCisloBoduK& cb) {
    const int64_t at = DimVertOfs(i);
    if (at < 0)
        return;
    if (Code() == 33)
        SetBodyAt(size_t(at) + DvCb33, cb.c3);
    else
        SetBodyAt(size_t(at) + DvCb112, cb);
}

int32_t TElemObj::GetDimPid(int32_t i) const {
    return DimField<int32_t>(i, DvPid, DvPid);
}

void TElemObj::SetDimPid(int32_t i, int32_t v) {
    SetDimField(i, DvPid, DvPid, v, false);
}

TLPoint TElemObj::GetDimP1L(int32_t i) const {
    return DimField<TLPoint>(i, DvXYL, DvXYL);
}

TDPoint TElemObj::GetDimP1D(int32_t i) const {
    return DimVertOfs(i) < 0 ? TDPoint{0, 0} : Tr().LP_DP(GetDimP1L(i));
}

void TElemObj::SetDimP1D(int32_t i, const TDPoint& p) {
    SetDimField(i, DvXYL, DvXYL, Tr().DP_LP(p), true);
}

TDPoint TElemObj::GetDimPpolD(int32_t i) const {
    if (Code() != 112 || DimVertOfs(i) < 0)
        return UndefDPoint;
    return Tr().LP_DP(DimField<TLPoint>(i, 0, DvPol));
}

void TElemObj::SetDimPpolD(int32_t i, const TDPoint& p) {
    if (Code() == 112)
        SetDimField(i, 0, DvPol, Tr().DP_LP(p), true);
}

uint16_t TElemObj::GetDimKK(int32_t i) const {
    if (DimVertOfs(i) < 0)
        return 0;
    return Code() == 112 ? DimField<uint16_t>(i, 0, DvKK) : uint16_t(3);
}

void TElemObj::SetDimKK(int32_t i, uint16_t kk) {
    if (Code() == 112)
        SetDimField(i, 0, DvKK, kk, false);
}

uint16_t TElemObj::GetDim_Flag(int32_t i) const {
    return DimField<uint16_t>(i, DvFlag33, DvFlag112);
}

void TElemObj::SetDim_Flag(int32_t i, uint16_t v) {
    SetDimField(i, DvFlag33, DvFlag112, v, false);
}

int16_t TElemObj::GetDim_ox(int32_t i) const {
    return DimField<int16_t>(i, DvOx33, DvOx112);
}

void TElemObj::SetDim_ox(int32_t i, int16_t v) {
    SetDimField(i, DvOx33, DvOx112, v, false);
}

int16_t TElemObj::GetDim_oy(int32_t i) const {
    return DimField<int16_t>(i, DvOy33, DvOy112);
}

void TElemObj::SetDim_oy(int32_t i, int16_t v) {
    SetDimField(i, DvOy33, DvOy112, v, false);
}

int32_t TElemObj::GetDimKolm(int32_t i) const {
    return DimField<int32_t>(i, DvDL33, DvDL112);
}

void TElemObj::SetDimKolm(int32_t i, int32_t v) {
    SetDimField(i, DvDL33, DvDL112, v, false);
}

int32_t TElemObj::GetDimStan(int32_t i) const {
    return DimField<int32_t>(i, DvStan33, DvStan112);
}

void TElemObj::SetDimStan(int32_t i, int32_t v) {
    SetDimField(i, DvStan33, DvStan112, v, false);
}

void TElemObj::DimProhod(int32_t a, int32_t b) {
    const int64_t pa = DimVertOfs(a), pb = DimVertOfs(b);
    if (pa < 0 || pb < 0)
        return;
    const size_t size = Code() == 112 ? 48 : 32;
    uint8_t tmp[48];
    std::memcpy(tmp, ed() + pa, size);
    std::memmove(ed() + pa, ed() + pb, size);
    std::memcpy(ed() + pb, tmp, size);
    ElStat |= esGeom;
}

void TElemObj::DimSmKcVc(double smer) {
    if (!IsDimType(Code()))
        return;
    SetBodyAt(DhSmKc, smer);
    SetBodyAt(DhSmVc, NormAngle(smer - DimPi / 2));
    ElStat |= esGeom;
}

void TElemObj::SetDimFont(uint8_t fnt, double width, double height) {
    if (!IsDimType(Code()))
        return;
    SetBodyAt<uint8_t>(offsetof(TDimElemHdr, fnt), fnt);
    SetBodyAt(offsetof(TDimElemHdr, Hmul), SizeToMul(height));
    SetBodyAt(offsetof(TDimElemHdr, Wmul), SizeToMul(width));
    ElStat |= esGeom;
}

// Memory form and lettering positions

void TElemObj::DimToMem(TDimElemHdrM& m, double TxMerFakt, double MerFakt) const {
    m = TDimElemHdrM{};
    if (!IsDimType(Code()))
        return;
    const TDimElemHdr h = DimHdr();
    const double u = TxMerFakt * 0.02;
    m.u = u;
    m.UzTxt = int32_t(DimHdrLen + 32 * size_t(h.nDimV));
    m.txx.fn = h.fnt;
    m.txx.TypRam = (h.kflag & 0x0040) ? 128 : 0;
    m.txx.mx = h.Hmul * u;
    m.txx.my = h.Wmul * u;
    m.txx.dhdr.BruS = 1;
    m.txx.dhdr.PenC = uint8_t(h.TxSymb >> 8);
    m.txx.dhdr.PenW = 2;
    m.VcOdsaz = h.VcOdsaz * u;
    m.VcPresah = h.VcPresah * u;
    m.TxOdsVc = h.TxOdsVc * u;
    m.TxOdsKc = h.TxOdsKc * u;
    m.TeOkraj = h.TeOkraj * u;
    m.TeDel = h.TeDel * u;
    m.TeVys = h.TeVys * u;
    m.KcOdstup = h.KcOdstup * u * MerFakt;
    if (h.kflag & 0x4000) {
        m.txx.fc = DimFcCentre;
        m.TxOdsKc = 0;
    } else if (h.kflag & 0x1000) {
        m.txx.fc = DimFcBelow;
        m.TxOdsKc = -m.TxOdsKc;
    } else if (h.kflag & 0x2000) {
        m.txx.fc = DimFcAbove;
    } else {
        m.txx.fc = DimFcCentre;
        m.TxOdsKc = 0;
    }
    if (DimVertOfs(0) < 0)
        return;
    m.p0 = GetDimP1D(0);
    m.Vc0 = GetDimKolm(0) * u;
    if (DimVertOfs(1) < 0)
        return;
    m.KxyVc = {std::cos(h.SmVc), std::sin(h.SmVc)};
    m.KxyKc = {std::cos(h.SmKc), std::sin(h.SmKc)};
    m.p1 = {m.p0.X + m.Vc0 * m.KxyVc.X, m.p0.Y + m.Vc0 * m.KxyVc.Y};
    m.p2 = {m.p1.X + 1e7 * m.KxyKc.X, m.p1.Y + 1e7 * m.KxyKc.Y};
    m.Rotace = 3 * DimPi / 2 - h.SmKc;
}

bool TElemObj::DimTextPos(const TDimElemHdrM& m, int32_t k, TDimTextPos& pos) const {
    if (DimVertOfs(k) < 0)
        return false;
    const TDimElemHdr h = DimHdr();
    if (h.ktyp == 2) {
        const int16_t oy = GetDim_oy(k);
        pos.P = MulAddComplexDP(m.KxyKc, GetDimP1D(k), {0, oy * m.u});
        pos.Rot = m.Rotace - DimPi / 2;
        pos.fc = uint16_t((oy >= 0 ? 0 : 32) + (GetDim_Flag(k) & 0xF0));
        return true;
    }
    const bool onLine = (h.ktyp == 10 || h.ktyp == 11) && (h.kflagEx & 0x40);
    pos.P = MulAddComplexDP(m.KxyKc, m.p1, {Tr().ToDouble(GetDimKolm(1)), onLine ? 0.0 : m.TxOdsKc});
    pos.Rot = m.Rotace;
    pos.fc = m.txx.fc;
    return true;
}

// Computed and measured values

double TElemObj::GetOmerXY(int32_t i) const {
    const TDimElemHdr h = DimHdr();
    if (!HasMeasures(h) || i < 1 || DimVertOfs(i) < 0)
        return 0;
    if (h.ktyp == 1)
        return DistDP(DimPoint(i - 1), DimPoint(i));
    if (i == 1)
        return DistDP(DimPoint(0), DimPoint(1));
    const TDPoint a = DimPoint(0), b = DimPoint(1);
    if (DistDP(a, b) == 0)
        return 0;
    double o = 0, s = 0, L = 0;
    StaniceniOdsazeni(a, b, DimPoint(i), o, s, L);
    return s;
}

double TElemObj::GetOmerna(int32_t i) const {
    return i >= 1 && DimVertOfs(i) >= 0 ? Tr().ToDouble(GetDimStan(i)) : 0;
}

double TElemObj::GetDimOdch(int32_t i) const {
    return HasMeasures(DimHdr()) ? GetOmerXY(i) - GetOmerna(i) : 0;
}

double TElemObj::GetDimMezO(int32_t i) const {
    const TDimElemHdr h = DimHdr();
    if (!HasMeasures(h) || i < 1 || DimVertOfs(i) < 0)
        return 0;
    return MezniOdchylkaDelky(h.OdchTyp % 10000, 0, 2, std::max(GetOmerXY(i), GetOmerna(i)));
}

bool TElemObj::TestDimMezO(int32_t i) const {
    if (!HasMeasures(DimHdr()) || i < 1 || DimVertOfs(i) < 0)
        return false;
    return std::fabs(GetDimOdch(i)) > GetDimMezO(i);
}

int32_t TElemObj::GetOmerMaxKK(int32_t i) const {
    const TDimElemHdr h = DimHdr();
    if (i < 1 || DimVertOfs(i) < 0)
        return 0;
    if (Code() == 33)
        return HasMeasures(h) ? h.OdchTyp % 10000 : 0;
    bool has = false;
    return std::max(KKEffective(GetDimKK(i - 1), has), KKEffective(GetDimKK(i), has));
}

// Building

bool TElemObj::AddDimVert(const TSelObjVert_2& v, bool XYfix) {
    const uint8_t code = Code();
    const int32_t n = DimNV();
    if (!IsDimType(code) || n >= MaxDimVert)
        return false;
    const size_t size = code == 112 ? 48 : 32;
    const size_t at = DimHdrLen + size * size_t(n);
    SetDataMemL(int32_t(ElemHeadLen + at + size));
    std::memset(ed() + at, 0, size);
    SetBodyAt<uint8_t>(DhNDimV, uint8_t(n + 1));
    ComputeDataLen();
    SetBodyAt(at + DvXYL, Tr().DP_LP(v.XY));
    SetBodyAt(at + DvPid, v.PID);
    SetBodyAt<uint16_t>(at + (code == 112 ? DvFlag112 : DvFlag33), XYfix ? 1 : 0);
    if (code == 33) {
        SetBodyAt(at + DvCb33, v.exN.cbN.c12().c3);
    } else {
        SetBodyAt(at + DvCb112, Own ? Own->ToCisloK(v.exN.cbN) : ToCisloK(RepXY(), v.exN.cbN));
        SetBodyAt(at + DvPol, Tr().DP_LP(v.XYpol));
        SetBodyAt(at + DvKK, v.exN.KK);
    }
    const TDimElemHdr h = DimHdr();
    if (n == 1) {
        double dir = 0, dist = 0;
        AzimDistLP(GetDimP1L(0), GetDimP1L(1), dir, dist);
        SetBodyAt(DhSmKc, dir);
        SetBodyAt(DhSmVc, NormAngle(dir - DimPi / 2));
        SetBodyAt(at + (code == 112 ? DvStan112 : DvStan33), RoundL(dist));
        SetBodyAt(at + (code == 112 ? DvDL112 : DvDL33), h.ktyp == 2 ? 0 : RoundL(dist / 2));
    } else if (n >= 2 && h.ktyp == 2) {
        double o = 0, s = 0, L = 0;
        const TDPoint a = GetDimP1D(0), b = GetDimP1D(1);
        if (DistDP(a, b) > 0)
            StaniceniOdsazeni(a, b, GetDimP1D(n), o, s, L);
        SetBodyAt(at + (code == 112 ? DvDL112 : DvDL33), Tr().ToLong(o));
    }
    return true;
}

void TElemObj::ChangeDimVert_1(const TSelObjVert_2& v, bool XYfix) {
    const int32_t L = DimNV() - 1;
    const int64_t at = DimVertOfs(L);
    if (at < 0)
        return;
    const uint8_t code = Code();
    const size_t p = size_t(at);
    SetBodyAt(p + DvXYL, Tr().DP_LP(v.XY));
    if (code == 112) {
        SetBodyAt(p + DvPol, Tr().DP_LP(v.XYpol));
        SetBodyAt(p + DvCb112, Own ? Own->ToCisloK(v.exN.cbN) : ToCisloK(RepXY(), v.exN.cbN));
        SetBodyAt(p + DvKK, v.exN.KK);
    } else {
        SetBodyAt(p + DvCb33, v.exN.cbN.c12().c3);
    }
    if (L >= 1) {
        double dir = 0, dist = 0;
        AzimDistLP(GetDimP1L(L - 1), GetDimP1L(L), dir, dist);
        if (code == 33)
            SetBodyAt(p + DvStan33, RoundL(dist));
        else if (!(GetDim_Flag(L) & 1))
            SetBodyAt(p + DvStan112, Tr().ToLong(GetOmerXY(L)));
        SetBodyAt(p + (code == 112 ? DvDL112 : DvDL33), RoundL(dist / 2));
        if (L == 1) {
            AzimDistLP(GetDimP1L(0), GetDimP1L(1), dir, dist);
            SetBodyAt(DhSmKc, dir);
            SetBodyAt(DhSmVc, NormAngle(dir - DimPi / 2));
        }
    }
    SetBodyAt(p + DvPid, v.PID);
    SetBodyAt<uint16_t>(p + (code == 112 ? DvFlag112 : DvFlag33), XYfix ? 1 : 0);
    ElStat |= esGeom;
}

void TElemObj::MoveDimVert_1(const TDPoint& p) {
    const int32_t L = DimNV() - 1;
    if (DimVertOfs(L) < 0)
        return;
    TSelObjVert_2 v;
    v.XY = p;
    v.XYpol = UndefDPoint;
    v.PID = 0;
    if (Code() == 33) {
        v.exN.cbN = TCisloBoduKM::Of(GetDimCbN(L));
    } else {
        const TCisloBoduK k = GetDimCbN(L);
        v.exN.cbN = Own ? Own->ToCislo(k) : TCisloBoduKM::Of(k);
        v.exN.KK = {8, 0};
    }
    ChangeDimVert_1(v, false);
}

void TElemObj::SetDim_om_1(double value) {
    const int32_t L = DimNV() - 1;
    if (DimVertOfs(L) < 0)
        return;
    SetDimField(L, DvStan33, DvStan112, Tr().ToLong(value), true);
    SetBodyAt<uint16_t>(DhKflag, BodyAt<uint16_t>(DhKflag) | 0x8000);
}

void TElemObj::SetDim_d_1(const TDPoint& t) {
    const int32_t L = DimNV() - 1;
    if (L < 1 || DimVertOfs(L) < 0)
        return;
    const TDPoint a = GetDimP1D(0), b = GetDimP1D(1);
    double o = 0, s = 0, len = 0;
    if (DistDP(a, b) > 0)
        StaniceniOdsazeni(a, b, t, o, s, len);
    SetDimField(L, DvDL33, DvDL112, Tr().ToLong(s), true);
    uint16_t kflag = uint16_t(BodyAt<uint16_t>(DhKflag) & ~0x3000);
    kflag |= o >= 0 ? 0x2000 : 0x1000;
    SetBodyAt(DhKflag, kflag);
    const double scale = Own ? Own->DrawScale() * 0.001 : 0;
    if ((kflag & 0x0800) && scale > 0) {
        const double ods = std::nearbyint(std::fabs(o) / scale * 50);
        SetBodyAt<uint16_t>(DhTxOdsKc, ods <= 65535 ? uint16_t(ods) : uint16_t(65535));
    }
}

bool TElemObj::SetOmer12(const TLyxDVert_2N& v1, const TLyxDVert_2N& v2) {
    const uint8_t code = Code();
    const TDimElemHdr h = DimHdr();
    if (!IsDimType(code) || h.ktyp != 1 || DistDP(v1.XYD, v2.XYD) < 0.02)
        return false;
    const double d = DistDP(v1.XYD, v2.XYD);
    SetDataMemL(int32_t(ElemHeadLen + DimHdrLen + 2 * (code == 112 ? 48 : 32)));
    SetBodyAt<uint8_t>(DhNDimV, 2);
    ComputeDataLen();
    ElStat |= esGeom;
    if (code == 33)
        return false;
    const double a = (h.kflagEx & 0x20) ? -(h.TxOdsKc * 0.02) : h.TxOdsKc * 0.02;
    const double gon = std::trunc(AzimuthDP(v1.XYD, v2.XYD) * 200 / DimPi);
    const bool swap = gon >= 0 && gon <= 200;
    const TLyxDVert_2N* src[2] = {swap ? &v2 : &v1, swap ? &v1 : &v2};
    for (int32_t k = 0; k < 2; ++k) {
        TDimVertN x;
        x.XYL = Tr().DP_LP(src[k]->XYD);
        x.XYLpol = Tr().DP_LP(src[k]->XYDpol);
        x.Pid = src[k]->Pid;
        x.cbN = Own ? Own->ToCisloK(src[k]->cbN) : ToCisloK(RepXY(), src[k]->cbN);
        x.KK = src[k]->KK;
        SetBodyAt(DimHdrLen + 48 * size_t(k), x);
    }
    SetDim_d_1(OtocBodKolem(GetDimP1D(0), GetDimP1D(1), {d / 2, a}));
    double dir = 0, dist = 0;
    AzimDistLP(GetDimP1L(0), GetDimP1L(1), dir, dist);
    SetBodyAt(DhSmKc, dir);
    SetBodyAt(DhSmVc, NormAngle(dir - DimPi / 2));
    SetBodyAt(DimHdrLen + 48 + DvStan112, RoundL(dist));
    SetBodyAt<uint16_t>(DhOdchTyp, uint16_t(GetOmerMaxKK(1) + 30000));
    return true;
}

bool TElemObj::DelDimVert(int32_t i) {
    const int32_t n = DimNV();
    if (DimHdr().ktyp != 2 || i <= 0 || DimVertOfs(i) < 0)
        return false;
    const uint8_t code = Code();
    const size_t size = code == 112 ? 48 : 32;
    const size_t at = DimHdrLen + size * size_t(i);
    if (i == 1) {
        if (n != 3)
            return false;
        std::memmove(ed() + at, ed() + at + size, size);
        std::memset(ed() + at + size, 0, size);
        SetBodyAt<uint16_t>(at + (code == 112 ? DvFlag112 : DvFlag33), 0);
        SetBodyAt<int32_t>(at + (code == 112 ? DvDL112 : DvDL33), 0);
        if (code == 112)
            SetBodyAt(at + DvCb112, TCisloBoduK{});
        else
            SetBodyAt(at + DvCb33, GseTklc{});
        double dir = 0, dist = 0;
        AzimDistLP(GetDimP1L(0), GetDimP1L(1), dir, dist);
        SetBodyAt(at + (code == 112 ? DvStan112 : DvStan33), RoundL(dist));
        SetBodyAt(DhSmKc, dir);
        SetBodyAt(DhSmVc, NormAngle(dir - DimPi / 2));
    } else {
        if (!(GetDim_Flag(i) & 1))
            return false;
        const size_t end = DimHdrLen + size * size_t(n);
        std::memmove(ed() + at, ed() + at + size, end - at - size);
        std::memset(ed() + end - size, 0, size);
    }
    SetBodyAt<uint8_t>(DhNDimV, uint8_t(n - 1));
    ComputeDataLen();
    return true;
}

bool TElemObj::TestDimElem() {
    int32_t n = DimNV();
    if (n < 2 || DimVertOfs(n - 1) < 0)
        return false;
    if (DimHdr().ktyp == 2 && !(GetDim_Flag(n - 1) & 1)) {
        SetBodyAt<uint8_t>(DhNDimV, uint8_t(--n));
        ComputeDataLen();
    }
    return n >= 2;
}

// Texts

std::string TElemObj::GetDimTxt(int32_t i) const {
    if (!IsDimType(Code()))
        return {};
    const TDimElemHdr h = DimHdr();
    const int32_t dm = Own ? Own->DesMist : 2;
    auto value = [&] { return platform::Format("%0.*f", {dm, Tr().ToDouble(GetDimStan(i))}); };
    if (h.ktyp == 2) {
        if (i < 1 || DimVertOfs(i) < 0)
            return {};
        return (GetDim_Flag(i) & 0x0100) ? "(" + value() + ")" : value();
    }
    if (i != 0 && DimVertOfs(i) < 0)
        return {};
    std::string s = ZnChars(h.Zn.Pre);
    if (i == 0) {
        s += "0.0";
    } else if (GetDim_Flag(i) & 0x0002) {
        // A user text lies behind the counted body; only bytes the buffer holds are read.
        const int64_t have = int64_t(FDatLen_) - ElemHeadLen;
        int64_t p = int64_t(DimHdrLen) + 32 * int64_t(h.nDimV) + (uint32_t(GetDimStan(i)) & 0xFFFF);
        std::string user;
        for (; p < have && ed()[p] != 0; ++p)
            user += char(ed()[p]);
        s += AnsiToUtf8(user);
    } else {
        s += value();
    }
    return s + ZnChars(h.Zn.Pri);
}

std::string TElemObj::OmerToStr(int32_t i) const {
    const TDimElemHdr h = DimHdr();
    if (!HasMeasures(h) || DimVertOfs(i) < 0)
        return {};
    const bool n15 = Code() == 112;
    const int32_t dm = Own ? Own->DesMist : 2;
    auto cbText = [&](int32_t k) {
        const TCisloBoduKM cb = GetDimCb(k);
        return Own ? Own->TiskCisBod(cb) : TAbstractRepos::TiskCisBodK(cb.c12());
    };
    if (i == 0)
        return h.ktyp == 2 ? platform::Format(n15 ? "%15s    -" : "%12s    -", {cbText(0)}) : std::string();
    const double m = GetOmerna(i), c = GetOmerXY(i), e = c - m;
    const double u = MezniOdchylkaDelky(h.OdchTyp % 10000, 0, 2, c);
    const std::string a = cbText(h.ktyp == 2 ? 0 : i - 1), b = cbText(i);
    if (h.kflagEx & 0x01)
        return platform::Format(n15 ? "%15s %15s%9.*f" : "%12s %12s%9.*f", {a, b, dm, c});
    std::string s = platform::Format(n15 ? "%15s %15s%9.*f%10.*f%9.*f%7.*f  " : "%12s %12s%9.*f%10.*f%9.*f%7.*f  ",
                                     {a, b, dm, c, dm, m, dm, e, dm, u});
    if (std::fabs(e) > u)
        s += "Překročena !";
    return s;
}

// Indicated measurements

int64_t TElemObj::NaznaOfs(int32_t i) const {
    const uint8_t code = Code();
    if ((code != 110 && code != 117) || i < 0 || i >= BodyAt<uint16_t>(0))
        return -1;
    const int64_t size = RepXY() == ss_qy15 ? sizeof(TNaznacMerVertN) : sizeof(TNaznacMerVert);
    const int64_t ofs = int64_t(NaznacHdrLen) + i * size;
    return ofs + size <= BodyAvail() ? ofs : -1;
}

int32_t TElemObj::NaznacNve() const {
    const uint8_t code = Code();
    return code == 110 || code == 117 ? BodyAt<uint16_t>(0) : 0;
}

TCisloBoduKM TElemObj::GetNaznaCb(int32_t i) const {
    const bool m = RepXY() == ss_qy15;
    const int64_t at = NaznaOfs(i);
    if (at < 0)
        return m ? TCisloBoduKM::Of(UndefCisloBoduM) : TCisloBoduKM::Of(UndefCisloBoduK);
    if (m)
        return Own->ToCislo(BodyAt<TCisloBoduK>(size_t(at) + offsetof(TNaznacMerVertN, Cb)));
    return TCisloBoduKM::Of(MakeCisloBoduK(BodyAt<GseTklc>(size_t(at) + offsetof(TNaznacMerVert, Cb)), -1));
}

TLPoint TElemObj::GetNaznaXYL(int32_t i) const {
    const int64_t at = NaznaOfs(i);
    if (at < 0)
        return {};
    return BodyAt<TLPoint>(size_t(at) + (RepXY() == ss_qy15 ? offsetof(TNaznacMerVertN, PL) : offsetof(TNaznacMerVert, PL)));
}

TWRect TElemObj::GetNaznaAtr(int32_t i) const {
    const int64_t at = NaznaOfs(i);
    if (at < 0)
        return {};
    return BodyAt<TWRect>(size_t(at) +
                          (RepXY() == ss_qy15 ? offsetof(TNaznacMerVertN, Atr) : offsetof(TNaznacMerVert, Atr)));
}

} // namespace tarvo
