// The DXF reader: a whole file read into its element store, then every element walked.
#include "fuzz/FuzzTarget.h"

#include "formats/dxf/DxfObj.h"

namespace tarvo::fuzz {
namespace {

void ReadDxf(const uint8_t* data, size_t size) {
    TDxfObj dxf(WriteFuzzFile("fuzz.dxf", data, size));
    dxf.DxfAnal(false, true);
    dxf.StartObjekty({}, true);
    TDxfFeatureRec f;
    while (dxf.NextObjekt())
        dxf.GetFeatId(f);
}

std::vector<std::string> DxfSeeds() {
    return {"0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nHRANICE\n10\n0.0\n20\n0.0\n11\n10.0\n21\n5.0\n"
            "0\nTEXT\n8\nPOPIS\n10\n1\n20\n2\n40\n2.5\n1\nKůň\n0\nENDSEC\n0\nEOF\n"};
}

TARVO_FUZZ_TARGET("Dxf", ReadDxf, DxfSeeds);

} // namespace
} // namespace tarvo::fuzz
