/*
 * Runs the linkage editor as a two-page window: the first page fixes the database kind and entity
 * number, the second picks elements and writes or erases their linkages. Map events arrive over
 * the message bus and reach ViewEvent, which drives the same methods as the buttons. Pick takes
 * the finder's nearest hit and sets FPending; VlozitClick or SmazatClick then changes the element,
 * and ResetPick returns to waiting for a pick. SetDgn narrows the shared element search to one
 * drawing, and Odpoj has to undo that when the window closes.
 */
#include "dgn/source/qt/FDgnEdLnk.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/source/DgnGds.h"
#include "dgn/source/qt/DgnMapTool.h"
#include "dgn/source/qt/FSelDgnEl.h"
#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/DgData_SelDef.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Sound.h" // Beep
#include "shell/ShellContext.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* SekceEdLnk = "DgnEdlnk";
// A QPointer turns null by itself when the window is deleted after closing, so the next
// ShowDgnEdLnk creates a new one.
QPointer<TFDgnEdLnk> GEdLnk;

void Ukazatel(platform::TCursor c, uint16_t snap) {
    MapCursor(c);
    MapSnap(snap);
}

void VypniSelDef(TGdsDgn* g) {
    // The drawing may already be gone when the editor closes; the shared definition is cleared in
    // either case.
    if (g)
        g->DgnF().JeSelDef = false;
    if (TSelDefParam* d = SharedDefD())
        d->Clear();
}

} // namespace

TFDgnEdLnk* DgnEdLnk() {
    return GEdLnk.data();
}

TFDgnEdLnk::TFDgnEdLnk(QWidget* Owner) : QWidget(Owner, Qt::Tool) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Mslinky");
    auto* lay = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    lay->addWidget(Pages);

    auto* p1 = new QWidget(Pages);
    auto* f1 = new QFormLayout(p1);
    ComboBox1 = new QComboBox(p1);
    for (const TEdLnkDruh& d : EdLnkDruhy)
        ComboBox1->addItem(d.Name);
    f1->addRow("Typ databáze", ComboBox1);
    edEnum = new QSpinBox(p1);
    // The upper limit keeps the value within the 16 bits that DalsiClick casts it to.
    edEnum->setRange(1, 32767);
    f1->addRow("Entity num.", edEnum);
    BtnFiltr = new QPushButton("Filtr pro výběr objektů v DGN", p1);
    f1->addRow(BtnFiltr);
    BtnDalsi = new QPushButton("Další >", p1);
    f1->addRow(BtnDalsi);
    Pages->addWidget(p1);

    auto* p2 = new QWidget(Pages);
    auto* l2 = new QVBoxLayout(p2);
    LabDruh = new QLabel(p2);
    l2->addWidget(LabDruh);
    LabPrompt = new QLabel(p2);
    l2->addWidget(LabPrompt);
    LabInfo = new QLabel(p2);
    l2->addWidget(LabInfo);
    ListLnk = new QListWidget(p2);
    l2->addWidget(ListLnk);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Mslink", p2));
    edMslink = new QSpinBox(p2);
    edMslink->setRange(0, 0x7FFFFFFF);
    edMslink->setValue(1);
    row->addWidget(edMslink);
    CbHex = new QCheckBox("&Hexadecimálně", p2);
    row->addWidget(CbHex);
    l2->addLayout(row);
    auto* buttons = new QHBoxLayout;
    BtnVlozit = new QPushButton("Vložit", p2);
    BtnSmazat = new QPushButton("Smazat", p2);
    BtnStorno = new QPushButton("Storno", p2);
    buttons->addWidget(BtnVlozit);
    buttons->addWidget(BtnSmazat);
    buttons->addWidget(BtnStorno);
    l2->addLayout(buttons);
    Pages->addWidget(p2);

    connect(BtnFiltr, &QPushButton::clicked, this, [this] { FiltrClick(); });
    connect(BtnDalsi, &QPushButton::clicked, this, [this] { DalsiClick(); });
    connect(BtnVlozit, &QPushButton::clicked, this, [this] { VlozitClick(); });
    connect(BtnSmazat, &QPushButton::clicked, this, [this] { SmazatClick(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] { ResetPick(); });
    connect(CbHex, &QCheckBox::toggled, this, [this] { ShowList(); });

    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), SekceEdLnk, {});
    }
    // Registered after the widgets are built, because the handlers use the pages, labels and
    // buttons.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
}

TFDgnEdLnk::~TFDgnEdLnk() {
    // The receiver goes first, since its lambda holds this window's pointer and must not be called
    // during destruction. Odpoj covers a window destroyed without a close event; after a normal
    // close it runs a second time with FDgn null.
    platform::MessageBus().Unregister(FReceiver);
    Odpoj();
}

void TFDgnEdLnk::SetDgn(TGdsDgn* Dgn) {
    FDgn = Dgn;
    if (!FDgn)
        return;
    VypniSelDef(FDgn);
    // The finder now searches this drawing alone, until Odpoj lifts the limit.
    Disp().HledGlob.OnlyGds = FDgn;
    setWindowTitle(QString::fromStdString(FDgn->SourceName()));
}

void TFDgnEdLnk::FiltrClick() {
    if (!FDgn)
        return;
    TFSelDgnEl& f = SharedSelDgnEl(parentWidget());
    f.Cmd = 3;
    // The filter window is shared, so it is pointed at this editor's drawing before each run.
    f.SetDgn(&FDgn->DgnF());
    ExecDialog(f);
}

void TFDgnEdLnk::DalsiClick() {
    // A combo box without a selection reports -1, which becomes the first kind. The items were
    // added in the order of EdLnkDruhy, so the index fits both.
    const auto i = static_cast<size_t>(std::max(0, ComboBox1->currentIndex()));
    DbTyp = EdLnkDruhy[i].Id;
    Enum = static_cast<uint16_t>(edEnum->value());
    Mslink = 0;
    LabDruh->setText(
        QString::fromStdString(platform::Format("%-8s %d", {EdLnkDruhy[i].Name, int32_t{Enum}})));
    // The pick state and cursor are prepared before the page changes, as ViewEvent starts reacting
    // to the map on page 1.
    ResetPick();
    Pages->setCurrentIndex(1);
}

void TFDgnEdLnk::ResetPick() {
    // The link number in edMslink and FApplied are left alone, so numbering goes on from one
    // element to the next.
    FPending = false;
    FLnkA.clear();
    ListLnk->clear();
    LabInfo->clear();
    LabPrompt->setText("Vyberte element");
    Ukazatel(CurVyber, SnapBlizky);
    BtnVlozit->setEnabled(false);
    if (TGDBroker* b = MapBroker())
        b->KrStat = {};
}

void TFDgnEdLnk::ShowList() {
    // Rebuilt from FLnkA, so toggling the hexadecimal box changes the display without reading the
    // element again.
    ListLnk->clear();
    for (const TDbLinkList& l : FLnkA) {
        auto* item = new QListWidgetItem(QString::fromStdString(EdLnkRadek(l, CbHex->isChecked())), ListLnk);
        if (l.atr == 1)
            item->setForeground(Qt::red);
        else if (l.atr == 2)
            item->setForeground(Qt::darkGreen);
    }
}

// The element the finder offers becomes the picked one, unless it is the one just written.
void TFDgnEdLnk::Pick() {
    const TBlizkeGds* found = Disp().BlizkeGlob.get();
    if (!FDgn || !found || found->nBlizObj <= 0)
        return;
    const TBlizObj& bl = found->BlizkeObj[0];
    // A hit from another source is ignored. FApplied holds the id of the element written last, 0
    // for none: if element 500 was just written, a finder result that still names 500 does not
    // make it pending again.
    if (bl.o.Source != FDgn->GdsHandle() || (FApplied != 0 && int64_t(bl.o.Data.IDO4) == FApplied))
        return;
    auto* el = reinterpret_cast<TDgnElement*>(FDgn->GetSelObj(bl.o));
    if (!el)
        return;
    os = bl;
    const std::string info = FDgn->HledObjInfo(bl.o);
    const size_t colon = info.find(':');
    // The part up to the first colon is cut off: "A:B" shows "B", and a text without a colon is
    // shown whole.
    LabInfo->setText(QString::fromStdString(colon == std::string::npos ? info : info.substr(colon + 1)));
    FLnkA = EdLnkCtiLinky(*el);
    // The marking must come before ShowList, which colours the rows by atr. Its result also
    // chooses between the captions for replacing and inserting.
    const bool prepis = EdLnkOznac(FLnkA, DbTyp, Enum);
    ShowList();
    BtnVlozit->setText(prepis ? "Přepsat" : "Vložit");
    BtnVlozit->setEnabled(true);
    // From here a left click or GDM_ACCEPT in the map confirms the write.
    FPending = true;
    LabPrompt->setText("Potvrďte/Stornujte operaci");
    Ukazatel(CurPotvrd, SnapBlizky);
    if (TGDBroker* b = MapBroker())
        b->KrStat = TKrStat{kr_LzeStorno};
}

void TFDgnEdLnk::VlozitClick() {
    if (!FDgn || !FPending)
        return;
    // Fetched again by the stored handle instead of keeping a pointer from Pick. The steps below
    // work on the drawing's d.Elem, so this call has to come first.
    auto* el = reinterpret_cast<TDgnElement*>(FDgn->GetSelObj(os.o));
    TDgnObj& d = FDgn->DgnF();
    if (el && d.AddDbAtr(d.Elem, DbTyp, Enum, edMslink->value())) {
        // The two redraws enclose the storing of the change: mode 1 before UlozZmenu, mode 0 after
        // it.
        FDgn->RedrawElemMode(reinterpret_cast<TEntita*>(&d.Elem), 1, false);
        d.UlozZmenu();
        FDgn->RedrawElemMode(reinterpret_cast<TEntita*>(&d.Elem), 0, false);
        Mslink = edMslink->value();
        // Advanced after a successful write only: writing 41 offers 42 for the next element, while
        // a failed write uses up no number.
        edMslink->setValue(Mslink + 1);
        FApplied = int64_t(os.o.Data.IDO4);
    }
    // Runs after a failed write too, so the pick is dropped either way.
    ResetPick();
}

void TFDgnEdLnk::SmazatClick() {
    const int32_t i = EdLnkPosledni(FLnkA, Enum);
    // A beep leaves the pick pending, so the user can still insert a linkage or cancel.
    if (!FDgn || !FPending || i < 0) {
        platform::Beep();
        return;
    }
    TDgnObj& d = FDgn->DgnF();
    if (FDgn->GetSelObj(os.o)) {
        // A reference into FLnkA, which ResetPick clears; the reset therefore stays behind the
        // last use of l.
        const TDbLinkList& l = FLnkA[size_t(i)];
        FDgn->RedrawElemMode(reinterpret_cast<TEntita*>(&d.Elem), 1, false);
        // The type comes from the linkage found, not from DbTyp, so a linkage of this entity under
        // another database kind is erased by its own type.
        d.EraseDbAtr(d.Elem, l.typ, EdLnkEntityForm, l.en);
        d.UlozZmenu();
        FDgn->RedrawElemMode(reinterpret_cast<TEntita*>(&d.Elem), 0, false);
        FApplied = int64_t(os.o.Data.IDO4);
    }
    ResetPick();
}

void TFDgnEdLnk::ViewEvent(const TEventRec& e) {
    // While the first page is shown, map events pass by without effect.
    if (Pages->currentIndex() != 1)
        return;
    switch (e.ev) {
    case GDM_MOUSEDOWN:
        if (e.evButton != platform::mbLeft)
            return;
        // One click does two things: it writes the pending element, then picks the one now
        // offered. VlozitClick ends in ResetPick, so Pick starts from an empty state.
        if (FPending)
            VlozitClick();
        Pick();
        break;
    case GDM_FINISH:
        ResetPick();
        break;
    case GDM_ACCEPT:
        if (FPending)
            VlozitClick();
        break;
    default:
        break;
    }
}

void TFDgnEdLnk::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_VIEWEVENT) {
        // The pointer form of any_cast gives null for a payload of another type, so such a message
        // is ignored instead of throwing.
        if (const auto* e = std::any_cast<TEventRec*>(&m.LParam); e && *e)
            ViewEvent(**e);
    } else if (m.Msg == GDM_GDSCLOSED) {
        if (const auto* g = std::any_cast<TGDSource*>(&m.LParam); g && FDgn && *g == FDgn) {
            // Cleared before close(), because closeEvent calls Odpoj, which would otherwise write
            // to the drawing.
            FDgn = nullptr; // its model is freed with it
            close();
        }
    }
}

// The drawing's selection definition off, snapping and cursor back, the search for all sources again.
void TFDgnEdLnk::Odpoj() {
    VypniSelDef(FDgn);
    Ukazatel(platform::crDefault, SnapVrchol);
    // With FDgn null the closed drawing can't be compared with OnlyGds any more, so the limit is
    // lifted in that case too and no pointer to it stays behind.
    if (Disp().HledGlob.OnlyGds == FDgn || !FDgn)
        Disp().HledGlob.OnlyGds = nullptr;
    FDgn = nullptr;
}

void TFDgnEdLnk::closeEvent(QCloseEvent* e) {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, SekceEdLnk);
        f.UpdateFile();
    }
    // Detached here already, since WA_DeleteOnClose deletes the window later, from the event loop.
    Odpoj();
    QWidget::closeEvent(e);
}

void ShowDgnEdLnk(TGdsDgn* Dgn, QWidget* Owner) {
    // An open editor keeps its drawing; a different Dgn passed here is ignored.
    if (!GEdLnk) {
        if (!Dgn)
            return;
        GEdLnk = new TFDgnEdLnk(Owner);
        GEdLnk->SetDgn(Dgn);
    }
    GEdLnk->show();
    GEdLnk->raise();
}

} // namespace tarvo
