// A frame holding a plain text editor with its own popup menu and shortcuts for the clipboard, undo,
// find, replace, find next and go to line, and light grey ruling of the text area. Hosts load and save
// the text through DatEdit.
#pragma once

#include "jobs/EdSearch.h"
#include "jobs/TextEditor.h"

#include <QWidget>

#include <string>

class QAction;
class QMenu;

namespace tarvo {

class TFrDatEdit : public QWidget {
public:
    explicit TFrDatEdit(QWidget* parent = nullptr);

    TTextEditor* DatEdit;
    QAction *fedCopy, *fedPaste, *fedCut, *fedSelAll, *fedFind, *fedReplace, *fedFindNext, *fedUndo, *fedRedo,
        *fedGoto, *fedNew, *fedOpen, *fedSave;
    QMenu* PopupMenu1;
    TSynSearchOptions SearchOptions = 0; // of the last request
    std::string FFindStr, FReplaceStr;
    bool RegularExpr = false; // the last request's switch; the frame searches plain text all the same

    bool LineDrawing() const { return FLineDrawing; }
    void SetLineDrawing(bool on);

    void FindExec();
    void ReplaceExec();
    // Searches the selection (2 characters at least) or the last text again from the caret.
    void FindNext();
    // Updates the commands; a host with its own status handler calls this first.
    void DatEditStatusChange(TStatusChanges changes);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QAction* AddAction(const char* caption, const char* hint, const QList<QKeySequence>& keys);
    void SearchAgain(size_t minSelected);
    void HledejVRamci();
    void PaintRules(QPainter& p);

    bool FLineDrawing = false;
};

// The proposal of a find dialog: the selection when it holds 2 characters or more, else the word at
// the caret.
std::string SearchProposal(const TTextEditor& editor);
// After a search that found nothing: the selection collapsed to its start (backwards) or its end.
void CollapseSelection(TTextEditor& editor, bool backwards);
// Asks for a line number ("Skok na řádek") and moves the caret there when it is another line.
void GotoLineAsked(TTextEditor& editor);

} // namespace tarvo
