#include "foundation/DSysUtil_Catalog.h"

#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Startup.h"
#include "platform/Format.h"

#include <algorithm>

namespace tarvo {

// TAnsiStringHash

TAnsiStringHash::TAnsiStringHash(uint32_t Size) : FSize(std::max<uint32_t>(Size, 1)), Buckets(FSize) {}

uint32_t TAnsiStringHash::KeyHash(std::string_view Key) const {
    uint32_t h = 0;
    for (const char c : Key)
        h = ((h << 2) | (h >> 30)) ^ static_cast<uint8_t>(c);
    return h;
}

std::forward_list<TAnsiStringHash::TAnsiHashItem>& TAnsiStringHash::Bucket(std::string_view Key) {
    return Buckets[KeyHash(Key) % FSize];
}

const std::forward_list<TAnsiStringHash::TAnsiHashItem>& TAnsiStringHash::Bucket(std::string_view Key) const {
    return Buckets[KeyHash(Key) % FSize];
}

void TAnsiStringHash::Add(std::string_view Key, int32_t Value) {
    Bucket(Key).push_front({std::string(Key), Value});
}

int32_t TAnsiStringHash::ValueOf(std::string_view Key) const {
    for (const auto& item : Bucket(Key))
        if (item.Key == Key)
            return item.Value;
    return -1;
}

bool TAnsiStringHash::Modify(std::string_view Key, int32_t Value) {
    for (auto& item : Bucket(Key)) {
        if (item.Key == Key) {
            item.Value = Value;
            return true;
        }
    }
    return false;
}

void TAnsiStringHash::Remove(std::string_view Key) {
    auto& bucket = Bucket(Key);
    for (auto before = bucket.before_begin(), it = bucket.begin(); it != bucket.end(); before = it++) {
        if (it->Key == Key) {
            bucket.erase_after(before);
            return;
        }
    }
}

void TAnsiStringHash::Clear() {
    for (auto& bucket : Buckets)
        bucket.clear();
}

void TAnsiStringHash::ListItems(std::vector<std::pair<std::string, int32_t>>& St) const {
    std::vector<std::pair<std::string, int32_t>> items;
    for (const auto& bucket : Buckets)
        for (const auto& item : bucket)
            items.emplace_back(AnsiToUtf8(item.Key), item.Value);
    const TTextCollator& collator = UserCollator();
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto& a, const auto& b) { return collator.CompareW(a.first, b.first) < 0; });
    St.insert(St.end(), items.begin(), items.end());
}

// The catalogue

const std::array<TDb4FieldDef, MapJmDbParCount> Db4FieldDefs = {{
    {},
    {"KATUZE", "N", "6", "0"},
    {"PARSKUP", "N", "1", "0"},
    {"ZDP", "N", "1", "0"},
    {"SK12", "N", "1", "0"},
    {"PARCIS", "N", "5", "0"},
    {"PARPOD", "N", "3", "0"},
    {"PARDIL", "N", "1", "0"},
    {"KATUZE_PUV", "N", "6", "0"},
    {"DRUHPOZ", "N", "2", "0"},
    {"KVALITA", "N", "1", "0"},
    {"VYMERA", "N", "9", "0"},
    {"NEMOCHR", "N", "3", "0"},
    {"NEMVYUZ", "N", "3", "0"},
    {"LVCIS", "N", "5", "0"},
    {"DEFX", "N", "12", "2"},
    {"DEFY", "N", "12", "2"},
    {"BPEJKOD", "C", "5", "0"},
    {"ENTITY", "N", "5", "0"},
    {"MSLINK", "N", "10", "0"},
    {"POMIND", "N", "10", "0"},
    {"BPEJVYM", "N", "9", "0"},
    {"ORIGID", "N", "10", "0"},
    {"XY_X", "N", "12", "2"},
    {"XY_Y", "N", "12", "2"},
    {"XYP_X", "N", "12", "2"},
    {"XYP_Y", "N", "12", "2"},
    {"POCET_DBP", "N", "5", "0"},
    {"AREA", "N", "10", "2"},
    {"MAPA", "C", "5", "0"},
    {"NAZEV", "C", "15", "0"},
    {"NACRT_ID", "N", "5", "0"},
    {"PORCIS", "N", "3", "0"},
    {"ZBP", "N", "1", "0"},
    {"ZPMZ", "N", "4", "0"},
    {"CISLO", "N", "4", "0"},
    {"VERZE", "N", "4", "0"},
    {"PUVOD_KOD", "N", "8", "0"},
    {"KKOBR", "N", "1", "0"},
    {"KKPOL", "N", "1", "0"},
    {"Z", "N", "10", "2"},
    {"CISLO_OBJ", "N", "5", "0"},
}};

const std::array<TDbFieldName, DbFieldCatalogCount> DbFieldCatalog = {{
    {"AREA", mp_AREA},
    {"BONITA", mp_Bonita},
    {"BPEJKOD", mp_Bonita},
    {"BPEJVYM", mp_BPEJVYM},
    {"CISLO", mp_CISLO},
    {"CISLO_OBJ", mp_CISOBJ},
    {"CISLO_TEL", mp_LVCIS},
    {"DBLINK", mp_Mslink},
    {"DEFX", mp_DEFX},
    {"DEFY", mp_DEFY},
    {"DIL_PARCELY", mp_PARDIL},
    {"DIL_PARCEL", mp_PARDIL},
    {"DRUH_CISLOVANI_PAR", mp_SK12},
    {"DRUHPOZ", mp_DRUHPOZ},
    {"DRUH_CISLO", mp_SK12},
    {"DRUPOZ", mp_DRUHPOZ},
    {"DRUPOZ_KOD", mp_DRUHPOZ},
    {"ENTITY", mp_Entity},
    {"ID", mp_Mslink},
    {"KATUZE", mp_KATUZE},
    {"KATUZE_KOD", mp_KATUZE},
    {"KATUZE_KOD_PUV", mp_KATUZE_PUV},
    {"KATUZE_PUV", mp_KATUZE_PUV},
    {"KATUZE_K_0", mp_KATUZE_PUV},
    {"KK", mp_kkObr},
    {"KKOBR", mp_kkObr},
    {"KKPOL", mp_kkPol},
    {"KMENOVE_CISLO_PAR", mp_PARCIS},
    {"KMENOVE_CI", mp_PARCIS},
    {"KOD", mp_Mslink},
    {"KVALITA", mp_KVALITA},
    {"LINK", mp_Mslink},
    {"LV", mp_LVCIS},
    {"LVCIS", mp_LVCIS},
    {"MAPA", mp_MAPA},
    {"MAPID", mp_Entity},
    {"MSLINK", mp_Mslink},
    {"NACRT_ID", mp_NaID},
    {"NAZEV", mp_TX},
    {"NEMOCHR", mp_NEMOCHR},
    {"NEMVYUZ", mp_NEMVYUZ},
    {"ORIGID", mp_OrigID},
    {"PARCIS", mp_PARCIS},
    {"PARDIL", mp_PARDIL},
    {"PARKOD", mp_PARSKU9},
    {"PARLOM", mp_PARPOD},
    {"PARPOD", mp_PARPOD},
    {"PARSK12", mp_SK12},
    {"PARSKUP", mp_PARSKU9},
    {"PLOCHA", mp_VYMERA},
    {"POCET_BDP", mp_PocBDP},
    {"PODDELENI_CISLA_PAR", mp_PARPOD},
    {"PODDELENI_", mp_PARPOD},
    {"POMIND", mp_POMIND},
    {"PORCIS", mp_PORCIS},
    {"PUVOD_KOD", mp_PUVOD_Kod},
    {"SK12", mp_SK12},
    {"SOURADNICE_X", mp_XY_X},
    {"SOURADNICE_Y", mp_XY_Y},
    {"TEXT", mp_TX},
    {"TP", mp_kkObr},
    {"TRIDA", mp_kkObr},
    {"VERZE", mp_VERZE},
    {"VYMERA", mp_VYMERA},
    {"VYMERA_PARCELY", mp_VYMERA},
    {"VYSKA", mp_Z},
    {"X", mp_XY_X},
    {"XOBR", mp_XY_X},
    {"XPOL", mp_XYP_X},
    {"XSOURA", mp_XYP_X},
    {"Y", mp_XY_Y},
    {"YOBR", mp_XY_Y},
    {"YPOL", mp_XYP_Y},
    {"YSOURA", mp_XYP_Y},
    {"Z", mp_Z},
    {"ZBP", mp_ZBP},
    {"ZDP", mp_ZDPAZE},
    {"ZDPAZE_KOD", mp_ZDPAZE},
    {"ZPMZ", mp_ZPMZ},
    {"ZPOCHR", mp_NEMOCHR},
    {"ZPOCHR_KOD", mp_NEMOCHR},
    {"ZPURVY_KOD", mp_KVALITA},
    {"ZPVYPA_KOD", mp_NEMVYUZ},
}};

void FillCatalogHash() {
    CatalogCtx().CatalogHash = std::make_unique<TAnsiStringHash>(256);
    for (size_t i = 0; i < DbFieldCatalog.size(); ++i)
        CatalogCtx().CatalogHash->Add(DbFieldCatalog[i].Name, static_cast<int32_t>(i));
}

void FreeCatalogHash() {
    CatalogCtx().CatalogHash.reset();
}

void BindCatalogHashStep(TLibraryStartup& startup) {
    startup.BindStep(su_CatalogHash, FillCatalogHash, FreeCatalogHash);
}

int32_t DbFieldIndex(std::string_view Name) {
    if (!CatalogCtx().CatalogHash)
        FillCatalogHash();
    return CatalogCtx().CatalogHash->ValueOf(Name);
}

void AddDbFieldDefs(std::vector<std::string>& List, const std::vector<TMapJmDbPar>& Params) {
    for (const TMapJmDbPar p : Params) {
        const TDb4FieldDef& d = Db4FieldDefs[p];
        List.push_back(
            platform::Format("%s %s %s %s", {d.FieldName, d.FieldType, d.FieldLength, d.Decimals}));
    }
}

void TMapJmDbPolObj::Clear() {
    ftab = nullptr;
    pset.reset();
    names.clear();
    iPol.fill(-1);
    iMap.fill(-1);
}

// Quoting of SQL names

namespace {

// Sorted byte-wise for the binary search.
constexpr std::array<std::string_view, 347> SqlReservedWords = {
    "ABSOLUTE",
    "ACTION",
    "ACTIVE",
    "ACTOR",
    "ADD",
    "AFTER",
    "ALIAS",
    "ALL",
    "ALLOCATE",
    "ALPHANUMERIC",
    "ALTER",
    "AND",
    "ANY",
    "ARE",
    "AS",
    "ASC",
    "ASCENDING",
    "ASSERTION",
    "ASYNC",
    "AT",
    "ATTRIBUTES",
    "AUTO",
    "AUTOINCREMENT",
    "BASE_NAME",
    "BEFORE",
    "BEGIN",
    "BETWEEN",
    "BIT",
    "BIT_LENGTH",
    "BOOLEAN",
    "BOTH",
    "BREADTH",
    "BY",
    "BYTE",
    "CACHE",
    "CALL",
    "CASCADE",
    "CASCADED",
    "CASE",
    "CAST",
    "CATALOG",
    "CHAR",
    "CHARACTER",
    "CHARACTER_LENGTH",
    "CHAR_LENGTH",
    "CHECK",
    "COALESCE",
    "COLLATE",
    "COLLATION",
    "COLUMN",
    "COMMIT",
    "COMMITTED",
    "COMPLETION",
    "COMPUTED",
    "CONDITIONAL",
    "CONNECT",
    "CONNECTION",
    "CONSTRAINT",
    "CONSTRAINTS",
    "CONTAINING",
    "CONVERT",
    "CORRESPONDING",
    "COUNT",
    "COUNTER",
    "CREATE",
    "CROSS",
    "CURRENCY",
    "CURRENT",
    "CURRENT_DATE",
    "CURRENT_PATH",
    "CURRENT_TIME",
    "CURRENT_TIMESTAMP",
    "CURRENT_USER",
    "CURSOR",
    "CYCLE",
    "DATA",
    "DATABASE",
    "DATE",
    "DATETIME",
    "DAY",
    "DEALLOCATE",
    "DEBUG",
    "DECLARE",
    "DEFAULT",
    "DEFERRABLE",
    "DEFERRED",
    "DELETE",
    "DEPTH",
    "DESC",
    "DESCENDING",
    "DESCRIBE",
    "DESCRIPTOR",
    "DESTROY",
    "DIAGNOSTICS",
    "DICTIONARY",
    "DISCONNECT",
    "DISTINCT",
    "DO",
    "DOMAIN",
    "DOUBLE",
    "DROP",
    "EACH",
    "ELEMENT",
    "ELSE",
    "ELSEIF",
    "END",
    "END-EXEC",
    "ENTRY_POINT",
    "EQUALS",
    "ESCAPE",
    "EXCEPT",
    "EXCEPTION",
    "EXECUTE",
    "EXISTS",
    "EXIT",
    "EXTERNAL",
    "EXTRACT",
    "FACTOR",
    "FALSE",
    "FILTER",
    "FIRST",
    "FLOAT",
    "FLOAT4",
    "FLOAT8",
    "FOR",
    "FOREIGN",
    "FROM",
    "FULL",
    "FUNCTION",
    "GENERAL",
    "GENERATOR",
    "GET",
    "GLOBAL",
    "GRANT",
    "GROUP",
    "GUID",
    "HAVING",
    "HOLD",
    "HOUR",
    "IDENTITY",
    "IEEEDOUBLE",
    "IEEESINGLE",
    "IF",
    "IGNORE",
    "IIF",
    "IMMEDIATE",
    "IN",
    "INACTIVE",
    "INDEX",
    "INITIALLY",
    "INNER",
    "INPUT",
    "INSENSITIVE",
    "INSERT",
    "INSTEAD",
    "INT",
    "INTEGER",
    "INTEGER1",
    "INTEGER2",
    "INTEGER4",
    "INTERSECT",
    "INTERVAL",
    "INTO",
    "IS",
    "ISOLATION",
    "JOIN",
    "KEY",
    "LAST",
    "LEADING",
    "LEAVE",
    "LEFT",
    "LESS",
    "LEVEL",
    "LIKE",
    "LIMIT",
    "LIST",
    "LOCAL",
    "LOGICAL",
    "LOGICAL1",
    "LONG",
    "LONGBINARY",
    "LONGCHAR",
    "LONGTEXT",
    "LOOP",
    "LOWER",
    "MATCH",
    "MEMO",
    "MERGE",
    "MINUTE",
    "MODIFY",
    "MONEY",
    "MONTH",
    "NAMES",
    "NATIONAL",
    "NATURAL",
    "NCHAR",
    "NEW",
    "NEW_TABLE",
    "NEXT",
    "NO",
    "NONE",
    "NOT",
    "NOTE",
    "NULL",
    "NULLIF",
    "NUMBER",
    "NUMERIC",
    "OBJECT",
    "OCTET_LENGTH",
    "OF",
    "OFF",
    "OLD",
    "OLD_TABLE",
    "OLEOBJECT",
    "ON",
    "ONLY",
    "OPERATION",
    "OPERATOR",
    "OPERATORS",
    "OR",
    "ORDER",
    "OTHERS",
    "OUTER",
    "OUTPUT",
    "OVERLAPS",
    "PAD",
    "PARAMETER",
    "PARAMETERS",
    "PARTIAL",
    "PASSWORD",
    "PATH",
    "PENDANT",
    "PLAN",
    "POSITION",
    "POSTFIX",
    "PREFIX",
    "PREORDER",
    "PREPARE",
    "PRESERVE",
    "PRIMARY",
    "PRIOR",
    "PRIVATE",
    "PRIVILEGES",
    "PROCEDURE",
    "PROTECTED",
    "READ",
    "REAL",
    "RECURSIVE",
    "REF",
    "REFERENCING",
    "RELATIVE",
    "REPLACE",
    "RESIGNAL",
    "RESTRICT",
    "RETAIN",
    "RETURN",
    "RETURNS",
    "REVOKE",
    "RIGHT",
    "ROLE",
    "ROLLBACK",
    "ROUTINE",
    "ROW",
    "ROWS",
    "SAVEPOINT",
    "SCHEMA",
    "SCROLL",
    "SEARCH",
    "SECOND",
    "SELECT",
    "SENSITIVE",
    "SEQUENCE",
    "SESSION",
    "SESSION_USER",
    "SET",
    "SHADOW",
    "SHARED",
    "SHORT",
    "SIGNAL",
    "SIMILAR",
    "SINGLE",
    "SIZE",
    "SMALLINT",
    "SNAPSHOT",
    "SOME",
    "SPACE",
    "SQLEXCEPTION",
    "SQLSTATE",
    "SQLWARNING",
    "START",
    "STATE",
    "STRING",
    "STRUCTURE",
    "SUBSTRING",
    "SUSPEND",
    "SWITCH",
    "SYMBOL",
    "SYSTEM_USER",
    "TABLE",
    "TEMPORARY",
    "TERM",
    "TEST",
    "TEXT",
    "THEN",
    "THERE",
    "TIME",
    "TIMESTAMP",
    "TIMEZONE_HOUR",
    "TIMEZONE_MINUTE",
    "TO",
    "TRAILING",
    "TRANSACTION",
    "TRANSLATE",
    "TRANSLATION",
    "TRIGGER",
    "TRIM",
    "TRUE",
    "TUPLE",
    "TYPE",
    "UNCOMMITTED",
    "UNDER",
    "UNION",
    "UNIQUE",
    "UNKNOWN",
    "UPDATE",
    "UPPER",
    "USAGE",
    "USER",
    "USING",
    "VALUE",
    "VARCHAR",
    "VARIABLE",
    "VARYING",
    "VIEW",
    "VIRTUAL",
    "VISIBLE",
    "WAIT",
    "WHEN",
    "WHERE",
    "WHILE",
    "WITH",
    "WITHOUT",
    "WORK",
    "WRITE",
    "YEAR",
    "YESNO",
    "ZONE",
};

static_assert(std::is_sorted(SqlReservedWords.begin(), SqlReservedWords.end()));

bool IsPlainNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

bool IsSqlReservedWord(std::string_view Name) {
    const auto first = Name.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    Name = Name.substr(first, Name.find_last_not_of(' ') - first + 1);
    std::string upper(Name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    if (upper[0] < 'A' || upper[0] > 'Z')
        return false;
    return std::binary_search(SqlReservedWords.begin(), SqlReservedWords.end(), upper);
}

std::string QuoteSqlName(std::string_view Name, bool Lower, [[maybe_unused]] bool DoubleQuote) {
    std::string name = Lower ? UserCollator().LowerW(Name) : std::string(Name);
    if (std::all_of(name.begin(), name.end(), IsPlainNameChar) && !IsSqlReservedWord(name))
        return name;
    // SQLite's form for both: a name in brackets cannot hold a "]".
    std::string quoted(1, '"');
    for (const char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    quoted += '"';
    return quoted;
}

} // namespace tarvo
