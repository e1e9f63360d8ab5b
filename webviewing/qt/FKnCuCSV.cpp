/*
 * Keeps a window with the list of parcels read from the web viewing of the land register, and ties
 * its rows to the centroids of a drawing. A record comes in from the web window, is stored in the
 * list data D and shown through a model that reads D directly, so a change of D has to be followed
 * by Obnov. Picking a row, or adding a new one, looks up the parcel's centroid and may post a
 * message back to this window, which then asks the main window to insert one. The drawing set by
 * SetVkd decides which commands are offered and is dropped when its closing is announced. The
 * remaining commands save, load and export the list, and show platform errors in a dialog.
 */
#include "webviewing/qt/FKnCuCSV.h"

#include "appearance/QydNast.h"           // NyspaJmeno
#include "cadastre/register/LyxDm.h"      // DmLyx
#include "display/ChybyKrok.h"            // NicNaMape
#include "display/SezElem.h"             // UkazPrvekNaMape, SezElemRadius
#include "display/DgData.h"               // GDM_GDSCLOSED
#include "display/DgData_DbList.h"        // TDbSelRec1A
#include "foundation/DSysUtil_Text.h"     // TrimA, WholeNumberA
#include "foundation/FlagScope.h"
#include "foundation/qt/QtForms.h"        // ReadWindowPlacement
#include "platform/Db.h"
#include "platform/Files.h"
#include "platform/Path.h"                // ExtractFilePath
#include "printing/DataSetManager.h"      // ExportMemRecCSV, ExportMemRecXLS
#include "shell/DMainPom.h"               // AddPrn
#include "shell/ShellContext.h"           // CmdLst
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h"          // GDM_CMD_SOUBORY
#include "shell/UActLst.h"
#include "store/DWorkObj_Repos.h"
#include "webviewing/KnCuDb.h"
#include "webviewing/NahlizeniDoKn.h"     // TNahlizeniDoKnCuzk
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_DbLink.h"  // TCadastralLink
#include "workdrawing/DWorkGds_Msg.h"     // GDM_ENDCMD, GDM_INSERTCENTR

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tarvo {

namespace {

QString Qs(const std::string& s) { return QString::fromStdString(s); }

// The order has to match the cases in the model's data(), and the number of items gives the column
// count. A column added here without a case of its own would show the owners, which the default
// branch returns.
const char* const Sloupce[] = {"N", "Pořadí", "KU", "Sk", "Číslo", "Pod", "LV", "Výměra", "Poč.vl", "Vlastníci"};

} // namespace

// The grid's rows: the list's, or one empty row for an empty list.
class TKnCuCSVModel : public QAbstractTableModel {
public:
    // Keeps a reference to the window's list and copies nothing, so the model must be gone before
    // that list is.
    explicit TKnCuCSVModel(TKnCuCSVData& d, QObject* parent) : QAbstractTableModel(parent), D(d) {}
    // A valid parent means a child of a cell, and a table has none, hence the 0 there and in
    // columnCount. At the top level the count is at least 1: an empty list shows one row, for
    // which data() finds no record and returns nothing.
    int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : std::max(D.Count(), 1); }
    int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : int(std::size(Sloupce)); }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return o == Qt::Horizontal ? QVariant(QString::fromUtf8(Sloupce[s])) : QVariant();
    }
    QVariant data(const QModelIndex& i, int role) const override {
        const TFKnCuCSVRec* r = D.Row(i.row());
        if (role != Qt::DisplayRole || !r)
            return {};
        switch (i.column()) {
        case 0: return i.row() + 1;
        case 1: return int(r->PorVyberu);
        case 2: return int(r->KU);
        case 3: return int(r->ParSku);
        case 4: return int(r->ParCis);
        case 5: return int(r->ParPod);
        case 6: return int(r->LV);
        case 7: return int(r->Vymera);
        // A count that could not be read is stored as NVlastChyba and shown as a blank cell, so
        // that the marker is not taken for a number of owners.
        case 8: return r->nVlast == NVlastChyba ? QVariant() : QVariant(int(r->nVlast));
        default: return Qs(D.Text(r->iVlast));
        }
    }
    // To be called after a change of the list, since the model sends no finer notice of rows added
    // or removed. A reset also clears the view's selection and current row.
    void Obnov() {
        beginResetModel();
        endResetModel();
    }

private:
    TKnCuCSVData& D;
};

TKnCuCSVWindow::TKnCuCSVWindow() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FKnCuCSV");
    setWindowTitle(QString::fromUtf8("Nahlížení do KN"));
    // Closing this tool window must not count as closing the last window and so end the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    bar->setObjectName("TBKnCuzk");
    QMenu* soubory = bar->addMenu(QString::fromUtf8("Soubory"));
    // Adds an action either to a menu or, when m is null, straight to the bar, so one of the two
    // pointers has to be given. The object name lets the action be found by it.
    const auto akce = [this](QMenu* m, QMenuBar* b, const char* name, const char* text) {
        QAction* a = m ? m->addAction(QString::fromUtf8(text)) : b->addAction(QString::fromUtf8(text));
        a->setObjectName(name);
        return a;
    };
    ExportExcel = akce(soubory, nullptr, "ExportExcel", "Export Excel");
    ExportExcel2 = akce(soubory, nullptr, "ExportExcel2", "Export Excel2");
    ExportExcel3 = akce(soubory, nullptr, "ExportExcel3", "Export Excel3");
    ExportCsv = akce(soubory, nullptr, "ExportCsv", "Export do CSV");
    ExportNyspa = akce(soubory, nullptr, "ExportNyspa", "Export Nyspa+");
    LvDoMdb = akce(soubory, nullptr, "TBmdbRuian", "LV do MDB RUIAN");
    NovaMdb = akce(soubory, nullptr, "TbNoveMdb", "Vytvořit MDB ");
    NovaMdb->setToolTip(QString::fromUtf8("Vytvoří MDB podobné importu z VFK"));
    soubory->addSeparator();
    UlozSeznam = akce(soubory, nullptr, "UlozSeznam", "Ulož seznam parcel");
    UlozStav = akce(soubory, nullptr, "UlozStav", "Uložit stav");
    NactiStav = akce(soubory, nullptr, "NactiStav", "Načíst uložený stav");
    PripojStav = akce(soubory, nullptr, "PripojStav", "Připojit uložený stav");
    SmazatVse = akce(nullptr, bar, "SmazatVse", "Smazat vše");
    SmazatVybrany = akce(nullptr, bar, "SmazatVybrany", "Smazat vybraný");
    SmazatNeznamy = akce(nullptr, bar, "SmazatNeznamy", "Smazat Neznámý obsah...");
    VyberCentroidy = akce(nullptr, bar, "VyberCentroidy", "Vyber centroidy");
    // There is no drawing yet, so what needs one starts hidden or disabled; SetVkd turns it on.
    VyberCentroidy->setVisible(false);
    ExportNyspa->setEnabled(false);
    LvDoMdb->setVisible(false);
    auto* volby = new QHBoxLayout;
    CbxNajed = new QCheckBox(QString::fromUtf8("Najeď v grafice"), this);
    CbxNajed->setObjectName("CbxNajed");
    CbxCentroid = new QCheckBox(QString::fromUtf8("Vlož centroid"), this);
    CbxCentroid->setObjectName("CbxCentroid");
    volby->addWidget(CbxNajed);
    volby->addWidget(CbxCentroid);
    volby->addStretch(1);
    Lst1 = new QTableView(this);
    Lst1->setObjectName("Lst1");
    // The model is a child of the window and refers to D, a member of it; the destructor has to
    // mind that order.
    FModel = new TKnCuCSVModel(D, this);
    Lst1->setModel(FModel);
    Lst1->verticalHeader()->hide();
    Lst1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lst1->setSelectionMode(QAbstractItemView::SingleSelection);
    Lst1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    Lst1->horizontalHeader()->setStretchLastSection(true);
    lay->setMenuBar(bar);
    lay->addLayout(volby);
    lay->addWidget(Lst1, 1);

    // From here on messages reach Zprava, including those this window posts to itself through
    // FReceiver.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { Zprava(m); });
    // A pick: another row selected (mouse or keyboard), or a click on the row that was selected already.
    Lst1->viewport()->installEventFilter(this);
    connect(Lst1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { VyberRadek(i.row()); });
    // Keeps one click from picking twice. With row 5 current, a press on row 2 notes 5; the row
    // change picks 2, and the click finds 5 and does nothing. With row 2 current already there is
    // no row change, the click finds 2 and picks it. The exchange puts back -1, so the noted row
    // serves for one click.
    connect(Lst1, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.row() == std::exchange(FRadekPredStiskem, -1))
            VyberRadek(i.row());
    });
    connect(ExportExcel, &QAction::triggered, this, [this] { Export(TKnExport::Excel, false); });
    connect(ExportExcel2, &QAction::triggered, this, [this] { Export(TKnExport::Excel2, false); });
    connect(ExportExcel3, &QAction::triggered, this, [this] { Export(TKnExport::Excel3, false); });
    // The CSV file uses the header and lines of the first Excel kind; the flag changes just the
    // file format and the dialog.
    connect(ExportCsv, &QAction::triggered, this, [this] { Export(TKnExport::Excel, true); });
    connect(ExportNyspa, &QAction::triggered, this, [this] { NyspaClick(); });
    connect(NovaMdb, &QAction::triggered, this, [this] { TbNoveMdbClick(); });
    connect(LvDoMdb, &QAction::triggered, this, [this] { TBmdbRuianClick(); });
    connect(UlozSeznam, &QAction::triggered, this, [this] { UlozSeznamClick(); });
    connect(UlozStav, &QAction::triggered, this, [this] { Stav(true, false); });
    connect(NactiStav, &QAction::triggered, this, [this] { Stav(false, false); });
    connect(PripojStav, &QAction::triggered, this, [this] { Stav(false, true); });
    connect(SmazatVse, &QAction::triggered, this, [this] {
        if (ShellDialogs().MessageDlg(this, "Dotaz", "Opravdu chcete vše smazat?", TMsgDlgType::mtConfirmation,
                                      mbYes | mbNo) != mrYes)
            return;
        D.Clear();
        Obnov();
    });
    connect(SmazatVybrany, &QAction::triggered, this, [this] {
        D.Delete(Lst1->currentIndex().row());
        Obnov();
    });
    connect(SmazatNeznamy, &QAction::triggered, this, [this] {
        D.DeleteUnknown();
        Obnov();
    });
    connect(VyberCentroidy, &QAction::triggered, this, [this] { VyberCentroidyClick(); });
    resize(700, 400);
    // Read after the default size is set, so that a stored placement has the last word.
    ReadWindowPlacement(*this, KnCuCSVStorage, {fpSize, fpLocation});
    // The land kinds' codes of the rows.
    try {
        // The code lists serve DruhKod and the exports. When loading them fails the window opens
        // all the same, as the list can be shown without them.
        DmLyx().NactiCislnikyVFK();
    } catch (const platform::Exception&) {
    }
}

TKnCuCSVWindow::~TKnCuCSVWindow() {
    // First of all, so that no message arrives at a window that is partly taken down.
    platform::MessageBus().Unregister(FReceiver);
    WriteWindowPlacement(*this, KnCuCSVStorage);
    // The grid's rows go before the list they show; the grid's going is no press.
    Lst1->viewport()->removeEventFilter(this);
    // Deleted by hand because the base class would delete the children only after the members, D
    // among them, are gone, and the model still refers to D. The view goes before its model.
    delete Lst1;
    delete FModel;
}

void TKnCuCSVWindow::Obnov() {
    FModel->Obnov();
}

// Only notes the row and hands the event on, so the press still reaches the table.
bool TKnCuCSVWindow::eventFilter(QObject* o, QEvent* e) {
    if (o == Lst1->viewport() && e->type() == QEvent::MouseButtonPress)
        FRadekPredStiskem = Lst1->currentIndex().row();
    return QWidget::eventFilter(o, e);
}

void TKnCuCSVWindow::InitDialogs(const std::string& folder, TGDSource* drawing) {
    if (!folder.empty())
        FSlozka = folder;
    // Comes after the folder is stored, because a drawing replaces that folder with its own.
    SetVkd(drawing);
}

// Null is allowed and means no drawing: its commands are turned off, while the last folder is kept
// for the dialogs. The database command needs more than a drawing, namely a link that RuianIskn
// accepts.
void TKnCuCSVWindow::SetVkd(TGDSource* Vkd) {
    FVkd = Vkd;
    VyberCentroidy->setVisible(FVkd != nullptr);
    ExportNyspa->setEnabled(FVkd != nullptr);
    LvDoMdb->setVisible(RuianIskn() != nullptr);
    if (FVkd)
        FSlozka = platform::ExtractFilePath(FVkd->SourceName());
}

// Blank text gives 0 without asking the code list.
int32_t TKnCuCSVWindow::DruhKod(const std::string& Druh) const {
    return TrimA(Druh).empty() ? 0 : DmLyx().DruPoz_Kod(Druh);
}

// The list stores the land kind as text, while the identification needs its code, so the
// conversion is passed in. False means that the row gives no identification and pp must not be
// used.
bool TKnCuCSVWindow::GetCentrIdent(int32_t Index, TCentrIndex2& pp) {
    return D.GetCentrIdent(Index, [this](const std::string& d) { return DruhKod(d); }, pp);
}

// With the drawing's cadastral database: the parcel's ID there, else that of its centroid in the drawing.
int64_t TKnCuCSVWindow::OficialniId(const TNahlizeniDoKnCuzk& n) {
    auto* poly = dynamic_cast<TGdsPoly*>(FVkd);
    // The result -1 stands for no ID. It is also returned when the drawing has no cadastral
    // connection, and then the centroid is not searched for either.
    if (!poly || !poly->Repos())
        return -1;
    int64_t id = -1;
    const bool druh13 = DruhKod(n.DruhPoz) == 13;
    auto* link = dynamic_cast<TCadastralLink*>(poly->Repos()->AdoLnk);
    platform::TDbConnection* db = link ? link->Connection() : nullptr;
    if (!db)
        return -1;
    try {
        if (db->TableExists("PAR")) {
            // In SQL a comparison with NULL is never true, so a parcel without a subdivision needs
            // the second branch. For 120/3 the fourth parameter is 3; for plain 120 it is NULL and
            // matches just the rows whose subdivision is NULL.
            platform::TDbStatement q = db->Prepare(
                "SELECT ID FROM PAR WHERE KATUZE_KOD = ?1 AND DRUH_CISLOVANI_PAR = ?2 AND KMENOVE_CISLO_PAR = ?3 "
                "AND (PODDELENI_CISLA_PAR = ?4 OR (?4 IS NULL AND PODDELENI_CISLA_PAR IS NULL))");
            q.BindInt64(1, WholeNumberA(n.txt_ku).value_or(0));
            q.BindInt64(2, druh13 ? 1 : 2);
            q.BindInt64(3, WholeNumberA(n.txt_parcis).value_or(0));
            if (const auto pod = WholeNumberA(n.txt_parpod))
                q.BindInt64(4, *pod);
            else
                q.BindNull(4);
            if (q.Step() && !q.ColumnNull(0))
                id = q.ColumnInt64(0);
        } else if (db->TableExists("OP")) {
            // This table holds the number as one text, so the parcel is searched for as 120/3, or
            // as 120 when it has no subdivision.
            platform::TDbStatement q = db->Prepare("SELECT PAR_ID FROM OP WHERE TEXT_ = ?1 AND TypPPD_Kod = ?2");
            q.BindText(1, n.txt_parcis + (n.txt_parpod.empty() ? std::string() : "/" + n.txt_parpod));
            q.BindInt64(2, druh13 ? 28 : 18);
            if (q.Step() && !q.ColumnNull(0))
                id = q.ColumnInt64(0);
        }
    } catch (const platform::Exception&) {
        id = -1; // a database without those columns: the drawing's centroid below
    }
    // Reached after a failed query, and also when no row was found or neither table exists.
    if (id < 0) {
        const std::string par = n.txt_parcis + (n.txt_parpod.empty() ? std::string() : "/" + n.txt_parpod);
        id = poly->FindCentroidId(par, n.I_SK12, n.I_KU);
    }
    return id;
}

// The centroid element of an identification in the work drawing: the first, or the second when the
// first is marked and there is one.
static bool NajdiCentroid(TGDSource* vkd, const TCentrIndex2& pp, TDbSelRec1& el) {
    auto* poly = dynamic_cast<TGdsPoly*>(vkd);
    TDbSelRec1A sel;
    // An empty selection counts as not found, so sel[0] below exists. On false el is left as the
    // caller had it.
    if (!poly || !poly->GetMsLink(pp, sel) || sel.empty())
        return false;
    // With one element found it is taken even when marked; the second is looked at only if there
    // is one.
    el = (sel[0].flg & 1) && sel.size() > 1 ? sel[1] : sel[0];
    return true;
}

// The drawing the main window inserts centroids into.
TGDSource* TKnCuCSVWindow::Editovany() const {
    const TMainPom* pom = MainPomPtr();
    return pom ? pom->wQyd() : nullptr;
}

void TKnCuCSVWindow::AddRec() {
    const TFWebBrow08* w = WebBrow08();
    const TNahlizeniDoKnCuzk* z = w ? w->Zaznam() : nullptr;
    // A record is taken over when it has a result or at least an error text; one with neither is
    // ignored.
    if (!z || (z->Res.empty() && z->LabErr.empty()))
        return;
    const TNahlizeniDoKnCuzk& n = *z;
    int32_t i = -1;
    // The ID is found before the record is stored. The call also sets i to the record's row, which
    // the identification below is made from.
    const bool novy = D.AddRec(n, OficialniId(n), i);
    TCentrIndex2 pp;
    // A centroid is offered just for a row that is new, so viewing a parcel again does not insert
    // it twice. The conditions are tested in order, and pp is filled only when the last one is
    // reached.
    bool vlozit = novy && CbxCentroid->isChecked() && GetCentrIdent(i, pp);
    Obnov();
    show();
    if (vlozit) {
        TDbSelRec1 el;
        DragCC = pp;
        // Posted and not called, so the insertion starts after this method has returned. It is
        // skipped when there is no edited drawing or when the centroid is in it already.
        if (TGDSource* cil = Editovany(); cil && !NajdiCentroid(cil, pp, el))
            platform::MessageBus().Post(FReceiver, GDM_KNCU_VLOZCENTR, 0, pp);
    }
}

// Moves the map to the row's centroid, offers to insert it, or both, as the two boxes say. While
// one pick is being handled another is refused, since the dialog below lets events through and
// could start a second one.
void TKnCuCSVWindow::VyberRadek(int32_t Index) {
    if ((!CbxNajed->isChecked() && !CbxCentroid->isChecked()) || Najizdim)
        return;
    // Tied to the scope, so the flag is lowered on each of the early returns and after an
    // exception too.
    TFlagScope guard(Najizdim);
    TCentrIndex2 pp;
    if (!GetCentrIdent(Index, pp))
        return;
    DragCC = pp;
    platform::TMessageBus& bus = platform::MessageBus();
    try {
        TDbSelRec1 el;
        // Also false when FVkd is null, so the code below this block can use the drawing without a
        // test of its own.
        if (!NajdiCentroid(FVkd, pp, el)) {
            // An insertion only where the drawing under edit lacks the centroid too.
            if (CbxCentroid->isChecked() && Editovany() && !NajdiCentroid(Editovany(), pp, el))
                bus.Post(FReceiver, GDM_KNCU_VLOZCENTR, 0, pp);
            else
                TChybyKrok::NicNaMape();
            return;
        }
        if (CbxNajed->isChecked())
            UkazPrvekNaMape(*FVkd, el, 0, SezElemRadius(el.Okno, 30), Osel);
        // The centroid exists already, so inserting it again needs the user's consent. On a
        // refusal the main window is told to end the insertion command, which would otherwise be
        // left waiting.
        if (CbxCentroid->isChecked()) {
            if (ShellDialogs().MessageDlg(this, "Dotaz", "Vložit duplicitní číslo objektu ?",
                                          TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes)
                bus.Post(FReceiver, GDM_KNCU_VLOZCENTR, 0, pp);
            else
                bus.Post(bus.MainWindow(), GDM_ENDCMD, 1, int64_t{CmdNo(TCmd::fnLyxVlozCentr)});
        }
    } catch (const std::exception&) {
        // a pick that fails leaves the map as it was
    }
}

void TKnCuCSVWindow::Zprava(platform::TMessage& m) {
    if (m.Msg == GDM_KNCU_VLOZCENTR) {
        // The cast by pointer gives null for a payload of another type, and such a message is
        // ignored.
        if (const auto* pp = std::any_cast<TCentrIndex2>(&m.LParam))
            VlozCentroid(*pp);
    }
    else if (m.Msg == GDM_GDSCLOSED)
        if (const auto* g = std::any_cast<TGDSource*>(&m.LParam); g && *g == FVkd)
            SetVkd(nullptr);
}

// The running web-viewing command ends first, then the main window inserts the centroid of the parcel
// the message was posted for (a later pick may have changed DragCC meanwhile).
void TKnCuCSVWindow::VlozCentroid(const TCentrIndex2& pp) {
    // The box is tested again because the user may have cleared it between the posting and the
    // handling of the message.
    if (!CbxCentroid->isChecked())
        return;
    platform::TMessageBus& bus = platform::MessageBus();
    TCmdAction* web = CmdLst().Fn(TCmd::fnInfoKnCUZK);
    const bool bezel = web && web->Checked();
    if (bezel) {
        // The end of the command is sent, not posted, and the messages it leaves are handled at
        // once, so that none of them comes after the insertion posted below.
        bus.Send(bus.MainWindow(), GDM_CMD_SOUBORY, CmdNo(TCmd::fnInfoKnCUZK));
        bus.processPendingMessages();
    }
    // The 1 tells the main window that the web-viewing command was running and has been ended
    // here; 0 means that it was not.
    bus.Post(bus.MainWindow(), GDM_INSERTCENTR, bezel ? 1 : 0, pp);
}

void TKnCuCSVWindow::VyberCentroidyClick() {
    auto* poly = dynamic_cast<TGdsPoly*>(FVkd);
    if (!poly || !poly->Repos())
        return;
    TAbstractRepos& r = *poly->Repos();
    // The index has to exist before the loop, which selects by parcel identification. The update
    // object then spans the whole loop, up to the end of the method.
    r.CreateCentrIdx();
    TSelObjUpdate update(r);
    // Runs to Count and not to the model's row count, which is 1 for an empty list, so Row gives a
    // record at each step.
    for (int32_t i = 0; i < D.Count(); ++i)
        r.SelParCis(KnCuCSVCentrIdent(*D.Row(i), DruhKod(D.Text(D.Row(i)->iDruh))), elSelect);
}

// Returns an empty text when the user cancels, and the callers then leave without doing anything.
// The dialog opens in the drawing's folder, or in the last known one.
std::string TKnCuCSVWindow::SouborUlozit(const std::string& Title, const std::string& Filter, const std::string& Ext,
                                         const std::string& Name) {
    TFileDialogSpec s;
    s.Title = Title;
    s.Filter = Filter;
    s.DefaultExt = Ext;
    s.InitialDir = FSlozka;
    s.FileName = Name;
    return ShellDialogs().SaveFileName(s).value_or(std::string());
}

// Saves the list, or loads one in place of it or, with Pripojit, behind it. Saving returns before
// the refresh, as it leaves the rows as they are.
void TKnCuCSVWindow::Stav(bool Ulozit, bool Pripojit) {
    const std::string filtr = "*.KNI (*.KNI)";
    try {
        if (Ulozit) {
            const std::string f = SouborUlozit("Uložení stavu informací z KN", filtr, "KNI");
            if (!f.empty())
                D.SaveState(f);
            return;
        }
        TFileDialogSpec s;
        s.Title = "Import uloženéko stavu informací z KN";
        s.Filter = filtr;
        s.InitialDir = FSlozka;
        const std::optional<std::string> f = ShellDialogs().OpenFileName(s);
        if (!f)
            return;
        // A file of another kind is ignored; loading empties the list even then.
        if (!D.LoadState(*f, Pripojit) && !Pripojit)
            D.Clear();
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowError(e.what());
    }
    // Reached after a failed load as well, because the rows may have changed before the error
    // came.
    Obnov();
}

void TKnCuCSVWindow::UlozSeznamClick() {
    const std::string f = SouborUlozit("Seznam parcel do CSV", "CSV (Excel) (*.CSV)", "CSV");
    if (f.empty())
        return;
    try {
        platform::WriteFileAtomic(f, D.ParcelListText());
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

void TKnCuCSVWindow::Export(TKnExport Kind, bool Csv) {
    const std::string f = Csv ? SouborUlozit("Export do formátu CSV", "CSV (*.CSV)", "CSV")
                              : SouborUlozit("Export do formátu XLS", "Excel (*.xlsx)", "xlsx");
    if (f.empty())
        return;
    // The header depends on the kind alone, so the row passed in is not used.
    const TGetVarArray hlavicka = [Kind](void*) { return TKnCuCSVData::ExportHeader(Kind); };
    // Called by the exporter with its source as a bare pointer. The cast is unchecked and holds
    // because &D.Mwr is what is handed over below; the current record is copied out and turned
    // into lines by the list.
    const TGetVarArray radky = [this, Kind](void* q) {
        TFKnCuCSVRec r;
        static_cast<TMemRec*>(q)->GetData(&r);
        return D.ExportLines(Kind, r);
    };
    try {
        if (Csv)
            DataSetManager().ExportMemRecCSV(&D.Mwr, f, ';', hlavicka, radky, true);
        else
            DataSetManager().ExportMemRecXLS(&D.Mwr, f, hlavicka, radky, true);
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

TCadastralLink* TKnCuCSVWindow::RuianIskn() const {
    auto* poly = dynamic_cast<TGdsPoly*>(FVkd);
    auto* link = poly && poly->Repos() ? dynamic_cast<TCadastralLink*>(poly->Repos()->AdoLnk) : nullptr;
    // The order matters: the connection is tested before the link is asked about its database.
    // Null therefore covers no drawing, no link, no connection and a database of another kind.
    return link && link->Connection() && link->TestRuianIsknMdb() ? link : nullptr;
}

// What the database exports need from the program: two conversions of text to code, with 0 for a
// blank text, and a place for messages. The first function holds this window, so the result must
// not outlive it.
TKnDbHost TKnCuCSVWindow::DbHost() const {
    return {[this](const std::string& d) { return DruhKod(d); },
            [](const std::string& v) { return TrimA(v).empty() ? 0 : DmLyx().ZPVYPO_Kod(v); },
            [](const std::string& t) { MainPom().AddPrn(1, t); }};
}

// The table of the drawing's area number in its folder, by the name the drawing's own tables take.
void TKnCuCSVWindow::NyspaClick() {
    if (!FVkd)
        return;
    auto* poly = dynamic_cast<TGdsPoly*>(FVkd);
    // The area number is taken from the repository's header; a drawing without a repository gets
    // the fixed name. Either is just a suggestion that the user can change in the dialog.
    const std::string jmeno = poly && poly->Repos() ? NyspaJmeno(poly->Repos()->Hdr0.hdrM.En_KU) : "Nyspa999.dbf";
    const std::string f = SouborUlozit("Seznam parcel jako NYSPA", "Tabulka DBF (*.DBF)", "DBF", jmeno);
    if (f.empty())
        return;
    const TKnDbHost h = DbHost();
    try {
        D.ExportNyspa(f, h.DruhKod, h.VyuzKod);
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

void TKnCuCSVWindow::TbNoveMdbClick() {
    const std::string f =
        SouborUlozit("Export do nové databáze MDB", "Databáze (*.sqlite)", "sqlite", "Nahlizeni.sqlite");
    if (f.empty())
        return;
    try {
        // The extension is forced whatever the user typed, so a name ending in .mdb becomes one
        // ending in .sqlite.
        NovaKnDb(D, platform::ChangeFileExt(f, ".sqlite"), DbHost());
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowError(e.what());
    }
}

// The drawing's own database, written through a connection of this window while the drawing's link has
// let it go; the link opens it again afterwards, also after a failure.
void TKnCuCSVWindow::TBmdbRuianClick() {
    TCadastralLink* link = RuianIskn();
    if (!link)
        return;
    try {
        link->Reconnect([this](const std::string& soubor) {
            // Lives inside the callback, so this connection is closed before the link opens the
            // file again.
            platform::TDbConnection db(soubor, platform::TDbConnection::TOpen::ReadWrite);
            LvDoKnDb(D, db, DbHost());
        });
    } catch (const platform::Exception& e) {
        ShellDialogs().ShowError(e.what());
    }
    // Asked anew and not taken from link, since after a failure the drawing may have no usable
    // connection, and the command must then disappear.
    LvDoMdb->setVisible(RuianIskn() != nullptr);
}

} // namespace tarvo
