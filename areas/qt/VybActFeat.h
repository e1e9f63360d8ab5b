// The active feature chooser "Výběr objektů" of the label test: a tree of the features the drawing uses,
// by kind, with tri-state boxes, "Jen hranice" and the margin of the label frames.
#pragma once

#include "areas/VybActFeat.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QTreeWidget;

namespace tarvo {

class TFVybActFeat : public QDialog {
public:
    explicit TFVybActFeat(QWidget* parent = nullptr);
    ~TFVybActFeat() override;

    void SetXSel(uint16_t kinds) { FRules.SetXSel(kinds); }
    void SetTopo(TDefTopoRec* topo) { FTopo = topo; }
    // "Gds": the drawing's features into the tree.
    void SetRepos(TAbstractRepos& r);
    const TVybActFeat& Rules() const { return FRules; }

    QTreeWidget* VT = nullptr;
    QCheckBox* CbxJenHranice = nullptr;
    QDoubleSpinBox* edRamecek = nullptr;
    QLabel* LabMer = nullptr;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    void Strom();
    void Ok();

    TVybActFeat FRules;
    TDefTopoRec* FTopo = nullptr;
};

// Binds the store's active feature chooser port to this window.
void BindVybActFeat();

} // namespace tarvo
