// "Přehled": lines of an overview shown in a list, with "Uložit" to save them as a text file.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;

namespace tarvo {

class TFInfoList : public QDialog {
public:
    explicit TFInfoList(QWidget* parent = nullptr);
    // The lines shown.
    void SetLines(const std::vector<std::string>& lines);
    std::vector<std::string> Lines() const;
    // "Uložit": the lines into the file (ANSI, CR LF).
    void Uloz(const std::string& fileName) const;
    // The save dialog's title.
    std::string SaveTitle = "Přehled výměr podle kultur";

private:
    QListWidget* FList;
};

} // namespace tarvo
