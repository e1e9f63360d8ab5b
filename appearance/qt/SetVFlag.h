// "Vlasnosti kreslení": the drawing-flags word of one view (fills, line styles and weights, texts, symbols,
// numbers, dimensions), one check box a bit.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;

namespace tarvo {

class TFSetVFlag : public QDialog {
public:
    explicit TFSetVFlag(QWidget* parent = nullptr);
    // The word shown; also the value at opening, which Storno restores.
    void SetVFlag(uint16_t flag);
    uint16_t VFlag() const { return FVFlag; }
    bool Changed() const { return FVFlag != FPuvodni; }

    // The boxes by bit (0x0001 ... 0x8000; none for 0x1000).
    std::array<QCheckBox*, 16> Boxes{};

protected:
    void done(int r) override;

private:
    uint16_t FVFlag = 0, FPuvodni = 0;
};

// The view's word edited in the dialog: true, and the word written, only when OK changed it.
bool NastavVFlag(uint16_t& flag);

} // namespace tarvo
