// The SQL editor of the query page: a plain text editor in a fixed-pitch font with a small highlighter
// of SQL keywords, quoted texts, comments and parameters, and the editor commands of the page.
#pragma once

#include <QWidget>

#include <string>

class QPlainTextEdit;

namespace tarvo {

class TFrSqlEdit : public QWidget {
public:
    explicit TFrSqlEdit(QWidget* parent = nullptr);

    QPlainTextEdit* SqlEdit = nullptr;
    std::string Text() const;
    void SetText(const std::string& text);
    // Writes the editor lines as a plain text file.
    void SaveToFile(const std::string& file) const;
};

} // namespace tarvo
