// The register search window of a register link over the register folder written in the test, for a work
// drawing under edit in the main window: the territory boxes, the owner's parcels, SQL and the
// soil-valuation overview into the result grid.
#include "cadastre/register/qt/EnHled1.h"

#include "cadastre/register/DmEnDat.h"
#include "cadastre/register/EnLinks.h"
#include "cadastre/register/qt/VybParCisN.h"
#include "cadastre/register/qt/tests/LabelItems.h"
#include "cadastre/register/qt/tests/ParcelListFixture.h"
#include "cadastre/register/tests/EnFolderFixture.h"
#include "display/DgElem.h" // GDM_FENCESET
#include "foundation/qt/ResultFilterBar.h"
#include "platform/DataSetText.h"
#include "cadastre/parcel/SelDbCol.h"
#include "printing/DataSetManager.h"
#include "store/tests/CatalogueBuilder.h"
#include "store/tests/ParcelCentroid.h"
#include "tools/tests/ToolFixture.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_CMD_LYXEDIT

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTableView>
#include <QToolButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace tarvo::test {
namespace {

// Each test calls Open first: it starts the drawing, writes the register folder, makes the link
// and sets W, which List, Run and Column use without checking it. Run puts rows into DM1.TbHl and
// Column reads them back from there, so the filter tests compare data and not what the grid
// paints.
class EnHled1WindowTest : public ParcelListTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        BindDbfCodePages();
        BindEnHled1Window();
    }
    // The output port is emptied first because a test may have bound a Print lambda that holds
    // references to its own locals, which are gone by now. The link is released before Drain so
    // that whatever this queues is handled while the base fixture still stands, and
    // ToolTest::TearDown comes last.
    void TearDown() override {
        ResultOutputPort() = {};
        Link.reset();
        Drain();
        EnLinkWindows() = {};
        platform::SetDbfCodecFinder({});
        ToolTest::TearDown();
    }
    // Builds the whole scene in order: drawing, window factory for the parcel list, register
    // folder, link, search window. The null check is an EXPECT because gtest's ASSERT macros
    // return void and cannot stand in a function with a result.
    TFEnHled1& Open() {
        Start(true, {Feature(LabelFeature, 4, "Popis")});
        ShellWindows().Register(TWinClass::TFVybParCis, CreateVybParCis);
        Q->SetAKatuze_Kod(Ku);
        WriteEnFolder(Root.Dir("okres"));
        Link = std::make_shared<TDgnEnLink>(Q, 0, 1);
        Link->SetDbPath(Root.Path + "/okres");
        // Territory 7 is the one the boxes must show at the start, and it names the table the SQL
        // tests query, NYSPA007.
        Link->SetPorCis(7);
        W = dynamic_cast<TFEnHled1*>(Link->DbSearch());
        EXPECT_NE(W, nullptr);
        W->show();
        Drain();
        return *W;
    }
    static std::vector<std::string> Items(const QComboBox& c) {
        std::vector<std::string> v;
        for (int i = 0; i < c.count(); ++i)
            v.push_back(c.itemText(i).toStdString());
        return v;
    }
    // The drawing's parcel list from a file of lines "KU;SK12;PC;;;;".
    void List(const std::string& lines) {
        LoadParcelList(lines);
        // The file is loaded before the refresh, so the window reads the new list and not the
        // previous one.
        W->RefreshList();
    }
    // Moves to the SQL page itself, so a test may call it from whichever page it left open. It
    // calls SpustitSql directly and then drains the queue before rows are read.
    void Run(const char* sql) {
        W->PageControl1->setCurrentIndex(5);
        W->SqlEdit->setPlainText(sql);
        W->SpustitSql();
        Drain();
    }
    // FindField gives -1 for a column the result lacks, and the loop then never starts. A missing
    // column therefore looks like a result without rows, so check the size where the difference
    // matters.
    std::vector<std::string> Column(const char* name) const {
        std::vector<std::string> v;
        const platform::TDataSet& d = W->DM1.TbHl;
        const int32_t f = d.FindField(name);
        for (int32_t r = 0; f >= 0 && r < d.RecordCount(); ++r)
            v.push_back(platform::FieldText(d.Value(r, f)));
        return v;
    }
    // sk, pc and pod are the parcel's group, number and subdivision: 2, 12, 346 is the parcel 2
    // 12/346 of the register. The returned number is the element that IsSelected takes.
    int32_t AddCentroid(uint8_t sk, int32_t pc, int32_t pod, TDPoint at) {
        return AddParcelCentroid(*Q->Repos(), MakeParCisVfkA(0, Ku, 0, 0, 0, pod, pc, sk), at);
    }
    // Moves the drawing's shared iterator i_St to the element, so do not call it in the middle of
    // a walk with i_St. ActObj is read only after the move succeeded; an element that is not found
    // gives false, the same as an unselected one.
    bool IsSelected(int32_t el) {
        TAbstractRepos& r = *Q->Repos();
        return r.GotoObj_(r.i_St, el) && (r.i_St.ActObj->ElIdx.eStat & 0x2);
    }
    // The parcel list texts repeat this number in their first column and AddCentroid puts it into
    // the parcel, so a change here must be made in those texts too.
    static constexpr int32_t Ku = 693936;
    // Open creates this feature in the catalogue and the label dialog's answer names it, so both
    // must use the same number.
    static constexpr uint16_t LabelFeature = 5;
    std::shared_ptr<TDgnEnLink> Link;
    TFEnHled1* W = nullptr;
};

// The two boxes are sorted differently: Chroboly is row 0 by name, but its number 009 is row 1 by
// number. Selecting in one box must therefore find the territory in the other, not copy the row
// index.
TEST_F(EnHled1WindowTest, TheBoxesOfferTheTerritoriesWithParcelFilesAndSelectTheChosenOne) {
    TFEnHled1& w = Open();
    EXPECT_EQ(Items(*w.CbKuJmeno), (std::vector<std::string>{"Chroboly", "Záhoří u Chrobol"}));
    EXPECT_EQ(Items(*w.CbKuPorCis), (std::vector<std::string>{"007", "009"}));
    EXPECT_EQ(w.CbKuPorCis->currentText(), "007") << "the link's territory";
    w.CbKuJmeno->setCurrentText("Chroboly");
    EXPECT_EQ(w.DM1.PorCis(), 9) << "the territory, not the municipality of the same name";
    EXPECT_EQ(w.CbKuPorCis->currentText(), "009");
    EXPECT_EQ(w.CbKuIdent->currentText(), "654205");
    EXPECT_EQ(w.windowTitle(), "Hledej parcelu KU=Chroboly  (009) - a.QYD");
    // The way back, from the number to the name, must work as well, without the boxes undoing each
    // other's choice.
    w.CbKuPorCis->setCurrentText("007");
    EXPECT_EQ(w.DM1.PorCis(), 7);
    EXPECT_EQ(w.CbKuJmeno->currentText(), "Záhoří u Chrobol");
}

TEST_F(EnHled1WindowTest, TheUpArrowStepsToThePreviousExistingParcel) {
    TFEnHled1& w = Open();
    w.edSkup->setText("2");
    w.edParc->setText("12");
    // setText does not emit textEdited in Qt, so the test emits it to stand for typing. The typed
    // number moves DbPaH to parcel 12, from which the arrow then steps.
    emit w.edParc->textEdited(w.edParc->text());
    EXPECT_EQ(w.DM1.DbPaH.AsString("PARCIS"), "12");
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(w.edParc, &up);
    EXPECT_EQ(w.edParc->text(), "3") << "2 3/0 comes before 2 12/345";
    EXPECT_EQ(w.edSkup->text(), "2");
    QApplication::sendEvent(w.edParc, &up);
    // The second step crosses a group border: the records run 1 7, 2 3/0, 2 12/345, so the group
    // box must change along with the number.
    EXPECT_EQ(w.edSkup->text(), "1");
    EXPECT_EQ(w.edParc->text(), "7");
}

TEST_F(EnHled1WindowTest, AnOwnersParcelsAreListedFromTheirTitleDeeds) {
    TFEnHled1& w = Open();
    w.PageControl1->setCurrentIndex(3);
    w.Edit1->setText("Novák");
    emit w.Edit1->textEdited(w.Edit1->text());
    Drain();
    std::vector<std::string> lines;
    for (int i = 0; i < w.LbParc->count(); ++i)
        lines.push_back(w.LbParc->item(i)->text().toStdString());
    // Two records of the same parcel 2 12/345 stay two lines, told apart by the last number.
    EXPECT_EQ(lines, (std::vector<std::string>{"2 12/345 0", "2 12/345 1"}));
    EXPECT_TRUE(w.BtnZobraz1->isEnabled());
}

TEST_F(EnHled1WindowTest, QueriesAndTheValuationOverviewFillTheResult) {
    TFEnHled1& w = Open();
    w.PageControl1->setCurrentIndex(5);
    EXPECT_EQ(w.SqlEdit->toPlainText(), "SELECT * FROM \"NYSPA007\"");
    // The remark after the query must not disturb it: the three rows with PARCIS 12 still come
    // back.
    w.SqlEdit->setPlainText("SELECT PARCIS, VYMERA FROM NYSPA007 WHERE PARCIS = 12 -- HIDE: vymera");
    w.SpustitSql();
    EXPECT_EQ(w.PanDole->text(), "3");
    std::string error;
    // Catches the message in a string, so the test can check that a refusal was reported.
    w.ShowError = [&](const std::string& t) { error = t; };
    w.SqlEdit->setPlainText("DELETE FROM NYSPA007");
    w.SpustitSql();
    EXPECT_FALSE(error.empty()) << "statements that change the folder are refused";
    // A refused statement also empties the result; the three rows of the query before it must not
    // stay on show as if they were its answer.
    EXPECT_EQ(w.PanDole->text(), "0");
    w.SqlEdit->setPlainText("-- a\n   \n-- b");
    w.SpustitSql();
    EXPECT_TRUE(w.SqlEdit->toPlainText().isEmpty()) << "a text of comments runs nothing";

    // Both boxes are set before the action is triggered, since the action writes the SQL text from
    // them: the filter gives the DRUHPOZ condition and the sort gives the ORDER BY.
    w.CbFiltr->setCurrentIndex(1);
    w.CbSort->setCurrentIndex(1);
    w.acVlastnici->trigger();
    const std::string owners = w.SqlEdit->toPlainText().toStdString();
    EXPECT_NE(owners.find("\nAND DRUHPOZ=13\n"), std::string::npos) << owners;
    EXPECT_NE(owners.find("ORDER BY LVCIS,NAZEV,PARSKUP,PARCIS,PARPOD"), std::string::npos) << owners;

    w.PageControl1->setCurrentIndex(6);
    EXPECT_TRUE(w.RbBon0->isEnabled()) << "the folder has its price table";
    // The two fields bound the range of title deeds, here 10 to 12.
    w.edBonLV1->setText("10");
    w.edBonLV2->setText("12");
    w.SpustitBonity();
    EXPECT_NE(w.PanDole->text(), "0");
}

// The parcel list keeps its parcels (+) or the others (-), under " dle seznamu" in the list's order; the
// land parcel 2 3/0 of land kind 13 is the building parcel 3 of the drawing.
TEST_F(EnHled1WindowTest, TheParcelListFiltersTheResult) {
    TFEnHled1& w = Open();
    w.PageControl1->setCurrentIndex(5);
    EXPECT_FALSE(w.CBxSezParcel->isEnabled()) << "no parcel list yet";
    // Parcel 99 has no row in the table. It still counts in the "(3)" of the label, but the
    // filtered result holds just 7 and 3.
    List("693936;1;7;;;;\r\n693936;1;99;;;;\r\n693936;1;3;;;;\r\n");
    ASSERT_TRUE(w.CBxSezParcel->isEnabled());
    EXPECT_EQ(w.LabSezPC->text(), "(3)");
    w.CBxSezParcel->setChecked(true);
    ASSERT_TRUE(w.CBxDleSezParc->isVisibleTo(&w)) << "shown with the list filter and +";
    const char* sql = "SELECT * FROM NYSPA007 ORDER BY PARCIS";
    // The same SQL runs again after each switch, so a different result can come only from the
    // switch.
    Run(sql);
    EXPECT_EQ(Column("PARCIS"), (std::vector<std::string>{"3", "7"})) << "the query's order";
    // The column RecNo_ belongs to the list order; without it the result keeps the columns of the
    // query.
    EXPECT_EQ(w.DM1.TbHl.FindField("RecNo_"), -1);
    w.CBxDleSezParc->setChecked(true);
    Run(sql);
    EXPECT_EQ(Column("PARCIS"), (std::vector<std::string>{"7", "3"})) << "the list's order";
    const std::vector<std::string> recNo = Column("RecNo_");
    ASSERT_EQ(recNo.size(), 2u);
    // The numbers must rise along the rows; their exact values are left open.
    EXPECT_LT(std::stoi(recNo[0]), std::stoi(recNo[1]));
    EXPECT_EQ(w.PanDole->text(), "2");

    // The click turns + into -. Of the table's five rows the list takes 3 and 7, which leaves the
    // three of parcel 12.
    w.TBSeznam->click();
    EXPECT_FALSE(w.CBxDleSezParc->isVisibleTo(&w)) << "no list order for the rows outside the list";
    Run(sql);
    EXPECT_EQ(Column("PARCIS"), (std::vector<std::string>{"12", "12", "12"})) << "only the unlisted parcels";
}

// A rectangle of the map keeps the rows whose parcels have a centroid inside it (+) or not (-).
TEST_F(EnHled1WindowTest, TheWindowFiltersTheResult) {
    TFEnHled1& w = Open();
    AddCentroid(1, 7, 0, {5, 5});
    AddCentroid(2, 12, 346, {50, 50});
    Drain();
    // The rectangle reaches the window as a bus message carrying a TDRect. The centroid of 1 7 at
    // 5,5 lies inside it, that of 2 12/346 at 50,50 outside.
    platform::MessageBus().SendToAllForms(GDM_FENCESET, 1, TDRect{0, 0, 10, 10});
    ASSERT_TRUE(w.CbxOkno->isEnabled());
    w.CbxOkno->setChecked(true);
    const char* sql = "SELECT * FROM NYSPA007 ORDER BY PARCIS, PARPOD";
    Run(sql);
    EXPECT_EQ(Column("PARCIS"), std::vector<std::string>{"7"});
    w.TBvyberOkno->click();
    Run(sql);
    // Parcels without a centroid, such as 3 and 12/345, count as not inside. The one row of + and
    // the four of - thus add up to the five of the unfiltered query.
    EXPECT_EQ(Column("PARCIS"), (std::vector<std::string>{"3", "12", "12", "12"}));
    w.CbxOkno->setChecked(false);
    Run(sql);
    EXPECT_EQ(Column("PARCIS").size(), 5u);
}

// The valuation overview keeps the parcels whose link value an element inside the window carries.
TEST_F(EnHled1WindowTest, TheWindowFiltersTheValuationOverview) {
    TFEnHled1& w = Open();
    // Both centroids belong to parcel number 12 and differ in the subdivision, so the filter must
    // compare the whole parcel and not just PARCIS.
    AddCentroid(2, 12, 346, {5, 5});
    AddCentroid(2, 12, 345, {50, 50});
    Drain();
    platform::MessageBus().SendToAllForms(GDM_FENCESET, 1, TDRect{0, 0, 10, 10});
    w.CbxOkno->setChecked(true);
    w.PageControl1->setCurrentIndex(6);
    w.RbBon1->setChecked(true);
    w.edBonLV1->setText("10");
    w.edBonLV2->setText("12");
    w.SpustitBonity();
    EXPECT_EQ(Column("PARPOD"), std::vector<std::string>{"346"});
    w.CbxOkno->setChecked(false);
    w.SpustitBonity();
    // The same deed range gives four rows without the window, so the single row above is the
    // filter's work.
    EXPECT_EQ(Column("PARPOD").size(), 4u);
}

// "Hledej ve výsledku dotazu" finds from the first record, F3 from the next; "Filtrovat" shows the rows whose
// value begins with the bar's text and their count, and unchecked all of them again.
TEST_F(EnHled1WindowTest, TheResultIsSearchedAndFiltered) {
    TFEnHled1& w = Open();
    // The order fixes the row numbers used below: 0 is parcel 3, 1 is parcel 7, 2 and 3 are 12/345
    // and 4 is 12/346.
    Run("SELECT PARCIS, PARPOD, VYMERA FROM NYSPA007 ORDER BY PARCIS, PARPOD, VYMERA");
    ASSERT_TRUE(w.SpButHledDB->isVisibleTo(&w));
    w.FindDialog = [](TFEnHled1&) { return std::make_optional(std::make_pair(std::string("12"), std::string("PARCIS"))); };
    w.HledejVeVysledku(false);
    EXPECT_EQ(w.LabHled->text(), "V PARCIS hledám \"12\"");
    EXPECT_EQ(w.DBGrid3->currentIndex().row(), 2);
    w.HledejVeVysledku(true);
    EXPECT_EQ(w.DBGrid3->currentIndex().row(), 3) << "F3 goes on from the record found";
    // An empty column name searches all columns, so "15" is found in the area 1500.
    w.FindDialog = [](TFEnHled1&) { return std::make_optional(std::make_pair(std::string("15"), std::string())); };
    w.HledejVeVysledku(false);
    EXPECT_EQ(w.LabHled->text(), "Všude hledám \"15\"") ;
    EXPECT_EQ(w.DBGrid3->currentIndex().row(), 3) << "VYMERA 1500";

    ASSERT_TRUE(w.ChBxFiltr->isVisibleTo(&w));
    w.ChBxFiltr->setChecked(true);
    EXPECT_TRUE(w.FilterBar->isVisibleTo(&w));
    // The bar's edits are numbered from 0 in column order, so "Filtr1" belongs to PARPOD. The text
    // 34 matches 345 twice and 346 once, which makes the count 3.
    auto* parpod = w.FilterBar->findChild<QLineEdit*>("Filtr1");
    ASSERT_NE(parpod, nullptr);
    parpod->setText("34");
    emit parpod->textEdited(parpod->text());
    EXPECT_EQ(w.PanDole->text(), "3");
    EXPECT_TRUE(w.DBGrid3->isRowHidden(0));
    // The typed text is not erased first: unchecking alone must bring back all five rows.
    w.ChBxFiltr->setChecked(false);
    EXPECT_EQ(w.PanDole->text(), "5");
    EXPECT_FALSE(w.DBGrid3->isRowHidden(0));
}

// "Vyber ve QYD" selects every centroid of the result's parcels in one batch, "-" unselects; "Popisy QYD"
// writes the composed label at each centroid, moved by the offsets at the map scale.
TEST_F(EnHled1WindowTest, TheResultsParcelsAreSelectedAndLabelledInTheDrawing) {
    TFEnHled1& w = Open();
    // Two centroids carry the same parcel, so one row of the result must select two elements. The
    // third, of parcel 1 7, shows that nothing else is touched.
    const int32_t a = AddCentroid(2, 12, 346, {5, 5}), b = AddCentroid(2, 12, 346, {25, 5});
    const int32_t other = AddCentroid(1, 7, 0, {5, 25});
    int notices = 0;
    const platform::TReceiverId listen = platform::MessageBus().Register([&](platform::TMessage& m) {
        notices += m.Msg == 1345;
    });
    Run("SELECT * FROM NYSPA007 WHERE PARCIS = 12 AND PARPOD = 346");
    ASSERT_TRUE(w.fnVyberVeQYD->isEnabled());
    w.VyberVeQyd();
    Drain();
    // Unregistered before the second run, so the count covers the first selection alone, and the
    // bus keeps no lambda that refers to a local of this test.
    platform::MessageBus().Unregister(listen);
    EXPECT_TRUE(IsSelected(a));
    EXPECT_TRUE(IsSelected(b));
    EXPECT_FALSE(IsSelected(other));
    EXPECT_EQ(notices, 1) << "one bracket";
    // Counts the selected elements, not the rows: the query gives one row.
    EXPECT_EQ(w.LabSel->text(), "(2)");
    w.TBVyberTyp->click();
    w.VyberVeQyd();
    EXPECT_FALSE(IsSelected(a)) << "\"-\" unselects";

    ASSERT_TRUE(w.fnPopisyQYD->isVisible());
    w.LabelDialog = [](TFEnHled1&, TMemRec& items, TSelDbCollPar& par) { return LvAreaLabel(items, par, LabelFeature); };
    TAbstractRepos& r = *Q->Repos();
    r.Hdr0.TypCentr = 0; // centroid elements carry the parcels
    w.PopisyQyd();
    std::vector<std::pair<std::string, TDPoint>> texts;
    // Walks the texts on all levels and without limits, so a label written at a wrong place would
    // be collected too.
    r.StartObjInKatTyp(NoLimits(), true, r.i_St, ElemTypes({17}), TLvl_Set().set());
    while (r.NextObjekt(r.i_St))
        texts.emplace_back(r.i_St.ActObj->ElTxt(), r.i_St.ActObj->XYD());
    ASSERT_EQ(texts.size(), 2u) << "one at each centroid of the parcel";
    // Turns millimetres on the map into drawing units. With a map scale of 1000 the factor is 1,
    // and the label of the centroid 5,5 lands at X 7, Y 4: the vertical offset goes to X, the
    // horizontal one to Y.
    const double scale = r.MapScale() / 1000.0;
    for (const auto& [text, at] : texts) {
        EXPECT_EQ(text, "LV 12\r99");
        EXPECT_NEAR(at.Y, 5 - 1 * scale, 1e-6);
    }
    // Both centroids have Y 5, so Y is checked for each label. Their X differs and the order of
    // the walk is not fixed, so the smaller X is taken, which belongs to the centroid at 5.
    EXPECT_NEAR(std::min(texts[0].second.X, texts[1].second.X), 5 + 2 * scale, 1e-6);
}

// "Spustit SQL", "Uložit SQL" and "Vymazat SQL" need text, cut and copy a selection, undo a history.
TEST_F(EnHled1WindowTest, TheEditorsCommandsFollowItsText) {
    TFEnHled1& w = Open();
    w.PageControl1->setCurrentIndex(5);
    w.SqlEdit->clear();
    for (QAction* a : {w.acSpustit, w.fnSqlSave, w.fnSqlClear, w.fnCut, w.fnCopy})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // insertPlainText keeps the undo history, while setPlainText would reset it and leave nothing
    // for fnUndo to undo.
    w.SqlEdit->insertPlainText("SELECT 1");
    EXPECT_TRUE(w.acSpustit->isEnabled() && w.fnSqlSave->isEnabled() && w.fnSqlClear->isEnabled());
    EXPECT_TRUE(w.fnUndo->isEnabled());
    EXPECT_FALSE(w.fnCopy->isEnabled()) << "nothing selected";
    w.SqlEdit->selectAll();
    EXPECT_TRUE(w.fnCut->isEnabled() && w.fnCopy->isEnabled());
    w.fnSqlClear->trigger();
    EXPECT_TRUE(w.SqlEdit->toPlainText().isEmpty());
    EXPECT_FALSE(w.acSpustit->isEnabled());
}

// "Tisk výsledku" waits for a table printer; bound, it prints the valuation overview with its footer.
TEST_F(EnHled1WindowTest, ThePrinterReceivesTheValuationFooter) {
    TFEnHled1& w = Open();
    Run("SELECT * FROM NYSPA007");
    EXPECT_FALSE(w.fnGridTisk->isEnabled()) << "no table printer";
    std::vector<std::string> footers;
    ResultOutputPort().Print = [&](QWidget* form, platform::TDataSet& d, const std::string& footer) {
        EXPECT_EQ(form, &w);
        EXPECT_EQ(&d, &w.DM1.TbHl);
        footers.push_back(footer);
    };
    // The query is repeated once the printer is bound, and the action is expected to be enabled
    // after this new result.
    Run("SELECT * FROM NYSPA007");
    ASSERT_TRUE(w.fnGridTisk->isEnabled());
    w.fnGridTisk->trigger();
    w.PageControl1->setCurrentIndex(6);
    w.edBonLV1->setText("10");
    w.edBonLV2->setText("12");
    w.SpustitBonity();
    ASSERT_TRUE(w.fnGridTisk->isEnabled());
    w.fnGridTisk->trigger();
    // The two entries show that each trigger printed once: the plain query with an empty footer,
    // then the valuation with its totals.
    EXPECT_EQ(footers, (std::vector<std::string>{
                           "", "CISLV:Label=CELKEM;PARSKUP:Expr=COUNT();Vymera:Expr=SUM(VYMERA);CenaBon:Expr=Sum(CenaBon)"}));
}

} // namespace
} // namespace tarvo::test
