// Line data for comparisons and exports: polylines decomposed into segment records, the elements of the
// exchange file with their identities, and the arc test of the cadastral export.
#include "store/DWorkObj_Rozloz.h"

#include "foundation/DStream_RecFile.h" // TFile_Rec
#include "store/DWorkObj.h"
#include "store/DWorkObj_Cisla.h" // TElVfkIdent, TReposParcelDb
#include "store/DWorkObj_Vert.h"  // GeoKind
#include "store/FeatQyd.h"

#include <array>
#include <utility>
#include <vector>

namespace tarvo {

namespace {

constexpr uint32_t VfkParcel = 4104;

bool IsPolyline(const TElemObj& el) {
    const uint8_t c = TypeCode(el.TypEl());
    return c == 115 || c == 121;
}

// The record's first and last point (with their positions) in X, then Y order.
void OrderEnds(TRozlozRec& r) {
    TLPoint& last = r.nBod == 3 ? r.C : r.B;
    TLPoint& lastPol = r.nBod == 3 ? r.Cpol : r.Bpol;
    if (r.A.X > last.X || (r.A.X == last.X && r.A.Y > last.Y)) {
        std::swap(r.A, last);
        std::swap(r.Apol, lastPol);
        r.Vymena = 1;
    }
}

// The records of a walk appended to the file a block at a time: millions of segments take one write
// per block instead of one per record.
class TRecBlock {
public:
    explicit TRecBlock(TFile_Rec& f) : F(f) { B.reserve(Size); }
    // A new record, a copy of r, filled in place.
    TRozlozRec& Add(const TRozlozRec& r) {
        if (B.size() == Size)
            Flush();
        return B.emplace_back(r);
    }
    void Flush() {
        if (size_t(F.RecLen()) == sizeof(TRozlozRec))
            F.AddRecs(B.data(), int32_t(B.size()));
        else
            for (const TRozlozRec& r : B)
                F.AddRec(&r);
        B.clear();
    }

private:
    static constexpr size_t Size = 4096;
    TFile_Rec& F;
    std::vector<TRozlozRec> B;
};

} // namespace

void TAbstractRepos::RozlozLine(uint8_t vykN, TFile_Rec& f, int32_t& count) {
    count = 0;
    TElemObj& el = *St.ActObj;
    el.Post();
    TRecBlock out(f);
    auto add = [&](const TRozlozRec& r) -> TRozlozRec& {
        ++count;
        return out.Add(r);
    };
    try {
        StartObjekty(NoLimits(), true, St);
        while (NextObjekt(St)) {
            if (!IsPolyline(el) || el.nVertex() < 1)
                continue;
            const TFeatureRec& feat = el.ElFeat; // the cursor reads each element's feature
            TRozlozRec r;
            r.ElInd = el.ElInd;
            r.VykN = vykN;
            r.IDF = el.IdfEl();
            r.TopN = feat.TopN;
            r.MskT = feat.MskT.M;
            const TVertReader vr(el);
            auto write = [&](int32_t first, int32_t nBod) {
                TRozlozRec& w = add(r);
                w.iVert = first;
                w.nBod = uint8_t(nBod);
                const std::array<TLPoint*, 3> at{&w.A, &w.B, &w.C}, pol{&w.Apol, &w.Bpol, &w.Cpol};
                for (int32_t k = 0; k < nBod; ++k) {
                    *at[size_t(k)] = vr.LXY(first + k);
                    *pol[size_t(k)] = vr.LXYpol(first + k);
                }
                w.Geo = GeoKind(vr.Geom(first + 1));
                OrderEnds(w);
            };
            if (GeoKind(vr.Geom(0)) == GeoCircleCentre) {
                r.nBod = 1;
                r.Geo = GeoCircleCentre;
                r.A = el.GetLXY(0);
                r.B = {el.GetVeZL(0), 0};
                r.Apol = el.GetLXYpol(0);
                r.Bpol = {el.GetVeZLpol(0), 0};
                add(r);
                continue;
            }
            const int32_t last = el.nVertex() - 1;
            for (int32_t i = 1; i <= last;) {
                const uint8_t kind = GeoKind(vr.Geom(i));
                if (i < last && (kind == GeoArc || kind == GeoCircle3)) {
                    write(i - 1, 3);
                    if (kind == GeoCircle3)
                        break;
                    i += 2;
                    continue;
                }
                write(i - 1, 2);
                ++i;
            }
        }
    } catch (...) {
        out.Flush(); // the records made before the failure stay written
        throw;
    }
    out.Flush();
    el.Post();
}

void TAbstractRepos::VybElemVfk(uint8_t vykN, TFile_Rec& f, int32_t& count) {
    count = 0;
    TElemObj& el = *St.ActObj;
    el.Post();
    std::array<TVfkIdRec, 8> ids;
    StartObjekty(NoLimits(), true, St);
    while (NextObjekt(St)) {
        if (!(el.eh().EFlag & EFlagVfk))
            continue;
        TElVfkIdent r;
        r.ElInd = el.ElInd;
        r.IDF = el.IdfEl();
        r.etyp = TypeCode(el.TypEl());
        r.Stat = el.ElZrusVFK() ? 1 : 0;
        r.VykN = vykN;
        if (GetVfkID(St, ids) < 1)
            continue;
        r.e.kind = ids[0].kind;
        r.e.value = ids[0].value;
        if (AdoLnk) {
            if (r.e.kind == VfkParcel && el.ElFeat.Typ == Fea_Centr)
                r.OP_ID = AdoLnk->Par_IDtoOP_ID(r.e.value);
            AdoLnk->GetRIZENI_ID_VZNIKU(r);
        }
        f.AddRec(&r);
        ++count;
    }
    el.Post();
}

bool TAbstractRepos::IsknTestArc(const TElemObj& el) const {
    if (!IsPolyline(el) || el.nVertex() < 4)
        return false;
    for (int32_t i = 1; i < el.nVertex(); ++i)
        if (el.GetGeom(i) == GeoArc)
            return true;
    return false;
}

} // namespace tarvo
