// "Paragraph": the indents, alignment and spacing of a paragraph, written back by "OK". The note editor's
// Czech twin (ParaForm.h) is the same dialog with its own captions.
#pragma once

#include "printing/qt/ParaAttributes.h"

#include <QDialog>

#include <vector>

class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tarvo {

// The captions of one language of the dialog.
struct TParagraphCaptions {
    const char *Caption, *Indentation, *Left, *Right, *FirstLine;
    const char *Alignment, *AlignLeft, *AlignRight, *AlignCenter;
    const char *Spacing, *Before, *After, *LineSpacing;
    const char *Ok, *Cancel;
};

class TParagraphDialog : public QDialog {
public:
    TParagraphDialog(const TParagraphCaptions& captions, QWidget* parent);

    void LoadParagraph(const TParaAttributes& para);
    void StoreParagraph(TParaAttributes& para) const;

    QSpinBox *LeftIndent, *RightIndent, *FirstIndent, *SpaceBefore, *SpaceAfter, *LineSpacing;
    std::vector<QRadioButton*> Alignments; // left, right, centre
    QGroupBox* SpacingGroup;
    QPushButton *OkButton, *CancelButton;
};

class TParagraphFormatForm : public TParagraphDialog {
public:
    explicit TParagraphFormatForm(QWidget* parent = nullptr);
};

// Shows the dialog on the paragraph; true when confirmed with "OK". A justified paragraph shows no
// alignment and stays justified unless one is chosen.
bool EditParagraphFormat(TParaAttributes& para);
// The same for a dialog made by the caller (the Czech twin).
bool EditParagraphIn(TParagraphDialog& dialog, TParaAttributes& para);

} // namespace tarvo
