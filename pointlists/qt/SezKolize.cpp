/*
 * Asks the user about two colliding points and turns the pressed button into a result code and a
 * record to save. The constructor shows both points and picks the set of buttons by comparing
 * their numbers; a choice button stores its code and the record that KolizeZaznam makes for it,
 * then closes the window. Rejecting goes through done(), which sets the code to cancel, so
 * SezKolizeDialog writes the caller's record only after a real choice.
 */
#include "pointlists/qt/SezKolize.h"

#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "pointlists/SezKolize.h"
#include "pointlists/SezObj0.h"

#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QString KolizeQ(const std::string& s) {
    return QString::fromStdString(s);
}

// One side: the list, the record index, the printed point and the note.
QGroupBox* Strana(TXyzObj0& l, const char* titulek, const TDSezRec_2& b, int32_t index, const std::string& note,
                  QWidget* parent) {
    auto* box = new QGroupBox(titulek, parent);
    auto* f = new QFormLayout(box);
    // Coordinates use the list's own number of decimals: with DesMist 2 the value 12.5 is shown as
    // "12.50".
    const int d = l.DesMist;
    auto cislo = [](double v, int dec) { return QString::number(v, 'f', dec); };
    f->addRow("Seznam:", new QLabel(KolizeQ(l.FileName()), box));
    f->addRow("Záznam:", new QLabel(QString::number(index), box));
    f->addRow("Číslo:", new QLabel(KolizeQ(l.TiskCisBod(b.CbN)), box));
    f->addRow("Y:", new QLabel(cislo(b.XY.Y, d), box));
    f->addRow("X:", new QLabel(cislo(b.XY.X, d), box));
    // A height of exactly 0 counts as not given and leaves the field blank.
    f->addRow("Z:", new QLabel(b.Z != 0 ? cislo(b.Z, d) : QString(), box));
    f->addRow("Kód kvality:", new QLabel(QString::number(b.KK.K_O), box));
    if (l.JeXY_2()) {
        // A null second position leaves both coordinates blank, while its code below is still
        // shown.
        const bool poloha = !JeNullDP(b.XYpol);
        f->addRow("Y pol:", new QLabel(poloha ? cislo(b.XYpol.Y, d) : QString(), box));
        f->addRow("X pol:", new QLabel(poloha ? cislo(b.XYpol.X, d) : QString(), box));
        f->addRow("Kód polohy:", new QLabel(QString::number(b.KK.K_P), box));
    }
    f->addRow("Poznámka:", new QLabel(KolizeQ(note), box));
    QFont pevny("Courier New");
    pevny.setStyleHint(QFont::TypeWriter);
    auto* radek = new QLabel(KolizeQ(l.TiskBodu(b)), box);
    radek->setFont(pevny);
    f->addRow(radek);
    return box;
}

} // namespace

// Both points are copied, so the window does not depend on the caller's records; List is used only
// while the window is being built.
TFSezKolize::TFSezKolize(TXyzObj0& List, const TDSezRec_2& N, const TDSezRec_2& S, int32_t SIndex,
                         const std::string& OldNote, const std::string& NewNote, QWidget* Owner)
    : QDialog(Owner), FN(N), FS(S), FZaznam(N) {
    setObjectName("FSezKolize");
    setWindowTitle("Kolize bodu");
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const bool cisla = List.CbCompare(&N.CbN, &S.CbN) == 0;
    auto* layout = new QVBoxLayout(this);
    auto* strany = new QHBoxLayout;
    strany->addWidget(Strana(List, "Nový bod", N, -2, NewNote, this));
    strany->addWidget(Strana(List, "Starý bod", S, SIndex, OldNote, this));
    layout->addLayout(strany);
    auto* volby = new QGridLayout;
    auto pridej = [&](const char* text, int32_t vysledek, int row, int col) {
        auto* b = new QPushButton(text, this);
        b->setProperty("vysledek", vysledek);
        // With autoDefault off here and left on for Storno, Enter cancels instead of taking one of
        // the choices.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, vysledek] {
            FVysledek = vysledek;
            FZaznam = KolizeZaznam(vysledek, FN, FS);
            // The base method is called directly, past the override, so that a result code cannot
            // be taken for a rejection there.
            QDialog::done(vysledek);
        });
        volby->addWidget(b, row, col);
    };
    if (cisla) {
        layout->insertWidget(0, new QLabel("Bod tohoto čísla v seznamu již je.", this));
        pridej("Ponechat starý bod", kvPonechatStary, 0, 0);
        pridej("Uložit nový bod", kvUlozitNovy, 0, 1);
        pridej("Uložit průměr", kvUlozitPrumer, 0, 2);
        if (JeZadanyBod(S))
            pridej("Zadaný bod", kvZadanyBod, 0, 3);
    } else {
        layout->insertWidget(0, new QLabel("V blízkosti nového bodu leží bod seznamu.", this));
        pridej("Ponechat starý bod", kvBlizkyPonechat, 0, 0);
        pridej("Starý bod na polohu nového", kvBlizkyNaNovy, 0, 1);
        pridej("Starý bod na průměrnou polohu", kvBlizkyNaPrumer, 0, 2);
        pridej("Přečíslovat starý bod na nový", kvBlizkyPrecislovat, 1, 0);
        pridej("Zrušit starý, uložit nový", kvBlizkyZrusit, 1, 1);
        pridej("Zrušit starý, nový na průměr", kvBlizkyZrusitPrumer, 1, 2);
    }
    layout->addLayout(volby);
    auto* storno = new QPushButton("Storno", this);
    // Storno carries its code as a property too, so Tlacitko finds it in the same way as the
    // choices.
    storno->setProperty("vysledek", static_cast<int32_t>(kvStorno));
    connect(storno, &QPushButton::clicked, this, [this] { reject(); });
    auto* spodek = new QHBoxLayout;
    spodek->addStretch(1);
    spodek->addWidget(storno);
    layout->addLayout(spodek);
}

QPushButton* TFSezKolize::Tlacitko(int32_t Vysledek) const {
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->property("vysledek").toInt() == Vysledek)
            return b;
    return nullptr;
}

// Escape, the close box and Storno reject: the answer is cancel.
void TFSezKolize::done(int r) {
    if (r == QDialog::Rejected)
        FVysledek = kvStorno;
    QDialog::done(r);
}

int32_t SezKolizeDialog(TXyzObj0& List, const TDSezRec_2& N, const TDSezRec_2& S, int32_t SIndex,
                        const std::string& OldNote, const std::string& NewNote, TDSezRec_2& Result) {
    TFSezKolize f(List, N, S, SIndex, OldNote, NewNote, TQtPlacementTarget::MainForm());
    ExecDialog(f);
    if (f.Vysledek() != kvStorno)
        Result = f.Zaznam();
    // The answer comes from the stored code, not from the dialog's return code, which is 0 after a
    // rejection while kvStorno is 2.
    return f.Vysledek();
}

} // namespace tarvo
