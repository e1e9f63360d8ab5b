// LandXML, KML and GPX points: well-formed documents as xmllint and GDAL read them, the coordinate orders,
// notes as text, and ETRF2000 positions.
#include "ExportKit.h"

#include "foundation/DSysUtil_Numbers.h" // StupneZRad
#include "foundation/tests/TestFolders.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/testsupport/TestFiles.h"
#include "transform/EtrfKro.h"
#include "transform/pointexport/MpExport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo::test {
namespace {

// The tests write one format with Soubor and search the returned text; MakeList of the base
// fixture has to come before N and before the export, since both use List.
class ExportXml : public ExportFixture {
protected:
    // The factory installed by Grid is global and captures this fixture, so it is taken back here;
    // left in place, a later test would call into a destroyed object.
    ~ExportXml() override { SetEtrfKroFactory(nullptr); }
    std::string Soubor(TMpExport& e, int32_t sub, const std::string& name) {
        const std::string out = Path(name);
        EXPECT_TRUE(e.Priprav(sub, 1, [](auto&, auto&) { return true; }));
        e.Zapis(sub, out);
        // Binary mode keeps the CRLF line ends, which several expectations compare literally.
        std::ifstream f(out, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
    // twice in "aaa".
    static size_t Count(const std::string& s, const std::string& what) {
        size_t n = 0;
        for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
            ++n;
        return n;
    }
    // Installs the factory only when both the grid and the geoid file are there; on false nothing
    // has changed and the calling test skips itself.
    bool Grid() {
        if (!std::filesystem::exists(Grids + "/" + GridTiffName) ||
            !std::filesystem::exists(Grids + "/" + GeoidTiffName))
            return false;
        SetEtrfKroFactory([this](uint32_t v) {
            return std::make_unique<TEtrfKro2000>(v, TEtrfKroFiles{{Grids}, Cache.Path, {}});
        });
        return true;
    }
    // Takes the printed number from the list itself, so the expected names follow its number
    // format instead of a literal.
    std::string N(uint16_t bo) {
        return List->TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, bo, 0)));
    }
    TTestDir Cache;
};

TEST_F(ExportXml, LandXmlInTheChosenOrder) {
    TBodSpec a(84, 1, 742805.793, 1043009.538);
    a.z = 255.111;
    a.pozn = "a<b&c'";
    TBodSpec b(84, 2, 742800, 1043000), c(84, 3, 742810, 1043010);
    c.pozn = "šachta\tstará";
    MakeList({a, b, c});
    TMpExport e;
    e.WmSeznam(List.get());
    const std::string x = Soubor(e, etLandXml, "out.xml");
    // The tool's messages are joined to its output, so "ok" alone means both a zero exit code and
    // no warning.
    EXPECT_EQ(RunTool("xmllint --noout '" + Path("out.xml") + "' 2>&1 && echo ok"), "ok\n");
    EXPECT_NE(x.find("<CgPoints name=\"BODY\">\r\n"), std::string::npos);
    // TBodSpec takes Y before X, while the default order writes X, Y, height with both coordinates
    // negated: 742805.793, 1043009.538 becomes -1043009.538 -742805.793.
    EXPECT_NE(x.find("<CgPoint name=\"" + N(1) +
                     "\" desc=\"a&lt;b&amp;c&apos;\" >-1043009.538 -742805.793 255.111</CgPoint>\r\n"),
              std::string::npos)
        << x;
    EXPECT_NE(x.find("desc=\"\" >-1043000.000 -742800.000 0.000<"), std::string::npos) << "no note";
    // A literal tab in an attribute would be read back as a space by any XML parser, hence the
    // character reference.
    EXPECT_NE(x.find("desc=\"šachta&#9;stará\""), std::string::npos) << "UTF-8, the tab kept";
    EXPECT_TRUE(x.ends_with("</CgPoints>\r\n</LandXML>\r\n"));
    EXPECT_NE(x.find(" xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.0 "
                     "http://www.landxml.org/schema/LandXML-1.0/LandXML-1.0.xsd\" "),
              std::string::npos);
    EXPECT_NE(x.find(" manufacturerURL=\"\"/>"), std::string::npos);
    // The other order puts Y first and drops the minus signs.
    e.RGXmlXY = 1;
    EXPECT_NE(Soubor(e, etLandXml, "yx.xml").find(">742805.793 1043009.538 255.111<"), std::string::npos);
}

// "Bez čísla bodu" gives every point an empty name in the three formats; a blank document name is left out.
TEST_F(ExportXml, WithoutNumbersTheNamesAreEmpty) {
    if (!Grid())
        GTEST_SKIP() << "no outside test data";
    MakeList({TBodSpec(84, 1, 742805.793, 1043009.538), TBodSpec(84, 2, 742900, 1043100)});
    TMpExport e;
    e.WmSeznam(List.get());
    e.ctyp = 3;
    e.Gpx = {"  ", "", false, false};
    EXPECT_EQ(Count(Soubor(e, etLandXml, "out.xml"), "<CgPoint name=\"\" "), 2u);
    EXPECT_EQ(Count(Soubor(e, etKml, "out.kml"), "<name></name>"), 2u);
    const std::string gpx = Soubor(e, etGpx, "out.gpx");
    // Two points account for both names; a name written for the document would make it three.
    EXPECT_EQ(Count(gpx, "<name>"), 2u) << "the waypoints' only: " << gpx;
    EXPECT_EQ(Count(gpx, "<name></name>"), 2u) << gpx;
}

TEST_F(ExportXml, KmlAndGpxNeedTheTransformersTables) {
    MakeList({TBodSpec(84, 1, 742805.793, 1043009.538)});
    TMpExport e;
    e.WmSeznam(List.get());
    // A transformer made without any files stands for an installation that lacks the tables.
    SetEtrfKroFactory([](uint32_t) { return std::make_unique<TEtrfKro2000>(); });
    for (const int32_t sub : {etKml, etGpx}) {
        EXPECT_THROW(e.Priprav(sub, 1, {}), ETransfError) << sub;
        // Zapis has to refuse by itself, since a caller may reach it without Priprav.
        EXPECT_THROW(e.Zapis(sub, Path("bez.kml")), ETransfError) << "also without the preparation";
    }
}

TEST_F(ExportXml, KmlAndGpxReadBackByGdal) {
    if (!Grid())
        GTEST_SKIP() << "no outside test data";
    TBodSpec praha(84, 1, 742805.793, 1043009.538);
    praha.z = 255.111;
    praha.pozn = "a<b&c'";
    TBodSpec nula(84, 2, 742900, 1043100);
    nula.pozn = "Žižkov";
    MakeList({praha, nula});
    TMpExport e;
    e.WmSeznam(List.get());
    e.Gpx = {"  Akce  ", " ", true, true};
    // tm_year counts from 1900 and tm_mon from 0, so 127, 0, 4 and 8 hours give 2027-01-04 08:00.
    platform::ClockCtx().Utc = [] {
        std::tm t{};
        t.tm_year = 127;
        t.tm_mon = 0;
        t.tm_mday = 4;
        t.tm_hour = 8;
        return t;
    };
    const std::string kml = Soubor(e, etKml, "out.kml"), gpx = Soubor(e, etGpx, "out.gpx");
    EXPECT_EQ(RunTool("xmllint --noout '" + Path("out.kml") + "' '" + Path("out.gpx") + "' 2>&1 && echo ok"),
              "ok\n");
    // The clock is shared by the whole program, so it is put back once both files are written,
    // before the skip below can leave the test.
    platform::ClockCtx().Reset();
    EXPECT_NE(gpx.find("  <name>  Akce  </name>\r\n"), std::string::npos) << "as typed";
    EXPECT_NE(gpx.find("  <time>2027-01-04T08:00:00Z</time>\r\n"), std::string::npos)
        << "the program's clock";
    EXPECT_EQ(gpx.find("<desc> </desc>"), std::string::npos) << "a blank description is left out";
    EXPECT_EQ(Count(gpx, "<ele>"), 1u) << "no height for Z 0";
    EXPECT_NE(gpx.find("<cmt>a&lt;b&amp;c&apos;</cmt>"), std::string::npos);
    EXPECT_NE(kml.find("<description>Žižkov</description>"), std::string::npos);
    // Only the reading back depends on GDAL; the checks above have already run without it.
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    const std::string k = RunTool("ogrinfo -ro -al '" + Path("out.kml") + "' 2>&1");
    EXPECT_NE(k.find("Layer name: Seznam souřadnic"), std::string::npos) << k;
    EXPECT_EQ(Count(k, "POINT Z ("), 2u) << k;
    EXPECT_NE(k.find("description (String) = a<b&c"), std::string::npos) << k;
    const std::string g = RunTool("ogrinfo -ro '" + Path("out.gpx") + "' waypoints 2>&1");
    EXPECT_EQ(Count(g, "POINT ("), 2u) << g;
    EXPECT_NE(g.find("cmt (String) = a<b&c"), std::string::npos) << g;
    double B = 0, L = 0, H = 0;
    TMpExport::BodNaEtrf(TDPoint{1043009.538, 742805.793}, 255.111, B, L, H);
    // A tolerance of 1e-8 degree is about one millimetre in latitude.
    EXPECT_NEAR(B * StupneZRad, 50.0875, 1e-8);
    EXPECT_NEAR(L * StupneZRad, 14.4213, 1e-8);
    // The expected position comes from BodNaEtrf with the same eight decimals, which ties the
    // written waypoint to the values checked just above.
    EXPECT_NE(
        gpx.find(platform::Format(" <wpt lat=\"%0.8f\" lon=\"%0.8f\">", {B * StupneZRad, L * StupneZRad})),
        std::string::npos)
        << gpx;
}

} // namespace
} // namespace tarvo::test
