/*
 * Runs the paragraph dialog in its two languages and the page-look dialog as a user would: a
 * TModalAnswer set up beforehand fills in the fields and presses a button while the modal call is
 * running, and the record handed to the call is checked after it returns. OK has to write the
 * values back, while Cancel has to leave the record as it was. One test only builds the paragraph
 * dialogs and reads their state for several rich-edit versions.
 */
#include "printing/qt/ParaForm.h"
#include "printing/qt/ParagraphFormatFormU.h"
#include "printing/qt/VzhledStr.h"

#include "foundation/qt/QtForms.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "printing/tests/WidgetTestApp.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tarvo {
namespace {

using namespace tarvo::test;

class ParagraphFormatTest : public ::testing::Test {
protected:
    // The rich-edit version is kept outside the fixture, so one set by a test would carry over to
    // the next.
    void TearDown() override { RichEditCtx().Reset(); }
    TWidgetTestApp App;
};

// Make builds a dialog to look at without running it, Edit runs one modally; with both here, one
// test body covers both languages.
struct TLanguage {
    std::function<std::unique_ptr<TParagraphDialog>()> Make;
    std::function<bool(TParaAttributes&)> Edit;
    const char *Caption, *Cancel;
};

const TLanguage Languages[] = {
    {[] { return std::make_unique<TParagraphFormatForm>(); }, EditParagraphFormat, "Paragraph", "Cancel"},
    {[] { return std::make_unique<TParaFormatDlg>(); }, EditParagraphFormatCz, "Odstavec", "Storno"},
};

TEST_F(ParagraphFormatTest, SpacingIsOfferedFromVersionTwo) {
    for (const TLanguage& l : Languages)
        for (int version : {1, 2, 3}) {
            RichEditCtx().Version = version;
            const auto d = l.Make();
            EXPECT_EQ(d->windowTitle().toStdString(), l.Caption);
            EXPECT_EQ(d->CancelButton->text().toStdString(), l.Cancel);
            EXPECT_EQ(d->SpacingGroup->isEnabled(), version >= 2) << l.Caption << " " << version;
            EXPECT_EQ(d->LineSpacing->singleStep(), 5);
        }
}

TEST_F(ParagraphFormatTest, OkWritesTheValuesAndTheSpacingRule) {
    TParaAttributes para;
    para.FirstIndent = 10;
    para.LeftIndent = -10;
    para.Alignment = 3; // justified: no button of its own
    para.LineSpacingRule = TLineSpacingRule::lsExactly;
    para.LineSpacing = 20;
    struct Case {
        bool ok;
        int lineSpacing, alignmentButton;
        TLineSpacingRule rule;
        int alignment;
    };
    // A spacing of 0 selects the single rule and 12 the at-least rule. Button 2 stores alignment
    // 2; -1 presses none, so the 3 stays.
    const Case cases[] = {
        {true, 0, -1, TLineSpacingRule::lsSingle, 3},
        {true, 12, 2, TLineSpacingRule::lsAtLeast, 2},
        {false, 12, 1, TLineSpacingRule::lsExactly, 3},
    };
    for (const TLanguage& l : Languages)
        for (const Case& c : cases) {
            TParaAttributes edited = para;
            bool noneChecked = false;
            // Edit below returns after the dialog is closed, so the answer must be waiting before
            // the call.
            TModalAnswer<TParagraphDialog> answer([&](TParagraphDialog& d) {
                noneChecked = !d.Alignments[0]->group()->checkedButton();
                EXPECT_EQ(d.FirstIndent->value(), 10);
                EXPECT_EQ(d.LeftIndent->value(), -10);
                d.LeftIndent->setValue(5);
                d.RightIndent->setValue(7);
                d.SpaceBefore->setValue(3);
                d.SpaceAfter->setValue(4);
                d.LineSpacing->setValue(c.lineSpacing);
                if (c.alignmentButton >= 0)
                    d.Alignments[c.alignmentButton]->setChecked(true);
                (c.ok ? d.OkButton : d.CancelButton)->click();
            });
            EXPECT_EQ(l.Edit(edited), c.ok);
            // If the answer had not run, its own expectations would have been skipped silently.
            EXPECT_TRUE(answer.Seen);
            EXPECT_TRUE(noneChecked) << "a justified paragraph";
            if (!c.ok) {
                EXPECT_EQ(edited, para);
                continue;
            }
            EXPECT_EQ(edited.LeftIndent, 5);
            EXPECT_EQ(edited.RightIndent, 7);
            EXPECT_EQ(edited.FirstIndent, 10);
            EXPECT_EQ(edited.SpaceBefore, 3);
            EXPECT_EQ(edited.SpaceAfter, 4);
            EXPECT_EQ(edited.LineSpacing, c.lineSpacing);
            EXPECT_EQ(edited.LineSpacingRule, c.rule) << c.lineSpacing;
            EXPECT_EQ(edited.Alignment, c.alignment);
        }
}

TEST_F(ParagraphFormatTest, PageLookIsPlacedByTheMainWindowAndConfirmedByOk) {
    QWidget main;
    main.move(100, 200);
    main.show();
    TQtPlacementTarget::SetMainForm(&main);
    TVzhledStrRec look{false, 15, 15, 15, 15};
    // Cancel comes first because both passes share look, and the second expects Nahore to open at
    // 15 again.
    for (bool ok : {false, true}) {
        QPoint at;
        TModalAnswer<QDialog> answer([&](QDialog& d) {
            at = d.pos();
            EXPECT_EQ(d.windowTitle(), QString("Vzhled stránky"));
            const auto box = [&d](const char* name) { return d.findChild<QDoubleSpinBox*>(name); };
            EXPECT_EQ(box("Nahore")->value(), 15);
            box("Nahore")->setValue(12.34);
            box("Vlevo")->setValue(20);
            d.findChild<QPushButton*>(ok ? "OkButton" : "CancelButton")->click();
        });
        EXPECT_EQ(EditPageLook(look), ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(at, main.frameGeometry().topLeft() + QPoint(50, 30));
        EXPECT_EQ(look.JeVzhled, ok);
        // 12.34 comes back with one decimal; OD is not typed into and keeps its 15.
        EXPECT_DOUBLE_EQ(look.OH, ok ? 12.3 : 15);
        EXPECT_DOUBLE_EQ(look.OL, ok ? 20 : 15);
        EXPECT_DOUBLE_EQ(look.OD, 15);
    }
    // main is a local, so the stored pointer has to go before it is destroyed.
    TQtPlacementTarget::SetMainForm(nullptr);
}

} // namespace
} // namespace tarvo
