/*
 * Fits the images of selected points to a map through a key built from points that have both an
 * image and a position. Show fills the table of usable points and collects the points to
 * transform; dragging a number into the key table changes the key list, which calls KlicZmenen,
 * and that shows the results and moves the preview lines. Transformuj writes the protocol, stores
 * the new images and closes the window. The drawing may go while a dialog, a drag or a save runs a
 * loop, so the list is asked for through Seznam instead of being stored. The rows of LstDane and
 * the entries of FMemSezDif share one index.
 */
#include "geomplan/qt/TrObrKMD.h"

#include "display/ChybyKrok.h"
#include "display/DGBroker.h"           // IncRedrawBlocked
#include "display/DgContext.h"          // Disp
#include "display/DGBroker_Blizke.h"    // TBlizkeGds
#include "display/DgData.h"             // GdsFromHandle
#include "display/DisplayMsg.h"         // GDM_POINTAT
#include "display/GdsPm.h"              // TGDSpom
#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "foundation/qt/QtLoops.h"      // ExecDrag
#include "geomplan/TrObrKMD.h"
#include "geomplan/qt/KmdParam.h" // SmazPomEl, UkonciPrikazKmd
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h"
#include "shell/UActLst.h" // TCmdStateGuard
#include "store/DWorkObj_Repos.h"
#include "transform/DatKlice_L.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts
#include "workdrawing/SeznamZdroje.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDrag>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

namespace {

constexpr int64_t CmdKmdDotransf = 266;
constexpr const char* BodKlice = "application/x-tarvo-bod-klice";
constexpr uint32_t TROBR_FOKUS = 3025; // posted to itself: the focus back to the usable points

QString Qt8(const std::string& s) {
    return QString::fromStdString(s);
}

QTableWidget* Tabulka(QWidget* parent, const std::vector<const char*>& sloupce) {
    auto* t = new QTableWidget(0, int(sloupce.size()), parent);
    QStringList h;
    for (const char* s : sloupce)
        h << QString::fromUtf8(s);
    t->setHorizontalHeaderLabels(h);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

// The table owns its items: setItem deletes the one that stood in the cell, so a row can be
// rewritten without clearing it.
void Bunka(QTableWidget& t, int r, int c, const std::string& text) {
    t.setItem(r, c, new QTableWidgetItem(Qt8(text)));
}

} // namespace

TFTrObrKMD::TFTrObrKMD() : QWidget(nullptr, Qt::Tool), FRadky(std::make_unique<TListDatKlice>()) {
    setObjectName("FTrObrKMD");
    setWindowTitle(QString::fromUtf8("Dotransformace obrazu vybraných bodů"));
    auto* top = new QVBoxLayout(this);
    LabSezHdr = new QLabel(this);
    LabSezHdr->setAutoFillBackground(true);
    top->addWidget(LabSezHdr);
    LstDane = Tabulka(this, {"N", "Číslo bodu", "dY", "dX", "dXY"});
    // Mouse and drag events of a table arrive at its viewport, so the filter is put there; on the
    // table itself it would not see them.
    LstDane->viewport()->installEventFilter(this);
    top->addWidget(LstDane);
    LabBodKlic = new QLabel(QString::fromUtf8("Body klíče"), this);
    top->addWidget(LabBodKlic);
    LabSel = new QLabel(QString::fromUtf8("Počet bodů k transformaci (0)"), this);
    LabSel->setEnabled(false);
    Lst1 = Tabulka(this, {"N", "Číslo bodu", "Vy", "Vx"});
    Lst1->setAcceptDrops(true);
    Lst1->viewport()->setAcceptDrops(true);
    Lst1->viewport()->installEventFilter(this);
    Lst1->setContextMenuPolicy(Qt::ActionsContextMenu);
    pmVyloucit = new QAction(QString::fromUtf8("Vyloučit bod"), Lst1);
    Lst1->addAction(pmVyloucit);
    top->addWidget(Lst1);
    auto* box = new QGroupBox(QString::fromUtf8("Transformace"), this);
    auto* boxLay = new QHBoxLayout(box);
    RGtransf = new QButtonGroup(box);
    int id = 0;
    // The ids 0, 1 and 2 go unchanged through SetTyp to the key list, so the order of the captions
    // is the numbering of the transformation types.
    for (const char* s : {"Shodnost", "Podobnost", "Afinita"}) {
        auto* b = new QRadioButton(QString::fromUtf8(s), box);
        RGtransf->addButton(b, id++);
        boxLay->addWidget(b);
    }
    RGtransf->button(0)->setChecked(true);
    top->addWidget(box);
    VyslPanel = new QWidget(this);
    auto* vl = new QVBoxLayout(VyslPanel);
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::TypeWriter);
    for (QLabel*& l : Vysl) {
        l = new QLabel(VyslPanel);
        l->setFont(fixed);
        vl->addWidget(l);
    }
    VyslPanel->hide();
    top->addWidget(VyslPanel);
    auto* dole = new QHBoxLayout;
    dole->addWidget(LabSel);
    BtnOk = new QPushButton(QString::fromUtf8("Transformuj"), this);
    dole->addWidget(BtnOk);
    top->addLayout(dole);

    connect(RGtransf, &QButtonGroup::idClicked, this, [this](int typ) { SetTyp(typ); });
    connect(pmVyloucit, &QAction::triggered, this, [this] { Vylouc(Lst1->currentRow()); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { Transformuj(); });
    // any_cast on a pointer gives null when the payload is of another type, so a message with an
    // unexpected parameter falls through to the next test. A change of the selection counts only
    // for the list of this window's drawing and while the window is visible.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (const auto* z = std::any_cast<TXyzObj0*>(&m.LParam);
            m.Msg == GDM_SEZSELCOUNT && isVisible() && z && *z && *z == Seznam())
            SberBodu();
        else if (const auto* f = std::any_cast<TBlizkeGds*>(&m.LParam); m.Msg == GDM_POINTAT && f && *f)
            NalezenyObjekt(**f);
        else if (m.Msg == TROBR_FOKUS)
            LstDane->setFocus();
    });
    // The type is set before the callback is attached, so this first setting does not run
    // KlicZmenen; PisKlic then fills the table directly.
    FRadky->SetTypTransf(tr_shod);
    FRadky->KlicZmenen = [this](TListDatKlice&) { KlicZmenen(); };
    PisKlic();
}

TFTrObrKMD::~TFTrObrKMD() {
    // The message receiver and the key's callback both captured this window, so both are taken off
    // before the members go.
    platform::MessageBus().Unregister(FReceiver);
    FRadky->KlicZmenen = nullptr;
}

void TFTrObrKMD::SetGDS(TGdsPoly* drawing) {
    if (drawing == FGDS)
        return;
    FGDS = drawing;
    const TXyzObj0* s = Seznam();
    // The number of decimals for both tables comes from the list; a drawing without a list gets 2.
    DesM = s ? s->DesMist : 2;
}

void TFTrObrKMD::ReleaseGds(TGdsPoly* drawing) {
    if (drawing && drawing == FGDS)
        close();
}

TXyzObj0* TFTrObrKMD::Seznam() const {
    return SeznamZdroje(FGDS);
}

void TFTrObrKMD::Show() {
    TXyzObj0* s = Seznam();
    if (!s)
        return;
    // Only the point selection while the window stands.
    if (!OldECmd)
        OldECmd = std::make_unique<TCmdStateGuard>(std::vector<uint16_t>{37}, true);
    // Show can run again on an open window; the usable points are read anew, while the key's rows
    // stay as they are.
    FMemSezDif.clear();
    {
        const TBezZmen bezZmen(*s);
        for (int32_t i = 0; i < s->GetCount(); ++i) {
            s->SetCurRec(i);
            if (s->Eof())
                break;
            // b stands for the list's current record, which the next SetCurRec moves, so a usable
            // point is copied into FMemSezDif at once.
            const TDSezRec_2& b = s->XYZData()->ActBod->FBod();
            if (PouzitelnyProKlic(b))
                FMemSezDif.push_back(b);
        }
    }
    LstDane->setRowCount(int(FMemSezDif.size()));
    for (size_t i = 0; i < FMemSezDif.size(); ++i) {
        const TDSezRec_2& b = FMemSezDif[i];
        // Position minus image. A position of Y = 105.30, X = 200.10 with an image of Y = 105.10,
        // X = 200.25 gives dY = 0.20, dX = -0.15 and dXY = 0.25.
        const double dY = b.XYpol.Y - b.XY.Y, dX = b.XYpol.X - b.XY.X;
        const int r = int(i);
        Bunka(*LstDane, r, 0, std::to_string(i + 1));
        Bunka(*LstDane, r, 1, s->TiskCisBod(b.CbN));
        Bunka(*LstDane, r, 2, platform::Format("%0.*f", {DesM, dY}));
        Bunka(*LstDane, r, 3, platform::Format("%0.*f", {DesM, dX}));
        Bunka(*LstDane, r, 4, platform::Format("%0.*f", {DesM, std::hypot(dX, dY)}));
    }
    bool malo = false;
    // The call also sets malo, which the colour below depends on, so it has to come first. With
    // enough points the application's default text colour is put back, otherwise red from an
    // earlier Show would remain.
    LabSezHdr->setText(Qt8(HlavickaPouzitelnych(int32_t(FMemSezDif.size()), malo)));
    QPalette pal = LabSezHdr->palette();
    pal.setColor(QPalette::WindowText, malo ? QColor(Qt::red) : QPalette().color(QPalette::WindowText));
    LabSezHdr->setPalette(pal);
    SetTyp(RGtransf->checkedId());
    SberBodu();
    show();
    raise();
}

void TFTrObrKMD::SetTyp(int32_t typ) {
    FRadky->SetTypTransf(typ);
    PisKlic();
}

// Rewrites the whole key table from the key list. Deviations are printed just for active rows
// where they are defined; the other rows keep their number and show empty cells. The label counts
// active rows: three rows with two active give "Body klíče 2".
void TFTrObrKMD::PisKlic() {
    Lst1->setRowCount(FRadky->Count());
    int32_t aktivni = 0;
    for (int32_t i = 0; i < FRadky->Count(); ++i) {
        const TRadekDatKlice& d = *FRadky->GetRadek(i);
        aktivni += d.akt() ? 1 : 0;
        const bool odch = d.akt() && !IsUndefDPoint(d.Odch);
        Bunka(*Lst1, i, 0, std::to_string(i + 1));
        Bunka(*Lst1, i, 1, AnsiToUtf8(d.cb1.Str()));
        Bunka(*Lst1, i, 2, odch ? platform::Format("%0.*f", {DesM, d.Odch.Y}) : std::string());
        Bunka(*Lst1, i, 3, odch ? platform::Format("%0.*f", {DesM, d.Odch.X}) : std::string());
    }
    LabBodKlic->setText(Qt8(platform::Format("Body klíče %d", {aktivni})));
}

// Both indices come from tables that may have changed since the drag began, so each is checked
// before use.
void TFTrObrKMD::DoKlice(int32_t bod, int32_t radek) {
    TXyzObj0* s = Seznam();
    TRadekDatKlice* r = FRadky->GetRadek(radek);
    if (!s || !r || bod < 0 || size_t(bod) >= FMemSezDif.size())
        return;
    const TDSezRec_2& b = FMemSezDif[size_t(bod)];
    const std::string cislo = Utf8ToAnsi(s->TiskCisBod(b.CbN));
    // A number already used is refused unless this very row holds it. Without the second test,
    // dropping a point again on its own row would beep.
    if (FRadky->ZdrojJePouzit(cislo) && AnsiToUtf8(r->cb1.Str()) != s->TiskCisBod(b.CbN)) {
        platform::Beep();
        return;
    }
    // A drop on the last row appends another, so a free row stays for the next point: with three
    // rows, a drop on row 2 leads to four, a drop on row 1 leaves three.
    const bool posledni = radek == FRadky->Count() - 1;
    // The key leads from the position to the image, the same direction in which Dotransformuj and
    // Transformuj apply it; swapping the two would give the inverse key.
    r->SetZdroj(cislo, b.XYpol);
    r->SetCil(cislo, b.XY);
    if (posledni)
        FRadky->AddRadek();
    PisKlic();
}

void TFTrObrKMD::Vylouc(int32_t radek) {
    TRadekDatKlice* r = FRadky->GetRadek(radek);
    if (!r)
        return;
    if (FRadky->Count() == 1) {
        // The only row starts empty again, its points and marks gone.
        FRadky->ClearRadky();
        FRadky->PocitejKlic();
    } else {
        FRadky->DelRadek(radek);
    }
    PisKlic();
}

// Called by the key list after a change. An error hides the panel, and through Povol that also
// disables the button, so the older FKlic left behind cannot be applied. A valid key is copied,
// its results are shown and the points are recomputed.
void TFTrObrKMD::KlicZmenen() {
    if (FRadky->Err.ier != 0) {
        VyslPanel->hide();
    } else {
        FKlic = FRadky->Klic();
        const std::vector<std::string> v = VysledekKlice(*FRadky);
        // Labels beyond the number of result lines are emptied; otherwise lines of an earlier,
        // longer result would stay.
        for (size_t i = 0; i < Vysl.size(); ++i)
            Vysl[i]->setText(Qt8(i < v.size() ? v[i] : std::string()));
        VyslPanel->show();
        Dotransformuj();
    }
    PisKlic();
    Povol();
}

// Removes the preview lines but leaves the entries in FMemTrBod, so both callers clear the vector
// straight afterwards.
void TFTrObrKMD::SmazCary() {
    for (TMemTrBod& b : FMemTrBod)
        SmazPomEl(b.ElSymb);
}

// Starts from nothing each time: the old lines go first, because clearing the vector loses the
// pointers to them.
void TFTrObrKMD::SberBodu() {
    SmazCary();
    FMemTrBod.clear();
    TXyzObj0* s = Seznam();
    if (!s)
        return;
    std::vector<std::string> vynechane;
    for (int32_t i = 0; i < s->GetCount(); ++i) {
        if (!s->NaVybranem(i))
            continue;
        // Reads the current record, so it relies on NaVybranem(i) above having moved the list to
        // row i.
        const TDSezRec_2& b = s->XYZData()->ActBod->FBod();
        // The returned text is the reason and is appended to the number for the message; an empty
        // text means the point takes part.
        if (const std::string proc = VynechanyBod(b); !proc.empty()) {
            vynechane.push_back(s->TiskCisBod(b.CbN) + proc);
            continue;
        }
        TMemTrBod t{b.CbN, b.XY, b.XYpol, nullptr};
        // The line runs from the position (vertex 0) to the image (vertex 1), and Dotransformuj
        // later moves vertex 1. Without the helper object the point is kept and has no line.
        if (TGDSpom* spom = Disp().SpomGlob)
            t.ElSymb = spom->AddLine(b.XYpol, b.XY, 11, 0, 0);
        FMemTrBod.push_back(t);
    }
    LabSel->setText(Qt8(platform::Format("Počet bodů k transformaci (%d)", {int32_t(FMemTrBod.size())})));
    LabSel->setEnabled(!FMemTrBod.empty());
    Vynechane.clear();
    // Joined without a leading separator: two left-out points give "first\rsecond".
    for (const std::string& v : vynechane)
        Vynechane += (Vynechane.empty() ? "" : "\r") + v;
    if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs; d && !Vynechane.empty())
        d->ShowMessage(Vynechane);
    // isVisibleTo asks whether the panel would show with the window. Show collects the points
    // before it calls show(), when isVisible() would still be false and the points would miss an
    // existing key.
    if (VyslPanel->isVisibleTo(this))
        Dotransformuj();
    Povol();
}

// Each image is computed from the unchanged position, not from the image before, so repeated
// changes of the key do not add up.
void TFTrObrKMD::Dotransformuj() {
    TGDBroker* bro = FGDS ? FGDS->BRO() : nullptr;
    if (bro)
        bro->IncRedrawBlocked();
    // The block on redrawing is counted, so it has to be given back exactly once, also when a step
    // in the loop throws.
    struct TUvolni {
        TGDBroker* B;
        ~TUvolni() {
            if (B)
                B->DecRedrawBlocked();
        }
    } uvolni{bro};
    for (TMemTrBod& b : FMemTrBod) {
        b.XY = TransformDP(FKlic, b.XYpol);
        if (b.ElSymb)
            b.ElSymb->ChangeVert(1, b.XY);
    }
}

// Two conditions are read from the widgets themselves: LabSel is enabled when there is a point to
// transform, and VyslPanel is shown when the key is valid. Both callers run it after changing one
// of these.
void TFTrObrKMD::Povol() {
    BtnOk->setEnabled(LabSel->isEnabled() && VyslPanel->isVisibleTo(this));
}

void TFTrObrKMD::Transformuj() {
    TXyzObj0* s = Seznam();
    if (!s || !BtnOk->isEnabled())
        return;
    // The protocol gets the result lines from the labels, so it prints what the window showed.
    std::vector<std::string> v;
    for (QLabel* l : Vysl)
        v.push_back(l->text().toStdString());
    for (const std::string& l : ProtokolKlice(*FRadky, v))
        s->TiskProt(true, l);
    // Taken before saving: a save may ask and let the program run meanwhile.
    const std::vector<TMemTrBod> body = FMemTrBod;
    const T2DTransf klic = FKlic;
    std::string neulozene;
    // Works on the copies, since a reload of the selection during a save rewrites FMemTrBod. The
    // list is asked for again in each pass and not kept across a save.
    for (const TMemTrBod& b : body) {
        TXyzObj0* sez = Seznam();
        if (!sez)
            return; // the drawing closed meanwhile, and this window with it
        if (!TransformujObraz(*sez, b.CbN, klic)) {
            // A point that cannot be stored does not stop the rest: it is noted in the protocol
            // and its number joins the closing message, as in "12, 15".
            const std::string cislo = sez->TiskCisBod(b.CbN);
            sez->TiskProt(true, cislo + " obraz neuložen");
            neulozene += (neulozene.empty() ? "" : ", ") + cislo;
        }
    }
    TXyzObj0* sez = Seznam();
    if (!sez)
        return;
    sez->TiskProt(true, std::string(70, '-'));
    if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs; d && !neulozene.empty())
        d->ShowMessage("Obraz bodů nebyl uložen: " + neulozene);
    close();
}

// Carries the drag from the usable points to the key. A true result keeps the event from the
// table's own handling; presses outside the number column and other events fall through to
// QWidget.
bool TFTrObrKMD::eventFilter(QObject* o, QEvent* e) {
    if (o == LstDane->viewport() && e->type() == QEvent::MouseButtonPress) {
        const auto* m = static_cast<QMouseEvent*>(e);
        const QModelIndex at = LstDane->indexAt(m->position().toPoint());
        ActRow = at.isValid() ? at.row() : -1;
        if (ActRow >= 0 && at.column() == 1 && m->button() == Qt::LeftButton) {
            // The number of a usable point drags it into the key.
            auto* drag = new QDrag(LstDane);
            auto* data = new QMimeData;
            // The payload is the row number as text, which DoKlice uses as the index into
            // FMemSezDif.
            data->setData(BodKlice, QByteArray::number(ActRow));
            drag->setMimeData(data);
            // A press let go without a drop is a click on the number. The window stays until the drag's loop
            // is through; its drawing may have gone meanwhile, which UkazBod sees.
            const int32_t bod = ActRow;
            if (ExecDrag(*drag, Qt::CopyAction) == Qt::IgnoreAction)
                UkazBod(bod);
            return true;
        }
    } else if (o == Lst1->viewport() && (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove)) {
        // The enter and move events derive from QDropEvent, so one cast serves both.
        auto* d = static_cast<QDropEvent*>(e);
        const QModelIndex at = Lst1->indexAt(d->position().toPoint());
        // An enter is accepted anywhere over the table, because Qt sends no moves after a refused
        // one. The moves then narrow it to the number column of an existing row.
        const bool bere = d->mimeData()->hasFormat(BodKlice) && d->source() == LstDane &&
                          (e->type() == QEvent::DragEnter || (at.isValid() && at.column() == 1));
        if (bere)
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    } else if (o == Lst1->viewport() && e->type() == QEvent::Drop) {
        auto* d = static_cast<QDropEvent*>(e);
        const QModelIndex at = Lst1->indexAt(d->position().toPoint());
        // The same conditions are tested again for the drop. The test of the source matters, as
        // the row number in the payload means something just for this window's table.
        if (d->mimeData()->hasFormat(BodKlice) && d->source() == LstDane && at.isValid() &&
            at.column() == 1) {
            d->acceptProposedAction();
            DoKlice(d->mimeData()->data(BodKlice).toInt(), at.row());
        }
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// An index beyond the usable points or a missing drawing does nothing; the latter happens when the
// drawing closed during the drag's loop.
void TFTrObrKMD::UkazBod(int32_t bod) {
    if (!FGDS || bod < 0 || size_t(bod) >= FMemSezDif.size())
        return;
    TObjSelect o;
    o.Source = FGDS->GdsHandle();
    o.Data.IDO4 = -1;
    o.Data.P[0] = FMemSezDif[size_t(bod)].XY;
    o.Data.P[1] = UndefDPoint;
    o.Data.KK.K_O = 8;
    platform::TMessageBus& bus = platform::MessageBus();
    TChybyKrok::UkazNaMape(o);
    // Posted, not called, so the focus returns after the map has handled the request and possibly
    // taken it.
    bus.Post(FReceiver, TROBR_FOKUS);
}

void TFTrObrKMD::NalezenyObjekt(const TBlizkeGds& found) {
    TXyzObj0* s = Seznam();
    // Looks at the first found object alone, and just when it belongs to this window's drawing; a
    // hit in another open drawing is passed over.
    if (!s || found.nBlizObj < 1 || GdsFromHandle(found.BlizkeObj[0].o.Source) != FGDS)
        return;
    TSelObjVert_2 v;
    found.SelObjVert(0, v, FGDS);
    if (!(v.StatQ & 2))
        return; // no numbered point
    const TCisloBoduKM cb = v.exN.cbN;
    for (size_t i = 0; i < FMemSezDif.size(); ++i) {
        const TCisloBoduKM c = FMemSezDif[i].CbN;
        // The first usable point with an equal number wins. Its index is also its table row, since
        // Show fills both in the same order.
        if (s->CbCompare(&c, &cb) == 0) {
            LstDane->setCurrentCell(int(i), 1);
            platform::MessageBus().Post(FReceiver, TROBR_FOKUS);
            return;
        }
    }
}

// Undoes what Show set up: the lines go while FMemTrBod still points to them, then the command
// guard, the drawing and the command. Freeing the window comes last, after its members have been
// dealt with.
void TFTrObrKMD::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    SmazCary();
    FMemTrBod.clear();
    OldECmd.reset();
    FGDS = nullptr;
    UkonciPrikazKmd(CmdKmdDotransf);
    WorkFreeWindowOnce(FFreeing, TWinClass::TFTrObrKMD);
}

} // namespace tarvo
