// "Vlasnosti kreslení": the view's drawing flags, one box a bit (two inverted, two fixed, 0x1000 passed
// through), OK true only for a change; through the map window's item the view's vertex dots follow the word.
#include "appearance/qt/SetVFlag.h"

#include "display/DGBroker_View.h" // VfNoVertexDots
#include "foundation/DSysUtil_Palette.h" // PaletteCtx
#include "platform/Canvas_Qt.h"          // ToRgb
#include "shell/MapWinDialogs.h"
#include "tools/tests/ToolFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tarvo::test {
namespace {

QCheckBox* Box(TFSetVFlag& d, uint16_t bit) {
    for (size_t i = 0; i < 16; ++i)
        if ((1u << i) == bit)
            return d.Boxes[i];
    return nullptr;
}

TEST(SetVFlag, TheBoxesShowTheWord) {
    const struct {
        uint16_t flag, bit;
        bool checked;
    } cases[] = {{0x2000, 0x2000, false}, {0, 0x2000, true},     {0x0008, 0x0008, false}, {0, 0x0008, true},
                 {0x0010, 0x0010, true},  {0x8000, 0x8000, true}, {0, 0x0001, false}};
    for (const auto& c : cases) {
        TFSetVFlag d;
        d.SetVFlag(c.flag);
        EXPECT_EQ(Box(d, c.bit)->isChecked(), c.checked) << std::hex << c.flag << " " << c.bit;
        EXPECT_EQ(d.VFlag(), c.flag);
    }
    TFSetVFlag d;
    EXPECT_FALSE(Box(d, 0x0008)->isEnabled()) << "Vzhled vrstev";
    EXPECT_FALSE(Box(d, 0x0020)->isEnabled()) << "Textové uzly";
    EXPECT_EQ(Box(d, 0x1000), nullptr);
}

// NastavVFlag with the dialog's buttons: OK without a change and Storno after clicks are false and leave the
// word; a click and OK change its bit only.
TEST(SetVFlag, OnlyAChangeConfirmedCounts) {
    auto run = [](uint16_t& flag, const std::function<void(TFSetVFlag&)>& act, bool ok) {
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<TFSetVFlag*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            act(*d);
            auto* buttons = d->findChild<QDialogButtonBox*>();
            buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        return NastavVFlag(flag);
    };
    uint16_t flag = 0x1000 | 0x0002;
    EXPECT_FALSE(run(flag, [](TFSetVFlag&) {}, true));
    EXPECT_EQ(flag, 0x1002);
    EXPECT_FALSE(run(flag, [](TFSetVFlag& d) { Box(d, 0x0010)->click(), Box(d, 0x2000)->click(); }, false));
    EXPECT_EQ(flag, 0x1002);
    EXPECT_TRUE(run(flag, [](TFSetVFlag& d) { Box(d, 0x2000)->click(), Box(d, 0x0002)->click(); }, true));
    EXPECT_EQ(flag, 0x1000 | 0x2000) << "dots off, line styles off, 0x1000 kept";
}

class SetVFlagMapTest : public ToolTest {
protected:
    // Whether a pixel of the colour lies within two pixels of the world point in the map window's image.
    bool ColourNear(const QImage& shot, const TDPoint& p, QRgb colour) {
        const platform::TPoint c = Canvas(p);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (shot.valid(c.X + dx, c.Y + dy) &&
                    (shot.pixel(c.X + dx, c.Y + dy) | 0xFF000000u) == colour)
                    return true;
        return false;
    }
    // "Vlastnosti kresby" with "Lomové body" clicked and OK.
    void ToggleDots(QAction& item) {
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<TFSetVFlag*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            Box(*d, 0x2000)->click();
            d->accept();
        });
        item.trigger();
    }
};

// The map window's "Vlastnosti kresby": a word without 0x2000 turns the view's vertex dots on, its item
// checked, and the work drawing's line shows a dot (colour 9 on a white view) at each vertex and none
// between; with 0x2000 set again the dots go.
TEST_F(SetVFlagMapTest, TheViewsDotsFollowTheWord) {
    MapWinDialogs().NastavVFlag = NastavVFlag;
    Start(true);
    QAction* item = Map->Item("mnVlastnostiKresby");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    TGDView& v = *Map->GDV();
    v.SetMalujtectky(false);
    ASSERT_TRUE(v.VFlag & VfNoVertexDots);
    const QRgb dot = platform::ToRgb(PaletteCtx().MapColors[9]) | 0xFF000000u;
    // The drawing's line in the view, its vertices in the coordinates of the drawing's list.
    const TDPoint ends[] = {{-1000000, -700000}, {-1000030, -700030}}, middle{-1000015, -700015};
    v.SubView({-1000035, -700035, -999995, -699995});
    Drain();
    QImage shot = Painted();
    for (const TDPoint& p : ends)
        EXPECT_FALSE(ColourNear(shot, p, dot)) << p.X;

    ToggleDots(*item);
    EXPECT_FALSE(v.VFlag & VfNoVertexDots);
    EXPECT_TRUE(Map->Item("TbMalujtecky")->isChecked());
    shot = Painted();
    for (const TDPoint& p : ends)
        EXPECT_TRUE(ColourNear(shot, p, dot)) << p.X;
    EXPECT_FALSE(ColourNear(shot, middle, dot));

    ToggleDots(*item);
    EXPECT_TRUE(v.VFlag & VfNoVertexDots);
    EXPECT_FALSE(Map->Item("TbMalujtecky")->isChecked());
    shot = Painted();
    for (const TDPoint& p : ends)
        EXPECT_FALSE(ColourNear(shot, p, dot)) << p.X;
    MapWinDialogs().NastavVFlag = nullptr;
}

} // namespace
} // namespace tarvo::test
