/*
 * Drives the text file window as a user would, through its actions and widgets, and checks the
 * grid, status, search, code pages, saved settings and printing. Scripted dialogs answer in place
 * of real ones, so a test queues an answer before it triggers the action that asks. The print
 * tests replace the print dialog by a hook that sends the job to a PDF, and two of them read that
 * PDF back with poppler's tools. The ini path, the shell dialogs, the recode table and the current
 * printer are state shared beyond one window, so they are set before use and put back afterwards.
 */
#include "printing/qt/CtiTXT.h"

#include "foundation/DStream_TxFile.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/qt/JxGrids.h"
#include "foundation/tests/StreamTestFiles.h"
#include "jobs/FindDialog.h"
#include "jobs/MRUCombo.h"
#include "platform/DeviceCaps.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Print.h"
#include "platform/qtprint/QtPrinter.h"
#include "printing/tests/WidgetTestApp.h"
#include "shell/tests/ScriptedDialogs.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo {
namespace {

using namespace tarvo::test;

// A failed ASSERT leaves just this helper, not the test that called it. Callers therefore look at
// HasFatalFailure() and return themselves.
void AssertPopplerTools() {
    for (const char* tool : {"pdftotext", "pdfinfo"})
        ASSERT_FALSE(RunTool(std::string("command -v ") + tool).empty()) << "poppler-utils: " << tool;
}

// The pages of pdftotext -layout, each as its lines without the empty ones.
std::vector<std::vector<std::string>> PdfPages(const std::string& pdf) {
    // Starts with one open page, and each form feed opens the next.
    std::vector<std::vector<std::string>> pages(1);
    const std::string text = RunTool("pdftotext -layout " + pdf + " -");
    std::string line;
    for (char c : text) {
        if (c != '\n' && c != '\f') {
            line += c;
            continue;
        }
        // The layout mode indents text by the page margin, so leading blanks are cut to compare
        // the bare line. A line of blanks alone is dropped.
        if (const size_t b = line.find_first_not_of(' '); b != std::string::npos)
            pages.back().push_back(line.substr(b));
        line.clear();
        if (c == '\f')
            pages.emplace_back();
    }
    // pdftotext ends the last page with a form feed too, which opens a page that stays empty. Left
    // in, it would make the page count one too high.
    if (pages.back().empty())
        pages.pop_back();
    return pages;
}

const std::string Kun = "Příliš žluťoučký kůň";

// A text file of numbered lines; lines 3 and 6 hold the searched word.
std::string NumberedLines(int32_t n) {
    // The last line also ends with CR LF, and the window still counts n lines, not n + 1.
    std::string text;
    for (int32_t i = 1; i <= n; ++i)
        text += "Řádek " + std::to_string(i) + (i == 3 || i == 6 ? " hledaný" : "") + "\r\n";
    return Utf8ToAnsi(text);
}

// Gives each test a visible window with no file open, plus a file of 100 lines ready to be opened.
class CtiTxtWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The ini path and the dialogs must be in place before the window is built, because its
        // constructor reads the saved settings.
        FilesCtx().CachedIniName = temp.Root.Path + "/tarvo.ini";
        SetShellDialogs(&dialogs);
        lines = temp.Root.Write("radky.txt", NumberedLines(100));
        w = std::make_unique<TCtiTxtF>();
        w->show();
    }
    void TearDown() override {
        // The window goes first, while the dialogs it may call still exist. The file context
        // outlives the window, so it is cleared to keep one test's recode table out of the next.
        w.reset();
        SetShellDialogs(nullptr);
        TxFileCtx() = {};
    }

    void Open(const std::string& file) {
        // The answer has to be queued first, since the action asks for the name while it runs.
        dialogs.OpenNames.push_back(file);
        w->Otevrit1->trigger();
    }
    std::string Text(const QLabel* l) const { return l->text().toStdString(); }

    // Declared first, so it is built before any widget and destroyed after them all.
    TWidgetTestApp app;
    TTempDirGuard temp;
    TScriptedDialogs dialogs;
    std::string lines;
    std::unique_ptr<TCtiTxtF> w;
};

TEST_F(CtiTxtWindow, AFileShowsItsLinesAndTheStatusFollowsTheSelection) {
    EXPECT_EQ(w->windowTitle().toStdString(), "") << "no file, no name";
    EXPECT_EQ(Text(w->Panel2), " Řádků: 0");
    EXPECT_EQ(Text(w->Panel3), "Vyberte soubor");
    EXPECT_TRUE(w->ntb->isHidden());
    EXPECT_FALSE(w->Hledej1->isEnabled());
    EXPECT_FALSE(w->VlozDoSchranky1->isEnabled());
    EXPECT_FALSE(w->Fonty->menuAction()->isVisible());
    EXPECT_FALSE(w->ZahlaviStranky1->menuAction()->isVisible());

    Open(lines);
    EXPECT_EQ(dialogs.Shown.back(), "Soubor pro tisk");
    EXPECT_EQ(Text(w->Panel2), " Řádků: 100");
    EXPECT_FALSE(w->ntb->isHidden());
    EXPECT_EQ(w->LstGrid->RowCount(), 100);
    EXPECT_EQ(w->ss->GetLine(100), "Řádek 100");
    EXPECT_EQ(w->windowTitle().toStdString(), lines);
    EXPECT_TRUE(w->Hledej1->isEnabled());
    EXPECT_TRUE(w->Fonty->menuAction()->isVisible());
    EXPECT_FALSE(w->ZahlaviStranky1->menuAction()->isEnabled()) << "until the header is on";
    w->VyberRadek(41);
    EXPECT_EQ(Text(w->Panel3), "     42  Označeno 0 ");
    EXPECT_EQ(w->FindLine, 42);
    // A click on the third row shown selects it: the status and the search follow.
    const int32_t row = w->LstGrid->TopRow() + 2;
    // The click lands 5 pixels inside the cell and at half its height, clear of the borders.
    const platform::TRect cell = w->LstGrid->CellRect(0, row);
    const int32_t x = cell.Left + 5, y = (cell.Top + cell.Bottom) / 2;
    w->LstGrid->MouseDown(platform::mbLeft, {}, x, y);
    w->LstGrid->MouseUp(platform::mbLeft, {}, x, y);
    EXPECT_EQ(Text(w->Panel3), platform::Format(" %6d  Označeno 1 ", {row + 1}));
    EXPECT_EQ(w->FindLine, row + 1);
    EXPECT_TRUE(w->LstGrid->GetSelectRow(row));
    // "Vypnuta" works on the open file at once.
    w->Diakritika1->trigger();
    EXPECT_EQ(w->ss->GetLine(3), "Radek 3 hledany");
    w->Diakritika1->trigger();
    EXPECT_EQ(w->ss->GetLine(3), "Řádek 3 hledaný");

    // A file that cannot be opened also drops the one open before it, and the window returns to
    // its starting state.
    Open(temp.Root.Path + "/none.txt");
    EXPECT_FALSE(dialogs.Shown.back().empty()) << "the file stream's error";
    EXPECT_FALSE(w->ss);
    EXPECT_TRUE(w->ntb->isHidden());
    EXPECT_EQ(Text(w->Panel3), "Vyberte soubor");

    // An empty optional is the scripted form of a cancelled dialog.
    dialogs.OpenNames.push_back(std::nullopt);
    w->Otevrit1->trigger();
    EXPECT_FALSE(w->isVisible()) << "a cancelled open closes the window";
}

TEST_F(CtiTxtWindow, SearchStartsAfterTheSelectionAndOverTheTopAfterTheEnd) {
    Open(lines);
    w->VyberRadek(4); // line 5: the hits are lines 3 and 6
    w->Hledej1->trigger();
    TdlgFind* find = w->findChild<TdlgFind*>();
    ASSERT_TRUE(find);
    EXPECT_EQ(w->FindLine, 0) << "a new search starts at the top";
    w->VyberRadek(4);
    find->cbFindText->setEditText("HLEDANÝ");
    const struct {
        int32_t Line;  // found, 0: the end was passed
        int32_t Row;   // the row selected then
    } steps[] = {{6, 5}, {0, 5}, {3, 2}};
    for (const auto& s : steps) {
        dialogs.Shown.clear();
        find->accept();
        EXPECT_EQ(w->FindLine, s.Line);
        EXPECT_EQ(w->LstGrid->Selection().Top, s.Row);
        EXPECT_EQ(dialogs.Shown, s.Line ? std::vector<std::string>{}
                                        : std::vector<std::string>{"HLEDANÝ\nDalší nenalezen"});
    }
    EXPECT_TRUE(find->isVisible());
    w->VyberRadek(4);
    find->cbFindText->setEditText("");
    find->accept();
    EXPECT_EQ(dialogs.Shown.back(), "\nDalší nenalezen") << "nothing matches an empty text";
    EXPECT_EQ(w->FindLine, 0);
}

// "ž" of CP852 is "Ô" of Kamenický and "č" of CP852 is "ť" of Kamenický: each DOS code page reads as itself.
TEST_F(CtiTxtWindow, DosLettersAreRecodedForTheGridAndTheClipboard) {
    const std::string sarka = "Šárka řeší Údolí " + Kun;
    const std::string dos = temp.Root.Write("dos.txt", Utf8ToCodePageEx(TCodePage::Cp852, sarka + "\r\n", '?'));
    const std::string kam = temp.Root.Write("kam.txt", Utf8ToCodePageEx(TCodePage::Kamenicky, Kun + "\r\n", '?'));
    const struct {
        // A reference, so the file names above must live as long as this table.
        const std::string& File;
        QAction* Item;
        bool Plain; // "Vypnuta"
        std::string Line;
    } cases[] = {
        {dos, w->Cestina2, false, sarka},
        {dos, w->Cestina2, true, "Sarka resi Udoli Prilis zlutoucky kun"},
        {kam, w->Cestina3, false, Kun},
        {kam, w->Cestina3, true, "Prilis zlutoucky kun"},
        {kam, w->Cestina1, false,
         CodePageToUtf8(TCodePage::Cp1250, Utf8ToCodePageEx(TCodePage::Kamenicky, Kun, '?'))},
    };
    for (const auto& c : cases) {
        // Triggering flips the mark, so it is done only when the state differs from the one the
        // case needs.
        if (w->Diakritika1->isChecked() != c.Plain)
            w->Diakritika1->trigger();
        Open(c.File);
        // The code page is chosen after the file is open, so the line read next shows that the
        // choice applies to an open file.
        c.Item->trigger();
        EXPECT_TRUE(c.Item->isChecked());
        EXPECT_EQ(w->ss->GetLine(1), c.Line);
        w->LstGrid->SetSelectRow(0, true);
        w->VlozDoSchranky1->trigger();
        // The marked row is copied as the grid shows it, recoded and with its own CR LF.
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.Line + "\r\n");
    }
    EXPECT_EQ(TxFileCtx().LstTxtRecodeTable, nullptr) << "CP1250 reads as it stands";
}

TEST_F(CtiTxtWindow, CheckMarksAndTheFontComeBackButTheTableDoesNot) {
    QFont f("DejaVu Sans Mono", 14);
    // Stands in for the font dialog and checks that the window asks for a fixed-pitch font.
    w->ChooseFont = [&f](const QFont&, bool fixed) -> std::optional<QFont> {
        EXPECT_TRUE(fixed);
        return f;
    };
    Open(lines);
    w->Neproporcionalni1->trigger();
    w->Cestina2->trigger();
    w->Diakritika1->trigger();
    // The column width follows the font size: 14 points times 128 is 1792.
    EXPECT_EQ(w->LstGrid->DefaultColWidth(), 14 * 128);
    w->Konec1->trigger();
    // Clears what the first window left, so a table found at the end could only come from the
    // second window.
    TxFileCtx() = {};

    // A second window on the same ini file reads back what the first one saved.
    TCtiTxtF again;
    EXPECT_TRUE(again.Cestina2->isChecked());
    EXPECT_FALSE(again.Cestina1->isChecked());
    EXPECT_TRUE(again.Diakritika1->isChecked());
    EXPECT_EQ(again.LstGrid->font().family(), f.family());
    EXPECT_EQ(again.LstGrid->font().pointSize(), 14);
    EXPECT_EQ(TxFileCtx().LstTxtRecodeTable, nullptr);
}

TEST_F(CtiTxtWindow, PrintSettingsCountLinesAndPagesOnTheDefaultPage) {
    Open(lines);
    w->ntb->setCurrentWidget(w->tsNastaveni);
    // No printer: A4 at 300 dpi, 3285 pixels high less the margins 15 + 5 mm; a 10-point line is 56 pixels.
    EXPECT_EQ(w->windowTitle().toStdString(), "PDF");
    EXPECT_EQ(w->VyskaRad, 56);
    // 3285 pixels less 20 mm, about 236, leave 3049. That holds 54 whole lines of 56 pixels, and
    // one is kept back, which gives 53. The 100 lines then need 2 pages.
    EXPECT_EQ(Text(w->lbRadku), "Řádků na stránce (max 53)");
    EXPECT_EQ(w->SeRadku->value(), 53);
    EXPECT_EQ(Text(w->lbVsechny), "Vše    2");
    EXPECT_EQ(Text(w->lbOznacene), "Výběr  0");
    w->SeRadku->setValue(0);
    EXPECT_EQ(w->SeRadku->value(), 1) << "a page never takes less than one line";
    EXPECT_EQ(Text(w->lbVsechny), "Vše    100");

    EXPECT_FALSE(w->MeZahlavi->isEnabled());
    w->CbZahlavi->click();
    EXPECT_TRUE(w->MeZahlavi->isEnabled());
    EXPECT_TRUE(w->ZahlaviStranky1->menuAction()->isEnabled());
    // A line end closes a line and does not begin another, so "Strana #\n" is one line and "\n" is
    // one empty line. The used count is cut to 15, and to 3 when the page has 5 lines.
    const struct {
        const char* Memo;
        int32_t Lines;  // as the memo counts them
        int32_t SeRadku;
        int32_t Used;   // header lines printed
    } cases[] = {
        {"", 0, 40, 0},
        {"Strana #\n", 1, 40, 1},
        {"\n", 1, 40, 1},
        {"a\nb", 2, 40, 2},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16", 16, 40, 15},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16", 16, 5, 3},
    };
    for (const auto& c : cases) {
        w->MeZahlavi->setPlainText(c.Memo);
        w->SeRadku->setValue(c.SeRadku);
        EXPECT_EQ(w->RadkyZahlavi().size(), size_t(c.Lines)) << c.Memo;
        EXPECT_EQ(w->PocetRadkuZahlavi(), c.Used) << c.Memo;
    }
    // Typing stops at 800 characters.
    w->MeZahlavi->setPlainText(QString(790, 'x'));
    // An insertion through the document's cursor stands for typing. With 790 characters present,
    // 10 of the 20 new ones still fit.
    QTextCursor typing(w->MeZahlavi->document());
    typing.movePosition(QTextCursor::End);
    typing.insertText(QString(20, 'y'));
    EXPECT_EQ(w->MeZahlavi->toPlainText(), QString(790, 'x') + QString(10, 'y'));
}

TEST_F(CtiTxtWindow, HeaderFilesAreAnsiWithCrLfAndUtf8WhenTheCodePageCannotHoldThem) {
    Open(lines);
    // The last line gets its CR LF even when the memo does not end with one. Σ does not fit the
    // ANSI code page, so that file is written as UTF-8 with a byte order mark.
    const struct {
        const char* Memo;
        std::string Bytes;
    } cases[] = {
        {"Strana #\nČást ř", Utf8ToAnsi("Strana #\r\nČást ř\r\n")},
        {"Σ #", "\xEF\xBB\xBFΣ #\r\n"},
        {"Strana #\n\n", "Strana #\r\n\r\n"},
        {"\n", "\r\n"},
    };
    for (const auto& c : cases) {
        const std::string file = temp.Root.Path + "/hlavicka.zah";
        w->MeZahlavi->setPlainText(QString::fromUtf8(c.Memo));
        // Lines are compared instead of the memo's raw text, which can gain a line end at its
        // close when the file is loaded.
        const std::vector<std::string> saved = w->RadkyZahlavi();
        dialogs.SaveNames.push_back(file);
        w->Ulozit1->trigger();
        EXPECT_EQ(dialogs.SaveSpecs.back().DefaultExt, "ZAH");
        EXPECT_EQ(TTestDir::Read(file), c.Bytes);
        // Emptied so that the lines compared below must come from the file.
        w->MeZahlavi->clear();
        dialogs.OpenNames.push_back(file);
        w->Nacist1->trigger();
        EXPECT_EQ(dialogs.Shown.back(), "Záhlaví tiskové stránky");
        EXPECT_EQ(w->RadkyZahlavi(), saved) << "the same header lines come back";
    }
    // The memo's limit is the typing's: a longer file loads whole.
    const std::string file = temp.Root.Write("dlouha.zah", std::string(900, 'x') + "\r\n");
    dialogs.OpenNames.push_back(file);
    w->Nacist1->trigger();
    // 900 letters and the line end, which the memo holds as one character.
    EXPECT_EQ(w->MeZahlavi->toPlainText().size(), 901);
    QTextCursor end(w->MeZahlavi->document());
    end.movePosition(QTextCursor::End);
    end.insertText("y");
    EXPECT_EQ(w->MeZahlavi->toPlainText().size(), 901) << "a typed letter over the limit is refused";
    // Deleting is allowed even while the text stays over the limit.
    end.deletePreviousChar();
    EXPECT_EQ(w->MeZahlavi->toPlainText().size(), 900) << "what was there stays";
}

// Adds a print dialog that needs no user: it notes the last page offered, points the job at Pdf
// and returns Volba. An empty Volba means the dialog was cancelled.
class CtiTxtPrint : public CtiTxtWindow {
protected:
    void SetUp() override {
        CtiTxtWindow::SetUp();
        // Captures the fixture and not the values, so a test can change Pdf or Volba between two
        // prints. A window built later in a test does not have this hook.
        w->PrintDialog = [this](QPrinter& job, int32_t lastPage) -> std::optional<TTiskVolba> {
            LastPage = lastPage;
            job.setOutputFileName(QString::fromStdString(Pdf));
            return Volba;
        };
    }
    void Header(const char* text, int32_t first, int32_t lines) {
        w->ntb->setCurrentWidget(w->tsNastaveni);
        // A click flips the box, so a second call of Header in one test switches the header off
        // again.
        w->CbZahlavi->click();
        w->MeZahlavi->setPlainText(text);
        w->SePocCis->setValue(first);
        w->SeRadku->setValue(lines);
    }

    // Can use temp here because the base class members are already built.
    std::string Pdf = temp.Root.Path + "/tisk.pdf";
    std::optional<TTiskVolba> Volba = TTiskVolba{};
    int32_t LastPage = 0;
};

TEST_F(CtiTxtPrint, SheetsCarryTheNumberedHeaderAndTheLinesInOrder) {
    AssertPopplerTools();
    if (HasFatalFailure())
        return;
    Open(lines);
    Header("Strana #", 1, 40);
    w->BtnTisk->click();
    EXPECT_EQ(LastPage, 3);
    std::string info = RunTool("pdfinfo " + Pdf);
    // pdfinfo pads its columns with blanks. Without them the search does not depend on the column
    // width.
    std::erase(info, ' ');
    EXPECT_NE(info.find("Pages:3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const auto pages = PdfPages(Pdf);
    ASSERT_EQ(pages.size(), 3u);
    for (size_t p = 0; p < pages.size(); ++p) {
        // The header and 40 lines make 41 rows. The third page has the header and the last 20
        // lines.
        ASSERT_EQ(pages[p].size(), p < 2 ? 41u : 21u) << p;
        EXPECT_EQ(pages[p][0], "Strana " + std::to_string(p + 1));
        for (size_t i = 1; i < pages[p].size(); ++i)
            EXPECT_EQ(pages[p][i], w->ss->GetLine(int32_t(p * 40 + i)));
    }

    // The selection prints only its lines; the dialog still counts the pages of all.
    for (int32_t row = 40; row < 45; ++row)
        w->LstGrid->SetSelectRow(row, true);
    Volba->Vyber = true;
    w->BtnTisk->click();
    EXPECT_EQ(LastPage, 3);
    EXPECT_EQ(PdfPages(Pdf), (std::vector<std::vector<std::string>>{
                                 {"Strana 1", "Řádek 41", "Řádek 42", "Řádek 43", "Řádek 44", "Řádek 45"}}));

    // Pages 3 to 4 of a file numbered from 0: the first printed sheet is "0"; nothing when cancelled.
    Volba = TTiskVolba{false, TTxtRozsah{3, 4}};
    Header("Strana #", 0, 40);
    // The second Header call has just clicked the box off, so it is set on directly.
    w->CbZahlavi->setChecked(true);
    w->BtnTisk->click();
    // The file has 3 pages, so page 3 is the one sheet within the range 3 to 4.
    ASSERT_EQ(PdfPages(Pdf).size(), 1u);
    EXPECT_EQ(PdfPages(Pdf)[0][0], "Strana 0");
    // The PDF of the job before is removed, or its presence would look like a print despite the
    // cancel.
    std::filesystem::remove(Pdf);
    Volba.reset();
    w->BtnTisk->click();
    EXPECT_FALSE(std::filesystem::exists(Pdf));

    Volba = TTiskVolba{};
    // The folder does not exist, so the job cannot create its file.
    Pdf = temp.Root.Path + "/none/tisk.pdf";
    w->BtnTisk->click();
    EXPECT_EQ(dialogs.Shown.back(), "Tisk se nezdařil") << "a job the printer refuses";
}

TEST_F(CtiTxtPrint, DosLettersReachThePaperAndALongLineRunsPastTheEdgeUncut) {
    AssertPopplerTools();
    if (HasFatalFailure())
        return;
    // Far wider than the page, with an ending that contains no W, so any part of the tail in the
    // extracted text would be noticed.
    const std::string longLine = std::string(300, 'W') + "KONEC";
    const std::pair<TCodePage, QAction*> dos[] = {{TCodePage::Kamenicky, w->Cestina3},
                                                  {TCodePage::Cp852, w->Cestina2}};
    for (const auto& [cp, item] : dos) {
        Open(temp.Root.Write("dos.txt", Utf8ToCodePageEx(cp, Kun + "\r\n" + longLine + "\r\n", '?')));
        item->trigger();
        w->ntb->setCurrentWidget(w->tsNastaveni);
        w->BtnTisk->click();
        const auto pages = PdfPages(Pdf);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0][0], Kun) << item->text().toStdString();
        ASSERT_EQ(pages[0].size(), 2u) << "no part of the long line wrapped onto a line of its own";
        EXPECT_EQ(pages[0][1].find_first_not_of('W'), std::string::npos)
            << "the text beyond the page is not kept";
    }

    // The PDF keeps no glyph outside its page: the same sheet drawn twice as wide shows the tail's ink.
    struct TA4 : platform::TDeviceCaps {
        int32_t GetDeviceCaps(int32_t i) const override {
            // Gives the resolution and 0 for all else, so the margins come out as plain
            // millimetres: 15 mm is 177 pixels and 20 mm is 236.
            return i == platform::LOGPIXELSX || i == platform::LOGPIXELSY ? 300 : 0;
        }
    } caps;
    const TTiskMira m = w->MiraTisku(caps);
    EXPECT_EQ(m.Top, 177);
    EXPECT_EQ(m.Left, 236);
    EXPECT_EQ(m.VyskaRad, 56);
    // The width of A4, 210 mm, at 300 dpi.
    const int32_t width = 2480;
    QImage sheet(2 * width, 600, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&sheet);
        w->KresliList(p, TTxtList{{}, {2}}, m);
    }
    int32_t inkBeyond = 0, firstInk = -1;
    // Columns run in the outer loop, so the first dark pixel met is the leftmost one.
    for (int32_t x = 0; x < sheet.width(); ++x)
        for (int32_t y = m.Top; y < m.Top + m.VyskaRad; ++y)
            if (qGray(sheet.pixel(x, y)) < 128) {
                inkBeyond += x >= width;
                if (firstInk < 0)
                    firstInk = x;
            }
    EXPECT_GT(inkBeyond, 0);
    EXPECT_GE(firstInk, m.Left) << "the line starts at the left margin";
    // A few pixels are allowed because a glyph's ink need not begin exactly at its origin.
    EXPECT_LT(firstInk, m.Left + 8);
}

TEST_F(CtiTxtPrint, ThePrinterHandlesAreAskedForOnceAndKept) {
    const auto kept = CurrentPrinterSource();
    int asked = 0;
    // Counts how often the printer is asked for. It refers to a local variable, so the kept source
    // must be back before the test ends.
    CurrentPrinterSource() = [&asked] {
        ++asked;
        TCurrentPrinter p;
        p.Device = p.DevMode.DeviceName = "Tiskarna";
        return std::optional<TCurrentPrinter>(p);
    };
    // The window from SetUp was built under the old source, so a new one is made to have all its
    // requests counted.
    w = std::make_unique<TCtiTxtF>();
    w->show();
    Open(lines);
    w->SpocitejStranku();
    w->SpocitejStranku();
    // Restored ahead of the ASSERT lines, which leave the test at once when they fail.
    CurrentPrinterSource() = kept;
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(w->DevMode);
    EXPECT_EQ(w->DevMode->DeviceName, "Tiskarna");
    ASSERT_TRUE(w->DevNames);
    EXPECT_EQ(w->DevNames->size(), DevNamesSize({"Tiskarna", "", "", {}}));
}

TEST_F(CtiTxtPrint, TheDialogsChoiceAndTheProgramsPrinterMakeTheJob) {
    QPrinter job(QPrinter::HighResolution);
    job.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog d(&job);
    d.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection);
    d.setMinMax(1, 5);
    // Builds the page set that the job carries. The kind of range comes from the dialog and the
    // page numbers from the job.
    const auto pages = [](std::initializer_list<std::pair<int, int>> ranges) {
        QPageRanges r;
        for (const auto& [from, to] : ranges)
            r.addRange(from, to);
        return r;
    };
    const struct {
        QAbstractPrintDialog::PrintRange Range;
        QPageRanges Pages;
        bool Vyber;
        std::optional<std::pair<int32_t, int32_t>> Rozsah; // none: all pages
    } cases[] = {
        {QAbstractPrintDialog::AllPages, {}, false, std::nullopt},
        {QAbstractPrintDialog::Selection, {}, true, std::nullopt},
        {QAbstractPrintDialog::PageRange, pages({{2, 4}}), false, std::pair{2, 4}},
        {QAbstractPrintDialog::PageRange, pages({{2, 3}, {4, 4}}), false, std::pair{2, 4}},
    };
    for (const auto& c : cases) {
        d.setPrintRange(c.Range);
        job.setPageRanges(c.Pages);
        const TTiskVolba v = VolbaTisku(d, job);
        EXPECT_EQ(v.Vyber, c.Vyber);
        ASSERT_EQ(v.Rozsah.has_value(), c.Rozsah.has_value());
        if (c.Rozsah) {
            EXPECT_EQ(std::pair(v.Rozsah->Od, v.Rozsah->Do), *c.Rozsah);
        }
    }
    d.setPrintRange(QAbstractPrintDialog::PageRange);
    // Page 2 is missing between them, and one Od to Do pair cannot express that.
    job.setPageRanges(pages({{1, 1}, {3, 3}}));
    EXPECT_THROW(VolbaTisku(d, job), platform::Exception) << "pages with a gap between them";

    // The program's printer writing a PDF, set up for landscape and two copies: the job keeps its file, page
    // and copies, and the window's lines per page follow the shorter page.
    Open(lines);
    w->ntb->setCurrentWidget(w->tsNastaveni);
    // Read before the landscape printer is set, for the comparison below.
    const int32_t portrait = w->MaxRad;
    auto q = std::make_unique<QPrinter>(QPrinter::HighResolution);
    q->setOutputFormat(QPrinter::PdfFormat);
    q->setOutputFileName(QString::fromStdString(Pdf));
    q->setPageSize(QPageSize(QPageSize::A4));
    platform::TQtPrinterDevice prn(std::move(q), 300);
    // Two copies, landscape, on A4.
    prn.Choose({"", 2, true, "A4"});
    // Only the address is handed over and prn is a local object, so the printer is set to null
    // before the test returns.
    platform::SetPrinter(&prn);
    const std::unique_ptr<QPrinter> uloha = platform::NewJobPrinter();
    EXPECT_EQ(uloha->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(uloha->outputFileName().toStdString(), Pdf);
    EXPECT_EQ(uloha->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(uloha->copyCount(), 2);
    w->SpocitejStranku();
    EXPECT_LT(w->MaxRad, portrait);
    auto bezSouboru = std::make_unique<QPrinter>(QPrinter::HighResolution);
    bezSouboru->setOutputFormat(QPrinter::PdfFormat);
    platform::TQtPrinterDevice pdf(std::move(bezSouboru), 300);
    platform::SetPrinter(&pdf);
    EXPECT_EQ(platform::NewJobPrinter()->outputFormat(), QPrinter::PdfFormat) << "a PDF printer without its file yet";
    // sendEvent delivers at once and does not take ownership, so an event on the stack will do.
    QEvent activate(QEvent::WindowActivate); // the window reads the printer again
    QCoreApplication::sendEvent(&*w, &activate);
    EXPECT_EQ(w->windowTitle().toStdString(), "PDF") << "a printer that is no system one";
    platform::SetPrinter(nullptr);
}

} // namespace
} // namespace tarvo
