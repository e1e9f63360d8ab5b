// The account dialog: the messages of the check, the focus it moves, the password shown and hidden, the
// length limit, and the values handed back on OK and not on "Storno".
#include "webviewing/qt/PasswFrm.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// Drives one dialog directly, without a modal loop, so a test can look at its fields, message and
// focus after each step. SetUp connects the dialog's check to its own PasswordCheckNone, and Ukaz
// fills and shows the dialog before the focus is tested. The tests of the modal call
// ZadaniUzivateleHesla do not use this fixture; they queue their answer with Odpovez before making
// the call.
class PasswFrm : public ::testing::Test {
protected:
    void SetUp() override {
        D.OnTest = [this](const std::string& p1, const std::string& p2) {
            return D.PasswordCheckNone(p1, p2);
        };
    }
    void Ukaz(const std::string& p1, const std::string& p2) {
        D.InitValues(p1, p2);
        D.show();
        D.activateWindow();
        // A widget has the focus only in an active window, so the focus checks would fail without
        // this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&D));
    }
    TPasswFrm D;
};

// The dialog of the next modal call, answered by clicking its button.
void Odpovez(std::function<void(TPasswFrm&)> co) {
    // The timer fires only once an event loop runs, which is the one inside the modal call, so
    // Odpovez must come before that call. The action is captured by copy because Odpovez has
    // returned by then.
    QTimer::singleShot(0, [co] {
        if (auto* d = dynamic_cast<TPasswFrm*>(QApplication::activeModalWidget()))
            co(*d);
    });
}

} // namespace

TEST_F(PasswFrm, TheCheckTellsAnUnknownUserAndAWrongPassword) {
    Ukaz("", "");
    D.Button1->click();
    EXPECT_EQ(D.Label3->text().toStdString(), "Neznámý uživatel");
    EXPECT_TRUE(D.isVisible()) << "it stays open";
    EXPECT_TRUE(D.OvcSimpleField1->hasFocus());
    // In each pair one text has five characters and the other six, and either way round the
    // password is reported as wrong.
    for (const auto& [p1, p2] : {std::pair{"uzivat", "hesl5"}, std::pair{"uziv5", "heslo6"}}) {
        D.InitValues(p1, p2);
        // The focus starts on the user field, so finding it on the password field afterwards is
        // the work of the check.
        D.OvcSimpleField1->setFocus();
        D.Button1->click();
        EXPECT_EQ(D.Label3->text().toStdString(), "Nesprávné heslo") << p1 << " " << p2;
        EXPECT_TRUE(D.OvcSimpleField2->hasFocus()) << p1 << " " << p2;
        // Rejected is also the result of a dialog nobody has closed, so this shows that OK did not
        // accept it.
        EXPECT_EQ(D.result(), QDialog::Rejected);
    }
}

TEST_F(PasswFrm, TypingAShortPasswordTakesTheFocusToTheUserAndLongerTextsCannotBeTyped) {
    Ukaz("ab", "");
    D.OvcSimpleField2->setFocus();
    QTest::keyClicks(D.OvcSimpleField2, "x");
    EXPECT_TRUE(D.OvcSimpleField1->hasFocus());
    // The field already holds "ab", so 2 + 31 = 33 characters are tried and the last one is
    // dropped.
    QTest::keyClicks(D.OvcSimpleField1, QString(31, 'u'));
    EXPECT_EQ(D.OvcSimpleField1->text().size(), 32) << "33 characters cannot be typed";
    // Only typing moved the focus above; setting it by hand with the same short texts leaves it in
    // place.
    D.OvcSimpleField2->setFocus();
    EXPECT_TRUE(D.OvcSimpleField2->hasFocus()) << "leaving a field leaves the focus where the user takes it";
}

// "H" shows only what the user typed: the stored password is never in the field.
TEST_F(PasswFrm, HShowsAndHidesThePassword) {
    Ukaz("uzivatel", "tajneheslo");
    // InitValues was given a password, yet the field starts empty.
    EXPECT_EQ(D.OvcSimpleField2->text(), "");
    EXPECT_EQ(D.OvcSimpleField2->echoMode(), QLineEdit::Password);
    D.Button3->click();
    EXPECT_EQ(D.OvcSimpleField2->text(), "") << "the stored password stays hidden";
    QTest::keyClicks(D.OvcSimpleField2, "nove-heslo");
    EXPECT_EQ(D.OvcSimpleField2->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(D.OvcSimpleField2->hasFocus());
    D.Button3->click();
    EXPECT_EQ(D.OvcSimpleField2->echoMode(), QLineEdit::Password);
}

TEST(PasswFrmCall, OKHandsTheAccountBackAndStornoNothing) {
    std::string user = "uzivatel", password = "stare";
    Odpovez([](TPasswFrm& d) {
        // The user field is left as filled from the argument, so only the password changes.
        d.OvcSimpleField2->setText("noveheslo");
        d.Button1->click();
    });
    EXPECT_TRUE(ZadaniUzivateleHesla(user, password, "pro WSDP"));
    EXPECT_EQ(user, "uzivatel");
    EXPECT_EQ(password, "noveheslo");

    std::string caption;
    Odpovez([&caption](TPasswFrm& d) {
        // The title is read while the dialog is open; it ends with the text passed as the third
        // argument.
        caption = d.windowTitle().toStdString();
        d.OvcSimpleField1->setText("jiny-uzivatel");
        d.Button2->click();
    });
    EXPECT_FALSE(ZadaniUzivateleHesla(user, password, "pro WSDP"));
    EXPECT_EQ(caption, "Zadání uživatele a hesla pro WSDP");
    EXPECT_EQ(user, "uzivatel") << "nothing handed back";

    // Only the name changed: the stored password stays.
    Odpovez([](TPasswFrm& d) {
        // The password field stays empty, which means no change, so "noveheslo" from the first
        // call is still expected below.
        d.OvcSimpleField1->setText("jiny-uzivatel");
        d.Button1->click();
    });
    EXPECT_TRUE(ZadaniUzivateleHesla(user, password, "pro WSDP"));
    EXPECT_EQ(user, "jiny-uzivatel");
    EXPECT_EQ(password, "noveheslo");
}

} // namespace tarvo::test
