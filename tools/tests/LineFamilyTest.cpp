#include "ToolFixture.h"

#include "pointlists/qt/SkcEditQt.h" // TCisBodEdit
#include "store/FeatQyd.h"
#include "tools/ParLine.h"
#include "tools/VlozKruh.h"
#include "tools/VlozPlot.h"
#include "tools/VlozShape.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <set>

namespace tarvo::test {
namespace {

using platform::MessageBus;

class LineFamilyTest : public ToolTest {
protected:
    const TElemObj* Ed() const { return Q && Q->Repos()->EdObj ? Q->Repos()->EdObj.get() : nullptr; }
};

// Three clicks and a close store an area with the window's outline and fill; without its outline the
// element under edit loses it at once; two points only store nothing.
TEST_F(LineFamilyTest, AShapeStoresItsOutlineAndFill) {
    TGdsPoly& q = Start();
    const uint8_t area = q.Repos()->AreaElTyp();
    Run(TCmd::fnLyxShape);
    auto* w = Win<TFVlozShape>(TWinClass::TFVlozShape);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Showing());
    EXPECT_TRUE(w->CbxObvod->isChecked());
    Click({10, 10});
    Click({20, 10});
    ASSERT_NE(Ed(), nullptr);
    EXPECT_EQ(Ed()->TypEl(), area);
    EXPECT_EQ(Ed()->eh().EFlag & 0x4000, 0);
    w->CbxObvod->click();
    EXPECT_EQ(Ed()->eh().EFlag & 0x4000, 0x4000) << "no outline, at once";
    w->CbxObvod->click();
    EXPECT_EQ(Ed()->eh().EFlag & 0x4000, 0);
    Fed(GDM_CLOSEPOLY);
    EXPECT_EQ(MainPom().aC.Stat, 0);

    Click({10, 10});
    Click({20, 10});
    Click({20, 20});
    Fed(GDM_CLOSEPOLY);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    Run(TCmd::fnLyxShape);

    std::vector<TDispHdr> shapes;
    ForStored(ElemTypes({6, 111}), [&](const TElemObj& el) {
        EXPECT_EQ(el.TypEl(), area);
        EXPECT_GE(el.nVertex(), 4);
        shapes.push_back(el.dh());
    });
    ASSERT_EQ(shapes.size(), 1u) << "two points stored nothing";
    EXPECT_EQ(shapes[0].PenC, 15);
    EXPECT_EQ(shapes[0].BruC, 15);
    EXPECT_EQ(shapes[0].BruS, 4);
}

// A filled shape stays filled when the map is drawn again, as on opening the drawing: the interior shows
// the fill pattern's strokes after the redraw as when it was stored.
TEST_F(LineFamilyTest, AFilledShapeIsDrawnFilledAgain) {
    Start();
    Run(TCmd::fnLyxShape);
    for (const TDPoint& p : {TDPoint{10, 10}, TDPoint{20, 10}, TDPoint{20, 20}, TDPoint{10, 20}})
        Click(p);
    Fed(GDM_CLOSEPOLY);
    Run(TCmd::fnLyxShape);
    auto inked = [&](const QImage& img) {
        int n = 0;
        for (double x = 12; x < 18; x += 0.1)
            for (double y = 12; y < 18; y += 0.5) {
                const platform::TPoint c = Canvas({x, y});
                n += img.pixel(c.X, c.Y) != img.pixel(2, 2);
            }
        return n;
    };
    const int stored = inked(Map->Control().grab().toImage());
    EXPECT_GT(stored, 20) << "filled when stored";
    EXPECT_EQ(inked(Painted()), stored) << "and after a redraw";
}

// The list holds the catalogue's lines of the parallel group only; the offset typed during input changes
// the line under edit at once and is stored with it.
TEST_F(LineFamilyTest, AParallelLineCarriesItsOffset) {
    Start(true, {Feature(1, Fea_Line, "Hranice"), Feature(2, Fea_Line, "Soubeh", 0, 0, 18)});
    Run(TCmd::fnLyxParLine);
    auto* w = Win<TFParLine>(TWinClass::TFParLine);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->CombTyp->count(), 1);
    EXPECT_EQ(w->CombTyp->itemText(0).toStdString(), "Soubeh");
    EXPECT_EQ(Q->Repos()->ActFeat->EIDF(), 2);
    EXPECT_EQ(w->HelpContext(), 718);
    EXPECT_EQ(w->oePar->text().toStdString(), "0.50");
    Click({10, 10});
    ASSERT_NE(Ed(), nullptr);
    EXPECT_DOUBLE_EQ(Ed()->PlOdsaz(), 0.5);
    Click({20, 10});
    w->oePar->selectAll();
    QTest::keyClicks(w->oePar, "1,25");
    EXPECT_EQ(w->oePar->text().toStdString(), "1.25");
    EXPECT_DOUBLE_EQ(Ed()->PlOdsaz(), 1.25) << "at once";
    Click({20, 20});
    Fed(GDM_ACCEPT);
    Run(TCmd::fnLyxParLine);
    std::vector<double> offsets;
    ForStored(ElemTypes({115, 121}), [&](const TElemObj& el) { offsets.push_back(el.PlOdsaz()); });
    EXPECT_EQ(offsets, std::vector<double>{1.25});
}

TEST_F(LineFamilyTest, WithoutAParallelFeatureTheListIsEmpty) {
    Start(true, {Feature(1, Fea_Line, "Hranice")});
    Run(TCmd::fnLyxParLine);
    auto* w = Win<TFParLine>(TWinClass::TFParLine);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CombTyp->count(), 0);
}

// Invisible segments carry bit 0x80 on every vertex; checking "Kreslit čáru" clears it on the vertices
// placed so far; a take-back to two vertices abandons the fence and keys 6 to 9 do nothing.
TEST_F(LineFamilyTest, AFenceIsDrawnOrInvisible) {
    TGdsPoly& q = Start(
        true, {Feature(1, Fea_Line, "Hranice"), Feature(3, Fea_Plot, "Plot"), Feature(4, Fea_Plot, "Zed")});
    const uint8_t line = q.Repos()->LineElTyp();
    Run(TCmd::fnLyxPloty);
    auto* w = Win<TFVlozPlot>(TWinClass::TFVlozPlot);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->HelpContext(), 716);
    ASSERT_EQ(w->CombTyp->count(), 2);
    EXPECT_EQ(w->CombTyp->itemText(1).toStdString(), "Zed");
    EXPECT_EQ(q.Repos()->ActFeat->EIDF(), 3);
    auto hidden = [&] {
        std::vector<bool> bits;
        for (int32_t i = 0; Ed() && i < Ed()->nVertex(); ++i)
            bits.push_back(Ed()->GetGeom(i) & 0x80);
        return bits;
    };

    w->CbxObvod->click();
    Click({10, 10});
    Click({20, 10});
    EXPECT_EQ(hidden(), (std::vector<bool>{true, true, true}));
    w->CbxObvod->click();
    EXPECT_EQ(hidden(), (std::vector<bool>{false, false, false})) << "drawn again, at once";
    const uint8_t ls = q.Repos()->ActFeat->LPenS();
    for (int k : {'6', '7', '8', '9'})
        Fed(GDM_KEYDOWN, k);
    EXPECT_EQ(q.Repos()->ActFeat->LPenS(), ls);
    Fed(GDM_UNDOVERT);
    EXPECT_EQ(Ed()->nVertex(), 2);
    Fed(GDM_UNDOVERT);
    EXPECT_EQ(Ed(), nullptr) << "abandoned";
    EXPECT_EQ(MainPom().aC.Stat, 0);
    Fed(GDM_UNDOVERT);
    EXPECT_EQ(MainPom().aC.Stat, 0);

    w->CbxObvod->click();
    Click({10, 10});
    Click({20, 10});
    Click({20, 20});
    Fed(GDM_ACCEPT);
    Run(TCmd::fnLyxPloty);
    int fences = 0;
    ForStored(ElemTypes({115, 121}), [&](const TElemObj& el) {
        ++fences;
        EXPECT_EQ(el.TypEl(), line);
        EXPECT_EQ(el.IdfEl(), 3);
        for (int32_t i = 0; i < el.nVertex(); ++i)
            EXPECT_TRUE(el.GetGeom(i) & 0x80) << i;
    });
    EXPECT_EQ(fences, 1);
}

// A fence drawn in a drawing of the long vertices is a line of type 115, in one of the short vertices of
// type 121; the areas of the shape tool follow the same kinds.
class FenceKindTest : public LineFamilyTest, public ::testing::WithParamInterface<TSezTyp> {};

TEST_P(FenceKindTest, AFenceTakesTheLineTypeOfTheDrawingKind) {
    const bool old = GetParam() == ss_qyd;
    TAbstractRepos& r =
        *Start(true, {Feature(1, Fea_Line, "Hranice"), Feature(3, Fea_Plot, "Plot")}, GetParam()).Repos();
    EXPECT_EQ(r.RepXY_2(), GetParam());
    EXPECT_EQ(r.AreaElTyp(), old ? 6 : 111);
    Run(TCmd::fnLyxPloty);
    ASSERT_NE(Win<TFVlozPlot>(TWinClass::TFVlozPlot), nullptr);
    Click({10, 10});
    Click({20, 10});
    Click({20, 20});
    Fed(GDM_ACCEPT);
    Run(TCmd::fnLyxPloty);
    std::vector<std::pair<int, int32_t>> fences;
    ForStored(ElemTypes({115, 121}), [&](const TElemObj& el) {
        fences.emplace_back(TypeCode(el.TypEl()), el.nVertex());
        EXPECT_EQ(el.IdfEl(), 3);
        EXPECT_EQ(el.GetXY(2).X, 20);
        EXPECT_EQ(el.GetXY(2).Y, 20);
    });
    EXPECT_EQ(fences, (std::vector<std::pair<int, int32_t>>{{old ? 121 : 115, 3}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FenceKindTest, ::testing::Values(ss_qyd2, ss_qyd),
                         [](const auto& i) { return i.param == ss_qyd ? "Qyd" : "Qyd2"; });

struct TToolCase {
    TCmd Cmd;
    TWinClass Class;
};
const TToolCase ToolCases[] = {{TCmd::fnLyxKruhy, TWinClass::TFVlozKruh},
                               {TCmd::fnLyxShape, TWinClass::TFVlozShape},
                               {TCmd::fnLyxParLine, TWinClass::TFParLine},
                               {TCmd::fnLyxPloty, TWinClass::TFVlozPlot}};

// A Ctrl key typed into the point-number field goes to the map keys once: Ctrl+Q finishes the input.
TEST_F(LineFamilyTest, CtrlKeysInThePointNumberFieldReachTheMapOnce) {
    Start(true, {Feature(1, Fea_Line, "Hranice", 0, 0, 18), Feature(3, Fea_Plot, "Plot")});
    for (const TToolCase& c : ToolCases) {
        Run(c.Cmd);
        auto* w = Win<TFVlozLine>(c.Class);
        ASSERT_NE(w, nullptr);
        int keys = 0;
        const platform::TReceiverId form = MessageBus().Register([&](platform::TMessage& m) {
            if (m.Msg == GDM_VIEWEVENT)
                if (const auto* e = std::any_cast<TEventRec*>(&m.LParam))
                    keys += (*e)->ev == GDM_FINISH ? 1 : 0; // the map key Q
        });
        w->oeCisBod->setEnabled(true);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, "\x11");
        QApplication::sendEvent(w->oeCisBod, &press);
        Drain();
        MessageBus().Unregister(form);
        EXPECT_EQ(keys, 1) << w->objectName().toStdString();
        Run(c.Cmd);
    }
}

// Each window's captions from the top down, of the controls its grab shows.
TEST_F(LineFamilyTest, TheWindowsShowTheirControlsInOrder) {
    Start(true, {Feature(1, Fea_Line, "Hranice", 0, 0, 18), Feature(3, Fea_Plot, "Plot")});
    const std::vector<std::string> want[] = {
        {"Číslo &bodu", "&C", "Vekt.", "ČNB", "&Geometrie", "&Typ č", "&Poloměr", "uzamčen", "&Sč"},
        {"Číslo &bodu", "&C", "Vekt.", "ČNB", "&Typ č", "&Sč", "Kreslit obvod"},
        {"Číslo &bodu", "&C", "Vekt.", "Odstup", "&Typ č", "&Sč"},
        {"Číslo &bodu", "&C", "Vekt.", "ČNB", "Kreslit čáru", "&Typ č", "&Sč"},
    };
    for (size_t k = 0; k < std::size(ToolCases); ++k) {
        Run(ToolCases[k].Cmd);
        auto* w = Win<TFVlozLine>(ToolCases[k].Class);
        ASSERT_NE(w, nullptr);
        const std::vector<std::string> texts =
            ShownCaptions(*w, [w](QWidget* c) { return w->PanelDole->isAncestorOf(c); });
        EXPECT_EQ(texts, want[k]) << w->objectName().toStdString() << ": " << ::testing::PrintToString(texts);
        Run(ToolCases[k].Cmd);
    }
}

// Drawing by a line sample of a drawing without a catalogue starts the line tool through the command
// table with the sample's line style and weight, colour and level; the shape tool takes a sample's
// outline and fill.
TEST_F(LineFamilyTest, WithoutACatalogueTheLineAndShapeTakeTheSample) {
    TGdsPoly& q = Start();
    TAbstractRepos& r = *q.Repos();
    const int64_t line = LastOf(115);
    ASSERT_TRUE(r.GotoObj_(r.St, line));
    TElemObj& el = *r.St.ActObj;
    el.SetLvlEl(12);
    el.dh().PenC = 7;
    TLineAtr a = el.GetLineAtr(0);
    a.stc = 2 << 8 | 3;
    el.SetLineAtr(0, a);
    el.ElStat |= esHead | esBody;
    el.Post();
    Found(q.GdsHandle(), line, {10, 10});
    q.DokonciDleElem(62);
    Drain();
    TFVlozLine* w = Tool();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Showing());
    EXPECT_EQ(w->edTc->value(), 3);
    EXPECT_EQ(w->edSc->value(), 2);
    EXPECT_EQ(w->oeColDim->value(), 7);
    EXPECT_EQ(w->oeLvl->value(), 12);
    EXPECT_EQ(r.ActFeat->LPenS(), 3);
    EXPECT_EQ(r.ActFeat->EPenC(), 7);

    Run(TCmd::fnLyxShape);
    auto* shape = Win<TFVlozShape>(TWinClass::TFVlozShape);
    ASSERT_NE(shape, nullptr);
    TDleElemValues v;
    v.Cmd = 141;
    v.PenC = 9;
    v.Outline = false;
    v.BruC = 5;
    v.FillIndex = 6;
    shape->FillFromSample(v);
    EXPECT_FALSE(shape->CbxObvod->isChecked());
    EXPECT_FALSE(shape->Shape.V.Obvod);
    EXPECT_EQ(shape->Shape.V.ColObvod, 9);
    EXPECT_EQ(shape->Shape.V.ColFill, 5);
    EXPECT_EQ(shape->Shape.V.Vzor, 6);
    EXPECT_EQ(shape->oeColDim->value(), 7) << "the colour field is the line tool's row only";
}

// The parallel line takes a sample's offset in metres, the fence its "Kreslit čáru" box.
TEST_F(LineFamilyTest, TheParallelLineAndFenceTakeTheSample) {
    Start(true, {Feature(1, Fea_Line, "Hranice"), Feature(3, Fea_Plot, "Plot")});
    TDleElemValues v;
    v.Odsaz = 2.5;
    v.Outline = false;

    v.Cmd = 126;
    Run(TCmd::fnLyxParLine);
    auto* par = Win<TFParLine>(TWinClass::TFParLine);
    ASSERT_NE(par, nullptr);
    par->FillFromSample(v);
    EXPECT_EQ(par->oePar->text().toStdString(), "2.50");
    EXPECT_DOUBLE_EQ(par->Par.V.Odsazeni, 2.5);

    v.Cmd = 98;
    Run(TCmd::fnLyxPloty);
    auto* plot = Win<TFVlozPlot>(TWinClass::TFVlozPlot);
    ASSERT_NE(plot, nullptr);
    plot->FillFromSample(v);
    EXPECT_FALSE(plot->CbxObvod->isChecked());
    EXPECT_FALSE(plot->Plot.V.Kreslit);
}

} // namespace
} // namespace tarvo::test
