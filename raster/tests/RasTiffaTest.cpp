/*
 * Writes small TIFFs through libtiff or through TTifObj's own writer and checks what TTifObj makes
 * of them: format, palette, resolution, transformation, lines and refusals. Reading starts with
 * OpenRas, InitFromStream or InitFromStreamM, which fill the header fields; the pixels then come
 * line by line or as a whole through LoadFBits. Writing starts with NewImage, goes on with changes
 * to FCompression or TRN and ends in a save call that pulls its lines from FGetNextLine. One
 * object often serves several files in turn, so each open or NewImage has to replace the state
 * left before it.
 */
#include "raster/RasTiffa.h"

#include "RasterTestDir.h"
#include "TiffBuilder.h"

#include "foundation/DStream.h"
#include "platform/testsupport/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvo {
namespace {

using test::ReadLines;
using test::TLines;
using test::TTiffSpec;
using ::testing::HasSubstr;

class RasTiffaTest : public test::TRasterDirTest {
protected:
    std::string Make(const std::string& name, const TTiffSpec& spec, const TLines& lines) {
        const std::string path = Path(name);
        EXPECT_TRUE(test::WriteTiffFile(path, spec, lines));
        return path;
    }
};

TEST_F(RasTiffaTest, OutsideGridIsDescribedButNotDelivered) {
    if (!std::filesystem::exists(test::GridFile()))
        GTEST_SKIP() << "no outside test data";
    TTifObj t;
    TEFileStream file(test::GridFile(), fmOpenRead | fmShareDenyNone);
    // InitFromStream describes the floating-point grid without refusing it; the failure comes only
    // when a line is asked for. OpenRas refuses the same file at once, as the next test shows.
    t.InitFromStream(file);
    EXPECT_EQ(t.Width(), 241);
    EXPECT_EQ(t.Height(), 152);
    EXPECT_TRUE(t.UseReadRGBAImage());
    EXPECT_EQ(t.FCompression, tcLZW);
    EXPECT_EQ(t.GEOPIXELSCALE, (std::array<double, 3>{2000, 2000, 0}));
    EXPECT_EQ(t.GEOTIEPOINTS, (std::array<double, 6>{0, 0, 0, -908000, -930000, 0}));
    ASSERT_EQ(t.nGEOKEYDIRECTORY, 8);
    bool krovak = false;
    // Row 0 is the header of the key directory, so the search begins at row 1. A row holds key,
    // place, count and value.
    for (int i = 1; i < t.nGEOKEYDIRECTORY; ++i)
        krovak = krovak || (t.GEOKEYDIRECTORY[i][0] == 3072 && t.GEOKEYDIRECTORY[i][3] == 5514);
    EXPECT_TRUE(krovak);
    EXPECT_EQ(std::string(t.GEOASCIIPARAMS.data(), t.LenGEOASCIIPARAMS),
              "S-JTSK / Krovak East North|S-JTSK|");
    EXPECT_THAT(testing::PrintToString(t.Warnings()), HasSubstr("42112"));
    EXPECT_THAT(testing::PrintToString(t.Warnings()), HasSubstr("42113"));
    EXPECT_TRUE(t.Errors().empty());
    std::vector<uint8_t> line(static_cast<size_t>(t.ScanLineSize()));
    try {
        t.GetNextLine(line.data());
        FAIL() << "the 32-bit samples were delivered";
    } catch (const ETiffError& e) {
        EXPECT_THAT(e.what(), HasSubstr("can not handle images with 32-bit samples"));
        EXPECT_THAT(e.what(), HasSubstr("ETiffError TIFFReadRGBAStrip"));
    }
}

// A file whose samples make no picture is refused when it is opened, in Czech and by its name.
TEST_F(RasTiffaTest, FilesOfSamplesThatMakeNoPictureAreRefusedByName) {
    struct Case {
        std::string file, message;
    };
    TTiffSpec wide = test::Spec(4, 2);
    wide.BitsPerSample = 32;
    std::vector<Case> cases{{Make("wide.tif", wide, TLines(2, std::vector<uint8_t>(16, 7))),
                             "wide.tif - tento druh TIFF nelze zobrazit (32 bitů, 1 vzorků na bod)"}};
    if (std::filesystem::exists(test::GridFile()))
        cases.push_back({test::GridFile(),
                         "cz_cuzk_table_-y-x_3_v1710.tif - TIFF s hodnotami v plovoucí čárce "
                         "(32 bitů) nelze zobrazit jako obrázek"});
    for (const Case& c : cases) {
        TTifObj t;
        try {
            t.OpenRas(c.file);
            ADD_FAILURE() << c.file;
        } catch (const std::exception& e) {
            // The whole text is compared: it begins with the bare file name although OpenRas got
            // the path.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(RasTiffaTest, DeflateOnlyUnderItsOwnTag) {
    const TLines ramp = test::GreyRamp(40, 9);
    TTiffSpec spec = test::Spec(40, 9);
    spec.Compression = COMPRESSION_ADOBE_DEFLATE;
    TTifObj t;
    try {
        t.OpenRas(Make("a.tif", spec, ramp));
        FAIL();
    } catch (const ETiffError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Unsupported compression tag, 8"));
    }
    // The same object opens this file after the refusal above, so a failed OpenRas must leave it
    // usable.
    spec.Compression = COMPRESSION_DEFLATE;
    t.OpenRas(Make("b.tif", spec, ramp));
    EXPECT_EQ(t.FCompression, tcZLib);
    EXPECT_EQ(t.ImageFormat(), ifGray256);
    EXPECT_EQ(ReadLines(t), ramp);
}

TEST_F(RasTiffaTest, ResolutionAndHeader) {
    TTiffSpec spec = test::Spec(33, 2);
    spec.Extra = [](TIFF* t) {
        TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
        // 118.11 * 2.54 is 299.9994 and 47.25 * 2.54 is 120.015, so 300 and 120 come out only if
        // the value is rounded, not cut.
        TIFFSetField(t, TIFFTAG_XRESOLUTION, 118.11f);
        TIFFSetField(t, TIFFTAG_YRESOLUTION, 47.25f);
        TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT);
    };
    TTifObj t;
    t.OpenRas(Make("r.tif", spec, test::GreyRamp(33, 2)));
    EXPECT_EQ(t.XDpi, 300);
    EXPECT_EQ(t.XDotsPerInch(), 300);
    EXPECT_EQ(t.YDotsPerInch(), 120);
    EXPECT_EQ(t.rVar.Hres, 120);
    EXPECT_EQ(t.BMH.Orientace, 17);
    // 33 bytes rounded up to a multiple of 4.
    EXPECT_EQ(t.BMH.SizeOfLine, 36);
    EXPECT_EQ(t.BitmapInfo().bmiHeader.biBitCount, 8);
    EXPECT_EQ(t.BitmapInfo().bmiHeader.biClrUsed, 255u);
    // No key of its own: the default key at the file's resolution.
    EXPECT_EQ(t.BMH.DscTR.src, trs_defklc);
    // The step follows the vertical 120 dpi, not the horizontal 300: 25.4 / 120 is about 0.2117
    // mm.
    EXPECT_DOUBLE_EQ(t.BMH.TR.A12, 25.4 / 120);
}

TEST_F(RasTiffaTest, ColourMapsOfEightAndSixteenBits) {
    TTiffSpec spec = test::Spec(4, 1);
    spec.Photometric = PHOTOMETRIC_PALETTE;
    std::vector<uint16_t> r(256), g(256), b(256);
    for (int i = 0; i < 256; ++i)
        r[i] = static_cast<uint16_t>(i), g[i] = 7, b[i] = static_cast<uint16_t>(255 - i);
    // The arrays are captured by reference, so the later changes to g and r reach the files made
    // after them.
    spec.Extra = [&](TIFF* t) { TIFFSetField(t, TIFFTAG_COLORMAP, r.data(), g.data(), b.data()); };
    TTifObj t;
    t.OpenRas(Make("p8.tif", spec, {{0, 1, 2, 3}}));
    EXPECT_EQ(t.ImageFormat(), ifColor256);
    EXPECT_EQ(t.Palette().palNumEntries, 256);
    // RGBQUAD begins with blue: entry 3 has blue 255 - 3 = 252, green 7 and red 3.
    EXPECT_EQ(t.Palette().palPalEntry[3], (RGBQUAD{252, 7, 3, 0}));
    EXPECT_EQ(t.BitmapInfo().bmiColors[3], (RGBQUAD{252, 7, 3, 0}));

    g[200] = 256; // one value of 256 makes the whole map 16-bit
    t.OpenRas(Make("p16.tif", spec, {{0, 1, 2, 3}}));
    // Red is 255 in the map, but as a 16-bit value it gives 255 * 255 / 65535 = 0.99, which is cut
    // to 0.
    EXPECT_EQ(t.Palette().palPalEntry[255], (RGBQUAD{0, 0, 0, 0}));
    EXPECT_EQ(t.Palette().palPalEntry[200].Green, 0); // 256 * 255 / 65535
    r[255] = 65535;
    t.OpenRas(Make("p16b.tif", spec, {{0, 1, 2, 3}}));
    EXPECT_EQ(t.Palette().palPalEntry[255].Red, 255);
}

TEST_F(RasTiffaTest, TruncatedStripEndsTheLines) {
    const TLines ramp = test::GreyRamp(64, 40);
    TTiffSpec spec = test::Spec(64, 40);
    spec.RowsPerStrip = 20;
    // LZW makes the damage visible: in an uncompressed strip the zeros would simply be black
    // pixels.
    spec.Compression = COMPRESSION_LZW;
    const std::string name = Make("t.tif", spec, ramp);
    std::string bytes = test::ReadTestFile(name);
    // The directory lies after the strips; cut the second strip in half and keep the directory.
    TTifObj probe;
    probe.OpenRas(name);
    uint64_t* offsets = nullptr;
    uint64_t* counts = nullptr;
    ASSERT_TRUE(TIFFGetField(probe.Tif(), TIFFTAG_STRIPOFFSETS, &offsets));
    ASSERT_TRUE(TIFFGetField(probe.Tif(), TIFFTAG_STRIPBYTECOUNTS, &counts));
    const size_t cut = static_cast<size_t>(offsets[1] + counts[1] / 2);
    // The bytes are zeroed, not removed, so the directory stays at the offset that the file header
    // names.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(cut),
              bytes.begin() + static_cast<std::ptrdiff_t>(offsets[1] + counts[1]), '\0');
    // offsets and counts belong to the open libtiff handle, so they must not be used after this.
    probe.Clear();
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;

    TTifObj t;
    t.OpenRas(name);
    const TLines lines = ReadLines(t);
    // The whole first strip comes through, and no line of the second, even though its first half
    // is intact. The damage is noted in Errors instead of being thrown.
    EXPECT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front(), ramp.front());
    EXPECT_FALSE(t.Errors().empty());
    t.OpenRas(name);
    // LoadFBits is all or nothing: one bad strip leaves no bits loaded.
    EXPECT_FALSE(t.LoadFBits());
    EXPECT_FALSE(t.BitsLoaded());
}

TEST_F(RasTiffaTest, WholeImageOfAGreyLoadsAndThresholds) {
    const TLines ramp = test::GreyRamp(10, 3);
    TTifObj t;
    t.OpenRas(Make("g.tif", test::Spec(10, 3), ramp));
    ASSERT_TRUE(t.LoadFBits());
    EXPECT_EQ(t.GetScanLine(2)[4], ramp[2][4]);
    EXPECT_EQ(t.GetRGB(4, 2), ramp[2][4] * 0x010101u);
    t.OpenRas(Path("g.tif"));
    const uint8_t* l = t.GetNextLine_();
    ASSERT_NE(l, nullptr);
    // Dark pixels become 255: 127 gives 255 and 128 gives 0.
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(l[x], ramp[0][x] < 128 ? 255 : 0) << x;
}

TEST_F(RasTiffaTest, MemoryFile) {
    TMemTifData m;
    const char text[] = "abcdef";
    EXPECT_EQ(m.Write(text, 6), 6);
    EXPECT_EQ(m.Size(), 6);
    EXPECT_EQ(m.Seek(-2, 2), 4);
    char buf[8] = {};
    EXPECT_EQ(m.Read(buf, 8), 2);
    EXPECT_STREQ(buf, "ef");
    EXPECT_EQ(m.Read(buf, 1), 0);
    // Seeking past the end is allowed and the gap is filled by the write: one byte at 10000 makes
    // the size 10001.
    EXPECT_EQ(m.Seek(10000, 0), 10000);
    EXPECT_EQ(m.Write(text, 1), 1);
    EXPECT_EQ(m.Size(), 10001);
    m.SetPosition(7);
    EXPECT_EQ(m.Read(buf, 1), 1);
    EXPECT_EQ(buf[0], 0); // the gap reads as zeros
    // A negative position is accepted, but nothing can be read or written there and both calls
    // return 0.
    m.SetPosition(-1);
    EXPECT_EQ(m.Write(text, 1), 0);
    EXPECT_EQ(m.Read(buf, 1), 0);
    m.SetPosition(100);
    // Shrinking pulls a position beyond the new end back to it, here from 100 to 3.
    m.SetSize(3);
    EXPECT_EQ(m.Position(), 3);
    m.Clear();
    EXPECT_EQ(m.Size(), 0);

    // A TIFF read from memory.
    const TLines ramp = test::GreyRamp(12, 5);
    const std::string bytes = test::ReadTestFile(Make("m.tif", test::Spec(12, 5), ramp));
    // No seek comes before this write, so Clear has to have put the position back to 0.
    m.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    m.SetPosition(0);
    TTifObj t;
    t.InitFromStreamM(m);
    EXPECT_EQ(ReadLines(t), ramp);

    TMemTifData junk;
    // The first four bytes are a valid start, but the letters of junk stand where the offset of
    // the directory belongs and point far outside the 8 bytes.
    junk.Write("II*\0junk", 8);
    junk.SetPosition(0);
    EXPECT_THROW(t.InitFromStreamM(junk), ETiffError);
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

// A writer fed from a list of lines, which it may change in place.
struct TLineSource {
    TLines Lines;
    size_t Next = 0;
    uint8_t* operator()() { return Next < Lines.size() ? Lines[Next++].data() : nullptr; }
};

class RasTiffaWriteTest : public test::TRasterDirTest {
protected:
    void Write(TTifObj& w, const TLines& lines, const std::string& name) {
        // The source holds its own copy of the lines, so changes made in place do not reach the
        // caller's, which are compared later. The shared pointer keeps it alive as long as the
        // writer has the callback, and copies of the callback share one position.
        auto source = std::make_shared<TLineSource>(TLineSource{lines});
        w.FGetNextLine = [source] { return (*source)(); };
        w.SaveToFile1(Path(name));
    }
};

TEST_F(RasTiffaWriteTest, OwnMarkerCarriesTheScaleAndShift) {
    const TLines ramp = test::GreyRamp(20, 10);
    TTifObj w;
    w.NewImage(20, 10, ifGray256, nullptr, 300, 150);
    // Set after NewImage, which chooses a compression of its own.
    w.FCompression = tcLZW;
    // A 4 by 4 matrix by rows: scales at 0 and 5, shifts at 3 and 7. The 7 and the 9 are terms
    // that the file does not keep.
    w.TRN = {500, 7, 0, -1100000, 9, 250, 0, -600000, 0, 0, 1, 0, 0, 0, 0, 1};
    int steps = 0;
    w.FIncProgres = [&] { ++steps; };
    Write(w, ramp, "o.tif");
    EXPECT_EQ(steps, 10);

    TTifObj r;
    r.OpenRas(Path("o.tif"));
    EXPECT_EQ(r.TRN[0], 500);
    EXPECT_EQ(r.TRN[3], -1100000);
    EXPECT_EQ(r.TRN[5], 250);
    EXPECT_EQ(r.TRN[7], -600000);
    EXPECT_EQ(r.TRN[15], 1);
    EXPECT_EQ(r.TRN[1], 0); // rotation terms are not carried
    EXPECT_EQ(r.TRN[4], 0);
    EXPECT_EQ(r.BMH.DscTR.src, trs_inter);
    // TR is TRN divided by 1000, with the signs of A21 and both shifts turned: 500 gives 0.5, 250
    // gives -0.25 and -1100000 gives 1100.
    EXPECT_EQ(r.BMH.TR.A12, 0.5);
    EXPECT_EQ(r.BMH.TR.A21, -0.25);
    EXPECT_EQ(r.BMH.TR.A20, 1100);
    EXPECT_EQ(r.BMH.TR.A10, 600);
    EXPECT_EQ(r.XDotsPerInch(), 300);
    EXPECT_EQ(r.YDotsPerInch(), 150);
    EXPECT_EQ(r.FCompression, tcLZW);
    EXPECT_EQ(ReadLines(r), ramp);
}

TEST_F(RasTiffaWriteTest, IntergraphPacketWinsOverTheMarker) {
    // libtiff refuses to set a tag it does not know, so the tags have to be registered before the
    // files are written.
    RegisterGeoTiffTags();
    // Four words of head, 16 doubles of 4 words each and 2 words to spare: 70 in all.
    std::vector<uint16_t> packet(4 + 64 + 2, 0);
    packet[0] = 2, packet[1] = 10;
    double m[16] = {};
    m[0] = 42, m[7] = -17;
    std::memcpy(packet.data() + 4, m, sizeof m);
    const uint16_t keys[8] = {1, 1, 0, 1, 1024, 0, 1, 63554};
    double marker[16] = {};
    marker[0] = 1, marker[15] = 1;
    TTiffSpec spec = test::Spec(4, 2);
    spec.Extra = [&](TIFF* t) {
        TIFFSetField(t, 34735, 8, keys);
        TIFFSetField(t, 34264, 16, marker);
    };
    ASSERT_TRUE(test::WriteTiffFile(Path("m.tif"), spec, test::GreyRamp(4, 2)));
    TTifObj r;
    r.OpenRas(Path("m.tif"));
    EXPECT_EQ(r.TRN[0], 1);
    // Extra is copied before it is replaced; a call through spec.Extra inside the new function
    // would call itself without end.
    auto withPacket = spec.Extra;
    spec.Extra = [&](TIFF* t) {
        withPacket(t);
        TIFFSetField(t, 33918, static_cast<int>(packet.size()), packet.data());
    };
    ASSERT_TRUE(test::WriteTiffFile(Path("p.tif"), spec, test::GreyRamp(4, 2)));
    r.OpenRas(Path("p.tif"));
    EXPECT_EQ(r.TRN[0], 42);
    EXPECT_EQ(r.TRN[7], -17);
    // The marker has 1 here, so 0 shows that the packet replaces the whole matrix and is not
    // merged with it.
    EXPECT_EQ(r.TRN[15], 0);
}

TEST_F(RasTiffaWriteTest, PaletteTrueColourAndBilevelReadBack) {
    const TLines ramp = test::GreyRamp(21, 6);
    TTifObj w;
    w.NewImage(21, 6, ifColor256, &RasterCtx().PalGray256, 0, 0);
    Write(w, ramp, "p.tif");
    TTifObj r;
    r.OpenRas(Path("p.tif"));
    EXPECT_EQ(r.ImageFormat(), ifColor256);
    EXPECT_EQ(r.FCompression, tcPackbits);
    EXPECT_EQ(r.Palette().palPalEntry[255], (RGBQUAD{255, 255, 255, 0}));
    EXPECT_EQ(r.Palette().palPalEntry[128], (RGBQUAD{128, 128, 128, 0}));
    uint16_t *red, *green, *blue;
    ASSERT_TRUE(TIFFGetField(r.Tif(), TIFFTAG_COLORMAP, &red, &green, &blue));
    EXPECT_EQ(red[255], 65535);
    EXPECT_EQ(ReadLines(r), ramp);

    TLines bgr(4, std::vector<uint8_t>(3 * 5));
    for (size_t y = 0; y < bgr.size(); ++y)
        for (size_t i = 0; i < bgr[y].size(); ++i)
            bgr[y][i] = static_cast<uint8_t>(y * 40 + i);
    w.NewImage(5, 4, ifTrueColor, nullptr, 0, 0);
    Write(w, bgr, "c.tif");
    r.OpenRas(Path("c.tif"));
    EXPECT_EQ(r.ImageFormat(), ifTrueColor);
    ASSERT_TRUE(r.LoadFBits());
    for (int32_t y = 0; y < 4; ++y)
        EXPECT_EQ(std::vector<uint8_t>(r.GetScanLine(y), r.GetScanLine(y) + 15), bgr[y]) << y;

    TLines bits(3, std::vector<uint8_t>(11, 0));
    // One byte a pixel, and a value other than 1 counts as ink too: the 9 comes back as 1.
    bits[0][0] = 1, bits[1][10] = 9, bits[2][5] = 1;
    w.NewImage(11, 3, ifBlackWhite, nullptr, 0, 0);
    EXPECT_EQ(w.FCompression, tcGroup4);
    Write(w, bits, "b.tif");
    r.OpenRas(Path("b.tif"));
    EXPECT_EQ(r.FCompression, tcGroup4);
    EXPECT_EQ(r.ImageFormat(), ifBlackWhite);
    EXPECT_FALSE(r.Inverted);
    ASSERT_TRUE(r.LoadFBits());
    EXPECT_EQ(r.ScanLineSize(), 11);
    bits[1][10] = 1;
    for (int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(std::vector<uint8_t>(r.GetScanLine(y), r.GetScanLine(y) + 11), bits[y]) << y;
}

TEST_F(RasTiffaWriteTest, BilevelInkIsTaggedAlikeWhateverTheCompression) {
    TLines bits(3, std::vector<uint8_t>(11, 0));
    bits[0][0] = bits[1][10] = bits[2][5] = 1;
    for (const TTiffCompression c : {tcNone, tcPackbits, tcLZW, tcZLib, tcGroup4}) {
        TTifObj w;
        w.NewImage(11, 3, ifBlackWhite, nullptr, 0, 0);
        w.FCompression = c;
        Write(w, bits, "b.tif");
        // libtiff's own RGBA reading, as outside tools read the file: the set bits are the black ones.
        TIFF* t = TIFFOpen(Path("b.tif").c_str(), "r");
        ASSERT_NE(t, nullptr);
        // 99 is no photometric value, so a missing tag cannot pass for PHOTOMETRIC_MINISWHITE,
        // which is 0.
        uint16_t photometric = 99;
        TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
        EXPECT_EQ(photometric, PHOTOMETRIC_MINISWHITE) << int(c);
        std::vector<uint32_t> rgba(11 * 3);
        ASSERT_TRUE(TIFFReadRGBAImageOriented(t, 11, 3, rgba.data(), ORIENTATION_TOPLEFT, 0));
        TIFFClose(t);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 11; ++x)
                EXPECT_EQ(TIFFGetR(rgba[size_t(y * 11 + x)]), bits[size_t(y)][size_t(x)] ? 0u : 255u)
                    << int(c) << " " << x << "," << y;
        // The program reads its ink back.
        TTifObj r;
        r.OpenRas(Path("b.tif"));
        ASSERT_TRUE(r.LoadFBits());
        for (int32_t y = 0; y < 3; ++y)
            EXPECT_EQ(std::vector<uint8_t>(r.GetScanLine(y), r.GetScanLine(y) + 11), bits[size_t(y)])
                << int(c);
    }
}

TEST_F(RasTiffaTest, RgbWithAnAlphaKeepsItsColours) {
    // Pixels of one colour whose alpha runs from 0 to 255 across the line.
    TLines rgba(2, std::vector<uint8_t>(4 * 6));
    for (size_t y = 0; y < 2; ++y)
        for (size_t x = 0; x < 6; ++x) {
            const uint8_t a = uint8_t(x * 51);
            uint8_t* p = &rgba[y][4 * x];
            p[0] = 200, p[1] = 100, p[2] = 50, p[3] = a;
        }
    for (const uint16_t kind : {uint16_t(EXTRASAMPLE_UNASSALPHA), uint16_t(EXTRASAMPLE_ASSOCALPHA)}) {
        TTiffSpec spec = test::Spec(6, 2);
        spec.SamplesPerPixel = 4;
        spec.Photometric = PHOTOMETRIC_RGB;
        spec.Extra = [kind](TIFF* t) { TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &kind); };
        TLines file = rgba;
        // 200 at alpha 51 is stored as 40, and the reader has to divide the alpha out again: 40 *
        // 255 / 51 = 200.
        if (kind == EXTRASAMPLE_ASSOCALPHA) // the colours stored premultiplied
            for (auto& line : file)
                for (size_t x = 0; x < 6; ++x)
                    for (size_t i = 0; i < 3; ++i)
                        line[4 * x + i] = uint8_t((line[4 * x + i] * line[4 * x + 3] + 127) / 255);
        TTifObj r;
        r.OpenRas(Make("a.tif", spec, file));
        EXPECT_EQ(r.ImageFormat(), ifTrueColor);
        EXPECT_EQ(r.BMH.BMI1.bmiHeader.biBitCount, 24);
        EXPECT_EQ(r.ScanLineSize(), 18);
        std::vector<uint8_t> line(18);
        ASSERT_TRUE(r.GetNextLine(line.data()));
        for (size_t x = 0; x < 6; ++x) {
            // With alpha 0 the stored colours are all 0 and cannot be recovered, so white is
            // expected. An unassociated alpha leaves the colours whole even there.
            if (kind == EXTRASAMPLE_ASSOCALPHA && x == 0) {
                EXPECT_EQ(std::vector<uint8_t>(line.begin(), line.begin() + 3),
                          (std::vector<uint8_t>{255, 255, 255}))
                    << "nothing there: the paper";
                continue;
            }
            for (size_t i = 0; i < 3; ++i) // blue, green, red
                EXPECT_NEAR(line[3 * x + i], rgba[0][4 * x + 2 - i], kind == EXTRASAMPLE_ASSOCALPHA ? 3 : 0)
                    << kind << " " << x << " " << i;
        }
    }
}

TEST_F(RasTiffaWriteTest, StreamAtAnOffsetAndMemoryTiffs) {
    const TLines ramp = test::GreyRamp(9, 4);
    TEMemoryStream s("", fmCreate);
    const std::string lead(100, 'x');
    // The TIFF has to start at the stream's current position, behind these 100 bytes.
    s.WriteBuffer(lead.data(), 100);
    TTifObj w;
    w.NewImage(9, 4, ifGray256, nullptr, 0, 0);
    auto source = std::make_shared<TLineSource>(TLineSource{ramp});
    w.FGetNextLine = [source] { return (*source)(); };
    w.SaveToStream1(s);
    EXPECT_EQ(w.rVar.RowMax, 8);
    EXPECT_EQ(w.rVar.RowNum, s.Size() - 100 - 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()) + 100, 4), std::string("II*\0", 4));
    TMemTifData m;
    // Without the lead the same bytes still read, so the offsets inside count from the start of
    // the TIFF, not of the stream.
    m.Write(s.Memory() + 100, static_cast<int32_t>(s.Size() - 100));
    m.SetPosition(0);
    TTifObj r;
    r.InitFromStreamM(m);
    EXPECT_EQ(ReadLines(r), ramp);

    // A one-strip TIFF in memory written by the caller through libtiff.
    TMemTifData tile;
    w.NewImage(64, 8, ifBlackWhite, nullptr, 0, 0);
    w.OpenNewTIFFM(tile, omWrite);
    std::vector<uint8_t> white(64 / 8 * 8, 0);
    ASSERT_GT(TIFFWriteEncodedStrip(w.Tif(), 0, white.data(), static_cast<tmsize_t>(white.size())), 0);
    // libtiff writes the directory when it closes a file, so the memory is a complete TIFF only
    // after this.
    w.CloseTiff();
    tile.SetPosition(0);
    r.InitFromStreamM(tile);
    EXPECT_EQ(r.FCompression, tcGroup4);
    EXPECT_EQ(r.Width(), 64);
    // ReadLines gives bilevel lines packed, 8 bytes for 64 pixels, whereas LoadFBits in the tests
    // above gave one byte a pixel.
    EXPECT_EQ(ReadLines(r), TLines(8, std::vector<uint8_t>(8, 0)));
}

} // namespace
} // namespace tarvo
