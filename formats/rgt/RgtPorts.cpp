#include "formats/rgt/RgtPorts.h"

namespace tarvo {

TRgtPorts& RgtPorts() {
    static TRgtPorts ports;
    return ports;
}

void ResetRgtPorts() {
    RgtPorts() = TRgtPorts{};
}

} // namespace tarvo
