#include "geomplan/qt/BonityGP.h"

#include "display/ChybyKrok.h"
#include "geomplan/qt/BonDilParc.h"

#include "areas/KrizTopo.h"
#include "cadastre/db/AdoEnLnk.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "geomplan/DBgrType.h"
#include "geomplan/UGpDataObj.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "shell/ShellContext.h" // CmdLstPtr
#include "shell/ShellDialogs.h"
#include "shell/UActLst.h" // TCmdStateGuard
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The commands that stay enabled while the window stands: the views' zoom and pan and the help.
const std::vector<uint16_t> PovolenePrikazy = {3, 24, 36, 76, 117, 127};

QString BonQ(const std::string& s) {
    return QString::fromStdString(s);
}

QTableWidget* Mrizka(QWidget* parent, const char* name, const QStringList& sloupce, bool tazeni = false) {
    QTableWidget* t = tazeni ? new TBonBdpGrid(0, int(sloupce.size()), parent)
                             : new QTableWidget(0, int(sloupce.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(sloupce);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    return t;
}

void Radek(QTableWidget* t, int row, const std::vector<std::string>& bunky) {
    for (size_t c = 0; c < bunky.size(); ++c)
        t->setItem(row, int(c), new QTableWidgetItem(BonQ(bunky[c])));
}

// The rows of a table, a single empty one when there is none.
void Radky(QTableWidget* t, int n) {
    t->clearContents();
    t->setRowCount(n > 0 ? n : 1);
}

} // namespace

TFBonityGP::TFBonityGP() {
    setObjectName("FBonityGP");
    setWindowTitle(QString::fromUtf8("Bonity GP"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    ActPridat = bar->addAction(QString::fromUtf8("Přidat"), this, [this] { Pridat(); });
    ActPridat->setToolTip(QString::fromUtf8("Přidat bonitní díl"));
    ActOdebrat = bar->addAction(QString::fromUtf8("Odebrat"), this, [this] { Odebrat(); });
    ActOdebrat->setToolTip(QString::fromUtf8("Odebrat bonitní díl"));
    ActUpravit = bar->addAction(QString::fromUtf8("Upravit"), this, [this] { Upravit(); });
    ActUpravit->setToolTip(QString::fromUtf8("Upravit bonitní díl"));
    layout->addWidget(bar);
    Pages = new QTabWidget(this);
    Pages->setObjectName("Pages");
    Pages->addTab(Strana(false), "KN");
    Pages->addTab(Strana(true), "PK");
    layout->addWidget(Pages, 1);
    auto* buttons = new QHBoxLayout;
    BtnZKresby = new QPushButton(QString::fromUtf8("Nový stav z kresby bonit"), this);
    BtnZKresby->setObjectName("BtnZKresby");
    BtnOK = new QPushButton("OK", this);
    BtnOK->setObjectName("BtnOK");
    buttons->addWidget(BtnZKresby);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    layout->addLayout(buttons);
    connect(BtnZKresby, &QPushButton::clicked, this, [this] { ZKresby(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
        BtnZKresby->setEnabled(page == 0 && !FNeuplne);
        VyberStarou(page == 1, PA[page == 1 ? 2 : 0]);
        VyberNovou(page == 1, PA[page == 1 ? 3 : 1]);
    });
    resize(760, 640);
    Message = [](const std::string& text) { ShellDialogs().ShowMessage(text); };
    PrekryvBonit = [this](TGdsPoly& g, TUGpDataObj& d) {
        FKrizTopo = std::make_unique<TFKrizTopo>();
        FKrizTopo->SetGds(&g);
        std::vector<TBonGpParcela> parX;
        for (const TGpBParRecN& p : Bon.Par[size_t(TBonTab::KnN)])
            parX.push_back({p.VYMERA, p.ci2.DRUPOZ});
        if (d.PloKnN)
            FKrizTopo->StartBonGP(Bon.FKnNList, *d.PloKnN, false, parX);
        return FKrizTopo->mGpBon;
    };
    OldECmd = std::make_unique<TCmdStateGuard>(PovolenePrikazy, false);
    if (TFCmdLst* t = CmdLstPtr())
        t->AllFnDisabled = true;
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    Akce(false, false);
}

TFBonityGP::~TFBonityGP() {
    platform::MessageBus().Unregister(FReceiver);
    if (FEditor)
        FEditor->close();
    VratPrikazy();
}

void TFBonityGP::VratPrikazy() {
    // Every command comes back, but those locked elsewhere, whatever was running when the window came.
    if (!OldECmd)
        return;
    OldECmd.reset();
    if (TFCmdLst* t = CmdLstPtr())
        t->SetEnabledFnLock();
}

QWidget* TFBonityGP::Strana(bool pk) {
    auto* page = new QWidget(this);
    page->setObjectName(pk ? "TabPK" : "TabKN");
    auto* layout = new QVBoxLayout(page);
    TStrana& s = Strany[pk ? 1 : 0];
    const QStringList parcely =
        pk ? QStringList{"n", "katuze", "sk", QString::fromUtf8("číslo"), QString::fromUtf8("výměra"), "bon"}
           : QStringList{"n",    "katuze", "sk", QString::fromUtf8("číslo"), QString::fromUtf8("výměra"),
                         "dru.", "bon"};
    const QStringList dily = {QString::fromUtf8("kód"), QString::fromUtf8("výměra")};
    const auto blok = [&](const char* titulek, QTableWidget*& grid, const char* jmeno, QTableWidget*& vedle,
                          const char* jmenoVedle, QLabel*& lab, const char* jmenoLab, bool tazeni) {
        layout->addWidget(new QLabel(QString::fromUtf8(titulek), page));
        auto* row = new QHBoxLayout;
        grid = Mrizka(page, jmeno, parcely);
        row->addWidget(grid, 3);
        auto* side = new QVBoxLayout;
        lab = new QLabel(page);
        lab->setObjectName(jmenoLab);
        side->addWidget(lab);
        vedle = Mrizka(page, jmenoVedle, dily, tazeni);
        side->addWidget(vedle);
        row->addLayout(side, 1);
        layout->addLayout(row, 1);
    };
    blok(pk ? "Bonity dosavadního stavu PK (databáze)" : "Bonity dosavadního stavu KN (databáze)", s.Stare,
         pk ? "GridOldPk" : "GridOldKn", s.StareDb, pk ? "GridBdpPk" : "GridBdpKn", s.LabStare,
         pk ? "LabOldPk" : "LabOldKn", true);
    blok(pk ? "Bonity nového stavu PK (zadá uživatel)" : "Bonity nového stavu KN (zadá uživatel)", s.Nove,
         pk ? "GridNewPk" : "GridNewKn", s.Dily, pk ? "GridDilPk" : "GridDilKn", s.LabNove,
         pk ? "LabNewPk" : "LabNewKn", false);
    connect(s.Stare, &QTableWidget::currentCellChanged, this, [this, pk](int row) { VyberStarou(pk, row); });
    connect(s.Nove, &QTableWidget::currentCellChanged, this, [this, pk](int row) { VyberNovou(pk, row); });
    for (const auto& [grid, tab] : {std::pair{s.Stare, pk ? TBonTab::Pk : TBonTab::Kn},
                                    std::pair{s.Nove, pk ? TBonTab::PkN : TBonTab::KnN}})
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this, tab = tab](int row) {
            const std::vector<TGpBParRecN>& t = Bon.Par[size_t(tab)];
            if (row >= 0 && size_t(row) < t.size())
                UkazParcelu(t[size_t(row)]);
        });
    return page;
}

TUGpDataObj* TFBonityGP::Data() const {
    const TWorkGdsContext& c = WorkGdsCtx();
    if (!FGdsP || c.UGpDataGds != FGdsP)
        return nullptr;
    return dynamic_cast<TUGpDataObj*>(c.UGpData.get());
}

void TFBonityGP::SetGDS(TGdsPoly* drawing) {
    FGdsP = drawing;
    if (!drawing)
        return;
    if (!drawing->aGP || !Data())
        drawing->InitGP();
    TUGpDataObj* d = Data();
    if (!d || !d->FAgp || d->GpSpecial())
        return;
    const bool pk = !d->FAgp->GPloPk.empty() || (d->GplPk && d->GplPk->Count() > 0);
    Pages->setTabVisible(1, pk);
    Pages->setCurrentIndex(0);
}

void TFBonityGP::ReleaseGds(TGdsPoly* drawing) {
    if (drawing == FGdsP)
        Close();
}

void TFBonityGP::Show() {
    TUGpDataObj* d = Data();
    if (!d || d->GpSpecial()) {
        Close();
        return;
    }
    if (!BylStart) {
        Start();
        if (FFreeing)
            return;
    }
    show();
    raise();
}

void TFBonityGP::Close() {
    hide();
    if (FEditor)
        FEditor->close();
    VratPrikazy();
    FGdsP = nullptr;
    WorkFreeWindowOnce(FFreeing, TWinClass::TFBonityGP);
}

TFBonDilParc* TFBonityGP::Editor() const {
    return FEditor.data();
}

void TFBonityGP::closeEvent(QCloseEvent* e) {
    e->accept();
    Close();
}

void TFBonityGP::Start() {
    BylStart = true;
    TUGpDataObj& d = *Data();
    if (!d.FAdoLnk) {
        Message("Není připojena databáze ISKN");
        Close();
        return;
    }
    const std::unique_ptr<TGpBonZdroj> zdroj = NewGpBonZdroj(d);
    if (!zdroj->JeBdp())
        setWindowTitle(windowTitle() + QString::fromUtf8(" - v NVF chybi tabulka BDP !!"));
    try {
        PripravDilyProBonity(d);
    } catch (const platform::Exception& e) {
        Message(e.Message());
    }
    Postav(TGpBonity::Vstup(d), *zdroj);
}

void TFBonityGP::Postav(const TGpBonity::TVstup& v, TGpBonZdroj& z) {
    FNeuplne = false;
    try {
        Bon.Postav(v, z);
    } catch (const platform::Exception& e) {
        // What was built is shown, but it writes nothing over the plan's parts.
        FNeuplne = true;
        Message(e.Message());
    }
    BtnOK->setEnabled(!FNeuplne);
    BtnZKresby->setEnabled(!FNeuplne && !NaPk());
    for (const bool pk : {false, true})
        Napln(pk);
}

void TFBonityGP::Napln(bool pk) {
    const TStrana& s = Strany[pk ? 1 : 0];
    for (const bool nove : {false, true}) {
        QTableWidget* t = nove ? s.Nove : s.Stare;
        const std::vector<TGpBParRecN>& par =
            Bon.Par[size_t(pk ? (nove ? TBonTab::PkN : TBonTab::Pk) : (nove ? TBonTab::KnN : TBonTab::Kn))];
        const QSignalBlocker ticho(t);
        Radky(t, int(par.size()));
        for (size_t i = 0; i < par.size(); ++i) {
            const TNParCisRec& cc = par[i].ci2.ccN;
            std::vector<std::string> bunky = {std::to_string(i + 1), std::to_string(NParCisToVfkA(cc).KU),
                                              std::to_string(NParCisTypeCode(cc, false)),
                                              GpParcText(cc, true), std::to_string(par[i].VYMERA)};
            if (!pk)
                bunky.push_back(std::to_string(par[i].ci2.DRUPOZ));
            bunky.push_back(std::to_string(par[i].BdpCount));
            Radek(t, int(i), bunky);
        }
    }
    if (!Bon.Par[size_t(pk ? TBonTab::Pk : TBonTab::Kn)].empty()) {
        s.Stare->setCurrentCell(0, 0);
        VyberStarou(pk, 0);
    }
    if (!Bon.Par[size_t(pk ? TBonTab::PkN : TBonTab::KnN)].empty()) {
        s.Nove->setCurrentCell(0, 0);
        VyberNovou(pk, 0);
    }
}

bool TFBonityGP::NaPk() const {
    return Pages->currentIndex() == 1;
}

TGpBParRecN* TFBonityGP::Nova(bool pk) {
    std::vector<TGpBParRecN>& t = Bon.Par[size_t(pk ? TBonTab::PkN : TBonTab::KnN)];
    const int row = PA[pk ? 3 : 1];
    return row >= 0 && size_t(row) < t.size() ? &t[size_t(row)] : nullptr;
}

void TFBonityGP::Akce(bool pridat, bool dily) {
    ActPridat->setEnabled(pridat && !FNeuplne);
    ActOdebrat->setEnabled(dily);
    ActUpravit->setEnabled(dily);
}

void TFBonityGP::VyberStarou(bool pk, int row) {
    const std::vector<TGpBParRecN>& t = Bon.Par[size_t(pk ? TBonTab::Pk : TBonTab::Kn)];
    if (row < 0 || size_t(row) >= t.size())
        return;
    PA[pk ? 2 : 0] = row;
    const TStrana& s = Strany[pk ? 1 : 0];
    s.LabStare->setText(BonQ(platform::Format("Bonitní díly parcely n=%d", {row + 1})));
    NaplnDb(pk);
    if (FVybira)
        return;
    Akce(false, false);
    const std::vector<TGpBParRecN>& nove = Bon.Par[size_t(pk ? TBonTab::PkN : TBonTab::KnN)];
    for (size_t i = 0; i < nove.size(); ++i)
        if (nove[i].ci2.ccN == t[size_t(row)].ci2.ccN) {
            FVybira = true;
            s.Nove->setCurrentCell(int(i), 0);
            VyberNovou(pk, int(i));
            FVybira = false;
            break;
        }
}

void TFBonityGP::VyberNovou(bool pk, int row) {
    std::vector<TGpBParRecN>& t = Bon.Par[size_t(pk ? TBonTab::PkN : TBonTab::KnN)];
    if (row < 0 || size_t(row) >= t.size())
        return;
    PA[pk ? 3 : 1] = row;
    const TStrana& s = Strany[pk ? 1 : 0];
    if (!FVybira) {
        const std::vector<TGpBParRecN>& stare = Bon.Par[size_t(pk ? TBonTab::Pk : TBonTab::Kn)];
        for (size_t i = 0; i < stare.size(); ++i)
            if (stare[i].ci2.ccN == t[size_t(row)].ci2.ccN) {
                FVybira = true;
                s.Stare->setCurrentCell(int(i), 0);
                VyberStarou(pk, int(i));
                FVybira = false;
                break;
            }
    }
    NaplnDily(pk);
}

void TFBonityGP::NaplnDily(bool pk) {
    TGpBParRecN* p = Nova(pk);
    const TStrana& s = Strany[pk ? 1 : 0];
    Radky(s.Dily, 0);
    if (!p) {
        Akce(false, false);
        return;
    }
    const std::vector<size_t> dily =
        TGpBonity::BezBonit(pk, *p) ? std::vector<size_t>{} : Bon.DilyParcely(pk, *p);
    Radky(s.Dily, int(dily.size()));
    for (size_t i = 0; i < dily.size(); ++i) {
        const TBonDil& d = Bon.Dily[pk ? 1 : 0][dily[i]];
        Radek(s.Dily, int(i), {d.KOD, std::to_string(d.VYMERA)});
    }
    if (!dily.empty())
        s.Dily->setCurrentCell(0, 0);
    const bool pridat = Bon.MuzePridat(pk, *p);
    const int row = PA[pk ? 3 : 1];
    s.LabNove->setText(BonQ(platform::Format(TGpBonity::BezBonit(pk, *p) ? "Druh pozemku bez bonit! n=%d"
                                                                         : "Bonitní díly parcely n=%d",
                                             {row + 1})));
    if (QTableWidgetItem* bon = s.Nove->item(row, s.Nove->columnCount() - 1))
        bon->setText(QString::number(p->BdpCount));
    Akce(pridat, !dily.empty());
}

void TFBonityGP::NaplnDb(bool pk) {
    const TStrana& s = Strany[pk ? 1 : 0];
    Radky(s.StareDb, 0);
    const std::vector<TGpBParRecN>& t = Bon.Par[size_t(pk ? TBonTab::Pk : TBonTab::Kn)];
    const int row = PA[pk ? 2 : 0];
    TUGpDataObj* d = Data();
    if (!d || !d->FAdoLnk || row < 0 || size_t(row) >= t.size())
        return;
    std::vector<TAdoEnLink::TBdpDil> rows;
    d->FAdoLnk->SelBDP(t[size_t(row)].ci2.ID_PAR, rows);
    Radky(s.StareDb, int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        Radek(s.StareDb, int(i), {std::to_string(rows[i].BPEJ_KOD), std::to_string(rows[i].VYMERA)});
}

void TFBonityGP::Pridat() {
    Editace(false);
}

void TFBonityGP::Upravit() {
    Editace(true);
}

void TFBonityGP::Editace(bool editace) {
    const bool pk = NaPk();
    TGpBParRecN* p = Nova(pk);
    if (!p)
        return;
    FTypEdDil = editace ? 2 : 1;
    int32_t pocet = 0, soucet = 0;
    Bon.Spocti(pk, *p, pocet, soucet);
    int32_t bon = 0, plo = 0;
    if (editace) {
        const std::vector<size_t> dily = Bon.DilyParcely(pk, *p);
        const int row = Strany[pk ? 1 : 0].Dily->currentRow();
        if (row < 0 || size_t(row) >= dily.size())
            return;
        const TBonDil& d = Bon.Dily[pk ? 1 : 0][dily[size_t(row)]];
        bon = std::atoi(d.KOD.c_str());
        plo = d.VYMERA;
    }
    // The result belongs to this parcel and part, whatever is selected when it arrives.
    FEdPk = pk;
    FEdIdBon = p->IdBon;
    FEdDil = -1;
    if (editace)
        FEdDil = int32_t(Bon.DilyParcely(pk, *p)[size_t(Strany[pk ? 1 : 0].Dily->currentRow())]);
    if (!FEditor)
        FEditor = new TFBonDilParc;
    TFBonDilParc& e = *FEditor;
    e.MasterForm = FReceiver;
    e.WPKnN = *p;
    e.SumDil = soucet;
    e.Bon = bon;
    e.Plo = plo;
    e.Gds = FGdsP;
    e.BylStart = false;
    e.MaklNaDil = false;
    e.ListBox1->clear();
    for (const int32_t kod : Bon.BKodList) {
        auto* item = new QListWidgetItem(BonQ(BonKod(kod)), e.ListBox1);
        item->setData(Qt::UserRole, kod);
    }
    e.GridBdp = pk ? nullptr : Strany[0].StareDb;
    Strany[0].StareDb->setDragEnabled(!pk);
    const QRect g = frameGeometry();
    e.adjustSize();
    e.move(g.left() - 35, g.bottom() + 15 - e.frameGeometry().height());
    e.show();
    e.Start();
}

void TFBonityGP::Odebrat() {
    const bool pk = NaPk();
    TGpBParRecN* p = Nova(pk);
    if (!p)
        return;
    const std::vector<size_t> dily = Bon.DilyParcely(pk, *p);
    const int row = Strany[pk ? 1 : 0].Dily->currentRow();
    if (row < 0 || size_t(row) >= dily.size())
        return;
    Bon.Odeber(pk, dily[size_t(row)]);
    NaplnDily(pk);
}

void TFBonityGP::OnMessage(platform::TMessage& m) {
    if (m.Msg != GDM_AREARESULT)
        return;
    Strany[0].StareDb->setDragEnabled(false);
    show();
    const auto* kod = std::any_cast<int64_t>(&m.LParam);
    if (m.WParam < 0 || !kod)
        return;
    const bool pk = FEdPk;
    std::vector<TGpBParRecN>& nove = Bon.Par[size_t(pk ? TBonTab::PkN : TBonTab::KnN)];
    const auto p =
        std::find_if(nove.begin(), nove.end(), [this](const TGpBParRecN& n) { return n.IdBon == FEdIdBon; });
    if (p == nove.end())
        return;
    if (!Bon.Vysledek(pk, *p, FTypEdDil == 2, FEdDil, int32_t(m.WParam), int32_t(*kod))) {
        platform::Beep();
        Message("Parcela již obsahuje bonitní díl s kódem " + BonKod(int32_t(*kod)));
    }
    NaplnDily(NaPk());
}

void TFBonityGP::ZKresby() {
    TUGpDataObj* d = Data();
    if (!d || !FGdsP || !PrekryvBonit)
        return;
    ZKresby(PrekryvBonit(*FGdsP, *d));
}

void TFBonityGP::ZKresby(const std::vector<TGpBonRec>& vysledky) {
    if (vysledky.empty() || Bon.Par[size_t(TBonTab::KnN)].empty())
        return;
    Bon.ZKresby(vysledky);
    Pages->setCurrentIndex(0);
    Strany[0].Nove->setCurrentCell(0, 0);
    VyberNovou(false, 0);
    UkazParcelu(Bon.Par[size_t(TBonTab::KnN)].front());
}

void TFBonityGP::UkazParcelu(const TGpBParRecN& p) {
    platform::TMessageBus& bus = platform::MessageBus();
    TAbstractRepos* r = FGdsP ? FGdsP->Repos() : nullptr;
    if (!r || !bus.MainWindow() || p.ElInd_cc <= 0 || !r->GotoObj_(r->dSt, p.ElInd_cc))
        return;
    TObjSelect selo;
    selo.Source = FGdsP->GdsHandle();
    selo.Data.P[0] = FGdsP->DPToRef(r->TrObj->LP_DP(r->dSt.ActObj->GetLXY(0)));
    selo.Data.P[1] = UndefDPoint;
    TChybyKrok::UkazNaMape(selo);
}

void TFBonityGP::accept() {
    if (TUGpDataObj* d = Data(); d && d->FAgp) {
        Bon.Uloz(*d->FAgp);
        d->SaveToFile();
    }
    Close();
}

} // namespace tarvo
