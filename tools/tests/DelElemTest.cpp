#include "ToolFixture.h"

namespace tarvo::test {
namespace {

class DelElemTest : public ToolTest {};

// "Zruš element" over a drawn line: the first click picks it, the second deletes it, and it leaves the
// window at once and its back image too, so that a repaint of the window does not bring it back.
TEST_F(DelElemTest, ADeletedLineLeavesTheScreenAtOnceAndAfterARepaint) {
    Start();
    MainPom().SetDigitalizace(false);
    DrawLine({2, 2}, {12, 2});
    ASSERT_TRUE(DrawnAt(Painted(), {7, 2}));
    Run(TCmd::fnLyxDelElem);
    Click({7, 2});
    ASSERT_EQ(MainPom().aC.Stat, 1) << "picked";
    Click({7, 2});
    EXPECT_EQ(LastOf(115), 2) << "only the drawing's own line stays";
    EXPECT_FALSE(DrawnAt(Map->Control().grab().toImage(), {7, 2})) << "at once";
    View().Paint(nullptr);
    EXPECT_FALSE(DrawnAt(Map->Control().grab().toImage(), {7, 2})) << "from the back image";
    EXPECT_FALSE(DrawnAt(Painted(), {7, 2})) << "after a redraw";
}

} // namespace
} // namespace tarvo::test
