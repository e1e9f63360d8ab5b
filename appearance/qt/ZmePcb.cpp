/*
 * Serves two kinds of label group with one form: FHeights picks the captions, the look choices and
 * whether the three number switches get rows. Item positions carry the meaning, so Param works
 * from indices and never looks at captions. TestOK runs at the end of the constructor and on each
 * connected signal, where it refreshes the size rows and decides OK.
 */
#include "appearance/qt/ZmePcb.h"

#include "appearance/qt/ZmeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include <initializer_list>

namespace tarvo {

namespace {

constexpr double PresetSize = 1.7; // without the feature's lettering

// 1 on, 2 off, anything else (also nothing chosen) keeps.
int32_t Switch(const QComboBox* c) {
    return c->currentIndex() == 1 || c->currentIndex() == 2 ? c->currentIndex() : 0;
}

} // namespace

TFZmePCB::TFZmePCB(uint8_t colour, bool anySelected, bool heights, QWidget* parent)
    : QDialog(parent), FColour(colour), FHeights(heights) {
    setWindowTitle(QString::fromUtf8(heights ? "Vlastnosti PVB" : "Vlastnosti PČB"));
    auto* form = new QFormLayout(this);
    // Both lists keep the same order: 0 keep, 1 all, 2 larger than, 3 smaller than. Param depends
    // on it.
    RgVelikost = heights ? ZmeChoice(this, {"Ponechat velikost", "Zaměň vše", "Zaměň >", "Zaměň <"}, 0)
                         : ZmeChoice(this, {"Ponechat ", "Vše", " > než", " < než"}, 0);
    EdHorni = ZmeSize(this, PresetSize);
    EdDolni = ZmeSize(this, PresetSize);
    EdVyska = ZmeSize(this, PresetSize);
    EdSirka = ZmeSize(this, PresetSize);
    ChbShoda = new QCheckBox(QString::fromUtf8("Shoda"), this);
    ChbShoda->setChecked(true);
    ZmeSizeRows(*form, heights ? "Velikost" : "Změna velikosti",
                {RgVelikost, EdHorni, EdDolni, EdVyska, EdSirka, ChbShoda});
    ChbBarva = new QCheckBox(QString::fromUtf8("&Barva"), this);
    EdBarva = ZmeBarva(this, colour);
    form->addRow(ChbBarva, EdBarva);
    // ChbFont and CbFont are still null here and are set by this call, so it must precede the
    // connections and TestOK.
    ZmeFontRow(*this, *form, ChbFont, CbFont);
    // The order is the one Switch decodes: 1 on, 2 off.
    const auto three = {"Neměnit", "Zapnout", "Vypnout"};
    RgNepruhledne = ZmeChoice(this, three, 0);
    RgVzhled = heights
                   ? ZmeChoice(this, {"Neměnit", "Pozice tečky=poloha bodu", "Popis výšky v libovolné poloze "}, 0)
                   : ZmeChoice(this, {"Neměnit", "pouze číslo", "náčrt+číslo", "celé číslo"}, 0);
    RgPodtrzeno = ZmeChoice(this, three, 0);
    // Starts with nothing chosen. Switch reports that as 0, keep, while TestOK counts it as a
    // change, so the point-number form opens with OK enabled.
    RgZruseno = ZmeChoice(this, three, -1);
    RgJenPoloha = ZmeChoice(this, three, -1);
    form->addRow(QString::fromUtf8("Neprůhledně"), RgNepruhledne);
    form->addRow(QString::fromUtf8("Vzhled popisu"), RgVzhled);
    if (!heights) {
        form->addRow(QString::fromUtf8("Podtrženo"), RgPodtrzeno);
        form->addRow(QString::fromUtf8("Zrušeno"), RgZruseno);
        form->addRow(QString::fromUtf8("Tisk jen poloha"), RgJenPoloha);
    } else {
        // For heights these boxes get no row, yet TestOK still reads them. Index 0 stops the two
        // that start at -1 from enabling OK, and hiding keeps them from showing outside the
        // layout.
        for (QComboBox* c : {RgPodtrzeno, RgZruseno, RgJenPoloha}) {
            c->setCurrentIndex(0);
            c->hide();
        }
    }
    ChbxVybrane = ZmeJenVybrane(*this, *form, anySelected);
    BtnOK = ZmeOkCancel(*this, *form);
    for (QComboBox* c : {RgVelikost, RgNepruhledne, RgVzhled, RgPodtrzeno, RgZruseno, RgJenPoloha})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { TestOK(); });
    for (QCheckBox* c : {ChbBarva, ChbFont})
        connect(c, &QCheckBox::toggled, this, [this] { TestOK(); });
    connect(EdBarva, &QSpinBox::valueChanged, this, [this] { TestOK(); });
    TestOK();
}

TZmenaParam TFZmePCB::Param() const {
    TZmenaParam p;
    p.TypZtx = RgVelikost->currentIndex();
    // Mode 2 takes the upper limit and every other mode the lower one; with mode 3 and 2.5 in
    // EdDolni the limit is 2.5. In modes 0 and 1 the lower field is still passed along.
    p.tstZtx = p.TypZtx == 2 ? EdHorni->value() : EdDolni->value();
    p.VysZtx = EdVyska->value();
    p.SirZtx = EdSirka->value();
    p.NewDh.PenC = uint8_t(EdBarva->value());
    // The colour above is filled in either way; this flag tells whether the box was ticked.
    p.JeBarva = ChbBarva->isChecked();
    p.NewFn = ZmeFont(ChbFont, CbFont);
    // Nothing chosen (-1) becomes 0, keep.
    p.xTypCentr = std::max(0, RgVzhled->currentIndex());
    p.Nepruhledne = Switch(RgNepruhledne);
    p.JenSelObj = ChbxVybrane->isChecked();
    // Height labels leave the three number switches at the defaults of TZmenaParam.
    if (FHeights)
        return p;
    p.Podtrzeno = Switch(RgPodtrzeno);
    p.Zrusene = Switch(RgZruseno);
    p.JenPoloha = Switch(RgJenPoloha);
    return p;
}

void TFZmePCB::TestOK() {
    TZmeSize{RgVelikost, EdHorni, EdDolni, EdVyska, EdSirka, ChbShoda}.Show();
    // A ticked colour counts only when it differs from the group's: with FColour 5, ticking and
    // leaving 5 is no change. A ticked font counts by itself.
    bool any = (ChbBarva->isChecked() && EdBarva->value() != FColour) || ChbFont->isChecked();
    // A group away from its first item, also one with nothing chosen, is a change.
    for (const QComboBox* c : {RgVelikost, RgNepruhledne, RgVzhled, RgPodtrzeno, RgZruseno, RgJenPoloha})
        any = any || c->currentIndex() != 0;
    BtnOK->setEnabled(any);
}

} // namespace tarvo
