/*
 * Keeps a working list of parcels in a tool window and ties its entries to elements of the
 * drawing. NastavGds attaches a drawing with an empty list; clicks, the drawing's selection and a
 * fence then add entries through Pridej, which refuses duplicates and marks the element, while
 * files are read by the list itself and linked afterwards. Edits end in Changed, which refreshes
 * the view and announces the count. Order lives in the records' Index field: moves swap two values
 * and call Resort, deletions call Renumber. LinkedElements refills the shared sela, so its result
 * lasts only until the next call.
 */
#include "cadastre/register/qt/VybParCisN.h"

#include "cadastre/register/qt/InfoList.h"
#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/DgElem.h"            // GDM_FENCESET, GDM_FENCECHANGED, TGdsComplexElem
#include "display/DisplayMsg.h"        // GDM_SHOWELEMLIST
#include "display/SezElem.h"           // SezElemRadius, SezElemList
#include "display/GdsPm.h"             // TGDSpom
#include "foundation/DStream_TxFile.h" // WriteTextFile
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtLoops.h"
#include "foundation/qt/QtViewControl.h" // ShiftStateOf, VirtualKeyOf
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Sound.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"  // MainPom
#include "shell/ShellMessages.h" // GDM_SELECTIONDONE
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL, GDM_ENDCMD
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include <QAbstractListModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace tarvo {

namespace {

constexpr const char* VybParStorage = "LyxVybCentr";
constexpr uint16_t efNotDrawn = 0x8000; // a hidden element

// The cast relies on the list holding THlParCisRec_2 records, and i must lie between 0 and Count()
// - 1. The reference points into the list, so code that goes on to delete the record copies it
// first, as RemoveAt does.
THlParCisRec_2& Rec(THlParCis_N& list, int32_t i) {
    return *static_cast<THlParCisRec_2*>(list.GetRecPtr(i));
}

// Zero stands for a part the parcel number lacks: 0 gives an empty string, 12 gives "12". Callers
// pass c_str() of the result straight into Format, which works because the temporary lives until
// the end of that expression.
std::string NeboNic(int32_t v) {
    return v == 0 ? std::string() : std::to_string(v);
}

std::string Q(const QString& s) {
    return s.toStdString();
}

} // namespace

// The list as the virtual list box draws it: one line per entry, red while the entry has no element.
class TFVybParCis::TModel : public QAbstractListModel {
public:
    explicit TModel(TFVybParCis& w) : QAbstractListModel(&w), W(w) {}
    // Returns the count taken at the last Reset, not the list's present one. The view therefore
    // sees a steady number of rows while the list is being edited, until Changed resets the model.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FRows; }
    QVariant data(const QModelIndex& index, int role) const override {
        // The list may already be shorter than FRows, so the row is tested against the real count.
        if (!index.isValid() || index.row() >= W.FList->Count())
            return {};
        if (role == Qt::DisplayRole)
            return QString::fromStdString(W.EntryText(index.row()));
        if (role == Qt::ForegroundRole && Rec(*W.FList, index.row()).ElInd1 <= 0)
            return QColor(Qt::red);
        return {};
    }
    void Reset() {
        beginResetModel();
        FRows = W.FList->Count();
        endResetModel();
    }
    TFVybParCis& W;
    int FRows = 0;
};

TFVybParCis::TFVybParCis(QWidget* parent)
    : QWidget(parent, Qt::Tool), FList(std::make_unique<THlParCis_N>(false, false, false)),
      FModel(new TModel(*this)), FView(new QListView(this)), FPolomer(new QLineEdit(this)),
      FFunkce(new QMenu(QString::fromUtf8("Funkce"), this)) {
    setObjectName("FVybParCis");
    setWindowTitle(QString::fromUtf8("Výběr centroidů"));
    FView->setModel(FModel);
    FView->setUniformItemSizes(true);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Both objects are watched because the viewport receives the mouse and the wheel while the
    // view itself receives the keys.
    FView->viewport()->installEventFilter(this);
    FView->installEventFilter(this);
    connect(FView, &QListView::clicked, this, [this](const QModelIndex& i) { ShowEntry(i.row()); });
    FPolomer->setObjectName("edPolomer");
    FPolomer->setValidator(new QIntValidator(0, 99999, FPolomer));
    FPolomer->setMaxLength(5);
    FPolomer->setFixedWidth(56);
    FPolomer->setToolTip(QString::fromUtf8("Minimální poloměr okolí (0=nemění měřítko)"));
    // textEdited reports typing only, so the setText in Show does not write the value back to the
    // shared radius. Empty text is stored as 0.
    connect(FPolomer, &QLineEdit::textEdited, this, [](const QString& text) {
        if (TMainPom* pom = MainPomPtr())
            pom->IRadiusOkoli = text.toInt();
    });
    BuildActions();
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    resize(300, 420);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), VybParStorage, {});
    }
    // Rows are ordered by Index, which is what lets SwapIndex move an entry by changing a number.
    FList->SetComp(MethodComp(*FList, &THlParCis_N::FCompIndex));
}

TFVybParCis::~TFVybParCis() {
    // The registered handler captures this, so it has to leave the bus before the window is gone.
    platform::MessageBus().Unregister(FReceiver);
}

void TFVybParCis::BuildActions() {
    auto* bar = new QToolBar(this);
    // Creates an action, connects it and adds it to the "Funkce" menu in any case; onBar only
    // decides about the toolbar. The object name is the key by which Action() finds it later.
    auto act = [&](const char* name, const char* caption, const char* hint, auto fn, bool onBar = true) {
        QAction* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(name);
        a->setToolTip(QString::fromUtf8(hint ? hint : caption));
        connect(a, &QAction::triggered, this, fn);
        if (onBar)
            bar->addAction(a);
        FFunkce->addAction(a);
        return a;
    };
    act("fnCtiCsv", "Načíst", "Načíst z TXT,CSV", [this] {
        const QString name =
            OpenFileNameCz(this, QString::fromUtf8("Seznam parcelních čísel"), {},
                           "Parcely *.csv,*.txt,*.dbf (*.CSV *.TXT *.DBF *.csv *.txt *.dbf);;*.* (*)");
        if (name.isEmpty())
            return;
        // The position in this list is passed on as Typ: 0 overwrites the selection, 1 adds to it,
        // 2 removes from it. Reordering the texts would change what an import does.
        const QStringList kinds = {QString::fromUtf8("Přepsat výběr"), QString::fromUtf8("Přidat do výběru"),
                                   QString::fromUtf8("Odebrat z výběru")};
        bool ok = false;
        const QString kind =
            QInputDialog::getItem(this, QString::fromUtf8("Zvolte typ vložení"), {}, kinds, 0, false, &ok);
        if (ok)
            ParcelyFromCsvDbf(Q(name), int32_t(kinds.indexOf(kind)));
    });
    auto save = [this](const char* title) {
        QString name = SaveFileNameCz(this, QString::fromUtf8(title), {}, "*.CSV (*.CSV *.csv)");
        if (!name.isEmpty() && !name.contains('.'))
            name += ".CSV";
        return Q(name);
    };
    act("fnPisCsv", "Piš CSV", nullptr, [this, save] {
        if (const std::string f = save("Parcelní čísla (ne pro ISKN !!)"); !f.empty())
            PisCsv(f);
    });
    act("fnPisIskn", "Csv ISKN", "CSV pro katastr", [this, save] {
        if (const std::string f = save("Seznam parcelních čísel pro ISKN"); !f.empty())
            PisIskn(f);
    });
    act("fnSelPlus", "Plus", nullptr, [this] { SelPlus(); });
    act("fnSelMinus", "Minus", nullptr, [this] { SelMinus(); });
    act("fnPlusOkno", "Ohrada", "Ohrada +", [this] { FenceAdd(false); });
    act("fnMinusOkno", "Ohrada", "Ohrada -", [this] { FenceAdd(true); });
    act("fnEraseCurr", "Odstraň aktualní", nullptr, [this] { EraseCurr(); });
    act("fnEraseAll", "Zruší celý výběr", nullptr, [this] { EraseAll(); });
    act("fnEraseNeGraf", "bez kresby ", nullptr, [this] { EraseNeGraf(); });
    act("fnMoveUp", "Posuň nahoru", nullptr, [this] { Move(-1); });
    act("fnMoveDown", "Posuň dolů", nullptr, [this] { Move(1); });
    act(
        "fnToClip", "Jako text do schránky", nullptr, [this] { ToClip(); }, false);
    act(
        "fnSumDB", "Součet ploch z databaze", nullptr, [this] { SumDB(); }, false);
    act(
        "fnSumDbKult", "Součet ploch z Db dle kultur", nullptr, [this] { SumDbKult(); }, false);
    act(
        "fnKnNahlizeni", "Hromadný výstup z Nahlížení do KN", nullptr,
        [this] {
            if (FGDS && FJeQYD)
                FGDS->VybParNahlizeniKN();
        },
        false);
    act(
        "fnZmenaKatuze", "Záměna KATUZE parc. čísel", nullptr,
        [this] {
            // Taken before Close, which sends GDM_ENDCMD, so the call below does not depend on
            // what FGDS holds afterwards.
            TGdsPoly* g = FGDS;
            Close();
            if (g && FJeQYD)
                g->ZmenaParC_KU();
        },
        false);
    act(
        "fnMapListGP", "Mapové listy 1:1000 ", nullptr,
        [this] {
            if (FGDS && FJeQYD)
                FGDS->VybParToMapListy();
        },
        false);
    act(
        "fnDotceneproGP", "Dotčené pro GP", nullptr,
        [this] {
            if (FGDS && FJeQYD)
                FGDS->DotceneProGP();
        },
        false);
    QMenu* flags = FFunkce->addMenu(QString::fromUtf8("Příznak pro projekt"));
    for (int32_t v = 0; v <= 4; ++v)
        flags->addAction(QString::fromStdString(platform::Format("Přiznak = %d", {v})), this,
                         [this, v] { ProjPriznak(v); });
    act("TbProjdiSel", "Procházet vybrané elementy", nullptr, [this] { ProjdiSel(); });
    act("TbSelGrafika", "Vyber centroidy v grafice", nullptr, [this] { TbSelGrafikaClick(); });

    auto* menus = new QMenuBar(this);
    menus->addMenu(FFunkce);
    auto* radius = new QHBoxLayout;
    radius->addWidget(new QLabel(QString::fromUtf8("Okolí"), this));
    radius->addWidget(FPolomer);
    radius->addStretch();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    box->setMenuBar(menus);
    box->addWidget(bar);
    box->addLayout(radius);
    box->addWidget(FView, 1);
}

// Gives null for an unknown name. The callers here use the result unchecked, so an action renamed
// in BuildActions has to be renamed in their name lists too.
QAction* TFVybParCis::Action(const char* name) const {
    return findChild<QAction*>(name);
}

// Catches up with what happened while the window was hidden: the radius is read again from the
// shared main object, and the fence is fetched because OnMessage ignores messages until the window
// is visible.
void TFVybParCis::Show() {
    const TMainPom* pom = MainPomPtr();
    FPolomer->setText(QString::number(pom ? pom->IRadiusOkoli : 0));
    // A list made here has no comparison yet; Resort, called next, sets it.
    if (!FList)
        FList = std::make_unique<THlParCis_N>(false, FJeQYD, FGDS && FGDS->POZEM_2_13);
    Resort();
    TakeFence();
    RefreshCaption();
    UpdateActions();
    show();
    raise();
}

void TFVybParCis::Hide() {
    // Only a visible window stores its placement, whereas OnHide is called even when it was hidden
    // already.
    if (const std::string ini = IniFileName(); !ini.empty() && isVisible()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, VybParStorage);
        f.UpdateFile();
    }
    hide();
    if (OnHide)
        OnHide();
}

// Hiding alone leaves the command running; this also tells the main window to end it.
void TFVybParCis::Close() {
    Hide();
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0);
}

void TFVybParCis::closeEvent(QCloseEvent* e) {
    e->ignore(); // kept: hidden, and the command ends
    Close();
}

void TFVybParCis::NastavGds(TGdsPoly* drawing) {
    // Attaching the same drawing again keeps the list; any other one, null included, starts an
    // empty list and drops the current row and the last used element.
    if (drawing == FGDS)
        return;
    FGDS = drawing;
    Vykres.clear();
    FJeQYD = false;
    dbtypa = 0;
    FCurrent = -1;
    FLastElInd = -1;
    FList = std::make_unique<THlParCis_N>(false, false, drawing && drawing->POZEM_2_13);
    FList->SetComp(MethodComp(*FList, &THlParCis_N::FCompIndex));
    if (drawing) {
        Vykres = platform::ChangeFileExt(platform::ExtractFileName(drawing->SourceName()), "");
        TAbstractRepos* r = drawing->Repos();
        // A drawing counts as the work drawing when it has a repository; many of the actions are
        // shown or allowed on that condition alone.
        FJeQYD = r != nullptr;
        if (r) {
            FList->AKatuze_Kod = r->Hdr0.KATUZE_KOD;
            // The callback holds the bare drawing pointer, so it may be used only while that
            // drawing exists. Replacing the list for another drawing drops it.
            FList->GetDefXY = [drawing](int32_t el, double& x, double& y) {
                return drawing->GetDefBodFn(el, x, y);
            };
            dbtypa = r->KnDbTyp();
            r->CreateCentrIdx();
        }
    }
    for (const char* own : {"TbProjdiSel", "fnZmenaKatuze"})
        Action(own)->setVisible(FJeQYD);
    Action("fnSumDB")->setVisible(dbtypa > 0);
    Action("fnSumDbKult")->setVisible(dbtypa > 0);
    // Enabled again only by an import that leaves entries without an element.
    Action("fnEraseNeGraf")->setEnabled(false);
    Changed();
}

// The order is ZDP, SK12, PC, POD, DIL, KU, KU_P, with zero parts left blank but their separating
// spaces kept. SK12 2, PC 125, POD 3 and KU 600001 give " 2   125 3  600001 ", the number being
// padded to five places.
std::string TFVybParCis::EntryText(int32_t row) {
    if (row < 0 || row >= FList->Count())
        return {};
    const TParCisVFKA v = Rec(*FList, row).ciV;
    return platform::Format("%s %d %5d %s %s %d %s",
                            {NeboNic(v.ZDP).c_str(), int(v.SK12), v.PC, NeboNic(v.POD).c_str(),
                             NeboNic(v.DIL).c_str(), v.KU, NeboNic(v.KU_P).c_str()});
}

void TFVybParCis::RefreshCaption() {
    setWindowTitle(QString::fromStdString(platform::Format("%s (%d)", {Vykres.c_str(), FList->Count()})));
}

// To be called after each change of the list. While FDisableControls is above zero it does
// nothing, so whoever raised the counter has to call it again after lowering it if the list may
// have changed.
void TFVybParCis::Changed() {
    if (FDisableControls > 0)
        return;
    // Keeps the current row inside the list: with row 4 current and 4 entries left it becomes 3,
    // and with none left it becomes -1.
    if (FCurrent >= FList->Count())
        FCurrent = FList->Count() - 1;
    FModel->Reset();
    if (FCurrent >= 0)
        FView->setCurrentIndex(FModel->index(FCurrent));
    RefreshCaption();
    UpdateActions();
    platform::MessageBus().SendToAllForms(GDM_PARCELLISTCHANGED, FList->Count(), FGDS);
}

void TFVybParCis::UpdateActions() {
    const int32_t n = FList->Count();
    for (const char* name : {"fnPisCsv", "fnPisIskn", "fnToClip", "fnSumDB", "fnSumDbKult", "fnEraseAll",
                             "TbProjdiSel", "TbSelGrafika", "fnMapListGP", "fnDotceneproGP"})
        Action(name)->setEnabled(n > 0);
    Action("fnKnNahlizeni")->setEnabled(n > 0 && FJeQYD);
    for (const char* own : {"fnKnNahlizeni", "fnMapListGP", "fnDotceneproGP"})
        Action(own)->setVisible(FJeQYD);
    Action("fnEraseCurr")->setEnabled(n > 0 && FCurrent >= 0);
    Action("fnMoveUp")->setEnabled(n > 1);
    Action("fnMoveDown")->setEnabled(n > 1);
    // Plus and Minus work from elements selected in the drawing, so they depend on its selection
    // and not on the number of entries.
    const bool selected = FGDS && FGDS->CountSelection() > 0;
    Action("fnSelPlus")->setEnabled(selected);
    Action("fnSelMinus")->setEnabled(selected);
    Action("fnPlusOkno")->setEnabled(FFence.OknoTyp != 0);
    Action("fnMinusOkno")->setEnabled(FFence.OknoTyp != 0);
    FPolomer->setVisible(n > 0);
}

void TFVybParCis::OnMessage(platform::TMessage& m) {
    if (!isVisible())
        return;
    TMainPom* pom = MainPomPtr();
    // FenceMessage stands first because it has to see each message to keep FFence up to date; with
    // the operands swapped, a GDM_SELECTIONDONE would skip it.
    if (FFence.FenceMessage(m, pom ? pom->GlobComplexElem.get() : nullptr) || m.Msg == GDM_SELECTIONDONE)
        UpdateActions();
}

void TFVybParCis::TakeFence() {
    TMainPom* pom = MainPomPtr();
    TGdsComplexElem* fence = pom ? pom->GlobComplexElem.get() : nullptr;
    // A rectangular fence is handed over as its limits, any other shape as the element itself. A
    // fence without vertices is treated like a missing one and passed as null.
    if (fence && fence->VertCount() > 0 && (fence->Stat() & fs_TypeMask) == fs_Rect) {
        const TDRect lim = fence->GetLimD();
        FFence.FenceSet(0, &lim, nullptr);
    } else {
        FFence.FenceChanged(fence && fence->VertCount() > 0 ? fence : nullptr);
    }
}

void TFVybParCis::Resort() {
    // The comparison is dropped and set again to put the rows in the order of their present Index
    // values. FCurrent is not moved along; SwapIndex sets it itself.
    FList->SetComp(nullptr);
    FList->SetComp(MethodComp(*FList, &THlParCis_N::FCompIndex));
}

// Closes the gaps left by deletions: 0, 1, 3 becomes 0, 1, 2. Pridej gives a new entry the Index
// Count(), so with the gap left open the next one would get 3 a second time and its place would be
// undefined.
void TFVybParCis::Renumber() {
    for (int32_t i = 0; i < FList->Count(); ++i)
        Rec(*FList, i).Index = uint16_t(i);
}

// An element's selection mark set (or cleared); the element written back when it changed. False when
// the drawing has no such live element.
static bool Mark(TGdsPoly& g, int32_t elInd, TSelectType typ) {
    // This moves the repository's shared wSt position, so anything needed from the element there
    // has to be copied before the call. The result is true also when the mark was already as
    // asked; only a real change is posted.
    TAbstractRepos* r = g.Repos();
    if (!r || !r->GotoObj_(r->wSt, elInd))
        return false;
    if (g.SetSelection(r->wSt, typ))
        r->wSt.ActObj->Post();
    return true;
}

// Whatever sela held before is lost. Callers take a true result to mean at least one row and read
// sela.front() without a further test.
bool TFVybParCis::LinkedElements(const THlParCisRec_2& rec) {
    sela.clear();
    SelI = -1;
    return FGDS && FGDS->GetMsLink(VfkAToCentrIndex(rec.ciV), sela);
}

int32_t TFVybParCis::Najdi(const THlParCisRec_2& rec) {
    // Rows are ordered by Index while the match goes by FCompPc, so the whole list has to be
    // scanned.
    for (int32_t i = 0; i < FList->Count(); ++i)
        if (FList->FCompPc(&rec, FList->GetRecPtr(i)) == 0)
            return i;
    return -1;
}

// Needs FGDS set. With firstOther the element is looked up through the parcel's links; otherwise
// rec.ElInd1 is used as it comes. The view is not refreshed here: callers may add many records and
// call Changed once.
bool TFVybParCis::Pridej(THlParCisRec_2 rec, bool firstOther) {
    if (rec.ciV.DIL != 0)
        FList->SetDily(true);
    // A parcel already listed is not added again; its row becomes the current one and the result
    // is false.
    if (const int32_t at = Najdi(rec); at >= 0) {
        FCurrent = at;
        return false;
    }
    if (firstOther) {
        if (!LinkedElements(rec))
            return false;
        // Takes the first linked element that differs from the last one used. With FLastElInd 40
        // and links 40 and 41 it picks 41; with 40 as the only link SelI stays -1 and the record
        // is refused.
        for (size_t i = 0; i < sela.size(); ++i)
            if (sela[i].ObjID != FLastElInd) {
                SelI = int32_t(i);
                break;
            }
        if (SelI < 0)
            return false;
        rec.ElInd1 = sela[size_t(SelI)].ObjID;
    }
    // Marking comes before appending, so a record whose element cannot be reached in the drawing
    // never enters the list.
    if (!Mark(*FGDS, rec.ElInd1, elSelect))
        return false;
    FLastElInd = rec.ElInd1;
    // The highest Index so far puts the entry last, which is why the current row becomes Count() -
    // 1.
    rec.Index = uint16_t(FList->Count());
    FList->AppendRecord(&rec);
    FList->Post();
    FCurrent = FList->Count() - 1;
    return true;
}

void TFVybParCis::Vloz(const TEventRec& e) {
    platform::TShiftState left;
    left.Include(platform::ssLeft);
    // Only a press of the left button with no other key or button held is accepted, and only in a
    // drawing that has a repository.
    if (e.ev != GDM_MOUSEDOWN || !(e.evShift == left) || !FGDS || !FGDS->Repos())
        return;
    if (TGDSpom* aux = Disp().SpomGlob; aux && aux->Bod0El)
        aux->Bod0El->HideEl();
    TElem_Set kinds;
    for (uint8_t t : {114, 116, 122, 123})
        kinds.set(t);
    if (!FGDS->VybranEdObj(kinds))
        return;
    TAbstractRepos& r = *FGDS->Repos();
    if (!r.GotoObj_(r.wSt, MainPomPort().aC.Obj.Data.IDO4))
        return;
    THlParCisRec_2 rec;
    r.wSt.ActObj->ToHlParCisRec(rec);
    // An element without its own area code gets the drawing's, so that its parcel compares equal
    // to the same parcel from another source.
    if (rec.ciV.KU == 0)
        rec.ciV.KU = r.Hdr0.KATUZE_KOD;
    const int32_t before = FList->Count();
    Pridej(rec, true);
    Changed();
    // An unchanged count means that Pridej refused the record; the beep tells the user so, also
    // when the parcel was merely listed already.
    if (FList->Count() == before)
        platform::Beep();
}

int32_t TFVybParCis::ParcelyFromCsvDbf(const std::string& FileName, int32_t Typ) {
    if (!FGDS)
        return 0;
    const int32_t selectedBefore = FGDS->CountSelection();
    bool iskn = false;
    // Its destructor calls Changed when the function is left, after the redraw message below and
    // also if reading throws.
    struct TRedraw {
        TFVybParCis& W;
        ~TRedraw() { W.Changed(); }
    } redraw{*this};
    const int32_t read = FList->NactiParcis(FileName, iskn, Typ);
    Resort();
    bool missing = false;
    for (int32_t i = FList->Count() - 1; i >= 0; --i) {
        THlParCisRec_2& rec = Rec(*FList, i);
        if (!LinkedElements(rec)) {
            // Only an entry with neither an element of its own nor any link counts as missing;
            // that is what makes "fnEraseNeGraf" available.
            missing = missing || rec.ElInd1 <= 0;
            continue;
        }
        if (rec.ElInd1 <= 0) {
            // Prefers a link other than the last one used but, unlike Pridej, falls back to the
            // first. With FLastElInd 40, links 40 and 52 give 52, while 40 alone gives 40.
            for (const TDbSelRec1& s : sela)
                if (s.ObjID != FLastElInd) {
                    rec.ElInd1 = s.ObjID;
                    break;
                }
            if (rec.ElInd1 <= 0)
                rec.ElInd1 = sela.front().ObjID;
            FLastElInd = rec.ElInd1;
        }
        // All linked elements are selected in the drawing, not just the one stored in the entry.
        for (const TDbSelRec1& s : sela)
            Mark(*FGDS, s.ObjID, elSelect);
    }
    Action("fnEraseNeGraf")->setEnabled(missing);
    if (FGDS->CountSelection() != selectedBefore)
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    return read;
}

void TFVybParCis::TbSelGrafikaClick() {
    if (!FGDS)
        return;
    // Cleared first so that the drawing's selection ends up holding only elements of listed
    // parcels. An entry without an element uses its first link, which is not stored because rec is
    // a copy.
    FGDS->ClearSelection();
    for (int32_t i = 0; i < FList->Count(); ++i) {
        const THlParCisRec_2 rec = Rec(*FList, i);
        if (rec.ElInd1 > 0)
            Mark(*FGDS, rec.ElInd1, elSelect);
        else if (LinkedElements(rec))
            Mark(*FGDS, sela.front().ObjID, elSelect);
    }
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
}

void TFVybParCis::SelPlus() {
    if (!FGDS)
        return;
    THlParCisRec_2 rec;
    // The selection walk fills rec through this pointer, so each result has to be copied before
    // the next step overwrites it.
    void* p = &rec;
    std::vector<THlParCisRec_2> picked;
    for (bool more = FGDS->FirstSelectCentr(p); more; more = FGDS->NextSelectCentr(p))
        picked.push_back(rec);
    // Adding starts only after the walk is finished, because Pridej changes selection marks and
    // moves the repository's position.
    for (THlParCisRec_2& r : picked) {
        if (r.ciV.KU == 0 && FGDS->Repos())
            r.ciV.KU = FGDS->Repos()->Hdr0.KATUZE_KOD;
        Pridej(r, false);
    }
    Changed();
}

void TFVybParCis::SelMinus() {
    if (!FGDS)
        return;
    THlParCisRec_2 rec;
    void* p = &rec;
    std::vector<int32_t> elements;
    for (bool more = FGDS->FirstSelectCentr(p); more; more = FGDS->NextSelectCentr(p))
        elements.push_back(rec.ElInd1);
    // Entries are matched by element and not by parcel number. Going backwards keeps the rows
    // still to be visited in place when one is deleted.
    for (int32_t i = FList->Count() - 1; i >= 0; --i)
        if (std::find(elements.begin(), elements.end(), Rec(*FList, i).ElInd1) != elements.end())
            FList->DelRec(i, 1);
    Renumber();
    Changed();
}

void TFVybParCis::FenceAdd(bool remove) {
    if (!isVisible()) {
        MainPomPort().Cmd = 0;
        return;
    }
    if (!FGDS || !FGDS->Repos() || FFence.OknoTyp == 0)
        return;
    TAbstractRepos& r = *FGDS->Repos();
    TElem_Set centroids;
    centroids.set(116);
    centroids.set(122);
    std::vector<THlParCisRec_2> found;
    // The walk uses x_St, while Mark works on wSt. Hits are collected in found and the list is
    // edited only after the walk.
    r.StartObjInKatTyp(FFence.Lim, false, r.x_St, centroids, Levels1To127());
    while (r.NextObjektRO(r.x_St)) {
        TElemObj& el = *r.x_St.ActObj;
        if (el.ElDelete() || (el.eh().EFlag & efNotDrawn))
            continue;
        // The search above is limited by the fence's bounding limits only; for type 2 each
        // element's point is also tested against the shape itself.
        if (FFence.OknoTyp == 2 && FFence.Fenc) {
            int32_t typ = 0;
            if (!FFence.Fenc->In_Fence(el.XYD(), typ))
                continue;
        }
        THlParCisRec_2 rec;
        el.ToHlParCisRec(rec);
        if (rec.ciV.Cflag4 & cf_Text) // a parcel known only by its text
            continue;
        found.push_back(rec);
    }
    bool changed = false;
    for (const THlParCisRec_2& rec : found) {
        if (remove) {
            // Looked up by parcel number, so the entry goes even when it was stored with another
            // element.
            const int32_t at = Najdi(rec);
            if (at < 0)
                continue;
            Mark(*FGDS, rec.ElInd1, elUnSelect);
            FList->DelRec(at, 1);
            changed = true;
        } else {
            // Pridej stands on the left of the || so that it runs for each record; the other way
            // round, adding would stop after the first success.
            changed = Pridej(rec, false) || changed;
        }
    }
    if (remove)
        Renumber();
    if (changed)
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    Changed();
}

void TFVybParCis::RemoveAt(int32_t row) {
    if (row < 0 || row >= FList->Count())
        return;
    // A copy, because the element number is needed for clearing the mark and the record itself is
    // deleted below. Callers refresh the view.
    const THlParCisRec_2 rec = Rec(*FList, row);
    if (FGDS && rec.ElInd1 > 0)
        Mark(*FGDS, rec.ElInd1, elUnSelect);
    FList->DelRec(row, 1);
    Renumber();
}

void TFVybParCis::EraseCurr() {
    // FCurrent keeps its value, so the following entry becomes the current one; after the last row
    // Changed steps back by one.
    RemoveAt(FCurrent);
    Changed();
}

void TFVybParCis::EraseAll() {
    FList->Clear();
    FCurrent = -1;
    Changed();
}

void TFVybParCis::EraseNeGraf() {
    for (int32_t i = FList->Count() - 1; i >= 0; --i)
        if (Rec(*FList, i).ElInd1 <= 0)
            FList->DelRec(i, 1);
    Renumber();
    Action("fnEraseNeGraf")->setEnabled(false);
    Changed();
}

// Exchanges two entries rather than shifting those between: in A B C D E, from 1 and to 3 give A D
// C B E. A target past the end means the last row, so with five entries 5 is taken as 4.
void TFVybParCis::SwapIndex(int32_t from, int32_t to) {
    const int32_t n = FList->Count();
    if (from < 0 || from >= n || n == 0)
        return;
    if (to >= n)
        to = n - 1;
    if (to < 0 || to == from)
        return;
    const uint16_t a = Rec(*FList, from).Index; // copies: the records are packed
    Rec(*FList, from).Index = Rec(*FList, to).Index;
    Rec(*FList, to).Index = a;
    Resort();
    FCurrent = to;
    Changed();
}

void TFVybParCis::Move(int32_t by) {
    const int32_t to = FCurrent + by;
    // A step beyond either end, or without a current row, does nothing.
    if (FCurrent < 0 || to < 0 || to >= FList->Count())
        return;
    SwapIndex(FCurrent, to);
}

void TFVybParCis::ToClip() {
    QStringList lines;
    for (int32_t i = 0; i < FList->Count(); ++i)
        lines << QString::fromStdString(EntryText(i));
    QApplication::clipboard()->setText(lines.join("\r\n"));
}

void TFVybParCis::PisCsv(const std::string& FileName) {
    FList->SaveToCSV(FileName);
}

void TFVybParCis::PisIskn(const std::string& FileName) {
    const auto& setKatuze = WorkGdsPorts().Import.SetKATUZE;
    WriteTextFile(FileName, [&](TxFile& out) {
        // Starts at a value that makes the first entry look up its area; after that the lookup is
        // repeated only when the area changes between neighbouring rows.
        int32_t ku = -1;
        bool dvoji = true;
        for (int32_t i = 0; i < FList->Count(); ++i) {
            const TParCisVFKA v = Rec(*FList, i).ciV;
            if (v.KU != ku) {
                ku = v.KU;
                int32_t serial = 0;
                bool d = true;
                dvoji = !setKatuze || !setKatuze(ku, d, serial) || d; // an unknown area keeps its kinds
            }
            // Kind 1 is written as 2 when the lookup succeeds and reports d as false. Then KU
            // 600001, SK12 1, PC 125, POD 3 gives "600001;2;125;3;;;"; with d true or a failed
            // lookup the second field stays 1.
            const int32_t kind = !dvoji && v.SK12 == 1 ? 2 : v.SK12;
            out.WritelnA(platform::Format("%d;%d;%d;%s;%s;%s;%s",
                                          {v.KU, kind, v.PC, NeboNic(v.POD).c_str(), NeboNic(v.DIL).c_str(),
                                           NeboNic(v.ZDP).c_str(), NeboNic(v.KU_P).c_str()}));
        }
    });
}

void TFVybParCis::SumDB() {
    if (!FGDS)
        return;
    // Holds back any refresh by Changed while the areas are summed. The list is not edited here,
    // so none is made up for afterwards.
    ++FDisableControls;
    int32_t found = 0;
    const double total = FGDS->VybParCisSumDbArea(found, nullptr);
    --FDisableControls;
    QApplication::clipboard()->setText(QString::fromStdString(platform::Format("%0.0f", {total})));
    MainPomPort().TmpStatus(
        platform::Format("Nalezeno %d z %d P=%0.0f m2 (schránka)", {found, FList->Count(), total}));
}

void TFVybParCis::SumDbKult() {
    if (!FGDS)
        return;
    int32_t found = 0;
    std::vector<std::string> lines;
    FGDS->VybParCisSumDbArea(found, &lines);
    // Made with new and not deleted here, because the dialog deletes itself on closing.
    auto* info = new TFInfoList(this);
    info->setWindowTitle(QString::fromUtf8("Součet výměr dle kultur"));
    info->SetLines(lines);
    ExecDialog(*info);
}

void TFVybParCis::ProjPriznak(int32_t value) {
    if (!FGDS)
        return;
    ++FDisableControls;
    int32_t count = 0;
    FGDS->VybParCisSetProjPriznak(value, count);
    --FDisableControls;
    // Called once the counter is back down, since calls made during the operation returned without
    // refreshing.
    Changed();
}

void TFVybParCis::ProjdiSel() {
    if (!FGDS || !FJeQYD)
        return;
    const uint32_t list = ZobrazSezElem(*FGDS);
    // Tested before closing, so that with nothing to walk through this window stays open and the
    // command goes on.
    if (list == 0 || SezElemList().Lines.empty())
        return;
    Close();
    platform::MessageBus().Send(list, GDM_SHOWELEMLIST);
}

void TFVybParCis::ShowEntry(int32_t row) {
    if (row < 0 || row >= FList->Count())
        return;
    FCurrent = row;
    UpdateActions();
    const THlParCisRec_2 rec = Rec(*FList, row);
    if (!FGDS || !LinkedElements(rec))
        return;
    // Starts from the first link and prefers the entry's own element if it is among them. The
    // pointer leads into sela, which must not be refilled before the element is shown.
    const TDbSelRec1* s = &sela.front();
    for (const TDbSelRec1& e : sela)
        if (e.ObjID == rec.ElInd1)
            s = &e;
    const TMainPom* pom = MainPomPtr();
    UkazPrvekNaMape(*FGDS, *s, s->ObjID, SezElemRadius(s->Okno, pom ? pom->IRadiusOkoli : 0), Osel);
}

bool TFVybParCis::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FView->viewport()) {
        if (event->type() == QEvent::Wheel) {
            // The wheel scrolls and zooms the map.
            const auto* w = static_cast<QWheelEvent*>(event);
            const QPoint at = w->globalPosition().toPoint();
            MainPom().TestMouseWheel(ShiftStateOf(w->modifiers(), w->buttons()), w->angleDelta().y(),
                                     {at.x(), at.y()});
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            const QModelIndex i = FView->indexAt(static_cast<QMouseEvent*>(event)->pos());
            FDragFrom = i.isValid() ? i.row() : -1;
        } else if (event->type() == QEvent::MouseButtonRelease && FDragFrom >= 0) {
            // A drop on another entry swaps the two; below the last entry it takes the last one.
            const QModelIndex i = FView->indexAt(static_cast<QMouseEvent*>(event)->pos());
            const int32_t to = i.isValid() ? i.row() : FList->Count();
            const int32_t from = FDragFrom;
            FDragFrom = -1;
            // Only the current entry can be dragged. A press does not make it current, a completed
            // click does, so an entry is first clicked and then dragged. Returning true keeps the
            // release from the view, which would otherwise handle it as well.
            if (to != from && from == FCurrent) {
                SwapIndex(from, to);
                return true;
            }
        }
    } else if (watched == FView &&
               (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* k = static_cast<QKeyEvent*>(event);
        uint16_t key = VirtualKeyOf(*k);
        const platform::TShiftState shift = ShiftStateOf(k->modifiers(), Qt::NoButton);
        if (event->type() == QEvent::KeyPress)
            MainPom().TestKeyDown(key, shift);
        else
            MainPom().TestKeyUp(key, shift);
        // The map's handlers get key by reference and set it to 0 when they use it. Such a key
        // stops here; any other goes on to the list, so its own navigation keeps working.
        return key == 0; // a key the map took
    }
    return QWidget::eventFilter(watched, event);
}

std::unique_ptr<TShellWindow> CreateVybParCis() {
    return std::make_unique<TFVybParCis>();
}

} // namespace tarvo
