// The writing side of the model: new elements appended one by one at the end-of-design block, each with
// its address record, complex headers completed once their components are written, and the view windows
// of the header set to the extent written.
#include "dgn/model/DgnObjN.h"

#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/lVybOci.h"
#include "foundation/DAGeom.h" // LimitElOblouk
#include "foundation/DStream.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB_Transf.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr int32_t MaxCoord = 2147483647;
constexpr int32_t EndBlockBytes = 28;
constexpr uint8_t PropAttrData = 0x08; // high byte of the properties: attribute data follow

void PutU16(std::vector<uint8_t>& e, size_t at, uint16_t v) {
    e[at] = static_cast<uint8_t>(v);
    e[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(std::vector<uint8_t>& e, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i)
        e[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// An integer coordinate or count in the file's word order.
void PutInt(std::vector<uint8_t>& e, size_t at, int32_t v) {
    PutU32(e, at, DgnSwapWords(static_cast<uint32_t>(v)));
}

void PutReal(std::vector<uint8_t>& e, size_t at, double v) {
    std::array<uint8_t, 8> d;
    DoubleToVaxD(false, d, v);
    std::copy(d.begin(), d.end(), e.begin() + static_cast<ptrdiff_t>(at));
}

// A plane angle in degrees as 1/360000 degree.
int32_t AngleUnits(double deg) {
    return static_cast<int32_t>(std::llround(deg * 360000.0));
}

int32_t RoundSat(double v) {
    if (!(v < MaxCoord))
        return MaxCoord;
    if (!(v > -MaxCoord))
        return -MaxCoord;
    return static_cast<int32_t>(std::lround(v));
}

// A 2D box as the six range values, Z over the whole axis.
std::array<int32_t, 6> Box2D(const TLRect& r) {
    return {r.X1, r.Y1, -MaxCoord, r.X2, r.Y2, MaxCoord};
}

} // namespace

std::vector<uint8_t> TDgnObj::NewElem(int32_t bytes, uint8_t typ, uint8_t level, uint16_t GGroup,
                                      uint16_t attrIndex, uint8_t clas, uint8_t prop,
                                      uint16_t symbology) const {
    std::vector<uint8_t> e(static_cast<size_t>(bytes), 0);
    e[0] = static_cast<uint8_t>((level & 63) | (bcomplex ? 0x80 : 0));
    e[1] = typ;
    PutU16(e, 2, static_cast<uint16_t>((bytes - 4) / 2));
    PutU16(e, 28, GGroup);
    PutU16(e, 30, attrIndex);
    PutU16(e, 32, static_cast<uint16_t>(clas | prop << 8));
    PutU16(e, 34, symbology);
    return e;
}

void TDgnObj::SetElemRange(std::vector<uint8_t>& e, std::array<int32_t, 6> box) {
    std::array<uint32_t, 6> rang;
    LimNewEl(box, rang);
    for (size_t i = 0; i < 6; ++i)
        PutU32(e, 4 + 4 * i, rang[i]);
}

int32_t TDgnObj::AppendElem(const std::vector<uint8_t>& e, bool cells) {
    if (ErrWriteDgn || !DgnFil || !AdrFil)
        return -1;
    const int64_t adr = AdrEnd;
    try {
        TestGgr(DgnLoadU16(&e[28]));
        DgnFil->Seek(AdrEnd, TSeekOrigin::soBeginning);
        DgnFil->Write(e.data(), static_cast<int32_t>(e.size()));
        Set_NewEnd(e, cells);
    } catch (const std::exception&) {
        ErrWriteDgn = true;
        return -1;
    }
    return static_cast<int32_t>(adr);
}

void TDgnObj::Set_NewEnd(const std::vector<uint8_t>& e, bool cells) {
    TLRect r;
    DgnRangeToInt({DgnLoadU32(&e[4]), DgnLoadU32(&e[8]), DgnLoadU32(&e[12]), DgnLoadU32(&e[16]),
                   DgnLoadU32(&e[20]), DgnLoadU32(&e[24])},
                  r);
    TDgnElAdr a;
    a.eTyp = e[1];
    a.eLev = static_cast<uint8_t>(e[0] & ~0x40);
    a.eLen = static_cast<uint16_t>(e.size());
    a.DAdr = static_cast<uint32_t>(AdrEnd);
    if (cells && r.X1 != MaxCoord) {
        TLOkoLim lim = Oci->XY_OkoL({r.X1, r.Y1});
        Oci->XYToOkoL({r.X2, r.Y2}, lim);
        a.eLim = {lim.p1.L, lim.p2.L};
    }
    AdrFil->AddRec(&a);
    if (cells && !bcomplex) {
        LRectIncludeXY(r.X1, r.Y1, FDgnLim);
        LRectIncludeXY(r.X2, r.Y2, FDgnLim);
    }
    AdrEnd += static_cast<int64_t>(e.size());
    std::array<uint8_t, EndBlockBytes> end{};
    end[0] = end[1] = DgnEndMarker;
    DgnFil->Write(end.data(), EndBlockBytes);
    DgnFil->Flush();
    ++numele;
}

uint16_t TDgnObj::LineStr2dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                               int32_t nvert, const TLPoint* vert, bool Shape) {
    if (ErrWriteDgn || nvert < 1 || nvert > DgnMaxVertices)
        return 0;
    const int32_t bytes = 38 + 8 * nvert;
    // Without pending linkages the line writers clear the attribute bit.
    std::vector<uint8_t> e =
        NewElem(bytes, Shape ? 6 : 4, level, GGroup, static_cast<uint16_t>(4 * nvert + 3), clas,
                static_cast<uint8_t>(prop & ~PropAttrData), symbology);
    TLRect box;
    InitLRectEmpty(box);
    PutU16(e, 36, static_cast<uint16_t>(nvert));
    for (int32_t i = 0; i < nvert; ++i) {
        PutInt(e, 38 + 8 * static_cast<size_t>(i), vert[i].X);
        PutInt(e, 42 + 8 * static_cast<size_t>(i), vert[i].Y);
        LRectIncludeXY(vert[i].X, vert[i].Y, box);
    }
    SetElemRange(e, Box2D(box));
    return AppendElem(e, true) < 0 ? 0 : static_cast<uint16_t>(bytes / 2);
}

int32_t TDgnObj::Complex_Ini(TDgnComplexHdr& elem, uint16_t GGroup, uint8_t level, uint8_t ElTyp,
                             uint8_t clas, uint8_t prop, uint16_t symbology) {
    if (ErrWriteDgn)
        return -1;
    // Its eight zero bytes count as attribute data: the bit is always set.
    std::vector<uint8_t> e = NewElem(DgnComplexHdrBytes, ElTyp, level, GGroup, 4, clas,
                                     static_cast<uint8_t>(prop | PropAttrData), symbology);
    // A placeholder range, replaced when the components are known.
    const std::array<int32_t, 6> ph = {-MaxCoord, MaxCoord, -MaxCoord, -MaxCoord, MaxCoord, MaxCoord};
    for (size_t i = 0; i < 6; ++i)
        PutU32(e, 4 + 4 * i, DgnSwapWordsAdd(ph[i]));
    const int32_t adr = AppendElem(e, false);
    if (adr >= 0)
        std::copy(e.begin(), e.end(), elem.begin());
    return adr;
}

void TDgnObj::Complex_End(TDgnComplexHdr& elem, int32_t Adr, const TLRect& lim, int32_t nEl, int32_t LenEl) {
    if (ErrWriteDgn || Adr < 0)
        return;
    std::vector<uint8_t> e(elem.begin(), elem.end());
    std::array<int32_t, 6> box = Box2D(lim);
    DgnNormRange(box);
    for (size_t i = 0; i < 6; ++i)
        PutU32(e, 4 + 4 * i, DgnSwapWordsAdd(box[i]));
    PutU16(e, 36, static_cast<uint16_t>(LenEl + DgnLoadU16(&e[2]) - 17));
    PutU16(e, 38, static_cast<uint16_t>(nEl));
    try {
        DgnFil->Seek(Adr, TSeekOrigin::soBeginning);
        DgnFil->Write(e.data(), static_cast<int32_t>(e.size()));
        DgnFil->Flush();
    } catch (const std::exception&) {
        ErrWriteDgn = true;
        return;
    }
    std::copy(e.begin(), e.end(), elem.begin());
    // The header's address record and the design range take the final range (the placeholder gave none).
    if (!(e[0] & 0x80)) {
        LRectIncludeXY(box[0], box[1], FDgnLim);
        LRectIncludeXY(box[3], box[4], FDgnLim);
    }
    for (int32_t n = AdrFil->NumRec(); n >= 1; --n) {
        TDgnElAdr a;
        if (!AdrFil->ReadRecNum(&a, n) || static_cast<int32_t>(a.DAdr) != Adr)
            continue;
        TLOkoLim cl = Oci->XY_OkoL({box[0], box[1]});
        Oci->XYToOkoL({box[3], box[4]}, cl);
        a.eLim = {cl.p1.L, cl.p2.L};
        AdrFil->WriteRecNum(&a, n);
        break;
    }
}

int32_t TDgnObj::Arc2dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                          double start, double sweep, double primaxe, double secoaxe, double rotation,
                          const TDPoint& orig) {
    if (ErrWriteDgn)
        return 0;
    constexpr int32_t bytes = 80;
    std::vector<uint8_t> e = NewElem(bytes, 16, level, GGroup, 24, clas, prop, symbology);
    try {
        PutInt(e, 36, AngleUnits(start));
        PutU32(e, 40, DegToDgnAngle(sweep));
    } catch (const std::exception&) {
        return 0; // an angle that is no number writes nothing
    }
    PutReal(e, 44, primaxe);
    PutReal(e, 52, secoaxe);
    PutInt(e, 60, AngleUnits(rotation));
    PutReal(e, 64, orig.X);
    PutReal(e, 72, orig.Y);
    TLRect r = LimArc2D(start, sweep, primaxe, secoaxe, rotation, orig);
    if (r.X1 <= r.X2)
        r = {r.X1 - 1, r.Y1 - 1, r.X2 + 1, r.Y2 + 1};
    SetElemRange(e, Box2D(r));
    return AppendElem(e, true) < 0 ? 0 : bytes / 2;
}

int32_t TDgnObj::Elip2dAtr(uint16_t GGroup, uint8_t level, uint8_t clas, uint8_t prop, uint16_t symbology,
                           double primaxe, double secoaxe, double rotation, const TDPoint& orig) {
    if (ErrWriteDgn)
        return 0;
    constexpr int32_t bytes = 72;
    std::vector<uint8_t> e = NewElem(bytes, 15, level, GGroup, 20, clas, prop, symbology);
    PutReal(e, 36, primaxe);
    PutReal(e, 44, secoaxe);
    PutInt(e, 52, AngleUnits(rotation));
    PutReal(e, 56, orig.X);
    PutReal(e, 64, orig.Y);
    const double a = std::max(primaxe, secoaxe);
    SetElemRange(
        e, Box2D({RoundSat(orig.X - a), RoundSat(orig.Y - a), RoundSat(orig.X + a), RoundSat(orig.Y + a)}));
    return AppendElem(e, true) < 0 ? 0 : bytes / 2;
}

TLRect TDgnObj::LimArc2D(double start, double sweep, double primaxe, double secoaxe, double rotation,
                         const TDPoint& orig) {
    TLRect r;
    InitLRectEmpty(r);
    if (!(primaxe > 0) || !(secoaxe > 0))
        return r;
    constexpr double toRad = std::numbers::pi / 180.0;
    double st = start * toRad, rot = rotation * toRad;
    if (primaxe < secoaxe) {
        std::swap(primaxe, secoaxe);
        st = NormAngle(st - std::numbers::pi / 2);
        rot = NormAngle(rot + std::numbers::pi / 2);
    }
    // The affine map of the unit circle onto the ellipse.
    T2DTransf T;
    T.A10 = orig.X;
    T.A20 = orig.Y;
    T.A11 = primaxe * std::cos(rot);
    T.A12 = -secoaxe * std::sin(rot);
    T.A21 = primaxe * std::sin(rot);
    T.A22 = secoaxe * std::cos(rot);
    const TDRect box = LimitElOblouk(T, sweep * toRad, st);
    return {RoundSat(box.X1), RoundSat(box.Y1), RoundSat(box.X2), RoundSat(box.Y2)};
}

void TDgnObj::SetDgnWin(const std::array<int32_t, 6>& L, int32_t& ier) {
    const double w = std::fabs(static_cast<double>(L[3]) - L[0]) * 1.02;
    const double h = std::fabs(static_cast<double>(L[4]) - L[1]) * 1.02;
    const int32_t ox = L[0] - static_cast<int32_t>(std::lround(0.01 * w));
    const int32_t oy = L[1] - static_cast<int32_t>(std::lround(0.01 * h));
    // The X extent counts twice the width, as the file's own views do.
    const auto ex = static_cast<int32_t>(static_cast<int64_t>(2 * w) - MaxCoord);
    const auto ey = static_cast<int32_t>(static_cast<int64_t>(h) - MaxCoord);
    ier = 0;
    int32_t e = 0;
    auto set = [&](const std::string& name, const TDgnVarValue& v) {
        SetDgnVar(name, v, e);
        ier |= e;
    };
    set("VWFUL1", uint8_t{1});
    set("VWFUL2", static_cast<uint8_t>(Is3D() ? 5 : 0));
    for (int32_t n = 1; n <= 8; ++n) {
        const std::string vt = "VT" + std::to_string(n);
        if (Is3D()) {
            set(vt + "ORG(3)", L[2]);
            set(vt + "EXT(3)", static_cast<int32_t>(static_cast<int64_t>(L[5]) - L[2] - MaxCoord));
        }
        set(vt + "ORG(1)", ox);
        set(vt + "ORG(2)", oy);
        set(vt + "EXT(1)", ex);
        set(vt + "EXT(2)", ey);
    }
}

} // namespace tarvo
