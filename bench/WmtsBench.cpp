// A WMTS layer over a warm tile cache of 2,000 JPEG tiles (50 x 40 of 256 pixels at 1 m a pixel): 50 pans
// of a 1920 x 1080 view, each frame choosing its tiles, taking them from the cache, decoding them into
// the mosaic and drawing it into memory of the view's size. The floor reads the same tiles' bytes from
// one flat file, each tile with one read of its own, and decodes them. The two are timed frame by frame
// in turn (processor time of this thread), after an untimed round of both.
#include "bench/BenchPaired.h"
#include "bench/TbmFiles.h"
#include "raster/JpegMemA.h"
#include "raster/RastrObjA_Base.h"
#include "raster/UWmTsFile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tarvo;

namespace {

constexpr int32_t ViewW = 1920, ViewH = 1080, Cols = 50, Rows = 40, Tile = 256, Frames = 50;
constexpr double Left = -700000, Top = -1000000; // the matrix's corner in EPSG:5514

std::string Capabilities() {
    return "<Capabilities xmlns=\"http://www.opengis.net/wmts/1.0\" "
           "xmlns:ows=\"http://www.opengis.net/ows/1.1\" "
           "xmlns:xlink=\"http://www.w3.org/1999/"
           "xlink\"><ows:ServiceIdentification><ows:ServiceTypeVersion>1.0.0"
           "</ows:ServiceTypeVersion></ows:ServiceIdentification><ows:OperationsMetadata><ows:Operation "
           "name=\"GetTile\"><ows:DCP><ows:HTTP><ows:Get xlink:href=\"http://127.0.0.1:9/wmts?\"/></ows:HTTP>"
           "</ows:DCP></ows:Operation></ows:OperationsMetadata><Contents><Layer><ows:Identifier>bench"
           "</ows:Identifier><Format>image/jpeg</Format><TileMatrixSetLink><TileMatrixSet>jtsk:epsg:5514"
           "</TileMatrixSet><TileMatrixSetLimits><TileMatrixLimits><TileMatrix>0</TileMatrix><MinTileRow>0"
           "</MinTileRow><MaxTileRow>39</MaxTileRow><MinTileCol>0</MinTileCol><MaxTileCol>49</MaxTileCol>"
           "</TileMatrixLimits></TileMatrixSetLimits></TileMatrixSetLink></"
           "Layer><TileMatrixSet><ows:Identifier>"
           "jtsk:epsg:5514</ows:Identifier><TileMatrix><ows:Identifier>0</ows:Identifier><ScaleDenominator>" +
           std::to_string(1 / 0.00028) +
           "</ScaleDenominator><TopLeftCorner>-700000 -1000000</TopLeftCorner><TileWidth>256</TileWidth>"
           "<TileHeight>256</TileHeight><MatrixWidth>50</MatrixWidth><MatrixHeight>40</MatrixHeight></"
           "TileMatrix>"
           "</TileMatrixSet></Contents></Capabilities>";
}

// An aerial-looking tile: smooth gradients with some texture, different for every tile.
std::string MakeTile(int32_t col, int32_t row) {
    std::vector<uint8_t> bgr(size_t(Tile) * Tile * 3);
    for (int32_t y = 0; y < Tile; ++y)
        for (int32_t x = 0; x < Tile; ++x) {
            const int64_t gx = int64_t(col) * Tile + x, gy = int64_t(row) * Tile + y;
            uint8_t* p = &bgr[(size_t(y) * Tile + x) * 3];
            p[0] = static_cast<uint8_t>((gx >> 3) ^ (gy >> 4));
            p[1] = static_cast<uint8_t>((gx + gy) >> 5);
            p[2] = static_cast<uint8_t>(((gx * gy) >> 14) + ((gx ^ gy) & 15));
        }
    TMemJpeg j;
    j.Width = j.Height = Tile;
    j.Components = 3;
    j.EncodeMem(bgr.data());
    return std::string(j.MemStream.begin(), j.MemStream.end());
}

class TWmtsScene {
public:
    TWmtsScene() : Dir(bench::TempFile("tarvo-bench-wmts")), Flat(Dir + "/tiles.flat") {
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        Layer = std::make_unique<TWmTsData>(nullptr, "http://127.0.0.1:9/wmts");
        Layer->SetXmlCapabilities(Capabilities());
        Layer->GetJtskCRS(Dir);
        std::ofstream flat(Flat, std::ios::binary);
        for (int32_t row = 0; row < Rows; ++row)
            for (int32_t col = 0; col < Cols; ++col) {
                const std::string jpeg = MakeTile(col, row);
                int64_t slot = 0;
                Layer->Cash.TileColRowToTransf({0, col, row}, slot);
                Layer->Cash.SaveTileData({0, col, row}, jpeg, slot);
                Offsets.push_back({int64_t(flat.tellp()), int64_t(jpeg.size())});
                flat << jpeg;
            }
        Memory.assign(size_t(ViewW) * ViewH * 3, 255);
    }
    ~TWmtsScene() {
        Layer.reset();
        std::filesystem::remove_all(Dir);
    }
    // The view of pan i: one metre a pixel, moving 60 by 30 pixels a frame.
    static TWmtsViewGeom View(int32_t i) {
        const double e = Left + 1000 + 60 * i, n = Top - 1000 - 30 * i;
        return {0.00028, {-n, 0, 1, -e, -1, 0}, {0, 0, ViewW, ViewH}, 96};
    }
    void DrawFrame(int32_t i) {
        const TWmtsViewGeom v = View(i);
        TWmtsDrawParam par;
        Layer->GetOptUroven(v, par);
        TDibBitmap target;
        target.Width = ViewW;
        target.Height = ViewH;
        const TDibBits bits{Memory.data() + size_t(ViewH - 1) * ViewW * 3, -ptrdiff_t(ViewW) * 3, 24};
        Layer->DejRastr(target, &bits, par, InvertTransf(v.CanToWorld), 0xFFFFFF);
    }
    // The same frame's tiles read from the flat file and decoded.
    void FloorFrame(int32_t i, int fd) {
        TWmtsDrawParam par;
        Layer->GetOptUroven(View(i), par);
        std::string bytes;
        for (int32_t row = par.rCR.Top; row <= par.rCR.Bottom; ++row)
            for (int32_t col = par.rCR.Left; col <= par.rCR.Right; ++col) {
                const auto [ofs, len] = Offsets[size_t(row) * Cols + size_t(col)];
                bytes.resize(size_t(len));
                if (::pread(fd, bytes.data(), bytes.size(), ofs) != len)
                    throw std::runtime_error("tile not read");
                TMemJpeg j;
                j.SetDecodeData(bytes.data(), bytes.size());
                j.DecodeMem();
                benchmark::DoNotOptimize(j.scanlines.data());
            }
    }

    std::string Dir, Flat;
    std::unique_ptr<TWmTsData> Layer;
    std::vector<std::pair<int64_t, int64_t>> Offsets;
    std::vector<uint8_t> Memory;
};

TWmtsScene& Scene() {
    static TWmtsScene scene;
    return scene;
}

void BM_WmtsDraw(benchmark::State& state) {
    TWmtsScene& s = Scene();
    const int fd = ::open(s.Flat.c_str(), O_RDONLY);
    bench::TPairedRuns::RunInSteps(state, {"floor", "draw"}, Frames, [&](size_t work, int32_t frame) {
        if (work == 0)
            s.FloorFrame(frame, fd);
        else
            s.DrawFrame(frame);
    });
    ::close(fd);
    state.counters["frames"] = Frames;
    state.counters["disk_tiles"] = s.Layer->WFile->Disk;
    state.counters["web_tiles"] = s.Layer->WFile->Web;
}

} // namespace

BENCHMARK(BM_WmtsDraw)->Unit(benchmark::kMillisecond)->Iterations(5);
