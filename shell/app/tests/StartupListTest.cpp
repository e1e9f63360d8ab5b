// Coordinate lists opened in the started program: from the command line, the attach dialog's list
// filter, a file list and the recent files, each drawn in the map with its list window; a list that
// does not open leaves no layer behind.
#include "MapClick.h"
#include "StartupFixture.h"

#include "display/DgContext.h" // Disp
#include "display/GdsPm.h"    // TGDSpom0
#include "foundation/DMath.h"
#include "foundation/DPomUtil.h" // ProgressList
#include "foundation/DStream.h" // fmCreate
#include "foundation/DSysUtil_Compare.h"
#include "foundation/tests/StreamTestFiles.h"
#include "jobs/app/VytPrv1.h"
#include "platform/Format.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "pointlists/DGdsSez1.h"
#include "pointlists/DGseRoot.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/HledCb4.h"
#include "pointlists/qt/RedKrov1.h"
#include "pointlists/qt/SezLst.h"
#include "pointlists/qt/SezNast.h"
#include "pointlists/qt/SezSrov.h"
#include "pointlists/qt/SezVyb4.h"
#include "pointlists/tests/SezCiziFiles.h"
#include "shell/MpMain_Open.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "store/tests/QydBuilder.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/qt/OpenDGN.h"
#include "platform/Path.h" // FileExists
#include "transform/qt/MpExport.h"
#include "transform/qt/SezTransf.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QStackedWidget>
#include <QTabWidget>

namespace tarvo::test {
namespace {

class StartupListTest : public StartupTest {
protected:
    // Five points in two survey sketches; the third (84/3) with the note when one is given.
    std::string List(const std::string& name, const std::string& note = {}) {
        CreateCompareObj();
        ResetRoundState();
        ResetGseRootSettings();
        const std::string file = Home.Path + "/" + name;
        TTempDirGuard temp; // the list's index works on a temporary file
        std::string lok = "Praha";
        uint8_t orez = 0;
        auto l = CreateSezObj(file, fmCreate, lok, orez, name.ends_with(".XY15") ? 8 : 7, 0, {});
        const uint16_t sketch[] = {84, 84, 84, 81, 81};
        for (uint16_t i = 0; i < 5; ++i) {
            TDSezRec_2 b;
            InitBodrs(b);
            if (l->SezTyp() == ss_qy15)
                b.CbN.SetC15(MakeCisloBoduM(693000, 0, sketch[i], uint16_t(i + 1)));
            else
                b.CbN.SetC12(MakeCisloBoduM2(-1, 6930, sketch[i], uint16_t(i + 1), 0));
            b.XY = {1000.0 + 20 * i, 2000.0 + 10 * i};
            b.KK.K_O = 3;
            b.BStatS = bsXY;
            if (i == 2 && !note.empty())
                EXPECT_GE(l->PutBod1(b, 0, note), 0);
            else
                EXPECT_EQ(l->PutBod(b), 0);
        }
        return file;
    }
    static TGdsSez0* ListLayer(const std::string& file) { return dynamic_cast<TGdsSez0*>(Layer(file)); }
    // Two identical-point rows typed into the transformation window: 84/1 onto 84/3 and 84/2 onto 81/4.
    static void IdenticalRows(TFSezTransf& t, TXyzObj0& l) {
        const auto radek = [&](uint16_t na1, uint16_t bo1, uint16_t na2, uint16_t bo2) {
            t.oeCisBod1->setText(QString::fromStdString(
                l.TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, na1, bo1, 0)))));
            t.HledejCislo(1);
            t.oeCisBod2->setText(QString::fromStdString(
                l.TiskCisBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, na2, bo2, 0)))));
            t.HledejCislo(2);
        };
        radek(84, 1, 84, 3);
        t.NovyBod();
        radek(84, 2, 81, 4);
    }
};

TEST_F(StartupListTest, AListOnTheCommandLineIsDrawnWithItsWindowAsked) {
    for (const char* name : {"body.XYZ2", "body.XY15"}) {
        const std::string file = List(name);
        int32_t count = -1;
        bool drawn = false;
        std::string caption;
        std::vector<uint16_t> built;
        const int rc = Run(
            [&](TMainForm& main) {
                WaitFor([&] { return ListLayer(file) != nullptr; });
                if (TGdsSez0* g = ListLayer(file)) {
                    count = g->CountEnt();
                    if (auto* w = dynamic_cast<TFsezLst*>(g->GridObj()))
                        caption = w->windowTitle().toStdString();
                }
                for (uint16_t c : {46, 47, 48, 50, 51, 52, 196, 199, 212})
                    if (CmdLst().Fn(c)->Built())
                        built.push_back(c);
                QImage image;
                drawn = ShownMapWindow(main, image) != nullptr;
                Dialogs.Answers.push_back(mrYes);
                CloseLater(main);
            },
            {file});
        EXPECT_EQ(rc, 0) << name;
        EXPECT_EQ(count, 5) << name;
        EXPECT_TRUE(drawn) << name;
        EXPECT_EQ(caption, "body [PRAHA] - 5 bodů") << name;
        EXPECT_EQ(built, (std::vector<uint16_t>{46, 47, 48, 50, 51, 52, 212})) << "the windows of the others are not bound";
    }
}

// Command 18 takes a list point picked in the map: the line's first point with its marker and the
// point's note, which the row keeps: showing the row reads nothing of the list.
TEST_F(StartupListTest, TheSettingOutWindowTakesAListPointPickedInTheMap) {
    const std::string file = List("body.XYZ2", "hranik");
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] { return ListLayer(file) != nullptr; });
            TGdsSez0* g = ListLayer(file);
            ASSERT_NE(g, nullptr);
            QImage image;
            ASSERT_NE(ShownMapWindow(main, image), nullptr);
            TXyzObj0& l = *g->XSezObj();
            const auto cb = [&](uint16_t na, uint16_t bo) {
                return l.ToCislo(MakeCisloBoduM2(-1, 6930, na, bo, 0));
            };
            const TDPoint at = g->DPToRef(l.GetObjVert(cb(84, 3)).XY);
            CmdLst().StartFn(CmdNo(TCmd::fnVytycPrv1));
            auto* w = ShellWindows().Find<TFVytPrv1>(TWinClass::TFVytPrv1);
            ASSERT_NE(w, nullptr);
            w->BtnPrimka->click(); // "&Pokračuj"
            Dialogs.Inputs.push_back("");
            w->BtnPrimka->click(); // "&Přímka"
            ClickAt(main, at);
            TRadkyVytyc& r = w->Radky();
            ASSERT_EQ(r.Count(), 3) << "the reduction note, the empty row and the line's first point";
            EXPECT_EQ(r[2]->Typ, rv_Bod1);
            EXPECT_GE(Disp().SpomGlob->IndexOfEl(r[2]->SymbXY), 0) << "its marker";
            EXPECT_EQ(r[2]->FGDS, g->GdsHandle());
            EXPECT_TRUE(r.GetRadekStr(2).ends_with(",hranik")) << r.GetRadekStr(2);
            ASSERT_TRUE(l.GetBod(cb(81, 5)));
            w->ListRadku->model()->data(w->ListRadku->model()->index(2, 0), Qt::DisplayRole);
            EXPECT_EQ(l.XYZData()->ActBod->FBod().CbN, cb(81, 5)) << "the list's current point stays";
            w->close();
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {file});
    EXPECT_EQ(rc, 0);
}

TEST_F(StartupListTest, TheDialogsListFilterAFileListAndTheRecentFilesOpenALayer) {
    const std::string a = List("a.XYZ2"), b = List("b.XYZ2"), c = List("c.XY15");
    const std::string kuk = Home.Write("lists.KUK", "\"" + b + "\"\r\n");
    bool fromDialog = false, fromList = false, fromRecent = false;
    const int rc = Run([&](TMainForm& main) {
        Dialogs.OpenChoices = {TOpenChoice{{a}, true, "Seznam souřadnic (SEZ,XYZ)"}};
        CmdLst().StartFn(CmdNo(TCmd::fnReference));
        fromDialog = WaitFor([&] { return ListLayer(a) != nullptr; });
        main.Open().OpenFileMru(kuk, true);
        fromList = WaitFor([&] { return ListLayer(b) != nullptr; });
        main.MruPripoj.Add(c);
        main.Open().MruClick(main.MruPripoj, c);
        fromRecent = WaitFor([&] { return ListLayer(c) != nullptr; });
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(fromDialog);
    EXPECT_TRUE(fromList);
    EXPECT_TRUE(fromRecent);
}

TEST_F(StartupListTest, ASezListOpensFromTheDialogWithItsWindow) {
    const std::string a = List("a.SEZ");
    bool opened = false;
    int32_t count = -1;
    std::string caption;
    const int rc = Run([&](TMainForm& main) {
        Dialogs.OpenChoices = {TOpenChoice{{a}, true, "Seznam souřadnic (SEZ,XYZ)"}};
        CmdLst().StartFn(CmdNo(TCmd::fnReference));
        opened = WaitFor([&] { return ListLayer(a) != nullptr; });
        if (TGdsSez0* g = ListLayer(a)) {
            count = g->CountEnt();
            if (auto* w = dynamic_cast<TFsezLst*>(g->GridObj()))
                caption = w->windowTitle().toStdString();
        }
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(caption, "a [Praha] - 5 bodů"); // the locality as the file keeps it
}

TEST_F(StartupListTest, GeusAndGromaFilesOpenReadOnlyWithTheirWindows) {
    const std::string geus = Home.Write("mapa.dat", GeusHlavicka() + GeusBod(12, 34, 1, 744000, 1045000, 0, '3') +
                                                        GeusBod(12, 34, 2, 744010, 1045010, 0, '3'));
    const std::string groma = Home.Write("mapa.crd", GromaHlavicka2() + GromaBod2(0, 120034, 1, 1045000, 744000, '3'));
    std::vector<std::string> captions;
    std::vector<bool> readOnly;
    const int rc = Run(
        [&](TMainForm& main) {
            for (const std::string& f : {geus, groma}) {
                WaitFor([&] { return ListLayer(f) != nullptr; });
                if (TGdsSez0* g = ListLayer(f)) {
                    readOnly.push_back(g->XSezObj()->ReadOnly());
                    if (auto* w = dynamic_cast<TFsezLst*>(g->GridObj()))
                        captions.push_back(w->windowTitle().toStdString());
                }
            }
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {geus, groma});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(captions, (std::vector<std::string>{"mapa [mapa] - 2 bodů", "mapa [mapa] - 1 bodů"}));
    EXPECT_EQ(readOnly, (std::vector<bool>{true, true}));
}

// The list window's "&Hledej bod" and "&Vlastnosti" and the command "Redukce SJTSK" open their windows in
// the running program.
TEST_F(StartupListTest, TheFindSettingsAndReductionWindowsOpen) {
    const std::string file = List("body.XYZ2");
    bool enabled = false, found = false, settings = false, reduction = false, once = false;
    int32_t page = -1;
    std::string reductionTitle;
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] { return ListLayer(file) && ListLayer(file)->GridObj(); });
            auto* w = ListLayer(file) ? dynamic_cast<TFsezLst*>(ListLayer(file)->GridObj()) : nullptr;
            ASSERT_NE(w, nullptr);
            enabled = TFsezLst::Provadi(60) && TFsezLst::Provadi(76);
            platform::MessageBus().Send(w->Receiver(), GDM_SEZGRIDCMD, 76);
            found = HledCb4Okno() && HledCb4Okno()->isVisible() && HledCb4Okno()->XYZ() == w->XYZ();
            QTimer::singleShot(0, [&] {
                if (auto* f = dynamic_cast<TFSezNast*>(QApplication::activeModalWidget())) {
                    settings = true;
                    page = f->oNtb->currentIndex();
                    f->reject();
                }
            });
            platform::MessageBus().Send(w->Receiver(), GDM_SEZGRIDCMD, 60);
            CmdLst().StartFn(CmdNo(TCmd::fnKrovRedukce));
            TShellWindow* r = ShellWindows().Find(TWinClass::TFRedukce);
            reduction = r && r->Showing();
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* k = dynamic_cast<TFRedKrov1*>(top); k && k->isVisible())
                    reductionTitle = k->windowTitle().toStdString();
            CmdLst().StartFn(CmdNo(TCmd::fnKrovRedukce));
            once = ShellWindows().Find(TWinClass::TFRedukce) == r;
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {file});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(found);
    EXPECT_TRUE(settings);
    EXPECT_EQ(page, 4);
    EXPECT_TRUE(reduction);
    EXPECT_EQ(reductionTitle, "Red. SJTSK");
    EXPECT_TRUE(once) << "one window";
}

// Command 149 of a list window with a second list open: the chooser offers it, the comparison window
// opens owned by the list window and pairs the lists' points by number.
TEST_F(StartupListTest, TheComparisonOfTwoOpenLists) {
    const std::string a = List("a.XYZ2"), b = List("b.XYZ2");
    bool enabled = false, chooser = false, owned = false, closed = false;
    std::string menuText, title;
    int32_t pairs = -1;
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] { return ListLayer(a) && ListLayer(a)->GridObj() && ListLayer(b); });
            auto* w = ListLayer(a) ? dynamic_cast<TFsezLst*>(ListLayer(a)->GridObj()) : nullptr;
            ASSERT_NE(w, nullptr);
            enabled = TFsezLst::Provadi(149);
            for (QAction* act : w->findChildren<QAction*>())
                if (act->text() == QString::fromUtf8("Porovnání seznamu"))
                    menuText = act->text().toStdString();
            QTimer::singleShot(0, [&] {
                auto* d = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
                if (!d)
                    return;
                chooser = d->windowTitle() == "Porovnat se seznamem";
                if (auto* box = d->findChild<QListWidget*>())
                    box->setCurrentRow(0);
                d->accept();
            });
            platform::MessageBus().Send(w->Receiver(), GDM_SEZGRIDCMD, 149);
            auto* srov = dynamic_cast<TFSrovSez*>(w->FSrovSez.data());
            ASSERT_NE(srov, nullptr);
            owned = srov->parentWidget() == w;
            title = srov->windowTitle().toStdString();
            srov->Tabs->setCurrentIndex(0);
            srov->Button1Click();
            pairs = srov->Srov.Count();
            srov->Klik(0, 200); // the point of column 2 shown in the map
            // The second list's layer freed: the comparison goes with it.
            const QPointer<TFSrovSez> kept(srov);
            platform::MessageBus().SendToAllForms(GDM_GDSCLOSED, 0, static_cast<TGDSource*>(ListLayer(b)));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            closed = kept.isNull() && w->FSrovSez.isNull();
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {a, b});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(menuText, "Porovnání seznamu");
    EXPECT_TRUE(chooser);
    EXPECT_TRUE(owned);
    EXPECT_EQ(title, "Porovnání seznamů souřadnic");
    EXPECT_EQ(pairs, 5);
    EXPECT_TRUE(closed) << "a freed list's layer closes the comparison";
}

// Opening a list, or a drawing with its list, leaves the main window's commands unlocked: lists of every
// kind from the command line, and from a file list a list and a drawing opened for edit with its list.
TEST_F(StartupListTest, NoOpeningLeavesTheCommandsLocked) {
    const std::string geus =
        Home.Write("mapa.dat", GeusHlavicka() + GeusBod(12, 34, 1, 744000, 1045000, 0, '3'));
    const std::string groma =
        Home.Write("mapa.crd", GromaHlavicka2() + GromaBod2(0, 120034, 1, 1045000, 744000, '3'));
    const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const std::string drawing = Home.Write("kresba.QYD", std::string(b.begin(), b.end()));
    List("kresba.XYZ");
    const std::vector<std::string> files = {List("a.XYZ2"), List("b.XY15"), List("c.SEZ"),
                                            List("d.XYZ"),  geus,           groma};
    const std::string kuk =
        Home.Write("lists.KUK", "\"" + List("e.XYZ2") + "\"\r\n\"" + drawing + "\" /E\r\n");
    std::vector<std::string> locked;
    bool opened = false;
    const int rc = Run(
        [&](TMainForm& main) {
            opened = WaitFor([&] {
                return std::all_of(files.begin(), files.end(), [](const std::string& f) { return Layer(f); });
            });
            main.Open().OpenFileMru(kuk, true);
            opened = WaitFor([&] { return Layer(drawing) != nullptr; }) && opened;
            WaitFor([] { return false; }, 500); // the lock's messages are posted
            if (ProgressList().DisableCount() != 0)
                locked.push_back("count " + std::to_string(ProgressList().DisableCount()));
            if (!main.menuWidget()->isEnabled())
                locked.push_back("menu");
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        files);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(locked.empty()) << ::testing::PrintToString(locked);
}

TEST_F(StartupListTest, AListThatDoesNotOpenLeavesNoLayer) {
    const std::string bad = Home.Write("bad.XYZ2", std::string(700, 'x'));
    bool layer = true;
    const int rc = Run([&](TMainForm& main) {
        main.Open().OpenFileMru(bad, true);
        layer = Layer(bad) != nullptr;
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(layer);
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_NE(Dialogs.Shown.front().find("Soubor není seznam souřadnic"), std::string::npos) << Dialogs.Shown.front();
}

// The list window's "Export" (46) opens the point export at its text page, which writes the selected
// points; every export page is enabled; "Transformace" (105) holds every command while it is open and
// its OK moves the selected points by the preview key.
TEST_F(StartupListTest, TheListWindowExportsAndTransformsItsPoints) {
    const std::string file = List("body.XYZ2");
    const std::string out = Home.Path + "/body.TXT";
    std::vector<bool> enabled;
    std::string page;
    bool held = false, restored = false;
    std::vector<std::string> expected;
    std::vector<TDPoint> moved;
    bool ok = false;
    T2DTransf key;
    const int rc = Run([&](TMainForm& main) {
        // Opened for editing, so that the transformation can write the points.
        Dialogs.OpenChoices = {TOpenChoice{{file}, false, "Seznam souřadnic (SEZ,XYZ)"}};
        CmdLst().StartFn(CmdNo(TCmd::fnReference));
        WaitFor([&] { return ListLayer(file) && ListLayer(file)->GridObj(); });
        auto* w = ListLayer(file) ? dynamic_cast<TFsezLst*>(ListLayer(file)->GridObj()) : nullptr;
        ASSERT_NE(w, nullptr);
        TXyzObj0& l = *w->XYZ();
        for (uint16_t c : {46, 47, 48, 212, 105})
            enabled.push_back(TFsezLst::Provadi(c));
        l.SelectAll();
        const TXyzActPoint& a = *l.XYZData()->ActBod;
        for (l.First(); !l.Eof(); l.Next())
            expected.push_back(platform::Format("%s %0.3f %0.3f %0.3f %d",
                                                {l.TiskCisBod(a.FBod().CbN), a.FBod().XY.Y, a.FBod().XY.X,
                                                 a.FBod().Z, int{a.FBod().KK.K_O}}));
        platform::MessageBus().Send(w->Receiver(), GDM_SEZGRIDCMD, 46);
        TFMpExport* e = MpExportOkno();
        ASSERT_NE(e, nullptr);
        page = e->NtbTyp->currentWidget()->objectName().toStdString();
        e->RGObsahTxt->button(0)->setChecked(true);
        Dialogs.SaveNames.push_back(out);
        e->BtnOk->click();
        WaitFor([&] { return MpExportOkno() == nullptr; });

        const uint16_t other = CmdNo(TCmd::fnReference);
        const bool before = CmdLst().Fn(other)->Enabled();
        platform::MessageBus().Send(w->Receiver(), GDM_SEZGRIDCMD, 105);
        TFSezTransf* t = SezTransfOkno();
        ASSERT_NE(t, nullptr);
        held = before && !CmdLst().Fn(other)->Enabled();
        // 84/1 onto 84/3 and 84/2 onto 81/4: a shift by (40, 20).
        IdenticalRows(*t, l);
        ok = t->btnOK->isEnabled();
        key = l.SezGds()->PomTrKlic();
        t->btnOK->click();
        WaitFor([&] { return SezTransfOkno() == nullptr; });
        WaitFor([&] {
            return l.GetBod(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 84, 1, 0))) && a.FBod().XY.X != 1000.0;
        });
        restored = CmdLst().Fn(other)->Enabled() == before;
        for (l.First(); !l.Eof(); l.Next())
            moved.push_back(a.FBod().XY);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, true, true})) << "every page has its writer";
    EXPECT_EQ(page, "TxtOut");
    // The file read by Python: one line per selected point with the list's values.
    const std::string script =
        "import sys\n"
        "for l in open(sys.argv[1], encoding='cp1250', newline='').read().split('\\r\\n'):\n"
        "    if l and not l.startswith(';'):\n"
        "        n, y, x, z, kk = l.split(' ')\n"
        "        print('%s %.3f %.3f %.3f %d' % (n, float(y), float(x), float(z), int(kk)))\n";
    std::string seen;
    for (const std::string& s : expected)
        seen += s + "\n";
    EXPECT_EQ(test::RunTool("/usr/bin/python3 '" + Home.Write("read.py", script) + "' '" + out + "'"), seen);
    EXPECT_TRUE(ok);
    EXPECT_EQ(key.A10, 40);
    EXPECT_EQ(key.A20, 20);
    EXPECT_TRUE(held) << "every command waits while the transformation is open";
    EXPECT_TRUE(restored);
    // In number order: 81/4, 81/5, 84/1, 84/2, 84/3, each moved by (40, 20).
    EXPECT_EQ(moved, (std::vector<TDPoint>{{1100, 2050}, {1120, 2060}, {1040, 2020}, {1060, 2030}, {1080, 2040}}));
}

// "Excel (XLS pro tisk)" of the list window of a list with positions: the point selection answers with the
// list's print export, whose "Export Excel" writes the selected points on "Seznam_ZPMZ".
TEST_F(StartupListTest, TheListWindowPrintsItsSelectedPointsToExcel) {
    const std::string file = List("body.XYZ2");
    const std::string out = Home.Path + "/seznam.xlsx";
    bool visible = false, selection = false, shown = false;
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] { return ListLayer(file) && ListLayer(file)->GridObj(); });
            auto* w = ListLayer(file) ? dynamic_cast<TFsezLst*>(ListLayer(file)->GridObj()) : nullptr;
            ASSERT_NE(w, nullptr);
            QAction* xls = nullptr;
            for (QAction* act : w->findChildren<QAction*>())
                if (act->text() == QString::fromUtf8("Excel (XLS pro tisk)"))
                    xls = act;
            ASSERT_NE(xls, nullptr);
            visible = xls->isVisible();
            xls->trigger();
            TFSezVybN* vyber = SezVybCtx().N;
            selection = vyber && vyber->isVisible();
            w->XYZ()->SelectAll();
            // The export is modal: found among the top-level windows by its title, and always closed so
            // that the test cannot hang.
            QTimer driver;
            QObject::connect(&driver, &QTimer::timeout, [&] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(top);
                        d && d->isVisible() && d->windowTitle() == "Export Excel") {
                        driver.stop();
                        shown = true;
                        if (auto* zpmz = d->findChild<QRadioButton*>())
                            zpmz->click();
                        Dialogs.SaveNames.push_back(out);
                        for (auto* b : d->findChildren<QPushButton*>())
                            if (b->text() == "Start")
                                b->click();
                        d->reject();
                    }
            });
            driver.start(20);
            if (vyber)
                vyber->hide(); // done with a selection: the list window is asked for the export
            WaitFor([&] { return shown; });
            driver.stop();
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {file});
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(selection);
    EXPECT_TRUE(shown);
    if (!HasOpenpyxl())
        GTEST_SKIP() << "no openpyxl to read the workbook";
    EXPECT_EQ(OpenpyxlRows(out, 2, 5),
              (std::vector<std::string>{"Seznam_ZPMZ", "Seznam souřadnic", "Číslo bodu|Y|X|Kód kv.",
                                        "693000810004|2030.00|1060.00|3", "693000810005|2040.00|1080.00|3",
                                        "693000840001|2000.00|1000.00|3", "693000840002|2010.00|1020.00|3",
                                        "693000840003|2020.00|1040.00|3"}));
}

// "Export" with "Transformace": the transformation's OK goes through the main window and the list's window
// back to the export, which writes the points through the preview key; the list keeps its points.
TEST_F(StartupListTest, TheExportRunsThroughTheTransformation) {
    const std::string file = List("body.XYZ2");
    const std::string out = Home.Path + "/posun.TXT";
    bool hidden = false;
    std::vector<TDPoint> kept;
    const int rc = Run([&](TMainForm& main) {
        Dialogs.OpenChoices = {TOpenChoice{{file}, false, "Seznam souřadnic (SEZ,XYZ)"}};
        CmdLst().StartFn(CmdNo(TCmd::fnReference));
        WaitFor([&] { return ListLayer(file) && ListLayer(file)->GridObj(); });
        auto* w = ListLayer(file) ? dynamic_cast<TFsezLst*>(ListLayer(file)->GridObj()) : nullptr;
        ASSERT_NE(w, nullptr);
        TXyzObj0& l = *w->XYZ();
        l.SelectAll();
        platform::MessageBus().Send(w->Receiver(), GDM_SEZGRIDCMD, 46);
        TFMpExport* e = MpExportOkno();
        ASSERT_NE(e, nullptr);
        e->RGObsahTxt->button(2)->setChecked(true);
        e->CBxTransf->setChecked(true);
        e->BtnOk->click();
        WaitFor([&] { return SezTransfOkno() != nullptr; });
        TFSezTransf* t = SezTransfOkno();
        ASSERT_NE(t, nullptr);
        hidden = e->isHidden();
        // 84/1 onto 84/3 and 84/2 onto 81/4: a shift by (40, 20).
        IdenticalRows(*t, l);
        Dialogs.SaveNames.push_back(out);
        t->btnOK->click();
        WaitFor([&] { return MpExportOkno() == nullptr && SezTransfOkno() == nullptr; });
        const TXyzActPoint& a = *l.XYZData()->ActBod;
        for (l.First(); !l.Eof(); l.Next())
            kept.push_back(a.FBod().XY);
        Dialogs.Answers.push_back(mrYes);
        CloseLater(main);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(hidden) << "the export waits behind the transformation";
    // Y X of each point moved by (X 40, Y 20), after the header of a position list.
    const std::string script =
        "import sys\n"
        "for l in open(sys.argv[1], encoding='cp1250', newline='').read().split('\\r\\n'):\n"
        "    if l and not l.startswith(';'):\n"
        "        n, y, x = l.split(' ')\n"
        "        print('%.3f %.3f' % (float(y), float(x)))\n";
    EXPECT_EQ(
        test::RunTool("/usr/bin/python3 '" + Home.Write("posun.py", script) + "' '" + out + "'"),
        "2050.000 1100.000\n2060.000 1120.000\n2020.000 1040.000\n2030.000 1060.000\n2040.000 1080.000\n");
    EXPECT_EQ(kept,
              (std::vector<TDPoint>{{1060, 2030}, {1080, 2040}, {1000, 2000}, {1020, 2010}, {1040, 2020}}))
        << "the export moves no point of the list";
}

// The list window's DGN (47), DBF (48) and new-list (212) pages in the running program: each writes the
// selected points into its file, read back by GDAL or opened as a list.
TEST_F(StartupListTest, TheListWindowWritesDgnDbfAndANewList) {
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    const std::string seed = Home.Write("seed2d.dgn", DgnSeed2D());
    const std::string file = List("body.XYZ2");
    const std::string dbf = Home.Path + "/body.DBF", novy = Home.Path + "/novy.XYZ2";
    const std::string vzor = Home.Write("vzor.CRT", "CISLO N 5 0\nY N 12 2\n");
    int32_t selected = 0, listed = -1;
    const int rc = Run(
        [&](TMainForm& main) {
            WaitFor([&] { return ListLayer(file) && ListLayer(file)->GridObj(); });
            auto* w = ListLayer(file) ? dynamic_cast<TFsezLst*>(ListLayer(file)->GridObj()) : nullptr;
            ASSERT_NE(w, nullptr);
            TXyzObj0& l = *w->XYZ();
            l.SelectAll();
            l.First();
            l.SetSelectRow(l.CurRec(), false);
            selected = l.SelCount();

            platform::MessageBus().Send(w->Receiver(), GDM_SEZGRIDCMD, 47);
            TFMpExport* e = MpExportOkno();
            ASSERT_NE(e, nullptr);
            e->DgnVzorVykres->setText(QString::fromStdString(seed));
            QTimer ok;
            QObject::connect(&ok, &QTimer::timeout, [&] {
                if (auto* d = dynamic_cast<TOpenDGN*>(QApplication::activeModalWidget())) {
                    d->SetSlozka(Home.Path);
                    d->edName->setText("body.dgn");
                    d->OkClick();
                }
            });
            ok.start(10);
            Dialogs.Answers.push_back(mrYes); // "Založit nový soubor"
            e->BtnOk->click();
            WaitFor([&] { return MpExportOkno() == nullptr; });
            ok.stop();

            Dialogs.SaveNames.push_back(dbf);
            platform::MessageBus().Send(w->Receiver(), GDM_SEZGRIDCMD, 48);
            e = MpExportOkno();
            ASSERT_NE(e, nullptr);
            ASSERT_TRUE(e->CtiVzor(vzor));
            e->BtnOk->click();
            WaitFor([&] { return platform::FileExists(dbf); });
            e->close();
            WaitFor([&] { return MpExportOkno() == nullptr; });

            Dialogs.SaveNames.push_back(novy);
            platform::MessageBus().Send(w->Receiver(), GDM_SEZGRIDCMD, 212);
            e = MpExportOkno();
            ASSERT_NE(e, nullptr);
            e->BtnOk->click();
            WaitFor([&] { return MpExportOkno() == nullptr; });
            Dialogs.OpenChoices = {TOpenChoice{{novy}, true, "Seznam souřadnic (SEZ,XYZ)"}};
            CmdLst().StartFn(CmdNo(TCmd::fnReference));
            WaitFor([&] { return ListLayer(novy) != nullptr; });
            if (TGdsSez0* g = ListLayer(novy))
                listed = g->CountEnt();
            Dialogs.Answers.push_back(mrYes);
            CloseLater(main);
        },
        {file});
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(selected, 4);
    const std::string info = test::RunTool("ogrinfo -ro -al -q '" + Home.Path + "/body.dgn' 2>&1");
    const std::string dot = "Level (Integer) = 40"; // the dots' level of the default settings
    int32_t dots = 0;
    for (size_t p = info.find(dot); p != std::string::npos; p = info.find(dot, p + 1))
        ++dots;
    EXPECT_EQ(dots, selected) << "a dot per selected point";
    const std::string rows = test::RunTool("ogrinfo -ro -al -so '" + dbf + "' 2>&1");
    EXPECT_NE(rows.find("Feature Count: " + std::to_string(selected)), std::string::npos) << rows;
    EXPECT_EQ(listed, selected) << "the new list opens with its points";
}

} // namespace
} // namespace tarvo::test
