// ArcExplorer projects: a project text and the ".shp", ".shx" and ".dbf" of its layer from one input (cut
// at "----"), read by the program's project reader, then the project drawn into a headless view, searched
// and its first shape listed.
#include "fuzz/FuzzMap.h"
#include "fuzz/FuzzTarget.h"

#include "display/DGBroker_Blizke.h"
#include "formats/aep/ArcIAep.h"
#include "formats/aep/ArcInPGds.h"

#include <string>
#include <vector>

namespace tarvo::fuzz {
namespace {

// The reader bound for one input, as the program's start-up binds it.
struct TReaderBound {
    TReaderBound() { aep::SetAepReaderFactory(aep::NewEsriAEPobj); }
    ~TReaderBound() { aep::SetAepReaderFactory({}); }
};

void DrawProject(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = FuzzParts(data, size, 4);
    const char* names[] = {"fuzz.aep", "fuzz.shp", "fuzz.shx", "fuzz.dbf"};
    std::string project;
    for (size_t i = 0; i < 4; ++i) {
        const std::string f =
            WriteFuzzFile(names[i], reinterpret_cast<const uint8_t*>(parts[i].data()), parts[i].size());
        if (i == 0)
            project = f;
    }
    const TReaderBound bound;
    TFuzzMap map;
    auto& gds = static_cast<TArcInPGds&>(map.Adopt(TArcInPGds::CreateObj(&map.Broker(), project, 64)));
    map.Draw(gds);
    const TDRect e = gds.GetExtents();
    if (e.X1 <= e.X2 && e.Y1 <= e.Y2 && gds.FindNearest(e.P1(), HledPata, 1, {}) > 0) {
        std::vector<std::string> lines;
        gds.SelObjList(gds.BlObj->BlizkeObj[0].o, lines);
    }
}

std::vector<std::string> AepSeeds() {
    std::vector<std::string> files;
    for (const char* ext : {".shp", ".shx", ".dbf"})
        files.push_back(OutsideFile(std::string("pyshp-shapefiles/blockgroups") + ext));
    if (files[0].empty())
        return {};
    const std::string layer =
        "[MAP]\r\nLAYERCOUNT=1\r\n[MAPLAYER0]\r\nWORKSPACE=\\\r\nBASE=0^fuzz.shp^Bloky\r\n"
        "SYMBOL=255^Arial^8,25^0^0^0^1^0^0^0\r\nVISIBLE=1\r\n";
    std::vector<std::string> seeds;
    for (const char* renderer : {"RENDERERTYPE=2\r\nRENDERERFIELD=POP1990\r\nRENDERER=4^255^16711680^0^0\r\n",
                                 "RENDERERTYPE=1\r\nRENDERERFIELD=FeatureId\r\nRENDERER=1:255^^0^0^1^0^0^0^0^"
                                 "0|2:0^^0^0^3^0^0^0^0^0|\r\n",
                                 "RENDERERTYPE=3\r\nRENDERER=Arial^10^1^0^0^1^255^0^0^0^1^0^0^0^^\r\n"})
        seeds.push_back(JoinFuzzParts({layer + renderer, files[0], files[1], files[2]}));
    return seeds;
}

TARVO_FUZZ_TARGET("Aep", DrawProject, AepSeeds);

} // namespace
} // namespace tarvo::fuzz
