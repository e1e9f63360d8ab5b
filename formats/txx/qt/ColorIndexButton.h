// A button that picks a colour index of the map colour table: its face shows the colour, a click pops
// up the grid of the 256 entries. The buttons share one copy of the table.
#pragma once

#include "platform/Color.h"

#include <QToolButton>

#include <array>
#include <cstdint>
#include <functional>

namespace tarvo {

// The table the colour buttons show.
std::array<platform::TColor, 256>& ColorButtonTable();

class TColorIndexButton : public QToolButton {
public:
    explicit TColorIndexButton(QWidget* Parent = nullptr);
    uint8_t Index() const { return FIndex; }
    void SetIndex(uint8_t Value);
    // Hears the index the user picked from the grid.
    std::function<void(uint8_t)> OnPick;

private:
    void ShowGrid();
    uint8_t FIndex = 0;
};

} // namespace tarvo
