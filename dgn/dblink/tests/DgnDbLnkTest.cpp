// The table link of a drawing and the link of a shapefile layer over the folder of linked tables.
#include "dgn/dblink/DgnDbLnk.h"

#include "dgn/dblink/DmDbDat1.h"
#include "dgn/dblink/tests/DbLinkFixture.h"
#include "platform/DataSetText.h"
#include "platform/Path.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// Told collects the WParam of each GDM_DBLINK message: 1 when a link is created and 0 when it is
// destroyed. The receiver is registered after the base SetUp, which resets the bus.
class DgnDbLnkTest : public DbLinkTest {
protected:
    void SetUp() override {
        DbLinkTest::SetUp();
        platform::TMessageBus& bus = platform::MessageBus();
        bus.SetMainWindow(bus.Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_DBLINK)
                Told.push_back(m.WParam);
        }));
    }
    std::vector<int64_t> Told;
};

TEST_F(DgnDbLnkTest, AnElementFindsItsRowOnlyThroughItsEntitysTable) {
    {
        // The inner block ends the link's life before the last check, which needs the message of
        // its destruction.
        TDgnDbLink link(nullptr, 0, 0);
        EXPECT_EQ(Told, std::vector<int64_t>{1});
        TDmDgn1& dm = *link.DM1;
        dm.SetSubTyp(1);
        link.SetDbPath(Dir);
        // The catalogue lists only entities 1 and 7. The link value 701 exists in "budovy", yet it
        // must not be found under another entity.
        EXPECT_FALSE(link.GotoDgnMsl({9, 701}, 0, 0)) << "no table for entity 9";
        ASSERT_TRUE(link.GotoDgnMsl({7, 701}, 0, 0));
        EXPECT_EQ(link.EntNum(), 7);
        EXPECT_EQ(dm.TableName(), "budovy");
        EXPECT_EQ(dm.GetColValue(1), "budova");
        // The link value's low 32 bits: the high ones are the element's business.
        EXPECT_TRUE(link.GotoDgnMsl({7, (int64_t(5) << 32) | 701}, 0, 0));

        // The table is closed by hand, so a reopening by SetEntNum would show.
        dm.TableA.Close();
        link.SetEntNum(7);
        EXPECT_FALSE(dm.TableA.Active()) << "the current entity again changes nothing";
    }
    EXPECT_EQ(Told, (std::vector<int64_t>{1, 0}));
}

// The link as the linked table of the land-take exports: the row of an entity and link value, its fields by
// name (null for a column the table lacks) and by index, and its file let go and read again.
TEST_F(DgnDbLnkTest, TheLinkedTableLocatesTheRowOfAnEntityAndLinkValue) {
    TDgnDbLink link(nullptr, 0, 0);
    link.DM1->SetSubTyp(1);
    link.SetDbPath(Dir);
    // No entity has been chosen yet, so asking for the file falls back to the first one in the
    // catalogue.
    EXPECT_EQ(platform::ExtractFileName(link.TableFile()), "parcely.dbf") << "the first entity's when none";
    // The cases switch between the two entities in both directions. "budovy" has no POPIS, so that
    // field is null; 701 is no row of entity 1; entity 9 has no table; and "text" in small letters
    // still finds TEXT.
    const struct {
        int32_t entity, mslink;
        const char* column;
        bool found;
        const char* text; // nullptr: null
    } cases[] = {
        {1, 102, "TEXT", true, "druhý"},     {7, 701, "TEXT", true, "budova"},
        {7, 701, "POPIS", true, nullptr},    {1, 103, "POPIS", true, "poznámka"},
        {1, 701, "TEXT", false, nullptr},    {9, 101, "TEXT", false, nullptr},
        {1, 101, "text", true, "první"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.entity) + " " + std::to_string(c.mslink) + " " + c.column);
        ASSERT_EQ(link.Locate(c.entity, c.mslink), c.found);
        // Without a row there is no field to compare.
        if (!c.found)
            continue;
        const platform::TFieldValue v = link.FieldByName(c.column);
        if (c.text)
            EXPECT_EQ(platform::FieldText(v), c.text);
        else
            EXPECT_TRUE(std::holds_alternative<std::monostate>(v)) << platform::FieldText(v);
    }
    // The last case ended on entity 1, so the row of "budovy" is located again.
    ASSERT_TRUE(link.Locate(7, 701));
    EXPECT_EQ(link.FieldCount(), 2);
    platform::TFieldValue v;
    EXPECT_TRUE(link.FieldValue(0, v));
    EXPECT_EQ(platform::FieldText(v), "701");
    // "budovy" has the fields 0 and 1; an index past the end or below zero is refused, not an
    // exception.
    EXPECT_FALSE(link.FieldValue(2, v));
    EXPECT_FALSE(link.FieldValue(-1, v));
    EXPECT_EQ(platform::ExtractFileName(link.TableFile()), "budovy.dbf");

    // Closing lets the file go, so that it can be written anew under the same name below.
    link.Close();
    EXPECT_FALSE(link.FieldValue(0, v)) << "no row while the table is closed";
    {
        platform::TDbfWriter w({{"MSLINK", 'N', 10, 0}, {"TEXT", 'C', 30, 0}}, 88);
        w.Append();
        w.SetInteger(0, 701);
        // The same link value with another text, so old data kept in memory would be noticed.
        w.SetString(1, "nova");
        w.SaveToFile(Dir + "/budovy.dbf");
    }
    link.Open();
    EXPECT_EQ(link.EntNum(), 7);
    // The entity outlives the closing, but the row is located again after Open before its fields
    // are read.
    ASSERT_TRUE(link.Locate(7, 701));
    EXPECT_EQ(platform::FieldText(link.FieldByName("TEXT")), "nova") << "the file read again";
}

TEST_F(DgnDbLnkTest, AShapefileLinkFindsItsRecordByNumberWithoutAnIndex) {
    {
        // The table has no link column at all, so a record can be found only by its position.
        platform::TDbfWriter w({{"NAZEV", 'C', 10, 0}}, 88);
        for (const char* n : {"jedna", "dva", "tri", "ctyri"}) {
            w.Append();
            w.SetString(0, n);
        }
        w.SaveToFile(Dir + "/vrstva.dbf");
    }
    // Taken once the layer's table is written, so any later difference comes from the link.
    const auto before = FolderBytes(Dir);
    std::shared_ptr<TShpDbLink> link = NewShpDbLink(nullptr, Dir + "/vrstva.dbf");
    EXPECT_EQ(link->DbID(), DgnDbLinkPriID);
    EXPECT_EQ(link->IDbt(), 14);
    EXPECT_EQ(link->MsLinkName(), "$RECNUM");
    EXPECT_EQ(link->DM1->SubTyp(), 4);
    EXPECT_EQ(link->EntNum(), 1);
    // Record numbers count from 1: the third record is "tri". The table has four records, so 9
    // finds nothing.
    ASSERT_TRUE(link->GotoDgnMsl({1, 3}, 0, 0));
    EXPECT_EQ(link->DM1->GetColValue(0), "tri");
    EXPECT_FALSE(link->GotoDgnMsl({1, 9}, 0, 0));
    EXPECT_EQ(FolderBytes(Dir), before) << "no index written beside the table";
}

TEST_F(DgnDbLnkTest, PartsOfParcelsAreNumberedByParcelAndArea) {
    // Writes a table of parcel parts, with the POMIND0 column for the numbers only when asked.
    const auto write = [&](const std::string& name, bool pomInd) {
        std::vector<platform::TDbfField> f = {{"MSLINK", 'N', 7, 0}, {"KATUZE", 'N', 6, 0}, {"PARSKUP", 'N', 1, 0},
                                              {"PARCIS", 'N', 5, 0}, {"PARPOD", 'N', 3, 0}, {"VYMERA", 'N', 9, 0}};
        if (pomInd)
            f.push_back({"POMIND0", 'N', 7, 0});
        platform::TDbfWriter w(f, 88);
        const int rows[][2] = {{10, 50}, {11, 10}, {10, 20}}; // parcels A, B, A with their areas
        for (const auto& r : rows) {
            w.Append();
            // Makes a different link value for each row: 1050, 1110 and 1020.
            w.SetInteger(0, r[0] * 100 + r[1]);
            w.SetInteger(1, 700001);
            w.SetInteger(2, 2);
            w.SetInteger(3, r[0]);
            w.SetInteger(4, 0);
            w.SetInteger(5, r[1]);
        }
        w.SaveToFile(Dir + "/" + name + ".dbf");
    };
    write("dily", true);
    write("bez", false);
    // Opens a table of the folder as entity 1 by naming it in the path, without the catalogue, and
    // makes it writable, since the numbering is stored in the table.
    const auto open = [&](const std::string& name) {
        auto link = std::make_unique<TDgnDbLink>(nullptr, 0, 0);
        link->DM1->SetSubTyp(2);
        link->SetDbPath(Dir + ";1=" + name);
        link->SetEntNum(1);
        link->SetRead_Only(false);
        return link;
    };
    {
        // The link is gone at the end of the block, before the file is opened for checking.
        auto link = open("dily");
        link->OcislujDilky(2);
        link->OcislujDilky(1);
    }
    platform::TDbfTable t(Dir + "/dily.dbf");
    std::vector<int64_t> got;
    for (uint32_t r = 0; r < t.RecordCount(); ++r)
        got.push_back(t.AsInteger(r, t.FieldIndex("POMIND0")));
    // The number is the parcel's order times 10000 plus the part's order by area. Parcel 10 comes
    // first: its area 20 gets 10001 and its area 50 gets 10002. Parcel 11 has a single part,
    // 20001. The values stand in the order of the records, which is not changed.
    EXPECT_EQ(got, (std::vector<int64_t>{10002, 20001, 10001}));

    auto link = open("bez");
    // The table lacks POMIND0, so the numbering throws. The check after it makes sure that the
    // exception does not leave the controls disabled.
    EXPECT_THROW(link->OcislujDilky(1), platform::EDataSetError);
    EXPECT_FALSE(link->DM1->TableA.Data().ControlsDisabled()) << "the table's controls are enabled again";
}

} // namespace
} // namespace tarvo::test
