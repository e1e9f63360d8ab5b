// The line-type change tool through command 114 of the real command table, on a drawing under edit.
#include "appearance/qt/EditLine.h"

#include "appearance/qt/LyxFeat1.h"
#include "store/tests/CatalogueBuilder.h"
#include "shell/app/UActLst_Qt.h" // TCmdQActions
#include "tools/tests/ToolFixture.h"

#include <QCheckBox>
#include <QSpinBox>
#include <QTabWidget>

namespace tarvo::test {
namespace {

// Numbered densely, as the store's feature sets take them.
constexpr uint16_t Parcela = 1, ParcelaPk = 2, ParcelaBudova = 3, ParcelaNova = 4, ParcelaPuvodni = 5,
                   ParcelaPkNova = 6, Bonita = 7, BonitaJina = 8, BonitySh = 9;

std::vector<TFeatureRec> Catalogue(bool bonitySh) {
    std::vector<TFeatureRec> f{Described(Parcela, Fea_Line, "Parcela", 1, 32),
                               Described(ParcelaPk, Fea_Line, "Parcela PK", 1, 32 + 64),
                               Described(ParcelaBudova, Fea_Line, "Parcela budova", 1, (1u << 16) | 32),
                               Described(ParcelaNova, Fea_Line, "Parcela nová", 1, (32u << 16) | 32),
                               Described(ParcelaPuvodni, Fea_Line, "Parcela původní", 1, (512u << 16) | 32),
                               Described(ParcelaPkNova, Fea_Line, "Parcela PK nová", 1, (32u << 16) | 96),
                               Described(Bonita, Fea_Line, "Bonita", 3),
                               Described(BonitaJina, Fea_Line, "Bonita jiná", 3)};
    if (bonitySh)
        f.push_back(Described(BonitySh, Fea_Line, "Bonity_Sh", 3));
    return f;
}

struct TStoredLine {
    uint16_t Idf;
    bool Cancelled;
    bool operator==(const TStoredLine&) const = default;
};

class EditLineTest : public ToolTest {
protected:
    TCmdEventWindow* Target() const override { return Win<TFEditLine>(TWinClass::TFEditLine); }
    // A line of the feature drawn (taken over from VFK data), command 114 running.
    TFEditLine& Opened(uint16_t idf, bool vfk = false, bool bonitySh = false) {
        Start(true, Catalogue(bonitySh));
        Run(TCmd::fnLyxPline);
        Features().SelectIdf(idf);
        Click({2, 28});
        Click({20, 28});
        Fed(GDM_ACCEPT);
        Run(TCmd::fnLyxPline);
        TAbstractRepos& r = *Q->Repos();
        EXPECT_TRUE(r.GotoObj_(r.St, LastOf(115)));
        EXPECT_EQ(r.St.ActObj->IdfEl(), idf);
        if (vfk) {
            r.St.ActObj->eh().EFlag |= EFlagVfk;
            r.St.ActObj->ElStat |= esHead;
            r.SaveElement(*r.St.ActObj, true);
            r.SetModEditVFK(true);
        }
        EXPECT_TRUE(Main->Actions().Fn(TCmd::fnLyxEdLine)->isEnabled()) << "built, with a drawing under edit";
        return Started();
    }
    TFEditLine& Started() {
        Run(TCmd::fnLyxEdLine);
        TFEditLine* t = Win<TFEditLine>(TWinClass::TFEditLine);
        EXPECT_TRUE(t && t->isVisible()) << "command 114 shows the tool";
        return *t;
    }
    TLyxFeatWindow& Features() { return *dynamic_cast<TLyxFeatWindow*>(Q->LyxFeat()); }
    std::vector<TStoredLine> Stored() {
        std::vector<TStoredLine> lines;
        ForStored(
            ElemTypes({115}),
            [&](const TElemObj& el) { lines.push_back({el.IdfEl(), (el.eh().EFlag & EFlagVfkZrus) != 0}); });
        return lines;
    }
    int32_t Stat() const { return MainPom().aC.Stat; }
    // A key in the map as the main window hears it.
    void MapKey(uint16_t key) {
        platform::MessageBus().Post(Main->Receiver(), GDM_MAPKEY, key, platform::TShiftState{});
        Drain();
    }
};

// Only "Změnit" of the type and not "Všechny hrany": the picked edge alone takes the type, the element's
// own type too when that edge is the first one.
TEST_F(EditLineTest, TheTypeGoesToThePickedEdgeOnly) {
    Start(true, Catalogue(false));
    Run(TCmd::fnLyxPline);
    for (const TDPoint p : {TDPoint{2, 28}, TDPoint{10, 28}, TDPoint{10, 20}})
        Click(p);
    Fed(GDM_ACCEPT);
    Run(TCmd::fnLyxPline);
    const int64_t n = LastOf(115);
    const TElemObj* el = nullptr;
    auto line = [&]() -> const TElemObj& {
        TAbstractRepos& r = *Q->Repos();
        EXPECT_TRUE(r.GotoObj_(r.wSt, n));
        el = r.wSt.ActObj.get();
        return *el;
    };
    const uint16_t before0 = line().GetLineAtr(0).stc, beforeHead = line().dh().PenS;
    TFEditLine& t = Started();
    EXPECT_EQ(t.windowTitle().toStdString(), "Změna typu línie");
    t.cbxZmTyp->click();
    t.edTc->setValue(7);
    Click({10, 24});
    EXPECT_EQ(Stat(), 1) << "the first click picks";
    EXPECT_EQ(t.ActHrana, 1);
    EXPECT_EQ(t.windowTitle().toStdString(), platform::Format("Lvl=%d ElInd=%d Hrana=2/2",
                                                              {int(Q->Repos()->ActFeat->ELVL()), int(n)}));
    Click({10, 24});
    EXPECT_EQ(Stat(), 0) << "the second applies";
    EXPECT_EQ(line().GetLineAtr(1).stc & 0xFF, 7);
    EXPECT_EQ(line().GetLineAtr(0).stc, before0);
    EXPECT_EQ(line().dh().PenS, beforeHead) << "not the first edge: the element's own type stays";
    Click({6, 28});
    Click({6, 28});
    EXPECT_EQ(line().GetLineAtr(0).stc & 0xFF, 7);
    EXPECT_EQ(line().dh().PenS, 7);
}

// "Všechny hrany" with the type box: every edge takes the type, the element its type and width both.
TEST_F(EditLineTest, AllEdgesTakeTheType) {
    TFEditLine& t = Opened(Parcela);
    t.cbxZmTyp->click();
    t.cbxAll->click();
    t.edTc->setValue(7);
    t.edSc->setValue(3);
    Click({10, 28});
    ASSERT_EQ(Stat(), 1);
    Click({10, 28});
    TAbstractRepos& r = *Q->Repos();
    ASSERT_TRUE(r.GotoObj_(r.wSt, LastOf(115)));
    const TElemObj& el = *r.wSt.ActObj;
    for (int32_t i = 0; i < el.nVertex(); ++i)
        EXPECT_EQ(el.GetLineAtr(i).stc & 0xFF, 7) << i;
    EXPECT_EQ(el.dh().PenS, 7);
    EXPECT_EQ(el.dh().PenW, 3);
}

// Page "Další vlast": "&Budova" ticked finds the boundary with the building and gives it to the line.
TEST_F(EditLineTest, DalsiVlastAddsTheBuilding) {
    TFEditLine& t = Opened(Parcela);
    t.Pages->setCurrentIndex(ElDalsi);
    Click({10, 28});
    ASSERT_EQ(Stat(), 1);
    EXPECT_EQ(t.LabNovy4->text().toStdString(), " Parcela") << "nothing ticked: the line's own feature";
    t.CbxDalsi[0]->click();
    EXPECT_EQ(t.nIDF, ParcelaBudova);
    EXPECT_EQ(t.LabNovy4->text().toStdString(), " Parcela budova");
    Click({10, 28});
    EXPECT_EQ(Stat(), 0);
    EXPECT_EQ(Stored(), (std::vector<TStoredLine>{{ParcelaBudova, false}}));
}

// Page "Jen parc" on a boundary with "&Budova": the new mark is given and the building goes.
TEST_F(EditLineTest, JenParcDropsTheBuilding) {
    TFEditLine& t = Opened(ParcelaBudova);
    t.Pages->setCurrentIndex(ElJenParc);
    Click({10, 28});
    ASSERT_EQ(Stat(), 1);
    EXPECT_TRUE(t.CbxJenParc[JpNovaKN]->isEnabled());
    EXPECT_FALSE(t.CbxJenParc[JpZrusPK]->isEnabled());
    t.CbxJenParc[JpZrusKN]->click();
    t.CbxJenParc[JpNovaKN]->click();
    EXPECT_FALSE(t.CbxJenParc[JpZrusKN]->isChecked()) << "the pair unticks";
    MapKey(113); // F2
    EXPECT_EQ(Stat(), 0);
    EXPECT_EQ(Stored(), (std::vector<TStoredLine>{{ParcelaNova, false}}));
}

// Page "+PK" takes only boundaries without the coincidence; a plain one gets it.
TEST_F(EditLineTest, PlusPkAddsTheCoincidenceOnly) {
    TFEditLine& t = Opened(ParcelaPk);
    t.Pages->setCurrentIndex(ElPlusPK);
    Click({10, 28});
    EXPECT_EQ(Stat(), 0) << "a coincident boundary is not offered";
    Click({10, 28});
    EXPECT_EQ(Stored(), (std::vector<TStoredLine>{{ParcelaPk, false}}));
}

// In VFK edit mode a registered boundary stays as "Pů&vodní hranice", the changed one is added as "&Nová KN".
TEST_F(EditLineTest, AVfkBoundaryKeepsItsFormerLine) {
    TFEditLine& t = Opened(Parcela, true);
    t.Pages->setCurrentIndex(ElPlusPK);
    Click({10, 28});
    ASSERT_EQ(Stat(), 1);
    Click({10, 28});
    EXPECT_EQ(Stat(), 0);
    EXPECT_EQ(Stored(), (std::vector<TStoredLine>{{ParcelaPuvodni, false}, {ParcelaPkNova, false}}));
}

// A soil-quality boundary in VFK edit mode changed to another feature: the lines read back.
class EditLineSoilTest : public EditLineTest, public ::testing::WithParamInterface<bool> {};

// Its former line becomes "Bonity_Sh" when the catalogue has it, otherwise the line is replaced.
TEST_P(EditLineSoilTest, TheFormerLineStaysAsBonityShWhenThereIsOne) {
    const bool bonitySh = GetParam();
    TFEditLine& t = Opened(Bonita, true, bonitySh);
    t.cbxZmFeat->click();
    Click({10, 28});
    ASSERT_EQ(Stat(), 1);
    Features().SelectIdf(BonitaJina);
    EXPECT_EQ(Q->Repos()->ActFeat->EIDF(), BonitaJina);
    Click({10, 28});
    EXPECT_EQ(Stat(), 0);
    if (bonitySh)
        EXPECT_EQ(Stored(), (std::vector<TStoredLine>{{BonitySh, false}, {BonitaJina, false}}));
    else
        EXPECT_EQ(Stored(), (std::vector<TStoredLine>{{Bonita, true}, {BonitaJina, false}}));
}
INSTANTIATE_TEST_SUITE_P(Catalogue, EditLineSoilTest, ::testing::Bool());

// '3' in the map: the boundary line type "Hranice neznatelná" (12) in the feature window and the tool.
TEST_F(EditLineTest, AKeyInTheMapSetsTheBoundaryLineType) {
    TFEditLine& t = Opened(Parcela);
    MapKey('3');
    auto* f = dynamic_cast<TFLyxFeat*>(Q->LyxFeat());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Model().ActLs(), 12);
    EXPECT_EQ(t.edTc->value(), 12);
    EXPECT_EQ(int(Q->Repos()->ActFeat->LPenS()), 12);
}

// 'Q' abandons the edit; nothing is written.
TEST_F(EditLineTest, QAbandonsTheEdit) {
    TFEditLine& t = Opened(Parcela);
    t.Pages->setCurrentIndex(ElJenParc);
    Click({10, 28});
    ASSERT_EQ(Stat(), 1);
    t.CbxJenParc[JpNovaKN]->click();
    MapKey('Q');
    EXPECT_EQ(Stat(), 0);
    EXPECT_EQ(Q->Repos()->EdObj, nullptr);
    EXPECT_EQ(t.windowTitle().toStdString(), "Změna typu línie");
    EXPECT_EQ(Stored(), (std::vector<TStoredLine>{{Parcela, false}}));
}

// Without a catalogue only "Typ linie" is offered, with the level instead of the feature; the level box
// gives the line the level of the field.
TEST_F(EditLineTest, WithoutCatalogueTheLevelChanges) {
    Start(false);
    const int64_t n = DrawLine({2, 28}, {20, 28});
    TFEditLine& t = Started();
    for (int32_t page = ElJenParc; page < EditLinePageCount; ++page)
        EXPECT_FALSE(t.Pages->isTabVisible(page)) << page;
    EXPECT_TRUE(t.PanLvl->isVisibleTo(&t));
    EXPECT_FALSE(t.PanFeat->isVisibleTo(&t));
    t.cbxZmLvl->click();
    t.oeLvl->setValue(5);
    Click({10, 28});
    ASSERT_EQ(Stat(), 1);
    Click({10, 28});
    EXPECT_EQ(Stat(), 0);
    TAbstractRepos& r = *Q->Repos();
    ASSERT_TRUE(r.GotoObj_(r.wSt, n));
    EXPECT_EQ(r.wSt.ActObj->LvlEl(), 5);
}

} // namespace
} // namespace tarvo::test
