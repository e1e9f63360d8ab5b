/*
 * Tests the vector source's pen weights and how it draws the frames, backgrounds and underlines of
 * texts. The weight test uses a bare source; the text tests draw through the fixture's source onto
 * a recording canvas, with a font library that logs texts instead of stroking them. What is on the
 * canvas after FlushCash therefore comes from the frame code, and the tests count its fills and
 * polylines and check their colours.
 */
#include "display/DgData_V.h"

#include "DrawFixture.h"
#include "FakeFontLib.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tarvo {
namespace {

using namespace tarvo::test;
using namespace tarvo::platform;

TEST(VectorSource, MapPenW) {
    TGDSourceV g("Qyd");
    // Paired by index with the weights below: weight 3 gives 9, and 8, 9 and 31 all give 70. With
    // PltSil off the answer is 2 for each of them.
    const uint8_t table[] = {2, 2, 5, 9, 13, 24, 32, 50, 70, 70, 70};
    const uint8_t weights[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 31};
    for (size_t i = 0; i < std::size(weights); ++i) {
        g.PltSil = false;
        EXPECT_EQ(g.MapPenW(weights[i]), 2) << "weights off, weight " << int(weights[i]);
        g.PltSil = true;
        EXPECT_EQ(g.MapPenW(weights[i]), table[i]) << int(weights[i]);
    }
}

TEST(VectorSource, ReadingWithoutLimitsIsOffInTheBase) {
    TGDSourceV g("Qyd");
    // The call has no effect in this class, so the getter still answers false.
    g.SetCti_Bez_Limit(true);
    EXPECT_FALSE(g.GetCti_Bez_Limit());
}

// The fixed-metrics library, counting how often frames are asked for; its texts are logged but not
// stroked, so that the canvas holds only frames, backgrounds and underlines.
class TCountingFontLib : public TFakeFontLib {
public:
    void GdsTextMP(TGDSource*, const TGdsTxParam&, const TDPoint& P, const std::string& Tx,
                   double Rot) override {
        Calls.push_back({"GdsTextMP", P, Tx, Rot});
    }
    bool TextRamMPEx(const TGdsTxParam& TxPar, const TDPoint& P, const std::string& Tx, double Rot,
                     int32_t dw, int32_t dh, TRectRam& ram) override {
        ++FrameAsks;
        return TFakeFontLib::TextRamMPEx(TxPar, P, Tx, Rot, dw, dh, ram);
    }
    int FrameAsks = 0;
};

class TQydSourceV : public TGDSourceV {
public:
    TQydSourceV() : TGDSourceV("Qyd") {}
};

// Ten pixels per unit; texts of unit size at (10, 10).
class TextFrameTest : public TDrawTest<TQydSourceV> {
protected:
    void SetUp() override {
        TDrawTest::SetUp();
        auto lib = std::make_unique<TCountingFontLib>();
        // Taken before the move, which leaves lib empty; fonts does not own the library and must
        // not be used once TearDown has replaced it.
        fonts = lib.get();
        SetGdsFontLib(std::move(lib));
    }
    void TearDown() override {
        SetGdsFontLib(nullptr);
        TDrawTest::TearDown();
    }

    TCountingFontLib* fonts = nullptr;
};

TEST_F(TextFrameTest, FramesBackgroundsAndUnderlines) {
    struct Case {
        const char* what;
        uint8_t typRam;
        std::string tx;
        bool text;          // the characters are drawn
        bool frames;        // frame points are asked for
        int32_t fillColour; // colour of the background fill, -1 none
        size_t lines;       // polylines drawn (outlines and underlines)
    };
    // Kinds are built from bits: 0x10 adds one underline, 0x20 two, 0x80 a background. So 0x91 is
    // a fill, a circle outline and one underline, which makes 2 lines, and 0x12 is a frame and an
    // underline, also 2. With 0x08 added to 0x80 the fill takes ColRam, 5, in place of 255.
    const Case cases[] = {
        {"plain text", 0, "AB", true, false, -1, 0},
        {"no text at all", 0x12, "", false, false, -1, 0},
        {"blanks: frame and underline only", 0x12, "   ", false, true, -1, 2},
        {"two underlines", 0x20, "AB", true, true, -1, 2},
        {"background in colour 255", 0x80, "AB", true, true, 255, 0},
        {"background in the frame colour", 0x88, "AB", true, true, 5, 0},
        {"circle with background and underline", 0x91, "AB", true, true, 255, 2},
        {"rounded frame", 0x03, "AB", true, true, -1, 1},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        fonts->Calls.clear();
        fonts->FrameAsks = 0;
        TGdsTxParam tx;
        tx.fn = 1;
        tx.mx = tx.my = 1;
        tx.TypRam = c.typRam;
        tx.ColRam = 5;
        tx.dhdr.PenC = 3;
        src.DrawTextQYD(tx, {10, 10}, c.tx, 0, 0, 0);
        src.FlushCash();
        EXPECT_EQ(!fonts->Calls.empty(), c.text) << c.what;
        EXPECT_EQ(fonts->FrameAsks > 0, c.frames) << c.what;
        const auto fills = canvas.Of(TCanvasOp::PolyPolygon);
        EXPECT_EQ(!fills.empty(), c.fillColour >= 0) << c.what;
        // The check above does not stop the test on failure, so an empty list is ruled out before
        // fills[0] is read.
        if (!fills.empty() && c.fillColour >= 0) {
            EXPECT_EQ(fills[0]->Brush.Color, PaletteCtx().MapColors[c.fillColour]) << c.what;
        }
        size_t lines = 0;
        // One call can hold several polylines, so the entries of Counts are added up, not the
        // calls.
        for (const TCanvasCall* l : canvas.Of(TCanvasOp::PolyPolyline))
            lines += l->Counts.size();
        EXPECT_EQ(lines, c.lines) << c.what;
    }
}

TEST_F(TextFrameTest, UnderlinesOfKind48TakeColour12FromAppearance2014) {
    TGdsTxParam tx;
    tx.mx = tx.my = 1;
    tx.TypRam = 48;
    tx.dhdr.PenC = 3;
    // One value on each side of the threshold: 9 keeps the pen colour 3, 10 switches to 12.
    for (int32_t vzhled : {9, 10}) {
        canvas.Clear();
        src.DrawTextQYD(tx, {10, 10}, "ABCD", 0, vzhled, 2);
        src.FlushCash();
        const auto lines = canvas.Of(TCanvasOp::PolyPolyline);
        ASSERT_EQ(lines.size(), 1u) << vzhled;
        EXPECT_EQ(lines[0]->Pen.Color, PaletteCtx().MapColors[vzhled > 9 ? 12 : 3]) << vzhled;
    }
}

} // namespace
} // namespace tarvo
