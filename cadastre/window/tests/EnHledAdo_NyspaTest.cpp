// The register-style parcel tables of the work database: the outside sample Export_vse and small
// databases built in code.
#include "cadastre/window/EnHledAdo_Nyspa.h"

#include "cadastre/db/tests/KnTestDb.h"
#include "cadastre/window/tests/OneArea.h"
#include "cadastre/parcel/DbfStruk.h"
#include "foundation/PrehledKU.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Db.h"
#include "platform/Dbf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace tarvo::test {
namespace {

// How many rows of the table hold each value of the field.
std::map<std::string, int> Counts(const platform::TDbfTable& t, const char* field) {
    std::map<std::string, int> n;
    const int32_t f = t.FieldIndex(field);
    for (uint32_t r = 0; f >= 0 && r < t.RecordCount(); ++r)
        ++n[t.AsString(r, f)];
    return n;
}

std::string Column(const platform::TDbfTable& t, uint32_t r, const char* field) {
    return t.AsString(r, t.FieldIndex(field));
}

TEST(NyspaCodes, ProtectionAndLandUseConversions) {
    const std::pair<int, int> ochrana[] = {{12, 200}, {19, 200}, {15, 300}, {18, 100}, {22, 10}, {24, 400},
                                           {25, 401}, {26, 20},  {27, 40},  {20, 0},   {1, 0}};
    for (const auto& [in, out] : ochrana)
        EXPECT_EQ(NyspaOchrana(in), out) << in;
    const std::pair<int, int> vyuziti[] = {{1, 12}, {3, 13}, {6, 111}, {12, 4}, {18, 36}, {27, 92}, {0, 0}, {28, 0}};
    for (const auto& [in, out] : vyuziti)
        EXPECT_EQ(NyspaVyuziti(in), out) << in;
}

TEST(NyspaExportVse, OneTablePerAreaInTheRegistersLayout) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    TTestDir dir;
    EXPECT_EQ(ZapisNyspa(ExportVseDb(), dir.Path, true), 2);
    const platform::TDbfTable t(dir.Path + "/NYSPA_693936.dbf");
    EXPECT_EQ(t.RecordCount(), 615u);
    const std::map<std::string, int> skup = Counts(t, "PARSKUP");
    EXPECT_EQ(skup.at("1"), 61);
    EXPECT_EQ(skup.at("2"), 554);
    // The sample's 91 protections of code 26 and 229 of code 27 lie in both areas.
    const std::map<std::string, int> ochrana = Counts(t, "NEMOCHR");
    EXPECT_EQ(ochrana.at("20"), 89);
    EXPECT_EQ(ochrana.at("40"), 228);
    EXPECT_EQ(Counts(t, "NEMVYUZ").at("400"), 58);
    const platform::TDbfTable other(dir.Path + "/NYSPA_654205.dbf");
    EXPECT_EQ(other.RecordCount(), 3u);
    EXPECT_EQ(Counts(other, "NEMOCHR").at("20"), 2);
    EXPECT_EQ(Counts(other, "NEMOCHR").at("40"), 1);

    // The layout of the register-style structure; the link columns in their forms.
    VytvorDbfNyspaSoubor(dir.Path + "/empty.dbf", NyspaMslink | NyspaKodPar);
    const platform::TDbfTable empty(dir.Path + "/empty.dbf");
    ASSERT_EQ(t.FieldCount(), empty.FieldCount());
    for (int32_t f = 0; f < t.FieldCount(); ++f) {
        EXPECT_EQ(t.Field(f).Name, empty.Field(f).Name);
        EXPECT_EQ(t.Field(f).Type, empty.Field(f).Type) << t.Field(f).Name;
        EXPECT_EQ(t.Field(f).Length, empty.Field(f).Length) << t.Field(f).Name;
    }
    EXPECT_EQ(t.FieldIndex("KATUZE"), -1);
    int subdivided = 0;
    for (uint32_t r = 0; r < t.RecordCount(); ++r) {
        const std::string g = Column(t, r, "PARSKUP"), n = Column(t, r, "PARCIS"), s = Column(t, r, "PARPOD");
        EXPECT_EQ(std::stoll(Column(t, r, "MSLINK")), std::stoll(g) * 100000000 + std::stoll(n) * 1000 + std::stoll(s));
        EXPECT_EQ(Column(t, r, "KOD_PAR"), s == "0" ? g + "_" + n : g + "_" + n + "/" + s);
        EXPECT_FALSE(Column(t, r, "PAR_ID").empty());
        subdivided += s != "0";
    }
    EXPECT_GT(subdivided, 0);

    // Without "+Par_ID" the link columns stay empty; an area the overview knows goes into its district.
    TOneArea overview;
    SetPrehledKU(&overview);
    const bool written = ZapisNyspaKU(ExportVseDb(), 693936, dir.Path, false);
    SetPrehledKU(nullptr);
    ASSERT_TRUE(written);
    const platform::TDbfTable d(dir.Path + "/Nyspa_3703/NYSPA007.dbf");
    EXPECT_EQ(d.RecordCount(), 615u);
    EXPECT_TRUE(d.IsNull(0, d.FieldIndex("MSLINK")));
    EXPECT_TRUE(d.IsNull(0, d.FieldIndex("KOD_PAR")));
}

// Parcels of a database built in code: the register kind of an area of origin, the land use of building
// plots and the areas without valid parcels.
TEST(NyspaWorkDb, RegisterKindsAndLandUseOfBuildingPlots) {
    TTestDir dir;
    const std::string file = dir.Path + "/kn.sqlite";
    {
        platform::TDbConnection db(file, platform::TDbConnection::TOpen::Create);
        db.Exec("CREATE TABLE KATUZE (KOD INTEGER)");
        db.Exec("CREATE TABLE TEL (ID INTEGER, CISLO_TEL INTEGER)");
        db.Exec("CREATE TABLE BUD (ID INTEGER, TYPBUD_KOD INTEGER)");
        db.Exec("CREATE TABLE PAR (ID INTEGER, STAV_DAT INTEGER, KATUZE_KOD INTEGER, ZDPAZE_KOD INTEGER, "
                "DRUH_CISLOVANI_PAR INTEGER, KMENOVE_CISLO_PAR INTEGER, PODDELENI_CISLA_PAR INTEGER, "
                "DIL_PARCELY INTEGER, KATUZE_KOD_PUV INTEGER, VYMERA_PARCELY INTEGER, ZPURVY_KOD INTEGER, "
                "DRUPOZ_KOD INTEGER, ZPVYPA_KOD INTEGER, TEL_ID INTEGER, BUD_ID INTEGER, MAPLIS_KOD INTEGER)");
        db.Exec("INSERT INTO KATUZE VALUES (700001), (700002)");
        db.Exec("INSERT INTO TEL VALUES (1, 12)");
        db.Exec("INSERT INTO BUD VALUES (1, 6), (2, 3)");
        // PK parcels of series 1 and 2 with an area of origin and one without; land kind 13 with building
        // types 6 and 3 and without a building; a parcel of another state; area 700002 only that one.
        db.Exec("INSERT INTO PAR VALUES "
                "(1, 0, 700001, 4, 1, 10, NULL, NULL, 600100, 50, 3, 2, NULL, 1, NULL, 55),"
                "(2, 0, 700001, 4, 2, 11, NULL, NULL, 600100, 60, 3, 2, NULL, 1, NULL, 55),"
                "(3, 0, 700001, 4, 2, 12, NULL, NULL, NULL, 70, 3, 2, NULL, NULL, NULL, 55),"
                "(4, 0, 700001, NULL, 1, 20, 2, NULL, NULL, 80, 3, 13, 0, 1, 1, 55),"
                "(5, 0, 700001, NULL, 1, 21, NULL, NULL, NULL, 90, 3, 13, 0, 1, 2, 55),"
                "(6, 0, 700001, NULL, 1, 22, NULL, NULL, NULL, 95, 3, 13, NULL, 1, NULL, 55),"
                "(7, 1, 700002, NULL, 2, 30, NULL, NULL, NULL, 10, 3, 2, 1, 1, NULL, 55)");
    }
    EXPECT_EQ(ZapisNyspa(file, dir.Path, true), 1) << "700002 has no valid parcel";
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/NYSPA_700002.dbf"));
    const platform::TDbfTable t(dir.Path + "/NYSPA_700001.dbf");
    ASSERT_EQ(t.RecordCount(), 6u);
    std::map<std::string, std::pair<std::string, std::string>> byNumber; // PARCIS: PARSKUP, NEMVYUZ
    uint32_t r20 = 0;
    for (uint32_t r = 0; r < t.RecordCount(); ++r) {
        byNumber[Column(t, r, "PARCIS")] = {Column(t, r, "PARSKUP"), Column(t, r, "NEMVYUZ")};
        r20 = Column(t, r, "PARCIS") == "20" ? r : r20;
    }
    EXPECT_EQ(byNumber["10"].first, "8");
    EXPECT_EQ(byNumber["11"].first, "9");
    EXPECT_EQ(byNumber["12"].first, "5") << "no area of origin";
    EXPECT_EQ(byNumber["20"].second, "6");
    EXPECT_EQ(byNumber["21"].second, "400");
    EXPECT_EQ(byNumber["22"].second, "0");
    EXPECT_EQ(Column(t, r20, "KOD_PAR"), "1_20/2");
    EXPECT_EQ(Column(t, r20, "LVCIS"), "12");
    EXPECT_EQ(Column(t, r20, "MAPA"), "55");
}

} // namespace
} // namespace tarvo::test
