// The survey points of the outside VFK sample, read by GDAL's converter (gdal-bin) under the CTest label
// "oracle", written as a 15-digit list and opened as a map layer: every point with a cadastral area is
// counted and the layer's extent is the one GDAL reports for the block.
#include "pointlists/DGdsSez1.h"

#include "SezTestKit.h"
#include "cadastre/vfk/tests/VfkTestData.h"
#include "pointlists/SezXYZ0_Seznamy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvo::test {
namespace {

// The fields of a CSV line of plain numbers, quotes removed.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> f;
    std::string cur;
    for (char c : line) {
        if (c == ',') {
            f.push_back(cur);
            cur.clear();
        } else if (c != '"' && c != '\r') {
            cur += c;
        }
    }
    f.push_back(cur);
    return f;
}

class SezVfkOracle : public SezFixture {};

TEST_F(SezVfkOracle, TheSurveyPointsOfTheSampleExportOpenAsALayerOfTheirExtent) {
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v ogr2ogr >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogr2ogr";
    const std::string vfk = UnzipExportVse(FTemp.Root.Path);
    if (vfk.empty())
        GTEST_SKIP() << "no outside test data";
    const std::string csv = Path("sobr.csv");
    const std::string cmd = "ogr2ogr -f CSV '" + csv + "' '" + vfk +
                            "' SOBR -select KATUZE_KOD,CISLO_ZPMZ,CISLO_BODU,SOURADNICE_Y,SOURADNICE_X,KODCHB_KOD "
                            ">/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    const std::string name = Path("sobr.XY15");
    int32_t written = 0;
    {
        std::string lok = "Praha";
        uint8_t orez = 0;
        auto l = CreateSezObj(name, fmCreate, lok, orez, 8, 0, {});
        ASSERT_NE(l, nullptr);
        std::ifstream in(csv);
        std::string line;
        std::getline(in, line);
        ASSERT_EQ(Fields(line), (std::vector<std::string>{"KATUZE_KOD", "CISLO_ZPMZ", "CISLO_BODU", "SOURADNICE_Y",
                                                          "SOURADNICE_X", "KODCHB_KOD"}));
        while (std::getline(in, line)) {
            const std::vector<std::string> f = Fields(line);
            if (f.size() != 6 || f[0].empty())
                continue; // a point without a cadastral area
            TDSezRec_2 b;
            InitBodrs(b);
            b.CbN.SetC15(MakeCisloBoduM(std::stoi(f[0]), 0, std::stoi(f[1]), uint16_t(std::stoi(f[2]))));
            b.XY = {std::stod(f[4]), std::stod(f[3])};
            b.KK.K_O = int8_t(f[5].empty() ? 0 : std::stoi(f[5]));
            b.BStatS = bsXY;
            ASSERT_EQ(l->PutBod(b), 0) << line;
            ++written;
        }
    }
    EXPECT_EQ(written, 5434);

    std::string lok;
    uint8_t orez = 0;
    TGdsSez0 layer(name, OpenRO, lok, orez, 0);
    ASSERT_EQ(layer.ErrorInfo(), 0);
    EXPECT_EQ(layer.CountEnt(), 5434);
    const TDRect e = layer.GetExtents();
    EXPECT_NEAR(e.Y1, 780217.48, 0.005);
    EXPECT_NEAR(e.Y2, 782953.33, 0.005);
    EXPECT_NEAR(e.X1, 1162277.87, 0.005);
    EXPECT_NEAR(e.X2, 1164474.82, 0.005);
}

} // namespace
} // namespace tarvo::test
