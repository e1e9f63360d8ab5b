// The VFK exporter over a work drawing: its source (the drawing's work database, point-list kind and the
// code list of drawing-object types), the drawing's preparation before the export (the land-use symbols
// associated with their areas) and the decoder that turns a stored element into what the exporter reads.
#pragma once

#include "cadastre/vfkexp/VfkExp_Elem.h"

#include <string>

namespace tarvo {

class TElemObj;
struct TFeatureRec;
class TGdsPoly;
class TTYPPPDMem;
struct TVfkExpSource;

// The code list of drawing-object types from "VfkTYPPPD.bin" of the user's data folder, else of the
// program's folder; false (types empty) when neither holds a readable file.
bool LoadVfkTYPPPD(TTYPPPDMem& types);

// The exporter's source over the drawing; no work database when the drawing has no cadastral link.
TVfkExpSource VfkExpSourceOf(TGdsPoly& g, TTYPPPDMem* types);

// The drawing made ready for the element handlers, right before its elements go to them: its centroid index rebuilt, land-use symbols associated
// with the lines beside them and the association table ordered by line for the decoder's lookup.
void PripravKresbuVfk(TGdsPoly& g);

// The element (a text, point-number label, symbol or polyline) as the exporter reads it: coordinates
// through the drawing's output transform, the feature's code in the older product line, line style,
// identity attributes, soil-valuation codes, text and the point it stands on.
TVfkExpElem VfkExpElem(TGdsPoly& g, const TElemObj& el, const TFeatureRec& f);
// A parcel centroid (116, 122) as the exporter reads it: its territory, numbering, stem and sub-number, the
// number text of the label's lettering, the centroid and label points and the label's arrow through the
// output transform, the label's height, rotation and justification, and the parcel identifier.
TVfkExpCentroid VfkExpCentroid(TGdsPoly& g, const TElemObj& el);

} // namespace tarvo
