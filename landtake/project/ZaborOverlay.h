// The take overlays of the areas that the land-take project runs, each in an overlay window of its own over
// the project's parcel drawing; bound at start-up to the areas' overlays, tests bind their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class TProjZaborPort;

struct TZaborOverlayPorts {
    // The category drawing of ZabA[Index]: the first category of a run (Prvni) saves the parcels' working
    // copy into wDir, which it names, later ones reuse it.
    std::function<void(TProjZaborPort&, int32_t Index, std::string& wDir, bool Prvni)> StartZabor;
};
TZaborOverlayPorts& ZaborOverlayPorts();
void ResetZaborOverlayPorts();

// The areas' overlay "Línie v parcelách" of one category.
void KrizTopoStartZabor(TProjZaborPort& ProjZabor, int32_t Index, std::string& wDir, bool Prvni);

} // namespace tarvo
