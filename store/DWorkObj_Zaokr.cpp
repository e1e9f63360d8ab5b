// The copy of a drawing in another rounding unit: every stored coordinate and length of a record taken from
// the store's unit into the new one, record by record in file order.
#include "store/DWorkObj.h"

#include "foundation/DStream_RecFile.h" // TFile_Rec
#include "foundation/SIGLIB_Transf.h"
#include "platform/Stream.h"
#include "store/DWorkLyx.h"         // TReposHdrD
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Label.h"

#include <cstddef>

namespace tarvo {

namespace {

constexpr uint8_t DimSecondValueKept = 0x02; // flag byte of a dimension vertex: its second value is no length

// Stored integers of one unit into another through metres; undefined values stay undefined.
struct TZaokrMap {
    const TDataTransfObj& from;
    const TDataTransfObj& to;

    TLPoint Point(const TLPoint& p) const { return IsUndefLPoint(p) ? p : to.DP_LP(from.LP_DP(p)); }
    int32_t Length(int32_t v) const { return v == UndefCoordL ? v : to.ToLong(from.ToDouble(v)); }
};

} // namespace

bool TElemObj::TrZaokr(const TDataTransfObj& to, TRoundType unit, const TDPoint& origin) {
    const TZaokrMap map{Tr(), to};
    const int64_t avail = BodyAvail();
    // A field past the body bytes present makes the record one the copy cannot convert.
    bool whole = true;
    auto point = [&](size_t ofs) {
        if (int64_t(ofs + sizeof(TLPoint)) <= avail)
            StoreBytes(ed() + ofs, map.Point(LoadBytes<TLPoint>(ed() + ofs)));
        else
            whole = false;
    };
    auto length = [&](size_t ofs) {
        if (int64_t(ofs + sizeof(int32_t)) <= avail)
            StoreBytes(ed() + ofs, map.Length(LoadBytes<int32_t>(ed() + ofs)));
        else
            whole = false;
    };
    const uint8_t code = Code();
    switch (code) {
    case 6:
    case 121:
    case 111:
    case 115: {
        const bool ext = code == 111 || code == 115;
        TLineBodyView v;
        if (!ViewLineBody(ed(), avail, PlHdrLen(), v, false) || v.n != LoadBytes<uint16_t>(ed() + 2))
            return false;
        const bool second = ext && v.lenV >= int32_t(sizeof(TLyxVert_2));
        for (int32_t k = 0; k < v.n; ++k) {
            const size_t at = size_t(v.Vert(k) - ed());
            point(at + VertXYLOfs);
            length(at + VertZOfs); // the height, or the radius of a circle
            if (second && !IsUndefLPoint(LoadBytes<TLPoint>(v.Vert(k) + offsetof(TLyxVert_2, XYLpol)))) {
                point(at + offsetof(TLyxVert_2, XYLpol));
                length(at + offsetof(TLyxVert_2, Zpol));
            }
        }
        break;
    }
    case 17:
    case 108:
    case 125:
        point(0);
        break;
    case 109:
        point(0);
        length(offsetof(TAbstPvbRecN, z));
        break;
    case 119:
        point(0);
        length(offsetof(TAbstPvbRec, z));
        break;
    case 120:
        point(0);
        length(offsetof(TAbstSymbRec0, Z));
        break;
    case 113:
        point(0);
        length(offsetof(TAbstSymbRec0, Z));
        point(offsetof(TAbstSymbRec_N, XYLpol));
        length(offsetof(TAbstSymbRec_N, Zpol));
        break;
    case 116:
    case 122:
        point(0);
        point(offsetof(TAbstCentrRec_0, XYTL));
        break;
    case 33:
    case 112: {
        const bool ext = code == 112;
        const size_t size = ext ? sizeof(TDimVertN) : sizeof(TDimVert);
        const size_t flag = ext ? offsetof(TDimVertN, Flag) : offsetof(TDimVert, Flag);
        const size_t dL = ext ? offsetof(TDimVertN, d_L) : offsetof(TDimVert, d_L);
        const size_t stan = ext ? offsetof(TDimVertN, Stan) : offsetof(TDimVert, Stan);
        if (avail < int64_t(DimHdrLen))
            return false;
        const int32_t n = BodyAt<uint8_t>(40);
        for (int32_t k = 0; k < n; ++k) {
            const size_t at = DimHdrLen + size * size_t(k);
            if (int64_t(at + size) > avail)
                return false;
            point(at + offsetof(TDimVert, XYL));
            if (ext && !IsUndefLPoint(LoadBytes<TLPoint>(ed() + at + offsetof(TDimVertN, XYLpol))))
                point(at + offsetof(TDimVertN, XYLpol));
            if (k == 0)
                continue;
            length(at + dL);
            if (!(ed()[at + flag] & DimSecondValueKept))
                length(at + stan);
        }
        break;
    }
    case 126:
        return true; // data: nothing to convert, its limits stay
    case TypHeaderRec: {
        constexpr size_t hdrM = offsetof(TReposHdrD, hdrM) - ElemHeadLen;
        SetBodyAt<uint8_t>(hdrM + offsetof(TReposHdrM_, RoundType), uint8_t(unit));
        SetBodyAt<TDPoint>(hdrM + offsetof(TReposHdrM_, RedXY), origin);
        return true;
    }
    default:
        return false;
    }
    if (!whole)
        return false;
    // The limits in the head follow; an empty rectangle stays empty.
    TLRect& lim = eh().LimL;
    if (lim.X1 <= lim.X2 && lim.Y1 <= lim.Y2) {
        const TLPoint a = map.Point({lim.X1, lim.Y1}), b = map.Point({lim.X2, lim.Y2});
        lim = {a.X, a.Y, b.X, b.Y};
    }
    ElStat = 0;
    return true;
}

void TAbstractRepos::CopyJineZaokr(platform::TStream& target, const TDataTransfObj& to, TRoundType unit,
                                   const TDPoint& origin,
                                   const std::function<void(uint8_t, int32_t)>& skipped, int32_t& written) {
    WriteRecords(
        target,
        [&](int32_t n, const TObjIndex&, TElemObj& el) {
            if (el.TrZaokr(to, unit, origin))
                return true;
            if (skipped)
                skipped(TypeCode(el.TypEl()), n);
            return false;
        },
        &written);
}

} // namespace tarvo
