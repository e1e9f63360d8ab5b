/*
 * Computes the choice dialog's size from measured text widths; designed sizes scale with the
 * screen, while the added margins stay fixed in pixels.
 */
#include "foundation/ChoiFrmJx_Layout.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

TChoiceLayout ChoiceLayout(const TChoiceLayoutIn& in) {
    const double s = in.PixelsPerInch / 96.0;
    auto scaled = [s](int32_t designed) { return static_cast<int32_t>(std::nearbyint(designed * s)); };

    TChoiceLayout l;
    int32_t w = std::max(scaled(ChoiceDesignedWidth), in.CaptionWidth + 30);
    const auto lines = static_cast<int32_t>(in.DescriptionWidths.size());
    l.ListHeight = lines < 2 ? 0 : scaled(ChoiceListItemHeight) * lines + 4;
    // Halves to even, like the class library's rounding.
    l.ChoicesHeight = static_cast<int32_t>(std::nearbyint(in.ItemWidths.size() * s * 23));
    l.ClientHeight = in.TextHeight + l.ChoicesHeight + scaled(ChoicePanelHeight) + l.ListHeight + 4;
    for (int32_t itemWidth : in.ItemWidths)
        w = std::max(w, itemWidth + 55);
    for (int32_t lineWidth : in.DescriptionWidths)
        w = std::max(w, lineWidth + 55);
    l.ClientWidth = w;
    return l;
}

} // namespace tarvo
