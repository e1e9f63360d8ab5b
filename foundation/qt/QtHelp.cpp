/*
 * HelpKey accepts F1 even when AskHelp finds nothing, so its result is ignored.
 */
#include "foundation/qt/QtHelp.h"

#include <QKeyEvent>

namespace tarvo {

bool AskHelp(int32_t context) {
    return context == 10;
}

bool HelpKey(QKeyEvent& e, int32_t context) {
    if (e.key() != Qt::Key_F1)
        return false;
    AskHelp(context);
    e.accept();
    return true;
}

} // namespace tarvo
