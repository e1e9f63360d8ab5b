// The rich-edit control of the rich-text editors: a text editor over a document in the program's RTF
// subset, with a formatting rectangle inside its client area, an optional selection bar, links opened
// by a click, and the kind of each undoable step (Qt's undo stack keeps none).
#pragma once

#include <QTextEdit>

class QDrag;

#include <functional>

#include <map>
#include <string>
#include <vector>

namespace tarvo {

// The clipboard's form of rich text.
constexpr const char* RtfMimeType = "text/rtf";

// The default tab stops, every half inch (36 points at 4/3 pixels each).
constexpr int DefaultTabPixels = 48;

enum class TUndoKind : uint8_t { Unknown, Typing, Delete, DragDrop, Cut, Paste };

class TRichEditor : public QTextEdit {
public:
    explicit TRichEditor(QWidget* parent = nullptr);

    // The text area in the editor's own pixels: its client area less the gaps left and right.
    QRect FormattingRect() const;
    void SetFormattingGaps(int left, int right);
    QMargins FormattingGaps() const { return viewportMargins(); }
    // The link at a point of the viewport: an anchor, or a word that begins as a web or mail address.
    QString LinkAt(const QPoint& at) const;
    // The kind the next undoable step gets, for the steps the frame's commands make.
    void NextStep(TUndoKind kind) { FNextKind = kind; }
    TUndoKind UndoKind() const;
    TUndoKind RedoKind() const;

    // Whether the selection (or the caret's place) may change: not when it holds protected text, unless
    // OnProtectChange allows it.
    bool MayEdit() const;
    bool MayEdit(const QTextCursor& range) const;
    // The selection as a document of its own in RTF, with the pictures it shows.
    std::string SelectionToRtf() const;
    // Rich text put in at the caret in place of the selection; ERtfError for a text the reader refuses.
    void InsertRtf(const std::string& rtf);

    // Where printing puts the text, printer pixels from the printable area's corner; empty: all of it.
    QRect PageRect;
    bool SelectionBar = false;
    std::function<bool()> OnProtectChange;
    // Files dropped onto the editor, in their order.
    std::function<void(const std::vector<std::string>& files)> OnDropFiles;
    bool FDragStartedHere = false; // what is dragged over the editor comes from this program
    // Runs a drag the editor starts itself (replaced by tests).
    std::function<Qt::DropAction(QDrag& drag, Qt::DropActions actions)> RunDrag;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void StepAdded();
    // Shift+Ctrl links, Ctrl copies, Alt moves; without a key, what comes from this program moves and the
    // rest is copied. Only that effect is offered, and none when the source does not allow it.
    void ApplyDropEffect(QDragMoveEvent& event);
    bool MayEditAt(const QKeyEvent& key) const;

    TUndoKind FNextKind = TUndoKind::Unknown;
    // Each step's kind by the document's count of undo steps once it was done (a step may count several).
    std::map<int, TUndoKind> FKinds;
    QPoint FPressAt;
    bool FPressInSelection = false; // the left button went down inside the selection
    bool FDragDone = false;         // the editor's own drag of this press has run
};

} // namespace tarvo
