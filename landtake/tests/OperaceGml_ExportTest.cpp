// GML built from drawing elements and written: the numbers, the element names and namespaces of each
// writer, and a written file read back by our readers and by GDAL's GML driver.
#include "landtake/OperaceGml.h"

#include "foundation/tests/TestFolders.h"
#include "platform/testsupport/TestFiles.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using platform::TXmlBuilder;
using platform::TXmlDocument;
using platform::TXmlElement;
using platform::TXmlNode;
using test::Full;

const std::string Gml = "http://www.opengis.net/gml/3.2";

TEST(OperaceGmlExport, CoordinatesRoundToHundredthsHalvesToEven) {
    // 0.125 and 0.375 are exact in binary, so they are true halves: 0.125 goes down to 0.12 and
    // 0.375 up to 0.38, the even last digit in both cases. A negative value that rounds to zero
    // loses its sign, as -0.004 shows, so no "-0.00" gets into a file.
    const std::pair<double, const char*> cases[] = {
        {0.125, "0.12"},    {0.375, "0.38"},           {-0.125, "-0.12"},          {2.5, "2.50"},
        {-0.004, "0.00"},   {-744000.5, "-744000.50"}, {1045000.25, "1045000.25"}, {0.0049, "0.00"},
        {12.3456, "12.35"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatSouradnice(value), text) << value;
}

// The writers' text under a root of no namespace, the root included.
class Writing : public ::testing::Test {
protected:
    // The root is made at the first call and handed out again later, so several exports in one
    // test end up one after another under the same root.
    TXmlElement Root() { return B.Root() ? B.Root() : B.CreateRoot("r"); }
    std::string Written() {
        std::string s = B.SaveToMemory();
        // Cuts off what the builder writes before the root. The end is searched for afterwards, in
        // the shortened text; 4 is the length of "</r>". The root must have content, so that a
        // separate closing tag is written.
        s.erase(0, s.find("<r"));
        s.erase(s.rfind("</r>") + 4);
        return s;
    }
    TXmlBuilder B;
    // The same URI declared in two ways, as the default namespace and under the prefix gml. The
    // expected texts show which of the two a writer used.
    const std::string Ns = "xmlns=\"" + Gml + "\"", NsGml = "xmlns:gml=\"" + Gml + "\"";
};

TEST_F(Writing, PointPropertyInBothNamingsAndForms) {
    TGmlPointProp p;
    // The height is set from the start, but jeZ decides whether it is written: the first export
    // gives two numbers and srsDimension 2, and the second, after jeZ is set, three numbers.
    p.bod = {1045000.25, 744000.5, 312.5};
    // The flags true, false give East-North, so X and Y are swapped and negated, together with
    // srsName and a prefixed pos. The flags false, true below give X and Y as they are, no srsName
    // and no prefix on pos.
    p.exportGml(Root(), true, false, "P.1");
    p.jeZ = true;
    p.exportGml(Root(), false, true, "");
    // The property is in the namespace by its URI either way; "gml:" is declared where first used.
    EXPECT_EQ(Written(), "<r><pointProperty " + Ns + "><Point " + NsGml +
                             " gml:id=\"P.1\" srsDimension=\"2\" srsName=\"EPSG:5514\">"
                             "<gml:pos>-744000.50 -1045000.25</gml:pos></Point></pointProperty>"
                             "<pointProperty " +
                             Ns +
                             "><Point srsDimension=\"3\"><pos>1045000.25 744000.50 312.50</pos></Point>"
                             "</pointProperty></r>");
}

TEST_F(Writing, CurveAndSurfacePropertiesByTheirNaming) {
    TGmlCurveProp c;
    c.listBod = {{1, 2, 0}, {3, 4, 0}};
    c.exportGml(Root(), true, false, "C1");
    c.exportGml(Root(), false, true, "");
    TGmlSurfaceProp s;
    s.exportGml(Root(), true, false, "S0"); // no rings: an empty polygon without attributes
    // The four lists work together: listBodPol assigns points 0 to 3 to ring 0 and 4 to 7 to ring
    // 1, listPolExt makes the first an exterior and the second an interior, and listPolZ gives the
    // first three numbers per point and the second two.
    s.listPolExt = {true, false};
    s.listPolZ = {true, false};
    s.listBodPol = {0, 0, 0, 0, 1, 1, 1, 1};
    s.listBodXYZ = {{0, 0, 5}, {0, 9, 5}, {9, 0, 5}, {0, 0, 5}, {1, 1, 0}, {1, 2, 0}, {2, 1, 0}, {1, 1, 0}};
    s.exportGml(Root(), false, true, "S1");
    // Even in the naming without prefixes LinearRing keeps its gml:, while the elements around and
    // inside it go without.
    EXPECT_EQ(Written(),
              "<r " + NsGml +
                  "><gml:curveProperty><gml:LineString gml:id=\"C1\" srsDimension=\"2\" "
                  "srsName=\"EPSG:5514\"><gml:posList>-2.00 -1.00 -4.00 -3.00</gml:posList>"
                  "</gml:LineString></gml:curveProperty>"
                  "<curveProperty " +
                  Ns +
                  "><LineString srsDimension=\"2\"><posList>1.00 2.00 3.00 4.00</posList></LineString>"
                  "</curveProperty>"
                  "<gml:surfaceProperty><gml:Polygon/></gml:surfaceProperty>"
                  "<surfaceProperty " +
                  Ns +
                  "><Polygon gml:id=\"S1\" srsDimension=\"3\"><exterior><gml:LinearRing>"
                  "<posList>0.00 0.00 5.00 0.00 9.00 5.00 9.00 0.00 5.00 0.00 0.00 5.00</posList>"
                  "</gml:LinearRing></exterior><interior><gml:LinearRing>"
                  "<posList>1.00 1.00 1.00 2.00 2.00 1.00 1.00 1.00</posList></gml:LinearRing></interior>"
                  "</Polygon></surfaceProperty></r>");
}

TEST_F(Writing, MultiSurfaceHoldsAllRingsInOnePolygon) {
    TGmlMultiSurface m;
    m.listPolExt = {true, true};
    m.listPolZ = {false, true};
    // Ring 0 has two points and ring 1 just one. The writer neither closes a ring nor asks for a
    // least number of points; it writes what the lists hold. Each posList states its own
    // dimension, taken from listPolZ.
    m.listBodPol = {0, 0, 1};
    m.listBodXYZ = {{1, 2, 0}, {3, 4, 0}, {5, 6, 7}};
    m.exportGml(Root(), true);
    EXPECT_EQ(Written(),
              "<r " + NsGml +
                  "><gml:MultiSurface><gml:surfaceMember><gml:Polygon>"
                  "<gml:exterior><gml:LinearRing><gml:posList srsDimension=\"2\">-2.00 -1.00 -4.00 -3.00"
                  "</gml:posList></gml:LinearRing></gml:exterior>"
                  "<gml:exterior><gml:LinearRing><gml:posList srsDimension=\"3\">-6.00 -5.00 7.00"
                  "</gml:posList></gml:LinearRing></gml:exterior>"
                  "</gml:Polygon></gml:surfaceMember></gml:MultiSurface></r>");
}

// Drawing elements in a small store, in metres.
class FromElements : public ::testing::Test {
protected:
    // Builds a line by way of a record: a template with one vertex is loaded to set up the
    // element, then emptied and filled with the wanted points. The element refers to the fixture's
    // store R, which outlives the elements made inside a test.
    std::unique_ptr<TElemObj> Line(uint8_t typ, const std::vector<TDPointXYZ>& pts) {
        auto el = std::make_unique<TElemObj>(&R, Full(typ));
        // Type 6 has the short vertices of type 121.
        test::TBuf rec = test::LineOf(typ == 6 ? 121 : typ, {{0, 0, 0, 0}});
        // The template for type 6 was made as type 121, so the type byte must be put right before
        // the record is loaded.
        rec[0] = typ;
        el->LoadFromPel(rec);
        // Drops the template's vertex at the origin, which would otherwise stand before the wanted
        // points.
        el->SetnVertex(0);
        for (const TDPointXYZ& p : pts) {
            // AddDPoint takes a plane point without a height, so the vertex is fetched again by
            // its index, given its Z and stored back.
            const int32_t i = el->AddDPoint(TDPoint{p.X, p.Y}, 1);
            TPDVert v = el->GetPDVert(i);
            v.ZD = p.Z;
            el->SetPDVert(i, v);
        }
        // The limits depend on the vertices, so they are computed after the last one is in place.
        el->ComputeLimits();
        return el;
    }
    // The order of the rings matters: the first becomes the exterior and the later ones holes, as
    // the surface test below shows. The rings are passed as raw pointers and stay owned by the
    // caller.
    std::unique_ptr<TElemObj> Area(uint8_t typ, const std::vector<TElemObj*>& rings) {
        auto el = std::make_unique<TElemObj>(&R, Full(typ));
        for (TElemObj* r : rings)
            el->AreaAddPl(*r);
        el->ComputeLimits();
        return el;
    }
    test::TTestRepos R;
};

// A tolerance of 0 asks for exact equality, which the checks for a cleared point use.
void ExpectPoints(const std::vector<TDPointXYZ>& got, const std::vector<TDPointXYZ>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, tol) << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, tol) << i;
        EXPECT_NEAR(got[i].Z, want[i].Z, tol) << i;
    }
}

TEST_F(FromElements, PointsOfTextsAndSymbols) {
    TElemObj text(&R, Full(17));
    text.LoadFromPel(test::TextRecordABC());
    text.SetXYD({1045000.25, 744000.5});
    TElemObj symbol(&R, Full(113));
    symbol.LoadFromPel(test::SymbolRecord113());
    symbol.SetXYD({1.5, 2.5});
    symbol.SetSymbZ(31250); // centimetres
    TGmlPointProp p;
    // The last argument is the height for an object that brings none of its own. The text takes
    // 250 from it, while the symbols use their stored height: 31250 centimetres give 312.5 and 250
    // is ignored.
    p.nacistObj(&text, true, 250);
    EXPECT_TRUE(p.jeZ);
    ExpectPoints({p.bod}, {{1045000.25, 744000.5, 250}}, 1e-9);
    p.nacistObj(&symbol, true, 250);
    ExpectPoints({p.bod}, {{1.5, 2.5, 312.5}}, 1e-9);
    // Without heights Z is set back to 0 and jeZ to false, although both were set by the call
    // before.
    p.nacistObj(&symbol, false, 250);
    EXPECT_FALSE(p.jeZ);
    ExpectPoints({p.bod}, {{1.5, 2.5, 0}}, 1e-9);
    // Reading from a drawing element leaves nacteno as it was; in these tests it turns true after
    // a successful read of GML.
    EXPECT_FALSE(p.nacteno);
    TElemObj older(&R, Full(120));
    older.SetXYD({3.5, 4.5});
    older.SetSymbZ(-1250);
    p.nacistObj(&older, true, 250);
    ExpectPoints({p.bod}, {{3.5, 4.5, -12.5}}, 1e-9);

    const auto line = Line(115, {{1, 2, 0}, {3, 4, 0}});
    for (const TElemObj* other : std::vector<const TElemObj*>{line.get(), nullptr}) {
        // The symbol fills the point first, so the zeros afterwards prove that a line or a null
        // pointer clears it and does not merely leave a fresh object untouched.
        p.nacistObj(&symbol, true, 0);
        p.nacistObj(other, true, 0);
        ExpectPoints({p.bod}, {{0, 0, 0}}, 0);
        EXPECT_FALSE(p.jeZ);
    }
}

TEST_F(FromElements, CurvesOfEveryLineType) {
    const std::vector<TDPointXYZ> pts = {{100, 200, 10.5}, {110, 200, 11}, {110, 215, 12.25}};
    // Every type must give back the same points with their heights, whatever form its vertices are
    // stored in.
    for (const uint8_t typ : {6, 111, 115, 121}) {
        const auto line = Line(typ, pts);
        TGmlCurveProp c;
        c.nacistObj(line.get(), true);
        EXPECT_TRUE(c.jeZ) << int(typ);
        ExpectPoints(c.listBod, pts, 1e-9);
        EXPECT_EQ(c.listGeom, (std::vector<uint8_t>{0, 1, 1})) << int(typ);
        // The same object is read again without heights: still three points, so the earlier ones
        // were replaced, and each Z is now 0.
        c.nacistObj(line.get(), false);
        ExpectPoints(c.listBod, {{100, 200, 0}, {110, 200, 0}, {110, 215, 0}}, 1e-9);
    }
    TGmlCurveProp c;
    // The temporary line and area live until the end of the whole statement, so the raw pointers
    // taken from them hold through nacistObj.
    c.nacistObj(Area(114, {Line(115, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}).get()}).get(), false);
    EXPECT_TRUE(c.listBod.empty()) << "an area is no curve";
}

TEST_F(FromElements, SurfacesFromClosedLinesAndAreas) {
    // Three corners without the return to the first. The closed form repeats the first point, and
    // that fourth point is kept in the ring, hence the four indices expected below.
    const std::vector<TDPointXYZ> open = {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}};
    std::vector<TDPointXYZ> closed = open;
    closed.push_back(open[0]);
    TGmlSurfaceProp s;
    s.nacistObj(Line(115, open).get(), true, R);
    EXPECT_EQ(s.PocetKruhu(), 0) << "ends that differ make no surface";
    TXmlBuilder b;
    // A surface that took no ring can still be exported and gives an empty polygon.
    s.exportGml(b.CreateRoot("r"), true, false, "S");
    EXPECT_NE(b.SaveToMemory().find("<gml:surfaceProperty><gml:Polygon/></gml:surfaceProperty>"),
              std::string::npos);
    s.nacistObj(Line(115, closed).get(), true, R);
    EXPECT_EQ(s.listPolExt, std::vector<bool>{true});
    EXPECT_EQ(s.listPolZ, std::vector<bool>{true});
    EXPECT_EQ(s.listBodPol, std::vector<int32_t>(4, 0));
    ExpectPoints(s.listBodXYZ, closed, 1e-9);
    s.nacistObj(Line(111, open).get(), false, R);
    EXPECT_EQ(s.PocetKruhu(), 1) << "an open line of type 111 is taken as it is";

    // Five vertices for the outline and four for the hole, both counting their closing point, so
    // the points 0 to 4 belong to ring 0 and 5 to 8 to ring 1.
    const auto outer = Line(115, {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}, {0, 0, 0}});
    const auto hole = Line(115, {{5, 5, 0}, {5, 8, 0}, {8, 8, 0}, {5, 5, 0}});
    const auto area = Area(114, {outer.get(), hole.get()});
    for (const bool multi : {false, true}) {
        // Both classes can be assigned to TGmlRings, so one set of checks serves for the two of
        // them.
        TGmlRings rings;
        if (multi) {
            TGmlMultiSurface m;
            m.nacistObj(area.get(), false, R);
            rings = m;
        } else {
            s.nacistObj(area.get(), false, R);
            rings = s;
        }
        EXPECT_EQ(rings.listPolExt, (std::vector<bool>{true, false})) << multi;
        EXPECT_EQ(rings.listPolZ, (std::vector<bool>{false, false})) << multi;
        EXPECT_EQ(rings.listBodPol, (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 1, 1, 1})) << multi;
        ASSERT_EQ(rings.listBodXYZ.size(), 9u);
        // Index 6 is the second vertex of the hole, (5, 8), which shows that the hole follows the
        // outline with its axes unchanged.
        EXPECT_DOUBLE_EQ(rings.listBodXYZ[6].X, 5);
        EXPECT_DOUBLE_EQ(rings.listBodXYZ[6].Y, 8);
    }
    TGmlMultiSurface m;
    // The surface property accepted this same closed line above; here it gives no ring.
    m.nacistObj(Line(115, closed).get(), false, R);
    EXPECT_EQ(m.PocetKruhu(), 0) << "the multi-surface takes no line of type 115";

    // A ring without vertices adds no ring: the area keeps its outline only.
    const auto empty = Line(115, {});
    s.nacistObj(Area(114, {outer.get(), empty.get()}).get(), false, R);
    EXPECT_EQ(s.listPolExt, std::vector<bool>{true});
    // All five remaining points belong to ring 0, so the empty ring left no index behind.
    EXPECT_EQ(s.listBodPol, std::vector<int32_t>(5, 0));
    s.nacistObj(Line(111, {}).get(), false, R);
    EXPECT_EQ(s.PocetKruhu(), 0) << "an empty line gives the empty polygon";
}

// A feature collection of one area with a hole and one line, in the drawing's positive coordinates.
class WrittenFile : public FromElements {
protected:
    // Runs before each test and writes the file anew into that test's own folder. The inputs have
    // three decimals and the file two, so reading back gives rounded values: 744000.456 is written
    // as 744000.46, off by 0.004. This is why the tests compare within 0.005, the largest error of
    // rounding to hundredths.
    void SetUp() override {
        outer = {{1045000.123, 744000.456, 0},
                 {1045100.001, 744000.456, 0},
                 {1045100.001, 744080.337, 0},
                 {1045000.123, 744080.337, 0},
                 {1045000.123, 744000.456, 0}};
        hole = {{1045020.5, 744020.5, 0},
                {1045020.5, 744030.25, 0},
                {1045030.124, 744030.25, 0},
                {1045020.5, 744020.5, 0}};
        line = {{1045200.004, 744100.996, 0}, {1045210.5, 744111.25, 0}, {1045220.376, 744105.126, 0}};
        const auto o = Line(121, outer), h = Line(121, hole);
        TGmlSurfaceProp s;
        // o and h stay alive in local variables while the area is built and read. The heights are
        // turned off, so the file holds pairs and the inputs carry a Z of 0 to match.
        s.nacistObj(Area(123, {o.get(), h.get()}).get(), false, R);
        TGmlCurveProp c;
        c.nacistObj(Line(121, line).get(), false);

        TXmlBuilder b;
        TXmlElement root = b.CreateRoot("gml:FeatureCollection");
        int32_t id = 0;
        // Makes one feature in its own featureMember and returns it as the parent for the
        // geometry. The counter runs over both kinds, so the ids are zabor.1 and hranice.2 and
        // stay unique within the document.
        auto feature = [&](const char* name) {
            TXmlElement f = root.AddChild("gml:featureMember").AddChild(name);
            f.SetAttribute("gml:id", std::string(name) + "." + std::to_string(++id));
            return f;
        };
        // The area goes first and the line second; the reading test picks the members by this
        // order.
        s.exportGml(feature("zabor"), true, false, "");
        c.exportGml(feature("hranice"), true, false, "");
        file = dir.Path + "/zabory.gml";
        b.SaveToFile(file);
    }
    test::TTestDir dir;
    std::string file;
    std::vector<TDPointXYZ> outer, hole, line;
};

TEST_F(WrittenFile, OurReadersGiveTheInputsBack) {
    TXmlDocument d;
    d.LoadFromFile(file);
    std::vector<TXmlNode> members = d.DocumentElement().ChildElements("featureMember");
    ASSERT_EQ(members.size(), 2u);
    TGmlSurfaceProp s;
    s.nacistGml(members[0].FindNode("zabor").FindNode("gml:surfaceProperty"));
    EXPECT_EQ(s.listPolExt, (std::vector<bool>{true, false}));
    // The reader keeps all rings in one point list, the exterior first, so the inputs are joined
    // in the same order before comparing.
    std::vector<TDPointXYZ> both = outer;
    both.insert(both.end(), hole.begin(), hole.end());
    ExpectPoints(s.listBodXYZ, both, 0.005);
    TGmlCurveProp c;
    // The three points of the line make six numbers, which with -1 and no stated dimension would
    // be read as two triples. The srsDimension="2" that the export wrote keeps them pairs.
    c.nacistGml(members[1].FindNode("hranice").FindNode("gml:curveProperty"), -1);
    ExpectPoints(c.listBod, line, 0.005);
}

// The numbers of a WKT text from its keyword to the end of its parentheses, per ring.
std::vector<std::vector<TDPointXYZ>> Wkt(const std::string& info, const std::string& keyword) {
    std::vector<std::vector<TDPointXYZ>> rings;
    size_t at = info.find(keyword + " (");
    if (at == std::string::npos)
        return rings;
    // Steps over the keyword, the blank and the opening parenthesis, which the depth of 1 already
    // counts; the loop ends when that parenthesis is closed.
    at += keyword.size() + 2;
    int depth = 1;
    std::string numbers;
    for (; at < info.size() && depth > 0; ++at) {
        const char ch = info[at];
        if (ch == '(') {
            ++depth;
            rings.emplace_back();
        } else if (ch == ')' || ch == ',') {
            std::istringstream in(numbers);
            TDPointXYZ p;
            // Between two rings, and before the last closing parenthesis, no numbers have been
            // gathered. The extraction then fails and no point is added.
            if (in >> p.X >> p.Y) {
                if (rings.empty())
                    rings.emplace_back();
                rings.back().push_back(p);
            }
            numbers.clear();
            // A comma ends a point but not a level, so it takes nothing from the depth.
            depth -= ch == ')';
        } else {
            numbers += ch;
        }
    }
    return rings;
}

// The drawing's points in the East-North form of the file.
std::vector<TDPointXYZ> EastNorth(const std::vector<TDPointXYZ>& pts) {
    std::vector<TDPointXYZ> en;
    for (const TDPointXYZ& p : pts)
        en.push_back({-p.Y, -p.X, 0});
    return en;
}

// The outside check, under the CTest label oracle: gdal-bin is among the test command's packages, so
// a missing ogrinfo fails there.
TEST_F(WrittenFile, GdalReadsAPolygonOfTwoRingsAndALineString) {
    // Without the variable the test is skipped; once it is set, a missing tool is a failure and no
    // longer a reason to skip.
    if (!std::getenv("TARVO_ORACLE"))
        GTEST_SKIP() << "outside checks run under the label oracle";
    ASSERT_EQ(std::system("command -v ogrinfo >/dev/null 2>&1"), 0) << "ogrinfo (gdal-bin) is not installed";
    // The error output is joined to the text, so the messages below show what the tool complained
    // of when a geometry is missing.
    const std::string info = test::RunTool("ogrinfo -ro -al '" + file + "' 2>&1");
    const auto polygon = Wkt(info, "POLYGON");
    // Must stop the test on failure, as both rings are indexed next.
    ASSERT_EQ(polygon.size(), 2u) << info;
    ExpectPoints(polygon[0], EastNorth(outer), 0.005);
    ExpectPoints(polygon[1], EastNorth(hole), 0.005);
    const auto lineString = Wkt(info, "LINESTRING");
    ASSERT_EQ(lineString.size(), 1u) << info;
    ExpectPoints(lineString[0], EastNorth(line), 0.005);
}

} // namespace
} // namespace tarvo
