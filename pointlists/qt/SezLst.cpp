/*
 * Runs the tool window over one point list: a table with menus, a selection bar and a number box.
 * Menu commands leave through the RunCmd port; commands for the window come back over the message
 * bus into Zprava, which hands them to SezGridCmd and SezBatch, and these call the functions set
 * in SezLstPorts(). The window's active row and the list's own cursor are separate, so code that
 * reads the current record has to set the cursor first. Odpoj cuts the ties to the list once,
 * whichever way the window ends.
 */
#include "pointlists/qt/SezLst.h"

#include "display/DGData_S.h"
#include "foundation/DMemRec.h"
#include "foundation/DPomUtil.h" // ProgressList
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/SIGLIB_Transf.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "pointlists/SezWorkSour.h"
#include "pointlists/qt/AsctoSez.h" // RunAscToSez
#include "pointlists/qt/SezLstModel.h"
#include "pointlists/qt/SkcEditQt.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDrag>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace tarvo {

namespace {

constexpr uint32_t MsgRedrawAll = 1328;
constexpr uint32_t MsgEndCmd = 1332;
constexpr uint32_t MsgOknoZavreno = 1330; // to the main window: a tool window closed
// The list clipboard format: its presence enables pasting points into a writable list.
constexpr char ListClipFormat[] = "application/x-tarvo-lsezclipbrec";
constexpr int DefaultDpi = 96;
constexpr const char* PlacementSection = "SezLst\\"; // the window's placement in the settings file

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The cells of the active row framed in blue.
class TRamecRadku : public QStyledItemDelegate {
public:
    TRamecRadku(const TSezLstModel& m, QObject* parent) : QStyledItemDelegate(parent), FModel(m) {}
    // The row is read from the model at paint time, so a change of the active row needs only a
    // repaint. The frame is drawn after the cell, and moved in by 1 pixel so that the 2 pixel pen
    // stays inside it.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QStyledItemDelegate::paint(p, o, i);
        if (i.row() != FModel.ActRow)
            return;
        p->save();
        p->setPen(QPen(Qt::blue, 2));
        p->drawRect(o.rect.adjusted(1, 1, -1, -1));
        p->restore();
    }

private:
    const TSezLstModel& FModel;
};

// The design sample of the number box by the list's number kind.
const char* VzorCisla(uint8_t TypCis) {
    switch (TypCis) {
    case 2:
    case 3:
    case 5:
    case 7:
        return "999099999999";
    case 8:
        return "999999999999999";
    default:
        return "9999999999";
    }
}

// An integer payload of any width; 0 for another one.
int64_t CeleCislo(const std::any& a) {
    if (const auto* v = std::any_cast<int64_t>(&a))
        return *v;
    if (const auto* v = std::any_cast<int>(&a))
        return *v;
    return 0;
}

} // namespace

// The payload is the record index, a space and a random number drawn once per run of the program.
// Index 12 dragged from another running instance therefore gives different bytes, although the
// index is the same.
QByteArray SezLstDragData(int32_t Index) {
    static const quint64 znacka = QRandomGenerator::system()->generate64();
    return QByteArray::number(Index) + ' ' + QByteArray::number(znacka);
}

// The bytes only confirm the drag; the point itself is taken from the shared slot behind the
// DragBod port. If the drag carries index 12 and the slot has since been filled with index 15, the
// bytes differ and the result is null. The returned pointer leads into that slot, so its content
// changes with the next point offered.
const TDSezMsg* TazenyBodSeznamu(const QMimeData& Data, const TXyzObj0* List) {
    const TDSezMsg* bod = SezLstPorts().DragBod ? SezLstPorts().DragBod() : nullptr;
    if (!List || !bod || bod->Source != List || !Data.hasFormat(SezLstDragFormat))
        return nullptr;
    return Data.data(SezLstDragFormat) == SezLstDragData(bod->Index) ? bod : nullptr;
}

// One set of ports serves all list windows and is created on first use. A port may be empty, and
// calling an empty std::function throws, so test it before the call.
TSezLstPorts& SezLstPorts() {
    static TSezLstPorts p;
    return p;
}

// The service and batch commands that the main window hands to the list window.
bool TFsezLst::JeOknaPrikaz(uint16_t Cmd) {
    switch (Cmd) {
    case 36: case 37: case 46: case 47: case 48: case 50: case 51: case 52: case 60:
    case 76: case 105: case 149: case 196: case 199: case 212:
        return true;
    default:
        return false;
    }
}

namespace {

// The export window's page of an export command.
const char* ExportPage(uint16_t Cmd) {
    // The last branch takes every other number, so callers pass only 46, 47, 48 or 212.
    return Cmd == 46 ? "TxtOut" : Cmd == 47 ? "DgnOut" : Cmd == 48 ? "DbfOut" : "NewSez";
}

} // namespace

// Tells whether the command has something to run it at the moment: deletion, deselection and
// import have their code here, the others need their port to be set. It does not look at the list
// or at write access; CmdVisible and CmdEnabled do that.
bool TFsezLst::Provadi(uint16_t Cmd) {
    const TSezLstPorts& p = SezLstPorts();
    switch (Cmd) {
    case 50:
    case 51:
    case 52:
    case 40: // the coordinate import for a text file, another list, a dBASE table, a CSV file
    case 41:
    case 43:
    case 217:
        return true;
    case 36:
        return static_cast<bool>(p.Prehled);
    case 37:
        return static_cast<bool>(p.Vyber);
    case 46:
    case 47:
    case 48:
    case 212:
        // An export needs the function itself and also a page that the export side reports as
        // present.
        return p.Export && p.ExportStrana && p.ExportStrana(ExportPage(Cmd));
    case 60:
        return static_cast<bool>(p.Vlastnosti);
    case 76:
        return static_cast<bool>(p.Hledej);
    case 105:
        return static_cast<bool>(p.Transformace);
    case 149:
        return static_cast<bool>(p.Porovnani);
    case 196:
    case 199:
        return static_cast<bool>(p.Mistopisy);
    default:
        return false;
    }
}

TFsezLst::TFsezLst(QWidget* Owner) : QWidget(Owner, Qt::Tool) {
    setObjectName("SezLst");
    // Closing destroys the window, so a pointer to it must not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The handler captures this, so the destructor has to unregister it.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { Zprava(m); },
                                                platform::TOwnerGroup::MainForm);
    FModel = new TSezLstModel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    FMenuSluzby = bar->addMenu("&Služby");
    FMenuVstup = bar->addMenu("Vs&tup");
    FMenuVystup = bar->addMenu("&Výstup");
    FMenuDopocty = bar->addMenu("&Dopočty");

    auto* tools = new QToolBar(this);
    edCisBod = new TCisBodEdit(tools);
    edCisBod->setObjectName("edCisBod");
    tools->addWidget(edCisBod);
    FNajizdej = new QCheckBox("&Najížděj", tools);
    FNajizdej->setToolTip("Najíždet do grafiky klávesami");
    tools->addWidget(FNajizdej);
    const std::pair<const char*, const char*> legenda[] = {
        {"Vybrané body", nullptr},
        {"bod.pole", "Bodové pole"},
        {"bod NVF", "Bod z VFK - platný stav"},
        {"NVF-bud", "Bod z VFK - budoucí stav"},
        {"NVF-pol", "Bod z VFK - doplněna  poloha"},
        {"Obr<>Pol", nullptr}};
    const platform::TColor barvy[] = {SezLstBarvy::Vybrany,    SezLstBarvy::BodPole,   SezLstBarvy::NvfPlatny,
                                      SezLstBarvy::NvfBudouci, SezLstBarvy::NvfPoloha, SezLstBarvy::ObrPol};
    // The two arrays run in parallel: a new legend entry needs its colour at the same position.
    for (size_t i = 0; i < std::size(legenda); ++i) {
        auto* l = new QLabel(legenda[i].first, tools);
        const platform::TColor c = barvy[i];
        // Red sits in the lowest byte: 0x00C080 becomes rgb(128,192,0).
        l->setStyleSheet(QString("background-color: rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg(c >> 16));
        if (legenda[i].second)
            l->setToolTip(legenda[i].second);
        tools->addWidget(l);
    }
    layout->addWidget(tools);

    FSelBar = new QToolBar(this);
    FSelBar->setObjectName("SelBar");
    layout->addWidget(FSelBar);

    Lst1 = new QTableView(this);
    Lst1->setModel(FModel);
    Lst1->setItemDelegate(new TRamecRadku(*FModel, Lst1));
    Lst1->setSelectionMode(QAbstractItemView::SingleSelection);
    Lst1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lst1->verticalHeader()->hide();
    Lst1->verticalHeader()->setDefaultSectionSize(Lst1->fontMetrics().height() + 4);
    Lst1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Without tracking, the entered signal would come only with a button held, and MRow would not
    // follow the pointer.
    Lst1->setMouseTracking(true);
    layout->addWidget(Lst1);

    // Has to come before SetXYZ below, which already shows, hides and enables the actions by name
    // and writes into the selection counter.
    BuildMenus();
    connect(Lst1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { OtevriPopup(p); });
    connect(Lst1, &QAbstractItemView::entered, this, [this](const QModelIndex& i) { MRow = i.row(); });
    connect(Lst1, &QAbstractItemView::pressed, this, [this](const QModelIndex& i) {
        if (!(QApplication::mouseButtons() & Qt::LeftButton))
            return;
        if (TDSezMsg* d = SezLstPorts().DragBod ? SezLstPorts().DragBod() : nullptr)
            d->Index = -1;
        if (!FXYZ || i.row() >= FXYZ->Count())
            return;
        SetActRow(i.row());
        FXYZ->SetCurRec(FActRow);
        NabidniKTazeni();
        // With Najizdej on, the change of the current row does the marking; otherwise a press does
        // it here.
        if (!Najizdej())
            OznacVMape();
        // Only column 1 starts a drag. The message is posted, so this handler returns before the
        // drag begins its own loop.
        if (i.column() == 1)
            platform::MessageBus().Post(FReceiver, GDM_SEZDRAG);
    });
    // Catches moves by keyboard as well as by mouse. An invalid index means that no row is active,
    // which is kept as -1.
    connect(Lst1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i, const QModelIndex&) {
                SetActRow(i.isValid() ? i.row() : -1);
                if (Najizdej() && FXYZ && FActRow >= 0 && FActRow < FXYZ->Count()) {
                    FXYZ->SetCurRec(FActRow);
                    OznacVMape();
                }
            });
    connect(edCisBod, &QLineEdit::editingFinished, this, [this] {
        Nasel4 = false;
        // Posted, so the box finishes its own handling before Hledej changes its text and focus.
        platform::MessageBus().Post(FReceiver, GDM_SEZHLEDEJ);
    });
    edCisBod->Tag = 0; // Enter ends the editing, which posts the search
    connect(FNajizdej, &QCheckBox::clicked, this, [this] { platform::MessageBus().Post(FReceiver, GDM_SEZFOCUS); });
    // Puts the window into its state without a list: title, columns, commands and selection bar
    // are set by the same code as for a real list.
    SetXYZ(nullptr);
    resize(ScaledPx(494), 400);
    // Read after the default size is set, so that a saved placement wins. With no settings file
    // the default stays.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), PlacementSection, {fpState, fpSize, fpLocation});
    }
}

TFsezLst::~TFsezLst() {
    // Does nothing after a normal close; it matters when the window is deleted without one, for
    // instance by its owner.
    Odpoj();
    platform::MessageBus().Unregister(FReceiver);
    // The parts go after this half: what they signal on their way (a box losing the focus) no longer
    // reaches it.
    for (QObject* part : findChildren<QObject*>())
        part->disconnect(this);
}

// Sizes are given for 96 dpi: 494 on a screen with 144 dpi becomes 741. Without a screen the size
// stays as it is.
int32_t TFsezLst::ScaledPx(int px) const {
    const QScreen* s = screen();
    const double dpi = s ? s->logicalDotsPerInch() : DefaultDpi;
    return int32_t(std::lround(px * dpi / DefaultDpi));
}

// Uses find, because operator[] would add an empty entry for an unknown name; such a name gives
// null.
QAction* TFsezLst::Akce(const std::string& Name) const {
    const auto it = FAkce.find(Name);
    return it != FAkce.end() ? it->second : nullptr;
}

// Menus

QAction* TFsezLst::PrikazAkce(QMenu* Menu, uint16_t Cmd, const char* Caption) {
    TSezLstCmd info;
    const bool known = SezLstPorts().CmdInfo && SezLstPorts().CmdInfo(Cmd, info);
    auto* a = Menu->addAction(Q(Caption ? Caption : known ? info.Caption : std::to_string(Cmd)));
    a->setToolTip(Q(info.Hint));
    a->setData(int(Cmd));
    connect(a, &QAction::triggered, this, [Cmd] {
        if (SezLstPorts().RunCmd)
            SezLstPorts().RunCmd(Cmd);
    });
    FPrikazy.emplace(Cmd, a);
    return a;
}

QAction* TFsezLst::VlastniAkce(QMenu* Menu, const std::string& Name, const char* Caption, const char* Shortcut,
                               std::function<void()> Run) {
    auto* a = new QAction(Caption, this);
    a->setObjectName(Q(Name));
    if (Shortcut) {
        a->setShortcut(QKeySequence(Shortcut));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // A shortcut in this context works from the widget that holds the action and from its
        // children. The action is therefore added to the window itself, so the keys work while the
        // table has the focus, without the popup being open.
        addAction(a);
    }
    if (Menu)
        Menu->addAction(a);
    connect(a, &QAction::triggered, this, std::move(Run));
    // The name is the key for later changes of state, so it must be unique: a second action of the
    // same name would replace the first in the map.
    FAkce[Name] = a;
    return a;
}

void TFsezLst::BuildMenus() {
    for (uint16_t c : {36, 37, 38, 105, 149, 172})
        PrikazAkce(FMenuSluzby, c);
    FMenuSluzby->addSeparator();
    for (uint16_t c : {208, 214, 219, 284, 206, 256, 49, 254})
        PrikazAkce(FMenuSluzby, c);
    for (uint16_t c : {39, 40, 217, 290, 41, 42, 286, 43, 44, 101, 61, 211, 185})
        PrikazAkce(FMenuVstup, c);
    PrikazAkce(FMenuVystup, 46);
    // Hidden until RefreshCmds finds a list with second positions and both ports set. The
    // selection port receives GDM_SEZXLS and this window's receiver; when that message arrives,
    // Zprava calls TiskXls.
    VlastniAkce(FMenuVystup, "Xls", "Excel (XLS pro tisk)", nullptr, [this] {
        if (FXYZ && SezLstPorts().Vyber)
            SezLstPorts().Vyber(*FXYZ, *this, GDM_SEZXLS, Receiver());
    })->setVisible(false);
    for (uint16_t c : {47, 48, 212, 108})
        PrikazAkce(FMenuVystup, c);
    PrikazAkce(FMenuVystup, 196, "Místopisy PPBP")->setToolTip("Geodetické údaje o PPBP");
    for (uint16_t c : {199, 200, 246, 184})
        PrikazAkce(FMenuVystup, c);
    VlastniAkce(FMenuVystup, "JakoText", "Jako text do schránky", nullptr, [this] { JakoTextDoSchranky(); })
        ->setToolTip("Vloží vybrané body do schránky(textový tvar)");
    for (uint16_t c : {53, 54, 125, 55, 56, 57, 58, 59, 110, 39})
        PrikazAkce(FMenuDopocty, c);
    FMenuDopocty->addSeparator();
    PrikazAkce(FMenuDopocty, 86);

    const std::pair<const char*, const char*> kroky[] = {
        {"First", "První vybraný"}, {"Prior", "Předchozí vybraný"}, {"Next", "Další vybraný"}, {"Last", "Poslední vybraný"}};
    // The position in the table is the direction that KrokVyberu expects, so the order First,
    // Prior, Next, Last must stay.
    for (int k = 0; k < 4; ++k)
        VlastniAkce(nullptr, kroky[k].first, kroky[k].first, nullptr, [this, k] { KrokVyberu(k); })
            ->setToolTip(kroky[k].second);
    for (int k = 0; k < 4; ++k)
        FSelBar->addAction(FAkce[kroky[k].first]);
    FSelCount = new QLabel(FSelBar);
    FSelBar->addWidget(FSelCount);
    FSelBar->addAction(VlastniAkce(nullptr, "ClearSel", "ClearSel", nullptr, [this] { SezGridCmd(52); }));
    FAkce["ClearSel"]->setToolTip("Zruš výběr bodů");
    // The same action object as in the output menu, so both places share one state. That menu must
    // be built first: without 184 in the map, find would return its end.
    FSelBar->addAction(FPrikazy.find(184)->second);

    FPopup = new QMenu(this);
    VlastniAkce(FPopup, "VlozBod", "&Vlož bod", "Insert", [] {
        if (SezLstPorts().RunCmd)
            SezLstPorts().RunCmd(39);
    });
    VlastniAkce(FPopup, "OpravBod", "O&prav bod", "F3", [this] {
        // The popup sets its actions only when it opens, and the shortcut can come later, with
        // another row or list. The conditions are therefore tested again here.
        if (FActRow >= 0 && FZapisMozny && SezLstPorts().RunCmd)
            SezLstPorts().RunCmd(45);
    });
    VlastniAkce(FPopup, "KKpol", "&KKpol -> <- KKobr", "Ctrl+R", [] {})->setVisible(false);
    VlastniAkce(FPopup, "VyberAkt", "Vyber aktuální bod", "Ctrl+A", [this] {
        if (FXYZ && FActRow >= 0 && FActRow < FXYZ->Count()) {
            FXYZ->SetSelectRow(FActRow, !FXYZ->GetSelectRow(FActRow));
            Lst1->viewport()->update();
        }
    });
    VlastniAkce(FPopup, "ZmenaPolohyVFK", "Změna polohy bodu z VFK", nullptr, [] {});
    VlastniAkce(FPopup, "ObnovBod", "Obnov bod z databáze", nullptr, [] {});
    VlastniAkce(FPopup, "Precisluj", "Přečísluj bod", "Ctrl+C", [] {});
    VlastniAkce(FPopup, "OdstranBod", "&Odstraň bod", "Delete", [this] { SezBatch(50); });
    VlastniAkce(FPopup, "OdstranVybrane", "O&dstraň vybrané body", nullptr, [this] { SezBatch(51); });
    VlastniAkce(FPopup, "UpravVysku", "Uprav výšku bodu", "Ctrl+Z", [] {});
    VlastniAkce(FPopup, "UpravPoznamku", "&Upravit poznámku", "Ctrl+X", [] {});
    VlastniAkce(FPopup, "VyberBody", "Vyber &body", "Ctrl+V", [this] { SezGridCmd(37); });
    VlastniAkce(FPopup, "ZrusVyber", "&Zruš výběr bodů", nullptr, [this] { SezGridCmd(52); });
    VlastniAkce(FPopup, "HledejBod", "&Hledej bod", "Ctrl+H", [this] { SezGridCmd(76); });
    VlastniAkce(FPopup, "CisloDoSchranky", "Číslo do schránky", "Ctrl+S", [this] {
        if (!FXYZ || FActRow < 0 || FActRow >= FXYZ->Count())
            return;
        // ActBod shows the record under the list's cursor, so the cursor is moved to the active
        // row before it is read.
        FXYZ->SetCurRec(FActRow);
        QApplication::clipboard()->setText(Q(FXYZ->TiskCisBod(FXYZ->XYZData()->ActBod->FBod().CbN)));
    })->setVisible(false);
    FPopup->addSeparator();
    VlastniAkce(FPopup, "Vlastnosti", "&Vlastnosti", nullptr, [this] { SezGridCmd(60); });
}

// The list

void TFsezLst::SetXYZ(TXyzObj0* Value) {
    if (FXYZ && FXYZ != Value)
        FXYZ->OnChangeSelCount = nullptr;
    FZapisMozny = Je_QYD = false;
    FXYZ = Value;
    FModel->SetList(Value, Value ? Value->DesMist : 2);
    const bool polohy = FModel->SPolohou();
    const bool m15 = Value && Value->SezTyp() == ss_qy15;
    // A width of 0 means a column that this kind of list does not show, so it is hidden rather
    // than resized.
    const auto sirky = SezLstSirky(polohy, m15);
    for (int c = 0; c < TSezLstModel::ColCount; ++c) {
        Lst1->setColumnHidden(c, sirky[size_t(c)] == 0);
        if (sirky[size_t(c)] > 0)
            Lst1->setColumnWidth(c, ScaledPx(sirky[size_t(c)]));
    }
    if (Value) {
        DesM = Value->DesMist;
        // Set before the selection is cleared, so a change of the count that the list reports
        // already reaches this window.
        Value->OnChangeSelCount = [this](TXyzObj0*, int32_t n) { ZmenaVyberu(n); };
        Value->DeSelectAll();
        FZapisMozny = !Value->ReadOnly();
        InitCisBodEdit(*Value, *edCisBod, 0, "");
        edCisBod->setFixedWidth(edCisBod->fontMetrics().horizontalAdvance(VzorCisla(Value->TypCis())) + 12);
        Je_QYD = Value->PracKresba() != nullptr;
        // The base width is 494 with one position, 672 with two and 690 with two in an ss_qy15
        // list, all scaled to the screen. The height stays as it is.
        resize(ScaledPx(polohy ? (m15 ? 690 : 672) : 494), height());
        // Sent, not posted: Zprava refreshes the model and the commands before the next line runs.
        platform::MessageBus().Send(FReceiver, GDM_SEZCHANGE, 1, Value);
    }
    ZmenaVyberu(Value ? Value->SelCount() : 0);
    NastavTitulek();
    // A newly attached list has no active row until one is picked or found.
    FActRow = FModel->ActRow = -1;
    platform::MessageBus().PostToAllForms(MsgSezPreh, 0, Value);
}

void TFsezLst::NastavTitulek() {
    if (!FXYZ) {
        setWindowTitle("Soubor uzavřen");
        return;
    }
    const std::string jm = platform::ChangeFileExt(platform::ExtractFileName(FXYZ->FileName()), "");
    std::string lok = FXYZ->FLokalita; // blank-padded in the file
    // For "AB  " the last other character is at 1, so the text is cut from 2. For a blank text
    // find_last_not_of gives npos, npos + 1 wraps to 0 and the whole text goes.
    lok.erase(lok.find_last_not_of(' ') + 1);
    setWindowTitle(Q(platform::Format("%s - %d bodů", {jm + " [" + lok + "]", FXYZ->Count()})));
}

// Keeps the window's row and the model's copy equal, so the row should be changed only through
// here. The list's cursor is not moved.
void TFsezLst::SetActRow(int32_t Row) {
    FActRow = Row;
    FModel->ActRow = Row;
    Lst1->viewport()->update();
}

bool TFsezLst::Najizdej() const {
    return FNajizdej->isChecked();
}

// Commands

bool TFsezLst::CmdVisible(uint16_t Cmd) const {
    const bool w = FZapisMozny;
    const bool neprazdny = FXYZ && FXYZ->Count() > 0;
    const bool vyber = FXYZ && FXYZ->SelCount() > 0;
    switch (Cmd) {
    case 38:
    case 39:
    case 40:
    case 41:
    case 149:
    case 172:
        return w;
    case 105:
        return w && !Je_QYD;
    case 45:
    case 50:
        return w && neprazdny;
    case 37:
        return neprazdny;
    case 52:
        return vyber;
    case 51:
        return w && vyber;
    case 254:
        return FModel->SPolohou();
    default:
        return true;
    }
}

// Stricter than CmdVisible: a list must be attached and CmdInfo must report the command as built.
// Commands 50, 51 and 52 are exempt from the second condition, as this window carries them out
// itself.
bool TFsezLst::CmdEnabled(uint16_t Cmd) const {
    if (!FXYZ || !CmdVisible(Cmd))
        return false;
    TSezLstCmd info;
    const bool built = SezLstPorts().CmdInfo && SezLstPorts().CmdInfo(Cmd, info) && info.Built;
    if (!built && Cmd != 50 && Cmd != 51 && Cmd != 52)
        return false;
    const bool vyber = FXYZ->SelCount() > 0;
    switch (Cmd) {
    case 185: {
        // The clipboard is examined only when the commands are refreshed; activating the window
        // does that, so a copy made elsewhere is noticed on return.
        const QMimeData* m = QApplication::clipboard()->mimeData();
        return FZapisMozny && m && m->hasFormat(ListClipFormat);
    }
    case 184:
        return vyber;
    case 49:
    case 208:
    case 214:
    case 256:
    case 254:
        return FZapisMozny && vyber;
    case 206:
    case 219:
        return FZapisMozny && vyber && Je_QYD;
    default:
        // A command of this window also needs its port. Command 36 with an empty Prehled port
        // passes CmdVisible but is disabled here, while a built command outside the set is
        // enabled.
        return !JeOknaPrikaz(Cmd) || Provadi(Cmd);
    }
}

// The states are a snapshot of list, selection, ports and clipboard, so call this after a change
// of any of them.
void TFsezLst::RefreshCmds() {
    FMenuVstup->menuAction()->setVisible(FZapisMozny);
    FMenuDopocty->menuAction()->setVisible(FZapisMozny);
    for (auto& [cmd, a] : FPrikazy) {
        a->setVisible(CmdVisible(cmd));
        a->setEnabled(CmdEnabled(cmd));
    }
    const bool vyber = FXYZ && FXYZ->SelCount() > 0;
    FAkce["JakoText"]->setEnabled(vyber);
    FAkce["Xls"]->setVisible(FModel->SPolohou() && SezLstPorts().TiskXls && SezLstPorts().Vyber);
    FAkce["ZrusVyber"]->setVisible(vyber);
    FAkce["OdstranVybrane"]->setVisible(vyber && FZapisMozny);
}

// The attached list calls this through OnChangeSelCount, and SetXYZ calls it directly. The repaint
// is needed because the colours of selected rows change without any change of the model.
void TFsezLst::ZmenaVyberu(int32_t Count) {
    FSelBar->setVisible(Count > 0);
    FSelCount->setText(Q(platform::Format("(%d)", {Count})));
    FAkce["ClearSel"]->setVisible(Count > 0);
    RefreshCmds();
    Lst1->viewport()->update();
}

// Actions for a single point are hidden first and shown again only when the click falls on the
// active row, so none of them stays visible from the previous opening. The position is in viewport
// coordinates, as both indexAt and mapToGlobal expect here.
void TFsezLst::OtevriPopup(const QPoint& At) {
    const QModelIndex i = Lst1->indexAt(At);
    const bool w = FZapisMozny;
    const bool neprazdny = FXYZ && FXYZ->Count() > 0;
    const bool naAktivnim = neprazdny && i.isValid() && i.row() == FActRow;
    for (const char* jm : {"Precisluj", "OdstranBod", "OpravBod", "ObnovBod", "ZmenaPolohyVFK", "UpravVysku",
                           "UpravPoznamku", "CisloDoSchranky"})
        FAkce[jm]->setVisible(false);
    FAkce["VlozBod"]->setVisible(w);
    for (const char* jm : {"HledejBod", "VyberBody", "VyberAkt"})
        FAkce[jm]->setVisible(neprazdny);
    if (naAktivnim) {
        if (FXYZ->CurRec() != FActRow) {
            // The list's cursor may have moved since the row became active; b below is a reference
            // to the record under the cursor.
            FXYZ->SetCurRec(FActRow);
            NabidniKTazeni();
        }
        const TDSezRec_2& b = FXYZ->XYZData()->ActBod->FBod();
        FAkce["CisloDoSchranky"]->setVisible(true);
        if (w) {
            for (const char* jm : {"Precisluj", "OdstranBod", "OpravBod", "UpravVysku"})
                FAkce[jm]->setVisible(true);
            FAkce["UpravPoznamku"]->setVisible(FXYZ->XYZData()->SezPozn && FXYZ->XYZData()->SezPozn->HasFile());
            // Bit 4096 of the state excludes editing: 4097 has it and disables the action, 4095
            // does not. The same bit is a condition for showing ZmenaPolohyVFK.
            FAkce["OpravBod"]->setEnabled(!(b.BStatS & 4096));
            // A point with a nonzero Ngraf cannot be deleted from the popup.
            FAkce["OdstranBod"]->setEnabled(b.Ngraf == 0);
            FAkce["ZmenaPolohyVFK"]->setVisible(FModel->SPolohou() && (b.BStatS & 4096));
        }
    }
    FAkce["VyberBody"]->setEnabled(Provadi(37));
    FAkce["HledejBod"]->setEnabled(Provadi(76));
    FAkce["Vlastnosti"]->setEnabled(Provadi(60));
    FPopup->popup(Lst1->viewport()->mapToGlobal(At));
}

// Carries out commands that open a window or change only the selection. They come from the popup,
// the selection bar and GDM_SEZGRIDCMD, so the ports are tested here again, whatever state the
// menus show.
void TFsezLst::SezGridCmd(uint16_t Cmd) {
    if (!FXYZ)
        return;
    TSezLstPorts& p = SezLstPorts();
    TXyzObj0& l = *FXYZ;
    switch (Cmd) {
    case 36:
        if (p.Prehled)
            p.Prehled(l, *this);
        break;
    case 37:
        if (p.Vyber)
            p.Vyber(l, *this, 0, Receiver());
        break;
    case 46:
    case 47:
    case 48:
    case 212:
        // Provadi has checked both the Export port and the page, so the call needs no further
        // test.
        if (Provadi(Cmd))
            p.Export(l, ExportPage(Cmd));
        break;
    case 52:
        l.DeSelectAll();
        RefreshCmds();
        Lst1->viewport()->update();
        break;
    case 60:
        if (p.Vlastnosti)
            p.Vlastnosti(l, *this);
        break;
    case 76:
        if (p.Hledej)
            p.Hledej(l, *this);
        break;
    case 105:
        // Also from the main window's commands: only for a list its points can be written to.
        if (p.Transformace && CmdEnabled(105))
            p.Transformace(l);
        break;
    case 149:
        if (p.Porovnani)
            p.Porovnani(l, *this);
        break;
    case 196:
    case 199:
        if (p.Mistopisy) {
            // Sent, so the main window has handled the end of its command before the port is
            // called. The flag below tells 196 from 199.
            platform::MessageBus().Send(platform::MessageBus().MainWindow(), MsgEndCmd);
            p.Mistopisy(l, Cmd == 196);
        }
        break;
    default:
        break;
    }
}

// Carries out the commands that change the list's points, and so requires a writable list. The
// shared ending brings the table, active row, title and commands into line with the new count.
void TFsezLst::SezBatch(uint16_t Cmd) {
    if (!FXYZ || !FZapisMozny)
        return;
    TXyzObj0& l = *FXYZ;
    if (Cmd == 50) {
        if (FActRow < 0 || FActRow >= l.Count())
            return;
        // SezToObjIdent describes the record under the cursor, so the cursor has to stand on the
        // active row before the identification is taken and deleted.
        l.SetCurRec(FActRow);
        TObjSelect oi = l.SezToObjIdent();
        l.GseDel1(oi);
        l.DeSelectAll();
    } else if (Cmd == 51) {
        l.DeleteVybrane();
    } else if (const int32_t kind = Cmd == 40 ? 0 : Cmd == 43 ? 1 : Cmd == 41 ? 2 : Cmd == 217 ? 4 : -1; kind >= 0) {
        // The import kinds are 0 for command 40, 1 for 43, 2 for 41 and 4 for 217. Any other
        // command gives -1 and returns without a refresh.
        RunAscToSez(l, kind);
    } else {
        return;
    }
    FModel->Refresh();
    // Deleting the last of 10 rows leaves row 9 active with 9 records, so the row becomes 8. An
    // emptied list gives -1, no active row.
    SetActRow(std::min(FActRow, l.Count() - 1));
    NastavTitulek();
    RefreshCmds();
}

// Finding points

bool TFsezLst::FindBod(const TCisloBoduKM& Cb) {
    if (!FXYZ || !FXYZ->GetBod(Cb))
        return false;
    SetToBodInd();
    edCisBod->setText(Q(FXYZ->TiskCisBod(Cb)));
    return true;
}

bool TFsezLst::FindNearest(TCisloBoduKM* Cb) {
    if (!FXYZ || !Cb || !FXYZ->GetNearestBod(*Cb))
        return false;
    SetToBodInd();
    // The box shows the number of the point found, which may differ from the one asked for.
    edCisBod->setText(Q(FXYZ->TiskCisBod(FXYZ->XYZData()->ActBod->FBod().CbN)));
    return true;
}

// Works in the opposite direction to most of the window: the list's cursor is the source and the
// active row follows it. Call it only after the cursor has been placed.
void TFsezLst::SetToBodInd() {
    if (!FXYZ)
        return;
    SetActRow(FXYZ->CurRec());
    NabidniKTazeni();
    const QModelIndex i = FModel->index(FActRow, 1);
    Lst1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    raise();
    Lst1->scrollTo(i);
    if (Najizdej())
        OznacVMape();
}

void TFsezLst::Hledej() {
    // The messages and focus changes below can ask for another search while this one runs; the
    // flag drops such a request.
    if (FJeHledam || !FXYZ)
        return;
    FJeHledam = true;
    TXyzObj0& l = *FXYZ;
    TCisloBoduKM cb;
    // The result decides the rest: -1 announces GDM_SEZSKUPINA to all windows and restarts the box
    // at "1", 0 rewrites the number in the list's form and looks for the nearest point, 4 does
    // nothing, and other values return the focus to the box of a visible window.
    const int32_t r = l.StrToCb(cb, edCisBod->Text(), false);
    if (r == -1) {
        NastavTitulek();
        platform::MessageBus().SendToAllForms(GDM_SEZSKUPINA, 0, FXYZ);
        edCisBod->setText("1");
        edCisBod->setFocus();
    } else if (r == 0) {
        edCisBod->setText(Q(l.TiskCisBod(cb)));
        Nasel4 = FindNearest(&cb);
    } else if (r != 4 && isVisible()) {
        edCisBod->setFocus();
    }
    FJeHledam = false;
}

// Looks for a selected row from the active one, without wrapping round; when there is none,
// nothing moves.
void TFsezLst::KrokVyberu(int Kam) {
    if (!FXYZ)
        return;
    TXyzObj0& l = *FXYZ;
    const int32_t n = l.Count();
    int32_t found = -1;
    switch (Kam) {
    case 0:
        for (int32_t i = 0; i < n && found < 0; ++i)
            found = l.GetSelectRow(i) ? i : -1;
        break;
    case 1:
        // The row is limited by the count: with row 12 active and only 5 records left, the search
        // starts at 4. With no active row it starts at -2 and ends at once.
        for (int32_t i = std::min(FActRow, n) - 1; i >= 0 && found < 0; --i)
            found = l.GetSelectRow(i) ? i : -1;
        break;
    case 2:
        // With no active row this starts at 0, so Next then acts like First.
        for (int32_t i = FActRow + 1; i < n && found < 0; ++i)
            found = l.GetSelectRow(i) ? i : -1;
        break;
    default:
        for (int32_t i = n - 1; i >= 0 && found < 0; --i)
            found = l.GetSelectRow(i) ? i : -1;
        break;
    }
    if (found < 0)
        return;
    l.SetCurRec(found);
    SetToBodInd();
}

// The map and dragging

void TFsezLst::NabidniKTazeni() {
    if (!FXYZ || FXYZ->Eof())
        return;
    DragBod.Source = FXYZ;
    DragBod.Bod = FXYZ->XYZData()->ActBod->FBod();
    DragBod.Index = FXYZ->DIndex();
    if (TDSezMsg* d = SezLstPorts().DragBod ? SezLstPorts().DragBod() : nullptr)
        *d = DragBod;
}

// The point goes into a shared variable and the message says only that there is one, so the
// variable must be complete before the message is sent.
void TFsezLst::OznacVMape() {
    if (!FXYZ || FXYZ->Eof())
        return;
    TObjSelect& o = SezBodKZobrazeni();
    o = FXYZ->SezToObjIdent();
    if (const TGDSourceS* g = FXYZ->SezGds()) {
        // With a graphic source both points are converted by its DPToRef before they are passed
        // on; without one they stay in the list's coordinates.
        o.Data.P[0] = g->DPToRef(o.Data.P[0]);
        o.Data.P[1] = g->DPToRef(o.Data.P[1]);
    }
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_MARKPOINT, 1);
}

// Copies and transformation

void TFsezLst::JakoTextDoSchranky() {
    if (!FXYZ || FXYZ->SelCount() == 0)
        return;
    TXyzObj0& l = *FXYZ;
    std::string text;
    {
        TBezZmen bezZmen(l); // Format writes "." whatever the user's locale
        const TXyzActPoint& a = *l.XYZData()->ActBod;
        const bool poznamky = l.XYZData()->SezPozn && l.XYZData()->SezPozn->HasFile();
        const int d = DesM;
        int32_t zbyva = l.SelCount();
        // Counting down the selected records ends the pass at the last of them: with 3 selected,
        // nothing after the third is read.
        for (l.First(); !l.Eof() && zbyva > 0; l.Next()) {
            if (!l.GetSelectRow(l.CurRec()))
                continue;
            --zbyva;
            const TDSezRec_2& b = a.FBod();
            // The second position is used only if the list has it, it is set and its code is above
            // 0. Height and code then come from the same position, so one line does not mix the
            // two.
            const bool poloha = l.JeXY_2() && !JeNullDP(b.XYpol) && b.KK.K_P > 0;
            const TDPoint p = poloha ? b.XYpol : b.XY;
            const double z = poloha ? (b.Zpol == UndefCoord ? 0 : b.Zpol) : b.Z;
            // Each "*" takes the decimals from the argument before its value. With DesM 2 a line
            // may read "15 100.00 200.50 0.00 3": number, Y, X, height, code.
            text += platform::Format("%s%s%0.*f%s%0.*f%s%0.*f%s%d",
                                     {l.TiskCisBod(b.CbN), " ", d, p.Y, " ", d, p.X, " ", d, z, " ",
                                      int{poloha ? b.KK.K_P : b.KK.K_O}});
            if (poznamky && !a.FPoznamka.empty())
                text += " " + a.FPoznamka;
            text += "\r\n";
        }
    }
    QApplication::clipboard()->setText(Q(text));
}

void TFsezLst::TransformujVybrane() {
    if (!FXYZ || !FXYZ->SezGds())
        return;
    TXyzObj0& l = *FXYZ;
    // A list attached for reading keeps its points: say so rather than seem to have moved them.
    if (l.ReadOnly()) {
        if (SezUi().ShowMessageCentred)
            SezUi().ShowMessageCentred("Seznam souřadnic je otevřen jen pro čtení");
        return;
    }
    // The key is taken once, before the loop, so all points are moved by the same transformation.
    const T2DTransf tr = l.SezGds()->PomTrKlic();
    std::unique_ptr<TMemRec> chyby;
    {
        TBezZmen bezZmen(l);
        auto& progress = ProgressList();
        const int32_t celkem = l.SelCount();
        progress.Start("Transformace seznamu", celkem, "");
        // Its destructor runs on an exception too, so the progress is stopped and the list loaded
        // again even after an interrupted pass. Being declared after bezZmen, it runs first, while
        // bezZmen still exists. Errors are swallowed, because an exception leaving a destructor
        // would end the program.
        struct TKonec {
            TXyzObj0& L;
            std::unique_ptr<TMemRec>& Chyby;
            ~TKonec() {
                ProgressList().Stop(-1);
                try {
                    L.LoadSezObj(Chyby);
                } catch (...) {
                }
            }
        } konec{l, chyby};
        int32_t hotovo = 0, nahlaseno = 0;
        // The progress pumps, and a repaint of this window moves the list's cursor: each step sets it again.
        for (int32_t i = 0; i < l.Count() && hotovo < celkem; ++i) {
            if (!l.NaVybranem(i))
                continue;
            // A copy is changed and written back by RewriteBod. Only XY is transformed; heights
            // and the second position keep their values.
            TDSezRec_2 b = l.XYZData()->ActBod->FBod();
            b.XY = TransformDP(tr, TDPoint{b.XY});
            l.RewriteBod(b, nullptr);
            ++hotovo;
            const int32_t procent = celkem ? hotovo * 100 / celkem : 100;
            // Progress is reported after a growth of at least 10 percent: with 250 points first at
            // the 25th, then at the 50th.
            if (procent - nahlaseno > 9) {
                nahlaseno = procent;
                progress.SetHotovo(hotovo);
            }
        }
    }
    chyby.reset();
    FModel->Refresh();
    // Posted, so the redraw comes after this method has returned.
    platform::MessageBus().Post(platform::MessageBus().MainWindow(), MsgRedrawAll);
}

// Messages

void TFsezLst::Zprava(platform::TMessage& m) {
    // A message may name the list either by its own pointer or by its graphic source. The payload
    // must have exactly one of these two types, and a null source does not match even when the
    // list has none.
    auto jeMujSeznam = [this](const std::any& a) {
        if (!FXYZ)
            return false;
        if (const auto* l = std::any_cast<TXyzObj0*>(&a))
            return *l == FXYZ;
        if (const auto* g = std::any_cast<TGDSource*>(&a))
            return *g && *g == static_cast<TGDSource*>(FXYZ->SezGds());
        return false;
    };
    switch (m.Msg) {
    case GDM_SEZGRIDCMD:
        SezGridCmd(static_cast<uint16_t>(m.WParam));
        break;
    case GDM_SEZGRIDBATCH:
        SezBatch(static_cast<uint16_t>(m.WParam));
        break;
    case GDM_SEZFONT:
        if (const auto* f = std::any_cast<QFont>(&m.LParam))
            Lst1->setFont(*f);
        break;
    case GDM_SEZCHANGE:
        // While control is switched off, changes are dropped and not remembered. Switching it on
        // only sets the flag, so a new GDM_SEZCHANGE is needed to show what changed meanwhile.
        if (FEnableCtrl && jeMujSeznam(m.LParam)) {
            FModel->Refresh();
            RefreshCmds();
            if (m.WParam != 0)
                NastavTitulek();
        }
        break;
    case GDM_SEZENABLE:
        FEnableCtrl = m.WParam != 0;
        break;
    case GDM_MARKPOINT:
        // Follows a mark only when the marked object comes from this list's own source, as several
        // lists may be open.
        if (m.WParam != 0 && FXYZ && FXYZ->SezGds() && SezBodKZobrazeni().Source == FXYZ->SezGds()->GdsHandle())
            FindBod(SezBodKZobrazeni().Data.cbN());
        break;
    case GDM_SEZFIND:
        if (isVisible())
            if (auto* const* cb = std::any_cast<TCisloBoduKM*>(&m.LParam))
                m.Result = FindNearest(*cb) ? 1 : 0;
        break;
    case GDM_SEZSHOWPOINT:
        if (isVisible() && FXYZ && FXYZ->SezGds())
            if (const auto* o = std::any_cast<const TObjSelect*>(&m.LParam);
                o && *o && (*o)->Source == FXYZ->SezGds()->GdsHandle() && FindBod((*o)->Data.cbN()))
                Lst1->setFocus();
        break;
    case GDM_GDSCLOSED:
        if (jeMujSeznam(m.LParam))
            close();
        break;
    case GDM_SEZTRANSF:
        // The payload chooses the step: 1 transforms the selected points, 2 lets the export go on.
        if (CeleCislo(m.LParam) == 1)
            TransformujVybrane();
        else if (CeleCislo(m.LParam) == 2 && SezLstPorts().ExportPokracuj)
            SezLstPorts().ExportPokracuj();
        break;
    case GDM_SEZXLS:
        if (FXYZ && SezLstPorts().TiskXls)
            SezLstPorts().TiskXls(*FXYZ);
        break;
    case GDM_SEZCBENTER:
    case GDM_SEZHLEDEJ:
        Hledej();
        break;
    case GDM_SEZFOCUS:
        Lst1->setFocus();
        break;
    case GDM_SEZDRAG:
        // The window's own copy is used, so the index is that of the point last offered here. The
        // drag data holds only the index and the marker of this run.
        if (DragBod.Index >= 0) {
            auto* drag = new QDrag(this);
            auto* data = new QMimeData;
            data->setData(SezLstDragFormat, SezLstDragData(DragBod.Index));
            drag->setMimeData(data);
            ExecDrag(*drag, Qt::CopyAction);
        }
        break;
    default:
        break;
    }
}

// Lifecycle

bool TFsezLst::event(QEvent* e) {
    // Other windows may have moved the list's cursor meanwhile, so activation sets it back to the
    // active row and offers that point for dragging again. The other windows then learn which list
    // is current.
    if (e->type() == QEvent::WindowActivate && FXYZ) {
        RefreshCmds();
        FXYZ->NastavDelCisla();
        if (FActRow >= 0 && FActRow < FXYZ->Count()) {
            FXYZ->SetCurRec(FActRow);
            NabidniKTazeni();
        }
        platform::MessageBus().PostToAllForms(MsgSezPreh, 0, FXYZ);
    }
    return QWidget::event(e);
}

void TFsezLst::showEvent(QShowEvent* e) {
    if (isMinimized())
        showNormal();
    QWidget::showEvent(e);
}

// Reached from closeEvent, Close, Free and the destructor; the flag lets only the first call
// through. The placement is saved first and the list let go last, because the steps between still
// need it.
void TFsezLst::Odpoj() {
    if (FOdpojeno)
        return;
    FOdpojeno = true;
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, PlacementSection);
        f.UpdateFile();
    }
    TGDSourceS* g = FXYZ ? FXYZ->SezGds() : nullptr;
    // While the program ends only the two links go: the other windows are going too.
    if (!(SezObjHooks().AppDestroying && SezObjHooks().AppDestroying())) {
        platform::TMessageBus& bus = platform::MessageBus();
        if (g && SezBodKZobrazeni().Source == g->GdsHandle()) {
            // Sent while the shared variable still holds the point, so the main window can find
            // what to unmark; only then is it cleared.
            bus.Send(bus.MainWindow(), GDM_MARKPOINT, 0);
            SezBodKZobrazeni() = TObjSelect{};
        }
        // The cast gives the payload the type TXyzObj0*. A bare nullptr would be stored as another
        // type, and a receiver asking for the pointer would not find it.
        bus.PostToAllForms(MsgSezPreh, 0, static_cast<TXyzObj0*>(nullptr));
        bus.Post(bus.MainWindow(), GDM_MARKPOINT, 0);
        // The main window arranges its map windows again, as after any closed tool window.
        if (g)
            bus.Send(bus.MainWindow(), MsgOknoZavreno, 0, static_cast<QWidget*>(this));
        FocusMainFormLater(this);
    }
    if (FXYZ)
        FXYZ->OnChangeSelCount = nullptr;
    // The source may already be tied to another window, whose link must stay.
    if (g && g->GridObj() == this)
        g->SetGridObj(nullptr); // this window is closing already
    FXYZ = nullptr;
    // The model gives up the list as well, so a repaint before the window is gone does not read
    // its records.
    FModel->SetList(nullptr, DesM);
}

void TFsezLst::closeEvent(QCloseEvent* e) {
    Odpoj();
    QWidget::closeEvent(e);
}

// Detaches before closing; the closeEvent that follows calls Odpoj again, which returns at once.
void TFsezLst::Close() {
    if (FOdpojeno)
        return; // closing already
    Odpoj();
    close();
}

void TFsezLst::Free() {
    Odpoj();
    hide();
    // Deferred deletion lets calls still running in this window return first; it is hidden and
    // detached at once.
    deleteLater();
}

// Binding

void BindSezLstWindow() {
    SetCreateFsezLst([](TGdsXyzList* List) -> TGdsWindow* {
        auto* l = dynamic_cast<TXyzObj0*>(List);
        // A list of another class gets no window, and the caller receives null.
        if (!l)
            return nullptr;
        auto* w = new TFsezLst(SezLstPorts().Owner ? SezLstPorts().Owner() : nullptr);
        // The list is attached before the window is shown, so it appears with its final columns
        // and title.
        w->SetXYZ(l);
        w->show();
        return w;
    });
    SezObjHooks().GridReceiver = [](const TGDSource& g) -> platform::TReceiverId {
        const auto* w = dynamic_cast<const TFsezLst*>(g.GridObj());
        // 0 stands for no receiver, when the source has no window or one of another class.
        return w ? w->Receiver() : 0;
    };
}

} // namespace tarvo
