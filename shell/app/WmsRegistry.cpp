/*
 * Connects the raster module's map-service ports with the shell and registers the windows that
 * work with map services. BindWmsRegistry resets the shared context, reads the service addresses,
 * fills the ports and registers a factory per window class; the windows are made later by those
 * factories. The two commands reach the manager through the registry and post redraws to the main
 * window instead of drawing in place. Ports that need the main form or the command table look it
 * up when called, so they do nothing or answer false while it is absent.
 */
#include "shell/app/WmsRegistry.h"

#include "display/DGBroker.h"
#include "foundation/DSysUtil_Files.h" // AppDir, IniFileName
#include "foundation/qt/QtLoops.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "raster/UWmsPom.h"
#include "raster/qt/UWmsInfo.h"
#include "raster/qt/WmsListKr.h"
#include "raster/qt/WmsOpen.h"
#include "raster/qt/WmsVyrez.h"
#include "workdrawing/DWorkGds.h" // the work drawing's folder
#include "shell/MpMain_Open.h"   // GDM_OPENMRU
#include "shell/ShellMessages.h" // GDM_WMSINFOTEST
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL, GDM_QYDOPENED
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"

#include <memory>

namespace tarvo {

namespace {

constexpr const char* KnWebSection = "KnWeb";

// "Wms info" as the registry keeps it: shown from the first answer, emptied before every query.
class TWmsInfoShellWindow : public TWmsInfoWindow {
public:
    // The form's callback reads OnHide at the moment of hiding, so a handler assigned after
    // construction is still called.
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

// The map-service dialog as the main window's WMS manager: made once, on idle or first use, for the run.
class TWmsManagerShellWindow : public TWmsManagerWindow {
public:
    // GDB is dereferenced here, so the main form's data must exist before the registry makes this
    // window.
    TWmsManagerShellWindow() : FForm(std::make_unique<TFWmsOpen>(*MainPom().GDB)) {
        FForm->ShowMessage = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
        // The raw pointer serves as the question's parent. The form owns this callback, so the
        // pointer is valid whenever the callback is run by it. Any answer but Yes keeps the
        // server.
        FForm->AskDelete = [f = FForm.get()] {
            return ShellDialogs().MessageDlg(f, "Dotaz", "Odstanit server ?", TMsgDlgType::mtConfirmation,
                                             mbYes | mbNo) == mrYes;
        };
    }
    void Show() override { FForm->show(); }
    void Hide() override { FForm->hide(); }
    bool Showing() const override { return FForm->isVisible(); }
    platform::TReceiverId Receiver() const override { return FForm->Receiver(); }
    // The list is loaded afresh before it is returned. OpenServer counts its index in the form's
    // list without reloading, so an index belongs to the latest load.
    std::vector<std::string> ReloadServerItems() override {
        FForm->LoadWmsItems();
        return FForm->UserDefItems();
    }
    // The main window opens the user definition by its extension.
    void OpenServer(size_t index) override {
        const std::vector<std::string>& items = FForm->UserDefItems();
        if (index >= items.size())
            return;
        TMainPom& pom = MainPom();
        // The posted message carries only a pointer and is handled after this method has returned,
        // so the name is kept in the main form's data; a local string would be gone by then.
        pom.ReOpenName = WmsUserDefDir() + "/" + items[index];
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_OPENMRU, 0,
                                    static_cast<const std::string*>(&pom.ReOpenName));
    }
    void ZavrenRastr() override { FForm->ZavrenRastr(); }
    bool Execute() override {
        // The dialog's return code is not used; the form's own JeOK tells whether the choice was
        // confirmed.
        ExecDialog(*FForm);
        return FForm->JeOK;
    }
    bool OpenKnWms() override { return FForm->OpenWms(FForm->IndexWmsCUZK()) != nullptr; }
    TFWmsOpen& Form() { return *FForm; }

private:
    std::unique_ptr<TFWmsOpen> FForm;
};

void PostMain(uint32_t msg) {
    platform::MessageBus().Post(platform::MessageBus().MainWindow(), msg);
}

// The window of a command on the cadastral office's WMS: made as the command starts (a failure is shown
// and ends the command), and its closing ends the command.
template <class TForm> class TCuzkCommandWindow : public TShellWindow {
public:
    // After a failure the form stays null, which is why the other methods test it. The end of the
    // command is posted, not called, so it is handled only after this constructor has returned to
    // the registry.
    TCuzkCommandWindow(TCmd cmd, const std::function<std::unique_ptr<TForm>()>& make) {
        // The command is captured by value because the form keeps this callback long after the
        // constructor's arguments are gone.
        const auto end = [cmd] {
            platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t(CmdNo(cmd)));
        };
        try {
            FForm = make();
        } catch (const std::exception& e) {
            ShellDialogs().ShowMessage(e.what());
            end();
            return;
        }
        FForm->OnClosed = end;
    }
    void Show() override {
        if (FForm)
            FForm->show();
    }
    void Hide() override {
        if (FForm)
            FForm->hide();
    }
    bool Showing() const override { return FForm && FForm->isVisible(); }
    // The form's own close: it cancels its requests and keeps its settings.
    void Close() override {
        if (FForm)
            FForm->close();
    }

private:
    std::unique_ptr<TForm> FForm;
};

// "ČÚZK WMS mapový list": the pieces go first to the work drawing's folder, else the data folder.
std::unique_ptr<TFWmsListSJTSK> NewSheetWindow() {
    TMainPom& pom = MainPom();
    const std::string folder =
        pom.wQyd() ? platform::ExtractFilePath(pom.wQyd()->SourceName()) : FilesCtx().DataDir;
    return std::make_unique<TFWmsListSJTSK>(*pom.GDB, folder);
}

// "ČÚZK WMS - uložení výřezu": the shell's save dialog, and the saved files opened through the open list.
std::unique_ptr<TFWmsSaveVyrez> NewCutOutWindow() {
    auto f = std::make_unique<TFWmsSaveVyrez>(*MainPom().GDB);
    // The callback is stored in the form it points to, so it takes a raw pointer and no ownership.
    f->ChooseFile = [w = f.get()](const std::string& filter, const std::string& folder) {
        // The leading dot is cut off: \".tif\" becomes \"tif\". Empty text is tested first because
        // substr(1) on it would throw.
        const std::string ext = w->DefaultExt.empty() ? std::string() : w->DefaultExt.substr(1);
        // A cancelled dialog gives no value, which the form receives as an empty name.
        return ShellDialogs().SaveFileName({w->windowTitle().toStdString(), filter, folder, "", ext}).value_or("");
    };
    f->OpenFiles = [](const std::vector<std::string>& files) {
        TMainPom& pom = MainPom();
        // The earlier list is replaced, not extended, and it is filled before the message that
        // makes the main window read it.
        pom.OpenList.clear();
        for (const std::string& name : files)
            pom.OpenList.push_back({0, name});
        PostMain(GDM_OPENLIST);
    };
    return f;
}

TWmsManagerWindow* WmsManager() {
    return dynamic_cast<TWmsManagerWindow*>(ShellWindows().Get(TWinClass::TFWmsManager));
}

} // namespace

// Without a manager window nothing is posted. The closing test message goes out after Storno too,
// since servers may have been changed in the dialog before it.
void RunWmsManager(bool mapWindows) {
    TWmsManagerWindow* w = WmsManager();
    if (!w)
        return;
    if (w->Execute()) {
        if (mapWindows) {
            MainPom().GDB->ClearFitAll();
            PostMain(GDM_REDRAWALL);
        } else {
            PostMain(GDM_QYDOPENED);
        }
    }
    PostMain(GDM_WMSINFOTEST);
}

// An open layer only has its visibility switched; without one the service is connected first. The
// command needs the manager window, the main form and the command table, and does nothing if one
// is missing.
void ToggleKnWms(bool mapWindows) {
    auto* w = dynamic_cast<TWmsManagerWindow*>(ShellWindows().Find(TWinClass::TFWmsManager));
    TMainPom* pom = MainPomPtr();
    TFCmdLst* table = CmdLstPtr();
    if (!w || !pom || !table)
        return;
    // The connection test reports through the setting, so the setting is read again after it. If
    // it is still unset the command ends and the check mark stays as it was.
    if (!MainSettings().KnCuzkOK) {
        pom->TestInternetCUZK();
        if (!MainSettings().KnCuzkOK)
            return;
    }
    TCmdAction* action = table->Fn(TCmd::fnKnWMS);
    if (TGDSource* kn = WmsPomCtx().CuzkWmsSource) {
        // The new state is the opposite of the check mark, not of what the views show, so the mark
        // has to be kept in step with the layer. CheckKnWMS and UncheckKnWMS below let the raster
        // module do that.
        const bool show = !action->Checked();
        action->SetChecked(show);
        if (pom->GDB->DS_SetAllGdvVisible(kn->ID_REG(), show))
            PostMain(GDM_REDRAWALL);
    } else if (w->OpenKnWms()) {
        // The mark is set only after a successful connection; a failed one leaves it alone.
        action->SetChecked(true);
        PostMain(mapWindows ? GDM_REDRAWALL : GDM_QYDOPENED);
    }
    PostMain(GDM_WMSINFOTEST);
}

void BindWmsRegistry() {
    TWmsPomContext& wms = WmsPomCtx();
    // A run starts without the layers of an earlier one (their end at the main window's is not announced).
    wms.Reset();
    // Without a settings file the addresses stay as Reset left them; with one, a missing key gives
    // the default address.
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
    wms.Ports.JeQYDMain = WorkDrawingIsMain;
    wms.Ports.WmsInfoMode = [] {
        const TFCmdLst* table = CmdLstPtr();
        return table && table->Fn(TCmd::fnWmsInfo)->Checked();
    };
    // The answer is taken by value so that it can be moved on into the form.
    wms.Ports.AddWmsInfo = [](std::string answer, const std::string& caption) {
        if (auto* w = ShellWindows().Get<TWmsInfoShellWindow>(TWinClass::TFWmsInfo))
            w->Form().AddInfo(std::move(answer), caption);
    };
    // The change is posted to the manager's own receiver, not to the main window, and is skipped
    // when Find gives no window.
    wms.Ports.UserDefsChanged = [] {
        if (TShellWindow* w = ShellWindows().Find(TWinClass::TFWmsManager))
            platform::MessageBus().Post(w->Receiver(), 1411);
    };
    ShellWindows().Register(TWinClass::TFWmsInfo, [] { return std::make_unique<TWmsInfoShellWindow>(); });
    ShellWindows().Register(TWinClass::TFWmsManager, [] { return std::make_unique<TWmsManagerShellWindow>(); });
    // The command given here is the one that the window ends when it closes or cannot be made, so
    // it must be the command that opens this window class.
    ShellWindows().Register(TWinClass::TFWmsCuzk, [] {
        return std::make_unique<TCuzkCommandWindow<TFWmsListSJTSK>>(TCmd::fnImportWmsCuzk, NewSheetWindow);
    });
    ShellWindows().Register(TWinClass::TFWmsVyrez, [] {
        return std::make_unique<TCuzkCommandWindow<TFWmsSaveVyrez>>(TCmd::fnWmsVyrez, NewCutOutWindow);
    });
}

} // namespace tarvo
