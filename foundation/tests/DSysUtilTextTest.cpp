/*
 * Checks the text helpers: padding, filtering, replacing, splitting, masks, token scanning, hex
 * and radix-50 packing, scrambling, code pages and variants. Names ending in W work on the
 * characters of UTF-8 text and their A twins on bytes, so several tests run both on the same
 * accented input. Scanning functions share one convention: the caller keeps a position that each
 * call reads and moves on. The tests are independent of one another, except that the code page
 * test installs a program-wide codec and has to remove it again.
 */
#include "foundation/DSysUtil_Text.h"
#include "foundation/SIGLIB.h"
#include "platform/Exception.h"
#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace tarvo;

TEST(DSysUtilText, PaddingCuttingAndFillingCountCharacters) {
    // A text that is too long is cut at its end even when padding on the left.
    EXPECT_EQ(PadLeftW("12345", '0', 3), "123");
    EXPECT_EQ(PadLeftW("12345", '0', 7), "0012345");
    EXPECT_EQ(PadLeftW("žluť", U'·', 6), "··žluť");
    EXPECT_EQ(PadRightW("žluťoučký", '-', 4), "žluť") << "cut at characters, not bytes";
    EXPECT_EQ(PadRightW("ab", U'č', 4), "abčč");
    EXPECT_EQ(PadRightW("ab", 'x', 0), "");
    EXPECT_EQ(PadRightA("ab", '.', 4), "ab..");
    EXPECT_EQ(PadLeftA("\xE8\xE8", '0', 3), "0\xE8\xE8") << "8-bit twin counts bytes";
    EXPECT_EQ(DupChar(U'ř', 3), "řřř");
    EXPECT_EQ(DupCharA('=', 0), "");
    EXPECT_EQ(TrimLeftCharW("000120", '0'), "120");
    EXPECT_EQ(TrimA("\t  a b \r\n"), "a b");
}

TEST(DSysUtilText, FilteringAndReplacing) {
    const TCharSet digits{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(KeepCharsW("a1č2", digits), "12");
    EXPECT_EQ(KeepCharsW("\xC3\xA9", TCharSet{0xE9}), "\xC3\xA9") << "U+00E9 is member 0xE9";
    EXPECT_EQ(KeepCharsW("ř", TCharSet{0x59}), "") << "U+0159 is never a member";
    EXPECT_EQ(RemoveCharsW("a-b č+d", "-+č"), "ab d");
    EXPECT_EQ(RemoveCharsA("a-b+c", "+-"), "abc");
    EXPECT_EQ(DeleteCharW("ářá", U'á'), "ř");
    EXPECT_EQ(ReplaceCharW("a.b.c", '.', U'ž'), "ažbžc");
    std::string s = "a/b/c";
    ReplaceCharInA(s, '/', '\\');
    EXPECT_EQ(s, "a\\b\\c");
    // Each run of blanks becomes one, and the blank at the end is kept.
    EXPECT_EQ(ReduceSpacesA("a   b  c "), "a b c ");
    // The carriage return becomes the blank and the line feed is dropped, so a lone "\n" joins "b"
    // and "c".
    EXPECT_EQ(CrLfToSpace("a\r\nb\nc\r"), "a bc ");
    // Positions count from 1, which leaves 0 free to mean "not found".
    EXPECT_EQ(PosNotInSetA("   x", TCharSet{' '}), 4);
    EXPECT_EQ(PosNotInSetA("  ", TCharSet{' '}), 0);
    char c = 0;
    EXPECT_EQ(FirstCharOfListPos("ab;c,d", ",;", c), 5) << "the first character of the list that occurs wins";
    EXPECT_EQ(c, ',');
    EXPECT_EQ(FirstCharOfListPos("abc", "xy", c), 0);
}

TEST(DSysUtilText, ReplaceAllWithAndWithoutAnchors) {
    struct Case {
        const char *s, *oldText, *newText;
        bool anchors;
        const char* r;
    };
    // The search runs from the left, and replaced text is not looked at again: "aaa" gives "b"
    // plus the leftover "a". With anchors on, "^" and "$" insert at the start and end; with them
    // off they are ordinary characters. An empty search text changes nothing.
    const Case cases[] = {
        {"a-b-c", "-", "+", false, "a+b+c"}, {"aaa", "aa", "b", false, "ba"}, {"Aa", "a", "x", false, "Ax"},
        {"abc", "^", ">", true, ">abc"},     {"abc", "$", "<", true, "abc<"}, {"", "$", "<", true, "<"},
        {"", "a", "b", false, ""},           {"a^b", "^", "+", false, "a+b"}, {"abc", "", "x", false, "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceAllW(c.s, c.oldText, c.newText, c.anchors), c.r) << c.s << " " << c.oldText;
        EXPECT_EQ(ReplaceAllA(c.s, c.oldText, c.newText, c.anchors), c.r) << c.s << " " << c.oldText;
    }
}

TEST(DSysUtilText, CutFirstAndSplitUpperList) {
    std::string s = "a;b;c";
    EXPECT_EQ(CutFirstW(s, ";"), "a");
    EXPECT_EQ(s, "b;c");
    s = "abc";
    // Without a separator the whole text is taken and the source is left empty, so a loop can stop
    // at the empty string.
    EXPECT_EQ(CutFirstW(s, ";"), "abc");
    EXPECT_EQ(s, "");
    s = "key::value";
    EXPECT_EQ(CutFirstA(s, "::"), "key");
    EXPECT_EQ(s, "value");

    // Filled beforehand to show that the list is replaced, not extended.
    std::vector<std::string> list{"old"};
    // Entries are trimmed and put in upper case, accented letters included. The empty entry in the
    // middle stays, but the final ";" does not open another one.
    SplitUpperList(" qyd ; žlutý;;xyz;", list);
    EXPECT_EQ(list, (std::vector<std::string>{"QYD", "ŽLUTÝ", "", "XYZ"}));
    SplitUpperList("", list);
    EXPECT_TRUE(list.empty());

    // Table rows keep their empty fields, also an empty last one before the final ';'.
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitFieldsA(" 1 ; name;;7"), (V{"1", "name", "", "7"}));
    EXPECT_EQ(SplitFieldsA("a;;"), (V{"a", ""}));
    // An empty row still has one empty field, whereas SplitUpperList gives no entries for an empty
    // text.
    EXPECT_EQ(SplitFieldsA(""), (V{""}));
    // Only ASCII letters change; the byte 0xE8 passes through as it is.
    EXPECT_EQ(UpperAsciiA("[objekty\xe8]"), "[OBJEKTY\xe8]");
}

TEST(DSysUtilText, MatchMask) {
    struct Case {
        const char *text, *mask;
        bool match;
    };
    // Matching depends on case, and "?" needs exactly one character, be it one byte or two. In
    // "aab" with "*ab" the first "a" is a false start, so the star has to give way and try again
    // further on.
    const Case cases[] = {
        {"map.QYD", "*.QYD", true},
        {"map.qyd", "*.QYD", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"", "*", true},
        {"", "?", false},
        {"abc", "abc*", true},
        {"abcd", "abc", false},
        {"mississippi", "*sip*", true},
        {"mississippi", "m*i*s*p?i", true},
        {"aab", "*ab", true},
        {"žluť", "?lu?", true},
        {"ab", "a**b", true},
        {"ba", "a*", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchMask(c.text, c.mask), c.match) << c.text << " ~ " << c.mask;

    // No fixed limits: long texts and many stars; the pathological case stays quick.
    std::string longText(3000, 'a');
    // Forty stars in a row act like one.
    EXPECT_TRUE(MatchMask(longText + "b", std::string(40, '*') + "b"));
    std::string manyStars;
    for (int i = 0; i < 200; ++i)
        manyStars += "*a";
    // The text has no "b", so this can only fail; trying every split among 200 stars would take
    // practically for ever.
    EXPECT_FALSE(MatchMask(longText, manyStars + "b"));
    EXPECT_TRUE(MatchMask(longText, manyStars));
}

TEST(DSysUtilText, ExtractWordAndFileNames) {
    // Words are numbered from 1, and a run of delimiters such as ", " separates just once.
    const TCharSet d{' ', ','};
    EXPECT_EQ(ExtractWordW(1, "  alfa, beta  gama", d), "alfa");
    EXPECT_EQ(ExtractWordW(3, "  alfa, beta  gama", d), "gama");
    EXPECT_EQ(ExtractWordW(4, "  alfa, beta  gama", d), "");

    struct Case {
        std::string name;
        bool valid;
    };
    // A name may have one dot at most and something before it. With a path, the folder must exist
    // and a name must follow, so "/tmp/" fails.
    const Case cases[] = {
        {"map.qyd", true},
        {"", false},
        {"a;b.txt", false},
        {"a|b", false},
        {"a[1].txt", false},
        {"a.b.c", false},
        {".txt", false},
        {"name", true},
        {"a\\b.txt", false},
        {"/tmp/x.qyd", true},
        {"/no/such/folder/x.qyd", false},
        {"/tmp/", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidFileName(c.name), c.valid) << c.name;
}

TEST(DSysUtilText, FormatXYTextByKind) {
    const TDPoint p{1000.125, 700.5}; // X, Y
    struct Case {
        TXYFormatDesc f;
        const char* text;
    };
    // The fields are the kind, the decimals, the separator and the decimal sign. Kinds 0 and 2 put
    // Y first, and 2 and 3 turn the signs. Kind 4 keeps its own comma and point whatever the
    // description says, and an unknown kind gives an empty text. Halves round away from zero:
    // 700.5 becomes 701 and 1000.125 becomes 1000.13.
    const Case cases[] = {
        {{0, 2, ' ', '.'}, "700.50 1000.13"},      {{1, 1, ';', ','}, "1000,1;700,5"},
        {{2, 0, '\t', '.'}, "-701\t-1000"},        {{3, 3, ' ', '.'}, "-1000.125 -700.500"},
        {{4, 2, ' ', ','}, "XY=-700.50,-1000.13"}, {{5, 2, ' ', '.'}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatXYText(p, c.f), c.text) << int(c.f.Format);
    const TDPoint q{1000.126, 2000.5};
    EXPECT_EQ(FormatXYText(q, {0, 2, u' ', u'.'}), "2000.50 1000.13");
    EXPECT_EQ(FormatXYText(q, {2, 1, u';', u'.'}), "-2000.5;-1000.1");
    EXPECT_EQ(FormatXYText(q, {4, 3, u' ', u'.'}), "XY=-2000.500,-1000.126");
}

TEST(DSysUtilText, ExtractTokenWalksTokensThenGivesEmpty) {
    const TCharSet d{',', ' '};
    // Positions start at 1. Each call moves past the delimiter that ended its token: 1, 3, 5, then
    // 6, one beyond the five characters, where it stays.
    int32_t pos = 1;
    std::vector<std::string> tokens;
    std::vector<int32_t> positions;
    for (int i = 0; i < 4; ++i) {
        tokens.push_back(ExtractTokenW("1,2 3", d, pos));
        positions.push_back(pos);
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"1", "2", "3", ""}));
    EXPECT_EQ(positions, (std::vector<int32_t>{3, 5, 6, 6}));

    pos = 1;
    EXPECT_EQ(ExtractTokenW("čá,ř", d, pos), "čá");
    EXPECT_EQ(pos, 4) << "positions count characters";
    EXPECT_EQ(ExtractTokenW("čá,ř", d, pos), "ř");
    pos = 1;
    EXPECT_EQ(ExtractTokenA("čá,ř", d, pos), "čá");
    EXPECT_EQ(pos, 6) << "the 8-bit twin counts bytes";
}

TEST(DSysUtilText, FindDelimAndTokenWithSeparators) {
    const TCharSet d{',', ' '};
    // The search starts at the given position, here the "b", and finds the comma at 3.
    int32_t pos = 2;
    EXPECT_TRUE(FindDelimW("ab, c", d, pos));
    EXPECT_EQ(pos, 3);
    pos = 5;
    EXPECT_FALSE(FindDelimA("ab, c", d, pos));
    // Without a delimiter the position is left unchanged.
    EXPECT_EQ(pos, 5);

    std::string seps;
    pos = 3;
    EXPECT_EQ(ExtractTokenSepW("ab, ,cd e", d, pos, seps), "cd");
    EXPECT_EQ(seps, ", ,");
    EXPECT_EQ(pos, 8) << "pos stays on the delimiter";
    // Goes on from the blank at 8, which is why that blank is now reported as the separator.
    EXPECT_EQ(ExtractTokenSepA("ab, ,cd e", d, pos, seps), "e");
    EXPECT_EQ(seps, " ");
    EXPECT_EQ(pos, 10);
}

TEST(DSysUtilText, NextLexemGivesTokensAndDelimiterRunsByTurns) {
    const TCharSet d{'=', ' '};
    // The loop starts at 0 and runs while pos is within the nine characters, so each call must
    // move pos forward.
    int32_t pos = 0;
    std::string seps;
    std::vector<std::pair<std::string, std::string>> got;
    while (pos <= 9) {
        std::string token = NextLexemA("key = val", d, pos, seps);
        got.emplace_back(token, seps);
    }
    // The first call reports the blank after "key" without stepping over it; the second call then
    // returns the whole run " = " with an empty token.
    const std::vector<std::pair<std::string, std::string>> want{{"key", " "}, {"", " = "}, {"val", ""}};
    EXPECT_EQ(got, want);
}

TEST(DSysUtilText, HexFieldsLowNibbleFirst) {
    const unsigned char bytes[] = {0x1F, 0xA0};
    // The low half of each byte is written first, so 0x1F becomes "F1".
    EXPECT_EQ(BufToHex(bytes, 2), "F10A");
    unsigned char out[3] = {9, 9, 9};
    HexToBuf("F10A", out, 3);
    // The text covers two bytes; the third is cleared, not left at 9.
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{0x1F, 0xA0, 0}));
    HexToBuf("f10a", out, 1);
    EXPECT_EQ(out[0], 0x1F) << "lower-case digits, and the text is cut to 2N digits";
    EXPECT_EQ(out[2], 0);

    // A bad first digit keeps the previous byte's low nibble; a bad second adds nothing.
    HexToBuf("F1x2Zz", out, 3);
    // "x" keeps the low half F of 0x1F, and "2" as the high half makes 0x2F. "Z" keeps F again and
    // "z" adds nothing, which gives 0x0F.
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{0x1F, 0x2F, 0x0F}));
    HexToBuf("F1A", out, 3);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{0x1F, 0, 0})) << "an odd digit is dropped";
    HexToBufW("F10A", out, 2);
    EXPECT_EQ(out[1], 0xA0);

    std::array<uint8_t, 16> b16{};
    // Only the first and last bytes are set, so a shifted or shortened conversion would show; the
    // 14 bytes between them give the 28 zeros.
    b16[0] = 0x1F;
    b16[15] = 0xA0;
    std::string hex = Buf16ToHex(b16);
    EXPECT_EQ(hex, "F1" + std::string(28, '0') + "0A");
    std::array<uint8_t, 16> back{};
    HexToBuf16(hex, back);
    EXPECT_EQ(back, b16);
    std::array<uint8_t, 8> b8{1, 2, 3, 4, 5, 6, 7, 0xFF};
    EXPECT_EQ(Buf8ToHex(b8), "10203040506070FF");
    std::array<uint8_t, 8> b8back{};
    HexToBuf8(Buf8ToHex(b8), b8back);
    EXPECT_EQ(b8back, b8);
}

TEST(DSysUtilText, Radix50) {
    // Three characters go into one word in base 40, letters counting from 1: 1 * 1600 + 2 * 40 + 3
    // = 1683. Lower case is lost, so the way back gives "ABC".
    EXPECT_EQ(StrToRad50Words("abc", 1), (std::vector<uint16_t>{1683}));
    const uint16_t w[] = {1683};
    EXPECT_EQ(Rad50WordsToStr(w), "ABC");
    // Padding, the other symbols, and characters outside the alphabet as blanks.
    std::vector<uint16_t> words = StrToRad50Words("$._09#ž", 3);
    // "$", "." and "_" are 27 to 29 and the digits start at 30; "#" has no code and counts as a
    // blank, 0.
    EXPECT_EQ(words[0], 27 * 1600 + 28 * 40 + 29);
    EXPECT_EQ(words[1], 30 * 1600 + 39 * 40 + 0);
    EXPECT_EQ(words[2], 0);
    EXPECT_EQ(Rad50WordsToStr(words), "$._09    ");
    EXPECT_EQ(Rad50WordsToStr(StrToRad50Words("A1", 1)), "A1 ");
}

TEST(DSysUtilText, BirthNumberToDate) {
    struct Case {
        const char *number, *date;
    };
    // The digits are year, month and day, with 50 added to the month for women, so 53 means March.
    // Three digits after the slash mean 19xx. With four, years below 54 belong to 20xx: 53 gives
    // 2053, 54 gives 1954. The day keeps its leading zero, the month does not.
    const Case cases[] = {
        {"855312/123", "12.3.1985"},
        {"855312/1234", "12.3.1985"},
        {"055312/1234", "12.3.2005"},
        {"540101/1234", "01.1.1954"},
        {"531231/1234", "31.12.2053"},
        {"000101/123", "01.1.1900"},
        {" 850312/123 ", "12.3.1985"},
        {"85031/123", ""},
        {"85x312/123", ""},
        {"8503121234", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BirthNumberToDate(c.number), c.date) << c.number;
}

TEST(DSysUtilText, ScrambleRoundTripsAndHidesTheText) {
    const std::string secret = "Heslo-123";
    // The second argument sets the length of the result, which is always one character more.
    for (int32_t l : {34, 64, 255}) {
        std::string s = ScrambleStr(secret, l);
        ASSERT_EQ(s.size(), static_cast<size_t>(l) + 1);
        EXPECT_EQ(s.find(secret), std::string::npos);
        EXPECT_EQ(UnscrambleStr(s), secret) << l;
    }
    // The length is given explicitly, so exactly these five bytes are used, including values that
    // are not valid UTF-8.
    const std::string highBytes("\x01\xFF\xE8 x", 5);
    EXPECT_EQ(UnscrambleStr(ScrambleStr(highBytes, 40)), highBytes);
    EXPECT_EQ(ScrambleStr("", 40), "");
    EXPECT_EQ(UnscrambleStr(""), "");
    EXPECT_THROW(ScrambleStr(secret, 20), std::exception) << "no room for the hex digits";
    EXPECT_EQ(UnscrambleStr("short"), "") << "damaged input gives nothing";
}

TEST(DSysUtilText, CodePageCodecBindsTheSettingsFilesToWindows1250) {
    TAnsiCodePageCodec codec;
    bool lossless = false;
    // The flag reports whether each character had a place in the code page; one without becomes
    // "?" and turns it false.
    EXPECT_EQ(codec.FromUtf8("Kůň č", &lossless), "K\xF9\xF2 \xE8");
    EXPECT_TRUE(lossless);
    EXPECT_EQ(codec.FromUtf8("a日", &lossless), "a?");
    EXPECT_FALSE(lossless);
    EXPECT_EQ(codec.ToUtf8("\x8A\xE8"), "Šč");

    // A text Windows-1250 cannot hold turns a file of it UTF-8, its other entries kept.
    platform::SetAnsiCodec(&codec);
    test::TTestDir dir;
    // The literal is split after \xD8 because the "e" that follows is a hex digit and would
    // otherwise be read as part of the escape.
    const std::string file = dir.Write("tarvo.ini", "[\xDA\xE8ty]\nJm\xE9no=\xD8" "eho\xF8\n");
    {
        platform::TMemIniFile ini(file);
        // Section and key are found without regard to case, accented letters included.
        EXPECT_EQ(ini.ReadString("ÚČTY", "JMÉNO", ""), "Řehoř");
        ini.WriteString("A", "b", "日本");
        ini.UpdateFile();
    }
    // The file now starts with the UTF-8 mark, and the old entries were converted along with the
    // new one.
    EXPECT_EQ(test::TTestDir::Read(file), "\xEF\xBB\xBF[Účty]\nJméno=Řehoř\n[A]\nb=日本\n");
    // A second object reads the file afresh, so the values come from the disk and not from memory.
    const platform::TMemIniFile again(file);
    EXPECT_EQ(again.ReadString("A", "b", ""), "日本");
    EXPECT_EQ(again.ReadString("Účty", "Jméno", ""), "Řehoř");
    platform::SetAnsiCodec(nullptr);
}

TEST(DSysUtilText, Variants) {
    // A null pointer gives the empty variant, not an empty string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PCharToVariant(nullptr)));
    // The 8-bit text is converted to UTF-8 on the way in.
    EXPECT_EQ(std::get<std::string>(PCharToVariant("\xE8")), "č");
    struct Case {
        TVariant v;
        int64_t out;
    };
    // true counts as -1. A string must be a number as a whole: leading blanks are allowed, but
    // "1x" gives the default 0. 1e30 does not fit 64 bits and also gives 0; converting it directly
    // would be undefined.
    const Case cases[] = {{std::monostate{}, 0},     {true, -1},
                          {int64_t(42), 42},         {2.5, 2},
                          {std::string(" 17"), 17},  {std::string("1x"), 0},
                          {std::string(""), 0},      {1e30, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VarToInt64Def(c.v), c.out);
}
