#include "jobs/EdDialogs.h"
#include "platform/Sound.h"

#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>

namespace tarvo::test {
namespace {

// Qt's boxes: the message stands in the middle of the screen; the input box gives the typed text on
// OK and leaves the value as it was on cancel; the beep is the desktop's.
TEST(EdDialogs, QtBoxes) {
    int beeps = 0;
    platform::SetBeepHandler([&] { ++beeps; });
    EdDialogs().InformationBeep();
    platform::SetBeepHandler(nullptr);
    EXPECT_EQ(beeps, 1);

    QPoint centre, screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    QString shown;
    {
        TModalAnswer<QMessageBox> answer([&](QMessageBox& box) {
            shown = box.text();
            centre = box.geometry().center();
            box.accept();
        });
        EdDialogs().ShowMessageCentred("Text:\nx\nnebyl nalezen !");
        EXPECT_TRUE(answer.Seen);
    }
    EXPECT_EQ(shown, QStringLiteral("Text:\nx\nnebyl nalezen !"));
    EXPECT_LE((centre - screenCentre).manhattanLength(), 10)
        << "a few pixels off as the box settles its size";

    struct Case {
        bool ok;
        const char* typed;
        const char* after;
    };
    for (const Case c : {Case{true, "3", "3"}, Case{false, "3", "1"}}) {
        std::string value = "1";
        TModalAnswer<QInputDialog> answer([&](QInputDialog& d) {
            d.findChild<QLineEdit*>()->setText(c.typed);
            c.ok ? d.accept() : d.reject();
        });
        EXPECT_EQ(EdDialogs().InputQuery("Skok na řádek", "Vložte číslo řádku", value), c.ok);
        EXPECT_EQ(value, c.after);
    }
}

// A bound set of boxes answers in place of Qt's until it is unbound.
TEST(EdDialogs, Binding) {
    struct TScript : TQtEdDialogs {
        void InformationBeep() override { ++Beeps; }
        int Beeps = 0;
    } script;
    SetEdDialogs(&script);
    EdDialogs().InformationBeep();
    SetEdDialogs(nullptr);
    EXPECT_EQ(script.Beeps, 1);
    EXPECT_NE(&EdDialogs(), &script);
}

} // namespace
} // namespace tarvo::test
