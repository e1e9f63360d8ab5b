// The drawing's feature window "Vlastnosti čáry" as the line tools use it: the line feature chosen, the
// boundary line type, and the feature the drawing used last for lines (the window: appearance/qt).
#pragma once

#include <cstdint>

namespace tarvo {

class TFVlozXXX_;

class TLyxFeatWindow {
public:
    virtual ~TLyxFeatWindow() = default;
    // The tool window that hears of a chosen feature (1246 with wParam 0).
    virtual void SetEditForm(TFVlozXXX_* form) = 0;
    // Selects the feature; the feature the window then has (another one when it refuses it).
    virtual uint16_t SelectIdf(uint16_t idf) = 0;
    // The boundary line type by the item 0 to 5 of "Atribut spojnice"; the item of a line type selected.
    virtual void SetActLs(int32_t item) = 0;
    virtual void NormActLs(int32_t lineType) = 0;
    // The parcel boundary of exactly that mask (high word × 65536 + low word) in the window's mask table;
    // 0 when none.
    virtual uint16_t FindMask(uint32_t msk) const = 0;
    virtual uint16_t LastLineIdf() const = 0;
    virtual void SetLastLineIdf(uint16_t idf) = 0;
    // Shows the window at the feature.
    virtual void Open(uint16_t idf) = 0;
};

} // namespace tarvo
