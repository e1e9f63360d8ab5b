// The note editor: the modal window in which the print wizard has the user write one rich text of a
// composition (a page's heading, footing or text box) held in a memory stream, with the user's own
// templates under "Moje RTF". The wizard measures the edited text through it afterwards.
#pragma once

#include "printing/qt/RichEditing.h"

#include <QDialog>

#include <memory>
#include <string>

class QMenuBar;
class QTextDocument;
class QToolBar;

namespace tarvo {

class TEMemoryStream;

class TRichEdMainF : public QDialog, public TRichEditing {
public:
    explicit TRichEdMainF(QWidget* parent = nullptr);
    ~TRichEdMainF() override;

    // Shown modally; the dialog's result code.
    int ShowModal();
    // Loads the editor from the stream's start as rich text and keeps the stream for "&Uložit"; none
    // changes nothing.
    void SetData(TEMemoryStream* stream);
    // The stream is gone: nothing is written into it or read from it any more, and saving or closing with
    // changes says so.
    void DropData() {
        fData = nullptr;
        FDataGone = true;
    }
    TRichEditor& RE() const { return *Editor; }
    // The size the text takes on the printer's first page, screen pixels; both 0 for an empty text.
    void GetText_H_W(int& height, int& width) const;
    // The largest x of the caret at a line's end, editor client pixels (inside its frame); 0 for an empty
    // text. The caret is left at the end of the text.
    int RichWidthText();
    // The x of the caret before a character, editor client pixels.
    int CharX(int position) const;
    // A template or an opened file: Arial for rich text, Courier New for the rest.
    void LoadNoteFile(const std::string& path);
    void FileOpen();
    void FileSave() override;

    std::string Nazev;  // the text's name in the caption, set before showing
    std::string RtfDir; // the templates' folder with its delimiter; "" when it cannot be made
    QMenuBar* MenuBar;
    QToolBar *StandardToolBar, *FormatToolBar;
    QMenu* MojeRtf;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    // Closing asks the save question first; its Cancel keeps the window open.
    void reject() override;

private:
    void BuildCommands();
    std::unique_ptr<QTextDocument> EditorLayout() const;
    int ClientX(double layoutX) const;
    void FillTemplates();
    void LoadFromStream();
    bool SaveAsked() override;
    std::string SaveQuestionCaption() const override;

    TEMemoryStream* fData = nullptr; // not owned
    bool FDataGone = false;
};

} // namespace tarvo
