#include "transform/S42ToJtsk.h"

namespace tarvo {

TS42ToJtsk& S42ToJtskHook() {
    static TS42ToJtsk hook;
    return hook;
}

} // namespace tarvo
