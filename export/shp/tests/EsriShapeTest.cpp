/*
 * Exercises shapefile layers and their shapes, first on shapes held in memory and then on .shp,
 * .shx and .dbf files on disk. A TEsriShape is built for a TEsriObj layer, given a type, filled
 * with vertices and handed to AppendX. A new layer puts its files in order when it is destroyed,
 * so the tests that write do so in an inner block and open the result only after it. Expected
 * sizes and header values follow from the shapefile format, while table values are looked up by
 * column name. Records and labels of a layer are numbered from 1, rows of a table from 0.
 */
#include "export/shp/EsriObj.h"

#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "export/shp/EsriFea.h"
#include "foundation/DSysUtil_Parcels.h"
#include "platform/DataSet.h"
#include "platform/Dbf.h"
#include "platform/Exception.h"
#include "platform/testsupport/TestFiles.h" // ReadTestFile, RunTool

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

// The largest finite double. A layer with no records has its box inside out, minimum at MaxD and
// maximum at -MaxD, so the first real point taken in would replace both.
constexpr double MaxD = 1.7976931348623157e308;

// GoogleTest builds a new fixture for each test, so the directory and the counter N are not shared
// between tests. Locals of a test body, layers included, are destroyed before these members, so a
// layer can still write its files while it closes.
class EsriShapeTest : public ::testing::Test {
protected:
    // A new layer of the type in file coordinates equal to S-JTSK, as the shapes' owner.
    std::unique_ptr<TEsriObj> Layer(int32_t type, uint8_t structure = 250) {
        // N goes up before use, so the names run l1.shp, l2.shp and so on, and two layers of one
        // test never write over each other.
        auto l = std::make_unique<TEsriObj>(Dir.Path + "/l" + std::to_string(++N) + ".shp", type, structure);
        l->SetTypKrovak(0);
        return l;
    }
    // Adds one part from the points as given. The last argument of AddVert is false, so nothing
    // closes the ring: for a polygon the caller has to repeat the first point at the end. For a
    // line the same call gives an open part.
    static void Ring(TEsriShape& s, const std::vector<TDPoint>& pts) {
        s.AddPart();
        for (const TDPoint& p : pts)
            s.AddVert(p, 0, 0, false);
    }
    test::TTempDirGuard Temp;
    test::TTestDir Dir;
    int N = 0;
};

TEST_F(EsriShapeTest, VerticesNearTheLastAndClosingRings) {
    auto layer = Layer(5);
    TEsriShape s(*layer);
    s.SetElTyp(5);
    s.Clear();
    EXPECT_EQ(s.AddVert({0, 0}, 0, 0, false), 0);
    // AddVert returns the index of the last vertex afterwards. A point 0.0004 away is taken for
    // the vertex already there, so the index stays 0, while 0.0006 is far enough to be stored as
    // vertex 1.
    EXPECT_EQ(s.AddVert({0.0004, 0}, 0, 0, false), 0) << "within the tolerance: nothing stored";
    EXPECT_EQ(s.AddVert({0.0006, 0}, 0, 0, false), 1);
    EXPECT_EQ(s.nVertex(), 2);
    TEsriShape r(*layer);
    r.SetElTyp(5);
    r.Clear();
    r.AddVert({0, 0}, 0, 0, false);
    EXPECT_EQ(r.AddVert({10, 0}, 0, 0, true), 1) << "two points: no closing point";
    EXPECT_EQ(r.nVertex(), 2);
    // With closing on, the third point goes in as vertex 2 and a copy of the first as vertex 3.
    // The result is the index of the closing vertex, not that of the point just passed in.
    EXPECT_EQ(r.AddVert({10, 10}, 0, 0, true), 3) << "three and more: the ring is closed";
    EXPECT_EQ(r.nVertex(), 4);
    EXPECT_EQ(r.FPPoints[3], r.FPPoints[0]);
    EXPECT_TRUE(r.IsClosed());
    EXPECT_FALSE(s.IsClosed());

    // An empty part is dropped when the next one starts.
    TEsriShape t(*layer);
    t.SetElTyp(3);
    t.Clear();
    t.AddPart();
    // The first part has no vertices yet, so the second call takes its place and the count stays
    // at 1.
    EXPECT_EQ(t.AddPart(), 1);
    EXPECT_EQ(t.NumParts(), 1);
}

TEST_F(EsriShapeTest, PositionsOfVertices) {
    auto layer = Layer(8);
    TEsriShape s(*layer);
    s.SetElTyp(8);
    s.Clear();
    for (int i = 0; i < 3; ++i)
        s.SetVertex(i, {double(i), 0}, 0, 0);
    // The vertices were put in by index with SetVertex, and the count is set by hand. The checks
    // below rely on it: index 2 is the last vertex and index 3 is already outside.
    s.FPel.ed.NumPoints = 3;
    struct Case {
        int32_t index, result;
    };
    // The result is 1 for the first vertex, 2 for the last, 0 for one between them and -1 for an
    // index out of range.
    for (const Case& c : {Case{0, 1}, Case{2, 2}, Case{1, 0}, Case{3, -1}}) {
        int32_t ip, iz, ik;
        EXPECT_EQ(s.VertTyp(c.index, ip, iz, ik), c.result) << c.index;
    }
    // A shape type without parts answers -1, which differs from the 0 or more a caller might loop
    // over.
    EXPECT_EQ(s.NumParts(), -1);
    EXPECT_EQ(s.nVertex(), 3);
}

TEST_F(EsriShapeTest, AreasLengthsHolesAndLabels) {
    auto layer = Layer(5);
    TEsriShape s(*layer);
    s.SetElTyp(5);
    s.Clear();
    Ring(s, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    // The outer ring runs up the left side first, the hole along its bottom side first, so their
    // signed areas have opposite signs. The outer one counts 100 and the hole 4.
    Ring(s, {{4, 4}, {6, 4}, {6, 6}, {4, 6}, {4, 4}});
    EXPECT_TRUE(s.IsClosed());
    // Each ring repeats its first point, so the edges between neighbours already make the full
    // outlines: 4 * 10 for the outer ring and 4 * 2 for the hole.
    EXPECT_DOUBLE_EQ(s.GetLength(), 40 + 8) << "closed rings: no extra edge";
    // The sign of GetArea depends on the direction of the rings, so only its size is compared.
    EXPECT_DOUBLE_EQ(std::fabs(s.GetArea()), 100 - 4) << "the hole runs the other way round: it subtracts";
    EXPECT_TRUE(s.InAreal({2, 2}));
    EXPECT_FALSE(s.InAreal({5, 5})) << "in the hole";
    EXPECT_FALSE(s.InAreal({20, 5}));

    // An L whose centroid lies outside it: the label lies inside.
    TEsriShape l(*layer);
    l.SetElTyp(5);
    l.Clear();
    // Both arms are 10 wide. The upright one has area 1000 with its centre at (5, 50), the rest of
    // the foot 900 with its centre at (55, 5), which puts the centroid near (28.7, 28.7), outside
    // the shape.
    Ring(l, {{0, 0}, {0, 100}, {10, 100}, {10, 10}, {100, 10}, {100, 0}, {0, 0}});
    TDPoint z, m;
    l.ComputeBox(z, m, true);
    int32_t rota;
    TLPoint defb;
    l.ComputeDefBod(rota, defb);
    // ComputeDefBod hands the label point back through its parameters. It is stored in the shape
    // here because DefBod reads it from there.
    l.FElemA.DefB = defb;
    EXPECT_TRUE(l.InAreal(l.DefBod())) << l.DefBod().X << " " << l.DefBod().Y;

    // A line's label on the first of two equally long edges.
    auto lines = Layer(3);
    TEsriShape line(*lines);
    line.SetElTyp(3);
    line.Clear();
    Ring(line, {{0, 0}, {0, 10}, {5, 10}, {5, 20}});
    // The edges are 10, 5 and 10 long, so the first and the last tie and the first wins. Its
    // middle is (0, 5), and as the label point is kept in hundredths, Y comes out as 500.
    line.ComputeDefBod(rota, defb);
    EXPECT_EQ(defb.X, 0);
    EXPECT_EQ(defb.Y, 500);
    EXPECT_EQ(line.GetArea(), 0) << "an open line";
}

TEST_F(EsriShapeTest, EditingTheVerticesOfAWorkingCopy) {
    auto layer = Layer(5);
    TEsriShape s(*layer);
    s.SetElTyp(5);
    s.Clear();
    Ring(s, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    // The new vertex goes behind index 1, the result is its own index 2, and the old vertex 2
    // moves to 3.
    EXPECT_EQ(s.InsVert({5, 10}, 0, 0, 1), 2);
    EXPECT_EQ(s.nVertex(), 6);
    EXPECT_EQ(s.FPPoints[2], (TDPoint{5, 10}));
    EXPECT_EQ(s.FPPoints[3], (TDPoint{10, 10}));
    // Six vertices have indices 0 to 5, so 6 is refused and nothing is inserted.
    EXPECT_EQ(s.InsVert({1, 1}, 0, 0, 6), -1);
    // Vertex 0 is also the closing point. Deleting it makes (0, 10) the first vertex, and the last
    // one has to be moved there too, or the ring would open.
    EXPECT_TRUE(s.DelVertEd(0));
    EXPECT_EQ(s.nVertex(), 5);
    EXPECT_EQ(s.FPPoints[0], (TDPoint{0, 10}));
    EXPECT_EQ(s.FPPoints[4], s.FPPoints[0]) << "the ring stays closed";
    EXPECT_FALSE(s.DelVertEd(5));

    // Copies: by position across parts, joined, transformed.
    auto lines = Layer(3);
    TEsriShape a(*lines), b(*lines);
    a.SetElTyp(3);
    a.Clear();
    Ring(a, {{0, 0}, {1, 0}, {2, 0}});
    Ring(a, {{5, 5}, {6, 5}});
    b.SetElTyp(3);
    // Positions count through the parts and both ends are included: 1 and 2 are (1, 0) and (2, 0)
    // of the first part, 3 is (5, 5) of the second. The break between the parts is kept in the
    // copy.
    a.CopyToByPos(1, 3, b);
    EXPECT_EQ(b.NumParts(), 2);
    EXPECT_EQ(b.nVertex(), 3);
    EXPECT_EQ(b.FPPoints[2], (TDPoint{5, 5}));
    TEsriShape c(*lines);
    c.SetElTyp(3);
    c.Clear();
    Ring(c, {{-1, 0}, {0, 0}});
    // The line c ends at (0, 0), where a begins, so the first part of a is appended to the last
    // part of c. Its two remaining vertices and the two of its second part follow the two of c.
    EXPECT_TRUE(c.Joint(a, 0.001));
    EXPECT_EQ(c.NumParts(), 2) << "the first part continues the last one";
    EXPECT_EQ(c.nVertex(), 2 + 2 + 2) << "its first vertex on the last point left out";
    TEsriShape d(*lines);
    d.SetElTyp(3);
    a.TransfTo(&d, [](const TDPoint& p) { return TDPoint{p.X + 100, p.Y}; });
    EXPECT_EQ(d.nVertex(), 5);
    EXPECT_EQ(d.FPPoints[0], (TDPoint{100, 0}));
    struct Case {
        TEsriShape* dest;
        std::function<TDPoint(const TDPoint&)> fn;
        const char* error;
    };
    TEsriShape poly(*layer);
    poly.SetElTyp(5);
    const Case cases[] = {{nullptr, [](const TDPoint& p) { return p; }, "Dest=NIL"},
                          {&d, nullptr, "Trans.fn=NIL"},
                          {&poly, [](const TDPoint& p) { return p; }, "Src.Typ<>Dst.Typ"}};
    for (const Case& k : cases) {
        try {
            a.TransfTo(k.dest, k.fn);
            // Reached only when TransfTo did not throw, so a missing error fails the test instead
            // of passing unnoticed.
            ADD_FAILURE() << k.error;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.Message(), k.error);
        }
    }
}

TEST_F(EsriShapeTest, NewFilesWrittenWhenTheLayerCloses) {
    const std::string empty = Dir.Path + "/empty.shp";
    { TEsriObj l(empty, 5, 1); }
    const std::string head = test::ReadTestFile(empty);
    ASSERT_EQ(head.size(), 100u);
    // Bytes 24 to 27 of the header hold the file length, high byte first, in 16-bit words. The 100
    // bytes of an empty file are therefore 50, and the low byte alone is enough to check.
    EXPECT_EQ(uint8_t(head[27]), 50);
    double box[4];
    std::memcpy(box, head.data() + 36, sizeof box);
    EXPECT_EQ(box[0], MaxD);
    EXPECT_EQ(box[2], -MaxD);
    EXPECT_EQ(test::ReadTestFile(Dir.Path + "/empty.shx").size(), 100u);

    const std::string shp = Dir.Path + "/parc.shp";
    std::vector<double> areas;
    {
        TEsriObj l(shp, 5, 1);
        TEsriShape s(l);
        for (int i = 0; i < 3; ++i) {
            s.SetElTyp(5);
            s.Clear();
            const double x = -700000 - 100 * i, y = -1000000; // kind 1: (−Y, −X) of S-JTSK
            s.AddPart();
            for (const TDPoint& p : {TDPoint{x, y}, {x, y + 10}, {x + 10, y + 10}, {x + 10, y}, {x, y}})
                s.AddVert(p, 0, 0, false);
            // Items 3 and 4 end up joined in S_PARCIS: 125 with 0 reads "125", 125 with 3 reads
            // "125/3". Only the middle record gets the second number.
            const int32_t data[6] = {1, 600016, 0, 125, i == 1 ? 3 : 0, 0};
            l.AppendX(s, data, l.ToKrovak(DRectCenter(s.FPel.ed.Box)));
            areas.push_back(s.GetArea());
        }
    }
    // A record takes 8 bytes of header and 128 of content: type 4, box 32, two counts 8, one part
    // start 4 and five points of 16. Three of them and the header make 100 + 3 * 136 = 508 bytes,
    // or 254 words. The index has 8 bytes per record, hence 124.
    EXPECT_EQ(test::ReadTestFile(shp).size(), 508u);
    EXPECT_EQ(uint8_t(test::ReadTestFile(shp)[27]), 254);
    EXPECT_EQ(test::ReadTestFile(Dir.Path + "/parc.shx").size(), 124u);
    const platform::TDbfTable dbf(Dir.Path + "/parc.dbf");
    ASSERT_EQ(dbf.RecordCount(), 3u);
    EXPECT_EQ(dbf.FieldCount(), 12);
    EXPECT_EQ(dbf.AsString(0, dbf.FieldIndex("S_PARCIS")), "125");
    EXPECT_EQ(dbf.AsString(1, dbf.FieldIndex("S_PARCIS")), "125/3");
    // AREA holds whole units, so the computed area is rounded before it is compared.
    EXPECT_EQ(dbf.AsFloat(2, dbf.FieldIndex("AREA")), std::round(areas[2]));
    EXPECT_EQ(dbf.AsInteger(2, dbf.FieldIndex("ID")), 2);

    // Read back as a layer.
    TEsriObj back(shp, 64);
    EXPECT_EQ(back.Count(), 3);
    EXPECT_EQ(back.TypKrovak(), 1);
    // Set before StartObjekty, which gets an empty box here. The walk must still visit the three
    // records, in the order they were appended, and the final check of n proves that it did not
    // stop early.
    back.Cti_Bez_Limit = true;
    back.StartObjekty({});
    int n = 0;
    while (back.NextObj())
        EXPECT_NEAR(back.wobj().GetArea(), areas[size_t(n++)], 1e-6);
    EXPECT_EQ(n, 3);

    // The outside check runs only when TARVO_ORACLE is set and ogrinfo can be found. Otherwise the
    // test ends here as passed, so checks that must run on every machine belong above this line.
    if (std::getenv("TARVO_ORACLE") == nullptr || std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        return;
    const std::string info = test::RunTool("ogrinfo -ro -al " + shp);
    EXPECT_NE(info.find("Geometry: Polygon"), std::string::npos) << info;
    EXPECT_NE(info.find("Feature Count: 3"), std::string::npos) << info;
    for (const char* field : {"ID:", "AREA:", "S_PARCIS:", "PORCIS:", "KATUZE:", "PARSKUP:", "PARCIS:",
                              "PARPOD:", "PARDIL:", "Y:", "X:", "UZIVN6:"})
        EXPECT_NE(info.find(field), std::string::npos) << field;
    EXPECT_NE(info.find("S_PARCIS (String) = 125/3"), std::string::npos) << info;
    const std::string none = test::RunTool("ogrinfo -ro -al " + empty);
    EXPECT_NE(none.find("Feature Count: 0"), std::string::npos) << none;
}

// A point layer made from the rows of a table: one point per row, the table its attribute table.
TEST_F(EsriShapeTest, PointsFromTheRowsOfATable) {
    platform::TDbfWriter t({{"NAZEV", 'C', 8, 0, 0}, {"Y", 'N', 10, 2, 0}, {"X", 'N', 10, 2, 0}}, 0);
    for (int i = 0; i < 3; ++i) {
        t.Append();
        t.SetString(0, "b" + std::to_string(i));
        t.SetFloat(1, 740000 + i);
        t.SetFloat(2, 1060000);
    }
    t.SaveToFile(Dir.Path + "/body.dbf");
    // The bytes are kept before the conversion, since DbfBodyToShp works beside this very table
    // and must leave it unchanged.
    const std::string dbf = test::ReadTestFile(Dir.Path + "/body.dbf");
    // Columns 1 and 2 are Y and X, counted from 0. The layer gets kind 1, so the values change
    // sign: the last row, 740002 and 1060000, becomes the point (-740002, -1060000).
    DbfBodyToShp(Dir.Path + "/body.shp", 1, 2);
    EXPECT_EQ(test::ReadTestFile(Dir.Path + "/body.dbf"), dbf) << "the table stays as it was";
    // A point record is 8 bytes of header, 4 of type and 16 of coordinates.
    EXPECT_EQ(test::ReadTestFile(Dir.Path + "/body.shp").size(), 100 + 3 * 28u);
    TEsriObj layer(Dir.Path + "/body.shp", 64);
    EXPECT_EQ(layer.ShapeType(), 1);
    EXPECT_EQ(layer.TypKrovak(), 1);
    ASSERT_EQ(layer.Count(), 3);
    layer.GotoObj(layer.wobj(), 3);
    EXPECT_EQ(layer.wobj().FPPoints[0], (TDPoint{-740002, -1060000}));
    layer.Cti_Bez_Limit = true;
    layer.StartObjekty({});
    ASSERT_TRUE(layer.NextObj());
    std::string v;
    ASSERT_TRUE(layer.GetDbfValue(0, v));
    EXPECT_EQ(v, "b0");
}

// The parcel structure's identifier columns, the column callback of structure 5, labels by a column, the
// link table, a copy of a layer and the label points written into the table.
TEST_F(EsriShapeTest, ParcelRowsLabelsLinkTablesAndCopies) {
    const std::string shp = Dir.Path + "/par.shp";
    // The first identifier does not fit into 32 bits, so a cut anywhere on the way would show.
    // Zero stands for no identifier and leaves the column empty.
    const int64_t ids[3] = {1234567890123, 0, 7};
    {
        TEsriObj l(shp, 5, 4);
        TEsriShape s(l);
        for (int i = 0; i < 3; ++i) {
            s.SetElTyp(5);
            s.Clear();
            // A right triangle with legs of 10, so its area is 50, the same number that goes into
            // the data below.
            Ring(s, {{-700000.0 - 20 * i, -1000000},
                     {-700000.0 - 20 * i, -999990},
                     {-699990.0 - 20 * i, -999990},
                     {-700000.0 - 20 * i, -1000000}});
            // The data of structure 4 is a packed record: the parcel number at the start, one byte
            // each at 16 and 17, four bytes at 18 and 22, and eight at 26, which ends it at 34.
            // These offsets are not aligned for their types, hence memcpy instead of a cast.
            uint8_t data[34] = {};
            const TNParCisRec id = MakeNParCis(0, 600016, 2, 0, 0, i == 0 ? 3 : 0, 125 + i, 0);
            std::memcpy(data, &id, sizeof id);
            data[16] = 2;  // land type
            data[17] = 14; // land use
            const int32_t area = 50, lv = 10 + i;
            std::memcpy(data + 18, &area, 4);
            std::memcpy(data + 22, &lv, 4);
            std::memcpy(data + 26, &ids[i], 8);
            l.AppendX(s, data, {740000, 1060000});
        }
    }
    {
        const platform::TDbfTable t(Dir.Path + "/par.dbf");
        ASSERT_EQ(t.RecordCount(), 3u);
        EXPECT_EQ(t.FieldCount(), 19);
        const int32_t idpar = t.FieldIndex("IDPAR");
        EXPECT_EQ(t.AsString(0, idpar), "1234567890123");
        EXPECT_EQ(t.AsString(1, idpar), "") << "no identifier";
        EXPECT_EQ(t.AsString(0, t.FieldIndex("S_PARCIS")), "125/3");
        EXPECT_EQ(t.AsString(1, t.FieldIndex("S_PARCIS")), "126");
        EXPECT_EQ(t.AsInteger(0, t.FieldIndex("KATUZE")), 600016);
        EXPECT_EQ(t.AsInteger(0, t.FieldIndex("ZDP")), 2);
        EXPECT_EQ(t.AsInteger(2, t.FieldIndex("LV")), 12);
        EXPECT_EQ(t.AsInteger(0, t.FieldIndex("VYUZITI")), 14);
        // The expected code comes from ParcTypeCode and not from a literal, so this check follows
        // changes in that function.
        EXPECT_EQ(t.AsInteger(0, t.FieldIndex("PARSKUP")), ParcTypeCode(2, 0, 0, false));
    }

    // Structure 5 asks its callback by column name; POMIND0 gives the part in ten-thousandths.
    {
        TEsriObj l(Dir.Path + "/dil.shp", 5, 5);
        TEsriShape s(l);
        s.SetElTyp(5);
        Ring(s, {{-700000, -1000000}, {-700000, -999990}, {-699990, -999990}, {-700000, -1000000}});
        std::vector<std::string> asked;
        // Declared with its full type, since AppendX gets only the address and a bare lambda would
        // be a different type. Returning false leaves a column without a value, which is why AREA
        // is empty below.
        std::function<bool(const std::string&, platform::TFieldValue&)> fn = [&](const std::string& name,
                                                                                 platform::TFieldValue& v) {
            asked.push_back(name);
            if (name == "PARCIS")
                v = int32_t(77);
            else if (name == "POMIND0")
                v = int32_t(2500);
            else
                return false;
            return true;
        };
        // The second argument has to match the structure the layer was created with. In these
        // tests structure 1 gets six integers, 3 a string, 4 the packed record, 5 a function, and
        // 250 a null pointer.
        l.AppendX(s, &fn, {});
        EXPECT_EQ(asked.front(), "DILEK") << "from the second column";
        EXPECT_EQ(asked.back(), "POMIND0");
    }
    {
        const platform::TDbfTable t(Dir.Path + "/dil.dbf");
        EXPECT_EQ(t.AsInteger(0, t.FieldIndex("PARCIS")), 77);
        // The callback gave no value when asked for DILEK. The 2500 returned for POMIND0, which is
        // asked last, is divided by 10000 and stored in DILEK.
        EXPECT_DOUBLE_EQ(t.AsFloat(0, t.FieldIndex("DILEK")), 0.25);
        EXPECT_EQ(t.AsString(0, t.FieldIndex("AREA")), "") << "the callback fills the area";
    }

    TEsriObj par(shp, 64);
    // Labels by a column, each text once with Nedupl; a column the table lacks changes nothing.
    EXPECT_EQ(par.InitPopisJm("KATUZE", true), 0);
    ASSERT_NE(par.Popis(3), nullptr);
    EXPECT_EQ(par.Popis(1)->Text, "600016");
    EXPECT_EQ(par.Popis(2)->Text, "");
    // The result is 0 here as it was for KATUZE, so it does not tell a caller that the column is
    // missing.
    EXPECT_EQ(par.InitPopisJm("NIC", false), 0);
    EXPECT_EQ(par.Popis(1)->Text, "600016");
    EXPECT_EQ(par.Popis(4), nullptr);
    EXPECT_EQ(par.InitPopisJm("$SHPSPI", false), 1);
    EXPECT_EQ(int32_t(par.Popis(1)->Parc.PC), 125);
    EXPECT_EQ(par.Popis(1)->DruhPoz, 2);
    // The theme's label column when labels are on.
    auto feat = std::make_unique<TEsriFeatObj>(5);
    feat->cvr.RenderTyp = 0x20;
    // The field name is counted text: Len gives its length and the two characters are copied
    // without an ending zero, so both have to be changed together.
    feat->txtDsc.TxtField.Len = 2;
    std::memcpy(feat->txtDsc.TxtField.Text, "LV", 2);
    par.SetFeat(std::move(feat));
    par.InitPopisD();
    EXPECT_EQ(par.Popis(3)->Text, "12");

    // The link table, also over one that has the columns already.
    EXPECT_EQ(par.DbfAddMsLink(7, Dir.Path + "/par.shp"), "par_I.dbf");
    {
        const platform::TDbfTable t(Dir.Path + "/par_I.dbf");
        ASSERT_EQ(t.RecordCount(), 3u);
        EXPECT_EQ(t.FieldCount(), 21);
        EXPECT_EQ(t.AsInteger(2, t.FieldIndex("MSLINK")), 3);
        EXPECT_EQ(t.AsInteger(0, t.FieldIndex("MAPID")), 7);
        EXPECT_EQ(t.AsString(0, t.FieldIndex("IDPAR")), "1234567890123");
    }
    {
        // MSLINK starts with 90 and 89. Afterwards there are still three columns and the old
        // numbers are replaced by 1 and 2, so the columns are reused and not added again.
        platform::TDbfWriter w({{"MSLINK", 'N', 11, 0, 0}, {"MAPID", 'N', 11, 0, 0}, {"A", 'C', 2, 0, 0}}, 0);
        for (int i = 0; i < 2; ++i) {
            w.Append();
            w.SetInteger(0, 90 - i);
        }
        w.SaveToFile(Dir.Path + "/lnk.dbf");
        // Only there to give the table a .shp beside it. Where the points lie is not checked.
        DbfBodyToShp(Dir.Path + "/lnk.shp", 0, 1);
        TEsriObj lnk(Dir.Path + "/lnk.shp", 64);
        EXPECT_EQ(lnk.DbfAddMsLink(3, Dir.Path + "/lnk.shp"), "lnk_I.dbf");
        const platform::TDbfTable t(Dir.Path + "/lnk_I.dbf");
        EXPECT_EQ(t.FieldCount(), 3);
        EXPECT_EQ(t.AsInteger(0, 0), 1);
        EXPECT_EQ(t.AsInteger(1, 0), 2);
        EXPECT_EQ(t.AsInteger(1, 1), 3);
    }

    // A copy of the layer gets records 3 and 1 with their rows.
    EXPECT_THROW(TEsriObj(nullptr, Dir.Path + "/no.shp", 0), platform::Exception);
    {
        TEsriObj copy(&par, Dir.Path + "/par_s.shp", 0);
        // Record 3 goes first to show that the copy keeps the order of appending: its row 0 has LV
        // 12 and its row 1 has LV 10. Going back from 3 to 1 needs a new start of the walk each
        // time.
        for (int32_t i : {3, 1}) {
            par.StartObjekty(par.Limits());
            // The empty loop stops with the wanted record as the current one, and that is the
            // record AppendFrom takes from the source.
            while (par.NextObj() && par.wobj().FElInd != i) {
            }
            EXPECT_TRUE(copy.AppendFrom(par));
        }
        EXPECT_FALSE(par.AppendFrom(copy)) << "not a new file";
    }
    TEsriObj copied(Dir.Path + "/par_s.shp", 64);
    EXPECT_EQ(copied.ShapeType(), 5);
    ASSERT_EQ(copied.Count(), 2);
    EXPECT_EQ(copied.TypKrovak(), 1);
    const platform::TDbfTable t(Dir.Path + "/par_s.dbf");
    ASSERT_EQ(t.RecordCount(), 2u);
    EXPECT_EQ(t.FieldCount(), 19);
    EXPECT_EQ(t.AsInteger(0, t.FieldIndex("LV")), 12);
    EXPECT_EQ(t.AsInteger(1, t.FieldIndex("LV")), 10);
}

// The label points go into the table of an edited layer, every record keeping its row.
// The Z range of a PolygonZ file, also after the edited layer's rewrite, and the box of points copied
// record by record.
TEST_F(EsriShapeTest, HeadersCarryTheBoxAndTheZRange) {
    // Reads n doubles from byte offset at: the box is at 36 as two minimums and two maximums, the
    // Z range at 68, the measures at 84. The bytes are copied as they are, so the machine must
    // store doubles low byte first, as the file does, and the file must reach past the last one.
    auto header = [](const std::string& f, size_t at, size_t n) {
        std::vector<double> v(n);
        std::memcpy(v.data(), test::ReadTestFile(f).data() + at, 8 * n);
        return v;
    };
    const std::string shp = Dir.Path + "/z.shp";
    {
        TEsriObj l(shp, 15, 250);
        TEsriShape s(l);
        for (int i = 0; i < 2; ++i) {
            s.SetElTyp(15);
            s.Clear();
            s.AddPart();
            const double x = 10.0 * i;
            int k = 0;
            for (const TDPoint& p : {TDPoint{x, 0}, {x, 5}, {x + 5, 5}, {x + 5, 0}, {x, 0}})
                s.AddVert(p, 100 + 10 * i + k++, 0, false);
            l.AppendX(s, nullptr, {});
        }
    }
    EXPECT_EQ(header(shp, 68, 2), (std::vector<double>{100, 114}));
    EXPECT_EQ(header(shp, 84, 2), (std::vector<double>{0, 0})) << "no measures";
    {
        // The header alone, without the index (the ".shx" gone does not matter).
        const std::string lone = Dir.Path + "/lone.shp";
        // Only the .shp is copied. Type, box and Z range come from its header, Count is 0 without
        // an index, and the table's name is derived although there is no such file.
        std::filesystem::copy_file(shp, lone);
        const std::unique_ptr<TEsriObj> info = TEsriObj::CreateInfo(lone);
        EXPECT_EQ(info->ShapeType(), 15);
        EXPECT_TRUE(info->Plosny());
        EXPECT_EQ(info->LimD().X2, 15);
        EXPECT_EQ(info->RangeZ().Y, 114);
        EXPECT_EQ(info->Count(), 0);
        EXPECT_EQ(info->DbfFileName(), Dir.Path + "/lone.dbf");
        // Five bytes cannot hold the 100-byte header, so CreateInfo has to throw.
        platform::WriteFileAtomic(lone, "short");
        EXPECT_THROW(TEsriObj::CreateInfo(lone), platform::Exception);
    }
    // The answer to the question about saving is state shared outside the layer, so it is set
    // before the layer is opened and Reset follows the block. An ASSERT between the two would
    // return from the test and skip Reset.
    EsriObjCtx().AskSave = [](const std::string&) { return true; };
    {
        TEsriObj l(shp, TEsriObj::ModeEdit);
        // Takes out the second square, x from 10 to 15 and heights from 110. Box and Z range must
        // shrink to the first square, in the .shx header as well.
        EXPECT_TRUE(l.DeleteElem(2));
        l.QueryClose();
    }
    EsriObjCtx().Reset();
    EXPECT_EQ(header(shp, 36, 4), (std::vector<double>{0, 0, 5, 5})) << "the box of the records kept";
    EXPECT_EQ(header(shp, 68, 2), (std::vector<double>{100, 104}));
    EXPECT_EQ(header(platform::ChangeFileExt(shp, ".shx"), 68, 2), (std::vector<double>{100, 104}));

    const std::string points = Dir.Path + "/p.shp", copy = Dir.Path + "/c.shp";
    {
        TEsriObj l(points, 1, 250);
        TEsriShape s(l);
        for (const TDPoint& p : {TDPoint{-700000, -1000000}, {-700100, -1000050}}) {
            s.SetElTyp(1);
            s.Clear();
            s.AddPoint(p, 0, 0);
            l.AppendX(s, nullptr, {});
        }
    }
    {
        TEsriObj src(points, 64);
        TEsriObj c(&src, copy, 0);
        src.Cti_Bez_Limit = true;
        src.StartObjekty({});
        while (src.NextObj())
            EXPECT_TRUE(c.AppendFrom(src));
    }
    // The points are given with the larger coordinates first, so the minimum comes from the second
    // record and the box has to grow with each one copied.
    EXPECT_EQ(header(copy, 36, 4), (std::vector<double>{-700100, -1000050, -700000, -1000000}));
}

TEST_F(EsriShapeTest, LabelPointsIntoTheTable) {
    const std::string shp = Dir.Path + "/def.shp";
    {
        TEsriObj l(shp, 5, 3);
        TEsriShape s(l);
        for (int i = 0; i < 2; ++i) {
            s.SetElTyp(5);
            s.Clear();
            Ring(s, {{-700000.0 - 20 * i, -1000000},
                     {-700000.0 - 20 * i, -999990},
                     {-699990.0 - 20 * i, -999990},
                     {-699990.0 - 20 * i, -1000000},
                     {-700000.0 - 20 * i, -1000000}});
            const std::string kod = "K" + std::to_string(i);
            l.AppendX(s, &kod, {});
        }
    }
    // The table is kept as bytes because the edit replaces it: the old one must be found unchanged
    // under the name def~.dbf.
    const std::string before = test::ReadTestFile(Dir.Path + "/def.dbf");
    // The user's own files beside the table stay as they are.
    Dir.Write("X_def.dbf", "user's table");
    Dir.Write("X_def.mdx", "user's index");
    {
        TEsriObj l(shp, TEsriObj::ModeEdit);
        l.DefBodToDBF();
        ASSERT_NE(l.FDbf(), nullptr);
        EXPECT_GE(l.FDbf()->FieldIndex("DEFX"), 0) << "the layer goes on with the new table";
    }
    EXPECT_EQ(test::ReadTestFile(Dir.Path + "/def~.dbf"), before);
    EXPECT_EQ(test::ReadTestFile(Dir.Path + "/X_def.dbf"), "user's table");
    EXPECT_EQ(test::ReadTestFile(Dir.Path + "/X_def.mdx"), "user's index");
    const platform::TDbfTable t(Dir.Path + "/def.dbf");
    ASSERT_EQ(t.RecordCount(), 2u);
    EXPECT_EQ(t.AsString(1, t.FieldIndex("KOD")), "K1");
    const platform::TDbfField& defx = t.Field(t.FieldIndex("DEFX"));
    EXPECT_EQ(defx.Length, 12);
    EXPECT_EQ(defx.Decimals, 2);
    // Kind 1: the label point of the square (−700020 … −700010, −1000000 … −999990) in S-JTSK.
    EXPECT_NEAR(t.AsFloat(1, t.FieldIndex("DEFY")), 700015, 0.01);
    EXPECT_NEAR(t.AsFloat(1, t.FieldIndex("DEFX")), 999995, 0.01);
}

// A record whose first part does not start at its first point, or whose parts go back, is unreadable: the
// layer's index ends before it.
TEST_F(EsriShapeTest, PartStartsThatDoNotRiseAreRefused) {
    struct TCase {
        int32_t Part, Start, Count;
    };
    // The three parts of two vertices start at 0, 2 and 4. The first case writes the 2 that is
    // already there and the record stays readable. The second moves the first start to 1, the
    // third puts the last start, 1, before the 2 of its neighbour.
    for (const TCase c : {TCase{1, 2, 1}, TCase{0, 1, 0}, TCase{2, 1, 0}}) {
        const std::string file = Dir.Path + "/dily" + std::to_string(++N) + ".shp";
        {
            TEsriObj l(file, 3, 250);
            TEsriShape s(l);
            s.SetElTyp(3);
            s.Clear();
            for (double y : {0.0, 10.0, 20.0}) {
                s.AddPart();
                s.AddVert({0, y}, 0, 0, false);
                s.AddVert({5, y}, 0, 0, false);
            }
            l.AppendX(s, nullptr, {0, 0});
        }
        {
            // Opened for reading and writing together, so the file keeps its content and only four
            // bytes change.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            // The part starts follow the file header of 100 bytes, the record header of 8 and 44
            // bytes of content: type 4, box 32 and the two counts 8. Each start takes 4 bytes.
            f.seekp(100 + 8 + 44 + 4 * c.Part);
            f.write(reinterpret_cast<const char*>(&c.Start), 4);
        }
        const TEsriObj back(file, 64);
        EXPECT_EQ(back.Count(), c.Count) << "part " << c.Part << " from " << c.Start;
    }
}

} // namespace
} // namespace tarvo
