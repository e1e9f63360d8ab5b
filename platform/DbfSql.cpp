/*
 * Makes the dBASE files of a folder readable as SQLite virtual tables. TDbfFolderDb keeps the map
 * from table name to file and hands itself to the module, so a name has to be in the map before
 * its CREATE VIRTUAL TABLE runs and Connect asks for it. Connect reads just the structure and
 * declares the columns; the records are read when Open makes the first cursor. BestIndex and
 * Filter then choose between a walk over the live records and a lookup in a sorted column index.
 * Column and the index both take their values from ValueOf, so what is searched and what is
 * returned agree.
 */
#include "platform/DbfSql.h"

#include "platform/DbUserSql.h"
#include "platform/Dbf.h"
#include "platform/Utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace tarvo::platform {

namespace {

constexpr const char* ModuleName = "dbf";

enum class TColKind : uint8_t { Integer, Real, Text, Date, Logical };

// Decides the declared type, the comparison and the index order of a column. An N field of length
// 10 is Integer with 0 decimals and Real with 2. Whole numbers of up to 18 characters fit in
// int64_t; longer ones become Real.
TColKind KindOf(const TDbfField& f) {
    switch (f.Type) {
    case 'N':
    case 'F':
        return f.Decimals > 0 || f.Length > 18 ? TColKind::Real : TColKind::Integer;
    case 'I':
    case '+':
        return TColKind::Integer;
    case 'O':
    case 'Y':
        return TColKind::Real;
    case 'D':
        return TColKind::Date;
    case 'L':
        return TColKind::Logical;
    default:
        return TColKind::Text;
    }
}

const char* DeclType(TColKind k) {
    switch (k) {
    case TColKind::Integer:
    case TColKind::Logical:
        return "INTEGER";
    case TColKind::Real:
        return "REAL";
    default:
        return "TEXT";
    }
}

// A column value as the virtual table gives it; nullopt is NULL.
struct TColValue {
    int64_t I = 0;
    double D = 0;
    std::string S;
};

// Zero padding to fixed widths makes text order equal date order, which CompareValues relies on: 7
// March 2024 gives "2024-03-07".
std::string IsoDate(const TDate& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
    return buf;
}

std::optional<TColValue> ValueOf(const TDbfTable& t, uint32_t rec, int32_t field, TColKind kind) {
    if (t.IsNull(rec, field))
        return std::nullopt;
    TColValue v;
    switch (kind) {
    case TColKind::Integer:
    case TColKind::Real: {
        if (!t.AsNumber(rec, field, v.D))
            return std::nullopt;
        // Integer columns are read through the double as well, and a fraction is cut towards zero.
        v.I = static_cast<int64_t>(v.D);
        return v;
    }
    case TColKind::Logical:
        v.I = t.AsBoolean(rec, field) ? 1 : 0;
        return v;
    case TColKind::Date: {
        const TDate d = t.AsDate(rec, field);
        // A date that is not valid reads as NULL, so it also stays out of the index.
        if (!d.Valid())
            return std::nullopt;
        v.S = IsoDate(d);
        return v;
    }
    case TColKind::Text:
        v.S = t.AsString(rec, field);
        return v;
    }
    return std::nullopt;
}

// BuildIndex sorts with this order and Filter searches with it. The two must stay the same, or the
// binary search misses rows.
int CompareValues(const TColValue& a, const TColValue& b, TColKind kind) {
    switch (kind) {
    case TColKind::Integer:
    case TColKind::Logical:
        return a.I < b.I ? -1 : a.I > b.I ? 1 : 0;
    case TColKind::Real:
        return a.D < b.D ? -1 : a.D > b.D ? 1 : 0;
    default:
        return a.S.compare(b.S);
    }
}

struct TDbfVtab : sqlite3_vtab {
    std::string FileName;
    // Null until a load has succeeded, and shared by all cursors of the table afterwards.
    std::unique_ptr<TDbfTable> Table; // read at the first cursor
    std::vector<TColKind> Kinds;
    std::vector<uint32_t> Live; // records not deleted
    // Per column, the live records with a value, in the order of the value; built on first use.
    std::vector<std::vector<uint32_t>> Index;
    // Runs parallel to Index: IndexValues[c][i] is the value of record Index[c][i]. A column
    // without any value is the exception: its Index holds one marker and its values stay empty.
    std::vector<std::vector<TColValue>> IndexValues;

    void Load() {
        if (Table)
            return;
        // The reader may throw. Table is set as the last step, so a failed load leaves it null and
        // the next Open tries again.
        auto t = std::make_unique<TDbfTable>(FileName);
        Live.clear();
        for (uint32_t r = 0; r < t->RecordCount(); ++r)
            if (!t->Deleted(r))
                Live.push_back(r);
        Index.assign(Kinds.size(), {});
        IndexValues.assign(Kinds.size(), {});
        Table = std::move(t);
    }

    // Leaves NULLs out, since an SQL equality does not match them. Live records 0 to 3 with the
    // values 5, NULL, 2, 5 give Index {2, 0, 3} and IndexValues {2, 5, 5}.
    void BuildIndex(int col) {
        if (!Index[col].empty() || Live.empty())
            return;
        std::vector<std::pair<TColValue, uint32_t>> rows;
        for (uint32_t r : Live)
            if (auto v = ValueOf(*Table, r, col, Kinds[col]))
                rows.emplace_back(std::move(*v), r);
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            return CompareValues(a.first, b.first, Kinds[col]) < 0;
        });
        for (auto& [v, r] : rows) {
            Index[col].push_back(r);
            IndexValues[col].push_back(std::move(v));
        }
        // The marker is not a record number. Filter searches IndexValues, which is empty here, and
        // so does not reach it.
        if (Index[col].empty())
            Index[col].push_back(UINT32_MAX); // no value at all: marks the index as built
    }
};

struct TDbfCursor : sqlite3_vtab_cursor {
    std::vector<uint32_t> Rows;
    bool All = true; // Rows unused: every live record
    // A position in Live or Rows, not a record number; Record translates it.
    size_t Pos = 0;
};

TDbfVtab& Vtab(sqlite3_vtab* p) {
    return *static_cast<TDbfVtab*>(p);
}

// SQLite frees zErrMsg itself, so the text must come from its own allocator, and an earlier
// message is freed first. The "%s" keeps percent signs in the text from being read as a format.
int SetError(sqlite3_vtab* vt, const std::string& text) {
    sqlite3_free(vt->zErrMsg);
    vt->zErrMsg = sqlite3_mprintf("%s", text.c_str());
    return SQLITE_ERROR;
}

// Serves both creating and connecting. SQLite passes the new table's name in argv[2], and the file
// is looked up by it, so no path stands in the SQL.
int Connect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out, char** err) {
    auto* owner = static_cast<TDbfFolderDb*>(aux);
    const std::string file = argc > 2 ? owner->FileOf(argv[2]) : std::string();
    if (file.empty()) {
        *err = sqlite3_mprintf("no dBASE table of the name %s", argc > 2 ? argv[2] : "");
        return SQLITE_ERROR;
    }
    auto vt = std::make_unique<TDbfVtab>();
    vt->FileName = file;
    std::string schema = "CREATE TABLE x(";
    try {
        const TDbfStructure st = ReadDbfStructure(file);
        // The field types as the reader sees them: its names and decimals.
        for (size_t i = 0; i < st.Fields.size(); ++i) {
            const TDbfFieldDesc& d = st.Fields[i];
            // Just the three members that KindOf looks at are filled in.
            TDbfField f;
            f.Type = d.FieldType;
            f.Length = d.FieldLength;
            f.Decimals = d.Decimals;
            vt->Kinds.push_back(KindOf(f));
            // Columns are declared in field order, because ValueOf later uses the column number as
            // the field number. A text field NAME and an N field QTY of length 5 without decimals
            // give NAME TEXT and QTY INTEGER.
            schema += (i ? ", " : "") + QuoteDbName(DbfDescName(d)) + " " + DeclType(vt->Kinds.back());
        }
    } catch (const std::exception& e) {
        *err = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    schema += ")";
    if (vt->Kinds.empty()) {
        *err = sqlite3_mprintf("%s has no fields", file.c_str());
        return SQLITE_ERROR;
    }
    // The unique_ptr frees the table on each failing return. After release it belongs to SQLite,
    // which gives it back through Disconnect.
    if (const int rc = sqlite3_declare_vtab(db, schema.c_str()); rc != SQLITE_OK)
        return rc;
    *out = vt.release();
    return SQLITE_OK;
}

int BestIndex(sqlite3_vtab* vt, sqlite3_index_info* info) {
    // idxNum is the message to Filter: 0 asks for a full scan, column + 1 for a lookup. An
    // equality on column 2 gives 3.
    info->idxNum = 0;
    info->estimatedCost = 1e6;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        // A negative iColumn is the rowid, which has no index here.
        if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ || c.iColumn < 0 ||
            c.iColumn >= static_cast<int>(Vtab(vt).Kinds.size()))
            continue;
        info->idxNum = c.iColumn + 1;
        // Makes the compared value arrive as argv[0] in Filter.
        info->aConstraintUsage[i].argvIndex = 1;
        info->aConstraintUsage[i].omit = 0; // the engine checks the equality again
        // Far below the cost of a scan, so the planner prefers the lookup, for instance on the
        // inner side of a join.
        info->estimatedCost = 10;
        info->estimatedRows = 10;
        break;
    }
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* vt) {
    // The cast matters: sqlite3_vtab is a plain C struct without a virtual destructor. The dBASE
    // file itself is left alone, also when the table is dropped.
    delete static_cast<TDbfVtab*>(vt);
    return SQLITE_OK;
}

int Open(sqlite3_vtab* vt, sqlite3_vtab_cursor** out) {
    // Exceptions are turned into error codes here and in the other callbacks that read records, as
    // they must not pass through SQLite's C code.
    try {
        Vtab(vt).Load();
    } catch (const std::exception& e) {
        return SetError(vt, e.what());
    }
    *out = new TDbfCursor();
    return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* cur) {
    delete static_cast<TDbfCursor*>(cur);
    return SQLITE_OK;
}

// The argument of an equality in the column's kind; nullopt when it cannot equal any value of it.
std::optional<TColValue> Argument(sqlite3_value* arg, TColKind kind, bool& anyRow) {
    anyRow = false;
    const int type = sqlite3_value_type(arg);
    // Equality with NULL is not true for any row, so there is no key and anyRow stays false.
    if (type == SQLITE_NULL)
        return std::nullopt;
    TColValue v;
    if (kind == TColKind::Text || kind == TColKind::Date) {
        if (type != SQLITE_TEXT) {
            anyRow = true; // a number against text: left to the engine's own comparison
            return std::nullopt;
        }
        v.S.assign(reinterpret_cast<const char*>(sqlite3_value_text(arg)),
                   static_cast<size_t>(sqlite3_value_bytes(arg)));
        return v;
    }
    // Text such as '5' may still equal a number after SQLite's own conversion, so each row is
    // offered and the engine decides.
    if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
        anyRow = true;
        return std::nullopt;
    }
    v.D = sqlite3_value_double(arg);
    if (kind == TColKind::Real)
        return v;
    // 2.5 gives no key, while 2.0 goes on and becomes the integer 2.
    if (type == SQLITE_FLOAT && v.D != std::floor(v.D))
        return std::nullopt; // no integer equals a fraction
    v.I = sqlite3_value_int64(arg);
    return v;
}

int Filter(sqlite3_vtab_cursor* cur, int idxNum, const char*, int argc, sqlite3_value** argv) {
    auto& c = *static_cast<TDbfCursor*>(cur);
    TDbfVtab& vt = Vtab(cur->pVtab);
    // SQLite may call Filter many times on one cursor, as in a join, so everything left from the
    // previous search is reset.
    c.Pos = 0;
    c.All = true;
    c.Rows.clear();
    if (idxNum <= 0 || argc < 1)
        return SQLITE_OK;
    const int col = idxNum - 1;
    bool anyRow = false;
    const std::optional<TColValue> key = Argument(argv[0], vt.Kinds[col], anyRow);
    if (anyRow)
        return SQLITE_OK;
    // From here an empty Rows means no result, which is what a missing key needs.
    c.All = false;
    if (!key)
        return SQLITE_OK;
    try {
        vt.BuildIndex(col);
    } catch (const std::exception& e) {
        return SetError(cur->pVtab, e.what());
    }
    const auto& values = vt.IndexValues[col];
    const auto less = [&](const TColValue& a, const TColValue& b) { return CompareValues(a, b, vt.Kinds[col]) < 0; };
    // With the values {2, 5, 5} and the key 5 the range covers positions 1 and 2; Index turns them
    // into record numbers.
    const auto [lo, hi] = std::equal_range(values.begin(), values.end(), *key, less);
    for (auto it = lo; it != hi; ++it)
        c.Rows.push_back(vt.Index[col][static_cast<size_t>(it - values.begin())]);
    std::sort(c.Rows.begin(), c.Rows.end()); // the stored order, as a scan gives it
    return SQLITE_OK;
}

size_t RowCount(const TDbfCursor& c, const TDbfVtab& vt) {
    return c.All ? vt.Live.size() : c.Rows.size();
}

// Pos must be below RowCount; SQLite checks Eof before it asks for a column or a rowid.
uint32_t Record(const TDbfCursor& c, const TDbfVtab& vt) {
    return c.All ? vt.Live[c.Pos] : c.Rows[c.Pos];
}

int Next(sqlite3_vtab_cursor* cur) {
    ++static_cast<TDbfCursor*>(cur)->Pos;
    return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* cur) {
    const auto& c = *static_cast<TDbfCursor*>(cur);
    return c.Pos >= RowCount(c, Vtab(cur->pVtab)) ? 1 : 0;
}

int Column(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int col) {
    const auto& c = *static_cast<TDbfCursor*>(cur);
    TDbfVtab& vt = Vtab(cur->pVtab);
    try {
        const std::optional<TColValue> v = ValueOf(*vt.Table, Record(c, vt), col, vt.Kinds[col]);
        if (!v) {
            sqlite3_result_null(ctx);
            return SQLITE_OK;
        }
        switch (vt.Kinds[col]) {
        case TColKind::Integer:
        case TColKind::Logical:
            sqlite3_result_int64(ctx, v->I);
            break;
        case TColKind::Real:
            sqlite3_result_double(ctx, v->D);
            break;
        default:
            // SQLITE_TRANSIENT makes SQLite copy the text, because v ends with this call.
            sqlite3_result_text64(ctx, v->S.data(), v->S.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
    return SQLITE_OK;
}

// Deleted records leave gaps: live records 0 and 2 have the rowids 1 and 3.
int Rowid(sqlite3_vtab_cursor* cur, sqlite3_int64* rowid) {
    const auto& c = *static_cast<TDbfCursor*>(cur);
    *rowid = static_cast<sqlite3_int64>(Record(c, Vtab(cur->pVtab))) + 1;
    return SQLITE_OK;
}

sqlite3_module MakeModule() {
    // Callbacks not set stay null. Without xUpdate SQLite treats the tables as read-only.
    sqlite3_module m{};
    m.iVersion = 1;
    m.xCreate = Connect;
    m.xConnect = Connect;
    m.xBestIndex = BestIndex;
    m.xDisconnect = Disconnect;
    m.xDestroy = Disconnect;
    m.xOpen = Open;
    m.xClose = Close;
    m.xFilter = Filter;
    m.xNext = Next;
    m.xEof = Eof;
    m.xColumn = Column;
    m.xRowid = Rowid;
    return m;
}

// SQLite keeps the pointer, not a copy, so the module must outlive every connection that uses it.
const sqlite3_module DbfModule = MakeModule();

// The error_code overload makes an entry that cannot be examined count as no table instead of
// throwing.
bool IsDbfFile(const std::filesystem::directory_entry& e) {
    std::error_code ec;
    return e.is_regular_file(ec) && UpperCaseUtf8(e.path().extension().string()) == ".DBF";
}

} // namespace

TDbfFolderDb::TDbfFolderDb(std::string folder) : FFolder(std::move(folder)) {
    std::error_code ec;
    if (!std::filesystem::is_directory(FFolder, ec))
        throw EDbError("Složka neexistuje: " + FFolder);
    FDb = std::make_unique<TDbConnection>(":memory:", TDbConnection::TOpen::Create);
    // The module keeps this pointer for Connect, so the object must stay at its address while the
    // connection lives.
    if (sqlite3_create_module_v2(FDb->Handle(), ModuleName, &DbfModule, this, nullptr) != SQLITE_OK)
        throw EDbError(FDb->ErrorText());
    // A query typed by the user neither writes nor attaches files; the folder's own registration of its
    // tables is let through while it runs.
    GuardUserSql(*FDb, &FRegistering);
    // The first registration is called directly; the hook set next repeats it before each prepared
    // statement.
    Refresh();
    FDb->BeforePrepare = [this] { Refresh(); };
}

// Members are destroyed in reverse order, so FDb closes while the map and the flag that its module
// and guard point to still exist.
TDbfFolderDb::~TDbfFolderDb() = default;

std::string TDbfFolderDb::FileOf(std::string_view name) const {
    const auto it = FFiles.find(UpperCaseUtf8(name));
    return it == FFiles.end() ? std::string() : it->second;
}

bool TDbfFolderDb::RegisterTable(std::string_view name, const std::string& fileName) {
    const std::string key = UpperCaseUtf8(name);
    if (key.empty() || FFiles.count(key))
        return false;
    // Entered before the statement runs, because Connect looks the file up during it. A failure
    // takes the entry out again, so the name is free for another try.
    FFiles[key] = fileName;
    // BeforePrepare is not called by Exec, so registering never recurses.
    std::string error;
    FRegistering = true;
    const bool ok = FDb->TryExec("CREATE VIRTUAL TABLE temp." + QuoteDbName(key) + " USING " + ModuleName, &error);
    FRegistering = false;
    if (!ok) {
        FFiles.erase(key);
        return false;
    }
    return true;
}

// Adds names and drops none. A file that fails to register is passed over and tried again at the
// next call.
void TDbfFolderDb::Refresh() {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(FFolder, ec))
        if (IsDbfFile(e))
            files.push_back(e.path());
    // Of A.DBF and a.dbf the upper-case name sorts first and gets the table A.
    std::sort(files.begin(), files.end()); // one of two names differing in case wins always
    for (const auto& f : files) {
        const std::string name = UpperCaseUtf8(f.stem().string());
        if (!FFiles.count(name))
            RegisterTable(name, f.string());
    }
}

std::vector<std::string> TDbfFolderDb::TableNames() const {
    std::vector<std::string> names;
    for (const auto& [name, file] : FFiles)
        names.push_back(name);
    return names;
}

} // namespace tarvo::platform
