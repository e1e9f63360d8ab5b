// "Založení výkresu": the modal dialog in which the user completes the header of a new drawing (the
// point-number form, rounding, parcel numbering, scale, locality, cadastral area, EN_KU, KU and ZPMZ)
// before the work drawing creates it. TNovyQyd holds the controls' states and rules without widgets;
// TFNovyQyd binds them to its controls.
#pragma once

#include "store/DWorkObj_Records.h" // TReposHdrM1

#include <QDialog>

#include <cstdint>
#include <optional>
#include <string>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

// What a coordinate list kept beside the new drawing says of itself.
struct TKeptList {
    int32_t DelCb = 10; // point-number length: 10, 12 or 15
    bool Orez = false;  // rounded to centimetres
    std::string Lokalita;
};
// The header of the list of the kind (1 .XYZ, 2 .XYZ2, 3 .XY15); none when it cannot be read.
std::optional<TKeptList> ReadKeptList(const std::string& fileName, uint8_t typRepository);

class TNovyQyd {
public:
    enum class TFocus : uint8_t { None, OK, Vyber };
    enum class TOk : uint8_t { Stay, NoResult, Done };

    std::string FileName;
    bool JeXYZ = false;
    TReposHdrM1 Hdr;
    std::string Hint;

    // The controls.
    int rgCisla = 0; // 0 ten, 1 twelve, 2 fifteen digits; never enabled
    int rgSour = 1;  // 0 millimetres, 1 centimetres
    bool rgSourEnabled = true;
    int RGcislov = 0; // 0 single, 1 double parcel numbering
    std::string ComboMer = "1000";
    std::string meLokalita;
    bool meLokalitaEnabled = true;
    int cbxTP = 2; // "3" of 1 to 8; shown only
    std::string oeENKU, oeKU, oeZPMZ, edKATUZE_KOD;
    int KuMaxLen = 2, KuMax = 99, ZpmzMaxLen = 4, ZpmzMax = 9999;
    bool oeKUEnabled = true;
    bool LabSipka = false;
    std::string LabKuNezadano = "Nezadáno ! ";
    bool FKatuzeZadano = false;
    int32_t FKatuzeMdb = 0;
    TFocus Focus = TFocus::None; // where the last rule sent the focus

    // The showing: the form from the drawing kind or the kept list, the area, the ZPMZ from the name.
    void FormShow(const std::optional<TKeptList>& kept);
    // The point-number form changed.
    void SetCisla(int item);
    // EN_KU typed: with 12 digits a valid one gives KU = EN_KU × 10.
    void EnKuChanged(const std::string& text);
    // Whether the KU field may hold the text.
    bool KuValid(const std::string& text) const;
    // The overview's current area taken into the header and the fields.
    void TakeArea();
    // The area code field left.
    void KatuzeExit();
    // "Vyber": the overview's picker.
    void Vyber();
    // "OK": the header written when the dialog may close.
    TOk OK();

private:
    // The ZPMZ a file name carries (upper case, without folder and extension); 0 when none.
    int32_t ZpmzFromName(const std::string& name) const;
};

class TFNovyQyd : public QDialog {
public:
    explicit TFNovyQyd(QWidget* owner);

    TNovyQyd Q;
    std::optional<TKeptList> Kept;

    QLineEdit* editNazev = nullptr;
    QGroupBox* rgCislaBox = nullptr;
    QButtonGroup* rgCisla = nullptr;
    QGroupBox* rgSourBox = nullptr;
    QButtonGroup* rgSour = nullptr;
    QGroupBox* RGcislovBox = nullptr;
    QButtonGroup* RGcislov = nullptr;
    QComboBox* ComboMer = nullptr;
    QLineEdit* meLokalita = nullptr;
    QComboBox* cbxTP = nullptr;
    QLineEdit* oeENKU = nullptr;
    QLineEdit* oeKU = nullptr;
    QLabel* LabSipka = nullptr;
    QLineEdit* oeZPMZ = nullptr;
    QLineEdit* edKATUZE_KOD = nullptr;
    QPushButton* BtnKatuze = nullptr;
    QLabel* LabKuNezadano = nullptr;
    QLineEdit* edHint = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BitBtn2 = nullptr;

    void OkClick();
    // The area code field left: the typed code looked up.
    void KatuzeExit();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FromControls();
    void ToControls();
    void Refocus();
    bool FUpdating = false;
};

// The note field and the OK and Storno buttons of the dialogs that make a new drawing or new notes.
void NoteAndButtons(QDialog* owner, QLineEdit*& edHint, QPushButton*& BtnOK, QPushButton*& BitBtn2);

// The dialog over the owner (20 pixels below and 30 right of its corner): true on OK with the edited
// header and hint.
bool NovyQydDialog(QWidget* owner, const std::string& fileName, bool keepsList, TReposHdrM1& hdr, std::string& hint,
                   int32_t scale);

} // namespace tarvo
