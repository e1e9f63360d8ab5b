// The topology feature chooser "Výběr objektů": which lines bound the areas, by cadastral boundary
// kinds ("KN"), by easements ("Břemena") or by other line features ("Jiná kresba").
#pragma once

#include "areas/VybFeat.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace tarvo {

class TFVybFeat1 : public QDialog {
public:
    explicit TFVybFeat1(QWidget* parent = nullptr);
    ~TFVybFeat1() override;

    void SetFeaM(TFeatureQYD* catalogue);
    TFeatureQYD* AFeaM() const { return FRules.AFeaM(); }
    void SetTopo(TDefTopoRec* topo) { FTopo = topo; }
    const TVybFeat& Rules() const { return FRules; }
    // The boxes of the window as OK reads them.
    TVybFeatBoxes Boxes() const;
    int32_t TypIndex() const;

    QTabWidget* Pages = nullptr;
    std::array<QRadioButton*, 5> rgTyp{};
    QCheckBox *CbxStat = nullptr, *CbxKraj = nullptr, *CbxOkres = nullptr, *CbxObec = nullptr,
              *CbxKu = nullptr, *CbxParc = nullptr, *CbxKnVse = nullptr, *CbxZjed = nullptr,
              *CbxVnitro = nullptr, *CbxPomocna3 = nullptr, *CBxBonity = nullptr;
    std::array<QCheckBox*, 5> CBxDv{};
    QListWidget* ListBremena = nullptr;
    QListWidget* ListDalsi = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void Ok();

    TVybFeat FRules;
    TDefTopoRec* FTopo = nullptr;
};

// Binds the store's feature chooser port to this window.
void BindVybFeat();

} // namespace tarvo
