// GSI words of points, GSI lines decoded, and the total-station sub-page's GSI and Topcon files.
#include "ExportKit.h"

#include "foundation/SIGLIB_CodePage.h"
#include "transform/pointexport/LeicaZap.h"
#include "transform/pointexport/MpExport.h"

#include <fstream>
#include <sstream>

namespace tarvo::test {
namespace {

TEST(LeicaZap, PointBlocksInGsi8AndGsi16) {
    struct Case {
        bool gsi16;
        double y, x, z;
        bool jeZ;
        const char* block;
    };
    // Coordinates are counted in thousandths: 600000.123 becomes 600000123, which fits in sixteen
    // digits, while GSI 8 keeps only the last eight, 00000123. Word 81 carries Y and word 82 X,
    // though TDPoint takes X first. The last two cases show that jeZ, not the value of z, decides
    // whether word 83 is written.
    const Case cases[] = {
        {true, 600000.123, 1100000.456, 250.5, true,
         "*110001+0000000000001234 81..10+0000000600000123 82..10+0000001100000456 83..10+0000000000250500 "},
        {false, 600000.123, 1100000.456, 250.5, true,
         "110001+00001234 81..10+00000123 82..10+00000456 83..10+00250500 "},
        {false, -12.5, 3, -1.5, true, "110001+00001234 81..10-00012500 82..10+00003000 83..10-00001500 "},
        {false, 1, 2, 0, true, "110001+00001234 81..10+00001000 82..10+00002000 83..10+00000000 "},
        {false, 1, 2, 7, false, "110001+00001234 81..10+00001000 82..10+00002000 "},
    };
    for (const Case& c : cases) {
        TLeicaZap z;
        z.StartEncoder(c.gsi16, 0, 2);
        EXPECT_EQ(z.EncodeCbXYZ("1234", TDPoint{c.x, c.y}, c.jeZ, c.z), c.block);
        // BlNum is the number of the next block, so it is 2 after one block.
        EXPECT_EQ(z.BlNum(), 2);
    }
    TLeicaZap z;
    z.StartEncoder(false, 0, 2);
    EXPECT_EQ(z.EncodeCbXYZ("123456789012", TDPoint{0, 0}, false, 0).substr(0, 15), "110001+56789012")
        << "GSI 8 keeps the last eight characters";
    z.StartEncoder(true, 0, 2);
    EXPECT_EQ(z.EncodeCbXYZ("12345678901234567890", TDPoint{0, 0}, false, 0).substr(0, 24),
              "*110001+1234567890123456")
        << "GSI 16 the first sixteen";
    // The call above used block 1 and the loop uses 2 to 9999, so the next block is 10000. Its
    // number widens the word to five digits instead of being cut to four.
    for (int i = 2; i < 10000; ++i)
        z.EncodeCbXYZ("1", TDPoint{0, 0}, false, 0);
    EXPECT_EQ(z.EncodeCbXYZ("1", TDPoint{0, 0}, false, 0).substr(0, 8), "*1110000") << "block 10000 whole";
}

TEST(LeicaZap, UnitsAndTextLines) {
    // Columns are the distance and angle settings, the units per metre and per radian, and the two
    // unit characters. For gon, 200/π times 10000 gives 636619.77. Distance setting 3 and angle
    // settings 9 and 1 fall back to the results of 0 and 2.
    const std::tuple<int32_t, int32_t, double, double, char, char> units[] = {
        {0, 2, 1000, 636619.7723675814, '0', '2'},   {1, 3, 3280.8333290409096, 572957.7951308232, '1', '3'},
        {6, 4, 10000, 572957.7951308232, '6', '4'},  {7, 5, 32808.3332904091, 1018591.6357881301, '7', '5'},
        {8, 9, 100000, 636619.7723675814, '8', '2'}, {3, 1, 1000, 636619.7723675814, '0', '2'},
    };
    for (const auto& [d, u, nd, nu, cd, cu] : units) {
        TLeicaZap z;
        z.StartEncoder(false, d, u);
        EXPECT_EQ(z.nD(), nd) << d;
        EXPECT_EQ(z.nU(), nu) << u;
        EXPECT_EQ(z.TypD(), cd) << d;
        EXPECT_EQ(z.TypU(), cu) << u;
        EXPECT_EQ(z.BlNum(), 1);
    }
    TLeicaZap z;
    EXPECT_EQ(z.BlNum(), 0);
    z.StartEncoder(false, 0, 2);
    // Fields are split at runs of spaces, and text after the height is ignored.
    EXPECT_EQ(z.EncodeBodStr("  1234  600000.123 1100000.456  250.5 x "),
              "110001+00001234 81..10+00000123 82..10+00000456 83..10+00250500 ");
    EXPECT_EQ(z.EncodeBodStr("5 1 2"), "110002+00000005 81..10+00001000 82..10+00002000 ");
    // Lines with too few fields or with a coordinate that is no number give an empty text and use
    // up no block number, so two good lines leave BlNum at 3.
    EXPECT_EQ(z.EncodeBodStr("5 1"), "");
    EXPECT_EQ(z.EncodeBodStr("5 1 dva"), "");
    EXPECT_EQ(z.BlNum(), 3);
}

TEST(LeicaZap, LinesDecodedIntoTheBlock) {
    TLeicaZap z;
    // The result is the number of words read. In the first word, 11 marks a point block and 0012
    // is the block number; unit digit 0 stands for thousandths, so 00600000 is read as 600.0.
    ASSERT_EQ(z.DecodeBlok("110012+00001234 81..10+00600000 82..10-01100000"), 3);
    EXPECT_EQ(z.Bl.BNum, 12);
    EXPECT_EQ(z.Bl.TypP, 2);
    EXPECT_EQ(z.Bl.LenP, 0);
    EXPECT_EQ(std::string(z.Bl.p[0].Id, 8), "00001234");
    EXPECT_EQ(z.Bl.p[1].Ind, 81);
    EXPECT_EQ(z.Bl.p[1].Inf, 1);
    EXPECT_NEAR(z.Bl.p[1].Val, 600.0, 1e-9);
    EXPECT_NEAR(z.Bl.p[2].Val, -1100.0, 1e-9);

    ASSERT_EQ(z.DecodeBlok("*110003+0000000000000077 21.322+0000000020000000 87..10+0000000000001500 "
                           "83..16+0000000000025000"),
              4);
    EXPECT_EQ(z.Bl.LenP, 1);
    EXPECT_EQ(z.Bl.TypP, 1 | 2 | 4);
    EXPECT_EQ(std::string(z.Bl.p[0].Id, 16), "0000000000000077");
    // One count is 0.00001 gon, so 20000000 is 200 gon, or π.
    EXPECT_NEAR(z.Bl.p[1].Val, 20000000 * 1.5707963267948966e-07, 1e-12) << "gon to radians";
    // Word 87 counts towards the result of 4 but takes no place in p, so the height follows the
    // angle directly.
    EXPECT_EQ(z.Bl.p[2].Ind, 83) << "the other word is only counted";
    EXPECT_NEAR(z.Bl.p[2].Val, 2.5, 1e-12) << "tenths of a millimetre";

    EXPECT_EQ(z.DecodeBlok("410001+00000012 42....+0000ABCD"), 2) << "a code block counts its words";
    // Zero words means a refused line: empty, a remark, a first word that is neither 11 nor 41, a
    // letter in the block number, an unknown unit digit, or a stray first character.
    for (const char* refused : {"", "; poznámka", "# x", "210001+00001234", "1100A1+00001234",
                                "110001+00001234 81..19+00600000", "x10001+00001234"})
        EXPECT_EQ(z.DecodeBlok(refused), 0) << refused;
}

class TotalStation : public ExportFixture {
protected:
    // Runs the export as the sub-page does, Priprav before Zapis, and reads the file back. Binary
    // mode keeps the line ends as written, and only lines ended by CR LF are returned, so a wrong
    // or absent line end fails the comparison.
    std::vector<std::string> Lines(TMpExport& e) {
        const std::string out = Path("out.gsi");
        EXPECT_TRUE(e.Priprav(etTotalni, 1, [](auto&, auto&) { return true; }));
        e.Zapis(etTotalni, out);
        std::ifstream f(out, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        std::vector<std::string> lines;
        std::string t = AnsiToUtf8(ss.str()), l;
        for (size_t a = 0, b; (b = t.find("\r\n", a)) != std::string::npos; a = b + 2)
            lines.push_back(t.substr(a, b - a));
        return lines;
    }
    // The expected number comes from the list's own print form, so the test does not depend on how
    // the list formats it.
    std::string N(uint16_t bo) {
        return List->TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, bo, 0)));
    }
};

TEST_F(TotalStation, GsiNumbersByTheListAndTopconByTheChosenMode) {
    TBodSpec a(84, 1, 600000.123, 1100000.456);
    a.z = 250.5;
    MakeList({a, TBodSpec(84, 2, 1000, 2000)}, "body.XYZ");
    TMpExport e;
    e.WmSeznam(List.get());
    for (const int32_t typ : {0, 1}) {
        e.TotalTyp = typ;
        // Set to another mode before each run, so that the check for 0 below proves that the GSI
        // export changes it.
        e.ctyp = 2;
        TLeicaZap z;
        z.StartEncoder(typ == 1, 0, 2);
        const std::string first = z.EncodeCbXYZ(N(1), TDPoint{1100000.456, 600000.123}, true, 250.5);
        // The second point has Z 0, yet its word 83 is expected as well.
        const std::string second = z.EncodeCbXYZ(N(2), TDPoint{2000, 1000}, true, 0);
        EXPECT_EQ(Lines(e), (std::vector<std::string>{first, second})) << typ;
        EXPECT_EQ(e.ctyp, 0) << "GSI numbers in mode 0";
    }
    e.TotalTyp = 2;
    e.desmist = 2;
    // Topcon lines carry Y before X with reversed signs, rounded to desmist places: 1100000.456
    // becomes -1100000.46. The height keeps its sign.
    EXPECT_EQ(Lines(e), (std::vector<std::string>{N(1) + ",-600000.12,-1100000.46,250.50,3,",
                                                  N(2) + ",-1000.00,-2000.00,0.00,3,"}));
}

} // namespace
} // namespace tarvo::test
