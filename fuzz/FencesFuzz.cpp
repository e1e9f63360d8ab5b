// The fence files as the fence window reads them (.OHR, .TXT and VFK polygons): the file read aside,
// and a fence it gives tested against points, written as fence text, WKT and VFK polygon and read
// back from each.
#include "fuzz/FuzzTarget.h"

#include "display/DgElem.h"

namespace tarvo::fuzz {
namespace {

void ReadFence(const uint8_t* data, size_t size) {
    for (const char* name : {"fuzz.OHR", "fuzz.TXT", "fuzz.VFK"}) {
        TGdsComplexElem fence(65535);
        if (!fence.LoadFromTxt(WriteFuzzFile(name, data, size)))
            continue;
        int32_t typ = 0;
        for (const TDPoint p : {TDPoint{0, 0}, TDPoint{500, 1000}, TDPoint{-740000, -1040000}})
            fence.In_Fence(p, typ);
        for (const char* out : {"out.OHR", "out.WKT", "out.VFK"}) {
            const std::string file = FuzzFolder() + "/" + out;
            if (out[4] == 'O')
                fence.SaveToTxt(file);
            else if (out[4] == 'W')
                fence.SaveToWKT(file);
            else
                fence.SaveToVFK(file);
            TGdsComplexElem back(65535);
            back.LoadFromTxt(file);
        }
    }
}

std::vector<std::string> FenceSeeds() {
    return {"# polygon\r\n7\r\n1000,5 500,25\r\n\r\n1100\t500\r\n1100;600,126\r\n; end\r\n",
            "$F RECT 3\r\n$R 1000 500 1100 600\r\n",
            "$F FENCEG 12\r\n$L L 0 0\r\n$L L 0 100\r\n$L L 50 100\r\n$E1\r\n$L C 20 20 5\r\n$E0\r\n",
            "&HPOLYG;1\r\n&HPOLYGDATA;1000.50;500.25\r\n&HPOLYGDATA;1100.00;500.00\r\n"
            "&HPOLYGDATA;1100.00;600.13\r\n&HPOLYGDATA;1000.50;500.25\r\n"};
}

TARVO_FUZZ_TARGET("Fences", ReadFence, FenceSeeds);

} // namespace
} // namespace tarvo::fuzz
