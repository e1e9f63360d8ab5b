// "Vlastnosti čar": the new colour, weight and line type of a line group of the drawing analysis.
#pragma once

#include "appearance/LyxAnal.h"            // TZmenaParam
#include "foundation/DLibType_Records.h" // TDispHdr

#include <QDialog>

class QLabel;

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace tarvo {

class TFZmeLin : public QDialog {
public:
    // Preset from the group: colour, weight, style.
    explicit TFZmeLin(const TDispHdr& preset, bool anySelected, QWidget* parent = nullptr);
    // The header chosen.
    TDispHdr Dh() const;
    // The header and "Pouze vybrané" as the change takes them.
    TZmenaParam Param() const;

    QSpinBox *EdBarva = nullptr, *EdSila = nullptr, *EdStyl = nullptr;
    QLabel* LabTypCary = nullptr; // "&Typ čáry"
    QCheckBox* ChbxVybrane = nullptr;
    QPushButton* BtnOK = nullptr;

private:
    // OK while some value differs from the preset.
    void TestOK();
    TDispHdr FPreset;
};

} // namespace tarvo
