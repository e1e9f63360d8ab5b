// The data editor's highlighters: Pascal source, HTML, batch files, SQL, INI files and the general one.
// Each sorts a line's characters into token kinds and colours them; the kind at a place tells the
// bracket paint whether a bracket there is a symbol of the language.
#pragma once

#include <QSyntaxHighlighter>

#include <memory>
#include <string>
#include <vector>

namespace tarvo {

enum class TEdToken { Space, Identifier, Keyword, Comment, String, Number, Symbol, Other };

class TEdHighlighter : public QSyntaxHighlighter {
public:
    TEdHighlighter() : QSyntaxHighlighter(static_cast<QObject*>(nullptr)) {}

    virtual std::string LanguageName() const = 0;
    // "text|masks" as the open dialog lists it; empty for a highlighter of no file kind.
    virtual std::string DefaultFilter() const = 0;
    // HTML and XML also pair "<" with ">".
    virtual bool AngleBrackets() const { return false; }

    // The token kind of each character of a line that starts in the given state; the state at its end.
    virtual std::vector<TEdToken> Tokens(const QString& line, int& state) const = 0;
    // The kinds of a block of the document, and of its character at column (from 0).
    std::vector<TEdToken> BlockTokens(const QTextBlock& block) const;
    TEdToken TokenAt(const QTextBlock& block, int column) const;

protected:
    void highlightBlock(const QString& text) override;
};

// One of each, sorted by language name.
std::vector<std::unique_ptr<TEdHighlighter>> SeznamZvyraznovacu();
// The filters of the highlighters, in list order, each ending with "|".
std::string FiltrZvyraznovacu(const std::vector<std::unique_ptr<TEdHighlighter>>& list);
// The first highlighter whose filter's masks hold the file's extension; null without one.
TEdHighlighter* ZvyrazneniProPriponu(const std::vector<std::unique_ptr<TEdHighlighter>>& list,
                                     const std::string& fileName);
// The general highlighter of the list.
TEdHighlighter* ObecneZvyrazneni(const std::vector<std::unique_ptr<TEdHighlighter>>& list);

} // namespace tarvo
