/*
 * Tests the display settings dialog of a text point list and the way its result reaches a view and
 * the descriptor. Each test starts from a layer opened from a descriptor on disk and a copy of its
 * settings. Some work on the controls directly and ask Changed and Settings for the outcome; one
 * replaces the bound editor with a function, so the path behind the dialog runs without a window.
 */
#include "formats/txx/qt/TxtSezSet.h"

#include "appearance/pickers/ColGr256.h"
#include "appearance/pickers/Jxbutt.h"
#include "appearance/pickers/Mcol256.h"
#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "formats/txx/qt/tests/WidgetTexts.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <string>
#include <vector>

namespace tarvo::test {
namespace {

class TxtSezSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartBroker();
        InitDrawingPalette();
        dir.Write("body.txt", "1 100 200\r\n");
        const std::string f = dir.Write(
            "body.txx", "[START]\r\nFILENAME=body.txt\r\nTXX=E0B3000000000000000000\r\nSET=100050F010404F1000008E30000000000CF3\r\n");
        gds = TGdsTxtSez::CreateObj(&broker, f, 2);
        // A copy, so a test can alter what it hands to the dialog without touching the layer.
        par = gds->Vlvl0;
    }
    void TearDown() override {
        gds.reset();
        // The editor binding is global and would otherwise stay in force for later tests.
        SetTxtSezSetEditor({});
        Disp().ShellSettings.English = false;
        platform::MessageBus().Reset();
    }
    TTestDir dir;
    TGDBroker broker;
    std::unique_ptr<TGdsTxtSez> gds;
    TTxtSezParLvl par;
};

TEST_F(TxtSezSetTest, TheJustificationButtons) {
    const int32_t codes[9] = {7, 4, 1, 8, 5, 2, 9, 6, 3};
    for (int32_t b = 0; b < 9; ++b) {
        EXPECT_EQ(CentrOfButton(b), codes[b]) << b;
        // Going from button to code and back must return the same button, so the two tables are
        // checked as inverses for codes 1 to 9.
        EXPECT_EQ(ButtonOfCentr(codes[b]), b) << "code " << codes[b];
    }
    // Code 0 falls on the button of code 1.
    EXPECT_EQ(ButtonOfCentr(0), 2);
    EXPECT_EQ(ButtonOfCentr(12), 0) << "a code outside 0 to 9";
}

TEST_F(TxtSezSetTest, ControlsWithTheirCaptions) {
    TFTxtSezSet w(*gds, par);
    EXPECT_EQ(w.windowTitle().toStdString(), "Zobrazení - body.txt");
    const std::vector<std::string> t = WidgetTexts(w);
    for (const char* c : {"&Popis bodů", "Barva textu", "&Výška popisu", "P&očet znaků", "&Měřítko textu",
                          "&Barva bodů", "Měřítko výkresu", "&Zobrazuj tabulku"})
        EXPECT_TRUE(HasText(t, c)) << c;
    EXPECT_EQ(w.RgTxCentr->title().toStdString(), " Centr ");
    EXPECT_EQ(w.RgTxCentr->toolTip().toStdString(), "Centrace textu");
    EXPECT_EQ(w.CenColBtn->toolTip().toStdString(), "Barva okraje");
    EXPECT_TRUE(w.Centr[4]->isChecked()) << "code 5, the middle";
    EXPECT_EQ(w.edZnaku->maximum(), 12);
    EXPECT_TRUE(w.CBxDbf->isEnabled());
    EXPECT_FALSE(w.CBxDbf->isChecked()) << "no list window";
    Disp().ShellSettings.English = true;
    // The caption is chosen in the constructor, so the English text needs a second dialog.
    TFTxtSezSet e(*gds, par);
    EXPECT_EQ(e.CBxDbf->text().toStdString(), "Show grid");

    // Labels off: their controls with them.
    w.CBxTxt->setChecked(false);
    EXPECT_FALSE(w.TxHeight->isEnabled());
    EXPECT_FALSE(w.RgTxCentr->isEnabled());
    // The drawing scale does not belong to the labels and stays editable without them.
    EXPECT_TRUE(w.edVykScale->isEnabled());
    w.CBxTxt->setChecked(true);
    // Changed compares the whole record with the one given, so a switch turned off and on again
    // leaves no trace.
    EXPECT_FALSE(w.Changed()) << "toggled back";
    w.Centr[0]->setChecked(true);
    w.edVykScale->setValue(2000);
    ASSERT_TRUE(w.Changed());
    // Button 0, top left, stands for code 7.
    EXPECT_EQ(int32_t{w.Settings().TxtCentr}, 7);
    EXPECT_EQ(int32_t{w.Settings().SezMer}, 2000);
}

TEST_F(TxtSezSetTest, TheColourButtonsPickFromTheMapColours) {
    const platform::TColor red = platform::MakeColor(255, 0, 0);
    // The palette is set before the dialog is built, because the constructor takes its own copy of
    // the colours.
    PaletteCtx().MapColors[3] = platform::MakeColor(0, 0, 255);
    PaletteCtx().MapColors[12] = red;
    par.TxtPenC = 3;
    // Both colours start at the same index, so the checks at the end can tell that picking the one
    // left the other alone.
    par.CenPenC = 3;
    TFTxtSezSet w(*gds, par);
    EXPECT_EQ(w.TxColBtn->ColorIndex(), 3);
    EXPECT_EQ(w.CenColBtn->Color() & 0xFFFFFF, platform::MakeColor(0, 0, 255));
    // Click opens a modal picker and returns only when that closes, so the answer is prepared
    // beforehand: it selects entry 12 and confirms with Return.
    TModalAnswer<TFcolor256> pick([](TFcolor256& f) {
        f.ColGr->SetSelection(12);
        QTest::keyClick(f.ColGr, Qt::Key_Return);
    });
    w.CenColBtn->Click();
    EXPECT_TRUE(pick.Seen);
    EXPECT_EQ(w.CenColBtn->Color() & 0xFFFFFF, red);
    ASSERT_TRUE(w.Changed());
    EXPECT_EQ(int32_t{w.Settings().CenPenC}, 12);
    EXPECT_EQ(int32_t{w.Settings().TxtPenC}, 3);
}

TEST_F(TxtSezSetTest, AChangeTakesTheViewAndTheDescriptor) {
    TFakeControl control{true, 100, 100};
    TGDView view(&control);
    // Adding the view gives it a parameter entry for the layer; the loop below looks that entry up
    // by its layer.
    broker.AddGDV(&view);
    TGdsVParam* p = nullptr;
    for (auto& q : view.GDSV)
        if (q->GDS == gds.get())
            p = q.get();
    ASSERT_NE(p, nullptr);
    // Stands in for the dialog: it changes two fields and returns true, as the real editor does
    // after an OK with changes.
    SetTxtSezSetEditor([](TGdsTxtSez&, TTxtSezParLvl& s) {
        s.SezMer = 2500;
        s.TxtZnaku = 6;
        return true;
    });
    // Cleared so that the bit found afterwards must come from the change.
    p->Stat = 0;
    gds->FeatProc1()(p, 1);
    EXPECT_EQ(int32_t{gds->ParLvl(p)->TxtZnaku}, 6);
    EXPECT_EQ(gds->GdsScale(), 2500);
    EXPECT_EQ(p->Stat & 2, 2);
    EXPECT_EQ(int32_t{ReadTxxDescriptor(dir.Path + "/body.txx").Set.TxtZnaku}, 6) << "written back";
}

TEST_F(TxtSezSetTest, ThePlacementIsKeptInTheSettings) {
    // Points the settings at a file in the test folder, which the dialog then uses for its
    // placement.
    FilesCtx().CachedIniName = dir.Path + "/tarvo.ini";
    {
        TFTxtSezSet w(*gds, par);
        w.show();
        w.move(40, 50);
        // accept goes through done, where the placement is written; the file can be checked once
        // the dialog is gone.
        w.accept();
    }
    EXPECT_TRUE(platform::TMemIniFile(dir.Path + "/tarvo.ini").ValueExists("Db0Feat\\", "Flags"));
    // The cached name is global; cleared, it no longer leads later dialogs to this test's folder.
    FilesCtx().CachedIniName.clear();
}

} // namespace
} // namespace tarvo::test
