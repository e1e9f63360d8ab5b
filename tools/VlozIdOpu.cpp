/*
 * Shows perimeter areas with their IDs in a grid and edits a working copy, which reaches the
 * drawing only when the write button calls Zapis. TVlozIdOpu builds the areas in SetGDS; Nacti,
 * run on showing the window, copies the drawing's list and pairs its entries with those areas, so
 * SetGDS has to come first. Cell edits and popup actions change the copy and end in AfterEdit,
 * which redraws the grid and compares the copy with the drawing's list. Grid row and list index
 * differ by one throughout (ActId = row - 1), and FFilling keeps the grid's own signals out while
 * Mrizka fills it.
 */
#include "tools/VlozIdOpu.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "foundation/DClasses.h" // TEBits
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "shell/DMainPom.h"
#include "shell/ShellMessages.h" // GDM_NAJEZD, GDM_VIEWEVENT
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_VfpId.h"
#include "store/FeatQyd.h"
#include "foundation/SIGLIB_CodePage.h"
#include "tools/VlozLine_Tool.h" // LeftPress
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD

#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstring>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr uint16_t OpuKind = 4204;
constexpr int OpuColId = 1, OpuColRes = 2, OpuColPoz = 3;
// The longest note kept, counted in QString characters and cut before the text is converted to the
// ANSI code page.
constexpr int OpuPozMax = 1011;
const QColor OpuGrey(0xC0, 0xC0, 0xC0);
const QColor OpuYellow(0xFF, 0xFF, 0x00);

} // namespace

// The behaviour: nothing here touches the drawing's store once the areas are built, so a drawing freed
// before the window leaves nothing behind.

TVlozIdOpu::TVlozIdOpu() = default;

TVlozIdOpu::~TVlozIdOpu() {
    Free();
}

void TVlozIdOpu::Free() {
    XIdOpuList.reset();
    WActPl.reset();
    Topo1 = {};
    ActId = -1;
    FGDS = nullptr;
}

// Binding starts from an empty state, so passing null is how the object is unbound. FGDS is kept
// even when the drawing has no feature catalogue; then there are no areas, but Nacti can still
// list the drawing's entries.
void TVlozIdOpu::SetGDS(TGdsPoly* g) {
    Free();
    FGDS = g;
    TAbstractRepos* r = g ? g->Repos() : nullptr;
    if (!r || !r->LFeaM)
        return;
    Bits = r->LFeaM->CreateFBits();
    // The kinds are tried in this order and the first that gives at least one area wins; a kind
    // that NastavTopo answers with a non-zero result is passed over. If neither gives an area,
    // Areas() is 0.
    for (const int32_t kind : {14, 17}) {
        // The record is reset on each pass so that nothing set for kind 14 stays for kind 17. The
        // reset also clears EBits, which is why it is set again right after.
        Topo1 = {};
        Topo1.EBits = Bits.get();
        int32_t typ = 0;
        bool pk = false, bon = false, zab = false;
        if (r->LFeaM->NastavTopo(kind, &Topo1, typ, pk, bon, zab) != 0)
            continue;
        WActPl = std::make_unique<TArealObj>(r, 10, 0, 9, 30);
        uint32_t ms = 0;
        r->TvorShape(&Topo1, 30, WActPl, ms, false, false, nullptr);
        if (WActPl->Count() > 0)
            break;
    }
    // The areas are built: the store's cursors forget the feature bits, which go.
    r->TestFreeSEBits(Bits.get());
    // Topo1 is a member and outlives this call, so its raw pointer is cleared before Bits frees
    // the object it points to.
    Topo1.EBits = nullptr;
    Bits.reset();
    if (!WActPl || WActPl->Count() == 0)
        return;
    WActPl->ClearTxtCentr();
    WActPl->CentrTyp = 1;
    r->CislaObvoduPU(*WActPl);
}

int32_t TVlozIdOpu::Areas() const {
    return WActPl ? WActPl->Count() : 0;
}

// Makes the working list again from the drawing, so edits not yet written are dropped. Entries are
// tied to areas through Poradi, the index of the area in WActPl, which EntryAt later searches by.
void TVlozIdOpu::Nacti() {
    XIdOpuList.reset();
    ActId = -1;
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    if (!r)
        return;
    // The store's own list is initialised first because the working list is copied from it two
    // lines below.
    r->InitVfpIdList(OpuKind);
    XIdOpuList = std::make_unique<TVfpIdList>(r, OpuKind);
    XIdOpuList->CopyFrom(*r->VfpIdList());
    // -1 means "no area". The copied positions are wiped, and an entry whose label matches no area
    // below keeps -1.
    for (int32_t i = 0; i < XIdOpuList->Count(); ++i)
        XIdOpuList->GetIdObj(i)->SetPoradi(-1);
    // Set only by a matched entry with an ID above 0; an entry without an area does not count. It
    // decides how the unlabelled areas are entered below.
    bool positive = false;
    std::vector<int32_t> bare;
    for (int32_t a = 0; a < Areas(); ++a) {
        const TPlochaRec2& rec = *WActPl->Rec(a);
        // An area without a label record is left out entirely: it is neither matched nor listed as
        // unlabelled.
        if (!rec.CO || rec.CO->Cia.empty())
            continue;
        // Only the first label of the area is looked at. Its index is either that of a label
        // element, matched against ElInd, or a marker, which puts the area among the unlabelled
        // ones.
        const int32_t ind = rec.CO->Cia[0].ci.ind;
        if (IsMarkerInd(ind)) {
            bare.push_back(a);
            continue;
        }
        // The loop does not stop at the first match, so entries sharing the same element index all
        // get this area.
        for (int32_t i = 0; i < XIdOpuList->Count(); ++i)
            if (TVfpIdPlo_0* e = XIdOpuList->GetIdObj(i); e->Rec().ElInd == ind) {
                e->SetPoradi(a);
                positive = positive || e->ID() > 0;
            }
    }
    // Unlabelled areas follow the drawing's entries, in area order. Example: areas 1 and 3 are
    // unlabelled. With no positive ID they become -1 and -2 (n = 0, 1); with one, both get ID 0
    // and the vfIgnor flag, so they start as excluded.
    for (size_t n = 0; n < bare.size(); ++n) {
        const TPlochaRec2& rec = *WActPl->Rec(bare[n]);
        TVfpIdRec e;
        e.IdTyp = XIdOpuList->IdTyp();
        // The entry takes the label's position, which NajedNa later uses as the place to show.
        e.Def = rec.CO->Cia[0].cp;
        e.AreaPoradi = bare[n];
        if (positive) {
            e.id = 0;
            e.Flag = vfIgnor;
        } else {
            e.id = -1 - int32_t(n);
        }
        XIdOpuList->AddRec(e);
    }
    if (XIdOpuList->Count() > 0)
        ActId = 0;
}

int32_t TVlozIdOpu::Count() const {
    return XIdOpuList ? XIdOpuList->Count() : 0;
}

TVfpIdPlo_0* TVlozIdOpu::Entry(int32_t i) const {
    return XIdOpuList ? XIdOpuList->GetIdObj(i) : nullptr;
}

// CompareList answers 0 when the lists differ, the reverse of a sorting comparison. Without a
// working list or a drawing nothing counts as different.
bool TVlozIdOpu::Rozdilne() const {
    const TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    if (!XIdOpuList || !r || !r->VfpIdList())
        return false;
    return XIdOpuList->CompareList(*r->VfpIdList()) == 0;
}

// An excluded entry refuses the ID silently, while a non-zero answer from SetID beeps. CellEdited
// relies on false to put the old value back into the grid.
bool TVlozIdOpu::SetId(int32_t i, int32_t id) {
    TVfpIdPlo_0* e = Entry(i);
    if (!e || e->IsIgnor())
        return false;
    if (e->SetID(id) != 0) {
        platform::Beep();
        return false;
    }
    return true;
}

void TVlozIdOpu::Vyluc(int32_t i) {
    if (TVfpIdPlo_0* e = Entry(i))
        e->SetIsIgnor(true);
}

void TVlozIdOpu::Zarad(int32_t i) {
    if (TVfpIdPlo_0* e = Entry(i))
        e->SetIsIgnor(false);
}

void TVlozIdOpu::Ocisluj() {
    if (XIdOpuList)
        XIdOpuList->Ocisluj();
}

// Works in two steps: the point gives an area index, and the index gives the entry whose Poradi
// holds it. A point outside the areas, or in an area with no entry, gives -1.
int32_t TVlozIdOpu::EntryAt(const TDPoint& p) const {
    if (!WActPl || !XIdOpuList || WActPl->Count() == 0)
        return -1;
    const int32_t a = WActPl->DpInAreal(p, nullptr, true, false);
    return a >= 0 ? XIdOpuList->FindPoradi(a) : -1;
}

int32_t TVlozIdOpu::EntryOfId(int32_t id) const {
    return XIdOpuList ? XIdOpuList->FindId(id) : -1;
}

// The working list is written before the store's list is rebuilt, so the rebuilt list reflects the
// new labels and Rozdilne compares against them.
void TVlozIdOpu::Zapis() {
    TAbstractRepos* r = FGDS ? FGDS->Repos() : nullptr;
    if (!r || !XIdOpuList)
        return;
    XIdOpuList->UpdateVfk();
    r->InitVfpIdList(XIdOpuList->Feat_Typ());
}

// The window

TFVlozIdOpu::TFVlozIdOpu() : TFVlozXXX_(0) {
    setObjectName("FVlozIdOpu");
    setWindowTitle("Vlož ID obvodu PÚ");
    auto* layout = new QVBoxLayout(this);
    Lst1 = new QTableWidget(2, 4, this);
    Lst1->setHorizontalHeaderLabels({"", "ID", "Řešené", "Poznámka"});
    Lst1->verticalHeader()->hide();
    Lst1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lst1->setSelectionMode(QAbstractItemView::SingleSelection);
    Lst1->setColumnWidth(0, 16);
    Lst1->setColumnWidth(OpuColId, 50);
    Lst1->setColumnWidth(OpuColRes, 50);
    Lst1->horizontalHeader()->setStretchLastSection(true);
    Lst1->setContextMenuPolicy(Qt::CustomContextMenu);
    Lst1->setMinimumSize(320, 200);
    layout->addWidget(Lst1);
    BtnZapis = new QPushButton("Zapsat změny do výkresu", this);
    BtnZapis->setEnabled(false);
    layout->addWidget(BtnZapis);

    Popup = new QMenu(this);
    VylucAkt = Popup->addAction("Vyluč aktuální plochu");
    VylucAkt->setToolTip("Plocha není součástí PÚ");
    ZaradAkt = Popup->addAction("Zařaď aktuální plochu");
    Ocisluj = Popup->addAction("Očísluj plochy");
    Popup->setToolTipsVisible(true);
    // Enabled just before the menu opens, from the current entry: one that is in can only be
    // excluded, an excluded one only put back, and with no current entry both actions are off.
    connect(Popup, &QMenu::aboutToShow, this, [this] {
        const TVfpIdPlo_0* e = Opu.Entry(Opu.ActId);
        VylucAkt->setEnabled(e && !e->IsIgnor());
        ZaradAkt->setEnabled(e && e->IsIgnor());
    });
    connect(Lst1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Popup->popup(Lst1->viewport()->mapToGlobal(at)); });
    connect(VylucAkt, &QAction::triggered, this, [this] {
        Opu.Vyluc(Opu.ActId);
        AfterEdit();
    });
    connect(ZaradAkt, &QAction::triggered, this, [this] {
        Opu.Zarad(Opu.ActId);
        AfterEdit();
    });
    connect(Ocisluj, &QAction::triggered, this, [this] {
        Opu.Ocisluj();
        AfterEdit();
    });
    connect(Lst1, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { SelectRow(row); });
    connect(Lst1, &QTableWidget::cellChanged, this, [this](int row, int col) { CellEdited(row, col); });
    connect(Lst1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { NajedNa(row); });
    // Does nothing without a drawing or while the main window has Koncim set. Closing after the
    // write runs closeEvent, which restores the snap and ends the command.
    connect(BtnZapis, &QPushButton::clicked, this, [this] {
        const TMainPom* pom = MainPomPtr();
        if (!FObj || (pom && pom->Koncim))
            return;
        Opu.Zapis();
        close();
    });
    // SetSnap hands back the previous setting, which closeEvent puts back.
    if (TMainPom* pom = MainPomPtr())
        OldSnap = pom->SetSnap(1);
}

TFVlozIdOpu::~TFVlozIdOpu() = default;

// Only the areas are built here, and the old list is dropped with them; the entries are read when
// the window is shown.
void TFVlozIdOpu::SetGDS(TGdsPoly* Value) {
    TFVlozXXX_::SetGDS(Value);
    Opu.SetGDS(Value);
}

void TFVlozIdOpu::FormShow() {
    Opu.Nacti();
    // Nacti makes a new list object each time, so the receiver has to be set again on every show.
    if (TVfpIdList* l = Opu.List())
        l->FEdForm = Receiver();
    // The button stays off until an edit passes through AfterEdit, even if Nacti has added entries
    // that the drawing lacks.
    BtnZapis->setEnabled(false);
    Mrizka();
}

// Row 3 gives ActId 2; row 0 and blank rows past the last entry give -1. Ignored during filling,
// because Mrizka moves the current cell itself and must keep ActId.
void TFVlozIdOpu::SelectRow(int32_t row) {
    if (FFilling)
        return;
    Opu.ActId = row >= 1 && row - 1 < Opu.Count() ? row - 1 : -1;
}

// Row 0 is the header row of the original grid; the entries follow from row 1.
void TFVlozIdOpu::Mrizka() {
    // setItem and setCurrentCell emit cellChanged and currentCellChanged. Without this flag a
    // refill would enter CellEdited, whose AfterEdit calls Mrizka again.
    FFilling = true;
    const int n = Opu.Count();
    // Five entries make six rows; an empty list still shows two blank ones.
    Lst1->setRowCount(std::max(2, n + 1));
    for (int row = 0; row < Lst1->rowCount(); ++row) {
        const TVfpIdPlo_0* e = row >= 1 ? Opu.Entry(row - 1) : nullptr;
        for (int col = 0; col < 4; ++col) {
            // Each refill makes new items; the table takes ownership of them and deletes those
            // they replace.
            auto* item = new QTableWidgetItem;
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Excluded entries get neither the edit nor the check flag, so the popup is the only
            // way to bring them back.
            if (e && !e->IsIgnor()) {
                if (col == OpuColId || col == OpuColPoz)
                    flags |= Qt::ItemIsEditable;
                if (col == OpuColRes)
                    flags |= Qt::ItemIsUserCheckable;
            }
            item->setFlags(flags);
            if (e && e->IsIgnor()) {
                item->setBackground(OpuGrey);
                if (col == OpuColPoz)
                    item->setText("není součastí PÚ");
            } else if (e) {
                if (col == OpuColId)
                    item->setText(QString::number(e->ID()));
                else if (col == OpuColRes)
                    item->setCheckState(e->Res() ? Qt::Checked : Qt::Unchecked);
                else if (col == OpuColPoz)
                    item->setText(QString::fromStdString(AnsiToUtf8(e->Poz())));
                // Yellow marks the ID and the flag of a generated entry.
                if (e->IsGener() && (col == OpuColId || col == OpuColRes))
                    item->setBackground(OpuYellow);
                if (col == 0 && e->IsSelected())
                    item->setText("●");
            }
            Lst1->setItem(row, col, item);
        }
    }
    // Puts the cursor back on the entry it was on. FFilling is still set, so SelectRow leaves
    // ActId as it is.
    if (Opu.ActId >= 0)
        Lst1->setCurrentCell(Opu.ActId + 1, OpuColId);
    FFilling = false;
}

void TFVlozIdOpu::CellEdited(int row, int col) {
    if (FFilling || row < 1)
        return;
    const int32_t i = row - 1;
    TVfpIdPlo_0* e = Opu.Entry(i);
    QTableWidgetItem* item = Lst1->item(row, col);
    if (!e || !item || e->IsIgnor())
        return;
    if (col == OpuColId) {
        bool ok = false;
        const int id = item->text().trimmed().toInt(&ok);
        // An ID is taken only if it is an integer of at most four characters, sign included:
        // "1000" and "-12" pass this test, "10000" does not. SetId beeps by itself, so only text
        // that is no number beeps here.
        if (!ok || item->text().trimmed().size() > 4 || !Opu.SetId(i, id)) {
            if (!ok)
                platform::Beep();
            Mrizka(); // the old value back
            return;
        }
    } else if (col == OpuColRes) {
        e->SetRes(item->checkState() == Qt::Checked ? 1 : 0);
    } else if (col == OpuColPoz) {
        e->SetPoz(Utf8ToAnsi(item->text().left(OpuPozMax).toStdString()));
    }
    AfterEdit();
}

// Cell edits and the popup's actions both end here. The button follows the comparison with the
// drawing, so a later edit can also turn it off again.
void TFVlozIdOpu::AfterEdit() {
    Mrizka();
    BtnZapis->setEnabled(Opu.Rozdilne());
}

// The entry's label: the arrow points at it, the view fitted within 50 metres.
void TFVlozIdOpu::NajedNa(int32_t row) {
    const TVfpIdPlo_0* e = Opu.Entry(row - 1);
    if (!e || !FGDS)
        return;
    // Describes the label as a selected object: its element index and its position turned into
    // reference coordinates, with the second point left undefined.
    TObjSelect o;
    o.Source = FGDS->GdsHandle();
    o.Data.IDO4 = e->Rec().ElInd;
    o.Data.P[0] = FGDS->DPToRef(e->Rec().Def);
    o.Data.P[1] = UndefDPoint;
    o.Data.KK = {8, 8};
    const double radius = 50;
    // The radius travels as the raw bytes of a double in the Variant field, so whoever takes the
    // message must read it as a double.
    std::memcpy(o.Data.Variant, &radius, sizeof radius);
    MessageBus().Send(MessageBus().MainWindow(), GDM_NAJEZD, 2, &o);
    // Waiting messages are handled first, so the row is set as the last step.
    MessageBus().processPendingMessages();
    Lst1->setCurrentCell(row, 0);
}

// A click on a label in the drawing selects its row. Only a left press or a double click counts,
// and only while aC.Stat is 0. Being noexcept, it catches errors here and shows them in the status
// line.
void TFVlozIdOpu::Vloz_IdOpu(TEventRec& e) noexcept {
    try {
        TMainPom* pom = MainPomPtr();
        if (!FGDS || !FObj || !pom || e.ev != GDM_MOUSEDOWN || pom->aC.Stat != 0)
            return;
        if (!LeftPress(e) && !e.evShift.Contains(platform::ssDouble))
            return;
        TElem_Set texts;
        texts.set(17);
        if (!FGDS->VybranEdObj(texts))
            return;
        TAbstractRepos& r = *FObj;
        // GotoObj_ moves the store's cursor to the picked element; ActObj is read only after that
        // succeeded.
        if (!r.GotoObj_(r.St, pom->aC.Obj.Data.IDO4))
            return;
        const TElemObj& el = *r.St.ActObj;
        TVfpIdRec rec;
        rec.IdTyp = r.IdfIdOpu;
        // IdfIdOpu is 0 when there is no such feature. That is tested first, as otherwise an
        // element whose feature is 0 would pass the comparison.
        if (r.IdfIdOpu == 0 || el.IdfEl() != r.IdfIdOpu || !el.GetOpuIdRec(rec))
            return;
        if (const int32_t i = Opu.EntryOfId(rec.id); i >= 0)
            Lst1->setCurrentCell(i + 1, OpuColId);
    } catch (const std::exception& ex) {
        if (TMainPom* pom = MainPomPtr())
            pom->PisStatus(ex.what());
    }
}

void TFVlozIdOpu::HandleMessage(platform::TMessage& m) {
    TFVlozXXX_::HandleMessage(m);
    // Runs after the base handler, which may have cleared FGDS. Opu holds its own pointer to the
    // drawing and has to let go of it together with the areas and the list.
    if (!FGDS && Opu.GDS())
        Opu.SetGDS(nullptr); // the drawing is gone
    switch (m.Msg) {
    case GDM_VIEWEVENT:
        // A left press inside an area selects its entry, wherever in the area it falls; Vloz_IdOpu
        // is the other way in and needs the label itself.
        if (const auto* p = std::any_cast<TEventRec*>(&m.LParam); p && *p && isVisible()) {
            const TEventRec& e = **p;
            if (e.ev == GDM_MOUSEDOWN && LeftPress(e))
                if (const int32_t i = Opu.EntryAt(e.evP); i >= 0)
                    Lst1->setCurrentCell(i + 1, OpuColId);
        }
        break;
    case MsgVfpIdChanged:
        Mrizka();
        break;
    default:
        break;
    }
}

// Unbinds the areas, then restores the snap before telling the main window that the command has
// ended.
void TFVlozIdOpu::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    Opu.SetGDS(nullptr);
    if (TMainPom* pom = MainPomPtr()) {
        pom->SetSnap(uint16_t(OldSnap));
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{pom->Cmd});
    }
}

} // namespace tarvo
