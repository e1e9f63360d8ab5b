/*
 * Checks how TDmKnAdo turns owner rows into names, addresses and identification numbers, and how
 * its owner list drives the query for an owner's title deeds. The fixture tests share one SQL
 * text, so a changed row there can alter the expectations of several tests. The registry test
 * builds its own database around an OPSUBR table, and the last test reads an outside sample.
 * PripravOPSUB fills a record by identifier and SlozAdresu composes its address, whereas Vlastnik
 * and ICO_RC read the current row of the list, so the cursor has to be placed first.
 */
#include "cadastre/db/DmKnA.h"

#include "foundation/DSysUtil_Compare.h"
#include "KnTestDb.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::test::TBuiltDb;

namespace {

// Owners of every kind with their relations in territory 693936.
std::string OwnersSql() {
    // The shared table definitions come first, because the inserts into KATUZE and OPSUB need
    // them. Subject 1 has shares in deeds 71, 70 and 72, stored in that order; 72 lies in
    // territory 1, so both the territory filter and the sorting can be seen. Subject 4 is a couple
    // made of subjects 1 and 5, subject 6 has state 1 and subject 7 has no state.
    return std::string(tarvo::test::KnOpsub) + tarvo::test::KnKatuze +
           "CREATE TABLE TEL (ID BIGINT, STAV_DAT SMALLINT, KATUZE_KOD INTEGER, CISLO_TEL INTEGER);"
           "CREATE TABLE VLA (ID BIGINT, STAV_DAT SMALLINT, OPSUB_ID LONGTEXT, TYPRAV_KOD CHAR(4), TEL_ID "
           "BIGINT, "
           "PODIL_CITATEL BIGINT, PODIL_JMENOVATEL BIGINT);"
           "INSERT INTO KATUZE (KOD, NAZEV) VALUES (693936, 'Jáma');"
           "INSERT INTO TEL VALUES (70, 0, 693936, 12), (71, 0, 693936, 13), (72, 0, 1, 14);"
           "INSERT INTO VLA VALUES (1, 0, '1', '1', 71, 1, 2), (2, 0, '1', '1', 70, 1, 1), (3, 0, '1', '1', "
           "72, 1, 1);"
           "INSERT INTO OPSUB (ID, STAV_DAT, OPSUB_TYPE, NAZEV, RODNE_CISLO, TITUL_PRED_JMENEM, JMENO, "
           "PRIJMENI,"
           " TITUL_ZA_JMENEM, CISLO_DOMOVNI, CISLO_ORIENTACNI, NAZEV_ULICE, CAST_OBCE, OBEC, PSC, STAT, "
           "CP_CE, ICO,"
           " DOPLNEK_ICO, ID_JE_1_PARTNER_BSM, ID_JE_2_PARTNER_BSM) VALUES"
           " ('1', 0, 'OFO', 'Novák Jan', '1234567890', 'Ing.', 'Jan', 'Novák', 'CSc.', 12, '3', 'Dlouhá', "
           "'Praha',"
           "  'Praha', 11000, NULL, 1, NULL, NULL, NULL, NULL),"
           " ('2', 0, 'OFO', 'Náhradní Název', '12345', NULL, NULL, NULL, NULL, 12, NULL, NULL, 'Jáma', "
           "'JÁMA',"
           "  NULL, NULL, 2, NULL, NULL, NULL, NULL),"
           " ('3', 0, 'OPO', ' Firma s.r.o. ', NULL, NULL, NULL, NULL, NULL, 5, NULL, NULL, 'Dolní Ves', "
           "'Horní',"
           "  12345, 'Slovensko', 1, 12345, 7, NULL, NULL),"
           " ('4', 0, 'BSM', 'Novák Jan a Nováková Jana', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
           "NULL,"
           "  NULL, NULL, NULL, NULL, NULL, NULL, '1', '5'),"
           " ('5', 0, 'OFO', 'Nováková Jana', '8655121234', NULL, 'Jana', 'Nováková', NULL, NULL, NULL, NULL,"
           "  'Lhota', 'Bor', NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
           " ('6', 1, 'OFO', 'Stará', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
           "  NULL, NULL, NULL, NULL, NULL),"
           " ('7', NULL, 'OPO', 'Bez stavu', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
           "NULL,"
           "  NULL, NULL, NULL, NULL, NULL, NULL);";
}

class DmKnAOwners : public ::testing::Test {
protected:
    void SetUp() override {
        dm.OpenDb(db.File);
        // A fatal failure in SetUp keeps gtest from running the test body, so no test works with a
        // module that did not open.
        ASSERT_TRUE(dm.IsOpened());
    }
    // Declared before dm, so it is built first and destroyed last: the module goes away while its
    // database still exists.
    TBuiltDb db{OwnersSql()};
    TDmKnAdo dm;
};

// The third argument of PripravOPSUB selects the form of the name. For subject 1, 194 gives the
// surname first with titles, 66 the same without titles, and 0 the given name first. Subject 2 has
// no name parts, so the stored NAZEV is used instead.
TEST_F(DmKnAOwners, NamesOfPersons) {
    struct Case {
        const char* id;
        uint16_t mob;
        const char* name;
    };
    const Case cases[] = {
        {"1", 194, "Novák Jan Ing.,CSc."},       {"1", 66, "Novák Jan"},       {"1", 0, "Jan Novák"},
        {"1", mobTitles, "Ing. Jan Novák CSc."}, {"2", 194, "Náhradní Název"},
    };
    for (const Case& c : cases) {
        TMOpSubRec r;
        ASSERT_TRUE(dm.PripravOPSUB(c.id, r, c.mob)) << c.id;
        EXPECT_EQ(r.O.Naz.Nazev.str(), c.name) << c.id << " " << c.mob;
        EXPECT_EQ(r.ot.str(), "OFO");
    }
    TMOpSubRec r;
    // mobPassed is handed in with the request and must still be set in r.O.mob afterwards. The
    // other two expected bits tell that this row supplied its name and address in parts.
    ASSERT_TRUE(dm.PripravOPSUB("1", r, 194 | mobPassed));
    EXPECT_EQ(r.O.OPSUB_ID, 1);
    EXPECT_EQ(r.O.mob, mobPassed | mobNameParts | mobAdrParts);
    EXPECT_EQ(r.O.Ide.str(), "123456/7890");
    EXPECT_EQ(r.O.Naz.TitZa.str(), "CSc.");
    EXPECT_EQ(r.O.Adr.Uli.str(), "Dlouhá 12/3");
    EXPECT_EQ(TDmKnAdo::SlozAdresu(r.O), "Dlouhá 12/3, 11000 Praha")
        << "the part equal to the municipality left out";

    // The same record is filled again, so nothing of subject 1 may remain, such as its postal
    // code. CP_CE 2 gives "č.ev." where 1 gives "č.p.". The part 'Jáma' is dropped beside the
    // municipality 'JÁMA', so that comparison ignores case.
    ASSERT_TRUE(dm.PripravOPSUB("2", r, 194));
    EXPECT_EQ(r.O.Adr.Uli.str(), "č.ev. 12");
    EXPECT_EQ(r.O.Ide.str(), "12345");
    EXPECT_EQ(TDmKnAdo::SlozAdresu(r.O), "č.ev. 12, JÁMA");
}

TEST_F(DmKnAOwners, EntitiesPartnersAndRefusedIdentifiers) {
    TMOpSubRec r;
    ASSERT_TRUE(dm.PripravOPSUB("3", r, 194));
    EXPECT_EQ(r.O.Naz.Nazev.str(), "Firma s.r.o.");
    EXPECT_EQ(r.O.mob, mobNameWhole | mobAdrParts);
    EXPECT_EQ(r.O.Ide.str(), "00012345-007");
    // With no street, the part of the municipality joins the house number in the street line. It
    // differs from the municipality 'Horní', so SlozAdresu names it a second time.
    EXPECT_EQ(r.O.Adr.Uli.str(), "č.p. 5,Dolní Ves");
    EXPECT_EQ(TDmKnAdo::SlozAdresu(r.O), "č.p. 5,Dolní Ves, Dolní Ves, 12345 Horní, Slovensko");

    // For a couple the stored name gets the prefix "SJM", and both partners are looked up by their
    // identifiers into O_1 and O_2. The requested name form applies to them too, as the titles of
    // the first partner show.
    ASSERT_TRUE(dm.PripravOPSUB("4", r, 194));
    EXPECT_EQ(r.ot.str(), "BSM");
    EXPECT_EQ(r.O.Naz.Nazev.str(), "SJM Novák Jan a Nováková Jana");
    EXPECT_EQ(r.O.mob, 0);
    EXPECT_EQ(r.O_1.Naz.Nazev.str(), "Novák Jan Ing.,CSc.");
    EXPECT_EQ(r.O_1.OPSUB_ID, 1);
    EXPECT_EQ(r.O_1.Adr.Uli.str(), "Dlouhá 12/3");
    EXPECT_EQ(r.O_2.Naz.Nazev.str(), "Nováková Jana");
    EXPECT_EQ(r.O_2.Ide.str(), "865512/1234");
    EXPECT_EQ(r.O_2.OPSUB_ID, 5);
    // Without street and number the part of the municipality is the street line and is named again.
    EXPECT_EQ(TDmKnAdo::SlozAdresu(r.O_2), "Lhota, Lhota, Bor");

    EXPECT_FALSE(dm.PripravOPSUB("6", r, 194)) << "not of the current state";
    ASSERT_TRUE(dm.PripravOPSUB("7", r, 194)) << "the newer files' subjects carry no state: current";
    EXPECT_EQ(r.O.Naz.Nazev.str(), "Bez stavu");
    EXPECT_FALSE(dm.PripravOPSUB("99", r, 194));
    // The number asked for is stored even though no row was found, so the return value and not
    // OPSUB_ID tells whether the record holds a subject.
    EXPECT_EQ(r.O.OPSUB_ID, 99);
    EXPECT_FALSE(dm.PripravOPSUB("", r, 194));
    // Thirty-six digits do not fit a 64-bit number, yet this must end in false and -1, without the
    // conversion error that the short "12A" raises below.
    EXPECT_FALSE(dm.PripravOPSUB(std::string(36, '1'), r, 194));
    EXPECT_EQ(r.O.OPSUB_ID, -1) << "a substitute identifier";
    // A try block instead of EXPECT_THROW, because the message is checked as well: it has to name
    // the identifier that could not be converted.
    try {
        dm.PripravOPSUB("12A", r, 194);
        FAIL() << "no error";
    } catch (const platform::EConvertError& e) {
        EXPECT_NE(e.Message().find("12A"), std::string::npos);
    }
}

TEST(DmKnAOwnerTexts, FormattedNumbersAndCapacities) {
    struct Case {
        const char* ico;
        const char* dopl;
        const char* result;
    };
    // The main number is trimmed and padded to eight digits, the supplement to three, so 12345 and
    // 7 give 00012345-007. Text that is not a number turns into question marks, five or three of
    // them. An empty main number gives an empty result even when there is a supplement, and longer
    // numbers are kept whole.
    const Case cases[] = {
        {"12345", "7", "00012345-007"}, {" 12345678 ", "", "12345678"},
        {"12A", "", "?????"},           {"", "7", ""},
        {"1", "x", "00000001-???"},     {"123456789", "1234", "123456789-1234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDmKnAdo::FormICO(c.ico, c.dopl), c.result) << c.ico << "/" << c.dopl;
    // Nine and ten digits are split after the sixth; the five-digit text is merely trimmed.
    EXPECT_EQ(TDmKnAdo::FormRC("1234567890"), "123456/7890");
    EXPECT_EQ(TDmKnAdo::FormRC("123456789"), "123456/789");
    EXPECT_EQ(TDmKnAdo::FormRC(" 12345 "), "12345");

    TMOpSubRec1 r;
    // These fields have a fixed capacity and drop the excess without an error. The ten-digit
    // postal code keeps seven digits, and the given name keeps 25 of its 31 characters.
    r.Naz.TitZa = "Ph.D., MBA, CSc.";
    EXPECT_EQ(r.Naz.TitZa.str(), "Ph.D., MBA,");
    r.Adr.PSC = "1234567890";
    EXPECT_EQ(r.Adr.PSC.str(), "1234567");
    r.Naz.Jmen = std::string(30, 'a') + "ř";
    EXPECT_EQ(platform::Utf8Length(r.Naz.Jmen.str()), 25u);
    EXPECT_EQ(TDmKnAdo::SlozAdresu(r), "") << "no address";
}

TEST_F(DmKnAOwners, OwnerListRowsAndRelations) {
    std::vector<std::string> names;
    for (dm.QOpSubX.First(); !dm.QOpSubX.Eof(); dm.QOpSubX.Next())
        names.push_back(dm.QOpSubX.Fld("NAZEV").AsString());
    // Persons by their name parts (none gives an empty name), the others by the stored name.
    EXPECT_EQ(names,
              (std::vector<std::string>{"", "", " Firma s.r.o. ", "Bez stavu", "Novák Jan a Nováková Jana",
                                        "Novák Jan Ing.", "Nováková Jana"}));
    // Name, seat and identification of a row.
    ASSERT_TRUE(dm.QOpSubX.Locate("ID", std::string("3")));
    std::string name, seat, ident;
    // Unlike the list column, the name comes back trimmed, and the seat is just the municipality.
    dm.Vlastnik(dm.QOpSubX, name, seat, ident);
    EXPECT_EQ(name, "Firma s.r.o.");
    EXPECT_EQ(seat, "Horní");
    EXPECT_EQ(ident, "00012345-007");
    ASSERT_TRUE(dm.QOpSubX.Locate("ID", std::string("2")));
    EXPECT_EQ(dm.ICO_RC(dm.QOpSubX), "12345");

    ASSERT_TRUE(dm.SelOPSUB(int64_t{5}));
    EXPECT_EQ(dm.TOPSUBH.Fld("PRIJMENI").AsString(), "Nováková");
    EXPECT_FALSE(dm.SelOPSUB(int64_t{77}));

    // The calculated name of the owner table.
    ASSERT_TRUE(dm.TOPSUB1.Locate("ID", std::string("1")));
    EXPECT_EQ(dm.TOPSUB1.Fld("jmenoF").AsString(), "Ing. Novák Jan CSc.");
    ASSERT_TRUE(dm.TOPSUB1.Locate("ID", std::string("5")));
    // The blank before the trailing title stays even when there is no such title.
    EXPECT_EQ(dm.TOPSUB1.Fld("jmenoF").AsString(), "Nováková Jana ");

    // The owner's title deeds in the current territory follow the owner list's cursor.
    int32_t calls = 0;
    dm.FDsOpSubChange = [&calls](platform::TDbDataSet&) { ++calls; };
    dm.QOpSubX.Locate("ID", std::string("1"));
    EXPECT_FALSE(dm.QVLA.Active()) << "no territory yet";
    EXPECT_EQ(calls, 1);
    dm.Ident_KU("693936");
    // The list already stands on subject 1 but is located again, since the deeds are opened by a
    // cursor move, with the territory set at that moment.
    dm.QOpSubX.Locate("ID", std::string("1"));
    ASSERT_TRUE(dm.QVLA.Active());
    std::vector<int64_t> deeds;
    for (dm.QVLA.First(); !dm.QVLA.Eof(); dm.QVLA.Next())
        deeds.push_back(dm.QVLA.Fld("TEL_ID").AsLargeInt());
    // Deed 72 is left out as it belongs to territory 1, and 70 precedes 71 although it was
    // inserted later.
    EXPECT_EQ(deeds, (std::vector<int64_t>{70, 71}));
    EXPECT_EQ(calls, 2) << "every move of the owner list; the relations' own cursor calls nothing";

    dm.PrepareQOpSubX(true);
    dm.QOpSubX.First();
    // Subjects 4, 6 and 7 have no birth number either, so this also fixes which of the four leads.
    EXPECT_EQ(dm.QOpSubX.Fld("ID").AsString(), "3") << "no birth number first";
}

TEST(DmKnAOwnersRegistry, RegistryOwners) {
    TBuiltDb db(
        std::string(tarvo::test::KnOpsub) +
        "CREATE TABLE OPSUBR (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, "
        "ID_JE_1_PARTNER_BSM BIGINT, ID_JE_2_PARTNER_BSM BIGINT, OPSUB_TYPE CHAR(10), CHAROS_KOD SMALLINT, "
        "NAZEV LONGTEXT, ADRESA LONGTEXT);"
        "INSERT INTO OPSUBR VALUES (1, 0, 2, NULL, NULL, 'OFO', 1, 'Novák Jan', 'Dlouhá 1, Praha'),"
        " (2, 0, 2, NULL, NULL, 'OFO', 1, 'Nováková Jana', 'Krátká 2, Brno'),"
        " (3, 0, 2, 1, 2, 'BSM', 1, 'Novák Jan a Nováková Jana', 'Dlouhá 1, Praha');");
    TDmKnAdo dm;
    dm.OpenDb(db.File);
    // With an OPSUBR table present, the module takes its owners from there, which the table name
    // of TOPSUB1 confirms below. Name and address are single texts in that table, so they come out
    // unchanged, apart from the couple's prefix.
    ASSERT_TRUE(dm.JeRuianOpSub);
    TMOpSubRec r;
    ASSERT_TRUE(dm.PripravOPSUB("1", r, 194));
    EXPECT_EQ(r.O.mob, 18);
    EXPECT_EQ(r.O.Naz.Nazev.str(), "Novák Jan");
    EXPECT_EQ(TDmKnAdo::SlozAdresu(r.O), "Dlouhá 1, Praha");
    ASSERT_TRUE(dm.PripravOPSUB("3", r, 194));
    EXPECT_EQ(r.O.Naz.Nazev.str(), "SJM Novák Jan a Nováková Jana");
    EXPECT_EQ(r.O_2.mob, 18);
    EXPECT_EQ(r.O_2.OPSUB_ID, 2);
    EXPECT_EQ(TDmKnAdo::SlozAdresu(r.O_2), "Krátká 2, Brno");
    EXPECT_EQ(dm.TOPSUB1.TableName, "OPSUBR");
    std::string name, seat, ident;
    // ID is a BIGINT in OPSUBR, hence the integer key; the OPSUB tests locate by text.
    ASSERT_TRUE(dm.QOpSubX.Locate("ID", int64_t{2}));
    dm.Vlastnik(dm.QOpSubX, name, seat, ident);
    EXPECT_EQ(seat, "Krátká 2, Brno");
    EXPECT_EQ(ident, "") << "registry owners carry no numbers";
}

TEST(DmKnAOwnersExportVse, OwnerListInNameOrder) {
    if (tarvo::test::ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    TDmKnAdo dm;
    dm.OpenDb(tarvo::test::ExportVseDb());
    ASSERT_TRUE(dm.QOpSubX.Active());
    ASSERT_EQ(dm.QOpSubX.RecordCount(), 141);
    int32_t persons = 0;
    std::string before;
    for (dm.QOpSubX.First(); !dm.QOpSubX.Eof(); dm.QOpSubX.Next()) {
        const std::string name = dm.QOpSubX.Fld("NAZEV").AsString();
        // The comparison uses the user's collation, not byte order, which would misplace letters
        // with diacritics. The first pass compares with an empty text and so cannot fail.
        EXPECT_LE(UserCollator().CompareW(before, name), 0) << before << " | " << name;
        before = name;
        persons += dm.QOpSubX.Fld("OPSUB_TYPE").AsString() == "OFO";
    }
    // Shows that the sample has persons at all, whose names the list composes from parts.
    EXPECT_GT(persons, 0);
    TMOpSubRec r;
    dm.QOpSubX.First();
    EXPECT_FALSE(dm.PripravOPSUB(dm.QOpSubX.Fld("ID").AsString(), r, 194)) << "substitute identifiers";
    EXPECT_EQ(r.O.OPSUB_ID, -1);
}

} // namespace
