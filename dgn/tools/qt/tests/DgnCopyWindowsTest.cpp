// The windows of the DGN copies and the text search over a drawing source.
#include "dgn/tools/qt/AddMsl1.h"
#include "dgn/tools/qt/DelMsl1.h"
#include "dgn/tools/qt/DgnDavka.h"
#include "dgn/tools/qt/DgnLstMsl.h"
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
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QApplication>
#include <QBrush>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tarvo::test {
namespace {

// Gives the item texts in row order, so a whole list can be compared at once; a list without rows
// gives an empty vector.
std::vector<std::string> Radky(const QListWidget* l) {
    std::vector<std::string> r;
    for (int i = 0; i < l->count(); ++i)
        r.push_back(l->item(i)->text().toStdString());
    return r;
}

// Each test starts from a fresh drawing with three texts: "12" on level 1, "123" on level 2 and
// "a12" on level 3. The mask, level and copy tests rely on that spread, so a change to these texts
// changes their expected counts.
class DgnCopyWindows : public ::testing::Test {
protected:
    DgnCopyWindows() {
        // The process-wide state is reset and the start-up hooks run before the broker, the main
        // window and the source are built, so nothing left by an earlier test is carried into
        // them.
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
    // Takes things down from the users to the used. The windows refer to Src, and Src was created
    // with a raw pointer to Broker, so Broker goes last. The scripted dialogs are unhooked here
    // because Dialogs is a member and dies right after this body.
    ~DgnCopyWindows() override {
        // The search window is found through its own accessor, which gives null when a test opened
        // none. It goes before Owner and Src, over which it was opened.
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
    // The windows of this test stand on the stack although they have a parent. That works because
    // they are destroyed at the end of the test, before Owner, and a Qt child takes itself out of
    // its parent when it dies.
    TFDelMsl1 del(Src->DgnF(), Owner.get());
    EXPECT_EQ(del.windowTitle().toStdString(), "Rušení databázových linků");
    EXPECT_FALSE(del.BtnOK->isEnabled());
    // The queued name answers the save dialog that the tool button opens. As it is the input's own
    // name, the field has to stay empty and the message has to be shown.
    Dialogs.SaveNames.push_back(In);
    del.findChild<QToolButton*>()->click();
    EXPECT_TRUE(del.OutName->text().isEmpty()) << "the input refused";
    EXPECT_EQ(Dialogs.Shown.back(), "Vstup a výstup musí mít různé jméno");
    EXPECT_EQ(Dialogs.SaveSpecs.back().Title, "Výstupní DGN");
    // The name is given without an extension; the copy would be written as "out.DGN", which is the
    // name looked for below.
    del.OutName->setText(QString::fromStdString(Folder.Dir + "/out"));
    EXPECT_TRUE(del.BtnOK->isEnabled());
    // A valid output name is enough to enable the button, but with no removal option checked the
    // click must leave no file behind.
    del.BtnOKClick();
    EXPECT_FALSE(std::filesystem::exists(Folder.Dir + "/out.DGN")) << "nothing checked";

    TFPlineShape shape(Src->DgnF(), Owner.get());
    EXPECT_EQ(shape.windowTitle().toStdString(), "Pline -> Shape");
    EXPECT_TRUE(shape.RbVypl->isChecked());
    EXPECT_EQ(shape.LinIndex->value(), 1);
    // The colour box and button follow each other, over the drawing's colour table.
    EXPECT_EQ(shape.LinIndex->Btn->ColPtr(), &Src->DgnF().MapColor);
    EXPECT_EQ(shape.Vyber->EdBarva->Btn->ColPtr(), &Src->DgnF().MapColor);
    // Both directions are tried with different values: 7 goes from the box to the button, 12 from
    // the button to the box. The 12 is also the outline colour expected in the fill below.
    shape.LinIndex->setValue(7);
    EXPECT_EQ(shape.LinIndex->Btn->ColorIndex(), 7);
    shape.LinIndex->Btn->SetColorIndex(12);
    EXPECT_EQ(shape.LinIndex->value(), 12);
    // RbVypl is already checked at the start, and checking a checked button emits no toggle. Going
    // through RbNevypl first makes the second line a real change, which copies the outline's 12
    // into FilIndex.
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
    // The grid is measured as 8 by 8 equal cells of the grabbed picture, so row 0 and column c
    // hold level c + 1. The helpers leave out two pixels at each cell edge to keep the grid lines
    // out of the count.
    const QImage img = shape.Vyber->LstB->grab().toImage();
    const int w = img.width() / 8, h = img.height() / 8;
    // True when more than half of the inner pixels are nearly black. For a cell of 20 by 20 the
    // inner part is 16 by 16, so at least 129 of the 256 pixels must be dark; the white digits may
    // take the rest.
    auto dark = [&](int row, int col) {
        int n = 0;
        for (int y = row * h + 2; y < (row + 1) * h - 2; ++y)
            for (int x = col * w + 2; x < (col + 1) * w - 2; ++x)
                n += qGray(img.pixel(x, y)) < 64;
        return n * 2 > (w - 4) * (h - 4);
    };
    // One bright pixel is enough here, since the digits cover only a small part of the cell.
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
    // Column 3 is level 4, which the drawing does not use, so its cell must not be filled.
    EXPECT_FALSE(dark(0, 3));
}

TEST_F(DgnCopyWindows, OneSearchWindowFindsAndMarks) {
    int32_t katuze = 0;
    DgnDavkaCmd(78, Src.get(), katuze, Owner.get());
    TFDgnHlTxt* w = DgnHlTxtOkno();
    ASSERT_TRUE(w);
    DgnDavkaCmd(78, Src.get(), katuze, Owner.get());
    EXPECT_EQ(DgnHlTxtOkno(), w) << "a second search opens no other window";
    // The mask is anchored at the start of the text: "12*" takes "12" and "123" but not "a12",
    // hence two rows.
    w->EdText->setText("12*");
    w->NajdiClick();
    ASSERT_EQ(w->ListTxt->count(), 2);
    // The text begins after 24 characters of other columns. A shorter row would make substr throw
    // instead of failing the comparison.
    EXPECT_EQ(w->ListTxt->item(0)->text().toStdString().substr(24), "12");
    w->ListTxt->setCurrentRow(1);
    EXPECT_TRUE(Radky(w->ListLnk).empty()) << "a text without links";
    // The level set counts from zero, so bit 2 is level 3. Its only text, "a12", does not fit the
    // mask that is still in the field.
    w->Vyber->LstB->Grid.FLvl.reset();
    w->Vyber->LstB->Grid.FLvl.set(2);
    w->NajdiClick();
    EXPECT_EQ(w->ListTxt->count(), 0) << "no text of the mask on level 3";

    // Removal, conversion and the filter of the addition are there too.
    for (const uint16_t c : {26, 28, 72, 78})
        EXPECT_TRUE(DgnDavkaProvadi(c)) << c;
    // Command 28 opens the shared selection window with Cmd 2, while command 29 sets Cmd 1. The
    // window is shared between callers, so the test closes it when done.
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
    // StartElemList rewinds the walk and NextElemHdr loads the next element into copy.Elem until
    // it returns false. The comparison adds 1 for each text element, type 17.
    copy.StartElemList();
    while (copy.NextElemHdr())
        texts += copy.Elem.ElTyp == 17;
    EXPECT_EQ(texts, 1) << "the filtered elements only";
    // The check by an outside reader runs only where ogrinfo is found on the path; elsewhere the
    // count above stands alone.
    if (std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        const std::string o = RunTool("ogrinfo -ro -al " + Folder.Dir + "/sel.DGN");
        EXPECT_NE(o.find("Feature Count: 1"), std::string::npos) << o;
        EXPECT_NE(o.find("Type (Integer) = 17"), std::string::npos) << "another reader sees the text alone";
    }
}

// The overview of links: one per program, its members asked for by a model, marks as colours.
TEST_F(DgnCopyWindows, TheLinkOverviewListsGroupsAndMembers) {
    int32_t katuze = 0;
    EXPECT_TRUE(DgnDavkaProvadi(222));
    EXPECT_FALSE(DgnDavkaProvadi(221));
    DgnDavkaCmd(222, Src.get(), katuze, Owner.get());
    TFLstMslink* w = OpenLstMslink();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LstGroups->count(), 0) << "no linkages";
    EXPECT_EQ(w->LstMembers->model()->rowCount(), 0);
    w->MemberClick(0); // nothing to click

    TDgnFileBytes f;
    // Four elements carry one linkage each, three with the number 5 and one with 7. The number
    // goes in low byte first, so 7 becomes 07 00 00 00.
    for (uint32_t link : {5u, 5u, 5u, 7u}) {
        std::vector<uint8_t> b = {0x07, 0x10, 0x71, 0x19, 0x81, 0x0F, 3, 0};
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(link >> (8 * i)));
        b.insert(b.end(), 4, 0);
        f.Add(TDgnBytes(3, 1, 16).Range(0, 0, 10, 10).Linkage(b));
    }
    auto other = TGdsDgn::CreateObj(Broker.get(), Folder.Write("links.dgn", f.Bytes()), 64, 0);
    DgnDavkaCmd(222, other.get(), katuze, Owner.get());
    EXPECT_EQ(OpenLstMslink(), w) << "the open overview stays as it is";
    EXPECT_EQ(w->Dgn(), Src.get());
    w->close();
    // The window is freed by a deferred delete, which only an event loop delivers. None runs here,
    // so it is sent by hand; without it OpenLstMslink would still find the closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenLstMslink(), nullptr);

    // A view of the broker to centre.
    TFakeControl control(true, 512, 512);
    TGDView view(&control);
    Broker->AddGDV(&view);
    ShowLstMslink(other.get());
    w = OpenLstMslink();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->LstGroups->count(), 1);
    EXPECT_EQ(w->LstGroups->item(0)->text().toStdString(), "DBF      3    7      4");
    QAbstractItemModel* m = w->LstMembers->model();
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->data(m->index(0, 0)).toString().toStdString(), "         5      2");
    // The first element with a repeated number is yellow and its further ones red, here rows 0 to
    // 2 with the number 5. The single 7 in row 3 has no background at all.
    EXPECT_EQ(m->data(m->index(0, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 255, 0));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(m->data(m->index(2, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_FALSE(m->data(m->index(3, 0), Qt::BackgroundRole).isValid());
    ASSERT_EQ(Broker->GDVA(), &view);
    TDgnObj& d = other->DgnF();
    // The first member's row names element 2 and the four elements follow one another, so the 7 in
    // row 3 is element 2 + 3 = 5. Its limits are copied before the click, as Elem holds just the
    // element read last.
    ASSERT_TRUE(d.GetElemHdr(5) && d.GetElemTelo());
    const TDRect r = d.Elem.ElLim;
    w->MemberClick(3); // the element of MSLINK 7
    // The middle of the clip rectangle is taken in canvas units and carried to world units before
    // it is compared with the middle of the element. The tolerance of 1 leaves room for rounding.
    const TDRect c = view.DClipRect();
    const TDPoint centre = TransformDP(view.CanToWorld, {(c.X1 + c.X2) / 2, (c.Y1 + c.Y2) / 2});
    EXPECT_NEAR(centre.X, (r.X1 + r.X2) / 2, 1);
    EXPECT_NEAR(centre.Y, (r.Y1 + r.Y2) / 2, 1);
    // The window is closed and freed while the second drawing still exists, since that drawing is
    // local to this test and dies at its end.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace tarvo::test
