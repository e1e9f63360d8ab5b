// The sketch index shown in the main map: the grid of a sketch frame with its cell numbers, drawn in
// XOR over the map, and written as lines into a work drawing.
#pragma once

#include "display/DgData_V.h"

namespace tarvo {

class TMalRamNacrt;

class TSpecKladGds : public TGDSourceV {
public:
    TSpecKladGds();

    TMalRamNacrt* Klad() const { return FKlad; }
    void SetKlad(TMalRamNacrt* Value) { FKlad = Value; }

    // Mode 1 removes the grid, any other draws it.
    void SetDrawParam(int32_t mode) override;
    // The grid's lines and cell numbers in the current view, as far as the view's work rectangle reaches:
    // drawing it again in XOR removes it only under the same view and clip it was drawn with.
    void DrawKlad(int32_t mode);

    // The grid is drawn at the start of the walk; the source has no elements.
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override { return nullptr; }
    TEntita* GetSelObj(const TObjSelect&) override { return nullptr; }
    int32_t CompSelObj(const TObjSelect&, const TObjSelect&) override { return 0; }
    void RedrawElemMode_ID(int32_t, uint16_t, bool) override {}
    // 0 for a point in a cell, -1 otherwise.
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;

    // Every cell edge once as a line of its own into Target when that is a work drawing; the lines
    // take the feature "Rám náčrt", else "Krovak rám1". The count of lines written.
    int32_t ExportToQYD(TGDSource* Target);

private:
    TMalRamNacrt* FKlad = nullptr; // not owned
};

} // namespace tarvo
