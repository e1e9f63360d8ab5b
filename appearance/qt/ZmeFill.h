// "Vlastnosti výplní": the new outline switch, colour, weight, line type and fill of a fill group of the
// drawing analysis.
#pragma once

#include "appearance/LyxAnal.h"            // TZmenaParam
#include "foundation/DLibType_Records.h" // TDispHdr

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace tarvo {

class TFZmeFill : public QDialog {
public:
    // Preset from the group's whole display header.
    explicit TFZmeFill(const TDispHdr& preset, bool anySelected, QWidget* parent = nullptr);
    // The header chosen: colour, weight, style, fill colour and pattern; byte 4 as preset.
    TDispHdr Dh() const;
    // "Kreslit obvod": 0 "Neměnit", 1 "Zapnout", 2 "Vypnout".
    int32_t ObvodFill() const;
    // The header, the outline switch and "Pouze vybrané" as the change takes them.
    TZmenaParam Param() const;

    QComboBox* RgObvod = nullptr;
    QSpinBox *EdBarva = nullptr, *EdSila = nullptr, *EdStyl = nullptr, *EdVzor = nullptr, *EdBarvaVypl = nullptr;
    QCheckBox* ChbxVybrane = nullptr;
    QPushButton* BtnOK = nullptr;

private:
    void TestOK();
    TDispHdr FPreset;
};

} // namespace tarvo
