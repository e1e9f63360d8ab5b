/*
 * Checks UTF-8 decoding, upper case and comparison, then the splitting and completing of file
 * names. Both parts run tables of cases through the functions and print the failing input.
 */
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

using namespace tarvo::platform;

TEST(Utf8, DecodeKeepsMalformedBytesOneByOne) {
    struct Case {
        std::string text;
        char32_t code;
        uint8_t size;
    };
    // Malformed input gives U+FFFD with size 1, so a caller moves on by a single byte and skips
    // nothing. The bad rows are a lead byte alone, an overlong "/", the surrogate D800, a byte
    // UTF-8 never uses, and a "€" without its last byte.
    const Case cases[] = {
        {"a", 'a', 1},
        {"č", 0x10D, 2},
        {"€", 0x20AC, 3},
        {"😀", 0x1F600, 4},
        {"\xC3", 0xFFFD, 1},
        {"\xC0\xAF", 0xFFFD, 1},
        {"\xED\xA0\x80", 0xFFFD, 1},
        {"\xFF", 0xFFFD, 1},
        {"\xE2\x82", 0xFFFD, 1},
    };
    for (const auto& c : cases) {
        TUtf8Char ch = DecodeUtf8(c.text, 0);
        EXPECT_EQ(ch.Code, c.code) << c.text;
        EXPECT_EQ(ch.Size, c.size) << c.text;
    }
    EXPECT_EQ(Utf8Length("žluťoučký kůň"), 13u);
    EXPECT_EQ(Utf8Char(0x159), "ř");
}

TEST(Utf8, UpperCaseAndSameTextCoverCzech) {
    EXPECT_EQ(UpperCaseUtf8("příliš žluťoučký kůň úpěl ďábelské ódy"),
              "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY");
    // "ß" stays, as its usual upper case is two letters.
    EXPECT_EQ(UpperCaseUtf8("ľščťžýáíéäôň ß"), "ĽŠČŤŽÝÁÍÉÄÔŇ ß");
    EXPECT_EQ(UpperCaseUtf8("a\xFFz"), "A\xFFZ") << "malformed bytes stay";
    EXPECT_TRUE(SameTextUtf8("NormPos", "NORMPOS"));
    EXPECT_TRUE(SameTextUtf8("Čísla", "čÍSLA"));
    EXPECT_FALSE(SameTextUtf8("abc", "abcd"));
    // Malformed bytes are compared by value, although both decode to U+FFFD.
    EXPECT_FALSE(SameTextUtf8("a\xFE", "a\xFF"));
}

TEST(Path, NameParts) {
    struct Case {
        const char *name, *path, *dir, *file, *ext, *changed;
    };
    // Only a dot after the last slash starts an extension, so "/x.y/map" has none, and of
    // ".tar.gz" only ".gz" counts. The folder loses its final slash, except for the root.
    const Case cases[] = {
        {"/a/b/map.qyd", "/a/b/", "/a/b", "map.qyd", ".qyd", "/a/b/map.bak"},
        {"map", "", "", "map", "", "map.bak"},
        {"/x.y/map", "/x.y/", "/x.y", "map", "", "/x.y/map.bak"},
        {"/map.tar.gz", "/", "/", "map.tar.gz", ".gz", "/map.tar.bak"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(ChangeFileExt(c.name, ".bak"), c.changed) << c.name;
    }
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    // All trailing slashes go, but a lone "/" stays because it names the root.
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a//"), "/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
    EXPECT_EQ(ExpandFileName("/abs"), "/abs");
    // The rest depends on the working folder, so only the leading slash is checked.
    EXPECT_EQ(ExpandFileName("rel").front(), '/');
}
