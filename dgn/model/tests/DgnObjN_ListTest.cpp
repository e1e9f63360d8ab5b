/*
 * Checks the text reports on a drawing: element types, element dumps, units and limits, and
 * database links. Report catches the output of one list method in a string stream, and ReportLines
 * splits it into UTF-8 lines while checking the line ends. The expected values come partly from an
 * outside file, whose tests are skipped without it, and partly from a drawing written here. That
 * drawing is closed and opened again before its elements are listed.
 */
#include "dgn/model/DgnObjN.h"

#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "foundation/DStream.h"
#include "foundation/SIGLIB_CodePage.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace tarvo {
namespace {

using test::TTempFolder;

// The report's lines, each checked to end in CR LF.
std::vector<std::string> ReportLines(const std::string& text) {
    // Text is converted line by line because the reports come out in the ANSI code page. An empty
    // report gives no lines.
    std::vector<std::string> r;
    for (size_t p = 0; p < text.size();) {
        const size_t e = text.find("\r\n", p);
        EXPECT_NE(e, std::string::npos) << "a line without CR LF";
        // Going on from npos would wrap round to the start of the text and never finish, so the
        // rest is dropped after the failed check.
        if (e == std::string::npos)
            break;
        r.push_back(AnsiToUtf8(text.substr(p, e - p)));
        p = e + 2;
    }
    return r;
}

// Takes the list method as a callable, so that any of them can run with the stream set just before
// the call.
template <typename F>
std::vector<std::string> Report(TDgnObj& d, F report) {
    std::ostringstream out;
    d.LstStream = &out;
    report();
    EXPECT_EQ(d.LstWriter, nullptr) << "the writer is released";
    return ReportLines(out.str());
}

TEST(DgnList, TheTypesUnitsAndTextsOfAnOutsideFile) {
    const std::string f = test::OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no test data";
    TDgnObj d(f, fmOpenRead | fmShareDenyNone, nullptr);
    const std::vector<std::string> types = Report(d, [&] { d.List_numtyp(); });
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types.front(), "TYP  POCET     ELEMENT");
    EXPECT_EQ(types.back(), " ");
    std::map<int, int> counts;
    // The heading in front and the closing blank line are no counts, so both ends are left out.
    for (size_t i = 1; i + 1 < types.size(); ++i) {
        std::istringstream l(types[i]);
        int t = 0, n = 0;
        l >> t >> n;
        counts[t] = n;
    }
    // The counts add up to 15, the number of elements a full walk of this file meets.
    EXPECT_EQ(counts, (std::map<int, int>{{3, 1}, {5, 1}, {6, 1}, {8, 1}, {9, 2}, {10, 1}, {15, 1}, {17, 1}, {66, 6}}));
    // Type 3 in three places, two spaces, count 1 in six places and three spaces make the 14
    // characters compared.
    EXPECT_EQ(types[1].substr(0, 14), "3    1        ") << "%-3d  %-6d   %s";

    std::bitset<256> text;
    text.set(17);
    const std::vector<std::string> dump = Report(d, [&] { d.File_info(text); });
    ASSERT_EQ(dump.size(), 5u);
    EXPECT_NE(dump[0].find(" 17 - "), std::string::npos) << dump[0];
    // A result of 0 from rfind started at 0 means that the line begins with this text.
    EXPECT_EQ(dump[2].rfind("     Just:7  Font:3  Delk nas:", 0), 0u) << dump[2];
    EXPECT_EQ(dump[4], "     Text: \"Demo Text\"");
    EXPECT_TRUE(Report(d, [&] { d.File_info({}); }).empty()) << "an empty set writes nothing";

    const std::vector<std::string> inf = Report(d, [&] { d.List_dgn_inf(); });
    ASSERT_EQ(inf.size(), 8u);
    EXPECT_EQ(inf[0].rfind("MASTER UNIT ", 0), 0u);
    EXPECT_EQ(inf[2], "GLOBAL ORIGIN");
    EXPECT_EQ(inf[4], "LIMITY VYKRESU");
}

class DgnListWritten : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string s = DgnSeed2D();
        File = T.Write("l.dgn", std::vector<uint8_t>(s.begin(), s.end()));
        D = std::make_unique<TDgnObj>(File, fmOpenReadWrite | fmShareExclusive, nullptr);
    }
    TTempFolder T;
    std::string File;
    std::unique_ptr<TDgnObj> D;
};

TEST_F(DgnListWritten, ComponentsAreMarkedAndLinkagesListedByTheirDatabase) {
    const std::vector<TLPoint> v = {{0, 0}, {1000, 1000}};
    D->LineStr2dAtr(0, 3, 0, 0, 0, 2, v.data(), false);
    // The drawing has an element but no linkage at this point, and the report then leaves out its
    // headings as well.
    EXPECT_TRUE(Report(*D, [&] { D->List_dgn_Lnk0(); }).empty()) << "no linkages, no lines";
    TDgnComplexHdr h{};
    const int32_t adr = D->Complex_Ini(h, 0, 3, 12, 0, 0, 0);
    D->bcomplex = true;
    const int32_t w = D->LineStr2dAtr(0, 3, 0, 0, 0, 2, v.data(), false);
    D->bcomplex = false;
    D->Complex_End(h, adr, {0, 0, 1000, 1000}, 1, w);
    // The linkage is set up before the line and goes into the element written next. Clearing
    // nDb_AtrN afterwards stops it from being attached to anything further.
    D->AddDB_Link(6513, 7, 42);
    D->Line2dAtr(0, 4, 0, 0, TDgnObj::WriteSymbology(2, 3, 1), {0, 0}, {5000, 0});
    D->nDb_AtrN = 0;
    // The writer has the file exclusively, so it must be closed before the reader opens it.
    D.reset();

    TDgnObj r(File, fmOpenRead | fmShareDenyNone, nullptr);
    std::bitset<256> a;
    a.set(3).set(4).set(12);
    const std::vector<std::string> dump = Report(r, [&] { r.File_info(a); });
    std::vector<std::string> heads;
    for (const std::string& l : dump)
        if (l.find(" - ") != std::string::npos && l.find("Poz:") != std::string::npos)
            heads.push_back(l.substr(6, l.find(" - ") - 6));
    EXPECT_EQ(heads, (std::vector<std::string>{"  3          4", "  3         12", "  3      *   4", "  4          3"}))
        << "level, the component's marker, type";
    auto has = [&](const std::string& s) {
        return std::any_of(dump.begin(), dump.end(), [&](const std::string& l) { return l == s; });
    };
    EXPECT_TRUE(has("      Elementu :1 Cel_Del:32")) << "the chain's count and length";
    EXPECT_TRUE(has("      Vrcholu :2"));
    // Colour 2, weight 3 and style 1 as passed to WriteSymbology. Attind 10 is the word count from
    // byte 32 to the linkage, which so starts at byte 52.
    EXPECT_TRUE(has("      Barva: 2 Styl: 1 Sila: 3 GGr:  0 Attind: 10 DelElem:16 nAtr:1"));
    // The two identifiers are printed in hexadecimal: 1971 is 6513 and F81 is 3969.
    EXPECT_TRUE(has("          DBF PrID:1971 SeID:F81 enum:7 Link:42"));

    const std::vector<std::string> links = Report(r, [&] { r.List_dgn_Lnk0(); });
    ASSERT_GE(links.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(links.begin(), links.begin() + 3)),
              (std::vector<std::string>{"Databazové vazby", "N    Typ       Entita", "1    DBF        7"}));
    EXPECT_EQ(links.back(), " ");
    for (const std::string& l : links)
        EXPECT_EQ(l.find("ff13"), std::string::npos) << "the complex header's zero words are no link: " << l;
}

TEST(DgnListOutside, LineStyleNamesFollowTheirIds) {
    const std::string f = test::OutsideDgn("smalltest.dgn");
    if (f.empty())
        GTEST_SKIP() << "no outside test data";
    TDgnObj d(f, fmOpenRead | fmShareDenyNone, nullptr);
    std::bitset<256> a;
    a.set(66);
    const std::vector<std::string> dump = Report(d, [&] { d.File_info(a); });
    // The names stand in elements of type 66, so that type alone is dumped.
    EXPECT_NE(std::find(dump.begin(), dump.end(), "            -5  { Cable / Tele }"), dump.end())
        << "the id at byte 40, its name from 44, as the index reads them";
}

} // namespace
} // namespace tarvo
