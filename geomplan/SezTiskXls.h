// The coordinate list of a survey sketch (ZPMZ) or of a geometric plan (GP) for print: the selected
// points of a list written into a new workbook whose rows are copied one by one from a template.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

class TXyzObj0;
struct TDSezRec_2;

// The templates the exports take.
inline constexpr char SezTiskZpmzSablona[] = "SezTiskZPMZ";
// The GP template with the position columns when some point's position differs from its image.
const char* SezTiskGpSablona(bool JeJinaPoloha);

// Some selected point of the list has a position more than 0.0005 m from its image.
bool UrciJinaPoloha(TXyzObj0& List);

// The ZPMZ list: the header rows, then per selected point (list order) its number, image and position
// coordinates with their quality codes and its note; sheet "Seznam_ZPMZ" saved as Vystup. A template
// that cannot be loaded raises "<Sablona>.xlsx ??", one without a required macro
// "<Sablona>.xlsx ma chybnou strukturu"; nothing is saved then.
void XlsSezZpmz(TXyzObj0& List, const std::string& Sablona, const std::string& Vystup);
// The GP list on sheet "Seznam_GP" from the template SezTiskGpSablona(UrciJinaPoloha(List)): points of
// another survey record than Zpmz are numbered with their record, control points with their territory;
// a position that differs from the image fills the position columns (or the image's, for a point with a
// position quality code); Kec adds the footnote row.
void XlsSezGP(TXyzObj0& List, const std::string& Vystup, bool Kec, int32_t Zpmz);

// The number text of a point in form 0 (ZPMZ list), 4 (point alone), 6 (territory, record and point)
// or 7 (record and point); any other form gives an empty text.
std::string TiskCisla(TXyzObj0& List, const TDSezRec_2& Bod, int32_t Forma);

} // namespace tarvo
