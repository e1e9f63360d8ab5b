// The main window's side of the partner channel: the channel window made at the first showing, the
// partner's blocks and parcel lists, and, while the channel exists, the tray in place of minimising and
// of the close box.
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "shell/DMainPom.h"
#include "shell/ShellLoop.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/PartnerSwitches.h"
#include "shell/PartnerChannel.h"
#include "shell/app/MpMain.h"
#include "shell/PartnerParcels.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Okna.h" // TFQyoObjSelPort

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

namespace tarvo {

using platform::MessageBus;

TPartnerParcels& TMainForm::Partner() {
    if (!FPartner) {
        TPartnerParcels::TPorts p;
        p.Drawings = [] { return MainPom().QYOList; };
        p.Selection = []() -> TQyoObjSelList* {
            return dynamic_cast<TQyoObjSelList*>(ShellWindows().Get(TWinClass::TFQyoObjSel));
        };
        // The selection window is the drawings' list of selected parcels too.
        p.SelParcIdent = [](TGDSource& g, const TParcIdentRecN& id, TQyoObjSelList& sel, TDRect& ext) {
            auto* drawing = dynamic_cast<TGdsPoly*>(&g);
            auto* list = dynamic_cast<TFQyoObjSelPort*>(&sel);
            return drawing && list && drawing->SelParcIdent(id, *list, ext);
        };
        p.FitPunkt = [](const TDPoint& at, double radius) {
            TGDBroker& b = *MainPom().GDB;
            if (!b.GDV.empty() && b.GDV.front())
                b.GDV.front()->FitPunkt(at, radius);
        };
        p.StartTimer = [this](uint32_t ms) { Timer1->start(int(ms)); };
        p.StopTimer = [this] { Timer1->stop(); };
        FPartner = std::make_unique<TPartnerParcels>(std::move(p));
        connect(Timer1, &QTimer::timeout, this, [this] { FPartner->Timer1Timer(); });
    }
    return *FPartner;
}

void TMainForm::EndWithoutAsking() {
    FEndWithoutAsking = true;
    if (TMainPom* pom = MainPomPtr())
        pom->Koncim = true;
    const QPointer<TMainForm> self(this);
    QTimer::singleShot(0, this, [self] {
        // While a frame runs the end waits for it, and the modal windows give way: the quit question
        // among them, whose close of the window is still under way and would swallow a second close.
        if (self && !DeferProgramEnd())
            self->close();
    });
}

void TMainForm::CreateChannelWindow() {
    const std::string& own = ProgramChannel().Own;
    if (own.empty() || CopyDataWindow())
        return;
    const QPointer<TMainForm> self(this);
    TFCopyData::THooks h;
    h.Activate = [self] {
        if (self)
            self->RestoreApplication();
    };
    h.CloseProgram = [self] {
        if (self)
            self->EndWithoutAsking();
    };
    h.CopyDataIn = [self](TFCopyData& block) {
        if (self)
            MessageBus().Send(self->Receiver(), GDM_COPYDATAIN, 0, &block);
    };
    auto w = std::make_unique<TFCopyData>(std::move(h));
    if (!w->Listen(own))
        return;
    CopyDataWindow() = std::move(w);
}

void TMainForm::RestoreApplication() {
    if (Minimalizovano || isMinimized()) {
        Minimalizovano = false;
        if (RxTrayIcon1)
            RxTrayIcon1->hide();
        showNormal();
    }
    raise();
    activateWindow();
}

bool TMainForm::HandlePartnerMessage(platform::TMessage& m) {
    if (m.Msg != GDM_COPYDATAIN)
        return false;
    if (const auto* block = std::any_cast<TFCopyData*>(&m.LParam); block && *block)
        Partner().CopyDataIn(**block);
    return true;
}

// Minimised while the channel exists, the program waits for its partner in the tray.
void TMainForm::ToTray() {
    if (!RxTrayIcon1) {
        RxTrayIcon1 = new QSystemTrayIcon(this);
        RxTrayIcon1->setToolTip("Tarvo");
        PopupTray = new QMenu(this);
        connect(PopupTray->addAction("Obnovit"), &QAction::triggered, this, [this] { RestoreApplication(); });
        // The close asks through the helper as the close box does without a partner.
        connect(PopupTray->addAction("Zavřít"), &QAction::triggered, this, [this] { close(); });
        PopupTray->addAction("Storno");
        connect(RxTrayIcon1, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason) { PopupTray->popup(QCursor::pos()); });
    }
    RxTrayIcon1->setIcon(windowIcon());
    RxTrayIcon1->show();
    hide();
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        Minimalizovano = true;
        if (CopyDataWindow())
            QTimer::singleShot(0, this, [this] {
                if (isMinimized())
                    ToTray();
            });
    } else {
        Minimalizovano = false;
    }
}

bool TMainForm::CloseBoxToTray(QCloseEvent* event) {
    const TMainPom* pom = MainPomPtr();
    if (!event->spontaneous() || !CopyDataWindow() || (pom && pom->Koncim))
        return false;
    event->ignore();
    showMinimized();
    return true;
}

} // namespace tarvo
