// The question "Dotažení entity do křížení": how the extension of an entity to a crossing treats its
// numbered end point when it moves that point by more than the rounding tolerance.
#pragma once

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace tarvo {

class TVybCisBodF : public QDialog {
public:
    // The shifts of the end point's image and position; a negative position shift: no position known.
    TVybCisBodF(double pol, double obr);

    QLabel* LabObr = nullptr;
    QLabel* LabPol = nullptr;
    QButtonGroup* RG1 = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnStorno = nullptr;
    bool JeOk = false;

protected:
    void showEvent(QShowEvent* e) override;
};

// 0 both coordinates recomputed, 1 only the image's, 2 the end point replaced by a point with a new
// number; -1 on "Storno" or closing.
int32_t VyberDotazeni(double pol, double obr);

} // namespace tarvo
