/*
 * Keeps a rich-text editor and the controls around it in step, in both directions. A character
 * command builds a format holding just what it changes and hands it to MergeTextFormat, which
 * writes it to the selection, the word or the caret; SelectionChange then reads the format back
 * into buttons, boxes, ruler and status line. FUpdating is set during that reading, so the
 * controls' own signals do not write to the text again. Commands are found by object name, so a
 * window adds its commands first and calls InitEditing after them, before the caret or text can
 * change.
 */
#include "printing/qt/RichEditing.h"

#include "foundation/DIniFile.h"       // ColorToString
#include "foundation/DSysUtil_Files.h" // AppDir
#include "foundation/FlagScope.h"
#include "foundation/JxDevInf.h"       // DevInfCtx
#include "foundation/qt/QtLoops.h"
#include "foundation/qt/RtfText.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "printing/qt/ParaAttributes.h"
#include "shell/DMainPom.h" // AppTitle
#include "shell/ShellDialogs.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace tarvo {

namespace {

// The colour menus' colours as the class library keeps them ($00BBGGRR), black to white.
const TColor MenuColors[MenuColorCount - 1] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                               0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                               0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// Indexed by the underline kind; UnderlineStyleCount fixes the length, so a new kind needs both a
// caption here and a larger count.
const char* const UnderlineCaptions[UnderlineStyleCount] = {
    "Žádné",      "___________",  "Slova",        "==========", ".........",
    "----------", "-.-.-.-.-.-.", "-..-..-..-..", "Vlnovka",    "Tlusté"};

// The size box sets the size also when one of its arrows steps it.
class TSizeBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // Empty until the editing part sets it, and emptied again by ApplySizeOnEveryChange.
    std::function<void()> OnStep;

protected:
    // The value is stepped first, so OnStep already reads the new size. Typed digits do not pass
    // here: they wait for Enter or Tab in FilterEvent.
    void stepBy(int steps) override {
        QSpinBox::stepBy(steps);
        if (OnStep)
            OnStep();
    }
};

} // namespace

// The font size box's keys and the formatting toolbar's mouse-downs reach the editing part.
class TEditingEvents : public QObject {
public:
    explicit TEditingEvents(TRichEditing& editing) : FEditing(editing) {}

protected:
    // True from FilterEvent swallows the event, so the watched widget never sees it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return FEditing.FilterEvent(watched, event) || QObject::eventFilter(watched, event);
    }

private:
    TRichEditing& FEditing;
};

QColor MenuColor(int index) {
    // The last menu index, 16, has no table entry and falls in here too: the invalid colour stands
    // for the automatic one.
    if (index < 0 || index >= MenuColorCount - 1)
        return {};
    const TColor c = MenuColors[index];
    // Red is the lowest byte: 0x000080 gives red 128, green 0 and blue 0.
    return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
}

// The class library's name of the colour without its "cl".
std::string ColorDisplayName(const QColor& color) {
    if (!color.isValid())
        return "Automatic";
    // The bytes go back into the order MenuColor took them from, so red 128 alone becomes 0x000080
    // again.
    const std::string name = ColorToString(TColor(color.red() | color.green() << 8 | color.blue() << 16));
    return name.starts_with("cl") ? name.substr(2) : name;
}

const char* UnderlineCaption(int kind) {
    return kind >= 0 && kind < UnderlineStyleCount ? UnderlineCaptions[kind] : "";
}

const char* UndoName(TUndoKind kind) {
    static const char* const names[] = {"", "psaní", "vymazat", "přesunout", "vyjmout", "vložit"};
    // The names stand in the numeric order of TUndoKind and the index is not checked, so the
    // enumeration and this array must change together.
    return names[static_cast<size_t>(kind)];
}

// Counts lines as they are wrapped on the screen, not paragraphs. With a paragraph whose first
// line number is 3 and the caret at its character 45, in a second wrapped line starting at 40,
// line becomes 3 + 1 and column 45 - 40, shown as 5 and 6. A paragraph not yet laid out gives its
// first line and the position in the paragraph.
std::string CaretStatusText(const QTextEdit& editor) {
    const QTextCursor c = editor.textCursor();
    const QTextBlock block = c.block();
    int line = block.firstLineNumber(), column = c.positionInBlock();
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine l = layout->lineForTextPosition(c.positionInBlock());
        if (l.isValid()) {
            line += l.lineNumber();
            column -= l.textStart();
        }
    }
    return platform::Format("Řádek: %3d  Sloupec: %3d", {line + 1, column + 1});
}

// Makes the controls as children of the window and connects them, but no commands exist yet. The
// handlers use Action's result without a check, so nothing may move the caret or edit the text
// until the window has added its commands.
TRichEditing::TRichEditing(QWidget& window) : FWindow(window) {
    FEvents = std::make_unique<TEditingEvents>(*this);
    Editor = new TRichEditor(&window);
    Editor->setObjectName("Editor");
    Editor->OnProtectChange = [this] { return FProtectChanging; };
    PrintDialog = [this](QPrinter& job) { return ShowPrintDialog(job); };
    Ruler = new TIndentRuler(
        *Editor, [this] { SelectionChange(); }, &window);
    FontName = new QFontComboBox(&window);
    // Each font is listed with this sample in its own face.
    for (const QString& family : QFontDatabase::families())
        FontName->setSampleTextForFont(family, QString::fromUtf8("AbCdEfGhIjŘřŽž"));
    auto* sizeBox = new TSizeBox(&window);
    FontSize = sizeBox;
    FontSize->setRange(1, 1638);
    StatusBar = new QStatusBar(&window);
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusBar->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    StatusPanels[1]->setAlignment(Qt::AlignCenter);
    StatusPanels[1]->setMinimumWidth(80);
    ColorMenu = new QMenu(&window);
    BackColorMenu = new QMenu(&window);
    ContextMenu = new QMenu(&window);
    FAlignments = new QActionGroup(&window);
    FPositions = new QActionGroup(&window);
    FPositions->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    // Both signals are needed: a selection can be dropped without the caret moving, and the caret
    // can move with no selection at all.
    QObject::connect(Editor, &QTextEdit::cursorPositionChanged, &FSignals, [this] { SelectionChange(); });
    QObject::connect(Editor, &QTextEdit::selectionChanged, &FSignals, [this] { SelectionChange(); });
    // After the editor has noted the new step's kind (slots run in the order they were connected).
    QObject::connect(Editor->document(), &QTextDocument::undoCommandAdded, &FSignals,
                     [this] { UpdateUndoCaptions(); });
    QObject::connect(Editor, &QTextEdit::undoAvailable, &FSignals, [this] { UpdateUndoCaptions(); });
    QObject::connect(Editor, &QTextEdit::redoAvailable, &FSignals, [this] { UpdateUndoCaptions(); });
    QObject::connect(Editor->document(), &QTextDocument::modificationChanged, &FSignals,
                     [this](bool modified) {
                         StatusPanels[1]->setText(modified ? QString::fromUtf8("Upravený") : QString());
                     });
    // SelectionChange sets this box as the caret moves, which would otherwise write the shown font
    // into the text. Only the family goes into the format, so a range of mixed sizes and weights
    // keeps them.
    QObject::connect(FontName, &QFontComboBox::currentFontChanged, &FSignals, [this](const QFont& font) {
        if (FUpdating)
            return;
        QTextCharFormat f;
        f.setFontFamilies({font.family()});
        MergeTextFormat(f);
        Editor->setFocus();
    });
    sizeBox->OnStep = [this] { ApplyFontSize(); };
    FontSize->installEventFilter(FEvents.get());
}

// The controls belong to the window and must still exist here. A window class therefore names its
// widget base before this one, as TRichEdMainF does with QDialog: bases are destroyed in reverse
// order, so this part goes first.
TRichEditing::~TRichEditing() {
    Ruler->FViewport->removeEventFilter(Ruler); // before the editor goes
    EndEditing();
}

QAction* TRichEditing::AddCommand(const char* name, const char* caption, const char* key, unsigned places,
                                  unsigned flags, bool enabled, const char* hint,
                                  std::span<const TPlaceWidget> widgets) {
    auto* a = new QAction(QString::fromUtf8(caption), &FWindow);
    a->setObjectName(name);
    // The text as given is kept apart because UpdateUndoCaptions rebuilds the shown one from it;
    // appending to the shown text would pile up step names.
    a->setProperty("caption", a->text());
    a->setShortcut(QKeySequence(QString::fromUtf8(key)));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setCheckable(flags & cfCheckable);
    a->setVisible(!(flags & cfHidden));
    a->setEnabled(enabled);
    if (*hint) {
        a->setToolTip(QString::fromUtf8(hint));
        a->setStatusTip(a->toolTip());
    }
    // Read by UpdateStatus and UpdatePaste, which go through the window's actions and enable those
    // so marked.
    a->setProperty("selection", bool(flags & cfSelection));
    a->setProperty("paste", bool(flags & cfPaste));
    if (flags & cfAlignment)
        FAlignments->addAction(a);
    if (flags & cfPosition)
        FPositions->addAction(a);
    FWindow.addAction(a); // its key works anywhere in the window
    for (const TPlaceWidget& w : widgets)
        if (places & w.Place) {
            // The toolbar makes its button while the action is added, so the button can be asked
            // for only afterwards. The filter sits on the button because the press goes there and
            // not to the toolbar. The widget given for plFormatting has to be a QToolBar.
            w.Widget->addAction(a);
            if (w.Place == plFormatting)
                if (auto* b = qobject_cast<QToolBar*>(w.Widget)->widgetForAction(a))
                    b->installEventFilter(FEvents.get());
        }
    return a;
}

void TRichEditing::Run(const std::function<void()>& command) {
    if (FUpdating)
        return;
    try {
        // Only platform::Exception and its descendants become a message; anything else a handler
        // throws passes on.
        command();
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowError(e.Message());
    }
}

// Null when the window has no such command, which SelectionChange relies on for the alignments.
// Only the window's direct children are searched, so the entries of the colour menus, children of
// their menus, are not found.
QAction* TRichEditing::Action(const char* name) const {
    return FWindow.findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// Runs once the commands are added, as SelectionChange and the version check below use them by
// name.
void TRichEditing::InitEditing(const char* textSuffix) {
    FInitialDir = AppDir();
    SetDocumentName("Bezejména");
    SelectionChange();
    FillColorMenu(*ColorMenu, false, textSuffix);
    FillColorMenu(*BackColorMenu, true, "");
    FClipboardMonitor = QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, &FSignals,
                                         [this] { UpdatePaste(); });
    UpdatePaste();
    const int version = RichEditCtx().Version;
    for (const char* name : {"Superscript1", "Subscript1", "BackColor1"})
        Action(name)->setEnabled(version >= 2);
    // The check mark is worked out when the menu opens, so moving the caret does not have to go
    // through the colour entries.
    QObject::connect(ColorMenu, &QMenu::aboutToShow, &FSignals,
                     [this] { CheckMenuColor(*ColorMenu, false); });
    QObject::connect(BackColorMenu, &QMenu::aboutToShow, &FSignals,
                     [this] { CheckMenuColor(*BackColorMenu, true); });
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(Editor, &QWidget::customContextMenuRequested, &FSignals, [this](const QPoint& at) {
        // A scroll area reports this position in its viewport's coordinates, hence the mapping
        // from the viewport and not from the editor.
        ExecMenu(*ContextMenu, Editor->viewport()->mapToGlobal(at));
    });
    UpdateFormattingRect();
    UpdateUndoCaptions();
    // Comes last, so that nothing done to the document during set-up counts as a change by the
    // user.
    Editor->document()->setModified(false);
}

// The menus do not own their styles, so the old ones are detached and freed before the new ones
// are set. EndEditing also drops the clipboard watcher, so this has to run before InitEditing,
// which connects it.
void TRichEditing::SetColorPainters(std::unique_ptr<QStyle> text, std::unique_ptr<QStyle> background) {
    EndEditing();
    FTextPainter = std::move(text);
    FBackPainter = std::move(background);
    ColorMenu->setStyle(FTextPainter.get());
    BackColorMenu->setStyle(FBackPainter.get());
}

// The menus let go of the styles before these are freed; otherwise they would draw through a dead
// pointer. A second call finds nothing left to do, so the destructor may call it after an earlier
// one.
void TRichEditing::EndEditing() {
    if (FTextPainter) {
        ColorMenu->setStyle(nullptr);
        BackColorMenu->setStyle(nullptr);
    }
    FTextPainter.reset();
    FBackPainter.reset();
    QObject::disconnect(FClipboardMonitor);
}

// The client width is mm at the screen's scale and 6 pixels; the text wraps at it less the gaps, whatever
// the window's width.
void TRichEditing::SetEditorWidth(double mm) {
    // At 0.25 mm a pixel, for example, 160 mm make 640 pixels and a client width of 646.
    SetClientWidth(static_cast<int>(std::nearbyint(mm / DevInfCtx().ScreenMMPerPixel)) + 6);
}

void TRichEditing::SetClientWidth(int pixels) {
    FClientWidth = pixels;
    // Frame and scroll bar are added on top, so the full client width stays visible when the
    // vertical bar is shown.
    Editor->setMinimumWidth(FClientWidth + 2 * Editor->frameWidth() +
                            Editor->verticalScrollBar()->sizeHint().width());
    UpdateFormattingRect();
}

// Must run again whenever the client width or the selection bar changes, since wrapping and the
// ruler both start from these gaps. A client width of 646 wraps the text at 646 - 6 - 6 = 634
// pixels, or at 631 with the selection bar's gap of 9.
void TRichEditing::UpdateFormattingRect() {
    const int left = Editor->SelectionBar ? 9 : 6;
    Editor->SetFormattingGaps(left, 6);
    if (FClientWidth > 0) {
        Editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
        // A width narrower than the gaps still gives a positive wrap width.
        Editor->setLineWrapColumnOrWidth(std::max(1, FClientWidth - left - 6));
    }
    Ruler->PlaceMarkers(ParaAttributesOf(Editor->textCursor()));
}

void TRichEditing::RichEditBold1Execute() {
    QTextCharFormat f;
    // A checkable action has already switched when it is triggered, so its state is the one wanted
    // now, not the one before.
    f.setFontWeight(Action("RichEditBold1")->isChecked() ? QFont::Bold : QFont::Normal);
    MergeTextFormat(f);
}

void TRichEditing::SelectionChange() {
    // Held to the end of the method: setting the size and font boxes below emits their change
    // signals, whose handlers return at once while this is set.
    const TFlagScope updating(FUpdating);
    const QTextCharFormat f = CurrentFormat();
    Action("RichEditBold1")->setChecked(f.fontWeight() >= QFont::Bold);
    Action("RichEditItalic1")->setChecked(f.fontItalic());
    Action("RichEditUnderline1")->setChecked(UnderlineKindOf(f) != TRtfUnderline::None);
    const TParaAttributes para = ParaAttributesOf(Editor->textCursor());
    Ruler->PlaceMarkers(para);
    Action("Bullets1")->setChecked(para.Numbering != TParaNumbering::nsNone);
    Action("Superscript1")->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    Action("Subscript1")->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);
    // What the format leaves open is filled from the document's default font, so the boxes show a
    // real family and size even for text without its own.
    const QFont font = f.font().resolve(Editor->document()->defaultFont());
    // The box holds whole points: a text of 10.5 points is shown as 11 but keeps its 10.5.
    FontSize->setValue(static_cast<int>(std::lround(font.pointSizeF())));
    FontName->setCurrentFont(font);
    // A paragraph of an alignment without its command (justified in the note editor) checks none.
    static const char* const alignments[] = {"AlignLeft1", "AlignRight1", "AlignCenter1", "AlignJustify1"};
    // The names stand in the order of the alignment numbers, the same order SetAlignment uses: 0
    // left, 1 right, 2 centre, 3 justified.
    if (QAction* a = Action(alignments[std::clamp(para.Alignment, 0, 3)]))
        a->setChecked(true);
    else if (QAction* checked = FAlignments->checkedAction())
        checked->setChecked(false);
    UpdateStatus();
}

QTextCursor TRichEditing::CurrentTextAttributes() const {
    // A copy of the editor's cursor, so selecting the word here does not show on the screen.
    QTextCursor c = Editor->textCursor();
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    return c;
}

// The format of the range's first character, or the caret's.
QTextCharFormat TRichEditing::CurrentFormat() const {
    const QTextCursor range = CurrentTextAttributes();
    if (!range.hasSelection())
        return Editor->currentCharFormat();
    QTextCursor first(Editor->document());
    // A cursor's charFormat is that of the character before it, hence the 1: for a selection from
    // 4 to 9 it stands at 5 and gives the format of character 4.
    first.setPosition(range.selectionStart() + 1);
    return first.charFormat();
}

// Properties missing from f stay as they are in the text. With no range the format is set at the
// caret, for what is typed next. The controls are refreshed explicitly because a format change
// need not move the caret.
void TRichEditing::MergeTextFormat(const QTextCharFormat& f) {
    QTextCursor range = CurrentTextAttributes();
    if (range.hasSelection())
        range.mergeCharFormat(f);
    else
        Editor->mergeCurrentCharFormat(f);
    SelectionChange();
}

void TRichEditing::SetDocumentName(const std::string& name) {
    // The full name is kept for saving, while the title shows only its file part.
    FFileName = name;
    const std::string title = platform::ExtractFileName(name);
    Editor->document()->setMetaInformation(QTextDocument::DocumentTitle, QString::fromStdString(title));
    FWindow.setWindowTitle(QString::fromStdString(platform::Format("%s - %s", {title, AppTitle()})));
}

void TRichEditing::FillColorMenu(QMenu& menu, bool background, const char* suffix) {
    menu.clear();
    auto* group = new QActionGroup(&menu);
    for (int i = 0; i < MenuColorCount; ++i) {
        const QColor color = MenuColor(i);
        QAction* a = menu.addAction(QString::fromStdString(ColorDisplayName(color) + suffix));
        a->setCheckable(true);
        // CheckMenuColor compares this colour, so the suffix in the caption does not matter to it.
        a->setData(color);
        group->addAction(a);
        QObject::connect(a, &QAction::triggered, &FSignals, [this, color, background] {
            if (FUpdating)
                return;
            QTextCharFormat f;
            // The automatic colour is merged as an empty brush, not left out: a merge keeps a
            // property the format does not mention, so the old colour would stay.
            if (background)
                f.setBackground(color.isValid() ? QBrush(color) : QBrush());
            else
                f.setForeground(color.isValid() ? QBrush(color) : QBrush());
            MergeTextFormat(f);
        });
    }
}

// Checks the entry of the range's colour (the automatic one when it has none).
void TRichEditing::CheckMenuColor(QMenu& menu, bool background) {
    const QTextCharFormat f = CurrentFormat();
    const QBrush brush = background ? f.background() : f.foreground();
    // An empty brush is turned into the invalid colour, which equals the automatic entry's data. A
    // colour outside the menu leaves every entry unchecked.
    const QColor current = brush.style() == Qt::NoBrush ? QColor() : brush.color();
    for (QAction* a : menu.actions())
        a->setChecked(a->data().value<QColor>() == current);
}

void TRichEditing::DropDown(QMenu& menu, int y) {
    // The font box's parent is taken to be the formatting toolbar, the same one FilterEvent
    // measures mmX in. A menu opened without a press there uses the previous press's x.
    QWidget* toolBar = FontName->parentWidget();
    ExecMenu(menu, toolBar->mapToGlobal(QPoint(mmX, y)));
}

void TRichEditing::SetAlignment(int alignment) {
    static const Qt::Alignment qt[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    QTextBlockFormat f;
    f.setAlignment(qt[alignment]);
    // Merging changes every paragraph the selection touches, or the caret's own, and leaves their
    // indents and spacing alone. The index above is not checked, so alignment must be 0 to 3.
    Editor->textCursor().mergeBlockFormat(f);
    SelectionChange();
}

void TRichEditing::SetBullets(bool on) {
    QTextCursor c = Editor->textCursor();
    SetParaNumbering(c, on ? TParaNumbering::nsBullet : TParaNumbering::nsNone);
    SelectionChange();
}

// A second press on the position the range has already gives the normal one back.
void TRichEditing::SetVerticalPosition(QTextCharFormat::VerticalAlignment position) {
    QTextCharFormat f;
    // On superscript text, superscript gives normal; on subscript text it gives superscript. In a
    // mixed range the first character decides for the whole.
    f.setVerticalAlignment(CurrentFormat().verticalAlignment() == position ? QTextCharFormat::AlignNormal
                                                                           : position);
    MergeTextFormat(f);
}

void TRichEditing::ChooseFont() {
    QFontDialog dialog(CurrentFormat().font().resolve(Editor->document()->defaultFont()), &FWindow);
    if (ExecDialog(dialog) == QDialog::Accepted) {
        QTextCharFormat f;
        // Unlike the font box, this sets all of the font's properties, so a mixed range becomes
        // uniform. Cancel leaves the text untouched.
        f.setFont(dialog.selectedFont());
        MergeTextFormat(f);
    }
    Editor->setFocus();
}

// The callback changes a copy of the attributes and returns whether to apply it; false leaves the
// paragraphs alone. SetParaAttributes gets the state before as well as the one wanted.
void TRichEditing::EditParagraph(bool (*edit)(TParaAttributes& para)) {
    QTextCursor c = Editor->textCursor();
    const TParaAttributes before = ParaAttributesOf(c);
    TParaAttributes para = before;
    if (edit(para))
        SetParaAttributes(c, before, para);
    SelectionChange();
    Editor->setFocus();
}

void TRichEditing::Undo() {
    Editor->undo();
    UpdateUndoCaptions();
    // Undoing a format change can leave the caret where it was, so the controls are refreshed here
    // without waiting for a signal.
    SelectionChange();
}

void TRichEditing::Redo() {
    Editor->redo();
    UpdateUndoCaptions();
    SelectionChange();
}

void TRichEditing::Cut() {
    if (Editor->MayEdit()) {
        Editor->NextStep(TUndoKind::Cut);
        Editor->cut();
        // Takes the kind back, so that a cut that made no step does not lend its name to the next
        // edit.
        Editor->NextStep(TUndoKind::Unknown);
    }
}

void TRichEditing::Paste() {
    Editor->NextStep(TUndoKind::Paste);
    Editor->paste();
    Editor->NextStep(TUndoKind::Unknown);
}

// A step of the Cut kind, for instance, shows the stored caption followed by "vyjmout". The names
// come from the editor's record of steps, but whether the commands are enabled comes from the
// document itself.
void TRichEditing::UpdateUndoCaptions() {
    QAction* undo = Action("EditUndo1");
    QAction* redo = Action("EditRedo1");
    // The command's own caption and the step's name.
    undo->setText(undo->property("caption").toString() + ' ' +
                  QString::fromUtf8(UndoName(Editor->UndoKind())));
    redo->setText(redo->property("caption").toString() + ' ' +
                  QString::fromUtf8(UndoName(Editor->RedoKind())));
    undo->setEnabled(Editor->document()->isUndoAvailable());
    redo->setEnabled(Editor->document()->isRedoAvailable());
}

// The commands of a selection are offered while there is one.
void TRichEditing::UpdateStatus() {
    StatusPanels[0]->setText(QString::fromStdString(CaretStatusText(*Editor)));
    UpdateUndoCaptions();
    const bool selected = Editor->textCursor().hasSelection();
    // AddCommand makes the window the parent of its actions, so its direct children include all
    // the commands.
    for (QAction* a : FWindow.findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (a->property("selection").toBool())
            a->setEnabled(selected);
}

// Called at set-up and on each clipboard change, since the answer depends on what the clipboard
// holds.
void TRichEditing::UpdatePaste() {
    for (QAction* a : FWindow.findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (a->property("paste").toBool())
            a->setEnabled(Editor->canPaste());
}

// Enter or Tab in the size box, or one of its arrows (not a mere change of the focus).
void TRichEditing::ApplyFontSize(bool focusEditor) {
    // With ApplySizeOnEveryChange in force, SelectionChange setting the box also ends up here, and
    // the first test stops it from resizing the text.
    if (FUpdating || FontSize->value() <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(FontSize->value());
    MergeTextFormat(f);
    if (focusEditor)
        Editor->setFocus();
}

void TRichEditing::ApplySizeOnEveryChange() {
    // The arrows change the value anyway; left in place, OnStep would apply the size a second time
    // and take the focus from the box. The cast holds because the constructor makes FontSize a
    // TSizeBox.
    static_cast<TSizeBox*>(FontSize)->OnStep = nullptr;
    QObject::connect(FontSize, &QSpinBox::valueChanged, &FSignals, [this] { ApplyFontSize(false); });
}

// The toolbar's last mouse-down is where its drop-down menus open.
bool TRichEditing::FilterEvent(QObject* watched, QEvent* event) {
    if (watched == FontSize && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            // The key is caught before the box sees it, so the typed digits have to be turned into
            // the value here. Returning true then keeps Tab from moving the focus on and Enter
            // from reaching the window.
            FontSize->interpretText();
            ApplyFontSize(); // and the focus is the editor's again, also after Tab
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        QWidget* toolBar = FontName->parentWidget();
        // Only presses on the toolbar's direct children count. The point is moved from the child's
        // coordinates to the toolbar's, which DropDown maps from.
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->parentWidget() == toolBar) {
            const QPoint at = w->mapTo(toolBar, static_cast<QMouseEvent*>(event)->position().toPoint());
            mmX = at.x();
            mmY = at.y();
        }
    }
    // A press is only noted, so the button still receives it and works as usual.
    return false;
}

} // namespace tarvo
