#include "foundation/SIGLIB_CodePage.h"

#include <gtest/gtest.h>

using namespace tarvo;

namespace {
const char* const CzechUtf8 = "áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ";
const std::string CzechCp1250 = "\xE1\xE8\xEF\xE9\xEC\xED\xF2\xF3\xF8\x9A\x9D\xFA\xF9\xFD\x9E"
                                "\xC1\xC8\xCF\xC9\xCC\xCD\xD2\xD3\xD8\x8A\x8D\xDA\xD9\xDD\x8E";
} // namespace

TEST(CodePage, Utf8ToCodePage) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {CzechUtf8, CzechCp1250},
        {"\xE2\x82\xAC", "\x80"},      // euro sign
        {"Ж", "?"},                    // not in Windows-1250
        {"a\xF0\x9F\x98\x80z", "a?z"}, // a four-byte sequence is one character
        {"ab\xC5", "ab?"},             // a lead byte at the very end
        {"\xC5"
         "A",
         "?A"}, // a lead byte followed by a plain letter
        {"\xE2\x82"
         "x",
         "?x"},               // a three-byte sequence cut short
        {"\x80\xBFq", "??q"}, // stray continuation bytes
        {"\xFF", "?"},
        {"\xF8\x88\x80\x80\x80!", "?!"}, // five-byte form: one bad sequence
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCodePage(c.in, '?'), c.out) << c.in;
}

TEST(CodePage, RecodeHighChars) {
    EXPECT_EQ(RecodeHighChars(Tab1250Ascii, Utf8ToCodePage("Příliš", '?')), "Prilis");
    EXPECT_EQ(RecodeHighChars(Tab1250Ascii, "\x84quote\x93"), "\"quote\"");
    EXPECT_EQ(RecodeHighChars(Tab1250Ascii, "\x96\x85\x86\x89\x8B\x9B"), "__+%<>");
    EXPECT_EQ(RecodeHighChars(Tab1250Ascii, "\x80\x99\xA0"), "   ") << "euro, trade mark, no-break space";
    EXPECT_EQ(RecodeHighChars(Tab1250Kam, "\xC8\xE8\xF8\xD8\x9E\x8E"), "\x80\x87\xA9\x9E\x91\x92");
    EXPECT_EQ(RecodeHighChars(TabKam1250, "\x80\x87\xA9\x9E\x91\x92"), "\xC8\xE8\xF8\xD8\x9E\x8E");
    EXPECT_EQ(RecodeHighChars(Tab1250852, "\xE8\xC8\xF8\xD8\x9A\x8A\x9E\x8E\xF9\xD9"),
              "\x9F\xAC\xFD\xFC\xE7\xE6\xA7\xA6\x85\xDE");
    EXPECT_EQ(RecodeHighChars(Tab852Kam, "\x9F\xFD"), "\x87\xA9");
    EXPECT_EQ(RecodeHighChars(TabKam852, "\x87\xA9"), "\x9F\xFD");
    EXPECT_EQ(RecodeHighChars(Tab852Ascii, "\x9F\xFD\xB3"), "cr\xB3") << "only letters change";
    EXPECT_EQ(RecodeHighChars(TabKamAscii, "\x80\xA9"), "Cr");
    EXPECT_EQ(RecodeHighChars(TabIso1250, "\xB9\xA9\xBE\xAE\xBB\xAB\xF8"), "\x9A\x8A\x9E\x8E\x9D\x8D\xF8");
    EXPECT_EQ(RecodeHighChars(Tab1250Iso, "\x9A\x8A\x9E\x8E\x9D\x8D\xF8"), "\xB9\xA9\xBE\xAE\xBB\xAB\xF8");
    // Where Kamenický has no letter CP852 may: 0x9F is ť in Kamenický, č in CP852; 0xAC is ¼ vs Č.
    EXPECT_EQ(RecodeHighChars(TabDos1250, "\x9F\xAC\x87"), "\x9D\xC8\xE8");
    // Kamenický's Greek and mathematical signs give way to CP852's Czech letters: Ó ň Š š Ú Ý Ř.
    EXPECT_EQ(RecodeHighChars(TabDos1250, "\xE0\xE5\xE6\xE7\xE9\xED\xFC"), "\xD3\xF2\x8A\x9A\xDA\xDD\xD8");
    // CP852 letters Kamenický lacks keep their own letter (Ł ł Ą ą Ő), box drawing becomes a space.
    const std::string cp852 = Utf8ToCodePageEx(TCodePage::Cp852, "Příliš žluťoučký kůň ŁłĄąŐ", '?');
    EXPECT_EQ(RecodeHighChars(Tab8521250(), cp852), Utf8ToCodePage("Příliš žluťoučký kůň ŁłĄąŐ", '?'));
    EXPECT_EQ(RecodeHighChars(Tab8521250(), "\xB0\xC5\xFF"), "  \xA0");
}

TEST(CodePage, TabCp1250Unicode) {
    EXPECT_EQ(TabCp1250Unicode[0x41], 0x41);
    EXPECT_EQ(TabCp1250Unicode[0x80], 0x20AC);
    EXPECT_EQ(TabCp1250Unicode[0x9A], 0x0161);
    for (int undefined : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(TabCp1250Unicode[undefined], undefined);
}

TEST(CodePage, RoundTripsThroughUtf8) {
    struct Case {
        TCodePage cp;
        std::string bytes;
    };
    const Case cases[] = {
        {TCodePage::Cp1250, CzechCp1250},
        {TCodePage::Iso88592, "\xB9\xA9\xBE\xAE\xBB\xAB\xF8\xE8"},
        {TCodePage::Cp852, "\x9F\xAC\xFD\xFC\xE7\xE6\xA7\xA6\x85\xDE"},
        {TCodePage::Kamenicky, "\x80\x87\xA9\x9E\x91\x92"},
    };
    for (const auto& c : cases) {
        std::string utf8 = CodePageToUtf8(c.cp, c.bytes);
        EXPECT_EQ(Utf8ToCodePageEx(c.cp, utf8, '?'), c.bytes) << int(c.cp);
    }
    EXPECT_EQ(CodePageToUtf8(TCodePage::Cp1250, CzechCp1250), CzechUtf8);
    EXPECT_EQ(CodePageToUtf8(TCodePage::Kamenicky, "\x80"), "Č");
    EXPECT_EQ(Utf8ToCodePageEx(TCodePage::Cp852, "€", '?'), "?");
    EXPECT_EQ(AnsiCodePage(), TCodePage::Cp1250);
    EXPECT_EQ(Utf8ToAnsi("čř"), "\xE8\xF8");
    EXPECT_EQ(AnsiToUtf8("\xE8\xF8"), "čř");
}
