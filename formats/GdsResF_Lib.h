// The program's one vector-font and map-symbol library: the library file's directory with a slot per
// font number, the fonts loaded on first use and one of them current, and every text and symbol
// operation of the display core's font face over the current font.
#pragma once

#include "display/GdsResFont.h"
#include "formats/GdsResF.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGdsFontLib : public TGdsResFile, public TGdsResFont {
public:
    // OpenRes: the directory, ActF -1, DefF 0 (-1 without entries) and a slot per font number.
    TGdsFontLib(const std::string& jm, uint16_t typ);
    // Destroy: frees every loaded font, then the directory.
    ~TGdsFontLib() override;

    // The font at directory position n (negative read as 0), loaded on first use; none at or beyond
    // Count. Load errors pass on.
    TGdsFontM* LoadFont(int32_t n);
    void FreeFont(int32_t Index);
    // Makes font fn current; a number the library lacks is served by font 0 or the first font.
    bool InitFont(int32_t fn);

    int32_t ActF = -1;
    TGdsFontM* FontPtr = nullptr;

    // The font face.
    void ListFont(std::vector<std::pair<std::string, int32_t>>& s, int32_t co, bool JenFont) override;
    std::vector<std::pair<int32_t, int32_t>> FontTypes() override;
    TDPoint TextSize(const TGdsTxParam& TxPar, const std::string& atx, int32_t& nr) override;
    TDPoint TextSize1(uint8_t fn, const std::string& atx, double ExtMez, int32_t& nr) override;
    bool TextRam(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                 TRectRam& ram) override;
    bool TextRamMP(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                   TRectRam& ram) override;
    bool TextRamMPEx(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot, int32_t dw,
                     int32_t dh, TRectRam& ram) override;
    TRectRam GdsTextRam(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                        double Rot) override;
    TRectRam GdsTextRamMP(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                          double Rot) override;
    void GdsText(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                 double Rot) override;
    void GdsTextMP(TGDSource* gds, const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx,
                   double Rot) override;
    bool SymbRam(const TGdsSymRec& SymPar, TArrDP8& SyRam) override;
    bool GdsSymbRam(TGDSource* gds, const TGdsSymRec& SymPar, TArrDP8& SyRam) override;
    bool DrawZnLim(int32_t Fn, int32_t Symb, TDRect& Lim) override;
    void DrawZn(TGDSource* GDS, const TGdsSymRec& SymPar) override;
    void DrawZnMPJm(TGDSource* GDS, const TGdsSymRec& SymPar, const std::string& Jm) override;
    int32_t IndexOfMpSymb(int32_t fn, const std::string& JmZn) override;
    std::string NameOfMpSymb(int32_t fn, int32_t id) override;
    int32_t IndexOfMpSymbID(int32_t fn, int32_t ID) override;
    int32_t TxIdToIndex(const std::string& jm) override { return TGdsResFile::TxIdToIndex(jm); }
    int32_t IndexToID(int32_t Index) override { return TGdsResFile::IndexToID(Index); }

private:
    // The current font when it is a map-symbol font whose names count (Typ 17).
    TGdsFontM* NamedSymbolFont(int32_t fn);

    std::vector<std::unique_ptr<TGdsFontM>> FOwned; // by directory position
};

// Opens "gdsfont.drs" from the program folder or an installation folder (never the current one) and binds
// it as the program's library; when none opens, shows "Nelze otevřít knihovnu fontů: gdsfont.drs" and
// binds nothing, so that the next call tries again. Does nothing while a library is bound.
void InitGdsFontLib();
// The library file the search finds, "" when none.
std::string FindGdsFontFile(const std::string& name);

// The font number of the bound library's symbol font "ZNAN"; 0 without a library or such a font.
uint16_t ZnanFontID();

// How the message of a library that cannot be opened reaches the user; unbound it goes to stderr.
using TFontLibMessageProc = std::function<void(const std::string& message)>;
void SetFontLibMessageProc(TFontLibMessageProc proc);

} // namespace tarvo
