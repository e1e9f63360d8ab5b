/*
 * Checks the helpers that turn file names, format strings and side files into raster kinds and
 * pixel-to-map transforms. The plain tests compare results directly; those on RasSideFilesTest
 * write a small text file into the fixture's directory and read it back. In the transforms A10 and
 * A20 give the map position of pixel (0, 0), A11 and A21 the step per column, A12 and A22 the step
 * per row. Where a test writes the same list file again, the order matters, since each read sees
 * the latest contents.
 */
#include "raster/RasHdrA.h"

#include "RasterTestDir.h"

#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

using test::TRasterDirTest;

TEST(RasHdrATest, RasterKindFromExtension) {
    struct TCase {
        const char* Name;
        TRasTyp Typ;
    };
    // Case does not matter, and a dot in a directory name does not count as the start of the
    // extension. The long spelling is known for JPEG but not for TIFF, so "a.tiff" has no kind.
    for (const TCase& c : {TCase{"a.jpeg", rext_JPG},
                           {"a.Jpg", rext_JPG},
                           {"/x.y/a.JPG", rext_JPG},
                           {"a.tiff", rext_None},
                           {"a.tf", rext_None},
                           {"a", rext_None},
                           {"a.TbM", rext_TBM},
                           {"a.tif", rext_TIF},
                           {"a.bmp", rext_BMP},
                           {"a.zzz", rext_None},
                           {"a.AAA", rext_None}})
        EXPECT_EQ(RasTypFromExt(c.Name), c.Typ) << c.Name;
    EXPECT_EQ(WorldFileExt(rext_None), "");
    // CIT and TBM borrow the TIFF world file extension; SID and PNG keep their first and last
    // letters and add W.
    EXPECT_EQ(WorldFileExt(rext_CIT), ".TFW");
    EXPECT_EQ(WorldFileExt(rext_TBM), ".TFW");
    EXPECT_EQ(WorldFileExt(rext_SID), ".SDW");
    EXPECT_EQ(WorldFileExt(rext_PNG), ".PGW");
}

TEST(RasHdrATest, MapServerFormats) {
    TListRastrFormat l;
    l.AddFormat("");
    l.AddFormat("image/png; mode=8bit");
    l.AddFormat("application/vnd.ogc.wms_xml");
    l.AddFormat("image/tiff");
    l.AddFormat("image/jpeg");
    l.AddFormat("image/svg+xml");
    // Six strings go in and five stay, because the empty one is dropped; "image/png; mode=8bit"
    // therefore sits at position 0.
    ASSERT_EQ(l.Count(), 5);
    EXPECT_EQ(l.GetFileExtIndex(0), 1);
    EXPECT_EQ(l.GetFileExtIndex(1), 0);
    EXPECT_EQ(l.GetFileExt(2), ".tif");
    EXPECT_EQ(l.GetFileExt(4), "");
    EXPECT_EQ(l.GetFormat(0), "image/png; mode=8bit");
    EXPECT_EQ(l.GetFormat(9), "");
    EXPECT_EQ(l.FindFormatIndex(4), -1); // TIFF is listed but never searched
    // The argument is an extension index and the result a position in the list, so the two need
    // not agree: TIFF has extension index 4 but stands at position 2.
    EXPECT_EQ(l.FindFormatIndex(3), 3);
    EXPECT_EQ(l.FindFormatIndex(2), -1);
}

class RasSideFilesTest : public TRasterDirTest {};

TEST_F(RasSideFilesTest, WorldFileNeedsSixNumbersAndTakesCommas) {
    const std::string five = "2000\n0\n0\n-2000\n908000\n\n";
    T2DTransf t;
    EXPECT_FALSE(ReadWorldFileKey(Write("a.tfw", five), t));
    EXPECT_FALSE(ReadWorldFileKey(Path("none.tfw"), t));
    // Covers a leading blank, CRLF endings, decimal commas and a last line without an ending. The
    // lines hold A12, A11, A22, A21, then A20 and A10 with their signs turned, so -908000 is read
    // as 908000.
    ASSERT_TRUE(ReadWorldFileKey(Write("b.tfw", " 0,5\r\n0\r\n0\r\n-0,5\r\n-908000\r\n-930000.25"), t));
    EXPECT_EQ(t.A12, 0.5);
    EXPECT_EQ(t.A21, -0.5);
    EXPECT_EQ(t.A11, 0);
    EXPECT_EQ(t.A22, 0);
    EXPECT_EQ(t.A20, 908000);
    EXPECT_EQ(t.A10, 930000.25);
}

TEST_F(RasSideFilesTest, WorldFileWriterWritesTheSixTerms) {
    // The initialiser runs A10, A11, A12, A20, A21, A22, while the file starts with A12. Six
    // distinct values make a swapped pair of terms show in the text.
    const T2DTransf t{930000.125, 0.001, 2000, 908000, -2000, 0.25};
    WriteWorldFile(Path("w.tfw"), t);
    EXPECT_EQ(test::ReadTestFile(Path("w.tfw")),
              "2000\r\n0.001\r\n0.25\r\n-2000\r\n-908000\r\n-930000.125\r\n");
    T2DTransf back;
    ASSERT_TRUE(ReadWorldFileKey(Path("W.TFW"), back)); // found in another case
    EXPECT_EQ(back.A10, t.A10);
    EXPECT_EQ(back.A22, t.A22);
}

TEST_F(RasSideFilesTest, SidWorldFileRoundTripForAnyHeight) {
    const T2DTransf t{-1100000.5, 0.25, 0.01, -600000.75, -0.02, -0.25};
    for (int32_t h0 : {0, 1, 12345}) {
        const std::string name = Path("s.sdw");
        // The same h0 must go to the writer and the reader, or the origin would not return to its
        // value.
        WriteSidWorldFile(name, h0, t);
        const std::string text = test::ReadTestFile(name);
        EXPECT_EQ(text.find('\r'), 30u);
        T2DTransf back;
        ASSERT_TRUE(ReadSidWorldFile(name, h0, back)) << h0;
        // The origin is near 1.1 million, where neighbouring doubles lie about 2e-10 apart, so it
        // gets a wider tolerance than the small step terms.
        EXPECT_NEAR(back.A10, t.A10, 1e-8) << h0;
        EXPECT_NEAR(back.A11, t.A11, 1e-14);
        EXPECT_NEAR(back.A12, t.A12, 1e-14);
        EXPECT_NEAR(back.A20, t.A20, 1e-8);
        EXPECT_NEAR(back.A21, t.A21, 1e-14);
        EXPECT_NEAR(back.A22, t.A22, 1e-14);
    }
    T2DTransf t2;
    EXPECT_FALSE(ReadSidWorldFile(Write("bad.sdw", "1\n2\nx\n4\n5\n6\n"), 0, t2));
}

// The corners of an image of 200 x 100 pixels whose pixel (x, y) lies at (1000 + 2x, 500 - 2y).
std::string CornerBlock(const std::string& name, double shift) {
    // Corners are given at pixel centres: with no shift, pixel (0.5, 0.5) becomes the line "1001
    // 499". They run down the left side first, then up the right side.
    auto corner = [&](double x, double y) {
        return std::to_string(1000 + 2 * x + shift) + " " + std::to_string(500 - 2 * y) + "\r\n";
    };
    return name + "\r\n" + corner(0.5, 0.5) + corner(0.5, 99.5) + corner(199.5, 99.5) + corner(199.5, 0.5);
}

TEST_F(RasSideFilesTest, CornerListTakesTheLastCompleteBlock) {
    const std::string image = Path("img.tif");
    T2DTransf k;
    EXPECT_EQ(ReadCornerFile(image, 200, 100, k), -1); // no list

    Write("rohy.jts",
          "other.tif\r\n1 2\r\n" + CornerBlock("img.tif", 0) + "x\r\n" + CornerBlock("IMG.TIF", 10));
    ASSERT_EQ(ReadCornerFile(image, 200, 100, k), 0);
    EXPECT_NEAR(k.A10, 1010, 1e-6);
    EXPECT_NEAR(k.A11, 2, 1e-9);
    EXPECT_NEAR(k.A22, -2, 1e-9);
    EXPECT_NEAR(k.A20, 500, 1e-6);

    // A block cut by a bad corner line leaves the one before it; the comma reads as a point.
    std::string corners = CornerBlock("", 0);
    std::replace(corners.begin(), corners.end(), '.', ',');
    // The name stays outside the comma replacement, so its dot survives. Reading ends at "abc":
    // the complete block after it, which would give 1010, is not used, and the first block's 1000
    // stands.
    Write("rohy.jts", "img.tif" + corners + "IMG.tif\r\n1 2\r\nabc\r\n" + CornerBlock("img.tif", 10));
    ASSERT_EQ(ReadCornerFile(image, 200, 100, k), 0);
    EXPECT_NEAR(k.A10, 1000, 1e-6);

    // A name followed by one corner gives the same -1 as a missing list.
    Write("rohy.jts", "IMG.tif\r\n1 2\r\n");
    EXPECT_EQ(ReadCornerFile(image, 200, 100, k), -1);
}

TEST_F(RasSideFilesTest, TwoCornerFileMatchesEightFieldsOnly) {
    const std::string image = Path("map.bmp");
    T2DTransf k;
    // Pixel (W - 0.5, -0.5) to the first corner, (-0.5, H - 0.5) to the second, W = 100, H = 50.
    Write("rohy.Imp", "a,b,1100,700,900,800,x\n"
                      "a,b,1100,700,900,800,x,other.bmp\n"
                      "a,b,1100,700,900,800,x,MAP.BMP\n");
    // The first line has seven fields and the second names another image, so the third is the one
    // used; its name matches despite the capitals.
    ASSERT_EQ(ReadImpCornerFile(image, 100, 50, k), 0);
    const TDPoint p = TransformDP(k, {99.5, -0.5});
    EXPECT_NEAR(p.X, 1100, 1e-6);
    EXPECT_NEAR(p.Y, 700, 1e-6);
    const TDPoint q = TransformDP(k, {-0.5, 49.5});
    EXPECT_NEAR(q.X, 900, 1e-6);
    EXPECT_NEAR(q.Y, 800, 1e-6);

    // Here the name is the seventh field, so the line does not count. The next file has all eight
    // fields but a corner that is not a number.
    Write("rohy.Imp", "a,b,1100,700,900,800,map.bmp\n");
    EXPECT_NE(ReadImpCornerFile(image, 100, 50, k), 0);
    Write("rohy.Imp", "a,b,11x0,700,900,800,x,map.bmp\n");
    EXPECT_NE(ReadImpCornerFile(image, 100, 50, k), 0);
}

} // namespace
} // namespace tarvo
