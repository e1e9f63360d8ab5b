#include "foundation/DSysUtil_Scramble.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace tarvo;

TEST(DSysUtilScramble, RandomFillStaysInItsRangeAndVaries) {
    struct Case {
        uint8_t low, high;
    };
    const Case cases[] = {{0, 255}, {128, 255}, {0, 127}, {7, 7}, {200, 100}};
    for (const auto& c : cases) {
        std::vector<uint8_t> a(4096), b(4096);
        RandomFill(a, c.low, c.high);
        RandomFill(b, c.low, c.high);
        const uint8_t lo = std::min(c.low, c.high), hi = std::max(c.low, c.high);
        bool seenLow = false, seenHigh = false;
        for (uint8_t v : a) {
            EXPECT_GE(v, lo);
            EXPECT_LE(v, hi);
            seenLow |= v == lo;
            seenHigh |= v == hi;
        }
        EXPECT_TRUE(seenLow && seenHigh) << "both ends of " << int(lo) << ".." << int(hi) << " occur";
        if (lo != hi) {
            EXPECT_NE(a, b);
        }
    }
}

TEST(DSysUtilScramble, XorBufAppliesTheKeyCyclicallyAndRestores) {
    const std::array<uint8_t, 3> key{0x01, 0x80, 0xFF};
    std::array<uint8_t, 5> data{0x00, 0x00, 0x00, 0x10, 0x20};
    const auto original = data;
    XorBuf(data, data, key);
    EXPECT_EQ(data, (std::array<uint8_t, 5>{0x01, 0x80, 0xFF, 0x11, 0xA0}));
    XorBuf(data, data, key);
    EXPECT_EQ(data, original);

    std::array<uint8_t, 2> shortTarget{};
    XorBuf(data, shortTarget, key);
    EXPECT_EQ(shortTarget, (std::array<uint8_t, 2>{})) << "a target too short is left alone";
}
