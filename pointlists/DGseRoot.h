// Small helpers shared by the coordinate lists: the text form of a three-word point number and its
// parser with the program-wide number length, a temporary sorted stream of points written out as an
// ASCII list, integer-millimetre points and rectangles with their 16-bit cell forms, the names of the
// survey methods and the permissible deviations of a length and of an area.
#pragma once

#include "foundation/DCisBod.h" // GseTklc
#include "foundation/SIGLIB.h"  // TDPoint, TDRect

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo {

class TFile_Rec;

#pragma pack(push, 1)

struct TBoYX {
    int32_t yb = 0; // millimetres
    int32_t xb = 0;
    friend bool operator==(const TBoYX&, const TBoYX&) = default;
};

struct TBoYXZ {
    TBoYX b;
    int32_t zb = 0;
    int32_t Y() const { return b.yb; }
    int32_t X() const { return b.xb; }
    int32_t Z() const { return zb; }
};

// A point of the .SEZ format.
struct GseRec {
    uint8_t tp = 0; // quality code in the low three bits
    uint8_t yxzp = 0;
    uint8_t atrb = 0;
    uint8_t znb = 0;
    int32_t Ys = 0; // millimetres
    int32_t Xs = 0;
    int32_t Zs = 0;
    TBoYX YX() const { return {Ys, Xs}; }
    TBoYXZ YXZ() const { return {{Ys, Xs}, Zs}; }
};

// The record of TGseStream.
struct TBodGsez {
    GseTklc cb;
    GseRec bo;
};

struct tLimita {
    TBoYX lmin;
    TBoYX lmax;
    friend bool operator==(const tLimita&, const tLimita&) = default;
};

#pragma pack(pop)

static_assert(sizeof(TBoYX) == 8 && sizeof(TBoYXZ) == 12 && sizeof(GseRec) == 16);
static_assert(sizeof(TBodGsez) == 22 && sizeof(tLimita) == 16);

// A cell rectangle of the coarse grid: coordinates shifted right by 16 bits.
struct TLimOka {
    int16_t ymin = 0;
    int16_t xmin = 0;
    int16_t ymax = 0;
    int16_t xmax = 0;
    friend bool operator==(const TLimOka&, const TLimOka&) = default;
};

// Two packed cell pairs (low half the y cell, high half the x cell).
struct tLimRed {
    int32_t mi = 0;
    int32_t ma = 0;
};

constexpr tLimita EmptyLimita{{2147483647, 2147483647}, {-2147483647, -2147483647}};

// Program-wide settings of the number text; tests reset them with ResetGseRootSettings.
struct TGseRootSettings {
    int32_t DelkaCisla = 10; // 10 or 12 digits
    uint16_t MaxKu = 99;     // the highest territory part
    int32_t DesMist = 2;     // decimals of coordinate texts
    GseTklc DefSkup;         // default number prefix (ku, na)
    bool NastavSkup = false; // a number without point part may set the default prefix
};
TGseRootSettings& GseRootSettings();
void ResetGseRootSettings();

// Number text
void NastavDelkuCisla(bool Dlouhe);
std::string GseTklcToStr(const GseTklc& cb);
// err 0 success, a positive value the position of a fault, -1 only a prefix, -2 no point number.
void StrToGseTklcKod(std::string_view text, GseTklc& cb, int32_t& err);
bool StrToGseTklc(std::string_view text, GseTklc& cb);
void SetGseTklc(uint16_t ku, uint16_t na, uint16_t bo, GseTklc& cb);
// 0 when equal, else ±i with i the first differing word.
int32_t CompareGseTklc(const GseTklc& a, const GseTklc& b);
// The letter of a point's method of determination, the low nibble of its attribute byte; the values
// 8-15 name no method and give '?'.
char MetodaPismeno(uint8_t atrN);
void MetodaUrceniText(int32_t code, bool WithLetter, std::string& s);
void SouradniceText(int32_t value, int32_t decimals, std::string& s);
void GseBodText(const GseTklc& cb, const GseRec& bo, std::string& s);
inline uint8_t LoNibble(uint8_t b) {
    return b & 0x0F;
}
inline uint8_t HiNibble(uint8_t b) {
    return b >> 4;
}

// A temporary stream of points in a self-deleting record file.
class TGseStream {
public:
    TGseStream();
    ~TGseStream();
    TGseStream(const TGseStream&) = delete;
    TGseStream& operator=(const TGseStream&) = delete;

    void Clear();
    void First();
    void Next();
    void AddBod(const GseTklc& cb, const GseRec& bo);
    // Sorts by number.
    void Setrid();
    // Sorts and drops every record whose number repeats the one before.
    void DelDuplCB();
    void SaveToAsc(const std::string& FileName);
    bool eof() const { return fEof; }
    int32_t Count() const;

    TBodGsez wr; // the current record

private:
    void Read(int32_t num);

    std::unique_ptr<TFile_Rec> fs;
    int32_t fCur = 0;
    bool fEof = true;
};

// Integer points and rectangles
void SetBoYX(int32_t y, int32_t x, TBoYX& p);
bool ShodaBoYX(const TBoYX& a, const TBoYX& b);
void BoYXToDPoint(const TBoYX& p, TDPoint& d);
void DPointToBoYX(const TDPoint& d, TBoYX& p);
bool LimitaJePrazdna(const tLimita& L);
bool PrunikLimita(const tLimita& A, const tLimita& B);
bool BodVLimitu(int32_t y, int32_t x, const tLimita& R);
void RozsirLimitu(int32_t y, int32_t x, tLimita& L);
void RozsirLimituBoYX(const TBoYX& p, tLimita& L);
void SlucLimity(const tLimita& A, tLimita& B);
void LimitaToDRect(const tLimita& L, TDRect& R);
void DRectToLimita(const TDRect& R, tLimita& L);

// Cells
// The cell pair packed as in tLimRed.
int32_t OkoBodu(int32_t y, int32_t x);
void BoYXToOka(const TBoYX& p, TLimOka& c);
void LimitaToOka(const tLimita& L, TLimOka& c);
void RozbalOko(int32_t packed, int32_t& lo, int32_t& hi);
void RozbalLimRed(tLimRed& red, tLimita& c);
bool PrunikLimRed(const tLimRed& A, const tLimRed& B);
void RozsirLimRed(const tLimRed& A, tLimRed& B);

// Tolerances in metres and square metres. A quality code outside 1..8 has no tolerance: 0.
// The mean coordinate error of a quality code 1 to 8 (its sign ignored), metres; 0 for other codes.
double StredniChybaKK(int32_t code);
double MezniOdchylkaDelky(int32_t code, int32_t kind, double k, double d);
double MezniOdchylkaVymery(int32_t trida, double P);

} // namespace tarvo
