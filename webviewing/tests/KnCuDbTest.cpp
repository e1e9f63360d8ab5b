// The parcel list into cadastral work databases: the new database's sheets, parcels, subjects and ownership
// rows with their notes, a missing template, the shares and legal words, and the sheets added to a
// drawing's database; the new database opens in the cadastral data module.
#include "webviewing/KnCuDb.h"

#include "cadastre/db/DmKnA.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Db.h"
#include "platform/Files.h"
#include "webviewing/KnCuCSV.h"
#include "webviewing/NahlizeniDoKn.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {
namespace {

// Filled by position in braces, so the order of the members matters. Podil, Adres and Id may be
// left out; Id -1 means a parcel without an official ID.
struct TParcela {
    int32_t KU, Cis, LV;
    std::string Vlast, Podil = "1/1", Adres = "Brno";
    int64_t Id = -1;
};

// Turns the short description into a page and adds it to the list. The result of AddRec is not
// checked, so a test must not give the same parcel twice if it counts on both.
void Pridej(TKnCuCSVData& d, const TParcela& p) {
    TNahlizeniDoKnCuzk n;
    // It only has to be non-empty, since AddRec refuses a page with an empty Res.
    n.Res = "x";
    n.txt_ku = std::to_string(p.KU);
    n.txt_Skup = "2";
    n.I_SK12 = 2;
    n.txt_parcis = std::to_string(p.Cis);
    n.CisLV = std::to_string(p.LV);
    n.Vlast = p.Vlast;
    n.nVlast = p.Vlast.empty() ? 0 : 1 + int32_t(std::count(p.Vlast.begin(), p.Vlast.end(), '|'));
    n.Podil = p.Podil;
    n.Adres = p.Adres;
    n.UrcVym = "Ze souřadnic v S-JTSK";
    int32_t i;
    d.AddRec(n, p.Id, i);
}

// Returns the first column of the first row. No row gives -1, so a parcel that was not found
// cannot pass for a count of 0.
int64_t Cislo(platform::TDbConnection& db, const std::string& sql) {
    platform::TDbStatement s = db.Prepare(sql);
    return s.Step() ? s.ColumnInt64(0) : -1;
}

class KnCuDb : public ::testing::Test {
protected:
    std::string Nova(TKnCuCSVData& d) {
        // The name is the same on each call, so a test that calls this twice would write over its
        // first database.
        const std::string f = Dir.Path + "/Nahlizeni.sqlite";
        NovaKnDb(d, f, Host, TARVO_RUIANISKN0);
        return f;
    }
    TTestDir Dir;
    std::vector<std::string> Poznamky;
    // The first two functions stand in for the code tables with fixed answers. The third gathers
    // the notes in the order they come, which the tests compare exactly. It holds a pointer to the
    // fixture, so Host must not outlive it.
    TKnDbHost Host{[](const std::string&) { return 2; }, [](const std::string&) { return 0; },
                   [this](const std::string& t) { Poznamky.push_back(t); }};
};

} // namespace

TEST_F(KnCuDb, AnEmptyListMakesADatabaseWithoutRows) {
    TKnCuCSVData d;
    platform::TDbConnection db(Nova(d), platform::TDbConnection::TOpen::ReadOnly);
    for (const char* t : {"KATUZE", "TEL", "PAR", "OPSUBR", "VLA"})
        EXPECT_EQ(Cislo(db, std::string("SELECT COUNT(*) FROM ") + t), 0) << t;
    // Even the note about the overview that is not open, which comes first in the tests with rows,
    // is left out for an empty list.
    EXPECT_TRUE(Poznamky.empty());
}

TEST_F(KnCuDb, SheetsParcelsSubjectsAndOwnershipRows) {
    TKnCuCSVData d;
    Pridej(d, {600001, 1, 10, "Novák Jan", "1/2", "Brno", 1234567890});
    Pridej(d, {600001, 2, 10, "Svoboda Petr"});
    // The share "abc" cannot be read and counts as 1/1, which gives the 11 in the sum below.
    Pridej(d, {600001, 3, 11, "Novák Jan", "abc"}); // the same owner on another sheet
    // The sheet number is again 10 but the area differs, so it must become a sheet of its own. The
    // empty share counts as the whole.
    Pridej(d, {600002, 4, 10, "SJM Dvořák Karel a Dvořáková Eva", "", "Praha"});
    Pridej(d, {600002, 5, 0, ""}); // no sheet
    const std::string f = Nova(d);
    platform::TDbConnection db(f, platform::TDbConnection::TOpen::ReadOnly);
    // Sheet 10 of 600001 is shared, 10 of 600002 is another.
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM TEL"), 3);
    EXPECT_EQ(Cislo(db, "SELECT COUNT(DISTINCT TEL_ID) FROM PAR WHERE KMENOVE_CISLO_PAR IN (1, 2)"), 1);
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM PAR WHERE KMENOVE_CISLO_PAR = 5 AND TEL_ID IS NULL"), 1);
    // Official IDs kept, the others counted from 1998 over the written rows.
    EXPECT_EQ(Cislo(db, "SELECT ID FROM PAR WHERE KMENOVE_CISLO_PAR = 1"), 1234567890);
    // One row was written before parcel 2, so its ID is 1998 + 1 = 1999. Parcel 5 comes after four
    // rows and gets 2002. The row with an official ID is counted as well.
    EXPECT_EQ(Cislo(db, "SELECT ID FROM PAR WHERE KMENOVE_CISLO_PAR = 2"), 1999);
    EXPECT_EQ(Cislo(db, "SELECT ID FROM PAR WHERE KMENOVE_CISLO_PAR = 5"), 2002);
    EXPECT_EQ(Cislo(db, "SELECT ZPURVY_KOD FROM PAR WHERE KMENOVE_CISLO_PAR = 1"), 2);
    // One owner on two sheets: one subject, two ownership rows with their shares.
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM OPSUBR WHERE NAZEV = 'Novák Jan'"), 1);
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM VLA JOIN OPSUBR ON VLA.OPSUB_ID = OPSUBR.ID WHERE NAZEV = 'Novák Jan'"),
              2);
    // Numerator times ten plus denominator puts both parts of a share into one number: 1/2 gives
    // 12 and 1/1 gives 11, so swapped or lost parts change the sum of 23.
    EXPECT_EQ(Cislo(db, "SELECT SUM(PODIL_CITATEL * 10 + PODIL_JMENOVATEL) FROM VLA JOIN OPSUBR ON "
                        "VLA.OPSUB_ID = OPSUBR.ID WHERE NAZEV = 'Novák Jan'"),
              12 + 11);
    // The only owner's joint property: the property and its two spouses, one ownership row.
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM OPSUBR WHERE NAZEV LIKE 'Dvoř%'"), 3);
    // The joint property must point to both spouses in the right order. The subqueries look up
    // their IDs by name, so the test does not depend on how the subjects are numbered.
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM OPSUBR WHERE OPSUB_TYPE = 'BSM' AND ID_JE_1_PARTNER_BSM IN (SELECT ID "
                        "FROM OPSUBR WHERE NAZEV = 'Dvořák Karel') AND ID_JE_2_PARTNER_BSM IN (SELECT ID FROM "
                        "OPSUBR WHERE NAZEV = 'Dvořáková Eva')"),
              1);
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM VLA JOIN OPSUBR ON VLA.OPSUB_ID = OPSUBR.ID WHERE NAZEV LIKE 'Dvoř%'"),
              1);
    // Two rows for Novák, one for Svoboda and one for the joint property. The spouses have none of
    // their own.
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM VLA"), 4);
    // Parcel 1 has an official ID and is missing from the list, so the total is 4 of the five
    // parcels.
    const std::vector<std::string> poznamky = {"Přehled katastrálních území není otevřen: tabulka KATUZE "
                                               "zůstane prázdná a číselné řady parcel se neurčí.",
                                               "Pozor, některé parcely nemají přiřazeno oficiální ID.",
                                               "Důvodem může být, že při stahování vlastnických údajů nebyl "
                                               "otevřen výkres příslušného kú,",
                                               "nebo parcely výkresu neměly opraven údaj o čísle kú.",
                                               "ID 1999 - 600001, 2/0, sk.2",
                                               "ID 2000 - 600001, 3/0, sk.2",
                                               "ID 2001 - 600002, 4/0, sk.2",
                                               "ID 2002 - 600002, 5/0, sk.2",
                                               "Celkový počet parcel bez oficiálního ID: 4"};
    EXPECT_EQ(Poznamky, poznamky);

    // The cadastral data module reads it as a work database of registry owners.
    TDmKnAdo dm;
    // The file is opened a second time while the read-only connection above still exists.
    dm.OpenDb(f);
    ASSERT_TRUE(dm.IsOpened());
    EXPECT_TRUE(dm.JeRuianOpSub);
    TMdbParcRec p;
    // The official ID has to lead back to the same parcel number and area that went in.
    ASSERT_TRUE(dm.IdToParCisVFKA(1234567890, p));
    EXPECT_EQ(+p.ciV.PC, 1);
    EXPECT_EQ(+p.ciV.KU, 600001);
}

TEST_F(KnCuDb, GeneratedIdsReachTenThousandAfter8002Rows) {
    TKnCuCSVData d;
    // None of the parcels has an official ID, so the numbers run from 1998 for the first to 1998 +
    // 8003 = 10001 for the last.
    for (int32_t c = 1; c <= 8004; ++c)
        Pridej(d, {600001, c, 0, ""});
    platform::TDbConnection db(Nova(d), platform::TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(Cislo(db, "SELECT MAX(ID) FROM PAR"), 10001);
    EXPECT_EQ(Cislo(db, "SELECT ID FROM PAR WHERE KMENOVE_CISLO_PAR = 8003"), 10000);
    // One note on the overview, three introductory lines, five parcels, the dots and the total
    // make 11.
    ASSERT_EQ(Poznamky.size(), 11u);
    EXPECT_EQ(Poznamky[9], "...");
    // The IDs 1998 to 9999 are 8002 numbers; the last two parcels have 10000 and 10001.
    EXPECT_EQ(Poznamky[10], "Celkový počet parcel bez oficiálního ID: 8002");
}

TEST_F(KnCuDb, ARefusedParcelIsCountedAndSkipped) {
    TKnCuCSVData d;
    // The parcel numbers differ, so the list takes all three rows, and the clash of IDs shows only
    // when they are written to the database.
    Pridej(d, {600001, 1, 0, "", "1/1", "", 55555});
    Pridej(d, {600001, 2, 0, "", "1/1", "", 55555}); // the same ID again
    Pridej(d, {600001, 3, 0, "", "1/1", "", 55556});
    platform::TDbConnection db(Nova(d), platform::TDbConnection::TOpen::ReadOnly);
    // Parcel 3 comes after the refused one and is still written, so one failure must not end or
    // undo the whole export.
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM PAR"), 2);
    // Parcels without sheets go in, and without the overview their areas' series are not known.
    EXPECT_EQ(Poznamky, (std::vector<std::string>{
                            "Přehled katastrálních území není otevřen: tabulka KATUZE zůstane prázdná a "
                            "číselné řady parcel se neurčí.",
                            "CHYBA vložení - 55555 - 600001, 2/0, sk.2",
                            "Celkový počet chybných pokusů o vložení parcely do MDB: 1",
                            "Chyba může vzniknout např. při duplicitním ID parcely."}));
}

TEST_F(KnCuDb, AMissingTemplateLeavesTheEarlierFile) {
    TKnCuCSVData d;
    Pridej(d, {600001, 1, 10, "Novák Jan"});
    const std::string f = Dir.Path + "/Nahlizeni.sqlite";
    // Puts something recognisable in the target's place. If the file were created or emptied
    // before the template is looked for, the last check would fail.
    platform::WriteFileAtomic(f, std::string("dřívější"));
    try {
        NovaKnDb(d, f, Host, Dir.Path + "/zadna/RuianIskn0.sqlite");
        // Reached only if nothing was thrown; without it the test would pass silently.
        ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
        // The message names the template without its folder.
        EXPECT_STREQ(e.what(), "RuianIskn0.sqlite nenalezen!");
    }
    EXPECT_EQ(platform::ReadWholeFile(f), "dřívější");
}

TEST(KnCuDbParts, SharesAndLegalWords) {
    // A share must be two whole numbers, otherwise it is 1/1 as a whole: "3/x" does not keep its
    // 3. The last one has eleven digits in each part, too many for 32 bits.
    const struct {
        const char* Podil;
        int64_t C, J;
    } podily[] = {{"1/2", 1, 2}, {"", 1, 1}, {"abc", 1, 1}, {"3/x", 1, 1}, {"12345678901/98765432109", 12345678901, 98765432109}};
    for (const auto& p : podily) {
        // Starting from 0 shows that the function itself fills in 1/1 for an unreadable share and
        // does not just leave the variables alone.
        int64_t c = 0, j = 0;
        PodilCasti(p.Podil, c, j);
        EXPECT_EQ(c, p.C) << p.Podil;
        EXPECT_EQ(j, p.J) << p.Podil;
    }
    // The result is the number of the legal word found, or -1 for none. "Obec" has no accented
    // letters and is found in mixed case, while the accented names below are found only in
    // capitals.
    EXPECT_EQ(PravniSlovo("Obec Lhota"), 8);
    EXPECT_EQ(PravniSlovo("Městský úřad"), -1); // small accented letters stay small
    EXPECT_EQ(PravniSlovo("MĚSTSKÝ ÚŘAD"), 4);
    EXPECT_EQ(PravniSlovo("Novák Jan"), -1);
    EXPECT_EQ(PravniSlovo("Zemědělské družstvo"), -1);
    EXPECT_EQ(PravniSlovo("ZEMĚDĚLSKÉ DRUŽSTVO"), 18);
}

TEST_F(KnCuDb, SheetsAddedToADrawingsDatabase) {
    TKnCuCSVData prazdny;
    // An export of an empty list gives a database with all the tables and no rows, which stands
    // for the drawing's own.
    const std::string f = Nova(prazdny);
    {
        // Lives only within this block, so the writing connection is closed before the results are
        // read through a new one.
        platform::TDbConnection db(f, platform::TDbConnection::TOpen::ReadWrite);
        // The area 600009 differs on purpose from the 600001 of the list, and only parcel 1 is
        // present; parcel 2 of the list has no counterpart.
        db.Exec("INSERT INTO PAR (ID, KATUZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR) VALUES (1, 600009, 2, 1)");
        TKnCuCSVData d;
        Pridej(d, {600001, 1, 10, "Novák Jan"});
        Pridej(d, {600001, 2, 10, "Novák Jan"});
        LvDoKnDb(d, db, Host);
    }
    platform::TDbConnection db(f, platform::TDbConnection::TOpen::ReadOnly);
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM PAR"), 1); // no parcels written
    EXPECT_EQ(Cislo(db, "SELECT TEL_ID FROM PAR"), 1);   // linked without the area code
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM TEL"), 1);
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM OPSUBR"), 1);
    // Both parcels name the same owner on the same sheet, so there is a single ownership row. Two
    // sheets would give two, as in the test of the new database.
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM VLA"), 1);
    EXPECT_EQ(Cislo(db, "SELECT COUNT(*) FROM KATUZE"), 0);
}

} // namespace tarvo::test
