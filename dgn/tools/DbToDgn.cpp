/*
 * Exports a table of points into a DGN drawing, as cells chosen by point code and as texts, each
 * linked to its record. DetectFields proposes the columns, FieldsComplete tells whether they
 * suffice, and DistinctCodes lists the codes that need a cell. DbToDgn then makes one pass over
 * the records, looking codes up in the settings' code table and the cell library. WriteDbToDgnLink
 * is a separate step that saves the link file and does not open the drawing through TDgnObj.
 */
#include "dgn/tools/DbToDgn.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Cells.h"
#include "dgn/source/KodToCell.h"
#include "display/DgData.h"
#include "display/DgData_DbList.h"
#include "display/DgData_Dgx.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/DataSet.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <variant>

namespace tarvo {

namespace {

// Code and DistinctCodes both cut to this length, so a long code has the same form in the list and
// in the lookup.
constexpr size_t CodeLength = 23;

// The order of the names decides, not the order of the columns: among LINK and ID, LINK is taken
// even if ID comes first in the table.
std::string Found(const platform::TDataSet& t, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (const int32_t f = t.FindField(n); f >= 0)
            return t.Field(f).Name;
    return {};
}

bool Has(const platform::TDataSet& t, const std::string& name) {
    return !name.empty() && t.FindField(name) >= 0;
}

// A value as the text the wizard compares.
std::string Text(const platform::TFieldValue& v) {
    struct TText {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        // %g drops trailing zeros, so a code stored as the number 12.0 becomes "12".
        std::string operator()(double d) const { return platform::Format("%g", {d}); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const platform::TDate& d) const {
            return d.Valid() ? platform::Format("%d.%d.%d", {int(d.Day), int(d.Month), int(d.Year)})
                             : std::string();
        }
    };
    return std::visit(TText{}, v);
}

// A value as a number: texts are read as numbers, others give 0.
double Number(const platform::TFieldValue& v) {
    if (const double* d = std::get_if<double>(&v))
        return *d;
    if (const int32_t* i = std::get_if<int32_t>(&v))
        return *i;
    if (const int64_t* i = std::get_if<int64_t>(&v))
        return static_cast<double>(*i);
    if (const std::string* t = std::get_if<std::string>(&v))
        return platform::LeadingDouble(*t);
    return 0;
}

// The point code as the rows keep it: in the ANSI code page, cut to 23 characters.
std::string Code(const platform::TFieldValue& v) {
    // The cut follows the conversion: in UTF-8 an accented letter takes more than one byte and
    // could be split by it.
    return Utf8ToAnsi(Text(v)).substr(0, CodeLength);
}

// The cell placed for the code last looked up; none while it is switched off.
struct TCellChoice {
    std::string Name;
    uint8_t Level = 0;
    uint16_t Symbology = 0;
    double Scale = 1;
};

// Gives nothing when the code has no row, the row names no cell, or the library lacks that cell.
// S.Codes must be set; DbToDgn gets here only when it is.
std::optional<TCellChoice> LookUp(const TDbToDgnSettings& S, TDgnCells& lib, const std::string& code) {
    const int32_t i = S.Codes->Find(code);
    if (i < 0)
        return std::nullopt;
    const TKodyZapMap r = S.Codes->Row(i);
    const std::string name = r.znb.Str();
    if (name.empty() || !lib.FindCell(name))
        return std::nullopt;
    // Level 0 in a row means the default level. The scales multiply: a cell size of 2 and a row
    // scale of 1.5 place the cell at 3.
    return TCellChoice{name, r.lvl ? r.lvl : S.DefaultLevel, TDgnObj::WriteSymbology(r.barva, r.sila, r.styl),
                       S.CellSize * r.scale};
}

// The source a link file belongs to: a DGN drawing of that name.
class TDgxOwner : public TGDSource {
public:
    // Gives TDgxObject an owner with just the type and the drawing's name, which is all that is
    // set here.
    explicit TDgxOwner(const std::string& Drawing) : TGDSource("Dgn") {
        FGdsType = gds_Dgn;
        SetSourceName(Drawing);
    }
};

} // namespace

TDbToDgnFields DetectFields(const platform::TDataSet& Table) {
    if (!Table.Active())
        return {};
    // The order must follow the members of TDbToDgnFields, Y before X; all are strings, so the
    // compiler would not notice a swap.
    return {Found(Table, {"Y", "YSOURA"}), Found(Table, {"X", "XSOURA"}),
            Found(Table, {"MSLINK", "DBLINK", "LINK", "CISLO", "ID"}),
            Found(Table, {"ZNACKA", "SYMBOL", "CELL", "BUNKA"}),
            Found(Table, {"TEXT", "POPIS", "NAZEV", "ULICE"})};
}

// From page 0 it goes to 1 with a point-code field and to 2 without one; page 2 stays 2.
int NextPage(int Page, bool HasSym) {
    return Page == 0 ? (HasSym ? 1 : 2) : std::min(Page + 1, 2);
}

// The mirror of NextPage: page 2 returns to 1 or 0 by the same test, and page 0 stays 0.
int PriorPage(int Page, bool HasSym) {
    return Page == 2 ? (HasSym ? 1 : 0) : std::max(Page - 1, 0);
}

bool FieldsComplete(const platform::TDataSet& Table, const TDbToDgnFields& F, double Divisor) {
    return Table.Active() && Has(Table, F.X) && Has(Table, F.Y) && Has(Table, F.Msl) &&
           (Has(Table, F.Sym) || Has(Table, F.Txt)) && Divisor != 0;
}

std::vector<std::string> DistinctCodes(platform::TDataSet& Table, const std::string& Field) {
    const int32_t f = Table.Active() ? Table.FindField(Field) : -1;
    if (f < 0)
        return {};
    // Kept sorted by the folded text, so a binary search finds both a duplicate and the place to
    // insert. "b2", "A1", "a1" give "A1", "b2". The order is by bytes, not by a language's
    // alphabet.
    std::vector<std::pair<std::string, std::string>> codes; // folded, as spelt
    for (int32_t r = 0; r < Table.RecordCount(); ++r) {
        std::string c = Utf8ToAnsi(Text(Table.Value(r, f))).substr(0, CodeLength);
        if (c.empty())
            continue;
        std::string folded = platform::UpperCaseUtf8(AnsiToUtf8(c));
        const auto at = std::lower_bound(codes.begin(), codes.end(), folded,
                                         [](const auto& e, const std::string& k) { return e.first < k; });
        if (at == codes.end() || at->first != folded)
            codes.insert(at, {std::move(folded), std::move(c)});
    }
    std::vector<std::string> out;
    for (auto& c : codes)
        out.push_back(std::move(c.second));
    return out;
}

TDbToDgnResult DbToDgn(platform::TDataSet& Table, const std::string& Drawing, const TDbToDgnSettings& S) {
    // Tested before the drawing is opened, so a bad divisor leaves the file untouched.
    if (S.Divisor == 0)
        throw platform::Exception("Dělitel souřadnic nesmí být 0");
    const auto field = [&](const std::string& name) { return name.empty() ? -1 : Table.FindField(name); };
    // X, Y and Msl have to name columns of the table, as FieldsComplete tests; only the code and
    // the text are optional, -1 switching them off. Without a code table no cells are placed even
    // if Sym is given.
    const int32_t fX = field(S.Fields.X), fY = field(S.Fields.Y), fMsl = field(S.Fields.Msl);
    const int32_t fSym = S.Codes ? field(S.Fields.Sym) : -1, fTxt = field(S.Fields.Txt);
    TDbToDgnResult res;
    const int32_t recNo = Table.RecNo();
    platform::TDisableControlsGuard controls(Table);
    TDgnObj dgn(Drawing, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
    // The library is set only when cells are wanted; the loop uses CelLib under the same
    // condition.
    if (fSym >= 0)
        dgn.SetCelLib(S.CellLibrary);
    const uint16_t txtSym = TDgnObj::WriteSymbology(S.TxtColor, 0, 0);
    const uint8_t just = S.LB ? 2 : 0;
    const double txtSize = S.TxtHeight * dgn.ScaleText;
    std::string cached;
    bool first = true;
    std::optional<TCellChoice> cell;
    for (int32_t r = 0; r < Table.RecordCount(); ++r) {
        const int32_t msl = static_cast<int32_t>(std::lround(Number(Table.Value(r, fMsl))));
        TDPoint p;
        // The divisor turns stored values into world units before the conversion to drawing units:
        // 1234500 with a divisor of 1000 is 1234.5.
        dgn.WorldToDgn({Number(Table.Value(r, fX)) / S.Divisor, Number(Table.Value(r, fY)) / S.Divisor}, p);
        if (fSym >= 0) {
            const std::string code = Code(Table.Value(r, fSym));
            // Only the last code is remembered, and a failed lookup is remembered too: A, A, B, A
            // makes three lookups. The first flag is needed because an empty code in the first
            // record would equal the initial cached text and never be looked up.
            if (first || code != cached) {
                first = false;
                cached = code;
                ++res.Lookups;
                cell = LookUp(S, *dgn.CelLib, code);
            }
            if (cell) {
                // Reset here and again before the text, so the cell and the text of a record each
                // start afresh and take one link with the same number.
                dgn.nDb_AtrN = 0;
                dgn.AddDB_Link(S.LinkType, S.Entity, msl);
                dgn.CelLib->GetCelName(cell->Name, dgn.CelLib->ActCel);
                int32_t ier = 0;
                // Cells go to whole drawing units, so the point is rounded; the text below takes
                // it unrounded.
                dgn.PlaceCell2d(*dgn.CelLib, {static_cast<int32_t>(std::lround(p.X)), static_cast<int32_t>(std::lround(p.Y))},
                                cell->Scale, cell->Scale, 0, 0, cell->Level, cell->Symbology, 0, ier);
                ++res.Cells;
            }
        }
        if (fTxt >= 0) {
            const std::string tx = Text(Table.Value(r, fTxt));
            // An empty text writes no element and is not counted.
            if (!tx.empty()) {
                dgn.nDb_AtrN = 0;
                dgn.AddDB_Link(S.LinkType, S.Entity, msl);
                dgn.OutText(0, S.TxtLevel, 0, 2, txtSym, just, S.Font, 0, false, txtSize, txtSize, 0, p, tx, false);
                ++res.Texts;
            }
        }
    }
    dgn.nDb_AtrN = 0;
    Table.SetRecNo(recNo);
    return res;
}

void WriteDbToDgnLink(const std::string& Drawing, const TGdsDbLink& Link, int32_t Entity) {
    // Must be declared before dgx, which is given its address; locals are destroyed in reverse
    // order, so the owner outlives it.
    TDgxOwner owner(Drawing);
    TDgxObject dgx(&owner);
    dgx.SetDbt(std::to_string(Link.DbTyp()));
    // For type 0 the database is the folder: "/data/body.dbf" is passed on as "/data/", and the
    // table name is set separately.
    dgx.SetDatabaze(Link.DbTyp() == 0 ? platform::ExtractFilePath(Link.ActDb) : Link.ActDb);
    dgx.SetTableName(Link.ActTable);
    dgx.SetEntNum(Entity);
    dgx.SetJmText(Link.TextName());
    dgx.SetLinkName(Link.IdName());
    dgx.SaveToFile();
}

// Reports cells alone; the number of texts stays in the result of DbToDgn.
std::string DbToDgnMessage(const std::string& Drawing, int32_t Cells) {
    return platform::Format("Do souboru %s%sbylo vloženo %d buněk", {Drawing, std::string("\n"), Cells});
}

} // namespace tarvo
