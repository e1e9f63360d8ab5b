/*
 * Tests the tab stop dialog and the conversions behind it. Typed text is parsed into whole points,
 * and the points are formatted again in the unit chosen for display, so the unit changes the
 * captions and not the stops. LoadTabs() brings a paragraph's stops into the form, the buttons and
 * keys edit them there, and StoreTabs() or the OK button writes them out. The fixture sets a
 * decimal comma, which all typed and expected positions rely on.
 */
#include "printing/qt/TabsFormU.h"

#include "foundation/DSysUtil_Records.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "printing/tests/WidgetTestApp.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using namespace tarvo::test;

// A comma as the user's decimal separator, as in the Czech locale; put back after each test.
class TabsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        RecordsCtx().UserFormatSettings.DecimalSeparator = u',';
        SetShellDialogs(&Dialogs);
    }
    // These contexts are global. The rich edit version is reset here as well, because one test
    // changes it.
    void TearDown() override {
        SetShellDialogs(nullptr);
        RecordsCtx().Reset();
        RichEditCtx().Reset();
    }
    TWidgetTestApp App;
    TScriptedDialogs Dialogs;
};

QStringList Entries(const TTabsForm& f) {
    QStringList out;
    for (int i = 0; i < f.TabList->count(); ++i)
        out << f.TabList->item(i)->text();
    return out;
}

TEST_F(TabsFormTest, PositionsAreTypedAndShownInUnits) {
    using enum TMeasurementUnit;
    // The unit counts only when the typed text names none: "1 in" is 72 points even with
    // centimetres set.
    struct Case {
        const char* typed;
        TMeasurementUnit unit;
        int32_t points;
        TMeasurementUnit shownIn;
        const char* shown;
    };
    // Whole points make the way back inexact. 10 mm is 28.35 points and is stored as 28, which is
    // 9.88 mm again; 2,5 cm is 70.87 points, stored as 71 and shown as 2.5 after rounding to two
    // decimals.
    const Case cases[] = {
        {"2,5 cm", mtInches, 71, mtCentimeters, "2,5 cm"},
        {" 2,5 ", mtCentimeters, 71, mtCentimeters, "2,5 cm"},
        {"1 in", mtCentimeters, 72, mtInches, "1 in"},
        {"1 IN", mtCentimeters, 72, mtCentimeters, "2,54 cm"},
        {"36 pt", mtCentimeters, 36, mtInches, "0,5 in"},
        {"3pi", mtCentimeters, 36, mtPoints, "36 pt"},
        {"10 mm", mtCentimeters, 28, mtMillimeters, "9,88 mm"},
        {"0,25", mtPoints, 0, mtPoints, "0 pt"}, // rounds half to even
        {"1,5", mtPoints, 2, mtPoints, "2 pt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseTabStop(c.typed, c.unit), c.points) << c.typed;
        EXPECT_EQ(FormatTabStop(c.points, c.shownIn), c.shown) << c.typed;
    }
    // "2.5 cm" fails because the dot is not the user's separator here. "inf" stands for texts that
    // a general number parser might accept.
    for (const char* bad : {"x", "", "2.5 cm", "cm", "1,2,3", "inf"})
        EXPECT_THROW(
            {
                try {
                    // EXPECT_THROW checks the type but gives no access to the exception, so the
                    // message is checked in an inner handler, which throws it on.
                    ParseTabStop(bad, mtCentimeters);
                } catch (const ETabStopError& e) {
                    EXPECT_EQ(e.Message(), "This is not a valid tab stop.");
                    throw;
                }
            },
            ETabStopError)
            << bad;
    EXPECT_THROW(UnitsToPoints(1, static_cast<TMeasurementUnit>(9)), ETabStopError);
}

TEST_F(TabsFormTest, SettingAPositionKeepsOneSortedEntryEach) {
    TTabsForm f;
    TParaAttributes para;
    para.Tabs = {{36, TRtfTabKind::Left, TRtfTabLeader::None},
                 {72, TRtfTabKind::Right, TRtfTabLeader::Dotted}};
    f.LoadTabs(para);
    EXPECT_EQ(f.PositionEdit->text(), "1,27 cm") << "the first stop is shown";
    EXPECT_EQ(f.UnitCombo->currentText(), "Centimeters");
    // One inch is 72 points, where a stop already exists: its alignment and leader are replaced
    // and no second entry appears.
    f.PositionEdit->setText("1 in");
    f.AlignmentButtons[2]->setChecked(true);
    f.LeaderButtons[3]->setChecked(true);
    f.SetClick();
    // 0.5 cm is 14.17 points, stored as 14 and therefore listed as 0,49 cm. The stop takes the
    // alignment and leader still checked from the step before.
    f.PositionEdit->setText("0,5 cm");
    // Return in the edit field does the same as the Set button.
    QTest::keyClick(f.PositionEdit, Qt::Key_Return);
    EXPECT_EQ(Entries(f), (QStringList{"0,49 cm", "1,27 cm", "2,54 cm"}));
    // The new stop sorts to the front and is selected there, so the Down keys below start from row
    // 0.
    EXPECT_EQ(f.TabList->currentRow(), 0);
    TParaAttributes out;
    f.StoreTabs(out);
    const std::vector<TParaTab> expected = {{14, TRtfTabKind::Right, TRtfTabLeader::Underline},
                                            {36, TRtfTabKind::Left, TRtfTabLeader::None},
                                            {72, TRtfTabKind::Right, TRtfTabLeader::Underline}};
    EXPECT_EQ(out.Tabs, expected);

    QTest::keyClick(f.PositionEdit, Qt::Key_Down);
    QTest::keyClick(f.PositionEdit, Qt::Key_Down);
    QTest::keyClick(f.PositionEdit, Qt::Key_Down);
    EXPECT_EQ(f.TabList->currentRow(), 2) << "not past the last";
    // Only the captions change: 14 points are 0,19 in, and the edit field follows with the
    // selected stop.
    f.UnitCombo->setCurrentText("Inches");
    EXPECT_EQ(Entries(f), (QStringList{"0,19 in", "0,5 in", "1 in"}));
    EXPECT_EQ(f.PositionEdit->text(), "1 in");
    f.ClearClick();
    EXPECT_EQ(Entries(f), (QStringList{"0,19 in", "0,5 in"}));
    EXPECT_EQ(f.TabList->currentRow(), 1) << "the last one";

    // A text that does not parse brings up the message and leaves the list as it was.
    f.PositionEdit->setText("x");
    f.SetClick();
    EXPECT_EQ(Dialogs.Shown, std::vector<std::string>{"This is not a valid tab stop."});
    EXPECT_EQ(Entries(f), (QStringList{"0,19 in", "0,5 in"}));
    f.PositionEdit->clear();
    EXPECT_FALSE(f.SetButton->isEnabled());
    EXPECT_FALSE(f.ClearButton->isEnabled());
    // Clearing everything needs no position, so it works with the edit field empty.
    f.ClearAllClick();
    EXPECT_EQ(f.TabList->count(), 0);
}

TEST_F(TabsFormTest, VersionAndBarTabDecideTheOfferedButtons) {
    const auto enabled = [](const std::vector<QRadioButton*>& buttons) {
        std::string out;
        for (QRadioButton* b : buttons)
            out += b->isEnabled() ? '1' : '0';
        return out;
    };
    for (int version : {1, 2, 3}) {
        // Set before the form is constructed, as the version decides which buttons are enabled.
        RichEditCtx().Version = version;
        TTabsForm f;
        f.LoadTabs({});
        EXPECT_TRUE(f.LeaderButtons[0]->isChecked());
        EXPECT_TRUE(f.AlignmentButtons[0]->isChecked());
        EXPECT_EQ(f.PositionEdit->text(), "");
        EXPECT_EQ(enabled(f.LeaderButtons), version < 3 ? "10000" : "11111") << version;
        EXPECT_EQ(enabled(f.AlignmentButtons), version < 3 ? "10000" : "11111") << version;
    }
    // Runs with version 3, left from the last pass of the loop, so every button starts enabled.
    TTabsForm f;
    f.LoadTabs({});
    // With the bar alignment no leader can be chosen; going back to another alignment enables them
    // again.
    f.AlignmentButtons[4]->setChecked(true);
    EXPECT_EQ(enabled(f.LeaderButtons), "00000");
    f.AlignmentButtons[1]->setChecked(true);
    EXPECT_EQ(enabled(f.LeaderButtons), "11111");
}

TEST_F(TabsFormTest, OkWritesTheStopsAndCancelNothing) {
    TParaAttributes para;
    para.Tabs = {{72, TRtfTabKind::Decimal, TRtfTabLeader::Thick}};
    for (bool ok : {false, true}) {
        TParaAttributes edited = para;
        TModalAnswer<TTabsForm> answer([ok](TTabsForm& f) {
            EXPECT_EQ(f.FTabs.size(), 1u);
            // The stop's leader has no button to show it, so none is checked. It must survive all
            // the same: the stop added below gets the thick leader too.
            EXPECT_FALSE(f.LeaderButtons.front()->group()->checkedButton())
                << "the thick leader has no button";
            // 4 cm is 113.39 points, stored as 113.
            f.PositionEdit->setText("4 cm");
            f.SetClick();
            (ok ? f.OkButton : f.CancelButton)->click();
        });
        EXPECT_EQ(EditParagraphTabs(edited), ok);
        EXPECT_TRUE(answer.Seen);
        // The stop was added in the form before Cancel, so equality here shows that the form works
        // on its own copy.
        if (!ok) {
            EXPECT_EQ(edited, para);
            continue;
        }
        const std::vector<TParaTab> expected = {{72, TRtfTabKind::Decimal, TRtfTabLeader::Thick},
                                                {113, TRtfTabKind::Decimal, TRtfTabLeader::Thick}};
        EXPECT_EQ(edited.Tabs, expected);
    }
}

TEST_F(TabsFormTest, StopsAreShownSortedOncePerPosition) {
    TTabsForm f;
    TParaAttributes para;
    // Unsorted on purpose and with 72 twice: loading has to sort the stops and keep the first of
    // the two, the right aligned one.
    para.Tabs = {{72, TRtfTabKind::Right, TRtfTabLeader::None},
                 {36, TRtfTabKind::Left, TRtfTabLeader::None},
                 {72, TRtfTabKind::Center, TRtfTabLeader::None}};
    f.LoadTabs(para);
    EXPECT_EQ(Entries(f), (QStringList{"1,27 cm", "2,54 cm"}));
    // 2 cm is 56.69 points, stored as 57, so the new stop goes between 36 and 72.
    f.PositionEdit->setText("2 cm");
    f.SetClick();
    TParaAttributes out;
    f.StoreTabs(out);
    ASSERT_EQ(out.Tabs.size(), 3u);
    EXPECT_EQ(out.Tabs[1].Position, 57);
    EXPECT_EQ(out.Tabs[2].Alignment, TRtfTabKind::Right) << "the first of two at one position";
    EXPECT_THROW(ParseTabStop("5 \xc5\xbe", TMeasurementUnit::mtPoints), ETabStopError)
        << "a letter outside ASCII";
}

// The dark pixels' bounding box of an image region.
QRect Ink(const QImage& image, const QRect& region) {
    // Starts as a null rectangle, which uniting with the first dark pixel replaces. A region
    // without dark pixels returns an empty box.
    QRect box;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    // Measured from the region's own corner, so boxes from images of different size can be
    // compared.
    return box.translated(-region.topLeft());
}

TEST_F(TabsFormTest, EntriesAreDrawnTwoPixelsIn) {
    TTabsForm f;
    TParaAttributes para;
    para.Tabs = {{36, TRtfTabKind::Left, TRtfTabLeader::None}};
    f.LoadTabs(para);
    // Without a current row the entry is drawn plain; a selection's background could count as ink.
    f.TabList->setCurrentRow(-1);
    f.resize(400, 300);
    // Shown before the item's rectangle is read, so that the list is laid out at its final size.
    f.show();
    const QRect item = f.TabList->visualItemRect(f.TabList->item(0));
    // The viewport is grabbed, not the list, because visualItemRect() is in the viewport's
    // coordinates.
    const QImage shown = f.TabList->viewport()->grab().toImage();
    // The same text drawn alone at (2, 2) from the corner, in the list's font.
    QImage alone(item.size(), QImage::Format_RGB32);
    alone.fill(Qt::white);
    QPainter p(&alone);
    p.setFont(f.TabList->font());
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(2, 2), item.size()), Qt::AlignLeft | Qt::AlignTop, f.TabList->item(0)->text());
    // The painter has to finish before the image it draws on is read.
    p.end();
    // Only the corner is compared: both texts carry the glyph's own offset, so equal corners mean
    // the same inset of two pixels.
    EXPECT_EQ(Ink(shown, item).topLeft(), Ink(alone, alone.rect()).topLeft());
}

} // namespace
} // namespace tarvo
