// The colour-table editor's table: a raster palette turned by one place (entry 0 holds palette colour 255,
// entry k palette colour k - 1), the table it was loaded as, and its colour-table file (.TBC, .TBL):
// exactly 768 bytes, the entries in table order as blue, green, red.
#pragma once

#include "raster/RasHdrA.h" // RGBQUAD

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

using TTbcTable = std::array<uint8_t, 768>;

// The raster palette of a table in the file's order.
void TbcToPalette(const TTbcTable& Table, std::array<RGBQUAD, 256>& Palette);

class TCTab256 {
public:
    // Entries 1..NColor from palette colours 0..NColor - 1 (at most 255 of them), entry 0 from colour 255;
    // the loaded table is the same.
    void FromPalette(const std::array<RGBQUAD, 256>& Palette, int32_t NColor);
    // The reverse into palette colours 0..NColor - 1 and 255; their fourth bytes stay.
    void ToPalette(std::array<RGBQUAD, 256>& Palette) const;
    // A file of exactly 768 bytes becomes the table and the loaded table (true); a file of another size
    // changes nothing (false). A file that cannot be read raises its error and changes nothing.
    bool Load(const std::string& FileName);
    // The table as a 768-byte file, written whole or not at all.
    void Save(const std::string& FileName) const;
    // 256 black entries, loaded so.
    void Zaloz();
    // Back to the loaded table.
    void Obnov() { Pal256 = OldPal; }
    bool Differs() const { return Pal256 != OldPal; }

    // Red, green and blue of an entry (0..255).
    void Rgb(int32_t Entry, uint8_t& R, uint8_t& G, uint8_t& B) const;
    void SetRgb(int32_t Entry, uint8_t R, uint8_t G, uint8_t B);

    // The entry that grid cell (Row, Col) shows: palette colour Row * 16 + Col.
    static int32_t EntryOf(int32_t Row, int32_t Col) { return (Row * 16 + Col + 1) % 256; }
    // The palette colour number of an entry as the user sees it: entry 0 is "P".
    static std::string LabelOf(int32_t Entry);

    int32_t NColor = 0;
    TTbcTable Pal256{};
    TTbcTable OldPal{};
};

} // namespace tarvo
