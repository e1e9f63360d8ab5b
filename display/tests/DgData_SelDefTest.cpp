/*
 * Tests the selection definition record, the two shared instances that sources reach through
 * SelDef, and the start and end of their module. Fill moves fields away from their cleared values
 * and ExpectCleared checks them back, so a field that Clear misses shows up. The shared
 * definitions and the wide line state are global, so the fixture restarts the module around each
 * test. The last test also shuts the module down and checks what a holder then sees.
 */
#include "display/DgData_SelDef.h"
#include "display/DgContext.h"

#include "display/DgData.h"
#include "display/DgWide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo {
namespace {

// TearDown calls SelDefStartup rather than SelDefShutdown, so the shared definitions exist again
// even after the test that frees them, and values filled in by one test do not reach the next.
class SelDefTest : public ::testing::Test {
protected:
    void SetUp() override { SelDefStartup(); }
    void TearDown() override { SelDefStartup(); }
};

// Every value that Clear sets, away from its cleared value.
void Fill(TSelDefParam& d) {
    d.SelStat = 3;
    d.LimD = MakeDRect(1, 2, 3, 4);
    d.LimO = {0x00010002u, 0x00030004u};
    d.CellNames = std::vector<std::string>{"BOD", "ZNACKA"};
    d.SEBits = std::make_unique<TEBits>();
    d.SEBits->SetBit(40, true);
    d.iParam = 9;
    // The cleared LvlM has 127 bits set and bit 0 clear, so the filled one holds bit 0 alone;
    // LvlD, cleared to all ones, is emptied first for the same reason.
    d.LvlM.reset();
    d.LvlM.set(0);
    d.TypM.set(5);
    d.TypVyber = 2;
    d.LvlD.reset();
    d.LvlD.set(63);
    d.TypD.set(127);
}

void ExpectCleared(const TSelDefParam& d) {
    EXPECT_EQ(d.SelStat, 16);
    EXPECT_TRUE(IsDRectEmpty(d.LimD));
    EXPECT_EQ(d.LimO, (std::array<uint32_t, 2>{0, 0}));
    EXPECT_FALSE(d.CellNames.has_value());
    EXPECT_EQ(d.SEBits, nullptr);
    EXPECT_EQ(d.iParam, 0);
    EXPECT_FALSE(d.LvlM[0]) << "level 0 of own drawings";
    EXPECT_EQ(d.LvlM.count(), 127u);
    EXPECT_TRUE(d.TypM.none());
    EXPECT_EQ(d.TypVyber, 0);
    EXPECT_TRUE(d.LvlD.all()) << "every DGN level";
    EXPECT_TRUE(d.TypD.none());
}

TEST_F(SelDefTest, ANewDefinitionIsCleared) {
    TSelDefParam d;
    ExpectCleared(d);
}

TEST_F(SelDefTest, ClearKeepsTheObjectAndTheRegisterValues) {
    int obj = 0;
    TSelDefParam d;
    Fill(d);
    d.ActObj = &obj;
    d.VfkElem = 7;
    d.Symb = 12;
    d.Clear();
    ExpectCleared(d);
    EXPECT_EQ(std::make_tuple(d.ActObj, d.VfkElem, d.Symb), std::make_tuple(static_cast<void*>(&obj), 7, 12));
}

TEST_F(SelDefTest, AssignFromCopiesEveryDefinitionValue) {
    TSelDefParam s;
    Fill(s);
    s.VfkElem = 4;
    TSelDefParam d;
    d.VfkElem = 1;
    d.AssignFrom(s);
    EXPECT_EQ(d.SelStat, 3);
    const TDRect r = d.LimD; // by value: the record is packed
    EXPECT_TRUE(r.X1 == 1 && r.Y1 == 2 && r.X2 == 3 && r.Y2 == 4);
    EXPECT_EQ(d.LimO, s.LimO);
    EXPECT_EQ(d.CellNames, s.CellNames);
    ASSERT_NE(d.SEBits, nullptr);
    EXPECT_NE(d.SEBits.get(), s.SEBits.get()) << "a copy of its own";
    EXPECT_TRUE(d.SEBits->GetBit(40));
    EXPECT_EQ(std::make_tuple(d.iParam, d.TypVyber, d.LvlM, d.TypM, d.LvlD, d.TypD),
              std::make_tuple(s.iParam, s.TypVyber, s.LvlM, s.TypM, s.LvlD, s.TypD));
    EXPECT_EQ(d.VfkElem, 1) << "not a definition value";
    s.CellNames->push_back("X");
    EXPECT_EQ(d.CellNames->size(), 2u);

    TSelDefParam bare; // without cell names and feature bits
    // d still holds names and bits from s here, so the assignment has to remove them and not just
    // skip what the source lacks.
    d.AssignFrom(bare);
    EXPECT_FALSE(d.CellNames.has_value());
    EXPECT_EQ(d.SEBits, nullptr);
    Fill(d);
    d.AssignFrom(d);
    EXPECT_EQ(std::make_tuple(d.SelStat, d.CellNames->size()), std::make_tuple(3, 2u))
        << "assigning itself loses nothing";
}

TEST_F(SelDefTest, SourcesShareTheTwoDefinitions) {
    TGDSource a("Qyd"), b("Dgn");
    ASSERT_NE(a.SelDef->DefM(), nullptr);
    EXPECT_EQ(a.SelDef->DefM(), b.SelDef->DefM());
    EXPECT_EQ(a.SelDef->DefD(), b.SelDef->DefD());
    EXPECT_NE(a.SelDef->DefM(), a.SelDef->DefD());
    Fill(*SharedDefM());
    Fill(*SharedDefD());
    // Cleared through b and read through a: Clear on one source resets both definitions for the
    // other as well.
    b.SelDef->Clear();
    ExpectCleared(*a.SelDef->DefM());
    ExpectCleared(*a.SelDef->DefD());
}

TEST_F(SelDefTest, FreeingASourceLeavesTheSharedDefinitions) {
    Fill(*SharedDefM());
    Fill(*SharedDefD());
    { TGDSource a("Qyd"); }
    // The source was destroyed at the closing brace above; the filled values must survive it.
    EXPECT_EQ(SharedDefM()->SelStat, 3);
    EXPECT_TRUE(SharedDefD()->TypD[127]);
    EXPECT_EQ(SharedDefD()->CellNames->size(), 2u);
}

// A wide line drawn long enough to grow its buffers, with the wide state on.
void UseWideLine() {
    for (int i = 0; i < 3000; ++i)
        WideLineBuf().Add({i * 2.0, (i % 2) * 3.0}); // a zigzag: no point is thinned out
    // Clear empties the points but keeps the grown capacity, which the test relies on to see the
    // buffers shrink back to 2048.
    WideLineBuf().Clear();
    Disp().CashWide.Active = true;
    Disp().CashWide.Width = 5;
}

TEST_F(SelDefTest, ModuleStartAndEnd) {
    Fill(*SharedDefM());
    UseWideLine();
    ASSERT_GT(WideLineBuf().Capacity(), 2048u);
    SelDefStartup();
    ExpectCleared(*SharedDefM());
    ExpectCleared(*SharedDefD());
    EXPECT_EQ(std::make_tuple(WideLineBuf().Capacity(), WideLineBuf().Count(), WideLineBuf().MaxCount()),
              std::make_tuple(size_t{2048}, 0, 0));
    EXPECT_EQ(std::make_tuple(Disp().CashWide.Active, Disp().CashWide.Width), std::make_tuple(false, 0.0));

    TSelDefClass c;
    UseWideLine();
    SelDefShutdown();
    EXPECT_EQ(SharedDefM(), nullptr);
    EXPECT_EQ(SharedDefD(), nullptr);
    EXPECT_EQ(c.DefM(), nullptr) << "a source never keeps a freed definition";
    // Clear has to cope with both definitions being null after the shutdown.
    c.Clear();
    EXPECT_EQ(WideLineBuf().Capacity(), 2048u) << "the grown buffers are given back";
}

} // namespace
} // namespace tarvo
