/*
 * Checks the paging rules of the text printout on plain numbers and strings, with no window or
 * printer. Small tables go through the header text, the header line count, the page counts and the
 * lines that fit a sheet. The sheet walk, RozvrhTisku, then turns a set of print options into
 * sheets, which Render writes as one short string, so a whole layout is compared at once.
 */
#include "printing/CtiTxtPages.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(CtiTxtPages, HeaderLineNumbersItsFirstHash) {
    // The first # gives way to the page number and later ones stay, so "a#b#" on page 1 is "a1b#".
    // A line without # passes unchanged, and an empty line becomes a single space.
    struct Case {
        const char* line;
        int32_t pgNum;
        const char* out;
    };
    const Case cases[] = {
        {"#", 1, "1"},         {"a#b#", 1, "a1b#"},           {"Strana #", 12, "Strana 12"},
        {"# z 9", 0, "0 z 9"}, {"Bez čísla", 3, "Bez čísla"}, {"", 5, " "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RadekZahlavi(c.line, c.pgNum), c.out) << '"' << c.line << '"';
}

TEST(CtiTxtPages, HeaderKeepsFewerLinesThanTheSheetLessOne) {
    // The expected count is the smallest of the memo's lines, 15 and seRadku - 2, never below 0. A
    // sheet of 5 lines thus keeps 3 of 16 header lines, and a sheet of 2 keeps none.
    struct Case {
        int32_t memoLines, seRadku, out;
    };
    const Case cases[] = {
        {16, 40, 15}, {15, 40, 15}, {16, 5, 3}, {4, 5, 3}, {3, 5, 3},
        {2, 3, 1},    {3, 2, 0},    {3, 1, 0},  {0, 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PocetRadkuZahlavi(c.memoLines, c.seRadku), c.out) << c.memoLines << " " << c.seRadku;
}

TEST(CtiTxtPages, PageCountsNeverDivideByZero) {
    // Pages are the lines divided by r and rounded up, so 6 lines at 5 per page make 2. An r below
    // 1 counts as 1. With no lines the page count is 0, but the last page is still 1.
    struct Case {
        int32_t r, lines, pages, last;
    };
    const Case cases[] = {
        {40, 100, 3, 3}, {40, 80, 2, 2},  {40, 1, 1, 1},    {40, 0, 0, 1},
        {5, 6, 2, 2},    {0, 10, 10, 10}, {-3, 10, 10, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PocetStranek(c.r, c.lines), c.pages) << c.r << " " << c.lines;
        EXPECT_EQ(PosledniStranka(c.r, c.lines), c.last) << c.r << " " << c.lines;
    }
}

TEST(CtiTxtPages, MaxRadIsThePageLessItsMarginsInLinePitches) {
    // Millimetres per pixel, so a margin divided by it is in pixels: 15 mm is about 177 pixels at
    // 300 dpi.
    const double pix300 = 25.4 / 300;
    struct Case {
        int32_t prnRy;
        double seHor, seDol, pix;
        int32_t vyskaRad, zahlavi, out;
    };
    const Case cases[] = {
        // A4 at 300 dpi, margins 15 and 5 mm, 10 pt lines (a 56-pixel pitch): 3272 div 56 - 1.
        {3508, 15, 5, pix300, 56, 0, 57},
        {3508, 15, 5, pix300, 56, 2, 55},
        // The height rounds halves to even: 9.5 → 10, 8.5 → 8.
        {10, 0.5, 0, 1, 1, 0, 9},
        {10, 1.5, 0, 1, 1, 0, 7},
        // Never below one line, and a pitch below 1 counts as 1.
        {100, 0, 0, 1, 60, 0, 1},
        {100, 0, 0, 1, 10, 15, 1},
        {100, 0, 0, 1, 0, 0, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpocitejMaxRad(c.prnRy, c.seHor, c.seDol, c.pix, c.vyskaRad, c.zahlavi), c.out)
            << c.prnRy << " " << c.seHor << " " << c.vyskaRad << " " << c.zahlavi;
}

// Sheets as "header/header:lines" joined by " | ", runs of lines as "a-b", others by ",".
std::string Render(const std::vector<TTxtList>& sheets) {
    std::string s;
    for (const TTxtList& l : sheets) {
        if (!s.empty())
            s += " | ";
        for (size_t i = 0; i < l.Zahlavi.size(); ++i)
            s += (i ? "/" : "") + l.Zahlavi[i];
        // The colon is written even for a sheet without lines, so one blank sheet reads ":" while
        // no sheet at all reads "".
        s += ':';
        // Each pass takes the longest run of consecutive numbers from i to j and goes on after it:
        // 6, 8 gives "6,8" and 1, 2, 3 gives "1-3".
        for (size_t i = 0; i < l.Radky.size();) {
            size_t j = i;
            while (j + 1 < l.Radky.size() && l.Radky[j + 1] == l.Radky[j] + 1)
                ++j;
            s += (i ? "," : "") + std::to_string(l.Radky[i]);
            if (j > i)
                s += "-" + std::to_string(l.Radky[j]);
            i = j + 1;
        }
    }
    return s;
}

TEST(CtiTxtPages, SheetWalkPrintsTheRequestedSheetsOnly) {
    const auto lines41to45 = [](int32_t line) { return line >= 41 && line <= 45; };
    const auto even = [](int32_t line) { return line % 2 == 0; };
    // The first three lines carry a #, which shows that each header line gets the number for
    // itself and not just the first.
    const std::vector<std::string> sixteen = {"a#", "b#", "c#", "d", "e", "f", "g", "h",
                                              "i",  "j",  "k",  "l", "m", "n", "o", "p"};
    struct Case {
        const char* what;
        // In order: line count, line filter, header, number of the first printed sheet, lines per
        // sheet, page range. An empty filter takes all lines. The range counts sheets of the
        // filtered lines: the even lines of 10 at 2 per sheet put 6 and 8 on page 2.
        TTxtTiskVolby v;
        const char* out;
    };
    const Case cases[] = {
        {"all pages", {100, {}, {"Strana #"}, 1, 40, {}}, "Strana 1:1-40 | Strana 2:41-80 | Strana 3:81-100"},
        {"no header", {100, {}, {}, 1, 40, {}}, ":1-40 | :41-80 | :81-100"},
        {"the selection", {100, lines41to45, {}, 1, 40, {}}, ":41-45"},
        {"pages 3-4 number from the first", {100, {}, {"#"}, 0, 10, TTxtRozsah{3, 4}}, "0:21-30 | 1:31-40"},
        {"one page", {100, {}, {"#"}, 5, 40, TTxtRozsah{1, 1}}, "5:1-40"},
        {"a range past the end", {15, {}, {"#"}, 0, 10, TTxtRozsah{3, 4}}, ""},
        {"the range over the selection", {10, even, {}, 0, 2, TTxtRozsah{2, 2}}, ":6,8"},
        {"16 header lines and 5 text lines",
         {12, {}, sixteen, 0, 5, {}},
         "a0/b0/c0:1-5 | a1/b1/c1:6-10 | a2/b2/c2:11-12"},
        {"16 header lines use the first 15",
         {3, {}, sixteen, 0, 40, {}},
         "a0/b0/c0/d/e/f/g/h/i/j/k/l/m/n/o:1-3"},
        {"an empty header line", {3, {}, {"#", ""}, 1, 40, {}}, "1/ :1-3"},
        {"a zero-line file", {0, {}, {"#"}, 0, 40, {}}, "0:"},
        {"a zero-line file without header", {0, {}, {}, 0, 40, {}}, ":"},
        {"no selected line", {10, [](int32_t) { return false; }, {"#"}, 7, 40, {}}, "7:"},
        {"lines per sheet below 1", {2, {}, {}, 0, 0, {}}, ":1 | :2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Render(RozvrhTisku(c.v)), c.out) << c.what;
}

TEST(CtiTxtPages, SheetWalkStopsAtTheFirstSheetPastTheRange) {
    int32_t asked = 0;
    const auto ask = [&](int32_t line) {
        asked = line;
        return true;
    };
    TTxtTiskVolby v{1000, ask, {}, 0, 10, TTxtRozsah{3, 4}};
    EXPECT_EQ(Render(RozvrhTisku(v)), ":21-30 | :31-40");
    EXPECT_EQ(asked, 41) << "the line that starts sheet 5 ends the walk";
}

} // namespace
} // namespace tarvo
