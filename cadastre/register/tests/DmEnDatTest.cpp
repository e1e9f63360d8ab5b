/*
 * Runs the register's data module over a small folder of dBASE tables written anew for each test.
 * A folder is opened first and a territory in it second; the parcel cursor, the owners, the
 * valuations, the prices and the batch query all depend on both steps. Moving the parcel cursor
 * pulls the dependent tables along and reports through callbacks and bus messages, which the
 * fixture records in order of arrival. The last test needs no folder, as it checks static
 * functions that turn codes into texts.
 */
#include "cadastre/register/DmEnDat.h"

#include "cadastre/db/DmKnA.h" // GDM_SHOWPLACE, GDM_NEWDBLINK
#include "cadastre/register/DbParc1.h" // OpenWorkPar
#include "cadastre/register/tests/EnFolderFixture.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DbfUtil.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo {
namespace {

using platform::MessageBus;
using platform::TMessage;

// Owns the folder, the temporary directory and the recording main window. The module itself is
// created in the tests, so that some can look at it before a folder is open or start again with a
// fresh one.
class DmEnDatTest : public ::testing::Test {
protected:
    test::TTestDir Root;
    std::string Dir;
    std::vector<std::pair<uint32_t, int64_t>> Bus; // messages to the main window
    void SetUp() override {
        Dir = Root.Dir("okres");
        // Bound before the folder is written, because the tables hold Czech names that need the
        // code page both when written and when read.
        BindDbfCodePages();
        test::WriteEnFolder(Dir);
        auto folders = std::make_unique<test::TTestFolderProvider>();
        folders->Temp = Root.Dir("tmp");
        InitFolders(std::move(folders));
        MessageBus().Reset();
        // The receiver captures this, which is why TearDown resets the bus. Sent messages land in
        // Bus at once, posted ones not until processPendingMessages runs.
        MessageBus().SetMainWindow(
            MessageBus().Register([this](TMessage& m) { Bus.emplace_back(m.Msg, m.WParam); }));
    }
    void TearDown() override {
        MessageBus().Reset();
        ResetFolders();
        platform::SetDbfCodecFinder({});
    }
    int Count(uint32_t msg) const {
        return static_cast<int>(
            std::count_if(Bus.begin(), Bus.end(), [&](auto& m) { return m.first == msg; }));
    }
    // Walks the rows of the table's current range, so it shows the effect of a range as well as
    // the order. It leaves the cursor on the first row, and on DBpa these moves may themselves be
    // reported as parcel changes.
    static std::vector<std::string> Parcels(TEnTable& t) {
        std::vector<std::string> v;
        for (t.First(); !t.Eof(); t.Next())
            v.push_back(t.AsString("PARSKUP") + " " + t.AsString("PARCIS") + "/" + t.AsString("PARPOD") +
                        " " + t.AsString("PARDIL"));
        t.First();
        return v;
    }
};

TEST_F(DmEnDatTest, FolderAndTerritoryAreOpenedWithTheirNames) {
    TDmEn2 dm;
    int katal = 0, porcis = 0;
    dm.OnChangeKatal = [&](TDmEn2&) { ++katal; };
    dm.OnChangePorCis = [&](TDmEn2&) { ++porcis; };
    dm.SetEnPath(Dir);
    EXPECT_EQ(dm.OkrCis, 3703);
    EXPECT_EQ(dm.OkrNaz, "Prachatice");
    EXPECT_EQ(dm.EnPath(), Dir);
    // The opening message is queued, so nothing has arrived yet; it comes with WParam 1 once the
    // queue is processed.
    EXPECT_EQ(Count(GDM_NEWDBLINK), 0) << "posted";
    MessageBus().processPendingMessages();
    ASSERT_EQ(Bus.size(), 1u);
    EXPECT_EQ(Bus[0], std::make_pair(GDM_NEWDBLINK, int64_t(1)));

    dm.SetPorCis(8); // not in the catalogue: the next one
    EXPECT_EQ(dm.PorCis(), 9);
    EXPECT_EQ(dm.KuPorc, "009");
    EXPECT_EQ(dm.KuNaz, "Chroboly");
    // The names come from three catalogue rows. Row 00000 gives the district with 3703, row 37002
    // the territory, and the number 37002 without its last two digits is 370, whose row 37000
    // gives the municipality with 550019.
    EXPECT_EQ(dm.KuCis, 37002);
    EXPECT_EQ(dm.KuKod, "654205");
    EXPECT_EQ(dm.ObecCis, 370);
    EXPECT_EQ(dm.ObecNaz, "Chroboly");
    EXPECT_EQ(dm.ObecIdent, "550019");
    EXPECT_TRUE(dm.DBpa.Active());
    EXPECT_FALSE(dm.DbBon.Active()) << "009 has no valuation table";
    // The area of the single parcel of 009, on which the cursor stands after opening.
    EXPECT_EQ(dm.GetVymera(), 50);

    dm.SetEnPath(Dir);
    dm.SetPorCis(9);
    EXPECT_EQ(katal, 1);
    EXPECT_EQ(porcis, 1) << "the same values again do nothing";

    // The temporary result table goes with the territory.
    ASSERT_FALSE(dm.TbHlName.empty());
    // Kept as a copy, since TbHlName changes with the next territory while the end of the test
    // still asks for the old file.
    const std::string tbhl = dm.TbHlName;
    EXPECT_EQ(platform::ExtractFileName(tbhl).substr(0, 3), "_Hl");
    EXPECT_EQ(tbhl.substr(0, FilesCtx().TempDir.size()), FilesCtx().TempDir);
    platform::TDataSet src;
    src.FieldDefs = {{"PARCIS", platform::TFieldType::ftInteger, 0},
                     {"NAZEV", platform::TFieldType::ftString, 20}};
    src.CreateDataSet();
    // Two source columns plus the added RecNo_ make the three fields expected below, both in the
    // open table and in the file on disk.
    dm.ThCopyStructure(&src, true);
    EXPECT_EQ(dm.TbHl.FieldCount(), 3);
    const platform::TDbfTable hl(tbhl);
    ASSERT_EQ(hl.FieldCount(), 3);
    EXPECT_EQ(hl.Field(1).Length, 20);
    EXPECT_EQ(hl.Field(2).Name, "RecNo_");
    EXPECT_EQ(hl.CodePage(), 1250) << "the code page its texts are written in";
    {
        // Rows written with the table's own language byte read back with their Czech letters.
        std::vector<platform::TDbfField> fields;
        for (int32_t i = 0; i < hl.FieldCount(); ++i)
            fields.push_back(hl.Field(i));
        // Takes over the language byte of the result table instead of naming one, so the round
        // trip fails if that byte does not fit the text's code page.
        platform::TDbfWriter w(fields, hl.Header().LangDriver);
        w.Append();
        w.SetValue(1, std::string("Žluťoučký kůň"));
        w.SaveToFile(Dir + "/vysledek.dbf");
        const platform::TDbfTable back(Dir + "/vysledek.dbf");
        EXPECT_EQ(back.AsString(0, 1), "Žluťoučký kůň");
    }

    Bus.clear();
    dm.SetPorCis(7);
    // Until ThCopyStructure gives it a structure, the new result table is just a reserved name
    // with an empty file.
    EXPECT_EQ(std::filesystem::file_size(dm.TbHlName), 0u) << "the filled one deleted, a new empty one";
    EXPECT_EQ(dm.KuNaz, "Záhoří u Chrobol");
    const std::string other = Root.Dir("jiny");
    test::WriteEnFolder(other);
    Bus.clear();
    dm.SetEnPath(other);
    ASSERT_FALSE(Bus.empty());
    // This one arrives without processPendingMessages: closing is announced at once with 0,
    // opening is posted with 1.
    EXPECT_EQ(Bus[0], std::make_pair(GDM_NEWDBLINK, int64_t(0))) << "sent before the open folder closes";
    EXPECT_FALSE(dm.DBpa.Active());
    // A new folder drops the territory as well, so SetPorCis has to be called again before parcels
    // can be read.
    EXPECT_EQ(dm.PorCis(), 0);
    EXPECT_FALSE(std::filesystem::exists(tbhl));

    EXPECT_THROW(dm.SetEnPath(Root.Dir("prazdny")), platform::EDbfError) << "no catalogue";
}

TEST_F(DmEnDatTest, ParcelPositionsKeepOwnersAndValuationsInStep) {
    TDmEn2 dm;
    int changes = 0;
    dm.OnChangeParc = [&](TDmEn2&) { ++changes; };
    dm.SetEnPath(Dir);
    dm.SetPorCis(7);
    EXPECT_EQ(Parcels(dm.DBpa),
              (std::vector<std::string>{"1 7/0 0", "2 3/0 0", "2 12/345 0", "2 12/345 1", "2 12/346 0"}));
    // Opening and the walk in Parcels have already moved the cursor, so both records are cleared
    // to leave what GotoMslink causes.
    changes = 0;
    Bus.clear();
    // The key is kind * 100000000 + number * 1000 + sub-number, here 200012345. It has no place
    // for the part, so the range holds both parts, 0 and 1.
    ASSERT_TRUE(dm.GotoMslink(2 * 100000000 + 12 * 1000 + 345));
    EXPECT_EQ(Parcels(dm.DBpa), (std::vector<std::string>{"2 12/345 0", "2 12/345 1"}));
    EXPECT_GE(changes, 1);
    EXPECT_EQ(Bus.back(), std::make_pair(GDM_SHOWPLACE, int64_t(0)));
    // Both values belong to part 0, the first row of the range; part 1 has area 500 and PPOLVZ 0.
    EXPECT_EQ(dm.PVZ, "1203");
    EXPECT_EQ(dm.GetVymera(), 1500);

    std::vector<std::string> bon;
    // The valuations of 12/345 alone: the row of 12/346, which lies between them in the file, is
    // left out by the range.
    for (dm.DbBon.First(); !dm.DbBon.Eof(); dm.DbBon.Next())
        bon.push_back(dm.DbBon.AsString("BONITA"));
    EXPECT_EQ(bon, (std::vector<std::string>{"50100", "50411", "99999"}));
    std::vector<std::string> uv;
    for (dm.DBuv.First(); !dm.DBuv.Eof(); dm.DBuv.Next())
        uv.push_back(dm.DBuv.AsString("VLPOR") + ":" + dm.DBuv.AsString("IDENT"));
    // Sheet 10 is stored with owner 2 before owner 1, so this order comes from the index. The
    // second owner has no row in the owners' table and is listed all the same.
    EXPECT_EQ(uv, (std::vector<std::string>{"1:5601011234", "2:9999999999"}));

    EXPECT_FALSE(dm.GotoMslink(2 * 100000000 + 13 * 1000));
    EXPECT_FALSE(TDmEn2().GotoMslink(1)) << "closed";

    // A building centroid with the flag of a land parcel, number 12, sub-number field 3450.
    TCentrCisloX cc;
    cc.PSkN = 1;
    cc.CflagX = 4096;
    cc.PCi = 12;
    cc.PPo = 3450;
    // Two records mean land parcel 12/345 with its two parts: the flag 4096 turns kind 1 into 2,
    // and 3450 stands for 345. With the flag cleared the search is for a building 12/345, which
    // the table does not have.
    ASSERT_TRUE(dm.GotoCentrCislo(cc, 0, 0, false));
    EXPECT_EQ(dm.DBpa.RecordCount(), 2);
    cc.CflagX = 0;
    EXPECT_FALSE(dm.GotoCentrCislo(cc, 0, 0, false));
    cc.PSkN = 1, cc.PCi = 7, cc.PPo = 0;
    ASSERT_TRUE(dm.GotoCentrCislo(cc, 0, 0, false));
    // Building parcel 7 is on sheet 11, which has one owner, and has no valuation rows.
    EXPECT_EQ(dm.DBuv.RecordCount(), 1);
    EXPECT_TRUE(dm.DbBon.IsEmpty());

    // The second cursor drags the first unless told not to.
    dm.DbPaH.FindKey(dm.DbPaH.MakeKey({"2", "12", "346", "0"}));
    EXPECT_EQ(dm.DBpa.AsString("PARPOD"), "346");
    EXPECT_EQ(dm.DBpa.RecordCount(), 5) << "its range dropped";
    // With the flag set the second cursor goes to the first parcel, 7, while DBpa stays on 346.
    dm.DbPa_Ne = true;
    dm.DbPaH.First();
    EXPECT_EQ(dm.DBpa.AsString("PARPOD"), "346");

    // An owner picked by name restricts the entries by owner.
    int owners = 0;
    dm.OnChangeObOrg = [&](TDmEn2&) { ++owners; };
    // The part of a name is enough to reach the owner 00250000, and the ownership rows shrink to
    // the one on sheet 11.
    ASSERT_TRUE(dm.DbObOrgH.FindNearest(dm.DbObOrgH.MakeKey({"Obec"})));
    EXPECT_EQ(owners, 1);
    EXPECT_EQ(dm.DbUvH.RecordCount(), 1);
    EXPECT_EQ(dm.DbUvH.AsString("ELLVCIS"), "11");
}

TEST_F(DmEnDatTest, PriceTableNeedsBothColumns) {
    TDmEn2 dm;
    dm.SetEnPath(Dir);
    dm.SetPorCis(7);
    EXPECT_TRUE(dm.DbBonCen.Active());
    EXPECT_EQ(dm.bo_BPEJ, "BPEJ");
    EXPECT_EQ(dm.bo_Cena, "KC_M2");
    EXPECT_DOUBLE_EQ(dm.CenaBonity("50100"), 12.5);
    // An unknown code is priced 0, the same value as with no price table at all, so a caller
    // cannot tell the two apart by the price.
    EXPECT_DOUBLE_EQ(dm.CenaBonity("11111"), 0);

    test::WriteEnTable(Dir + "/bonceny.dbf", {{"BONITA", 'C', 5, 0}, {"POZN", 'C', 5, 0}}, {{"50100", "x"}});
    // A second module is needed to read the rewritten table, because setting the same folder and
    // territory again on the first one does nothing.
    TDmEn2 dm2;
    dm2.SetEnPath(Dir);
    dm2.SetPorCis(7);
    EXPECT_FALSE(dm2.DbBonCen.Active());
    EXPECT_TRUE(dm2.bo_BPEJ.empty());
    EXPECT_DOUBLE_EQ(dm2.CenaBonity("50100"), 0);
}

TEST_F(DmEnDatTest, BatchQueryGivesTheParcelsInKeyOrderWithTheirFlags) {
    TDmEn2 dm;
    EXPECT_FALSE(dm.SelWorkPar());
    dm.SetEnPath(Dir);
    dm.SetPorCis(7);
    EXPECT_EQ(dm.PaTableName(), "NYSPA007");
    ASSERT_TRUE(dm.SelWorkPar());
    EXPECT_EQ(dm.PaQuery.SQL.find(Dir), std::string::npos) << "no path in the statement";
    std::vector<std::string> got;
    TMemParQydRec r;
    // GetSelWorkPar reads the current row without moving and returns false at the end, so the loop
    // advances the query itself.
    for (; dm.GetSelWorkPar(r); dm.PaQuery.Next())
        got.push_back(std::to_string(r.ccV.ZDP) + "." + std::to_string(r.ccV.SK12) + " " +
                      std::to_string(r.ccV.PC) + "/" + std::to_string(r.ccV.POD) + " " +
                      std::to_string(r.ccV.DIL) + " ku" + std::to_string(r.ccV.KU) + " lv" +
                      std::to_string(r.LV) + " f" + std::to_string(r.ccV.Cflag4 & (8192 | 4096)) + " d" +
                      std::to_string(r.DRUPOZ_KOD) + " v" + std::to_string(r.VYMERA_PARCELY) + " id" +
                      std::to_string(r.ID_PAR));
    // Parcel 2 3/0 is the one row with sheet 0 and also the one of kind 2 with DRUHPOZ 13; it
    // carries both masked bits, 8192 + 4096 = 12288. The table has no territory column and no
    // identifier, hence the catalogue's 693936 and -1 in every row.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "0.1 7/0 0 ku693936 lv11 f0 d13 v230 id-1",
                       "0.2 3/0 0 ku693936 lv0 f12288 d13 v80 id-1",
                       "0.2 12/345 0 ku693936 lv10 f0 d2 v1500 id-1",
                       "0.2 12/345 1 ku693936 lv10 f0 d2 v500 id-1",
                       "0.2 12/346 0 ku693936 lv12 f0 d7 v99 id-1",
                   }));
}

// The parcel list reads a table through its column map: a column it lacks takes its default (no title
// deed without a sheet number, quality 255, the catalogue's territory), the territory above 0 and the
// former one come from the row, a table of the older register (PPOLVZ) says so and gives its land use as
// stored; a table without rows gives no parcels, and no error.
TEST_F(DmEnDatTest, TheParcelListReadsATableThroughItsColumnMap) {
    // The parcel key, which the territory's index needs.
    const std::vector<platform::TDbfField> klic = {
        {"PARSKUP", 'N', 1, 0}, {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0}, {"PARDIL", 'N', 1, 0}};
    // Fields are the columns added after the four key columns, and each row lists the key values
    // first, in the same order.
    struct Case {
        std::vector<platform::TDbfField> Fields;
        std::vector<std::vector<std::string>> Rows;
        std::string Parcel; // empty: no parcels
    };
    // In the second case the KATUZE column exists but its cell is blank, which counts as 0 and
    // falls back to the catalogue's 654205. The third has a sheet number, so the bit 8192 is
    // absent, and its PPOLVZ column adds the word old.
    const Case cases[] = {
        {{{"KATUZE", 'N', 6, 0}, {"KATUZE_PUV", 'N', 6, 0}},
         {{"2", "12", "3", "0", "600016", "693936"}},
         "12/3 ku600016 puv693936 lv-1 f8192 q255 u0"},
        {{{"KATUZE", 'N', 6, 0}}, {{"2", "12", "3", "0", ""}}, "12/3 ku654205 puv0 lv-1 f8192 q255 u0"},
        {{{"DRUHPOZ", 'N', 2, 0},
          {"NEMVYUZ", 'N', 3, 0},
          {"LV", 'N', 5, 0},
          {"KVALITA", 'N', 1, 0},
          {"PPOLVZ", 'N', 6, 0}},
         {{"2", "12", "0", "0", "2", "12", "10", "1", "1203"}},
         "12/0 ku654205 puv0 lv10 f0 q1 u12 old"}, // the culture pair as stored, for its user to convert
        {{{"DRUHPOZ", 'N', 2, 0}, {"NEMVYUZ", 'N', 3, 0}},
         {{"2", "12", "0", "0", "2", "12"}},
         "12/0 ku654205 puv0 lv-1 f8192 q255 u12"}, // without PPOLVZ the land use as it stands
        {{}, {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<platform::TDbfField> fields = klic;
        fields.insert(fields.end(), c.Fields.begin(), c.Fields.end());
        test::WriteEnTable(Dir + "/NYSPA009.dbf", fields, c.Rows);
        // Created after the table is written and anew for each case, since a module already on
        // this folder and territory would not open it again.
        TDmEn2 dm;
        dm.SetEnPath(Dir);
        dm.SetPorCis(9);
        ASSERT_EQ(dm.PaTableName(), "NYSPA009");
        const bool listed = dm.SelWorkPar();
        EXPECT_EQ(listed, !c.Parcel.empty()) << c.Parcel;
        if (!listed)
            continue;
        TMemParQydRec r;
        ASSERT_TRUE(dm.GetSelWorkPar(r));
        EXPECT_EQ(std::to_string(r.ccV.PC) + "/" + std::to_string(r.ccV.POD) + " ku" +
                      std::to_string(r.ccV.KU) + " puv" + std::to_string(r.ccV.KU_P) + " lv" +
                      std::to_string(r.LV) + " f" + std::to_string(r.ccV.Cflag4 & 8192) + " q" +
                      std::to_string(r.ZPURVY_KOD) + " u" + std::to_string(r.ZPVYPA_KOD) +
                      (dm.StaraKultura() ? " old" : ""),
                  c.Parcel);
    }
    // The list's query itself: a map naming a column the table lacks, and a table that cannot be read, give
    // no parcels and no error.
    test::WriteEnTable(Dir + "/NYSPA009.dbf", klic, {{"2", "12", "3", "0"}, {"2", "13", "0", "0"}});
    TDmEn2 dm;
    dm.SetEnPath(Dir);
    dm.SetPorCis(9);
    ASSERT_TRUE(dm.DBpa.Active());
    TMapJmDbPolObj map;
    TXbaseStruct pole;
    TestPolozekDbf(map, Dir + "/NYSPA009.dbf", pole);
    EXPECT_TRUE(OpenWorkPar(dm.PaQuery, "NYSPA009", map, pole)) << "the table as it is";
    // Makes the map disagree with the file: the structure now claims a column LV, the mapping
    // accepts it, and the failure is left to the query, which must end closed.
    pole.AddPol("LV", 'N', 0, 5); // a sheet column the table does not have
    ASSERT_TRUE(pole.TestPolozekNyspa(map));
    EXPECT_FALSE(OpenWorkPar(dm.PaQuery, "NYSPA009", map, pole));
    EXPECT_FALSE(dm.PaQuery.Active());
    // Reads the true structure again, so that the wrong table name is the single cause of the next
    // failure.
    TestPolozekDbf(map, Dir + "/NYSPA009.dbf", pole);
    EXPECT_FALSE(OpenWorkPar(dm.PaQuery, "NYSPA404", map, pole)) << "a table the folder does not have";
    EXPECT_FALSE(dm.PaQuery.Active());
}

// Land kinds and land uses are padded with spaces to twelve characters, and unknown codes give
// twelve spaces. The quality and ownership texts are not padded and an unknown code gives an empty
// string.
TEST_F(DmEnDatTest, CodeTextsAreTwelveCharactersOrEmpty) {
    EXPECT_EQ(TDmEn2::DruhPoz_(9), std::string(12, ' '));
    EXPECT_EQ(TDmEn2::DruhPoz_(12), std::string(12, ' '));
    EXPECT_EQ(TDmEn2::VlastVztah(1), "");
    struct Case {
        std::string got, want;
    } cases[] = {
        {TDmEn2::DruhPoz_(2), "orná půda   "},
        {TDmEn2::DruhPoz_(14), "ostatní plo."},
        {TDmEn2::NemVyuzX(5, 12), "skleník-pař."},
        {TDmEn2::NemVyuzX(10, 27), "zpev.les.kom"},
        {TDmEn2::NemVyuzX(11, 124), "močál-mokřad"},
        {TDmEn2::NemVyuzX(13, 104), "průmysl.obj."},
        {TDmEn2::NemVyuzX(13, 400), "obj. bydl.čp"},
        {TDmEn2::NemVyuzX(13, 406), "obj. bydlení"},
        {TDmEn2::NemVyuzX(13, 905), "zbořeniště  "},
        {TDmEn2::NemVyuzX(13, 902), "garáž       "},
        {TDmEn2::NemVyuzX(13, 407), "            "},
        {TDmEn2::NemVyuzX(14, 92), "svah,skála  "},
        {TDmEn2::NemVyuzX(9, 12), "            "},
        {TDmEn2::KvalVym(2, 1), "z přímo měřených údajů"},
        {TDmEn2::KvalVym_(2, 2), "z vyrov. souřadnic"},
        {TDmEn2::KvalVym(3, 4), "skupina parcel"},
        {TDmEn2::KvalVym(3, 0), ""},
        {TDmEn2::KvalVym_(5, 3), "bez výměry"},
        {TDmEn2::VlastVztah(7), "§36 odst.1"},
        {TDmEn2::VlastVztah(9), "neuspořádané vztahy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
    // Length is counted in characters, not bytes: the padded text for kind 2 has 12 characters but
    // 14 bytes in UTF-8. The inner check is an ASSERT, so a fault stops the test at the first of
    // the 16016 pairs instead of reporting each.
    for (int kul = 0; kul <= 15; ++kul) {
        EXPECT_EQ(platform::Utf8Length(TDmEn2::DruhPoz_(kul)), 12u) << kul;
        for (int vyu = 0; vyu <= 1000; ++vyu)
            ASSERT_EQ(platform::Utf8Length(TDmEn2::NemVyuzX(kul, vyu)), 12u) << kul << " " << vyu;
    }
}

} // namespace
} // namespace tarvo
