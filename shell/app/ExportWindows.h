// The program's windows of the drawing exports, registered by class.
#pragma once

namespace tarvo {

class TGDSource;
class TShellWindows;

void RegisterExportWindows(TShellWindows& windows);
// "Export souřadnic" of the shapefile layer open for editing: every vertex to the text file the user names.
void ExportShpXYZ(TGDSource* shp);

} // namespace tarvo
