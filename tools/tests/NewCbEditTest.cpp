/*
 * Checks the dialog that chooses the next point number: what a typed number turns into, and
 * whether OK closes the window or keeps it open. Typed runs the dialog up to OK, and the tests
 * then compare the list's proposed number and current group with what was typed. The list belongs
 * to the drawing's repository and List merely points to it.
 */
#include "ToolFixture.h"

#include "pointlists/SezObj0.h"
#include "pointlists/qt/SkcEditQt.h"
#include "pointlists/tests/SezTestKit.h" // Bod
#include "tools/NewCbEdit.h"

namespace tarvo::test {
namespace {

using platform::MessageBus;

// A drawing whose list holds points 1 to 5 of its current group 6930-12 and proposes 6.
class NewCbEditTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        Start(true);
        List = Q->Repos()->XSezObj.get();
        ASSERT_NE(List, nullptr);
        List->SetCb4Skup(Cb(12, 0).c12());
        for (uint16_t bo = 1; bo <= 5; ++bo)
            Put(bo);
        // Set after the points are in, so the proposal is the first free number behind 1 to 5.
        List->SetNovCb(Cb(12, 6));
        Drain();
    }
    TCisloBoduKM Cb(uint16_t na, uint16_t bo) const { return List->ToCislo(MakeCisloBoduM2(-1, 6930, na, bo, 0)); }
    void Put(uint16_t bo) {
        TDSezRec_2 b = Bod(6930, 12, bo, 10 + bo, 10);
        b.CbN = Cb(12, bo);
        ASSERT_GE(List->PutBod(b), 0);
    }
    std::string Text(const TCisloBoduKM& cb) const { return List->TiskCisBod(cb); }
    // The dialog over the drawing with the text typed and "OK" pressed.
    std::unique_ptr<TFNewCbEdit> Typed(const char* text) {
        auto d = std::make_unique<TFNewCbEdit>(nullptr);
        d->SetGDS(Q);
        d->show();
        d->oeCisBod->setText(text);
        d->OkClick();
        Drain();
        return d;
    }
    TXyzObj0* List = nullptr;
};

TEST_F(NewCbEditTest, AUsedNumberBecomesTheNextFreeOne) {
    auto d = std::make_unique<TFNewCbEdit>(nullptr);
    d->SetGDS(Q);
    EXPECT_EQ(d->oeCisBod->text().toStdString(), Text(Cb(12, 6))) << "the proposed number";
    // The short text is read within the current group 12.
    d = Typed("3");
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(List->NovCb(), Cb(12, 6)) << "3 to 5 are used";
    EXPECT_EQ(Q->Repos()->DefLyxParMX.NahCbD, Cb(12, 6).c12()) << "the drawing's next number too";
}

TEST_F(NewCbEditTest, TheProposedNumberInUseKeepsTheDialogOpen) {
    // Unlike a typed 3, the proposal itself is not moved on to the next free number when it turns
    // out to be used.
    Put(6);
    auto d = Typed(Text(Cb(12, 6)).c_str());
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->JeNewCb);
}

TEST_F(NewCbEditTest, AnotherGroupShowsItsFirstPointAndStaysOpen) {
    int notices = 0;
    const platform::TReceiverId form = MessageBus().Register([&](platform::TMessage& m) {
        notices += m.Msg == GDM_SEZSKUPINA ? 1 : 0;
    });
    // The text ends in 0000 for the point, so it names group 13 alone, and the dialog offers point
    // 1 of it.
    auto d = Typed("693000130000");
    MessageBus().Unregister(form);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->oeCisBod->text().toStdString(), Text(Cb(13, 1)));
    EXPECT_GE(notices, 1);
}

TEST_F(NewCbEditTest, ANumberOfAnotherSketchIsRedButTaken) {
    // The header's own prefix is that of group 12, which makes a number of group 14 a foreign one.
    Q->Repos()->FPredcisliHdr = List->Predcisli(Cb(12, 1));
    auto d = std::make_unique<TFNewCbEdit>(nullptr);
    d->SetGDS(Q);
    d->show();
    d->oeCisBod->setText(QString::fromStdString(Text(Cb(14, 7))));
    EXPECT_EQ(d->oeCisBod->palette().color(QPalette::Text), QColor(Qt::red));
    d->OkClick();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(List->NovCb(), Cb(14, 7));
    EXPECT_TRUE(d->ZmenaSK);
    // Prefixes are compared, so the point part of the current group's number does not matter.
    EXPECT_EQ(List->Predcisli(List->Cb4SkupKM()), List->Predcisli(Cb(14, 1))) << "its group is current";
}

TEST_F(NewCbEditTest, CancelChangesNothing) {
    auto d = std::make_unique<TFNewCbEdit>(nullptr);
    d->SetGDS(Q);
    d->show();
    d->oeCisBod->setText("4");
    d->reject();
    EXPECT_EQ(List->NovCb(), Cb(12, 6));
    EXPECT_EQ(List->Predcisli(List->Cb4SkupKM()), List->Predcisli(Cb(12, 1)));
}

TEST_F(NewCbEditTest, OnlyDrawingsAndListsAreTaken) {
    TFNewCbEdit d(nullptr);
    d.SetGDS(Points.get());
    // A refused object leaves both pointers null.
    EXPECT_EQ(d.FSezObj, nullptr);
    EXPECT_EQ(d.FGDS, nullptr);
}

} // namespace
} // namespace tarvo::test
