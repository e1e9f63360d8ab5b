// The appearance list of a DGN drawing and the editor of one entry: an empty list shows the header only, the
// rows show the drawing's element kinds, the switch and the name are edited in place, ".dgv" saved and read
// again gives the same table and can become the drawing's default; the editor writes its entry on OK only;
// the levels window opens the list in the user modes, and a change there is a change of the levels window.
#include "appearance/qt/DgnVzhle.h"

#include "appearance/DgnVzhle.h" // DgnVzhledVse
#include "appearance/qt/DgnLvl.h"
#include "appearance/qt/EdDgnVzh.h"
#include "appearance/qt/SelVGds.h" // TDgnLvlGrid
#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h" // OutsideDgn
#include "dgn/source/DgnGds.h"
#include "display/DgContext.h" // Disp
#include "display/DGBroker_View.h" // EditViewParams
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "foundation/SIGLIB_CodePage.h"
#include "tools/tests/ToolFixture.h"

#include "foundation/qt/tests/WhenShown.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tarvo::test {
namespace {

class DgnVzhleTest : public ToolTest {
protected:
    // The outside file copied into the test's folder, opened as a DGN drawing; false without the data.
    bool OpenDgn(const std::string& name, const std::string& folder = "dgn") {
        const std::string f = OutsideDgn(name);
        if (f.empty())
            return false;
        if (!Map && !MainPomPtr()) // the main window, unless Start made it with its map window
            Shown();
        Copy = Root.Dir(folder) + "/" + name;
        std::filesystem::copy_file(f, Copy);
        Src = TGdsDgn::CreateObj(&Broker(), Copy, 34, 0);
        return true;
    }
    void TearDown() override {
        if (Src && Broker().IndexOf(Src.get()) >= 0)
            Broker().DelGDS(Src.get(), false);
        Src.reset();
        ToolTest::TearDown();
    }
    TMemRec& Table() { return *Src->DgnF().UserFeat; }
    std::vector<uint8_t> Bytes() { return *DgnUserFeatKopie(&Src->DgnF()); }
    TUserFeatRec& Rec(int i) { return *static_cast<TUserFeatRec*>(Table().GetRecPtr(i)); }
    static QAction* Item(QWidget& w, const char* text) {
        for (QAction* a : w.findChildren<QAction*>())
            if (a->text() == QString::fromUtf8(text))
                return a;
        return nullptr;
    }
    TGdsVParam* ParamOf(const TGDSource* g) {
        for (const auto& p : View().ParView()->GDSV)
            if (p->GDS == g)
                return p.get();
        return nullptr;
    }
    // The layer's properties asked for in the map window's view; while the levels window is open the view
    // lets go of the drawing, or the drawing is freed; then a change and OK.
    void GoingUnder(bool drawing) {
        Start();
        if (!OpenDgn("smalltest.dgn"))
            GTEST_SKIP() << "no outside test data";
        ASSERT_NE(ParamOf(Src.get()), nullptr);
        TGDSource* g = Src.get();
        const TWhenShown<TFDgnLvl> shown([&](TFDgnLvl& d) {
            if (drawing)
                FreeGds(std::move(Src));
            else
                View().ParView()->DelGDS(g);
            d.EdScale->setValue(d.EdScale->value() + 1);
            d.BtnOK->click();
        });
        EXPECT_FALSE(EditViewParams(View(), *g));
        EXPECT_TRUE(shown.Done());
        Drain();
        if (!drawing) {
            EXPECT_EQ(ParamOf(g), nullptr);
        }
    }
    std::string Copy;
    std::unique_ptr<TGdsDgn> Src;
};

TEST_F(DgnVzhleTest, AnEmptyListShowsTheHeaderOnly) {
    if (!OpenDgn("seed_2d.dgn"))
        GTEST_SKIP() << "no outside test data";
    TFNastVzhled w(*Src);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Nastavení vzhledu - seed_2d.dgn"));
    EXPECT_EQ(w.Grid->rowCount(), 0);
    ASSERT_EQ(w.Grid->columnCount(), 11);
    EXPECT_EQ(w.Grid->horizontalHeaderItem(1)->text(), "Zap");
    EXPECT_EQ(w.Grid->horizontalHeaderItem(10)->text(), QString::fromUtf8("Název elementu"));
}

TEST_F(DgnVzhleTest, TheRowsAndTheirEditsInPlace) {
    if (!OpenDgn("smalltest.dgn"))
        GTEST_SKIP() << "no outside test data";
    TFNastVzhled w(*Src);
    ASSERT_EQ(w.Grid->rowCount(), 4);
    const auto cell = [&](int r, int c) { return w.Grid->item(r, c)->text().toStdString(); };
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(0, 2), "1") << "a text";
    EXPECT_EQ(cell(0, 3), "1");
    EXPECT_EQ(cell(0, 9), "fn=3");
    EXPECT_EQ(cell(3, 2), "2");
    EXPECT_EQ(cell(3, 4), "83");
    EXPECT_EQ(cell(3, 9), "");
    EXPECT_EQ(w.Grid->item(0, 1)->checkState(), Qt::Checked);
    w.Grid->setCurrentCell(1, 2);
    EXPECT_EQ(w.Panel->text(), QString::fromUtf8("Typ 0-značka 1-text 2-linie"));
    w.Grid->setCurrentCell(1, 0);
    EXPECT_TRUE(w.Panel->text().isEmpty());

    w.Grid->item(2, 1)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Rec(2).Stat & 1, 0);
    w.Grid->item(2, 10)->setText(QString::fromUtf8("Kruh ") + QString(90, 'x'));
    EXPECT_EQ(AnsiToUtf8(UserFeatHint(Rec(2))), "Kruh " + std::string(74, 'x')) << "cut to 79";
    EXPECT_EQ(w.Grid->item(2, 10)->text().toStdString(), "Kruh " + std::string(74, 'x')) << "shown as kept";
    EXPECT_FALSE(w.Grid->item(2, 4)->flags() & Qt::ItemIsEditable);
}

// "Uložit" then "Načíst" gives the table as saved; Yes makes the file the drawing's default, upper-cased, and
// "Zrušit jako výchozí" takes it out again.
TEST_F(DgnVzhleTest, AnAppearanceFileSavedAndReadAgain) {
    if (!OpenDgn("smalltest.dgn"))
        GTEST_SKIP() << "no outside test data";
    TFNastVzhled w(*Src);
    Rec(1).Stat = 0;
    const std::vector<uint8_t> saved = Bytes();
    const std::string dgv = Root.Dir("dgn") + "/vzhled.dgv";
    Dialogs.SaveNames.push_back(dgv);
    Dialogs.Answers.push_back(mrYes);
    Item(w, "Uložit")->trigger();
    EXPECT_EQ(Dialogs.Shown.back(), "Chcete soubor uživatelského vzhledu nastavit jako výchozí?");
    EXPECT_EQ(Dialogs.Captions.back(), "Dotaz");
    const std::string dgx = Root.Dir("dgn") + "/smalltest.dgx";
    EXPECT_NE(TTestDir::Read(dgx).find("VZHLED.DGV"), std::string::npos) << TTestDir::Read(dgx);

    DgnVzhledVse(Table(), true);
    w.Ukaz();
    EXPECT_EQ(w.Grid->item(1, 1)->checkState(), Qt::Checked);
    Dialogs.OpenNames.push_back(dgv);
    Dialogs.Answers.push_back(mrNo);
    Item(w, "Načíst")->trigger();
    EXPECT_EQ(Bytes(), saved);
    EXPECT_EQ(w.Grid->item(1, 1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.jmf, dgv);

    Item(w, "Zrušit jako výchozí")->trigger();
    EXPECT_EQ(TTestDir::Read(dgx).find("VZHLED.DGV"), std::string::npos);
}

// The proposals of the file dialogs: the drawing's name in its folder first, then the last file where it is.
TEST_F(DgnVzhleTest, TheFileDialogsProposeTheLastFile) {
    if (!OpenDgn("smalltest.dgn"))
        GTEST_SKIP() << "no outside test data";
    TFNastVzhled w(*Src);
    const std::string jinde = Root.Dir("jinde");
    Dialogs.SaveNames = {jinde + "/vzhled.dgv", std::nullopt};
    Dialogs.Answers.push_back(mrNo);
    Item(w, "Uložit")->trigger();
    Item(w, "Uložit")->trigger();
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 2u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].InitialDir, Root.Dir("dgn") + "/");
    EXPECT_EQ(Dialogs.SaveSpecs[0].FileName, "smalltest.dgv");
    EXPECT_EQ(Dialogs.SaveSpecs[1].InitialDir, jinde + "/");
    EXPECT_EQ(Dialogs.SaveSpecs[1].FileName, "vzhled.dgv");
}

// A default made in another folder is stored upper-cased and found again when the drawing opens anew.
TEST_F(DgnVzhleTest, ADefaultFromAnotherFolderAppliesWhenTheDrawingOpens) {
    if (OutsideDgn("smalltest.dgn").empty())
        GTEST_SKIP() << "no outside test data";
    const std::string savedProgram = StartupCtx().ProgramFileName;
    StartupCtx().ProgramFileName = Root.Dir("Program") + "/tarvo";
    Disp().DgxHooks.ConfirmPath = [](const std::string&, const std::string&) { return true; };
    const struct {
        const char *folder, *dgv, *stored;
    } cases[] = {
        {"dgn", "Jinde/Vzhledy/Moje.dgv", "USERFEAT=..\\JINDE\\VZHLEDY\\MOJE.DGV"},
        {"Kresby/Dgn", "Jinde/Moje.dgv", "USERFEAT=..\\..\\JINDE\\MOJE.DGV"},
        {"Jinde/Kresby", "Program/Moje.dgv", "USERFEAT=$(APP)\\MOJE.DGV"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(OpenDgn("smalltest.dgn", c.folder));
        std::vector<uint8_t> saved;
        {
            TFNastVzhled w(*Src);
            Rec(2).Stat = 0;
            saved = Bytes();
            const std::string dgv = Root.Path + "/" + c.dgv;
            std::filesystem::create_directories(std::filesystem::path(dgv).parent_path());
            Dialogs.SaveNames.push_back(dgv);
            Dialogs.Answers.push_back(mrYes);
            Item(w, "Uložit")->trigger();
        }
        const std::string dgx = TTestDir::Read(Root.Dir(c.folder) + "/smalltest.dgx");
        EXPECT_NE(dgx.find(c.stored), std::string::npos) << c.folder << ": " << dgx;
        Broker().DelGDS(Src.get(), false);
        Src.reset();
        Src = TGdsDgn::CreateObj(&Broker(), Copy, 34, 0);
        EXPECT_EQ(Bytes(), saved) << c.folder << " " << c.dgv;
        Broker().DelGDS(Src.get(), false);
        Src.reset();
    }
    Disp().DgxHooks.ConfirmPath = nullptr;
    StartupCtx().ProgramFileName = savedProgram;
}

// What cannot be read or written is told, and the table and the window stay: a missing appearance or
// feature file, a parameter file that cannot be written.
TEST_F(DgnVzhleTest, FilesThatFailAreTold) {
    if (!OpenDgn("smalltest.dgn"))
        GTEST_SKIP() << "no outside test data";
    TFNastVzhled w(*Src);
    const std::vector<uint8_t> before = Bytes();
    const std::string missing = Root.Dir("dgn") + "/chybi.dgv";
    for (const char* item : {"Načíst", "Názvy z FEA "}) {
        const size_t shown = Dialogs.Shown.size();
        Dialogs.OpenNames.push_back(missing);
        Item(w, item)->trigger();
        ASSERT_EQ(Dialogs.Shown.size(), shown + 2) << item << ": the dialog and the error";
        EXPECT_NE(Dialogs.Shown.back().find("chybi.dgv"), std::string::npos) << Dialogs.Shown.back();
        EXPECT_EQ(Bytes(), before);
    }
    const std::string dgx = Root.Dir("dgn") + "/smalltest.dgx";
    std::filesystem::create_directory(dgx);
    Dialogs.SaveNames.push_back(Root.Dir("dgn") + "/vzhled.dgv");
    Dialogs.Answers.push_back(mrYes);
    Item(w, "Uložit")->trigger();
    EXPECT_NE(Dialogs.Shown.back().find("nelze uložit"), std::string::npos) << Dialogs.Shown.back();
    const size_t shown = Dialogs.Shown.size();
    Item(w, "Zrušit jako výchozí")->trigger();
    EXPECT_EQ(Dialogs.Shown.size(), shown + 1) << "told again";
    std::filesystem::remove(dgx);
}

// "Názvy z FEA " names the entries of a feature file; the popup's "Vypni vše" and "Zapni vše"; a double
// click outside the name opens the entry's editor.
TEST_F(DgnVzhleTest, NamesFromAFeatureFileThePopupAndTheEditor) {
    if (!OpenDgn("smalltest.dgn"))
        GTEST_SKIP() << "no outside test data";
    TFNastVzhled w(*Src);
    Dialogs.OpenNames.push_back(Root.Write("dgn/popis.fea", "x;Popis;Text demo;1;1;0;0;0;1795;x;x;\r\n"));
    Item(w, "Názvy z FEA ")->trigger();
    EXPECT_EQ(w.Grid->item(0, 10)->text(), "Text demo");
    EXPECT_EQ(UserFeatName(Rec(0)), "Popis");

    const auto popup = [&](const char* choice) {
        QTimer::singleShot(0, [choice] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(m, nullptr);
            for (QAction* a : m->actions())
                if (a->text() == QString::fromUtf8(choice))
                    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
        });
        emit w.Grid->customContextMenuRequested({5, 5});
    };
    popup("Vypni vše");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Rec(i).Stat & 1, 0) << i;
    EXPECT_EQ(w.Grid->item(3, 1)->checkState(), Qt::Unchecked);
    popup("Zapni vše");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Rec(i).Stat & 1, 1) << i;

    QString level;
    QTimer::singleShot(0, [&level] {
        auto* d = dynamic_cast<TFEdDgnVzhled*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        level = d->LbVrstva->text();
        d->EdNazev->setText("Plocha");
        d->BtnOK->click();
    });
    emit w.Grid->cellDoubleClicked(3, 4);
    EXPECT_EQ(level, "Vrstva=2");
    EXPECT_EQ(w.Grid->item(3, 10)->text(), "Plocha") << "the row shown anew";
}

// The used page of the levels window over smalltest.dgn's own counts: levels 1 and 2.
TEST_F(DgnVzhleTest, TheUsedLevelsOfTheDrawing) {
    if (!OpenDgn("smalltest.dgn"))
        GTEST_SKIP() << "no outside test data";
    TDgnParLvl par;
    par.Lvl.fill(0xFFFF);
    double scale = 1000;
    std::bitset<64> used;
    const TWhenShown<TFDgnLvl> shown([&](TFDgnLvl& d) {
        used = d.GridPouz->Levels();
        d.Pages->setCurrentWidget(d.PgPouzite);
        d.BtnOK->click();
    });
    EXPECT_TRUE(EditDgnLvl(Src.get(), par, scale, Copy, Src->DgnF().LvlArr, Src->DgnF().MapColor));
    EXPECT_EQ(used, std::bitset<64>(0b11));
    EXPECT_EQ(DgnLvlBity(par), std::bitset<64>(0b11));
}

// The editor writes the user's colour, weight, style, identifier and name on OK only.
TEST_F(DgnVzhleTest, TheEntryEditorWritesOnOkOnly) {
    if (!OpenDgn("smalltest.dgn"))
        GTEST_SKIP() << "no outside test data";
    const std::vector<uint8_t> before = Bytes();
    const auto run = [&](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* d = dynamic_cast<TFEdDgnVzhled*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->LbVrstva->text(), "Vrstva=2");
            EXPECT_EQ(d->windowTitle(), "smalltest.dgn");
            d->EdBarva->setValue(12);
            d->EdSila->setValue(4);
            d->EdStyl->setValue(-2);
            d->EdId->setText("PLOCHA");
            d->EdNazev->setText(QString::fromUtf8("Vyplněná plocha"));
            (ok ? d->BtnOK : d->BtnStorno)->click();
        });
        return EditVzhledDgn(Src->DgnF(), 3);
    };
    EXPECT_FALSE(run(false));
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(run(true));
    const TUserFeatRec& r = Rec(3);
    EXPECT_EQ(r.Uzi.Col, 12);
    EXPECT_EQ(r.Uzi.Sil, 4);
    EXPECT_EQ(int16_t(r.Uzi.Styl), -2);
    EXPECT_EQ(r.Vyk.Col, 83) << "the drawing's own stays";
    EXPECT_EQ(UserFeatName(r), "PLOCHA");
    EXPECT_EQ(AnsiToUtf8(UserFeatHint(r)), "Vyplněná plocha");
}

// In a user mode the levels window opens the list; a switch changed there makes OK a change.
TEST_F(DgnVzhleTest, TheLevelsWindowOpensTheListInTheUserModes) {
    if (!OpenDgn("smalltest.dgn"))
        GTEST_SKIP() << "no outside test data";
    TDgnParLvl par;
    par.FeatMode = 3;
    double scale = 1000;
    std::array<int32_t, 64> counts{};
    const TWhenShown<TFDgnLvl> shown([](TFDgnLvl& d) {
        EXPECT_TRUE(d.BtnVzhled->isEnabled());
        QTimer::singleShot(0, [] {
            auto* w = dynamic_cast<TFNastVzhled*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            w->Grid->item(0, 1)->setCheckState(Qt::Unchecked);
            w->BtnOK->click();
        });
        d.BtnVzhled->click();
        d.BtnOK->click();
    });
    EXPECT_TRUE(EditDgnLvl(Src.get(), par, scale, Copy, counts, Src->DgnF().MapColor));
    EXPECT_EQ(Rec(0).Stat & 1, 0);
}

// The view lets go of the drawing, or the drawing is freed, while "Vrstvy" is open: OK after a change writes
// into no freed parameter or block, and the request is no change.
TEST_F(DgnVzhleTest, AViewLettingGoUnderTheLevelsWindow) {
    GoingUnder(false);
}

TEST_F(DgnVzhleTest, ADrawingFreedUnderTheLevelsWindow) {
    GoingUnder(true);
}

} // namespace
} // namespace tarvo::test
