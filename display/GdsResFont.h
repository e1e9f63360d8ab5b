// The program-wide vector-font and map-symbol library as the display core sees it: texts and map
// symbols are measured and drawn by the library through the primitives of the drawing source it is
// given. The display core only declares what it calls; the foreign-formats subsystem provides the
// library and binds it at start-up. Until then GdsFontLib() is none and texts and symbols draw
// nothing.
#pragma once

#include "foundation/DLibType_Records.h" // TDispHdr, TGdsTxParam
#include "foundation/SIGLIB.h"           // TDPoint, TSPoint

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TGDSource;

// Frame of a text: points 0, 2, 4 and 6 are the corners c0-c3 in order around the text (c0 at the
// start of the base line, c1 above it at the top of the start side), 1, 3, 5 and 7 the middles of
// the sides c0-c1, c1-c2, c2-c3 and c3-c0, point 8 repeats c0, point 9 is the centre.
using TRectRam = std::array<TDPoint, 10>;

// Symbol frame: points 0-3 the corners, 4 the first again; the rest are spare.
using TArrDP8 = std::array<TDPoint, 9>;

#pragma pack(push, 1)

// Symbol parameters shared by the symbol tools and the stores.
struct TGdsSymParam1 {
    uint16_t fn = 0; // font number
    uint8_t CernaS = 0;
    uint8_t xxx = 0;
    uint16_t symb = 0; // symbol number within the font
    uint8_t symbtyp = 0;
    uint8_t yyy = 0;
    double mx = 0; // size factors
    double my = 0;
    TDispHdr dhdr;
};

// What the library draws for one map symbol.
struct TGdsSymRec {
    TGdsSymParam1 S;
    TDPoint P;      // insertion point
    float Rot = 0;  // radians
    TSPoint och_xy; // clearance
};

#pragma pack(pop)

static_assert(sizeof(TGdsSymParam1) == 32 && offsetof(TGdsSymParam1, symb) == 4 &&
              offsetof(TGdsSymParam1, mx) == 8 && offsetof(TGdsSymParam1, dhdr) == 24);
static_assert(sizeof(TGdsSymRec) == 60 && offsetof(TGdsSymRec, P) == 32 && offsetof(TGdsSymRec, Rot) == 48 &&
              offsetof(TGdsSymRec, och_xy) == 52);

class TGdsResFont {
public:
    virtual ~TGdsResFont() = default;

    // The fonts of the library as (text, font number): kind co 1 gives names, 2 numbers.
    virtual void ListFont(std::vector<std::pair<std::string, int32_t>>& s, int32_t co, bool JenFont) = 0;
    // Each font's number and its header's type (0 a text font, 16 and up map symbols), in directory
    // order; read errors pass on.
    virtual std::vector<std::pair<int32_t, int32_t>> FontTypes() = 0;
    // Width (X) and height (Y) of a text in the font of TxPar, in font units.
    virtual TDPoint TextSize(const TGdsTxParam& TxPar, const std::string& atx, int32_t& nr) = 0;
    // The same in nominal heights of font fn.
    virtual TDPoint TextSize1(uint8_t fn, const std::string& atx, double ExtMez, int32_t& nr) = 0;
    // The frame of a text of the first family (the one GdsText draws); false when the font cannot be
    // set up, ram then unchanged.
    virtual bool TextRam(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                         TRectRam& ram) = 0;
    // The frame of a text placed at P with rotation Rot; false when the font cannot be set up.
    virtual bool TextRamMP(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                           TRectRam& ram) = 0;
    // As TextRamMP with margins in percent of the font size: dw lengthens both ends of the frame, dh
    // heightens its top and bottom.
    virtual bool TextRamMPEx(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                             int32_t dw, int32_t dh, TRectRam& ram) = 0;
    // The frames through the view of gds, first and second family; all zero when the font cannot be
    // set up.
    virtual TRectRam GdsTextRam(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                                double Rot) = 0;
    virtual TRectRam GdsTextRamMP(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P,
                                  const std::string& Tx, double Rot) = 0;
    // Draws a text of a text font through the source's primitives.
    virtual void GdsText(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                         double Rot) = 0;
    // The same for either kind of font; nothing when the font of TxPar.fn cannot be set up.
    virtual void GdsTextMP(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                           double Rot) = 0;
    // The frame of a symbol (points 0-4: the corners and the first again) in drawing coordinates and
    // through the view of gds; false with points 0-4 zero for a symbol without elements or a font that
    // cannot be set up.
    virtual bool SymbRam(const TGdsSymRec& SymPar, TArrDP8& SyRam) = 0;
    virtual bool GdsSymbRam(TGDSource* gds, const TGdsSymRec& SymPar, TArrDP8& SyRam) = 0;
    // The box of symbol Symb of font Fn in thousandths of its units; false when it is empty.
    virtual bool DrawZnLim(int32_t Fn, int32_t Symb, TDRect& Lim) = 0;
    // Draws a map symbol through the source's primitives.
    virtual void DrawZn(TGDSource* GDS, const TGdsSymRec& SymPar) = 0;
    // Draws the map symbol named Jm (letter case counts); nothing for an unknown name.
    virtual void DrawZnMPJm(TGDSource* GDS, const TGdsSymRec& SymPar, const std::string& Jm) = 0;
    // The id of a map symbol by name in font fn (letter case counts, the last of equal names), -1 when
    // none; only fonts of named map symbols answer.
    virtual int32_t IndexOfMpSymb(int32_t fn, const std::string& JmZn) = 0;
    // The name of the symbol with that id, "" when none.
    virtual std::string NameOfMpSymb(int32_t fn, int32_t id) = 0;
    // The table position of the symbol with that id, -1 when none.
    virtual int32_t IndexOfMpSymbID(int32_t fn, int32_t ID) = 0;
    // The directory: the first entry whose text id equals jm without regard to case (-1 when none),
    // and the font number of an entry (-1 outside the directory).
    virtual int32_t TxIdToIndex(const std::string& jm) = 0;
    virtual int32_t IndexToID(int32_t Index) = 0;
};

// The bound library, none when it could not be opened or nothing is bound.
TGdsResFont* GdsFontLib();
// Binds the library (none unbinds); the program's start-up and tests call it.
void SetGdsFontLib(std::unique_ptr<TGdsResFont> Lib);
// The text's frame in the source by the bound library (GdsTextRamMP); without a library every corner is the
// text's point, so an export still places the text there.
TRectRam TextRamNeboBod(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                        double Rot);
// The text fonts (header type 0) of the bound library as ("%3d" of the font number, the number) in
// library order; font 1 alone ("1", 1) when no library is bound, it has no text font or it cannot be read.
std::vector<std::pair<std::string, int32_t>> TextFontNumbers();

} // namespace tarvo
