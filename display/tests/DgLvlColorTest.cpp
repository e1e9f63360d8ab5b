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

} // namespace
} // namespace tarvo
