/*
 * Builds one long form for texts and two extra pages, for centroids and for dimension texts, that
 * stay hidden until Centroidy or Omerne is called. Those calls also hide the text-only controls,
 * so one of them belongs between construction and showing the dialog. Param gathers the choices
 * and fills the page-specific ones only for a page that is on. TestOK follows the choice boxes,
 * the tick boxes and the colour, and sets OK and the justification cells.
 */
#include "appearance/qt/ZmeTxt.h"

#include "appearance/qt/ZmeDialog.h"
#include "foundation/DSysUtil_Numbers.h" // RoundSize002

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>
#include <initializer_list>

namespace tarvo {

namespace {

// A height or width: 0.1 to 1310.7, every value rounded to a multiple of 0.02.
QDoubleSpinBox* Size002(QWidget* parent, double value) {
    auto* e = new QDoubleSpinBox(parent);
    // The range must come before the value: the default maximum of a QDoubleSpinBox is 99.99, and
    // a height of 150 would be cut to it.
    e->setRange(0.1, 1310.7);
    e->setDecimals(2);
    e->setSingleStep(0.02);
    e->setValue(RoundSize002(value));
    // Rounded when editing ends rather than on each change, so digits are not altered while they
    // are typed. An entry of 2.51 then ends as 2.50 or 2.52.
    QObject::connect(e, &QDoubleSpinBox::editingFinished, e, [e] { e->setValue(RoundSize002(e->value())); });
    return e;
}

} // namespace

TFZmeTxt::TFZmeTxt(uint8_t colour, double height, double ratio, int32_t xcen, bool anySelected, QWidget* parent)
    : QDialog(parent), FColour(colour) {
    setWindowTitle(QString::fromUtf8("Vlastnosti textů"));
    auto* form = new QFormLayout(this);
    RgVelikost = ZmeChoice(this, {"Ponechat velikost", "Zaměň vše", "Zaměň >", "Zaměň <"});
    EdHorni = ZmeSize(this, height);
    EdDolni = ZmeSize(this, height);
    EdVyska = Size002(this, height);
    // The ratio is width to height: height 2.0 with ratio 0.8 presets a width of 1.6.
    EdSirka = Size002(this, height * ratio);
    ChbShoda = new QCheckBox(QString::fromUtf8("Shoda"), this);
    // Equal when the ratio rounds to 1.0 at one decimal: 1.04 gives 10 and ticks the box, 1.06
    // gives 11 and does not.
    ChbShoda->setChecked(std::lround(ratio * 10) == 10);
    ZmeSizeRows(*form, "Velikost", {RgVelikost, EdHorni, EdDolni, EdVyska, EdSirka, ChbShoda});
    ZmeFontRow(*this, *form, ChbFont, CbFont);
    ChbBarva = new QCheckBox(QString::fromUtf8("&Barva"), this);
    EdBarva = ZmeBarva(this, colour);
    form->addRow(ChbBarva, EdBarva);
    RgNepruhledne = ZmeChoice(this, {"Neměnit", "Zapnout", "Vypnout"});
    CbRamecek = ZmeChoice(this, {"Neměnit", "Bez rámečku", "Kroužek", "Obdélník", "Ovál"});
    CbPodtrzeni = ZmeChoice(this, {"Neměnit", "(žádné)", "Jednoduché", "Dvojité", "Přeškrtnutí 1x",
                                   "Přeškrtnutí 2x", "", ""});
    form->addRow(QString::fromUtf8("Neprůhledně"), RgNepruhledne);
    form->addRow(QString::fromUtf8("&Rámeček"), CbRamecek);
    form->addRow(QString::fromUtf8("S&tyl podtržení"), CbPodtrzeni);
    // The 3 x 3 justification grid, offered when its box is ticked.
    ChbCentrace = new QCheckBox(QString::fromUtf8("   Sjednotit centraci"), this);
    ChbNemenPolohu = new QCheckBox(QString::fromUtf8("Nezměnit polohu textu"), this);
    Centrace = new QButtonGroup(this);
    auto* grid = new QGridLayout;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            auto* cell = new QToolButton(this);
            cell->setCheckable(true);
            // The justification serves as the button's id, so checkedId returns it directly. From
            // the top the rows are 128, 144, 160, then 64, 80, 96, then 0, 16, 32.
            Centrace->addButton(cell, Kod(c, r));
            grid->addWidget(cell, r, c);
        }
    // Code 80 finds the middle cell. A code with no cell, such as 5, gives null and falls back to
    // 0, bottom left, so one cell is checked from the start.
    QAbstractButton* shown = Centrace->button(xcen);
    (shown ? shown : Centrace->button(0))->setChecked(true);
    form->addRow(ChbCentrace, grid);
    form->addRow(ChbNemenPolohu);
    ChbRotace = new QCheckBox(QString::fromUtf8("&Rotace"), this);
    EdRotace = ZmeNumber(this, 399.9999, 4);
    EdRotace->setToolTip(QString::fromUtf8("Stočení popisu"));
    form->addRow(ChbRotace, EdRotace);
    ChbHorPos = new QCheckBox(QString::fromUtf8("&Horiz.posun"), this);
    EdHorPos = ZmeNumber(this, 99, 2);
    ChbVertPos = new QCheckBox(QString::fromUtf8("&Vert.posun"), this);
    EdVertPos = ZmeNumber(this, 99, 2);
    for (QDoubleSpinBox* e : {EdHorPos, EdVertPos})
        e->setToolTip(QString::fromUtf8("+-99 mm"));
    form->addRow(ChbHorPos, EdHorPos);
    form->addRow(ChbVertPos, EdVertPos);
    // The centroid page, shown by Centroidy.
    PgCentroidy = new QWidget(this);
    auto* centroidy = new QFormLayout(PgCentroidy);
    centroidy->setContentsMargins(0, 0, 0, 0);
    RgTypCentr = ZmeChoice(PgCentroidy, {"Neměnit", "Normální ", "Nový ", "Zrušený "});
    RgZavorky = ZmeChoice(PgCentroidy, {"Neměnit", "Zapnout", "Vypnout"});
    RgSk12 = ZmeChoice(PgCentroidy, {"Neměnit", "Zapnout", "Vypnout"});
    RgZrusitSipky = ZmeChoice(PgCentroidy, {"Neměnit", "Se šipkou", "Vždy "});
    centroidy->addRow(QString::fromUtf8("Typ centroidu"), RgTypCentr);
    centroidy->addRow(QString::fromUtf8(" Závorky "), RgZavorky);
    centroidy->addRow(QString::fromUtf8("SK1->SK2"), RgSk12);
    centroidy->addRow(QString::fromUtf8("Sjednotit polohu centroidu a popisu"), RgZrusitSipky);
    // The explicit hide is what Param later tests with isVisibleTo. The page's controls exist in
    // every form, because TestOK reads them regardless.
    PgCentroidy->hide();
    form->addRow(PgCentroidy);
    // The dimension-text page ("paomerky"), shown by Omerne.
    PgOmerne = new QWidget(this);
    auto* omerne = new QFormLayout(PgOmerne);
    omerne->setContentsMargins(0, 0, 0, 0);
    RgOmerJenXY = ZmeChoice(PgOmerne, {"Neměnit", "Zapnout", "Vypnout"});
    RgOmerZavorky = ZmeChoice(PgOmerne, {"Neměnit", "Zapnout", "Vypnout"});
    omerne->addRow(QString::fromUtf8("Do protokolu jen ze souřadnic"), RgOmerJenXY);
    omerne->addRow(QString::fromUtf8("Oměrné v závorce"), RgOmerZavorky);
    PgOmerne->hide();
    form->addRow(PgOmerne);
    ChbxVybrane = ZmeJenVybrane(*this, *form, anySelected);
    BtnOK = ZmeOkCancel(*this, *form);
    // The size, rotation and shift numbers are not connected: their values do not decide OK, only
    // the mode or the tick box beside them does.
    for (QComboBox* c : {RgVelikost, RgNepruhledne, CbRamecek, CbPodtrzeni, RgTypCentr, RgZavorky, RgSk12,
                         RgZrusitSipky, RgOmerJenXY, RgOmerZavorky})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { TestOK(); });
    for (QCheckBox* c : {ChbFont, ChbBarva, ChbCentrace, ChbRotace, ChbHorPos, ChbVertPos})
        connect(c, &QCheckBox::toggled, this, [this] { TestOK(); });
    connect(EdBarva, &QSpinBox::valueChanged, this, [this] { TestOK(); });
    TestOK();
}

// Size, font, colour and opacity stay available. Nothing brings the hidden text controls back, so
// a dialog switched this way serves one group kind only.
void TFZmeTxt::Centroidy() {
    setWindowTitle(QString::fromUtf8("Vlastnosti centroidů"));
    PgCentroidy->show();
    SkryjTextove();
}

void TFZmeTxt::Omerne() {
    setWindowTitle(QString::fromUtf8("Vlastnosti oměrných"));
    PgOmerne->show();
    SkryjTextove();
}

void TFZmeTxt::SkryjTextove() {
    // The cast relies on the constructor having installed a QFormLayout as the dialog's layout.
    auto* form = static_cast<QFormLayout*>(layout());
    for (QWidget* w : std::initializer_list<QWidget*>{ChbCentrace, ChbNemenPolohu, ChbRotace, EdRotace, ChbHorPos,
                                                      EdHorPos, ChbVertPos, EdVertPos, CbRamecek, CbPodtrzeni}) {
        w->hide();
        // Fields have their label or tick box hidden with them. A widget that is itself a label or
        // spans the row has none, hence the null test.
        if (QWidget* label = form->labelForField(w))
            label->hide();
    }
    // The cells sit in a nested grid layout, which has no hide of its own, so each is hidden
    // singly.
    for (QAbstractButton* cell : Centrace->buttons())
        cell->hide();
}

TZmenaParam TFZmeTxt::Param() const {
    TZmenaParam p;
    p.NewFn = ZmeFont(ChbFont, CbFont);
    p.JenSelObj = ChbxVybrane->isChecked();
    p.TypZtx = RgVelikost->currentIndex();
    // The upper limit belongs to mode 2; the other modes pass the lower field.
    p.tstZtx = p.TypZtx == 2 ? EdHorni->value() : EdDolni->value();
    p.VysZtx = EdVyska->value();
    p.SirZtx = EdSirka->value();
    p.Nepruhledne = RgNepruhledne->currentIndex();
    p.Oramovano = CbRamecek->currentIndex();
    p.Podtrzeno = CbPodtrzeni->currentIndex();
    p.NewDh.PenC = uint8_t(EdBarva->value());
    p.JeBarva = ChbBarva->isChecked();
    p.JeRotace = ChbRotace->isChecked();
    // Gon within (-400, 400); anything else is no rotation.
    const double gon = EdRotace->value();
    // Turned from gon into radians: 100 gon gives about 1.5708. The bounds are exclusive because
    // 400 gon is a full turn.
    p.NovaRotace = gon > -400 && gon < 400 ? gon * RadZGonu : 0;
    p.JeHorPos = ChbHorPos->isChecked();
    p.JeVertPos = ChbVertPos->isChecked();
    p.HorPos = EdHorPos->value();
    p.VertPos = EdVertPos->value();
    // isVisibleTo asks whether the page would show if the dialog did. Plain isVisible would be
    // false once the dialog has closed, and the page's choices would be lost.
    if (PgCentroidy->isVisibleTo(this)) {
        p.xTypCentr = RgTypCentr->currentIndex();
        p.TypZavorek = RgZavorky->currentIndex();
        p.TypSk12 = RgSk12->currentIndex();
        p.TypZrusitSipky = RgZrusitSipky->currentIndex();
    }
    if (PgOmerne->isVisibleTo(this)) {
        p.OmerJenXY = RgOmerJenXY->currentIndex();
        p.OmerZavorky = RgOmerZavorky->currentIndex();
    }
    // Without the tick both fields keep their defaults. The flag matters because 0 is a real
    // justification, bottom left, and cannot stand for no choice.
    if (ChbCentrace->isChecked()) {
        p.SjednotitCentraci = Centrace->checkedId();
        p.CentraceNemenPolohu = ChbNemenPolohu->isChecked();
    }
    return p;
}

void TFZmeTxt::TestOK() {
    TZmeSize{RgVelikost, EdHorni, EdDolni, EdVyska, EdSirka, ChbShoda}.Show();
    // The cells are only disabled, so the preset justification stays checked and is ready when the
    // box is ticked.
    for (QAbstractButton* cell : Centrace->buttons())
        cell->setEnabled(ChbCentrace->isChecked());
    ChbNemenPolohu->setEnabled(ChbCentrace->isChecked());
    bool any = RgVelikost->currentIndex() != 0 || ChbCentrace->isChecked() || ChbFont->isChecked() ||
               ChbRotace->isChecked() || ChbHorPos->isChecked() || ChbVertPos->isChecked() ||
               (ChbBarva->isChecked() && EdBarva->value() != FColour);
    // Both pages are included without asking which one is on, since the user cannot reach a hidden
    // page to change it. Unlike in TFZmePCB, nothing chosen (-1) is no change here.
    for (const QComboBox* c : {RgNepruhledne, CbRamecek, CbPodtrzeni, RgTypCentr, RgZavorky, RgSk12, RgZrusitSipky,
                               RgOmerJenXY, RgOmerZavorky})
        any = any || c->currentIndex() > 0;
    BtnOK->setEnabled(any);
}

} // namespace tarvo
