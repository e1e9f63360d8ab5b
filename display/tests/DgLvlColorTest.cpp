#include "display/DgLvlColor.h"

#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Lines of a level and a colour in range are taken, others skipped; a file that cannot be read, a folder
// among them, reads as a missing one and leaves the table.
TEST(DgLvlColor, ReadsLevelLinesAndSkipsWhatIsNoFile) {
    test::TTestDir dir;
    TKatCol t{};
    t.fill(9);
    EXPECT_EQ(NactiBarvyLvlEx(dir.Write("a.col", "-1 4\n-127 200\n-128 1\n0 3\n-5 x\n-2 7"), t), 1);
    EXPECT_EQ(t[126], 4);
    EXPECT_EQ(t[0], 200);
    EXPECT_EQ(t[125], 0) << "the last line has no line end";
    TKatCol kept = t;
    for (const std::string& unread :
         {dir.Dir("b.col"), dir.Path + "/none.col", std::string("/proc/self/mem")}) {
        EXPECT_EQ(NactiBarvyLvlEx(unread, t), 0) << unread;
        EXPECT_EQ(t, kept) << unread;
    }
}

// A table of level -1 alone is one line, and reads back to itself; levels outside -127 .. -1 are
// skipped, and a colour above 15 is taken only by the reading that allows any.
TEST(DgLvlColor, WritesSetLevelsAndReadsThemBack) {
    test::TTestDir dir;
    TKatCol t{};
    t[126] = 7;
    const std::string f = dir.Path + "/lokalita.col";
    UlozBarvyLvl(f, t);
    const std::string text = test::TTestDir::Read(f);
    EXPECT_TRUE(text == "-1 7\r\n" || text == "-1 7\n") << text;
    TKatCol back;
    back.fill(3);
    EXPECT_EQ(NactiBarvyLvl(f, back, false), 1);
    EXPECT_EQ(back, t);

    const std::string odd = dir.Write("odd.col", "-128 4\n5 4\n-3 16\n");
    TKatCol a{}, b{};
    EXPECT_EQ(NactiBarvyLvl(odd, a, false), 0);
    EXPECT_EQ(a, TKatCol{});
    EXPECT_EQ(NactiBarvyLvlEx(odd, b), 1);
    TKatCol want{};
    want[124] = 16;
    EXPECT_EQ(b, want);
}

// The program's own table: its level -127 entry is the colour of labels of description kind 3; with
// windows of a white background, a read that asks for it exchanges colours 0 and 15.
TEST(DgLvlColor, TheProgramsTableAndTheBackground) {
    ResetLvlColorGlob();
    test::TTestDir dir;
    TLvlColorGlob& g = LvlColorGlob();
    const std::string f = dir.Write("barvy.col", "-127 9\n-1 15\n-2 3\n");
    TKatCol other{};
    NactiBarvyLvl(f, other, true);
    EXPECT_EQ(g.PopisColor3, 14) << "another table leaves it";
    EXPECT_EQ(other[126], 15) << "black background: no exchange";
    EXPECT_EQ(NactiBarvyLvl(f, g.Default, false), 1);
    EXPECT_EQ(g.PopisColor3, 9);

    g.CernePozadiOken = false;
    EXPECT_EQ(NactiBarvyLvl(f, other, true), 1);
    EXPECT_EQ(other[126], 0);
    EXPECT_EQ(other[125], 3);
    EXPECT_EQ(other[1], 15) << "an unset level is colour 0 and changes too";
    EXPECT_EQ(NactiBarvyLvl(dir.Path + "/none.col", other, true), 0);
    EXPECT_EQ(other[126], 0) << "nothing read, nothing exchanged";
    ResetLvlColorGlob();
}

} // namespace
} // namespace tarvo
