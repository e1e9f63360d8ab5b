// The parcel information over VFK work databases: the outside sample Export_vse imported by the test,
// whose values the test reads by its own SQL, and small databases built in code.
#include "cadastre/parcel/EnParcA.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "cadastre/parcel/tests/ParcTestDb.h"
#include "cadastre/parcel/ParcOpis.h"
#include "foundation/DSysUtil_Parcels.h"
#include "platform/Format.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using platform::Format;

// Collects the description by calling Opis0 until it returns false. RadOpis is the position kept
// in the object between calls, so without the reset a second run would not begin at the first
// line.
std::vector<std::string> All(TEnParcAdo& a) {
    std::vector<std::string> v;
    std::string s;
    a.RadOpis = 0;
    while (a.Opis0(s))
        v.push_back(s);
    return v;
}

class EnParcAExportVse : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also skips the test body, so no test runs with db still null.
        if (test::ExportVseDb().empty())
            GTEST_SKIP() << "no outside test data";
        // A second, read-only connection beside the one dm uses: the expected values come from
        // plain SQL and not from the code under test.
        db = std::make_unique<platform::TDbConnection>(test::ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
        test::OpenAtTerritory(dm, test::ExportVseDb(), 693936);
    }
    // The query's first row as texts (null as empty).
    std::vector<std::string> Row(const std::string& sql, int64_t param = 0) {
        platform::TDbStatement s = db->Prepare(sql);
        // The parameter is bound only when the statement has one, so the same helper serves
        // queries with and without :ID.
        if (s.ParameterIndex("ID") > 0)
            s.BindInt64(s.ParameterIndex("ID"), param);
        // No row gives an empty vector, so callers check the size or use queries that are sure to
        // return a row before they index it. A null and an empty text look alike here.
        std::vector<std::string> r;
        if (s.Step())
            for (int i = 0; i < s.ColumnCount(); ++i)
                r.push_back(s.ColumnNull(i) ? std::string() : s.ColumnText(i));
        return r;
    }
    // Returns 0 when nothing matches, which the tests check before they go to the parcel.
    int64_t Id(const std::string& sql) {
        const std::vector<std::string> r = Row(sql);
        return r.empty() ? 0 : std::stoll(r[0]);
    }
    // Declared before dm and therefore destroyed after it; the tests over built databases keep the
    // same order.
    test::TParcMainWindow main;
    std::unique_ptr<platform::TDbConnection> db;
    TDmKnAdo dm;
};

TEST_F(EnParcAExportVse, BuildingParcelWithJointOwnersIsDescribedLineByLine) {
    // Ordering by parcel number with LIMIT 1 makes the choice repeatable, although a parcel with
    // several owners matches the joins more than once.
    const int64_t id = Id("SELECT P.ID FROM PAR P JOIN BUD B ON B.ID = P.BUD_ID JOIN VLA V ON V.TEL_ID = P.TEL_ID "
                          "JOIN OPSUB O ON O.ID = V.OPSUB_ID WHERE P.KATUZE_KOD = 693936 AND O.OPSUB_TYPE = 'BSM' "
                          "ORDER BY P.KMENOVE_CISLO_PAR LIMIT 1");
    ASSERT_NE(id, 0);
    // dm has to stand on the parcel before OnChangeParc, which reads the current one from it.
    test::GoToParcel(dm, id);
    TEnParcAdo a;
    a.OnChangeParc(dm);

    const std::vector<std::string> place =
        Row("SELECT K.NAZEV, O.NAZEV, OK.NAZEV, O.OKRESY_KOD FROM KATUZE K LEFT JOIN OBCE O ON O.KOD = K.OBCE_KOD "
            "LEFT JOIN OKRESY OK ON OK.KOD = O.OKRESY_KOD WHERE K.KOD = 693936");
    // Used by position below: 0 to 2 kind and number, 3 area, 4 and 5 land use, 6 and 7 way of
    // use, 8 the text printed after the area, 9 the sheet, 10 the map sheet code.
    const std::vector<std::string> p =
        Row("SELECT P.DRUH_CISLOVANI_PAR, P.KMENOVE_CISLO_PAR, P.PODDELENI_CISLA_PAR, P.VYMERA_PARCELY, "
            "P.DRUPOZ_KOD, D.NAZEV, P.ZPVYPA_KOD, Z.ZKRATKA, U.NAZEV, T.CISLO_TEL, P.MAPLIS_KOD "
            "FROM PAR P LEFT JOIN DRUPOZ D ON D.KOD = P.DRUPOZ_KOD LEFT JOIN ZPVYPO Z ON Z.KOD = P.ZPVYPA_KOD "
            "LEFT JOIN ZPURVY U ON U.KOD = P.ZPURVY_KOD LEFT JOIN TEL T ON T.ID = P.TEL_ID WHERE P.ID = :ID",
            id);
    const std::vector<std::string> b =
        Row("SELECT TB.ZKRATKA, ZB.ZKRATKA, C.NAZEV, B.CISLO_DOMOVNI, B.TEL_ID, P.TEL_ID FROM PAR P "
            "JOIN BUD B ON B.ID = P.BUD_ID LEFT JOIN TYPBUD TB ON TB.KOD = B.TYPBUD_KOD "
            "LEFT JOIN ZPVYBU ZB ON ZB.KOD = B.ZPVYBU_KOD LEFT JOIN CASOBC C ON C.KOD = B.CAOBCE_KOD "
            "WHERE P.ID = :ID",
            id);
    ASSERT_EQ(p.size(), 11u);
    ASSERT_EQ(b.size(), 6u);
    // The expected text has no line for a separate building sheet, so the chosen parcel must have
    // its building on its own sheet.
    ASSERT_EQ(b[4], b[5]) << "the building stands on the parcel's sheet";
    const int32_t kind = ParcSkupina(std::stoi(p[0]), 0, false);
    // The building line grows with the data: the type, then the way of use after a dash, then the
    // part of the municipality. The type is repeated with the house number only if there is one.
    std::string budova = "     Budova  " + b[0] + (b[1].empty() ? "" : " - " + b[1]);
    std::string cp = b[2] + (b[3].empty() ? "" : " " + b[0] + " " + b[3]);
    if (!cp.empty())
        budova += " , " + cp;

    std::vector<std::string> lines = All(a);
    // The comparison below takes 14 lines through iterators, and a shorter description would make
    // that range invalid.
    ASSERT_GE(lines.size(), 15u);
    // In the parcel line a missing subdivision is replaced by four blanks, the same width as
    // "/%-3s", so whatever follows stays in its column.
    const std::vector<std::string> head = {
        std::string(20, ' ') + "VÝPIS ÚDAJŮ KATASTRU NEMOVITOSTÍ",
        Format("Okres:        %-30s Obec: %s", {place[2], place[1]}),
        Format("Katastr.území:%s %s %s", {place[0], place[3], "693936"}),
        std::string(70, '='),
        Format("     Parcela %d-%s %s", {kind, SkParcName(kind), p[1]}) +
            (p[2].empty() || p[2] == "0" ? "    " : Format("/%-3s", {p[2]})) + "  " + " ",
        budova,
        "",
        Format("     Výměra          %9s  %s", {p[3], p[8]}),
        Format("     Druh pozemku           %s  %s", {p[4], p[5]}),
        Format("     Využití               %3s  %s", {p[6], p[7]}),
        "     Ochrana                ",
        Format("     List mapy           %s", {dm.MAPLIS(std::stoll(p[10]))}),
        Format("     List vlastnictví    %s", {p[9]}),
        " Ident   Podíl          Název",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 14), head);
    EXPECT_FALSE(b[0].empty()) << "the building's type is there";

    // The sample's owners carry pseudonymous identifiers, which cannot be prepared: a line of question
    // marks each.
    const size_t owners = std::stoul(Row("SELECT COUNT(*) FROM VLA V JOIN OPSUB O ON O.ID = V.OPSUB_ID WHERE "
                                         "V.TEL_ID = (SELECT TEL_ID FROM PAR WHERE ID = :ID)",
                                         id)[0]);
    ASSERT_GT(owners, 0u);
    EXPECT_EQ(a.PaI[0].Memo1, std::vector<std::string>(owners, " ???????              ????????"));
    // The 14 lines of the head, one for each owner, then the valuation heading and the line saying
    // there is no valuation.
    ASSERT_EQ(lines.size(), 14 + owners + 2);
    EXPECT_EQ(lines[14 + owners], "  Bonita    Výměra    ");
    EXPECT_EQ(lines.back(), "Bez bonit");
    EXPECT_EQ(a.Caption, "Informace o parcele  KU=" + place[0] + " [693936]");
    // Unlike the printed line, the heading gets no filling blanks when there is no subdivision.
    EXPECT_EQ(a.Hla_Parc, Format("%d -%s%s", {kind, p[1], p[2].empty() ? std::string() : Format("/%-3s", {p[2]})}));
}

TEST_F(EnParcAExportVse, ValuationTotalsAndSubdivisions) {
    // One valuation row, no subdivision: no total, four blanks, nothing in the heading.
    const int64_t one = Id("SELECT P.ID FROM PAR P JOIN BDP ON BDP.PAR_ID = P.ID WHERE P.KATUZE_KOD = 693936 AND "
                           "P.PODDELENI_CISLA_PAR IS NULL AND P.BUD_ID IS NULL GROUP BY P.ID HAVING COUNT(*) = 1 "
                           "ORDER BY P.ID LIMIT 1");
    ASSERT_NE(one, 0);
    test::GoToParcel(dm, one);
    TEnParcAdo a;
    a.OnChangeParc(dm);
    const std::vector<std::string> bdp = Row("SELECT BPEJ_KOD, VYMERA FROM BDP WHERE PAR_ID = :ID", one);
    const std::string number = Row("SELECT KMENOVE_CISLO_PAR FROM PAR WHERE ID = :ID", one)[0];
    EXPECT_FALSE(a.PaI[0].TotalsVisible);
    // The third value of the row is empty here, so the expected text ends in the four blanks that
    // precede it.
    EXPECT_EQ(a.PaI[0].ListBox2, (std::vector<std::string>{Format("%8s %8d    %s", {bdp[0], std::stoi(bdp[1]), ""})}));
    EXPECT_EQ(a.Hla_Parc, "2 -" + number);
    const std::vector<std::string> lines = All(a);
    EXPECT_EQ(lines[4], "     Parcela 2-KN pozemková " + number + "    " + "  " + " ");
    EXPECT_EQ(lines[5], "") << "no building";
    // Copy and clipboard leave the empty lines out.
    const TOpisLine gen = [&](std::string& s) { return a.Opis0(s); };
    // All has just run the description to its end, so the position goes back to the start before
    // OpisToText calls the same generator.
    a.RadOpis = 0;
    const std::string text = OpisToText(gen, true);
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    // Text without a closing line break has one break fewer than lines, hence the + 1. Two lines
    // are missing against the full description, the empty ones; lines[5] is one of them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1, static_cast<long>(lines.size()) - 2);

    // Two rows and a subdivision: the total.
    const int64_t two = Id("SELECT P.ID FROM PAR P JOIN BDP ON BDP.PAR_ID = P.ID WHERE P.KATUZE_KOD = 693936 AND "
                           "P.PODDELENI_CISLA_PAR IS NOT NULL GROUP BY P.ID HAVING COUNT(*) = 2 ORDER BY P.ID LIMIT 1");
    ASSERT_NE(two, 0);
    test::GoToParcel(dm, two);
    // The same object moves on to another parcel, so the total must now appear and the values of
    // the first parcel must be replaced.
    a.OnChangeParc(dm);
    const std::vector<std::string> sum =
        Row("SELECT SUM(VYMERA), MAX(P.KMENOVE_CISLO_PAR), MAX(P.PODDELENI_CISLA_PAR) FROM BDP JOIN PAR P ON "
            "P.ID = BDP.PAR_ID WHERE BDP.PAR_ID = :ID",
            two);
    EXPECT_TRUE(a.PaI[0].TotalsVisible);
    EXPECT_EQ(a.PaI[0].Label25, sum[0] + " ");
    // The subdivision is padded on the right to three characters, so 3 becomes "/3" with two
    // blanks after it.
    EXPECT_EQ(a.Hla_Parc, Format("2 -%s/%-3s", {sum[1], sum[2]}));
    EXPECT_EQ(All(a)[4].substr(0, 30), Format("     Parcela 2-KN pozemková %s/%-3s", {sum[1], sum[2]}).substr(0, 30));

    // A parcel without valuation rows.
    test::GoToParcel(dm, Id("SELECT ID FROM PAR P WHERE KATUZE_KOD = 693936 AND NOT EXISTS (SELECT 1 FROM BDP WHERE PAR_ID = "
                "P.ID) ORDER BY ID LIMIT 1"));
    // Coming from a parcel with a total, this also checks that the total is hidden again. The list
    // is not left empty but holds a single text.
    a.OnChangeParc(dm);
    EXPECT_EQ(a.PaI[0].ListBox2, (std::vector<std::string>{"Bez bonit"}));
    EXPECT_FALSE(a.PaI[0].TotalsVisible);
}

// A sheet with an ordinary owner and a joint property of spouses, and a parcel on it.
std::string OwnersDb() {
    // Sheet 70 is held in halves by subject 1 and by subject 4, whose partners are 1 and 5.
    // Subject 1 therefore has to appear twice, once with his own share and once as a partner. The
    // leading std::string makes the + operators join texts instead of adding pointers.
    return std::string(test::KnPar) + test::KnOpsub + test::KnKatuze +
           "CREATE TABLE TEL (ID BIGINT, STAV_DAT SMALLINT, KATUZE_KOD INTEGER, CISLO_TEL INTEGER);"
           "CREATE TABLE VLA (ID BIGINT, STAV_DAT SMALLINT, OPSUB_ID LONGTEXT, TYPRAV_KOD CHAR(4), TEL_ID BIGINT, "
           "PODIL_CITATEL BIGINT, PODIL_JMENOVATEL BIGINT);"
           "INSERT INTO KATUZE (KOD, NAZEV) VALUES (100, 'Čistá');"
           "INSERT INTO TEL VALUES (70, 0, 100, 12);"
           "INSERT INTO VLA VALUES (1, 0, '1', '1', 70, 1, 2), (2, 0, '4', '1', 70, 1, 2);"
           "INSERT INTO OPSUB (ID, STAV_DAT, OPSUB_TYPE, NAZEV, RODNE_CISLO, JMENO, PRIJMENI, CISLO_DOMOVNI, "
           "NAZEV_ULICE, CAST_OBCE, OBEC, PSC, ID_JE_1_PARTNER_BSM, ID_JE_2_PARTNER_BSM) VALUES"
           " ('1', 0, 'OFO', 'Novák Jan', '1234567890', 'Jan', 'Novák', 12, 'Dlouhá', 'Praha', 'Praha', 11000, "
           "NULL, NULL),"
           " ('4', 0, 'BSM', 'Novák Jan a Nováková Jana', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '1', '5'),"
           " ('5', 0, 'OFO', 'Nováková Jana', '8655121234', 'Jana', 'Nováková', NULL, NULL, 'Lhota', 'Bor', NULL, "
           "NULL, NULL);"
           "INSERT INTO PAR (ID, STAV_DAT, KATUZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR, DRUPOZ_KOD, TEL_ID, "
           "VYMERA_PARCELY) VALUES (1, 0, 100, 2, 7, 2, 70, 55);";
}

TEST(EnParcABuilt, JointPropertyGivesThreeOwnerLines) {
    test::TBuiltDb db(OwnersDb());
    test::TParcMainWindow main;
    TDmKnAdo dm;
    test::OpenAtTerritory(dm, db.File, 100);
    test::GoToParcel(dm, 1);
    TEnParcAdo a;
    a.OnChangeParc(dm);
    TMOpSubRec jan, bsm;
    // The subjects are prepared through the same dm, which supplies the formatted identifiers and
    // addresses for the expected lines.
    ASSERT_TRUE(dm.PripravOPSUB("1", jan, 194));
    ASSERT_TRUE(dm.PripravOPSUB("4", bsm, 194));
    // Four lines: the ordinary owner, then three for the couple. The share 1/2 stands only on the
    // couple's common line, which has no identifier; the partners' lines leave the share blank.
    const std::vector<std::string> want = {
        Format("%-14s %8s %s", {jan.O.Ide.str(), "1/2", OwnerNameAddress(jan.O)}),
        std::string(14, ' ') + " " + "     1/2" + " " + bsm.O.Naz.Nazev.str(),
        Format("%-14s %8s %s", {bsm.O_1.Ide.str(), "", OwnerNameAddress(bsm.O_1)}),
        Format("%-14s %8s %s", {bsm.O_2.Ide.str(), "", OwnerNameAddress(bsm.O_2)}),
    };
    EXPECT_EQ(a.PaI[0].Memo1, want);
    // The ten stored digits are shown with a slash after the sixth.
    EXPECT_EQ(want[2].substr(0, 11), "123456/7890");
    // The comma shows that an address follows the name, although this partner has neither street
    // nor house number.
    EXPECT_NE(want[3].find("Nováková Jana, "), std::string::npos);
    EXPECT_EQ(a.PaI[0].LabLV, "12");
}

TEST(EnParcABuilt, PartsGetPagesAndTheMarker) {
    test::TBuiltDb db(std::string(test::KnPar) + test::KnKatuze + test::PartsDb);
    test::TParcMainWindow main;
    TDmKnAdo dm;
    test::OpenAtTerritory(dm, db.File, 100);
    test::GoToParcel(dm, 1);
    TEnParcAdo a;
    a.OnChangeParc(dm);
    // Page 0 is the whole parcel and pages 1 to 3 are its parts, so the second part is found in
    // PaI[2]. The other pages of the ten stay hidden.
    EXPECT_EQ(a.PageVisible, (std::array<bool, 10>{true, true, true, true, false, false, false, false, false, false}));
    EXPECT_TRUE(a.PaI[0].LabDilVisible);
    EXPECT_EQ(a.PaI[0].LabPlocha, "120");
    EXPECT_EQ(a.PaI[2].LabDilPA, "2");
    EXPECT_EQ(a.PaI[3].LabPlocha, "70");
    EXPECT_EQ(a.PaI[0].LabLV, "bez LV");
    EXPECT_EQ(a.Hla_Parc, "2 -12/3  ");
    a.ActivePage = 2;
    std::string s;
    a.RadOpis = 0;
    // Opis0 gives one line a call, so after five calls s holds the fifth, the line with the parcel
    // number.
    for (int i = 0; i < 5; ++i)
        a.Opis0(s);
    // The text after 12 is "/3" padded by two blanks, a gap of two, the part number 2 and a
    // closing blank.
    EXPECT_EQ(s, "     Parcela 2-KN pozemková 12/3    2 ") << "the active page's part";

    // The future state of a parcel of another territory of origin, sub-number 0.
    test::GoToParcel(dm, 5);
    // The object still holds the pages of the divided parcel, so the part pages and the part label
    // must be switched off again.
    a.OnChangeParc(dm);
    EXPECT_EQ(a.PageVisible[1], false);
    EXPECT_FALSE(a.PaI[0].LabDilVisible);
    EXPECT_EQ(a.PaI[0].LabStavDat, "Budoucí stav !!!");
    EXPECT_EQ(a.PaI[0].Lab_OldKU, "Pův.kat.úz=" + dm.KatuzeToName(200));
    // A sub-number of 0 counts as none: the heading ends with 40 and has no "/0".
    EXPECT_EQ(a.Hla_Parc, Format("%d -40", {a.PaI[0].Kind}));
    // Seven blanks follow 40: four for the missing subdivision, the gap of two and the closing
    // one. No part number is printed, though ActivePage was set to 2 for the earlier parcel.
    EXPECT_EQ(All(a)[4], Format("     Parcela %d-%s 40       Pův.kat.úz=", {a.PaI[0].Kind, a.PaI[0].LbDruh}) +
                             dm.KatuzeToName(200));
}

} // namespace
} // namespace tarvo
