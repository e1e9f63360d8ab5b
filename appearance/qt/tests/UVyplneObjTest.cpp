// "Výplně objektů" over an object drawing under edit: the selected areas from areas and centroids, the
// settings page, the overview with its descriptions and its pop-up, the fill files, Storno's backup, the
// filled area in the view, and the way in from "Datové zdroje v okně".
#include "appearance/qt/UVyplneObj.h"

#include "appearance/UVidetObj.h" // ZapisOvk
#include "appearance/UVyplneObj.h"
#include "appearance/pickers/Jxbutt.h"      // TFillButton
#include "appearance/pickers/PickerRules.h" // PaletteCtx
#include "appearance/qt/ActGDS.h"
#include "display/DgData_Dgx.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Canvas_Qt.h" // ToRgb
#include "platform/Files.h"     // SideFileName
#include "store/DWorkObj_FillAtr.h"
#include "store/tests/ParcelCentroid.h"
#include "store/tests/TestRepos.h" // Full
#include "tools/tests/ToolFixture.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

class UVyplneObjTest : public ToolTest {
protected:
    // An object drawing with the areas of parcels 5 and 8, squares of 10 m, each with its centroid.
    void SetUp() override {
        ToolTest::SetUp();
        Start();
        Q->SetSourceType("DKMO");
        Q->Repos()->SetWGds(Q); // an object drawing keeps a fill table
        Area5 = Area(5, 0, 0);
        Area8 = Area(8, 15, 0);
        Centr5 = AddParcelCentroid(*Q->Repos(), 5, {5, 5});
        Centr8 = AddParcelCentroid(*Q->Repos(), 8, {20, 5});
        Q->Repos()->CreateCentrIdx();
    }
    int32_t Area(int32_t pc, double x, double y) { return AddParcelArea(*Q->Repos(), pc, x, y, 10); }
    void Select(std::initializer_list<int32_t> elements) {
        Q->ClearSelection();
        for (int32_t n : elements)
            Q->SetSelectionInd(n, elSelect);
    }
    std::unique_ptr<TFVyplnObj> Shown(std::initializer_list<int32_t> selected = {}) {
        Select(selected);
        auto w = std::make_unique<TFVyplnObj>();
        w->SetFGds(Q);
        w->show();
        Drain();
        return w;
    }
    TFillAtrObj& Fills() { return *Q->Repos()->FillAtrObj; }
    TFillAtrRec Fill(int32_t n) { return Fills().GetFillAtrRec(n); }
    static std::vector<std::string> Rows(TFVyplnObj& w) {
        std::vector<std::string> v;
        for (int r = 0; r < w.Grid->rowCount(); ++r)
            if (w.Grid->item(r, 3) && !w.Grid->item(r, 3)->text().isEmpty())
                v.push_back(w.Grid->item(r, 1)->text().toStdString() + " " +
                            w.Grid->item(r, 3)->text().toStdString() + " " +
                            w.Grid->item(r, 4)->text().toStdString());
        return v;
    }
    int32_t Area5 = 0, Area8 = 0, Centr5 = 0, Centr8 = 0;
};

TEST_F(UVyplneObjTest, TheSelectedAreasComeFromAreasAndCentroids) {
    auto w = Shown({Area8, Centr5});
    EXPECT_EQ(w->SelAreal(), (std::vector<int32_t>{Area5, Area8}));
    EXPECT_EQ(w->GbVybrane->title(), "Vybrané plochy (2)");
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Výplně objektů (2 vybráno)"));
    EXPECT_TRUE(w->GbVybrane->isEnabled());

    // A centroid and its own area: once. The end of a selection change is what recomputes the list.
    Select({Centr8, Area8});
    platform::MessageBus().PostToAllForms(GDM_SELECTIONDONE);
    Drain();
    EXPECT_EQ(w->SelAreal(), (std::vector<int32_t>{Area8}));
    Select({});
    w->VybranePlochy();
    EXPECT_TRUE(w->SelAreal().empty());
    EXPECT_FALSE(w->GbVybrane->isEnabled());
}

TEST_F(UVyplneObjTest, SettingsOverviewAndStorno) {
    auto w = Shown({Area5, Area8});
    // The empty pattern fills solid; the default colour is 10.
    w->FillBtn->SetFillIndex(1);
    w->BtnNastavit->click();
    EXPECT_EQ(Fill(Area5).fStat, 0x01);
    EXPECT_EQ(Fill(Area5).fCol, 10);
    EXPECT_EQ(Fill(Area5).fStyl, 0);
    EXPECT_TRUE(w->BtnPouzit->isEnabled());
    w->BtnPouzit->click();
    EXPECT_FALSE(w->BtnPouzit->isEnabled());
    EXPECT_EQ(Q->Repos()->SelObjCount(), 0) << "Použít deselects";

    // Same colour and pattern, one outline suppressed: two rows of the overview, named in order.
    Fills().SetFillAtrRec(Area8, {0x05, 10, 0});
    w->Pages->setCurrentIndex(1);
    EXPECT_EQ(Rows(*w), (std::vector<std::string>{"1 1 Nepopsaný_1", "5 1 Nepopsaný_2"}));
    EXPECT_EQ(w->LbObjekty->count(), 1);
    EXPECT_EQ(w->LbObjekty->item(0)->text().toInt(), Area5);
    // A description typed stays through a rebuild.
    w->Grid->item(1, 4)->setText("Zahrady");
    w->Prehled();
    EXPECT_EQ(Rows(*w), (std::vector<std::string>{"1 1 Nepopsaný_1", "5 1 Zahrady"}));

    // The outlines of all areas, then everything cleared; Storno brings back what "Použít" kept.
    w->BtnLinieNe->click();
    EXPECT_EQ(Fill(Area5).fStat, 0x05);
    w->BtnZrusitVse->click();
    EXPECT_EQ(Fill(Area5).fStat, 0);
    EXPECT_EQ(Fill(Area5).fCol, 10) << "colours stay";
    EXPECT_EQ(w->Grid->rowCount(), 1);
    // An element drawn meanwhile: the fills of the others come back, the new one has none.
    const int32_t added = AddParcelCentroid(*Q->Repos(), 9, {40, 5});
    Fills().SetSize();
    w->BtnStorno->click();
    EXPECT_EQ(Fills().AtrCount(), Q->Repos()->Count());
    EXPECT_EQ(Fill(Area5).fStat, 0x01);
    EXPECT_EQ(Fill(Area8).fStat, 0x01);
    EXPECT_EQ(Fill(Area8).fCol, 10);
    EXPECT_EQ(Fill(added).fStat, 0);
}

TEST_F(UVyplneObjTest, TheOverviewsPopUpRemovesAndChangesAFill) {
    auto w = Shown();
    Fills().SetFillAtrRec(Area5, {0x01, 12, 2});
    Fills().SetFillAtrRec(Area8, {0x01, 12, 2});
    w->Pages->setCurrentIndex(1);
    w->Grid->setCurrentCell(0, 0);
    w->ZmenVybranou();
    EXPECT_FALSE(w->Grid->isEnabled());
    EXPECT_FALSE(w->BtnZmenit->isEnabled()) << "until the fill button changes";
    w->FillZmena->SetColorIndex(3);
    w->FillZmena->SetFillIndex(1);
    w->FillZmena->OnChange();
    ASSERT_TRUE(w->BtnZmenit->isEnabled());
    w->BtnZmenit->click();
    EXPECT_EQ(Fill(Area5).fCol, 3);
    EXPECT_EQ(Fill(Area8).fStyl, 0);
    EXPECT_TRUE(w->Grid->isEnabled());
    EXPECT_TRUE(w->PanelDole->isVisibleTo(w.get()));
    w->Grid->setCurrentCell(0, 0);
    w->OdstranVybranou();
    EXPECT_EQ(Fill(Area5).fStat, 0);
    EXPECT_EQ(Fill(Area8).fCol, 0);
    EXPECT_FALSE(w->ActOdstranit->isEnabled());
}

TEST_F(UVyplneObjTest, FillFilesAreReadOnlyForTheDrawingTheyFit) {
    auto w = Shown({Area5});
    w->BtnNastavit->click();
    w->Prehled();
    w->Grid->item(0, 4)->setText("Les");
    const std::string fio = Root.Path + "/a.Fio2";
    Dialogs.SaveNames.push_back(fio);
    w->UlozVyplne();
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].Filter, "*.Fio2 (*.Fio2)");

    // Read back after the fills went: the fills and the description.
    Fills().Clear();
    Dialogs.OpenNames.push_back(fio);
    w->NactiVyplne();
    EXPECT_EQ(Fill(Area5).fStat, 0x01);
    EXPECT_EQ(Rows(*w), (std::vector<std::string>{"1 1 Les"}));

    // Another element made the file's count wrong: refused, the table as it was.
    AddParcelCentroid(*Q->Repos(), 9, {40, 5});
    Fills().SetSize();
    Fills().SetFillAtrRec(Area8, {0x01, 4, 0});
    Dialogs.OpenNames.push_back(fio);
    w->NactiVyplne();
    EXPECT_EQ(Fill(Area8).fStat, 0x01);
    EXPECT_EQ(Fill(Area5).fStat, 0);

    // A refused file is told and does not become the default.
    const std::string dgx = platform::SideFileName(File, ".dgx");
    Dialogs.OpenNames.push_back(fio);
    w->ImplicitniVypln();
    EXPECT_NE(Dialogs.Shown.back().find("neodpovídá výkresu"), std::string::npos);
    EXPECT_EQ(TTestDir::Read(dgx).find("FIO="), std::string::npos);

    // The default fill file: named in the parameter file and read; the visibility default named there before
    // stays. Cancelled, the key goes and no area is filled.
    ZapisOvk(*Q, Root.Write("vid/sada.ovk", "[Not_Visible]\r\n"));
    Fills().SetSize();
    Fills().SetFillAtrRec(Area8, {0x01, 4, 0});
    Fills().SaveToFile(fio);
    Fills().Clear();
    Dialogs.OpenNames.push_back(fio);
    w->ImplicitniVypln();
    EXPECT_EQ(Dialogs.Shown.back(), "Implicitní soubor výplní - Storno potlačí stávající");
    EXPECT_EQ(Fill(Area8).fStat, 0x01);
    EXPECT_NE(TTestDir::Read(dgx).find("FIO=a.Fio2"), std::string::npos);
    EXPECT_NE(TTestDir::Read(dgx).find("OVK=vid\\sada.ovk"), std::string::npos);
    EXPECT_EQ(Q->DgxObj()->OVK(), "vid\\sada.ovk") << "the loaded parameters know it";
    Dialogs.OpenNames.push_back(std::nullopt);
    w->ImplicitniVypln();
    EXPECT_EQ(Fill(Area8).fStat, 0);
    EXPECT_EQ(TTestDir::Read(platform::SideFileName(File, ".dgx")).find("FIO="), std::string::npos);
}

TEST_F(UVyplneObjTest, AFilledAreaShowsInTheView) {
    const TDPoint inside{5, 5};
    const QRgb before = Painted().pixel(Canvas(inside).X, Canvas(inside).Y);
    Fills().SetSize();
    Fills().SetFillAtrRec(Area5, {0x01, 12, 0});
    const QRgb want = platform::ToRgb(PaletteCtx().MapColors[12]) | 0xFF000000u;
    ASSERT_NE(before, want);
    EXPECT_EQ(Painted().pixel(Canvas(inside).X + 3, Canvas(inside).Y + 3), want);
}

// "Výplně QYO" of the data-sources window, for object drawings only: the fills window in its place, and
// back when that closes.
TEST_F(UVyplneObjTest, TheDataSourcesWindowOpensItForObjectDrawings) {
    ZobrazZdrojeOkna(View());
    TFActGds* s = ActGdsOkno();
    ASSERT_NE(s, nullptr);
    int row = -1;
    for (int i = 0; i < int(s->Radky.size()); ++i)
        if (s->Radky[size_t(i)].Gds == Q)
            row = i;
    ASSERT_GE(row, 0);
    s->Grid->setCurrentCell(row, 1);
    EXPECT_TRUE(s->BtnVyplne->isVisibleTo(s));
    s->BtnVyplne->click();
    TFVyplnObj* w = s->VyplneOkno();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(s->isVisible());
    w->BtnOK->click();
    Drain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->VyplneOkno(), nullptr);
    Q->SetSourceType("DKM");
    s->Grid->setCurrentCell(row == 0 ? 1 : 0, 1);
    s->Grid->setCurrentCell(row, 1);
    EXPECT_FALSE(s->BtnVyplne->isVisibleTo(s));
    s->close();
    Drain();
}

} // namespace
} // namespace tarvo::test
