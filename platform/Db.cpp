/*
 * Wraps the SQLite C interface in owning C++ objects and turns its result codes into exceptions. A
 * connection prepares statements that keep its raw handle; values are bound, rows are stepped
 * through and columns are read until the statement is reset or destroyed. The guards for
 * transactions, savepoints and read passes begin in their constructors and undo unfinished work in
 * their destructors, where errors are swallowed, since a destructor must not throw. Whole-file
 * writing builds on these: content goes to a file under another name, which replaces the old
 * database while that one is locked.
 */
#include "platform/Db.h"

#include "platform/Path.h"

#include <sqlite3.h>

#include <cassert>
#include <cctype>
#include <memory>
#include <string_view>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace tarvo::platform {

namespace {

// The engine's failure as our error: a lock not had within the busy timeout is the file in use, a row
// refused by a unique index is told apart; Prefix goes before the engine's text.
[[noreturn]] void Fail(sqlite3* db, int rc, const std::string& prefix, const char* text = nullptr) {
    // A caller that has copied the engine's text passes it in, because further calls on the
    // connection may overwrite it; without a handle the code alone gives a general text.
    const std::string message = text ? text : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // Extended codes carry the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xFF is
    // 5, SQLITE_BUSY, so the variants of a busy database are caught too.
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
        throw EDbError(std::string(file ? file : "") + ": " + FileInUseText, EDbError::TKind::Busy);
    }
    // Compared with the whole extended code: the primary SQLITE_CONSTRAINT would also cover NOT
    // NULL, CHECK and foreign key refusals. This depends on the constructor turning extended codes
    // on.
    const bool unique = rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY;
    throw EDbError(prefix + message, unique ? EDbError::TKind::Unique : EDbError::TKind::Other);
}

// True when the rest of a text holds no statement: only blanks, ";" and comments, as SQLite reads
// them (an open "/*" runs to the end).
bool OnlyBlanksAndComments(std::string_view s) {
    // The loop header has no step: each branch moves i past what it recognised, or returns.
    for (size_t i = 0; i < s.size();) {
        if (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == ';') {
            ++i;
        } else if (s.compare(i, 2, "--") == 0) {
            const size_t end = s.find('\n', i);
            i = end == std::string_view::npos ? s.size() : end + 1;
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

// For example a"b becomes "a""b", which the engine reads as one identifier.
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
    // Moving onto itself would otherwise finalize the statement that is to be kept. Finalizing a
    // null statement does nothing, so an empty target needs no check.
    if (this != &o) {
        sqlite3_finalize(FStmt);
        FDb = o.FDb;
        FStmt = o.FStmt;
        o.FStmt = nullptr;
    }
    return *this;
}

// A moved-from statement still holds the connection's handle, so the statement pointer is tested
// as well.
bool TDbStatement::PreparedOn(const TDbConnection& db) const {
    return FStmt && FDb == db.Handle();
}

TDbStatement::~TDbStatement() {
    sqlite3_finalize(FStmt);
}

bool TDbStatement::ReadsOnly() const {
    return sqlite3_stmt_readonly(FStmt) != 0;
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

// The engine copies the text during the call, so the caller's buffer may go right after. A view
// with a null data pointer binds NULL, while an empty view with a real pointer binds an empty
// text.
void TDbStatement::BindText(int i, std::string_view utf8) {
    sqlite3_bind_text64(FStmt, i, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void TDbStatement::BindTextRef(int i, std::string_view utf8) {
    sqlite3_bind_text64(FStmt, i, utf8.data(), utf8.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void TDbStatement::BindBlob(int i, std::string_view bytes) {
    sqlite3_bind_blob64(FStmt, i, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
}

// Sets the parameters back to NULL; Reset alone keeps the values bound.
void TDbStatement::ClearBindings() {
    sqlite3_clear_bindings(FStmt);
}

bool TDbStatement::Step() {
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Copied before the reset, which is itself a call on the connection. The reset leaves the
    // failed statement ready to run again and ends its hold on the database before the exception
    // goes out.
    const std::string text = sqlite3_errmsg(FDb);
    sqlite3_reset(FStmt);
    Fail(FDb, rc, "", text.c_str());
}

void TDbStatement::Reset() {
    // The result is ignored: it repeats the failure of the last step, which Step has already
    // raised.
    sqlite3_reset(FStmt);
}

int TDbStatement::ColumnCount() const {
    return sqlite3_column_count(FStmt);
}

int TDbStatement::ParameterIndex(std::string_view name) const {
    // The colon is added here, so callers pass the bare name: "ID" finds ":ID". Upper and lower
    // case differ.
    return sqlite3_bind_parameter_index(FStmt, (":" + std::string(name)).c_str());
}

TDbStatement::TStorage TDbStatement::ColumnStorage(int i) const {
    // Ask for the storage before reading the value in another type: after a conversion the engine
    // no longer defines this answer.
    switch (sqlite3_column_type(FStmt, i)) {
    case SQLITE_INTEGER:
        return TStorage::Integer;
    case SQLITE_FLOAT:
        return TStorage::Real;
    case SQLITE_TEXT:
        return TStorage::Text;
    case SQLITE_BLOB:
        return TStorage::Blob;
    default:
        return TStorage::Null;
    }
}

std::string TDbStatement::ColumnDeclType(int i) const {
    const char* p = sqlite3_column_decltype(FStmt, i);
    return p ? p : "";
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
    // The text is fetched before its length: fetching may convert the value, and the byte count
    // must be that of the converted text. NULL and an empty text both come back empty; ColumnNull
    // tells them apart.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, i));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(FStmt, i))) : std::string();
}

std::string_view TDbStatement::ColumnTextView(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, i));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(FStmt, i))) : std::string_view();
}

std::string_view TDbStatement::ColumnBlob(int i) const {
    // The engine returns a null pointer for a blob of length zero as well, so it gives the same
    // empty view as NULL.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(FStmt, i));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(FStmt, i))) : std::string_view();
}

TDbStatement::TValue TDbStatement::ColumnValue(int i) const {
    // The column's value object read directly: safe as a connection is used by one thread at a time.
    sqlite3_value* v = sqlite3_column_value(FStmt, i);
    TValue r;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        r.Storage = TStorage::Integer;
        r.Int = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        r.Storage = TStorage::Real;
        r.Real = sqlite3_value_double(v);
        break;
    case SQLITE_NULL:
        break;
    default: {
        // The storage is noted before the text is fetched, and the length is taken after it. A
        // blob's bytes pass through the text call too, its Storage being what marks them as a
        // blob.
        r.Storage = sqlite3_value_type(v) == SQLITE_TEXT ? TStorage::Text : TStorage::Blob;
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (p)
            r.Text = std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v)));
        break;
    }
    }
    return r;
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
    if (sqlite3_open_v2(fileName.c_str(), &FDb, flags | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still hands out a handle that holds the error text. The text is
        // copied first and the handle closed here, because the destructor does not run when a
        // constructor throws.
        const std::string text = FDb ? sqlite3_errmsg(FDb) : "out of memory";
        sqlite3_close(FDb);
        FDb = nullptr;
        throw EDbError("Databázi nelze otevřít " + fileName + ": " + text);
    }
    // Makes the calls return detailed codes, from which Fail tells a unique index apart from other
    // constraints.
    sqlite3_extended_result_codes(FDb, 1);
    SetBusyTimeout(DbBusyTimeoutMs);
}

TDbConnection::~TDbConnection() {
    // This form of close lets statements outlive the connection object: the handle is released
    // when the last of them is finalized.
    sqlite3_close_v2(FDb);
}

void TDbConnection::SetBusyTimeout(int ms) {
    sqlite3_busy_timeout(FDb, ms);
}

void TDbConnection::Distrust() {
    // Both start at the opposite of the wanted value, so that a setting that did not take effect
    // is not mistaken for success when read back below.
    int defensive = 0, trusted = 1;
    if (sqlite3_db_config(FDb, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive) != SQLITE_OK ||
        sqlite3_db_config(FDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &trusted) != SQLITE_OK || defensive != 1 ||
        trusted != 0)
        throw EDbError("Databázi " + FFileName + " nelze otevřít bez důvěry v její schéma");
}

bool TDbConnection::InTransaction() const {
    // The engine leaves autocommit mode at a BEGIN or an outer SAVEPOINT and returns to it at the
    // end of the transaction.
    return sqlite3_get_autocommit(FDb) == 0;
}

void TDbConnection::Exec(const std::string& sql) {
    char* err = nullptr;
    // The statements run in order up to the first failure. Outside a transaction the ones before
    // it stay done.
    if (const int rc = sqlite3_exec(FDb, sql.c_str(), nullptr, nullptr, &err); rc != SQLITE_OK) {
        // The engine allocated the message; it is copied and freed before Fail throws.
        const std::string text = err ? err : sqlite3_errmsg(FDb);
        sqlite3_free(err);
        Fail(FDb, sqlite3_extended_errcode(FDb), "", text.c_str());
    }
}

bool TDbConnection::TryExec(const std::string& sql, std::string* error) {
    try {
        Exec(sql);
        return true;
    } catch (const EDbError& e) {
        // Other exceptions, such as running out of memory, still pass through.
        if (error)
            *error = e.Message();
        return false;
    }
}

TDbStatement TDbConnection::Prepare(const std::string& sql) {
    if (BeforePrepare)
        BeforePrepare();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // tail is set to where the first statement ends. A text of blanks and comments alone succeeds
    // with a null statement, for which Prepared() is false.
    if (const int rc = sqlite3_prepare_v2(FDb, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
        rc != SQLITE_OK)
        Fail(FDb, rc, sql + ": ");
    // Owned before the tail is checked, so that the exception below finalizes it.
    TDbStatement statement(FDb, stmt);
    // "SELECT 1; -- note" passes; "SELECT 1; DELETE FROM t" raises before either has run.
    if (!OnlyBlanksAndComments(std::string_view(sql).substr(static_cast<size_t>(tail - sql.c_str()))))
        throw EDbError(OneStatementText);
    return statement;
}

int64_t TDbConnection::Changes() const {
    return sqlite3_changes64(FDb);
}

void TDbConnection::CreateCollation(const std::string& name,
                                    std::function<int(std::string_view, std::string_view)> compare) {
    // The engine keeps the bare address of the function, so each one lives in its own allocation,
    // which stays put when the vector grows.
    FCollations.push_back(
        std::make_unique<std::function<int(std::string_view, std::string_view)>>(std::move(compare)));
    // Without captures the lambda converts to the C callback; the function comes back as its first
    // argument. The texts have lengths and no guaranteed terminator.
    const auto call = [](void* f, int na, const void* a, int nb, const void* b) {
        return (*static_cast<std::function<int(std::string_view, std::string_view)>*>(f))(
            std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
            std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)));
    };
    if (const int rc =
            sqlite3_create_collation(FDb, name.c_str(), SQLITE_UTF8, FCollations.back().get(), call);
        rc != SQLITE_OK)
        Fail(FDb, rc, "");
}

bool TDbConnection::TableExists(std::string_view name) {
    // NOCASE folds ASCII letters only, and views are not counted as tables.
    TDbStatement s = Prepare("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE");
    s.BindText(1, name);
    return s.Step();
}

std::vector<std::string> TDbConnection::Tables() {
    std::vector<std::string> names;
    // The underscore is escaped because LIKE takes it for any character: unescaped, a user table
    // named "sqlite3x" would be left out.
    TDbStatement s =
        Prepare("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' "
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

std::string TDbConnection::LastError() const {
    const int rc = sqlite3_errcode(FDb);
    // ROW and DONE are the normal results of a step, not errors.
    return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE ? std::string() : ErrorText();
}

// Transaction

TDbTransaction::TDbTransaction(TDbConnection& db, TLock lock) : FDb(db) {
    // A plain BEGIN takes no lock until the first read or write; IMMEDIATE takes the write lock at
    // once. If this raises, the destructor does not run and nothing is left to roll back.
    FDb.Exec(lock == TLock::Exclusive   ? "BEGIN EXCLUSIVE"
             : lock == TLock::Immediate ? "BEGIN IMMEDIATE"
                                        : "BEGIN");
}

TDbTransaction::~TDbTransaction() {
    // The engine may have ended it already (a failure that rolls back by itself).
    if (FOpen && FDb.InTransaction())
        sqlite3_exec(FDb.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void TDbTransaction::Commit() {
    FDb.Exec("COMMIT");
    // Reached only when the commit succeeded: after a busy COMMIT the transaction is still open
    // and can be committed again or is rolled back by the destructor.
    FOpen = false;
}

TDbSavepoint::TDbSavepoint(TDbConnection& db) : FDb(db) {
    // Nested savepoints can share the name, since the engine takes the innermost one that matches.
    // Outside a transaction this starts one.
    FDb.Exec("SAVEPOINT tarvo_cast");
}

TDbSavepoint::~TDbSavepoint() {
    if (FOpen) {
        // ROLLBACK TO undoes the changes but leaves the savepoint in place; the RELEASE after it
        // removes it.
        sqlite3_exec(FDb.Handle(), "ROLLBACK TO tarvo_cast", nullptr, nullptr, nullptr);
        sqlite3_exec(FDb.Handle(), "RELEASE tarvo_cast", nullptr, nullptr, nullptr);
    }
}

void TDbSavepoint::Release() {
    // Inside an outer transaction the changes still depend on that transaction's commit.
    FDb.Exec("RELEASE tarvo_cast");
    FOpen = false;
}

TDbReadPass::TDbReadPass(TDbConnection* db) {
    // A refused BEGIN is not raised: FDb stays null, the pass reads without a common transaction
    // and the destructor has nothing to end.
    if (db && !db->InTransaction() && db->TryExec("BEGIN"))
        FDb = db;
}

TDbReadPass::~TDbReadPass() {
    if (!FDb || !FDb->InTransaction())
        return;
    // Without a schema name the engine reports the highest state over all attached databases.
    const bool wrote = sqlite3_txn_state(FDb->Handle(), nullptr) == SQLITE_TXN_WRITE;
    assert(!wrote && "a read pass writes nothing");
    sqlite3_exec(FDb->Handle(), wrote ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
}

// The atomic database write

namespace {

// The files the engine keeps beside a database while it writes.
void RemoveSideFiles(const std::string& fileName) {
    // A missing side file is the usual case, so the results are ignored.
    for (const char* side : {"-journal", "-wal", "-shm"})
        ::unlink((fileName + side).c_str());
}

} // namespace

void WriteDbFileAtomic(const std::string& fileName, const TWriteNamedContent& content, TFileRights rights) {
    // Expanded once, so that the lock, the side files and the rename all concern the same path.
    const std::string target = ExpandFileName(fileName);
    WriteFileAtomicByName(target, content, rights, [&target](const std::function<int()>& rename) {
        // Declared before the lock and so destroyed after it: the transaction must end while its
        // connection still exists. Both live until the rename has returned.
        std::unique_ptr<TDbConnection> older;
        std::unique_ptr<TDbTransaction> lock;
        if (FileExists(target)) {
            try {
                older = std::make_unique<TDbConnection>(target, TDbConnection::TOpen::ReadWrite);
                // Leaving write-ahead logging checkpoints the log and removes it; reading under the
                // exclusive lock rolls a hot journal back.
                older->Exec("PRAGMA journal_mode=DELETE");
                lock = std::make_unique<TDbTransaction>(*older, TDbTransaction::TLock::Exclusive);
            } catch (const EDbError& e) {
                // A database in use stops the write before the rename. Other failures mean that
                // the old file cannot be settled as a database, and it is replaced without a lock.
                if (e.Kind() == EDbError::TKind::Busy)
                    throw;
                // The transaction goes first, as it refers to the connection.
                lock.reset();
                older.reset();
            }
        }
        // Side files that no database settled would be applied to the new file.
        if (!lock)
            RemoveSideFiles(target);
        return rename();
    });
}

void WriteDbFromSql(const std::string& fileName, const std::string& sql) {
    WriteDbFileAtomic(fileName, [&sql](const std::string& unique) {
        TDbConnection db(unique, TDbConnection::TOpen::Create);
        // The text runs inside this transaction, so a BEGIN of its own would fail. The commit and
        // the closing of the connection both come before the file takes its final name.
        TDbTransaction t(db);
        db.Exec(sql);
        t.Commit();
    });
}

void CreateJetDatabase(const std::string& fileName, int32_t /*engineType*/, bool deleteExisting) {
    const auto fail = [&](const std::string& why) {
        throw EDbError("Databázi nelze založit " + fileName + ": " + why);
    };
    struct stat st {};
    // lstat looks at the name itself, so a link is seen as a link, even a dangling one, and
    // refused below.
    if (::lstat(fileName.c_str(), &st) == 0) {
        if (!deleteExisting)
            fail("soubor již existuje");
        if (!S_ISREG(st.st_mode))
            fail("není to soubor");
        if (::unlink(fileName.c_str()) != 0)
            fail(std::strerror(errno));
    }
    // O_EXCL makes the call fail if something has taken the name since the check above.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        fail(std::strerror(errno));
    ::close(fd);
    try {
        // The engine accepts a file of zero bytes as an empty database, so it is opened without
        // the Create mode. The temporary connection closes at the end of this statement.
        TDbConnection(fileName, TDbConnection::TOpen::ReadWrite).Exec("PRAGMA user_version = 0");
    } catch (...) {
        ::unlink(fileName.c_str()); // the file made here goes, so that a retry can make it
        throw;
    }
}

} // namespace tarvo::platform
