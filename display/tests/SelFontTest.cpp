/*
 * Checks the font selection model TSelFontModel, the justification codes it works with, and
 * TGDSpomFn, the drawing source that shows sample text. SetTxtPar loads the caller's text
 * parameters, setters change them, and Ok sends the result as a GDM_TOOLPARAM message to a window
 * on the message bus. The sample source reads the model through its Form pointer and writes
 * through the global font library, which is replaced here by a fake that records calls. Bus and
 * font library are shared state, so the fixtures reset them around each test.
 */
#include "display/SelFont.h"

#include "DrawFixture.h"
#include "FakeFontLib.h"
#include "display/DisplayMsg.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using platform::MessageBus;

// The code is 128 - 64 * v + 16 * h, so h 2 with v 1 gives 128 - 64 + 32 = 96. Codes outside the
// table read as h 0, v 2, the same as code 0.
TEST(SelFontJustification, TheNineCellsGiveTheTableAndAnyOtherCodeReadsBottomLeft) {
    const uint16_t table[3][3] = {{128, 144, 160}, {64, 80, 96}, {0, 16, 32}}; // [v][h]
    for (int32_t v = 0; v < 3; ++v)
        for (int32_t h = 0; h < 3; ++h) {
            EXPECT_EQ(FcOfJustification(h, v), table[v][h]) << h << "," << v;
            int32_t hh = -1, vv = -1;
            JustificationOfFc(table[v][h], hh, vv);
            EXPECT_EQ(hh, h);
            EXPECT_EQ(vv, v);
        }
    for (uint16_t odd : {200, 1, 255}) {
        int32_t h = -1, v = -1;
        JustificationOfFc(odd, h, v);
        EXPECT_EQ(h, 0) << odd;
        EXPECT_EQ(v, 2) << odd;
    }
}

// Accepted sizes go to the nearest 0.02: 1.735 is 86.75 steps, so 87 steps or 1.74. The largest
// size, 1310.7, is 65535 such steps. An ignored value leaves both sizes as they were and returns
// false.
TEST(SelFontModel, SizesAreRoundedWithinTheirRangeAndShodaMovesBoth) {
    struct Case {
        const char* what;
        bool shoda, width;
        double value;
        bool taken;
        double my, mx; // after, from my 1.7 and mx 1.5
    };
    const Case cases[] = {
        {"0.001 is ignored", false, false, 0.001, false, 1.7, 1.5},
        {"a negative width is ignored", true, true, -3, false, 1.7, 1.5},
        {"0.05 is raised to the least size", false, false, 0.05, true, 0.1, 1.5},
        {"1.735 goes to the step of 0.02", false, false, 1.735, true, 1.74, 1.5},
        {"beyond the largest size", false, false, 5000, true, 1310.7, 1.5},
        {"a width alone", false, true, 2.013, true, 1.7, 2.02},
        {"a width with Shoda sets the height", true, true, 2.5, true, 2.5, 2.5},
        {"a height with Shoda sets the width", true, false, 0.3, true, 0.3, 0.3},
    };
    for (const Case& c : cases) {
        TSelFontModel m;
        TGdsTxParam p;
        p.my = 1.7;
        p.mx = 1.5;
        m.SetTxtPar(p);
        // Set after SetTxtPar, which can change Shoda itself: the test of Ok below finds it true
        // for equal sizes.
        m.Shoda = c.shoda;
        EXPECT_EQ(c.width ? m.SetWidth(c.value) : m.SetHeight(c.value), c.taken) << c.what;
        EXPECT_NEAR(m.TxtPar().my, c.my, 1e-9) << c.what;
        EXPECT_NEAR(m.TxtPar().mx, c.mx, 1e-9) << c.what;
    }
}

class SelFontOkTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBus().Reset();
        main = Listener("main");
        tool = Listener("tool");
        MessageBus().SetMainWindow(main);
    }
    void TearDown() override { MessageBus().Reset(); }
    // Registers a handler that records who received the message. It captures this, so it must not
    // be called once the fixture is gone.
    uint32_t Listener(const char* name) {
        return MessageBus().Register([this, name](platform::TMessage& m) {
            if (m.Msg != GDM_TOOLPARAM)
                return;
            // any_cast matches the exact type, so LParam has to hold a const TGdsTxParam pointer;
            // a pointer to non-const would give null here. The parameters are copied into Got, so
            // later checks do not depend on the sender's object.
            const auto* p = std::any_cast<const TGdsTxParam*>(&m.LParam);
            ASSERT_TRUE(p && *p);
            Got = {name, m.WParam, **p};
        });
    }
    struct TGot {
        std::string To;
        int64_t WParam = 0;
        TGdsTxParam Par;
    };
    std::optional<TGot> Got;
    uint32_t main = 0, tool = 0;
};

// The preview changes the pen values in its own copy of the header, so Ok must put back the one
// saved in Odhdr. WParam carries the 9 from that header, and EditForm 0 means the main window.
TEST_F(SelFontOkTest, TheCallersHeaderGoesBackToTheToolWindowOrElseToTheMainWindow) {
    TGdsTxParam caller;
    caller.fn = 3;
    caller.mx = caller.my = 2;
    caller.fc = 80;
    caller.dhdr = {7, 4, 0x1234, 0, 9, 0};
    TSelFontModel m;
    m.SetTxtPar(caller);
    EXPECT_TRUE(m.Shoda) << "width equal to height";
    EXPECT_EQ(m.Odhdr(), caller.dhdr);
    EXPECT_EQ(m.TxtPar().dhdr.PenC, 15) << "the preview writes in colour 15";
    EXPECT_EQ(m.TxtPar().dhdr.PenW, 0);
    EXPECT_EQ(m.TxtPar().dhdr.PenS, 0);
    m.SetFont(5);

    m.EditForm = tool;
    m.Ok();
    ASSERT_TRUE(Got);
    EXPECT_EQ(Got->To, "tool");
    EXPECT_EQ(Got->WParam, 9);
    EXPECT_EQ(Got->Par.dhdr, caller.dhdr);
    EXPECT_EQ(Got->Par.fn, 5);
    EXPECT_EQ(Got->Par.fc, 80);

    // Without the reset, the message from the first Ok could satisfy the check below.
    Got.reset();
    m.EditForm = 0;
    m.Ok();
    ASSERT_TRUE(Got);
    EXPECT_EQ(Got->To, "main");
}

class SpomFnTest : public test::TDrawTest<TGDSpomFn> {
protected:
    void SetUp() override {
        test::TDrawTest<TGDSpomFn>::SetUp();
        auto lib = std::make_unique<test::TFakeFontLib>();
        // Borrowed pointer, taken before the move hands ownership to the global library. It should
        // not be used after TearDown replaces the library.
        fonts = lib.get();
        SetGdsFontLib(std::move(lib));
    }
    void TearDown() override {
        SetGdsFontLib(nullptr);
        test::TDrawTest<TGDSpomFn>::TearDown();
    }
    test::TFakeFontLib* fonts = nullptr;
    TSelFontModel model;
};

TEST_F(SpomFnTest, ASourceOfItsOwnWithoutElements) {
    EXPECT_EQ(src.SourceType(), "FNT");
    EXPECT_EQ(src.SourceName(), "FONTY");
    EXPECT_EQ(src.GdsScale(), 1000);
    EXPECT_EQ(src.CountEnt(), 1);
    const TDRect e = src.GetExtents();
    EXPECT_EQ(std::vector<double>({e.X1, e.Y1, e.X2, e.Y2}), std::vector<double>({1100000, 600000, 1100030, 600050}));
    const TColorTable256& palette = PaletteCtx().MapColorsSaved;
    // Stops before entry 255, which the source uses for the background colour, as the next test
    // shows.
    for (size_t i = 0; i < 255; ++i)
        ASSERT_EQ(src.MapColor()[i], palette[i]) << i;
    EXPECT_EQ(src.GetFirstElemPrim(), nullptr);
    EXPECT_TRUE(fonts->Calls.empty()) << "nothing without the window";
}

TEST_F(SpomFnTest, TheThreeSampleLinesAreWrittenOneBelowTheOtherOnTheOwnColours) {
    src.Form = &model;
    view.FBegColor = 0xFFFFFF;
    TGdsTxParam p;
    p.mx = 1.5;
    p.my = 1.7;
    model.SetTxtPar(p);
    EXPECT_EQ(src.GetFirstElemPrim(), nullptr);
    ASSERT_EQ(fonts->Calls.size(), 3u);
    const char* lines[] = {"0123456789 +-*/\\.,;'\"", "abcčdďeěfghijklmnopqrřsštťuvwxyzž",
                           "ABCČDĎEĚFGHIJKLMNOPQRŘsŠTŤUVWXYZŽ"};
    for (size_t i = 0; i < 3; ++i) {
        const auto& c = fonts->Calls[i];
        EXPECT_EQ(c.What, "GdsText");
        EXPECT_EQ(c.Tx, lines[i]);
        EXPECT_EQ(c.Rot, 0);
        // With width 1.5 the lines start at X 1100003, 1100006 and 1100009. The height differs
        // from the width, so using it by mistake would show. Y stays at 600049, one below the top
        // of the extents.
        EXPECT_DOUBLE_EQ(c.P.X, 1100000 + 2.0 * double(i + 1) * 1.5);
        EXPECT_DOUBLE_EQ(c.P.Y, 600049);
    }
    // The mask leaves the top byte of the entry out of the comparison.
    EXPECT_EQ(view.FVColTab[255] & 0xFFFFFF, 0xFFFFFFu) << "the white background in entry 255";
    EXPECT_EQ(view.FVColTab[15] & 0xFFFFFF, 0u) << "white, colour 15, changes places with the background's black";
}

} // namespace
} // namespace tarvo
