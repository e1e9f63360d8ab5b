#include "foundation/DSysUtil_Compare.h"

#include <cstring>

namespace tarvo {

std::unique_ptr<TCompareObject> CompareObj;

void CreateCompareObj() {
    CompareObj = std::make_unique<TCompareObject>();
}

void FreeCompareObj() {
    CompareObj.reset();
}

namespace {

// Fields are read through memcpy: records are packed and may sit at any address.
template <class T> T Get(const void* p, size_t offset = 0) {
    T v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + offset, sizeof v);
    return v;
}

template <class T> CompareType Cmp(T a, T b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

// Compares field after field; each argument is the result of one field.
template <class... R> CompareType Then(CompareType first, R... rest) {
    if constexpr (sizeof...(rest) == 0)
        return first;
    else
        return first != 0 ? first : Then(rest...);
}

// Floating point where an unordered pair (a NaN) gives -1.
template <class T> CompareType CmpFloat(T a, T b) {
    return a > b ? 1 : a == b ? 0 : -1;
}

CompareType Sign(int c) {
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string_view ShortString(const void* p) {
    const auto* s = static_cast<const uint8_t*>(p);
    return {reinterpret_cast<const char*>(s + 1), s[0]};
}

const std::string& Text(const void* p) {
    return *static_cast<const std::string*>(p);
}

// A 10-byte extended value: 64-bit mantissa with an explicit integer bit, then sign and 15-bit exponent.
CompareType CmpExtended(const void* pa, const void* pb) {
    struct TExt {
        uint64_t Mant;
        uint16_t Exp;
        bool Neg;
        bool IsNaN() const { return Exp == 0x7FFF && (Mant << 1) != 0; }
        bool IsZero() const { return Exp == 0 && Mant == 0; }
    };
    auto read = [](const void* p) {
        const auto se = Get<uint16_t>(p, 8);
        return TExt{Get<uint64_t>(p), static_cast<uint16_t>(se & 0x7FFF), (se & 0x8000) != 0};
    };
    const TExt a = read(pa), b = read(pb);
    if (a.IsNaN() || b.IsNaN())
        return -1;
    if (a.IsZero() && b.IsZero())
        return 0;
    if (a.Neg != b.Neg)
        return a.Neg ? -1 : 1;
    const CompareType magnitude = Then(Cmp(a.Exp, b.Exp), Cmp(a.Mant, b.Mant));
    return a.Neg ? static_cast<CompareType>(-magnitude) : magnitude;
}

} // namespace

CompareType TCompareObject::CompTextW(const void* P1, const void* P2) const {
    return Sign(UserCollator().CompareW(Text(P1), Text(P2)));
}

CompareType TCompareObject::CompTextS(const void* P1, const void* P2) const {
    return Sign(UserCollator().CompareA(ShortString(P1), ShortString(P2), AnsiCodePage()));
}

CompareType TCompareObject::CompTextA(const void* P1, const void* P2) const {
    return Sign(UserCollator().CompareA(Text(P1), Text(P2), AnsiCodePage()));
}

CompareType TCompareObject::CompStr(const void* P1, const void* P2) const {
    return CompTextS(P1, P2);
}

CompareType TCompareObject::CompMem(const void* P1, const void* P2) const {
    return CompSize == 0 ? 0 : Sign(std::memcmp(P1, P2, CompSize));
}

CompareType TCompareObject::Comp4Byte(const void* P1, const void* P2) const {
    return Sign(std::memcmp(P1, P2, 4));
}

CompareType TCompareObject::Comp2Int64(const void* P1, const void* P2) const {
    return Then(Cmp(Get<int64_t>(P1), Get<int64_t>(P2)), Cmp(Get<int64_t>(P1, 8), Get<int64_t>(P2, 8)));
}

CompareType TCompareObject::CompInt64Int(const void* P1, const void* P2) const {
    return Then(Cmp(Get<int64_t>(P1), Get<int64_t>(P2)), Cmp(Get<int32_t>(P1, 8), Get<int32_t>(P2, 8)));
}

CompareType TCompareObject::CompInt64(const void* P1, const void* P2) const {
    return Cmp(Get<int64_t>(P1), Get<int64_t>(P2));
}

CompareType TCompareObject::CompLongInt(const void* P1, const void* P2) const {
    return Cmp(Get<int32_t>(P1), Get<int32_t>(P2));
}

CompareType TCompareObject::CompLongInt_2(const void* P1, const void* P2) const {
    return Cmp(Get<int32_t>(P1, 4), Get<int32_t>(P2, 4));
}

CompareType TCompareObject::Comp2LongInt(const void* P1, const void* P2) const {
    return Then(Cmp(Get<int32_t>(P1), Get<int32_t>(P2)), Cmp(Get<int32_t>(P1, 4), Get<int32_t>(P2, 4)));
}

CompareType TCompareObject::Comp3LongInt(const void* P1, const void* P2) const {
    return Then(Cmp(Get<int32_t>(P1), Get<int32_t>(P2)), Cmp(Get<int32_t>(P1, 4), Get<int32_t>(P2, 4)),
                Cmp(Get<int32_t>(P1, 8), Get<int32_t>(P2, 8)));
}

CompareType TCompareObject::Comp2Double(const void* P1, const void* P2) const {
    return Then(Cmp(Get<double>(P1), Get<double>(P2)), Cmp(Get<double>(P1, 8), Get<double>(P2, 8)));
}

CompareType TCompareObject::Compare2LP0(const void* P1, const void* P2) const {
    return Comp2LongInt(P1, P2);
}

CompareType TCompareObject::Compare2DP0(const void* P1, const void* P2) const {
    constexpr double tolerance = 0.0005;
    const double dx = Get<double>(P1) - Get<double>(P2);
    const double dy = Get<double>(P1, 8) - Get<double>(P2, 8);
    if (dx * dx + dy * dy <= tolerance * tolerance)
        return 0;
    return Comp2Double(P1, P2);
}

CompareType TCompareObject::CompStaKol(const void* P1, const void* P2) const {
    return Comp2Double(P1, P2);
}

CompareType TCompareObject::CompStaKolInd(const void* P1, const void* P2) const {
    return Then(Comp2Double(P1, P2), Cmp(Get<int32_t>(P1, 16), Get<int32_t>(P2, 16)));
}

CompareType TCompareObject::CompLong_Word(const void* P1, const void* P2) const {
    return Then(Cmp(Get<uint32_t>(P1), Get<uint32_t>(P2)), Cmp(Get<uint16_t>(P1, 4), Get<uint16_t>(P2, 4)));
}

CompareType TCompareObject::CompSmallInt(const void* P1, const void* P2) const {
    return Cmp(Get<int16_t>(P1), Get<int16_t>(P2));
}

CompareType TCompareObject::CompShortInt(const void* P1, const void* P2) const {
    return Cmp(Get<int8_t>(P1), Get<int8_t>(P2));
}

CompareType TCompareObject::CompDWord(const void* P1, const void* P2) const {
    return Cmp(Get<uint32_t>(P1), Get<uint32_t>(P2));
}

CompareType TCompareObject::CompWord(const void* P1, const void* P2) const {
    return Cmp(Get<uint16_t>(P1), Get<uint16_t>(P2));
}

CompareType TCompareObject::CompByte(const void* P1, const void* P2) const {
    return Cmp(Get<uint8_t>(P1), Get<uint8_t>(P2));
}

CompareType TCompareObject::CompExtended(const void* P1, const void* P2) const {
    return CmpExtended(P1, P2);
}

CompareType TCompareObject::CompDouble(const void* P1, const void* P2) const {
    return CmpFloat(Get<double>(P1), Get<double>(P2));
}

CompareType TCompareObject::CompSingle(const void* P1, const void* P2) const {
    return CmpFloat(Get<float>(P1), Get<float>(P2));
}

CompareType TCompareObject::CompCb4(const void* P1, const void* P2) const {
    return Then(Cmp(Get<uint16_t>(P1) % 10000, Get<uint16_t>(P2) % 10000),
                Cmp(Get<int16_t>(P1, 2), Get<int16_t>(P2, 2)), Cmp(Get<int16_t>(P1, 4), Get<int16_t>(P2, 4)),
                Cmp(Get<int16_t>(P1, 6), Get<int16_t>(P2, 6)));
}

CompareType TCompareObject::CompCb3(const void* P1, const void* P2) const {
    return Then(Cmp(Get<uint16_t>(P1) % 10000, Get<uint16_t>(P2) % 10000),
                Cmp(Get<uint16_t>(P1, 2), Get<uint16_t>(P2, 2)),
                Cmp(Get<uint16_t>(P1, 4), Get<uint16_t>(P2, 4)));
}

CompareType TCompareObject::CompCb2(const void* P1, const void* P2) const {
    return Then(Cmp(Get<uint16_t>(P1) % 10000, Get<uint16_t>(P2) % 10000),
                Cmp(Get<uint16_t>(P1, 2), Get<uint16_t>(P2, 2)));
}

} // namespace tarvo
