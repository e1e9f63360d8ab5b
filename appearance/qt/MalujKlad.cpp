/*
 * Runs the modal window in which a map window's sheet grid and grid crosses are chosen and
 * flagged. A click goes straight to the map window through own, and Obnov then reads the state
 * back, so the controls show what the map window holds rather than what was clicked. OtevriMalJTSK
 * keeps the open dialog in Otevreno for the length of its modal loop. ZavriMalJTSK uses that
 * pointer to detach and close the dialog when its map window goes, after which the handlers find
 * own null and do nothing.
 */
#include "appearance/qt/MalujKlad.h"

#include "display/DGBroker_View.h" // TGDView, Vf1*
#include "foundation/qt/QtForms.h" // Radios
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "shell/MapWinDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>

namespace tarvo {

namespace {

// Sheet-grid scales by item, and the crosses' scales by their code.
constexpr std::array<int32_t, 6> KladMer = {0, 50000, 5000, 2000, 1000, 500};
// Used only to find the item to show: a click passes the item's index itself to SetKrovKriz, while
// the grid's click passes the scale from KladMer.
constexpr std::array<int32_t, 5> KrizMer = {0, 5000, 2000, 1000, 500};

// Index 0 is skipped since it stands for no drawing: 2000 gives item 3 in KladMer and 2 in
// KrizMer, an unlisted scale gives 0.
template <size_t N> int Polozka(const std::array<int32_t, N>& scales, int32_t scale) {
    for (size_t i = 1; i < N; ++i)
        if (scales[i] == scale)
            return int(i);
    return 0;
}

// The order of items fixes the button ids, which index KladMer and KrizMer, so captions and tables
// must change together.
QGroupBox* Skupina(QWidget* parent, const char* title, std::initializer_list<const char*> items,
                   QButtonGroup*& group, QCheckBox*& snap, QCheckBox*& print) {
    QGroupBox* box = Radios(parent, title, items, group);
    auto* l = static_cast<QVBoxLayout*>(box->layout());
    snap = new QCheckBox(QString::fromUtf8("Najíždět"), box);
    print = new QCheckBox("Tisknout", box);
    l->addWidget(snap);
    l->addWidget(print);
    return box;
}

TFMalJTSK* Otevreno = nullptr;

} // namespace

TFMalJTSK::TFMalJTSK(TMapWinKlad& Own) : own(&Own) {
    setObjectName("FMalJTSK");
    setWindowTitle(QString::fromStdString(Own.KladCaption().substr(0, 3) + " S-JTSK"));
    auto* l = new QHBoxLayout(this);
    l->addWidget(Skupina(this, " Klad SJTSK ",
                         {"Nekreslit", "1 : 50 000", "1 :  5 000", "1 :  2 000", "1 :  1 000", "1 :    500"},
                         RgrJtskKlad, CbKladNajizdet, CbKladTisk));
    l->addWidget(Skupina(this, " Křížky SJTSK ",
                         {"Nekreslit", "1 : 5 000", "1 : 2 000", "1 : 1 000", "1 :   500"}, RgKrizky,
                         CbKrizNajizdet, CbKrizTisk));
    connect(RgrJtskKlad, &QButtonGroup::idClicked, this, [this](int i) {
        if (own)
            own->SetKrovKlad(KladMer[size_t(i)]);
        Obnov();
    });
    connect(RgKrizky, &QButtonGroup::idClicked, this, [this](int i) {
        if (own)
            own->SetKrovKriz(i);
        Obnov();
    });
    connect(CbKladNajizdet, &QCheckBox::toggled, this, [this](bool on) { Flag(Vf1ScreenSheets, on); });
    connect(CbKladTisk, &QCheckBox::toggled, this, [this](bool on) { Flag(Vf1PrintSheets, on); });
    connect(CbKrizNajizdet, &QCheckBox::toggled, this, [this](bool on) { Flag(Vf1ScreenCrosses, on); });
    connect(CbKrizTisk, &QCheckBox::toggled, this, [this](bool on) { Flag(Vf1PrintCrosses, on); });
    Obnov();
}

void TFMalJTSK::Flag(uint16_t bit, bool on) {
    if (TGDView* v = own ? own->KladView() : nullptr)
        v->VFlag1 = uint16_t(on ? v->VFlag1 | bit : v->VFlag1 & ~bit);
}

void TFMalJTSK::Obnov() {
    if (!own)
        return;
    const TGDView* v = own->KladView();
    const uint16_t f = v ? v->VFlag1 : 0;
    // A group without its overlay shows "Nekreslit" and its boxes unticked and disabled.
    const auto skupina = [f](QButtonGroup* g, QCheckBox* snap, QCheckBox* print, int item, uint16_t snapBit,
                             uint16_t printBit) {
        // Unblocked, unticking the boxes of a switched-off overlay would run Flag and clear its
        // bits in the view; blocked, they survive until it is on again.
        const QSignalBlocker b1(snap), b2(print);
        const bool on = item != 0;
        g->button(item)->setChecked(true);
        snap->setEnabled(on);
        print->setEnabled(on);
        snap->setChecked(on && (f & snapBit));
        print->setChecked(on && (f & printBit));
    };
    const int32_t klad = own->MerKladu(), kriz = own->MerKrizku();
    skupina(RgrJtskKlad, CbKladNajizdet, CbKladTisk, klad ? Polozka(KladMer, klad) : 0, Vf1ScreenSheets,
            Vf1PrintSheets);
    skupina(RgKrizky, CbKrizNajizdet, CbKrizTisk, kriz ? Polozka(KrizMer, kriz) : 0, Vf1ScreenCrosses,
            Vf1PrintCrosses);
}

void OtevriMalJTSK(TMapWinKlad& Own) {
    if (Otevreno)
        return;
    TFMalJTSK f(Own);
    Otevreno = &f;
    ExecDialog(f);
    Otevreno = nullptr;
}

void ZavriMalJTSK(TMapWinKlad& Own) {
    if (Otevreno && Otevreno->own == &Own) {
        // Detached first, so that nothing run while the dialog closes reaches the map window.
        Otevreno->own = nullptr;
        Otevreno->reject();
    }
}

} // namespace tarvo
