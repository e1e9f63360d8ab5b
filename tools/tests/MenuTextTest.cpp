/*
 * Checks how a menu text under edit is placed, cancelled and started again. The first two tests
 * call VlozMenuText directly with a fake window that records what it is told; the last one runs
 * the real window TFMenuTxt through the broker and its messages. In the direct tests StartText has
 * to come before the events, as it gives the drawing the text under edit that the handler moves,
 * stores or cancels.
 */
#include "ToolFixture.h"

#include "tools/MenuText.h"
#include "tools/MenuTxt.h"
#include "workdrawing/DWorkGds_ParamValue.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace tarvo::test {
namespace {

// The menu-text window as its owner will be: a text field, a mode and what the handler told it.
struct TFakeMenuText : TMenuTextWindow {
    // Not owned; a test sets it before the first event.
    TGdsPoly* G = nullptr;
    std::string Field;
    int32_t FMode = 1;
    std::string Remembered;
    // Modes posted for the next text, in order, so a test sees both whether and how often one was
    // asked for.
    std::vector<int32_t> Next;
    bool Closed = false;
    TDPoint Last;
    TGdsPoly* Gds() const override { return G; }
    std::string Text() const override { return Field; }
    void SetText(const std::string& t) override { Field = t; }
    int32_t Mode() const override { return FMode; }
    void SetLastPoint(const TDPoint& p) override { Last = p; }
    void Remember(const std::string& t) override { Remembered = t; }
    void PostNext(int32_t mode) override { Next.push_back(mode); }
    void Close() override { Closed = true; }
};

class MenuTextTest : public ToolTest {
protected:
    // A text of the field under edit in the drawing, as the menu window starts it.
    void StartText(const std::string& text) {
        Q->New_ElTyp = 17;
        TObjSelect none;
        none.Source = Q->GdsHandle();
        none.Data.P[0] = {5, 5};
        ASSERT_TRUE(Q->StartEditElem(none));
        Q->PosAtr1 = 9;
        Q->TxtParamChange(1, TTextLines{{text}});
        // The text is under edit without any click having been made, so the step is set to 1 by
        // hand.
        MainPom().aC.Stat = 1;
    }
    void Event(uint16_t code, const TDPoint& p) {
        TEventRec e;
        e.ev = code;
        e.evBroker = &Broker();
        e.evP = e.evP_id = p;
        if (code == GDM_MOUSEDOWN)
            e.evShift.Include(platform::ssLeft);
        VlozMenuText(W, e);
        // Anything the handler queued is done before the test looks at the result.
        Drain();
    }
    int StoredTexts() {
        int n = 0;
        ForStored(ElemTypes({17}), [&](const TElemObj&) { ++n; });
        return n;
    }
    TFakeMenuText W;
};

TEST_F(MenuTextTest, ACountedTextIsPlacedAndItsNumberCountedOn) {
    W.G = &Start();
    W.FMode = 3;
    W.Field = "7";
    StartText("7");
    Event(GDM_MOUSEMOVE, {12, 14});
    EXPECT_EQ(Q->Repos()->EdObj->XYD().X, 12) << "the text follows the pointer";
    Event(GDM_MOUSEDOWN, {15, 16});
    // Mode 3 counts on: 7 is stored, 8 goes into the field and is remembered, and a next text in
    // mode 3 is asked for.
    EXPECT_EQ(W.Field, "8");
    EXPECT_EQ(W.Remembered, "8");
    EXPECT_EQ(W.Next, std::vector<int32_t>{3});
    EXPECT_FALSE(W.Closed);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_EQ(StoredTexts(), 1);
}

TEST_F(MenuTextTest, ModesEndingsAndABlockedEdit) {
    W.G = &Start();
    W.FMode = 4;
    W.Field = "A";
    StartText("A");
    Broker().KrStat = TKrStat{Kr_BlokujEdit};
    Event(GDM_MOUSEDOWN, {15, 16});
    EXPECT_EQ(MainPom().aC.Stat, 1) << "ignored while editing is blocked";
    Broker().KrStat = {};
    // The same click again, now unblocked: the refused one has to leave the text under edit, ready
    // to be placed.
    Event(GDM_MOUSEDOWN, {15, 16});
    EXPECT_TRUE(W.Closed) << "mode 4 places once";
    EXPECT_TRUE(W.Next.empty());

    W.Closed = false;
    W.FMode = 3;
    W.Field = "x";
    StartText("x");
    Event(GDM_MOUSEDOWN, {18, 16});
    EXPECT_EQ(W.Field, "x") << "no whole number: the field stays";

    StartText("y");
    Event(GDM_FINISH, {});
    EXPECT_TRUE(W.Closed);
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_FALSE(Q->Repos()->EdObj) << "cancelled";
    // The texts A and x; y was cancelled before it was placed.
    EXPECT_EQ(StoredTexts(), 2);
}

// The window of command 226: the list's entry is started under edit, follows the pointer and is placed;
// in mode 2 it is placed again and remembered, and the window's close ends the command.
TEST_F(MenuTextTest, TheWindowStartsItsTextsAgainUntilItCloses) {
    Start();
    Run(TCmd::fnLyxSpecTxt);
    auto* w = ShellWindows().Find<TFMenuTxt>(TWinClass::TFMenuTxt);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Showing());
    EXPECT_EQ(w->Gds(), Q);
    EXPECT_FALSE(w->StartText()) << "an empty field starts nothing";
    for (const char* t : {"PARC", "BOD"}) {
        w->EdText->setText(t);
        w->BtnPridat->click();
    }
    w->BtnPridat->click();
    ASSERT_EQ(w->LstTexty->count(), 2) << "a text is listed once";
    // Index 1 is mode 2, in which a placed text is started again.
    w->CbMode->setCurrentIndex(1);
    w->Pick(1);
    EXPECT_EQ(w->Text(), "BOD");
    EXPECT_EQ(MainPom().aC.Stat, 1);
    Click({12, 14});
    EXPECT_EQ(w->Remembered(), "BOD");
    EXPECT_EQ(MainPom().aC.Stat, 1) << "message 3024 started the next one";
    EXPECT_EQ(Q->Repos()->EdObj->ElTxt(), "BOD");
    Click({20, 14});
    w->close();
    Drain();
    EXPECT_FALSE(Q->Repos()->EdObj) << "the end of the command cancels the text under edit";
    EXPECT_FALSE(CmdLst().Fn(TCmd::fnLyxSpecTxt)->Checked());
    // Two clicks placed two texts; the BOD started after the second click was the one cancelled.
    EXPECT_EQ(StoredTexts(), 2);
}

} // namespace
} // namespace tarvo::test
