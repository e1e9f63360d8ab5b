// "Export bodové databáze do DGN": a three-page wizard over an open point table of a database layer,
// the fields for the coordinates, the MSLINK, the point code and the text chosen, a cell assigned to
// each point code, the texts' look set, and the table exported into a DGN drawing with its link file.
#pragma once

#include "dgn/tools/DbToDgn.h"

#include <QDialog>

#include <memory>
#include <string>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace tarvo {

class TColButton;
class TFrKodCell;
class TShellWindow;

class TFDbToDGN : public QDialog {
public:
    // Over the caller's link (not owned); no table yet. The settings are restored.
    explicit TFDbToDGN(TGdsDbLink& Link, QWidget* Parent = nullptr);
    ~TFDbToDGN() override;

    // No table, no field chosen, divisor 1, the cells page cleared, entity 1.
    void Reset();
    // Takes the open table (not owned): its fields found by their usual names, its first record shown.
    void SetTable(platform::TDataSet& Table);

    int Page() const;
    // "Dále >" and "< Zpět": the cells page only with a point-code field.
    void Dale();
    void Zpet();
    void UpdateButtons();
    // "Start exportu": the output drawing asked for, the table exported, the wizard closed; an error
    // is shown and the wizard stays.
    void Button1Click();
    // What the export takes from the pages.
    TDbToDgnSettings Settings() const;

    TGdsDbLink& DbLink;
    platform::TDataSet* FTable1 = nullptr;
    int FI_Msl = -1, FI_X = -1, FI_Y = -1, FI_SYM = -1, FI_TXT = -1;
    std::string Jm_KodyDgn;

    QStackedWidget* Notebook = nullptr;
    QPushButton* BtnZpet = nullptr;
    QPushButton* BtnDale = nullptr;
    // Page 0 "PgPolozky"
    QLineEdit* JmPolY = nullptr;
    QLineEdit* JmPolX = nullptr;
    QLineEdit* JmMsl = nullptr;
    QLineEdit* JmSym = nullptr;
    QLineEdit* JmPopis = nullptr;
    QLineEdit* DivXY = nullptr;
    QTableWidget* Lst1 = nullptr;
    QPushButton* BtnFirst = nullptr;
    QPushButton* BtnPrior = nullptr;
    QPushButton* BtnNext = nullptr;
    QPushButton* BtnLast = nullptr;
    // Page 1 "PgBunky"
    TFrKodCell* FrKodCell = nullptr;
    // Page 2 "PgExport"
    QComboBox* CbxDbTyp = nullptr;
    QLineEdit* EdEntity = nullptr;
    QGroupBox* GbText = nullptr;
    QLineEdit* DgnLevVyska = nullptr;
    QLineEdit* DgnColNac = nullptr;
    TColButton* ColNacrt = nullptr;
    QComboBox* cbxFontCis = nullptr;
    QLineEdit* DgnVysCis = nullptr;
    QGroupBox* rgCentrace = nullptr;
    QRadioButton* RbLT = nullptr;
    QRadioButton* RbLB = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* PgPolozky();
    QWidget* PgBunky();
    QWidget* PgExport();
    void FillFonts();
    // The field positions looked up again by the names in the entry fields.
    void FieldsChanged();
    void ShowRecord(int Record);
    void ArriveAt(int Page);
    void RestorePlacement();
    void SavePlacement();
    double Divisor() const;

    int FRecord = 0;
};

// Opens the wizard over the link and its table, modally, when the table is open.
void ShowDbToDgn(TGdsDbLink& Link, platform::TDataSet& Table, QWidget* Owner);

// The registry's entry under the wizard's class name (TDbToDgnWindow).
std::unique_ptr<TShellWindow> CreateDbToDgn();

} // namespace tarvo
