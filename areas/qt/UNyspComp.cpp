/*
 * Compares the parcels of a drawing with the land registry database and shows the result as a
 * two-line list, a sortable grid and totals. An entry point binds the drawing through MaDatabazi,
 * holds it with TBeh, fills FBeh with the drawing side and the database side, and lets FBeh
 * produce a dataset for the grid. FShown says which dataset the grid shows, FTable of the
 * comparison or FZnacky of the symbol test, and most actions check it first. Dialogs can let the
 * drawing be released meanwhile, so handlers test FBeh and FQyd again after them. Colouring is
 * posted through FReceiver and done later in OnMessage.
 */
#include "areas/qt/UNyspComp.h"

#include "areas/UNyspBeh.h"
#include "areas/qt/MereniPloch.h"
#include "areas/qt/UNyspVizual.h"
#include "display/ChybyKrok.h"
#include "display/DGBroker.h"          // TEventRec, GDM_MOUSEDOWN
#include "cadastre/area/PomPloska.h"
#include "foundation/DSysUtil_Text.h"  // TrimBlanks
#include "foundation/DMemRec_ParCis.h" // THlParCis_N
#include "foundation/DStream_TxFile.h" // WriteTextLines
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/SIGLIB_Transf.h"
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "foundation/DSysUtil_Numbers.h" // FloatToStrTrunc
#include "foundation/qt/ResultFilterBar.h"
#include "platform/DataSetText.h" // FieldDisplayText
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Db.h"
#include "platform/Path.h"
#include "printing/DataSetManager.h" // ExportXLS
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"
#include "shell/UActLst.h" // TCmdStateGuard
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DbLink.h" // TCadastralLink
#include "workdrawing/DWorkGds_Msg.h"    // GDM_REDRAWALL, GDM_VIEWEVENT
#include "workdrawing/MainPomPort.h"
#include "shell/ShellMessages.h"         // GDM_SELECTIONDONE

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <utility>
#include <variant>

namespace tarvo {

namespace {

// The ini section shared by the constructor, which reads it, and hideEvent, which writes it; the
// key names and the scaling of ErrVys must agree in both.
constexpr const char* NyspaStorage = "FNyspaComp\\";
// The value a grid cell sorts by: numbers as numbers, texts as texts.
constexpr int SortValue = Qt::UserRole + 1;

// QTableWidgetItem compares display texts by default, which would put "10" before "9". Cells of
// integer and floating fields therefore carry their number under SortValue, and this class sorts
// by it.
class TNyspaItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant a = data(SortValue), b = other.data(SortValue);
        // When just one of the two cells has a number, the one without it is the smaller. Two
        // cells without a number fall through to the text comparison of the base class.
        if (a.isValid() != b.isValid())
            return !a.isValid(); // empty cells first
        return a.isValid() ? a.toDouble() < b.toDouble() : QTableWidgetItem::operator<(other);
    }
};
// Posted to the window itself: close once the area input has ended; colour the areas again.
constexpr uint32_t GDM_NYSPAZAVRI = 3024;
constexpr uint32_t GDM_NYSPAVIZ = 3025;
// The commands left to the user while a comparison runs: new window, zoom, point overview, point search
// and the two object selections.
const std::vector<uint16_t> CommandsDuringRun = {3, 24, 36, 76, 117, 127};

// A null or a value of another type reads as 0, so a caller can't tell it from a stored 0. The
// field must exist in the dataset, as its name is looked up on each call.
int32_t CellInt(const platform::TDataSet& t, int32_t row, const char* field) {
    const platform::TFieldValue& v = t.Value(row, t.FieldByName(field));
    return std::holds_alternative<int32_t>(v) ? std::get<int32_t>(v) : 0;
}

} // namespace

TFNyspaComp::TFNyspaComp()
    : TbRestart(new QPushButton("Obnovit tabulku", this)),
      TBuloz(new QPushButton(QString::fromUtf8("Uložit"), this)), TBDikat(new QPushButton("Dikat", this)),
      TBItem2(new QPushButton("XLS", this)), TBItem1(new QPushButton("Seznam parcel", this)),
      TbVyberVeQYD(new QPushButton("Vyber ve QYD", this)),
      TbVizualizace(new QPushButton("Vizualizace", this)), TbPlochy(new QPushButton("Plochy", this)),
      CbxNajed(new QCheckBox(QString::fromUtf8("Nájezd z grafiky"), this)),
      CBxZobraz(new QCheckBox("Zobrazit", this)), LblVyber(new QLabel("(0)", this)),
      LblG(new QLabel("G:", this)), LblN(new QLabel("N:", this)), LblPocet(new QLabel(this)),
      LblPlocha(new QLabel(this)), Pages(new QTabWidget(this)), Lb2Radky(new QListWidget(this)),
      Grid(new QTableWidget(this)),
      FiltrBar(new TResultFilterBar(this, *Grid,
                                    [this](int c, const QString& t) {
                                        // The filter texts are indexed by column and the vector
                                        // grows on demand: a text typed in column 3 while it is
                                        // empty resizes it to max(4, 0) = 4 and leaves columns 0
                                        // to 2 blank. It never shrinks here, so the texts of later
                                        // columns survive.
                                        FFiltry.resize(size_t(std::max(c + 1, int(FFiltry.size()))));
                                        FFiltry[size_t(c)] = t.toStdString();
                                        Filtruj();
                                        platform::MessageBus().Post(FReceiver, GDM_NYSPAVIZ);
                                    })),
      LbNalezy(new QListWidget(this)), LbPlochy(new QListWidget(this)) {
    setObjectName("FNyspaComp");
    setWindowTitle(QString::fromUtf8("Porovnání a databází"));
    TbRestart->setObjectName("TbRestart");
    TBuloz->setObjectName("TBuloz");
    TBDikat->setObjectName("TBDikat");
    TBDikat->setToolTip(QString::fromUtf8("Vytvoří protokoly ve stylu DIKATu"));
    TBItem2->setObjectName("TBItem2");
    TBItem2->setToolTip(QString::fromUtf8("Uloží akuální obsah tabulky do XLS (Excel)"));
    TBItem1->setObjectName("TBItem1");
    TBItem1->setToolTip(QString::fromUtf8("Omezí porovnání dle zadaného výběru parcel "));
    TbVyberVeQYD->setObjectName("TbVyberVeQYD");
    TbVyberVeQYD->setToolTip(
        QString::fromUtf8("Vybere parcelní čísla ve výkrese dle aktuálního obsahu tabulky"));
    TbVizualizace->setObjectName("TbVizualizace");
    CbxNajed->setObjectName("CbxNajed");
    CBxZobraz->setObjectName("CBxZobraz");
    CBxZobraz->setEnabled(false);
    LblVyber->setObjectName("LblVyber");
    LblVyber->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{TbRestart, TBuloz, TBDikat, TBItem2, TBItem1, CbxNajed,
                                                      TbVyberVeQYD, LblVyber, TbVizualizace, CBxZobraz})
        bar->addWidget(w);
    bar->addStretch(1);
    layout->addLayout(bar);
    Lb2Radky->setObjectName("Lb2Radky");
    Lb2Radky->setFont(QFont("Courier New", 9));
    Grid->setObjectName("Grid");
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->verticalHeader()->setVisible(false);
    // This has to precede setSortingEnabled(true), which sorts at once by the column of the
    // indicator; -1 means no column.
    Grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder); // the merge's order at first
    Grid->setSortingEnabled(true);
    FiltrBar->setVisible(true);
    auto* radek = new QWidget(this);
    auto* radekLayout = new QVBoxLayout(radek);
    radekLayout->setContentsMargins(0, 0, 0, 0);
    radekLayout->addWidget(FiltrBar);
    radekLayout->addWidget(Grid, 1);
    LblPocet->setObjectName("LblPocet");
    radekLayout->addWidget(LblPocet);
    Pages->addTab(Lb2Radky, QString::fromUtf8("2 řádky"));
    Pages->addTab(radek, QString::fromUtf8("1 řádek"));
    layout->addWidget(Pages, 1);
    LblG->setObjectName("LblG");
    LblN->setObjectName("LblN");
    layout->addWidget(LblG);
    layout->addWidget(LblN);
    LbNalezy->setObjectName("LbNalezy");
    LbNalezy->setMaximumHeight(90);
    layout->addWidget(LbNalezy);
    auto* mereni = new QHBoxLayout;
    TbPlochy->setObjectName("TbPlochy");
    TbPlochy->setToolTip(QString::fromUtf8("Měření ploch"));
    LblPlocha->setObjectName("LblPlocha");
    LbPlochy->setObjectName("LbPlochy");
    LbPlochy->setMaximumHeight(60);
    LbPlochy->hide();
    mereni->addWidget(TbPlochy);
    mereni->addWidget(LblPlocha);
    mereni->addWidget(LbPlochy, 1);
    layout->addLayout(mereni);
    resize(560, 480);
    // These actions need a finished comparison; Porovnej enables the same set at its end.
    for (QPushButton* b : {TBuloz, TBDikat, TBItem2, TBItem1, TbVyberVeQYD, TbVizualizace, TbRestart})
        b->setEnabled(false);

    // The file dialogs, the message and the settings dialog are called through function members,
    // so they can be replaced without touching the handlers. An empty result means that no file
    // was chosen, and the filter follows the ending of the proposed name.
    SaveFile = [this](const std::string& title, const std::string& name, const std::string& folder) {
        const bool xls = name.ends_with(".xlsx");
        return SaveFileNameCz(this, QString::fromStdString(title),
                              QString::fromStdString(platform::IncludeTrailingPathDelimiter(folder) + name),
                              xls ? "Excel (*.xlsx)" : "Protokol (*.TXT *.txt)")
            .toStdString();
    };
    OpenFile = [this](const std::string& title, const std::string& folder) {
        return OpenFileNameCz(this, QString::fromStdString(title), QString::fromStdString(folder),
                              "Seznam parcel (*.csv *.CSV *.txt *.TXT *.dbf *.DBF)")
            .toStdString();
    };
    // Without bound shell dialogs the text is dropped and nothing is shown.
    Message = [](const std::string& text) {
        if (ShellDialogsBound())
            ShellDialogs().ShowError(text);
    };
    Viz = [](TFUNyspaViz& d) { return ExecDialog(d) == QDialog::Accepted; };
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, NyspaStorage, {fpState, fpLocation});
        ErrFil0 = ErrFilFromText(f.ReadString(NyspaStorage, "ErrFil0", ""));
        // The height is stored in tenths as an integer: the default 40 gives 4.0. hideEvent
        // multiplies by 10 and rounds, so 3.25 is written as 33 and comes back as 3.3.
        FVyska = f.ReadInteger(NyspaStorage, "ErrVys", 40) / 10.0;
    }
    connect(TbRestart, &QPushButton::clicked, this, [this] { TbRestartClick(); });
    connect(TBuloz, &QPushButton::clicked, this, [this] { TBulozClick(); });
    connect(TBDikat, &QPushButton::clicked, this, [this] { TBDikatClick(); });
    connect(TBItem2, &QPushButton::clicked, this, [this] { TBItem2Click(); });
    connect(TBItem1, &QPushButton::clicked, this, [this] { TBItem1Click(); });
    // The measuring tool gets a function returning FQyd, not the pointer itself, because the
    // window can be bound to another drawing or to none during its life.
    FPlochy = std::make_unique<TMereniPloch>(
        *TbPlochy, [this] { return FQyd; },
        [this](double plocha, const TPomPloska& f) {
            LbPlochy->clear();
            for (const TErrCentrDsc& c : f.mec)
                LbPlochy->addItem(QString::fromStdString(TrimBlanks(c.Caption31)));
            LblPlocha->setText(QString::fromStdString(FloatToStrTrunc(1, plocha)));
        });
    FPlochy->Stav = [this](bool bezi) {
        if (bezi)
            LbPlochy->clear();
        LbPlochy->setVisible(bezi);
    };
    connect(TbVyberVeQYD, &QPushButton::clicked, this, [this] { TbVyberVeQYDClick(); });
    connect(TbVizualizace, &QPushButton::clicked, this, [this] { TbVizualizaceClick(); });
    connect(CBxZobraz, &QCheckBox::toggled, this,
            [] { platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL); });
    connect(Lb2Radky, &QListWidget::itemClicked, this, [this] {
        const int32_t i = Lb2Radky->currentRow();
        // The row number serves as the index into Merged because NaplnSeznam adds one item per
        // record in the same order. UvolniBeh drops FBeh without clearing this list, so FBeh must
        // be tested here.
        if (FBeh && i >= 0 && size_t(i) < FBeh->Merged.size()) {
            const TNyspaRec_& r = FBeh->Merged[size_t(i)];
            if (r.Typ == u'G' && r.ParSkup0 != 0)
                UkazBod(r.DefB);
        }
    });
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int gridRow) {
        const platform::TDataSet& t = *FShown;
        // The clicked row is a grid position, which sorting changes, so it is translated to the
        // dataset row first. Rows with Typ 2 are passed over, as they have no point in the drawing
        // to show.
        const int32_t row = RadekTabulky(gridRow);
        if (row >= 0 && row < t.RecordCount() && CellInt(t, row, "Typ") != 2)
            UkazBod({CellInt(t, row, "Y"), CellInt(t, row, "X")});
    });
    // Registered last, since OnMessage uses FPlochy, the pages and the check boxes, which must
    // exist by then. The destructor unregisters it because the lambda holds this window's pointer.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
}

TFNyspaComp::~TFNyspaComp() {
    TbPlochy->setChecked(false); // the area input ends with the window
    platform::MessageBus().Unregister(FReceiver);
}

void TFNyspaComp::Show() {
    show();
    raise();
}

// Marks a run for as long as it lives: the window is disabled, FBezi is set and the drawing is
// held. FQyd is dereferenced at once, so create it only after MaDatabazi has returned true.
struct TFNyspaComp::TBeh {
    explicit TBeh(TFNyspaComp& w) : W(w), Hold(*w.FQyd) {
        W.FBezi = true;
        W.setEnabled(false);
    }
    ~TBeh() {
        // FBezi must be cleared before Close is called, or Close would merely set FZavrit again
        // and the window would never be freed. The exchange clears the request so that it is
        // served once.
        W.FBezi = false;
        W.setEnabled(true);
        if (std::exchange(W.FZavrit, false))
            W.Close(); // before the hold ends: the run goes while its drawing stands
    }
    TBeh(const TBeh&) = delete;
    TBeh& operator=(const TBeh&) = delete;
    TFNyspaComp& W;
    TPassHold<TGDSource> Hold;
};

// During a run the window is just hidden and the wish is noted in FZavrit; the TBeh destructor
// calls this again when the run ends. Freeing FBeh straight away would pull the data from under
// the code still working with it.
void TFNyspaComp::Close() {
    hide();
    if (FBezi) {
        FZavrit = true;
        return;
    }
    // The window is freed later: a drawing closed before then is no longer told (ReleaseGds).
    FQyd = nullptr;
    UvolniBeh();
    WorkFreeWindowOnce(FFreeing, TWinClass::TFNyspaComp);
}

// Releases of other drawings are ignored. The measuring is switched off while FQyd still names the
// drawing, because the tool asks for its drawing through FQyd.
void TFNyspaComp::ReleaseGds(TGdsPoly* drawing) {
    if (drawing != FQyd)
        return;
    TbPlochy->setChecked(false);
    hide();
    FQyd = nullptr;
    UvolniBeh();
}

// Drops all results of the last run. Refilling the grid from the emptied FTable also points FShown
// back to FTable, so a symbol test shown before does not stay selected as the current table.
void TFNyspaComp::UvolniBeh() {
    FBeh.reset();
    FTable = platform::TDataSet();
    FZnacky = platform::TDataSet();
    NaplnTabulku(FTable);
}

// The posted message arrives at OnMessage, which calls Close directly and does not come back
// through this event. By then the measuring button is already off.
void TFNyspaComp::closeEvent(QCloseEvent* event) {
    if (TbPlochy->isChecked()) {
        // Not while measuring: the input ends first, the close comes after it.
        event->ignore();
        TbPlochy->setChecked(false);
        platform::MessageBus().Post(FReceiver, GDM_NYSPAZAVRI);
        return;
    }
    event->accept();
    Close();
}

void TFNyspaComp::SetPlosky(bool value) {
    FPlochy->SetPlosky(value);
    if (!value)
        LblPlocha->clear();
}

// Runs for a hide from Close or ReleaseGds too, so the placement and the colouring settings are
// saved on those ways out as well.
void TFNyspaComp::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    TbPlochy->setChecked(false); // a hidden window measures nothing
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, NyspaStorage);
        f.WriteString(NyspaStorage, "ErrFil0", ErrFilToText(ErrFil0));
        f.WriteInteger(NyspaStorage, "ErrVys", int32_t(std::lround(FVyska * 10)));
        f.UpdateFile();
    }
    if (OnHide)
        OnHide();
}

// Besides answering, it binds the window: FQyd becomes the given drawing even when the answer is
// false. A result of true guarantees that FQyd and its Repos() are not null, which the run methods
// rely on without testing. A change of drawing discards the old run, while the same drawing keeps
// it, and with it the filters and sorting of the grid.
bool TFNyspaComp::MaDatabazi(TGdsPoly* drawing) {
    if (drawing != FQyd) {
        TbPlochy->setChecked(false); // the area input measures the drawing it started on
        UvolniBeh();                 // nothing of the drawing before stays (it may close unseen)
    }
    FQyd = drawing;
    TAbstractRepos* r = drawing ? drawing->Repos() : nullptr;
    // A link, or the parcel table the drawing's settings name.
    if (!r || (r->KnDbTyp() <= 0 && r->DbParc1R.jmtb.empty())) {
        TGdsPoly::NeniDB();
        return false;
    }
    return true;
}

void TFNyspaComp::Testuj(TGdsPoly* drawing, int32_t typPloch) {
    FTypPloch = typPloch;
    // A new test starts without a parcel list. The search structure is built from FSeznam, so it
    // goes first. TbRestartClick calls Spust directly and thereby keeps the list.
    FSeznamHledani.reset();
    FSeznam.reset();
    if (MaDatabazi(drawing))
        Spust();
}

void TFNyspaComp::Spust() {
    // Brings back the controls that TestZnKultzKN hides, as both tests share this window.
    TbRestart->setVisible(true);
    TBDikat->setVisible(true);
    TBuloz->setVisible(true);
    Pages->setTabVisible(0, true);
    // Locals are destroyed in reverse order: vratit gives the commands back first, then beh ends
    // the run and may close the window. Declaring beh later would let the window close while the
    // commands are still locked.
    const TBeh beh(*this);
    FLock = std::make_unique<TCmdStateGuard>(CommandsDuringRun, false);
    // The commands come back whatever happens below.
    struct TVratit {
        TFNyspaComp& W;
        ~TVratit() { W.EnableQYD(); }
    } vratit{*this};
    // With a parcel list loaded the title keeps the filter text that TBItem1Click put there.
    if (!FSeznam)
        setWindowTitle(QString::fromUtf8("Porovnání s databází"));
    try {
        Porovnej();
    } catch (const platform::EDbError& e) {
        // The database's own words (in English) as the detail of the window's.
        Message(std::string("Chyba při čtení databáze katastru: ") + e.what());
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

void TFNyspaComp::EnableQYD() {
    FLock.reset();
}

// Fills the database side of FBeh, which must already exist. A live connection of the cadastral
// link is preferred, then the table named in the drawing's settings; vyuziti matters for the table
// alone. FDatabaze records the source used, for the protocol.
void TFNyspaComp::NactiDatabazi(bool vyuziti) {
    TAbstractRepos& r = *FQyd->Repos();
    auto* link = dynamic_cast<TCadastralLink*>(r.AdoLnk);
    platform::TDbConnection* db = link ? link->Connection() : nullptr;
    const TDbParc1RecN& tabulka = r.DbParc1R;
    // MaDatabazi also accepts a drawing whose KnDbTyp is positive, which does not prove that there
    // is a connection here. This catches that case when no table is named either.
    if (!db && tabulka.jmtb.empty())
        throw ENyspaError("Výkres není připojen k databázi katastru.");
    if (db) {
        FBeh->Databaze(*db);
        FDatabaze = "Databáze : " + db->FileName();
    } else {
        FBeh->N = NyspaDbfZaznamy(tabulka.jmdb, tabulka.jmtb, r.Hdr0.KATUZE_KOD, vyuziti);
        FDatabaze = "Nyspa    : " + tabulka.jmtb;
    }
}

// The order matters: both sides must be loaded before FBeh->Porovnej pairs them into FTable, and
// the list and the grid are filled from its result. Colouring is posted, so it is not part of the
// run itself.
void TFNyspaComp::Porovnej() {
    FBeh = std::make_unique<TNyspaBeh>(*FQyd->Repos(), FQyd->AKatuze_Kod());
    FBeh->Vykres(FTypPloch);
    NactiDatabazi(false);
    FBeh->Porovnej(FTable, Filtr());
    NaplnSeznam();
    NaplnTabulku(FTable);
    LbNalezy->clear();
    for (const std::string& s : FBeh->Nalezy)
        LbNalezy->addItem(QString::fromStdString(s));
    for (QPushButton* b : {TBuloz, TBDikat, TBItem2, TBItem1, TbVyberVeQYD, TbVizualizace, TbRestart})
        b->setEnabled(true);
    platform::MessageBus().Post(FReceiver, GDM_NYSPAVIZ);
}

// One item per record of Merged, in its order, which the click handler depends on. Matches are
// yellow; a record of type N is red when its ParSkup0 is 0 and otherwise has the button colour.
// The remaining types are green when ParSkup0 is 0 and otherwise keep the default background.
void TFNyspaComp::NaplnSeznam() {
    Lb2Radky->clear();
    for (const TNyspaRec_& r : FBeh->Merged) {
        auto* item = new QListWidgetItem(QString::fromStdString(NyspaListLine(r)), Lb2Radky);
        if (r.Typ == u'=')
            item->setBackground(QColor(Qt::yellow));
        else if (r.Typ == u'N')
            item->setBackground(r.ParSkup0 == 0 ? QColor(Qt::red) : palette().button().color());
        else if (r.ParSkup0 == 0)
            item->setBackground(QColor(Qt::green)); // lime
    }
    int32_t jenG = 0, jenN = 0;
    for (int32_t row = 0; row < FTable.RecordCount(); ++row) {
        const int32_t typ = CellInt(FTable, row, "Typ");
        jenG += typ == 1;
        jenN += typ == 2;
    }
    LblN->setText(QString::fromStdString(NyspaLabelN(jenG, FBeh->Sums.SumN)));
    LblG->setText(QString::fromStdString(NyspaLabelG(jenN, FBeh->Sums.SumG0, FBeh->Sums.SumG)));
}

void TFNyspaComp::NaplnTabulku(const platform::TDataSet& t) {
    // The filter texts and the sort kind stay while the same table is shown again.
    const bool jina = FShown != &t || Grid->columnCount() != t.FieldCount();
    if (jina) {
        FFiltry.clear();
        Grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    FShown = &t;
    // With sorting on, setItem could move a row as soon as its sort cell is set, and the following
    // cells would land in another row.
    Grid->setSortingEnabled(false);
    Grid->clear();
    Grid->setColumnCount(t.FieldCount());
    Grid->setRowCount(t.RecordCount());
    QStringList labels;
    for (int32_t c = 0; c < t.FieldCount(); ++c)
        labels << QString::fromStdString(t.Field(c).Label());
    Grid->setHorizontalHeaderLabels(labels);
    for (int32_t row = 0; row < t.RecordCount(); ++row)
        for (int32_t c = 0; c < t.FieldCount(); ++c) {
            const platform::TFieldValue& v = t.Value(row, c);
            auto* item = new TNyspaItem(QString::fromStdString(platform::FieldDisplayText(t.Field(c), v)));
            if (const auto* i = std::get_if<int32_t>(&v))
                item->setData(SortValue, double(*i));
            else if (const auto* d = std::get_if<double>(&v))
                item->setData(SortValue, *d);
            // The first cell carries the dataset row number and travels with its row when the grid
            // is sorted. RadekTabulky reads it, so column 0 must always have an item.
            if (c == 0)
                item->setData(Qt::UserRole, row);
            Grid->setItem(row, c, item);
        }
    static const int widths[] = {24, 50, 19, 36, 24, 36, 36, 54, 46, 50, 40, 40, 50, 56, 47, 28, 20, 28, 64};
    // The widths fit the comparison table alone and are doubled on use, so 24 becomes 48 pixels.
    // Further columns, and the table of the symbol test, keep the default width.
    for (int c = 0; &t == &FTable && c < int(std::size(widths)) && c < Grid->columnCount(); ++c)
        Grid->setColumnWidth(c, widths[c] * 2);
    if (jina)
        FiltrBar->Fill(Grid->columnCount());
    // Switching sorting on sorts immediately. Filtering comes after it because hiding belongs to a
    // grid position, while sorting moves the contents between positions.
    Grid->setSortingEnabled(true); // the last sort kind again
    Filtruj();
}

// Translates a grid position to a dataset row, with -1 for a position outside the grid. If sorting
// brought dataset row 7 to the top, RadekTabulky(0) is 7 and RadekMrizky(7) is 0.
int32_t TFNyspaComp::RadekTabulky(int gridRow) const {
    const QTableWidgetItem* item = gridRow >= 0 && gridRow < Grid->rowCount() ? Grid->item(gridRow, 0) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// A negative row never enters the loop and gives -1, so a failed RadekElementu can be passed in
// directly.
int TFNyspaComp::RadekMrizky(int32_t tabRow) const {
    for (int r = 0; tabRow >= 0 && r < Grid->rowCount(); ++r)
        if (RadekTabulky(r) == tabRow)
            return r;
    return -1;
}

// Returns dataset rows, not grid positions, of what the filters leave visible. Sorting the numbers
// restores the dataset's order whatever the grid is sorted by.
std::vector<int32_t> TFNyspaComp::ViditelneRadky() const {
    std::vector<int32_t> rows;
    for (int r = 0; r < Grid->rowCount(); ++r)
        if (!Grid->isRowHidden(r))
            rows.push_back(RadekTabulky(r));
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFNyspaComp::Filtruj() {
    const int shown = FiltrBar->Filtruj(*FShown, FFiltry, [this](int r) { return RadekTabulky(r); });
    LblPocet->setText(QString::number(shown));
}

// Checks the symbols instead of comparing parcels, so the controls that belong to the comparison
// are hidden and the one-line grid is brought forward. FBeh gets both sides but no merge, and the
// result goes to FZnacky; FTable is not filled.
void TFNyspaComp::TestZnKultzKN(TGdsPoly* drawing, int32_t typPloch, int32_t role) {
    TbRestart->setVisible(false);
    TBDikat->setVisible(false);
    if (!MaDatabazi(drawing))
        return;
    TBuloz->setVisible(false);
    Pages->setTabVisible(0, false);
    Pages->setCurrentIndex(1);
    MainPomPort().TmpStatus("Testuji značky kultur");
    const TBeh beh(*this);
    try {
        FBeh = std::make_unique<TNyspaBeh>(*FQyd->Repos(), FQyd->AKatuze_Kod());
        FBeh->Vykres(typPloch, false);
        NactiDatabazi(true);
        TGdsPoly& q = *FQyd;
        NyspaZnkTabulka(
            NyspaZnkPary(FBeh->G, FBeh->N), [&q](const TNyspaRec_& n) { return NyspaOcekavany(q, n); },
            [&q](int32_t idf) { return q.IDF_POZEMEK_VYUZITI_TYPPPD(idf); }, role, FZnacky);
    } catch (const std::exception& e) {
        // A failure may leave a partly filled table, so it is replaced by an empty one. The grid
        // is then shown empty and the export button is disabled, as the dataset is not active.
        FZnacky = platform::TDataSet();
        Message(e.what());
    }
    NaplnTabulku(FZnacky);
    Lb2Radky->clear();
    TBItem2->setEnabled(FZnacky.Active());
}

// Places symbols from the database, either into areas built from the drawing or at its centroids.
// It returns the result of the placement, and 0 when there is no database or an error was
// reported.
int32_t TFNyspaComp::Umisti(TGdsPoly* drawing, int32_t role, bool doPloch) {
    if (!MaDatabazi(drawing))
        return 0;
    MainPomPort().TmpStatus("Znacky kultur z databaze");
    const TBeh beh(*this);
    try {
        FBeh = std::make_unique<TNyspaBeh>(*FQyd->Repos(), FQyd->AKatuze_Kod());
        if (doPloch)
            FBeh->Vykres(1, false);
        else
            FBeh->Centroidy();
        NactiDatabazi(true);
        return doPloch ? FBeh->ZnackyDoPloch(*FQyd, role) : FBeh->ZnackyNaCentroidy(*FQyd, role);
    } catch (const std::exception& e) {
        Message(e.what());
        return 0;
    }
}

int32_t TFNyspaComp::ZNkultzKN(TGdsPoly* drawing, int32_t role) {
    return Umisti(drawing, role, false);
}

int32_t TFNyspaComp::ZNkultzKN_N(TGdsPoly* drawing, int32_t role) {
    TbRestart->setVisible(true);
    TBDikat->setVisible(true);
    return Umisti(drawing, role, true);
}

// Keeps the user's place across a rebuild. A row of the drawing is remembered by its element: if
// element 215 moves from dataset row 4 to row 9, it is looked up there and then in the grid. A row
// without an element falls back to the same grid position. If the element has gone, the target is
// -1 and no cell is set.
void TFNyspaComp::ZachovejRadek(const std::function<void()>& rebuild) {
    const int gridRow = Grid->currentRow();
    const int32_t row = RadekTabulky(gridRow);
    const bool vykres =
        FShown == &FTable && row >= 0 && row < FTable.RecordCount() && CellInt(FTable, row, "Typ") != 2;
    const int32_t elInd = vykres ? CellInt(FTable, row, "ElInd") : 0;
    rebuild();
    const int target = vykres ? RadekMrizky(RadekElementu(elInd)) : gridRow;
    if (target >= 0 && target < Grid->rowCount())
        Grid->setCurrentCell(target, 0);
}

void TFNyspaComp::TbRestartClick() {
    // The rows move when either side changed.
    if (FQyd)
        ZachovejRadek([this] {
            // Checked again on each refresh, since the link or the table name may have changed
            // since the last run; on false the rebuild does nothing.
            if (MaDatabazi(FQyd))
                Spust();
        });
}

TNyspaFiltr TFNyspaComp::Filtr() const {
    return FSeznamHledani ? NyspaSeznamFiltr(*FSeznamHledani) : TNyspaFiltr{};
}

void TFNyspaComp::TBItem1Click() {
    if (!FBeh || !FQyd)
        return;
    // The old list goes before the dialog opens, so cancelling the dialog removes the filter, and
    // the table is rebuilt without it below.
    FSeznamHledani.reset();
    FSeznam.reset();
    const std::string file = OpenFile("Seznam parcel", Slozka());
    if (!FBeh || !FQyd || !FQyd->Repos()) // the drawing may have gone while the dialog ran
        return;
    int32_t n = -1;
    if (!file.empty()) {
        // Read with the drawing's numbering: its territory for lines without one, its land type 13 rule.
        const TAbstractRepos& r = *FQyd->Repos();
        FSeznam = std::make_unique<THlParCis_N>(false, r.RepXY_2() > ss_qyd, r.Hdr0.JePOZEM_2_13 != 0);
        FSeznam->AKatuze_Kod = r.Hdr0.KATUZE_KOD;
        try {
            bool iskn = false;
            n = FSeznam->NactiParcis(file, iskn, 0);
            if (n < 0)
                Message(platform::Format("Nerozpoznaný formát seznamu parcel: %s", {file}));
        } catch (const std::exception& e) {
            n = -1;
            Message(e.what());
        }
        // A list that was read but holds no parcels (n = 0) gets no search structure, so Filtr
        // returns the default filter, while FSeznam stays and the title shows the file with 0. An
        // unreadable list (n < 0) is dropped altogether.
        if (n > 0)
            FSeznamHledani = std::make_unique<THlParCisSorted>(*FSeznam);
        else if (n < 0)
            FSeznam.reset();
    }
    if (!FBeh || !FQyd) // the drawing may have gone while a message was up
        return;
    setWindowTitle(QString::fromStdString(
        FSeznam ? platform::Format("Porovnání a databází (filtr = %s - %d)", {platform::ExtractFileName(file), n})
                : std::string("Porovnání a databází")));
    ZachovejRadek([this] {
        // Just the table is built again from the run already held in FBeh; neither Vykres nor
        // NactiDatabazi is called, so changes made since then need TbRestart.
        FBeh->Tabulka(FTable, Filtr());
        NaplnSeznam();
        NaplnTabulku(FTable);
    });
    platform::MessageBus().Post(FReceiver, GDM_NYSPAVIZ);
}

// Rows with Typ 2 are skipped because they stand for no element of the drawing, and their ElInd
// must not match by chance.
int TFNyspaComp::RadekElementu(int32_t elInd) const {
    for (int32_t r = 0; r < FTable.RecordCount(); ++r)
        if (CellInt(FTable, r, "Typ") != 2 && CellInt(FTable, r, "ElInd") == elInd)
            return r;
    return -1;
}

void TFNyspaComp::NajezdZGrafiky() {
    if (FShown != &FTable || !FQyd || !FQyd->Repos() || !FQyd->VybranEdObj(ElemTypes({116, 122})))
        return;
    const int row = RadekMrizky(RadekElementu(FQyd->Repos()->wSt.ActObj->ElInd));
    // A row hidden by a filter is left alone, so a click in the map does not move the grid to
    // something the user can't see.
    if (row >= 0 && !Grid->isRowHidden(row))
        Grid->setCurrentCell(row, 0);
}

std::string TFNyspaComp::Slozka() const {
    return FQyd ? platform::ExtractFilePath(FQyd->SourceName()) : std::string();
}

std::string TFNyspaComp::JmenoVykresu() const {
    return FQyd ? platform::ExtractFileName(FQyd->SourceName()) : std::string();
}

void TFNyspaComp::TBulozClick() {
    if (!FBeh || !FQyd)
        return;
    // For a drawing "obec.dgn" the proposed name is "obec_Nyspa_Dif.TXT", in the drawing's own
    // folder.
    const std::string jmeno = platform::ChangeFileExt(JmenoVykresu(), "") + "_Nyspa_Dif.TXT";
    const std::string file = SaveFile(QString::fromUtf8("Uložit").toStdString(), jmeno, Slozka());
    if (file.empty() || !FBeh || !FQyd) // the drawing may have gone while the dialog ran
        return;
    std::vector<std::string> nalezy;
    for (int i = 0; i < LbNalezy->count(); ++i)
        nalezy.push_back(LbNalezy->item(i)->text().toStdString());
    const std::string cas = QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm:ss").toStdString();
    const std::vector<std::string> lines =
        NyspaProtokol(FBeh->Merged, cas, FQyd->SourceName(), FDatabaze, LblG->text().toStdString(),
                      LblN->text().toStdString(), nalezy);
    try {
        WriteTextLines(file, lines);
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

void TFNyspaComp::TBDikatClick() {
    if (!FBeh || !FQyd)
        return;
    const TNyspaDikat d = NyspaDikat(FBeh->Merged, JmenoVykresu());
    const int32_t ku = FQyd->Repos()->Hdr0.hdrM.En_KU;
    const std::string dir = platform::IncludeTrailingPathDelimiter(Slozka());
    try {
        // Four files are written to the drawing's folder without asking for a name. The pairs hold
        // pointers into d, which outlives the loop. The first failed write ends the loop, and the
        // files written before it stay.
        for (const auto& [name, lines] : {std::pair{NyspaDikatName("nyspa", ku, "vym"), &d.Vym},
                                          std::pair{NyspaDikatName("nyspa", ku, "tma"), &d.Tma},
                                          std::pair{NyspaDikatName("nyspa", ku, "tdb"), &d.Tdb},
                                          std::pair{NyspaDikatName("chyby", ku, "txt"), &d.Chyby}})
            WriteTextLines(dir + name, *lines);
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

void TFNyspaComp::TBItem2Click() {
    if (!FBeh || !FQyd)
        return;
    // The table shown decides both the name and the content of the export, because the button
    // serves the comparison and the symbol test.
    const bool znacky = FShown == &FZnacky;
    const std::string jmeno =
        platform::ChangeFileExt(JmenoVykresu(), "") + (znacky ? "_Test_ZNK.xlsx" : "_Nyspa_Dif.xlsx");
    const std::string file = SaveFile("XLS", jmeno, Slozka());
    if (file.empty() || !FBeh || !FQyd) // the drawing may have gone while the dialog ran
        return;
    try {
        DataSetManager().ExportXLS(*FShown, file, true, "KN");
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

void TFNyspaComp::TbVyberVeQYDClick() {
    if (FShown != &FTable || !FTable.Active() || !FQyd || !FQyd->Repos())
        return;
    TAbstractRepos& r = *FQyd->Repos();
    FQyd->ClearSelection();
    r.BeginUpdateSelObj();
    // The selection follows the filters. GotoElInd moves the repository's current element wSt, and
    // the chain stops for an element that can't be found or whose selection is refused, so Post is
    // called just for those that took it.
    for (const int32_t row : ViditelneRadky())
        if (CellInt(FTable, row, "Typ") != 2 && r.GotoElInd(CellInt(FTable, row, "ElInd"), r.wSt) &&
            r.wSt.ActObj && r.wSt.ActObj->SetSelection(elSelect))
            r.wSt.ActObj->Post();
    r.EndUpdateSelObj(true);
}

void TFNyspaComp::TbVizualizaceClick() {
    TFUNyspaViz d(this);
    d.SetHodnoty(ErrFil0, FVyska);
    if (!Viz(d))
        return;
    const TNyspaErrFill f = d.ErrFil();
    const double vyska = d.Vyska();
    // Accepting the dialog with unchanged values costs no new colouring.
    if (f == ErrFil0 && vyska == FVyska)
        return;
    ErrFil0 = f;
    FVyska = vyska;
    platform::MessageBus().Post(FReceiver, GDM_NYSPAVIZ);
}

void TFNyspaComp::Obarvi() {
    // The symbol test's grid has no comparison to colour.
    const bool porovnani = FShown == &FTable && FTable.Active();
    // No areas are counted without a run or with the symbol test in the grid. The box is then
    // disabled but keeps its tick, which is why FVyplnuj asks for both states. A ticked box still
    // sends a redraw, so fills drawn earlier disappear from the map.
    const int32_t shown = FBeh && porovnani ? FBeh->Obarvi(FTable, ViditelneRadky(), ErrFil0) : 0;
    CBxZobraz->setEnabled(shown > 0);
    if (CBxZobraz->isChecked())
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
}

bool TFNyspaComp::FVyplnuj() const {
    return CBxZobraz->isChecked() && CBxZobraz->isEnabled();
}

// The object stays owned by FBeh, so the pointer ends with UvolniBeh or the next run; ask for it
// anew each time instead of keeping it.
TArealObj* TFNyspaComp::FPloVypln() {
    return FBeh ? FBeh->PloVypln.get() : nullptr;
}

void TFNyspaComp::UkazBod(const TLPoint& p) {
    if (!FQyd || !FQyd->Repos() || !FQyd->Repos()->TrObj)
        return;
    TObjSelect o;
    o.Source = FQyd->GdsHandle();
    o.Data.P[0] = FQyd->DPToRef(FQyd->Repos()->TrObj->LP_DP(p));
    // An undefined second point makes the target a single point. The first one is converted from
    // the drawing's integer coordinates to real ones and then by DPToRef.
    o.Data.P[1] = UndefDPoint;
    o.Data.KK = TKK2Rec{8, 0};
    TChybyKrok::UkazNaMape(o);
}

void TFNyspaComp::OnMessage(platform::TMessage& m) {
    if (m.Msg == GDM_NYSPAVIZ)
        Obarvi();
    else if (m.Msg == GDM_NYSPAZAVRI)
        Close();
    else if (m.Msg == GDM_VIEWEVENT) {
        // Called for each view event, before the event is examined, so the area input is checked
        // even when no row is looked up.
        FPlochy->KontrolaVstupu();
        // The pointer form of any_cast gives null for another content type instead of throwing;
        // the pointer inside may be null as well, so both are tested.
        const auto* e = std::any_cast<TEventRec*>(&m.LParam);
        if (e && *e && (*e)->ev == GDM_MOUSEDOWN && isVisible() && Pages->currentIndex() == 1 &&
            CbxNajed->isChecked())
            NajezdZGrafiky();
    }
    else if (m.Msg == GDM_SELECTIONDONE && FQyd && FQyd->Repos()) {
        const int32_t n = FQyd->Repos()->SelObjCount();
        LblVyber->setText(QString::fromStdString(platform::Format("(%d)", {n})));
        LblVyber->setEnabled(n > 0);
    }
}

} // namespace tarvo
