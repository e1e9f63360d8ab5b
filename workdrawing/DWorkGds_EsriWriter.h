// The work drawing's shapefile writer port over the program's shapefile layer: a new polygon layer whose
// table copies a table's structure or follows a ".crt" definition.
#pragma once

#include "workdrawing/DWorkGds_ToolPorts.h"

#include <memory>

namespace tarvo {

std::unique_ptr<TEsriWriter> NewEsriWriter();

} // namespace tarvo
