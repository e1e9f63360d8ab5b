/*
 * Edits a copy of the appearance record and hands it back only when OK was pressed and something
 * differs. NastavBarvyAVyplne fills the dialog's public fields before running it, showEvent moves
 * them into the widgets, and accept takes the scales back. The two level tables are changed
 * directly in the copy by the layer-colour window, which leaves its mark in Zmena.
 */
#include "appearance/qt/SetColFi.h"

#include "appearance/qt/SetCoFiU.h" // BarvyVrstevCol, BarvyVrstevFil
#include "foundation/qt/QtForms.h"  // ReadWindowPlacement
#include "foundation/qt/QtLocale.h" // DesetinnyOddelovac
#include "foundation/qt/QtLoops.h"  // ExecDialog

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <type_traits>

namespace tarvo {

namespace {

constexpr const char* Storage = "FColFil";

QDoubleSpinBox* Meritko(QWidget* parent) {
    auto* e = new QDoubleSpinBox(parent);
    // The edit clamps and rounds what it is given: 25 shows as 10, and 1.234 as 1.23. What it
    // shows can therefore differ from the scale behind it, which accept has to allow for.
    e->setRange(0.1, 10);
    e->setDecimals(2);
    e->setSingleStep(0.1);
    DesetinnyOddelovac(*e);
    return e;
}

// One half of the scale panel: "x" before the local and the global edit.
QGroupBox* Polovina(QWidget* parent, const char* title, QDoubleSpinBox*& local, QDoubleSpinBox*& global) {
    // The box owns both edits as their parent; the two reference parameters only hand the pointers
    // to the dialog's members.
    auto* box = new QGroupBox(QString::fromUtf8(title), parent);
    auto* g = new QGridLayout(box);
    local = Meritko(box);
    global = Meritko(box);
    g->addWidget(new QLabel(QString::fromUtf8("Lokální"), box), 0, 1);
    g->addWidget(new QLabel(QString::fromUtf8("Globální"), box), 0, 2);
    g->addWidget(new QLabel("x", box), 1, 0);
    g->addWidget(local, 1, 1);
    g->addWidget(global, 1, 2);
    return box;
}

} // namespace

TFSetColFil::TFSetColFil() {
    setObjectName("FSetColFil");
    setWindowTitle(QString::fromUtf8("Barvy a výplň"));
    auto* l = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    l->addWidget(Label1);
    PanScale = new QWidget(this);
    auto* s = new QHBoxLayout(PanScale);
    s->setContentsMargins(0, 0, 0, 0);
    s->addWidget(Polovina(PanScale, " Měřítko popisů ", EdTextL, EdTextG));
    s->addWidget(Polovina(PanScale, " Měřítko značek ", EdSymbL, EdSymbG));
    l->addWidget(PanScale);
    auto* b = new QHBoxLayout;
    BtnCol = new QPushButton(QString::fromUtf8("Barvy vrstev"), this);
    BtnFil = new QPushButton(QString::fromUtf8("Výplň vrstev"), this);
    BtnCancel = new QPushButton("OK", this);
    b->addWidget(BtnCol);
    b->addWidget(BtnFil);
    b->addStretch();
    b->addWidget(BtnCancel);
    l->addLayout(b);
    connect(BtnCol, &QPushButton::clicked, this, [this] { BarvyVrstev(); });
    connect(BtnFil, &QPushButton::clicked, this, [this] { VyplnVrstev(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { accept(); });
    ReadWindowPlacement(*this, Storage, {});
}

void TFSetColFil::BarvyVrstev() {
    // Zmena is only ever set here, so a later call that ends without a change does not cancel an
    // earlier one.
    if (BarvyVrstevCol(Par.ColKat, {}, JeCerne))
        Zmena = true;
}

void TFSetColFil::VyplnVrstev() {
    if (BarvyVrstevFil(Par.FilKat, {}, JeCerne))
        Zmena = true;
}

// The fields are filled after construction, so the widgets can take them no earlier than this.
void TFSetColFil::showEvent(QShowEvent* e) {
    Label1->setText(QString::fromStdString(FName));
    PanScale->setVisible(JeScale);
    if (JeScale) {
        EdTextL->setValue(Par.TextScale);
        EdSymbL->setValue(Par.SymbScale);
        EdTextG->setValue(FObrTxScale);
        EdSymbG->setValue(FObrZnScale);
        // The value is read back from the edit, after clamping and rounding: a scale of 0.05 is
        // remembered as 0.1. Comparing with the scale itself would make an untouched edit look
        // changed.
        for (QDoubleSpinBox* e : {EdTextL, EdSymbL, EdTextG, EdSymbG})
            e->setProperty("ukazano", e->value());
    }
    adjustSize();
    QDialog::showEvent(e);
}

void TFSetColFil::accept() {
    // Only an edit changed from what it showed changes its scale: an edit shows a value out of its range
    // within it.
    const auto vezmi = [this](const QDoubleSpinBox* e, auto& value) {
        // A scale of 25 shows as 10: left alone it stays 25, while typing 5 stores 5. The cast
        // follows the target, double for the local scales and float for the global ones.
        if (e->value() != e->property("ukazano").toDouble())
            value = std::remove_reference_t<decltype(value)>(e->value());
    };
    if (JeScale) {
        vezmi(EdTextL, Par.TextScale);
        vezmi(EdSymbL, Par.SymbScale);
        vezmi(EdTextG, FObrTxScale);
        vezmi(EdSymbG, FObrZnScale);
    }
    WriteWindowPlacement(*this, Storage);
    QDialog::accept();
}

bool NastavBarvyAVyplne(TKt2ParLvl& Par, const std::string& Name, bool Black, bool Scales, float& GlobText,
                        float& GlobSymb) {
    TFSetColFil f;
    f.Par = Par;
    f.FName = Name;
    f.JeCerne = Black;
    f.JeScale = Scales;
    f.FObrTxScale = GlobText;
    f.FObrZnScale = GlobSymb;
    // Without OK the copy is dropped and the caller's record and scales stay untouched.
    if (ExecDialog(f) != QDialog::Accepted)
        return false;
    // The scales are compared with the caller's values, so one edited and then set back does not
    // count. The tables are not compared: Zmena counts even if a second edit restored them.
    const bool zmena =
        f.Zmena || (Scales && (f.Par.TextScale != Par.TextScale || f.Par.SymbScale != Par.SymbScale ||
                               f.FObrTxScale != GlobText || f.FObrZnScale != GlobSymb));
    if (!zmena)
        return false;
    Par = f.Par;
    if (Scales) {
        GlobText = f.FObrTxScale;
        GlobSymb = f.FObrZnScale;
    }
    return true;
}

} // namespace tarvo
