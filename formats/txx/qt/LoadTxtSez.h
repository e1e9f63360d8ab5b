// The import wizard of a text point list: the file's lines with a guess of its separators and the
// column order ("Default"), the points read ("Seznam"), their display and the descriptor ("uloz").
// "Otevřít" opens the list as a layer and, when asked, writes its .TXX descriptor beside the file.
#pragma once

#include "formats/txx/GdsTxtSez.h"
#include "formats/txx/qt/TxtSezSet.h" // TTxtSezDisplayControls

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QAbstractTableModel;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace tarvo {

class TEFileStream;
class TLstTxtStream;
class TTxtSezModel;

// The separators a file's first 100 lines suggest.
struct TTxtSezGuess {
    enum TSep : uint8_t { Mezera, Carka, Strednik, Tabulator };
    TSep Sep = Mezera;
    bool DecComma = false;
    // The averages per line, rounded (halves to even).
    int32_t Tabs = 0, Blanks = 0, Commas = 0, Points = 0, Semicolons = 0;
};
TTxtSezGuess GuessTxtSezSeparators(const std::vector<std::string>& Lines);

// The descriptor of column order item (0 to 7): count and codes, the sign switch cleared.
TTmpSezPolDscA TxtSezPoradi(int32_t Item);

class TFLoadTxtSez : public QDialog, public TTxtSezDisplayControls {
public:
    explicit TFLoadTxtSez(QWidget* Parent = nullptr);
    ~TFLoadTxtSez() override;

    // Shows the file's lines and guesses its separators; raises the file system's error when the file
    // cannot be opened. The read-only choice of the open dialog has no effect here.
    void OpenWSez(const std::string& FileName, bool RO);
    // Goes to a page (0 to 2) as the wizard's buttons do.
    void GoToPage(int32_t Page);
    int32_t Page() const;
    // "Otevřít": the layer opened unless one of the file is shown, the descriptor written when asked.
    void Otevrit();

    const TTxxSezDsc& Dsc() const { return TxxDsc; }
    const TTmpSezObj* Points() const { return xx.get(); }

    QStackedWidget* Notebook = nullptr;
    QTableView* LstGrid = nullptr;
    QLabel* LabCount1 = nullptr;
    QRadioButton *rbMezera = nullptr, *rbCarka = nullptr, *rbStrednik = nullptr, *RbTabelator = nullptr,
                 *rbJiny = nullptr;
    QLineEdit* eSeparator = nullptr;
    QRadioButton *RbDesCar = nullptr, *RbDesTec = nullptr;
    QGroupBox* RgPoradi = nullptr;
    std::array<QRadioButton*, 8> Poradi{};
    QCheckBox* CBxMinusXY = nullptr;
    QTableView* Lst1 = nullptr;
    QLabel* Panel4 = nullptr;
    QCheckBox* ChBxUloz = nullptr;
    QGroupBox* GbDisplay = nullptr;
    QPushButton *BtnOK = nullptr, *Storno = nullptr, *BtnZpet = nullptr, *BtnVpred = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* BuildDefault();
    QWidget* BuildSeznam();
    QWidget* BuildUloz();
    void SetEnglish();
    void PoradiClick(int32_t Item);
    void ApplyGuess(const TTxtSezGuess& g);
    void ReadPoints();
    void Vpred();

    std::string FFileName;
    std::unique_ptr<TEFileStream> fs;
    std::unique_ptr<TLstTxtStream> ss;
    std::unique_ptr<TTmpSezObj> xx;
    TTxxSezDsc TxxDsc;
    QAbstractTableModel* FLines = nullptr;
    TTxtSezModel* FPoints = nullptr;
};

// Binds the wizard as the program's reader of text point lists (the shell's open dialog hands it the
// files of its "Textový" filter).
void BindLoadTxtSezWindow();

} // namespace tarvo
