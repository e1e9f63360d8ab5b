// The area export of the outside VFK sample's drawing: every parcel area written carries the number of a
// parcel of the cadastral area as GDAL's VFK driver reads the file (ogrinfo, its SQLite dialect).
#include "export/drawing/LyxAreal.h"

#include "areas/tests/ExportVseDrawing.h"
#include "cadastre/db/tests/KnTestDb.h" // GdalVfkRows
#include "foundation/DSysUtil_Parcels.h"
#include "store/DWorkLyx_Repos.h"

#include <cstdlib>
#include <set>

namespace tarvo::test {
namespace {

// "st. " for building parcels, the stem number and "/" with the subdivision.
std::string Oznaceni(bool stavebni, int64_t kmen, int64_t pod) {
    return (stavebni ? "st. " : "") + std::to_string(kmen) + (pod ? "/" + std::to_string(pod) : "");
}

// The parcels of the cadastral area in the file as GDAL reads them.
std::set<std::string> GdalParcely(const std::string& folder) {
    std::set<std::string> parcely;
    for (const std::vector<std::string>& f :
         GdalVfkRows(folder, "SELECT DRUH_CISLOVANI_PAR AS D, KMENOVE_CISLO_PAR AS K, PODDELENI_CISLA_PAR AS P "
                             "FROM PAR WHERE KATUZE_KOD = 693936"))
        if (f.size() == 3)
            parcely.insert(Oznaceni(f[0] == "1", std::stoll(f[1]), f[2].empty() ? 0 : std::stoll(f[2])));
    return parcely;
}

using ExportVseAreal = ExportVseDrawingTest;

TEST_F(ExportVseAreal, EveryWrittenParcelIsAParcelOfTheArea) {
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v ogr2ogr >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogr2ogr";
    const std::set<std::string> gdal = GdalParcely(Root.Dir("gdal"));
    ASSERT_FALSE(gdal.empty());
    const std::string out = Path("vse.Qyo2");
    TExpArealVolby v;
    v.DalsiKresba = false;
    std::vector<std::string> radky;
    TExpLyxAreal(*G).Export(out, v, radky);
    ASSERT_FALSE(radky.empty());
    auto r = TLyxRepos::Create(out, omRead);
    TElemObj el(r.get(), Full(17));
    int32_t psane = 0;
    std::vector<std::string> cizi;
    for (int32_t n = 1; n <= r->Count(); ++n) {
        // The boundary areas (colour 9) go out too when they differ from the parcels.
        if (!r->ReadElInd(n, el) || (TypeCode(el.eh().Typ) != 114 && TypeCode(el.eh().Typ) != 123) ||
            el.ColEl() == 9)
            continue;
        TNParCisRec cc;
        el.ToNParCisRec(cc);
        const TParCisVFKA p = NParCisToVfkA(cc);
        const std::string o = Oznaceni(p.SK12 == 1, p.PC, p.POD);
        ++psane;
        if (!gdal.count(o))
            cizi.push_back(o);
    }
    EXPECT_TRUE(cizi.empty()) << ::testing::PrintToString(cizi);
    EXPECT_EQ(radky[0], "Parcely: " + std::to_string(psane)) << "every area of the parcels is written";
    EXPECT_GT(psane, 600);
}

} // namespace
} // namespace tarvo::test
