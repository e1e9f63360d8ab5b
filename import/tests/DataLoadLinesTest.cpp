/*
 * Feeds small line files in five formats (VRS, two forms of DMT, TopArc and JmpXML) to the loader
 * and checks the vertices, heights, feature numbers and levels of the resulting elements. A test
 * opens a drawing whose feature catalogue decides what the loader can find, imports the bytes
 * through ImportBytes and reads the elements back with Seen. Damaged or incomplete input stands
 * between good lines, so the tests also fix what starts a line, what ends it and what drops it.
 * Rec17 and Rec10 build the binary VRS records.
 */
#include "import/tests/LoadFixture.h"

#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h" // Bod

#include <cstring>

namespace tarvo::test {
namespace {

class DataLoadLinesTest : public DataLoadTest {
protected:
    void Import(TImportLoader loader, const std::string& name, const std::string& bytes) {
        ImportBytes(loader, name, bytes);
    }
};

// VRS records: a command byte and two doubles, or a command byte, one unused byte and two singles.
std::string Rec17(char cmd, double a, double b = 0) {
    // 1 + 8 + 8 bytes without padding. The doubles start at offsets 1 and 9, where an ordinary
    // store through a double pointer could be misaligned, so they are copied as bytes.
    std::string r(17, '\0');
    r[0] = cmd;
    std::memcpy(&r[1], &a, 8);
    std::memcpy(&r[9], &b, 8);
    return r;
}
std::string Rec10(char cmd, float a, float b = 0) {
    // 1 + 1 + 4 + 4 bytes; the unused one at offset 1 stays zero.
    std::string r(10, '\0');
    r[0] = cmd;
    std::memcpy(&r[2], &a, 4);
    std::memcpy(&r[6], &b, 4);
    return r;
}

// The record form follows from the length of the file: 34 is a multiple of 17 and not of 10, 30 is
// the reverse. A contour ends at the next contour command or at the end of the data.
TEST_F(DataLoadLinesTest, VrsContoursByRecordLengthAndCommand) {
    OpenDrawing({Feat(1, Fea_Line, "vrstevnice 5m", 0, 30)});
    // 34 bytes: two 17-byte records, a line of two vertices of the doubles.
    Import(TImportLoader::VRS, "two.vrs", Rec17('M', 100, 200) + Rec17('B', 110, 210));
    std::vector<TLineSeen> s = Seen();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Points, (std::vector<TDPoint>{{100, 200}, {110, 210}}));
    EXPECT_EQ(s[0].Idf, 0) << "the 1 m kind before any contour command, which the catalogue lacks";
    EXPECT_EQ(s[0].Lvl, 100);

    // Heights of the 17-byte form: "W" rounds a half to the even neighbour, "U" keeps it; the scale and
    // the "2" height apply to the vertices after them; the last contour is stored without a command.
    OpenDrawing({Feat(1, Fea_Line, "vrstevnice 5m", 0, 30)}, "h.QYD");
    std::string v;
    // Rounding of "W" in numbers: 250.5 goes to 250, 251.5 to 252 and 250.6 to 251.
    for (const double h : {250.5, 251.5, 250.6})
        v += Rec17('W', h) + Rec17('M', 1, 2) + Rec17('D', 3, 4);
    // The second value of "2" is added to the contour's height for the vertex behind it: 250.5 +
    // 0.25 = 250.75. The 14 records make 238 bytes, which is no multiple of 10, so the file cannot
    // be taken for the short form.
    v += Rec17('[', 0) + Rec17('U', 250.5) + Rec17('M', 5, 6) + Rec17('2', 0, 0.25) + Rec17('B', 7, 8);
    ASSERT_EQ(v.size() % 17, 0u);
    Import(TImportLoader::VRS, "heights.vrs", v);
    s = Seen();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].Heights, (std::vector<double>{250, 250}));
    EXPECT_EQ(s[1].Heights, (std::vector<double>{252, 252}));
    EXPECT_EQ(s[2].Heights, (std::vector<double>{251, 251}));
    EXPECT_EQ(s[0].Idf, 1);
    EXPECT_EQ(s[0].Lvl, 30) << "the feature's level";
    EXPECT_EQ(s[3].Heights, (std::vector<double>{250.5, 250.75}));
    EXPECT_EQ(s[3].Idf, 0);
    EXPECT_EQ(s[3].Lvl, 100);
    EXPECT_EQ(s[3].Points, (std::vector<TDPoint>{{5, 6}, {7, 8}})) << "a scale of 0 is no scale";

    // 30 bytes: three 10-byte records, whose height is taken as it stands; origin and scale move points.
    OpenDrawing({Feat(1, Fea_Line, "vrstevnice 5m")}, "s.QYD");
    Import(TImportLoader::VRS, "short.vrs",
           Rec10('W', 250.5f) + Rec10('M', 10, 20) + Rec10('B', 12, 22));
    s = Seen();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Heights, (std::vector<double>{250.5, 250.5}));
    EXPECT_EQ(s[0].Points, (std::vector<TDPoint>{{10, 20}, {12, 22}}));
    OpenDrawing({}, "o.QYD");
    // The origin is added first and the sum is divided by the scale of its axis: (10 + 100) / 2 =
    // 55 and (20 + 200) / 4 = 55, then 112 / 2 = 56 and 222 / 4 = 55.5.
    Import(TImportLoader::VRS, "origin.vrs",
           Rec10('!', 2, 4) + Rec10('0', 100, 200) + Rec10('M', 10, 20) + Rec10('B', 12, 22));
    EXPECT_EQ(Seen().at(0).Points, (std::vector<TDPoint>{{55, 55}, {56, 55.5}}));
}

TEST_F(DataLoadLinesTest, Dmt1LinesDropWhatABadLineSpoils) {
    OpenDrawing({Feat(1, Fea_Line, "Vn", 0, 40)});
    R().Hdr0.hdrM.TypCisl = 7; // 12-digit numbers
    // The fifth token is the line code: 1 begins a line, 0 continues it. The coordinates swap and
    // change sign, so 750000 1050000 becomes (-1050000, -750000). A bad line drops the open line
    // and the continuations after it up to the next code 1: records 4 to 6 vanish together, and so
    // do 7 with 8 and 9 with 10.
    Import(TImportLoader::Dmt1, "a.dmt",
           "1 750000.00 1050000.00 320.5 1 123000050001\n"
           "2 750010.00 1050000.00 321 0 123000050002\n"
           "; a comment changes nothing\n"
           "3 750020.00 1050000.00 322 0 123000050003\n"
           "4 1 2 3 1 123000050004\n"
           "5 1 2 3 0\n" // five tokens spoil the line
           "6 1 2 3 0 123000050006\n"
           "7 5 6 7 1 123000050007\n"
           "8 5 7 7 0 123000050008\n"
           "\n" // so does an empty line
           "9 9 9 9 1 123000050009\n"
           "10 9 8 9 2 123000050010\n" // and another line code
           "11 9 9 9 1 123000050011\n"
           "12 8 9 9 0 123000050012");
    const std::vector<TLineSeen> s = Seen();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].Points, (std::vector<TDPoint>{{-1050000, -750000}, {-1050000, -750010}, {-1050000, -750020}}));
    EXPECT_EQ(s[0].Heights.front(), 320.5);
    EXPECT_EQ(s[0].Idf, 1);
    EXPECT_EQ(s[0].Lvl, 1) << "DMT lines keep level 1";
    EXPECT_EQ(s[1].Points, (std::vector<TDPoint>{{-9, -9}, {-9, -8}})) << "the last line without a line end";
}

TEST_F(DataLoadLinesTest, Dmt2LinesThroughTheDrawingsPoints) {
    OpenDrawing({Feat(1, Fea_Line, "Vn"), Feat(2, Fea_Line, "VnBr", 0, 7)});
    R().Hdr0.hdrM.TypCisl = 7;
    // The drawing's point list is dropped and made anew after the header has been set to 12-digit
    // numbers.
    R().XSezObj.reset();
    R().ZalozXYZ(R().GetFileName(), 0);
    for (uint16_t i = 1; i <= 3; ++i) {
        // Point 1 lies at (101, 201), and the file below names it 123000050001.
        TDSezRec_2 b = Bod(1230, 5, i, 100 + i, 200 + i);
        ASSERT_GE(R().XSezObj->PutBod(b), 0);
    }
    // A command line selects the kind for the numbers after it: ".L" gives "VnBr" and ".x" gives
    // "Vn". The unknown 123000059999 does not split its line, which runs straight from point 3 to
    // point 1.
    Import(TImportLoader::Dmt2, "b.dmt",
           "123000050001\n" // no kind yet
           ".L\n123000050001\n123000050002\n"
           ".l\n123000050003\n  123000059999  \n123000050001\n" // a number the list lacks is skipped
           "\n.x\n123000050002\n123000050003\n");
    const std::vector<TLineSeen> s = Seen();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].Idf, 2);
    EXPECT_EQ(s[0].Lvl, 7);
    EXPECT_EQ(s[0].Points, (std::vector<TDPoint>{{101, 201}, {102, 202}}));
    EXPECT_EQ(s[1].Idf, 2) << "\".l\" selects the same kind as \".L\"";
    EXPECT_EQ(s[1].Points, (std::vector<TDPoint>{{103, 203}, {101, 201}}));
    EXPECT_EQ(s[2].Idf, 1);
}

TEST_F(DataLoadLinesTest, TopArcLinesBetweenHeadersAndEnds) {
    TFeatureRec hranice = Feat(5, Fea_Line, "Hranice", 219, 1);
    hranice.dh.PenW = 3;
    OpenDrawing({hranice});
    std::string twenty;
    for (int i = 0; i < 20; ++i)
        twenty += std::to_string(i) + " ";
    // "h a b" opens a line and "end" stores it. "x y" inside is passed over without closing the
    // line, while the twenty numbers and "5 5" stand outside any line and leave no element.
    const std::string file = "h a b\n10 20\n11 21\nx y\n12 22\nend\n" + twenty + "\n5 5\nh a b\n30 40\n31 41\n";
    Import(TImportLoader::TopArc, "t.top", file);
    std::vector<TLineSeen> s = Seen();
    ASSERT_EQ(s.size(), 1u) << "the last line has no end";
    EXPECT_EQ(s[0].Points, (std::vector<TDPoint>{{10, 20}, {11, 21}, {12, 22}}));
    EXPECT_EQ(s[0].Idf, 5);
    EXPECT_NE(Protocol().find("%Načteno 1 linií"), std::string::npos) << Protocol();

    // The name is the same but the code is 218. The lookup goes by code, so the line is still
    // stored, just without a feature.
    OpenDrawing({Feat(5, Fea_Line, "Hranice", 218, 1)}, "n.QYD");
    Import(TImportLoader::TopArc, "n.top", file);
    s = Seen();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].Idf, 0) << "no feature of code 219";
    EXPECT_TRUE(s[0].BezCisel);
}

TEST_F(DataLoadLinesTest, JmpXmlLinesAndParcelLabels) {
    OpenDrawing({Feat(1, Fea_Line, "Pa", 0, 3), Feat(2, Fea_Line, "Vn", 0, 4),
                 Feat(3, Fea_Centr, "Parcela staveb."), Feat(4, Fea_Centr, "Parcela pozem.")});
    // Coordinates may be parted by a space or a semicolon; they swap and change sign, so -700000.5
    // -1000000.25 becomes (1000000.25, 700000.5). The CIS value picks the parcel feature for the
    // labels after it. Its accented letters are written as windows-1250 bytes, the encoding the
    // declaration names.
    Import(TImportLoader::JmpXML, "j.xml",
           "<lr>\n<c>-1 -2</c>\n<c>-3 -4</c>\n</lr>\n" // before the declaration
           "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
           "<g v=\"vn\">\n<sec>\n  <c>-700000.5 -1000000.25</c>\n<c>-700001;-1000001</c>\n</sec>\n"
           "<c>-700002 -1000002</c>\n"
           "<lr>\n<c>-1 -1</c>\n<c>-2 -2</c>\n</lr>\n"
           "<f>\n<p n=\"KU\" v=\"600008\" />\n<p n=\"CIS\" v=\"stavebn\xED\" />\n"
           "<txt p=\"-700010 -1000010\" a=\"0\" t=\"(123/4)_x\" />\n"
           "<p n=\"CIS\" v=\"pozemkov\xE1\" />\n"
           "<txt p=\"-700020 -1000020\" a=\"0\" t=\"abc\" />\n"
           "<txt p=\"-700030 -1000030\">\n" // no number: nothing
           "<h>\n<c>-5 -5</c>\n<c>-6 -6"); // the file breaks off in an open line
    const std::vector<TLineSeen> s = Seen();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].Idf, 2) << "a \"v\" group makes the section a \"Vn\" line, which \"</sec>\" does not end";
    EXPECT_EQ(s[0].Lvl, 4);
    EXPECT_EQ(s[0].Points,
              (std::vector<TDPoint>{{1000000.25, 700000.5}, {1000001, 700001}, {1000002, 700002}}));
    EXPECT_EQ(s[1].Idf, 1);
    EXPECT_EQ(s[1].Points, (std::vector<TDPoint>{{1, 1}, {2, 2}}));
    EXPECT_EQ(s[2].Idf, 3);
    // The parentheses come off and survive as a flag, and the text from the underscore on is cut.
    EXPECT_EQ(s[2].Number, "123/4");
    EXPECT_TRUE(s[2].Brackets);
    EXPECT_EQ(s[2].Ku, 600008);
    EXPECT_EQ(s[3].Idf, 4);
    // "abc" holds no number; the label is kept with this one in its place.
    EXPECT_EQ(s[3].Number, "99990");
    EXPECT_NE(Protocol().find("%Načteno 2 linií"), std::string::npos) << Protocol();
}

} // namespace
} // namespace tarvo::test
