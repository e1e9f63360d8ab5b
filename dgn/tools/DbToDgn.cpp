#include "dgn/tools/DbToDgn.h"

#include "foundation/SIGLIB_CodePage.h"
#include "platform/DataSet.h"
#include "platform/Format.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <initializer_list>
#include <variant>

namespace tarvo {

namespace {

constexpr size_t CodeLength = 23;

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
        std::string operator()(double d) const { return platform::Format("%g", {d}); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(const platform::TDate& d) const {
            return d.Valid() ? platform::Format("%d.%d.%d", {int(d.Day), int(d.Month), int(d.Year)})
                             : std::string();
        }
    };
    return std::visit(TText{}, v);
}

} // namespace

TDbToDgnFields DetectFields(const platform::TDataSet& Table) {
    if (!Table.Active())
        return {};
    return {Found(Table, {"Y", "YSOURA"}), Found(Table, {"X", "XSOURA"}),
            Found(Table, {"MSLINK", "DBLINK", "LINK", "CISLO", "ID"}),
            Found(Table, {"ZNACKA", "SYMBOL", "CELL", "BUNKA"}),
            Found(Table, {"TEXT", "POPIS", "NAZEV", "ULICE"})};
}

int NextPage(int Page, bool HasSym) {
    return Page == 0 ? (HasSym ? 1 : 2) : std::min(Page + 1, 2);
}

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

} // namespace tarvo
