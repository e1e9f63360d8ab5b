/*
 * Exercises the Qt side of the form helpers on real widgets: numeric edits, saved window
 * placement, screen data, text measuring, text shown over a window, standard folders and the Enter
 * key. Several helpers reach their Qt object through an adapter such as TQtPlacementTarget, so the
 * tests make the widget first and then the adapter over it. The screen and the text measurer are
 * set for the whole process, so a test that sets a measurer of its own has to take it out again.
 */
#include "foundation/qt/QtDeviceCaps.h"
#include "foundation/qt/QtFolders.h"
#include "foundation/qt/QtForms.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"
#include "platform/Path.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QLineEdit>
#include <QScreen>
#include <QValidator>
#include <QWidget>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

using namespace tarvo;

namespace {

// Asks the edit's own validator directly, without typing. The text is passed by value because
// QValidator::validate takes a reference it may change.
QValidator::State Validate(QLineEdit* e, QString text) {
    int pos = 0;
    return e->validator()->validate(text, pos);
}

} // namespace

TEST(QtForms, NumericEditsAcceptCommaAndKeepTheirRange) {
    QWidget parent;
    QLineEdit* i = MakeIntEdit(&parent, 4, 1, 100);
    EXPECT_FALSE(i->hasFrame());
    EXPECT_EQ(i->maxLength(), 4);
    EXPECT_EQ(Validate(i, "42"), QValidator::Acceptable);
    EXPECT_EQ(Validate(i, "4a"), QValidator::Invalid);
    EXPECT_EQ(Validate(i, "-4"), QValidator::Invalid) << "no sign when the range is positive";
    // A number above the range is Intermediate, not Invalid, so typing is not blocked halfway;
    // fixup then brings 500 down to the upper limit, 100.
    EXPECT_EQ(Validate(i, "500"), QValidator::Intermediate);
    QString big = "500";
    i->validator()->fixup(big);
    EXPECT_EQ(big, "100");

    // With both limits 0 a negative number is still accepted, so 0 to 0 means no range here. Two
    // decimals are allowed: 12.25 passes, 12.255 does not.
    QLineEdit* f = MakeFloatEdit(&parent, 10, 2, 0, 0);
    EXPECT_EQ(Validate(f, "-12,25"), QValidator::Acceptable);
    EXPECT_EQ(Validate(f, "12.25"), QValidator::Acceptable);
    EXPECT_EQ(Validate(f, "12.255"), QValidator::Invalid);
}

TEST(QtForms, PlacementOfAWidgetRoundTripsThroughTheSettings) {
    // With no screen set, the placement is stored under the key for 1920x1080 that is read below.
    platform::SetScreen(nullptr);
    QWidget w;
    w.setGeometry(100, 120, 300, 200);
    TQtPlacementTarget target(&w);
    platform::TMemIniFile ini("");
    WriteFormPlacement(target, ini, "Okno");
    // The stored numbers are left, top, right and bottom, not a size: 100 + 300 = 400 and 120 +
    // 200 = 320.
    EXPECT_EQ(ini.ReadString("Okno", "NormPos(1920x1080)", ""), "100,120,400,320");

    // Moved and resized first, so that the old geometry can only come back from the settings.
    w.setGeometry(10, 10, 50, 50);
    ReadFormPlacement(target, ini, "Okno", {fpSize, fpLocation});
    EXPECT_EQ(w.geometry(), QRect(100, 120, 300, 200));
    EXPECT_EQ(target.Position(), platform::TPosition::poDesigned);
}

TEST(QtForms, ScreenSetAndCapsDescribeTheOffscreenScreen) {
    TQtScreenSet screens;
    EXPECT_GT(screens.Width(), 0);
    EXPECT_GT(screens.PixelsPerInch(), 0);
    ASSERT_FALSE(screens.Monitors().empty());

    // The caps of the primary screen have to agree with the screen set on width and resolution,
    // since both describe the same screen.
    TQtScreenCaps caps(QGuiApplication::primaryScreen());
    EXPECT_EQ(caps.GetDeviceCaps(platform::TECHNOLOGY), platform::DT_RASDISPLAY);
    EXPECT_EQ(caps.GetDeviceCaps(platform::HORZRES), screens.Width());
    EXPECT_EQ(caps.GetDeviceCaps(platform::LOGPIXELSX), screens.PixelsPerInch());
}

TEST(QtForms, MeasurerWrapsLongTextIntoANarrowerBox) {
    TQtTextMeasurer m;
    // The measurer is a local object and the global pointer to it is not owned, so each way out of
    // this test below the font check clears it first.
    SetTextMeasurer(&m);
    const std::string text = "jedna dva tri ctyri pet sest sedm osm devet deset";
    int32_t single = MeasureTextFont(text, "DejaVu Sans", false, 0, 0, false, 10);
    if (single <= 0) {
        // GTEST_SKIP returns from the test at once, so the pointer has to be cleared before it.
        SetTextMeasurer(nullptr);
        GTEST_SKIP() << "no font to measure with";
    }
    EXPECT_GT(MeasureTextFont("0000", "DejaVu Sans", false, 0, 0, false, 10),
              MeasureTextFont("0", "DejaVu Sans", false, 0, 0, false, 10));
    m.SetFont("DejaVu Sans", 10, false);
    // The result is a width: limited to 100 and ten lines it must be narrower than the single
    // line, and the text wrapped to that width must still fit the ten lines.
    int32_t wrapped = MeasureTextFont(text, "DejaVu Sans", false, 100, 10 * m.LineHeight(), true, 10);
    EXPECT_LT(wrapped, single);
    EXPECT_LE(m.WrappedHeight(text, wrapped), 10 * m.LineHeight());
    SetTextMeasurer(nullptr);
}

TEST(QtForms, WindowTextIsShownOverTheWidgetAndRemovedByAnEmptyText) {
    QWidget w;
    w.resize(200, 100);
    TQtPlacementTarget target(&w);
    WindowTextOut(target, "Náhled", 5, 5, 0, 14, 0x0000FF, "DejaVu Sans", false, false);
    EXPECT_NE(w.findChild<QWidget*>("tarvoWindowText"), nullptr);
    // The label is looked up right after the call with no events processed between, so it has to
    // be gone by the time the call returns, not at some later turn of the event loop.
    WindowTextOut(target, "", 5, 5, 0, 14, 0, "DejaVu Sans", false, false);
    EXPECT_EQ(w.findChild<QWidget*>("tarvoWindowText"), nullptr);
}

TEST(QtForms, FolderProviderAnswersFromStandardPaths) {
    TQtFolderProvider p;
    EXPECT_FALSE(p.TempRoot().empty());
    EXPECT_FALSE(p.ConfigDir().empty());
}

// The data and configuration folders follow the home-folder rule: an unset or relative HOME gives the
// account's folders, a relative XDG value is taken for none.
TEST(QtForms, FolderProviderTakesTheDataAndConfigurationFoldersByTheHomeRule) {
    using TEnvProvider = test::TEnvFolderProvider<TQtFolderProvider>;
    const std::string account = test::AccountHome();
    ASSERT_FALSE(account.empty());
    struct Case {
        const char *home, *config, *data;
        std::string configDir, dataDir;
    };
    // In the third case both XDG values are relative, so the folders are built from /home/u; in
    // the fourth they are absolute and are used as they stand, whatever HOME says.
    for (const Case& c : {Case{"", "", "", account + "/.config", account + "/.local/share"},
                          Case{"rel", "", "", account + "/.config", account + "/.local/share"},
                          Case{"/home/u", "relc", "reld", "/home/u/.config", "/home/u/.local/share"},
                          Case{"/home/u", "/etc/c", "/var/d", "/etc/c", "/var/d"}}) {
        TEnvProvider p;
        p.Vars = {{"HOME", c.home}, {"XDG_CONFIG_HOME", c.config}, {"XDG_DATA_HOME", c.data}};
        EXPECT_EQ(p.ConfigDir(), c.configDir) << c.home << " | " << c.config;
        EXPECT_EQ(p.AppDataDir(), c.dataDir) << c.home << " | " << c.data;
    }
}

// Enter moves on as Tab does, past a disabled control and out of an inner form; other keys and objects
// are left to the form.
TEST(QtForms, EnterMovesTheFocusAsTabDoes) {
    // Stands for a form that hands its events to EnterMovesFocus first and to the base class only
    // when that returns false.
    struct TForma : QWidget {
        bool eventFilter(QObject* o, QEvent* e) override {
            return EnterMovesFocus(o, e) || QWidget::eventFilter(o, e);
        }
    };
    // Qt's tab order follows the order in which the controls get their parent, so the order of
    // creation here fixes the expected path: prvni, pole, vypnute, box.
    QDialog okno;
    auto* prvni = new QLineEdit(&okno);
    auto* vnitrni = new TForma;
    vnitrni->setParent(&okno);
    auto* pole = new QSpinBox(vnitrni);
    auto* vypnute = new QLineEdit(vnitrni);
    vypnute->setEnabled(false);
    auto* box = new QCheckBox(&okno);
    auto* ok = new QPushButton("OK", &okno);
    ok->setDefault(true);
    // Without focus the button stays out of the tab order, so the step after box leads back to
    // prvni; it can still be pressed as the dialog's default.
    ok->setFocusPolicy(Qt::NoFocus);
    int stisknuto = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++stisknuto; });
    // The filter goes on pole and box but not on prvni, which the last key press needs to show
    // what Enter does without it.
    pole->installEventFilter(vnitrni);
    box->installEventFilter(vnitrni);
    okno.show();
    prvni->setFocus();
    QTest::keyClick(prvni, Qt::Key_Tab);
    ASSERT_EQ(okno.focusWidget(), pole);
    QTest::keyClick(pole, Qt::Key_Return);
    EXPECT_EQ(okno.focusWidget(), box) << "past the disabled field, out of the inner form";
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_EQ(okno.focusWidget(), prvni) << "round to the first";
    EXPECT_EQ(stisknuto, 0) << "the key goes no further: the dialog's default button is not pressed";
    // Nothing filters prvni, so the line edit lets Return through to the dialog, which clicks its
    // default button.
    QTest::keyClick(prvni, Qt::Key_Return);
    EXPECT_EQ(stisknuto, 1) << "where no filter takes it, it does";
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(EnterMovesFocus(pole, &a));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The focus was left on prvni, so it is put back to give the direct call a focused control to
    // move from.
    pole->setFocus();
    EXPECT_TRUE(EnterMovesFocus(pole, &enter));
    QObject neni;
    // An object that is no widget has no focus to move, so even the Enter key is refused.
    EXPECT_FALSE(EnterMovesFocus(&neni, &enter));
}
