// Text point lists: a point list kept as a plain text file (one point a line, the columns described by a
// small descriptor file .TXX beside it), read whole into memory with an index of its point numbers and a
// cursor over the points inside a rectangle.
#pragma once

#include "foundation/DMemRec_Strings.h" // TMemFixShortStrIndex
#include "foundation/DSysUtil_Types.h"  // TString15
#include "foundation/SIGLIB.h"          // TDPoint, TDRect

#include <array>
#include <cstddef>
#include <cstdint>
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

} // namespace tarvo
