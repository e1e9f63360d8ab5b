// Sizing of the choice dialog, kept apart from the widgets so that it is plain arithmetic.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvo {

struct TChoiceLayoutIn {
    int32_t PixelsPerInch = 96;
    int32_t CaptionWidth = 0;               // the caption text in the window's font
    std::vector<int32_t> ItemWidths;        // each choice in the window's font
    std::vector<int32_t> DescriptionWidths; // each description line in the list's font
    int32_t TextHeight = 0;                 // the question's line above the choices
};

struct TChoiceLayout {
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;  // the question's line included
    int32_t ChoicesHeight = 0; // client height of the radio-button group
    int32_t ListHeight = 0;    // 0 unless there are two description lines or more
};

// The designed sizes at 96 pixels per inch; they scale with the screen as the form does.
constexpr int32_t ChoiceDesignedWidth = 168;
constexpr int32_t ChoicePanelHeight = 28;
constexpr int32_t ChoiceListItemHeight = 13;

TChoiceLayout ChoiceLayout(const TChoiceLayoutIn& in);

} // namespace tarvo
