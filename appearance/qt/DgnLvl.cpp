/*
 * Builds and runs the window in which the level settings of a drawing or a register set are edited
 * on a working copy, Stav. EditDgnLvl creates the window, hands it the caller's values through
 * Nastav, shows it and waits; on being shown, the window fills its controls by Ukaz. While it is
 * open the radio buttons, priority boxes and one-colour edits write straight into Stav, and Rezim
 * fits the visible controls to the chosen mode. Ok gathers the remaining controls, sets BylOK and
 * closes. The caller's values are overwritten at the very end, after OK and a real change.
 */
#include "appearance/qt/DgnLvl.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "appearance/qt/DgnVzhle.h"    // NastavVzhledDgn
#include "appearance/qt/SelVGds.h"     // TDgnLvlGrid
#include "dgn/source/DgnGds.h"         // TGdsDgn
#include "display/DGBroker.h"          // TPassHold
#include "foundation/qt/QtForms.h"     // Radios, ReadWindowPlacement, MakeSpinBox
#include "foundation/qt/QtLoops.h"     // ExecMenu
#include "platform/Path.h"             // ExtractFileName
#include "shell/ShellLoop.h"           // ShellWaitUntil

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

namespace tarvo {

namespace {

constexpr const char* DgnLvlSekce = "DgnLvl";

QString DgnTx(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

// The two handlers call each other, and the circle stops because a QSpinBox set to the value it
// already has emits nothing. While a number is being typed the edit has the focus, so the button
// does not write back over it; entering the button with the mouse takes the focus away, and a
// colour picked there reaches the edit.
void SpojBarvu(QSpinBox* edit, TColButton* button, const TColorTable256* colors) {
    button->SetColPtr(colors);
    button->setFixedSize(20, 20);
    QObject::connect(edit, &QSpinBox::valueChanged, button,
                     [button](int v) { button->SetColorIndex(uint8_t(v)); });
    button->OnChange = [edit, button] {
        if (!edit->hasFocus())
            edit->setValue(button->ColorIndex());
    };
    button->OnMouseEnter = [button] { button->setFocus(); };
}

// The window

TFDgnLvl::TFDgnLvl() {
    setObjectName("FDgnLvl");
    setWindowFlag(Qt::Tool);
    auto* l = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    l->addWidget(Pages);

    PgZapnute = new QWidget(Pages);
    GridZap = new TDgnLvlGrid(PgZapnute);
    (new QVBoxLayout(PgZapnute))->addWidget(GridZap, 0, Qt::AlignCenter);
    Pages->addTab(PgZapnute, DgnTx("&Zapnuté"));
    PgPouzite = new QWidget(Pages);
    GridPouz = new TDgnLvlGrid(PgPouzite);
    GridPouz->setAttribute(Qt::WA_TransparentForMouseEvents);
    GridPouz->setFocusPolicy(Qt::NoFocus);
    (new QVBoxLayout(PgPouzite))->addWidget(GridPouz, 0, Qt::AlignCenter);
    Pages->addTab(PgPouzite, DgnTx("&Použité"));

    // "&Vzhled": the symbology of the levels, what takes priority, and the values to set.
    PgVzhled = new QWidget(Pages);
    auto* v = new QHBoxLayout(PgVzhled);
    Symb = new QTableWidget(DgnLvlVrstvy, 4, PgVzhled);
    Symb->setHorizontalHeaderLabels({DgnTx("Vrstva"), DgnTx("Barva"), DgnTx("Typ"), DgnTx("Síla")});
    Symb->verticalHeader()->hide();
    Symb->setSelectionBehavior(QAbstractItemView::SelectRows);
    Symb->setSelectionMode(QAbstractItemView::MultiSelection);
    Symb->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Symb->setStyleSheet("QTableWidget::item:selected { background: gray; color: white; }");
    Symb->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Symb, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu m;
        m.addAction(DgnTx("Vyber vše"), Symb, &QTableWidget::selectAll);
        m.addAction(DgnTx("Zruš výběr"), Symb, &QTableWidget::clearSelection);
        ExecMenu(m, Symb->viewport()->mapToGlobal(at));
    });
    v->addWidget(Symb);
    auto* prava = new QVBoxLayout;
    auto* pr = new QGroupBox(DgnTx("Priorita"), PgVzhled);
    auto* prl = new QVBoxLayout(pr);
    // Each row holds a reference to a member pointer, so the loop below creates the box in the
    // member itself. The bits are those Ukaz reads from Stat: 4 for Barva, 1 for Typ, 2 for Síla.
    const struct {
        QCheckBox*& box;
        const char* caption;
        uint16_t bit;
    } priority[] = {{CbPrBarva, "B&arva", 4}, {CbPrTyp, "T&yp", 1}, {CbPrSila, "Sí&la", 2}};
    for (const auto& p : priority) {
        p.box = new QCheckBox(DgnTx(p.caption), pr);
        prl->addWidget(p.box);
        // Copied because the table is local to the constructor, while the handler lives as long as
        // the box.
        const uint16_t bit = p.bit;
        connect(p.box, &QCheckBox::toggled, this, [this, bit](bool on) {
            // The other bits are kept: unticking B&arva at Stat 5 gives 5 & ~4 = 1.
            Stav.Flvl.Stat = on ? uint16_t(Stav.Flvl.Stat | bit) : uint16_t(Stav.Flvl.Stat & ~bit);
        });
    }
    prava->addWidget(pr);
    auto* na = new QGroupBox(DgnTx("Nastavení"), PgVzhled);
    auto* nal = new QGridLayout(na);
    CbBarva = new QCheckBox(DgnTx("&Barva"), na);
    CbTyp = new QCheckBox(DgnTx("&Typ"), na);
    CbSila = new QCheckBox(DgnTx("&Síla"), na);
    EdBarva = MakeSpinBox(na, 0, 254, 0);
    EdTyp = MakeSpinBox(na, 0, 7, 0);
    EdSila = MakeSpinBox(na, 0, 15, 0);
    BtnBarva = new TColButton(na);
    SpojBarvu(EdBarva, BtnBarva, &MapColor);
    nal->addWidget(CbBarva, 0, 0);
    nal->addWidget(EdBarva, 0, 1);
    nal->addWidget(BtnBarva, 0, 2);
    nal->addWidget(CbTyp, 1, 0);
    nal->addWidget(EdTyp, 1, 1);
    nal->addWidget(CbSila, 2, 0);
    nal->addWidget(EdSila, 2, 1);
    BtnNastavit = new QPushButton(DgnTx("&Nastavit"), na);
    nal->addWidget(BtnNastavit, 3, 0, 1, 3);
    // An unticked value is hidden, its caption grey.
    for (auto [box, edit] : {std::pair{CbBarva, EdBarva}, {CbTyp, EdTyp}, {CbSila, EdSila}}) {
        const auto show = [box, edit, this](bool on) {
            edit->setVisible(on);
            if (edit == EdBarva)
                BtnBarva->setVisible(on);
            QPalette p = box->palette();
            p.setColor(QPalette::WindowText, on ? palette().color(QPalette::WindowText) : Qt::gray);
            box->setPalette(p);
        };
        connect(box, &QCheckBox::toggled, this, show);
        show(false);
    }
    connect(BtnNastavit, &QPushButton::clicked, this, [this] { Nastavit(); });
    prava->addWidget(na);
    CbVzhledVrstev = new QCheckBox(DgnTx("&Používat vzhled vrstev"), PgVzhled);
    // Listens to clicked, not toggled: Rezim sets this box by setChecked, which emits no clicked,
    // so only the user's own click gets here. Rezim then receives the mode Stav holds after the
    // change.
    connect(CbVzhledVrstev, &QCheckBox::clicked, this, [this](bool on) {
        Stav.SetVzhledVrstev(on);
        Rezim(Stav.Flvl.FeatMode);
    });
    prava->addWidget(CbVzhledVrstev);
    prava->addStretch();
    v->addLayout(prava);
    Pages->addTab(PgVzhled, DgnTx("&Vzhled"));

    // "&Uživatel": the appearance mode and what each mode offers.
    PgUzivatel = new QWidget(Pages);
    auto* u = new QVBoxLayout(PgUzivatel);
    u->addWidget(Radios(
        PgUzivatel, "Vzhled elementů výkresu",
        {"Dle výkresu", "Vzhled vrstev", "Jedna barva", "Vlastní vzhled", "Vlastní vzhled+jedna barva"},
        RgFeatMode));
    connect(RgFeatMode, &QButtonGroup::idClicked, this, [this](int id) { Rezim(id); });
    auto* one = new QGridLayout;
    EdOne1 = MakeSpinBox(PgUzivatel, 0, 254, 0);
    EdOne2 = MakeSpinBox(PgUzivatel, 0, 254, 0);
    BtnOne1 = new TColButton(PgUzivatel);
    BtnOne2 = new TColButton(PgUzivatel);
    one->addWidget(EdOne1, 0, 0);
    one->addWidget(BtnOne1, 0, 1);
    one->addWidget(EdOne2, 1, 0);
    one->addWidget(BtnOne2, 1, 1);
    for (auto [edit, button] : {std::pair{EdOne1, BtnOne1}, {EdOne2, BtnOne2}}) {
        SpojBarvu(edit, button, &MapColor);
        // Both edits write the single OneColor; Rezim shows the first pair in mode 2 and the
        // second in mode 4.
        connect(edit, &QSpinBox::valueChanged, this, [this](int c) { Stav.Flvl.OneColor = uint8_t(c); });
    }
    u->addLayout(one);
    BtnVzhled = new QPushButton(DgnTx("Nastavení vzhledu"), PgUzivatel);
    connect(BtnVzhled, &QPushButton::clicked, this, [this] { NastavVzhledDgn(FGDS); });
    u->addWidget(BtnVzhled);
    u->addStretch();
    Pages->addTab(PgUzivatel, DgnTx("&Uživatel"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel("1:", this));
    EdScale = new QSpinBox(this);
    EdScale->setRange(1, 10000000);
    EdScale->setValue(1000);
    bar->addWidget(EdScale);
    CbCP852 = new QCheckBox(DgnTx("DOS CP852"), this);
    CbCP852->setToolTip(DgnTx("Texty v čestině pro DOS"));
    CbFill = new QCheckBox(DgnTx("Vypňovat"), this);
    BtnOK = new QPushButton("OK", this);
    bar->addWidget(CbCP852);
    bar->addWidget(CbFill);
    bar->addStretch();
    bar->addWidget(BtnOK);
    l->addLayout(bar);
    connect(BtnOK, &QPushButton::clicked, this, [this] { Ok(); });
    resize(244, 223);
    ReadWindowPlacement(*this, DgnLvlSekce, {});
}

void TFDgnLvl::Nastav(TGDSource* gds, const TDgnParLvl& par, double scale, const std::string& name,
                      const std::array<int32_t, 64>& lvlArr, const TColorTable256& colors) {
    FGDS = gds;
    // Null for a source of another kind and for no source at all; Stav then starts without an
    // appearance list.
    auto* dgn = dynamic_cast<TGdsDgn*>(gds);
    // The scale as the box can show it: a change is a change of that.
    EdScale->setValue(int(std::clamp(scale, 1.0, 1e7)));
    // The starting scale is read back from the box, not taken from the argument: 2500.7 starts as
    // 2500, and 0.4 is raised to 1.
    Stav.Start(par, EdScale->value(), lvlArr, dgn ? &dgn->DgnF() : nullptr);
    // Assigned in place, because the colour buttons were given the member's address in the
    // constructor, before the colours were known.
    MapColor = colors;
    Filename = name;
}

void TFDgnLvl::showEvent(QShowEvent* e) {
    Ukaz();
    QDialog::showEvent(e);
}

void TFDgnLvl::Ukaz() {
    const TDgnParLvl& f = Stav.Flvl;
    Pages->setCurrentIndex(0);
    setWindowTitle(DgnTx("Vrstvy-") + QString::fromStdString(platform::ExtractFileName(Filename)));
    // f is the live record that the handlers of these controls write to. EdOne1 stops at 254, so a
    // OneColor of 255 would come back from it as 254; with the signals blocked the record keeps
    // 255.
    const QSignalBlocker b1(CbPrTyp), b2(CbPrSila), b3(CbPrBarva), b4(EdOne1), b5(EdOne2);
    CbPrTyp->setChecked(f.Stat & 1);
    CbPrSila->setChecked(f.Stat & 2);
    CbPrBarva->setChecked(f.Stat & 4);
    CbVzhledVrstev->setChecked(f.Stat & DgnStatVzhledVrstev);
    CbFill->setChecked(f.JeFill != 0);
    for (auto [edit, button] : {std::pair{EdOne1, BtnOne1}, {EdOne2, BtnOne2}}) {
        edit->setValue(f.OneColor);
        // The blocked edit does not tell its button, so the button is set here.
        button->SetColorIndex(f.OneColor);
    }
    CbCP852->setChecked(f.CP852 != 0);
    GridZap->SetLevels(DgnLvlBity(f));
    GridPouz->SetLevels(Stav.Pouzite());
    PisSymb();
    // Comes last, because it sets CbVzhledVrstev by the mode, over what Stat gave above.
    Rezim(f.FeatMode);
}

void TFDgnLvl::PisSymb() {
    for (int32_t i = 0; i < DgnLvlVrstvy; ++i) {
        // Row i is level i + 1, and the 16-bit word of the level holds all three values. setItem
        // deletes the item it replaces, so the table can be rewritten repeatedly.
        const uint16_t s = Stav.Flvl.Sym[size_t(i)];
        const int values[] = {i + 1, DgnSymBarva(s), DgnSymTyp(s), DgnSymSila(s)};
        for (int c = 0; c < 4; ++c)
            Symb->setItem(i, c, new QTableWidgetItem(QString::number(values[c])));
    }
}

void TFDgnLvl::Nastavit() {
    TDgnSymNastav n;
    if (CbBarva->isChecked())
        n.Barva = EdBarva->value();
    if (CbTyp->isChecked())
        n.Typ = EdTyp->value();
    if (CbSila->isChecked())
        n.Sila = EdSila->value();
    if (!n.Barva && !n.Typ && !n.Sila)
        return;
    std::vector<int32_t> lvls;
    // Whole rows are selected, so a selected level comes once; rows 0 and 4 give levels 1 and 5.
    for (const QModelIndex& i : Symb->selectionModel()->selectedRows())
        lvls.push_back(i.row() + 1);
    Stav.Nastavit(lvls, n);
    PisSymb();
}

void TFDgnLvl::Rezim(int mode) {
    // A call made while the handler is already running is dropped, so setting the controls below
    // cannot start it again.
    if (FJeRezim)
        return;
    FJeRezim = true;
    Stav.SetRezim(mode);
    // Read back from Stav instead of using the argument, so the controls follow the mode the state
    // really holds.
    const int m = Stav.Flvl.FeatMode;
    if (QAbstractButton* b = RgFeatMode->button(m))
        b->setChecked(true);
    CbVzhledVrstev->setChecked(m == 1);
    Pages->setTabVisible(Pages->indexOf(PgVzhled), m == 1);
    EdOne1->setVisible(m == 2);
    BtnOne1->setVisible(m == 2);
    EdOne2->setVisible(m == 4);
    BtnOne2->setVisible(m == 4);
    // Needs mode 3 or 4 and a DGN drawing; with FGDS null the cast gives null too and the button
    // stays off.
    BtnVzhled->setEnabled((m == 3 || m == 4) && dynamic_cast<TGdsDgn*>(FGDS));
    FJeRezim = false;
}

void TFDgnLvl::Ok() {
    Stav.Flvl.JeFill = CbFill->isChecked() ? 1 : 0;
    Stav.Flvl.CP852 = CbCP852->isChecked() ? 1 : 0;
    DgnLvlZBitu(Stav.Flvl, GridZap->Levels());
    // Pressing OK with the Použité page in front has a meaning of its own. This must follow the
    // line above, which would otherwise write the grid's levels over its result.
    if (Pages->currentWidget() == PgPouzite)
        Stav.PouzePouzite();
    BylOK = true;
    close();
}

void TFDgnLvl::closeEvent(QCloseEvent* e) {
    WriteWindowPlacement(*this, DgnLvlSekce);
    QDialog::closeEvent(e);
}

bool EditDgnLvl(TGDSource* gds, TDgnParLvl& par, double& scale, const std::string& name,
                const std::array<int32_t, 64>& lvlArr, const TColorTable256& colors) {
    // Empty without a source. Declared first, it is released last, after the window has been
    // deleted and gds asked whether it is leaving.
    std::optional<TPassHold<TGDSource>> hold;
    if (gds)
        hold.emplace(*gds);
    // The pointer turns null if the window is destroyed during the wait, which also ends the wait
    // and gives no result.
    QPointer<TFDgnLvl> w = new TFDgnLvl;
    w->Nastav(gds, par, scale, name, lvlArr, colors);
    w->show();
    ShellWaitUntil([&] { return !w || !w->isVisible(); });
    if (!w)
        return false;
    const std::unique_ptr<TFDgnLvl> own(w.data());
    // A drawing freed while the window was open takes nothing.
    if (gds && gds->Leaving())
        return false;
    const double s = own->EdScale->value();
    if (!own->BylOK || !own->Stav.Zmena(s))
        return false;
    par = own->Stav.Flvl;
    // A caller's 2500.7 was shown as 2500, so a change of the levels alone must not cut it to
    // 2500.
    if (s != own->Stav.Meritko0())
        scale = s;
    return true;
}

bool EditDgnLvlZdroje(TGdsDgn& gds, TDgnParLvl& par, double& scale, const std::string& name,
                      const std::array<int32_t, 64>& lvlArr, const TColorTable256& colors) {
    return EditDgnLvl(&gds, par, scale, name, lvlArr, colors);
}

bool EditDgnLvlRegistru(TDgnParLvl& par, double& scale, const std::string& name,
                        const std::array<int32_t, 64>& lvlArr, const TColorTable256& colors) {
    return EditDgnLvl(nullptr, par, scale, name, lvlArr, colors);
}

} // namespace tarvo
