// The survey points (SOBR) of the outside VFK sample that have a cadastral area, read by GDAL's
// converter (gdal-bin) and written as a 15-digit list by the list's own kind: for the checks that run
// under the CTest label "oracle".
#pragma once

#include "SezTestKit.h"
#include "cadastre/vfk/tests/VfkTestData.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace tarvo::test {

struct TSobrXY15 {
    std::string Name;                        // the list written, "" when skipped
    std::string Skip;                        // why the check cannot run here
    std::vector<std::array<int32_t, 3>> Body; // territory, survey record and point of every row written
};

inline TSobrXY15 ZapisSobrXY15(const std::string& folder) {
    TSobrXY15 r;
    if (std::getenv("TARVO_ORACLE") == nullptr)
        return r.Skip = "outside checks run under the label oracle", r;
    if (std::system("command -v ogr2ogr >/dev/null 2>&1") != 0)
        return r.Skip = "no ogr2ogr", r;
    const std::string vfk = UnzipExportVse(folder);
    if (vfk.empty())
        return r.Skip = "no outside test data", r;
    const std::string csv = folder + "/sobr.csv";
    const std::string cmd = "ogr2ogr -f CSV '" + csv + "' '" + vfk +
                            "' SOBR -select KATUZE_KOD,CISLO_ZPMZ,CISLO_BODU,SOURADNICE_Y,SOURADNICE_X,KODCHB_KOD "
                            ">/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        ADD_FAILURE() << "ogr2ogr failed";
        return r;
    }
    const std::string name = folder + "/sobr.XY15";
    std::string lok = "Praha";
    uint8_t orez = 0;
    auto l = CreateSezObj(name, fmCreate, lok, orez, 8, 0, {});
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(CsvFields(line), (std::vector<std::string>{"KATUZE_KOD", "CISLO_ZPMZ", "CISLO_BODU", "SOURADNICE_Y",
                                                         "SOURADNICE_X", "KODCHB_KOD"}));
    while (std::getline(in, line)) {
        const std::vector<std::string> f = CsvFields(line);
        if (f.size() != 6 || f[0].empty())
            continue; // a point without a cadastral area
        TDSezRec_2 b;
        InitBodrs(b);
        const std::array<int32_t, 3> c{std::stoi(f[0]), std::stoi(f[1]), std::stoi(f[2])};
        b.CbN.SetC15(MakeCisloBoduM(c[0], 0, c[1], uint16_t(c[2])));
        b.XY = {std::stod(f[4]), std::stod(f[3])};
        b.KK.K_O = int8_t(f[5].empty() ? 0 : std::stoi(f[5]));
        b.BStatS = bsXY;
        EXPECT_EQ(l->PutBod(b), 0) << line;
        r.Body.push_back(c);
    }
    r.Name = name;
    return r;
}

} // namespace tarvo::test
