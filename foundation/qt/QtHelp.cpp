#include "foundation/qt/QtHelp.h"

namespace tarvo {

bool AskHelp(int32_t context) {
    return context == 10;
}

} // namespace tarvo
