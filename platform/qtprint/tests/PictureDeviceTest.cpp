/*
 * Records one page of canvas drawing in a TPictureDevice, plays it into raster images and compares
 * pixels, sizes and the bytes of its EMF form. A page goes through BeginDoc, Canvas, EndDoc and
 * then Play, EmfBytes or SaveToFile; the canvas exists just between the first and third of these.
 * Reading is tested both with the device's own EMF and with records put together by hand, so that
 * a mistake shared by writer and reader would still show. The last test covers saving to disk.
 */
#include "platform/qtprint/PictureDevice.h"

#include "platform/Canvas.h"
#include "platform/Stream.h" // EFCreateError

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace tarvo::platform {
namespace {

// QGuiApplication keeps references to argc and argv, so both are members declared before app: they
// are built first and outlive it. Moving app above them would hand it uninitialised values.
class PictureDeviceTest : public ::testing::Test {
protected:
    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    QGuiApplication app{argc, argv};
};

// The page played into an image of Scale times its size.
QImage Played(const TPictureDevice& d, double scale) {
    QImage img(int(d.PageWidth() * scale), int(d.PageHeight() * scale), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so paper that nothing was drawn on would compare at
    // random without this fill.
    img.fill(Qt::white);
    QPainter p(&img);
    d.Play(p, QRectF(0, 0, img.width(), img.height()));
    return img;
}

TEST_F(PictureDeviceTest, ThePaperIsThePage) {
    // No resolution is given, so the default of 600 dpi applies: 297 / 25.4 * 600 = 7015.7,
    // rounded to 7016, and 210 mm gives 4960.6, rounded to 4961.
    TPictureDevice d(297, 210);
    const TDeviceCaps& c = d.Caps();
    EXPECT_EQ(c.GetDeviceCaps(HORZRES), 7016);
    EXPECT_EQ(c.GetDeviceCaps(VERTRES), 4961);
    EXPECT_EQ(c.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(c.GetDeviceCaps(HORZSIZE), 297);
    EXPECT_EQ(c.GetDeviceCaps(PHYSICALOFFSETX), 0);
    // The reference c taken before this call must show the new size: 100 / 25.4 * 600 = 2362.2, so
    // 2362.
    d.SetPaper(100, 50);
    EXPECT_EQ(c.GetDeviceCaps(HORZRES), 2362);
    EXPECT_TRUE(d.Empty());
    EXPECT_EQ(d.Canvas(), nullptr) << "no canvas before the page starts";
}

// Lines, areas and fills of the canvas land where a raster canvas puts them, at any size of playing,
// and the canvas's clip holds.
TEST_F(PictureDeviceTest, TheRecordedPageKeepsItsGeometryAtAnySize) {
    TPictureDevice d(50.8, 25.4, 100); // 200 x 100 pixels
    ASSERT_TRUE(d.BeginDoc());
    EXPECT_FALSE(d.BeginDoc()) << "one page at a time";
    TCanvas& c = *d.Canvas();
    // Canvas colours hold red in the lowest byte, while qRgb and QImage pixels hold it in the
    // third; 0x0000FF here is therefore 0xFF0000 in the played image.
    c.Pen.Color = 0x0000FF; // red
    c.Pen.Width = 3;
    const TPoint line[] = {{10, 10}, {190, 10}};
    EXPECT_TRUE(c.Polyline(line, 2));
    // The mode gives not (pen xor paper); with paper 0xFFFFFF the xor inverts the pen and the not
    // restores it.
    c.Pen.Mode = pmNotXor; // on white paper: the pen's own colour
    c.Pen.Color = 0xFF0000;
    c.Brush.Color = 0xFF0000; // blue
    const TPoint square[] = {{20, 40}, {60, 40}, {60, 80}, {20, 80}};
    EXPECT_TRUE(c.Polygon(square, 4));
    c.Brush.Color = 0x00FF00;
    c.FillRect({100, 40, 140, 80});
    c.SetClipRect(TRect{0, 0, 170, 100});
    c.Brush.Color = 0x000000;
    // The clip ends at x = 170, so columns 160 to 169 stay; the probes at 165 and 180 lie on
    // either side of that edge.
    c.FillRect({160, 40, 190, 80}); // half of it beyond the clip
    // A negative point count has to be refused, not read as a huge length.
    const int32_t bad = -1;
    EXPECT_FALSE(c.PolyPolyline(line, &bad, 1));
    d.EndDoc();
    ASSERT_FALSE(d.Empty());
    EXPECT_EQ(d.Canvas(), nullptr);

    struct Case {
        int x, y; // page pixels
        QRgb colour;
    };
    const Case cases[] = {{100, 10, qRgb(255, 0, 0)}, {40, 60, qRgb(0, 0, 255)},        {120, 60, qRgb(0, 255, 0)},
                          {165, 60, qRgb(0, 0, 0)},   {180, 60, qRgb(255, 255, 255)}, {100, 30, qRgb(255, 255, 255)}};
    // Probe points scale with the image: at 0.5 the point (165, 60) is read at (82, 30), still
    // left of the clip edge, now at 85.
    for (double scale : {1.0, 2.0, 0.5}) {
        const QImage img = Played(d, scale);
        for (const Case& k : cases)
            EXPECT_EQ(img.pixel(int(k.x * scale), int(k.y * scale)) & 0xFFFFFF, k.colour & 0xFFFFFF)
                << scale << ": " << k.x << "," << k.y;
    }
}

// EMF bytes written apart from the reader: little-endian records.
struct TEmfBuilder {
    std::string b;
    TEmfBuilder& U32(uint32_t v) {
        // Lowest byte first whatever the host's order: 0x464D4520 becomes the bytes 20 45 4D 46.
        for (int i = 0; i < 4; ++i)
            b.push_back(char(v >> (8 * i)));
        return *this;
    }
    // A header of a page of w x h pixels at 100 dpi (frame in 0.01 mm); bytes and records patched by End.
    TEmfBuilder& Header(int32_t w, int32_t h) {
        U32(1).U32(88).U32(0).U32(0).U32(w - 1).U32(h - 1);
        // The frame fixes the page size: 200 pixels give 200 * 2540 / 100 = 5080, that is 50.8 mm,
        // which the reference device's 1000 pixels on 254 mm turn back into 200.
        U32(0).U32(0).U32(uint32_t(w * 2540 / 100)).U32(uint32_t(h * 2540 / 100));
        U32(0x464D4520).U32(0x10000).U32(0).U32(0).U32(1).U32(0).U32(0).U32(0);
        U32(1000).U32(1000).U32(254).U32(254); // the reference device: 1000 pixels on 254 mm
        return *this;
    }
    TEmfBuilder& End(uint32_t records) {
        U32(14).U32(20).U32(0).U32(16).U32(20);
        // Taken after the end record is appended, because the byte count at offset 48 includes
        // that record; the record count goes to offset 52. Call this last, since anything added
        // later would make both wrong.
        const uint32_t n = uint32_t(b.size());
        std::memcpy(b.data() + 48, &n, 4);
        std::memcpy(b.data() + 52, &records, 4);
        return *this;
    }
    // Points into b, so it is valid until the next record is added.
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(b.data()); }
};

uint32_t U32At(const std::string& b, size_t ofs) {
    uint32_t v;
    // Copied instead of cast, as the offset in the string need not be aligned for a uint32_t.
    std::memcpy(&v, b.data() + ofs, 4);
    return v;
}

TEST_F(PictureDeviceTest, TheEmfFormRestoresThePictureExactly) {
    TPictureDevice d(50.8, 25.4, 100);
    ASSERT_TRUE(d.BeginDoc());
    d.Canvas()->Brush.Color = 0x0000FF;
    d.Canvas()->FillRect({20, 10, 60, 40});
    d.EndDoc();
    const std::string emf = d.EmfBytes();
    EXPECT_EQ(U32At(emf, 0), 1u);
    EXPECT_EQ(U32At(emf, 40), 0x464D4520u);
    EXPECT_EQ(U32At(emf, 48), emf.size());
    EXPECT_EQ(U32At(emf, 52), 3u) << "header, comment, end";
    EXPECT_EQ(U32At(emf, 32), 5080u) << "frame in 0.01 mm";
    EXPECT_EQ(U32At(emf, 36), 2540u);
    EXPECT_EQ(U32At(emf, 72), 200u) << "the page as reference device";
    // Offset 4 holds the header's own size, which is also where the second record starts.
    EXPECT_EQ(U32At(emf, U32At(emf, 4)), 70u) << "a comment";
    EXPECT_EQ(emf.substr(emf.size() - 20, 8), std::string("\x0E\0\0\0\x14\0\0\0", 8));

    const auto* p = reinterpret_cast<const uint8_t*>(emf.data());
    EXPECT_EQ(TPictureDevice::EmfLength(p, emf.size() + 0), emf.size());
    auto back = TPictureDevice::FromEmf(p, emf.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->PageWidth(), 200);
    EXPECT_DOUBLE_EQ(back->HeightMM(), 25.4);
    EXPECT_EQ(Played(*back, 1).pixel(30, 20) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(Played(*back, 1).pixel(70, 20) & 0xFFFFFF, 0xFFFFFFu);
    // Writing the restored picture again must give the same bytes, so repeated saving and loading
    // loses nothing.
    EXPECT_EQ(back->EmfBytes(), emf);

    const std::string empty = TPictureDevice::EmptyEmf();
    EXPECT_EQ(TPictureDevice(10, 10).EmfBytes(), empty);
    EXPECT_EQ(empty.size(), 128u);
    EXPECT_EQ(U32At(empty, 32), 0u);
    // An EMF without a picture is still valid: the result is a device whose Empty() is true, not a
    // null pointer.
    auto none = TPictureDevice::FromEmf(reinterpret_cast<const uint8_t*>(empty.data()), empty.size());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->Empty());
}

TEST_F(PictureDeviceTest, AnotherProgramsEmfIsReplayedAndBrokenOnesRefused) {
    TEmfBuilder e;
    e.Header(200, 100);
    // Type, size and four coordinates make 24 bytes, so the whole file is 88 + 24 + 20 = 132 bytes
    // in 3 records.
    e.U32(43).U32(24).U32(20).U32(20).U32(180).U32(80); // a rectangle
    e.End(3);
    ASSERT_EQ(TPictureDevice::EmfLength(e.Data(), e.b.size()), e.b.size());
    auto d = TPictureDevice::FromEmf(e.Data(), e.b.size());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->PageWidth(), 200);
    const QImage img = Played(*d, 1);
    EXPECT_LT(qGray(img.pixel(100, 50)), 128) << "the rectangle";
    EXPECT_GT(qGray(img.pixel(10, 10)), 128) << "beside it";
    EXPECT_GT(qGray(img.pixel(190, 90)), 128);

    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Each case overwrites one field of the valid file: 1000 exceeds its 132 bytes, offset 92 is
    // the size of the rectangle record that starts at 88, and the last case turns the closing
    // record into another type.
    const Case broken[] = {{"signature", 40, 0x464D4521}, {"type", 0, 2}, {"too long", 48, 1000},
                           {"a record size", 92, 6}, {"no end record", e.b.size() - 20, 43}};
    for (const Case& c : broken) {
        // A fresh copy for each case keeps one damage from hiding the next.
        std::string b = e.b;
        std::memcpy(b.data() + c.at, &c.value, 4);
        const auto* p = reinterpret_cast<const uint8_t*>(b.data());
        EXPECT_EQ(TPictureDevice::EmfLength(p, b.size()), 0u) << c.what;
        EXPECT_FALSE(TPictureDevice::FromEmf(p, b.size())) << c.what;
    }
    EXPECT_EQ(TPictureDevice::EmfLength(e.Data(), e.b.size() - 1), 0u) << "cut short";
}

TEST_F(PictureDeviceTest, NothingRecordedOrAFolderMissingWritesNothing) {
    const std::string dir = ::testing::TempDir() + "picture-device";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    TPictureDevice d(100, 100);
    EXPECT_THROW(d.SaveToFile(dir + "/a.svg"), EPrintError);
    // Beginning and ending a page is enough to make it saveable, even with nothing drawn; before
    // that SaveToFile raises EPrintError.
    ASSERT_TRUE(d.BeginDoc());
    d.EndDoc();
    EXPECT_THROW(d.SaveToFile(dir + "/none/a.pdf"), EFCreateError);
    // Neither refused save may leave a file behind or create the missing folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    // The same device saves normally after a failed attempt, so the failure did not cost it the
    // recorded page.
    d.SaveToFile(dir + "/a.pdf");
    EXPECT_TRUE(std::filesystem::exists(dir + "/a.pdf"));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tarvo::platform
