// "Data editor": the program's own editor of plain text files (coordinate lists, records, codes,
// protocols). One window, made at the first command and kept; closing it hides it after the question
// about unsaved changes.
#pragma once

#include "jobs/DatEditLyx_Soubor.h"
#include "jobs/DatEditLyx_Tisk.h"
#include "jobs/EdSearch.h"
#include "jobs/OptionsDialog.h"
#include "jobs/TextEditor.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <vector>
#include <bitset>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QDialog;
class QPainter;
class QToolBar;
class QPrinter;
class QTimer;

namespace tarvo {

class TEdHighlighter;

// The column (negative in the margin) and line under a press left of the text: x and y in the margin,
// the column rounded half away from zero.
TBufferCoord GutterPressAt(int x, int y, int gutterWidth, int charWidth, int lineHeight, int leftChar,
                           int topLine);


class TFEditLyx : public QMainWindow {
public:
    explicit TFEditLyx(QWidget* parent = nullptr);
    ~TFEditLyx() override;

    // Opens the file (empty: a new unnamed text) after the question about unsaved changes; false when
    // the question was cancelled and nothing was opened.
    bool OpenFile(const std::string& fileName);
    // Opens the file with the caret on line y (nothing when the question was cancelled); without bookmarks also in column x, else each bookmark
    // of the set, in ascending order, at the next "column,line" pair of positions.
    void OpenFilePos(const std::string& fileName, int x, int y, std::bitset<10> bookmarks,
                     const std::string& positions);
    // False when the user cancelled.
    bool UlozSoubor();
    bool UlozJako();
    // Fills the column block's columns on each of its lines with the asked text, in one undo step.
    void VyplnBlok();
    // Runs the last search request; a search that found nothing, or a pattern that does not compile,
    // shows the not-found window.
    void ProvedHledani();

    TTextEditor* Editor1;
    TEd_SynStatusRec Ed_SynSt;
    QAction *FileNew, *FileOpen, *FileSave, *FileSaveAs, *FileClose, *Quit;
    QAction *Print, *PrintPreview, *PrintSetup;
    TSynEditPrint SynEditPrint;
    // The program's printer set-up; the command is off while none is bound.
    std::function<void()> OnPrintSetup;
    void SetOnPrintSetup(std::function<void()> setup);
    // Prints the next page of the running print; false when it is over (or none runs).
    bool TiskKrok();
    // The print's status window: "Strana: " and the page, with its cancel.
    QDialog* PrintStatus;
    QLabel* PrintStatusText;
    QAction *EditUndo, *EditRedo, *EditCut, *EditCopy, *EditPaste, *EditSelectAll;
    QAction *EditFind, *EditFindNext, *EditReplace, *EditGotoLine;
    QAction *NormalSelection, *LineSelection, *ColumnSelection, *mmFillBlock;
    QAction* SetOptions;
    QAction *EditReadOnly, *ShowLineNo, *ViewToolbar, *ViewStatusbar, *StayOnTop;
    QToolBar* ToolBar;
    TdlgOption* FOptions;
    // Recent files kept: 5 until the options are confirmed, then their limit.
    int MruLimit = 5;
    // The recent files, the latest first, and their submenu "&Historie souborů".
    std::vector<std::string> MruOpen;
    QMenu* mnHistorie;
    // Adds the file to the top of the recent files (not in local editing).
    void PridejDoHistorie(const std::string& fileName);
    // Opens a recent file; a missing one beeps, is told and dropped.
    void MruOpenClick(const std::string& fileName);
    // Local editing: no new, open, save as or recent files; opened files are not added to them, the
    // editor takes no focus and the first show starts no empty text.
    bool LokalEdit() const { return FLokalEdit; }
    void SetLokalEdit(bool on);
    bool JeStart = false;
    std::array<QLabel*, 7> StatusPanels{};
    QMenu *PopupMenu, *mnVytvorZalozku, *mnJdiNaZalozku;
    std::array<QAction*, 10> VytvorZalozku{}, JdiNaZalozku{};

    // The highlighters by language name, the one in use (null: none) and the open dialog's filter.
    std::vector<std::unique_ptr<TEdHighlighter>> fHighlighters;
    TEdHighlighter* FZvyrazneni = nullptr;
    std::string FFiltr;

    // The last search request.
    TSynSearchOptions SearchOptions = 0;
    std::string FFindStr, FReplaceStr;
    bool RegularExpr = false;

    TSynEncoding FSynEncoding = TSynEncoding::Ansi;
    bool EditorBusy = false;
    bool Ulozil = false;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // No: the text is emptied; Cancel changes nothing; Yes saves first.
    enum class TOdpoved { Yes, No, Cancel };
    TOdpoved DotazUlozit();
    // Opens without asking: the question was asked before.
    void Otevri(const std::string& fileName);
    void Hledej(bool replace);
    void HledejDalsi();
    void VyprazdniEditor();
    // The parts of the window, made once in this order.
    void VytvorAkce();
    void VytvorTiskovyStav();
    void VytvorNabidky();
    void VytvorStavovyRadek();
    void VytvorVolby();
    void VytvorPopup();
    // Removes bookmark n from the caret's line, else sets it at the caret.
    void PrepniZalozku(int n);
    void GutterPress(int x, int y);
    void NastavTitulek();
    void PisStatus();
    void ActionListUpdate();
    void SetOptionsClick();
    void NaplnHistorii();
    // Once after the first show: the window's stay-on-top state, an empty text, the status.
    void ZacatekPrace();
    // The window on top of the others or a normal one, as StayOnTop is checked.
    void NastavNahore();
    // The selection mode, with half-page scrolling as the options say (always in column mode).
    void NastavRezim(TSelectionMode mode);
    void OtevriSoubor(const std::string& fileName); // a read error is shown
    // The editor's lines and each one's break into the file to be written.
    void PrevezmiText();
    void PripravTisk();
    void Tisk();
    void NahledTisku();
    void KonecTisku();
    // By the file's extension; an unnamed text gets the general one.
    void NastavZvyrazneni();
    // The bracket at the caret and its partner in the bracket colours.
    void Editor1PaintTransient(QPainter& p);
    // The caret's line on the options' colour, when they ask for it.
    void NastavAktualniRadek();
    QAction* Akce(const char* name, const char* caption, const char* hint, const char* keys);

    bool FLokalEdit = false;
    TEdTextFile FSoubor; // how the text was read: its encoding, mark and line breaks
    // The running print: one page per tick of its timer, so that its cancel can be pressed.
    struct TTiskBezi;
    std::unique_ptr<TTiskBezi> FTisk;
    QTimer* FTiskTimer;
};

} // namespace tarvo
