/*
 * Runs a modal dialog that edits eight colour indexes, each shown twice: as a colour button and as
 * a number field. The button holds the accepted value; a pick writes its number into the field,
 * and PoleNaTlacitko carries a typed number back or restores the field from the button.
 * EditBarvyDleKK fills fb before the dialog opens, showEvent spreads fb over the pairs, and OK
 * gathers the buttons into fb again. The caller's array changes only after OK with a difference.
 */
#include "pointlists/qt/BarvyDleKK.h"

#include "appearance/pickers/Jxbutt.h"
#include "foundation/qt/QtLoops.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

// The box comes back unconnected, so the caller wires accepted and rejected. Only the caption of
// Cancel is changed, not its role, so rejected still fires for it.
QDialogButtonBox* OkStorno(QWidget* Parent) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Parent);
    buttons->button(QDialogButtonBox::Cancel)->setText("Storno");
    for (QAbstractButton* b : buttons->buttons())
        if (auto* p = qobject_cast<QPushButton*>(b)) {
            p->setAutoDefault(false);
            p->setDefault(false);
        }
    return buttons;
}

namespace {

// A colour button whose pick goes into the field beside it.
TColButton* NovaBarva(QWidget* parent, QLineEdit* pole) {
    auto* b = new TColButton(parent);
    b->setFixedSize(24, 22);
    b->OnChange = [b, pole] { pole->setText(QString::number(b->ColorIndex())); };
    return b;
}

QLineEdit* BarvaPole(QWidget* parent, int tag) {
    auto* e = new QLineEdit(parent);
    e->setValidator(new QIntValidator(0, 255, e));
    e->setMaxLength(3);
    e->setProperty("tag", tag);
    return e;
}

} // namespace

TFBarvyDleKK::TFBarvyDleKK(QWidget* Owner) : QDialog(Owner) {
    setObjectName("FBarvyDleKK");
    setWindowTitle("Barvy dle KK");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        const int tag = i + 1;
        // The field is made before its button because the button's OnChange callback captures the
        // field pointer.
        Pole[i] = BarvaPole(this, tag);
        Tlacitko[i] = NovaBarva(this, Pole[i]);
        Tlacitko[i]->setProperty("tag", tag);
        grid->addWidget(new QLabel("KK " + QString::number(tag), this), i, 0);
        grid->addWidget(Tlacitko[i], i, 1);
        grid->addWidget(Pole[i], i, 2);
        connect(Pole[i], &QLineEdit::editingFinished, this, [this, tag] { PoleNaTlacitko(tag); });
    }
    layout->addLayout(grid);
    auto* jedna = new QGroupBox(" Jedna barva ", this);
    auto* j = new QHBoxLayout(jedna);
    JednaPole = BarvaPole(jedna, 0);
    JednaBarva = NovaBarva(jedna, JednaPole);
    BtnNastav = new QPushButton("Nastav", jedna);
    BtnNastav->setAutoDefault(false);
    j->addWidget(JednaBarva);
    j->addWidget(JednaPole);
    j->addWidget(BtnNastav);
    layout->addWidget(jedna);
    connect(JednaPole, &QLineEdit::editingFinished, this, [this] { PoleNaTlacitko(0); });
    // This changes only the controls; fb waits for OK, so Storno still discards it.
    connect(BtnNastav, &QPushButton::clicked, this, [this] {
        const uint8_t v = JednaBarva->ColorIndex();
        for (int i = 0; i < 8; ++i) {
            Tlacitko[i]->SetColorIndex(v);
            Pole[i]->setText(QString::number(v));
        }
    });
    // Enter in a field sets its pair and closes nothing.
    auto* buttons = OkStorno(this);
    BtnOK = buttons->button(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        for (int i = 0; i < 8; ++i) {
            // QLineEdit does not emit editingFinished for text its validator does not accept, so
            // each field is settled here once more. With the button at 7, an empty field or "300"
            // is put back to "7", and 7 is stored.
            PoleNaTlacitko(i + 1);
            fb[static_cast<size_t>(i)] = Tlacitko[i]->ColorIndex();
        }
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TFBarvyDleKK::showEvent(QShowEvent* e) {
    for (int i = 0; i < 8; ++i) {
        Tlacitko[i]->SetColorIndex(fb[static_cast<size_t>(i)]);
        Pole[i]->setText(QString::number(fb[static_cast<size_t>(i)]));
    }
    JednaPole->setText(QString::number(JednaBarva->ColorIndex()));
    QDialog::showEvent(e);
}

// Tag must be 0 to 8, as it indexes the arrays without a check: 3 means Pole[2] and Tlacitko[2].
void TFBarvyDleKK::PoleNaTlacitko(int Tag) {
    QLineEdit* pole = Tag == 0 ? JednaPole : Pole[Tag - 1];
    TColButton& b = Tag == 0 ? *JednaBarva : *Tlacitko[Tag - 1];
    bool ok = false;
    const int v = pole->text().toInt(&ok);
    if (ok && v >= 0 && v <= 255)
        b.SetColorIndex(static_cast<uint8_t>(v));
    else
        pole->setText(QString::number(b.ColorIndex()));
}

bool EditBarvyDleKK(const QPoint& At, TBarvyDleKK& Colours) {
    TFBarvyDleKK f;
    f.fb = Colours;
    f.move(At);
    bool ok = ExecDialog(f) == QDialog::Accepted;
    if (!ok || f.fb == Colours)
        return false;
    Colours = f.fb;
    return true;
}

} // namespace tarvo
