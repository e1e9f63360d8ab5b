// The searches of the cadastral window without widgets: a parcel by its number in a parcel group, an
// ownership sheet by its number, the neighbours of a parcel, the parcels of an owner, and the choice of
// the place that shows a parcel in the map.
#pragma once

#include "display/DgData_DbList.h" // TDbSelRec1A

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TDmKnAdo;
struct TMinMaxParCRec;
namespace platform {
class TDbDataSet;
}

// The number field of a parcel group: its limits, its start text and the group's label.
struct TKnSeriesChoice {
    int32_t Min = 1, Max = 99999;
    std::string Text;  // "%0.0f" of the smallest number
    std::string LabSK; // "SK=" and the parcel group
};

// The group's limits; the parcel query moves to the group's first parcel.
TKnSeriesChoice VolbaSkupiny(TDmKnAdo& dm, const TMinMaxParCRec& g);
// A typed number clamped to the group's limits, the parcel query moved to the index's nearest entry;
// the number of the parcel found, 0 when the index has none.
int32_t NajedParcelu(TDmKnAdo& dm, const TMinMaxParCRec& g, int32_t typed);

// The first sheet number of the current territory from the typed one through the next 499; -1 when none.
int32_t NajdiLV(TDmKnAdo& dm, int32_t typed);

// A neighbour of a parcel: its list text ("%d %d" group and stem, "/" and the subdivision or five blanks)
// and its number parts.
struct TKnSoused {
    std::string Text;
    int64_t Id = 0;
    int32_t Skupina = 0, Cislo = 0, Pod = 0, Dil = 0, Vymera = 0, DruPoz = 0;
};
// The parcels sharing a boundary (HP) with the parcel in either direction, each once, in id order; ids
// the parcel table lacks are skipped. Empty without the boundary table.
std::vector<TKnSoused> SousedniParcely(TDmKnAdo& dm, int64_t parId);
// "Uložit": the default name of the parcel's list, and the file of one "%d;%d;%d;%d" line a neighbour.
std::string SousedeFileName(int32_t skupina, int32_t cislo, int32_t pod);
void UlozSousedy(const std::string& file, const std::vector<TKnSoused>& list);

// A line of an owner's parcel list and the parcel group it carries (0: read the line's own).
struct TKnOwnerParcel {
    std::string Line;
    int32_t Skupina = 0;
};
// The parcel text of the owner list: "%d %d %d" (territory, group, stem) and "/" with the subdivision, or
// five blanks.
std::string OwnerParcelText(int32_t ku, int32_t skupina, int32_t cislo, int32_t pod);
// The current parcels of the owner (its id bound as a value: an integer, or the text of a pseudonymous
// identifier), one line "%-19s LV=%-6s %s - %s" each; empty for an owner without id. workDrawing: land-series parcels of land kind 13 carry their group lowered by one
// unless it is 3.
std::vector<TKnOwnerParcel> SeznamParcelVlastnika(TDmKnAdo& dm, const std::string& opsubId, bool workDrawing);

// The place that shows a parcel: the record of the lookup used (the second when the first is flagged)
// and the radius (at least 0.7 × its box's diagonal and 30); -1 without records.
struct TKnPlace {
    int32_t Index = -1;
    double Radius = 0;
};
TKnPlace VyberMisto(const TDbSelRec1A& found, double radius);

// The labels of the parcel query's current parcel: the building's part of the municipality and house
// number (its type when there is none), the territory of origin, the parcel group and the ownership sheet.
struct TKnParcelLabels {
    std::string LabCP, LabOldKU, LabSK, Label1, LV;
};
TKnParcelLabels PopisParcely(TDmKnAdo& dm);

// The owner lists of tabs 2 to 4 in the module's owner query: by name of legal persons and married
// couples or of natural persons, by IČO (owners with one, in its order), by birth number (owners with
// one). The query stays closed when the database cannot give the list.
enum class TKnOwners { PravnickeOsoby, FyzickeOsoby, Ico, Rc };
void PripravVlastniky(TDmKnAdo& dm, TKnOwners kind);
// The dataset moved to its first record whose column starts with the text (case-sensitive); false, the
// dataset where it was, when none does or the text is empty.
bool NajedZacatek(platform::TDbDataSet& ds, const char* column, const std::string& text);
// The territory and the link key (group × 100000000 + stem × 1000 + subdivision) of an owner-list line,
// the group carried by the line when not 0, else its own; false for a line that does not parse.
bool OwnerLineKey(const std::string& line, int32_t skupina, int32_t& ku, int64_t& key);

} // namespace tarvo
