// The rules of the line-type change tool that need no window: the boxes and masks of its boundary pages,
// the change of the line type and weight of a line's edges, and the caption.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tarvo {

class TElemObj;

// The pages of the tool, in their order.
enum TEditLinePage : int32_t {
    ElTypLinie = 0, // "Typ linie"
    ElJenParc,      // "Jen parc"
    ElPlusPK,       // "+PK"
    ElLpis,         // "LPIS", never shown
    ElDalsi,        // "Další vlast"
    ElPaVn,         // "Pa<>Vn"
    ElProjekt,      // "Projekt"
    EditLinePageCount
};

// The marks of page "Jen parc": the coincidence (low word 64), then "&Nová KN" 32, "&Zrušená KN" 64,
// "Z&rušená PK" 128 and "N&ová PK" 256 of the high word.
enum TJenParcBox : int32_t { JpSoubeh = 0, JpNovaKN, JpZrusKN, JpZrusPK, JpNovaPK, JenParcBoxCount };

struct TJenParcBoxes {
    std::array<bool, JenParcBoxCount> Enabled{};
    std::array<bool, JenParcBoxCount> Checked{};
};

// The boxes of a picked boundary by the low and high word of its mask.
TJenParcBoxes JenParcBoxes(uint16_t maskParc, uint16_t maskDalsi);
// The mask (high word × 65536 + low word) of the ticked enabled boxes: the high word holds only the four
// plan marks.
uint32_t JenParcMask(uint16_t maskParc, const TJenParcBoxes& b);
// The box that ticking this one unticks; −1 for the coincidence.
int32_t JenParcPartner(int32_t box);
// Page "+PK": the mask with the coincidence added; none when the boundary has it already.
std::optional<uint32_t> PlusPkMask(uint16_t maskParc, uint16_t maskDalsi);
// Page "Další vlast": the picked high word with its further properties (bits 0 to 4) replaced.
uint16_t DalsiWord(uint16_t maskDalsi0, uint16_t plus);
// Page "Pa<>Vn": inner drawing (low word 128) becomes the boundary of the level item (+64 with the
// coincidence), a boundary becomes inner drawing; the high word is 0.
constexpr uint16_t VnitrniKresba = 128;
uint32_t PaVnMask(uint16_t maskParc, int32_t item, bool soubeh);

// The line type and weight of a line: with all, every edge's, and the element's own type and width both
// (a value not given for the edges from ownType/ownWidth); else only edge `edge`'s, and the element's own
// too when it is the first edge or the line has fewer than 3 vertices. True when anything differed.
bool ChangeEdges(TElemObj& el, bool all, int32_t edge, std::optional<uint8_t> type, std::optional<uint8_t> width,
                 std::optional<uint8_t> ownType = {}, std::optional<uint8_t> ownWidth = {});

// "Lvl=%d ElInd=%d Hrana=%d/%d" while a line is picked (actHrana ≥ 0), else "Změna typu línie".
std::string EditLineCaption(int32_t lvl, int32_t elInd, int32_t actHrana, int32_t nHran);

} // namespace tarvo
