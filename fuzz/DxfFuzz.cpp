// DXF files: the reader alone (a whole file read into its element store, then every element walked),
// and the DXF layer opened and drawn whole into a headless view, blocks and their insertions included.
// Both take inputs up to a cap: the reader's work grows with the file, and small files reach every
// entity and section, so that a run covers many inputs.
#include "fuzz/FuzzMap.h"
#include "fuzz/FuzzTarget.h"

#include "formats/dxf/DxfGds.h"
#include "formats/dxf/DxfObj.h"
#include "formats/dxf/tests/DxfChainFile.h"

namespace tarvo::fuzz {
namespace {

constexpr size_t MaxDxfInput = 8 * 1024; // scripts/fuzz.sh gives libFuzzer the same -max_len

void ReadDxf(const uint8_t* data, size_t size) {
    if (size > MaxDxfInput)
        return;
    TDxfObj dxf(WriteFuzzFile("fuzz.dxf", data, size));
    dxf.DxfAnal(false, true);
    dxf.StartObjekty({}, true);
    TDxfFeatureRec f;
    while (dxf.NextObjekt())
        dxf.GetFeatId(f);
}

void DrawDxf(const uint8_t* data, size_t size) {
    if (size > MaxDxfInput)
        return;
    const std::string name = WriteFuzzFile("fuzz.dxf", data, size);
    TFuzzMap map;
    map.Draw(map.Adopt(TGdsDxf::CreateObj(&map.Broker(), 64, name)));
}

// A line and a text; a block of a circle, an arc, a 3D face and both kinds of polyline with bulges,
// inserted twice, one insertion in a row of columns; the polylines again outside the block.
std::vector<std::string> DxfSeeds() {
    const std::string polylines =
        "0\nLWPOLYLINE\n90\n2\n10\n0\n20\n0\n42\n1\n10\n2\n20\n0\n"
        "0\nPOLYLINE\n66\n1\n0\nVERTEX\n10\n0\n20\n4\n42\n-0.5\n0\nVERTEX\n10\n2\n20\n4\n"
        "0\nSEQEND\n";
    const std::string blocks =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nZNACKA\n10\n0\n20\n0\n"
        "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n0\nARC\n8\n0\n10\n0\n20\n0\n40\n2\n50\n0\n51\n90\n"
        "0\n3DFACE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n1\n22\n1\n13\n0\n23\n1\n" +
        polylines + "0\nENDBLK\n0\nENDSEC\n";
    const std::string inserts =
        "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\nBODY\n2\nZNACKA\n10\n5\n20\n5\n41\n2\n42\n2\n"
        "50\n30\n0\nINSERT\n8\nBODY\n2\nZNACKA\n10\n20\n20\n20\n70\n3\n44\n4\n";
    return {SmallDxf(), blocks + inserts + polylines + "0\nENDSEC\n0\nEOF\n"};
}

// The reader's seeds besides: 32 nested blocks, block k inserting block k + 1 twice, and a text of
// every control code with a code cut off at its end.
std::vector<std::string> DxfReaderSeeds() {
    std::vector<std::string> seeds = DxfSeeds();
    seeds.push_back(test::DxfBlockChain(32));
    seeds.push_back(
        "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n45%%d text ±%%p0.05 %%c12 100%%% %%uPodtrženo%%u %%176 "
        "%%q 50%%\n10\n0\n20\n0\n40\n1\n0\nENDSEC\n0\nEOF\n");
    return seeds;
}

TARVO_FUZZ_TARGET("Dxf", ReadDxf, DxfReaderSeeds);
TARVO_FUZZ_TARGET("DxfDraw", DrawDxf, DxfSeeds);

} // namespace
} // namespace tarvo::fuzz
