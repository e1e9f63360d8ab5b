/*
 * Walks the nodes that TLyxUzly finds in the drawing, marks the current one on the map and, in
 * kinds 1 and 2, lets the lines at it be checked; in kind 0 it exports the nodes as cells instead.
 * SetGDS and SetTypUzlu come before Show, because Show builds the worker from both and then
 * searches. A new drawing or any accepted kind drops the worker, so the next Show searches again.
 * Moves between nodes go through JdiNa, which sets FKrok, refreshes the buttons and refills the
 * list. FPrvky runs parallel to the list's rows, and JedeZobraz mutes the list's handlers while
 * code changes its items.
 */
#include "geomplan/qt/LyxUzly.h"

#include "dgn/source/qt/FrSelCel.h" // TFrSelCel0::DraggedCell
#include "dgn/source/qt/SelCell.h"
#include "display/ChybyKrok.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/qt/QtForms.h"      // MakeSpinBox, ReadWindowPlacement, WriteWindowPlacement
#include "geomplan/LyxUzly.h"
#include "geomplan/qt/KmdParam.h" // ZpravaGp
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts
#include "workdrawing/MainPomPort.h"

#include <QAction>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// One section holds both the window's position and the start folder of the library box; under
// another name neither stored value would be found.
constexpr const char* UzlyStorage = "UzlyKresby\\";
constexpr const char* CelDir = "CelDir";

QString QUzel(const std::string& s) {
    return QString::fromStdString(s);
}

// The cell name: at most six characters, a cell dragged from the picker's list drops its name.
class TBunkaEdit : public QLineEdit {
public:
    explicit TBunkaEdit(QWidget* parent) : QLineEdit(parent) {
        setMaxLength(6);
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override {
        if (TFrSelCel0::DragSource(e->mimeData()))
            e->acceptProposedAction();
        else
            QLineEdit::dragEnterEvent(e);
    }
    void dropEvent(QDropEvent* e) override {
        if (!TFrSelCel0::DragSource(e->mimeData()))
            return QLineEdit::dropEvent(e);
        // The changed text emits textChanged, so a drop updates the "Uložit" button through
        // PovolUlozit just as typing does.
        setText(QUzel(TFrSelCel0::DraggedCell(e->mimeData())).left(6));
        e->acceptProposedAction();
    }
};

// A height of the client area at the default 96 pixels per inch, scaled to the screen.
int VyskaUzlu(int px) {
    // At 120 pixels per inch a height of 88 gives 110 and 134 gives 167, the fraction being cut
    // off. Without a primary screen the height stays as given.
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? int(px * s->logicalDotsPerInch() / 96.0) : px;
}

} // namespace

TFLyxUzly::TFLyxUzly() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FLyxUzly");
    setWindowTitle(QString::fromUtf8("Uzly kresby"));
    auto* top = new QVBoxLayout(this);
    // The pages are numbered in the order they are added: 0 is the walk through the nodes, 1 the
    // DGN export. The setCurrentIndex calls rely on that order.
    Stranky = new QStackedWidget(this);
    top->addWidget(Stranky);

    auto* zakl = new QWidget(Stranky);
    auto* zl = new QVBoxLayout(zakl);
    auto* nav = new QHBoxLayout;
    stPozErr = new QLabel(zakl);
    nav->addWidget(stPozErr);
    // Each call appends its button to the row at once, so the order of the calls is the order on
    // the screen.
    const auto tlacitko = [&](const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), zakl);
        nav->addWidget(b);
        return b;
    };
    btPrvni = tlacitko("První uzel");
    btPred = tlacitko("Předchozí uzel");
    btDalsi = tlacitko("Další uzel");
    btPosl = tlacitko("Poslední uzel");
    // The range stays at 0 to 0 until Navigace takes the limits from FKrok.
    edAerrInd = MakeSpinBox(zakl, 0, 0, 0);
    nav->addWidget(edAerrInd);
    btJdi = tlacitko("Jdi");
    zl->addLayout(nav);
    auto* dole = new QHBoxLayout;
    LabKec = new QLabel(zakl);
    dole->addWidget(LabKec, 1);
    btDgn = new QPushButton(QString::fromUtf8("Export do Dgn"), zakl);
    dole->addWidget(btDgn);
    zl->addLayout(dole);
    ChList = new QListWidget(zakl);
    // With this policy Qt builds the context menu from the list's own actions, so adding the two
    // actions below is enough.
    ChList->setContextMenuPolicy(Qt::ActionsContextMenu);
    pmOznacVse = new QAction(QString::fromUtf8("&Označ vše"), ChList);
    pmZrus = new QAction(QString::fromUtf8("&Zruš označení"), ChList);
    ChList->addAction(pmOznacVse);
    ChList->addAction(pmZrus);
    zl->addWidget(ChList);
    Stranky->addWidget(zakl);

    auto* dgn = new QWidget(Stranky);
    auto* form = new QFormLayout(dgn);
    auto* knih = new QHBoxLayout;
    edKnihovna = new QLineEdit(dgn);
    auto* btKnih = new QPushButton("...", dgn);
    knih->addWidget(edKnihovna);
    knih->addWidget(btKnih);
    form->addRow(QString::fromUtf8("&Knihovna buněk (CELL)"), knih);
    edBunka = new TBunkaEdit(dgn);
    form->addRow(QString::fromUtf8("&Buňka"), edBunka);
    edVelikost = new QDoubleSpinBox(dgn);
    edVelikost->setDecimals(4);
    edVelikost->setRange(0.0001, 10000);
    edVelikost->setValue(1);
    form->addRow(QString::fromUtf8("V&elikost"), edVelikost);
    edVrstva = MakeSpinBox(dgn, 1, 63, 63);
    form->addRow(QString::fromUtf8("&Vrstva"), edVrstva);
    edBarva = MakeSpinBox(dgn, 0, 255, 0);
    form->addRow(QString::fromUtf8("B&arva"), edBarva);
    edStyl = MakeSpinBox(dgn, 0, 7, 0);
    form->addRow(QString::fromUtf8("&Styl"), edStyl);
    edSila = MakeSpinBox(dgn, 0, 31, 0);
    form->addRow(QString::fromUtf8("Sí&la"), edSila);
    btNahled = new QPushButton(QString::fromUtf8("&Zobraz náhled buněk"), dgn);
    btUlozit = new QPushButton(QString::fromUtf8("Uložit"), dgn);
    form->addRow(btNahled, btUlozit);
    Stranky->addWidget(dgn);

    connect(btPrvni, &QPushButton::clicked, this, [this] { JdiNa(0); });
    connect(btPred, &QPushButton::clicked, this, [this] { JdiNa(FKrok.Pozice() - 1); });
    connect(btDalsi, &QPushButton::clicked, this, [this] { JdiNa(FKrok.Pozice() + 1); });
    connect(btPosl, &QPushButton::clicked, this, [this] { JdiNa(FKrok.Pocet() - 1); });
    // The box counts from 1 and the positions from 0, so 5 in the box asks for position 4.
    connect(btJdi, &QPushButton::clicked, this, [this] { JdiNa(edAerrInd->value() - 1); });
    edAerrInd->setKeyboardTracking(false); // typed numbers go on Enter, not digit by digit
    connect(edAerrInd, &QSpinBox::valueChanged, this, [this](int v) { JdiNa(v - 1); });
    connect(btDgn, &QPushButton::clicked, this, [this] {
        Stranky->setCurrentIndex(1);
        resize(width(), VyskaUzlu(132));
    });
    connect(ChList, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) { Zaskrtnuti(i); });
    connect(ChList, &QListWidget::currentRowChanged, this, [this](int row) { Zvyrazni(row); });
    for (QAction* a : {pmOznacVse, pmZrus})
        connect(a, &QAction::triggered, this, [this, a] {
            // JdiNa on the unchanged position refills the list, which is how the new check marks
            // become visible after the bulk change.
            if (FUzly && FKrok.Pozice() >= 0) {
                FUzly->OznacVse(FKrok.Pozice(), a == pmOznacVse);
                JdiNa(FKrok.Pozice());
            }
        });
    connect(btKnih, &QPushButton::clicked, this, [this] {
        // When no file comes back the path in the box stays as it was.
        if (const auto f = ChooseCellLibrary("Popis přiřazení značek  ke kódům", edKnihovna->text().toStdString(), FCelDir))
            edKnihovna->setText(QUzel(*f));
    });
    // This also runs for each character typed, so incomplete paths reach ReloadCellLibrary as
    // well.
    connect(edKnihovna, &QLineEdit::textChanged, this, [this] {
        PovolUlozit();
        ReloadCellLibrary(edKnihovna->text().toStdString());
    });
    connect(edBunka, &QLineEdit::textChanged, this, [this] { PovolUlozit(); });
    connect(btNahled, &QPushButton::clicked, this, [this] { Nahled(); });
    connect(btUlozit, &QPushButton::clicked, this, [this] { Uloz(); });
    ReadWindowPlacement(*this, UzlyStorage, {fpLocation}, [this](const platform::TMemIniFile& f) {
        FCelDir = f.ReadString(UzlyStorage, CelDir, "");
    });
    // Both calls set the buttons for the empty start: no library and no cell name entered, and no
    // nodes walked yet.
    PovolUlozit();
    Navigace();
}

TFLyxUzly::~TFLyxUzly() {
    TChybyKrok::NicNaMape();
}

// The worker holds on to the drawing it was built for, so another drawing invalidates it. Setting
// the same drawing again keeps the nodes found and the position reached.
void TFLyxUzly::SetGDS(TGdsPoly* drawing) {
    if (drawing != FGds)
        FUzly.reset();
    FGds = drawing;
}

// A null pointer or another window's drawing is ignored. For its own drawing the window closes,
// and closeEvent then clears FGds.
void TFLyxUzly::ReleaseGds(TGdsPoly* drawing) {
    if (drawing && drawing == FGds)
        close();
}

// A kind outside 0 to 2 leaves everything as it was, which also keeps the index into the titles
// valid. The worker goes even when the kind is the same, so the next Show searches afresh. The
// list belongs to kinds 1 and 2 and the export to kind 0, hence the two heights.
void TFLyxUzly::SetTypUzlu(int32_t kind) {
    if (kind < 0 || kind > 2)
        return;
    FTyp = kind;
    FUzly.reset();
    static const char* const Titulky[] = {"Uzly kresby", "Body jen pro díly GP", "Body nové kresby vyloucene z VFK"};
    setWindowTitle(QString::fromUtf8(Titulky[kind]));
    ChList->setVisible(kind != 0);
    btDgn->setVisible(kind == 0);
    Stranky->setCurrentIndex(0);
    resize(width(), VyskaUzlu(kind == 0 ? 88 : 134));
}

// With a worker already present this only brings the window to the front; the nodes are not
// searched again and the position stays.
void TFLyxUzly::Show() {
    show();
    raise();
    if (!FGds || !FGds->Repos() || FUzly)
        return;
    FUzly = std::make_unique<TLyxUzly>(*FGds, FTyp);
    LabKec->clear();
    try {
        // It is local to the try block, so it is destroyed before the handler below shows its
        // message.
        const THourGlass cekej;
        bool zrusit = false;
        // An empty question means there is nothing to ask, and zrusit stays false. It also stays
        // false when no dialogs are registered.
        if (const std::string dotaz = FUzly->Dotaz(); !dotaz.empty()) {
            TWorkGdsDialogs* d = WorkGdsPorts().Dialogs;
            zrusit = d && d->YesNo("Dotaz", dotaz);
            LabKec->setText(QUzel(FUzly->Legenda()));
        }
        // The walk is emptied before the search, so when NajdiUzly throws, the buttons offer no
        // nodes of a worker that the handler has dropped.
        FKrok.SetPocet(0);
        Navigace();
        FUzly->NajdiUzly(zrusit);
    } catch (const platform::Exception& e) {
        // The next start finds the nodes again.
        FUzly.reset();
        ZpravaGp(e.what());
        return;
    }
    FKrok.SetPocet(int32_t(FUzly->Uzly().size()));
    JdiNa(0);
}

// FKrok decides which moves are possible; this only copies its answer to the controls. It has to
// follow each change of the count or the position, as in Show and JdiNa.
void TFLyxUzly::Navigace() {
    const TChybyNavigace n = FKrok.Navigace();
    btPrvni->setEnabled(n.Prvni);
    btPred->setEnabled(n.Predchozi);
    btDalsi->setEnabled(n.Dalsi);
    btPosl->setEnabled(n.Posledni);
    edAerrInd->setEnabled(n.Cislo);
    btJdi->setEnabled(n.Cislo);
    btDgn->setEnabled(FKrok.Pocet() > 0);
    // Without the blocker, setRange or setValue could emit valueChanged and call JdiNa again from
    // inside JdiNa.
    const QSignalBlocker b(edAerrInd);
    edAerrInd->setRange(n.Min, n.Max);
    edAerrInd->setValue(FKrok.Pozice() + 1);
    stPozErr->setText(QUzel(FKrok.Text()));
}

// The position asked for may lie outside the nodes, for example -1 from "Předchozí uzel". The code
// therefore reads the position back from FKrok and does not use i as an index.
void TFLyxUzly::JdiNa(int32_t i) {
    FKrok.Na(i);
    Navigace();
    // A negative position means no node is current; returning here keeps it from becoming an index
    // into Uzly().
    if (FKrok.Pozice() < 0) {
        ChList->clear();
        return;
    }
    TObjSelect o;
    o.Source = FGds->GdsHandle();
    // Ukaz puts an element number here. A node has none, so -1 goes with the node's point in P[0],
    // and P[1] is left undefined.
    o.Data.IDO4 = -1;
    o.Data.P[0] = FUzly->Uzly()[size_t(FKrok.Pozice())].P;
    o.Data.P[1] = UndefDPoint;
    o.Data.KK.K_O = 8;
    TChybyKrok::UkazNaMape(o);
    if (FTyp != 0)
        NaplnSeznam();
}

// Clearing the list and setting check states emit the same signals as the user's clicks. With
// JedeZobraz set, Zaskrtnuti and Zvyrazni ignore them; otherwise filling the list would write the
// states back through Nastav. FPrvky is emptied and filled together with the list, so row n always
// belongs to FPrvky[n].
void TFLyxUzly::NaplnSeznam() {
    JedeZobraz = true;
    ChList->clear();
    FPrvky.clear();
    if (FZvyraznen >= 0)
        Ukaz(FZvyraznen, false); // the last node's line lit no more
    FZvyraznen = -1;
    std::string cb;
    TAbstractRepos& r = *FGds->Repos();
    for (const TPrvekUzlu& p : FUzly->Prvky(FKrok.Pozice(), cb)) {
        TFeatureRec f;
        // A line whose feature is not found is still listed, only with an empty hint.
        const std::string hint = r.LFeaM && r.LFeaM->GetFeat(p.Idf, f) ? AnsiToUtf8(f.Hint.Str()) : std::string();
        // A starred element 125 with the hint "Plot" reads "* 125 Plot"; without the star a space
        // takes its place.
        auto* item = new QListWidgetItem(QUzel(platform::Format("%s %d %s", {std::string(p.Hvezda ? "*" : " "), p.ElInd, hint})), ChList);
        // Qt draws a check box only once a check state is set, so a line without a vertex at the
        // node shows none.
        if (p.MaVrchol) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(p.Oznacen ? Qt::Checked : Qt::Unchecked);
        }
        FPrvky.push_back(p.ElInd);
    }
    // Prvky fills cb during the call in the loop's head, so it is ready here. The title set by
    // SetTypUzlu is replaced until the kind is set again.
    setWindowTitle(QUzel("cb=" + cb));
    JedeZobraz = false;
}

// Runs for each itemChanged, so it first filters out the changes made by code. Nastav gets the
// element number from FPrvky, not the row.
void TFLyxUzly::Zaskrtnuti(QListWidgetItem* item) {
    const int32_t uzel = FKrok.Pozice();
    if (JedeZobraz || !FUzly || uzel < 0)
        return;
    const int row = ChList->row(item);
    const bool on = item->checkState() == Qt::Checked;
    if (row >= 0 && size_t(row) < FPrvky.size() && !FUzly->Nastav(uzel, FPrvky[size_t(row)], on)) {
        // No vertex at the node: the line keeps its state.
        JedeZobraz = true;
        // Setting the state emits itemChanged again; without the flag this would call Nastav a
        // second time with the opposite value.
        item->setCheckState(on ? Qt::Unchecked : Qt::Checked);
        JedeZobraz = false;
    }
}

// The element is addressed by its number alone; mode 2 draws it lit and mode 0 returns it to
// normal.
void TFLyxUzly::Ukaz(int32_t elInd, bool podsvit) {
    TObjSelect o;
    o.Source = FGds->GdsHandle();
    o.Data.IDO4 = elInd;
    FGds->DrawSelObj(o, podsvit ? 2 : 0);
}

// At most one line is lit: the previous one is put out before the new number is stored. Row -1,
// which Qt sends when no row is current, changes nothing and leaves the last line lit.
void TFLyxUzly::Zvyrazni(int32_t row) {
    if (JedeZobraz || !FGds || row < 0 || size_t(row) >= FPrvky.size())
        return;
    if (FZvyraznen >= 0)
        Ukaz(FZvyraznen, false);
    FZvyraznen = FPrvky[size_t(row)];
    Ukaz(FZvyraznen, true);
    // Handlers may run inside this call, so FZvyraznen already holds the new element by now.
    platform::MessageBus().processPendingMessages();
}

// The preview needs just a library, the export a library and a cell name. Only empty text is
// tested here, not whether the file or the cell exists.
void TFLyxUzly::PovolUlozit() {
    const bool knihovna = !edKnihovna->text().isEmpty();
    btUlozit->setEnabled(knihovna && !edBunka->text().isEmpty());
    btNahled->setEnabled(knihovna);
}

void TFLyxUzly::Nahled() {
    ShowCellLibrary(this, edKnihovna->text().toStdString());
}

// Needs the worker made by Show. Leaving the dialog without a file ends here, before anything is
// exported.
void TFLyxUzly::Uloz() {
    TWorkGdsDialogs* d = WorkGdsPorts().Dialogs;
    if (!FUzly || !d)
        return;
    std::string seed, file;
    if (!d->ZvolDgn(DataSubDir(""), seed, file, {}) || file.empty())
        return;
    MainPomPort().PisStatus("Výstup do " + file);
    TLyxUzly::TBunka b;
    b.Knihovna = edKnihovna->text().toStdString();
    b.Nazev = edBunka->text().toStdString();
    b.Velikost = edVelikost->value();
    b.Vrstva = edVrstva->value();
    b.Barva = edBarva->value();
    b.Styl = edStyl->value();
    b.Sila = edSila->value();
    // A failed export ends in a message; the window, the nodes and the values entered stay for
    // another attempt.
    try {
        const THourGlass cekej;
        FUzly->ExportDgn(file, b);
    } catch (const std::exception& e) {
        ZpravaGp(e.what());
    }
}

// The order matters: Ukaz needs FGds to put out the lit line, so the pointer is cleared after it,
// and the window is given up for freeing last.
void TFLyxUzly::closeEvent(QCloseEvent* e) {
    WriteWindowPlacement(*this, UzlyStorage, [this](platform::TMemIniFile& f) {
        const std::string dir = platform::ExtractFilePath(edKnihovna->text().toStdString());
        // With no folder in the box nothing is written, so an empty path does not replace a folder
        // stored earlier.
        if (!dir.empty())
            f.WriteString(UzlyStorage, CelDir, dir);
    });
    QWidget::closeEvent(e);
    if (FZvyraznen >= 0 && FGds)
        Ukaz(FZvyraznen, false);
    FGds = nullptr;
    WorkFreeWindowOnce(FFreeing, TWinClass::TFLyxUzly);
}

} // namespace tarvo
