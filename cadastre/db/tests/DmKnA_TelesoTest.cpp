/*
 * Checks how the module prepares the sections of a title deed sheet and the short texts printed on
 * it. The built database covers text formats, deed lookups and the parcels of a deed, with tables
 * left out to show what each section returns without them. On the outside sample the row counts
 * are compared with independent SQL. The section methods work on the deed in dm.TEL_ID, which
 * StartTeleso or the caller must set beforehand.
 */
#include "cadastre/db/DmKnA.h"

#include "KnExportVseTest.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::test::TBuiltDb;

namespace {

// KATUZE and PAR are filled but not created here, so the shared definitions must stand before this
// text. Parcels 1 and 3 belong to deed 10 and parcel 5 to deed 11; 2 and 4 have no deed, and 4 has
// state 1.
const char* const SheetDb =
    "CREATE TABLE TEL (ID BIGINT, STAV_DAT SMALLINT, KATUZE_KOD INTEGER, CISLO_TEL INTEGER);"
    "CREATE TABLE CASOBC (KOD INTEGER, NAZEV CHAR(48));"
    "INSERT INTO KATUZE (KOD, NAZEV) VALUES (100, 'Čistá');"
    "INSERT INTO TEL VALUES (10, 0, 100, 7), (11, 0, 100, 8);"
    "INSERT INTO CASOBC VALUES (5, 'Lhota');"
    "INSERT INTO PAR (ID, STAV_DAT, KATUZE_KOD, ZDPAZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR, "
    "PODDELENI_CISLA_PAR, DIL_PARCELY, DRUPOZ_KOD, TEL_ID, VYMERA_PARCELY) VALUES "
    "(1, 0, 100, NULL, 2, 12, 3, 1, 2, 10, 120),"
    "(2, 0, 100, NULL, 2, 40, NULL, NULL, 13, NULL, 400),"
    "(3, 0, 100, 4, 1, 51, NULL, NULL, 2, 10, 51),"
    "(4, 1, 100, NULL, 2, 41, NULL, NULL, 2, NULL, 41),"
    "(5, 0, 100, NULL, 1, 37, NULL, NULL, 13, 11, 300);";

class DmKnASheetBuilt : public ::testing::Test {
protected:
    void SetUp() override {
        dm.OpenDb(db.File);
        ASSERT_TRUE(dm.IsOpened());
    }
    // A one-row result of constant columns over the module's connection.
    platform::TDbQuery& Row(const std::string& columns) {
        // The connection is borrowed from the module, so it exists only after OpenDb. There is one
        // shared query: each call replaces the previous row, which must have been read by then.
        q.Connection = dm.DbKN.get();
        q.SQL = "SELECT " + columns;
        q.Open();
        return q;
    }
    TBuiltDb db{std::string(tarvo::test::KnPar) + tarvo::test::KnKatuze + SheetDb};
    TDmKnAdo dm;
    // Declared after dm, so it is destroyed before the module whose connection it uses.
    platform::TDbQuery q;
};

TEST_F(DmKnASheetBuilt, SheetTexts) {
    // A whole share of 1/1 prints nothing; the leading blank in the next case shows that text
    // values are trimmed.
    EXPECT_EQ(dm.Podil(Row("1 AS PODIL_CITATEL, 1 AS PODIL_JMENOVATEL")), "");
    EXPECT_EQ(dm.Podil(Row("' 1' AS PODIL_CITATEL, 2 AS PODIL_JMENOVATEL")), "1/2");
    // The last three digits are the unit and the rest is the building: 1234010 gives 1234/10, and
    // a unit of zero leaves the bare slash.
    EXPECT_EQ(dm.Jed_Cislo(Row("'12000' AS CISLO_JEDNOTKY")), "12/");
    EXPECT_EQ(dm.Jed_Cislo(Row("'12005' AS CISLO_JEDNOTKY")), "12/5");
    EXPECT_EQ(dm.Jed_Cislo(Row("'1234010' AS CISLO_JEDNOTKY")), "1234/10");
    EXPECT_EQ(dm.Obec_C_P(Row("5 AS CAOBCE_KOD, 17 AS CISLO_DOMOVNI")), "Lhota,       č.p. 17");
    EXPECT_EQ(dm.Obec_C_P(Row("9 AS CAOBCE_KOD, NULL AS CISLO_DOMOVNI")), std::string(13, ' '));
    q.Close();
    EXPECT_EQ(dm.Obec_C_P(q), std::string(13, ' ')) << "closed";
    EXPECT_EQ(
        dm.ParCislo(Row("1 AS DRUH_CISLOVANI_PAR, 37 AS KMENOVE_CISLO_PAR, NULL AS PODDELENI_CISLA_PAR")),
        "St.     37    ");
    // Parcel numbers fill 14 characters, with the main number ending at the tenth, so they line up
    // in a column. The part number 1 of this parcel is not shown here, whereas GetQParJpv gives
    // 12/3/1.
    EXPECT_EQ(dm.ParID_Cislo(int64_t{1}), "        12/3  ");
    EXPECT_EQ(dm.ParID_Cislo(std::string("5")), "St.     37    ");
    EXPECT_EQ(dm.ParID_Cislo(int64_t{99}), "");
}

TEST_F(DmKnASheetBuilt, TitleDeedLookups) {
    EXPECT_EQ(dm.TELH_CISLO("10"), "7");
    // An unknown deed gives -1, whereas an empty or non-numeric identifier gives an empty text.
    EXPECT_EQ(dm.TELH_CISLO("55"), "-1");
    EXPECT_EQ(dm.TELH_CISLO(""), "");
    EXPECT_EQ(dm.TELH_CISLO("x"), "");
    EXPECT_EQ(dm.TEL_IdToLV(11), 8);
    EXPECT_EQ(dm.TEL_IdToLV(55), -1);
    EXPECT_EQ(dm.TEL_IdToLV(0), 0);
    // LVToTel_ID does not open the query itself; until the caller does so, the result is empty
    // even for an existing sheet.
    EXPECT_EQ(dm.LVToTel_ID(100, 8), "") << "QTel_LV is the owner's to open";
    dm.QTel_LV.Open();
    EXPECT_EQ(dm.LVToTel_ID(100, 8), "11");
    EXPECT_EQ(dm.LVToTel_ID(100, 9), "");

    dm.TTEL.FilterField = "KATUZE_KOD";
    dm.TTEL.FilterValue = 100;
    dm.TTEL.Filtered = true;
    dm.TTEL.Open();
    dm.TTEL.First();
    // Takes the deed's identifier and number from the current row of TTEL, so the table must be
    // filtered, opened and positioned before this call.
    dm.StartTeleso();
    EXPECT_EQ(std::make_pair(dm.TEL_ID, dm.C_TEL), std::make_pair(std::string("10"), std::string("7")));
    EXPECT_EQ(dm.KUnaz(), "Čistá");
}

TEST_F(DmKnASheetBuilt, ParcelsOfATitleDeed) {
    struct TCase {
        const char* arg;
        int32_t rows;
    } cases[] = {{"NULL", 1}, {" not null ", 3}, {"10", 2},   {"11", 1},
                 {"", 0},     {"10 OR 1=1", 0},  {"NULLX", 0}};
    for (const TCase& c : cases)
        EXPECT_EQ(dm.PripravQParTEL(c.arg), c.rows) << c.arg;

    // Run again because the loop left the result of its last argument in QPAR. GetQParJpv reads
    // the current row without moving the cursor, hence the Next calls, and returns false past the
    // end.
    ASSERT_EQ(dm.PripravQParTEL("10"), 2);
    TMParcRec r;
    ASSERT_TRUE(dm.GetQParJpv(r));
    EXPECT_EQ(std::make_tuple(int64_t{r.PaID}, r.PaCis.str(), r.PaSk.str(), r.PaTyp.str()),
              std::make_tuple(int64_t{1}, std::string("12/3/1"), std::string(), std::string()));
    dm.QPAR.Next();
    ASSERT_TRUE(dm.GetQParJpv(r));
    EXPECT_EQ(std::make_tuple(r.PaCis.str(), r.PaSk.str(), r.PaTyp.str(), int32_t{r.Vymera}),
              std::make_tuple(std::string("51"), std::string("st."), std::string("PK"), 51))
        << "a PK parcel of the building series";
    dm.QPAR.Next();
    EXPECT_FALSE(dm.GetQParJpv(r));
    ASSERT_EQ(dm.PripravQParTEL("NULL"), 1);
    ASSERT_TRUE(dm.GetQParJpv(r));
    // Parcel 2 is of series 2, but its land kind 13 is enough for the "st." mark.
    EXPECT_EQ(r.PaSk.str(), "st.") << "built up, of the land series";

    dm.TEL_ID.clear();
    EXPECT_EQ(dm.PripravTelesoA(), 0) << "no title deed, no statement";
    dm.TEL_ID = "10";
    // The two parcels make up the whole result, since this database has no buildings.
    EXPECT_EQ(dm.PripravTelesoB(), 2);
    // A missing soil-quality table is reported as -1, so it can be told from a deed without such
    // rows; sections C and E return 0 when their tables are absent.
    EXPECT_EQ(dm.PripravTelesoF(), -1) << "no soil-quality table";
    EXPECT_EQ(dm.PripravTelesoC(), 0) << "no rights tables";
    EXPECT_EQ(dm.PripravTelesoE(), 0) << "documents cannot be shown";
}

using DmKnASheetExportVse = tarvo::test::TKnExportVseTest;

TEST_F(DmKnASheetExportVse, SectionsOfOneSheet) {
    // The title deed with the most current parcels.
    const int64_t tel =
        Count("SELECT TEL_ID FROM PAR WHERE STAV_DAT < 1 AND TEL_ID IS NOT NULL GROUP BY TEL_ID "
              "ORDER BY COUNT(*) DESC LIMIT 1");
    ASSERT_GT(tel, 0);
    const std::string t = std::to_string(tel);
    dm.TEL_ID = t;
    std::vector<std::string> protocol;
    // Collects the messages that the module prints while preparing a sheet; section A is expected
    // to leave the list empty.
    dm.AddPrn = [&](bool, const std::string& s) { protocol.push_back(s); };

    EXPECT_EQ(dm.PripravVlast(t),
              Count("SELECT COUNT(*) FROM (SELECT DISTINCT V.TEL_ID, V.OPSUB_ID, V.TYPRAV_KOD, "
                    "V.PODIL_CITATEL, V.PODIL_JMENOVATEL FROM VLA V JOIN TYPRAV T ON "
                    "V.TYPRAV_KOD = T.KOD WHERE V.STAV_DAT IN (-1, 0) AND V.TEL_ID = " +
                    t + ")"));
    const int32_t a = dm.PripravTelesoA();
    EXPECT_GT(a, 0);
    // The sample's subjects carry no state, so the join asks for NULL there and for 0 in the
    // relation itself.
    EXPECT_EQ(a, Count("SELECT COUNT(*) FROM VLA JOIN OPSUB O ON VLA.OPSUB_ID = O.ID AND O.STAV_DAT IS NULL "
                       "AND VLA.STAV_DAT = 0 "
                       "WHERE VLA.TEL_ID = " +
                       t));
    EXPECT_TRUE(protocol.empty());

    const int64_t parcels = Count("SELECT COUNT(*) FROM PAR WHERE STAV_DAT < 1 AND TEL_ID = " + t);
    const int64_t buildings = Count("SELECT COUNT(*) FROM BUD JOIN PAR ON BUD.ID = PAR.BUD_ID WHERE "
                                    "BUD.STAV_DAT < 1 AND PAR.STAV_DAT < 1 AND BUD.TEL_ID = " +
                                    t);
    // The return value adds buildings to parcels, while QPAR holds the parcels alone.
    EXPECT_EQ(dm.PripravTelesoB(), parcels + buildings);
    EXPECT_EQ(dm.QPAR.RecordCount(), parcels);

    const int64_t rightsC = Count(
        "SELECT COUNT(*) FROM JPV J JOIN TYPRAV T ON J.TYPRAV_KOD = T.KOD JOIN PAR P ON J.PAR_ID_K = P.ID "
        "WHERE T.SEKCE = 'C' AND P.STAV_DAT < 1 AND P.TEL_ID = " +
        t);
    dm.PripravTelesoC();
    // Sections C and E are measured by the rows in QParL, which both of them fill, so each has to
    // be checked before the next is prepared.
    EXPECT_EQ(dm.QParL.RecordCount(), rightsC);
    EXPECT_GE(dm.QParL.FindField("KMENOVE_CISLO_PAR"), 0);

    ASSERT_TRUE(dm.Listiny);
    // DISTINCT matters here: a document linked to the same parcel and subject several times counts
    // once.
    const int64_t documents = Count(
        "SELECT COUNT(*) FROM (SELECT DISTINCT PAR.ID, RL.LISTIN_ID, RL.OPSUB_ID FROM PAR JOIN RL ON PAR.ID "
        "= "
        "RL.PAR_ID JOIN LISTIN ON RL.LISTIN_ID = LISTIN.ID JOIN TYPLIS ON LISTIN.TYPLIST_KOD = TYPLIS.KOD "
        "JOIN RIZENI ON LISTIN.RIZENI_ID = RIZENI.ID WHERE PAR.TEL_ID = " +
        t + ")");
    dm.PripravTelesoE();
    EXPECT_EQ(dm.QParL.RecordCount(), documents);
    EXPECT_GT(documents, 0);

    EXPECT_EQ(dm.PripravTelesoF(), Count("SELECT COUNT(*) FROM BDP JOIN PAR ON BDP.PAR_ID = PAR.ID WHERE "
                                         "BDP.STAV_DAT < 1 AND PAR.STAV_DAT < 1 AND PAR.TEL_ID = " +
                                         t));
}

} // namespace
