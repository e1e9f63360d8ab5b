/*
 * Asks for a second coordinate list and, on the button, moves the drawing's points onto it. Show
 * stores only the list's open number, and DruhyOtevren looks the list up again before each use,
 * since it may be closed while this window stays open. Every way out posts the end of the command,
 * through closeEvent or, when nothing was chosen, directly from Show.
 */
#include "areas/qt/NahrBlizke.h"

#include "areas/NahrBlizke.h"
#include "areas/qt/Vyb2Sez.h"
#include "platform/Messages.h"
#include "shell/ShellContext.h" // ShellWindows
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"   // GDM_ENDCMD
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr int64_t CmdNahradBl = 148;

void UkonciPrikaz(int64_t cmd) {
    platform::TMessageBus& bus = platform::MessageBus();
    // Without a main window there is no receiver and nothing is posted.
    if (bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_ENDCMD, 0, cmd);
}

} // namespace

TFNahrBlizke::TFNahrBlizke() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FNahrBlizke");
    setWindowTitle("FNahrBlizke");
    auto* lay = new QVBoxLayout(this);
    Button1 = new QPushButton("Button1", this);
    lay->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, [this] { Nahrad(); });
}

TFNahrBlizke::~TFNahrBlizke() = default;

void TFNahrBlizke::ReleaseGds(TGdsPoly* drawing) {
    if (drawing == Gds)
        close();
}

void TFNahrBlizke::Show() {
    const uint64_t cislo = Gds ? VyberDruhySeznam(*Gds) : 0;
    if (!Gds)
        return; // the drawing closed under the chooser: its release closed this window
    DruhySez = cislo;
    // Zero means that no list was chosen. The window has not been shown, so the command is ended
    // here instead of in closeEvent.
    if (!DruhySez) {
        UkonciPrikaz(0);
        return;
    }
    // DruhyOtevren has already told the user and closed the window.
    if (!DruhyOtevren())
        return;
    show();
    raise();
}

TXyzObj0* TFNahrBlizke::DruhyOtevren() {
    if (TXyzObj0* druhy = JinySeznam(*Gds, DruhySez))
        return druhy;
    if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
        d->ShowMessage(NeniDalsiSeznam);
    close();
    return nullptr;
}

int32_t TFNahrBlizke::Nahrad() {
    if (!Gds || !Gds->Repos() || !DruhySez)
        return 0;
    TXyzObj0* druhy = DruhyOtevren();
    if (!druhy)
        return 0;
    // Qt does not support exceptions leaving a slot, so a failure becomes a message and a count of
    // 0.
    try {
        return NahradBlizke(*Gds->Repos(), *druhy);
    } catch (const std::exception& e) {
        if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
            d->ShowMessage(e.what());
        return 0;
    }
}

void TFNahrBlizke::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    // Both are cleared before the window is freed, so a late call of Nahrad returns 0.
    Gds = nullptr;
    DruhySez = 0;
    UkonciPrikaz(CmdNahradBl);
    ShellWindows().FreeWindow(TWinClass::TFNahrBlizke);
}

} // namespace tarvo
