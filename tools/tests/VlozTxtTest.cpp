#include "ToolFixture.h"

#include "display/DGBroker_Blizke.h"
#include "display/SelFont.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB.h"           // AzimuthDP
#include "tools/LyxFeaChooser.h"
#include "tools/tests/FeaChooserFake.h"
#include "tools/VlozTxt.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QCheckBox>

#include <fstream>
#include <iterator>
#include <numbers>

namespace tarvo::test {
namespace {

constexpr double Pi = std::numbers::pi;

class VlozTxtTest : public ToolTest {
protected:
    TGdsPoly& StartTexts(bool catalogue = false) {
        ShellWindows().Register(TWinClass::TFLyxFeaTx, CreateLyxFeaTxFake); // a list fake in place of the real chooser
        TFeatureRec popis = Feature(5, Fea_Text, "Popis");
        popis.MskK.M = 200 | 150u << 16; // height 2.0, width 1.5
        return catalogue ? Start(true, {Feature(1, Fea_Line, "Hranice"), popis}) : Start();
    }
    TFVlozTxt1* W() const { return Win<TFVlozTxt1>(TWinClass::TFVlozTxt1); }
    const TElemObj* Ed() const { return Q && Q->Repos()->EdObj ? Q->Repos()->EdObj.get() : nullptr; }
    TGdsTxParam& Par() { return Q->Repos()->DefLyxParMX.aTxtPar; }
    void Key(int32_t key, platform::TShiftState shift) {
        TEventRec e;
        e.ev = GDM_KEYDOWN;
        e.evBroker = &Broker();
        e.Key = key;
        e.evShift = shift;
        W()->CmdEvent(e);
        Drain();
    }
    struct TStoredText {
        std::string Text;
        TDPoint At;
        double Rot;
    };
    std::vector<TStoredText> StoredTexts() {
        std::vector<TStoredText> texts;
        ForStored(ElemTypes({17}), [&](const TElemObj& el) {
            texts.push_back({el.ElTxt(), el.XYD(), el.Rotat()});
        });
        return texts;
    }
    std::string FileBytes() const {
        std::ifstream f(File, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    // The drawing under edit closed and opened again from its file.
    void Reopen() {
        MainPom().SetwQyd(nullptr);
        Broker().DelGDS(Q, true);
        Drain();
        Q = static_cast<TGdsPoly*>(Broker().InsertComponent(
            TGdsPoly::CreateObj(&Broker(), File, {}, otEdit, ss_qyd2, true, RecordsCtx().DataLoadPar, true)));
        MainPom().SetwQyd(Q);
        Drain();
    }
    // A left click on the drawing's text, as the search finds it, straight to the tool.
    void Pick() {
        const TDPoint at{10.2, 10.2};
        Found(Q->GdsHandle(), LastOf(17), at);
        Send(GDM_MOUSEMOVE, at);
        Found(Q->GdsHandle(), LastOf(17), at);
        Send(GDM_MOUSEDOWN, at, {platform::ssLeft});
    }
    void CloseDrawing() {
        MainPom().SetwQyd(nullptr);
        Broker().DelGDS(Q, true);
        Q = nullptr;
        Drain();
    }
};

// Command 67 from the command table: "ABC" in the memo and one click with the rotation locked store one
// text, which the reopened file holds and the map view's next paint shows.
TEST_F(VlozTxtTest, AClickPlacesTheMemosText) {
    StartTexts();
    const QImage empty = Painted();
    Run(TCmd::fnLyxVlozTxt);
    TFVlozTxt1* w = W();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Showing());
    EXPECT_EQ(w->HelpContext(), 713);
    EXPECT_TRUE(w->CBxFixRot->isChecked());
    w->Memo->setPlainText("ABC");
    Click({10, 10});
    EXPECT_EQ(MainPom().aC.Stat, 0) << "placed";
    Run(TCmd::fnLyxVlozTxt);
    EXPECT_NE(Painted(), empty) << "the text is drawn";
    const std::vector<TStoredText> texts = StoredTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "ABC");
    EXPECT_NEAR(texts[0].At.X, 10, 0.01);
    EXPECT_NEAR(texts[0].At.Y, 10, 0.01);
}

// An empty memo places nothing.
TEST_F(VlozTxtTest, AnEmptyTextIsCancelled) {
    StartTexts();
    Run(TCmd::fnLyxVlozTxt);
    W()->Memo->clear();
    Click({10, 10});
    EXPECT_EQ(MainPom().aC.Stat, 0);
    Run(TCmd::fnLyxVlozTxt);
    EXPECT_TRUE(StoredTexts().empty());
}

// Heights are rounded to 0.02 within 0.1 .. 1310.7; the width follows by the feature's aspect, and the
// caption shows both with the font and the justification.
TEST_F(VlozTxtTest, TheHeightIsRoundedAndTheWidthFollows) {
    StartTexts(true);
    Run(TCmd::fnLyxVlozTxt);
    TFVlozTxt1* w = W();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->PanelVyber->isVisibleTo(w));
    EXPECT_FALSE(w->PanLvl->isVisibleTo(w));
    EXPECT_DOUBLE_EQ(Par().my, 2.0) << "the feature's lettering";
    EXPECT_DOUBLE_EQ(Par().mx, 1.5);
    EXPECT_EQ(w->LabOrig->text().toStdString(), "2.00/1.50");
    const std::pair<double, double> cases[] = {{0.05, 0.1}, {2000, 1310.7}, {1.013, 1.02}};
    for (const auto& [typed, height] : cases) {
        w->SetScale(false, typed);
        EXPECT_NEAR(Par().my, height, 1e-9) << typed;
    }
    w->EdScale->setValue(4);
    Drain();
    EXPECT_NEAR(Par().my, 4.0, 1e-9);
    EXPECT_NEAR(Par().mx, 3.0, 1e-9);
    EXPECT_EQ(w->LabVel->text().toStdString(), "2.0000x");
    const std::string caption = w->windowTitle().toStdString();
    EXPECT_NE(caption.find("f=0   c=DL V=4.0 Š=3.0"), std::string::npos) << caption;
}

// A font window that answers with a choice of its own.
class TFontChoice : public TSelFontForm {
public:
    void SetTxtPar(const TGdsTxParam& Value) override { Loaded.push_back(Value); }
    const TGdsTxParam& TxtPar() const override { return Chosen; }
    void SetEditForm(uint32_t) override {}
    void Show() override {}
    bool ShowModal() override { return Ok; }
    std::vector<TGdsTxParam> Loaded;
    TGdsTxParam Chosen;
    bool Ok = true;
};

// "&Font" loads the current lettering into the font window; its OK replaces the whole record, loads it
// back and shows the new sizes; Storno keeps the lettering.
TEST_F(VlozTxtTest, TheFontWindowsChoiceReplacesTheLettering) {
    TFontChoice fonts;
    SelFontHooks().Window = [&fonts]() -> TSelFontForm* { return &fonts; };
    StartTexts(true);
    Run(TCmd::fnLyxVlozTxt);
    TFVlozTxt1* w = W();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->BitBtn1->isEnabled());
    fonts.Chosen = Par();
    fonts.Chosen.fn = 3;
    fonts.Chosen.my = 3.0;
    fonts.Chosen.mx = 2.0;
    fonts.Ok = false;
    w->BitBtn1->click();
    ASSERT_EQ(fonts.Loaded.size(), 1u);
    EXPECT_DOUBLE_EQ(fonts.Loaded[0].my, 2.0) << "the current lettering";
    EXPECT_DOUBLE_EQ(Par().my, 2.0) << "Storno keeps it";
    fonts.Ok = true;
    w->BitBtn1->click();
    EXPECT_EQ(Par().fn, 3);
    EXPECT_DOUBLE_EQ(Par().my, 3.0);
    EXPECT_DOUBLE_EQ(Par().mx, 2.0);
    ASSERT_EQ(fonts.Loaded.size(), 3u) << "loaded back after OK";
    EXPECT_EQ(fonts.Loaded[2].fn, 3);
    EXPECT_NE(w->windowTitle().toStdString().find("V=3.0 Š=2.0"), std::string::npos)
        << w->windowTitle().toStdString();
    SelFontHooks() = {};
}

// Ctrl with a digit re-anchors the text under the cursor; Ctrl+0 is Ctrl+1; unknown codes read "DL".
TEST_F(VlozTxtTest, CtrlDigitsSetTheJustification) {
    StartTexts();
    Run(TCmd::fnLyxVlozTxt);
    W()->Memo->setPlainText("ABC");
    At(GDM_MOUSEMOVE, {10, 10});
    ASSERT_NE(Ed(), nullptr);
    const platform::TShiftState ctrl{platform::ssCtrl};
    Key('5', ctrl);
    EXPECT_EQ(Par().fc, 0x50);
    EXPECT_EQ(Ed()->ElTxCentr(), 0x50);
    EXPECT_NE(W()->windowTitle().toStdString().find("c=SS"), std::string::npos);
    Key('0', ctrl);
    EXPECT_EQ(Par().fc, 0x00);
    Key('9', ctrl);
    EXPECT_EQ(Par().fc, 0xA0);
    EXPECT_STREQ(TTextTool::CentrName(0x30), "DL");
    EXPECT_STREQ(TTextTool::CentrName(0x90), "HS");
}

// With the rotation free the first click places the text and the second turns it towards the click;
// the box is back at 0 afterwards.
TEST_F(VlozTxtTest, AFreeRotationTakesASecondClick) {
    StartTexts();
    Run(TCmd::fnLyxVlozTxt);
    TFVlozTxt1* w = W();
    w->CBxFixRot->setChecked(false);
    w->Memo->setPlainText("ABC");
    Click({10, 10});
    EXPECT_EQ(MainPom().aC.Stat, 2);
    At(GDM_MOUSEMOVE, {20, 10});
    EXPECT_NEAR(Ed()->Rotat(), TTextTool::RotationTo(AzimuthDP({10, 10}, {20, 10})), 1e-6);
    Click({10, 20});
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_EQ(w->edRotace->text().toStdString(), "0.0000");
    Run(TCmd::fnLyxVlozTxt);
    const std::vector<TStoredText> texts = StoredTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].Rot, TTextTool::RotationTo(AzimuthDP({10, 10}, {10, 20})), 1e-6);
}

TEST(TextToolRotation, GradsAndBearings) {
    EXPECT_NEAR(TTextTool::ToGrads(TTextTool::RotationTo(50 * Pi / 200)), 250, 1e-9);
    EXPECT_NEAR(TTextTool::FromGrads(399.9999), 399.9999 * Pi / 200, 1e-12);
    EXPECT_EQ(TTextTool::FromGrads(400), 0);
    EXPECT_EQ(TTextTool::FromGrads(-400), 0);
}

// The parallel pick on a line along the X axis turns the text by 200 grads from one side to the other; the
// perpendicular pick adds 100 grads.
TEST_F(VlozTxtTest, TheDirectionPickTakesTheSideOfTheLine) {
    StartTexts();
    const int64_t line = DrawLine({0, 10}, {30, 10}); // along the X axis
    ASSERT_GT(line, 0);
    Run(TCmd::fnLyxVlozTxt);
    TFVlozTxt1* w = W();
    Other = w;
    w->Memo->setPlainText("ABC");
    At(GDM_MOUSEMOVE, {5, 10});
    // The pointer on the line as the search finds it, then on a side.
    auto pick = [&](QToolButton* button, const TDPoint& side) {
        button->click();
        Send(GDM_MOUSEMOVE, {15, 10});
        EXPECT_FALSE(w->PanelRot->isEnabled());
        Found(Q->GdsHandle(), line, {15, 10});
        Send(GDM_MOUSEDOWN, {15, 10}, {platform::ssLeft});
        EXPECT_EQ(w->Txt.Smer.StatSmer, 1);
        Send(GDM_MOUSEMOVE, side);
        Send(GDM_MOUSEDOWN, side, {platform::ssLeft});
        EXPECT_FALSE(w->Txt.Smer.Running());
        EXPECT_TRUE(w->PanelRot->isEnabled());
        return w->Rotace();
    };
    const double left = pick(w->sbSmerRovno, {15, 15});
    const double right = pick(w->sbSmerRovno, {15, 5});
    EXPECT_NEAR(NormAngle(left - right), Pi, 1e-9);
    const double kolmo = pick(w->sbSmerKolmo, {15, 5});
    EXPECT_NEAR(NormAngle(kolmo - right), 3 * Pi / 2, 1e-9);
}

// Command 71: a click without a change leaves the file as it was; "OK" on an emptied memo refuses
// and keeps the text loaded; a click with the memo emptied deletes it.
TEST_F(VlozTxtTest, ChangingATextCancelsConfirmsOrDeletes) {
    StartTexts();
    Run(TCmd::fnLyxVlozTxt);
    W()->Memo->setPlainText("ABC");
    Click({10, 10});
    Run(TCmd::fnLyxVlozTxt);
    Reopen();
    CloseDrawing();
    const std::string before = FileBytes();
    Reopen();

    Run(TCmd::fnLyxEditTxt);
    TFVlozTxt1* w = W();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Showing()) << "shown once a text is picked";
    Other = w;
    Pick();
    ASSERT_EQ(MainPom().aC.Stat, 1);
    EXPECT_TRUE(w->Showing());
    EXPECT_TRUE(w->BtnOK->isVisible());
    EXPECT_EQ(w->Memo->toPlainText().toStdString(), "ABC");
    Pick();
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_FALSE(w->Showing());
    Run(TCmd::fnLyxEditTxt);
    CloseDrawing();
    EXPECT_EQ(FileBytes(), before) << "nothing written";
    Reopen();

    Run(TCmd::fnLyxEditTxt);
    w = W();
    Pick();
    ASSERT_EQ(MainPom().aC.Stat, 1);
    w->Memo->clear();
    w->BtnOK->click();
    Drain();
    EXPECT_EQ(Dialogs.Shown, std::vector<std::string>{"Prázdny text nelze uložit!"});
    EXPECT_EQ(MainPom().aC.Stat, 1) << "still loaded";
    Pick();
    EXPECT_EQ(MainPom().aC.Stat, 0);
    Run(TCmd::fnLyxEditTxt);
    EXPECT_TRUE(StoredTexts().empty()) << "deleted";
}

// The window's controls from the top down, with the level and colour panel or the feature panel.
class VlozTxtPanelsTest : public VlozTxtTest, public ::testing::WithParamInterface<bool> {};

TEST_P(VlozTxtPanelsTest, TheWindowShowsItsPanels) {
    const bool catalogue = GetParam();
    StartTexts(catalogue);
    Run(TCmd::fnLyxVlozTxt);
    TFVlozTxt1* w = W();
    ASSERT_NE(w, nullptr);
    // A caption outside the window would be missing from the list.
    const std::vector<std::string> texts = ShownCaptions(*w, [&](QWidget* c) { return c == w->LabVel || c == w->LabOrig || c == w->ProLabVyber; });
    std::vector<std::string> want = {"Velikost",        "Obnov",        "&Font",   "&Rámeček",
                                     "S&tyl podtržení", "&Neprůhledně", "Stočení", "&Uzamčeno",
                                     "&Poloha",         "2B",           "=",       "⊥"};
    if (!catalogue)
        want.insert(want.end(), {"&Vrstva", "&Barva"});
    EXPECT_EQ(texts, want) << ::testing::PrintToString(texts);
    EXPECT_EQ(w->PanelVyber->isVisibleTo(w), catalogue);
    EXPECT_FALSE(w->BitBtn1->isEnabled()) << "no font window";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, VlozTxtPanelsTest, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "WithCatalogue" : "WithoutCatalogue"; });


// Drawing by a placed text whose frame byte is 0xA3: the chooser at the sample's feature, frame box 3,
// underline box 2, transparency on, the rotation (also the active one), level, colour and the text,
// selected and unmodified; the store's text parameters take the frame byte.
TEST_F(VlozTxtTest, DrawingByATextSampleFillsTheTool) {
    ShellWindows().Register(TWinClass::TFLyxFeaTx, CreateLyxFeaTxFake);
    Start(true, {Feature(1, Fea_Line, "Hranice"), Feature(5, Fea_Text, "Popis"), Feature(6, Fea_Text, "Jiný")});
    Run(TCmd::fnLyxVlozTxt);
    ASSERT_NE(W(), nullptr);
    W()->Memo->setPlainText("ABC");
    Click({10, 10});
    TAbstractRepos& r = *Q->Repos();
    const int64_t text = LastOf(17);
    ASSERT_TRUE(r.GotoObj_(r.St, text));
    TElemObj& el = *r.St.ActObj;
    el.SetElTxRam(0xA3);
    el.SetLvlEl(14);
    el.dh().PenC = 6;
    el.SetIdfEl(6);
    el.SetRotat(1.0);
    el.ElStat |= esHead | esBody;
    el.Post();
    W()->Memo->setPlainText("jiný");

    Found(Q->GdsHandle(), text, {10, 10});
    Q->DokonciDleElem(67);
    Drain();
    TFVlozTxt1* w = W();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->JeDleElem);
    auto* c = dynamic_cast<TFeaChooserWindow*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaTx, false));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CurrentIdf(), 6);
    EXPECT_EQ(w->CbxRam->currentIndex(), 3);
    EXPECT_EQ(w->CbxPodtr->currentIndex(), 2);
    EXPECT_TRUE(w->CbxTransp->isChecked());
    EXPECT_NEAR(w->Rotace(), 1.0, 1e-6);
    EXPECT_NEAR(r.ActFeat->ActUhel(), 1.0, 1e-6);
    EXPECT_EQ(w->oeLvl->value(), 14);
    EXPECT_EQ(w->oeCol->value(), 6);
    EXPECT_EQ(w->Memo->toPlainText().toStdString(), "ABC");
    EXPECT_FALSE(w->Memo->document()->isModified());
    EXPECT_EQ(w->Memo->textCursor().selectedText().toStdString(), "ABC");
    EXPECT_EQ(Par().TypRam, 0xA3);
}

} // namespace
} // namespace tarvo::test
