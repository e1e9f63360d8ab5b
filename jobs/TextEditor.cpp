#include "jobs/TextEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QScrollBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace tarvo {

namespace {

// Qt's column (UTF-16 units) of the code-point column chars (from 1) of a line, and back.
int QtColumn(const QString& line, int chars) {
    int i = 0;
    for (int n = 1; n < chars && i < line.size(); ++n)
        i += line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
    return i;
}

int CharColumn(const QString& line, int qtCol) {
    int n = 1;
    for (int i = 0; i < qtCol && i < line.size(); ++n)
        i += line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
    return n;
}

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

QString LeadingBlanks(const QString& line) {
    int n = 0;
    while (n < line.size() && (line[n] == u' ' || line[n] == u'\t'))
        ++n;
    return line.left(n);
}

} // namespace

// Qt's editing widget with the margin, the transient pass and the keys the options change.
class TEditView : public QPlainTextEdit {
public:
    explicit TEditView(TTextEditor& owner) : QPlainTextEdit(&owner), FOwner(owner), FMargin(this) {
        setLineWrapMode(NoWrap);
        FMargin.installEventFilter(this);
    }

    QTextCursor CursorAt(TBufferCoord c) const {
        QTextBlock b = document()->findBlockByNumber(std::clamp(c.Line, 1, blockCount()) - 1);
        QTextCursor cur(b);
        cur.setPosition(b.position() + std::min(QtColumn(b.text(), c.Char), b.length() - 1));
        return cur;
    }

    TBufferCoord CoordOf(int pos) const {
        QTextBlock b = document()->findBlock(pos);
        return {CharColumn(b.text(), pos - b.position()), b.blockNumber() + 1};
    }

    void PlaceMargin() {
        setViewportMargins(FOwner.FGutterWidth, 0, 0, 0);
        QRect cr = contentsRect();
        FMargin.setGeometry(cr.left(), cr.top(), FOwner.FGutterWidth, cr.height());
        FMargin.setVisible(FOwner.FGutterWidth > 0);
    }

    void UpdateMargin() { FMargin.update(); }
    QWidget* Margin() { return &FMargin; }
    int FirstShownLine() const { return firstVisibleBlock().blockNumber() + 1; }

    std::array<QTextCursor, 10> Marks; // null: no bookmark

    int FirstLineHeight() const { return qRound(blockBoundingRect(document()->firstBlock()).height()); }
    int ContentLeft() const { return qRound(contentOffset().x() + document()->documentMargin()); }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPlainTextEdit::paintEvent(e);
        if (FOwner.OnPaintTransient) {
            QPainter p(viewport());
            FOwner.OnPaintTransient(p);
        }
    }

    void resizeEvent(QResizeEvent* e) override {
        QPlainTextEdit::resizeEvent(e);
        PlaceMargin();
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == &FMargin && e->type() == QEvent::Paint) {
            PaintMargin();
            return true;
        }
        if (o == &FMargin && e->type() == QEvent::MouseButtonPress && FOwner.OnGutterPress) {
            const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
            FOwner.OnGutterPress(at.x(), at.y());
            return true;
        }
        return QPlainTextEdit::eventFilter(o, e);
    }

    void mousePressEvent(QMouseEvent* e) override {
        bool column = (FOwner.FOptions & eoAltSetsColumnMode) && (e->modifiers() & Qt::AltModifier) &&
                      e->button() == Qt::LeftButton;
        if (column) {
            QTextCursor c = cursorForPosition(e->position().toPoint());
            FOwner.FSelMode = TSelectionMode::smColumn;
            FOwner.FColAnchor = FOwner.FColCaret = CoordOf(c.position());
            setTextCursor(c);
            FOwner.UpdateColumnSelection();
            return;
        }
        if (FOwner.FSelMode == TSelectionMode::smColumn)
            FOwner.SetSelectionMode(TSelectionMode::smNormal);
        QPlainTextEdit::mousePressEvent(e);
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        if (FOwner.FSelMode == TSelectionMode::smColumn && (e->buttons() & Qt::LeftButton)) {
            QTextCursor c = cursorForPosition(e->position().toPoint());
            FOwner.FColCaret = CoordOf(c.position());
            setTextCursor(c);
            FOwner.UpdateColumnSelection();
            return;
        }
        QPlainTextEdit::mouseMoveEvent(e);
    }

    // Dropped files go to the owner's handler instead of into the text.
    bool Soubory(const QMimeData* m) const {
        return (FOwner.FOptions & eoDropFiles) && FOwner.OnDropFiles && m && m->hasUrls();
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (Soubory(e->mimeData()))
            e->acceptProposedAction();
        else if (FOwner.FOptions & eoDragDropEditing)
            QPlainTextEdit::dragEnterEvent(e);
        else
            e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        if (Soubory(e->mimeData()))
            e->acceptProposedAction();
        else if (FOwner.FOptions & eoDragDropEditing)
            QPlainTextEdit::dragMoveEvent(e);
        else
            e->ignore();
    }
    void dropEvent(QDropEvent* e) override {
        if (!Soubory(e->mimeData())) {
            if (FOwner.FOptions & eoDragDropEditing)
                QPlainTextEdit::dropEvent(e);
            return;
        }
        std::vector<std::string> files;
        for (const QUrl& u : e->mimeData()->urls())
            if (u.isLocalFile() && QFileInfo(u.toLocalFile()).isFile()) // not a folder
                files.push_back(u.toLocalFile().toStdString());
        if (files.empty()) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        FOwner.OnDropFiles(files);
    }

    void keyPressEvent(QKeyEvent* e) override {
        if ((FOwner.FOptions & eoHalfPageScroll) && HalfPage(e))
            return;
        if (!isReadOnly() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && TypeKey(e))
            return;
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    // Page up and down by half the lines shown.
    bool HalfPage(QKeyEvent* e) {
        if ((e->key() != Qt::Key_PageUp && e->key() != Qt::Key_PageDown) || (e->modifiers() & ~Qt::ShiftModifier))
            return false;
        const int lines = std::max(1, viewport()->height() / std::max(1, fontMetrics().height()) / 2);
        QTextCursor c = textCursor();
        const auto mode = (e->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
        c.movePosition(e->key() == Qt::Key_PageUp ? QTextCursor::Up : QTextCursor::Down, mode, lines);
        setTextCursor(c);
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->value() + (e->key() == Qt::Key_PageUp ? -lines : lines));
        return true;
    }

    // The keys whose effect the options decide; false leaves the key to Qt.
    bool TypeKey(QKeyEvent* e) {
        const TEditorOptions o = FOwner.FOptions;
        QTextCursor c = textCursor();
        QString line = c.block().text();
        int col = c.positionInBlock();
        if (e->key() == Qt::Key_Tab && (o & (eoTabsToSpaces | eoSmartTabs)) && !c.hasSelection()) {
            int to = col + FOwner.FTabWidth - col % FOwner.FTabWidth;
            if (o & eoSmartTabs) {
                // Under the start of the next word of the line above.
                QString above = c.block().previous().text();
                int i = col;
                while (i < above.size() && above[i] != u' ')
                    ++i;
                while (i < above.size() && above[i] == u' ')
                    ++i;
                if (i < above.size())
                    to = i;
            }
            Insert(c, (o & eoTabsToSpaces) ? QString(to - col, u' ') : QStringLiteral("\t"));
            return true;
        }
        if (e->key() == Qt::Key_Backspace && (o & eoSmartTabDelete) && !c.hasSelection() && col > 0 &&
            LeadingBlanks(line).size() >= col && !line.left(col).contains(u'\t')) {
            // Back to the indent of a line above that is shallower.
            int to = 0;
            for (QTextBlock b = c.block().previous(); b.isValid(); b = b.previous()) {
                int ind = int(LeadingBlanks(b.text()).size());
                if (ind < col && b.text().trimmed().size() > 0) {
                    to = ind;
                    break;
                }
            }
            c.beginEditBlock();
            c.setPosition(c.block().position() + to, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            c.endEditBlock();
            setTextCursor(c);
            return true;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            c.beginEditBlock();
            if (o & eoTrimTrailingSpaces) {
                // The blanks the caret leaves behind at the end of the line go.
                int end = col;
                while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t') &&
                       line.mid(col).trimmed().isEmpty())
                    --end;
                c.setPosition(c.block().position() + end, QTextCursor::KeepAnchor);
                c.removeSelectedText();
            }
            c.insertBlock();
            if (o & eoAutoIndent)
                c.insertText(LeadingBlanks(line).left(col));
            c.endEditBlock();
            setTextCursor(c);
            return true;
        }
        QString t = e->text();
        if (t.isEmpty() || !t.at(0).isPrint() || c.hasSelection())
            return false;
        // Qt merges adjacent typing into one undo step: grouped, a new word starts the next step;
        // otherwise every character is a step of its own.
        bool wordStart = IsWordChar(t.at(0)) && (col == 0 || !IsWordChar(line.at(col - 1)));
        if ((o & eoGroupUndo) && !wordStart)
            return false;
        Insert(c, t);
        return true;
    }

    void Insert(QTextCursor& c, const QString& t) {
        c.beginEditBlock();
        c.insertText(t);
        c.endEditBlock();
        setTextCursor(c);
    }

    // The line numbers at the right, a bookmark's number in a box at the left.
    void PaintMargin() {
        QPainter p(&FMargin);
        p.fillRect(FMargin.rect(), palette().window());
        p.setPen(palette().color(QPalette::WindowText));
        QTextBlock b = firstVisibleBlock();
        qreal top = blockBoundingGeometry(b).translated(contentOffset()).top();
        const int h = fontMetrics().height();
        const int box = fontMetrics().horizontalAdvance(u'0') + 4;
        for (; b.isValid() && top <= viewport()->height(); b = b.next()) {
            qreal height = blockBoundingRect(b).height();
            if (FOwner.FLineNumbers)
                p.drawText(0, qRound(top), FMargin.width() - 4, h, Qt::AlignRight,
                           QString::number(b.blockNumber() + 1));
            for (size_t n = 0; n < Marks.size(); ++n)
                if (!Marks[n].isNull() && Marks[n].block() == b) {
                    const QRect r(1, qRound(top) + 1, box, h - 2);
                    p.fillRect(r, QColor(255, 255, 160));
                    p.drawRect(r);
                    p.drawText(r, Qt::AlignCenter, QString::number(n));
                }
            top += height;
        }
    }


    TTextEditor& FOwner;
    QWidget FMargin;
};

TTextEditor::TTextEditor(QWidget* parent) : QWidget(parent), FView(new TEditView(*this)) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(FView);
    setFocusProxy(FView);
    auto notify = [this] { NotifyStatus(); };
    connect(FView, &QPlainTextEdit::cursorPositionChanged, this, notify);
    connect(FView, &QPlainTextEdit::textChanged, this, notify);
    connect(FView, &QPlainTextEdit::selectionChanged, this, notify);
    connect(FView, &QPlainTextEdit::modificationChanged, this, notify);
    connect(FView, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int) {
        if (FGutterWidth > 0)
            FView->UpdateMargin();
    });
    FView->PlaceMargin();
    FLastRevision = Document()->revision();
}

TTextEditor::~TTextEditor() = default;

std::string TTextEditor::Text() const {
    return FView->toPlainText().toStdString();
}

void TTextEditor::SetText(const std::string& text) {
    FSelMode = TSelectionMode::smNormal;
    FView->Marks = {};
    FView->setExtraSelections({});
    FView->setPlainText(QString::fromStdString(text));
}

int TTextEditor::LineCount() const {
    return Text().empty() ? 0 : FView->blockCount();
}

std::string TTextEditor::Line(int line) const {
    return Document()->findBlockByNumber(line - 1).text().toStdString();
}

TBufferCoord TTextEditor::CaretXY() const {
    QTextCursor c = FView->textCursor();
    return FView->CoordOf(c.position());
}

void TTextEditor::SetCaretXY(TBufferCoord c) {
    SetSelection(c, c);
}

void TTextEditor::SetSelectionMode(TSelectionMode m) {
    if (m == FSelMode)
        return;
    FSelMode = m;
    FColAnchor = BlockBegin();
    FColCaret = BlockEnd();
    UpdateColumnSelection();
    NotifyStatus();
}

void TTextEditor::SetSelection(TBufferCoord begin, TBufferCoord end) {
    FColAnchor = begin;
    FColCaret = end;
    if (FSelMode == TSelectionMode::smLine) {
        bool down = begin.Line <= end.Line;
        (down ? begin : end).Char = 1;
        (down ? end : begin).Char = int(Line((down ? end : begin).Line).size()) + 1;
    }
    QTextCursor c = FView->CursorAt(begin);
    c.setPosition(FView->CursorAt(end).position(), QTextCursor::KeepAnchor);
    if (FSelMode == TSelectionMode::smColumn)
        c.setPosition(c.position()); // the block shows through its own marks
    FView->setTextCursor(c);
    UpdateColumnSelection();
}

TBufferCoord TTextEditor::BlockBegin() const {
    if (FSelMode == TSelectionMode::smColumn)
        return {std::min(FColAnchor.Char, FColCaret.Char), std::min(FColAnchor.Line, FColCaret.Line)};
    QTextCursor c = FView->textCursor();
    return FView->CoordOf(c.selectionStart());
}

TBufferCoord TTextEditor::BlockEnd() const {
    if (FSelMode == TSelectionMode::smColumn)
        return {std::max(FColAnchor.Char, FColCaret.Char), std::max(FColAnchor.Line, FColCaret.Line)};
    QTextCursor c = FView->textCursor();
    return FView->CoordOf(c.selectionEnd());
}

bool TTextEditor::SelAvail() const {
    if (FSelMode == TSelectionMode::smColumn)
        return FColAnchor.Char != FColCaret.Char;
    return FView->textCursor().hasSelection();
}

std::string TTextEditor::SelText() const {
    if (FSelMode != TSelectionMode::smColumn) {
        QString s = FView->textCursor().selectedText();
        s.replace(QChar::ParagraphSeparator, u'\n');
        return s.toStdString();
    }
    TBufferCoord b = BlockBegin(), e = BlockEnd();
    QString out;
    for (int l = b.Line; l <= e.Line; ++l) {
        QString line = Document()->findBlockByNumber(l - 1).text();
        int from = QtColumn(line, b.Char);
        out += line.mid(from, QtColumn(line, e.Char) - from);
        if (l < e.Line)
            out += u'\n';
    }
    return out.toStdString();
}

void TTextEditor::SelectAll() {
    SetSelectionMode(TSelectionMode::smNormal);
    FView->selectAll();
}

std::string TTextEditor::WordAtCaret() const {
    QTextCursor c = FView->textCursor();
    QString line = c.block().text();
    int from = c.positionInBlock(), to = from;
    while (from > 0 && IsWordChar(line.at(from - 1)))
        --from;
    while (to < line.size() && IsWordChar(line.at(to)))
        ++to;
    return line.mid(from, to - from).toStdString();
}

// The caret's line under everything, then the block of column mode as one mark per line.
void TTextEditor::UpdateColumnSelection() {
    QList<QTextEdit::ExtraSelection> marks;
    if (FActiveLine.isValid()) {
        QTextEdit::ExtraSelection line;
        line.cursor = FView->textCursor();
        line.cursor.clearSelection();
        line.format.setBackground(FActiveLine);
        line.format.setForeground(QColor(Qt::black));
        line.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks.append(line);
    }
    if (FSelMode == TSelectionMode::smColumn) {
        TBufferCoord b = BlockBegin(), e = BlockEnd();
        for (int l = b.Line; l <= e.Line; ++l) {
            QTextEdit::ExtraSelection m;
            m.cursor = FView->CursorAt({b.Char, l});
            m.cursor.setPosition(FView->CursorAt({e.Char, l}).position(), QTextCursor::KeepAnchor);
            m.format.setBackground(FView->palette().highlight());
            m.format.setForeground(FView->palette().highlightedText());
            marks.append(m);
        }
    }
    FView->setExtraSelections(marks);
}

bool TTextEditor::ReadOnly() const {
    return FView->isReadOnly();
}
void TTextEditor::SetReadOnly(bool on) {
    FView->setReadOnly(on);
}

void TTextEditor::SetOptions(TEditorOptions o) {
    FOptions = o;
    FView->setAcceptDrops(o & (eoDragDropEditing | eoDropFiles));
    FView->viewport()->setAcceptDrops(o & (eoDragDropEditing | eoDropFiles));
    QTextOption text = Document()->defaultTextOption();
    const auto special = QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
    text.setFlags((o & eoShowSpecialChars) ? text.flags() | special : text.flags() & ~special);
    Document()->setDefaultTextOption(text);
    // The caret stays within its line (Qt's widget has no place beyond it); the text area keeps its
    // horizontal scroll bar so that the view still scrolls past the line end.
    FView->setHorizontalScrollBarPolicy((o & eoScrollPastEol) ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAsNeeded);
}

QFont TTextEditor::EditorFont() const {
    return FView->font();
}

void TTextEditor::SetEditorFont(const QFont& font) {
    FView->setFont(font);
    FView->PlaceMargin();
}

QColor TTextEditor::FontColor() const {
    return FView->palette().color(QPalette::Text);
}

QColor TTextEditor::BackColor() const {
    return FView->palette().color(QPalette::Base);
}

void TTextEditor::SetColors(const QColor& font, const QColor& back) {
    QPalette p = FView->palette();
    p.setColor(QPalette::Text, font);
    p.setColor(QPalette::Base, back);
    FView->setPalette(p);
}

void TTextEditor::SetActiveLineColor(const QColor& c) {
    FActiveLine = c;
    UpdateColumnSelection();
}

bool TTextEditor::Modified() const {
    return Document()->isModified();
}
void TTextEditor::SetModified(bool on) {
    Document()->setModified(on);
}
bool TTextEditor::InsertMode() const {
    return !FView->overwriteMode();
}

void TTextEditor::SetInsertMode(bool on) {
    FView->setOverwriteMode(!on);
    NotifyStatus();
}

void TTextEditor::SetGutterWidth(int w) {
    FGutterWidth = std::max(0, w);
    FView->PlaceMargin();
}

void TTextEditor::SetShowLineNumbers(bool on) {
    FLineNumbers = on;
    FView->PlaceMargin();
    update();
}

void TTextEditor::BeginUndoBlock() {
    if (FUndoDepth++ == 0)
        FView->textCursor().beginEditBlock();
}

void TTextEditor::EndUndoBlock() {
    if (FUndoDepth > 0 && --FUndoDepth == 0)
        FView->textCursor().endEditBlock();
}

bool TTextEditor::CanUndo() const {
    return Document()->isUndoAvailable();
}
bool TTextEditor::CanRedo() const {
    return Document()->isRedoAvailable();
}
bool TTextEditor::CanPaste() const {
    return FView->canPaste();
}
void TTextEditor::Undo() {
    FView->undo();
}
void TTextEditor::Redo() {
    FView->redo();
}
void TTextEditor::CutToClipboard() {
    FView->cut();
}

void TTextEditor::CopyToClipboard() {
    if (FSelMode == TSelectionMode::smColumn)
        QApplication::clipboard()->setText(QString::fromStdString(SelText()));
    else
        FView->copy();
}

void TTextEditor::PasteFromClipboard() {
    FView->paste();
}

int TTextEditor::LineHeight() const {
    return FView->FirstLineHeight();
}
int TTextEditor::TextLeft() const {
    return FView->ContentLeft();
}
QWidget* TTextEditor::TextArea() const {
    return FView->viewport();
}

QRect TTextEditor::CharRect(int position) const {
    QTextCursor c(Document());
    c.setPosition(position);
    QRect r = FView->cursorRect(c);
    r.setWidth(FView->fontMetrics().horizontalAdvance(Document()->characterAt(position)));
    return r;
}

QWidget* TTextEditor::GutterArea() const {
    return FView->Margin();
}
int TTextEditor::CharWidth() const {
    return FView->fontMetrics().horizontalAdvance(u'x');
}
int TTextEditor::LeftChar() const {
    return FView->horizontalScrollBar()->value() / std::max(1, CharWidth()) + 1;
}
int TTextEditor::TopLine() const {
    return FView->FirstShownLine();
}

bool TTextEditor::GetBookMark(int n, TBufferCoord& at) const {
    if (n < 0 || n > 9 || FView->Marks[n].isNull())
        return false;
    at = FView->CoordOf(FView->Marks[n].position());
    return true;
}
void TTextEditor::SetBookMark(int n, TBufferCoord at) {
    if (n < 0 || n > 9)
        return;
    FView->Marks[n] = FView->CursorAt(at);
    FView->UpdateMargin();
}
void TTextEditor::ClearBookMark(int n) {
    if (n < 0 || n > 9)
        return;
    FView->Marks[n] = QTextCursor();
    FView->UpdateMargin();
}
void TTextEditor::GotoBookMark(int n) {
    TBufferCoord at;
    if (GetBookMark(n, at)) {
        SetCaretXY(at);
        FView->ensureCursorVisible();
    }
}

QTextDocument* TTextEditor::Document() const {
    return FView->document();
}
QTextCursor TTextEditor::TextCursor() const {
    return FView->textCursor();
}
void TTextEditor::SetTextCursor(const QTextCursor& c) {
    FView->setTextCursor(c);
}

void TTextEditor::NotifyStatus() {
    TStatusChanges ch = 0;
    TBufferCoord caret = CaretXY();
    QTextCursor c = FView->textCursor();
    if (caret.Char != FLastCaret.Char)
        ch |= scCaretX;
    if (caret.Line != FLastCaret.Line)
        ch |= scCaretY;
    if (Document()->revision() != FLastRevision)
        ch |= scText;
    // An empty selection that moves with the caret is no change of the selection.
    bool wasEmpty = FLastSelStart == FLastSelEnd;
    if (!(wasEmpty && !c.hasSelection()) &&
        (c.selectionStart() != FLastSelStart || c.selectionEnd() != FLastSelEnd))
        ch |= scSelection;
    if (Modified() != FLastModified)
        ch |= scModified;
    if (InsertMode() != FLastInsert)
        ch |= scInsertMode;
    if ((ch & (scCaretY | scText)) && FActiveLine.isValid())
        UpdateColumnSelection();
    FLastCaret = caret;
    FLastRevision = Document()->revision();
    FLastSelStart = c.selectionStart();
    FLastSelEnd = c.selectionEnd();
    FLastModified = Modified();
    FLastInsert = InsertMode();
    if (ch && OnStatusChange)
        OnStatusChange(ch);
}

} // namespace tarvo
