// The comparison against python3 on outside data: the survey points of the VFK sample as a 15-digit list
// with heights, and a copy of it that python3 makes with 200 points moved by known offsets; the GAD DTM
// pairs, their differences and the report's statistics are python's.
#include "pointlists/SezSrov.h"

#include "SezVfkSobr.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "pointlists/SezObj0.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace tarvo::test {
namespace {

using SezSrovOracle = SezFixture;

// The list of a CSV of "kat,zpmz,cb,y,x,z" lines written by the list's own kind.
std::unique_ptr<TXyzObj0> ListOf(const std::string& csv, const std::string& name) {
    std::string lok = "Praha";
    uint8_t orez = 0;
    auto l = CreateSezObj(name, fmCreate, lok, orez, 8, 0, {});
    std::ifstream in(csv);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = CsvFields(line);
        if (f.size() != 6)
            continue;
        TDSezRec_2 b;
        InitBodrs(b);
        b.CbN.SetC15(MakeCisloBoduM(std::stoi(f[0]), 0, std::stoi(f[1]), uint16_t(std::stoi(f[2]))));
        b.XY = {std::stod(f[4]), std::stod(f[3])};
        b.Z = std::stod(f[5]);
        b.BStatS = bsXY | bsZ;
        EXPECT_EQ(l->PutBod(b), 0) << line;
    }
    return l;
}

std::string Output(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    return out;
}

TEST_F(SezSrovOracle, GadDtmPairsAndStatisticsOfTheSample) {
    const TSobrXY15 s = ZapisSobrXY15(FTemp.Root.Path);
    if (s.Name.empty())
        GTEST_SKIP() << s.Skip;
    const std::string dir = FTemp.Root.Path;
    // Heights for every point, 200 points moved in list 2; the pairs of list 1 (the moved copy, given
    // second with the same count) within 0.23 m of list 2, as the comparison takes them, and the statistics.
    const std::string py = R"PY(
import csv, math, sys
d = sys.argv[1]
rows = [r for r in csv.DictReader(open(d + '/sobr.csv')) if r['KATUZE_KOD']]
a, b = [], []
for i, r in enumerate(rows):
    y, x = float(r['SOURADNICE_Y']), float(r['SOURADNICE_X'])
    z = round(300 + (i % 97) * 0.011, 3)
    a.append((r['KATUZE_KOD'], r['CISLO_ZPMZ'], r['CISLO_BODU'], y, x, z))
    dy, dx, dz = (0.0, 0.0, 0.0) if i % 27 or i >= 27 * 200 else (((i // 27) % 7 - 3) * 0.02, ((i // 27) % 5 - 2) * 0.03, ((i // 27) % 9 - 4) * 0.05)
    b.append((r['KATUZE_KOD'], r['CISLO_ZPMZ'], r['CISLO_BODU'], round(y + dy, 3), round(x + dx, 3), round(z + dz, 3)))
for name, l in (('a', a), ('b', b)):
    with open(d + '/' + name + '.csv', 'w') as f:
        for p in l:
            f.write('%s,%s,%s,%.3f,%.3f,%.3f\n' % p)
n = 0; sx = sy = sxy = sz = 0.0
for p1 in b:
    for p2 in a:
        ddy, ddx = p2[3] - p1[3], p2[4] - p1[4]
        if abs(ddy) > 0.23 or abs(ddx) > 0.23:
            continue
        dd = math.hypot(ddy, ddx)
        if dd > 0.23:
            continue
        n += 1; sx += ddx * ddx; sy += ddy * ddy; sxy += dd * dd; sz += (p2[5] - p1[5]) ** 2
print(n, math.sqrt(sx / n), math.sqrt(sy / n), math.sqrt(sxy / n), math.sqrt(sz / n))
)PY";
    { std::ofstream(dir + "/srov.py") << py; }
    std::istringstream expected(Output("python3 '" + dir + "/srov.py' '" + dir + "'"));
    int32_t n = 0;
    double sx = 0, sy = 0, sxy = 0, sh = 0;
    ASSERT_TRUE(expected >> n >> sx >> sy >> sxy >> sh) << "python3 ran";
    auto a = ListOf(dir + "/a.csv", dir + "/a.XY15");
    auto b = ListOf(dir + "/b.csv", dir + "/b.XY15");
    TSezSrov srov(*a, *b);
    ASSERT_EQ(srov.Se1, b.get());
    TSrovPodminky p;
    p.GadOdchylkaZ = false;
    srov.Porovnej(p);
    EXPECT_EQ(srov.Count(), n);
    const std::string report = dir + "/a_dif.txt";
    srov.Uloz(report);
    std::ifstream in(report, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string utf8 = AnsiToUtf8(text.str());
    auto value = [&utf8](const std::string& key) {
        const size_t at = utf8.find(key);
        return at == std::string::npos ? -1.0 : std::stod(utf8.substr(at + key.size()));
    };
    EXPECT_NEAR(value("Sx="), sx, 0.0005);
    EXPECT_NEAR(value("Sy="), sy, 0.0005);
    EXPECT_NEAR(value("Sxy="), sxy, 0.0005);
    EXPECT_NEAR(value("Sh="), sh, 0.0005);
}

} // namespace
} // namespace tarvo::test
