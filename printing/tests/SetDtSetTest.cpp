/*
 * Tests the dialog that sets how a data set's fields are shown. The grid has a header row and one
 * row for each field; edits go into the dialog's own rows and reach the data set only when the OK
 * button is clicked. The fixture attaches a data set of three fields and shows the dialog without
 * a modal loop, while the last test goes through ShowDataSetLook() and answers the modal dialog
 * from a callback.
 */
#include "printing/qt/SetDtSet.h"

#include "foundation/qt/KGrid.h"
#include "foundation/qt/tests/ModalAnswer.h"
#include "printing/tests/WidgetTestApp.h"
#include "platform/Sound.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo {
namespace {

using platform::TFieldType;

// Column 0 has the header "N" and column 2 the field's name; the tests use those two as plain
// numbers.
enum { ColShown = 1, ColCaption = 3, ColDecimals = 4, ColWidth = 5 };

// A real with three decimals, a real without a display format and a text.
void Fields(platform::TDataSet& d) {
    // The definitions are filled in before CreateDataSet(), which makes the fields that Field()
    // returns from them.
    d.FieldDefs = {{"VYMERA", TFieldType::ftFloat, 0},
                   {"CENA", TFieldType::ftFloat, 0},
                   {"DRUH", TFieldType::ftString, 20}};
    d.FieldDefs[0].DisplayFormat = "0.000";
    d.FieldDefs[2].DisplayWidth = 12;
    d.CreateDataSet();
}

class SetDtSet : public ::testing::Test {
protected:
    // The data set gets its fields and is attached before show(). The beep handler captures this
    // fixture, so TearDown() must remove it.
    void SetUp() override {
        platform::SetBeepHandler([this] { ++Beeps; });
        Fields(d);
        w.FQ = &d;
        w.show();
    }
    void TearDown() override { platform::SetBeepHandler(nullptr); }

    // Asks the grid's draw callback for the text, so it sees what would be painted. Row 0 is the
    // header and row n stands for field n - 1.
    QString Text(int col, int row) const { return w.LstH->OnDrawCell(col, row).Text; }
    // Types into the cell's editor and stores it as leaving the cell does.
    void Type(int col, int row, const QString& text) {
        w.LstH->FocusCell(col, row);
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        auto* line = qobject_cast<QLineEdit*>(w.LstH->Editor());
        ASSERT_NE(line, nullptr) << col << "," << row;
        line->setText(text);
        // Ending the edit mode is what checks and stores the text; setText() alone changes nothing
        // but the editor.
        w.LstH->EditorMode(false);
    }

    // The application must be constructed first, and the data set before the dialog that points to
    // it, so that the dialog is destroyed before both.
    test::TWidgetTestApp app;
    int Beeps = 0;
    platform::TDataSet d;
    TFSetDataSet w;
};

TEST_F(SetDtSet, ShowsEveryFieldWithItsDecimalsAndWidth) {
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Vzhled výsledku"));
    ASSERT_EQ(w.LstH->RowCount(), 4);
    EXPECT_EQ(Text(0, 0), "N");
    EXPECT_EQ(Text(1, 0), QString::fromUtf8("Viďet"));
    EXPECT_EQ(Text(5, 0), QString::fromUtf8("Šířka"));
    EXPECT_EQ(w.LstH->model()->data(w.LstH->model()->index(0, 2), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignCenter));
    EXPECT_EQ(Text(ColDecimals, 1), "3") << "from the display format";
    EXPECT_EQ(Text(ColDecimals, 2), "0") << "the caller's default";
    EXPECT_EQ(Text(ColDecimals, 3), "") << "not a real";
    EXPECT_EQ(Text(ColWidth, 3), "12");
    EXPECT_EQ(Text(2, 3), "DRUH");
    EXPECT_TRUE(w.LstH->OnDrawCell(ColShown, 1).Checked);
    EXPECT_EQ(w.LstH->OnEditorCreate(ColDecimals, 3).Kind, TKGrid::TEditorKind::None);
}

TEST_F(SetDtSet, ConfirmingUnchangedWritesTheShownValues) {
    w.BitBtn1->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(d.Field(0).DisplayFormat, "0.000");
    // This field had no format of its own; OK writes the default of 0 decimals that the grid
    // showed.
    EXPECT_EQ(d.Field(1).DisplayFormat, "0");
    EXPECT_EQ(d.Field(2).DisplayFormat, "");
    EXPECT_EQ(d.Field(2).DisplayWidth, 12);
}

TEST_F(SetDtSet, OutOfRangeDecimalsAndWidthsBeepAndKeepTheirValue) {
    // A refused value beeps once and the old one comes back. The valid entries further down leave
    // the count at 2.
    Type(ColDecimals, 2, "16");
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Text(ColDecimals, 2), "0");
    Type(ColWidth, 3, "0");
    EXPECT_EQ(Beeps, 2);
    EXPECT_EQ(Text(ColWidth, 3), "12");
    Type(ColDecimals, 2, "2");
    Type(ColWidth, 3, "30");
    EXPECT_EQ(Beeps, 2);
    // The limit counts characters, not bytes: the 127 letters kept take 254 bytes in UTF-8.
    Type(ColCaption, 3, QString(130, QChar(u'ž')));
    EXPECT_EQ(Text(ColCaption, 3).size(), 127);
    w.BitBtn1->click();
    EXPECT_EQ(d.Field(1).DisplayFormat, "0.00");
    EXPECT_EQ(d.Field(2).DisplayWidth, 30);
    EXPECT_EQ(d.Field(2).Label(), QString(127, QChar(u'ž')).toStdString());
}

TEST_F(SetDtSet, AnUntickedFieldLosesItsEditorsAndIsHidden) {
    w.LstH->FocusCell(ColShown, 3);
    auto* box = qobject_cast<QCheckBox*>(w.LstH->Editor());
    ASSERT_NE(box, nullptr);
    // The tick is stored at once, without leaving the cell as the text editors need.
    box->setChecked(false);
    EXPECT_FALSE(w.LstH->OnDrawCell(ColShown, 3).Checked);
    for (int col : {ColCaption, ColDecimals, ColWidth})
        EXPECT_EQ(w.LstH->OnEditorCreate(col, 3).Kind, TKGrid::TEditorKind::None) << col;
    // The check box itself stays available, so a hidden field can be shown again.
    EXPECT_EQ(w.LstH->OnEditorCreate(ColShown, 3).Kind, TKGrid::TEditorKind::Check);
    w.BitBtn1->click();
    EXPECT_FALSE(d.FieldVisible(2));
    EXPECT_TRUE(d.FieldVisible(0));
}

TEST(SetDtSetDialog, ClosingWithoutOkChangesNothingAndEnablesTheControls) {
    test::TWidgetTestApp app;
    platform::TDataSet d;
    Fields(d);
    bool disabled = false;
    // Must exist before ShowDataSetLook() is called, since that call returns only after this
    // callback has closed the dialog.
    test::TModalAnswer<TFSetDataSet> answer([&](TFSetDataSet& w) {
        disabled = d.ControlsDisabled();
        w.m[0].Caption = "Jiná";
        w.reject();
    });
    // The default of 2 decimals must not reach the second field either: its format is still empty
    // after the reject.
    EXPECT_FALSE(ShowDataSetLook(d, 2));
    EXPECT_TRUE(answer.Seen && disabled);
    EXPECT_FALSE(d.ControlsDisabled());
    EXPECT_EQ(d.Field(0).Label(), "VYMERA");
    EXPECT_EQ(d.Field(1).DisplayFormat, "");

    // With no fields the dialog still opens, and OK still counts as a confirmation.
    platform::TDataSet none;
    none.CreateDataSet();
    test::TModalAnswer<TFSetDataSet> empty([&](TFSetDataSet& w) {
        EXPECT_EQ(w.LstH->RowCount(), 1) << "only the header row";
        w.BitBtn1->click();
    });
    EXPECT_TRUE(ShowDataSetLook(none, 0));
}

} // namespace
} // namespace tarvo
