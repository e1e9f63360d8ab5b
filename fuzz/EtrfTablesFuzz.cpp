// The ETRF2000 transformer's tables: the text grid, the quasigeoid text and the binary cache from one
// input (cut at "----"), then a few points converted; and the GeoTIFF grid reader on TIFF bytes.
#include "fuzz/FuzzTarget.h"

#include "transform/EtrfKro.h"

namespace tarvo::fuzz {
namespace {

// Each point goes forward and the result goes straight back, so the inverse gets values that the
// tables themselves produced. If the forward call throws, the inverse is skipped and the unset Y,
// X and H are not passed on. The catch sits inside the loop, so one refused point leaves the
// others to run, while an exception of another type ends the run.
void Convert(TEtrfKro2000& k) {
    const double points[][2] = {{50.0875, 14.4213}, {49.195, 16.608}, {48.0, 12.0}, {51.5, 19.0}};
    for (const auto& p : points) {
        double Y, X, H, B, L;
        try {
            k.ETRF_Krov(p[0], p[1], 300, Y, X, H, false);
            k.Krov_ETRF(B, L, H, Y, X, H, false);
        } catch (const ETransfError&) {
            // A point off the tables is refused.
        }
    }
}

void ReadTables(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = FuzzParts(data, size, 3);
    TEtrfKro2000 text;
    // Convert runs whatever the loaders returned, so a transformer with one table or none is
    // exercised too.
    text.JeXY = text.LoadGridText(parts[0]);
    text.JeHG = text.LoadGeoidText(parts[1]);
    Convert(text);
    // A second transformer keeps the tables read from text out of the cache's conversions.
    TEtrfKro2000 cache;
    cache.JeXY = cache.JeHG = cache.LoadBinCache(parts[2], 1);
    Convert(cache);
}

std::vector<std::string> TableSeeds() {
    std::string grid, geoid = "    6    6 0.016667 0.025000\nheader\n";
    // Gives 64 nodes 2000 apart: 734000 to 748000 in the first column, 1036000 to 1050000 in the
    // second.
    for (int j = 58; j < 66; ++j)
        for (int i = 155; i < 163; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "%8d%9d%8.3f%8.3f\n", 424000 + 2000 * i, 920000 + 2000 * j, 0.06,
                          -0.05);
            grid += line;
        }
    // Six rows by six columns, as the geoid's first line announces: 50.0 to 50.08333 in steps of
    // 1/60, and 14.35 to 14.475 in steps of 0.025.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) {
            char line[64];
            std::snprintf(line, sizeof line, "%9.5f%9.5f%10.4f\n", 50.0 + r / 60.0, 14.35 + c * 0.025, 44.9);
            geoid += line;
        }
    // The cache part is written from the two texts above, so both have to be complete and loaded
    // before BinCacheBytes is called.
    TEtrfKro2000 k;
    k.JeXY = k.LoadGridText(grid);
    k.JeHG = k.LoadGeoidText(geoid);
    return {JoinFuzzParts({grid, geoid, k.BinCacheBytes(1)})};
}

void ReadGridTiff(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TEtrfKro2000 k;
    // One input is offered to both readers, because nothing in it tells which table it is meant to
    // be.
    k.JeXY = k.LoadGridTiff(bytes);
    k.JeHG = k.LoadGeoidTiff(bytes);
    Convert(k);
}

std::vector<std::string> GridSeeds() {
    std::vector<std::string> seeds;
    for (const char* name : {GridTiffName, GeoidTiffName}) {
        // A file that yields no bytes is left out, so the seed list may come back empty.
        std::string b = OutsideFile(std::string("proj-cz/") + name);
        if (!b.empty())
            seeds.push_back(std::move(b));
    }
    return seeds;
}

TARVO_FUZZ_TARGET("EtrfTables", ReadTables, TableSeeds);
TARVO_FUZZ_TARGET("EtrfGrid", ReadGridTiff, GridSeeds);

} // namespace
} // namespace tarvo::fuzz
