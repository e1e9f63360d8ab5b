/*
 * Edits one entry of a drawing's user-appearance table in a modal dialog. EditVzhledDgn checks the
 * index and runs the dialog; the constructor reads the entry into the private copy Uf and fills
 * the fields from it. Nothing reaches the table until accept, which moves the fields into Uf and
 * then copies Uf over the stored record, so "Storno" needs no undoing.
 */
#include "appearance/qt/EdDgnVzh.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "appearance/qt/DgnLvl.h"      // SpojBarvu
#include "dgn/model/DgnObjN.h"
#include "foundation/DMemRec.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/qt/QtLoops.h"      // ExecDialog
#include "platform/Format.h"
#include "platform/Path.h" // ExtractFileName

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo {

TFEdDgnVzhled::TFEdDgnVzhled(TDgnObj& dgn, int32_t index) : Dgn(dgn), Index(index) {
    setObjectName("FEdDgnVzhled");
    MapColor = dgn.MapColor;
    dgn.UserFeat->ReadRec(&Uf, index);
    setWindowTitle(QString::fromStdString(platform::ExtractFileName(dgn.FileName())));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    EdId = new QLineEdit(QString::fromStdString(AnsiToUtf8(UserFeatName(Uf))), this);
    EdId->setMaxLength(19);
    EdNazev = new QLineEdit(QString::fromStdString(AnsiToUtf8(UserFeatHint(Uf))), this);
    EdNazev->setMaxLength(79);
    f->addRow(QString::fromUtf8("&ID"), EdId);
    f->addRow(QString::fromUtf8("&Název"), EdNazev);
    l->addLayout(f);
    LbVrstva = new QLabel(QString::fromStdString(platform::Format("Vrstva=%d", {int(Uf.Vyk.Lvl)})), this);
    l->addWidget(LbVrstva);

    // What the drawing gives, read-only, beside what the user wants.
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QString::fromUtf8("Výkres"), this), 0, 1);
    g->addWidget(new QLabel(QString::fromUtf8("Uživatel"), this), 0, 2);
    const char* rows[] = {"Barva", "Síla", "Styl"};
    // The style is kept as an unsigned 16-bit word but shown signed: 0xFFFF reads as -1, in the
    // same way as in EdStyl below.
    const int drawn[] = {Uf.Vyk.Col, Uf.Vyk.Sil, int16_t(Uf.Vyk.Styl)};
    for (int r = 0; r < 3; ++r) {
        g->addWidget(new QLabel(QString::fromUtf8(rows[r]), this), r + 1, 0);
        g->addWidget(new QLabel(QString::number(drawn[r]), this), r + 1, 1);
    }
    auto* vzorek = new QLabel(this);
    vzorek->setFixedSize(16, 16);
    vzorek->setAutoFillBackground(true);
    QPalette p = vzorek->palette();
    p.setColor(QPalette::Window, ToQt(MapColor[Uf.Vyk.Col]));
    vzorek->setPalette(p);
    g->addWidget(vzorek, 1, 4);
    EdBarva = new QSpinBox(this);
    EdBarva->setRange(0, 255);
    EdSila = new QSpinBox(this);
    EdSila->setRange(0, 31);
    EdStyl = new QSpinBox(this);
    EdStyl->setRange(-32768, 32767);
    BtnBarva = new TColButton(this);
    BtnBarva->setToolTip(QString::fromUtf8("Barva pro línie"));
    // The colour field and the button work on the dialog's own MapColor copy, whose address stays
    // good as long as the dialog lives.
    SpojBarvu(EdBarva, BtnBarva, &MapColor);
    EdBarva->setValue(Uf.Uzi.Col);
    BtnBarva->SetColorIndex(Uf.Uzi.Col);
    EdSila->setValue(Uf.Uzi.Sil);
    EdStyl->setValue(int16_t(Uf.Uzi.Styl));
    g->addWidget(EdBarva, 1, 2);
    g->addWidget(BtnBarva, 1, 3);
    g->addWidget(EdSila, 2, 2);
    g->addWidget(EdStyl, 3, 2);
    l->addLayout(g);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BtnOK = b->button(QDialogButtonBox::Ok);
    BtnStorno = b->button(QDialogButtonBox::Cancel);
    BtnStorno->setText("Storno");
    connect(b, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(b);
}

void TFEdDgnVzhled::accept() {
    Uf.Uzi.Col = uint8_t(EdBarva->value());
    Uf.Uzi.Sil = uint8_t(EdSila->value());
    // The way back from the signed field: -1 becomes 0xFFFF again, so an untouched style is stored
    // bit for bit.
    Uf.Uzi.Styl = uint16_t(int16_t(EdStyl->value()));
    // The dialog works in UTF-8 and the record in the ANSI code page, so both texts are converted
    // back before they go into Uf.
    SetUserFeatNameHint(Uf, Utf8ToAnsi(EdId->text().toStdString()),
                        Utf8ToAnsi(EdNazev->text().toStdString()));
    // The record is looked up by index at this moment and not held since the constructor; a null
    // answer skips the copy.
    if (auto* r = static_cast<TUserFeatRec*>(Dgn.UserFeat->GetRecPtr(Index)))
        *r = Uf;
    QDialog::accept();
}

bool EditVzhledDgn(TDgnObj& dgn, int32_t index) {
    // The constructor uses UserFeat and the index without testing them, so a drawing without the
    // table, or an index outside 0 to Count() - 1, has to be turned away here.
    if (!dgn.UserFeat || index < 0 || index >= dgn.UserFeat->Count())
        return false;
    TFEdDgnVzhled d(dgn, index);
    return ExecDialog(d) == QDialog::Accepted;
}

} // namespace tarvo
