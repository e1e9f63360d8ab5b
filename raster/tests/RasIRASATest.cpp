// The Intergraph readers on files the tests build from the format's layout, and the CIT writer read back
// by our reader and by libtiff.
#include "raster/RasIRASA.h"

#include "foundation/DContexts.h"
#include "platform/Files.h"
#include "raster/tests/RasterTestDir.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// Copies the value's bytes in the machine's own order, so offsets need no alignment. The string
// must already reach at least sizeof v bytes past the offset.
template <class T> void Set(std::string& s, size_t at, T v) {
    std::memcpy(&s[at], &v, sizeof v);
}

// A header of 1024 bytes (510 words to follow).
std::string IgHeader(uint16_t DataType, int32_t W, int32_t H, int16_t Drs = 0, uint8_t Orientation = 4,
                     uint16_t TableType = 0, int32_t TableCount = 0) {
    std::string h(1024, '\0');
    Set<uint16_t>(h, 0, 2312);
    // The word count leaves out the first two words: (2 + 510) * 2 = 1024 bytes. A table behind
    // the header has to be added to it.
    Set<uint16_t>(h, 2, 510);
    Set<uint16_t>(h, 4, DataType);
    // A 4 x 4 matrix stored by rows, with the scale 0.5 on the diagonal and the shifts 1000 and
    // 2000 at the ends of the first two rows. Its 128 bytes fill offsets 56 to 183, right up to
    // the width at 184.
    const double m[16] = {0.5, 0, 0, 1000, 0, 0.5, 0, 2000, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(&h[56], m, sizeof m);
    Set<int32_t>(h, 184, W);
    Set<int32_t>(h, 188, H);
    Set<int16_t>(h, 192, Drs);
    h[194] = char(Orientation);
    Set<uint16_t>(h, 512 + 20, TableType);
    Set<int32_t>(h, 512 + 24, TableCount);
    return h;
}

// A tiled file: the directory, the table and each tile's bytes.
std::string Tiled(std::string Header, uint16_t Type, uint32_t Side, const std::vector<std::string>& Tiles) {
    std::string dir(128, '\0');
    Set<uint16_t>(dir, 18, Type);
    Set<uint32_t>(dir, 120, Side);
    std::string table, data;
    // Tile offsets count from the start of the directory, not of the file. With four tiles the
    // first begins at 128 + 12 * 4 = 176, and with 65536 bytes a tile the second begins at 65712.
    const size_t start = 128 + 12 * Tiles.size();
    for (const std::string& t : Tiles) {
        std::string d(12, '\0');
        Set<uint32_t>(d, 0, uint32_t(start + data.size()));
        // An entry has its offset at byte 0 and its length at byte 8; the four bytes between stay
        // zero.
        Set<uint32_t>(d, 8, uint32_t(t.size()));
        table += d;
        data += t;
    }
    return Header + dir + table + data;
}

class IntergraphTest : public test::TRasterDirTest {
protected:
    void TearDown() override {
        // The program state is reset before the base fixture finishes, so that what a reader left
        // in it does not reach the next test.
        ResetProgramState();
        TRasterDirTest::TearDown();
    }
};

TEST(Intergraph, DeviceResolutionInDotsPerInch) {
    // A positive value is the pixel pitch in micrometres: 25400 / 85 = 298.8, rounded to 299. A
    // negative one is the resolution itself with its sign turned, and zero falls back to 300.
    EXPECT_EQ(DpiFromDrs(85), 299);
    EXPECT_EQ(DpiFromDrs(-400), 400);
    EXPECT_EQ(DpiFromDrs(0), 300);
}

TEST_F(IntergraphTest, TiledCotAssemblesRowsOfTiles) {
    std::vector<std::string> tiles;
    // Tiles are stored row by row, so 1 and 2 form the upper row and 3 and 4 the lower one. Each
    // is filled with one value that tells where a pixel came from.
    for (char v : {'\1', '\2', '\3', '\4'})
        tiles.push_back(std::string(256 * 256, v));
    Write("t.cot", Tiled(IgHeader(65, 300, 300, 85), 2, 256, tiles));
    TImportCot c;
    c.OpenRas(Path("t.cot"));
    // 300 pixels need two tiles of 256 in each direction; the second one in a row contributes only
    // 300 - 256 = 44 pixels.
    EXPECT_EQ(c.nCol, 2);
    EXPECT_EQ(c.nRow, 2);
    EXPECT_EQ(c.XDotsPerInch(), 299);
    EXPECT_EQ(c.ScanLineSize(), 300);
    EXPECT_EQ(c.BMH.BMI1.bmiColors[200].Red, 200); // no colour table: greys
    std::vector<uint8_t> line(300);
    for (int32_t y = 0; y < 300; ++y) {
        ASSERT_TRUE(c.GetNextLine(line.data())) << y;
        const uint8_t left = y < 256 ? 1 : 3;
        ASSERT_EQ(std::count(line.begin(), line.end(), left), 256) << y;
        ASSERT_EQ(std::count(line.begin(), line.end(), left + 1), 44) << y;
    }
    EXPECT_FALSE(c.GetNextLine(line.data()));
}

TEST_F(IntergraphTest, ColourCotDeliversBlueGreenRed) {
    std::string rgb;
    for (int i = 0; i < 16 * 16; ++i)
        rgb += {'\x10', '\x20', '\x30'};
    // A width of 20 takes two tiles of side 16, while the 10 lines fit in one tile row.
    Write("c.cot", Tiled(IgHeader(65, 20, 10), 28, 16, {rgb, rgb}));
    TImportCot c;
    c.OpenRas(Path("c.cot"));
    EXPECT_EQ(c.BMH.BMI1.bmiHeader.biBitCount, 24);
    EXPECT_EQ(c.ScanLineSize(), 60);
    std::vector<uint8_t> line(60);
    ASSERT_TRUE(c.GetNextLine(line.data()));
    // Bytes 57 to 59 are pixel 19, which lies in the second tile, so this checks the tile joint as
    // well as the reversal of 10 20 30 to 30 20 10.
    EXPECT_EQ((std::vector<uint8_t>(line.begin() + 57, line.end())), (std::vector<uint8_t>{0x30, 0x20, 0x10}));

    // Run-length colour tiles hold each line as planes of red, green and blue.
    std::string planes;
    for (int y = 0; y < 16; ++y)
        planes += std::string("\xF0\x01\xF0\x02\xF0\x03", 6);
    // Each pair of control byte and value covers one plane of a 16-pixel line, so a line takes six
    // bytes, red first. The delivered pixel is again turned round to 3, 2, 1.
    Write("r.cot", Tiled(IgHeader(65, 16, 16), 27, 16, {planes}));
    TImportCot r;
    r.OpenRas(Path("r.cot"));
    ASSERT_TRUE(r.GetNextLine(line.data()));
    EXPECT_EQ((std::vector<uint8_t>(line.begin(), line.begin() + 3)), (std::vector<uint8_t>{3, 2, 1}));

    Write("j.cot", Tiled(IgHeader(65, 16, 16), 31, 16, {"x"}));
    try {
        // The tile type is refused on opening, before a line is asked for, so the tile's content
        // does not matter.
        r.OpenRas(Path("j.cot"));
        ADD_FAILURE();
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Dekomprese Intergraph JPEG není podporována!");
    }
}

TEST_F(IntergraphTest, EnvironVEntriesAboveTheTableAreSkipped) {
    // Table type 2 with two entries. Each entry is four 16-bit words: index, red, green and blue,
    // with the intensity in the high byte.
    std::string f = IgHeader(2, 4, 1, 0, 4, 2, 2);
    std::string entries(16, '\0');
    // Index 5 red 0x0B00 (11 - 1), green 0, blue 0x0100; index 300 would land on 44.
    Set<uint16_t>(entries, 0, 5), Set<uint16_t>(entries, 2, 0x0B00), Set<uint16_t>(entries, 6, 0x0100);
    Set<uint16_t>(entries, 8, 300), Set<uint16_t>(entries, 10, 0x0500);
    std::string file = f + entries + std::string("\1\2\3\4", 4);
    // The 16 bytes of entries add 8 words to the 510, so the pixels start at (2 + 518) * 2 = 1040.
    // With the old count they would start at the table.
    Set<uint16_t>(file, 2, 518); // the header takes the table too
    Write("e.cot", file);
    TImportCot c;
    c.OpenRas(Path("e.cot"));
    const auto& q = c.BMH.BMI1.bmiColors;
    // Green is stored as 0 and must stay 0; taking one from it as is done for red would wrap to
    // 255.
    EXPECT_EQ((std::array{q[5].Red, q[5].Green, q[5].Blue}), (std::array<uint8_t, 3>{10, 0, 0}));
    // 300 cut to a byte is 44, so an entry there would show that the index was truncated instead
    // of skipped.
    EXPECT_EQ(q[44].Red, 0);
    std::vector<uint8_t> line(4);
    ASSERT_TRUE(c.GetNextLine(line.data()));
    EXPECT_EQ(line, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(IntergraphTest, RleRunsAndTheEndOfTheImage) {
    std::string f = IgHeader(9, 20, 3);
    // The word at offset 2 counts the words after it: two more in the head plus the runs. Three
    // runs therefore give 5, and 2 means a head without runs.
    auto head = [](uint16_t next) {
        std::string h(8, '\0');
        Set<uint16_t>(h, 2, next);
        return h;
    };
    std::string runs(6, '\0');
    Set<uint16_t>(runs, 0, 3), Set<uint16_t>(runs, 2, 6), Set<uint16_t>(runs, 4, 11); // white 3, black 6, white
    f += head(5) + runs + head(2);
    Write("r.rle", f);
    TImportRLE r;
    r.OpenRas(Path("r.rle"));
    EXPECT_EQ(r.ScanLineSize(), 3);
    std::vector<uint8_t> line(3);
    ASSERT_TRUE(r.GetNextLine(line.data()));
    // Three white bits, six black and eleven white make 20 pixels: 00011111 10000000 0000, with
    // the rest of the third byte clear.
    EXPECT_EQ(line, (std::vector<uint8_t>{0x1F, 0x80, 0}));
    // The header promises three lines, but the end mark counts first and the second call already
    // fails.
    EXPECT_FALSE(r.GetNextLine(line.data())); // next 2 ends the image

    Write("x.rle", IgHeader(24, 20, 3));
    try {
        r.OpenRas(Path("x.rle"));
        ADD_FAILURE();
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Není to Intergraf RLE !");
    }
}

// A 1-bit pattern of W x H, one byte per pixel.
std::vector<std::vector<uint8_t>> Pattern(int32_t W, int32_t H) {
    std::vector<std::vector<uint8_t>> l(static_cast<size_t>(H), std::vector<uint8_t>(static_cast<size_t>(W)));
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            l[size_t(y)][size_t(x)] = uint8_t((x * x + 3 * y) % 7 < 3);
    return l;
}

std::vector<uint8_t> Packed(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> p((bytes.size() + 7) / 8, 0);
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i])
            p[i / 8] |= uint8_t(0x80 >> (i % 8));
    return p;
}

TEST_F(IntergraphTest, CitWrittenReadsBackHereAndThroughLibtiff) {
    const int32_t w = 241, h = 152;
    const auto pattern = Pattern(w, h);
    {
        TImportCIT cit;
        cit.NewImage(w, h, ifBlackWhite, nullptr, 400, 400);
        cit.TRN = {2000, 0, 0, -908000, 0, 2000, 0, -930000, 0, 0, 0, 0, 0, 0, 0, 0};
        // The callback hands out writable pointers, so the writer gets a copy and the pattern
        // stays intact for the comparisons below.
        auto lines = pattern;
        size_t next = 0;
        // One byte per pixel goes in, one line per call; a null pointer marks the end of the
        // lines.
        cit.FGetNextLine = [&]() -> uint8_t* { return next < lines.size() ? lines[next++].data() : nullptr; };
        // The name asks for .tif, yet the result is out.cit: the writer sets its own extension.
        cit.SaveToFile1(Path("out.tif"));
    }
    const std::string bytes = platform::ReadWholeFile(Path("out.cit"));
    // The coded data begin after the 1024-byte header. Without any, the comparisons below would
    // have nothing to decode.
    ASSERT_GT(bytes.size(), 1024u);
    EXPECT_EQ(uint8_t(bytes[789]), 3);
    TImportCIT back;
    back.OpenRas(Path("out.cit"));
    EXPECT_EQ(back.Width(), w);
    EXPECT_EQ(back.XDotsPerInch(), 400);
    EXPECT_EQ(back.BMH.Orientace, 18);
    // The matrix is in thousandths and its shifts change sign: -930000 comes back as A10 = 930 and
    // -908000 as A20 = 908.
    EXPECT_DOUBLE_EQ(back.BMH.TR.A12, 2);
    EXPECT_DOUBLE_EQ(back.BMH.TR.A21, -2);
    EXPECT_DOUBLE_EQ(back.BMH.TR.A10, 930);
    EXPECT_DOUBLE_EQ(back.BMH.TR.A20, 908);
    std::vector<uint8_t> line(size_t(back.ScanLineSize()));
    for (int32_t y = 0; y < h; ++y) {
        ASSERT_TRUE(back.GetNextLine(line.data())) << y;
        // 241 pixels fill 31 bytes; the comparison stops there, so padding in a longer line buffer
        // plays no part.
        ASSERT_EQ(std::vector<uint8_t>(line.begin(), line.begin() + (w + 7) / 8), Packed(pattern[size_t(y)])) << y;
    }

    // libtiff decodes the strip itself, wrapped in a TIFF of its own.
    std::string strip = bytes.substr(1024);
    // The file stores the code with the lowest bit first, while a TIFF without a fill order tag is
    // read highest bit first. Each byte is therefore mirrored, 0x01 becoming 0x80.
    for (char& c : strip) {
        uint8_t b = uint8_t(c), r = 0;
        for (int i = 0; i < 8; ++i)
            r = uint8_t(r | (((b >> i) & 1) << (7 - i)));
        c = char(r);
    }
    TIFF* t = TIFFOpen(Path("lib.tif").c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    // White is zero here, so a black pixel is a set bit, as in Packed.
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    // The code is one continuous stream in which each line refers to the one above, so all lines
    // must form a single strip.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
    TIFFWriteRawStrip(t, 0, strip.data(), tmsize_t(strip.size()));
    // Closing writes the TIFF directory; the file cannot be opened for reading before that.
    TIFFClose(t);
    t = TIFFOpen(Path("lib.tif").c_str(), "r");
    ASSERT_NE(t, nullptr);
    std::vector<uint8_t> row(size_t(TIFFScanlineSize(t)));
    for (int32_t y = 0; y < h; ++y) {
        ASSERT_EQ(TIFFReadScanline(t, row.data(), uint32_t(y), 0), 1) << y;
        ASSERT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + (w + 7) / 8), Packed(pattern[size_t(y)])) << y;
    }
    TIFFClose(t);

    // Scan lines mirrored left to right: the key's origin moves to the other side.
    std::string mirrored = bytes;
    // Byte 194 is the scan orientation, which IgHeader sets to 4 by default.
    mirrored[194] = 5;
    Write("m.cit", mirrored);
    TImportCIT m;
    m.OpenRas(Path("m.cit"));
    EXPECT_EQ(m.BMH.Orientace, 34);
    EXPECT_DOUBLE_EQ(m.TRN[0], -2000);
    // The step changes sign and the origin moves by the full width: 482000 - 908000 = -426000.
    EXPECT_DOUBLE_EQ(m.TRN[3], 241 * 2000 - 908000);

    // Data type 9 is the one the run-length reader accepts above; the CIT reader must refuse it.
    Write("n.cit", IgHeader(9, 4, 4));
    try {
        m.OpenRas(Path("n.cit"));
        ADD_FAILURE();
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Není to CIT !");
    }
}

} // namespace
} // namespace tarvo
