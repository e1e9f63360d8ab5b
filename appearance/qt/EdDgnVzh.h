// The editor of one user-appearance entry of a DGN drawing: its identifier and name, and the colour, weight
// and style the user wants beside those the drawing gives.
#pragma once

#include "dgn/v7/DgnObjN_Element.h"      // TUserFeatRec
#include "foundation/DSysUtil_Palette.h" // TColorTable256

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tarvo {

class TColButton;
class TDgnObj;

class TFEdDgnVzhled : public QDialog {
public:
    TFEdDgnVzhled(TDgnObj& dgn, int32_t index);
    // OK: the user's values, the identifier and the name into the entry, the entry into the table.
    void accept() override;

    TUserFeatRec Uf{};
    TColorTable256 MapColor{};
    TDgnObj& Dgn;
    int32_t Index;

    QLineEdit *EdId = nullptr, *EdNazev = nullptr;
    QLabel* LbVrstva = nullptr;
    QSpinBox *EdBarva = nullptr, *EdSila = nullptr, *EdStyl = nullptr;
    TColButton* BtnBarva = nullptr;
    QPushButton *BtnOK = nullptr, *BtnStorno = nullptr;
};

// The editor on the entry of the model's user-appearance table; true after OK.
bool EditVzhledDgn(TDgnObj& dgn, int32_t index);

} // namespace tarvo
