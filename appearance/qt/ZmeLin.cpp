#include "appearance/qt/ZmeLin.h"

#include "appearance/pickers/SetTypC.h" // VyberTypCary

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace tarvo {

namespace {

QSpinBox* Field(QWidget* parent, int max, int value) {
    auto* e = new QSpinBox(parent);
    e->setRange(0, max);
    e->setValue(value);
    return e;
}

} // namespace

TFZmeLin::TFZmeLin(const TDispHdr& preset, bool anySelected, QWidget* parent)
    : QDialog(parent), FPreset(preset) {
    setWindowTitle(QString::fromUtf8("Vlastnosti čar"));
    auto* form = new QFormLayout(this);
    EdBarva = Field(this, 255, preset.PenC);
    EdBarva->setToolTip(QString::fromUtf8("Barva čáry"));
    EdSila = Field(this, 7, preset.PenW);
    EdStyl = Field(this, 20, preset.PenS);
    LabTypCary = new QLabel(QString::fromUtf8("&Typ čáry"), this);
    LabTypCary->setBuddy(EdStyl);
    LabTypCary->installEventFilter(this);
    LabTypCary->setAttribute(Qt::WA_Hover);
    form->addRow(QString::fromUtf8("&Barva čáry"), EdBarva);
    form->addRow(QString::fromUtf8("&Síla čáry"), EdSila);
    form->addRow(LabTypCary, EdStyl);
    ChbxVybrane = new QCheckBox(QString::fromUtf8("Pouze vybrané"), this);
    ChbxVybrane->setEnabled(anySelected);
    form->addRow(ChbxVybrane);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BtnOK = buttons->button(QDialogButtonBox::Ok);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QSpinBox* e : {EdBarva, EdSila, EdStyl})
        connect(e, &QSpinBox::valueChanged, this, [this] { TestOK(); });
    TestOK();
}

TDispHdr TFZmeLin::Dh() const {
    return {uint8_t(EdBarva->value()), uint8_t(EdSila->value()), uint16_t(EdStyl->value())};
}

bool TFZmeLin::JenSelObj() const {
    return ChbxVybrane->isChecked();
}

void TFZmeLin::TestOK() {
    const TDispHdr d = Dh();
    BtnOK->setEnabled(d.PenC != FPreset.PenC || d.PenW != FPreset.PenW || d.PenS != FPreset.PenS);
}

bool TFZmeLin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabTypCary) {
        // The link turns blue under the mouse; a click chooses the line type below the label.
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
            LabTypCary->setStyleSheet(event->type() == QEvent::HoverEnter ? "color: blue" : "color: black");
        if (event->type() == QEvent::MouseButtonRelease)
            EdStyl->setValue(VyberTypCary(EdStyl->value(), LabTypCary->mapToGlobal(QPoint(0, 15))));
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo
