#include "shell/app/WmsRegistry.h"

#include "foundation/DSysUtil_Files.h" // AppDir, IniFileName
#include "platform/IniFile.h"
#include "raster/UWmsPom.h"
#include "raster/qt/UWmsInfo.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"

#include <memory>

namespace tarvo {

namespace {

constexpr const char* KnWebSection = "KnWeb";

// "Wms info" as the registry keeps it: shown from the first answer, emptied before every query.
class TWmsInfoShellWindow : public TWmsInfoWindow {
public:
    TWmsInfoShellWindow() : FForm(std::make_unique<TFWmsInfo>(AppDir())) {
        FForm->OnHide = [this] {
            if (OnHide)
                OnHide();
        };
    }
    void Show() override { FForm->show(); }
    void Hide() override { FForm->hide(); }
    bool Showing() const override { return FForm->isVisible(); }
    void Clear() override { FForm->Clear(); }
    TFWmsInfo& Form() { return *FForm; }

private:
    std::unique_ptr<TFWmsInfo> FForm;
};

} // namespace

void BindWmsRegistry() {
    TWmsPomContext& wms = WmsPomCtx();
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile settings(ini);
        wms.CuzkWmsUrl = settings.ReadString(KnWebSection, "CuzkWmsUrl", DefaultCuzkWmsUrl);
        wms.CuzkWmsUrlOld = settings.ReadString(KnWebSection, "CuzkWmsUrlOld", DefaultCuzkWmsUrlOld);
    }
    wms.Ports.CuzkConfirmed = [] { return MainSettings().KnCuzkOK; };
    wms.Ports.TestInternetCUZK = [] {
        if (TMainPom* pom = MainPomPtr())
            pom->TestInternetCUZK();
    };
    wms.Ports.UncheckKnWMS = [] {
        if (TFCmdLst* table = CmdLstPtr())
            table->Fn(TCmd::fnKnWMS)->SetChecked(false);
    };
    wms.Ports.CheckKnWMS = [] {
        if (TFCmdLst* table = CmdLstPtr())
            table->Fn(TCmd::fnKnWMS)->SetChecked(true);
    };
    wms.Ports.JeQYDMain = [] { return MainPomPtr() && MainPomPtr()->JeQYDMain(); };
    wms.Ports.WmsInfoMode = [] {
        const TFCmdLst* table = CmdLstPtr();
        return table && table->Fn(TCmd::fnWmsInfo)->Checked();
    };
    wms.Ports.AddWmsInfo = [](std::string answer, const std::string& caption) {
        if (auto* w = ShellWindows().Get<TWmsInfoShellWindow>(TWinClass::TFWmsInfo))
            w->Form().AddInfo(std::move(answer), caption);
    };
    ShellWindows().Register(TWinClass::TFWmsInfo, [] { return std::make_unique<TWmsInfoShellWindow>(); });
}

} // namespace tarvo
