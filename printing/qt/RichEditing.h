// The editing machinery of the rich-text editors, built once for the embeddable frame and the note
// editor: the rich-edit control with its ruler, font boxes, colour menus and status line, the character
// and paragraph commands, the undo captions, search, files, pictures, drops and printing. Each window
// lays the controls out and has its own command table over these handlers.
#pragma once

#include "jobs/EdSearch.h" // TEdSearchRequest
#include "printing/qt/ParaAttributes.h"
#include "printing/qt/RichEditor.h" // TUndoKind
#include "printing/qt/VzhledStr.h"  // TVzhledStrRec

#include <QObject>
#include <QTextCharFormat>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QFontComboBox;
class QLabel;
class QMenu;
class QPrinter;
class QSpinBox;
class QStatusBar;
class QStyle;
class QSizeF;
class QTextDocument;

namespace tarvo {

class TDragLine;
namespace platform {
class TPrintJob;
}
struct TFileDialogSpec;

// Printing and measuring lay a document out at 96 layout pixels an inch (a point is 4/3 of them),
// without a document margin, in pages of the given size (layout pixels; a height of 0 or less: one
// page as long as the text): a clone of doc.
constexpr double LayoutDpi = 96;
std::unique_ptr<QTextDocument> PrintLayout(const QTextDocument& doc, const QSizeF& page);
// The bottom of the first page's last line in such a layout, layout pixels from the page's top.
double FirstPageBottom(const QTextDocument& layout);

// The sixteen named colours of the colour menus, in their order; the seventeenth entry is the automatic
// colour (an invalid QColor: the window-text colour for text, the window colour for the background).
constexpr int MenuColorCount = 17;
QColor MenuColor(int index);
// "Automatic" for the automatic colour, else the colour's name ("Black", "Maroon", ...); a colour
// without a name as "$00BBGGRR".
std::string ColorDisplayName(const QColor& color);
// The underline menu's captions, indexed by the underline kind.
constexpr int UnderlineStyleCount = 10;
const char* UnderlineCaption(int kind);
// "psaní", "vymazat", ...; empty for an unknown step.
const char* UndoName(TUndoKind kind);
// Status panel 0: "Řádek: %3d  Sloupec: %3d" of the caret, both from 1.
std::string CaretStatusText(const QTextEdit& editor);

// The ruler over the editor: ticks at the default tab stops and the first-line, left and right indent
// markers, which drag the current paragraph's indents; changed runs after each drag.
class TIndentRuler : public QWidget {
public:
    TIndentRuler(TRichEditor& editor, std::function<void()> changed, QWidget* parent);

    // The ruler's x of an indent in points: from the formatting rectangle's left edge, or its right one.
    int IndentToRulerX(int points, bool left) const;
    int RulerXToIndent(int x, bool left) const;
    void PlaceMarkers(const TParaAttributes& para);

    QWidget *FirstMarker, *LeftMarker, *RightMarker;
    int32_t FDragOfs = 0; // half the dragged marker's width
    int32_t FLineOfs = 0; // the drag line's x, editor pixels
    bool FDragging = false;
    bool FLineVisible() const; // the drag line is shown

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartDrag(QWidget& marker, int mouseX);
    void Drag(QWidget& marker, int mouseX);
    void ShowLine(const QWidget& marker);
    void EndDrag(QWidget& marker);

    TRichEditor& FEditor;
    std::function<void()> FChanged;
    TDragLine* FLine;
    QWidget* FViewport; // the editor's, watched while the editor lives

    friend class TRichEditing;
};

// Where a command is shown.
enum TCommandPlace : unsigned {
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
    cfAlignment = 4,  // one radio group
    cfPosition = 8,   // one radio group that may have nothing checked
    cfSelection = 16, // enabled while there is a selection
    cfPaste = 32,     // enabled while the clipboard holds what the editor takes
};

// One row of a window's command table: its action's object name, caption, key, places, flags, handler
// (none: not offered here, the command stays disabled) and hint.
template <class TWindow> struct TCommandRow {
    const char* Name;
    const char* Caption;
    const char* Key;
    unsigned Places, Flags;
    void (*Handler)(TWindow& window, QAction& action);
    const char* Hint = "";
};

class TRichEditing {
public:
    TRichEditing(const TRichEditing&) = delete;
    TRichEditing& operator=(const TRichEditing&) = delete;

    void SetEditorWidth(double mm);
    // The same in the editor's client pixels.
    void SetClientWidth(int pixels);
    void RichEditBold1Execute();
    void SelectionChange();
    void UpdateFormattingRect();
    // The range the character commands format: the selection, else the word at the caret (empty
    // between words: then the caret's format is set).
    QTextCursor CurrentTextAttributes() const;
    void SetDocumentName(const std::string& name);
    // Replaces the whole text (protected text too) by what replace does.
    void ReplaceWholeText(const std::function<void()>& replace);
    // Asks "Uložit změny do %s?" for a changed text; false when the user cancelled.
    bool ConfirmSaveChanges();
    // Rich text when the file is, plain text otherwise; the text is then unchanged.
    void LoadDocumentFile(const std::string& fileName);
    // The same of a file's bytes.
    void LoadDocument(const std::string& bytes);
    void FileNew();
    virtual void FileSave() = 0;
    void FileSaveAs();
    void FileSaveSelected();
    void FileExportHtml();
    void FilePrint();
    void EditFind();
    void EditFindNext();
    void EditReplace();
    void InsertPicture();
    void EditPasteSpecial();
    void InsertDroppedFiles(const std::vector<std::string>& files);
    // The command of that object name ("FileNew1", "RichEditBold1", ...).
    QAction* Action(const char* name) const;

    TRichEditor* Editor;
    TIndentRuler* Ruler;
    QStatusBar* StatusBar;
    QLabel* StatusPanels[3];
    QFontComboBox* FontName;
    QSpinBox* FontSize;
    QMenu *ColorMenu, *BackColorMenu, *ContextMenu;

    std::string FFileName;
    std::string FInitialDir; // of the open and save dialogs
    bool FUpdating = false;
    bool FProtectChanging = false;
    int32_t mmX = 0, mmY = 0; // last mouse-down on the formatting toolbar, its client pixels
    // The print dialog over the job; true when accepted (replaced by tests).
    std::function<bool(QPrinter& job)> PrintDialog;

protected:
    // The controls are made on the window, which puts the font boxes on its formatting toolbar.
    explicit TRichEditing(QWidget& window);
    virtual ~TRichEditing();

    // The context for connections to this part (see FSignals).
    QObject& Signals() { return FSignals; }
    struct TPlaceWidget {
        unsigned Place;
        QWidget* Widget;
    };
    template <class TWindow, size_t N>
    void AddCommands(TWindow& window, const TCommandRow<TWindow> (&rows)[N],
                     std::span<const TPlaceWidget> places) {
        for (const TCommandRow<TWindow>& c : rows) {
            QAction* a =
                AddCommand(c.Name, c.Caption, c.Key, c.Places, c.Flags, c.Handler != nullptr, c.Hint, places);
            if (c.Handler)
                QObject::connect(a, &QAction::triggered, &FSignals,
                                 [this, &window, &c, a] { Run([&] { c.Handler(window, *a); }); });
        }
    }
    // The part of the set-up both windows share, once the commands are there: the dialogs' folder, the
    // document's name, the colour menus (a text colour's caption gets textSuffix), the clipboard watcher,
    // the context menu and the version's commands.
    void InitEditing(const char* textSuffix);
    // The colour menus' item painters, kept while the menus use them.
    void SetColorPainters(std::unique_ptr<QStyle> text, std::unique_ptr<QStyle> background);
    // Drops the painters and the clipboard watcher.
    void EndEditing();
    // Formatting commands do nothing while the controls are being synchronised; errors reach the user.
    void Run(const std::function<void()>& command);
    QTextCharFormat CurrentFormat() const;
    void MergeTextFormat(const QTextCharFormat& f);
    void DropDown(QMenu& menu, int y);
    void SetAlignment(int alignment);
    void SetBullets(bool on);
    void SetVerticalPosition(QTextCharFormat::VerticalAlignment position);
    // The size box's size to the text; the focus goes back to the editor when asked.
    void ApplyFontSize(bool focusEditor = true);
    // Every change of the size box applies it, and the box keeps the focus (its arrows no longer apply it
    // apart).
    void ApplySizeOnEveryChange();
    void ChooseFont();
    // A paragraph dialog (or the tab stops') on the current paragraphs.
    void EditParagraph(bool (*edit)(TParaAttributes& para));
    void Undo();
    void Redo();
    void Cut();
    void Paste();
    void UpdateUndoCaptions();
    // The answer Yes of the save question saves; whether the command then goes on.
    virtual bool SaveAsked();
    // The caption of the save question.
    virtual std::string SaveQuestionCaption() const;
    // The margins printing starts at; none by default (the whole printable page).
    virtual TVzhledStrRec PrintLook() const { return {}; }
    TFileDialogSpec DialogSpec(const char* filter) const;
    // "&Otevřít...": the save question, the open dialog with the filter, then load.
    void OpenDocument(const char* filter, const std::function<void(const std::string&)>& load);
    void ShowNotFound();

    QWidget& FWindow;
    int FClientWidth = 0; // of SetEditorWidth, pixels; 0: the text wraps at the editor's width

private:
    QAction* AddCommand(const char* name, const char* caption, const char* key, unsigned places,
                        unsigned flags, bool enabled, const char* hint,
                        std::span<const TPlaceWidget> widgets);
    friend class TEditingEvents;
    bool FilterEvent(QObject* watched, QEvent* event);
    void FillColorMenu(QMenu& menu, bool background, const char* suffix);
    void CheckMenuColor(QMenu& menu, bool background);
    bool ShowPrintDialog(QPrinter& job);
    TEdSearchRequest SearchProposal() const;
    bool FindNextText();
    void PrintDocument(platform::TPrintJob& job, int dpi, const QSize& printable,
                       const QRect& pageRect) const;
    // The name to write to: with the extension added, a file already there is replaced only when the user
    // agrees; none when not.
    std::optional<std::string> SaveName(const std::string& chosen, const char* extension);
    void UpdateStatus();
    void UpdatePaste();

    TEdSearchRequest FSearch; // the last search, for find next
    std::unique_ptr<QStyle> FTextPainter, FBackPainter;
    QMetaObject::Connection FClipboardMonitor;
    std::unique_ptr<QObject> FEvents;
    QActionGroup *FAlignments = nullptr, *FPositions = nullptr;
    // The context of every connection to this part: gone first, so that no signal reaches it once it
    // is being destroyed.
    QObject FSignals;
};

} // namespace tarvo
