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

#include <algorithm>

namespace tarvo {

namespace {

constexpr int64_t CmdNahradBl = 148;

void UkonciPrikaz(int64_t cmd) {
    platform::TMessageBus& bus = platform::MessageBus();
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
    DruhySez = Gds ? VyberDruhySeznam(*Gds) : nullptr;
    if (!DruhySez) {
        UkonciPrikaz(0);
        return;
    }
    show();
    raise();
}

int32_t TFNahrBlizke::Nahrad() {
    if (!Gds || !Gds->Repos() || !DruhySez)
        return 0;
    // The list chosen may have closed since.
    const std::vector<TJinySeznam> otevrene = JineSeznamy(*Gds);
    if (std::none_of(otevrene.begin(), otevrene.end(),
                     [this](const TJinySeznam& s) { return s.List == DruhySez; }))
        return 0;
    try {
        return NahradBlizke(*Gds->Repos(), *DruhySez);
    } catch (const std::exception& e) {
        if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
            d->ShowMessage(e.what());
        return 0;
    }
}

void TFNahrBlizke::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    Gds = nullptr;
    DruhySez = nullptr;
    UkonciPrikaz(CmdNahradBl);
    ShellWindows().FreeWindow(TWinClass::TFNahrBlizke);
}

} // namespace tarvo
