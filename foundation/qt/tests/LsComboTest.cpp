/*
 * Builds the line-type combo against the shared style table, checks its list and its change
 * callback, then paints single items into an image and reads the pixels back. Both tests depend on
 * the table that StylesCtx() holds: a combo built while it allows fewer styles lists fewer types,
 * and a style added to it gets a code that DrawLsItem can draw.
 */
#include "foundation/qt/LsCombo.h"

#include "foundation/DLibType_Styles.h"

#include "QtTestApp.h"

#include <QImage>
#include <QPainter>

namespace tarvo {
namespace {

struct LsCombo : ::testing::Test {
    // Both tests alter the shared table, by PocetStylu or by PridejStylCary, so it is reset to
    // keep one test from changing the next.
    void TearDown() override { StylesCtx().Reset(); }
};

TEST_F(LsCombo, ListsTheDefinedLineTypes) {
    int defined = 0;
    for (int32_t i = 0; i < PocetTypuCary; ++i)
        defined += KodTypuCary(i) <= PocetStyluCary();
    TLsComboBox all;
    EXPECT_EQ(all.count(), defined);
    EXPECT_EQ(all.itemText(0), "0");
    EXPECT_EQ(all.Typcary(), 0);

    // Set before the second combo is made; the first keeps its longer list, which the next
    // assertion relies on.
    StylesCtx().PocetStylu = 5;
    TLsComboBox shorter;
    ASSERT_LT(shorter.count(), all.count());
    int changes = 0;
    shorter.OnChange = [&](TLsComboBox&) { ++changes; };
    shorter.SetTypcary(3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(shorter.currentIndex(), 3) << "Typcary is the position in the shorter list";
    EXPECT_EQ(shorter.EntryAt(3), shorter.itemText(3).toInt());
    EXPECT_LE(KodTypuCary(shorter.EntryAt(3)), 5);
    shorter.SetTypcary(3);
    EXPECT_EQ(changes, 1) << "an unchanged position fires nothing";
}

// The dark pixels of the sample's middle line, drawn in a 120 x 20 item.
std::vector<bool> Sample(int32_t code, int& x0, int& innerRight) {
    QImage img(120, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DrawLsItem(p, img.rect(), "7", code, false);
    // Taken while the painter is still active, since its font metrics give the left edge of the
    // sample: the width of "99" plus 5.
    x0 = p.fontMetrics().horizontalAdvance("99") + 5;
    p.end();
    innerRight = 120 - 3;
    std::vector<bool> dark;
    for (int x = 0; x < img.width(); ++x)
        dark.push_back(qGray(img.pixel(x, 2 + 8)) < 128);
    return dark;
}

TEST_F(LsCombo, DrawsTheSolidLineAndThePatternSample) {
    int x0 = 0, right = 0;
    std::vector<bool> solid = Sample(0, x0, right);
    for (int x = x0; x < right; ++x)
        EXPECT_TRUE(solid[size_t(x)]) << x;
    EXPECT_FALSE(solid[size_t(right)]);
    EXPECT_FALSE(solid[size_t(x0 - 1)]);
    EXPECT_EQ(Sample(60, x0, right), solid) << "an undefined code draws solid";

    TStylCary s;
    // The values 1 and 2 give equal dark and light parts below, which fits ends measured from the
    // pattern's start rather than lengths.
    s.Pocet = 2;
    s.Prvky[0] = 1.0f;
    s.Prvky[1] = 2.0f;
    const int32_t code = PridejStylCary(s);
    ASSERT_GT(code, 0);
    const std::vector<bool> dashed = Sample(code, x0, right);
    // k = round(1 / 0.29) + 1 = 4 pixels per unit: 4 dark, 4 light.
    for (int x = x0; x + 8 <= right; ++x)
        EXPECT_EQ(dashed[size_t(x)], (x - x0) % 8 < 4) << x;
}

} // namespace
} // namespace tarvo
