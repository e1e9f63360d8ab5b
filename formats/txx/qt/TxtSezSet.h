// The display settings of a text point list in one view, "Zobrazení - " and the list's file name: the
// labels (colour, height, characters, reference scale, justification), the marker colour and the
// drawing scale. It edits a copy; OK reports a change only when the settings differ.
#pragma once

#include "formats/txx/GdsTxtSez.h"
#include "foundation/DSysUtil_Palette.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QBoxLayout;
class QCheckBox;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QRadioButton;
class QSpinBox;

namespace tarvo {

class TColButton;

// The justification code of button b (numbered column by column from the top left), and the button
// of a code (a code outside 0 to 9: button 0).
int32_t CentrOfButton(int32_t b);
int32_t ButtonOfCentr(int32_t c);

// The display controls of a list that the settings dialog and the import wizard share: the labels
// switch with their colour, height, characters, reference scale and justification, and the marker
// colour. Switching the labels off disables their controls.
struct TTxtSezDisplayControls {
    // Builds the controls into the layout and a form of it, set from Par.
    void BuildDisplayControls(QWidget* Parent, QBoxLayout* Layout, const TTxtSezParLvl& Par);
    // Par with the controls' values (the drawing scale and the reserved byte kept).
    void ReadDisplayControls(TTxtSezParLvl& Par) const;

    QCheckBox* CBxTxt = nullptr;
    TColButton* TxColBtn = nullptr;
    TColButton* CenColBtn = nullptr;
    // The map colours the two buttons show (the wizard swaps them for a black background).
    TColorTable256 Colors{};
    QDoubleSpinBox* TxHeight = nullptr;
    QSpinBox* edZnaku = nullptr;
    QSpinBox* eTxtMer = nullptr;
    QGroupBox* RgTxCentr = nullptr;
    std::array<QRadioButton*, 9> Centr{};
    QFormLayout* Form = nullptr;

private:
    void EnableLabels();
    QList<QWidget*> FLabelControls;
};

class TFTxtSezSet : public QDialog, public TTxtSezDisplayControls {
public:
    TFTxtSezSet(const TGdsTxtSez& Gds, const TTxtSezParLvl& Par, QWidget* Parent = nullptr);

    // The settings as the controls hold them.
    TTxtSezParLvl Settings() const;
    // After OK: the settings differ from the ones the dialog was given.
    bool Changed() const;

    QSpinBox* edVykScale = nullptr;
    QCheckBox* CBxDbf = nullptr;

protected:
    // Keeps the dialog's placement in the settings file.
    void done(int r) override;

private:
    TTxtSezParLvl FPar;
};

// Shows the list window of a list (creating it when needed) or hides it.
void ShowList(TGdsTxtSez& Gds, bool Show);

// Binds the dialog as the settings editor of every text point list (the program's start-up).
void BindTxtSezSetWindow();

} // namespace tarvo
