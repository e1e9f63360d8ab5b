// Drawing registers and cadastral drawing sets: arbitrary bytes as the register's INI text, and as the
// set's INI text with its hexadecimal records, read into their levels; every level and sheet is walked,
// the layer drawn at each level's scale (no sheet opens: no sheet opener is bound) and its names tested.
#include "fuzz/FuzzMap.h"
#include "fuzz/FuzzTarget.h"

#include "display/DGBroker_View.h"
#include "formats/rgt/KnGds.h"
#include "formats/rgt/RegvGds.h"
#include "foundation/DSysUtil_Text.h" // BufToHex

#include <string>
#include <vector>

namespace tarvo::fuzz {
namespace {

constexpr size_t MaxInput = 256 * 1024;

void WalkLevels(TRegVykGds& g, TFuzzMap& map) {
    for (int32_t i = 0; i < g.LvlCount(); ++i) {
        for (const TKnRegVykM& v : g.LvlVyk(i)) {
            g.TestSourceName(g.VykPath(i, v));
            TObjSelect o;
            o.Source = g.GdsHandle();
            o.Data.IDO4 = v.Vyk.MapID * 1000;
            o.Data.SetIPoz(v.Vyk.MapID);
            std::vector<std::string> lines;
            g.SelObjInfo(o);
            g.SelObjList(o, lines);
        }
        const int32_t mer = g.LvlMaxMer(i);
        map.View().FQScale = mer > 1 ? 1.0 / (mer - 1) : 1;
        map.Draw(g);
    }
}

void ReadRegister(const uint8_t* data, size_t size) {
    if (size > MaxInput)
        return;
    const std::string file = WriteFuzzFile("fuzz.RGT", data, size);
    TFuzzMap map;
    WalkLevels(static_cast<TRegVykGds&>(map.Adopt(TRegvGds::CreateObj(&map.Broker(), file, 64))), map);
}

void ReadSet(const uint8_t* data, size_t size) {
    if (size > MaxInput)
        return;
    const std::string file = WriteFuzzFile("fuzz.VRG", data, size);
    TFuzzMap map;
    WalkLevels(static_cast<TRegVykGds&>(map.Adopt(TGDSKn::CreateObj(&map.Broker(), file, 64))), map);
}

std::string Hex(const std::vector<uint8_t>& b) {
    return BufToHex(b.data(), uint16_t(b.size()));
}

std::vector<std::string> RegisterSeeds() {
    return {"[INIT]\r\nVYKLVL=2\r\n[VYKRESY_0]\r\nNAME=Detail\r\nMAXMER=5000\r\nCOUNT=2\r\nVYK_0=a."
            "dgn\r\nVYK_1=b.qyd\r\n"
            "[VYKRESY_1]\r\nVYK_DIR=prehled\r\nMAXMER=50000\r\nCOUNT=0\r\n",
            "[INIT]\r\nVYKLVL=1\r\nVYK_DIR=..\\x\r\n[VYKRESY_0]\r\nCOUNT=1\r\nVYK_0=..\\x.dgn\r\n"};
}

std::vector<std::string> SetSeeds() {
    std::vector<uint8_t> lvl(76, 0), vyk(92, 0);
    lvl[4] = 0x88, lvl[5] = 0x13;   // MaxMer 5000
    lvl[24] = 0xF0, lvl[31] = 0x3F; // X2 = 1
    vyk[0] = 5;
    vyk[4] = 5, vyk[5] = 'L', vyk[6] = 'h', vyk[7] = 'o', vyk[8] = 't', vyk[9] = 'a';
    vyk[36] = 5, vyk[37] = 'a', vyk[38] = '.', vyk[39] = 'd', vyk[40] = 'g', vyk[41] = 'n';
    const std::string head = "[INIT]\r\nDB_DIR=db\r\nVYK_DIR=\r\nDGN_ENTITY=3\r\nUSERFEAT=u.txt\r\n";
    return {head + "VYKLVL=2\r\n[VYKRESY_0]\r\nVYK_LVL=" + Hex(lvl) + "\r\nCOUNT=1\r\nVYK_1=" + Hex(vyk) +
                "\r\n[VYKRESY_1]\r\nVYK_LVL=0100\r\nMAXMER=50000\r\nCOUNT=1\r\nVYK_1=" + Hex(vyk) + "\r\n",
            head + "VYKLVL=1\r\n[VYKRESY_0]\r\nVYK_LVL=zz\r\nCOUNT=1\r\nVYK_1=G1\r\n"};
}

TARVO_FUZZ_TARGET("Rgt", ReadRegister, RegisterSeeds);
TARVO_FUZZ_TARGET("Vrg", ReadSet, SetSeeds);

} // namespace
} // namespace tarvo::fuzz
