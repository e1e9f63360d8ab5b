// HP-GL plot files: decoded, then the plot layer replayed whole into a headless view. The outside plots
// are the seeds besides a small plot of every drawing instruction.
#include "fuzz/FuzzMap.h"
#include "fuzz/FuzzTarget.h"

#include "formats/hpgl/HpglGds.h"

namespace tarvo::fuzz {
namespace {

constexpr size_t MaxPlotInput = 256 * 1024; // the outside plots fit

void DrawPlot(const uint8_t* data, size_t size) {
    if (size > MaxPlotInput)
        return;
    const std::string name = WriteFuzzFile("fuzz.plt", data, size);
    TFuzzMap map;
    map.Draw(map.Adopt(THpglGds::CreateObj(&map.Broker(), name)));
}

std::vector<std::string> PlotSeeds() {
    std::vector<std::string> seeds{
        "IN;SP1;PA100,100;PD200,100,200,200;PU;CI50;CI50,10;PA0,0;PD;AA0,0,100,30;AR10,10,-45;PU;"
        "PA500,500;WG100,0,90;EW50,45,90,10;EA600,600;RA700,700;ER-50,-50;RR20,20;PM0;PD800,500,800,800;"
        "PM1;PU850,850;PD900,900,850,900;PM2;FT3,10,30;FP;FT4,20;FP;EP;PT0.5;LT-3;LT99;DI0,1;SI0.2,0.3;"
        "SL0.5;LBtext\x03;DT*;LBx*RO90;PE<=\xC5\xC7:\xC1\xC3\xC1>\xC5" "7A`;PG;"};
    for (const char* name : {"BF_ISO.plt", "HSG_ISO.plt", "PLOTFILE.plt"})
        if (std::string s = OutsideFile(std::string("ezdxf-dxf-hpgl-shx/") + name); !s.empty())
            seeds.push_back(std::move(s));
    return seeds;
}

TARVO_FUZZ_TARGET("Hpgl", DrawPlot, PlotSeeds);

} // namespace
} // namespace tarvo::fuzz
