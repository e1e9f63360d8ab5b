// The parameter page of the map-change windows: the display system, the quality code (S-JTSK) or the map
// scale (the older systems), optionally the map's origin, and "Pokračuj >".
#pragma once

#include "geomplan/KmdPrZme.h" // TKmdParam

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TKmdParamPage : public QWidget {
public:
    // puvod: the page offers "&Původ KM-D".
    TKmdParamPage(QWidget* parent, bool puvod);

    // The parameters chosen.
    TKmdParam Par() const;
    // The system item chosen (0 Gusterberg, 1 SV. Štěpán, 2 S-JTSK).
    void Soustava(int item);

    QButtonGroup* RadioGroup1 = nullptr;
    QComboBox *CbxTrida = nullptr, *cbxMer = nullptr, *edit1 = nullptr;
    QLabel *LbTrida = nullptr, *LbMer = nullptr;
    QPushButton* Button1 = nullptr;
};

// A point-number field for numbers of DelCB digits: 12 or 15 digits for lists of such numbers, else 10.
void MaskaCisla(QLineEdit& e, int32_t delCB);

} // namespace tarvo
