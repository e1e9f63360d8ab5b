// The drawing palette of 256 indexed colours with its inverse lookup table, the colour tables made
// from it, conversions between palette forms, and the compact font descriptor of drawing texts with
// its one cached screen font.
#pragma once

#include "platform/Color.h"
#include "platform/Font.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

using platform::TColor;

#pragma pack(push, 1)

struct TRGBQuad {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    uint8_t Reserved = 0;
    friend bool operator==(const TRGBQuad&, const TRGBQuad&) = default;
};

struct TPaletteEntry {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t Flags = 0;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

// Font of a drawing text; sizes in hundredths of a millimetre at scale 1.
struct TFontDesc {
    uint8_t iFont = 0; // index into FontNames
    uint8_t Styl = 0;  // bits 0-3 weight in hundreds, 4 italic, 5 underline, 6 strike-out, 7 fixed pitch
    uint16_t Height = 0;
    uint16_t Width = 0;
    int16_t Rotace = 0; // tenths of a degree
};

struct TFontDescEx {
    TFontDesc Fd;
    uint8_t Transp = 0; // transparent background
    uint8_t Centr = 0;
    bool Depend = false;
    uint8_t xxxx = 0;
};

#pragma pack(pop)

static_assert(sizeof(TRGBQuad) == 4 && sizeof(TPaletteEntry) == 4);
static_assert(sizeof(TFontDesc) == 8 && offsetof(TFontDesc, Height) == 2 && offsetof(TFontDesc, Rotace) == 6);
static_assert(sizeof(TFontDescEx) == 12 && offsetof(TFontDescEx, Transp) == 8);

// Three colour bytes, in the order the table holding them states.
using TRgbTriple = std::array<uint8_t, 3>;

// A logical palette. It stands in for the operating system's palette object: there are no palette
// devices here, so a palette is only its colours.
struct TLogPalette {
    uint16_t Version = 0x300;
    std::vector<TPaletteEntry> Entries;
    friend bool operator==(const TLogPalette&, const TLogPalette&) = default;
};

using TPalette256 = std::array<TRGBQuad, 256>;

// The 16 base colours, the palette's first entries, as (blue, green, red).
// clang-format off
inline constexpr std::array<TRGBQuad, 16> Barvy16 = {{
    {0, 0, 0, 0},       {128, 0, 0, 0},   {0, 128, 0, 0},   {128, 128, 0, 0},
    {0, 0, 176, 0},     {128, 0, 128, 0}, {0, 64, 128, 0},  {192, 192, 192, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},   {0, 255, 0, 0},   {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0},
}};
// clang-format on
using TColorTable256 = std::array<TColor, 256>;
using TInvColorTable = std::array<uint8_t, 65536>;

// Program-wide palette state, built as at start-up when the context is made.
struct TPaletteContext {
    TPalette256 MapPalette{};
    // Index of the nearest palette entry for every 16-bit value whose low 15 bits are a colour key.
    TInvColorTable InvColorTable{};
    // Entries 0 to 254 are the palette's colours, entry 255 is black (views replace it by their
    // background).
    TColorTable256 MapColors{};
    TColorTable256 MapColorsSaved{};
    TLogPalette MapPaletteHandle;
    // Entry i: the palette index of the base colour i mod 16.
    std::array<uint8_t, 256> Color16Index{};
    // Without a palette device there is no system palette: all entries are zero.
    TPalette256 SystemPaletteQuads{};
    TColorTable256 DgnDefaultColors{};
    std::vector<std::string> FontNames;
    // SetActiveColorTable's, not owned; none: DgnDefaultColors.
    const TColorTable256* ActiveTable = nullptr;
    // The screen font FontDescToFont made last, for its descriptor and scale.
    struct TFontCache {
        bool Valid = false;
        TFontDesc Desc;
        double Scale = 0;
        platform::TFont Font;
    } FontCache;

    TPaletteContext() { Reset(); }
    TPaletteContext(const TPaletteContext&) = default;
    TPaletteContext& operator=(const TPaletteContext&) = default;
    // Every table above as at start-up, FontNames its four names, no cached font.
    void Reset();

private:
    enum TUnbuilt { Unbuilt };
    explicit TPaletteContext(TUnbuilt) {}
    static TPaletteContext Built();
};
TPaletteContext& PaletteCtx();

// The default colour table of DGN V7 design files (red, green, blue), the background first.
extern const std::array<TRgbTriple, 256> DgnV7DefaultColorTable;

// The palette's entries 0 to 254 as colours (red in the lowest byte), entry 255 black.
TColorTable256 PaletteColorTable(const TPalette256& palette);

// The generators of the palette and of its inverse table.
TPalette256 MakeMapPalette();
void MakeInvColorTable(const TPalette256& palette, TInvColorTable& table);

// PaletteCtx().Reset(); the screen scale (ScreenMMPerPixel) is left alone.
void InitDrawingPalette();

// The cached screen font for a descriptor at a scale; OK is false and the result null when no font
// can be made. The font belongs to the cache and stays valid until the next call or FreeDescFont.
const platform::TFont* FontDescToFont(const TFontDesc& d, double scale, bool& ok);
void FreeDescFont();
// Matched without regard to (ASCII) case; a new name is appended, unless the list already holds more
// than 254 names: then 0 and nothing added.
int32_t FontNameIndex(std::string_view name);

// 15-bit key R5G5B5 of a screen colour.
uint16_t ColorToRgb15(TColor c);
// A palette of the given quads, one entry per quad, flags 0.
TLogPalette MakeLogPalette(std::span<const TRGBQuad> quads);
std::vector<TRGBQuad> LogPaletteToQuads(const TLogPalette& palette);
// Triples in design-file order (red, green, blue): triple k becomes colour k - 1, triple 0 colour 255,
// each quantised.
void PaletteToColorTable(const std::array<TRgbTriple, 256>& triples, TColorTable256& colors);
void UpdateMapColors();

// The colour table of the DGN drawing being drawn, made active by its model; DgnDefaultColors while
// none is. Not owned: the model takes it back before it is freed.
const TColorTable256& ActiveColorTable();
void SetActiveColorTable(const TColorTable256* table); // nullptr: DgnDefaultColors again

} // namespace tarvo
