/*
 * Turns and selects texts and land-use symbols, first through the functions of rotace and then
 * through the window of command 232. The fixture adds two texts and two symbols to a drawing with
 * a catalogue and keeps their element numbers, by which the helpers find them again to read
 * rotation and selection. The window tests check the same elements after the buttons were pressed,
 * and the last one replaces the global hooks of the element list to see what reaches it.
 */
#include "ToolFixture.h"

#include "display/DisplayMsg.h" // GDM_SHOWELEMLIST
#include "display/SezElem.h"
#include "store/tests/TestRepos.h" // Full
#include "tools/RotacePopisu.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QCheckBox>

#include <numbers>

namespace tarvo::test {
namespace {

// Radians in one grad: 200 grads make half a turn, so 350 grads are about 5.498 rad.
constexpr double RotGrad = std::numbers::pi / 200;

class RotacePopisuTest : public ToolTest {
protected:
    // A drawing of the text feature 5 and the symbol feature 8: texts at 350 and 0 grads of height 1.7
    // and 2.0, and the land-use symbol 305 beside the symbol 309.
    TAbstractRepos& Started() {
        // The line feature 1 is in the catalogue too, but Features must offer only the kinds of 5
        // and 8.
        Start(true, {Feature(1, Fea_Line, "Linie"), Feature(5, Fea_Text, "Popis"), Feature(8, Fea_Point, "Kultury")});
        TAbstractRepos& r = *Q->Repos();
        Text350 = AddText({5, 5}, 350 * RotGrad, 1.7);
        Text0 = AddText({10, 5}, 0, 2.0);
        Sym305 = AddSymbol(305, {15, 5});
        Sym309 = AddSymbol(309, {20, 5});
        return r;
    }
    int64_t AddText(const TDPoint& at, double rot, double h) {
        TAbstractRepos& r = *Q->Repos();
        TElemObj el(&r, Full(17));
        TGdsTxParam t;
        t.my = h;
        t.mx = h;
        el.SetText(at, t, "ABC", rot, false);
        el.SetIdfEl(5);
        el.SetLvlEl(1);
        el.ComputeLimits();
        return r.AddObj(el);
    }
    int64_t AddSymbol(uint16_t number, const TDPoint& at) {
        TAbstractRepos& r = *Q->Repos();
        TElemObj el(&r, Full(113));
        // The ready-made record is loaded first, so that the number, position and feature set
        // after it replace its own.
        el.LoadFromPel(SymbolRecord113());
        el.SetSymb(number);
        el.SetXYD(at);
        el.SetIdfEl(8);
        el.ComputeLimits();
        return r.AddObj(el);
    }
    // Moves the drawing's cursor i_St to the element. A missing element gives -1, which matches
    // none of the rotations expected here, as they run from 0 up to a full turn.
    double Rot(int64_t n) {
        TAbstractRepos& r = *Q->Repos();
        return r.GotoObj_(r.i_St, n) ? r.i_St.ActObj->Rotat() : -1;
    }
    // Bit 0x2 of eStat marks a selected element. An element that is not found also counts as
    // unselected.
    bool Selected(int64_t n) {
        TAbstractRepos& r = *Q->Repos();
        return r.GotoObj_(r.i_St, n) && (r.i_St.ActObj->ElIdx.eStat & 0x2);
    }
    TFRotacePopisu* W() const { return Win<TFRotacePopisu>(TWinClass::TFRotacePopisu); }
    int64_t Text350 = 0, Text0 = 0, Sym305 = 0, Sym309 = 0;
};

// 100 grads added to a text at 350 gives 50; 50 added gives 400, stored as 0; the land-use symbol 305
// turns, 309 is not offered; "Pouze je-li rotace=" 0 turns only unrotated elements.
TEST_F(RotacePopisuTest, AddingAndReplacingTheRotation) {
    TAbstractRepos& r = Started();
    const std::map<int32_t, std::vector<rotace::TFeature>> kinds = rotace::Features(r);
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds.at(Fea_Text).size(), 1u);
    EXPECT_EQ(kinds.at(Fea_Point).size(), 1u) << "offered by the symbol 305";
    EXPECT_TRUE(rotace::ZnackaKultury(305));
    EXPECT_FALSE(rotace::ZnackaKultury(309));
    // The number is not judged by its last three digits: 305 passes and 1305 does not.
    EXPECT_TRUE(rotace::ZnackaKultury(1307));
    EXPECT_FALSE(rotace::ZnackaKultury(1305));

    rotace::TNastav add;
    add.Rota = 100 * RotGrad;
    // Both texts and symbol 305 are counted; 309 belongs to feature 8 as well but is passed over.
    // The text at 350 goes to 450, less a full turn of 400, which is 50.
    EXPECT_EQ(rotace::Nastav(r, {5, 8}, add), 3);
    EXPECT_NEAR(Rot(Text350), 50 * RotGrad, 1e-7);
    EXPECT_NEAR(Rot(Text0), 100 * RotGrad, 1e-7);
    EXPECT_NEAR(Rot(Sym305), 100 * RotGrad, 1e-7);
    EXPECT_NEAR(Rot(Sym309), 0, 1e-9) << "not a land-use symbol";
    add.Rota = 300 * RotGrad;
    // Only feature 5 is given, so symbol 305 stays at 100 grads while the texts go to 350 and 0.
    // The next step relies on this state.
    rotace::Nastav(r, {5}, add);
    EXPECT_NEAR(Rot(Text0), 0, 1e-9) << "400 grads is stored as 0";

    rotace::TNastav only0;
    only0.Rota = 20 * RotGrad;
    only0.Pricist = false;
    only0.JenRotace = 0;
    // Of the elements that may turn, only the second text stands at 0. The first text is at 350
    // and symbol 305 at 100, so the count is 1.
    EXPECT_EQ(rotace::Nastav(r, {5, 8}, only0), 1);
    EXPECT_NEAR(Rot(Text0), 20 * RotGrad, 1e-7);
    EXPECT_NEAR(Rot(Text350), 350 * RotGrad, 1e-7) << "50 + 300, not unrotated";
}

// Selection by rotation and by the absolute height "rovno =" 1.7.
TEST_F(RotacePopisuTest, SelectionByRotationAndHeight) {
    TAbstractRepos& r = Started();
    rotace::TVyber v;
    // The defaults look for rotated elements, and only the text at 350 grads is one.
    EXPECT_EQ(rotace::Vyber(r, {5, 8}, v), 1);
    EXPECT_TRUE(Selected(Text350));
    EXPECT_FALSE(Selected(Text0));
    v.Stocene = false;
    // The unrotated ones are the second text and symbol 305; symbol 309 is unrotated too but not
    // counted. A new selection replaces the earlier one.
    EXPECT_EQ(rotace::Vyber(r, {5, 8}, v), 2);
    EXPECT_FALSE(Selected(Text350)) << "deselected";
    EXPECT_TRUE(Selected(Sym305));

    rotace::TVyber h;
    // With the rotation condition off, the height alone decides.
    h.Rotace = false;
    h.Velikost = rotace::TVyber::Absolutni;
    h.Rovno = 1.7;
    EXPECT_EQ(rotace::Vyber(r, {5}, h), 1);
    EXPECT_TRUE(Selected(Text350));
    EXPECT_FALSE(Selected(Text0));
    // The equality is optional and must be emptied, as no height can equal 1.7 and also reach 1.8.
    // The lower bound then leaves the text of 2.0.
    h.Rovno.reset();
    h.VetsiRovno = 1.8;
    EXPECT_EQ(rotace::Vyber(r, {5}, h), 1);
    EXPECT_TRUE(Selected(Text0));
}

// Command 232 shows the tree of the kinds with their feature counts; "Nastav rotaci" waits for a
// checked feature, and "Storno" closes the window with every element as it was.
TEST_F(RotacePopisuTest, TheWindowOfCommand232) {
    Started();
    Run(TCmd::fnLyxRotPopis);
    TFRotacePopisu* w = W();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Showing());
    ASSERT_EQ(w->Model->rowCount(), 2);
    EXPECT_EQ(w->Model->item(0)->text().toStdString(), "Značky (1)");
    EXPECT_EQ(w->Model->item(1)->text().toStdString(), "Texty (1)");
    EXPECT_FALSE(w->BtnOK->isEnabled());
    EXPECT_EQ(w->BtnOK->text().toStdString(), "Nastav rotaci");
    // One button serves both pages: page 0 sets the rotation, page 1 selects elements and hides
    // the rotation field.
    w->Pages->setCurrentIndex(1);
    EXPECT_EQ(w->BtnOK->text().toStdString(), "Vyber elementy");
    EXPECT_FALSE(w->edRotace->isVisibleTo(w));
    w->Pages->setCurrentIndex(0);
    w->CheckAll(true);
    EXPECT_TRUE(w->BtnOK->isEnabled());
    EXPECT_EQ(w->nSelType, 2);
    w->edRotace->setText("100");
    // Setting the text from code does not make Qt emit editingFinished, so the test emits it as
    // leaving the field would.
    Q_EMIT w->edRotace->editingFinished();
    w->BitBtn2->click();
    Drain();
    EXPECT_NEAR(Rot(Text350), 350 * RotGrad, 1e-7);
    EXPECT_NEAR(Rot(Sym305), 0, 1e-9);

    Run(TCmd::fnLyxRotPopis);
    // The window is looked up again, as the earlier pointer belongs to the window that was closed.
    w = W();
    ASSERT_NE(w, nullptr);
    w->CheckAll(true);
    w->edRotace->setText("100");
    Q_EMIT w->edRotace->editingFinished();
    w->BtnOK->click();
    Drain();
    EXPECT_NEAR(Rot(Text350), 50 * RotGrad, 1e-7);
    EXPECT_NEAR(Rot(Sym305), 100 * RotGrad, 1e-7);
}

// "Procházet" hands the labels found to the element list, which starts stepping through them; the
// clear button hides that list again.
TEST_F(RotacePopisuTest, BrowsingTheFoundLabels) {
    Started();
    // The hooks are global and the replacements below refer to local variables, so the kept set
    // must be put back before the test ends.
    const TSezElemHooks kept = SezElemHooks();
    int shown = 0, hidden = 0;
    const platform::TReceiverId list = platform::MessageBus().Register(
        [&](platform::TMessage& m) { shown += m.Msg == GDM_SHOWELEMLIST ? 1 : 0; });
    SezElemHooks().Window = [&] { return list; };
    SezElemHooks().Hide = [&] { ++hidden; };
    Run(TCmd::fnLyxRotPopis);
    TFRotacePopisu* w = W();
    ASSERT_NE(w, nullptr);
    w->Pages->setCurrentIndex(1);
    EXPECT_FALSE(w->BtnProjdi->isEnabled());
    w->CheckAll(true);
    // The selection page starts with rotated elements wanted, so only the text at 350 grads is
    // found and the list gets a single line.
    w->BtnOK->click();
    Drain();
    ASSERT_TRUE(w->BtnProjdi->isEnabled());
    w->BtnProjdi->click();
    // Checked without draining the queue, so the message must arrive during the click itself.
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(SezElemList().Lines.size(), 1u);
    EXPECT_EQ(SezElemList().ElInds.at(0), Text350);
    w->sbZrusSel->click();
    EXPECT_EQ(hidden, 1);
    platform::MessageBus().Unregister(list);
    SezElemHooks() = kept;
}

} // namespace
} // namespace tarvo::test
