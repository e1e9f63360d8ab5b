#include "appearance/pickers/ColGr256.h"
#include "appearance/pickers/Jxbutt.h"
#include "appearance/pickers/LvlGr127.h"
#include "appearance/pickers/MFill9.h"
#include "appearance/pickers/MLvl127.h"
#include "appearance/pickers/Mcol256.h"
#include "appearance/pickers/MujHint.h"
#include "appearance/pickers/SetTypC.h"
#include "foundation/DLibType_Styles.h"
#include "foundation/DLibType_Colors.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTest>

namespace tarvo {
namespace {

template <class T> using TAnswer = test::TModalAnswer<T>;

QRgb Rgb(TColor c) {
    return qRgb(platform::ColorRed(c), platform::ColorGreen(c), platform::ColorBlue(c));
}

class PickersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (size_t i = 0; i < Table.size(); ++i)
            Table[i] = platform::MakeColor(uint8_t(i), uint8_t(255 - i), 100);
        Table[12] = platform::MakeColor(255, 0, 0);
        Table[255] = platform::MakeColor(1, 2, 3);
        ColorsCtx().CernaOkna = true;
    }
    TColorTable256 Table{};
};

TEST_F(PickersTest, ColourButtonPicksThroughItsPicker) {
    TColButton b;
    b.SetColPtr(&Table);
    int changes = 0;
    b.OnChange = [&] { ++changes; };
    std::string caption;
    TColor entry255 = 1;
    TAnswer<TFcolor256> pick([&](TFcolor256& f) {
        entry255 = f.ColGr->CellColor(255);
        f.ColGr->SetSelection(12);
        caption = f.windowTitle().toStdString();
        QTest::keyClick(f.ColGr, Qt::Key_Return);
    });
    b.Click();
    EXPECT_TRUE(pick.Seen);
    EXPECT_EQ(entry255, platform::clBlack) << "entry 255 shows the window background";
    EXPECT_EQ(Table[255], platform::MakeColor(1, 2, 3)) << "the button's own table is left alone";
    EXPECT_EQ(caption, "12 (255,0,0)");
    EXPECT_EQ(b.ColorIndex(), 12);
    EXPECT_EQ(changes, 1);

    TAnswer<TFcolor256> cancel([](TFcolor256& f) {
        f.ColGr->SetSelection(40);
        QTest::keyClick(f.ColGr, Qt::Key_Escape);
    });
    b.Click();
    EXPECT_TRUE(cancel.Seen);
    EXPECT_EQ(b.ColorIndex(), 12) << "Esc keeps the old index";
    EXPECT_EQ(changes, 1);

    bool own = false;
    b.OnClick = [&] { own = true; };
    b.Click();
    EXPECT_TRUE(own) << "an OnClick handler alone runs";
}

TEST_F(PickersTest, ColourPickerOnEntry255GivesZero) {
    TFcolor256 f;
    f.SetTable(&Table);
    TAnswer<TFcolor256> ok([](TFcolor256& w) { QTest::keyClick(w.ColGr, Qt::Key_Return); });
    EXPECT_EQ(f.Execute(255), 0);
    TFcolor256 none;
    none.SetTable(nullptr);
    EXPECT_EQ(none.ColGr->CellColor(7), platform::clBlack) << "no table: black cells";
}

TEST_F(PickersTest, LevelButtonPicksThroughItsPicker) {
    TLvl127 b;
    int changes = 0;
    b.OnChange = [&] { ++changes; };
    std::string caption;
    TAnswer<TFLvl127> pick([&](TFLvl127& f) {
        QTest::keyClick(f.LvlGr, Qt::Key_Up); // 0 to 119
        caption = f.windowTitle().toStdString();
        QTest::keyClick(f.LvlGr, Qt::Key_Return);
    });
    b.Click();
    EXPECT_EQ(caption, "Vrstva=119");
    EXPECT_EQ(b.Lvl(), 119);
    EXPECT_EQ(b.Caption().toStdString(), "119");
    EXPECT_EQ(changes, 1);
    b.SetLvl(119);
    EXPECT_EQ(changes, 1) << "the same level";
}

TEST_F(PickersTest, FillButtonTakesPatternAndColour) {
    TFillButton b;
    b.SetColPtr(&Table);
    b.SetColorIndex(3);
    b.SetFillIndex(9);
    EXPECT_EQ(b.FillIndex(), 0) << "above 7 is ignored";
    int changes = 0;
    b.OnChange = [&] { ++changes; };
    std::string caption;
    TAnswer<TFfill9> pick([&](TFfill9& f) {
        EXPECT_EQ(f.ColFill->Caption().toStdString(), "B");
        EXPECT_EQ(f.ColFill->toolTip().toStdString(), "Barva pro výplňování ploch");
        f.ColFill->SetColorIndex(12);
        f.FilGrid->SetSelection(6);
        caption = f.windowTitle().toStdString();
        f.BitBtn1->click();
    });
    b.Click();
    EXPECT_TRUE(pick.Seen);
    EXPECT_EQ(caption, "Vzor=6");
    EXPECT_EQ(b.FillIndex(), 6);
    EXPECT_EQ(b.ColorIndex(), 12);
    EXPECT_EQ(changes, 1);

    TAnswer<TFfill9> cancel([](TFfill9& f) {
        f.ColFill->SetColorIndex(40);
        f.FilGrid->SetSelection(2);
        f.BitBtn2->click();
    });
    b.Click();
    EXPECT_EQ(b.FillIndex(), 6);
    EXPECT_EQ(b.ColorIndex(), 12);
    EXPECT_EQ(changes, 1) << "cancel changes nothing";
}

// The selected cell: an inverted outline, its contrast colour one pixel inside, the margin frame in
// its colour.
TEST_F(PickersTest, GridsDrawTheSelectedCell) {
    TColGrid256 g;
    g.SetMapCol(&Table);
    g.SetSelection(12);
    const QImage img = g.grab().toImage();
    const TRect c = g.Geom().CellRect(12);
    EXPECT_EQ(img.pixel(c.Left + 1, c.Top + 1) & 0xFFFFFF, Rgb(platform::clBlack) & 0xFFFFFF)
        << "the contrast of red";
    EXPECT_EQ(img.pixel(c.Left + 4, c.Top + 4) & 0xFFFFFF, Rgb(Table[12]) & 0xFFFFFF);
    EXPECT_EQ(img.pixel(3, g.height() / 2) & 0xFFFFFF, Rgb(Table[12]) & 0xFFFFFF) << "margin frame";
    const TRect o = g.Geom().CellRect(13);
    EXPECT_EQ(img.pixel(o.Left + 1, o.Top + 1) & 0xFFFFFF, Rgb(Table[13]) & 0xFFFFFF) << "plain cell";

    TLvlGrid127 l;
    l.SetSelection(5);
    const QImage li = l.grab().toImage();
    const TRect lc = l.Geom().CellRect(5);
    EXPECT_EQ(li.pixel(lc.Right - 2, lc.Bottom - 2) & 0xFFFFFF, 0u) << "selected level: black";

    TFilGrid9 f;
    f.SetBrushColor(platform::MakeColor(255, 0, 0));
    f.SetSelection(0);
    const QImage fi = f.grab().toImage();
    const TRect fc = f.Geom().CellRect(0);
    EXPECT_EQ(fi.pixel(fc.Left + fc.Width() / 2, fc.Top + fc.Height() / 2) & 0xFFFFFF, 0xFF0000u)
        << "solid pattern in the brush colour";
    EXPECT_EQ(fi.pixel(2, f.height() / 2) & 0xFFFFFF, 0xFF0000u) << "outer frame";
    const TRect c1 = f.Geom().CellRect(1);
    EXPECT_EQ(fi.pixel(c1.Left + c1.Width() / 2, c1.Top + c1.Height() / 2) & 0xFFFFFF, 0u)
        << "no fill: the black background";
}

TEST_F(PickersTest, ButtonsDrawTheirColourAndCross) {
    TColButton b;
    b.resize(24, 24);
    b.SetColPtr(&Table);
    b.SetColorIndex(12);
    QImage img = b.grab().toImage();
    EXPECT_EQ(img.pixel(12, 7) & 0xFFFFFF, 0xFF0000u);
    b.setEnabled(false);
    img = b.grab().toImage();
    EXPECT_NE(img.pixel(6, 6) & 0xFFFFFF, 0xFF0000u) << "the disabled cross";
}

// The line-type chooser shows the current type (a negative one as 0); Escape keeps it, Enter takes the row
// under selection.
TEST(LineTypeChooserTest, ChoosesOrKeepsTheType) {
    TAnswer<TFSetTypC> escape([](TFSetTypC& d) {
        EXPECT_EQ(d.Typcary(), 0);
        EXPECT_EQ(d.windowTitle().toStdString(), "Typ=0 ");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(VyberTypCary(-3, {10, 10}), 0);
    EXPECT_TRUE(escape.Seen);
    TAnswer<TFSetTypC> enter([](TFSetTypC& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Typ=12 (3)neznatelná");
        QTest::keyClick(&d, Qt::Key_Down);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_EQ(VyberTypCary(12, {10, 10}), 13);
    EXPECT_TRUE(enter.Seen);
    EXPECT_EQ(TFSetTypC::RowText(12).toStdString(), "12(3)");
    EXPECT_EQ(TFSetTypC::RowText(3).toStdString(), " 3");
}

// Beside the point, kept on the screen: left of the right edge, above a point near the bottom.
TEST(LineTypeChooserTest, PlacedBesideThePoint) {
    const QSize size(141, 370), screen(1024, 768);
    EXPECT_EQ(ChooserPlace({1000, 700}, size, screen), QPoint(1024 - 141 - 2, 700 - (370 + 25)));
    EXPECT_EQ(ChooserPlace({0, -5}, size, screen), QPoint(2, 2));
    EXPECT_EQ(ChooserPlace({100, 100}, size, screen), QPoint(100, 100));
}

// At 0.29 mm a pixel a style (1.0, 2.0) draws 4 pixels of pen and 4 of gap; a style beyond the registered
// ones draws solid.
TEST(LineTypeChooserTest, DashSamples) {
    TStylCary styl;
    styl.Pocet = 2;
    styl.Prvky[0] = 1.0f;
    styl.Prvky[1] = 2.0f;
    const int32_t code = PridejStylCary(styl);
    ASSERT_GT(code, 0);
    StylesCtx().StylyCaryFormatu[size_t(20 - 2)] = uint16_t(code);
    const QImage dashed = TFSetTypC::Sample(20, false);
    const int y = TFSetTypC::RowHeight / 2;
    std::string run;
    for (int x = 0; x < 14; ++x)
        run += dashed.pixel(x, y) == qRgb(0, 0, 0) ? '#' : '.';
    EXPECT_EQ(run, ".####....####.");
    StylesCtx().StylyCaryFormatu[size_t(20 - 2)] = uint16_t(PocetStyluCary() + 1);
    const QImage solid = TFSetTypC::Sample(20, true);
    int red = 0;
    for (int x = 1; x < TFSetTypC::SampleWidth - 1; ++x)
        red += solid.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(red, TFSetTypC::SampleWidth - 2);
    StylesCtx().Reset();
}

// A hint shown again at its place stays untouched; an empty text hides it.
TEST(MujHintTest, NewSameAndHidden) {
    TFMujHint h;
    EXPECT_EQ(h.ShowHint(QPoint(50, 60), "Funkce"), TFMujHint::TResult::New);
    EXPECT_TRUE(h.isVisible());
    EXPECT_EQ(h.pos(), QPoint(50, 60));
    EXPECT_EQ(h.ShowHint(QPoint(50, 60), "Funkce"), TFMujHint::TResult::Same);
    EXPECT_EQ(h.ShowHint(QPoint(70, 60), "Funkce"), TFMujHint::TResult::Same);
    EXPECT_EQ(h.pos(), QPoint(70, 60)) << "moved to the new place";
    EXPECT_EQ(h.ShowHint(QPoint(70, 60), ""), TFMujHint::TResult::Hidden);
    EXPECT_FALSE(h.isVisible());
}

} // namespace
} // namespace tarvo
