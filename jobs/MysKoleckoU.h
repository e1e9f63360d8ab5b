// "Kolečko myši": what turning the wheel does in a map window and which way it scales.
#pragma once

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QPushButton;

namespace tarvo {

class TFKoloMys : public QDialog {
public:
    // The settings are written back only on OK.
    TFKoloMys(int32_t& stav, int32_t& smer, QWidget* owner = nullptr);

    // Working copies of the settings.
    int32_t stav; // 0 nothing, 1 the wheel scales (Ctrl pans), 2 the wheel pans (Ctrl scales)
    int32_t smer; // 1 reverses the scaling direction

    QButtonGroup* RadioGroup1;
    QCheckBox* cbxKoloProti;
    QCheckBox* cbxKoloPo;
    QPushButton* BtnOK;

    void accept() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The two boxes as a pair that is never both off: the clicked box sets the direction.
    void SmerKlik(bool po, bool checked);
    void UkazSmer();
    bool Makam = false; // the dialog itself sets the boxes
    int32_t &FStav, &FSmer;
};

// Shows the dialog over the two settings; only OK writes them back.
bool NastavKoleckoMysi(int32_t& stav, int32_t& smer);

} // namespace tarvo
