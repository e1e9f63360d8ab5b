/*
 * Turns the check boxes and radio groups of a tool window into a TFiltrCentroidu and applies it to
 * the bound drawing's centroids in one of three marking modes. SetGDS binds the drawing and
 * directs map picking to it, and ReleaseGds lets it go. FSelCount holds the number of selected
 * centroids; Tlacitka shows it in the title and derives the state of the buttons from it and from
 * the ticked groups, so it has to run after a change of either. Key events of the window and its
 * controls are also forwarded to the map.
 */
#include "areas/qt/SelParCisEx.h"

#include "display/DgContext.h"             // Disp
#include "foundation/qt/QtForms.h"       // ReadWindowPlacement, WriteWindowPlacement
#include "appearance/qt/MapKeys.h"        // ForwardMapKey
#include "platform/Format.h"
#include "platform/Messages.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr int64_t CmdVyberCentroidu = 180; // the command the closing ends, as the main window knows it
constexpr const char* SelParCisExStorage = "LyxVybCentr\\";

// The position counts: entry i labels check box i, which Filtr turns into bit i + 1.
const char* const SkupinyPopis[12] = {
    "1 KN stavební",        "2 KN pozemkové",        "3 zaniklé parcely EN",  "4 PK stavební",
    "5 PK pozemkové",       "6 GP příděl stavební",  "7 GP příděl pozemkové", "8 jiné KU PK staveb.",
    "9 jiné KU PK pozem.",  "10 jiné KU GP staveb.", "11 jiné KU GP pozem.",  "12 jiné KU EN "};

// A radio group in its box, item 0 checked.
QButtonGroup* RadioGroup(QWidget* parent, QVBoxLayout* lay, const char* title, std::initializer_list<const char*> items,
                         QGroupBox** box = nullptr) {
    auto* gb = new QGroupBox(QString::fromUtf8(title), parent);
    auto* v = new QVBoxLayout(gb);
    auto* g = new QButtonGroup(gb);
    int id = 0;
    for (const char* item : items) {
        auto* b = new QRadioButton(QString::fromUtf8(item), gb);
        // Ids run from 0 in the order of the captions, so checkedId gives the caption's position,
        // and Filtr passes that number on. Reordering the captions changes the filter. The list
        // must hold at least one item, because button 0 is checked below.
        g->addButton(b, id++);
        v->addWidget(b);
    }
    g->button(0)->setChecked(true);
    lay->addWidget(gb);
    if (box)
        *box = gb;
    return g;
}

QToolButton* Tlacitko(QWidget* parent, QHBoxLayout* lay, const char* text, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    lay->addWidget(b);
    return b;
}

} // namespace

TFSelParCisEx::TFSelParCisEx() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FSelParCisEx");
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    tbVyprazdnit = Tlacitko(this, bar, "Vyprázdnit", "Zruší  výběr centroidů");
    tbPlus = Tlacitko(this, bar, "+", "Nastaví příznak vybraný");
    tbMinus = Tlacitko(this, bar, "-", "Smaže příznak vybraný");
    tbSwap = Tlacitko(this, bar, "±", "Obrátí příznak vybraný");
    bar->addStretch();
    lay->addLayout(bar);
    auto* gb = new QGroupBox(" PARSKUP ", this);
    auto* grid = new QGridLayout(gb);
    for (int i = 0; i < 12; ++i) {
        Skupiny[size_t(i)] = new QCheckBox(QString::fromUtf8(SkupinyPopis[i]), gb);
        // Two columns of six, filled downwards: i = 7 goes to row 1, column 1.
        grid->addWidget(Skupiny[size_t(i)], i % 6, i / 6);
        connect(Skupiny[size_t(i)], &QCheckBox::toggled, this, [this] { Tlacitka(); });
    }
    lay->addWidget(gb);
    rgTyp = RadioGroup(this, lay, "Typ centroidu", {"Netestovat", "Normální", "Zrušený", "Nový"});
    rgDatabaze = RadioGroup(this, lay, "Databaze", {"Netestovat", "Nenalezen", "Nalezen"}, &gbDatabaze);
    rgParId = RadioGroup(this, lay, "PAR_ID v grafice", {"Netestovat", " = 0", "<> 0"});
    connect(tbVyprazdnit, &QToolButton::clicked, this, [this] { Vyprazdnit(); });
    connect(tbPlus, &QToolButton::clicked, this, [this] { Oznac(elSelect); });
    connect(tbMinus, &QToolButton::clicked, this, [this] { Oznac(elUnSelect); });
    connect(tbSwap, &QToolButton::clicked, this, [this] { Oznac(elSwapSelect); });
    // Has to follow the radio groups, since Tlacitka calls Filtr, which reads them all.
    Tlacitka();
    installEventFilter(this);
    // Reaches the controls that exist at this moment; one created later would need the filter
    // installed separately.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    ReadWindowPlacement(*this, SelParCisExStorage, {fpState, fpSize, fpLocation});
}

TFSelParCisEx::~TFSelParCisEx() = default;

void TFSelParCisEx::SetGDS(TGdsPoly* drawing) {
    FGDS = drawing;
    if (FGDS) { // map clicks pick this drawing's centroids, on every run of the command
        FGDS->HledETyp = ElemTypes({116, 122});
        Disp().HledGlob.OnlyGds = FGDS;
    }
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    // The drawing may arrive with centroids already selected, so the count is taken from its store
    // and not started at 0.
    FSelCount = r ? PocetVybranych(*r) : 0;
    const bool db = r && r->KnDbTyp() != 0;
    gbDatabaze->setEnabled(db);
    // Puts the choice back to "Netestovat", so that one made for an earlier drawing does not stay
    // checked in the disabled box.
    if (!db)
        rgDatabaze->button(0)->setChecked(true);
    Tlacitka();
}

void TFSelParCisEx::ReleaseGds(TGdsPoly* drawing) {
    if (drawing != FGDS)
        return;
    hide();
    // The restriction is lifted only while it still names this drawing; one set for another
    // drawing stays.
    if (Disp().HledGlob.OnlyGds == FGDS)
        Disp().HledGlob.OnlyGds = nullptr;
    FGDS = nullptr;
    FSelCount = 0;
    Tlacitka();
}

void TFSelParCisEx::Show() {
    Tlacitka();
    show();
    raise();
}

TFiltrCentroidu TFSelParCisEx::Filtr() const {
    TFiltrCentroidu f;
    // Bit 0 stays unused: boxes 1 and 2 give 2 + 4 = 6, box 12 alone gives 4096. No ticked box
    // gives 0, which Tlacitka takes as no group and disables the marking buttons.
    for (size_t i = 0; i < Skupiny.size(); ++i)
        if (Skupiny[i]->isChecked())
            f.PSS |= uint16_t(1u << (i + 1));
    f.Typ = rgTyp->checkedId();
    f.Databaze = gbDatabaze->isEnabled() ? rgDatabaze->checkedId() : 0;
    f.ParId = rgParId->checkedId();
    return f;
}

void TFSelParCisEx::Tlacitka() {
    const bool skupina = Filtr().PSS != 0;
    tbPlus->setEnabled(skupina);
    tbMinus->setEnabled(skupina);
    tbSwap->setEnabled(skupina);
    tbVyprazdnit->setEnabled(FSelCount > 0);
    setWindowTitle(QString::fromStdString(platform::Format("Vybráno %d centoridů", {FSelCount})));
}

void TFSelParCisEx::Oznac(TSelectType mode) {
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    if (!r)
        return;
    // The destructor refreshes the title and buttons on the normal way out and also when
    // OznacCentroidy throws, so they show the count as it then stands.
    struct TKonec {
        TFSelParCisEx& W;
        ~TKonec() { W.Tlacitka(); }
    } konec{*this};
    OznacCentroidy(*r, Filtr(), mode, FSelCount);
}

void TFSelParCisEx::Vyprazdnit() {
    if (TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr)
        VyprazdniVyber(*r);
    FSelCount = 0;
    Tlacitka();
}

void TFSelParCisEx::closeEvent(QCloseEvent* e) {
    WriteWindowPlacement(*this, SelParCisExStorage);
    QWidget::closeEvent(e);
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_ENDCMD, 0, CmdVyberCentroidu);
}

bool TFSelParCisEx::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Qt offers an ignored key event to the parents as the same object, and the filter sits on
        // them too. The address alone could be reused by a later event, so time, key and type are
        // compared as well.
        const TSeenKey seen{k, k->timestamp(), k->key(), int(e->type())};
        if (!(seen == FSeenKey)) {
            FSeenKey = seen;
            ForwardMapKey(*k, e->type() == QEvent::KeyPress);
        }
    }
    // The base filter returns false, so the control still receives the key after the map.
    return QWidget::eventFilter(watched, e);
}

} // namespace tarvo
