// The choosers of a text feature and of a symbol feature, through which the text and symbol tools take the
// feature of a drawing with a catalogue (TWinClass::TFLyxFeaTx and TWinClass::TFLyxFeaZb).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TFVlozXXX_;

class TFeaChooserWindow {
public:
    virtual ~TFeaChooserWindow() = default;
    // The tool that hears of the chosen feature.
    virtual void SetEditForm(TFVlozXXX_* form) = 0;
    // Moves to the feature when the list has it; its position in the lists, -1 when none.
    virtual int32_t SetToIDF(uint16_t idf) = 0;
    // The current feature becomes the store's active one and is announced to the tool.
    virtual void SetActFeat(bool interactive) = 0;
    virtual uint16_t CurrentIdf() const = 0;
    // Shows the window at its current feature.
    virtual void Open() = 0;
};

// The choosers' lists of features by name (case ignored), the name's order kept among equal ones.
using TFeaNames = std::vector<std::pair<std::string, uint16_t>>;
bool ByFeatureName(const std::pair<std::string, uint16_t>& a, const std::pair<std::string, uint16_t>& b);
void SortByName(TFeaNames& items);

} // namespace tarvo
