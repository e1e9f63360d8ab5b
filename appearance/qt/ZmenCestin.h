// "Změna kódování češtiny": the texts of a text group of the drawing analysis as they read when their
// characters are taken in an older code page and recoded to Windows-1250; the code page and whether every text
// of the drawing is recoded.
#pragma once

#include "foundation/SIGLIB_CodePage.h" // TRecodeTable

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;

namespace tarvo {

class TFZmeCestin : public QDialog {
public:
    // The group's texts (UTF-8).
    explicit TFZmeCestin(std::vector<std::string> texts, QWidget* parent = nullptr);
    // The table of the chosen code page; none for "Windows CP 1250".
    const TRecodeTable* Table() const;
    bool VsechnyTexty() const;

    QListWidget* LbTexty = nullptr;
    QComboBox* CbZdroj = nullptr;
    QCheckBox* ChbVse = nullptr;

private:
    void Nahled();
    std::vector<std::string> sl;
};

} // namespace tarvo
