// Searches over a whole drawing: lists of selected objects and intersections, the search raster and
// tree for area finding, and the offset polyline. Each part lives in a header of its own; include the
// one you need, or this one for all.
#pragma once

#include "display/PixHled_Lists.h"
#include "display/PixHled_Offset.h"
#include "display/PixHled_Raster.h"
