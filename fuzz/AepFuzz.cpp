// ArcExplorer projects: arbitrary bytes as the shapefile of a project's layer, read by the test reader,
// then the project drawn into a headless view, searched and its first shape listed.
#include "fuzz/FuzzMap.h"
#include "fuzz/FuzzTarget.h"

#include "display/DGBroker_Blizke.h"
#include "formats/aep/ArcInPGds.h"
#include "formats/aep/testsupport/ShpTestReader.h"

#include <string>
#include <vector>

namespace tarvo::fuzz {
namespace {

constexpr size_t MaxShpInput = 1024 * 1024; // the outside layer fits

void DrawProject(const uint8_t* data, size_t size) {
    if (size > MaxShpInput)
        return;
    const std::string shp = WriteFuzzFile("fuzz.shp", data, size);
    const std::string project = WriteFuzzFile("fuzz.aep", nullptr, 0);
    aep::test::TTestProjectFactory factory([&](aep::test::TTestProject& p) {
        aep::TAepLayerRec& l = p.AddShapeLayer(shp, {});
        l.SYMBOL.Size = 2;
        p.Reader(0).Classes = {1, 0, 2};
        l.RENDERER.Symbols.resize(2);
        l.RENDERERTYPE = aep::RendClasses;
    });
    TFuzzMap map;
    auto& gds = static_cast<TArcInPGds&>(map.Adopt(TArcInPGds::CreateObj(&map.Broker(), project, 64)));
    map.Draw(gds);
    const TDRect e = gds.GetExtents();
    if (e.X1 <= e.X2 && e.Y1 <= e.Y2 && gds.FindNearest(e.P1(), HledPata, 1, {}) > 0) {
        std::vector<std::string> lines;
        gds.SelObjList(gds.BlObj->BlizkeObj[0].o, lines);
    }
}

std::vector<std::string> ShpSeeds() {
    std::vector<std::string> seeds;
    for (const char* name : {"blockgroups.shp", "corrupt_too_long.shp", "latin1.shp"})
        if (std::string s = OutsideFile(std::string("pyshp-shapefiles/") + name); !s.empty())
            seeds.push_back(std::move(s));
    return seeds;
}

TARVO_FUZZ_TARGET("Aep", DrawProject, ShpSeeds);

} // namespace
} // namespace tarvo::fuzz
