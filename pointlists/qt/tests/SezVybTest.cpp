/*
 * Drives the selection window of a point list, from its criteria to the points selected in the
 * list. The window reads its controls into the list's own filter with NastavFiltr, reports the
 * first invalid one through a dialog, and then selects according to its mode: 0 starts afresh, 1
 * adds, 2 removes. Other ways in are number files, ranges dropped from the overview, and fences
 * and rectangles sent by message. The fixture keeps windows, list, dialogs and progress list
 * apart, because the window outlives a change of list and answers its caller only when it is
 * hidden or closed.
 */
#include "pointlists/qt/SezVyb4.h"
#include "pointlists/qt/SezVybM.h"

#include "display/DgElem.h"
#include "foundation/DLibType.h" // LibTypeCtx
#include "foundation/DPomUtil.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/ProgressStubs.h"
#include "pointlists/SezObj0_Filtr.h"
#include "pointlists/qt/SezLst.h"
#include "pointlists/qt/SezPreh_0.h"
#include "pointlists/qt/SkcEditQt.h"
#include "pointlists/tests/SezTestKit.h"
#include "shell/tests/ScriptedDialogs.h"
#include "SezDrop.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include <cstdlib>
#include <fstream>

namespace tarvo::test {
namespace {

// What the progress list showed.
struct TPopisky : TProgressLabel {
    // Keeps each caption in order, so front is the first text shown in a run and back the latest.
    std::vector<std::string> Texty;
    std::string Caption() const override { return Texty.empty() ? std::string() : Texty.back(); }
    void SetCaption(const std::string& t) override { Texty.push_back(t); }
    void Repaint() override {}
};

// The selection windows of lists of both number forms, the program's own, with scripted dialogs and a
// progress list that keeps its texts.
class SezVyb : public SezFixture {
protected:
    // Dialogs and progress list are set up before a window is made, since opening one already
    // analyses the list and reports progress. The receiver stands for the caller that waits for an
    // answer and notes the number of each message it gets.
    SezVyb() {
        BindSezPrehVyb();
        SetShellDialogs(&Dialogs);
        CreateProgressList(&Popisky, &Ukazatel);
        Odpovedi = platform::MessageBus().Register([this](platform::TMessage& m) { Dosly.push_back(m.Msg); });
    }
    ~SezVyb() override {
        // Windows go before the list they refer to. The braces copy both pointers first, so a
        // window that clears its slot in SezVybCtx while being deleted does not disturb the loop;
        // a null slot is harmless to delete.
        for (TFSezVybN* w : {SezVybCtx().N, static_cast<TFSezVybN*>(SezVybCtx().M)})
            delete w;
        L.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Progress list and dialogs were given the addresses of fixture members, so they are
        // released before those members are destroyed.
        FreeProgressList();
        SetShellDialogs(nullptr);
    }
    // Without kam the list replaces L. With kam the caller owns it, so that two lists can be alive
    // at once.
    TXyzObj0& Seznam(const std::string& jm, const std::vector<TCisloBoduKM>& cisla,
                     std::unique_ptr<TXyzObj0>* kam = nullptr) {
        std::string lok = "Lhota";
        uint8_t orez = 0;
        auto& l = kam ? *kam : L;
        l = CreateSezObj(Path(jm), fmCreate, lok, orez, jm.ends_with(".XY15") ? 8 : 7, 0, {});
        for (const TCisloBoduKM& c : cisla) {
            // Point numbers shift the first coordinate, point 5 lying at 1005, so the points of
            // one sketch do not coincide.
            TDSezRec_2 b = Bod(0, 0, 0, 1000 + c.c12().c3.bo, 2000);
            b.CbN = c;
            EXPECT_EQ(l->PutBod(b), 0);
        }
        return *l;
    }
    // The window as the list makes it for its list window, shown.
    TFSezVybN& Okno(TXyzObj0& l) {
        // An existing window may be taken over for l instead of a new one being made, so a
        // reference to the window can outlast the list it was opened for.
        l.CreateSelVyb(nullptr);
        TFSezVybN* w = SezVybOkno(l);
        w->show();
        platform::MessageBus().processPendingMessages();
        EXPECT_EQ(w->Sez(), &l);
        return *w;
    }
    // A number field checks and completes its text when it is left, not when setText fills it. The
    // event is sent directly, so the test does not depend on which widget really has the focus.
    static void Opust(QWidget& e) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&e, &out);
    }
    // Answers are posted, so the bus is run before counting. The count covers the whole test, not
    // the time since the last call.
    int Pocet(uint32_t msg) {
        platform::MessageBus().processPendingMessages();
        return static_cast<int>(std::count(Dosly.begin(), Dosly.end(), msg));
    }

    TScriptedDialogs Dialogs;
    TPopisky Popisky;
    TProgressGaugeStub Ukazatel;
    platform::TReceiverId Odpovedi = 0;
    std::vector<uint32_t> Dosly;
    std::unique_ptr<TXyzObj0> L;
};

TEST_F(SezVyb, SelectingChangesNothingWhenThereIsNothingToAddOrRemove) {
    TXyzObj0& l = Seznam("a.XYZ2", {KM(6930, 12, 1), KM(6930, 12, 2), KM(6930, 40, 1)});
    TFSezVybN& w = Okno(l);
    Popisky.Texty.clear(); // the opening analysis of the list
    EXPECT_EQ(w.windowTitle(), "a [LHOTA] - 0 bodů vybráno");
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    // With everything selected mode 1 has nothing to add, and with nothing selected mode 2 has
    // nothing to remove; both must end before the progress list is touched.
    l.SelectAll();
    w.SetRezim(1);
    w.btnVyber->click();
    EXPECT_TRUE(Popisky.Texty.empty()) << "no progress entry";
    l.DeSelectAll();
    w.SetRezim(2);
    w.btnVyber->click();
    EXPECT_TRUE(Popisky.Texty.empty());

    w.SetRezim(0);
    w.cbxInterval->setChecked(true);
    w.edMinCb->setText("693000120001");
    Opust(*w.edMinCb);
    EXPECT_EQ(w.edMaxCb->Text(), "693000120001") << "the minimum copied into the empty maximum";
    w.edMaxCb->setText("693000129999");
    Opust(*w.edMaxCb);
    // The interval 6930 0012 0001 to 6930 0012 9999 takes points 1 and 2 and leaves out the point
    // of sketch 40, hence 2.
    w.btnVyber->click();
    ASSERT_FALSE(Popisky.Texty.empty());
    EXPECT_EQ(Popisky.Texty.front(), "Vybírám body 0/0");
    EXPECT_EQ(l.SelCount(), 2);
    EXPECT_EQ(w.windowTitle(), "a [LHOTA] - 2 bodů vybráno");
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_TRUE(w.TbSaveSelCB->isEnabled());
    EXPECT_FALSE(l.BodSel->JeFiltr) << "the filter is cleared after the run";

    w.btnBodPole->click();
    // A result of 0 from rfind with start 0 means that the text begins so; what follows is left
    // open.
    EXPECT_EQ(Popisky.Texty.back().rfind("Vybírám bodové pole", 0), 0u);
    EXPECT_EQ(l.SelCount(), 0) << "no control-network point in the interval";
}

TEST_F(SezVyb, CriteriaReadIntoTheFilter) {
    TXyzObj0& l = Seznam("f.XYZ2", {KM(6930, 12, 1)});
    TFSezVybN& w = Okno(l);
    // Refers to the list's own filter, which each NastavFiltr fills anew, so one reference serves
    // all the checks.
    const TXyzSelFiltr& f = *l.BodSel;
    w.cbxTrPres->setChecked(true);
    ASSERT_TRUE(w.NastavFiltr());
    EXPECT_FALSE(f.ActSel.Contains(gsTpSel)) << "all eight codes ticked";
    // No code ticked is a valid criterion with mask 0, unlike the methods and point codes, where
    // an empty choice is reported as an error.
    for (QCheckBox* b : w.cbxT)
        b->setChecked(false);
    ASSERT_TRUE(w.NastavFiltr());
    EXPECT_TRUE(f.ActSel.Contains(gsTpSel));
    EXPECT_EQ(f.TrPres, 0);
    w.cbxTrPres->setChecked(false);

    // Fence and window both on: only the fence.
    TGdsComplexElem fence(1);
    ASSERT_TRUE(fence.InitFenceKrSR({1000, 2000}, 50));
    platform::MessageBus().Send(w.Receiver(), GDM_FENCECHANGED, 0, &fence);
    EXPECT_TRUE(w.cbxOhrada->isEnabled());
    w.cbxOhrada->setChecked(true);
    // Ticking the window box normally unticks the fence. With its signals blocked both stay
    // ticked, a state NastavFiltr has to settle by itself.
    w.cbxLimita->blockSignals(true);
    w.cbxLimita->setChecked(true);
    w.cbxLimita->blockSignals(false);
    // The rectangle is given as X1, Y1, X2, Y2, so 2 arrives as the minimum Y and 3 as the maximum
    // X.
    platform::MessageBus().Send(w.Receiver(), GDM_FENCESET, 0, TDRect{1, 2, 3, 4});
    EXPECT_EQ(w.eMinY->text(), "2.00");
    EXPECT_EQ(w.eMaxX->text(), "3.00");
    ASSERT_TRUE(w.NastavFiltr());
    EXPECT_TRUE(f.ActSel.Contains(gsOhrada));
    EXPECT_FALSE(f.ActSel.Contains(gsLimSel));
    // Unticked first, because ticking a box that is already ticked sends no signal and the fence
    // would stay on.
    w.cbxLimita->setChecked(false);
    w.cbxLimita->setChecked(true);
    EXPECT_FALSE(w.cbxOhrada->isChecked()) << "the window unticks the fence";
    ASSERT_TRUE(w.NastavFiltr());
    EXPECT_TRUE(f.ActSel.Contains(gsLimSel));
    EXPECT_DOUBLE_EQ(f.LimSel.Y1, 2);
    EXPECT_DOUBLE_EQ(f.LimSel.X2, 3);
    // The field sits in a group box and the box on its page, hence two steps up.
    EXPECT_EQ(w.Stranky->currentWidget(), w.eMinY->parentWidget()->parentWidget()) << "its page shown";
}

TEST_F(SezVyb, InvalidCriteriaAreReportedInOrder) {
    TXyzObj0& l = Seznam("c.XYZ2", {KM(6930, 12, 1)});
    TFSezVybN& w = Okno(l);
    struct Case {
        std::function<void()> set;
        const char* text;
    };
    // The cases share one window and build on each other: a step switches off the criterion of the
    // one before it, and the Y limits entered in one are still there in the next. Their order
    // matters.
    const Case cases[] = {
        {[&] { w.cbxInterval->setChecked(true); }, "Minimální číslo bodu je chybné"},
        {[&] {
             // Leaving the minimum copies it to the maximum, so the smaller maximum is typed
             // afterwards. It is not corrected on leaving, and the pair 9 and 3 reaches
             // NastavFiltr.
             w.edMinCb->setText("693000120009");
             Opust(*w.edMinCb);
             w.edMaxCb->setText("693000120003");
             Opust(*w.edMaxCb);
         },
         "Minimální číslo bodu je větsí \r než maximální číslo bodu"},
        {[&] {
             w.cbxInterval->setChecked(false);
             w.cbxMetoda->setChecked(true);
             for (QCheckBox* b : w.cbxM)
                 b->setChecked(false);
         },
         "Minimálně jedna metoda určení \r musí být vybrána"},
        {[&] {
             w.cbxMetoda->setChecked(false);
             w.cbxKod->setChecked(true);
         },
         "Minimálně jeden kód musí být vybrán"},
        {[&] {
             w.cbxKod->setChecked(false);
             w.cbxLimita->setChecked(true);
             w.eMinY->setText("10");
             w.eMaxY->setText("x");
         },
         "Maximální souřadnice Y je chybná"},
        {[&] {
             // Minimum Y is still 10 from the case before, now above 5, while the X limits 1 and 2
             // are in order.
             w.eMaxY->setText("5");
             w.eMinX->setText("1");
             w.eMaxX->setText("2");
         },
         "Y.min musí být mensí než Y.max"},
    };
    for (const Case& c : cases) {
        c.set();
        // The report is a dialog that wants an answer, so the answer is queued before the call.
        Dialogs.Answers.push_back(mrOk);
        EXPECT_FALSE(w.NastavFiltr()) << c.text;
        ASSERT_FALSE(Dialogs.Shown.empty());
        EXPECT_EQ(Dialogs.Shown.back(), c.text);
    }

    // An invalid limit on page "2  XY" in mode 0: the list was deselected before it is reported.
    w.cbxLimita->setChecked(false);
    // Gives the list a selection to lose: in mode 0 a NastavFiltr that returns false may already
    // have cleared it, so a caller cannot count on the old one.
    l.SelectAll();
    w.cbxXY2->setEnabled(true);
    w.cbxXY2->setChecked(true);
    w.edDsXYv->setText("10000");
    Dialogs.Answers.push_back(mrOk);
    EXPECT_FALSE(w.NastavFiltr());
    EXPECT_EQ(Dialogs.Shown.back(), "Dvojí souřadnice, chybná hodnota meze");
    EXPECT_EQ(l.SelCount(), 0);
}

TEST_F(SezVyb, IntervalFieldsTakeDropsAndKeepTheirOrder) {
    TXyzObj0& l = Seznam("i.XYZ2", {KM(6930, 12, 1), KM(6930, 12, 2), KM(6930, 12, 5)});
    TFSezVybN& w = Okno(l);
    // A bound typed below the maximum keeps it; one above copies the minimum.
    w.edMaxCb->setText("693000120005");
    Opust(*w.edMaxCb);
    w.edMinCb->setText("693000120002");
    Opust(*w.edMinCb);
    EXPECT_EQ(w.edMaxCb->Text(), "693000120005");
    w.edMinCb->setText("693000120007");
    Opust(*w.edMinCb);
    EXPECT_EQ(w.edMaxCb->Text(), "693000120007");
    EXPECT_TRUE(w.JeMinCb && w.JeMaxCb);
    // A group alone is its point 1.
    w.edMinCb->setText("693000130000");
    Opust(*w.edMinCb);
    EXPECT_EQ(w.edMinCb->Text(), "693000130001");

    // A free range dragged from the list's overview fills both fields.
    l.ShowSezPreh(nullptr, true, true);
    platform::MessageBus().processPendingMessages();
    auto* p = dynamic_cast<TFSezPreh*>(l.SezPre());
    ASSERT_NE(p, nullptr);
    // Row 0 is the gap between points 2 and 5. Its ends 3 and 4 go to both fields although the
    // drop lands on the maximum alone; a number field outside this window takes just the first
    // number.
    ASSERT_TRUE(p->StiskRadku(p->lbVol, 0, 10));
    std::unique_ptr<QMimeData> data(NovaPrehData(p->Rozsah()));
    EXPECT_TRUE(Upust(*w.edMaxCb, *data));
    EXPECT_EQ(w.edMinCb->Text(), "693000120003");
    EXPECT_EQ(w.edMaxCb->Text(), "693000120004");
    EXPECT_TRUE(w.JeMinCb && w.JeMaxCb);

    // A range of another list is refused.
    std::unique_ptr<TXyzObj0> other;
    Seznam("o.XYZ2", {KM(6930, 12, 1)}, &other);
    // Numbers and form stay the same and only the list is exchanged, so the refusal rests on which
    // list the range came from.
    TPrehRozsah cizi = p->Rozsah();
    cizi.Sez = other.get();
    std::unique_ptr<QMimeData> data2(NovaPrehData(cizi));
    EXPECT_FALSE(Upust(*w.edMinCb, *data2));
}

TEST_F(SezVyb, NumberFilesSelectAndVycFilesKeepTheSelection) {
    std::vector<TCisloBoduKM> cisla;
    for (uint16_t b = 1; b <= 40; ++b)
        cisla.push_back(KM15(693936, 84, b));
    TXyzObj0& l = Seznam("s.XY15", cisla);
    TFSezVybN& w = Okno(l);
    EXPECT_NE(dynamic_cast<TFSezVybM*>(&w), nullptr);
    EXPECT_EQ(w.edMinCb->maxLength(), 15);

    const std::string txt = Path("cisla.txt");
    // Points 4, 6 and 7 are taken: text after a semicolon, a blank or a comma is ignored, as are
    // leading blanks and a CR. The remark, the line with #, the empty line, xyz and the unknown
    // point 99 select nothing, and none of them makes the call fail. The stream is a temporary,
    // closed at the end of this statement, so the file is complete before it is read.
    std::ofstream(txt) << "; a remark\n693936000840004;pozn\n#693936000840005\n\n  693936000840006 12.5 7\n"
                          "693936000840099\nxyz\n693936000840007,1\r\n";
    ASSERT_TRUE(w.VyberDleSouboru(txt));
    EXPECT_EQ(l.SelCount(), 3);
    w.SetRezim(2);
    ASSERT_TRUE(w.VyberDleSouboru(txt));
    EXPECT_EQ(l.SelCount(), 0) << "mode 2 removes them";

    // 25 selected points, every other one of the first 50 rows.
    for (int32_t i = 0; i < 40; i += 2)
        l.SetSelectRow(i, true);
    // Even rows 0 to 38 give 20; the odd rows 1, 3, 5, 7 and 9 add five, which makes 25 with rows
    // both in a run and with gaps between them.
    for (int32_t i = 1; i < 10; i += 2)
        l.SetSelectRow(i, true);
    ASSERT_EQ(l.SelCount(), 25);
    const std::string vyc = Path("s.VYC");
    Dialogs.SaveNames.push_back(vyc);
    w.TbSaveSelCB->trigger();
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].Title, "Čísla vybraných bodů");
    EXPECT_EQ(Dialogs.SaveSpecs[0].FileName, Path("s.VYC"));
    std::vector<std::string> expected;
    for (int32_t i = 0; i < l.Count(); ++i)
        if (l.GetSelectRow(i)) {
            // ActBod shows the current record, so the row has to be made current before its number
            // is read.
            l.SetCurRec(i);
            expected.push_back(l.TiskCisBod(l.XYZData()->ActBod->FBod().CbN));
        }
    // An outside reader of the file: CR LF lines, each the number and nothing else.
    const std::string out = Path("vyc.out");
    const std::string py = "python3 -c \"import sys; d=open(sys.argv[1],'rb').read(); "
                           "assert d.endswith(b'\\r\\n'); ls=d[:-2].split(b'\\r\\n'); "
                           "assert all(l.isdigit() and len(l)==15 for l in ls); "
                           "open(sys.argv[2],'w').write('\\n'.join(x.decode() for x in ls))\" '" +
                           vyc + "' '" + out + "'";
    // A failed assert makes python3 exit with an error, which arrives here as a nonzero result.
    ASSERT_EQ(std::system(py.c_str()), 0);
    std::ifstream in(out);
    // The script joins the numbers with LF and leaves none after the last, which getline still
    // delivers.
    std::vector<std::string> read;
    for (std::string s; std::getline(in, s);)
        read.push_back(s);
    EXPECT_EQ(read.size(), 25u);
    EXPECT_EQ(read, expected) << "in the list's order";

    // Read into another list of the same form, the same numbers are selected.
    std::unique_ptr<TXyzObj0> other;
    std::vector<TCisloBoduKM> vice = cisla;
    // One more point than the file names, to show that the selection goes by number and leaves the
    // others alone.
    vice.push_back(KM15(693936, 85, 1));
    TXyzObj0& o = Seznam("t.XY15", vice, &other);
    o.CreateSelVyb(nullptr);
    // The open window has moved from the first list to this one, so w can go on being used.
    ASSERT_EQ(w.Sez(), &o);
    // Mode 2 is still set from the text file above and would remove the numbers instead of
    // selecting them.
    w.SetRezim(0);
    Dialogs.OpenNames.push_back(vyc);
    w.TbLoadSelCB->trigger();
    EXPECT_EQ(o.SelCount(), 25);
    std::vector<std::string> got;
    for (int32_t i = 0; i < o.Count(); ++i)
        if (o.GetSelectRow(i)) {
            o.SetCurRec(i);
            got.push_back(o.TiskCisBod(o.XYZData()->ActBod->FBod().CbN));
        }
    EXPECT_EQ(got, expected);
}

TEST_F(SezVyb, ClosingPostsTheStoredAnswerByItsRule) {
    TXyzObj0& l = Seznam("p.XYZ2", {KM(6930, 12, 1)});
    TFSezVybN* w = &Okno(l);
    w->SetSezVybPostMsgX(GDM_SEZVYB_LST, Odpovedi);
    w->BitBtn2->click();
    // Carries out the window's deletion of itself. After this w points to nothing, which is why
    // each part of the test fetches the window again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Pocet(GDM_SEZVYB_LST), 0) << "nothing selected";
    EXPECT_EQ(SezVybCtx().N, nullptr) << "the window freed itself";

    w = &Okno(l);
    w->SetSezVybPostMsgX(GDM_SELEND_RES, Odpovedi);
    // The button is off while nothing is selected, and click does nothing on a disabled button.
    // Enabled by hand, it shows that this message is posted without a selection too.
    w->BitBtn1->setEnabled(true);
    w->BitBtn1->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Pocet(GDM_SELEND_RES), 1);

    w = &Okno(l);
    l.SelectAll();
    w->SetSezVybPostMsgX(GDM_SEZVYB_LST, Odpovedi);
    // Hiding does not delete the window, so w can still be asked for its list; the fixture deletes
    // it.
    w->hide();
    EXPECT_EQ(Pocet(GDM_SEZVYB_LST), 1) << "hiding with a selection answers";
    EXPECT_EQ(w->Sez(), nullptr) << "and detaches the list";
}

TEST_F(SezVyb, ModesThreeAndFourHideTheFiltersAndLockThePages) {
    TXyzObj0& l = Seznam("r.XYZ2", {KM(6930, 12, 1)});
    TFSezVybN& w = Okno(l);
    // Mode 0 comes last to show that the locks are lifted again; it also leaves the bit in the
    // shared LibTypeCtx cleared for later tests.
    for (int mode : {3, 4, 0}) {
        w.SetRezim(mode);
        const bool filtry = mode < 3;
        // Asks whether the box would be seen if w were, so the answer does not hang on the state
        // of the window itself.
        for (QGroupBox* g : {w.gbTypVFK, w.gbFiltry, w.gbInterval})
            EXPECT_EQ(g->isVisibleTo(&w), filtry) << mode << " " << g->title().toStdString();
        EXPECT_EQ(w.Stranky->tabBar()->isEnabled(), filtry) << mode;
        EXPECT_EQ(w.btnVyber->isEnabled(), filtry) << mode;
        EXPECT_EQ(w.TbLoadSelCB->isEnabled(), filtry) << mode;
        EXPECT_EQ((LibTypeCtx().HledTypAkt & 0x40) != 0, mode == 4) << mode;
    }
}

TEST_F(SezVyb, CodeGridMarksARectangleAgainstItsStartCell) {
    TXyzObj0& l = Seznam("g.XYZ2", {KM(6930, 12, 1)});
    TFSezVybN& w = Okno(l);
    w.Stranky->setCurrentIndex(1);
    TBitGrid& g = *w.KodGrid;
    // Cells are 10 pixels wide and high with 16 codes to a row: x 15, y 5 is column 1 of row 0,
    // code 1, and x 35, y 25 is column 3 of row 2, 2 * 16 + 3 = 35.
    QTest::mousePress(&g, Qt::LeftButton, {}, QPoint(15, 5));  // code 1
    QTest::mouseMove(&g, QPoint(35, 25));                      // code 35
    // Code 35 is named without the mark word, since the rectangle is only being drawn; the cells
    // are marked on release.
    EXPECT_EQ(w.lbKod->text(), "35 ");
    EXPECT_FALSE(g.Obdelnik().isEmpty());
    QTest::mouseRelease(&g, Qt::LeftButton, {}, QPoint(35, 25));
    EXPECT_EQ(g.Pocet(), 9) << "columns 1-3 of rows 0-2";
    EXPECT_TRUE(g.Oznacen(1) && g.Oznacen(35) && g.Oznacen(17));
    QTest::mouseMove(&g, QPoint(25, 15));
    EXPECT_EQ(w.lbKod->text(), "18 VYBRÁN");
    QTest::mousePress(&g, Qt::LeftButton, {}, QPoint(25, 15));
    // Starts at code 18, column 2 of row 1, and runs to the last cell. Of the nine marked codes
    // 18, 19, 34 and 35 fall inside, so 1, 2, 3, 17 and 33 remain.
    QTest::mouseRelease(&g, Qt::LeftButton, {}, QPoint(500, 500));
    EXPECT_EQ(g.Pocet(), 5) << "a marked start unmarks, clamped to the grid";
}

TEST_F(SezVyb, WindowsShowTheirCzechCaptions) {
    TXyzObj0& l = Seznam("w.XYZ2", {KM(6930, 12, 1)});
    TFSezVybN& w = Okno(l);
    const std::vector<std::pair<QString, QStringList>> pages = {
        {"&Zákl.podm", {" Body z VFK ", " Typ výběru bodů ", "Interval čísel bodů", "Zapnuté filtry"}},
        {"&Kód,TP", {"Kód bodu", "Kód kvality", "Výška bodu"}},
        {"&Okno,Met.,Atr.,Poz", {"Okno", "Metoda určení", "Atribut bodu", " Poznámky "}},
        {"2  XY", {"Vztah mezi obrazem a polohou bodu"}},
    };
    ASSERT_EQ(w.Stranky->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.Stranky->tabText(i), pages[i].first);
        w.Stranky->setCurrentIndex(i);
        QStringList titles;
        // Direct children leave out boxes nested in others. They come in the order of the page's
        // child list, so the order of the titles is checked as well.
        for (const QGroupBox* g : w.Stranky->widget(i)->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            titles << g->title();
        EXPECT_EQ(titles, pages[i].second) << i;
        const QImage grab = w.grab().toImage();
        EXPECT_FALSE(grab.isNull());
    }
    EXPECT_TRUE(w.Stranky->isTabVisible(3)) << "an .XYZ2 list has image and position";
    QStringList tools;
    for (const QAction* a : w.Lista->actions())
        if (!a->isSeparator())
            tools << a->text();
    EXPECT_EQ(tools, (QStringList{"Výběr oknem", "Výběr ohradou", "Výběr ohradou s otvory", "Načti ohradu",
                                  "Ulož ohradu", "Textové okno", "Vyber dle seznamu čísel", "Ulož vybrana čísla"}));

    l.ShowSezPreh(nullptr, false, true);
    platform::MessageBus().processPendingMessages();
    auto* p = dynamic_cast<TFSezPreh*>(l.SezPre());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PageControl1->tabText(0), "&Přehled bodů");
    EXPECT_EQ(p->PageControl1->tabText(1), "&Volná čísla");
    QStringList headers;
    for (const QLabel* h : p->findChildren<QLabel*>())
        headers << h->text();
    // Sorting makes the check independent of the order in which the labels were made. A blank
    // sorts before a letter, so the heading with five blanks after KU comes first.
    headers.sort();
    EXPECT_EQ(headers, (QStringList{"  KU     Náčrt Bodů  Max.čislo", "  KU    Náčrt   Volná čísla   "}));
    EXPECT_FALSE(p->grab().toImage().isNull());
}

TEST_F(SezVyb, TheListWindowsCommandsOpenTheOverviewAndTheSelection) {
    TXyzObj0& l = Seznam("x.XYZ2", {KM(6930, 12, 1)});
    EXPECT_TRUE(TFsezLst::Provadi(36));
    EXPECT_TRUE(TFsezLst::Provadi(37));
    TFsezLst lst;
    SezLstPorts().Vyber(l, lst, 0, lst.Receiver());
    ASSERT_NE(SezVybCtx().N, nullptr);
    EXPECT_TRUE(SezVybCtx().N->isVisible());
    EXPECT_EQ(SezVybCtx().N->Sez(), &l);
    SezLstPorts().Prehled(l, lst);
    // Only the overview is posted and needs the bus to run; the selection window was visible as
    // soon as Vyber returned.
    platform::MessageBus().processPendingMessages();
    ASSERT_NE(l.SezPre(), nullptr);
    EXPECT_TRUE(dynamic_cast<TFSezPreh*>(l.SezPre())->isVisible());
    // The ports are shared by the whole program, so they are emptied for the tests that follow.
    SezLstPorts() = {};
}

} // namespace
} // namespace tarvo::test
