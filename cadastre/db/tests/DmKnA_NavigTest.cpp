/*
 * Exercises the moving parts of TDmKnAdo: switching the territory, finding a parcel by its packed
 * or split number, and the messages and callbacks that follow a move. SetKuCis loads the parcels
 * of a territory into QParT, and the lookups then work on those rows. Before that the module needs
 * an open database, an open TPAR and Najizdej set, and its first activation also needs a main
 * window on the process-wide bus. One fixture uses the exported database, the other eight
 * hand-made parcels whose IDs show exactly which row was hit.
 */
#include "cadastre/db/DmKnA.h"

#include "KnExportVseTest.h"
#include "foundation/DMemRec.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::test::TBuiltDb;

namespace {

// A main window on the program's bus that records what it is sent.
struct TRecordingMainWindow {
    std::vector<std::pair<uint32_t, int64_t>> Got;
    // The handler captures this, so the object must stay where it was constructed. Resetting the
    // bus first drops whatever an earlier test registered.
    TRecordingMainWindow() {
        platform::MessageBus().Reset();
        platform::TMessageBus& bus = platform::MessageBus();
        bus.SetMainWindow(bus.Register([this](platform::TMessage& m) { Got.emplace_back(m.Msg, m.WParam); }));
    }
    // Removes the handler before Got is destroyed; a message sent later would otherwise reach a
    // dead object.
    ~TRecordingMainWindow() { platform::MessageBus().Reset(); }
    int32_t Count(uint32_t msg) const {
        return static_cast<int32_t>(
            std::count_if(Got.begin(), Got.end(), [&](auto& m) { return m.first == msg; }));
    }
};

int64_t CurrentId(TDmKnAdo& dm) {
    return dm.QParT.Fld("ID").AsLargeInt();
}

class DmKnANavigExportVse : public tarvo::test::TKnExportVseTest {
protected:
    void SetUp() override {
        TKnExportVseTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before dm is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        dm.TPAR.Open();
        dm.Najizdej = true;
        dm.FDsKUChange = [this](platform::TDbDataSet&) { ++territoryChanges; };
    }
    TRecordingMainWindow main;
    int32_t territoryChanges = 0;
};

TEST_F(DmKnANavigExportVse, TerritorySwitchLoadsItsParcelsOnce) {
    dm.SetKuCis(693936);
    EXPECT_EQ(dm.KuCis(), 693936);
    EXPECT_EQ(dm.KATUZE_KOD, "693936");
    const int64_t parcels = Count("SELECT COUNT(*) FROM PAR WHERE KATUZE_KOD = 693936");
    EXPECT_EQ(parcels, 615);
    EXPECT_EQ(dm.QParT.RecordCount(), parcels);
    EXPECT_EQ(dm.mmcis->Count(), parcels);
    // COUNT(DISTINCT) ignores nulls, so parcels without a territory of origin add nothing to
    // nKu_PUV.
    EXPECT_EQ(dm.nKu_PUV, Count("SELECT COUNT(DISTINCT KATUZE_KOD_PUV) FROM PAR WHERE KATUZE_KOD = 693936"));
    EXPECT_EQ(territoryChanges, 1);
    EXPECT_EQ(main.Count(GDM_NEWDBLINK), 1);
    // The announcement of the database comes before every other message, with 1 as its parameter.
    EXPECT_EQ(main.Got.front(), std::make_pair(GDM_NEWDBLINK, int64_t{1}));
    dm.TTEL.First();
    EXPECT_EQ(dm.TTEL.RecordCount(), Count("SELECT COUNT(*) FROM TEL WHERE KATUZE_KOD = 693936"));
    EXPECT_TRUE(dm.QParDil.Active() && dm.QParDil.IsEmpty()) << "no parts before a parcel is chosen";

    dm.SetKuCis(693936);
    EXPECT_EQ(territoryChanges, 1) << "unchanged territory";
    // An unknown code does not keep the old territory but leaves none selected.
    dm.SetKuCis(1);
    EXPECT_EQ(dm.KuCis(), -1);
    // The name is matched without regard to case or surrounding blanks.
    dm.SetKU_JMENO("  jáma ");
    EXPECT_EQ(dm.KuCis(), 693936);
    EXPECT_EQ(main.Count(GDM_NEWDBLINK), 1) << "once per open database";

    // Opening the same file again counts as a new database, so the announcement is due once more.
    // TPAR and Najizdej are set again before the next switch.
    dm.OpenDb(tarvo::test::ExportVseDb());
    dm.TPAR.Open();
    dm.Najizdej = true;
    dm.SetKuCis(654205);
    EXPECT_EQ(main.Count(GDM_NEWDBLINK), 2);
    EXPECT_EQ(dm.QParT.RecordCount(), 3);
}

TEST_F(DmKnANavigExportVse, ParcelChangeAndNumberIndex) {
    dm.SetKuCis(693936);
    ASSERT_FALSE(dm.FPoprve);
    // Taken after the switch, because loading a territory already shows its first parcel and sends
    // this message itself.
    const int32_t shown = main.Count(GDM_SHOWPLACE);
    int32_t hooks = 0;
    dm.FDsPARData = [&](platform::TDbDataSet&) { ++hooks; };

    // A land-series parcel with a title deed and a sub-number.
    const int64_t id = Count("SELECT ID FROM PAR WHERE KATUZE_KOD = 693936 AND DRUH_CISLOVANI_PAR = 2 AND "
                             "PODDELENI_CISLA_PAR IS NOT NULL AND DIL_PARCELY IS NULL AND TEL_ID IS NOT NULL "
                             "AND STAV_DAT = 0 ORDER BY ID LIMIT 1");
    const int64_t number = Count("SELECT KMENOVE_CISLO_PAR FROM PAR WHERE ID = " + std::to_string(id));
    const int64_t sub = Count("SELECT PODDELENI_CISLA_PAR FROM PAR WHERE ID = " + std::to_string(id));
    // Number 12 with sub-number 3 in series 2 would be 200000000 + 12 * 1000 + 3 = 200012003. The
    // last argument is the part, where 0 means a parcel without one, matching the DIL_PARCELY
    // condition of the query.
    ASSERT_TRUE(dm.GotoMslink(static_cast<int32_t>(200000000 + number * 1000 + sub), 693936, 0));
    EXPECT_EQ(CurrentId(dm), id);
    EXPECT_EQ(dm.PAR_ID, std::to_string(id));
    // C_TEL holds the number of the title deed as text, not the ID by which the parcel refers to
    // it.
    EXPECT_EQ(dm.C_TEL, std::to_string(Count("SELECT T.CISLO_TEL FROM PAR P JOIN TEL T ON P.TEL_ID = T.ID "
                                             "WHERE P.ID = " +
                                             std::to_string(id))));
    EXPECT_EQ(dm.KUnaz(), "Jáma");
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(main.Count(GDM_SHOWPLACE), shown + 1);
    EXPECT_TRUE(dm.QVLA.Active() && !dm.QVLA.IsEmpty());
    EXPECT_EQ(
        dm.QOPSUB.RecordCount(),
        Count("SELECT COUNT(*) FROM (SELECT DISTINCT O.*, V.* FROM OPSUB O JOIN VLA V ON V.OPSUB_ID = O.ID "
              "JOIN PAR P ON P.TEL_ID = V.TEL_ID WHERE P.ID = " +
              std::to_string(id) + ")"));
    // Owner and ownership rows both have an ID column, so the second one is reachable only under
    // its qualified name.
    EXPECT_GE(dm.QOPSUB.FindField("VLA.ID"), 0);

    // The number search: the first row of a number, else of the next greater one.
    const int32_t row = dm.ParcelNumberRow(0, 2, static_cast<int32_t>(number));
    ASSERT_GT(row, 0);
    // ParcelNumberRow counts from 1 and MoveTo from 0. The row before the found one must carry
    // another number, otherwise the search did not stop at the first row.
    dm.QParT.MoveTo(row - 1);
    EXPECT_EQ(dm.QParT.Fld("KMENOVE_CISLO_PAR").AsInteger(), number);
    if (row > 1) {
        dm.QParT.MoveTo(row - 2);
        EXPECT_NE(dm.QParT.Fld("KMENOVE_CISLO_PAR").AsInteger(), number);
    }
    const int64_t next = Count("SELECT MIN(KMENOVE_CISLO_PAR) FROM PAR WHERE KATUZE_KOD = 693936 AND "
                               "DRUH_CISLOVANI_PAR = 2 AND ZDPAZE_KOD IS NULL AND KMENOVE_CISLO_PAR > 500");
    // This holds only while number 500 itself is unused in the series; the search then lands on
    // the smallest greater number.
    const int32_t gap = dm.ParcelNumberRow(0, 2, 500);
    ASSERT_GT(gap, 0);
    dm.QParT.MoveTo(gap - 1);
    EXPECT_EQ(dm.QParT.Fld("KMENOVE_CISLO_PAR").AsInteger(), next);
}

// Territory 100 numbers in both series; 300 has no parcels of another territory of origin.
const char* const NavigParcels =
    "ALTER TABLE PAR ADD COLUMN RIZENI_ID_ZANIKU BIGINT;"
    "INSERT INTO KATUZE (KOD, NAZEV) VALUES (100, 'Čistá'), (300, 'Bor');"
    "INSERT INTO PAR (ID, STAV_DAT, KATUZE_KOD, ZDPAZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR, "
    "PODDELENI_CISLA_PAR, DIL_PARCELY, KATUZE_KOD_PUV, DRUPOZ_KOD, TEL_ID, PAR_ID, VYMERA_PARCELY) VALUES "
    "(1, 0, 100, NULL, 2, 12, 3, NULL, NULL, 2, 10, NULL, 120),"
    "(2, 0, 100, NULL, 2, 12, 3, 1, NULL, 2, 10, 1, 20),"
    "(3, 0, 100, NULL, 1, 37, NULL, NULL, NULL, 13, NULL, NULL, 300),"
    "(4, 0, 100, NULL, 2, 40, NULL, NULL, NULL, 13, NULL, NULL, 400),"
    "(5, 0, 100, NULL, 2, 65535, NULL, NULL, NULL, 2, NULL, NULL, 5),"
    "(6, 0, 100, 4, 2, 50, NULL, NULL, 200, 2, NULL, NULL, 6),"
    "(7, 0, 100, 4, 1, 51, NULL, NULL, 200, 13, NULL, NULL, 7),"
    "(8, 0, 300, NULL, 2, 1, NULL, NULL, NULL, 2, NULL, NULL, 8);";

class DmKnANavigBuilt : public ::testing::Test {
protected:
    void SetUp() override {
        dm.OpenDb(db.File);
        ASSERT_TRUE(dm.IsOpened());
        dm.TPAR.Open();
        dm.Najizdej = true;
        dm.SetKuCis(100);
        // Rows 1 to 7 of NavigParcels belong to territory 100; row 8 is the only one of territory
        // 300.
        ASSERT_EQ(dm.QParT.RecordCount(), 7);
    }
    // Members are destroyed in reverse order, so the module goes first, while the bus still has
    // its main window and the database object still exists.
    TBuiltDb db{std::string(tarvo::test::KnPar) + tarvo::test::KnKatuze + NavigParcels};
    TRecordingMainWindow main;
    TDmKnAdo dm;
};

TEST_F(DmKnANavigBuilt, LookupsByNumber) {
    // Only parcels 6 and 7 name a territory of origin, and both name 200, so there is a single
    // entry.
    EXPECT_EQ(dm.nKu_PUV, 1);
    EXPECT_EQ(dm.aKu_PUV[0], 200);
    // The key is kind * 100000000 + number * 1000 + sub-number, so 900050000 is kind 9, number 50,
    // no sub-number. Parcels 1 and 2 share 12/3 and are told apart by the part alone. The refused
    // key 1000051000 is kind 10 and still fits into 32 bits.
    struct TCase {
        int32_t msl, dil;
        int64_t id; // 0: not found
    } cases[] = {
        {200012003, 0, 1},  // land series 12/3 without part
        {200012003, 1, 2},  // its part
        {200012000, 0, 0},  // 12 has no whole number without sub-number
        {100037000, 0, 3},  // kind 1: building series
        {900050000, 0, 6},  // kind 9: PK land series of another territory
        {800051000, 0, 7},  // kind 8
        {1000051000, 0, 0}, // kinds above 9 are refused
        {500050000, 0, 6},  // kind 5: PK land series of any territory of origin
    };
    for (const TCase& c : cases) {
        const bool found = dm.GotoMslink(c.msl, 100, c.dil);
        EXPECT_EQ(found, c.id != 0) << c.msl;
        if (found) {
            EXPECT_EQ(CurrentId(dm), c.id) << c.msl;
        }
    }

    TCentrCisloX big;
    // PCi_ counts whole steps of 65535, so 1 and 0 give 1 * 65535 + 0 = 65535, the number of
    // parcel 5.
    big.PSkN = 2;
    big.PCi_ = 1;
    big.PCi = 0;
    ASSERT_TRUE(dm.GotoCentrCislo(big, 100, 0));
    EXPECT_EQ(CurrentId(dm), 5) << "base 65535";

    // A built-up land-series parcel shown as a building parcel is found under series 2.
    const TNParCisRec shownAsBuilding = MakeNParCis(cf_Sk1To2, 100, 0, 0, 0, 0, 40, 1);
    ASSERT_TRUE(dm.GotoCentrCislo(shownAsBuilding));
    EXPECT_EQ(CurrentId(dm), 4);
    // Without the cf_Sk1To2 flag the same number is sought in series 1 itself, where there is no
    // 40.
    EXPECT_FALSE(dm.GotoCentrCislo(MakeNParCis(0, 100, 0, 0, 0, 0, 40, 1)));
    // A PK number without territory of origin tries those of the parcels of that number.
    ASSERT_TRUE(dm.GotoCentrCislo(MakeNParCis(0, 100, zdp_PK, -1, 0, 0, 50, 2)));
    EXPECT_EQ(CurrentId(dm), 6);

    TMemParQydRec r;
    ASSERT_TRUE(dm.GotoMslink(200040000, 100, 0));
    ASSERT_TRUE(dm.GetSelQParT(r));
    EXPECT_EQ(int64_t{r.ID_PAR}, 4);
    EXPECT_EQ(int32_t{r.ccV.PC}, 40);
    // Parcel 4 is built up and stored in series 2 of a territory that uses both series, hence the
    // first flag. Its TEL_ID is null, hence the second flag and the LV of -1.
    EXPECT_EQ(int32_t{r.ccV.Cflag4} & (cf_Sk1To2 | pfNoTitleDeed), cf_Sk1To2 | pfNoTitleDeed);
    EXPECT_EQ(int32_t{r.LV}, -1);
    EXPECT_EQ(int32_t{r.VYMERA_PARCELY}, 400);
    EXPECT_EQ(dm.GetVymera(), 400);
    const TCentrIndex2 built = dm.DsToCentrIndex2(dm.QParT);
    // The key is 100 * 100 + 1 = 10001 for parcel 4 and for the true building parcel 3 alike. Only
    // the flag preserves which series the row is stored under.
    EXPECT_EQ(int32_t{built.ccN.KuZdpSk}, 100 * 100 + 1);
    EXPECT_TRUE(built.ccN.Cflag4 & cf_Sk1To2);
    ASSERT_TRUE(dm.GotoMslink(100037000, 100, 0));
    const TCentrIndex2 building = dm.DsToCentrIndex2(dm.QParT);
    EXPECT_EQ(int32_t{building.ccN.KuZdpSk}, 100 * 100 + 1);
    EXPECT_FALSE(building.ccN.Cflag4 & cf_Sk1To2);
    EXPECT_EQ(int64_t{building.ID_PAR}, 3);
}

TEST_F(DmKnANavigBuilt, LookupsByNumberFollowTheRowsOfTheTerritoryLoadedNow) {
    ASSERT_TRUE(dm.GotoMslink(200012003, 100, 0));
    EXPECT_EQ(CurrentId(dm), 1);
    dm.SetKuCis(300);
    // The number lookup must not answer from the rows of territory 100 loaded before the switch.
    EXPECT_FALSE(dm.GotoMslink(200012003, 300, 0)) << "12/3 is not a parcel of 300";
    ASSERT_TRUE(dm.GotoMslink(200001000, 300, 0));
    EXPECT_EQ(CurrentId(dm), 8);
    // Rows read again: a parcel added meanwhile is found, the first row of its number first.
    platform::TDbConnection c(db.File, platform::TDbConnection::TOpen::ReadWrite);
    // The rows are written through a second connection, so the module cannot know of them until it
    // reads again. The last number is 2^32 + 78; cut to 32 bits it would pass for 78.
    c.Exec("INSERT INTO PAR (ID, STAV_DAT, KATUZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR) VALUES "
           "(9, 0, 300, 2, 77), (10, 0, 300, 2, 77), (11, 0, 300, 2, 4294967374);");
    // Opening the query again rereads the rows of territory 300, and the number lookup must be
    // renewed along with them.
    dm.QParT.Open();
    ASSERT_TRUE(dm.GotoMslink(200077000, 300, 0));
    EXPECT_EQ(CurrentId(dm), 9);
    EXPECT_FALSE(dm.GotoMslink(200078000, 300, 0)) << "2^32 + 78 is not 78";
    dm.SetKuCis(100);
    ASSERT_TRUE(dm.GotoMslink(200012003, 100, 1));
    EXPECT_EQ(CurrentId(dm), 2);
}

TEST_F(DmKnANavigBuilt, TerritorySwitchWithoutLinkAndOrigins) {
    const int32_t shown = main.Count(GDM_SHOWPLACE);
    // The call changes the territory but reports false even though parcel 8 exists there. Callers
    // cannot take false to mean that nothing has moved.
    EXPECT_FALSE(dm.GotoMslink(200001000, 300, 0)) << "no link to tell";
    EXPECT_EQ(dm.KuCis(), 300) << "switched all the same";
    EXPECT_EQ(dm.nKu_PUV, 0);
    EXPECT_EQ(dm.QParT.RecordCount(), 1);
    EXPECT_EQ(main.Count(GDM_SHOWPLACE), shown + 1) << "the first parcel of the new territory";
    // Territory 0 stands for the current one. Kind 9 needs a territory of origin, and territory
    // 300 has none.
    EXPECT_FALSE(dm.GotoMslink(900001000, 0, 0)) << "no territory of origin";
    EXPECT_TRUE(dm.GotoMslink(200001000, 0, 0));
    EXPECT_FALSE(dm.GotoMslink(200001000, 999, 0)) << "unknown territory";
    // The failed switch ends without any territory; it does not return to 300.
    EXPECT_EQ(dm.KuCis(), -1);
}

TEST_F(DmKnANavigBuilt, DecodingAndBuildingSeriesTest) {
    TCentrCisloX cc;
    cc.PSkN = 1;
    cc.PCi_ = 1;
    cc.PCi = 5;
    cc.PPo = 34;
    TParcIdentN id;
    // Starts as true so that the false expected below shows that the call writes it.
    bool other = true;
    dm.CentrCisloToParcIdent(100, 0, cc, id, other);
    // The number is 1 * 65535 + 5 = 65540, and PPo 34 comes out as sub-number 3.
    EXPECT_EQ(std::make_tuple(id.KU, id.zdp, id.Sk, id.Par, id.Pod, other),
              std::make_tuple(100, 0, 1, 65540, 3, false));
    dm.CentrCisloToParcIdent(300, 0, cc, id, other);
    // Territory 300 has no building series, so a kind 1 number is read as series 2.
    EXPECT_EQ(id.Sk, 2) << "one series only";
    cc.PSkN = 9;
    dm.CentrCisloToParcIdent(100, 0, cc, id, other);
    // Kind 9 stands for evidence 4 in the land series, and the last flag reports that a territory
    // of origin is involved.
    EXPECT_EQ(std::make_tuple(id.zdp, id.Sk, other), std::make_tuple(4, 2, true));

    // An impossible start value shows that sk is reset to 0 even when the parcel is refused.
    int32_t sk = -5;
    EXPECT_EQ(dm.TestStavebni(MakeNParCis(0, 100, 0, 0, 0, 0, 40, 2), sk), -2) << "land series";
    EXPECT_EQ(sk, 0);
    EXPECT_EQ(dm.TestStavebni(MakeNParCis(0, 100, 0, 0, 0, 0, 40, 1), sk), 0);
    // Number 40 is absent from series 1 but exists built up in series 2, so the test succeeds and
    // sk names the series where the parcel really lies. Number 37 below is found directly in
    // series 1.
    EXPECT_EQ(sk, 2);
    EXPECT_EQ(dm.TestStavebni(MakeNParCis(0, 100, 0, 0, 0, 0, 37, 1), sk), 0);
    EXPECT_EQ(sk, 1);
    // Number 12 exists in the land series only and is not built up, which gives -1. The -2 results
    // are for numbers the test does not apply to: land series above, and PK evidence below, even
    // though parcel 7 has that number.
    EXPECT_EQ(dm.TestStavebni(MakeNParCis(0, 100, 0, 0, 0, 0, 12, 1), sk), -1) << "not built up";
    EXPECT_EQ(dm.TestStavebni(MakeNParCis(0, 100, zdp_PK, 200, 0, 0, 51, 1), sk), -2);
}

TEST(DmKnANavig, NothingMovesBeforeTheFirstActivation) {
    // The reset leaves the bus without a main window, so the territory is set but the first
    // activation stays pending.
    platform::MessageBus().Reset();
    TBuiltDb db(std::string(tarvo::test::KnPar) + tarvo::test::KnKatuze + NavigParcels);
    TDmKnAdo dm;
    dm.OpenDb(db.File);
    dm.TPAR.Open();
    dm.Najizdej = true;
    dm.SetKuCis(100);
    EXPECT_EQ(dm.KuCis(), 100);
    EXPECT_TRUE(dm.FPoprve) << "no main window";
    // The same key finds parcel 1 in the fixture tests, so the refusal here comes from the pending
    // activation and not from the data.
    EXPECT_FALSE(dm.GotoMslink(200012003, 100, 0));
    EXPECT_TRUE(dm.PAR_ID.empty());
}

} // namespace
