// The windows of the plan's standard texts: "GP -paragrafy" picks a decree text from the catalogue, "Texty z
// § vyhlášky" edits the plan's list of decree texts with the catalogue's texts at hand.
#pragma once

#include "geomplan/GpTexty.h" // TGpParagTxt

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TFGpParagraf : public QDialog {
public:
    explicit TFGpParagraf(QWidget* parent);
    // Modal; without catalogue texts their message is shown and the window closes at once (Rejected).
    int Spust();

    QTableWidget* LstH = nullptr; // "N", "   $", "Text"
    TGpParagTxt GpParagTxt;       // the chosen entry
    // Shows the catalogue's message; tests answer it.
    std::function<void(const std::string&)> Message;

private:
    void Vyber(int row);
};

class TFGpTxtVyhl : public QDialog {
public:
    // The lines of ATxt (UTF-8) in the editor.
    TFGpTxtVyhl(std::vector<std::string>& ATxt, QWidget* parent);
    // "Vzory textů": the chosen catalogue text as a new line at the caret's line.
    void VzoryTextu();
    // OK: the editor's lines into ATxt.
    void accept() override;

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BtnVzory = nullptr;

private:
    std::vector<std::string>& FTxt;
};

// The plan's decree texts (ANSI, as the plan keeps them) edited in "Texty z § vyhlášky": true after OK, the
// list then holding the editor's lines; false and the list unchanged otherwise.
bool UpravTextyVyhlasky(std::vector<std::string>& texty, QWidget* parent);

} // namespace tarvo
