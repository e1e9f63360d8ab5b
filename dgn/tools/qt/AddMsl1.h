// "Vytvoření Mslinků": the kind, entity and drawing number of the links, a new or revised dBASE table
// and an optional text field; OK writes the linked copy of the DGN drawing, its records and its .DGX.
#pragma once

#include "dgn/tools/AddMsl1.h"

#include <QDialog>

#include <string>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace tarvo {

class TGdsDgn;
class TDgnObj;

class TFAddMsl1 : public QDialog {
public:
    TFAddMsl1(TGdsDgn& Dgn, QWidget* Owner = nullptr);

    TGdsDgn& Dgn;
    std::string JmDgn;
    bool JeOK = false;
    int32_t i_Text = -1;
    TAddMslStaryLink odbl; // the drawing's existing link, as far as the copy needs it

    void TestOK();
    void EntityExit();
    void NovaTabulkaClick();
    void StaraTabulkaClick();
    void ZalozDbfClick();
    void VybratPolozkuClick();
    void PolozkaClick(int Row);
    void RevizeChange();
    void BtnOKClick();

    QLabel* LabVstup = nullptr;
    QLineEdit* OutName = nullptr;
    QComboBox* CbTyp = nullptr;
    QSpinBox* EdEnum = nullptr;
    QSpinBox* EdMapID = nullptr;
    QRadioButton* RbNova = nullptr;
    QRadioButton* RbRevize = nullptr;
    QLineEdit* EdNova = nullptr;
    QLineEdit* EdStara = nullptr;
    QToolButton* BtnStara = nullptr;
    QPushButton* BtnZaloz = nullptr;
    QLabel* LabNelze = nullptr;
    QPushButton* BtnPolozka = nullptr;
    QListWidget* ListPolozky = nullptr;
    QPushButton* BtnOK = nullptr;

private:
    void Zvoleno(); // a new table was chosen
    TDgnObj& Obj() const;
    std::string Msg; // the OK rule's message shown last
};

// Shows the addition modally; the new drawing's name when it was written, else empty.
std::string DgnAddMsl1(TGdsDgn* Dgn, QWidget* Owner);

} // namespace tarvo
