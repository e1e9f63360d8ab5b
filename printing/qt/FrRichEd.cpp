#include "printing/qt/FrRichEd.h"

#include "foundation/DIniFile.h"       // ColorToString
#include "foundation/DSysUtil_Files.h" // AppDir
#include "foundation/JxDevInf.h"       // DevInfCtx
#include "foundation/qt/QtLoops.h"
#include "foundation/qt/RtfText.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "printing/qt/ParaAttributes.h"
#include "printing/qt/ParagraphFormatFormU.h"
#include "printing/qt/TabsFormU.h"
#include "printing/qt/XPColorMenuItemPainter.h"
#include "shell/DMainPom.h" // AppTitle
#include "shell/ShellDialogs.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFontComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace tarvo {

namespace {

// The colour menus' colours as the class library keeps them ($00BBGGRR), black to white.
const TColor MenuColors[MenuColorCount - 1] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                               0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                               0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

const char* const UnderlineCaptions[UnderlineStyleCount] = {
    "Žádné",      "___________",  "Slova",        "==========", ".........",
    "----------", "-.-.-.-.-.-.", "-..-..-..-..", "Vlnovka",    "Tlusté"};

// Where a command is shown.
enum TPlace : unsigned {
    plFile = 1,
    plEdit = 2,
    plInsert = 4,
    plFormat = 8,
    plStandard = 16,
    plFormatting = 32,
    plContext = 64,
};

enum TCommandFlag : unsigned {
    cfCheckable = 1,
    cfHidden = 2,
    cfAlignment = 4, // one radio group
    cfPosition = 8,  // one radio group that may have nothing checked
};

// The size box sets the size also when one of its arrows steps it.
class TSizeBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    std::function<void()> OnStep;

protected:
    void stepBy(int steps) override {
        QSpinBox::stepBy(steps);
        if (OnStep)
            OnStep();
    }
};

// Sets FUpdating for a scope.
class TUpdating {
public:
    explicit TUpdating(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TUpdating() { FFlag = false; }

private:
    bool& FFlag;
};

} // namespace

// One command: its action's object name, caption, key, places, flags and handler (none: not offered
// here, the command stays disabled).
struct TFrRichEdit::TCommand {
    const char* Name;
    const char* Caption;
    const char* Key;
    unsigned Places, Flags;
    void (*Handler)(TFrRichEdit& frame, QAction& action);
};

QColor MenuColor(int index) {
    if (index < 0 || index >= MenuColorCount - 1)
        return {};
    const TColor c = MenuColors[index];
    return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
}

// The class library's name of the colour without its "cl".
std::string ColorDisplayName(const QColor& color) {
    if (!color.isValid())
        return "Automatic";
    const std::string name = ColorToString(TColor(color.red() | color.green() << 8 | color.blue() << 16));
    return name.starts_with("cl") ? name.substr(2) : name;
}

const char* UnderlineCaption(int kind) {
    return kind >= 0 && kind < UnderlineStyleCount ? UnderlineCaptions[kind] : "";
}

const char* UndoName(TUndoKind kind) {
    static const char* const names[] = {"", "psaní", "vymazat", "přesunout", "vyjmout", "vložit"};
    return names[static_cast<size_t>(kind)];
}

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

TFrRichEdit::TFrRichEdit(QWidget* parent) : QWidget(parent) {
    Editor = new TRichEditor(this);
    Editor->setObjectName("Editor");
    Editor->OnProtectChange = [this] { return FProtectChanging; };
    PrintDialog = [this](QPrinter& job) { return ShowPrintDialog(job); };
    // A drop is no command: its errors are shown here, as a command's are.
    Editor->OnDropFiles = [this](const std::vector<std::string>& files) {
        try {
            InsertDroppedFiles(files);
        } catch (const platform::Exception& e) {
            ShellDialogs().ShowError(e.Message());
        }
    };
    Ruler = new TIndentRuler(
        *Editor, [this] { SelectionChange(); }, this);
    MenuBar = new QMenuBar(this);
    StandardToolBar = new QToolBar(this);
    FormatToolBar = new QToolBar(this);
    FontName = new QFontComboBox(FormatToolBar);
    auto* sizeBox = new TSizeBox(FormatToolBar);
    FontSize = sizeBox;
    FontSize->setRange(1, 1638);
    StatusBar = new QStatusBar(this);
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusBar->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    StatusPanels[1]->setAlignment(Qt::AlignCenter);
    StatusPanels[1]->setMinimumWidth(80);
    ColorMenu = new QMenu(this);
    BackColorMenu = new QMenu(this);
    UnderlineMenu = new QMenu(this);
    ContextMenu = new QMenu(this);
    FormatToolBar->addWidget(FontName);
    FormatToolBar->addWidget(FontSize);
    BuildCommands();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MenuBar);
    layout->addWidget(StandardToolBar);
    layout->addWidget(FormatToolBar);
    layout->addWidget(Ruler);
    layout->addWidget(Editor, 1);
    layout->addWidget(StatusBar);

    connect(Editor, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
    connect(Editor, &QTextEdit::selectionChanged, this, [this] { SelectionChange(); });
    // After the editor has noted the new step's kind (slots run in the order they were connected).
    connect(Editor->document(), &QTextDocument::undoCommandAdded, this, [this] { UpdateUndoCaptions(); });
    connect(Editor, &QTextEdit::undoAvailable, this, [this] { UpdateUndoCaptions(); });
    connect(Editor, &QTextEdit::redoAvailable, this, [this] { UpdateUndoCaptions(); });
    connect(Editor->document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        StatusPanels[1]->setText(modified ? QString::fromUtf8("Upravený") : QString());
    });
    connect(FontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        if (FUpdating)
            return;
        QTextCharFormat f;
        f.setFontFamilies({font.family()});
        MergeTextFormat(f);
        Editor->setFocus();
    });
    sizeBox->OnStep = [this] { ApplyFontSize(); };
    FontSize->installEventFilter(this);
}

TFrRichEdit::~TFrRichEdit() {
    Ruler->FViewport->removeEventFilter(Ruler); // before the editor goes
    FrameDestroy();
}

// The command table: one row per command, in the order of the menus.
void TFrRichEdit::BuildCommands() {
    static const TCommand commands[] = {
        {"FileNew1", "&Nový", "Ctrl+N", plFile | plStandard, 0,
         [](TFrRichEdit& f, QAction&) { f.FileNew(); }},
        {"FileOpen1", "&Otevřít...", "", plFile | plStandard, 0,
         [](TFrRichEdit& f, QAction&) { f.FileOpen(); }},
        {"FileSave1", "&Uložit", "Ctrl+S", plFile | plStandard, 0,
         [](TFrRichEdit& f, QAction&) { f.FileSave(); }},
        {"FileSaveAs1", "Uložit j&ako", "", plFile, 0, [](TFrRichEdit& f, QAction&) { f.FileSaveAs(); }},
        {"FileSaveSelected1", "Uložit &vybrané", "", plFile, 0,
         [](TFrRichEdit& f, QAction&) { f.FileSaveSelected(); }},
        {"FileExportHtml1", "Export do HTML", "", plFile, 0,
         [](TFrRichEdit& f, QAction&) { f.FileExportHtml(); }},
        {"FilePageLook1", "&Vzhled stránky", "", plFile | plStandard, cfHidden,
         [](TFrRichEdit& f, QAction&) { EditPageLook(f.FVzhledStr); }},
        {"FilePrint1", "&Tisk...", "Ctrl+P", plFile | plStandard, 0,
         [](TFrRichEdit& f, QAction&) { f.FilePrint(); }},
        {"EditUndo1", "&Zpět", "Ctrl+Z", plEdit | plStandard, 0,
         [](TFrRichEdit& f, QAction&) {
             f.Editor->undo();
             f.UpdateUndoCaptions();
             f.SelectionChange();
         }},
        {"EditRedo1", "&Opakovat", "Ctrl+Y", plEdit | plStandard, 0,
         [](TFrRichEdit& f, QAction&) {
             f.Editor->redo();
             f.UpdateUndoCaptions();
             f.SelectionChange();
         }},
        {"EditCut1", "Vyjmou&t", "Ctrl+X", plEdit | plStandard | plContext, 0,
         [](TFrRichEdit& f, QAction&) {
             if (f.Editor->MayEdit()) {
                 f.Editor->NextStep(TUndoKind::Cut);
                 f.Editor->cut();
                 f.Editor->NextStep(TUndoKind::Unknown);
             }
         }},
        {"EditCopy1", "&Kopírovat", "Ctrl+C", plEdit | plStandard | plContext, 0,
         [](TFrRichEdit& f, QAction&) { f.Editor->copy(); }},
        {"EditPaste1", "&Vložit", "Ctrl+V", plEdit | plStandard | plContext, 0,
         [](TFrRichEdit& f, QAction&) {
             f.Editor->NextStep(TUndoKind::Paste);
             f.Editor->paste();
             f.Editor->NextStep(TUndoKind::Unknown);
         }},
        {"EditPasteSpecial1", "Vložit &jinak", "", plEdit, 0,
         [](TFrRichEdit& f, QAction&) { f.EditPasteSpecial(); }},
        {"EditSelectAll1", "Vybrat &vše", "Ctrl+A", plEdit, 0,
         [](TFrRichEdit& f, QAction&) { f.Editor->selectAll(); }},
        {"EditDelete1", "&Vymazat", "Del", 0, 0,
         [](TFrRichEdit& f, QAction&) {
             if (f.Editor->MayEdit()) {
                 f.Editor->NextStep(TUndoKind::Delete);
                 f.Editor->textCursor().removeSelectedText();
                 f.Editor->NextStep(TUndoKind::Unknown);
             }
         }},
        {"EditFind1", "&Najít...", "Ctrl+F", plEdit | plStandard, 0,
         [](TFrRichEdit& f, QAction&) { f.EditFind(); }},
        {"EditFindNext1", "Najít &další", "F3", plEdit, 0,
         [](TFrRichEdit& f, QAction&) { f.EditFindNext(); }},
        {"EditReplace1", "Na&hratit", "", plEdit, 0, [](TFrRichEdit& f, QAction&) { f.EditReplace(); }},
        {"EditObject1", "&Objekt...", "Alt+Return", plEdit, 0, nullptr},
        {"InsertObject1", "&Vložit objekt", "", plInsert, 0, nullptr},
        {"InsertPicture1", "Vložit &obrázek", "", plInsert, 0,
         [](TFrRichEdit& f, QAction&) { f.InsertPicture(); }},
        {"FormatFont1", "&Font písma...", "", plFormat, 0, [](TFrRichEdit& f, QAction&) { f.ChooseFont(); }},
        {"FormatParagraph1", "&Formátování textu", "", plFormat, 0,
         [](TFrRichEdit& f, QAction&) { f.EditParagraph(); }},
        {"FormatTabs1", "Tabelátory...", "", 0, 0, [](TFrRichEdit& f, QAction&) { f.EditTabs(); }},
        {"RichEditBold1", "&Bold", "Ctrl+B", plFormatting, cfCheckable,
         [](TFrRichEdit& f, QAction&) { f.RichEditBold1Execute(); }},
        {"RichEditItalic1", "&Italic", "Ctrl+I", plFormatting, cfCheckable,
         [](TFrRichEdit& f, QAction& a) {
             QTextCharFormat c;
             c.setFontItalic(a.isChecked());
             f.MergeTextFormat(c);
         }},
        {"RichEditUnderline1", "&Underline", "", plFormatting, cfCheckable,
         [](TFrRichEdit& f, QAction&) { f.DropDown(*f.UnderlineMenu); }},
        {"TextColor1", "&Barva písma", "", plFormatting, 0,
         [](TFrRichEdit& f, QAction&) { f.DropDown(*f.ColorMenu); }},
        {"BackColor1", "Barva &pozadí", "", plFormatting, 0,
         [](TFrRichEdit& f, QAction&) { f.DropDown(*f.BackColorMenu); }},
        {"AlignLeft1", "Align &Left", "", plFormatting, cfCheckable | cfAlignment,
         [](TFrRichEdit& f, QAction&) { f.SetAlignment(0); }},
        {"AlignRight1", "Align &Right", "", plFormatting, cfCheckable | cfAlignment,
         [](TFrRichEdit& f, QAction&) { f.SetAlignment(1); }},
        {"AlignCenter1", "&Center", "", plFormatting, cfCheckable | cfAlignment,
         [](TFrRichEdit& f, QAction&) { f.SetAlignment(2); }},
        {"AlignJustify1", "Zarovnat", "", plFormatting, cfCheckable | cfAlignment,
         [](TFrRichEdit& f, QAction&) { f.SetAlignment(3); }},
        {"Bullets1", "&Bullets", "", plFormatting, cfCheckable,
         [](TFrRichEdit& f, QAction& a) { f.SetBullets(a.isChecked()); }},
        {"Superscript1", "&Horní index", "", plFormatting, cfCheckable | cfPosition,
         [](TFrRichEdit& f, QAction&) { f.SetVerticalPosition(QTextCharFormat::AlignSuperScript); }},
        {"Subscript1", "&Dolní index", "", plFormatting, cfCheckable | cfPosition,
         [](TFrRichEdit& f, QAction&) { f.SetVerticalPosition(QTextCharFormat::AlignSubScript); }},
    };
    QMenu* file = MenuBar->addMenu("&Soubor");
    QMenu* edit = MenuBar->addMenu(QString::fromUtf8("Úpr&avy"));
    QMenu* insert = MenuBar->addMenu(QString::fromUtf8("&Vložit"));
    QMenu* format = MenuBar->addMenu(QString::fromUtf8("&Formát"));
    auto* alignments = new QActionGroup(this);
    auto* positions = new QActionGroup(this);
    positions->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const TCommand& c : commands) {
        auto* a = new QAction(QString::fromUtf8(c.Caption), this);
        a->setObjectName(c.Name);
        a->setShortcut(QKeySequence(QString::fromUtf8(c.Key)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setCheckable(c.Flags & cfCheckable);
        a->setVisible(!(c.Flags & cfHidden));
        a->setEnabled(c.Handler != nullptr);
        if (c.Flags & cfAlignment)
            alignments->addAction(a);
        if (c.Flags & cfPosition)
            positions->addAction(a);
        addAction(a); // its key works anywhere in the frame
        const std::pair<unsigned, QWidget*> places[] = {{plFile, file},
                                                        {plEdit, edit},
                                                        {plInsert, insert},
                                                        {plFormat, format},
                                                        {plStandard, StandardToolBar},
                                                        {plFormatting, FormatToolBar},
                                                        {plContext, ContextMenu}};
        for (const auto& [place, widget] : places)
            if (c.Places & place)
                widget->addAction(a);
        connect(a, &QAction::triggered, this, [this, &c, a] { Run(c, *a); });
    }
    EditDelete1 = Action("EditDelete1");
    for (QToolButton* b : FormatToolBar->findChildren<QToolButton*>())
        b->installEventFilter(this);
}

// Formatting commands do nothing while the controls are being synchronised; errors reach the user.
void TFrRichEdit::Run(const TCommand& command, QAction& action) {
    if (FUpdating)
        return;
    try {
        command.Handler(*this, action);
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowError(e.Message());
    }
}

QAction* TFrRichEdit::Action(const char* name) const {
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void TFrRichEdit::FrameInit(double widthMm) {
    const QPalette palette = QApplication::palette();
    FTextPainter = std::make_unique<TJvXPColorMenuItemPainter>(palette.color(QPalette::WindowText));
    FBackPainter = std::make_unique<TJvXPColorMenuItemPainter>(palette.color(QPalette::Window));
    ColorMenu->setStyle(FTextPainter.get());
    BackColorMenu->setStyle(FBackPainter.get());
    FVzhledStr = {false, 15, 15, 15, 15};
    FInitialDir = AppDir();
    SetDocumentName("Bezejména");
    SetEditorWidth(widthMm);
    SelectionChange();
    FillColorMenu(*ColorMenu, false);
    FillColorMenu(*BackColorMenu, true);
    FillUnderlineMenu();
    FClipboardMonitor =
        connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdatePaste(); });
    UpdatePaste();
    const int version = RichEditCtx().Version;
    for (const char* name : {"Superscript1", "Subscript1", "BackColor1"})
        Action(name)->setEnabled(version >= 2);
    Action("AlignJustify1")->setEnabled(version >= 3);
    OldArt = QTextCharFormat();
    connect(ColorMenu, &QMenu::aboutToShow, this, [this] { CheckMenuColor(*ColorMenu, false); });
    connect(BackColorMenu, &QMenu::aboutToShow, this, [this] { CheckMenuColor(*BackColorMenu, true); });
    Editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ExecMenu(*ContextMenu, Editor->viewport()->mapToGlobal(at)); });
    UpdateFormattingRect();
    UpdateUndoCaptions();
    Editor->document()->setModified(false);
}

void TFrRichEdit::FrameResize() {
    UpdateFormattingRect();
    SelectionChange();
}

void TFrRichEdit::FrameDestroy() {
    if (FTextPainter) {
        ColorMenu->setStyle(nullptr);
        BackColorMenu->setStyle(nullptr);
    }
    FTextPainter.reset();
    FBackPainter.reset();
    OldArt = QTextCharFormat();
    disconnect(FClipboardMonitor);
}

// The client width is mm at the screen's scale and 6 pixels; the text wraps at it less the gaps, whatever
// the window's width.
void TFrRichEdit::SetEditorWidth(double mm) {
    FClientWidth = static_cast<int>(std::nearbyint(mm / DevInfCtx().ScreenMMPerPixel)) + 6;
    Editor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    Editor->setMinimumWidth(FClientWidth + 2 * Editor->frameWidth() +
                            Editor->verticalScrollBar()->sizeHint().width());
    UpdateFormattingRect();
}

void TFrRichEdit::UpdateFormattingRect() {
    const int left = Editor->SelectionBar ? 9 : 6;
    Editor->SetFormattingGaps(left, 6);
    Editor->setLineWrapColumnOrWidth(std::max(1, FClientWidth - left - 6));
    Ruler->PlaceMarkers(ParaAttributesOf(Editor->textCursor()));
}

void TFrRichEdit::RichEditBold1Execute() {
    QTextCharFormat f;
    f.setFontWeight(Action("RichEditBold1")->isChecked() ? QFont::Bold : QFont::Normal);
    MergeTextFormat(f);
}

void TFrRichEdit::SelectionChange() {
    TUpdating updating(FUpdating);
    const QTextCharFormat f = CurrentFormat();
    Action("RichEditBold1")->setChecked(f.fontWeight() >= QFont::Bold);
    Action("RichEditItalic1")->setChecked(f.fontItalic());
    Action("RichEditUnderline1")->setChecked(UnderlineKindOf(f) != TRtfUnderline::None);
    const TParaAttributes para = ParaAttributesOf(Editor->textCursor());
    Ruler->PlaceMarkers(para);
    Action("Bullets1")->setChecked(para.Numbering != TParaNumbering::nsNone);
    Action("Superscript1")->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    Action("Subscript1")->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);
    const QFont font = f.font().resolve(Editor->document()->defaultFont());
    FontSize->setValue(static_cast<int>(std::lround(font.pointSizeF())));
    FontName->setCurrentFont(font);
    static const char* const alignments[] = {"AlignLeft1", "AlignRight1", "AlignCenter1", "AlignJustify1"};
    Action(alignments[std::clamp(para.Alignment, 0, 3)])->setChecked(true);
    UpdateStatus();
}

QTextCursor TFrRichEdit::CurrentTextAttributes() const {
    QTextCursor c = Editor->textCursor();
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    return c;
}

// The format of the range's first character, or the caret's.
QTextCharFormat TFrRichEdit::CurrentFormat() const {
    const QTextCursor range = CurrentTextAttributes();
    if (!range.hasSelection())
        return Editor->currentCharFormat();
    QTextCursor first(Editor->document());
    first.setPosition(range.selectionStart() + 1);
    return first.charFormat();
}

void TFrRichEdit::MergeTextFormat(const QTextCharFormat& f) {
    QTextCursor range = CurrentTextAttributes();
    if (range.hasSelection())
        range.mergeCharFormat(f);
    else
        Editor->mergeCurrentCharFormat(f);
    SelectionChange();
}

void TFrRichEdit::SetDocumentName(const std::string& name) {
    FFileName = name;
    const std::string title = platform::ExtractFileName(name);
    Editor->document()->setMetaInformation(QTextDocument::DocumentTitle, QString::fromStdString(title));
    setWindowTitle(QString::fromStdString(platform::Format("%s - %s", {title, AppTitle()})));
}

void TFrRichEdit::FillColorMenu(QMenu& menu, bool background) {
    menu.clear();
    auto* group = new QActionGroup(&menu);
    for (int i = 0; i < MenuColorCount; ++i) {
        const QColor color = MenuColor(i);
        QAction* a = menu.addAction(QString::fromStdString(ColorDisplayName(color)));
        a->setCheckable(true);
        a->setData(color);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, color, background] {
            if (FUpdating)
                return;
            QTextCharFormat f;
            if (background)
                f.setBackground(color.isValid() ? QBrush(color) : QBrush());
            else
                f.setForeground(color.isValid() ? QBrush(color) : QBrush());
            MergeTextFormat(f);
        });
    }
}

// Checks the entry of the range's colour (the automatic one when it has none).
void TFrRichEdit::CheckMenuColor(QMenu& menu, bool background) {
    const QTextCharFormat f = CurrentFormat();
    const QBrush brush = background ? f.background() : f.foreground();
    const QColor current = brush.style() == Qt::NoBrush ? QColor() : brush.color();
    for (QAction* a : menu.actions())
        a->setChecked(a->data().value<QColor>() == current);
}

void TFrRichEdit::FillUnderlineMenu() {
    UnderlineMenu->clear();
    auto* group = new QActionGroup(UnderlineMenu);
    for (int kind = 0; kind < UnderlineStyleCount; ++kind) {
        QAction* a = UnderlineMenu->addAction(QString::fromUtf8(UnderlineCaptions[kind]));
        a->setCheckable(true);
        a->setData(kind);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, kind] {
            if (FUpdating)
                return;
            QTextCharFormat f;
            SetUnderlineKind(f, static_cast<TRtfUnderline>(kind));
            MergeTextFormat(f);
        });
    }
}

void TFrRichEdit::DropDown(QMenu& menu) {
    ExecMenu(menu, FormatToolBar->mapToGlobal(QPoint(mmX, mmY)));
}

void TFrRichEdit::SetAlignment(int alignment) {
    static const Qt::Alignment qt[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
    QTextBlockFormat f;
    f.setAlignment(qt[alignment]);
    Editor->textCursor().mergeBlockFormat(f);
    SelectionChange();
}

void TFrRichEdit::SetBullets(bool on) {
    QTextCursor c = Editor->textCursor();
    SetParaNumbering(c, on ? TParaNumbering::nsBullet : TParaNumbering::nsNone);
    SelectionChange();
}

// A second press on the position the range has already gives the normal one back.
void TFrRichEdit::SetVerticalPosition(QTextCharFormat::VerticalAlignment position) {
    QTextCharFormat f;
    f.setVerticalAlignment(CurrentFormat().verticalAlignment() == position ? QTextCharFormat::AlignNormal
                                                                           : position);
    MergeTextFormat(f);
}

void TFrRichEdit::ChooseFont() {
    QFontDialog dialog(CurrentFormat().font().resolve(Editor->document()->defaultFont()), this);
    if (ExecDialog(dialog) == QDialog::Accepted) {
        QTextCharFormat f;
        f.setFont(dialog.selectedFont());
        MergeTextFormat(f);
    }
    Editor->setFocus();
}

void TFrRichEdit::EditParagraph() {
    QTextCursor c = Editor->textCursor();
    const TParaAttributes before = ParaAttributesOf(c);
    TParaAttributes para = before;
    if (EditParagraphFormat(para))
        SetParaAttributes(c, before, para);
    SelectionChange();
    Editor->setFocus();
}

void TFrRichEdit::EditTabs() {
    QTextCursor c = Editor->textCursor();
    const TParaAttributes before = ParaAttributesOf(c);
    TParaAttributes para = before;
    if (EditParagraphTabs(para))
        SetParaAttributes(c, before, para);
    Editor->setFocus();
}

void TFrRichEdit::UpdateUndoCaptions() {
    QAction* undo = Action("EditUndo1");
    QAction* redo = Action("EditRedo1");
    undo->setText(QString::fromUtf8("&Zpět ") + QString::fromUtf8(UndoName(Editor->UndoKind())));
    redo->setText(QString::fromUtf8("&Opakovat ") + QString::fromUtf8(UndoName(Editor->RedoKind())));
    undo->setEnabled(Editor->document()->isUndoAvailable());
    redo->setEnabled(Editor->document()->isRedoAvailable());
}

void TFrRichEdit::UpdateStatus() {
    StatusPanels[0]->setText(QString::fromStdString(CaretStatusText(*Editor)));
    UpdateUndoCaptions();
    const bool selected = Editor->textCursor().hasSelection();
    for (const char* name : {"EditCopy1", "EditCut1", "EditDelete1"})
        Action(name)->setEnabled(selected);
}

void TFrRichEdit::UpdatePaste() {
    for (const char* name : {"EditPaste1", "EditPasteSpecial1"})
        Action(name)->setEnabled(Editor->canPaste());
}

// Enter or Tab in the size box, or one of its arrows (not a mere change of the focus).
void TFrRichEdit::ApplyFontSize() {
    if (FUpdating || FontSize->value() <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(FontSize->value());
    MergeTextFormat(f);
    Editor->setFocus();
}

// The toolbar's last mouse-down is where its drop-down menus open.
bool TFrRichEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FontSize && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            FontSize->interpretText();
            ApplyFontSize(); // and the focus is the editor's again, also after Tab
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->parentWidget() == FormatToolBar) {
            const QPoint at = w->mapTo(FormatToolBar, static_cast<QMouseEvent*>(event)->position().toPoint());
            mmX = at.x();
            mmY = at.y();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvo
