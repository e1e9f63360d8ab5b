/*
 * Runs a two-page import window that reads survey points from text, DBF, another coordinate list
 * or CSV into the caller's list. Showing the window posts a message that opens the input; Dale
 * then copies the widgets into the import's options, starts the analysis that fits the current tab
 * and turns to the second page. When the analysis reports its end, Post2 searches for near points
 * and fills the tree. Nacti builds a filter, writes the points and closes. RunAscToSez waits for
 * that close, and the steps in between travel over the message bus to Zprava.
 */
#include "pointlists/qt/AsctoSez.h"

#include "display/DgElem.h"            // GDM_FENCESET, GDM_FENCECHANGED
#include "foundation/DStream.h"        // TEFileStream
#include "foundation/DStream_TxFile.h" // TLstTxtStream
#include "pointlists/DGseRoot.h"        // MetodaPismeno
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "pointlists/AscToSez.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h" // SezUi
#include "platform/Dbf.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Path.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

namespace {

QString AscQ(const std::string& s) {
    return QString::fromStdString(s);
}

// Holds the pointer to the one open window. The constructor sets it and the destructor clears it;
// RunAscToSez reads it to refuse a second import.
TFAsctoSez*& AscOkno() {
    static TFAsctoSez* w = nullptr;
    return w;
}

// The constructor reads this section and UlozIni writes it, so a key renamed in one place must be
// renamed in the other.
constexpr const char* AscIniSekce = "TXTSEZ";

// The raw lines of the input, one row each, tabs shown as blanks.
class TAscRadkyModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The model keeps the pointer and copies nothing, so the vector must outlive it. The reset
    // makes the view ask for the row count again, which it takes straight from the vector.
    void Set(const std::vector<std::string>* r) {
        beginResetModel();
        FR = r;
        endResetModel();
    }
    // Before the first Set there is no vector and the table is empty. A valid parent gives 0
    // because rows of a flat table have no children.
    int rowCount(const QModelIndex& p) const override { return p.isValid() || !FR ? 0 : int(FR->size()); }
    int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole || !FR)
            return {};
        // The first column is the line number counted from 1, while the vector is indexed from 0.
        if (i.column() == 0)
            return i.row() + 1;
        QString s = AscQ((*FR)[size_t(i.row())]);
        s.replace('\t', ' ');
        return s;
    }

private:
    const std::vector<std::string>* FR = nullptr;
};

// The index is the same as in the letters put into cbxMet, whose tooltip is taken from here; both
// orders must change together.
const char* const AscMetodyNazev[8] = {"Neznámá",       "Geodetická",    "Fotogrammetrická",
                                       "Kartometrická", "Dopočtený bod", "Přibližné určení",
                                       "Zadaný bod",    "X náhradní bod"};

// Text that does not parse as a number counts as 0, so a mistyped tolerance becomes a tolerance of
// zero and raises no error.
double AscMetry(const QLineEdit* e) {
    double v = 0;
    return AscRealne(e->text().toStdString(), v) ? v : 0;
}

} // namespace

// The hooks into the host program live in one static object. A hook may be left empty, which is
// why callers here test each one before using it.
TAscToSezPorts& AscToSezPorts() {
    static TAscToSezPorts p;
    return p;
}

TFAsctoSez* AsctoSezOkno() {
    return AscOkno();
}

TFAsctoSez::TFAsctoSez(TXyzObj0& List, int32_t Kind, QWidget* Owner)
    : QWidget(Owner, Qt::Window), Fxyz(List), FInpTyp(Kind) {
    setObjectName("FAsctoSez");
    setWindowTitle("Vstup bodů");
    AscOkno() = this;
    // The enabled functions are read before they are replaced. In the other order the destructor
    // would put back the set made here, not the one that was there before.
    const TAscToSezPorts& p = AscToSezPorts();
    if (p.GetEnabledFn)
        OldECmd = p.GetEnabledFn();
    if (p.SetFnEnabled)
        p.SetFnEnabled({86});
    FImp = std::make_unique<TAscToSez>(Fxyz, p.Spom ? p.Spom() : nullptr);
    // From here on bus messages reach Zprava, until the destructor unregisters the receiver.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { Zprava(m); },
                                                platform::TOwnerGroup::MainForm);
    // The end of the analysis is posted, not handled in place, so Post2 runs from the message
    // handler and not inside the import's own call.
    FImp->OnKonec = [this] { platform::MessageBus().Post(FReceiver, GDM_ASC_POST2); };
    FImp->OnChyba = [](const std::string& t) {
        if (SezUi().ShowMessageCentred)
            SezUi().ShowMessageCentred(t);
    };

    auto* lay = new QVBoxLayout(this);
    FStranky = new QStackedWidget(this);
    FStranky->addWidget(StranaTypdat());
    FStranky->addWidget(StranaAnalDat());
    lay->addWidget(FStranky, 1);
    auto* tlacitka = new QHBoxLayout;
    btZpet = new QPushButton("< Zpět", this);
    btZpet->setObjectName("btZpet");
    btDale = new QPushButton("Dále >", this);
    btDale->setObjectName("btDale");
    auto* storno = new QPushButton("Storno", this);
    storno->setObjectName("btStorno");
    tlacitka->addStretch();
    tlacitka->addWidget(btZpet);
    tlacitka->addWidget(btDale);
    tlacitka->addWidget(storno);
    lay->addLayout(tlacitka);
    btZpet->hide();
    connect(btZpet, &QPushButton::clicked, this, [this] { Zpet(); });
    // One button serves both pages: on the first it starts the analysis, on the second it writes
    // the points.
    connect(btDale, &QPushButton::clicked, this, [this] { NaDruhe() ? Nacti() : Dale(); });
    connect(storno, &QPushButton::clicked, this, &QWidget::close);

    // Defaults, then the INI.
    edBlSez->setText("3.00");
    edBlVstup->setText("0.28");
    edJiny->setText(" ");
    edKU->setText("10");
    cbPoradi->setCurrentIndex(3);
    // This also sets the method to index 1, so the next line must come after it to bring the
    // method back to index 0.
    NastavPevny(0);
    cbxMet->setCurrentIndex(0);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, "FAsctoSez", {});
        cbxBlSez->setChecked(f.ReadBool(AscIniSekce, "Blizke_sez", true));
        cbxBlVfk->setChecked(f.ReadBool(AscIniSekce, "Blizke_VFK", false));
        cbxBlVstup->setChecked(f.ReadBool(AscIniSekce, "Blizke_txt", true));
        // Tolerances are kept in the INI as whole centimetres and shown in metres: 300 becomes
        // "3.00" and 28 becomes "0.28".
        edBlSez->setText(QString::number(f.ReadInteger(AscIniSekce, "Blizke_cm", 300) / 100.0, 'f', 2));
        edBlVstup->setText(QString::number(f.ReadInteger(AscIniSekce, "BlSoub_cm", 28) / 100.0, 'f', 2));
        edZpmz->setValue(f.ReadInteger(AscIniSekce, "Zpmz_Precisl", 1));
        // The clamp keeps a hand-edited INI value inside the nine accepted indexes; 12 would
        // become 8 and -1 would become 0.
        cbPoradi->setCurrentIndex(std::clamp(f.ReadInteger(AscIniSekce, "Poradi", 3), 0, 8));
    }
    // Both calls touch widgets of both pages, so they can run only after the pages have been
    // built.
    NastavTabs();
    NastavSeznam();
}

TFAsctoSez::~TFAsctoSez() {
    // Unregistering comes first, so that no message can arrive at a window whose parts are already
    // gone.
    platform::MessageBus().Unregister(FReceiver);
    FImp.reset(); // marks and near lines go with it
    InpSez.reset();
    Table1.reset();
    // The line reader was built over the file stream and must go before it.
    ss.reset();
    fs.reset();
    // The pointer is cleared only if it still means this window, so another window's entry would
    // survive.
    if (AscOkno() == this)
        AscOkno() = nullptr;
    // OldECmd stays empty when the host gave no way to read the enabled functions; then there is
    // nothing to put back.
    if (OldECmd && AscToSezPorts().SetEnabledFn)
        AscToSezPorts().SetEnabledFn(*OldECmd);
}

// Pages

QWidget* TFAsctoSez::StranaTypdat() {
    // Builds the first page: raw lines on top, one tab for each input format below, and the
    // substitute values at the bottom.
    auto* w = new QWidget;
    w->setObjectName("Typdat");
    auto* lay = new QVBoxLayout(w);
    FLst = new QTableView(w);
    FLst->setObjectName("Lst");
    // The view is the parent of the model and deletes it. OtevriVstup later casts the view's model
    // back to this type, so no other model may be set here.
    FLst->setModel(new TAscRadkyModel(FLst));
    FLst->horizontalHeader()->setStretchLastSection(true);
    FLst->verticalHeader()->hide();
    FLst->setSelectionBehavior(QAbstractItemView::SelectRows);
    lay->addWidget(FLst, 1);
    connect(FLst, &QTableView::clicked, this, [this](const QModelIndex& i) {
        // Shows the clicked line on the fixed-format tab under the column positions. It is taken
        // from FRadky and not from the table, so tabs are still in it.
        if (size_t(i.row()) < FRadky.size())
            lbVzor->setText(AscQ(FRadky[size_t(i.row())]));
    });

    PageControl = new QTabWidget(w);
    PageControl->setObjectName("PageControl");
    // The order in which tabs are added is a contract: NastavTabs shows them by index, 0 free, 1
    // fixed, 2 DBF, 3 other list, 4 CSV, and Dale picks the analysis by the same index.
    PageControl->addTab(ZalozkaVolny(), "Volný formát");
    PageControl->addTab(ZalozkaPevny(), "Pevný formát");
    FDbfGrid = new QTableWidget(PageControl);
    FDbfGrid->setObjectName("DBGrid");
    PageControl->addTab(FDbfGrid, "Tabulka Dbf");
    FSezInfo = new QListWidget(PageControl);
    FSezInfo->setObjectName("SezInfo");
    PageControl->addTab(FSezInfo, "Jiný seznam");
    auto* csv = new QWidget(PageControl);
    auto* csvLay = new QVBoxLayout(csv);
    csvLay->addWidget(new QLabel("Povinná struktura CSV:", csv));
    csvLay->addWidget(new QLabel("XYZ: Cislo;Y;X;Z;KK;Met;Atr;Kod;Poznamka", csv));
    csvLay->addWidget(new QLabel("XYZ2: Cislo;Y;X;Z;KK;Met;Atr;Kod;Ypol;Xpol;Zpol;KKpol;Poznamka", csv));
    // Filled by OtevriVstup with the text that TestCsv gives back about the file.
    lbCsvChyba = new QLabel(csv);
    lbCsvChyba->setObjectName("lbCsvChyba");
    lbCsvChyba->setStyleSheet("color: red");
    csvLay->addWidget(lbCsvChyba);
    csvLay->addStretch();
    PageControl->addTab(csv, "CSV");
    lay->addWidget(PageControl);

    FNahr = new QGroupBox("Náhradní hodnoty", w);
    auto* nl = new QHBoxLayout(FNahr);
    // Makes a captioned spin box in the group's row and returns it, so range, name and caption of
    // each value stand on one line below.
    auto spin = [this, nl](const char* name, const char* caption, int lo, int hi) {
        auto* s = new QSpinBox(FNahr);
        s->setObjectName(name);
        s->setRange(lo, hi);
        nl->addWidget(new QLabel(caption, FNahr));
        nl->addWidget(s);
        return s;
    };
    KK_Pol = spin("KK_Pol", "Přesnost", 1, 8);
    // The lower bound is 4, so a smaller value set from code would be raised to 4 by the spin box.
    // PresnostZmena copies the first precision here only from 4 up.
    KK_Obr = spin("KK_Obr", "KK obraz", 4, 8);
    oeKod = spin("oeKod", "Kód", 0, 255);
    oeAtr = spin("oeAtr", "Atrib", 0, 15);
    cbxMet = new QComboBox(FNahr);
    cbxMet->setObjectName("cbxMet");
    // The position of the letter is the number stored as the substitute method, so the order is
    // data and not just a matter of display.
    for (const char* m : {"N", "G", "F", "K", "D", "P", "Z", "X"})
        cbxMet->addItem(m);
    nl->addWidget(new QLabel("Metoda", FNahr));
    nl->addWidget(cbxMet);
    // An index of -1, which a combo box without a selection reports, must not reach the name table
    // and gets question marks instead.
    connect(cbxMet, &QComboBox::currentIndexChanged, this,
            [this](int i) { cbxMet->setToolTip(i >= 0 && i < 8 ? AscMetodyNazev[i] : "??????"); });
    connect(KK_Pol, &QSpinBox::valueChanged, this, [this] { PresnostZmena(); });
    lay->addWidget(FNahr);
    return w;
}

QWidget* TFAsctoSez::ZalozkaVolny() {
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    cbPoradi = new QComboBox(w);
    cbPoradi->setObjectName("cbPoradi");
    // The chosen index is passed on as Poradi and saved in the INI, so reordering the items would
    // change the meaning of saved settings.
    for (const char* p : PoradiPolozek)
        cbPoradi->addItem(p);
    g->addWidget(new QLabel("Pořádí položek :", w), 0, 0);
    g->addWidget(cbPoradi, 0, 1, 1, 3);
    auto* sep = new QGroupBox("Oddělovač položek", w);
    auto* sl = new QHBoxLayout(sep);
    const char* const jm[5] = {"Mezera", "Čárka", "Středník", "Jiný", "Tabelátor"};
    // The index of the button is also the index into the separator table in NactiVolby: blank,
    // comma, semicolon, other, tab.
    for (int i = 0; i < 5; ++i) {
        rbSep[i] = new QRadioButton(jm[i], sep);
        sl->addWidget(rbSep[i]);
    }
    rbSep[0]->setChecked(true);
    edJiny = new QLineEdit(sep);
    edJiny->setMaxLength(1);
    edJiny->setFixedWidth(24);
    edJiny->hide();
    // Position 4 puts the field right behind the fourth button, the one for another separator, and
    // before the tab button. It is shown only while that button is on.
    sl->insertWidget(4, edJiny);
    connect(rbSep[3], &QRadioButton::toggled, edJiny, &QWidget::setVisible);
    g->addWidget(sep, 1, 0, 1, 4);
    cbxMezery = new QCheckBox("Přeskoč úvodní mezery", w);
    cbxMezery->setChecked(true);
    g->addWidget(cbxMezery, 2, 0);
    cbx1012 = new QCheckBox("Číslo 10 míst -> 12 míst", w);
    cbx1012->setObjectName("cbx1012");
    g->addWidget(cbx1012, 2, 1);
    cbxJinyOkres = new QCheckBox("Jiný okres", w);
    cbxJinyOkres->setObjectName("cbxJinyOkres");
    cbxJinyOkres->setToolTip("4 pozice čísla bodu nemusí být 0");
    // The signal is clicked and not toggled, so only the user's own click writes to the list. The
    // setChecked calls in NastavSeznam and PrecislZmena leave the list's flag as it is.
    connect(cbxJinyOkres, &QCheckBox::clicked, this, [this](bool on) { Fxyz.XYZData()->CB_JinyOkres = on; });
    g->addWidget(cbxJinyOkres, 2, 2);
    cbxPrecisl = new QCheckBox("Přečíslovat body ", w);
    cbxPrecisl->setObjectName("cbxPrecisl");
    g->addWidget(cbxPrecisl, 3, 0);
    FPrecislPanel = new QGroupBox(w);
    auto* pl = new QHBoxLayout(FPrecislPanel);
    edKU = new QLineEdit(FPrecislPanel);
    edKU->setObjectName("edKU");
    edZpmz = new QSpinBox(FPrecislPanel);
    edZpmz->setObjectName("edZpmz");
    edZpmz->setRange(0, 9999);
    edBod = new QSpinBox(FPrecislPanel);
    edBod->setObjectName("edBod");
    edBod->setRange(1, 3999);
    // The pair type is spelled out for the first item only; it fixes the element type, so the
    // other two editors convert to a plain widget pointer.
    for (auto [cap, ed] : {std::pair<const char*, QWidget*>{"KU", edKU}, {"ZPMZ", edZpmz}, {"BOD", edBod}}) {
        pl->addWidget(new QLabel(cap, FPrecislPanel));
        pl->addWidget(ed);
    }
    cbxPole = new QCheckBox("Přečíslovat bodové pole", FPrecislPanel);
    cbxPonechat = new QCheckBox("Ponechat BOD", FPrecislPanel);
    cbxPonechat->setObjectName("cbxPonechat");
    cbxPonechat->setToolTip("Při stejném nebo menším BOD bude ZPMZ+1");
    pl->addWidget(cbxPole);
    pl->addWidget(cbxPonechat);
    FPrecislPanel->hide();
    g->addWidget(FPrecislPanel, 4, 0, 1, 4);
    connect(cbxPrecisl, &QCheckBox::toggled, this, [this] { PrecislZmena(); });
    // The check runs when the user leaves the field or presses Enter, not at each key, since a
    // half-typed number would often fail it.
    connect(edKU, &QLineEdit::editingFinished, this, [this] { KontrolaKU(); });
    lbSkupina = new QLabel(w);
    lbSkupina->setObjectName("lbSkupina");
    g->addWidget(new QLabel("Skupina:", w), 5, 0);
    g->addWidget(lbSkupina, 5, 1);
    g->setRowStretch(6, 1);
    return w;
}

QWidget* TFAsctoSez::ZalozkaPevny() {
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    const char* const pole[9] = {"Číslo", "Y", "X", "Z", "TP", "Atribut", "Metoda", "Kód", "Kódování"};
    // The first index is the field in the order of the captions, the second is one of its two
    // numbers. PevnyPreset and FixP use the same layout, so a new field must be added in the same
    // place in all of them.
    for (int f = 0; f < 9; ++f) {
        g->addWidget(new QLabel(pole[f], w), 0, f);
        for (int k = 0; k < 2; ++k) {
            FixSp[f][k] = new QSpinBox(w);
            FixSp[f][k]->setRange(0, 255);
            g->addWidget(FixSp[f][k], 1 + k, f);
        }
    }
    cbTypSoub = new QComboBox(w);
    cbTypSoub->setObjectName("cbTypSoub");
    cbTypSoub->addItems({"TXT", "GNSS 1", "GNSS 2"});
    // The signal activated comes only from the user's choice, and comes even if the same type is
    // picked again, which brings back the preset after hand edits.
    connect(cbTypSoub, &QComboBox::activated, this, [this](int i) { NastavPevny(i); });
    g->addWidget(new QLabel("Typ souboru", w), 3, 0);
    g->addWidget(cbTypSoub, 3, 1, 1, 2);
    cbxOtocit = new QCheckBox("Otočit znaménka souřadnic", w);
    g->addWidget(cbxOtocit, 3, 3, 1, 4);
    lbVzor = new QLabel(w);
    lbVzor->setObjectName("lbVzor");
    lbVzor->setFont(QFont("Monospace"));
    g->addWidget(lbVzor, 4, 0, 1, 9);
    g->setRowStretch(5, 1);
    return w;
}

QWidget* TFAsctoSez::BlizkePanel() {
    // Builds the search for near points: the criteria in one row and the result tree under it. The
    // search itself runs in FImp, and this panel only starts it and shows what it found.
    auto* w = new QWidget;
    auto* lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* radek = new QHBoxLayout;
    btNajdi = new QPushButton("Najdi blízké", w);
    btNajdi->setObjectName("btNajdi");
    lbPocet = new QLabel("(0)", w);
    lbPocet->setObjectName("lbPocet");
    cbxBlSez = new QCheckBox("Blízké seznam", w);
    edBlSez = new QLineEdit(w);
    cbxBlVfk = new QCheckBox("pouze z VFK", w);
    cbxBlVstup = new QCheckBox("Blizké vstup", w);
    cbxBlVstup->setToolTip("Blízké body uvnitř vstupního souboru");
    edBlVstup = new QLineEdit(w);
    for (QLineEdit* e : {edBlSez, edBlVstup})
        e->setFixedWidth(70);
    radek->addWidget(lbPocet);
    radek->addWidget(btNajdi);
    radek->addWidget(cbxBlSez);
    radek->addWidget(new QLabel("Odch.=", w));
    radek->addWidget(edBlSez);
    radek->addWidget(cbxBlVfk);
    radek->addWidget(cbxBlVstup);
    radek->addWidget(new QLabel("Odch.=", w));
    radek->addWidget(edBlVstup);
    radek->addStretch();
    lay->addLayout(radek);
    FStrom = new QTreeWidget(w);
    FStrom->setObjectName("Strom");
    // These fifteen columns are addressed by number elsewhere: PlnStrom fills them by index and
    // NastavSeznam hides 7 to 10.
    FStrom->setHeaderLabels({"", "Číslo bodu", "Řád/Odch", "Y.obr", "X.obr", "Z.obr", "KK", "Y.pol", "X.pol",
                             "Z.pol", "KK", "Kód", "Met", "Atr", "Poznámka"});
    lay->addWidget(FStrom, 1);
    // The button is disabled after a search and comes back when a criterion changes, so an enabled
    // button means the tree may no longer match the criteria.
    const auto zmena = [this] { btNajdi->setEnabled(true); };
    for (QCheckBox* c : {cbxBlSez, cbxBlVfk, cbxBlVstup})
        connect(c, &QCheckBox::toggled, this, zmena);
    for (QLineEdit* e : {edBlSez, edBlVstup})
        connect(e, &QLineEdit::textEdited, this, zmena);
    connect(btNajdi, &QPushButton::clicked, this, [this] {
        btNajdi->setEnabled(false);
        // The import reads its options and not the widgets, so changed tolerances must be copied
        // before the search.
        NactiVolby();
        const int32_t n = FImp->NajdiBlizke();
        PlnStrom();
        lbPocet->setText(QString("(%1)").arg(n));
    });
    connect(FStrom, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        // Gives -1 for a child, which is how an input point is told from one of its near points.
        const int top = FStrom->indexOfTopLevelItem(it);
        const TAscToSez& imp = *FImp;
        TDPoint p{};
        if (top >= 0) {
            p = imp.Body()[size_t(top)].Bo.XY;
        } else if (QTreeWidgetItem* o = it->parent()) {
            // A child is found in two steps: its parent's row picks the input point, and the
            // child's position picks an entry of Bl_XY, which is an index into Blizke. With parent
            // 5 and child 2 it is Blizke()[Body()[5].Bl_XY[2]]. Sorting the tree would break this.
            const TAscBodrs& s = imp.Body()[size_t(FStrom->indexOfTopLevelItem(o))];
            p = imp.Blizke()[size_t(s.Bl_XY[size_t(o->indexOfChild(it))])].Bo.XY;
        }
        if (AscToSezPorts().NaznacBod)
            AscToSezPorts().NaznacBod(p);
    });
    return w;
}

QWidget* TFAsctoSez::StranaAnalDat() {
    // Builds the second page: near points on top, and below them the table of changed KU numbers,
    // the filters and the collision report.
    auto* w = new QWidget;
    w->setObjectName("AnalDat");
    auto* lay = new QVBoxLayout(w);
    lay->addWidget(BlizkePanel(), 1);
    lbStat = new QLabel(w);
    lbStat->setObjectName("lbStat");
    lay->addWidget(lbStat);
    auto* dole = new QHBoxLayout;
    auto* l1012 = new QVBoxLayout;
    lb1012 = new QLabel("Číslo 10 míst -> 12 míst", w);
    tb1012 = new QTableWidget(0, 3, w);
    tb1012->setObjectName("tb1012");
    tb1012->setHorizontalHeaderLabels({"N", "Staré KU", "Nové KU"});
    lb1012->hide();
    tb1012->hide();
    l1012->addWidget(lb1012);
    l1012->addWidget(tb1012);
    dole->addLayout(l1012);
    connect(tb1012, &QTableWidget::cellChanged, this, [this](int r, int c) {
        // Only the new number may change the import. The row test also drops edits in the blank
        // row that Pis1012 leaves at the end.
        if (c != 2 || size_t(r) >= FImp->i1012().size())
            return;
        // The old number is taken from the import and not from the cell text; it is the key for
        // both Set1012 and s1012.
        const int32_t old = FImp->i1012()[size_t(r)];
        bool ok = false;
        const int v = tb1012->item(r, c)->text().toInt(&ok);
        if (!ok || !FImp->Set1012(old, v)) {
            if (AscToSezPorts().ShowMessage)
                AscToSezPorts().ShowMessage("Chybné číslo KU\r10..9990 (1..999)x10");
            // Writing the former value back would raise cellChanged again; the blocker stops this
            // handler from calling itself.
            const QSignalBlocker b(tb1012);
            tb1012->item(r, c)->setText(QString::number(FImp->s1012(old)));
        }
    });

    auto* filtry = new QTabWidget(w);
    filtry->setObjectName("Filtry");
    auto* f1 = new QWidget;
    auto* g1 = new QGridLayout(f1);
    cbxLimita = new QCheckBox("Okno", f1);
    cbxOhrada = new QCheckBox("Ohrada", f1);
    cbxOhrada->setEnabled(false);
    cbxTrPres = new QCheckBox("Třídy přesnosti", f1);
    cbxMetoda = new QCheckBox("Metoda určení", f1);
    cbxKod = new QCheckBox("Kód bodu", f1);
    cbxAtribut = new QCheckBox("Atribut bodu", f1);
    cbxVyska = new QCheckBox("Výška bodu", f1);
    rbJeVyska = new QRadioButton("s výškou", f1);
    auto* rbNe = new QRadioButton("bez výšky", f1);
    rbJeVyska->setChecked(true);
    int r = 0;
    // The position in this list is the grid row. The class boxes in row 2 and the height buttons
    // in row 6 are placed beside cbxTrPres and cbxVyska by number, so a change of order here must
    // be carried over there.
    for (QCheckBox* c : {cbxLimita, cbxOhrada, cbxTrPres, cbxMetoda, cbxKod, cbxAtribut, cbxVyska})
        g1->addWidget(c, r++, 0);
    g1->addWidget(rbJeVyska, 6, 1);
    g1->addWidget(rbNe, 6, 2);
    for (int k = 0; k < 8; ++k) {
        cbxT[k] = new QCheckBox(QString::number(k + 1), f1);
        cbxT[k]->setChecked(true);
        g1->addWidget(cbxT[k], 2, 1 + k);
    }
    filtry->addTab(f1, "Filtry");
    auto* f2 = new QWidget;
    auto* g2 = new QGridLayout(f2);
    const char* const lim[4] = {"Y.min", "Y.max", "X.min", "X.max"};
    for (int i = 0; i < 4; ++i) {
        eeLim[i] = new QLineEdit("0.00", f2);
        g2->addWidget(new QLabel(lim[i], f2), i, 0);
        g2->addWidget(eeLim[i], i, 1);
    }
    const char* const met[8] = {"0  neznámá",       "1  geodetická", "2  fotogrammetrická",
                                "3  kartometrická", "4  dopočet",    "5  přibližné určení",
                                "6  zadaný bod",    "7 neznámá"};
    for (int k = 0; k < 8; ++k) {
        cbxM[k] = new QCheckBox(met[k], f2);
        cbxM[k]->setChecked(true);
        g2->addWidget(cbxM[k], k, 2);
    }
    filtry->addTab(f2, "Okno,Met");
    auto* f3 = new QWidget;
    auto* g3 = new QHBoxLayout(f3);
    // Makes a grid of on/off cells. The state is kept in the user role, where Nacti reads it, and
    // the green colour only shows it. Numbers run along the rows: with 2 columns, row 3 and column
    // 1 give 1 + 2 * 3 = 7.
    const auto mrizka = [f3, g3](int rows, int cols, bool cisla) {
        auto* t = new QTableWidget(rows, cols, f3);
        t->horizontalHeader()->hide();
        t->verticalHeader()->hide();
        t->horizontalHeader()->setDefaultSectionSize(22);
        t->setSelectionMode(QAbstractItemView::NoSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                t->setItem(y, x, new QTableWidgetItem(cisla ? QString::number(x + cols * y) : QString()));
        QObject::connect(t, &QTableWidget::cellClicked, t, [t](int y, int x) {
            QTableWidgetItem* i = t->item(y, x);
            i->setData(Qt::UserRole, !i->data(Qt::UserRole).toBool());
            i->setBackground(i->data(Qt::UserRole).toBool() ? QColor(Qt::green) : QBrush());
        });
        g3->addWidget(t);
        return t;
    };
    FKody = mrizka(16, 16, false);
    FAtributy = mrizka(8, 2, true);
    filtry->addTab(f3, "Kód,Atrib");
    // Window and fence exclude each other. Switching the other box off raises its signal with
    // false, which does nothing, so the two handlers cannot chase each other. Turning this one on
    // also opens the tab with the limits.
    connect(cbxLimita, &QCheckBox::toggled, this, [this, filtry](bool on) {
        if (on) {
            cbxOhrada->setChecked(false);
            filtry->setCurrentIndex(1);
        }
    });
    connect(cbxOhrada, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            cbxLimita->setChecked(false);
    });
    connect(cbxMetoda, &QCheckBox::toggled, this, [filtry](bool on) {
        if (on)
            filtry->setCurrentIndex(1);
    });
    for (QCheckBox* c : {cbxKod, cbxAtribut})
        connect(c, &QCheckBox::toggled, this, [filtry](bool on) {
            if (on)
                filtry->setCurrentIndex(2);
        });
    dole->addWidget(filtry, 1);

    auto* kol = new QGroupBox("Kontrola kolizí čísel a polohy bodů", w);
    auto* kl = new QVBoxLayout(kol);
    // The loop variable is a reference to the pointer, so the labels are stored in the member
    // array. Dale puts the caption into the first and the three lines into the next ones.
    for (QLabel*& l : lbKolize) {
        l = new QLabel(kol);
        kl->addWidget(l);
    }
    lbKolize[0]->setObjectName("lbKolize");
    auto* nastavit = new QPushButton("Nastavit", kol);
    nastavit->setEnabled(false); // the collision settings belong to the list's own window
    kl->addWidget(nastavit);
    dole->addWidget(kol);
    lay->addLayout(dole);
    return w;
}

// Setting up by kind and list

void TFAsctoSez::NastavTabs() {
    // Gives the tab for each input kind; -1 matches no tab. A kind outside 0 to 4 is handled as 0,
    // the only kind that leaves the user a choice, between tabs 0 and 1. Kind 1 shows just tab 2
    // and kind 4 just tab 4.
    const int32_t aktivni[5] = {0, 2, 3, -1, 4};
    const int32_t k = FInpTyp >= 0 && FInpTyp < 5 ? FInpTyp : 0;
    for (int i = 0; i < 5; ++i)
        PageControl->setTabVisible(i, k == 0 ? i < 2 : i == aktivni[k]);
    PageControl->setCurrentIndex(aktivni[k] >= 0 ? aktivni[k] : 0);
    // Raw lines exist only for the two kinds read as text, 0 and 4.
    FLst->setVisible(k == 0 || k == 4);
    FNahr->setVisible(k == 0 || k == 1);
    cbxPrecisl->setVisible(k == 0);
    cbxPrecisl->setChecked(false);
}

void TFAsctoSez::NastavSeznam() {
    // The length of the point number decides what is offered: the conversion from 10 to 12 digits
    // and the other-district option make sense only for 12-digit lists.
    const bool m12 = Fxyz.DelCB() == 12;
    cbx1012->setVisible(m12);
    cbxJinyOkres->setVisible(m12);
    cbxJinyOkres->setEnabled(m12);
    if (m12) {
        cbxJinyOkres->setChecked(Fxyz.XYZData()->CB_JinyOkres);
        edKU->setMaxLength(4);
        // The KU number has up to four digits here and two in the other branch. The upper bound
        // follows the list's flag at the time the window is built.
        edKU->setValidator(new QIntValidator(0, Fxyz.XYZData()->CB_JinyOkres ? 9999 : 9990, edKU));
    } else {
        cbx1012->setChecked(false);
        cbxJinyOkres->setChecked(false);
        edKU->setMaxLength(2);
        edKU->setValidator(new QIntValidator(0, 99, edKU));
    }
    if (Fxyz.SezTyp() == ss_qy15) {
        // Disabling is enough to rule renumbering out, since NactiVolby also asks whether the box
        // is enabled.
        cbxPrecisl->setEnabled(false);
        cbxPrecisl->setToolTip("Přečíslování není pro 15místná čísla k dispozici");
    }
    lbSkupina->setText(AscQ(Fxyz.TiskCbSkup()));
    KK_Pol->setValue(std::clamp(int(Fxyz.iTpPol()), 1, 8));
    // Values outside 4 to 8 are replaced by 8, so a stored 3 shows as 8.
    KK_Obr->setValue(Fxyz.iTpObr() >= 4 && Fxyz.iTpObr() <= 8 ? Fxyz.iTpObr() : 8);
    oeKod->setValue(Fxyz.iKod);
    oeAtr->setValue(Fxyz.iAtr());
    // Needed although setting KK_Pol may have run it already: the line for KK_Obr has since
    // overwritten the value. With 5 and 8 in a list with two positions, this call brings KK_Obr
    // back to 5 and locks it. It also covers the case where setValue changed nothing and sent no
    // signal.
    PresnostZmena();
    const bool polohy = Fxyz.JeXY_2();
    for (int c = 7; c <= 10; ++c)
        FStrom->setColumnHidden(c, !polohy);
    resize(polohy ? 1000 : 760, 600);
}

void TFAsctoSez::PresnostZmena() {
    // In a list with two positions, a precision of 4 or more holds for both, so KK_Obr copies it
    // and is locked. At 3 or less KK_Obr is free again and keeps its last value.
    const int p = KK_Pol->value();
    if (Fxyz.JeXY_2() && p >= 4) {
        KK_Obr->setValue(p);
        KK_Obr->setEnabled(false);
    } else {
        KK_Obr->setEnabled(true);
    }
}

void TFAsctoSez::PrecislZmena() {
    const bool on = cbxPrecisl->isChecked();
    FPrecislPanel->setVisible(on);
    if (on) {
        // Renumbering and the two number options do not go together, so both are switched off
        // before they are disabled.
        cbx1012->setChecked(false);
        cbxJinyOkres->setChecked(false);
    }
    cbx1012->setEnabled(!on);
    // Switching renumbering off must not enable this for lists with shorter numbers, hence the
    // second test of the length.
    cbxJinyOkres->setEnabled(!on && Fxyz.DelCB() == 12);
}

void TFAsctoSez::KontrolaKU() {
    const int v = edKU->text().toInt();
    // With 12-digit numbers the KU must be a multiple of ten: 1230 passes and 1234 does not.
    // Otherwise up to 99 is accepted. An empty field converts to 0 and passes.
    const bool ok = Fxyz.DelCB() == 12 ? v <= 9999 && v % 10 == 0 : v <= 99;
    if (ok)
        return;
    if (SezUi().Beep)
        SezUi().Beep();
    QApplication::beep();
    // The value stays as typed and the cursor goes back to it, so the user corrects it by hand.
    edKU->setFocus();
    edKU->setProperty("refused", true);
}

void TFAsctoSez::NastavPevny(int32_t Typ) {
    // Loads both numbers of the nine fields from the preset for the file type, overwriting what
    // the user had entered, and sets the substitute method as well.
    const auto p = PevnyPreset(Typ);
    for (int f = 0; f < 9; ++f)
        for (int k = 0; k < 2; ++k)
            FixSp[f][k]->setValue(p[size_t(f)][size_t(k)]);
    cbxMet->setCurrentIndex(1); // "G"
}

// Opening

bool TFAsctoSez::OtevriVstup() {
    // Asks for the file and prepares it for the analysis. False means that nothing usable was
    // opened, and Zprava then closes the window; a cancelled dialog counts the same way but shows
    // no message.
    const TAscToSezPorts& p = AscToSezPorts();
    struct TDruh {
        const char *Titul, *Ext, *Filtr, *Jmeno;
    };
    // Indexed by the input kind. The empty row for kind 3 keeps the CSV row at index 4.
    static const TDruh druhy[5] = {{"Souřadnice bodů", "SOU",
                                    "*.SOU , *.SOK , *.TXT|*.SOU;*.SOK;*.TXT|*.ASC;*.DTA|*.ASC;*.DTA|*.*|*.*",
                                    ""},
                                   {"DBF obsahující souřadnice bodů", "DBF", "*.DBF|*.DBF", "*.DBF"},
                                   {"Jiný seznam souřadnic", "XYZ",
                                    "SEZ,XYZ,XYZ2,XY15|*.SEZ;*.XYZ;*.XYZ2;*.XY15|Geus|*.DAT|Groma|*.CRD", ""},
                                   {"", "", "", ""},
                                   {"CSV seznam souřadnic", "CSV", "CSV|*.CSV", ""}};
    const TDruh& d = druhy[FInpTyp >= 0 && FInpTyp < 5 ? FInpTyp : 0];
    const std::optional<std::string> f =
        p.OpenFile ? p.OpenFile(d.Titul, d.Ext, d.Filtr, d.Jmeno) : std::nullopt;
    if (!f || f->empty())
        return false;
    FSoubor = *f;
    const auto zprava = [&p](const std::string& t) {
        if (p.ShowMessage)
            p.ShowMessage(t);
    };
    try {
        if (FInpTyp == 0 || FInpTyp == 4) {
            // The stream is a member because the line reader keeps working on it. The share mode
            // lets other programs keep the file open meanwhile.
            fs = std::make_unique<TEFileStream>(FSoubor, fmOpenRead | fmShareDenyNone);
            ss = std::make_unique<TLstTxtStream>(*fs);
            ss->NaplnLPtr();
            FImp->ClearVstup();
            const int32_t n = ss->Count();
            FRadky.resize(size_t(n));
            for (int32_t i = 1; i <= n; ++i)
                FRadky[size_t(i - 1)] = ss->GetLine(i);
            setWindowTitle(AscQ(platform::Format("%s - %d řádků", {platform::ExtractFileName(FSoubor), n})));
            static_cast<TAscRadkyModel*>(FLst->model())->Set(&FRadky);
            if (!FRadky.empty())
                lbVzor->setText(AscQ(FRadky[0]));
            if (FInpTyp == 4) {
                std::string chyba;
                const bool csv = FImp->TestCsv([this](int32_t i) { return FRadky[size_t(i - 1)]; }, n, chyba);
                lbCsvChyba->setText(AscQ(chyba));
                // A file that fails the test leaves the window open with the reason on the tab,
                // but without the button that would go on.
                btDale->setVisible(csv);
            }
        } else if (FInpTyp == 1) {
            FImp->ClearVstup();
            // Kept as a member because Dale reads the records from it later; it is dropped at once
            // if the test fails, since Dale takes a null table as nothing to analyse.
            Table1 = std::make_unique<platform::TDbfTable>(FSoubor);
            if (const std::string chyba = FImp->TestDbf(*Table1); !chyba.empty()) {
                zprava(chyba);
                Table1.reset();
                return false;
            }
            const int32_t nf = Table1->FieldCount();
            // Only the preview is cut to 1000 records; the analysis gets the table itself and not
            // this grid.
            const int32_t nr = int32_t(std::min<uint32_t>(Table1->RecordCount(), 1000));
            FDbfGrid->setColumnCount(nf);
            FDbfGrid->setRowCount(nr);
            for (int32_t c = 0; c < nf; ++c)
                FDbfGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(AscQ(Table1->Field(c).Name)));
            for (int32_t r = 0; r < nr; ++r)
                for (int32_t c = 0; c < nf; ++c)
                    FDbfGrid->setItem(r, c, new QTableWidgetItem(AscQ(Table1->AsString(uint32_t(r), c))));
        } else if (FInpTyp == 2) {
            setWindowTitle(AscQ(FSoubor));
            FImp->ClearVstup();
            std::string lok;
            uint8_t orez = 0;
            InpSez = CreateSezObj(FSoubor, 64, lok, orez, 0, 1, {0, 0});
            // A file that yields no object and one whose object reports an error are refused with
            // the same message.
            if (!InpSez || InpSez->ErrorInfo != 0) {
                zprava(FSoubor + "\nSoubor není seznam souřadnic");
                InpSez.reset();
                return false;
            }
            std::vector<std::string> info;
            if (const std::string chyba = FImp->TestSez(*InpSez, info); !chyba.empty()) {
                zprava(chyba);
                return false;
            }
            for (const std::string& s : info)
                FSezInfo->addItem(AscQ(s));
            // The test may have set the option. It has to reach the check box, because NactiVolby
            // copies the box back into the options and would otherwise undo it.
            cbx1012->setChecked(FImp->Volby.Prevod1012);
        }
    } catch (const std::exception& e) {
        zprava(e.what());
        return false;
    }
    platform::MessageBus().Post(FReceiver, GDM_ASC_POST3);
    return true;
}

// The pages

bool TFAsctoSez::NaDruhe() const {
    return FStranky->currentIndex() == 1;
}

void TFAsctoSez::NactiVolby() {
    // Copies the widgets into the import's options. It must run before an analysis or a search,
    // because the import sees only these options.
    TAscVolby& v = FImp->Volby;
    const int p = KK_Pol->value();
    // With two positions and a precision below 4 both values are kept, the first one negated: 3
    // with KK_Obr at 5 gives {-5, 3}. From 4 up a single value is set, as it is for lists with one
    // position.
    if (Fxyz.JeXY_2()) {
        if (p >= 4)
            v.NahrKK.SetTpObr(uint16_t(p));
        else
            v.NahrKK = {int8_t(-KK_Obr->value()), int8_t(p)};
    } else {
        v.NahrKK.SetTpObr(uint16_t(p));
    }
    v.NahrAtr = uint8_t(oeAtr->value());
    // An empty selection is -1 and would turn into 255 as a byte, so it is raised to 0.
    v.NahrMet = uint8_t(std::max(cbxMet->currentIndex(), 0));
    v.NahrKod = uint8_t(oeKod->value());
    v.Prevod1012 = cbx1012->isChecked();
    v.Poradi = cbPoradi->currentIndex();
    // The order is that of the radio buttons. An empty field for another separator falls back to a
    // blank.
    const char sep[5] = {' ', ',', ';', edJiny->text().isEmpty() ? ' ' : edJiny->text().at(0).toLatin1(),
                         '\t'};
    for (int i = 0; i < 5; ++i)
        if (rbSep[i]->isChecked())
            v.Sep = sep[i];
    v.PreskocMezery = cbxMezery->isChecked();
    v.Precislovat = cbxPrecisl->isChecked() && cbxPrecisl->isEnabled();
    v.PrecislovatPole = cbxPole->isChecked();
    v.PonechatBod = cbxPonechat->isChecked();
    v.PrecKu = edKU->text().toInt();
    v.PrecZpmz = edZpmz->value();
    v.PrecBod = edBod->value();
    for (int f = 0; f < 9; ++f)
        v.FixP[size_t(f)] = {FixSp[f][0]->value(), FixSp[f][1]->value()};
    v.OtocitZnamenka = cbxOtocit->isChecked();
    v.BlizkeSeznam = cbxBlSez->isChecked();
    v.BlizkeVfk = cbxBlVfk->isChecked();
    v.BlizkeVstup = cbxBlVstup->isChecked();
    v.BlizkeSezTol = AscMetry(edBlSez);
    v.BlizkeVstupTol = AscMetry(edBlVstup);
}

void TFAsctoSez::Dale() {
    // The options must be complete before the analysis starts. The page is turned first, and the
    // button stays hidden until the analysis has returned, so that writing cannot be started in
    // the middle of it.
    NactiVolby();
    FStranky->setCurrentIndex(1);
    btZpet->show();
    btDale->setText("Načti");
    btDale->hide();
    const TKolizeText k = PisKolize(Fxyz.StatKolize, Fxyz.JeXY_2());
    lbKolize[0]->setText(AscQ(k.Caption));
    for (int i = 0; i < 3; ++i)
        lbKolize[i + 1]->setText(AscQ(k.Lines[size_t(i)]));
    // Lines are numbered from 1 for the import. A number outside the range gives an empty string,
    // which also covers kinds that have no raw lines.
    const auto radka = [this](int32_t i) {
        return i >= 1 && size_t(i) <= FRadky.size() ? FRadky[size_t(i - 1)] : "";
    };
    const int32_t n = int32_t(FRadky.size());
    try {
        // The current tab decides, not the input kind, because for kind 0 the user chooses between
        // the free and the fixed format.
        switch (PageControl->currentIndex()) {
        case 0:
            FImp->AnalVolny(radka, n);
            break;
        case 1:
            FImp->AnalPevny(radka, n);
            break;
        case 2:
            if (Table1)
                FImp->AnalDbf(*Table1);
            break;
        case 3:
            if (InpSez)
                FImp->AnalSez(*InpSez);
            break;
        default:
            FImp->AnalCsv(radka, n);
            break;
        }
    } catch (const std::exception& e) {
        if (AscToSezPorts().ShowMessage)
            AscToSezPorts().ShowMessage(e.what());
    }
    btDale->show();
    platform::PumpEvents();
}

void TFAsctoSez::Zpet() {
    // The loaded lines and the opened table or list stay, so the user can change the format and
    // analyse again without choosing the file once more.
    FStranky->setCurrentIndex(0);
    btZpet->hide();
    btDale->setText("Dále >");
    // The tree's rows are resolved through indexes into the near points, so both are emptied
    // together.
    FImp->ClearBlizke();
    FStrom->clear();
    lbPocet->setText("(0)");
}

void TFAsctoSez::Post2() {
    // Runs after the analysis has ended. The options are still those Dale copied, so they are not
    // read again, and the search button is off because the result is fresh.
    lbStat->setText(AscQ(FImp->Statistika()));
    btNajdi->setEnabled(false);
    const int32_t n = FImp->NajdiBlizke();
    PlnStrom();
    lbPocet->setText(QString("(%1)").arg(n));
    Pis1012();
}

void TFAsctoSez::Pis1012() {
    const bool vid = !FImp->i1012().empty();
    lb1012->setVisible(vid);
    tb1012->setVisible(vid);
    // Filling the cells would look like the user's edits to the cellChanged handler; the blocker
    // keeps them apart.
    const QSignalBlocker b(tb1012);
    // One row more than there are numbers, left without items at the end. The change handler
    // ignores it by its row index.
    tb1012->setRowCount(int(FImp->i1012().size()) + 1);
    for (size_t r = 0; r < FImp->i1012().size(); ++r) {
        const int32_t k = FImp->i1012()[r];
        const QString t[3] = {QString::number(r + 1), QString::number(k), QString::number(FImp->s1012(k))};
        for (int c = 0; c < 3; ++c) {
            auto* it = new QTableWidgetItem(t[c]);
            // Only the third column, the new KU, stays editable.
            if (c < 2)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            tb1012->setItem(int(r), c, it);
        }
    }
}

void TFAsctoSez::PlnStrom() {
    // Rebuilds the whole tree. Rows are added in the order of Body and children in the order of
    // Bl_XY, which the click handler relies on to get back to the point.
    FStrom->clear();
    const TAscToSez& imp = *FImp;
    const int des = Fxyz.DesMist;
    const bool polohy = Fxyz.JeXY_2();
    // An undefined coordinate gives an empty cell, not the marker value printed as a number.
    const auto cis = [des](double v) { return v == UndefCoord ? QString() : QString::number(v, 'f', des); };
    const auto bunky = [&](const TDSezRec_2& b, bool top, const QString& rad) {
        QStringList c(15);
        // The star is for input points only; near points are listed as children and do not get it.
        const bool dupl = top && (b.BStatS & (bsDuplVstup | bsDuplSez));
        c[1] = (dupl ? "* " : "  ") + AscQ(Fxyz.TiskCisBod(b.CbN));
        c[2] = rad;
        c[3] = cis(b.XY.Y);
        c[4] = cis(b.XY.X);
        c[5] = cis(b.Z);
        if (polohy) {
            c[6] = b.KK.K_O > 0 ? QString::number(b.KK.K_O) : "-";
            // Y stands for the whole second position: if it is undefined, X and Z stay empty as
            // well.
            if (b.XYpol.Y != UndefCoord) {
                c[7] = cis(b.XYpol.Y);
                c[8] = cis(b.XYpol.X);
                c[9] = cis(b.Zpol);
            }
            c[10] = b.KK.K_P > 0 ? QString::number(b.KK.K_P) : "-";
        } else {
            c[6] = QString::number(b.KK.TpObr());
        }
        c[11] = QString::number(b.znb);
        c[12] = QString(QChar(MetodaPismeno(b.atrN)));
        c[13] = QString::number(b.atrN / 16);
        return c;
    };
    const auto barva = [](QTreeWidgetItem* it, QColor c) {
        for (int i = 1; i < 15; ++i)
            it->setBackground(i, c);
    };
    for (const TAscBodrs& s : imp.Body()) {
        QStringList c = bunky(s.Bo, true, QString::number(s.Bo.ZapRef));
        c[14] = AscQ(imp.GetKod(s.Bo.RefPoz));
        auto* top = new QTreeWidgetItem(FStrom, c);
        const bool v = s.Bo.BStatS & bsDuplVstup, z = s.Bo.BStatS & bsDuplSez;
        // A duplicate both within the input and against the list is red, only within the input
        // yellow, only against the list green.
        if (v || z)
            barva(top, v && z ? QColor(Qt::red) : v ? QColor(Qt::yellow) : QColor(0, 255, 0));
        for (int32_t k : s.Bl_XY) {
            const TAscBodrs& n = imp.Blizke()[size_t(k)];
            auto* ch = new QTreeWidgetItem(top, bunky(n.Bo, false, QString::number(n.odch, 'f', des)));
            // The state 2 is tested first, so such a point is light blue even if it also has the
            // VFK flag. The flag alone gives pink and the rest are grey.
            barva(ch, n.XStat == 2                 ? QColor(135, 206, 235)
                      : (n.Bo.BStatS & bsVfk) != 0 ? QColor(255, 102, 255)
                                                   : QColor(192, 192, 192));
        }
    }
    FStrom->expandAll();
}

void TFAsctoSez::Nacti() {
    // Collects the filter from the widgets, has it checked, writes the points and closes. Nothing
    // is written until the check has passed.
    TAscFiltr f;
    f.Okno = cbxLimita->isChecked();
    // The limits go in as text, so it is left to TestFiltr to judge what was typed.
    f.MinY = eeLim[0]->text().toStdString();
    f.MaxY = eeLim[1]->text().toStdString();
    f.MinX = eeLim[2]->text().toStdString();
    f.MaxX = eeLim[3]->text().toStdString();
    // A null pointer means no fence. The box must be both enabled and checked, as it is enabled
    // only while a fence exists.
    f.Ohrada = cbxOhrada->isEnabled() && cbxOhrada->isChecked() ? ohrada : nullptr;
    f.TrPres = cbxTrPres->isChecked();
    for (int k = 0; k < 8; ++k) {
        f.Tridy[size_t(k)] = cbxT[k]->isChecked();
        f.Metody[size_t(k)] = cbxM[k]->isChecked();
    }
    f.Metoda = cbxMetoda->isChecked();
    f.Kod = cbxKod->isChecked();
    // The code is read from the cell's place in the grid: row 2 and column 3 give 3 + 16 * 2 = 35,
    // up to 255 in the last cell.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            f.Kody.set(size_t(x + 16 * y), FKody->item(y, x)->data(Qt::UserRole).toBool());
    f.Atribut = cbxAtribut->isChecked();
    // One bit for each attribute, numbered as the grid shows them: row 3 and column 1 set bit 7,
    // which is 128. The highest bit is 15, so 16 bits are enough.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 2; ++x)
            if (FAtributy->item(y, x)->data(Qt::UserRole).toBool())
                f.Atributy |= uint16_t(1u << (x + 2 * y));
    f.Vyska = cbxVyska->isChecked();
    f.SVyskou = rbJeVyska->isChecked();
    std::string chyba;
    if (!FImp->TestFiltr(f, chyba)) {
        if (AscToSezPorts().ShowMessage)
            AscToSezPorts().ShowMessage(chyba);
        // The window stays open with its settings, so the user can correct the filter and try
        // again.
        return;
    }
    // From here on fence messages are ignored, because Zprava tests for a visible window, so the
    // filter's fence is not exchanged during the write.
    hide();
    const TAscToSez::TVysledek v = FImp->ZapisDat(f, FSoubor, FInpTyp == 0);
    if (AscToSezPorts().ShowMessage)
        AscToSezPorts().ShowMessage(v.Text);
    // The window is hidden by now, so isVisible would be false for the table in any case.
    // isVisibleTo asks whether it would show if the window did, which is true when Pis1012 found
    // numbers to convert.
    if (tb1012->isVisibleTo(this)) {
        try {
            FImp->Uloz1012();
        } catch (const std::exception& e) {
            if (AscToSezPorts().ShowMessage)
                AscToSezPorts().ShowMessage(e.what());
        }
    }
    close();
}

// Events and messages

void TFAsctoSez::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first showing starts the import. The opening is posted, so the file dialog does not
    // run inside the show event.
    if (Startuji) {
        Startuji = false;
        platform::MessageBus().Post(FReceiver, GDM_ASC_POST1);
    }
}

void TFAsctoSez::UlozIni() const {
    const std::string ini = IniFileName();
    // Without an INI file nothing is kept, and the constructor then uses its defaults.
    if (ini.empty())
        return;
    platform::TMemIniFile f(ini);
    // The target takes a non-const window, so the cast is needed in a const method; here it serves
    // only for saving the placement.
    TQtPlacementTarget target(const_cast<TFAsctoSez*>(this));
    WriteFormPlacement(target, f, "FAsctoSez");
    f.WriteBool(AscIniSekce, "Blizke_sez", cbxBlSez->isChecked());
    f.WriteBool(AscIniSekce, "Blizke_VFK", cbxBlVfk->isChecked());
    f.WriteBool(AscIniSekce, "Blizke_txt", cbxBlVstup->isChecked());
    // Rounding matters, because a product such as 0.29 * 100 lands just below 29 and plain
    // truncation would store 28.
    f.WriteInteger(AscIniSekce, "Blizke_cm", int32_t(std::lround(AscMetry(edBlSez) * 100)));
    f.WriteInteger(AscIniSekce, "BlSoub_cm", int32_t(std::lround(AscMetry(edBlVstup) * 100)));
    f.WriteInteger(AscIniSekce, "Zpmz_Precisl", edZpmz->value());
    f.WriteInteger(AscIniSekce, "Poradi", cbPoradi->currentIndex());
    // The values are collected in memory, and this call puts them into the file; without it the
    // changes would be lost.
    f.UpdateFile();
}

void TFAsctoSez::closeEvent(QCloseEvent* e) {
    // A window can get more than one close event, and the settings are saved only at the first.
    if (!FZavreno)
        UlozIni();
    FZavreno = true;
    QWidget::closeEvent(e);
}

void TFAsctoSez::Zprava(platform::TMessage& m) {
    // Everything that arrives over the bus is handled here: the three steps the window posts to
    // itself and the news from the host about the fence and the group.
    switch (m.Msg) {
    case GDM_ASC_POST1:
        // A cancelled or failed opening ends the import, as there is nothing to show.
        if (!OtevriVstup())
            close();
        break;
    case GDM_ASC_POST2:
        Post2();
        break;
    case GDM_ASC_POST3:
        activateWindow();
        break;
    case GDM_FENCESET:
        // A hidden window takes no limits. The cast through a pointer yields null for another
        // payload type, so both that and an empty rectangle pointer are passed over.
        if (isVisible())
            if (const auto* r = std::any_cast<const TDRect*>(&m.LParam); r && *r) {
                // The fields are ordered Y.min, Y.max, X.min, X.max, so the first corner goes to 0
                // and 2 and the second to 1 and 3.
                eeLim[0]->setText(QString::number((*r)->Y1, 'f', 2));
                eeLim[2]->setText(QString::number((*r)->X1, 'f', 2));
                eeLim[1]->setText(QString::number((*r)->Y2, 'f', 2));
                eeLim[3]->setText(QString::number((*r)->X2, 'f', 2));
            }
        break;
    case GDM_FENCECHANGED:
        if (isVisible()) {
            const auto* el = std::any_cast<TGdsComplexElem*>(&m.LParam);
            // The element is only borrowed. A message with no element or another payload type
            // clears the pointer, and the box is then disabled and unchecked, so the filter cannot
            // use a fence that is gone.
            ohrada = el ? *el : nullptr;
            cbxOhrada->setEnabled(ohrada != nullptr);
            if (!ohrada)
                cbxOhrada->setChecked(false);
        }
        break;
    case GDM_SEZSKUPINA:
        lbSkupina->setText(AscQ(Fxyz.TiskCbSkup()));
        break;
    default:
        break;
    }
}

void RunAscToSez(TXyzObj0& List, int32_t Kind) {
    if (AscOkno())
        return; // one import at a time
    // The window is freed here, once the loop that waits for it has returned.
    auto w = std::make_unique<TFAsctoSez>(List, Kind);
    w->show();
    // Events are handled while waiting, so the caller gets control back only after the window
    // reports that it was closed. The caller's list must live that long, because the window works
    // on a reference to it.
    platform::WaitEvents([&w] { return w->Zavreno(); });
    w.reset();
}

} // namespace tarvo
