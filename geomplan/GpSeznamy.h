// The lists and protocols the plan window writes beside the drawing: the list of affected parcels and the
// area protocol of every parcel and part. Written whole in the ANSI code page with CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TUGpDataObj;

// The list of affected parcels ("Vybrané do CSV"): its file name "GP%-6.6d%-5.5d.CSV" of the cadastral area
// and the survey record, "chybi KU ZPMZ" when they cannot form it.
std::string DotceneCsvJmeno(int32_t ku, int32_t zpmz);
// The list into the file, a parcel a line as the parcel lists write them (ParCisCsvRadka): the KN
// candidates, then the PK ones (an easement plan's centroid entries, other
// plans' areas of PloKn / PloPk); entries that cannot be read are left out.
void ZapisDotcene(TUGpDataObj& d, const std::vector<int32_t>& kn, const std::vector<int32_t>& pk,
                  const std::string& file);

// "Tisk ploch": the blocks "Starý stav KN", "Nový stav KN" (with the older register "Starý stav PK", "Nový
// stav PK") and "Díly", each area of them with a key as "Parcela:" and its whole area protocol; areas that
// cannot be read are left out.
std::vector<std::string> ProtokolPloch(TUGpDataObj& d);
// The drawing's file name without its extension followed by "_gpl.txt".
std::string ProtokolPlochJmeno(const std::string& drawing);

} // namespace tarvo
