/*
 * Runs a rich text frame through its named actions, key presses and hand-built mouse and drag
 * events, then checks the text, the files written and the dialogs asked for. A test queues its
 * answers in the scripted dialogs before it triggers an action, since the action asks its
 * questions while the trigger is still running; afterwards it reads what the dialogs recorded. The
 * fixture gives each test a new frame holding "alfa beta" and a temporary folder of its own.
 * Positions in the tests are document offsets, so "alfa" is 0 to 4 and "beta" 5 to 9.
 */
#include "printing/qt/FrRichEd.h"

#include "foundation/qt/tests/ModalAnswer.h"
#include "platform/Sound.h"
#include "platform/testsupport/TestFiles.h" // ReadTestFile
#include "printing/tests/WidgetTestApp.h"
#include "shell/DMainPom.h" // AppTitle
#include "shell/tests/ScriptedDialogs.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QDrag>
#include <QDropEvent>
#include <QMouseEvent>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tarvo {
namespace {

using namespace tarvo::test;

// The children given to the watched widget; what they are is known only once they are made whole.
class TChildrenMade : public QObject {
public:
    // Guarded pointers: a child destroyed in the meantime reads as null, fails the cast in Drags()
    // and is not counted.
    std::vector<QPointer<QObject>> Made;
    // The event comes while the child is still being constructed, when a cast to its real class
    // would fail, so it is only stored here and Drags() casts it later. Returning false lets the
    // event go on to the widget.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded)
            Made.emplace_back(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    int Drags() const {
        return int(std::count_if(Made.begin(), Made.end(),
                                 [](const QPointer<QObject>& c) { return qobject_cast<QDrag*>(c.data()); }));
    }
};

class FrRichEdFilesTest : public ::testing::Test {
protected:
    // The scripted dialogs are in place before the frame is set up. The document starts
    // unmodified; tests that expect the question about saving changes set the flag themselves.
    void SetUp() override {
        SetShellDialogs(&Dialogs);
        Frame.FrameInit(100);
        Frame.Editor->setPlainText("alfa beta");
        Frame.Editor->document()->setModified(false);
    }
    // Dialogs is a member and dies with the fixture, so the pointer handed out in SetUp is
    // withdrawn before that.
    void TearDown() override { SetShellDialogs(nullptr); }
    std::string Path(const char* name) const { return Dir.filePath(name).toStdString(); }
    // The stream is a temporary, closed at the end of its statement, so the file is complete when
    // the path is returned. Binary mode keeps the bytes as given, which the code page and RTF
    // tests rely on.
    std::string Write(const char* name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    // Declared first, so it is built before Frame and destroyed after it: a widget may exist only
    // while the application object does.
    TWidgetTestApp App;
    TScriptedDialogs Dialogs;
    QTemporaryDir Dir;
    TFrRichEdit Frame;
};

// The first dark pixel's column and row of a page of a PDF at 600 dpi, read by pdftoppm; (-1, -1) none.
QPoint FirstInk(const std::string& pdf, const std::string& stem) {
    // The page is drawn at 600 dpi, the resolution the print test sets for its job, so distances
    // in pixels convert directly to millimetres. The tool adds the page number to the stem, hence
    // "-1.pgm" below.
    RunTool("pdftoppm -r 600 -gray -f 1 -l 1 '" + pdf + "' '" + stem + "'");
    const std::string pgm = ReadTestFile(stem + "-1.pgm");
    std::istringstream in(pgm);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // Exactly one whitespace byte separates the header from the pixels. Reading it with >> would
    // also swallow pixel bytes that happen to look like blanks.
    in.get();
    const size_t at = static_cast<size_t>(in.tellg());
    // A missing, foreign or truncated image gives the "none" answer, so the loop below never reads
    // past the end. The size check counts one byte a pixel.
    if (magic != "P5" || pgm.size() < at + size_t(w) * h)
        return {-1, -1};
    // Both start just outside the page, so left still equal to w means no ink. Column and row are
    // minimised separately: dark pixels at (5, 9) and (8, 2) give (5, 2), the corner of the inked
    // area and not necessarily a dark pixel itself.
    int left = w, top = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (static_cast<unsigned char>(pgm[at + size_t(y) * w + x]) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
            }
    return left < w ? QPoint(left, top) : QPoint(-1, -1);
}

TEST_F(FrRichEdFilesTest, PrintingStartsAtThePageLooksMarginsOnceConfirmed) {
    // A solid square at the very start of the text makes the first ink coincide with the corner of
    // the text area; a letter would add its own side bearing and ascent to the measured distance.
    QImage black(40, 40, QImage::Format_RGB32);
    black.fill(Qt::black);
    Frame.Editor->document()->addResource(QTextDocument::ImageResource, QUrl("black"), black);
    QTextCursor c(Frame.Editor->document());
    c.insertImage("black");
    const std::string pdf = Path("print.pdf");
    // Takes the place of the print dialog: it sends the job to a PDF with 10 mm margins, and its
    // true counts as the user's confirmation.
    Frame.PrintDialog = [&](QPrinter& job) {
        job.setOutputFormat(QPrinter::PdfFormat);
        job.setOutputFileName(QString::fromStdString(pdf));
        job.setResolution(600);
        job.setPageSize(QPageSize(QPageSize::A4));
        job.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        return true;
    };
    // The unconfirmed state goes first, then the confirmed one. Both runs print to the same PDF,
    // but the rasters get separate stems.
    for (bool confirmed : {false, true}) {
        Frame.FVzhledStr.JeVzhled = confirmed;
        Frame.Action("FilePrint1")->trigger();
        const QPoint ink = FirstInk(pdf, Path(confirmed ? "after" : "before"));
        // At 600 dpi, 15 mm is 15 / 25.4 * 600 = 354.3 pixels and 10 mm is 236.2. The tolerance of
        // 3 pixels is about 0.13 mm, far less than the 118 pixels between the two cases.
        const int expected =
            confirmed ? 354 : 236; // 15 mm of the page look, else 10 mm of the printable area
        EXPECT_NEAR(ink.x(), expected, 3) << confirmed;
        EXPECT_NEAR(ink.y(), expected, 3) << confirmed;
        EXPECT_TRUE(Frame.Editor->PageRect.isEmpty()) << "put back";
    }
}

TEST_F(FrRichEdFilesTest, TheHtmlExportIsValidHtmlWithStyledRuns) {
    QTextCursor c(Frame.Editor->document());
    c.movePosition(QTextCursor::End);
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    f.setForeground(QColor(255, 0, 0));
    f.setFontPointSize(12);
    // The characters <, & and > are there to be escaped; the bold, red, 12 pt run is to come out
    // as one B and one SPAN.
    c.insertText(" tučně <&>", f);
    c.insertBlock();
    c.createList(QTextListFormat::ListDisc);
    // The empty format stops the list item from inheriting the bold red of the run before it.
    c.insertText("odrážka", QTextCharFormat());
    Dialogs.SaveNames.push_back(Path("e.html"));
    Frame.Action("FileExportHtml1")->trigger();
    // Fatal, since the next lines index the first recorded dialog.
    ASSERT_EQ(Dialogs.SaveSpecs.size(), 1u);
    EXPECT_EQ(Dialogs.SaveSpecs[0].Title, "Kam uložit exportované HTML?");
    EXPECT_EQ(Dialogs.SaveSpecs[0].Filter, "HTML dokument (*.HTML *.HTM)");
    EXPECT_EQ(Dialogs.SaveSpecs[0].DefaultExt, "HTML");
    const std::string html = ReadTestFile(Path("e.html"));
    // The match stops at the font family because that depends on the machine's default font.
    EXPECT_NE(html.find("<B><SPAN style=\"color:#FF0000;font-size:12pt;font-family:"), std::string::npos)
        << html;
    EXPECT_NE(html.find("tučně &lt;&amp;&gt;"), std::string::npos) << html;
    EXPECT_NE(html.find("<LI style=\"text-align:left\">"), std::string::npos) << html;
    // Warnings are merged into the output along with the exit code, so the exact comparison fails
    // on any message, even one that leaves the code at 0.
    EXPECT_EQ(RunTool("xmllint --html --noout '" + Path("e.html") + "' 2>&1; echo rc=$?"), "rc=0\n");
}

TEST_F(FrRichEdFilesTest, SaveAsTakesTheExtensionFromTheFilterOnlyWhenNoneIsTyped) {
    struct Case {
        const char* typed;
        int filter;
        const char* written;
        bool rtf;
    };
    // The filter index counts from 0: rich text, then plain text. Plain text is expected only
    // where the plain filter also supplies the extension, as with "a". A typed extension is kept
    // and the content is rich text whichever filter is chosen, so both c.txt and d.txt hold RTF.
    // The four names differ, so no question about overwriting comes up in the loop.
    const Case cases[] = {{"a", 1, "a.txt", false},
                          {"b", 0, "b.rtf", true},
                          {"c.txt", 0, "c.txt", true},
                          {"d.txt", 1, "d.txt", true}};
    for (const Case& c : cases) {
        Dialogs.SaveChoices.push_back(TSaveChoice{Path(c.typed), c.filter});
        Frame.Action("FileSaveAs1")->trigger();
        const std::string bytes = ReadTestFile(Path(c.written));
        EXPECT_EQ(IsRtfText(bytes), c.rtf) << c.typed;
        EXPECT_NE(bytes.find("beta"), std::string::npos) << c.typed;
        // The frame keeps the full path, while the title shows only the file name.
        EXPECT_EQ(Frame.FFileName, Path(c.written));
        EXPECT_EQ(Frame.windowTitle().toStdString(), std::string(c.written) + " - " + AppTitle());
    }
    EXPECT_EQ(Dialogs.SaveSpecs.front().Filter, "Rich Text soubory (*.RTF);;textové soubory (*.TXT)");
    // a.txt exists since the first case. "No" has to be tried first, while the file still holds
    // "alfa beta"; the new text differs in each round, so the file shows whether it was written.
    for (TModalResult answer : {mrNo, mrYes}) {
        Frame.Editor->setPlainText(answer == mrNo ? "nic" : "nové");
        // Typed without an extension again: the question must name the completed a.txt, so the
        // check for an existing file has to come after the extension is added.
        Dialogs.SaveChoices.push_back(TSaveChoice{Path("a"), 1});
        Dialogs.Answers = {answer};
        Frame.Action("FileSaveAs1")->trigger();
        EXPECT_EQ(Dialogs.Shown.back(), Path("a.txt") + " již existuje.\nChcete jej nahradit?");
        EXPECT_EQ(ReadTestFile(Path("a.txt")), answer == mrNo ? "alfa beta" : "nové") << "asked before";
    }
    EXPECT_FALSE(Frame.Editor->document()->isModified());
}

TEST_F(FrRichEdFilesTest, AnOpenedFileKeepsTheNameSoSavingAsksForOne) {
    // Byte 9e is ž in code page 1250, so a correct load reads "tuž".
    const std::string rtf = Write("x.rtf", "{\\rtf1\\ansi\\ansicpg1250 {\\b tu\\'9e}\\par}");
    Frame.Editor->document()->setModified(true);
    // "No" discards the changes and lets the opening go on.
    Dialogs.Answers = {mrNo};
    Dialogs.OpenChoices.push_back(TOpenChoice{{rtf}, false, ""});
    Frame.Action("FileOpen1")->trigger();
    EXPECT_EQ(Dialogs.Shown.front(), "Uložit změny do Bezejména?");
    EXPECT_EQ(Frame.Editor->toPlainText(), QString("tuž"));
    EXPECT_EQ(Dialogs.OpenSpecs.front().Filter, "Textové soubory (*.TXT);;Rich Text soubory (*.RTF)");
    // Opening leaves the document unnamed and marked as modified, so a plain Save has to go
    // through the save dialog. A dropped file differs: it leaves the document unmodified.
    EXPECT_EQ(Frame.FFileName, "Bezejména");
    EXPECT_TRUE(Frame.Editor->document()->isModified());
    // An empty choice is a dialog closed without a name.
    Dialogs.SaveChoices.push_back(std::nullopt);
    Frame.Action("FileSave1")->trigger();
    EXPECT_EQ(Dialogs.SaveSpecs.size(), 1u) << "saving asks for a name";

    // A plain file in the 8-bit code page, and a refused rich text that leaves the text.
    Frame.Editor->document()->setModified(false);
    // The bytes 9e e1 6b are "žák" in code page 1250 and not valid UTF-8, so the right text shows
    // that the 8-bit page was used. The true in the choice opens the file read-only.
    Dialogs.OpenChoices.push_back(TOpenChoice{{Write("y.txt", "\x9e\xe1k")}, true, ""});
    Frame.Action("FileOpen1")->trigger();
    EXPECT_EQ(Frame.Editor->toPlainText(), QString("žák"));
    EXPECT_TRUE(Frame.Editor->isReadOnly());
    // Opening marked the document as modified; without this reset the next opening would ask about
    // saving first.
    Frame.Editor->document()->setModified(false);
    // 301 groups are opened and 301 closed, so the braces balance and the depth alone is the
    // reason for the refusal.
    const std::string deep = "{\\rtf1 " + std::string(300, '{') + "x" + std::string(301, '}');
    Dialogs.OpenChoices.push_back(TOpenChoice{{Write("z.rtf", deep)}, false, ""});
    Frame.Action("FileOpen1")->trigger();
    EXPECT_EQ(Dialogs.Shown.back(), "RTF je příliš hluboce vnořené");
    EXPECT_EQ(Frame.Editor->toPlainText(), QString("žák"));
    EXPECT_FALSE(Frame.FProtectChanging) << "put back also when loading fails";
}

TEST_F(FrRichEdFilesTest, TheSaveQuestionCanCancelANewDocument) {
    // The flag is set once for all three rounds: neither a cancelled question nor a cancelled save
    // dialog may clear it, or the last round would not ask and n.rtf would not be written.
    Frame.Editor->document()->setModified(true);
    Dialogs.Answers = {mrCancel};
    Frame.Action("FileNew1")->trigger();
    EXPECT_EQ(Frame.Editor->toPlainText(), "alfa beta") << "cancelled silently";
    Dialogs.Answers = {mrYes};
    Dialogs.SaveChoices.push_back(std::nullopt);
    Frame.Action("FileNew1")->trigger();
    EXPECT_EQ(Frame.Editor->toPlainText(), "alfa beta") << "yes, but the name was not given";
    Dialogs.Answers = {mrYes};
    // Filter 0 is rich text, so the bare "n" becomes n.rtf.
    Dialogs.SaveChoices.push_back(TSaveChoice{Path("n"), 0});
    Frame.Action("FileNew1")->trigger();
    EXPECT_TRUE(IsRtfText(ReadTestFile(Path("n.rtf")))) << "yes saves first";
    EXPECT_EQ(Frame.Editor->toPlainText(), "");
    EXPECT_EQ(Frame.FFileName, "Bezejména");
    EXPECT_FALSE(Frame.Editor->document()->isModified());
    EXPECT_EQ(Frame.StatusPanels[1]->text(), "");
}

TEST_F(FrRichEdFilesTest, OnlyTheSelectionIsSaved) {
    QTextCursor c = Frame.Editor->textCursor();
    // 5 to 9 is "beta"; the missing "alfa" below then proves that the rest of the text stayed out
    // of the file.
    c.setPosition(5);
    c.setPosition(9, QTextCursor::KeepAnchor);
    Frame.Editor->setTextCursor(c);
    Dialogs.SaveChoices.push_back(TSaveChoice{Path("s"), 0});
    Frame.Action("FileSaveSelected1")->trigger();
    const std::string bytes = ReadTestFile(Path("s.rtf"));
    EXPECT_NE(bytes.find("beta"), std::string::npos);
    EXPECT_EQ(bytes.find("alfa"), std::string::npos);
}

TEST_F(FrRichEdFilesTest, ProtectedTextRefusesEditing) {
    // Loads as "volno chráněno volno", with the protected word at 6 to 14, the space after it at
    // 14 and the last word at 15 to 20. The positions in both tables below count on this.
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1250 volno {\\protect chr\\'e1n\\'ecno} volno\\par}";
    Frame.show();
    struct Case {
        int pos, length;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool edits;
    };
    // What matters is the text a key would touch, not only where the caret is. At 14, typing would
    // continue the protected run and Backspace would take its last letter. From 15, Ctrl+Backspace
    // goes back over the space into the word, while plain Backspace takes just the free space.
    // From 16, Ctrl+Backspace removes only the "v" at 15.
    const Case cases[] = {
        {9, 0, Qt::Key_X, Qt::NoModifier, false},
        {7, 0, Qt::Key_X, Qt::NoModifier, false},
        {14, 0, Qt::Key_X, Qt::NoModifier, false},
        {9, 0, Qt::Key_Tab, Qt::NoModifier, false},
        {9, 0, Qt::Key_Return, Qt::NoModifier, false},
        {14, 0, Qt::Key_Backspace, Qt::NoModifier, false},
        {15, 0, Qt::Key_Backspace, Qt::ControlModifier, false},
        {13, 0, Qt::Key_Delete, Qt::ControlModifier, false},
        {6, 0, Qt::Key_Delete, Qt::NoModifier, false},
        {8, 2, Qt::Key_Delete, Qt::NoModifier, false},
        {2, 0, Qt::Key_X, Qt::NoModifier, true},
        {15, 0, Qt::Key_Backspace, Qt::NoModifier, true},
        {16, 0, Qt::Key_Backspace, Qt::ControlModifier, true},
    };
    for (const Case& c : cases) {
        // Loaded anew for each case, because the allowed edits at the end of the table change the
        // text.
        Frame.LoadDocumentFile(Write("p.rtf", rtf));
        const QString before = Frame.Editor->toPlainText();
        QTextCursor cursor = Frame.Editor->textCursor();
        cursor.setPosition(c.pos);
        cursor.setPosition(c.pos + c.length, QTextCursor::KeepAnchor);
        Frame.Editor->setTextCursor(cursor);
        QTest::keyClick(Frame.Editor, c.key, c.modifiers);
        EXPECT_EQ(Frame.Editor->toPlainText() != before, c.edits)
            << c.pos << " " << c.key << " " << Frame.Editor->toPlainText().toStdString();
    }
    // The line and word deletes are bound by the key scheme (Ctrl+K and Ctrl+U on X11): each binding it has.
    struct Deletion {
        QKeySequence::StandardKey key;
        int pos;
        bool edits;
    };
    // Deleting to the end of the line from 3 would cross the protected word, from 16 it meets only
    // free text. The whole line always includes the word, wherever the caret is. Deleting a word
    // from 1 ends before 6.
    const Deletion deletions[] = {
        {QKeySequence::DeleteEndOfLine, 3, false},     {QKeySequence::DeleteEndOfLine, 16, true},
        {QKeySequence::DeleteCompleteLine, 17, false}, {QKeySequence::DeleteStartOfWord, 15, false},
        {QKeySequence::DeleteEndOfWord, 13, false},    {QKeySequence::DeleteEndOfWord, 1, true},
    };
    // A key without a binding on the platform gives an empty list, and its rows then check
    // nothing.
    for (const Deletion& d : deletions)
        for (const QKeySequence& binding : QKeySequence::keyBindings(d.key)) {
            Frame.LoadDocumentFile(Write("p.rtf", rtf));
            const QString before = Frame.Editor->toPlainText();
            QTextCursor cursor = Frame.Editor->textCursor();
            cursor.setPosition(d.pos);
            Frame.Editor->setTextCursor(cursor);
            QTest::keyClick(Frame.Editor, binding[0].key(), binding[0].keyboardModifiers());
            EXPECT_EQ(Frame.Editor->toPlainText() != before, d.edits)
                << binding.toString().toStdString() << " at " << d.pos << " "
                << Frame.Editor->toPlainText().toStdString();
        }
    Frame.LoadDocumentFile(Write("p.rtf", rtf));
    QTextCursor cursor = Frame.Editor->textCursor();
    // 8 to 10 lies inside the protected word.
    cursor.setPosition(8);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    Frame.Editor->setTextCursor(cursor);
    Frame.Action("EditCut1")->trigger();
    EXPECT_EQ(Frame.Editor->toPlainText(), QString("volno chráněno volno")) << "nor cut";
}

// Taken by another program as a move, protected text would be removed where it was: it is only copied.
TEST_F(FrRichEdFilesTest, ProtectedTextIsOnlyCopiedByADrag) {
    Frame.show();
    Frame.LoadDocumentFile(Write("p.rtf", "{\\rtf1\\ansi volno {\\protect chraneno} volno\\par}"));
    // 6 to 14 is exactly the protected word.
    QTextCursor cursor = Frame.Editor->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(14, QTextCursor::KeepAnchor);
    Frame.Editor->setTextCursor(cursor);
    std::vector<Qt::DropActions> offered;
    QString dragged;
    // Replaces the real drag, which would wait for a drop. It records the actions offered and
    // answers "moved", the answer after which a drag source normally deletes its text; the text
    // must survive even that.
    Frame.Editor->RunDrag = [&](QDrag& drag, Qt::DropActions actions) {
        offered.push_back(actions);
        dragged = drag.mimeData()->text();
        return Qt::MoveAction; // as another program answers
    };
    QWidget* viewport = Frame.Editor->viewport();
    // Every drag, ours or the control's own, is made under the viewport.
    TChildrenMade children;
    viewport->installEventFilter(&children);
    // Pressed inside the selection, and on the right half of its last character (the control drags from
    // there too); a further move after the drag starts none of the control's own.
    for (const int pos : {9, 14}) {
        SCOPED_TRACE(pos);
        offered.clear();
        children.Made.clear();
        // Selected again for each press, since the release of the previous one may have changed
        // the selection.
        Frame.Editor->setTextCursor(cursor);
        QTextCursor at(Frame.Editor->document());
        at.setPosition(pos);
        // The caret at 14 stands behind the last protected letter, so two pixels to the left is
        // still on that letter; at 9 the press falls between two selected letters.
        const QPoint press = Frame.Editor->cursorRect(at).center() - QPoint(pos == 14 ? 2 : 0, 0);
        QTest::mousePress(viewport, Qt::LeftButton, {}, press);
        // The first move is far enough to start a drag; the second, with the button still down, is
        // the one that could start another.
        for (const int dx : {30, 60}) {
            // A move names no button of its own but reports the left one as held, which is how a
            // drag is told from hovering.
            QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(dx, 0)),
                             viewport->mapToGlobal(QPointF(press + QPoint(dx, 0))), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, press + QPoint(60, 0));
        // offered sees only drags that go through RunDrag; the children of the viewport also show
        // one started by the control itself.
        EXPECT_EQ(children.Drags(), 1) << "one drag a press";
        ASSERT_EQ(offered.size(), 1u);
        EXPECT_EQ(offered[0], Qt::DropActions(Qt::CopyAction));
        EXPECT_EQ(dragged, "chraneno");
        EXPECT_EQ(Frame.Editor->toPlainText(), "volno chraneno volno");
    }
}

TEST_F(FrRichEdFilesTest, FindFindNextAndReplace) {
    int beeps = 0;
    // The handler refers to a local counter, so it is removed at the end of the test.
    platform::SetBeepHandler([&] { ++beeps; });
    Frame.Editor->setPlainText("alfa beta alfa");
    Frame.Editor->document()->setModified(false);
    QTextCursor c = Frame.Editor->textCursor();
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    Frame.Editor->setTextCursor(c);
    TEdSearchRequest alfa;
    alfa.FindText = "alfa";
    Dialogs.FindAnswers.push_back(alfa);
    // The search starts behind the selected 0 to 4, so it finds the second "alfa" at 10 rather
    // than the selected one.
    Frame.Action("EditFind1")->trigger();
    EXPECT_EQ(Dialogs.FindProposals.back(), "alfa") << "preset with the selection";
    EXPECT_EQ(Frame.Editor->textCursor().selectionStart(), 10);
    // Find Next only beeps when it finds nothing; a search from the dialog, as with "x" below,
    // shows a message.
    Frame.Action("EditFindNext1")->trigger();
    EXPECT_EQ(beeps, 1) << "nothing more";
    TEdSearchRequest x;
    x.FindText = "x";
    Dialogs.FindAnswers.push_back(x);
    Dialogs.Answers = {mrOk};
    Frame.Action("EditFind1")->trigger();
    EXPECT_EQ(Dialogs.Shown.back(), "Text \"x\" nebyl nalezen.");

    // Back to the start without a selection, so that both occurrences lie ahead.
    c.setPosition(0);
    Frame.Editor->setTextCursor(c);
    TEdSearchRequest all;
    all.FindText = "alfa";
    all.ReplaceText = "gama";
    Dialogs.ReplaceAnswers.push_back({mrReplaceAll, all});
    Frame.Action("EditReplace1")->trigger();
    EXPECT_EQ(Frame.Editor->toPlainText(), "gama beta gama");
    Frame.Action("EditUndo1")->trigger();
    EXPECT_EQ(Frame.Editor->toPlainText(), "alfa beta alfa") << "one step to undo";
    // Unlike Find, a single replace begins with the selected occurrence: 0 to 4 is changed and the
    // second "alfa" stays.
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    Frame.Editor->setTextCursor(c);
    Dialogs.ReplaceAnswers.push_back({1, all});
    Frame.Action("EditReplace1")->trigger();
    EXPECT_EQ(Frame.Editor->toPlainText(), "gama beta alfa") << "the selected occurrence first";
    platform::SetBeepHandler(nullptr);
}

// A small PNG file of one colour.
std::string Picture(const std::string& path, QColor color) {
    // The path is returned so that a picture can be made right inside the expression that needs
    // its name.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    image.save(QString::fromStdString(path), "PNG");
    return path;
}

TEST_F(FrRichEdFilesTest, DroppedFilesReplaceTheDocumentOrGoInAsPictures) {
    const std::string one = Write("one.rtf", "{\\rtf1 nahrazeno\\par}");
    Frame.Editor->document()->setModified(true);
    Dialogs.Answers = {mrNo};
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(one))});
    Frame.show();
    const QPoint at = Frame.Editor->viewport()->rect().center();
    // The enter event comes first, as in a real drag, and the drop follows at the same point.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame.Editor->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame.Editor->viewport(), &drop);
    EXPECT_EQ(Dialogs.Shown.back(), "Uložit změny do Bezejména?");
    EXPECT_EQ(Frame.Editor->toPlainText(), "nahrazeno");
    EXPECT_FALSE(Frame.Editor->document()->isModified()) << "a dropped file is not a change";

    QTextCursor c = Frame.Editor->textCursor();
    // 2 to 4 is "hr" in "nahrazeno".
    c.setPosition(2);
    c.setPosition(4, QTextCursor::KeepAnchor);
    Frame.Editor->setTextCursor(c);
    QMimeData several;
    // Two pictures with a folder and a missing text file between them: the entries that are not
    // pictures must be skipped without stopping the rest.
    several.setUrls({QUrl::fromLocalFile(QString::fromStdString(Picture(Path("a.png"), Qt::red))),
                     QUrl::fromLocalFile(Dir.path()),
                     QUrl::fromLocalFile(QString::fromStdString(Path("none.txt"))),
                     QUrl::fromLocalFile(QString::fromStdString(Picture(Path("b.png"), Qt::blue)))});
    QDragEnterEvent enterSeveral(at, Qt::CopyAction, &several, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame.Editor->viewport(), &enterSeveral);
    QDropEvent dropSeveral(at, Qt::CopyAction, &several, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame.Editor->viewport(), &dropSeveral);
    const QTextCursor now = Frame.Editor->textCursor();
    EXPECT_EQ(now.selectionStart(), 2);
    // Each picture takes one position. They go in at 4 and 5, behind the selected "hr", which is
    // kept, and the selection grows from 2 to 4 into 2 to 6.
    EXPECT_EQ(now.selectionEnd(), 6)
        << "the selection and both pictures, nothing for the folder and the text";
    QTextCursor first(Frame.Editor->document());
    // A cursor's format is that of the character before it, so 5 reads the first picture, at 4.
    first.setPosition(5);
    EXPECT_TRUE(first.charFormat().isImageFormat());
    EXPECT_EQ(Frame.Editor->toPlainText().mid(0, 4), "nahr");

    // A refused file shows its error and leaves the text; a web link is the editor's own.
    const QString kept = Frame.Editor->toPlainText();
    QMimeData deep;
    deep.setUrls({QUrl::fromLocalFile(QString::fromStdString(
        Write("deep.rtf", "{\\rtf1 " + std::string(300, '{') + "x" + std::string(301, '}'))))});
    // The pictures changed the document; cleared, so that no question about saving precedes the
    // error.
    Frame.Editor->document()->setModified(false);
    QDragEnterEvent enterDeep(at, Qt::CopyAction, &deep, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame.Editor->viewport(), &enterDeep);
    QDropEvent dropDeep(at, Qt::CopyAction, &deep, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame.Editor->viewport(), &dropDeep);
    EXPECT_EQ(Dialogs.Shown.back(), "RTF je příliš hluboce vnořené");
    EXPECT_EQ(Frame.Editor->toPlainText(), kept);
    QMimeData link;
    link.setUrls({QUrl("http://www.cuzk.cz")});
    QDragEnterEvent enterLink(at, Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame.Editor->viewport(), &enterLink);
    QDropEvent dropLink(at, Qt::CopyAction, &link, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame.Editor->viewport(), &dropLink);
    EXPECT_TRUE(Frame.Editor->toPlainText().startsWith(kept)) << "no document loaded for a link";
    EXPECT_TRUE(Frame.Editor->toPlainText().contains("http://www.cuzk.cz")) << "the editor's own handling";
}

TEST_F(FrRichEdFilesTest, APictureIsInsertedAndPastingKeepsThePicturesThere) {
    Dialogs.OpenNames.push_back(Picture(Path("p.png"), Qt::green));
    QTextCursor c(Frame.Editor->document());
    c.setPosition(4);
    Frame.Editor->setTextCursor(c);
    Frame.Action("InsertPicture1")->trigger();
    QTextCursor at(Frame.Editor->document());
    // The picture went in at 4, and a cursor at 5 reads the character before it.
    at.setPosition(5);
    ASSERT_TRUE(at.charFormat().isImageFormat()) << "the picture at the caret";
    const QUrl name(at.charFormat().toImageFormat().name());
    // The picture moved "beta" one place on, from 5 to 6, so 6 to 10 copies the word without the
    // picture.
    c.setPosition(6);
    c.setPosition(10, QTextCursor::KeepAnchor);
    Frame.Editor->setTextCursor(c);
    Frame.Action("EditCopy1")->trigger();
    c.movePosition(QTextCursor::End);
    Frame.Editor->setTextCursor(c);
    // Set up before the trigger, because the action does not return until its dialog is closed.
    TModalAnswer<QDialog> answer([](QDialog& d) {
        auto* list = d.findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text() == QString::fromUtf8("Formátovaný text (RTF)"))
                list->setCurrentRow(i);
        d.accept();
    });
    Frame.Action("EditPasteSpecial1")->trigger();
    EXPECT_TRUE(answer.Seen);
    // The picture's data is a document resource kept under its name; a paste that reset the
    // resources would leave the picture's character in the text with nothing to draw.
    EXPECT_FALSE(
        Frame.Editor->document()->resource(QTextDocument::ImageResource, name).value<QImage>().isNull())
        << "the earlier picture stays";
}

TEST_F(FrRichEdFilesTest, PasteSpecialOffersTheClipboardsForms) {
    QTextCursor c(Frame.Editor->document());
    c.setPosition(5);
    c.setPosition(9, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.mergeCharFormat(bold);
    Frame.Editor->setTextCursor(c);
    Frame.Action("EditCopy1")->trigger();
    EXPECT_TRUE(Frame.Action("EditPasteSpecial1")->isEnabled());
    for (const char* form : {"Neformátovaný text", "Formátovaný text (RTF)"}) {
        // Each paste goes to the very start, in front of the one before, and the cursor has to be
        // set back because the inserted text may push it along.
        c.setPosition(0);
        Frame.Editor->setTextCursor(c);
        QStringList offered;
        TModalAnswer<QDialog> answer([&](QDialog& d) {
            auto* list = d.findChild<QListWidget*>();
            for (int i = 0; i < list->count(); ++i)
                offered << list->item(i)->text();
            list->setCurrentRow(static_cast<int>(offered.indexOf(QString::fromUtf8(form))));
            d.accept();
        });
        Frame.Action("EditPasteSpecial1")->trigger();
        EXPECT_TRUE(offered.contains(QString::fromUtf8("Formátovaný text (RTF)")))
            << offered.join(",").toStdString();
        QTextCursor first(Frame.Editor->document());
        // Position 1 reads the first pasted letter: bold if the paste was rich text, plain
        // otherwise.
        first.setPosition(1);
        EXPECT_EQ(first.charFormat().fontWeight() >= QFont::Bold, std::string(form) != "Neformátovaný text")
            << form;
    }
    // Two pastes of "beta" in front of the original text.
    EXPECT_EQ(Frame.Editor->toPlainText(), "betabetaalfa beta");
}

TEST_F(FrRichEdFilesTest, DragEffectsFollowTheKeysAndTheSource) {
    Frame.show();
    QMimeData text;
    text.setText("slovo");
    const QPoint at = Frame.Editor->viewport()->rect().center();
    struct Case {
        Qt::KeyboardModifiers keys;
        Qt::DropActions allowed;
        bool accepted;
        Qt::DropAction effect;
    };
    const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    // Without keys the effect is a copy, even where a move is allowed. In the last case Alt asks
    // for a move that the source does not allow: the drag is refused instead of falling back to a
    // copy, and its effect is not compared.
    const Case cases[] = {
        {Qt::NoModifier, all, true, Qt::CopyAction}, // from outside the program
        {Qt::ControlModifier, all, true, Qt::CopyAction},
        {Qt::AltModifier, all, true, Qt::MoveAction},
        {Qt::ShiftModifier | Qt::ControlModifier, all, true, Qt::LinkAction},
        {Qt::AltModifier, Qt::CopyAction, false, Qt::IgnoreAction},
    };
    for (const Case& c : cases) {
        QDragEnterEvent enter(at, c.allowed, &text, Qt::LeftButton, c.keys);
        QApplication::sendEvent(Frame.Editor->viewport(), &enter);
        // The same keys are sent with the enter and the move, since both must report the effect.
        QDragMoveEvent move(at, c.allowed, &text, Qt::LeftButton, c.keys);
        QApplication::sendEvent(Frame.Editor->viewport(), &move);
        EXPECT_EQ(move.isAccepted(), c.accepted) << int(c.keys);
        if (c.accepted) {
            EXPECT_EQ(enter.dropAction(), c.effect) << int(c.keys);
            EXPECT_EQ(move.dropAction(), c.effect) << int(c.keys);
        }
    }
    // A replace that finds nothing reports it with the same message as a search.
    TEdSearchRequest none;
    none.FindText = "nic";
    none.ReplaceText = "x";
    Dialogs.ReplaceAnswers.push_back({1, none});
    Dialogs.Answers = {mrOk};
    Frame.Action("EditReplace1")->trigger();
    EXPECT_EQ(Dialogs.Shown.back(), "Text \"nic\" nebyl nalezen.");
}

} // namespace
} // namespace tarvo
