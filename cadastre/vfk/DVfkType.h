// VFK records: the fixed layouts of the column descriptor, the block record, the header record and
// the decoded value, as the structure file stores them; the names of the data groups and blocks; and
// the day numbers of VFK dates (days from 30 December 1899).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

#pragma pack(push, 1)

// A length byte and N characters; texts longer than N are cut.
template <int N> struct TVfkShortStr {
    uint8_t Len = 0;
    char Ch[N] = {};

    void Set(std::string_view s) {
        Len = static_cast<uint8_t>(s.size() < N ? s.size() : N);
        for (int i = 0; i < N; ++i)
            Ch[i] = i < Len ? s[static_cast<size_t>(i)] : '\0';
    }
    std::string_view Get() const { return {Ch, Len <= N ? Len : static_cast<size_t>(N)}; }
};

enum TVfkDataType : uint8_t {
    vfkNone = 0,
    vfkInt16 = 1,
    vfkInt32 = 2,
    vfkInt64 = 3,
    vfkReal8 = 4,
    vfkDateTime = 5,
    vfkStr63 = 6,
    vfkMemoDsc = 7,
};

struct TDiskDataAdr {
    int32_t Adr = 0;
    int32_t Len = 0;
};

// One column of a block definition.
struct TVfkPolDsc {
    uint16_t Kod_ID = 0; // block id
    char TypO = 0;       // type letter as declared
    char TypI = 0;       // internal type letter
    uint8_t DTyp = 0;    // TVfkDataType
    uint16_t DelO = 0;   // declared length
    uint16_t DelI = 0;   // internal length
    uint16_t Des = 0;    // decimals
    uint16_t adr = 0;    // offset of the value in a binary row
    uint16_t len = 0;    // stored width
    uint8_t Neuloz = 0;
    TVfkShortStr<19> jmeno;
};

struct TVfkBlkRec {
    TVfkShortStr<7> Kod;
    int32_t ID = 0;
    int32_t Cols = 0;
    int32_t Rows = 0;
    TDiskDataAdr Dsc;
    TDiskDataAdr Data;
};

struct TVfkSkRec {
    int32_t Id = -1;
    int32_t radek = 0;
};

constexpr int32_t VfkSkupinCount = 13;
constexpr int32_t VfkBlokuCount = 93;

struct TVfkHdrRec1 {
    uint32_t HdrId = 0;
    TVfkShortStr<7> Verze;
    double VYTVORENO = 0;
    TVfkShortStr<7> PUVOD;
    TVfkShortStr<79> JMENO;
    double PLATNOSTZ = 0;
    double PLATNOSTK = 0;
    int32_t ZMENY = 0;
    int32_t NAVRHY = 0;
    int32_t KATUZE = 0;
    int32_t OPSUB = 0;
    int32_t PAR = 0;
    TVfkSkRec SKUPINY[VfkSkupinCount];
    int32_t POLYG = 0;
    TDiskDataAdr APOLYGDATA;
    TVfkShortStr<19> Puvod1;
};

// The last decoded value; which member holds it tells TVFKObj::TypD.
union TVarDataTyp {
    int16_t tW;
    int32_t tL;
    int64_t tX;
    double tF;
    double tD;
    TVfkShortStr<63> tC;
    TDiskDataAdr tM;
};

#pragma pack(pop)

static_assert(sizeof(TVfkPolDsc) == 36 && offsetof(TVfkPolDsc, jmeno) == 16);
static_assert(offsetof(TVfkPolDsc, DTyp) == 4 && offsetof(TVfkPolDsc, adr) == 11 && offsetof(TVfkPolDsc, len) == 13);
static_assert(sizeof(TVfkBlkRec) == 36 && offsetof(TVfkBlkRec, ID) == 8 && offsetof(TVfkBlkRec, Dsc) == 20 &&
              offsetof(TVfkBlkRec, Data) == 28);
static_assert(sizeof(TVfkHdrRec1) == 280);
static_assert(offsetof(TVfkHdrRec1, VYTVORENO) == 12 && offsetof(TVfkHdrRec1, JMENO) == 28);
static_assert(offsetof(TVfkHdrRec1, PLATNOSTZ) == 108 && offsetof(TVfkHdrRec1, ZMENY) == 124);
static_assert(offsetof(TVfkHdrRec1, SKUPINY) == 144 && offsetof(TVfkHdrRec1, POLYG) == 248);
static_assert(offsetof(TVfkHdrRec1, APOLYGDATA) == 252 && offsetof(TVfkHdrRec1, Puvod1) == 260);
static_assert(sizeof(TVarDataTyp) == 64);

// The name of group or block index i ("" outside the range).
std::string_view VfkSkupinaName(int32_t i);
std::string_view VfkBlokName(int32_t i);
// Exact comparison; -1 for an absent name.
int32_t IndexSkupinyVfk(std::string_view name);
int32_t IndexBlokuVfk(std::string_view name);

// Day numbers of VFK dates: whole days from 30 December 1899, the time as the fraction.
double VfkEncodeDate(int32_t year, int32_t month, int32_t day);
struct TVfkDateParts {
    int32_t Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0;
};
// Rounded to the nearest second. Raises platform::EConvertError for a day number outside the years 1 to
// 9999 (NaN and the infinities among them).
TVfkDateParts VfkDecodeDateTime(double dt);
// True for a real day of the Gregorian calendar, years 1 to 9999.
bool VfkValidDate(int32_t year, int32_t month, int32_t day);

} // namespace tarvo
