// Selection definitions: what a selection by window, fence or filter takes (box, levels, element
// types, cell names, feature bits, mode). The program has two, one for own drawings (DefM) and one
// for DGN drawings (DefD), made at the module's start and freed at its end; every drawing source
// reaches them through its TSelDefClass.
#pragma once

#include "foundation/DClasses.h" // TEBits
#include "foundation/SIGLIB.h"   // TDRect

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

// Element type codes 0 to 127.
using TElem_Set = std::bitset<128>;
// DGN levels: bit L - 1 for level L.
using TDgnLvl = std::bitset<64>;

// The condition bits of SelStat: which groups of the definition apply.
constexpr int32_t ssLevels = 0x0002, ssFeatures = 0x0004, ssAll = 0x0010, ssSymbology = 0x0100,
                  ssListPoints = 0x1000, ssTypes = 0x2000, ssColour = 0x10000, ssStyle = 0x20000,
                  ssWeight = 0x40000, ssCells = 0x80000;

class TSelDefParam {
public:
    TSelDefParam() { Clear(); }
    TSelDefParam(const TSelDefParam&) = delete;
    TSelDefParam& operator=(const TSelDefParam&) = delete;

    // The cleared values below; cell names and feature bits are dropped. ActObj, VfkElem and Symb
    // stay as they are.
    void Clear();
    // Clear, then the values of Value, with copies of its cell names and feature bits when it has
    // them. ActObj, VfkElem and Symb stay as they are.
    void AssignFrom(const TSelDefParam& Value);

    int32_t SelStat = 0; // option bits read by the sources using the definition; 16 cleared
    TDRect LimD;         // the box in world coordinates; empty cleared
    // The box in grid cells: the two cells' 32-bit identifiers (x in the high, y in the low half).
    std::array<uint32_t, 2> LimO{};
    std::optional<std::vector<std::string>> CellNames; // cell names to select, none when not used
    std::unique_ptr<TEBits> SEBits;                    // the feature bits, none when not used
    void* ActObj = nullptr;                            // the object the definition is used for
    int32_t iParam = 0;
    std::bitset<128> LvlM; // levels of own drawings; cleared: 1 to 127
    TElem_Set TypM;        // element types of own drawings; cleared: none
    int32_t TypVyber = 0;  // the selection kind
    int32_t VfkElem = 0;
    uint16_t Symb = 0;
    TDgnLvl LvlD;          // levels of DGN drawings; cleared: all
    std::bitset<128> TypD; // element types of DGN drawings; cleared: none
};

// The two shared definitions; nullptr outside the module's start and end.
TSelDefParam* SharedDefM();
TSelDefParam* SharedDefD();

// A source's way to the shared definitions. It owns neither: freeing it leaves them as they are
// (one drawing closing must not wipe the selection of every other); Clear clears them for all.
class TSelDefClass {
public:
    TSelDefParam* DefM() const { return SharedDefM(); }
    TSelDefParam* DefD() const { return SharedDefD(); }
    void Clear();
};

// The module's start: the two shared definitions, cleared (made anew when they exist), and the
// wide-line working state: its flag and counters zeroed and its buffers back at the start capacity
// of 2048 points. Its end gives the wide line's grown buffers back and frees the two definitions.
void SelDefStartup();
void SelDefShutdown();

} // namespace tarvo
