// The element list through command 97 on a drawing under edit: the walk over the elements, deleted ones
// described but not highlighted, the map left alone with "R=" 0, all deleted ones restored after a backup,
// the elements outside a window fence and the faulty ones; a drawing closed under a question.
#include "appearance/qt/LstLyxEl.h"

#include "display/DGBroker_View.h"
#include "display/DgElem.h" // GDM_FENCESET
#include "shell/ShellMessages.h" // GDM_MAPKEY
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "tools/tests/ToolFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QSpinBox>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <optional>

namespace tarvo::test {
namespace {

class LstLyxElTest : public ToolTest {
protected:
    // The drawing's own line and centroids at the points; command 97 shows the list.
    TFLstLyxEl& Shown(std::initializer_list<TDPoint> points) {
        Start();
        for (const TDPoint& p : points)
            Added.push_back(Centroid(p));
        Run(TCmd::fnLyxListElem);
        auto* w = Win<TFLstLyxEl>(TWinClass::TFLstLyxEl);
        EXPECT_TRUE(w && w->Showing()) << "command 97 shows the list";
        return *w;
    }
    // A centroid of the level stored; its number.
    int32_t Centroid(const TDPoint& p, uint8_t lvl = 3) {
        TAbstractRepos& r = *Q->Repos();
        TBuf b = Head(122, lvl, 1, 0, EmptyLim, 44, 0x0800, 0, 7);
        b.resize(40 + 44);
        auto c = TElemObj::CreateFromPel(&r, b);
        c->SetXYD(p);
        c->ComputeLimits();
        return r.AddObj(*c);
    }
    bool Delete(int32_t n) {
        TAbstractRepos& r = *Q->Repos();
        return r.GotoObj(r.wSt, n) && r.DeleteElement(r.wSt);
    }
    bool Deleted(int32_t n, TGdsPoly* g = nullptr) {
        TAbstractRepos& r = *(g ? g : Q)->Repos();
        return r.GotoObj(r.wSt, n) && r.wSt.ActObj->ElDelete();
    }
    // The drawing closed from the main window while the window's question is open, answered "Yes"; the
    // test's own hold keeps the store readable until Release.
    TGdsPoly* ClosedWhileAsking(const std::function<void()>& ask) {
        TGdsPoly* q = Q;
        Dialogs.WhileAsking = [&](const std::string&) {
            Look.emplace(*q);
            MainPom().SetwQyd(nullptr);
            Broker().DelGDS(q, true);
            Q = nullptr;
        };
        Dialogs.Answers.push_back(mrYes);
        ask();
        Dialogs.WhileAsking = nullptr;
        EXPECT_EQ(Q, nullptr) << "the drawing was closed";
        return q;
    }
    std::vector<int32_t> Added;
    std::optional<TPassHold<TGDSource>> Look;
};

// The walk stops at both ends; a deleted element is described, not highlighted, and "Zrušený" restores it
// once confirmed; with "R=" 0 the view stays where it is.
TEST_F(LstLyxElTest, TheWalkDescribesDeletedElementsWithoutHighlight) {
    TFLstLyxEl& w = Shown({{5, 5}, {25, 25}});
    const int32_t n = Q->Repos()->Count();
    ASSERT_EQ(n, Added.back());
    EXPECT_EQ(w.Ie, 1);
    EXPECT_FALSE(w.BtnPrior->isEnabled());
    w.BtnLast->click();
    EXPECT_EQ(w.Ie, n);
    EXPECT_FALSE(w.BtnNext->isEnabled()) << "next on the last stays";
    EXPECT_EQ(int64_t{w.oii.Data.IDO4}, n) << "a live element is highlighted";

    Dialogs.Answers.push_back(mrYes);
    w.CbxZrus->setChecked(true);
    EXPECT_TRUE(Deleted(n));
    EXPECT_EQ(w.FnZrus, 1);
    EXPECT_EQ(w.windowTitle().toStdString(), "Přehled elementů (1 zrušených)");
    EXPECT_GT(w.Memo->count(), 0) << "a deleted element is described";
    EXPECT_EQ(int64_t{w.oii.Data.IDO4}, 0) << "and not highlighted";
    ASSERT_TRUE(w.CbxZrus->isChecked());

    TGDView& v = View();
    const TDRect before = v.DClipRect();
    ASSERT_EQ(w.EdRadius->value(), 0);
    w.BtnFirst->click();
    w.BtnLast->click();
    const TDRect after = v.DClipRect();
    EXPECT_TRUE(before.X1 == after.X1 && before.Y1 == after.Y1 && before.X2 == after.X2) << "R=0: no move";

    Dialogs.Answers.push_back(mrNo);
    w.CbxZrus->setChecked(false);
    EXPECT_TRUE(Deleted(n)) << "not confirmed";
    EXPECT_TRUE(w.CbxZrus->isChecked());
    Dialogs.Answers.push_back(mrYes);
    w.CbxZrus->setChecked(false);
    EXPECT_FALSE(Deleted(n));
    EXPECT_EQ(w.FnZrus, 0);
}

// "Obnov zrušené elementy" backs the drawing up and restores every deleted element.
TEST_F(LstLyxElTest, AllDeletedElementsComeBack) {
    TFLstLyxEl& w = Shown({{5, 5}, {25, 25}});
    TAbstractRepos& r = *Q->Repos();
    for (int32_t n : Added) {
        ASSERT_TRUE(r.GotoObj(r.wSt, n));
        ASSERT_TRUE(r.DeleteElement(r.wSt));
    }
    Dialogs.Answers.push_back(mrYes);
    w.ActObnov->trigger();
    for (int32_t n : Added)
        EXPECT_FALSE(Deleted(n));
    EXPECT_EQ(w.FnZrus, 0);
    bool backup = false;
    for (const auto& f : std::filesystem::recursive_directory_iterator(Root.Path))
        backup |= f.path().extension() == ".zip";
    EXPECT_TRUE(backup) << "the drawing was backed up first";
}

// A drawing closed while "Zrušit element ?" or "Obnov zrušené elementy" asks is left as it was, and the
// window lets it go.
TEST_F(LstLyxElTest, ADrawingClosedDuringAQuestionIsLeftAlone) {
    TFLstLyxEl& w = Shown({{5, 5}, {25, 25}});
    const int32_t live = Added[0], gone = Added[1];
    ASSERT_TRUE(Delete(gone));
    w.ShowIe(live);
    TGdsPoly* q = ClosedWhileAsking([&] { w.CbxZrus->setChecked(true); });
    EXPECT_FALSE(Deleted(live, q)) << "nothing deleted";
    Look.reset();
    EXPECT_FALSE(w.Showing()) << "the window let the drawing go";
    EXPECT_EQ(w.Count(), 0);
}

TEST_F(LstLyxElTest, ADrawingClosedDuringTheRestoreQuestionIsLeftAlone) {
    TFLstLyxEl& w = Shown({{5, 5}});
    ASSERT_TRUE(Delete(Added[0]));
    TGdsPoly* q = ClosedWhileAsking([&] { w.ActObnov->trigger(); });
    EXPECT_TRUE(Deleted(Added[0], q)) << "nothing restored";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(File).parent_path() / "QydZal")) << "nor backed up";
    Look.reset();
    EXPECT_EQ(w.Count(), 0);
}

// A backup that cannot be written is told, and nothing is restored without it.
TEST_F(LstLyxElTest, AFailedBackupRestoresNothing) {
    TFLstLyxEl& w = Shown({{5, 5}});
    ASSERT_TRUE(Delete(Added[0]));
    std::ofstream(std::filesystem::path(File).parent_path() / "QydZal") << "not a folder";
    Dialogs.Answers.push_back(mrYes);
    w.ActObnov->trigger();
    EXPECT_TRUE(Deleted(Added[0]));
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(Dialogs.Shown.back(), "BackupDir=?");
    EXPECT_TRUE(w.Showing());
}

// "Chybné elementy": the faulty records, deleted ones too; a sound element is not listed.
TEST_F(LstLyxElTest, TheFaultyListHoldsDeletedElementsToo) {
    TFLstLyxEl& w = Shown({{5, 5}});
    const int32_t sound = Added[0], faulty = Centroid({25, 25}, 0), gone = Centroid({35, 35}, 0);
    ASSERT_TRUE(Delete(gone));
    w.ActChybne->trigger();
    EXPECT_NE(std::find(w.Sf.begin(), w.Sf.end(), faulty), w.Sf.end());
    EXPECT_NE(std::find(w.Sf.begin(), w.Sf.end(), gone), w.Sf.end()) << "a deleted one too";
    EXPECT_EQ(std::find(w.Sf.begin(), w.Sf.end(), sound), w.Sf.end());
    EXPECT_TRUE(w.PanSf->isVisibleTo(&w));
}

// A closed list opened again counts the drawing afresh and keeps no second list from before; a fence sent by
// value gives the outside list as well.
TEST_F(LstLyxElTest, AReopenedListStartsFresh) {
    TFLstLyxEl& w = Shown({{5, 5}, {25, 25}});
    TAbstractRepos& r = *Q->Repos();
    ASSERT_TRUE(r.GotoObj(r.wSt, Added[0]));
    const TDRect fence = r.wSt.ActObj->GetLimits();
    w.ActVne->trigger();
    platform::MessageBus().Send(w.Receiver(), GDM_FENCESET, 1, fence);
    ASSERT_FALSE(w.Sf.empty());
    w.Close();
    ASSERT_TRUE(Delete(Added[1])); // by another command meanwhile
    Run(TCmd::fnLyxListElem);
    EXPECT_TRUE(w.Showing());
    EXPECT_EQ(w.windowTitle().toStdString(), "Přehled elementů (1 zrušených)");
    EXPECT_TRUE(w.Sf.empty());
    EXPECT_FALSE(w.PanSf->isVisibleTo(&w));
    EXPECT_EQ(w.Ie, 1);
    platform::MessageBus().Send(w.Receiver(), GDM_FENCESET, 1, fence);
    EXPECT_TRUE(w.Sf.empty()) << "no fence asked for since";
}

// The map's keys pressed on the list reach the main window; F1 is the window's own help.
TEST_F(LstLyxElTest, TheMapKeysGoToTheMainWindow) {
    TFLstLyxEl& w = Shown({{5, 5}});
    auto& bus = platform::MessageBus();
    const platform::TReceiverId main = bus.MainWindow();
    std::vector<int64_t> keys;
    const platform::TReceiverId r = bus.Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_MAPKEY)
            keys.push_back(m.WParam);
    });
    bus.SetMainWindow(r);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&w, &f1);
    QKeyEvent q(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier);
    QApplication::sendEvent(&w, &q);
    bus.processPendingMessages();
    bus.SetMainWindow(main);
    bus.Unregister(r);
    EXPECT_EQ(keys, std::vector<int64_t>{'Q'});
}

// The list of the elements outside a window fence: exactly those whose extent leaves it.
TEST_F(LstLyxElTest, TheOutsideListHoldsTheElementsBeyondTheFence) {
    TFLstLyxEl& w = Shown({{5, 5}, {25, 25}, {6, 6}});
    w.ActVne->trigger();
    TAbstractRepos& r = *Q->Repos();
    ASSERT_TRUE(r.GotoObj(r.wSt, Added[0]));
    const TDRect fence = r.wSt.ActObj->GetLimits(); // the first centroid just inside
    platform::MessageBus().Send(w.Receiver(), GDM_FENCESET, 1, &fence);
    std::vector<int32_t> expected;
    for (int32_t n = 1; n <= r.Count(); ++n) {
        ASSERT_TRUE(r.GotoObj(r.wSt, n));
        const TDRect l = r.wSt.ActObj->GetLimits();
        const bool system = r.wSt.ActObj->eh().EFlag & 0x8000;
        if (!system && (l.X1 < fence.X1 || l.Y1 < fence.Y1 || l.X2 > fence.X2 || l.Y2 > fence.Y2))
            expected.push_back(n);
    }
    EXPECT_EQ(w.Sf, expected);
    EXPECT_EQ(std::find(w.Sf.begin(), w.Sf.end(), Added[0]), w.Sf.end()) << "inside";
    EXPECT_NE(std::find(w.Sf.begin(), w.Sf.end(), Added[1]), w.Sf.end());
    EXPECT_TRUE(w.PanSf->isVisibleTo(&w));
    EXPECT_FALSE(w.ActVne->isEnabled());
    EXPECT_EQ(w.Ie, w.Sf.front()) << "the list's first element shown";
    w.ZrusFiltr();
    EXPECT_TRUE(w.Sf.empty());
    EXPECT_FALSE(w.PanSf->isVisibleTo(&w));
}

} // namespace
} // namespace tarvo::test
