// The helper's filters of keys and wheel turns over map windows and map dialogs: single keys become
// map commands of the main window (1163), the Ctrl key's release 1166, wheel turns events of the
// active view.
#include "shell/DMainPom.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "platform/Messages.h"
#include "shell/ShellMessages.h"

namespace tarvo {

using platform::MessageBus;
using platform::TShiftState;

namespace {
namespace vk = platform::vk;

// The cases are key codes, which for letters equal the upper-case characters, so a lower-case
// character does not match.
bool IsMapLetter(uint16_t key) {
    switch (key) {
    case 'A':
    case 'D':
    case 'O':
    case 'P':
    case 'Q':
    case 'S':
    case 'Y':
    case 'Z':
        return true;
    default:
        return false;
    }
}

bool IsFKey(uint16_t key) {
    return key >= vk::F2 && key <= vk::F12;
}

void PostMapKey(uint16_t key, TShiftState shift) {
    MessageBus().Post(MessageBus().MainWindow(), GDM_MAPKEY, key, shift);
}
} // namespace

// A key set to 0 on return is used up. That happens to plain map keys and to Ctrl with an arrow,
// plus or minus; the other Ctrl keys and Alt are posted but left set for the caller. Combinations
// holding Shift, or Ctrl and Alt together, pass untouched.
void TMainPom::TestKeyDown(uint16_t& key, TShiftState shift) {
    const TShiftState ctrl{platform::ssCtrl};
    // The mask drops other flags of the shift state, which would otherwise spoil the exact
    // comparisons below.
    const TShiftState modifiers = shift * TShiftState{platform::ssShift, platform::ssAlt, platform::ssCtrl};
    if (modifiers.Empty()) {
        if ((key >= '0' && key <= '8') || IsMapLetter(key) || IsFKey(key)) {
            PostMapKey(key, {});
            key = 0;
        }
    } else if (modifiers == ctrl) {
        if (key == vk::Ctrl || (key >= '0' && key <= '9') || IsMapLetter(key) || IsFKey(key)) {
            PostMapKey(key, ctrl);
        } else if ((key >= vk::Left && key <= vk::Down) || key == vk::Add || key == vk::Subtract) {
            // Ctrl is left out of the message, so the main window gets Ctrl+Left as a plain Left.
            PostMapKey(key, {});
            key = 0;
        } else if (key >= vk::Num0 && key <= vk::Num9) {
            // Keypad digits are moved to the codes of the digit row: keypad 3, with code 99,
            // becomes 51, the code of '3'.
            PostMapKey(static_cast<uint16_t>(key - 48), ctrl);
        }
    } else if (modifiers == TShiftState{platform::ssAlt} && key == vk::Alt) {
        PostMapKey(vk::Alt, TShiftState{platform::ssAlt});
    }
}

// Releasing Ctrl while Shift or Alt is still held posts nothing.
void TMainPom::TestKeyUp(uint16_t key, TShiftState shift) {
    const TShiftState modifiers = shift * TShiftState{platform::ssShift, platform::ssAlt, platform::ssCtrl};
    if (modifiers.Empty() && key == vk::Ctrl)
        MessageBus().Post(MessageBus().MainWindow(), GDM_CTRLUP, vk::Ctrl, shift);
}

void TMainPom::TestMouseWheel(TShiftState shift, int32_t delta, platform::TPoint screenPos) {
    TGDView* v = GDB ? GDB->GDVA() : nullptr;
    if (!v || !v->CTR || !v->CTR->IsForm())
        return;
    // The client point serves the bounds test alone; the event carries the screen position. With a
    // client width of 800, X 799 passes and 800 does not.
    const platform::TPoint p = v->CTR->ScreenToClient(screenPos);
    if (p.X < 0 || p.Y < 0 || p.X >= v->CTR->ClientWidth() || p.Y >= v->CTR->ClientHeight())
        return;
    GDB->RegisterMessage(GDM_WHEEL, screenPos.X, screenPos.Y, shift, platform::mbLeft, {}, v, delta);
}

} // namespace tarvo
