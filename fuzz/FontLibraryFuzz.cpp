// The font and symbol library file: its directory, every font loaded, then each measured, framed and
// drawn into a headless view: a text of every 8-bit character, each symbol by position, code and name,
// and the font lists.
#include "fuzz/FuzzMap.h"
#include "fuzz/FuzzTarget.h"

#include "display/DGBroker_View.h"
#include "display/DgData_V.h"
#include "formats/GdsResF_Lib.h"
#include "formats/fontc/DrsWriter.h"
#include "platform/Bitmap.h"

namespace tarvo::fuzz {
namespace {

// Adds nothing to its base; the drawing calls need a source, and this one brings them the view
// that ReadLibrary sets.
class TFontSource : public TGDSourceV {
public:
    TFontSource() : TGDSourceV("Qyd") {}
};

// Expects a font that LoadFont has just returned and a source that already has its view. Results
// are dropped: the calls are made only to run the code on whatever the file held.
void UseFont(TGdsFontLib& lib, TGdsFontM& font, TGDSource& src) {
    // The library is asked by the font's own number, which comes from the file and need not equal
    // its position in the directory.
    const uint16_t fn = font.FontID();
    if (!lib.InitFont(fn))
        return;
    std::string all;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int c = 32; c < 256; ++c)
        all += char(c);
    TGdsTxParam tx;
    tx.fn = fn;
    tx.mx = tx.my = 1;
    tx.dhdr.PenC = 3;
    int32_t nr = 0;
    lib.TextSize(tx, all, nr);
    lib.TextSize1(uint8_t(fn), all, 0.5, nr);
    TRectRam ram;
    lib.TextRam(tx, {10, 10}, all, 0.3, ram);
    lib.TextRamMPEx(tx, {10, 10}, all, 0.3, 10, 10, ram);
    lib.GdsText(&src, tx, {10, 10}, all, 0.3);
    lib.GdsTextMP(&src, tx, {10, 10}, all, 0.3);
    // Symbols by position of the table and by code; the bound only keeps a damaged count short.
    for (int32_t k = 0; k < font.Count() && k < 4096; ++k) {
        TGdsSymEnt e;
        // Goes from position to symbol, to its name and back to an index, so the name lookup is
        // tried with names from the file itself.
        if (font.SymEntry(k, e))
            lib.IndexOfMpSymb(fn, lib.NameOfMpSymb(fn, lib.IndexOfMpSymbID(fn, k)));
    }
    // All 256 codes are tried, including those the font has no symbol for. The record is made anew
    // for each code, so nothing a call leaves in it reaches the next.
    for (int32_t code = 0; code < 256; ++code) {
        TGdsSymRec s;
        s.S.fn = fn;
        s.S.symb = uint16_t(code);
        s.S.mx = s.S.my = 1;
        s.S.dhdr.PenC = 3;
        s.P = {20, 20};
        s.Rot = 0.5f;
        TArrDP8 frame;
        lib.SymbRam(s, frame);
        TDRect lim;
        lib.DrawZnLim(fn, code, lim);
        lib.DrawZn(&src, s);
    }
}

void ReadLibrary(const uint8_t* data, size_t size) {
    TFuzzMap map;
    platform::TBitmap image;
    image.SetSize(64, 64);
    // The view keeps a pointer to the bitmap's canvas, so the bitmap must exist, at its final
    // size, for as long as fonts are drawn.
    map.View().WCan = &image.Canvas();
    map.View().PresentToCan = {0, 0, -1, 0, 1, 0};
    TFontSource src;
    src.SetView(&map.View());
    TGdsFontLib lib(WriteFuzzFile("gdsfont.drs", data, size), 0);
    std::vector<std::pair<std::string, int32_t>> list;
    lib.ListFont(list, 0, false);
    // A font that fails to load comes back as null and is passed over; the rest are still used.
    for (int32_t n = 0; n < lib.Count(); ++n)
        if (TGdsFontM* font = lib.LoadFont(n))
            UseFont(lib, *font, src);
    // Listed again now that the fonts have been loaded, this time with 17, the Typ that
    // LibrarySeeds gives its symbol font.
    lib.ListFont(list, 17, true);
    lib.FontTypes();
}

// Builds one library with a stroke font and a symbol font, so that a single seed reaches both the
// text calls and the symbol calls of UseFont.
std::vector<std::string> LibrarySeeds() {
    TDrsFont text;
    text.ID = 1;
    text.TxID = "TEXT";
    text.NameArea = DrsNameArea(text.TxID);
    text.FontVel = 100;
    text.Glyphs.emplace_back();
    TDrsGlyph a;
    // The first stroke is open; the second ends at 0, 0 where it began.
    a.Strokes = {{1, {{0, 0}, {50, 100}, {100, 0}}}, {2, {{0, 0}, {40, 0}, {40, 40}, {0, 0}}}};
    text.SetGlyph('A', a, 100, 0);
    text.Desc.resize(256);
    TDrsFont symbols;
    symbols.ID = 203;
    symbols.Typ = 17;
    symbols.FontVel = 100;
    symbols.TxID = "ZNAN";
    symbols.NameArea = DrsNameArea(symbols.TxID);
    symbols.Symbols = {{"KRIZ", 5, {}}};
    symbols.Desc.resize(256);
    // Ties code 5, the code given to KRIZ above, to position 0 of Symbols; UseFont meets it when
    // its loop reaches 5.
    symbols.Desc[5].iCh = 0;
    TDrsWriter w;
    w.AddFont(text);
    w.AddFont(symbols);
    const std::vector<uint8_t> b = w.Bytes();
    return {Bytes(b)};
}

TARVO_FUZZ_TARGET("FontLibrary", ReadLibrary, LibrarySeeds);

} // namespace
} // namespace tarvo::fuzz
