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
    explicit TFColHilitePen(QWidget* owner = nullptr);

    // The mode and its caption.
    void SetPenIndex(int32_t mode);
    int32_t Mode() const { return FMode; }

    // The colour of the mode: given before showing, the grid's selection after OK.
    uint8_t PenIndex = 0;

    TColGrid256* Grid;
    QLabel* LabIndex;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    int32_t FMode = PenVybranych;
    TColorTable256 FMapCol{}; // the palette's entries 0..254, entry 255 black
};

} // namespace tarvo
