// JPEG data through the file reader, line by line, and through the in-memory decoder into a tile's block.
#include "fuzz/FuzzTarget.h"

#include "foundation/DStream.h"
#include "raster/JpegMemA.h"
#include "raster/RasJpgA.h"

#include <vector>

namespace tarvo::fuzz {
namespace {

// Images beyond this many pixels are only opened: their lines would take the fuzzer's time, not find more.
constexpr int64_t MaxPixels = 1 << 22;

void ReadJpeg(const uint8_t* data, size_t size) {
    try {
        TEMemoryStream s("", fmCreate);
        s.WriteBuffer(data, static_cast<int32_t>(size));
        s.SetPosition(0);
        TImportJpeg r;
        r.LoadFromStream(s, T2DTransf{});
        if (static_cast<int64_t>(r.Width()) * r.Height() <= MaxPixels) {
            std::vector<uint8_t> line(static_cast<size_t>(r.ScanLineSize()));
            while (r.GetNextLine(line.data())) {
            }
        }
    } catch (const platform::Exception&) {
    }
    TMemJpeg j;
    j.SetDecodeData(data, size);
    std::vector<uint8_t> tile(256 * 256 * 3);
    j.DecodeMem1(tile.data(), tile.size());
}

std::vector<std::string> JpegSeeds() {
    std::vector<uint8_t> rows(16 * 8 * 3);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<uint8_t>(i * 5);
    TMemJpeg j;
    j.Width = 16;
    j.Height = 8;
    j.ResUnit = 1;
    j.XRes = j.YRes = 300;
    j.EncodeMem(rows.data());
    return {Bytes(j.MemStream)};
}

TARVO_FUZZ_TARGET("Jpeg", ReadJpeg, JpegSeeds);

} // namespace
} // namespace tarvo::fuzz
