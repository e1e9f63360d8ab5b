// The main window's imports of foreign files into new work drawings beside them, with the program's
// feature catalogue: a DXF, DGN, OBR or Fyt drawing with its table of features chosen in dialogs, the
// text and line files of the own product line, and
// the XML exchange files (GML, VFZE, JVF) opened by their extension.
#pragma once

#include "foundation/DSysUtil_Types.h" // TSezTyp

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

class TGdsPoly;

// True when the new drawing joined the map's layers. A cancelled dialog gives false without a word; a
// missing catalogue, a refused overwrite or an error of the import is shown and gives false.
bool ImportDxfDrawing();
bool ImportDgnDrawing();
// A DIKAT drawing (DGN) by its table, and a DGN into new graphic notes with its own symbology.
bool ImportDikatDrawing();
bool ImportDgnNotes();
bool ImportObrDrawing();
bool ImportFytDrawing();
// The text and line files of the own product line, without a feature table: a Lyx text drawing, TopArc
// lines, DMT lines of points or of point numbers, VRS contours.
bool ImportLyxDrawing();
bool ImportTopArcLines();
bool ImportDmt1Lines();
bool ImportDmt2Lines();
bool ImportVrsContours();

// The file imported by the work drawing's open kind into a new drawing of the number form named like it
// (".QYD", ".QY15"; graphic notes ".POG", which take no catalogue), with the feature table given (none: no
// table). A drawing of that name that is open stays as it is and one on the disk only goes when the user
// agrees; these and a missing catalogue are shown and give none.
std::unique_ptr<TGdsPoly> ImportNewDrawing(const std::string& file, int32_t kind,
                                           const std::string& featureTable, TSezTyp type = ss_qyd);

} // namespace tarvo
