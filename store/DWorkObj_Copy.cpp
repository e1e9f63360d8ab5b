// Element copies: a body and its attributes taken from another element, with the conversions between the
// 12- and the 15-digit type families; new elements like this one, parts of a line, record comparison, and
// areals made from closed polylines.
#include "store/DWorkObj.h"

#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Atr.h"     // atKuPuvod, atAsoc
#include "store/DWorkObj_Label.h"   // TAbstPcbRec, TAbstPvbRec

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

bool IsLine12(uint8_t code) {
    return code == 6 || code == 121;
}
bool IsLine15(uint8_t code) {
    return code == 111 || code == 115;
}

// Types whose body is copied as it is between elements of the same type.
bool IsPlainBodyType(uint8_t code) {
    switch (code) {
    case 17:
    case 33:
    case 108:
    case 109:
    case 110:
    case 112:
    case 113:
    case 116:
    case 117:
    case 118:
    case 119:
    case 120:
    case 122:
    case 125:
        return true;
    default:
        return false;
    }
}

// A 12-digit vertex taken into the 15-digit family: no class gives 8; a class of surveyed position (1 to 3)
// moves to the position side with the image point as position point.
void PromoteVertex(TLyxVert_2& v) {
    const int8_t c = v.KK.K_O;
    if (c == 0) {
        v.KK = {8, 0};
    } else if (c >= 1 && c <= 3) {
        v.XYLpol = v.PL.XYL;
        if (v.PL.Z != 0)
            v.Zpol = v.PL.Z;
        v.KK = {-8, c};
        v.StatV = 0x8000;
    }
}


} // namespace

void TElemObj::CopyBodyBytes(const TElemObj& src, int32_t n) {
    SetDataMemL(ElemHeadLen + n);
    const int64_t have = std::min<int64_t>(n, src.FDatLen_ - ElemHeadLen);
    std::memcpy(ed(), src.ed(), size_t(std::max<int64_t>(have, 0)));
    if (have < n)
        std::memset(ed() + std::max<int64_t>(have, 0), 0, size_t(n - std::max<int64_t>(have, 0)));
}

void TElemObj::AssignLine(const TElemObj& src) {
    const uint8_t me = Code();
    TLineBodyView from;
    const bool ok = src.LineView(from);
    const int32_t n = ok ? from.n : 0;
    if (VertSize() == 0)
        SetBodyAt<uint8_t>(0, uint8_t(IsLine15(me) ? sizeof(TLyxVert_2) : std::max(from.lenV, 20)));
    ReserveVerts(n);
    SetBodyAt<uint16_t>(2, uint16_t(n));
    if (PlHdrLen() == 6) {
        const double r = std::nearbyint(src.PlOdsaz() * 100);
        SetBodyAt<int16_t>(4, int16_t(std::clamp(r, -32767.0, 32767.0)));
    }
    ComputeDataLen();
    TLineBodyView to;
    if (n == 0 || !LineView(to))
        return;
    const bool promote = IsLine15(me) && IsLine12(src.Code());
    if (to.lenV == from.lenV && !promote) {
        std::memcpy(to.Vert(0), from.Vert(0), size_t(n) * size_t(to.lenV));
        return;
    }
    for (int32_t k = 0; k < n; ++k) {
        TLyxVert_2 v;
        src.GetVertN(v, k);
        if (promote)
            PromoteVertex(v);
        StoreVert(to.Vert(k), v);
    }
}

void TElemObj::AssignAreal(const TElemObj& src) {
    const uint8_t me = Code();
    const TArealLayout lm = ArealLayoutOf(me, ed(), BodyAvail());
    if (IsArealType(src.Code())) {
        const int64_t avail = src.BodyAvail();
        const TArealLayout ls = ArealLayoutOf(src.Code(), src.ed(), avail);
        if (avail < ls.tableOfs)
            return;
        const int32_t count = LoadBytes<int32_t>(src.ed() + ls.countPlOfs);
        const int32_t lenPl = LoadBytes<int32_t>(src.ed() + ls.lenPlOfs);
        const int64_t data = 4 * int64_t(count) + lenPl;
        if (count < 0 || lenPl < 0 || ls.tableOfs + data > avail)
            return; // a damaged areal gives nothing
        SetDataMemL(int32_t(ElemHeadLen + lm.tableOfs + data));
        uint8_t* body = ed();
        body[lm.lenVOfs] = src.ed()[ls.lenVOfs];
        body[lm.lenVOfs + 1] = src.ed()[ls.lenVOfs + 1];
        std::memcpy(body + lm.countVertOfs, src.ed() + ls.countVertOfs, 4);
        std::memcpy(body + lm.countPlOfs, src.ed() + ls.countPlOfs, 4);
        std::memcpy(body + lm.lenPlOfs, src.ed() + ls.lenPlOfs, 4);
        std::memcpy(body + lm.tableOfs, src.ed() + ls.tableOfs, size_t(data));
        return;
    }
    // One ring: the source's whole record with its attributes.
    const int32_t dlen = src.ComputeDataLen1();
    const uint16_t alen = src.eh().ALen_;
    const int32_t ringLen = ElemHeadLen + dlen + alen;
    SetDataMemL(ElemHeadLen + lm.tableOfs + 4 + ringLen);
    uint8_t* body = ed();
    body[lm.lenVOfs] = uint8_t(src.VertSize());
    StoreBytes<int32_t>(body + lm.countVertOfs, src.nVertex());
    StoreBytes<int32_t>(body + lm.countPlOfs, 1);
    StoreBytes<int32_t>(body + lm.lenPlOfs, ringLen);
    StoreBytes<uint32_t>(body + lm.tableOfs, 0);
    uint8_t* ring = body + lm.tableOfs + 4;
    std::memcpy(ring, src.PEL(), ElemHeadLen);
    StoreBytes<int32_t>(ring + 24, dlen);
    const int64_t have = std::clamp<int64_t>(dlen, 0, src.FDatLen_ - ElemHeadLen);
    std::memcpy(ring + ElemHeadLen, src.ed(), size_t(have));
    std::memset(ring + ElemHeadLen + have, 0, size_t(dlen - have));
    if (alen != 0)
        std::memcpy(ring + ElemHeadLen + dlen, src.PAtrD(), std::min<size_t>(alen, size_t(src.FAtrLen_)));
}

void TElemObj::AssignDimFrom33(const TElemObj& src) {
    const int32_t n = src.BodyAt<uint8_t>(offsetof(TDimElemHdr, nDimV));
    SetDataMemL(int32_t(ElemHeadLen + DimHdrLen + 48 * size_t(n)));
    for (size_t i = 0; i < DimHdrLen; ++i)
        SetBodyAt<uint8_t>(i, src.BodyAt<uint8_t>(i));
    for (int32_t k = 0; k < n; ++k) {
        const size_t s = DimHdrLen + 32 * size_t(k), d = DimHdrLen + 48 * size_t(k);
        SetBodyAt<int32_t>(d, src.BodyAt<int32_t>(s));               // Pid
        SetBodyAt<TLPoint>(d + 4, src.BodyAt<TLPoint>(s + 4));       // XYL
        SetBodyAt<TLPoint>(d + 12, UndefLPoint);                     // XYLpol
        TCisloBoduK cb;
        cb.Kat = -1;
        cb.c3 = src.BodyAt<GseTklc>(s + 12);
        SetBodyAt<TCisloBoduK>(d + 20, cb);
        SetBodyAt<TKK2Rec>(d + 32, TKK2Rec{8, 0});
        SetBodyAt<uint16_t>(d + 34, src.BodyAt<uint16_t>(s + 18));   // Flag
        SetBodyAt<int16_t>(d + 36, src.BodyAt<int16_t>(s + 20));     // ox
        SetBodyAt<int16_t>(d + 38, src.BodyAt<int16_t>(s + 22));     // oy
        SetBodyAt<int32_t>(d + 40, src.BodyAt<int32_t>(s + 24));     // d_L
        SetBodyAt<int32_t>(d + 44, src.BodyAt<int32_t>(s + 28));     // Stan
    }
}

void TElemObj::AssignElem(const TElemObj& src) {
    const int32_t srcLen = src.ComputeDataLen1();
    SetDataMemL(ElemHeadLen + srcLen);
    ElFeat = src.ElFeat;
    ProjInd = src.ProjInd;
    const uint8_t me = Code(), from = src.Code();
    auto takeIdfLvl = [&] {
        eh().IDF = src.eh().IDF;
        eh().Lvl = src.eh().Lvl;
        ElIdx.eid.IDF = src.eh().IDF;
        ElIdx.eid.Lvl = src.eh().Lvl;
    };

    if (IsLine12(me) || IsLine15(me)) {
        // A 15-digit line takes only lines of its own family as blocks; both take lines of either family.
        if (IsLineType(from)) {
            AssignLine(src);
            ElStat |= esGeom;
        } else if (IsLine12(me)) {
            ElStat |= 0x70;
        }
    } else if (me == from && IsPlainBodyType(me)) {
        if (me == 33 || me == 112)
            takeIdfLvl();
        CopyBodyBytes(src, srcLen);
        ElStat |= esSize;
    } else if (me == 112 && from == 33) {
        takeIdfLvl();
        AssignDimFrom33(src);
    } else if (me == 113 && from == 120) {
        CopyBodyBytes(src, sizeof(TAbstSymbRec0));
        TAbstSymbRec_N s;
        s.s = LoadBytes<TAbstSymbRec0>(ed());
        s.cbN = src.SymbCBNK();
        s.KK = {8, 0};
        s.batr = src.SymbBatr();
        s.XYLpol = UndefLPoint;
        s.Zpol = UndefCoordL;
        s.StatV = 0;
        SetDataMemL(ElemHeadLen + int32_t(sizeof s));
        std::memcpy(ed(), &s, sizeof s);
        ElStat |= esSize;
    } else if ((me == 114 && (from == 114 || IsLine15(from))) || (me == 123 && (from == 123 || IsLine12(from)))) {
        AssignAreal(src);
    } else if (me == 116 && from == 122) {
        TAbstCentrRec c = src.BodyAt<TAbstCentrRec>(0);
        int32_t kuP = 0;
        if (!(c.cc.CflagX & pcText) && c.cc.PSkN >= 8)
            kuP = src.GetElAtrI32(atKuPuvod, -1);
        TAbstCentrRec_N n;
        n.c = c.c;
        RecToNParCis(c.cc, c.KU_Kod, kuP, n.P_C);
        n.xx = 0;
        SetDataMemL(ElemHeadLen + int32_t(sizeof n));
        std::memcpy(ed(), &n, sizeof n);
        ElStat |= esSize;
    } else if ((me == 108 && from == 125) || (me == 109 && from == 119)) {
        // The 6-byte number takes the 12-byte form; the prefix or the height moves behind it.
        const TAbstLabelHdr h = src.BodyAt<TAbstLabelHdr>(0);
        const GseTklc cb = src.BodyAt<GseTklc>(LabelCbOfs);
        SetDataMemL(ElemHeadLen + (me == 108 ? int32_t(sizeof(TAbstPcbRecN)) : int32_t(sizeof(TAbstPvbRecN))));
        SetBodyAt(0, h);
        SetBodyAt(LabelCbOfs, MakeCisloBoduK(cb, -1));
        if (me == 108)
            SetBodyAt(offsetof(TAbstPcbRecN, pre), src.BodyAt<uint16_t>(offsetof(TAbstPcbRec, pre)));
        else
            SetBodyAt(offsetof(TAbstPvbRecN, z), src.BodyAt<int32_t>(offsetof(TAbstPvbRec, z)));
        ElStat |= esSize;
    } else if (me == 122 && from == 116) {
        const TAbstCentrRec_N n = src.BodyAt<TAbstCentrRec_N>(0);
        TAbstCentrRec c;
        c.c = n.c;
        int32_t kuP = 0;
        TPloPomNRec r;
        r.ccN = n.P_C;
        PloPomToParts(r, c.KU_Kod, kuP, c.cc);
        SetDataMemL(ElemHeadLen + int32_t(sizeof c));
        std::memcpy(ed(), &c, sizeof c);
        ElStat |= esSize;
    }
    // Any other pair keeps its body; the attributes are copied all the same.
    AssignAtr(src);
    ComputeDataLen();
    GetElemAtr();
}

std::unique_ptr<TElemObj> TElemObj::CreateToNew() const {
    auto e = std::make_unique<TElemObj>(Own, FElTyp.wtyp());
    e->eh().Lvl = eh().Lvl;
    e->eh().IDF = eh().IDF;
    e->ElIdx.eid.Lvl = eh().Lvl;
    e->ElIdx.eid.IDF = eh().IDF;
    e->dh() = dh();
    constexpr uint16_t kept = efBezCisel | efJenNacrt;
    e->eh().EFlag = uint16_t((e->eh().EFlag & ~kept) | (eh().EFlag & kept));
    e->ElStat = 0;
    return e;
}

std::unique_ptr<TElemObj> TElemObj::CopyToNew() const {
    auto e = std::make_unique<TElemObj>(Own, FElTyp.wtyp());
    e->LoadFromPel(PelSpan(), AtrSpan());
    e->ElFeat = ElFeat;
    return e;
}

void TElemObj::CopyFromElem(const TElemObj& src) {
    LoadFromPel(src.PelSpan(), src.AtrSpan());
    ElInd = 0;
}

std::unique_ptr<TElemObj> TElemObj::CopyToNewByPos(int32_t pos, int32_t n) const {
    uint8_t code = Code();
    const int32_t count = nVertex();
    if (IsLineType(code)) {
        pos = std::max(pos, 0);
        n = std::clamp(n, 0, std::max(count - pos, 0));
        if ((code == 6 || code == 111) && n != count)
            code = code == 6 ? 121 : 115;
    }
    auto e = std::make_unique<TElemObj>(Own, uint16_t(FElTyp.vtyp << 8 | code));
    e->eh().Lvl = eh().Lvl;
    e->eh().IDF = eh().IDF;
    e->eh().EFlag = eh().EFlag;
    e->ElIdx.eid.Lvl = eh().Lvl;
    e->ElIdx.eid.IDF = eh().IDF;
    e->dh() = dh();
    TLineBodyView from;
    if (!IsLineType(code) || !LineView(from))
        return e;
    e->SetBodyAt<uint8_t>(0, uint8_t(from.lenV));
    if (PlHdrLen() == 6 && e->PlHdrLen() == 6)
        e->SetBodyAt<int16_t>(4, BodyAt<int16_t>(4));
    n = std::min(n, std::max(from.n - pos, 0));
    e->SetnVertex(n);
    TLineBodyView to;
    if (n > 0 && e->LineView(to)) {
        std::memcpy(to.Vert(0), from.Vert(pos), size_t(n) * size_t(from.lenV));
        if (to.lenV > VertGeoOfs)
            to.Vert(0)[VertGeoOfs] &= 0xF0;
    }
    e->ComputeDataLen();
    return e;
}

bool TElemObj::ComparePEL(const TElemObj* other) const {
    if (!other)
        return false;
    const int32_t la = ComputeDataLen1(), lb = other->ComputeDataLen1();
    if (la != lb || int64_t(la) + ElemHeadLen > FDatLen_ || int64_t(lb) + ElemHeadLen > other->FDatLen_)
        return false;
    // DLen is compared as recomputed: a stale stored value does not tell the records apart.
    if (std::memcmp(PEL(), other->PEL(), 24) != 0 || std::memcmp(PEL() + 28, other->PEL() + 28, 12) != 0 ||
        std::memcmp(ed(), other->ed(), size_t(la)) != 0)
        return false;
    const uint16_t alen = eh().ALen_;
    if (alen > FAtrLen_ || alen > other->FAtrLen_)
        return false;
    return alen == 0 || std::memcmp(PAtrD(), other->PAtrD(), alen) == 0;
}

int32_t TElemObj::ArealRingFromLine(double minArea, double& area) {
    const uint8_t code = Code();
    if (code != 115 && code != 121)
        return -1;
    if (!UzavrenaPline())
        return -2;
    area = ComputeArea();
    if (std::fabs(area) < minArea)
        return -3;
    return 0;
}

void TElemObj::AddRingCcw(TElemObj& areal, double area) const {
    std::unique_ptr<TElemObj> copy = CopyToNew();
    if (area < 0)
        copy->Reverse();
    areal.AreaAddPl(*copy);
}

void TElemObj::SetArealDefB() {
    ComputeDataLen(); // the rings' lengths for the inside point
    TDPoint p;
    DeFBod0(p);
    SetArealDefB(Tr().DP_LP(p));
}

void TElemObj::SetArealDefB(const TLPoint& def) {
    ComputeDataLen();
    const TArealLayout l = ArealLayoutOf(Code(), ed(), BodyAvail());
    // DefB lies just before the area value, which precedes the vertex size.
    SetBodyAt<TLPoint>(size_t(l.lenVOfs - 16), def);
}

int32_t TElemObj::ArealFromLine(std::unique_ptr<TElemObj>& areal, double minArea) {
    areal.reset();
    double area = 0;
    if (const int32_t r = ArealRingFromLine(minArea, area); r != 0)
        return r;
    auto a = std::make_unique<TElemObj>(Own, ToTypElem(2, Code() == 121 ? 123 : 114));
    TDispHdr d;
    d.PenC = 9;
    d.BruC = 9;
    d.BruS = 7;
    a->dh() = d;
    AddRingCcw(*a, area);
    if (FAsocID != 0) {
        TElemAsocRec rec;
        rec.AsocID = FAsocID;
        a->AddElAtrRec(atAsoc, rec);
    }
    a->SetArealDefB();
    a->ElFill = 4;
    areal = std::move(a);
    return 0;
}

int32_t TElemObj::ArealFromLineAdd(TElemObj& areal, double minArea) {
    double area = 0;
    if (const int32_t r = ArealRingFromLine(minArea, area); r != 0)
        return r;
    AddRingCcw(areal, area);
    areal.SetArealDefB();
    return 0;
}

} // namespace tarvo
