// The plan's header window headless over a header of its own: edits reach the header at once and survive
// the close box, the refused shrinkage values and content lines, the stored values of the settings file, an
// area applied from the overview and the boundary marking that "OK" adds to the stored ones.
#include "geomplan/qt/GpHdr.h"

#include "foundation/PrehledKU.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "geomplan/GpDataN.h"
#include "geomplan/GpTexty.h"
#include "geomplan/tests/GpFixture.h" // GpTest
#include "shell/ShellDialogs.h"
#include "workdrawing/DWorkGds_Ports.h" // MapSheets       // TFileDialogSpec

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tarvo::test {
namespace {

// Every test runs the window over header D, which it changes in place, so a test edits a control
// and then reads D. Messages and beeps are recorded in Shown and Beeps instead of reaching the
// user.
class GpHdrWindowTest : public GpTest {
protected:
    void SetUp() override {
        GpTest::SetUp();
        // The window reads its stored values from this settings file and writes them back, so the
        // name has to point into the test's own folder before a window is made.
        FilesCtx().CachedIniName = Root.Dir("data") + "/tarvo.ini";
        platform::SetBeepHandler([this] { ++Beeps; });
        // A plan that already has its number: the area test counts on it when it expects the focus
        // on the ZPMZ number.
        D.CisloGP = "7/2026";
    }
    void TearDown() override {
        // The window goes first, while D, which it edits, and Shown, which its Message writes to,
        // still exist.
        W.reset();
        ZrusGpTexty();
        // The handler holds this fixture's address, so it must not outlast the test.
        platform::SetBeepHandler(nullptr);
        GpTest::TearDown();
    }
    // The window shown over D and made active, so that leaving a control hands its value over.
    TFGpHdr& Open() {
        // A second call in one test builds the new window before the assignment destroys the
        // previous one.
        W = std::make_unique<TFGpHdr>();
        // Set before SetData and show, because opening alone can already give a message, as the
        // area test expects for "DKM".
        W->Message = [this](const std::string& t) { Shown.push_back(t); };
        W->SetData(D);
        W->show();
        W->activateWindow();
        // EXPECT and not ASSERT: gtest's fatal assertions return without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowActive(W.get()));
        return *W;
    }
    // Types the text into the edit and leaves it for the next control.
    static void Type(QLineEdit* e, const QString& text) {
        // The old content is selected so that the keys replace it; the closing Tab moves the focus
        // away, which is when such a field hands its value over.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }

    // Declared before W, so that it is also destroyed after it.
    TGpDataObjN D;
    std::unique_ptr<TFGpHdr> W;
    std::vector<std::string> Shown;
    // Counts since the last reset; tests that check several inputs set it back to 0 themselves.
    int Beeps = 0;
};

// Goes through the ways a value reaches D: on leaving a control, on each change of the text, on
// choosing an index, and on closing the window.
TEST_F(GpHdrWindowTest, EditsReachTheHeaderAtOnceAndTheCloseBoxKeepsThem) {
    TFGpHdr& w = Open();
    EXPECT_EQ(w.windowTitle().toStdString(), "Nastavení pro GP a ZPMZ");
    ASSERT_EQ(w.Pages->count(), 5);
    EXPECT_EQ(w.Pages->tabText(0).toStdString(), "Společné");
    EXPECT_EQ(w.Pages->tabText(1).toStdString(), "GP");
    EXPECT_EQ(w.Pages->tabText(2).toStdString(), "ZPMZ");
    EXPECT_FALSE(w.Pages->isTabVisible(3) || w.Pages->isTabVisible(4))
        << "the acquirers and texts stay hidden";
    EXPECT_FALSE(w.BtnNactiGpl->isVisibleTo(&w) || w.BtnUlozGpl->isVisibleTo(&w)) << "the plan's own header";
    EXPECT_EQ(w.EdCisloGP->text().toStdString(), "7/2026");

    Type(w.EdCisloGP, "12/2027");
    EXPECT_EQ(D.CisloGP, "12/2027") << "on leaving the control";
    Type(w.EdRok, "1800");
    EXPECT_EQ(D.ROK, 0) << "a year out of its range";
    // No focus is involved here: setText alone stores the line. FZprac and FPro hold text in the
    // legacy code page, hence the conversion, while CisloGP and Zameril compare directly as UTF-8.
    w.EdZprac[1]->setText("Geodézie s.r.o.");
    EXPECT_EQ(AnsiToUtf8(D.FZprac[1].Str()), "Geodézie s.r.o.") << "on change";
    // The line break divides the text: the first line goes to Pro1, the second to Pro2.
    w.MemoPro->setPlainText("rozdělení pozemku\nsloučení");
    EXPECT_EQ(AnsiToUtf8(D.FPro.Pro1.Str()), "rozdělení pozemku");
    EXPECT_EQ(AnsiToUtf8(D.FPro.Pro2.Str()), "sloučení");
    w.CbMerPK->setCurrentIndex(6);
    EXPECT_EQ(D.iMerPK, 6);

    // The control in hand when the close box is pressed hands its value over too.
    w.EdZameril->setFocus();
    // insert changes the field without leaving it, so only close can bring "Novák" into D.
    w.EdZameril->insert("Novák");
    w.close();
    EXPECT_EQ(D.Zameril, "Novák");
    EXPECT_EQ(D.CisloGP, "12/2027");
}

// Accepted values start at 0 and end below 100: "0" and "99.9" pass silently, "-1" and "100" beep
// once and store 0.
TEST_F(GpHdrWindowTest, AShrinkageOutOfItsRangeIsRefusedWithABeepAndStoresZero) {
    TFGpHdr& w = Open();
    const struct {
        const char* Text;
        int Beeps;
        float Stored;
    } cases[] = {{"12.5", 0, 12.5f}, {"100", 1, 0.0f}, {"120", 1, 0.0f},
                 {"0", 0, 0.0f},     {"-1", 1, 0.0f},  {"99.9", 0, 99.9f}};
    for (const auto& c : cases) {
        // Starts from a value that no case expects, so a stored 0 proves that the field wrote it
        // and did not just leave the header alone.
        D.SvPK = 5;
        Beeps = 0;
        Type(w.EdSrazky[4], c.Text);
        EXPECT_EQ(Beeps, c.Beeps) << c.Text;
        EXPECT_FLOAT_EQ(D.SvPK, c.Stored) << c.Text;
        // After a refusal the focus is back in the same field, and the next round's Type replaces
        // the refused text there.
        EXPECT_EQ(QApplication::focusWidget() == w.EdSrazky[4], c.Beeps > 0)
            << c.Text << ": the focus returns";
    }
}

// The limit holds for a text set as a whole and for a line added later; either way the surplus is
// cut from the end and the header receives the shortened text.
TEST_F(GpHdrWindowTest, TheSurveyRecordKeepsFifteenLinesWithTwoBeeps) {
    TFGpHdr& w = Open();
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QString("řádek %1").arg(i);
    w.MemoZpmz->setPlainText(twenty.join('\n'));
    EXPECT_EQ(Beeps, 2);
    EXPECT_EQ(w.MemoZpmz->blockCount(), 15);
    ASSERT_EQ(D.FZpmzObsah.size(), 15u);
    EXPECT_EQ(D.FZpmzObsah.back(), "řádek 15");

    // A sixteenth line typed at the end goes again.
    Beeps = 0;
    w.MemoZpmz->moveCursor(QTextCursor::End);
    w.MemoZpmz->insertPlainText("\nřádek 16");
    EXPECT_EQ(Beeps, 2);
    EXPECT_EQ(D.FZpmzObsah.size(), 15u);
    EXPECT_EQ(D.FZpmzObsah.back(), "řádek 15");
}

// The settings file is read when the header is given to the window and written by the time the
// window is gone; only keys present in the file replace the plan's values.
TEST_F(GpHdrWindowTest, StoredValuesWinOverThePlansAndGoBackWhenTheWindowCloses) {
    // The settings file of the legacy code page.
    std::ofstream(FilesCtx().CachedIniName)
        << Utf8ToAnsi("[GpPop0]\nOver=Ing. Uložený\nZhotovil_2=Uložená firma\n"
                      "Overil.Items=Ing. Uložený|Ing. Další\nOveril.ItemIndex=0\n");
    // The file has Over and Zhotovil_2 but no Zhotovil_1. FOver is therefore replaced, FZprac[0]
    // keeps the plan's firm, and FZprac[1] takes the stored one, as the key's number is one higher
    // than the index.
    D.FOver = "Ing. Plánový";
    D.FZprac[0].Assign(Utf8ToAnsi("Plánová firma"));
    D.Pristroj = "Trimble";
    TFGpHdr& w = Open();
    EXPECT_EQ(D.FOver, "Ing. Uložený");
    EXPECT_EQ(w.CbOver->currentText().toStdString(), "Ing. Uložený");
    // Overil.Items is split at the bar, which gives two persons.
    EXPECT_EQ(w.CbOver->count(), 2);
    EXPECT_EQ(AnsiToUtf8(D.FZprac[0].Str()), "Plánová firma") << "a missing stored line keeps the plan's";
    EXPECT_EQ(AnsiToUtf8(D.FZprac[1].Str()), "Uložená firma");

    Type(w.EdPristroj, "Leica");
    // The name is typed into the combo's own edit. It is not among the two stored persons, so
    // leaving the field adds it, sorted before "Ing. Další".
    Type(w.CbOver->lineEdit(), "Ing. Adam");
    EXPECT_EQ(D.FOver, "Ing. Adam");
    ASSERT_EQ(w.CbOver->count(), 3) << "a new person joins the list, in order";
    EXPECT_EQ(w.CbOver->itemText(0).toStdString(), "Ing. Adam");
    w.close();
    W.reset();
    // An empty header, so the values found in it below can only have come from the settings file.
    TGpDataObjN again;
    W = std::make_unique<TFGpHdr>();
    W->SetData(again);
    EXPECT_EQ(again.Pristroj, "Leica");
    EXPECT_EQ(again.FOver, "Ing. Adam");
    EXPECT_EQ(W->CbOver->count(), 3);
}

// An overview that knows the one area of Jáma with the digital state the test gives.
class TOneAreaOverview : public TPrehledKUPort {
public:
    // Any other code is refused, so the window gets an area only for 693936.
    bool SetKATUZE(int32_t kat) override { return kat == 693936; }
    int32_t BlKOD() const override { return 693936; }
    int32_t PorCis() const override { return 2; }
    int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
    bool Connected() const override { return true; }
    std::string BlNazev() const override { return "Jáma"; }
    std::string BlOkres() const override { return "Pelhřimov"; }
    std::string BlObec() const override { return "Nová Cerekev"; }
    bool DvojiCis() const override { return true; }
    // Fills just the two columns the test varies or needs: the digital state, and "ne" for S-JTSK,
    // from which the window sets coordinate system 4.
    bool AktRadek(TPrehledKURadek& r) const override {
        r.STAV_DIG = StavDig;
        r.S_JTSK = "ne";
        return true;
    }
    std::string StavDig;
};

TEST_F(GpHdrWindowTest, TheHeadersAreaIsAppliedFromTheOverviewWithTheMapTypeOfItsDigitalState) {
    TOneAreaOverview ku;
    // The registered pointer refers to a local object, so it is taken back below before the test
    // ends.
    SetPrehledKU(&ku);
    // Each case gives the digital state, the map type expected in the combo and whether a message
    // comes: "SK" shows "Grafická" silently, "DKM" shows "Neuveden" with one message.
    for (const auto& [stav, typ, warning] :
         {std::tuple{"KM-D", "KM-D", false}, {"SK", "Grafická", false}, {"DKM", "Neuveden", true}}) {
        ku.StavDig = stav;
        Shown.clear();
        D.KuKod = 693936;
        // The previous round left system 4 in D; without this reset the later rounds would pass
        // even if nothing were set.
        D.SetSourSyst(0);
        TFGpHdr& w = Open();
        EXPECT_TRUE(w.BtnVyber->isEnabled());
        EXPECT_EQ(D.KuNazev, "Jáma");
        EXPECT_EQ(w.EdKuNazev->text().toStdString(), "Jáma");
        EXPECT_EQ(D.PorCis, 2);
        EXPECT_EQ(w.CbTypGP->currentText().toStdString(), typ) << stav;
        EXPECT_EQ(D.TypGP(), 0) << "the guess alone changes no type";
        EXPECT_EQ(D.SourSyst(), 4) << "an area not in S-JTSK is local";
        EXPECT_EQ(Shown.size(), warning ? 1u : 0u) << stav;
        EXPECT_TRUE(w.ChkDvojiCis->isChecked()) << "the area's double numbering";
        EXPECT_TRUE(w.EdZpmz->hasFocus()) << "a plan with its number goes on to the ZPMZ number";
    }
    SetPrehledKU(nullptr);
    D.KuKod = 693936;
    // A new window over the same D, now with no overview registered.
    TFGpHdr& w = Open();
    EXPECT_FALSE(w.BtnVyber->isEnabled()) << "no overview";
    EXPECT_EQ(D.KuKod, 693936) << "without an overview the plan keeps its area";
}

TEST_F(GpHdrWindowTest, ChoosingAMapTypeSetsItAndItsCoordinateSystem) {
    TFGpHdr& w = Open();
    ASSERT_EQ(w.CbTypGP->count(), 3) << "a drawing not edited as VFK data";
    w.CbTypGP->setCurrentIndex(1);
    // Qt emits activated only for a choice by the user, so after setCurrentIndex the test emits it
    // itself. Entry 1 of the list stands for type 2: the index is not the type.
    emit w.CbTypGP->activated(1);
    EXPECT_EQ(D.TypGP(), 2);
    // Coordinate systems count from 1 and the combo's entries from 0, so system 2 is entry 1.
    EXPECT_EQ(w.CbSourSys->currentIndex(), D.SourSyst() - 1);
    w.CbSourSys->setCurrentIndex(1);
    EXPECT_EQ(D.SourSyst(), 2);
}

TEST_F(GpHdrWindowTest, OkAddsANewBoundaryMarkingToTheStoredOnes) {
    // The texts must exist before the window opens, because an empty marking is filled from the
    // first entry of HrStabTx.
    VytvorGpTexty();
    TFGpHdr& w = Open();
    EXPECT_EQ(D.HranyOznac, GpTexty()->HrStabTx.front()) << "an empty marking takes the first stored one";
    w.CbHranyOznac->setCurrentText("kolík s hřebem");
    EXPECT_EQ(D.HranyOznac, "kolík s hřebem");
    w.BtnOK->click();
    EXPECT_FALSE(w.isVisible());
    // The new marking is appended at the end, so the first entry, the default for an empty
    // marking, stays as it was.
    EXPECT_EQ(GpTexty()->HrStabTx.back(), "kolík s hřebem");
}

// The field can take the focus but refuses typing: the key 5 gives the message and leaves 812,
// while Enter counts as movement and gives none.
TEST_F(GpHdrWindowTest, TheZpmzNumberIsChangedOnlyInTheDrawingsProperties) {
    D.ZPMZ = 812;
    TFGpHdr& w = Open();
    w.EdZpmz->setFocus();
    QTest::keyClick(w.EdZpmz, Qt::Key_5);
    EXPECT_EQ(Shown,
              (std::vector<std::string>{"Číslo ZPMZ lze změnit ve vlastnostech výkresu na kartě KN."}));
    EXPECT_EQ(w.EdZpmz->text().toStdString(), "812");
    QTest::keyClick(w.EdZpmz, Qt::Key_Return);
    EXPECT_EQ(Shown.size(), 1u) << "Enter moves on";
    EXPECT_TRUE(w.isVisible());
}

TEST_F(GpHdrWindowTest, TheHiddenPagesPassTheAcquirersAndTextsThrough) {
    D.FNabyvat = {"Novák Jan"};
    D.NadPopis = {"první", "druhý"};
    TFGpHdr& w = Open();
    ASSERT_EQ(w.GridNabyv->rowCount(), 2) << "an acquirer and a row for the next";
    EXPECT_EQ(w.GridNabyv->item(0, 0)->text().toStdString(), "1");
    EXPECT_EQ(w.GridNabyv->item(0, 1)->text().toStdString(), "Novák Jan");
    // Filling the spare row appends an acquirer to the header, and the grid grows by another spare
    // row, from 2 to 3.
    w.GridNabyv->item(1, 1)->setText("Dvořák Petr");
    EXPECT_EQ(D.FNabyvat, (std::vector<std::string>{"Novák Jan", "Dvořák Petr"}));
    EXPECT_EQ(w.GridNabyv->rowCount(), 3);
    EXPECT_EQ(w.MemoNad->toPlainText().toStdString(), "první\ndruhý");
    w.MemoNad->moveCursor(QTextCursor::End);
    // Line and column count from 1: behind the five letters of "druhý" on the second line the
    // caret is at column 6.
    EXPECT_EQ(w.LabNad->text().toStdString(), " Řádek:2     Sloupec:6     Řádků:2");
    // The text below the statement goes to the header when it is left.
    w.Pages->setCurrentIndex(4);
    // The memo can take the focus only while its page is the current one, so the hidden page is
    // selected first. Moving the focus on to the plan's number then stores the text.
    w.MemoPod->setFocus();
    w.MemoPod->setPlainText("pod výkazem");
    w.EdCisloGP->setFocus();
    EXPECT_EQ(D.PodVykaz, (std::vector<std::string>{"pod výkazem"}));
    EXPECT_EQ(D.NadPopis, (std::vector<std::string>{"první", "druhý"}));
}

// Opening and closing must not rebuild the list from the grid: an empty name and one of 80
// characters come back exactly as they were given.
TEST_F(GpHdrWindowTest, AcquirersPassUnchangedUntilARowIsEdited) {
    const std::string dlouhy(80, 'x');
    D.FNabyvat = {"", dlouhy};
    TFGpHdr& w = Open();
    w.close();
    EXPECT_EQ(D.FNabyvat, (std::vector<std::string>{"", dlouhy}))
        << "neither the empty nor the long one changed";
}

TEST_F(GpHdrWindowTest, AHeaderFileThatCannotBeWrittenIsReported) {
    W = std::make_unique<TFGpHdr>();
    W->Message = [this](const std::string& t) { Shown.push_back(t); };
    W->VlastniData();
    // Takes the place of the save dialog and answers with a path in a folder that does not exist,
    // so the write has to fail.
    W->UlozSoubor = [&](const TFileDialogSpec&) {
        return std::optional<std::string>(Root.Path + "/missing/folder/plan.gpl");
    };
    W->BtnUlozGpl->click();
    EXPECT_EQ(Shown.size(), 1u) << "the write's error shown, not thrown out of the button";
}

TEST_F(GpHdrWindowTest, EnterMovesTheFocusInTheOrderOfTheForm) {
    TFGpHdr& w = Open();
    const auto enter = [&](QWidget* from) {
        from->setFocus();
        // The key goes to the widget that really has the focus, since a Qt control may pass it on
        // to a focus proxy.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return QApplication::focusWidget();
    };
    const std::pair<QWidget*, QWidget*> common[] = {
        {w.EdCisloGP, w.CbSourSys}, {w.EdKuKod, w.EdZpmz},        {w.EdZpmz, w.EdRok},
        {w.EdRok, w.CbHranyOznac},  {w.EdZprac[0], w.EdZprac[1]}, {w.EdZprac[1], w.EdZprac[2]},
    };
    for (const auto& [from, to] : common)
        EXPECT_EQ(enter(from), to) << from->objectName().toStdString();
    EXPECT_EQ(enter(w.CbHranyOznac), w.EdMapList);
    // The first pair above led from the plan's number to this combo; disabled, it is skipped for
    // the next control.
    w.CbSourSys->setEnabled(false);
    EXPECT_EQ(enter(w.EdCisloGP), w.EdKuKod) << "past a disabled coordinate system";
    // Controls of the ZPMZ page cannot take the focus until that page is shown.
    w.Pages->setCurrentIndex(2);
    const std::pair<QWidget*, QWidget*> zpmz[] = {{w.EdPristroj, w.EdCisloRizeni},
                                                  {w.EdCisloRizeni, w.EdParc1},
                                                  {w.EdParc1, w.EdParc2},
                                                  {w.EdParc2, w.MemoZpmz}};
    for (const auto& [from, to] : zpmz)
        EXPECT_EQ(enter(from), to) << from->objectName().toStdString();
    EXPECT_TRUE(w.isVisible()) << "Enter never closes the window";
}

TEST_F(GpHdrWindowTest, TheSheetIsNamedInTheHeadersCoordinateSystem) {
    WorkGdsPorts().MapSheets.NazevListuBodu = [](const TDPoint&) { return std::string("PRAHA 5-3/24"); };
    // Tells system 1 from the rest, so the expected names show what the window passes: 1 for the
    // header's system 2, another number for system 3.
    WorkGdsPorts().MapSheets.List2880 = [](int32_t system, const TDPoint&) {
        return std::string(system == 1 ? "GUST2880,V.S.IV-16-01" : "STEB2880,XI-26-12");
    };
    struct Case {
        int32_t SourSyst;
        const char* Sheet;
    };
    // System 1 takes the name from NazevListuBodu, 2 and 3 take it from List2880, and the local
    // system 4 has no sheet name.
    const Case cases[] = {
        {1, "PRAHA 5-3/24"}, {2, "GUST2880,V.S.IV-16-01"}, {3, "STEB2880,XI-26-12"}, {4, ""}};
    TFGpHdr& w = Open();
    for (const Case& c : cases) {
        // D is changed while the window is open; the name follows the header's system at the time
        // of the call.
        D.SetSourSyst(c.SourSyst);
        EXPECT_EQ(w.NazevListu({1045000, 740000}), c.Sheet) << c.SourSyst;
    }
    // The ports are shared by the whole program, so the test's answers are removed again.
    WorkGdsPorts().MapSheets = {};
}

TEST_F(GpHdrWindowTest, AHeaderOfTheWindowsOwnIsSavedAndLoadedAsAHeaderFile) {
    const std::string file = Root.Dir("gpl") + "/plan.gpl", again = Root.Dir("gpl") + "/again.gpl";
    W = std::make_unique<TFGpHdr>();
    W->VlastniData();
    EXPECT_TRUE(W->BtnNactiGpl->isVisibleTo(W.get()) && W->BtnUlozGpl->isVisibleTo(W.get()));
    W->show();
    W->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(W.get()));
    Type(W->EdCisloGP, "3/2027");
    Type(W->EdRok, "2027");
    Type(W->EdZameril, "Novak");
    W->MemoPro->setPlainText("rozdělení pozemku");
    W->UlozSoubor = [&](const TFileDialogSpec& spec) {
        EXPECT_EQ(spec.DefaultExt, "gpl");
        return std::optional<std::string>(file);
    };
    W->BtnUlozGpl->click();
    // The saving window is destroyed, so the values read below can only come from the file.
    W.reset();

    W = std::make_unique<TFGpHdr>();
    W->VlastniData();
    W->OtevriSoubor = [&](const TFileDialogSpec&) { return std::optional<std::string>(file); };
    W->BtnNactiGpl->click();
    EXPECT_EQ(W->EdCisloGP->text().toStdString(), "3/2027");
    EXPECT_EQ(W->EdRok->text().toStdString(), "2027");
    EXPECT_EQ(W->EdZameril->text().toStdString(), "Novak");
    EXPECT_EQ(W->MemoPro->toPlainText().toStdString(), "rozdělení pozemku");
    // Saved again, the loaded header gives the same file.
    W->UlozSoubor = [&](const TFileDialogSpec& spec) {
        EXPECT_EQ(spec.FileName, file) << "the name it came from is proposed";
        return std::optional<std::string>(again);
    };
    W->BtnUlozGpl->click();
    const auto bytes = [](const std::string& f) {
        // Read in binary, so that the comparison covers the line ends too.
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Two files that are missing or empty would also compare equal, so the first must have
    // content.
    EXPECT_FALSE(bytes(file).empty());
    EXPECT_EQ(bytes(again), bytes(file));
}

} // namespace
} // namespace tarvo::test
