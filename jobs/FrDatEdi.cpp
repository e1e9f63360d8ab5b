#include "jobs/FrDatEdi.h"

#include "jobs/EdDialogs.h"
#include "jobs/EdDocumentBuffer.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <charconv>

namespace tarvo {

TFrDatEdit::TFrDatEdit(QWidget* parent) : QWidget(parent), DatEdit(new TTextEditor(this)) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(DatEdit);
    DatEdit->SetGutterWidth(0);
    DatEdit->SetOptions(eoAltSetsColumnMode | eoAutoIndent | eoDragDropEditing | eoGroupUndo |
                        eoScrollPastEol | eoShowScrollHint | eoSmartTabDelete | eoSmartTabs | eoTabsToSpaces |
                        eoTrimTrailingSpaces);

    fedCopy = AddAction("Kopírovat", "Kopírovat", {QKeySequence("Ctrl+I")});
    fedPaste = AddAction("Vložit", "Vložit", {QKeySequence("Ctrl+V")});
    fedCut = AddAction("Vyjmout", "Vyjmout", {QKeySequence("Ctrl+X")});
    fedSelAll = AddAction("Vyber vše", "Vybrat vše", {QKeySequence("Ctrl+A")});
    fedFind = AddAction("Hledat", "Najít text", {QKeySequence("Ctrl+F")});
    fedReplace = AddAction("Nahraď", "Najit a zaměnit za jiný", {QKeySequence("Ctrl+H")});
    fedFindNext =
        AddAction("Hledej další", "Najdi další výskyt", {QKeySequence("F3"), QKeySequence("Ctrl+L")});
    fedUndo = AddAction("Zpět", "", {QKeySequence("Alt+Backspace")});
    fedRedo = AddAction("Odvolat zpět", "", {QKeySequence("Shift+Alt+Backspace")});
    fedGoto = AddAction("Skoč na řádek", "Skoč na řádek", {QKeySequence("Ctrl+G")});
    // File commands are the host's business: these stay without handlers.
    fedNew = new QAction(QString::fromUtf8("Nový soubor"), this);
    fedOpen = new QAction(this);
    fedSave = new QAction(this);

    connect(fedCopy, &QAction::triggered, this, [this] { DatEdit->CopyToClipboard(); });
    connect(fedPaste, &QAction::triggered, this, [this] { DatEdit->PasteFromClipboard(); });
    connect(fedCut, &QAction::triggered, this, [this] { DatEdit->CutToClipboard(); });
    connect(fedSelAll, &QAction::triggered, this, [this] { DatEdit->SelectAll(); });
    connect(fedFind, &QAction::triggered, this, [this] { FindExec(); });
    connect(fedReplace, &QAction::triggered, this, [this] { ReplaceExec(); });
    connect(fedFindNext, &QAction::triggered, this, [this] { SearchAgain(1); });
    connect(fedUndo, &QAction::triggered, this, [this] { DatEdit->Undo(); });
    connect(fedRedo, &QAction::triggered, this, [this] { DatEdit->Redo(); });
    connect(fedGoto, &QAction::triggered, this, [this] { GotoLineAsked(*DatEdit); });

    PopupMenu1 = new QMenu(this);
    // The copy item shows the usual Ctrl+C, while the action itself answers Ctrl+I.
    QAction* copyItem = PopupMenu1->addAction(fedCopy->text());
    copyItem->setShortcut(QKeySequence("Ctrl+C"));
    copyItem->setShortcutContext(Qt::WidgetShortcut);
    connect(copyItem, &QAction::triggered, fedCopy, &QAction::trigger);
    connect(fedCopy, &QAction::enabledChanged, copyItem, &QAction::setEnabled);
    PopupMenu1->addActions(
        {fedCut, fedPaste, fedSelAll, fedFind, fedFindNext, fedReplace, fedGoto, fedUndo, fedRedo});
    QWidget* view = DatEdit->TextArea()->parentWidget();
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { PopupMenu1->popup(view->mapToGlobal(at)); });
    view->installEventFilter(this);

    DatEdit->OnStatusChange = [this](TStatusChanges c) { DatEditStatusChange(c); };
    DatEdit->OnPaintTransient = [this](QPainter& p) { PaintRules(p); };
    DatEditStatusChange(scText | scSelection);
}

QAction* TFrDatEdit::AddAction(const char* caption, const char* hint, const QList<QKeySequence>& keys) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setToolTip(QString::fromUtf8(hint));
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
}

void TFrDatEdit::SetLineDrawing(bool on) {
    if (on == FLineDrawing)
        return;
    FLineDrawing = on;
    if (isVisible())
        DatEdit->TextArea()->update();
}

void TFrDatEdit::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    DatEdit->TextArea()->update();
}

// Silver rules under every line that fits, from the first text column to the right edge.
void TFrDatEdit::PaintRules(QPainter& p) {
    const int h = DatEdit->LineHeight();
    if (!FLineDrawing || h <= 0)
        return;
    const QWidget* area = DatEdit->TextArea();
    p.setPen(QColor(192, 192, 192));
    for (int i = 1; i * h < area->height(); ++i)
        p.drawLine(DatEdit->TextLeft(), i * h, area->width(), i * h);
}

bool TFrDatEdit::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool ctrl = k->modifiers() == Qt::ControlModifier;
        if (ctrl && k->key() == Qt::Key_F)
            FindExec();
        else if (ctrl && k->key() == Qt::Key_R)
            ReplaceExec();
        else if (k->modifiers() == Qt::NoModifier && k->key() == Qt::Key_F3)
            FindNext();
        else
            return QWidget::eventFilter(o, e);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

std::string SearchProposal(const TTextEditor& editor) {
    std::string sel = editor.SelText();
    if (QString::fromStdString(sel).size() >= 2)
        return sel;
    return editor.WordAtCaret();
}

void TFrDatEdit::FindExec() {
    TEdSearchRequest r;
    r.FindText = SearchProposal(*DatEdit);
    if (EdDialogs().FindDialog(r, true)) {
        FFindStr = r.FindText;
        RegularExpr = r.RegularExpr;
        SearchOptions = r.Options;
        HledejVRamci();
    }
    DatEdit->setFocus();
}

void TFrDatEdit::ReplaceExec() {
    TEdSearchRequest r;
    r.FindText = SearchProposal(*DatEdit);
    if (EdDialogs().ReplaceDialog(r, true) != 0) {
        FFindStr = r.FindText;
        FReplaceStr = r.ReplaceText;
        RegularExpr = r.RegularExpr;
        SearchOptions = r.Options | ssoReplace;
        HledejVRamci();
    }
    DatEdit->setFocus();
}

void TFrDatEdit::FindNext() {
    SearchAgain(2);
    DatEdit->setFocus();
}

// Again from the caret with the last request's other options; a selection of minSelected characters
// or more becomes the search text.
void TFrDatEdit::SearchAgain(size_t minSelected) {
    DatEdit->SetSelectionMode(TSelectionMode::smNormal);
    SearchOptions &= ~(ssoEntireScope | ssoReplace | ssoReplaceAll);
    if (DatEdit->SelAvail()) {
        std::string sel = DatEdit->SelText();
        if (size_t(QString::fromStdString(sel).size()) >= minSelected)
            FFindStr = sel;
    }
    HledejVRamci();
}

// Plain text whatever the regular-expression switch says; an occurrence equal to its replacement is
// skipped unasked.
void TFrDatEdit::HledejVRamci() {
    TEdDocumentBuffer buf(*DatEdit->Document(), DatEdit->TextCursor());
    const TEdSearchResult r = EdSearchPlain(buf, FFindStr, FReplaceStr, SearchOptions,
                                            [&](const std::string& found, const std::string& with) {
                                                if (found == with)
                                                    return TReplaceAnswer::Skip;
                                                DatEdit->SetTextCursor(buf.Caret());
                                                return EdDialogs().ReplacePrompt(found, with);
                                            });
    DatEdit->SetTextCursor(buf.Caret());
    if (r.Found > 0 || r.Replaced > 0)
        return;
    EdDialogs().InformationBeep();
    EdDialogs().ShowMessageCentred("Text:\n" + FFindStr + "\nnebyl nalezen !");
    CollapseSelection(*DatEdit, SearchOptions & ssoBackwards);
}

void CollapseSelection(TTextEditor& editor, bool backwards) {
    QTextCursor c = editor.TextCursor();
    c.setPosition(backwards ? c.selectionStart() : c.selectionEnd());
    editor.SetTextCursor(c);
}

void GotoLineAsked(TTextEditor& editor) {
    const int current = editor.CaretXY().Line;
    std::string answer = std::to_string(current);
    if (!EdDialogs().InputQuery("Skok na řádek", "Vložte číslo řádku", answer))
        return;
    int line = 0;
    auto [end, ec] = std::from_chars(answer.data(), answer.data() + answer.size(), line);
    if (ec != std::errc() || end != answer.data() + answer.size() || line == current)
        return;
    editor.SetCaretXY({1, line});
}

void TFrDatEdit::DatEditStatusChange(TStatusChanges changes) {
    if (changes == scCaretX)
        return;
    const bool text = !DatEdit->Document()->isEmpty();
    for (QAction* a : {fedGoto, fedSelAll, fedFind, fedReplace})
        a->setEnabled(text);
    fedFindNext->setEnabled(DatEdit->SelAvail());
    fedCut->setEnabled(DatEdit->SelAvail());
    fedCopy->setEnabled(DatEdit->SelAvail());
    fedPaste->setEnabled(DatEdit->CanPaste());
    fedUndo->setEnabled(DatEdit->CanUndo());
    fedRedo->setEnabled(DatEdit->CanRedo());
}

} // namespace tarvo
