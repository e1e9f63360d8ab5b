// What the DGN tool windows set in the map while the user picks elements: the broker, the cursor of
// each role and the snapping mode.
#pragma once

#include "platform/Controls.h" // TCursor

#include <cstdint>

namespace tarvo {

class TGDBroker;

constexpr platform::TCursor CurVyber = 4, CurPotvrd = 6; // pick an element, confirm the operation
constexpr uint16_t SnapBlizky = 1, SnapVrchol = 2;       // nearest element, vertex

// The program's broker; none before the shell's helper exists.
TGDBroker* MapBroker();
void MapCursor(platform::TCursor Cursor);
void MapSnap(uint16_t Mode);

} // namespace tarvo
