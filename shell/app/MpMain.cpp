#include "shell/app/MpMain.h"

#include "display/DGBroker_View.h" // GDM_STATUSTEXT
#include "display/DgContext.h"
#include "foundation/DPomUtil.h" // TProgressLabel, TProgressGauge
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Forms.h" // FormsCtx, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/IniFile.h"
#include "pointlists/SezObj0.h" // SezBodKZobrazeni
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>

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

constexpr const char* MainSection = "main\\";

} // namespace

TMainForm::TMainForm()
    : FMdi(new QMdiArea(this)), FLabProgress(new QLabel(this)), FGauge1(new QProgressBar(this)),
      FProgressLabel(std::make_unique<TQtProgressLabel>(FLabProgress)),
      FProgressGauge(std::make_unique<TQtProgressGauge>(FGauge1)) {
    setObjectName("MainForm");
    setWindowTitle(QString::fromStdString(AppNameUpper()));
    setCentralWidget(FMdi);
    FGauge1->setRange(0, 100);
    FGauge1->setVisible(false);
    statusBar()->addWidget(FLabProgress, 1);
    statusBar()->addPermanentWidget(FGauge1);
    resize(1024, 700);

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
    const std::string iniName = IniFileName();
    if (!iniName.empty()) {
        platform::TMemIniFile ini(iniName);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, ini, MainSection, {});
    }
}

TMainForm::~TMainForm() {
    Destroy();
}

void TMainForm::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_STATUSTEXT:
        if (const auto* text = std::any_cast<const std::string*>(&m.LParam); text && *text)
            statusBar()->showMessage(QString::fromStdString(**text));
        break;
    case GDM_CMD_SOUBORY:
        if (m.WParam == CmdNo(TCmd::fnKonec)) {
            MainPom().CloseMain = true;
            close();
        }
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
// the map windows close last first while MainFormDestroying is set, the placement goes to the
// settings, then the helper and the table are freed.
void TMainForm::Destroy() {
    if (FDestroyed)
        return;
    FDestroyed = true;
    if (Disp().BlizkeGlob)
        Disp().BlizkeGlob->Clear();
    SezBodKZobrazeni() = {};
    if (TMainPom* pom = MainPomPtr())
        pom->SetPocetGrOken(0);
    FormsCtx().MainFormDestroying = true;
    const QList<QMdiSubWindow*> windows = FMdi->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = windows.size(); i-- > 0;)
        delete windows[i];
    const std::string iniName = IniFileName();
    if (!iniName.empty()) {
        platform::TMemIniFile ini(iniName);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, ini, MainSection);
        ini.UpdateFile();
    }
    FreeShellObjects();
    MessageBus().Unregister(FReceiver);
    MessageBus().SetMainWindow(0);
    TQtPlacementTarget::SetMainForm(nullptr);
}

} // namespace tarvo
