/*
 * Runs TAdoEnLink against an exported cadastral database, with a fake search window in place of
 * the real one. The fixture sets two process-wide objects, the message bus and the
 * AdoEnLinkWindows factories, before it constructs the link, and clears both afterwards so that
 * nothing leaks into the next test. Expected values come from SQL run on a separate read-only
 * connection, not from the data module under test. The reconnect test stands apart from the
 * fixture and builds a small database of its own, because it has to write to it.
 */
#include "cadastre/db/AdoEnLnk.h"

#include "KnTestDb.h"
#include "cadastre/db/DmKnA.h"
#include "platform/Messages.h"
#include "workdrawing/DWorkGds_Ports.h" // TDbLinkSettings

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace tarvo;

namespace {

// The cadastral window of the link: a territory-code list the test fills and what it was asked.
struct TFakeKnWindow : TKnSearchWindow {
    void Show() override {}
    void Hide() override { ++Hidden; }
    void RemoveFromOwner() override {}
    void Free() override { ++Freed; }
    // Empty until DoOpen has run. The link asks this to decide whether to open the lists, so a
    // second SetPorCis must leave Opens at 1.
    bool KuListEmpty() const override { return !Opened; }
    void DoOpen() override {
        Opened = true;
        ++Opens;
    }
    // A refused code leaves Selected at -1, which lets a test tell "never asked or refused" from
    // "selected".
    bool SelectKuKod(int32_t kod) override {
        if (std::find(Codes.begin(), Codes.end(), kod) == Codes.end())
            return false;
        Selected = kod;
        return true;
    }
    void SetKU_KOD(int32_t kod) override { KuKod.push_back(kod); }
    void DropDm1() override { ++Dropped; }

    std::vector<int32_t> Codes{693936};
    bool Opened = false;
    int32_t Opens = 0, Selected = -1, Hidden = 0, Freed = 0, Dropped = 0;
    std::vector<int32_t> KuKod;
};

class AdoEnLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::ExportVseDb().empty())
            GTEST_SKIP() << "no outside test data";
        // The data module activates a territory only for a program with a main window.
        platform::MessageBus().Reset();
        platform::TMessageBus& bus = platform::MessageBus();
        bus.SetMainWindow(bus.Register([](platform::TMessage&) {}));
        // The factory hands out the address of a fixture member, so Free in the fake may only
        // count; deleting there would destroy part of the fixture. It must be in place before the
        // link is constructed, since the link takes its window at that point.
        AdoEnLinkWindows().NewKnWindow = [this](TAdoEnLink&) { return &Kn; };
        AdoEnLinkWindows().NewParcInfo = nullptr;
        Link = std::make_unique<TAdoEnLink>(nullptr, 2, 3);
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp too, when Link is still null. The link
        // goes first because its destruction still calls Hide, DropDm1 and Free on Kn.
        Link.reset();
        AdoEnLinkWindows() = {};
        platform::MessageBus().Reset();
    }
    // Gives the first column of the first row, or -1 when the query returns no row.
    static int64_t Count(const std::string& sql) {
        platform::TDbConnection db(test::ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
        platform::TDbStatement s = db.Prepare(sql);
        return s.Step() ? s.ColumnInt64(0) : -1;
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the test then runs on
    // with a closed database.
    void Open() {
        Link->SetDbPath(test::ExportVseDb());
        ASSERT_TRUE(Link->DM1->IsOpened());
    }
    TFakeKnWindow Kn;
    std::unique_ptr<TAdoEnLink> Link;
};

TEST_F(AdoEnLinkTest, OpensItsDatabaseAndSelectsTheTerritoryOnlyOnceOpen) {
    EXPECT_EQ(Link->DbSearch(), &Kn);
    EXPECT_TRUE(Link->ExtDbSearch);
    EXPECT_EQ(Kn.DbLink, Link.get());
    EXPECT_EQ(Link->DM1->DgLink(), Link.get());

    Link->SetPorCis(693936);
    EXPECT_EQ(Kn.Opens, 0) << "nothing before the database is open";
    EXPECT_EQ(Kn.Selected, -1);
    EXPECT_EQ(Link->PorCis(), -1);

    Open();
    EXPECT_EQ(Link->GetDbPath(), test::ExportVseDb());
    Link->SetPorCis(693936);
    EXPECT_EQ(Kn.Opens, 1);
    EXPECT_EQ(Kn.Selected, 693936);
    EXPECT_EQ(Link->PorCis(), 693936);
    Link->SetPorCis(693936);
    EXPECT_EQ(Kn.Opens, 1) << "the lists are filled already";
}

TEST_F(AdoEnLinkTest, ACodeTheListLacksSetsOnlyTheModulesTerritory) {
    Kn.Codes = {111111};
    Open();
    Link->SetPorCis(693936);
    EXPECT_EQ(Link->PorCis(), 693936);
    EXPECT_EQ(Kn.Selected, -1);
}

TEST_F(AdoEnLinkTest, FindsTheParcelOfALinkage) {
    Open();
    Link->SetPorCis(693936);
    const int64_t number =
        Count("SELECT MAX(KMENOVE_CISLO_PAR) FROM PAR WHERE KATUZE_KOD = 693936 AND ZDPAZE_KOD IS NULL AND "
              "DRUH_CISLOVANI_PAR = 2 AND PODDELENI_CISLA_PAR IS NULL AND STAV_DAT < 1");
    ASSERT_GT(number, 0);
    TDbLinkRec k;
    k.Entity = -1;
    // The low 32 bits carry the series, the number times 1000 and the sub-number: number 40 of
    // series 2 without sub-number is 200040000. The query above therefore takes only parcels whose
    // sub-number is null.
    k.DbLink4 = (int64_t{1} << 32) + 2 * int64_t{100000000} + number * 1000; // high bits are not the key
    ASSERT_TRUE(Link->GotoDgnMsl(k, 693936, 0));
    const platform::TDbQuery& q = Link->DM1->QParT;
    EXPECT_EQ(q.Fld("KMENOVE_CISLO_PAR").AsLargeInt(), number);
    EXPECT_EQ(q.Fld("DRUH_CISLOVANI_PAR").AsInteger(), 2);
    EXPECT_TRUE(q.Fld("PODDELENI_CISLA_PAR").IsNull());
    EXPECT_EQ(Link->GetVymera(), q.Fld("VYMERA_PARCELY").AsInteger());

    // The entity must be the link's; -1 never passes the test, yet searches.
    Link->SetEntNum(-1);
    EXPECT_FALSE(Link->TestEntNum(-1));
    Link->SetEntNum(7);
    EXPECT_TRUE(Link->TestEntNum(7));
    k.Entity = 8;
    // Entity 8 against the link's 7 refuses the call although the same parcel key was found a
    // moment ago.
    EXPECT_FALSE(Link->GotoDgnMsl(k, 693936, 0));
    k.Entity = 7;
    EXPECT_TRUE(Link->GotoDgnMsl(k, 693936, 0));
}

TEST_F(AdoEnLinkTest, TwoNumberingSeriesAreAskedOncePerTerritory) {
    Open();
    EXPECT_FALSE(Link->JeDvojiCis(0, 0, false)) << "no territory: the default";
    // Territory 693936 numbers in both series, so the answer is true whatever default is passed.
    const bool first = Link->JeDvojiCis(693936, 693936, true);
    // The module would now answer otherwise: the link answers from its cache.
    Link->DM1->MiMaParC.clear();
    // Without statistics the module answers false, which here equals !first. The link still
    // returning true can then come only from its own stored answer.
    EXPECT_EQ(Link->DM1->JeDvojiCis(693936, 693936, !first), !first);
    EXPECT_EQ(Link->JeDvojiCis(693936, 693936, !first), first);
}

TEST_F(AdoEnLinkTest, WalksEveryCurrentParcel) {
    Open();
    const int64_t current = Count("SELECT COUNT(*) FROM PAR WHERE STAV_DAT < 1 AND PRIZNAK_KONTEXTU IN (2, 3)");
    ASSERT_GT(current, 0);
    int64_t rows = 0;
    TMemParQydRec r;
    // SelWorkPar stands on the first row and NextWorkPar moves on; GetSelWorkPar copies the
    // current row into r. A false from either half ends the walk, so a row that could not be read
    // would show up as a count that is too low.
    for (bool have = Link->SelWorkPar(true) && Link->GetSelWorkPar(r); have;
         have = Link->NextWorkPar() && Link->GetSelWorkPar(r))
        ++rows;
    EXPECT_EQ(rows, current);
    EXPECT_FALSE(Link->NextWorkPar());
}

TEST_F(AdoEnLinkTest, TheWindowOfTheApplicationOutlivesTheLinkButNotItsModule) {
    // Kn belongs to the fixture, so its counters can still be read once the link is gone.
    Link.reset();
    EXPECT_EQ(Kn.Hidden, 1);
    EXPECT_EQ(Kn.Dropped, 1);
    EXPECT_EQ(Kn.Freed, 1);
}

TEST_F(AdoEnLinkTest, ADrawingsLinkOpensOnItsTerritoryOrIsNone) {
    TDbLinkSettings s;
    s.Kind = 2;
    s.DbID = 65300;
    s.Database = test::ExportVseDb();
    s.KuCis = 693936;
    const std::shared_ptr<TGdsDbLink> made = NewAdoEnLink(nullptr, s);
    // A null pointer casts to null, so the one assertion below covers both a failed open and a
    // link of another type.
    auto* link = dynamic_cast<TAdoEnLink*>(made.get());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(std::make_tuple(link->DbTyp(), link->IDbt(), link->DbID()), std::make_tuple(2, 3, 65300));
    EXPECT_EQ(link->PorCis(), 693936);
    EXPECT_EQ(Kn.Selected, 693936);
    // A file that cannot be opened yields no link at all rather than a closed one.
    s.Database = "/nonexistent/kn.sqlite";
    EXPECT_EQ(NewAdoEnLink(nullptr, s), nullptr);
}

// A write by another connection of its own: the link lets the database go meanwhile and sees the new sheet
// afterwards on the same territory, also when the write fails.
TEST(AdoEnLinkReconnect, TheLinkSeesWhatWasWrittenWhileItLetTheDatabaseGo) {
    const test::TBuiltDb db(std::string(test::KnKatuze) + test::KnPar +
                            "CREATE TABLE TEL (ID BIGINT, STAV_DAT SMALLINT, KATUZE_KOD INTEGER, CISLO_TEL INTEGER);"
                            "INSERT INTO KATUZE (KOD, NAZEV) VALUES (712345, 'Bor');");
    platform::MessageBus().Reset();
    // No window factory and no main window are installed in this test, yet the territory must
    // still be set and survive the reconnect.
    TAdoEnLink link(nullptr, 2, 3);
    link.SetDbPath(db.File);
    link.SetPorCis(712345);
    ASSERT_EQ(link.PorCis(), 712345);
    // Asking now makes the link load the sheets while there are none. Without this call the later
    // 77 could come from a first load and would not show that the rows are read again.
    EXPECT_EQ(link.TEL_IdToLV(1), -1) << "no sheet yet, and the sheets are loaded now";
    const auto sheet = [&](int64_t id, int64_t lv) {
        EXPECT_EQ(link.Connection(), nullptr) << "the link's connection is closed while another writes";
        platform::TDbConnection w(db.File, platform::TDbConnection::TOpen::ReadWrite);
        w.Exec("INSERT INTO TEL (ID, STAV_DAT, KATUZE_KOD, CISLO_TEL) VALUES (" + std::to_string(id) +
               ", 0, 712345, " + std::to_string(lv) + ")");
    };
    link.Reconnect([&](const std::string& file) {
        EXPECT_EQ(file, db.File);
        sheet(1, 77);
    });
    EXPECT_EQ(link.TEL_IdToLV(1), 77);
    EXPECT_EQ(link.PorCis(), 712345);
    // Sheet 2 is committed before the throw, as SQLite commits a statement outside a transaction
    // by itself. Reconnect must pass the exception on and still reopen, so 78 is found afterwards.
    EXPECT_THROW(link.Reconnect([&](const std::string&) {
        sheet(2, 78);
        throw platform::EDbError("disk full");
    }),
                 platform::EDbError);
    ASSERT_NE(link.Connection(), nullptr) << "open again after the failure";
    EXPECT_EQ(link.TEL_IdToLV(2), 78);
    platform::MessageBus().Reset();
}

} // namespace
