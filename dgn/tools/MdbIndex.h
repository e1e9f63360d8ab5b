// The index definitions of a new SQL table (TMdbIndexObj, records of TSqlIndexRec) and the rows of
// the index editor that shows them, one row per indexed field.
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Types.h" // TShortString

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

enum TSqlIndexFlag : uint16_t { sifPrimary = 1, sifUnique = 2, sifIgnoreNulls = 8 };

#pragma pack(push, 1)
struct TSqlIndItemRec {
    TShortString<63> FieldName;
    bool Desc = false;
};
struct TSqlIndexRec {
    static constexpr int32_t MaxItems = 10;
    uint16_t Flags = 0; // TSqlIndexFlag set
    uint16_t nItems = 0;
    TShortString<63> Name;
    TSqlIndItemRec Items[MaxItems] = {};
};
#pragma pack(pop)
static_assert(sizeof(TSqlIndItemRec) == 65 && sizeof(TSqlIndexRec) == 718 && offsetof(TSqlIndexRec, Items) == 68);

// An index on the fields in order (at most ten; a name starting with '-' is not special).
TSqlIndexRec MakeSqlIndex(std::string_view Name, uint16_t Flags, const std::vector<TSqlIndItemRec>& Items);
TSqlIndItemRec SqlIndItem(std::string_view Field, bool Desc = false);

class TMdbIndexObj : public TMemRec {
public:
    TMdbIndexObj();

    int32_t Defs() { return Count(); }
    TSqlIndexRec Def(int32_t i);
    // Not added when a definition of that name (letter case aside) exists; the primary flag is dropped
    // when a primary one exists. True when added.
    bool AddIndex(TSqlIndexRec Def);
    void Clear();
    // The definition removed; FIsPrimaryKey follows what is left.
    void DeleteIndex(int32_t i);
    // Every item on OldField (letter case aside) takes Value's name, and a definition named OldField is
    // renamed; an empty Value removes the items. A definition left without items is deleted. True when
    // an item matched.
    bool UpdateIndex(std::string_view OldField, std::string_view Value);
    bool FIsPrimaryKey = false;
};

// One row of the index editor: the index it belongs to, its caption (on an index's first row), the
// field's position in the list of indexable fields (-1 none), the order (0 ascending, 1 descending,
// -1 none) and the index's flags on its first row (-1 on the others).
#pragma pack(push, 1)
struct TSqlRowRec {
    TShortString<63> Name;
    TShortString<63> Caption;
    int32_t FldInd = -1;
    int32_t Desc = -1;
    int32_t Flag = -1;
};
#pragma pack(pop)
static_assert(sizeof(TSqlRowRec) == 140);

// The rows of the index editor over a list of indexable fields.
class TMdbIndexRows {
public:
    std::vector<std::string> Fields; // the indexable fields
    std::vector<TSqlRowRec> Rows;
    int32_t PrimaryRow = -1; // the first row of the primary index, -1 none

    // Rows from the definitions: the primary flag only on the first primary definition; one empty row
    // without any.
    void Load(TMdbIndexObj& Md);
    bool Complete(int32_t Row) const;
    // Ctrl+Insert: before a complete row, an empty row continuing the index of the row above; past the
    // end, one continuing the last index when the last row is complete. False (a beep) otherwise.
    bool Insert(int32_t Row);
    // The last row left empty.
    void Delete(int32_t Row);
    // "Primární" may be set on the row: no index is primary or it is this one.
    bool PrimaryAllowed(int32_t Row) const;
    // Sets or clears a flag of the row's index ("Primární" implies unique).
    void SetFlag(int32_t Row, uint16_t Flag, bool On);
    // The definitions of the rows; false with "Chybné jméno indexu" when the first row has no caption.
    bool Store(TMdbIndexObj& Md, std::string& Error) const;
};

} // namespace tarvo
