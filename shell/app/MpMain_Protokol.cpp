/*
 * Text for the log collects in a pending buffer until PrnPost moves it into the document and
 * leaves the caret at the end. PrnStart remembers a block by its line number, so PrnCancel can cut
 * everything from there on, while PrnEnd merely forgets the number. The rules reach the caret
 * through GetCaret and SetCaret, which the docked pane ties to its editor, and report back through
 * OnMenuState and OnReadOnly. Posting and deleting run between BeginUpdate and EndUpdate, so the
 * menu is refreshed once per outermost pair.
 */
#include "shell/app/MpMain_Protokol.h"

#include "foundation/DStream_TxFile.h"
#include "jobs/EdDocumentBuffer.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace tarvo {

namespace {

QString QText(const std::string& s) {
    return QString::fromStdString(s);
}

// The selection of c as plain text (Qt marks paragraph ends with U+2029).
std::string Selected(const QTextCursor& c) {
    return c.selectedText().replace(QChar::ParagraphSeparator, '\n').toStdString();
}

} // namespace

// ---- the rules -------------------------------------------------------------------------------------

TProtokolText::TProtokolText(QTextDocument& doc, std::string& prnBuf, int32_t& prnStart)
    : FDoc(doc), FPrnBuf(prnBuf), FPrn_Start(prnStart), FCaret(&doc) {}

// The result is a copy: moving it shows nothing until it goes back through PutCaret. GetCaret and
// SetCaret must be bound together, or reading and writing would use different carets.
QTextCursor TProtokolText::Caret() const {
    return GetCaret ? GetCaret() : FCaret;
}

void TProtokolText::PutCaret(const QTextCursor& c) {
    if (SetCaret)
        SetCaret(c);
    else
        FCaret = c;
}

void TProtokolText::CaretToEnd() {
    QTextCursor c(&FDoc);
    c.movePosition(QTextCursor::End);
    PutCaret(c);
}

void TProtokolText::MenuChanged() {
    if (OnMenuState)
        OnMenuState();
}

// Qt counts one block even in an empty document. PrnPost needs the 0 to leave out the line break
// before a first line.
int32_t TProtokolText::LineCount() const {
    return FDoc.isEmpty() ? 0 : FDoc.blockCount();
}

std::string TProtokolText::Line(int32_t index) const {
    return FDoc.findBlockByNumber(index).text().toStdString();
}

int32_t TProtokolText::CaretLine() const {
    return Caret().blockNumber() + 1;
}

int32_t TProtokolText::CaretCol() const {
    return Caret().positionInBlock() + 1;
}

// Without crlf the text only waits in the buffer, so "a" without and then "b" with crlf post the
// single line "ab".
void TProtokolText::AddPrn(bool crlf, const std::string& text) {
    FPrnBuf += text;
    if (crlf)
        PrnPost();
}

// Pending text goes below a caret in column 1 (replacing that line, or appended after the last one),
// else after the last line; with nothing pending a caret behind text separates with an empty line.
void TProtokolText::PrnPost() {
    BeginUpdate();
    const int32_t lines = LineCount();
    auto append = [&](const QString& text) {
        QTextCursor c(&FDoc);
        c.movePosition(QTextCursor::End);
        c.insertText(lines == 0 ? text : "\n" + text);
    };
    if (!FPrnBuf.empty()) {
        const int32_t line = CaretLine();
        if (CaretCol() == 1 && line < lines) {
            QTextCursor c(FDoc.findBlockByNumber(line));
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            c.insertText(QText(FPrnBuf));
        } else {
            append(QText(FPrnBuf));
        }
    } else if (CaretCol() > 1) {
        // The empty string still brings its line break, which makes the blank line. The caret then
        // stands in column 1, so a second empty post adds nothing.
        append(QString());
    }
    FPrnBuf.clear();
    // PrnStart relies on this move when it reads the block's first line from the caret.
    CaretToEnd();
    EndUpdate();
}

void TProtokolText::PrnStart(const std::string& title) {
    PrnPost();
    FPrn_Start = CaretLine();
    AddPrn(true, title);
}

// The block's text stays; 0 is the value PrnCancel takes for no open block.
void TProtokolText::PrnEnd() {
    PrnPost();
    FPrn_Start = 0;
}

void TProtokolText::PrnCancel() {
    if (FPrn_Start < 1 || LineCount() == 0)
        return;
    const bool readOnly = FReadOnly;
    // Set directly and not through SetReadOnly, so OnReadOnly does not fire and the pane keeps its
    // look during the edit.
    FReadOnly = false;
    BeginUpdate();
    // The destructor runs on every way out, exceptions included. EndUpdate comes last so that a
    // menu refresh sees the caret and the read-only state already restored.
    struct TEnd {
        TProtokolText& T;
        bool ReadOnly;
        ~TEnd() {
            T.CaretToEnd();
            T.FReadOnly = ReadOnly;
            T.EndUpdate();
        }
    } end{*this, readOnly};
    // Empties the pending buffer, so no half-built line of the cancelled block turns up in a later
    // post.
    PrnPost();
    QTextBlock first = FDoc.findBlockByNumber(FPrn_Start - 1);
    if (first.isValid()) {
        QTextCursor c(first);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    FPrn_Start = 0;
}

void TProtokolText::AddToLine(int32_t index, const std::string& text) {
    const int32_t lines = LineCount();
    if (lines == 0)
        return;
    const bool readOnly = FReadOnly;
    FReadOnly = false;
    BeginUpdate();
    // An index outside the text means the last line: with 5 lines, -1 and 7 both give block 4.
    QTextCursor c(FDoc.findBlockByNumber(index < 0 || index >= lines ? lines - 1 : index));
    c.movePosition(QTextCursor::EndOfBlock);
    c.insertText(QText(text));
    FReadOnly = readOnly;
    EndUpdate();
}

void TProtokolText::PrnLastDel() {
    const bool readOnly = FReadOnly;
    FReadOnly = false;
    BeginUpdate();
    const int32_t lines = LineCount();
    if (lines > 0) {
        QTextCursor c(FDoc.findBlockByNumber(std::max(lines - 2, 0)));
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    FReadOnly = readOnly;
    EndUpdate();
}

// No posting method tests the flag; it is the view that locks typing, through OnReadOnly.
void TProtokolText::SetReadOnly(bool value) {
    FReadOnly = value;
    if (OnReadOnly)
        OnReadOnly(value);
}

void TProtokolText::EndUpdate() {
    // Pairs nest: PrnCancel calls PrnPost inside its own pair, and only the step to 0 refreshes
    // the menu. The first test keeps a surplus call from making the count negative.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        MenuChanged();
}

void TProtokolText::Clear() {
    FPrnBuf.clear();
    // A start kept from the old text would let a later PrnCancel cut into new lines.
    FPrn_Start = 0;
    FDoc.clear();
    PutCaret(QTextCursor(&FDoc));
    MenuChanged();
}

TProtMenuState TProtokolText::MenuState() const {
    TProtMenuState s;
    const bool any = !FDoc.isEmpty();
    s.Ulozit = s.Vymazat = s.Vlozit = s.OznacVse = s.Hledat = s.Nahradit = any;
    s.HledatDalsi = any && Caret().hasSelection();
    return s;
}

std::string TProtokolText::CaretReadout() const {
    return platform::Format("Řádek:%d/%d Sloupec:%d", {CaretLine(), LineCount(), CaretCol()});
}

bool TProtokolText::Uloz(TShellDialogs& dialogs, std::string& prnName) {
    TFileDialogSpec spec;
    spec.Title = "Protokol";
    spec.DefaultExt = "TXT";
    spec.Filter = "Protokol (*.TXT)";
    const int32_t lines = LineCount();
    const std::optional<std::string> name = UlozTextDotaz(dialogs, spec, [&](TxFile& out) {
        for (int32_t i = 0; i < lines; ++i)
            out.Writeln(Line(i));
    });
    // A cancelled dialog leaves the former name in place.
    if (name)
        prnName = *name;
    return name.has_value();
}

std::string TProtokolText::SearchProposal() const {
    QTextCursor c = Caret();
    if (c.hasSelection() && c.selectedText().size() >= 2)
        return Selected(c);
    // c is a copy, so selecting the word does not touch the visible selection.
    c.select(QTextCursor::WordUnderCursor);
    return Selected(c);
}

void TProtokolText::Hledat(TShellDialogs& dialogs) {
    TEdSearchRequest r;
    r.FindText = SearchProposal();
    if (!dialogs.FindDialog(r))
        return;
    FFindStr = r.FindText;
    // The mask drops the replace flags, so a find can never change the text. The options stay
    // stored for HledatDalsi.
    SearchOptions =
        r.Options & (ssoMatchCase | ssoWholeWord | ssoBackwards | ssoSelectedOnly | ssoEntireScope);
    Search(dialogs);
}

void TProtokolText::HledatDalsi(TShellDialogs& dialogs) {
    // Continues from the caret instead of the scope's start, and only finds even after a replace;
    // case, whole word and direction stay as last chosen.
    SearchOptions &= ~(ssoEntireScope | ssoReplace | ssoReplaceAll);
    QTextCursor c = Caret();
    if (c.hasSelection()) {
        FFindStr = Selected(c);
        // A selection made backwards, say anchor 10 and position 4, is reduced to a bare caret at
        // 4.
        if (c.anchor() > c.position()) {
            c.setPosition(c.selectionStart());
            PutCaret(c);
        }
    }
    Search(dialogs);
}

void TProtokolText::Nahradit(TShellDialogs& dialogs) {
    TEdSearchRequest r;
    r.FindText = SearchProposal();
    if (dialogs.ReplaceDialog(r) == 0)
        return;
    FFindStr = r.FindText;
    FReplaceStr = r.ReplaceText;
    SearchOptions = r.Options | ssoReplace;
    Search(dialogs);
}

// Plain-text search from the caret (or the scope's start), inside the selection when asked; a
// replacement replaces one occurrence, or every one with "replace all".
bool TProtokolText::Search(TShellDialogs& dialogs) {
    TEdDocumentBuffer buf(FDoc, Caret());
    const TEdSearchResult r = EdSearchPlain(buf, FFindStr, FReplaceStr, SearchOptions,
                                            [&](const std::string& found, const std::string& with) {
                                                // Shows the occurrence in the text before the prompt
                                                // asks about it.
                                                PutCaret(buf.Caret());
                                                return dialogs.ReplacePrompt(found, with);
                                            });
    const bool backwards = SearchOptions & ssoBackwards;
    if (r.Found > 0) {
        PutCaret(buf.Caret());
        MenuChanged();
        return true;
    }
    dialogs.ShowMessage("Text:\r" + FFindStr + "\r" + "nebyl nalezen !");
    QTextCursor c = Caret();
    // Drops the selection on the side the search was heading for: with 4 to 9 selected, the caret
    // goes to 9 forwards and to 4 backwards.
    c.setPosition(backwards ? c.selectionStart() : c.selectionEnd());
    PutCaret(c);
    MenuChanged();
    return false;
}

// ---- the pane --------------------------------------------------------------------------------------

TFProtokol::TFProtokol(QWidget* mainForm, std::string& prnBuf, int32_t& prnStart)
    : QDockWidget("Protokol", mainForm), FPrnEdit(new QPlainTextEdit(this)),
      FText(std::make_unique<TProtokolText>(*FPrnEdit->document(), prnBuf, prnStart)),
      FPopupProt(new QMenu(this)) {
    setObjectName("FProtokol");
    setAllowedAreas(Qt::BottomDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setMinimumSize(128, 64);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    FPrnEdit->setFont(font);
    FPrnEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    FPrnEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FPrnEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FPrnEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    setWidget(FPrnEdit);

    // FText could take the editor's document because FPrnEdit is declared, and so initialised,
    // before it. From here on the rules use the editor's visible caret too.
    FText->GetCaret = [this] { return FPrnEdit->textCursor(); };
    FText->SetCaret = [this](const QTextCursor& c) { FPrnEdit->setTextCursor(c); };
    FText->OnMenuState = [this] { UpdateMenu(); };
    FText->OnReadOnly = [this](bool readOnly) {
        FPrnEdit->setReadOnly(readOnly);
        if (auto* main = qobject_cast<QMainWindow*>(parentWidget()))
            main->setStyleSheet(readOnly ? "QMainWindow::separator { background: red; }" : "");
    };
    // Must precede the first UpdateMenu, which uses the actions without a null check.
    BuildPopup();
    connect(FPrnEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (FText->ReadOnly())
            return;
        UpdateMenu();
        FPopupProt->popup(FPrnEdit->mapToGlobal(p));
    });
    connect(FPrnEdit, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (OnCaretText)
            OnCaretText(FText->CaretReadout());
        UpdateMenu();
    });
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) { DockChanged(floating); });
    UpdateMenu();
}

TFProtokol::~TFProtokol() = default;

QColor TFProtokol::SplitterColor() const {
    return FText->ReadOnly() ? QColor(Qt::red) : palette().color(QPalette::Button);
}

void TFProtokol::BuildPopup() {
    FVymazat = FPopupProt->addAction("Vymazat", this, [] {
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_PRNCLEAR);
    });
    FUlozit = FPopupProt->addAction("Uložit", this, [this] {
        TMainPom* pom = MainPomPtr();
        std::string ignored;
        // Without a helper the file name goes into a throwaway string, so saving still works.
        if (FText->Uloz(ShellDialogs(), pom ? pom->PrnName : ignored))
            platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_PRNCLEAR);
    });
    FVlozit = FPopupProt->addAction("Vložit do schránky", this, [this] {
        // setTextCursor can signal a caret change; the update pair folds the menu refreshes into
        // one.
        FText->BeginUpdate();
        QTextCursor keep = FPrnEdit->textCursor();
        QApplication::clipboard()->setText(FText->Doc().toPlainText());
        keep.clearSelection();
        FPrnEdit->setTextCursor(keep);
        FText->EndUpdate();
    });
    FPopupProt->addSeparator();
    FOznacVse =
        FPopupProt->addAction("Označ vše", QKeySequence("Ctrl+A"), FPrnEdit, &QPlainTextEdit::selectAll);
    FHledat = FPopupProt->addAction("Hledat ...", QKeySequence("Ctrl+F"), this, [this] {
        FText->Hledat(ShellDialogs());
        FPrnEdit->setFocus();
    });
    FHledatDalsi = FPopupProt->addAction("Hledat další", QKeySequence("F3"), this,
                                         [this] { FText->HledatDalsi(ShellDialogs()); });
    FNahradit = FPopupProt->addAction("Nahradit ...", QKeySequence("Ctrl+H"), this,
                                      [this] { FText->Nahradit(ShellDialogs()); });
    // A widget shortcut works only while a widget holding the action has the focus, so the actions
    // are added to the editor as well as to the popup.
    for (QAction* a : {FOznacVse, FHledat, FHledatDalsi, FNahradit}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        FPrnEdit->addAction(a);
    }
}

void TFProtokol::UpdateMenu() {
    // A skipped refresh is made up for by the last EndUpdate, which calls back here with the count
    // at 0.
    if (FText->Updating())
        return;
    const TProtMenuState s = FText->MenuState();
    FUlozit->setEnabled(s.Ulozit);
    FVymazat->setEnabled(s.Vymazat);
    FVlozit->setEnabled(s.Vlozit);
    FOznacVse->setEnabled(s.OznacVse);
    FHledat->setEnabled(s.Hledat);
    FHledatDalsi->setEnabled(s.HledatDalsi);
    FNahradit->setEnabled(s.Nahradit);
}

void TFProtokol::ClearProtocol() {
    // Disabling takes the keyboard focus from the editor, and the main window receives it before
    // the editor is enabled again.
    FPrnEdit->setEnabled(false);
    FText->Clear();
    if (QWidget* main = parentWidget())
        main->setFocus();
    FPrnEdit->setEnabled(true);
}

// The sizes of the state left are kept, those of the state entered applied.
void TFProtokol::DockChanged(bool floating) {
    // Keeps resizeEvent from storing the sizes that the switch itself produces over the remembered
    // ones.
    Tag = 1;
    if (floating) {
        resize(*FProtokolFloatW, *FProtokolFloatH);
    } else if (auto* main = qobject_cast<QMainWindow*>(parentWidget())) {
        main->resizeDocks({this}, {*FProtokolFixH}, Qt::Vertical);
    }
    Tag = 0;
}

void TFProtokol::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    // Sizes set by the layout before the window is visible are not the user's choice and are not
    // stored.
    if (Tag != 0 || !window()->isVisible())
        return;
    if (isFloating()) {
        *FProtokolFloatH = height();
        *FProtokolFloatW = width();
    } else {
        *FProtokolFixH = height();
        FProtokolHeight = height();
    }
}

// Only the addresses are kept, so the three integers must outlive their use by the pane.
void TFProtokol::BindSizes(int32_t& fixH, int32_t& floatH, int32_t& floatW) {
    FProtokolFixH = &fixH;
    FProtokolFloatH = &floatH;
    FProtokolFloatW = &floatW;
}

// The callbacks capture this pane's bare pointer, so Unbind has to run before the pane is
// destroyed.
void TFProtokol::Bind(TMainPom& pom) {
    pom.DoAddPrn = [this](bool crlf, const std::string& text) { FText->AddPrn(crlf, text); };
    pom.DoPrnStart = [this](const std::string& title) { FText->PrnStart(title); };
    pom.DoPrnPost = [this] { FText->PrnPost(); };
    pom.DoPrnEnd = [this] { FText->PrnEnd(); };
    pom.DoPrnCancel = [this] { FText->PrnCancel(); };
    pom.DoPrnLastDel = [this] { FText->PrnLastDel(); };
    pom.DoPrnAddToLine = [this](int32_t index, const std::string& text) { FText->AddToLine(index, text); };
    pom.DoPrnEditDisable = [this] { FText->SetReadOnly(true); };
    pom.DoPrnEditEnable = [this] { FText->SetReadOnly(false); };
    // The counter holds back menu refreshes, the widget flag holds back painting.
    pom.DoPrnBeginUpdate = [this] {
        FText->BeginUpdate();
        FPrnEdit->setUpdatesEnabled(false);
    };
    pom.DoPrnEndUpdate = [this] {
        FPrnEdit->setUpdatesEnabled(true);
        FText->EndUpdate();
    };
}

void TFProtokol::Unbind(TMainPom& pom) {
    pom.DoAddPrn = nullptr;
    pom.DoPrnStart = nullptr;
    pom.DoPrnPost = pom.DoPrnEnd = pom.DoPrnCancel = pom.DoPrnLastDel = nullptr;
    pom.DoPrnAddToLine = nullptr;
    pom.DoPrnEditDisable = pom.DoPrnEditEnable = pom.DoPrnBeginUpdate = pom.DoPrnEndUpdate = nullptr;
}

} // namespace tarvo
