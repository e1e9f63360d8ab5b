// The register search window's rules that need no widgets: the territory boxes, the owners query, the
// preparation and running of the user's SQL over the register folder into the result table, the
// soil-valuation overview by title-deed range, and "Zobraz" of a parcel in the drawing.
#pragma once

#include "cadastre/register/DbParc1.h"   // TResultFilter
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/SIGLIB.h"           // TDRect

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TDmEn2;
class TGDSource;

// The territories the boxes offer: order number above 0 and a parcel file in the folder; each list
// sorted.
struct TEnKuBoxes {
    std::vector<std::string> Names;   // "Výběr KU jménem"
    std::vector<std::string> PorCis;  // "Výběr KU pořadím", three digits
    std::vector<std::string> Idents;  // "Výběr KU dle čísla ČSÚ"
};
TEnKuBoxes EnKuBoxes(TDmEn2& dm);
// The order number a box's choice selects; 0 when none. By name, rows of order number 0 (a
// municipality of the same name) are skipped; an order number must be a whole number.
int32_t PorCisOfName(TDmEn2& dm, const std::string& name);
int32_t PorCisOfText(const std::string& text);
int32_t PorCisOfIdent(TDmEn2& dm, const std::string& ident);

// The search fields: the parcels (DbPaH) or the owners (DbObOrgH) at the nearest key of the field's index,
// the values given in the order of its key fields.
enum class TEnHledPole { Skup, Parc, Pod, LvCis, CpCe, Nazev, RcIco };
void EnHledej(TDmEn2& dm, TEnHledPole pole, const std::vector<std::string>& values);
// The parcels of the current owner's ownership entries with PARSKUP at most 9, as "2 12/345 0"
// (PARSKUP, PARCIS/PARPOD, PARDIL); DbPaH is back on its parcel index afterwards.
std::vector<std::string> EnOwnerParcels(TDmEn2& dm);
// A line of that list as its parcel key and part; false for another text.
bool EnParcelOfLine(const std::string& line, int64_t& key, int32_t& dil);

// The owners query's lines: stFiltr 0 none, 1 only land kind 13, 2 the others; stSort 1 name, 2 LV,
// 3 parcel (0 takes 1).
std::vector<std::string> OwnersQueryLines(const TDmEn2& dm, int32_t stFiltr, int32_t stSort);

// The editor's text as it runs: the query builder's model removed, each line cut at its comment ("--"
// outside quotes) and trimmed, empty lines dropped, "::" as ":". Columns named by a comment
// "-- HIDE: A,B" are added to hidden (upper case). A colon that starts no parameter raises
// EConvertError "Chyba v definici parametru".
std::vector<std::string> PrepareSqlLines(const std::string& text, std::vector<std::string>& hidden);

// Runs the query lines over the register folder into the result table TbHl, the rows filtered by the
// window and the drawing's parcel list (their parcels read through the data module's drawing link, the
// fence's elements asked of own), with "RecNo_" the list position under " dle seznamu"; false when there
// was nothing to run. The database layer's error passes on; statements that would change anything are
// refused by the folder's connection.
bool RunEnSql(TDmEn2& dm, const std::vector<std::string>& lines, const TResultFilter& filter = {},
              TGDSource* own = nullptr);

// The soil-valuation overview: type 0 the valued parcels with prices (only with the price table), type
// 1 all parcels without price.
bool BonityEnabled(const TDmEn2& dm, int32_t typ);
std::string BonityHint(const TDmEn2& dm, int32_t typ);
std::vector<std::string> BonityQueryLines(const TDmEn2& dm, int32_t typ, int32_t lv1, int32_t lv2);
// Runs it into TbHl, with the window filter only the parcels whose link value (PARSKUP × 100000000 +
// PARCIS × 1000 + PARPOD) an element of own inside the window carries; false when it is not offered.
bool RunBonity(TDmEn2& dm, int32_t typ, int32_t lv1, int32_t lv2, const TResultFilter& filter = {},
               TGDSource* own = nullptr);
// Whether the result names parcels ("Zobraz" can show them).
bool ResultHasParcels(const TDmEn2& dm);

// The footer the table printer receives on the page "Bonity".
inline constexpr const char* BonityFooter =
    "CISLV:Label=CELKEM;PARSKUP:Expr=COUNT();Vymera:Expr=SUM(VYMERA);CenaBon:Expr=Sum(CenaBon)";

// The drawing's link value of the current parcel of DBpa: kind × 100000000 + PARCIS × 1000 + PARPOD, the kind
// being PARSKUP, except that kind 2 of land kind 13 counts as 1 in an own-format drawing.
int64_t EnParcLink(const TDmEn2& dm, bool ownFormat);
// The view radius about a parcel's element box: the larger of 0.7 × the box's diagonal and the square root
// of the registered area, at least 30.
double EnViewRadius(const TDRect& box, double vymera);
// "Zobraz" of the current parcel of DBpa: the drawing's elements of its link value in the register's
// territory and part; with one, the first view of the drawing's broker is fitted to its box and the main
// window receives 1346 with Osel (the drawing, the link value and the element's point). False, nothing
// done, when DBpa stands on no parcel or the drawing has no element of it.
bool EnZobraz(const TDmEn2& dm, TGDSource& gds, bool ownFormat, TObjSelect& Osel);

} // namespace tarvo
