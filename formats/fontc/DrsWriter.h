// A writer of font and symbol library files: the header, the fonts in the order added (either header
// kind, text or map-symbol offset tables, glyphs, symbol elements, display attributes) and the
// directory after them. Texts are given as UTF-8 and written in Windows-1250.
#pragma once

#include "formats/GdsResF_Layout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

// One stroke of a glyph: kind (1 outline, 2-3 filled in the text colour, 4+ filled in colour 255) and
// points (v along the writing direction, u across it).
struct TDrsStroke {
    int16_t Kind = 1;
    std::vector<std::pair<int16_t, int16_t>> Pts;
};

struct TDrsGlyph {
    std::array<int16_t, 6> Lead{}; // the three leading vector entries
    std::vector<TDrsStroke> Strokes;
};

// One element of a map symbol: its kind and its 16-bit values, written as ceil(n / 2) units.
struct TDrsElem {
    uint8_t etyp = 1;
    uint16_t edhr = 0;
    std::vector<int16_t> Vals;
};

struct TDrsSymbol {
    std::string Name; // at most 11 bytes in Windows-1250
    uint16_t ID = 0;
    std::vector<TDrsElem> Elems;
};

struct TDrsFont {
    bool OldKind = false; // "FN" instead of "Fn"
    uint16_t ID = 0;
    uint16_t CodePg = 1250;
    uint16_t Typ = 1;
    std::optional<uint16_t> nChar;   // default: the descriptors given
    std::optional<uint16_t> maxChar; // default: the last descriptor given
    uint16_t minChar = 0;
    uint16_t FontVel = 100;
    int16_t defChar = -1;
    std::array<int16_t, 4> MaxCell{};
    uint16_t Fast = 0;
    uint16_t Kom = 0;
    std::string NameArea; // raw bytes of the 128-byte name area; the font name first, zero-terminated
    std::string TxID;     // the directory entry's text id (UTF-8)

    std::vector<TGdsCharDesc> Desc; // by code (or sparse, then ordered by iCh)
    std::vector<TDrsGlyph> Glyphs;  // text fonts: offset-table entry i
    std::vector<TDrsSymbol> Symbols; // map-symbol fonts: symbol entry i
    std::vector<uint8_t> Attrs;      // the display-attribute table, 8 bytes a record

    bool IsSymbolFont() const { return Typ >= 16; }
    // Appends glyph g and points descriptor code at it.
    void SetGlyph(uint16_t code, TDrsGlyph g, int16_t CellW, int16_t CharW);
};

// The name area of a font named name (UTF-8).
std::string DrsNameArea(const std::string& name);

// What the directory entry of a font carries beside its id, offset and text id.
struct TDrsEntryBytes {
    uint16_t w0 = 0;
    TResStatM St; // ignored by readers
    int32_t x12 = 0;
    int32_t FontRef = 0; // ignored by readers
};

class TDrsWriter {
public:
    // Fixed identification words: the output does not depend on when or where it is written.
    int32_t Id0 = 0x53524447; // "GDRS"
    int32_t id1 = 1;
    uint16_t Ver = 1;
    uint16_t Typ = 0;

    // Adds a font and its directory entry; returns the entry's position. Raises EConvertError for a
    // symbol name longer than 11 bytes or data that do not fit the layout.
    int32_t AddFont(const TDrsFont& font, const TDrsEntryBytes& extra = {});
    // A directory entry for resource bytes as given (damaged fonts).
    int32_t AddRaw(uint16_t id, const std::string& txid, std::vector<uint8_t> bytes,
                   const TDrsEntryBytes& extra = {});

    // The whole file.
    std::vector<uint8_t> Bytes() const;
    // File offset of the resource at directory position pos.
    int32_t ResourceOffset(int32_t pos) const;

private:
    struct TRes {
        uint16_t ID;
        std::string TxID;
        std::vector<uint8_t> Data;
        TDrsEntryBytes Extra;
    };
    std::vector<TRes> FRes;
};

// The bytes of one font resource (header and body).
std::vector<uint8_t> DrsFontBytes(const TDrsFont& font);

} // namespace tarvo
