// The main window shown headless with map windows made and closed as the user does.
#pragma once

#include "MainFormFixture.h"

#include "display/DGBroker.h"
#include "shell/DMainPom.h"
#include "shell/ShellMessages.h"
#include "shell/app/MpChild.h"

#include <QCoreApplication>

namespace tarvo::test {

class MapWindowFixture : public MainFormTest {
protected:
    TMainForm& Shown() {
        TMainForm& m = Create();
        m.resize(900, 700);
        m.show();
        Drain();
        return m;
    }
    TMpChildF& NewWindow() {
        platform::MessageBus().Post(Main->Receiver(), GDM_NEWMAPWIN);
        Drain();
        return *Main->MapWindows().back();
    }
    void CloseWindow(QWidget& w) {
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Drain();
    }
    TGDBroker& Broker() { return *MainPom().GDB; }
};

} // namespace tarvo::test
