// The embeddable rich-text editor frame: a host places it on itself to let the user write, format,
// save, print and export a formatted document. It brings its menu bar, standard and formatting toolbars,
// status line and the paragraph, tab-stop and page-look dialogs.
#pragma once

#include "printing/qt/RichEditing.h"

#include <QTextCharFormat>
#include <QWidget>

class QMenuBar;
class QToolBar;

namespace tarvo {

class TFrRichEdit : public QWidget, public TRichEditing {
public:
    explicit TFrRichEdit(QWidget* parent = nullptr);
    ~TFrRichEdit() override;

    // Once, after the host is made: the text area is widthMm wide.
    void FrameInit(double widthMm);
    void FrameResize();
    void FrameDestroy();
    void FileOpen();
    void FileSave() override;

    QMenuBar* MenuBar;
    QToolBar *StandardToolBar, *FormatToolBar;
    QMenu* UnderlineMenu;
    QAction* EditDelete1;
    TVzhledStrRec FVzhledStr;
    // Kept for the host, which saves and restores the word attributes around the text it writes.
    QTextCharFormat OldArt;

private:
    void BuildCommands();
    void FillUnderlineMenu();
    TVzhledStrRec PrintLook() const override { return FVzhledStr; }
};

} // namespace tarvo
