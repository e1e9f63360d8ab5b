// The cadastral window's definition points: per cadastral area of the work database the positions of
// its parcel numbers as centroids of a new own-format drawing, or as texts of a DGN drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tarvo {

class TFeatureDgn;

// The query of the area's valid parcels with their definition points; "Bez DKM" leaves out parcels
// that have a parcel-number label in the digital map. The area is bound as parameter 1.
std::string DefBodSql(bool bezDkm);
// The drawing of an area in the folder: "DB_<district>_<serial>.qyd2" (".dgn") when the overview of
// cadastral areas knows it, else "DB_<area>.qyd2" (".dgn").
std::string DefBodSoubor(const std::string& folder, int32_t ku, bool dgn = false);
// Writes the drawing of the area with the feature catalogue; false, no file written, when the area has
// no definition points. The drawing is made aside and moved into the folder only once complete: a
// failure passes on and leaves the folder as it was.
bool ZapisDefBodKU(const std::string& dbFile, int32_t ku, const std::string& folder, bool bezDkm,
                   const std::string& catalogue);
// The drawings of every area of the work database in its order; the number written. Without the
// program's feature catalogue "Nenalezen soubor\rLyxFeat.bin" is raised and nothing written; a failure
// ends the run.
int32_t ZapisDefBod(const std::string& dbFile, const std::string& folder, bool bezDkm);

// The conversion table of the parcel groups into DGN, "DefBod.FED" of the installation, with the seed
// drawing it names. Raises "Nenalezen popis převodu DefBod.FED" without the table and "Nebyl zadán DGN
// SEED !" when it names no existing seed.
std::unique_ptr<TFeatureDgn> DefBodPrevod();
// Writes the definition points of the area as texts of a copy of the table's seed, in the group's level,
// colour, weight, style, font and size; false, no file written, when the area has no definition points.
// Made aside and moved into the folder once complete, as the own-format drawing.
bool ZapisDefBodDgnKU(const std::string& dbFile, int32_t ku, const std::string& folder, bool bezDkm,
                      TFeatureDgn& prevod);
// The DGN drawings of every area; the number written. A failure ends the run.
int32_t ZapisDefBodDgn(const std::string& dbFile, const std::string& folder, bool bezDkm,
                       TFeatureDgn& prevod);

} // namespace tarvo
