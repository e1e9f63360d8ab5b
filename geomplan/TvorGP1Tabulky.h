// The five tables of the plan window's statement page, read and written in place over the plan data's
// tables: their columns, cell texts, colours and editable cells; the land-kind choices of their rows; and
// the page's data commands "Nový stav" and "Plochy z MDB".
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

class TGpPloMem;
struct TGpPloMemRecN;
class TUGpDataObj;

enum class TGpTab : uint8_t { OldKn, OldPk, NovKn, NovPk, Dil };

// Colours are colour values with red in the low byte; NoColour keeps the table's own.
constexpr uint32_t NoColour = 0xFFFFFFFF;

struct TGpBunka {
    std::string Text;
    uint32_t Color = NoColour;
};

class TGpTabulka {
public:
    // How a cell is edited: not at all, a whole number 0..2147483647, an area code 0..2, a check box.
    enum class TEdit : uint8_t { None, Integer, Kval, Check };

    TGpTabulka(TUGpDataObj& d, TGpTab t) : D(d), T(t) {}

    int32_t Rows() const;
    int32_t Cols() const;
    std::string Header(int32_t col) const;
    TGpBunka Cell(int32_t row, int32_t col) const;
    static TEdit EditOf(TGpTab t, int32_t col);
    TEdit Edit(int32_t col) const { return EditOf(T, col); }
    // The cell's number as the editor shows it.
    int64_t Value(int32_t row, int32_t col) const;
    // Commits an edited value; a user area adds its difference to the table's sum. False when the value is
    // out of the cell's range (nothing changes).
    bool Set(int32_t row, int32_t col, int64_t value);
    // The parcel table behind an area table; none for the parts.
    TGpPloMem* Table() const;
    // The parts table's columns of the older land register (shown only with it).
    static bool PkColumn(TGpTab t, int32_t col) { return t == TGpTab::Dil && (col == 3 || col == 5); }

private:
    TUGpDataObj& D;
    TGpTab T;
};

// The rows of a part's parcels in the old KN, new KN, old PK and new PK tables (-1 none).
struct TGpRadkyDilu {
    int32_t Kn = -1, KnN = -1, Pk = -1, PkN = -1;
};
TGpRadkyDilu RadkyDilu(TUGpDataObj& d, int32_t part);

// A choice of the land-kind (building) pop-up: tag kind x 1000 + use, -1 for none; the caption is the text.
void ZvolDruh(TGpPloMemRecN& p, int32_t tag, const std::string& caption, bool budova);
// A land-kind (building) text dropped on a row: its codes from the code lists; false for a text they do not
// know (an empty text clears the row's kind).
bool PustDruh(TGpPloMemRecN& p, const std::string& text, bool budova);

// "Nový stav": the area code of the circled new parcels from the quality of their points and the land
// kind of new parcels without one from their largest part's old parcel.
void NovyStav(TUGpDataObj& d);
// "Plochy z MDB": a new parcel made of one whole old parcel takes its registered area, as does its part;
// true when anything changed.
bool PlochyZMdb(TUGpDataObj& d);

} // namespace tarvo
