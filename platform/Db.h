// Work databases: SQLite files opened or created, statements prepared with bound values, transactions
// and the engine's error texts. Names of tables and columns go through QuoteDbName; values are always
// bound, never pasted into statements.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tarvo::platform {

class EDbError : public Exception {
public:
    using Exception::Exception;
};

// The name in double quotes, inner quotes doubled.
std::string QuoteDbName(std::string_view name);

class TDbStatement {
public:
    TDbStatement() = default;
    TDbStatement(TDbStatement&& o) noexcept : FDb(o.FDb), FStmt(o.FStmt) { o.FStmt = nullptr; }
    TDbStatement& operator=(TDbStatement&& o) noexcept;
    TDbStatement(const TDbStatement&) = delete;
    TDbStatement& operator=(const TDbStatement&) = delete;
    ~TDbStatement();

    bool Prepared() const { return FStmt != nullptr; }
    // Parameters count from 1.
    void BindNull(int i);
    void BindInt64(int i, int64_t v);
    void BindDouble(int i, double v);
    void BindText(int i, std::string_view utf8);
    // Without a copy: the text must stay unchanged until the statement has been stepped and its
    // parameters bound anew or cleared.
    void BindTextRef(int i, std::string_view utf8);
    void ClearBindings();
    // True while a row is there; raises on failure.
    bool Step();
    // Ready to run again with new values.
    void Reset();

    int ColumnCount() const;
    bool ColumnNull(int i) const;
    int64_t ColumnInt64(int i) const;
    double ColumnDouble(int i) const;
    std::string ColumnText(int i) const;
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
    // Raises EDbError when the file cannot be opened (Create makes a missing one).
    TDbConnection(const std::string& fileName, TOpen mode);
    ~TDbConnection();
    TDbConnection(const TDbConnection&) = delete;
    TDbConnection& operator=(const TDbConnection&) = delete;

    // Runs statements without results; raises EDbError with the engine's text.
    void Exec(const std::string& sql);
    // False with the engine's text instead of raising.
    bool TryExec(const std::string& sql, std::string* error = nullptr);
    TDbStatement Prepare(const std::string& sql);
    // Rows changed by the last statement.
    int64_t Changes() const;

    bool TableExists(std::string_view name);
    // User tables in creation order.
    std::vector<std::string> Tables();
    std::vector<std::string> Columns(std::string_view table);

    bool ReadOnly() const { return FReadOnly; }
    const std::string& FileName() const { return FFileName; }
    std::string ErrorText() const;
    sqlite3* Handle() const { return FDb; }

private:
    sqlite3* FDb = nullptr;
    std::string FFileName;
    bool FReadOnly = false;
};

} // namespace tarvo::platform
