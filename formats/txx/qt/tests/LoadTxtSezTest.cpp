/*
 * Drives the import wizard for text point lists through its three pages and checks what comes out
 * of it. The tests write a small text file, open it with OpenWSez, press the wizard's own buttons
 * and read back the controls, the points, the written descriptor and the messages sent to the main
 * window. The separator guess and the column orders are plain functions and are tested without the
 * shell. Points are read on entering page 1, so tests that need them pass through that page.
 */
#include "formats/txx/qt/LoadTxtSez.h"

#include "appearance/pickers/Jxbutt.h"
#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "formats/txx/qt/tests/WidgetTexts.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellWindows.h"
#include "shell/tests/ScriptedDialogs.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_QYDOPENED

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>

#include <cstdio>
#include <sstream>

namespace tarvo::test {
namespace {

// Gives each test a fresh shell with scripted dialogs and a main window that counts the messages
// it receives.
class LoadTxtSezTest : public ::testing::Test {
protected:
    // The main window is built on the GDB of MainPom, so CreateMainPom has to run before it.
    void SetUp() override {
        ResetShell();
        platform::MessageBus().Reset();
        InitDrawingPalette();
        SetShellDialogs(&Dialogs);
        CreateCmdLst();
        CreateMainPom();
        main = std::make_unique<TTestMainWindow>(*MainPom().GDB);
    }
    // The main window goes before the shell it was built on. The language flag is global and would
    // otherwise carry over into the next test.
    void TearDown() override {
        main.reset();
        ResetShell();
        Disp().ShellSettings.English = false;
        platform::MessageBus().Reset();
    }
    TTempDirGuard tmp; // the wizard's line index
    TTestDir dir;
    TScriptedDialogs Dialogs;
    std::unique_ptr<TTestMainWindow> main;
};

// The first case holds both signs: semicolons part the columns, which leaves the comma as the
// decimal sign. In the second the comma parts the columns and the point is the decimal sign.
TEST(TxtSezGuess, SeparatorsFromTheFirstLines) {
    struct TCase {
        std::vector<std::string> Lines;
        TTxtSezGuess::TSep Sep;
        bool DecComma;
    };
    const TCase cases[] = {
        {{"1;100,5;200,5", "2;101,25;201,5", ""}, TTxtSezGuess::Strednik, true},
        {{"100.5,200.5", "  101.5,201.5  "}, TTxtSezGuess::Carka, false},
        {{"1 100.5 200.5", "2  101.5 201.5"}, TTxtSezGuess::Mezera, false},
        {{"1\t100.5\t200.5", "2\t101.5\t201.5"}, TTxtSezGuess::Tabulator, false},
        {{"1 100,5 200,5"}, TTxtSezGuess::Mezera, true},
        {{"", "   ", "\t"}, TTxtSezGuess::Mezera, false}, // no line: the defaults
    };
    for (const TCase& c : cases) {
        const TTxtSezGuess g = GuessTxtSezSeparators(c.Lines);
        EXPECT_EQ(g.Sep, c.Sep) << c.Lines[0];
        EXPECT_EQ(g.DecComma, c.DecComma) << c.Lines[0];
    }
    // The counts are averages per line, not totals: four semicolons in two lines give 2, and so do
    // the four commas.
    const TTxtSezGuess g = GuessTxtSezSeparators({"1;100,5;200,5", "2;101,25;201,5"});
    EXPECT_EQ(g.Semicolons, 2);
    EXPECT_EQ(g.Commas, 2);
    EXPECT_EQ(g.Points, 0);
    // Halves to even: 1 semicolon in two lines averages 0, 3 in two lines 2.
    EXPECT_EQ(GuessTxtSezSeparators({"a;b", "c d"}).Semicolons, 0);
    EXPECT_EQ(GuessTxtSezSeparators({"a;b;c;d", "c d"}).Semicolons, 2);
    // Only the first 100 lines count.
    std::vector<std::string> many(100, "1 2 3");
    many.push_back("1;2;3");
    many.push_back("1;2;3");
    EXPECT_EQ(GuessTxtSezSeparators(many).Sep, TTxtSezGuess::Mezera);
}

// A row starts with the number of column codes that follow it; 1 is the point name, 3 is Y, 2 is
// X, -4 the optional Z and -5 the optional KK. The index works like three bits: 1 swaps Z and KK,
// 2 puts the name first, 4 puts X before Y. Index 6 is 4 + 2, which gives name, X, Y, Z, KK.
TEST(TxtSezGuess, TheColumnOrders) {
    const std::vector<int8_t> codes[8] = {{4, 3, 2, -4, -5}, {4, 3, 2, -5, -4}, {5, 1, 3, 2, -4, -5},
                                          {5, 1, 3, 2, -5, -4}, {4, 2, 3, -4, -5}, {4, 2, 3, -5, -4},
                                          {5, 1, 2, 3, -4, -5}, {5, 1, 2, 3, -5, -4}};
    for (int32_t i = 0; i < 8; ++i) {
        const TTmpSezPolDscA d = TxtSezPoradi(i);
        // Compares just the used front of the descriptor, since the rows differ in length: five or
        // six bytes.
        EXPECT_EQ(std::vector<int8_t>(d.begin(), d.begin() + codes[i].size()), codes[i]) << i;
        // Byte 7 holds the switch for negated coordinates, which a column order must leave at 0.
        EXPECT_EQ(d[7], 0) << i;
    }
}

TEST_F(LoadTxtSezTest, ThePagesWithTheirControls) {
    const std::string f = dir.Write("body.txt", "1\t100.5\t200.5\r\n2\t101.5\t201.5\r\n");
    TFLoadTxtSez w;
    w.OpenWSez(f, true);
    // A child widget reports isVisible as true only when its window is shown, so the visibility
    // checks below depend on this call.
    w.show();
    EXPECT_EQ(w.windowTitle().toStdString(), f);
    EXPECT_EQ(w.Page(), 0);
    EXPECT_TRUE(w.RbTabelator->isChecked()) << "guessed";
    EXPECT_TRUE(w.RbDesTec->isChecked());
    EXPECT_TRUE(w.Poradi[2]->isChecked()) << "the default order";
    EXPECT_EQ(w.LabCount1->text().toStdString(), "Řádku:2");
    const std::vector<std::string> t = WidgetTexts(w);
    for (const char* c :
         {"Oddělovač položek", "Mezera", "Čárka", "Středník", "Tabulátor", "Jiný", "Desetinný znak", ", Čárka",
          ". Tečka", "Pořadí položek vstupního souboru ", "Y X  {Z} {KK} {...}", "CB X Y {KK} {Z} {...}",
          "X= - X  Y= - Y", "KK=kód kvality", "CB=označení bodu(max.15 znaků)", "< Zpět", "Pokračuj >",
          "Uložit popisovač seznamu (*.TXX) ", " Vlastnosti zobrazování seznamu ", "&Barva bodů", "&Popis bodů",
          "P&očet znaků", "&Výška popisu", "&Měřítko textu", " Centr ", "Otevřít", "Storno"})
        EXPECT_TRUE(HasText(t, c)) << c;
    EXPECT_EQ(w.Notebook->widget(0)->objectName().toStdString(), "Default");
    EXPECT_EQ(w.Notebook->widget(1)->objectName().toStdString(), "Seznam");
    EXPECT_EQ(w.Notebook->widget(2)->objectName().toStdString(), "uloz");
    EXPECT_EQ(w.ChBxUloz->toolTip().toStdString(), "Popisovač pro opakované otvírání seznamu");
    EXPECT_TRUE(w.ChBxUloz->isChecked());
    EXPECT_FALSE(w.CBxTxt->isChecked());
    EXPECT_EQ(w.CenColBtn->ColorIndex(), 12);
    EXPECT_EQ(w.TxColBtn->ColorIndex(), 15);
    EXPECT_EQ(w.edZnaku->value(), 4);
    EXPECT_DOUBLE_EQ(w.TxHeight->value(), 1.7);
    EXPECT_EQ(w.eTxtMer->value(), 1000);
    // Button 2 is the bottom of the first column, the place of codes 0 and 1.
    EXPECT_TRUE(w.Centr[2]->isChecked());
    EXPECT_FALSE(w.BtnZpet->isVisible());
    EXPECT_FALSE(w.eSeparator->isVisible()) << "only with Jiný";
    w.rbJiny->setChecked(true);
    EXPECT_TRUE(w.eSeparator->isVisible());

    // Page 0 shows the tabs as text.
    EXPECT_EQ(w.LstGrid->model()->index(0, 0).data().toString().toStdString(), "1<tab>100.5<tab>200.5");
    // The drawn picture is checked as well as the model's text. The row's rectangle is in viewport
    // coordinates and has to be moved into those of the window before it can index the grabbed
    // image.
    const QImage shot = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect row = w.LstGrid->visualRect(w.LstGrid->model()->index(0, 0)).translated(
        w.LstGrid->viewport()->mapTo(&w, QPoint(0, 0)));
    // Pixels darker than mid grey count as ink; right ends up as the distance from the row's left
    // edge to the farthest one.
    int ink = 0, right = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x < std::min(row.right(), shot.width()); ++x)
            if (qGray(shot.pixel(x, y)) < 128) {
                ++ink;
                right = std::max(right, x - row.left());
            }
    EXPECT_GT(ink, 0);
    // The reference is the same line with single blanks in place of the tabs, so drawn "<tab>"
    // marks must reach farther to the right.
    EXPECT_GT(right, w.fontMetrics().horizontalAdvance("1 100.5 200.5")) << "\"<tab>\" drawn, wider than blanks";

    // The flag is set before a second wizard is built, so that one comes up with English captions.
    Disp().ShellSettings.English = true;
    TFLoadTxtSez e;
    e.OpenWSez(f, false);
    const std::vector<std::string> en = WidgetTexts(e);
    for (const char* c : {"List separator", "Space", "Semicolon", "Comma", "Other", "Decimal separator", "Point",
                          "Order of data items", "KK=Data quality", "CB=Point name (max.15 char)", "Next >",
                          "< Back", "Display format", "Points color", "Numbering", "Num.chars", "Font size",
                          "Scale of numb.", "Open", "Cancel", "Save data descriptor (*.txx)", "Lines:2"})
        EXPECT_TRUE(HasText(en, c)) << c;
}

TEST_F(LoadTxtSezTest, ThePointsReadOnEnteringTheListPage) {
    // Only two of the four lines make points: the first is a comment, and "2 -5" has too few
    // fields for a name and two coordinates.
    const std::string f = dir.Write("body.txt", "; hlavička\r\n1 100 200\r\n2 -5\r\n3 300 400 7.5 4\r\n");
    TFLoadTxtSez w;
    w.OpenWSez(f, false);
    w.show();
    // Index 7 is 4 + 2 + 1: name, X, Y, KK, Z.
    w.Poradi[7]->click();
    EXPECT_EQ(std::vector<int8_t>(w.Dsc().PolDsc.begin(), w.Dsc().PolDsc.begin() + 6),
              (std::vector<int8_t>{5, 1, 2, 3, -5, -4}));
    w.CBxMinusXY->setChecked(true);
    w.Poradi[2]->click(); // clears the eight bytes; the switch is taken on entering page 1
    EXPECT_EQ(w.Dsc().PolDsc[7], 0);
    w.BtnVpred->click();
    ASSERT_EQ(w.Page(), 1);
    EXPECT_EQ(w.Dsc().PolDsc[7], 1);
    ASSERT_NE(w.Points(), nullptr);
    ASSERT_EQ(w.Points()->Count(), 2);
    // The order chosen last is name, Y, X, so line "1 100 200" has Y = 100 and X = 200, and the
    // minus switch turns both negative.
    EXPECT_EQ(double{w.Points()->GetPoint(0).XY.Y}, -100);
    EXPECT_EQ(double{w.Points()->GetPoint(0).XY.X}, -200);
    EXPECT_EQ(w.Panel4->text().toStdString(), " Bodů: 2");
    // Row 1 is the line named 3, as the short line took no row; column 4 is Z, its fourth field,
    // shown with three decimals.
    EXPECT_EQ(w.Lst1->model()->index(1, 4).data().toString().toStdString(), "7.500");
    EXPECT_TRUE(w.BtnZpet->isVisible());
    w.BtnVpred->click();
    EXPECT_EQ(w.Page(), 2);
    EXPECT_FALSE(w.BtnVpred->isVisible());
    EXPECT_TRUE(w.BtnOK->isEnabled());
    // Two steps back, from page 2 over page 1 to page 0.
    w.BtnZpet->click();
    w.BtnZpet->click();
    EXPECT_EQ(w.Page(), 0);
    EXPECT_FALSE(w.ChBxUloz->isEnabled());

    // Nothing to read: "Otevřít" stays disabled.
    w.rbStrednik->setChecked(true);
    // Entering page 1 reads the file again. No line splits at semicolons into enough fields, so
    // the two earlier points are replaced by none.
    w.BtnVpred->click();
    w.BtnVpred->click();
    EXPECT_EQ(w.Points()->Count(), 0);
    EXPECT_FALSE(w.BtnOK->isEnabled());
    EXPECT_FALSE(w.GbDisplay->isEnabled());

    // "Jiný" without a character stops on page 0.
    w.GoToPage(0);
    w.rbJiny->setChecked(true);
    // Emptied first, so that the comparison below sees the messages of this one step alone.
    Dialogs.Shown.clear();
    w.BtnVpred->click();
    EXPECT_EQ(w.Page(), 0);
    EXPECT_EQ(Dialogs.Shown, std::vector<std::string>{"Jiný oddělovač není naplněn!"});
    // A blank counts as a character here, so the page opens and the blank becomes the separator.
    w.eSeparator->setText(" ");
    w.BtnVpred->click();
    EXPECT_EQ(w.Page(), 1);
    EXPECT_EQ(w.Dsc().Sep, ' ');

    // Choosing "Čárka" by hand chooses the decimal point.
    w.GoToPage(0);
    // The decimal comma is chosen first, so the point found afterwards can only come from the
    // click on "Čárka". The click also emits clicked, which setChecked does not.
    w.RbDesCar->setChecked(true);
    w.rbCarka->click();
    EXPECT_TRUE(w.RbDesTec->isChecked());

    EXPECT_THROW(w.OpenWSez(dir.Path + "/chybi.txt", false), std::exception) << "a missing file";
}

// Runs python3 on a descriptor: its lines and what they decode to, low nibble first.
std::string DecodeWithPython(const std::string& txx) {
    // The script insists on a closing line end, then skips the four characters "TXX=" and "SET=".
    // Each pair of hex digits is swapped before it is read: a comma, 0x2C, stands in the file as
    // C2. The first value is two characters and eight signed bytes, the second six unsigned bytes,
    // two little-endian integers and a float.
    const std::string py =
        "python3 -c \"import sys,struct\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "assert d.endswith(b'\\r\\n')\n"
        "ls=d[:-2].split(b'\\r\\n')\n"
        "h=lambda s: bytes(int(s[i+1:i+2]+s[i:i+1],16) for i in range(0,len(s),2))\n"
        "t=h(ls[2][4:]); s=h(ls[3][4:])\n"
        "print(len(ls), ls[0].decode(), ls[1].decode(), len(ls[2])-4, len(ls[3])-4)\n"
        "print(chr(t[0]), chr(t[1]), *struct.unpack('8b', t[2:10]))\n"
        "print(*struct.unpack('<6B2if', s))\"  '" +
        txx + "'";
    FILE* p = popen(py.c_str(), "r");
    if (!p)
        return {};
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    // A failed assertion makes python3 exit with an error, which gives an empty string here and so
    // fails the caller's comparison.
    return pclose(p) == 0 ? out : std::string();
}

// Follows one file through three wizards: the first opens it, the second meets it already open,
// the third is cancelled.
TEST_F(LoadTxtSezTest, OpeningWritesTheDescriptorAndTheLayer) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    // The lines have four, three and five fields, so Z and KK are each present in some lines and
    // absent in others.
    const std::string f =
        dir.Write("body.txt", "1;100,5;200,5;1,25\r\n2;101,5;201,5\r\n3;102,5;202,5;0;5\r\n");
    TFLoadTxtSez w;
    w.OpenWSez(f, false);
    w.show();
    EXPECT_TRUE(w.rbStrednik->isChecked());
    EXPECT_TRUE(w.RbDesCar->isChecked());
    w.BtnVpred->click();
    w.BtnVpred->click();
    w.CBxTxt->setChecked(true);
    w.edZnaku->setValue(3);
    // The last button stands for code 3, which with the three characters set above makes the two
    // 3s in the decoded settings.
    w.Centr[8]->setChecked(true);
    w.BtnOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // The lengths follow from the layout: 2 + 8 bytes make 20 hex digits, and 6 + 8 + 4 bytes make
    // 36. The height prints as 1.7000000476837158 because it is stored as a 32-bit float.
    EXPECT_EQ(DecodeWithPython(dir.Path + "/body.txx"),
              "4 [START] FILENAME=body.txt 20 36\n"
              ", ; 5 1 3 2 -4 -5 0 0\n"
              "1 0 3 15 12 3 1000 1000 1.7000000476837158\n");
    TGDBroker& b = *MainPom().GDB;
    const int32_t at = b.FindSourceName(f);
    ASSERT_GE(at, 0);
    auto* layer = dynamic_cast<TGdsTxtSez*>(b.GDS_L[size_t(at)]);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Obj().Count(), 3);
    EXPECT_EQ(main->Count(GDM_QYDOPENED), 0u) << "posted";
    // The message is posted, not sent, so the main window counts it only after the queue has been
    // worked off.
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(main->Count(GDM_QYDOPENED), 1u);

    // The written descriptor opens the same points.
    auto again = TGdsTxtSez::CreateObj(&b, dir.Path + "/body.txx", 0);
    ASSERT_EQ(again->Obj().Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(double{again->Obj().GetPoint(i).XY.X}, double{layer->Obj().GetPoint(i).XY.X});
        EXPECT_EQ(double{again->Obj().GetPoint(i).XY.Y}, double{layer->Obj().GetPoint(i).XY.Y});
        EXPECT_EQ(double{again->Obj().GetPoint(i).Z}, double{layer->Obj().GetPoint(i).Z});
    }
    EXPECT_EQ(int{again->Vlvl0.TxtZnaku}, 3);

    // The file shown already: nothing more opens, the descriptor is written again.
    std::remove((dir.Path + "/body.txx").c_str());
    const size_t sources = b.GDS_L.size();
    TFLoadTxtSez second;
    second.OpenWSez(f, false);
    second.show();
    // Page 1 is entered before page 2 so that the points have been read when OK is pressed.
    second.GoToPage(1);
    second.GoToPage(2);
    second.BtnOK->click();
    EXPECT_EQ(b.GDS_L.size(), sources);
    EXPECT_TRUE(ReadTxxDescriptor(dir.Path + "/body.txx").Valid);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(main->Count(GDM_QYDOPENED), 1u);

    // Storno opens and writes nothing.
    std::remove((dir.Path + "/body.txx").c_str());
    TFLoadTxtSez third;
    third.OpenWSez(f, false);
    third.show();
    third.GoToPage(1);
    third.GoToPage(2);
    third.Storno->click();
    EXPECT_FALSE(platform::FileExists(dir.Path + "/body.txx"));
}

TEST_F(LoadTxtSezTest, TheColourButtonsOnABlackBackground) {
    // Set before the wizard is built. The wizard then shows its own altered copy of the map
    // colours, and the global table keeps its values.
    MainPom().GDB->CerneOkno = true;
    const std::string f = dir.Write("body.txt", "1 2 3\r\n");
    TFLoadTxtSez w;
    w.OpenWSez(f, false);
    // Entry 7 gets the same white as entry 255, so the test shows that other entries with that
    // colour turn black along with it.
    PaletteCtx().MapColors[255] = platform::clWhite;
    PaletteCtx().MapColors[7] = platform::clWhite;
    PaletteCtx().MapColors[0] = platform::clBlack;
    w.show();
    const TColorTable256& t = w.Colors;
    EXPECT_EQ(w.CenColBtn->ColPtr(), &t);
    // The mask drops the high byte and leaves the three colour bytes to compare.
    EXPECT_EQ(t[255] & 0xFFFFFF, platform::clBlack);
    EXPECT_EQ(t[7] & 0xFFFFFF, platform::clBlack) << "the old entry 255 becomes the background";
    EXPECT_EQ(t[0] & 0xFFFFFF, platform::clWhite) << "the background becomes the old entry 255";
}

TEST_F(LoadTxtSezTest, TheReaderOfTheOpenDialog) {
    BindLoadTxtSezWindow();
    auto* reader = ShellWindows().Get<TTxtSezReaderWindow>(TWinClass::TFLoadTxtSez);
    ASSERT_NE(reader, nullptr);
    // The error of the missing file reaches the caller, so the test does not wait on a modal
    // window.
    EXPECT_THROW(reader->LoadTxtSez(dir.Path + "/chybi.txt", false), std::exception)
        << "the wizard is not shown";
}

} // namespace
} // namespace tarvo::test
