/*
 * Checks the text editor window TFEditLyx together with the helpers beneath it: decoding and
 * encoding, backup names, margin arithmetic, key bindings and highlighters. The helpers are called
 * directly, while the window tests run on a fixture that puts the settings file into a temporary
 * folder and replaces the dialogs with TScript or a struct derived from it. Answers are taken from
 * queues and the questions recorded, so both the path taken and the number of questions can be
 * checked. The scripted dialogs must be installed before the command that asks. Where settings are
 * stored, a second window on the same settings file shows what the first one left.
 */
#include "jobs/DatEditLyx.h"
#include "jobs/DatEditLyx_Soubor.h"
#include "jobs/EdDialogs.h"
#include "jobs/EdHighlighters.h"
#include "jobs/EdSearch.h"
#include "jobs/KeyBindingDialog.h"
#include "jobs/OptionsDialog.h"
#include "jobs/tests/OnDialog.h"
#include "jobs/TextEditor.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/qt/tests/QtTestApp.h"

#include "foundation/tests/TestFolders.h"
#include "platform/IniFile.h"
#include "platform/testsupport/TestFiles.h" // RunTool

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QStatusBar>
#include <QToolBar>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <bitset>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

// Each case is decoded and encoded again without a change, so TEdTextFile has to carry more than
// the text: the encoding, the mark, the break of each line and whether the last line had one.
TEST(DatEditLyx, EncodingsAreReadAndWrittenBackAsTheyWere) {
    struct Case {
        const char* what;
        std::string bytes;
        TSynEncoding encoding;
        const char* text;
    };
    // Texts with zero bytes are given with an explicit length, since a plain literal would end at
    // the first zero. The overlong case, C1 8A, would be a two-byte form of "J"; UTF-8 forbids it,
    // so the bytes are read in the legacy code page.
    const Case cases[] = {
        {"UTF-16LE", std::string("\xFF\xFE" "a\0\r\0\n\0\x59\x01\0\0", 12).substr(0, 10), TSynEncoding::Utf16LE,
         "a\nř"},
        {"UTF-16BE", std::string("\xFE\xFF\0a\0\n\0b", 8), TSynEncoding::Utf16BE, "a\nb"},
        {"UTF-8 with a mark", "\xEF\xBB\xBFž\r\n", TSynEncoding::Utf8, "ž"},
        {"UTF-8", "a\nžluť\n", TSynEncoding::Utf8, "a\nžluť"},
        {"Windows-1250", "P\xF8\xEDli\x9A\r\nx", TSynEncoding::Ansi, "Příliš\nx"},
        {"plain ASCII: the legacy code page", "abc\r\n", TSynEncoding::Ansi, "abc"},
        {"an overlong form is not UTF-8", "\xC1\x8A", TSynEncoding::Ansi, "ÁŠ"},
        {"mixed line breaks each kept", "a\r\nb\nc\rd\n\r\n", TSynEncoding::Ansi, "a\nb\nc\nd\n"},
    };
    for (const auto& c : cases) {
        // Text uses "\n" for whatever break the file had and leaves out the final one: five breaks
        // in the mixed case give four "\n" in the text.
        const TEdTextFile f = DecodeTextFile(c.bytes);
        EXPECT_EQ(f.Encoding, c.encoding) << c.what;
        EXPECT_EQ(f.Text, c.text) << c.what;
        EXPECT_EQ(EncodeTextFile(f), c.bytes) << c.what << ": written back byte for byte";
    }
    EXPECT_STREQ(EncodingTag(TSynEncoding::Utf16LE), "  <UTF-16LE>");
    EXPECT_STREQ(EncodingTag(TSynEncoding::Ansi), "  <ANSI>");
    // A text that was not read from a file has no breaks to keep, so the line gets CR LF, the last
    // line included.
    TEdTextFile neu;
    neu.Text = "č";
    EXPECT_EQ(EncodeTextFile(neu), "\xE8\r\n") << "a new text in the legacy code page";
    // The lines "a" and "b" keep LF and CR LF. The added "c" has no break of its own and takes
    // that of the first line, LF.
    TEdTextFile mixed = DecodeTextFile("a\nb\r\n");
    mixed.Text += "\nc";
    EXPECT_EQ(EncodeTextFile(mixed), "a\nb\r\nc\n") << "an added line takes the first break";
}

// The first backup is DATA.BAK; when that exists and may not be replaced, a digit from 0 to 9 and
// then a letter is appended, and the first free name is used.
TEST(DatEditLyx, SavingMakesTheBackupByItsRules) {
    TTestDir dir;
    const std::string data = dir.Path + "/DATA.TXT";
    TEdTextFile f;
    f.Text = "novy";
    // Puts the old content back before each save, so every backup made here has to hold "stary",
    // whatever the previous save wrote.
    const auto save = [&](bool make, bool overwrite) {
        dir.Write("DATA.TXT", "stary\r\n");
        UlozTextSoubor(data, f, {make, overwrite});
        EXPECT_EQ(TTestDir::Read(data), "novy\r\n");
    };
    save(false, false);
    EXPECT_FALSE(std::filesystem::exists(dir.Path + "/DATA.BAK"));
    save(true, false);
    EXPECT_EQ(TTestDir::Read(dir.Path + "/DATA.BAK"), "stary\r\n");
    save(true, false);
    EXPECT_EQ(TTestDir::Read(dir.Path + "/DATA.BAK0"), "stary\r\n");
    // BAK and BAK0 exist from the saves above; filling 1 to 9 uses up the digits, so the next free
    // name ends in A.
    for (int i = 1; i <= 9; ++i)
        dir.Write("DATA.BAK" + std::to_string(i), "");
    save(true, false);
    EXPECT_EQ(TTestDir::Read(dir.Path + "/DATA.BAKA"), "stary\r\n");
    // Different content makes the replacement visible: without it the file would already hold
    // "stary" from the first backup.
    dir.Write("DATA.BAK", "jiny");
    save(true, true);
    EXPECT_EQ(TTestDir::Read(dir.Path + "/DATA.BAK"), "stary\r\n") << "replaced";
    // BAK, the ten digits and A are taken by now, so B is the next free one.
    EXPECT_EQ(VolneJmenoZalohy(dir.Path + "/DATA.BAK"), dir.Path + "/DATA.BAKB");
}

// The editor's boxes answered from a script.
struct TScript : TQtEdDialogs {
    // An empty queue answers Cancel, and an empty name queue returns an empty name, which counts
    // as a cancelled dialog. A question a test did not expect therefore stops the command instead
    // of letting it go on.
    std::deque<TEdAnswer> Answers;
    std::deque<std::string> SaveNames, OpenNames;
    std::vector<std::string> Asked, Shown;
    TEdAnswer YesNoCancel(const std::string&, const std::string& text) override {
        Asked.push_back(text);
        if (Answers.empty())
            return TEdAnswer::Cancel;
        const TEdAnswer a = Answers.front();
        Answers.pop_front();
        return a;
    }
    std::string SaveFileName(const std::string&, const std::string&) override {
        if (SaveNames.empty())
            return {};
        std::string n = SaveNames.front();
        SaveNames.pop_front();
        return n;
    }
    std::string OpenFileName(const std::string&) override {
        if (OpenNames.empty())
            return {};
        std::string n = OpenNames.front();
        OpenNames.pop_front();
        return n;
    }
    void ShowMessageCentred(const std::string& text) override { Shown.push_back(text); }
};

class DatEditWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Every window built in a test reads and writes this file. It lies in the test's own
        // folder, so a test starts from the defaults and sees stored settings only from its own
        // earlier windows.
        FilesCtx().CachedIniName = Dir.Path + "/tarvo.ini";
        SetEdDialogs(&Boxes);
    }
    void TearDown() override {
        // The editor code holds a plain pointer to the dialogs, so it is taken back before Boxes
        // is destroyed with the fixture.
        SetEdDialogs(nullptr);
        FilesCtx().CachedIniName.clear();
    }
    TTestDir Dir;
    TScript Boxes;
};

TEST_F(DatEditWindow, AFileComesBackAsItWasRead) {
    // The length is given because of the zero bytes, and the literal is split so that "a" and "b"
    // are not read as hex digits of the escape before them.
    const std::string bytes("\xFF\xFE" "a\0\r\0\n\0b\0\r\0\n\0", 14);
    const std::string data = Dir.Write("DATA.TXT", bytes);
    TFEditLyx w;
    EXPECT_EQ(w.windowTitle().toStdString(), "BEZNAZVU  <ANSI>");
    w.OpenFile(data);
    EXPECT_EQ(w.windowTitle().toStdString(), "DATA.TXT  <UTF-16LE>");
    EXPECT_EQ(w.Editor1->Text(), "a\nb");
    EXPECT_TRUE(w.UlozSoubor());
    EXPECT_EQ(TTestDir::Read(data), bytes) << "unchanged, byte for byte";
    EXPECT_EQ(TTestDir::Read(Dir.Path + "/DATA.BAK"), bytes) << "the backup of the defaults";
    EXPECT_TRUE(w.Ulozil);

    // A new text after it is in the legacy code page again.
    w.FileClose->trigger();
    // The encoding goes with the closed file. If UTF-16 stayed, the "č" below would not be saved
    // as the single byte E8.
    EXPECT_EQ(w.windowTitle().toStdString(), "BEZNAZVU  <ANSI>");
    EXPECT_EQ(w.StatusPanels[2]->text().toStdString(), "     0");
    w.Editor1->SetText("č");
    Boxes.SaveNames = {Dir.Path + "/NOVY.TXT"};
    EXPECT_TRUE(w.UlozJako());
    EXPECT_EQ(TTestDir::Read(Dir.Path + "/NOVY.TXT"), "\xE8\r\n");
    w.OpenFile(data);

    // A file that cannot be read: an empty unnamed text, nothing to write over it.
    EXPECT_ANY_THROW(w.OpenFile("/dev/null"));
    // DATA.TXT was open before the failed read. Had its name stayed, the next save would write the
    // empty text over it. The busy flag has to be cleared on the throwing path as well.
    EXPECT_EQ(w.Ed_SynSt.FileName, "");
    EXPECT_EQ(w.windowTitle().toStdString(), "BEZNAZVU  <ANSI>");
    EXPECT_EQ(w.Editor1->Text(), "");
    EXPECT_FALSE(w.EditorBusy);

    // A missing file: the message, the name kept, so that saving creates it.
    const std::string nove = Dir.Path + "/NOVE.TXT";
    w.OpenFile(nove);
    EXPECT_EQ(Boxes.Shown, (std::vector<std::string>{"Soubor " + nove + " nenalezen !"}));
    w.Editor1->SetText("x");
    EXPECT_TRUE(w.UlozSoubor());
    EXPECT_EQ(TTestDir::Read(nove), "x\r\n") << "a new text in the legacy code page";
}

TEST_F(DatEditWindow, SaveAsWritesOnlyUnderAnAcceptedName) {
    const std::string other = Dir.Write("JINY.TXT", "puvodni");
    TFEditLyx w;
    w.Editor1->SetText("text");
    // The flag is set by hand because the question about unsaved changes is asked for a modified
    // text and skipped for an unmodified one.
    w.Editor1->SetModified(true); // as typed
    Boxes.SaveNames = {other};
    // No leads back to the name dialog. SaveNames is empty by then, so that dialog counts as
    // cancelled and UlozJako returns false with the existing file untouched.
    Boxes.Answers = {TEdAnswer::No}; // then the second dialog is cancelled
    EXPECT_FALSE(w.UlozJako());
    EXPECT_EQ(Boxes.Asked, (std::vector<std::string>{"Soubor " + other + " již existuje! Chcete ho přepsat?"}));
    EXPECT_EQ(TTestDir::Read(other), "puvodni");

    // A write that fails leaves the text unnamed, so that the next save asks again.
    Boxes.SaveNames = {Dir.Path + "/chybi/NOVY.TXT"};
    EXPECT_FALSE(w.UlozJako());
    EXPECT_EQ(w.Ed_SynSt.FileName, "");
    EXPECT_EQ(w.windowTitle().toStdString(), "BEZNAZVU  <ANSI>");

    // The question about unsaved changes: a save that did not happen keeps the text.
    Boxes.Asked.clear();
    // Yes on an unnamed text goes on to the name dialog, which has no name queued and so is
    // cancelled. The save did not happen, and close() must refuse, or the text would be lost.
    Boxes.Answers = {TEdAnswer::Yes};
    EXPECT_FALSE(w.close()) << "stays open";
    EXPECT_EQ(Boxes.Asked, (std::vector<std::string>{"Uložit soubor:\nBEZNAZVU"}));
    EXPECT_EQ(w.Editor1->Text(), "text");
    Boxes.Answers = {TEdAnswer::Cancel};
    EXPECT_FALSE(w.close());
    Boxes.Answers = {TEdAnswer::No};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(w.Editor1->Text(), "") << "closing empties the text after the question";
}

TEST_F(DatEditWindow, OpeningAsksOnceAndTellsWhetherItOpened) {
    const std::string data = Dir.Write("DATA.TXT", "soubor\r\n");
    TFEditLyx w;
    w.Editor1->SetText("psany");
    w.Editor1->SetModified(true);
    Boxes.Answers = {TEdAnswer::Cancel};
    EXPECT_FALSE(w.OpenFile(data));
    EXPECT_EQ(w.Editor1->Text(), "psany");
    Boxes.Answers = {TEdAnswer::No};
    Boxes.OpenNames = {data};
    w.FileOpen->trigger();
    // One entry comes from OpenFile above and one from the menu command. Asking again after the
    // file was chosen would add a third entry, find the queue empty and cancel the opening.
    EXPECT_EQ(Boxes.Asked, (std::vector<std::string>(2, "Uložit soubor:\nBEZNAZVU"))) << "once per command";
    EXPECT_EQ(w.Editor1->Text(), "soubor");
    // An empty name means a new text and counts as opened.
    EXPECT_TRUE(w.OpenFile(""));
}

TEST_F(DatEditWindow, StatusTipsGoIntoTheLastPanel) {
    TFEditLyx w;
    w.show();
    // By default a status tip ends in QStatusBar::showMessage, which hides the ordinary widgets of
    // the bar while the message is shown. The tip is written into the last label instead, so the
    // panels stay visible.
    w.FileSave->showStatusText(&w);
    EXPECT_EQ(w.StatusPanels[6]->text().toStdString(), "Uložit");
    for (QLabel* panel : w.StatusPanels)
        EXPECT_TRUE(panel->isVisible()) << "not hidden by the tip";
}

TEST_F(DatEditWindow, FillingAColumnBlockIsOneUndoStep) {
    struct TFill : TScript {
        bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
            EXPECT_EQ(caption, "Vyplnění bloku");
            EXPECT_EQ(prompt, "Výplň:");
            EXPECT_EQ(value, "");
            value = "XYZW";
            return true;
        }
    } fill;
    // fill is declared before the window and so outlives it; TearDown then drops the pointer to
    // it.
    SetEdDialogs(&fill);
    TFEditLyx w;
    w.Editor1->SetText("ab\nabcdef");
    // With the history emptied, the single Undo below can take back nothing but the fill.
    w.Editor1->Document()->clearUndoRedoStacks();
    w.ColumnSelection->trigger();
    EXPECT_TRUE(w.ColumnSelection->isChecked());
    EXPECT_TRUE(w.mmFillBlock->isEnabled());
    // The block covers columns 3 to 5 of both lines, the end column 6 being excluded. The filling
    // "XYZW" is cut to that width of 3, so "cde" becomes "XYZ". The short first line is filled up
    // with a blank as far as column 6.
    w.Editor1->SetSelection({3, 1}, {6, 2});
    w.mmFillBlock->trigger();
    EXPECT_EQ(w.Editor1->Text(), "abXYZ \nabXYZf");
    EXPECT_TRUE(w.NormalSelection->isChecked());
    EXPECT_FALSE(w.mmFillBlock->isEnabled());
    w.Editor1->Undo();
    EXPECT_EQ(w.Editor1->Text(), "ab\nabcdef") << "one step";
}

// The last search is kept as text and kind together. After a regular expression, find next repeats
// the pattern; after a plain search it takes the selected text.
TEST_F(DatEditWindow, SearchesKeepARegularExpressionAndGoToALine) {
    struct TFind : TScript {
        TEdSearchRequest Request;
        std::vector<std::string> NotFoundTexts;
        std::string Typed;
        bool Hidden = true;
        // Stands in for the user: the prepared Request is copied out as if typed, and the hide
        // flag is recorded for the check of the switch.
        bool FindDialog(TEdSearchRequest& r, bool hide) override {
            Hidden = hide;
            r = Request;
            return true;
        }
        int32_t ReplaceDialog(TEdSearchRequest& r, bool) override {
            r = Request;
            return mrReplaceAll;
        }
        void NotFound(const std::string& text) override { NotFoundTexts.push_back(text); }
        bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
            EXPECT_EQ(caption + "/" + prompt, "Skok na řádek/Vložte číslo řádku");
            value = Typed;
            return true;
        }
    } boxes;
    SetEdDialogs(&boxes);
    TFEditLyx w;
    w.Editor1->SetText("a1 bb22\nccc333");
    boxes.Request = {"[0-9]+", "", true, 0};
    EXPECT_FALSE(w.EditFindNext->isEnabled()) << "nothing selected";
    w.EditFind->trigger();
    EXPECT_FALSE(boxes.Hidden) << "the switch is offered here";
    EXPECT_EQ(w.Editor1->SelText(), "1");
    EXPECT_TRUE(w.EditFindNext->isEnabled());
    // The selection is "1" after the first find. Taking it as the new text would search for "1",
    // which does not occur again, instead of finding "22" and "333".
    for (const char* next : {"22", "333"}) {
        w.EditFindNext->trigger();
        EXPECT_EQ(w.Editor1->SelText(), next) << "the pattern kept, not the selected text";
    }
    w.EditFindNext->trigger();
    EXPECT_EQ(boxes.NotFoundTexts, (std::vector<std::string>{"[0-9]+"}));
    EXPECT_FALSE(w.Editor1->SelAvail());
    EXPECT_EQ(w.Editor1->CaretXY(), (TBufferCoord{7, 2})) << "collapsed to the end of the last match";

    // A pattern that does not compile: its fault is shown and nothing is replaced.
    boxes.NotFoundTexts.clear();
    // The caret is put at the start so that the check after the failed replace can tell that it
    // did not move.
    w.Editor1->SetCaretXY({1, 1});
    boxes.Request = {"(a", "X", true, ssoReplace | ssoReplaceAll | ssoEntireScope};
    w.EditReplace->trigger();
    ASSERT_EQ(boxes.NotFoundTexts.size(), 1u);
    EXPECT_EQ(boxes.NotFoundTexts[0].rfind("(a\n", 0), 0u) << boxes.NotFoundTexts[0];
    // The prefix "(a\n" is 3 characters long, so a greater size proves that some text follows the
    // pattern.
    EXPECT_GT(boxes.NotFoundTexts[0].size(), 3u) << "a line naming the fault";
    EXPECT_EQ(w.Editor1->Text(), "a1 bb22\nccc333");
    EXPECT_EQ(w.Editor1->CaretXY(), (TBufferCoord{1, 1}));

    // A plain find next takes the selection as its text.
    boxes.Request = {"zz", "", false, 0};
    w.EditFind->trigger();
    // Selects the second "c" of "ccc333". Find next looks for "c" behind it, finds the third one
    // in column 3 and leaves the caret after it, in column 4.
    w.Editor1->SetSelection({2, 2}, {3, 2});
    w.EditFindNext->trigger();
    EXPECT_EQ(w.FFindStr, "c");
    EXPECT_EQ(w.Editor1->CaretXY(), (TBufferCoord{4, 2}));

    // A valid line number puts the caret into column 1, whatever column it had before.
    boxes.Typed = "2";
    w.Editor1->SetCaretXY({3, 1});
    w.EditGotoLine->trigger();
    EXPECT_EQ(w.Editor1->CaretXY(), (TBufferCoord{1, 2}));
    boxes.Typed = "x";
    w.EditGotoLine->trigger();
    EXPECT_EQ(w.Editor1->CaretXY(), (TBufferCoord{1, 2})) << "not a number: the caret stays";
}

TEST(DatEditLyx, APressInTheMarginIsLeftOfTheText) {
    // A margin of 30 pixels, characters of 8, lines of 16, not scrolled.
    const struct {
        int x, y;
        TBufferCoord at;
    } cases[] = {
        {0, 0, {-3, 1}},   // the margin's left edge
        {0, 20, {-3, 2}},  // the second line
        {29, 5, {1, 1}},   // just left of the text: 0.625 rounds up
        {24, 5, {0, 1}},   // -0.0: not left of it
        {20, 40, {-1, 3}}, // -0.5 rounds away from zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(GutterPressAt(c.x, c.y, 30, 8, 16, 1, 1), c.at) << c.x << "," << c.y;
    EXPECT_EQ(GutterPressAt(0, 0, 30, 8, 16, 1, 7).Line, 7) << "from the first shown line";
}

TEST_F(DatEditWindow, BookmarksToggleByMenuAndMarginAndMoveWithTheText) {
    TFEditLyx w;
    w.Editor1->SetText("prvni\ndruhy\ntreti");
    w.Editor1->SetGutterWidth(30);
    EXPECT_FALSE(w.mnJdiNaZalozku->menuAction()->isEnabled()) << "no bookmark yet";
    // Sends a press straight to the margin widget, one pixel below the top of the given line, so
    // the line is hit whatever the font's height.
    const auto press = [&](int x, int line) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, (line - 1) * w.Editor1->LineHeight() + 1),
                      QPointF(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.Editor1->GutterArea(), &e);
    };
    w.Editor1->SetCaretXY({4, 1});
    press(0, 2);
    TBufferCoord at;
    ASSERT_TRUE(w.Editor1->GetBookMark(0, at));
    EXPECT_EQ(at, (TBufferCoord{4, 2})) << "on the pressed line at the caret's column";
    EXPECT_TRUE(w.mnJdiNaZalozku->menuAction()->isEnabled());
    EXPECT_TRUE(w.JdiNaZalozku[0]->isVisible());
    EXPECT_FALSE(w.JdiNaZalozku[1]->isVisible()) << "only existing bookmarks";
    press(w.Editor1->GutterWidth() - 1, 2);
    EXPECT_TRUE(w.Editor1->GetBookMark(0, at)) << "just left of the text does nothing";
    press(0, 2);
    EXPECT_FALSE(w.Editor1->GetBookMark(0, at)) << "a second press removes it";
    EXPECT_FALSE(w.mnJdiNaZalozku->menuAction()->isEnabled());

    w.Editor1->SetCaretXY({2, 3});
    w.VytvorZalozku[2]->trigger();
    ASSERT_TRUE(w.Editor1->GetBookMark(2, at));
    EXPECT_EQ(at, (TBufferCoord{2, 3}));
    QTextCursor(w.Editor1->Document()).insertText("nova\n");
    w.Editor1->SetCaretXY({1, 1});
    w.JdiNaZalozku[2]->trigger();
    EXPECT_EQ(w.Editor1->CaretXY(), (TBufferCoord{2, 4})) << "moved with the inserted line";
    // The command sets or removes depending on the caret: the jump has just put it on the
    // bookmark's line, so this time the bookmark goes.
    w.VytvorZalozku[2]->trigger();
    EXPECT_FALSE(w.Editor1->GetBookMark(2, at)) << "on the caret's line: removed";
    EXPECT_EQ(w.VytvorZalozku[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_0));
    EXPECT_EQ(w.JdiNaZalozku[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
}

TEST_F(DatEditWindow, OpenFilePosPlacesTheCaretOrTheBookmarks) {
    std::string text;
    for (int i = 1; i <= 25; ++i)
        text += "radek cislo " + std::to_string(i) + "\r\n";
    const std::string data = Dir.Write("POS.TXT", text);
    TFEditLyx w;
    // The numbers are column and line, in that order. Without bookmarks the caret goes to exactly
    // that place.
    w.OpenFilePos(data, 7, 3, {}, "");
    EXPECT_EQ(w.Editor1->CaretXY(), (TBufferCoord{7, 3}));
    // The rightmost digit of the bit string is bit 0, so bookmarks 0 and 2 are set. The list holds
    // column and line pairs for the set bits in order: 5,10 goes to 0 and 1,20 to 2, and the unset
    // bit 1 uses up no pair.
    w.OpenFilePos(data, 7, 12, std::bitset<10>("0000000101"), "5,10,1,20");
    TBufferCoord at;
    ASSERT_TRUE(w.Editor1->GetBookMark(0, at));
    EXPECT_EQ(at, (TBufferCoord{5, 10}));
    ASSERT_TRUE(w.Editor1->GetBookMark(2, at));
    EXPECT_EQ(at, (TBufferCoord{1, 20}));
    EXPECT_FALSE(w.Editor1->GetBookMark(1, at));
    EXPECT_EQ(w.Editor1->CaretXY(), (TBufferCoord{1, 12})) << "the column where the opening put it";
    // Bits 0 and 1 are set, but after the pair 4,2 just "x" is left, so bookmark 1 gets no
    // position.
    w.OpenFilePos(data, 1, 1, std::bitset<10>("0000000011"), "4,2,x");
    EXPECT_TRUE(w.Editor1->GetBookMark(0, at));
    EXPECT_FALSE(w.Editor1->GetBookMark(1, at)) << "positions that run out place no more";
}

TEST_F(DatEditWindow, OptionsHaveDefaultsApplyOnOkAndAreWrittenOnAnyClose) {
    TFEditLyx w;
    // No settings file exists yet, so these are the built-in defaults.
    EXPECT_EQ(w.Editor1->MaxUndo(), 1024);
    EXPECT_EQ(w.Editor1->EditorFont().family().toStdString(), "Courier New");
    EXPECT_EQ(w.Editor1->EditorFont().pointSize(), 9);
    EXPECT_EQ(w.Editor1->GutterWidth(), 30);
    EXPECT_FALSE(w.Editor1->ShowLineNumbers());
    EXPECT_EQ(w.Editor1->TabWidth(), 2);
    EXPECT_EQ(w.MruLimit, 5);

    // Cancel leaves the editor as it was, the changes go to the settings file all the same.
    OnDialog<TdlgOption>([](TdlgOption& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Nastavení editoru");
        d.edtUndoCount->setValue(50);
        d.cbShowLineNumbers->setChecked(true);
        d.reject();
    });
    w.SetOptions->trigger();
    EXPECT_EQ(w.Editor1->MaxUndo(), 1024);
    EXPECT_FALSE(w.Editor1->ShowLineNumbers());
    EXPECT_EQ(w.MruLimit, 5);
    {
        // Read from the disk, not from the window, to tell what was stored apart from what was
        // applied.
        const platform::TMemIniFile ini(IniFileNameN());
        EXPECT_EQ(ini.ReadInteger("Ed_Editor", "MaxUndo", 0), 50);
        EXPECT_TRUE(ini.ReadBool("Ed_Gutter", "ShowLineNumbers", false));
        EXPECT_EQ(ini.ReadString("Ed_Editor", "CurrentLineColor", ""), "clYellow");
        EXPECT_EQ(ini.ReadString("Ed_Gutter", "GutterSize", ""), "30");
    }

    // OK applies at once, the recent-file limit and the key bindings too; opening resets the keys.
    OnDialog<TdlgOption>([&w](TdlgOption& d) {
        // The dialog starts from the editor's state: 50 was stored by the cancelled dialog, yet
        // 1024 is still in force and is what it shows.
        EXPECT_EQ(d.edtUndoCount->value(), 1024) << "taken from the editor on show";
        EXPECT_EQ(d.KeyCmdList->findItems("Uložit jako...", Qt::MatchExactly).value(0)->text(1).toStdString(),
                  "<none>");
        EXPECT_EQ(d.KeyCmdList->findItems("Uložit", Qt::MatchExactly).value(0)->text(1).toStdString(), "Ctrl+S");
        d.edtMRUCount->setValue(7);
        d.cbShowLineNumbers->setChecked(true);
        d.cbxGutterSize->setCurrentText("40");
        for (TEdKeyBinding& k : d.edtCode)
            if (k.Command == w.FileSave)
                k.Key = QKeySequence("Ctrl+U");
        d.accept();
    });
    w.SetOptions->trigger();
    EXPECT_TRUE(w.Editor1->ShowLineNumbers());
    EXPECT_EQ(w.Editor1->GutterWidth(), 40);
    EXPECT_EQ(w.MruLimit, 7);
    EXPECT_EQ(w.FileSave->shortcut(), QKeySequence("Ctrl+U"));
    w.OpenFile("");
    EXPECT_EQ(w.FileSave->shortcut(), QKeySequence("Ctrl+S"));

    // A gutter size that is not a whole number is the default.
    {
        // The file is changed behind the open windows. A window reads the settings when it is
        // built, so the effect is checked on a new one.
        platform::TMemIniFile ini(IniFileNameN());
        ini.WriteString("Ed_Gutter", "GutterSize", "široký");
        ini.UpdateFile();
    }
    TFEditLyx second;
    EXPECT_EQ(second.Editor1->GutterWidth(), 30);

    // A system colour, clNone or clDefault gives the key's default.
    {
        platform::TMemIniFile ini(IniFileNameN());
        ini.WriteString("Ed_Editor", "CurrentLineColor", "clWindow");
        ini.WriteString("Ed_Editor", "FontColor", "clNone");
        ini.WriteString("Ed_Editor", "BackColor", "clDefault");
        ini.WriteString("Ed_Editor", "BracketFGColor", "clWindowText");
        ini.UpdateFile();
    }
    TFEditLyx third;
    // Each of the four keys falls back to its own default: yellow for the current line, black text
    // on white, and red for the bracket.
    EXPECT_EQ(TdlgOption::Color(third.FOptions->cboCurrentLineColor), QColor(255, 255, 0));
    EXPECT_EQ(third.Editor1->FontColor(), QColor(0, 0, 0));
    EXPECT_EQ(third.Editor1->BackColor(), QColor(255, 255, 255));
    EXPECT_EQ(third.Ed_SynSt.FBracketFG, QColor(255, 0, 0));
}

TEST_F(DatEditWindow, AutosaveWritesAModifiedNamedTextWithoutABackup) {
    const std::string data = Dir.Write("AUTO.TXT", "a\r\n");
    TFEditLyx w;
    EXPECT_FALSE(w.FOptions->TimerAutoSave->isActive()) << "off by default";
    w.FOptions->chkAutosave->setChecked(true);
    EXPECT_TRUE(w.FOptions->TimerAutoSave->isActive());
    // The edit holds seconds and the timer milliseconds: the default of 60 is 60000, and 5 becomes
    // 5000.
    EXPECT_EQ(w.FOptions->TimerAutoSave->interval(), 60000);
    EXPECT_TRUE(w.FOptions->edtSaveSeconds->isEnabled());
    w.FOptions->edtSaveSeconds->setValue(5);
    EXPECT_EQ(w.FOptions->TimerAutoSave->interval(), 5000);

    // An edit through a cursor marks the document as modified, as typing does. The timer's handler
    // is called directly, so the test need not wait for it.
    QTextCursor(w.Editor1->Document()).insertText("x");
    w.FOptions->TimerAutoSaveTimer();
    EXPECT_TRUE(w.Editor1->Modified()) << "an unnamed text is not saved";
    // Without this, OpenFile would ask about the unsaved text, get Cancel from the empty queue and
    // leave the unnamed text open.
    w.Editor1->SetModified(false);
    w.OpenFile(data);
    w.FOptions->TimerAutoSaveTimer();
    EXPECT_EQ(TTestDir::Read(data), "a\r\n") << "unmodified: not written";
    QTextCursor(w.Editor1->Document()).insertText("b");
    {
        // The dialog lives only in this block; once it is destroyed, the same call below writes
        // the file.
        QDialog question;
        question.setWindowModality(Qt::ApplicationModal);
        question.show();
        w.FOptions->TimerAutoSaveTimer();
        EXPECT_EQ(TTestDir::Read(data), "a\r\n") << "not while a question is open";
    }
    w.FOptions->TimerAutoSaveTimer();
    // The cursor inserts at the start of the text, hence "ba".
    EXPECT_EQ(TTestDir::Read(data), "ba\r\n");
    EXPECT_FALSE(w.Editor1->Modified());
    // An ordinary save makes a backup by default, so its absence is particular to the autosave.
    EXPECT_FALSE(std::filesystem::exists(Dir.Path + "/AUTO.BAK"));
    w.FOptions->chkAutosave->setChecked(false);
    EXPECT_FALSE(w.FOptions->TimerAutoSave->isActive());
    EXPECT_FALSE(w.FOptions->edtSaveSeconds->isEnabled());
}

TEST(DatEditLyx, KeyBindingsAreEditedPerCommand) {
    QAction save(QString::fromUtf8("&Uložit")), open(QString::fromUtf8("&Otevřít..."));
    save.setShortcut(QKeySequence("Ctrl+S"));
    // A command without a shortcut still gets a row with an empty key, so it can be selected and
    // given one.
    const TEdKeyBindings first = KeyBindingsOf({&save, &open});
    ASSERT_EQ(first, (TEdKeyBindings{{&save, QKeySequence("Ctrl+S")}, {&open, {}}}));
    TKeyBindingDialog d(nullptr, first, first);
    EXPECT_EQ(d.windowTitle().toStdString(), "Horké klávesy");
    const auto rows = [&] {
        std::vector<std::string> r;
        for (int i = 0; i < d.KeyList->topLevelItemCount(); ++i)
            r.push_back((d.KeyList->topLevelItem(i)->text(0) + " " + d.KeyList->topLevelItem(i)->text(1)).toStdString());
        return r;
    };
    d.KeyList->setCurrentItem(d.KeyList->topLevelItem(1));
    d.Pridat(QKeySequence("Ctrl+O"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Uložit Ctrl+S", "Otevřít... Ctrl+O"})) << "the empty row taken";
    // Ctrl+S belongs to the other command. It is taken away there, where an empty row remains, and
    // put in a new row ahead of Ctrl+O, which becomes the current row that Upravit and Zrusit act
    // on next.
    d.Pridat(QKeySequence("Ctrl+S"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Uložit <none>", "Otevřít... Ctrl+S", "Otevřít... Ctrl+O"}))
        << "a shortcut does one thing";
    d.Upravit(QKeySequence("Ctrl+K"));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Uložit <none>", "Otevřít... Ctrl+K", "Otevřít... Ctrl+O"}));
    d.Zrusit();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Uložit <none>", "Otevřít... Ctrl+O"}));
    // Deleting everything leaves one empty row per command, so none disappears from the list.
    d.SmazatVse();
    EXPECT_EQ(rows(), (std::vector<std::string>{"Uložit <none>", "Otevřít... <none>"}));
    d.Obnovit();
    EXPECT_EQ(d.Keys(), first);
    d.KeyList->setCurrentItem(d.KeyList->topLevelItem(0));
    d.Pridat(QKeySequence("F2"));
    ApplyKeyBindings({&save, &open}, d.Keys());
    // The new key stands first. QAction treats the first shortcut in its list as the primary one,
    // the one a menu shows.
    EXPECT_EQ(save.shortcuts(), (QList<QKeySequence>{QKeySequence("F2"), QKeySequence("Ctrl+S")}));
    EXPECT_TRUE(open.shortcuts().isEmpty());
}

TEST(DatEditLyx, HighlightersAreChosenByExtensionAndSortTheirTokens) {
    const auto list = SeznamZvyraznovacu();
    std::vector<std::string> names;
    for (const auto& h : list)
        names.push_back(h->LanguageName());
    EXPECT_EQ(names, (std::vector<std::string>{"General", "HTML", "INI", "MS-DOS Batch", "ObjectPascal", "SQL"}));
    // General has no extensions and is left out of the filter, although it is in the list of
    // languages.
    EXPECT_EQ(FiltrZvyraznovacu(list),
              "HTML Document (*.htm,*.html)|*.htm;*.html|INI Files (*.ini)|*.ini|"
              "MS-DOS Batch Files (*.bat;*.cmd)|*.bat;*.cmd|"
              "Pascal Files (*.pas,*.pp,*.dpr,*.dpk,*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc|SQL Files (*.sql)|*.sql|");
    // The cases fix the rules: case is ignored (unit1.PAS), the whole extension has to match (.p
    // is not .pp), and a dot in a folder name gives no extension (/d.pas/bez).
    const struct {
        const char* file;
        const char* language; // empty: none
    } cases[] = {{"/d/DATA.TXT", ""},     {"/d/unit1.PAS", "ObjectPascal"}, {"/d/a.pp", "ObjectPascal"},
                 {"/d/a.p", ""},          {"/d/index.htm", "HTML"},         {"/d/run.cmd", "MS-DOS Batch"},
                 {"/d/q.sql", "SQL"},     {"/d/tarvo.ini", "INI"},          {"/d.pas/bez", ""}};
    for (const auto& c : cases) {
        const TEdHighlighter* h = ZvyrazneniProPriponu(list, c.file);
        EXPECT_EQ(h ? h->LanguageName() : "", c.language) << c.file;
    }
    EXPECT_EQ(ObecneZvyrazneni(list)->LanguageName(), "General");

    // The kinds by language: a bracket is a symbol only where the language has it as one.
    const auto kinds = [&](const char* language, const QString& line, int state = 0) {
        for (const auto& h : list)
            if (h->LanguageName() == language) {
                std::string s;
                for (TEdToken t : h->Tokens(line, state))
                    s += "_ikcsnyo"[int(t)];
                return s + "/" + std::to_string(state);
            }
        return std::string();
    };
    // "if" is a keyword, "f" and "x" are identifiers between bracket symbols, and "{ (a" is a
    // comment that stays open, which state 1 passes on.
    EXPECT_EQ(kinds("ObjectPascal", "if f(x) { (a"), "kk_iyiy_cccc/1");
    EXPECT_EQ(kinds("ObjectPascal", "a} 'x(' 12", 1), "cc_ssss_nn/0");
    EXPECT_EQ(kinds("ObjectPascal", "(*) (a"), "cccccc/2") << "\"(*)\" opens, it does not close";
    // State 2 is an open "(*" and state 1 an open "{". They are kept apart because each comment
    // ends at its own closing mark.
    EXPECT_EQ(kinds("ObjectPascal", "x *) (", 2), "cccc_y/0");
    EXPECT_EQ(kinds("SQL", "/*/ x"), "ccccc/1");
    EXPECT_EQ(kinds("HTML", "<b>(x)</b>"), "ykyiiiyyky/0");
    // The bracket counts as part of the word here, not as a symbol, so it is not a candidate for
    // matching.
    EXPECT_EQ(kinds("General", "f(a) 12"), "iiii_nn/0");
    EXPECT_EQ(kinds("SQL", "select /* ("), "kkkkkk_cccc/1");
    EXPECT_EQ(kinds("INI", "[Ed]"), "ykky/0");
    EXPECT_EQ(kinds("MS-DOS Batch", "rem (x)"), "ccccccc/0");
}

TEST_F(DatEditWindow, TheBracketAtTheCaretAndItsPartnerAreDrawnWhereTheLanguageHasThem) {
    // Counts the pixels of exactly the bracket background colour, so the check works on the drawn
    // picture and not on internal state.
    const auto silverIn = [](const QImage& img, const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += img.pixelColor(x, y) == QColor(192, 192, 192);
        return n;
    };
    // The same text is opened under two names. The .TXT file has no language and must stay without
    // marked brackets, the .pas file must have them.
    for (const char* name : {"DATA.TXT", "unit1.pas"}) {
        const std::string file = Dir.Write(name, "x := f(a[1]);\r\ny\r\n");
        TFEditLyx w;
        w.resize(500, 300);
        w.show();
        w.OpenFile(file);
        w.Editor1->SetCaretXY({7, 1}); // at "("
        // Offsets from 0 in "x := f(a[1]);": "(" is at 6 although the caret's column is 7, its
        // partner ")" is at 11 and "[" at 8.
        const int open = 6, close = 11;
        const QImage img = w.Editor1->TextArea()->grab().toImage();
        const QRect r1 = w.Editor1->CharRect(open), r2 = w.Editor1->CharRect(close);
        const bool pas = std::string(name) == "unit1.pas";
        // The glyph and its smoothed edges cover part of the cell, so a third of its area is
        // enough to count as marked.
        EXPECT_EQ(silverIn(img, r1) > r1.width() * r1.height() / 3, pas) << name;
        EXPECT_EQ(silverIn(img, r2) > r2.width() * r2.height() / 3, pas) << name;
        EXPECT_EQ(silverIn(img, w.Editor1->CharRect(8)), 0) << "the square bracket between them";
        // The caret's line on the current-line colour, the other line on the background.
        const QRect lineEnd = w.Editor1->CharRect(13).translated(40, 0);
        EXPECT_EQ(img.pixelColor(lineEnd.center()), QColor(255, 255, 0)) << name;
        EXPECT_EQ(img.pixelColor(lineEnd.center() + QPoint(0, w.Editor1->LineHeight())), QColor(255, 255, 255));
        if (pas) {
            QImage red = img.copy(r2);
            bool anyRed = false;
            for (int y = 0; y < red.height(); ++y)
                for (int x = 0; x < red.width(); ++x)
                    anyRed = anyRed || (red.pixelColor(x, y).red() > 200 && red.pixelColor(x, y).green() < 100);
            EXPECT_TRUE(anyRed) << "the partner in red";
            // The character at the caret is now ";", so the match must come from the ")" just
            // before it.
            w.Editor1->SetCaretXY({13, 1}); // after ")"
            const QImage after = w.Editor1->TextArea()->grab().toImage();
            EXPECT_GT(silverIn(after, r1), 0) << "the one before the caret counts too";
            w.FOptions->chkZavorky->setChecked(false);
            // Changing the check box alone does not reach the editor; the settings have to be
            // applied.
            w.FOptions->ApplyCurrentSettings();
            EXPECT_EQ(silverIn(w.Editor1->TextArea()->grab().toImage(), r1), 0) << "switched off";
        }
    }
}

TEST_F(DatEditWindow, PrintingPutsTheTitlePageCountAndPageNumberOnEveryPage) {
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += "radek " + std::to_string(i) + "\r\n";
    const std::string data = Dir.Write("DATA.TXT", text);
    struct TPrintBoxes : TScript {
        std::string Pdf;
        int Pages = 0;
        // Sends the output to a PDF file instead of a printer and notes the page count offered to
        // the user. The range left at from 1, to 0 prints all pages.
        bool PrintDialog(QPrinter& p, int pages, int& from, int& to) override {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(Pdf));
            Pages = pages;
            from = 1;
            to = 0;
            return true;
        }
        void PrintPreview(QPrinter& p, const std::function<void(QPrinter&)>& paint) override {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(Pdf + ".nahled.pdf"));
            paint(p);
        }
    } boxes;
    boxes.Pdf = Dir.Path + "/tisk.pdf";
    SetEdDialogs(&boxes);
    TFEditLyx w;
    EXPECT_FALSE(w.PrintSetup->isEnabled()) << "no printer set-up bound";
    w.OpenFile(data);
    w.Print->trigger();
    EXPECT_TRUE(w.PrintStatus->isVisible());
    // Printing runs in steps. The test drives them itself, and TiskKrok returns false when there
    // is nothing left to do, by which time the status window is closed.
    while (w.TiskKrok())
        EXPECT_TRUE(w.PrintStatusText->text().startsWith(QString::fromUtf8("Strana: ")));
    EXPECT_FALSE(w.PrintStatus->isVisible());

    // Reads the page count from the output of pdfinfo, 0 when the file could not be read; 6 is the
    // length of "Pages:".
    const auto pagesOf = [](const std::string& pdf) {
        const std::string info = RunTool("pdfinfo " + pdf);
        const size_t at = info.find("Pages:");
        return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
    };
    const int n = pagesOf(boxes.Pdf);
    // With a single page the checks of page numbers and totals below would prove little.
    ASSERT_GT(n, 1);
    EXPECT_EQ(n, boxes.Pages);
    const std::string all = RunTool("pdftotext -layout " + boxes.Pdf + " -");
    std::vector<std::string> pages;
    // pdftotext ends a page with a form feed, so splitting there gives one text per page.
    for (size_t from = 0, ff; (ff = all.find('\f', from)) != std::string::npos; from = ff + 1)
        pages.push_back(all.substr(from, ff - from));
    ASSERT_EQ(int(pages.size()), n);
    size_t last = 0;
    int line = 1;
    for (int k = 1; k <= n; ++k) {
        const std::string& page = pages[size_t(k - 1)];
        EXPECT_NE(page.find("Title :DATA.TXT"), std::string::npos) << k;
        EXPECT_NE(page.find("Celkem stránek :" + std::to_string(n)), std::string::npos) << k;
        EXPECT_NE(page.find("Strana :" + std::to_string(k)), std::string::npos) << k;
        EXPECT_NE(page.find("Datum tisku:"), std::string::npos) << k;
    }
    for (; line <= 200; ++line) {
        // The line break keeps "radek 1" from matching "radek 10", and searching from the last hit
        // fails if a line is missing or out of order.
        const size_t at = all.find("radek " + std::to_string(line) + "\n", last);
        ASSERT_NE(at, std::string::npos) << "line " << line << " in order";
        last = at;
    }

    // The cancel of the status window, or its Esc, stops the print and writes nothing.
    std::filesystem::remove(boxes.Pdf);
    for (int esc = 0; esc < 2; ++esc) {
        w.Print->trigger();
        EXPECT_FALSE(w.Print->isEnabled()) << "one print at a time";
        EXPECT_FALSE(w.PrintPreview->isEnabled());
        // One step is done before the cancel, so the test covers a print that has already begun,
        // not just one that was never started.
        EXPECT_TRUE(w.TiskKrok());
        if (esc)
            w.PrintStatus->reject();
        else
            w.PrintStatus->findChild<QPushButton*>()->click();
        EXPECT_FALSE(w.PrintStatus->isVisible());
        EXPECT_FALSE(w.TiskKrok());
        EXPECT_TRUE(w.Print->isEnabled());
        EXPECT_FALSE(std::filesystem::exists(boxes.Pdf)) << esc;
    }

    w.PrintPreview->trigger();
    EXPECT_EQ(pagesOf(boxes.Pdf + ".nahled.pdf"), n) << "the preview draws the same pages";
}

TEST_F(DatEditWindow, RecentFilesAreKeptStoredAndDroppedWhenMissing) {
    struct TBeep : TScript {
        int Beeps = 0;
        void InformationBeep() override { ++Beeps; }
    } boxes;
    SetEdDialogs(&boxes);
    std::vector<std::string> files;
    for (int i = 0; i < 7; ++i)
        files.push_back(Dir.Write("F" + std::to_string(i) + ".TXT", "soubor " + std::to_string(i) + "\r\n"));
    {
        // This window lives in its own block: it is closed before the next one is built, which is
        // how the list gets into the settings file.
        TFEditLyx w;
        EXPECT_FALSE(w.mnHistorie->menuAction()->isEnabled()) << "no recent file yet";
        for (const std::string& f : files)
            w.OpenFile(f);
        // After the seven files the list is 6, 5, 4, 3, 2. Opening 5 again moves it to the front
        // without a second entry: 5, 6, 4, 3, 2.
        w.OpenFile(files[5]);
        EXPECT_EQ(w.MruOpen, (std::vector<std::string>{files[5], files[6], files[4], files[3], files[2]}))
            << "5 until the options are confirmed, the latest first, each once";
        ASSERT_TRUE(w.mnHistorie->menuAction()->isEnabled());
        w.mnHistorie->actions().at(2)->trigger();
        EXPECT_EQ(w.Ed_SynSt.FileName, files[5]) << "opened only once the menu has closed";
        // The opening is queued, so the event loop has to run once before the file is there.
        QCoreApplication::processEvents();
        EXPECT_EQ(w.Ed_SynSt.FileName, files[4]);

        std::filesystem::remove(files[3]);
        w.MruOpenClick(files[3]);
        // The missing file is announced by one beep and a message; the file that was open stays
        // open.
        EXPECT_EQ(boxes.Beeps, 1);
        EXPECT_EQ(boxes.Shown.back(), files[3] + "\nSoubor nenalezen !");
        EXPECT_EQ(std::count(w.MruOpen.begin(), w.MruOpen.end(), files[3]), 0) << "dropped";
        EXPECT_EQ(w.Ed_SynSt.FileName, files[4]);
        EXPECT_TRUE(w.close());
    }
    TFEditLyx w;
    // Opening 4 put it first and the missing 3 was dropped, which leaves 4, 5, 6, 2 in the stored
    // list.
    EXPECT_EQ(w.MruOpen, (std::vector<std::string>{files[4], files[5], files[6], files[2]})) << "stored";

    // Local editing hides what opens other files and adds none of them.
    w.SetLokalEdit(true);
    EXPECT_FALSE(w.FileNew->isVisible());
    EXPECT_FALSE(w.mnHistorie->menuAction()->isVisible());
    w.OpenFile(files[0]);
    // files[0] was opened during local editing, so the list still begins with files[4].
    EXPECT_EQ(w.MruOpen.front(), files[4]);
    w.SetLokalEdit(false);
    EXPECT_TRUE(w.FileSaveAs->isVisible());

    // Files dropped on the text: the first is opened once the drop has returned; a folder is none.
    const auto drop = [&](const std::vector<std::string>& names) {
        // Both events point to this one object, so it has to outlive them. The enter event goes
        // first as in a real drag, and the event loop then runs the opening that the drop left
        // queued.
        QMimeData mime;
        QList<QUrl> urls;
        for (const std::string& n : names)
            urls.append(QUrl::fromLocalFile(QString::fromStdString(n)));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.Editor1->TextArea(), &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.Editor1->TextArea(), &dropped);
        QCoreApplication::processEvents();
    };
    drop({Dir.Path});
    EXPECT_EQ(w.Ed_SynSt.FileName, files[0]) << "a folder opens nothing";
    drop({files[1], files[2]});
    EXPECT_EQ(w.Ed_SynSt.FileName, files[1]);
    EXPECT_EQ(w.Editor1->Text(), "soubor 1");
    EXPECT_EQ(w.contextMenuPolicy(), Qt::PreventContextMenu) << "no menu that hides the toolbar unchecked";

    // The question about unsaved changes puts the file at the top of the recent files.
    w.OpenFile(files[6]);
    w.OpenFile(files[1]);
    QTextCursor(w.Editor1->Document()).insertText("x");
    boxes.Answers = {TEdAnswer::No};
    w.FileNew->trigger();
    EXPECT_EQ(w.MruOpen.front(), files[1]);

    // A name with "&" shows it, not an accelerator.
    const std::string amp = Dir.Write("A&B.TXT", "x\r\n");
    w.OpenFile(amp);
    // Qt reads a single "&" in a menu text as the accelerator mark; doubled, it is shown as one
    // character.
    EXPECT_EQ(w.mnHistorie->actions().at(0)->text().toStdString(), Dir.Path + "/A&&B.TXT");
}

TEST_F(DatEditWindow, ViewCommandsSwitchTheirPartsAndAreStored) {
    {
        TFEditLyx w;
        w.show();
        EXPECT_TRUE(w.ToolBar->isVisible());
        EXPECT_EQ(w.ToolBar->actions().size(), 18);
        w.ViewToolbar->trigger();
        EXPECT_FALSE(w.ToolBar->isVisible());
        w.ViewStatusbar->trigger();
        EXPECT_FALSE(w.statusBar()->isVisible());
        w.EditReadOnly->trigger();
        EXPECT_TRUE(w.Editor1->ReadOnly());
        w.ShowLineNo->trigger();
        EXPECT_TRUE(w.Editor1->ShowLineNumbers());
        // The check box follows the command, so applying the options later does not switch the
        // line numbers back.
        EXPECT_TRUE(w.FOptions->cbShowLineNumbers->isChecked());
        w.StayOnTop->trigger();
        EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
        // Changing the window flags hides a Qt window, so the command has to show it again.
        EXPECT_TRUE(w.isVisible());
        w.ColumnSelection->trigger();
        // Column mode forces this option on; leaving the mode goes back to the value from the
        // options, which is off here.
        EXPECT_TRUE(w.Editor1->Options() & eoHalfPageScroll) << "column mode scrolls by half pages";
        w.NormalSelection->trigger();
        EXPECT_FALSE(w.Editor1->Options() & eoHalfPageScroll) << "as the options say";
        EXPECT_TRUE(w.close());
    }
    TFEditLyx w;
    EXPECT_FALSE(w.ViewToolbar->isChecked());
    EXPECT_FALSE(w.ViewStatusbar->isChecked());
    EXPECT_TRUE(w.StayOnTop->isChecked());
    w.show();
    // The stored stay-on-top setting is put into effect in the course of the first show, so the
    // flag is checked after the event loop has run.
    QCoreApplication::processEvents(); // the first show's start
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w.ToolBar->isVisible());
}

// The breaks belong to their lines, not to line numbers. Kept by number, they would give
// "a\r\nnova\nb\rd\r\n" after the edit below; kept with the lines, "b" still has LF and the CR
// goes with the deleted "c".
TEST_F(DatEditWindow, EachLineKeepsItsOwnBreakAsLinesAreAddedAndRemoved) {
    const std::string data = Dir.Write("MIX.TXT", "a\r\nb\nc\rd\r\n");
    TFEditLyx w;
    w.OpenFile(data);
    QTextCursor c(w.Editor1->Document()->findBlockByNumber(0));
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText("\nnova"); // a line typed after the first
    // The inserted line moved "c" from block 2 to 3. The selection reaches to the start of the
    // next block, so the line's break is removed along with its text.
    QTextCursor line(w.Editor1->Document()->findBlockByNumber(3)); // "c"
    line.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    line.removeSelectedText();
    ASSERT_EQ(w.Editor1->Text(), "a\nnova\nb\nd");
    EXPECT_TRUE(w.UlozSoubor());
    EXPECT_EQ(TTestDir::Read(data), "a\r\nnova\r\nb\nd\r\n") << "the new line takes the first break";

    // A new text after it has no breaks of the old file, nor its name.
    w.OpenFile("");
    EXPECT_EQ(w.Ed_SynSt.FileName, "");
    EXPECT_EQ(w.Editor1->Text(), "");
}

} // namespace
} // namespace tarvo::test
