// The layer window's content without widgets: the caption, the grid of layers with their switches
// (a copy of one view's switches), and the lists of blocks, text styles and line types of the file.
#pragma once

#include "formats/dxf/DxfGds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TDxfLvlModel {
public:
    TDxfLvlModel(const TGdsDxf& Gds, const TDxfParLvl& Switches);

    // "DXF (UTF-8)" or "DXF (ANSI)".
    std::string Caption() const;
    // The header row and one row per layer that has a switch.
    int32_t RowCount() const;
    static constexpr int32_t ColCount = 4;
    // The text of a cell; the check-box column gives "" (its state is Checked).
    std::string Cell(int32_t Row, int32_t Col) const;
    bool Checked(int32_t Row) const;
    void SetChecked(int32_t Row, bool Value);
    // "&Vypnout vše" and "&Zapnout vše".
    void SwitchAll(bool On);

    std::vector<std::string> BlockLines() const;
    std::vector<std::string> StyleLines() const;
    std::vector<std::string> LTypeLines() const;

    TDxfParLvl Flvl; // the window's copy, taken back only on OK

private:
    int32_t LayerRows() const;
    const TGdsDxf& Gds;
};

} // namespace tarvo
