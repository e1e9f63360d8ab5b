/*
 * Finds the area around a clicked point and lists the parcel labels, code texts or associated text
 * that belong to it. Mouse events enter through BodPlosky, which calls GetPloska; that builds the
 * search raster when needed, has the drawing trace the area into the repository's EdObj, measures
 * it and runs one listing chosen by Cisl. The listings read EdObj and fill mec, which
 * SetComboAreaPC then turns into choices. The filter lives in the drawing's shared topology
 * record, with a copy taken when a search session starts.
 */
#include "cadastre/area/PomPloska.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/DgData_DbList.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/Format.h"
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_Polyg.h"
#include "store/DWorkObj_Repos.h" // TAsocIndRec
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/MainPomPort.h"

namespace tarvo {

// Only a reference is kept, and the destructor uses it too, so the drawing must outlive this
// object.
TPomPloska::TPomPloska(TGdsPoly& drawing) : FGDS(drawing) {}

TPomPloska::~TPomPloska() {
    // The drawing's topology may still name the set this finder gave it.
    TDefTopoRec& t = FGDS.Topo0();
    // Pointers are compared, so a feature set that came from elsewhere stays in the topology
    // together with its flag.
    if (WBits && t.EBits == WBits.get()) {
        t.EBits = nullptr;
        t.StatF &= ~sfFeat;
    }
}

bool TPomPloska::SetTypPloch() {
    TAbstractRepos* r = FGDS.Repos();
    if (!r)
        return false;
    // Without a loaded feature catalogue there is nothing to choose from, and the session starts
    // with the topology as it stands.
    if (r->JeFeat && r->LFeaM) {
        TDefTopoRec& t = FGDS.Topo0();
        if (!t.EBits) {
            if (!WBits)
                WBits = std::make_unique<TEBits>();
            // The topology gets a bare pointer while WBits keeps ownership. It is set before the
            // chooser runs because the chooser receives this record.
            t.EBits = WBits.get();
        }
        TFeatChooserAnswer a;
        const auto& choose = ReposPorts().VybFeat;
        if (!choose || !choose(*r->LFeaM, t, a))
            return false;
        JeBon = a.JeBon;
        JeZabStavba = a.JeZabStavba;
        TypPloch = a.TypObjektu;
    }
    BylStartPloch = false;
    StartPlosky();
    return true;
}

void TPomPloska::StartPlosky() {
    // Stopping clears FPloskyInit and the old results, so it has to come before the flag is set
    // again below.
    StopPlosky();
    FPlocha = 0;
    WTopo = FGDS.Topo0();
    FPloskyInit = true;
}

// Clearing BylStartPloch makes the next search build its raster again. WTopo and FPlocha keep
// their values.
void TPomPloska::StopPlosky() {
    FPloskyInit = false;
    BylStartPloch = false;
    mec.clear();
    Count1 = 0;
}

// The search structures of the filter: the drawing's area object dropped and its search raster filled
// with the boundaries.
bool TPomPloska::Postav() {
    TAbstractRepos* r = FGDS.Repos();
    if (!r)
        return false;
    if (!FPloskyInit)
        StartPlosky();
    // Later clicks of a session reuse the raster as long as the drawing still holds it.
    if (BylStartPloch && FGDS.RaH)
        return true;
    r->PloA.reset();
    TDefTopoRec& t = FGDS.Topo0();
    // The type and flags saved at the session's start are put back, so changes made to them since
    // then don't alter the search. The feature set is not restored this way.
    t.Ityp = WTopo.Ityp;
    t.StatF = WTopo.StatF;
    // PassedOver reads this second record to decide which centroids belong to the searched state.
    r->TopoHled.Ityp = WTopo.Ityp;
    r->TopoHled.StatF = WTopo.StatF | 5;
    int32_t n = 0;
    uint32_t ms = 0;
    FGDS.TestPixHled(n, ms, false);
    // Success is judged by the raster being there; the two values filled by the call are not used.
    BylStartPloch = FGDS.RaH != nullptr;
    return BylStartPloch;
}

std::string TPomPloska::Hint() const {
    const TAbstractRepos* r = FGDS.Repos();
    return r && r->LFeaM ? r->LFeaM->GetBitsHint(FGDS.Topo0().EBits) : std::string();
}

// Returns false with zeroed outputs and an empty list when the raster can't be built or no area is
// found. Otherwise EdObj holds the area and mec the chosen listing; an empty listing still counts
// as success.
bool TPomPloska::GetPloska(TDPoint P, bool vnitr, int32_t cisl, bool& jePol, double& plochaPol, double& plocha) {
    Vnitr = vnitr;
    Cisl = cisl;
    plocha = 0;
    plochaPol = 0;
    jePol = false;
    mec.clear();
    Count1 = 0;
    if (!Postav())
        return false;
    double pl = 0;
    if (!FGDS.PlochaToEdObj(P, vnitr, pl))
        return false;
    TAbstractRepos& r = *FGDS.Repos();
    TElemObj& ed = *r.EdObj;
    ed.ComputeLimits(); // the listings test their candidates against the area's extent first
    TPolygObj& pol = r.PolygObj();
    // When the area initialises as a polygon, both of its areas are taken from there. Otherwise
    // plocha is computed from the outline, plochaPol stays 0 and jePol false.
    if (pol.InitPolygObj(&ed) == 0) {
        plocha = pol.st0.Plo;
        plochaPol = pol.st0.PloGpu;
        jePol = pol.st0.KvalV == 2;
    } else {
        plocha = ed.ComputeArea();
    }
    FPlocha = plocha;
    switch (Cisl) {
    case 1: Cisla(); break;
    case 2: KodyBpej(); break;
    case 3: AsocCentr(); break;
    default: break;
    }
    return true;
}

namespace {

// Centroids the listing passes over in a drawing of centroid records: cancelled or doubled elements, those
// whose parcel flags do not belong to the searched state, and parcel kinds of the other map.
bool PassedOver(const TAbstractRepos& r, const TElemObj& c, const TCentrIndex2& ci) {
    // Both bits of 0x1800 must be set to exclude an element: 0x0800 alone passes this test, 0x1800
    // does not.
    const uint16_t f = c.eh().EFlag;
    if ((f & 0x0008) || (f & 0x1800) == 0x1800)
        return true;
    static constexpr int32_t stateFlags[] = {0x01, 0x81, 0x41};
    const uint16_t typ = r.TopoHled.Ityp;
    // The type indexes the table, so the bound must match its three entries; higher types skip
    // this test.
    if (typ < 3 && CentrHasFlag(ci, stateFlags[typ]))
        return true;
    // With bit 0x80 set, type codes up to 2 are passed over; with it clear, those above 2.
    const bool other = (r.TopoHled.StatF & 0x80) != 0;
    return other ? CentrTypeCode(ci) <= 2 : CentrTypeCode(ci) > 2;
}

// The item of a text element: its element, position and trimmed text.
TErrCentrDsc TextItem(const TElemObj& t) {
    TErrCentrDsc item;
    item.ci.ind = t.ElInd;
    item.cp = t.XYD();
    item.Caption31 = TrimA(t.ElTxt());
    return item;
}

// DpInAreal reports a boundary hit separately through naHrane, so either result counts as inside.
bool Inside(TElemObj& area, const TDPoint& p) {
    bool naHrane = false;
    return area.DpInAreal(p, naHrane, true) || naHrane;
}

} // namespace

// The parcel-number labels whose position lies inside the area (on its boundary included).
void TPomPloska::Cisla() {
    // The centroid index is built on first need, and the listing stays empty if that fails.
    TAbstractRepos& r = *FGDS.Repos();
    if (!r.CentrId)
        r.CreateCentrIdx();
    if (!r.CentrId || !r.EdObj)
        return;
    TElemObj& area = *r.EdObj;
    TGdsDbLink* link = FGDS.DbLink();
    TGdsDbForm* db = link ? link->DbSearch() : nullptr;
    for (int32_t i = 0, n = r.CentrId->Count(); i < n; ++i) {
        TCentrIndex2 ci;
        if (!r.CentrId->ReadRec(ci, i) || ci.ind <= 0 || !r.GotoElInd(ci.ind, r.i_St) || !r.i_St.ActObj)
            continue;
        const TElemObj& c = *r.i_St.ActObj;
        // The filter applies only when CetntrTyp is 0; other drawings list their centroids
        // unfiltered.
        if (r.CetntrTyp == 0 && PassedOver(r, c, ci))
            continue;
        const TDPoint p = c.XYD(); // the label's own point
        if (!Inside(area, p))
            continue;
        TErrCentrDsc item;
        item.ci = ci;
        item.cp = p;
        if (db)
            item.PlDb = db->GetDbArea(&ci);
        item.Caption31 = NParCisToStr(ci.ccN);
        // A repeated parcel number stays in mec but is marked, and Count1 counts distinct numbers.
        // Labels A, A, B give three items, the second marked, and Count1 of 2.
        for (const TErrCentrDsc& o : mec)
            if (o.ci.ccN.KuZdpSk == ci.ccN.KuZdpSk && o.ci.ccN.ParPodDil == ci.ccN.ParPodDil)
                item.jeDupl = true;
        if (!item.jeDupl)
            ++Count1;
        mec.push_back(item);
    }
}

// The soil-valuation codes written inside the area: the non-empty texts of the feature "Kód BPEJ".
void TPomPloska::KodyBpej() {
    TAbstractRepos& r = *FGDS.Repos();
    if (!r.EdObj || !r.LFeaM || !r.LFeaM->GotoName("Kód BPEJ"))
        return;
    const uint16_t idf = r.LFeaM->aFeat().IDF;
    TElemObj& area = *r.EdObj;
    TRepStatRec& c = r.i_St;
    TLvl_Set levels;
    // Every level except 0 is searched.
    levels.set();
    levels.reset(0);
    r.StartObjInKatTyp(area.GetLimits(), false, c, ElemTypes({17}), levels);
    while (r.NextObjekt(c)) {
        const TElemObj& t = *c.ActObj;
        // The query narrows only by the area's extent, type and level, so feature, text and exact
        // position are tested here.
        if (t.IdfEl() != idf || TrimA(t.ElTxt()).empty() || !Inside(area, t.XYD()))
            continue;
        mec.push_back(TextItem(t));
    }
}

// The centroid associated with the area: the text element of the area's association.
void TPomPloska::AsocCentr() {
    TAbstractRepos& r = *FGDS.Repos();
    if (!r.EdObj || r.EdObj->AsocID() == 0 || !r.FAsocIndA)
        return;
    // The key carries just the association number; after a successful search FindInd gives the
    // position of the record found.
    TAsocIndRec key{r.EdObj->AsocID(), 0, 0};
    if (!r.FAsocIndA->BinSearch(&key))
        return;
    const auto* a = static_cast<const TAsocIndRec*>(r.FAsocIndA->GetRecPtr(r.FAsocIndA->FindInd()));
    if (!a || a->TxtInd <= 0 || !r.GotoElInd(a->TxtInd, r.i_St) || !r.i_St.ActObj)
        return;
    const TElemObj& t = *r.i_St.ActObj;
    if (TrimA(t.ElTxt()).empty())
        return;
    mec.push_back(TextItem(t));
}

// Returns an empty combo with index -1 when asked for one or when no session runs.
TComboAreaPC TPomPloska::SetComboAreaPC(bool prazdne) const {
    TComboAreaPC combo;
    if (!prazdne && FPloskyInit) {
        TGdsDbLink* link = FGDS.DbLink();
        TGdsDbForm* db = link ? link->DbSearch() : nullptr;
        for (int32_t i = 0; i < int32_t(mec.size()); ++i) {
            const TErrCentrDsc& e = mec[size_t(i)];
            if (e.jeDupl)
                continue;
            std::string text = NParCisToStr(e.ci.ccN);
            if (const int32_t area = db ? db->GetDbArea(&e.ci) : 0; area > 0)
                text = platform::Format("%s (%d m2)", {text, area});
            // The index into mec is stored with the text, because skipped duplicates shift the
            // positions: A, A, B gives items tagged 0 and 2. The tags hold only until mec is
            // refilled.
            combo.Items.push_back({text, i});
        }
    }
    combo.ItemIndex = combo.Items.empty() ? -1 : 0;
    combo.DropDownList = combo.Items.size() > 1;
    return combo;
}

// Returns 1 when a click found an area, 0 to go on waiting and -1 when the command ends.
int32_t TPomPloska::BodPlosky(const TEventRec& e, bool vnitr, bool& jePol, double& plochaPol, double& plocha,
                              int32_t cisl) {
    FJedePlocha = 1;
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        MainPomPort().PisStatus(Disp().ShellSettings.English ? " Insert point inside area or Cancel"
                                                             : " Klikněte uvnitř plochy nebo Storno");
        return 0;
    case GDM_MOUSEDOWN:
        // Only a plain left click searches. The modifier tests come first, so other clicks leave
        // the previous results and the output arguments untouched.
        if (e.evShift.Contains(platform::ssLeft) && !e.evShift.Contains(platform::ssShift) &&
            !e.evShift.Contains(platform::ssCtrl) && !e.evShift.Contains(platform::ssAlt) &&
            GetPloska(e.evP, vnitr, cisl, jePol, plochaPol, plocha)) {
            platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
            return 1;
        }
        return 0;
    case GDM_FINISH:
        FJedePlocha = 0;
        FGDS.Cancel();
        if (e.evBroker)
            e.evBroker->KrStat = {};
        MainPomPort().PisStatus("");
        return -1;
    default:
        return 0;
    }
}

} // namespace tarvo
