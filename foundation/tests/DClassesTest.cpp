#include "foundation/DClasses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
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

// A selection starts with arrays of 10 and grows to the index + 10; an index above the highest marked
// is not selected, a negative one marks nothing.
TEST(DClasses, ProjectSelectionByIndex) {
    TMProjSelObj sel("Projekt");
    EXPECT_EQ(sel.Name, "Projekt");
    EXPECT_FALSE(sel.JeLine(0));
    EXPECT_EQ(sel.xLine(), 10);
    sel.AddLine(25);
    EXPECT_EQ(sel.xLine(), 35);
    EXPECT_TRUE(sel.JeLine(25));
    EXPECT_FALSE(sel.JeLine(26));
    EXPECT_FALSE(sel.JeLine(24));
    EXPECT_EQ(sel.nLine(), 25);
    sel.AddLine(3);
    EXPECT_EQ(sel.nLine(), 25) << "the highest index stays";
    EXPECT_TRUE(sel.JeLine(3));
    sel.AddCentr(-1);
    EXPECT_EQ(sel.xCent(), 10);
    EXPECT_EQ(sel.nCent(), 0);
    EXPECT_FALSE(sel.JeCentr(-1));
    sel.AddCentr(9);
    EXPECT_EQ(sel.xCent(), 10) << "within the array";
    EXPECT_TRUE(sel.JeCentr(9));
    EXPECT_FALSE(sel.JeLine(9));
}

TEST(DClasses, GradientSteps) {
    TGradient2Color g(platform::clBlack, 5, platform::clWhite);
    for (const auto& [i, v] : std::vector<std::pair<uint8_t, uint8_t>>{{0, 0}, {1, 64}, {2, 128}, {3, 191}, {4, 255}})
        EXPECT_EQ(g.GetColor(i), platform::MakeColor(v, v, v)) << int(i);
    EXPECT_EQ(g.GetColor(5), platform::clWhite);
    // Channels apart: red falls while blue rises.
    TGradient2Color rb(platform::MakeColor(200, 10, 0), 3, platform::MakeColor(0, 10, 100));
    EXPECT_EQ(rb.GetColor(1), platform::MakeColor(100, 10, 50));
    int changes = 0;
    g.OnChange = [&] { ++changes; };
    g.SetColorCount(5);
    g.SetColorTo(platform::clWhite);
    EXPECT_EQ(changes, 0);
    g.SetColorCount(1);
    EXPECT_EQ(changes, 1);
    for (uint8_t i : {0, 1, 7})
        EXPECT_EQ(g.GetColor(i), platform::clBlack);
    g.SetColorFrom(platform::MakeColor(0, 0, 255));
    g.SetColorTo(platform::MakeColor(255, 0, 0));
    g.SetColorCount(3);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(g.GetColor(1), platform::MakeColor(128, 0, 127)) << "127.5 up, 255 - 127.5 down";
}

TEST(DClasses, SwapAndCompareBlocks) {
    unsigned char a[7] = {1, 2, 3, 4, 5, 6, 7}, b[7] = {11, 12, 13, 14, 15, 16, 17};
    SwapMem(a, b, 7);
    EXPECT_TRUE(EqualMem(a, "\x0b\x0c\x0d\x0e\x0f\x10\x11", 7));
    EXPECT_TRUE(EqualMem(b, "\x01\x02\x03\x04\x05\x06\x07", 7));
    EXPECT_TRUE(EqualMem(a, b, 0));
    EXPECT_FALSE(EqualMem(a, b, 1));
    b[6] = a[6];
    EXPECT_FALSE(EqualMem(a, b, 7));
    EXPECT_TRUE(EqualMem(a + 6, b + 6, 1));
    // Longer than the swap's buffer.
    std::vector<unsigned char> x(600), y(600);
    for (size_t k = 0; k < x.size(); ++k)
        x[k] = uint8_t(k), y[k] = uint8_t(k * 7 + 1);
    const std::vector<unsigned char> x0 = x, y0 = y;
    SwapMem(x.data(), y.data(), 599);
    EXPECT_TRUE(EqualMem(x.data(), y0.data(), 599) && EqualMem(y.data(), x0.data(), 599));
    EXPECT_EQ(x[599], x0[599]) << "nothing past the count";
}

// Values of any length are read whole.
TEST(DClasses, SettingsValuesAreReadWhole) {
    std::string dirName = (std::filesystem::temp_directory_path() / "tarvo_ini_XXXXXX").string();
    ASSERT_NE(mkdtemp(dirName.data()), nullptr);
    const std::filesystem::path file = std::filesystem::path(dirName) / "tarvo.ini";
    const std::string longValue(200000, 'x');
    {
        std::ofstream f(file);
        f << "[Cesty]\nDlouha=" << longValue << "\n";
    }
    TIniFileEx ini(file.string());
    EXPECT_EQ(ini.ReadString("Cesty", "Dlouha", ""), longValue);
    EXPECT_EQ(ini.ReadString("Cesty", "Chybi", "vychozi"), "vychozi");
    std::filesystem::remove_all(dirName);
}
