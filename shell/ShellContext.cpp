/*
 * Keeps the shell's shared objects in one function-local static and hands out access to them. The
 * command table and the helper are owned here: the Create functions make them, the reference
 * getters throw while they are absent and the pointer getters give null. The dialogs are only
 * borrowed. The exit path, the reset and a repeated creation all release the helper through one
 * function, which also unbinds the helper's port.
 */
#include "shell/ShellContext.h"

#include "display/DgContext.h"         // GdbHilitePens
#include "foundation/DSysUtil_Forms.h" // MainFormDestroying
#include "foundation/DSysUtil_Web.h" // HttpGetText
#include "jobs/LstBroDS.h"
#include "raster/qt/Olupa.h"

#include "platform/Exception.h"
#include "shell/DMainPom.h"
#include "shell/OpenByExt.h"
#include "shell/PartnerChannel.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "transform/RedDel.h"
#include "workdrawing/MainPomPort.h"

#include <memory>

namespace tarvo {

namespace {
struct TShellObjects {
    std::unique_ptr<TFCmdLst> CmdLst;
    std::unique_ptr<TMainPom> MainPom;
    TShellWindows Windows;
    TRedDel RedDel;
    TShellDialogs* Dialogs = nullptr;
    TMainSettings Settings;
    TShellLoopState Loop;
    TChannelNames Channel;
    std::unique_ptr<TFCopyData> CopyData;
    TVendorPorts Vendor{HttpGetText, nullptr};
    // Raw pointers: FreeShellObjects() deletes the magnifier, while the list is left to
    // ResetShell().
    TFLupa* Lupa = nullptr;
    TFBroGds* List = nullptr;
};

// Built at the first call, so static initialisers elsewhere cannot reach it before it exists.
TShellObjects& Objects() {
    static TShellObjects objects;
    return objects;
}

// The port is unbound only when it points to this helper, so a port bound to another object stays.
// Unbinding comes before the reset, or the port would refer to a freed helper.
void FreeMainPom() {
    if (MainPomPortBound() && &MainPomPort() == Objects().MainPom.get())
        BindMainPomPort(nullptr);
    Objects().MainPom.reset();
}
} // namespace

TRedDel& RedDel() {
    return Objects().RedDel;
}

TFCmdLst* CmdLstPtr() {
    return Objects().CmdLst.get();
}

TFCmdLst& CmdLst() {
    if (!Objects().CmdLst)
        throw platform::Exception("Tabulka příkazů neexistuje");
    return *Objects().CmdLst;
}

TMainPom* MainPomPtr() {
    return Objects().MainPom.get();
}

bool WorkDrawingIsMain() {
    return Objects().MainPom && Objects().MainPom->JeQYDMain();
}

TMainPom& MainPom() {
    if (!Objects().MainPom)
        throw platform::Exception("Pomocný objekt programu neexistuje");
    return *Objects().MainPom;
}

TFCmdLst& CreateCmdLst() {
    Objects().CmdLst = std::make_unique<TFCmdLst>();
    return *Objects().CmdLst;
}

TMainPom& CreateMainPom() {
    // The helper's creation reaches the command table through the globals.
    FreeMainPom();
    // Built in a local first: MainPomPtr() gives null while the constructor runs, and if that
    // throws, nothing is stored or bound. The earlier helper is gone by then.
    auto pom = std::make_unique<TMainPom>();
    Objects().MainPom = std::move(pom);
    BindMainPomPort(Objects().MainPom.get());
    return *Objects().MainPom;
}

void FreeShellObjects() {
    delete Objects().Lupa; // its view belongs to the helper's broker
    FreeMainPom();
    Objects().CmdLst.reset();
}

void EndShellAtExit() {
    // Bound first, so that whatever the steps below ask is answered without a window or a user.
    SetShellDialogs(&EndingShellDialogs());
    FormsCtx().MainFormDestroying = true;
    // What the normal end writes as it closes the wizard and asks the layers, before the sources go; this
    // end is cut short, so a layer's refusal cannot hold it, and every layer after it is asked still.
    if (auto* wizard = ShellWindows().Find<TPrintWizardWindow>(TWinClass::TFSetPrn))
        wizard->KeepState();
    ShellWindows().Close(TWinClass::TFProjZabor);
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB)
        pom->GDB->QueryCloseAll(true);
    FreeMainPom();
}

TShellWindows& ShellWindows() {
    return Objects().Windows;
}

TShellLoopState& ShellLoopState() {
    return Objects().Loop;
}

TShellDialogs& ShellDialogs() {
    if (!Objects().Dialogs)
        throw platform::Exception("Dialogy programu nejsou připojeny");
    return *Objects().Dialogs;
}

bool ShellDialogsBound() {
    return Objects().Dialogs != nullptr;
}

void SetShellDialogs(TShellDialogs* dialogs) {
    Objects().Dialogs = dialogs;
}

TMainSettings& MainSettings() {
    return Objects().Settings;
}

// Copies the two colours, so a later change of the settings does not reach the pens until this
// runs again.
void UseMainPens() {
    Disp().GdbHilitePens.Pen = MainSettings().HillitePen;
    Disp().GdbHilitePens.New = MainSettings().EditPen;
}

TChannelNames& ProgramChannel() {
    return Objects().Channel;
}

std::unique_ptr<TFCopyData>& CopyDataWindow() {
    return Objects().CopyData;
}

TVendorPorts& VendorPorts() {
    return Objects().Vendor;
}

TFLupa*& TheLupa() {
    return Objects().Lupa;
}

TFBroGds*& TheList() {
    return Objects().List;
}

void ResetShell() {
    // The window registry is reset first, while the helper and the command table still exist; the
    // dialogs stay bound until the objects above are gone.
    Objects().Windows.Reset();
    Objects().Settings = {};
    Objects().RedDel = {};
    Objects().Loop = {};
    FreeShellObjects();
    delete Objects().List;
    Objects().CopyData.reset();
    Objects().Channel = {};
    Objects().Vendor = {HttpGetText, nullptr};
    Objects().Dialogs = nullptr;
    OpenTable().Clear();
}

} // namespace tarvo
