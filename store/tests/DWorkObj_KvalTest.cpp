/*
 * Checks how the quality codes of points are gathered into a summary, one by one, as a list or
 * from two summaries, and how flags are turned into states. A summary has to be cleared before
 * points are added. The sign of a resulting code carries meaning beside its size, so the expected
 * values are signed.
 */
#include "store/DWorkObj_Kval.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvo;

namespace {

TObsBodData Pt(int8_t ko, int8_t kp, uint8_t obst = 0) {
    TObsBodData p;
    p.KK = {ko, kp};
    p.obst = obst;
    return p;
}

void ExpectSummary(const TKvalSouhrnRec& s, int8_t ko, int8_t kp, int32_t n, int32_t nkp, int32_t nklad) {
    // The unary plus widens byte-sized fields to int, so that a failure prints a number and not a
    // character.
    EXPECT_EQ(+s.KK.K_O, ko);
    EXPECT_EQ(+s.KK.K_P, kp);
    EXPECT_EQ(+s.Pocet, n);
    EXPECT_EQ(+s.PocetKP, nkp);
    EXPECT_EQ(+s.PocetKPKlad, nklad);
}

} // namespace

TEST(DWorkObjKval, SummariesPointByPointAndAsLists) {
    TKvalSouhrnRec s;
    KvalSouhrnClear(s);
    KvalSouhrnBodu(Pt(3, 2), s);
    KvalSouhrnBodu(Pt(5, 1), s);
    ExpectSummary(s, -5, 2, 2, 2, 2);
    KvalSouhrnBodu(Pt(4, 0), s);
    ExpectSummary(s, 5, 0, 3, 2, 2);
    KvalSouhrnBodu(Pt(0, 0), s);
    EXPECT_EQ(+s.Pocet, 3) << "a zero code pair is not counted";

    const std::vector<TObsBodData> three = {Pt(3, 2), Pt(5, 1), Pt(4, 0)};
    KvalSouhrnClear(s);
    KvalSouhrnElementu(three, s);
    // The same three points added singly ended with a position code of 0, but the list gives -2,
    // so the two ways are not interchangeable.
    ExpectSummary(s, 5, -2, 3, 2, 2);

    // A zero pair ends a list walk without the sign rule.
    const std::vector<TObsBodData> cut = {Pt(3, -2, obOdlisna), Pt(0, 0), Pt(7, 7)};
    KvalSouhrnClear(s);
    KvalSouhrnElementu(cut, s);
    // The point (7, 7) stands after the zero pair and is not reached, hence a count of 1.
    ExpectSummary(s, 3, -2, 1, 1, 0);
    EXPECT_EQ(+s.PocetOzn, 1);

    KvalSouhrnClear(s);
    KvalSouhrnElementu({}, s);
    ExpectSummary(s, 0, 0, 0, 0, 0);

    KvalSouhrnClear(s);
    KvalSouhrnBodu(Pt(0, 3), s);
    ExpectSummary(s, -8, 3, 1, 1, 1);
    KvalSouhrnClear(s);
    KvalSouhrnBodu(Pt(2, -3), s);
    ExpectSummary(s, 2, -3, 1, 1, 0);
}

TEST(DWorkObjKval, CombinedSummariesAndStates) {
    TKvalSouhrnRec a, b, c;
    KvalSouhrnClear(a);
    KvalSouhrnClear(b);
    KvalSouhrnBodu(Pt(3, 2), a);
    KvalSouhrnBodu(Pt(5, 1), b);
    // Values that no summary here produces, to show that the target is overwritten and not added
    // to.
    c.KK = {99, 99};
    KvalSouhrnSecti(a, b, c);
    EXPECT_EQ(+c.Pocet, 2);
    EXPECT_EQ(+c.PocetKPKlad, 2);
    // The codes combine by the foundation's statistics (image codes of pairs with a position part keep
    // the first one's); the sign rule marks the position code as the valid one.
    EXPECT_EQ(+c.KK.K_O, -3);
    EXPECT_EQ(+c.KK.K_P, 2);

    const struct {
        uint8_t a, b, pair;
    } cases[] = {{0, 1, 1}, {1, 0, 1}, {5, 5, 3}, {5, 1, 2}, {0, 0, 0}};
    for (const auto& t : cases)
        EXPECT_EQ(+KvalSlucPriznaky(t.a, t.b), t.pair) << +t.a << " " << +t.b;
    EXPECT_EQ(+KvalStavZPriznaku(4), 0);
    EXPECT_EQ(+KvalStavZPriznaku(1), 2);
    EXPECT_EQ(+KvalStavZPriznaku(5), 3);
    // The bytes compare as unsigned; read as signed, 200 would be -56 and the smaller one.
    EXPECT_EQ(+KvalMinByte(200, 3), 3);
}
