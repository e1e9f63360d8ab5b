// The 21 kinds of registry records that the exchange-file reader makes: per kind its table, its layer
// number, the elements that select and make a record, its line type and definition-point symbol, and
// its columns in the order a row is appended; and the record itself, a typed row.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvo::adrexa {

// Datum: days from 30 December 1899 in the record, 0 when the text did not convert.
enum class TRuTyp : uint8_t { Int32, Int16, Byte, Int64, Double, Datum, Text, Bool, Null };

struct TRuSloupec {
    std::string_view Nazev;
    TRuTyp Typ;
    uint8_t Delka = 0; // the most code points of a text column, 0 for any
};

constexpr int32_t RuZadny = -1; // a kind without a layer, a line type or a symbol

struct TRuDruh {
    uint8_t Druh; // 1 .. 21
    std::string_view Tabulka;
    int32_t MapID;
    // The element that selects the kind and the element of one record (upper case), in an exchange-format
    // file (a cadastral boundary's in a data set); empty for 20 and 21, which are gathered inside parcels.
    std::string_view Rozcestnik, Zaznam;
    // The same in a cadastral data set, for the kinds it fills besides the boundary.
    std::string_view RozcestnikSady, ZaznamSady;
    int32_t TypLinie, TypLinieJiny; // the other: a parcel that ended an OMP-V boundary
    int32_t Symbol, SymbolJiny;     // the other: a parcel of land type 13
    std::span<const TRuSloupec> Sloupce;
};

constexpr uint8_t RuPocetDruhu = 21;

// The kind of that number, 1 .. 21.
const TRuDruh& RuDruh(uint8_t druh);
// The kind whose table has that name, compared without regard to case; none for another name.
const TRuDruh* RuDruhTabulky(std::string_view tabulka);
// The index of the kind's column of that name; -1 without one.
int32_t RuSloupec(const TRuDruh& druh, std::string_view nazev);

// The identifier of a row of kinds 1 to 19: the layer number times 10^13 plus the record's code.
constexpr int64_t RuId(int32_t mapId, int64_t kod) {
    return int64_t(mapId) * 10'000'000'000'000 + kod;
}

// One value of a row: none (a NULL column), an integer of the column's width, a 64-bit integer, a
// double (dates as days from 30 December 1899), UTF-8 text or a Boolean.
using TRuHodnota = std::variant<std::monostate, int32_t, int64_t, double, std::string, bool>;

// A record: its kind and its values in column order.
struct TRuZaznam {
    uint8_t Druh = 0;
    std::vector<TRuHodnota> Hodnoty;

    // Every column of the kind at its empty value: 0, empty text, false, NULL.
    void Vycistit(uint8_t druh);
    // A value stored by the column's type: integers narrowed to its width, texts cut to its length.
    void Nastavit(int32_t sloupec, int64_t v);
    void Nastavit(int32_t sloupec, double v);
    void Nastavit(int32_t sloupec, std::string_view v);
    void Nastavit(int32_t sloupec, bool v);
    int64_t Cislo(int32_t sloupec) const;
    const std::string& Text(int32_t sloupec) const;
};

} // namespace tarvo::adrexa
