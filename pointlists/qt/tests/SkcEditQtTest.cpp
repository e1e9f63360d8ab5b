/*
 * Feeds synthetic key events to the number and group edits of a twelve-digit list and watches
 * text, base colour, beeps and bus messages. The events are sent straight to the widget, which has
 * handled them when the helper returns, so the checks follow at once. Enter differs: its message
 * waits on the bus until that is pumped.
 */
#include "pointlists/qt/SkcEditQt.h"

#include "foundation/qt/tests/QtTestApp.h"
#include "pointlists/tests/SezTestKit.h"
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>


namespace tarvo::test {
namespace {

void Key(QWidget& w, int key, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &e);
}

void Type(QWidget& w, const std::string& digits) {
    // Digits only: '3' becomes Qt::Key_3 by its offset from '0'.
    for (char c : digits)
        Key(w, Qt::Key_0 + (c - '0'), QString(QChar(c)));
}

using SkcEditQt = SezFixture;

TEST_F(SkcEditQt, KeysColourAndEnter) {
    TXyzObjTest l(Path("e.XYZ2"), fmCreate, "Praha", 1, 2);
    l.SetCb4Skup(MakeCisloBoduM2(-1, 6930, 12, 0, 0));
    std::vector<platform::TMessage> got;
    const auto owner = platform::MessageBus().Register([&](platform::TMessage& m) { got.push_back(m); });
    int32_t beeps = 0;
    platform::SetBeepHandler([&] { ++beeps; });

    TCisBodEdit e;
    InitCisBodEdit(l, e, owner, "69");
    EXPECT_EQ(e.maxLength(), 12);
    EXPECT_EQ(e.Text(), "69");
    e.setCursorPosition(2);
    Type(e, "30001");
    EXPECT_EQ(e.Text(), "6930001");
    EXPECT_TRUE(e.Valid());
    EXPECT_EQ(e.palette().color(QPalette::Base), QColor(Qt::white));
    Key(e, Qt::Key_A, "a");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(e.Text(), "6930001");
    e.setText("69310012000");
    e.setCursorPosition(11);
    // The twelfth digit completes 6931|0012|0005, and territory 6931 is refused where 6930 was
    // accepted.
    Type(e, "5");
    EXPECT_FALSE(e.Valid());
    EXPECT_EQ(e.palette().color(QPalette::Base), QColor(Qt::yellow));
    Key(e, Qt::Key_Backspace, "\b");
    EXPECT_EQ(e.Text(), "69310012000");

    Key(e, Qt::Key_Return, "\r");
    EXPECT_EQ(e.Text(), "69310012000");
    EXPECT_TRUE(got.empty()) << "posted";
    platform::MessageBus().processPendingMessages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Msg, GDM_SEZCBENTER);
    // any_cast needs the exact stored type, so the message must carry the base pointer.
    EXPECT_EQ(std::any_cast<TCisBodField*>(got[0].LParam), static_cast<TCisBodField*>(&e));

    TCisloBoduKM cb;
    // A short number is completed from the list's group, giving 6930/12/5.
    e.setText("5");
    EXPECT_EQ(l.CisBodValid(&e, cb), 0);
    EXPECT_EQ(cb.c12(), MakeCisloBoduM2(-1, 6930, 12, 5, 0));

    TCisBodEdit g;
    InitSkcEdit(l, g, "");
    EXPECT_EQ(g.maxLength(), 8);
    Type(g, "69310012");
    EXPECT_FALSE(g.Valid());
    // The handler refers to the local beeps, so it is removed before the test returns.
    platform::SetBeepHandler({});
}

} // namespace
} // namespace tarvo::test
