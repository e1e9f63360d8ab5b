// "Vlastnosti značek": the new size, colour, weight and rotation of a symbol group of the drawing analysis.
#pragma once

#include "appearance/LyxAnal.h" // TZmenaParam

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace tarvo {

class TFZmeZnac : public QDialog {
public:
    // Preset from the group: colour and weight.
    TFZmeZnac(uint8_t colour, uint8_t weight, bool anySelected, QWidget* parent = nullptr);
    // The choices: size mode and limit, new size, colour, weight, rotation (radians), only the selected.
    TZmenaParam Param() const;

    QComboBox* RgVelikost = nullptr; // "Ponechat velikost", "Zaměň vše", "Zaměň >", "Zaměň <"
    QDoubleSpinBox *EdHorni = nullptr, *EdDolni = nullptr, *EdVel = nullptr, *EdRotace = nullptr;
    QCheckBox *ChbBarva = nullptr, *ChbSila = nullptr, *ChbRotace = nullptr, *ChbxVybrane = nullptr;
    QSpinBox *EdBarva = nullptr, *EdSila = nullptr;
    QPushButton* BtnOK = nullptr;

private:
    void TestOK();
};

} // namespace tarvo
