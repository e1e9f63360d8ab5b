#include "foundation/DClasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>

using namespace tarvo;

namespace {

TEBits BitsOf(int32_t size, std::initializer_list<int32_t> set) {
    TEBits b;
    b.SetSize(size);
    for (int32_t i : set)
        b.SetBit(i, true);
    return b;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

} // namespace

TEST(DClasses, SetBitGrowsGetBitDoesNot) {
    TEBits b;
    b.SetBit(40, true);
    EXPECT_EQ(b.Size(), 41);
    EXPECT_EQ(b.ToString(), "[8,41]:0000000000000100");
    EXPECT_TRUE(b.GetBit(40));
    EXPECT_FALSE(b.GetBit(39));
    EXPECT_THROW(b.GetBit(41), EBitsError);
    EXPECT_EQ(b.Size(), 41);
    b.SetBit(40, false);
    EXPECT_FALSE(b.GetBit(40));
    EXPECT_EQ(b.Size(), 41);
}

TEST(DClasses, OutOfRangeRaisesTheMessage) {
    TEBits b = BitsOf(8, {});
    try {
        b.SetSize(-1);
        FAIL() << "SetSize(-1) did not raise";
    } catch (const EBitsError& e) {
        EXPECT_STREQ(e.what(), "Bits index out of range");
    }
    EXPECT_EQ(b.Size(), 8);
    EXPECT_THROW(b.SetBit(-1, true), EBitsError);
    EXPECT_THROW(b.GetBit(-1), EBitsError);
    EXPECT_THROW(b.GetBit(8), EBitsError);
}

TEST(DClasses, ToStringShowsBytesSizeAndWords) {
    struct Case {
        TEBits bits;
        const char* text;
    };
    TEBits full = BitsOf(33, {});
    full.SelectAll();
    const Case cases[] = {
        {BitsOf(40, {0, 33}), "[8,40]:0000000100000002"},
        {BitsOf(0, {}), "[0,0]:"},
        {BitsOf(32, {31}), "[4,32]:80000000"},
        {full, "[8,33]:FFFFFFFFFFFFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bits.ToString(), c.text);
}

TEST(DClasses, SizeChangesKeepCommonWordsAndClearNewOnes) {
    TEBits b = BitsOf(40, {0, 33});
    b.SetSize(0);
    EXPECT_EQ(b.ToString(), "[0,0]:");
    b.SetSize(40);
    EXPECT_EQ(b.ToString(), "[8,40]:0000000000000000");

    TEBits c = BitsOf(70, {1, 35, 69});
    c.SetSize(36);
    EXPECT_EQ(c.ToString(), "[8,36]:0000000200000008");
    c.SetSize(100);
    EXPECT_EQ(c.ToString(), "[16,100]:00000002000000080000000000000000");
}

TEST(DClasses, BitsBeyondSizeSurviveGrowthWithinTheLastWord) {
    TEBits b = BitsOf(33, {});
    b.SelectAll();
    b.SetSize(64);
    for (int32_t i : {33, 47, 63})
        EXPECT_TRUE(b.GetBit(i)) << i;
    b.DeselectAll();
    EXPECT_EQ(b.ToString(), "[8,64]:0000000000000000");
}

TEST(DClasses, OpenBitFindsTheFirstClearedBit) {
    TEBits full32 = BitsOf(32, {});
    full32.SelectAll();
    TEBits hole5 = full32;
    hole5.SetBit(5, false);
    TEBits hole40 = BitsOf(70, {});
    hole40.SelectAll();
    hole40.SetBit(40, false);
    TEBits tail = BitsOf(33, {});
    tail.SelectAll();
    tail.SetSize(34); // bit 33 was set by SelectAll; nothing cleared below Size
    TEBits clearedBeyond = BitsOf(3, {0, 1, 2});
    struct Case {
        const TEBits& bits;
        int32_t open;
    };
    const Case cases[] = {
        {full32, 32}, {hole5, 5}, {hole40, 40}, {tail, 34}, {clearedBeyond, 3}, {BitsOf(0, {}), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bits.OpenBit(), c.open) << c.bits.ToString();
}

TEST(DClasses, AssignAndCombine) {
    TEBits a = BitsOf(40, {0, 33});
    TEBits b;
    b.AssignFrom(&a);
    EXPECT_EQ(b.ToString(), a.ToString());
    b.AssignFrom(nullptr);
    EXPECT_EQ(b.ToString(), a.ToString());

    TEBits copy(a);
    copy.CombineFrom(nullptr);
    copy.CombineFrom(&a);
    EXPECT_EQ(copy.ToString(), a.ToString());

    TEBits more = BitsOf(40, {1, 39});
    copy.CombineFrom(&more);
    EXPECT_EQ(copy.ToString(), "[8,40]:0000000300000082");

    TEBits other = BitsOf(41, {2});
    copy.CombineFrom(&other);
    EXPECT_EQ(copy.ToString(), "[8,40]:0000000300000082");

    TEBits moved(std::move(copy));
    EXPECT_EQ(moved.ToString(), "[8,40]:0000000300000082");
    EXPECT_EQ(copy.ToString(), "[0,0]:");
}

TEST(DClasses, DumpWritesCountsAndOneWordPerLine) {
    std::string dirName = (std::filesystem::temp_directory_path() / "tarvo_bits_XXXXXX").string();
    ASSERT_NE(mkdtemp(dirName.data()), nullptr);
    std::filesystem::path dir = dirName;
    auto file = dir / "bits.txt";
    {
        std::ofstream old(file);
        old << "old content";
    }
    BitsOf(40, {0, 33}).Dump(file.string());
    EXPECT_EQ(ReadFile(file), "8   40\r\n00000001\r\n00000002\r\n");
    BitsOf(0, {}).Dump(file.string());
    EXPECT_EQ(ReadFile(file), "0   0\r\n");

    BitsOf(1, {0}).Dump("  \t");
    EXPECT_THROW(BitsOf(1, {0}).Dump((dir / "missing" / "bits.txt").string()), platform::Exception);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1); // no temporary left
    std::filesystem::remove_all(dir);
}
