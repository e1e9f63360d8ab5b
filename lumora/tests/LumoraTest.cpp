#include "Log.h"
#include "Navigator.h"
#include "lumora.h"
#include "tests/TestContainer.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarvo::lumora::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Logged;
void KeepLine(const char* line) {
    Logged.push_back(line);
}

class LumoraTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/lumora-test-XXXXXX";
        Dir = mkdtemp(tmpl);
        Logged.clear();
        SetLogSink(KeepLine);
    }
    void TearDown() override {
        SetLogSink(nullptr);
        fs::remove_all(Dir);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (Dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    LumoraNavigator* Open(const TestContainer& c) {
        return Lumora_OpenFile(Write("image.sid", c.Bytes()).c_str());
    }

    fs::path Dir;
};

struct Closer {
    void operator()(LumoraNavigator* h) const { Lumora_DestroyHandle(h); }
};
using Handle = std::unique_ptr<LumoraNavigator, Closer>;

// Three grey levels, the middle one deflated.
TestContainer GreyImage() {
    TestContainer c;
    c.Code = 3;
    c.Background = {200, 0, 0};
    c.Levels = {PatternLevel(16, 10, 1, 1), PatternLevel(8, 5, 1, 2), PatternLevel(4, 3, 1, 3)};
    c.Levels[1].Deflate = true;
    return c;
}

TestContainer ColourImage(int32_t code) {
    TestContainer c;
    c.Code = code;
    c.Background = {10, 20, 30};
    c.Levels = {PatternLevel(6, 4, 3, 9), PatternLevel(3, 2, 3, 40)};
    return c;
}

TEST_F(LumoraTest, WhatCannotBeOpenedIsNullWithoutALogLine) {
    EXPECT_EQ(Lumora_OpenFile((Dir / "missing.sid").c_str()), nullptr);
    EXPECT_EQ(Lumora_OpenFile(Dir.c_str()), nullptr); // a folder
    EXPECT_EQ(Lumora_OpenFile(nullptr), nullptr);
    Lumora_DestroyHandle(nullptr);
    EXPECT_TRUE(Logged.empty());
}

TEST_F(LumoraTest, GreyImageGivesItsLevelsAndOneBytePerPixel) {
    const TestContainer c = GreyImage();
    Handle h(Open(c));
    ASSERT_TRUE(h);
    EXPECT_EQ(Lumora_GetColorSpace(h.get()), 3);
    EXPECT_EQ(Lumora_GetNumLevels(h.get()), 3);
    const int32_t sizes[][2] = {{16, 10}, {8, 5}, {4, 3}, {0, 0}};
    for (int32_t level = 0; level < 4; ++level) {
        int32_t w = -1, h2 = -1;
        EXPECT_EQ(Lumora_GetDimensionsAtLevel(h.get(), &w, &h2, level), 1);
        EXPECT_EQ(w, sizes[level][0]) << level;
        EXPECT_EQ(h2, sizes[level][1]) << level;
    }
    // A 4 x 2 window at (5, 3) of level 0 and of the deflated level 1: 8 bytes, the top row first.
    for (int32_t level : {0, 1}) {
        std::vector<uint8_t> buf(9, 0xEE);
        ASSERT_EQ(Lumora_GetData(h.get(), 3, 1, 4, 2, level, buf.data()), 1);
        const ContainerLevel& l = c.Levels[size_t(level)];
        for (int r = 0; r < 2; ++r)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(buf[size_t(r * 4 + x)], l.Pixels[size_t((1 + r) * l.Width + 3 + x)]) << level;
        EXPECT_EQ(buf[8], 0xEE) << "written past the window";
    }
    EXPECT_TRUE(Logged.empty());
}

TEST_F(LumoraTest, ColourImageGivesBlueGreenRed) {
    const TestContainer c = ColourImage(2);
    Handle h(Open(c));
    ASSERT_TRUE(h);
    EXPECT_EQ(Lumora_GetColorSpace(h.get()), 2);
    std::vector<uint8_t> buf(6 * 4 * 3);
    ASSERT_EQ(Lumora_GetData(h.get(), 0, 0, 6, 4, 0, buf.data()), 1);
    for (size_t p = 0; p < 24; ++p)
        for (size_t b = 0; b < 3; ++b)
            ASSERT_EQ(buf[p * 3 + b], c.Levels[0].Pixels[p * 3 + 2 - b]) << "pixel " << p << " band " << b;
}

TEST_F(LumoraTest, ColourSpaceCodesOtherThanZeroTwoThreeAreMinusOne) {
    const int32_t cases[][2] = {{0, 0}, {2, 2}, {3, 3}, {1, -1}, {5, -1}, {-4, -1}};
    for (const auto& [code, expected] : cases) {
        TestContainer c = code == 3 ? GreyImage() : ColourImage(code);
        Handle h(Open(c));
        ASSERT_TRUE(h) << code;
        EXPECT_EQ(Lumora_GetColorSpace(h.get()), expected) << code;
    }
}

TEST_F(LumoraTest, WindowPastTheEdgeHoldsTheBackground) {
    // The coarsest colour level is 3 x 2; the window reaches from (-1, 1) to (4, 3).
    const TestContainer c = ColourImage(0);
    Handle h(Open(c));
    ASSERT_TRUE(h);
    std::vector<uint8_t> buf(5 * 2 * 3);
    ASSERT_EQ(Lumora_GetData(h.get(), -1, 1, 5, 2, 1, buf.data()), 1);
    const ContainerLevel& l = c.Levels[1];
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 5; ++col) {
            const int x = col - 1, y = 1 + r;
            const uint8_t* px = &buf[size_t(r * 5 + col) * 3];
            if (x >= 0 && x < 3 && y < 2) {
                const size_t at = size_t(y * 3 + x) * 3;
                EXPECT_EQ(px[0], l.Pixels[at + 2]);
                EXPECT_EQ(px[2], l.Pixels[at]);
            } else {
                EXPECT_EQ(px[0], 10) << col << "," << r;
                EXPECT_EQ(px[1], 20);
                EXPECT_EQ(px[2], 30);
            }
        }
    // A grey window wholly outside is the grey background.
    Handle g(Open(GreyImage()));
    std::vector<uint8_t> grey(4, 0);
    ASSERT_EQ(Lumora_GetData(g.get(), 100, 100, 2, 2, 2, grey.data()), 1);
    EXPECT_EQ(grey, std::vector<uint8_t>(4, 200));
}

// The tag's text as the caller reads it, from a buffer pre-filled with rubbish.
struct TagAnswer {
    int32_t Result, Cols, Rows;
    std::string Text;
};
TagAnswer AskTag(LumoraNavigator* h, const char* name) {
    std::vector<char> text(LUMORA_TAG_TEXT_SIZE, 'x');
    TagAnswer a{-1, -1, -1, {}};
    a.Result = Lumora_GetTagValue(h, name, text.data(), &a.Cols, &a.Rows);
    a.Text = text.data();
    return a;
}

TEST_F(LumoraTest, TagsAsTextRowByRow) {
    TestContainer c = GreyImage();
    c.Tags = {
        {"IMAGE::XY_ORIGIN", KindDouble, 2, 1, {}, {12.5, 7.25}, {}},
        {"IMAGE::TWO_ROWS", KindDouble, 2, 2, {}, {1, -2, 3.125, 4e6}, {}},
        {"IMAGE::WIDTH", KindInteger, 1, 1, {-16}, {}, {}},
        {"IMAGE::NAME", KindText, 2, 1, {}, {}, {"mapa", ""}},
        {"IMAGE::ZERO", KindText, 1, 1, {}, {}, {std::string("ab\0cd", 5)}},
        {"IMAGE::SINGLE", KindSingle, 1, 1, {}, {0.1}, {}},
        {"IMAGE::OTHER", KindOther, 3, 1, {1, 2, 3}, {}, {}},
    };
    Handle h(Open(c));
    ASSERT_TRUE(h);
    struct Case {
        const char* Name;
        int32_t Result, Cols, Rows;
        const char* Text;
    };
    const Case cases[] = {
        {"IMAGE::XY_ORIGIN", 1, 2, 1, "12.500000\t7.250000\t\n"},
        {"IMAGE::TWO_ROWS", 1, 2, 2, "1.000000\t-2.000000\t\n3.125000\t4000000.000000\t\n"},
        {"IMAGE::WIDTH", 1, 1, 1, "-16\t\n"},
        {"IMAGE::NAME", 1, 2, 1, "mapa\t\t\n"},
        {"IMAGE::ZERO", 1, 1, 1, "ab\t\n"},
        {"IMAGE::SINGLE", 1, 1, 1, "0.100000\t\n"},
        {"IMAGE::OTHER", 1, 3, 1, "?\t?\t?\t\n"},
        {"IMAGE::HEIGHT", 0, 0, 0, ""},
        {"image::width", 0, 0, 0, ""},
    };
    for (const Case& k : cases) {
        const TagAnswer a = AskTag(h.get(), k.Name);
        EXPECT_EQ(a.Result, k.Result) << k.Name;
        EXPECT_EQ(a.Cols, k.Cols) << k.Name;
        EXPECT_EQ(a.Rows, k.Rows) << k.Name;
        EXPECT_EQ(a.Text, k.Text) << k.Name;
    }
}

TEST_F(LumoraTest, RealsKeepTheirPointUnderACzechLocale) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8"))
        GTEST_SKIP() << "the cs_CZ.UTF-8 locale is not installed";
    TestContainer c = GreyImage();
    c.Tags = {{"IMAGE::X_RESOLUTION", KindDouble, 1, 1, {}, {12.5}, {}}};
    Handle h(Open(c));
    const TagAnswer a = AskTag(h.get(), "IMAGE::X_RESOLUTION");
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(a.Text, "12.500000\t\n");
}

// A text buffer of exactly LUMORA_TAG_TEXT_SIZE bytes with an unwritable page right after it.
class GuardedText {
public:
    GuardedText() {
        Page = size_t(sysconf(_SC_PAGESIZE));
        Pages = (LUMORA_TAG_TEXT_SIZE + Page - 1) / Page;
        Base = static_cast<char*>(
            mmap(nullptr, (Pages + 1) * Page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(Base + Pages * Page, Page, PROT_NONE);
        std::memset(Base, 'x', Pages * Page);
    }
    ~GuardedText() { munmap(Base, (Pages + 1) * Page); }
    char* Text() const { return Base + Pages * Page - LUMORA_TAG_TEXT_SIZE; }

private:
    size_t Page = 0, Pages = 0;
    char* Base = nullptr;
};

TEST_F(LumoraTest, LongTagsAreCutToWholeRowsWithinTheBuffer) {
    TestContainer c = GreyImage();
    ContainerTag reals{"IMAGE::MANY", KindDouble, 3, 5000, {}, {}, {}};
    for (int i = 0; i < 15000; ++i)
        reals.Reals.push_back(i % 7 * 1.5);
    c.Tags = {{"IMAGE::LONG", KindText, 1, 1, {}, {}, {std::string(40000, 'a')}}, reals};
    Handle h(Open(c));
    ASSERT_TRUE(h);

    GuardedText buf;
    int32_t cols = -1, rows = -1;
    EXPECT_EQ(Lumora_GetTagValue(h.get(), "IMAGE::LONG", buf.Text(), &cols, &rows), 1);
    EXPECT_STREQ(buf.Text(), "");
    EXPECT_EQ(rows, 0);

    ASSERT_EQ(Lumora_GetTagValue(h.get(), "IMAGE::MANY", buf.Text(), &cols, &rows), 1);
    const std::string text = buf.Text();
    EXPECT_EQ(cols, 3);
    EXPECT_LE(text.size(), size_t(LUMORA_TAG_TEXT_SIZE - 1));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), rows);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 3 * rows);
    // Every value is "d.d00000" or "d.500000" and the next row would not have fitted.
    EXPECT_EQ(rows, (LUMORA_TAG_TEXT_SIZE - 1) / 28);
}

TEST_F(LumoraTest, CorruptLevelIsOneLogLineAndZero) {
    TestContainer c = GreyImage();
    c.Levels[2].Corrupt = true;
    Handle h(Open(c));
    ASSERT_TRUE(h);
    std::vector<uint8_t> buf(16);
    EXPECT_EQ(Lumora_GetData(h.get(), 0, 0, 4, 3, 2, buf.data()), 0);
    EXPECT_EQ(Logged, std::vector<std::string>{"Error decompressing image: level 2 is marked corrupt"});
    EXPECT_EQ(Lumora_GetData(h.get(), 0, 0, 4, 3, 0, buf.data()), 1) << "the other levels still decode";
}

TEST_F(LumoraTest, DeflatedPixelsThatDoNotInflateToTheLevelFail) {
    TestContainer shorter = GreyImage();
    shorter.Levels[1].Pixels.pop_back(); // inflates one byte short; raw sizes are checked at the open
    std::string bytes = shorter.Bytes();
    TestContainer garbled = GreyImage();
    std::string g = garbled.Bytes();
    // The deflated level follows the 160 raw bytes of level 0 and its own flags and count.
    const size_t deflated = g.find("LUMTEST1") + 8 + 4 * 3 + 3 + 3 * 8 + 4 + 4 + 4 + 160 + 4 + 4;
    g[deflated + 2] = char(g[deflated + 2] ^ 0x5A);
    for (const std::string& data : {bytes, g}) {
        Handle h(Lumora_OpenFile(Write("bad.sid", data).c_str()));
        ASSERT_TRUE(h);
        std::vector<uint8_t> buf(8);
        Logged.clear();
        EXPECT_EQ(Lumora_GetData(h.get(), 0, 0, 2, 2, 1, buf.data()), 0);
        ASSERT_EQ(Logged.size(), 1u);
        EXPECT_EQ(Logged[0].rfind("Error decompressing image: the compressed pixels of level 1", 0), 0u)
            << Logged[0];
    }
}

TEST_F(LumoraTest, LevelOutsideTheImageIsADecodingError) {
    Handle h(Open(GreyImage()));
    std::vector<uint8_t> buf(4);
    EXPECT_EQ(Lumora_GetData(h.get(), 0, 0, 2, 2, 3, buf.data()), 0);
    EXPECT_EQ(Lumora_GetData(h.get(), 0, 0, 2, 2, -1, buf.data()), 0);
    EXPECT_EQ(Logged.size(), 2u);
}

// An image whose every answer throws, as a decoder kit's errors would.
class ThrowingImage : public Image {
public:
    int32_t Levels() const override { throw std::runtime_error("levels"); }
    int32_t ColorSpace() const override { throw std::runtime_error("colour space"); }
    LevelSize Size(int32_t) const override { throw std::runtime_error("size"); }
    const Tag* FindTag(std::string_view) const override { throw 42; }
    std::array<uint8_t, 3> Background() const override { throw std::runtime_error("background"); }
    void Decode(int32_t, const PixelWindow&, int, uint8_t*, size_t) override { throw DecodeError("decode"); }
};

class ThrowingDecode : public ThrowingImage {
public:
    int32_t Levels() const override { return 1; }
    int32_t ColorSpace() const override { return 3; }
    LevelSize Size(int32_t) const override { return {2, 2}; }
    std::array<uint8_t, 3> Background() const override { return {}; }
};

TEST_F(LumoraTest, ErrorsInsideTheDecoderGiveTheNeutralResults) {
    Handle h(NewNavigator(std::make_unique<ThrowingImage>()));
    EXPECT_EQ(Lumora_GetNumLevels(h.get()), 0);
    EXPECT_EQ(Lumora_GetColorSpace(h.get()), -1);
    int32_t w = 7, ht = 7;
    EXPECT_EQ(Lumora_GetDimensionsAtLevel(h.get(), &w, &ht, 0), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(ht, 0);
    const TagAnswer a = AskTag(h.get(), "IMAGE::WIDTH");
    EXPECT_EQ(a.Result, 0);
    EXPECT_EQ(a.Text, "");
    EXPECT_EQ(a.Cols + a.Rows, 0);
    std::vector<uint8_t> buf(4);
    EXPECT_EQ(Lumora_GetData(h.get(), 0, 0, 2, 2, 0, buf.data()), 0);

    Handle d(NewNavigator(std::make_unique<ThrowingDecode>()));
    Logged.clear();
    EXPECT_EQ(Lumora_GetData(d.get(), 0, 0, 2, 2, 0, buf.data()), 0);
    EXPECT_EQ(Logged, std::vector<std::string>{"Error decompressing image: decode"});
}

TEST_F(LumoraTest, DamagedAndOversizedContainersOpenAsNull) {
    const std::string good = [] {
        TestContainer c = GreyImage();
        c.Tags = {{"IMAGE::NAME", KindText, 1, 1, {}, {}, {"abc"}}};
        return c.Bytes();
    }();
    // Every shorter prefix of a good file that still begins with the container's mark.
    for (size_t n = 8; n < good.size(); ++n)
        EXPECT_EQ(Lumora_OpenFile(Write("cut.sid", good.substr(0, n)).c_str()), nullptr) << n;

    auto with = [](auto change) {
        TestContainer c = GreyImage();
        change(c);
        return c.Bytes();
    };
    auto patched = [&](size_t at, uint32_t v) {
        std::string s = good;
        for (int i = 0; i < 4; ++i)
            s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
        return s;
    };
    const size_t levelsAt = 12, firstWidthAt = 8 + 4 + 4 + 4 + 3, tagCountAt = firstWidthAt + 3 * 8;
    const size_t tagColsAt = tagCountAt + 4 + 2 + 11 + 1;
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"version 2", with([](TestContainer& c) { c.Version = 2; })},
        {"no levels", with([](TestContainer& c) { c.Levels.clear(); })},
        {"33 levels", with([](TestContainer& c) { c.Levels.assign(33, PatternLevel(1, 1, 1, 0)); })},
        {"level count past the file", patched(levelsAt, 0xFFFFFFFF)},
        {"width 65536", patched(firstWidthAt, 65536)},
        {"width 0", patched(firstWidthAt, 0)},
        {"tag count past the file", patched(tagCountAt, 0x40000000)},
        {"tag values past the file", patched(tagColsAt, 0xFFFFFFFF)},
        {"raw pixels of another size", with([](TestContainer& c) { c.Levels[0].Pixels.pop_back(); })},
        {"unknown tag kind", with([](TestContainer& c) {
             c.Tags = {{"T", 6, 0, 0, {}, {}, {}}};
         })},
        {"deflated level over 256 MiB", with([](TestContainer& c) {
             c.Levels[0] = {65535, 65535, {0}, true, false};
         })},
        {"unknown level flag",
         [&] {
             std::string s = with([](TestContainer&) {});
             s[tagCountAt + 4] = 4; // the first level's flags
             return s;
         }()},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_EQ(Lumora_OpenFile(Write("bad.sid", bytes).c_str()), nullptr) << what;
    EXPECT_TRUE(Logged.empty()) << Logged.front();
}

} // namespace
} // namespace tarvo::lumora::test
