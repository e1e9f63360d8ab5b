#include "raster/RastrObjA_Base.h"

#include "FakeRasterOwner.h"
#include "RasterTestDir.h"
#include "foundation/DLibType_Colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace tarvo {
namespace {

using test::TFakeRasterOwner;
using test::TPlainRaster;

TEST(BaseBitmapLevel, ScaleGivesLevelBelowTheFinest) {
    TFakeRasterOwner own;
    TPlainRaster r(&own);
    const struct {
        int H;
        double Scale;
        int Level;
    } cases[] = {{5, 0.5, 5}, {5, 1.9, 4}, {5, 3.7, 3}, {1, 100, 0}, {5, 1e30, 0}, {5, 0, 5}};
    for (const auto& c : cases) {
        r.HDR().H = static_cast<uint8_t>(c.H);
        EXPECT_EQ(r.GetOptUroven(c.Scale), c.Level) << c.H << " " << c.Scale;
    }
    r.HDR().H = 6;
    r.LogRatio = 2;
    EXPECT_EQ(r.GetOptUroven(3.7), 5); // k 4: two halvings, one level of ratio 4
}

TEST(BaseBitmapTransforms, ResetUndoesGeoreferenceAndShift) {
    TFakeRasterOwner own;
    TPlainRaster r(&own);
    EXPECT_TRUE(r.ReadOnly());
    EXPECT_EQ(r.TrInd(), -1);
    EXPECT_EQ(r.TransparenteOd, 220);
    r.SetOrigTr({1000, 2, 0, 500, 0, -2}, {tr_podob, trs_exter});
    r.SetToWorld0({1010, 2, 0, 500, 0, -2});
    r.SetFPosRot(T2DTransfShift(5, 7), {});
    EXPECT_TRUE(r.JeTransformace());
    EXPECT_TRUE(r.JePosun());
    // A pixel is georeferenced first, then shifted.
    EXPECT_DOUBLE_EQ(r.ToWorld().A10, 1015);
    EXPECT_DOUBLE_EQ(TransformDP(r.ToRas(), TransformDP(r.ToWorld(), {3, 4})).Y, 4);
    r.ResetBitmapToWorld();
    EXPECT_FALSE(r.JeTransformace());
    EXPECT_FALSE(r.JePosun());
    EXPECT_DOUBLE_EQ(r.ToWorld().A10, 1000);
}

TEST(BaseBitmapTransforms, SizeIsFixedOnceThereAreLevels) {
    TFakeRasterOwner own;
    TPlainRaster r(&own);
    r.SetTbmHeight(300);
    r.HDR().H = 1;
    try {
        r.SetTbmWidth(10);
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Nelze nastavit Height");
    }
    EXPECT_THROW(r.SetTbmHeight(10), platform::Exception);
    EXPECT_EQ(r.TbmHeight(), 300);
    EXPECT_EQ(r.TbmWidth(), 0);
}

class BaseBitmapWorldFile : public test::TRasterDirTest {};

TEST_F(BaseBitmapWorldFile, WrittenFileReadsBackAndShortFileIsNoKey) {
    TFakeRasterOwner own;
    TPlainRaster r(&own);
    const T2DTransf t{-1093456.123456789, 0.0846666666666667,  1e-17,
                      -745123.98765,      -0.0846666666666667, 3.25};
    WriteWorldFile(Path("a.tfw"), t);
    T2DTransf back;
    ASSERT_TRUE(r.ReadXXw(Path("a.tfw"), back));
    for (auto [a, b] : {std::pair{t.A10, back.A10},
                        {t.A11, back.A11},
                        {t.A12, back.A12},
                        {t.A20, back.A20},
                        {t.A21, back.A21},
                        {t.A22, back.A22}})
        EXPECT_NEAR(a, b, std::fabs(a) * 1e-14);
    T2DTransf partial{};
    EXPECT_FALSE(r.ReadXXw(Write("b.tfw", "2\n0\n0\n-2\n"), partial));
    EXPECT_EQ(partial.A12, 2); // the values read so far are kept
    EXPECT_FALSE(r.ReadXXw(Write("c.tfw", "2\n0\n0\n-2\n 5\n6\n"), partial)); // not trimmed
    EXPECT_THROW(r.ReadXXw(Path("none.tfw"), partial), std::exception);
}

// One source row of 8 pixels 10, 20, ...; the single target pixel shows which column x takes.
int ColumnTaken(TPlainRaster& r, double x) {
    const uint8_t src[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    uint8_t dst = 0;
    const T2DTransf toSrc{x, 1, 0, 0.5, 0, 1};
    r.TransformBits(&dst, src, 4, 8, InvertTransf2(toSrc), toSrc, 1, 1, 8, 1);
    return dst == 0 ? -1 : dst / 10 - 1;
}

// A source point on a pixel's edge takes the pixel after it, so that an image placed 1:1 at whole pixels
// is drawn pixel for pixel.
TEST(BaseBitmapTransformBits, ColumnIsThePixelUnderTheSourcePoint) {
    TFakeRasterOwner own;
    TPlainRaster r(&own);
    for (auto [x, col] : {std::pair{0.0, 0}, {2.0, 2}, {3.0, 3}, {4.0, 4}, {3.999, 3}, {-0.2, -1}, {-1e-12, -1},
                          {8.0, -1}, {8.4, -1}, {7.9, 7}})
        EXPECT_EQ(ColumnTaken(r, x), col) << x;

    const uint8_t src[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    uint8_t dst[8] = {};
    const T2DTransf shifted{2, 1, 0, 0, 0, 1}; // target column t shows source column t + 2
    r.TransformBits(dst, src, 8, 8, InvertTransf2(shifted), shifted, 6, 1, 8, 1);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 8), (std::vector<uint8_t>{30, 40, 50, 60, 70, 80, 0, 0}));
}

TEST(BaseBitmapTransformBits, DeepTargetsTakeBrightnessAndInversion) {
    TFakeRasterOwner own;
    TPlainRaster r(&own);
    r.SetPixBytes(3);
    r.DstBitsPerPixel = 32;
    const T2DTransf id;
    auto draw = [&](uint8_t b) {
        const uint8_t src[4] = {b, b, 0, 0};
        uint8_t dst[4] = {1, 1, 1, 99};
        r.TransformBits(dst, src, 4, 4, id, id, 1, 1, 1, 1);
        EXPECT_EQ(dst[3], 99); // only three bytes of a pixel
        return dst[0];
    };
    r.KorJas = 40;
    r.HDR().Invertuj = 1;
    EXPECT_EQ(draw(250), 45);
    r.HDR().Invertuj = 0;
    r.KorJas = -30;
    EXPECT_EQ(draw(10), 0);
    r.KorJas = 0;
    r.HDR().Invertuj = 1;
    EXPECT_EQ(draw(10), 245);
    own.Alpha = 0.5; // a transparent layer shows the colours as they are
    EXPECT_EQ(draw(10), 10);
}

TEST(BaseBitmapTransformBits, TrueColourIntoEightBitsGoesThroughTheColourMap) {
    TFakeRasterOwner own;
    TPlainRaster r(&own);
    r.SetPixBytes(3);
    ColorsCtx().TabIdx15[(200 / 8) * 1024 + (100 / 8) * 32 + 50 / 8] = 77;
    const uint8_t src[4] = {50, 100, 200, 0}; // blue, green, red
    uint8_t dst = 0;
    r.TransformBits(&dst, src, 4, 4, T2DTransf(), T2DTransf(), 1, 1, 1, 1);
    EXPECT_EQ(dst, 77);
    NulujTabulkyBarev();
}

// The 64 x 64 source drawn into a W x W target through ToSrc (target pixel to source point), against each
// pixel computed alone.
void CompareWithReference(const T2DTransf& toSrc, int w) {
    TFakeRasterOwner own;
    TPlainRaster r(&own);
    const int n = 64;
    std::vector<uint8_t> src(n * n);
    std::mt19937 rnd(7);
    for (auto& b : src)
        b = static_cast<uint8_t>(1 + rnd() % 250);
    // Target pixels without a source keep what they held, different in each row.
    std::vector<uint8_t> dst(w * w);
    for (int s = 0; s < w; ++s)
        std::fill_n(dst.begin() + s * w, w, static_cast<uint8_t>(251 + s % 5));
    r.TransformBits(dst.data(), src.data(), w, n, InvertTransf2(toSrc), toSrc, w, w, n, n);
    int written = 0;
    for (int s = 0; s < w; ++s)
        for (int t = 0; t < w; ++t) {
            const double x = (toSrc.A10 + toSrc.A12 * s) + toSrc.A11 * t;
            const double y = (toSrc.A20 + toSrc.A22 * s) + toSrc.A21 * t;
            const long c = std::lround(std::floor(x)), w0 = std::lround(std::floor(y));
            const bool inside = c >= 0 && c < n && w0 >= 0 && w0 < n;
            const uint8_t want = inside ? src[w0 * n + c] : static_cast<uint8_t>(251 + s % 5);
            ASSERT_EQ(dst[s * w + t], want) << t << "," << s;
            written += inside;
        }
    EXPECT_GT(written, w * w / 4);
}

// A 45-degree rotation about the source's centre, scaled by Scale, drawn into a W x W target: the fast
// path (target inside the source) and the span path (source inside the target).
void CompareWithReference(double scale, int w, double angle = M_PI / 4) {
    const double n = 64;
    CompareWithReference(ComposeTransf(T2DTransfShift(n / 2, n / 2), ComposeTransf(T2DTransfRotScale(angle, scale),
                                                                                    T2DTransfShift(-w / 2.0, -w / 2.0))),
                         w);
}

TEST(BaseBitmapTransformBits, RotatedSourceMatchesPixelByPixelReference) {
    CompareWithReference(0.5, 60);      // fast path
    CompareWithReference(0.25, 400);    // span path
    CompareWithReference(1.0, 64);      // partly covered
    CompareWithReference(0.37, 300, 0); // not rotated: the columns of a row found once
    CompareWithReference(1.0, 64, 0);   // at whole pixels: on the edges, each source row taken once
    CompareWithReference(1.0, 65, 0);   // half a pixel off: each source row taken once
    // Turned by rounding only: rows taken whole where both their ends take one source row; at whole
    // pixels the turn moves the edges, so rows change their source row along the row.
    CompareWithReference(1.0, 60, 1e-9);
    CompareWithReference(1.0, 61, -1e-15);
    CompareWithReference(0.37, 150, 1e-13);
    CompareWithReference(0.37, 150, 1e-4); // less than a pixel over the target: the columns move
}

// A target turned by a right angle against the source (its rows along the source's columns, the turn's
// cosine exactly nothing, as a raster stored across the map's axes shows): each way round, enlarged (rows
// that take the source column of the row before), reduced, and partly covered.
TEST(BaseBitmapTransformBits, ATargetTurnedByARightAngleMatchesPixelByPixelReference) {
    struct Case {
        double scale; // source pixels a target pixel
        int w;
        double sign;
    };
    for (const Case& c : {Case{0.04, 1000, 1}, Case{0.04, 1000, -1}, Case{0.5, 60, 1}, Case{2.0, 30, -1},
                          Case{1.0, 65, 1}, Case{0.37, 300, -1}}) {
        SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.w) + " " + std::to_string(c.sign));
        // Column = 32 - sign * scale * (row - w / 2), row = 32 + sign * scale * (column - w / 2).
        const double k = c.sign * c.scale, h = c.w / 2.0;
        CompareWithReference(T2DTransf{32 + k * h, 0, -k, 32 - k * h, k, 0}, c.w);
    }
}

// A target turned by a right angle against the source is drawn as the transfer along the axes draws the
// same target transposed (its rows taken as columns): pixels with a source, and the pixels without one
// left as they were. Cases: the print's own three-into-four-byte mode with whole pixels, covered and
// partly covered; a source stored bottom up; a transposed key (a mirror, both turns of one sign);
// unequal scales along the two axes; a mirrored key whose first row lies on the source's far edge, held
// at its last column. Where no edge is held, each pixel is also checked against the source pixel its own
// point falls in (its bytes as the mode writes them: an index, three bytes, or three and the empty byte).
TEST(BaseBitmapTransformBits, ATurnedTargetEqualsTheTransposedTargetDrawnAlongTheAxes) {
    struct Case {
        const char* what;
        int32_t srcBytes, bpp, empty; // empty: the byte of a print's empty target, -1 none
        bool bottomUp;
        double a10, a12, a20, a21; // source column = a10 + a12 * row, source row = a20 + a21 * column
        int32_t cols, rows;
        bool heldEdge; // a source point on the far edge takes the last pixel
    };
    const Case cases[] = {
        {"print, three bytes into four, covered", 3, 32, 255, false, 40.25, -0.37, 3.1, 0.37, 90, 100, false},
        {"print, three bytes into four, partly covered", 3, 32, 0, false, 60, -0.8, -10, 0.8, 100, 90, false},
        {"bottom-up source", 3, 24, -1, true, 5.5, 0.25, 40.5, -0.25, 120, 150, false},
        {"bottom-up source, partly covered", 1, 8, -1, true, -7.5, 0.6, 50.2, -0.6, 100, 100, false},
        {"transposed key", 1, 8, -1, false, 2.3, 0.5, 1.7, 0.5, 80, 80, false},
        {"transposed key, reduced, partly covered", 3, 32, 255, false, -5, 1.7, -3, 2.1, 40, 40, false},
        {"unequal scales", 3, 32, 255, false, 1.1, 0.3, 45.9, -0.9, 50, 70, false},
        {"mirrored, the first row on the far edge", 1, 8, -1, false, 48, -0.5, 0, 0.5, 96, 96, true},
        {"mirrored three bytes, the first row on the far edge", 3, 24, -1, false, 48, -0.5, 0, 0.5, 96, 96, true},
    };
    const int32_t n = 48;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t srcLine = size_t(n) * size_t(c.srcBytes);
        std::vector<uint8_t> src(srcLine * n);
        std::mt19937 rnd(11);
        for (auto& b : src)
            b = static_cast<uint8_t>(rnd());
        const int32_t bytes = c.bpp / 8;
        // Draws Cols x Rows through ToSrc into a target that held Held(row, column) in every byte.
        const auto draw = [&](const T2DTransf& toSrc, int32_t cols, int32_t rows, auto held) {
            TFakeRasterOwner own;
            TPlainRaster r(&own);
            r.SetPixBytes(c.srcBytes);
            r.DstBitsPerPixel = c.bpp;
            r.SetEmptyByte(c.empty);
            const int32_t line = (cols * c.bpp + 31) / 32 * 4;
            std::vector<uint8_t> dst(size_t(line) * size_t(rows));
            for (int32_t s = 0; s < rows; ++s)
                for (int32_t t = 0; t < cols; ++t)
                    std::fill_n(&dst[size_t(s) * size_t(line) + size_t(t * bytes)], bytes, held(s, t));
            const uint8_t* first = c.bottomUp ? &src[srcLine * (n - 1)] : src.data();
            const ptrdiff_t srcStep = c.bottomUp ? -ptrdiff_t(srcLine) : ptrdiff_t(srcLine);
            r.TransformBits(dst.data(), first, line, srcStep, InvertTransf2(toSrc), toSrc, cols, rows, n, n);
            return std::pair{dst, line};
        };
        const auto held = [](int32_t s, int32_t t) { return static_cast<uint8_t>((7 * s + 13 * t) % 251); };
        const auto [turned, line] = draw(T2DTransf{c.a10, 0, c.a12, c.a20, c.a21, 0}, c.cols, c.rows, held);
        const auto [axes, lineT] = draw(T2DTransf{c.a10, c.a12, 0, c.a20, 0, c.a21}, c.rows, c.cols,
                                        [&](int32_t s, int32_t t) { return held(t, s); });
        // The bytes of target pixel (t, s) from the source pixel its point falls in; none outside the source.
        const auto reference = [&](int32_t s, int32_t t) {
            const double x = c.a10 + c.a12 * s, y = c.a20 + c.a21 * t;
            const int32_t col = int32_t(std::floor(x)), row = int32_t(std::floor(y));
            if (col < 0 || col >= n || row < 0 || row >= n)
                return std::vector<uint8_t>(size_t(bytes), held(s, t));
            const uint8_t* p = &src[size_t(c.bottomUp ? n - 1 - row : row) * srcLine + size_t(col * c.srcBytes)];
            std::vector<uint8_t> want(p, p + c.srcBytes);
            if (bytes == 4)
                want.push_back(uint8_t(c.empty));
            return want;
        };
        int32_t changed = 0;
        for (int32_t s = 0; s < c.rows; ++s)
            for (int32_t t = 0; t < c.cols; ++t) {
                const uint8_t* d = &turned[size_t(s) * size_t(line) + size_t(t * bytes)];
                const uint8_t* e = &axes[size_t(t) * size_t(lineT) + size_t(s * bytes)];
                const std::vector<uint8_t> got(d, d + bytes);
                ASSERT_EQ(got, std::vector<uint8_t>(e, e + bytes)) << t << "," << s;
                if (!c.heldEdge) {
                    ASSERT_EQ(got, reference(s, t)) << "against the source at " << t << "," << s;
                }
                changed += *d != held(s, t);
            }
        EXPECT_GT(changed, c.cols * c.rows / 4);
    }
}

// Colour pixels into four-byte ones at scales near one, where a row is copied in pieces of consecutive
// source columns, and at one far from it, against each pixel computed alone; rows of several lengths (the
// ends of a run are copied apart) and both fill bytes.
TEST(BaseBitmapTransformBits, ColourRowsInPiecesMatchPixelByPixelReference) {
    const int n = 64;
    std::vector<uint8_t> src(size_t(n) * n * 3);
    std::mt19937 rnd(5);
    for (auto& b : src)
        b = static_cast<uint8_t>(rnd());
    for (const int w : {60, 63, 6})
        for (const double scale : {1.0, 0.98, 1.02, 0.5}) {
            TFakeRasterOwner own;
            TPlainRaster r(&own);
            r.SetPixBytes(3);
            r.DstBitsPerPixel = 32;
            const uint8_t fill = w == 63 ? 0 : 255;
            const T2DTransf toSrc =
                ComposeTransf(T2DTransfShift(n / 2.0 + 0.25, n / 2.0 + 0.25),
                              ComposeTransf(T2DTransfRotScale(0, scale), T2DTransfShift(-w / 2.0, -w / 2.0)));
            std::vector<uint8_t> dst(size_t(w) * w * 4);
            r.TransformBits(dst.data(), src.data(), w * 4, n * 3, InvertTransf2(toSrc), toSrc, w, w, n, n, fill);
            for (int s = 0; s < w; ++s)
                for (int t = 0; t < w; ++t) {
                    const double x = (toSrc.A10 + toSrc.A12 * s) + toSrc.A11 * t;
                    const double y = (toSrc.A20 + toSrc.A22 * s) + toSrc.A21 * t;
                    const uint8_t* p = &src[(size_t(std::floor(y)) * n + size_t(std::floor(x))) * 3];
                    const uint8_t* d = &dst[(size_t(s) * w + size_t(t)) * 4];
                    ASSERT_EQ(std::vector<uint8_t>(d, d + 4), (std::vector<uint8_t>{p[0], p[1], p[2], fill}))
                        << w << " at " << scale << ": " << t << "," << s;
                }
        }
}

// Colour pixels into four-byte ones with neither a fill nor an empty byte write three bytes of each: an
// enlarged view, whose rows take the source row (not rotated) or the source column (turned by a right
// angle) of the row before, keeps each target row's own fourth byte.
TEST(BaseBitmapTransformBits, EnlargedThreeByteRowsKeepEachTargetRowsFourthByte) {
    const int n = 64, w = 60;
    std::vector<uint8_t> src(size_t(n) * n * 3);
    std::mt19937 rnd(3);
    for (auto& b : src)
        b = static_cast<uint8_t>(rnd());
    for (const T2DTransf& toSrc :
         {T2DTransf{16, 0.25, 0, 16, 0, 0.25}, T2DTransf{16, 0, 0.25, 16, 0.25, 0}}) {
        TFakeRasterOwner own;
        TPlainRaster r(&own);
        r.SetPixBytes(3);
        r.DstBitsPerPixel = 32;
        std::vector<uint8_t> dst(size_t(w) * w * 4);
        for (int s = 0; s < w; ++s)
            for (int t = 0; t < w; ++t)
                dst[(size_t(s) * w + size_t(t)) * 4 + 3] = static_cast<uint8_t>(s);
        r.TransformBits(dst.data(), src.data(), w * 4, n * 3, InvertTransf2(toSrc), toSrc, w, w, n, n);
        for (int s = 0; s < w; ++s)
            for (int t = 0; t < w; ++t) {
                const double x = (toSrc.A10 + toSrc.A12 * s) + toSrc.A11 * t;
                const double y = (toSrc.A20 + toSrc.A22 * s) + toSrc.A21 * t;
                const uint8_t* p = &src[(size_t(std::floor(y)) * n + size_t(std::floor(x))) * 3];
                const uint8_t* d = &dst[(size_t(s) * w + size_t(t)) * 4];
                ASSERT_EQ(std::vector<uint8_t>(d, d + 4),
                          (std::vector<uint8_t>{p[0], p[1], p[2], uint8_t(s)}))
                    << toSrc.A11 << " at " << t << "," << s;
            }
    }
}

// A fill byte leaves the target as a fill of its rows followed by the transfer would, whether the source
// covers the target or not, in every byte of a pixel and of a row's padding.
TEST(BaseBitmapTransformBits, FillGivesTheTargetOfAFillThenTheTransfer) {
    struct Case {
        int32_t srcBytes, bpp, cols, rows;
        double scale, angle;
        const char* what;
    };
    const Case cases[] = {
        {3, 32, 8, 6, 1, 0, "covered, three bytes into four"},
        {3, 32, 40, 30, 1, 0, "source inside the target"},
        {3, 24, 3, 5, 0.5, 0, "covered, rows with padding"},
        {3, 24, 8, 4, 1, 0, "covered, rows without padding"},
        {4, 32, 8, 6, 1, 0, "covered, four bytes into four"},
        {1, 8, 8, 6, 1, 0, "covered index target"},
        {1, 32, 8, 6, 1, 0, "covered, palette into four bytes"},
        {3, 32, 8, 8, 0.5, 0.3, "covered, rotated"},
        {3, 32, 30, 30, 1, 0.3, "rotated, partly covered"},
    };
    const int n = 16;
    for (const Case& c : cases) {
        TFakeRasterOwner own;
        TPlainRaster r(&own);
        r.SetPixBytes(c.srcBytes);
        r.DstBitsPerPixel = c.bpp;
        std::vector<uint8_t> src(size_t(n) * n * size_t(c.srcBytes));
        std::mt19937 rnd(3);
        for (auto& b : src)
            b = static_cast<uint8_t>(rnd());
        const T2DTransf toSrc = ComposeTransf(
            T2DTransfShift(n / 2.0, n / 2.0),
            ComposeTransf(T2DTransfRotScale(c.angle, c.scale), T2DTransfShift(-c.cols / 2.0, -c.rows / 2.0)));
        const int32_t line = (c.cols * c.bpp + 31) / 32 * 4;
        for (int fill : {255, 0, 15}) {
            std::vector<uint8_t> want(size_t(line) * size_t(c.rows), uint8_t(fill));
            r.TransformBits(want.data(), src.data(), line, n * c.srcBytes, InvertTransf2(toSrc), toSrc, c.cols,
                            c.rows, n, n);
            std::vector<uint8_t> got(want.size(), 0x5A);
            r.TransformBits(got.data(), src.data(), line, n * c.srcBytes, InvertTransf2(toSrc), toSrc, c.cols,
                            c.rows, n, n, fill);
            EXPECT_EQ(got, want) << c.what << ", fill " << fill;
        }
    }
}

TEST(BaseBitmapTransformBits, FailureInsideIsReportedAsDrawingFault) {
    TFakeRasterOwner own;
    TPlainRaster r(&own);
    uint8_t dst = 0;
    try {
        r.TransformBits(&dst, nullptr, 1, 1, T2DTransf(), T2DTransf(), 1, 1, 1, 1);
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "Nekde v nakresli");
    }
}

TEST(BaseBitmapRect, OutwardRounding) {
    const TLRect r = DRectToLRectOut({-0.5, 1.2, 3.0, 4.01});
    EXPECT_EQ(r.X1, -1);
    EXPECT_EQ(r.Y1, 1);
    EXPECT_EQ(r.X2, 3);
    EXPECT_EQ(r.Y2, 5);
}

} // namespace
} // namespace tarvo
