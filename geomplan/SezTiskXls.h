// The coordinate list of a survey sketch (ZPMZ) or of a geometric plan (GP) for print: the selected
// points of a list written into a new workbook whose rows are copied one by one from a template.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

class TFile_Rec;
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

// The lists of labelled points: every record (TNovPcbBodA_2) of the listing of the point-number labels,
// in the file's order, numbered with its printed number; Poznamky reads each record's note from the
// list's note file. A label that lists its position only gives its number, position and note, and no
// row without a position. The ZPMZ list goes on sheet "PCB_ZPMZ" from Sablona, the GP list on "PCB_GP"
// from SezTiskGpSablona(JinaPolohaPcb(Zaznamy)).
void XlsPcbZpmz(TXyzObj0& List, TFile_Rec& Zaznamy, bool Poznamky, const std::string& Sablona,
                const std::string& Vystup);
void XlsPcbGP(TXyzObj0& List, TFile_Rec& Zaznamy, bool Poznamky, const std::string& Vystup, bool Kec);
// Some record has a position more than 0.0005 m from its image.
bool JinaPolohaPcb(TFile_Rec& Zaznamy);

// The number text of a point in form 0 (ZPMZ list), 4 (point alone), 6 (territory, record and point)
// or 7 (record and point); any other form gives an empty text.
std::string TiskCisla(TXyzObj0& List, const TDSezRec_2& Bod, int32_t Forma);

} // namespace tarvo
