/*
 * Checks the two cursors that a view draws into its own window bitmap, the snap cursor and the
 * blinking arrow. The fixture builds a broker and a view on a fake 200 x 100 control and paints
 * stripes into the window picture. The tests then move, show, tick and hide the cursors and
 * compare WinBMP with a copy of its pixels taken earlier. The shared rule is save and restore: a
 * cursor keeps the pixels it covers, and hiding it puts exactly those back.
 */
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DLibType.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo {
namespace {

using namespace platform;
using test::Pixels;
using test::TFakeControl;

class CursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        broker = std::make_unique<TGDBroker>();
        broker->SetViewTreeEnabled(true);
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
        // One metre per pixel, world (0, 0) at the canvas origin: X down, Y right as pixels.
        view->WorldToCan = {0, 0, 1, 0, 1, 0};
        // A picture that is not uniform, so that saved pixels can be told apart.
        for (int32_t x = 0; x < 200; x += 10)
            view->WinBMP->FillRect({x, 0, x + 5, 100}, 0x00FF00);
    }
    void TearDown() override {
        // The view goes before the broker it was added to, and the message bus is reset after
        // both.
        view.reset();
        broker.reset();
        MessageBus().Reset();
    }

    // Declared before the view, so it is destroyed later: the view was built on a pointer to it.
    TFakeControl control{true, 200, 100};
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDView> view;
};

TEST_F(CursorTest, ImagesAreBuiltIn) {
    const char* names[] = {"SIPKAV",   "CURBLIZ2", "CURVERT2", "CURCENL2", "CURCENG2",
                           "CURVZTA2", "CURKRIZ2", "CURPOLO2", "CURDOTA2", "CURSEZN2"};
    for (const char* n : names) {
        const TBitmap* b = CursorImage(n);
        ASSERT_TRUE(b) << n;
        EXPECT_EQ(b->Width(), 32) << n;
        EXPECT_EQ(b->Height(), 32) << n;
    }
    EXPECT_FALSE(CursorImage(""));
    EXPECT_EQ(CursorImage("SIPKAV")->Pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu) << "white is transparent";
    EXPECT_EQ(CursorImage("CURVERT2")->Pixel(0, 0) & 0xFFFFFF, clFuchsia);
}

// The rows run in order on one cursor, so a row starts from the shape the previous one left. From
// shape 2, ids 10 and -1 are refused, 5 is taken but not drawn, 6 is drawn, and 7 is drawn without
// aShow because 6 was.
TEST_F(CursorTest, SnapCursorShapesAndTheHotSpot) {
    TGdViewPomCur& cur = *view->pomcur;
    EXPECT_EQ(cur.FC_ID, 2);
    EXPECT_EQ(cur.pos0, (TPoint{9, 22}));
    struct Case {
        int32_t id;
        bool show;
        int32_t shape;
        bool drawn;
    };
    const Case cases[] = {
        {10, true, 2, false},                                           // out of range
        {-1, true, 2, false}, {2, true, 2, false},                      // the current shape, even with aShow
        {5, false, 5, false}, {6, true, 6, true},  {7, false, 7, true}, // a drawn cursor is drawn again
    };
    for (const auto& c : cases) {
        view->SetPomCur(c.id, c.show);
        EXPECT_EQ(cur.FC_ID, c.shape) << c.id;
        EXPECT_EQ(cur.Naznaceno, c.drawn) << c.id;
        // This compares pointers, so CursorImage must return the same bitmap whenever it is asked
        // for the same name.
        EXPECT_EQ(cur.Sprite, CursorImage(c.shape == 7   ? "CURPOLO2"
                                          : c.shape == 6 ? "CURKRIZ2"
                                          : c.shape == 5 ? "CURVZTA2"
                                                         : "CURVERT2"))
            << c.id;
    }
}

TEST_F(CursorTest, ShowingAndHidingRestoresTheWindowAndMovingSavesFirst) {
    const auto before = Pixels(*view->WinBMP);
    const int updates = control.Updates;
    view->MovePomCur({40, 60}); // canvas (60, 40): the sprite from (51, 18)
    TGdViewPomCur& cur = *view->pomcur;
    EXPECT_TRUE(cur.Naznaceno);
    // The hot spot {9, 22} is taken off the canvas point: 60 - 9 = 51 and 40 - 22 = 18. The
    // 32-pixel image then ends at 83 and 50.
    EXPECT_EQ(cur.PrevRect, (TRect{51, 18, 83, 50}));
    EXPECT_NE(Pixels(*view->WinBMP), before);
    EXPECT_GT(control.Updates, updates) << "the window is shown again";
    EXPECT_EQ(view->WinBMP->Pixel(60, 40) & 0xFFFFFF, 0u) << "the cross at the hot spot";

    view->MovePomCur({70, 120}); // old pixels back before the new ones are saved
    EXPECT_EQ(cur.PrevRect, (TRect{111, 48, 143, 80}));
    EXPECT_TRUE(view->HidePomCur());
    EXPECT_EQ(Pixels(*view->WinBMP), before);
    EXPECT_FALSE(view->HidePomCur());
    EXPECT_EQ(Pixels(*view->WinBMP), before);
}

TEST_F(CursorTest, TheSymbolToolSwitchKeepsTheSnapCursorOff) {
    const auto before = Pixels(*view->WinBMP);
    LibTypeCtx().HledTypZakl |= 0x2000;
    view->MovePomCur({40, 60});
    EXPECT_FALSE(view->pomcur->Naznaceno);
    EXPECT_EQ(Pixels(*view->WinBMP), before);
    LibTypeCtx().HledTypZakl &= ~0x2000;
    // A window change meanwhile is not undone by the hide.
    view->WinBMP->FillRect({50, 20, 80, 50}, 0x0000FF);
    const auto changed = Pixels(*view->WinBMP);
    // The switch kept the cursor from being drawn, so there are no saved pixels to put back and
    // the new rectangle stays.
    EXPECT_FALSE(view->HidePomCur());
    EXPECT_EQ(Pixels(*view->WinBMP), changed);
}

TEST_F(CursorTest, TheArrowBlinksAndPointsWithItsTip) {
    const auto before = Pixels(*view->WinBMP);
    TGdViewPomCur1& a = *view->pomSipka;
    EXPECT_EQ(a.pos0, (TPoint{16, 32}));
    EXPECT_EQ(a.timer.Interval, 333u);
    view->MovePomSipka({50, 100});
    view->ShowPomSipka();
    // The hot spot {16, 32} is the middle of the lower edge: world {50, 100} is canvas (100, 50),
    // so the image starts at 100 - 16 = 84 and 50 - 32 = 18.
    EXPECT_EQ(a.PrevRect, (TRect{84, 18, 116, 50}));
    EXPECT_TRUE(a.Naznaceno);
    EXPECT_TRUE(a.timer.Enabled);
    std::vector<bool> drawn;
    for (int i = 0; i < 4; ++i) {
        // Ticks are fired by hand, without waiting. ShowPomSipka has already drawn the arrow, so
        // the first tick erases it and the second draws it again.
        a.timer.OnTimer();
        drawn.push_back(a.Naznaceno);
        if (!a.Naznaceno) {
            EXPECT_EQ(Pixels(*view->WinBMP), before);
        }
    }
    EXPECT_EQ(drawn, (std::vector<bool>{false, true, false, true}));
    view->HidePomSipka();
    EXPECT_FALSE(a.timer.Enabled);
    EXPECT_EQ(Pixels(*view->WinBMP), before);
    a.timer.OnTimer(); // a late tick of a hidden arrow stops the timer and draws nothing
    EXPECT_FALSE(a.Naznaceno);
    EXPECT_EQ(Pixels(*view->WinBMP), before);
}

TEST_F(CursorTest, APaintGrabsTheNewPictureAndDrawsTheCursorsAgain) {
    view->MovePomCur({40, 60});
    view->MovePomSipka({50, 100});
    view->ShowPomSipka();
    // The new picture goes into CBMP and reaches WinBMP through Paint. A cursor still holding
    // pixels saved before the paint would put green stripes back when hidden. The two images cover
    // x 51..83 and 84..116, so the order of hiding does not matter here.
    view->CBMP()->FillRect({0, 0, 200, 100}, 0x0000FF);
    view->Paint(&control);
    EXPECT_TRUE(view->pomcur->Naznaceno);
    EXPECT_TRUE(view->pomSipka->Naznaceno);
    view->HidePomCur();
    view->HidePomSipka();
    for (TColor p : Pixels(*view->WinBMP))
        ASSERT_EQ(p, 0x0000FFu) << "the hidden cursors put back the new picture";
}

} // namespace
} // namespace tarvo
