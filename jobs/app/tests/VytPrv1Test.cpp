/*
 * Drives the window TFVytPrv1 with simulated picks, button clicks and scripted dialog answers,
 * then checks its rows, texts and written files. The fixture builds the shell first and the window
 * on top of it, and puts the shared RedDel state into a known position. Klik turns coordinates
 * into a mouse event, and Pripravit leaves the settings page and starts a base line, after which
 * two picks give the line and further ones add set-out rows. Answers have to be queued in Dialogs
 * before the click that asks for them.
 */
#include "jobs/app/VytPrv1.h"

#include "display/DGBroker.h" // TEventRec
#include "display/GdsPm.h"
#include "display/DgContext.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "jobs/InfoObj.h"   // GDM_FORMHIDDEN
#include "platform/Format.h"
#include "jobs/PrepsatU.h"  // prNoFile, prAppend, prNewName
#include "pointlists/SezObj0.h" // GDM_MARKPOINT
#include "shell/ShellContext.h"
#include "shell/tests/ShellFixture.h"
#include "transform/RedDel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <fstream>
#include <iterator>

namespace tarvo::test {
namespace {

class VytPrv1Test : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CreateShell();
        RedDel().SetRedNulHor(false);
        RedDel().SetXYZ(-1050000, -740000, 0);
        Okno = std::make_unique<TFVytPrv1>();
        // Counted after the window is built, so later comparisons measure just what the picks add
        // to the auxiliary drawing.
        Znacky = Disp().SpomGlob->ElColl().size();
    }
    void TearDown() override {
        Okno.reset();
        // RedDel() is shared and outlives the window, so the reduction a test switched on is taken
        // back here.
        RedDel().SetRedNulHor(false);
        ShellTest::TearDown();
    }
    // A left press at a free point: Ctrl takes the point itself.
    void Klik(double y, double x) {
        // Klik takes Y first, while the event stores X and Y by name: Klik(100, 200) is Y = 100, X
        // = 200.
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evButton = platform::mbLeft;
        e.evShift = platform::TShiftState{platform::ssCtrl};
        e.evP = {.X = x, .Y = y};
        e.evP_id = e.evP;
        Okno->CmdEvent(e);
        Drain();
    }
    // Shown, past the settings page, with a base line started.
    void Pripravit() {
        Okno->Show();
        Drain();
        // The same button does two jobs: this click leaves the settings page, the next one asks
        // for the note and starts the line. The queued note is consumed by the second click.
        Okno->BtnPrimka->click();
        Dialogs.Inputs.push_back("Hřbitov");
        Okno->BtnPrimka->click();
        Drain();
    }
    std::string Soubor(const std::string& name) {
        std::ifstream f(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    std::unique_ptr<TFVytPrv1> Okno;
    size_t Znacky = 0; // the auxiliary drawing's elements before
};

TEST_F(VytPrv1Test, ShowsOnTheSettingsPageAndStartsTheRows) {
    Okno->Show();
    Drain();
    EXPECT_EQ(Okno->Notebook->currentWidget(), Okno->PageNastaveni);
    EXPECT_EQ(Okno->BtnPrimka->text().toStdString(), "&Pokračuj");
    EXPECT_EQ(Okno->PanHint->text().toStdString(), "Nastavte parametry");
    EXPECT_EQ(Okno->windowTitle().toStdString(), "Vytyčovací prvky - seznam bodů neaktivní");
    EXPECT_FALSE(Okno->PanSez->isVisibleTo(Okno.get())) << "no coordinate list open";
    EXPECT_FALSE(Okno->BtnUloz->isEnabled());
    EXPECT_EQ(Okno->eDesM->value(), 2);
    EXPECT_EQ(Okno->eDesU->value(), 4);
    EXPECT_EQ(Okno->eVolR->value(), 1);
    EXPECT_TRUE(Okno->CbxJenPolar->isChecked());
    EXPECT_FALSE(Okno->GBxKrovak->isEnabled());

    // A pick on the settings page without the reduction adds nothing; the rows wait for the page.
    Klik(1, 2);
    EXPECT_EQ(Okno->Radky().Count(), 0);
    Okno->eDesM->setValue(3);
    Okno->BtnPrimka->click();
    EXPECT_EQ(Okno->Notebook->currentWidget(), Okno->PageVypocet);
    EXPECT_EQ(Okno->BtnPrimka->text().toStdString(), "&Přímka");
    EXPECT_EQ(Okno->PanHint->text().toStdString(), "Vložte novou přímku");
    EXPECT_EQ(Okno->Radky().GetRadekStr(0), "Oprava SJTSK ->teren je vypnuta");
    // The 3 set on the settings page reaches the rows once the page is left.
    EXPECT_EQ(Okno->Radky().DesM, 3);
    Klik(1, 2);
    EXPECT_EQ(Okno->Radky().Count(), 1) << "no pick before a new line";

    // A cancelled note starts no line.
    Dialogs.Inputs.push_back(std::nullopt);
    // A cancelled dialog (nullopt) and an empty note ("") differ: the first starts no line, the
    // second starts one without a note row.
    Okno->BtnPrimka->click();
    EXPECT_EQ(Okno->Radky().Stat(), 0);
    Dialogs.Inputs.push_back("");
    Okno->BtnPrimka->click();
    EXPECT_EQ(Okno->PanHint->text().toStdString(), "Označte první bod přímky");
    Klik(100, 200);
    Klik(100, 300);
    Klik(110, 200);
    TRadkyVytyc& r = Okno->Radky();
    // The rows are the reduction note, an empty row, two line points, the header and the set-out
    // point, so the line starts at index 2 and the set-out point is at 5.
    ASSERT_EQ(r.Count(), 6);
    EXPECT_EQ(r[2]->Typ, rv_Bod1);
    EXPECT_EQ(r[5]->Typ, rv_BodX);
    // The line runs from Y 100, X 200 along X. The point at Y 110, X 200 lies 10 to the side of
    // its start, hence length 10, stationing 0, offset 10 and a right angle, 100.0000 on a circle
    // of 400.
    EXPECT_TRUE(r.GetRadekStr(5).ends_with(" 110.000     200.000 100.0000 100.0000   10.000 sta=0.000 kol=10.000"))
        << r.GetRadekStr(5);
    EXPECT_EQ(Disp().SpomGlob->ElColl().size(), Znacky + 3) << "the markers of both points and the line";
    EXPECT_TRUE(Okno->BtnUloz->isEnabled());
    EXPECT_EQ(Okno->ListRadku->currentIndex().row(), 5) << "the last row selected";

    // Hiding clears the rows and tells the main window.
    Okno->Hide();
    Drain();
    EXPECT_EQ(r.Count(), 0);
    EXPECT_EQ(Disp().SpomGlob->ElColl().size(), Znacky);
    EXPECT_EQ(Main->WParams(GDM_MARKPOINT), std::vector<int64_t>{0});
    // The pointer form of any_cast gives null unless exactly a TShellWindow* was stored; a
    // TFVytPrv1* in the message would fail here.
    const auto* hidden = std::any_cast<TShellWindow*>(&Main->Last(GDM_FORMHIDDEN).LParam);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(*hidden, static_cast<TShellWindow*>(Okno.get()));
}

TEST_F(VytPrv1Test, TheReductionScalesTheLengths) {
    Okno->Show();
    Drain();
    Okno->CBxKrovak->click();
    EXPECT_TRUE(RedDel().RedNulHor());
    EXPECT_TRUE(Okno->GBxKrovak->isEnabled());
    EXPECT_EQ(Okno->RedY->text().toStdString(), "-740000");
    // A pick on the settings page moves the reduction point.
    Klik(-600000, -1200000);
    EXPECT_EQ(Okno->RedY->text().toStdString(), "-600000");
    EXPECT_EQ(Okno->RedX->text().toStdString(), "-1200000");
    EXPECT_DOUBLE_EQ(RedDel().XY0().X, -1200000);
    EXPECT_DOUBLE_EQ(RedDel().XY0().Y, -600000);
    const double red = RedDel().NulH();
    ASSERT_NE(red, 0);
    // The sign is turned and the ratio scaled by the 1e6 mm in a km: a NulH of -0.0001 would show
    // as 100.00 and make OprZobr 1.0001.
    EXPECT_EQ(Okno->LabRed->text().toStdString(), platform::Format("%0.2f [mm/km]", {-red * 1e6}));
    Okno->BtnPrimka->click();
    EXPECT_EQ(Okno->Radky().GetRadekStr(0),
              platform::Format("Oprava SJTSK ->teren = %0.1f [mm/km]", {-red * 1e6}));
    EXPECT_DOUBLE_EQ(Okno->Radky().OprZobr, 1 - red);
}

TEST_F(VytPrv1Test, EditingRows) {
    Pripravit();
    Klik(100, 200);
    Klik(100, 300);
    Klik(110, 200);
    TRadkyVytyc& r = Okno->Radky();
    // The reduction note, an empty row, the line's note, two line points, the header, a set-out point.
    ASSERT_EQ(r.Count(), 7);
    // Sets the list's current row and also calls VyberRadek, which loads the edit. Moving the
    // current index alone leaves the edit on the former row, which the check of Oprav below
    // depends on.
    auto vyber = [&](int row) {
        Okno->ListRadku->setCurrentIndex(Okno->ListRadku->model()->index(row, 0));
        Okno->VyberRadek(row);
    };
    vyber(2);
    EXPECT_TRUE(Okno->Edit1->isEnabled());
    EXPECT_EQ(Okno->Edit1->maxLength(), 79);
    EXPECT_EQ(Okno->Edit1->text().toStdString(), "Hřbitov");
    vyber(5);
    EXPECT_FALSE(Okno->Edit1->isEnabled()) << "the header is not edited";
    vyber(6);
    EXPECT_EQ(Okno->Edit1->maxLength(), 15);
    Okno->Edit1->setText("3a");
    Okno->Oprav();
    EXPECT_EQ(r[6]->Cislo, "3a");
    // The selection moved without the edit loading the row: "Oprav" leaves it alone.
    vyber(2);
    Okno->ListRadku->setCurrentIndex(Okno->ListRadku->model()->index(6, 0));
    Okno->Oprav();
    EXPECT_EQ(r[6]->Cislo, "3a");
    EXPECT_EQ(r[2]->Cislo, "Hřbitov");
    // A note after the selected row; the set-out row, still selected, then goes.
    Dialogs.Inputs.push_back("kolik");
    Okno->VlozKoment();
    EXPECT_EQ(r[7]->Cislo, "kolik");
    Okno->ZrusRadek();
    // The note went in at 7 with row 6 still selected, so deleting row 6 brings the count from 8
    // back to 7 and moves the note up to 6.
    EXPECT_EQ(r.Count(), 7);
    EXPECT_EQ(r[6]->Cislo, "kolik");
    vyber(3);
    Okno->ZrusRadek();
    EXPECT_EQ(r.Count(), 7) << "a line point is not deleted";
    // A note longer than the edit's limit is shown whole, and stored whole again.
    const std::string dlouha(90, 'n');
    Dialogs.Inputs.push_back(dlouha);
    Okno->VlozKoment();
    vyber(4);
    EXPECT_EQ(Okno->Edit1->text().toStdString(), dlouha);
    Okno->Oprav();
    // QLineEdit cuts text to its maxLength, so with the limit left at 79 this note of 90
    // characters would be stored shortened.
    EXPECT_EQ(r[4]->Cislo, dlouha);
    vyber(2);
    EXPECT_EQ(Okno->Edit1->maxLength(), 79) << "the limit of a note again";
}

TEST_F(VytPrv1Test, SavingTheProtocol) {
    Pripravit();
    Klik(100, 200);
    Klik(100, 300);
    Klik(110, 200);
    Klik(120, 200);
    const std::string name = Root.Path + "/vytyc.txt";
    Okno->eVolR->setValue(0);
    Dialogs.SaveNames.push_back(name);
    Dialogs.PrepsatAnswers.push_back(prNoFile);
    Okno->BtnUloz->click();
    EXPECT_FALSE(Okno->isVisible()) << "the window hides once written";
    const std::string first = Soubor(name);
    EXPECT_EQ(first.find("sta="), std::string::npos) << "only the polar elements";
    // The search starts behind the first CR LF, which skips the one allowed empty line after the
    // reduction note.
    EXPECT_EQ(first.find("\r\n\r\n", first.find("\r\n") + 2), std::string::npos)
        << "no empty lines but the one before the line";
    // The literal is split because "b" is a hex digit and would be read as part of the escape.
    EXPECT_NE(first.find("H\xF8" "bitov\r\n"), std::string::npos) << "the ANSI code page, CR LF";
    EXPECT_EQ(first.rfind("Oprava SJTSK ->teren je vypnuta\r\n\r\n", 0), 0u);

    // Again with the stationing and a free line after each point, appended; a new name first.
    Pripravit();
    Klik(100, 200);
    Klik(100, 300);
    Klik(110, 200);
    Okno->CbxJenPolar->setChecked(false);
    Okno->eVolR->setValue(1);
    Dialogs.SaveNames = {name, name};
    Dialogs.PrepsatAnswers = {prNewName, prAppend};
    Okno->BtnUloz->click();
    // One request came from the first save; prNewName makes the second save ask twice, which gives
    // 3.
    EXPECT_EQ(Dialogs.SaveSpecs.size(), 3u) << "the other name asked again";
    EXPECT_EQ(Dialogs.SaveSpecs.back().Title, "Vytyčovací prvky");
    EXPECT_EQ(Dialogs.SaveSpecs.back().DefaultExt, "txt");
    const std::string both = Soubor(name);
    ASSERT_EQ(both.rfind(first, 0), 0u) << "appended";
    // Searching from first.size() keeps the older part of the file from satisfying the check.
    EXPECT_NE(both.find("10.00 \r\n" + std::string(22, ' ') + "sta=0.00 kol=10.00\r\n\r\n", first.size()),
              std::string::npos)
        << both.substr(first.size());
}

} // namespace
} // namespace tarvo::test
