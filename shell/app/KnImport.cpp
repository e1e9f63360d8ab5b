/*
 * Opens the cadastral window in two ways and supplies the callbacks through which it reaches the
 * shell: dialogs, messages, the work drawing and the main helper. For a drawing's database link
 * the window is bound to the link's source and data module. For an import it runs modally with a
 * data module of its own, set up before it shows.
 */
#include "shell/app/KnImport.h"

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/window/qt/FEnHledAdo.h"
#include "foundation/DSysUtil_Text.h" // FormatXYText
#include "foundation/qt/ChoiFrmJx.h"   // ZobrazVolbu
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtForms.h"
#include "display/DGData_S.h"
#include "display/DgElem.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/MpMain_Open.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"
#include "shell/app/UActLst_Qt.h"

#include <QApplication>
#include <QFileDialog>

namespace tarvo {

namespace {

TFileDialogSpec SpecOf(const TKnFileDialog& d) {
    TFileDialogSpec spec;
    spec.Title = d.Title;
    spec.Filter = d.Filter;
    spec.InitialDir = d.InitialDir;
    spec.FileName = d.FileName;
    spec.DefaultExt = d.DefaultExt;
    return spec;
}

TKnWindowHost ShellHost() {
    TKnWindowHost h;
    h.OpenFile = [](const TKnFileDialog& d) { return ShellDialogs().OpenFileName(SpecOf(d)); };
    h.SaveFile = [](const TKnFileDialog& d) { return ShellDialogs().SaveFileName(SpecOf(d)); };
    h.InputQuery = [](const std::string& caption, const std::string& prompt, std::string& value) {
        return ShellDialogs().InputQuery(caption, prompt, value);
    };
    h.Choice = [](const std::string& text, const std::vector<std::string>& items) {
        return ZobrazVolbu(text, items, {}, -1, true);
    };
    h.FormatXY = [](const TDPoint& p) { return FormatXYText(p, TextCtx().XYFormatDesc); };
    h.Message = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
    h.Beep = [] { QApplication::beep(); };
    // The path is copied once, when the host is made; the callbacks below look the helper up at
    // each call and cope with its absence.
    if (TMainPom* pom = MainPomPtr())
        h.DataPath = pom->DataPath;
    h.JeQYDMain = WorkDrawingIsMain;
    h.TakeAutoExpoVFKtoQYD = [] {
        TMainPom* pom = MainPomPtr();
        // Reading clears the request: the first call after it was set answers true, the next one
        // false.
        const bool asked = pom && pom->AutoExpoVFKtoQYD;
        if (pom)
            pom->AutoExpoVFKtoQYD = false;
        return asked;
    };
    h.GlobalFence = []() -> TGdsComplexElem* {
        TMainPom* pom = MainPomPtr();
        return pom ? pom->GlobComplexElem.get() : nullptr;
    };
    h.ChooseFolder = [](const std::string& title, const std::string& start) -> std::optional<std::string> {
        const QString dir = ExistingDirectoryCz(QApplication::activeWindow(), QString::fromStdString(title),
                                                QString::fromStdString(start));
        // An empty path means that no folder was chosen, which the window gets as no value.
        return dir.isEmpty() ? std::nullopt : std::make_optional(dir.toStdString());
    };
    h.PostMain = [](uint32_t msg, int64_t wParam, TOpenVfkDbRequest request) {
        platform::TMessageBus& bus = platform::MessageBus();
        // The request is repacked because the message carries a TOpenLyxDbRequest; the receiver
        // must take it out as that type.
        bus.Post(bus.MainWindow(), msg, wParam, TOpenLyxDbRequest{std::move(request.Database), request.Ku});
    };
    h.CmdAction = [](uint16_t command) { return MainCmdAction(TCmd(command)); };
    return h;
}

} // namespace

TKnSearchWindow* NewLinkKnWindow(TAdoEnLink& link) {
    auto* w = new TFEnHledAdo(ShellHost(), TQtPlacementTarget::MainForm());
    // The cast gives null when the link's source is not a TGDSourceS, and SetOwn then gets that
    // null.
    w->SetOwn(dynamic_cast<TGDSourceS*>(link.GDS()));
    w->SetDm1(link.DM1.get());
    return w;
}

void TFKnImport::Show() {
    Run(true, {});
}

void TFKnImport::Importuj(const std::string& vfkFile) {
    Run(false, vfkFile);
}

// Both entries come through here: Show passes true and no file, Importuj false and the file's
// path. The settings are made in the callback given to RunModal, together with the modality.
void TFKnImport::Run(bool jeTarvo, const std::string& startParam) {
    RunModal(
        [&](TFEnHledAdo& w) {
            w.ZalozDm1();
            w.JeTarvo = jeTarvo;
            w.StartParam = startParam;
            w.setWindowModality(Qt::ApplicationModal);
        },
        ShellHost());
}

} // namespace tarvo
