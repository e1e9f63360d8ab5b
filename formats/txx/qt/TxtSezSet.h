// The display settings of a text point list in one view, "Zobrazení - " and the list's file name: the
// labels (colour, height, characters, reference scale, justification), the marker colour and the
// drawing scale. It edits a copy; OK reports a change only when the settings differ.
#pragma once

#include "formats/txx/GdsTxtSez.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;

namespace tarvo {

class TColorIndexButton;

// The justification code of button b (numbered column by column from the top left), and the button
// of a code (a code outside 0 to 9: button 0).
int32_t CentrOfButton(int32_t b);
int32_t ButtonOfCentr(int32_t c);

class TFTxtSezSet : public QDialog {
public:
    TFTxtSezSet(const TGdsTxtSez& Gds, const TTxtSezParLvl& Par, QWidget* Parent = nullptr);

    // The settings as the controls hold them.
    TTxtSezParLvl Settings() const;
    // After OK: the settings differ from the ones the dialog was given.
    bool Changed() const;

    QCheckBox* CBxTxt = nullptr;
    TColorIndexButton* TxColBtn = nullptr;
    TColorIndexButton* CenColBtn = nullptr;
    QDoubleSpinBox* TxHeight = nullptr;
    QSpinBox* edZnaku = nullptr;
    QSpinBox* eTxtMer = nullptr;
    QSpinBox* edVykScale = nullptr;
    QGroupBox* RgTxCentr = nullptr;
    std::array<QRadioButton*, 9> Centr{};
    QCheckBox* CBxDbf = nullptr;

private:
    void EnableLabels();

    TTxtSezParLvl FPar;
    QList<QWidget*> FLabelControls;
};

// Binds the dialog as the settings editor of every text point list (the program's start-up).
void BindTxtSezSetWindow();

} // namespace tarvo
