/*
 * Round-trips black and white tiles through the Group 4 tile encoder and decoder and compares the
 * result bit for bit. PackTile hands back a pointer into the encoder's own memory and a size, and
 * UnPackTile of a decoder built for the same side turns them into pixels again. The pointer's
 * bytes are replaced by the next PackTile, so a code kept longer has to be copied. The last test
 * runs on request and passes the decoder's TIFF in memory to tiffcp.
 */
#include "raster/RasTiffa_G4.h"

#include "RasterTestDir.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdlib>
#include <random>
#include <set>
#include <vector>

namespace tarvo {
namespace {

// A tile of black rectangles on white; more of them give longer codes.
std::vector<uint8_t> RectTile(std::mt19937& rnd, int rects) {
    // 256 * 256 pixels at one bit make 8192 bytes, 32 to a row without padding.
    std::vector<uint8_t> tile(8192, 0);
    for (int r = 0; r < rects; ++r) {
        const int x0 = static_cast<int>(rnd() % 256), y0 = static_cast<int>(rnd() % 256);
        const int x1 = std::min(256, x0 + 1 + static_cast<int>(rnd() % 60));
        const int y1 = std::min(256, y0 + 1 + static_cast<int>(rnd() % 60));
        // The leftmost pixel is the high bit: x = 10 sets 0x20 in byte 1 of its row.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                tile[y * 32 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    return tile;
}

TEST(G4TileTest, WhiteTileAndTheEncodersOneBuffer) {
    TG4TileEncoder enc(256);
    TG4TileDecoder dec(256);
    EXPECT_EQ(enc.BufLen, 8192);
    const std::vector<uint8_t> white(8192, 0);
    const uint8_t* code = nullptr;
    int32_t size = 0;
    enc.PackTile(white.data(), code, size);
    // Group 4 codes a row equal to the one above in one bit, so 256 white rows take about 32 bytes
    // and an end mark.
    EXPECT_GT(size, 0);
    EXPECT_LT(size, 64);
    EXPECT_EQ(code, enc.Data().Memory() + 8);
    std::vector<uint8_t> out(8192, 0xFF);
    EXPECT_TRUE(dec.UnPackTile(code, out.data(), size));
    EXPECT_EQ(out, white);

    std::mt19937 rnd(1);
    const uint8_t* second = nullptr;
    enc.PackTile(RectTile(rnd, 5).data(), second, size);
    EXPECT_EQ(second, code);
}

TEST(G4TileTest, CodesOfEveryLengthModuloFourRoundTrip) {
    TG4TileEncoder enc(256);
    TG4TileDecoder dec(256);
    std::mt19937 rnd(42);
    std::set<int> residues;
    // Stops as soon as sizes with all four remainders have been seen; the count of rectangles
    // grows with i to vary the size.
    for (int i = 0; i < 64 && residues.size() < 4; ++i) {
        const std::vector<uint8_t> tile = RectTile(rnd, 1 + i);
        const uint8_t* code = nullptr;
        int32_t size = 0;
        enc.PackTile(tile.data(), code, size);
        // The copy ends exactly after size bytes, so the decoder gets no help from what follows in
        // the encoder's memory.
        const std::vector<uint8_t> stored(code, code + size);
        std::vector<uint8_t> out(8192, 0x55);
        ASSERT_TRUE(dec.UnPackTile(stored.data(), out.data(), size)) << size;
        EXPECT_EQ(out, tile) << size;
        residues.insert(size % 4);
    }
    EXPECT_EQ(residues.size(), 4u);

    // Other tile sides and noise.
    TG4TileEncoder enc64(64);
    TG4TileDecoder dec64(64);
    std::vector<uint8_t> noise(512);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(rnd());
    const uint8_t* code = nullptr;
    int32_t size = 0;
    enc64.PackTile(noise.data(), code, size);
    std::vector<uint8_t> out(512);
    EXPECT_TRUE(dec64.UnPackTile(code, out.data(), size));
    EXPECT_EQ(out, noise);
}

TEST(G4TileTest, CodesThatDoNotDecode) {
    TG4TileDecoder dec(256);
    std::vector<uint8_t> out(8192);
    std::mt19937 rnd(3);
    std::vector<uint8_t> junk(300);
    for (uint8_t& b : junk)
        b = static_cast<uint8_t>(rnd());
    EXPECT_FALSE(dec.UnPackTile(junk.data(), out.data(), static_cast<int32_t>(junk.size())));
    EXPECT_FALSE(dec.UnPackTile(junk.data(), out.data(), -1));
    // The decoder goes on with the next tile.
    TG4TileEncoder enc(256);
    // out may hold remains of the failed tiles, so a good tile has to overwrite all of it.
    const std::vector<uint8_t> tile = RectTile(rnd, 3);
    const uint8_t* code = nullptr;
    int32_t size = 0;
    enc.PackTile(tile.data(), code, size);
    EXPECT_TRUE(dec.UnPackTile(code, out.data(), size));
    EXPECT_EQ(out, tile);
    EXPECT_THROW(TG4TileDecoder(12), ETiffError);
}

class G4TileOracleTest : public test::TRasterDirTest {};

// The rebuilt TIFF is a TIFF that libtiff's own copier reads: its uncompressed copy holds the tile.
TEST_F(G4TileOracleTest, RebuiltTiffCopiedByTiffcp) {
    if (!std::getenv("TARVO_ORACLE") || std::system("command -v tiffcp >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "outside checks off, or no tiffcp";
    TG4TileEncoder enc(256);
    TG4TileDecoder dec(256);
    std::mt19937 rnd(9);
    const std::vector<uint8_t> tile = RectTile(rnd, 12);
    const uint8_t* code = nullptr;
    int32_t size = 0;
    enc.PackTile(tile.data(), code, size);
    std::vector<uint8_t> out(8192);
    ASSERT_TRUE(dec.UnPackTile(std::vector<uint8_t>(code, code + size).data(), out.data(), size));
    // Read after UnPackTile, which leaves a whole TIFF here, directory included.
    const TMemTifData& m = dec.Data();
    Write("g4.tif", std::string(reinterpret_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size())));
    const std::string cmd = "tiffcp -c none '" + Path("g4.tif") + "' '" + Path("plain.tif") + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    TIFF* t = TIFFOpen(Path("plain.tif").c_str(), "r");
    ASSERT_TRUE(t);
    // photometric starts at 9 because PHOTOMETRIC_MINISWHITE is 0, and a missing tag would pass if
    // it started there.
    uint16_t compression = 0, photometric = 9;
    TIFFGetField(t, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
    EXPECT_EQ(compression, COMPRESSION_NONE);
    EXPECT_EQ(photometric, PHOTOMETRIC_MINISWHITE);
    std::vector<uint8_t> bits(8192);
    for (uint32_t row = 0; row < 256; ++row)
        ASSERT_EQ(TIFFReadScanline(t, bits.data() + row * 32, row, 0), 1);
    TIFFClose(t);
    EXPECT_EQ(bits, tile);
}

} // namespace
} // namespace tarvo
