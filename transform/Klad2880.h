// The sheet index of the old 1:2880 cadastral maps of the two Cassini-Soldner systems, Gusterberg (0, for
// Bohemia) and Svatý Štěpán (1, for Moravia and Silesia): the sheet of an S-JTSK point, its corners, and
// its designation as text ("VS-IV   -16-01") and in the exchange form ("GUST2880,V.S.IV-16-01").
//
// Both systems cut the plane into squares of one Austrian mile (7585.936 m), counted in columns away
// from the system's origin meridian, separately west (ZS) and east (VS) of it, and in rows from its
// northern edge; every square holds 20 sheets, 4 across and 5 down, numbered row by row from the
// north-west. The corners of every sheet in S-JTSK come from the system's corner file, a sequence of
// TListSahMer records sorted by their first four bytes.
#pragma once

#include "foundation/SIGLIB.h"        // TDPoint
#include "foundation/SIGLIB_Transf.h" // T2DTransf

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo {

class TFile_Rec;

#pragma pack(push, 1)
// One sheet, also the record of the corner files.
struct TListSahMer {
    uint8_t ZSVS = 0;    // 0 ZS (west of the origin meridian), 1 VS (east)
    uint8_t SL = 0;      // column of the mile square, 1 upwards from the meridian
    uint8_t RA = 0;      // row of the mile square, 1 upwards from the system's northern edge
    uint8_t CAST = 0;    // sheet inside the square, 1 to 20
    int32_t Roh[8] = {}; // four corners around the sheet in S-JTSK, each X then Y in centimetres
};
#pragma pack(pop)
static_assert(sizeof(TListSahMer) == 36 && offsetof(TListSahMer, Roh) == 4);

// The side of a mile square in metres.
inline constexpr double Mile2880 = 7585.936;

// The affine key from S-JTSK into the system (Gusterberg for 0, Svatý Štěpán for any other), the shift
// of X that makes rows count from its northern edge, and the name of its corner file.
const T2DTransf& Klic2880(int32_t Typ);
double PosunX2880(int32_t Typ);
const char* SouborRohu2880(int32_t Typ);
// The sheet of the scheme that holds the S-JTSK point (its corners left empty), all zeros beyond the
// system's squares; the point in the system into p00 when given.
TListSahMer SchemaListu2880(int32_t Typ, const TDPoint& P, TDPoint* p00 = nullptr);
// The corners of the sheet of the scheme in S-JTSK, around it from its north-western one: what the
// generated corner files hold.
std::array<TDPoint, 4> SchemaRohu2880(int32_t Typ, const TListSahMer& l);

class TKlad2880 {
public:
    TKlad2880();
    ~TKlad2880();
    TKlad2880(const TKlad2880&) = delete;
    TKlad2880& operator=(const TKlad2880&) = delete;

    // Chooses the system: its key and the corner file found by its bare name, in the program's folder or in
    // the installation folders (a file of the same name already open is kept). A file not found is told
    // once by Zprava, "Nenalezen soubor " and the name, one that is not whole sheets or cannot be read by
    // its own text; the previous system then stays whole.
    bool StartKlad(int32_t Typ);
    int32_t Typ() const { return FTyp; }
    // The sheets of the corner file, 0 without one.
    int32_t Count() const;
    // Sheet Index (from 1) into ls; false outside the file.
    bool GetList(int32_t Index);
    // The record number of the sheet with the key of l, or 0 or minus where it would be.
    int32_t IndexOf(const TListSahMer& l);
    // The corners of ls into Rohy, in metres.
    void L2ToRohy();
    // The sheet of the scheme for the point into l, checked against the file: TestListu's result.
    int32_t CisloListu(const TDPoint& P, TListSahMer& l);
    // The sheet of l's key read into l: its record number when P lies inside its corners, 0 when outside,
    // 0 or minus when the file has no such sheet.
    int32_t TestListu(const TDPoint& P, TListSahMer& l);
    // ls and ActList to the sheet of the point, its eight neighbours tried when the scheme's sheet does
    // not hold it; ActList 0 or minus when none does.
    void DPointToList(const TDPoint& P);

    // "ZS-XII-3-5": false for a designation that does not read.
    static bool PackListSah(std::string_view Text, TListSahMer& l);
    // "ZS-XII  -03-05".
    static std::string UpPackListSah(const TListSahMer& l);
    // "GUST2880,Z.S.XII-03-05" (STEP2880 for Svatý Štěpán); empty for another system.
    std::string UpPackListSahNVF(const TListSahMer& l) const;

    int32_t ActList = 0;
    TListSahMer ls;
    std::array<TDPoint, 4> Rohy{};
    TDPoint p00; // the last point converted into the system
    // Where the missing corner file is told; none keeps it silent.
    std::function<void(const std::string&)> Zprava;

private:
    std::unique_ptr<TFile_Rec> FKlad;
    std::string FSoubor; // the corner file open
    int32_t FTyp = 0;
};

// Where the program tells a missing or damaged corner file of the indexes of List2880Bodu.
std::function<void(const std::string&)>& Klad2880Zprava();
// The exchange form of the 1:2880 sheet of the old system (1 Gusterberg, 2 Svatý Štěpán) that holds the
// S-JTSK point; empty for another system or outside its sheets. One index per system serves the whole
// run; while a system has none (its corner file missing or damaged), every call tries again, and a
// failure is told by Klad2880Zprava only when its text differs from the one told last.
std::string List2880Bodu(int32_t system, const TDPoint& p);

} // namespace tarvo
