// Work databases: SQLite files opened or created, statements prepared with bound values, transactions
// and the engine's error texts. Names of tables and columns go through QuoteDbName; values are always
// bound, never pasted into statements.
#pragma once

#include "platform/Exception.h"
#include "platform/Files.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tarvo::platform {

class EDbError : public Exception {
public:
    // Busy: another connection held the database longer than the busy timeout; Unique: a row that a
    // unique index refuses.
    enum class TKind : uint8_t { Other, Busy, Unique };
    explicit EDbError(std::string message, TKind kind = TKind::Other)
        : Exception(std::move(message)), FKind(kind) {}
    TKind Kind() const { return FKind; }

private:
    TKind FKind;
};

// How long a connection waits for another one's lock before it reports the file in use.
constexpr int DbBusyTimeoutMs = 5000;

// The refusal of a text that holds a second statement after its first.
inline constexpr const char* OneStatementText = "SQL smí obsahovat jen jeden příkaz";

// The name in double quotes, inner quotes doubled.
std::string QuoteDbName(std::string_view name);

class TDbConnection;

class TDbStatement {
public:
    TDbStatement() = default;
    TDbStatement(TDbStatement&& o) noexcept : FDb(o.FDb), FStmt(o.FStmt) { o.FStmt = nullptr; }
    TDbStatement& operator=(TDbStatement&& o) noexcept;
    TDbStatement(const TDbStatement&) = delete;
    TDbStatement& operator=(const TDbStatement&) = delete;
    ~TDbStatement();

    bool Prepared() const { return FStmt != nullptr; }
    // True when prepared on that connection: a closed connection's handle stays taken while a statement
    // of it lives, so a later connection never passes for it.
    bool PreparedOn(const TDbConnection& db) const;
    // True when running it cannot change a database (the engine's own judgement of the statement).
    bool ReadsOnly() const;
    // Parameters count from 1.
    void BindNull(int i);
    void BindInt64(int i, int64_t v);
    void BindDouble(int i, double v);
    void BindText(int i, std::string_view utf8);
    // Without a copy: the text must stay unchanged until the statement has been stepped and its
    // parameters bound anew or cleared.
    void BindTextRef(int i, std::string_view utf8);
    // Bytes stored as they are (a BLOB), copied.
    void BindBlob(int i, std::string_view bytes);
    void ClearBindings();
    // True while a row is there; raises on failure.
    bool Step();
    // Ready to run again with new values.
    void Reset();

    // The index of a named parameter (":NAME" as written in the statement), 0 when it has none.
    int ParameterIndex(std::string_view name) const;

    enum class TStorage : uint8_t { Null, Integer, Real, Text, Blob };
    int ColumnCount() const;
    TStorage ColumnStorage(int i) const;
    // The type the table declares for a column read straight from it, "" for an expression.
    std::string ColumnDeclType(int i) const;
    bool ColumnNull(int i) const;
    int64_t ColumnInt64(int i) const;
    double ColumnDouble(int i) const;
    std::string ColumnText(int i) const;
    // The text without a copy, valid until the statement steps, resets or converts the column again.
    std::string_view ColumnTextView(int i) const;
    // The column's bytes without conversion (a BLOB as stored), valid as ColumnTextView's.
    std::string_view ColumnBlob(int i) const;
    // A column's storage with its number or text (Null: none) in one look at the column; the text is
    // valid as ColumnTextView's.
    struct TValue {
        TStorage Storage = TStorage::Null;
        int64_t Int = 0;
        double Real = 0;
        std::string_view Text;
    };
    TValue ColumnValue(int i) const;
    std::string ColumnName(int i) const;

private:
    friend class TDbConnection;
    TDbStatement(sqlite3* db, sqlite3_stmt* stmt) : FDb(db), FStmt(stmt) {}
    sqlite3* FDb = nullptr;
    sqlite3_stmt* FStmt = nullptr;
};

class TDbConnection {
public:
    enum class TOpen : uint8_t { ReadOnly, ReadWrite, Create };
    // Raises EDbError when the file cannot be opened (Create makes a missing one). A lock held by
    // another connection is waited for up to DbBusyTimeoutMs, then EDbError of kind Busy with the
    // file-in-use text is raised.
    TDbConnection(const std::string& fileName, TOpen mode);
    ~TDbConnection();
    TDbConnection(const TDbConnection&) = delete;
    TDbConnection& operator=(const TDbConnection&) = delete;

    // Runs statements without results; raises EDbError with the engine's text.
    void Exec(const std::string& sql);
    // False with the engine's text instead of raising.
    bool TryExec(const std::string& sql, std::string* error = nullptr);
    // One statement: a text with another statement after the first (beyond blanks, comments and ";")
    // raises EDbError with OneStatementText, never runs only the first.
    TDbStatement Prepare(const std::string& sql);
    // Called before every statement is prepared (a folder of dBASE tables registers new tables there).
    std::function<void()> BeforePrepare;
    // Rows changed by the last statement.
    int64_t Changes() const;

    // A collation the statements of this connection can name (COLLATE name): compare gives a negative,
    // zero or positive result for two UTF-8 texts.
    void CreateCollation(const std::string& name,
                         std::function<int(std::string_view, std::string_view)> compare);

    bool TableExists(std::string_view name);
    // User tables in creation order.
    std::vector<std::string> Tables();
    std::vector<std::string> Columns(std::string_view table);

    void SetBusyTimeout(int ms);
    // For a file that came from outside: its schema is not trusted (no functions of views or triggers
    // run with side effects) and its structure cannot be written through the connection.
    void Distrust();
    // False outside a transaction.
    bool InTransaction() const;

    bool ReadOnly() const { return FReadOnly; }
    const std::string& FileName() const { return FFileName; }
    std::string ErrorText() const;
    // The last call's error; empty when it succeeded.
    std::string LastError() const;
    sqlite3* Handle() const { return FDb; }

private:
    sqlite3* FDb = nullptr;
    std::string FFileName;
    bool FReadOnly = false;
    std::vector<std::unique_ptr<std::function<int(std::string_view, std::string_view)>>> FCollations;
};

// One transaction: Commit ends it; left without a commit (also by an exception) it is rolled back.
class TDbTransaction {
public:
    enum class TLock : uint8_t { Deferred, Immediate, Exclusive };
    explicit TDbTransaction(TDbConnection& db, TLock lock = TLock::Deferred);
    ~TDbTransaction();
    TDbTransaction(const TDbTransaction&) = delete;
    TDbTransaction& operator=(const TDbTransaction&) = delete;

    void Commit();

private:
    TDbConnection& FDb;
    bool FOpen = true;
};

// A part of the work that is whole or not at all, also inside a transaction: Release keeps its changes;
// left without a release (also by an exception) they are rolled back.
class TDbSavepoint {
public:
    explicit TDbSavepoint(TDbConnection& db);
    ~TDbSavepoint();
    TDbSavepoint(const TDbSavepoint&) = delete;
    TDbSavepoint& operator=(const TDbSavepoint&) = delete;

    void Release();

private:
    TDbConnection& FDb;
    bool FOpen = true;
};

// The reads of one pass in one transaction, so that the file is locked once for the pass and not again at
// every statement; nothing when there is no connection or it is in a transaction already. The pass only
// reads and ends by rolling back, also when left by an exception; a write inside it is a misuse, which is
// committed rather than lost.
class TDbReadPass {
public:
    explicit TDbReadPass(TDbConnection* db);
    ~TDbReadPass();
    TDbReadPass(const TDbReadPass&) = delete;
    TDbReadPass& operator=(const TDbReadPass&) = delete;

private:
    TDbConnection* FDb = nullptr;
};

// Writes a whole database file atomically (WriteFileAtomicByName). The older database of the name is
// settled first and locked exclusively until the new file has taken its name: its hot journal is rolled
// back into it and a write-ahead log is checkpointed and removed, so that neither is ever applied to the
// new file. The side files of an older file that is no database are removed; one in use raises the
// file-in-use EDbError and stays as it was.
void WriteDbFileAtomic(const std::string& fileName, const TWriteNamedContent& content,
                       TFileRights rights = TFileRights::Usual);
// Writes a whole database made by the SQL text (a schema and any rows) in one transaction, atomically as
// WriteDbFileAtomic; a failing statement raises EDbError and leaves an older file as it was.
void WriteDbFromSql(const std::string& fileName, const std::string& sql);

// The engine type of an Access 2000 database, the one the DGN database wizard asks for.
constexpr int32_t JetEngineType4 = 5;
// An empty work database, the program's form of an Access database: the engine type is accepted and has
// no effect (a work database has one format). An existing file raises EDbError and stays as it was unless
// deleteExisting, which deletes only a regular file (a link or folder is refused); the new file is created
// exclusively.
void CreateJetDatabase(const std::string& fileName, int32_t engineType, bool deleteExisting);

} // namespace tarvo::platform
