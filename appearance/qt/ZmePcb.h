// "Vlastnosti PČB" and "Vlastnosti PVB": the new size, colour, look and switches of a point-number or a height
// label group of the drawing analysis.
#pragma once

#include "appearance/LyxAnal.h" // TZmenaParam

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace tarvo {

class TFZmePCB : public QDialog {
public:
    // Preset from the group: its colour. For height labels the look is the label's position and the number's
    // switches are not offered.
    TFZmePCB(uint8_t colour, bool anySelected, bool heights = false, QWidget* parent = nullptr);
    TZmenaParam Param() const;

    QComboBox *RgVelikost = nullptr, *RgNepruhledne = nullptr, *RgVzhled = nullptr, *RgPodtrzeno = nullptr,
              *RgZruseno = nullptr, *RgJenPoloha = nullptr;
    QDoubleSpinBox *EdHorni = nullptr, *EdDolni = nullptr, *EdVyska = nullptr, *EdSirka = nullptr;
    QCheckBox *ChbShoda = nullptr, *ChbBarva = nullptr, *ChbxVybrane = nullptr, *ChbFont = nullptr;
    QComboBox* CbFont = nullptr;
    QSpinBox* EdBarva = nullptr;
    QPushButton* BtnOK = nullptr;

private:
    void TestOK();
    uint8_t FColour;
    bool FHeights;
};

class TFZmePVB : public TFZmePCB {
public:
    TFZmePVB(uint8_t colour, bool anySelected) : TFZmePCB(colour, anySelected, true) {}
};

} // namespace tarvo
