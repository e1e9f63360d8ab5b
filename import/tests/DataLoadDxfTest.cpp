/*
 * Imports DXF drawings, either outside samples or texts assembled here from group pairs, and
 * checks what the store holds afterwards. The path has two steps: Mapping reads the symbologies of
 * the file and names a feature for each against the catalogue of an open drawing, then Import
 * opens a new drawing and loads the file with that table. ForEachElem walks the resulting
 * elements, while the later tests also read the coordinate list, its position index and the
 * protocol. Drawings within one test get different names, so that none replaces another.
 */
#include "import/tests/LoadFixture.h"

#include "display/GdsHlXY.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/FeatObj.h"
#include "store/tests/LinkFingerprint.h"
#include "workdrawing/DWorkGds_FeatMap.h" // LoadFeatureMapping

#include <cmath>
#include <map>
#include <numbers>

namespace tarvo::test {
namespace {

// The outside sample drawings.
std::string Sample(const std::string& name) {
    // The path is returned without a check that the sample exists, so the tests here do not skip
    // themselves when it is absent.
    return std::string(TARVO_TESTDATA) + "/ezdxf-dxf-hpgl-shx/" + name;
}

// An ASCII DXF of group pairs.
std::string DxfText(const std::vector<std::pair<int, std::string>>& pairs) {
    // Each pair becomes two lines, the group code and its value: {0, "LINE"} gives "0" and then
    // "LINE". The order of the pairs is the order in the file, and an entity runs until the next
    // code 0.
    std::string s;
    for (const auto& [code, value] : pairs)
        s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

// Tables of the drawings built here: the line types and the layers.
std::vector<std::pair<int, std::string>> Tables(const std::vector<std::string>& layers) {
    std::vector<std::pair<int, std::string>> p = {
        {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"},  {2, "LTYPE"}, {0, "LTYPE"}, {2, "CONTINUOUS"},
        {70, "0"},      {3, "Solid"},  {72, "65"},    {73, "0"},    {40, "0.0"},  {0, "LTYPE"},
        {2, "DASHED"},  {70, "0"},     {3, "__ __"},  {72, "65"},   {73, "2"},    {40, "0.75"},
        {49, "0.5"},    {49, "-0.25"}, {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}};
    for (const std::string& l : layers)
        p.insert(p.end(), {{0, "LAYER"}, {2, l}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}});
    // The ENTITIES section is left open: the caller appends its entities and must close with
    // ENDSEC and EOF. A BLOCKS section has to be put in front of the whole list.
    p.insert(p.end(), {{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
    return p;
}

using TPairs = std::vector<std::pair<int, std::string>>;

// The world point of a drawing point: the reader turns the drawing's axes into the geodetic ones.
TDPoint W(double x, double y) {
    // For example, (110, 100) of the drawing becomes (-100, -110). Swapping both axes and signs
    // again gives the drawing point back.
    return {-y, -x};
}
// Keeps the order of the points, since the results are compared vertex by vertex.
std::vector<TDPoint> W(std::initializer_list<TDPoint> drawing) {
    std::vector<TDPoint> w;
    for (const TDPoint& p : drawing)
        w.push_back(W(p.X, p.Y));
    return w;
}

class DataLoadDxfTest : public DataLoadTest {
protected:
    // Features: lines of layer "0" (1) and of any other layer (2), texts (3), centroids (4) of parcel group
    // 2, symbols (5).
    std::vector<TFeatureRec> Features() const {
        TFeatureRec text = Feat(3, Fea_Text, "Popis");
        text.MskT.M = 5; // the fifth text style: font 52
        TFeatureRec centr = Feat(4, Fea_Centr, "Parcela");
        // The parcel group is in the high byte, so this is group 2, which the centroids of the
        // geometry test must report.
        centr.KrAtr = 0x0200;
        TFeatureRec sym = Feat(5, Fea_Point, "Znacka");
        // The symbol number that imported block inserts are expected to carry.
        sym.MskT.M = 42;
        return {Feat(1, Fea_Line, "Hranice"), Feat(2, Fea_Line, "Jina"), text, centr, sym};
    }

    // The conversion table of every symbology of the file: lines by layer, texts as texts or, on the layer
    // "C", as centroids, symbols; a layer named in skip is left without a feature.
    std::unique_ptr<TFeatureDxf> Mapping(const std::string& dxf, const std::string& skip = "") {
        // Needs an open drawing, because LinkLyx resolves the names in its catalogue. The names
        // are therefore assigned first, the links made next and the comparison set last. A row
        // whose name is not in the catalogue, here "nic", stays without a feature.
        auto t = std::make_unique<TFeatureDxf>();
        t->LoadFromDxf(dxf);
        for (int32_t i = 0; i < t->Count(); ++i) {
            auto* r = static_cast<TDxfFeatureRec*>(t->GetFeat(i));
            const std::string layer = t->Layers[r->LVL].jmeno.Str();
            // TypX tells the kinds apart: 0 is a symbol, 1 a text and any other value a line. Only
            // texts look at the layer "C", only lines at the layer "0".
            const char* name = r->TypX == 0   ? "Znacka"
                               : r->TypX == 1 ? (layer == "C" ? "Parcela" : "Popis")
                               : layer == "0" ? "Hranice"
                                              : "Jina";
            r->Name.Assign(layer == skip ? std::string("nic") : Utf8ToAnsi(name));
        }
        t->LinkLyx(R().LFeaM.get());
        t->DFM->SetComp(t->FeatComp());
        return t;
    }

    // The file imported into a new drawing through the store's import frame.
    void Import(const std::string& dxf, const TFeatureDxf& table, const std::string& rel = "D.QYD") {
        OpenDrawing(Features(), rel);
        // InitFeat takes a pointer to a table that is not const, while the tests pass theirs as
        // const; the cast bridges the two.
        Ld->InitFeat(R().LFeaM.get(), const_cast<TFeatureDxf*>(&table), -2);
        R().ReposLoadData(Dlp, dxf, R().GetFileName(),
                          [&](TAbstractRepos& s, const std::string& jmi, const std::string& jmo) {
                              Ld->Load(TImportLoader::Dxf, s, jmi, jmo);
                          });
    }
    void Import(const std::string& dxf, const std::string& rel = "D.QYD") {
        // The first drawing only lends its catalogue to Mapping. The import then opens the second,
        // made from the same features, so the feature numbers agree.
        OpenDrawing(Features(), "map-" + rel);
        const std::unique_ptr<TFeatureDxf> table = Mapping(dxf);
        Import(dxf, *table, rel);
    }

    // Counts by feature and kind ("line", "circle", "text", "centroid", "symbol").
    std::map<std::pair<uint16_t, std::string>, int32_t> Counts() {
        std::map<std::pair<uint16_t, std::string>, int32_t> n;
        ForEachElem([&](const TElemSeen& e) {
            // Two type numbers stand for a centroid and two for a symbol, since the families of
            // drawing use different ones. The vertex test comes last: a circle is a line element
            // with one vertex of geometry 4, and a text or symbol must not get that far.
            const std::string kind = e.Typ == 17                                ? "text"
                                     : e.Typ == 122 || e.Typ == 116             ? "centroid"
                                     : e.Typ == 120 || e.Typ == 113             ? "symbol"
                                     : e.Vertices == 1 && e.El->GetGeom(0) == 4 ? "circle"
                                                                                : "line";
            ++n[{e.Idf, kind}];
        });
        return n;
    }
    std::vector<TDPoint> Points(TElemObj& el) {
        std::vector<TDPoint> p;
        for (int32_t i = 0; i < el.nVertex(); ++i)
            p.push_back(el.GetXY(i));
        return p;
    }
};

TEST_F(DataLoadDxfTest, SampleDrawingsGiveTheirEntities) {
    using TKey = std::pair<uint16_t, std::string>;
    struct Case {
        const char* file;
        std::map<TKey, int32_t> counts;
    };
    const Case cases[] = {
        {"text_alignments.dxf", {{{1, "line"}, 10}, {{3, "text"}, 16}, {{2, "circle"}, 32}}},
        {"Leica_Disto_S910.dxf", {{{2, "line"}, 10}, {{3, "text"}, 11}}},
        {"AC1003_LINE_Example.dxf", {{{2, "line"}, 22}}},
        {"POLI-ALL210_12.DXF", {{{2, "line"}, 30}, {{1, "line"}, 4}}}, // the polylines, the face's edges
    };
    int k = 0;
    for (const Case& c : cases) {
        // The running number gives each sample a drawing of its own.
        Import(Sample(c.file), "S" + std::to_string(k++) + ".QYD");
        EXPECT_EQ(Counts(), c.counts) << c.file;
    }
    // Of the 30 polylines, 14 are closed.
    int32_t closed = 0;
    // Walks the drawing of the last case, which is still open, so the polyline sample must stay at
    // the end of the table. More than two points are asked for, so that a line with equal ends
    // does not count as closed.
    ForEachElem([&](const TElemSeen& e) {
        const std::vector<TDPoint> p = Points(*e.El);
        closed += p.size() > 2 && p.front().X == p.back().X && p.front().Y == p.back().Y;
    });
    EXPECT_EQ(closed, 14);
}

TEST_F(DataLoadDxfTest, TheKindsLeftUnreadAreToldInTheProtocol) {
    // The sample's MTEXT entities are not imported; the protocol must name the kind and how many
    // there were.
    Import(Sample("colors.dxf"));
    EXPECT_TRUE(PaneHas("DXF: nenačteno MTEXT 18"));
}

TEST_F(DataLoadDxfTest, TextsTakeTheirAlignmentAndHeight) {
    Import(Sample("text_alignments.dxf"));
    std::vector<int> codes;
    std::vector<double> heights;
    ForEachElem([&](const TElemSeen& e) {
        // The sample also gives lines and circles; they are passed over so that the lists hold the
        // 16 texts in drawing order.
        if (e.Typ != 17)
            return;
        codes.push_back(e.El->ElTxCentr());
        heights.push_back(e.El->Height());
        // The plus promotes the font to int, so that a small integer type is compared and printed
        // as a number.
        EXPECT_EQ(+e.El->ElFont(), 52) << "the font of the feature's text style";
    });
    // The codes combine two choices, one in steps of 0x10 and one in steps of 0x40: 0x90 is 0x80 +
    // 0x10.
    EXPECT_EQ(codes, (std::vector<int>{0x00, 0x00, 0x10, 0x20, 0x00, 0x10, 0x20, 0x40, 0x50, 0x60, 0x80, 0x90,
                                       0xA0, 0x00, 0x00, 0x50}));
    // The first 13 texts are 0.2 high and the last 3 are 2.5, 16 in all. The size is asserted
    // before the loop, which indexes both lists.
    std::vector<double> expected(13, 0.2);
    expected.insert(expected.end(), 3, 2.5);
    ASSERT_EQ(heights.size(), expected.size());
    for (size_t i = 0; i < heights.size(); ++i)
        EXPECT_NEAR(heights[i], expected[i], 1e-9) << i;
}

TEST_F(DataLoadDxfTest, BinaryDxfIsRefused) {
    OpenDrawing(Features(), "map.QYD");
    TFeatureDxf table;
    try {
        // The empty table is passed directly: the short form of Import would open the file in
        // Mapping first, and the error would then not come from the import.
        Import(Sample("bin_dxf_r12.dxf"), table, "B.QYD");
        ADD_FAILURE() << "imported";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Binární DXF není podporováno: " + Sample("bin_dxf_r12.dxf"));
    }
    EXPECT_EQ(CountElems(), 0);
    EXPECT_FALSE(R().RepStat() & rsNoSez) << "the import's mark is cleared on the way out";
}

TEST_F(DataLoadDxfTest, GeometryOfTheEntities) {
    // The entities below are picked for their limits. The first line is 0.0052 - 0.0047 = 0.0005
    // long and is dropped; the second, 0.0006 long, is kept. The flag 5 of the face hides its
    // edges 1 and 3, being the bits 1 and 4, so two edges remain.
    TPairs p = Tables({"0", "C", "L"});
    const TPairs entities = {
        {0, "LINE"}, {8, "L"},          {10, "0.0047"}, {20, "0"},      {11, "0.0052"}, {21, "0"},
        {0, "LINE"}, {8, "L"},          {6, "DASHED"},  {10, "0.0047"}, {20, "0"},      {11, "0.0053"},
        {21, "0"},   {0, "LWPOLYLINE"}, {8, "L"},       {90, "4"},      {70, "1"},      {10, "0"},
        {20, "0"},   {10, "10"},        {20, "0"},      {10, "10"},     {20, "10"},     {10, "0"},
        {20, "10"},  {0, "LWPOLYLINE"}, {8, "L"},       {90, "2"},      {70, "0"},      {10, "0"},
        {20, "0"},   {42, "1"},         {10, "10"},     {20, "0"},      {0, "ARC"},     {8, "L"},
        {10, "100"}, {20, "100"},       {40, "10"},     {50, "0"},      {51, "90"},     {0, "3DFACE"},
        {8, "L"},    {10, "0"},         {20, "0"},      {11, "1"},      {21, "0"},      {12, "1"},
        {22, "1"},   {13, "0"},         {23, "1"},      {70, "5"},      {0, "CIRCLE"},  {8, "L"},
        {10, "5"},   {20, "6"},         {40, "2"},      {0, "TEXT"},    {8, "C"},       {10, "50"},
        {20, "60"},  {40, "0.005"},     {1, "(123/4)"}, {0, "TEXT"},    {8, "C"},       {10, "52"},
        {20, "60"},  {40, "1"},         {1, "abc"},     {0, "TEXT"},    {8, "0"},       {10, "50"},
        {20, "70"},  {40, "0.005"},     {1, "Popis"},   {0, "ENDSEC"},  {0, "EOF"}};
    p.insert(p.end(), entities.begin(), entities.end());
    const std::string dxf = Write("g.dxf", DxfText(p));
    Import(dxf);

    std::vector<TElemObj*> lines, centroids, texts;
    std::vector<std::vector<TDPoint>> pts;
    std::vector<std::vector<int>> geo;
    std::vector<uint32_t> styles;
    std::vector<std::string> numbers;
    std::vector<int32_t> groups;
    std::vector<double> heights;
    double textHeight = -1;
    ForEachElem([&](const TElemSeen& e) {
        if (IsLineType(e.Typ)) {
            pts.push_back(Points(*e.El));
            std::vector<int> g;
            // The low four bits hold the kind of the vertex: 0 for a straight one, 2 along an arc,
            // 4 for a circle.
            for (int32_t i = 0; i < e.El->nVertex(); ++i)
                g.push_back(e.El->GetGeom(i) & 0x0F);
            geo.push_back(g);
            // The shift is done before the mask, so this takes bits 16 to 23, the pen style of the
            // line.
            styles.push_back(e.El->GetLineAtrG(0) >> 16 & 0xFF);
        } else if (e.Typ == 122) {
            int32_t typ = 0, dil = 0, kup = 0, ku = 0;
            std::string text;
            // The call fills five results; only the text is compared here.
            e.El->CentrToEditStr(typ, dil, text, kup, ku);
            numbers.push_back(text);
            groups.push_back(e.El->GetParcSkup());
            heights.push_back(e.El->Height());
        } else if (e.Typ == 17) {
            textHeight = e.El->Height();
        }
    });
    // The seven are the dashed line, the closed polyline, the polyline with the bulge, the arc,
    // two edges of the face and the circle. The indices below rely on this order, which is that of
    // the file.
    ASSERT_EQ(pts.size(), 7u) << "the 0.0005 m line gives nothing";
    EXPECT_EQ(pts[0].size(), 2u) << "a line of 0.0006 m";
    EXPECT_EQ(pts[1].size(), 5u) << "the closed polyline repeats its first vertex";
    EXPECT_EQ(pts[1].back().X, pts[1].front().X);
    ASSERT_EQ(pts[2].size(), 3u);
    // The height of the arc over its chord is the bulge times half the chord: 1 * 5 = 5, so the
    // middle of the arc from (0, 0) to (10, 0) is (5, -5).
    EXPECT_NEAR(pts[2][1].X, W(5, -5).X, 1e-9) << "the bulge's middle point, left of the chord";
    EXPECT_NEAR(pts[2][1].Y, W(5, -5).Y, 1e-9);
    EXPECT_EQ(geo[2], (std::vector<int>{0, 2, 2}));
    ASSERT_EQ(pts[3].size(), 3u) << "the arc";
    // At 45 degrees both offsets from the centre are 10 divided by the root of 2, about 7.071.
    const double r = 10, d = r / std::numbers::sqrt2;
    const TDPoint arc[] = {W(110, 100), W(100 + d, 100 + d), W(100, 110)}; // 0°, 45°, 90°
    for (int i = 0; i < 3; ++i) {
        // The tolerance leaves room for positions kept to the centimetre, where one coordinate may
        // be off by 0.005.
        EXPECT_NEAR(pts[3][size_t(i)].X, arc[i].X, 0.006) << i;
        EXPECT_NEAR(pts[3][size_t(i)].Y, arc[i].Y, 0.006) << i;
    }
    EXPECT_EQ(geo[3], (std::vector<int>{0, 2, 2}));
    // The face's edges 2 and 4.
    EXPECT_EQ(pts[4], W({{1, 0}, {1, 1}}));
    EXPECT_EQ(pts[5], W({{0, 1}, {0, 0}}));
    EXPECT_EQ(pts[6], W({{5, 6}}));
    EXPECT_EQ(geo[6], (std::vector<int>{4}));
    // The polyline names no line type itself, so it takes the one of its layer.
    EXPECT_EQ(styles[1], 1u) << "CONTINUOUS";
    // The table is built a second time to learn which pen style the file's DASHED was given,
    // instead of fixing a number here.
    const std::unique_ptr<TFeatureDxf> table = Mapping(dxf);
    const auto dashed = std::find_if(table->LTypeJm.begin(), table->LTypeJm.end(),
                                     [](const TLTypeJm& l) { return l.Name.Str() == "DASHED"; });
    ASSERT_NE(dashed, table->LTypeJm.end());
    EXPECT_EQ(styles[0], dashed->PenS) << "the table's pen style of the line type";

    ASSERT_EQ(heights.size(), 2u);
    EXPECT_NEAR(heights[0], 0.1, 1e-9) << "a centroid is at least 0.1 high";
    // Unlike the centroid made from a text of the same height, an ordinary text is not raised to
    // the minimum and is read back as 0.
    EXPECT_NEAR(textHeight, 0, 1e-9) << "a text keeps its 0.005, below what the store holds";
    // The text "abc" has no number in it and gives the substitute 99990.
    EXPECT_EQ(numbers, (std::vector<std::string>{"123/4", "99990"}));
    EXPECT_EQ(groups, (std::vector<int32_t>{2, 2})) << "the parcel group of the feature";
}

// A drawing of entities alone, its layers and line types named only by them, as older programs write.
TEST_F(DataLoadDxfTest, ADrawingWithoutTables) {
    // With no layer or line type table to read, the names "L1" and "T" must be collected from the
    // entities themselves.
    const std::string dxf = Write("bare.dxf", DxfText({{0, "SECTION"},
                                                       {2, "ENTITIES"},
                                                       {0, "LINE"},
                                                       {8, "L1"},
                                                       {10, "0"},
                                                       {20, "0"},
                                                       {11, "1"},
                                                       {21, "1"},
                                                       {0, "TEXT"},
                                                       {8, "T"},
                                                       {10, "0"},
                                                       {20, "0"},
                                                       {40, "1"},
                                                       {1, "P"},
                                                       {0, "ENDSEC"},
                                                       {0, "EOF"}}));
    Import(dxf);
    EXPECT_EQ(Counts(),
              (std::map<std::pair<uint16_t, std::string>, int32_t>{{{2, "line"}, 1}, {{3, "text"}, 1}}));
}

TEST_F(DataLoadDxfTest, CentroidNumbersFromTheirText) {
    struct Case {
        const char* text;
        double number;
    };
    // The part after the slash counts as thousandths: "123/4" is 123 + 4/1000 = 123.004, and " 56
    // / 12 " is 56.012 with its blanks ignored. An unreadable second part is dropped, so "7/x" is
    // 7, while a text that is no number as a whole gives 99990.
    for (const Case c : {Case{"123/4", 123.004}, Case{"abc", 99990}, Case{" 56 / 12 ", 56.012},
                         Case{"7/x", 7}, Case{"12", 12}, Case{"123.004", 123.004},
                         Case{"1.2.3", 99990}})
        EXPECT_NEAR(CentroidNumberOfText(c.text), c.number, 1e-9) << c.text;
}

TEST_F(DataLoadDxfTest, UnlistedLayersAndMeshesAndSymbols) {
    TPairs a = Tables({"0", "L"});
    a.insert(a.end(),
             {{0, "LINE"}, {8, "L"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {0, "ENDSEC"}, {0, "EOF"}});
    const std::string withL = Write("a.dxf", DxfText(a));
    OpenDrawing(Features(), "map.QYD");
    const std::unique_ptr<TFeatureDxf> table = Mapping(withL);
    // X stands second in the layer list, exactly where L stood in the file the table was made
    // from. A lookup by index would therefore find a feature; the lookup by name must not.
    TPairs b = Tables({"0", "X"});
    b.insert(b.end(),
             {{0, "LINE"}, {8, "X"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {0, "ENDSEC"}, {0, "EOF"}});
    Import(Write("b.dxf", DxfText(b)), *table, "X.QYD");
    EXPECT_EQ(CountElems(), 0) << "the layer X is not in the table, though its index is";

    // A polygon mesh of 3 × 2 vertices: two cells; a polyface of two triangles, the shared edge hidden;
    // two inserts of one block at one place and a third elsewhere.
    TPairs c = Tables({"0", "L"});
    const TPairs blocks = {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "B"},      {8, "0"},
                           {10, "0"},      {20, "0"},     {0, "LINE"},  {8, "0"},      {10, "0"},
                           {20, "0"},      {11, "1"},     {21, "1"},    {0, "ENDBLK"}, {0, "ENDSEC"}};
    // The block is defined ahead of the tables and of the inserts that refer to it.
    c.insert(c.begin(), blocks.begin(), blocks.end());
    auto vertex = [](double x, double y, int flags) {
        return TPairs{{0, "VERTEX"},           {8, "L"},  {10, std::to_string(x)},
                      {20, std::to_string(y)}, {30, "0"}, {70, std::to_string(flags)}};
    };
    // Flag 16 marks a polygon mesh, with 3 rows of 2 vertices. It has (3 - 1) * (2 - 1) = 2 cells.
    c.insert(c.end(), {{0, "POLYLINE"}, {8, "L"}, {66, "1"}, {70, "16"}, {71, "3"}, {72, "2"}});
    // The inner index runs fastest, as the mesh expects its vertices: (0, 0), (0, 1), (1, 0) and
    // so on. Swapping the loops would connect the wrong corners.
    for (int m = 0; m < 3; ++m)
        for (int n = 0; n < 2; ++n) {
            const TPairs v = vertex(m, n, 64);
            c.insert(c.end(), v.begin(), v.end());
        }
    // Flag 64 marks a polyface mesh; here it announces 4 vertices and 2 faces. Its vertices carry
    // 192, that is 128 + 64, and its face records 128 alone.
    c.insert(c.end(),
             {{0, "SEQEND"}, {0, "POLYLINE"}, {8, "L"}, {66, "1"}, {70, "64"}, {71, "4"}, {72, "2"}});
    for (const TDPoint q : {TDPoint{20, 0}, TDPoint{30, 0}, TDPoint{30, 10}, TDPoint{20, 10}}) {
        const TPairs v = vertex(q.X, q.Y, 192);
        c.insert(c.end(), v.begin(), v.end());
    }
    // A face lists its vertices counted from 1, and a minus sign hides the edge that starts at
    // that vertex. So 1, 2, -3 draws the edges 1-2 and 2-3 but not 3-1, and 3, 4, -1 draws 3-4 and
    // 4-1.
    c.insert(c.end(), {{0, "VERTEX"},
                       {8, "L"},
                       {10, "0"},
                       {20, "0"},
                       {30, "0"},
                       {70, "128"},
                       {71, "1"},
                       {72, "2"},
                       {73, "-3"},
                       {0, "VERTEX"},
                       {8, "L"},
                       {10, "0"},
                       {20, "0"},
                       {30, "0"},
                       {70, "128"},
                       {71, "3"},
                       {72, "4"},
                       {73, "-1"},
                       {0, "SEQEND"}});
    // The first two inserts coincide and must give a single symbol. The scale 2 and the angle 90
    // come back below as height and as half of pi.
    for (const char* x : {"40", "40", "45"})
        c.insert(c.end(), {{0, "INSERT"}, {8, "0"}, {2, "B"}, {10, x}, {20, "5"}, {41, "2"}, {50, "90"}});
    c.insert(c.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    Import(Write("c.dxf", DxfText(c)), "M.QYD");
    std::vector<std::vector<TDPoint>> lines;
    std::vector<TElemObj*> symbols;
    std::vector<std::pair<int32_t, int32_t>> symbolAt;
    ForEachElem([&](const TElemSeen& e) {
        if (IsLineType(e.Typ)) {
            lines.push_back(Points(*e.El));
        } else if (e.Typ == 120) {
            const TDPoint at = e.El->XYD();
            // World Y is the negated drawing X, so the sign change gives back the 40 or 45 of the
            // insert.
            symbolAt.push_back({int32_t(-at.Y), e.El->Symb()});
            EXPECT_NEAR(e.El->Height(), 2, 1e-9) << "the insert's X scale";
            EXPECT_NEAR(e.El->Rotat(), std::numbers::pi / 2, 1e-7);
        }
    });
    // Two mesh cells and two faces; the line inside the block is not drawn, since its inserts
    // become symbols.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], W({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}})) << "cell (0, 0)";
    EXPECT_EQ(lines[1], W({{1, 0}, {1, 1}, {2, 1}, {2, 0}, {1, 0}})) << "cell (1, 0)";
    EXPECT_EQ(lines[2], W({{20, 0}, {30, 0}, {30, 10}})) << "the edge from vertex 3 is hidden";
    EXPECT_EQ(lines[3], W({{30, 10}, {20, 10}, {20, 0}}));
    // Sorted so that the comparison does not depend on the order in which the symbols are stored.
    std::sort(symbolAt.begin(), symbolAt.end());
    EXPECT_EQ(symbolAt, (std::vector<std::pair<int32_t, int32_t>>{{40, 42}, {45, 42}}))
        << "one symbol a place";
}

// The coordinate list the import builds: its points in record order (number, position, use count)
// as a fingerprint of what the list held when every new point was first searched for in its cell of
// the position index, and the index holding each point once, at its record.
TEST_F(DataLoadDxfTest, TheListOfTheImportedPointsAndItsPositionIndex) {
    // Lines of a grid sharing their ends and closed squares over them: merged, numbered and counted.
    TPairs grid = Tables({"L"});
    // The lines reach every point of a 31 by 21 lattice except the corner (30, 20). The square
    // that would touch it starts at (29, 19), and 48 is not divisible by 7. That leaves 651 - 1 =
    // 650 points, the count expected below.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y) {
            const std::string sx = std::to_string(x), sy = std::to_string(y), sx1 = std::to_string(x + 1),
                              sy1 = std::to_string(y + 1);
            grid.insert(grid.end(), {{0, "LINE"}, {8, "L"}, {10, sx}, {20, sy}, {11, sx1}, {21, sy}});
            grid.insert(grid.end(), {{0, "LINE"}, {8, "L"}, {10, sx}, {20, sy}, {11, sx}, {21, sy1}});
            if ((x + y) % 7 == 0)
                grid.insert(grid.end(), {{0, "LWPOLYLINE"}, {8, "L"}, {90, "4"}, {70, "1"}, {10, sx}, {20, sy},
                                         {10, sx1}, {20, sy}, {10, sx1}, {20, sy1}, {10, sx}, {20, sy1}});
        }
    grid.insert(grid.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    platform::WriteFileAtomic(Path("grid.dxf"), DxfText(grid));
    platform::WriteFileAtomic(Path("ta.dxf"), TTestDir::Read(Sample("text_alignments.dxf")));

    const struct {
        const char* dxf;
        int32_t points;
        uint64_t fingerprint;
    } cases[] = {{"grid.dxf", 650, 9490289003376865629ull}, {"ta.dxf", 46, 16618591117724220015ull}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dxf);
        Import(Path(c.dxf), std::string(c.dxf) + ".QYD");
        TXyzObj0& list = *R().XSezObj;
        uint64_t h = 1469598103934665603ull; // FNV-1a
        std::map<int64_t, std::string> byRecord;
        TXyzActPoint a(list.XYZData());
        // The range goes past the count on purpose; a number under which no point can be read is
        // skipped.
        for (int32_t i = 0; i <= list.XYZData()->GetCount() + 1; ++i) {
            if (!list.XYZData()->ReadBodA(a, i))
                continue;
            const TDSezRec_2& b = a.FBod();
            // Positions enter the text as whole centimetres, so that noise in the last digits of a
            // double does not change the fingerprint.
            const std::string line = list.TiskCisBod(b.CbN) + " " + std::to_string(std::lround(b.XY.X * 100)) +
                                     " " + std::to_string(std::lround(b.XY.Y * 100)) + " " +
                                     std::to_string(a.Bod().Ngraf) + "\n";
            // Each step depends on the one before, so the order of the records counts as well as
            // their content. The cast keeps a negative char from spreading its sign over the upper
            // bits.
            for (const char ch : line)
                h = (h ^ uint8_t(ch)) * 1099511628211ull;
            byRecord[a.FDIndex] = list.TiskCisBod(b.CbN);
        }
        EXPECT_EQ(int32_t(byRecord.size()), c.points);
        EXPECT_EQ(h, c.fingerprint);

        std::map<int64_t, std::string> indexed;
        TGdsHledXY& ind = *list.HledInd();
        // The rectangle is far larger than either drawing, so the search returns the whole index.
        ind.StartInRect({-1e6, -1e6, 1e6, 1e6});
        for (TObjIdent2 o; ind.NextFromRect(o);)
            EXPECT_TRUE(indexed.emplace(o.IDO4, list.TiskCisBod(o.cbN())).second) << "once: " << o.IDO4;
        // Equal maps mean that no point is missing from the index, none is left over, and each is
        // filed under its own record with its own number.
        EXPECT_EQ(indexed, byRecord);
    }
}

// A generated drawing of every entity kind, whose lines, polylines, circles and symbols share places,
// imported into each family of drawing and its list recounted: list, elements and protocol as the
// record-by-record build of the list gave them.
TEST_F(DataLoadDxfTest, AGeneratedDrawingInEveryFamily) {
    TPairs d = Tables({"L", "T", "C", "S"});
    d.insert(d.begin(), {{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {2, "SYM"}, {0, "CIRCLE"}, {40, "0.5"},
                         {0, "ENDBLK"}, {0, "ENDSEC"}});
    for (int i = 0; i < 1500; ++i) {
        // The operators work from left to right: x is the remainder by 37, halved, so two
        // neighbouring values of i often share it, and y is the row, taken modulo 25. For i = 40
        // that gives x = 1 and y = 1. From i = 925 on the places repeat, which makes the entities
        // share points.
        const std::string x = std::to_string(i % 37 / 2), y = std::to_string(i / 37 % 25),
                          x1 = std::to_string(i % 37 / 2 + 1), y1 = std::to_string(i / 37 % 25 + 1);
        // Each of the five kinds gets 300 entities.
        switch (i % 5) {
        case 0:
            // The ".5" is appended to the digits, not added: "3" becomes "3.5".
            d.insert(d.end(), {{0, "LINE"}, {8, "L"}, {10, x}, {20, y}, {11, x1}, {21, y + ".5"}});
            break;
        case 1:
            d.insert(d.end(), {{0, "LWPOLYLINE"}, {8, "L"}, {90, "3"}, {70, "1"}, {10, x}, {20, y}, {10, x1},
                               {20, y}, {10, x}, {20, y1}});
            break;
        case 2:
            d.insert(d.end(), {{0, "TEXT"}, {8, "T"}, {10, x}, {20, y}, {40, "0.2"}, {1, "P" + x}});
            break;
        case 3:
            d.insert(d.end(), {{0, "CIRCLE"}, {8, "C"}, {10, x1}, {20, y}, {40, "0.3"}});
            break;
        default:
            d.insert(d.end(), {{0, "INSERT"}, {8, "S"}, {2, "SYM"}, {10, x}, {20, y1}});
            break;
        }
    }
    d.insert(d.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    platform::WriteFileAtomic(Path("gen.dxf"), DxfText(d));
    const struct {
        const char* target;
        uint64_t fingerprint;
    } cases[] = {{"gen.QYD", 5843026581925006494ull},
                 {"gen.QYD2", 13197598221567729504ull},
                 {"gen.QY15", 13993480633003472303ull}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // The extension of the target chooses the family of drawing, and each family has its own
        // fingerprint because its elements are stored differently.
        Import(Path("gen.dxf"), c.target);
        TLinkFingerprint f;
        // Set after the import, so only the lines that the recount prints enter the fingerprint.
        // Those lines come first, then the list, then the elements; another order would give
        // another value.
        R().FTiskProt = [&](bool, const std::string& s) { f.Add(s + "\n"); };
        R().TestBodySezN();
        f.AddList(*R().XSezObj);
        f.AddElements(R(), Before + 1);
        EXPECT_EQ(f.H, c.fingerprint);
    }
}

// The work drawing's import of open kind 14 with the program's loader and mapping.
TEST_F(DataLoadDxfTest, TheWorkDrawingImportsThroughTheLoader) {
    // The work drawing reaches the loader and the reading of the mapping through these two hooks,
    // so both must be set before the file is opened.
    WorkGdsPorts().Import.NewLoader = NewWorkDataLoad;
    WorkGdsPorts().Import.LoadMapping = LoadFeatureMapping;
    const std::string dxf = Path("ta.dxf");
    platform::WriteFileAtomic(dxf, TTestDir::Read(Sample("text_alignments.dxf")));
    OpenDrawing(Features(), "map.QYD");
    const std::unique_ptr<TFeatureDxf> table = Mapping(dxf);
    // The mapping goes by way of a file: the table is saved as text and only its name is put in
    // the load parameters, from which the opening reads it back.
    Dlp.JmFea = Path("ta.fed");
    table->SaveToFeaTxt(Dlp.JmFea);
    // The first drawing is closed only now, after the table linked to its catalogue has been
    // saved.
    G.reset();
    auto g = Open(dxf, 14, Catalogue(Features()));
    ASSERT_NE(g, nullptr);
    // The fixture's drawing is replaced, so that R() and CountElems() look at the imported one.
    G = std::move(g);
    EXPECT_EQ(CountElems(), 58) << "10 lines, 16 texts and 32 circles";
    const std::string qyi = TTestDir::Read(platform::ChangeFileExt(R().GetFileName(), ".qyi"));
    EXPECT_NE(qyi.find("%InputFile="), std::string::npos);
    EXPECT_NE(qyi.find(" sec."), std::string::npos);
    EXPECT_NE(qyi.find("T="), std::string::npos);
    EXPECT_FALSE(R().RepStat() & rsNoSez);

    // Taken before the refused file is opened; the same number afterwards shows that the failed
    // drawing was taken out of the broker's list again.
    const size_t sources = Broker.GDS_L.size();
    platform::WriteFileAtomic(Path("bin.dxf"), TTestDir::Read(Sample("bin_dxf_r12.dxf")));
    EXPECT_EQ(ErrorText([&] { Open(Path("bin.dxf"), 14, Catalogue(Features())); }),
              "Binární DXF není podporováno: " + Path("bin.dxf"));
    EXPECT_EQ(Broker.GDS_L.size(), sources) << "no drawing is left of it";
}

} // namespace
} // namespace tarvo::test
