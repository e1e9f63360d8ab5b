// The area window's pages of the outputs into the drawing: reached from "Export", run by "Exportuj", back
// to the table; the items not built stay disabled.
#include "areas/qt/Plochy1.h"
#include "areas/qt/Plochy1_Zapis.h"

#include "areas/Plochy1.h"
#include "areas/tests/AreaDrawing.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "store/DWorkObj_FeatCursor.h"
#include "appearance/pickers/Jxbutt.h"
#include "platform/IniFile.h"
#include "store/tests/ReposFixture.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QTreeWidget>

namespace tarvo::test {
namespace {

// A fill feature whose outline and fill may be chosen.
TFeatureRec Vypln(uint16_t idf, const char* name) {
    TFeatureRec f = Feature(idf, Fea_Fill, name);
    f.KrAtr = 0x40;
    // Colour 9 differs from the colour 3 picked later in the fill test, so that test can tell the
    // feature's own fill from the one chosen on the page.
    f.dh.BruC = 9;
    return f;
}

// Every test here starts with the window shown over a store that holds two squares and six
// features: a line, two texts, a point and two fills. The tests lean on the numbers and names
// given in SetUp: cursors are opened by feature number, and the combo boxes are checked by name
// and by count. A feature added here changes those counts.
class Plochy1ZapisWindow : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        R = TLyxRepos::Create(
            Write("p.QYD2", TwoSquaresDrawingOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                                 Feature(2, Fea_Text, "Výměra", 11),
                                                 Feature(3, Fea_Text, "Druh povrchu", 10),
                                                 Feature(5, Fea_Point, "4.02", 0, 7), Vypln(6, "Plná"),
                                                 Vypln(7, "Výplň uživ. 2")})),
            omExcl);
        W = std::make_unique<TFPlochy1>();
        W->SetRepos(R.get(), Tmp.Root.Path);
        // Set after SetRepos, so the list records what is said from the show and the click
        // onwards, not during that first SetRepos call.
        W->Message = [this](const std::string& m) { Messages.push_back(m); };
        W->show();
        W->Button2->click();
    }
    void TearDown() override {
        // The window was given a bare pointer to the store, so it has to go first.
        W.reset();
        R.reset();
        ReposTest::TearDown();
    }
    // Walks the elements of one feature with a cursor and copies out their texts. A feature
    // without elements gives an empty list.
    std::vector<std::string> Texty(uint16_t idf) {
        std::vector<std::string> out;
        TFeatureCursor c(*R, {idf});
        while (const TElemObj* el = c.Next())
            out.push_back(el->ElTxt());
        // Sorted, so that a comparison does not depend on the order in which the areas were
        // written.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::unique_ptr<TLyxRepos> R;
    std::unique_ptr<TFPlochy1> W;
    std::vector<std::string> Messages;
};

// Runs three items one after the other in the same window. The page object is fetched once, after
// the first trigger, and used for all three, so the test also relies on the window keeping it
// between items.
TEST_F(Plochy1ZapisWindow, TheAreaTextsAreWrittenFromTheirPageAndTheTableComesBack) {
    // The lookup with at() throws for a tag missing from the map, so an item that is gone fails
    // the test just as a disabled one does.
    for (const int32_t tag : {7, 8, 11, 12, 18, 21, 22, 23})
        EXPECT_TRUE(W->ExportItems.at(tag)->isEnabled()) << tag;
    W->ExportItems.at(7)->trigger();
    TPlochy1Zapis& z = *W->Zapis();
    ASSERT_TRUE(z.Vymtext->isVisible());
    // Comparing rfind from position 0 with 0 tests the beginning of the title; what follows the
    // dash is left open.
    EXPECT_EQ(W->windowTitle().toStdString().rfind("Popis výměr  - ", 0), 0u);
    EXPECT_EQ(z.ComboBox1->currentText().toStdString(), "Výměra");
    // Two entries for the two text features, 2 and 3; the line, point and fill features are not
    // offered.
    EXPECT_EQ(z.ComboBox1->count(), 2);
    // Index 1 stands for one decimal place: the two squares then both read "1.0".
    z.CbxDesetin->setCurrentIndex(1);
    W->mnExport->click();
    EXPECT_EQ(Texty(2), (std::vector<std::string>{"1.0", "1.0"}));
    EXPECT_FALSE(z.Vymtext->isVisible()) << "back to the table";
    EXPECT_TRUE(W->Vt->isVisible());

    W->ExportItems.at(12)->trigger();
    ASSERT_TRUE(z.DefBodTxt->isVisible());
    EXPECT_EQ(z.ComboBox2->currentText().toStdString(), "Druh povrchu");
    z.EdText->setText(QString::fromUtf8("zahrada"));
    W->mnExport->click();
    // The typed text is written once for each of the two areas, into feature 3, which the page had
    // preselected.
    EXPECT_EQ(Texty(3), (std::vector<std::string>{"zahrada", "zahrada"}));

    W->ExportItems.at(18)->trigger();
    ASSERT_TRUE(z.DefBodZn->isVisible());
    // Items 18 and 8 share this page, so the label is what shows which of the two is about to run.
    EXPECT_EQ(z.LabDefBodZn->text(), QString::fromUtf8("Přesun centroidů do definičního bodu ploch"));
    W->mnExport->click();
    EXPECT_FALSE(z.DefBodZn->isVisible()) << "back to the table";
    EXPECT_TRUE(Messages.empty());
}

TEST_F(Plochy1ZapisWindow, SeparateDrawingsNameTheAreasAndAnEmptySubFolderIsRefused) {
    W->ExportItems.at(23)->trigger();
    TPlochy1Zapis& z = *W->Zapis();
    ASSERT_TRUE(z.PloDoQyd->isVisible());
    EXPECT_EQ(W->windowTitle().toStdString(), "Export ploch do 2 samostatných výkresů");
    // The left list has one source of names, with the count 2 for the two areas; the right list
    // has one name per area, numbered from zero, so the second row is "nahr_1".
    ASSERT_EQ(z.LstBoxTx1->count(), 1);
    EXPECT_EQ(z.LstBoxTx1->item(0)->text().toStdString(), "Interní popis - 2");
    ASSERT_EQ(z.LstBoxTx2->count(), 2);
    EXPECT_EQ(z.LstBoxTx2->item(1)->text().toStdString(), "nahr_1");
    EXPECT_EQ(z.edSubAdr->text().toStdString(), "Plosky");
    z.edSubAdr->setText("");
    // Setting the text from code does not make the field lose the focus, so its exit handler is
    // called directly.
    z.edSubAdrExit();
    EXPECT_EQ(Messages, std::vector<std::string>{"Název podadresáře nesmí být prázdný"});
    W->mnExport->click();
    // The export checks the name again by itself: the first message came from leaving the field,
    // the second from this click.
    EXPECT_EQ(Messages.size(), 2u);
    EXPECT_TRUE(z.PloDoQyd->isVisible()) << "the page stays for the name";
    // A store without its drawing has no folder for them: back to the table, nothing made.
    z.edSubAdr->setText("Plosky");
    W->mnExport->click();
    EXPECT_FALSE(z.PloDoQyd->isVisible());
    EXPECT_FALSE(std::filesystem::exists(Tmp.Root.Path + "/Plosky"));
    EXPECT_EQ(Messages.size(), 3u) << "said why";
}

// Symbols and the selection of the boundaries through "Exportuj": the left square's number selected.
TEST_F(Plochy1ZapisWindow, SymbolsAndBoundarySelectionsRunFromTheirPages) {
    // Places a parcel number inside the left square. Its element number is kept so that the
    // element can be found again and selected.
    const int32_t cislo = NumberAt(*R, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), R->TrObj->LP_DP({50, 50}));
    ASSERT_TRUE(R->GotoObj_(R->wSt, cislo) && R->wSt.ActObj->SetSelection(elSelect));
    // The selection is changed on the object held in memory; Post puts it into the store, from
    // which the window reads it.
    R->wSt.ActObj->Post();
    // Clicked again because the click in SetUp came before the parcel number existed.
    W->Button2->click();
    TPlochy1Zapis& z = *W->Zapis();
    // Counts the selected lines among elements 3 to 5, the three boundary lines of the two
    // squares. The && turns a failed read into 0, so a missing line counts as not selected.
    const auto vybranych = [&] {
        int32_t n = 0;
        for (int32_t e = 3; e <= 5; ++e) {
            TElemObj el(R.get(), Full(115));
            n += R->ReadElInd(e, el) && el.ElSelected();
        }
        return n;
    };
    struct Case {
        int32_t Tag;
        bool Zrusit;
        int32_t Vybrano; // boundary lines selected after it
    };
    // The order matters, as each case starts from the selection left by the one before. Item 11
    // acts on the two lines around the selected number, item 22 on all three: 0 becomes 2, then 0,
    // then 3, and cancelling the left square's two leaves 1.
    const Case cases[] = {{11, false, 2}, {22, true, 0}, {22, false, 3}, {11, true, 1}};
    for (const Case& c : cases) {
        W->ExportItems.at(c.Tag)->trigger();
        ASSERT_TRUE(z.SelQyd->isVisible()) << c.Tag;
        (c.Zrusit ? z.RbZrusi : z.RbVybere)->setChecked(true);
        W->mnExport->click();
        EXPECT_EQ(vybranych(), c.Vybrano) << c.Tag << (c.Zrusit ? " cancelling" : " selecting");
        EXPECT_FALSE(z.SelQyd->isVisible());
    }
    W->ExportItems.at(8)->trigger();
    ASSERT_TRUE(z.DefBodZn->isVisible());
    EXPECT_EQ(z.LabDefBodZn->text().toStdString(), "Značka budovy do definičního bodu ploch");
    W->mnExport->click();
    int32_t znacek = 0;
    TFeatureCursor c(*R, {5});
    while (c.Next())
        ++znacek;
    // One symbol per area in feature 5, the drawing's one point feature.
    EXPECT_EQ(znacek, 2);
    // The text after << is evaluated just when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Messages.empty()) << Messages.front();
}

// "Vyplnit vybrané": the area of the selected number filled in the chosen feature and colours; the user
// slot of the feature keeps what was chosen for it, and only the slots of the drawing's features are kept.
TEST_F(Plochy1ZapisWindow, TheAreaOfASelectedNumberIsFilledAndTheUsedSlotsAreKept) {
    const int32_t cislo = NumberAt(*R, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), R->TrObj->LP_DP({50, 50}));
    ASSERT_TRUE(R->GotoObj_(R->wSt, cislo) && R->wSt.ActObj->SetSelection(elSelect));
    R->wSt.ActObj->Post();
    // Feature 1 is made active before the window is set up again, so that a set-up changing it
    // would show.
    R->SetaIDF(1);
    W->SetRepos(R.get(), Tmp.Root.Path);
    EXPECT_EQ(R->aIDF(), 1) << "the drawing's active feature is not touched by the window's set-up";
    W->Button2->click();
    ASSERT_TRUE(W->ExportItems.at(21)->isEnabled());
    W->ExportItems.at(21)->trigger();
    TPlochy1Zapis& z = *W->Zapis();
    ASSERT_TRUE(z.VyplnVybr->isVisible());
    EXPECT_EQ(W->windowTitle().toStdString(), "Vyplnění ploch s vybraným parcelním číslem");
    ASSERT_EQ(z.CombTyp->count(), 2);
    // The items carry the feature number as their data, so feature 7 is found whatever its place
    // in the list.
    const int i = z.CombTyp->findData(7);
    z.CombTyp->setCurrentIndex(i);
    // In Qt, setCurrentIndex does not emit activated, which belongs to a choice made by the user.
    // Without this line the page would not hear of the choice.
    emit z.CombTyp->activated(i);
    EXPECT_EQ(R->aIDF(), 7) << "chosen: the drawing's active feature";
    EXPECT_EQ(z.FillVypln->ColorIndex(), 9) << "the feature's own fill";
    z.FillVypln->SetColorIndex(3);
    z.FillVypln->SetFillIndex(2);
    z.FillBtnChange();
    // Index 1 is the slot of "Výplň uživ. 2", the name of feature 7.
    EXPECT_EQ(z.Sloty()[1].ColF, 3) << "kept in the feature's slot";
    z.CbxObvod->setChecked(false);
    W->mnExport->click();
    int32_t n = 0;
    TFeatureCursor c(*R, {7});
    while (const TElemObj* el = c.Next()) {
        ++n;
        EXPECT_EQ(el->dh().BruC, 3);
        EXPECT_EQ(el->dh().BruS, 2);
        EXPECT_TRUE(el->eh().EFlag & 0x4000);
    }
    // The count also guards the loop above, whose checks would pass unseen if nothing had been
    // filled.
    EXPECT_EQ(n, 1) << "only the area of the selected number";
    EXPECT_TRUE(Messages.empty());
    // No number selected: told that nothing was filled.
    ASSERT_TRUE(R->GotoObj_(R->wSt, cislo) && R->wSt.ActObj->SetSelection(elUnSelect));
    R->wSt.ActObj->Post();
    W->ExportItems.at(21)->trigger();
    W->mnExport->click();
    EXPECT_EQ(Messages, std::vector<std::string>{"Žádná plocha nebyla vyplněna: žádné vybrané číslo parcely"});

    const std::string jm = Tmp.Root.Path + "/okno.ini";
    {
        platform::TMemIniFile f(jm);
        f.WriteString("S", "feaUz1", "1;1;1");
        f.WriteString("S", "feaUz2", "4;5;6");
        // The slots are checked after the ini object has gone out of scope, so they have to hold
        // values of their own. For slot 1, "4;5;6" gives ColO 4 and Vzor 6 and replaces what was
        // chosen above.
        z.NovyVykres(&f, "S");
    }
    EXPECT_EQ(z.Sloty()[0].Idf, 0) << "the drawing has no \"Výplň uživ. 1\"";
    EXPECT_EQ(z.Sloty()[1].ColO, 4);
    EXPECT_EQ(z.Sloty()[1].Vzor, 6);
    platform::TMemIniFile nova(Tmp.Root.Path + "/nova.ini");
    z.UlozSloty(nova, "S");
    // The default "?" tells a key that was never written from one written empty.
    EXPECT_EQ(nova.ReadString("S", "feaUz2", "?"), "4;5;6");
    EXPECT_EQ(nova.ReadString("S", "feaUz1", "?"), "?") << "nor saved";
}

// "Plochy do výkresů QYD" on the work drawing: the areas' drawings named from the list in the sub-folder,
// the window closable again, the table back.
class Plochy1ZapisVykresy : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        const std::vector<TFeatureRec> fea = {Feature(1, Fea_Line, "Hranice", 1, 0x0001)};
        Catalogue(fea);
        G = Open(WriteBytes("d/p.QYD2", TwoSquaresDrawingOf(fea)), otEdit);
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, where
        // resetting empty pointers does no harm.
        ASSERT_TRUE(G && G->Repos());
        W = std::make_unique<TFPlochy1>();
        W->SetGDS(G.get());
        W->Message = [this](const std::string& m) { Messages.push_back(m); };
        W->show();
        W->Button2->click();
    }
    void TearDown() override {
        // The window goes first here too, as it holds a bare pointer to the drawing.
        W.reset();
        G.reset();
        WorkGdsTest::TearDown();
    }
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TFPlochy1> W;
    std::vector<std::string> Messages;
};

TEST_F(Plochy1ZapisVykresy, TheAreasBecomeDrawingsNamedFromTheList) {
    W->ExportItems.at(23)->trigger();
    TPlochy1Zapis& z = *W->Zapis();
    ASSERT_EQ(z.LstBoxTx2->count(), 2);
    // Just the first row is renamed; the second keeps its proposed name, so the files show both an
    // edited and an untouched name.
    z.LstBoxTx2->item(0)->setText("prvni");
    z.edSubAdr->setText("Vykresy");
    W->mnExport->click();
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    // The sub-folder is made beside the source drawing, in "d", which this fixture has and the
    // store-only one lacks.
    EXPECT_TRUE(std::filesystem::exists(Path("d/Vykresy/prvni.QYD2")));
    EXPECT_TRUE(std::filesystem::exists(Path("d/Vykresy/nahr_1.QYD2")));
    EXPECT_FALSE(W->PisiVykresy) << "closable again";
    EXPECT_FALSE(z.PloDoQyd->isVisible());
    EXPECT_TRUE(W->Vt->isVisible()) << "the table back";
    EXPECT_EQ(Pom->Status.back(), "Vytvořeno 2 výkresů");
}

} // namespace
} // namespace tarvo::test
