// One page of the parcel information over a VFK work database as a frame of labels, the protections,
// the owners and the valuation units.
#pragma once

#include "cadastre/parcel/FrEnParcA.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace tarvo {

class TFrKnParcA : public QWidget {
public:
    explicit TFrKnParcA(QWidget* parent = nullptr);

    // Fills the page from the dataset's row and the data module, and shows it.
    void Pis(const platform::TDbDataSet& par, TDmKnAdo& Dm1);
    // Shows what Data holds.
    void ShowData();
    void SetListBoxMinHeight(int h);

    TKnParcPage Data;
    QLabel *LabSkParc, *LbDruh, *LabParCis, *LabPodlom, *LabDilPA, *LabPlocha, *LabZpUrVym, *LbKvalVym, *LabKult,
        *lbDruhPoz, *LabVyuz, *LbVyuz, *LabBud, *LabCP, *LabLV, *LabMapl, *Lab_OldKU, *LabStavDat, *LabDil;
    QComboBox* OchrCombo;
    QLabel* Label14;
    QPlainTextEdit* Memo1;
    QLabel *Label23, *Label24, *Label25;
    QListWidget* ListBox2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tarvo
