// The feature-type window over a drawing under edit, reached through the line tool of the real command table.
#include "appearance/qt/LyxFeat1.h"

#include "store/tests/CatalogueBuilder.h"
#include "tools/tests/ToolFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

namespace tarvo::test {
namespace {

class LyxFeatWindowTest : public ToolTest {
protected:
    TFLyxFeat& Opened() {
        Start(true,
              {Described(10, Fea_Line, "Parcela", 1, 32), Described(12, Fea_Line, "Zjednodušená", 1, 64),
               Described(100, Fea_Line, "Plot", 2, 0), Described(101, Fea_Line, "Mez", 3, 0)});
        Run(TCmd::fnLyxPline);
        QTest::mouseClick(Tool()->PanelVyber, Qt::LeftButton);
        auto* f = dynamic_cast<TFLyxFeat*>(Q->LyxFeat());
        EXPECT_NE(f, nullptr) << "the drawing's feature window";
        EXPECT_TRUE(f && f->Showing()) << "the tool's feature panel opens it";
        return *f;
    }
};

// A row of "Další KN" clicked: the tool hears of it and the stored line carries that feature.
TEST_F(LyxFeatWindowTest, ARowClickedIsTheStoredLinesFeature) {
    TFLyxFeat& f = Opened();
    EXPECT_EQ(f.windowTitle().toStdString(), "10:Parcela");
    f.Pages()->setCurrentIndex(PgDalsi);
    QListWidget* l = f.List(PgDalsi);
    ASSERT_EQ(l->count(), 2);
    EXPECT_EQ(l->item(0)->text().toStdString(), "Mez");
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
    EXPECT_EQ(f.windowTitle().toStdString(), "100:Plot");
    EXPECT_EQ(Tool()->ActIDF(), 100) << "message 1246 reached the tool";
    // The arrow keys choose as a click does.
    QTest::keyClick(l, Qt::Key_Up);
    EXPECT_EQ(f.windowTitle().toStdString(), "101:Mez");
    EXPECT_EQ(Tool()->ActIDF(), 101);
    QTest::keyClick(l, Qt::Key_Down);
    EXPECT_EQ(Tool()->ActIDF(), 100);
    Click({10, 10});
    Click({20, 10});
    Fed(GDM_ACCEPT);
    Run(TCmd::fnLyxPline);
    std::vector<uint16_t> idf;
    ForStored(ElemTypes({115, 121}), [&](const TElemObj& el) { idf.push_back(el.IdfEl()); });
    EXPECT_EQ(idf, std::vector<uint16_t>{100});
}

// The tool hidden, the window hides and a later choice reaches neither the tool nor the store.
TEST_F(LyxFeatWindowTest, AHiddenToolHearsNoMoreOfTheWindow) {
    TFLyxFeat& f = Opened();
    EXPECT_EQ(Tool()->ActIDF(), 10);
    Tool()->hide();
    EXPECT_FALSE(f.Showing());
    EXPECT_EQ(f.SelectIdf(100), 100);
    EXPECT_EQ(Tool()->ActIDF(), 10) << "no 1246 to the hidden tool";
    EXPECT_EQ(Q->Repos()->ActFeat->EIDF(), 10) << "the store's active feature stays";
}

// The boundary level's rules show in the controls.
TEST_F(LyxFeatWindowTest, TheControlsFollowTheBoundaryLevel) {
    TFLyxFeat& f = Opened();
    f.Parcely()->PolohopisButton(PolZjedParc)->click();
    EXPECT_EQ(f.windowTitle().toStdString(), "12:Zjednodušená");
    EXPECT_FALSE(f.Parcely()->PropertyBox(BoxNovaKN)->isEnabled());
    EXPECT_FALSE(f.Parcely()->SoubehBox()->isEnabled());
    EXPECT_EQ(f.Model().ActLs(), 12);
    EXPECT_EQ(f.Parcely()->LsGroup()->title().toStdString(), "Hranice neznatelná");
    f.Parcely()->PolohopisButton(5)->click();
    EXPECT_TRUE(f.Parcely()->PropertyBox(BoxNovaKN)->isEnabled());
    EXPECT_EQ(f.Model().ActLs(), 1);
    EXPECT_EQ(Q->Repos()->ActFeat->EIDF(), 10) << "the store's active feature";
}

// '3' in the map while the line tool runs: the window's boundary line type "Hranice neznatelná" (12), which
// the tool hears of with the feature.
TEST_F(LyxFeatWindowTest, AKeyInTheMapSetsTheBoundaryLineType) {
    TFLyxFeat& f = Opened();
    Fed(GDM_KEYDOWN, '3');
    EXPECT_EQ(f.Model().LsItem(), 3);
    EXPECT_EQ(f.Model().ActLs(), 12);
    EXPECT_EQ(f.Parcely()->LsGroup()->title().toStdString(), "Hranice neznatelná");
    EXPECT_EQ(int(Q->Repos()->ActFeat->LPenS()), 12) << "the tool's active line type";
}

} // namespace
} // namespace tarvo::test
