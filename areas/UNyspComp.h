// The comparison of a drawing's parcels with the cadastral database, its rules without widgets: the packed
// comparison record of the working files and its key, the deviation of a compared parcel against its
// limit, the colouring settings and the texts of the labels and protocols, and the parcel table of a
// dBASE folder, whose name from the settings is taken only as a plain ".dbf" file of that folder.
#pragma once

#include "foundation/SIGLIB.h" // TLPoint
#include "platform/Exception.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TDataSet;
}
class THlParCisSorted;

class ENyspaError : public platform::Exception {
public:
    using Exception::Exception;
};

#pragma pack(push, 1)
// One record of the working files: "G" drawing, "N" database, "=" the sum line of a group.
struct TNyspaRec_ {
    char16_t Typ = u'G';
    uint8_t kkMax = 0, sk12 = 0, zdp = 0;
    uint8_t ParSkup0 = 0; // parcel type code; 0 a placeholder
    uint8_t DbSk = 0;
    int32_t ParCis = 0;
    uint16_t ParPod = 0;
    uint8_t ParDil = 0, KVALITA = 0;
    double VymeraD = 0;
    int32_t VymeraI = 0;
    uint8_t DRUHPOZ = 0;
    uint16_t NEMOCHR = 0, NEMVYUZ = 0;
    int32_t BONITA = 0, CPCE = 0, ELCIS = 0, LVCIS = 0;
    uint8_t VLVZTAH = 0;
    uint8_t Mapa[6] = {}; // a length byte and up to 5 characters
    uint8_t UMIST = 0, POM = 0;
    int32_t PPOLVZ = 0, MsLink = 0;
    TLPoint DefB{};
    int32_t Katuze_Kod = 0, Katuze_Kod_PUV = 0, ElInd = 0;
    double dp = 0;
    int32_t VyplnInd = -1;
};
#pragma pack(pop)
static_assert(sizeof(TNyspaRec_) == 97);
static_assert(offsetof(TNyspaRec_, kkMax) == 2 && offsetof(TNyspaRec_, ParCis) == 7 &&
              offsetof(TNyspaRec_, ParPod) == 11 && offsetof(TNyspaRec_, VymeraD) == 15 &&
              offsetof(TNyspaRec_, VymeraI) == 23 && offsetof(TNyspaRec_, NEMVYUZ) == 30 &&
              offsetof(TNyspaRec_, LVCIS) == 44 && offsetof(TNyspaRec_, Mapa) == 49 &&
              offsetof(TNyspaRec_, PPOLVZ) == 57 && offsetof(TNyspaRec_, DefB) == 65 &&
              offsetof(TNyspaRec_, Katuze_Kod) == 73 && offsetof(TNyspaRec_, ElInd) == 81 &&
              offsetof(TNyspaRec_, dp) == 85 && offsetof(TNyspaRec_, VyplnInd) == 93);

// The comparison key: territory, source kind, numbering kind, number, subdivision, territory of origin, each
// ascending; the part is left out, so the parts of a parcel are one group. Negative, 0 or positive.
int32_t CompNyspaKey(const TNyspaRec_& a, const TNyspaRec_& b);
// The type shown: codes 10 and 11 as 6, 12 as 3.
uint8_t NyspaDbSk(uint8_t typeCode);

// The sums of the merge: the database areas (whole m²), the drawing areas and their rounded values.
struct TNyspaSums {
    double SumN = 0, SumG = 0, SumG0 = 0;
};
// The merged sequence of the drawing records g and the database records n, each sorted by the key, group
// by group: a group of several records is listed whole and closed by its sum line ("=", the areas summed, on
// the database side only the whole parcel's record (part 0) counted, and its first record left out when the
// second is a part); a group found on one side only is followed (drawing) or preceded (database) by a
// placeholder of the other side (type code 0, the territory codes only). `dp` of a group's record: on both
// sides the database area less the drawing area (rounded on the database side); one-sided, minus the drawing
// area (rounded on the placeholder) or the database area.
std::vector<TNyspaRec_> NyspaMerge(const std::vector<TNyspaRec_>& g, const std::vector<TNyspaRec_>& n,
                                   TNyspaSums& sums);

// The result table of a merged sequence: one row per compared parcel (the last record before a database run
// as its drawing record, the run's last as its database record), with the columns Typ (1 drawing only, 2
// database only, 3 both), KATUZE, ParSkup "SK", ParCis "Číslo", PARPOD "Podl", DruhG, DruhN, VymG "0.00",
// VymN "0", OdchM "Odch [m]", MezOdch "MezOd", Y, X, LV, VymOdch "Odch." "0.00", AbsOdch "Abs(Odch)" "0.00",
// OdchProc "Odch[%]" "0.0", Prekr ("a" / "n"), KK, DbKval "DbKv", ElInd, KATUZE_PUV "Katuze_P" and AREALIND
// (-1 for a database-only row); the deviations only for rows of both sides.
// With keep, only the rows it keeps (given the row's drawing record, else its database one, and the
// database record, null when missing).
using TNyspaFiltr = std::function<bool(const TNyspaRec_& parcel, const TNyspaRec_* n)>;
void NyspaTable(const std::vector<TNyspaRec_>& merged, platform::TDataSet& table, const TNyspaFiltr& keep = {});
// The parcel filter of a list (held while the filter is used): a row of a listed parcel (territory, type,
// territory of origin, subdivision, number), or of a built-up parcel (database land type 13) numbered as a
// building parcel whose number the list holds as a land parcel.
TNyspaFiltr NyspaSeznamFiltr(const THlParCisSorted& list);

// A line of the list "2 řádky" for a record of the merged sequence: its kind, the parcel number ("%d %d",
// "/%-3d" or four blanks, " %d" or two blanks, padded to 13; a blank for a placeholder), the area, the land
// type and the deviation ("%0.2f" for drawing records, "%0.0f" and three blanks for others; "+" before a
// positive one, a blank for none).
std::string NyspaListLine(const TNyspaRec_& r);
// The text protocol "<drawing>_Nyspa_Dif.TXT" without line ends: the heading with the time ("dd.mm.yyyy
// hh:mm:ss"), the drawing and the database line ("Databáze : …" or "Nyspa    : …"), every record as in the
// list ("* " before a placeholder), the two labels and the findings.
std::vector<std::string> NyspaProtokol(const std::vector<TNyspaRec_>& merged, const std::string& time,
                                       const std::string& drawing, const std::string& databaseLine,
                                       const std::string& labelG, const std::string& labelN,
                                       const std::vector<std::string>& findings);

// The DIKAT-style protocols of a merged sequence, without line ends: "nyspa<NNN>.vym" (the parcels of both
// sides with their verdicts), ".tma" (database only), ".tdb" (drawing only) and "chyby<NNN>.txt" (numbers
// used on several areas and the statistics); drawing is the drawing's file name.
struct TNyspaDikat {
    std::vector<std::string> Vym, Tma, Tdb, Chyby;
};
TNyspaDikat NyspaDikat(const std::vector<TNyspaRec_>& merged, const std::string& drawing);
// The protocols' names for the territory number: "nyspa007.vym" … and "chyby007.txt".
std::string NyspaDikatName(const char* stem, int32_t territory, const char* ext);

// The deviation of a parcel present on both sides (database area VymN in whole m², drawing area VymG).
struct TNyspaOdchylka {
    double VymOdch = 0, AbsOdch = 0;
    int32_t MezOdch = 0; // the limit of the boundary points' highest quality code, rounded
    int32_t OdchM = 0;   // VymN - RoundInt(VymG)
    double OdchProc = 0; // |RoundInt(VymG) - VymN| / max(VymN, 1) × 100
    bool Prekr = false;  // "a": |OdchM| reaches the limit
};
TNyspaOdchylka NyspaOdchylka(int32_t kkMax, int32_t VymN, double VymG);

// The colouring of the deviations: the shown range (0: unbounded) and the colours of negative and positive
// ones.
struct TNyspaErrFill {
    int32_t MinErr = 2, MaxErr = 0;
    uint32_t CoMinus = 0x808080, CoPlus = 0x00FFFF; // grey, yellow (0x00BBGGRR)
    bool operator==(const TNyspaErrFill&) const = default;
};
static_assert(sizeof(TNyspaErrFill) == 16);
// The setting "ErrFil0": the 16 bytes as 32 hexadecimal digits, low nibble first; any other text gives the
// defaults.
std::string ErrFilToText(const TNyspaErrFill& f);
TNyspaErrFill ErrFilFromText(const std::string& text);
// Whether an area of that deviation (rounded to whole m²) is coloured.
bool NyspaColoured(const TNyspaErrFill& f, double deviation);

// The labels of the one-sided rows.
std::string NyspaLabelN(int32_t rows, double sumN);
std::string NyspaLabelG(int32_t rows, double sumG0, double sumG);
// The parcel number of the DIKAT files: "%d  %d" of type code and number, "/%d" with a subdivision.
std::string DikatCislo(int32_t typeCode, int32_t number, int32_t subdivision);
// A line of "nyspa<NNN>.vym" for a parcel on both sides, with its verdict "V POŘÁDKU" or "CHYBA".
std::string DikatVymLine(const std::string& cislo, int32_t dbArea, double drawingArea, double limit);

// The parcel table of a dBASE folder named by the settings: a plain file name (no folder, no "..", nothing a
// file name cannot hold) ending ".dbf" in any case, of a file that exists in the folder; its path, else
// ENyspaError "Neplatná tabulka parcel: …" before any SQL runs.
std::string NyspaDbfTable(const std::string& folder, const std::string& name);
// The query over the table registered under the name, ordered as the comparison reads it (KATUZE only when
// the table has it, PARDIL when present); the name quoted as an identifier.
std::string NyspaDbfSql(const std::string& table, bool hasKatuze, bool hasPardil);
// The database side from that table: an "N" record per row, a missing column 0 (MAPA empty, at most 5
// characters kept), a territory 0 the drawing's ku, the source and numbering kinds from PARSKUP; sorted by
// the key, the parts of a parcel in their order.
// With vyuziti, a table of the older register (a PPOLVZ column) has its land use converted from its culture
// and use.
std::vector<TNyspaRec_> NyspaDbfZaznamy(const std::string& folder, const std::string& name, int32_t ku,
                                        bool vyuziti = false);
// By the key, a parcel's parts (the whole parcel, part 0, first) in their order; records equal in both by
// their rows when given (one a record), else in their reading order.
void SortNyspa(std::vector<TNyspaRec_>& records, const std::vector<int64_t>* rows = nullptr);
// By the key only, records of one key in their reading order (the drawing side).
void SortNyspaKey(std::vector<TNyspaRec_>& records);

// The land-use symbol a database parcel prescribes: its feature in the drawing's catalogue (0 none) and its
// code; Chyba when the code lists cannot resolve the land type and use.
struct TNyspaZnak {
    int32_t Idf = 0, Kod = 0;
    bool Chyba = false;
};
// The code as shown: divided by 100 with two decimals ("3.01").
std::string NyspaKodZnaku(int32_t kod);
// Whether the role lets a symbol of the code be placed: -1 all but 301, 0 all, 5 only 319 and 402, any
// other value only that code.
bool NyspaRoleZnaku(int32_t role, int32_t kod);
// Whether the drawing's symbol (feature, code) differs from the prescribed one: 402 prescribed with 404
// drawn is none, nor, with role 0, a prescribed 301.
bool NyspaZnakJiny(const TNyspaZnak& ocekavany, int32_t idfG, int32_t kodG, int32_t role);

// A parcel group of the symbol test, grouped as the merge does: the drawing group's first record and
// summed area, the database group's first record, its area (its whole parcel records summed) and the first
// record's; a side missing is empty. Database groups of type code 3 or more are left out.
struct TNyspaZnkPar {
    std::optional<TNyspaRec_> G, N;
    double VymG = 0;
    int32_t VymN = 0, VymN0 = 0;
};
std::vector<TNyspaZnkPar> NyspaZnkPary(const std::vector<TNyspaRec_>& g, const std::vector<TNyspaRec_>& n);
// The result table of the symbol test, ordered by Typ, ParSkup, ParCis, PARPOD: Typ (1 drawing only, 2
// database only, 3 symbol differs, 4 symbol and area, 5 area), ParSkup "SK", ParCis "Číslo", PARPOD
// "Podl.", DRUH, VYUZ, ZnD ("CHYBA" unresolved, empty none), ZnG, VymG "0.00", VymN "0", VymOdch "Odch."
// "0.00" (empty below 0.5), Y, X, LV; parcels of both sides only when something differs. ocekavany gives
// a database record's symbol, kodG the code of a drawing feature.
using TNyspaOcekavany = std::function<TNyspaZnak(const TNyspaRec_& n)>;
using TNyspaKodG = std::function<int32_t(int32_t idf)>;
void NyspaZnkTabulka(const std::vector<TNyspaZnkPar>& pary, const TNyspaOcekavany& ocekavany,
                     const TNyspaKodG& kodG, int32_t role, platform::TDataSet& table);

} // namespace tarvo
