/*
 * Checks the JPEG reader on images coded in memory by BuildJpeg. Most tests store the bytes in the
 * fixture's directory and open them by name; others hand over a stream together with a transform.
 * Lines are then drawn with GetNextLine, or loaded at once and fetched by index. The refusal tests
 * look at the message as well as the type, since damaged data, a false size and a failing stream
 * must all end in the reader's own exceptions.
 */
#include "raster/RasJpgA.h"

#include "ImageBuilders.h"
#include "RasterTestDir.h"
#include "foundation/DStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace tarvo {
namespace {

class ImportJpegTest : public test::TRasterDirTest {};

// Red rises to the right, green downwards, blue stays. Chroma subsampling keeps them within a few steps.
std::vector<uint8_t> RgbSamples(int w, int h) {
    std::vector<uint8_t> s(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &s[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(20 + 8 * x);
            p[1] = static_cast<uint8_t>(10 + 8 * y);
            p[2] = 60;
        }
    return s;
}

std::unique_ptr<TEMemoryStream> JpegStream(const std::string& bytes) {
    auto s = std::make_unique<TEMemoryStream>("", fmCreate);
    s->WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position behind the last byte, so it must go back to the start before a
    // reader takes over.
    s->SetPosition(0);
    return s;
}

TEST_F(ImportJpegTest, ColourFileLinesAreBlueGreenRed) {
    const std::vector<uint8_t> rgb = RgbSamples(21, 10);
    const std::string name = Write("a.jpg", test::BuildJpeg(21, 10, 3, JCS_RGB, rgb, 100));
    TImportJpeg r;
    EXPECT_EQ(r.FSaveQuality, 80);
    r.OpenRas(name);
    EXPECT_EQ(r.ImageFormat(), ifTrueColor);
    EXPECT_EQ(r.BitmapInfo().bmiHeader.biBitCount, 24);
    EXPECT_EQ(r.Width(), 21);
    EXPECT_EQ(r.rVar.Rows, 10u);
    // 21 pixels of three bytes make 63, rounded up to a multiple of four.
    EXPECT_EQ(r.ScanLineSize(), 64);
    EXPECT_EQ(r.BMH.SizeOfLine, 64);
    EXPECT_EQ(r.BMH.Orientace, 18);
    EXPECT_EQ(r.XDotsPerInch(), 72);
    // With neither a world file nor a key from the owner, the transform is marked as the default
    // one.
    EXPECT_EQ(r.BMH.DscTR.src, trs_defklc);

    std::vector<uint8_t> line(64);
    for (int y = 0; y < 10; ++y) {
        ASSERT_TRUE(r.GetNextLine(line.data())) << y;
        // The index 2 - k turns the source's red, green, blue into the line's blue, green, red.
        // The tolerance of 6 absorbs what lossy coding changes even at quality 100.
        for (int x = 0; x < 21; ++x)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(line[3 * x + k], rgb[(y * 21 + x) * 3 + 2 - k], 6) << x << " " << y << " " << k;
    }
    EXPECT_FALSE(r.GetNextLine(line.data()));
}

TEST_F(ImportJpegTest, GreyAndOtherComponentCounts) {
    const std::string grey =
        Write("g.jpeg", test::BuildJpeg(9, 3, 1, JCS_GRAYSCALE, std::vector<uint8_t>(27, 77)));
    TImportJpeg r;
    r.OpenRas(grey);
    EXPECT_EQ(r.ImageFormat(), ifGray256);
    EXPECT_EQ(r.BitmapInfo().bmiHeader.biBitCount, 8);
    // Nine grey bytes are padded to 12. The last pixel of the last line is read below to show that
    // the padding does not shift the lines.
    EXPECT_EQ(r.ScanLineSize(), 12);
    EXPECT_EQ(r.BitmapInfo().bmiColors[200], (RGBQUAD{200, 200, 200, 0}));
    ASSERT_TRUE(r.LoadFBits());
    EXPECT_NEAR(r.GetScanLine(2)[8], 77, 1);

    const std::string cmyk =
        Write("c.jpg", test::BuildJpeg(8, 8, 4, JCS_CMYK, std::vector<uint8_t>(8 * 8 * 4, 30)));
    try {
        r.OpenRas(cmyk);
        FAIL();
    } catch (const EJpegError& e) {
        // Four components are refused by name of their count; one and three are the counts
        // accepted in these tests.
        EXPECT_STREQ(e.what(), "Invalid number of samples, 4");
    }
    try {
        // The same reader object is used again after a refusal, so a failed open must leave it
        // able to take another file.
        r.OpenRas(Write("bad.jpg", std::string(300, 'j')));
        FAIL();
    } catch (const EJpegError& e) {
        EXPECT_STREQ(e.what(), "LibJpeg error_exit");
    }
}

TEST_F(ImportJpegTest, GeoreferenceSources) {
    const std::string jpeg = test::BuildJpeg(4, 4, 3, JCS_RGB, RgbSamples(4, 4));
    const std::string name = Write("map.jpg", jpeg);
    Write("map.jgw", "2\n0\n0\n-2\n1000\n-5000\n");
    std::vector<T2DTransf> told;
    TImportJpeg r;
    // The callback records each transform the reader reports, which lets the test count the
    // reports as well as read the result.
    r.FnSetTr0 = [&](const T2DTransf& t, const TDscTransf2D&) { told.push_back(t); };
    r.OpenRas(name);
    EXPECT_EQ(r.BMH.DscTR.src, trs_exter);
    EXPECT_DOUBLE_EQ(r.BMH.TR.A12, 2);
    // The world file's last line is -5000 and A10 has the opposite sign.
    EXPECT_DOUBLE_EQ(r.BMH.TR.A10, 5000);
    ASSERT_EQ(told.size(), 1u);

    // A key the owner keeps wins over the world file.
    r.FnLoadTrList = [] { return true; };
    told.clear();
    r.OpenRas(name);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(r.BMH.DscTR.src, trs_none);

    const std::unique_ptr<TEMemoryStream> s = JpegStream(jpeg);
    const T2DTransf key{10, 1, 0, 20, 0, -1};
    // The transform passed in counts as an external one, as if it had come from a side file. The
    // stream still belongs to the test and lives until after the line is read.
    r.LoadFromStream(*s, key);
    EXPECT_DOUBLE_EQ(r.BMH.TR.A20, 20);
    EXPECT_EQ(r.BMH.DscTR.src, trs_exter);
    EXPECT_TRUE(r.FExternalMyStream);
    std::vector<uint8_t> line(r.ScanLineSize());
    EXPECT_TRUE(r.GetNextLine(line.data()));
}

TEST_F(ImportJpegTest, ImagesTooLargeForTheirDataAreRefused) {
    const std::vector<uint8_t> rgb = RgbSamples(16, 16);
    // A few hundred bytes of data cannot code 65,500 squared pixels, progressive or baseline: the header's
    // claim is refused before a decoder keeps coefficients or lines of that size.
    for (const bool progressive : {true, false}) {
        // 65500 is the largest side libjpeg itself lets through, so the refusal has to come from
        // the reader's own check. The claim is 4,290,250,000 pixels, more than a signed 32-bit
        // count can hold.
        const std::string claim =
            test::WithFrameSize(test::BuildJpeg(16, 16, 3, JCS_RGB, rgb, 90, progressive), 65500, 65500);
        TImportJpeg r;
        try {
            r.OpenRas(Write("claim.jpg", claim));
            ADD_FAILURE() << progressive;
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), "Poškozený obrázek: claim.jpg (65500 x 65500)") << progressive;
        }
        // Decoded whole, as a tile, it is refused before its rows are allocated.
        TMemJpeg j;
        // The decoder gets a pointer and a size, so the string must outlive the decoding.
        j.SetDecodeData(claim.data(), claim.size());
        EXPECT_THROW(j.DecodeMem(), EJpegError);
    }
}

// A stream that fails inside libjpeg's reading: the failure comes back as the coder's error, not
// through libjpeg's frames.
class TFailingStream : public TEMemoryStream {
public:
    TFailingStream() : TEMemoryStream("", fmCreate) {}
    int32_t Read(void* buffer, int32_t count) override {
        // The first read is cut to 101 bytes, which puts the position past 100, so the next one
        // throws. Without the cut a small file could be fetched whole in one read and the failure
        // would not occur.
        if (Position() > 100)
            throw platform::EReadError();
        return TEMemoryStream::Read(buffer, std::min(count, 101));
    }
};

TEST_F(ImportJpegTest, StreamFailureEndsInTheCodersError) {
    const std::string jpeg = test::BuildJpeg(64, 64, 3, JCS_RGB, RgbSamples(64, 64));
    TFailingStream s;
    s.WriteBuffer(jpeg.data(), static_cast<int32_t>(jpeg.size()));
    s.SetPosition(0);
    TImportJpeg r;
    try {
        r.LoadFromStream(s, T2DTransf{});
        FAIL();
    } catch (const EJpegError& e) {
        // The stream's EReadError does not reach the caller; it arrives as the message used for
        // libjpeg's own errors.
        EXPECT_STREQ(e.what(), "LibJpeg error_exit");
    }
    std::vector<uint8_t> line(64 * 3);
    // After the failure the reader has no line to give and says so instead of throwing again.
    EXPECT_FALSE(r.GetNextLine(line.data()));
}

} // namespace
} // namespace tarvo
