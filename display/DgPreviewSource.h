// A drawing source of no elements whose only picture is what its GetFirstElemPrim draws on the view being
// drawn: the previews of the font and symbol choosers.
#pragma once

#include "display/DgData.h"

#include <cstdint>
#include <string>

namespace tarvo {

class TGDPreviewSource : public TGDSource {
public:
    using TGDSource::TGDSource;
    TEntita* GetNextElemPrim() override { return nullptr; }
    TEntita* GetSelObj(const TObjSelect&) override { return nullptr; }
    int32_t CompSelObj(const TObjSelect&, const TObjSelect&) override { return 0; }
    int32_t FindNearest(const TDPoint&, uint16_t, double, const TShiftState&) override { return 0; }
    int32_t CountEnt() override { return 1; }
    void InPolyl_ID(int32_t, THledRec&, TBlizObj&, TBlizkeGds*, const TShiftState&) override {}
    void RedrawElemMode_ID(int32_t, uint16_t, bool) override {}
    TDRect GetExtents() override { return DataLim; }
};

} // namespace tarvo
