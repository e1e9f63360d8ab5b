// The font and symbol library file and one vector font of it in memory: the directory of the
// library (TGdsResFile), the two header kinds of a font (TFontHDR) and a loaded font (TGdsFontM) with
// its character, symbol and size questions, its drawing of texts and symbols and their frames.
#pragma once

#include "display/GdsResFont.h" // TRectRam, TArrDP8, TGdsSymRec
#include "formats/GdsResF_Layout.h"
#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "foundation/DMemRec.h"
#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Exception.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

class TGdsFontM;
class TGDSource;

// A damaged or missing font of the library.
class GdsResError : public platform::Exception {
public:
    using Exception::Exception;
};

// Lines with an attached number (a list of strings with objects).
using TGdsStrList = std::vector<std::pair<std::string, int32_t>>;

// The header information window that shows a font's character listing: heading, rule and lines,
// shown modally. The window binds it; nothing is shown while it is unbound.
using TFontInfoProc =
    std::function<void(const std::string& heading, const std::string& rule, const std::vector<std::string>& lines)>;
void SetFontInfoProc(TFontInfoProc proc);
const TFontInfoProc& FontInfoProc();
void ShowFontInfo(const std::string& heading, const std::string& rule, const std::vector<std::string>& lines);

// The library file: header and directory, read when it is opened; the file is open only during an
// operation. Loaded fonts are referenced by directory position from a table beside the directory.
class TGdsResFile {
public:
    // OpenRes: reads the directory of library jm (typ is not used). Raises the stream's error when
    // the file cannot be opened or is shorter than its directory.
    TGdsResFile(const std::string& jm, uint16_t typ);
    virtual ~TGdsResFile();
    TGdsResFile(const TGdsResFile&) = delete;
    TGdsResFile& operator=(const TGdsResFile&) = delete;

    int32_t Count() const { return FCount; }
    const std::string& FileName() const { return Fname; }
    // The font number of entry Index, -1 outside the directory.
    int32_t IndexToID(int32_t Index) const;
    // The first entry whose text id equals jm without regard to letter case, -1 when none.
    int32_t TxIdToIndex(std::string_view jm) const;
    // The entry that serves font number id: its slot's entry when the slot is used, else DefF.
    int32_t IdToIndex(int32_t id) const;

    // Entry Index of the directory inside Mdsc, nullptr outside.
    TGdsResEntry* Entry(int32_t Index) const;
    // The loaded font referenced by entry Index, nullptr when none.
    TGdsFontM* EntryFont(int32_t Index) const;
    void SetEntryFont(int32_t Index, TGdsFontM* font);
    // True while the owner of the fonts is being destroyed: releasing fonts then leaves the state alone.
    bool Destroying() const { return FDestroying; }

    TGdsResHdr Hdr;
    std::unique_ptr<TMemRec> Mdsc;        // 84-byte entries
    std::array<TResStatM, 256> ResInd{}; // by font number
    int32_t DefF = 0;                     // directory index of the default font

protected:
    std::string Fname;
    int32_t FCount = 0;
    std::vector<TGdsFontM*> FFonts; // by directory position; owned by whoever loaded them
    bool FDestroying = false;
};

// One font header of either kind.
class TFontHDR {
public:
    std::vector<uint8_t> Ffhdr; // 172 bytes for "Fn", 2216 for "FN"
    uint16_t ResTyp = 0;       // signature

    bool IsFN() const { return ResTyp == GdsSigFN; }
    uint16_t ID() const;
    void SetID(uint16_t v);
    uint16_t SizeHdr() const { return IsFN() ? GdsHdrSizeFN : GdsHdrSizeFn; }
    void SetSizeHdr(uint16_t v);
    uint16_t CodePg() const;
    void SetCodePg(uint16_t v);
    uint16_t Typ() const;
    void SetTyp(uint16_t v);
    uint16_t nChar() const;
    void SetnChar(uint16_t v);
    uint16_t minChar() const;
    void SetminChar(uint16_t v);
    uint16_t maxChar() const;
    void SetmaxChar(uint16_t v);
    uint16_t FontVel() const;
    void SetFontVel(uint16_t v);
    int16_t defChar() const;
    void SetdefChar(int16_t v);
    std::array<int16_t, 4> MaxCell() const;
    void SetMaxCell(const std::array<int16_t, 4>& v);
    int32_t OfsLen() const;
    void SetOfsLen(int32_t v);
    int32_t VecLen() const;
    void SetVecLen(int32_t v);
    int32_t PomLen() const;
    void SetPomLen(int32_t v);
    uint16_t Fast() const;
    void SetFast(uint16_t v);
    uint16_t Kom() const;
    void SetKom(uint16_t v);
    // The 128-byte name area; empty without header bytes.
    std::span<const uint8_t> TxID() const;
    // Copies a zero-terminated 8-bit string into the name area.
    void SetTxID(std::string_view v);

    // Gives the target a zeroed header of this kind when it has none (with the "FN" character table),
    // then copies the signature and every property.
    void CopyTo(TFontHDR& target) const;

private:
    template <class T> T Get(int ofsFn, int ofsFN) const;
    template <class T> void Put(int ofsFn, int ofsFN, T v);
};

// What a loaded resource keeps of its library.
class TGdsResM {
public:
    explicit TGdsResM(TGdsResFile* aOwn) : Own(aOwn) {}
    virtual ~TGdsResM() = default;
    TGdsResM(const TGdsResM&) = delete;
    TGdsResM& operator=(const TGdsResM&) = delete;

    TGdsResFile* Own;
    TResStatM FS;
};

// One font of the library in memory.
class TGdsFontM : public TGdsResM {
public:
    // Create: an empty font of library aOwn.
    explicit TGdsFontM(TGdsResFile* aOwn);
    // Destroy: releases the font and, unless the library is being destroyed, its loaded state.
    ~TGdsFontM() override;

    // Loads directory position N. Raises GdsResError for a position outside the directory or an
    // unknown signature, the stream's error for a short file.
    void GdsLoadFont(int32_t N);
    void SetKoef(int32_t FontVel);
    void SetCpg();
    int64_t GetSize() const;

    // The text as the font's 8-bit codes: the legacy code page, then the font's recoding table; the
    // diameter sign U+2300 at GdsDiameterCode where the font has that glyph and no recoding table.
    std::string Recode(std::string_view text) const;

    bool StartChar(uint8_t ch);
    uint16_t PodejICH(uint16_t ch) const;
    bool StartSymb(uint16_t ch);
    void StartMpSymb(int32_t s);
    void StartMpSymbIndex(int32_t k);
    void NextElem();
    // The current element of the selected map symbol; false when there is none.
    bool CurElem(TMZnElem& e) const;
    // The strokes of the current character (after StartChar or StartSymb).
    TGlyphWalk Glyph() const;

    int32_t IndexOfMpSymb(std::string_view jm) const;
    std::string NameOfMpSymbIndex(int32_t index) const;
    std::string NameOfMpSymb(int32_t id) const;
    int32_t IdToIndexMpSymb(int32_t id) const;

    // Width and height in font units of a UTF-8 text (converted to 8 bits, not recoded).
    TDPoint TextSize(std::string_view ATx, double ExtMez, int32_t& nr);
    // The same for a text already in the font's 8-bit codes.
    TDPoint TextSizeA(std::string_view ATx, double ExtMez, int32_t& nr);

    // Drawing through the primitives of gds in its current view. The first family (GdsText) scales
    // the writing direction by mx and the height by my, the second (GdsTextMP) the reverse. Texts
    // are UTF-8.
    void GdsText(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx, double Rot);
    void GdsTextMP(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx, double Rot);
    // A symbol of a text font; the source's cache is left unflushed.
    void DrawZn(TGDSource* GDS, const TGdsSymRec& SymPar);
    // A symbol of a map-symbol font.
    void DrawZnMP(TGDSource* GDS, const TGdsSymRec& SymPar);

    // Frames in drawing coordinates; false when the computation fails.
    bool TextRam(const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx, double Rot, TRectRam& ram);
    // Margins dw, dh in percent of FontVel: dw lengthens both ends, dh heightens top and bottom.
    bool TextRamMPEx(const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx, double Rot, int32_t dw,
                     int32_t dh, TRectRam& Ram);
    bool TextRamMP(const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx, double Rot, TRectRam& Ram);
    // Frames through the current view of gds; ten zero points without a view.
    TRectRam GdsTextRam(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx,
                        double Rot);
    TRectRam GdsTextRamMP(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, std::string_view ATx,
                          double Rot);
    // The symbol frame in drawing coordinates: points 0-4; false with them zero for an empty symbol.
    bool SymbRam(const TGdsSymRec& SymPar, TArrDP8& SyRam);
    // Boxes of a symbol in thousandths of its units (text-font and map symbols); false when empty.
    bool DrawZnLim(uint16_t symb, TDRect& Lim);
    bool DrawZnMPLim(int32_t symb, TDRect& Lim);

    void PisZnb(TGdsStrList& LST) const;
    void PisFont1(std::vector<std::string>& LST) const;
    void PisFont() const;

    std::string FontName() const;
    std::string FastName() const;
    std::string Komentar() const;
    uint16_t FontID() const { return fhdr.ID(); }
    double Koef() const { return Fkx; }
    int32_t Count() const { return SyCount; }
    // Descriptors held: max(nChar, maxChar + 1) for "Fn", 256 for "FN".
    int32_t DescCount() const { return static_cast<int32_t>(CharD.size()); }
    // The symbol entry k of a map-symbol font; false outside the table.
    bool SymEntry(int32_t k, TGdsSymEnt& e) const;

    double Fkx = 0;
    int32_t nEnt = 0;
    int32_t iEnt = 0;
    int64_t EPtr = -1; // current element: position in VC, -1 none
    int32_t mpos = 0;
    int32_t mezpos = 0;
    uint16_t iCH = 0;
    uint16_t aCh = 0;
    int32_t nVe = 0;
    const TRecodeTable* cpg = nullptr;
    int32_t SyCount = 0;
    bool Mapping = false;
    TFontHDR fhdr;
    std::vector<TGdsCharDesc> CharD;
    std::vector<uint8_t> VO, VC, BR;
    int64_t ChP = 0; // start of the current character's entries in VC
    int32_t nDhdr = 0;

private:
    void MarkLoaded(int32_t N);
    bool SelectGlyph(uint16_t desc);
    bool HasGlyph(uint16_t code) const;
    std::string NameAreaChar(uint16_t ofs) const;
    // The strokes of the current character at O + T(u, v); fillColour for kinds 2 and 3.
    void DrawStrokes(TGDSource& gds, const T2DTransf& T, const TDPoint& O, TDispHdr& disp, bool fill,
                     uint8_t fillColour, uint8_t cerna);
    void SymbolLines(TGDSource& gds, const T2DTransf& T, const TDPoint& O, bool polylines);
    const TGdsCharDesc* Desc(size_t i) const { return i < CharD.size() ? &CharD[i] : nullptr; }
};

// One typographic point in metres: the nominal cell of a text font at size factor 1.
constexpr double GdsPointSize = 0.0254 / 72;

} // namespace tarvo
