/*
 * Builds the 256-entry map palette, the table that leads from a 15-bit colour to a palette entry,
 * and the colour tables for drawing, and turns font descriptions into fonts. Built makes the
 * palette first because the inverse table, the indices of the base colours and the map colours are
 * derived from it. The results live in the context behind PaletteCtx, and Reset overwrites that
 * context with a copy of the start state, so font names added since are lost. MapColors is a
 * separate copy of the palette, so UpdateMapColors has to follow a change of MapPalette.
 */
#include "foundation/DSysUtil_Palette.h"

#include "foundation/JxDevInf.h" // ScreenMMPerPixel

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace tarvo {

namespace {

// Font descriptions refer to names by index and these take indices 0 to 3, so changing their order
// changes the face such a description gets.
constexpr const char* StartFontNames[] = {"Arial", "Courier New", "MS Sans Serif", "Times New Roman"};
constexpr size_t MaxFontNames = 255;

TColor QuadToColor(const TRGBQuad& q) {
    return platform::MakeColor(q.Red, q.Green, q.Blue);
}

bool IsBaseColor(const TRGBQuad& q) {
    return std::find(Barvy16.begin(), Barvy16.end(), q) != Barvy16.end();
}

// A 5-bit colour component widened to 8 bits so that 0 stays 0 and 31 becomes 255.
int ExpandComponent(unsigned v) {
    // Up to 24 the steps are multiples of 8, then one multiple is skipped: 24 gives 192, 25 gives
    // 208, and 31 would give 256, which is cut to 255.
    unsigned e = v > 24 ? v + 1 : v;
    return e * 8 >= 256 ? 255 : int(e * 8);
}

bool IsBlackOrWhite(const TRGBQuad& q) {
    return (q.Red == 0 && q.Green == 0 && q.Blue == 0) || (q.Red == 255 && q.Green == 255 && q.Blue == 255);
}

// Rounds halves to even; false for values that are not finite or leave the 32-bit range.
bool RoundToInt32(double v, int32_t& out) {
    double r = std::nearbyint(v);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // It must come before the cast, which is undefined for values out of range.
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        return false;
    out = int32_t(r);
    return true;
}

// Greys fall to multiples of 32, with the top band lifted to white: 100 gives 96, 223 gives 192,
// 224 gives 255.
uint8_t QuantiseGrey(uint8_t v) {
    return v < 224 ? uint8_t(v / 32 * 32) : 255;
}
// Finer steps than for greys: 100 gives 96, 240 stays, and 241 and above give 255.
uint8_t QuantiseComponent(uint8_t c) {
    return c <= 240 ? uint8_t(c / 8 * 8) : 255;
}

// Only ASCII letters are folded; other bytes must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

platform::TFont MakeFont(const TFontDesc& d, int32_t height, int32_t width) {
    platform::TFont f;
    f.Height = -height;
    f.Width = width;
    // The low four bits of Styl are the weight in hundreds, so 7 gives 700; the next three are
    // style flags, and what lies above them goes to PitchAndFamily.
    f.Weight = (d.Styl & 15) * 100;
    f.Escapement = d.Rotace;
    f.Orientation = d.Rotace;
    f.Italic = d.Styl & 0x10;
    f.Underline = d.Styl & 0x20;
    f.StrikeOut = d.Styl & 0x40;
    f.CharSet = platform::DefaultCharSet;
    f.Face = d.iFont < PaletteCtx().FontNames.size() ? PaletteCtx().FontNames[d.iFont] : "SYSTEM";
    f.PitchAndFamily = d.Styl >> 7;
    return f;
}

// The module's tables are ready as soon as it is loaded, before any other start-up work.
void UpdateMapColorsOf(TPaletteContext& c) {
    c.MapColors = PaletteColorTable(c.MapPalette);
}

} // namespace

TColorTable256 PaletteColorTable(const TPalette256& palette) {
    TColorTable256 t{};
    for (size_t i = 0; i < 255; ++i)
        t[i] = QuadToColor(palette[i]);
    // The last slot is black whatever the palette's entry 255 holds.
    t[255] = platform::clBlack;
    return t;
}

TPalette256 MakeMapPalette() {
    TPalette256 pal;
    pal.fill({128, 128, 128, 128});
    std::copy(Barvy16.begin(), Barvy16.end(), pal.begin());
    size_t next = Barvy16.size();
    for (int red : {0, 51, 102, 153, 204, 255})
        for (int green : {0, 32, 64, 96, 128, 160, 192, 224, 255})
            for (int blue : {0, 85, 170, 255}) {
                // Quads are filled blue first. A colour already among the base colours is skipped,
                // so the number of entries used here depends on them.
                TRGBQuad q{uint8_t(blue), uint8_t(green), uint8_t(red), 0};
                if (!IsBaseColor(q))
                    pal[next++] = q;
            }
    const int first = int(next);
    for (int b = 1; first + b - 1 <= 254; ++b) {
        // Fills the entries left up to 254 with a grey ramp, each step rounded up. If first were
        // 224, the 31 greys would run from 8 to 248, leaving out black and white. Entry 255 keeps
        // the initial grey.
        auto v = uint8_t((b * 255 - first + 255) / (256 - first));
        pal[first + b - 1] = {v, v, v, 0};
    }
    return pal;
}

// For each 15-bit colour (the table's top bit is not read) the first exact match of the palette, else
// its first nearest entry that is neither black nor white; where none wins the entry before stands.
// One key an entry orders these answers whatever the order of the search, which goes out from the
// colour's green through the entries sorted by green and stops where green alone is farther than the
// best: the program's start makes the table.
void MakeInvColorTable(const TPalette256& palette, TInvColorTable& table) {
    constexpr int32_t None = std::numeric_limits<int32_t>::max();
    struct TEntry {
        int32_t Red, Green, Blue;
        bool Bw;
        int32_t K;
    };
    std::array<TEntry, 256> byGreen;
    for (int32_t k = 0; k < 256; ++k) {
        const TRGBQuad& q = palette[size_t(k)];
        byGreen[size_t(k)] = {q.Red, q.Green, q.Blue, IsBlackOrWhite(q), k};
    }
    std::sort(byGreen.begin(), byGreen.end(),
              [](const TEntry& x, const TEntry& y) { return x.Green < y.Green; });
    std::vector<int16_t> nearest(32768);
    for (size_t c = 0; c < nearest.size(); ++c) {
        const int32_t b = ExpandComponent(c & 31), g = ExpandComponent((c >> 5) & 31),
                      r = ExpandComponent((c >> 10) & 31);
        int32_t best = None, bestDist = None;
        auto take = [&](const TEntry& e) {
            const int32_t dist = 3 * std::abs(r - e.Red) + 6 * std::abs(g - e.Green) + std::abs(b - e.Blue);
            // An exact match gets a negative key and so beats every distance; otherwise distance
            // counts first and the lower index breaks ties. Entry 40 has key -216 when exact and 5
            // * 256 + 40 = 1320 at distance 5. A black or white entry that is not exact gets None,
            // which cannot be below best.
            const int32_t key = dist == 0 ? e.K - 256 : e.Bw ? None : dist * 256 + e.K;
            if (key < best) {
                best = key;
                bestDist = dist;
            }
        };
        const auto mid = std::lower_bound(byGreen.begin(), byGreen.end(), g,
                                          [](const TEntry& e, int32_t v) { return e.Green < v; });
        // The limit is inclusive because an entry at the same distance with a lower index still
        // has to win.
        for (auto it = mid; it != byGreen.end() && 6 * (it->Green - g) <= bestDist; ++it)
            take(*it);
        for (auto it = mid; it != byGreen.begin() && 6 * (g - (it - 1)->Green) <= bestDist; --it)
            take(*(it - 1));
        // Undoes the key: -216 + 256 and 1320 & 255 both give entry 40; -1 marks a colour for
        // which no entry won.
        nearest[c] = int16_t(best == None ? -1 : best < 0 ? best + 256 : best & 255);
    }
    uint8_t previous = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        if (const int16_t best = nearest[i & 0x7FFF]; best >= 0)
            previous = uint8_t(best);
        table[i] = previous;
    }
}

TPaletteContext TPaletteContext::Built() {
    TPaletteContext c(Unbuilt);
    c.MapPalette = MakeMapPalette();
    MakeInvColorTable(c.MapPalette, c.InvColorTable);
    PaletteToColorTable(DgnV7DefaultColorTable, c.DgnDefaultColors);
    c.MapPaletteHandle = MakeLogPalette(c.MapPalette);
    // Needs the finished inverse table, because the index is the entry found for the base colour's
    // 15-bit form.
    for (size_t i = 0; i < c.Color16Index.size(); ++i)
        c.Color16Index[i] = c.InvColorTable[ColorToRgb15(QuadToColor(Barvy16[i % 16]))];
    UpdateMapColorsOf(c);
    c.MapColorsSaved = c.MapColors;
    c.FontNames.assign(std::begin(StartFontNames), std::end(StartFontNames));
    return c;
}

void TPaletteContext::Reset() {
    // The tables as at start-up depend on nothing that changes: built once (the inverse table takes a
    // while), copied by every reset.
    static const TPaletteContext start = Built();
    *this = start;
}

void InitDrawingPalette() {
    PaletteCtx().Reset();
}

// The result points into a cache of one font, so a call with another description or scale, or
// FreeDescFont, ends its use. On failure the result is null and the cache is left empty.
const platform::TFont* FontDescToFont(const TFontDesc& d, double scale, bool& ok) {
    auto& cache = PaletteCtx().FontCache;
    if (cache.Valid && std::memcmp(&cache.Desc, &d, sizeof d) == 0 && cache.Scale == scale) {
        ok = true;
        return &cache.Font;
    }
    cache = {};
    int32_t height = 0, width = 0;
    // With Height 500, scale 1 and 0.25 mm per pixel the height is 20 pixels. A height that rounds
    // to 0 is refused, but a width of 0 is accepted.
    ok = RoundToInt32(scale * d.Height * 0.01 / DevInfCtx().ScreenMMPerPixel, height) && height != 0 &&
         RoundToInt32(scale * d.Width * 0.01 / DevInfCtx().ScreenMMPerPixel, width);
    if (!ok)
        return nullptr;
    cache = {true, d, scale, MakeFont(d, height, width)};
    return &cache.Font;
}

void FreeDescFont() {
    PaletteCtx().FontCache = {};
}

int32_t FontNameIndex(std::string_view name) {
    for (size_t i = 0; i < PaletteCtx().FontNames.size(); ++i)
        if (EqualNoCase(PaletteCtx().FontNames[i], name))
            return int32_t(i);
    // An unknown name is added to the list, so a lookup can change it; once the list is full,
    // unknown names get index 0.
    if (PaletteCtx().FontNames.size() >= MaxFontNames)
        return 0;
    PaletteCtx().FontNames.emplace_back(name);
    return int32_t(PaletteCtx().FontNames.size() - 1);
}

uint16_t ColorToRgb15(TColor c) {
    using namespace platform;
    // Red takes bits 10 to 14, green 5 to 9 and blue 0 to 4, the layout by which the inverse table
    // is indexed: red 255, green 128, blue 0 gives 31744 + 512 = 32256.
    return uint16_t(ColorRed(c) / 8 * 1024 + ColorGreen(c) / 8 * 32 + ColorBlue(c) / 8);
}

TLogPalette MakeLogPalette(std::span<const TRGBQuad> quads) {
    TLogPalette pal;
    pal.Entries.reserve(quads.size());
    for (const TRGBQuad& q : quads)
        pal.Entries.push_back({q.Red, q.Green, q.Blue, 0});
    return pal;
}

std::vector<TRGBQuad> LogPaletteToQuads(const TLogPalette& palette) {
    std::vector<TRGBQuad> quads;
    quads.reserve(palette.Entries.size());
    for (const TPaletteEntry& e : palette.Entries)
        quads.push_back({e.Blue, e.Green, e.Red, 0});
    return quads;
}

void PaletteToColorTable(const std::array<TRgbTriple, 256>& triples, TColorTable256& colors) {
    for (size_t k = 0; k < triples.size(); ++k) {
        auto [r, g, b] = triples[k];
        if (r == g && g == b)
            r = g = b = QuantiseGrey(r);
        else
            r = QuantiseComponent(r), g = QuantiseComponent(g), b = QuantiseComponent(b);
        // Triple 0 goes to slot 255 and the others move down by one, so triple 1 lands in slot 0.
        colors[k == 0 ? 255 : k - 1] = platform::MakeColor(r, g, b);
    }
}

const TColorTable256& ActiveColorTable() {
    const TPaletteContext& c = PaletteCtx();
    return c.ActiveTable ? *c.ActiveTable : c.DgnDefaultColors;
}

void SetActiveColorTable(const TColorTable256* table) {
    // Only the pointer is kept, so the table must outlive its use; null brings back
    // DgnDefaultColors.
    PaletteCtx().ActiveTable = table;
}

void UpdateMapColors() {
    UpdateMapColorsOf(PaletteCtx());
}

} // namespace tarvo
