// The definition points of the work database as own-format drawings: the outside sample Export_vse and
// small databases built in code.
#include "cadastre/window/EnHledAdo_DefBod.h"

#include "cadastre/db/tests/KnTestDb.h"
#include "cadastre/window/tests/OneArea.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/PrehledKU.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/tests/TestFolders.h"
#include "dgn/model/DgnObjN.h"
#include "foundation/DStream.h" // fmOpenRead
#include "platform/Db.h"
#include "platform/Files.h"
#include "store/FeatObj.h" // TFeatureDgn
#include "store/DWorkLyx_Repos.h"
#include "store/tests/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <map>
#include <set>
#include <regex>

namespace tarvo::test {
namespace {

// The parcel groups' features of the catalogue: the names the loader looks for, numbered 20 + group.
std::vector<TFeatureRec> GroupFeatures() {
    static const char* names[] = {"Parcela staveb.",  "Parcela pozem.",    "Evid.nemovitostí",
                                  "PK parc.staveb.",  "PK parc.pozem.",    "Příděl staveb.",
                                  "Příděl pozem.",    "Jiné KU staveb.",   "Jiné KU pozem.",
                                  "Jiné KU GP stav.", "Jiné KU GP pozem.", "Jiné KU EN"};
    std::vector<TFeatureRec> f;
    for (uint16_t g = 1; g <= 12; ++g)
        f.push_back(Feature(uint16_t(20 + g), Fea_Centr, names[g - 1]));
    return f;
}

// The program's catalogue in an installation folder of the test's own, and the work folder.
struct TInstalled {
    TTestDir Dir;
    std::string Before = FilesCtx().DefaultInstallDirs, TempBefore = FilesCtx().TempDir;
    TInstalled() {
        const TBuf body = CatalogueBodyOf(GroupFeatures());
        Dir.Write("inst/LyxFeat.bin", std::string(body.begin(), body.end()));
        FilesCtx().DefaultInstallDirs = Dir.Path + "/inst";
        FilesCtx().TempDir = Dir.Dir("tmp") + "/";
    }
    ~TInstalled() {
        FilesCtx().DefaultInstallDirs = Before;
        FilesCtx().TempDir = TempBefore;
    }
    std::string Catalogue() const { return Dir.Path + "/inst/LyxFeat.bin"; }
    // The program's conversion table of the definition points into DGN, with the seed it names.
    void Prevod() const {
        Dir.Dir("inst/DIKAT");
        std::filesystem::copy_file(TARVO_SQLVFK "/../DefBod.FED", Dir.Path + "/inst/DefBod.FED");
        std::filesystem::copy_file(TARVO_PROGRAM_DIR "/DIKAT/SDMAPM2D.DGN",
                                   Dir.Path + "/inst/DIKAT/SDMAPM2D.DGN");
    }
};

// The texts of a DGN drawing with their level and colour: "text level colour".
std::multiset<std::string> Texts(const std::string& file) {
    TDgnObj d(file, fmOpenRead | fmShareDenyNone, nullptr);
    std::multiset<std::string> t;
    for (int32_t i = 1; i <= d.CountRec(); ++i)
        if (d.GetElement(i, d.Elem) && d.Elem.ElTyp == 17)
            t.insert(d.GetTxtText(d.Elem) + " " + std::to_string(d.Elem.ElLev) + " " +
                     std::to_string(d.GetElColor()));
    return t;
}

// The centroids of the drawing opened anew, counted by feature.
std::map<uint16_t, int32_t> Centroids(const std::string& file) {
    const std::unique_ptr<TLyxRepos> r = TLyxRepos::Create(file, omRead);
    std::map<uint16_t, int32_t> n;
    r->StartObjekty(NoLimits(), true, r->wSt);
    while (r->NextObjektRO(r->wSt))
        if (TypeCode(r->wSt.ActObj->TypEl()) == 116)
            ++n[r->wSt.ActObj->IdfEl()];
    return n;
}

int32_t Sum(const std::map<uint16_t, int32_t>& m) {
    int32_t s = 0;
    for (const auto& [k, v] : m)
        s += v;
    return s;
}

// What the folder holds besides the database.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> n;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
}

TEST(DefBodExportVse, ADrawingPerAreaWithACentroidPerDefinitionPoint) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    const TInstalled inst;
    TTestDir dir;
    EXPECT_EQ(ZapisDefBod(ExportVseDb(), dir.Path, false), 2);
    // The count of the valid parcels' definition points, by a query of the test's own.
    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement count = db.Prepare("SELECT COUNT(*) FROM PAR, OBDEBO WHERE OBDEBO.PAR_ID = PAR.ID "
                                              "AND PAR.STAV_DAT < 1 AND PAR.KATUZE_KOD = 693936");
    ASSERT_TRUE(count.Step());
    const std::map<uint16_t, int32_t> c = Centroids(dir.Path + "/DB_693936.qyd2");
    EXPECT_EQ(Sum(c), count.ColumnInt64(0));
    EXPECT_EQ(c, (std::map<uint16_t, int32_t>{{21, 61}, {22, 554}}));
    EXPECT_EQ(Sum(Centroids(dir.Path + "/DB_654205.qyd2")), 3);

    // "Bez DKM": every parcel of 693936 has its label in the map, those of 654205 none.
    TTestDir bez;
    EXPECT_EQ(ZapisDefBod(ExportVseDb(), bez.Path, true), 1);
    EXPECT_FALSE(std::filesystem::exists(bez.Path + "/DB_693936.qyd2"));
    EXPECT_EQ(Sum(Centroids(bez.Path + "/DB_654205.qyd2")), 3);

    // An area the overview knows is named by its district and serial number.
    TOneArea overview;
    SetPrehledKU(&overview);
    const bool written = ZapisDefBodKU(ExportVseDb(), 693936, bez.Path, false, inst.Catalogue());
    SetPrehledKU(nullptr);
    ASSERT_TRUE(written);
    EXPECT_EQ(Sum(Centroids(bez.Path + "/DB_3703_007.qyd2")), 615);
    const std::unique_ptr<TLyxRepos> known = TLyxRepos::Create(bez.Path + "/DB_3703_007.qyd2", omRead);
    EXPECT_EQ(known->Hdr0.KATUZE_KOD, 693936);
    EXPECT_EQ(known->Hdr0.hdrM.En_KU, 7);
}

TEST(DefBodExportVse, DgnTextsPerAreaAlsoAsAnOutsideReaderSeesThem) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    const TInstalled inst;
    inst.Prevod();
    const std::unique_ptr<TFeatureDgn> prevod = DefBodPrevod();
    TTestDir dir;
    EXPECT_EQ(ZapisDefBodDgn(ExportVseDb(), dir.Path, false, *prevod), 2);
    const std::string dgn = dir.Path + "/DB_693936.dgn";
    const std::multiset<std::string> t = Texts(dgn);
    EXPECT_EQ(t.size(), 615u);
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& s) { return s.find('/') != s.npos; }),
              419);
    EXPECT_EQ(Texts(dir.Path + "/DB_654205.dgn").size(), 3u);
    TTestDir bez;
    EXPECT_EQ(ZapisDefBodDgn(ExportVseDb(), bez.Path, true, *prevod), 1);
    EXPECT_FALSE(std::filesystem::exists(bez.Path + "/DB_693936.dgn"));

    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no gdal-bin";
    const std::string out = dir.Path + "/ogr.txt";
    ASSERT_EQ(std::system(("ogrinfo -al '" + dgn + "' > '" + out + "' 2>&1").c_str()), 0);
    const std::string info = platform::ReadWholeFile(out);
    const std::regex text(R"(Text \(String\) = (\S+))");
    int32_t texts = 0, subdivided = 0;
    for (auto it = std::sregex_iterator(info.begin(), info.end(), text); it != std::sregex_iterator(); ++it) {
        ++texts;
        subdivided += (*it)[1].str().find('/') != std::string::npos;
    }
    EXPECT_EQ(texts, 615);
    EXPECT_EQ(subdivided, 419);
}

// A database built in code: labelled and cancelled parcels, an area without definition points, and the
// failures that must leave the folder as it was.
TEST(DefBodWorkDb, LabelledParcelsAreasWithoutPointsAndFailures) {
    TBuiltDb b("CREATE TABLE KATUZE (KOD INTEGER);"
               "CREATE TABLE PAR (ID INTEGER, STAV_DAT INTEGER, KATUZE_KOD INTEGER, ZDPAZE_KOD INTEGER, "
               "DRUH_CISLOVANI_PAR INTEGER, KMENOVE_CISLO_PAR INTEGER, PODDELENI_CISLA_PAR INTEGER, "
               "KATUZE_KOD_PUV INTEGER, DRUPOZ_KOD INTEGER);"
               "CREATE TABLE OBDEBO (PAR_ID INTEGER, SOURADNICE_Y REAL, SOURADNICE_X REAL);"
               "CREATE TABLE OP (ID INTEGER, PAR_ID INTEGER);"
               "INSERT INTO KATUZE VALUES (700001), (700002);"
               // 3 has a label, 4 is cancelled; 700002's parcel has no definition point.
               "INSERT INTO PAR VALUES (1, 0, 700001, NULL, 1, 10, 0, NULL, 13), (2, 0, 700001, NULL, 2, 11, "
               "2, NULL, 2),"
               "(3, 0, 700001, NULL, 2, 12, 0, NULL, 13), (4, 1, 700001, NULL, 2, 13, 0, NULL, 2),"
               "(5, 0, 700002, NULL, 2, 14, 0, NULL, 2);"
               "INSERT INTO OBDEBO VALUES (1, 700000, 1100000), (2, 700010, 1100010), (3, 700020, 1100020),"
               "(4, 700030, 1100030);"
               "INSERT INTO OP VALUES (1, 3);");
    const TInstalled inst;
    TTestDir dir;
    EXPECT_EQ(ZapisDefBod(b.File, dir.Path, false), 1);
    EXPECT_EQ(Centroids(dir.Path + "/DB_700001.qyd2"), (std::map<uint16_t, int32_t>{{21, 2}, {22, 1}}))
        << "a land parcel of land kind 13 as a building parcel";
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/DB_700002.qyd2"));
    TTestDir bez;
    EXPECT_EQ(ZapisDefBod(b.File, bez.Path, true), 1);
    EXPECT_EQ(Centroids(bez.Path + "/DB_700001.qyd2"), (std::map<uint16_t, int32_t>{{21, 1}, {22, 1}}))
        << "the labelled parcel left out";

    // A catalogue that cannot be read: the drawing written before stays byte for byte, nothing is left aside.
    const std::vector<std::string> before = Names(bez.Path);
    const std::string old = TTestDir::Read(bez.Path + "/DB_700001.qyd2");
    EXPECT_THROW(ZapisDefBodKU(b.File, 700001, bez.Path, false, bez.Path + "/none.bin"), std::exception);
    EXPECT_EQ(TTestDir::Read(bez.Path + "/DB_700001.qyd2"), old);
    EXPECT_EQ(Names(bez.Path), before);

    // Into DGN: the group's level and colour, the first record's colour for land kind 13; "Bez DKM".
    inst.Prevod();
    const std::unique_ptr<TFeatureDgn> prevod = DefBodPrevod();
    EXPECT_EQ(ZapisDefBodDgn(b.File, dir.Path, false, *prevod), 1);
    EXPECT_EQ(Texts(dir.Path + "/DB_700001.dgn"),
              (std::multiset<std::string>{"10 1 3", "11/2 2 0", "12 2 3"}));
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/DB_700002.dgn"));
    EXPECT_EQ(ZapisDefBodDgn(b.File, bez.Path, true, *prevod), 1);
    EXPECT_EQ(Texts(bez.Path + "/DB_700001.dgn"), (std::multiset<std::string>{"10 1 3", "11/2 2 0"}));

    // A table whose seed is not there, and no table.
    inst.Dir.Write("inst/DefBod.FED", "[INIT]\r\nSEEDNAME=nic.dgn\r\n");
    for (const char* message : {"Nebyl zadán DGN SEED !", "Nenalezen popis převodu DefBod.FED"}) {
        try {
            DefBodPrevod();
            ADD_FAILURE() << message;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), message);
        }
        std::filesystem::remove(inst.Dir.Path + "/inst/DefBod.FED");
    }

    // Without the program's catalogue nothing is written.
    TTestDir none;
    FilesCtx().DefaultInstallDirs = none.Path;
    try {
        ZapisDefBod(b.File, none.Path, false);
        ADD_FAILURE() << "no catalogue";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Nenalezen soubor\rLyxFeat.bin");
    }
    EXPECT_TRUE(Names(none.Path).empty());
}

} // namespace
} // namespace tarvo::test
