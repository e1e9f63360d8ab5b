/*
 * Checks the animated source, which shows one element at a time and draws the old one again to
 * erase it before drawing the next. The fixture puts two views on fake controls, whitens their
 * window bitmaps and creates the source through the broker, so that a change reaches both views.
 * Each drawn element is logged with its view before the base draws it, so tests can compare the
 * order of drawing with the pixels left on the bitmap.
 */
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgData.h"
#include "display/DgElem_Entita.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DLibType.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvo {
namespace {

using namespace platform;
using test::Pixels;
using test::TFakeControl;

// The animated source as it is, every element it draws logged by its first point's X.
class TTestAnim : public TGDAnimatedSource {
public:
    void DrawCurrentElem(uint16_t amode) override {
        Log.push_back({CurrentView, CurrentElem->A1().X});
        TGDAnimatedSource::DrawCurrentElem(amode);
    }
    struct TDrawn {
        TGDView* View;
        double X;
    };
    std::vector<TDrawn> Log;
};

// A vertical line from (x, 10) to (x, 60). Its x identifies it in the log, so lines used together
// in a test need different values.
TEntita Line(double x) {
    TEntita e{};
    e.eh.EntTyp = et_Line;
    e.eh.EntSize = 84;
    e.SetA1({x, 10});
    e.SetA2({x, 60});
    return e;
}

class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        broker = std::make_unique<TGDBroker>();
        for (auto* c : {&ca, &cb}) {
            views.push_back(std::make_unique<TGDView>(c));
            broker->AddGDV(views.back().get());
            views.back()->WorldToCan = {0, 0, 1, 0, 1, 0};
            // A plain white start gives the pixel comparisons a known background.
            views.back()->WinBMP->FillRect({0, 0, 100, 100}, clWhite);
        }
        anim = CreateDS<TTestAnim>(broker.get());
    }
    // The source goes first, while the broker and the views it is registered with still exist.
    void TearDown() override {
        anim.reset();
        views.clear();
        broker.reset();
        MessageBus().Reset();
    }
    std::vector<double> Drawn(const TGDView* v) const {
        std::vector<double> x;
        for (const auto& d : anim->Log)
            if (d.View == v)
                x.push_back(d.X);
        return x;
    }

    TFakeControl ca{true, 100, 100}, cb{true, 100, 100};
    std::unique_ptr<TGDBroker> broker;
    std::vector<std::unique_ptr<TGDView>> views;
    std::unique_ptr<TTestAnim> anim;
};

TEST_F(AnimTest, TheSourceIsAnXorEditSource) {
    EXPECT_EQ(anim->SourceType(), "Edit Anim");
    EXPECT_TRUE(anim->XorMod);
    EXPECT_EQ(anim->DSFlag & 0x0003, 0x0003);
    // A search here answers -1, where the base source answers 0, and GetSelObj returns null where
    // the base raises an error.
    EXPECT_EQ(anim->FindNearest({0, 0}, 1, 1, {}), -1);
    EXPECT_EQ(anim->GetSelObj({}), nullptr);
}

TEST_F(AnimTest, EachChangeErasesTheOldImageAndDrawsTheNew) {
    TGDView& a = *views[0];
    const auto before = Pixels(*a.WinBMP);
    const TEntita l1 = Line(20), l2 = Line(40);
    anim->Actualize(&l1);
    EXPECT_EQ(Drawn(&a), (std::vector<double>{20})) << "the first draws only the new element";
    EXPECT_EQ(anim->OldElem(), nullptr);
    ASSERT_TRUE(anim->NewElem());
    EXPECT_EQ(anim->NewElem()->A1().X, 20);
    EXPECT_NE(Pixels(*a.WinBMP), before);
    anim->Log.clear();
    // In xor mode drawing the same line twice restores the pixels, so 20 is drawn once more to
    // remove it and then 40 appears. The order matters because the old element must be erased
    // before it is replaced.
    anim->Actualize(&l2);
    EXPECT_EQ(Drawn(&a), (std::vector<double>{20, 40}));
    EXPECT_EQ(Drawn(views[1].get()), (std::vector<double>{20, 40}));
    anim->Log.clear();
    anim->Actualize(nullptr);
    EXPECT_EQ(Drawn(&a), (std::vector<double>{40})) << "erased";
    EXPECT_EQ(anim->NewElem(), nullptr);
    EXPECT_EQ(Pixels(*a.WinBMP), before) << "nothing is left on the window";
    EXPECT_GT(ca.Updates, 0);
}

TEST_F(AnimTest, ARecordThatDoesNotHoldWhatItsKindReadsIsNotShown) {
    // 84 bytes, exactly, so that AddressSanitizer sees a read beyond them.
    std::vector<uint8_t> bytes(84);
    auto* e = reinterpret_cast<TEntita*>(bytes.data());
    e->eh.EntTyp = et_Polyline;
    e->eh.EntSize = 84;
    // 400 vertices cannot fit into 84 bytes, so the declared size contradicts the count. Such a
    // record must be refused before its vertices are read, and the effect is the same as passing
    // null.
    e->eh.NVert = 400;
    const TEntita l1 = Line(20);
    anim->Actualize(&l1);
    anim->Log.clear();
    anim->Actualize(e);
    EXPECT_EQ(anim->NewElem(), nullptr);
    EXPECT_EQ(Drawn(views[0].get()), (std::vector<double>{20})) << "the old one is erased, nothing drawn";
}

TEST_F(AnimTest, ViewsThatDrawPrintOrDoNotAnimate) {
    const TEntita l1 = Line(20), l2 = Line(40);
    anim->Actualize(&l1);
    anim->Log.clear();
    // The two views leave the usual path in different ways: one is in the middle of drawing and
    // skips the erasing step, the other has animation switched off and gets nothing.
    views[0]->DrawState = DsDrawing;
    views[1]->DrawAnim = false;
    anim->Actualize(&l2);
    EXPECT_EQ(Drawn(views[0].get()), (std::vector<double>{40})) << "a drawing view draws only the new one";
    EXPECT_TRUE(Drawn(views[1].get()).empty());
    // Animation is switched on again so that only the printer flag can explain the empty log.
    views[1]->DrawAnim = true;
    views[1]->CTRIsPrinter = true;
    anim->Log.clear();
    anim->RedrawAnimate();
    EXPECT_TRUE(Drawn(views[1].get()).empty()) << "printers never show it";
    views[1]->CTRIsPrinter = false;
    anim->Clear();
    EXPECT_EQ(anim->NewElem(), nullptr);
}

TEST_F(AnimTest, ThePenIsTheAnimationColour) {
    TGDView& a = *views[0];
    // The view needs a working canvas before it is bound, because the pen and brush are set on
    // that canvas.
    a.WCan = a.Can;
    anim->SetView(&a);
    // The header's own values must not show: the pen comes out in the fixed grey, one pixel wide
    // and solid, and the brush is clear.
    TDispHdr h{3, 9, 2, 0, 4, 0};
    anim->SetCanProperties(h, 0);
    EXPECT_EQ(a.Can->Pen.Color, 0xC0C0C0u);
    EXPECT_EQ(a.Can->Pen.Width, 1);
    EXPECT_EQ(a.Can->Pen.Style, psSolid);
    EXPECT_EQ(a.Can->Brush.Style, bsClear);
}

} // namespace
} // namespace tarvo
