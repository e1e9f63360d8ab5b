// The embeddable rich-text editor frame: a host places it on itself to let the user write, format,
// save, print and export a formatted document. It brings its menu bar, standard and formatting toolbars,
// status line and the paragraph, tab-stop and page-look dialogs; the note editor reuses its colour and
// underline tables, its undo names and its status line.
#pragma once

#include "printing/qt/ParaAttributes.h"
#include "printing/qt/RichEditor.h" // TUndoKind
#include "jobs/EdSearch.h"          // TEdSearchRequest
#include "printing/qt/VzhledStr.h"  // TVzhledStrRec

#include <QTextCharFormat>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QFontComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;
class QSpinBox;
class QStatusBar;
class QToolBar;

namespace tarvo {

class TDragLine;
class TJvXPColorMenuItemPainter;
namespace platform {
class TPrintJob;
}
struct TFileDialogSpec;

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
    QWidget* FViewport; // the editor's, watched while the frame lives

    friend class TFrRichEdit;
};

class TFrRichEdit : public QWidget {
public:
    explicit TFrRichEdit(QWidget* parent = nullptr);
    ~TFrRichEdit() override;

    // Once, after the host is made: the text area is widthMm wide.
    void FrameInit(double widthMm);
    void FrameResize();
    void FrameDestroy();
    void SetEditorWidth(double mm);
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
    void FileNew();
    void FileOpen();
    void FileSave();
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
    QMenuBar* MenuBar;
    QToolBar *StandardToolBar, *FormatToolBar;
    QStatusBar* StatusBar;
    QLabel* StatusPanels[3];
    QFontComboBox* FontName;
    QSpinBox* FontSize;
    QMenu *ColorMenu, *BackColorMenu, *UnderlineMenu, *ContextMenu;
    QAction* EditDelete1;

    std::string FFileName;
    std::string FInitialDir; // of the open and save dialogs
    bool FUpdating = false;
    bool FProtectChanging = false;
    int32_t mmX = 0, mmY = 0; // last mouse-down on the formatting toolbar, its client pixels
    TVzhledStrRec FVzhledStr;
    // The print dialog over the job; true when accepted (replaced by tests).
    std::function<bool(QPrinter& job)> PrintDialog;
    // Kept for the host, which saves and restores the word attributes around the text it writes.
    QTextCharFormat OldArt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TCommand;
    void BuildCommands();
    void Run(const TCommand& command, QAction& action);
    QTextCharFormat CurrentFormat() const;
    void MergeTextFormat(const QTextCharFormat& f);
    void FillColorMenu(QMenu& menu, bool background);
    void CheckMenuColor(QMenu& menu, bool background);
    void FillUnderlineMenu();
    void DropDown(QMenu& menu);
    void SetAlignment(int alignment);
    void SetBullets(bool on);
    void SetVerticalPosition(QTextCharFormat::VerticalAlignment position);
    void ApplyFontSize();
    void ChooseFont();
    void EditParagraph();
    void EditTabs();
    TFileDialogSpec DialogSpec(const char* filter) const;
    bool ShowPrintDialog(QPrinter& job);
    TEdSearchRequest SearchProposal() const;
    bool FindNextText();
    void ShowNotFound();
    void PrintDocument(platform::TPrintJob& job, int dpi, const QSize& printable,
                       const QRect& pageRect) const;
    // The name to write to: with the extension added, a file already there is replaced only when the user
    // agrees; none when not.
    std::optional<std::string> SaveName(const std::string& chosen, const char* extension);
    void UpdateUndoCaptions();
    void UpdateStatus();
    void UpdatePaste();

    TEdSearchRequest FSearch; // the last search, for find next
    int FClientWidth = 0;     // of SetEditorWidth, pixels
    std::unique_ptr<TJvXPColorMenuItemPainter> FTextPainter, FBackPainter;
    QMetaObject::Connection FClipboardMonitor;
};

} // namespace tarvo
