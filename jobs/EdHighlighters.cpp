#include "jobs/EdHighlighters.h"

#include <QSet>
#include <QTextBlock>

#include <algorithm>

namespace tarvo {
namespace {

// The lexers' walk over a line: the kind of each character filled as runs are recognised.
struct TRady {
    const QString& Line;
    std::vector<TEdToken> Kinds;
    int At = 0;

    explicit TRady(const QString& line) : Line(line), Kinds(size_t(line.size()), TEdToken::Other) {}
    bool End() const { return At >= Line.size(); }
    QChar Ch(int ahead = 0) const { return At + ahead < Line.size() ? Line[At + ahead] : QChar(); }
    bool Starts(QStringView s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const {
        return QStringView(Line).mid(At).startsWith(s, cs);
    }
    void Mark(int n, TEdToken kind) {
        n = std::min<int>(n, int(Line.size()) - At);
        std::fill_n(Kinds.begin() + At, n, kind);
        At += n;
    }
    // Up to and including the closing text; false when the line ends first.
    bool Until(QStringView close, TEdToken kind) {
        const qsizetype end = Line.indexOf(close, At);
        Mark(end < 0 ? int(Line.size()) - At : int(end - At + close.size()), kind);
        return end >= 0;
    }
    int RunOf(bool (*in)(QChar)) const {
        int n = 0;
        while (At + n < Line.size() && in(Line[At + n]))
            ++n;
        return n;
    }
};

bool IsSpace(QChar c) {
    return c.isSpace();
}
bool IsIdentStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool IsIdent(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}
bool IsDigit(QChar c) {
    return c.isDigit() || c == u'.';
}

QSet<QString> Slova(std::initializer_list<const char*> words) {
    QSet<QString> s;
    for (const char* w : words)
        s.insert(QString::fromLatin1(w));
    return s;
}

// A word of the language, or an identifier.
void Slovo(TRady& r, const QSet<QString>& keywords) {
    const int n = r.RunOf(IsIdent);
    r.Mark(n, keywords.contains(r.Line.mid(r.At, n).toLower()) ? TEdToken::Keyword : TEdToken::Identifier);
}

// Blanks, words and numbers as most languages have them; false for any other character.
bool Spolecne(TRady& r, const QSet<QString>& keywords) {
    if (IsSpace(r.Ch()))
        r.Mark(r.RunOf(IsSpace), TEdToken::Space);
    else if (IsIdentStart(r.Ch()))
        Slovo(r, keywords);
    else if (r.Ch().isDigit())
        r.Mark(r.RunOf(IsDigit), TEdToken::Number);
    else
        return false;
    return true;
}

void Retezec(TRady& r, QChar quote) {
    int n = 1;
    while (r.At + n < r.Line.size() && r.Line[r.At + n] != quote)
        ++n;
    r.Mark(n + 1, TEdToken::String);
}

class TPascal : public TEdHighlighter {
public:
    std::string LanguageName() const override { return "ObjectPascal"; }
    std::string DefaultFilter() const override {
        return "Pascal Files (*.pas,*.pp,*.dpr,*.dpk,*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc";
    }
    // States: 1 within "{ }", 2 within "(* *)".
    std::vector<TEdToken> Tokens(const QString& line, int& state) const override {
        static const QSet<QString> keywords =
            Slova({"and", "array", "as", "begin", "case", "class", "const", "constructor", "destructor", "div",
                   "do", "downto", "else", "end", "except", "file", "finally", "for", "function", "goto", "if",
                   "implementation", "in", "inherited", "interface", "is", "label", "mod", "nil", "not", "of",
                   "or", "packed", "procedure", "program", "property", "raise", "record", "repeat", "set", "shl",
                   "shr", "string", "then", "to", "try", "type", "unit", "until", "uses", "var", "while", "with",
                   "xor"});
        TRady r(line);
        while (!r.End()) {
            if (state == 1)
                state = r.Until(u"}", TEdToken::Comment) ? 0 : 1;
            else if (state == 2)
                state = r.Until(u"*)", TEdToken::Comment) ? 0 : 2;
            else if (r.Ch() == u'{') {
                r.Mark(1, TEdToken::Comment);
                state = 1;
            } else if (r.Starts(u"(*")) {
                r.Mark(2, TEdToken::Comment); // "(*)" opens a comment, it does not close it
                state = 2;
            }
            else if (r.Starts(u"//"))
                r.Mark(int(line.size()), TEdToken::Comment);
            else if (r.Ch() == u'\'')
                Retezec(r, u'\'');
            else if (!Spolecne(r, keywords))
                r.Mark(1, TEdToken::Symbol);
        }
        return r.Kinds;
    }
};

class TSql : public TEdHighlighter {
public:
    std::string LanguageName() const override { return "SQL"; }
    std::string DefaultFilter() const override { return "SQL Files (*.sql)|*.sql"; }
    // State 1: within "/* */".
    std::vector<TEdToken> Tokens(const QString& line, int& state) const override {
        static const QSet<QString> keywords =
            Slova({"add", "all", "alter", "and", "as", "asc", "between", "by", "create", "delete", "desc",
                   "distinct", "drop", "from", "group", "having", "in", "index", "insert", "into", "is", "join",
                   "left", "like", "not", "null", "on", "or", "order", "right", "select", "set", "table",
                   "union", "update", "values", "view", "where"});
        TRady r(line);
        while (!r.End()) {
            if (state == 1)
                state = r.Until(u"*/", TEdToken::Comment) ? 0 : 1;
            else if (r.Starts(u"/*")) {
                r.Mark(2, TEdToken::Comment);
                state = 1;
            }
            else if (r.Starts(u"--"))
                r.Mark(int(line.size()), TEdToken::Comment);
            else if (r.Ch() == u'\'' || r.Ch() == u'"')
                Retezec(r, r.Ch());
            else if (!Spolecne(r, keywords))
                r.Mark(1, TEdToken::Symbol);
        }
        return r.Kinds;
    }
};

class TBatch : public TEdHighlighter {
public:
    std::string LanguageName() const override { return "MS-DOS Batch"; }
    std::string DefaultFilter() const override { return "MS-DOS Batch Files (*.bat;*.cmd)|*.bat;*.cmd"; }
    std::vector<TEdToken> Tokens(const QString& line, int&) const override {
        static const QSet<QString> keywords =
            Slova({"call", "cd", "cls", "copy", "del", "do", "echo", "else", "errorlevel", "exist", "exit",
                   "for", "goto", "if", "in", "md", "not", "pause", "rd", "ren", "set", "shift"});
        TRady r(line);
        r.Mark(r.RunOf(IsSpace), TEdToken::Space);
        if (r.Starts(u"::") || (r.Starts(u"rem", Qt::CaseInsensitive) && (r.At + 3 >= line.size() || IsSpace(r.Ch(3)))))
            r.Mark(int(line.size()), TEdToken::Comment);
        else if (r.Ch() == u':')
            r.Mark(int(line.size()), TEdToken::Other); // a label
        while (!r.End()) {
            if (r.Ch() == u'%') {
                const qsizetype end = line.indexOf(u'%', r.At + 1);
                r.Mark(end < 0 ? 1 : int(end - r.At + 1), TEdToken::Other); // a variable
            } else if (r.Ch() == u'"')
                Retezec(r, u'"');
            else if (!Spolecne(r, keywords))
                r.Mark(1, TEdToken::Symbol);
        }
        return r.Kinds;
    }
};

class TIni : public TEdHighlighter {
public:
    std::string LanguageName() const override { return "INI"; }
    std::string DefaultFilter() const override { return "INI Files (*.ini)|*.ini"; }
    std::vector<TEdToken> Tokens(const QString& line, int&) const override {
        TRady r(line);
        r.Mark(r.RunOf(IsSpace), TEdToken::Space);
        if (r.Ch() == u';' || r.Ch() == u'#') {
            r.Mark(int(line.size()), TEdToken::Comment);
        } else if (r.Ch() == u'[') {
            r.Mark(1, TEdToken::Symbol);
            const qsizetype end = line.indexOf(u']', r.At);
            r.Mark(end < 0 ? int(line.size()) : int(end - r.At), TEdToken::Keyword); // the section
            r.Mark(1, TEdToken::Symbol);
        } else if (const qsizetype eq = line.indexOf(u'=', r.At); eq >= 0) {
            r.Mark(int(eq - r.At), TEdToken::Identifier); // the key
            r.Mark(1, TEdToken::Symbol);
            r.Mark(int(line.size()), TEdToken::String);
        }
        r.Mark(int(line.size()), TEdToken::Other);
        return r.Kinds;
    }
};

class THtml : public TEdHighlighter {
public:
    std::string LanguageName() const override { return "HTML"; }
    std::string DefaultFilter() const override { return "HTML Document (*.htm,*.html)|*.htm;*.html"; }
    bool AngleBrackets() const override { return true; }
    // States: 1 within a tag, 2 within a comment.
    std::vector<TEdToken> Tokens(const QString& line, int& state) const override {
        TRady r(line);
        while (!r.End()) {
            if (state == 2)
                state = r.Until(u"-->", TEdToken::Comment) ? 0 : 2;
            else if (state == 1) {
                if (r.Ch() == u'>') {
                    r.Mark(1, TEdToken::Symbol);
                    state = 0;
                } else if (r.Ch() == u'"' || r.Ch() == u'\'')
                    Retezec(r, r.Ch());
                else if (IsSpace(r.Ch()))
                    r.Mark(r.RunOf(IsSpace), TEdToken::Space);
                else if (IsIdentStart(r.Ch())) {
                    const bool name = r.At > 0 && (line[r.At - 1] == u'<' || line[r.At - 1] == u'/');
                    r.Mark(r.RunOf([](QChar c) { return IsIdent(c) || c == u'-' || c == u':'; }),
                           name ? TEdToken::Keyword : TEdToken::Identifier);
                } else
                    r.Mark(1, TEdToken::Symbol);
            } else if (r.Starts(u"<!--")) {
                r.Mark(4, TEdToken::Comment);
                state = 2;
            } else if (r.Ch() == u'<') {
                r.Mark(1, TEdToken::Symbol);
                state = 1;
            } else if (r.Ch() == u'&') {
                const qsizetype end = line.indexOf(u';', r.At);
                r.Mark(end < 0 ? 1 : int(end - r.At + 1), TEdToken::Other); // an entity
            } else
                r.Mark(1, IsSpace(r.Ch()) ? TEdToken::Space : TEdToken::Identifier);
        }
        return r.Kinds;
    }
};

// Every printable character that is not blank is a word character: a word is any run of them.
class TGeneral : public TEdHighlighter {
public:
    std::string LanguageName() const override { return "General"; }
    std::string DefaultFilter() const override { return ""; }
    std::vector<TEdToken> Tokens(const QString& line, int&) const override {
        TRady r(line);
        while (!r.End()) {
            if (IsSpace(r.Ch()))
                r.Mark(r.RunOf(IsSpace), TEdToken::Space);
            else {
                const int n = r.RunOf([](QChar c) { return !c.isSpace(); });
                const bool number = std::all_of(line.begin() + r.At, line.begin() + r.At + n, IsDigit);
                r.Mark(n, number ? TEdToken::Number : TEdToken::Identifier);
            }
        }
        return r.Kinds;
    }
};

QTextCharFormat Format(TEdToken kind) {
    QTextCharFormat f;
    switch (kind) {
    case TEdToken::Keyword:
        f.setFontWeight(QFont::Bold);
        break;
    case TEdToken::Comment:
        f.setFontItalic(true);
        f.setForeground(QColor(0, 0, 128));
        break;
    case TEdToken::String:
    case TEdToken::Number:
        f.setForeground(QColor(0, 0, 255));
        break;
    case TEdToken::Other:
        f.setForeground(QColor(128, 0, 128));
        break;
    default:
        break;
    }
    return f;
}

} // namespace

void TEdHighlighter::highlightBlock(const QString& text) {
    int state = std::max(0, previousBlockState());
    const std::vector<TEdToken> kinds = Tokens(text, state);
    for (size_t i = 0; i < kinds.size();) {
        size_t n = 1;
        while (i + n < kinds.size() && kinds[i + n] == kinds[i])
            ++n;
        if (kinds[i] != TEdToken::Space && kinds[i] != TEdToken::Identifier && kinds[i] != TEdToken::Symbol)
            setFormat(int(i), int(n), Format(kinds[i]));
        i += n;
    }
    setCurrentBlockState(state);
}

std::vector<TEdToken> TEdHighlighter::BlockTokens(const QTextBlock& block) const {
    int state = std::max(0, block.previous().isValid() ? block.previous().userState() : 0);
    return Tokens(block.text(), state);
}

TEdToken TEdHighlighter::TokenAt(const QTextBlock& block, int column) const {
    const std::vector<TEdToken> kinds = BlockTokens(block);
    return column >= 0 && size_t(column) < kinds.size() ? kinds[size_t(column)] : TEdToken::Space;
}

std::vector<std::unique_ptr<TEdHighlighter>> SeznamZvyraznovacu() {
    std::vector<std::unique_ptr<TEdHighlighter>> list;
    list.push_back(std::make_unique<TPascal>());
    list.push_back(std::make_unique<THtml>());
    list.push_back(std::make_unique<TBatch>());
    list.push_back(std::make_unique<TSql>());
    list.push_back(std::make_unique<TIni>());
    list.push_back(std::make_unique<TGeneral>());
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->LanguageName() < b->LanguageName(); });
    return list;
}

// A highlighter of no file kind adds no filter (an empty one would end the dialog's list).
std::string FiltrZvyraznovacu(const std::vector<std::unique_ptr<TEdHighlighter>>& list) {
    std::string filter;
    for (const auto& h : list) {
        const std::string f = h->DefaultFilter();
        if (f.empty())
            continue;
        filter += f;
        if (f.back() != '|')
            filter += '|';
    }
    return filter;
}

TEdHighlighter* ZvyrazneniProPriponu(const std::vector<std::unique_ptr<TEdHighlighter>>& list,
                                     const std::string& fileName) {
    const QString name = QString::fromStdString(fileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || name.indexOf(u'/', dot) >= 0)
        return nullptr;
    const QString ext = name.mid(dot).toLower();
    for (const auto& h : list) {
        const QString filter = QString::fromStdString(h->DefaultFilter()).toLower();
        const qsizetype bar = filter.indexOf(u'|');
        const QString masks = bar < 0 ? QString() : filter.mid(bar + 1);
        for (qsizetype at = masks.indexOf(ext); at >= 0; at = masks.indexOf(ext, at + 1)) {
            const qsizetype after = at + ext.size();
            if (after == masks.size() || masks[after] == u';')
                return h.get();
        }
    }
    return nullptr;
}

TEdHighlighter* ObecneZvyrazneni(const std::vector<std::unique_ptr<TEdHighlighter>>& list) {
    for (const auto& h : list)
        if (h->DefaultFilter().empty())
            return h.get();
    return nullptr;
}

} // namespace tarvo
