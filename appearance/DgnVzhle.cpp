/*
 * Turns a user-appearance record into the cell texts of one grid row and switches the shown bit
 * through the whole table. The texts are built anew from the record at each call and nothing is
 * kept between calls, so a changed record shows as soon as its cell is asked for again.
 */
#include "appearance/DgnVzhle.h"

#include "dgn/model/DgnObjN.h" // UserFeatHint, UserFeatCellName
#include "foundation/DMemRec.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Format.h"

namespace tarvo {

namespace {

constexpr const char* Hlavicky[DgnVzhledSloupce] = {
    "N", "Zap", "Typ", "Vrst", "Barv", "Síla", "Styl", "TVyp", "BVyp", "Buňka/Font", "Název elementu"};
constexpr const char* Napovedy[DgnVzhledSloupce] = {"",
                                                    "x=Zobrazovat",
                                                    "Typ 0-značka 1-text 2-linie",
                                                    "Číslo vrstvy",
                                                    "Barva elementu",
                                                    "Tloušťka",
                                                    "Styl čáry",
                                                    "Typ výplně",
                                                    "Barva výplně",
                                                    "Jméno buňky nebo číslo fontu",
                                                    "Název elementu"};

std::string Cislo(int v) {
    return std::to_string(v);
}

} // namespace

const char* DgnVzhledHlavicka(int col) {
    return col >= 0 && col < DgnVzhledSloupce ? Hlavicky[col] : "";
}

const char* DgnVzhledNapoveda(int col) {
    return col >= 0 && col < DgnVzhledSloupce ? Napovedy[col] : "";
}

// What column 9 shows depends on the record's Typ: the cell name for 0, the font number for 1,
// empty for other types.
std::string DgnVzhledText(const TUserFeatRec& r, int row, int col) {
    const TDgnElFeatRec& v = r.Vyk;
    switch (col) {
    case 0:
        return Cislo(row);
    case 1:
        return r.Stat & 1 ? "x" : "";
    case 2:
        return Cislo(v.Typ);
    case 3:
        return Cislo(v.Lvl);
    case 4:
        return Cislo(v.Col);
    case 5:
        return Cislo(v.Sil);
    case 6:
        // Read as a signed 16-bit number: 0xFFFF shows as -1.
        return Cislo(int16_t(v.Styl));
    case 7:
        return Cislo(v.FillTyp);
    case 8:
        return Cislo(v.FillCol);
    case 9:
        if (v.Typ == 0) {
            std::string n = UserFeatCellName(v);
            // For a name of blanks alone the search gives npos, npos + 1 wraps to 0, and the whole
            // name is erased.
            n.erase(n.find_last_not_of(' ') + 1);
            return n;
        }
        return v.Typ == 1 ? platform::Format("fn=%d", {int(v.Cell[0] & 0xFF)}) : std::string();
    case 10:
        return AnsiToUtf8(UserFeatHint(r));
    default:
        return {};
    }
}

// Works on the records in place and leaves the other bits of Stat alone: 5 becomes 4 when switched
// off. The table must hold TUserFeatRec records, as the cast checks nothing.
void DgnVzhledVse(TMemRec& table, bool zap) {
    for (int32_t i = 0; i < table.Count(); ++i) {
        auto* r = static_cast<TUserFeatRec*>(table.GetRecPtr(i));
        r->Stat = zap ? r->Stat | 1 : r->Stat & ~1;
    }
}

} // namespace tarvo
