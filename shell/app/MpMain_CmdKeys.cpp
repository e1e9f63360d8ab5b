// One-key map commands (1163, posted by the helper's key filter) and the Ctrl key's release (1166).
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/UActLst.h"
#include "shell/app/MpMain.h"
#include "shell/app/MpMain_Cmd.h"

#include <QCursor>

namespace tarvo {

using platform::TShiftState;

namespace {

// An event the broker gets from the keyboard, for a view or for none.
void KeyEvent(uint16_t code, int32_t key, TShiftState shift, TGDView* v) {
    // The button and the empty point only fill the parameters; a keyboard event has neither.
    MainPom().GDB->RegisterMessage(code, key, 0, shift, platform::mbLeft, {}, v, 0);
}

void Execute(TCmd c) {
    if (TCmdAction* a = CmdLst().Fn(c))
        a->Execute();
}

} // namespace

TGDView* TMainForm::ViewUnderPointer() const {
    TGDView* v = MainPom().GDB ? MainPom().GDB->GDVA() : nullptr;
    if (!v || !v->CTR)
        return nullptr;
    // The pointer's screen position is turned into the control's own coordinates. The right and
    // bottom edges are outside: a client width of 800 accepts 0 to 799.
    const QPoint at = QCursor::pos();
    const platform::TPoint p = v->CTR->ScreenToClient({at.x(), at.y()});
    const bool inside = p.X >= 0 && p.Y >= 0 && p.X < v->CTR->ClientWidth() && p.Y < v->CTR->ClientHeight();
    return inside ? v : nullptr;
}

void TMainForm::MapKey(uint16_t key, TShiftState shift) {
    TMainPom& pom = MainPom();
    TGDBroker& gdb = *pom.GDB;
    switch (key) {
    case vk::Ctrl:
    case vk::Alt:
    case vk::Add:
    case vk::Subtract:
        // With the pointer off the map the key is dropped, so it does not act on a view the user
        // is not pointing at.
        if (TGDView* v = ViewUnderPointer())
            KeyEvent(GDM_KEYDOWN, key, shift, v);
        return;
    case 'A':
    case 'S':
    case 'D':
        pom.FixKey(key);
        return;
    case 'C':
        // The status is set before the event is registered, so whoever handles the event already
        // finds it. The same holds for 'Q'.
        gdb.Status = StatClosing;
        KeyEvent(GDM_CLOSEPOLY, 0, shift, nullptr);
        return;
    case 'Q':
        gdb.Status = StatIdle;
        KeyEvent(GDM_FINISH, 0, shift, nullptr);
        return;
    case 'Z':
        KeyEvent(GDM_UNDOVERT, 0, shift, nullptr);
        return;
    case vk::F2:
        KeyEvent(GDM_ACCEPT, 0, shift, nullptr);
        return;
    case vk::F9:
        Execute(TCmd::fn_F9);
        return;
    case vk::F10:
        Execute(TCmd::fn_F10);
        return;
    case vk::F11:
        Execute(TCmd::fnLyxShowQyd2);
        return;
    case vk::F12:
        Execute(TCmd::fn_F12);
        return;
    default:
        // Relies on the arrow codes lying together between Left and Down.
        if (key >= vk::Left && key <= vk::Down) {
            if (TGDView* v = ViewUnderPointer())
                KeyEvent(GDM_KEYDOWN, key, shift, v);
            return;
        }
        KeyEvent(GDM_KEYDOWN, key, shift, nullptr);
        return;
    }
}

// The counterpart of Ctrl in MapKey. A release off the map is not reported; the temporary snap
// then ends in ViewEvent, at the next event with nothing held.
void TMainForm::CtrlUp(uint16_t key, TShiftState shift) {
    if (key != vk::Ctrl)
        return;
    if (TGDView* v = ViewUnderPointer())
        KeyEvent(GDM_KEYUP, key, shift, v);
}

} // namespace tarvo
