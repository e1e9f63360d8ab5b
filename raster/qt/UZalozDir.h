// The dialog that chooses the working folder of a map-service cache: a prompt, a folder edit with a
// browse button (where a new folder may be made too) and OK, which is enabled only while the edit names
// an existing folder.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TFZalozDir : public QDialog {
public:
    TFZalozDir(const std::string& Prompt, const std::string& Dir, QWidget* Parent = nullptr);

    QLabel* LabKec = nullptr;
    QLineEdit* JvDirectoryEdit1 = nullptr;
    QPushButton* BtnBrowse = nullptr;
    QPushButton* BtnOK = nullptr;

private:
    void DirChanged();
    void Browse();
};

// True with the chosen folder in Dir when OK closed the dialog; Dir is left as it was otherwise.
bool ZalozDir(const std::string& Prompt, std::string& Dir);

} // namespace tarvo
