// "Formát souřadnic ": how a coordinate pair copied to the clipboard is written. Every click takes
// effect at once on the program's coordinate text format; there is no OK or Cancel.
#pragma once

#include <QDialog>

#include <cstdint>

class QButtonGroup;

namespace tarvo {

class TFXY_ClipFormat : public QDialog {
public:
    // Restores the stored choices, which puts them in force.
    explicit TFXY_ClipFormat(QWidget* owner = nullptr);

    QButtonGroup* RgFormat;  // "Y X" ... "xy=-Y,-X"
    QButtonGroup* RgZaokr;   // "m" ... "mm"
    QButtonGroup* RgListSep; // blank, ",", ";"
    QButtonGroup* RgDecSep;  // ".", ","

    // The stored indexes under "YX_Format", each defaulting to its group's current choice.
    void Obnov();
    void Uloz();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // Chooses the item; a different item runs the group's click as the user's would.
    void Nastav(QButtonGroup* group, int32_t index);
    void Klik(QButtonGroup* group, int32_t index);
    void PravidloDes();
};

} // namespace tarvo
