// "Tisk souboru" in the started program: its item of the "&Výkres" menu opens the text-file print modally
// over the main window, the window shows an opened file and is freed when it ends.
#include "StartupFixture.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "platform/DeviceCaps.h"
#include "platform/Print.h"
#include "platform/qtprint/QtPrinter.h"
#include "printing/qt/CtiTXT.h"
#include "shell/UActLst.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>

namespace tarvo::test {
namespace {

TEST_F(StartupTest, TheTextFilePrintOpensFromTheDrawingMenuAndEndsFreed) {
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "Řádek " + std::to_string(i) + "\r\n";
    const std::string file = Home.Write("radky.txt", Utf8ToAnsi(text));
    Dialogs.OpenNames.push_back(file);
    bool inMenu = false, enabled = false, modal = false, owned = false, ranDuring = false, freed = false,
         seen = false, hidden = false;
    int hides = 0;
    std::string caption, panel, last;
    const int rc = Run([&](TMainForm& main) {
        QAction* item = main.Actions().Fn(TCmd::fnTiskSoubor);
        main.UpdateMenuItems();
        inMenu = main.findChild<QMenu*>("mnVykres")->actions().contains(item);
        enabled = item->isEnabled();
        caption = item->text().toStdString();
        QPointer<TCtiTxtF> okno;
        {
            TModalAnswer<TCtiTxtF> answer([&](TCtiTxtF& w) {
                okno = &w;
                modal = w.isModal();
                owned = w.parentWidget() == &main;
                ranDuring = ShellWindows().Find(TWinClass::TFTiskSoubor)->Showing();
                w.Otevrit1->trigger();
                panel = w.Panel2->text().toStdString();
                last = w.ss ? w.ss->GetLine(100) : "";
                w.Konec1->trigger();
            });
            item->trigger(); // returns once the window's loop has
            seen = answer.Seen;
        }
        TShellWindow* registered = ShellWindows().Find(TWinClass::TFTiskSoubor);
        freed = okno.isNull() && registered && !registered->Showing();
        // The shell closes it as well, and hears of it.
        if (registered) {
            registered->OnHide = [&] { ++hides; };
            TModalAnswer<TCtiTxtF> close([&](TCtiTxtF&) { registered->Hide(); });
            item->trigger();
            hidden = close.Seen && !registered->Showing();
        }
        Dialogs.Answers.push_back(mrYes); // "Konec programu ?"
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(inMenu);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(caption, "Tisk souboru");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(owned) << "the main window owns it";
    EXPECT_TRUE(ranDuring);
    EXPECT_EQ(panel, " Řádků: 100");
    EXPECT_EQ(last, "Řádek 100");
    EXPECT_TRUE(freed);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(hides, 1);
}

// "Nastavení tiskárny" confirmed in the running program: the choice reaches the program's printer itself.
TEST_F(StartupTest, TheConfirmedPrinterSetupReachesTheProgramsPrinter) {
    int32_t width = 0, height = 0, widthAfter = 0, heightAfter = 0, copies = 0;
    const int rc = Run([&](TMainForm& main) {
        platform::TPrintDevice* program = platform::Printer();
        auto q = std::make_unique<QPrinter>(QPrinter::HighResolution);
        q->setOutputFormat(QPrinter::PdfFormat);
        q->setOutputFileName(QString::fromStdString(Home.Path + "/tisk.pdf"));
        q->setPageSize(QPageSize(QPageSize::A4));
        platform::TQtPrinterDevice pdf(std::move(q), 300);
        platform::SetPrinter(&pdf);
        width = pdf.Caps().GetDeviceCaps(platform::HORZRES);
        height = pdf.Caps().GetDeviceCaps(platform::VERTRES);
        Dialogs.PrinterAnswers = {true};
        Dialogs.PrinterChoice = {"", 2, true, "A4"};
        CmdLst().StartFn(CmdNo(TCmd::fnSetprinter));
        widthAfter = pdf.Caps().GetDeviceCaps(platform::HORZRES);
        heightAfter = pdf.Caps().GetDeviceCaps(platform::VERTRES);
        copies = pdf.QtPrinter().copyCount();
        platform::SetPrinter(program);
        Dialogs.Answers.push_back(mrYes); // "Konec programu ?"
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(widthAfter, height) << "landscape";
    EXPECT_EQ(heightAfter, width);
    EXPECT_EQ(copies, 2);
}

} // namespace
} // namespace tarvo::test
