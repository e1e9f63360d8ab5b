// "Elementy pro export" of the soil-quality map over the sample's drawing: prepared when shown, written by
// "Export NVF" through the save dialog, and closed without marking anything when a support file is missing.
#include "geomplan/qt/ExpVfkBonity.h"
#include "geomplan/tests/GpBonExport.h"
#include "display/DgData.h" // FreeGds
#include "platform/Messages.h"
#include "shell/ShellContext.h" // ResetShell
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD, GDM_REDRAWALL
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tarvo::test {

namespace {

class ExpVfkBonityWindow : public GpBonExportTest {
protected:
    void SetUp() override {
        GpBonExportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ShellWindows().Register(TWinClass::TFExpVfkBonity, [] { return std::make_unique<TFExpVfkBonity>(); });
        WorkGdsPorts().Windows = &ShellWindows(); // the window frees itself through the program's registry
        Hlavni = platform::MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_ENDCMD)
                Ended.push_back(std::any_cast<int64_t>(m.LParam));
            else if (m.Msg == GDM_REDRAWALL && PriPrekresleni)
                PriPrekresleni();
        });
        platform::MessageBus().SetMainWindow(Hlavni);
    }
    void TearDown() override {
        platform::MessageBus().SetMainWindow(0);
        platform::MessageBus().Unregister(Hlavni);
        ResetShell();
        GpBonExportTest::TearDown();
    }
    TFExpVfkBonity* Okno() { return ShellWindows().Get<TFExpVfkBonity>(TWinClass::TFExpVfkBonity); }
    static void Pump() {
        for (int i = 0; i < 3; ++i) {
            platform::MessageBus().processPendingMessages();
            QCoreApplication::processEvents(); // the freed window goes after the frame
        }
    }

    platform::TReceiverId Hlavni = 0;
    std::vector<int64_t> Ended;
    std::function<void()> PriPrekresleni; // what the main window does when asked to redraw
};

} // namespace

TEST_F(ExpVfkBonityWindow, PreparedWhenShownAndExportedThroughTheSaveDialog) {
    NovyKod("50100", DRectCenter(R().Limits()));
    TFExpVfkBonity& w = *Okno();
    w.SetGDS(G.get());
    w.Show();
    EXPECT_FALSE(w.TbExportNVF->isEnabled()); // until the preparation has run
    Pump();
    EXPECT_EQ(w.windowTitle().toStdString().rfind("Elementy pro export Linie=0 Popis=1", 0), 0u)
        << w.windowTitle().toStdString();
    EXPECT_EQ(w.PanErr->text().toStdString(), "Elementy pro export");
    ASSERT_TRUE(w.TbExportNVF->isEnabled());
    EXPECT_TRUE(w.cbxUTF8->isChecked());
    EXPECT_EQ(R().SelObjCount(), int32_t(Hranice().size()) + 1);

    // Cancelled: nothing written, the window stays.
    w.TbExportNVF->trigger();
    ASSERT_EQ(Dialogs.Saves.size(), 1u);
    EXPECT_EQ(Dialogs.Saves[0].Title, "VFK pro pozemkové úpravy");
    EXPECT_EQ(Dialogs.Saves[0].Filter, "VFK|*.VFK");
    EXPECT_EQ(Dialogs.Saves[0].FileName, TExpVfkBonity::NavrhJmena(G->SourceName()));
    EXPECT_TRUE(w.isVisible());

    Dialogs.SaveAs = Root.Path + "/okno_imBon.vfk";
    w.TbExportNVF->trigger();
    Pump();
    EXPECT_TRUE(std::filesystem::exists(Dialogs.SaveAs));
    EXPECT_FALSE(ShellWindows().Find(TWinClass::TFExpVfkBonity));
    Pump();
    EXPECT_EQ(Ended, std::vector<int64_t>{262});
}

// The drawing closed while the save dialog is open: nothing is written and the window goes.
TEST_F(ExpVfkBonityWindow, ADrawingClosedDuringTheSaveDialogWritesNothing) {
    struct TZavira : TScriptedWorkDialogs {
        std::function<void()> Behem;
        bool SaveFile(TSaveFileDlg& dlg) override {
            Behem();
            return TScriptedWorkDialogs::SaveFile(dlg);
        }
    } dlg;
    WorkGdsPorts().Dialogs = &dlg;
    NovyKod("50100", DRectCenter(R().Limits()));
    TFExpVfkBonity& w = *Okno();
    w.SetGDS(G.get());
    w.Show();
    Pump();
    ASSERT_TRUE(w.TbExportNVF->isEnabled());
    dlg.SaveAs = Root.Path + "/pozde_imBon.vfk";
    dlg.Behem = [&] { w.ReleaseGds(G.get()); };
    w.TbExportNVF->trigger();
    Pump();
    EXPECT_FALSE(std::filesystem::exists(dlg.SaveAs));
    EXPECT_FALSE(ShellWindows().Find(TWinClass::TFExpVfkBonity));
    WorkGdsPorts().Dialogs = &Dialogs;
}

// The window or the drawing closed while the preparation takes messages (the main window's redraw): the
// preparation stops, the export goes after it and the window closes without a message; the drawing freed
// meanwhile goes once the preparation has returned, after the export.
TEST_F(ExpVfkBonityWindow, ADrawingOrTheWindowClosedWhileThePreparationRunsEndsItQuietly) {
    NovyKod("50100", DRectCenter(R().Limits()));
    for (const bool okno : {true, false}) {
        SCOPED_TRACE(okno ? "the window closed" : "the drawing freed");
        Ended.clear();
        TFExpVfkBonity& w = *Okno();
        TGdsPoly* drawing = G.get();
        bool exportZil = false;
        PriPrekresleni = [&, okno] {
            if (okno) {
                w.close();
                return;
            }
            FreeGds(std::move(G));
            exportZil = w.Bon != nullptr;
            ASSERT_TRUE(drawing->Leaving()) << "held by the running preparation";
        };
        w.SetGDS(drawing);
        w.Show();
        Pump();
        PriPrekresleni = nullptr;
        EXPECT_EQ(exportZil, !okno);
        EXPECT_TRUE(Dialogs.Messages.empty());
        EXPECT_FALSE(ShellWindows().Find(TWinClass::TFExpVfkBonity));
        EXPECT_EQ(Ended, std::vector<int64_t>{262});
    }
}

TEST_F(ExpVfkBonityWindow, AMissingTypeListTellsItsFileAndClosesWithoutMarking) {
    std::filesystem::remove(DataSubDir("Vfk") + "VfkTYPPPD.bin");
    TFExpVfkBonity& w = *Okno();
    w.SetGDS(G.get());
    w.Show();
    Pump();
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0], "V adresáři " + AppDir() + " chybí soubor\rVfkTYPPPD.bin");
    EXPECT_EQ(R().SelObjCount(), 0);
    Pump();
    EXPECT_EQ(Ended, std::vector<int64_t>{262});
}

} // namespace tarvo::test
