/*
 * Checks TMemJpeg by encoding and decoding pictures in memory, both from its own output and from
 * JPEG bytes that libjpeg wrote directly. DecodeMem leaves the pixels in the object's scanlines
 * and gives densities in dots per inch, while DecodeMem1 fills a block of the caller and keeps
 * densities as stored. Because JPEG is lossy, pixels are compared within a small tolerance.
 * Refused input must end in EJpegError, after which the same object can decode again.
 */
#include "raster/JpegMemA.h"

#include "ImageBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// A smooth picture whose three components differ, so that a red-blue mix-up shows.
std::vector<uint8_t> BgrPicture(int w, int h) {
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* q = &p[(static_cast<size_t>(y) * w + x) * 3];
            // The sums must stay below 256 or the ramps would wrap into sharp edges that JPEG
            // blurs: 48 columns reach 181 and 40 rows reach 186.
            q[0] = static_cast<uint8_t>(40 + 3 * x); // blue
            q[1] = static_cast<uint8_t>(30 + 4 * y); // green
            q[2] = 200;                              // red
        }
    return p;
}

// Largest difference between two bytes at the same place; b must hold at least a.size() bytes. The
// subtraction is done in int, so 10 against 12 gives 2 and does not wrap.
int JpegMaxDiff(const std::vector<uint8_t>& a, const uint8_t* b) {
    int m = 0;
    for (size_t i = 0; i < a.size(); ++i)
        m = std::max(m, std::abs(a[i] - b[i]));
    return m;
}

void SetJpegData(TMemJpeg& j, const std::string& bytes) {
    j.SetDecodeData(bytes.data(), bytes.size());
}

TEST(MemJpegTest, EncodedRowsComeBackBlueGreenRedAndStayUnchanged) {
    const std::vector<uint8_t> picture = BgrPicture(48, 40);
    const std::vector<uint8_t> input = picture;
    TMemJpeg j;
    EXPECT_EQ(j.FQuality, 75);
    j.FQuality = 93;
    j.Width = 48;
    j.Height = 40;
    j.ResUnit = 1;
    j.XRes = 300;
    j.YRes = 150;
    j.EncodeMem(input.data());
    // EncodeMem must leave the caller's rows as they were, not swap red and blue in place.
    EXPECT_EQ(input, picture);
    ASSERT_GT(j.MemStream.size(), 20u);
    EXPECT_EQ(j.MemStream[0], 0xFF);
    EXPECT_EQ(j.MemStream[1], 0xD8);
    EXPECT_EQ(j.Components, 3);
    EXPECT_EQ(j.FileColorSpace, 2);

    std::vector<uint8_t> block(48 * 40 * 3, 0);
    // Cleared so that the sizes checked below can only come from the decoded header. No data are
    // set either: the object decodes what it has just encoded.
    j.Width = j.Height = 0;
    j.DecodeMem1(block.data(), block.size());
    EXPECT_EQ(j.Width, 48u);
    EXPECT_EQ(j.Height, 40u);
    EXPECT_EQ(j.Components, 3);
    EXPECT_EQ(j.FileColorSpace, JCS_YCbCr);
    // Far tighter than a swap of red and blue would allow: in the first column they are 40 and
    // 200, a difference of 160.
    EXPECT_LE(JpegMaxDiff(picture, block.data()), 6);

    j.DecodeMem();
    EXPECT_EQ(j.scanlines.size(), block.size());
    EXPECT_LE(JpegMaxDiff(picture, j.scanlines.data()), 6);
    EXPECT_EQ(j.ResUnit, 1);
    EXPECT_EQ(j.XRes, 300);
    EXPECT_EQ(j.YRes, 150);
}

// Rows that start on a 16- or 32-byte boundary are decoded apart and copied: the pixels are the same
// wherever the caller's block lies, for rows of whole and of odd lengths.
TEST(MemJpegTest, RowsAreTheSameAtEveryPlaceOfTheBlock) {
    // Rows of 48 pixels take 144 bytes, a multiple of 16, so they all lie alike to a 16-byte
    // boundary. Rows of 37 take 111 bytes, so the position shifts from row to row.
    for (const int w : {48, 37}) {
        TMemJpeg j;
        j.Width = w;
        j.Height = 24;
        j.EncodeMem(BgrPicture(w, 24).data());
        const size_t size = size_t(w) * 24 * 3;
        // The reference is decoded one byte into its block to start off the boundary; the spare
        // byte is then dropped.
        std::vector<uint8_t> want(size + 1);
        j.DecodeMem1(want.data() + 1, size);
        want.erase(want.begin());
        // The 64 extra bytes leave room for the largest offset, 47, and for the guard byte behind
        // the image, which must still be 7 after decoding.
        std::vector<uint8_t> memory(size + 64);
        for (size_t at = 0; at < 48; ++at) {
            std::fill(memory.begin(), memory.end(), uint8_t(7));
            j.DecodeMem1(memory.data() + at, size);
            ASSERT_TRUE(std::equal(want.begin(), want.end(), memory.begin() + ptrdiff_t(at))) << w << " at " << at;
            EXPECT_EQ(memory[at + size], 7) << w << " at " << at;
        }
    }
}

TEST(MemJpegTest, DensityInDotsPerInch) {
    const std::string plain = test::BuildJpeg(8, 8, 3, JCS_RGB, std::vector<uint8_t>(8 * 8 * 3, 90));
    struct TCase {
        uint8_t unit;
        uint16_t x, y;
        int16_t dpiX, dpiY;
    };
    // Unit 1 is dots per inch and passes unchanged. Unit 2 is dots per centimetre, multiplied by
    // 2.54 and rounded: 118 gives 299.72, so 300, and 40 gives 101.6, so 102. Units 0 and 3 give
    // no usable scale and yield 72.
    for (const TCase& c : {TCase{0, 1, 1, 72, 72}, TCase{1, 300, 300, 300, 300}, TCase{2, 118, 118, 300, 300},
                           TCase{2, 100, 40, 254, 102}, TCase{3, 300, 300, 72, 72}}) {
        TMemJpeg j;
        SetJpegData(j, test::WithJfifDensity(plain, c.unit, c.x, c.y));
        j.DecodeMem();
        EXPECT_EQ(j.ResUnit, c.unit);
        EXPECT_EQ(j.XRes, c.dpiX) << int(c.unit) << " " << c.x;
        EXPECT_EQ(j.YRes, c.dpiY) << int(c.unit) << " " << c.y;
        // Decoding into a block keeps the densities as stored.
        std::vector<uint8_t> block(8 * 8 * 3);
        j.DecodeMem1(block.data(), block.size());
        EXPECT_EQ(j.XRes, c.x);
    }
}

TEST(MemJpegTest, GreyDataGiveOneComponent) {
    std::vector<uint8_t> grey(16 * 4);
    // The 64 samples run from 0 to 252 and so never wrap.
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<uint8_t>(i * 4);
    TMemJpeg j;
    SetJpegData(j, test::BuildJpeg(16, 4, 1, JCS_GRAYSCALE, grey, 100));
    j.DecodeMem();
    EXPECT_EQ(j.Components, 1);
    EXPECT_EQ(j.FileColorSpace, JCS_GRAYSCALE);
    ASSERT_EQ(j.scanlines.size(), grey.size());
    EXPECT_LE(JpegMaxDiff(grey, j.scanlines.data()), 2);
}

TEST(MemJpegTest, BadDataAndSmallBlocksAreRefused) {
    const std::string good = test::BuildJpeg(32, 32, 3, JCS_RGB, std::vector<uint8_t>(32 * 32 * 3, 128));
    // Empty data, a bare start, bytes that are no JPEG and a file cut off within its header must
    // all raise the same error.
    for (const std::string& bad :
         {std::string(), std::string("\xFF\xD8\xFF", 3), std::string(200, 'x'), good.substr(0, 40)}) {
        TMemJpeg j;
        SetJpegData(j, bad);
        try {
            j.DecodeMem();
            FAIL() << bad.size();
        } catch (const EJpegError& e) {
            EXPECT_STREQ(e.what(), "LibJpeg error_exit");
        }
    }
    // One row short of the image: nothing written.
    TMemJpeg j;
    SetJpegData(j, good);
    // The block has 2976 bytes where the image needs 3072. The fill value shows that the size is
    // checked before any row is written.
    std::vector<uint8_t> block(31 * 32 * 3, 0xAB);
    EXPECT_THROW(j.DecodeMem1(block.data(), block.size()), EJpegError);
    EXPECT_EQ(block, std::vector<uint8_t>(31 * 32 * 3, 0xAB));
    // The object stays usable after a failure.
    block.resize(32 * 32 * 3);
    // The data are not set again: those given before the refused call still serve.
    j.DecodeMem1(block.data(), block.size());
    EXPECT_NEAR(block[0], 128, 2);

    TMemJpeg e;
    // A picture without width must be refused when encoding, even though the pointer is valid.
    e.Width = 0;
    e.Height = 4;
    const std::vector<uint8_t> none(12);
    EXPECT_THROW(e.EncodeMem(none.data()), EJpegError);
}

} // namespace
} // namespace tarvo
