#include "shell/app/MpMain.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h" // GDM_STATUSTEXT
#include "display/DgContext.h"
#include "foundation/DPomUtil.h" // TProgressLabel, TProgressGauge
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Forms.h" // FormsCtx
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "foundation/qt/QtForms.h"       // TQtPlacementTarget
#include "platform/IniFile.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h" // SezBodKZobrazeni
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"
#include "shell/UActLst_Qt.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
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
    "VRG.ULG.SHP.RGT.RVT.RVP.CID.GST.AEP.DXF.TXX.WMSI.XYZ2.QYD2.QYO2.XYP2.CIT.TIF.PNG.JPG.GIF.BMP.XY15.QY15.QYO5."
    "VFK";

} // namespace

// Creation in its fixed order: the settings file (from the template when missing, converted from the
// older layout), the protocol sizes, the command table and the helper, the layout with the toolbar
// positions, caption and help, the start-up phase, the extensions, the snap modes, the view tree and
// the protocol templates; then the stored placement and settings.
TMainForm::TMainForm(std::vector<std::string> params)
    : FMdi(new QMdiArea(this)), FLabProgress(new QLabel(this)), FGauge1(new QProgressBar(this)),
      FProgressLabel(std::make_unique<TQtProgressLabel>(FLabProgress)),
      FProgressGauge(std::make_unique<TQtProgressGauge>(FGauge1)), FParams(std::move(params)) {
    setObjectName("MainForm");
    setCentralWidget(FMdi);
    FGauge1->setRange(0, 100);
    FGauge1->setVisible(false);
    statusBar()->addWidget(FLabProgress, 1);
    statusBar()->addPermanentWidget(FGauge1);
    resize(1024, 700);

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

    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    MessageBus().SetMainWindow(FReceiver);
    TQtPlacementTarget::SetMainForm(this);
    try {
        CreateCmdLst();
        CreateMainPom();
    } catch (...) {
        MessageBus().Unregister(FReceiver);
        MessageBus().SetMainWindow(0);
        TQtPlacementTarget::SetMainForm(nullptr);
        throw;
    }
    TMainPom& pom = MainPom();
    pom.SetJeQYDMain(false);
    FActions = std::make_unique<TCmdQActions>(CmdLst(), this);
    BuildLayout();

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
    const bool gps = !FindZxlTemplate("protogps").empty();
    CmdLst().Fn(TCmd::fnKolchozGPS)->SetVisible(gps);
    NumZxl = gps ? 1 : 0;

    RestorePlacement();
}

TMainForm::~TMainForm() {
    Destroy();
}

void TMainForm::HandleMessage(platform::TMessage& m) {
    if (HandleStartMessage(m) || HandleCmdMessage(m))
        return;
    switch (m.Msg) {
    case GDM_STATUSTEXT:
        if (const auto* text = std::any_cast<const std::string*>(&m.LParam); text && *text)
            statusBar()->showMessage(QString::fromStdString(**text));
        break;
    default:
        break;
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    TMainPom* pom = MainPomPtr();
    if (pom && !pom->Koncim) {
        pom->CloseMain = true; // the close box and the window manager ask like command 16
        if (!pom->Can_Close()) {
            event->ignore();
            return;
        }
    }
    event->accept();
    Destroy();
}

// The end: the nearby objects and the point to show are forgotten, no map window counts any more,
// the map windows close last first while MainFormDestroying is set, the placement and settings go to
// the settings file, then the helper and the table are freed.
void TMainForm::Destroy() {
    if (FDestroyed)
        return;
    FDestroyed = true;
    if (FIdleTimer)
        FIdleTimer->stop();
    if (TFCmdLst* table = CmdLstPtr())
        table->OnActiveFormChange = nullptr;
    if (Disp().BlizkeGlob)
        Disp().BlizkeGlob->Clear();
    SezBodKZobrazeni() = {};
    if (TMainPom* pom = MainPomPtr())
        pom->SetPocetGrOken(0);
    FormsCtx().MainFormDestroying = true;
    const QList<QMdiSubWindow*> windows = FMdi->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = windows.size(); i-- > 0;)
        delete windows[i];
    SavePlacement();
    FActions.reset();
    FreeShellObjects();
    MessageBus().Unregister(FReceiver);
    MessageBus().SetMainWindow(0);
    TQtPlacementTarget::SetMainForm(nullptr);
}

} // namespace tarvo
