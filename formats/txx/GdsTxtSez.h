// Text point lists: a point list kept as a plain text file (one point a line, the columns described by a
// small descriptor file .TXX beside it), read whole into memory with an index of its point numbers and a
// cursor over the points inside a rectangle.
#pragma once

#include "display/DgData_V.h"            // TGDSourceV
#include "display/DgLayerViews.h"        // TViewParBlocks
#include "foundation/DMemRec_Strings.h" // TMemFixShortStrIndex
#include "foundation/DSysUtil_Types.h"  // TString15
#include "foundation/SIGLIB.h"          // TDPoint, TDRect

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)
// One point of the list.
struct TTmpSezRec {
    TString15 cis; // point number
    uint8_t kk = 0; // quality code: the first character of its column, 0 without one
    TDPoint XY;
    double Z = 0;
};

// Element 0 the number n of described columns, elements 1 to n their codes in file order (negative:
// optional), element 7 the sign switch.
using TTmpSezPolDscA = std::array<int8_t, 8>;

// How the columns of the text file are read.
struct TTxxSezDsc {
    char DecSep = '.';
    char Sep = ' ';
    TTmpSezPolDscA PolDsc{};
};

// The display settings of a list in one view.
struct TTxtSezParLvl {
    uint8_t Txt = 0;      // point-number labels
    uint8_t xxxx = 0;     // reserved
    uint8_t TxtCentr = 1; // label justification 1 to 9, as on a numeric keypad
    uint8_t TxtPenC = 15; // label colour
    uint8_t CenPenC = 1;  // marker colour
    uint8_t TxtZnaku = 4; // trailing characters of the number shown, 0 the whole number
    int32_t SezMer = 1000;
    int32_t TxtMer0 = 1000; // reference scale of the labels
    float TxtHeight = 1.5f; // mm at the reference scale
};
#pragma pack(pop)

static_assert(sizeof(TTmpSezRec) == 41 && offsetof(TTmpSezRec, kk) == 16 && offsetof(TTmpSezRec, XY) == 17 &&
              offsetof(TTmpSezRec, Z) == 33);
static_assert(sizeof(TTxxSezDsc) == 10 && offsetof(TTxxSezDsc, PolDsc) == 2);
static_assert(sizeof(TTxtSezParLvl) == 18 && offsetof(TTxtSezParLvl, SezMer) == 6 &&
              offsetof(TTxtSezParLvl, TxtMer0) == 10 && offsetof(TTxtSezParLvl, TxtHeight) == 14);

// Column codes.
constexpr int8_t TxxIgnored = 0, TxxCb = 1, TxxX = 2, TxxY = 3, TxxZ = 4, TxxKK = 5;

// The descriptor file: "[START]", "FILENAME=", "TXX=" and "SET=" lines, the records as hexadecimal text
// with the low nibble of each byte first.
struct TTxxDescriptor {
    bool Valid = false; // a "TXX=" line was read
    TTxxSezDsc Dsc;
    TTxtSezParLvl Set;
    std::string FileName; // as written, empty without the line
};
// Keys are compared without regard to case; other lines are passed over. Raises the file system's
// error when the file cannot be read.
TTxxDescriptor ReadTxxDescriptor(const std::string& fileName);
// Written whole (atomically) in the ANSI code page with CR LF line ends.
void WriteTxxDescriptor(const std::string& fileName, const std::string& textFileName, const TTxxSezDsc& Dsc,
                        const TTxtSezParLvl& Set);

// The label of a point number: with TxtZnaku > 0 its last TxtZnaku characters, leading zeros removed
// while more than one character remains; with 0 the whole number.
std::string TxtSezLabel(const std::string& cis, int32_t TxtZnaku);

class TGdsTxtSez;
// The editor of a list's display settings in one view (the settings dialog); true when the user changed
// them. Unbound, a request to edit does nothing.
using TTxtSezSetEditor = std::function<bool(TGdsTxtSez& Gds, TTxtSezParLvl& Par)>;
void SetTxtSezSetEditor(TTxtSezSetEditor Editor);
bool TxtSezSetEditorBound();
// Creates and shows the list window of a list (the program binds it); unbound, a list opens without one.
using TCreateTxtSezLst = std::function<TGdsWindow*(TGdsTxtSez& Gds)>;
void SetCreateTxtSezLst(TCreateTxtSezLst Create);
bool TxtSezLstBound();

class TTmpSezObj {
public:
    // Reads the whole text file; lines that do not give the required columns are passed over. Raises the
    // file system's error when the file cannot be opened.
    TTmpSezObj(const std::string& Jm, const TTxxSezDsc& TxxDsc);

    int32_t Count() const { return FCount; }
    const std::string& FileName() const { return FFileName; }
    const TDRect& LimDat() const { return FLimDat; }
    bool MinusXY() const { return FMinusXY; }
    int32_t ElInd() const { return FElInd; }

    // An all-zero record outside 0 to Count() - 1.
    TTmpSezRec GetPoint(int32_t Index) const;
    // The record of the equal point number or of the next one in the index's order; -1 when none follows
    // or Value is empty.
    int32_t FindCb(const std::string& Value);
    void StartObjekty(const TDRect& Lim, bool NoLim);
    bool NextObjekt();
    // Point IDO current whatever the walk's rectangle; false when there is no such point.
    bool GotoObjekt(int32_t IDO);

    TTmpSezRec WElem; // the current point

private:
    void ReadLine(std::string_view line, const TTxxSezDsc& d);

    int32_t FCount = 0;
    int32_t FElInd = -1;
    std::vector<TTmpSezRec> ts;
    std::string FFileName;
    TDRect FLimDat;
    TDRect FLim;
    bool FMinusXY = false;
    std::unique_ptr<TMemFixShortStrIndex> CbIndex;
    bool BezLimit = false;
};

// A text point list as a read-only map layer: its points as markers with optional number labels, each
// view with its own copy of the display settings.
class TGdsTxtSez : public TGDSourceV {
public:
    // Opens a descriptor; fails with "Fail" without a "TXX=" line or when its text file is missing. A mode
    // without either access bit makes the layer read-only: it never rewrites its descriptor.
    static std::unique_ptr<TGdsTxtSez> CreateObj(TGDBroker* aOwner, const std::string& aFileName, uint32_t mode);
    // A list already read, with the settings and the columns it was read by.
    static std::unique_ptr<TGdsTxtSez> CreateTxx(TGDBroker* aOwner, std::unique_ptr<TTmpSezObj> Txx,
                                                 const TTxtSezParLvl& par, const TTxxSezDsc& dsc);
    TGdsTxtSez(std::unique_ptr<TTmpSezObj> Txx, const TTxtSezParLvl& par, const TTxxSezDsc& dsc, bool readOnly);
    ~TGdsTxtSez() override;

    TTmpSezObj& Obj() const { return *FObj; }
    // The settings of a view parameter; none for a parameter without them.
    TTxtSezParLvl* ParLvl(const TGdsVParam* Par) const;
    // The descriptor beside the text file written anew with the settings; nothing when read-only.
    void SaveTxx(const TTxtSezParLvl& Set) const;

    void SetDrawParam(int32_t mode) override;
    void CreateGridObj() override;
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override { return nullptr; }
    TEntita* GetSelObj(const TObjSelect& oi) override;
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    std::string SelObjInfo(const TObjSelect& oi) override;
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override;
    // The current point of the list in the mode (1 erase, 2 highlight, else its colours).
    void DrawPoint(uint16_t Mode);
    void DrawSelObj(const TObjSelect& oi, uint16_t Mode) override;
    int32_t CountEnt() override { return FObj->Count(); }
    void InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj, const TShiftState& esh) override;
    void RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) override;
    TDRect GetExtents() override;

    TTxtSezParLvl Vlvl;  // of the view being drawn
    TTxtSezParLvl Vlvl0; // the template of every view's settings
    double VelBodSez = 0; // marker size, mm
    TGdsTxParam txp;
    TTxxSezDsc TxxDsc;

private:
    void FeatProc(TGdsVParam* Par, int32_t Typ);

    std::unique_ptr<TTmpSezObj> FObj;
    TViewParBlocks<TTxtSezParLvl> FLvl;
};

} // namespace tarvo
