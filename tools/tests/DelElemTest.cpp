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
    const QImage before = Painted();
    ASSERT_TRUE(DrawnAt(before, {7, 2}) && DrawnAt(before, {3, 2}) && DrawnAt(before, {11, 2}));
    Run(TCmd::fnLyxDelElem);
    Click({7, 2});
    ASSERT_EQ(MainPom().aC.Stat, 1) << "picked";
    Click({7, 2});
    EXPECT_EQ(LastOf(115), 2) << "only the drawing's own line stays";
    // Checked away from the click, where the identification mark stays.
    auto gone = [&](const QImage& shot) { return !DrawnAt(shot, {3, 2}) && !DrawnAt(shot, {11, 2}); };
    EXPECT_TRUE(gone(Map->Control().grab().toImage())) << "at once";
    View().Paint(nullptr);
    EXPECT_TRUE(gone(Map->Control().grab().toImage())) << "from the back image";
    EXPECT_TRUE(gone(Painted())) << "after a redraw";
}

} // namespace
} // namespace tarvo::test
