#include "ToolFixture.h"

#include "tools/VlozKruh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace tarvo::test {
namespace {

class VlozKruhTest : public ToolTest {
protected:
    TFVlozKruh* Kruh() const { return Win<TFVlozKruh>(TWinClass::TFVlozKruh); }
    struct TStored {
        int32_t n = 0;
        uint8_t geo0 = 0;
        int32_t radiusL = 0;
        TDPoint p0;
    };
    std::vector<TStored> Circles() {
        std::vector<TStored> out;
        ForStored(ElemTypes({115, 121}), [&](const TElemObj& el) {
            out.push_back({el.nVertex(), uint8_t(el.GetGeom(0) & 0x0F), el.RadiusKL(), el.GetXY(0)});
        });
        return out;
    }
};

// The road from the command table: a centre and a locked radius; the pointer moving elsewhere does not
// change it, and the circle is drawn and kept in the file.
TEST_F(VlozKruhTest, ACentreAndLockedRadiusStoreTheTypedRadius) {
    TGdsPoly& q = Start();
    Run(TCmd::fnLyxKruhy);
    TFVlozKruh* w = Kruh();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Showing());
    EXPECT_EQ(w->HelpContext(), 781);
    w->CbxGeom->setCurrentIndex(1);
    EXPECT_TRUE(w->edRadius->isEnabled());
    EXPECT_TRUE(w->CbxRadius->isChecked());
    EXPECT_EQ(w->edRadius->text().toStdString(), "5.00");

    Click({10, 10});
    EXPECT_EQ(MainPom().aC.Stat, 1);
    EXPECT_FALSE(w->CbxGeom->isEnabled()) << "no geometry change while a circle is built";
    At(GDM_MOUSEMOVE, {25, 12});
    Click({25, 12});
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_TRUE(w->CbxGeom->isEnabled());
    const int32_t want = q.Repos()->TrObj->ToLong(5.0);

    const QImage shot = Painted();
    EXPECT_TRUE(DrawnAt(shot, {15, 10}) || DrawnAt(shot, {10, 15})) << "the circle is drawn";
    // No circle through the pointer's point (radius 15.13): checked away from the click's mark.
    EXPECT_FALSE(DrawnAt(shot, {10, 25.13}));

    Run(TCmd::fnLyxKruhy);
    const auto c = Circles();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].geo0, 4);
    EXPECT_EQ(c[0].radiusL, want);
    EXPECT_NEAR(c[0].p0.X, 10, 0.01);
    EXPECT_NEAR(c[0].p0.Y, 10, 0.01);
}

// An unlocked radius follows the pointer into the field; a three-point circle stores on its third point,
// and a take-back or finish before then leaves nothing.
TEST_F(VlozKruhTest, UnlockedRadiusAndThreePointCircles) {
    TGdsPoly& q = Start();
    const int32_t two = q.Repos()->TrObj->ToLong(2.0);
    Run(TCmd::fnLyxKruhy);
    TFVlozKruh* w = Kruh();
    ASSERT_NE(w, nullptr);
    w->CbxGeom->setCurrentIndex(1);
    w->CbxRadius->setChecked(false);
    Click({10, 10});
    At(GDM_MOUSEMOVE, {13, 14});
    EXPECT_EQ(w->edRadius->text().toStdString(), "5.00") << "the distance to the pointer";
    Click({10, 12});

    w->CbxGeom->setCurrentIndex(0);
    EXPECT_FALSE(w->edRadius->isEnabled());
    Click({20, 10});
    Click({25, 15});
    Fed(GDM_FINISH);
    EXPECT_EQ(MainPom().aC.Stat, 0) << "finished: cancelled";
    EXPECT_TRUE(w->CbxGeom->isEnabled()) << "enabled again after 1132";
    Click({20, 10});
    Click({25, 15});
    EXPECT_EQ(MainPom().aC.Stat, 1);
    Click({20, 20});
    EXPECT_EQ(MainPom().aC.Stat, 0) << "the third point completes it";

    Run(TCmd::fnLyxKruhy);
    const auto c = Circles();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].geo0, 4);
    EXPECT_EQ(c[0].radiusL, two) << "the click's distance";
    EXPECT_GE(c[1].n, 4);
}

} // namespace
} // namespace tarvo::test
