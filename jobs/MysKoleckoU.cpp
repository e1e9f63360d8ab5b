/*
 * Lets the user choose the wheel function and the scaling direction on working copies of two
 * settings. Showing the dialog puts the copies into the controls, clicks change the copies, and
 * accept stores them through references to the caller's variables, which must therefore outlive
 * the dialog. Two check boxes act as one choice of direction, kept in step by SmerKlik and
 * UkazSmer.
 */
#include "jobs/MysKoleckoU.h"

#include "foundation/qt/QtForms.h" // Radios, TQtPlacementTarget
#include "foundation/qt/QtLoops.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

TFKoloMys::TFKoloMys(int32_t& aStav, int32_t& aSmer, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint), stav(aStav),
      smer(aSmer), cbxKoloProti(new QCheckBox(QString::fromUtf8("+ měřítko"), this)),
      cbxKoloPo(new QCheckBox(QString::fromUtf8("+ měřítko"), this)), BtnOK(new QPushButton("OK", this)), FStav(aStav), FSmer(aSmer) {
    setObjectName("FKoloMys");
    setWindowTitle(QString::fromUtf8("Kolečko myši"));
    QGroupBox* box = Radios(this, "Rotace kolečka = ",
                            {"žádná funkce", "měrítko okna , +Ctrl posun okna", "posun okna   , +Ctrl měrítko okna"},
                            RadioGroup1);
    // Ticked before the signals are connected, so this does not reach SmerKlik and smer keeps the
    // caller's value.
    cbxKoloProti->setChecked(true);
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this](int id) { stav = id; });
    connect(cbxKoloProti, &QCheckBox::toggled, this, [this](bool on) { SmerKlik(false, on); });
    connect(cbxKoloPo, &QCheckBox::toggled, this, [this](bool on) { SmerKlik(true, on); });
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* smery = new QVBoxLayout;
    smery->addWidget(cbxKoloProti);
    smery->addWidget(cbxKoloPo);
    auto* ok = new QHBoxLayout;
    ok->addStretch(1);
    ok->addWidget(BtnOK);
    auto* all = new QVBoxLayout(this);
    all->addWidget(box);
    all->addLayout(smery);
    all->addLayout(ok);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

void TFKoloMys::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A stav without a button of that id gives null here, and the selection is then left as it is.
    if (QAbstractButton* b = RadioGroup1->button(stav))
        b->setChecked(true);
    UkazSmer();
}

void TFKoloMys::UkazSmer() {
    // setChecked emits toggled, which would lead back into SmerKlik; the flag makes it return at
    // once.
    Makam = true;
    cbxKoloPo->setChecked(smer == 1);
    cbxKoloProti->setChecked(smer != 1);
    Makam = false;
}

void TFKoloMys::SmerKlik(bool po, bool checked) {
    if (Makam)
        return;
    // Ticking cbxKoloPo or unticking cbxKoloProti gives 1, the other two cases 0. UkazSmer then
    // sets the partner box to match.
    smer = (po == checked) ? 1 : 0;
    UkazSmer();
}

void TFKoloMys::accept() {
    FStav = stav;
    FSmer = smer;
    QDialog::accept();
}

bool NastavKoleckoMysi(int32_t& stav, int32_t& smer) {
    TFKoloMys f(stav, smer, TQtPlacementTarget::MainForm());
    return ExecDialog(f) == QDialog::Accepted;
}

} // namespace tarvo
