/*
 * Edits the pen part of a display header: three number fields start from the preset, and Dh turns
 * them back into a header. Param hands that header on with the selection box. TestOK runs once at
 * the end of the constructor and then after each edit.
 */
#include "appearance/qt/ZmeLin.h"

#include "appearance/qt/ZmeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace tarvo {

TFZmeLin::TFZmeLin(const TDispHdr& preset, bool anySelected, QWidget* parent)
    : QDialog(parent), FPreset(preset) {
    setWindowTitle(QString::fromUtf8("Vlastnosti čar"));
    auto* form = new QFormLayout(this);
    EdBarva = ZmeBarva(this, preset.PenC);
    EdSila = ZmeField(this, 7, preset.PenW);
    EdStyl = ZmeField(this, 20, preset.PenS);
    LabTypCary = new TTypCaryLink(this, EdStyl);
    form->addRow(QString::fromUtf8("&Barva čáry"), EdBarva);
    form->addRow(QString::fromUtf8("&Síla čáry"), EdSila);
    form->addRow(LabTypCary, EdStyl);
    ChbxVybrane = ZmeJenVybrane(*this, *form, anySelected);
    BtnOK = ZmeOkCancel(*this, *form);
    for (QSpinBox* e : {EdBarva, EdSila, EdStyl})
        connect(e, &QSpinBox::valueChanged, this, [this] { TestOK(); });
    TestOK();
}

TDispHdr TFZmeLin::Dh() const {
    // Filled by position: colour, weight, style. Nothing is copied from FPreset, unlike in
    // TFZmeFill, and the casts are needed because braces refuse narrowing from int.
    return {uint8_t(EdBarva->value()), uint8_t(EdSila->value()), uint16_t(EdStyl->value())};
}

TZmenaParam TFZmeLin::Param() const {
    TZmenaParam p;
    p.NewDh = Dh();
    p.JenSelObj = ChbxVybrane->isChecked();
    return p;
}

void TFZmeLin::TestOK() {
    const TDispHdr d = Dh();
    BtnOK->setEnabled(d.PenC != FPreset.PenC || d.PenW != FPreset.PenW || d.PenS != FPreset.PenS);
}

} // namespace tarvo
