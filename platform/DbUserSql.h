// SQL that users type or keep in query files, run over a work database without the power to change
// it: a second connection opened read-only and told to take no writes, with an authorizer that lets
// only reading statements, reads and functions through, and one statement per text. The constructs of
// Jet SQL that older stored queries use are translated into SQLite's dialect, and the Jet functions
// they call are registered on the connection; what the translation cannot carry over is refused with
// a message that names it, never changed silently.
#pragma once

#include "platform/Db.h"
#include "platform/DbQuery.h"

#include <functional>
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

// IIf, Nz, Switch, Format, UCase, Len, Left and Right (as JetLeft and JetRight, since LEFT and RIGHT
// are keywords of SQLite; the translation renames their calls), Mid, Val, CStr, CLng, CInt and CDbl.
void RegisterJetFunctions(TDbConnection& db);

// The one guard of every connection that runs the user's SQL: the Jet functions registered, and from
// now on statements may only read. A write, ATTACH, a pragma or a new object is refused when it is
// prepared with the engine's authorisation text; of the functions only SQLite's core ones that compute
// and the Jet functions pass, any other (load_extension, fts3_tokenizer, readfile, ...) is refused
// with FunctionRefusal. While *bypass is true (the owner's own set-up) everything passes.
void GuardUserSql(TDbConnection& db, const bool* bypass = nullptr);

// "Funkce <name> není v dotazu povolena".
std::string FunctionRefusal(std::string_view name);

// The connection for the user's SQL over the database file: read-only, query_only and guarded.
// Raises EDbError when the file cannot be opened.
std::unique_ptr<TDbConnection> OpenUserSqlConnection(const std::string& fileName);

// The same over a database in memory that fill gives its tables first (a copy of an outside file).
std::unique_ptr<TDbConnection> OpenUserSqlCopy(const std::function<void(TDbConnection&)>& fill);

// The text translated and prepared as one statement; a second statement after it (beyond a closing
// ";") is refused. Raises EDbError with the database's own text (a refused statement: its
// authorisation text; a refused function: FunctionRefusal).
TDbStatement PrepareUserSql(TDbConnection& db, std::string_view sql);

// A query of the user's over such a connection: its text goes through PrepareUserSql. A text without a
// statement leaves it closed.
// Parameters set on it are bound as on any query (the program's own texts on the same query use them).
class TUserSqlQuery : public TDbQuery {
public:
    void Open() override;
};

} // namespace tarvo::platform
