// The pages of the area window's outputs into the work drawing ("Vložit údaje do kresby" and "Plochy do
// výkresů QYD"): their choices, and "Exportuj" running them over the last run's areas.
#pragma once

#include "areas/Plochy1_Zapis.h" // TPopisyPloch, TUzivVypln

#include <array>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace tarvo {

namespace platform {
class TMemIniFile;
}
class TColButton;
class TFPlochy1;
class TFillButton;

class TPlochy1Zapis {
public:
    // The pages, hidden, added to the window's layout.
    TPlochy1Zapis(TFPlochy1& okno, QVBoxLayout* layout);
    // Whether the output of the tag is one of these pages'.
    static bool JeZapis(int32_t expTyp);
    // The page of the tag shown (0: all hidden), its choices prepared; the window's caption for it, empty
    // where the page keeps the window's.
    std::string Otevri(int32_t expTyp, const std::string& druh);
    // "Exportuj": the output of the tag over the last run's areas; false while the page's choices refuse it
    // (the page stays).
    bool Exportuj(int32_t expTyp);
    // Leaving "Podadresář" empty: told, and the focus goes back.
    void edSubAdrExit();
    void LstBoxTx1Click();
    // The drawing's fill features in "Typ centroidu" and its user fill slots, restored from the storage
    // (only the slots whose feature the drawing has); the first feature applied.
    void NovyVykres(const platform::TMemIniFile* ini, const std::string& section);
    // The used slots into the storage.
    void UlozSloty(platform::TMemIniFile& ini, const std::string& section) const;
    // "Typ centroidu": the fill feature of the page, its slot's colours or its own.
    void NastavTypCentroidu(uint16_t idf);
    void FillBtnChange();
    void ColObvodChange();
    void CbxObvodClick();
    const std::array<TUzivVypln, 4>& Sloty() const { return FSloty; }

    QWidget *Vymtext, *DefBodTxt, *DefBodZn, *SelQyd, *PloDoQyd, *VyplnVybr;
    QComboBox *ComboBox1, *CbxDesetin, *ComboBox2;
    QLineEdit* EdText;
    QCheckBox* CbxBezLV;
    QLabel* LabDefBodZn;
    QRadioButton *RbVybere, *RbZrusi;
    QCheckBox* CbxDalsi;
    QListWidget *LstBoxTx1, *LstBoxTx2;
    QLabel* LabTx;
    QLineEdit* edSubAdr;
    // "Typ centroidu", "Barva obvodu", "Zvolte vzor výplně", "Kreslit obvod".
    QComboBox* CombTyp;
    TColButton* ColObvod;
    TFillButton* FillVypln;
    QCheckBox* CbxObvod;

private:
    TUzivVypln* Slot(uint16_t idf);
    // The page shows the fill feature, its slot's colours or its own; false when the drawing has none such.
    bool UkazTyp(uint16_t idf);
    // The change passed to the drawing's element under edit.
    void PredejDoVykresu(uint16_t code, int32_t value);
    // The chosen fill pattern and colour passed to the element under edit.
    void PredejVypln();
    TFPlochy1& FOkno;
    TPopisyPloch FPopisy;
    std::array<TUzivVypln, 4> FSloty{};
    uint16_t FActIDF = 0;
    bool FZmenaFID = false; // a feature change is under way
};

} // namespace tarvo
