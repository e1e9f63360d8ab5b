// "Barvy a výplň": the appearance record of an older drawing's levels, the colour and the fill of each level
// through the layer-colour window, and, where the caller asks, the local and global scales of its texts
// and symbols.
#pragma once

#include "display/DgLvlColor.h" // TKatCol

#include <QDialog>

#include <string>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace tarvo {

struct TKt2ParLvl {
    TKatCol ColKat{}; // colour 0..15 per level, level L at 127 - L
    TKatCol FilKat{}; // colour × 16 + pattern per level
    double TextScale = 1;
    double SymbScale = 1;
};

class TFSetColFil : public QDialog {
public:
    TFSetColFil();

    // "Barvy vrstev" and "Výplň vrstev": the working record's tables; a reported change is marked.
    void BarvyVrstev();
    void VyplnVrstev();

    TKt2ParLvl Par;
    std::string FName;
    float FObrTxScale = 1, FObrZnScale = 1;
    bool JeCerne = false, Zmena = false, JeScale = false;

    QLabel* Label1 = nullptr;
    QPushButton *BtnCol = nullptr, *BtnFil = nullptr, *BtnCancel = nullptr;
    QWidget* PanScale = nullptr;
    QDoubleSpinBox *EdTextL = nullptr, *EdTextG = nullptr, *EdSymbL = nullptr, *EdSymbG = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // OK: the scales read from their edits.
    void accept() override;
};

// The dialog over the record; true when OK changed anything, and only then the record (and with scales the
// two global scales) written back.
bool NastavBarvyAVyplne(TKt2ParLvl& Par, const std::string& Name, bool Black, bool Scales, float& GlobText,
                        float& GlobSymb);

} // namespace tarvo
