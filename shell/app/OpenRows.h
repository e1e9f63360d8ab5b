// The rows of the open table that the program's subsystems serve: own drawings, DGN and DXF drawings.
#pragma once

namespace tarvo {

class TOpenTable;

void RegisterOpenRows(TOpenTable& table);
// The sheets of drawing registers and sets open through the same rows, read-only; the extent of a tiled
// raster sheet comes from the raster's file.
void BindSheetOpeners(const TOpenTable& table);

} // namespace tarvo
