// The file-exists prompt: before a text file that may exist is written, the user chooses to overwrite
// it, append to it or pick another name. The prompt never touches the file.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QLabel;
class QPushButton;

namespace tarvo {

// Results of DotazPrepsat.
constexpr int32_t prNoFile = 1;       // no such file: create it
constexpr int32_t prOverwrite = 10001;
constexpr int32_t prAppend = 10002;
constexpr int32_t prNewName = 10003;  // another name, also cancel and the close box

class TPrepsatF : public QDialog {
public:
    explicit TPrepsatF(QWidget* owner = nullptr);
    // English button and panel texts; the hints stay Czech.
    void Anglicky(bool english);

    QLabel* FileName;
    QLabel* Panel1;
    QPushButton* Button1;
    QPushButton* BtnAppend;
    QPushButton* BtnNewName;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* event) override;
};

// Mode 1 offers only overwrite and cancel.
int32_t DotazPrepsatEx(const std::string& fileName, int32_t mode, bool english);
int32_t DotazPrepsat(const std::string& fileName, bool english = false);

} // namespace tarvo
