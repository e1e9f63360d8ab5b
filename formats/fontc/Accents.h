// The project's accent marks and the composition of Czech and Slovak letters, and of the typographic
// marks of Windows-1250, from the ASCII glyphs of a stroke font.
#pragma once

#include "formats/fontc/StrokeFont.h"

#include <map>
#include <string>
#include <vector>

namespace tarvo::fontc {

enum class TMarkPlace : uint8_t { XHeight, Cap, Stem, Dotless };

struct TComposedLetter {
    uint8_t Code = 0; // Windows-1250
    uint8_t Base = 0; // ASCII
    std::string Mark;
    TMarkPlace Place = TMarkPlace::XHeight;
};

struct TAccents {
    std::map<std::string, std::vector<TGlyphRun>> Marks;
    std::vector<TComposedLetter> Letters;
};

// Reads the accents file; raises platform::EConvertError with the file name and line number for a line
// it cannot read.
TAccents ReadAccents(const std::string& fileName);

// Fills the font's codes 32-126 from the 96 records of a Hershey font (record 96, code 127, is never a
// glyph), then adds the composed letters, the marks „ “ ” – ° and the diameter sign of the accents
// file's mark "diameter" at GdsDiameterCode.
TStrokeFont ComposeTextFont(const std::vector<TStrokeGlyph>& records, const TAccents& accents);

} // namespace tarvo::fontc
