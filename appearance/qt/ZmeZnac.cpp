/*
 * Lets the user pick a size mode and tick which of colour, weight and rotation to replace in a
 * symbol group. Each tick box enables its own field and reruns TestOK. Param passes all values
 * together with the flags that say which were ticked. No preset is kept for comparison, so a tick
 * alone enables OK even if the value beside it is unchanged.
 */
#include "appearance/qt/ZmeZnac.h"

#include "appearance/qt/ZmeDialog.h"
#include "foundation/DSysUtil_Numbers.h" // GonyZRad, RadZGonu

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>


namespace tarvo {

TFZmeZnac::TFZmeZnac(uint8_t colour, uint8_t weight, bool anySelected, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("Vlastnosti značek"));
    auto* form = new QFormLayout(this);
    RgVelikost = ZmeChoice(this, {"Ponechat velikost", "Zaměň vše", "Zaměň >", "Zaměň <"});
    // The constructor is given no symbol size, so all three size fields start at 1.
    EdHorni = ZmeSize(this, 1);
    EdDolni = ZmeSize(this, 1);
    EdVel = ZmeSize(this, 1);
    form->addRow(QString::fromUtf8("Velikost"), RgVelikost);
    form->addRow(QString::fromUtf8(">"), EdHorni);
    form->addRow(QString::fromUtf8("<"), EdDolni);
    form->addRow(QString::fromUtf8("Nový stav"), EdVel);
    // Makes the tick box the label of its field's row and starts the field disabled to match the
    // unticked box. TestOK reads all three boxes and BtnOK, so no box may be toggled until the
    // constructor has made them.
    auto checked = [this, form](const char* text, QWidget* edit) {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        edit->setEnabled(false);
        connect(c, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        connect(c, &QCheckBox::toggled, this, [this] { TestOK(); });
        form->addRow(c, edit);
        return c;
    };
    EdBarva = ZmeBarva(this, colour);
    EdSila = ZmeField(this, 7, weight);
    EdRotace = ZmeNumber(this, 399.9999, 4);
    EdRotace->setToolTip(QString::fromUtf8("Stočení popisu"));
    ChbBarva = checked("&Barva", EdBarva);
    ChbSila = checked("&Tloušťka", EdSila);
    ChbRotace = checked("&Stočení", EdRotace);
    ChbxVybrane = ZmeJenVybrane(*this, *form, anySelected);
    BtnOK = ZmeOkCancel(*this, *form);
    connect(RgVelikost, &QComboBox::currentIndexChanged, this, [this] { TestOK(); });
    TestOK();
}

TZmenaParam TFZmeZnac::Param() const {
    TZmenaParam p;
    p.TypZtx = RgVelikost->currentIndex();
    p.tstZtx = p.TypZtx == 2 ? EdHorni->value() : EdDolni->value();
    // A symbol has a single size, passed as the height; the width keeps its default.
    p.VysZtx = EdVel->value();
    p.NewDh.PenC = uint8_t(EdBarva->value());
    p.NewDh.PenW = uint8_t(EdSila->value());
    p.JeBarva = ChbBarva->isChecked();
    p.JeSila = ChbSila->isChecked();
    p.JeRotace = ChbRotace->isChecked();
    // The field is in gon and the result in radians: 50 gon gives about 0.7854.
    p.NovaRotace = EdRotace->value() * RadZGonu; // gon
    p.JenSelObj = ChbxVybrane->isChecked();
    return p;
}

void TFZmeZnac::TestOK() {
    const int mode = RgVelikost->currentIndex();
    EdVel->setVisible(mode != 0);
    // Each limit is open only in the mode for which Param uses it: above in mode 2, below in mode
    // 3.
    EdHorni->setEnabled(mode == 2);
    EdDolni->setEnabled(mode == 3);
    BtnOK->setEnabled(mode != 0 || ChbBarva->isChecked() || ChbSila->isChecked() || ChbRotace->isChecked());
}

} // namespace tarvo
