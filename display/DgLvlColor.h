// Level colours: a table of one colour index per level (-127 .. -1, the entry of level L at L + 127;
// 0 no colour) with its text file ".COL", and the program's own table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

using TKatCol = std::array<uint8_t, 127>;

// The program-wide level-colour state: the default table, the one being drawn, and the colour of
// labels of description kind 3 that the default table's level -127 entry sets.
struct TLvlColorGlob {
    TKatCol Default{};
    const TKatCol* Current = &Default; // the table of the record being drawn, or Default
    uint8_t PopisColor3 = 14;
    bool CernePozadiOken = true; // the setting "Černé pozadí oken"
};
TLvlColorGlob& LvlColorGlob();
void ResetLvlColorGlob();

// Every entry a becomes b and every entry b becomes a.
void ZamenBarvyLvl(TKatCol& t, uint8_t a, uint8_t b);
// One line "level colour" per level from -1 down to -127 whose colour is set, written atomically;
// nothing without a name.
void UlozBarvyLvl(const std::string& fname, const TKatCol& t);
// Reads a level-colour file (levels -127 .. -1, colours 0 .. 15); 1 when an entry was read, else 0
// (also for a missing file). A file that is there and not empty clears the table first. Read into
// the program's default table, level -127 also sets PopisColor3; with swap, and windows without a
// black background, colours 0 and 15 change places.
int32_t NactiBarvyLvl(const std::string& fname, TKatCol& t, bool swap);
// The same for any colour of 0 and above, without the side effects.
int32_t NactiBarvyLvlEx(const std::string& fname, TKatCol& t);

} // namespace tarvo
