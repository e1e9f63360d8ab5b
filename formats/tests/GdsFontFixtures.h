// Library files for the font tests, written by the library writer in code.
#pragma once

#include "display/DgData_V.h"
#include "formats/GdsResF.h"
#include "formats/fontc/DrsWriter.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Bitmap.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace tarvo::test {

// A glyph of one kind-1 stroke through the given (v, u) points.
inline TDrsGlyph Stroke(std::vector<std::pair<int16_t, int16_t>> pts, int16_t kind = 1) {
    TDrsGlyph g;
    g.Strokes.push_back({kind, std::move(pts)});
    return g;
}

// A text font without characters. Offset entry 0 is an empty glyph that no code uses: a descriptor
// pointing at entry 0 without ink counts as no glyph.
inline TDrsFont EmptyTextFont() {
    TDrsFont f;
    f.Glyphs.emplace_back();
    return f;
}

// A text font of FontVel 100: "A" (cell 100) and "B" (cell 120, ink 110), each one stroke.
inline TDrsFont TextFontAB(uint16_t id = 0, const std::string& name = "TEXT") {
    TDrsFont f = EmptyTextFont();
    f.ID = id;
    f.TxID = name;
    f.NameArea = DrsNameArea(name);
    f.SetGlyph('A', Stroke({{0, 0}, {50, 100}, {100, 0}}), 100, 0);
    f.SetGlyph('B', Stroke({{0, 0}, {0, 100}, {110, 50}}), 120, 110);
    f.Desc.resize(256);
    return f;
}

// A map-symbol font (Typ 17) whose symbol entry k has id ids[k] and descriptor ids[k] points at it.
inline TDrsFont SymbolFont(const std::vector<TDrsSymbol>& symbols, uint16_t id = 203,
                           const std::string& name = "ZNAN") {
    TDrsFont f;
    f.ID = id;
    f.Typ = 17;
    f.FontVel = 100;
    f.TxID = name;
    f.NameArea = DrsNameArea(name);
    f.Symbols = symbols;
    f.Desc.resize(256);
    for (size_t k = 0; k < symbols.size(); ++k)
        if (symbols[k].ID < f.Desc.size())
            f.Desc[symbols[k].ID].iCh = static_cast<uint16_t>(k);
    return f;
}

inline std::string AsString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Writes the library into the folder under name and returns its path.
inline std::string WriteLibrary(const TTestDir& dir, const TDrsWriter& w, const std::string& name = "gdsfont.drs") {
    return dir.Write(name, AsString(w.Bytes()));
}

// The pixels of the image that are not white.
inline std::set<std::pair<int, int>> InkedPixels(const platform::TBitmap& image) {
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.Pixel(x, y) != platform::clWhite)
                ink.insert({x, y});
    return ink;
}

template <class T> void PutAt(std::vector<uint8_t>& bytes, size_t ofs, T v) {
    std::memcpy(bytes.data() + ofs, &v, sizeof v);
}

// A view whose presentation turns like a screen's (writing to the right, height up) without a scale
// and whose point of text is one font unit: a FontVel-tall text of size factor f is f metres high.
// With an image of w x h white pixels, the view draws into it.
template <class TView> void SetUpFontView(TView& view, platform::TBitmap* image = nullptr, int32_t w = 400,
                                          int32_t h = 300) {
    view.PresentToCan = {0, 0, -1, 0, 1, 0};
    view.TextPixelKoef = 1 / GdsPointSize;
    if (!image)
        return;
    image->SetSize(w, h);
    image->FillRect({0, 0, w, h}, platform::clWhite);
    view.WCan = &image->Canvas();
}

// A vector source with nothing of its own, for drawing texts and symbols.
class TVectorSourceForFonts : public TGDSourceV {
public:
    TVectorSourceForFonts() : TGDSourceV("Qyd") {}
};

// One font written into a library of its own and loaded from it.
struct TLoadedFont {
    explicit TLoadedFont(const TDrsFont& f) {
        TDrsWriter w;
        w.AddFont(f);
        Lib = std::make_unique<TGdsResFile>(WriteLibrary(Dir, w), 0);
        Font = std::make_unique<TGdsFontM>(Lib.get());
        Font->GdsLoadFont(0);
    }
    TGdsFontM& operator*() const { return *Font; }
    TGdsFontM* operator->() const { return Font.get(); }

    TTestDir Dir;
    std::unique_ptr<TGdsResFile> Lib;
    std::unique_ptr<TGdsFontM> Font;
};

} // namespace tarvo::test
