// The colour index with which the map draws new objects (mode 4) or selected objects (any other mode).
#pragma once

#include "foundation/DSysUtil_Palette.h" // TColorTable256

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;

namespace tarvo {

class TColGrid256;

constexpr int32_t PenNovych = 4;    // the colour of new objects
constexpr int32_t PenVybranych = 2; // the colour of selected objects

class TFColHilitePen : public QDialog {
public:
    // The colour of the mode, which OK sets to the grid's selection.
    TFColHilitePen(int32_t mode, uint8_t& pen, QWidget* owner = nullptr);

    // The mode and its caption.
    void SetPenIndex(int32_t mode);

    TColGrid256* Grid;
    QLabel* LabIndex;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;

    void accept() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    int32_t FMode = PenVybranych;
    uint8_t& FPen;
    TColorTable256 FMapCol = PaletteColorTable(PaletteCtx().MapPalette);
};

} // namespace tarvo
