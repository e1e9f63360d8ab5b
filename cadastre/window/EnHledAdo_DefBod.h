// The cadastral window's definition points: per cadastral area of the work database the positions of
// its parcel numbers as centroids of a new own-format drawing.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The query of the area's valid parcels with their definition points; "Bez DKM" leaves out parcels
// that have a parcel-number label in the digital map. The area is bound as parameter 1.
std::string DefBodSql(bool bezDkm);
// The drawing of an area in the folder: "DB_<district>_<serial>.qyd2" when the overview of cadastral
// areas knows it, else "DB_<area>.qyd2".
std::string DefBodSoubor(const std::string& folder, int32_t ku);
// Writes the drawing of the area with the feature catalogue; false, no file written, when the area has
// no definition points. The drawing is made aside and moved into the folder only once complete: a
// failure passes on and leaves the folder as it was.
bool ZapisDefBodKU(const std::string& dbFile, int32_t ku, const std::string& folder, bool bezDkm,
                   const std::string& catalogue);
// The drawings of every area of the work database in its order; the number written. Without the
// program's feature catalogue "Nenalezen soubor\rLyxFeat.bin" is raised and nothing written; a failure
// ends the run.
int32_t ZapisDefBod(const std::string& dbFile, const std::string& folder, bool bezDkm);

} // namespace tarvo
