// Drawing a tiled raster of 30,000 x 30,000 colour pixels in JPEG tiles into a 1920 x 1080 view: 50 pans
// at full resolution and 10 zoom steps out, each frame first drawn cold (no tile of it decoded yet) and
// then again warm. The floor decodes the tiles each frame touches with libjpeg into memory.
#include "bench/TbmFiles.h"
#include "raster/JpegMemA.h"
#include "raster/RasTile_Bitmap.h"

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace tarvo;

namespace {

constexpr int32_t Side = 30000;
constexpr int32_t ViewW = 1920, ViewH = 1080;

// A smooth image with some texture, so that its JPEG tiles are of a photograph's size.
inline void PixelAt(int64_t x, int64_t y, uint8_t* bgr) {
    bgr[0] = static_cast<uint8_t>((x >> 3) ^ (y >> 4));
    bgr[1] = static_cast<uint8_t>((x + y) >> 5);
    bgr[2] = static_cast<uint8_t>(((x * y) >> 14) + ((x ^ y) & 15));
}

std::string BenchFile() {
    return bench::TempFile("tarvo-bench-tbm-30000.tbm");
}

// The same image as a tiled JPEG TIFF beside the raster, for the outside reader that scripts/bench.sh
// times on the same views.
void WriteTiff(const std::string& name) {
    TIFF* t = TIFFOpen(name.c_str(), "w8");
    if (!t)
        return;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, Side);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, Side);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_TILEWIDTH, 256);
    TIFFSetField(t, TIFFTAG_TILELENGTH, 256);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(t, TIFFTAG_JPEGQUALITY, 90);
    TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    std::vector<uint8_t> rgb(256 * 256 * 3);
    for (int64_t y0 = 0; y0 < Side; y0 += 256)
        for (int64_t x0 = 0; x0 < Side; x0 += 256) {
            for (int32_t r = 0; r < 256; ++r)
                for (int32_t c = 0; c < 256; ++c) {
                    uint8_t bgr[3];
                    PixelAt(x0 + c, y0 + r, bgr);
                    uint8_t* p = &rgb[size_t(3 * (r * 256 + c))];
                    p[0] = bgr[2], p[1] = bgr[1], p[2] = bgr[0];
                }
            TIFFWriteTile(t, rgb.data(), uint32_t(x0), uint32_t(y0), 0, 0);
        }
    TIFFClose(t);
}

struct TFrame {
    double Cx, Cy, Scale; // the view's centre (column, row from the top) and raster pixels per view pixel
};

std::vector<TFrame> Frames() {
    std::vector<TFrame> f;
    for (int i = 0; i < 50; ++i)
        f.push_back({3000.0 + 480 * i, 3000.0 + (i % 10) * 270 + (i / 10) * 2000, 1});
    for (int i = 0; i < 10; ++i)
        f.push_back({15000, 15000, std::pow(1.6, i)});
    return f;
}

T2DTransf ViewOf(const TFrame& f) {
    return {ViewW / 2.0 - f.Cx / f.Scale, 1 / f.Scale, 0, ViewH / 2.0 - f.Cy / f.Scale, 0, -1 / f.Scale};
}

struct TBenchRaster {
    TBenchRaster() {
        bench::MakeTbm(BenchFile(), Side, tcdJpeg, PixelAt);
        const std::string tif = BenchFile().substr(0, BenchFile().size() - 4) + ".tif";
        if (std::getenv("TARVO_BENCH_TIFF") && !std::filesystem::exists(tif))
            WriteTiff(tif);
        own.Name = BenchFile();
        own.Raster = &tb;
        tb.OpenFile(BenchFile(), "", true);
        Image.resize(size_t(ViewW) * ViewH * 4);
        Bits = {Image.data() + size_t(ViewH - 1) * ViewW * 4, -ptrdiff_t(ViewW) * 4, 32};
        Target.Width = ViewW;
        Target.Height = ViewH;
    }
    void Draw(const TFrame& f) { tb.DejRastr(Target, &Bits, 0xFFFFFF, ViewOf(f), tb.GetOptUroven(f.Scale)); }

    TSilentRasterOwner own;
    TiledBitmap tb{&own, 2};
    std::vector<uint8_t> Image;
    TDibBits Bits;
    TDibBitmap Target;
};

TBenchRaster& Raster() {
    static TBenchRaster r;
    return r;
}

void BM_TbmDraw(benchmark::State& state) {
    TBenchRaster& r = Raster();
    const std::vector<TFrame> frames = Frames();
    for (auto _ : state)
        for (const TFrame& f : frames) {
            state.PauseTiming();
            r.tb.Uklid();
            state.ResumeTiming();
            r.Draw(f);
        }
    state.counters["frames"] = double(frames.size());
}

void BM_TbmDrawWarm(benchmark::State& state) {
    TBenchRaster& r = Raster();
    const std::vector<TFrame> frames = Frames();
    for (auto _ : state)
        for (const TFrame& f : frames) {
            state.PauseTiming();
            r.Draw(f);
            state.ResumeTiming();
            r.Draw(f);
        }
}

// The data blocks of the tiles each frame's walk visits, read and decoded.
void BM_TbmDrawFloor(benchmark::State& state) {
    TBenchRaster& r = Raster();
    std::vector<std::vector<std::pair<int32_t, int32_t>>> blocks;
    for (const TFrame& f : Frames()) {
        const int32_t u = r.tb.GetOptUroven(f.Scale);
        const T2DTransf chain = ComposeTransf(
            T2DTransf{0, 1, 0, double(ViewH), 0, -1},
            ComposeTransf(ViewOf(f), ComposeTransf(r.tb.ToWorld(), T2DTransf{0, 1, 0, double(Side), 0, -1})));
        std::vector<std::pair<int32_t, int32_t>> frame;
        r.tb.Uklid();
        r.tb.LoadTile(0, {0, 0});
        for (bool more = r.tb.Podej({0, 0, double(ViewW), double(ViewH)}, InvertTransf2(chain), u); more;
             more = r.tb.Dalsi(u))
            if (r.tb.MUrovne(u).Rec.DataOfset > 0)
                frame.push_back({r.tb.MUrovne(u).Rec.DataOfset, r.tb.MUrovne(u).Rec.DataLen});
        blocks.push_back(frame);
    }
    const int fd = ::open(BenchFile().c_str(), O_RDONLY);
    TMemJpeg jpeg;
    std::vector<uint8_t> data, bitmap(256 * 256 * 3);
    size_t tiles = 0;
    for (auto _ : state)
        for (const auto& frame : blocks)
            for (auto [ofs, len] : frame) {
                data.resize(size_t(len));
                if (::pread(fd, data.data(), data.size(), ofs) != len)
                    state.SkipWithError("read");
                jpeg.SetDecodeData(data.data(), data.size());
                jpeg.DecodeMem1(bitmap.data(), bitmap.size());
                ++tiles;
            }
    ::close(fd);
    state.counters["tiles_per_frame"] = double(tiles) / double(state.iterations()) / double(blocks.size());
}

} // namespace

BENCHMARK(BM_TbmDraw)->Arg(Side)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TbmDrawWarm)->Arg(Side)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TbmDrawFloor)->Arg(Side)->Unit(benchmark::kMillisecond);
