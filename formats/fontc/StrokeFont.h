// The stroke glyphs the font compiler works with, apart from any file layout: pen-down runs of
// integer points in the units of their source (Hershey units: y downwards, the base line at 9).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::fontc {

struct TGlyphPt {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const TGlyphPt&, const TGlyphPt&) = default;
};

using TGlyphRun = std::vector<TGlyphPt>;

struct TStrokeGlyph {
    int32_t Left = 0;  // the advance runs from Left to Right
    int32_t Right = 0;
    std::vector<TGlyphRun> Runs;
    bool Present = false;

    bool HasInk() const;
    // The ink's extent; zeros without ink.
    int32_t MinX() const;
    int32_t MaxX() const;
    int32_t MinY() const;
    int32_t MaxY() const;
};

// A text font by 8-bit code (Windows-1250).
struct TStrokeFont {
    std::array<TStrokeGlyph, 256> Glyphs;
};

// Reads the glyph records of a Hershey font file (.jhf): a 5-digit number, a 3-digit vertex count,
// the left/right pair, then coordinate pairs as characters less 'R', " R" lifting the pen; a record
// may be wrapped over several lines. Raises platform::EConvertError naming the file for a record it
// cannot read.
std::vector<TStrokeGlyph> ReadHersheyFile(const std::string& fileName);

} // namespace tarvo::fontc
