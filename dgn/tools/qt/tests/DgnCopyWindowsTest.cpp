// The windows of the DGN copies and the text search over a drawing source.
#include "dgn/tools/qt/AddMsl1.h"
#include "dgn/tools/qt/DelMsl1.h"
#include "dgn/tools/qt/DgnDavka.h"
#include "dgn/tools/qt/DgnHlTxt.h"
#include "dgn/tools/qt/PlinShap.h"
#include "dgn/tools/qt/ToolSelW.h"
#include "appearance/pickers/Jxbutt.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/source/DgnGds.h"
#include "dgn/source/qt/FSelDgnEl.h"
#include "display/DGBroker.h"
#include "display/DgData_SelDef.h"
#include "display/tests/TestShell.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {
namespace {

std::vector<std::string> Radky(const QListWidget* l) {
    std::vector<std::string> r;
    for (int i = 0; i < l->count(); ++i)
        r.push_back(l->item(i)->text().toStdString());
    return r;
}

class DgnCopyWindows : public ::testing::Test {
protected:
    DgnCopyWindows() {
        platform::MessageBus().Reset();
        ResetDLibType();
        InitDrawingPalette();
        DGBrokerStartup();
        BindDgnSourceHooks();
        SelDefStartup();
        SetShellDialogs(&Dialogs);
        Broker = std::make_unique<TGDBroker>();
        Main = std::make_unique<TTestMainWindow>(*Broker);
        TDgnFileBytes f;
        f.Add(DgnTextBytes(1, "12")).Add(DgnTextBytes(2, "123")).Add(DgnTextBytes(3, "a12"));
        In = Folder.Write("in.dgn", f.Bytes());
        Src = TGdsDgn::CreateObj(Broker.get(), In, 34, 0);
    }
    ~DgnCopyWindows() override {
        if (TFDgnHlTxt* w = DgnHlTxtOkno())
            delete w;
        Owner.reset();
        Src.reset();
        Main.reset();
        Broker.reset();
        SetShellDialogs(nullptr);
        SelDefShutdown();
        platform::MessageBus().Reset();
    }

    TTempDirGuard Temp;
    TScriptedDialogs Dialogs;
    TTempFolder Folder;
    std::string In;
    std::unique_ptr<TGDBroker> Broker;
    std::unique_ptr<TTestMainWindow> Main;
    std::unique_ptr<TGdsDgn> Src;
    std::unique_ptr<QWidget> Owner = std::make_unique<QWidget>();
};

TEST_F(DgnCopyWindows, CaptionsAndTheRemovalCopy) {
    TFDelMsl1 del(Src->DgnF(), Owner.get());
    EXPECT_EQ(del.windowTitle().toStdString(), "Rušení databázových linků");
    EXPECT_FALSE(del.BtnOK->isEnabled());
    Dialogs.SaveNames.push_back(In);
    del.findChild<QToolButton*>()->click();
    EXPECT_TRUE(del.OutName->text().isEmpty()) << "the input refused";
    EXPECT_EQ(Dialogs.Shown.back(), "Vstup a výstup musí mít různé jméno");
    EXPECT_EQ(Dialogs.SaveSpecs.back().Title, "Výstupní DGN");
    del.OutName->setText(QString::fromStdString(Folder.Dir + "/out"));
    EXPECT_TRUE(del.BtnOK->isEnabled());
    del.BtnOKClick();
    EXPECT_FALSE(std::filesystem::exists(Folder.Dir + "/out.DGN")) << "nothing checked";

    TFPlineShape shape(Src->DgnF(), Owner.get());
    EXPECT_EQ(shape.windowTitle().toStdString(), "Pline -> Shape");
    EXPECT_TRUE(shape.RbVypl->isChecked());
    EXPECT_EQ(shape.LinIndex->value(), 1);
    // The colour box and button follow each other, over the drawing's colour table.
    EXPECT_EQ(shape.LinIndex->Btn->ColPtr(), &Src->DgnF().MapColor);
    EXPECT_EQ(shape.Vyber->EdBarva->Btn->ColPtr(), &Src->DgnF().MapColor);
    shape.LinIndex->setValue(7);
    EXPECT_EQ(shape.LinIndex->Btn->ColorIndex(), 7);
    shape.LinIndex->Btn->SetColorIndex(12);
    EXPECT_EQ(shape.LinIndex->value(), 12);
    shape.RbNevypl->setChecked(true);
    shape.RbVypl->setChecked(true);
    EXPECT_EQ(shape.FilIndex->value(), 12) << "\"Vyplněný\" takes the outline colour";
    TFAddMsl1 add(*Src, Owner.get());
    EXPECT_EQ(add.windowTitle().toStdString(), "Vytvoření Mslinků");
    EXPECT_EQ(add.CbTyp->currentText().toStdString(), "XBASE");
    EXPECT_FALSE(add.BtnOK->isEnabled());
    ShowDgnHlTxt(Src.get(), Owner.get());
    ASSERT_TRUE(DgnHlTxtOkno());
    EXPECT_EQ(DgnHlTxtOkno()->windowTitle().toStdString(), "Vyhledání textu");
}

TEST_F(DgnCopyWindows, TheLevelGridShowsTheDrawingsLevelsWhiteOnBlack) {
    TFPlineShape shape(Src->DgnF(), Owner.get());
    shape.show();
    const QImage img = shape.Vyber->LstB->grab().toImage();
    const int w = img.width() / 8, h = img.height() / 8;
    auto dark = [&](int row, int col) {
        int n = 0;
        for (int y = row * h + 2; y < (row + 1) * h - 2; ++y)
            for (int x = col * w + 2; x < (col + 1) * w - 2; ++x)
                n += qGray(img.pixel(x, y)) < 64;
        return n * 2 > (w - 4) * (h - 4);
    };
    auto light = [&](int row, int col) {
        for (int y = row * h + 2; y < (row + 1) * h - 2; ++y)
            for (int x = col * w + 2; x < (col + 1) * w - 2; ++x)
                if (qGray(img.pixel(x, y)) > 192)
                    return true;
        return false;
    };
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(dark(0, c)) << "level " << c + 1;
        EXPECT_TRUE(light(0, c)) << "its white number";
    }
    EXPECT_FALSE(dark(0, 3));
}

TEST_F(DgnCopyWindows, OneSearchWindowFindsAndMarks) {
    int32_t katuze = 0;
    DgnDavkaCmd(78, Src.get(), katuze, Owner.get());
    TFDgnHlTxt* w = DgnHlTxtOkno();
    ASSERT_TRUE(w);
    DgnDavkaCmd(78, Src.get(), katuze, Owner.get());
    EXPECT_EQ(DgnHlTxtOkno(), w) << "a second search opens no other window";
    w->EdText->setText("12*");
    w->NajdiClick();
    ASSERT_EQ(w->ListTxt->count(), 2);
    EXPECT_EQ(w->ListTxt->item(0)->text().toStdString().substr(24), "12");
    w->ListTxt->setCurrentRow(1);
    EXPECT_TRUE(Radky(w->ListLnk).empty()) << "a text without links";
    w->Vyber->LstB->Grid.FLvl.reset();
    w->Vyber->LstB->Grid.FLvl.set(2);
    w->NajdiClick();
    EXPECT_EQ(w->ListTxt->count(), 0) << "no text of the mask on level 3";

    // Removal, conversion and the filter of the addition are there too.
    for (const uint16_t c : {26, 28, 72, 78})
        EXPECT_TRUE(DgnDavkaProvadi(c)) << c;
    DgnDavkaCmd(28, Src.get(), katuze, Owner.get());
    EXPECT_EQ(SharedSelDgnEl(Owner.get()).Cmd, 2);
    EXPECT_TRUE(SharedSelDgnEl(Owner.get()).isVisible());
    SharedSelDgnEl(Owner.get()).close();
}

// The copy of the filter's selection (command 29): the drawing's own name is refused, a new one gets the
// elements that pass the drawing's definition.
TEST_F(DgnCopyWindows, TheSelectionIsCopiedIntoANewDrawing) {
    int32_t katuze = 0;
    EXPECT_TRUE(DgnDavkaProvadi(29));
    DgnDavkaCmd(29, Src.get(), katuze, Owner.get());
    EXPECT_EQ(SharedSelDgnEl(Owner.get()).Cmd, 1);
    SharedSelDgnEl(Owner.get()).close();
    Dialogs.SaveNames.push_back(In);
    DgnDavkaCopySel(*Src, Owner.get());
    EXPECT_EQ(Dialogs.Shown.back(), "Vstup a výstup musí mít různé jméno");
    EXPECT_EQ(Dialogs.SaveSpecs.back().Title, "Výstupní DGN");
    // Only the text on level 2 passes the definition.
    Src->DgnF().SelDefTest = [](const TDgnElement& e) { return e.ElLev == 2; };
    Dialogs.SaveNames.push_back(Folder.Dir + "/sel");
    DgnDavkaCopySel(*Src, Owner.get());
    ASSERT_TRUE(std::filesystem::exists(Folder.Dir + "/sel.DGN"));
    TDgnObj copy(Folder.Dir + "/sel.DGN", platform::fmOpenRead, nullptr);
    int texts = 0;
    copy.StartElemList();
    while (copy.NextElemHdr())
        texts += copy.Elem.ElTyp == 17;
    EXPECT_EQ(texts, 1) << "the filtered elements only";
}

} // namespace
} // namespace tarvo::test
