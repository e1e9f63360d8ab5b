// The area window's tables of the last run's areas: the parcel table in the register's layout with its
// map sheets, the areas summed per parcel, house numbers per area and a text table of chosen labels.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TAbstractRepos;
class TArealObj;
class TPlochy1;
struct TPlochaRec2;

// The kinds of the tables (the menu items' tags).
// The element type of texts.
constexpr uint8_t TypTextu = 17;
constexpr int32_t expDbfProKn = 6, expPlochyDbf = 10, expPlochyCsv = 13, expSectene = 17, expXlsJpu = 20;

// The parcel number of an area: cadastral area, type code (one more for a building parcel noted 0x1000),
// number, subdivision and part; none for an area without a number, with a text number or number 0.
struct TCisloPlochy {
    int32_t KU = 0, Skup = 0, PC = 0, POD = 0, DIL = 0;
    friend auto operator<=>(const TCisloPlochy&, const TCisloPlochy&) = default;
};
std::optional<TCisloPlochy> CisloPlochy(const TPlochaRec2& r);
// The land-use code of the first land-use symbol of area i of the set; 0 without one.
int32_t KodKultury(const TPlochy1& pl, TArealObj& P, int32_t i);

// "DBF pro KN": the register's parcel table with MSLINK, a row per area with a parcel number: PARSKUP,
// PARCIS, PARPOD, PARDIL, DRUHPOZ of the first land-use symbol, LVCIS once the sheets were looked up,
// VYMERA the area rounded halves to even, MSLINK = PARSKUP × 10^8 + PARCIS × 1000 + PARPOD, and with a
// scale of "Čísla mapových listů" (meritko 0 "1 : 5000" to 3 "1 : 500"; none below 0) MAPA, the sheet
// indices of the definition point (ListJTSKIndexy). Written whole; the rows written.
int32_t DbfProKn(TPlochy1& pl, const std::string& file, int32_t meritko);

// "Plochy(sečtené) do CSV": the areas with a parcel number summed per parcel in parcel order,
// "Katuze;ParSkup;ParCis;ParPod;ParDil;Plocha;Casti" and a line per parcel with the rounded areas'
// sum and the number of areas; ANSI text written whole. The lines written after the header.
int32_t PlochySectene(TPlochy1& pl, const std::string& file);

// "Očíslovat nepopsané plochy" of "Plochy do DBF": the prefix, the first number and the text size.
struct TVolbyDbf {
    bool Ocislovat = false;
    std::string Predpona = "c.z.";
    int32_t Pocatek = 1;
    double Vyska = 0.1;
};
// What "Plochy do DBF" wrote: its rows, and the values cut to their fields' widths.
struct TVysledekDbf {
    int32_t Radku = 0, Zkraceno = 0;
};
// "Plochy do DBF": a row per area with the house numbers of the texts inside it (CO "Číslo orientační",
// CP "Číslo popisné", CPP "Číslo pop.pom", CE "Číslo evidenční", CZ "Číslo zapsané"; a text from its first
// blank, digit, "/" or "_" on, trimmed, a later one of a feature replacing the earlier), DRUHPOZ of the
// first land-use symbol, VYMERA the area truncated to 0.01, DEFY and DEFX the definition point, MSLINK the
// row's number from 1. With numbering (only where the drawing has "Číslo zapsané") an area without any of
// the five gets prefix + the next number into CZ and, once the table is written, as a text of that feature
// at its definition point. A table that is the attribute table of a shapefile beside it (the same name
// with ".shp", in any case) is not replaced: EAreasError. Written whole.
TVysledekDbf PlochyDoDbf(TPlochy1& pl, const std::string& file, const TVolbyDbf& v);
// The texts added to the drawing in the feature idf (the drawing's default lettering without it) at their
// points, of the feature's size or with vyska above 0 of that height and width; the texts the store took.
int32_t PridejTexty(TAbstractRepos& r, uint16_t idf, double vyska,
                    const std::vector<std::pair<std::string, TDPoint>>& texty);
// Whether the drawing has the feature "Číslo zapsané" that numbering needs.
bool MaCisloZapsane(TAbstractRepos& r);

// A text of a feature inside an area of the last run (the label index of the text tables).
struct TTextPlochy {
    int32_t Plocha = 0, ElInd = 0;
    uint16_t Idf = 0;
};
// The drawing's texts that have a feature and lie in an area, by area and within one in the drawing's
// order; with druhy also the features found, each once, by name (UTF-8) with their identifiers.
std::vector<TTextPlochy> TextyVPlochach(TPlochy1& pl, std::vector<std::pair<std::string, uint16_t>>* druhy);

// The columns of "Plochy do CSV" and its chosen text features (name, identifier).
struct TVolbyCsv {
    bool Zahlavi = true, CislaParcel = true, CisloLV = true, DruhPozemku = true, Vymera = true, DefBod = true;
    // All texts of a feature in an area joined by "|", else its last one.
    bool VsechnyPopisy = false;
    std::vector<std::pair<std::string, uint16_t>> Druhy;
};
// "Plochy do CSV": with Zahlavi a header line, then per area that can be read its cadastral area, type
// code and written number, sheet, land use, the texts of the chosen features in quotes (from texty, of
// TextyVPlochach), its area truncated to 0.01 and its definition point, each column by its switch; ANSI
// text written whole. The lines of areas written.
int32_t PlochyDoCsv(TPlochy1& pl, const std::string& file, const TVolbyCsv& v,
                    const std::vector<TTextPlochy>& texty);

} // namespace tarvo
