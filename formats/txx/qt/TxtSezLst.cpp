/*
 * Shows one text point list in a tool window and keeps it in step with the map. Row changes in the
 * table set FActRow, which the clipboard copies and the map marking read; searches and main window
 * selections arrive as bus messages in Zprava and end in SelectRow. Marking fills the shared
 * object of SezBodKZobrazeni before it sends GDM_MARKPOINT. However the window ends, Odpoj cuts it
 * from the list once, and from then on FGds is null.
 */
#include "formats/txx/qt/TxtSezLst.h"

#include "formats/txx/GdsTxtSez.h"
#include "formats/txx/qt/TxtSezModel.h"
#include "display/DisplayMsg.h"        // GDM_SHOWELEMLIST
#include "foundation/DCisBod.h"         // StrToCisloBoduKey
#include "foundation/DSysUtil_Files.h"  // IniFileName
#include "foundation/DSysUtil_Forms.h"  // FormsCtx, ReadFormPlacement, WriteFormPlacement
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/qt/QtForms.h"      // TQtPlacementTarget
#include "platform/Format.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h" // SezBodKZobrazeni, GDM_MARKPOINT
#include "shell/ShellDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr uint32_t GDM_SELECTED = 1346;  // the main window's selection: lParam the object (TObjSelect*)
constexpr uint32_t GDM_FORMCLOSED = 1330; // to the main window: a tool window closed, lParam the window
// Names both the window object and its section in the ini file; a changed name would no longer
// find placements already stored.
constexpr const char* PlacementSection = "TFTxtSezLst";

// A code of 0 means none and gives an empty text; otherwise the code is one ANSI character, so 51
// gives "3".
std::string KK(const TTmpSezRec& r) {
    return r.kk ? AnsiToUtf8(std::string(1, char(r.kk))) : std::string();
}

} // namespace

TFTxtSezLst::TFTxtSezLst(QWidget* Owner) : QWidget(Owner, Qt::Tool) {
    setObjectName(PlacementSection);
    setAttribute(Qt::WA_DeleteOnClose);
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { Zprava(m); },
                                                platform::TOwnerGroup::MainForm);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    edCisBod = new QLineEdit(this);
    edCisBod->setObjectName("edCisBod");
    edCisBod->setMaxLength(15);
    edCisBod->installEventFilter(this);
    top->addWidget(edCisBod);
    CBxNajizdej = new QCheckBox(QString::fromUtf8("Najížděj v grafice "), this);
    top->addWidget(CBxNajizdej);
    top->addStretch();

    FModel = new TTxtSezModel(false, this);
    Lst1 = new QTableView(this);
    Lst1->setObjectName("Lst1");
    Lst1->setModel(FModel);
    Lst1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lst1->setSelectionMode(QAbstractItemView::SingleSelection);
    Lst1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lst1->verticalHeader()->hide();
    Lst1->verticalHeader()->setDefaultSectionSize(Lst1->fontMetrics().height() + 4);
    Lst1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Lst1);

    Popup = new QMenu(this);
    auto action = [this](const char* caption, const char* key, void (TFTxtSezLst::*run)()) {
        QAction* a = Popup->addAction(QString::fromUtf8(caption));
        a->setShortcut(QKeySequence(key));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The window needs the action too, as the shortcut must work while the popup menu is
        // closed.
        addAction(a);
        connect(a, &QAction::triggered, this, run);
    };
    action("Číslo do schránky", "Ctrl+S", &TFTxtSezLst::CisloDoSchranky);
    action("Bod do schránky", "Ctrl+C", &TFTxtSezLst::BodDoSchranky);
    connect(Lst1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { Popup->popup(Lst1->viewport()->mapToGlobal(p)); });
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would stay on the old one.
    connect(Lst1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i, const QModelIndex&) {
                FActRow = i.isValid() ? i.row() : -1;
                if (CBxNajizdej->isChecked())
                    OznacVMape();
            });
    SetSez(nullptr);
    resize(420, 360);
    // Comes after resize, so that a stored placement replaces the default size.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), PlacementSection, {fpState, fpSize, fpLocation});
    }
}

TFTxtSezLst::~TFTxtSezLst() {
    Odpoj();
    platform::MessageBus().Unregister(FReceiver);
    // The child widgets are destroyed only after this body, by the base class. A signal from one
    // of them would then run a lambda on members already gone.
    for (QObject* part : findChildren<QObject*>())
        part->disconnect(this);
}

// The model reset drops the table's current row without a signal, so FActRow is cleared here by
// hand. The handle is kept beside the pointer because Odpoj may have to judge a list that is
// already freed.
void TFTxtSezLst::SetSez(TGdsTxtSez* s) {
    FGds = s;
    FHandle = s ? s->GdsHandle() : 0;
    FModel->SetList(s ? &s->Obj() : nullptr);
    FActRow = -1;
    setWindowTitle(s ? QString::fromStdString(platform::ExtractFileName(s->Obj().FileName())) : QString("???"));
}

void TFTxtSezLst::SelectRow(int32_t Index) {
    if (!FGds || Index < 0 || Index >= FGds->Obj().Count())
        return;
    const QModelIndex i = FModel->index(Index, 1);
    // Runs the currentRowChanged handler, which stores the row and marks the point if the box is
    // checked. Choosing the row that is already current emits nothing, so it isn't marked again.
    Lst1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Lst1->scrollTo(i);
}

// Enter in the number box starts the search; the key goes no further.
bool TFTxtSezLst::eventFilter(QObject* o, QEvent* e) {
    if (o == edCisBod && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::MessageBus().Post(FReceiver, GDM_TXTSEZHLEDEJ);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFTxtSezLst::Hledej() {
    const int32_t i = FGds ? FGds->Obj().FindCb(edCisBod->text().toStdString()) : -1;
    if (i < 0) {
        platform::Beep();
        return;
    }
    SelectRow(i);
    Lst1->setFocus();
}

// The chosen point becomes the main window's current point, which it marks and centres on.
void TFTxtSezLst::OznacVMape() {
    if (!FGds || FActRow < 0 || FActRow >= FGds->Obj().Count())
        return;
    const TTmpSezRec r = FGds->Obj().GetPoint(FActRow);
    TCisloBoduK cb;
    // The number is converted before the shared object is touched: one that can't be converted
    // shows its message and leaves the former marked point in place.
    try {
        cb.Kat = -1;
        cb.SetC4(StrToCisloBoduKey(r.cis.Str()));
    } catch (const std::exception& e) {
        if (ShellDialogsBound())
            ShellDialogs().ShowMessage(e.what());
        return;
    }
    TObjSelect& o = SezBodKZobrazeni();
    o = {};
    o.Source = FGds->GdsHandle();
    // The row index serves as the object's id; GDM_SELECTED brings such an id back and Zprava
    // turns it into a row again.
    o.Data.IDO4 = FActRow;
    o.Data.P[0] = FGds->DPToRef(r.XY);
    o.Data.P[1] = UndefDPoint;
    o.Data.KK.K_O = 8;
    o.Data.SetCbN(TCisloBoduKM::Of(cb));
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_MARKPOINT, 1);
}

void TFTxtSezLst::CisloDoSchranky() {
    if (FGds && FActRow >= 0 && FActRow < FGds->Obj().Count())
        QApplication::clipboard()->setText(
            QString::fromStdString(AnsiToUtf8(FGds->Obj().GetPoint(FActRow).cis.Str())));
}

void TFTxtSezLst::BodDoSchranky() {
    if (!FGds || FActRow < 0 || FActRow >= FGds->Obj().Count())
        return;
    const TTmpSezRec r = FGds->Obj().GetPoint(FActRow);
    // Y stands before X, as in the table. Number 12 at Y 100.5, X 200.25, Z 0 without a code gives
    // "12 100.500 200.250 0.000 ", with the last blank kept.
    QApplication::clipboard()->setText(QString::fromStdString(platform::Format(
        "%s %0.3f %0.3f %0.3f %s", {AnsiToUtf8(r.cis.Str()), r.XY.Y, r.XY.X, r.Z, KK(r)})));
}

void TFTxtSezLst::Zprava(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_SHOWELEMLIST:
        show();
        raise();
        break;
    case GDM_TXTSEZHLEDEJ:
        Hledej();
        break;
    case GDM_SELECTED:
        // The cast succeeds only if the sender stored exactly a const TObjSelect*; with another
        // type it yields null and the message is ignored. Selections from other lists fail the
        // handle test, and SelectRow checks the upper bound.
        if (const auto* o = std::any_cast<const TObjSelect*>(&m.LParam);
            o && *o && FGds && (*o)->Source == FGds->GdsHandle() && (*o)->Data.IDO4 >= 0)
            SelectRow(int32_t((*o)->Data.IDO4));
        break;
    default:
        break;
    }
}

// Reached from closeEvent, Close, Free and the destructor, whichever comes first. The flag is set
// before any message goes out, so a receiver that closes the window again in response returns at
// once.
void TFTxtSezLst::Odpoj() {
    if (FOdpojeno)
        return;
    FOdpojeno = true;
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, PlacementSection);
        f.UpdateFile();
    }
    // While the program ends the list may be gone before its window.
    TGdsTxtSez* g = FGds && GdsFromHandle(FHandle) == FGds ? FGds : nullptr;
    // While the main window is being destroyed it gets no messages; the unlinking below still
    // runs.
    if (!FormsCtx().MainFormDestroying) {
        platform::TMessageBus& bus = platform::MessageBus();
        // The marker goes now: a posted request would no longer find a list freed meanwhile.
        if (g && SezBodKZobrazeni().Source == FHandle) {
            // Sent while the shared object still names this list, and cleared only afterwards.
            bus.Send(bus.MainWindow(), GDM_MARKPOINT, 0);
            SezBodKZobrazeni() = TObjSelect{};
        }
        bus.Post(bus.MainWindow(), GDM_MARKPOINT, 0);
        // The cast fixes the type stored in the message: a receiver must ask for QWidget*, not for
        // this class.
        bus.Send(bus.MainWindow(), GDM_FORMCLOSED, 0, static_cast<QWidget*>(this));
    }
    // The list may meanwhile hold another window, whose link must stay.
    if (g && g->GridObj() == this)
        g->SetGridObj(nullptr); // this window is closing already
    FGds = nullptr;
    // Empties the table, so that a late repaint doesn't read the list.
    FModel->SetList(nullptr);
}

void TFTxtSezLst::closeEvent(QCloseEvent* e) {
    Odpoj();
    QWidget::closeEvent(e);
}

// The flag stops a nested call. close() then raises closeEvent, whose own Odpoj does nothing, and
// WA_DeleteOnClose deletes the window.
void TFTxtSezLst::Close() {
    if (FOdpojeno)
        return;
    Odpoj();
    close();
}

// Ends the window without a close event; deletion waits for the event loop, so methods of the
// window still on the call stack can return.
void TFTxtSezLst::Free() {
    Odpoj();
    hide();
    deleteLater();
}

void BindTxtSezLstWindow() {
    SetCreateTxtSezLst([](TGdsTxtSez& Gds) -> TGdsWindow* {
        auto* w = new TFTxtSezLst(TQtPlacementTarget::MainForm());
        w->SetSez(&Gds);
        w->show();
        // Posted, so the window is raised once the message is dispatched, after the creating call
        // has returned.
        platform::MessageBus().Post(w->Receiver(), GDM_SHOWELEMLIST);
        return w;
    });
}

} // namespace tarvo
