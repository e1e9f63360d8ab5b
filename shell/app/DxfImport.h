// The main window's imports of a DXF and of a DGN drawing: the drawing and its table of features chosen
// in dialogs, converted into a new work drawing beside the file with the program's feature catalogue.
#pragma once

namespace tarvo {

// True when the new drawing joined the map's layers. A cancelled dialog gives false without a word; a
// missing catalogue, a refused overwrite or an error of the import is shown and gives false.
bool ImportDxfDrawing();
bool ImportDgnDrawing();

} // namespace tarvo
