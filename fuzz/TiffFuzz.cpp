// The TIFF reader: a TIFF in memory described, read line by line, thresholded, and loaded whole.
#include "fuzz/FuzzTarget.h"

#include "foundation/DStream.h"
#include "raster/RasTiffa.h"

#include <memory>

namespace tarvo::fuzz {
namespace {

void ReadTiff(const uint8_t* data, size_t size) {
    TMemTifData m;
    m.Write(data, static_cast<int32_t>(size));
    m.SetPosition(0);
    TTifObj t;
    t.InitFromStreamM(m);
    // Images too large to be read at once by a fuzzer are fine to stop at their description.
    if (int64_t(t.Width()) * t.Height() > (4 << 20) || int64_t(t.ScanLineSize()) * t.Height() > (64 << 20))
        return;
    std::vector<uint8_t> line(static_cast<size_t>(t.ScanLineSize()));
    while (t.GetNextLine(line.data())) {
    }
    m.SetPosition(0);
    t.InitFromStreamM(m);
    while (t.GetNextLine_()) {
    }
    m.SetPosition(0);
    t.InitFromStreamM(m);
    t.LoadFBits();
}

// A small image of each format through the writer, and the outside grid.
std::vector<std::string> TiffSeeds() {
    std::vector<std::string> seeds;
    const TImageFormat formats[] = {ifBlackWhite, ifGray16, ifGray256, ifColor16, ifColor256, ifTrueColor};
    for (TImageFormat f : formats) {
        TTifObj w;
        w.NewImage(19, 5, f, nullptr, 300, 300);
        std::vector<uint8_t> line(64);
        for (size_t i = 0; i < line.size(); ++i)
            line[i] = static_cast<uint8_t>(i * 37 % 3);
        auto lines = std::make_shared<std::vector<uint8_t>>(line);
        w.FGetNextLine = [lines] { return lines->data(); };
        TEMemoryStream s("", fmCreate);
        w.SaveToStream1(s);
        seeds.emplace_back(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
    }
    const std::string grid = OutsideFile("proj-cz/cz_cuzk_table_-y-x_3_v1710.tif");
    if (!grid.empty())
        seeds.push_back(grid);
    return seeds;
}

TARVO_FUZZ_TARGET("Tiff", ReadTiff, TiffSeeds);

} // namespace
} // namespace tarvo::fuzz
