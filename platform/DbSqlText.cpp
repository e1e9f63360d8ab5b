/*
 * Turns SQL text with directives in its comments and ":name" parameters into text ready to run.
 * BuildSqlText sets up the options and the handling of declared parameters, then BuildSqlLines
 * strips model blocks, takes the directives out of the lines, has the declared parameters answered
 * and passes the remaining lines to ParseSqlParams. One map of answers is shared by the lines, so
 * a parameter is asked once per text. Values are inserted as plain text, not bound. A cancelled
 * question throws ESqlCancelled and ends the whole build. Two control characters serve as internal
 * marks and are replaced or removed before the text is returned.
 */
#include "platform/DbSqlText.h"

#include "platform/Db.h"
#include "platform/Utf8.h"

#include <cctype>

namespace tarvo::platform {

namespace {

// A colon that is no parameter marker: the substitution writes it as ":".
constexpr char NoParamColon = '\x05';

std::string TrimSql(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Bytes from 0x80 up count as name characters, so a name may begin with an accented letter in
// UTF-8. The cast is needed because isalnum is undefined for negative char values.
bool IsParamChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

bool IsQuote(char c) {
    return c == '\'' || c == '"';
}

// Keeps empty pieces: "a,,b" gives three items and an empty text gives one empty item. Callers
// that do not want them skip them.
std::vector<std::string> SplitSqlList(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t b = 0;
    while (b <= s.size()) {
        size_t e = s.find(sep, b);
        if (e == std::string::npos)
            e = s.size();
        out.push_back(s.substr(b, e - b));
        b = e + 1;
    }
    return out;
}

// Keeps the order of first appearance, which is also the order in which the declared parameters
// are asked.
void AddOnce(std::vector<std::string>& list, const std::string& item) {
    for (const std::string& o : list)
        if (o == item)
            return;
    list.push_back(item);
}

// Needs a comment that is not empty, since its first character chooses the directive;
// ParseSqlDirectives returns before the call otherwise. A null list means that its directives are
// ignored.
void Directive(const std::string& comment, std::vector<std::string>* params, std::vector<std::string>* hidden) {
    const std::string rest = comment.substr(1);
    switch (comment[0]) {
    case '$':
        if (const std::string name = UpperCaseUtf8(TrimSql(rest)); params && !name.empty())
            AddOnce(*params, name);
        break;
    case '?': {
        // Accepts a form such as "?:A[x=1;y=2]", where the bracket opens at 2 and closes at 10,
        // leaving room for a name and some items. It is stored with its "?", by which Declared
        // tells a choice from a plain parameter.
        const size_t b = rest.find('['), e = rest.find(']');
        if (params && !rest.empty() && rest[0] == ':' && b != std::string::npos && b >= 2 &&
            e != std::string::npos && e >= 5)
            AddOnce(*params, "?" + rest);
        break;
    }
    case '%': {
        const std::string r = TrimSql(rest);
        const size_t blank = r.find_first_of(" \t");
        const std::string word = UpperCaseUtf8(r.substr(0, blank));
        // Without a blank there is no list of names to read, and blank + 1 below would wrap round
        // to the start of the text.
        if (!hidden || (word != "SKRYJ" && word != "HIDDEN") || blank == std::string::npos)
            return;
        for (const std::string& item : SplitSqlList(r.substr(blank + 1), ',')) {
            std::string name = TrimSql(item);
            // The table prefix is dropped: "a.ID, b.X" hides ID and X. When nothing follows the
            // dot, the part before it is kept.
            if (const size_t dot = name.find('.'); dot != std::string::npos)
                name = dot + 1 < name.size() ? name.substr(dot + 1) : name.substr(0, dot);
            if (!name.empty())
                hidden->push_back(name);
        }
        break;
    }
    default:
        break;
    }
}

// The items of the value list: separated by ";" outside quotes, so that a quoted name may hold one.
std::vector<std::string> ValueItems(const std::string& values) {
    // Starts with one empty item so that items.back() is valid from the first character. A quote
    // is closed by the same character that opened it, and the quotes stay in the item: "a;b"=1;c=2
    // gives "a;b"=1 and c=2.
    std::vector<std::string> items(1);
    char quote = 0;
    for (const char c : values) {
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (IsQuote(c))
            quote = c;
        else if (c == ';') {
            items.emplace_back();
            continue;
        }
        items.back() += c;
    }
    return items;
}

// One item of the value list by name: its value, or nothing.
std::optional<std::string> ValueOf(const std::string& values, const std::string& name) {
    // The first item with the name wins, compared without regard to case. The value is returned
    // untrimmed, and an item without "=" is passed over.
    for (const std::string& item : ValueItems(values)) {
        const size_t eq = item.find('=');
        if (eq != std::string::npos && SameTextUtf8(TrimSql(item.substr(0, eq)), name))
            return item.substr(eq + 1);
    }
    return std::nullopt;
}

// A missing Input callback counts as a cancelled question. An empty answer is a valid one and is
// returned.
std::string Ask(const TSqlAsk& ask, const std::string& prompt, const std::string& value) {
    std::optional<std::string> answer = ask.Input ? ask.Input(prompt, value) : std::nullopt;
    if (!answer)
        throw ESqlCancelled();
    return *answer;
}

// The parameter text t (the input after its ":"): its value from the list, from an earlier answer, or asked;
// nothing when the parameter stays as written.
std::optional<std::string> ParamValue(const std::string& t, const std::string& values, const TSqlAsk& ask,
                       std::map<std::string, std::string>* asked) {
    // What follows the first "=" is no part of the name; it is joined to the name to form the
    // prompt.
    const size_t eq = t.find('=');
    const std::string name = t.substr(0, eq);
    if (name.empty() || (!IsParamChar(name[0]) && name[0] != '$'))
        throw EConvertError("Chyba v definici parametru");
    const std::optional<std::string> v = ValueOf(values, name);
    // A value that starts with "~" is just a suggestion for the question: "KU=~123" asks with 123
    // filled in, while "KU=123" is used without asking. An empty value counts as given.
    if (v && (v->empty() || (*v)[0] != '~'))
        return *v;
    // The upper-cased key lets :ku and :KU share one answer. BuildSqlText also puts the answers of
    // declared parameters under such keys, so they are found here before a question is asked.
    const std::string key = UpperCaseUtf8(name);
    if (asked)
        if (const auto it = asked->find(key); it != asked->end())
            return it->second;
    // Checked after the value list and the earlier answers, so a parameter with a known value is
    // replaced even in this mode.
    if (ask.AsWritten)
        return std::nullopt;
    const std::string answer =
        Ask(ask, name + (eq == std::string::npos ? "" : t.substr(eq + 1)), v ? v->substr(1) : "");
    if (asked)
        asked->emplace(key, answer);
    return answer;
}

// The text between "[" and "]": "$SQLVFK$" (any case) between its first two "$" becomes the folder.
std::string Bracket(const std::string& b, const std::string& sqlVfkDir) {
    const size_t d1 = b.find('$');
    const size_t d2 = d1 == std::string::npos ? std::string::npos : b.find('$', d1 + 1);
    if (d2 == std::string::npos || !SameTextUtf8(b.substr(d1 + 1, d2 - d1 - 1), "SQLVFK"))
        return b;
    std::string dir = sqlVfkDir;
    // The colon of a drive is doubled, "C:" becoming "C::", and the last pass of BuildSqlLines
    // turns the pair back into one.
    if (const size_t c = dir.find(':'); c != std::string::npos)
        dir.insert(c, 1, ':');
    return b.substr(0, d1) + dir + b.substr(d2 + 1);
}

// A declared parameter on its way from the directive to its answer. Items is filled for a choice
// alone; a choice without items leaves Answer empty.
struct TSqlDeclared {
    std::string Name; // as written in the query, upper-cased
    bool Choice = false;
    std::vector<std::pair<std::string, std::string>> Items; // label, value
    std::string Answer;
};

// Takes an entry as Directive stored it. "?:A[x=1;y=2]" gives the name ":A" and the items x with 1
// and y with 2; an item without "=" keeps its label and gets an empty value.
TSqlDeclared Declared(const std::string& param) {
    if (param[0] != '?')
        return {param, false, {}, {}};
    const std::string r = param.substr(1);
    const size_t b = r.find('['), e = r.find(']');
    TSqlDeclared d{UpperCaseUtf8(TrimSql(r.substr(0, b))), true, {}, {}};
    if (e > b)
        for (const std::string& item : SplitSqlList(r.substr(b + 1, e - b - 1), ';')) {
            if (TrimSql(item).empty())
                continue;
            const size_t eq = item.find('=');
            d.Items.emplace_back(TrimSql(item.substr(0, eq)), eq == std::string::npos ? "" : TrimSql(item.substr(eq + 1)));
        }
    return d;
}

void AskDeclared(TSqlDeclared& d, const TSqlTextOptions& options, const TSqlAsk& ask) {
    if (!d.Choice) {
        d.Answer = Ask(ask, d.Name, d.Name == ":KU" || d.Name == "KU" ? options.KuCode : "");
        return;
    }
    if (d.Items.empty())
        return;
    int32_t chosen = 0;
    // A single item is taken without a question. With several, a missing Choice callback gives -1,
    // which like an index outside the list counts as cancelled.
    if (d.Items.size() > 1) {
        std::vector<std::string> labels;
        for (const auto& item : d.Items)
            labels.push_back(item.first);
        chosen = ask.Choice ? ask.Choice(d.Name, labels) : -1;
        if (chosen < 0 || chosen >= static_cast<int32_t>(labels.size()))
            throw ESqlCancelled();
    }
    d.Answer = d.Items[static_cast<size_t>(chosen)].second;
}

} // namespace

std::string StripFqbModel(std::string text) {
    static const std::string start = "/*_FQBMODEL", end = "_FQBEND*/";
    // The search goes on from b, because after the erase the text that followed the block starts
    // there.
    for (size_t b = text.find(start); b != std::string::npos; b = text.find(start, b)) {
        size_t e = text.find(end, b);
        // With the marker goes the line end after it.
        if (e != std::string::npos && (e += end.size()) < text.size() && (text[e] == '\r' || text[e] == '\n'))
            ++e;
        // The condition above has already moved e past the end marker. A block without an end
        // marker takes the rest of the text with it.
        text.erase(b, e == std::string::npos ? std::string::npos : e - b);
    }
    return text;
}

// Returns the line trimmed and without its comment. Comment signs between double quotes are text.
// A "//" comment is dropped unread, while a "--" comment is cut off and passed to Directive.
std::string ParseSqlDirectives(const std::string& line, std::vector<std::string>* params,
                               std::vector<std::string>* hidden) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            return TrimSql(line.substr(0, i));
        } else if (c == '-' && i + 1 < line.size() && line[i + 1] == '-') {
            const std::string comment = TrimSql(Utf8Left(line.substr(i + 2), 255));
            // A bare "--" carries no directive, so the line is returned with it still in place.
            if (comment.empty())
                return TrimSql(line);
            Directive(comment, params, hidden);
            return TrimSql(line.substr(0, i));
        }
    }
    return TrimSql(line);
}

void ParseSqlParams(std::string& text, const std::string& values, const TSqlAsk& ask, const std::string& sqlVfkDir,
                    std::map<std::string, std::string>* asked) {
    // Reads the text once, character by character, and builds the result in out. Inserted values
    // are not read again, so a colon inside a value starts no parameter. In the Name states mark
    // is a position in text, in the Bracket state one in out.
    enum class TState { Normal, Literal, Name, NameQuote, Bracket } state = TState::Normal;
    std::string out;
    size_t mark = 0; // the ":" of the parameter, or the "[" of the bracket
    const auto put = [&](char c) { out += c == NoParamColon ? ':' : c; };
    // The parameter from its ":" to endAt; as written it ends at writtenEnd (a closing quote is part of it).
    const auto substitute = [&](size_t endAt, size_t writtenEnd) {
        // The name is passed without its colon. When the parameter stays as written, the
        // characters go through put, so that a marked colon among them becomes ":" again.
        const std::optional<std::string> v = ParamValue(text.substr(mark + 1, endAt - mark - 1), values, ask, asked);
        if (!v)
            for (size_t k = mark; k < writtenEnd; ++k)
                put(text[k]);
        else
            out += *v;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (state) {
        case TState::Normal:
            if (IsQuote(c)) {
                put(c);
                state = TState::Literal;
            } else if (c == ':') {
                mark = i;
                state = TState::Name;
            } else if (c == '[') {
                mark = out.size();
                put(c);
                state = TState::Bracket;
            } else {
                put(c);
            }
            break;
        case TState::Literal:
            // A colon in a literal is text: no parameter is asked inside one.
            put(c);
            if (IsQuote(c))
                state = TState::Normal;
            break;
        case TState::Name:
            if (c == ':')
                throw EConvertError("Chyba v definici parametru");
            // "=" does not end a parameter, which lets the prompt text follow the name. In "X=:A
            // AND" the blank ends it, A is replaced, and the blank is written after the value.
            if (std::string_view(" \t(),;").find(c) != std::string_view::npos) {
                substitute(i, i);
                put(c);
                state = TState::Normal;
            } else if (IsQuote(c)) {
                state = TState::NameQuote;
            }
            break;
        case TState::NameQuote:
            if (IsQuote(c)) {
                // The closing quote is left out of the parameter text, but i + 1 keeps it when the
                // parameter stays as written. When a value is inserted, the quote goes with the
                // name.
                substitute(i, i + 1);
                state = TState::Normal;
            } else if (c == '(' || c == ',') {
                substitute(i, i);
                put(c);
                state = TState::Normal;
            }
            break;
        case TState::Bracket:
            if (c == ']') {
                // The content after "[" was copied as it came, colons included, and is examined as
                // a whole now; the "]" follows through put below. A bracket that is not closed
                // stays as written.
                out = out.substr(0, mark + 1) + Bracket(out.substr(mark + 1), sqlVfkDir);
                state = TState::Normal;
            }
            put(c);
            break;
        }
    }
    // A parameter that ends the text has no separator after it to trigger the substitution.
    if (state == TState::Name || state == TState::NameQuote)
        substitute(text.size(), text.size());
    text = std::move(out);
}

TSqlAsk SqlInputAsk(std::function<bool(const std::string&, const std::string&, std::string&)> inputQuery,
                    std::function<int32_t(const std::string&, const std::vector<std::string>&)> choice) {
    TSqlAsk ask;
    ask.Input = [inputQuery = std::move(inputQuery)](const std::string& prompt,
                                                     const std::string& value) -> std::optional<std::string> {
        // Starts as the suggested value, so a dialog confirmed without a change returns the
        // suggestion. A missing or refused dialog gives nothing, which Ask turns into
        // ESqlCancelled.
        std::string answer = value;
        if (!inputQuery || !inputQuery("Zadejte ", prompt, answer))
            return std::nullopt;
        return answer;
    };
    ask.Choice = std::move(choice);
    return ask;
}

// A null connection and an empty error text both fall back to the general message.
std::string AdoErrorText(const TDbConnection* c) {
    const std::string e = c ? c->LastError() : std::string();
    return e.empty() ? "Chyba v SQL !" : e;
}

void ShowAdoError(const TDbConnection* c, const std::function<void(const std::string&)>& show) {
    if (show)
        show(AdoErrorText(c));
}

// Directives are collected from the whole text before the first substitution, so a parameter may
// be declared below the line that uses it. Lines left empty are dropped.
std::vector<std::string> BuildSqlLines(const std::string& text, const TSqlLineOptions& options) {
    std::vector<std::string> params, lines;
    for (const std::string& raw : SplitSqlList(StripFqbModel(text), '\n'))
        if (std::string line = ParseSqlDirectives(raw, options.Declared ? &params : nullptr, options.Hidden);
            !line.empty())
            lines.push_back(std::move(line));
    // The declared parameters are answered before any line is built; their answers are kept as if asked.
    std::map<std::string, std::string> asked = options.Declared ? options.Declared(params) : decltype(asked)();
    for (std::string& line : lines) {
        // "a::b" is given a marker in place of the pair, and ParseSqlParams writes it as "a:b".
        // Without the option a pair outside quotes and brackets is an error in the parameter
        // definition.
        if (options.DoubleColonIsText)
            for (size_t at = line.find("::"); at != std::string::npos; at = line.find("::", at + 1))
                line.replace(at, 2, 1, NoParamColon);
        ParseSqlParams(line, options.Values, options.Ask, options.SqlVfkDir, &asked);
        // Reduces the pairs still left, such as those in literals or in the inserted folder. The
        // search resumes after the colon kept, so four colons in a row become two.
        for (size_t at = line.find("::"); at != std::string::npos; at = line.find("::", at + 1))
            line.erase(at, 1);
    }
    return lines;
}

TSqlText BuildSqlText(const std::string& text, const TSqlTextOptions& options, const TSqlAsk& ask) {
    // An empty answer of a declared KU takes an "=" right before it along: " IS NOT NULL ";
    // elsewhere it stands as the empty answer.
    constexpr char AllAreas = '\x06';
    TSqlText result;
    // The "~" makes KuCode a suggestion, so an undeclared :KU is still asked, with the code filled
    // in. The answer to a declared one is found in the shared map first.
    TSqlLineOptions lines{"KU=~" + options.KuCode, ask, options.SqlVfkDir,
                          options.HideDirectives ? &result.Hidden : nullptr, false, {}};
    lines.Declared = [&](const std::vector<std::string>& params) {
        std::map<std::string, std::string> answers;
        for (const std::string& p : params) {
            TSqlDeclared d = Declared(p);
            AskDeclared(d, options, ask);
            // The colon is dropped to match the keys ParamValue looks up: ":KU" is stored as "KU".
            // The empty KU answer is stored as a mark, so its place in the line can be found after
            // the substitution.
            const std::string name = UpperCaseUtf8(d.Name[0] == ':' ? d.Name.substr(1) : d.Name);
            answers.emplace(name, name == "KU" && d.Answer.empty() ? std::string(1, AllAreas) : d.Answer);
        }
        return answers;
    };
    for (std::string& line : BuildSqlLines(text, lines)) {
        // "A.KU = :KU" with an empty answer arrives as "A.KU = " and the mark. The replacement
        // covers everything from the "=" through the mark, giving "A.KU  IS NOT NULL ". A mark at
        // position 0 has nothing before it, and at - 1 would wrap.
        for (size_t at = line.find(AllAreas); at != std::string::npos; at = line.find(AllAreas, at)) {
            // Only an "=" with nothing but blanks before the marker is the comparison to replace.
            const size_t eq = at == 0 ? std::string::npos : line.find_last_not_of(" \t", at - 1);
            if (eq != std::string::npos && line[eq] == '=')
                line.replace(eq, at + 1 - eq, " IS NOT NULL ");
            else
                line.erase(at, 1);
        }
        if (!result.Sql.empty())
            result.Sql += '\n';
        result.Sql += line;
    }
    return result;
}

} // namespace tarvo::platform
