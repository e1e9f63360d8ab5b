/*
 * Runs the GML loader end to end: a document is unpacked or written to a file, loaded into a newly
 * opened drawing, and the resulting elements, pane messages and protocol are compared with
 * expected figures. The small text builders produce the GML, and the fixture turns each document
 * into one import, so a test can run several in a row. The last test skips the file import and
 * passes XML nodes straight to the routine that fills the point list.
 */
#include "import/tests/LoadFixture.h"

#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/xml/Xml.h"
#include "pointlists/SezObj0.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

namespace tarvo::test {
namespace {

using platform::TXmlNode;

constexpr uint16_t IdfPlocha = 1, IdfLinie = 2, IdfBod = 3;

// An outside sample file unpacked into the folder.
std::string Gunzip(const std::string& gz, const std::string& target) {
    const std::string bytes = ReadGzTestFile(gz);
    // ASSERT cannot be used in a function that returns a value, so after a failed read the import
    // still runs, on an empty file.
    EXPECT_FALSE(bytes.empty()) << gz;
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned.
    std::ofstream(target, std::ios::binary) << bytes;
    return target;
}

std::string Ruian(const std::string& name) {
    return std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/" + name;
}

// A GML document: the body under a root that declares the GML namespace.
std::string Gml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<c:Root xmlns:c=\"urn:c\" "
           "xmlns:gml=\"http://www.opengis.net/gml/3.2\">" +
           body + "</c:Root>";
}

// The text goes in unchanged, so a caller may pass two coordinates, three, or something that is no
// number, such as "bad".
std::string Point(const std::string& pos) {
    return "<gml:Point><gml:pos>" + pos + "</gml:pos></gml:Point>";
}

std::string Ring(const std::string& kind, const std::string& posList) {
    return "<gml:" + kind + "><gml:LinearRing><gml:posList>" + posList + "</gml:posList></gml:LinearRing></gml:" +
           kind + ">";
}

// A square ring of side a metres at (-x0, -y0) in the file's east-north order.
std::string Square(double x0, double y0, double a) {
    // The signs are flipped here, so callers give positive figures: Square(700010, 1000010, 20)
    // starts at "-700010.000000 -1000010.000000".
    auto p = [](double e, double n) { return std::to_string(-e) + " " + std::to_string(-n); };
    // The fifth position repeats the first, which closes the ring.
    return p(x0, y0) + " " + p(x0 + a, y0) + " " + p(x0 + a, y0 + a) + " " + p(x0, y0 + a) + " " + p(x0, y0);
}

class DataLoadGmlTest : public DataLoadTest {
protected:
    // One feature for each kind of geometry. The pens 5 and 6 and the number 42 are looked up
    // again by the tests to see that an element took them from its feature.
    std::vector<TFeatureRec> Features() const {
        TFeatureRec area = Feat(IdfPlocha, Fea_Area, "Lokalita A");
        area.dh.PenC = 5;
        area.dh.BruC = 6;
        TFeatureRec line = Feat(IdfLinie, Fea_Line, "x_1");
        line.dh.PenS = 3;
        TFeatureRec point = Feat(IdfBod, Fea_Point, "KRIZEK");
        point.MskT.M = 42;
        return {area, line, point};
    }

    void Import(const std::string& file, const std::string& rel = "N.QYD") {
        G.reset();
        OpenDrawing(Features(), rel);
        // Cleared after the drawing is opened and before the load, so that what is found there
        // afterwards comes from this import.
        Pom->Prn.clear();
        R().ReposLoadData(Dlp, file, R().GetFileName(),
                          [&](TAbstractRepos& s, const std::string& jmi, const std::string& jmo) {
                              Ld->Load(TImportLoader::Gml, s, jmi, jmo);
                          });
    }
    // Each document into a drawing of its own.
    void ImportText(const std::string& gml) {
        // The counter is raised here first, so file and drawing share a number: in1.gml goes with
        // N1.QYD.
        const std::string file = Path("in" + std::to_string(++Imports) + ".gml");
        std::ofstream(file, std::ios::binary) << gml;
        Import(file, "N" + std::to_string(Imports) + ".QYD");
    }
    int Imports = 0;
    // The pen colours of the elements of a type code, in order.
    std::vector<int> Colours(uint8_t typ) {
        // Keeps the order in which the elements are visited, so comparing the vector checks count,
        // order and colour at once.
        std::vector<int> c;
        ForEachElem([&](const TElemSeen& e) {
            if (e.Typ == typ)
                c.push_back(e.El->ColEl());
        });
        return c;
    }
};

TEST_F(DataLoadGmlTest, RegistryFileGivesItsFiguresAndGroups) {
    Import(Gunzip(Ruian("OB_UKSH.xml.gz"), Path("OB_UKSH.xml")));
    for (const char* line : {"Spuštěna analýza XML souboru...",
                             "Předběžný odhad počtu prvků - body: 3617, linie: 0, plochy: 3479",
                             "Rozpoznaná úroveň XML elementů odlišující typy prvků: 4",
                             "Hotovo - počet importovaných bodů: 3617, linií: 0, ploch: 3479",
                             "Nebyla nalezena žádná chyba.", "-------------------------------------------------"})
        EXPECT_TRUE(PaneHas(line)) << line;
    std::map<uint8_t, int> types;
    int rings = 0, colour0 = 0, kept = 0;
    ForEachElem([&](const TElemSeen& e) {
        ++types[e.Typ];
        if (e.Typ != 114)
            return;
        EXPECT_EQ(e.Idf, IdfPlocha);
        // AreaLines counts the outer ring too; taking off one ring for each of the 3479 areas
        // leaves the 48 holes.
        rings += e.El->AreaLines();
        // Both colours must be 0 to count. The 13 expected here and for the kept colours is also
        // how many numbers from 1 to 3479 leave 0, and how many leave 255, when divided by 256.
        colour0 += e.El->ColEl() == 0 && e.El->FColEl() == 0;
        kept += e.El->ColEl() == 5 && e.El->FColEl() == 6; // group 255 keeps the feature's colours
    });
    // Comparing the whole map also proves that no element of another type was created.
    EXPECT_EQ(types, (std::map<uint8_t, int>{{113, 3617}, {114, 3479}}));
    EXPECT_EQ(rings - 3479, 48); // holes
    EXPECT_EQ(colour0, 13);
    EXPECT_EQ(kept, 13);
    // The search is case-sensitive, so the success message with "chyba" in lower case would not
    // match.
    EXPECT_EQ(Protocol().find("Chyba"), std::string::npos);
}

TEST_F(DataLoadGmlTest, ChangeFileGivesItsEstimate) {
    Import(Gunzip(Ruian("ST_ZKSH.xml.gz"), Path("ST_ZKSH.xml")));
    EXPECT_TRUE(PaneHas("Předběžný odhad počtu prvků - body: 3, linie: 0, plochy: 1"));
    EXPECT_TRUE(PaneHas("Rozpoznaná úroveň XML elementů odlišující typy prvků: 4"));
}

TEST_F(DataLoadGmlTest, PositionBecomesTheDrawingPoint) {
    ImportText(Gml("<c:m>" + Point("-600000.5 -1100000.25 12.345") + "</c:m>"));
    int n = 0;
    ForEachElem([&](const TElemSeen& e) {
        // A failed ASSERT leaves only the lambda, before the count is raised.
        ASSERT_EQ(e.Typ, 113);
        EXPECT_EQ(e.Idf, IdfBod);
        const TDPoint p = e.El->XYD();
        // The axes swap and lose their minus: the second number, -1100000.25, becomes X and the
        // first, -600000.5, becomes Y.
        EXPECT_NEAR(p.X, 1100000.25, 0.005);
        EXPECT_NEAR(p.Y, 600000.5, 0.005);
        // The height 12.345 is 1234.5 hundredths and so ends as 1234; the 42 is the one set in
        // Features().
        TAbstSymbRec_N b;
        const TAbstSymbRecX raw = e.El->SymbRecX();
        std::memcpy(&b, raw.Raw, sizeof b);
        // Packed fields, compared by value: the height in centimetres, halves to even.
        EXPECT_EQ((std::vector<int>{b.s.Z, b.s.fn, b.s.Znb, b.s.p.Hmul, b.KK.K_O}),
                  (std::vector<int>{1234, 203, 42, 50, 8}));
        ++n;
    });
    // Without this count an empty drawing would pass, as the checks above would never run.
    EXPECT_EQ(n, 1);
}

TEST_F(DataLoadGmlTest, GroupsAndErrorsOfBuiltDocuments) {
    const std::string sq = Ring("exterior", Square(700000, 1000000, 10));
    const std::string line = "<gml:LineString><gml:posList>-1 -2 -3 -4</gml:posList></gml:LineString>";
    std::string big;
    for (int i = 0; i < 3000; ++i)
        big += std::to_string(-700000 - i * 0.01) + " -1000000 ";
    // Equal in value to the first position, so the ring is closed and has 3000 + 1 positions; an
    // open ring is not what causes the expected area error.
    big += "-700000 -1000000";
    struct Case {
        std::string name, body;
        int level;
        std::vector<int> points, lines, areas; // the colours
        std::string errors;                    // the error line, empty for none
    };
    // Colours follow groups, numbered separately for each kind of geometry. In "containers" the
    // third point lies in the second c:L and gets 2, yet both lines in that same c:L get 1, being
    // the first group with lines. At level 0 everything falls into group 1.
    const Case cases[] = {
        {"single-geometry members",
         "<c:m><c:f>" + Point("-1 -2") + "</c:f></c:m><c:m><c:f>" + Point("-3 -4") + "</c:f></c:m><c:m><c:f>" +
             line + "</c:f></c:m><c:m><c:f><gml:Polygon>" + sq + "</gml:Polygon></c:f></c:m>",
         0, {1, 1}, {1}, {1}, ""},
        {"containers",
         "<c:L><c:f>" + Point("-1 -2") + "</c:f><c:f>" + Point("-3 -4") + "</c:f></c:L><c:L><c:f>" + Point("-5 -6") +
             "</c:f><c:f>" + line + "</c:f><c:f>" + line + "</c:f></c:L>",
         2, {1, 1, 2}, {1, 1}, {}, ""},
        {"one position", "<c:m><gml:LineString><gml:posList>-1 -2</gml:posList></gml:LineString></c:m>", 0, {}, {},
         {}, "CHYBY - neimportované body: 0, linie: 1, plochy: 0"},
        {"3001 positions",
         "<c:m><gml:Polygon>" + Ring("exterior", big) + "</gml:Polygon>" + Point("bad") + "</c:m>", 0, {}, {}, {},
         "CHYBY - neimportované body: 1, linie: 0, plochy: 1"},
        {"lines over several lines",
         "<c:m><gml:LineString srsDimension=\"2\"><gml:posList>\n   -1 -2\n   -3 -4\n   -5 -6\n  </gml:posList>"
         "</gml:LineString></c:m>",
         0, {}, {1}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportText(Gml(c.body));
        EXPECT_TRUE(PaneHas("Rozpoznaná úroveň XML elementů odlišující typy prvků: " + std::to_string(c.level)));
        EXPECT_EQ(Colours(113), c.points);
        EXPECT_EQ(Colours(115), c.lines);
        EXPECT_EQ(Colours(114), c.areas);
        EXPECT_TRUE(PaneHas(c.errors.empty() ? "Nebyla nalezena žádná chyba." : c.errors));
        // Line breaks and indentation inside posList only separate numbers, so three rows give
        // three vertices.
        if (c.name == "lines over several lines")
            ForEachElem([&](const TElemSeen& e) { EXPECT_EQ(e.Vertices, 3); });
    }
}

TEST_F(DataLoadGmlTest, FailedOuterRingLeavesTheHoleAsTheArea) {
    // The outer ring is not closed; its first hole becomes the area's ring.
    ImportText(Gml("<c:m><gml:Polygon>" + Ring("exterior", "-700000 -1000000 -700100 -1000000 -700100 -1000100") +
                   Ring("interior", Square(700010, 1000010, 20)) + "</gml:Polygon></c:m>"));
    int n = 0;
    ForEachElem([&](const TElemSeen& e) {
        ASSERT_EQ(e.Typ, 114);
        EXPECT_EQ(e.El->AreaLines(), 1);
        // The hole's side is 20, hence 400; the sign of the area is left out of the check.
        EXPECT_NEAR(std::fabs(e.El->ComputeArea()), 400, 1e-6);
        ++n;
    });
    EXPECT_EQ(n, 1);
    // The area still counts as imported although its outer ring was refused.
    EXPECT_TRUE(PaneHas("Hotovo - počet importovaných bodů: 0, linií: 0, ploch: 1"));
}

TEST_F(DataLoadGmlTest, FaultyDocumentIsReportedAndKeepsTheDrawing) {
    const std::string secret = Path("secret.txt");
    // The file exists and holds a valid position, so if the entity were expanded a point could
    // appear and the zero count below would catch it.
    std::ofstream(secret) << "-5 -6";
    const std::string cases[] = {
        Gml("<c:m>" + Point("-1 -2") + "</c:m><c:m>"),
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY e SYSTEM \"" + secret +
            "\">]>\n<r xmlns:gml=\"http://www.opengis.net/gml/3.2\"><gml:Point><gml:pos>&e;</gml:pos></gml:Point></r>",
    };
    for (const std::string& gml : cases) {
        ImportText(gml);
        EXPECT_NE(Protocol().find("Chyba při importu GML souboru."), std::string::npos) << gml;
        // The first document has a good point ahead of the unclosed element, so zero shows that
        // nothing read before the fault stays in the drawing.
        EXPECT_EQ(CountElems(), 0) << gml;
        EXPECT_TRUE(platform::FileExists(platform::ChangeFileExt(R().GetFileName(), R().Seznam_Ext())));
    }
}

// Points of the list: a record without a point part is numbered from the list's next number in survey
// record 50001, and the list moves on past it.
TEST_F(DataLoadGmlTest, PointsGoToTheListInSurveyRecord50001) {
    // Import is not used here, so the drawing and its list have to be prepared before the first
    // point is passed in.
    OpenDrawing(Features(), "B.QY15");
    Ld->ZalozSeznam(R());
    R().TestOpenSez(false, 0);
    platform::TXmlDocument doc;
    doc.LoadFromMemory(Gml("<gml:pointProperty>" + Point("-600000.5 -1100000.25 12.5") + "</gml:pointProperty>" +
                           "<gml:pointProperty/>"));
    std::vector<TXmlNode> nodes;
    // Only elements are kept, so the indexes 0 and 1 below stay right even if text is put between
    // the two properties.
    for (TXmlNode n : doc.DocumentElement().ChildNodes())
        if (n.IsElement())
            nodes.push_back(n);
    TDSezRec_2 a{}, b{}, c{};
    EXPECT_GE(Ld->gmlPridejBodDoSeznamu(nodes[0], a, "první"), 0);
    // The same node a second time is not merged with the first: it gets the next number, 2.
    EXPECT_GE(Ld->gmlPridejBodDoSeznamu(nodes[0], b, {}), 0);
    EXPECT_EQ(Ld->gmlPridejBodDoSeznamu(nodes[1], c, {}), -1) << "a property without a point";
    EXPECT_EQ((std::vector<int>{a.CbN.c15().Zpmz(), a.CbN.c15().vcb, b.CbN.c15().Zpmz(), b.CbN.c15().vcb}),
              (std::vector<int>{50001, 1, 50001, 2}));
    TXyzObj0& list = *R().XSezObj;
    // The lookup makes the found point the current one, which ActBod then reads, so the test must
    // stop if it fails.
    ASSERT_TRUE(list.GetBodPresne(a.CbN));
    EXPECT_NEAR(list.XYZData()->ActBod->FBod().XY.X, 1100000.25, 1e-6);
    EXPECT_NEAR(list.XYZData()->ActBod->FBod().XY.Y, 600000.5, 1e-6);
    // The list keeps the height as the file gives it, 12.5, not in hundredths as the drawing
    // element does.
    EXPECT_NEAR(list.XYZData()->ActBod->FBod().Z, 12.5, 1e-6);
}

} // namespace
} // namespace tarvo::test
