// The ArcExplorer project reader: the project text's layer sections with their symbols and renderers,
// each shapefile layer opened for viewing and its records classed by its renderer.
#pragma once

#include "formats/aep/AepPorts.h"

#include <memory>

namespace tarvo::aep {

// The reader of the project source Owner; the program binds it as the project reader factory.
std::unique_ptr<TEsriAEPobj> NewEsriAEPobj(TGDSource* Owner);

} // namespace tarvo::aep
