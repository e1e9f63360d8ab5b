// The rows of the open table that the program's subsystems serve: own drawings, DGN and DXF drawings.
#pragma once

namespace tarvo {

class TOpenTable;

void RegisterOpenRows(TOpenTable& table);

} // namespace tarvo
