/*
 * Feeds small GML snippets to the readers and compares the points, flags and ring indices they
 * leave behind. TSnippet turns the text into a node, nacistGml of the tested object reads that
 * node, and the test then looks at the object's public lists. The snippets hold East and North as
 * negative numbers, while the objects hold the drawing's X and Y, so the expected points are
 * swapped and negated. Much of the checking is about the dimension, which can come from an
 * attribute, from an enclosing element, from the caller or from the number of items.
 */
#include "landtake/OperaceGml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tarvo {
namespace {

using platform::TXmlNode;
using platform::TXmlReader;

// The root element of a snippet written with the prefix gml; the reader keeps it alive.
struct TSnippet {
    // The wrapper declares the prefix gml, so a snippet can use it freely. The root has depth 0;
    // reading stops at the first node of depth 1, which is the snippet's own element, as no blank
    // is put before it. Expand then gives that element with its whole content. A second element
    // beside the first would not be reached.
    explicit TSnippet(const std::string& xml) {
        R.OpenMemory("<gml:r xmlns:gml=\"http://www.opengis.net/gml/3.2\">" + xml + "</gml:r>");
        while (R.Read() && R.Depth() < 1) {
        }
        Node = R.Expand();
    }
    // Declared before Node, so it is also destroyed after it.
    TXmlReader R;
    TXmlNode Node;
};

struct TPt {
    double X, Y, Z;
};

void ExpectPoints(const std::vector<TDPointXYZ>& got, const std::vector<TPt>& want, const std::string& what) {
    // Guards the indexing below. A failed ASSERT leaves just this helper; the calling test goes on
    // with its next case.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i].X, want[i].X) << what << " point " << i;
        EXPECT_DOUBLE_EQ(got[i].Y, want[i].Y) << what << " point " << i;
        EXPECT_DOUBLE_EQ(got[i].Z, want[i].Z) << what << " point " << i;
    }
}

TEST(OperaceGml, PositionsTakeEastNorthAndTheirDimension) {
    struct Case {
        std::string xml;
        // The two flags are independent: jeZ tells which dimension was settled on, read whether
        // the numbers then fitted it. A position can thus be three-dimensional and still unread.
        bool read, jeZ;
        TPt p;
    };
    // With -1 the caller gives no dimension, so srsDimension decides, or else the number of items.
    // For "-744000.50 -1045000.25" the second number negated becomes X = 1045000.25 and the first
    // negated Y = 744000.5; a third number goes to Z with its sign kept. If the count differs from
    // the stated dimension, or an item is no finite number, the point stays at zero.
    const Case cases[] = {
        {"<gml:pos>-744000.50 -1045000.25</gml:pos>", true, false, {1045000.25, 744000.5, 0}},
        {"<gml:pos>-744000.50 -1045000.25 312.5</gml:pos>", true, true, {1045000.25, 744000.5, 312.5}},
        {"<gml:pos srsDimension=\"3\">-1 -2</gml:pos>", false, true, {0, 0, 0}},
        {"<gml:pos srsDimension=\"2\">-1 -2 -3</gml:pos>", false, false, {0, 0, 0}},
        {"<gml:pos>+1 1e2</gml:pos>", true, false, {-100, -1, 0}},
        {"<gml:pos>-1 nan</gml:pos>", false, false, {0, 0, 0}},
        {"<gml:pos>-1  -2</gml:pos>", false, true, {0, 0, 0}}, // the empty item counts: three items
        {"<gml:pos>-1 1,5</gml:pos>", true, true, {-1, 1, 5}}, // a comma separates too
    };
    for (const auto& c : cases) {
        TSnippet s(c.xml);
        TGmlPos pos;
        pos.nacistGml(s.Node, true, -1);
        EXPECT_EQ(pos.nacteno, c.read) << c.xml;
        EXPECT_EQ(pos.jeZ, c.jeZ) << c.xml;
        ExpectPoints({pos.bod}, {c.p}, c.xml);
    }
}

TEST(OperaceGml, PositionListsSplitAndPair) {
    struct Case {
        std::string xml;
        // The dimension assumed when the element states none: -1 leaves it to the number of items,
        // 0 asks for pairs.
        int32_t vychozi;
        std::vector<TPt> points;
    };
    // Six numbers can be two triples or three pairs. With -1 they are taken as triples, giving {2,
    // 1, -3} and {5, 4, -6}; srsDimension="2" or the default 0 makes pairs of them. Three items
    // read as pairs give no point at all, not even the first pair, whereas an unreadable item in a
    // list of fitting length costs just its own point: "-1 -2 -3 x" keeps {2, 1}.
    const Case cases[] = {
        {"<gml:posList>-1 -2 -3 -4 -5 -6</gml:posList>", -1, {{2, 1, -3}, {5, 4, -6}}},
        {"<gml:posList srsDimension=\"2\">-1 -2 -3 -4 -5 -6</gml:posList>",
         -1,
         {{2, 1, 0}, {4, 3, 0}, {6, 5, 0}}},
        {"<gml:posList>-1 -2 -3 -4 -5 -6</gml:posList>", 0, {{2, 1, 0}, {4, 3, 0}, {6, 5, 0}}},
        // Two blanks: six items, so three per point, and the triple with the empty item is left out.
        {"<gml:posList>-1 -2  -3 -4 -5</gml:posList>", -1, {{4, 3, -5}}},
        {"<gml:posList>-1 -2 -3</gml:posList>", 0, {}},
        {"<gml:posList>-1 -2 -3 x</gml:posList>", 0, {{2, 1, 0}}},
        // Written over indented lines, with line breaks at both ends.
        {"<gml:posList>\n      -1 -2\r\n      -3 -4 \n   -5 -6\n    </gml:posList>",
         0,
         {{2, 1, 0}, {4, 3, 0}, {6, 5, 0}}},
        {"<gml:coordinates>-1,-2 -3,-4</gml:coordinates>", 0, {{2, 1, 0}, {4, 3, 0}}},
    };
    for (const auto& c : cases) {
        TSnippet s(c.xml);
        TGmlPosList list;
        list.nacistGml(s.Node, true, c.vychozi);
        ExpectPoints(list.listBod, c.points, c.xml);
    }
}

TEST(OperaceGml, PointsAndCurves) {
    TSnippet bad("<gml:pointProperty><gml:Point><gml:pos>-1 x</gml:pos></gml:Point></gml:pointProperty>");
    TGmlPointProp prop;
    prop.nacistGml(bad.Node);
    EXPECT_FALSE(prop.nacteno);
    ExpectPoints({prop.bod}, {{0, 0, 0}}, "unparsable point");

    TSnippet good("<gml:pointProperty><gml:Point srsDimension=\"3\"><gml:pos>-1 -2 7</gml:pos></gml:Point>"
                  "<gml:Point><gml:pos>bad</gml:pos></gml:Point></gml:pointProperty>");
    // The same object is used again after the failed read, so the earlier failure must not stick.
    // The second Point cannot be parsed and must not wipe out the first.
    prop.nacistGml(good.Node);
    EXPECT_TRUE(prop.nacteno && prop.jeZ);
    ExpectPoints({prop.bod}, {{2, 1, 7}}, "the point that was read");

    // The dimension stands on the outermost element and has to reach the first posList, whose six
    // numbers would also make two triples. The curve with empty segments adds no point.
    TSnippet multi("<gml:MultiCurve srsDimension=\"2\"><gml:curveMember><gml:LineString>"
                   "<gml:posList>-1 -2 -3 -4 -5 -6</gml:posList></gml:LineString></gml:curveMember>"
                   "<gml:curveMember><gml:Curve><gml:segments/></gml:Curve></gml:curveMember>"
                   "<gml:curveMember><gml:LinearRing><gml:posList>-7 -8 -9 -10</gml:posList></gml:LinearRing>"
                   "</gml:curveMember></gml:MultiCurve>");
    TGmlMultiCurve mc;
    mc.nacistGml(multi.Node);
    ExpectPoints(mc.listBod, {{2, 1, 0}, {4, 3, 0}, {6, 5, 0}, {8, 7, 0}, {10, 9, 0}}, "multi-curve");
    // 0 starts a new line and 1 continues it: three points, then two.
    EXPECT_EQ(mc.listGeom, (std::vector<uint8_t>{0, 1, 1, 0, 1}));
}

TEST(OperaceGml, RingsOfPolygonsAndSurfaces) {
    // Four points, the last equal to the first. Eight numbers do not divide by three, so the ring
    // is read as pairs without any srsDimension.
    const std::string ring =
        "<gml:LinearRing><gml:posList>-0 -0 -0 -1 -1 -1 -0 -0</gml:posList></gml:LinearRing>";
    TSnippet polygon("<gml:Polygon><gml:exterior>" + ring + "</gml:exterior><gml:interior>" + ring +
                     "</gml:interior><gml:interior>" + ring + "</gml:interior><gml:interior/></gml:Polygon>");
    TGmlPolygon p;
    p.nacistGml(polygon.Node);
    // One entry per ring, true for an exterior. The interior without a LinearRing adds neither a
    // ring nor an index, so three rings remain.
    EXPECT_EQ(p.listPolExt, (std::vector<bool>{true, false, false}));
    // One entry per point: the index of the ring it belongs to, here four points for each of the
    // rings 0, 1 and 2.
    EXPECT_EQ(p.listBodPol, (std::vector<int32_t>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(p.listBodXYZ.size(), 12u);

    TSnippet multi(
        "<gml:MultiSurface><gml:surfaceMember><gml:Polygon><gml:exterior>" + ring +
        "</gml:exterior></gml:Polygon></gml:surfaceMember><gml:surfaceMember><gml:Polygon "
        "srsDimension=\"3\"><gml:exterior><gml:LinearRing><gml:posList>-1 -1 5 -2 -1 5 -2 -2 5 -1 -1 5"
        "</gml:posList></gml:LinearRing></gml:exterior></gml:Polygon></gml:surfaceMember>"
        "<gml:surfaceMember><gml:Surface/></gml:surfaceMember></gml:MultiSurface>");
    TGmlMultiSurface ms;
    ms.nacistGml(multi.Node);
    EXPECT_EQ(ms.listPolExt, (std::vector<bool>{true, true}));
    // The dimension is kept per ring, so the flat first polygon and the second one with heights
    // can stand side by side.
    EXPECT_EQ(ms.listPolZ, (std::vector<bool>{false, true}));
    EXPECT_EQ(ms.listBodPol, (std::vector<int32_t>{0, 0, 0, 0, 1, 1, 1, 1}));
    // Points 0 to 3 belong to the first ring, so index 5 is the second point of the ring with
    // heights.
    EXPECT_DOUBLE_EQ(ms.listBodXYZ[5].Z, 5);

    // The multi-surface's dimension holds for its polygons: twelve numbers are six 2D points, not four 3D.
    TSnippet flat("<gml:MultiSurface srsDimension=\"2\"><gml:surfaceMember><gml:Polygon><gml:exterior>"
                  "<gml:LinearRing><gml:posList>-0 -0 -0 -1 -1 -1 -1 -0 -0.5 -0.5 -0 -0</gml:posList>"
                  "</gml:LinearRing></gml:exterior></gml:Polygon></gml:surfaceMember></gml:MultiSurface>");
    // Read into the object that still holds the two rings from above: a new read replaces the
    // lists and does not append to them.
    ms.nacistGml(flat.Node);
    EXPECT_EQ(ms.listBodXYZ.size(), 6u);
    EXPECT_EQ(ms.listPolZ, (std::vector<bool>{false}));

    // A polygon is found by its local name whatever its prefix.
    TSnippet surface("<gml:surfaceProperty><x:Polygon xmlns:x=\"urn:other\"><x:exterior>" + ring +
                     "</x:exterior></x:Polygon></gml:surfaceProperty>");
    TGmlSurfaceProp sp;
    sp.nacistGml(surface.Node);
    EXPECT_EQ(sp.PocetKruhu(), 1);
}

} // namespace
} // namespace tarvo
