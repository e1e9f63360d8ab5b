/*
 * Pins down the building blocks of the tiled raster file: the arithmetic of its levels, the
 * header's byte layout, the storing of tile records and data, the coding of tile bitmaps and the
 * separate colour file. Most expected offsets, sizes and indices are written out as numbers, so a
 * change in the format shows up here. The cases work on byte vectors, a memory stream or files in
 * a test directory, and share helpers that build bytes but no data.
 */
#include "raster/RasTile.h"

#include "RasterTestDir.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Palette.h"
#include "raster/JpegMemA.h"
#include "raster/RasTiffa_G4.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace tarvo {
namespace {

TEST(TbmPyramidTest, DepthOfTheLevels) {
    // Levels of two along the longer side, then for the ratios 4, 8 and 16.
    struct TCase {
        int32_t w, h, l, h4, h8, h16;
    };
    // The depth is how often 256 must be multiplied by the ratio to reach the longer side. For
    // 10000 that is 6 times at ratio 2, 3 at 4 and 2 at 8 (16384 in these three), and 2 at 16
    // (65536). A side of 512 needs one level of two, 513 needs two.
    for (const TCase& c :
         {TCase{200, 150, 0, 0, 0, 0}, TCase{512, 512, 1, 1, 1, 1}, TCase{513, 100, 2, 1, 1, 1},
          TCase{10000, 8000, 6, 3, 2, 2}, TCase{65536, 256, 8, 4, 3, 2}, TCase{256, 257, 1, 1, 1, 1},
          TCase{0, 0, 0, 0, 0, 0}}) {
        EXPECT_EQ(DejHloubku(c.w, c.h, 256, 2), c.l) << c.w << "x" << c.h;
        EXPECT_EQ(DejHloubku(c.w, c.h, 256, 4), c.h4) << c.w << "x" << c.h;
        EXPECT_EQ(DejHloubku(c.w, c.h, 256, 8), c.h8) << c.w << "x" << c.h;
        EXPECT_EQ(DejHloubku(c.w, c.h, 256, 16), c.h16) << c.w << "x" << c.h;
    }
}

TEST(TbmPyramidTest, TileSidesAndChildOffsets) {
    // H 2, R 8, T 256: the root covers 16384 pixels, a child of it 2048, the finest tiles 256.
    EXPECT_EQ(TileSizeGlob(2, 0, 256, 8), 16384);
    EXPECT_EQ(TileSizeGlob(2, 1, 256, 8), 2048);
    EXPECT_EQ(TileSizeGlob(2, 2, 256, 8), 256);
    // A child's offset is its column or row times its side, counted here in full-resolution
    // pixels. In the parent's bitmap below, a child takes 256 / 8 = 32 pixels, so child 3 starts
    // at 96.
    EXPECT_EQ(ChildGlobOffset(2, 0, 256, 8, 3), 3 * 2048);
    EXPECT_EQ(ChildGlobOffset(2, 1, 256, 8, 7), 7 * 256);
    EXPECT_EQ(ChildBitmapOffset(256, 8, 3), 96);
    EXPECT_EQ(ChildBitmapOffset(256, 16, 15), 240);
    // A hostile depth stays within range.
    EXPECT_GT(TileSizeGlob(255, 0, 256, 16), 0);
    // 10000 x 8000 at R 8: the children of the root from column 5 and row 4 on lie outside.
    const int64_t side = TileSizeGlob(2, 1, 256, 8);
    EXPECT_TRUE(SquareInImage(4 * side, 3 * side, side, 10000, 8000));
    EXPECT_FALSE(SquareInImage(5 * side, 0, side, 10000, 8000));
    EXPECT_FALSE(SquareInImage(0, 4 * side, side, 10000, 8000));

    // A node holds ratio * ratio records, row by row: column 1 of row 2 is 1 + 2 * 4 = 9. Offset 0
    // in a new record stands for no data.
    const std::vector<TTile> node = NewTileNode(4);
    ASSERT_EQ(node.size(), 16u);
    EXPECT_EQ(TileIndex(1, 2, 4), 9);
    EXPECT_EQ(node[9].Coord.X, 1);
    EXPECT_EQ(node[9].Coord.Y, 2);
    EXPECT_EQ(node[9].DataOfset, 0);
}

void TbmPut32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A header laid out by hand: the fields at their offsets, every other byte a pattern.
std::vector<uint8_t> HandHeader(const char* signature) {
    std::vector<uint8_t> b(2048);
    // Neighbouring bytes differ, so a byte dropped or moved shows in the round trip. The fill
    // comes first because the fields are written over it.
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<uint8_t>(i * 7 + 3);
    std::memcpy(b.data(), signature, 4);
    TbmPut32(b, 32, 10000);
    TbmPut32(b, 36, 8000);
    b[42] = 24;
    b[43] = 0;
    TbmPut32(b, 1188, 256);
    TbmPut32(b, 1192, 4096);
    b[1200] = 2;
    b[1201] = 8;
    TbmPut32(b, 1204, 0xFFFFFFFF);
    b[1216] = 1;
    b[1217] = 2;
    const double a10 = 1100000.5;
    // Copied as bytes because offset 1140 is not a multiple of 8, the size of a double.
    std::memcpy(&b[1140], &a10, 8);
    return b;
}

TEST(TbmHeaderTest, FieldsAtTheirOffsetsAndEveryByteKept) {
    for (const char* sig : {"TBM1", "TBM "}) {
        const std::vector<uint8_t> in = HandHeader(sig);
        TTbmFileHdr h;
        BufToHdr(in.data(), in.size(), h);
        EXPECT_EQ(h.Hdr.bmih.biWidth, 10000);
        EXPECT_EQ(h.Hdr.bmih.biHeight, 8000);
        EXPECT_EQ(h.Hdr.bmih.biBitCount, 24);
        EXPECT_EQ(h.Hdr.TileWidth, 256);
        EXPECT_EQ(h.Hdr.TileOfset, 4096);
        EXPECT_EQ(h.Hdr.H, 2);
        EXPECT_EQ(h.Hdr.NRatio, 8);
        EXPECT_EQ(h.Hdr.BegColorH, 0xFFFFFFFFu);
        EXPECT_EQ(h.Hdr.Invertuj, 1);
        EXPECT_EQ(h.Hdr.TranspMode, 2);
        EXPECT_DOUBLE_EQ(h.Hdr.BitmapToWorld[0], 1100000.5);
        EXPECT_EQ(h.MapRGB.R[0], in[1280]);
        std::vector<uint8_t> out(2048);
        // The whole 2048 bytes are compared, so bytes without a check of their own must come back
        // too, as must whichever of the two signatures was read.
        HdrToBuf(h, out.data());
        EXPECT_EQ(out, in) << sig;
    }
    std::vector<uint8_t> bad = HandHeader("TBM2");
    TTbmFileHdr h;
    try {
        BufToHdr(bad.data(), bad.size(), h);
        FAIL();
    } catch (const ETbmError& e) {
        EXPECT_STREQ(e.what(), "LFF:neodpovida signatura souboru *.TBM");
    }
    bad = HandHeader("TBM1");
    EXPECT_THROW(BufToHdr(bad.data(), 2047, h), ETbmError);

    // Sizes, bit counts, ratios and depths no tiled raster has.
    struct TCase {
        size_t at;
        uint32_t value;
        int bytes;
    };
    // One field at a time is spoilt in an otherwise good header: tile width 0, 100 or 8192, bit
    // count 3, ratio 3 or 32, depth 40, and an image width of -1.
    for (const TCase& c :
         {TCase{1188, 0, 4}, TCase{1188, 100, 4}, TCase{1188, 8192, 4}, TCase{42, 3, 2}, TCase{1201, 3, 1},
          TCase{1201, 32, 1}, TCase{1200, 40, 1}, TCase{32, 0xFFFFFFFF, 4}}) {
        bad = HandHeader("TBM1");
        for (int i = 0; i < c.bytes; ++i)
            bad[c.at + i] = static_cast<uint8_t>(c.value >> (8 * i));
        // A marker: a refused header must leave the target untouched, so 77 has to survive the
        // call.
        h.Hdr.TileWidth = 77;
        try {
            BufToHdr(bad.data(), bad.size(), h);
            ADD_FAILURE() << c.at;
        } catch (const ETbmError& e) {
            EXPECT_STREQ(e.what(), "LFF:chybna hlavicka souboru *.TBM");
        }
        EXPECT_EQ(h.Hdr.TileWidth, 77) << c.at;
    }
}

TEST(TbmHeaderTest, NewFileHeader) {
    const TTbmFileHdr h = NewTbmHeader();
    EXPECT_EQ(std::string(h.Signature.data(), 4), "TBM1");
    EXPECT_EQ(h.Hdr.bmih.biSize, 40u);
    EXPECT_EQ(h.Hdr.TileWidth, 256);
    // No root tile is stored yet; WriteRootTile sets this offset.
    EXPECT_EQ(h.Hdr.TileOfset, 0);
    EXPECT_EQ(h.Hdr.Verze, 1);
    EXPECT_EQ(h.Hdr.BegColorH, 0u);
    EXPECT_EQ(h.Hdr.Palette, PaletteCtx().MapPalette);
    EXPECT_EQ(h.MapRGB.G[77], 77);
    EXPECT_EQ(h.Hdr.Reserved, (std::array<uint8_t, 62>{}));
}

class TbmFileTest : public test::TRasterDirTest {};

TEST_F(TbmFileTest, NodesAndBlocksOutsideTheFileAreNoData) {
    std::vector<uint8_t> file = HandHeader("TBM1");
    std::vector<TTile> node = NewTileNode(2);
    node[3].DataOfset = 2048 + 64;
    node[3].DataLen = 5;
    node[3].Compress = tcdZLib;
    const size_t at = file.size();
    // The header ends at 2048, four records of 16 bytes end at 2112, and five data bytes of value
    // 9 end at 2117. The fill covers the records' place too, until they are copied in.
    file.resize(at + 64 + 5, 9);
    std::memcpy(&file[at], node.data(), 64);
    TEFileStream f(Write("a.tbm", std::string(file.begin(), file.end())), fmOpenRead);

    std::vector<TTile> read;
    ASSERT_TRUE(ReadTileNode(f, 2048, 2, read));
    EXPECT_EQ(read[3].DataOfset, 2048 + 64);
    EXPECT_EQ(read[3].Compress, tcdZLib);
    EXPECT_EQ(read[2].Coord.X, 0);
    EXPECT_EQ(read[2].Coord.Y, 1);
    std::vector<uint8_t> block;
    EXPECT_TRUE(ReadTbmBlock(f, 2048 + 64, 5, block));
    EXPECT_EQ(block, std::vector<uint8_t>(5, 9));
    // Refused in turn: one byte past the end, offset 0, a negative offset, and an offset that
    // overflows 64 bits when the length is added, so the bounds check cannot rest on that sum.
    EXPECT_FALSE(ReadTbmBlock(f, 2048 + 64, 6, block));
    EXPECT_FALSE(ReadTbmBlock(f, 0, 5, block));
    EXPECT_FALSE(ReadTbmBlock(f, -4, 5, block));
    EXPECT_FALSE(ReadTbmBlock(f, INT64_MAX - 2, 5, block));
    // Four records from 2064 would end at 2128, past the file; a ratio of 3000 asks for 9 million
    // records.
    EXPECT_FALSE(ReadTileNode(f, 2048 + 16, 2, read));
    EXPECT_FALSE(ReadTileNode(f, 2048, 3000, read));
}

TEST(TbmWriteTest, SlotsAreRewrittenWhileTheDataFitAndAppendedOtherwise) {
    TEMemoryStream f("", fmCreate);
    const std::vector<uint8_t> header(2048, 0);
    f.WriteBuffer(header.data(), 2048);

    TTile tile{0, 0, 0, 0, 0, {1, 0}};
    // The result tells whether the tile's record changed and has to be stored again: true for a
    // new slot, another code or a move, false when just the data were rewritten.
    EXPECT_TRUE(WriteTileData(f, tile, tcdZLib, std::vector<uint8_t>(100, 1)));
    EXPECT_EQ(tile.DataOfset, 2048);
    EXPECT_EQ(tile.DataLen, 100);
    // Shorter data stay in the slot, which keeps its length.
    EXPECT_FALSE(WriteTileData(f, tile, tcdZLib, std::vector<uint8_t>(60, 2)));
    EXPECT_EQ(tile.DataOfset, 2048);
    EXPECT_EQ(tile.DataLen, 100);
    EXPECT_EQ(f.Size(), 2148);
    std::vector<uint8_t> block;
    ASSERT_TRUE(ReadTbmBlock(f, 2048, 100, block));
    // Bytes 60 to 99 are still the former data. A reader gets the whole slot, so a decoder has to
    // stop at the end of its own stream.
    EXPECT_EQ(block[59], 2);
    EXPECT_EQ(block[60], 1);
    EXPECT_TRUE(WriteTileData(f, tile, tcdNone, std::vector<uint8_t>(100, 3))); // another code
    // Longer data move to the end; the old slot stays as dead space.
    EXPECT_TRUE(WriteTileData(f, tile, tcdZLib, std::vector<uint8_t>(150, 4)));
    EXPECT_EQ(tile.DataOfset, 2148);
    EXPECT_EQ(tile.DataLen, 150);
    EXPECT_EQ(f.Size(), 2298);
    // A slot that does not lie in the file is never written into.
    TTile wild{0, 999999, 500, tcdZLib, 0, {0, 0}};
    EXPECT_TRUE(WriteTileData(f, wild, tcdZLib, std::vector<uint8_t>(10, 5)));
    EXPECT_EQ(wild.DataOfset, 2298);

    std::vector<TTile> node = NewTileNode(2);
    node[1] = tile;
    TTile owner{0, 0, 0, 0, 0, {0, 0}};
    // The four records take 2308 to 2372. The second write fits the same place, so the owner's
    // record stays as it is and the result is false, though the new records are stored.
    EXPECT_TRUE(WriteTileNode(f, owner, node));
    EXPECT_EQ(owner.SubTilesOfset, 2308);
    node[2].DataOfset = 77;
    EXPECT_FALSE(WriteTileNode(f, owner, node));
    std::vector<TTile> back;
    ASSERT_TRUE(ReadTileNode(f, owner.SubTilesOfset, 2, back));
    EXPECT_EQ(back[1].DataOfset, 2148);
    EXPECT_EQ(back[2].DataOfset, 77);

    TTbmFileHdr h = NewTbmHeader();
    // The root's record takes 16 bytes at 2372, which makes the final size 2388; the second write
    // reuses that place.
    EXPECT_TRUE(WriteRootTile(f, h.Hdr, owner));
    EXPECT_EQ(h.Hdr.TileOfset, 2372);
    EXPECT_FALSE(WriteRootTile(f, h.Hdr, owner));
    EXPECT_EQ(f.Size(), 2388);
}

std::vector<uint8_t> TbmStripes(size_t n) {
    // Runs of 16 equal bytes with the values 0, 1, 2 in turn compress well: byte 40 is 40 / 16 =
    // 2, byte 48 is 0 again.
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>((i / 16) % 3);
    return b;
}

TEST(TbmTileDataTest, CodesRoundTripAndFallBack) {
    TMemJpeg jpeg;
    TTileCoders coders{&jpeg};
    const std::vector<uint8_t> bitmap = TbmStripes(64 * 64);
    std::vector<uint8_t> coded;
    // The returned code is the one really used and can differ from the one asked for, as the noise
    // below shows, so it has to be kept with the data. Level -1 is zlib's default.
    ASSERT_EQ(EncodeTileData(tcdZLib, bitmap.data(), bitmap.size(), -1, coders, coded), tcdZLib);
    EXPECT_LT(coded.size(), bitmap.size() / 10);
    std::vector<uint8_t> back(bitmap.size());
    EXPECT_TRUE(DecodeTileData(tcdZLib, coded.data(), coded.size(), back.data(), back.size(), coders));
    EXPECT_EQ(back, bitmap);
    // Bytes after the stream's end are ignored; a cut stream does not decode.
    std::vector<uint8_t> longer = coded;
    longer.resize(coded.size() + 20, 0xAA);
    // A slot keeps its length when shorter data are written into it, so trailing bytes are a
    // normal case.
    EXPECT_TRUE(DecodeTileData(tcdZLib, longer.data(), longer.size(), back.data(), back.size(), coders));
    EXPECT_FALSE(DecodeTileData(tcdZLib, coded.data(), coded.size() / 2, back.data(), back.size(), coders));
    // A stream of more than the bitmap fills the bitmap and stops.
    std::vector<uint8_t> small(100);
    EXPECT_TRUE(DecodeTileData(tcdZLib, coded.data(), coded.size(), small.data(), small.size(), coders));
    EXPECT_EQ(small, std::vector<uint8_t>(bitmap.begin(), bitmap.begin() + 100));

    // Data that deflate makes no shorter, and compression level 0, are stored as they are.
    std::mt19937 rnd(7);
    std::vector<uint8_t> noise(4096);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(rnd());
    EXPECT_EQ(EncodeTileData(tcdZLib, noise.data(), noise.size(), 9, coders, coded), tcdNone);
    EXPECT_EQ(coded, noise);
    EXPECT_EQ(EncodeTileData(tcdZLib, bitmap.data(), bitmap.size(), 0, coders, coded), tcdNone);
    EXPECT_TRUE(DecodeTileData(tcdNone, coded.data(), coded.size(), back.data(), back.size(), coders));
    EXPECT_EQ(back, bitmap);
    // Stored data are the bitmap itself, so one byte too few cannot fill it and is refused.
    EXPECT_FALSE(DecodeTileData(tcdNone, coded.data(), coded.size() - 1, back.data(), back.size(), coders));

    // Run-length data are read: 0xFD repeats the next byte 3 times, 1 copies 2 bytes.
    const uint8_t runs[] = {0xFD, 5, 1, 7, 8};
    std::vector<uint8_t> five(5, 0);
    // The repeat count is 256 - 0xFD = 3 and the copy count 1 + 1 = 2, which together fill the
    // five bytes.
    EXPECT_TRUE(DecodeTileData(tcdRunLength, runs, sizeof(runs), five.data(), five.size(), coders));
    EXPECT_EQ(five, (std::vector<uint8_t>{5, 5, 5, 7, 8}));

    EXPECT_FALSE(DecodeTileData(9, runs, sizeof(runs), five.data(), five.size(), coders));
}

TEST(TbmTileDataTest, JpegTiles) {
    TMemJpeg jpeg;
    TTileCoders coders{&jpeg};
    // EncodeTileData is handed a byte count but no sides, so these are set on the coder; 16 * 16 *
    // 3 = 768 matches the bitmap.
    jpeg.Width = jpeg.Height = 16;
    jpeg.FQuality = 93;
    std::vector<uint8_t> bitmap(16 * 16 * 3);
    for (size_t i = 0; i < bitmap.size(); ++i)
        bitmap[i] = static_cast<uint8_t>(i % 3 == 0 ? 200 : 50);
    std::vector<uint8_t> coded;
    ASSERT_EQ(EncodeTileData(tcdJpeg, bitmap.data(), bitmap.size(), -1, coders, coded), tcdJpeg);
    std::vector<uint8_t> back(bitmap.size());
    ASSERT_TRUE(DecodeTileData(tcdJpeg, coded.data(), coded.size(), back.data(), back.size(), coders));
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_NEAR(back[i], bitmap[i], 4) << i;
    // A JPEG larger than the tile's bitmap is no data.
    EXPECT_FALSE(DecodeTileData(tcdJpeg, coded.data(), coded.size(), back.data(), back.size() - 1, coders));
    EXPECT_FALSE(DecodeTileData(tcdJpeg, coded.data(), coded.size() / 3, back.data(), back.size(), coders));
}

TEST(TbmTileDataTest, BilevelTilesInGroup4) {
    TG4TileEncoder enc(256);
    TG4TileDecoder dec(256);
    for (bool invert : {false, true}) {
        TTileCoders coders{nullptr, &dec, &enc, invert};
        std::vector<uint8_t> bitmap(256 * 256, 0);
        // Diagonal stripes five pixels wide that repeat after 37 pixels, beginning with a set
        // pixel at index 0.
        for (size_t i = 0; i < bitmap.size(); ++i)
            if ((i / 256 + i % 256) % 37 < 5)
                bitmap[i] = 1;
        std::vector<uint8_t> coded;
        ASSERT_EQ(EncodeTileData(tcdGroup4, bitmap.data(), bitmap.size(), -1, coders, coded), tcdGroup4);
        // 256 * 256 pixels at one bit each take 8192 bytes, so the code must be shorter than plain
        // bits.
        EXPECT_LT(coded.size(), 8192u);
        std::vector<uint8_t> back(bitmap.size(), 9);
        ASSERT_TRUE(DecodeTileData(tcdGroup4, coded.data(), coded.size(), back.data(), back.size(), coders));
        EXPECT_EQ(back, bitmap) << invert;
        // The code holds the bits the other way round when inverted: read plainly, every byte flips.
        TTileCoders other{nullptr, &dec, &enc, !invert};
        ASSERT_TRUE(DecodeTileData(tcdGroup4, coded.data(), coded.size(), back.data(), back.size(), other));
        // Pixel 0 is set. Pixel 1000 is row 3, column 232, and 235 % 37 = 13 leaves it clear, so
        // the flip is seen in both directions.
        EXPECT_EQ(back[0], 1 - bitmap[0]);
        EXPECT_EQ(back[1000], 1 - bitmap[1000]);
    }
    // A tile of another size, and no decoder, are no data.
    TTileCoders none;
    std::vector<uint8_t> small(64 * 64);
    const uint8_t code[] = {0, 1, 2};
    EXPECT_FALSE(DecodeTileData(tcdGroup4, code, 3, small.data(), small.size(), none));
}

TEST_F(TbmFileTest, ColourFileOfExactlyTheRightLength) {
    // 256 entries of three bytes without a header. Entry 1 lands at palette place 0, entry 255 at
    // 254 and entry 0 at 255, as the checks below show.
    std::string tbc(768, 0);
    for (int k = 0; k < 256; ++k) {
        tbc[3 * k] = static_cast<char>(k);
        tbc[3 * k + 1] = static_cast<char>(255 - k);
        tbc[3 * k + 2] = 7;
    }
    const std::string tbm = Path("r.TBM");
    Write("r.tbc", tbc);
    std::array<RGBQUAD, 256> pal{};
    ASSERT_TRUE(ReadTbcFile(tbm, pal));
    EXPECT_EQ(pal[255], (RGBQUAD{0, 255, 7, 0}));
    EXPECT_EQ(pal[0], (RGBQUAD{1, 254, 7, 0}));
    EXPECT_EQ(pal[254], (RGBQUAD{255, 0, 7, 0}));
    // One byte short, one too many and empty. The marker in entry 3 shows that a refused file
    // leaves the palette as it was.
    for (size_t len : {767u, 769u, 0u}) {
        Write("r.tbc", tbc.substr(0, std::min<size_t>(len, 768)) + std::string(len > 768 ? 1 : 0, 'x'));
        std::array<RGBQUAD, 256> kept{};
        kept[3] = RGBQUAD{1, 2, 3, 0};
        EXPECT_FALSE(ReadTbcFile(tbm, kept)) << len;
        EXPECT_EQ(kept[3], (RGBQUAD{1, 2, 3, 0}));
    }
}

} // namespace
} // namespace tarvo
