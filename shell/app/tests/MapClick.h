// A left click in the started program's first map window, at a world point.
#pragma once

#include "display/DGBroker_View.h"
#include "foundation/SIGLIB_Transf.h" // TransformDP
#include "shell/DMainPom.h"
#include "shell/app/MpChild.h"
#include "shell/app/MpMain.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

namespace tarvo::test {

// The ASSERT macros return from this function only, so a caller runs on after a failed one.
// front() needs at least one subwindow to exist.
inline void ClickAt(TMainForm& main, const TDPoint& world, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    auto* map = dynamic_cast<TMpChildF_*>(main.MdiArea()->subWindowList().front());
    ASSERT_NE(map, nullptr);
    QWidget& control = map->Control();
    TGDView* view = MainPom().GDB->GDVA();
    ASSERT_NE(view, nullptr);
    const TDPoint px = TransformDP(view->WorldToCan, world);
    const QPointF at(px.X, px.Y);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press names the left button as held and the release names none, as Qt reports a real
        // click. Messages are pumped after each, so what the press posts can run before the
        // release arrives.
        QMouseEvent e(type, at, control.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, mods);
        QCoreApplication::sendEvent(&control, &e);
        QCoreApplication::processEvents();
    }
}

} // namespace tarvo::test
