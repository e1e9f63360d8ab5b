// "Sloupec: …": the modal editor of one long text column of the current row, as plain text or as rich
// text (RTF), with loading and saving text files.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace tarvo {

class TDgnTable;

class TFStrEditDlg : public QDialog {
public:
    explicit TFStrEditDlg(QWidget* parent = nullptr);
    ~TFStrEditDlg() override;

    // Shows the text in the mode of the plain-text box.
    void SetText(const std::string& text);
    // The editor's text: as written in plain mode, as RTF in rich mode.
    std::string Text() const;
    void UpdateStatus();
    void PlainTextCheckClick();
    // The load button's file (shown only for a data set that can be modified).
    void LoadFile(const std::string& fileName);
    void SaveFile(const std::string& fileName) const;

    QLabel* LineCount;
    QCheckBox* PlainTextCheck;
    QTextEdit* Memo;
    QPushButton *SaveBtn, *LoadBtn, *OkBtn, *CancelBtn;
    // Called when the dialog loads a file: the caller puts its data set into edit state.
    std::function<void()> OnLoad;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void FileOpen();
    void SaveBtnClick();
};

// The line-count text of the status: "%d řádek" for 1, "řádky" for 2 to 4, "řádků" otherwise.
std::string LineCountText(int32_t n);
// Edits the column of the table's current row; true when closed with OK, the column then holds the new
// text (the row is left for the caller to post).
bool EditTextField(TDgnTable& Table, const std::string& FieldName);

} // namespace tarvo
