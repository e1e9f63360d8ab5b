// A striped colour TIFF of 20,000 x 20,000 pixels (written once by our TIFF writer, outside the timing)
// imported into a tiled raster of JPEG tiles with its previews: one strip of a tile's height of the
// image in memory at a time. scripts/bench.sh times GDAL's tiled JPEG copy with averaged overviews of
// the same file beside it.
#include "bench/BenchPeak.h"
#include "bench/TbmFiles.h"
#include "raster/RasTiffa.h"
#include "raster/RasTile_Bitmap.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace tarvo;

namespace {

constexpr int32_t Side = 20000;

std::string SourceFile() {
    return bench::TempFile("tarvo-bench-import-20000.tif");
}

// The smooth, textured image of the drawing benchmark, written line by line (deflated strips).
void MakeSource(const std::string& name) {
    if (std::filesystem::exists(name))
        return;
    const std::string part = name + ".part.tif";
    TTifObj w;
    w.NewImage(Side, Side, ifTrueColor, nullptr, 300, 300);
    w.FCompression = tcZLib;
    std::vector<uint8_t> line(size_t(Side) * 3);
    int64_t y = 0;
    w.FGetNextLine = [&]() -> uint8_t* {
        if (y >= Side)
            return nullptr;
        for (int64_t x = 0; x < Side; ++x) {
            uint8_t* p = &line[size_t(3 * x)];
            p[0] = static_cast<uint8_t>((x >> 3) ^ (y >> 4));
            p[1] = static_cast<uint8_t>((x + y) >> 5);
            p[2] = static_cast<uint8_t>(((x * y) >> 14) + ((x ^ y) & 15));
        }
        ++y;
        return line.data();
    };
    w.SaveToFile1(part);
    std::filesystem::rename(part, name);
}

void BM_RasterImport(benchmark::State& state) {
    MakeSource(SourceFile());
    const std::string out = bench::TempFile("tarvo-bench-import-20000.tbm");
    bench::TPeakMemory peak;
    for (auto _ : state) {
        TiledBitmap tb(nullptr, 2);
        tb.OpenFile(SourceFile(), out, false);
        benchmark::DoNotOptimize(tb.FileSize());
    }
    peak.Report(state);
    state.counters["MB_out"] = double(std::filesystem::file_size(out)) / 1e6;
    std::filesystem::remove(out);
}

} // namespace

BENCHMARK(BM_RasterImport)->Arg(Side)->Unit(benchmark::kMillisecond)->Iterations(1);
