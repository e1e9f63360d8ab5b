// Comparators: the user's text order (a collation interface with the Czech rules bound by default) and
// the comparator object, with its one instance CompareObj, that orders every sorted structure.
#pragma once

#include "foundation/DSysUtil_Types.h"  // CompareType, TSortComp, TShortString
#include "foundation/SIGLIB_CodePage.h" // TCodePage

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tarvo {

class TLibraryStartup;

// The locale's rules for text: case-insensitive order and lower-casing.
class TTextCollator {
public:
    virtual ~TTextCollator() = default;
    // Negative, 0 or positive; letter case never decides. UTF-8 texts.
    virtual int CompareW(std::string_view a, std::string_view b) const = 0;
    // The same for 8-bit texts in the code page.
    virtual int CompareA(std::string_view a, std::string_view b, TCodePage cp) const = 0;
    virtual std::string LowerW(std::string_view text) const = 0;
};

// Czech rules: "ch" is one letter after "h"; č, ř, š and ž are letters of their own after c, r, s and z;
// the other accented letters (á, ď, é, ě, í, ň, ó, ť, ú, ů, ý and the Latin letters of neighbouring
// languages) sort with their base letter and decide only between texts that are otherwise equal (plain
// before acute, caron, ring, then the rest); blanks and punctuation before digits before letters;
// other characters after letters by code point.
class TCzechCollator : public TTextCollator {
public:
    int CompareW(std::string_view a, std::string_view b) const override;
    int CompareA(std::string_view a, std::string_view b, TCodePage cp) const override;
    std::string LowerW(std::string_view text) const override;
};

// The user's text rules: the Czech collator unless another is bound; nullptr binds the Czech one again.
const TTextCollator& UserCollator();
void SetUserCollator(std::shared_ptr<const TTextCollator> collator);

// The comparators of the program's sorted structures: every one reads two records in place and returns
// -1, 0 or 1 in ascending order; "then" means the next field decides only when the previous are equal.
// By convention P1 is the key looked up or inserted and P2 a record of the structure.
class TCompareObject {
public:
    TCompareObject() = default;
    TCompareObject(const TCompareObject&) = delete;
    TCompareObject& operator=(const TCompareObject&) = delete;
    virtual ~TCompareObject() = default;

    uint32_t CompSize = 0; // bytes compared by CompMem
    TSortComp CompObsID;   // a slot that owners may set

    // Texts by the user's collator, case-insensitive: std::string in UTF-8 (W) or in the ANSI code page (A),
    // short strings (a length byte, then the characters) in the ANSI code page (S, Str).
    CompareType CompTextW(const void* P1, const void* P2) const;
    CompareType CompTextS(const void* P1, const void* P2) const;
    CompareType CompTextA(const void* P1, const void* P2) const;
    CompareType CompStr(const void* P1, const void* P2) const;

    // CompSize bytes as unsigned bytes; CompSize 0 gives 0.
    CompareType CompMem(const void* P1, const void* P2) const;
    CompareType Comp4Byte(const void* P1, const void* P2) const;

    CompareType Comp2Int64(const void* P1, const void* P2) const;
    CompareType CompInt64Int(const void* P1, const void* P2) const;
    CompareType CompInt64(const void* P1, const void* P2) const;
    CompareType CompLongInt(const void* P1, const void* P2) const;
    // The second 32-bit field of the record.
    CompareType CompLongInt_2(const void* P1, const void* P2) const;
    CompareType Comp2LongInt(const void* P1, const void* P2) const;
    CompareType Comp3LongInt(const void* P1, const void* P2) const;
    CompareType Comp2Double(const void* P1, const void* P2) const;

    // TLPoint: X, then Y.
    CompareType Compare2LP0(const void* P1, const void* P2) const;
    // TDPoint: equal when at most 0.0005 apart, otherwise X, then Y. Not a strict weak order: sort with
    // QuickSortRec, never std::sort.
    CompareType Compare2DP0(const void* P1, const void* P2) const;
    // Chainage, offset (two doubles); then a 32-bit index.
    CompareType CompStaKol(const void* P1, const void* P2) const;
    CompareType CompStaKolInd(const void* P1, const void* P2) const;
    // 32-bit then 16-bit unsigned.
    CompareType CompLong_Word(const void* P1, const void* P2) const;

    CompareType CompSmallInt(const void* P1, const void* P2) const;
    CompareType CompShortInt(const void* P1, const void* P2) const;
    CompareType CompDWord(const void* P1, const void* P2) const;
    CompareType CompWord(const void* P1, const void* P2) const;
    CompareType CompByte(const void* P1, const void* P2) const;
    // 10-, 8- and 4-byte floating point; an unordered pair (a NaN) gives -1.
    CompareType CompExtended(const void* P1, const void* P2) const;
    CompareType CompDouble(const void* P1, const void* P2) const;
    CompareType CompSingle(const void* P1, const void* P2) const;

    // Point-number words: the first modulo 10000, then the others (Cb4: signed, Cb3 and Cb2: unsigned).
    CompareType CompCb4(const void* P1, const void* P2) const;
    CompareType CompCb3(const void* P1, const void* P2) const;
    CompareType CompCb2(const void* P1, const void* P2) const;

    // TCisloBoduM: Kat, then Zpmz, then vcb; Kup takes no part.
    CompareType CompCisloBoduM(const void* P1, const void* P2) const;
    // TCisloBoduK: Kat, then ku modulo 10000, then na, then bo.
    CompareType CompCisloBoduMD(const void* P1, const void* P2) const;
    // TCisloBoduK: Kat only when both are above 600008; then ku modulo 10000, na, bo. Not a strict weak
    // order when both kinds of territory meet: sort with QuickSortRec, never std::sort.
    CompareType CompCisloBoduK(const void* P1, const void* P2) const;

    // Parcel identifiers. Text forms (bit 1 of the flags) sort before numeric ones; two text forms by
    // their territory KuGP, then by the text (bytes, case-sensitive).
    // TCentrCisloX: PSkN, then PCi_, then PCi, then PPo.
    CompareType CompPacis1(const void* P1, const void* P2) const;
    // TCentrIndex2: numeric ones by KuZdpSk, then ParPodDil (unsigned), then KuPuv, then the flag 0x4000
    // (clear before set); _PC without the text-form rule.
    CompareType CompCentrIndex2_PCEx(const void* P1, const void* P2) const;
    CompareType CompCentrIndex2_PC(const void* P1, const void* P2) const;
    // TParCisVFKA: numeric ones by KU, ZDP, SK12, PC, POD, DIL, KU_P; _PC0 by KU, PC, POD, DIL only; _PC
    // as _PC0, then ZDP, SK12, KU_P.
    CompareType CompNParCisVfk(const void* P1, const void* P2) const;
    CompareType CompNParCisVfk_PC0(const void* P1, const void* P2) const;
    CompareType CompNParCisVfk_PC(const void* P1, const void* P2) const;
    // TCentrIndexVfk: CompNParCisVfk_PC of ccN.
    CompareType CentrIndexVfk_PC(const void* P1, const void* P2) const;
    // TNParCisRec: the 64-bit key Par64 (KuZdpSk, then ParPodDil unsigned), then KuPuv; text forms are
    // compared as numbers. _Ex puts text forms first.
    CompareType CompNParCis(const void* P1, const void* P2) const;
    CompareType CompNParCisEx(const void* P1, const void* P2) const;
    CompareType CompSelNParCis(const void* P1, const void* P2) const;

    // TDgnDbLnk0: DbID, then EID.
    CompareType CmpDbLnk0(const void* P1, const void* P2) const;
    // TPoradiVlozeni: iZa, then dSt.
    CompareType CompPoradiVlozeni(const void* P1, const void* P2) const;
    // TDxfFeatureRec: TypX, LVL, Col, SIL, STY; then for TypX 0 the block name Znb (bytes), for TypX 1
    // the font; other kinds are equal.
    CompareType CompDxfFeat(const void* P1, const void* P2) const;
    // TDgnFeatureRec: Typ, LVL, COL, SIL, STY (signed); then for Typ 0 the cell name, for Typ 1 the
    // font; other kinds are equal.
    CompareType CompDgnFeat(const void* P1, const void* P2) const;
};

// A comparator method of an object as a TSortComp; the object must outlive the result.
template <class T>
TSortComp BindComp(const T& obj, CompareType (T::*method)(const void*, const void*) const) {
    return [&obj, method](const void* a, const void* b) { return (obj.*method)(a, b); };
}

// The one comparator object, made at library start-up.
struct TCompareContext {
    std::unique_ptr<TCompareObject> CompareObj;
};
TCompareContext& CompareCtx();
// CompareObj, or a stock one while the start-up has made none (the comparators keep no state).
const TCompareObject& CompareObjOrStock();
// Start-up: makes CompareObj (again, when it exists); the end frees it.
void CreateCompareObj();
void FreeCompareObj();
// Binds CreateCompareObj and FreeCompareObj to the start-up's step 5.
void BindCompareObjStep(TLibraryStartup& startup);

} // namespace tarvo
