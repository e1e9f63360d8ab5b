/*
 * Builds the colour legend of the comparison codes and runs the comparison through the engine held
 * by the window. A result above zero is passed on to the main window, which is asked to open the
 * resulting drawing by name.
 */
#include "areas/qt/KrizTopo.h"

#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPom
#include "shell/MpMain_Open.h" // GDM_OPENMRU

#include <QLabel>
#include <QVBoxLayout>

namespace tarvo {

// The array index is the code minus one: Polozky[0] holds code 1.
const TKrizTopoLegenda::TPolozka TKrizTopoLegenda::Polozky[8] = {
    {"1 -  bez čísla", 255, 0, 170},
    {"2 -  PK neleží pod KN", 255, 255, 0},
    {"3 -  duplicita, PK i KN má LV", 128, 0, 128},
    {"4 -  PK není v databázi", 170, 170, 170},
    {"5 -  PK+KN není v databázi", 78, 78, 78},
    {"6 - PK nemá vlastníka ", 0, 0, 255},
    {"7 -  KN není v databázi", 255, 96, 0},
    {"8 -  pod KN bez LV chybí PK", 255, 160, 255},
};

TKrizTopoLegenda::TKrizTopoLegenda(QWidget* parent) : QWidget(parent) {
    setObjectName("Panel1");
    auto* l = new QVBoxLayout(this);
    l->setSpacing(1);
    for (const TPolozka& p : Polozky) {
        auto* label = new QLabel(QString::fromUtf8(p.Text), this);
        // Without this a label does not paint its Window colour.
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, QColor(p.R, p.G, p.B));
        // Dark colours carry white text.
        pal.setColor(QPalette::WindowText, p.R + p.G + p.B < 300 ? Qt::white : Qt::black);
        label->setPalette(pal);
        l->addWidget(label);
    }
}

TFKrizTopoWindow::TFKrizTopoWindow() {
    setObjectName("FKrizTopo");
    setWindowTitle(QString::fromUtf8(TFKrizTopo::Caption));
    auto* l = new QVBoxLayout(this);
    Legenda = new TKrizTopoLegenda(this);
    l->addWidget(Legenda);
}

void TFKrizTopoWindow::Show() {
    show();
    raise();
}

int32_t TFKrizTopoWindow::StartPkKnBezLv() {
    const int32_t n = FKriz.StartPkKnBezLv();
    if (n > 0) {
        TMainPom& pom = MainPom();
        // The message carries a pointer, so the name is first copied to the main object, which
        // does not depend on this window.
        pom.ReOpenName = FKriz.X_Name;
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_OPENMRU, 0,
                                    static_cast<const std::string*>(&pom.ReOpenName));
    }
    return n;
}

} // namespace tarvo
