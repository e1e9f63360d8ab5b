// The shapefile layer: ".shp", ".shx" and ".dbf" from one input (cut at "----"), opened, indexed, walked
// with its labels and attribute values, and its vertices exported as XYZ text.
#include "fuzz/FuzzTarget.h"

#include "export/shp/EsriObj.h"
#include "platform/Dbf.h"

namespace tarvo::fuzz {
namespace {

void ReadShp(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = FuzzParts(data, size, 3);
    const char* ext[] = {".shp", ".shx", ".dbf"};
    std::string shp;
    for (size_t i = 0; i < 3; ++i) {
        const std::string name = WriteFuzzFile(
            std::string("fuzz") + ext[i], reinterpret_cast<const uint8_t*>(parts[i].data()), parts[i].size());
        if (i == 0)
            shp = name;
    }
    TEsriObj layer(shp, 64);
    layer.Cti_Bez_Limit = true;
    layer.StartObjekty(TDRect{});
    while (layer.NextObj()) {
        TEsriShape& s = layer.wobj();
        s.GetArea();
        s.GetLength();
        s.IsClosed();
        s.InAreal(s.DefBod());
        std::string v;
        layer.GetDbfValue(0, v);
    }
    layer.ShpExportXYZ(FuzzFolder() + "/fuzz.xyz");
}

std::vector<std::string> ShpSeeds() {
    std::vector<std::string> seeds;
    for (const char* name : {"blockgroups", "corrupt_too_long"}) {
        std::vector<std::string> parts;
        for (const char* ext : {".shp", ".shx", ".dbf"})
            parts.push_back(OutsideFile(std::string("pyshp-shapefiles/") + name + ext));
        if (!parts[0].empty())
            seeds.push_back(JoinFuzzParts(parts));
    }
    return seeds;
}

TARVO_FUZZ_TARGET("Shp", ReadShp, ShpSeeds);

} // namespace
} // namespace tarvo::fuzz
