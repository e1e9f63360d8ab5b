#include "foundation/DSysUtil_Compare.h"

#include "foundation/DSysUtil_Select.h"

#include "foundation/DCisBod.h"
#include "foundation/DSysUtil_CompareRecs.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Startup.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace tarvo {

void CreateCompareObj() {
    CompareCtx().CompareObj = std::make_unique<TCompareObject>();
}

void FreeCompareObj() {
    CompareCtx().CompareObj.reset();
}

const TCompareObject& CompareObjOrStock() {
    static const TCompareObject stock;
    return CompareCtx().CompareObj ? *CompareCtx().CompareObj : stock;
}

void BindCompareObjStep(TLibraryStartup& startup) {
    startup.BindStep(su_CompareObj, CreateCompareObj, FreeCompareObj);
}

namespace {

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

template <size_t N> std::string_view View(const TShortString<N>& s) {
    return {s.Chars, std::min<size_t>(s.Len, N)};
}

// Byte order of two texts (std::string_view compares characters as unsigned bytes).
CompareType CmpBytes(std::string_view a, std::string_view b) {
    return Sign(a.compare(b));
}

// The rule shared by the parcel comparators: text forms (bit 1 of the flags) before numeric ones, two
// text forms by territory, then by text. Empty when both are numeric.
std::optional<CompareType> TextFormOrder(int32_t flags1, int32_t ku1, std::string_view text1, int32_t flags2,
                                         int32_t ku2, std::string_view text2) {
    const bool t1 = (flags1 & cf_Text) != 0;
    const bool t2 = (flags2 & cf_Text) != 0;
    if (t1 != t2)
        return t1 ? -1 : 1;
    if (!t1)
        return std::nullopt;
    const CompareType ku = Cmp(ku1, ku2);
    return ku != 0 ? ku : CmpBytes(text1, text2);
}

std::optional<CompareType> TextFormOrder(const TNParCisRec& a, const TNParCisRec& b) {
    return TextFormOrder(a.Cflag4, a.KuGP(), View(a.ADil()), b.Cflag4, b.KuGP(), View(b.ADil()));
}

std::optional<CompareType> TextFormOrder(const TParCisVFKA& a, const TParCisVFKA& b) {
    return TextFormOrder(a.Cflag4, a.KuGP(), View(a.ADil()), b.Cflag4, b.KuGP(), View(b.ADil()));
}

CompareType CmpCentrNumeric(const TNParCisRec& a, const TNParCisRec& b) {
    return Then(Cmp(a.KuZdpSk, b.KuZdpSk),
                Cmp(static_cast<uint32_t>(a.ParPodDil), static_cast<uint32_t>(b.ParPodDil)),
                Cmp(a.KuPuv, b.KuPuv), Cmp(a.Cflag4 & cf_TieBreak, b.Cflag4 & cf_TieBreak));
}

CompareType CmpVfkPC0(const TParCisVFKA& a, const TParCisVFKA& b) {
    if (const auto t = TextFormOrder(a, b))
        return *t;
    return Then(Cmp(a.KU, b.KU), Cmp(a.PC, b.PC), Cmp(a.POD, b.POD), Cmp(a.DIL, b.DIL));
}

CompareType CmpVfkPC(const TParCisVFKA& a, const TParCisVFKA& b) {
    return Then(CmpVfkPC0(a, b), Cmp(a.ZDP, b.ZDP), Cmp(a.SK12, b.SK12), Cmp(a.KU_P, b.KU_P));
}

// The last parts of a 12-digit point number: ku modulo 10000, na, bo.
CompareType CmpTklc(const GseTklc& a, const GseTklc& b) {
    return Then(Cmp(a.ku % 10000, b.ku % 10000), Cmp(a.na, b.na), Cmp(a.bo, b.bo));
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
        const auto se = LoadFrom<uint16_t>(p, 8);
        return TExt{LoadFrom<uint64_t>(p), static_cast<uint16_t>(se & 0x7FFF), (se & 0x8000) != 0};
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
    return Then(Cmp(LoadFrom<int64_t>(P1), LoadFrom<int64_t>(P2)),
                Cmp(LoadFrom<int64_t>(P1, 8), LoadFrom<int64_t>(P2, 8)));
}

CompareType TCompareObject::CompInt64Int(const void* P1, const void* P2) const {
    return Then(Cmp(LoadFrom<int64_t>(P1), LoadFrom<int64_t>(P2)),
                Cmp(LoadFrom<int32_t>(P1, 8), LoadFrom<int32_t>(P2, 8)));
}

CompareType TCompareObject::CompInt64(const void* P1, const void* P2) const {
    return Cmp(LoadFrom<int64_t>(P1), LoadFrom<int64_t>(P2));
}

CompareType TCompareObject::CompLongInt(const void* P1, const void* P2) const {
    return Cmp(LoadFrom<int32_t>(P1), LoadFrom<int32_t>(P2));
}

CompareType TCompareObject::CompLongInt_2(const void* P1, const void* P2) const {
    return Cmp(LoadFrom<int32_t>(P1, 4), LoadFrom<int32_t>(P2, 4));
}

CompareType TCompareObject::Comp2LongInt(const void* P1, const void* P2) const {
    return Then(Cmp(LoadFrom<int32_t>(P1), LoadFrom<int32_t>(P2)),
                Cmp(LoadFrom<int32_t>(P1, 4), LoadFrom<int32_t>(P2, 4)));
}

CompareType TCompareObject::Comp3LongInt(const void* P1, const void* P2) const {
    return Then(Cmp(LoadFrom<int32_t>(P1), LoadFrom<int32_t>(P2)),
                Cmp(LoadFrom<int32_t>(P1, 4), LoadFrom<int32_t>(P2, 4)),
                Cmp(LoadFrom<int32_t>(P1, 8), LoadFrom<int32_t>(P2, 8)));
}

CompareType TCompareObject::Comp2Double(const void* P1, const void* P2) const {
    return Then(Cmp(LoadFrom<double>(P1), LoadFrom<double>(P2)),
                Cmp(LoadFrom<double>(P1, 8), LoadFrom<double>(P2, 8)));
}

CompareType TCompareObject::Compare2LP0(const void* P1, const void* P2) const {
    return Comp2LongInt(P1, P2);
}

CompareType TCompareObject::Compare2DP0(const void* P1, const void* P2) const {
    constexpr double tolerance = 0.0005;
    const double dx = LoadFrom<double>(P1) - LoadFrom<double>(P2);
    const double dy = LoadFrom<double>(P1, 8) - LoadFrom<double>(P2, 8);
    if (dx * dx + dy * dy <= tolerance * tolerance)
        return 0;
    return Comp2Double(P1, P2);
}

CompareType TCompareObject::CompStaKol(const void* P1, const void* P2) const {
    return Comp2Double(P1, P2);
}

CompareType TCompareObject::CompStaKolInd(const void* P1, const void* P2) const {
    return Then(Comp2Double(P1, P2), Cmp(LoadFrom<int32_t>(P1, 16), LoadFrom<int32_t>(P2, 16)));
}

CompareType TCompareObject::CompLong_Word(const void* P1, const void* P2) const {
    return Then(Cmp(LoadFrom<uint32_t>(P1), LoadFrom<uint32_t>(P2)),
                Cmp(LoadFrom<uint16_t>(P1, 4), LoadFrom<uint16_t>(P2, 4)));
}

CompareType TCompareObject::CompSmallInt(const void* P1, const void* P2) const {
    return Cmp(LoadFrom<int16_t>(P1), LoadFrom<int16_t>(P2));
}

CompareType TCompareObject::CompShortInt(const void* P1, const void* P2) const {
    return Cmp(LoadFrom<int8_t>(P1), LoadFrom<int8_t>(P2));
}

CompareType TCompareObject::CompDWord(const void* P1, const void* P2) const {
    return Cmp(LoadFrom<uint32_t>(P1), LoadFrom<uint32_t>(P2));
}

CompareType TCompareObject::CompWord(const void* P1, const void* P2) const {
    return Cmp(LoadFrom<uint16_t>(P1), LoadFrom<uint16_t>(P2));
}

CompareType TCompareObject::CompByte(const void* P1, const void* P2) const {
    return Cmp(LoadFrom<uint8_t>(P1), LoadFrom<uint8_t>(P2));
}

CompareType TCompareObject::CompExtended(const void* P1, const void* P2) const {
    return CmpExtended(P1, P2);
}

CompareType TCompareObject::CompDouble(const void* P1, const void* P2) const {
    return CmpFloat(LoadFrom<double>(P1), LoadFrom<double>(P2));
}

CompareType TCompareObject::CompSingle(const void* P1, const void* P2) const {
    return CmpFloat(LoadFrom<float>(P1), LoadFrom<float>(P2));
}

CompareType TCompareObject::CompCb4(const void* P1, const void* P2) const {
    return Then(Cmp(LoadFrom<uint16_t>(P1) % 10000, LoadFrom<uint16_t>(P2) % 10000),
                Cmp(LoadFrom<int16_t>(P1, 2), LoadFrom<int16_t>(P2, 2)),
                Cmp(LoadFrom<int16_t>(P1, 4), LoadFrom<int16_t>(P2, 4)),
                Cmp(LoadFrom<int16_t>(P1, 6), LoadFrom<int16_t>(P2, 6)));
}

CompareType TCompareObject::CompCb3(const void* P1, const void* P2) const {
    return Then(Cmp(LoadFrom<uint16_t>(P1) % 10000, LoadFrom<uint16_t>(P2) % 10000),
                Cmp(LoadFrom<uint16_t>(P1, 2), LoadFrom<uint16_t>(P2, 2)),
                Cmp(LoadFrom<uint16_t>(P1, 4), LoadFrom<uint16_t>(P2, 4)));
}

CompareType TCompareObject::CompCb2(const void* P1, const void* P2) const {
    return Then(Cmp(LoadFrom<uint16_t>(P1) % 10000, LoadFrom<uint16_t>(P2) % 10000),
                Cmp(LoadFrom<uint16_t>(P1, 2), LoadFrom<uint16_t>(P2, 2)));
}

CompareType TCompareObject::CompCisloBoduM(const void* P1, const void* P2) const {
    const auto a = LoadFrom<TCisloBoduM>(P1), b = LoadFrom<TCisloBoduM>(P2);
    return Then(Cmp(a.Kat, b.Kat), Cmp(a.Zpmz(), b.Zpmz()), Cmp(a.vcb, b.vcb));
}

CompareType TCompareObject::CompCisloBoduMD(const void* P1, const void* P2) const {
    const auto a = LoadFrom<TCisloBoduK>(P1), b = LoadFrom<TCisloBoduK>(P2);
    return Then(Cmp(a.Kat, b.Kat), CmpTklc(a.c3, b.c3));
}

CompareType TCompareObject::CompCisloBoduK(const void* P1, const void* P2) const {
    constexpr int32_t minTerritory = 600008;
    const auto a = LoadFrom<TCisloBoduK>(P1), b = LoadFrom<TCisloBoduK>(P2);
    if (a.Kat > minTerritory && b.Kat > minTerritory && a.Kat != b.Kat)
        return Cmp(a.Kat, b.Kat);
    return CmpTklc(a.c3, b.c3);
}

CompareType TCompareObject::CompPacis1(const void* P1, const void* P2) const {
    const auto a = LoadFrom<TCentrCisloX>(P1), b = LoadFrom<TCentrCisloX>(P2);
    return Then(Cmp(a.PSkN, b.PSkN), Cmp(a.PCi_, b.PCi_), Cmp(a.PCi, b.PCi), Cmp(a.PPo, b.PPo));
}

CompareType TCompareObject::CompCentrIndex2_PCEx(const void* P1, const void* P2) const {
    const auto a = LoadFrom<TCentrIndex2>(P1), b = LoadFrom<TCentrIndex2>(P2);
    if (const auto t = TextFormOrder(a.ccN, b.ccN))
        return *t;
    return CmpCentrNumeric(a.ccN, b.ccN);
}

CompareType TCompareObject::CompCentrIndex2_PC(const void* P1, const void* P2) const {
    return CmpCentrNumeric(LoadFrom<TCentrIndex2>(P1).ccN, LoadFrom<TCentrIndex2>(P2).ccN);
}

CompareType TCompareObject::CompNParCisVfk(const void* P1, const void* P2) const {
    const auto a = LoadFrom<TParCisVFKA>(P1), b = LoadFrom<TParCisVFKA>(P2);
    if (const auto t = TextFormOrder(a, b))
        return *t;
    return Then(Cmp(a.KU, b.KU), Cmp(a.ZDP, b.ZDP), Cmp(a.SK12, b.SK12), Cmp(a.PC, b.PC), Cmp(a.POD, b.POD),
                Cmp(a.DIL, b.DIL), Cmp(a.KU_P, b.KU_P));
}

CompareType TCompareObject::CompNParCisVfk_PC0(const void* P1, const void* P2) const {
    return CmpVfkPC0(LoadFrom<TParCisVFKA>(P1), LoadFrom<TParCisVFKA>(P2));
}

CompareType TCompareObject::CompNParCisVfk_PC(const void* P1, const void* P2) const {
    return CmpVfkPC(LoadFrom<TParCisVFKA>(P1), LoadFrom<TParCisVFKA>(P2));
}

CompareType TCompareObject::CentrIndexVfk_PC(const void* P1, const void* P2) const {
    return CmpVfkPC(LoadFrom<TCentrIndexVfk>(P1).ccN, LoadFrom<TCentrIndexVfk>(P2).ccN);
}

CompareType TCompareObject::CompNParCis(const void* P1, const void* P2) const {
    const auto a = LoadFrom<TNParCisRec>(P1), b = LoadFrom<TNParCisRec>(P2);
    return Then(Cmp(a.Par64(), b.Par64()), Cmp(a.KuPuv, b.KuPuv));
}

CompareType TCompareObject::CompNParCisEx(const void* P1, const void* P2) const {
    const auto a = LoadFrom<TNParCisRec>(P1), b = LoadFrom<TNParCisRec>(P2);
    if (const auto t = TextFormOrder(a, b))
        return *t;
    return Then(Cmp(a.Par64(), b.Par64()), Cmp(a.KuPuv, b.KuPuv));
}

// Object selections ordered by the parcel identifier in their identification.
CompareType TCompareObject::CompSelNParCis(const void* P1, const void* P2) const {
    const TNParCisRec a = LoadFrom<TObjSelect>(P1).Data.ccN(), b = LoadFrom<TObjSelect>(P2).Data.ccN();
    return CompNParCisEx(&a, &b);
}

CompareType TCompareObject::CmpDbLnk0(const void* P1, const void* P2) const {
    const auto a = LoadFrom<TDgnDbLnk0>(P1), b = LoadFrom<TDgnDbLnk0>(P2);
    return Then(Cmp(a.DbID, b.DbID), Cmp(a.EID, b.EID));
}

CompareType TCompareObject::CompPoradiVlozeni(const void* P1, const void* P2) const {
    const auto a = LoadFrom<TPoradiVlozeni>(P1), b = LoadFrom<TPoradiVlozeni>(P2);
    return Then(Cmp(a.iZa, b.iZa), Cmp(a.dSt, b.dSt));
}

CompareType TCompareObject::CompDxfFeat(const void* P1, const void* P2) const {
    const auto a = LoadFrom<TDxfFeatureRec>(P1), b = LoadFrom<TDxfFeatureRec>(P2);
    const CompareType c =
        Then(Cmp(a.TypX, b.TypX), Cmp(a.LVL, b.LVL), Cmp(a.Col, b.Col), Cmp(a.SIL, b.SIL), Cmp(a.STY, b.STY));
    if (c != 0 || a.TypX > 1)
        return c;
    return a.TypX == 0 ? CmpBytes(View(a.Znb), View(b.Znb)) : Cmp(a.font, b.font);
}

CompareType TCompareObject::CompDgnFeat(const void* P1, const void* P2) const {
    const auto a = LoadFrom<TDgnFeatureRec>(P1), b = LoadFrom<TDgnFeatureRec>(P2);
    const CompareType c =
        Then(Cmp(a.Typ, b.Typ), Cmp(a.LVL, b.LVL), Cmp(a.COL, b.COL), Cmp(a.SIL, b.SIL), Cmp(a.STY, b.STY));
    if (c != 0 || a.Typ > 1)
        return c;
    return a.Typ == 0 ? CmpBytes(View(a.Cell), View(b.Cell)) : Cmp(a.font, b.font);
}

} // namespace tarvo
