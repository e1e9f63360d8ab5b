/*
 * Leads through the area computation of a geometric plan on four stacked pages: the kind of map,
 * the affected parcels, the tables of old and new state with the parts, and the statement with
 * preview and print. FPages decides which page and buttons are allowed and what Prejdi must build
 * on entering a page. The plan data live in the application's context and are asked for through
 * Data, which gives null when they do not belong to this window's drawing. Checked items of the
 * parcel lists are the input of NactiStavy, whose tables are the input of TvorVykaz, so the steps
 * build on each other. Dialogs and waits run event loops in which drawing and plan can go.
 */
#include "geomplan/qt/TvorGP1.h"

#include "appearance/pickers/Jxbutt.h" // TFillButton
#include "display/ChybyKrok.h"

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "cadastre/register/LyxDm.h"
#include "cadastre/register/qt/LyxMenu.h"
#include "display/DGBroker.h"           // TEventRec, GDM_MOUSEDOWN
#include "display/DgElem.h"             // GDM_FENCESET, GDM_FENCECHANGED
#include "foundation/DMemRec_ParCis.h"  // THlParCis_N
#include "foundation/DStream_TxFile.h"  // WriteTextLines
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/DSysUtil_Palette.h"
#include "foundation/JxDevInf.h"        // DevInfCtx
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "foundation/qt/QtForms.h"      // ReadWindowPlacement, WriteWindowPlacement
#include "foundation/qt/QtLoops.h"      // ExecMenu
#include "geomplan/DBgrType.h"
#include "geomplan/GpGroma.h"
#include "geomplan/GpIdentPK.h" // VybranyCentroid
#include "geomplan/GpSeznamy.h"
#include "geomplan/GpVykaz.h"
#include "geomplan/UGpDataObj.h"
#include "geomplan/qt/BonityGP.h"
#include "geomplan/qt/ExpVfkBonity.h"
#include "geomplan/qt/GpHdr.h" // TFGpHdr
#include "geomplan/qt/GpIdentPK.h"
#include "geomplan/qt/GpTexty.h" // UpravTextyVyhlasky
#include "geomplan/qt/KmdNaZme.h"
#include "geomplan/qt/KmdPrZme.h"
#include "geomplan/qt/LyxCastiGP.h"
#include "geomplan/qt/LyxUzly.h"
#include "geomplan/qt/MerToBodVFK.h"
#include "geomplan/qt/TrObrKMD.h"
#include "geomplan/qt/TvorGP1Tables.h"
#include "geomplan/qt/TvorGP1Vykaz.h"
#include "platform/Print.h"
#include "platform/qtprint/PictureDevice.h"
#include "platform/qtprint/QtPrinter.h"
#include "platform/DataSet.h" // TDisableControlsGuard
#include "platform/Exception.h"
#include "platform/Format.h"
#include "store/DWorkObj_CentrIdx.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellLoop.h" // ShellWaitUntil
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT, GDM_REDRAWALL
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QStackedWidget>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <optional>
#include <unordered_map>

namespace tarvo {

namespace {

// The list items' numbers (their user data) of the checked items, in list order.
std::vector<int32_t> Zaskrtnute(const QListWidget* list) {
    // Takes fully checked items; a partially checked one, the mark of a parcel the database test
    // holds back, is left out.
    std::vector<int32_t> v;
    for (int32_t i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            v.push_back(list->item(i)->data(Qt::UserRole).toInt());
    return v;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The window's place in the program's settings.
constexpr const char* Umisteni = "PlochGP\\";

// The index is the kind less one: the button of entry 0 has the id 1.
constexpr std::array<const char*, 5> KindCaptions{"DKM", "KM-D", "Grafickou", "Grafická s návazností na DKM",
                                                  "KMD"};

constexpr const char* Instrukce[] = {"Funkce  předpokládá jednočarovou ,topologicky ",
                                     "čistou kresbu polohopisu doplněnou o:",
                                     "  1. Zákres nových parcelních hranic",
                                     "  2. Označení rušených hranic",
                                     "  3. Zákres původního průběhu rozdělených hranic",
                                     "  4. Označní bodů používaných pouze pro výpočet ploch dílů",
                                     "  5. Označení rušených parcelních čísel",
                                     "  6. Popis nových parcel a výpočetních dílů parcel"};

// The candidates of the old state: boundaries of topology kind 2 of the cadastre (mask 63) or of the
// older register (64).
constexpr int32_t KandidatTyp = 2, MaskKN = 63, MaskPK = 64;

// The three states of an item as stored in an area's PloStat. Any number other than 1 and 2 counts
// as unchecked, and StavOf gives the number back: partially checked is 2 both ways.
Qt::CheckState CheckOf(uint8_t stav) {
    return stav == 1 ? Qt::Checked : stav == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}

uint8_t StavOf(Qt::CheckState s) {
    return s == Qt::Checked ? 1 : s == Qt::PartiallyChecked ? 2 : 0;
}

QCheckBox* Volba(QWidget* parent, QVBoxLayout* layout, const char* name, const char* caption) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(name);
    layout->addWidget(c);
    return c;
}

QLabel* Popis(QWidget* parent, const char* name, const char* caption = "") {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(name);
    return l;
}

} // namespace

TFTvorGP1::TFTvorGP1() {
    setObjectName("FTvorGP1");
    setWindowTitle(QString::fromUtf8("Plochování geometrického plánu"));
    auto* layout = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    Pages->setObjectName("Pages");
    // The position in the stack is the page number: Prejdi passes the number from FPages straight
    // to setCurrentIndex. A page inserted here shifts the following ones.
    Pages->addWidget(StartPage());
    Pages->addWidget(ParcelPage());
    Pages->addWidget(TablesPage());
    Pages->addWidget(StatementPage());
    layout->addWidget(Pages, 1);
    auto* bar = new QHBoxLayout;
    BtnFunkce = new QToolButton(this);
    BtnFunkce->setObjectName("BtnFunkce");
    BtnFunkce->setText("Funkce");
    BtnFunkce->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(BtnFunkce);
    menu->setToolTipsVisible(true);
    ActNovyStav = menu->addAction(QString::fromUtf8("Nový stav"), this, [this] { NovyStavPloch(); });
    ActNovyStav->setToolTip(QString::fromUtf8("Doplní u parcel nového stavu kvalitu výměry a druh pozemku"));
    ActVypocet = menu->addAction(QString::fromUtf8("Výpočet ploch"), this, [this] { VypocetPloch(); });
    ActPlochyMdb = menu->addAction(QString::fromUtf8("Plochy z MDB"), this, [this] { PlochyMdb(); });
    ActPlochyMdb->setToolTip(
        QString::fromUtf8("U celých parcel bude v novém stavu KN Vým.uži  naplněn z databáze"));
    menu->addSeparator();
    ActTiskPloch = menu->addAction(QString::fromUtf8("Tisk ploch"), this, [this] { TiskPloch(); });
    ActTiskPloch->setToolTip(QString::fromUtf8("Tisk protokolu výpočtu výměr"));
    ActZpresnene =
        menu->addAction(QString::fromUtf8("Zpřesněné parcely"), this, [this] { ZpresneneParcely(); });
    // Only a drawing whose old parcels were refined has the list to write.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        TUGpDataObj* d = Data();
        ActZpresnene->setEnabled(d && d->PloKn && d->PloKn->ByloZpres);
    });
    ActDoGromy = menu->addAction(QString::fromUtf8("Do Gromy"), this, [this] { DoGromy(); });
    ActDoGromy->setToolTip(QString::fromUtf8("Export podkladů pro Gromu"));
    BtnFunkce->setMenu(menu);
    BtnZpet = new QPushButton(QString::fromUtf8("< Zpět"), this);
    BtnZpet->setObjectName("BtnZpet");
    BtnDalsi = new QPushButton(QString::fromUtf8("Pokračuj >"), this);
    BtnDalsi->setObjectName("BtnDalsi");
    BtnVybraneCsv = new QPushButton(QString::fromUtf8("Vybrané do CSV"), this);
    BtnVybraneCsv->setObjectName("BtnVybraneCsv");
    BtnNactiCsv = new QPushButton(QString::fromUtf8("Načti dotčtené z CSV"), this);
    BtnNactiCsv->setObjectName("BtnNactiCsv");
    LabNactiCsv = Popis(this, "LabNactiCsv", "Načtení přepíše stávající data GP !!!");
    bar->addWidget(BtnFunkce);
    bar->addWidget(BtnVybraneCsv);
    bar->addWidget(BtnNactiCsv);
    bar->addWidget(LabNactiCsv);
    bar->addStretch(1);
    bar->addWidget(BtnZpet);
    bar->addWidget(BtnDalsi);
    layout->addLayout(bar);
    connect(BtnVybraneCsv, &QPushButton::clicked, this, [this] { VybraneDoCsv(); });
    connect(BtnNactiCsv, &QPushButton::clicked, this, [this] { NactiDotceneCsv(); });
    connect(BtnZpet, &QPushButton::clicked, this, [this] { Zpet(); });
    connect(BtnDalsi, &QPushButton::clicked, this, [this] { Pokracuj(); });
    resize(800, 760); // five tables on the statement page
    // Read after resize, so a stored size replaces the default one.
    ReadWindowPlacement(*this, Umisteni, {fpState, fpSize, fpLocation});
    // The dialogs, the printer and the wait are reached through these replaceable functions; the
    // methods call them instead of the shell, so a substitute changes the window's behaviour in
    // one place.
    Message = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
    OtevriSoubor = [](const TFileDialogSpec& spec) { return ShellDialogs().OpenFileName(spec); };
    // A printer of another class, or none, gives null here; NahledVykazu then counts pages without
    // a device and TiskVykazu reports that there is no printer.
    Tiskarna = [] { return dynamic_cast<platform::TQtPrinterDevice*>(platform::Printer()); };
    CekejNaIdent = [](const std::function<bool()>& done) { ShellWaitUntil(done); };
    Otazka = [this](const std::string& title, const std::string& text) {
        return ShellDialogs().MessageDlg(this, title, text, TMsgDlgType::mtWarning, mbYes | mbNo) == mrYes;
    };
    // Registered once the pages exist, as OnMessage touches their controls.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    UpdateButtons();
}

TFTvorGP1::~TFTvorGP1() {
    // The tables ask this window for the plan data while they go.
    delete Pages;
    platform::MessageBus().Unregister(FReceiver);
    // The shared menu object holds functions that captured this window; they are taken off here so
    // that a later menu does not call a window that is gone. The flag tells whether Nabidka ever
    // hung them on.
    if (FNabidka) {
        DmLyx().DruPozVyuz = nullptr;
        DmLyx().DruBud = nullptr;
    }
}

QWidget* TFTvorGP1::StartPage() {
    auto* page = new QWidget(this);
    page->setObjectName("Start");
    auto* layout = new QVBoxLayout(page);
    QString text;
    for (const char* line : Instrukce)
        text += QString::fromUtf8(line) + "\n";
    layout->addWidget(Popis(page, "LabInstrukce"));
    static_cast<QLabel*>(page->findChild<QLabel*>("LabInstrukce"))->setText(text.trimmed());
    auto* group = new QGroupBox(QString::fromUtf8("Geometrický plán  pro mapu "), page);
    group->setObjectName("GrpTyp");
    auto* kinds = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(group);
    for (int32_t i = 0; i < 5; ++i) {
        BtnTyp[size_t(i)] = new QRadioButton(QString::fromUtf8(KindCaptions[size_t(i)]), group);
        BtnTyp[size_t(i)]->setObjectName(QString("BtnTyp%1").arg(i + 1));
        // The id is the kind, 1 to 5, and goes unchanged to NastavTyp.
        buttons->addButton(BtnTyp[size_t(i)], i + 1);
        kinds->addWidget(BtnTyp[size_t(i)]);
    }
    // idClicked does not come from setChecked, so the presetting of the buttons in SetGDS does not
    // run NastavTyp.
    connect(buttons, &QButtonGroup::idClicked, this, [this](int id) { NastavTyp(id); });
    LabTypMapy = Popis(group, "LabTypMapy", "Zvolte typ mapy ");
    kinds->addWidget(LabTypMapy);
    layout->addWidget(group);
    PanVolby = new QWidget(page);
    PanVolby->setObjectName("PanVolby");
    auto* volby = new QVBoxLayout(PanVolby);
    volby->setContentsMargins(0, 0, 0, 0);
    cbxOkno = Volba(PanVolby, volby, "cbxOkno", "Omezit výběr oknem");
    cbxPKstav = Volba(PanVolby, volby, "cbxPKstav", "Parcely dřívější poz. evidence");
    oePK = new QLineEdit("PK", PanVolby);
    oePK->setObjectName("oePK");
    oePK->setMaxLength(5);
    volby->addWidget(oePK);
    CbxPlochy = Volba(PanVolby, volby, "CbxPlochy", "Dosadit plochy z grafiky");
    CbxSpecLV = Volba(PanVolby, volby, "CbxSpecLV", "Dosazuj čísla LV (pouze pro spec. účely)");
    CBxTestMDB = Volba(PanVolby, volby, "CBxTestMDB", "Vybírat vstupní parcely jen jsou-li v databázi ");
    CBxTestMDB->setToolTip(
        QString::fromUtf8("Vypnutí potlačí kontrolu pro export GP do VFK(GP jen pro tisk)"));
    CBxBremena = Volba(PanVolby, volby, "CBxBremena", "GP pro vymezení rozsahu věcného břemene");
    // Bound to clicked, not toggled: setting the box from a plan in SetGDS must not write the
    // easement texts again or rebuild the statement.
    connect(CBxBremena, &QCheckBox::clicked, this, [this](bool on) { Bremena(on); });
    layout->addWidget(PanVolby);
    layout->addStretch(1);
    // The choice is kept in two places, the data object and the plan itself, and this is where
    // both are set together. The caption turns red while the test is off.
    connect(CBxTestMDB, &QCheckBox::toggled, this, [this](bool on) {
        CBxTestMDB->setStyleSheet(on ? QString() : QString("color: red"));
        if (TUGpDataObj* d = Data()) {
            d->JeTestMdb = on;
            d->FAgp->TestMDB = on;
        }
    });
    connect(cbxPKstav, &QCheckBox::toggled, this, [this](bool on) { ZobrazPK(on); });
    return page;
}

// Two like halves for the KN and PK parcels, each with a checkable list, a count and the list of
// chosen items. The PK half sits in its own panel so that ZobrazPK can hide it whole.
QWidget* TFTvorGP1::ParcelPage() {
    auto* page = new QWidget(this);
    page->setObjectName("DotceneKN");
    auto* layout = new QHBoxLayout(page);
    // The last three parameters are references to members, so a call both builds the controls and
    // stores them; the connections below read those members and must follow the calls.
    const auto block = [&](QWidget* parent, const char* caption, const char* list, const char* sel,
                           const char* count, QLabel*& label, QListWidget*& check, QListWidget*& chosen) {
        auto* box = new QVBoxLayout(parent);
        box->addWidget(Popis(parent, "", caption));
        check = new QListWidget(parent);
        check->setObjectName(list);
        check->setContextMenuPolicy(Qt::ActionsContextMenu);
        QListWidget* c = check;
        check->addAction(QString::fromUtf8("&Připoj vše"), this, [this, c] { VsePolozky(c, true); });
        check->addAction(QString::fromUtf8("&Odpoj vše"), this, [this, c] { VsePolozky(c, false); });
        box->addWidget(check, 2);
        label = Popis(parent, count, "Vybráno: 0");
        box->addWidget(label);
        chosen = new QListWidget(parent);
        chosen->setObjectName(sel);
        box->addWidget(chosen, 1);
    };
    auto* kn = new QWidget(page);
    block(kn, "Vyberte parcely KN", "CheckListKN", "ListKNSel", "LabVybranoKN", LabVybranoKN, CheckListKN,
          ListKNSel);
    PanPK = new QWidget(page);
    PanPK->setObjectName("PanPK");
    block(PanPK, "Vyberte parcely PK", "CheckListPK", "ListPKSel", "LabVybranoPK", LabVybranoPK, CheckListPk,
          ListPKSel);
    auto* left = new QVBoxLayout;
    left->addWidget(kn, 1);
    LabPlocha = Popis(page, "LabPlocha");
    left->addWidget(LabPlocha);
    layout->addLayout(left, 1);
    layout->addWidget(PanPK, 1);
    for (auto [check, sel, count] : {std::tuple{CheckListKN, ListKNSel, LabVybranoKN},
                                     std::tuple{CheckListPk, ListPKSel, LabVybranoPK}}) {
        // itemChanged comes from changes by the program too. Code that sets check states in bulk
        // blocks the list's signals and does these two steps itself.
        connect(check, &QListWidget::itemChanged, this, [this, check, sel, count](QListWidgetItem* item) {
            // Goes first, because it may put the item back to partially checked; the list of
            // chosen items has to be built from the final state.
            StavPolozky(check, item, true);
            Vybrane(check, sel, count);
        });
        connect(sel, &QListWidget::itemClicked, this, [this, check](QListWidgetItem* item) {
            // The chosen item is looked up by its text, and of several with the same text the
            // first is taken. The call below passes false, so the area is shown but its stored
            // state is not written.
            const QList<QListWidgetItem*> found = check->findItems(item->text(), Qt::MatchExactly);
            if (found.isEmpty())
                return;
            check->setCurrentItem(found.front());
            StavPolozky(check, found.front(), false);
        });
    }
    return page;
}

// Stacks the five tables, each with its heading and, except for the new PK state, a box and a fill
// button for showing it on the map. The labels, boxes and buttons are made first because Tabulka
// places them in the heading rows.
QWidget* TFTvorGP1::TablesPage() {
    auto* page = new QWidget(this);
    page->setObjectName("LvKult");
    auto* layout = new QVBoxLayout(page);
    LabOldKN = Popis(page, "LabOldKN");
    LabOldPK = Popis(page, "LabOldPK");
    LabNovKN = Popis(page, "LabNovKN");
    LabNovPK = Popis(page, "LabNovPK");
    LabDily = Popis(page, "LabDily");
    const auto zobraz = [page](const char* name) {
        auto* c = new QCheckBox("Zobraz", page);
        c->setObjectName(name);
        return c;
    };
    ChbKnZ = zobraz("CbxKnZ");
    ChbPkZ = zobraz("CbxPkZ");
    ChbKnNZ = zobraz("CbxKnNZ");
    ChbDilZ = zobraz("CbxDilZ");
    BtnFillKn = Vypln(page, "FillBtnKn", 0, 230, ChbKnZ);
    BtnFillKnLv0 = Vypln(page, "FillBtnKnLv0", 0, 244, ChbKnZ);
    BtnFillPk = Vypln(page, "FillBtnPk", 0, 48, ChbPkZ);
    BtnFillKnN = Vypln(page, "FillBtnKnN", 2, 14, ChbKnNZ);
    BtnFillDil = Vypln(page, "FillBtnDil", 4, 10, ChbDilZ);
    for (QCheckBox* c : {ChbKnZ, ChbPkZ, ChbKnNZ, ChbDilZ})
        connect(c, &QCheckBox::toggled, this, [this] { Prekresli(); });
    layout->addWidget(Tabulka(page, TGpTab::OldKn, "TabOldKN1", LabOldKN,
                              {ChbKnZ, BtnFillKn, Popis(page, "LabLv0", "LV=0"), BtnFillKnLv0}),
                      2);
    layout->addWidget(Tabulka(page, TGpTab::OldPk, "TabOldPk1", LabOldPK, {ChbPkZ, BtnFillPk}), 1);
    layout->addWidget(Tabulka(page, TGpTab::NovKn, "TabNovKn1", LabNovKN, {ChbKnNZ, BtnFillKnN}), 2);
    layout->addWidget(Tabulka(page, TGpTab::NovPk, "TabNovPk1", LabNovPK, {}), 1);
    layout->addWidget(Tabulka(page, TGpTab::Dil, "TabDil1", LabDily, {ChbDilZ, BtnFillDil}), 2);
    LabPlochaTab = Popis(page, "LabPlochaTab");
    layout->addWidget(LabPlochaTab);
    layout->addWidget(Popis(page, "", "Chyby a varování"));
    ListChyby = new QListWidget(page);
    ListChyby->setObjectName("ListChyby");
    layout->addWidget(ListChyby, 1);
    // A view has a selection model of use here only after setModel, so this follows the calls of
    // Tabulka. Moving to another part moves the current rows of the parcel tables with it.
    connect(Tab[size_t(TGpTab::Dil)]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { VyberDil(i.row()); });
    return page;
}

// Builds one table with its heading row, model, editor, drag, menu and double click, and stores
// view and model under the table's number. The methods that index Tab and Model rely on this
// having run for each of the five tables.
QWidget* TFTvorGP1::Tabulka(QWidget* page, TGpTab tab, const char* name, QLabel* header,
                            std::initializer_list<QWidget*> extras) {
    auto* block = new QWidget(page);
    block->setObjectName(QString(name) + "Blok");
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(header, 1);
    for (QWidget* w : extras)
        row->addWidget(w);
    layout->addLayout(row);
    auto* v = new TGpTableView(block);
    v->setObjectName(name);
    layout->addWidget(v, 1);
    v->verticalHeader()->hide(); // the rows carry their number in "N"
    // The model gets a function instead of the plan's address, so it follows a plan that is
    // replaced or gone.
    auto* m = new TGpTableModel(
        tab, [this] { return Data(); }, v);
    v->setModel(m);
    v->setItemDelegate(new TGpCellEditor([this](const std::string& text) { Message(text); }, v));
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    // Runs after an edit in the table. The headings are refreshed for any column, while the
    // statement is rebuilt just for an integer column of the new KN parcels or of the parts; an
    // edit in the old KN table ends after the headings.
    m->Edited = [this, tab](int32_t col) {
        Hlavicky();
        // A user area of a new parcel or of a part changes the statement.
        const bool uzita = TGpTabulka::EditOf(tab, col) == TGpTabulka::TEdit::Integer;
        if (!uzita || (tab != TGpTab::NovKn && tab != TGpTab::Dil))
            return;
        try {
            TvorVykaz();
        } catch (const std::exception& e) {
            Message(e.what()); // an edit's rebuild must not throw into the event loop
        }
    };
    if (tab == TGpTab::OldKn || tab == TGpTab::NovKn) {
        // Cells can be dragged from the old and the new KN parcels but dropped only on the new
        // ones. Copying leaves the source row in place, and the overwrite mode makes a drop land
        // on a cell instead of between rows.
        v->setDragEnabled(true);
        v->setDragDropMode(tab == TGpTab::NovKn ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly);
        v->setDefaultDropAction(Qt::CopyAction);
        v->setDragDropOverwriteMode(true);
    }
    connect(v, &QTableView::doubleClicked, this,
            [this, tab](const QModelIndex& i) { Dvojklik(tab, i.row()); });
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(v, &QWidget::customContextMenuRequested, this, [this, tab, v](const QPoint& at) {
        const QModelIndex i = v->indexAt(at);
        if (!i.isValid())
            return;
        // The clicked cell becomes current before the menu opens, because Zvol takes the row from
        // the table's current index.
        v->setCurrentIndex(i);
        // Columns without a menu give null. The pointer owns the menu until ExecMenu is through.
        if (const std::unique_ptr<QMenu> menu = Nabidka(tab, i.column()))
            ExecMenu(*menu, v->viewport()->mapToGlobal(at));
    });
    if (tab == TGpTab::OldKn || tab == TGpTab::NovKn) {
        // Ctrl+C: the selected cell's text as shown.
        auto* copy = new QAction(v);
        copy->setShortcut(QKeySequence::Copy);
        // Limited to the table with the focus, as both KN tables carry the same key and Qt would
        // otherwise find it ambiguous.
        copy->setShortcutContext(Qt::WidgetShortcut);
        v->addAction(copy);
        connect(copy, &QAction::triggered, this, [v] {
            if (WorkGdsPorts().SetClipboardText && v->currentIndex().isValid())
                WorkGdsPorts().SetClipboardText(v->currentIndex().data().toString().toStdString());
        });
    }
    Tab[size_t(tab)] = v;
    Model[size_t(tab)] = m;
    return block;
}

// The button chooses how a group of areas is filled on the map; a change asks for a redraw just
// when the group's box is checked, since otherwise the picture would stay the same.
TFillButton* TFTvorGP1::Vypln(QWidget* parent, const char* name, uint8_t fill, uint8_t color,
                              QCheckBox* zobraz) {
    auto* b = new TFillButton(parent);
    b->setObjectName(name);
    b->setFixedSize(22, 22);
    b->SetColPtr(&PaletteCtx().MapColors);
    b->SetColorIndex(color);
    b->SetFillIndex(fill);
    b->OnChange = [this, zobraz] {
        if (zobraz->isChecked())
            Prekresli();
    };
    return b;
}

void TFTvorGP1::Prekresli() {
    // Posted to the main window, so the redraw happens after the control's signal has been
    // handled.
    platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
}

bool TFTvorGP1::CbxKnZ() const {
    return ChbKnZ->isChecked();
}

bool TFTvorGP1::CbxPkZ() const {
    return ChbPkZ->isChecked();
}

bool TFTvorGP1::CbxKnNZ() const {
    return ChbKnNZ->isChecked();
}

bool TFTvorGP1::CbxDilZ() const {
    return ChbDilZ->isChecked();
}

// Read from the button at each call, so the drawing follows the current choice without a copy to
// keep in step. The other four work alike.
TFillBtnSel TFTvorGP1::FillBtnKn() const {
    return {BtnFillKn->FillIndex(), BtnFillKn->ColorIndex()};
}

TFillBtnSel TFTvorGP1::FillBtnKnLv0() const {
    return {BtnFillKnLv0->FillIndex(), BtnFillKnLv0->ColorIndex()};
}

TFillBtnSel TFTvorGP1::FillBtnPk() const {
    return {BtnFillPk->FillIndex(), BtnFillPk->ColorIndex()};
}

TFillBtnSel TFTvorGP1::FillBtnKnN() const {
    return {BtnFillKnN->FillIndex(), BtnFillKnN->ColorIndex()};
}

TFillBtnSel TFTvorGP1::FillBtnDil() const {
    return {BtnFillDil->FillIndex(), BtnFillDil->ColorIndex()};
}

// Gathers what the drawing of the areas needs. The result points into a member that is rewritten
// by the next call and holds bare addresses of the plan's areas, so it must be used at once and
// not kept across a change of the plan.
const TGpPlochy* TFTvorGP1::GpData() const {
    TUGpDataObj* d = Data();
    if (!d)
        return nullptr;
    // Emptied first; otherwise the pairs of index and LV number would pile up with each call.
    FPlochy = {};
    FPlochy.GpSpecial = d->GpSpecial() ? 1 : 0;
    FPlochy.PloKn = d->PloKn.get();
    for (int32_t i = 0; i < d->GplKn->Count(); ++i)
        FPlochy.GplKn.push_back({int32_t(d->GplKn->Rec(i).ind_), int32_t(d->GplKn->Rec(i).LvN)});
    FPlochy.PloPk = d->PloPk.get();
    FPlochy.PloKnN = d->PloKnN.get();
    FPlochy.PloDil = d->PloDil.get();
    return &FPlochy;
}

// Rewrites the sums above the five tables from the plan: the table's total first and the sum of
// user areas in brackets. For the parts the first number has two decimals.
void TFTvorGP1::Hlavicky() {
    TUGpDataObj* d = Data();
    if (!d)
        return;
    LabOldKN->setText(
        Q(platform::Format(" Dosavadní stav KN=%d (%d) m2", {d->GplKn->SumPl, d->GplKn->SumPlUz})));
    LabOldPK->setText(
        Q(platform::Format(" Dosavadní stav PK=%d m2 (%d)", {d->GplPk->SumPl, d->GplPk->SumPlUz})));
    LabNovKN->setText(
        Q(platform::Format(" Nový stav KN=%d m2 (%d)", {d->GplKnN->SumPl, d->GplKnN->SumPlUz})));
    LabNovPK->setText(
        Q(platform::Format(" Nový stav PK=%d m2 (%d)", {d->GplPkN->SumPl, d->GplPkN->SumPlUz})));
    LabDily->setText(Q(platform::Format(" Díly    %0.2f m2 (%d)", {d->pldily2, d->SumDilu})));
}

// Refreshes the named tables. The PK columns of the parts are shown or hidden each time, whichever
// tables were named, so a change of the PK box takes effect with the next refresh.
void TFTvorGP1::Obnov(std::initializer_list<TGpTab> tabs) {
    for (const TGpTab t : tabs)
        Model[size_t(t)]->Obnov();
    const bool pk = cbxPKstav->isChecked();
    for (int32_t c = 0; c < Model[size_t(TGpTab::Dil)]->columnCount(); ++c)
        Tab[size_t(TGpTab::Dil)]->setColumnHidden(c, !pk && TGpTabulka::PkColumn(TGpTab::Dil, c));
}

void TFTvorGP1::VyberDil(int32_t part) {
    TUGpDataObj* d = Data();
    if (!d)
        return;
    // Finds the row of each parcel table that belongs to the part. A negative row means there is
    // none, and that table keeps its current row.
    const TGpRadkyDilu r = RadkyDilu(*d, part);
    const auto vyber = [this](TGpTab t, int32_t row) {
        if (row >= 0)
            Tab[size_t(t)]->setCurrentIndex(Model[size_t(t)]->index(row, 0));
    };
    vyber(TGpTab::OldKn, r.Kn);
    vyber(TGpTab::NovKn, r.KnN);
    vyber(TGpTab::OldPk, r.Pk);
    vyber(TGpTab::NovPk, r.PkN);
}

// Gives a menu for three columns: the kind and use of land in the old (5) and new (7) KN parcels
// and the building in the new ones (8). For other columns it gives null.
std::unique_ptr<QMenu> TFTvorGP1::Nabidka(TGpTab tab, int32_t col) {
    const bool druh = (tab == TGpTab::OldKn && col == 5) || (tab == TGpTab::NovKn && col == 7);
    const bool budova = tab == TGpTab::NovKn && col == 8;
    if (!druh && !budova)
        return nullptr;
    TDmLyx& lyx = DmLyx();
    // Set before the first function that captured this window goes into the shared object; the
    // destructor reads it to know that they have to be removed.
    FNabidka = true;
    if (budova) {
        lyx.DruBud = [this, tab](const TLyxMenuItem& item) { Zvol(tab, item, true); };
        return PopTypBudVyuzMenu(lyx, this);
    }
    lyx.DruPozVyuz = [this, tab](const TLyxMenuItem& item) { Zvol(tab, item, false); };
    return PopDruPozVyuzMenu(lyx, this);
}

// Writes the chosen entry into the current row. Plan, table and row are checked again here, as the
// choice comes later than the opening of the menu.
void TFTvorGP1::Zvol(TGpTab tab, const TLyxMenuItem& item, bool budova) {
    TUGpDataObj* d = Data();
    const int32_t row = Tab[size_t(tab)]->currentIndex().row();
    TGpPloMem* t = d ? TGpTabulka(*d, tab).Table() : nullptr;
    if (!t || row < 0 || row >= t->Count())
        return;
    ZvolDruh(t->Rec(row), item.Tag, item.Caption, budova);
    Obnov({tab});
    // The refresh is followed by setting the current cell again, to the column the menu was opened
    // on: 8 for a building, else 5 or 7 by table.
    Tab[size_t(tab)]->setCurrentIndex(Model[size_t(tab)]->index(row, budova                 ? 8
                                                                     : tab == TGpTab::OldKn ? 5
                                                                                            : 7));
}

// Shows on the map what a row stands for. An easement plan's parcel row is shown by its point; a
// part leads to its area through ciDil.ind, a parcel through ind_.
void TFTvorGP1::Dvojklik(TGpTab tab, int32_t row) {
    TUGpDataObj* d = Data();
    if (!d || row < 0)
        return;
    TGpPloMem* t = TGpTabulka(*d, tab).Table();
    if (t && row < t->Count() && d->GpSpecial()) {
        // A row of an easement plan stands for a centroid entry: shown by its point, no area read.
        if (FGdsP->Repos())
            UkazBod(FGdsP->Repos()->TrObj->LP_DP(t->Rec(row).DefB));
        return;
    }
    TArealObj* a = nullptr;
    int32_t ind = -1;
    if (tab == TGpTab::Dil) {
        a = d->PloDil.get();
        ind = row < d->dily.Count() ? PartAt(d->dily, row).ciDil.ind : -1;
    } else if (t && row < t->Count()) {
        a = tab == TGpTab::OldKn   ? d->PloKn.get()
            : tab == TGpTab::OldPk ? d->PloPk.get()
            : tab == TGpTab::NovKn ? d->PloKnN.get()
                                   : d->PloPkN.get();
        ind = t->Rec(row).ind_;
    }
    // A row can lack an area (a negative index) or point past the end of the list; Rec below is
    // reached only with an index inside it.
    if (!a || ind < 0 || ind >= a->Count())
        return;
    // The shown area's list becomes the plan's active one.
    d->ActPl = a;
    LabPlochaTab->setText(Q(platform::Format("P=%0.2f m2", {a->Rec(ind)->PG})));
    UkazPlochu(*a, ind);
}

void TFTvorGP1::UkazBod(const TDPoint& p) {
    platform::TMessageBus& bus = platform::MessageBus();
    if (!FGdsP || !bus.MainWindow())
        return;
    TObjSelect selo;
    selo.Source = FGdsP->GdsHandle();
    // The point is turned into the drawing's reference coordinates first. The second point stays
    // undefined, as one place is sought and not a span.
    selo.Data.P[0] = FGdsP->DPToRef(p);
    selo.Data.P[1] = UndefDPoint;
    selo.Data.KK.K_O = 8;
    TChybyKrok::UkazNaMape(selo);
}

// Moves the map to the area's reference point and then highlights it. NactiPlochu fills a.PloR,
// which the point is read from, so a failed load ends the method with nothing shown.
void TFTvorGP1::UkazPlochu(TArealObj& a, int32_t ind) {
    if (!a.NactiPlochu(ind))
        return;
    if (FGdsP && FGdsP->Repos())
        UkazBod(FGdsP->Repos()->TrObj->LP_DP(a.PloR.DefB));
    // The main window's handling may have loaded another area of the list.
    if (FGdsP && a.NactiPlochu(ind))
        FGdsP->ZvyrazniPlochu(a);
}

void TFTvorGP1::NovyStavPloch() {
    TUGpDataObj* d = Data();
    if (!d)
        return;
    try {
        NovyStav(*d);
    } catch (const std::exception& e) {
        Message(e.what());
    }
    // Refreshed after a failure as well, because NovyStav may have filled some rows before it
    // threw.
    Obnov({TGpTab::NovKn});
}

void TFTvorGP1::PlochyMdb() {
    TUGpDataObj* d = Data();
    if (!d ||
        !Otazka("Varování", "   ---  FUNKCE PRO SPECIÁLNÍ ÚČELY  ---   \rDo uživatelských výměr nového stavu "
                            "a dílu\rbudou dosazeny výměry z databáze ISKN !"))
        return;
    // The tables are refreshed just when the call reports that areas were put in; the question
    // comes before it because user areas are overwritten.
    if (PlochyZMdb(*d))
        Obnov({TGpTab::NovKn, TGpTab::Dil});
}

// The gate to the plan for the whole window: methods ask here each time instead of keeping the
// address. NovyGP replaces the plan and Close drops the drawing, and either would leave a kept
// address pointing nowhere.
TUGpDataObj* TFTvorGP1::Data() const {
    // The application's plan data only while they belong to this window's drawing.
    const TWorkGdsContext& c = WorkGdsCtx();
    if (!FGdsP || c.UGpDataGds != FGdsP)
        return nullptr;
    return dynamic_cast<TUGpDataObj*>(c.UGpData.get());
}

TGDSource* TFTvorGP1::FGds() const {
    return FGdsP;
}

// Binds the window to a drawing and brings the controls in line with its plan. A null drawing just
// unbinds. The plan is made ready first, then the controls are set from it, and the window ends on
// the first page.
void TFTvorGP1::SetGDS(TGdsPoly* drawing) {
    // A running identification belongs to the drawing before, so it is closed while FGdsP still
    // names that one.
    if (FIdentPK)
        FIdentPK->Zavri();
    FGdsP = drawing;
    if (!drawing)
        return;
    // Also needed when the drawing has a plan but the context holds the plan of another drawing,
    // in which case Data gives null.
    if (!drawing->aGP || !Data())
        drawing->InitGP();
    TUGpDataObj* d = Data();
    if (!d || !d->FAgp)
        return;
    TGpDataObj& gp = *d->FAgp;
    CBxTestMDB->setChecked(d->JeTestMdb);
    // setChecked emits nothing when the state does not change, and then the new plan's TestMDB and
    // the caption's colour would not be set. The signal is sent by hand so that the handler runs
    // in either case.
    emit CBxTestMDB->toggled(d->JeTestMdb);
    std::string caption =
        platform::Format("Plochování geometrického plánu KU=%d  ", {drawing->AKatuze_Kod()});
    // The database's name of the cadastral area is added to the title only while the test is on;
    // without a connection the title says that the database is missing.
    if (CBxTestMDB->isChecked())
        caption += d->FAdoLnk && d->FAdoLnk->DM1 ? d->FAdoLnk->DM1->KatuzeToName(drawing->AKatuze_Kod())
                                                 : std::string(" - chybí MDB !!!");
    setWindowTitle(Q(caption));
    BtnVybraneCsv->setToolTip(Q(DotceneCsv()));
    CBxBremena->setChecked(gp.GpSpecial == 1);
    // An easement plan's candidates are the entries of the drawing's centroid index.
    if (gp.GpSpecial == 1 && drawing->Repos())
        drawing->Repos()->CreateCentrIdx();
    const bool editVfk = drawing->Repos() && drawing->Repos()->ModEditVFK();
    // StartKind may answer with another kind than the plan's, so the result is written back and
    // page rules and plan agree from the start.
    FPages.TypGP = TTvorGP1Pages::StartKind(gp.TypGP, editVfk);
    gp.TypGP = uint8_t(FPages.TypGP);
    for (int32_t k = 1; k <= 5; ++k) {
        QRadioButton* b = BtnTyp[size_t(k - 1)];
        b->setAutoExclusive(false);
        b->setChecked(k == FPages.TypGP);
        b->setAutoExclusive(true);
        b->setEnabled(TTvorGP1Pages::KindEnabled(k, editVfk));
    }
    // A plan that already counts PK parcels starts with the old register shown. The toggled
    // handler runs just on a change, so PkStav and the panel are set explicitly below.
    cbxPKstav->setChecked(gp.Hdr.PkCount > 0);
    d->PkStav = cbxPKstav->isChecked();
    ZobrazPK(cbxPKstav->isChecked());
    SirkySloupcu();
    FPages.Page = TTvorGP1Pages::pgStart;
    Pages->setCurrentIndex(0);
    UpdateStart();
}

// Reacts to its own drawing alone; the closing of another one leaves the window as it is.
void TFTvorGP1::ReleaseGds(TGdsPoly* drawing) {
    if (drawing == FGdsP)
        Close();
}

// Makes sure that the drawing has its plan and that the plan has a database link, and otherwise
// throws to the caller. No file is written here; that is VybraneDoCsv's work.
void TFTvorGP1::DotceneDoCSV() {
    if (FGdsP && (!FGdsP->aGP || !Data()))
        FGdsP->InitGP();
    TUGpDataObj* d = Data();
    if (!d || !d->FAdoLnk)
        throw platform::Exception("Chybí MDB !!!");
}

// Takes up the state outside the window that may have changed since it was last shown: the plan's
// FBylyDotcene and the fence of the map.
void TFTvorGP1::Show() {
    if (FIdentPK)
        FIdentPK->Zavri();
    if (TUGpDataObj* d = Data())
        CbxPlochy->setChecked(!d->FBylyDotcene);
    TGdsComplexElem* fence = MainPomPort().GlobFence();
    const bool active = fence && fence->ActiveFence();
    // Limiting the choice to a window needs an active fence. With one the box is enabled and
    // checked and its rectangle becomes the plan's limit; without one the box is off and LimA is
    // left alone.
    cbxOkno->setEnabled(active);
    cbxOkno->setChecked(active);
    if (active)
        if (TUGpDataObj* d = Data())
            d->LimA = fence->GetLimD();
    ZobrazPK(cbxPKstav->isChecked());
    show();
    raise();
}

// The easement plan: the parts are the old parcels, the statement's two texts name the deed.
void TFTvorGP1::Bremena(bool on) {
    TUGpDataObj* d = Data();
    // Without a plan there is nothing to switch, so the user's tick is taken back, with the
    // signals held so that this does not count as another change.
    if (!d) {
        const QSignalBlocker quiet(CBxBremena);
        CBxBremena->setChecked(!on);
        return;
    }
    d->FAgp->GpSpecial = on ? 1 : 0;
    if (on) {
        // The plan keeps its texts in the ANSI code page, hence the conversion. Both texts are
        // replaced, then PridejTexty carries them into the statement and ObnovVykaz shows it.
        d->FAgp->TxtVyhlasky = {Utf8ToAnsi("Oprávněný: dle listiny"),
                                Utf8ToAnsi("Druh věcného břemene: dle listiny")};
        PridejTexty(*d->FAgp);
        ObnovVykaz();
        if (FGdsP && FGdsP->Repos())
            FGdsP->Repos()->CreateCentrIdx();
    } else {
        CBxTestMDB->setEnabled(false);
    }
}

// The file lies in the drawing's folder, named by the cadastral area's code and the survey
// record's number. The tool tip and VybraneDoCsv both take the name from here, so the tip shows
// the file that is written. Without a drawing's repository the name is empty.
std::string TFTvorGP1::DotceneCsv() const {
    TAbstractRepos* r = FGdsP ? FGdsP->Repos() : nullptr;
    if (!r)
        return {};
    return platform::IncludeTrailingPathDelimiter(platform::ExtractFilePath(FGdsP->SourceName())) +
           DotceneCsvJmeno(r->Hdr0.KATUZE_KOD, r->Hdr0.SkcM.Zpmz);
}

void TFTvorGP1::VybraneDoCsv() {
    TUGpDataObj* d = Data();
    if (!d || !FGdsP)
        return;
    try {
        // Both lists are handed over by object number, not by row. A PK item that is checked
        // counts even while the PK panel is hidden.
        ZapisDotcene(*d, Zaskrtnute(CheckListKN), Zaskrtnute(CheckListPk), DotceneCsv());
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

// Replaces the plan by an empty one and carries over the kind of map and the easement choice. The
// caller must have made sure of a plan and a drawing. Failures are thrown, and the caller shows
// them.
void TFTvorGP1::NovyGP() {
    TUGpDataObj* d = Data();
    // Copied out now, because the reset below destroys the plan and d with it; d is read again
    // after InitGP.
    const uint8_t typ = d->FAgp->TypGP;
    const uint8_t bremena = d->FAgp->GpSpecial;
    const std::string plan = d->FileName();
    // The plan goes (written to its file) and its file becomes the one backup, replacing an older one; a
    // file that cannot be renamed keeps its plan, taken up again.
    WorkGdsCtx().UGpData.reset();
    WorkGdsCtx().UGpDataGds = nullptr;
    std::error_code ec;
    // Both calls report through ec and do not throw. An error of the existence test also skips the
    // rename and ends in the branch below, just as a failed rename does.
    if (!plan.empty() && std::filesystem::exists(plan, ec))
        std::filesystem::rename(plan, platform::ChangeFileExt(plan, ".gpNold"), ec);
    if (ec) {
        // The window's candidates are those of the plan taken up again.
        FGdsP->InitGP();
        if (!Data())
            throw platform::Exception("Data GP nelze vytvořit");
        KandidatiKnPk();
        throw platform::Exception("Soubor nelze přejmenovat " + plan);
    }
    // The items carry object numbers of the plan that is gone, so they are dropped before the new
    // plan comes.
    for (QListWidget* l : {CheckListKN, CheckListPk, ListKNSel, ListPKSel})
        l->clear();
    FGdsP->InitGP();
    d = Data();
    if (!d)
        throw platform::Exception("Data GP nelze vytvořit");
    // A new plan comes with its own defaults, so the remembered kind is put in again. The easement
    // choice goes through Bremena, which also writes the texts and makes the centroid index.
    d->FAgp->TypGP = typ;
    if (bremena == 1)
        Bremena(true);
    CbxPlochy->setChecked(true);
    d->PkStav = cbxPKstav->isChecked();
}

// Starts a new plan from a CSV list: the parcels are read, the plan is replaced, the candidates
// are offered afresh, and those named in the file are checked. Entries without a counterpart among
// the candidates are passed over.
void TFTvorGP1::NactiDotceneCsv() {
    if (!Data() || !FGdsP ||
        !Otazka("Varování",
                "Načtení seznamu parcel z CSV  \rpřepíše stávající data GP !!!\rChcete pokračovat ?"))
        return;
    // The dialogs run loops: the drawing may have gone meanwhile.
    if (!Data() || !FGdsP)
        return;
    TFileDialogSpec spec;
    spec.Title = "Seznam dotčených parcel";
    spec.Filter = "*.csv (*.csv *.CSV)";
    spec.DefaultExt = "CSV";
    spec.InitialDir = platform::ExtractFileDir(FGdsP->SourceName());
    const std::optional<std::string> file = OtevriSoubor(spec);
    if (!file || !Data() || !FGdsP)
        return;
    try {
        // The list is read first: a list that cannot be read leaves the plan as it is.
        THlParCis_N seznam(false, false, false);
        seznam.AKatuze_Kod = FGdsP->AKatuze_Kod();
        bool iskn = false;
        // A count of zero is an error as well, so an empty list does not cost the user the present
        // plan.
        if (seznam.NactiParcis(*file, iskn, 0) <= 0)
            throw platform::Exception("Seznam parcel nelze načíst: " + *file);
        NovyGP();
        TUGpDataObj& d = *Data();
        KandidatiKnPk();
        // The areas by their parcel keys; an easement plan's candidates are centroid entries.
        std::array<std::unordered_map<int64_t, int32_t>, 2> plochy;
        if (!d.GpSpecial())
            for (size_t pk = 0; pk < 2; ++pk) {
                TMemRec index(sizeof(TArealObj::TParCisIndex), 0, 64);
                (pk ? d.PloPk : d.PloKn)->IndexParCis(&index);
                for (int32_t i = 0; i < index.Count(); ++i) {
                    TArealObj::TParCisIndex row{};
                    index.ReadRec(&row, i);
                    // emplace leaves an existing key alone, so of several areas with the same
                    // parcel number the first one stays.
                    plochy[pk].emplace(row.cc.Par64(), row.i);
                }
            }
        // The centroid entries counted and read from the plan's drawing alike.
        TAbstractRepos* r = d.fGds ? d.fGds->Repos() : nullptr;
        int32_t predchozi = -1; // the centroid entry the entry before took
        for (int32_t i = 0; i < seznam.Count(); ++i) {
            THlParCisRec_2 e;
            seznam.ReadRec(&e, i);
            const TNParCisRec cc = VfkAToNParCis(e.ciV);
            const bool pk = e.ciV.ZDP != 0;
            int32_t obj = -1;
            if (d.GpSpecial()) {
                for (int32_t k = 0; r && r->CentrId && k < r->CentrId->Count() && obj < 0; ++k) {
                    TCentrIndex2 c;
                    // The entry taken last is skipped so that two equal lines in a row pick two
                    // different centroids. With entries 4 and 7 of the same parcel, the first line
                    // takes 4, the second 7 and a third one 4 again.
                    if (k != predchozi && ReadEntry(d, k, c) && c.ccN.Par64() == cc.Par64())
                        obj = k;
                }
                // A line that finds nothing leaves the remembered entry unchanged.
                predchozi = obj >= 0 ? obj : predchozi;
            } else if (const auto f = plochy[pk].find(cc.Par64()); f != plochy[pk].end()) {
                obj = f->second;
            }
            QListWidget* list = pk ? CheckListPk : CheckListKN;
            if (QListWidgetItem* item = obj >= 0 ? list->item(RadekObjektu(*list, obj)) : nullptr) {
                {
                    // The check mark is set with signals off, as itemChanged would run StavPolozky
                    // and rebuild the chosen list for every item. StavPolozky is called once
                    // below, and Vybrane after the loop.
                    const QSignalBlocker quiet(list);
                    item->setCheckState(Qt::Checked);
                }
                list->setCurrentItem(item);
                StavPolozky(list, item, true);
            }
        }
        Vybrane(CheckListKN, ListKNSel, LabVybranoKN);
        Vybrane(CheckListPk, ListPKSel, LabVybranoPK);
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

// Computes the areas twice in temporary lists, before and after the refinement, and writes the
// differences to a file. The plan's own lists are not used for it.
void TFTvorGP1::ZpresneneParcely() {
    TUGpDataObj* d = Data();
    TAbstractRepos* r = FGdsP ? FGdsP->Repos() : nullptr;
    if (!d || !r)
        return;
    // The plan's active list is its own again afterwards, also on failure.
    struct TAktivni {
        TUGpDataObj& d;
        TArealObj* a;
        ~TAktivni() { d.ActPl = a; }
    } aktivni{*d, d->ActPl};
    try {
        std::unique_ptr<TArealObj> pred = std::make_unique<TArealObj>(r, 100, 4, 0, 1);
        std::unique_ptr<TArealObj> po = std::make_unique<TArealObj>(r, 100, 4, 0, 1);
        std::string soubor;
        int32_t rozdilu = 0;
        // The chain stops at the first step that fails, since numbering needs computed areas and
        // the comparison needs both lists. Then no file name is set and the count stays 0.
        if (d->Plochuj(pred, 2, false, 63, 0) > 0 && r->CislaPlochGP(*pred, 2, false) >= 0 &&
            d->Plochuj(po, 21, false, 63, 0) > 0 && r->CislaPlochGP(*po, 21, false) >= 0) {
            // The qualified name picks the free function; the plain one would mean this method of
            // the same name. DoGromy and TvorVykaz below do likewise.
            const std::optional<std::vector<std::string>> lines =
                tarvo::ZpresneneParcely(*d, ZpresPlochy(*pred), ZpresPlochy(*po), rozdilu);
            if (!lines) {
                Message("Počet ploch před a po zpřesnění se liší! Chybná kresba!");
            } else {
                soubor = ZpresneneJmeno(FGdsP->SourceName());
                WriteTextLines(soubor, *lines);
            }
        }
        // The file's name is put in front only when a file was written; otherwise the message
        // consists of the count.
        Message(platform::Format("%sPočet rozdílů: %d ",
                                 {soubor.empty() ? std::string() : "Soubor: " + soubor + "\r", rozdilu}));
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

void TFTvorGP1::DoGromy() {
    TUGpDataObj* d = Data();
    if (!d || !FGdsP)
        return;
    try {
        // The lines are made in full before WriteTextLines opens the file, so a failure while
        // composing them leaves an older export untouched.
        WriteTextLines(GromaJmeno(FGdsP->SourceName()), tarvo::DoGromy(*d));
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

void TFTvorGP1::TiskPloch() {
    TUGpDataObj* d = Data();
    if (!d || !FGdsP)
        return;
    try {
        // As with the export above, the protocol is composed before the file is written.
        WriteTextLines(ProtokolPlochJmeno(FGdsP->SourceName()), ProtokolPloch(*d));
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

void TFTvorGP1::VybranePK() {
    Vybrane(CheckListPk, ListPKSel, LabVybranoPK);
}

// Ends the identification of PK parcels. NactiStavy waits for JedePkKn to become false, so this
// lets it go on, and the window takes input again.
void TFTvorGP1::KonecIdentPK() {
    JedePkKn = false;
    setEnabled(true);
}

// Without FGdsP, Data gives null, so anything that still runs in an outer loop, such as the wait
// in NactiStavy, sees that the plan is no longer its own. The window is freed as the last step,
// and the flag keeps that to once.
void TFTvorGP1::Close() {
    if (FIdentPK)
        FIdentPK->Zavri();
    hide();
    FGdsP = nullptr;
    WorkFreeWindowOnce(FFreeing, TWinClass::TFTvorGP1);
}

void TFTvorGP1::hideEvent(QHideEvent* e) {
    // Done on hiding, which the various ways of closing all pass through, so the placement is
    // stored without each of them seeing to it.
    WriteWindowPlacement(*this, Umisteni);
    QDialog::hideEvent(e);
}

void TFTvorGP1::closeEvent(QCloseEvent* e) {
    // The event is accepted and the rest is left to Close, so the title bar's button and a call by
    // the program end the same way.
    e->accept();
    Close();
}

void TFTvorGP1::ZobrazPK(bool on) {
    PanPK->setVisible(on);
}

// Shows on the first page what the chosen kind allows: a prompt, the options, the PK fields. The
// rules are in FPages, and this has to run after each change of the kind.
void TFTvorGP1::UpdateStart() {
    LabTypMapy->setVisible(FPages.PromptVisible());
    PanVolby->setVisible(FPages.OptionsVisible());
    cbxPKstav->setVisible(FPages.PkVisible());
    oePK->setVisible(FPages.PkVisible());
    UpdateButtons();
}

// Has to follow each change of page or kind. The menu of functions belongs to the tables' page,
// the CSV buttons to the page of parcels.
void TFTvorGP1::UpdateButtons() {
    BtnZpet->setVisible(FPages.BackVisible());
    BtnDalsi->setVisible(FPages.NextVisible());
    BtnFunkce->setVisible(FPages.Page == TTvorGP1Pages::pgLvKult);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnVybraneCsv, BtnNactiCsv, LabNactiCsv})
        w->setVisible(FPages.Page == TTvorGP1Pages::pgDotceneKN);
}

void TFTvorGP1::NastavTyp(int32_t kind) {
    // Keeps the array index below within 0 to 4.
    if (kind < 1 || kind > 5)
        return;
    FPages.TypGP = kind;
    BtnTyp[size_t(kind - 1)]->setChecked(true);
    if (TUGpDataObj* d = Data()) {
        d->FAgp->TypGP = uint8_t(kind);
        // Kinds 1 and 5 are also written to the header at once, with the source system. For the
        // other kinds the header gets its number later, when Prejdi opens the parcels' page.
        if (kind == 1 || kind == 5) {
            d->FAgp->Hdr.TypGP = uint8_t(kind);
            d->FAgp->ZPMZ.SourSystemISKN = 1;
        }
    }
    UpdateStart();
}

// On the first page nothing happens; elsewhere the step back goes through Prejdi like a step
// forward and may rebuild what that page needs.
void TFTvorGP1::Zpet() {
    if (FPages.Page > TTvorGP1Pages::pgStart)
        Prejdi(FPages.Page - 1);
}

void TFTvorGP1::Pokracuj() {
    if (!FPages.NextVisible())
        return;
    Prejdi(FPages.Page + 1);
}

// Changes the page and does the work its entry calls for: the candidates, the tables or the
// statement. The page is switched before the work, so a failure is reported over the new page and
// whatever part of it was filled.
void TFTvorGP1::Prejdi(int32_t page) {
    TUGpDataObj* d = Data();
    // Called exactly once per change, as it both moves FPages to the page and tells what is to be
    // built.
    const TTvorGP1Pages::TAkce akce = FPages.Prejdi(page);
    Pages->setCurrentIndex(page);
    UpdateButtons();
    if (!d)
        return;
    try {
        if (akce == TTvorGP1Pages::TAkce::Kandidati) {
            d->FAgp->Hdr.TypGP = uint8_t(FPages.TypGP);
            if (FPages.TypGP == 1 || FPages.TypGP == 5)
                d->FAgp->ZPMZ.SourSystemISKN = 1;
            KandidatiKnPk();
        } else if (akce == TTvorGP1Pages::TAkce::Tabulky) {
            NactiStavy();
        } else if (akce == TTvorGP1Pages::TAkce::Vykaz) {
            TvorVykaz();
        }
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

// Builds the statement's page with two tabs over one plan, the editable grid and the print
// preview, and the controls below them. Heading, grid and preview get the same function for
// reaching the plan, so they see a replaced plan alike.
QWidget* TFTvorGP1::StatementPage() {
    auto* page = new QWidget(this);
    page->setObjectName("dalsi");
    auto* layout = new QVBoxLayout(page);
    const std::function<TGpDataObj*()> plan = [this]() -> TGpDataObj* {
        TUGpDataObj* d = Data();
        return d ? d->FAgp.get() : nullptr;
    };
    ListyVykazu = new QTabWidget(page);
    ListyVykazu->setObjectName("ListyVykazu");
    auto* data = new QWidget(ListyVykazu);
    auto* dataLayout = new QVBoxLayout(data);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->setSpacing(0);
    Hlavicka = new TGpHlavicka(plan, data);
    Hlavicka->setObjectName("Hlavicka");
    dataLayout->addWidget(Hlavicka);
    GridVykaz = new QTableView(data);
    GridVykaz->setObjectName("GridVykaz");
    GridVykaz->verticalHeader()->hide();
    GridVykaz->horizontalHeader()->hide();
    // Scrolling by pixels makes the scroll bar's value a distance in pixels, which the heading can
    // use directly as its offset; by items it would be a column number.
    GridVykaz->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The heading is a widget of its own above the grid, so it does not scroll by itself; without
    // this its columns would drift from those below.
    connect(GridVykaz->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int x) {
        Hlavicka->HdrPosX = x;
        Hlavicka->update();
    });
    dataLayout->addWidget(GridVykaz, 1);
    ModelVykaz = new TGpVykazModel(plan, GridVykaz);
    GridVykaz->setModel(ModelVykaz);
    GridVykaz->setItemDelegate(new TGpVykazDelegate(GridVykaz));
    GridVykaz->setShowGrid(false); // the delegate draws the form's lines
    GridVykaz->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    ListyVykazu->addTab(data, "Data");
    auto* scroll = new QScrollArea(ListyVykazu);
    scroll->setObjectName("ScrollNahled");
    Nahled = new TGpNahled(plan, scroll);
    Nahled->setObjectName("Nahled");
    scroll->setWidget(Nahled);
    ListyVykazu->addTab(scroll, QString::fromUtf8("Náhled"));
    layout->addWidget(ListyVykazu, 1);

    auto* bar = new QHBoxLayout;
    CbZoom = new QComboBox(page);
    CbZoom->setObjectName("CbZoom");
    // Meritko computes the scale from the position in this list, so the entries must stay in steps
    // of 25 from 50.
    for (const char* z : {" 50 %", " 75 %", "100 %", "125 %", "150 %", "175 %", "200 %"})
        CbZoom->addItem(z);
    // Set before the signal is connected, so that building the page does not already draw the
    // preview.
    CbZoom->setCurrentIndex(2);
    connect(CbZoom, &QComboBox::currentIndexChanged, this, [this] {
        SirkySloupcu();
        GridVykaz->viewport()->update();
        KresliStranku();
    });
    bar->addWidget(CbZoom);
    BtnTextyVyhl = new QPushButton(QString::fromUtf8("Texty § vyhlášky"), page);
    BtnTextyVyhl->setObjectName("BtnTextyVyhl");
    CbxVykaz = new QCheckBox(QString::fromUtf8("Výkaz"), page);
    CbxVykaz->setObjectName("CbxVykaz");
    CbxVykaz->setChecked(true);
    CbxPopiska = new QCheckBox("Popiska", page);
    CbxPopiska->setObjectName("CbxPopiska");
    CbxPopiska->setChecked(true);
    auto* labStr = new QLabel(QString::fromUtf8("Stránka"), page);
    SeStranka = new QSpinBox(page);
    SeStranka->setObjectName("SeStranka");
    SeStranka->setRange(1, 1);
    LabStranek = new QLabel(page);
    LabStranek->setObjectName("LabStranek");
    BtnTisk = new QPushButton("&Tisk", page);
    BtnTisk->setObjectName("BtnTisk");
    bar->addWidget(BtnTextyVyhl);
    for (QWidget* w :
         std::initializer_list<QWidget*>{CbxVykaz, CbxPopiska, labStr, SeStranka, LabStranek, BtnTisk})
        bar->addWidget(w);
    bar->addStretch(1);
    layout->addLayout(bar);
    // Shows the controls of the tab in front: the texts' button with the grid, the print controls
    // with the preview. Coming to the preview also rebuilds it, since NahledVykazu does nothing
    // while the grid is in front.
    const auto naNahledu = [this, labStr] {
        const bool n = ListyVykazu->currentIndex() == 1;
        BtnTextyVyhl->setVisible(!n);
        for (QWidget* w :
             std::initializer_list<QWidget*>{CbxVykaz, CbxPopiska, labStr, SeStranka, LabStranek, BtnTisk})
            w->setVisible(n);
        if (n)
            NahledVykazu();
    };
    connect(ListyVykazu, &QTabWidget::currentChanged, this, naNahledu);
    for (QCheckBox* c : {CbxVykaz, CbxPopiska})
        connect(c, &QCheckBox::toggled, this, [this] { NahledVykazu(); });
    connect(SeStranka, &QSpinBox::valueChanged, this, [this](int v) {
        // The user counts pages from 1, the plan from 0.
        GPActPg = v - 1;
        KresliStranku();
    });
    connect(BtnTisk, &QPushButton::clicked, this, [this] { TiskVykazu(); });
    connect(BtnTextyVyhl, &QPushButton::clicked, this, [this] { TextyVyhlasky(); });
    // The first tab is already current and sends no signal for it, so the initial visibility is
    // set by a direct call.
    naNahledu();
    return page;
}

void TFTvorGP1::TextyVyhlasky() {
    TUGpDataObj* d = Data();
    // A cancelled dialog leaves the statement untouched; just an accepted one puts the texts in
    // and shows them.
    if (!d || !UpravTextyVyhlasky(d->FAgp->TxtVyhlasky, this))
        return;
    PridejTexty(*d->FAgp);
    ObnovVykaz();
}

// The model is refreshed first, because the joined text rows and the column widths are laid over
// its new content. The preview comes last and is skipped while its tab is hidden.
void TFTvorGP1::ObnovVykaz() {
    ModelVykaz->Obnov();
    SpojTextoveRadky(*GridVykaz, *ModelVykaz);
    SirkySloupcu();
    NahledVykazu();
}

double TFTvorGP1::Meritko() const {
    // Position 0 gives 0.5, position 2 gives 1.0 and position 6 gives 2.0. No selection is -1 and
    // counts as position 0.
    return 0.5 + 0.25 * std::max(CbZoom->currentIndex(), 0);
}

void TFTvorGP1::SirkySloupcu() {
    TUGpDataObj* d = Data();
    if (!d)
        return;
    // A new plan's tables come at the screen's pixels and natural size.
    d->FAgp->SetPixSize(DevInfCtx().ScreenPPIX, DevInfCtx().ScreenPPIY);
    // Scaled after the pixel size is set and before the widths are read from VykazBun, so grid and
    // heading both get the widths of the chosen zoom.
    d->FAgp->Scale(Meritko());
    tarvo::SirkySloupcu(*GridVykaz, *Hlavicka, *d->FAgp->VykazBun);
}

// Counts the pages for the current choice of parts and printer and brings the page box in line,
// then draws the page. A failure ends it before drawing, with the former picture still shown.
void TFTvorGP1::NahledVykazu() {
    TUGpDataObj* d = Data();
    if (!d || ListyVykazu->currentIndex() != 1)
        return;
    TGpDataObj& gp = *d->FAgp;
    try {
        gp.TiskVykaz = CbxVykaz->isChecked();
        gp.TiskPopis = CbxPopiska->isChecked();
        platform::TQtPrinterDevice* prn = Tiskarna ? Tiskarna() : nullptr;
        // The printer's properties bear on the number of pages; without a printer null is passed.
        gp.PocetStranek(prn ? &prn->Caps() : nullptr);
        // Fewer pages than before can leave the current one behind the end: index 2 with two pages
        // goes back to the first.
        if (GPActPg >= gp.NumPages)
            GPActPg = 0;
        {
            // Changing range and value would otherwise draw through valueChanged, perhaps twice;
            // the page is drawn once at the end.
            const QSignalBlocker quiet(SeStranka);
            // At least 1 even with no pages, so that the range stays valid; the label and the
            // print button tell the true count.
            SeStranka->setRange(1, std::max(gp.NumPages, 1));
            SeStranka->setValue(GPActPg + 1);
        }
        LabStranek->setText(Q(platform::Format("z %d", {gp.NumPages})));
        BtnTisk->setEnabled(gp.NumPages > 0);
    } catch (const std::exception& e) {
        Message(e.what());
        return;
    }
    KresliStranku();
}

// Draws the current page into gp.MF, which the preview then shows. Past the last page, as when
// nothing is to be printed, an empty picture of the paper's size takes its place.
void TFTvorGP1::KresliStranku() {
    TUGpDataObj* d = Data();
    if (!d)
        return;
    TGpDataObj& gp = *d->FAgp;
    try {
        if (GPActPg < gp.NumPages)
            gp.StrankaVykazu(GPActPg);
        else
            gp.MF = std::make_unique<platform::TPictureDevice>(gp.OutPar.HSize, gp.OutPar.Vsize);
    } catch (const std::exception& e) {
        Message(e.what());
    }
    Nahled->Obnov();
}

// Prints the pages in two stages: all are drawn into pictures, then the pictures are played to the
// printer. A failure is kept as text and reported after the preview has been restored.
void TFTvorGP1::TiskVykazu() {
    TUGpDataObj* d = Data();
    if (!d || d->FAgp->NumPages <= 0)
        return;
    TGpDataObj& gp = *d->FAgp;
    platform::TQtPrinterDevice* prn = Tiskarna ? Tiskarna() : nullptr;
    if (!prn) {
        Message("Tiskárna není definována");
        return;
    }
    if (!prn->Free()) {
        Message("Tisk se nezdařil"); // another job holds the printer
        return;
    }
    std::string chyba;
    {
        // The preview comes back as it was, also when the job fails; the plan is asked for again, as it may
        // have gone by then.
        struct TNahledZnovu {
            TFTvorGP1& w;
            // Runs at the end of this block, so before the message further down.
            ~TNahledZnovu() { w.NahledVykazu(); }
        } znovu{*this};
        // Counted again for this printer, as the number from the preview may come from another
        // device; it must precede the loop, which draws as many pages as it gives.
        gp.PocetStranek(&prn->Caps());
        try {
            // Every page is drawn before the job starts: a page that fails leaves no job.
            std::vector<std::unique_ptr<platform::TPictureDevice>> stranky;
            for (int32_t i = 0; i < gp.NumPages; ++i) {
                gp.StrankaVykazu(i);
                // Each page is drawn into the same gp.MF, so its picture is moved out before the
                // next one is drawn.
                stranky.push_back(std::move(gp.MF));
            }
            // No job begun (no file chosen for it): nothing to report.
            prn->PaintPages(gp.NumPages, [&stranky](int32_t i, QPainter& p) {
                const platform::TPictureDevice& s = *stranky[size_t(i)];
                // The page's own size is the source rectangle.
                s.Play(p, QRectF(0, 0, s.PageWidth(), s.PageHeight()));
            });
        } catch (const std::exception& e) {
            chyba = e.what();
        }
    }
    // Shown once nothing of the plan is held: the message box runs a loop.
    if (!chyba.empty())
        Message(chyba);
}

// Builds the statement from the tables and the options of the first page and shows it. Errors go
// to the caller; both callers turn them into a message.
void TFTvorGP1::TvorVykaz() {
    TUGpDataObj* d = Data();
    if (!d)
        return;
    TVykazVolby v;
    v.SpecLV = CbxSpecLV->isChecked();
    v.JenVDb = CBxTestMDB->isChecked();
    v.OznPK = oePK->text().toStdString();
    tarvo::TvorVykaz(*d, v);
    ObnovVykaz();
}

TArealObj* TFTvorGP1::Plochy(QListWidget* list) const {
    TUGpDataObj* d = Data();
    if (!d)
        return nullptr;
    // Any list other than the PK one counts as KN, so a further list would need a branch of its
    // own.
    return list == CheckListPk ? d->PloPk.get() : d->PloKn.get();
}

// The PK list is filled just while the PK state is switched on; otherwise it keeps what it held.
void TFTvorGP1::KandidatiKnPk() {
    Kandidati(CheckListKN, ListKNSel, LabVybranoKN, false);
    if (cbxPKstav->isChecked())
        Kandidati(CheckListPk, ListPKSel, LabVybranoPK, true);
}

// Offers the parcels that can be affected. It counts on the caller having checked that there is a
// plan. With the window option on, lim is 1 and the choice is limited to the fence.
void TFTvorGP1::Kandidati(QListWidget* list, QListWidget* sel, QLabel* count, bool pk) {
    TUGpDataObj& d = *Data();
    const int32_t lim = cbxOkno->isChecked() ? 1 : 0;
    const std::vector<TGpKandidat> rows =
        d.MoznePlochy(pk ? d.PloPk : d.PloKn, KandidatTyp, pk ? MaskPK : MaskKN, pk, lim);
    {
        // Adding an item and setting its state would both count as changes by the user, and each
        // would move the map.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const TGpKandidat& k : rows) {
            auto* item = new QListWidgetItem(Q(k.Text), list);
            // The item carries the object's number, which differs from its row when some objects
            // are not offered. Lookups from the map and from a CSV list translate it back through
            // RadekObjektu.
            item->setData(Qt::UserRole, k.Obj);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(CheckOf(k.Stav));
        }
    }
    // The signals were held, so the chosen list and the count are rebuilt here.
    Vybrane(list, sel, count);
}

// Follows a change or a selection of an item: its state is stored in the area when the user made
// it, and the area is shown on the map with its size. A call with user false shows without
// storing.
void TFTvorGP1::StavPolozky(QListWidget* list, QListWidgetItem* item, bool user) {
    TUGpDataObj* d = Data();
    TArealObj* a = Plochy(list);
    if (!d || !a || !item)
        return;
    const int32_t obj = item->data(Qt::UserRole).toInt();
    d->ActPl = a;
    // An item whose text bears the database mark can be neither checked nor unchecked while the
    // test is on: it beeps and returns to partially checked.
    if (CBxTestMDB->isChecked() && item->text().contains("MDB") &&
        item->checkState() != Qt::PartiallyChecked) {
        platform::Beep();
        // Without this the correction would raise itemChanged and enter this method again.
        const QSignalBlocker quiet(list);
        item->setCheckState(Qt::PartiallyChecked);
    }
    // An easement plan's items are centroid entries, not areas of the list.
    if (d->GpSpecial() || obj < 0 || obj >= a->Count())
        return;
    TPlochaRec2& p = *a->Rec(obj);
    // Read after the correction above, so a held-back item is stored as 2 and not as the state the
    // user tried to set.
    if (user)
        p.PloStat = StavOf(item->checkState());
    LabPlocha->setText(Q(platform::Format("P=%0.2f m2", {p.PG})));
    UkazPlochu(*a, obj);
}

// Rebuilt from nothing, in the order of the candidates. The copies keep the object number and the
// text; the text is what a click on them is looked up by.
void TFTvorGP1::Vybrane(QListWidget* list, QListWidget* sel, QLabel* count) {
    sel->clear();
    for (int32_t i = 0; i < list->count(); ++i)
        if (QListWidgetItem* item = list->item(i); item->checkState() == Qt::Checked) {
            auto* s = new QListWidgetItem(item->text(), sel);
            s->setData(Qt::UserRole, item->data(Qt::UserRole));
        }
    count->setText(Q(platform::Format("Vybráno: %d", {sel->count()})));
}

// Sets a whole list at once. The signals are held because each item would otherwise beep or move
// the map, so the areas' states are written here directly and the chosen list is rebuilt once at
// the end.
void TFTvorGP1::VsePolozky(QListWidget* list, bool checked) {
    TArealObj* a = Plochy(list);
    {
        const QSignalBlocker quiet(list);
        for (int32_t i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            // Items without an area of their own, or a missing plan, change just the check mark.
            if (const int32_t obj = item->data(Qt::UserRole).toInt(); a && obj >= 0 && obj < a->Count())
                a->Rec(obj)->PloStat = checked ? 1 : 0;
        }
    }
    Vybrane(list, list == CheckListPk ? ListPKSel : ListKNSel,
            list == CheckListPk ? LabVybranoPK : LabVybranoKN);
}

std::vector<int32_t> TFTvorGP1::CheckListPK() const {
    return Zaskrtnute(CheckListPk);
}

void TFTvorGP1::ObnovTabulky() {
    Hlavicky();
    Obnov({TGpTab::OldKn, TGpTab::OldPk, TGpTab::NovKn, TGpTab::NovPk, TGpTab::Dil});
}

// Builds the old and new state and the parts from the checked parcels. The order is fixed: the
// parts are started, then come the old parcels, the new ones and the parts between them, and the
// checks look at the finished result. It needs a plan to be there; errors go to Prejdi, which
// reports them.
void TFTvorGP1::NactiStavy() {
    TUGpDataObj& d = *Data();
    // Remembered to tell after the wait whether the window still serves the same drawing.
    TGdsPoly* const drawing = FGdsP;
    ListChyby->clear();
    {
        // The tables show what they are built of, also when a step fails.
        struct TObnov {
            TFTvorGP1& w;
            ~TObnov() { w.ObnovTabulky(); }
        } obnov{*this};
        // The parcel query's controls stay still while the page is filled, also on failure.
        std::optional<platform::TDisableControlsGuard> still;
        if (d.FAdoLnk && d.FAdoLnk->DM1)
            still.emplace(d.FAdoLnk->DM1->QParT);
        // Set before the steps below, which run on the plan and are given no option of their own.
        d.Prepocitat = CbxPlochy->isChecked();
        d.StartDily();
        d.ListKN = Zaskrtnute(CheckListKN);
        d.StareKN();
        d.nPK = 0;
        const bool pk = cbxPKstav->isChecked();
        // The blocks carry their headings and buttons, so hiding them removes the PK tables
        // completely. It is done on each run because the user can go back and change the option.
        for (const char* blok : {"TabOldPk1Blok", "TabNovPk1Blok"})
            findChild<QWidget*>(blok)->setVisible(pk);
        if (pk) {
            d.ListPK = Zaskrtnute(CheckListPk);
            d.StarePK();
        }
        if (!d.GpSpecial()) {
            d.NoveKN();
            // The PK steps run just with the option on; a list left from an earlier run is not
            // used otherwise, and nPK stays 0.
            if (pk) {
                d.NovePK();
                if (CbxPlochy->isChecked())
                    NulujDvojicePK(*d.GplPkN);
            }
            d.NoveDily();
            for (const TGpNalez& n : KontrolyStavu(d)) {
                auto* item = new QListWidgetItem(Q(n.Text), ListChyby);
                // The finding's index goes along with the text as the item's data.
                item->setData(Qt::UserRole, n.Index);
            }
            // An ordinary plan is finished here; leaving the block refreshes the tables and lets
            // go of the query.
            return;
        }
        // An easement plan's old parcels stay as they are.
        d.GplKnN->AsignFrom(*d.GplKn);
        d.GplKnN->SumPl = d.GplKn->SumPl, d.GplKnN->SumPlUz = d.GplKn->SumPlUz;
        if (pk) {
            d.GplPkN->AsignFrom(*d.GplPk);
            d.GplPkN->SumPl = d.GplPk->SumPl, d.GplPkN->SumPlUz = d.GplPk->SumPlUz;
        }
    }
    // Its parts come from the identification of the PK parcels. Nothing of the plan data is held across the
    // wait: the drawing (and its plan) may go meanwhile, and the end of the program ends the wait too.
    FIdentPK = SpustIdentPK(*this, d);
    if (FIdentPK) {
        // Runs events until KonecIdentPK clears the flag or the program is ending. Without the
        // second condition the program could not end during an identification.
        CekejNaIdent([this] { return !JedePkKn || ProgramEndRequested(); });
        FIdentPK->Zavri();
        FIdentPK.reset();
        // Both are compared, since the same drawing may meanwhile have got a new plan. If either
        // differs, the reference d must not be used and the tables are left alone.
        if (FGdsP != drawing || Data() != &d)
            return;
    }
    ObnovTabulky();
}

void TFTvorGP1::VypocetPloch() {
    if (TUGpDataObj* d = Data()) {
        try {
            d->VypocetVymer0();
        } catch (const std::exception& e) {
            Message(e.what());
        }
        // Refreshed also after a failure, so that the tables show whatever the computation had
        // already changed; the sums in the headings follow.
        Obnov({TGpTab::Dil, TGpTab::NovKn});
        Hlavicky();
    }
}

// Keeps the window option in step with the fence of the map and picks the parcel under a press in
// the view.
void TFTvorGP1::OnMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_FENCESET:
        // A message that carries no rectangle gives null and changes nothing. A new fence makes
        // the option available but does not switch it on; Show does that.
        if (const TDRect* r = FenceSetRect(m)) {
            if (TUGpDataObj* d = Data())
                d->LimA = *r;
            cbxOkno->setEnabled(true);
        }
        break;
    case GDM_FENCECHANGED:
        // The rectangle is emptied together with switching the option off, so an old limit cannot
        // serve the next choice of candidates.
        if (TUGpDataObj* d = Data())
            d->LimA = TDRect{};
        cbxOkno->setChecked(false);
        cbxOkno->setEnabled(false);
        break;
    case GDM_VIEWEVENT: {
        const auto* p = std::any_cast<TEventRec*>(&m.LParam);
        // The press counts only on the parcels' page of a visible window and not while PK parcels
        // are being identified, when presses in the map belong to that task. The pointer in the
        // message is tested before it is followed.
        if (p && *p && (*p)->ev == GDM_MOUSEDOWN && isVisible() && !JedePkKn &&
            FPages.Page == TTvorGP1Pages::pgDotceneKN)
            Najed((*p)->evP);
        break;
    }
    default:
        break;
    }
}

void TFTvorGP1::Najed(const TDPoint& p) {
    // "Nájezd": the KN area under the point (an easement plan: the centroid picked) is selected (not
    // checked) in its list.
    TUGpDataObj* d = Data();
    // Just the KN list is served; a PK parcel is chosen in its own list.
    TArealObj* a = Plochy(CheckListKN);
    int32_t obj = -1;
    if (d && d->GpSpecial())
        obj = FGdsP ? VybranyCentroid(*FGdsP) : -1;
    else if (a && a->Count() > 0)
        obj = a->DpInAreal(p, nullptr, false, true);
    if (obj < 0)
        return;
    // An area under the point that is not among the candidates has no row, and the selection stays
    // where it was.
    if (const int32_t row = RadekObjektu(*CheckListKN, obj); row >= 0) {
        CheckListKN->setCurrentRow(row);
        StavPolozky(CheckListKN, CheckListKN->item(row), false);
    }
}

// Tells the shell how to make each window of this part. Just the functions are stored here; a
// window comes into being when its function is called, and the caller owns it.
void RegisterGeomPlanWindows(TShellWindows& windows) {
    windows.Register(TWinClass::TFTvorGP1, [] { return std::make_unique<TFTvorGP1>(); });
    windows.Register(TWinClass::TFGpHdr, [] { return std::make_unique<TFGpHdr>(); });
    windows.Register(TWinClass::TFBonityGP, [] { return std::make_unique<TFBonityGP>(); });
    windows.Register(TWinClass::TFKmdPrZme, [] { return std::make_unique<TFKmdPrZme>(); });
    windows.Register(TWinClass::TFKmdNaZme, [] { return std::make_unique<TFKmdNaZme>(); });
    windows.Register(TWinClass::TFTrObrKMD, [] { return std::make_unique<TFTrObrKMD>(); });
    windows.Register(TWinClass::TFMerToBodVFK, [] { return std::make_unique<TFMerToBodVFK>(); });
    windows.Register(TWinClass::TFExpVfkBonity, [] { return std::make_unique<TFExpVfkBonity>(); });
    windows.Register(TWinClass::TFLyxUzly, [] { return std::make_unique<TFLyxUzly>(); });
    windows.Register(TWinClass::TFLyxCastiGP, [] { return std::make_unique<TFLyxCastiGP>(); });
}

} // namespace tarvo
