// What the helper asks of the windowing system: the application's title and bringing it to the front.
#include "shell/DMainPom.h"

#include <QApplication>
#include <QWidget>

namespace tarvo {

std::string AppTitle() {
    const QString name = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    return name.isEmpty() ? std::string("Tarvo") : name.toStdString();
}

void TMainPom::ToFront() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() && !w->isMinimized())
            continue;
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
    }
}

} // namespace tarvo
