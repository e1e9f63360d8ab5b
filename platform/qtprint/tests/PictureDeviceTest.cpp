#include "platform/qtprint/PictureDevice.h"

#include "platform/Canvas.h"
#include "platform/Stream.h" // EFCreateError

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::platform {
namespace {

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
    img.fill(Qt::white);
    QPainter p(&img);
    d.Play(p, QRectF(0, 0, img.width(), img.height()));
    return img;
}

TEST_F(PictureDeviceTest, ThePaperIsThePage) {
    TPictureDevice d(297, 210);
    const TDeviceCaps& c = d.Caps();
    EXPECT_EQ(c.GetDeviceCaps(HORZRES), 7016);
    EXPECT_EQ(c.GetDeviceCaps(VERTRES), 4961);
    EXPECT_EQ(c.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(c.GetDeviceCaps(HORZSIZE), 297);
    EXPECT_EQ(c.GetDeviceCaps(PHYSICALOFFSETX), 0);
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
    c.Pen.Color = 0x0000FF; // red
    c.Pen.Width = 3;
    const TPoint line[] = {{10, 10}, {190, 10}};
    EXPECT_TRUE(c.Polyline(line, 2));
    c.Pen.Mode = pmNotXor; // on white paper: the pen's own colour
    c.Pen.Color = 0xFF0000;
    c.Brush.Color = 0xFF0000; // blue
    const TPoint square[] = {{20, 40}, {60, 40}, {60, 80}, {20, 80}};
    EXPECT_TRUE(c.Polygon(square, 4));
    c.Brush.Color = 0x00FF00;
    c.FillRect({100, 40, 140, 80});
    c.SetClipRect(TRect{0, 0, 170, 100});
    c.Brush.Color = 0x000000;
    c.FillRect({160, 40, 190, 80}); // half of it beyond the clip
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
    for (double scale : {1.0, 2.0, 0.5}) {
        const QImage img = Played(d, scale);
        for (const Case& k : cases)
            EXPECT_EQ(img.pixel(int(k.x * scale), int(k.y * scale)) & 0xFFFFFF, k.colour & 0xFFFFFF)
                << scale << ": " << k.x << "," << k.y;
    }
}

TEST_F(PictureDeviceTest, NothingRecordedOrAFolderMissingWritesNothing) {
    const std::string dir = ::testing::TempDir() + "picture-device";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    TPictureDevice d(100, 100);
    EXPECT_THROW(d.SaveToFile(dir + "/a.svg"), EPrintError);
    ASSERT_TRUE(d.BeginDoc());
    d.EndDoc();
    EXPECT_THROW(d.SaveToFile(dir + "/none/a.pdf"), EFCreateError);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    d.SaveToFile(dir + "/a.pdf");
    EXPECT_TRUE(std::filesystem::exists(dir + "/a.pdf"));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace tarvo::platform
