/*
 * Feeds keys, key releases and wheel turns to the main form and checks what arrives at Main. Key
 * messages are posted, so Drain has to deliver them before they are counted, while the wheel event
 * is looked for without it.
 */
#include "ShellFixture.h"

#include "display/tests/DisplayFakes.h"
#include "shell/ShellMessages.h"

namespace tarvo::test {
namespace {

using platform::ssAlt;
using platform::ssCtrl;
using platform::ssShift;
using platform::TShiftState;

TEST_F(ShellTest, MapKeyFilterPostsAndConsumesByItsTable) {
    CreateShell();
    // Posting and consuming are separate results: Ctrl+Q is posted yet left to others, while
    // Ctrl+37 is posted without its shift state and consumed.
    struct TCase {
        uint16_t key;
        TShiftState shift;
        bool posted;
        uint16_t postedKey;
        TShiftState postedShift;
        bool consumed;
    } cases[] = {
        {'Q', {}, true, 'Q', {}, true},
        {'3', {}, true, '3', {}, true},
        {'9', {}, false, 0, {}, false},
        {'B', {}, false, 0, {}, false},
        {113, {}, true, 113, {}, true}, // F2
        {'Q', {ssCtrl}, true, 'Q', {ssCtrl}, false},
        {17, {ssCtrl}, true, 17, {ssCtrl}, false},
        {101, {ssCtrl}, true, '5', {ssCtrl}, false}, // numeric 5
        {37, {ssCtrl}, true, 37, {}, true},
        {107, {ssCtrl}, true, 107, {}, true},
        {18, {ssAlt}, true, 18, {ssAlt}, false},
        {'Q', {ssShift}, false, 0, {}, false},
        {'Q', {ssCtrl, ssAlt}, false, 0, {}, false},
    };
    for (const TCase& c : cases) {
        Main->Messages.clear();
        // TestKeyDown reports a consumed key by zeroing its argument, so it gets a copy and the
        // row stays whole for the comparisons.
        uint16_t key = c.key;
        MainPom().TestKeyDown(key, c.shift);
        Drain();
        ASSERT_EQ(Main->Count(GDM_MAPKEY), c.posted ? 1u : 0u) << c.key;
        EXPECT_EQ(key == 0, c.consumed) << c.key;
        if (c.posted) {
            EXPECT_EQ(Main->Last(GDM_MAPKEY).WParam, c.postedKey) << c.key;
            EXPECT_EQ(std::any_cast<TShiftState>(Main->Last(GDM_MAPKEY).LParam), c.postedShift) << c.key;
        }
    }
}

TEST_F(ShellTest, CtrlReleasedAlonePostsItsRelease) {
    CreateShell();
    // Of the three releases only key 17 with an empty shift state posts; a held Shift or another
    // key does not.
    MainPom().TestKeyUp(17, {});
    MainPom().TestKeyUp(17, {ssShift});
    MainPom().TestKeyUp('Q', {});
    Drain();
    EXPECT_EQ(Main->WParams(GDM_CTRLUP), std::vector<int64_t>{17});
}

TEST_F(ShellTest, WheelRegistersOnlyOverTheActiveViewsForm) {
    CreateShell();
    TFakeControl control; // client 200 x 100 at screen (1000, 2000)
    TFakeView view(&control);
    MainPom().GDB->AddGDV(&view);
    MainPom().TestMouseWheel({}, 120, {900, 2050});
    // The client covers x from 1000 to 1199, so 1200 is the first point outside on the right.
    MainPom().TestMouseWheel({}, 120, {1000 + 200, 2050});
    EXPECT_EQ(Main->Count(GDM_EVENT), 0u);
    MainPom().TestMouseWheel({ssCtrl}, -120, {1050, 2050});
    ASSERT_EQ(Main->Events.size(), 1u);
    EXPECT_EQ(Main->Events[0].ev, GDM_WHEEL);
    EXPECT_EQ(Main->Events[0].Key, -120);
    EXPECT_EQ(Main->Events[0].evSender, &view);
}

} // namespace
} // namespace tarvo::test
