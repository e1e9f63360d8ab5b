/*
 * Builds an embeddable rich text editor from the editing base TRichEditing, adding menus, two
 * toolbars and file commands. The constructor creates the bars first, then the commands that are
 * placed on them, then the layout. FrameInit follows to set the width, start the editing and fill
 * the underline menu; FrameDestroy ends the editing. A command runs from its QAction through a
 * function in the command table to a method of the frame or its editor. Character formatting goes
 * through MergeTextFormat with a format that holds just the changed property.
 */
#include "printing/qt/FrRichEd.h"

#include "foundation/qt/RtfText.h"
#include "platform/Files.h"
#include "printing/qt/ParagraphFormatFormU.h"
#include "printing/qt/TabsFormU.h"
#include "printing/qt/XPColorMenuItemPainter.h"
#include "shell/ShellDialogs.h"

#include <QActionGroup>
#include <QApplication>
#include <QFontComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo {

namespace {

const char* const FrameOpenFilter = "Textové soubory (*.TXT);;Rich Text soubory (*.RTF)";

} // namespace

// The base receives this object as a plain widget. The editor, ruler, font boxes and status bar
// already exist when the body starts, so the body only wires and places them.
TFrRichEdit::TFrRichEdit(QWidget* parent) : QWidget(parent), TRichEditing(static_cast<QWidget&>(*this)) {
    MenuBar = new QMenuBar(this);
    StandardToolBar = new QToolBar(this);
    FormatToolBar = new QToolBar(this);
    UnderlineMenu = new QMenu(this);
    // A drop is no command: its errors are shown here, as a command's are.
    Editor->OnDropFiles = [this](const std::vector<std::string>& files) {
        try {
            InsertDroppedFiles(files);
        } catch (const platform::Exception& e) {
            ShellDialogs().ShowError(e.Message());
        }
    };
    // Added before BuildCommands, so the font name and size stand to the left of the formatting
    // buttons.
    FormatToolBar->addWidget(FontName);
    FormatToolBar->addWidget(FontSize);
    BuildCommands();

    // With no margins or spacing the frame fills its host edge to edge. The editor alone has a
    // stretch factor, so it takes the height the bars and the ruler leave.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(MenuBar);
    layout->addWidget(StandardToolBar);
    layout->addWidget(FormatToolBar);
    layout->addWidget(Ruler);
    layout->addWidget(Editor, 1);
    layout->addWidget(StatusBar);
}

TFrRichEdit::~TFrRichEdit() {
    // Runs while the child widgets are still alive, since the QWidget base deletes them only after
    // this body.
    FrameDestroy();
}

// The command table: one row per command, in the order of the menus.
void TFrRichEdit::BuildCommands() {
    using F = TFrRichEdit;
    // The table is static and shared by all frames, so its functions capture nothing and receive
    // the frame as an argument. The columns are name, caption, shortcut, places, flags and action.
    // Names must stay unique and stable, because Action looks commands up by them, as with
    // "EditDelete1" and "AlignJustify1".
    static const TCommandRow<F> commands[] = {
        {"FileNew1", "&Nový", "Ctrl+N", plFile | plStandard, 0, [](F& f, QAction&) { f.FileNew(); }},
        {"FileOpen1", "&Otevřít...", "", plFile | plStandard, 0, [](F& f, QAction&) { f.FileOpen(); }},
        {"FileSave1", "&Uložit", "Ctrl+S", plFile | plStandard, 0, [](F& f, QAction&) { f.FileSave(); }},
        {"FileSaveAs1", "Uložit j&ako", "", plFile, 0, [](F& f, QAction&) { f.FileSaveAs(); }},
        {"FileSaveSelected1", "Uložit &vybrané", "", plFile, cfSelection,
         [](F& f, QAction&) { f.FileSaveSelected(); }},
        {"FileExportHtml1", "Export do HTML", "", plFile, 0, [](F& f, QAction&) { f.FileExportHtml(); }},
        {"FilePageLook1", "&Vzhled stránky", "", plFile | plStandard, cfHidden,
         [](F& f, QAction&) { EditPageLook(f.FVzhledStr); }},
        {"FilePrint1", "&Tisk...", "Ctrl+P", plFile | plStandard, 0, [](F& f, QAction&) { f.FilePrint(); }},
        {"EditUndo1", "&Zpět", "Ctrl+Z", plEdit | plStandard, 0, [](F& f, QAction&) { f.Undo(); }},
        {"EditRedo1", "&Opakovat", "Ctrl+Y", plEdit | plStandard, 0, [](F& f, QAction&) { f.Redo(); }},
        {"EditCut1", "Vyjmou&t", "Ctrl+X", plEdit | plStandard | plContext, cfSelection,
         [](F& f, QAction&) { f.Cut(); }},
        {"EditCopy1", "&Kopírovat", "Ctrl+C", plEdit | plStandard | plContext, cfSelection,
         [](F& f, QAction&) { f.Editor->copy(); }},
        {"EditPaste1", "&Vložit", "Ctrl+V", plEdit | plStandard | plContext, cfPaste,
         [](F& f, QAction&) { f.Paste(); }},
        {"EditPasteSpecial1", "Vložit &jinak", "", plEdit, cfPaste,
         [](F& f, QAction&) { f.EditPasteSpecial(); }},
        {"EditSelectAll1", "Vybrat &vše", "Ctrl+A", plEdit, 0, [](F& f, QAction&) { f.Editor->selectAll(); }},
        {"EditDelete1", "&Vymazat", "Del", 0, cfSelection,
         [](F& f, QAction&) {
             // This command changes the document through a cursor rather than through an editor
             // method, so it checks MayEdit itself.
             if (f.Editor->MayEdit()) {
                 // Marks the removal as a Delete step for undo; the second NextStep puts the kind
                 // back to Unknown, so later changes are not counted as part of the deletion.
                 f.Editor->NextStep(TUndoKind::Delete);
                 f.Editor->textCursor().removeSelectedText();
                 f.Editor->NextStep(TUndoKind::Unknown);
             }
         }},
        {"EditFind1", "&Najít...", "Ctrl+F", plEdit | plStandard, 0, [](F& f, QAction&) { f.EditFind(); }},
        {"EditFindNext1", "Najít &další", "F3", plEdit, 0, [](F& f, QAction&) { f.EditFindNext(); }},
        {"EditReplace1", "Na&hratit", "", plEdit, 0, [](F& f, QAction&) { f.EditReplace(); }},
        {"EditObject1", "&Objekt...", "Alt+Return", plEdit, 0, nullptr},
        {"InsertObject1", "&Vložit objekt", "", plInsert, 0, nullptr},
        {"InsertPicture1", "Vložit &obrázek", "", plInsert, 0, [](F& f, QAction&) { f.InsertPicture(); }},
        {"FormatFont1", "&Font písma...", "", plFormat, 0, [](F& f, QAction&) { f.ChooseFont(); }},
        {"FormatParagraph1", "&Formátování textu", "", plFormat, 0,
         [](F& f, QAction&) { f.EditParagraph(EditParagraphFormat); }},
        {"FormatTabs1", "Tabelátory...", "", 0, 0,
         [](F& f, QAction&) { f.EditParagraph(EditParagraphTabs); }},
        {"RichEditBold1", "&Bold", "Ctrl+B", plFormatting, cfCheckable,
         [](F& f, QAction&) { f.RichEditBold1Execute(); }},
        {"RichEditItalic1", "&Italic", "Ctrl+I", plFormatting, cfCheckable,
         [](F& f, QAction& a) {
             // Only the italic property is set, so merging it over a selection of mixed fonts and
             // sizes leaves those as they are.
             QTextCharFormat c;
             c.setFontItalic(a.isChecked());
             f.MergeTextFormat(c);
         }},
        {"RichEditUnderline1", "&Underline", "", plFormatting, cfCheckable,
         [](F& f, QAction&) { f.DropDown(*f.UnderlineMenu, f.mmY); }},
        {"TextColor1", "&Barva písma", "", plFormatting, 0,
         [](F& f, QAction&) { f.DropDown(*f.ColorMenu, f.mmY); }},
        {"BackColor1", "Barva &pozadí", "", plFormatting, 0,
         [](F& f, QAction&) { f.DropDown(*f.BackColorMenu, f.mmY); }},
        {"AlignLeft1", "Align &Left", "", plFormatting, cfCheckable | cfAlignment,
         [](F& f, QAction&) { f.SetAlignment(0); }},
        {"AlignRight1", "Align &Right", "", plFormatting, cfCheckable | cfAlignment,
         [](F& f, QAction&) { f.SetAlignment(1); }},
        {"AlignCenter1", "&Center", "", plFormatting, cfCheckable | cfAlignment,
         [](F& f, QAction&) { f.SetAlignment(2); }},
        {"AlignJustify1", "Zarovnat", "", plFormatting, cfCheckable | cfAlignment,
         [](F& f, QAction&) { f.SetAlignment(3); }},
        {"Bullets1", "&Bullets", "", plFormatting, cfCheckable,
         [](F& f, QAction& a) { f.SetBullets(a.isChecked()); }},
        {"Superscript1", "&Horní index", "", plFormatting, cfCheckable | cfPosition,
         [](F& f, QAction&) { f.SetVerticalPosition(QTextCharFormat::AlignSuperScript); }},
        {"Subscript1", "&Dolní index", "", plFormatting, cfCheckable | cfPosition,
         [](F& f, QAction&) { f.SetVerticalPosition(QTextCharFormat::AlignSubScript); }},
    };
    // Each place bit is paired with the widget that shows it, and a row may carry several bits:
    // EditCopy1 has plEdit, plStandard and plContext, so it belongs to the edit menu, the standard
    // toolbar and the context menu. A row with 0, such as FormatTabs1, belongs to none of them.
    // The addMenu calls run from top to bottom, which fixes the order of the menus in the bar.
    const TPlaceWidget places[] = {{plFile, MenuBar->addMenu("&Soubor")},
                                   {plEdit, MenuBar->addMenu(QString::fromUtf8("Úpr&avy"))},
                                   {plInsert, MenuBar->addMenu(QString::fromUtf8("&Vložit"))},
                                   {plFormat, MenuBar->addMenu(QString::fromUtf8("&Formát"))},
                                   {plStandard, StandardToolBar},
                                   {plFormatting, FormatToolBar},
                                   {plContext, ContextMenu}};
    AddCommands(*this, commands, places);
    // Can be looked up only once AddCommands has created the actions.
    EditDelete1 = Action("EditDelete1");
}

void TFrRichEdit::FrameInit(double widthMm) {
    const QPalette palette = QApplication::palette();
    // The first painter takes the palette's text colour and the second its window background
    // colour, so the two colour menus start from the application's own colours.
    SetColorPainters(std::make_unique<TJvXPColorMenuItemPainter>(palette.color(QPalette::WindowText)),
                     std::make_unique<TJvXPColorMenuItemPainter>(palette.color(QPalette::Window)));
    FVzhledStr = {false, 15, 15, 15, 15};
    SetEditorWidth(widthMm);
    InitEditing("");
    FillUnderlineMenu();
    // Justified alignment is offered only from version 3 of the rich edit context; below that the
    // command stays visible but disabled.
    Action("AlignJustify1")->setEnabled(RichEditCtx().Version >= 3);
    OldArt = QTextCharFormat();
}

void TFrRichEdit::FrameResize() {
    UpdateFormattingRect();
    SelectionChange();
}

void TFrRichEdit::FrameDestroy() {
    EndEditing();
    OldArt = QTextCharFormat();
}

void TFrRichEdit::FileOpen() {
    // The loader is handed over as a callback, so OpenDocument decides whether LoadDocumentFile
    // runs and with which name.
    OpenDocument(FrameOpenFilter, [this](const std::string& name) { LoadDocumentFile(name); });
}

// "Bezejména" has no file yet: saving asks for one.
void TFrRichEdit::FileSave() {
    if (FFileName == "Bezejména") {
        FileSaveAs();
        return;
    }
    // The write comes first: if it throws, the document stays marked as modified and the status
    // panel keeps its text, so unsaved work is still shown as such.
    platform::WriteFileAtomic(FFileName, DocumentToRtf(*Editor->document()));
    Editor->document()->setModified(false);
    StatusPanels[1]->clear();
    UpdateUndoCaptions();
}

void TFrRichEdit::FillUnderlineMenu() {
    // Emptied first, so a repeated FrameInit does not list the styles twice.
    UnderlineMenu->clear();
    // An action group is exclusive by default, so checking one underline style unchecks the
    // previous one.
    auto* group = new QActionGroup(UnderlineMenu);
    for (int kind = 0; kind < UnderlineStyleCount; ++kind) {
        QAction* a = UnderlineMenu->addAction(QString::fromUtf8(UnderlineCaption(kind)));
        a->setCheckable(true);
        a->setData(kind);
        group->addAction(a);
        // The loop index serves as menu position, action data and TRtfUnderline value at once, so
        // captions and enum must keep the same order. While FUpdating is set, a trigger leaves the
        // text unchanged.
        connect(a, &QAction::triggered, &Signals(), [this, kind] {
            if (FUpdating)
                return;
            QTextCharFormat f;
            SetUnderlineKind(f, static_cast<TRtfUnderline>(kind));
            MergeTextFormat(f);
        });
    }
}

} // namespace tarvo
