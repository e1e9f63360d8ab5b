#include "printing/qt/RichEditor.h"

#include "foundation/qt/QtHyperlink.h"
#include "foundation/qt/QtLoops.h"
#include "foundation/qt/RtfText.h" // IsProtectedText

#include <QAction>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QImage>
#include <QMimeData>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QTextBlock>
#include <QTextDocument>

namespace tarvo {

namespace {

// Only a picture, as a picture file put on the clipboard.
bool PictureOnly(const QMimeData* source) {
    return source->hasImage() && !source->hasHtml() && !source->hasText() && !source->hasFormat(RtfMimeType);
}

// The local files of a drop; none for other links, which are the editor's own.
std::vector<std::string> LocalFiles(const QMimeData* source) {
    std::vector<std::string> files;
    for (const QUrl& url : source->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    return files;
}

// The pictures the copied text shows, from the document it came from.
void CopyPictures(const QTextDocument& from, QTextDocument& to) {
    for (QTextBlock b = to.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat()) {
                const QUrl name(f.toImageFormat().name());
                if (const QVariant picture = from.resource(QTextDocument::ImageResource, name);
                    picture.isValid())
                    to.addResource(QTextDocument::ImageResource, name, picture);
            }
}

} // namespace

TRichEditor::TRichEditor(QWidget* parent) : QTextEdit(parent) {
    document()->setDocumentMargin(0); // the formatting rectangle is the viewport
    QTextOption option = document()->defaultTextOption();
    option.setTabStopDistance(DefaultTabPixels);
    document()->setDefaultTextOption(option);
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { StepAdded(); });
    RunDrag = ExecDrag;
}

QRect TRichEditor::FormattingRect() const {
    return viewport()->geometry();
}

void TRichEditor::SetFormattingGaps(int left, int right) {
    setViewportMargins(left, 0, right, 0);
}

QString TRichEditor::LinkAt(const QPoint& at) const {
    if (const QString anchor = anchorAt(at); !anchor.isEmpty())
        return anchor;
    const QTextCursor c = cursorForPosition(at);
    const QString text = c.block().text();
    const int pos = c.positionInBlock();
    int from = pos, to = pos;
    while (from > 0 && !text[from - 1].isSpace())
        --from;
    while (to < text.size() && !text[to].isSpace())
        ++to;
    // Only a point on the word itself: a click beside it puts the caret there.
    QTextCursor start(c.block()), end(c.block());
    start.setPosition(c.block().position() + from);
    end.setPosition(c.block().position() + to);
    const QRect first = cursorRect(start), last = cursorRect(end);
    if (from == to || first.top() != last.top() || at.x() < first.left() || at.x() > last.right() ||
        at.y() < first.top() || at.y() > first.bottom())
        return {};
    const QString word = text.mid(from, to - from);
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (word.startsWith(scheme, Qt::CaseInsensitive))
            return word;
    if (word.startsWith("www.", Qt::CaseInsensitive))
        return "http://" + word;
    return {};
}

TUndoKind TRichEditor::UndoKind() const {
    const auto it = FKinds.find(document()->availableUndoSteps());
    return it == FKinds.end() ? TUndoKind::Unknown : it->second;
}

TUndoKind TRichEditor::RedoKind() const {
    const auto it = FKinds.upper_bound(document()->availableUndoSteps());
    return it == FKinds.end() || !document()->isRedoAvailable() ? TUndoKind::Unknown : it->second;
}

// A new step drops the steps that could be redone.
void TRichEditor::StepAdded() {
    const int at = document()->availableUndoSteps();
    FKinds.erase(FKinds.lower_bound(at), FKinds.end());
    FKinds[at] = FNextKind;
    FNextKind = TUndoKind::Unknown;
}

bool TRichEditor::MayEdit() const {
    return MayEdit(textCursor());
}

bool TRichEditor::MayEdit(const QTextCursor& c) const {
    if (OnProtectChange && OnProtectChange())
        return true;
    if (!c.hasSelection())
        return !IsProtectedText(c.charFormat());
    const int from = c.selectionStart(), to = c.selectionEnd();
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() < to && f.position() + f.length() > from && IsProtectedText(f.charFormat()))
                return false;
        }
    return true;
}

// Keys that remove text, whatever the key scheme binds to the editor's own deletes.
static bool Deletes(const QKeyEvent& key) {
    return key.key() == Qt::Key_Delete || key.key() == Qt::Key_Backspace ||
           key.matches(QKeySequence::DeleteEndOfLine) || key.matches(QKeySequence::DeleteStartOfWord) ||
           key.matches(QKeySequence::DeleteEndOfWord) || key.matches(QKeySequence::DeleteCompleteLine);
}

// Keys that change the text, and a protected place refuses them.
void TRichEditor::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool edits = event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste) ||
                       Deletes(*event) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       (!text.isEmpty() && (text.front().isPrint() || text.front() == '\t'));
    if (edits && !isReadOnly() && !MayEditAt(*event)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut))
        FNextKind = TUndoKind::Cut;
    else if (event->matches(QKeySequence::Paste))
        FNextKind = TUndoKind::Paste;
    else if (Deletes(*event))
        FNextKind = TUndoKind::Delete;
    else if (!event->text().isEmpty() && event->text().front().isPrint())
        FNextKind = TUndoKind::Typing;
    QTextEdit::keyPressEvent(event);
    FNextKind = TUndoKind::Unknown; // a key that made no step leaves nothing for a later one
}

// A key that is the shortcut of an enabled command of the windows around is the command's, not the
// editor's own (Del of the delete command, which hosts switch on and off).
bool TRichEditor::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
            for (const QAction* a : w->actions())
                if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == key) {
                    event->ignore();
                    return true;
                }
    }
    return QTextEdit::event(event);
}

void TRichEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (!OnDropFiles || LocalFiles(event->mimeData()).empty())
        QTextEdit::dragEnterEvent(event);
    if (OnDropFiles && !LocalFiles(event->mimeData()).empty()) // files are taken whatever the editor says
        event->accept();
    if (event->isAccepted())
        ApplyDropEffect(*event);
}

// Files go to OnDropFiles before the editor moves its caret to the drop point, so that the selection is
// still there.
void TRichEditor::dropEvent(QDropEvent* event) {
    if (const std::vector<std::string> files = LocalFiles(event->mimeData()); OnDropFiles && !files.empty()) {
        event->acceptProposedAction();
        OnDropFiles(files);
        return;
    }
    // A move within the editor removes the text where it was: not protected text (its drags are copies,
    // but a drag is the control's own once it started).
    if (event->source() == viewport() && event->dropAction() == Qt::MoveAction && !MayEdit()) {
        event->ignore();
        return;
    }
    FNextKind = TUndoKind::DragDrop;
    QTextEdit::dropEvent(event);
    FNextKind = TUndoKind::Unknown;
}

// A deleting key reaches what the editor's own handling removes: a character or a word when nothing is
// selected, from the caret (or the selection's anchor) to the end of the line, or the caret's whole line.
bool TRichEditor::MayEditAt(const QKeyEvent& key) const {
    QTextCursor c = textCursor();
    if (!Deletes(key))
        return MayEdit(c);
    if (key.matches(QKeySequence::DeleteCompleteLine)) {
        c.setPosition(c.block().position());
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    } else if (key.matches(QKeySequence::DeleteEndOfLine))
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    else if (!c.hasSelection())
        c.movePosition(key.matches(QKeySequence::DeleteEndOfWord)     ? QTextCursor::NextWord
                       : key.matches(QKeySequence::DeleteStartOfWord) ? QTextCursor::PreviousWord
                       : key.key() == Qt::Key_Delete                  ? QTextCursor::NextCharacter
                                                                      : QTextCursor::PreviousCharacter,
                       QTextCursor::KeepAnchor);
    return !c.hasSelection() || MayEdit(c);
}

void TRichEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (!MayEdit()) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

std::string TRichEditor::SelectionToRtf() const {
    QTextDocument part;
    part.setDefaultFont(document()->defaultFont());
    QTextCursor(&part).insertFragment(textCursor().selection());
    CopyPictures(*document(), part);
    return DocumentToRtf(part);
}

void TRichEditor::InsertRtf(const std::string& rtf) {
    QTextDocument part;
    RtfToDocument(rtf, part);
    textCursor().insertFragment(QTextDocumentFragment(&part));
    CopyPictures(part, *document());
}

// Copies carry rich text in the program's RTF too, for the other rich-text editors.
QMimeData* TRichEditor::createMimeDataFromSelection() const {
    QMimeData* data = QTextEdit::createMimeDataFromSelection();
    data->setData(RtfMimeType, QByteArray::fromStdString(SelectionToRtf()));
    return data;
}

bool TRichEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

// Text, rich text and pictures at the caret.
void TRichEditor::insertFromMimeData(const QMimeData* source) {
    if (!MayEdit())
        return;
    if (FNextKind == TUndoKind::Unknown)
        FNextKind = TUndoKind::Paste;
    if (PictureOnly(source))
        textCursor().insertImage(qvariant_cast<QImage>(source->imageData()));
    else
        QTextEdit::insertFromMimeData(source);
    FNextKind = TUndoKind::Unknown;
}

void TRichEditor::dragMoveEvent(QDragMoveEvent* event) {
    if (!OnDropFiles || LocalFiles(event->mimeData()).empty())
        QTextEdit::dragMoveEvent(event);
    ApplyDropEffect(*event);
}

void TRichEditor::ApplyDropEffect(QDragMoveEvent& event) {
    FDragStartedHere = event.source() != nullptr;
    const Qt::KeyboardModifiers m = event.modifiers();
    const Qt::DropAction action = m.testFlag(Qt::ShiftModifier) && m.testFlag(Qt::ControlModifier)
                                      ? Qt::LinkAction
                                  : m.testFlag(Qt::ControlModifier) ? Qt::CopyAction
                                  : m.testFlag(Qt::AltModifier)     ? Qt::MoveAction
                                  : FDragStartedHere                ? Qt::MoveAction
                                                                    : Qt::CopyAction;
    if (event.possibleActions() & action) {
        event.setDropAction(action);
        event.accept();
    } else {
        event.ignore();
    }
}

void TRichEditor::mousePressEvent(QMouseEvent* event) {
    FPressAt = event->position().toPoint();
    // As the text control decides to drag: a press on the text, at or inside the selection's ends.
    const QTextCursor c = textCursor();
    const QPointF inDocument =
        event->position() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int at = document()->documentLayout()->hitTest(inDocument, Qt::FuzzyHit);
    FPressInSelection = event->button() == Qt::LeftButton && c.hasSelection() &&
                        document()->documentLayout()->hitTest(inDocument, Qt::ExactHit) != -1 &&
                        at >= c.selectionStart() && at <= c.selectionEnd();
    FDragDone = false;
    QTextEdit::mousePressEvent(event);
}

// Protected text is only ever copied by a drag: a move, even into another program, would remove it.
void TRichEditor::mouseMoveEvent(QMouseEvent* event) {
    if (FDragDone && (event->buttons() & Qt::LeftButton))
        return; // the drag of this press is over (a cancelled one too): the control must not start its own
    if (FPressInSelection && (event->buttons() & Qt::LeftButton) && !MayEdit() &&
        (event->position().toPoint() - FPressAt).manhattanLength() >= QApplication::startDragDistance()) {
        FPressInSelection = false;
        FDragDone = true;
        auto* drag = new QDrag(viewport());
        drag->setMimeData(createMimeDataFromSelection());
        RunDrag(*drag, Qt::CopyAction);
        return;
    }
    QTextEdit::mouseMoveEvent(event);
}

// A left click (not a drag, no selection made) on a link opens it through the program's safe opener.
void TRichEditor::mouseReleaseEvent(QMouseEvent* event) {
    FDragDone = false;
    QTextEdit::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || textCursor().hasSelection() ||
        (at - FPressAt).manhattanLength() >= QApplication::startDragDistance())
        return;
    if (const QString link = LinkAt(at); !link.isEmpty())
        OpenHyperlink(link.toStdString(), "");
}

} // namespace tarvo
