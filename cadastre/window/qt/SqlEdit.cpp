/*
 * Puts a plain-text SQL editor into a widget and colours its text through a highlighter attached
 * to the editor's document. The constructor wires the three together; after that, text enters and
 * leaves as UTF-8 std::string, and saving passes the current editor text on to SaveSqlFile.
 */
#include "cadastre/window/qt/SqlEdit.h"

#include "cadastre/window/SqlVfk.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QVBoxLayout>

namespace tarvo {

namespace {

class TSqlHighlighter : public QSyntaxHighlighter {
public:
    explicit TSqlHighlighter(QTextDocument* doc) : QSyntaxHighlighter(doc) {
        FKeyword.setForeground(QColor(0, 0, 160));
        FKeyword.setFontWeight(QFont::Bold);
        FText.setForeground(QColor(160, 0, 0));
        FComment.setForeground(QColor(0, 128, 0));
        FComment.setFontItalic(true);
        FParam.setForeground(QColor(128, 0, 128));
    }

protected:
    // Called by Qt for one text block at a time. No block state is kept, so a match ends with its
    // line at the latest.
    void highlightBlock(const QString& text) override {
        static const QRegularExpression keywords(
            "\\b(SELECT|DISTINCT|FROM|WHERE|AND|OR|NOT|NULL|IS|IN|LIKE|AS|ON|JOIN|LEFT|INNER|OUTER|GROUP|BY|ORDER|"
            "HAVING|UNION|ALL|CASE|WHEN|THEN|ELSE|END|ASC|DESC|LIMIT|TOP|BETWEEN|EXISTS|WITH)\\b",
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression params(":[A-Za-z_][A-Za-z0-9_]*");
        static const QRegularExpression texts("'[^']*'|\"[^\"]*\"");
        static const QRegularExpression comment("(--|//).*$");
        // The order matters because a later setFormat replaces an earlier one: SELECT inside
        // 'SELECT' is first painted as a keyword, then as quoted text, and a comment overrides all
        // three.
        for (const auto& [re, format] : {std::pair{&keywords, &FKeyword}, {&params, &FParam}, {&texts, &FText},
                                         {&comment, &FComment}})
            for (auto it = re->globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), *format);
            }
    }

private:
    QTextCharFormat FKeyword, FText, FComment, FParam;
};

} // namespace

TFrSqlEdit::TFrSqlEdit(QWidget* parent) : QWidget(parent) {
    setObjectName("FrSqlEdit1");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SqlEdit = new QPlainTextEdit(this);
    SqlEdit->setObjectName("SqlEdit");
    SqlEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    SqlEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A right click emits customContextMenuRequested instead of opening Qt's standard menu.
    SqlEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The document becomes the highlighter's parent and deletes it, so no pointer is kept.
    new TSqlHighlighter(SqlEdit->document());
    layout->addWidget(SqlEdit);
}

std::string TFrSqlEdit::Text() const {
    return SqlEdit->toPlainText().toStdString();
}

void TFrSqlEdit::SetText(const std::string& text) {
    SqlEdit->setPlainText(QString::fromStdString(text));
}

void TFrSqlEdit::SaveToFile(const std::string& file) const {
    SaveSqlFile(file, Text());
}

} // namespace tarvo
