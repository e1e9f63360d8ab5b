// The lists and protocols the plan window writes beside the drawing: the list of affected parcels and the
// area protocol of every parcel and part. Written whole in the ANSI code page with CR LF.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TNParCisRec

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TArealObj;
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

// An area of the refined list: its key and its area in m².
struct TZpresPlocha {
    TNParCisRec cc;
    double Plocha = 0;
};
// The areas of a list in their order.
std::vector<TZpresPlocha> ZpresPlochy(TArealObj& a);
// "Zpřesněné parcely": the list's lines, the header, a line per area whose key is the same at its place in
// both lists and whose areas differ by more than 0.005 m² (with its user area in the old KN table, 0 when
// it is not there), the sums; none when the lists differ in length. rozdilu: the differing areas.
std::optional<std::vector<std::string>> ZpresneneParcely(TUGpDataObj& d,
                                                         const std::vector<TZpresPlocha>& pred,
                                                         const std::vector<TZpresPlocha>& po,
                                                         int32_t& rozdilu);
// The drawing's file name without its extension followed by "_zpres.csv".
std::string ZpresneneJmeno(const std::string& drawing);

} // namespace tarvo
