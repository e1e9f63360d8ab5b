/*
 * Exports small drawings through ExportToLyx and compares the written records with literal text. A
 * typical test adds elements to the plan opened in SetUp, sets the limits in the header, exports,
 * and looks at the whole file or at the part that Body cuts out. The limits fix the centre from
 * which the record coordinates are measured. Records give Y before X, so a vertex built as {x, y}
 * appears swapped in the expected lines.
 */
#include "workdrawing/tests/ExportFixture.h"

#include "platform/Files.h"
#include "platform/Path.h"

#include <cstdlib>
#include <fstream>

namespace tarvo::test {
namespace {

class WorkGdsLyxTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        // Elements name a feature by its first number, and the code in third place reaches the
        // records as K. For a line it is multiplied by 100 and ten times the style is added:
        // Hranice with code 7 gives 700, or 750 with style 5. A text takes its code as it stands,
        // 12 for Popis.
        OpenPlan({Feat(1, "Hranice", 7), Feat(2, "Popis", 12, Fea_Text, 3), Feat(3, "Síť", 5),
                  Feat(4, "Nic", 0), Feat(5, "Kód", 1200), Feat(6, "Parcela", 20, Fea_Centr),
                  Feat(7, "HraniceNh", 9), Feat(8, "Zj plot Xk", 30), Feat(9, "Zed", 40)});
        R().Hdr0.hdrM.VykPres = 0;
        R().Hdr0.hdrM.TypParCis = 0;
    }
    // The limits the header gives the export, after the elements widened them.
    void Limits(const TDRect& r) { R().Hdr0.hdrM.LimD = r; }
    // A refused export returns "(none)", which differs from an empty file. A file left by an
    // earlier export under the same name would be read as well, so a refusal has to be tested
    // before a success with that name.
    std::string Export(int32_t zpmz = 0, bool zrus = false, const std::string& name = "Vykres_dlouhy.lyx") {
        File = Path(name);
        G->ExportToLyx(File, zpmz, zrus);
        return platform::FileExists(File) ? platform::ReadWholeFile(File) : std::string("(none)");
    }
    // The records of the file between the date (or plan) and the end.
    std::vector<std::string> Body(const std::string& text) {
        std::vector<std::string> lines;
        for (size_t p = 0; p < text.size();) {
            // Without a further line end, e is npos and substr takes the rest of the text. A text
            // that ends in CRLF gives no empty last entry, since p then equals the size.
            const size_t e = text.find("\r\n", p);
            lines.push_back(text.substr(p, e - p));
            p = e == std::string::npos ? text.size() : e + 2;
        }
        size_t first = 0;
        // The stop at "&K" covers a drawing with no layer block; if neither mark is found, the
        // result is empty.
        while (first < lines.size() && lines[first].rfind("&U", 0) != 0 && lines[first] != "&K")
            ++first;
        return {lines.begin() + std::ptrdiff_t(first), lines.end()};
    }
    std::string File;
};

TEST_F(WorkGdsLyxTest, TheWholeDrawingGivesTheRecordsOfTheFormatByteForByte) {
    const int32_t line = AddLine({{1010.25, 2010.50}, {1020, 2020}, {1030, 2030}}, 1, 1);
    Number(line, 0, 1234, 5, 1);
    Number(line, 1, 1234, 5, 2);
    Number(line, 2, 1234, 6, 7);
    Style(line, 0, 5);
    Style(line, 1, 5);
    AddText({1100, 2100}, "Čáp", 2, 3, 2.5);
    // The middle is 1149.9 and 2050.1, which the header line gives as 1100 and 2100. The first
    // vertex therefore becomes 2010.50 - 2100 = -89.50 and 1010.25 - 1100 = -89.75.
    Limits({1000, 2000, 1299.8, 2100.2});
    // B and K are written again where they change: the second vertex keeps 12340005 and 750, so it
    // has C alone, while the third has a new B and, with no style set, K=700. The text is in code
    // page 852, where \xAC is Č and \xA0 is á.
    const std::string expected = "&V Vykres_d  2100   1100 3 693936\r\n"
                                 "&R   2000.00    1000.00   2100.20    1299.80 1000 R\r\n"
                                 "&D D=05032024 P=1 V=1.3 C=12\r\n"
                                 "&U 1\r\n"
                                 "&L P -89.50 -89.75 B=12340005 C=0001 K=750\r\n"
                                 "   L -80.00 -80.00 C=0002\r\n"
                                 "   L -70.00 -70.00 B=12340006 C=0007 K=700\r\n"
                                 "&U 3\r\n"
                                 "&T 0.00 0.00 '\xAC\xA0p' D=1 F=3 H=2.5 K=12\r\n"
                                 "&K\r\n";
    EXPECT_EQ(Export(), expected);
    // An outside reader takes it line by line.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    const std::string out = Path("lines.txt");
    // Ten records and the empty piece after the last CRLF make eleven parts, so len(ls)-1 prints
    // 10 and ls[8] is the text record. PYTHONIOENCODING keeps the output in UTF-8 whatever the
    // locale.
    const std::string cmd =
        "PYTHONIOENCODING=utf-8 python3 -c \"import sys; d=open(sys.argv[1],'rb').read(); "
        "ls=d.split(b'\\r\\n'); assert ls[-1]==b'' and ls[-2]==b'&K'; "
        "print(len(ls)-1, ls[8].decode('cp852'))\" '" +
        File + "' > '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(platform::ReadWholeFile(out), "10 &T 0.00 0.00 'Čáp' D=1 F=3 H=2.5 K=12\n");
}

TEST_F(WorkGdsLyxTest, TheCentreRoundsToHundredsDroppingTheFractionTowardZero) {
    struct Case {
        double c;
        const char* v;
    };
    // The expected values fit adding 50 and then dropping what is below a hundred, toward zero:
    // 149.9 gives 199.9 and so 100, -149.9 gives -99.9 and so 0, -150.1 gives -100.1 and so -100.
    const Case cases[] = {{149.9, "&V a   100    100 3 693936"},
                          {-149.9, "&V a     0      0 3 693936"},
                          {-150.1, "&V a  -100   -100 3 693936"}};
    for (const Case& c : cases) {
        Limits({c.c, c.c, c.c, c.c});
        const std::string text = Export(0, false, "a");
        EXPECT_EQ(text.substr(0, text.find("\r\n")), c.v) << c.c;
    }
}

TEST_F(WorkGdsLyxTest, TheNameIsCutBeforeItsFirstDotToEightCharacters) {
    // The name stands in Windows-1250 bytes, where \x8E is Ž, unlike the text records in code page
    // 852.
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "&V abc"}, {"kratky.a.lyx", "&V kratky"}, {"Žluťoučký kůň.lyx", "&V \x8Elu\x9Dou\xE8k"}};
    for (const auto& [name, head] : cases) {
        const std::string text = Export(0, false, name);
        EXPECT_EQ(text.substr(0, text.find(' ', 3)), head) << name;
    }
}

TEST_F(WorkGdsLyxTest, LevelSeventeenGoesUnderLayerFourMarkedAndOnlyItsFirstElementTakesCode218) {
    // Both lines on level 17 carry X=D. The first gets 218 in place of its code 5, hence 218 * 100
    // = 21800, and the second keeps its code 0.
    AddLine({{0, 0}, {10, 0}}, 3, 17);
    AddLine({{0, 10}, {10, 10}}, 4, 17);
    // Added last but written first, since the layers come in the order of their numbers. Code 1200
    // gives K=1200 with neither the factor 100 nor the style 5.
    Style(AddLine({{0, 20}, {10, 20}}, 5, 2), 0, 5);
    Limits({0, 0, 0, 0});
    EXPECT_EQ(Body(Export()),
              (std::vector<std::string>{
                  "&U 2", "&L P 20.00 0.00 B=00000000 C=0000 K=1200", "   L 20.00 10.00 C=0000", "&U 4",
                  "&L P 0.00 0.00 B=00000000 C=0000 K=21800 X=D", "   L 0.00 10.00 C=0000",
                  "&L P 10.00 0.00 B=00000000 C=0000 K=0 X=D", "   L 10.00 10.00 C=0000", "&K"}))
        << "a code of 1000 or more stands as it is; an empty layer has no block";
}

TEST_F(WorkGdsLyxTest, DisplacedLabelsGetAnArrowAndALeaderOnlyBeyondThreeTextSizes) {
    struct Case {
        double tx;
        std::vector<std::string> body;
    };
    // The label at (1000, 2000), its number 3 or 4 metres away, the whole distance its arrow.
    const Case cases[] = {
        {1003,
         {"&U 5", "&T 0.00 0.00 'A12' D=1 F=0 H=0.2 K=0020", "&U 7",
          "&L P 0.00 0.00 M=1.00 S=1029 U=200.0000", "&T 0.00 3.00 'A12' D=8 F=1 H=1.0 K=1018", "&K"}},
        {1004,
         {"&U 5", "&T 0.00 0.00 'A12' D=1 F=0 H=0.2 K=0020", "&U 7", "&L P 0.00 0.00 K=1028",
          "   L 0.00 1.00", "&L P 0.00 1.00 M=1.00 S=1029 U=200.0000",
          "&T 0.00 4.00 'A12' D=8 F=1 H=1.0 K=1018", "&K"}},
    };
    // With a text size of 1.0 the limit is 3. At 1003 the distance equals it and there is just the
    // arrow; at 1004 the extra 4 - 3 = 1 becomes the leader, and the arrow starts at its end.
    for (const Case& c : cases) {
        const int32_t n = AddLabel({1000, 2000}, {c.tx, 2000}, 6, 5, 50000);
        Limits({1000, 2000, 1000, 2000});
        EXPECT_EQ(Body(Export()), c.body) << c.tx;
        // The label is deleted so that the next case exports its own one alone.
        TRepStatRec& cur = R().St;
        ASSERT_TRUE(R().GotoObj(cur, n));
        R().DeleteElement(cur);
    }
}

TEST_F(WorkGdsLyxTest, DeferredLinesFollowTheLayerNineHeaderOrAnOwnOneAtTheEnd) {
    // Feature 8 holds this line back although it lies on level 2, so "&U 2" stands with no records
    // of its own.
    AddLine({{0, 0}, {1, 0}}, 8, 2);
    Limits({0, 0, 0, 0});
    EXPECT_EQ(Body(Export()),
              (std::vector<std::string>{"&U 2", "&U 9", "&L P 0.00 0.00 B=00000000 C=0000 K=3000",
                                        "   L 0.00 1.00 C=0000", "&K"}))
        << "no layer-9 element: the lines are not lost";
    // Even if this line widens the limits to 5, the centre still rounds to 0 and the coordinates
    // stay as they were.
    AddLine({{0, 5}, {1, 5}}, 9, 9);
    EXPECT_EQ(Body(Export()),
              (std::vector<std::string>{"&U 2", "&U 9", "&L P 0.00 0.00 B=00000000 C=0000 K=3000",
                                        "   L 0.00 1.00 C=0000", "&L P 5.00 0.00 B=00000000 C=0000 K=4000",
                                        "   L 5.00 1.00 C=0000", "&K"}));
}

TEST_F(WorkGdsLyxTest, BoundaryLinesOfThePlanJoinThroughTheirPartPointsAndALoneOneIsAChainOfItsOwn) {
    // Two lines meeting at a part point, and one that goes on at neither end.
    AddLine({{0, 0}, {10, 0}}, 7, 1, {0, 0x41});
    // The bit 0x40 marks the shared point (10, 0) in both lines. It joins them and is left out of
    // the chain, which runs from (0, 0) straight to (10, 10).
    AddLine({{10, 0}, {10, 10}}, 7, 1, {0x40, 1});
    // The middle vertex has the same bit, so (55, 0) is dropped too, though no other line meets
    // it.
    AddLine({{50, 0}, {55, 0}, {60, 0}}, 7, 1, {0, 0x41, 1});
    Limits({0, 0, 0, 0});
    EXPECT_EQ(Body(Export()),
              (std::vector<std::string>{"&U 1", "&L P 0.00 0.00 B=00000000 C=0000 K=900",
                                        "   L 10.00 10.00 C=0000", "&L P 0.00 50.00 B=00000000 C=0000 K=900",
                                        "   L 0.00 60.00 C=0000", "&K"}));
}

TEST_F(WorkGdsLyxTest, AClosedRingOfBoundaryLinesIsWrittenOnceFromItsFirstLineUntilItReturns) {
    // Three lines joined at part points, each with one vertex of its own between them.
    AddLine({{0, 0}, {5, -1}, {10, 0}}, 7, 1, {0x40, 1, 0x41});
    AddLine({{10, 0}, {11, 5}, {10, 10}}, 7, 1, {0x40, 1, 0x41});
    AddLine({{10, 10}, {4, 6}, {0, 0}}, 7, 1, {0x40, 1, 0x41});
    // The three joints are dropped, so the ring consists of the middle vertices (5, -1), (11, 5)
    // and (4, 6), and its first point is not repeated at the end.
    Limits({0, 0, 0, 0});
    EXPECT_EQ(Body(Export()),
              (std::vector<std::string>{"&U 1", "&L P -1.00 5.00 B=00000000 C=0000 K=900",
                                        "   L 5.00 11.00 C=0000", "   L 6.00 4.00 C=0000", "&K"}));
}

TEST_F(WorkGdsLyxTest, APlanExportTakesTheSelectedPartsAndRefusesWithoutThem) {
    AddLine({{0, 0}, {10, 0}}, 1, 1);
    const int32_t b = AddLine({{20, 0}, {30, 0}}, 1, 1);
    EXPECT_EQ(Export(12), "(none)");
    EXPECT_EQ(Dialogs.Messages, std::vector<std::string>{"Musíte vybrat součásti GP"});
    Select(b);
    // The selected line lies on level 1, so its X=D comes from the true passed here, not from
    // level 17.
    const std::string text = Export(12, true);
    // C=12 also stands in an export without a plan, so the plan number is seen in G=0012, padded
    // to four digits.
    EXPECT_NE(text.find("C=12\r\n&G G=0012\r\n&U 1\r\n&L P 0.00 20.00"), std::string::npos) << text;
    EXPECT_NE(text.find("K=700 X=D\r\n   L 0.00 30.00 C=0000\r\n&K"), std::string::npos)
        << "only the selected line";
}

TEST_F(WorkGdsLyxTest, ADrawingOfFifteenDigitNumbersIsRefusedWithoutAFile) {
    G.reset();
    G = Open(Path("P.QY15"), otNew, Catalogue({Feat(1, "Hranice", 7)}), ss_qy15);
    const std::string f = Path("p.lyx");
    // The refusal must come before the file is created, or an empty one would be left behind.
    EXPECT_EQ(ErrorText([&] { G->ExportToLyx(f, 0, false); }), " 15 mistne cislo neni podporovano!");
    EXPECT_FALSE(platform::FileExists(f));
}

} // namespace
} // namespace tarvo::test
