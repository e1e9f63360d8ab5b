// "Vlastnosti PČB": the new size, colour, look and switches of a point-number label group of the drawing
// analysis.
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
    // Preset from the group: its colour.
    TFZmePCB(uint8_t colour, bool anySelected, QWidget* parent = nullptr);
    TZmenaParam Param() const;

    QComboBox *RgVelikost = nullptr, *RgNepruhledne = nullptr, *RgVzhled = nullptr, *RgPodtrzeno = nullptr,
              *RgZruseno = nullptr, *RgJenPoloha = nullptr;
    QDoubleSpinBox *EdHorni = nullptr, *EdDolni = nullptr, *EdVyska = nullptr, *EdSirka = nullptr;
    QCheckBox *ChbShoda = nullptr, *ChbBarva = nullptr, *ChbxVybrane = nullptr;
    QSpinBox* EdBarva = nullptr;
    QPushButton* BtnOK = nullptr;

private:
    void TestOK();
    uint8_t FColour;
};

} // namespace tarvo
