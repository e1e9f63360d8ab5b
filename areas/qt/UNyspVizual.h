// "Nyspa-vizualizace odchylek": the range of deviations the comparison colours, the colours of negative
// and positive ones and the height of the deviation labels.
#pragma once

#include "areas/UNyspComp.h" // TNyspaErrFill

#include <QDialog>

class QDialogButtonBox;
class QDoubleSpinBox;
class QSpinBox;

namespace tarvo {

class TColButton;

class TFUNyspaViz : public QDialog {
public:
    explicit TFUNyspaViz(QWidget* parent = nullptr);
    void SetHodnoty(const TNyspaErrFill& f, double vyska);
    TNyspaErrFill ErrFil() const;
    double Vyska() const;

    QSpinBox *EdMin, *EdMax;
    TColButton *BtnMinus, *BtnPlus;
    QDoubleSpinBox* EdVyska;
    QDialogButtonBox* Buttons;

private:
    // OK only while the maximum is 0 or not below the minimum.
    void Kontrola();
};

} // namespace tarvo
