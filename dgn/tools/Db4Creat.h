// The dBASE IV structure editor's rows and index tags: the editing rules of its grid, the validation,
// the table written from them, the structure taken over from a table and read from a structure file
// (.CRT), and the index definitions its index dialog edits.
#pragma once

#include "dgn/tools/StructRows.h"
#include "foundation/DSysUtil_Types.h" // TShortString
#include "foundation/DbfUtil.h"        // TDb4MdxDefRec

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)
// One field of the editor; every member as the text typed (the grid takes at most 10 name characters).
struct TDb4FieldRec {
    TShortString<11> FieldName;
    TShortString<1> FieldType;
    TShortString<3> FieldLength;
    TShortString<3> Decimals;
};
#pragma pack(pop)
static_assert(sizeof(TDb4FieldRec) == 22);

// The languages of the "Jazyk" page and the header byte each writes.
struct TDb4Language {
    const char* Name;
    uint8_t Byte;
};
extern const std::array<TDb4Language, 4> Db4Languages;
// The item whose byte the header holds; the first when none does.
int32_t Db4LanguageOf(uint8_t LangDriver);

class TDb4Create : public TStructRows {
public:
    static constexpr int32_t MaxDefs = 1024;

    std::vector<TDb4FieldRec> fd; // the rows; nDef is their count
    std::vector<TDb4MdxDefRec> md;

    int32_t nDef() const { return static_cast<int32_t>(fd.size()); }
    // A row from its four texts (the name cut to 10 characters).
    void AddDef(std::string_view Name, char Type, std::string_view Length, std::string_view Decimals);
    // A tag on one field (no options).
    void AddTag(std::string_view Tag, std::string_view Expr);
    // No rows and no tags.
    void Clear();

    int32_t RowCount() const override { return nDef(); }
    std::string Cell(int32_t Row, int32_t Col) const override;
    void SetCell(int32_t Row, int32_t Col, std::string_view Text) override;
    // A different letter sets the type's width (cleared for C, F and N) and clears the decimals.
    void SetType(int32_t Row, char Type);
    bool Editable(int32_t Row, int32_t Col) const override;
    int32_t MaxLength(int32_t Row, int32_t Col) const override;
    char KeyChar(int32_t Row, int32_t Col, int32_t Pos, char c) const override;
    std::string Hint(int32_t Row, int32_t Col) const override;
    const std::vector<TTypeMenuItem>& TypeMenu() const override;
    TCellPos EnterNext(int32_t Row, int32_t Col) const override;
    bool Validate() override;
    void InsertEmpty(int32_t Row) override;
    void Exchange(int32_t A, int32_t B) override;

    // The structure as written: per row its descriptor, the first field at offset 1 and each next one
    // after the previous one's width; the tags handed over. Validate first.
    void FillStruct(TXbaseStruct& S) const;
    // An empty table of exactly that name with the language byte; the tags are checked by building
    // them over it. Raises platform::EDbfError with the layer's message.
    void SaveTable(const std::string& FileName, uint8_t LangDriver) const;
    // The rows of the table's field descriptors (no tags); the language byte of its header. Raises
    // platform::EDbfError for a missing or damaged table.
    uint8_t TakeOver(const std::string& FileName);
    // The rows of section "Table" of a structure file and, when any, the tags of "Mdx" (or "Index"
    // when "Mdx" has none). False, and nothing changed, for a missing file.
    bool LoadCrt(const std::string& FileName);
    // The same from the file's text.
    void LoadCrtText(std::string_view Text);

    // The names of the rows a tag can index (types C, D, F and N).
    std::vector<std::string> IndexableFields() const;
    // Stores a tag (upper-cased) on the definition Index, or a new one for -1: the options become
    // "expression" in expression mode and none otherwise. False with "Duplicitní jméno indexu" when
    // another definition has the tag.
    bool StoreIndex(int32_t Index, std::string_view Tag, std::string_view Expr, bool Expression,
                    std::string& Error);
    void DeleteIndex(int32_t Index);

protected:
    void Remove(int32_t Row) override;

private:
    char TypeOf(int32_t Row) const;
};

} // namespace tarvo
