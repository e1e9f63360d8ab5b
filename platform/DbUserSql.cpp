/*
 * Takes queries written in the SQL of Jet (Microsoft Access) and prepares them for SQLite, for
 * reading only. The text enters at Open and goes to PrepareUserSql, where TranslateJetSql cuts it
 * into tokens, rewrites or refuses the Jet constructs and joins the tokens again. The connection
 * has to go through GuardUserSql beforehand: it registers the functions that translated text may
 * call and sets the authorizer that SQLite asks while it prepares a statement. The authorizer can
 * answer only with a code, so the name of a refused function reaches the error message through the
 * thread-local DeniedFunction. A Jet function's name must agree in the translation, the
 * registration and the list of allowed functions.
 */
#include "platform/DbUserSql.h"

#include "platform/Format.h"
#include "platform/Utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

namespace tarvo::platform {

std::string JetRefusal(std::string_view construct) {
    return "Konstrukci Jet SQL nelze převést: " + std::string(construct);
}

namespace {

// Callers count on this not returning. In JetTokens a missing "]" leaves j at npos, and j + 1
// would wrap to 0 and start the scan again from the beginning.
[[noreturn]] void RefuseJet(std::string_view construct) {
    throw EDbError(JetRefusal(construct));
}

// Bytes from 0x80 up belong to words, so a UTF-8 name with accents stays one token. The cast is
// needed because isalnum is undefined for a negative char.
bool IsJetWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Works byte by byte and serves comparisons with keywords, type names and "TRUE"; text that a
// query returns in capitals goes through UpperCaseUtf8 instead (UCase).
std::string JetUpper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// A token of the statement: a word, a number, a quoted text, a bracketed name, a date, a comment or one
// other character. Blanks between tokens are kept in Space.
struct TJetToken {
    // Word covers keywords, plain names and numbers alike; Text covers both kinds of quotes.
    // Operators are Other, one character each, so "<=" is two tokens with no blank between them.
    enum TKind { Word, Text, Name, Date, Comment, Other } Kind = Other;
    // The blanks before Body, not after it.
    std::string Space;
    // Keeps its delimiters (quotes, brackets, "#"), so Space and Body of all tokens joined in
    // order give the statement back unchanged. The translation empties Body to drop a token.
    std::string Body;
};

// Loses no character of the input, blanks and comments included. Quotes, brackets and dates are
// taken whole, so a keyword inside them is never translated; one that is not closed is refused.
std::vector<TJetToken> JetTokens(std::string_view sql) {
    std::vector<TJetToken> out;
    size_t i = 0;
    while (i < sql.size()) {
        TJetToken t;
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i])))
            t.Space += sql[i++];
        if (i >= sql.size()) {
            // Blanks at the very end have no token to precede, so they get one with an empty Body,
            // which Significant skips.
            if (!t.Space.empty())
                out.push_back(std::move(t));
            break;
        }
        const char c = sql[i];
        if (sql.compare(i, 2, "--") == 0 || sql.compare(i, 2, "/*") == 0) {
            // A comment runs to the line's end, or to "*/" (an open one to the end, as SQLite reads it).
            const bool line = sql[i + 1] == '-';
            size_t j = sql.find(line ? "\n" : "*/", i + 2);
            j = j == std::string_view::npos ? sql.size() : line ? j : j + 2;
            t.Kind = TJetToken::Comment;
            t.Body = sql.substr(i, j - i);
            i = j;
        } else if (c == '\'' || c == '"') {
            size_t j = i + 1;
            for (;; ++j) {
                if (j >= sql.size())
                    RefuseJet(std::string(1, c) + " bez konce");
                if (sql[j] == c) {
                    // A doubled quote stands for one quote inside the text: 'it''s' is a single
                    // token, and the scan steps over both characters.
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            t.Kind = TJetToken::Text;
            t.Body = sql.substr(i, j + 1 - i);
            i = j + 1;
        } else if (c == '[') {
            const size_t j = sql.find(']', i);
            if (j == std::string_view::npos)
                RefuseJet("[ bez konce");
            t.Kind = TJetToken::Name;
            t.Body = sql.substr(i, j + 1 - i);
            i = j + 1;
        } else if (c == '#') {
            const size_t j = sql.find('#', i + 1);
            if (j == std::string_view::npos)
                RefuseJet("# bez konce");
            t.Kind = TJetToken::Date;
            t.Body = sql.substr(i, j + 1 - i);
            i = j + 1;
        } else if (IsJetWordChar(c)) {
            size_t j = i;
            // Dots join the word, so "t.Top" is one token and does not match the keyword TOP;
            // "1.5" stays together as well.
            while (j < sql.size() && (IsJetWordChar(sql[j]) || sql[j] == '.'))
                ++j;
            t.Kind = TJetToken::Word;
            t.Body = sql.substr(i, j - i);
            i = j;
        } else {
            t.Body = std::string(1, c);
            ++i;
        }
        out.push_back(std::move(t));
    }
    return out;
}

// "#m/d/yyyy#" (Jet's own order), "#yyyy-mm-dd#" or "#d.m.yyyy#", with an optional time after a blank.
std::string DateText(const std::string& body) {
    // Cuts off the "#" at both ends. For "##" nothing is left, the scan below finds no five parts
    // and the date is refused.
    const std::string inner = body.substr(1, body.size() - 2);
    const size_t blank = inner.find(' ');
    const std::string date = inner.substr(0, blank);
    const std::string time = blank == std::string::npos ? "" : inner.substr(blank + 1);
    int a = 0, b = 0, c = 0;
    char s1 = 0, s2 = 0;
    int y = 0, m = 0, d = 0;
    // Both separators must be the same character, and that character decides the order of the
    // parts: "12/31/2024" is month first, "31.12.2024" day first, "2024-12-31" year first.
    if (std::sscanf(date.c_str(), "%d%c%d%c%d", &a, &s1, &b, &s2, &c) != 5 || s1 != s2)
        RefuseJet(body);
    if (s1 == '/')
        m = a, d = b, y = c;
    else if (s1 == '-')
        y = a, m = b, d = c;
    else if (s1 == '.')
        d = a, m = b, y = c;
    else
        RefuseJet(body);
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 0)
        RefuseJet(body);
    // ISO text with leading zeros compares and sorts in time order as plain text, and SQLite's
    // date functions read it.
    std::string text = Format("%.4d-%.2d-%.2d", {y, m, d});
    if (!time.empty()) {
        int hh = 0, mm = 0, ss = 0;
        // Seconds may be left out and are then 0: "#12/31/2024 8:05#" becomes '2024-12-31
        // 08:05:00'.
        const int n = std::sscanf(time.c_str(), "%d:%d:%d", &hh, &mm, &ss);
        if (n < 2 || hh > 23 || mm > 59 || ss > 59)
            RefuseJet(body);
        text += Format(" %.2d:%.2d:%.2d", {hh, mm, ss});
    }
    return "'" + text + "'";
}

// A LIKE pattern of Jet: * and ? become % and _; character classes have no counterpart.
std::string LikePattern(const std::string& body) {
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // The first and last characters are the quotes of the token. In between, "[" opens a
        // character class and "#" means one digit in Jet; SQLite's LIKE would compare both
        // literally and silently find other rows, so the query is refused.
        if (i > 0 && i + 1 < body.size() && (c == '[' || c == '#'))
            RefuseJet("LIKE " + body);
        out += c == '*' ? '%' : c == '?' ? '_' : c;
    }
    return out;
}

// Expects the name in capitals. Null means that the type is not in the table, and the caller then
// leaves the word as written.
const char* SqliteType(const std::string& jetType) {
    static const std::pair<const char*, const char*> types[] = {
        {"LONG", "INTEGER"},  {"SHORT", "INTEGER"}, {"BYTE", "INTEGER"}, {"COUNTER", "INTEGER"},
        {"YESNO", "INTEGER"}, {"BIT", "INTEGER"},   {"SINGLE", "REAL"},  {"DOUBLE", "REAL"},
        {"CURRENCY", "REAL"}, {"MEMO", "TEXT"},     {"DATETIME", "TEXT"}};
    for (const auto& [jet, sqlite] : types)
        if (jetType == jet)
            return sqlite;
    return nullptr;
}

// A bracketed name that is an absolute or drive path ("[/…", "[\\…", "[C:\\…", "[C:/…").
bool IsBracketedPath(std::string_view body) {
    // The token still carries its brackets; the front one is dropped so that the tests below see
    // the first character of the name.
    if (!body.empty() && body.front() == '[')
        body.remove_prefix(1);
    if (!body.empty() && (body[0] == '/' || body[0] == '\\'))
        return true;
    return body.size() >= 3 && std::isalpha(static_cast<unsigned char>(body[0])) && body[1] == ':' &&
           (body[2] == '\\' || body[2] == '/');
}

// A token that the statement is made of: no comment and no token emptied by the translation.
bool Significant(const TJetToken& k) {
    return !k.Body.empty() && k.Kind != TJetToken::Comment;
}

// Returns a pointer into t, from which callers compute the index (next - t.data()). It holds only
// while t neither grows nor shrinks, so the translation empties tokens and never erases them.
const TJetToken* NextJetToken(const std::vector<TJetToken>& t, size_t i) {
    for (size_t j = i + 1; j < t.size(); ++j)
        if (Significant(t[j]))
            return &t[j];
    return nullptr;
}

} // namespace

// One pass over the tokens changes their Body in place, looking ahead over blanks and comments;
// the text is joined at the end. What has no SQLite equivalent here raises EDbError by RefuseJet,
// so no half-translated statement comes out.
std::string TranslateJetSql(std::string_view sql) {
    std::vector<TJetToken> t = JetTokens(sql);
    std::optional<std::string> limit;
    int selects = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        TJetToken& k = t[i];
        if (k.Kind == TJetToken::Name) {
            // A bracketed file path: the stored queries' folder, its macro or what it became (an absolute or
            // drive path).
            if (JetUpper(k.Body).find("$SQLVFK$") != std::string::npos || IsBracketedPath(k.Body))
                RefuseJet(k.Body + " (cesta k souboru v SQL)");
            // Other bracketed names stay as they are, since SQLite reads "[name]" too.
            continue;
        }
        if (k.Kind == TJetToken::Date) {
            k.Body = DateText(k.Body);
            continue;
        }
        if (k.Kind == TJetToken::Other) {
            // "&" joins texts in Jet but is the bitwise AND in SQLite, which would turn both sides
            // into numbers.
            if (k.Body == "&")
                k.Body = "||";
            continue;
        }
        if (k.Kind != TJetToken::Word)
            continue;
        const std::string w = JetUpper(k.Body);
        const TJetToken* next = NextJetToken(t, i);
        if (w == "TRANSFORM" || w == "PIVOT")
            RefuseJet(k.Body);
        // The parenthesis has to follow directly: Left(a, 2) becomes JetLeft(a, 2), while LEFT
        // JOIN keeps its keyword. RegisterJetFunctions supplies both new names.
        if ((w == "LEFT" || w == "RIGHT") && next && next->Body == "(" && next->Space.empty()) {
            // Keywords of joins in SQLite: the functions go by other names.
            k.Body = w == "LEFT" ? "JetLeft" : "JetRight";
        } else if (w == "DISTINCTROW") {
            k.Body = "DISTINCT";
        } else if (w == "SELECT") {
            // Counts the SELECTs met so far, so that a TOP can be told to belong to the first one.
            ++selects;
        } else if (w == "LIKE" || w == "ALIKE") {
            k.Body = "LIKE";
            // Looks past comments for a text standing directly after LIKE: LIKE 'Nov*' becomes
            // LIKE 'Nov%'. A column, parenthesis or other token ends the search, and a pattern
            // computed there is not converted.
            for (size_t j = i + 1; j < t.size(); ++j)
                if (t[j].Kind == TJetToken::Text) {
                    t[j].Body = LikePattern(t[j].Body);
                    break;
                } else if (Significant(t[j])) {
                    break;
                }
        } else if (w == "IN" && next && next->Kind == TJetToken::Text) {
            // A text right after IN names another database file in Jet. The usual list or subquery
            // starts with "(" and does not come here.
            RefuseJet("IN " + next->Body);
        } else if (w == "TOP") {
            // Only the outer SELECT's TOP n has a LIMIT to become.
            if (selects != 1 || limit || !next || next->Kind != TJetToken::Word ||
                !std::all_of(next->Body.begin(), next->Body.end(),
                             [](char c) { return std::isdigit((unsigned char)c); }))
                RefuseJet("TOP");
            // Looks one token beyond the number, because a share of the rows cannot be written as
            // a LIMIT with a fixed count.
            const TJetToken* after = NextJetToken(t, static_cast<size_t>(next - t.data()));
            if (after && JetUpper(after->Body) == "PERCENT")
                RefuseJet("TOP PERCENT");
            // Copied before the tokens are emptied below, as next points at the one that holds the
            // number.
            limit = next->Body;
            const size_t n = static_cast<size_t>(next - t.data());
            // The blanks go together with the words, so SELECT TOP 5 a becomes SELECT a with a
            // single blank.
            k.Body.clear();
            k.Space.clear();
            t[n].Body.clear();
            t[n].Space.clear();
        } else if (w == "AS" && next && next->Kind == TJetToken::Word) {
            // A type name in CAST is followed by ")": CAST(x AS LONG) becomes CAST(x AS INTEGER).
            // An alias followed by a comma or FROM keeps its name.
            const TJetToken* after = NextJetToken(t, static_cast<size_t>(next - t.data()));
            if (after && after->Body == ")")
                if (const char* type = SqliteType(JetUpper(next->Body)))
                    t[static_cast<size_t>(next - t.data())].Body = type;
        }
    }
    // The LIMIT goes after the statement's last token, before a closing ";" and trailing comments.
    size_t last = t.size();
    // Without a TOP, last stays at t.size(), which no index below reaches, so the empty limit is
    // not read. With one, "SELECT TOP 5 * FROM t; -- x" gives "SELECT * FROM t LIMIT 5; -- x".
    if (limit)
        for (size_t i = 0; i < t.size(); ++i)
            if (Significant(t[i]) && t[i].Body != ";")
                last = i;
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        out += t[i].Space + t[i].Body;
        if (i == last)
            out += " LIMIT " + *limit;
    }
    return out;
}

// Reading only

namespace {

// SQLite's core scalar, date and time, mathematical, aggregate and window functions that only compute,
// and the Jet functions registered below; never the ones that load code, reveal or plant pointers, or touch
// files (load_extension, fts3_tokenizer, readfile, sqlite_*).
bool AllowedFunction(const char* name) {
    // A list of what is allowed, so a function that SQLite or an extension adds is refused until
    // it is named here. The LIKE operator runs as the function like and needs its entry too. A
    // function added to RegisterJetFunctions must be added here as well, or queries that use it
    // are refused.
    static const char* const names[] = {"abs",
                                        "changes",
                                        "char",
                                        "coalesce",
                                        "format",
                                        "glob",
                                        "hex",
                                        "ifnull",
                                        "iif",
                                        "instr",
                                        "last_insert_rowid",
                                        "length",
                                        "like",
                                        "likelihood",
                                        "likely",
                                        "lower",
                                        "ltrim",
                                        "max",
                                        "min",
                                        "nullif",
                                        "printf",
                                        "quote",
                                        "random",
                                        "randomblob",
                                        "replace",
                                        "round",
                                        "rtrim",
                                        "sign",
                                        "soundex",
                                        "substr",
                                        "substring",
                                        "total_changes",
                                        "trim",
                                        "typeof",
                                        "unicode",
                                        "unlikely",
                                        "upper",
                                        "zeroblob",
                                        "date",
                                        "time",
                                        "datetime",
                                        "julianday",
                                        "unixepoch",
                                        "strftime",
                                        "current_date",
                                        "current_time",
                                        "current_timestamp",
                                        "acos",
                                        "acosh",
                                        "asin",
                                        "asinh",
                                        "atan",
                                        "atan2",
                                        "atanh",
                                        "ceil",
                                        "ceiling",
                                        "cos",
                                        "cosh",
                                        "degrees",
                                        "exp",
                                        "floor",
                                        "ln",
                                        "log",
                                        "log10",
                                        "log2",
                                        "mod",
                                        "pi",
                                        "pow",
                                        "power",
                                        "radians",
                                        "sin",
                                        "sinh",
                                        "sqrt",
                                        "tan",
                                        "tanh",
                                        "trunc",
                                        "avg",
                                        "count",
                                        "group_concat",
                                        "sum",
                                        "total",
                                        "row_number",
                                        "rank",
                                        "dense_rank",
                                        "percent_rank",
                                        "cume_dist",
                                        "ntile",
                                        "lag",
                                        "lead",
                                        "first_value",
                                        "last_value",
                                        "nth_value",
                                        "IIf",
                                        "Nz",
                                        "Switch",
                                        "UCase",
                                        "Len",
                                        "JetLeft",
                                        "JetRight",
                                        "Mid",
                                        "Val",
                                        "CStr",
                                        "CLng",
                                        "CInt",
                                        "CDbl"};
    // Case is ignored, as SQLite does with function names; a null name is refused.
    return name && std::any_of(std::begin(names), std::end(names),
                               [name](const char* n) { return sqlite3_stricmp(n, name) == 0; });
}

// The function the authorizer refused last on this thread, for the message; the UI thread prepares
// all user SQL.
thread_local std::string DeniedFunction;

// SQLite calls this while it prepares a statement, once for each action the statement would take,
// and one SQLITE_DENY makes the preparation fail.
int AuthorizeReading(void* bypass, int action, const char*, const char* arg2, const char*, const char*) {
    // Read through the pointer at each call, so the owner can switch the limits off and on again
    // without setting a new authorizer. Null means that they apply all the time.
    if (bypass && *static_cast<const bool*>(bypass))
        return SQLITE_OK;
    switch (action) {
    // A SELECT, the reading of a column and a recursive WITH are all that a reading query needs
    // besides functions.
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION: // arg2 names the function as the statement wrote it
        if (AllowedFunction(arg2))
            return SQLITE_OK;
        // Only noted here: an exception must not pass through SQLite's C code, so PrepareUserSql
        // raises the error later.
        DeniedFunction = arg2 ? arg2 : "";
        return SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

// SQLite keeps the pointer, not the value, so the bool behind bypass must live as long as
// statements are prepared on db. The const_cast only fits the C signature; AuthorizeReading does
// not write through it.
void AllowOnlyReading(TDbConnection& db, const bool* bypass) {
    sqlite3_set_authorizer(db.Handle(), AuthorizeReading, const_cast<bool*>(bypass));
}

} // namespace

// Jet functions

namespace {

std::string ArgText(sqlite3_value* v) {
    // The text is asked for before its length, because the conversion to UTF-8 can change the
    // number of bytes. The length is passed on, so a zero byte inside does not cut the text. NULL
    // gives an empty string.
    const unsigned char* p = sqlite3_value_text(v);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_value_bytes(v)))
             : "";
}

// The truth rule shared by IIf and Switch: NULL is false and a number is true unless it is 0, so
// both 0.5 and Jet's True (-1) count as true.
bool ArgTrue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT:
        return sqlite3_value_double(v) != 0;
    default: {
        const std::string s = JetUpper(ArgText(v));
        if (s == "TRUE")
            return true;
        size_t n = 0;
        // A text counts by its leading number: "-1" is true, "0" is false, and "abc" is false
        // because no number was read (n stays 0).
        const double d = LeadingDouble(s, &n);
        return n > 0 && d != 0;
    }
    }
}

// Val: the leading number of the text, 0 when none.
double ArgNumber(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER || sqlite3_value_type(v) == SQLITE_FLOAT)
        return sqlite3_value_double(v);
    std::string s = ArgText(v);
    // Accepts the decimal comma: "12,5" gives 12.5. NULL arrives as an empty text and gives 0, so
    // Val, CLng, CInt and CDbl do not pass NULL on.
    for (char& c : s)
        if (c == ',')
            c = '.';
    return LeadingDouble(s);
}

// Both branches have been computed before the call; only the choice is made here. The chosen value
// keeps its type.
void IIf(sqlite3_context* c, int, sqlite3_value** a) {
    sqlite3_result_value(c, ArgTrue(a[0]) ? a[1] : a[2]);
}

// With a single argument, NULL becomes an empty text and not 0. SQLITE_STATIC suits the literal,
// which outlives the call.
void Nz(sqlite3_context* c, int n, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) != SQLITE_NULL)
        sqlite3_result_value(c, a[0]);
    else if (n > 1)
        sqlite3_result_value(c, a[1]);
    else
        sqlite3_result_text(c, "", 0, SQLITE_STATIC);
}

// Arguments come in pairs of condition and value, and the first true condition wins. A last
// argument without a partner is ignored; with no true condition the result is NULL.
void Switch(sqlite3_context* c, int n, sqlite3_value** a) {
    for (int i = 0; i + 1 < n; i += 2)
        if (ArgTrue(a[i])) {
            sqlite3_result_value(c, a[i + 1]);
            return;
        }
    sqlite3_result_null(c);
}

void ResultText(sqlite3_context* c, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because s is usually a
    // temporary.
    sqlite3_result_text(c, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// Format of numbers by a pattern of 0, # and one "." (with "," grouping thousands by a blank), and of
// ISO dates by d, m and y; any other pattern gives the value's text.
std::string JetFormat(sqlite3_value* v, const std::string& pattern) {
    const std::string text = ArgText(v);
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return "";
    const bool numeric = !pattern.empty() && pattern.find_first_not_of("0#.,") == std::string::npos;
    if (numeric) {
        const size_t dot = pattern.find('.');
        // The digits after the dot give the number of places: "0.00" has 4 - 1 - 1 = 2, so 3.14159
        // becomes "3.14".
        const int decimals = dot == std::string::npos ? 0 : static_cast<int>(pattern.size() - dot - 1);
        std::string s = FloatToFixed(ArgNumber(v), decimals);
        if (pattern.find(',') != std::string::npos) {
            const size_t sign = s[0] == '-' ? 1 : 0;
            size_t intEnd = s.find('.');
            if (intEnd == std::string::npos)
                intEnd = s.size();
            // Goes from the right, so an inserted blank does not shift the places still to come.
            // For "1234567.50" p is 7, then 4: blanks go in at 4 and at 1, giving "1 234 567.50".
            // The sign is left out of the count, so "-123" gets no blank after the minus.
            for (size_t p = intEnd; p > sign + 3; p -= 3)
                s.insert(p - 3, " ");
        }
        return s;
    }
    int y = 0, m = 0, d = 0;
    // Only the first ten characters of a value such as "2024-03-05 08:00:00" are read.
    if (!pattern.empty() && std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3) {
        std::string out;
        for (size_t i = 0; i < pattern.size();) {
            const char p = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
            // The length of a run of one letter selects the form: for 2024-03-05, "d.m.yyyy" gives
            // "5.3.2024" and "dd.mm.yy" gives "05.03.24". Other characters are copied as they
            // stand.
            size_t n = 0;
            while (i + n < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + n])) == p)
                ++n;
            if (p == 'y')
                out += n >= 4 ? Format("%.4d", {y}) : Format("%.2d", {y % 100});
            else if (p == 'm')
                out += n >= 2 ? Format("%.2d", {m}) : std::to_string(m);
            else if (p == 'd')
                out += n >= 2 ? Format("%.2d", {d}) : std::to_string(d);
            else
                out += pattern.substr(i, n);
            i += n;
        }
        return out;
    }
    return text;
}

void FormatFn(sqlite3_context* c, int n, sqlite3_value** a) {
    ResultText(c, JetFormat(a[0], n > 1 ? ArgText(a[1]) : std::string()));
}

// Replaces Jet's function with one that also raises accented letters. NULL stays NULL here and in
// Len, while Left, Right, Mid and CStr turn it into an empty text.
void UCase(sqlite3_context* c, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    ResultText(c, UpperCaseUtf8(ArgText(a[0])));
}

// Counts characters, not bytes: "Čáp" has 3, though it takes 5 bytes in UTF-8.
void Len(sqlite3_context* c, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(Utf8Length(ArgText(a[0]))));
}

// The characters from..from+count (from 0) of the text, counted as characters.
std::string Chars(const std::string& s, size_t from, size_t count) {
    // The byte length of the first from characters is the offset where the rest begins, so no
    // multi-byte letter is split: Chars("Čáp", 1, 2) skips 2 bytes and gives "áp".
    const std::string head = Utf8Left(s, from);
    return Utf8Left(std::string_view(s).substr(head.size()), count);
}

// Drops the fraction (2.9 gives 2) and turns a negative number into 0, since converting one to
// size_t would give a huge or undefined count.
size_t CountArg(sqlite3_value* v) {
    const double d = ArgNumber(v);
    return d > 0 ? static_cast<size_t>(d) : 0;
}

void Left(sqlite3_context* c, int, sqlite3_value** a) {
    ResultText(c, Chars(ArgText(a[0]), 0, CountArg(a[1])));
}

void Right(sqlite3_context* c, int, sqlite3_value** a) {
    const std::string s = ArgText(a[0]);
    // The count is limited to the length, or len - n would wrap around below zero. Right("Praha",
    // 10) therefore gives the whole text.
    const size_t len = Utf8Length(s), n = std::min(CountArg(a[1]), len);
    ResultText(c, Chars(s, len - n, n));
}

void Mid(sqlite3_context* c, int n, sqlite3_value** a) {
    const std::string s = ArgText(a[0]);
    const size_t start = CountArg(a[1]);
    // Jet counts from 1 and Chars from 0: Mid("Praha", 2, 3) has from = 1 and gives "rah". A start
    // of 0 is taken as 1. Without a third argument npos asks for all the rest.
    const size_t from = start > 0 ? start - 1 : 0;
    ResultText(c, Chars(s, from, n > 2 ? CountArg(a[2]) : std::string::npos));
}

void Val(sqlite3_context* c, int, sqlite3_value** a) {
    sqlite3_result_double(c, ArgNumber(a[0]));
}

void CStr(sqlite3_context* c, int, sqlite3_value** a) {
    ResultText(c, ArgText(a[0]));
}

// CLng and CInt round halves to even, as Jet does.
void CLng(sqlite3_context* c, int, sqlite3_value** a) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4; SQLite's own round would give 3
    // and 4.
    sqlite3_result_int64(c, static_cast<sqlite3_int64>(std::nearbyint(ArgNumber(a[0]))));
}

void CDbl(sqlite3_context* c, int, sqlite3_value** a) {
    sqlite3_result_double(c, ArgNumber(a[0]));
}

} // namespace

// Has to run on each connection that gets translated text, because SQLite keeps functions per
// connection. Raises EDbError at the first function that cannot be registered.
void RegisterJetFunctions(TDbConnection& db) {
    using TFn = void (*)(sqlite3_context*, int, sqlite3_value**);
    struct TJetFn {
        const char* Name;
        // The number of arguments the entry accepts, -1 for any. SQLite picks the function by name
        // and count, so Nz, Format and Mid have one row for each count.
        int Args;
        TFn Fn;
    };
    static const TJetFn fns[] = {{"IIf", 3, IIf},        {"Nz", 1, Nz},           {"Nz", 2, Nz},
                                 {"Switch", -1, Switch}, {"Format", 1, FormatFn}, {"Format", 2, FormatFn},
                                 {"UCase", 1, UCase},    {"Len", 1, Len},         {"JetLeft", 2, Left},
                                 {"JetRight", 2, Right}, {"Mid", 2, Mid},         {"Mid", 3, Mid},
                                 {"Val", 1, Val},        {"CStr", 1, CStr},       {"CLng", 1, CLng},
                                 {"CInt", 1, CLng},      {"CDbl", 1, CDbl}};
    // SQLITE_DETERMINISTIC promises that equal arguments give equal results, which lets SQLite
    // compute a call with constant arguments just once. A function whose result can vary must not
    // join this table.
    for (const TJetFn& f : fns)
        if (sqlite3_create_function_v2(db.Handle(), f.Name, f.Args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                       nullptr, f.Fn, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw EDbError(db.ErrorText());
}

void GuardUserSql(TDbConnection& db, const bool* bypass) {
    RegisterJetFunctions(db);
    AllowOnlyReading(db, bypass);
}

std::unique_ptr<TDbConnection> OpenUserSqlConnection(const std::string& fileName) {
    auto db = std::make_unique<TDbConnection>(fileName, TDbConnection::TOpen::ReadOnly);
    db->Exec("PRAGMA query_only = 1");
    GuardUserSql(*db);
    return db;
}

// Serves queries over data that fill puts into a new database in memory, which vanishes with the
// connection.
std::unique_ptr<TDbConnection> OpenUserSqlCopy(const std::function<void(TDbConnection&)>& fill) {
    auto db = std::make_unique<TDbConnection>(":memory:", TDbConnection::TOpen::Create);
    // The order matters: fill creates and writes tables, which neither query_only nor the
    // authorizer would let through afterwards.
    fill(*db);
    db->Exec("PRAGMA query_only = 1");
    GuardUserSql(*db);
    return db;
}

std::string FunctionRefusal(std::string_view name) {
    return "Funkce " + std::string(name) + " není v dotazu povolena";
}

TDbStatement PrepareUserSql(TDbConnection& db, std::string_view text) {
    // Stands outside the try, so a refused Jet construct reaches the user in its own words and is
    // not replaced by the connection's last error.
    const std::string sql = TranslateJetSql(text);
    // Cleared for each statement; otherwise a function refused earlier would be blamed for an
    // unrelated error.
    DeniedFunction.clear();
    try {
        TDbStatement s = db.Prepare(sql);
        // VACUUM INTO passes the authorizer until it runs; a statement the engine sees writing never runs.
        if (s.Prepared() && !s.ReadsOnly())
            throw EDbError("not authorized");
        return s;
    } catch (const EDbError& e) {
        // These two messages go on unchanged, the second also when it was raised a few lines
        // above. For a refused function SQLite uses a longer message, which passes this test and
        // gets the function's name below.
        if (e.Message() == OneStatementText || e.Message() == "not authorized")
            throw;
        if (!DeniedFunction.empty())
            throw EDbError(FunctionRefusal(DeniedFunction));
        // A function the connection does not know (readfile, writefile of the shell) is refused alike.
        const std::string error = db.ErrorText(), unknown = "no such function: ";
        // "no such function: readfile" becomes "Funkce readfile není v dotazu povolena". A
        // mistyped name gets the same answer.
        if (error.starts_with(unknown))
            throw EDbError(FunctionRefusal(error.substr(unknown.size())));
        throw EDbError(error); // the engine's text without the statement before it
    }
}

void TUserSqlQuery::Open() {
    // Closing comes first, so a missing connection or a refused query leaves the query closed
    // rather than showing its former rows.
    Close();
    if (!Connection)
        throw EDbError("No database connection");
    TDbStatement s = PrepareUserSql(*Connection, SQL);
    // A text without a statement, for example only a comment, prepares to nothing; the query then
    // stays closed and no error is raised.
    if (s.Prepared())
        Run(s);
}

} // namespace tarvo::platform
