// The drawing's exports: the export windows of the export subsystem opened on this drawing, the
// easement export to DGN, and the copy of the drawing in the own format.
#include "workdrawing/DWorkGds.h"

#include "display/DgData_Dgx.h"
#include "foundation/DMemRec_Variants.h" // TMemKatuzeKu12
#include "foundation/DStream.h"          // TEHandleStream
#include "platform/Files.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds_Export.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Windows.h"

#include <algorithm>

namespace tarvo {

namespace {

constexpr TWinClass ExportClasses[] = {
    TWinClass::TFQydDikat,  TWinClass::TFQydDgn,    TWinClass::TFPogDgn,     TWinClass::TFQydAtlDMT,
    TWinClass::TFExpLyxDXF, TWinClass::TFExpLyxObr, TWinClass::TFExpLyxAreal};

void EndRunningCommand() {
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0, 0);
}

// The application's export window of the class bound to the drawing; none when the program has none.
template <class T> T* BoundExportWindow(TWinClass c, TGdsPoly* drawing) {
    T* w = AppWindowAs<T>(c, true);
    if (w)
        w->SetGds(drawing);
    return w;
}

void ShowUnlessShowing(TWinClass c) {
    if (TAppWindow* w = WorkAppWindow(c, false); w && !w->Showing())
        w->Show();
}

void OpenExportWindow(TWinClass c, TGdsPoly* drawing) {
    EndRunningCommand();
    if (BoundExportWindow<TDrawingExportWindow>(c, drawing))
        ShowUnlessShowing(c);
}

// The export window of the class made anew; one that cannot start goes again at once, the other is bound
// to the drawing and shown.
void OpenNewExportWindow(TWinClass c, TGdsPoly* drawing) {
    EndRunningCommand();
    WorkFreeWindow(c);
    auto* w = AppWindowAs<TDrawingExportWindow>(c, true);
    if (!w)
        return;
    if (auto* e = dynamic_cast<TExpLyxWindow*>(w); e && e->JeChyba()) {
        WorkFreeWindow(c);
        return;
    }
    w->SetGds(drawing);
    WorkAppWindow(c, false)->Show();
}

void OpenQydDgn(TGdsPoly* drawing, bool vlastMap, bool lpis) {
    if (auto* w = BoundExportWindow<TQydDgnWindow>(TWinClass::TFQydDgn, drawing)) {
        w->SetJeToLpis(lpis);
        w->SetJeVlastMap(vlastMap);
        ShowUnlessShowing(TWinClass::TFQydDgn);
    }
}

} // namespace

int32_t LyxExportZpmz(const TGdsPoly& drawing) {
    const TAbstractRepos* r = drawing.Repos();
    return r && r->SelObjCount() > 0 ? r->Hdr0.SkcM.Zpmz : 0;
}

void TGdsPoly::ExportToDikat() {
    OpenExportWindow(TWinClass::TFQydDikat, this);
}

void TGdsPoly::ExportToAtlasDMT() {
    OpenExportWindow(TWinClass::TFQydAtlDMT, this);
}

void TGdsPoly::ExportToVlastMap() {
    EndRunningCommand();
    OpenQydDgn(this, true, false);
}

void TGdsPoly::ExportToDgn() {
    EndRunningCommand();
    if (!FObj || !FObj->JeFeat) {
        if (BoundExportWindow<TDrawingExportWindow>(TWinClass::TFPogDgn, this))
            ShowUnlessShowing(TWinClass::TFPogDgn);
        return;
    }
    // The land-parcel-register mode is on while the shell's LPIS work object exists.
    OpenQydDgn(this, false, WorkAppWindow(TWinClass::TLpisWork, false) != nullptr);
}

void TGdsPoly::ExportLyxDxf() {
    OpenNewExportWindow(TWinClass::TFExpLyxDXF, this);
}

void TGdsPoly::ExportLyxObr() {
    OpenNewExportWindow(TWinClass::TFExpLyxObr, this);
}

void TGdsPoly::ExportLyxAreal() {
    OpenNewExportWindow(TWinClass::TFExpLyxAreal, this);
}

void TGdsPoly::DgnZeqBremeno() {
    EndRunningCommand();
    // A window of another drawing is made anew for this one.
    if (auto* old = AppWindowAs<TDgnZeqBWindow>(TWinClass::TFQydDgnZeqB)) {
        if (old->Gds() == this) {
            ShowUnlessShowing(TWinClass::TFQydDgnZeqB);
            return;
        }
        WorkFreeWindow(TWinClass::TFQydDgnZeqB);
    }
    auto* w = BoundExportWindow<TDgnZeqBWindow>(TWinClass::TFQydDgnZeqB, this);
    if (!w)
        return;
    if (!w->Gds()) {
        const std::string errs = w->Errs();
        WorkGdsPorts().Dialogs->ShowMessage(errs.empty() ? "neznama chyba ?????" : errs);
        WorkFreeWindow(TWinClass::TFQydDgnZeqB);
        return;
    }
    WorkAppWindow(TWinClass::TFQydDgnZeqB, false)->Show();
}

void TGdsPoly::DropExportWindows() {
    for (TWinClass c : ExportClasses)
        if (auto* w = AppWindowAs<TDrawingExportWindow>(c); w && w->Gds() == this)
            w->SetGds(nullptr);
    // The easement window holds areas of this drawing's store: it goes with it.
    if (auto* w = AppWindowAs<TDgnZeqBWindow>(TWinClass::TFQydDgnZeqB); w && w->Gds() == this)
        WorkFreeWindow(TWinClass::TFQydDgnZeqB);
}

void TGdsPoly::ExportToQyd(int32_t typ, const std::string& jm) {
    TAbstractRepos& r = *FObj;
    // The territory parts of the list's cadastral areas, kept only for two areas or more.
    std::unique_ptr<TMemKatuzeKu12> kus;
    if (typ > 0 && r.XSezObj) {
        std::vector<std::string> codes;
        r.XSezObj->PrehledKuX(codes);
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        kus = std::make_unique<TMemKatuzeKu12>();
        for (const std::string& code : codes) {
            bool dvoji = false;
            int32_t porCis = 0;
            const int32_t ku = std::atoi(code.c_str());
            const auto& set = WorkGdsPorts().Import.SetKATUZE;
            if (!set || !set(ku, dvoji, porCis))
                continue;
            const TKatuzeKu12 k{ku, uint16_t(porCis * 10), uint16_t(porCis * 10)};
            kus->AppendRecord(&k);
            kus->Post();
        }
        if (kus->Count() > 1)
            kus->NastavKus();
        else
            kus.reset();
    }
    platform::WriteFileAtomic(jm, [&](const platform::TFileHandle& file) {
        TEHandleStream out(file.Fd());
        r.CopyToStreamEx(out, false, kus.get(), typ);
    });
    r.ExportSezObj(typ, jm, kus.get(), &FTrKlic);
    // The copy of a drawing made from a VFK database is linked to the same database.
    if (typ == 0 && FDgxLoaded && DgxObj() && DgxObj()->iDbt() == 2)
        CreateAdoDgx(DgxObj()->Databaze(), jm, FKatuze_Kod, r.Hdr0.hdrM.En_KU);
}

} // namespace tarvo
