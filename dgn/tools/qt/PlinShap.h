// "Pline -> Shape": a copy of the DGN drawing in which the line strings of the chosen levels and
// properties are shapes, outlined and filled as chosen.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo {

class TDgnBarva;
class TDgnObj;
class TDgnToolSelW;
class TGdsDgn;

class TFPlineShape : public QDialog {
public:
    TFPlineShape(TDgnObj& Dgn, QWidget* Owner = nullptr);

    TDgnObj& FDgn;
    void BtnOKClick();

    TDgnToolSelW* Vyber = nullptr;
    QLabel* LabVstup = nullptr;
    QLineEdit* OutName = nullptr;
    QCheckBox* CbObrys = nullptr;
    TDgnBarva* LinIndex = nullptr;
    QRadioButton* RbNevypl = nullptr;
    QRadioButton* RbVypl = nullptr;
    QRadioButton* RbObrys = nullptr;
    QCheckBox* CbVypln = nullptr;
    TDgnBarva* FilIndex = nullptr;
    QPushButton* BtnOK = nullptr;

private:
    void Ukaz();
};

// Shows the conversion for the drawing modally.
void ShowPlineShape(TGdsDgn* Dgn, QWidget* Owner);

} // namespace tarvo
