// Point numbers: the 12-digit form (territory part, sketch, point) and the 15-digit form (cadastral
// territory, survey record, point), their parsing, text forms, conversions and ranges, and the
// point-number keys with a version.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Types.h"   // TSezTyp, LoadAt
#include "foundation/SIGLIB.h"           // TDPoint

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarvo {

#pragma pack(push, 1)

// Point-number key: three parts and a version. The same 8 bytes follow Kat in TCisloBoduK.
struct TCisloBoduKey {
    uint16_t Part1 = 0;
    uint16_t Part2 = 0;
    uint16_t Part3 = 0;
    uint16_t Version = 0;
    friend bool operator==(const TCisloBoduKey&, const TCisloBoduKey&) = default;
};
using TCb4 = TCisloBoduKey;

// Territory part, sketch and point of a 12-digit number.
struct GseTklc {
    uint16_t ku = 0;
    uint16_t na = 0;
    uint16_t bo = 0;

    // The Skc view: ku and na as one 32-bit skc (na in its upper half, as nac), then vcb = bo.
    uint32_t skc() const { return LoadAt<uint32_t, 0>(*this); }
    void SetSkc(uint32_t v) { StoreAt<uint32_t, 0>(*this, v); }
    uint16_t nac() const { return na; }
    uint16_t vcb() const { return bo; }
    std::array<uint16_t, 3> Cis_() const { return {ku, na, bo}; }
    friend bool operator==(const GseTklc&, const GseTklc&) = default;
};

// The 12-digit form.
struct TCisloBoduK {
    int32_t Kat = 0; // cadastral territory, -1 when none
    GseTklc c3;
    uint16_t ver = 0;

    TCb4 c4() const { return LoadAt<TCb4, 4>(*this); }
    void SetC4(const TCb4& v) { StoreAt<TCb4, 4>(*this, v); }
    uint32_t wI1() const { return LoadAt<uint32_t, 4>(*this); }
    uint32_t wI2() const { return LoadAt<uint32_t, 8>(*this); }
    friend bool operator==(const TCisloBoduK&, const TCisloBoduK&) = default;
};

// The 15-digit form. Zpmz lies unaligned at offset 6 and is reached only through its accessors.
struct TCisloBoduM {
    int32_t Kat = 0;  // territory, 6 digits
    uint16_t Kup = 0; // prefix: 0, 9 or a multiple of 10
    uint8_t FZpmz[4] = {};
    uint16_t vcb = 0; // point, 4 digits

    // Survey record, 5 digits.
    int32_t Zpmz() const { return LoadAt<int32_t, 6>(*this); }
    void SetZpmz(int32_t v) { StoreAt<int32_t, 6>(*this, v); }
    friend bool operator==(const TCisloBoduM&, const TCisloBoduM&) = default;
};

// Either form over the same 12 bytes; which one is meant follows from the owner's TSezTyp.
struct TCisloBoduKM {
    uint8_t Raw[12] = {};

    TCisloBoduK c12() const { return LoadAt<TCisloBoduK, 0>(*this); }
    void SetC12(const TCisloBoduK& k) { StoreAt<TCisloBoduK, 0>(*this, k); }
    TCisloBoduM c15() const { return LoadAt<TCisloBoduM, 0>(*this); }
    void SetC15(const TCisloBoduM& m) { StoreAt<TCisloBoduM, 0>(*this, m); }
    static TCisloBoduKM Of(const TCisloBoduK& k) {
        TCisloBoduKM r;
        r.SetC12(k);
        return r;
    }
    static TCisloBoduKM Of(const TCisloBoduM& m) {
        TCisloBoduKM r;
        r.SetC15(m);
        return r;
    }
    int32_t Kat() const { return LoadAt<int32_t, 0>(*this); }
    // The record as three 32-bit words.
    std::array<uint32_t, 3> Words() const { return LoadAt<std::array<uint32_t, 3>, 0>(*this); }
    friend bool operator==(const TCisloBoduKM&, const TCisloBoduKM&) = default;
};

// A point of an observation list: picture and position, their heights.
struct TObsBodData {
    TCisloBoduKM CbN;
    TDPoint XY[2];
    double Z[2] = {};
    uint16_t BStatS0 = 0;
    TKK2Rec KK;
    uint8_t obst = 0;
    uint8_t geom = 0;
    uint16_t BStatS1 = 0;
};

#pragma pack(pop)

static_assert(sizeof(TCisloBoduKey) == 8 && sizeof(GseTklc) == 6);
static_assert(sizeof(TCisloBoduK) == 12 && offsetof(TCisloBoduK, c3) == 4 &&
              offsetof(TCisloBoduK, ver) == 10);
static_assert(sizeof(TCisloBoduM) == 12 && offsetof(TCisloBoduM, Kup) == 4 &&
              offsetof(TCisloBoduM, FZpmz) == 6 && offsetof(TCisloBoduM, vcb) == 10);
static_assert(sizeof(TCisloBoduKM) == 12);
static_assert(sizeof(TObsBodData) == 68 && offsetof(TObsBodData, XY) == 12 &&
              offsetof(TObsBodData, KK) == 62);

// The undefined point number: Kat -1, all other bytes 0.
constexpr TCisloBoduK UndefCisloBoduK{-1, {}, 0};
constexpr TCisloBoduM UndefCisloBoduM{-1, 0, {}, 0};
constexpr TCisloBoduKM UndefCisloBoduKM{{0xFF, 0xFF, 0xFF, 0xFF}};

// Parsing into records never raises: a bad text gives the undefined number or a partial result.

// Text padded on the left with "0" to 12 characters (a longer one cut to 12), read as ku, na, bo.
// Returns 0, or the number (1 to 3) of the first part that is not a number; the parts before it are
// kept and Kat is -1.
int32_t StrToCisloBodu12(std::string_view Text, TCisloBoduK& K);
// For ss_qy15 ku gets 10000 added and Kat is 9 when ku was 9.
TCisloBoduK StrToCisloBoduK(TSezTyp SezTyp, int32_t Kat, std::string_view Text);
// Territory, survey record, point of a 15-digit text; a bad survey record keeps the territory only.
TCisloBoduM StrToCisloBodu15(TSezTyp SezTyp, std::string_view Text);
// Survey record and point in the given territory; 15 characters may name the territory first, and a
// leading "9" means territory 9.
TCisloBoduM StrToCisloBoduM(TSezTyp SezTyp, int32_t Kat, std::string_view Text);
TCisloBoduKM StrToCisloBoduTyp(TSezTyp SezTyp, int32_t Kat, std::string_view Text);

// Conversions between the forms
TCisloBoduM CisloBoduKNaM(const TCisloBoduK& K);
TCisloBoduK CisloBoduMNaK(const TCisloBoduM& M);
TCisloBoduKM CisloBoduToKM(TSezTyp SezTyp, const TCisloBoduM& M);
TCisloBoduKM CisloBoduKDleTypu(TSezTyp SezTyp, const TCisloBoduK& K);
TCisloBoduKM CisloBoduMDleTypu(TSezTyp SezTyp, const TCisloBoduM& M);

TCisloBoduM MakeCisloBoduM(int32_t Kat, uint16_t Prefix, int32_t Record, uint16_t Point);
TCisloBoduK MakeCisloBoduK(const GseTklc& Tklc, int32_t Kat);
TCisloBoduK MakeCisloBoduM2(int32_t Kat, uint16_t Ku, uint16_t Na, uint16_t Bo, uint16_t Version);
TCisloBoduKey MakeCisloBoduKey(uint16_t Part1, uint16_t Part2, uint16_t Part3, uint16_t Version);
GseTklc MakeGseTklc(uint16_t Ku, uint16_t Na, uint16_t Bo);

// The lowest and highest numbers of a territory or sketch.
void RozsahCislaBoduM(int32_t Kat, TCisloBoduM& Low, TCisloBoduM& High);
void RozsahCislaBoduMZ(int32_t Kat, int32_t Record, TCisloBoduM& Low, TCisloBoduM& High);
void RozsahCislaBoduK(uint16_t Ku, TCisloBoduK& Low, TCisloBoduK& High);
void RozsahCislaBoduKZ(uint16_t Ku, uint16_t Na, TCisloBoduK& Low, TCisloBoduK& High);
void RozsahGseTklc(uint16_t Ku, GseTklc& Low, GseTklc& High);
void RozsahGseTklcZ(uint16_t Ku, uint16_t Na, GseTklc& Low, GseTklc& High);

// "%d%4.4d%4.4d" of the three parts; the version is not written.
std::string CisloBoduToStr(const GseTklc& Tklc);
std::string CisloBoduKeyToStr(const TCisloBoduKey& Key);
// "number[.version]"; raises ErrStrToCB for a part outside 0..9999 or a version outside 0..999.
TCisloBoduKey StrToCisloBoduKey(std::string_view Text);
// Without a version; part 1 must be 1..9999.
TCisloBoduKey StrToCisloBoduKey2(std::string_view Text);

// Zero-fills the records, then gives each the undefined point number's Kat and an undefined second
// point and second height.
void InitObsBodData(std::span<TObsBodData> Items);

} // namespace tarvo
