/*
 * Opens small drawings with a link file beside them and checks which database link the source
 * attaches, or which protocol line explains that there is none. SetUp installs the hooks and the
 * link factory before a test opens a drawing. Open then writes d.dgn and d.dgx, empties Lines and
 * creates the source, so the expectations read what the last Open left. A link belongs to the
 * source it came from and has to be fetched again after another Open.
 */
#include "dgn/dblink/DgnSourceLink.h"

#include "dgn/dblink/DgnDbLnk.h"
#include "dgn/dblink/DmDbDat1.h"
#include "dgn/dblink/tests/DbLinkFixture.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/DgnGds.h"
#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

// A 16-byte linkage of id 6513 with the entity and link.
std::vector<uint8_t> DbfLinkage(uint16_t Entity, int32_t Link) {
    // Words are stored low byte first: 0x71, 0x19 is 0x1971 = 6513, and entity 7 becomes 7, 0.
    std::vector<uint8_t> b = {7, 0x10, 0x71, 0x19, 0x81, 0x0F, uint8_t(Entity), uint8_t(Entity >> 8)};
    // The link fills four bytes, low byte first, and four zeros complete the 16. Link 701 is
    // 0x02BD and gives BD 02 00 00. The cast to unsigned makes the shift well defined for a
    // negative link too.
    for (int i = 0; i < 8; ++i)
        b.push_back(i < 4 ? static_cast<uint8_t>(static_cast<uint32_t>(Link) >> (8 * i)) : 0);
    return b;
}

class DgnSourceLinkTest : public test::DbLinkTest {
protected:
    void SetUp() override {
        DbLinkTest::SetUp();
        ResetDLibType();
        InitDrawingPalette();
        DGBrokerStartup();
        BindDgnSourceHooks();
        DgnGdsHooks().CreateDbLink = CreateDgnSourceLink;
        Disp().Protocol = [this](bool, const std::string& s) { Lines.push_back(s); };
        broker = std::make_unique<TGDBroker>();
    }
    void TearDown() override {
        // The source was created with a plain pointer to the broker, so it has to go first. The
        // protocol handler captures this fixture and is cleared before the fixture ends.
        src.reset();
        broker.reset();
        Disp().Protocol = nullptr;
        DgnGdsHooks() = {};
        DbLinkTest::TearDown();
    }
    // The drawing with (or without) linked lines beside the link file, opened read-only.
    void Open(const std::string& dgx, bool linked = true, uint16_t entity = 7) {
        test::TDgnFileBytes b(1, 1);
        test::TDgnBytes line(3, 1, 16);
        line.Range(0, 0, 10, 0).Point(44, 10, 0);
        if (linked)
            line.Linkage(DbfLinkage(entity, 701));
        b.Add(line);
        const std::string f = Dir + "/d.dgn";
        // The stream is a temporary: it is flushed and closed at the end of the statement, so the
        // whole drawing is on disk before CreateObj reads it.
        std::ofstream(f, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.Bytes().data()),
                   static_cast<std::streamsize>(b.Bytes().size()));
        std::ofstream(Dir + "/d.dgx", std::ios::binary) << "[START]\r\n" << dgx;
        // The old source is released before Lines is emptied, so nothing it might report on
        // closing counts for the new drawing.
        src.reset();
        Lines.clear();
        src = TGdsDgn::CreateObj(broker.get(), f, 64, 0);
    }

    std::vector<std::string> Lines;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGdsDgn> src;
};

TEST_F(DgnSourceLinkTest, TheKindAndItsSetUp) {
    // A small number names a table link of database type 5.
    Open("Db_TYP=1\r\nDGN_Entity=7\r\n");
    auto* link = dynamic_cast<TDgnDbLink*>(src->DbLink());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->IDbt(), 5);
    // The link file names no id; 6513 can only come from the linkage in the drawing.
    EXPECT_EQ(link->DbID(), 6513) << "the index entry's linkage id";
    EXPECT_TRUE(link->Read_Only());
    EXPECT_EQ(link->StartPath(), Dir + "/");
    EXPECT_TRUE(Lines.empty());

    struct Case {
        const char* Dgx;
        bool Linked;
        const char* Line; // the protocol line, empty for none
        uint16_t Entity = 7;
    };
    const Case none[] = {
        {"Db_TYP=7\r\nDGN_Entity=7\r\n", true, "d.dgn: Db_Typ=\"7\" - ???"},
        {"Db_TYP=1\r\nDGN_Entity=7\r\n", false, ""}, // read-only and without linkages
        {"Db_TYP=HROBY1\r\nDGN_Entity=7\r\nDATABASE=x.mdb\r\n", true,
         "d.dgn: Db_Typ=\"HROBY1\" - vazba není k dispozici"},
        // A registry layer's link file as the registry importer writes it.
        {"DATABASE=OB_UKSH.sqlite\r\nDb_TYP=ASIADO\r\nDGN_Entity=16\r\nTABLEName=STAVBY\r\nFILE.TEXT=KOD\r\n"
         "FILE.LINK=KOD\r\nKU_Cis=0\r\nKU_PORCIS=1\r\n",
         true, "d.dgn: Db_Typ=\"ASIADO\" - vazba není k dispozici", 16},
        {"Db_TYP=EN_ADO\r\nDGN_Entity=7\r\nKU_PorCis=1\r\nDATABASE=.\\\r\n", true, ""},
        {"Db_TYP=EN_ADO\r\nDGN_Entity=7\r\nKU_PorCis=1\r\nDATABASE=chybi.sqlite\r\n", true,
         "d.dgn: DB=?????????????"},
        {"Db_TYP=TABLE\r\nDGN_Entity=9\r\nTableName=budovy\r\n", true, ""}, // no linkage of entity 9
    };
    for (const Case& c : none) {
        Open(c.Dgx, c.Linked, c.Entity);
        EXPECT_EQ(src->DbLink(), nullptr) << c.Dgx;
        // An empty Line expects an empty protocol. Whole vectors are compared, so an additional
        // line fails the case as well.
        EXPECT_EQ(Lines, (*c.Line ? std::vector<std::string>{c.Line} : std::vector<std::string>{})) << c.Dgx;
    }
}

TEST_F(DgnSourceLinkTest, AnyEntityTakesTheFirstLinkagesAndTheTable) {
    Open("Db_TYP=TABLE\r\nDGN_Entity=7\r\nTableName=budovy\r\nDATABASE=" + Dir + "\r\n");
    auto* link = dynamic_cast<TDgnDbLink*>(src->DbLink());
    ASSERT_NE(link, nullptr) << (Lines.empty() ? "" : Lines[0]);
    EXPECT_EQ(link->EntNum(), 7);
    EXPECT_EQ(link->DM1->TableName(), "budovy");
    Open("Db_TYP=MULTITABLE\r\nDGN_Entity=-1\r\nDATABASE=" + Dir +
         "\r\n[TABLES]\r\nCount=1\r\nTable_0=7,budovy\r\n");
    // The second Open destroyed the source behind the earlier pointer, so the link is fetched
    // anew. Entity -1 in the link file is resolved to 7, the entity Open puts into the linkage by
    // default.
    link = dynamic_cast<TDgnDbLink*>(src->DbLink());
    ASSERT_NE(link, nullptr) << (Lines.empty() ? "" : Lines[0]);
    EXPECT_EQ(link->EntNum(), 7) << "the entity of the first linkage";
}

} // namespace
} // namespace tarvo
