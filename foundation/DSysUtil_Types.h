// Types that all subsystems pass to each other: comparator results, callbacks, the byte-sized
// enumerations and the short strings of stored records.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tarvo {

struct TCisloBoduK;
struct TCisloBoduKM;
struct TEventRec;

// Result of a comparator: -1 first before second, 0 equal, 1 first after second.
using CompareType = int8_t;

// A value of a column, a cell or a named field; monostate is the empty (null) value.
using TVariant = std::variant<std::monostate, bool, int64_t, double, std::string>;
// Lines of values, as the table exports hand them over.
using TVarArray = std::vector<std::vector<TVariant>>;

// Callbacks. An "object" parameter is the caller's object, passed untyped as the callers differ.
using TSortComp = std::function<CompareType(const void* p1, const void* p2)>;
using TSortCompK = std::function<CompareType(const TCisloBoduK* p1, const TCisloBoduK* p2)>;
using TSortCompKM = std::function<CompareType(const TCisloBoduKM* p1, const TCisloBoduKM* p2)>;
// Writes a protocol line; crlf ends the line.
using TAddPrn = std::function<void(bool crlf, const std::string& s)>;
using TTiskProt = std::function<void(bool crlf, const std::string& s)>;
// Starts a protocol with a caption.
using TPrnStart = std::function<void(const std::string& Txt)>;
// Progress: i of Count.
using TPisKec = std::function<void(int32_t i, int32_t Count, bool pis)>;
// A faulty line was met; true to go on.
using TChybnyRadek = std::function<bool(void* Sender)>;
using TStrToSrtRec = std::function<void(const std::string& s, void* Rec)>;
using TGetCellStr = std::function<std::string(int32_t ACol, int32_t ARow)>;
// Colours are screen colour values (0x00BBGGRR).
using TGetCellStrColor =
    std::function<std::string(int32_t ACol, int32_t ARow, uint32_t& BruCol, uint32_t& PenCol)>;
using TGetIndexValue = std::function<bool(int32_t Index, TVariant& Value)>;
using TGetJmPolValue = std::function<bool(const std::string& JmPol, TVariant& Value)>;
using TGetVarArray = std::function<TVarArray(void* o)>;
// The defining point of an element.
using TGetDefBodFn = std::function<bool(int32_t ElIndex, double& X, double& Y)>;
using TFuncBoolCBKU = std::function<bool(const TCisloBoduK* p1, int32_t KU_KOD, uint16_t& stat)>;
using TSetStrFun = std::function<int32_t(const std::string& Value)>;
using TGetStrFun0 = std::function<std::string()>;
using TFBoolean = std::function<bool()>;
using TProc1Ptr = std::function<void(void* p)>;
using TProcOfObj = std::function<void()>;
using TForEachProc = std::function<void(void* Source)>;
using TFirstLastFunc = std::function<bool(void* Source)>;
using TAddToStrItem = std::function<void(int32_t Index, const std::string& S)>;
// Coordinate transformations.
using TransFunctObj = std::function<TDPoint(TDPoint a)>;
using TransFunctObjC = std::function<TDPoint(const TDPoint& a)>;
using TEventRec_Proc = std::function<void(TEventRec* evr)>;
using TEventRec_FnBool = std::function<bool(TEventRec* evr)>;

// The enumerations are stored as bytes; their order is part of the file formats.

// Number form of a coordinate list.
enum TSezTyp : uint8_t { ss_xxx, ss_qyd, ss_qyd2, ss_qy15 };
// Drawing-file generation.
enum TTypRepository : uint8_t { tre_unknown, tre_QYD, tre_QY2, tre_QY5 };
// Coordinate-list file kind.
enum TTypSezSour : uint8_t { tse_unknown, tse_Gsez, tse_XYZ, tse_XY2, tse_Groma, tse_Geus, tse_XY15 };
enum TXYpolType : uint8_t { noXYpol, mixPolObr, NoGpu, IsGpu };
enum TIdxObrPol : uint8_t { xObr, xPol };
enum TTextMode : uint8_t { tm_Normal, tm_Erase, tm_Drag };
enum TSelectType : uint8_t { elSelect, elUnSelect, elSwapSelect };
enum TObjIdentApr : uint8_t {
    APr_None,
    APr_Pred,
    APr_Succ,
    APr_V1,
    APr_V2,
    APr_V3,
    APr_V4,
    APr_H1,
    APr_H2,
    APr_H3,
    APr_H4
};

// Three-way comparison of two ordered values, as a comparator result.
template <class T> CompareType Cmp(T a, T b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// The value at p + offset of a stored record: records are packed and may sit at any address.
template <class T> T LoadFrom(const void* p, size_t offset = 0) {
    static_assert(std::is_trivially_copyable_v<T>);
    T v;
    std::memcpy(&v, static_cast<const unsigned char*>(p) + offset, sizeof v);
    return v;
}

// The variant views of stored records: a value read from or written to the record's bytes at a fixed
// offset, never through a member of another view.
template <class T, size_t Offset, class R> T LoadAt(const R& rec) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_copyable_v<R>);
    static_assert(Offset + sizeof(T) <= sizeof(R), "the view lies outside the record");
    T v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&rec) + Offset, sizeof v);
    return v;
}

template <class T, size_t Offset, class R> void StoreAt(R& rec, const T& v) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_copyable_v<R>);
    static_assert(Offset + sizeof(T) <= sizeof(R), "the view lies outside the record");
    std::memcpy(reinterpret_cast<unsigned char*>(&rec) + Offset, &v, sizeof v);
}

#pragma pack(push, 1)

// A short string of stored records: a length byte, then N 8-bit characters in the record's code page.
template <size_t N> struct TShortString {
    static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 characters");
    uint8_t Len = 0;
    char Chars[N] = {};

    // A length byte above the capacity (damaged data) reads as the capacity.
    std::string Str() const { return std::string(Chars, std::min<size_t>(Len, N)); }
    // Keeps the first N bytes of s and clears the unused characters.
    void Assign(std::string_view s) {
        Len = static_cast<uint8_t>(std::min(s.size(), N));
        std::memset(Chars, 0, N);
        if (Len > 0) // an empty view may have no data at all
            std::memcpy(Chars, s.data(), Len);
    }
    static TShortString Of(std::string_view s) {
        TShortString r;
        r.Assign(s);
        return r;
    }
    friend bool operator==(const TShortString&, const TShortString&) = default;
};

#pragma pack(pop)

using TString1 = TShortString<1>;
using TString5 = TShortString<5>;
using TString6 = TShortString<6>;
using TString15 = TShortString<15>;
using TString31 = TShortString<31>;
using TString179 = TShortString<179>;

static_assert(sizeof(TString1) == 2 && sizeof(TString5) == 6 && sizeof(TString15) == 16);
static_assert(sizeof(TString31) == 32 && sizeof(TString179) == 180 && alignof(TString179) == 1);

// Four 8-bit characters, without a length.
using T4Char = std::array<char, 4>;
static_assert(sizeof(T4Char) == 4);

} // namespace tarvo
