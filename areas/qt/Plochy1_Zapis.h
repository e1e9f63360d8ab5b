// The pages of the area window's outputs into the work drawing ("Vložit údaje do kresby" and "Plochy do
// výkresů QYD"): their choices, and "Exportuj" running them over the last run's areas.
#pragma once

#include "areas/Plochy1_Zapis.h" // TPopisyPloch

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

class TFPlochy1;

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

    QWidget *Vymtext, *DefBodTxt, *DefBodZn, *SelQyd, *PloDoQyd;
    QComboBox *ComboBox1, *CbxDesetin, *ComboBox2;
    QLineEdit* EdText;
    QCheckBox* CbxBezLV;
    QLabel* LabDefBodZn;
    QRadioButton *RbVybere, *RbZrusi;
    QCheckBox* CbxDalsi;
    QListWidget *LstBoxTx1, *LstBoxTx2;
    QLabel* LabTx;
    QLineEdit* edSubAdr;

private:
    TFPlochy1& FOkno;
    TPopisyPloch FPopisy;
};

} // namespace tarvo
