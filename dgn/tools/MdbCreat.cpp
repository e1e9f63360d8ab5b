/*
 * Holds the rows of a table being designed and turns them into SQL text, in step with the index
 * definitions in md. Each row keeps the type as entered together with TypID, and the keyword, the
 * width rule and the indexability all follow from that number. Edits arrive through SetCell,
 * InsertEmpty, Exchange and Remove; those that change or drop a field name pass it on to md, which
 * refers to fields by name. Validate has to succeed before FieldList is used, because FieldList
 * writes names and widths without checking them. GetIndexStr checks its names itself.
 */
#include "dgn/tools/MdbCreat.h"

#include "foundation/DSysUtil_Catalog.h" // IsSqlReservedWord
#include "platform/Utf8.h"

#include <algorithm>

namespace tarvo {

namespace {

struct TSqlTypeName {
    std::string_view Name;
    int32_t Id;
};
// Several names share one number, and the number is what decides the keyword written later.
// BOOLEAN and YESNO both give 12, which SqlTypeKeyword writes as BIT; NUMBER gives 7 and is
// written as DOUBLE. A name added here needs a number that has a keyword there.
constexpr TSqlTypeName SqlTypeNames[] = {
    {"ALPHANUMERIC", 1}, {"CHAR", 1},         {"CHARACTER", 1},  {"STRING", 1},     {"TEXT", 1},
    {"VARCHAR", 1},      {"LONGCHAR", 2},     {"LONGTEXT", 2},   {"MEMO", 2},       {"NOTE", 2},
    {"BYTE", 3},         {"INTEGER1", 3},     {"INTEGER2", 4},   {"SHORT", 4},      {"SMALLINT", 4},
    {"INT", 5},          {"INTEGER", 5},      {"INTEGER4", 5},   {"LONG", 5},       {"FLOAT4", 6},
    {"IEEESINGLE", 6},   {"REAL", 6},         {"SINGLE", 6},     {"DOUBLE", 7},     {"FLOAT", 7},
    {"FLOAT8", 7},       {"IEEEDOUBLE", 7},   {"NUMBER", 7},     {"NUMERIC", 7},    {"AUTOINCREMENT", 9},
    {"COUNTER", 9},      {"GENERAL", 10},     {"LONGBINARY", 10}, {"OLEOBJECT", 10}, {"DATE", 11},
    {"DATETIME", 11},    {"TIME", 11},        {"TIMESTAMP", 11}, {"BIT", 12},       {"BOOLEAN", 12},
    {"LOGICAL", 12},     {"LOGICAL1", 12},    {"YESNO", 12},     {"GUID", 13},      {"CURRENCY", 14},
    {"MONEY", 14},
};

// Of the numbers in the name table only 10, the long binary types, is left out; 0, an unknown
// type, is refused as well.
bool Indexable(int32_t id) {
    return (id >= 1 && id <= 9) || (id >= 11 && id <= 14);
}

} // namespace

int32_t SqlTypeId(std::string_view TypeName) {
    for (const TSqlTypeName& t : SqlTypeNames)
        if (platform::SameTextUtf8(t.Name, TypeName))
            return t.Id;
    return 0;
}

std::string SqlTypeKeyword(int32_t TypID) {
    // The position in this array is the type number, so the entries must keep their order. Numbers
    // 0 and 8 have no keyword, and the empty strings hold their places.
    static constexpr std::string_view keywords[] = {"",        "TEXT",    "LONGTEXT", "BYTE",     "SMALLINT",
                                                    "INTEGER", "SINGLE",  "DOUBLE",   "",         "COUNTER",
                                                    "LONGBINARY", "DATETIME", "BIT",  "GUID",     "CURRENCY"};
    return TypID >= 0 && TypID < static_cast<int32_t>(std::size(keywords)) ? std::string(keywords[TypID]) : "";
}

bool IsSqlName(std::string_view Name) {
    // The limit of 63 is the capacity of the name fields. It counts bytes, as does the test below,
    // so a UTF-8 letter with a diacritic is refused.
    if (Name.empty() || Name.size() > 63 || Name.find_first_not_of(' ') == std::string_view::npos)
        return false;
    return std::all_of(Name.begin(), Name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ' ';
    });
}

std::string SqlBracketName(std::string_view Name, bool Lower) {
    std::string name(Name);
    if (Lower)
        for (char& c : name)
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    // The reserved-word test sees the name after any lower-casing. With Lower set, "Cislo Parcely"
    // becomes "[cislo parcely]" because of the blank.
    const bool bracket = name.find_first_of(" /.,\\~-") != std::string::npos || IsSqlReservedWord(name);
    return bracket ? "[" + name + "]" : name;
}

int32_t TSqlTableCreate::AddSqlDef(std::string_view FName, std::string_view FType, int32_t ILength,
                                   int32_t IDecimals) {
    const int32_t id = SqlTypeId(FType);
    // Only what the row itself needs is tested here. The characters of the name, repeated names
    // and the upper limit of the width are left to Validate.
    if (FName.empty() || id == 0 || (SqlTypeHasWidth(id) && ILength == 0) || nDef() >= MaxDefs)
        return -1;
    TSqlFieldDef d;
    d.FieldName.Assign(FName);
    d.FieldType.Assign(FType);
    // Zero is stored as an empty text, which is how the grid shows a number that was not given.
    d.FieldLength.Assign(ILength > 0 ? std::to_string(ILength) : "");
    d.Decimals.Assign(IDecimals > 0 ? std::to_string(IDecimals) : "");
    d.TypID = id;
    fd.push_back(d);
    return nDef() - 1;
}

int32_t TSqlTableCreate::AddSqlIndex(std::string_view AName, uint16_t AFlag, int32_t nPol,
                                     const std::vector<TSqlIndItemRec>& AItems) {
    // nPol is held between 0 and the size of AItems, so the iterator range below cannot leave the
    // vector: 5 with three items takes three.
    const auto n = static_cast<size_t>(std::clamp<int32_t>(nPol, 0, static_cast<int32_t>(AItems.size())));
    md.AddIndex(MakeSqlIndex(AName, AFlag, {AItems.begin(), AItems.begin() + static_cast<std::ptrdiff_t>(n)}));
    return md.Defs() - 1;
}

std::string TSqlTableCreate::FieldList(bool Sqlite) const {
    std::string list;
    for (const TSqlFieldDef& d : fd) {
        // The keyword comes from the number, not from the text entered, so a VARCHAR field Name of
        // width 50 is written as "Name TEXT(50)", bracketed if the name requires it.
        std::string keyword = SqlTypeKeyword(d.TypID);
        if (Sqlite && d.TypID == 9)
            keyword = "INTEGER PRIMARY KEY AUTOINCREMENT";
        else if (Sqlite && d.TypID == 10)
            keyword = "BLOB";
        else if (Sqlite && d.TypID == 13)
            keyword = "TEXT";
        list += (list.empty() ? "" : ",") + SqlBracketName(d.FieldName.Str(), false) + " " + keyword;
        if (SqlTypeHasWidth(d.TypID))
            list += "(" + d.FieldLength.Str() + ")";
    }
    return " (" + list + ")";
}

std::string TSqlTableCreate::GetIndexStr(int32_t i) {
    if (i < 0 || i >= md.Defs())
        return {};
    // Def returns a copy, so the statement is built from a record that does not change meanwhile.
    const TSqlIndexRec def = md.Def(i);
    // Only names that cannot change the statement are written.
    if (!IsSqlName(def.Name.Str()) || !IsSqlName(jmtab))
        return {};
    std::string items;
    for (int32_t k = 0; k < def.nItems; ++k) {
        const std::string field = def.Items[k].FieldName.Str();
        // Items without a name are skipped, whereas one with an unacceptable name gives up the
        // whole statement, so no index is written with some of its fields silently missing.
        if (field.empty())
            continue;
        if (!IsSqlName(field))
            return {};
        items += (items.empty() ? "" : ", ") + SqlBracketName(field, true) + (def.Items[k].Desc ? " DESC" : "");
    }
    // Of the flags only sifUnique has an effect on the statement. The table name goes through
    // TableName and keeps its letter case, unlike the index and field names.
    return "Create " + std::string(def.Flags & sifUnique ? "UNIQUE" : "") + " INDEX " +
           SqlBracketName(def.Name.Str(), true) + " ON " + TableName() + " (" + items + ")";
}

std::vector<std::string> TSqlTableCreate::IndexableFields() const {
    std::vector<std::string> names;
    for (const TSqlFieldDef& d : fd)
        if (Indexable(d.TypID) && d.FieldName.Len > 0)
            names.push_back(d.FieldName.Str());
    return names;
}

std::string TSqlTableCreate::Cell(int32_t Row, int32_t Col) const {
    if (Row < 0 || Row >= nDef())
        return {};
    const TSqlFieldDef& d = fd[static_cast<size_t>(Row)];
    switch (Col) {
    case scName:
        return d.FieldName.Str();
    case scType:
        return d.FieldType.Str();
    case scWidth:
        return d.FieldLength.Str();
    default:
        return d.Decimals.Str();
    }
}

void TSqlTableCreate::SetCell(int32_t Row, int32_t Col, std::string_view Text) {
    if (Row < 0 || Row >= nDef())
        return;
    TSqlFieldDef& d = fd[static_cast<size_t>(Row)];
    switch (Col) {
    case scName: {
        const std::string old = d.FieldName.Str();
        d.FieldName.Assign(Text);
        // An empty new name is not passed on, because UpdateIndex takes an empty value as an order
        // to remove the items. The indexes get the name as the row stored it.
        if (!old.empty() && !Text.empty() && old != Text)
            md.UpdateIndex(old, d.FieldName.Str());
        break;
    }
    case scType: {
        const std::string type = platform::UpperCaseUtf8(Text);
        // Entering the same type again must not lose the width: with TEXT and 50 in the row,
        // "text" changes nothing, while "MEMO" clears the 50.
        if (type == d.FieldType.Str())
            break;
        d.FieldType.Assign(type);
        // An unknown name is kept in the row with number 0, so the user can see and correct it;
        // Hint and Validate then report it.
        d.TypID = SqlTypeId(type);
        d.FieldLength.Assign("");
        d.Decimals.Assign("");
        break;
    }
    case scWidth:
        d.FieldLength.Assign(Text);
        break;
    default:
        d.Decimals.Assign(Text);
    }
}

bool TSqlTableCreate::Editable(int32_t Row, int32_t Col) const {
    if (Row < 0 || Row >= nDef())
        return false;
    if (Col == scName || Col == scType)
        return true;
    // The decimals column is never editable, and the width only for a type that takes one.
    return Col == scWidth && SqlTypeHasWidth(fd[static_cast<size_t>(Row)].TypID);
}

int32_t TSqlTableCreate::MaxLength(int32_t, int32_t Col) const {
    switch (Col) {
    case scName:
        return 63;
    case scType:
        return 9;
    default:
        // Three digits are enough for the largest width, 255.
        return 3;
    }
}

char TSqlTableCreate::KeyChar(int32_t Row, int32_t Col, int32_t, char c) const {
    // A result of 0 refuses the key. Letters typed into the type column come back in upper case,
    // matching the form SetCell stores.
    if (!Editable(Row, Col))
        return 0;
    const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z', digit = c >= '0' && c <= '9';
    switch (Col) {
    case scName:
        return lower || upper || digit || c == '_' || c == ' ' ? c : 0;
    case scType:
        return lower ? static_cast<char>(c - 'a' + 'A') : upper ? c : 0;
    default:
        return digit ? c : 0;
    }
}

std::string TSqlTableCreate::Hint(int32_t Row, int32_t Col) const {
    // A row out of range is treated like one without a valid type, so the grid can ask for a hint
    // anywhere.
    const int32_t id = Row >= 0 && Row < nDef() ? fd[static_cast<size_t>(Row)].TypID : 0;
    switch (Col) {
    case scName:
        return "Název pole má maximálně 63 znaků";
    case scType:
        return "Pravé tlačítko myši nebo mezerník vyvolá nabídku typu pole.";
    case scWidth:
        if (id == 0)
            return "Chybí nebo špatný typ pole";
        return SqlTypeHasWidth(id) ? "Zadejte šířku pole 1 až 255" : "Šířka je dána typem pole";
    default:
        return id == 0 ? "Chybí nebo špatný typ pole" : "";
    }
}

const std::vector<TTypeMenuItem>& TSqlTableCreate::TypeMenu() const {
    // The last text of an item is the type name it stands for, and SqlTypeId knows each of them.
    // The list is built once and shared, so the returned reference stays valid.
    static const std::vector<TTypeMenuItem> items = {
        {"&TEXT", "Text do 255 znaků ", "TEXT"},
        {"&MEMO", "Text do 65565 znaků", "LONGTEXT"},
        {"B&YTE", "0..255", "BYTE"},
        {"&SMALLINT", "-32768..+32767 ", "SMALLINT"},
        {"&INTEGER", "-2147483648..+2147483647 ", "INTEGER"},
        {"&SINGLE", "–3.4 E38..+3.4 E38 ", "SINGLE"},
        {"&DOUBLE", "-1.7 E308..+1.7 E308", "DOUBLE"},
        {"&NUMBER", "max 28 číslic ", "NUMBER"},
        {"&AUTOINCREMET", "Autoinkrement", "COUNTER"},
        {"L&ONGBINARY", "", "LONGBINARY"},
        {"D&ATETIME", "", "DATETIME"},
        {"&BOOLEAN", "Ano/ Ne", "BOOLEAN"},
        {"&GUID", "", "GUID"},
    };
    return items;
}

bool TSqlTableCreate::RowComplete(int32_t Row) const {
    if (Row < 0 || Row >= nDef())
        return false;
    const TSqlFieldDef& d = fd[static_cast<size_t>(Row)];
    int32_t width = 0;
    // Only a width above 0 is required here; the limit of 255 is tested in Validate. A row with
    // 300 therefore counts as complete for moving on but fails validation.
    return d.FieldName.Len > 0 && d.TypID != 0 &&
           (!SqlTypeHasWidth(d.TypID) || (CellNumber(d.FieldLength.Str(), width) && width > 0));
}

// Chooses the cell that Enter leads to. From the type column, a named TEXT row without a width
// goes on to the width, a finished INTEGER row goes to the name of the next row, and an unfinished
// row without a name goes back to its name. The row returned may be one past the last.
TCellPos TSqlTableCreate::EnterNext(int32_t Row, int32_t Col) const {
    if (Col == scName)
        return {Row, scType};
    if (Col == scDecimals || RowComplete(Row))
        return {Row + 1, scName};
    return HasName(Row) ? TCellPos{Row, Col + 1} : TCellPos{Row, scName};
}

bool TSqlTableCreate::Validate() {
    // Trailing empty rows have to go before the loop, which would otherwise report them as rows
    // without a name.
    if (!DropTrailingEmpty())
        return false;
    for (int32_t i = 0; i < nDef(); ++i) {
        const TSqlFieldDef& d = fd[static_cast<size_t>(i)];
        const std::string name = d.FieldName.Str();
        if (!IsSqlName(name))
            return Fail(i, scName, name.empty() ? "Chybí jméno pole" : "Chybné jméno pole");
        int32_t last = i;
        // The search runs from the end and always stops, at row i itself at the latest. If rows 1
        // and 4 share a name, the failure is put on row 1 and the text gets the 1-based numbers 5
        // and 2. Letter case does not make names different.
        for (int32_t j = nDef() - 1; j >= 0; --j)
            if (platform::SameTextUtf8(fd[static_cast<size_t>(j)].FieldName.Str(), name)) {
                last = j;
                break;
            }
        if (last != i)
            return Fail(i, scName, DuplicateNamesText(name, last + 1, i + 1));
        if (d.FieldType.Len == 0)
            return Fail(i, scType, "Chybí typ pole");
        if (d.TypID == 0)
            return Fail(i, scType, "Chybí nebo špatný typ pole");
        if (!SqlTypeHasWidth(d.TypID))
            continue;
        int32_t width = 0;
        if (!CellNumber(d.FieldLength.Str(), width))
            return Fail(i, scWidth, "Chybná hodnota");
        if (width < 1 || width > 255)
            return Fail(i, scWidth, "Chybná šířka pole 1 až 255");
    }
    return true;
}

void TSqlTableCreate::InsertEmpty(int32_t Row) {
    // At MaxDefs nothing is inserted. Otherwise Row is brought into 0 to nDef, where nDef appends.
    if (nDef() < MaxDefs)
        fd.insert(fd.begin() + std::clamp(Row, 0, nDef()), TSqlFieldDef());
}

void TSqlTableCreate::Exchange(int32_t A, int32_t B) {
    // The indexes need no update, since they refer to fields by name and not by row.
    if (A >= 0 && B >= 0 && A < nDef() && B < nDef())
        std::swap(fd[static_cast<size_t>(A)], fd[static_cast<size_t>(B)]);
}

void TSqlTableCreate::Remove(int32_t Row) {
    // Row must be an existing row, as it is used without a range test. The name is copied first
    // because erase destroys the row that holds it.
    const std::string name = fd[static_cast<size_t>(Row)].FieldName.Str();
    fd.erase(fd.begin() + Row);
    if (name.empty())
        return;
    // While another row still has the name, the index items remain valid and are kept. Otherwise
    // the empty value makes UpdateIndex remove them, along with any index left without fields.
    for (const TSqlFieldDef& d : fd)
        if (platform::SameTextUtf8(d.FieldName.Str(), name))
            return;
    md.UpdateIndex(name, "");
}

} // namespace tarvo
