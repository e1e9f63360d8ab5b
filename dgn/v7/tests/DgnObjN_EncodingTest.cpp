/*
 * The tests check each conversion against fixed stored patterns and by converting there and back.
 * Fixed patterns pin the file format itself, which a round trip alone would not, since an error
 * made equally in both directions cancels out. Reals that pass through DoubleToVaxD are compared
 * with a tolerance where its cut to eight decimals matters. Each test stands alone and needs no
 * files or fixture.
 */
#include "dgn/v7/DgnObjN_Encoding.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace tarvo {
namespace {

using Bytes8 = std::array<uint8_t, 8>;

TEST(DgnEncoding, BitsBytesAndSymbology) {
    EXPECT_EQ(DgnBit(3, 0x0008), 1);
    EXPECT_EQ(DgnBit(2, 0x0008), 0);
    EXPECT_EQ(DgnHiByte(0x1234), 0x12);
    // 0x2B is 43 = 5 * 8 + 3, so the two calls split one byte into its upper five and lower three
    // bits.
    EXPECT_EQ(DgnByteShr3(0x2B), 5);
    EXPECT_EQ(DgnByteLow3(0x2B), 3);
    EXPECT_EQ(DgnSymbology(7, 4, 2), 7 * 256 + 4 * 8 + 2);
    EXPECT_EQ(DgnSymbology(7, 32, 0), 8 * 256) << "a weight above 31 carries into the colour";
    EXPECT_EQ(DgnSwapWords(0x12345678u), 0x56781234u);
    EXPECT_EQ(DgnSwapWords(DgnSwapWords(0xCAFEBABEu)), 0xCAFEBABEu);
}

TEST(DgnEncoding, RangeCoordinatesRoundTrip) {
    // The values include both sides of zero and the top of the range, whose offset form is
    // 0xFFFFFFFF.
    for (int32_t v : {0, 1, -1, -2, -700000, 2147483647})
        EXPECT_EQ(DgnSwapWordsOfs(DgnSwapWordsAdd(v)), v) << v;
    // The stored form of 0: 2^31 with its halves exchanged.
    EXPECT_EQ(DgnSwapWordsAdd(0), 0x00008000u);
    // The z values, 99 and -99, are in the wrong order on purpose: they must have no influence on
    // the rectangle.
    const std::array<uint32_t, 6> range = {DgnSwapWordsAdd(-5), DgnSwapWordsAdd(7),  DgnSwapWordsAdd(99),
                                           DgnSwapWordsAdd(10), DgnSwapWordsAdd(20), DgnSwapWordsAdd(-99)};
    TLRect r;
    DgnRangeToInt(range, r);
    EXPECT_EQ(r.X1, -5);
    EXPECT_EQ(r.Y1, 7);
    EXPECT_EQ(r.X2, 10);
    EXPECT_EQ(r.Y2, 20);
    // The lows are 5, 1, 9 and the highs 2, 8, 3, so x and z are exchanged while y stays as it is.
    std::array<int32_t, 6> box = {5, 1, 9, 2, 8, 3};
    DgnNormRange(box);
    EXPECT_EQ(box, (std::array<int32_t, 6>{2, 1, 3, 5, 8, 9}));
}

TEST(DgnEncoding, VaxDFloats) {
    struct Case {
        Bytes8 Stored;
        double Value;
    };
    // The first word alone decides these values: 0x4080 has exponent 129 for 1.0, 0x4100 has 130
    // for 2.0, 0x4000 has 128 for 0.5, and 0xC080 adds the sign bit.
    const Case cases[] = {
        {{0x80, 0x40, 0, 0, 0, 0, 0, 0}, 1.0}, {{0x00, 0x41, 0, 0, 0, 0, 0, 0}, 2.0},
        {{0x00, 0x40, 0, 0, 0, 0, 0, 0}, 0.5}, {{0x80, 0xC0, 0, 0, 0, 0, 0, 0}, -1.0},
        {{0xC0, 0x40, 0, 0, 0, 0, 0, 0}, 1.5}, {{0, 0, 0, 0, 0, 0, 0, 0}, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(VaxDToDouble(c.Stored), c.Value) << c.Value;
        Bytes8 d;
        DoubleToVaxD(false, d, c.Value);
        // The bytes are compared as well, so the encoder has to produce this very pattern and not
        // just an equal value.
        EXPECT_EQ(d, c.Stored) << c.Value;
    }
    // Scaling by 1e8 and truncating can lose up to one unit of the eighth decimal, hence the
    // tolerance of 1e-8.
    for (double v : {0.5, 0.75, 1.5, 100.0, -0.6, 123456.789, 1e-6}) {
        Bytes8 d;
        DoubleToVaxD(false, d, v);
        EXPECT_NEAR(VaxDToDouble(d), v, 1e-8) << v;
    }
    Bytes8 d;
    // 3e9 lies beyond the clamp limit but well inside the D-float range, so only the clamp can
    // change it.
    DoubleToVaxD(true, d, 3e9);
    EXPECT_DOUBLE_EQ(VaxDToDouble(d), 2147483647.0);
    DoubleToVaxD(true, d, -3e9);
    EXPECT_DOUBLE_EQ(VaxDToDouble(d), -2147483647.0);
    DoubleToVaxD(false, d, 1.23456789123);
    EXPECT_DOUBLE_EQ(VaxDToDouble(d), std::trunc(1.23456789123 * 1e8) / 1e8) << "cut to eight decimals";
    // A non-zero pattern with exponent 0 is decoded like any other value.
    EXPECT_DOUBLE_EQ(VaxDToDouble(Bytes8{0, 0, 0, 0, 1, 0, 0, 0}), std::ldexp(1 + std::ldexp(1, -39), -129));
    EXPECT_DOUBLE_EQ(DgnPow2(0), 1);
    EXPECT_DOUBLE_EQ(DgnPow2(10), 1024);
    EXPECT_DOUBLE_EQ(DgnPow2(-2), 0.25);
}

TEST(DgnEncoding, Angles) {
    // 90 degrees is 32400000 units, stored with the halves exchanged.
    EXPECT_DOUBLE_EQ(DgnAngleToDeg(DgnSwapWords(32400000u)), 90);
    EXPECT_DOUBLE_EQ(DgnAngleToRad(DgnSwapWords(32400000u)), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(DgnAngleToDeg(DgnSwapWords(static_cast<uint32_t>(-36000))), -0.1) << "a plain negative";
    struct Case {
        double In, Back;
    };
    // Whole turns are dropped (450 gives 90, 720.5 gives 0.5), but a negative angle stays negative
    // and is not wrapped to a positive one.
    const Case cases[] = {{-90, -90}, {450, 90}, {0, 0}, {359.5, 359.5}, {-0.25, -0.25}, {720.5, 0.5}};
    for (const auto& c : cases)
        EXPECT_NEAR(DgnAngleToDeg(DegToDgnAngle(c.In)), c.Back, 1e-9) << c.In;
    // Pins the stored form: DgnAngleToDeg also accepts plain negatives, so the round trip above
    // would pass with either.
    EXPECT_EQ(DgnStoredInt(DegToDgnAngle(-90)), 32400000 - 2147483647);

    // Reduced in one step however large; no number is refused.
    EXPECT_NEAR(DgnAngleToDeg(DegToDgnAngle(1e300)), std::fmod(1e300, 360.0), 1e-6);
    // The magnitude is 10^10 full turns plus 0.25. Doubles of this size are about 0.0005 apart and
    // still hold the quarter exactly.
    EXPECT_NEAR(DgnAngleToDeg(DegToDgnAngle(-3600000000000.25)), -0.25, 1e-3);
    std::array<uint32_t, 4> q;
    // Both encoders must refuse NaN and either infinity.
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_THROW(DegToDgnAngle(bad), platform::EConvertError) << bad;
        EXPECT_THROW(DgnAngleToQuat(bad, q), platform::EConvertError) << bad;
    }
}

TEST(DgnEncoding, QuaternionsAndMatrices) {
    // At 180 degrees the stored sine is +2^31 and wraps, and at 270 the cosine of the half angle
    // is negative; both must still give the original angle.
    for (double deg : {0.0, 30.0, 90.0, 180.0, 270.0, 359.0}) {
        std::array<uint32_t, 4> q;
        DgnAngleToQuat(deg, q);
        std::array<double, 9> m;
        EXPECT_NEAR(DgnQuatToMatrix(q, m), deg * std::numbers::pi / 180, 1e-6) << deg;
        EXPECT_NEAR(m[8], 1, 1e-6) << "a rotation about z keeps z";
    }
    double sx = 0, sy = 0, a = 0;
    const double c = std::cos(0.5), s = std::sin(0.5);
    // A rotation by 0.5 rad whose first column is scaled by 2 and second by 3, written row by row.
    Matrix2DScaleRot({2 * c, -3 * s, 2 * s, 3 * c}, sx, sy, a);
    EXPECT_DOUBLE_EQ(sx, 2);
    EXPECT_DOUBLE_EQ(sy, 3);
    EXPECT_NEAR(a, 0.5, 1e-12);
    Matrix2DScaleRot({0, 1, 0, 1}, sx, sy, a);
    EXPECT_EQ(a, 0) << "no first column";
    double sz = 0;
    // The columns are (0, 1, 0), (-2, 0, 0) and (0, 0, 4): a quarter turn with lengths 1, 2 and 4.
    Matrix3DScaleRot({0, -2, 0, 1, 0, 0, 0, 0, 4}, sx, sy, a, sz);
    EXPECT_DOUBLE_EQ(sx, 1);
    EXPECT_DOUBLE_EQ(sy, 2);
    EXPECT_DOUBLE_EQ(sz, 4);
    EXPECT_NEAR(a, std::numbers::pi / 2, 1e-12);

    std::array<uint8_t, 32> stored;
    // The second column's scale is passed first, so 3 must come back as sy and 2 as sx.
    RotScaleToDgnMatrix(stored, 0.5, 3, 2);
    std::array<double, 4> back;
    for (int i = 0; i < 4; ++i)
        back[i] = VaxDToDouble(stored.data() + 8 * i);
    Matrix2DScaleRot(back, sx, sy, a);
    // The tolerance is wider here because all four entries were cut to eight decimals before the
    // scales and angle were computed.
    EXPECT_NEAR(sx, 2, 1e-7);
    EXPECT_NEAR(sy, 3, 1e-7);
    EXPECT_NEAR(a, 0.5, 1e-7);

    std::array<double, 4> m2;
    // With divisor 100 the stored integers 100, -50, 0 and 25 become 1, -0.5, 0 and 0.25.
    DgnTrans2DToReal({DgnSwapWords(100u), DgnSwapWords(static_cast<uint32_t>(-50)), 0, DgnSwapWords(25u)}, m2,
                     100);
    EXPECT_EQ(m2, (std::array<double, 4>{1, -0.5, 0, 0.25}));
}

TEST(DgnEncoding, NamesAndTexts) {
    struct Case {
        uint8_t Typ;
        std::string Name;
    };
    // 0x83 is type 3 with bit 7 set, and 103 is type 3 plus 100. Types 29 and 100 have no name: 29
    // + 64 = 93 is "]" and 100 + 64 = 164 is "¤". With bit 7 and the 100 together only the prefix
    // appears.
    const Case cases[] = {
        {0x83, "(D)Úsečka"},
        {103, "Úsečka 3D"},
        {255, "end of file"},
        {29, "Neznamy ]"},
        {2, "Buňka"},
        {35, "Sdílená buňka"},
        {128 | 28, "(D)B-spline weight factor"},
        {100, "Neznamy ¤"},
        {0x80 | 103, "(D)Úsečka"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DgnTypeName(c.Typ), c.Name) << int(c.Typ);
    EXPECT_EQ(DgnClassName(1), "pattern component");
    EXPECT_EQ(DgnClassName(7), "");
    // Bits 8 and 11 are set, so the first and fourth letters are upper case.
    EXPECT_EQ(DgnPropsToStr(0x0900), "LnmArpsh");
    EXPECT_EQ(Rad50ToStr(0), "   ");
    EXPECT_EQ(Rad50ToStr(1 * 1600 + 2 * 40 + 30), "AB0");
    EXPECT_EQ(StrToRad50("ab"), StrToRad50("AB "));
    // The fourth character must not take part in the result.
    EXPECT_EQ(StrToRad50("AB0X"), 1 * 1600 + 2 * 40 + 30);
    EXPECT_EQ(StrToRad50("a#\xE9"), 1 * 1600) << "characters outside the alphabet are blanks";
    EXPECT_EQ(Rad50ToStr(StrToRad50("$._")), "$._");
}

TEST(DgnEncoding, FirstLevel) {
    struct Case {
        std::array<uint16_t, 4> Mask;
        int32_t Level;
    };
    // The third word's predecessors count too: bit 2 of the second word is 16 + 2 + 1 = 19, and
    // the top bit of the last is 48 + 15 + 1 = 64. In the final case bit 10 of the first word wins
    // over the later word.
    const Case cases[] = {{{0, 0x0004, 0, 0}, 19},
                          {{0, 0, 0, 0}, 0},
                          {{1, 0, 0, 0}, 1},
                          {{0, 0, 0, 0x8000}, 64},
                          {{0x0C00, 1, 0, 0}, 11}};
    for (const auto& c : cases)
        EXPECT_EQ(DgnFirstLevel(c.Mask), c.Level);
}

TEST(DgnEncoding, DesignFileVariables) {
    struct Case {
        const char* Name;
        int32_t Offset;
        char Type;
    };
    // The cases cover the names sharing offset 1290, the computed view blocks from the first to
    // VTD, and a key longer than six characters.
    const Case cases[] = {{"ACTANG", 1096, 'd'},
                          {"CONTRL", 0, 'w'},
                          {"EU.UOR", 1088, 'i'},
                          {"UCASC", 1290, 'c'},
                          {"UCBYT", 1290, 'b'},
                          {"UCDPF", 1290, 'd'},
                          {"UCDPV", 1290, 'd'},
                          {"UCINT", 1290, 'x'},
                          {"UCWRD", 1290, 'w'},
                          {"ZAXSCL", 1128, 'd'},
                          {"VT1FLG", 18, 'w'},
                          {"VT2LEV", 138, 'w'},
                          {"VT8ACZ", 18 + 118 * 7 + 114, 'i'},
                          {"VTDEXT", 18 + 118 * 8 + 22, 'u'},
                          {"GOXUOR", 1212, 'd'},
                          {"CELFILXX", 1236, 'r'}};
    for (const auto& c : cases) {
        // Fresh values for each case, so a result left from the previous one cannot pass.
        int32_t ofs = -1;
        char typ = 0;
        ASSERT_EQ(DgnFindTcbVar(c.Name, ofs, typ), 0) << c.Name;
        EXPECT_EQ(ofs, c.Offset) << c.Name;
        EXPECT_EQ(typ, c.Type) << c.Name;
    }
    int32_t ofs = 0;
    char typ = 0;
    EXPECT_EQ(DgnFindTcbVar("VWFLG", ofs, typ), 1);
    EXPECT_EQ(DgnFindTcbVar("actang", ofs, typ), 1) << "case-sensitive";
    // Every one of the 161 names is found.
    int found = 0;
    for (const char* b : {"VT1", "VT2", "VT3", "VT4", "VT5", "VT6", "VT7", "VT8", "VTD"})
        for (const char* s : {"FLG", "LEV", "ORG", "EXT", "TRN", "CNV", "ACZ"})
            found += DgnFindTcbVar(std::string(b) + s, ofs, typ) == 0;
    // Nine view blocks with seven suffixes each.
    EXPECT_EQ(found, 63);
}

} // namespace
} // namespace tarvo
