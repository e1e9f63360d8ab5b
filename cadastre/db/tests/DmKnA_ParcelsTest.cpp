/*
 * Checks the module's lookups of map sheets, parcels, buildings, protections and rights. Small
 * built databases, some lacking tables on purpose, show which lookups fall back to a placeholder,
 * which return false and which throw. The tests on the outside sample set the module's results
 * against plain SQL run over a second connection. Most Sel methods leave their result in a public
 * query of the module, so a test reads that query before calling the method again.
 */
#include "cadastre/db/DmKnA.h"

#include "KnTestDb.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace tarvo;
using tarvo::test::TBuiltDb;

namespace {

// PLATNOST_DO decides in these tests whether a sheet has expired; NULL means that it is still
// valid.
const char* const KnMaplis =
    "CREATE TABLE MAPLIS (ID BIGINT, OZNACENI_MAPOVEHO_L LONGTEXT, PLATNOST_OD DATETIME, "
    "PLATNOST_DO DATETIME, MAPA CHAR(5));";

TEST(DmKnAMapSheets, LabelsAndIdentifiers) {
    TDmKnAdo none;
    TBuiltDb empty(tarvo::test::KnPar);
    none.OpenDb(empty.File);
    EXPECT_EQ(none.MAPLIS(int64_t{103180}), "KM-D") << "without a map-sheet table";
    EXPECT_EQ(none.MAPLIS(std::string("6780")), "DKM");
    EXPECT_EQ(none.MAPLIS(int64_t{55}), "??? ID=55");
    EXPECT_EQ(none.MAPLISID("Žďár 1-1"), "");
    EXPECT_EQ(none.MAPLISID("107540"), "KMD");

    TBuiltDb db(
        std::string(KnMaplis) +
        "INSERT INTO MAPLIS VALUES (6780, 'DKM', NULL, NULL, NULL), (107540, 'KMD', NULL, NULL, NULL),"
        " (501, 'Stara 2-4', NULL, '2010-01-01', NULL), (502, 'Zdar 3-4', NULL, NULL, NULL),"
        " (503, 'Melnik.5-6', NULL, NULL, NULL);");
    TDmKnAdo dm;
    dm.OpenDb(db.File);
    // An expired sheet can still be named by its identifier, marked with question marks, but
    // searching by its label finds nothing.
    EXPECT_EQ(dm.MAPLIS(int64_t{501}), "??? Stara 2-4") << "no longer valid";
    EXPECT_EQ(dm.MAPLIS(int64_t{502}), "Zdar 3-4");
    EXPECT_EQ(dm.MAPLIS(int64_t{9}), "");
    // Here -1 asks for the sole sheet of the database, so it gives a label just when there is one
    // row, as the last case shows. In MAPLISID the text "-1" asks for the first usable sheet
    // instead.
    EXPECT_EQ(dm.MAPLIS(int64_t{-1}), "") << "more than one sheet";
    EXPECT_EQ(dm.MAPLISID("-1"), "502") << "past the digital-map kinds and the expired sheet";
    EXPECT_EQ(dm.MAPLISID("Zdar 3-4"), "502");
    EXPECT_EQ(dm.MAPLISID("Žďár 3-4"), "502") << "without diacritics";
    // The label is tried in altered forms: "Mělník 5-6" loses its diacritics, then its blank
    // becomes a dot, and the result matches the stored "Melnik.5-6".
    EXPECT_EQ(dm.MAPLISID("Mělník 5-6"), "503") << "blanks as dots";
    EXPECT_EQ(dm.MAPLISID("Stara 2-4"), "") << "expired";
    // A label with a quote and further SQL counts as plain text: it matches no sheet and raises no
    // error.
    EXPECT_EQ(dm.MAPLISID("x'; DROP TABLE MAPLIS; --"), "");

    TBuiltDb kinds(std::string(KnMaplis) +
                   "INSERT INTO MAPLIS VALUES (6780, 'DKM', NULL, NULL, NULL),"
                   " (107540, 'KMD', NULL, NULL, NULL), (9, 'X', NULL, '2001-01-01', NULL);");
    // The open module is switched to another database, so its answers must come from the new
    // table. Both digital kinds are passed over and sheet 9 has expired, which leaves nothing to
    // return.
    dm.OpenDb(kinds.File);
    EXPECT_EQ(dm.MAPLISID("-1"), "");
    TBuiltDb one(std::string(KnMaplis) + "INSERT INTO MAPLIS VALUES (77, ' Jediný ', NULL, NULL, NULL);");
    dm.OpenDb(one.File);
    EXPECT_EQ(dm.MAPLIS(int64_t{-1}), "Jediný");
}

// Parcels with a building, a protection without the protection code list, soil-quality parts and labels.
std::string ParcelsSql() {
    // The parcel identifiers exceed 32 bits, so a narrowing on the way would show. Building 800
    // has two OB rows of type 404 and one of 405. Parcel 9000000001 has two labels, of which 51
    // has state 0. The tables missing here, such as ZPURVY and CASOBC, matter to the test as much
    // as those present.
    return std::string(tarvo::test::KnPar) +
           "CREATE TABLE OB (ID BIGINT, STAV_DAT SMALLINT, TYPPPD_KOD BIGINT, BUD_ID BIGINT);"
           "CREATE TABLE OP (ID BIGINT, STAV_DAT SMALLINT, PAR_ID BIGINT, OPAR_TYPE CHAR(10));"
           "CREATE TABLE RZO (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, ZPOCHR_KOD SMALLINT, "
           "PAR_ID BIGINT, BUD_ID BIGINT);"
           "CREATE TABLE BDP (STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, PAR_ID BIGINT, BPEJ_KOD CHAR(5), "
           "VYMERA INTEGER);"
           "CREATE TABLE DRUPOZ (KOD SMALLINT, NAZEV CHAR(60), ZKRATKA CHAR(9));"
           "INSERT INTO DRUPOZ VALUES (13, 'zastavěná plocha a nádvoří ', 'zast.pl.');"
           "INSERT INTO PAR (ID, STAV_DAT, KATUZE_KOD, ZDPAZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR,"
           " PODDELENI_CISLA_PAR, DIL_PARCELY, KATUZE_KOD_PUV, DRUPOZ_KOD, ZPVYPA_KOD, ZPURVY_KOD, "
           "VYMERA_PARCELY,"
           " TEL_ID, BUD_ID) VALUES (9000000001, 0, 693936, NULL, 1, 12, 3, NULL, NULL, 13, NULL, 2, 512, "
           "70, 800),"
           " (9000000002, 0, 693936, NULL, 2, 40, NULL, NULL, NULL, 2, 1, 2, 1000, NULL, NULL);"
           "INSERT INTO OB VALUES (1, 0, 404, 800), (2, 0, 404, 800), (3, 0, 405, 800);"
           "INSERT INTO OP VALUES (50, -1, 9000000001, 'PC'), (51, 0, 9000000001, 'PC');"
           "INSERT INTO RZO VALUES (1, 0, 2, 15, 9000000002, NULL);"
           "INSERT INTO BDP VALUES (0, 2, 9000000002, '12345', 600), (0, 1, 9000000002, '12346', 400),"
           " (1, 3, 9000000002, '12347', 1);";
}

TEST(DmKnAParcels, RecordsBuildingsProtectionsAndLabels) {
    TBuiltDb db(ParcelsSql());
    TDmKnAdo dm;
    dm.OpenDb(db.File);

    TMdbParcRec r;
    ASSERT_TRUE(dm.IdToParCisVFKA(9000000001, r));
    // The packed number holds territory 693936, subdivision 3, main number 12 and series 1; the
    // NULL columns go in as zeros.
    EXPECT_EQ(r.ciV, MakeParCisVfkA(0, 693936, 0, 0, 0, 3, 12, 1));
    EXPECT_EQ(r.DRUPOZ, 13);
    EXPECT_EQ(r.ZPURVY, 2);
    EXPECT_EQ(r.VYMERA, 512);
    EXPECT_EQ(r.TEL_ID, 70);
    ASSERT_TRUE(dm.IdToParCisVFKA(9000000002, r));
    EXPECT_EQ(r.TEL_ID, 0) << "no title deed";
    // r still holds the second parcel, so a failed search has to reset it: the requested ID stays
    // and the other checked fields return to their defaults.
    EXPECT_FALSE(dm.IdToParCisVFKA(42, r));
    TMdbParcRec cleared;
    cleared.ID = 42;
    EXPECT_EQ(r.ID, 42);
    EXPECT_EQ(r.ciV, cleared.ciV);
    EXPECT_EQ(r.VYMERA, 0);

    // Both outputs start with values that no result has, so the call must write them even when it
    // finds no building.
    int32_t n = -1;
    std::string ids = "x";
    dm.Par_IdToBud_Id(9000000001, n, ids);
    // The rows of type 404 count, the one of 405 does not.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ids, "1;2");
    dm.Par_IdToBud_Id(9000000002, n, ids);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ids, "");

    ASSERT_TRUE(dm.SelRZO_PAR("9000000002"));
    EXPECT_EQ(dm.QRZO.Fld("NAZEV").AsString(), " chybí číselník");
    EXPECT_EQ(dm.QRZO.Fld("BUDOVA").AsString(), "???");
    EXPECT_EQ(dm.QRZO.Fld("NEMOCHR").AsString(), "0");
    EXPECT_FALSE(dm.SelRZO_PAR(""));
    EXPECT_FALSE(dm.SelRZO_BUD("800")) << "no protection code list";

    ASSERT_TRUE(dm.SelBDP("9000000002"));
    // Row 12346 drops out for its context 1 and row 12347 for its state 1.
    EXPECT_EQ(dm.QBDP.RecordCount(), 1) << "current rows of contexts 2 and 3";
    EXPECT_EQ(dm.QBDP.Fld("BPEJ_KOD").AsString(), "12345");

    // SetQop returns both labels, including the one of state -1; the choice of the current one is
    // made by Par_IDtoOP_ID.
    EXPECT_EQ(dm.SetQop("9000000001"), 2);
    EXPECT_EQ(dm.Par_IDtoOP_ID(9000000001), 51) << "the current label";
    // Closed by hand, so that the check below can tell that zero and negative identifiers return
    // before the query is opened.
    dm.Qop.Close();
    EXPECT_EQ(dm.Par_IDtoOP_ID(0), 0);
    EXPECT_EQ(dm.Par_IDtoOP_ID(-5), 0);
    EXPECT_FALSE(dm.Qop.Active()) << "without a query";
    EXPECT_EQ(dm.Par_IDtoOP_ID(9000000002), 0);

    EXPECT_EQ(dm.DRUHPOZ(13), "zastavěná plocha a nádvoří");
    EXPECT_EQ(dm.DRUHPOZ(99), "");
    EXPECT_EQ(dm.ZPURVY(2), "") << "no such table";
    EXPECT_THROW(dm.CASOBC(1), platform::EDbError) << "a table without a flag must be there";
    EXPECT_FALSE(dm.SelJPV_C(9000000001)) << "no rights tables: the error gives false";
    EXPECT_FALSE(dm.QJpvL.Active());
    EXPECT_FALSE(dm.QmalBremena1(1, false));
}

// Opens the sample twice: once in the module and once read-only, for reference values that do not
// pass through the module. When SetUp skips, db stays null, but gtest does not run the test body
// then.
class DmKnAParcelsExportVse : public ::testing::Test {
protected:
    void SetUp() override {
        if (tarvo::test::ExportVseDb().empty())
            GTEST_SKIP() << "no outside test data";
        dm.OpenDb(tarvo::test::ExportVseDb());
        db = std::make_unique<platform::TDbConnection>(tarvo::test::ExportVseDb(),
                                                       platform::TDbConnection::TOpen::ReadOnly);
    }
    // Returns the first column of the first row, so it serves to pick an identifier as well as to
    // count; -1 means that there was no row.
    int64_t Count(const std::string& sql) {
        platform::TDbStatement s = db->Prepare(sql);
        return s.Step() ? s.ColumnInt64(0) : -1;
    }
    TDmKnAdo dm;
    std::unique_ptr<platform::TDbConnection> db;
};

TEST_F(DmKnAParcelsExportVse, RightsAndLists) {
    const int64_t burdened = Count("SELECT J.PAR_ID_K FROM JPV J JOIN TYPRAV T ON J.TYPRAV_KOD = T.KOD WHERE "
                                   "T.SEKCE = 'C' AND J.STAV_DAT = 0 AND J.PAR_ID_K IS NOT NULL");
    ASSERT_GT(burdened, 0);
    ASSERT_TRUE(dm.SelJPV_C(burdened));
    EXPECT_EQ(dm.QJpvL.Fld("SEKCE").AsString(), "C");
    EXPECT_EQ(dm.QJpvL.Fld("PAR_ID_K").AsLargeInt(), burdened);
    EXPECT_FALSE(dm.SelJPV_C(1));

    ASSERT_TRUE(dm.ParSel(true));
    // The join also demands equal states, so parcels without a title deed are missing from both
    // numbers.
    EXPECT_EQ(dm.QParSel.RecordCount(),
              Count("SELECT COUNT(*) FROM PAR P JOIN TEL T ON P.TEL_ID = T.ID AND P.STAV_DAT = T.STAV_DAT "
                    "WHERE P.STAV_DAT < 1"));
    ASSERT_TRUE(dm.OchrSel());
    EXPECT_TRUE(dm.ParJpvK_C());
    ASSERT_TRUE(dm.ParOmezVla());
    // Ordered by the parcel, then by the date the right arose.
    using TKey = std::tuple<int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, std::string>;
    // Starts as zeros and an empty text, so the first row passes as long as its territory code is
    // positive.
    TKey before;
    for (dm.QJpvL.First(); !dm.QJpvL.Eof(); dm.QJpvL.Next()) {
        // NULL becomes -1, below the real codes, so a row without a value has to precede those
        // that have one.
        const auto n = [this](const char* f) {
            return dm.QJpvL.Fld(f).IsNull() ? -1 : dm.QJpvL.Fld(f).AsLargeInt();
        };
        // Tuples compare field by field from the left, so the date decides only between rights of
        // the same parcel.
        const TKey key{n("KATUZE_KOD"),          n("ZDPAZE_KOD"),
                       n("DRUH_CISLOVANI_PAR"),  n("KMENOVE_CISLO_PAR"),
                       n("PODDELENI_CISLA_PAR"), n("DIL_PARCELY"),
                       n("KATUZE_KOD_PUV"),      dm.QJpvL.Fld("DATUM_VZNIKU").AsString()};
        EXPECT_LE(before, key);
        before = key;
    }
    const int64_t building = Count("SELECT ID FROM BUD WHERE STAV_DAT = 0 AND TEL_ID IS NOT NULL");
    ASSERT_TRUE(dm.SelBudInfo(building));
    EXPECT_FALSE(dm.QBudL.Fld("BUDLV").AsString().empty());
    EXPECT_TRUE(dm.SelBUD(building));
    EXPECT_TRUE(dm.SelTYPRAV("1"));
    EXPECT_EQ(dm.DRUHPOZ(13), "zastavěná plocha a nádvoří");
    EXPECT_FALSE(dm.CASOBC(Count("SELECT KOD FROM CASOBC")).empty());

    const int64_t line = Count("SELECT ZVB_ID FROM SBP WHERE ZVB_ID IS NOT NULL");
    // The flag tells where the line's identifier comes from: false goes with one taken from SBP,
    // true with one from SBPG.
    ASSERT_TRUE(dm.QmalBremena1(line, false));
    EXPECT_EQ(dm.QMal.Fld("TYPPPD_KOD").AsLargeInt(),
              Count("SELECT TYPPPD_KOD FROM ZVB WHERE ID = " + std::to_string(line)));
    EXPECT_EQ(dm.QMal.Fld("DPM_TYPE").AsString(), "");
    EXPECT_TRUE(dm.QmalBremena1(Count("SELECT ZVB_ID FROM SBPG WHERE ZVB_ID IS NOT NULL"), true));

    const int64_t parcel = Count("SELECT PAR_ID FROM OP WHERE STAV_DAT = 0 AND OPAR_TYPE = 'PC'");
    EXPECT_EQ(dm.Par_IDtoOP_ID(parcel), Count("SELECT ID FROM OP WHERE STAV_DAT = 0 AND OPAR_TYPE = 'PC' AND "
                                              "PAR_ID = " +
                                              std::to_string(parcel) + " ORDER BY OPAR_TYPE"));
}

} // namespace
