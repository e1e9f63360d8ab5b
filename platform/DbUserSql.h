// SQL that users type or keep in query files, run over a work database without the power to change
// it: a second connection opened read-only and told to take no writes, with an authorizer that lets
// only reading statements, reads and functions through, and one statement per text. The constructs of
// Jet SQL that older stored queries use are translated into SQLite's dialect, and the Jet functions
// they call are registered on the connection; what the translation cannot carry over is refused with
// a message that names it, never changed silently.
#pragma once

#include "platform/Db.h"
#include "platform/DbQuery.h"

#include <memory>
#include <string>
#include <string_view>

namespace tarvo::platform {

// The text of a refused construct: "Konstrukci Jet SQL nelze převést: " and the construct.
std::string JetRefusal(std::string_view construct);

// `&` as `||`, the patterns of LIKE with `*` and `?` as `%` and `_`, `#date#` as an ISO date text,
// `TOP n` of the outer SELECT as LIMIT n, the calls of Left and Right as JetLeft and JetRight,
// DISTINCTROW as DISTINCT and the Jet type names of a CAST as SQLite's. Texts in quotes, names in
// brackets and comments are kept, and nothing inside them is translated; the LIMIT goes before a
// trailing comment. Raises EDbError (JetRefusal) for a crosstab, an outside database named by IN, a
// path of the program spliced in ("[$SQLVFK$]"), a TOP of an inner SELECT or with PERCENT, a LIKE
// pattern with a character class, and a date it cannot read.
std::string TranslateJetSql(std::string_view sql);

// From now on the connection's statements may only read: anything else (a write, ATTACH, a pragma, a
// new object, load_extension) is refused when it is prepared, with the engine's authorisation text.
// While *bypass is true (the owner's own set-up) everything passes.
void AllowOnlyReading(TDbConnection& db, const bool* bypass = nullptr);

// IIf, Nz, Switch, Format, UCase, Len, Left and Right (as JetLeft and JetRight, since LEFT and RIGHT
// are keywords of SQLite; the translation renames their calls), Mid, Val, CStr, CLng, CInt and CDbl.
void RegisterJetFunctions(TDbConnection& db);

// The connection for the user's SQL over the database file: read-only, query_only, reading
// statements only, the Jet functions registered. Raises EDbError when the file cannot be opened.
std::unique_ptr<TDbConnection> OpenUserSqlConnection(const std::string& fileName);

// The text translated and prepared as one statement; a second statement after it (beyond a closing
// ";") is refused. Raises EDbError with the database's own text (a refused statement: its
// authorisation text).
TDbStatement PrepareUserSql(TDbConnection& db, std::string_view sql);

// A query of the user's over such a connection: its text goes through PrepareUserSql. A text without a
// statement leaves it closed.
class TUserSqlQuery : public TDbDataSet {
public:
    std::string SQL;
    void Open() override;
};

} // namespace tarvo::platform
