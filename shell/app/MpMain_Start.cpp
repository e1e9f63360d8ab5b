// The main window's start: first showing (with the partner channel), first activation (the about box,
// the vendor's message page), the start-up message with the command line, and the idle tasks that
// follow it.
#include "display/DGBroker.h"
#include "foundation/DSysUtil_Forms.h" // SendToAllForms
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/app/AboutTV1.h"
#include "shell/app/AboutTv.h"
#include "shell/app/MpMain.h"
#include "shell/MpMain_CmdLine.h"
#include "shell/app/MpMain_StatBar.h"
#include "shell/app/MpMain_Web.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>

namespace tarvo {

using platform::MessageBus;

namespace {
constexpr int32_t IdlePrehledKU = 1, IdleWmsManager = 2, IdleWmsItems = 4;

void PostToPrehledKU() {
    if (const TShellWindow* w = ShellWindows().Find(TWinClass::TFPrehledKU); w && w->Receiver())
        MessageBus().Post(w->Receiver(), GDM_PREHLEDKU_LOAD);
}
} // namespace

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

bool TMainForm::event(QEvent* event) {
    // The application's hints go to panel 0 of the status line.
    if (event->type() == QEvent::StatusTip) {
        StatBar()->SetText(0, static_cast<QStatusTipEvent*>(event)->tip().toStdString());
        return true;
    }
    const bool result = QMainWindow::event(event);
    // An activation that comes after the end finds nothing to start.
    if (event->type() == QEvent::WindowActivate && Startuj && !FDestroyed)
        FirstActivation();
    return result;
}

// The coordinate system JTSK and the vertex snap in the status line; the user's snap is the vertex.
void TMainForm::FormShow() {
    Startuj = true;
    TMainPom& pom = MainPom();
    pom.FTypPisSour = 1;
    pom.FTypPisSourName = "JTSK";
    TCmdAction* vertex = CmdLst().Snap(CmdNo(TSnapMode::fnSnapVert));
    MessageBus().Post(FReceiver, GDM_SNAPCHANGED, 0, vertex);
    if (TBTestCUZK->isChecked())
        pom.TestInternetCUZK();
    CmdLst().UserDefSnap = static_cast<uint16_t>(vertex->Tag());
    MessageBus().Post(FReceiver, GDM_SNAPCHANGED, 0, vertex);
    CreateChannelWindow();
}

void TMainForm::FirstActivation() {
    if (!Startuj)
        return;
    Startuj = false;
    PostToPrehledKU();
    TMainPom& pom = MainPom();
    if (pom.AboutInHtml)
        ShowAboutFormHtml(pom.AboutDelay);
    else
        ShowAboutForm(1200);
    ZjistiWeb(pom);
    JeAuto = -1;
    MessageBus().Post(FReceiver, GDM_STARTDONE);
}

void TMainForm::ReadCommandLine() {
    tarvo::ReadCommandLine(FParams, MainPom().OpenList, JeRestart, ReadFileList);
    JeAuto = 0;
}

void TMainForm::StartDone() {
    if (JeAuto == -1) {
        SetCernaOkna(mnCernaOkna->isChecked());
        ReadCommandLine();
    }
    PopRefVyk->clear();
    if (FillRefVyk)
        FillRefVyk(*PopRefVyk);
    CmdLst().Fn(TCmd::fnPripojList)->SetEnabled(!PopRefVyk->isEmpty());

    CmdLst().OnActiveFormChange = [this] { UpdateMenuItems(); };
    BindPointerReadout();
    if (!FMenuHooksBound) {
        FMenuHooksBound = true;
        connect(FMdi, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuItems(); });
        FFocusHook = connect(qApp, &QApplication::focusChanged, this, [this] {
            if (!FDestroyed)
                UpdateMenuItems();
        });
    }
    UpdateMenuItems();
    // The pumps may end the program: nothing of the window is used after one that closed it.
    const QPointer<TMainForm> alive(this);
    MessageBus().processPendingMessages();
    if (!alive || FDestroyed)
        return;
    SendFontToAllForms();
    MessageBus().processPendingMessages();
    if (!alive || FDestroyed)
        return;
    MessageBus().Post(FReceiver, GDM_STARTTASKS,
                      StartOpenMessage(TbAutoRestore->isChecked(), JeRestart, MainPom().OpenList.empty()));
}

void TMainForm::StartIdleTasks(int64_t wParam) {
    if (wParam != 0)
        MessageBus().Post(FReceiver, static_cast<uint32_t>(wParam));
    FIdleStat = -1;
    if (!FIdleTimer) {
        FIdleTimer = new QTimer(this);
        FIdleTimer->setInterval(0);
        connect(FIdleTimer, &QTimer::timeout, this, [this] {
            if (!IdleRound())
                FIdleTimer->stop();
        });
    }
    FIdleTimer->start();
}

// One task per round: the area table, the WMS manager, the WMS manager's servers on the toolbar.
bool TMainForm::IdleRound() {
    if (FIdleStat == -1) {
        FIdleStat = IdlePrehledKU | IdleWmsManager | IdleWmsItems;
    } else if (FIdleStat & IdlePrehledKU) {
        FIdleStat &= ~IdlePrehledKU;
        PostToPrehledKU();
    } else if (FIdleStat & IdleWmsManager) {
        FIdleStat &= ~IdleWmsManager;
        ShellWindows().Get(TWinClass::TFWmsManager);
    } else if (FIdleStat & IdleWmsItems) {
        FIdleStat &= ~IdleWmsItems;
        PopWms->clear();
        if (auto* wms = dynamic_cast<TWmsManagerWindow*>(ShellWindows().Find(TWinClass::TFWmsManager))) {
            const std::vector<std::string> items = wms->ReloadServerItems();
            for (size_t i = 0; i < items.size(); ++i)
                connect(PopWms->addAction(QString::fromStdString(items[i])), &QAction::triggered, this, [i] {
                    if (auto* w =
                            dynamic_cast<TWmsManagerWindow*>(ShellWindows().Find(TWinClass::TFWmsManager)))
                        w->OpenServer(i);
                });
        }
    } else {
        FIdleStat = 0;
    }
    return FIdleStat != 0;
}

bool TMainForm::HandleStartMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_STARTDONE:
        StartDone();
        return true;
    case GDM_STARTTASKS:
        StartIdleTasks(m.WParam);
        return true;
    default:
        return false;
    }
}

} // namespace tarvo
