// The string hash of 8-bit keys, the attribute columns the program recognises in foreign tables (their
// DBF definitions, the catalogue of column names and the mapping of a table's fields onto them), and the
// quoting of column and table names for SQL.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

namespace platform {
class TDataSet;
}

class TLibraryStartup;

// A hash table of 8-bit keys (exact, case-sensitive) to 32-bit values. Keys are not unique: the newest
// item of a key shadows the older ones until it is removed.
class TAnsiStringHash {
public:
    // Size buckets (at least one).
    explicit TAnsiStringHash(uint32_t Size);
    virtual ~TAnsiStringHash() = default;

    // H = (H rotated left by 2 bits) xor byte, for every byte of the key.
    virtual uint32_t KeyHash(std::string_view Key) const;

    void Add(std::string_view Key, int32_t Value);
    // The value of the newest item of the key, -1 when none.
    int32_t ValueOf(std::string_view Key) const;
    // Sets the value of the newest item of the key; false when none.
    bool Modify(std::string_view Key, int32_t Value);
    // Frees the newest item of the key, uncovering an older one.
    void Remove(std::string_view Key);
    void Clear();
    // Every key (converted to Unicode) with its value, sorted by the user's text order, appended to St.
    void ListItems(std::vector<std::pair<std::string, int32_t>>& St) const;

    uint32_t Size() const { return FSize; }

private:
    struct TAnsiHashItem {
        std::string Key;
        int32_t Value;
    };
    std::forward_list<TAnsiHashItem>& Bucket(std::string_view Key);
    const std::forward_list<TAnsiHashItem>& Bucket(std::string_view Key) const;

    uint32_t FSize;
    std::vector<std::forward_list<TAnsiHashItem>> Buckets;
};

// The attribute columns the program knows, in this order.
enum TMapJmDbPar : uint8_t {
    mp_UNDEF,
    mp_KATUZE,
    mp_PARSKU9,
    mp_ZDPAZE,
    mp_SK12,
    mp_PARCIS,
    mp_PARPOD,
    mp_PARDIL,
    mp_KATUZE_PUV,
    mp_DRUHPOZ,
    mp_KVALITA,
    mp_VYMERA,
    mp_NEMOCHR,
    mp_NEMVYUZ,
    mp_LVCIS,
    mp_DEFX,
    mp_DEFY,
    mp_Bonita,
    mp_Entity,
    mp_Mslink,
    mp_POMIND,
    mp_BPEJVYM,
    mp_OrigID,
    mp_XY_X,
    mp_XY_Y,
    mp_XYP_X,
    mp_XYP_Y,
    mp_PocBDP,
    mp_AREA,
    mp_MAPA,
    mp_TX,
    mp_NaID,
    mp_PORCIS,
    mp_ZBP,
    mp_ZPMZ,
    mp_CISLO,
    mp_VERZE,
    mp_PUVOD_Kod,
    mp_kkObr,
    mp_kkPol,
    mp_Z,
    mp_CISOBJ,
};
constexpr size_t MapJmDbParCount = 42;
using TMapJmDbSet = std::bitset<MapJmDbParCount>;
using TMapJmDbArr = std::array<int32_t, MapJmDbParCount>;

// A DBF field definition: name (up to 10 characters), type, length and decimals as texts.
struct TDb4FieldDef {
    std::string_view FieldName;
    std::string_view FieldType;
    std::string_view FieldLength;
    std::string_view Decimals;
};
// The definition of every known column; mp_UNDEF's is empty.
extern const std::array<TDb4FieldDef, MapJmDbParCount> Db4FieldDefs;

// A column name recognised in foreign tables and the known column it stands for.
struct TDbFieldName {
    std::string_view Name;
    TMapJmDbPar Par;
};
constexpr size_t DbFieldCatalogCount = 83;
extern const std::array<TDbFieldName, DbFieldCatalogCount> DbFieldCatalog;

// The catalogue names with their numbers in a hash of 256 buckets: filled at library start-up, freed at its
// end.
struct TCatalogContext {
    std::unique_ptr<TAnsiStringHash> CatalogHash;
};
TCatalogContext& CatalogCtx();
void FillCatalogHash();
void FreeCatalogHash();
// Binds FillCatalogHash and FreeCatalogHash to the start-up's step 11.
void BindCatalogHashStep(TLibraryStartup& startup);

// The catalogue number (0 to 82) of a column name, exact upper-case match; -1 when unknown. Fills
// CatalogHash first when the start-up has not.
int32_t DbFieldIndex(std::string_view Name);

// Appends Format("%s %s %s %s", name, type, length, decimals) per column, in the order given.
void AddDbFieldDefs(std::vector<std::string>& List, const std::vector<TMapJmDbPar>& Params);

// Where a table holds the known columns; filled by the DBF helpers.
class TMapJmDbPolObj {
public:
    TMapJmDbPolObj() { Clear(); }
    // No table, nothing found, no names, every index -1.
    void Clear();

    const platform::TDataSet* ftab = nullptr; // the table or dataset mapped, not owned
    TMapJmDbArr iPol{};             // per known column: the index of the table's field, -1 when absent
    TMapJmDbArr iMap{};             // per known column: an index for the owner's use, -1 when unset
    TMapJmDbSet pset;               // the known columns found
    std::vector<std::string> names; // the table's field names
};

// A name quoted for SQL when it needs it, as SQLite quotes names: between double quotes, a double
// quote inside doubled. DoubleQuote is kept for the callers; brackets, which cannot hold a "]", are
// never written. A name is quoted when it holds a blank or one of
// / . , \ ~ -, any character outside A-Z, a-z, 0-9 and '_', or is a reserved word. With Lower the name is
// lower-cased first.
std::string QuoteSqlName(std::string_view Name, bool Lower, bool DoubleQuote);
// True when the name, trimmed and upper-cased, is one of the SQL words of the Jet dialect.
bool IsSqlReservedWord(std::string_view Name);

} // namespace tarvo
