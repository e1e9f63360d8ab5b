// A .SEZ coordinate list: opened for editing, walked in number order forwards and backwards, read by
// number and by ordinal, its group overview listed, a point written and one deleted, and flushed.
#include "fuzz/FuzzTarget.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Compare.h"
#include "pointlists/DGse.h"
#include "pointlists/DGseRoot.h"

#include <filesystem>

namespace tarvo::fuzz {
namespace {

GseRec Point(int32_t i) {
    GseRec r;
    r.tp = 3;
    r.Ys = 1000 * i;
    r.Xs = -2000 * i;
    return r;
}

void WalkList(const uint8_t* data, size_t size) {
    CreateCompareObj();
    ResetGseRootSettings();
    const std::string name = WriteFuzzFile("fuzz.SEZ", data, size);
    std::string lok;
    uint8_t pres = 0;
    TGsez g(name, fmOpenReadWrite | fmShareDenyWrite, lok, pres, 0, {});
    if (g.ErrorInfo != 0)
        return;
    int32_t n = 0;
    for (g.First(); !g.eof && n <= g.GetCount(); g.Next())
        ++n;
    g.Last();
    int32_t k = -4;
    g.KeySeek(k);
    for (int32_t i = 1; i <= 3; ++i)
        g.GotoRec(i);
    k = 2;
    g.KeySeek(k);
    GseRec r;
    bool nasel = false;
    g.GseCti({12, 5, 40}, r, nasel);
    g.KeyFind({12, 5, 41});
    std::vector<std::string> lines;
    GseTklc od{9, 0, 0};
    int32_t index = 0;
    g.GseLstPreStart(od, g.MaxKlic(), index);
    tLimita lim;
    uint16_t bodu = 0, maxcb = 0;
    for (int32_t i = 0; i < 200 && index != -1; ++i)
        g.GseLstPrehled(od, index, lim, bodu, maxcb);
    g.GsePis({12, 5, 42}, Point(1));
    GseTklc del{12, 5, 1};
    bool zrusil = false;
    g.GseDel(del, {12, 5, 9999}, zrusil);
    g.GseRest();
}

// A list of two groups, one of them over two point blocks.
std::vector<std::string> SezListSeeds() {
    CreateCompareObj();
    ResetGseRootSettings();
    const std::string name = FuzzFolder() + "/seed.SEZ";
    std::filesystem::remove(name);
    {
        std::string lok = "SEED";
        uint8_t pres = 0;
        TGsez g(name, fmCreate, lok, pres, 1, {});
        for (uint16_t bo : {1, 2, 40})
            g.GsePis({12, 5, bo}, Point(bo));
        g.GsePis({13, 1, 7}, Point(7));
    }
    return {ReadFuzzFile(name)};
}

TARVO_FUZZ_TARGET("SezList", WalkList, SezListSeeds);

} // namespace
} // namespace tarvo::fuzz
