/*
 * Compares two coordinate lists in a tool window with two pages, one for the conditions and one
 * for the pairs found. Button1Click collects the conditions, lets Srov.Porovnej pair the lists and
 * shows the result; pressed again, it leads back to the conditions. Srov holds the pairs, their
 * ticks and their order, while the model passes its rows to the view, so Obnov has to follow each
 * comparison and each sort. During a run the Status callback lets the program handle events, which
 * is why FBezi and the disabled button guard that time. BindSezSrov installs the function that
 * asks for the second list and opens the window.
 */
#include "pointlists/qt/SezSrov.h"

#include "display/ChybyKrok.h"
#include "display/DGBroker.h"
#include "display/DGData_S.h"
#include "display/DgData.h" // GDM_GDSCLOSED
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SezLst.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace tarvo {

namespace {

QString Qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The decimals are set before the value because setValue rounds to the decimals in force: with the
// spin box's default of two, 0.125 would lose its last digit. A value outside 0 to 10 is clamped.
QDoubleSpinBox* Pole(QWidget* parent, double value) {
    auto* e = new QDoubleSpinBox(parent);
    e->setRange(0, 10);
    e->setDecimals(3);
    e->setSingleStep(0.01);
    e->setValue(value);
    return e;
}

// The layer's source name comes first; a list without a layer falls back to its file name.
std::string Jmeno(const TXyzObj0& s) {
    return s.SezGds() ? s.SezGds()->SourceName() : s.FileName();
}

} // namespace

// One row per pair, read from the pair file when it is drawn.
class TSrovModel : public QAbstractListModel {
public:
    explicit TSrovModel(TSezSrov& s) : FSrov(s) {}
    // The count is the copy taken by Obnov, so for the view it changes within a model reset and
    // not at the moment Srov.Count() changes. The list is flat, hence no rows under a valid
    // parent.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FRows; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // View rows count from 0 and pairs from 1, so view row 0 asks for pair 1.
        return Qs(FSrov.Radek(index.row() + 1));
    }
    void Obnov() {
        beginResetModel();
        FRows = FSrov.Count();
        endResetModel();
    }
    // Redraws a single row after its tick has changed. A full reset would also clear the view's
    // current row.
    void Radek(int row) { emit dataChanged(index(row), index(row)); }

private:
    TSezSrov& FSrov;
    int FRows = 0;
};

TFSrovSez::TFSrovSez(TXyzObj0& Sez1, TXyzObj0& Sez2, std::unique_ptr<TXyzObj0> Sez2Owned, QWidget* Owner)
    : QWidget(Owner, Qt::Tool), Srov(Sez1, Sez2), FSez2Owned(std::move(Sez2Owned)) {
    setObjectName("FSrovSez");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8("Porovnání seznamů souřadnic"));
    setMinimumSize(380, 280);
    auto* lay = new QVBoxLayout(this);
    Lab1 = new QLabel(Qs("1=" + Jmeno(*Srov.Se1)), this);
    Lab2 = new QLabel(Qs("2=" + Jmeno(*Srov.Se2)), this);
    lay->addWidget(Lab1);
    lay->addWidget(Lab2);

    Pages = new QStackedWidget(this);
    Tabs = new QTabWidget;
    auto* cisla = new QWidget;
    new QVBoxLayout(cisla);
    Tabs->addTab(cisla, QString::fromUtf8("Podle čísel bodů"));
    auto* poloha = new QWidget;
    auto* pl = new QHBoxLayout(poloha);
    pl->addWidget(new QLabel(QString::fromUtf8("Poloměr okolí"), poloha));
    edRadius = Pole(poloha, 0.14);
    pl->addWidget(edRadius);
    pl->addStretch();
    Tabs->addTab(poloha, "Podle polohy");
    auto* gad = new QWidget;
    auto* gl = new QVBoxLayout(gad);
    auto* gr = new QHBoxLayout;
    gr->addWidget(new QLabel(QString::fromUtf8("Poloměr okolí"), gad));
    edGadRadius = Pole(gad, 0.23);
    gr->addWidget(edGadRadius);
    gr->addStretch();
    gl->addLayout(gr);
    chbGadVyska = new QCheckBox(QString::fromUtf8("jen body s výškou"), gad);
    chbGadVyska->setChecked(true);
    gl->addWidget(chbGadVyska);
    auto* gz = new QHBoxLayout;
    chbGadOdchylkaZ = new QCheckBox(QString::fromUtf8("max. výšková odchylka"), gad);
    chbGadOdchylkaZ->setChecked(true);
    edGadOdchylkaZ = Pole(gad, 0.33);
    gz->addWidget(chbGadOdchylkaZ);
    gz->addWidget(edGadOdchylkaZ);
    gz->addStretch();
    gl->addLayout(gz);
    Tabs->addTab(gad, "Pro GAD DTM");
    // The tab positions carry meaning: Button1Click reads index 0 as Cisla, 1 as Poloha and the
    // remaining one as Gad. Moving or inserting a tab needs the same change there.
    Tabs->setCurrentIndex(2);
    Pages->addWidget(Tabs);
    connect(chbGadOdchylkaZ, &QCheckBox::toggled, edGadOdchylkaZ, &QWidget::setEnabled);

    auto* vysledky = new QWidget;
    auto* vl = new QVBoxLayout(vysledky);
    vl->setContentsMargins(0, 0, 0, 0);
    QFont mono("Courier New");
    // The header label and the rows share one fixed-pitch font, so that the columns of both line
    // up.
    mono.setStyleHint(QFont::TypeWriter);
    LabHlavicka = new QLabel(vysledky);
    LabHlavicka->setFont(mono);
    vlb = new QListView(vysledky);
    vlb->setFont(mono);
    // All rows have the same height, so the view need not measure each one when there are many
    // pairs.
    vlb->setUniformItemSizes(true);
    FModel = std::make_unique<TSrovModel>(Srov);
    vlb->setModel(FModel.get());
    // Mouse events of an item view arrive at its viewport, so a filter on vlb itself would not see
    // the clicks.
    vlb->viewport()->installEventFilter(this);
    vl->addWidget(LabHlavicka);
    vl->addWidget(vlb, 1);
    Pages->addWidget(vysledky);
    lay->addWidget(Pages, 1);

    PanVysledky = new QWidget(this);
    auto* pr = new QHBoxLayout(PanVysledky);
    pr->setContentsMargins(0, 0, 0, 0);
    cbxDleCisel = new QCheckBox(QString::fromUtf8("Řadit podle čísel bodů"), PanVysledky);
    cbxDleCisel->setToolTip(QString::fromUtf8("Řazení podle polohové odchylky / podle čísla bodu"));
    butVseZrus = new QPushButton("xx ", PanVysledky);
    butVseZrus->setToolTip(QString::fromUtf8("Zruš výběr všech dvojic"));
    butVseVyber = new QPushButton(QString::fromUtf8("✓✓"), PanVysledky);
    butVseVyber->setToolTip(QString::fromUtf8("Vyber všechny dvojice"));
    BitBtn1 = new QPushButton(QString::fromUtf8("Uložit"), PanVysledky);
    BitBtn1->setToolTip(QString::fromUtf8("Uloží vybrané dvojice do TXT souboru"));
    butVyber = new QPushButton(QString::fromUtf8("Výběr do ss"), PanVysledky);
    butVyber->setToolTip(QString::fromUtf8("Vybrat nalezené body v sez. souřadnic"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbxDleCisel, butVseZrus, butVseVyber, BitBtn1, butVyber})
        pr->addWidget(w);
    lay->addWidget(PanVysledky);
    PanVysledky->hide();

    auto* dole = new QHBoxLayout;
    LabStatus = new QLabel(this);
    Button1 = new QPushButton(QString::fromUtf8("&Porovnej seznamy >"), this);
    dole->addWidget(LabStatus, 1);
    dole->addWidget(Button1);
    lay->addLayout(dole);

    // PumpEvents repaints the status text while a comparison is running, but it also lets clicks,
    // closing and bus messages in. Whatever they reach must cope with a half-finished comparison.
    Srov.Status = [this](const std::string& text) {
        LabStatus->setText(Qs(text));
        platform::PumpEvents();
    };
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { Zprava(m); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The signal is clicked and not toggled: Button1Click unticks the box from code, and that must
    // not start a sort. The view stays disabled until Obnov has read the new order.
    connect(cbxDleCisel, &QCheckBox::clicked, this, [this](bool on) {
        vlb->setEnabled(false);
        Srov.Setrid(on);
        Obnov();
    });
    connect(butVseZrus, &QPushButton::clicked, this, [this] {
        // Only the ticks change, not the rows or their order, so a repaint is enough and the model
        // needs no reset.
        Srov.VseOk(false);
        vlb->viewport()->update();
    });
    connect(butVseVyber, &QPushButton::clicked, this, [this] {
        Srov.VseOk(true);
        vlb->viewport()->update();
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Ulozit(); });
    connect(butVyber, &QPushButton::clicked, this, [this] { Srov.VyberDoSs(); });
}

TFSrovSez::~TFSrovSez() {
    // The registered handler captures this window, so it has to be gone before the members it
    // reads are destroyed.
    platform::MessageBus().Unregister(FReceiver);
    Srov.Status = nullptr;
}

// A list's layer that is freed takes the comparison with it: the window keeps no freed list.
void TFSrovSez::Zprava(platform::TMessage& M) {
    if (M.Msg != GDM_GDSCLOSED)
        return;
    // The pointer form of any_cast gives null when the message carries another type, and the
    // message is then ignored.
    const auto* g = std::any_cast<TGDSource*>(&M.LParam);
    if (!g || !*g)
        return;
    for (const TXyzObj0* s : {Srov.Se1, Srov.Se2})
        if (s->SezGds() && static_cast<TGDSource*>(s->SezGds()) == *g) {
            // closeEvent ignores a close while FBezi is set, so the flag has to drop before
            // close() is called.
            FBezi = false;
            close();
            return;
        }
}

// Brings the view in line with Srov after a comparison or a sort and enables it again. With no
// pairs found, no row becomes current.
void TFSrovSez::Obnov() {
    FModel->Obnov();
    LabHlavicka->setText(Qs(Srov.Hlavicka()));
    vlb->setEnabled(true);
    if (Srov.Count() > 0)
        vlb->setCurrentIndex(FModel->index(0));
}

// One button serves both pages, and the current page decides: on page 1 it returns to the
// conditions, which keep their values, and on page 0 it runs the comparison. The fields of all
// tabs are read, whichever mode is chosen.
void TFSrovSez::Button1Click() {
    if (Pages->currentIndex() == 1) {
        Pages->setCurrentIndex(0);
        PanVysledky->hide();
        Button1->setText(QString::fromUtf8("&Porovnej seznamy >"));
        return;
    }
    TSrovPodminky p;
    p.Rezim = Tabs->currentIndex() == 0   ? TSrovRezim::Cisla
              : Tabs->currentIndex() == 1 ? TSrovRezim::Poloha
                                          : TSrovRezim::Gad;
    p.Radius = edRadius->value();
    p.GadRadius = edGadRadius->value();
    p.GadVyska = chbGadVyska->isChecked();
    p.GadOdchylkaZ = chbGadOdchylkaZ->isChecked();
    p.GadOdchylka = edGadOdchylkaZ->value();
    Pages->setCurrentIndex(1);
    FModel->Obnov();
    Button1->setEnabled(false); // no second comparison while this one lets the program breathe
    FBezi = true;
    Srov.Porovnej(p);
    FBezi = false;
    cbxDleCisel->setChecked(false);
    Obnov();
    Button1->setText(QString::fromUtf8("< &Změna podmínek"));
    Button1->setEnabled(true);
    PanVysledky->show();
}

// Splits a row by the pixel X of the click: up to 17 flips the tick, 18 to 115 shows the point of
// list 1, beyond that the point of list 2. A click at X = 60 in row 4 thus shows the first point
// of pair 5. A click below the last row arrives as row -1 and is dropped.
void TFSrovSez::Klik(int32_t Row, int X) {
    if (Row < 0 || Row >= Srov.Count())
        return;
    FSr = Srov.Pair(Row + 1);
    if (X <= 17) {
        Srov.SetOk(Row + 1, !FSr.ok);
        FModel->Radek(Row);
        return;
    }
    TChybyKrok::UkazNaMape(X <= 115 ? FSr.S1.S : FSr.S2.S);
}

void TFSrovSez::closeEvent(QCloseEvent* Event) {
    if (FBezi)
        Event->ignore();
    else
        QWidget::closeEvent(Event);
}

bool TFSrovSez::eventFilter(QObject* Object, QEvent* Event) {
    if (Object == vlb->viewport() && Event->type() == QEvent::MouseButtonRelease) {
        const auto* e = static_cast<QMouseEvent*>(Event);
        Klik(vlb->indexAt(e->position().toPoint()).row(), int(e->position().x()));
    }
    return QWidget::eventFilter(Object, Event);
}

void TFSrovSez::Ulozit() {
    TFileDialogSpec spec;
    spec.Title = "Export porovnání  seznamů souřadnic";
    spec.Filter = "*.txt (*.txt)";
    spec.DefaultExt = "txt";
    spec.FileName = Srov.NavrhZpravy();
    // The directory is taken from the suggested name, so FileName has to be filled in first.
    spec.InitialDir = platform::ExtractFileDir(spec.FileName);
    if (const std::optional<std::string> name = ShellDialogs().SaveFileName(spec)) {
        try {
            Srov.Uloz(*name);
        } catch (const std::exception& e) {
            ShellDialogs().ShowError(e.what());
        }
    }
}

namespace {

// "Porovnat se seznamem": the other open lists and "Jiný soubor…"; the list chosen, or one opened from a
// file (then owned), or none.
TXyzObj0* DruhySeznam(TXyzObj0& l, QWidget* parent, std::unique_ptr<TXyzObj0>& owned) {
    // The box gets its rows in the order of this vector, followed by the file entry, so a row
    // number is also an index here. With two lists, rows 0 and 1 are lists and row 2 is the file.
    std::vector<TXyzObj0*> lists;
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB)
        for (size_t i = 0; i < pom->GDB->GDS_L.size(); ++i)
            if (auto* g = dynamic_cast<TGDSourceS*>(pom->GDB->GDS_L[i]))
                if (auto* s = dynamic_cast<TXyzObj0*>(g->SezObj()); s && s != &l)
                    lists.push_back(s);
    QDialog d(parent);
    d.setWindowTitle("Porovnat se seznamem");
    auto* lay = new QVBoxLayout(&d);
    auto* box = new QListWidget(&d);
    for (TXyzObj0* s : lists)
        box->addItem(Qs(Jmeno(*s)));
    box->addItem(QString::fromUtf8("Jiný soubor…"));
    box->setCurrentRow(0);
    lay->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    lay->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    QObject::connect(box, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    if (ExecDialog(d) != QDialog::Accepted || box->currentRow() < 0)
        return nullptr;
    if (size_t(box->currentRow()) < lists.size())
        return lists[size_t(box->currentRow())];
    TFileDialogSpec spec;
    spec.Title = "Porovnat se seznamem";
    spec.Filter = "Seznam souřadnic (*.XYZ *.XYZ2 *.XY15)";
    spec.InitialDir = platform::ExtractFileDir(l.FileName());
    const std::optional<std::string> name = ShellDialogs().OpenFileName(spec);
    if (!name)
        return nullptr;
    std::string lok;
    uint8_t orez = 0;
    try {
        owned = CreateSezObj(*name, 64, lok, orez, 0, 1, {0, 0});
    } catch (const std::exception&) {
        owned.reset();
    }
    // An exception and a nonzero ErrorInfo end the same way: the list is dropped, so the caller
    // gets null and an empty owner.
    if (!owned || owned->ErrorInfo != 0) {
        owned.reset();
        ShellDialogs().ShowMessage(*name + "\nSoubor není seznam souřadnic");
        return nullptr;
    }
    // The pointer is valid only as long as the caller keeps owned alive.
    return owned.get();
}

} // namespace

void BindSezSrov() {
    SezLstPorts().Porovnani = [](TXyzObj0& l, TFsezLst& w) {
        // Each list window has at most one comparison open; a second request brings it to the
        // front.
        if (w.FSrovSez) {
            w.FSrovSez->raise();
            return;
        }
        std::unique_ptr<TXyzObj0> owned;
        TXyzObj0* druhy = DruhySeznam(l, &w, owned);
        if (!druhy)
            return;
        // Moving owned passes on the ownership and leaves the list where it is, so the reference
        // to druhy stays valid in the window.
        auto* okno = new TFSrovSez(l, *druhy, std::move(owned), &w);
        w.FSrovSez = okno;
        okno->show();
    };
}

} // namespace tarvo
