// "Tisk souboru" in the started program: its item of the "&Výkres" menu opens the text-file print modally
// over the main window, the window shows an opened file and is freed when it ends.
#include "StartupFixture.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/SIGLIB_CodePage.h"
#include "printing/qt/CtiTXT.h"
#include "shell/UActLst.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace tarvo::test {
namespace {

TEST_F(StartupTest, TheTextFilePrintOpensFromTheDrawingMenuAndEndsFreed) {
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "Řádek " + std::to_string(i) + "\r\n";
    const std::string file = Home.Write("radky.txt", Utf8ToAnsi(text));
    Dialogs.OpenNames.push_back(file);
    bool inMenu = false, enabled = false, modal = false, owned = false, ranDuring = false, freed = false;
    std::string caption, panel, last;
    const int rc = Run([&](TMainForm& main) {
        QAction* item = main.Actions().Fn(TCmd::fnTiskSoubor);
        main.UpdateMenuItems();
        inMenu = main.findChild<QMenu*>("mnVykres")->actions().contains(item);
        enabled = item->isEnabled();
        caption = item->text().toStdString();
        QPointer<TCtiTxtF> okno;
        bool ended = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<TCtiTxtF*>(QApplication::activeModalWidget());
            if (!w)
                return;
            poll.stop();
            okno = w;
            modal = w->isModal();
            owned = w->parentWidget() == &main;
            ranDuring = ShellWindows().Find(TWinClass::TFTiskSoubor)->Showing();
            w->Otevrit1->trigger();
            panel = w->Panel2->text().toStdString();
            last = w->ss ? w->ss->GetLine(100) : "";
            w->Konec1->trigger();
            ended = true;
        });
        poll.start(10);
        item->trigger();
        WaitFor([&] { return ended && okno.isNull(); });
        freed = ended && okno.isNull() && !ShellWindows().Find(TWinClass::TFTiskSoubor)->Showing();
        Dialogs.Answers.push_back(mrYes); // "Konec programu ?"
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(inMenu);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(caption, "Tisk souboru");
    EXPECT_TRUE(modal);
    EXPECT_TRUE(owned) << "the main window owns it";
    EXPECT_TRUE(ranDuring);
    EXPECT_EQ(panel, " Řádků: 100");
    EXPECT_EQ(last, "Řádek 100");
    EXPECT_TRUE(freed);
}

} // namespace
} // namespace tarvo::test
