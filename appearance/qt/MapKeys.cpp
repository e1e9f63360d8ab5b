/*
 * Translates Qt key and wheel events into virtual keys, shift states and screen points for the
 * helper that MainPomPtr gives, if there is one.
 */
#include "appearance/qt/MapKeys.h"

#include "foundation/qt/QtViewControl.h" // ShiftStateOf, VirtualKeyOf
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace tarvo {

void ForwardMapKey(QKeyEvent& e, bool press) {
    TMainPom* pom = MainPomPtr();
    // A held key can repeat as pairs of release and press; the repeated releases are dropped, so
    // one release arrives at the end.
    if (!pom || (!press && e.isAutoRepeat()))
        return;
    uint16_t key = VirtualKeyOf(e);
    const platform::TShiftState shift = ShiftStateOf(e.modifiers(), QApplication::mouseButtons());
    if (press)
        pom->TestKeyDown(key, shift);
    else
        pom->TestKeyUp(key, shift);
}

void ForwardMapWheel(QWheelEvent& e) {
    if (TMainPom* pom = MainPomPtr()) {
        const QPoint at = e.globalPosition().toPoint();
        pom->TestMouseWheel(ShiftStateOf(e.modifiers(), e.buttons()), e.angleDelta().y(), {at.x(), at.y()});
    }
    e.accept();
}

} // namespace tarvo
