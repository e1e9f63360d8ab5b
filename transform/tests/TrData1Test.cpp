/*
 * Reads plane transformation keys from protocol text, Groma files and Kartol binary lists, and
 * writes them as result lines and as a text key usable as a world file. A key is six numbers in
 * the order A10, A11, A12, A20, A21, A22, with X = A10 + A11·x + A12·y and Y likewise from the
 * second three. Protocol text first fills optional fields, which KlicZPoli turns into a key; the
 * file readers return the key or nothing. Most cases build their input in memory or in a temporary
 * folder and compare through ExpectKey.
 */
#include "transform/TrData1.h"

#include "foundation/Real48.h"
#include "foundation/tests/TestFolders.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "transform/DatKlice_L.h"
#include "transform/tests/ExpectKey.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tarvo {
namespace {

using test::ExpectKey;

TEST(TrData1Test, TheProtocolFormFillsTheFieldsInEitherOrder) {
    const std::string x = "  X=1267942,4890+ x* 0,9938220000+y *-0,1104750000";
    const std::string y = "  Y= 627313,5640+ x* 0,1104750000+y*0,9938220000";
    const std::string xTab = "X=1267942,4890\t+ x*\t0,9938220000+y *-0,1104750000";
    // Line ends may be CRLF, LF or a lone CR, and a tab may stand for a blank. The minus belongs
    // to the number after the asterisk, so A12 comes out as -0.110475.
    for (const std::string& text :
         {x + "\r\n" + y + "\r\n", y + "\r\n" + x, x + "\n" + y, y + "\r" + x, xTab + "\n" + y}) {
        TKoefPole p;
        ASSERT_TRUE(CtiKlicProtokolu(text, p)) << text;
        const std::optional<T2DTransf> k = KlicZPoli(p);
        ASSERT_TRUE(k);
        ExpectKey(*k, {1267942.489, 0.993822, -0.110475, 627313.564, 0.110475, 0.993822});
    }
    // One line is not the protocol form.
    TKoefPole p;
    EXPECT_FALSE(CtiKlicProtokolu(x, p));
}

TEST(TrData1Test, AFailedLineKeepsOnlyTheFieldsReadBeforeIt) {
    struct Case {
        const char* text;
        int filled; // fields filled, from A10
    };
    // Reading stops at the first fault. In the first case Y lacks its "=", so the three X fields
    // stay. In the second "abc" fails as A12, leaving A10 and A11, and the sound Y line is not
    // used. "1a" is refused whole, not read as 1.
    const Case cases[] = {
        {"X=1267942,4890+ x* 0,9938220000+y *-0,1104750000\r\nY 627313,5640+ x* 0,11+y*0,99", 3},
        {"X=12+ x* 0,5+y *abc\r\nY=1+x*1+y*1", 2},
        {"X=1a+ x* 0,5+y *1\r\nY=1+x*1+y*1", 0},
        {"=12+ x* 0,5+y *1\r\nY=1+x*1+y*1", 0},
    };
    for (const Case& c : cases) {
        TKoefPole p;
        EXPECT_FALSE(CtiKlicProtokolu(c.text, p)) << c.text;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(p[size_t(i)].has_value(), i < c.filled) << c.text << " field " << i;
    }
}

TEST(TrData1Test, ASingleItemIsTheFirstWordAsANumber) {
    // A comma is a decimal mark here, not a separator; the semicolon ends the word. Only the first
    // word counts, so "bod 12" below gives nothing.
    EXPECT_EQ(CtiPolozku(" 12,5;7 8"), 12.5);
    EXPECT_EQ(CtiPolozku("-0.25\t1"), -0.25);
    EXPECT_FALSE(CtiPolozku("bod 12"));
    EXPECT_FALSE(CtiPolozku(""));
}

TEST(TrData1Test, TheResultLinesShowTwelveDecimalsAndTheSuspectPoint) {
    const auto l = VysledekKlice(T2DTransfShift(1000, 2000), 0.0123, 2, 0.004, {3, 4});
    EXPECT_EQ(l[0], "X=   1000.00000 + x * 1.000000000000 + y * 0.000000000000");
    EXPECT_EQ(l[1], "Y=   2000.00000 + x * 0.000000000000 + y * 1.000000000000");
    EXPECT_EQ(l[2], "qx=1.000000000000 qy=1.000000000000 fi=0.0000g M0=0.012");
    // The index passed in is zero-based and printed from one: 2 becomes 3. With -1 there is no
    // suspect point and the line stays empty.
    EXPECT_EQ(l[3], "             index podezřelého bodu=3 M0.r=0.004");
    EXPECT_EQ(l[4], "dx=3.000 dy=4.000 ");
    EXPECT_EQ(VysledekKlice(T2DTransf{}, 0, -1, 0, {0, 0})[3], "");
}

std::string GromaUser(const std::string& fx, const std::string& fy) {
    return "[Header]\r\nType=User\r\n[UserType]\r\nFormulaX=" + fx + "\r\nFormulaY=" + fy + "\r\n";
}

TEST(TrData1Test, GromaKeys) {
    test::TTestDir dir;
    const std::string fy = "Y = 0.1104*x + 0.9938*y + 627313.564";
    {
        const auto k =
            CtiKlicGroma(dir.Write("a.KEY", GromaUser("X = 0.9938*x - 0.1104*y + 1267942.489", fy)));
        ASSERT_TRUE(k);
        ExpectKey(*k, {1267942.489, 0.9938, -0.1104, 627313.564, 0.1104, 0.9938});
    }
    // The shift written first does not convert; a missing formula neither.
    EXPECT_FALSE(CtiKlicGroma(dir.Write("b.KEY", GromaUser("X = 1267942.489 + 0.9938*x - 0.1104*y", fy))));
    EXPECT_FALSE(CtiKlicGroma(dir.Write("c.KEY", "[Header]\nType=user\n[UserType]\nFormulaX=1*2*3\n")));
    // A matrix key: the identity with equal identical points, and a shift from the points.
    const auto matice = [&](const std::string& name, const std::string& src, const std::string& dst) {
        // Section, key and type names are lower case here and capitalised in GromaUser; both
        // spellings are read.
        return CtiKlicGroma(dir.Write(name, "[header]\ntype=matrix\n[XFORMMATRIX2D]\nRotMatrixElement11=1\n"
                                            "RotMatrixElement12=0\nRotMatrixElement21=0\n"
                                            "RotMatrixElement22=1\nIdenticalPointSrc=" +
                                                src + "\nIdenticalPointDest=" + dst + "\n"));
    };
    const auto id = matice("d.KEY", "X:1000.5,Y:2000.25", "X:1000.5,Y:2000.25");
    ASSERT_TRUE(id);
    ExpectKey(*id, T2DTransf{});
    const auto posun = matice("e.KEY", "X: 10, Y: 20", "X: 15, Y: 27");
    ASSERT_TRUE(posun);
    // With a unit matrix the shift is destination minus source: 15 − 10 = 5 and 27 − 20 = 7.
    // Blanks after the colon and the comma are accepted.
    ExpectKey(*posun, T2DTransfShift(5, 7));
    // Numbers with "." only: a decimal comma or a blank inside is not taken.
    EXPECT_FALSE(matice("f.KEY", "X:10,Y:20", "X:15,Y:27,5"));
    EXPECT_FALSE(matice("g.KEY", "X:1 000.5,Y:2000", "X:1000.5,Y:2000"));
    // The two coordinates must be parted by a comma; a semicolon fails.
    EXPECT_FALSE(matice("f.KEY", "X:10;Y:20", "X:15,Y:27"));
    EXPECT_FALSE(CtiKlicGroma(dir.Path + "/missing.KEY"));
}

// A record of the key list written byte by byte: the name, then the numbers at their offsets.
std::string KartolRec(const std::string& name, const T2DTransf& k) {
    // Byte 0 holds the name's length, bytes 1 to 30 the name, and seven six-byte reals follow from
    // 31, ending at 73. The name has to be copied before the numbers: one of 40 letters runs on to
    // byte 40, and the first two numbers then overwrite the excess.
    std::string r(KartolRecSize, '\0');
    r[0] = static_cast<char>(name.size());
    std::memcpy(r.data() + 1, name.data(), name.size());
    const auto put = [&](size_t at, double v) {
        DoubleToReal48(v, reinterpret_cast<uint8_t*>(r.data() + at));
    };
    put(31, k.A20);
    put(37, k.A10);
    // The reader skips this number; 99 occurs in neither test key, so taking it for a coefficient
    // would show. A12 and A21 are stored with the opposite sign.
    put(43, 99);
    put(49, k.A11);
    put(55, -k.A12);
    put(61, -k.A21);
    put(67, k.A22);
    return r;
}

TEST(TrData1Test, KartolKeyListHoldsWholeRecordsOnly) {
    const T2DTransf a{1000, 0.5, -0.25, 2000, 0.25, 0.5};
    const T2DTransf b{-7, 1, 0, 3, 0, 1};
    std::string bytes = KartolRec("prvni", a) + KartolRec("druhy", b);
    ASSERT_EQ(bytes.size(), 146u);
    // The odd byte after the second record is ignored.
    for (const std::string& image : {bytes, bytes + "x"}) {
        const std::vector<TKlicKartol> k = CtiKliceKartol(image);
        ASSERT_EQ(k.size(), 2u) << image.size();
        EXPECT_EQ(k[0].Jmeno, "prvni");
        ExpectKey(k[0].Klic, a);
        EXPECT_EQ(k[1].Jmeno, "druhy");
        ExpectKey(k[1].Klic, b);
    }
    // An exponent byte 0 reads as 0, whatever the fraction; a length byte past 30 is cut to 30.
    std::string r = KartolRec(std::string(40, 'n'), a);
    // Byte 37 is the exponent of A10, which was 1000 before.
    r[37] = 0;
    r[38] = 0x55;
    const std::vector<TKlicKartol> k = CtiKliceKartol(r);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].Klic.A10, 0);
    EXPECT_EQ(k[0].Jmeno.size(), 30u);
    // One byte short of a record gives an empty list, while a file that is not there gives no list
    // at all.
    EXPECT_TRUE(CtiKliceKartol(std::string(72, 'x')).empty());
    test::TTestDir dir;
    EXPECT_FALSE(CtiSouborKartol(dir.Path + "/sez.klc"));
    const auto f = CtiSouborKartol(dir.Write("sez.klc", bytes));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->size(), 2u);
    EXPECT_EQ(PopisKliceKartol(a)[0], "Y=    2000.000 + x * 0.25000000 + y * 0.50000000");
}

TEST(TrData1Test, TheTextKeyListsTheNumbersAndTheActivePoints) {
    TListDatKlice radky;
    radky.ClearRadky();
    const T2DTransf key = T2DTransfShift(1000, 2000);
    std::vector<std::string> l = TextKlice(key, "a.dgn", radky, "qx=1");
    const std::vector<std::string> cisla(l.begin(), l.begin() + 6);
    // The lines hold A12, A22, A11, A21, -A20 and -A10, so the file's first axis is Y and both
    // shifts are negated.
    EXPECT_EQ(cisla, (std::vector<std::string>{"0", "1", "1", "0", "-2000", "-1000"}));
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[6], ";Shodnostní transformace a.dgn");
    EXPECT_EQ(l[7], ";" + std::string(70, '-'));
    EXPECT_EQ(l[8], ";qx=1");
    // Two active rows, whatever the key's origin.
    for (int i = 0; i < 2; ++i) {
        TRadekDatKlice* r = radky.ActRad;
        r->SetZdroj(std::to_string(i + 1), {10.0 * i, 5.0 * i * i});
        r->SetCil(std::to_string(i + 11), {10.0 * i + 1000, 5.0 * i * i + 2000});
        radky.AddRadek();
    }
    l = TextKlice(key, "a.dgn", radky, "qx=1");
    // Each active row adds two lines, source as .1 and target as .2, both with Y before X: 9 + 2·2
    // = 13. The empty row left by the last AddRadek is not listed.
    ASSERT_EQ(l.size(), 13u);
    EXPECT_EQ(l[7], ";   1.1 1                   0.00        0.00");
    EXPECT_EQ(l[8].substr(0, 44), ";   1.2 11               2000.00     1000.00");
    EXPECT_EQ(TextKlice(T2DTransf{1e-6, 2.5e-5, 0, 0, 0, 0}, "", radky, "")[0], "0");
    // A value of 2.5e-5 is written out in full, while 1e-6 takes the exponent form.
    EXPECT_EQ(TextKlice(T2DTransf{1e-6, 0, 2.5e-5, 0, 0, 0}, "", radky, "")[0], "0.000025");
    EXPECT_EQ(TextKlice(T2DTransf{1e-6, 0, 2.5e-5, 0, 0, 0}, "", radky, "")[5], "-1E-6");
}

// gdalinfo reads the text key beside a small TIFF as its geotransform.
TEST(TrData1Test, GdalReadsTheTextKeyAsTheWorldFile) {
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v gdalinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no gdalinfo (gdal-bin)";
    test::TTestDir dir;
    const std::string tif = dir.Path + "/a.tif";
    TIFF* t = TIFFOpen(tif.c_str(), "w");
    ASSERT_TRUE(t);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 2);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 2);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    uint8_t line[2] = {0, 255};
    for (uint32_t y = 0; y < 2; ++y)
        TIFFWriteScanline(t, line, y, 0);
    // Closing writes the image out, which has to happen before gdalinfo opens it.
    TIFFClose(t);
    TListDatKlice radky;
    std::string text;
    for (const std::string& l : TextKlice(T2DTransfShift(1000, 2000), "a", radky, "q"))
        text += l + "\r\n";
    // The world file is found by its name, so it shares the image's base name. The numbers come
    // first and the notes after them.
    dir.Write("a.tfw", text);
    const std::string out = test::RunTool("gdalinfo " + tif);
    // Lines A, D, B, E, C, F of the world file; GDAL's origin is the corner, half a pixel off the centre.
    EXPECT_NE(out.find("GeoTransform =\n  -2000.5, 0, 1\n  -1000.5, 1, 0"), std::string::npos) << out;
}

} // namespace
} // namespace tarvo
