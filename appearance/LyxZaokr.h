// The copy of a drawing in another rounding unit: the file extensions of its generation, the units its
// extents allow, the unit proposed, the name of the copy and the reduction origin that keeps the copy's
// stored values within the 32-bit range.
#pragma once

#include "foundation/DMath.h"         // TRoundType
#include "foundation/DSysUtil_Types.h" // TSezTyp
#include "foundation/SIGLIB.h"        // TDRect, TDPoint

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

struct TZaokrExt {
    const char* Qyd; // the drawing
    const char* Xyz; // its coordinate list
    const char* Xyp; // the list's side file
};
TZaokrExt ZaokrExtensions(TSezTyp generation);

// The units from millimetres to metres other than the current one into which the extents fit: as coarse
// as the current one or coarser, or width and height in the unit below 2147483647.
std::vector<TRoundType> ZaokrNabidka(TRoundType current, const TDRect& extents);
// The unit preselected among the offered ones; rt_none when it is not offered.
TRoundType ZaokrPredvolba(TRoundType current, const std::vector<TRoundType>& offered);
// "<name>_Z" with the drawing extension of the generation, in the drawing's folder.
std::string ZaokrVystup(std::string_view drawingFile, TSezTyp generation);
// Whether name may be the copy: never the drawing's own file, nor one of its folder and name in another
// extension (the copy's list would replace the drawing's).
bool ZaokrVystupPovolen(std::string_view drawingFile, std::string_view name);
// The new reduction origin for the limits in unit n: (0, 0) while every limit value fits, else the
// limits' midpoint rounded to 10 m.
TDPoint ZaokrPocatek(const TDRect& limits, TRoundType n);

} // namespace tarvo
