/*
 * Tests the window that edits a text of a GRE drawing, with a fake source that holds a single
 * text. Events go straight into EditText1, and a press near a text loads it and sets
 * MainPom().aC.Stat to 1. Changes made in the controls leave as GDM_TOOLMSG messages, which the
 * main window of the fixture collects. Forward must send them back to the window's receiver before
 * they show in EdRec and EdTx, while moves and Ctrl keys get there without it.
 */
#include "appearance/pickers/Jxbutt.h"
#include "appearance/pickers/LvlGr127.h"
#include "appearance/pickers/MLvl127.h"
#include "display/DGBroker.h"
#include "display/DisplayMsg.h" // GDM_TOOLPARAM
#include "display/tests/DisplayFakes.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "shell/ShellMessages.h"
#include "shell/tests/ShellFixture.h"
#include "tools/GreTxt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cmath>

namespace tarvo::test {
namespace {

// A GRE drawing source that keeps one text and applies the changes as the real source stores them.
class TFakeGre : public TGreTxtSource {
public:
    explicit TFakeGre(TGDSource& g) : G(g) {}
    TGDSource& Gds() override { return G; }
    bool VybranEdTxt() override { return Near; }
    // Hands out copies, so edits land in EdRec and EdTx and the stored text stays "Ab" for the
    // next pick. The index 7 comes back as EdInd -7.
    void GotoTxObj(std::string& text, TGreTxtRec& rec, int32_t& index) override {
        text = Stored;
        rec = StoredRec;
        index = 7;
        Editing = true;
    }
    void DelGrElement() override { Deleted = true; }
    void TxtParamChange(uint16_t code, const std::any& value) override {
        // Changes count only between GotoTxObj and Cancel. The lambda turns coordinates into whole
        // hundredths, rounded to the nearest, so {3, 4} becomes {300, 400}.
        if (Editing)
            ApplyGreTxtChange(EdRec, EdTx, code, value, [](const TDPoint& p) {
                return TLPoint{int32_t(std::lround(p.X * 100)), int32_t(std::lround(p.Y * 100))};
            });
    }
    void Cancel() override {
        Editing = false;
        Cancelled = true;
    }

    TGDSource& G;
    // Near is the answer to whether a press finds a text. Deleted and Cancelled only record the
    // calls, so a test that picks twice must reset them itself.
    bool Near = true, Editing = false, Deleted = false, Cancelled = false;
    std::string Stored = "Ab";
    TGreTxtRec StoredRec{{100, 200}, 0, 0x03, 5};
};

class GreTxtTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CreateShell();
        Src = static_cast<TFakeSource*>(
            MainPom().GDB->InsertComponent(CreateDS<TFakeSource>(MainPom().GDB.get(), "Obr")));
        Gre = std::make_unique<TFakeGre>(*Src);
        W = std::make_unique<TFGreTxt1>();
        W->SetGDS(Gre.get());
        MainPom().Cmd = 168;
    }
    // The window was given a pointer to Gre, and Gre holds a reference to the drawing source, so
    // they go in that order, before the base takes the shell down.
    void TearDown() override {
        W.reset();
        Gre.reset();
        ShellTest::TearDown();
    }
    // Every event happens at {3, 4} and has the left button down unless the test says otherwise.
    void Event(uint16_t ev, platform::TShiftState shift = {platform::ssLeft}, int32_t key = 0) {
        TEventRec e;
        e.ev = ev;
        e.evShift = shift;
        e.Key = key;
        e.evP = e.evP_id = {3, 4};
        W->EditText1(e);
    }
    // The tool's changes as the main window passes them on to the GRE source's edit form.
    void Forward() {
        // Other messages are dropped. Clearing the list keeps a second Forward from applying the
        // same change twice and lets Count see only what came later.
        for (const auto& m : Main->Messages)
            if (m.Msg == GDM_TOOLMSG)
                platform::MessageBus().Send(W->Receiver(), m.Msg, m.WParam, m.LParam);
        Main->Messages.clear();
    }
    // Whatever the pick itself sent is thrown away, so a test counts messages from zero.
    void Pick() {
        Event(GDM_MOUSEDOWN);
        Main->Messages.clear();
    }

    TFakeSource* Src = nullptr;
    std::unique_ptr<TFakeGre> Gre;
    std::unique_ptr<TFGreTxt1> W;
};

TEST_F(GreTxtTest, PickingATextFillsTheWindow) {
    Event(GDM_MOUSEMOVE);
    EXPECT_EQ(MainPom().MujHint(), "Vyberte text k opravě");
    Pick();
    EXPECT_EQ(W->TxMemo->toPlainText().toStdString(), "Ab");
    EXPECT_EQ(W->oeLvl->value(), -5) << "minus the category";
    EXPECT_EQ(W->Lvl1271->Lvl(), 1) << "the button shows no category of an element that is not drawn";
    W->oeLvl->setValue(7);
    EXPECT_EQ(W->Lvl1271->Lvl(), 7);
    {
        // The answer has to be ready before the click, because the picker is modal and holds the
        // click until it is closed.
        TModalAnswer<TFLvl127> answer([](TFLvl127& f) {
            f.LvlGr->SetSelection(12);
            QTest::keyClick(f.LvlGr, Qt::Key_Return);
        });
        W->Lvl1271->Click();
        EXPECT_TRUE(answer.Seen) << "the button opens the level picker";
    }
    EXPECT_EQ(W->oeLvl->value(), 12);
    EXPECT_EQ(Gre->EdInd, -7);
    EXPECT_TRUE(W->isVisible());
    EXPECT_FALSE(W->CBxPoloha->isChecked());
    EXPECT_TRUE(W->BtnOK->isVisibleTo(W.get()));
    EXPECT_EQ(MainPom().aC.Stat, 1);
}

TEST_F(GreTxtTest, RotationAndJustificationReachTheText) {
    Pick();
    // The field takes gons: 100 of them are a right angle, 90 degrees, stored as 9000. The 400
    // tried next is a full circle.
    W->edRotace->setText("100");
    Forward();
    EXPECT_EQ(Gre->EdRec.txfi, 9000) << "hundredths of a degree";
    W->edRotace->setText("400");
    EXPECT_EQ(Main->Count(GDM_TOOLMSG), 0u) << "a rotation out of range is not sent";
    // The digit changes only the upper half of the Font byte: 9 gives 0xA3 and 0 gives 0x03, with
    // the low 3 kept.
    Event(GDM_KEYDOWN, {platform::ssCtrl}, '9');
    EXPECT_EQ(Gre->EdRec.Font, 0xA3);
    Event(GDM_KEYDOWN, {platform::ssCtrl}, '0');
    EXPECT_EQ(Gre->EdRec.Font, 0x03) << "Ctrl+0 is bottom left";

    // Unchecking the box sends a rotation of zero as a double, whatever the field holds, and the
    // 9000 set above goes back to 0.
    W->CBxFixRot->setChecked(false);
    ASSERT_EQ(Main->Count(GDM_TOOLMSG), 1u);
    EXPECT_EQ(Main->Messages[0].WParam, GreRot);
    EXPECT_EQ(std::any_cast<double>(Main->Messages[0].LParam), 0.0);
    Forward();
    EXPECT_EQ(Gre->EdRec.txfi, 0);
}

TEST_F(GreTxtTest, PositionMovesWhileAllowedAndAClickFixesIt) {
    Pick();
    Event(GDM_MOUSEDOWN, {platform::ssLeft, platform::ssDouble});
    EXPECT_TRUE(W->CBxPoloha->isChecked()) << "a double click allows moving";
    Event(GDM_MOUSEMOVE);
    EXPECT_EQ(Gre->EdRec.XY, (TLPoint{300, 400}));
    // The same press has two meanings: while moving is allowed it fixes the position and keeps the
    // text loaded, and once the box is unchecked it confirms the edit.
    Event(GDM_MOUSEDOWN);
    EXPECT_FALSE(W->CBxPoloha->isChecked());
    EXPECT_EQ(MainPom().aC.Stat, 1) << "the text stays loaded";
    Event(GDM_MOUSEDOWN);
    EXPECT_EQ(MainPom().aC.Stat, 0) << "confirmed";
    EXPECT_FALSE(Gre->Cancelled);
    EXPECT_FALSE(W->isVisible());
    EXPECT_EQ(Gre->EdInd, -1);
}

TEST_F(GreTxtTest, EmptiedTextIsDeletedByAClick) {
    Pick();
    W->TxMemo->clear();
    // The press deletes only if the source already holds the empty text, so the change must be
    // forwarded first.
    Forward();
    EXPECT_EQ(Gre->EdTx, "");
    Event(GDM_MOUSEDOWN);
    EXPECT_TRUE(Gre->Deleted);
    EXPECT_TRUE(Gre->Cancelled);
    EXPECT_EQ(MainPom().aC.Stat, 0);

    // The second round loads "Ab" again, since the fake only notes the deletion. Finishing with
    // text present cancels and deletes nothing.
    Gre->Deleted = Gre->Cancelled = false;
    Pick();
    Event(GDM_FINISH);
    EXPECT_TRUE(Gre->Cancelled);
    EXPECT_FALSE(Gre->Deleted);
}

TEST_F(GreTxtTest, ChangesBeforeAPickAreIgnored) {
    Gre->Near = false;
    Event(GDM_MOUSEDOWN);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    platform::MessageBus().Send(W->Receiver(), GDM_TOOLPARAM, GreRot, 1.0);
    EXPECT_EQ(Gre->EdRec.txfi, 0);
}

TEST_F(GreTxtTest, GrabShowsTheControls) {
    Pick();
    const QImage shot = W->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    std::vector<std::string> shown;
    for (QWidget* c : W->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the control would show along with the window, so it leaves out
        // only those hidden on their own or by a parent inside it.
        if (!c->isVisibleTo(W.get()))
            continue;
        if (auto* l = qobject_cast<QLabel*>(c))
            shown.push_back(l->text().toStdString());
        else if (auto* b = qobject_cast<QAbstractButton*>(c))
            shown.push_back(b->text().toStdString());
    }
    for (const char* t : {"&Stočení ", "&Poloha", "&Uzamčeno", "&Vrstva", "OK", "Storno"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), t), shown.end()) << t;
    EXPECT_EQ(W->windowTitle().toStdString(), "Texty");
    EXPECT_EQ(W->CBxPoloha->toolTip().toStdString(), "Zakázána změna polohy");
    EXPECT_EQ(W->Lvl1271->toolTip().toStdString(), "Vrstva textu");
}

} // namespace
} // namespace tarvo::test
