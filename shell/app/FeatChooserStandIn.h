// The feature chooser "Výběr objektů" until the feature editors come: a modal check list of the
// catalogue's line features (the page "Jiná kresba" only). OK makes the checked features the topology
// record's boundary features and answers kind 0; the catalogue names them (GetBitsHint).
#pragma once

#include <QDialog>

class QListWidget;

namespace tarvo {

class TFeatureQYD;
struct TDefTopoRec;
struct TFeatChooserAnswer;

class TFeatChooserStandIn : public QDialog {
public:
    explicit TFeatChooserStandIn(const TFeatureQYD& catalogue, QWidget* parent = nullptr);

    // The checked features into the record and the answer (what OK does).
    void Apply(TDefTopoRec& topo, TFeatChooserAnswer& answer) const;

    QListWidget* List = nullptr;

private:
    const TFeatureQYD& FCat;
};

// The port's stand-in: the dialog shown modally; false when cancelled.
bool VybFeatStandIn(TFeatureQYD& catalogue, TDefTopoRec& topo, TFeatChooserAnswer& answer);

} // namespace tarvo
