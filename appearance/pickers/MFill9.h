// The fill picker window: the eight patterns, the colour button inside the grid, OK and "Storno".
#pragma once

#include "appearance/pickers/PickGrid.h"

class QPushButton;

namespace tarvo {

class TColButton;
class TFilGrid9;

class TFfill9 : public QDialog {
public:
    explicit TFfill9(QWidget* owner = nullptr);
    // The selected fill on OK, else Fill with the window colour as it was.
    int32_t Execute(const TColorTable256* table, uint8_t fill, uint8_t colorIndex);
    // The window's background: the colour the user ended with.
    TColor BackColor() const { return FBack; }

    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    TFilGrid9* FilGrid = nullptr;
    TColButton* ColFill = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void SetBack(TColor c);

    TColor FBack = platform::clBlack;
};

} // namespace tarvo
