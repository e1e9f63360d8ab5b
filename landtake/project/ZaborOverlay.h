// The take overlays of the areas that the land-take project runs, each in an overlay window of its own over
// the project's parcel drawing; bound at start-up to the areas' overlays, tests bind their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

class TProjZaborPort;

// One run of "Vytvoř zábory": the category drawing of ZabA[Index]; the first category of the run (Prvni)
// saves the parcels' working copy into wDir, which it names, later ones of the same run reuse it.
using TZaborBeh = std::function<void(TProjZaborPort&, int32_t Index, std::string& wDir, bool Prvni)>;

struct TZaborOverlayPorts {
    // A new run, made for each "Vytvoř zábory" and freed at its end.
    std::function<TZaborBeh()> NovyBeh;
};
TZaborOverlayPorts& ZaborOverlayPorts();
void ResetZaborOverlayPorts();

// The areas' overlay "Línie v parcelách": one engine for all the categories of the run.
TZaborBeh KrizTopoBeh();

} // namespace tarvo
