// Freeing a work drawing, the store hooks of the parameter file, and the store's auxiliary drawings.
#include "workdrawing/DWorkGds.h"

#include "display/DgContext.h"
#include "display/DgData_Dgx.h"
#include "display/GdsPm.h"
#include "display/PixHled_Lists.h"
#include "display/PixHled_Raster.h"
#include "display/r_tree.h" // TBlBodLTree_0
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Forms.h" // FormsCtx
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"
#include "pointlists/SezObj0.h"
#include "shell/commands/UActLst_Rows.h" // TCmd
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hooks.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Okna.h" // TFQyoObjSelPort
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/DWorkGds_Znacky.h"
#include "workdrawing/MainPomPort.h"

#include <cstdio>

namespace tarvo {

namespace {

// The windows that work on an editable drawing; they are closed when it is freed.
constexpr TWinClass DrawingWindows[] = {
    TWinClass::TFPorovQYDVfk, TWinClass::TFVlozIdOpu,  TWinClass::TFPlochy1, TWinClass::TFTvorGP1,
    TWinClass::TFDuplParCis,  TWinClass::TFNyspaComp,  TWinClass::TFTestKN1, TWinClass::TFSelFastFn,
    TWinClass::TFMenuFastFn,  TWinClass::TFQydTestSez,
};

// An auxiliary drawing the store asked for: kept by its base drawing's broker until it is freed.
class TStoreAuxGds : public TAuxDrawing {
public:
    TStoreAuxGds(TGdsPoly& base, const std::string& fileName) : G(TGdsPoly::CreateObj(&base, fileName)) {
        G->xQydBaze = &base;
    }
    TAbstractRepos& Repos() override { return *G->Repos(); }
    void SetSourceType(const std::string& type) override { G->SetSourceType(type); }

private:
    std::unique_ptr<TGdsPoly> G;
};

} // namespace

void RemoveFile(const std::string& name) {
    const std::string f = platform::FindFileNoCase(name);
    if (!f.empty())
        std::remove(f.c_str());
}

void RemoveDrawingFiles(const std::string& name) {
    RemoveFile(name);
    RemovePointListFiles(name);
    RemoveFile(platform::ChangeFileExt(name, ".DGX"));
}

void RemovePointListFiles(const std::string& name) {
    const int32_t family = FamilyOfName(name);
    RemoveFile(platform::ChangeFileExt(name, XyzFileExt(family)));
    RemoveFile(platform::ChangeFileExt(name, XypFileExt(family)));
    RemoveFile(platform::ChangeFileExt(name, PrnFileExt(family)));
}

void BindWorkGdsHooks() {
    ReposPorts().CreateAuxDrawing = [](TAbstractRepos& base,
                                       const std::string& fileName) -> std::unique_ptr<TAuxDrawing> {
        auto* owner = dynamic_cast<TGdsPoly*>(base.FGds);
        if (!owner)
            return nullptr;
        return std::make_unique<TStoreAuxGds>(*owner, fileName);
    };
    // The store measures symbols as the drawing names them in appearance 0 with every group.
    ReposPorts().JmenoZnackyDleKodu = [](uint16_t s) { return JmenoZnackyDleKodu(FnZnanCisla, s, 0, 1).Name; };
    ReposPorts().JmenoZnackyDleID = [](uint16_t s) { return JmenoZnackyDleId(FnZnanCisla, s); };
    Disp().DgxHooks.ReposSetDbLnk0 = [](TGDSource& g) {
        if (auto* p = dynamic_cast<TGdsPoly*>(&g); p && p->Repos())
            p->Repos()->SetDbLnk0();
    };
    Disp().DgxHooks.ReposSetJeToVFK = [](TGDSource& g) {
        if (auto* p = dynamic_cast<TGdsPoly*>(&g); p && p->Repos())
            p->Repos()->Hdr0.JeToVFK = 1;
    };
    // A point of a drawing's list is redrawn by the drawing; the list layers draw their points on their own.
    SezObjHooks().RedrawElem = [](TGDSource& g, const TObjSelect& oi, uint16_t mode, bool doBMP) {
        if (auto* p = dynamic_cast<TGdsPoly*>(&g))
            p->RedrawElemMode(nullptr, &oi, mode, doBMP);
    };
}

void TGdsPoly::ReleaseWindows() {
    for (uint16_t c = 1; !WinClassName(TWinClass(c)).empty(); ++c)
        if (auto* w = AppWindowAs<TGdsBoundWindow>(TWinClass(c)))
            w->ReleaseGds(this);
}

TGdsPoly::~TGdsPoly() {
    // A tool window hidden after the drawing would read a freed store.
    ReleaseWindows();
    if (auto* zb = AppWindowAs<TFeatureWindow>(TWinClass::TFLyxFeaZb); zb && FObj)
        zb->ForgetFeaM(FObj->LFeaM.get());
    SezElemGdsFreed(*this);
    MainPomPort().GdsFreed(*this);
    Stop_VyberClosePoly(); // its nested input calls this drawing
    // The base destructor frees the view parameters: they must not call back into this half.
    FFeatProc1 = nullptr;
    for (const auto& [key, rec] : FLvlRecs)
        if (LvlColorGlob().Current == &rec->Col)
            LvlColorGlob().Current = &LvlColorGlob().Default;
    const bool aux = SourceType() == "XQYD";
    const bool appEnding = FormsCtx().MainFormDestroying;
    FPrehledLV.reset();
    PomPloska.reset();
    FPOZEMEK_VYUZITI_TYPPPD.clear();
    FAlterBlackColor.reset();
    FAlterZpmzColor.reset();

    TXyzObj0* list = FObj ? FObj->XSezObj.get() : nullptr;
    // The import's window ends its work as it closes; nothing is delivered into a half-freed drawing.
    if (auto* imp = AppWindowAs<TAsctoSezWindow>(TWinClass::TFAsctoSez);
        imp && list && imp->WorksOnList(list))
        WorkAppWindow(TWinClass::TFAsctoSez, false)->Close();

    if (SymbXY && Disp().SpomGlob)
        Disp().SpomGlob->DelElem_(SymbXY);
    PomObj.clear();
    CloseSezObj();

    DropExportWindows(); // also at the end: no window keeps a drawing freed before it
    if (!appEnding) {
        if (JeTransf())
            SetFnLockTr(false);
        if (!Gds_RO() && !aux) {
            for (TWinClass cls : DrawingWindows)
                if (TAppWindow* w = WorkAppWindow(cls, false))
                    w->Close();
            for (TCmd quick : {TCmd::fnSelFastFn, TCmd::fnMenuSelFn})
                MainPomPort().SetFnChecked(CmdNo(quick), false);
            platform::MessageBus().PostToAllForms(GDM_WORKGDSFREED, 0, static_cast<TGDSource*>(this));
        }
        if (auto* sel = AppWindowAs<TFQyoObjSelPort>(TWinClass::TFQyoObjSel))
            sel->DeselectGds(this);
        if (MainPomPort().Cmd != 0 && MainPomPort().Cmd != 16)
            platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0);
    }

    OdlozeneTexty.clear();
    if (WorkGdsCtx().UGpDataGds == this) {
        WorkGdsCtx().UGpData.reset();
        WorkGdsCtx().UGpDataGds = nullptr;
    }
    aGPN.reset();
    SelPl.reset();
    MTecky.reset();
    MZnS.reset();
    MPresOchr.reset();
    MOchr.reset();
    FCentrInfo.reset();
    FLyxFeat.reset();
    RaH.reset();
    if (FObj)
        FObj->SetWGds(nullptr);
    FObj.reset();
    FLpisPCN.reset();

    DeleteAuxFiles();
}

void TGdsPoly::DeleteAuxFiles() {
    const std::string name = SourceName();
    if (SourceType() != "XQYD" || name.empty() || std::exchange(FAuxFilesDeleted, true))
        return;
    RemoveDrawingFiles(name);
}

} // namespace tarvo
