// The small tools of the work drawing: the drawing's passwords, the command locking while a temporary
// transformation is on, the centroid kind and the project's features applied again, the area numbering
// of a KN and PK drawing, a feature made visible, and the launchers of other subsystems' windows.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Launch.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_ToolPorts.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include "foundation/DClasses.h"       // TEBits
#include "foundation/DSysUtil_Files.h" // AddPathDelim
#include "foundation/DSysUtil_HourGlass.h"
#include "platform/Messages.h"
#include "platform/Files.h" // FindFileNoCase
#include "platform/Path.h"
#include "shell/commands/UActLst_Rows.h" // TCmd
#include "store/DWorkLyx_Repos.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

namespace tarvo {

namespace {

// The commands a temporary transformation leaves usable: a new window, the magnifier, the point overview,
// finding a point, the output to a new drawing, the transformation itself and the conversion to QYD2.
const std::vector<uint16_t> TransfKeeps = {3, 24, 36, 76, 118, 138, 283};
constexpr uint8_t LockTransf = 2;

} // namespace

void TGdsPoly::ZadejHesla() {
    auto* store = dynamic_cast<TLyxRepos*>(FObj.get());
    if (Gds_RO() || !store)
        return;
    const std::unique_ptr<TAppWindow> w = WorkNewWindow(TWinClass::TFQydHesla);
    auto* dialog = dynamic_cast<TQydHeslaWindow*>(w.get());
    if (!dialog)
        return;
    // The records stay as the dialog scrambled them; they go nowhere but into the header.
    THesloVyk open, edit;
    TReposHdrM_& h = store->Hdr0.hdrM;
    if (dialog->ZadejHesla(open, edit)) {
        h.VykTy_ = 1;
        h.VykVer1 = 0;
    } else {
        h.VykTy_ = 0;
        h.VykVer1 = store->Hdr0.TypRepository == tre_QY2 ? 5 : 4;
    }
    h.VykVer0 = 0;
    store->SaveHdr(&open, &edit);
}

void TGdsPoly::SetFnLockTr(bool Value) {
    TMainPomPort& pom = MainPomPort();
    if (!Value) {
        pom.FnLockEnabled(LockTransf);
        pom.SetEnabledFnLock();
    } else if (!Gds_RO()) {
        pom.SetFnLock(TransfKeeps, LockTransf);
        pom.SetEnabledFnLock();
    }
    SetJeTransf(Value);
}

void TGdsPoly::SetTypCentr() {
    if (!FObj || Gds_RO())
        return;
    platform::TMessageBus& bus = platform::MessageBus();
    bus.Send(bus.MainWindow(), GDM_ENDCMD, 1, int64_t(MainPomPort().Cmd));
    bus.processPendingMessages();
    FObj->ChangeTypCentr(FObj->Hdr0.TypCentr);
    FObj->CreateCentrIdx();
    bus.processPendingMessages();
    FObj->ReWriteHdr0();
}

int32_t TGdsPoly::ChangeQydFeaFromProj(const std::string& fileName) {
    const std::string file = platform::FindFileNoCase(fileName);
    if (FObj && !file.empty()) {
        FObj->SetProjKresName(file);
        FObj->OpravDleProjKres();
    }
    return 0;
}

int32_t TGdsPoly::TestKresbyKnPk() {
    TAbstractRepos* r = FObj.get();
    if (!r || !r->LFeaM)
        return 0;
    int32_t lines = 0, centroids = 0;
    r->TestPkStav(lines, centroids);
    r->Clear_eFlg({});
    const std::unique_ptr<TEBits> bits = r->LFeaM->CreateFBits();
    TDefTopoRec topo;
    topo.EBits = bits.get();
    r->LFeaM->SetFBitsLine(7, 63, 0, &topo, 0);
    r->CreateCentrIdx();
    // One numbering of the areas by their kind: 1 the KN numbers, 2 the PK numbers.
    auto cisluj = [&](TTypPlochy kind, int32_t typCis, bool pk) {
        int32_t n = 0;
        r->CislovanePlochy(topo, kind, typCis, pk, false, n);
        return n;
    };
    int32_t n = cisluj(3, 1, false);
    if (lines > 0 && centroids > 0)
        n += cisluj(4, 2, true);
    r->TestFreeSEBits(bits.get());
    return n;
}

void TGdsPoly::MakeFeatureVisible(uint16_t idf) {
    ZapniVidetObj(&idf);
}

void TGdsPoly::ZapniVidetObj(void* Par) {
    const uint16_t idf = Par ? *static_cast<const uint16_t*>(Par) : 0;
    if (idf == 0)
        return;
    VZaznamechPohledu([idf](TGdsPolyParLvl2& r) {
        if (r.wBits)
            r.wBits->SetBit(idf, true);
    });
}

void TGdsPoly::NejakyTest(TEventRec&) {
    if (!JedeEvent && MainPomPort().aC.Stat == 0)
        MainPomPort().aC.Stat = 1;
}

std::string TGdsPoly::GetDirDbfPozem() {
    const std::string dir = AddPathDelim(platform::ExtractFilePath(SourceName()) + "DbfPozem");
    if (!platform::DirectoryExists(dir))
        platform::ForceDirectories(dir);
    return dir;
}

void TGdsPoly::ZmenaZaokrouhleni() {
    EndCommand();
    ShowModalBound(TWinClass::TFZmenZaokr, this);
}

void TGdsPoly::ShowFastFn(int32_t Typ) {
    if (Gds_RO() || (Typ != 1 && Typ != 2))
        return;
    struct TFastFn {
        TWinClass Class;
        uint16_t Cmd;
    };
    const TFastFn sel{TWinClass::TFSelFastFn, CmdNo(TCmd::fnSelFastFn)};
    const TFastFn menu{TWinClass::TFMenuFastFn, CmdNo(TCmd::fnMenuSelFn)};
    const TFastFn& chosen = Typ == 1 ? sel : menu;
    const TFastFn& other = Typ == 1 ? menu : sel;
    TMainPomPort& pom = MainPomPort();
    if (TAppWindow* o = WorkAppWindow(other.Class, false)) {
        o->Close();
        pom.SetFnChecked(other.Cmd, false);
    }
    TAppWindow* w = WorkAppWindow(chosen.Class, false);
    if (w && w->Showing()) {
        w->Hide();
        pom.SetFnChecked(chosen.Cmd, false);
        return;
    }
    if (!w && !(w = WorkAppWindow(chosen.Class, true)))
        return;
    // Bound at every show: a window kept hidden may have served a drawing freed since.
    if (Typ == 1)
        BindWindow(*w, this);
    else if (auto* r = dynamic_cast<TReposWindow*>(w))
        r->SetRepos(FObj.get());
    w->Show();
    pom.SetFnChecked(chosen.Cmd, true);
}

namespace {

// A documents window of the land consolidation bound to the drawing for the kind of document, shown.
void PrepareDocuments(TAppWindow& w, TGdsPoly* g, int32_t kind) {
    BindWindow(w, g);
    if (auto* x = dynamic_cast<TPozUprXlsWindow*>(&w))
        x->SetXlsTyp(kind);
    w.Show();
}

} // namespace

void TGdsPoly::SoupisNemovitosti(int32_t typ) {
    EndCommand();
    if (WorkAppWindow(TWinClass::TFPozUprXls, false))
        return;
    if (TAppWindow* w = WorkAppWindow(TWinClass::TFPozUprXls, true))
        PrepareDocuments(*w, this, typ);
}

void TGdsPoly::SeznamNeceho(int32_t typ) {
    EndCommand();
    // The windows closed since the last list are freed now, outside their own work.
    std::erase_if(FSeznamy, [](const std::unique_ptr<TAppWindow>& w) { return !w->Showing(); });
    std::unique_ptr<TAppWindow> w = WorkNewWindow(TWinClass::TFPozUprXls);
    if (!w)
        return;
    PrepareDocuments(*w, this, typ + 10);
    FSeznamy.push_back(std::move(w));
}

void TGdsPoly::PuXlsDbf(int32_t Typ) {
    if (auto* x = AppWindowAs<TXlsDbfWindow>(TWinClass::TFXlsDbf, true))
        x->Spust(GetDirDbfPozem(), Typ, AKatuze_Kod(), FObj ? FObj->TypParCis() : uint8_t(1),
                 FObj ? FObj->Hdr0.hdrM.En_KU : uint16_t(0));
}

void TGdsPoly::DuplicityDKM() {
    const std::unique_ptr<TAppWindow> w = WorkNewWindow(TWinClass::TDulpDkmObj);
    auto* d = dynamic_cast<TDulpDkmWork*>(w.get());
    if (!d)
        return;
    BindWindow(*w, this);
    const THourGlass wait;
    d->Zpracuj();
}

} // namespace tarvo
