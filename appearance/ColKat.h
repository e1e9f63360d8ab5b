// The painting of a level table: one colour of 16 (and in the fill kind one pattern of 12) per level
// 1 .. 127, set by clicking or dragging over a grid of the levels; the colour mapping files ".COM" of the
// mapped variant, and the layer descriptions ".KAT".
#pragma once

#include "display/DgLvlColor.h" // TKatCol

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// The level grid: cells 0 .. 126 are the levels 1 .. 127, the grid's last three cells no level.
constexpr int32_t KatSloupce = 10, KatRadky = 13, KatBunky = KatSloupce * KatRadky, KatVrstvy = 127;
// The table's byte of a cell's level.
inline int32_t KatIndex(int32_t cell) {
    return KatVrstvy - 1 - cell;
}

// A byte of the fill kind: the colour number in the high four bits, the pattern in the low four (those
// above 11 drawn as 11).
inline uint8_t KatBarva(uint8_t b, bool fill) {
    return fill ? uint8_t(b >> 4) : b;
}
inline uint8_t KatVzor(uint8_t b) {
    return uint8_t(std::min(b & 0x0F, 11));
}

class TColKatStav {
public:
    // The working copy of the caller's table, of the colour or the fill kind.
    void Start(const TKatCol& orig, bool fill);
    TKatCol WorkKat{};
    TKatCol OrigCol{};
    bool JeFill = false;
    uint8_t nColor = 15, nVzor = 0;
    bool Obnovit = false; // "&Obnovit" enabled: a byte changed since the opening or the last restore

    // The active colour and pattern into the cell's level; false for a cell of no level or no change.
    bool Maluj(int32_t cell);
    // A press on a cell anchors a drag there; the move with the left button down starts one when none
    // runs, and paints every level of the rectangle between the anchor and the cell; the release ends it.
    void Stisk(int32_t cell);
    bool Tah(int32_t cell, bool left);
    void Pust() { kresli = false; }
    bool Kresli() const { return kresli; }
    // "&Obnovit": the caller's table again.
    void Obnov();
    // "Černé pozadí oken" clicked: colours 0 and 15 change places, the active colour 0 when the background
    // was black before, else 15.
    void PrepniPozadi(bool wasBlack);
    bool Zmeneno() const { return WorkKat != OrigCol; }

private:
    bool kresli = false;
    int32_t zac = -1, kon = -1;
};

// The default colour kept visible on the background: 0 becomes 15 on black, 15 becomes 0 on white.
uint8_t ViditelnaBarva(uint8_t colour, bool black);

using TMapovani = std::array<uint8_t, 16>;
// "%d=%d" for the 16 colours, CR LF, in the ANSI code page.
void UlozMapovani(const std::string& fileName, const TMapovani& m);
// Each line "colour=index" with a colour 0 .. 15 and an index 0 .. 255 sets that entry; others are
// skipped. A file that cannot be read raises the text file's error.
void NactiMapovani(const std::string& fileName, TMapovani& m);
// The lines of a layer description file, recoded from the DOS code pages.
std::vector<std::string> PopisVrstev(const std::string& fileName);

} // namespace tarvo
