/*
 * Converts colours between palettes, 15-bit keys and colour indexes, and computes nearest, grey,
 * contrasting and HLS colours. Palettes become indexes through TabIdx15 of the shared context,
 * while BarvaDleIdx leads from an index through one of two tables to PaletaTColor. Until those
 * tables are filled, such lookups find only zeros. Channel order differs between functions: the
 * HLS pair and Rgb555Index work in RGB order, the searches on TColor.
 */
#include "foundation/DLibType_Colors.h"

#include "foundation/DSysUtil_Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarvo {

namespace {

struct TKanaly {
    int r, g, b;
};

TKanaly Kanaly(TColor c) {
    return {platform::ColorRed(c), platform::ColorGreen(c), platform::ColorBlue(c)};
}

uint32_t RgbOrder(int r, int g, int b) {
    auto clamp = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

// Halves to even; values beyond any channel's range only need to stay out of it.
int32_t Round(double v) {
    // NaN and infinities give 0. The clamp keeps the value within int32_t, since casting a larger
    // double is undefined.
    return std::isfinite(v) ? int32_t(std::nearbyint(std::clamp(v, -1e9, 1e9))) : 0;
}

} // namespace

void NulujTabulkyBarev() {
    ColorsCtx() = {};
}

void PaletaNaBarvy(std::span<const uint8_t, 768> pal, std::array<TColor, 256>& colors) {
    for (size_t e = 0; e < 256; ++e) {
        const uint8_t* bgr = &pal[3 * e];
        colors[e == 0 ? 255 : e - 1] = platform::MakeColor(bgr[2], bgr[1], bgr[0]);
    }
}

uint16_t Rgb555Index(uint32_t rgb) {
    // Keeps the top five bits of each channel: 0xFF8000 gives 31 << 10 | 16 << 5 = 32256. The
    // result is at most 32767, so it fits TabIdx15.
    return uint16_t((rgb & 0xFF) >> 3 | ((rgb >> 8) & 0xFF) >> 3 << 5 | ((rgb >> 16) & 0xFF) >> 3 << 10);
}

void PaletaNaIndexy(const std::array<TColor, 256>& colors, std::array<uint8_t, 256>& idx) {
    for (size_t i = 0; i < colors.size(); ++i)
        idx[i] = ColorsCtx().TabIdx15[ColorToRgb15(colors[i])];
}

void PaletaNaIndexy2(const std::array<uint32_t, 256>& colors, std::array<uint8_t, 256>& idx) {
    for (size_t i = 0; i < colors.size(); ++i)
        idx[i] = ColorsCtx().TabIdx15[Rgb555Index(colors[i])];
}

int32_t NejblizsiBarvaRozsah(std::span<const TColor> pal, TColor c, int32_t first, int32_t last,
                             int32_t& dist) {
    // The start value exceeds the largest possible sum, 3 * 255 = 765, so the first entry looked
    // at is accepted; later ones must be strictly nearer.
    dist = 100000000;
    int32_t best = -1;
    const TKanaly k = Kanaly(c);
    first = std::max(first, 0);
    last = std::min<int32_t>(last, int32_t(pal.size()) - 1);
    for (int32_t i = first; i <= last; ++i) {
        const TKanaly p = Kanaly(pal[i]);
        const int32_t d = std::abs(p.r - k.r) + std::abs(p.g - k.g) + std::abs(p.b - k.b);
        if (d < dist) {
            dist = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return best;
}

int32_t NejblizsiBarva(std::span<const TColor> pal, TColor c, int32_t skip) {
    // The skipped entries are counted back from 256, not from the palette's end: with 100 entries
    // and skip 20, all 100 are searched.
    const int32_t n = std::clamp<int32_t>(256 - skip, 0, int32_t(pal.size()));
    const TKanaly k = Kanaly(c);
    int32_t best = -1, bestDist = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TKanaly p = Kanaly(pal[i]);
        const int32_t d = (p.r - k.r) * (p.r - k.r) + (p.g - k.g) * (p.g - k.g) + (p.b - k.b) * (p.b - k.b);
        if (best < 0 || d < bestDist) {
            best = i;
            bestDist = d;
            if (d == 0)
                break;
        }
    }
    return best;
}

void SwapRGBColors(std::span<uint32_t> colors) {
    for (uint32_t& c : colors)
        c = (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

uint32_t HlsToColor(double h, double l, double s) {
    if (s == 0) {
        const int32_t g = Round(l * 255);
        return RgbOrder(g, g, g);
    }
    // m2 is the highest channel level and m1 the lowest. For h 0, l 0.5, s 1 they are 1 and 0,
    // which gives pure red, 0xFF0000.
    const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    const double m1 = 2 * l - m2;
    return RgbOrder(HlsKanal(h + 1.0 / 3, m1, m2), HlsKanal(h, m1, m2), HlsKanal(h - 1.0 / 3, m1, m2));
}

int32_t HlsKanal(double h, double m1, double m2) {
    // Wraps the hue into one turn, as the callers pass h plus or minus a third. The level rises
    // over the first sixth, holds to one half, falls until two thirds and then stays low.
    const double f = h - std::floor(h);
    double v;
    if (6 * f < 1)
        v = m1 + (m2 - m1) * 6 * f;
    else if (2 * f < 1)
        v = m2;
    else if (3 * f < 2)
        v = m1 + (m2 - m1) * (2.0 / 3 - f) * 6;
    else
        v = m1;
    return Round(v * 255);
}

void ColorToHls(uint32_t rgb, double& h, double& s, double& l) {
    const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    l = (mx + mn) / 2;
    // Equal channels have no hue, and the divisions below would be by zero. The outputs come as h,
    // s, l, whereas HlsToColor takes h, l, s.
    if (mx == mn) {
        h = s = 0;
        return;
    }
    const double d = mx - mn;
    s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    if (r == mx)
        h = (g - b) / d;
    else if (g == mx)
        h = 2 + (b - r) / d;
    else
        h = 4 + (r - g) / d;
    // The hue is in sixths of a turn here and is negative when red leads and blue exceeds green,
    // hence the added turn.
    h /= 6;
    if (h < 0)
        h += 1;
}

TColor ColorToGray(TColor c) {
    const TKanaly k = Kanaly(c);
    const auto g = uint8_t(std::clamp(Round(0.3 * k.r + 0.59 * k.g + 0.11 * k.b), 0, 255));
    return platform::MakeColor(g, g, g);
}

TColor KontrastniBarva(TColor c) {
    const TKanaly k = Kanaly(c);
    // Light means above half of the full sum 765 or any channel at its maximum, so pure blue also
    // gets black.
    const bool svetla = k.r + k.g + k.b > 382 || k.r == 255 || k.g == 255 || k.b == 255;
    return svetla ? platform::clBlack : platform::clWhite;
}

TColor BarvaDleIdx(bool second, uint8_t i) {
    return ColorsCtx().PaletaTColor[(second ? ColorsCtx().TabPalIdx2 : ColorsCtx().TabPalIdx1)[i]];
}

} // namespace tarvo
