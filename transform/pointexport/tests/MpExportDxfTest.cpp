// DXF points: the header's extent, the layer tables of both kinds, the number and height texts, and the
// file as GDAL reads it.
#include "ExportKit.h"

#include "platform/Format.h"
#include "platform/testsupport/TestFiles.h"
#include "transform/pointexport/MpExport.h"

#include <fstream>
#include <sstream>

namespace tarvo::test {
namespace {

// Prepares a DXF export with TMpExport, writes it to a file and checks that file as raw pairs of
// group code and value. Soubor runs Priprav and then Zapis and returns the lines. Entities finds
// where the entity section begins, so that a test can split the lines into head and entities.
// Values then collects what stands under one code in such a slice. The options in e.Dxf stay set
// between exports, so the later checks of a test build on the earlier ones.
class ExportDxf : public ExportFixture {
protected:
    // The file's lines, without CR LF.
    std::vector<std::string> Soubor(TMpExport& e) {
        const std::string out = Path("out.dxf");
        EXPECT_TRUE(e.Priprav(etDxf, 1, [](auto&, auto&) { return true; }));
        e.Zapis(etDxf, out);
        std::ifstream f(out, std::ios::binary);
        std::vector<std::string> r;
        for (std::string l; std::getline(f, l);)
            r.push_back(l.ends_with('\r') ? l.substr(0, l.size() - 1) : l);
        return r;
    }
    // The values that follow each line equal to code after the line equal to section.
    static std::vector<std::string> Values(const std::vector<std::string>& lines, const std::string& code,
                                           size_t from = 0) {
        std::vector<std::string> v;
        // The step of two keeps i on code lines, so a value that looks like a code is never taken
        // for one. A slice must therefore begin on a code line, and the code must be given with
        // its padding, as in " 10".
        for (size_t i = from; i + 1 < lines.size(); i += 2)
            if (lines[i] == code)
                v.push_back(lines[i + 1]);
        return v;
    }
    static size_t Entities(const std::vector<std::string>& lines) {
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == "  2" && lines[i + 1] == "ENTITIES")
                return i + 2;
        // Without an entity section the result is the end of the lines, and a slice from there is
        // empty.
        return lines.size();
    }
};

TEST(DxfCislo, TheLastDigitsWithoutLeadingZeros) {
    // The digits are cut first and the zeros dropped after: the last four of 123400056 are 0056,
    // which gives 56. Zero digits asked for, or a text shorter than asked, leaves the text whole.
    // A tail of 000 gives 00, not an empty text.
    const std::tuple<const char*, int32_t, const char*> cases[] = {{"123400056", 4, "56"},
                                                                   {"123400056", 0, "123400056"},
                                                                   {"12", 4, "12"},
                                                                   {"1000", 3, "00"},
                                                                   {"98765", 3, "765"}};
    for (const auto& [text, n, out] : cases)
        EXPECT_EQ(TMpExport::OrezCislo(text, n), out) << text << " " << n;
}

TEST_F(ExportDxf, FixedLayersTextsAndTheStoredExtent) {
    TBodSpec a(84, 1, 1000.25, 2000.25);
    a.z = 251.37;
    TBodSpec b(84, 2, 1100, 2100);
    MakeList({a, b});
    TMpExport e;
    e.WmSeznam(List.get());
    e.Dxf.VysPred = 1;
    e.Dxf.Body = "body";
    const std::vector<std::string> l = Soubor(e);
    // The comparison below steps back four lines from the end, so there must be that many.
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(l.end() - 4, l.end()),
              (std::vector<std::string>{"  0", "ENDSEC", "  0", "EOF"}));
    EXPECT_EQ(l[7], "AC1006");
    const size_t ent = Entities(l);
    // The head still holds the pair that names ENTITIES, which is why that name closes the list of
    // code 2 values below.
    const std::vector<std::string> head(l.begin(), l.begin() + ptrdiff_t(ent));
    // $EXTMIN, $EXTMAX, $LIMMIN, $LIMMAX after $INSBASE's 0.0: X from the points' X, Y from their Y.
    EXPECT_EQ(Values(head, " 10"), (std::vector<std::string>{"0.0", "1999", "2101", "1950", "2150"}));
    // Extent and limits are whole numbers, one and fifty beyond the points: 1000.25 gives 999 and
    // 950, 1100 gives 1101 and 1150.
    EXPECT_EQ(Values(head, " 20"), (std::vector<std::string>{"0.0", "999", "1101", "950", "1150"}));
    EXPECT_EQ(Values(head, "  2"),
              (std::vector<std::string>{"HEADER", "TABLES", "LAYER", "BODY", "CISLO", "VYSKA", "ENTITIES"}));
    EXPECT_EQ(Values(head, " 62"), (std::vector<std::string>{"     7", "     5", "     2"}));
    const std::vector<std::string> ents(l.begin() + ptrdiff_t(ent), l.end());
    EXPECT_EQ(Values(ents, "  8"), (std::vector<std::string>{"BODY", "CISLO", "VYSKA", "BODY", "CISLO"}))
        << "no height text for height 0";
    const double hv = 1.7; // 1.7 mm at 1:1000
    // Index 0 is the number's text, index 1 the height's. With one digit kept before the decimals
    // and a blank for the point, 251.37 becomes "1 37".
    EXPECT_EQ(Values(ents, "  1")[1], "1 37");
    EXPECT_EQ(Values(ents, " 10")[2], platform::Format("%0.3f", {2000.25 - 1.3 * hv}));
    // The number's text moves down by 1.1 text heights: 1000.25 - 1.87 = 998.380.
    EXPECT_EQ(Values(ents, " 20")[1], platform::Format("%0.3f", {1000.25 - 1.1 * hv})) << "below the height";
    EXPECT_EQ(Values(ents, " 40")[1], "1.7");

    e.Dxf.VysZa = 0;
    e.Dxf.VysPred = 0;
    e.Dxf.Vyska = false;
    e.Dxf.MistCis = 4;
    const std::vector<std::string> l2 = Soubor(e);
    const std::vector<std::string> t(l2.begin() + ptrdiff_t(Entities(l2)), l2.end());
    EXPECT_EQ(Values(t, "  1"),
              (std::vector<std::string>{
                  " " + TMpExport::OrezCislo(
                            List->TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, 1, 0))), 4),
                  " " + TMpExport::OrezCislo(
                            List->TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, 2, 0))), 4)}));
    // With heights off, the number is not moved down and stays at the point's own 1000.250.
    EXPECT_EQ(Values(t, " 20")[1], platform::Format("%0.3f", {1000.25})) << "beside no height";
    e.Dxf.Vyska = true;
    // A name of blanks alone counts as none, and Priprav already refuses it.
    e.Dxf.Body = "  ";
    EXPECT_THROW(e.Priprav(etDxf, 1, {}), platform::Exception) << "a layer needs a name";
}

TEST_F(ExportDxf, EachGroupItsLayersAndGdalReadsThem) {
    TBodSpec a(12, 1, 1000, 2000), b(12, 2, 1020, 2020), c(15, 1, 1010, 2010);
    a.z = b.z = c.z = 250.5;
    MakeList({a, b, c});
    TMpExport e;
    e.WmSeznam(List.get());
    e.Dxf.Skupiny = true;
    const std::vector<std::string> l = Soubor(e);
    const size_t ent = Entities(l);
    const std::vector<std::string> head(l.begin(), l.begin() + ptrdiff_t(ent));
    const std::string g12 = std::to_string(TXyzObj0::PredcisliK(MakeCisloBoduM2(-1, 6930, 12, 1, 0)));
    const std::string g15 = std::to_string(TXyzObj0::PredcisliK(MakeCisloBoduM2(-1, 6930, 15, 1, 0)));
    // The list keeps its points by number: the groups in that order.
    EXPECT_EQ(Values(head, "  2"),
              (std::vector<std::string>{"HEADER", "TABLES", "LAYER", g12, g12 + "C", g12 + "V", g15,
                                        g15 + "C", g15 + "V", "ENTITIES"}));
    // Two groups with three layers each, for the point, its number and its height, make 6.
    EXPECT_EQ(Values(head, " 70")[6], "     6") << "the table's count";
    // The skip leaves the test here, after the checks of the raw lines have run.
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    const std::string info = RunTool("ogrinfo -ro -al '" + Path("out.dxf") + "' 2>&1");
    const auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t p = info.find(what); p != std::string::npos; p = info.find(what, p + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("POINT ("), 9u) << "points and their two texts";
    // The line end in the searched text keeps the group's C and V layers from being counted with
    // its point layer.
    EXPECT_EQ(count("Layer (String) = " + g12 + "\n"), 2u) << info;
    EXPECT_EQ(count("Layer (String) = " + g15 + "\n"), 1u) << info;
    EXPECT_EQ(count("Layer (String) = " + g15 + "V\n"), 1u) << info;
    EXPECT_EQ(count("Text (String) = 250 50"), 3u) << info;
}

} // namespace
} // namespace tarvo::test
