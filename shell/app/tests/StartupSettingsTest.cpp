// The settings menu's dialogs and the cursor surround in the started program.
#include "StartupFixture.h"
#include "appearance/pickers/ColGr256.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Text.h"  // TextCtx
#include "foundation/qt/tests/ModalAnswer.h"
#include "jobs/KoloKurz.h"
#include "jobs/MysKoleckoU.h"
#include "jobs/NastScr.h"
#include "jobs/OblibRefU.h"
#include "jobs/SelHilitecol.h"
#include "jobs/SetIndyProxy.h"
#include "jobs/XYClipForm.h"
#include "platform/IniFile.h"
#include "shell/MpMain_Open.h"
#include "shell/UActLst.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace tarvo::test {
namespace {

using StartupSettingsTest = StartupTest;

// The item of the settings menu by its name.
QAction* Item(TMainForm& main, const char* name) {
    // The search goes through the whole object tree below the main window, so an action owned by a
    // submenu or a toolbar is found too. The first match wins, and an unknown name gives null.
    for (QAction* a : main.findChildren<QAction*>())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

TEST_F(StartupSettingsTest, TheSettingsDialogsAreReachedFromTheirItems) {
    // Filled in the body, where the started program knows its ini file, and used after Run has
    // returned to read what was stored.
    std::string ini;
    const int rc = Run([&](TMainForm& main) {
        ini = IniFileName();
        const std::pair<TWinClass, const char*> items[] = {
            {TWinClass::TFSetMonitor, "mnMonitor1"},   {TWinClass::TFColHilitePen, "TbSelHiliteCol"},
            {TWinClass::TFColEditPen, "TbSelEditCol"}, {TWinClass::TFKoleckoMysi, "TBKoleckoMys"},
            {TWinClass::TFXY_ClipFormat, "tbXYDoSchtanky"}, {TWinClass::TFWmsProxy, "TbWmsProxy"},
        };
        for (const auto& [c, name] : items) {
            EXPECT_TRUE(ShellWindows().Registered(c)) << name;
            QAction* a = Item(main, name);
            // The names are checked here before anything is triggered; the blocks below call
            // trigger() on the result of Item without testing it for null.
            ASSERT_NE(a, nullptr) << name;
            EXPECT_TRUE(a->isEnabled()) << name;
        }
        {
            // The answer must be in place before trigger(): the dialog is modal, so the click on
            // OK has to come from inside it. Seen then shows that a dialog of this class really
            // came up.
            TModalAnswer<TFKoloMys> answer([](TFKoloMys& d) {
                d.RadioGroup1->button(2)->click();
                d.BtnOK->click();
            });
            Item(main, "TBKoleckoMys")->trigger();
            EXPECT_TRUE(answer.Seen);
        }
        EXPECT_EQ(MainSettings().Mouse_wheel, 2);
        {
            // A dialog still open when the program closes its windows is closed as cancelled.
            TModalAnswer<TFKoloMys> answer([](TFKoloMys& d) {
                // Button 0 is chosen but not confirmed. The setting must still be 2, from the
                // block above, once the dialog has been closed from outside.
                d.RadioGroup1->button(0)->click();
                ShellWindows().CloseShown();
            });
            Item(main, "TBKoleckoMys")->trigger();
            EXPECT_TRUE(answer.Seen);
            // The registry still holds the window after the cancel, so it is asked whether it
            // shows and not whether it exists.
            EXPECT_FALSE(ShellWindows().Find(TWinClass::TFKoleckoMysi)->Showing());
        }
        EXPECT_EQ(MainSettings().Mouse_wheel, 2);
        {
            // One dialog class serves both pens, so the caption and the starting selection tell
            // which one was opened. Pen 11 is the colour of new objects, while the highlight pen
            // is 13.
            TModalAnswer<TFColHilitePen> answer([](TFColHilitePen& d) {
                EXPECT_EQ(d.windowTitle().toStdString(), "Barva nových objektů");
                EXPECT_EQ(d.Grid->Selection(), 11);
                d.Grid->SetSelection(30);
                d.BtnOK->click();
            });
            Item(main, "TbSelEditCol")->trigger();
            EXPECT_TRUE(answer.Seen);
        }
        // The chosen 30 has to reach both the stored setting and the display's pen in use; the
        // highlight pen keeps its 13, which shows that the two items do not write to the same
        // place.
        EXPECT_EQ(MainSettings().EditPen, 30);
        EXPECT_EQ(Disp().GdbHilitePens.New, 30);
        EXPECT_EQ(MainSettings().HillitePen, 13);
        {
            TModalAnswer<TFXY_ClipFormat> answer([](TFXY_ClipFormat& d) {
                // Closed without a confirming button, and the choice counts all the same: the ini
                // file is expected to hold 4 after the run.
                d.RgFormat->button(4)->click();
                d.close();
            });
            Item(main, "tbXYDoSchtanky")->trigger();
            EXPECT_TRUE(answer.Seen);
        }
        {
            TModalAnswer<TPasswordDlg> answer([](TPasswordDlg& d) { d.CancelBtn->click(); });
            Item(main, "TbWmsProxy")->trigger();
            EXPECT_TRUE(answer.Seen);
        }
        {
            TModalAnswer<TFSetMonitor> answer([](TFSetMonitor& d) {
                // The dialog takes the size in per cent and the setting is a factor: 110 becomes
                // 1.1.
                d.edRozmer->setValue(110);
                d.BtnOK->click();
            });
            Item(main, "mnMonitor1")->trigger();
            EXPECT_TRUE(answer.Seen);
        }
        EXPECT_DOUBLE_EQ(MainSettings().ScrKoef, 1.1);

        // Command 107 ticks its item by the dialog's result.
        TCmdAction* kolo = CmdLst().Fn(TCmd::fnKoloKurzor);
        EXPECT_TRUE(kolo->Built());
        // Ticked first and unticked second, so that both directions are seen. The cursor's Ehide
        // means hidden and is therefore the opposite of the tick.
        for (const bool draw : {true, false}) {
            TModalAnswer<TFKoloKurzor> answer([draw](TFKoloKurzor& d) {
                d.CBxKresli->setChecked(draw);
                d.BtnOK->click();
            });
            main.Actions().Fn(TCmd::fnKoloKurzor)->trigger(); // posted to the main window
            EXPECT_TRUE(WaitFor([&] { return answer.Seen; }));
            EXPECT_EQ(kolo->Checked(), draw);
            EXPECT_EQ(Disp().SpomGlob->PomKurzor->Ehide, !draw);
        }
        // With Koncim set the main window closes without its question, so no answer has to be
        // queued.
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    // Read after the program has ended, from the file itself. The default of -1 tells a missing
    // key from a stored format.
    const platform::TMemIniFile f(ini);
    EXPECT_EQ(f.ReadInteger("YX_Format", "RgFormat", -1), 4);
    EXPECT_EQ(f.ReadString("main", "ScrKoef", ""), "1.1");

    // The stored format is in force from the next start.
    TextCtx().XYFormatDesc = {};
    // The text context outlives a run, so it is emptied above; a 4 seen in the second run can then
    // come from the ini file and not from the first run's memory.
    EXPECT_EQ(Run([](TMainForm& main) {
                  EXPECT_EQ(TextCtx().XYFormatDesc.Format, 4);
                  MainPom().Koncim = true;
                  CloseLater(main);
              }),
              0);
}

TEST_F(StartupSettingsTest, TheFavouritesMenuFollowsTheChosenListFile) {
    // Both lists name x.dgn without a folder, so the file is put beside them. A row is the
    // caption, a semicolon and the drawing.
    Home.Write("lists/x.dgn", "");
    const std::string a = Home.Write("lists/A.TXT", "Prvni;x.dgn\r\n");
    const std::string b = Home.Write("lists/B.TXT", "Druha;x.dgn\r\n");
    const int rc = Run([&](TMainForm& main) {
        // The first list is loaded beforehand, so that the choice of row 1, the second list, is a
        // visible change from "Prvni" to "Druha".
        main.MruOblibene.Items = {a, b};
        main.Open().SezRefVykresu(a);
        {
            TModalAnswer<TFOblibRef> answer([](TFOblibRef& d) {
                d.ListBox1->setCurrentRow(1);
                d.BtnOK->click();
            });
            Item(main, "mnSeznamRefVyk")->trigger();
            EXPECT_TRUE(answer.Seen);
        }
        EXPECT_EQ(MainPom().JmSoubList, b);
        ASSERT_EQ(main.Open().RefVyk.size(), 1u);
        EXPECT_EQ(main.Open().RefVyk[0].Caption, "Druha");
        {
            // Every list file removed: the menu is emptied.
            TModalAnswer<TFOblibRef> answer([](TFOblibRef& d) {
                for (int i = 0; i < 2; ++i) {
                    // Each removal asks its own question from within the open dialog, so a new
                    // answer is set up for each click, nested in the answer to the dialog.
                    TModalAnswer<QMessageBox> yes([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
                    d.BtnZrusit->click();
                }
                d.BtnOK->click();
            });
            Item(main, "mnSeznamRefVyk")->trigger();
            EXPECT_TRUE(answer.Seen);
        }
        EXPECT_TRUE(main.MruOblibene.Items.empty());
        EXPECT_EQ(MainPom().JmSoubList, "");
        EXPECT_TRUE(main.Open().RefVyk.empty());

        // The list files drop down beside the item: an existing one fills the menu, a missing one is
        // told and dropped.
        const std::string gone = Home.Path + "/lists/GONE.TXT";
        main.MruOblibene.Items = {a, gone};
        // The menu is filled when it is about to show; the signal is sent by hand because nothing
        // pops the menu up here.
        emit main.PopMruOblibene->aboutToShow();
        const QList<QAction*> entries = main.PopMruOblibene->actions();
        ASSERT_EQ(entries.size(), 2);
        entries[0]->trigger();
        EXPECT_EQ(MainPom().JmSoubList, a);
        ASSERT_EQ(main.Open().RefVyk.size(), 1u);
        EXPECT_EQ(main.Open().RefVyk[0].Caption, "Prvni");
        // The list file was never written. The item must tell so, drop the path from the
        // remembered files and leave the list chosen before, and its menu, in force.
        entries[1]->trigger();
        EXPECT_EQ(Dialogs.Shown.back(), gone + "\rSoubor nenalezen !");
        EXPECT_EQ(main.MruOblibene.Items, std::vector<std::string>{a});
        EXPECT_EQ(MainPom().JmSoubList, a);
        MainPom().Koncim = true;
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
}

} // namespace
} // namespace tarvo::test
