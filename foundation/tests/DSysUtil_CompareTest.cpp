/*
 * Checks the Czech collator and the basic comparators of TCompareObject for raw memory, numbers,
 * near points and texts. Numeric records are laid out byte by byte with TRawBytes, because the
 * comparators read fields through untyped pointers without gaps between them. The text comparators
 * depend on the user collator, which a guard object fixes for the test, while the collator tests
 * use an instance of their own. CompMem also depends on CompSize, a field of the comparator object
 * that has to be set before the call.
 */
#include "foundation/DSysUtil_Compare.h"

#include "foundation/DSort.h"
#include "foundation/SIGLIB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace tarvo;

namespace {

// Fixes the Czech rules for the test, whatever the program bound.
struct TCzechCompareRules {
    TCzechCompareRules() { SetUserCollator(std::make_shared<TCzechCollator>()); }
    ~TCzechCompareRules() { SetUserCollator(nullptr); }
};

// CompareW and CompareA are checked by sign only, so a collator may return a value of a size other
// than 1.
int Sgn(int c) {
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// A record built from the bytes of its fields, in order and without gaps.
struct TRawBytes {
    // The type of each argument decides how many bytes it adds: a plain 1 takes four, so shorter
    // fields need int16_t{1} or the like. The fold over the comma operator appends from left to
    // right, which fixes the field order. An int64_t followed by an int32_t gives 12 bytes with no
    // padding at the end.
    std::vector<uint8_t> B;
    template <class... T> explicit TRawBytes(T... fields) { (Append(fields), ...); }
    template <class T> void Append(T v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        B.insert(B.end(), p, p + sizeof v);
    }
    const void* P() const { return B.data(); }
};

// A 10-byte extended value of a finite double, or a NaN.
TRawBytes Ext(double x, uint64_t extraLowBits = 0) {
    // The extended format stores the leading 1 of the mantissa, which a double only implies, and
    // its exponent bias is 16383 instead of 1023. The 52 fraction bits move up by 11 to sit right
    // below bit 63. For 1.5 this gives the mantissa 0xC000000000000000 and the exponent word
    // 0x3FFF. extraLowBits fills the 11 bits below, which no double can reach.
    uint64_t mant = 0;
    uint16_t se = 0;
    // Has to come first, because a NaN also passes the test x != 0 and would go through the normal
    // conversion.
    if (std::isnan(x)) {
        mant = 0xC000000000000000ull;
        se = 0x7FFF;
    } else if (x != 0) {
        uint64_t bits;
        // Copying the bytes is the permitted way to get at the bits of a double; reading it
        // through an integer pointer would break the aliasing rules.
        std::memcpy(&bits, &x, 8);
        mant = (1ull << 63) | ((bits & ((1ull << 52) - 1)) << 11) | extraLowBits;
        se = static_cast<uint16_t>(((bits >> 52) & 0x7FF) - 1023 + 16383);
    }
    // Works for -0.0 as well, where x < 0 would be false: the result is a zero mantissa with only
    // the sign bit set.
    if (std::signbit(x))
        se |= 0x8000;
    return TRawBytes(mant, se);
}

// The length stands in a single byte, so a text may have at most 255 bytes. It counts code page
// bytes, not UTF-8 bytes: "Čáp" gives 3 once converted.
std::string ShortStr(const std::string& cp1250) {
    return std::string(1, static_cast<char>(cp1250.size())) + cp1250;
}

} // namespace

TEST(CzechCollator, Order) {
    const TCzechCollator cz;
    struct Case {
        const char *a, *b;
        int order;
    };
    // Case is ignored. "ch" is a letter between h and i, and č, ř, š and ž follow c, r, s and z as
    // letters of their own. Other accents count only when the letters beneath are equal: "á"
    // follows "a", yet "áb" comes before "ac" because b against c decides first, and "ďas" comes
    // before "dub". A blank sorts before letters, and digits do too. A byte that is not valid
    // UTF-8 still gets a fixed place, here after "a".
    const Case cases[] = {
        {"a", "A", 0},        {"Příliš", "PŘÍLIŠ", 0}, {"CH", "ch", 0},        {"Chata", "cHATA", 0},
        {"chata", "hrad", 1}, {"chata", "iglu", -1},   {"cihla", "chata", -1}, {"hrad", "Chata", -1},
        {"čáp", "cyklus", 1}, {"čáp", "dům", -1},      {"řeka", "rum", 1},     {"řeka", "sad", -1},
        {"šíp", "sud", 1},    {"šíp", "tok", -1},      {"žába", "zima", 1},    {"á", "a", 1},
        {"áb", "ac", -1},     {"ďas", "dub", -1},      {"ě", "e", 1},          {"é", "ě", -1},
        {"u", "ů", -1},       {"ú", "ů", -1},          {"10", "9", -1},        {"9", "a", -1},
        {" x", "x", -1},      {"", "a", -1},           {"ab", "abc", -1},      {"á", "ab", -1},
        {"Ö", "o", 1},        {"ö", "p", -1},          {"ł", "m", -1},         {"ß", "t", -1},
        {"ж", "z", 1},        {"\xFF", "a", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sgn(cz.CompareW(c.a, c.b)), c.order) << c.a << " " << c.b;
        EXPECT_EQ(Sgn(cz.CompareW(c.b, c.a)), -c.order) << c.b << " " << c.a;
    }
}

TEST(CzechCollator, SortsAWordList) {
    const TCzechCollator cz;
    std::vector<std::string> words = {"zima", "čáp", "cyklus", "hrad", "chata", "iglu", "Řeka",
                                      "rum",  "šíp", "sud",    "žába", "ahoj",  "Áda"};
    // Must be a strict less-than: with <= equal words would each come before the other, which
    // std::sort does not allow.
    std::sort(words.begin(), words.end(),
              [&](const auto& a, const auto& b) { return cz.CompareW(a, b) < 0; });
    EXPECT_EQ(words, (std::vector<std::string>{"Áda", "ahoj", "cyklus", "čáp", "hrad", "chata", "iglu", "rum",
                                               "Řeka", "sud", "šíp", "zima", "žába"}));
}

TEST(CzechCollator, EightBitTextsAndLowerCase) {
    const TCzechCollator cz;
    // CompareA needs the code page along with the bytes, since the same byte can stand for
    // different letters in Cp1250 and Cp852.
    EXPECT_EQ(Sgn(cz.CompareA(Utf8ToCodePage("čáp", '?'), "cyklus", TCodePage::Cp1250)), 1);
    EXPECT_EQ(Sgn(cz.CompareA(Utf8ToCodePage("ŠÍP", '?'), Utf8ToCodePage("šíp", '?'), TCodePage::Cp1250)), 0);
    EXPECT_EQ(Sgn(cz.CompareA(Utf8ToCodePageEx(TCodePage::Cp852, "chata", '?'), "hrad", TCodePage::Cp852)),
              1);
    EXPECT_EQ(cz.LowerW("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ"), "příliš žluťoučký kůň");
    // The dotted capital İ becomes a plain i, with no combining dot left behind.
    EXPECT_EQ(cz.LowerW("ÀÉÎ Ÿ İ"), "àéî ÿ i");
    // The literal is split because a hex escape takes in all hex digits that follow, so "\xFFA"
    // would be read as one character. The invalid byte passes through unchanged and the letter
    // after it is still lowered.
    EXPECT_EQ(cz.LowerW("\xFF"
                        "A"),
              "\xFF"
              "a");
}

TEST(CompareObject, NumericComparators) {
    const TCompareObject o;
    using M = CompareType (TCompareObject::*)(const void*, const void*) const;
    struct Case {
        const char* name;
        M method;
        TRawBytes a, b;
        CompareType result;
    };
    // A NaN gives -1 whether it stands left, right or on both sides, so swapping the arguments
    // does not negate the result. That is why this test calls each case in one direction only.
    const double nan = std::nan("");
    // Comp4Byte goes byte by byte from the lowest address: 0x80000000 is stored as 00 00 00 80 and
    // so comes before 1, stored as 01 00 00 00, where CompDWord would say the opposite. The CompCb
    // comparators take the first word modulo 10000: 10005 equals 5, and 9999 follows 10000, which
    // counts as 0. The words after it are signed in CompCb4 and unsigned in CompCb3. CompLongInt_2
    // decides by the second integer, so 9, 1 comes before 0, 2.
    const Case cases[] = {
        {"Comp4Byte", &TCompareObject::Comp4Byte,
         TRawBytes(uint8_t{0}, uint8_t{0}, uint8_t{0}, uint8_t{0x80}),
         TRawBytes(uint8_t{0}, uint8_t{0}, uint8_t{0}, uint8_t{1}), 1},
        {"Comp4Byte", &TCompareObject::Comp4Byte, TRawBytes(uint32_t{0x80000000}), TRawBytes(uint32_t{1}),
         -1},
        {"CompLongInt", &TCompareObject::CompLongInt, TRawBytes(int32_t{-1}), TRawBytes(int32_t{1}), -1},
        {"CompLongInt", &TCompareObject::CompLongInt, TRawBytes(int32_t{7}), TRawBytes(int32_t{7}), 0},
        {"CompDWord", &TCompareObject::CompDWord, TRawBytes(uint32_t{0xFFFFFFFF}), TRawBytes(uint32_t{1}), 1},
        {"CompLongInt_2", &TCompareObject::CompLongInt_2, TRawBytes(int32_t{9}, int32_t{1}),
         TRawBytes(int32_t{0}, int32_t{2}), -1},
        {"Comp2LongInt", &TCompareObject::Comp2LongInt, TRawBytes(int32_t{1}, int32_t{5}),
         TRawBytes(int32_t{1}, int32_t{3}), 1},
        {"Comp2LongInt", &TCompareObject::Comp2LongInt, TRawBytes(int32_t{0}, int32_t{5}),
         TRawBytes(int32_t{1}, int32_t{3}), -1},
        {"Comp3LongInt", &TCompareObject::Comp3LongInt, TRawBytes(1, 2, 3), TRawBytes(1, 2, 3), 0},
        {"Comp3LongInt", &TCompareObject::Comp3LongInt, TRawBytes(1, 2, -3), TRawBytes(1, 2, 3), -1},
        {"CompInt64", &TCompareObject::CompInt64, TRawBytes(int64_t{-1}), TRawBytes(int64_t{1}), -1},
        {"Comp2Int64", &TCompareObject::Comp2Int64, TRawBytes(int64_t{4}, int64_t{2}),
         TRawBytes(int64_t{4}, int64_t{1}), 1},
        {"CompInt64Int", &TCompareObject::CompInt64Int, TRawBytes(int64_t{4}, int32_t{-2}),
         TRawBytes(int64_t{4}, int32_t{1}), -1},
        {"Comp2Double", &TCompareObject::Comp2Double, TRawBytes(1.0, 2.0), TRawBytes(1.0, 3.0), -1},
        {"Compare2LP0", &TCompareObject::Compare2LP0, TRawBytes(TLPoint{1, 2}), TRawBytes(TLPoint{1, 1}), 1},
        {"CompStaKol", &TCompareObject::CompStaKol, TRawBytes(5.0, -1.0), TRawBytes(4.0, 9.0), 1},
        {"CompStaKolInd", &TCompareObject::CompStaKolInd, TRawBytes(1.0, 2.0, 5), TRawBytes(1.0, 2.0, 3), 1},
        {"CompLong_Word", &TCompareObject::CompLong_Word, TRawBytes(1u, uint16_t{0xFFFF}),
         TRawBytes(1u, uint16_t{1}), 1},
        {"CompSmallInt", &TCompareObject::CompSmallInt, TRawBytes(int16_t{-1}), TRawBytes(int16_t{1}), -1},
        {"CompWord", &TCompareObject::CompWord, TRawBytes(uint16_t{0xFFFF}), TRawBytes(uint16_t{1}), 1},
        {"CompShortInt", &TCompareObject::CompShortInt, TRawBytes(int8_t{-1}), TRawBytes(int8_t{1}), -1},
        {"CompByte", &TCompareObject::CompByte, TRawBytes(uint8_t{255}), TRawBytes(uint8_t{1}), 1},
        {"CompDouble", &TCompareObject::CompDouble, TRawBytes(2.0), TRawBytes(1.0), 1},
        {"CompDouble", &TCompareObject::CompDouble, TRawBytes(nan), TRawBytes(1.0), -1},
        {"CompDouble", &TCompareObject::CompDouble, TRawBytes(1.0), TRawBytes(nan), -1},
        {"CompDouble", &TCompareObject::CompDouble, TRawBytes(nan), TRawBytes(nan), -1},
        {"CompSingle", &TCompareObject::CompSingle, TRawBytes(-0.0f), TRawBytes(0.0f), 0},
        {"CompSingle", &TCompareObject::CompSingle, TRawBytes(std::nanf("")), TRawBytes(0.0f), -1},
        {"CompExtended", &TCompareObject::CompExtended, Ext(1.5), Ext(2.0), -1},
        {"CompExtended", &TCompareObject::CompExtended, Ext(-1.0), Ext(-2.0), 1},
        {"CompExtended", &TCompareObject::CompExtended, Ext(-1.0), Ext(1.0), -1},
        {"CompExtended", &TCompareObject::CompExtended, Ext(-0.0), Ext(0.0), 0},
        {"CompExtended", &TCompareObject::CompExtended, Ext(1e300), Ext(1e-300), 1},
        {"CompExtended", &TCompareObject::CompExtended, Ext(1.0, 1), Ext(1.0), 1}, // beyond double precision
        {"CompExtended", &TCompareObject::CompExtended, Ext(nan), Ext(1.0), -1},
        {"CompExtended", &TCompareObject::CompExtended, Ext(3.25), Ext(3.25), 0},
        {"CompCb4", &TCompareObject::CompCb4, TRawBytes(uint16_t{10005}, int16_t{1}, int16_t{2}, int16_t{3}),
         TRawBytes(uint16_t{5}, int16_t{1}, int16_t{2}, int16_t{3}), 0},
        {"CompCb4", &TCompareObject::CompCb4, TRawBytes(uint16_t{1}, int16_t{-1}, int16_t{0}, int16_t{0}),
         TRawBytes(uint16_t{1}, int16_t{1}, int16_t{0}, int16_t{0}), -1},
        {"CompCb4", &TCompareObject::CompCb4, TRawBytes(uint16_t{9999}, int16_t{0}, int16_t{0}, int16_t{0}),
         TRawBytes(uint16_t{10000}, int16_t{5}, int16_t{0}, int16_t{0}), 1},
        {"CompCb3", &TCompareObject::CompCb3, TRawBytes(uint16_t{1}, uint16_t{0xFFFF}, uint16_t{0}),
         TRawBytes(uint16_t{1}, uint16_t{1}, uint16_t{0}), 1},
        {"CompCb3", &TCompareObject::CompCb3, TRawBytes(uint16_t{20001}, uint16_t{2}, uint16_t{7}),
         TRawBytes(uint16_t{1}, uint16_t{2}, uint16_t{8}), -1},
        {"CompCb2", &TCompareObject::CompCb2, TRawBytes(uint16_t{10001}, uint16_t{3}),
         TRawBytes(uint16_t{1}, uint16_t{3}), 0},
        {"CompCb2", &TCompareObject::CompCb2, TRawBytes(uint16_t{2}, uint16_t{0}),
         TRawBytes(uint16_t{1}, uint16_t{0xFFFF}), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ((o.*c.method)(c.a.P(), c.b.P()), c.result) << c.name;
}

TEST(CompareObject, CompMemUsesCompSize) {
    TCompareObject o;
    const uint8_t a[] = {1, 2, 3, 0xFF}, b[] = {1, 2, 4, 0x01};
    // With CompSize 0 no byte is compared and any two records are equal, so a caller who forgets
    // to set it gets no order at all. With 3 the third byte decides, 3 against 4, and the fourth,
    // which points the other way, is not reached.
    EXPECT_EQ(o.CompMem(a, b), 0); // CompSize 0
    o.CompSize = 2;
    EXPECT_EQ(o.CompMem(a, b), 0);
    o.CompSize = 3;
    EXPECT_EQ(o.CompMem(a, b), -1);
    const uint8_t c[] = {1, 2, 3, 0x01};
    o.CompSize = 4;
    EXPECT_EQ(o.CompMem(a, c), 1); // unsigned bytes
}

TEST(CompareObject, Compare2DP0TreatsNearPointsAsEqual) {
    const TCompareObject o;
    struct Case {
        TDPoint a, b;
        CompareType result;
    };
    // Nearness is measured as a distance, not per axis: offsets of 0.0003 in both axes are 0.00042
    // apart and equal, offsets of 0.0004 are 0.00057 apart and differ. Points that are not near go
    // by X without tolerance, which is why 1000.0004 beats 1000 in the last case although its Y is
    // smaller.
    const Case cases[] = {
        {{1000, 2000}, {1000.0004, 2000}, 0},
        {{1000, 2000}, {1000.0006, 2000}, -1},
        {{1000.0006, 2000}, {1000, 2000}, 1},
        {{1000, 2000}, {1000, 2000.0006}, -1},      // X equal: Y decides
        {{1000, 2000}, {1000.0003, 1999.9997}, 0},  // 0.00042 apart
        {{1000, 2000}, {1000.0004, 1999.9996}, -1}, // 0.00057 apart: by X
        {{1000.0004, 1999}, {1000, 2000.0001}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(o.Compare2DP0(&c.a, &c.b), c.result) << c.a.X << " " << c.b.X;

    // Not a strict weak order, yet QuickSortRec gives one reproducible order.
    std::vector<TDPoint> pts = {{0.0008, 0}, {0, 0}, {0.0004, 0}, {0.0012, 0}, {0.0004, 1}, {0, 0}};
    auto first = pts;
    // Equality does not carry over here: 0 equals 0.0004 and 0.0004 equals 0.0008, but 0 comes
    // before 0.0008. The result therefore depends on the pairs QuickSortRec happens to compare,
    // and the list expected below, with 0.0004 ahead of 0, is tied to that algorithm.
    QuickSortRec(first.data(), sizeof(TDPoint), 6, BindComp(o, &TCompareObject::Compare2DP0));
    auto second = pts;
    QuickSortRec(second.data(), sizeof(TDPoint), 6, BindComp(o, &TCompareObject::Compare2DP0));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first,
              (std::vector<TDPoint>{{0.0004, 0}, {0, 0}, {0, 0}, {0.0004, 1}, {0.0008, 0}, {0.0012, 0}}));
}

TEST(CompareObject, TextComparators) {
    TCzechCompareRules rules;
    const TCompareObject o;
    const std::string a = "chata", b = "HRAD";
    // CompTextW and CompTextA get pointers to std::string objects, the first in UTF-8 and the
    // second in the 8-bit code page. CompTextS and CompStr get the address of the length byte of a
    // short string. The untyped parameters accept any of these, so the compiler won't notice a
    // mix-up.
    EXPECT_EQ(o.CompTextW(&a, &b), 1);
    EXPECT_EQ(o.CompTextW(&b, &a), -1);
    const std::string c = "Chata";
    EXPECT_EQ(o.CompTextW(&a, &c), 0);

    const std::string sa = ShortStr(Utf8ToCodePage("Čáp", '?')), sb = ShortStr("cyklus"),
                      sc = ShortStr(Utf8ToCodePage("čÁP", '?'));
    EXPECT_EQ(o.CompTextS(sa.data(), sb.data()), 1);
    EXPECT_EQ(o.CompStr(sa.data(), sb.data()), 1);
    EXPECT_EQ(o.CompTextS(sa.data(), sc.data()), 0);
    // In Cp1250 the ř is 0xF8, above the s at 0x73, so comparing plain bytes would give 1; the -1
    // shows that the collator is used.
    const std::string aa = Utf8ToCodePage("řeka", '?'), ab = "sad";
    EXPECT_EQ(o.CompTextA(&aa, &ab), -1);
}

TEST(CompareObject, TheOneInstance) {
    CreateCompareObj();
    ASSERT_NE(CompareCtx().CompareObj, nullptr);
    // Needed for the result below, as CompMem finds everything equal while CompSize is 0. The
    // field belongs to the one shared instance, so a value set for one sort stays in force for the
    // next user.
    CompareCtx().CompareObj->CompSize = 1;
    const uint8_t a = 1, b = 2;
    const TSortComp comp = BindComp(*CompareCtx().CompareObj, &TCompareObject::CompMem);
    EXPECT_EQ(comp(&a, &b), -1);
    // Comes last, after the bound comparator has been called for the final time.
    FreeCompareObj();
    EXPECT_EQ(CompareCtx().CompareObj, nullptr);
}
