/*
 * Builds the form for a fill group and keeps the preset header beside its controls. Dh reads the
 * widgets afresh on each call, and Param wraps that header with the outline switch and the
 * selection box. TestOK compares the same header with the preset after each edit, so putting the
 * old values back disables OK again.
 */
#include "appearance/qt/ZmeFill.h"

#include "appearance/qt/ZmeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace tarvo {

TFZmeFill::TFZmeFill(const TDispHdr& preset, bool anySelected, QWidget* parent) : QDialog(parent), FPreset(preset) {
    setWindowTitle(QString::fromUtf8("Vlastnosti výplní"));
    auto* form = new QFormLayout(this);
    RgObvod = ZmeChoice(this, {"Neměnit", "Zapnout", "Vypnout"});
    form->addRow(QString::fromUtf8("Kreslit obvod"), RgObvod);
    EdBarva = ZmeBarva(this, preset.PenC);
    EdSila = ZmeField(this, 7, preset.PenW);
    EdStyl = ZmeField(this, 20, preset.PenS);
    // Only the low byte of the pattern is edited: a preset of 0x0103 shows as 3.
    EdVzor = ZmeField(this, 7, preset.BruS & 0xFF);
    EdVzor->setToolTip(QString::fromUtf8("Zvolte vzor výplně"));
    EdBarvaVypl = ZmeField(this, 255, preset.BruC);
    form->addRow(QString::fromUtf8("&Barva čáry"), EdBarva);
    form->addRow(QString::fromUtf8("&Síla čáry"), EdSila);
    form->addRow(new TTypCaryLink(this, EdStyl), EdStyl);
    form->addRow(QString::fromUtf8("Vzor výplně"), EdVzor);
    form->addRow(QString::fromUtf8("Barva výplně"), EdBarvaVypl);
    ChbxVybrane = ZmeJenVybrane(*this, *form, anySelected);
    BtnOK = ZmeOkCancel(*this, *form);
    // Connected once all controls exist, because TestOK reads these fields, RgObvod and BtnOK.
    for (QSpinBox* e : {EdBarva, EdSila, EdStyl, EdVzor, EdBarvaVypl})
        connect(e, &QSpinBox::valueChanged, this, [this] { TestOK(); });
    connect(RgObvod, &QComboBox::currentIndexChanged, this, [this] { TestOK(); });
    TestOK();
}

TDispHdr TFZmeFill::Dh() const {
    // Starting from the preset carries over whatever has no control in this form.
    TDispHdr d = FPreset;
    d.PenC = uint8_t(EdBarva->value());
    d.PenW = uint8_t(EdSila->value());
    d.PenS = uint16_t(EdStyl->value());
    d.BruC = uint8_t(EdBarvaVypl->value());
    d.BruS = uint16_t(EdVzor->value());
    return d;
}

int32_t TFZmeFill::ObvodFill() const {
    return RgObvod->currentIndex();
}

TZmenaParam TFZmeFill::Param() const {
    TZmenaParam p;
    p.NewDh = Dh();
    p.ObvodFill = ObvodFill();
    p.JenSelObj = ChbxVybrane->isChecked();
    return p;
}

void TFZmeFill::TestOK() {
    const TDispHdr d = Dh();
    // The preset pattern is masked as in the constructor; otherwise 0x0103 against the field's 3
    // would count as a change in an untouched form.
    BtnOK->setEnabled(ObvodFill() != 0 || d.PenC != FPreset.PenC || d.PenW != FPreset.PenW ||
                      d.PenS != FPreset.PenS || d.BruC != FPreset.BruC || d.BruS != (FPreset.BruS & 0xFF));
}

} // namespace tarvo
