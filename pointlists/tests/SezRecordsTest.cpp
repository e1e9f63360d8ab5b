/*
 * Checks the defaults of a fresh point record, the quality code worked out from its two code
 * bytes, and the clipboard for blocks of points. The clipboard keeps the last block itself until
 * Bind gives it a pair of functions, after which blocks travel through them as byte strings.
 */
#include "pointlists/SezXYZ0.h"

#include "foundation/SIGLIB.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarvo::test {
namespace {

TEST(SezRecords, FreshRecordHasAPositionButNoSecondOne) {
    TDSezRec_2 r;
    InitBodrs(r);
    EXPECT_TRUE(JeDefBod(r.XY));
    EXPECT_FALSE(JeDefBod(r.XYpol));
    EXPECT_TRUE(JeNullDP(r.XYpol));
}

TEST(SezRecords, QualityCodes) {
    struct TCase {
        int8_t o, p;
        bool secondPosition, simple;
        uint32_t expected;
    };
    const TCase cases[] = {
        {-5, 2, true, false, 0},  {-5, -2, true, false, 8}, {3, 2, true, false, 12}, {3, -2, true, false, 4},
        {-9, 4, true, false, 12}, {6, -3, true, false, 0},  {0, 2, true, false, 1},  {0, 0, false, true, 1},
        {5, 0, false, false, 0},  {3, 0, false, false, 4},  {5, 1, false, false, 4}, // the word is 261
        {8, 0, false, true, 0},   {9, 0, false, true, 2},   {1, 1, true, true, 2},
    };
    for (const TCase& c : cases) {
        TDSezRec_2 r;
        InitBodrs(r);
        r.KK.K_O = c.o;
        r.KK.K_P = c.p;
        // Without a second position both bytes count as one 16-bit word: K_O 5 with K_P 1 is 5 +
        // 256 = 261 and yields 4, while 5 with 0 yields 0.
        if (c.secondPosition)
            r.XYpol = {100, 200};
        EXPECT_EQ(KontrolaKK(r, c.simple), c.expected)
            << "K_O " << int(c.o) << " K_P " << int(c.p) << (c.secondPosition ? " second" : "")
            << (c.simple ? " simple" : "");
    }
}

TLSezClipBRecN ClipBlock(int32_t count) {
    TLSezClipBRecN b;
    b.XY_2 = 1;
    b.tr.A10 = 123.5;
    b.ARdiv = 0.001;
    b.Count = count;
    b.DelCb = 12;
    b.PozLen = 7;
    for (size_t i = 0; i < sizeof b.Data; ++i)
        b.Data[i] = static_cast<uint8_t>(i * 7 + 1);
    return b;
}

TEST(SezRecords, UnboundClipboardKeepsOneBlock) {
    TSezClipboard clip;
    TLSezClipBRecN got;
    EXPECT_FALSE(clip.Get(got)) << "nothing put yet";
    clip.Put(ClipBlock(3));
    clip.Put(ClipBlock(4));
    ASSERT_TRUE(clip.Get(got));
    const TLSezClipBRecN want = ClipBlock(4);
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0);
}

TEST(SezRecords, BoundClipboardRefusesBlocksOfAnotherLength) {
    TSezClipboard clip;
    std::optional<std::string> held;
    // Both functions share held by reference, so the test can alter or empty the stored bytes
    // between calls.
    clip.Bind([&](const std::string& bytes) { held = bytes; }, [&] { return held; });
    clip.Put(ClipBlock(3));
    ASSERT_EQ(held->size(), sizeof(TLSezClipBRecN));
    TLSezClipBRecN got;
    EXPECT_TRUE(clip.Get(got));
    EXPECT_EQ(int32_t{got.Count}, 3);
    // One byte less than sizeof(TLSezClipBRecN) is enough for Get to refuse the block, just as it
    // does when nothing is held.
    held->pop_back();
    EXPECT_FALSE(clip.Get(got));
    held.reset();
    EXPECT_FALSE(clip.Get(got));
}

} // namespace
} // namespace tarvo::test
