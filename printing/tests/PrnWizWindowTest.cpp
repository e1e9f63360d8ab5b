#include "printing/qt/PrnFr1.h"
#include "printing/qt/PrnFrP.h"
#include "printing/qt/PrnWiz.h"
#include "printing/qt/MapRam.h"
#include "printing/MalRam.h"
#include "jobs/FrDatEdi.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DContexts.h"
#include "foundation/SIGLIB_Transf.h"  // TransformDP
#include "foundation/DSysUtil_Files.h" // FilesCtx: the settings file
#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"
#include "platform/Print.h"
#include "platform/qtprint/QtPrinter.h" // PdfFilePrinterDevice
#include "platform/testsupport/FakePrinter.h"
#include "printing/PrnWizNastav.h"
#include "printing/tests/WidgetTestApp.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // CreateCmdLst, CreateMainPom, ResetShell, MainSettings, TheLupa
#include "shell/ShellDialogs.h"
#include "shell/tests/ScriptedDialogs.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

namespace tarvo {
namespace {

using platform::MessageBus;

// The wizard over a fake printer of 10 pixels a millimetre with margins of 4.2 mm (left) and 3 mm (top),
// the settings file in a fresh folder.
class PrnWizWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        printer.Values[platform::PHYSICALOFFSETX] = 42;
        platform::SetPrinter(&printer);
        SetShellDialogs(&dialogs);
        FilesCtx().CachedIniName = dir.Path + "/tarvo.ini";
        broker = std::make_unique<TGDBroker>();
        CreateSpomGlob(*broker);
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
        view->ShowAt({1000, 2000}, 0, 0.001);
        MainWindow = MessageBus().Register([this](platform::TMessage& m) { ToMain.push_back(m.Msg); });
        MessageBus().SetMainWindow(MainWindow);
    }
    void TearDown() override {
        wiz.reset();
        MessageBus().processPendingMessages();
        FreeGdv(std::move(view));
        broker.reset();
        platform::SetPrinter(nullptr);
        SetShellDialogs(nullptr);
        ResetProgramState();
    }
    TFSetPrn& Wizard() {
        wiz = std::make_unique<TFSetPrn>();
        TPrnWizObj& w = *wiz->Pr();
        w.spGDVA = view.get();
        return *wiz;
    }
    void Drain() { MessageBus().processPendingMessages(); }

    test::TWidgetTestApp app;
    test::TFakePrinter printer{2000, 2800, 254};
    test::TScriptedDialogs dialogs;
    test::TTestDir dir;
    test::TFakeControl control{true, 400, 300};
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDView> view;
    std::unique_ptr<TFSetPrn> wiz;
    platform::TReceiverId MainWindow = 0;
    std::vector<uint32_t> ToMain;
};

TEST_F(PrnWizWindow, TheWizardMakesThePaperPageAndReadsThePrinter) {
    TFSetPrn& w = Wizard();
    TPrnWizObj& pr = *w.Pr();
    EXPECT_EQ(w.windowTitle().toStdString(), "Průvodce tiskem");
    EXPECT_EQ(pr.PagesList.size(), 1u) << "the paper page";
    EXPECT_DOUBLE_EQ(pr.scale(), 0.5);
    EXPECT_NEAR(pr.MinPgLeft, 4.2, 1e-9);
    EXPECT_EQ(w.Fr0->LblPrnDPI->text().toStdString(), "Rozlišení: 254 x 254 DPI");
    EXPECT_EQ(w.Fr0->LabSir->text().toStdString(), "Šířka = 200.0 mm");
    EXPECT_EQ(w.Fr0->LevOkr->text().toStdString(), "4.2");

    // The margins: raised to the printer's, no number left alone.
    struct Case {
        const char* typed;
        const char* shown;
        double inForce;
    };
    for (const Case& c : {Case{"2", "4.2", 4.2}, Case{"5", "5.0", 5.0}, Case{"x", "x", 5.0}}) {
        w.Fr0->LevOkr->setText(c.typed);
        emit w.Fr0->LevOkr->editingFinished();
        EXPECT_EQ(w.Fr0->LevOkr->text().toStdString(), c.shown) << c.typed;
        EXPECT_NEAR(pr.MinPgLeft, c.inForce, 1e-9) << c.typed;
    }

    wiz.reset();
    Drain();
    // The map-sheet dialog's preview broker announces its views to the main window too.
    EXPECT_EQ(std::count(ToMain.begin(), ToMain.end(), GDM_ENDCMD), 1);
    EXPECT_EQ(ToMain.back(), GDM_ENDCMD) << "the main window ends the command";
}

TEST_F(PrnWizWindow, WithoutAPrinterThereIsNoWizard) {
    platform::SetPrinter(nullptr);
    wiz = std::make_unique<TFSetPrn>();
    EXPECT_EQ(wiz->Pr(), nullptr);
    EXPECT_EQ(dialogs.Shown, std::vector<std::string>{"Printer=???"});
}

// "&Tisk" marks the wizard busy for the print and gives the cursor back and ends the busy state however the
// print ends; a failure is shown.
TEST_F(PrnWizWindow, APrintEndsTheBusyStateAlsoWhenItFails) {
    TFSetPrn& w = Wizard();
    TPrnWizObj& pr = *w.Pr();
    w.Fr1->Tisk(); // the test printer makes no job: the print ends at once
    EXPECT_FALSE(w.FBeziTisk);
    EXPECT_EQ(w.Caption->text().toStdString(), "Tisk dokončen") << "the end was told";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    pr.FractPrint = true; // sheets overlapping by their whole width never move on: refused
    pr.ColA4 = 2;
    pr.Overlap = 100000;
    w.Caption->setText("");
    dialogs.Shown.clear();
    w.Fr1->Tisk();
    EXPECT_FALSE(w.FBeziTisk);
    EXPECT_EQ(w.Caption->text().toStdString(), "Tisk dokončen");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_NE(dialogs.Shown[0].find("Překryv listů"), std::string::npos) << dialogs.Shown[0];
}

// The wizard in the program: the helper's broker with two map views, the first one active.
class PrnWizInProgram : public PrnWizWindow {
protected:
    void SetUp() override {
        PrnWizWindow::SetUp();
        CreateCmdLst();
        CreateMainPom();
        for (auto [v, c, name] : {std::tuple{&one, &oneControl, "Okno 1"}, {&two, &twoControl, "Okno 2"}}) {
            *v = std::make_unique<TGDView>(c);
            (*v)->ViewName = name;
            B().AddGDV(v->get());
            (*v)->ShowAt({1000, 2000}, 0, 0.001);
        }
        B().SetGDVA(one.get());
        Drain();
    }
    void TearDown() override {
        wiz.reset();
        Drain();
        FreeGdv(std::move(one));
        FreeGdv(std::move(two));
        ResetShell(); // the shell objects and settings
        PrnWizWindow::TearDown();
    }
    static TGDBroker& B() { return *MainPom().GDB; }
    TFSetPrn& Shown() {
        wiz = std::make_unique<TFSetPrn>();
        wiz->show();
        Drain();
        return *wiz;
    }
    // The wizard shown again over a map that was left without an active view meanwhile.
    TFSetPrn& ShownOverAMapWithoutAnActiveView() {
        TFSetPrn& w = Shown();
        w.hide();
        B().SetGDVA(nullptr);
        Drain();
        w.show();
        Drain();
        return w;
    }
    std::string Caption() const { return wiz->Caption->text().toStdString(); }

    test::TFakeControl oneControl{true, 400, 300}, twoControl{true, 400, 300};
    std::unique_ptr<TGDView> one, two;
};

// A showing binds the wizard to the active view; of the active view's changes after it only the first
// binds it again, and the map-sheet dialog's preview, announced while the wizard is made, is none of them.
// The view bound to gives the active page its drawing. The caption names the view bound to, and a showing
// that keeps the view names none.
TEST_F(PrnWizInProgram, OnlyTheFirstChangeOfTheActiveViewAfterAShowingBindsTheWizard) {
    TFSetPrn& w = Shown();
    w.Next(); // an active page
    Drain();
    const auto activate = [this](TGDView* v) {
        B().SetGDVA(v);
        Drain();
    };
    EXPECT_EQ(w.Pr()->spGDVA, one.get());
    ASSERT_NE(w.Pr()->actLogPg, nullptr);
    two->VFlag = uint16_t(two->VFlag & ~VfNoVertexDots);
    ASSERT_NE(two->VFlag, one->VFlag);
    activate(two.get());
    EXPECT_EQ(w.Pr()->spGDVA, two.get());
    EXPECT_EQ(w.Pr()->actLogPg->VFlags, two->VFlag);
    EXPECT_EQ(Caption(), "Nastavení tisku Okno 2");
    activate(one.get());
    EXPECT_EQ(w.Pr()->spGDVA, two.get()) << "the second change after the showing";
    EXPECT_EQ(Caption(), "Nastavení tisku Okno 2");

    w.hide();
    w.show();
    Drain();
    EXPECT_EQ(w.Pr()->spGDVA, one.get()) << "the showing binds to the active view";
    activate(two.get());
    EXPECT_EQ(w.Pr()->spGDVA, two.get()) << "the first change after the new showing";
    w.hide();
    w.show();
    Drain();
    EXPECT_EQ(w.Pr()->spGDVA, two.get());
    EXPECT_EQ(Caption(), "Nastavení tisku ") << "the view did not change";
}

// A map without an active view at the showing keeps the bound view; the user activating that view is the
// change after the showing, and a later switch binds nothing.
TEST_F(PrnWizInProgram, ActivatingTheBoundViewOfAMapLeftWithoutOneSpendsTheReBinding) {
    TFSetPrn& w = ShownOverAMapWithoutAnActiveView();
    ASSERT_EQ(w.Pr()->spGDVA, one.get());
    ASSERT_TRUE(w.Pr()->ZmenaGDVAEnabled);
    B().SetGDVA(one.get());
    Drain();
    EXPECT_FALSE(w.Pr()->ZmenaGDVAEnabled) << "the map's active view changed";
    B().SetGDVA(two.get());
    Drain();
    EXPECT_EQ(w.Pr()->spGDVA, one.get()) << "the second change after the showing";
}

// A rendering over a map left without an active view makes the bound view the map's one: that is the
// wizard's own doing, and the user's later switch still re-binds.
TEST_F(PrnWizInProgram, ARenderingOverAMapWithoutAnActiveViewLeavesTheReBinding) {
    TFSetPrn& w = ShownOverAMapWithoutAnActiveView();
    w.Next();
    Drain();
    ASSERT_GE(w.Pr()->PagesList.size(), 2u);
    EXPECT_EQ(w.Pr()->DrawMF(w.Pr()->PagesList[1].get()), "");
    Drain();
    EXPECT_TRUE(w.Pr()->ZmenaGDVAEnabled);
    B().SetGDVA(two.get());
    Drain();
    EXPECT_EQ(w.Pr()->spGDVA, two.get()) << "the user's switch re-binds";
}

// A rendering between the showing and the user's switch (the preview) gives the bound view back to the map
// as it ends, and an announced view that is gone by its turn is no view of the map: neither spends the
// re-binding nor rewrites the caption.
TEST_F(PrnWizInProgram, ARenderingOrAGoneViewLeavesTheReBindingToTheUser) {
    TFSetPrn& w = Shown();
    w.Next();
    Drain();
    ASSERT_GE(w.Pr()->PagesList.size(), 2u);
    MessageBus().Send(w.Receiver(), GDM_PRINTSTATE, 0, int64_t(2));
    EXPECT_EQ(w.Pr()->DrawMF(w.Pr()->PagesList[1].get()), "");
    TGDBroker elsewhere;
    auto gone = std::make_unique<TGDView>(&oneControl);
    elsewhere.AddGDV(gone.get()); // announced to every form
    FreeGdv(std::move(gone));
    Drain();
    EXPECT_EQ(Caption(), "Tisk dokončen");
    B().SetGDVA(two.get());
    Drain();
    EXPECT_EQ(w.Pr()->spGDVA, two.get()) << "the user's switch re-binds";
}

// The magnifier announces its own view and hands the map's active view back, which changes nothing of
// the map's: the re-binding stays. The map left without an active view is a change, and spends it.
TEST_F(PrnWizInProgram, TheMagnifierKeepsTheReBindingAndAMapLeftWithoutAViewSpendsIt) {
    TFSetPrn& w = Shown();
    MainPom().SetLupa(true);
    Drain();
    ASSERT_NE(TheLupa(), nullptr);
    EXPECT_EQ(B().GDVA(), one.get());
    EXPECT_TRUE(w.Pr()->ZmenaGDVAEnabled);
    MainPom().SetLupa(false);
    Drain();
    EXPECT_TRUE(w.Pr()->ZmenaGDVAEnabled);
    B().SetGDVA(nullptr);
    Drain();
    EXPECT_FALSE(w.Pr()->ZmenaGDVAEnabled);
    EXPECT_EQ(w.Pr()->spGDVA, one.get()) << "no view to bind to";
    B().SetGDVA(two.get());
    Drain();
    EXPECT_EQ(w.Pr()->spGDVA, one.get()) << "spent";
}

// The bound view's rotation becomes the wizard's and its drawing switches the active page's, whose own
// rotation stays; another view's rotation is not listened to. The print window takes the colour of the
// map windows' background at every showing, and of the bound view's background as it changes while the
// wizard shows.
TEST_F(PrnWizInProgram, TheBoundViewsRotationAndBackgroundReachTheWizard) {
    MainSettings().CernaOkna = true;
    TFSetPrn& w = Shown();
    w.Next(); // the print window in the map
    w.hide();
    w.show();
    Drain();
    TPrnWizObj& pr = *w.Pr();
    ASSERT_NE(pr.PrnWin, nullptr);
    ASSERT_NE(pr.actLogPg, nullptr);
    ASSERT_TRUE(pr.NastavOkno);
    EXPECT_EQ(pr.PrnWin->ElColor(), 14);
    w.hide();
    MainSettings().CernaOkna = false;
    w.show();
    Drain();
    EXPECT_EQ(pr.PrnWin->ElColor(), 4);

    // The page widened behind the print window's back: the rotation's redraw recomputes the window.
    const double pageRotation = pr.actLogPg->VRotation;
    const T2DTransf before = pr.PrnWin->PageTransf();
    ASSERT_TRUE(pr.PrnWin->Ehide) << "erased at the showing";
    pr.actLogPg->XWidth *= 2;
    one->VFlag = uint16_t(one->VFlag & ~VfNoVertexDots);
    one->SetRotation(0.5);
    Drain();
    EXPECT_DOUBLE_EQ(pr.spRot, 0.5);
    const T2DTransf after = pr.PrnWin->PageTransf();
    const T2DTransf expected = pr.actLogPg->Okno(before.A10, before.A20, pr.actLogPg->AvailH());
    EXPECT_NE(std::tuple(after.A11, after.A12, after.A21, after.A22),
              std::tuple(before.A11, before.A12, before.A21, before.A22));
    for (auto [a, e] : {std::pair{after.A11, expected.A11},
                        {after.A12, expected.A12},
                        {after.A21, expected.A21},
                        {after.A22, expected.A22},
                        {after.A10, before.A10},
                        {after.A20, before.A20}})
        EXPECT_DOUBLE_EQ(a, e);
    EXPECT_FALSE(pr.PrnWin->Ehide) << "drawn again";
    EXPECT_EQ(pr.actLogPg->VFlags, one->VFlag);
    EXPECT_DOUBLE_EQ(pr.actLogPg->VRotation, pageRotation);
    two->SetRotation(1.0);
    Drain();
    EXPECT_DOUBLE_EQ(pr.spRot, 0.5) << "not the bound view";

    one->SetCerneOkno(true);
    Drain();
    EXPECT_EQ(pr.PrnWin->ElColor(), 14);
    two->SetCerneOkno(false);
    Drain();
    EXPECT_EQ(pr.PrnWin->ElColor(), 14) << "not the bound view";
    w.hide();
    one->SetCerneOkno(false);
    Drain();
    EXPECT_EQ(pr.PrnWin->ElColor(), 14) << "not while hidden";

    // Back from the sketch index on the first step with map sheets the wizard does not set the print window.
    w.show();
    w.Back();
    Drain();
    ASSERT_EQ(pr.PrnWin->ElColor(), 4);
    w.Fr0->TiskPlMapy->click();
    Drain();
    TFMapListy& m = *w.MapListy();
    ASSERT_TRUE(m.isVisible());
    m.FrDatEdit->DatEdit->SetText("RAM");
    m.OkClick();
    Drain();
    MessageBus().Post(w.Receiver(), GDM_MAPFRAME, 100);
    Drain();
    ASSERT_TRUE(m.isVisible());
    m.StornoClick();
    Drain();
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(w.Step(), 0);
    ASSERT_EQ(w.Fr0->TiskPl(), TTiskPl::MapoveListy);
    ASSERT_FALSE(pr.NastavOkno);
    one->SetCerneOkno(true);
    Drain();
    EXPECT_EQ(pr.PrnWin->ElColor(), 4) << "not while the window is not set";
}

// "&Tisk" holds off the map's events, stops the broker's timer, shows the hourglass and marks the wizard
// busy while it prints; however the print ends, the map gets its events and the cursor back and the busy
// state ends; a failure is shown. The timer stays off.
TEST_F(PrnWizInProgram, APrintGivesTheMapItsEventsBackAsItEndsOrFails) {
    struct TPrinter : test::TFakePrinter {
        using TFakePrinter::TFakePrinter;
        std::function<void()> During;
        bool Fails = false;
        std::unique_ptr<platform::TPrintDevice> Pdf;
        std::unique_ptr<platform::TPrintJob> BeginJob(const std::string& title) override {
            During();
            if (Fails)
                throw platform::Exception("Tiskárna neodpovídá");
            return Pdf->BeginJob(title);
        }
    } printing{2000, 2800, 254};
    const std::string pdf = dir.Path + "/tisk.pdf";
    printing.Pdf = platform::PdfFilePrinterDevice([pdf]() -> std::optional<std::string> { return pdf; }, 254);
    ASSERT_TRUE(printing.Pdf);
    printing.Values[platform::PHYSICALOFFSETX] = 42;
    platform::SetPrinter(&printing);
    TFSetPrn& w = Shown();
    w.Next();
    Drain();
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fails" : "prints");
        printing.Fails = fails;
        dialogs.Shown.clear();
        B().TIM.Enabled = true;
        const int32_t accepting = B().CanAcceptEvent;
        bool busy = false, hourglass = false, timerOff = false;
        int32_t during = accepting;
        printing.During = [&] {
            busy = w.FBeziTisk;
            hourglass =
                QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            timerOff = !B().TIM.Enabled;
            during = B().CanAcceptEvent;
        };
        w.Fr1->Tisk();
        EXPECT_TRUE(busy);
        EXPECT_EQ(w.Caption->text().toStdString(), "Tisk dokončen");
        EXPECT_FALSE(w.FBeziTisk);
        EXPECT_TRUE(hourglass);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(during, accepting + 1);
        EXPECT_EQ(B().CanAcceptEvent, accepting);
        EXPECT_TRUE(timerOff);
        EXPECT_FALSE(B().TIM.Enabled);
        if (fails) {
            ASSERT_FALSE(dialogs.Shown.empty());
            EXPECT_EQ(dialogs.Shown.back(), "Tiskárna neodpovídá");
        } else {
            EXPECT_TRUE(dialogs.Shown.empty()) << dialogs.Shown.front();
            EXPECT_GT(std::filesystem::file_size(pdf), 0u) << "printed";
        }
    }
    wiz.reset();
    Drain();
}

TEST_F(PrnWizWindow, TheStepsAndFinishingWhilePrinting) {
    TFSetPrn& w = Wizard();
    w.show();
    Drain();
    EXPECT_EQ(w.Step(), 0);
    EXPECT_FALSE(w.btnZpet->isEnabled());
    w.Next();
    Drain();
    EXPECT_EQ(w.Step(), 1);
    EXPECT_EQ(w.btnDalsi->text().toStdString(), "&Konec");
    EXPECT_TRUE(w.JeClose);
    EXPECT_EQ(w.Pr()->PagesList.size(), 2u) << "a window is added to the paper";
    EXPECT_TRUE(w.Pr()->NastavOkno);
    w.Back();
    Drain();
    EXPECT_EQ(w.btnDalsi->text().toStdString(), "&Další>");
    EXPECT_FALSE(w.JeClose);
    w.Next();
    Drain();

    MessageBus().Send(w.Receiver(), GDM_PRINTSTATE, 0, int64_t(1));
    EXPECT_EQ(w.Caption->text().toStdString(), "Příprava tisku");
    w.Next();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible()) << "not finished while printing";
    MessageBus().Send(w.Receiver(), GDM_PRINTSTATE, 0, int64_t(2));
    EXPECT_EQ(w.Caption->text().toStdString(), "Tisk dokončen");
    w.Next();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(std::filesystem::exists(dir.Path + "/Tisk_0.Bin")) << "the last state";
}

// "&Mapové listy" hands the page over to the map-sheet dialog; its answers size, scale and place it.
TEST_F(PrnWizWindow, TheMapSheetDialogChoosesOrCancels) {
    TFSetPrn& w = Wizard();
    TPrnWizObj& pr = *w.Pr();
    w.show();
    Drain();
    TFMapListy& m = *w.MapListy();
    EXPECT_EQ(pr.MaplX, &m);
    ASSERT_TRUE(w.Fr0->TiskPlMapy->isEnabled());
    w.Fr0->TiskPlMapy->click();
    Drain();
    EXPECT_FALSE(w.isVisible()) << "the wizard hides";
    ASSERT_TRUE(m.isVisible());
    EXPECT_EQ(m.Typ(), MapFrameSheet);
    EXPECT_EQ(m.OwnHandle, w.Receiver());
    ASSERT_EQ(pr.PagesList.size(), 2u) << "a window for the sheet";
    // The dialog's scale and centre reached the window: the sheet's size on paper at 1:1000.
    ASSERT_EQ(pr.actLogPg, pr.PagesList[1].get());
    EXPECT_DOUBLE_EQ(pr.actLogPg->XWidth, m.Ml()->Width());
    EXPECT_DOUBLE_EQ(pr.actLogPg->YHeight, m.Ml()->Height());
    EXPECT_DOUBLE_EQ(pr.actLogPg->VScale, 1.0 / m.Scale());
    // The print window on the sheet's centre, the page placed there.
    const auto centre = [&pr] { return TransformDP(pr.PrnWin->PageTransf(), {0, 0}); };
    ASSERT_NE(pr.PrnWin, nullptr);
    EXPECT_NEAR(centre().X, m.CentrMapy().X, 1e-6);
    EXPECT_NEAR(centre().Y, m.CentrMapy().Y, 1e-6);
    EXPECT_TRUE(pr.actLogPg->IsLoc());
    m.SetCentrMapy({m.CentrMapy().X + 2000, m.CentrMapy().Y});
    Drain();
    EXPECT_NEAR(centre().X, m.CentrMapy().X, 1e-6) << "moved with the sheet";

    m.StornoClick();
    Drain();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Fr0->TiskPl(), TTiskPl::Prizpusobit) << "cancelled";
    ASSERT_NE(pr.actLogPg, nullptr);
    EXPECT_DOUBLE_EQ(pr.actLogPg->XWidth, pr.PrnWidth);
    EXPECT_DOUBLE_EQ(pr.actLogPg->YHeight, pr.PrnHeight);

    // Chosen: the map-sheet window is placed.
    w.Fr0->TiskPlMapy->click();
    Drain();
    ASSERT_TRUE(m.isVisible());
    m.FrDatEdit->DatEdit->SetText("RAM");
    m.OkClick();
    Drain();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Fr0->TiskPl(), TTiskPl::MapoveListy);
    // "&Klad náčrtů": the dialog's sketch index while the wizard hides; closing it shows the wizard.
    const size_t pages = pr.PagesList.size();
    const double width = pr.actLogPg->XWidth, height = pr.actLogPg->YHeight, vscale = pr.actLogPg->VScale;
    MessageBus().Post(w.Receiver(), GDM_MAPFRAME, 100);
    Drain();
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(m.isVisible());
    EXPECT_EQ(m.Typ(), MapFrameSketch);
    m.StornoClick();
    Drain();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(pr.PagesList.size(), pages) << "no sheet taken";
    EXPECT_DOUBLE_EQ(pr.actLogPg->XWidth, width) << "the page as it was";
    EXPECT_DOUBLE_EQ(pr.actLogPg->YHeight, height);
    EXPECT_DOUBLE_EQ(pr.actLogPg->VScale, vscale);
    const bool placed =
        std::any_of(pr.PagesList.begin(), pr.PagesList.end(), [](const auto& p) { return p->IsMapl(); });
    EXPECT_TRUE(placed);
    wiz.reset();
    Drain();
}

TEST_F(PrnWizWindow, TheSettingsMarginsAndTheLastState) {
    {
        platform::TMemIniFile ini(dir.Path + "/tarvo.ini");
        ini.WriteInteger("Nastav_tisk", "MinPgLeftU", 300);
        ini.WriteInteger("Nastav_tisk", "MinPgTopU", 700);
        ini.UpdateFile();
    }
    TFSetPrn& w = Wizard();
    w.show();
    Drain();
    EXPECT_NEAR(w.Pr()->MinPgLeft, 4.2, 1e-9);
    EXPECT_NEAR(w.Pr()->MinPgTop, 7.0, 1e-9);
    w.LoadLastState(); // no Tisk_0.Bin yet: silently nothing
    EXPECT_EQ(w.Step(), 0);
    EXPECT_TRUE(dialogs.Shown.empty());
    w.close();
    const platform::TMemIniFile back(dir.Path + "/tarvo.ini");
    EXPECT_EQ(back.ReadInteger("Nastav_tisk", "MinPgLeftU", 0), 420);
    EXPECT_EQ(back.ReadInteger("Nastav_tisk", "MinPgTopU", 0), 700);
}

// The offsets of placed windows and text fields are from the margins: changed margins move them on the
// paper and leave their offsets, which the editors show from the paper's edge.
TEST_F(PrnWizWindow, ChangedMarginsKeepThePlacedItemsOffsets) {
    TFSetPrn& w = Wizard();
    w.show();
    Drain();
    w.Next();
    Drain();
    TFrPrnPap& f = *w.Fr1;
    f.Edit().AddText();
    f.btnAddLogPageClick();
    TLogPg& page = *w.Pr()->actLogPg;
    if (f.chbPrizpusobit->isChecked())
        f.chbPrizpusobit->click(); // placed, not filling the paper
    ASSERT_FALSE(page.IsAllPage());
    TTextPg& text = *w.Pr()->TextsList.back();
    page.XOfset = 20;
    page.YOfset = 30;
    text.XOfset = 40;
    text.YOfset = 50;
    w.Back();
    Drain();
    for (QLineEdit* e : {w.Fr0->LevOkr, w.Fr0->HorOkr}) {
        e->setText("10");
        emit e->editingFinished();
    }
    EXPECT_DOUBLE_EQ(page.XOfset, 20);
    EXPECT_DOUBLE_EQ(page.YOfset, 30);
    EXPECT_DOUBLE_EQ(text.XOfset, 40);
    EXPECT_DOUBLE_EQ(text.YOfset, 50);
    w.Next();
    Drain();
    ASSERT_EQ(w.Pr()->actLogPg, &page);
    EXPECT_DOUBLE_EQ(page.XOfset, 20);
    f.NastavEditory();
    EXPECT_EQ(f.OdsazL->text().toStdString(), "30.0");
    EXPECT_EQ(f.OdsazH->text().toStdString(), "40.0");
    f.BtnTxGr->click();
    EXPECT_EQ(f.edTextLeft->text().toStdString(), "50.0");
    EXPECT_EQ(f.edTextTop->text().toStdString(), "60.0");
}

TEST_F(PrnWizWindow, ALastStateThatCannotBeWrittenCostsNoSettings) {
    std::filesystem::create_directory(dir.Path + "/Tisk_0.Bin"); // no file can take its place
    TFSetPrn& w = Wizard();
    w.show();
    Drain();
    w.Fr0->LevOkr->setText("5");
    emit w.Fr0->LevOkr->editingFinished();
    w.close();
    EXPECT_EQ(dialogs.Shown.size(), 1u) << "the last state's failure is shown";
    const platform::TMemIniFile back(dir.Path + "/tarvo.ini");
    EXPECT_EQ(back.ReadInteger("Nastav_tisk", "MinPgLeftU", 0), 500) << "the margins are kept all the same";
}

TEST_F(PrnWizWindow, EnterOfTheKeypadLeadsOnAndAnUnchangedScaleRendersNothing) {
    TFSetPrn& w = Wizard();
    w.show();
    Drain();
    w.Next();
    Drain();
    TFrPrnPap& f = *w.Fr1;
    QApplication::setActiveWindow(&w);
    w.Fr0->LevOkr->setFocus();
    for (QLineEdit* e : {w.Fr0->LevOkr, f.OdsazL}) {
        e->setEnabled(true);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(e->hasFocus()) << e->objectName().toStdString();
    }
    TLogPg& page = *w.Pr()->actLogPg;
    page.SetMFIsFill(true);
    emit f.cbEdMer->lineEdit()->editingFinished();
    EXPECT_TRUE(page.MFIsFill()) << "the scale it had";
    f.cbEdMer->setEditText("2000");
    emit f.cbEdMer->lineEdit()->editingFinished();
    EXPECT_DOUBLE_EQ(page.VScale, 1.0 / 2000);
    EXPECT_FALSE(page.MFIsFill());
}

TEST_F(PrnWizWindow, ACompositionSavedAndLoadedComesBackWhole) {
    TFSetPrn& w = Wizard();
    w.show();
    Drain();
    w.Next();
    Drain();
    TPrnPapEdit& ed = w.Fr1->Edit();
    ed.AddWindow();
    ed.AddText();
    w.Pr()->PagesList[2]->XOfset = 33;
    const std::string file = dir.Path + "/a.PRX";
    dialogs.SaveNames.push_back(file);
    w.SaveClick();
    ed.ClearAllPage();
    dialogs.OpenNames.push_back(file);
    w.LoadSavedClick();
    EXPECT_EQ(w.Pr()->PagesList.size(), 3u);
    EXPECT_EQ(w.Pr()->TextsList.size(), 1u);
    EXPECT_DOUBLE_EQ(w.Pr()->PagesList[2]->XOfset, 33);
    EXPECT_EQ(w.Caption->text().toStdString(), "Nastavení tisku a.PRX");
    EXPECT_EQ(ed.seVyrez, 1);
    EXPECT_EQ(ed.seText, 1);

    // A file that is no composition is refused and the composition stays.
    const std::string bad = dir.Write("b.PRX", "nothing");
    dialogs.OpenNames.push_back(bad);
    w.LoadSavedClick();
    EXPECT_EQ(w.Pr()->PagesList.size(), 3u);
    ASSERT_FALSE(dialogs.Shown.empty());
    EXPECT_NE(dialogs.Shown.back().find("není uložený tisk"), std::string::npos) << dialogs.Shown.back();
}

TEST_F(PrnWizWindow, ThePaperPanelShowsTheSheetAndOutlinesADragInNotXor) {
    TFSetPrn& w = Wizard();
    w.resize(500, 900);
    w.show();
    Drain();
    w.Next();
    Drain();
    TFrPrnPap& f = *w.Fr1;
    const TPaperLayout l = PaperLayout(w.Pr()->OutPa(), f.PodPap->width(), f.PodPap->height());
    EXPECT_EQ(f.PanPapF->geometry(), QRect(l.Sheet.Left, l.Sheet.Top, l.Sheet.Width(), l.Sheet.Height()));
    EXPECT_EQ(f.PanPap->geometry(), QRect(l.Area.Left, l.Area.Top, l.Area.Width(), l.Area.Height()));
    const QImage sheet = f.PodPap->grab().toImage();
    EXPECT_EQ(sheet.pixelColor(l.Sheet.Left + 1, l.Sheet.Top + 1), f.palette().color(QPalette::ToolTipBase));
    EXPECT_EQ(sheet.pixelColor(0, 0), QColor(Qt::black));

    TLogPg& page = *w.Pr()->actLogPg;
    page.SetMFIsFill(true);
    f.Refresh();
    EXPECT_TRUE(page.MFIsFill()) << "filling the editors writes nothing back";

    const QImage before = f.PanPap->grab().toImage();
    const double a = f.Edit().PixelsPerMm();
    const QPoint inside(int((page.XOfset + 5) * a), int((page.YOfset + 5) * a));
    QTest::mouseMove(f.PanPap, inside);
    EXPECT_EQ(f.PanPap->cursor().shape(), Qt::SizeAllCursor);
    QTest::mousePress(f.PanPap, Qt::LeftButton, {}, inside);
    QMouseEvent move(QEvent::MouseMove, inside + QPoint(6, 0), f.PanPap->mapToGlobal(inside + QPoint(6, 0)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(f.PanPap, &move);
    EXPECT_NE(f.PanPap->grab().toImage(), before) << "the outlines";
    QTest::mouseRelease(f.PanPap, Qt::LeftButton, {}, inside + QPoint(6, 0));
    EXPECT_FALSE(page.MFIsFill()) << "moved";

    EXPECT_EQ(f.Label38->text().toStdString(), "Rozložení tiskových oken");
    EXPECT_EQ(f.btnAddLogPage->text().toStdString(), "Nové okno ");
    EXPECT_EQ(f.Pages->currentIndex(), 1);

    EXPECT_TRUE(f.PanPap->testAttribute(Qt::WA_SetCursor)) << "still over the window";
    f.BtnTxGr->click(); // to the text fields, the pointer still
    EXPECT_FALSE(f.PanPap->testAttribute(Qt::WA_SetCursor)) << "no move cursor over what cannot be dragged";
}

} // namespace
} // namespace tarvo
