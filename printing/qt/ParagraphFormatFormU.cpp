/*
 * Builds the paragraph dialog from a table of captions, so that each language shares one layout
 * and one behaviour. EditParagraphIn drives it: the attributes are loaded into the boxes, the
 * dialog runs modally, and the boxes are read back only after acceptance. Numbering and tabs have
 * no control here and stay in the caller's structure as they were.
 */
#include "printing/qt/ParagraphFormatFormU.h"

#include "foundation/qt/QtLoops.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The strings are matched to the fields of TParagraphCaptions by position alone, so a new field
// must be added at the same place in every language's table.
const TParagraphCaptions EnglishCaptions = {
    "Paragraph",       " Indentation ",  "&Left: ",         "&Right: ", "&First line: ",
    " Alignment ",     "Left",           "Right",           "Center",   " Spacing ",
    "Space &before: ", "Space &after: ", "Li&ne spacing: ", "OK",       "Cancel",
};

QSpinBox* AddPoints(QFormLayout& form, const char* caption) {
    auto* box = new QSpinBox;
    // A spin box by default holds 0 to 99 and setValue would clip to that; negative values are
    // needed too, as for a first line hanging to the left.
    box->setRange(-32767, 32767);
    form.addRow(QString::fromUtf8(caption), box);
    return box;
}

} // namespace

TParagraphDialog::TParagraphDialog(const TParagraphCaptions& c, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(c.Caption));
    auto* indentation = new QGroupBox(QString::fromUtf8(c.Indentation));
    auto* indentForm = new QFormLayout(indentation);
    LeftIndent = AddPoints(*indentForm, c.Left);
    RightIndent = AddPoints(*indentForm, c.Right);
    FirstIndent = AddPoints(*indentForm, c.FirstLine);

    auto* alignment = new QGroupBox(QString::fromUtf8(c.Alignment));
    auto* alignBox = new QVBoxLayout(alignment);
    auto* group = new QButtonGroup(this);
    // The button ids 0, 1 and 2 are also the values of TParaAttributes::Alignment, so the order of
    // this list must not change.
    for (const char* caption : {c.AlignLeft, c.AlignRight, c.AlignCenter}) {
        auto* b = new QRadioButton(QString::fromUtf8(caption));
        group->addButton(b, static_cast<int>(Alignments.size()));
        alignBox->addWidget(b);
        Alignments.push_back(b);
    }

    SpacingGroup = new QGroupBox(QString::fromUtf8(c.Spacing));
    auto* spacingForm = new QFormLayout(SpacingGroup);
    SpaceBefore = AddPoints(*spacingForm, c.Before);
    SpaceAfter = AddPoints(*spacingForm, c.After);
    LineSpacing = AddPoints(*spacingForm, c.LineSpacing);
    // Narrower than the other boxes: line spacing cannot go below 0 here, and 0 means single
    // spacing.
    LineSpacing->setRange(0, 32767);
    LineSpacing->setSingleStep(5);
    SpacingGroup->setEnabled(RichEditCtx().Version >= 2);

    OkButton = new QPushButton(QString::fromUtf8(c.Ok));
    CancelButton = new QPushButton(QString::fromUtf8(c.Cancel));
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(indentation);
    top->addWidget(alignment);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    // Installing the layout makes the dialog the parent of the groups and buttons created without
    // one, and so their owner.
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(SpacingGroup);
    main->addLayout(buttons);
}

void TParagraphDialog::LoadParagraph(const TParaAttributes& para) {
    LeftIndent->setValue(para.LeftIndent);
    RightIndent->setValue(para.RightIndent);
    FirstIndent->setValue(para.FirstIndent);
    // Justified is 3 and has no button, so it leaves all three unchecked; the test also keeps
    // other values from indexing past the vector.
    if (para.Alignment >= 0 && para.Alignment < static_cast<int32_t>(Alignments.size()))
        Alignments[para.Alignment]->setChecked(true);
    SpaceBefore->setValue(para.SpaceBefore);
    SpaceAfter->setValue(para.SpaceAfter);
    LineSpacing->setValue(para.LineSpacing);
}

void TParagraphDialog::StoreParagraph(TParaAttributes& para) const {
    para.LeftIndent = LeftIndent->value();
    para.RightIndent = RightIndent->value();
    para.FirstIndent = FirstIndent->value();
    // With no button checked the id is -1, and the old alignment, such as justified, is kept.
    if (const int checked = Alignments.front()->group()->checkedId(); checked >= 0)
        para.Alignment = checked;
    para.SpaceBefore = SpaceBefore->value();
    para.SpaceAfter = SpaceAfter->value();
    para.LineSpacingRule =
        LineSpacing->value() > 0 ? TLineSpacingRule::lsAtLeast : TLineSpacingRule::lsSingle;
    para.LineSpacing = LineSpacing->value();
}

TParagraphFormatForm::TParagraphFormatForm(QWidget* parent) : TParagraphDialog(EnglishCaptions, parent) {}

bool EditParagraphIn(TParagraphDialog& dialog, TParaAttributes& para) {
    dialog.LoadParagraph(para);
    // Leaving by any way other than acceptance returns before the store, so para is unchanged.
    if (ExecDialog(dialog) != QDialog::Accepted)
        return false;
    dialog.StoreParagraph(para);
    return true;
}

bool EditParagraphFormat(TParaAttributes& para) {
    TParagraphFormatForm dialog;
    return EditParagraphIn(dialog, para);
}

} // namespace tarvo
