/*
 * Drives the protocol's text rules against a bare QTextDocument, with a cursor kept in the fixture
 * in place of the editor's caret, so most cases need no widget. Posted text reaches the document
 * once its line ends; the tests then read lines, caret and selection back. Dialog answers are
 * scripted in queues that must be filled before the call that uses them. The last test docks a
 * real pane in a main window, to see that text and read-only state reach the widgets.
 */
#include "foundation/tests/TestFolders.h"
#include "jobs/PrepsatU.h"
#include "shell/app/MpMain_Protokol.h"
#include "shell/tests/ScriptedDialogs.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace tarvo::test {
namespace {

// The protocol rules over a document of their own, with the helper's two fields.
class Protokol : public ::testing::Test {
protected:
    // Reads through P, not the document's blocks: an empty QTextDocument still has one block,
    // while LineCount() gives 0 for it.
    std::vector<std::string> Lines() const {
        std::vector<std::string> v;
        for (int32_t i = 0; i < P.LineCount(); ++i)
            v.push_back(P.Line(i));
        return v;
    }
    void Post(std::initializer_list<const char*> lines) {
        for (const char* l : lines)
            P.AddPrn(true, l);
    }
    // Both arguments count from 1, block numbers from 0: CaretAt(2, 1) takes block 1 and moves by
    // nothing. The line must exist, and a column past its end would walk on into the next line.
    void CaretAt(int line, int col) {
        QTextCursor c(Doc.findBlockByNumber(line - 1));
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, col - 1);
        P.SetCaret(c);
    }
    // Takes document positions from 0, where each line break counts as one: with "a", "bc", "d",
    // Select(2, 4) marks "bc".
    void Select(int from, int to) {
        QTextCursor c(&Doc);
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        P.SetCaret(c);
    }
    std::string Selection() const { return P.GetCaret().selectedText().toStdString(); }

    // These three must stay declared above P, which is built from them; Caret needs Doc first as
    // well.
    QTextDocument Doc;
    std::string PrnBuf;
    int32_t PrnStart = 0;
    TProtokolText P{Doc, PrnBuf, PrnStart};
    TScriptedDialogs Dialogs;
    QTextCursor Caret{&Doc};

    void SetUp() override {
        // GetCaret hands out a copy, so moving the returned cursor changes nothing until it goes
        // back through SetCaret.
        P.GetCaret = [this] { return Caret; };
        P.SetCaret = [this](const QTextCursor& c) { Caret = c; };
    }
};

using Lines_ = std::vector<std::string>;

TEST_F(Protokol, PostsAndLastLines) {
    P.AddPrn(false, "a");
    EXPECT_EQ(P.LineCount(), 0); // pending until the line ends
    P.PrnPost();
    Post({"b"});
    EXPECT_EQ(Lines(), (Lines_{"a", "b"}));
    EXPECT_EQ(PrnBuf, "");
    P.PrnPost(); // nothing pending behind text: a separating empty line
    EXPECT_EQ(Lines(), (Lines_{"a", "b", ""}));
    P.PrnPost(); // the caret is in column 1 now: nothing more
    EXPECT_EQ(Lines(), (Lines_{"a", "b", ""}));
    // The empty last line is not what gets deleted: "b" goes, and a single empty line stays behind
    // "a".
    P.PrnLastDel();
    EXPECT_EQ(Lines(), (Lines_{"a", ""}));
    P.PrnLastDel();
    EXPECT_EQ(Doc.toPlainText().toStdString(), ""); // one empty line in place of "a", "b"
}

TEST_F(Protokol, PostBelowACaretInColumnOne) {
    Post({"a", "b", "c"});
    // Posting leaves the caret behind the last text, where further posts append. Column 1 is what
    // switches to replacing.
    CaretAt(1, 1);
    Post({"Z"}); // replaces the line below the caret
    EXPECT_EQ(Lines(), (Lines_{"a", "Z", "c"}));
    CaretAt(3, 1);
    Post({"d"}); // on the last line: appended
    EXPECT_EQ(Lines(), (Lines_{"a", "Z", "c", "d"}));
    CaretAt(2, 2);
    Post({"e"}); // beyond column 1: appended
    EXPECT_EQ(Lines(), (Lines_{"a", "Z", "c", "d", "e"}));
    EXPECT_EQ(P.CaretLine(), 5);
    EXPECT_EQ(P.CaretCol(), 2); // behind the last character
}

TEST_F(Protokol, Blocks) {
    P.PrnCancel(); // no block: nothing
    Post({"a"});
    P.PrnCancel();
    EXPECT_EQ(Lines(), (Lines_{"a"}));

    // Since "a" stands above, the block opens with a separating empty line before its heading.
    P.PrnStart("X");
    Post({"1", "2"});
    EXPECT_EQ(Lines(), (Lines_{"a", "", "X", "1", "2"}));
    // The cancel has to take text out of a read-only protocol too, without losing the flag.
    P.SetReadOnly(true);
    P.PrnCancel();
    // Heading and lines are gone, but the separating empty line stays.
    EXPECT_EQ(Lines(), (Lines_{"a", ""}));
    EXPECT_EQ(PrnStart, 0);
    EXPECT_TRUE(P.ReadOnly()); // put back

    // An empty protocol gets no separating line, so here the cancel brings the count back to 0.
    P.Clear();
    P.PrnStart("X");
    Post({"1", "2"});
    P.PrnCancel();
    EXPECT_EQ(P.LineCount(), 0);

    P.PrnStart("Y");
    // Left unfinished on purpose: PrnEnd has to post the pending text before it closes the block.
    P.AddPrn(false, "open");
    P.PrnEnd();
    EXPECT_EQ(Lines(), (Lines_{"Y", "open"}));
    EXPECT_EQ(PrnStart, 0);
}

TEST_F(Protokol, MenuStateAndCaretReadout) {
    TProtMenuState s = P.MenuState();
    EXPECT_FALSE(s.Ulozit || s.Vymazat || s.Hledat || s.HledatDalsi);
    Post({"a", "bc", "d"});
    CaretAt(2, 1);
    EXPECT_EQ(P.CaretReadout(), "Řádek:2/3 Sloupec:1");
    s = P.MenuState();
    EXPECT_TRUE(s.Ulozit && s.Vymazat && s.Vlozit && s.OznacVse && s.Hledat && s.Nahradit);
    EXPECT_FALSE(s.HledatDalsi);
    // No search has run yet, so find next is enabled by the selection alone.
    Select(2, 4);
    EXPECT_TRUE(P.MenuState().HledatDalsi);
}

TEST_F(Protokol, Saving) {
    TTestDir dir;
    const std::string file = dir.Path + "/p.TXT";
    std::string prnName;
    Post({"řádek", "b"});

    Dialogs.SaveNames = {file};
    Dialogs.PrepsatAnswers = {prNoFile};
    EXPECT_TRUE(P.Uloz(Dialogs, prnName));
    EXPECT_EQ(prnName, file);
    // The d and e are written as \x64 and \x65 because a hex escape swallows every hex digit
    // behind it: \xE1de would be read as one escape.
    EXPECT_EQ(TTestDir::Read(file), "\xF8\xE1\x64\x65k\r\nb\r\n"); // Windows-1250, CR LF

    Dialogs.SaveNames = {file};
    Dialogs.PrepsatAnswers = {prAppend};
    EXPECT_TRUE(P.Uloz(Dialogs, prnName));
    // The last line is saved with its CR LF too, so appended text starts on a line of its own.
    EXPECT_EQ(TTestDir::Read(file), "\xF8\xE1\x64\x65k\r\nb\r\n\xF8\xE1\x64\x65k\r\nb\r\n");

    // Another name opens the dialog again; overwrite replaces.
    const std::string other = dir.Write("q.TXT", "old");
    Dialogs.SaveNames = {file, other};
    Dialogs.PrepsatAnswers = {prNewName, prOverwrite};
    EXPECT_TRUE(P.Uloz(Dialogs, prnName));
    EXPECT_EQ(TTestDir::Read(other), "\xF8\xE1\x64\x65k\r\nb\r\n");
    EXPECT_EQ(prnName, other);

    // An empty optional plays a cancelled name dialog.
    Dialogs.SaveNames = {std::nullopt};
    EXPECT_FALSE(P.Uloz(Dialogs, prnName));
    EXPECT_EQ(P.LineCount(), 2); // the pane is cleared by the caller, after a written file only
    EXPECT_TRUE(Dialogs.SaveNames.empty() && Dialogs.PrepsatAnswers.empty());
}

TEST_F(Protokol, FindAndFindNext) {
    // Positions used below: the first line fills 0 to 8, its break is 9, the second line starts at
    // 10. So "dva" is found at 6 and at 10 + 4 = 14, and the text ends at 17.
    Post({"jedna dva", "tri dva"});
    CaretAt(1, 1);
    TEdSearchRequest r;
    r.FindText = "dva";
    Dialogs.FindAnswers = {r};
    P.Hledat(Dialogs);
    EXPECT_EQ(Dialogs.FindProposals, (Lines_{"jedna"})); // the word at the caret
    EXPECT_EQ(Selection(), "dva");
    EXPECT_EQ(P.GetCaret().selectionStart(), 6);

    CaretAt(1, 1); // nothing selected: the last text again
    P.HledatDalsi(Dialogs);
    EXPECT_EQ(P.GetCaret().selectionStart(), 6);
    P.HledatDalsi(Dialogs);
    EXPECT_EQ(P.GetCaret().selectionStart(), 14);

    // A miss: the message, the text unchanged, the selection collapsed at its end.
    P.HledatDalsi(Dialogs);
    // Must be an ASSERT, as back() on an empty container is undefined.
    ASSERT_FALSE(Dialogs.Shown.empty());
    EXPECT_EQ(Dialogs.Shown.back(), "Text:\rdva\rnebyl nalezen !");
    EXPECT_FALSE(P.GetCaret().hasSelection());
    EXPECT_EQ(P.GetCaret().position(), 17);
    EXPECT_EQ(Lines(), (Lines_{"jedna dva", "tri dva"}));
}

TEST_F(Protokol, Replace) {
    Post({"a x a", "a"});
    CaretAt(1, 1);
    TEdSearchRequest r;
    r.FindText = "a";
    r.ReplaceText = "bb";
    r.Options = ssoReplace | ssoReplaceAll | ssoEntireScope;
    Dialogs.ReplaceAnswers = {{mrReplaceAll, r}};
    P.Nahradit(Dialogs);
    EXPECT_EQ(Lines(), (Lines_{"bb x bb", "bb"}));

    // Prompted: skip the first, then "all" replaces the rest without asking.
    P.Clear();
    Post({"a a a a"});
    CaretAt(1, 1);
    r.ReplaceText = "c";
    r.Options = ssoReplace | ssoPrompt | ssoEntireScope;
    Dialogs.ReplaceAnswers = {{1, r}};
    // Two answers serve four occurrences: the first "a" is skipped, the second answer covers the
    // other three.
    Dialogs.PromptAnswers = {TReplaceAnswer::Skip, TReplaceAnswer::ReplaceAll};
    P.Nahradit(Dialogs);
    EXPECT_EQ(Lines(), (Lines_{"a c c c"}));
    EXPECT_TRUE(Dialogs.PromptAnswers.empty());

    // Without "replace all" one occurrence is replaced.
    r.Options = ssoReplace | ssoEntireScope;
    // The text still holds the one "a" skipped above, so this single replacement completes the
    // row; r keeps its find and replace texts.
    Dialogs.ReplaceAnswers = {{1, r}};
    P.Nahradit(Dialogs);
    EXPECT_EQ(Lines(), (Lines_{"c c c c"}));
}

TEST(ProtokolPane, ReadOnlyPaneAndSeparator) {
    QMainWindow main;
    std::string buf;
    int32_t start = 0;
    // The main window is the Qt parent and deletes the pane.
    auto* pane = new TFProtokol(&main, buf, start);
    main.addDockWidget(Qt::BottomDockWidgetArea, pane);
    EXPECT_NE(pane->SplitterColor(), QColor(Qt::red));
    pane->Text().SetReadOnly(true);
    EXPECT_TRUE(pane->PrnEdit()->isReadOnly());
    EXPECT_EQ(pane->SplitterColor(), QColor(Qt::red));
    // The separator beside a dock is drawn by the main window, so its colour has to be in that
    // window's style sheet, not the pane's.
    EXPECT_TRUE(main.styleSheet().contains("red"));
    pane->Text().SetReadOnly(false);
    EXPECT_FALSE(pane->PrnEdit()->isReadOnly());
    EXPECT_FALSE(main.styleSheet().contains("red"));

    pane->Text().AddPrn(true, "a");
    EXPECT_EQ(pane->PrnEdit()->toPlainText().toStdString(), "a");
    pane->ClearProtocol();
    EXPECT_TRUE(pane->PrnEdit()->toPlainText().isEmpty());
    EXPECT_TRUE(pane->PrnEdit()->isEnabled());
}

} // namespace
} // namespace tarvo::test
