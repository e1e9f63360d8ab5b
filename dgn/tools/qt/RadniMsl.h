// "Vytvoření linků RADNÍ ": the town-hall MSLINK tool. Parcel-number texts of the groups 1, 2, 4 and 5
// get linkages whose MSLINK is built from the text alone, in a copy of the drawing.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvo {

class TFrDgnPc;
class TGdsDgn;

class TFRadniMsl : public QDialog {
public:
    TFRadniMsl(TGdsDgn& Dgn, QWidget* Parent);

    void Validate();
    void BtnOKClick();

    QLabel* LabVstup = nullptr;
    QLineEdit* FilenameEdit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* edEntity = nullptr;
    QLineEdit* edMapID = nullptr;
    QTabWidget* PageControl = nullptr; // "Vlastnosi textů"; "Databáze SPI" cannot be reached
    TFrDgnPc* FrDgnPc1 = nullptr;
    QLineEdit* NYSPAFilename = nullptr;
    QLineEdit* PrnFilename = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BitBtn2 = nullptr;

private:
    TGdsDgn& Dgn;
};

// Shows the tool modally for the drawing; nothing without one.
void ShowRadniMsl(TGdsDgn* Dgn, QWidget* Owner);

} // namespace tarvo
