// What the windows of the exports to DGN share: the commands they leave enabled while they hold the
// command table, and the cells of their grids.
#pragma once

#include <cstdint>
#include <vector>

class QTableWidgetItem;
class QVariant;

namespace tarvo {

// The selection by a window (31) and by a fence (32).
const std::vector<uint16_t>& DgnPovolenePrikazy();
// A grid cell of the value, editable or not.
QTableWidgetItem* DgnBunka(const QVariant& v, bool editable);

} // namespace tarvo
