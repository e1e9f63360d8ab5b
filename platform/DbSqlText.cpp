#include "platform/DbSqlText.h"

#include "platform/Utf8.h"

#include <cctype>
#include <map>

namespace tarvo::platform {

namespace {

// Colons of an answer stay out of the parameter search until the line is done.
constexpr char ProtectedColon = '\x01';

std::string TrimSql(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

bool IsParamChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Walks a line and tells, for each position, whether it lies outside quotes and brackets.
class TSqlOutside {
public:
    // Call for every position in order; true outside.
    bool At(const std::string& s, size_t i) {
        const char c = s[i];
        if (FQuote) {
            if (c == FQuote)
                FQuote = 0;
            return false;
        }
        if (FBracket) {
            if (c == ']')
                FBracket = false;
            return false;
        }
        if (c == '\'' || c == '"') {
            FQuote = c;
            return false;
        }
        if (c == '[') {
            FBracket = true;
            return false;
        }
        return true;
    }

private:
    char FQuote = 0;
    bool FBracket = false;
};

struct TSqlDeclared {
    std::string Name; // as written in the query, upper-cased
    bool Choice = false;
    std::vector<std::pair<std::string, std::string>> Items; // label, value
    std::string Answer;
};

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

// Reads the directive of a comment into the declarations or the hidden columns.
void Directive(const std::string& comment, const TSqlTextOptions& options, std::vector<TSqlDeclared>& declared,
               std::vector<std::string>& hidden) {
    const std::string rest = comment.substr(1);
    switch (comment[0]) {
    case '$': {
        const std::string name = UpperCaseUtf8(TrimSql(rest));
        if (name.empty())
            return;
        for (const TSqlDeclared& d : declared)
            if (d.Name == name)
                return;
        declared.push_back({name, false, {}, {}});
        break;
    }
    case '?': {
        const std::string r = TrimSql(rest);
        const size_t b = r.find('['), e = r.find(']');
        if (r.empty() || r[0] != ':' || b == std::string::npos || e == std::string::npos || b < 2 || e < 5 || e < b)
            return;
        TSqlDeclared d{UpperCaseUtf8(TrimSql(r.substr(0, b))), true, {}, {}};
        for (const std::string& item : SplitSqlList(r.substr(b + 1, e - b - 1), ';')) {
            if (TrimSql(item).empty())
                continue;
            const size_t eq = item.find('=');
            d.Items.emplace_back(TrimSql(item.substr(0, eq)), eq == std::string::npos ? "" : TrimSql(item.substr(eq + 1)));
        }
        for (const TSqlDeclared& o : declared)
            if (o.Name == d.Name)
                return;
        declared.push_back(std::move(d));
        break;
    }
    case '%': {
        const std::string r = TrimSql(rest);
        const size_t blank = r.find_first_of(" \t");
        const std::string word = UpperCaseUtf8(r.substr(0, blank));
        if ((word != "SKRYJ" && word != "HIDDEN") || !options.HideDirectives || blank == std::string::npos)
            return;
        for (const std::string& item : SplitSqlList(r.substr(blank + 1), ',')) {
            std::string name = TrimSql(item);
            if (const size_t dot = name.rfind('.'); dot != std::string::npos)
                name = TrimSql(name.substr(dot + 1));
            if (!name.empty())
                hidden.push_back(name);
        }
        break;
    }
    default:
        break;
    }
}

// Cuts the line at its comment ("//" or "--" outside quotes); the comment text goes out.
std::string CutComment(const std::string& line, std::string& comment) {
    TSqlOutside out;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (!out.At(line, i))
            continue;
        if ((line[i] == '-' && line[i + 1] == '-') || (line[i] == '/' && line[i + 1] == '/')) {
            if (line[i] == '-')
                comment = Utf8Left(TrimSql(line.substr(i + 2)), 255);
            return line.substr(0, i);
        }
    }
    return line;
}

std::string ProtectColons(std::string answer) {
    for (char& c : answer)
        if (c == ':')
            c = ProtectedColon;
    return answer;
}

// Every occurrence of the declared parameter outside quotes by its answer. An empty answer of ":KU"
// takes the comparison before it along: " IS NOT NULL ".
std::string ReplaceDeclared(std::string line, const TSqlDeclared& d) {
    const bool allAreas = d.Name == ":KU" && d.Answer.empty();
    std::string upper = UpperCaseUtf8(line);
    size_t from = 0;
    while (true) {
        size_t at = std::string::npos;
        TSqlOutside out;
        for (size_t i = 0; i < line.size(); ++i) {
            const bool outside = out.At(line, i);
            if (i >= from && outside && upper.compare(i, d.Name.size(), d.Name) == 0 &&
                (i + d.Name.size() >= line.size() || !IsParamChar(line[i + d.Name.size()]))) {
                at = i;
                break;
            }
        }
        if (at == std::string::npos)
            return line;
        size_t begin = at;
        std::string by = ProtectColons(d.Answer);
        if (allAreas)
            if (const size_t eq = line.rfind('=', at); eq != std::string::npos) {
                begin = eq;
                by = " IS NOT NULL ";
            }
        line.replace(begin, at + d.Name.size() - begin, by);
        upper = UpperCaseUtf8(line);
        from = begin + by.size();
    }
}

std::string Ask(const TSqlAsk& ask, const std::string& prompt, const std::string& value) {
    std::optional<std::string> answer = ask.Input ? ask.Input(prompt, value) : std::nullopt;
    if (!answer)
        throw ESqlCancelled();
    return *answer;
}

// The inline parameters of the line asked and replaced; "::" becomes ":".
std::string ResolveInline(const std::string& line, const TSqlTextOptions& options, const TSqlAsk& ask,
                          std::map<std::string, std::string>& answers) {
    std::string out;
    TSqlOutside outside;
    for (size_t i = 0; i < line.size(); ++i) {
        if (!outside.At(line, i) || line[i] != ':') {
            out += line[i];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == ':') {
            out += ':';
            ++i;
            outside.At(line, i);
            continue;
        }
        size_t j = i + 1;
        while (j < line.size() && std::string_view(" \t(),;").find(line[j]) == std::string_view::npos)
            ++j;
        const std::string token = line.substr(i + 1, j - i - 1);
        if (token.empty() || token.find(':') != std::string::npos || !IsParamChar(token[0]))
            throw EConvertError("Chyba v definici parametru");
        const size_t eq = token.find('=');
        const std::string name = token.substr(0, eq);
        const std::string key = UpperCaseUtf8(name);
        auto it = answers.find(key);
        if (it == answers.end()) {
            const std::string hint = eq == std::string::npos ? "" : token.substr(eq + 1);
            it = answers.emplace(key, Ask(ask, "Zadejte " + name + hint, key == "KU" ? options.KuCode : "")).first;
        }
        out += ProtectColons(it->second);
        for (size_t k = i + 1; k < j; ++k)
            outside.At(line, k);
        i = j - 1;
    }
    return out;
}

} // namespace

std::string StripFqbModel(std::string text) {
    for (size_t b = text.find("/*_FQBMODEL"); b != std::string::npos; b = text.find("/*_FQBMODEL", b)) {
        const size_t e = text.find("_FQBEND*/", b);
        text.erase(b, e == std::string::npos ? std::string::npos : e + 9 - b);
    }
    return text;
}

TSqlText BuildSqlText(const std::string& text, const TSqlTextOptions& options, const TSqlAsk& ask) {
    TSqlText result;
    std::vector<TSqlDeclared> declared;
    std::vector<std::string> lines;
    for (const std::string& raw : SplitSqlList(StripFqbModel(text), '\n')) {
        std::string comment;
        std::string line = CutComment(raw, comment);
        if (!comment.empty())
            Directive(comment, options, declared, result.Hidden);
        lines.push_back(TrimSql(line));
    }
    // The declared parameters are asked before any line is built.
    for (TSqlDeclared& d : declared) {
        if (!d.Choice) {
            d.Answer = Ask(ask, "Zadejte " + d.Name, d.Name == ":KU" ? options.KuCode : "");
            continue;
        }
        if (d.Items.empty())
            continue;
        int32_t chosen = 0;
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
    std::map<std::string, std::string> answers;
    for (std::string line : lines) {
        if (line.empty())
            continue;
        for (const TSqlDeclared& d : declared)
            line = ReplaceDeclared(line, d);
        line = ResolveInline(line, options, ask, answers);
        for (char& c : line)
            if (c == ProtectedColon)
                c = ':';
        if (!result.Sql.empty())
            result.Sql += '\n';
        result.Sql += line;
    }
    return result;
}

} // namespace tarvo::platform
