#include "cadastre/area/PomPloska.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/DgData_DbList.h"
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_Polyg.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/MainPomPort.h"

namespace tarvo {

TPomPloska::TPomPloska(TGdsPoly& drawing) : FGDS(drawing) {}

TPomPloska::~TPomPloska() {
    // The drawing's topology may still name the set this finder gave it.
    TDefTopoRec& t = FGDS.Topo0();
    if (WBits && t.EBits == WBits.get()) {
        t.EBits = nullptr;
        t.StatF &= ~sfFeat;
    }
}

bool TPomPloska::SetTypPloch() {
    TAbstractRepos* r = FGDS.Repos();
    if (!r)
        return false;
    if (r->JeFeat && r->LFeaM) {
        TDefTopoRec& t = FGDS.Topo0();
        if (!t.EBits) {
            if (!WBits)
                WBits = std::make_unique<TEBits>();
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
    StopPlosky();
    FPlocha = 0;
    WTopo = FGDS.Topo0();
    FPloskyInit = true;
}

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
    if (BylStartPloch && FGDS.RaH)
        return true;
    r->PloA.reset();
    TDefTopoRec& t = FGDS.Topo0();
    t.Ityp = WTopo.Ityp;
    t.StatF = WTopo.StatF;
    r->TopoHled.Ityp = WTopo.Ityp;
    r->TopoHled.StatF = WTopo.StatF | 5;
    int32_t n = 0;
    uint32_t ms = 0;
    FGDS.TestPixHled(n, ms, false);
    BylStartPloch = FGDS.RaH != nullptr;
    return BylStartPloch;
}

std::string TPomPloska::Hint() const {
    const TAbstractRepos* r = FGDS.Repos();
    return r && r->LFeaM ? r->LFeaM->GetBitsHint(FGDS.Topo0().EBits) : std::string();
}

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
    TPolygObj& pol = r.PolygObj();
    if (pol.InitPolygObj(&ed) == 0) {
        plocha = pol.st0.Plo;
        plochaPol = pol.st0.PloGpu;
        jePol = pol.st0.KvalV == 2;
    } else {
        plocha = ed.ComputeArea();
    }
    FPlocha = plocha;
    if (Cisl == 1)
        Cisla();
    return true;
}

// The parcel-number labels whose position lies inside the area (on its boundary included).
void TPomPloska::Cisla() {
    TAbstractRepos& r = *FGDS.Repos();
    if (!r.CentrId)
        r.CreateCentrIdx();
    if (!r.CentrId || !r.EdObj)
        return;
    TElemObj& area = *r.EdObj;
    TGdsDbLink* link = FGDS.DbLink();
    TGdsDbForm* db = link ? link->DbSearch() : nullptr;
    TElemObj el(&r, r.EdObj->TypEl());
    for (int32_t i = 0, n = r.CentrId->Count(); i < n; ++i) {
        TCentrIndex2 ci;
        if (!r.CentrId->ReadRec(ci, i) || ci.ind <= 0 || !r.GotoElInd(ci.ind, r.i_St) || !r.i_St.ActObj)
            continue;
        const TElemObj& c = *r.i_St.ActObj;
        const uint16_t f = c.eh().EFlag;
        if ((f & 0x0008) || (f & 0x1800) == 0x1800)
            continue;
        bool naHrane = false;
        const TDPoint p = c.Centr();
        if (!area.DpInAreal(p, naHrane, true) && !naHrane)
            continue;
        TErrCentrDsc item;
        item.ci = ci;
        item.cp = p;
        if (db)
            item.PlDb = db->GetDbArea(&ci);
        item.Caption31 = NParCisToStr(ci.ccN);
        for (const TErrCentrDsc& o : mec)
            if (o.ci.ccN.KuZdpSk == ci.ccN.KuZdpSk && o.ci.ccN.ParPodDil == ci.ccN.ParPodDil)
                item.jeDupl = true;
        if (!item.jeDupl)
            ++Count1;
        mec.push_back(item);
    }
}

int32_t TPomPloska::BodPlosky(const TEventRec& e, bool vnitr, bool& jePol, double& plochaPol, double& plocha,
                              int32_t cisl) {
    FJedePlocha = 1;
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        MainPomPort().PisStatus(Disp().ShellSettings.English ? " Insert point inside area or Cancel"
                                                             : " Klikněte uvnitř plochy nebo Storno");
        return 0;
    case GDM_MOUSEDOWN:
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
