// The SQL table editor's rows and indexes: the field types and their names, the editing rules of its
// grid, the validation, the field list of the CREATE TABLE statement and one CREATE INDEX statement
// per index definition. It runs nothing itself.
#pragma once

#include "dgn/tools/MdbIndex.h"
#include "dgn/tools/StructRows.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)
struct TSqlFieldDef {
    TShortString<63> FieldName;
    TShortString<11> FieldType; // as entered
    TShortString<5> FieldLength;
    TShortString<3> Decimals;
    int32_t TypID = 0; // 0: a name that is not a type
};
#pragma pack(pop)
static_assert(sizeof(TSqlFieldDef) == 90);

// The type's number by any of its names (letter case aside); 0 for none.
int32_t SqlTypeId(std::string_view TypeName);
// The keyword the statement writes for a type number ("" for none).
std::string SqlTypeKeyword(int32_t TypID);
// The type needs a width (TEXT).
inline bool SqlTypeHasWidth(int32_t TypID) {
    return TypID == 1;
}
// A name the editors and the statements take: 1 to 63 characters of A-Z, a-z, 0-9, '_' and the blank,
// not only blanks.
bool IsSqlName(std::string_view Name);
// The name in square brackets when it holds one of blank / . , \ ~ - or is a reserved word; Lower
// lower-cases it first. Only for names that IsSqlName takes (no bracket can be inside).
std::string SqlBracketName(std::string_view Name, bool Lower);

class TSqlTableCreate : public TStructRows {
public:
    static constexpr int32_t MaxDefs = 512;

    std::vector<TSqlFieldDef> fd; // nDef is their count
    TMdbIndexObj md;
    std::string jmtab;  // the table's name
    std::string SqlStr; // the field list, from BuildSqlStr

    int32_t nDef() const { return static_cast<int32_t>(fd.size()); }
    // The row index, or -1 (nothing added) for an empty name or type, a name that is not a type or a
    // type with a width and ILength 0.
    int32_t AddSqlDef(std::string_view FName, std::string_view FType, int32_t ILength, int32_t IDecimals);
    // The definitions - 1.
    int32_t AddSqlIndex(std::string_view AName, uint16_t AFlag, int32_t nPol, const std::vector<TSqlIndItemRec>& AItems);
    // " (" + the field texts joined by "," + ")"; a field text is the name (bracketed by the rule), a
    // blank and the type's keyword, with "(" width ")" for TEXT. The SQLite form writes COUNTER as
    // INTEGER PRIMARY KEY AUTOINCREMENT, LONGBINARY as BLOB and GUID as TEXT. Validate first.
    std::string FieldList(bool Sqlite) const;
    void BuildSqlStr() { SqlStr = FieldList(false); }
    // "Create [UNIQUE] INDEX name ON table (field [DESC], ...)" with the names lower-cased and bracketed
    // by the rule; "" out of range.
    std::string GetIndexStr(int32_t i);
    // The name of the table as "CREATE TABLE " takes it.
    std::string TableName() const { return SqlBracketName(jmtab, false); }

    // The indexable fields: the rows of types 1 to 9 and 11 to 14.
    std::vector<std::string> IndexableFields() const;

    int32_t RowCount() const override { return nDef(); }
    std::string Cell(int32_t Row, int32_t Col) const override;
    // A new name is carried into the indexes; a type name that differs is stored with its number and
    // clears width and decimals.
    void SetCell(int32_t Row, int32_t Col, std::string_view Text) override;
    bool Editable(int32_t Row, int32_t Col) const override;
    int32_t MaxLength(int32_t Row, int32_t Col) const override;
    char KeyChar(int32_t Row, int32_t Col, int32_t Pos, char c) const override;
    std::string Hint(int32_t Row, int32_t Col) const override;
    const std::vector<TTypeMenuItem>& TypeMenu() const override;
    TCellPos EnterNext(int32_t Row, int32_t Col) const override;
    bool Validate() override;
    void InsertEmpty(int32_t Row) override;
    void Exchange(int32_t A, int32_t B) override;
    bool RowComplete(int32_t Row) const;

protected:
    // A field that no other row names leaves the indexes.
    void Remove(int32_t Row) override;
};

} // namespace tarvo
