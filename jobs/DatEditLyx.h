// "Data editor": the program's own editor of plain text files (coordinate lists, records, codes,
// protocols). One window, made at the first command and kept; closing it hides it after the question
// about unsaved changes.
#pragma once

#include "jobs/DatEditLyx_Soubor.h"
#include "jobs/EdSearch.h"

#include <QMainWindow>

#include <array>
#include <string>

class QAction;
class QLabel;

namespace tarvo {

class TTextEditor;

// The editor's state that its options share.
struct TEd_SynStatusRec {
    TTextEditor* FEditor = nullptr;
    std::string FileName; // empty for an unnamed text
};

class TFEditLyx : public QMainWindow {
public:
    explicit TFEditLyx(QWidget* parent = nullptr);

    // Opens the file (empty: a new unnamed text) after the question about unsaved changes; always true.
    bool OpenFile(const std::string& fileName);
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
    QAction *EditUndo, *EditRedo, *EditCut, *EditCopy, *EditPaste, *EditSelectAll;
    QAction *EditFind, *EditFindNext, *EditReplace, *EditGotoLine;
    QAction *NormalSelection, *LineSelection, *ColumnSelection, *mmFillBlock;
    std::array<QLabel*, 7> StatusPanels{};

    // The last search request.
    TSynSearchOptions SearchOptions = 0;
    std::string FFindStr, FReplaceStr;
    bool RegularExpr = false;

    TSynEncoding FSynEncoding = TSynEncoding::Ansi;
    bool EditorBusy = false;
    bool Ulozil = false;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // No: the text is emptied; Cancel changes nothing; Yes saves first.
    enum class TOdpoved { Yes, No, Cancel };
    TOdpoved DotazUlozit();
    void Hledej(bool replace);
    void HledejDalsi();
    void VyprazdniEditor();
    void NastavTitulek();
    void PisStatus();
    void ActionListUpdate();
    QAction* Akce(const char* name, const char* caption, const char* hint, const char* keys);

    TEdTextFile FSoubor; // how the text was read: its encoding, mark and line breaks
};

} // namespace tarvo
