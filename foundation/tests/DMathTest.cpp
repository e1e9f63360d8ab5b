#include "foundation/DMath.h"
#include "platform/testsupport/NumericLocale.h"
#include "foundation/DSysUtil_Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;

TEST(DMath, RoundToPow10AndTrunc) {
    struct Case {
        int e;
        double in, round, trunc;
    };
    const Case cases[] = {
        {-2, 0.125, 0.13, 0.12}, {-2, -0.125, -0.13, -0.12}, {1, 15.0, 20.0, 10.0},
        {-2, 1.239, 1.24, 1.23}, {0, 2.5, 3.0, 2.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(RoundToPow10(c.e, c.in), c.round) << c.e << " " << c.in;
        EXPECT_DOUBLE_EQ(TruncToPow10(c.e, c.in), c.trunc) << c.e << " " << c.in;
    }
}

TEST(DMath, RoundInt) {
    struct Case {
        double in;
        int32_t out;
    };
    const Case cases[] = {{2.449, 2}, {2.45, 2}, {2.496, 3}, {-2.5, -3}, {0.004, 0}, {2.5, 3}, {-2.449, -2}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundInt(c.in), c.out) << c.in;
}

TEST(DMath, NiceStep) {
    struct Case {
        double in, out;
        uint8_t dec;
    };
    const Case cases[] =
        {
            {3.7, 5, 0},     {0.0031, 0.005, 3}, {2100, 2500, 0}, {0.021, 0.025, 3},
            {1000, 1000, 0}, {0.1, 0.1, 1},      {5, 5, 0},       {5.0001, 10, 0},
            {-3.7, -5, 0},   {1.5, 2, 0},        {3e9, 2.5e9, 0}, // clamped to 2147483647 first
        };
    for (const auto& c : cases) {
        double x = c.in;
        uint8_t dec = 99;
        NiceStep(x, dec);
        EXPECT_NEAR(x, c.out, std::fabs(c.out) * 1e-12) << c.in;
        EXPECT_EQ(dec, c.dec) << c.in;
    }
}

TEST(DMath, RoundTypeState) {
    std::string s = "keep";
    RoundTypeName(0x85, s);
    EXPECT_EQ(s, "centimetry");
    s = "keep";
    RoundTypeName(0, s);
    EXPECT_EQ(s, "keep");
    RoundTypeName(rt_tmm, s);
    EXPECT_EQ(s, "0.001 mm");

    EXPECT_EQ(MathCtx().CurRoundType, rt_cm);
    EXPECT_DOUBLE_EQ(MathCtx().CurRTolDiag, 0.0071);
    SetRoundType(rt_mm);
    EXPECT_DOUBLE_EQ(MathCtx().CurRmul, 1000);
    EXPECT_DOUBLE_EQ(MathCtx().CurRdiv, 0.001);
    EXPECT_DOUBLE_EQ(MathCtx().CurRTol, 0.0005);
    EXPECT_EQ(MathCtx().CurRdec, 3);
    EXPECT_DOUBLE_EQ(MathCtx().CurRTolDiag, 0.0005 * 1.4142135623731);
    SetRoundType(rt_none);
    EXPECT_EQ(MathCtx().CurRoundType, rt_mm) << "rt_none leaves the state";
    ResetRoundState();
    EXPECT_EQ(MathCtx().CurRoundType, rt_cm);
    EXPECT_DOUBLE_EQ(MathCtx().CurRTolDiag, 0.0071);
}

TEST(DMath, SignsAndBearings) {
    EXPECT_EQ(SignZ(-0.0), 0);
    EXPECT_EQ(SignZ(0.0), 0);
    EXPECT_EQ(SignZ(-3), -1);
    EXPECT_EQ(Sign1(-0.0), -1);
    EXPECT_EQ(Sign1(0.0), 1);
    EXPECT_DOUBLE_EQ(ArcTan2Pos(-1, 0), 1.5 * M_PI);
    EXPECT_DOUBLE_EQ(ArcTan2Pos(1, 0), 0.5 * M_PI);
    EXPECT_DOUBLE_EQ(SqrSum(3, 4), 25);
}

TEST(DSysUtilNumbers, Angles) {
    EXPECT_EQ(NormAngle(-0.5e-9), 0);
    EXPECT_EQ(NormAngle(Pi2 - 0.5e-9), 0);
    EXPECT_DOUBLE_EQ(NormAngle(25), 25 - 3 * Pi2);
    EXPECT_DOUBLE_EQ(NormAngle(-1), Pi2 - 1);
    EXPECT_EQ(NormAngle(NAN), 0);
    EXPECT_EQ(AngleToInt(-1e-12), 0);
    EXPECT_EQ(AngleToInt(M_PI), 314159265);
    EXPECT_DOUBLE_EQ(IntToAngle(314159265), 3.14159265);
}

TEST(DSysUtilNumbers, DegToDmsStr) {
    EXPECT_EQ(DegToDmsStr(5, 359.9999999999), "0\u00B0 00\u00B4 00\u02DD 00000");
    EXPECT_EQ(DegToDmsStr(5, 12.5), "12\u00B0 30\u00B4 00\u02DD 00000");
    EXPECT_EQ(DegToDmsStr(5, 10.25), "10\u00B0 15\u00B4 00\u02DD 00000");
}

TEST(DSysUtilNumbers, Texts) {
    EXPECT_EQ(FloatToStrTrunc(2, -1.239), "-1.23");
    // Truncated, but not below a decimal that the binary form misses by a hair (an area's "12.34").
    for (const auto& [x, text] : {std::pair{12.349, "12.34"},
                                  {12.35, "12.35"},
                                  {0.29, "0.29"},
                                  {1.15, "1.15"},
                                  {-0.29, "-0.29"},
                                  {3632105.97, "3632105.97"},
                                  {0.2899, "0.28"}})
        EXPECT_EQ(FloatToStrTrunc(2, x), text) << x;
    NumbersCtx().AreasInHectares = false;
    EXPECT_EQ(AreaToStr(-12345.678), "-12345.67m2");
    NumbersCtx().AreasInHectares = true;
    EXPECT_EQ(AreaToStr(-12345.678), "1.2346ha");
    NumbersCtx().AreasInHectares = false;
    EXPECT_EQ(FloatToStrNZ(2, true, 0), "");
    EXPECT_EQ(FloatToStrNZ(2, false, 0), "0.00");
    EXPECT_EQ(FloatToStrNZ(1, true, 2.25), "2.3");
    EXPECT_EQ(IntToStrNZ(0, true), "");
    EXPECT_EQ(IntToStrNZ(-5, true), "-5");
}

TEST(DSysUtilNumbers, DigitsAndIntegers) {
    struct Case {
        const char* s;
        bool allowSign, digits;
    };
    const Case cases[] = {{"", false, true},     {",12", true, true}, {",12", false, false},
                          {"1 2", false, false}, {"-7", true, true},  {"+-7", true, false},
                          {"0123", false, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsDigitsStr(c.s, c.allowSign), c.digits) << c.s;
    EXPECT_TRUE(IsPositiveIntStr("12"));
    EXPECT_TRUE(IsPositiveIntStr("$10"));
    EXPECT_FALSE(IsPositiveIntStr("0"));
    EXPECT_FALSE(IsPositiveIntStr("-3"));
    EXPECT_FALSE(IsPositiveIntStr("1.5"));
    EXPECT_FALSE(IsPositiveIntStr("99999999999999999999"));
    EXPECT_FALSE(IsPositiveIntStr(""));
}

TEST(DSysUtilNumbers, ReadingNumbers) {
    struct Case {
        const char* s;
        double x;
        int32_t code;
    };
    const Case cases[] = {{"1 234,5", 1234.5, 0}, {"", 0, 0},    {"  ", 0, 0}, {"-0,25", -0.25, 0},
                          {"1e3", 1000, 0},       {"12a", 0, 3}, {"1e", 0, 3}, {"abc", 0, 1}};
    for (const auto& c : cases) {
        double x = -1;
        int32_t code = -1;
        ValFloatComma(c.s, x, code);
        EXPECT_EQ(code, c.code) << c.s;
        if (c.code == 0) {
            EXPECT_DOUBLE_EQ(x, c.x) << c.s;
        }
    }
    EXPECT_DOUBLE_EQ(ValFloatDefA("2,5", 9), 2.5);
    EXPECT_DOUBLE_EQ(ValFloatDefA("x", 9), 9);
    EXPECT_DOUBLE_EQ(ValFloatDefA(nullptr, 9), 9);
    // The optional reader: empty, unreadable and infinite texts give none.
    EXPECT_EQ(ReadFloatComma(" 1 154 875,5 "), 1154875.5);
    EXPECT_EQ(ReadFloatComma("596100.25"), 596100.25);
    {
        const test::TNumericLocaleGuard guard;
        if (test::TNumericLocaleGuard::DesetinnaCarka()) {
            EXPECT_EQ(ReadFloatComma("1.5"), 1.5) << "whatever the locale";
            EXPECT_EQ(ReadFloatComma("1267942,489"), 1267942.489);
        }
    }
    for (const char* none : {"", "   ", "a", "1;2", "1e999"})
        EXPECT_FALSE(ReadFloatComma(none).has_value()) << none;
}

TEST(DSysUtilNumbers, RoundSize002) {
    EXPECT_DOUBLE_EQ(RoundSize002(0.05), 0.1);
    EXPECT_DOUBLE_EQ(RoundSize002(2000), 1310.7);
    EXPECT_DOUBLE_EQ(RoundSize002(2.531), 2.54);
    EXPECT_DOUBLE_EQ(RoundSize002(2.5), 2.5);
}

TEST(DSysUtilNumbers, MulDivRoundsHalvesAwayFromZero) {
    struct Case {
        int32_t a, b, c, want;
    };
    const Case cases[] = {
        {1, 255, 4, 64},               // 63.75
        {3, 255, 4, 191},              // 191.25
        {1, 5, 2, 3},                  // 2.5
        {-1, 5, 2, -3},                // -2.5
        {1, -5, -2, 3},                // 2.5
        {7, 3, 0, -1},                 // no divisor
        {65536, 65536, 2, -1},         // 2^31 does not fit
        {46341, 46341, 2, 1073744141}, // 1073744140.5; the product alone does not fit 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << " * " << c.b << " / " << c.c;
}

TEST(DSysUtilNumbers, RomanNumerals) {
    EXPECT_EQ(RomanToInt("mcmxcix"), 1999);
    EXPECT_EQ(RomanToInt("XIIA"), 0);
    EXPECT_EQ(RomanToInt("-XIV"), -14);
    EXPECT_EQ(RomanToIntA("MMXXVI"), 2026);
    EXPECT_EQ(IntToRoman(0), "");
    EXPECT_EQ(IntToRoman(1999), "MCMXCIX");
    EXPECT_EQ(IntToRoman(3888), "MMMDCCCLXXXVIII");
    EXPECT_EQ(IntToRoman(444), "CDXLIV");
    for (int n = 1; n < 4000; ++n)
        ASSERT_EQ(RomanToIntA(IntToRoman(n)), n);
}
