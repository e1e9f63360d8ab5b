// The cadastral window's register-style parcel tables: per cadastral area of the work database a dBASE
// table in the layout of the older real-estate register's NYSPA tables, so that tools made for that
// register read cadastral data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// The register's protection code of a cadastral protection (ZPOCHR_KOD), 0 for any other.
int32_t NyspaOchrana(int32_t zpochrKod);
// The register's land-use code of a cadastral land use (ZPVYPA_KOD), 0 outside 1 to 27.
int32_t NyspaVyuziti(int32_t zpvypaKod);
// The table of an area in the folder: "Nyspa_<district>/NYSPA<serial>.dbf" when the overview of
// cadastral areas knows it (its sub-folder created), else "NYSPA_<area>.dbf".
std::string NyspaSoubor(const std::string& folder, int32_t ku);
// Writes the table of the area from the work database, with "+Par_ID" its link columns filled; false, no
// file written, when the area has no valid parcels. The database's and the table's errors pass on, the
// target left as it was.
bool ZapisNyspaKU(const std::string& dbFile, int32_t ku, const std::string& folder, bool parId);
// The codes of the work database's areas in its order.
std::vector<int32_t> OblastiDb(const std::string& dbFile);
// The tables of every area of the work database in its order; the number written. A failure ends the run.
int32_t ZapisNyspa(const std::string& dbFile, const std::string& folder, bool parId);

} // namespace tarvo
