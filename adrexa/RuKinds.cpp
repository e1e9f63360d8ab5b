/*
 * Holds the constant table of record kinds and the typed row built from it. A kind's column list
 * gives the type and text length of its values, and the kind table ties that list to a table name,
 * a layer, XML elements, line types and symbols. RuDruh gives access by number, and the row asks
 * it whenever the stored form of a value depends on the column. A row must pass through Vycistit
 * before it takes values, since that sets its kind and sizes its value vector.
 */
#include "adrexa/RuKinds.h"

#include "platform/Exception.h"
#include "platform/Utf8.h"

#include <array>

namespace tarvo::adrexa {

namespace {

using T = TRuTyp;

// Kod, Nazev, ..., TYPPPD_SYMB, DefY, DefX, MapID, ID: most kinds end the same way.
#define RU_KONEC                                                                                             \
    {"TYPPPD_SYMB", T::Int32}, {"DefY", T::Double}, {"DefX", T::Double}, {"MapID", T::Int32}, {              \
        "ID", T::Int64                                                                                       \
    }

// The position of an entry is the column's index, and the XML reader stores many values by plain
// number, so a column inserted or moved here needs the reader's numbers changed too. The closing
// columns are found by name, so their place may differ between kinds.
constexpr TRuSloupec Stat[] = {{"Kod", T::Int32}, {"Nazev", T::Text, 31}, {"NutsLau", T::Text, 7}, RU_KONEC};
constexpr TRuSloupec RegSoudrz[] = {
    {"Kod", T::Int32}, {"Nazev", T::Text, 31}, {"StatKod", T::Int32}, {"NutsLau", T::Text, 7}, RU_KONEC};
constexpr TRuSloupec Vusc[] = {
    {"Kod", T::Int32}, {"Nazev", T::Text, 31}, {"RegSoudrzKod", T::Int32}, {"NutsLau", T::Text, 7}, RU_KONEC};
// DefY and DefX exist here but are typed Null: Vycistit leaves them without a value and the
// reader's KonecDruhu passes over them, so a definition point met in such a record is not stored.
constexpr TRuSloupec Kraje[] = {{"Kod", T::Int32},     {"Nazev", T::Text, 31}, {"StatKod", T::Int32},
                                {"Rezerva", T::Int32}, {"DefY", T::Null},      {"DefX", T::Null},
                                {"MapID", T::Int32},   {"ID", T::Int64}};
constexpr TRuSloupec Okresy[] = {{"Kod", T::Int32},     {"Nazev", T::Text, 31},  {"KrajKod", T::Int32},
                                 {"VuscKod", T::Int32}, {"NutsLau", T::Text, 7}, RU_KONEC};
constexpr TRuSloupec Orp[] = {
    {"Kod", T::Int32}, {"Nazev", T::Text, 31}, {"VuscKod", T::Int32}, {"SpravniObecKod", T::Int32}, RU_KONEC};
constexpr TRuSloupec Pou[] = {
    {"Kod", T::Int32}, {"Nazev", T::Text, 31}, {"OrpKod", T::Int32}, {"SpravniObecKod", T::Int32}, RU_KONEC};
constexpr TRuSloupec Obce[] = {{"Kod", T::Int32},    {"Nazev", T::Text, 47},  {"OkresKod", T::Int32},
                               {"PouKod", T::Int32}, {"NutsLau", T::Text, 7}, RU_KONEC};
constexpr TRuSloupec CastObce[] = {
    {"Kod", T::Int32}, {"Nazev", T::Text, 47}, {"ObecKod", T::Int32}, RU_KONEC};
constexpr TRuSloupec Mop[] = {{"Kod", T::Int32}, {"Nazev", T::Text, 31}, {"ObecKod", T::Int32}, RU_KONEC};
constexpr TRuSloupec SpravObv[] = {
    {"Kod", T::Int32}, {"Nazev", T::Text, 31}, {"ObecKod", T::Int32}, {"SpravniMomcKod", T::Int32}, RU_KONEC};
constexpr TRuSloupec Momc[] = {{"Kod", T::Int32},     {"Nazev", T::Text, 47},    {"MopKod", T::Int32},
                               {"ObecKod", T::Int32}, {"SpravObvKod", T::Int32}, RU_KONEC};
// Columns 2 and 3 hold the stem and the subdivision from which the label in column 1 is composed
// for exchange-format parcels. Column 7 decides the symbol when such a record ends.
constexpr TRuSloupec Parcely[] = {
    {"ParcelaId", T::Int64},
    {"Nazev", T::Text, 15}, // the parcel number, so that a text presentation labels parcels
    {"KmenoveCislo", T::Int32},
    {"PododdeleniCisla", T::Int16},
    {"Vymera", T::Int32},
    {"ZpusobVyuziti", T::Int16},
    {"DruhCislovani", T::Byte},
    {"DruhPozemku", T::Byte},
    {"KatastralniUzemiKod", T::Int32},
    {"IdTransakce", T::Int64},
    {"RizeniId", T::Int64},
    {"Rezerva1", T::Int32},
    {"Rezerva2", T::Int32},
    RU_KONEC};
constexpr TRuSloupec Katastry[] = {{"Kod", T::Int32},     {"Nazev", T::Text, 47}, {"DigitalniMapa", T::Bool},
                                   {"ObecKod", T::Int32}, {"RizeniId", T::Int64}, RU_KONEC};
constexpr TRuSloupec Ulice[] = {{"Kod", T::Int32},         {"Nazev", T::Text, 47}, {"ObecKod", T::Int32},
                                {"IdTransakce", T::Int64}, {"MapID", T::Int32},    {"ID", T::Int64}};
constexpr TRuSloupec Zsj[] = {
    {"Kod", T::Int32},    {"Nazev", T::Text, 47},        {"KatastralniUzemiKod", T::Int32},
    {"Vymera", T::Int64}, {"CharakterZsjKod", T::Int32}, RU_KONEC};
// Column 1 receives the house numbers joined by ";", cut to 25 code points when stored.
constexpr TRuSloupec Stavby[] = {{"Kod", T::Int32},
                                 {"CislaDomovni", T::Text, 25},
                                 {"IdentifikacniParcela", T::Int64},
                                 {"TypStavebnihoObjektu", T::Byte},
                                 {"Rezerva", T::Int16},
                                 {"CastObceKod", T::Int32},
                                 {"MomcKod", T::Int32},
                                 {"IdTransakce", T::Int64},
                                 {"IsknBudovaId", T::Int64},
                                 {"Dokonceni", T::Datum},
                                 {"DruhKonstrukce", T::Int16},
                                 {"ObestavenyProstor", T::Int32},
                                 {"PocetBytu", T::Int16},
                                 {"PocetPodlazi", T::Int16},
                                 {"PodlahovaPlocha", T::Int32},
                                 {"PripojeniKanalizace", T::Int16},
                                 {"PripojeniPlyn", T::Int16},
                                 {"PripojeniVodovod", T::Int16},
                                 {"VybaveniVytahem", T::Int16},
                                 {"ZastavenaPlocha", T::Int32},
                                 {"ZpusobVytapeni", T::Int16},
                                 RU_KONEC};
constexpr TRuSloupec Adresy[] = {{"Kod", T::Int32},
                                 {"CisloDomovni", T::Int16},
                                 {"CisloOrientacni", T::Int16},
                                 {"CisloOrientacniPismeno", T::Text, 1},
                                 {"Psc", T::Int32},
                                 {"StavebniObjektKod", T::Int32},
                                 {"UliceKod", T::Int32},
                                 {"IdTransakce", T::Int64},
                                 RU_KONEC};
// Column 0 is a running number given by the reader, and the ID is built from it: the third
// boundary of a load gets 19 * 10^13 + 3 = 190000000000003.
constexpr TRuSloupec Hp[] = {{"PoradoveCislo", T::Int32}, {"LocalId", T::Int64},  {"ZacatekVerze", T::Datum},
                             {"Presnost", T::Double},     {"Parcela1", T::Int64}, {"Parcela2", T::Int64},
                             {"MapID", T::Int32},         {"ID", T::Int64}};
// These rows have no MapID and no ID, so they must not go through the reader's common closing
// step. BonitovanaJednotkaKod has no length given, which leaves Delka at 0 and the text uncut.
constexpr TRuSloupec Bdpr[] = {{"ParcelaId", T::Int64},
                               {"RizeniId", T::Int64},
                               {"BonitovanaJednotkaKod", T::Text},
                               {"Vymera", T::Int32}};
constexpr TRuSloupec Rzor[] = {{"ParcelaId", T::Int64},
                               {"RizeniId", T::Int64},
                               {"ZpusobOchranyKod", T::Int32},
                               {"TypOchranyKod", T::Int32}};

#undef RU_KONEC

// Kind k must stand at position k - 1, because RuDruh indexes by number and does not look at the
// Druh field. Kind and layer numbers are separate: ORP is kind 6 on layer 13. The paired line
// types and symbols differ for parcels alone, 21900 or 21902 and 18 or 28.
constexpr std::array<TRuDruh, RuPocetDruhu> Druhy = {{
    {1, "STAT", 1, "STATY", "STAT", "", "", 20100, 20100, 1012, 1012, Stat},
    {2, "REGSOUDRZ", 2, "REGIONYSOUDRZNOSTI", "REGIONSOUDRZNOSTI", "", "", 20110, 20110, 1051, 1051,
     RegSoudrz},
    {3, "VUSC", 3, "VUSC", "VUSC", "", "", 20120, 20120, 1051, 1051, Vusc},
    {4, "KRAJE", 4, "KRAJE", "KRAJ", "", "", 20300, 20300, RuZadny, RuZadny, Kraje},
    {5, "OKRESY", 5, "OKRESY", "OKRES", "", "", 20400, 20400, 1003, 1003, Okresy},
    {6, "ORP", 13, "ORP", "ORP", "", "", 23500, 23500, 1051, 1051, Orp},
    {7, "POU", 12, "POU", "POU", "", "", 23400, 23400, 1051, 1051, Pou},
    {8, "OBCE", 6, "OBCE", "OBEC", "", "", 20500, 20500, 1004, 1004, Obce},
    {9, "CASTOBCE", 7, "CASTIOBCI", "CASTOBCE", "", "", 20510, 20510, 1005, 1005, CastObce},
    {10, "MOP", 11, "MOP", "MOP", "", "", 23600, 23600, 1051, 1051, Mop},
    {11, "SPRAVOBV", 9, "SPRAVNIOBVODY", "SPRAVNIOBVOD", "", "", 23500, 23500, 1051, 1051, SpravObv},
    {12, "MOMC", 10, "MOMC", "MOMC", "", "", 23100, 23100, 1051, 1051, Momc},
    {13, "PARCELY", 15, "PARCELA", "PARCELA", "CADASTRALPARCEL", "CADASTRALPARCEL", 21900, 21902, 18, 28,
     Parcely},
    {14, "KATASTRY", 8, "KATASTRALNIUZEMI", "KATASTRALNIUZEMI", "CADASTRALZONING", "CADASTRALZONING", 20600,
     20600, 1011, 1011, Katastry},
    {15, "ULICE", 17, "ULICE", "ULICE", "", "", 22000, 22000, RuZadny, RuZadny, Ulice},
    {16, "ZSJ", 14, "ZSJ", "ZSJ", "", "", 0, 0, 0, 0, Zsj},
    {17, "STAVBY", 16, "STAVEBNIOBJEKTY", "STAVEBNIOBJEKT", "", "", 21700, 21700, 404, 404, Stavby},
    {18, "ADRESY", 18, "ADRESNIMISTA", "ADRESNIMISTO", "", "", 0, 0, 100999, 100999, Adresy},
    {19, "HP", 19, "CADASTRALBOUNDARY", "CADASTRALBOUNDARY", "", "", 21900, 21900, RuZadny, RuZadny, Hp},
    {20, "BDPR", RuZadny, "", "BONITOVANYDIL", "", "", RuZadny, RuZadny, RuZadny, RuZadny, Bdpr},
    {21, "RZOR", RuZadny, "", "ZPUSOBOCHRANY", "", "", RuZadny, RuZadny, RuZadny, RuZadny, Rzor},
}};

} // namespace

const TRuDruh& RuDruh(uint8_t druh) {
    // A fresh TRuZaznam carries kind 0, which is refused here as well, so storing an integer or a
    // text before Vycistit throws instead of reading in front of the table.
    if (druh < 1 || druh > RuPocetDruhu)
        throw platform::ERangeError();
    return Druhy[druh - 1];
}

const TRuDruh* RuDruhTabulky(std::string_view tabulka) {
    // The result points into the constant table, so it stays valid for the whole run and is not to
    // be freed.
    for (const TRuDruh& d : Druhy)
        if (platform::SameTextUtf8(d.Tabulka, tabulka))
            return &d;
    return nullptr;
}

int32_t RuSloupec(const TRuDruh& druh, std::string_view nazev) {
    for (size_t i = 0; i < druh.Sloupce.size(); ++i)
        if (druh.Sloupce[i].Nazev == nazev)
            return int32_t(i);
    return -1;
}

void TRuZaznam::Vycistit(uint8_t druh) {
    Druh = druh;
    const auto sloupce = RuDruh(druh).Sloupce;
    // A row object can be refilled for the next record: the vector is brought to the new kind's
    // size and every slot is overwritten below, so nothing of the former record remains.
    Hodnoty.resize(sloupce.size());
    for (size_t i = 0; i < sloupce.size(); ++i) {
        // The explicit types choose the variant alternative, so an untouched column holds the same
        // alternative as one filled later by the setter that suits it.
        switch (sloupce[i].Typ) {
        case T::Int64:
            Hodnoty[i] = int64_t(0);
            break;
        case T::Double:
        case T::Datum:
            Hodnoty[i] = 0.0;
            break;
        case T::Text:
            Hodnoty[i] = std::string();
            break;
        case T::Bool:
            Hodnoty[i] = false;
            break;
        case T::Null:
            Hodnoty[i] = std::monostate();
            break;
        default:
            // Int32, Int16 and Byte share the 32-bit alternative; the narrower ranges are applied
            // in Nastavit.
            Hodnoty[i] = int32_t(0);
        }
    }
}

void TRuZaznam::Nastavit(int32_t sloupec, int64_t v) {
    // Narrowing wraps around instead of failing: 70000 in an Int16 column is kept as 4464, and 300
    // in a Byte column as 44.
    switch (RuDruh(Druh).Sloupce[size_t(sloupec)].Typ) {
    case T::Int64:
        Hodnoty[size_t(sloupec)] = v;
        break;
    case T::Int16:
        Hodnoty[size_t(sloupec)] = int32_t(int16_t(v));
        break;
    case T::Byte:
        Hodnoty[size_t(sloupec)] = int32_t(uint8_t(v));
        break;
    case T::Double:
    case T::Datum:
        Hodnoty[size_t(sloupec)] = double(v);
        break;
    default:
        Hodnoty[size_t(sloupec)] = int32_t(v);
    }
}

void TRuZaznam::Nastavit(int32_t sloupec, double v) {
    // Stored without asking for the column's type, so the caller must choose a Double or Datum
    // column.
    Hodnoty[size_t(sloupec)] = v;
}

void TRuZaznam::Nastavit(int32_t sloupec, std::string_view v) {
    // The limit counts code points, not bytes, so an accented letter takes one place of the length
    // although UTF-8 needs two bytes for it.
    const uint8_t delka = RuDruh(Druh).Sloupce[size_t(sloupec)].Delka;
    Hodnoty[size_t(sloupec)] = delka ? platform::Utf8Left(v, delka) : std::string(v);
}

void TRuZaznam::Nastavit(int32_t sloupec, bool v) {
    Hodnoty[size_t(sloupec)] = v;
}

int64_t TRuZaznam::Cislo(int32_t sloupec) const {
    // at() throws std::out_of_range for a bad index, -1 included. A column that holds no integer
    // reads as 0, so a 0 does not tell an empty column from a stored zero.
    const TRuHodnota& h = Hodnoty.at(size_t(sloupec));
    if (const auto* i = std::get_if<int32_t>(&h))
        return *i;
    if (const auto* l = std::get_if<int64_t>(&h))
        return *l;
    return 0;
}

const std::string& TRuZaznam::Text(int32_t sloupec) const {
    // std::get throws std::bad_variant_access unless the column holds text; Vycistit has put an
    // empty string into text columns, so one that was never filled can be read. The reference
    // lasts until the column is stored again or the row is cleared.
    return std::get<std::string>(Hodnoty.at(size_t(sloupec)));
}

} // namespace tarvo::adrexa
