// "Vlastnosti textů" / "Vlastnosti centroidů" / "Vlastnosti oměrných": the new size, font, colour, justification,
// frame, underline, shifts and rotation of a text group, the kind and switches of a centroid group or the switches
// of a dimension-text group, of the drawing analysis.
#pragma once

#include "appearance/LyxAnal.h" // TZmenaParam

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;
class QWidget;

namespace tarvo {

class TFZmeTxt : public QDialog {
public:
    // Preset from the group: its colour, the height and the width ratio of its feature's lettering and its
    // justification.
    TFZmeTxt(uint8_t colour, double height, double ratio, int32_t xcen, bool anySelected, QWidget* parent = nullptr);
    TZmenaParam Param() const;
    // The centroid page: its caption and switches in place of the text-only ones.
    void Centroidy();
    // The dimension-text page: its caption and switches in place of the text-only ones.
    void Omerne();
    // The justification of the grid's cell (column c, row r from the top).
    static int32_t Kod(int c, int r) { return c * 16 - r * 64 + 128; }

    QComboBox *RgVelikost = nullptr, *CbFont = nullptr, *RgNepruhledne = nullptr, *CbRamecek = nullptr,
              *CbPodtrzeni = nullptr, *RgTypCentr = nullptr, *RgZavorky = nullptr, *RgSk12 = nullptr,
              *RgZrusitSipky = nullptr, *RgOmerJenXY = nullptr, *RgOmerZavorky = nullptr;
    QDoubleSpinBox *EdHorni = nullptr, *EdDolni = nullptr, *EdVyska = nullptr, *EdSirka = nullptr,
                   *EdRotace = nullptr, *EdHorPos = nullptr, *EdVertPos = nullptr;
    QCheckBox *ChbShoda = nullptr, *ChbFont = nullptr, *ChbBarva = nullptr, *ChbCentrace = nullptr,
              *ChbNemenPolohu = nullptr, *ChbRotace = nullptr, *ChbHorPos = nullptr, *ChbVertPos = nullptr,
              *ChbxVybrane = nullptr;
    QSpinBox* EdBarva = nullptr;
    QButtonGroup* Centrace = nullptr; // the cells by their justification
    QPushButton* BtnOK = nullptr;
    QWidget *PgCentroidy = nullptr, *PgOmerne = nullptr;

private:
    void TestOK();
    // Justification, frame, underline, rotation and shifts hidden: they belong to texts.
    void SkryjTextove();
    uint8_t FColour;
};

} // namespace tarvo
