// Copies of the lines and areas of another work drawing into this one: whole lines, or lines and
// areas in segments, with the target's features or the source's, numbered from the target's list.
#include "workdrawing/DWorkGds.h"

#include "display/DGBroker_Blizke.h"
#include "foundation/SIGLIB.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Vert.h"

#include <vector>

namespace tarvo {

namespace {

constexpr uint16_t AtrSourceElem = 4202; // the element number of the copied element in its source

// What every copy of one run shares.
struct TCopyRun {
    TGdsPoly& Target;
    TAbstractRepos& R;
    uint8_t LineTyp;
    uint8_t AreaTyp;
    bool Family23;
    bool OrigID;
    const TFeatureRec& FNew;
    bool OrigFea;
    // Boundaries written for an overlay: never sketch-only, never with point numbers.
    bool Hranice = false;
};

// An undefined image position with a quality code up to 3 becomes quality 8 in families 2 and 3.
void AdjustQuality(const TCopyRun& run, TLyxDVert_2N& v) {
    if (run.Family23 && IsUndefDPoint(v.XYDpol) && v.KK.K_O <= 3) {
        v.KK.K_O = 8;
        v.tp = 8;
    }
}

TLyxDVert_2N VertexOf(const TCopyRun& run, const TElemObj& src, int32_t i) {
    TLyxDVert_2N v;
    src.GetDVertN(v, i);
    AdjustQuality(run, v);
    return v;
}

// The head of the source element as far as it describes the element (level, feature, flags) and
// its appearance; type, lengths and limits stay the target's own.
void TakeHead(TElemObj& el, const TElemObj& src) {
    el.eh().Lvl = src.eh().Lvl;
    el.eh().IDF = src.eh().IDF;
    el.eh().EFlag = src.eh().EFlag;
    el.dh() = src.dh();
}

// A new line of the target's line type with the head and appearance of the source element (its flags
// carry the sketch-only and no-number marks).
std::unique_ptr<TElemObj> NewLine(const TCopyRun& run, const TElemObj& src) {
    auto el = std::make_unique<TElemObj>(&run.R, ToTypElem(2, run.LineTyp));
    TakeHead(*el, src);
    return el;
}

// The copy of the vertices goes into the target as a new element: with the source's head or aFNew's
// feature and appearance, its vertices numbered from the target's list within a millimetre.
void PostCopy(const TCopyRun& run, std::vector<TLyxDVert_2N> verts, const TElemObj& src) {
    TAbstractRepos& r = run.R;
    auto el = NewLine(run, src);
    if (!run.OrigFea) {
        el->SetLvlEl(run.FNew.Lvl);
        el->dh() = run.FNew.dh;
        el->SetIdfEl(run.FNew.IDF);
        el->SetBezCisel(run.Hranice || (run.FNew.KrAtr & 3) != 0);
        if (run.Hranice)
            el->SetJenNacrt(false);
        for (TLyxDVert_2N& v : verts)
            v.Pid = 0;
    }
    if (!el->BezCisel())
        run.Target.CislaZeSeznamu(verts, 0.001);
    for (const TLyxDVert_2N& v : verts)
        el->AddVertN(v);
    if (!run.OrigFea) {
        el->ElStat |= esGeom;
        for (int32_t i = 0, n = el->nVertex(); i < n; ++i) {
            el->SetTypCary(i, uint8_t(run.FNew.dh.PenS & 0xFF));
            el->SetSilaCary(i, run.FNew.dh.PenW);
        }
    }
    if (run.OrigID)
        el->AddElAtrI32(AtrSourceElem, src.ElInd);
    el->ComputeLimits();
    r.AddObj(*el);
}

void CopyWhole(const TCopyRun& run, const TElemObj& src) {
    const uint8_t typ = src.TypEl();
    if (typ != 115 && typ != 121)
        return;
    std::vector<TLyxDVert_2N> verts;
    for (int32_t i = 0, n = src.nVertex(); i < n; ++i)
        verts.push_back(VertexOf(run, src, i));
    PostCopy(run, std::move(verts), src);
}

void CopySegments(const TCopyRun& run, const TElemObj& src) {
    const int32_t n = src.nVertex();
    if (n < 3 || src.GetGeom(1) == 3 || (n == 3 && src.GetGeom(1) == 2)) {
        CopyWhole(run, src);
        return;
    }
    const bool area = src.TypEl() == run.AreaTyp;
    int32_t i = 0;
    while (i < n - 1) {
        TLyxDVert_2N a = VertexOf(run, src, i);
        a.g = 0;
        TLyxDVert_2N b = VertexOf(run, src, ++i);
        if (area && b.g == 0) {
            // A new ring starts: no segment joins two rings.
            if (i >= n - 1)
                break;
            a = b;
            a.g = 0;
            b = VertexOf(run, src, ++i);
        }
        std::vector<TLyxDVert_2N> seg{a};
        if (b.g == 2 && i < n - 1) {
            seg.push_back(b);
            b = VertexOf(run, src, ++i);
        }
        seg.push_back(b);
        PostCopy(run, std::move(seg), src);
    }
}

TCopyRun CopyRun(TGdsPoly& target, TAbstractRepos& r, bool origID, const TFeatureRec& fNew, bool origFea) {
    const bool family1 = r.RepXY_2() < ss_qyd2;
    return {target, r, uint8_t(family1 ? 121 : 115), uint8_t(family1 ? 123 : 114), !family1, origID, fNew, origFea};
}

} // namespace

void TGdsPoly::CopySegmentsOf(const TElemObj& src, const TFeatureRec& aFNew) {
    if (!FObj || Gds_RO())
        return;
    TCopyRun run = CopyRun(*this, *FObj, false, aFNew, false);
    run.Hranice = true;
    CopySegments(run, src);
}

int32_t TGdsPoly::CopyFrom(TGdsPoly* Source, const TDefTopoRec& Topo, bool Rozloz, bool AOrigID,
                           const TFeatureRec& aFNew, bool OrigFea) {
    if (!Source || !Source->FObj || Gds_RO() || !FObj || !(Topo.StatF & 0x01))
        return -1;
    TAbstractRepos& s = *Source->FObj;
    TAbstractRepos& r = *FObj;
    const TCopyRun run = CopyRun(*this, r, AOrigID, aFNew, OrigFea);
    TRepStatRec& c = s.wSt;
    if (Topo.StatF & sfFeat)
        s.StartObjektyF(NoLimits(), true, c, Topo.Ityp, Topo.EBits);
    else if (Topo.StatF & sfProj)
        s.StartObjektyP(NoLimits(), true, c, Topo.EProj);
    else
        s.StartObjInKatTyp(NoLimits(), true, c, Topo.ltyp, Topo.lkat, Topo.Ityp);
    const TUpdateBatch batch(r);
    while (s.NextObjektRO(c)) {
        TElemObj& el = *c.ActObj;
        if ((el.eh().Typ & 0x80) || (el.eh().EFlag & efPominute))
            continue;
        const uint8_t typ = el.TypEl() & 0x7F;
        if (Rozloz && (typ == 114 || typ == 115 || typ == 121 || typ == 123)) {
            try {
                CopySegments(run, el);
            } catch (const std::exception&) {
                // A copy in segments that fails leaves the element out; the walk goes on.
            }
        } else {
            CopyWhole(run, el);
        }
    }
    return -1;
}

void TGdsPoly::CislaZeSeznamu(std::vector<TLyxDVert_2N>& verts, double tol) const {
    TXyzObj0* list = FObj ? FObj->XSezObj.get() : nullptr;
    if (!list)
        return;
    for (TLyxDVert_2N& v : verts) {
        if (list->NejBlizsiBl(v.XYD, tol) < 0)
            continue;
        TSelObjVert_2 sv;
        list->BlXyz->SelObjVert(0, sv, nullptr);
        if (!list->GetBod(sv.exN.cbN))
            continue;
        v.cbN = list->XYZData()->ActBod->FBod().CbN;
        v.Pid = list->XYZData()->ActBod->FDIndex;
    }
}

} // namespace tarvo
