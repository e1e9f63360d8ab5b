/*
 * Keeps the process-wide overlay bindings and builds the run that draws its categories with one
 * engine.
 */
#include "landtake/project/ZaborOverlay.h"

#include "areas/KrizTopo.h"
#include "areas/ProjZaborPort.h"

#include <memory>

namespace tarvo {

TZaborOverlayPorts& ZaborOverlayPorts() {
    static TZaborOverlayPorts ports;
    return ports;
}

void ResetZaborOverlayPorts() {
    ZaborOverlayPorts() = {};
}

TZaborBeh KrizTopoBeh() {
    auto k = std::make_shared<TFKrizTopo>();
    // Copies of this callback share k, so the engine lives until the last one goes.
    return [k](TProjZaborPort& ProjZabor, int32_t Index, std::string& wDir, bool Prvni) {
        k->SetGds(ProjZabor.FvPar());
        k->StartZabor(ProjZabor, Index, wDir, Prvni);
    };
}

} // namespace tarvo
