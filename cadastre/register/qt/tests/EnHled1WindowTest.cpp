// The register search window of a register link over the register folder written in the test, for a work
// drawing under edit in the main window: the territory boxes, the owner's parcels, SQL and the
// soil-valuation overview into the result grid.
#include "cadastre/register/qt/EnHled1.h"

#include "cadastre/register/DmEnDat.h"
#include "cadastre/register/EnLinks.h"
#include "cadastre/register/tests/EnFolderFixture.h"
#include "tools/tests/ToolFixture.h"

#include <QApplication>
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

class EnHled1WindowTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        BindDbfCodePages();
        BindEnHled1Window();
    }
    void TearDown() override {
        Link.reset();
        Drain();
        EnLinkWindows() = {};
        platform::SetDbfCodecFinder({});
        ToolTest::TearDown();
    }
    TFEnHled1& Open() {
        Start();
        WriteEnFolder(Root.Dir("okres"));
        Link = std::make_shared<TDgnEnLink>(Q, 0, 1);
        Link->SetDbPath(Root.Path + "/okres");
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
    std::shared_ptr<TDgnEnLink> Link;
    TFEnHled1* W = nullptr;
};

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
    w.CbKuPorCis->setCurrentText("007");
    EXPECT_EQ(w.DM1.PorCis(), 7);
    EXPECT_EQ(w.CbKuJmeno->currentText(), "Záhoří u Chrobol");
}

TEST_F(EnHled1WindowTest, TheUpArrowStepsToThePreviousExistingParcel) {
    TFEnHled1& w = Open();
    w.edSkup->setText("2");
    w.edParc->setText("12");
    emit w.edParc->textEdited(w.edParc->text());
    EXPECT_EQ(w.DM1.DbPaH.AsString("PARCIS"), "12");
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(w.edParc, &up);
    EXPECT_EQ(w.edParc->text(), "3") << "2 3/0 comes before 2 12/345";
    EXPECT_EQ(w.edSkup->text(), "2");
    QApplication::sendEvent(w.edParc, &up);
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
    EXPECT_EQ(lines, (std::vector<std::string>{"2 12/345 0", "2 12/345 1"}));
    EXPECT_TRUE(w.BtnZobraz1->isEnabled());
}

TEST_F(EnHled1WindowTest, QueriesAndTheValuationOverviewFillTheResult) {
    TFEnHled1& w = Open();
    w.PageControl1->setCurrentIndex(5);
    EXPECT_EQ(w.SqlEdit->toPlainText(), "SELECT * FROM NYSPA007");
    w.SqlEdit->setPlainText("SELECT PARCIS, VYMERA FROM NYSPA007 WHERE PARCIS = 12 -- HIDE: vymera");
    w.SpustitSql();
    EXPECT_EQ(w.PanDole->text(), "3");
    std::string error;
    w.ShowError = [&](const std::string& t) { error = t; };
    w.SqlEdit->setPlainText("DELETE FROM NYSPA007");
    w.SpustitSql();
    EXPECT_FALSE(error.empty()) << "statements that change the folder are refused";
    EXPECT_EQ(w.PanDole->text(), "0");

    w.CbFiltr->setCurrentIndex(1);
    w.CbSort->setCurrentIndex(1);
    w.acVlastnici->trigger();
    const std::string owners = w.SqlEdit->toPlainText().toStdString();
    EXPECT_NE(owners.find("\nAND DRUHPOZ=13\n"), std::string::npos) << owners;
    EXPECT_NE(owners.find("ORDER BY LVCIS,NAZEV,PARSKUP,PARCIS,PARPOD"), std::string::npos) << owners;

    w.PageControl1->setCurrentIndex(6);
    EXPECT_TRUE(w.RbBon0->isEnabled()) << "the folder has its price table";
    w.edBonLV1->setText("10");
    w.edBonLV2->setText("12");
    w.SpustitBonity();
    EXPECT_NE(w.PanDole->text(), "0");
}

} // namespace
} // namespace tarvo::test
