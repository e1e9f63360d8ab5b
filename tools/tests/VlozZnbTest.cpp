#include "ToolFixture.h"

#include "display/DGBroker.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/qt/QtViewControl.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h" // bsPole
#include "pointlists/qt/SkcEditQt.h"
#include "tools/LyxFeaChooser.h"
#include "tools/tests/FeaChooserFake.h"
#include "tools/PogZnb.h"
#include "tools/VlozZnb.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <cstring>
#include <numbers>

namespace tarvo::test {
namespace {

using platform::MessageBus;
constexpr double ZnPi = std::numbers::pi;

TFeatureRec SymbolFeature(uint16_t idf, const char* name, uint16_t symbol, uint16_t krAtr = 0) {
    TFeatureRec f = Feature(idf, Fea_Point, name, 0, symbol);
    f.KrAtr = krAtr;
    return f;
}

class VlozZnbTest : public ToolTest {
protected:
    // A drawing with a coordinate list, whose first symbol feature is the control-point symbol 1.01.
    TGdsPoly& StartSymbols(bool catalogue = true, uint16_t krAtr = 0) {
        ShellWindows().Register(TWinClass::TFLyxFeaZb, CreateLyxFeaZbFake); // a list fake in place of the real chooser
        TGdsPoly& g =
            catalogue ? Start(true, {Feature(1, Fea_Line, "Hranice"), SymbolFeature(7, "BodPole", 101, krAtr),
                                     SymbolFeature(8, "Znacka", 7, krAtr)})
                      : Start();
        Run(TCmd::fnLyxZnbVloz);
        Other = W();
        return g;
    }
    TFVlozZnb1* W() const { return Win<TFVlozZnb1>(TWinClass::TFVlozZnb1); }
    const TElemObj* Ed() const { return Q && Q->Repos()->EdObj ? Q->Repos()->EdObj.get() : nullptr; }
    // The number of the list's point bo in group 6930-12.
    TCisloBoduKM Cb(uint16_t bo) const {
        return Q->Repos()->XSezObj->ToCislo(MakeCisloBoduM2(-1, 6930, 12, bo, 0));
    }
    void Choose(uint16_t idf) {
        auto* c = dynamic_cast<TFeaChooserWindow*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaZb, false));
        ASSERT_NE(c, nullptr);
        c->SetToIDF(idf);
        c->SetActFeat(true);
        Drain();
    }
    std::vector<TDPoint> StoredSymbols(std::vector<double>* rotations = nullptr) {
        std::vector<TDPoint> at;
        ForStored(ElemTypes({113, 120}), [&](const TElemObj& el) {
            at.push_back(el.XYD());
            if (rotations)
                rotations->push_back(el.Rotat());
        });
        return at;
    }
};

// Command 85 from the command table: one click with the rotation locked stores one symbol, which the
// reopened file holds and the next paint shows.
TEST_F(VlozZnbTest, AClickPlacesASymbol) {
    StartSymbols(false);
    Run(TCmd::fnLyxZnbVloz);
    const QImage empty = Painted();
    Run(TCmd::fnLyxZnbVloz);
    TFVlozZnb1* w = W();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Showing());
    EXPECT_EQ(w->HelpContext(), 714);
    EXPECT_EQ(TSymbolTool::ElemType(ss_qyd2), 113);
    EXPECT_EQ(TSymbolTool::ElemType(ss_qyd), 120);
    EXPECT_EQ(w->SpbZnb->text().toStdString(), "1.01") << "the picker's first symbol";
    Click({10, 10});
    EXPECT_EQ(MainPom().aC.Stat, 0) << "placed";
    Run(TCmd::fnLyxZnbVloz);
    EXPECT_NE(Painted(), empty) << "the symbol is drawn";
    const std::vector<TDPoint> at = StoredSymbols();
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].X, 10, 0.01);
    EXPECT_NEAR(at[0].Y, 10, 0.01);
}

// A control-point symbol on a detail point below own number 4001 asks first, and No places nothing; a
// symbol of another kind on a control point is refused.
TEST_F(VlozZnbTest, ControlPointSymbolsGoOnControlPoints) {
    StartSymbols();
    ASSERT_NE(Q->Repos()->XSezObj, nullptr);
    EXPECT_EQ(Q->Repos()->ActFeat->EIDF(), 7);
    Points->Cb = Cb(3999);
    Dialogs.Answers.push_back(mrNo);
    DirectClick({10, 10});
    EXPECT_EQ(Dialogs.Shown, std::vector<std::string>{"Vložit značku bodového pole na podrobný bod ?"});
    EXPECT_EQ(MainPom().aC.Stat, 1) << "nothing placed";
    Points->Cb = Cb(4001);
    DirectClick({20, 10});
    EXPECT_EQ(Dialogs.Shown.size(), 1u) << "not asked";
    EXPECT_EQ(MainPom().aC.Stat, 0);

    Choose(8);
    DirectClick({20, 20}, {}, bsPole);
    EXPECT_EQ(MainPom().aC.Stat, 1) << "refused: jen 1.01,1.01GPS,1.02,1.07,1.10 !";
    Run(TCmd::fnLyxZnbVloz);
    EXPECT_EQ(StoredSymbols().size(), 1u);
}

// A size of 0.005 is no size; an unknown typed number turns the field yellow and leaves the symbol.
TEST_F(VlozZnbTest, InvalidSizesAndNumbersChangeNothing) {
    StartSymbols();
    TFVlozZnb1* w = W();
    const double scale = Q->Repos()->ActFeat->ActScale();
    w->edVel->setText("0.005");
    emit w->edVel->editingFinished();
    EXPECT_EQ(Q->Repos()->ActFeat->ActScale(), scale);
    w->edVel->setText("2.5");
    emit w->edVel->editingFinished();
    EXPECT_EQ(Q->Repos()->ActFeat->ActScale(), 2.5);

    At(GDM_MOUSEMOVE, {10, 10});
    ASSERT_NE(Ed(), nullptr);
    const TDPoint before = Ed()->XYD();
    w->oeCisBod->setText("77");
    MessageBus().Send(w->Receiver(), GDM_SEZCBENTER);
    Drain();
    EXPECT_EQ(w->oeCisBod->palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(Ed()->XYD().X, before.X);
    EXPECT_EQ(Ed()->XYD().Y, before.Y);
}

// The rotation candidates by the side of the picked line and the end along it.
TEST(SymbolToolRotation, TheFourQuadrants) {
    const double sm = 0.3;
    const std::pair<TDPoint, double> cases[] = {
        {{1, 1}, 5 * ZnPi / 4}, {{1, -1}, 3 * ZnPi / 4}, {{-1, 1}, 7 * ZnPi / 4}, {{-1, -1}, ZnPi / 4}};
    for (const auto& [local, turn] : cases)
        EXPECT_NEAR(TSymbolTool::Quadrant(sm, local), NormAngle(sm + turn), 1e-12)
            << local.X << " " << local.Y;
    EXPECT_NEAR(TSymbolTool::FromQuadrant(sm), NormAngle(ZnPi / 2 - sm + 3 * ZnPi / 4), 1e-12);
}

// With the rotation lock off and feature flag 0x20 the placed symbol waits for a line; the third click
// finishes it turned by the pick.
TEST_F(VlozZnbTest, AFeatureOfFlag20TakesItsRotationFromALine) {
    StartSymbols(true, 0x20);
    Run(TCmd::fnLyxZnbVloz);
    const int64_t line = DrawLine({0, 15}, {30, 15});
    Run(TCmd::fnLyxZnbVloz);
    TFVlozZnb1* w = W();
    EXPECT_FALSE(w->CBxFixRot->isChecked()) << "flag 0x20";
    Points->Cb = Cb(4001);
    DirectClick({10, 10});
    EXPECT_EQ(MainPom().aC.Stat, 3);
    EXPECT_TRUE(w->Znb.Smer.Running());
    Send(GDM_MOUSEMOVE, {15, 15});
    Found(Q->GdsHandle(), line, {15, 15});
    Send(GDM_MOUSEDOWN, {15, 15}, {platform::ssLeft});
    EXPECT_EQ(w->Znb.Smer.StatSmer, 1);
    Send(GDM_MOUSEMOVE, {5, 15});
    const double candidate = w->Znb.Smer.smx;
    Send(GDM_MOUSEDOWN, {5, 15}, {platform::ssLeft});
    EXPECT_FALSE(w->Znb.Smer.Running());
    EXPECT_EQ(MainPom().aC.Stat, 3);
    Send(GDM_MOUSEDOWN, {12, 12}, {platform::ssLeft});
    EXPECT_EQ(MainPom().aC.Stat, 0) << "the third click";
    Run(TCmd::fnLyxZnbVloz);
    std::vector<double> rotations;
    ASSERT_EQ(StoredSymbols(&rotations).size(), 1u);
    EXPECT_NEAR(rotations[0], TSymbolTool::FromQuadrant(candidate), 1e-6);
}

// Without a catalogue the picker lists the symbol font's symbols by name; a click sends the symbol and
// draws it white on black: the triangle of 1.01, wider than high by 3000 to 2598, with its centre dot.
TEST_F(VlozZnbTest, ThePickerListsAndPreviewsTheFontsSymbols) {
    StartSymbols(false);
    auto* p = Win<TFPogZnb>(TWinClass::TFPogZnb);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->List->count(), 16);
    std::vector<std::string> names;
    for (int i = 0; i < p->List->count(); ++i)
        names.push_back(p->List->item(i)->text().toStdString());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    QListWidgetItem* item = p->List->findItems("1.01", Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr);
    p->List->setCurrentItem(item);
    p->Announce();
    Drain();
    const auto id = uint16_t(item->data(Qt::UserRole).toInt());
    EXPECT_EQ(p->Chosen.symb, uint16_t(id - 0x8000));
    TGdsSymParam1 current;
    std::memcpy(&current, Q->Repos()->DefLyxParMX.aSymPar, sizeof current);
    EXPECT_EQ(current.symb, uint16_t(id - 0x8000)) << "sent to the tool (1247)";
    EXPECT_EQ(W()->SpbZnb->text().toStdString(), "1.01");

    const QImage shot = p->Preview->grab().toImage();
    int x0 = shot.width(), x1 = -1, y0 = shot.height(), y1 = -1, other = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, y);
            if (c == qRgb(0, 0, 0))
                continue;
            other += c != qRgb(255, 255, 255);
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    ASSERT_GT(x1, x0) << "drawn";
    EXPECT_EQ(other, 0) << "white on black";
    EXPECT_NEAR(double(x1 - x0) / (y1 - y0), 3000.0 / 2598, 0.15);
    EXPECT_NE(shot.pixel(shot.width() / 2, shot.height() / 2), qRgb(0, 0, 0)) << "the centre dot";
}

// The window's controls from the top down, with the level and colour panel or the feature panel.
class VlozZnbPanelsTest : public VlozZnbTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VlozZnbPanelsTest, TheWindowShowsItsPanels) {
    const bool catalogue = GetParam();
    StartSymbols(catalogue);
    TFVlozZnb1* w = W();
    ASSERT_NE(w, nullptr);
    // A caption outside the window would be missing from the list.
    const std::vector<std::string> texts = ShownCaptions(*w, [&](QWidget* c) { return w->PanelDole->isAncestorOf(c); });
    std::vector<std::string> want = {"Číslo &bodu", "&C", "&Vel.", "GP nová", "&Sč", "&Stoč:"};
    if (!catalogue) {
        want.insert(want.begin() + 2, "1.01"); // the symbol button shows the chosen symbol
        want.insert(want.end(), {"&Vrstva", "&Barva"});
    }
    EXPECT_EQ(texts, want) << ::testing::PrintToString(texts);
    EXPECT_EQ(w->PanelDole->isVisibleTo(w), catalogue);
    EXPECT_EQ(w->windowTitle().toStdString().rfind("Lvl=", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, VlozZnbPanelsTest, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "WithCatalogue" : "WithoutCatalogue"; });


// A sample symbol gives its rotation and size; applied, the size becomes the active scale.
TEST_F(VlozZnbTest, ASampleSymbolGivesItsRotationAndSize) {
    StartSymbols();
    TDleElemValues v;
    v.Cmd = 85;
    v.Rotation = std::numbers::pi;
    v.Vel = 2.5;
    W()->FillFromSample(v);
    W()->DoDleElem();
    EXPECT_EQ(W()->edRotace->text().toStdString(), "200.0000");
    EXPECT_EQ(W()->edVel->text().toStdString(), "2.50");
    EXPECT_DOUBLE_EQ(Q->Repos()->ActFeat->ActScale(), 2.5);
    EXPECT_TRUE(W()->CbxFixVel->isChecked());
}

} // namespace
} // namespace tarvo::test
