/*
 * Checks how point numbers are laid out, parsed, converted and printed. One number has two 12-byte
 * forms: TCisloBoduM holds territory, prefix, survey record and point, while TCisloBoduK holds
 * territory, three four-digit parts and a version. TCisloBoduKM carries either form in the same
 * bytes, and the list kind (ss_qy15, ss_qyd and so on) decides which one a parser or converter
 * yields. The tests run from raw bytes through text parsing and conversion to ranges, key errors
 * and record initialisation. They share no state, so their order is free.
 */
#include "foundation/DCisBod.h"

#include "foundation/DSysUtil_Errors.h"
#include "foundation/tests/RecordBytes.h"

#include <gtest/gtest.h>

#include <array>

using namespace tarvo;
using tarvo::test::BytesOf;
using tarvo::test::TBytes;

namespace {

TCisloBoduM M(int32_t kat, uint16_t prefix, int32_t record, uint16_t point) {
    return MakeCisloBoduM(kat, prefix, record, point);
}

// Joins all four fields with slashes, so two equal texts mean two equal numbers and a failed check
// prints readable parts.
std::string Show(const TCisloBoduM& m) {
    return std::to_string(m.Kat) + "/" + std::to_string(m.Kup) + "/" + std::to_string(m.Zpmz()) + "/" +
           std::to_string(m.vcb);
}

} // namespace

TEST(DCisBod, RecordBytes) {
    const auto m = TBytes().I32(600016).U16(20).I32(12345).U16(67).As<TCisloBoduM>();
    // The unary plus hands over a temporary copy: EXPECT_EQ takes its arguments by reference,
    // which can't be bound to a packed field.
    EXPECT_EQ(+m.Kat, 600016);
    EXPECT_EQ(+m.Kup, 20);
    EXPECT_EQ(m.Zpmz(), 12345) << "the survey record lies unaligned at offset 6";
    EXPECT_EQ(+m.vcb, 67);
    EXPECT_EQ(BytesOf(M(600016, 20, 12345, 67)), TBytes().I32(600016).U16(20).I32(12345).U16(67).Bytes());

    const auto k = TBytes().I32(-1).U16(10001).U16(2345).U16(67).U16(3).As<TCisloBoduK>();
    EXPECT_EQ(k.c3, MakeGseTklc(10001, 2345, 67));
    EXPECT_EQ(+k.ver, 3);
    EXPECT_EQ(k.c4(), MakeCisloBoduKey(10001, 2345, 67, 3));
    EXPECT_EQ(k.wI1(), 10001u | 2345u << 16);
    EXPECT_EQ(k.wI2(), 67u | 3u << 16);
    EXPECT_EQ(k.c3.skc(), 10001u | 2345u << 16);
    EXPECT_EQ(k.c3.nac(), 2345);
    EXPECT_EQ(k.c3.vcb(), 67);

    // Both views of one variant read the same bytes.
    const TCisloBoduKM km = TCisloBoduKM::Of(M(600016, 0, 0x10001, 1));
    // The survey record 0x10001 straddles two words here. Its low half 1 lands in the middle part
    // of the other view and its high half 1 in the point, while the point 1 lands in the version.
    // Hence the words 0x10000 and 0x10001.
    EXPECT_EQ(km.Kat(), 600016);
    EXPECT_EQ(km.c12().c3, MakeGseTklc(0, 1, 1));
    EXPECT_EQ(+km.c12().ver, 1);
    EXPECT_EQ(km.Words(), (std::array<uint32_t, 3>{600016, 0x10000, 0x10001}));

    // All three undefined values share one pattern, -1 followed by eight zero bytes, so a test for
    // undefined gives the same answer through either view.
    EXPECT_EQ(BytesOf(UndefCisloBoduKM), TBytes().I32(-1).I32(0).I32(0).Bytes());
    EXPECT_EQ(BytesOf(UndefCisloBoduK), BytesOf(UndefCisloBoduKM));
    EXPECT_EQ(BytesOf(UndefCisloBoduM), BytesOf(UndefCisloBoduKM));
}

TEST(DCisBod, StrToCisloBodu12ReadsPositionalParts) {
    struct Case {
        const char* text;
        int32_t result;
        uint16_t ku, na, bo;
    };
    // Short text is filled with zeros on the left to 12 digits, then cut into fours: "12300045"
    // becomes 0000, 1230, 0045. The result is 0 or the number of the first bad part, so "12a4"
    // fails in part 3. A sign or a space counts as bad too.
    const Case cases[] = {
        {"12300045", 0, 0, 1230, 45},
        {"", 0, 0, 0, 0},
        {"123456789012", 0, 1234, 5678, 9012},
        {"1234567890123", 0, 1234, 5678, 9012}, // cut to its first 12
        {"x00000000001", 1, 0, 0, 0},
        {"00111x000001", 2, 11, 0, 0}, // the parts before the bad one are kept
        {"12a4", 3, 0, 0, 0},
        {"-1", 3, 0, 0, 0},
        {"00010002 003", 3, 1, 2, 0},
    };
    for (const auto& c : cases) {
        // Starts from non-default values to show that the parser resets territory and version, and
        // zeroes the parts it couldn't read, even when it fails.
        TCisloBoduK k = MakeCisloBoduM2(5, 1, 1, 1, 1);
        EXPECT_EQ(StrToCisloBodu12(c.text, k), c.result) << c.text;
        EXPECT_EQ(k, MakeCisloBoduM2(-1, c.ku, c.na, c.bo, 0)) << c.text;
    }
}

// With ss_qy15 the first part gets 10000 added, and a 9 there also replaces the given territory:
// 0009 gives territory 9 and part 10009. The other kinds keep both as they are. Bad text raises
// nothing here and yields zero parts under the given territory.
TEST(DCisBod, StrToCisloBoduK) {
    EXPECT_EQ(StrToCisloBoduK(ss_qy15, 600016, "000900120003"), MakeCisloBoduM2(9, 10009, 12, 3, 0));
    EXPECT_EQ(StrToCisloBoduK(ss_qy15, 600016, "000100120003"), MakeCisloBoduM2(600016, 10001, 12, 3, 0));
    EXPECT_EQ(StrToCisloBoduK(ss_qyd, 600016, "000900120003"), MakeCisloBoduM2(600016, 9, 12, 3, 0));
    EXPECT_EQ(StrToCisloBoduK(ss_qyd2, 7, "x"), MakeCisloBoduM2(7, 0, 0, 0, 0));
}

TEST(DCisBod, StrToCisloBoduM) {
    struct Case {
        TSezTyp typ;
        const char* text;
        TCisloBoduM out;
    };
    // Read from the right: four digits of point, five of survey record, six of territory. A record
    // from 90001 means territory 9 and prefix 9, with the leading 9 dropped. In the 12-digit form
    // the first part splits at its last digit: 0123 gives prefix 120, and the 3 leads the record,
    // 3 * 10000 + 1234 = 31234.
    const Case cases[] = {
        {ss_qy15, "123450067", M(600016, 0, 12345, 67)},
        {ss_qy15, "600017123450067", M(600017, 0, 12345, 67)},
        {ss_qy15, "900010001", M(9, 9, 1, 1)},
        {ss_qy15, "67", M(600016, 0, 0, 67)},
        {ss_qy15, "abcdef123450067", M(600016, 0, 12345, 67)}, // a bad territory keeps the given one
        {ss_qy15, "600017900010001", M(9, 9, 1, 1)},
        {ss_qy15, "012312340067", M(600016, 120, 31234, 67)}, // the 12-digit form with a prefix
        {ss_qy15, "12312340067", M(600016, 120, 31234, 67)},
        {ss_qy15, "1012340067", M(600016, 10, 1234, 67)},
        {ss_qy15, "000912340067", M(9, 9, 1234, 67)},
        {ss_qy15, "01231234006x", UndefCisloBoduM},
        {ss_qy15, "6000161234500", UndefCisloBoduM}, // neither form
        {ss_qy15, "12345006x", UndefCisloBoduM}, // bad point
        {ss_qy15, "1234x0067", UndefCisloBoduM}, // bad survey record
        {ss_qyd, "123450067", UndefCisloBoduM},
        {ss_xxx, "123450067", UndefCisloBoduM},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(StrToCisloBoduM(c.typ, 600016, c.text)), Show(c.out)) << c.text;
}

TEST(DCisBod, StrToCisloBodu15) {
    struct Case {
        TSezTyp typ;
        const char* text;
        TCisloBoduM out;
    };
    // The territory is mandatory here, so short text is filled to 15 digits: "9000010001" reads as
    // 000009, 00001, 0001, and territory 9 brings prefix 9. Longer text is cut to 15.
    const Case cases[] = {
        {ss_qy15, "600016123450067", M(600016, 0, 12345, 67)},
        {ss_qy15, "9000010001", M(9, 9, 1, 1)},
        {ss_qy15, "6000161234500671", M(600016, 0, 12345, 67)},
        {ss_qy15, "600016abcde0067", M(600016, 0, 0, 0)}, // a bad survey record ends the parse
        {ss_qy15, "60001612345006x", UndefCisloBoduM},
        {ss_qy15, "x00016123450067", UndefCisloBoduM},
        {ss_qyd2, "600016123450067", UndefCisloBoduM},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(StrToCisloBodu15(c.typ, c.text)), Show(c.out)) << c.text;
}

TEST(DCisBod, StrToCisloBoduTypFollowsTheListKind) {
    // The result must be read through the view that matches the list kind: c15() for ss_qy15,
    // c12() for ss_qyd.
    EXPECT_EQ(StrToCisloBoduTyp(ss_qy15, 600016, "123450067").c15(), M(600016, 0, 12345, 67));
    EXPECT_EQ(StrToCisloBoduTyp(ss_qyd, 600016, "12300045").c12(), MakeCisloBoduM2(600016, 0, 1230, 45, 0));
}

TEST(DCisBod, ConversionsBetweenTheForms) {
    struct Case {
        TCisloBoduM m;
        TCisloBoduK k;
    };
    // The first part is 10000 + prefix + the record's ten-thousands digit: for prefix 20 and
    // record 12345 that is 10000 + 20 + 1 = 10021, leaving 2345. Prefixes in tens leave the last
    // digit free for this. The largest case is 10000 + 9990 + 8 = 19998.
    const Case cases[] = {
        {M(600016, 0, 12345, 67), MakeCisloBoduM2(600016, 10001, 2345, 67, 0)},
        {M(600016, 20, 12345, 67), MakeCisloBoduM2(600016, 10021, 2345, 67, 0)},
        {M(600016, 9990, 89999, 9999), MakeCisloBoduM2(600016, 19998, 9999, 9999, 0)},
        {M(9, 9, 1234, 5), MakeCisloBoduM2(9, 10009, 1234, 5, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CisloBoduMNaK(c.m), c.k) << Show(c.m);
        EXPECT_EQ(Show(CisloBoduKNaM(c.k)), Show(c.m)) << Show(c.m);
    }
    // A 12-digit number without the 10000 mark keeps its parts as prefix and survey record.
    EXPECT_EQ(Show(CisloBoduKNaM(MakeCisloBoduM2(5, 55, 12, 3, 0))), Show(M(5, 55, 12, 3)));

    const TCisloBoduM m = M(600016, 0, 12345, 67);
    const TCisloBoduK k = CisloBoduMNaK(m);
    EXPECT_EQ(CisloBoduToKM(ss_qy15, m), TCisloBoduKM::Of(m));
    EXPECT_EQ(CisloBoduToKM(ss_qyd, m), TCisloBoduKM::Of(k));
    EXPECT_EQ(CisloBoduKDleTypu(ss_qy15, k), TCisloBoduKM::Of(m));
    EXPECT_EQ(CisloBoduKDleTypu(ss_qyd2, k), TCisloBoduKM::Of(k));
    // CisloBoduMDleTypu chooses the opposite way to CisloBoduToKM: ss_qy15 yields the converted
    // number and ss_qyd the unchanged one, so the two can't be swapped.
    EXPECT_EQ(CisloBoduMDleTypu(ss_qy15, m), TCisloBoduKM::Of(k));
    EXPECT_EQ(CisloBoduMDleTypu(ss_qyd, m), TCisloBoduKM::Of(m));
}

TEST(DCisBod, Ranges) {
    TCisloBoduM ml, mh;
    RozsahCislaBoduM(600016, ml, mh);
    EXPECT_EQ(ml, M(600016, 0, 0, 1));
    EXPECT_EQ(mh, M(600016, 9990, 89999, 9999));
    // Fixing the survey record still spans the prefixes 0 to 9990, so the bounds differ in more
    // than the point. Points start at 1 in every range.
    RozsahCislaBoduMZ(600016, 123, ml, mh);
    EXPECT_EQ(ml, M(600016, 0, 123, 1));
    EXPECT_EQ(mh, M(600016, 9990, 123, 9999));

    TCisloBoduK kl, kh;
    RozsahCislaBoduK(12, kl, kh);
    EXPECT_EQ(kl, MakeCisloBoduM2(-1, 12, 0, 1, 0));
    EXPECT_EQ(kh, MakeCisloBoduM2(-1, 12, 9999, 9999, 0));
    RozsahCislaBoduKZ(12, 7, kl, kh);
    EXPECT_EQ(kl, MakeCisloBoduM2(-1, 12, 7, 1, 0));
    EXPECT_EQ(kh, MakeCisloBoduM2(-1, 12, 7, 9999, 0));

    GseTklc gl, gh;
    RozsahGseTklc(12, gl, gh);
    EXPECT_EQ(gl, MakeGseTklc(12, 0, 1));
    EXPECT_EQ(gh, MakeGseTklc(12, 9999, 9999));
    RozsahGseTklcZ(12, 7, gl, gh);
    EXPECT_EQ(gl, MakeGseTklc(12, 7, 1));
    EXPECT_EQ(gh, MakeGseTklc(12, 7, 9999));
}

TEST(DCisBod, TextForms) {
    // The first part is printed without leading zeros and the other two with four digits each: 12,
    // 0007, 0045. The key form below leaves out the version.
    EXPECT_EQ(CisloBoduToStr(MakeGseTklc(12, 7, 45)), "1200070045");
    EXPECT_EQ(CisloBoduToStr(MakeGseTklc(0, 0, 1)), "000000001");
    EXPECT_EQ(CisloBoduKeyToStr(MakeCisloBoduKey(1234, 5678, 9012, 5)), "123456789012");
    EXPECT_EQ(MakeCisloBoduK(MakeGseTklc(1, 2, 3), 600016), MakeCisloBoduM2(600016, 1, 2, 3, 0));
}

TEST(DCisBod, StrToCisloBoduKey) {
    struct Good {
        const char* text;
        TCisloBoduKey key;
    };
    // The version follows the dot, may be empty (read as 0) and goes up to 999. Digits before the
    // dot are filled or cut to 12, so fourteen nines still give three parts of 9999.
    const Good good[] = {
        {"123456789012.5", {1234, 5678, 9012, 5}},
        {"45", {0, 0, 45, 0}},
        {"1.", {0, 0, 1, 0}},
        {"1.999", {0, 0, 1, 999}},
        {"99999999999999.7", {9999, 9999, 9999, 7}},
    };
    for (const auto& c : good)
        EXPECT_EQ(StrToCisloBoduKey(c.text), c.key) << c.text;

    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad bad[] = {
        {"1.1000", "1.1000\rChyba v číslu verze"},
        {"1.x", "1.x\rChyba v číslu verze"},
        {"x00000000001", "x00000000001\rChyba v 1.části klíče"},
        {"0000x0000001", "0000x0000001\rChyba ve 2.části klíče"},
        {"12a", "12a\rChyba ve 3.části klíče"},
        {"-5", "-5\rChyba ve 3.části klíče"},
    };
    for (const auto& c : bad) {
        try {
            StrToCisloBoduKey(c.text);
            // Reached only if nothing was thrown; without it a parser that accepts bad text would
            // pass.
            ADD_FAILURE() << c.text << " was read";
        } catch (const ErrStrToCB& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // The same error can also be caught as ESezError.
    EXPECT_THROW(StrToCisloBoduKey("1.1000"), ESezError);
}

TEST(DCisBod, StrToCisloBoduKey2) {
    EXPECT_EQ(StrToCisloBoduKey2("000100020003"), MakeCisloBoduKey(1, 2, 3, 0));
    // Unlike StrToCisloBoduKey, this one neither fills short text nor knows a version: "2" already
    // fails in part 1, and a dot is just a bad character in part 3.
    const char* bad[] = {"2", "00010000001.", "0001x0000001"};
    const char* messages[] = {"2\rChyba v 1.části klíče", "00010000001.\rChyba ve 3.části klíče",
                              "0001x0000001\rChyba ve 2.části klíče"};
    for (int i = 0; i < 3; ++i) {
        try {
            StrToCisloBoduKey2(bad[i]);
            ADD_FAILURE() << bad[i] << " was read";
        } catch (const ErrStrToCB& e) {
            EXPECT_EQ(e.Message(), messages[i]);
        }
    }
}

TEST(DCisBod, InitObsBodData) {
    TObsBodData items[3];
    // Fills the records with 'Z' (0x5A) first, so a checked field that the call leaves unset shows
    // up as non-zero, and the third record can prove it was left alone.
    for (auto& item : items)
        item = TBytes().Short(std::string(67, 'Z'), 67).As<TObsBodData>();
    InitObsBodData(std::span(items, 2));
    for (int i = 0; i < 2; ++i) {
        // The two coordinate and height slots start differently: the first at zero, the second as
        // undefined.
        EXPECT_EQ(items[i].CbN, UndefCisloBoduKM);
        EXPECT_EQ(items[i].XY[0], (TDPoint{0, 0}));
        EXPECT_EQ(items[i].XY[1], UndefDPoint);
        const double z0 = items[i].Z[0], z1 = items[i].Z[1]; // array elements of a packed record
        EXPECT_EQ(z0, 0);
        EXPECT_EQ(z1, UndefHeight);
        EXPECT_EQ(+items[i].BStatS0, 0);
        EXPECT_EQ(items[i].KK.TpObr(), 0);
        EXPECT_EQ(items[i].obst + items[i].geom + +items[i].BStatS1, 0);
    }
    EXPECT_EQ(+items[2].BStatS1, 0x5A5A) << "only the given records are touched";
}
