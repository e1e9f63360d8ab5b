// Colour helpers of the display core: palette conversions, nearest colours, HLS, grey and contrast,
// and the program's colour index tables that the display core fills.
//
// TColor values have red in the low byte; "RGB order" values have red in bits 16..23 and blue in the
// low byte.
#pragma once

#include "platform/Color.h"

#include <array>
#include <cstdint>
#include <span>

namespace tarvo {

using platform::TColor;

// The colour tables, zero until the display core fills them.
struct TColorsContext {
    // The program's colour index of every 15-bit key (red in bits 10..14, blue in 0..4).
    std::array<uint8_t, 32768> TabIdx15{};
    // Colour index to palette entry: the first and the second table.
    std::array<uint8_t, 256> TabPalIdx1{};
    std::array<uint8_t, 256> TabPalIdx2{};
    std::array<TColor, 256> PaletaTColor{};
    // Colour index mappings of the 16 base colours: fills first, drawing second.
    std::array<std::array<uint8_t, 16>, 2> PrevodBarev = IdentitaBarev();
    // The default colour index.
    uint8_t ImplicitniBarva = 14;
    // Fill pattern number 0..11 to a brush style (platform::TBrushStyle).
    std::array<uint8_t, 12> VzoryVyplne = {1, 0, 2, 3, 5, 4, 4, 6, 7, 7, 3, 7};
    // Map windows and colour controls have a black background; the shell loads and saves it.
    bool CernaOkna = true;

private:
    static constexpr std::array<std::array<uint8_t, 16>, 2> IdentitaBarev() {
        std::array<std::array<uint8_t, 16>, 2> t{};
        for (auto& row : t)
            for (uint8_t i = 0; i < 16; ++i)
                row[i] = i;
        return t;
    }
};
TColorsContext& ColorsCtx();
// Every table above as before the display core fills it (the four index tables zero).
void NulujTabulkyBarev();

// 256 entries of three bytes (blue, green, red): entry k + 1 becomes colour k, entry 0 colour 255.
void PaletaNaBarvy(std::span<const uint8_t, 768> pal, std::array<TColor, 256>& colors);
uint16_t Rgb555Index(uint32_t rgb);
void PaletaNaIndexy(const std::array<TColor, 256>& colors, std::array<uint8_t, 256>& idx);
void PaletaNaIndexy2(const std::array<uint32_t, 256>& colors, std::array<uint8_t, 256>& idx);
// Nearest entry of First..Last by the sum of channel differences; -1 and Dist 100000000 for an empty
// range (entries outside the palette are not looked at).
int32_t NejblizsiBarvaRozsah(std::span<const TColor> pal, TColor c, int32_t first, int32_t last,
                             int32_t& dist);
// Nearest of the first 256 - Skip entries by Euclidean distance; ties keep the earlier entry; -1 when
// there is none.
int32_t NejblizsiBarva(std::span<const TColor> pal, TColor c, int32_t skip);
// Exchanges red and blue and clears the top byte of every colour given.
void SwapRGBColors(std::span<uint32_t> colors);
// Hue, lightness and saturation in 0..1; the result in RGB order.
uint32_t HlsToColor(double h, double l, double s);
int32_t HlsKanal(double h, double m1, double m2);
void ColorToHls(uint32_t rgb, double& h, double& s, double& l);
TColor ColorToGray(TColor c);
TColor KontrastniBarva(TColor c);
TColor BarvaDleIdx(bool second, uint8_t i);

} // namespace tarvo
