// The shapefile layer object behind the import's port: a shapefile opened for reading with its
// attribute copy, its label texts and the walk over its shapes.
#pragma once

#include "import/ShpLayer.h"

#include <memory>
#include <string>

namespace tarvo {

// Opens the shapefile in the mode; raises "SHP nelze vytvořit" with the reason when it cannot.
std::unique_ptr<IShapeLayer> OpenShpEsriLayer(const std::string& fileName, int32_t mode);

} // namespace tarvo
