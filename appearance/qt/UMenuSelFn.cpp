/*
 * Shows the drawing functions of the bound store's project list in three lists under one resizable
 * header. A click or Enter is not handled on the spot: it is posted to the window's own receiver,
 * and HandleMessage passes it to Choose, which gives the function to the running tool or starts it
 * through the project list. ActRow holds an index in the project list, not a row of a list, and
 * ShowMarks and RefreshPanel draw from it. Store and count must be set before an index means
 * anything: SetRepos binds the store, Fill or InitMenuFastFn sets Nacteno.
 */
#include "appearance/qt/UMenuSelFn.h"

#include "appearance/pickers/MujHint.h"
#include "appearance/qt/FnMark.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/qt/QtForms.h"      // ReadWindowPlacement
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/commands/UActLst_Rows.h" // CmdNo
#include "store/DWorkObj_FastFn.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/VlozXXX_.h" // GDM_TOOLCLOSED
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD, GDM_EDITOPENED

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>

#include <cmath>

namespace tarvo {

namespace {

// The running command's tool when it takes the project function itself.
TProjektChoiceWindow* RunningChoiceTool() {
    // Null when there is no main object, the command has no row or window class, or the window
    // found does not implement TProjektChoiceWindow. Callers then treat the command as one that
    // takes no function directly.
    const TMainPom* pom = MainPomPtr();
    const TCmdRow* row = pom ? CmdRow(pom->Cmd) : nullptr;
    return row && row->Win.Class != TWinClass::None
               ? dynamic_cast<TProjektChoiceWindow*>(ShellWindows().Find(row->Win.Class))
               : nullptr;
}

using platform::MessageBus;

// The flag lies above the low byte, which carries the column, so both travel in one number: a
// repeated choice in column 1 goes as 0x101, and Choose takes it apart into the flag and 1.
constexpr int64_t RepeatedChoice = 0x100; // a choice posted again after its command was started
constexpr const char* MenuStorage = "Proj_krlU";
constexpr int HintRole = Qt::UserRole + 1; // the row's "%s Tc=%d Sc=%d Ba=%d"
// Three defaults make 9999 of 10000; the missing part does no harm, because LayoutLists gives the
// last column whatever width remains.
constexpr int32_t DefaultShare = 3333;     // of 10000

} // namespace

TFMenuFastFn::TFMenuFastFn() {
    setObjectName("FMenuFastFn");
    setWindowTitle("Projekt XXX");
    setWindowFlags(Qt::Tool);
    setMinimumSize(187, 160);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    const char* const heads[] = {"Linie", "Značky", "Popisy"};
    const char* const names[] = {"VLbLine", "VlbZnacky", "VlbPopisy"};
    const char* const popup[] = {"Vyloučit funkci", "Posunout nahoru", "Posunout dolů", "Přidat funkci"};
    auto* heading = new QStandardItemModel(0, 3, this);
    heading->setHorizontalHeaderLabels({heads[0], QString::fromUtf8(heads[1]), heads[2]});
    Hdr = new QHeaderView(Qt::Horizontal, this);
    Hdr->setObjectName("HeaderControl1");
    Hdr->setModel(heading);
    Hdr->setMinimumSectionSize(60);
    Hdr->setSectionsClickable(false);
    Hdr->setStretchLastSection(false);
    grid->addWidget(Hdr, 0, 0);
    // The signal comes both from the user's drag and from resizeSection in LayoutLists. FLayingOut
    // lets only the first through; otherwise laying out would call HeaderResized, which lays out
    // again.
    connect(Hdr, &QHeaderView::sectionResized, this, [this] {
        if (!FLayingOut)
            HeaderResized();
    });
    ListBox = new QWidget(this);
    // The lists inside have no layout manager, so the resize event caught by this filter is what
    // makes LayoutLists place them.
    ListBox->installEventFilter(this);
    grid->addWidget(ListBox, 1, 0);
    TBhelp = new TFMujHint(this);
    for (int32_t c = 0; c < 3; ++c) {
        QListWidget* list = Lists[size_t(c)] = new QListWidget(ListBox);
        list->setObjectName(names[c]);
        list->setIconSize(QSize(16, 16));
        list->setMouseTracking(true);
        list->installEventFilter(this);
        // Mouse moves come to the viewport while keys come to the list itself, so the filter is
        // needed on both.
        list->viewport()->installEventFilter(this);
        // The popup's entries have no actions.
        list->setContextMenuPolicy(Qt::ActionsContextMenu);
        for (const char* text : popup) {
            auto* a = new QAction(QString::fromUtf8(text), list);
            a->setEnabled(false);
            list->addAction(a);
        }
        connect(list, &QListWidget::itemClicked, this, [this, list, c](QListWidgetItem* item) {
            MessageBus().Post(FReceiver, GDM_FASTFN_CHOOSE, list->row(item), int64_t{c});
        });
    }
    // Set before the saved placement is read, so that the shares are valid even if nothing usable
    // is stored.
    HdrSir.fill(DefaultShare / 10000.0);
    ReadWindowPlacement(*this, MenuStorage, {}, [this](const platform::TMemIniFile& f) {
        // The three shares are taken together or not at all: 5000, 0, 5000 leaves every column at
        // 0.3333. Their sum is not checked, since the last column is laid out from the remainder.
        std::array<int32_t, 3> w{};
        for (size_t c = 0; c < 3; ++c)
            w[c] = f.ReadInteger(MenuStorage, "HdrW" + std::to_string(c), DefaultShare);
        // Shares a hand-edited file spoils stay the defaults.
        if (std::all_of(w.begin(), w.end(), [](int32_t v) { return v > 0 && v <= 10000; }))
            for (size_t c = 0; c < 3; ++c)
                HdrSir[c] = w[c] / 10000.0;
    });
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(2, 2, 2, 2);
    LabColor = new QLabel(panel);
    LabColor->setFixedSize(34, 18);
    LabTcSc = new QLabel(panel);
    BtnOpravit = new QPushButton("Opravit", panel);
    BtnOpravit->setToolTip("Opravit kresbu podle projektu");
    row->addWidget(LabColor);
    row->addWidget(LabTcSc, 1);
    row->addWidget(BtnOpravit);
    grid->addWidget(panel, 2, 0);
    connect(BtnOpravit, &QPushButton::clicked, this, [this] {
        if (FObj)
            FObj->OpravDleProjKres();
        RefreshPanel();
    });
    // Registered last, when the widgets the handler touches exist. The handler keeps a pointer to
    // this window, so the destructor has to unregister it.
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
}

TFMenuFastFn::~TFMenuFastFn() {
    MessageBus().Unregister(FReceiver);
}

void TFMenuFastFn::Show() {
    show();
    raise();
}

void TFMenuFastFn::Hide() {
    hide();
}

// Any way of hiding the window passes here, so the shares are saved on Hide as well as on Close. A
// share of 0.25 is written as 2500.
void TFMenuFastFn::hideEvent(QHideEvent* e) {
    TBhelp->hide();
    WriteWindowPlacement(*this, MenuStorage, [this](platform::TMemIniFile& f) {
        for (size_t c = 0; c < 3; ++c)
            f.WriteInteger(MenuStorage, "HdrW" + std::to_string(c), int32_t(std::lround(HdrSir[c] * 10000)));
    });
    QWidget::hideEvent(e);
}

void TFMenuFastFn::LayoutLists() {
    if (!Lists[2])
        return; // still being built
    FLayingOut = true;
    const int width = ListBox->width();
    int x = 0;
    for (size_t c = 0; c < 3; ++c) {
        // The last column takes the rest, so rounding leaves neither a gap nor an overlap: a width
        // of 200 with shares of 0.3333 gives 67, 67 and 66.
        const int w = c == 2 ? width - x : int(std::lround(width * HdrSir[c]));
        Lists[c]->setGeometry(x, 0, w, ListBox->height());
        Hdr->resizeSection(int(c), w);
        x += w;
    }
    FLayingOut = false;
}

// Turns the section widths into shares of their sum: 100, 50 and 50 become 0.5, 0.25 and 0.25. The
// shares are stored before the window is resized, because that resize may lay the lists out by
// them at once. The final LayoutLists covers the case where the window keeps its size, for
// instance at its minimum width, and the sections must be fitted back.
void TFMenuFastFn::HeaderResized() {
    int sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += Hdr->sectionSize(c);
    if (sum <= 0)
        return;
    for (size_t c = 0; c < 3; ++c)
        HdrSir[c] = double(Hdr->sectionSize(int(c))) / sum;
    // The window takes the sections' width.
    if (const int grow = sum - ListBox->width(); grow != 0)
        resize(std::max(minimumWidth(), width() + grow), height());
    LayoutLists();
}

bool TFMenuFastFn::Showing() const {
    return isVisible();
}

// A hidden window only remembers the store; showEvent fills the lists when it is next shown.
void TFMenuFastFn::SetRepos(TAbstractRepos* store) {
    FObj = store;
    if (isVisible())
        Fill();
}

// The top bit of the kind is masked off before the comparison, so Fea_Line with or without 0x80
// lands in column 0.
int32_t TFMenuFastFn::ColumnOf(uint8_t feaTyp) {
    switch (feaTyp & 0x7F) {
    case Fea_Line:
    case Fea_Plot:
        return 0;
    case Fea_Point:
        return 1;
    default:
        return 2;
    }
}

// Rebuilds everything from the store and can be called repeatedly; without a loaded project list
// it leaves the lists empty and Nacteno at 0. The marking comes last because it walks the items
// just made.
void TFMenuFastFn::Fill() {
    for (QListWidget* l : Lists)
        l->clear();
    Nacteno = 0;
    ActRow = -1;
    if (FObj && FObj->JeProjKresleni() && FObj->MProj().Loaded()) {
        TSelFastFnObj& p = FObj->MProj();
        Nacteno = p.Count();
        setWindowTitle(QString::fromStdString("Projekt=" + p.PrjName));
        for (int32_t i = 0; i < p.Count(); ++i) {
            // Each entry is linked both ways: the item keeps the project index, the entry keeps
            // its list and row. With a line, a symbol and a line, the third entry has index 2 but
            // row 1 of the first list. The link holds only while the rows are not reordered.
            TMenuFastFnRec& e = *p.GetItemPtr(i);
            QListWidget* list = Lists[size_t(ColumnOf(e.Typ))];
            auto* item = new QListWidgetItem(FnMarkIcon(false),
                                             QString::fromStdString(AnsiToUtf8(e.Caption.Str())), list);
            item->setData(Qt::UserRole, i);
            item->setData(HintRole,
                          QString::fromStdString(platform::Format(
                              "%s Tc=%d Sc=%d Ba=%d", {AnsiToUtf8(e.NameF.Str()), int32_t(e.dh.PenS & 0xFF),
                                                       int32_t(e.dh.PenW), int32_t(e.dh.PenC)})));
            e.WinCtrl = list;
            e.IdxCtrl = list->row(item);
        }
    } else {
        setWindowTitle("Projekt XXX");
    }
    NastavActFn(RunningFnCmd());
}

// The command number is not used: the store's active element decides, and only while the store is
// in the rsEdit state. In every other case the mark is removed.
void TFMenuFastFn::NastavActFn(int32_t) {
    Mark(FObj && FObj->JeProjKresleni() && (FObj->RepStat() & rsEdit)
             ? FObj->MProj().FindFnRec(FObj->St.ActObj.get())
             : -1);
}

// ActRow has to be set first, as both calls below read it. The selection in the lists is left
// alone, so the mark and the selected row can differ.
void TFMenuFastFn::Mark(int32_t row) {
    ActRow = row;
    ShowMarks();
    RefreshPanel();
}

// Checks the index against the loaded count before asking the store, so a cleared menu or an index
// of -1 gives null. The result points into the store's project list and is not a copy.
const TMenuFastFnRec* TFMenuFastFn::Marked() const {
    if (!FObj || ActRow < 0 || ActRow >= Nacteno)
        return nullptr;
    return FObj->MProj().GetItemPtr(ActRow);
}

// Compares project indexes, not rows. Items carry indexes from 0 up, so an ActRow of -1 matches
// none and clears all marks.
void TFMenuFastFn::ShowMarks() {
    for (QListWidget* l : Lists)
        for (int i = 0; i < l->count(); ++i) {
            QListWidgetItem* item = l->item(i);
            item->setIcon(FnMarkIcon(item->data(Qt::UserRole).toInt() == ActRow));
        }
}

void TFMenuFastFn::RefreshPanel() {
    const TMenuFastFnRec* m = Marked();
    if (!m) {
        LabTcSc->clear();
        LabColor->clear();
        return;
    }
    // Centroids and texts show no line type or weight, but their colour is still drawn below.
    const uint8_t kind = m->Typ & 0x7F;
    LabTcSc->setText(kind == Fea_Centr || kind == Fea_Text
                         ? QString()
                         : QString::fromStdString(platform::Format(
                               "Tc=%d Sc=%d", {int32_t(m->dh.PenS & 0xFF), int32_t(m->dh.PenW)})));
    // The lowest byte is red, then green, then blue. Pure green, 0x00FF00, has a sum of 255, under
    // the limit of 382 (about half of 3 times 255), yet counts as light because its green is full.
    const uint32_t rgb = FObj->MapColor()[m->dh.PenC];
    const QColor c(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF));
    // Frame and number in black on light colours, in white otherwise.
    const bool light = c.green() == 255 || c.red() + c.green() + c.blue() > 382;
    QPixmap pm(LabColor->size());
    pm.fill(c);
    QPainter p(&pm);
    p.setPen(light ? Qt::black : Qt::white);
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    p.drawText(QRect(2, 2, pm.width() - 2, pm.height() - 2), Qt::AlignLeft | Qt::AlignTop,
               QString::fromStdString(platform::Format("%3d", {int32_t(m->dh.PenC)})));
    // Painting has to end before the label takes the pixmap, as a pixmap should not be copied
    // while a painter is active on it.
    p.end();
    LabColor->setPixmap(pm);
}

// Reached through GDM_FASTFN_CHOOSE, with the column number possibly carrying the RepeatedChoice
// flag. The flag is read before the mask removes it.
void TFMenuFastFn::Choose(int32_t column, int32_t row) {
    const bool repeated = column & RepeatedChoice;
    column &= 0xFF;
    QListWidget* list = column >= 0 && column < 3 ? Lists[size_t(column)] : nullptr;
    // Enter in a list without a current row arrives here as row -1; the marks are cleared and
    // nothing is started.
    if (!FObj || !list || row < 0 || row >= list->count()) {
        ActRow = -1;
        ShowMarks();
        return;
    }
    // Each list keeps its own selection, so the other two are cleared to show one chosen row in
    // the whole menu.
    for (QListWidget* l : Lists)
        if (l != list)
            l->clearSelection();
    list->setCurrentRow(row);
    ActRow = list->item(row)->data(Qt::UserRole).toInt();
    ShowMarks();
    // A tool that takes the function itself gets the project index directly; GotoFn is skipped, so
    // no other command starts.
    if (TProjektChoiceWindow* tool = RunningChoiceTool()) {
        tool->SelFromProjekt(ActRow);
        MessageBus().Post(FReceiver, GDM_FASTFN_REFRESH);
        return;
    }
    TSelFastFnObj& p = FObj->MProj();
    const int32_t started = p.GotoFn(ActRow);
    // Only a first -2 is posted again. A repeated choice that still gets -2 matches neither branch
    // and ends here, which keeps a command that does not start from looping.
    if (started == -2 && !repeated) {
        // The function's command had to start first: the choice repeats once it runs.
        MessageBus().Post(FReceiver, GDM_FASTFN_AGAIN, row, int64_t{column});
    } else if (started >= 0) {
        // The running command took the function: its appearance goes to the active feature and tool.
        if (auto* g = dynamic_cast<TGdsPoly*>(FObj->FGds); g && ActRow >= 0)
            g->DokonciMenuSelFn(*p.GetItemPtr(ActRow));
    }
    MessageBus().Post(FReceiver, GDM_FASTFN_REFRESH);
}

// Goes through the functions in project order, so the first match wins whichever column it is in.
// It only moves the current row and the focus; Enter is still needed to choose. The double limit
// keeps the index inside both the filled lists and the store's present list.
void TFMenuFastFn::ChooseLetter(QChar c) {
    if (!FObj || !FObj->JeProjKresleni())
        return;
    TSelFastFnObj& p = FObj->MProj();
    const QChar want = c.toUpper();
    for (int32_t i = 0; i < Nacteno && i < p.Count(); ++i) {
        const TMenuFastFnRec& e = *p.GetItemPtr(i);
        const QString caption = QString::fromStdString(AnsiToUtf8(e.Caption.Str()));
        if (!caption.isEmpty() && caption[0].toUpper() == want && e.WinCtrl) {
            auto* list = static_cast<QListWidget*>(e.WinCtrl);
            list->setCurrentRow(e.IdxCtrl);
            list->setFocus();
            return;
        }
    }
}

void TFMenuFastFn::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    // The cast throws unless the parameter holds exactly int64_t, which is why the senders write
    // int64_t{c} and not a plain int.
    case GDM_FASTFN_CHOOSE:
        Choose(int32_t(std::any_cast<int64_t>(m.LParam)), int32_t(m.WParam));
        break;
    // The choice goes through the message queue once more with the flag added, so that Choose
    // knows it is the second attempt.
    case GDM_FASTFN_AGAIN:
        MessageBus().Post(FReceiver, GDM_FASTFN_CHOOSE, m.WParam,
                          std::any_cast<int64_t>(m.LParam) | RepeatedChoice);
        break;
    case GDM_EDITOPENED: // the edited element's function marked, its record the answer
        NastavActFn(RunningFnCmd());
        // The answer is stored as a const TMenuFastFnRec pointer, null without a marked function;
        // a sender reading it must cast to that very type.
        m.LParam = Marked();
        break;
    case GDM_TOOLCLOSED: // a tool window closed: the marks go
        Mark(-1);
        break;
    case GDM_FASTFN_REFRESH:
        RefreshPanel();
        for (QListWidget* l : Lists)
            l->viewport()->update();
        break;
    default:
        break;
    }
}

// The position must be in viewport coordinates, as itemAt expects; eventFilter passes it from the
// viewport's own mouse event.
void TFMenuFastFn::RowHint(QListWidget& list, const QPoint& at) {
    const QListWidgetItem* item = list.itemAt(at);
    if (!item) {
        TBhelp->hide();
        TBhelp->clear();
        return;
    }
    TBhelp->ShowHint(list, list.visualItemRect(item).top(), item->data(HintRole).toString());
}

// Can run while the constructor is still making the lists, hence the test for a null list. Keys
// not handled here go on to the list, so the arrows keep working.
bool TFMenuFastFn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox && event->type() == QEvent::Resize)
        LayoutLists();
    for (QListWidget* l : Lists)
        if (l && watched == l->viewport()) {
            if (event->type() == QEvent::MouseMove)
                RowHint(*l, static_cast<QMouseEvent*>(event)->position().toPoint());
            else if (event->type() == QEvent::Leave)
                TBhelp->hide();
        }
    if (event->type() == QEvent::KeyPress)
        for (int32_t c = 0; c < 3; ++c)
            if (watched == Lists[size_t(c)]) {
                auto* k = static_cast<QKeyEvent*>(event);
                if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                    MessageBus().Post(FReceiver, GDM_FASTFN_CHOOSE, Lists[size_t(c)]->currentRow(), int64_t{c});
                    return true;
                }
                // The letters a to z, taken as capitals.
                if (const QString t = k->text().toUpper(); t.size() == 1 && t[0] >= 'A' && t[0] <= 'Z') {
                    // Returning true keeps the letter from the list, whose own keyboard search
                    // would otherwise move the current row as well.
                    ChooseLetter(t[0]);
                    return true;
                }
            }
    return QWidget::eventFilter(watched, event);
}

// Filled on each show, because Close empties the lists and SetRepos does not fill a hidden window.
void TFMenuFastFn::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Fill();
}

// The event is refused so that Qt does not close the window itself; Close hides it and the object
// stays for the next use.
void TFMenuFastFn::closeEvent(QCloseEvent* e) {
    e->ignore();
    Close();
}

// Hiding comes first, so hideEvent saves the shares as usual. The store is dropped before the tool
// and the main window are called, so anything they send back finds the menu already empty.
void TFMenuFastFn::Close() {
    hide();
    FObj = nullptr;
    for (QListWidget* l : Lists)
        l->clear();
    Nacteno = 0;
    ActRow = -1;
    // The running command's tool drops the chosen function (114, 257), drawing by a sample ends; not while
    // the program ends.
    if (TMainPom* pom = MainPomPtr(); pom && !pom->Koncim) {
        if (TProjektChoiceWindow* tool = RunningChoiceTool())
            tool->SelFromProjekt(-1);
        pom->SetFnChecked(CmdNo(TCmd::fnMenuSelFn), false);
        if (pom->Cmd == CmdDleElem)
            MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 0, int64_t{CmdDleElem});
        FocusMainFormLater(this);
    }
}

namespace {

TFMenuFastFn* Menu(bool create) {
    return create ? ShellWindows().Get<TFMenuFastFn>(TWinClass::TFMenuFastFn)
                  : ShellWindows().Find<TFMenuFastFn>(TWinClass::TFMenuFastFn);
}

} // namespace

bool InitMenuFastFn(TAbstractRepos& r) {
    if (!r.JeProjKresleni())
        return false;
    const bool usable = ProjMenuInit(r);
    if (TFMenuFastFn* w = Menu(true)) {
        // A shown menu stays with its drawing; another store's question does not take it over.
        if (w->Repos() != &r && !w->Showing())
            w->SetRepos(&r);
        // A hidden menu has not run Fill, but Marked checks indexes against Nacteno; setting it
        // here lets GetProjKresFn mark a function without the window being shown.
        if (w->Repos() == &r)
            w->Nacteno = r.MProj().Count();
    }
    return usable;
}

// The record is emptied first, so a false result never leaves old values in it. An index of -1 is
// passed to Mark too, which removes an earlier mark. The window is only looked up, not made, and a
// menu bound to another store is left as it is.
bool GetProjKresFn(TAbstractRepos& r, TMenuFastFnRec& fn) {
    fn = TMenuFastFnRec{};
    const int32_t i = ProjMenuEntryIndex(r);
    if (TFMenuFastFn* w = Menu(false); w && w->Repos() == &r)
        w->Mark(i);
    if (i < 0)
        return false;
    fn = *r.MProj().GetItemPtr(i);
    return true;
}

} // namespace tarvo
