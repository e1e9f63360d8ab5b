#include "formats/rgt/RgtPorts.h"

namespace tarvo {

TRgtPorts& RgtPorts() {
    static TRgtPorts ports;
    return ports;
}

void ResetRgtPorts() {
    RgtPorts() = TRgtPorts{};
    ObrGlobScales() = {};
}

TObrGlobScales& ObrGlobScales() {
    static TObrGlobScales scales;
    return scales;
}

} // namespace tarvo
