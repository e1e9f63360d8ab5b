/*
 * Checks the grid of sketch cells: how it is fitted to a rectangle, how cells are numbered and
 * found from a point, and how it is saved and loaded. X grows from row to row and Y falls from
 * column to column, so the origin is the corner with the smallest X and the largest Y. Cell sizes
 * are given in millimetres and multiplied by the scale, so 380 by 260 at 1000 makes 380 m by 260
 * m. Change notices travel over the message bus and are counted only when Changes() empties its
 * queue.
 */
#include "printing/MalRam.h"

#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace tarvo {
namespace {

// A frame whose change notices are counted.
class SketchGrid : public ::testing::Test {
protected:
    // The receiver is registered before the frame is made, because the frame takes its id to know
    // where to send notices.
    void SetUp() override {
        platform::MessageBus().Reset();
        own = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_SKETCHCHANGED)
                ++changes;
        });
        frame = std::make_unique<TMalRamNacrt>(own);
    }
    // The receiver captures the fixture, so the bus is reset while the fixture still exists.
    void TearDown() override { platform::MessageBus().Reset(); }
    // Delivers what is waiting, then returns the count and sets it to zero, so each call reports
    // only the changes since the one before.
    int32_t Changes() {
        platform::MessageBus().processPendingMessages();
        return std::exchange(changes, 0);
    }
    // A rectangle of 1000 m by 1000 m once widened to tens.
    void CoverSquare() { frame->InitToDrect({1100000, 600000, 1100990, 600990}); }

    platform::TReceiverId own = 0;
    int32_t changes = 0;
    std::unique_ptr<TMalRamNacrt> frame;
};

TEST_F(SketchGrid, ARectangleIsCoveredWithOverhangsEqualOnBothSides) {
    EXPECT_EQ(frame->Scale(), 1000);
    EXPECT_EQ(frame->Stat(), 1) << "the default scale counts as set";
    // Drops any notice left from building the frame, so that the next count belongs to the
    // rectangle alone.
    Changes();
    CoverSquare();
    // 1000 / 380 = 2.63 makes 3 columns and 1000 / 260 = 3.85 makes 4 rows; the point holds
    // columns first.
    EXPECT_EQ(frame->ColRow(), (platform::TPoint{3, 4}));
    EXPECT_DOUBLE_EQ(frame->Rect0().X2, 1101000);
    EXPECT_DOUBLE_EQ(frame->Rect0().Y2, 601000);
    // 4 rows of 260 m overhang 20 m at the north and the south, 3 columns of 380 m 70 m east and west.
    EXPECT_DOUBLE_EQ(frame->XY0().X, 1100000 - 20);
    EXPECT_DOUBLE_EQ(frame->XY0().Y, 601000 + 70);
    EXPECT_EQ(Changes(), 1);

    frame->SetScale(2000); // cells of 760 m by 520 m
    // 2 rows of 520 m overhang by 40 m, 20 on each side, and 2 columns of 760 m by 520 m, 260 on
    // each side.
    EXPECT_EQ(frame->ColRow(), (platform::TPoint{2, 2}));
    EXPECT_DOUBLE_EQ(frame->XY0().X, 1100000 - 20);
    EXPECT_DOUBLE_EQ(frame->XY0().Y, 601000 + 260);
    EXPECT_EQ(Changes(), 1);
    // The same scale, zero sizes, a NaN and counts outside 1 to MaxColRow all leave the grid as it
    // is and send nothing.
    frame->SetScale(2000);
    frame->SetScale(0);
    frame->SetWidth(0);
    frame->SetHeight(std::numeric_limits<double>::quiet_NaN());
    frame->SetColRow({0, 5});
    frame->SetColRow({5, TMalRamNacrt::MaxColRow + 1});
    EXPECT_EQ(Changes(), 0) << "no change, no notice";
    EXPECT_EQ(frame->ColRow(), (platform::TPoint{2, 2}));
    EXPECT_DOUBLE_EQ(frame->Width(), 380);

    frame->SetWidth(190); // refits
    // At 1:2000 a width of 190 mm is 380 m, so 3 columns are needed again while the 2 rows remain.
    EXPECT_EQ(frame->ColRow(), (platform::TPoint{3, 2}));
    EXPECT_EQ(Changes(), 1);
}

TEST_F(SketchGrid, ChangesWithoutARectangleAreAnnouncedAndTheOriginSetsTheRectangle) {
    Changes();
    frame->SetHeight(100);
    EXPECT_EQ(frame->ColRow(), (platform::TPoint{10, 11})) << "nothing to fit";
    EXPECT_EQ(Changes(), 1);
    frame->SetColRow({2, 3});
    EXPECT_EQ(Changes(), 1);
    frame->SetScale(2000); // the cells grow
    EXPECT_EQ(frame->CellSize().X, 200);
    EXPECT_EQ(Changes(), 1);
    frame->SetXY0({1000, 2000});
    EXPECT_EQ(Changes(), 1);
    // Setting the origin derives the rectangle from the grid: 3 rows of 200 m run towards larger
    // X, 2 columns of 760 m towards smaller Y.
    EXPECT_DOUBLE_EQ(frame->Rect0().X1, 1000);
    EXPECT_DOUBLE_EQ(frame->Rect0().X2, 1000 + 3 * 200);
    EXPECT_DOUBLE_EQ(frame->Rect0().Y1, 2000 - 2 * 760);
    EXPECT_DOUBLE_EQ(frame->Rect0().Y2, 2000);
}

TEST_F(SketchGrid, CellsAreNumberedRowByRowAndPointsOutsideHaveNone) {
    frame->SetXY0({0, 0}); // 10 columns of 380 m (westward Y falls), 11 rows of 260 m (X grows)
    struct Case {
        TDPoint p;
        const char* number;
        int32_t col, row;
    };
    // The number is row * 10 + column + 1, so column 2 in row 1 gives 13. The points outside lie 1
    // m beyond each of the four sides.
    for (const Case& c :
         {Case{{300, -800}, "13", 2, 1}, Case{{1, -1}, "1", 0, 0}, Case{{2859, -3799}, "110", 9, 10},
          Case{{-1, -100}, "", 0, -1}, Case{{100, 1}, "", -1, 0}, Case{{2861, -100}, "", 0, 11},
          Case{{100, -3801}, "", 10, 0}}) {
        TListKrovak1 l;
        EXPECT_EQ(frame->MapList(c.p, l), c.number) << c.p.X << " " << c.p.Y;
        int32_t col = 0, row = 0;
        // Outside the grid the result is false, yet both indices are still filled in, with -1
        // before the first cell and 10 or 11 after the last.
        EXPECT_EQ(frame->GetActColRow(c.p, col, row), *c.number != 0);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
        if (*c.number) {
            EXPECT_EQ(l.aCol(), c.col);
            EXPECT_EQ(l.aRow(), c.row);
            EXPECT_EQ(std::to_string(l.Cis()), c.number);
        }
    }
    EXPECT_EQ(frame->ColRowToLeftTop(2, 1).X, 260);
    EXPECT_EQ(frame->ColRowToLeftTop(2, 1).Y, -760);
}

TEST_F(SketchGrid, TheFrameIsPlacedOnTheCellOfItsCentre) {
    frame->SetXY0({0, 0});
    frame->SetCenter({300, -800});
    // The point given only picks the cell, here number 13; the centre then moves to the middle of
    // that cell, half of 260 and half of 380 from its corner.
    EXPECT_DOUBLE_EQ(frame->Center().X, 260 + 130);
    EXPECT_DOUBLE_EQ(frame->Center().Y, -760 - 190);
    EXPECT_EQ(frame->Stat(), 3);
    EXPECT_EQ(frame->JmList(), "13");
    EXPECT_EQ(frame->JmList50(), "Náčrt ");
}

TEST_F(SketchGrid, AWrittenFileReadsBackTheSameGrid) {
    test::TTestDir dir;
    const std::string kln = dir.Path + "/klad.kln";
    frame->SetWidth(400.5);
    frame->SetScale(500);
    frame->SetXY0({1100000.25, 601070.5});
    frame->SaveToFile(kln);
    const platform::TMemIniFile ini(kln);
    EXPECT_EQ(ini.ReadString("start", "Scale", ""), "500");
    EXPECT_EQ(ini.ReadString("start", "ColRow", ""), "A0000000B0000000");
    // Doubles little-endian, each byte low nibble first: X then Y, width then height.
    EXPECT_EQ(ini.ReadString("start", "XY0", ""), "000000040E8C031400000000DD752214");
    EXPECT_EQ(ini.ReadString("start", "Size", ""), "00000000008097040000000000040704");

    TMalRamNacrt read;
    ASSERT_TRUE(read.LoadFromFile(kln));
    EXPECT_EQ(read.Scale(), 500);
    EXPECT_EQ(read.ColRow(), frame->ColRow());
    // Compared exactly, since the file must bring every double back without rounding.
    EXPECT_EQ(read.XY0().X, 1100000.25);
    EXPECT_EQ(read.XY0().Y, 601070.5);
    EXPECT_EQ(read.Width(), 400.5);
    EXPECT_EQ(read.Height(), 260);
    // 400.5 mm at 1:500 is 200.25 m.
    EXPECT_DOUBLE_EQ(read.CellSize().Y, 200.25);
    int32_t col = 0, row = 0;
    EXPECT_TRUE(read.GetActColRow({1100001, 601070}, col, row)) << "the transformation follows the origin";

    // Over a rectangle, the grid read is fitted to it.
    CoverSquare();
    frame->SaveToFile(dir.Path + "/square.kln");
    TMalRamNacrt other;
    other.InitToDrect({1100000, 600000, 1100990, 600990});
    other.SetColRow({7, 7});
    ASSERT_TRUE(other.LoadFromFile(dir.Path + "/square.kln"));
    EXPECT_EQ(other.Scale(), 500);
    // Cells of 200.25 m by 130 m need 5 columns and 8 rows for the 1000 m square, so the 7 by 7
    // set before the load does not last.
    EXPECT_EQ(other.ColRow(), (platform::TPoint{5, 8}));
}

TEST_F(SketchGrid, AFileWithoutAWholeSketchIndexReadsAsNothing) {
    test::TTestDir dir;
    // 10 columns, 11 rows; cells 380 mm by 260 mm, and the same one digit short.
    const std::string good = "A0000000B0000000", sizeOk = "00000000000C77040000000000040704";
    const std::string size = sizeOk.substr(1);
    const auto file = [&](const std::string& body) { return dir.Write("k.kln", "[start]\n" + body); };
    // An origin other than the default, so that a rejected file which had already changed
    // something would be noticed.
    frame->SetXY0({5, 6});
    for (const std::string& body : {
             "ColRow=" + good + "\nSize=" + sizeOk,
             "Scale=0\nColRow=" + good + "\nSize=" + sizeOk,
             "Scale=-5\nColRow=" + good + "\nSize=" + sizeOk,
             "Scale=1000\nSize=" + sizeOk,
             "Scale=1000\nColRow=A0000000B000000\nSize=" + sizeOk,
             "Scale=1000\nColRow=A0000000B000000G\nSize=" + sizeOk,
             "Scale=1000\nColRow=00000000B0000000\nSize=" + sizeOk,
             "Scale=1000\nColRow=FFFFFFFFB0000000\nSize=" + sizeOk,
             "Scale=1000\nColRow=11720000B0000000\nSize=" + sizeOk, // 10001 columns
             "Scale=1000\nColRow=" + good,
             "Scale=1000\nColRow=" + good + "\nSize=" + size,
             "Scale=1000\nColRow=" + good + "\nSize=00000000000000000000000000000000",
             "Scale=1000\nColRow=" + good + "\nSize=0000000000008FF70000000000040704", // NaN width
             "Scale=1000\nColRow=" + good + "\nSize=" + sizeOk + "\nXY0=00",
             "Scale=1000\nColRow=" + good + "\nSize=" + sizeOk + "\nXY0=0000000000008FF70000000000000000",
             "[other]\nScale=1000\nColRow=" + good + "\nSize=" + sizeOk,
         }) {
        // Loading is all or nothing: whichever entry is absent, malformed or out of range, the
        // grid keeps its former counts, origin and width.
        EXPECT_FALSE(frame->LoadFromFile(file(body))) << body;
        EXPECT_EQ(frame->ColRow(), (platform::TPoint{10, 11}));
        EXPECT_EQ(frame->XY0().X, 5);
        EXPECT_EQ(frame->XY0().Y, 6);
        EXPECT_EQ(frame->Width(), 380);
    }
    EXPECT_FALSE(frame->LoadFromFile(dir.Path + "/missing.kln"));
    // Without a rectangle a file's origin stays as read; one that leaves it out reads as (0, 0).
    TMalRamNacrt fresh;
    ASSERT_TRUE(fresh.LoadFromFile(
        file("Scale=1000\nColRow=" + good + "\nSize=" + sizeOk + "\nXY0=00000000000041040000000000008104")));
    EXPECT_EQ(fresh.XY0().X, 5);
    EXPECT_EQ(fresh.XY0().Y, 6);
    // The object is loaded a second time, so the (0, 0) below also shows that the origin of the
    // earlier file is not kept.
    EXPECT_TRUE(fresh.LoadFromFile(file("Scale=500\nColRow=a0000000b0000000\nSize=" + sizeOk)))
        << "lower case";
    EXPECT_EQ(fresh.Scale(), 500);
    EXPECT_EQ(fresh.XY0().X, 0);
    EXPECT_EQ(fresh.XY0().Y, 0);
}

} // namespace
} // namespace tarvo
