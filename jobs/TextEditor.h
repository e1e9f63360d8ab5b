// The editors' text component: a plain-text widget with a line-number margin, column selection, word
// undo groups and one notification of what changed; Qt's editing widget stays behind it.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QPainter;
class QTextCursor;
class QTextDocument;

namespace tarvo {

// What a status notification reports as changed.
enum TStatusChange : unsigned {
    scCaretX = 1,
    scCaretY = 2,
    scText = 4,
    scSelection = 8,
    scModified = 16,
    scInsertMode = 32,
};
using TStatusChanges = unsigned;

enum TEditorOption : unsigned {
    eoAltSetsColumnMode = 1,
    eoAutoIndent = 2,
    eoDragDropEditing = 4,
    eoGroupUndo = 8,
    eoScrollPastEol = 16,
    eoShowScrollHint = 32,
    eoSmartTabDelete = 64,
    eoSmartTabs = 128,
    eoTabsToSpaces = 256,
    eoTrimTrailingSpaces = 512,
    eoDropFiles = 1024,
    eoHalfPageScroll = 2048,
    eoShowSpecialChars = 4096,
};
using TEditorOptions = unsigned;

enum class TSelectionMode { smNormal, smLine, smColumn };

// A place in the text: line and character from 1, characters counted in code points.
struct TBufferCoord {
    int Char = 1;
    int Line = 1;
    bool operator==(const TBufferCoord&) const = default;
};

class TEditView;

class TTextEditor : public QWidget {
public:
    explicit TTextEditor(QWidget* parent = nullptr);
    ~TTextEditor() override;

    std::string Text() const;
    void SetText(const std::string& text);
    int LineCount() const;
    std::string Line(int line) const; // from 1

    TBufferCoord CaretXY() const;
    void SetCaretXY(TBufferCoord c);

    TSelectionMode SelectionMode() const { return FSelMode; }
    void SetSelectionMode(TSelectionMode m);
    // The selection from begin to end; the caret ends at end. Line mode widens it to whole lines.
    void SetSelection(TBufferCoord begin, TBufferCoord end);
    TBufferCoord BlockBegin() const;
    TBufferCoord BlockEnd() const;
    bool SelAvail() const;
    std::string SelText() const; // column mode: the block's lines joined by "\n"
    void SelectAll();
    std::string WordAtCaret() const;

    bool ReadOnly() const;
    void SetReadOnly(bool on);
    TEditorOptions Options() const { return FOptions; }
    void SetOptions(TEditorOptions o);
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int w) { FTabWidth = w > 0 ? w : 1; }
    // The most undo steps the options ask for; Qt's document keeps its whole history all the same.
    int MaxUndo() const { return FMaxUndo; }
    void SetMaxUndo(int n) { FMaxUndo = n; }
    QFont EditorFont() const;
    void SetEditorFont(const QFont& font);
    QColor FontColor() const;
    QColor BackColor() const;
    void SetColors(const QColor& font, const QColor& back);
    // The caret's line drawn on this colour in black; an invalid colour draws none.
    void SetActiveLineColor(const QColor& c);
    bool Modified() const;
    void SetModified(bool on);
    bool InsertMode() const;
    void SetInsertMode(bool on);

    // The margin left of the text; the line numbers show in it when on.
    int GutterWidth() const { return FGutterWidth; }
    void SetGutterWidth(int w);
    bool ShowLineNumbers() const { return FLineNumbers; }
    void SetShowLineNumbers(bool on);

    // Bookmarks 0 to 9, drawn in the margin; they move with the text, a new text has none.
    bool GetBookMark(int n, TBufferCoord& at) const;
    void SetBookMark(int n, TBufferCoord at);
    void ClearBookMark(int n);
    void GotoBookMark(int n);

    // Changes between both calls undo as one step.
    void BeginUndoBlock();
    void EndUndoBlock();
    bool CanUndo() const;
    bool CanRedo() const;
    bool CanPaste() const;
    void Undo();
    void Redo();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();

    // Pixel height of one line and the x of the first text column, in the text area's coordinates.
    int LineHeight() const;
    int TextLeft() const;
    QWidget* TextArea() const;
    // The box of the character at a document position, in the text area's coordinates.
    QRect CharRect(int position) const;
    // The margin, the width of a character, the first shown character and line (both from 1).
    QWidget* GutterArea() const;
    int CharWidth() const;
    int LeftChar() const;
    int TopLine() const;

    // Called after every change with the set of what changed.
    std::function<void(TStatusChanges)> OnStatusChange;
    // Called on a mouse press in the margin, with the press in the margin's coordinates.
    std::function<void(int x, int y)> OnGutterPress;
    // Called with the local files dropped on the text when the options take dropped files.
    std::function<void(const std::vector<std::string>& files)> OnDropFiles;
    // Called after the text is painted, with a painter on the text area.
    std::function<void(QPainter&)> OnPaintTransient;

    // The engines and hosts that work on the document itself.
    QTextDocument* Document() const;
    QTextCursor TextCursor() const;
    void SetTextCursor(const QTextCursor& c);

private:
    friend class TEditView;
    void NotifyStatus();
    void UpdateColumnSelection();

    TEditView* FView;
    TEditorOptions FOptions = 0;
    TSelectionMode FSelMode = TSelectionMode::smNormal;
    TBufferCoord FColAnchor, FColCaret; // the block of column mode
    int FTabWidth = 8;
    int FGutterWidth = 0;
    bool FLineNumbers = false;
    int FUndoDepth = 0;
    int FMaxUndo = 1024;
    QColor FActiveLine;
    // The state of the last notification.
    TBufferCoord FLastCaret;
    int FLastRevision = 0;
    int FLastSelStart = 0, FLastSelEnd = 0;
    bool FLastModified = false, FLastInsert = true;
};

} // namespace tarvo
