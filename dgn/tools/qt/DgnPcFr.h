// " Vlastnosti centroidů ": the columns of the parcel groups with their group, attribute and pair
// boxes, over the family's model. The cadastral MSLINK tool embeds it with nine groups; the
// town-hall tool and the parcel-number export use it with their own groups.
#pragma once

#include "dgn/tools/DgnPcFr.h"

#include <QGroupBox>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace tarvo {

class TFrDgnPc : public QGroupBox {
public:
    // Captions with an accelerator ("&1") or plain ("1").
    TFrDgnPc(const TDgnPcCfg& Cfg, bool Accel, QWidget* Parent);

    // The model the controls show. After the owner changes it directly (settings) it calls Refresh.
    TDgnPcModel Model;
    void Refresh();

    // As the model's: the last test and its findings.
    bool OK() const { return Model.OK(); }
    bool TestParSkup();
    const std::string& ErrTx() const { return Model.ErrTx; }
    uint16_t SetSkup() const { return Model.SetSkup; }
    const TFeatTstRecParcA& Masky() const { return Model.Masky; }
    // Raised after every test the frame runs itself.
    std::function<void()> OnChange;

    // The controls, by group 1..9 (null for a group not shown); pairs by their first column.
    struct TColumn {
        QCheckBox* Box = nullptr;
        QLineEdit* Lvl = nullptr;
        QCheckBox* CbxCol = nullptr;
        QLineEdit* eCol = nullptr;
        QCheckBox* CbxSil = nullptr;
        QLineEdit* eSil = nullptr;
        QCheckBox* CbxSty = nullptr;
        QLineEdit* eSty = nullptr;
    };
    std::array<TColumn, 10> Col{};
    std::array<QCheckBox*, 10> CbxDvo{}, CbxGra{};

private:
    void Build(bool Accel);
};

} // namespace tarvo
