// The command table's locks and check marks that the work drawing sets through the helper; nothing
// while there is no table.
#include "shell/DMainPom.h"

#include "shell/ShellContext.h"
#include "shell/UActLst.h"

namespace tarvo {

void TMainPom::SetFnLock(const std::vector<uint16_t>& except, uint8_t bits) {
    if (TFCmdLst* table = CmdLstPtr())
        table->SetFnLock(except, bits);
}

void TMainPom::FnLockEnabled(uint8_t bits) {
    if (TFCmdLst* table = CmdLstPtr())
        table->FnLockEnabled(bits);
}

void TMainPom::SetEnabledFnLock() {
    if (TFCmdLst* table = CmdLstPtr())
        table->SetEnabledFnLock();
}

void TMainPom::SetFnChecked(uint16_t cmd, bool checked) {
    if (TFCmdLst* table = CmdLstPtr())
        if (TCmdAction* a = table->Fn(cmd))
            a->SetChecked(checked);
}

} // namespace tarvo
