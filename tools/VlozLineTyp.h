// The line family's tools that draw in one feature of a fixed list (parallel line, fence): the list
// `CombTyp` at the bottom beside the group panel, filled from the catalogue when a drawing is bound;
// choosing an item applies its feature.
#pragma once

#include "store/FeatQyd.h" // TFeaTyp, TSetByte
#include "tools/VlozLine.h"

namespace tarvo {

class TFVlozLineTyp : public TFVlozLine {
public:
    void SetGDS(TGdsPoly* Value) override;
    // The feature made the store's active one with its line type and weight, selected in the list, its
    // point-number rule applied; the caption rewritten.
    void SetActIDF(uint16_t Value) override;

    QComboBox* CombTyp = nullptr;

protected:
    // The features of the list: of the kind, in the groups (any group when none is given).
    TFVlozLineTyp(int32_t helpContext, uint16_t cmd, TFeaTyp kind, TSetByte groups);
    // What a tool does beside on a chosen feature.
    virtual void FeatureApplied(const TFeatureRec&) {}
    // The caption "Lvl=%d Tc=%d Sc=%d" of the active feature.
    void FeatureCaption();
    void FormShow() override;

private:
    void FillCombTyp();
    TFeaTyp FKind;
    TSetByte FGroups;
};

} // namespace tarvo
