#include "shell/app/MpMain.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // GDM_STATUSTEXT
#include "display/DgContext.h"
#include "foundation/DPomUtil.h" // TProgressLabel, TProgressGauge
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Forms.h" // FormsCtx
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "foundation/qt/QtForms.h"       // TQtPlacementTarget
#include "formats/shx/Dshx_Znx.h"        // UvolniVseShxZnx
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h" // SezBodKZobrazeni
#include "raster/qt/Olupa.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellLoop.h"
#include "jobs/LstBroDS.h"
#include "shell/MpMain_Open.h"
#include "shell/MpMain_Workspace.h"
#include "shell/app/MpChild.h"
#include "shell/app/MpMain_Cmd.h"
#include "workdrawing/DWorkGds.h" // ReleaseWindows
#include "workdrawing/DWorkGds_Msg.h" // GDM_INSERTCENTR
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/PartnerParcels.h"
#include "shell/app/MpMain_Protokol.h"
#include "shell/app/MpMain_StatBar.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace tarvo {

using platform::MessageBus;

namespace {

class TQtProgressLabel : public TProgressLabel {
public:
    explicit TQtProgressLabel(QLabel* label) : FLabel(label) {}
    std::string Caption() const override { return FLabel->text().toStdString(); }
    void SetCaption(const std::string& text) override { FLabel->setText(QString::fromStdString(text)); }
    void Repaint() override { FLabel->repaint(); }

private:
    QLabel* FLabel;
};

class TQtProgressGauge : public TProgressGauge {
public:
    explicit TQtProgressGauge(QProgressBar* bar) : FBar(bar) {}
    int32_t Progress() const override { return FBar->value(); }
    void SetProgress(int32_t percent) override { FBar->setValue(percent); }
    bool Visible() const override { return FBar->isVisible(); }
    void SetVisible(bool visible) override { FBar->setVisible(visible); }

private:
    QProgressBar* FBar;
};

// The extensions the program opens.
constexpr const char* OpenedExtensions =
    ".OBR.GRN.DGN.GMP.DGE.DGP.DMA.PCB.RDL.DKM.KMD.TBM.SID.SEZ.XYZ.DBP.DBA.KUK.PLT.000.001.CRD.DAT.QYD.QYO.POG."
    "VRG.ULG.SHP.RGT.RVT.RVP.CID.GST.AEP.DXF.TXX.WMSI.PRJZ.XYZ2.QYD2.QYO2.XYP2.CIT.TIF.PNG.JPG.GIF.BMP.XY15.QY15.QYO5."
    "VFK";

// Closes the window of the class, if there is one; true when it refuses and stays shown. A window may
// free itself as it closes, so it is looked up again.
bool StaysOpenOnClose(TWinClass cls) {
    TShellWindow* w = ShellWindows().Find(cls);
    if (!w)
        return false;
    w->Close();
    return ShellWindows().Find(cls) == w && w->Showing();
}

} // namespace

// Creation in its fixed order: the settings file (from the template when missing, converted from the
// older layout), the protocol sizes, the command table and the helper, the layout with the toolbar
// positions, caption and help, the start-up phase, the extensions, the snap modes, the view tree and
// the protocol templates; then the stored placement and settings.
TMainForm::TMainForm(std::vector<std::string> params)
    : FMdi(new QMdiArea(this)), FPlacement(this), FStatBar(new TStatBar(this)), FOpen(std::make_unique<TMainOpen>()),
      FProgressLabel(std::make_unique<TQtProgressLabel>(FStatBar->LabProgress())),
      FProgressGauge(std::make_unique<TQtProgressGauge>(FStatBar->Gauge1())), FParams(std::move(params)) {
    setObjectName("MainForm");
    setCentralWidget(FMdi);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addPermanentWidget(FStatBar, 1);
    resize(1024, 700);
    setAcceptDrops(true);

    const std::string iniName = IniFileName();
    if (!iniName.empty()) {
        CopySettingsTemplate(iniName);
        platform::TMemIniFile ini(iniName);
        if (ConvertOldMruSections(ini))
            ini.UpdateFile();
    }
    FProtokolFixH = 18;
    FProtokolFloatH = 128;
    FProtokolFloatW = 256;

    // No failure leaves a message: it is shown and the window goes on.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) {
        try {
            HandleMessage(m);
        } catch (const std::exception& e) {
            ShellDialogs().ShowError(e.what());
        }
    });
    MessageBus().SetMainWindow(FReceiver);
    SetProgramEnd([this] { close(); });
    TQtPlacementTarget::SetMainForm(this);
    try {
        CreateCmdLst();
        CreateMainPom();
    } catch (...) {
        MessageBus().Unregister(FReceiver);
        MessageBus().SetMainWindow(0);
        SetProgramEnd({});
        TQtPlacementTarget::SetMainForm(nullptr);
        throw;
    }
    TMainPom& pom = MainPom();
    pom.SetJeQYDMain(false);
    FActions = std::make_unique<TCmdQActions>(CmdLst(), this);
    FWorkDrawing = std::make_unique<TWorkDrawingCmds>();
    FShapeCmds = std::make_unique<TShapeCmds>(wShp);
    BuildLayout();
    connect(FMdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) { MapWindowActivated(w); });

    LabOknoWM->setVisible(false);
    for (QToolButton* b : TbPohled)
        b->setVisible(false);
    setWindowTitle(QString::fromStdString(AppNameUpper()));
    QGuiApplication::setApplicationDisplayName(windowTitle());

    const std::string program = platform::ChangeFileExt(StartupCtx().ProgramFileName, "");
    HelpFile = program + ".chm";
    if (platform::FileExists(HelpFile))
        CmdLst().Fn(TCmd::fnHelpRoot)->SetVisible(false);
    else
        HelpFile = program + ".HLP";

    JeAuto = 1;
    RegExt = OpenedExtensions;
    pom.SetSnap1(CmdLst().Snap(CmdNo(TSnapMode::fnSnapNone)));
    pom.SetSnap1(CmdLst().Snap(CmdNo(TSnapMode::fnSnapVert)));
    pom.aC.HledPar = Disp().HledGlob.HledPar;
    pom.GDB->SetViewTreeEnabled(true);
    pom.OnViewCmd = ViewCommand;
    pom.GridSnap = [this](TGDView& v, const TDPoint& p, double radius) {
        if (TMpChildF_* w = TMpChildF_::Of(v))
            w->UchytGrid(p, radius);
    };
    pom.MapView = [this](size_t n) -> TGDView* {
        const std::vector<TMpChildF*> maps = MapWindows();
        return n < maps.size() ? maps[n]->GDV() : nullptr;
    };
    EditDrawing = [this]() -> TCmdReceiver* { return MainPom().wQyd() ? FWorkDrawing.get() : nullptr; };
    const bool gps = !FindZxlTemplate("protogps").empty();
    CmdLst().Fn(TCmd::fnKolchozGPS)->SetVisible(gps);
    NumZxl = gps ? 1 : 0;

    FProtokolPane = new TFProtokol(this, pom.PrnBuf, pom.Prn_Start);
    FProtokolPane->BindSizes(FProtokolFixH, FProtokolFloatH, FProtokolFloatW);
    addDockWidget(Qt::BottomDockWidgetArea, FProtokolPane);
    FProtokolPane->Bind(pom);
    FProtokolPane->OnCaretText = [this](const std::string& text) { FStatBar->SetText(0, text); };
    CreateStatusLine();
    BindOwnCommands();
    BindOpener();
    MarkUnbuiltCmds();

    RestorePlacement();
}

TMainForm::~TMainForm() {
    Destroy();
}

QLabel* TMainForm::LabProgress() const {
    return FStatBar->LabProgress();
}

QProgressBar* TMainForm::Gauge1() const {
    return FStatBar->Gauge1();
}

void TMainForm::CreateStatusLine() {
    FPopupSyst = CreatePopupSyst(this, *FStatBar);
    FStatBar->OnPanelClick = [this](int panel, QPoint at) { StatPanelClick(panel, at); };
}

TWorkspaceHost TMainForm::WorkspaceHost() {
    TWorkspaceHost h;
    h.Main = &FPlacement;
    h.SaveSettings = [this] { SavePlacement(); };
    h.NewMapWindow = [this](int32_t number, const platform::TMemIniFile& ini) {
        TGDView* v = NewMapWindow(number);
        TMpChildF* w = MapWindowOf(*v);
        ReadFormPlacement(w->Placement(), ini, v->ViewName, {fpState, fpSize, fpLocation});
        if (w->isMaximized()) {
            w->showNormal();
            MessageBus().processPendingMessages();
            w->showMaximized();
        }
        return v;
    };
    h.OpenFile = [this](const std::string& file, bool readOnly) {
        return readOnly ? FOpen->OpenFileByExt(file, true) : FOpen->OpenForEdit(file);
    };
    return h;
}

// With "Automaticky ukládej nastavení" checked, every save of the settings saves the workspace too.
void TMainForm::AutoSaveWorkspace() {
    const std::string rst = WorkspaceFileName();
    if (!TbAutoSave || !TbAutoSave->isChecked() || rst.empty() || !MainPomPtr())
        return;
    SaveWorkspaceShown(rst, false, WorkspaceHost());
}

void TMainForm::RestoreWorkspaceMsg() {
    MessageBus().processPendingMessages();
    const std::string rst = WorkspaceFileName();
    if (!rst.empty())
        RestoreWorkspace(rst, WorkspaceHost());
    MessageBus().processPendingMessages();
    MessageBus().Post(FReceiver, GDM_REDRAWALL);
}

void TMainForm::StatPanelClick(int panel, QPoint at) {
    switch (panel) {
    case 1: {
        // The snap menu: the snap actions of the command table.
        QMenu menu(this);
        const TCmdActionList& snaps = CmdLst().ActionUchyt;
        for (size_t i = 0; i < snaps.Count(); ++i) {
            TCmdAction* a = &snaps[i];
            QAction* q = menu.addAction(QString::fromStdString(a->Caption));
            q->setCheckable(true);
            q->setChecked(a->Checked());
            q->setEnabled(a->Enabled());
            connect(q, &QAction::triggered, &menu, [a] { a->Execute(); });
        }
        ExecMenu(menu, at);
        break;
    }
    case 3:
        if (TCmdAction* a = CmdLst().Fn(TCmd::fnLupa1))
            MainPom().SetLupa(!a->Checked());
        break;
    case 4:
        UpdatePopupSyst(*FPopupSyst, MainPom());
        FPopupSyst->popup(at);
        break;
    default:
        break;
    }
}

// Busy: the menu bar and the three main toolbars are locked; "Změna pohledu" comes back only when its
// Tag allows.
void TMainForm::SetBusy(bool busy) {
    FStatBar->SetBusy(busy);
    if (QWidget* bar = menuWidget())
        bar->setEnabled(!busy);
    for (QToolBar* t : findChildren<QToolBar*>()) {
        const QString title = t->windowTitle();
        if (title == "Hlavní panel" || title == "Kreslení")
            t->setEnabled(!busy);
        else if (title == "Změna pohledu")
            t->setEnabled(!busy && t->property("Tag").toInt() != 0);
    }
    if (!busy) {
        if (isMinimized())
            showNormal();
        raise();
    }
}

void TMainForm::BindPointerReadout() {
    TMainPom& pom = MainPom();
    pom.GDB->WatchMessage = [this](TEventRec& e) {
        if (e.ev != GDM_MOUSEMOVE || !e.evSender || !e.evSender->BRO() || e.evSender->BRO()->RedrawBlocked())
            return;
        if (TMainPom* p = MainPomPtr())
            FStatBar->SetText(5, PointerReadoutText(*p, e.evSender->WorldToCan, e.evP));
    };
}

void TMainForm::HandleMessage(platform::TMessage& m) {
    if (HandleStartMessage(m) || HandleCmdMessage(m) || HandleMapWinMessage(m) || HandlePartnerMessage(m) || FOpen->HandleMessage(m))
        return;
    switch (m.Msg) {
    case GDM_STATUSTEXT:
        if (const auto* text = std::any_cast<const std::string*>(&m.LParam); text && *text) {
            FStatBar->SetText(0, **text);
            MessageBus().processPendingMessages();
        }
        break;
    case GDM_SNAPCHANGED:
        if (const auto* a = std::any_cast<TCmdAction*>(&m.LParam); a && *a) {
            FStatBar->Panel(1)->setToolTip(QString::fromStdString((*a)->Hint));
            FStatBar->Panel(1)->setText(QString::fromStdString((*a)->Caption.substr(0, 2)));
        }
        break;
    case GDM_PROGRESSLOCK:
        SetBusy(m.WParam == 1);
        break;
    case GDM_LUPA:
        if (TCmdAction* a = CmdLst().Fn(TCmd::fnLupa1))
            FStatBar->SetLupa(a->Checked());
        break;
    case GDM_ADDPRN:
        if (const auto* text = std::any_cast<const std::string*>(&m.LParam); text && *text)
            MainPom().AddPrn(m.WParam == 1 ? 1 : 0, **text);
        break;
    case GDM_PRNCLEAR:
        FProtokolPane->ClearProtocol();
        break;
    case GDM_RESTOREWORKSPACE:
        RestoreWorkspaceMsg();
        break;
    case GDM_INSERTCENTR:
        // A parcel number to insert (a free number of the parcel check): the centroid insertion starts
        // with it on the drawing under edit.
        if (const auto* rec = std::any_cast<TCentrIndex2>(&m.LParam))
            if (TGdsPoly* q = MainPom().wQyd()) {
                // Only when the insertion could start (not locked, not read-only).
                TCmdAction* insert = CmdLst().Fn(CmdNo(TCmd::fnLyxVlozCentr));
                if (!insert || !insert->Execute())
                    break;
                platform::MessageBus().processPendingMessages();
                try {
                    q->StartCentroid(*rec, false);
                } catch (const std::exception& e) {
                    MainPom().PisStatus(e.what());
                }
            }
        break;

    default:
        break;
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (CloseBoxToTray(event))
        return;
    TMainPom* pom = MainPomPtr();
    if (pom && !pom->Koncim) {
        pom->CloseMain = true; // the close box and the window manager ask like command 16
        if (!pom->Can_Close()) {
            event->ignore();
            return;
        }
    }
    // Inside a frame that pumps or waits the end waits for the frames; it comes back here then.
    if (DeferProgramEnd()) {
        event->ignore();
        return;
    }
    // The layers ask what they must before the program frees them. One whose edits could not be kept
    // refuses, and the program goes on: closing again asks again, where No lets the layer go. An end
    // without asking asks every layer and ends all the same, the refusal told by the layer.
    if (pom && pom->GDB && !pom->GDB->QueryCloseAll(FEndWithoutAsking) && !FEndWithoutAsking) {
        pom->Koncim = false;
        event->ignore();
        return;
    }
    // The data editor asks about its unsaved text, and the land-take project closes, once the layers
    // agreed and while the program can still stay: a window that stays shown (Storno, or a project that
    // cannot be saved, its error shown) keeps the program running; an end without asking goes on.
    for (const TWinClass cls : {TWinClass::TFEditLyx, TWinClass::TFProjZabor})
        if (StaysOpenOnClose(cls) && !FEndWithoutAsking) {
            if (pom)
                pom->Koncim = false;
            event->ignore();
            return;
        }
    event->accept();
    Destroy();
    if (OnEnded)
        OnEnded();
}

// The end: the nearby objects and the point to show are forgotten, no map window counts any more,
// the map windows close last first while MainFormDestroying is set, the placement and settings go to
// the settings file, then the helper and the table are freed.
void TMainForm::Destroy() {
    if (FDestroyed)
        return;
    FDestroyed = true;
    SetProgramEnd({});
    disconnect(FFocusHook); // the focus moves while the windows go
    if (FIdleTimer)
        FIdleTimer->stop();
    if (TFCmdLst* table = CmdLstPtr())
        table->OnActiveFormChange = nullptr;
    if (Disp().BlizkeGlob)
        Disp().BlizkeGlob->Clear();
    SezBodKZobrazeni() = {};
    // The tool windows end their commands while the program still stands whole.
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB)
        for (size_t i = 0; i < pom->GDB->GDS_L.size(); ++i)
            if (auto* g = dynamic_cast<TGdsPoly*>(pom->GDB->GDS_L[i]))
                g->ReleaseWindows();
    // The print wizard, the application's, keeps its last state and lets go of the broker while both stand.
    ShellWindows().Close(TWinClass::TFSetPrn);
    // The land-take project goes while its drawings stand; a changed one is saved.
    ShellWindows().Close(TWinClass::TFProjZabor);
    // The tool windows left open close as at the user's request, while the program stands whole.
    ShellWindows().CloseShown();
    // The workspace keeps the map windows' views, so it is saved before they close.
    AutoSaveWorkspace();
    if (TMainPom* pom = MainPomPtr())
        pom->SetPocetGrOken(0);
    FormsCtx().MainFormDestroying = true;
    delete TheLupa();
    const QList<QMdiSubWindow*> windows = FMdi->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = windows.size(); i-- > 0;)
        delete windows[i];
    // The drawings are closed: no one uses a shape font or a symbol library any more.
    UvolniVseShxZnx();
    if (TMainPom* pom = MainPomPtr()) {
        TFProtokol::Unbind(*pom);
        if (pom->GDB)
            pom->GDB->WatchMessage = nullptr;
        pom->OnViewCmd = nullptr;
        pom->GridSnap = nullptr;
        pom->MapView = nullptr;
    }
    SavePlacement();
    FActions.reset();
    FreeShellObjects();
    MessageBus().Unregister(FReceiver);
    MessageBus().SetMainWindow(0);
    TQtPlacementTarget::SetMainForm(nullptr);
}

} // namespace tarvo
