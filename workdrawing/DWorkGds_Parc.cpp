// The parcel checks against the cadastral database: the territories of VFK centroids filled from their
// parcel ids, the land-use features of the code list, and the check windows of the areas and checks
// started on the drawing.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DbLink.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TCloseWindow, TModalWindow
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include "foundation/DMemRec.h"
#include "foundation/DPomUtil.h" // ProgressList
#include "foundation/DSysUtil_HourGlass.h"
#include "platform/Sound.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h" // OznamZmenuCentroidu
#include "store/DWorkObj_Repos.h"

#include <charconv>
#include <cstdio>

namespace tarvo {

namespace {

// The check window's run with its window shown afterwards; nothing while one exists already.
template <class TPort> TPort* NewSingleWindow(TWinClass c) {
    if (WorkAppWindow(c, false))
        return nullptr;
    return AppWindowAs<TPort>(c, true);
}

void ShowWindow(TWinClass c) {
    if (TAppWindow* w = WorkAppWindow(c, false))
        w->Show();
}

// The parcel list of the link's work query, read once: the controls of the query stay off while it is
// read and the progress shows the rows.
void ReadParcelList(TCadastralLink& link, TMemRec& t) {
    if (!link.SelWorkSoupisPar(true))
        return;
    const TParcelDbControlsOff off(&link);
    const TProgressRun progress("Čtu parinfo", 0);
    TMemParQydRec row;
    while (link.GetSelWorkSoupisPar(row)) {
        t.AppendRecord(&row);
        ProgressList().IncHotovo();
        link.NextWorkPar();
    }
}

// The land-use symbols placed from the database by the comparison's way of placing; the window goes
// afterwards. The count placed, 0 while another run has the window or when placing fails.
int32_t PlaceLandUseSymbols(TGdsPoly* drawing, int32_t (TNyspaCompRuns::*place)(TGdsPoly*, int32_t), int32_t role) {
    auto* w = NewSingleWindow<TNyspaCompRuns>(TWinClass::TFNyspaComp);
    if (!w)
        return 0;
    const TCloseWindow close{WorkAppWindow(TWinClass::TFNyspaComp, false)};
    try {
        return (w->*place)(drawing, role);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

void TGdsPoly::DoplnKUzPar_ID() {
    auto* link = FObj ? dynamic_cast<TCadastralLink*>(FObj->AdoLnk) : nullptr;
    if (!link)
        return;
    TAbstractRepos& r = *FObj;
    int32_t count = 0;
    struct TReport {
        int32_t& Count;
        ~TReport() { MainPomPort().TmpStatus("Opraveno " + std::to_string(Count) + " centroidů"); }
    } report{count};
    {
        const TStatBits bits(r.FStat, uint16_t(rsInPlace | rsNoSez | rsInPlaceVfk));
        const THourGlass wait;
        TMemRec t(sizeof(TMemParQydRec), 4096, 4096);
        ReadParcelList(*link, t);
        t.SetComp(MethodComp(r, &TAbstractRepos::CompMemParID_PAR));
        r.StartObjInKatTyp(NoLimits(), true, r.St, ElemTypes({116, 122}), TLvl_Set().set());
        while (r.NextObjekt(r.St)) {
            TElemObj& el = *r.St.ActObj;
            if (!(el.eh().EFlag & EFlagVfk))
                continue;
            TMemParQydRec key;
            key.ID_PAR = el.GetFPar_ID();
            TNParCisRec n;
            el.ToNParCisRec(n);
            if (key.ID_PAR <= 0 || n.KuZdpSk / 100 != 0)
                continue;
            el.ToNParCisVfk(key.ccV);
            if (!t.BinSearch(&key))
                continue;
            const auto& found = *static_cast<const TMemParQydRec*>(t.GetRecPtr(t.FindInd()));
            if (found.ccV.KU <= 0)
                continue;
            TParCisVFKA v = found.ccV;
            if (found.DRUPOZ_KOD == 13)
                v.SK12 = 1; // a built-up area is a building parcel
            el.SetNParCisVfk(v);
            r.SaveElement(el, false);
            ++count;
        }
    }
    r.CreateCentrIdx();
}

int32_t TGdsPoly::GetPOZEMEK_VYUZITI_IFD(const std::string& kod) const {
    const std::vector<std::string> codes = TYPPPD_LIST();
    for (size_t i = 0; i < codes.size() && i < FPOZEMEK_VYUZITI_TYPPPD.size(); ++i)
        if (codes[i] == kod)
            return FPOZEMEK_VYUZITI_TYPPPD[i];
    return 0;
}

int32_t TGdsPoly::IDF_POZEMEK_VYUZITI_TYPPPD(int32_t idf) const {
    if (idf <= 0)
        return 0;
    const std::vector<std::string> codes = TYPPPD_LIST();
    for (size_t i = std::min(codes.size(), FPOZEMEK_VYUZITI_TYPPPD.size()); i-- > 0;)
        if (FPOZEMEK_VYUZITI_TYPPPD[i] == idf) {
            const std::string_view number = std::string_view(codes[i]).substr(0, codes[i].find(' '));
            int32_t code = 0;
            const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), code);
            return ec == std::errc() && end == number.data() + number.size() ? code : 0;
        }
    return -1;
}

void TGdsPoly::NeniDB() {
    platform::Beep();
    MainPomPort().TmpStatus("Není vazba na databázi");
}

void TGdsPoly::NyspaCompare(int32_t ATypPloch) {
    if (auto* w = NewSingleWindow<TNyspaCompRuns>(TWinClass::TFNyspaComp)) {
        w->Testuj(this, ATypPloch);
        ShowWindow(TWinClass::TFNyspaComp);
    }
}

void TGdsPoly::TestZNkultKN(int32_t ATypPloch, int32_t ZnRole) {
    auto* w = NewSingleWindow<TNyspaCompRuns>(TWinClass::TFNyspaComp);
    if (!w)
        return;
    try {
        w->TestZnKultzKN(this, ATypPloch, ZnRole);
    } catch (const std::exception&) {
        // The test's findings are what the window shows; the commands come back all the same.
    }
    w->EnableQYD();
    ShowWindow(TWinClass::TFNyspaComp);
}

int32_t TGdsPoly::ZNkultzKN(int32_t ZnRole) {
    return PlaceLandUseSymbols(this, &TNyspaCompRuns::ZNkultzKN, ZnRole);
}

int32_t TGdsPoly::ZNkultzKN_N(int32_t ZnRole) {
    return PlaceLandUseSymbols(this, &TNyspaCompRuns::ZNkultzKN_N, ZnRole);
}

void TGdsPoly::DuplParCis() {
    if (auto* w = NewSingleWindow<TDuplParCisWindow>(TWinClass::TFDuplParCis)) {
        w->Testuj(this);
        ShowWindow(TWinClass::TFDuplParCis);
    }
}

void TGdsPoly::TestKN() {
    auto* w = AppWindowAs<TTestKNWindow>(TWinClass::TFTestKN1, true);
    if (!w)
        return;
    TAppWindow* window = WorkAppWindow(TWinClass::TFTestKN1, false);
    if (w->Testuj(this))
        window->Show();
    else
        window->Close();
}

void TGdsPoly::TestCentrKul13(bool NovyStav) {
    if (auto* w = AppWindowAs<TTestKNWindow>(TWinClass::TFTestKN1, true))
        w->TestCentrKul13(this, NovyStav);
}

void TGdsPoly::TestPkPodKnBezLV() {
    // The window lives for the check alone, also when it raises.
    const std::unique_ptr<TAppWindow> window = WorkNewWindow(TWinClass::TFKrizTopo);
    auto* w = dynamic_cast<TKrizTopoWindow*>(window.get());
    if (!w)
        return;
    w->SetGds(this);
    const int32_t n = w->StartPkKnBezLv();
    WorkGdsPorts().Dialogs->ShowMessage(n > 0 ? "Nalezeno " + std::to_string(n) + " chyb."
                                              : std::string("Nenalezeny žádné chyby."));
}

void TGdsPoly::ZmenaParC_KU() {
    const std::unique_ptr<TAppWindow> window = WorkNewWindow(TWinClass::TFParC_KU);
    auto* modal = dynamic_cast<TModalWindow*>(window.get());
    if (!modal)
        return;
    if (auto* bound = dynamic_cast<TGdsBoundWindow*>(window.get()))
        bound->SetGDS(this);
    modal->ShowModal();
    if (FObj) {
        FObj->CreateCentrIdx();
        OznamZmenuCentroidu();
    }
}

} // namespace tarvo
