/*
 * Drives a live TTextEditor through its setters and through Qt key and mouse events, then checks
 * text, caret, selection, undo state and painted pixels. Coordinates are {column, line} pairs
 * counted from 1, and a selection ends just before its second column. Each test builds its own
 * editor, but the steps inside a test mostly build on the text and caret left by the step before,
 * so they can't be reordered freely.
 */
#include "jobs/TextEditor.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace tarvo::test {
namespace {

// The event goes to the parent of the text area, not to the area itself. sendEvent delivers it
// before returning, so a test can check the result on the next line.
void Type(TTextEditor& ed, int key, const QString& text = {}, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(ed.TextArea()->parentWidget(), &press);
}

// Each character is a separate key press, which is what gives the undo tests keystrokes to group.
// Letters share Key_A; the character to insert travels in the event's text.
void TypeText(TTextEditor& ed, const QString& text) {
    for (QChar ch : text)
        Type(ed, ch == u' ' ? Qt::Key_Space : Qt::Key_A, QString(ch));
}

// Code-point columns: "ř" and the surrogate pair each count one.
TEST(TextEditor, LinesCaretAndSelectionModes) {
    TTextEditor ed;
    ed.SetText("ř𝄞abc\nline two\nxyz");
    EXPECT_EQ(ed.LineCount(), 3);
    EXPECT_EQ(ed.Line(2), "line two");
    // Column 4 is the "b": ř is 1, the surrogate pair 2, "a" 3. Counting UTF-16 units would put
    // the caret on "a" instead.
    ed.SetCaretXY({4, 1});
    EXPECT_EQ(ed.CaretXY(), (TBufferCoord{4, 1}));
    EXPECT_EQ(ed.WordAtCaret(), "abc") << "the surrogate pair is no word";

    ed.SetSelection({2, 1}, {3, 2});
    EXPECT_EQ(ed.SelText(), "𝄞abc\nli");
    EXPECT_EQ(ed.CaretXY(), (TBufferCoord{3, 2}));

    // Line mode widens both ends to whole lines, so columns 3 and 2 have no effect on the text.
    ed.SetSelectionMode(TSelectionMode::smLine);
    ed.SetSelection({3, 1}, {2, 2});
    EXPECT_EQ(ed.SelText(), "ř𝄞abc\nline two");

    ed.SetSelectionMode(TSelectionMode::smColumn);
    ed.SetSelection({2, 1}, {4, 3});
    EXPECT_TRUE(ed.SelAvail());
    EXPECT_EQ(ed.SelText(), "𝄞a\nin\nyz");
    EXPECT_EQ(ed.BlockBegin(), (TBufferCoord{2, 1}));

    ed.SelectAll();
    EXPECT_EQ(ed.SelectionMode(), TSelectionMode::smNormal);
    EXPECT_EQ(ed.SelText(), ed.Text());
}

// Alt with the left button starts a column block when the option allows it.
TEST(TextEditor, AltDragSelectsAColumn) {
    TTextEditor ed;
    ed.resize(400, 200);
    ed.SetOptions(eoAltSetsColumnMode);
    ed.SetText("abcdef\nghijkl\nmnopqr");
    ed.show();
    QWidget* area = ed.TextArea();
    // Maps a buffer position to a pixel inside its cell: one pixel right of the cell's left edge
    // and half a line down. Multiplying by the width of "m" relies on a fixed-pitch font.
    auto pointOf = [&](TBufferCoord c) {
        return QPoint(ed.TextLeft() + (c.Char - 1) * area->fontMetrics().horizontalAdvance(u'm') + 1,
                      (c.Line - 1) * ed.LineHeight() + ed.LineHeight() / 2);
    };
    QPoint from = pointOf({2, 1}), to = pointOf({4, 3});
    QMouseEvent press(QEvent::MouseButtonPress, from, area->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::AltModifier);
    QApplication::sendEvent(area, &press);
    // Qt reports no causing button for a move; the held left button is in the second button
    // argument, which marks this as a drag.
    QMouseEvent move(QEvent::MouseMove, to, area->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::AltModifier);
    QApplication::sendEvent(area, &move);
    EXPECT_EQ(ed.SelectionMode(), TSelectionMode::smColumn);
    EXPECT_EQ(ed.BlockBegin().Line, 1);
    EXPECT_EQ(ed.BlockEnd().Line, 3);
    EXPECT_TRUE(ed.SelAvail());
}

// One notification per change, with exactly what changed.
TEST(TextEditor, StatusChangesNameWhatChanged) {
    TTextEditor ed;
    ed.SetText("abc\ndef");
    std::vector<TStatusChanges> seen;
    ed.OnStatusChange = [&](TStatusChanges c) { seen.push_back(c); };
    ed.SetCaretXY({3, 1});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), TStatusChanges(scCaretX));
    seen.clear();
    ed.SetCaretXY({3, 2});
    EXPECT_EQ(seen.back(), TStatusChanges(scCaretY));
    seen.clear();
    Type(ed, Qt::Key_X, "x");
    // One keystroke may be reported in several notifications, so their flags are merged before
    // testing.
    TStatusChanges all = 0;
    for (auto c : seen)
        all |= c;
    EXPECT_TRUE(all & scText);
    EXPECT_TRUE(all & scModified);
    EXPECT_TRUE(all & scCaretX);
    seen.clear();
    ed.SetSelection({1, 1}, {1, 2});
    all = 0;
    for (auto c : seen)
        all |= c;
    EXPECT_TRUE(all & scSelection);
    seen.clear();
    ed.SetInsertMode(false);
    EXPECT_EQ(seen.back(), TStatusChanges(scInsertMode));
}

// Grouped, one typed word undoes at a time; ungrouped, one character; an undo block is one step.
TEST(TextEditor, UndoGroupsAndCommandStates) {
    TTextEditor ed;
    EXPECT_FALSE(ed.CanUndo());
    ed.SetOptions(eoGroupUndo);
    TypeText(ed, "ab cd");
    EXPECT_EQ(ed.Text(), "ab cd");
    EXPECT_TRUE(ed.CanUndo());
    ed.Undo();
    EXPECT_EQ(ed.Text(), "ab ");
    EXPECT_TRUE(ed.CanRedo());
    ed.Redo();
    EXPECT_EQ(ed.Text(), "ab cd");

    // The caret is still at the end after the redo, so typing gives "ab cdef" and one undo takes
    // off just the "f".
    ed.SetOptions(0);
    TypeText(ed, "ef");
    ed.Undo();
    EXPECT_EQ(ed.Text(), "ab cde");

    ed.BeginUndoBlock();
    ed.SetSelection({1, 1}, {3, 1});
    QTextCursor c = ed.TextCursor();
    // The cursor carries the selected "ab", so inserting replaces it and gives "X cde". The "Y"
    // then goes to the end, and a single undo must revert both edits.
    c.insertText("X");
    c.movePosition(QTextCursor::End);
    c.insertText("Y");
    ed.EndUndoBlock();
    EXPECT_EQ(ed.Text(), "X cdeY");
    ed.Undo();
    EXPECT_EQ(ed.Text(), "ab cde");

    ed.SetReadOnly(true);
    EXPECT_FALSE(ed.CanPaste());
    TypeText(ed, "z");
    EXPECT_EQ(ed.Text(), "ab cde");
}

// Tabs to spaces, smart tabs under the next word above, auto indent, trimmed blanks, smart delete.
TEST(TextEditor, TypingOptions) {
    struct Case {
        TEditorOptions opts;
        const char* text;
        TBufferCoord caret;
        int key;
        const char* after;
    };
    // In the second case "two" starts in column 7, so Tab fills six spaces. In the fifth,
    // Backspace cuts an indent of six to the two of the line above.
    const Case cases[] = {
        {eoTabsToSpaces, "ab", {3, 1}, Qt::Key_Tab, "ab      "},
        {eoTabsToSpaces | eoSmartTabs, "one   two\n", {1, 2}, Qt::Key_Tab, "one   two\n      "},
        {eoAutoIndent, "    ab", {7, 1}, Qt::Key_Return, "    ab\n    "},
        {eoTrimTrailingSpaces, "ab   ", {6, 1}, Qt::Key_Return, "ab\n"},
        {eoSmartTabDelete, "  a\n      b", {7, 2}, Qt::Key_Backspace, "  a\n  b"},
        {0, "ab", {3, 1}, Qt::Key_Tab, "ab\t"},
    };
    for (const auto& c : cases) {
        TTextEditor ed;
        ed.SetOptions(c.opts);
        ed.SetText(c.text);
        ed.SetCaretXY(c.caret);
        // Tab carries its character as text, while Return and Backspace are sent with none and
        // must be recognised by key code.
        Type(ed, c.key, c.key == Qt::Key_Tab ? QStringLiteral("\t") : QString());
        EXPECT_EQ(ed.Text(), c.after) << c.text;
    }
}

// The margin takes its width off the text area; the transient pass paints on top of the text.
TEST(TextEditor, GutterAndTransientPaint) {
    TTextEditor ed;
    ed.resize(300, 150);
    ed.SetText("abc\ndef");
    ed.show();
    int plain = ed.TextArea()->width();
    ed.SetGutterWidth(40);
    ed.SetShowLineNumbers(true);
    EXPECT_EQ(ed.TextArea()->width(), plain - 40);
    EXPECT_GT(ed.LineHeight(), 0);

    int calls = 0;
    ed.OnPaintTransient = [&](QPainter& p) {
        ++calls;
        p.fillRect(QRect(ed.TextLeft(), 0, 5, 5), Qt::red);
    };
    // grab renders the widget at once, so the callback has run before the checks. The sampled
    // pixel lies inside the 5 by 5 red square.
    QImage img = ed.TextArea()->grab().toImage();
    EXPECT_GT(calls, 0);
    EXPECT_EQ(img.pixelColor(ed.TextLeft() + 2, 2), QColor(Qt::red));
}

} // namespace
} // namespace tarvo::test
