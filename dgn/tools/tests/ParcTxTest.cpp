/*
 * Fixes how four readers turn a drawing text into a parcel number and sub-number, and how a group
 * and that value form a link. One table sets the readers side by side because they accept
 * different texts.
 */
#include "dgn/tools/ParcTx.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(ParcTx, TheReadingsOfTheTools) {
    // -1: not a parcel; else number x 1000 + sub-number.
    struct Case {
        const char* text;
        // The values are 64-bit because 9999999 gives 9999999000, which is beyond 32 bits.
        int64_t kontrola, link, radni, exportv;
    };
    const Case cases[] = {
        {"25", 25000, 25000, 25000, 25000},
        {"25/3", 25003, 25003, 25003, 25003},
        {"( 25 )", -1, 25000, -1, -1},
        {" .25 ", 25000, -1, -1, -1},
        {"st. 25", -1, -1, -1, -1},
        {"123456", -1, 123456000, 123456000, 123456000},
        {"9999999", -1, 9999999000, 9999999000, 9999999000},
        {"-25/ 3 ", 25003, 25003, 25003, -1},
        {"25/", 25000, 25000, 25000, 25000},
        {"25/a", -1, -1, -1, -1},
        {"25/3a", -1, -1, -1, -1},
        {"+25", 25000, 25000, 25000, -1},
        {"0", -1, -1, -1, -1},
        {"0/5", -1, 5, -1, -1},
        {"25/1000", -1, 26000, 26000, 26000},
        {"25/-1", 25000 - 1, 24999, -1, 24999},
        {"$1A", -1, -1, -1, -1},
        {"", -1, -1, -1, -1},
        {"-2147483648", -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        int32_t cis = 0, pod = 0;
        int64_t v = 0;
        // The product stays in int here, as this reader refuses six digits; the calls below widen
        // first. The sum can mislead: 25/1000 gives 26000, the same as parcel 26, and 25/-1 gives
        // 24999.
        EXPECT_EQ(ParcTxKontrola(c.text, cis, pod) ? cis * 1000 + pod : -1, c.kontrola) << c.text;
        EXPECT_EQ(ParcTxLink(c.text, v) ? v : -1, c.link) << c.text;
        EXPECT_EQ(ParcTxRadni(c.text, cis, pod) ? int64_t{cis} * 1000 + pod : -1, c.radni) << c.text;
        EXPECT_EQ(ParcTxExport(c.text, cis, pod) ? int64_t{cis} * 1000 + pod : -1, c.exportv) << c.text;
    }
}

TEST(ParcTx, MsLinksFitThirtyTwoBits) {
    // The link is group x 100000000 plus the value: 200000000 + 25003.
    EXPECT_EQ(ParcMsLink(2, 25003), 200025003);
    EXPECT_EQ(ParcMsLink(2, 123456000), 323456000) << "six digits reach into the group";
    // 200000000 + 1947484000 is 2147484000, above the limit of 2147483647, so the result is -1. A
    // sum equal to the limit still fits.
    EXPECT_EQ(ParcMsLink(2, 1947484000), -1);
    EXPECT_EQ(ParcMsLink(2, 1947483647), 2147483647);
    EXPECT_EQ(ParcMsLink(9, 1247483647), 2147483647);
    EXPECT_EQ(ParcMsLink(9, 1247483648), -1);
    // The sum is exactly 0, which is refused too.
    EXPECT_EQ(ParcMsLink(1, -100000000), -1);
}

} // namespace
} // namespace tarvo
