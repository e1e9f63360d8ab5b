// The addresses behind the overview's "ČUZK" menu: the area's page, its files on the office's download
// service (the newest directory of a listing for the exchange files), the registry's download page of
// its municipality, and the question the availability test asks about a file.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The menu's Tags.
enum TCuzkTag : int32_t { ctInfo = 1, ctVfk = 2, ctLyx = 3, ctRuian = 4, ctGp = 5, ctDgn = 6 };

// The listing whose newest directory holds the Tag's files (Tags 2 and 3); empty for the others.
std::string CuzkListing(int32_t tag);
// True for a link that names a place on the listing's own server: no scheme, no "//", no "..", no query
// or fragment.
bool CuzkOdkazRelativni(const std::string& link);
// The newest directory of a listing page's text: the greatest (ordinal) link of a "directory" entry
// after the listing's scheme and host (a link beginning with "/") or the listing's own address; scheme
// and host alone when there is none. Links that are not relative are skipped. Err12030 is set when
// the text holds "(12030)".
std::string GetCuzkSource(const std::string& listingUrl, const std::string& text, bool& err12030);
// The page or file of the Tag for the area K: NewestDir is the listing's newest directory (Tags 2 and 3),
// ObecKod the municipality's code (Tag 4, empty when unknown).
std::string UrlSouboru(int32_t tag, int32_t k, const std::string& newestDir, const std::string& obecKod);
// The file-existence service's question about FileUrl (percent-encoded); empty without that service.
std::string CuzkExistenceUrl(int32_t tag, const std::string& fileUrl);
// ".VFK", ".LYX", ".DGN" of the Tag's archive content.
std::string CuzkPripona(int32_t tag);
// Moves an existing Target (Base + ".zip") aside to the first free Base + "00.zip", "01.zip", ...; the new
// name, or empty when there was nothing to move. Raises platform::Exception when it cannot.
std::string OdsunZip(const std::string& base);

} // namespace tarvo
