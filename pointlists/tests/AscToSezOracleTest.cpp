// The survey points of the outside VFK sample through the coordinate import, under the CTest label
// "oracle": GDAL's converter writes the SOBR block as CSV, Python's csv module turns it into a free-format
// text, a CSV of the list's layout and (through ogr2ogr -sql) a dBASE table with the reader's field
// names; each is imported into an empty 12-digit .XYZ2 and read back by a reader of Python's own.
#include "pointlists/AscToSez.h"

#include "SezTestKit.h"
#include "cadastre/vfk/tests/VfkTestData.h"
#include "foundation/DStream.h"
#include "foundation/DStream_TxFile.h"
#include "platform/Dbf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvo::test {
namespace {

// 12-digit numbers from a territory part per cadastral area (10, 20, ... in the areas' order), the sketch
// and the point number; the four points without an area are left out.
constexpr const char* Priprava = R"(import csv, sys
src, d = sys.argv[1], sys.argv[2]
rows = [r for r in csv.DictReader(open(src)) if r['KATUZE_KOD']]
ku = {k: 10 * (i + 1) for i, k in enumerate(sorted({r['KATUZE_KOD'] for r in rows}))}
with open(d + '/body.txt', 'w', newline='') as t, open(d + '/body.csv', 'w', newline='') as c, \
     open(d + '/prep.csv', 'w', newline='') as p, open(d + '/zdroj.txt', 'w') as z:
    c.write('Cislo;Y;X;Z;KK;Met;Atr;Kod;Ypol;Xpol;Zpol;KKpol;Poznamka\r\n')
    w = csv.writer(p)
    w.writerow(['PORCIS', 'ZBP', 'ZPMZ', 'CISLO', 'Y', 'X', 'Z', 'TRIDA', 'DATUM'])
    for r in rows:
        k, n, b = ku[r['KATUZE_KOD']], int(r['CISLO_ZPMZ'] or 0), int(r['CISLO_BODU'])
        num = '%04d%04d%04d' % (k, n, b)
        y, x = r['SOURADNICE_Y'], r['SOURADNICE_X']
        t.write('%s %s %s\r\n' % (num, y, x))
        c.write('%s;%s;%s;;;;;;;;;;\r\n' % (num, y.replace('.', ','), x.replace('.', ',')))
        w.writerow([k // 10, 0, n, b, y, x, '', 3, '20240315'])
        z.write('%d %d %d %s %s\n' % (k, n, b, y, x))
)";

// The records of an .XYZ2 file: the 512-byte header (rounding at byte 18, the reduction point at 20),
// records of 67 bytes (the number at 9, the image point at 41), each written as "ku na bo a b".
constexpr const char* Ctenar = R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
orez = data[18]
red = struct.unpack_from('<dd', data, 20)
div = [0.001, 0.01, 0.1, 1.0][orez]
out = open(sys.argv[2], 'w')
for o in range(512, len(data) - 66, 67):
    rtyp, = struct.unpack_from('<H', data, o)
    if rtyp & 0x8000:
        continue
    ku, na, bo = struct.unpack_from('<HHH', data, o + 13)
    a, b = struct.unpack_from('<ii', data, o + 41)
    out.write('%d %d %d %.3f %.3f\n' % (ku, na, bo, red[0] + a * div, red[1] + b * div))
)";

struct TBodZ {
    double Y = 0, X = 0;
};
using TBody = std::map<std::tuple<int, int, int>, TBodZ>;

TBody Nacti(const std::string& f, bool zdroj) {
    TBody m;
    std::ifstream in(f);
    int ku = 0, na = 0, bo = 0;
    double a = 0, b = 0;
    while (in >> ku >> na >> bo >> a >> b)
        m[{ku, na, bo}] = zdroj ? TBodZ{a, b} : TBodZ{b, a}; // the reader gives the image point as X, Y
    return m;
}

class AscToSezOracle : public SezFixture {
protected:
    std::vector<std::string> Radky(const std::string& f) {
        TEFileStream fs(f, fmOpenRead | fmShareDenyNone);
        TLstTxtStream ss(fs);
        ss.NaplnLPtr();
        std::vector<std::string> r;
        for (int32_t i = 1; i <= ss.Count(); ++i)
            r.push_back(ss.GetLine(i));
        return r;
    }
    // The list written by one reader and read back by Python: its points.
    TBody Importuj(const std::string& jm, const std::function<void(TAscToSez&)>& cti) {
        const std::string name = Path(jm + ".XYZ2");
        {
            std::string lok = "Praha";
            uint8_t orez = 0;
            auto l = CreateSezObj(name, fmCreate, lok, orez, 7, 0, {});
            TAscToSez a(*l);
            a.Volby.BlizkeSeznam = a.Volby.BlizkeVstup = false;
            cti(a);
            EXPECT_EQ(a.ErrRad, 0) << jm;
            EXPECT_EQ(a.ZapisDat({}, jm, false).Text, "Vloženo 5434  Přepsáno 0 Duplicita 0 bodů") << jm;
        }
        const std::string out = Path(jm + ".out");
        const std::string cmd = "python3 '" + Path("ctenar.py") + "' '" + name + "' '" + out + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        return Nacti(out, false);
    }
};

TEST_F(AscToSezOracle, TheSurveyPointsOfTheSampleEnterAListFromTextCsvAndDbase) {
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v ogr2ogr >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogr2ogr or python3";
    const std::string vfk = UnzipExportVse(FTemp.Root.Path);
    if (vfk.empty())
        GTEST_SKIP() << "no outside test data";
    const std::string d = FTemp.Root.Path;
    std::ofstream(Path("priprava.py")) << Priprava;
    std::ofstream(Path("ctenar.py")) << Ctenar;
    std::string cmd =
        "ogr2ogr -f CSV '" + Path("sobr.csv") + "' '" + vfk +
        "' SOBR -select KATUZE_KOD,CISLO_ZPMZ,CISLO_BODU,SOURADNICE_Y,SOURADNICE_X >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    cmd = "python3 '" + Path("priprava.py") + "' '" + Path("sobr.csv") + "' '" + d + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    cmd = "ogr2ogr -f 'ESRI Shapefile' '" + Path("body.dbf") + "' '" + Path("prep.csv") +
          "' -sql \"SELECT CAST(PORCIS AS INTEGER(6)) AS PORCIS, CAST(ZBP AS INTEGER(6)) AS ZBP, "
          "CAST(ZPMZ AS INTEGER(6)) AS ZPMZ, CAST(CISLO AS INTEGER(6)) AS CISLO, CAST(Y AS NUMERIC(12,2)) AS "
          "Y, "
          "CAST(X AS NUMERIC(12,2)) AS X, CAST(Z AS NUMERIC(8,2)) AS Z, CAST(TRIDA AS INTEGER(2)) AS TRIDA, "
          "DATUM FROM prep\" >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const TBody zdroj = Nacti(Path("zdroj.txt"), true);
    ASSERT_EQ(zdroj.size(), 5434u);

    const auto stejne = [&zdroj](const TBody& b, const char* jm) {
        ASSERT_EQ(b.size(), zdroj.size()) << jm;
        int spatne = 0;
        for (const auto& [cb, p] : zdroj) {
            const auto it = b.find(cb);
            if (it == b.end() || std::fabs(it->second.Y - p.Y) > 0.01 || std::fabs(it->second.X - p.X) > 0.01)
                ++spatne;
        }
        EXPECT_EQ(spatne, 0) << jm;
    };
    const std::vector<std::string> txt = Radky(Path("body.txt"));
    const std::vector<std::string> csv = Radky(Path("body.csv"));
    const auto radka = [](const std::vector<std::string>& r) {
        return [&r](int32_t i) { return r[size_t(i - 1)]; };
    };
    stejne(Importuj("txt",
                    [&](TAscToSez& a) {
                        a.Volby.Poradi = 7;
                        a.AnalVolny(radka(txt), int32_t(txt.size()));
                    }),
           "text");
    stejne(Importuj("csv",
                    [&](TAscToSez& a) {
                        std::string chyba;
                        ASSERT_TRUE(a.TestCsv(radka(csv), int32_t(csv.size()), chyba)) << chyba;
                        a.AnalCsv(radka(csv), int32_t(csv.size()));
                    }),
           "csv");
    stejne(Importuj("dbf",
                    [&](TAscToSez& a) {
                        platform::TDbfTable t(Path("body.dbf"));
                        ASSERT_EQ(a.TestDbf(t), "");
                        a.AnalDbf(t);
                    }),
           "dbf");
}

} // namespace
} // namespace tarvo::test
