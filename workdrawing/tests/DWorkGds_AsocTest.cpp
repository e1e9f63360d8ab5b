/*
 * Plays mouse and confirm events into TVlozAsoc, which ties a text to a line, and checks the
 * result in the stored elements, in the index of links and in the labels it shows. The state
 * Pom->aC.Stat goes from 0 to 1 with the text, to 2 with the line and back to 0 on acceptance.
 * Press fakes the hit by filling the shared list of near objects, Event sends the code, and LinkOf
 * reads back what was stored.
 */
#include "workdrawing/tests/QydBuilder.h"

#include "store/DWorkObj.h"
#include "workdrawing/DWorkGds_Asoc.h"

#include <cstring>

namespace tarvo::test {
namespace {

class WorkGdsAsocTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("A.QYD", {Feature(1, 2, "Hranice")});
        A.SetGDS(G.get());
        // Reset comes after SetGDS, since the next link number it shows is taken from the
        // drawing's store.
        A.Reset();
    }
    int32_t AddText() {
        TElemObj text(&R(), Full(17));
        text.LoadFromPel(TextRecordABC());
        return R().AddObj(text);
    }
    int32_t AddLine() {
        TElemObj el(&R(), Full(115));
        MakeLine(el, {{0, 0}, {10, 0}, {10, 10}});
        el.SetIdfEl(1);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    // A left press on element n.
    void Press(int32_t n) {
        TBlizkeGds& b = *Disp().BlizkeGlob;
        // The shared list is emptied first so that element n is its only candidate.
        b.Clear();
        TBlizObj bl;
        bl.o.Source = G->GdsHandle();
        bl.o.Data.IDO4 = n;
        b.AddBlizObj(bl, THledRec{});
        Event(GDM_MOUSEDOWN);
    }
    void Event(uint16_t ev) {
        TEventRec e;
        e.ev = ev;
        e.evButton = platform::mbLeft;
        e.evShift = {platform::ssLeft};
        A.VlozAsoc(e);
    }
    // The order counts: the text has to be pressed before the line, because a line pressed in
    // state 0 is not taken.
    void Link(int32_t tx, int32_t ln) {
        Press(tx);
        Press(ln);
        Event(GDM_ACCEPT);
    }
    // The stored element's link: its number from attribute 4203 (0 none), the partner's type, the flag.
    struct TLink {
        uint32_t Id = 0;
        uint8_t Etyp2 = 0;
        bool Flag = false;
        uint16_t Len = 0;
    };
    // Moves the store's iterator i_St to the element and copies the values out, so results for two
    // elements can be held side by side. An unknown number or an element without the attribute
    // leaves Id at 0.
    TLink LinkOf(int32_t n) {
        TLink l;
        if (!R().GotoObj_(R().i_St, n))
            return l;
        const TElemObj& el = *R().i_St.ActObj;
        l.Flag = el.eh().EFlag & efAsoc;
        const uint8_t* rec = nullptr;
        if (el.GetPElAtr(atAsoc, rec) >= 0 && rec) {
            TVlozAsoc::TAsocAtr a;
            std::memcpy(&a, rec, sizeof a);
            l.Len = a.hdr.len;
            l.Id = a.rec.AsocID;
            l.Etyp2 = a.rec.Etyp2;
        }
        return l;
    }
    uint8_t TypeOf(int32_t n) {
        return R().GotoObj_(R().i_St, n) ? R().i_St.ActObj->TypEl() : 0;
    }

    TVlozAsoc A;
};

TEST_F(WorkGdsAsocTest, TwoLinksGetConsecutiveNumbersOnBothElements) {
    R().SetMaxAsocID(4);
    // SetUp has already reset the tool with the old counter; a new Reset is needed to pick up 4
    // and show 5 as the next number.
    A.Reset();
    EXPECT_EQ(A.LabText, "Nezadán");
    EXPECT_EQ(A.LabLine, "Nezadána");
    EXPECT_EQ(A.LabAsoc, "5");
    EXPECT_FALSE(A.OkVisible || A.StornoVisible);
    const int32_t t1 = AddText(), l1 = AddLine(), t2 = AddText(), l2 = AddLine();
    Press(t1);
    EXPECT_EQ(Pom->aC.Stat, 1);
    EXPECT_TRUE(A.StornoVisible);
    EXPECT_FALSE(A.OkVisible);
    EXPECT_NE(A.LabText.find(" - ElInd=" + std::to_string(t1)), std::string::npos) << A.LabText;
    Press(l1);
    EXPECT_EQ(Pom->aC.Stat, 2);
    EXPECT_TRUE(A.OkVisible);
    EXPECT_EQ(A.LabLine, "3 vrcholů - ElInd=" + std::to_string(l1) + " Hranice");
    Event(GDM_ACCEPT);
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_EQ(A.LabAsoc, "6");
    Link(t2, l2);
    EXPECT_EQ(R().MaxAsocID(), 6u);
    for (auto [tx, ln, id] : {std::tuple{t1, l1, 5u}, std::tuple{t2, l2, 6u}}) {
        const TLink a = LinkOf(tx), b = LinkOf(ln);
        EXPECT_EQ(a.Id, id);
        EXPECT_EQ(b.Id, id);
        EXPECT_EQ(a.Len, 10);
        EXPECT_TRUE(a.Flag && b.Flag);
        EXPECT_EQ(a.Etyp2, TypeOf(ln)) << "the text names the line's type";
        EXPECT_EQ(b.Etyp2, TypeOf(tx));
    }
    ASSERT_EQ(R().FAsocIndA->Count(), 2);
    // Records count from 0, so record 1 is the second link, number 6 between t2 and l2.
    const auto* rec = static_cast<const TAsocIndRec*>(R().FAsocIndA->GetRecPtr(1));
    EXPECT_EQ(rec->AsocID, 6u);
    EXPECT_EQ(rec->TxtInd, t2);
    EXPECT_EQ(rec->ObjInd, l2);
}

TEST_F(WorkGdsAsocTest, PickingALinkedTextOffersToUndoTheLink) {
    const int32_t t = AddText(), l = AddLine();
    Link(t, l);
    // The answer must be queued before the press, because the question is asked while the press is
    // handled.
    Dialogs.Answers = {TDlgAnswer::No};
    Press(t);
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_EQ(LinkOf(t).Id, 1u);
    EXPECT_TRUE(LinkOf(l).Flag);
    ASSERT_EQ(Dialogs.Asked.size(), 1u);
    EXPECT_NE(Dialogs.Asked[0].find("Element je již přidružen\rZrušit vazbu ?"), std::string::npos);
    Dialogs.Answers = {TDlgAnswer::Yes};
    Press(t);
    for (int32_t n : {t, l}) {
        EXPECT_EQ(LinkOf(n).Id, 0u);
        EXPECT_FALSE(LinkOf(n).Flag);
    }
    EXPECT_EQ(R().FAsocIndA->Count(), 0);
    EXPECT_EQ(A.LabAsoc, "2") << "the number used stays used";
}

// A confirm in state 1 and a finish in state 2 both drop the selection without storing a link.
TEST_F(WorkGdsAsocTest, ConfirmOrFinishBeforeTheLineRestarts) {
    const int32_t t = AddText(), l = AddLine();
    Press(t);
    Event(GDM_ACCEPT);
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_EQ(A.LabText, "Nezadán");
    EXPECT_EQ(A.LabAsoc, "1") << "the number shown is reused";
    Press(l);
    EXPECT_EQ(Pom->aC.Stat, 0) << "a line is not a text";
    Press(t);
    Press(l);
    Event(GDM_FINISH);
    EXPECT_EQ(Pom->aC.Stat, 0);
    EXPECT_FALSE(A.OkVisible);
    EXPECT_EQ(LinkOf(t).Id, 0u);
    Press(t);
    TEventRec right;
    right.ev = GDM_MOUSEDOWN;
    right.evShift = {platform::ssRight};
    // With no near object and the right button down, the press must leave the chosen text and
    // state 1 as they are.
    Disp().BlizkeGlob->Clear();
    A.VlozAsoc(right);
    EXPECT_EQ(Pom->aC.Stat, 1) << "other buttons are ignored";
    Event(GDM_MOUSEMOVE);
    EXPECT_EQ(Pom->Status.back(), "Vyberte přidruženou čáru");
}

TEST_F(WorkGdsAsocTest, ClearingAllLinksLeavesNoTraceSoNumberingStartsAgain) {
    const int32_t t1 = AddText(), l1 = AddLine(), t2 = AddText(), l2 = AddLine();
    Link(t1, l1);
    Link(t2, l2);
    // TestAsocID differs from undoing a single link: it also sets the highest number back to 0.
    G->TestAsocID();
    for (int32_t n : {t1, l1, t2, l2}) {
        EXPECT_EQ(LinkOf(n).Id, 0u) << n;
        EXPECT_FALSE(LinkOf(n).Flag) << n;
    }
    EXPECT_EQ(R().MaxAsocID(), 0u);
    EXPECT_EQ(R().FAsocIndA->Count(), 0);

    // A new link takes number 1 again, and undoing it finds its own pair, not the one cleared.
    A.Reset();
    Link(t2, l2);
    EXPECT_EQ(LinkOf(t2).Id, 1u);
    ASSERT_EQ(R().FAsocIndA->Count(), 1);
    Dialogs.Answers = {TDlgAnswer::Yes};
    Press(t2);
    EXPECT_EQ(LinkOf(t2).Id, 0u);
    EXPECT_EQ(LinkOf(l2).Id, 0u);
}

} // namespace
} // namespace tarvo::test
