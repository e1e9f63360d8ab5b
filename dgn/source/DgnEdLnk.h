// What the DGN linkage editor decides without its widgets: the database kinds it offers, the linkages
// of a picked element as it lists them, and their list lines.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

struct TDgnElement;

constexpr uint16_t EdLnkDmrs = 65299;      // the 4-word DMRS linkage
constexpr uint16_t EdLnkEntityForm = 3969; // word 2 of a linkage of a database kind
constexpr int32_t EdLnkMaxRead = 23;       // linkages read of a picked element

struct TEdLnkDruh {
    const char* Name;
    uint16_t Id;
};
// The kinds of the kind list, in its order, with their linkage ids.
inline constexpr std::array<TEdLnkDruh, 9> EdLnkDruhy{{{"XBASE", 6513},
                                                       {"INFORMIX", 14664},
                                                       {"ORACLE", 24721},
                                                       {"INGRES", 14967},
                                                       {"SYBASE", 20312},
                                                       {"ODBC", 24162},
                                                       {"RIS", 29171},
                                                       {"RIS USER", 29179},
                                                       {"DMRS", 65299}}};

// One listed linkage of the picked element.
struct TDbLinkList {
    uint16_t typ = 0; // linkage id
    uint8_t atr = 0;  // 0 other, 1 of the chosen kind and entity (to be overwritten), 2 new
    uint16_t en = 0;  // entity
    int64_t lnk = -1; // link number, -1 for a new entry
};

// The element's DMRS and database-kind linkages in their order, at most 23.
std::vector<TDbLinkList> EdLnkCtiLinky(const TDgnElement& El);
// Marks the entries of the kind and entity to be overwritten; without one a new entry is appended.
// True when one is to be overwritten.
bool EdLnkOznac(std::vector<TDbLinkList>& LnkA, uint16_t DbTyp, uint16_t Enum);
// The last entry of the entity (of any kind), -1 without one.
int32_t EdLnkPosledni(const std::vector<TDbLinkList>& LnkA, uint16_t Enum);
// "%s %-6d %s" of kind name, entity and link ("nový" for a new entry); with Hex in hexadecimal.
std::string EdLnkRadek(const TDbLinkList& L, bool Hex);

} // namespace tarvo
