#include "platform/Db.h"

#include <sqlite3.h>

namespace tarvo::platform {

namespace {

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
    throw EDbError(what + (db ? std::string(": ") + sqlite3_errmsg(db) : std::string()));
}

} // namespace

std::string QuoteDbName(std::string_view name) {
    std::string q = "\"";
    for (char c : name) {
        q += c;
        if (c == '"')
            q += '"';
    }
    return q + '"';
}

// Statement

TDbStatement& TDbStatement::operator=(TDbStatement&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(FStmt);
        FDb = o.FDb;
        FStmt = o.FStmt;
        o.FStmt = nullptr;
    }
    return *this;
}

TDbStatement::~TDbStatement() {
    sqlite3_finalize(FStmt);
}

void TDbStatement::BindNull(int i) {
    sqlite3_bind_null(FStmt, i);
}

void TDbStatement::BindInt64(int i, int64_t v) {
    sqlite3_bind_int64(FStmt, i, v);
}

void TDbStatement::BindDouble(int i, double v) {
    sqlite3_bind_double(FStmt, i, v);
}

void TDbStatement::BindText(int i, std::string_view utf8) {
    sqlite3_bind_text64(FStmt, i, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void TDbStatement::BindTextRef(int i, std::string_view utf8) {
    sqlite3_bind_text64(FStmt, i, utf8.data(), utf8.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void TDbStatement::ClearBindings() {
    sqlite3_clear_bindings(FStmt);
}

bool TDbStatement::Step() {
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const std::string text = sqlite3_errmsg(FDb);
    sqlite3_reset(FStmt);
    throw EDbError(text);
}

void TDbStatement::Reset() {
    sqlite3_reset(FStmt);
}

int TDbStatement::ColumnCount() const {
    return sqlite3_column_count(FStmt);
}

bool TDbStatement::ColumnNull(int i) const {
    return sqlite3_column_type(FStmt, i) == SQLITE_NULL;
}

int64_t TDbStatement::ColumnInt64(int i) const {
    return sqlite3_column_int64(FStmt, i);
}

double TDbStatement::ColumnDouble(int i) const {
    return sqlite3_column_double(FStmt, i);
}

std::string TDbStatement::ColumnText(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, i));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(FStmt, i))) : std::string();
}

std::string TDbStatement::ColumnName(int i) const {
    const char* p = sqlite3_column_name(FStmt, i);
    return p ? p : "";
}

// Connection

TDbConnection::TDbConnection(const std::string& fileName, TOpen mode)
    : FFileName(fileName), FReadOnly(mode == TOpen::ReadOnly) {
    // The engine counts no memory statistics (set before its start; a refusal when it has started
    // already changes nothing).
    static const bool noStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)noStatistics;
    const int flags = mode == TOpen::ReadOnly    ? SQLITE_OPEN_READONLY
                      : mode == TOpen::ReadWrite ? SQLITE_OPEN_READWRITE
                                                 : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // A connection is used by one thread at a time: it takes no lock of its own per call.
    if (sqlite3_open_v2(fileName.c_str(), &FDb, flags | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        const std::string text = FDb ? sqlite3_errmsg(FDb) : "out of memory";
        sqlite3_close(FDb);
        FDb = nullptr;
        throw EDbError("Databázi nelze otevřít " + fileName + ": " + text);
    }
    sqlite3_extended_result_codes(FDb, 1);
}

TDbConnection::~TDbConnection() {
    sqlite3_close_v2(FDb);
}

void TDbConnection::Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(FDb, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string text = err ? err : sqlite3_errmsg(FDb);
        sqlite3_free(err);
        throw EDbError(text);
    }
}

bool TDbConnection::TryExec(const std::string& sql, std::string* error) {
    try {
        Exec(sql);
        return true;
    } catch (const EDbError& e) {
        if (error)
            *error = e.Message();
        return false;
    }
}

TDbStatement TDbConnection::Prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(FDb, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        Fail(FDb, sql);
    return TDbStatement(FDb, stmt);
}

int64_t TDbConnection::Changes() const {
    return sqlite3_changes64(FDb);
}

bool TDbConnection::TableExists(std::string_view name) {
    TDbStatement s = Prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE");
    s.BindText(1, name);
    return s.Step();
}

std::vector<std::string> TDbConnection::Tables() {
    std::vector<std::string> names;
    TDbStatement s = Prepare("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' "
                             "ESCAPE '\\' ORDER BY rowid");
    while (s.Step())
        names.push_back(s.ColumnText(0));
    return names;
}

std::vector<std::string> TDbConnection::Columns(std::string_view table) {
    std::vector<std::string> names;
    TDbStatement s = Prepare("SELECT name FROM pragma_table_info(?1)");
    s.BindText(1, table);
    while (s.Step())
        names.push_back(s.ColumnText(0));
    return names;
}

std::string TDbConnection::ErrorText() const {
    return sqlite3_errmsg(FDb);
}

} // namespace tarvo::platform
