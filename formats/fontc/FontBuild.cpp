/*
 * Scales a stroke font to the size of its manifest line and files the glyphs as strokes and
 * descriptors of a text font. StrokeDrsFont derives one integer scale from FontVel, converts the
 * present glyphs through DrsGlyph and gathers the extent of the whole font in MaxCell. Points,
 * boxes and widths are measured from a glyph's Left and from the base line, so they share one
 * origin.
 */
#include "formats/fontc/FontBuild.h"

#include "platform/Exception.h"
#include "platform/Format.h"

#include <algorithm>

namespace tarvo::fontc {

namespace {

constexpr int32_t HersheyBase = 9;
constexpr int32_t HersheyCell = 30; // Hershey units of FontVel

int16_t Unit(int32_t v) {
    return static_cast<int16_t>(std::clamp(v, -32767, 32767));
}

// Turning y upwards swaps the extremes: MaxY gives the lowest u and MinY the highest. With s = 3
// and Left = -8, the point (-4, -12) becomes v 12, u 63. A glyph without ink keeps a zero Lead,
// and its advance then stands in the descriptor alone.
TDrsGlyph DrsGlyph(const TStrokeGlyph& g, int32_t s) {
    TDrsGlyph d;
    for (const TGlyphRun& r : g.Runs) {
        TDrsStroke st;
        st.Kind = 1;
        for (const TGlyphPt& p : r)
            st.Pts.push_back({Unit((p.x - g.Left) * s), Unit((HersheyBase - p.y) * s)});
        d.Strokes.push_back(std::move(st));
    }
    if (g.HasInk())
        d.Lead = {Unit((g.MinX() - g.Left) * s), Unit((HersheyBase - g.MaxY()) * s), Unit((g.MaxX() - g.Left) * s),
                  Unit((HersheyBase - g.MinY()) * s), Unit((g.Right - g.Left) * s), 0};
    return d;
}

} // namespace

TDrsFont StrokeDrsFont(const TStrokeFont& font, const TManifestFont& m) {
    if (m.FontVel % HersheyCell != 0)
        throw platform::EConvertError(
            platform::Format("Řádek %d: FontVel musí být násobkem %d", {m.Line, HersheyCell}));
    const int32_t s = m.FontVel / HersheyCell;
    TDrsFont f = ManifestDrsFont(m);
    f.nChar = 256;
    f.maxChar = 255;
    // Offset entry 0 stays unused: a descriptor pointing at it reads as no glyph without ink.
    f.Glyphs.emplace_back();
    for (size_t code = 0; code < font.Glyphs.size(); ++code) {
        const TStrokeGlyph& g = font.Glyphs[code];
        if (!g.Present || code == 127)
            continue;
        const int16_t cellW = Unit((g.Right - g.Left) * s);
        const int16_t charW = g.HasInk() ? Unit((g.MaxX() - g.Left) * s) : 0;
        f.SetGlyph(static_cast<uint16_t>(code), DrsGlyph(g, s), cellW, charW);
    }
    // SetGlyph grows Desc just to the highest code used, while nChar announces 256.
    f.Desc.resize(256);
    for (const TStrokeGlyph& g : font.Glyphs)
        if (g.Present && g.HasInk()) {
            // MaxCell starts at zeros, so the box contains the origin; its third value is the
            // widest advance, not the right edge of the ink.
            f.MaxCell[0] = std::min<int16_t>(f.MaxCell[0], Unit((g.MinX() - g.Left) * s));
            f.MaxCell[1] = std::min<int16_t>(f.MaxCell[1], Unit((HersheyBase - g.MaxY()) * s));
            f.MaxCell[2] = std::max<int16_t>(f.MaxCell[2], Unit((g.Right - g.Left) * s));
            f.MaxCell[3] = std::max<int16_t>(f.MaxCell[3], Unit((HersheyBase - g.MinY()) * s));
        }
    return f;
}

} // namespace tarvo::fontc
