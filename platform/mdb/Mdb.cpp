/*
 * Reads Access databases through mdbtools and copies their tables into another database. The
 * constructor opens the file and loads the table catalog, from which TableNames picks the user
 * tables. In ReadTable, mdbtools delivers each column as text in a bound buffer; FieldTypeOf
 * chooses the field type and ValueOf converts the text to it. CopyTo reads one whole table at a
 * time into a TDataSet and then inserts it row by row.
 */
#include "platform/mdb/Mdb.h"
#include "platform/Format.h" // LeadingDouble

#include "platform/Utf8.h"

#include <mdbtools.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace tarvo::platform {

namespace {

TFieldType FieldTypeOf(int colType) {
    switch (colType) {
    case MDB_BOOL:
        return TFieldType::ftBoolean;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return TFieldType::ftInteger;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return TFieldType::ftFloat;
    case MDB_MEMO:
        return TFieldType::ftMemo;
    // Dates land here too and stay text, as does any column type not named above.
    default:
        return TFieldType::ftString;
    }
}

// Dates as ISO 8601 text; a date of midnight as the date alone.
constexpr const char* DateFormat = "%Y-%m-%d %H:%M:%S";
constexpr std::string_view Midnight = " 00:00:00";

TFieldValue ValueOf(TFieldType type, bool date, const char* text, int len) {
    // Without this, an empty buffer would turn into 0 or, for a boolean, into true, since ""
    // differs from "0".
    if (len <= 0)
        return {};
    std::string s(text, static_cast<size_t>(len));
    // "2024-03-05 00:00:00" loses its last nine characters and becomes "2024-03-05". A text column
    // with the same ending is kept whole, because date is false for it.
    if (date && s.ends_with(Midnight))
        s.resize(s.size() - Midnight.size());
    switch (type) {
    case TFieldType::ftBoolean:
        return s != "0";
    case TFieldType::ftInteger:
        return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
    case TFieldType::ftFloat:
        return LeadingDouble(s);
    default:
        return s;
    }
}

} // namespace

struct TMdbFile::TImpl {
    MdbHandle* Mdb = nullptr;
};

TMdbFile::TMdbFile(const std::string& fileName) : FFileName(fileName), FImpl(std::make_unique<TImpl>()) {
    // Cleared so that an error left by an earlier call is not reported as the reason; if it is
    // still 0 after a failure, the file is taken for something other than an Access database.
    errno = 0;
    FImpl->Mdb = mdb_open(fileName.c_str(), MDB_NOFLAGS);
    if (!FImpl->Mdb) {
        const int err = errno;
        throw EDbError("Databázi " + fileName + " nelze otevřít: " +
                       (err != 0 ? std::string(std::strerror(err)) : std::string("není to databáze Access")));
    }
    mdb_set_date_fmt(FImpl->Mdb, DateFormat);
    if (!mdb_read_catalog(FImpl->Mdb, MDB_TABLE)) {
        // The destructor does not run when the constructor throws, so the handle is closed here.
        mdb_close(FImpl->Mdb);
        FImpl->Mdb = nullptr;
        throw EDbError("Databázi " + fileName + " nelze otevřít: katalog tabulek nelze přečíst");
    }
}

TMdbFile::~TMdbFile() {
    if (FImpl->Mdb)
        mdb_close(FImpl->Mdb);
}

std::vector<std::string> TMdbFile::TableNames() {
    std::vector<std::string> names;
    MdbHandle* mdb = FImpl->Mdb;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            names.emplace_back(entry->object_name);
    }
    return names;
}

void TMdbFile::ReadTable(const std::string& name, TDataSet& data) {
    std::string n = name;
    MdbTableDef* table = mdb_read_table_by_name(FImpl->Mdb, n.data(), MDB_TABLE);
    if (!table)
        throw EDbError("Tabulka " + name + " v databázi " + FFileName + " není");
    // Frees the table definition on every way out, including an exception while the rows are
    // stored.
    struct TGuard {
        MdbTableDef* T;
        ~TGuard() { mdb_free_tabledef(T); }
    } guard{table};
    mdb_read_columns(table);
    mdb_rewind_table(table);
    const unsigned cols = table->num_cols;
    // mdbtools keeps the addresses of these buffers and lengths and writes to them at each fetch,
    // so neither vector may be resized after binding.
    std::vector<std::vector<char>> bufs(cols, std::vector<char>(MDB_BIND_SIZE));
    std::vector<int> lens(cols, 0);
    std::vector<bool> dates(cols, false);
    // Reached only once the table is found, so an unknown name leaves the caller's data as it was.
    data.Close();
    data = TDataSet();
    for (unsigned c = 0; c < cols; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
        data.FieldDefs.push_back({col->name, FieldTypeOf(col->col_type), col->col_size});
        dates[c] = col->col_type == MDB_DATETIME;
        // mdbtools counts bound columns from 1, while the vectors and FieldDefs count from 0.
        mdb_bind_column(table, static_cast<int>(c + 1), bufs[c].data(), &lens[c]);
    }
    data.CreateDataSet();
    while (mdb_fetch_row(table)) {
        const int32_t row = data.Append();
        for (unsigned c = 0; c < cols; ++c)
            data.SetValue(row, static_cast<int32_t>(c),
                          ValueOf(data.FieldDefs[c].DataType, dates[c], bufs[c].data(), lens[c]));
    }
    if (data.RecordCount() > 0)
        data.SetRecNo(0);
}

void TMdbFile::CopyTo(TDbConnection& db) {
    for (const std::string& name : TableNames()) {
        TDataSet data;
        ReadTable(name, data);
        std::string create = "CREATE TABLE " + QuoteDbName(name) + " (";
        std::string insert = "INSERT INTO " + QuoteDbName(name) + " VALUES (";
        // Two fields give a column list of two quoted names without types, and "?, ?" for the
        // insert.
        for (int32_t i = 0; i < data.FieldCount(); ++i) {
            create += (i ? ", " : "") + QuoteDbName(data.Field(i).Name);
            insert += i ? ", ?" : "?";
        }
        db.Exec(create + ")");
        // One transaction for each table, so tables already committed stay when a later one fails.
        TDbTransaction tr(db);
        TDbStatement st = db.Prepare(insert + ")");
        for (int32_t r = 0; r < data.RecordCount(); ++r) {
            // Every parameter is bound anew for each row, a missing value as NULL, so nothing of
            // the previous row is carried over.
            for (int32_t i = 0; i < data.FieldCount(); ++i) {
                const TFieldValue& v = data.Value(r, i);
                if (const auto* s = std::get_if<std::string>(&v))
                    st.BindText(i + 1, *s);
                else if (const auto* n = std::get_if<int32_t>(&v))
                    st.BindInt64(i + 1, *n);
                else if (const auto* d = std::get_if<double>(&v))
                    st.BindDouble(i + 1, *d);
                else if (const auto* b = std::get_if<bool>(&v))
                    st.BindInt64(i + 1, *b ? 1 : 0);
                else
                    st.BindNull(i + 1);
            }
            st.Step();
            st.Reset();
        }
        tr.Commit();
    }
}

} // namespace tarvo::platform
