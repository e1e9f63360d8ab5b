#include "raster/RasTile_Bitmap.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "raster/tests/FakeRasterOwner.h"
#include "raster/tests/RasterTestDir.h"
#include "raster/tests/TbmBuilder.h"

#include <QImage>

#include <cmath>
#include <random>

namespace tarvo {
namespace {

using test::TFakeRasterOwner;
using test::TTbmLines;

constexpr TColor White = 0xFFFFFF;

TDibBitmap TargetOf(int32_t w, int32_t h) {
    TDibBitmap t;
    t.Width = w;
    t.Height = h;
    return t;
}

class TiledDrawing : public test::TRasterDirTest {
protected:
    // A raster of the lines (top row first), tiled and open read-only.
    TiledBitmap& Make(const TTbmLines& lines, int32_t bits, int32_t r, RGBQUAD fg = {255, 255, 255, 0}) {
        const int32_t h = static_cast<int32_t>(lines.size());
        const int32_t w = static_cast<int32_t>(lines[0].size()) / ((bits + 7) / 8);
        TTbmFileHdr hdr = test::TbmHeaderOf(w, h, bits, r);
        if (bits == 1) {
            hdr.Hdr.Palette[0] = {0, 0, 0, 0};
            hdr.Hdr.Palette[1] = fg;
            hdr.Hdr.bmih.biClrUsed = 2;
        }
        test::WriteTbmHeader(Path("d.tbm"), hdr);
        {
            TiledBitmap tb(&own, r);
            own.Raster = &tb;
            own.Name = Path("d.tbm");
            tb.OpenFile(Path("d.tbm"), "", false);
            test::FillTiles(tb, lines);
        }
        tb = std::make_unique<TiledBitmap>(&own, r);
        own.Raster = tb.get();
        tb->OpenFile(Path("d.tbm"), "", true);
        return *tb;
    }
    // The view's back buffer, top row first, passed as its last line going up.
    static TDibBits BitsOf(QImage& img) {
        return {img.scanLine(img.height() - 1), -static_cast<ptrdiff_t>(img.bytesPerLine()), img.depth()};
    }

    TFakeRasterOwner own;
    std::unique_ptr<TiledBitmap> tb;
};

TTbmLines Colours(int32_t w, int32_t h) {
    std::mt19937 rnd(11);
    TTbmLines lines(static_cast<size_t>(h), std::vector<uint8_t>(static_cast<size_t>(3 * w)));
    for (auto& l : lines)
        for (auto& b : l)
            b = static_cast<uint8_t>(rnd() % 250 + 1);
    return lines;
}

// World = (1000 + column, 2000 - row); the view rotates by 10 degrees and scales by 1.2.
T2DTransf ViewOf(double dx, double dy) {
    return ComposeTransf(T2DTransfShift(dx, dy), ComposeTransf(T2DTransfRotScale(10 * M_PI / 180, 1.2),
                                                               T2DTransfShift(-1000, -2000)));
}

TEST_F(TiledDrawing, ViewOutsideTheRasterGetsTheBackgroundOnly) {
    TiledBitmap& r = Make(Colours(300, 200), 24, 2);
    for (TColor bg : {White, TColor(0)}) {
        QImage img(1024, 768, QImage::Format_RGB32);
        img.fill(0x123456);
        TDibBits bits = BitsOf(img);
        TDibBitmap target = TargetOf(1024, 768);
        r.DejRastr(target, &bits, bg, ViewOf(5000, 5000), r.HDR().H);
        for (int y = 0; y < 768; y += 7)
            for (int x = 0; x < 1024; x += 5)
                ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, bg == White ? 0xFFFFFFu : 0u) << x << "," << y;
    }
}

TEST_F(TiledDrawing, TrueColourAtTheFinestLevelMatchesEachPixelThroughTheRaster) {
    const TTbmLines lines = Colours(600, 500);
    TiledBitmap& r = Make(lines, 24, 2);
    ASSERT_EQ(r.HDR().H, 2);
    QImage img(1024, 768, QImage::Format_RGB32);
    TDibBits bits = BitsOf(img);
    TDibBitmap target = TargetOf(1024, 768);
    const T2DTransf view = ViewOf(150, 700);
    r.DejRastr(target, &bits, White, view, r.GetOptUroven(1 / 1.2));
    const T2DTransf toWorld = InvertTransf2(view);
    int inside = 0, wrong = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            // Row y of the image is the target row 767 - y, at view height 768 - (767 - y).
            const TDPoint p = TransformDP(r.ToRas(), TransformDP(toWorld, {double(x), double(y + 1)}));
            const long c = std::lround(std::floor(p.X)), fromBottom = std::lround(std::floor(500 - p.Y));
            QRgb want = 0xFFFFFFFF;
            if (c >= 0 && c < 600 && fromBottom >= 0 && fromBottom < 500) {
                const uint8_t* px = &lines[static_cast<size_t>(499 - fromBottom)][static_cast<size_t>(3 * c)];
                want = qRgb(px[2], px[1], px[0]);
                ++inside;
            }
            wrong += img.pixel(x, y) != want;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(inside, 200000);
}

TEST_F(TiledDrawing, OneBitForegroundOfTheBackgroundColourIsComplemented) {
    TTbmLines lines(100, std::vector<uint8_t>(100, 0));
    for (int i = 0; i < 100; ++i)
        lines[static_cast<size_t>(i)][static_cast<size_t>(i)] = 1;
    TiledBitmap& r = Make(lines, 1, 2);
    EXPECT_EQ(r.WriteCompress, tcdGroup4);
    TDibBitmap target = TargetOf(200, 200);
    r.DejRastr(target, nullptr, White, ViewOf(20, 150), 0);
    EXPECT_EQ(target.Bpp, 8);
    EXPECT_EQ(target.Header.biClrUsed, 256u);
    EXPECT_EQ(target.Colors[0], (RGBQUAD{255, 255, 255, 0}));
    EXPECT_EQ(target.Colors[255], (RGBQUAD{255, 255, 255, 0}));
    EXPECT_EQ(target.Colors[1], (RGBQUAD{0, 0, 0, 0}));
    // Into a QImage with the drawing's colours: the diagonal shows dark on white.
    QImage img(target.Bits.data(), 200, 200, 200, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const RGBQUAD& q : target.Colors)
        table.push_back(qRgb(q.Red, q.Green, q.Blue));
    img.setColorTable(table);
    const QImage shown = img.mirrored();
    int dark = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            dark += qGray(shown.pixel(x, y)) < 128;
    EXPECT_GT(dark, 80);
    EXPECT_LT(dark, 400);
}

TEST_F(TiledDrawing, BitsOfALevelAboveFifteenAreThoseOfTheRoot) {
    TiledBitmap& r = Make(Colours(600, 500), 24, 2);
    {
        // A root preview of one colour.
        r.UklidEx(); // the file is ours alone while we write
        TiledBitmap w(&own, 2);
        own.Raster = &w;
        w.OpenFile(Path("d.tbm"), "", false);
        ASSERT_TRUE(w.LoadTileGlob(0, {0, 0}));
        w.LoadTileBitmap(0);
        std::vector<uint8_t> grey(static_cast<size_t>(w.SizeOfBitmap()), 77);
        w.StoreBitData(0, grey.data());
    }
    own.Raster = &r;
    r.OpenFile(Path("d.tbm"), "", true);
    std::vector<uint8_t> buf(256 * 100 * 3 + 64, 0xAB);
    const T2DTransf view = ComposeTransf(T2DTransfShift(0, 100), T2DTransfShift(-1000, -2000));
    r.DejRastrToBits(buf.data(), 300, 100, White, view, 16);
    EXPECT_EQ(buf[0], 77);
    EXPECT_EQ(buf[3 * 255], 77); // 256 columns
    EXPECT_EQ(buf[256 * 100 * 3 - 1], 77);
    EXPECT_EQ(buf[256 * 100 * 3], 0xAB);
    r.DejRastrToBits(buf.data(), 300, 100, White, view, 2);
    EXPECT_NE(buf[0], 77);
}

TEST_F(TiledDrawing, RedrawFromTheKeptTilesEqualsTheFirstAndShowsAWrittenTile) {
    Make(Colours(600, 500), 24, 2);
    tb->UklidEx();
    TiledBitmap w(&own, 2);
    own.Raster = &w;
    w.OpenFile(Path("d.tbm"), "", false);
    // Not rotated, at whole pixels: ties go to the even source row, which is taken twice.
    const T2DTransf view = ComposeTransf(T2DTransfShift(0, 700), T2DTransfShift(-1000, -2000));
    auto draw = [&] {
        QImage img(800, 600, QImage::Format_RGB32);
        TDibBits bits = BitsOf(img);
        TDibBitmap target = TargetOf(800, 600);
        w.DejRastr(target, &bits, White, view, w.HDR().H);
        return img;
    };
    const QImage cold = draw();
    EXPECT_TRUE(draw() == cold);
    // A tile written after it was drawn: the next redraw shows it and keeps the other tiles.
    ASSERT_TRUE(w.LoadTileGlob(w.HDR().H, {0, 0}));
    w.LoadTileBitmap(w.HDR().H);
    const std::vector<uint8_t> grey(static_cast<size_t>(w.SizeOfBitmap()), 77);
    w.StoreBitData(w.HDR().H, grey.data());
    const QImage written = draw();
    int changed = 0, wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (written.pixel(x, y) != cold.pixel(x, y)) {
                ++changed;
                wrong += written.pixel(x, y) != qRgb(77, 77, 77);
            }
    EXPECT_GT(changed, 256 * 200);
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(draw() == written);
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

// A target that the tiles cover wholly is not filled first: whatever it held, every pixel is drawn
// again, and where a tile is missing (the levels above the finest are not written here) the
// background shows all the same.
TEST_F(TiledDrawing, EveryPixelIsDrawnWhateverTheTargetHeld) {
    TiledBitmap& r = Make(Colours(600, 500), 24, 2);
    struct Case {
        T2DTransf view;
        int32_t level;
        bool inside; // the whole target lies on the image
    };
    const T2DTransf straight{-1100, 1, 0, 1900, 0, -1}; // column 100 + x, row 100 + y
    const Case cases[] = {
        {straight, r.HDR().H, true},
        {ComposeTransf(T2DTransfShift(-0.5, 0.25), straight), r.HDR().H, true},
        {ComposeTransf(T2DTransfShift(60, -80), ComposeTransf(T2DTransfRotScale(0.2, 1.3), straight)),
         r.HDR().H, true},
        {ComposeTransf(T2DTransfRotScale(0, 0.45), straight),
         r.HDR().H - 1, true},
        {ComposeTransf(T2DTransfShift(150, 0), straight), r.HDR().H, false},
    };
    for (const Case& k : cases) {
        bool inside = true;
        for (TDPoint c : {TDPoint{0, 0}, TDPoint{199, 0}, TDPoint{0, 149}, TDPoint{199, 149}}) {
            const TDPoint p = TransformDP(r.ToRas(), TransformDP(InvertTransf2(k.view), c));
            inside = inside && p.X > 1 && p.X < 599 && p.Y > 1 && p.Y < 499;
        }
        ASSERT_EQ(inside, k.inside);
        for (QImage::Format f : {QImage::Format_RGB32, QImage::Format_RGB888}) {
            auto draw = [&](uint32_t held) {
                QImage img(200, 150, f);
                img.fill(held);
                TDibBits bits = BitsOf(img);
                TDibBitmap target = TargetOf(200, 150);
                r.DejRastr(target, &bits, White, k.view, k.level);
                return img;
            };
            // Byte for byte: the fourth byte of a 32-bit pixel too.
            auto bytes = [](const QImage& img) {
                return std::vector<uint8_t>(img.constBits(), img.constBits() + img.sizeInBytes());
            };
            const std::vector<uint8_t> clean = bytes(draw(0));
            EXPECT_EQ(bytes(draw(0xAB5612)), clean) << k.level << " " << k.inside << " " << f;
            EXPECT_EQ(bytes(draw(0xAB5612)), clean) << "drawn from the kept tiles";
            if (f == QImage::Format_RGB32) { // a white target's fourth bytes, as its fill leaves them
                for (size_t i = 3; i < clean.size(); i += 4)
                    ASSERT_EQ(clean[i], 255) << i;
            }
        }
    }
}

} // namespace
} // namespace tarvo
