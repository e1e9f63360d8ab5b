#include "tools/VlozXY.h"

#include "shell/tests/ShellFixture.h"
#include "platform/Sound.h"
#include "tools/ToolWidgets.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

#include <numbers>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;

TEST(VlozXY, DegreeTextsInTheMaskLayout) {
    EXPECT_EQ(DegText(LimitsB.Min).toStdString(), "48° 20´ 00˝ 00000");
    EXPECT_EQ(DegText(LimitsB.Max).toStdString(), "51° 00´ 00˝ 00000");
    EXPECT_EQ(DegText(12 + 1 / 60.0 + 2.5 / 3600).toStdString(), "12° 01´ 02˝ 50000");
}

TEST(VlozXY, EveryTypedDigitIsCheckedAgainstTheLimits) {
    struct Case {
        const char* text;
        int at;
        const TDegLimits& lim;
        const char* message;
    };
    const Case cases[] = {
        {"3_° __´ __˝ _____", 0, LimitsB, "Pouze číslice 4..5"},
        {"5_° __´ __˝ _____", 0, LimitsB, ""},
        {"52° __´ __˝ _____", 1, LimitsB, "Pouze číslice 0..1"},
        {"47° __´ __˝ _____", 1, LimitsB, "Pouze číslice 8..9"},
        {"48° 1_´ __˝ _____", 4, LimitsB, "Pouze číslice 2..5"},
        {"49° 6_´ __˝ _____", 4, LimitsB, "Pouze číslice 0..5"},
        {"49° 59´ 7_˝ _____", 8, LimitsB, "Pouze číslice 0..5"},
        {"49° 59´ 59˝ 9____", 12, LimitsB, ""},
        {"51° 1_´ __˝ _____", 4, LimitsB, "Pouze číslice 0..0"},
        {"2_° __´ __˝ _____", 0, LimitsL, "Pouze číslice 1..1"},
        {"11° __´ __˝ _____", 1, LimitsL, "Pouze číslice 2..9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckDegDigit(QString::fromUtf8(c.text), c.at, c.lim).toStdString(), c.message) << c.text;
}

TEST(VlozXY, ReadingAFieldConvertsAndClamps) {
    struct Case {
        const char* text;
        bool onEnter;
        double value; // -1: none
        const char* message;
    };
    const Case cases[] = {
        {"49° 10´ 00˝ 00000", false, 49 + 10 / 60.0, ""},
        {"49° 10´ 30˝ _____", false, 49 + 10 / 60.0 + 30 / 3600.0, ""}, // blank decimals count as zeros
        {"49° 10´ __˝ _____", false, -1, ""},
        {"49° __´ __˝ _____", true, 49, ""}, // on Enter the blanks count as zeros
        {"4_° __´ __˝ _____", true, -1, ""},
        {"52° __´ __˝ _____", true, 51, "Maximální hodnota je 51° 00´ 00˝ 00000"},
        {"48° 10´ 00˝ 00000", false, LimitsB.Min, "Minimální hodnota je 48° 20´ 00˝ 00000"},
    };
    for (const Case& c : cases) {
        const TDegValue v = ReadDeg(QString::fromUtf8(c.text), LimitsB, c.onEnter);
        EXPECT_EQ(v.Message.toStdString(), c.message) << c.text;
        if (c.value < 0) {
            EXPECT_FALSE(v.Value) << c.text;
        } else {
            ASSERT_TRUE(v.Value) << c.text;
            EXPECT_NEAR(*v.Value, c.value, 1e-12) << c.text;
        }
    }
}

TEST(VlozXY, ClipboardTexts) {
    struct Case {
        const char* text;
        bool taken;
        double y, x;
    };
    const Case cases[] = {
        {"1045123.10 745321.20", true, 745321.20, 1045123.10},   // X before Y: swapped
        {"Y=1045123.10 X=745321.20", true, 1045123.10, 745321.20}, // the letters hold
        {"\"745321,20\";\t\"1045123,10\"", true, 745321.20, 1045123.10},
        {"+745321.20  .1045123.10", true, 745321.20, 1045123.10},
        {"abc", false, 0, 0},
        {"745321.20", false, 0, 0},
        {"12 34 56", true, 12, 34},
    };
    for (const Case& c : cases) {
        const std::optional<TDPoint> p = ClipboardYX(c.text);
        ASSERT_EQ(p.has_value(), c.taken) << c.text;
        if (p) {
            EXPECT_DOUBLE_EQ(p->Y, c.y) << c.text;
            EXPECT_DOUBLE_EQ(p->X, c.x) << c.text;
        }
    }
}

class VlozXYDialog : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CreateShell();
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        W.reset(); // its placement goes to the test's settings file
        platform::SetBeepHandler(nullptr);
        ShellTest::TearDown();
    }
    // The dialog shown (not modal) in the displayed system.
    void ShowIn(int32_t system, const char* name) {
        MainPom().FTypPisSour = system;
        MainPom().FTypPisSourName = name;
        W = std::make_unique<TFVlozXY>();
        W->show();
        QApplication::processEvents();
    }
    static void Type(QLineEdit& e, const char* keys) { QTest::keyClicks(&e, QString::fromUtf8(keys)); }
    static QColor Base(const QWidget& w) { return w.palette().color(QPalette::Base); }
    std::unique_ptr<TFVlozXY> W;
    int Beeps = 0;
};

TEST_F(VlozXYDialog, PlaneFieldsInTheWorkingSystem) {
    ShowIn(1, "JTSK");
    EXPECT_EQ(W->windowTitle().toStdString(), "Vložte souřadnice - JTSK");
    EXPECT_EQ(W->Label1->text(), "Y");
    EXPECT_TRUE(W->Yed->isVisible());
    EXPECT_FALSE(W->B_VGS->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), W->Yed);
    QTest::keyClicks(W->Yed, "745321.20");
    QTest::keyClick(W->Yed, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), W->Xed) << "Enter moves on";
    QTest::keyClicks(W->Xed, "1045123.10");
    TDPoint p;
    W->GetXYD(p);
    EXPECT_DOUBLE_EQ(p.X, 1045123.10);
    EXPECT_DOUBLE_EQ(p.Y, 745321.20);
    W->SetXYD({1000000.5, 700000.25});
    EXPECT_EQ(W->Xed->text().toStdString().substr(0, 7), "1000000");

    // "JEDU" turns the typed values.
    MainPom().FTypPisSour = 6;
    W->GetXYD(p);
    EXPECT_DOUBLE_EQ(p.X, 700000.25);
    EXPECT_DOUBLE_EQ(p.Y, -1000000.5);
}

TEST_F(VlozXYDialog, ClipboardTextClosesWithOk) {
    ShowIn(1, "JTSK");
    QGuiApplication::clipboard()->setText("abc");
    QApplication::processEvents();
    EXPECT_TRUE(W->isVisible()) << "ignored";
    W->TakeClipboard("1045123.10 745321.20");
    EXPECT_EQ(W->result(), QDialog::Accepted);
    EXPECT_FALSE(W->isVisible());
    EXPECT_EQ(W->Yed->text().replace(',', '.').toStdString(), "745321.20");
    EXPECT_EQ(W->Xed->text().replace(',', '.').toStdString(), "1045123.10");
}

TEST_F(VlozXYDialog, DegreeFieldsCheckTypingAndClampOnEnter) {
    std::vector<TDPoint> converted;
    MainPom().ConvertSystem = [&](int32_t, const TDPoint& p, bool toScreen) {
        if (!toScreen)
            converted.push_back(p);
        return TDPoint{1, 2};
    };
    ShowIn(3, "S42-BL");
    EXPECT_EQ(W->Label1->text(), "B");
    EXPECT_TRUE(W->B_VGS->isVisible());
    EXPECT_FALSE(W->Yed->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), W->B_VGS);
    W->B_VGS->setCursorPosition(0);
    Type(*W->B_VGS, "52");
    EXPECT_EQ(Beeps, 1);
    EXPECT_THAT(Dialogs.Shown, ElementsAre("Pouze číslice 0..1"));
    EXPECT_EQ(Base(*W->B_VGS), QColor(Qt::yellow));
    QTest::keyClick(W->B_VGS, Qt::Key_Return);
    EXPECT_EQ(W->B_VGS->displayText().toStdString(), "51° 00´ 00˝ 00000");
    EXPECT_THAT(Dialogs.Shown, ElementsAre("Pouze číslice 0..1", "Maximální hodnota je 51° 00´ 00˝ 00000"));
    EXPECT_EQ(Beeps, 1) << "no further digit error";
    EXPECT_EQ(W->B, 51);
    EXPECT_EQ(Base(*W->B_VGS), QColor(Qt::white));
    EXPECT_EQ(QApplication::focusWidget(), W->L_VGS);

    // Degrees alone are valid on Enter.
    W->L_VGS->setCursorPosition(0);
    Type(*W->L_VGS, "15");
    QTest::keyClick(W->L_VGS, Qt::Key_Return);
    EXPECT_EQ(W->L, 15);
    EXPECT_EQ(QApplication::focusWidget(), W->BtnOK);

    // A complete value moved below the minimum is rewritten with the minimum.
    Dialogs.Shown.clear();
    W->B_VGS->setText(QString::fromUtf8("49° 10´ 00˝ 00000"));
    W->B_VGS->setCursorPosition(1);
    W->B_VGS->setSelection(1, 1);
    Type(*W->B_VGS, "8");
    EXPECT_EQ(W->B_VGS->displayText().toStdString(), "48° 20´ 00˝ 00000");
    EXPECT_THAT(Dialogs.Shown, ElementsAre("Minimální hodnota je 48° 20´ 00˝ 00000"));
    EXPECT_NEAR(W->B, LimitsB.Min, 1e-12);

    TDPoint p;
    W->GetXYD(p);
    ASSERT_EQ(converted.size(), 1u);
    EXPECT_NEAR(converted[0].X, LimitsB.Min * std::numbers::pi / 180, 1e-12) << "radians for system 3";
    EXPECT_NEAR(converted[0].Y, 15 * std::numbers::pi / 180, 1e-12);
    MainPom().FTypPisSour = 4;
    W->GetXYD(p);
    EXPECT_NEAR(converted[1].X, LimitsB.Min, 1e-12) << "degrees for system 4";
    EXPECT_EQ(p.X, 1);
}

// The two forms as they show: their captions and fields.
TEST_F(VlozXYDialog, GrabsShowBothForms) {
    MainPom().ConvertSystem = [](int32_t, const TDPoint& p, bool) { return p; };
    for (const auto& [system, name, first] : {std::tuple{1, "JTSK", "Y"}, std::tuple{4, "WGS", "B"}}) {
        ShowIn(system, name);
        const QImage grab = W->grab().toImage();
        EXPECT_GT(grab.width(), 100);
        EXPECT_EQ(W->Label1->text().toStdString(), first);
        const QWidget* field = system == 4 ? static_cast<QWidget*>(W->B_VGS) : W->Yed;
        const QRect r(field->mapTo(W.get(), QPoint(0, 0)), field->size());
        EXPECT_TRUE(grab.rect().contains(r)) << name;
        EXPECT_EQ(W->BtnOK->text(), "OK");
        if (system == 4) {
            EXPECT_EQ(W->B_VGS->displayText().toStdString(), "__° __´ __˝ _____");
        }
    }
}

} // namespace
} // namespace tarvo::test
