/*
 * Checks what TDmKnAdo works out when it opens a database: the table inventory, the numbering
 * statistics, the territory list and the flag for real owner identifiers. It also covers
 * JeDvojiCis, which answers from those statistics, and Ident_KU, which looks up the names of a
 * territory, its municipality and its district. The first two tests read the exported database
 * through a shared fixture; the others build small databases in SQL, where a few rows isolate one
 * rule each. OpenDb has to come before any of the lookups, and a failed OpenDb must leave nothing
 * of the previous database behind.
 */
#include "cadastre/db/DmKnA.h"

#include "KnExportVseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace tarvo;
using tarvo::test::TBuiltDb;

namespace {

using DmKnAExportVse = tarvo::test::TKnExportVseTest;

TEST_F(DmKnAExportVse, NumberingStatistics) {
    // The rows are ordered by territory and then by series. The pmax and dilmax values are copied
    // from the result itself, so this comparison does not check them; pmax of the third row is
    // checked by its own query further down. at() throws if the module delivered fewer rows.
    const std::vector<TMinMaxParCRec> expected = {
        {654205, 0, 2, 1187, 1558, dm.MiMaParC.at(0).pmax, dm.MiMaParC.at(0).dilmax, 0, 0, 3},
        {693936, 0, 1, 37, 126, dm.MiMaParC.at(1).pmax, dm.MiMaParC.at(1).dilmax, 0, 61, 61},
        {693936, 0, 2, 132, 2305, dm.MiMaParC.at(2).pmax, dm.MiMaParC.at(2).dilmax, 0, 0, 554},
    };
    // Every building-series parcel is built up; no land-series parcel is.
    EXPECT_EQ(dm.MiMaParC, expected);
    int32_t all = 0;
    for (const TMinMaxParCRec& r : dm.MiMaParC)
        all += r.nParc;
    // The three groups add up as 3 + 61 + 554 = 618, of which 61 + 554 = 615 belong to territory
    // 693936.
    EXPECT_EQ(all, 618);
    EXPECT_EQ(dm.MiMaParC[2].pmax,
              Count("SELECT MAX(PODDELENI_CISLA_PAR) FROM PAR WHERE KATUZE_KOD=693936 AND "
                    "DRUH_CISLOVANI_PAR=2"));
    // The second value is 2 for a territory with the land series only and 3 for one with both
    // series.
    EXPECT_EQ(dm.Katuze12, (std::vector<TKatuze12Rec>{{654205, 2}, {693936, 3}}));
    EXPECT_EQ(dm.TypParCis(), 2);

    EXPECT_TRUE(dm.JeDvojiCis(693936, 0, false));
    // Territory 654205 has the land series only and no built-up parcel in it, so the statistics do
    // not decide. The default then counts, but only when it was given for the same territory; with
    // 0 as its territory the answer is false.
    EXPECT_TRUE(dm.JeDvojiCis(654205, 654205, true));
    EXPECT_FALSE(dm.JeDvojiCis(654205, 0, true));
    EXPECT_FALSE(dm.JeDvojiCis(654205, 654205, false));

    EXPECT_EQ(dm.KU_Max_OP, Count("SELECT P.KATUZE_KOD FROM OP O JOIN PAR P ON O.PAR_ID = P.ID WHERE "
                                  "O.OPAR_TYPE = 'PC' GROUP BY P.KATUZE_KOD ORDER BY COUNT(*) DESC LIMIT 1"));
    EXPECT_EQ(dm.KU_Max_OP, 693936);
}

TEST_F(DmKnAExportVse, InventoryAndTerritories) {
    platform::TDbConnection db(tarvo::test::ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    std::vector<std::string> own;
    platform::TDbStatement s = db.Prepare("SELECT name FROM sqlite_schema WHERE type = 'table'");
    while (s.Step())
        own.push_back(s.ColumnText(0));
    // Both lists are sorted before the comparison because the order in which tables are listed is
    // not part of what is checked.
    std::vector<std::string> list = dm.TableList;
    std::sort(own.begin(), own.end());
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, own);
    EXPECT_TRUE(dm.TableExists("opsub"));
    EXPECT_TRUE(dm.JeKatuzeT && dm.JeParT && dm.JeOpT && dm.JeJPV && dm.JeTYPRAV && dm.JeTTYPRAV &&
                dm.JeObecT);
    EXPECT_FALSE(dm.JeRuianOpSub);
    EXPECT_TRUE(dm.JeQBUD) << "CABU is there, empty";
    EXPECT_TRUE(dm.Listiny && dm.ListinyJPV && dm.ListinyGP);
    EXPECT_FALSE(dm.OsobData) << "VERZE 5.5 with long substitute identifiers";

    std::vector<std::pair<std::string, int32_t>> names;
    for (const TKnKatuzeItem& k : dm.KatuzeList)
        names.emplace_back(k.Name, k.Kod);
    // The list follows the territory code, not the name, and holds five territories although only
    // two of them appear in the numbering statistics.
    EXPECT_EQ(names, (std::vector<std::pair<std::string, int32_t>>{{"Záhoří u Chrobol", 654205},
                                                                   {"Vadkov", 680907},
                                                                   {"Jáma", 693936},
                                                                   {"Klenovice u Mičovic", 693944},
                                                                   {"Mičovice", 693952}}));
    EXPECT_EQ(dm.KatuzeToName(693936), "Jáma");
    // An unknown code yields a readable text with the code in it, not an empty string.
    EXPECT_EQ(dm.KatuzeToName(1), "1 nemá název");

    dm.Ident_KU("693936");
    EXPECT_EQ(dm.KuCisNazev(), "693936 Jáma");
    EXPECT_FALSE(dm.ObecCis().empty());
    EXPECT_NE(dm.ObecNaz(), "????");
    EXPECT_NE(dm.OkrCisNazev(), "????");
    // Text that is not a number throws, unlike a well-formed code without a territory, which only
    // gives question marks.
    EXPECT_THROW(dm.Ident_KU("69x"), platform::EConvertError);

    // The rights of a parcel with their documents.
    dm.QJpvParK.SetParam("PARID",
                         Count("SELECT PAR_ID_K FROM JPV WHERE PAR_ID_K IS NOT NULL AND STAV_DAT = 0"));
    // The parameter is set before the query opens. Its value is a parcel known to have a current
    // right, so an empty result would mean a broken join and not a parcel without rights.
    dm.QJpvParK.Open();
    EXPECT_FALSE(dm.QJpvParK.IsEmpty());
    EXPECT_GE(dm.QJpvParK.FindField("POPIS_PRAVNIHO_VZTA"), 0);
}

TEST(DmKnA, BuiltDatabasesAndFailedOpens) {
    // No territory table: open, with every list empty.
    TBuiltDb noKatuze(
        std::string(tarvo::test::KnPar) +
        "INSERT INTO PAR (ID, KATUZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR) VALUES (1, 5, 2, 7);");
    TDmKnAdo dm;
    dm.OpenDb(noKatuze.File);
    EXPECT_TRUE(dm.IsOpened());
    EXPECT_EQ(dm.FileName(), noKatuze.File);
    EXPECT_TRUE(dm.KatuzeList.empty());
    // The file does hold a parcel of territory 5, yet without the territory table no statistics
    // are built from it.
    EXPECT_TRUE(dm.MiMaParC.empty());
    EXPECT_EQ(dm.KU_Max_OP, -1);
    EXPECT_FALSE(dm.JeKatuzeT);
    dm.Ident_KU("5");
    EXPECT_EQ(dm.KUnaz(), "????");

    // A later open that fails leaves the module closed, also for a file that is no database.
    tarvo::test::TTestDir dir;
    // SQLite opens a file without reading it, so plain text is noticed only at the first query.
    // OpenDb has to treat that later error like a missing file.
    const std::string notDb = dir.Write("text.sqlite", std::string(4096, 'x'));
    for (const std::string& bad : {dir.Path + "/missing.sqlite", notDb}) {
        // Reopening the good file in each round makes sure the failing open starts from a module
        // with filled lists, which it then has to clear.
        dm.OpenDb(noKatuze.File);
        ASSERT_TRUE(dm.IsOpened());
        dm.OpenDb(bad);
        EXPECT_FALSE(dm.IsOpened()) << bad;
        EXPECT_TRUE(dm.TableList.empty());
        EXPECT_FALSE(dm.JeParT);
    }
    // A bare connection to the text file succeeds even for writing, which shows that the failure
    // above came from reading the content.
    EXPECT_EQ(platform::TDbConnection(notDb, platform::TDbConnection::TOpen::ReadWrite).FileName(), notDb);
    std::ifstream in(notDb, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(4096, 'x'))
        << "left as it was";
}

TEST(DmKnA, DoubleNumbering) {
    // Territory 1: land series with a built-up parcel; 2: land series only; 3: both series.
    TBuiltDb db(
        std::string(tarvo::test::KnPar) + tarvo::test::KnKatuze +
        "INSERT INTO KATUZE (KOD, NAZEV) VALUES (1, 'Jedna'), (2, 'Dvě'), (3, 'Tři'), (4, '  ');"
        "INSERT INTO PAR (ID, KATUZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR, DRUPOZ_KOD, ZDPAZE_KOD,"
        " KATUZE_KOD_PUV) VALUES (1, 1, 2, 10, 13, NULL, NULL), (2, 1, 2, 11, 2, NULL, NULL),"
        " (3, 2, 2, 5, 2, NULL, NULL), (4, 3, 2, 6, 13, NULL, NULL), (5, 3, 1, 7, 13, NULL, NULL),"
        " (6, 3, 1, 8, 13, 4, NULL), (7, 3, 2, 9, 13, NULL, 2);");
    TDmKnAdo dm;
    dm.OpenDb(db.File);
    // Seven parcels fall into six groups by territory, evidence, series and territory of origin.
    // Parcels 1 and 2 share a group, parcel 3 has its own, and the four parcels of territory 3
    // differ from each other in at least one key.
    ASSERT_EQ(dm.MiMaParC.size(), 6u);
    EXPECT_EQ(dm.MiMaParC[0].kult13, 1);
    EXPECT_EQ(dm.MiMaParC[0].nParc, 2);
    EXPECT_EQ(dm.KatuzeList.size(), 3u) << "a blank name is left out";
    struct Case {
        int32_t ku, defKu;
        bool defValue, result;
    };
    // Territory 1 answers false despite the default, because a built-up parcel in its land series
    // settles the matter. Territory 2 leaves it open, so the default is taken, but only if it was
    // given for territory 2. Territory 3 uses both series and is true against a false default.
    // Territory 9 has no statistics and is false.
    const Case cases[] = {
        {1, 1, true, false},  {2, 2, true, true},  {2, 1, true, false},
        {2, 2, false, false}, {3, 0, false, true}, {9, 9, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dm.JeDvojiCis(c.ku, c.defKu, c.defValue), c.result) << c.ku << " " << c.defKu << c.defValue;
    const TMinMaxParCRec other = dm.MiMaParC[5];
    EXPECT_EQ(other.ze, 4);
    EXPECT_EQ(other.kult13, 1) << "building-series parcels of another evidence";
    EXPECT_EQ(dm.MiMaParC[4].ku_p, 2);
    EXPECT_EQ(dm.MiMaParC[4].kult13, 1) << "of the same territory of origin only";
}

TEST(DmKnA, OwnersIdentifiersAreReal) {
    struct Case {
        const char* verze;
        std::string id;
        bool result;
    };
    // Before version 5.3 the identifiers count as real whatever the owner table holds. From 5.3 on
    // the stored identifier decides: a 36-character one, a "0" or no owner at all gives false.
    // Version "10.0" with a long identifier must give false as well; compared as text, "10.0"
    // would sort before "5.3" and wrongly give true.
    const Case cases[] = {
        {"4.1", std::string(36, '7'), true},
        {"5.2", "", true},
        {"5.3", std::string(36, '1'), false},
        {"5.5", "1234", true},
        {"10.0", "1234", true},
        {"10.0", std::string(36, '1'), false},
        {"5.5", "0", false},
        {" ", "1234", false},
        {"5.3", "", false},
    };
    for (const Case& c : cases) {
        std::string sql = std::string(tarvo::test::KnHlavicka) + tarvo::test::KnOpsub +
                          "INSERT INTO HLAVICKA VALUES ('" + c.verze + "');";
        // An empty id stands for an owner table without rows, not for an owner with an empty
        // identifier.
        if (!c.id.empty())
            sql +=
                "INSERT INTO OPSUB (ID, STAV_DAT, OPSUB_TYPE, NAZEV) VALUES ('" + c.id + "', 0, 'OPO', 'X');";
        TBuiltDb db(sql);
        TDmKnAdo dm;
        dm.OpenDb(db.File);
        EXPECT_EQ(dm.OsobData, c.result) << c.verze << " " << c.id;
    }
}

TEST(DmKnA, TerritoryIdentity) {
    const std::string katuze = std::string(tarvo::test::KnKatuze) +
                               "INSERT INTO KATUZE (KOD, OBCE_KOD, NAZEV) VALUES (693936, 551, ' Jáma ');";
    const std::string obce = "CREATE TABLE OBCE (KOD INTEGER, OKRESY_KOD SMALLINT, NAZEV CHAR(48));"
                             "INSERT INTO OBCE VALUES (551, 3306, 'Obec');";
    TBuiltDb withoutOkresy(katuze + obce);
    TDmKnAdo dm;
    dm.OpenDb(withoutOkresy.File);
    dm.Ident_KU("");
    // Empty text is no error here: all nine texts fall back to the question marks.
    for (const std::string& v : {dm.KUnaz(), dm.Ku_Cis(), dm.KuCisNazev(), dm.ObecCis(), dm.ObecNaz(),
                                 dm.ObecCisNazev(), dm.OkrNaz(), dm.OkrCis(), dm.OkrCisNazev()})
        EXPECT_EQ(v, "????");
    dm.Ident_KU("693936");
    EXPECT_EQ(dm.KUnaz(), "Jáma");
    EXPECT_EQ(dm.KuCisNazev(), "693936 Jáma");
    // The municipality code comes from the territory row itself, so it is known. The municipality
    // name stays unknown although its table has the row, because the district table is absent in
    // this database.
    EXPECT_EQ(dm.ObecCis(), "551");
    EXPECT_EQ(dm.ObecNaz(), "????");
    EXPECT_EQ(dm.OkrCis(), "????");
    // An unknown code must wipe the names found for 693936 just before, or the old territory would
    // be shown under the new code.
    dm.Ident_KU("1");
    EXPECT_EQ(dm.Ku_Cis(), "????") << "no such territory";

    TBuiltDb whole(katuze + obce +
                   "CREATE TABLE OKRESY (KOD SMALLINT, NAZEV CHAR(32));"
                   "INSERT INTO OKRESY VALUES (3306, 'Okres');");
    // A second module over another file beside the first.
    TDmKnAdo second;
    second.OpenDb(whole.File);
    second.Ident_KU("693936");
    EXPECT_EQ(second.ObecCisNazev(), "551 Obec");
    EXPECT_EQ(second.OkrCisNazev(), "3306 Okres");
    EXPECT_EQ(second.QTELNAZ.Fld("CISELNA_RADA").AsString(), "") << "the territory table's own column";
    // Asking the first module again after the second has opened another file shows that neither
    // connection nor names are shared between them.
    dm.Ident_KU("693936");
    EXPECT_EQ(dm.ObecNaz(), "????");
    EXPECT_EQ(dm.FileName(), withoutOkresy.File);
}

} // namespace
