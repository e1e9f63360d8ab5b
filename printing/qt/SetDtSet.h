// The dialog "Vzhled výsledku": for each field of a query result whether it is shown, its caption, its
// width in characters and, for reals, its decimals; edited on a working copy and written back to the
// dataset's fields by "OK" (any other close changes nothing).
#pragma once

#include "platform/DataSet.h"

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;

namespace tarvo {

class TKGrid;

class TFSetDataSet : public QDialog {
public:
    explicit TFSetDataSet(QWidget* parent = nullptr);

    TKGrid* LstH;
    QWidget* Panel1;
    QPushButton* BitBtn1;

    // One record per field of FQ, in field order.
    struct TLookRec {
        bool Shown = true;
        platform::TFieldType Type = platform::TFieldType::ftUnknown;
        int16_t Decimals = 0;
        int32_t Width = 0;
        std::string Name, Caption; // at most 127 characters
    };
    std::vector<TLookRec> m;
    platform::TDataSet* FQ = nullptr;
    int32_t DesMist = 0;

    // Fills the working copy from FQ.
    void FormShow();
    // Ends the editing and writes the working copy to FQ's fields; the dialog closes with "OK".
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVariant EditorData(int col, int row) const;
    void StoreEditor(int col, int row, const QVariant& value);
};

// Shows the dialog over the dataset (its controls disabled meanwhile) with the default decimals of reals
// without a display format; true when confirmed.
bool ShowDataSetLook(platform::TDataSet& data, int32_t desMist);

// The result-output port's look: ShowDataSetLook with no decimals.
void ShowResultLookDialog(platform::TDataSet& data);

} // namespace tarvo
