#include "landtake/project/ZaborOverlay.h"

#include "areas/KrizTopo.h"
#include "areas/ProjZaborPort.h"

namespace tarvo {

TZaborOverlayPorts& ZaborOverlayPorts() {
    static TZaborOverlayPorts ports;
    return ports;
}

void ResetZaborOverlayPorts() {
    ZaborOverlayPorts() = {};
}

void KrizTopoStartZabor(TProjZaborPort& ProjZabor, int32_t Index, std::string& wDir, bool Prvni) {
    TFKrizTopo k;
    k.SetGds(ProjZabor.FvPar());
    k.StartZabor(ProjZabor, Index, wDir, Prvni);
}

} // namespace tarvo
