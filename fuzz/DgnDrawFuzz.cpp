// A DGN V7 file opened as a map layer and drawn whole into a headless view: the file model's reading,
// the element decoders and the drawing of every element, cells and shared cells included.
#include "fuzz/FuzzMap.h"
#include "fuzz/FuzzTarget.h"

#include "dgn/source/DgnGds.h"

namespace tarvo::fuzz {
namespace {

void DrawDgn(const uint8_t* data, size_t size) {
    const std::string name = WriteFuzzFile("fuzz.dgn", data, size);
    TFuzzMap map;
    map.Draw(map.Adopt(TGdsDgn::CreateObj(&map.Broker(), name, 64, 0)));
}

std::vector<std::string> DgnDrawSeeds() {
    return {}; // the outside DGN files seed this target (scripts/fuzz.sh)
}

TARVO_FUZZ_TARGET("DgnDraw", DrawDgn, DgnDrawSeeds);

} // namespace
} // namespace tarvo::fuzz
