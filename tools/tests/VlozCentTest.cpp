/*
 * Drives the centroid label tool the way a user does, with keys in its number field, clicks in the
 * map and presses on its boxes, and then checks what reached the drawing. A typical test opens a
 * drawing, types a number and presses three times at one point. The tool's state goes from 0 to 2,
 * to 4 and back to 0 when the label is stored; a stored label selected for editing gives state 3.
 * Results are read back from the stored elements and from the centroid index, which have to agree.
 */
#include "tools/VlozCent.h"

#include "tools/tests/ToolFixture.h"

#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Hooks.h"
#include "tools/Tools.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <numbers>
#include <utility>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Centroid features of parcel groups 0 to 12, 2.5 high and 2.0 wide.
std::vector<TFeatureRec> CentroidTypes() {
    std::vector<TFeatureRec> f;
    for (uint8_t g = 0; g <= 12; ++g) {
        // Feature numbers run from 100 in group order, so group 5 is feature 105 and also stands
        // at position 5 of the tool's list. Tests below rely on both.
        TFeatureRec r = Feature(uint16_t(100 + g), Fea_Centr, ("Skupina " + std::to_string(g)).c_str(), 0, 2, g);
        // The size is packed in hundredths: 250 in the low 16 bits is the height 2.5, 200 in the
        // high 16 bits the width 2.0.
        r.MskK.M = 250 | 200u << 16;
        f.push_back(r);
    }
    return f;
}

// StartCent has to come first in a test: it sets up the drawing and runs the command that brings
// up the window, and Cent dereferences that window without a check. The number is typed before the
// first press, because a press takes what the fields hold at that moment.
class CentTest : public ToolTest {
protected:
    TCmdEventWindow* Target() const override { return Win<TFVlozCent>(TWinClass::TFVlozCent); }
    TFVlozCent& Cent() const { return *Win<TFVlozCent>(TWinClass::TFVlozCent); }
    // The drawing kind decides the element type of the labels: 122 with the default ss_qyd, 116
    // with ss_qyd2. Tests that look a label up by type must use the matching number.
    TGdsPoly& StartCent(TSezTyp kind = ss_qyd, TCmd cmd = TCmd::fnLyxVlozCentr) {
        Start(true, CentroidTypes(), kind);
        Run(cmd);
        return *Q;
    }
    uint16_t Stat() const { return MainPom().aC.Stat; }
    // Sends single key presses instead of setting the text, because the field rewrites its content
    // during typing. What is typed may therefore differ from what the field shows afterwards:
    // "12-3" ends as "12/3".
    void Type(const std::string& number) {
        Cent().oeCBod1->clear();
        QTest::keyClicks(Cent().oeCBod1, QString::fromStdString(number));
        Drain();
    }
    // Three presses at the point: placed, dropped, stored.
    void Place(const TDPoint& p) {
        for (int i = 0; i < 3; ++i)
            Click(p);
    }
    // The centroid-index records of the drawing under edit, as numbers.
    std::vector<std::string> Index() {
        // A number used by two labels appears twice, so the comparisons also count the entries.
        std::vector<std::string> v;
        TCentrIndex& idx = *Q->Repos()->CentrId;
        for (int32_t i = 0; i < idx.Count(); ++i)
            v.push_back(NParCisToStr(idx.GetRecPtr(i)->ccN));
        return v;
    }
    // The element of the last label of the drawing under edit.
    const TElemObj& Label(uint8_t type) {
        TAbstractRepos& r = *Q->Repos();
        // Positions the store's own working state on the element and hands out a reference into
        // it. Callers read the value they need at once, since the next positioning can put another
        // element there.
        EXPECT_TRUE(r.GotoObj_(r.wSt, LastOf(type)));
        return *r.wSt.ActObj;
    }
    // Whether the image shows something other than its background within 8 pixels of the world point.
    bool DrawnNear(const QImage& shot, const TDPoint& p) {
        // The pixel near the top left corner serves as the background colour, so nothing may be
        // drawn there. The search then covers a square of 17 by 17 pixels, and the bounds check
        // lets the point lie close to the image edge.
        const QRgb bg = shot.pixel(2, 2);
        const platform::TPoint c = Canvas(p);
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx)
                if (shot.valid(c.X + dx, c.Y + dy) && shot.pixel(c.X + dx, c.Y + dy) != bg)
                    return true;
        return false;
    }
    // Follows one label from the typed number to storage and compares the state after every press.
    // It finally looks in three places: the index, the painted map and the stored element, which
    // carries its number and position itself.
    void Road(TSezTyp kind, uint8_t type) {
        StartCent(kind);
        ASSERT_NE(Win<TFVlozCent>(TWinClass::TFVlozCent), nullptr);
        EXPECT_TRUE(Cent().Showing());
        EXPECT_EQ(Cent().EltCentr, type);
        EXPECT_EQ(Cent().RgProjVerze->isVisible(), kind != ss_qyd) << "the project flag";
        Type("12");
        Click({10, 10});
        EXPECT_EQ(Stat(), 2);
        Click({10, 10});
        EXPECT_EQ(Stat(), 4);
        Click({10, 10});
        EXPECT_EQ(Stat(), 0);
        EXPECT_EQ(Index(), std::vector<std::string>{"12"});
        EXPECT_TRUE(DrawnNear(Painted(), {10, 10}));
        int n = 0;
        // Counting the visited elements matters: with no element of this type the checks inside
        // would not run and nothing would fail.
        ForStored(ElemTypes({type}), [&](const TElemObj& el) {
            TCentrIndex2 c;
            el.ToCentrIndex2(c);
            EXPECT_EQ(NParCisToStr(c.ccN), "12");
            EXPECT_NEAR(el.XYD().X, 10, 0.01);
            ++n;
        });
        EXPECT_EQ(n, 1);
    }
};

TEST_F(CentTest, PlacesANumberInAnOldDrawing) {
    Road(ss_qyd, 122);
}

TEST_F(CentTest, PlacesANumberInANewDrawing) {
    Road(ss_qyd2, 116);
}

TEST_F(CentTest, NumberFieldAndProposalAfterASave) {
    StartCent();
    // Three rewrites of the field: a dash or a dot becomes a slash, a trailing slash is dropped,
    // and so is a leading zero.
    Type("12-3");
    EXPECT_EQ(Cent().oeCBod1->text(), "12/3");
    Type("12.3/");
    EXPECT_EQ(Cent().oeCBod1->text(), "12/3");
    Type("012");
    EXPECT_EQ(Cent().oeCBod1->text(), "12");

    // The part number 2 becomes a third component behind 12/4. After the save the tool proposes
    // the next number by raising the last component of the field, 4 to 5, and resets the part so
    // that the next label does not inherit it.
    Type("12/4");
    Cent().CbxDil->click();
    Drain();
    Cent().oeDil->setValue(2);
    Place({10, 10});
    EXPECT_EQ(Index(), std::vector<std::string>{"12/4/2"});
    EXPECT_EQ(Cent().oeCBod1->text(), "12/5");
    EXPECT_FALSE(Cent().CbxDil->isChecked());
    EXPECT_EQ(Cent().oeDil->value(), 0);

    // Group 9 needs the area of origin: refused without it, cleared after the save.
    Cent().CombTyp->setCurrentIndex(9);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the signal
    // is sent by hand to make the tool react to the group.
    emit Cent().CombTyp->activated(9);
    Drain();
    EXPECT_TRUE(Cent().edKuPuv->isVisible());
    Type("40");
    Click({20, 20});
    EXPECT_EQ(Stat(), 0) << "no area of origin";
    Cent().edKuPuv->setText("600001");
    Place({20, 20});
    // One entry comes from the first label and one from this one; the refused press left none.
    EXPECT_EQ(Q->Repos()->CentrId->Count(), 2);
    EXPECT_EQ(Cent().edKuPuv->text(), "0");
}

TEST_F(CentTest, RotationTowardThePointerAndDirectionPick) {
    StartCent();
    Type("7");
    // Without fixed rotation the third press gives the direction instead of repeating the point,
    // so it has to lie away from the label. Here it is 10 m to the right.
    Cent().CBxFixRot->setChecked(false);
    Click({10, 10});
    Click({10, 10});
    ASSERT_EQ(Stat(), 4);
    Click({20, 10});
    // The azimuth from the label to the pointer is turned into the text rotation by subtracting it
    // from three quarters of a full turn; the difference is then normalised.
    const double expected = NormAngle(3 * std::numbers::pi / 2 - AzimuthDP({10, 10}, {20, 10}));
    EXPECT_NEAR(Label(122).Rotat(), expected, 1e-6);

    Type("8");
    Cent().CBxFixRot->setChecked(true);
    Click({5, 5});
    ASSERT_EQ(Stat(), 2);
    // K and Q arrive while a label is in state 2. They change only the direction mode, to 2 and
    // back to 0, and must not store or drop the label.
    DirectKey('K');
    EXPECT_EQ(Cent().Smer.JedeSmer, 2) << "perpendicular";
    DirectKey('Q');
    EXPECT_EQ(Cent().Smer.JedeSmer, 0);
    EXPECT_EQ(Stat(), 2) << "the label stays under edit";
}

TEST_F(CentTest, AreaListAndTheStoresNotice) {
    // The store's notices bound as the start-up binds them.
    ReposPorts().CentrToolWindow = RegisterCentrToolReceiver();
    StartCent();
    // With a single entry there is nothing to choose, so the list is disabled and its caption
    // black. A second entry enables it and turns the caption red.
    EXPECT_EQ(Cent().CBxKU->count(), 1);
    EXPECT_FALSE(Cent().CBxKU->isEnabled());
    EXPECT_TRUE(Cent().LabKatuze->styleSheet().contains("black"));
    EXPECT_EQ(Cent().LabRada->text(), "1 řada čísel");

    // The store's list grows; the notice it sends after the next label entered its index reloads the list.
    Q->Repos()->KatuzeList.push_back({"600001", 0});
    Type("3");
    Place({10, 10});
    EXPECT_EQ(Cent().CBxKU->count(), 2);
    EXPECT_TRUE(Cent().CBxKU->isEnabled());
    EXPECT_TRUE(Cent().LabKatuze->styleSheet().contains("red"));
    // The exchange clears the port before the old handle is unregistered, so the store is never
    // left with a handle that no longer has a receiver. The port outlives the test and would
    // otherwise stay bound for the next one.
    platform::MessageBus().Unregister(std::exchange(ReposPorts().CentrToolWindow, 0));
}

TEST_F(CentTest, DroppedRowFillsTheTool) {
    StartCent();
    TCentrIndex2 rec;
    rec.ccN = MakeNParCisT(0, 727181, 5, 0, 0, 2, 33);
    // The dragged record comes through this port; the mime data stays empty. The function holds a
    // reference to the local record, so the port is emptied right after the drop, before that
    // record goes out of scope.
    CentDragPort().DragCC = [&](TCentrIndex2& r) {
        r = rec;
        return true;
    };
    QMimeData mime;
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Cent().oeCBod1, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Cent().oeCBod1, &drop);
    CentDragPort() = {};
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Cent().CombTyp->currentIndex(), 5);
    // Number 33 with part 2 from the record, written the way the field shows it.
    EXPECT_EQ(Cent().oeCBod1->text(), "33/2");
    EXPECT_TRUE(Cent().CbxZavorky->isChecked()) << "group 5 gets brackets";
}

TEST_F(CentTest, DuplicateNumberAsks) {
    StartCent();
    Type("12");
    Place({10, 10});
    Type("12");
    // The answer must be queued before the press, because the question comes up while the press is
    // handled.
    Dialogs.Answers.push_back(mrNo);
    Click({20, 20});
    EXPECT_EQ(Stat(), 0) << "refused";
    Dialogs.Answers.push_back(mrYes);
    // The refusal leaves 12 in the field, so it is not typed again. Only one answer is queued for
    // the three presses: the question belongs to the first.
    Place({20, 20});
    EXPECT_EQ(Index(), (std::vector<std::string>{"12", "12"}));
}

TEST_F(CentTest, EditingKeepsOrRenewsTheIndexEntry) {
    StartCent();
    Type("12");
    Place({10, 10});
    const int64_t id = LastOf(122);
    // Identifier and storage address are noted before any edit. An unchanged address later proves
    // a rewrite in place, an unchanged identifier that the label was not replaced by a new
    // element.
    const int32_t at = Label(122).ElIdx.eAdr;
    Run(TCmd::fnLyxEditCentr);
    ASSERT_TRUE(Cent().FStartEditMod);

    // Typing an existing number and Enter selects its label.
    Type("12");
    QTest::keyClick(Cent().oeCBod1, Qt::Key_Return);
    Drain();
    EXPECT_EQ(Stat(), 3);
    ASSERT_TRUE(Q->Repos()->EdObj);
    EXPECT_EQ(Q->Repos()->EdIndex, id);

    // Only the brackets: the element is rewritten where it stands, its index entry kept.
    Cent().CbxZavorky->click();
    Cent().BtnOk->click();
    Drain();
    EXPECT_EQ(Stat(), 0);
    EXPECT_TRUE(Label(122).GetPCFlag() & cc_Zavorky);
    const int32_t now = Label(122).ElIdx.eAdr;
    EXPECT_EQ(now, at);
    EXPECT_EQ(Index(), std::vector<std::string>{"12"});

    // A new number renews the entry.
    Found(Q->GdsHandle(), id, {10, 10});
    // The press selects the label prepared as the search result, the second way into state 3
    // besides number and Enter.
    Send(GDM_MOUSEDOWN, {10, 10});
    ASSERT_EQ(Stat(), 3);
    Type("13");
    // A label is already under edit here, so Enter takes 13 as its new number instead of looking
    // for a label 13. After OK the entry for 12 must be gone.
    QTest::keyClick(Cent().oeCBod1, Qt::Key_Return);
    Drain();
    Cent().BtnOk->click();
    Drain();
    EXPECT_EQ(Index(), std::vector<std::string>{"13"});
    EXPECT_EQ(LastOf(122), id);
}

// In VFK edit mode a label taken over from VFK data (its head flag) keeps its number: the number fields are
// disabled while it is under edit.
TEST_F(CentTest, AVfkLabelKeepsItsNumberInVfkEditMode) {
    StartCent();
    Type("12");
    Place({10, 10});
    TAbstractRepos& r = *Q->Repos();
    ASSERT_TRUE(r.GotoObj_(r.wSt, LastOf(122)));
    r.wSt.ActObj->eh().EFlag |= EFlagVfk;
    r.wSt.ActObj->ElStat |= esHead;
    // The flags are set on the loaded copy and reach the drawing only through this save. It has to
    // happen before the edit command loads the label again.
    r.SaveElement(*r.wSt.ActObj, true);
    r.SetModEditVFK(true);
    Run(TCmd::fnLyxEditCentr);
    Type("12");
    // The field still accepts input at this point, since no label is selected yet. It is locked
    // once Enter has brought the label under edit.
    QTest::keyClick(Cent().oeCBod1, Qt::Key_Return);
    Drain();
    ASSERT_EQ(Stat(), 3);
    EXPECT_FALSE(Cent().oeCBod1->isEnabled());
}

TEST_F(CentTest, WindowShowsItsRowsInBothModes) {
    // The newer drawing kind is needed because the project flag row is hidden with ss_qyd.
    StartCent(ss_qyd2);
    const QImage insert = Cent().grab().toImage();
    EXPECT_FALSE(insert.isNull());
    for (QWidget* w : std::initializer_list<QWidget*>{Cent().CBxKU, Cent().CombTyp, Cent().oeCBod1, Cent().CbxDil,
                                                      Cent().CBxFixRot, Cent().EdScale, Cent().CBxJakoTxt,
                                                      Cent().CBxSipka, Cent().CbxZavorky, Cent().BtnOk,
                                                      Cent().RgProjVerze, Cent().BtnStorno}) {
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
        // The middle of each control must fall inside the grabbed picture, which catches a row
        // laid out beyond the window's edge.
        EXPECT_TRUE(insert.rect().contains(w->geometry().center()));
    }
    // OK confirms changes to a selected label, so it is disabled while inserting and enabled
    // further down once a label is in state 3.
    EXPECT_FALSE(Cent().BtnOk->isEnabled());
    EXPECT_FALSE(Cent().CbxSk1ToDbSk2->isVisible());
    EXPECT_EQ(Cent().windowTitle().left(4), "Lvl=");

    Type("5");
    Place({10, 10});
    Run(TCmd::fnLyxEditCentr);
    Found(Q->GdsHandle(), LastOf(116), {10, 10});
    Send(GDM_MOUSEDOWN, {10, 10});
    ASSERT_EQ(Stat(), 3);
    const QImage edit = Cent().grab().toImage();
    EXPECT_FALSE(edit.isNull());
    EXPECT_TRUE(Cent().BtnOk->isEnabled());
    EXPECT_EQ(Cent().oeCBod1->text(), "5");
}


// A sample centroid: its feature chosen in the list, its label offset, boxes and lock; the dash box is
// enabled only with the arrow.
TEST_F(CentTest, ASampleCentroidFillsTheTool) {
    StartCent(ss_qyd2);
    TDleElemValues v;
    v.Cmd = 94;
    v.Idf = 105;
    v.TxOds = 1.5;
    v.CentrFlag = cc_Kolo | cc_Sipka | cc_Carka;
    v.SameTextPos = false;
    Cent().FillFromSample(v);
    EXPECT_EQ(Cent().CombTyp->currentData().toInt(), 105);
    EXPECT_DOUBLE_EQ(Cent().edTxOds->value(), 1.5);
    EXPECT_TRUE(Cent().CBxKolo->isChecked());
    EXPECT_TRUE(Cent().CBxSipka->isChecked());
    EXPECT_TRUE(Cent().ChBxCarkSipka->isChecked());
    EXPECT_TRUE(Cent().ChBxCarkSipka->isEnabled());
    EXPECT_FALSE(Cent().CBxJakoTxt->isChecked());
    EXPECT_FALSE(Cent().CBxLock->isChecked());
    // The second sample must replace the first, not add to it: the arrow flag is gone, so the dash
    // box is disabled again, and the equal text position now closes the lock.
    v.CentrFlag = cc_Transp;
    v.SameTextPos = true;
    Cent().FillFromSample(v);
    EXPECT_TRUE(Cent().CbxTransp->isChecked());
    EXPECT_FALSE(Cent().ChBxCarkSipka->isEnabled());
    EXPECT_TRUE(Cent().CBxLock->isChecked());
}

} // namespace
