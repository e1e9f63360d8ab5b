// An element moved into the coordinate frame of the store's drawing source, and brought to the 12-digit
// number form of a generation-2 copy of a 15-digit drawing.
#include "store/DWorkObj.h"

#include "display/DgData.h" // TGDSource: TrKlic, TrKlicRot
#include "foundation/DAGeom.h"
#include "foundation/DMemRec_Variants.h" // TMemKatuzeKu12
#include "foundation/DStream_RecFile.h"  // TFile_Rec
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB_Transf.h"
#include "platform/Stream.h"
#include "store/DWorkLyx.h" // TReposHdrD, TDefLyxParamX
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Rebuild.h" // WriteElemRecord

#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

constexpr size_t DimSmVcOfs = offsetof(TDimElemHdr, SmVc);
constexpr size_t DimSmKcOfs = offsetof(TDimElemHdr, SmKc);
constexpr size_t HdrBody = ElemHeadLen; // the header record's body starts behind its head

// The territory part of a number in the 12-digit form: the table's part for its territory, else ku mod 10000.
void NumberTo12(TCisloBoduK& cb, TMemKatuzeKu12* territories) {
    if (territories)
        territories->ToCb12(cb);
    else
        cb.c3.ku = uint16_t(cb.c3.ku % 10000);
}

bool IsIdentity(const T2DTransf& t) {
    const T2DTransf one;
    return t.A10 == one.A10 && t.A11 == one.A11 && t.A12 == one.A12 && t.A20 == one.A20 && t.A21 == one.A21 &&
           t.A22 == one.A22;
}

} // namespace

// Maps stored points through the source's key; the identity without a source.
struct TElemObj::TTrMap {
    const TDataTransfObj& tr;
    T2DTransf key;
    double rot = 0;
    bool on = false;

    TLPoint operator()(const TLPoint& p) const {
        if (!on || IsUndefLPoint(p))
            return p;
        return tr.DP_LP(TransformDP(key, tr.LP_DP(p)));
    }
    void At(uint8_t* p) const { StoreBytes(p, (*this)(LoadBytes<TLPoint>(p))); }
    // A position point only where it is defined.
    void PolAt(uint8_t* p) const {
        if (LoadBytes<TLPoint>(p).Y != UndefCoordL)
            At(p);
    }
};

void TElemObj::TrLineBody(uint8_t* body, int64_t avail, bool ext, bool ToCb12, TMemKatuzeKu12* territories,
                          const TTrMap& map) const {
    TLineBodyView v;
    if (!ViewLineBody(body, avail, PlHdrLen(), v, false) || v.n == 0)
        return;
    const bool geo = v.lenV > VertGeoOfs;
    if (ext && v.lenV >= int32_t(sizeof(TLyxVert_2)) && ToCb12) {
        for (int32_t k = 0; k < v.n; ++k) {
            TCisloBoduK cb = LoadBytes<TCisloBoduK>(v.Vert(k) + offsetof(TLyxVert_2, cbN));
            NumberTo12(cb, territories);
            StoreBytes(v.Vert(k) + offsetof(TLyxVert_2, cbN), cb);
        }
    }
    for (int32_t k = 0; k < v.n; ++k) {
        map.At(v.Vert(k) + VertXYLOfs);
        if (ext && v.lenV >= int32_t(sizeof(TLyxVert_2)))
            map.PolAt(v.Vert(k) + offsetof(TLyxVert_2, XYLpol));
        // A circle by centre and radius has no further points.
        if (geo && v.Kind(k) == 4 && (ext || k == 0))
            break;
    }
}

bool TElemObj::TrElem(bool ToCb12, TMemKatuzeKu12* territories) {
    ElStat = 0;
    TTrMap map{Tr(), {}, 0, false};
    if (const TGDSource* g = Own ? Own->WGdsSource() : nullptr) {
        map.key = g->TrKlic();
        map.rot = g->TrKlicRot;
        // The identity moves no point: the round trip through world coordinates is left out.
        map.on = !IsIdentity(map.key);
    }
    const uint8_t code = Code();
    auto turn = [&] { SetRotat(Rotat() - map.rot); };
    auto mapBody = [&](size_t ofs) {
        if (ElemHeadLen + ofs + sizeof(TLPoint) <= size_t(FDatLen_))
            map.At(ed() + ofs);
    };
    auto mapPolBody = [&](size_t ofs) {
        if (ElemHeadLen + ofs + sizeof(TLPoint) <= size_t(FDatLen_))
            map.PolAt(ed() + ofs);
    };

    switch (code) {
    case 6:
    case 121:
    case 111:
    case 115:
        if (nVertex() == 0)
            return true;
        TrLineBody(ed(), BodyAvail(), code == 111 || code == 115, ToCb12, territories, map);
        break;
    case 114:
    case 123: {
        const int64_t avail = BodyAvail();
        const TArealLayout l = ArealLayoutOf(code, ed(), avail);
        for (int32_t k = 0;; ++k) {
            const int64_t at = ArealRingOfs(l, ed(), avail, k);
            if (at < 0)
                break;
            uint8_t* ring = ed() + at;
            TrLineBody(ring + ElemHeadLen, LoadBytes<int32_t>(ring + 24), code == 114, ToCb12, territories, map);
        }
        // The definition point moves with the rings.
        mapBody(size_t(l.lenVOfs - 16));
        break;
    }
    case 108:
    case 109:
    case 119:
    case 125:
    case 120:
        if (ToCb12)
            return false;
        [[fallthrough]];
    case 17:
        mapBody(0);
        turn();
        break;
    case 113:
        mapBody(0);
        mapPolBody(offsetof(TAbstSymbRec_N, XYLpol));
        turn();
        if (ToCb12) {
            // The 12-digit symbol keeps position, size, rotation, font, symbol and point id; its number
            // takes the parts of the 12-byte number as stored.
            const GseTklc cb = BodyAt<GseTklc>(offsetof(TAbstSymbRec_N, cbN) + offsetof(TCisloBoduK, c3));
            SetBodyAt(offsetof(TAbstSymbRec, cb), cb);
            eh().Typ = uint8_t((eh().Typ & TypDeleted) | 120);
            FElTyp.etyp = eh().Typ;
            ElIdx.eid.Typ = eh().Typ;
            ComputeDataLen();
        }
        break;
    case 116:
    case 122:
        mapBody(0);
        mapBody(offsetof(TAbstCentrRec_0, XYTL));
        turn();
        break;
    case 112:
        if (ToCb12)
            return false;
        [[fallthrough]];
    case 33: {
        const size_t size = code == 112 ? 48 : 32;
        const int32_t n = BodyAt<uint8_t>(40);
        for (int32_t k = 0; k < n; ++k) {
            mapBody(DimHdrLen + size * size_t(k) + 4);
            if (code == 112)
                mapPolBody(DimHdrLen + size * size_t(k) + 12);
        }
        if (n >= 2) {
            const TDPoint a = Tr().LP_DP(BodyAt<TLPoint>(DimHdrLen + 4));
            const TDPoint b = Tr().LP_DP(BodyAt<TLPoint>(DimHdrLen + size + 4));
            const double smKc = AzimuthDP(a, b);
            SetBodyAt<double>(DimSmKcOfs, smKc);
            SetBodyAt<double>(DimSmVcOfs, NormAngle(smKc - std::numbers::pi / 2));
        }
        break;
    }
    case 110:
    case 117: {
        if (ToCb12)
            return false;
        const bool wide = RepXY() == ss_qy15;
        const size_t size = wide ? 30 : 24, pl = wide ? 14 : 8;
        const int32_t n = BodyAt<uint16_t>(0);
        for (int32_t k = 0; k < n; ++k)
            mapBody(4 + size * size_t(k) + pl);
        break;
    }
    case 118:
        if (ToCb12)
            return false;
        for (size_t k = 0; k < 4; ++k)
            mapBody(1 + 8 * k);
        break;
    case TypHeaderRec:
        if (ToCb12)
            HeaderTo12();
        return true;
    default:
        return true;
    }
    ComputeLimits();
    ElStat = 0;
    return true;
}

void TElemObj::HeaderTo12() {
    constexpr size_t defPar = offsetof(TReposHdrD, DefParM) - HdrBody;
    if (ElemHeadLen + defPar + sizeof(TDefLyxParamN) > size_t(FDatLen_))
        return;
    TDefLyxParamN n;
    std::memcpy(&n, ed() + defPar, sizeof n);
    TDefLyxParamX x; // the rest behind the moved fields is zeroed
    DefParNToX(n, x);
    std::memcpy(ed() + defPar, &x, sizeof x);
    SetBodyAt<uint8_t>(offsetof(TReposHdrD, hdrM) + offsetof(TReposHdrM_, TypCisl) - HdrBody, 7);
    SetBodyAt<uint8_t>(offsetof(TReposHdrD, TypRepository) - HdrBody, 2);
}

// The copies walk the entries in number order with the work cursor's buffer, so that the header and the
// data records are written whatever their level.
void TAbstractRepos::WriteRecords(platform::TStream& target,
                                  const std::function<bool(int32_t n, const TObjIndex& e, TElemObj& el)>& keep,
                                  int32_t* written) {
    if (!AdrF)
        return;
    if (!wSt.ActObj)
        wSt.ActObj = std::make_unique<TElemObj>(this, ToTypElem(TypVykr(), 121));
    TElemObj& el = *wSt.ActObj;
    el.Post();
    for (int32_t n = 1; n <= AdrF->NumRec(); ++n) {
        TObjIndex e;
        if (!AdrF->ReadRecNum(&e, n) || (e.eid.Typ & TypDeleted) || !ReadElInd(n, el))
            continue;
        const bool kept = keep(n, e, el);
        el.ElStat = 0; // the converted copy is never posted back
        if (!kept)
            continue;
        WriteElemRecord(target, el);
        if (written)
            ++*written;
    }
}

void TAbstractRepos::CopyToStreamEx(platform::TStream& target, bool systemOnly, TMemKatuzeKu12* territories,
                                    int32_t targetForm) {
    const bool to12 = FRepXY_2 == ss_qy15 && targetForm == 2;
    const bool onlySelected = SelObjCount() > 0;
    WriteRecords(target, [&](int32_t, const TObjIndex& e, TElemObj& el) {
        const bool system = el.eh().EFlag & EFlagSystem;
        if (!system &&
            (systemOnly || (el.eh().Lvl & 0x7F) == 0 || (onlySelected && !(e.eStat & eStatSelected))))
            return false;
        return el.TrElem(to12, territories);
    });
}

} // namespace tarvo
