// "Bodová databáze" (dBASE tables) and "Bodová databáze ADO" (work databases, dBASE and text tables):
// a table of points chosen or created, its columns for X, Y, MSLINK and the label, how its points are
// drawn, an MSLINK column added and numbered, and the point-database descriptor (.DBP) saved.
#pragma once

#include "dgn/tools/DbBoCre.h"

#include <QDialog>

#include <array>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

namespace tarvo {

class TColButton;

// The window both classes share; Ado chooses the one of work databases.
class TFDbBodCreBase : public QDialog {
public:
    TFDbBodCreBase(bool Ado, QWidget* Parent);

    TDbBodCre Bod;

    // FilenameEdit1's change: the table opened, or its creation prepared.
    void FilenameEdit1Change();
    void ChooseFile();
    void TableChosen(int Index);
    void BtnPripojClick();
    void BtnOKClick();
    void BtnZalozClick();
    void BtnMslClick();
    // "Z&alož MDB V97" and "&Založ MDB V2000": an empty work database.
    void ZalozDatabazi();
    // The controls from the open table; the groups enabled while it is open.
    void ShowTable();
    void UpdateButtons();
    // The controls' values into the settings.
    void ReadSettings();

    QLineEdit* FilenameEdit1 = nullptr;
    QToolButton* BtnFile = nullptr;
    QTableWidget* Lst1 = nullptr;
    QPushButton* BtnFirst = nullptr;
    QPushButton* BtnPrior = nullptr;
    QPushButton* BtnNext = nullptr;
    QPushButton* BtnLast = nullptr;
    QLineEdit* JmPolY = nullptr;
    QLineEdit* JmPolX = nullptr;
    QLineEdit* DivXY = nullptr;
    QCheckBox* JeDgnXY = nullptr;
    QGroupBox* GbCentroid = nullptr;
    QCheckBox* CBxCent = nullptr;
    TColButton* CenColBtn = nullptr;
    QCheckBox* CBxVypln = nullptr;
    TColButton* CenFilBtn = nullptr;
    QGroupBox* GbPopis = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CBxText = nullptr;
    TColButton* TxColBtn = nullptr;
    QGroupBox* RgTxCentr = nullptr;
    std::array<QRadioButton*, 9> RbCentr{};
    QLineEdit* ParseFiltr = nullptr;
    QLineEdit* TxHeight = nullptr;
    QLineEdit* TxScale = nullptr;
    QGroupBox* GbLink = nullptr;
    QLineEdit* JmMsl = nullptr;
    QCheckBox* CBxTestLink = nullptr;
    QPushButton* BtnMsl = nullptr;
    QLineEdit* edMinScale = nullptr;
    QPushButton* BtnZaloz = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    // The window of work databases only.
    QComboBox* ComboBoxTable = nullptr;
    QPushButton* BtnPripoj = nullptr;
    QToolButton* BtnMdb = nullptr;
    QAction* ActMdb97 = nullptr;
    QAction* ActMdb2000 = nullptr;

private:
    void BuildControls();
    void ShowRecord(int Record);
    void Fail(const std::exception& E);
    int FRecord = 0;
    bool FShowing = false;
};

class TFDbBodCre : public TFDbBodCreBase {
public:
    explicit TFDbBodCre(QWidget* Parent = nullptr) : TFDbBodCreBase(false, Parent) {}
};

class TFDbBodCreA : public TFDbBodCreBase {
public:
    explicit TFDbBodCreA(QWidget* Parent = nullptr) : TFDbBodCreBase(true, Parent) {}
};

// The main window's commands: the window created, shown modally and freed.
void ShowDbBodCre(bool Ado, QWidget* Owner);

} // namespace tarvo
