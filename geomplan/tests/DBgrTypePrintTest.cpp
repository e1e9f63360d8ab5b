// The statement's pages: the page count for a printer, the margins, the description block's rows and
// the lines around the statement, drawn on a recording canvas.
#include "geomplan/DBgrType.h"

#include "geomplan/DGridAtr.h"
#include "geomplan/tests/GpFixture.h"
#include "platform/testsupport/CanvasRecording.h"
#include "platform/testsupport/FakePrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvo::test {
namespace {

using platform::TCanvasOp;

class GpPagesTest : public GpTablesTest {
protected:
    void SetUp() override {
        GpTablesTest::SetUp();
        gp = std::make_unique<TGpDataObj>();
    }
    void TearDown() override {
        gp.reset();
        PaletteCtx().Reset();
        GpTablesTest::TearDown();
    }
    void Rows(int32_t n) {
        std::vector<uint8_t> r(VykazRecLen);
        for (int32_t i = 0; i < n; ++i)
            gp->Vykaz.AppendRecord(r.data());
    }
    // A description block of one cell of the height in millimetres.
    void Popis(double mm) {
        TBunkyGridu g;
        g.SetColRowCount(1, 1);
        g.SetVyskaBunky(0, {0, 0, uint16_t(std::lround(mm * 100))});
        const std::string f = Root.Path + "/popis.bgr";
        g.SaveToFile(f);
        gp->Foot.SetBgrName(f);
        ASSERT_NEAR(gp->Foot.Height(), mm, 1e-9);
    }
    void Lines(std::vector<TShortString<149>>& l, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            l.emplace_back().Assign("line " + std::to_string(i + 1));
    }
    std::unique_ptr<TGpDataObj> gp;
};

TEST_F(GpPagesTest, PagesHoldFiftyFourRowsAndTheDescriptionBlockMayNeedAPageOfItsOwn) {
    struct TCase {
        int32_t rows, below;
        bool vykaz, popis;
        double popisMm;
        int32_t pages, lastRows;
    } cases[] = {
        {54, 0, true, false, 0, 2, 1},    // n = 55
        {53, 0, true, false, 0, 1, 0},    // n = 54
        {53, 0, true, true, 41.5, 1, 0},  // d = 10: 10 + 0 + 0 + 1 fits
        {44, 0, true, true, 41.5, 2, 45}, // 10 + 45 + 1 > 54: the block on a page of its own
        {43, 0, true, true, 41.5, 2, 44}, // 10 + 44 + 1 = 55 > 54 as well
        {40, 2, true, true, 41.5, 1, 43}, {20, 0, false, true, 41.5, 1, 0}, // only the block: one page
        {20, 0, false, false, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        gp = std::make_unique<TGpDataObj>();
        Rows(c.rows);
        Lines(gp->PodVykaz, c.below);
        if (c.popis)
            Popis(c.popisMm);
        gp->TiskVykaz = c.vykaz;
        gp->TiskPopis = c.popis;
        gp->PocetStranek(nullptr);
        EXPECT_EQ(gp->NumPages, c.pages) << c.rows << " rows";
        EXPECT_EQ(gp->NumLastRow, c.lastRows) << c.rows << " rows";
        EXPECT_EQ(gp->NumLastRow0, gp->NumLastRow);
    }
}

TEST_F(GpPagesTest, TheTablesKeepSevenMillimetresFromTheTopAndRightEdges) {
    struct TCase {
        int32_t topPx, rightPx;
        double top, right;
    } cases[] = {{47, 0, 3, 7}, {106, 106, 0, 0}, {0, 59, 7, 2}}; // 300 dpi: 4 mm, 9 mm, 5 mm
    for (const TCase& c : cases) {
        TFakePrinter prn(2400, 3300, 300);
        prn.Values[platform::PHYSICALOFFSETY] = c.topPx;
        prn.Values[platform::PHYSICALWIDTH] = 2400 + 40 + c.rightPx;
        gp->PocetStranek(&prn);
        EXPECT_NEAR(gp->TopA4, c.top, 0.03) << c.topPx;
        const double width = std::max(gp->VykazBun->GetWidth(), gp->Foot.Width());
        EXPECT_NEAR(gp->LeftA4, gp->OutPar.HSize - c.right - width, 0.03) << c.rightPx;
    }
}

TEST_F(GpPagesTest, OfFiveLinesAboveTheBlockAllCountAndThreeAreWritten) {
    Popis(41.5);
    Lines(gp->NadPopis, 5);
    EXPECT_NEAR(gp->PopisHeight(), 41.5 + 19.5, 1e-9);
    gp->SetPixSize(254, 254); // 10 pixels a millimetre
    platform::TRecordingCanvas rec;
    gp->DrawPopis(100, 1000, rec);
    const auto t = rec.Of(TCanvasOp::TextOut);
    ASSERT_EQ(t.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t[i]->Text, "line " + std::to_string(i + 1));
        EXPECT_EQ(t[i]->Rect.Left, 150) << i;
        EXPECT_EQ(t[i]->Rect.Top, int32_t(1000 + 39 * i)) << i;
        // Arial of height 600, italic: −round(600 × 0.01 × 254 / 72 × 4/3) pixels at 254 pixels an inch.
        EXPECT_TRUE(t[i]->Font.Italic);
        EXPECT_EQ(t[i]->Font.Face, "Arial");
        EXPECT_EQ(t[i]->Font.Height, -28);
    }
    // The block starts one pitch below the last line written.
    int32_t top = INT32_MAX;
    for (const platform::TCanvasCall* c : rec.Of(TCanvasOp::FillRect))
        top = std::min(top, c->Rect.Top);
    EXPECT_EQ(top, 1000 + 3 * 39);
}

TEST_F(GpPagesTest, TheLinesBelowFollowTheLastRowOnlyOnThePageThatEndsTheStatement) {
    Rows(56);
    Lines(gp->PodVykaz, 2);
    gp->SetPixSize(254, 254);
    platform::TRecordingCanvas first, second;
    const int32_t y1 = gp->TiskVykaz0(0, 0, 0, 56, first); // 54 drawn
    EXPECT_TRUE(std::none_of(first.Calls.begin(), first.Calls.end(),
                             [](const platform::TCanvasCall& c) { return c.Text.rfind("line", 0) == 0; }));
    const int32_t y2 = gp->TiskVykaz0(0, 0, 54, 2, second);
    std::vector<std::string> below;
    for (const auto* c : second.Of(TCanvasOp::TextOut))
        if (c->Text.rfind("line", 0) == 0)
            below.push_back(c->Text);
    EXPECT_EQ(below, (std::vector<std::string>{"line 1", "line 2"}));
    // One blank pitch below the rows, each line a pitch lower, indented 5 mm; the answer below the last.
    const auto t = second.Of(TCanvasOp::TextOut);
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[t.size() - 2]->Rect.Top, y2 - 2 * 39);
    EXPECT_EQ(t.back()->Rect.Top, y2 - 39);
    EXPECT_EQ(t.back()->Rect.Left, 50);
    EXPECT_GT(y1, y2) << "54 rows reach lower than 2 rows and two lines";
    platform::TRecordingCanvas none;
    EXPECT_EQ(gp->TiskVykaz0(0, 70, 56, 0, none), 70) << "nothing after the last page";
}

// A full page of the program's statement layout, its heading and 54 rows, ends inside the A4 sheet, also with
// the rows of the program's default height factor.
TEST_F(GpPagesTest, AFullPageOfTheStatementFitsTheSheet) {
    Rows(54);
    for (const double koef : {1.0, 1.07}) {
        gp->SetVyskaBunkyKoef(koef);
        gp->SetPixSize(300, 300);
        gp->TiskVykaz = true;
        gp->PocetStranek(nullptr);
        platform::TRecordingCanvas c;
        const TBunkyGridu& l = *gp->VykazBun;
        const int32_t bottom = gp->TiskVykaz0(0, l.MmToPixH(gp->TopA4), 0, 54, c);
        EXPECT_LE(bottom, l.MmToPixH(gp->OutPar.Vsize)) << koef;
        EXPECT_GT(bottom, l.MmToPixH(gp->OutPar.Vsize / 2)) << koef << ": the rows were drawn";
    }
}

TEST_F(GpPagesTest, TheAcquirersAreNotPrinted) {
    gp->Nabyv.emplace_back().Assign("Jan Novák");
    gp->SetPixSize(254, 254);
    platform::TRecordingCanvas c;
    EXPECT_EQ(gp->TiskNabyv0(10, 70, 0, c), 70);
    EXPECT_TRUE(c.Calls.empty());
}

} // namespace
} // namespace tarvo::test
