// "Založení poznámek": the modal dialog that asks for the scale and the note of a new drawing of graphic
// notes (also of one converted from a DGN) and fills the fixed values of its header before the work
// drawing creates it. TNovyPog holds the rules without widgets; TFNovyPog binds them to its controls.
#pragma once

#include "store/DWorkObj_Records.h" // TReposHdrM1

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TNovyPog {
public:
    std::string FileName;
    TReposHdrM1 Hdr;
    std::string Hint;
    std::string ComboMer = "1000";

    // The scale shown for the header's: its own when the list offers it, else "1000".
    void FormShow();
    // "OK": the header's fixed values, the scale and the locality from the file name.
    void OK();
};

class TFNovyPog : public QDialog {
public:
    explicit TFNovyPog(QWidget* owner);

    TNovyPog Q;

    QLabel* LabName = nullptr;
    QComboBox* ComboMer = nullptr;
    QLineEdit* edHint = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

// The dialog over the owner (20 pixels below and 30 right of its corner): true on OK with the header and
// the note; otherwise nothing changes.
bool ZalozPoznamky(QWidget* owner, const std::string& fileName, TReposHdrM1& hdr, std::string& hint);

} // namespace tarvo
