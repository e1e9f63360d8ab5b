/*
 * Runs the modal note editor in which the rich text of a print item is edited, and measures that
 * text in screen pixels for the caller. SetData attaches the caller's memory stream and loads it,
 * ShowModal runs the dialog, and FileSave writes the document back as RTF. When the dialog hides,
 * the text is loaded from the stream again, so GetText_H_W, CharX and RichWidthText then work on
 * what was saved. These three measure a separate layout built by PrintLayout, so they also work on
 * an editor that was never shown. Once the edited item is gone, FDataGone stops saving and changes
 * how the dialog closes.
 */
#include "printing/qt/RichEd.h"

#include "foundation/DStream.h"
#include "foundation/DSysUtil_Files.h"   // DataSubDir
#include "foundation/DSysUtil_Numbers.h" // MulDiv
#include "foundation/JxDevInf.h"
#include "foundation/qt/QtLoops.h"
#include "foundation/qt/RtfText.h"
#include "platform/Path.h"
#include "printing/qt/ParaForm.h"
#include "printing/qt/XPColorMenuItemPainter.h"
#include "shell/ShellDialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontComboBox>
#include <QMenu>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyleOption>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

namespace tarvo {

namespace {

const char* const NoteOpenFilter =
    "Textové soubory (*.TXT *.RTF);;Rich Text soubory (*.RTF);;Rich Text soubory (*.RTF);;*.* (*)";
constexpr int TwipsPerInch = 1440;
// Printer and screen lengths meet in twips; this factor converts between twips and the pixels of
// the laid-out document.
constexpr double TwipsPerLayoutPixel = TwipsPerInch / LayoutDpi;

// The note editor's colour menus: each item a swatch only, 30 pixels wide, its rectangle 3 pixels
// smaller at the top and bottom and 16 pixels in on the left unless it is checked.
class TSwatchMenuPainter : public QProxyStyle {
public:
    // The colour handed to DrawColorSwatch for the automatic entry; the text and background menus
    // differ in nothing else.
    explicit TSwatchMenuPainter(const QColor& automatic) : FAutomatic(automatic) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
        // The base style computes the size first, so the item's height stays the style's own and
        // just the width is replaced.
        if (type == CT_MenuItem)
            s.setWidth(30);
        return s;
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // Null means that this element is not a swatch item; the base style then draws it as
        // usual.
        const QAction* action = SwatchAction(element, option, widget);
        if (!action) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const bool selected = option->state & State_Selected;
        painter->fillRect(option->rect,
                          option->palette.color(selected ? QPalette::Highlight : QPalette::Window));
        // In an item 30 wide and 20 high, an unchecked swatch starts at x 16 and is 14 by 14; a
        // checked one is 30 by 14, and this extra width is what marks the current colour.
        QRect swatch = option->rect.adjusted(action->isChecked() ? 0 : 16, 3, 0, -3);
        // An unchecked item narrower than 19 pixels would leave under 3 for the swatch, so it gets
        // the item's left edge back: at 18 wide the swatch grows from 2 to 18.
        if (swatch.width() < 3)
            swatch.setLeft(option->rect.left());
        DrawColorSwatch(*painter, swatch, option->palette.color(QPalette::WindowText), *action, FAutomatic);
    }

private:
    QColor FAutomatic;
};

// Compares the last extension without regard to case: "a.Rtf" passes, "a.rtf.txt" does not. The
// lambda takes an unsigned char because toupper is undefined for negative values, which accented
// bytes can have as plain char.
bool IsRtfName(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    return ext == ".RTF";
}

} // namespace

TRichEdMainF::TRichEdMainF(QWidget* parent) : QDialog(parent), TRichEditing(static_cast<QWidget&>(*this)) {
    MenuBar = new QMenuBar(this);
    StandardToolBar = new QToolBar(this);
    FormatToolBar = new QToolBar(this);
    // The font boxes go in before BuildCommands adds its buttons, which puts them first on the
    // toolbar.
    FormatToolBar->addWidget(FontName);
    FormatToolBar->addWidget(FontSize);
    BuildCommands();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MenuBar);
    layout->addWidget(StandardToolBar);
    layout->addWidget(FormatToolBar);
    layout->addWidget(Ruler);
    layout->addWidget(Editor, 1);
    layout->addWidget(StatusBar);

    const QPalette palette = QApplication::palette();
    // The first painter, for the text colour menu, shows the automatic colour as the palette's
    // text colour, the second, for the background menu, as its window colour.
    SetColorPainters(std::make_unique<TSwatchMenuPainter>(palette.color(QPalette::WindowText)),
                     std::make_unique<TSwatchMenuPainter>(palette.color(QPalette::Window)));
    InitEditing("      ");
    ApplySizeOnEveryChange();
}

TRichEdMainF::~TRichEdMainF() = default;

// The command table: one row per command, in the order of the menus and toolbars.
void TRichEdMainF::BuildCommands() {
    using F = TRichEdMainF;
    // The table is static and shared by all editors, so the callbacks capture nothing and get the
    // editor as f. The pl bits of a row name its places, matched with the widgets in places below:
    // FileNew1 belongs to the file menu and the standard toolbar. The alignment rows pass 0 for
    // left, 1 for right and 2 for centre.
    static const TCommandRow<F> commands[] = {
        {"FileNew1", "&Nový", "Ctrl+N", plFile | plStandard, 0, [](F& f, QAction&) { f.FileNew(); }},
        {"FileOpen1", "&Otevrít...", "Ctrl+O", plFile | plStandard, 0, [](F& f, QAction&) { f.FileOpen(); }},
        {"FileSave1", "&Uložit", "Ctrl+S", plFile | plStandard, 0, [](F& f, QAction&) { f.FileSave(); }},
        {"FileSaveAs1", "Uložit j&ako...", "", plFile, 0, [](F& f, QAction&) { f.FileSaveAs(); }},
        {"FileSaveSelected1", "Uložit &vybrané...", "", plFile, cfSelection,
         [](F& f, QAction&) { f.FileSaveSelected(); }},
        {"FilePrint1", "&Tisk", "Ctrl+P", plFile | plStandard, 0, [](F& f, QAction&) { f.FilePrint(); }},
        {"FileExit1", "&Konec", "Alt+X", plFile, 0, [](F& f, QAction&) { f.close(); }},
        {"EditUndo1", "&Zpet", "Alt+Backspace", plEdit | plStandard, 0, [](F& f, QAction&) { f.Undo(); }},
        {"EditRedo1", "&Opakovat", "Shift+Alt+Backspace", plEdit | plStandard, 0,
         [](F& f, QAction&) { f.Redo(); }},
        {"EditCut1", "Vyj&mout", "Ctrl+X", plEdit | plStandard, cfSelection, [](F& f, QAction&) { f.Cut(); }},
        {"EditCopy1", "&Kopírovat", "Ctrl+C", plEdit | plStandard, cfSelection,
         [](F& f, QAction&) { f.Editor->copy(); }},
        {"EditPaste1", "&Vložit", "Ctrl+V", plEdit | plStandard, cfPaste, [](F& f, QAction&) { f.Paste(); }},
        {"PopupCut1", "&Vyjmout", "", plContext, cfSelection, [](F& f, QAction&) { f.Cut(); }},
        {"PopupCopy1", "&Kopírovat", "", plContext, cfSelection, [](F& f, QAction&) { f.Editor->copy(); }},
        {"PopupPaste1", "Vl&ožit", "", plContext, cfPaste, [](F& f, QAction&) { f.Paste(); }},
        {"EditPasteSpecial1", "Vložit &jinak...", "", plEdit, cfPaste,
         [](F& f, QAction&) { f.EditPasteSpecial(); }},
        {"EditSelectAll1", "Vybr&at vše", "Ctrl+A", plEdit, 0, [](F& f, QAction&) { f.Editor->selectAll(); }},
        {"EditFind1", "&Najít...", "Ctrl+F", plEdit | plStandard, 0, [](F& f, QAction&) { f.EditFind(); }},
        {"EditFindNext1", "Najít &další", "F3", plEdit, 0, [](F& f, QAction&) { f.EditFindNext(); }},
        {"EditReplace1", "Na&hradit...", "Ctrl+H", plEdit, 0, [](F& f, QAction&) { f.EditReplace(); }},
        {"EditObject1", "&Objekt...", "Alt+Return", plEdit, 0, nullptr},
        {"InsertObject1", "&Objekt...", "", plInsert, 0, nullptr},
        {"InsertPicture1", "O&brázek", "", plInsert, 0, [](F& f, QAction&) { f.InsertPicture(); }},
        {"FormatFont1", "&Písmo...", "", plFormat, 0, [](F& f, QAction&) { f.ChooseFont(); }},
        {"FormatParagraph1", "Odstave&c...", "", plFormat, 0,
         [](F& f, QAction&) { f.EditParagraph(EditParagraphFormatCz); }},
        {"RichEditBold1", "Bold", "", plFormatting, cfCheckable,
         [](F& f, QAction&) { f.RichEditBold1Execute(); }, "Tucné písmo"},
        {"RichEditItalic1", "fnItalic", "", plFormatting, cfCheckable,
         [](F& f, QAction& a) {
             // The format carries the italic property alone, so merging it has no other attribute
             // to apply to the text.
             QTextCharFormat c;
             c.setFontItalic(a.isChecked());
             f.MergeTextFormat(c);
         },
         "Kurzíva"},
        {"RichEditUnderline1", "Podtržení", "", plFormatting, cfCheckable,
         [](F& f, QAction& a) {
             QTextCharFormat c;
             // Unchecking passes None explicitly; an empty format would give the merge nothing to
             // change.
             SetUnderlineKind(c, a.isChecked() ? TRtfUnderline::Solid : TRtfUnderline::None);
             f.MergeTextFormat(c);
         }},
        {"TextColor1", "Barva písma", "", plFormatting, 0,
         [](F& f, QAction&) { f.DropDown(*f.ColorMenu, 22); }, "Barva písma"},
        {"BackColor1", "Barva pozadí textu", "", plFormatting, 0,
         [](F& f, QAction&) { f.DropDown(*f.BackColorMenu, 22); }, "Barva pozadí textu"},
        {"AlignLeft1", "fnAlignLeft", "", plFormatting, cfCheckable | cfAlignment,
         [](F& f, QAction&) { f.SetAlignment(0); }, "Zarovnat vlevo"},
        {"AlignCenter1", "fnAlignCenter", "", plFormatting, cfCheckable | cfAlignment,
         [](F& f, QAction&) { f.SetAlignment(2); }, "Zarovnat na stred"},
        {"AlignRight1", "fnAlignRight", "", plFormatting, cfCheckable | cfAlignment,
         [](F& f, QAction&) { f.SetAlignment(1); }},
        {"Bullets1", "fnBullets", "", plFormatting, cfCheckable,
         [](F& f, QAction& a) { f.SetBullets(a.isChecked()); }, "Odrážky"},
        {"Superscript1", "fnSuperscript", "", plFormatting, cfCheckable | cfPosition,
         [](F& f, QAction&) { f.SetVerticalPosition(QTextCharFormat::AlignSuperScript); }, "Horní index"},
        {"Subscript1", "fnSubscript", "", plFormatting, cfCheckable | cfPosition,
         [](F& f, QAction&) { f.SetVerticalPosition(QTextCharFormat::AlignSubScript); }, "Dolní index"},
    };
    QMenu* file = MenuBar->addMenu("&Soubor");
    QMenu* edit = MenuBar->addMenu(QString::fromUtf8("Úpr&avy"));
    QMenu* insert = MenuBar->addMenu(QString::fromUtf8("&Vložit"));
    QMenu* format = MenuBar->addMenu(QString::fromUtf8("&Formát"));
    MojeRtf = MenuBar->addMenu("Moje RTF");
    // Hidden until FillTemplates, run at each showing, has found a template.
    MojeRtf->menuAction()->setVisible(false);
    const TPlaceWidget places[] = {{plFile, file},
                                   {plEdit, edit},
                                   {plInsert, insert},
                                   {plFormat, format},
                                   {plStandard, StandardToolBar},
                                   {plFormatting, FormatToolBar},
                                   {plContext, ContextMenu}};
    AddCommands(*this, commands, places);
}

// EditedModally ignores the result: what counts for the print item is what its stream holds
// afterwards.
int TRichEdMainF::ShowModal() {
    return ExecDialog(*this);
}

void TRichEdMainF::SetData(TEMemoryStream* stream) {
    // A null stream changes nothing: an earlier stream stays attached and the text stays in the
    // editor.
    if (!stream)
        return;
    // The pointer is borrowed; the print item owns the stream. If the item goes while the dialog
    // is open, EditedModally has DropData called so that the editor lets go of it.
    fData = stream;
    LoadFromStream();
}

// The stream's bytes from its start, as rich text.
void TRichEdMainF::LoadFromStream() {
    // Needs an attached stream, which both callers check first. The length comes from BufSize, so
    // no terminating zero is needed.
    LoadDocument(
        std::string(reinterpret_cast<const char*>(fData->Memory()), static_cast<size_t>(fData->BufSize())));
}

namespace {
constexpr const char* ItemGone = "Upravovaná položka tisku byla mezitím odstraněna, text se do ní neuloží.";
}

// Into the attached stream, which is emptied first; without one nothing is written.
void TRichEdMainF::FileSave() {
    // Tested before the stream pointer, so that a vanished item brings a message, while an editor
    // that never had a stream returns silently.
    if (FDataGone) {
        ShellDialogs().ShowMessage(ItemGone);
        return;
    }
    if (!fData)
        return;
    // Converted before the stream is cleared: if the conversion throws, the item keeps its former
    // text.
    const std::string rtf = DocumentToRtf(*Editor->document());
    fData->Clear();
    fData->WriteBuffer(rtf.data(), static_cast<int32_t>(rtf.size()));
    Editor->document()->setModified(false);
    StatusPanels[1]->clear();
    UpdateUndoCaptions();
}

// Yes saves into the stream and goes on, also without one; not once the edited item is gone.
bool TRichEdMainF::SaveAsked() {
    FileSave();
    return !FDataGone; // the item is gone: Yes keeps the text (for "Uložit jako")
}

std::string TRichEdMainF::SaveQuestionCaption() const {
    return "Odsouhlasení";
}

void TRichEdMainF::FileOpen() {
    OpenDocument(NoteOpenFilter, [this](const std::string& name) { LoadNoteFile(name); });
}

// The attached stream is not touched here: the loaded text reaches the print item at the next
// FileSave.
void TRichEdMainF::LoadNoteFile(const std::string& path) {
    ReplaceWholeText([&] {
        QFont font = Editor->font();
        // Names ending in .rtf get Arial, others such as notes.txt get Courier New; the font is
        // set before the file is read.
        font.setFamily(IsRtfName(path) ? "Arial" : "Courier New");
        Editor->setFont(font);
    });
    LoadDocumentFile(path);
}

// "Moje RTF": one item per "*.rtf" file of the templates' folder, in the folder's order.
void TRichEdMainF::FillTemplates() {
    // Hidden and emptied first, so the early return for a missing folder leaves no stale items.
    // Refilling at each showing picks up templates added since the last one.
    MojeRtf->menuAction()->setVisible(false);
    MojeRtf->clear();
    RtfDir = DataSubDir("RtfTisk");
    MojeRtf->menuAction()->setStatusTip(QString::fromStdString(RtfDir));
    MojeRtf->menuAction()->setToolTip(QString::fromStdString(RtfDir));
    if (RtfDir.empty())
        return;
    std::error_code ec;
    // The error_code forms do not throw: an unreadable folder gives an empty menu, and an error on
    // the way ends the loop with the items found so far. A successful increment clears ec, so a
    // failed is_directory does not stop the listing.
    for (std::filesystem::directory_iterator it(RtfDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().stem().string();
        // A folder may also be named "x.rtf", hence the directory test beside the name test.
        if (it->is_directory(ec) || !IsRtfName(it->path()) || name.empty())
            continue;
        QAction* a = MojeRtf->addAction(QString::fromStdString(name));
        // The path is captured by value because the iterator moves on long before the item is
        // clicked.
        connect(a, &QAction::triggered, &Signals(), [this, path = it->path().string()] {
            Run([&] {
                LoadNoteFile(path);
                Editor->setReadOnly(false);
                // The item's stream does not hold the template's text yet, so the document counts
                // as changed until it is saved.
                Editor->document()->setModified(true);
            });
        });
    }
    MojeRtf->menuAction()->setVisible(!MojeRtf->isEmpty());
}

// A window shown again after being minimized is the same showing.
void TRichEdMainF::showEvent(QShowEvent* event) {
    if (event->spontaneous()) {
        QDialog::showEvent(event);
        return;
    }
    FillTemplates();
    // The caller sets Nazev before ShowModal, for example "Záhlaví" for a heading.
    SetDocumentName(Nazev);
    QDialog::showEvent(event);
}

// The wizard measures and renders what was last saved into the stream.
void TRichEdMainF::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!fData || event->spontaneous()) // minimized: the edits stay
        return;
    try {
        // Edits the user chose not to save are dropped here. RichToPrintCanv goes on with this
        // same editor after the dialog, and would otherwise render text that the item's stream
        // does not hold.
        LoadFromStream();
    } catch (const std::exception&) {
        // The editor keeps its text.
    }
}

// While a hint is shown, the status line shows it alone.
bool TRichEdMainF::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip.isEmpty())
            StatusBar->clearMessage();
        else
            StatusBar->showMessage(tip);
        // Handled here, so the tip does not travel on to a parent window.
        return true;
    }
    // Typing goes straight into the text whenever the window becomes active.
    if (event->type() == QEvent::WindowActivate)
        Editor->setFocus();
    return QDialog::event(event);
}

// Qt's dialog brings Escape and closing the window here, and so also the "Konec" command, which
// calls close.
void TRichEdMainF::reject() {
    if (FDataGone) { // no save question for an item that is gone: the user is told instead
        if (Editor->document()->isModified())
            ShellDialogs().ShowMessage(ItemGone);
        QDialog::reject();
        return;
    }
    // Stays false when the save throws, so after the error message the dialog is still open with
    // its text.
    bool close = false;
    try {
        close = ConfirmSaveChanges();
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowError(e.Message());
    }
    if (close)
        QDialog::reject();
}

// One formatting pass of the whole text into the printer's page (or the page rectangle) in twips: the
// height the first page's text takes and the rectangle's right edge, in screen pixels.
void TRichEdMainF::GetText_H_W(int& height, int& width) const {
    // An empty document gives 0 for both; RenderTextField then falls back to its minimum size if
    // the text width is 0 too.
    height = 0;
    width = 0;
    if (Editor->document()->isEmpty())
        return;
    const TDeviceParam1 p = PrinterDeviceParam1();
    // At least 1, since both are divisors below.
    const int lx = std::max(1, p.XPixelsPerInchNom), ly = std::max(1, p.YPixelsPerInchNom);
    const QRect& page = Editor->PageRect;
    // An empty PageRect stands for the whole printer page.
    const bool whole = page.isEmpty();
    const int left = whole ? 0 : page.left() * TwipsPerInch / lx;
    const int top = whole ? 0 : page.top() * TwipsPerInch / ly;
    // Multiplied before dividing, to lose little in integer arithmetic: 4800 printer pixels at 600
    // per inch give 11520 twips.
    const int right = (whole ? p.PageWidth : page.left() + page.width()) * TwipsPerInch / lx;
    const int bottom = (whole ? p.PageHeight : page.top() + page.height()) * TwipsPerInch / ly;
    // Laid out as printing lays it out: the text of the first page.
    const std::unique_ptr<QTextDocument> doc =
        PrintLayout(*Editor->document(), QSizeF(std::max(1, right - left) / TwipsPerLayoutPixel,
                                                std::max(1, bottom - top) / TwipsPerLayoutPixel));
    const double used = FirstPageBottom(*doc);
    const int screenX = static_cast<int>(std::lround(DevInfCtx().ScreenPPIX));
    const int screenY = static_cast<int>(std::lround(DevInfCtx().ScreenPPIY));
    // Counted from the top of the page, so the rectangle's upper offset is included: top 720 and
    // text of 2160 twips make 2880, which is 192 pixels at 96 per inch.
    height = MulDiv(top + static_cast<int>(std::lround(used * TwipsPerLayoutPixel)), screenY, TwipsPerInch);
    // The right edge of the page area, not of the text: 11520 twips give 768 pixels at 96 per inch
    // however short the lines are. For the real text width RenderTextField uses RichWidthText and
    // CharX.
    width = MulDiv(right, screenX, TwipsPerInch);
}

// The text as the editor lays it out, also while it is not shown (its own layout waits for that).
std::unique_ptr<QTextDocument> TRichEdMainF::EditorLayout() const {
    const QMargins gaps = Editor->FormattingGaps();
    // A fixed wrap width is taken as it was set; otherwise the width is what the widget has left
    // between its frame and its formatting gaps.
    const double width = Editor->lineWrapMode() == QTextEdit::FixedPixelWidth
                             ? Editor->lineWrapColumnOrWidth()
                             : Editor->width() - 2 * Editor->frameWidth() - gaps.left() - gaps.right();
    // At least 1 pixel, also when the frame and gaps take up the whole widget.
    return PrintLayout(*Editor->document(), QSizeF(std::max(1.0, width), 0));
}

// From the layout's x to the editor's client x: the fraction is cut off and the left gap added.
int TRichEdMainF::ClientX(double layoutX) const {
    return static_cast<int>(layoutX) + Editor->FormattingGaps().left();
}

// Lays out the whole text anew at each call, so it is costly in a loop.
int TRichEdMainF::CharX(int position) const {
    const std::unique_ptr<QTextDocument> doc = EditorLayout();
    const QTextBlock b = doc->findBlock(position);
    const QTextLayout* lines = b.layout();
    const QTextLine line = lines->lineForTextPosition(position - b.position());
    const double left = doc->documentLayout()->blockBoundingRect(b).left();
    // A position without a laid-out line gives the left edge of its block.
    return ClientX(left + (line.isValid() ? line.cursorToX(position - b.position()) : 0));
}

// The right end of the longest line in client pixels, left gap included. Subtracting CharX(0)
// cancels the gap: with a gap of 4 and a longest line from 0 to 100, 104 less 4 gives 100.
int TRichEdMainF::RichWidthText() {
    if (Editor->document()->isEmpty())
        return 0;
    const std::unique_ptr<QTextDocument> doc = EditorLayout();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    int m = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const double left = layout->blockBoundingRect(b).left();
        const QTextLayout* lines = b.layout();
        // Goes by laid-out lines, not paragraphs, because a wrapped paragraph has several ends and
        // the longest need not be the last.
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            m = std::max(m, ClientX(left + line.cursorToX(line.textStart() + line.textLength())));
        }
    }
    // A side effect to reckon with: measuring moves the editor's cursor to the end and drops the
    // selection, which is why the method is not const.
    Editor->moveCursor(QTextCursor::End);
    return m;
}

} // namespace tarvo
