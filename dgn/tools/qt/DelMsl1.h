// "Rušení databázových linků": the drawing's groups of linkages listed to be checked, and a copy of the
// drawing written without the checked ones.
#pragma once

#include "foundation/DSysUtil_CompareRecs.h" // TDgnDbLnk0

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo {

class TDgnObj;

class TFDelMsl1 : public QDialog {
public:
    TFDelMsl1(TDgnObj& Dgn, QWidget* Owner = nullptr);

    TDgnObj& Dgn;
    std::vector<TDgnDbLnk0> FDbLnk0; // the groups checked at OK
    int32_t nZrus = 0;

    void BtnOKClick();

    QLabel* LabVstup = nullptr;
    QLineEdit* OutName = nullptr;
    QListWidget* CheckList = nullptr;
    QPushButton* BtnOK = nullptr;

private:
    std::vector<TDgnDbLnk0> FSkupiny; // the link index, in the list's order
};

// Shows the removal dialog for the drawing modally.
void ShowDelMsl1(TDgnObj* Dgn, QWidget* Owner);

} // namespace tarvo
