/*
 * Draws and edits one element made of a station (vertex 0) and the measured points sighted from
 * it, each with four mark sizes. A clicked, typed or dropped point becomes a TNaznacMerVertKM
 * record and goes to the drawing through NaznacMerChange; EditFormMsg takes the same codes and
 * redraws the grid from the element, which stays the only holder of the data. The shared aC.Stat
 * orders the work: at 0 the tool waits for a station, or in edit mode for an element to pick, and
 * at 1 an element is open and takes points. Store and Cancel both end the element first and then
 * return to 0 through Reset.
 */
#include "tools/NaznacMer.h"

#include "display/ChybyKrok.h"
#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "foundation/DSysUtil_Forms.h"   // ReadFormPlacement, WriteFormPlacement
#include "foundation/SIGLIB_Transf.h"
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SkcEditQt.h" // TCisBodEdit
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/DimHdr.h"        // MakeFeatureCurrent
#include "tools/ToolWidgets.h"   // CheckTypedPoint, TBodDropFilter, TNumEdit
#include "tools/VlozLine_Tool.h" // RunToolEvent, LeftPress
#include "workdrawing/DWorkGds_Msg.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* NaznacStorage = "FNaznacMer";
constexpr const char* NaznacFeature = "Naznač měření";
constexpr uint16_t NaznacCmd = 237, NaznacEdCmd = 238;
// EditFormMsg answers the first three codes with row changes; the other two leave the row count
// alone and only need a repaint.
constexpr uint16_t CodeStation = 0, CodeAdd = 1, CodeDelete = 2, CodeAtr = 3, CodeReplace = 4;
constexpr TWRect DefaultMarks{20, 200, 20, 200}; // 1 mm offsets, 10 mm marks at both ends
// A stored 50 is shown as 2.50. The upper limit of 3200 gives 64000 units, which still fits the
// 16-bit fields of TWRect.
constexpr double SizeUnit = 0.05;                // the marks are kept in 0.05 mm
constexpr double SizeMax = 3200;
constexpr int ColFirstSize = 2;
constexpr platform::TCursor CursorInput = 2;
// The drawing's edit modes: a new element, and a stored one, each written as it stands.
constexpr uint8_t NewWhole = 17, EditWhole = 16;

// The mark sizes of the grid's columns 2 to 5.
uint16_t& SizeOf(TWRect& a, int col) {
    // The order must match the grid's headings and the texts in Repaint: column 2 is X1, column 3
    // is Y1, column 4 is X2 and column 5 is Y2. There is no range check here, so the caller has to
    // keep col within 2 to 5.
    uint16_t* sizes[] = {&a.X1, &a.Y1, &a.X2, &a.Y2};
    return *sizes[col - ColFirstSize];
}

// The numeric editor of a size cell: seven characters, two decimals.
class TSizeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        return new TNumEdit(parent, 7, 2);
    }
};

} // namespace

TFNaznacMer::TFNaznacMer() : TFVlozXXX_(0) {
    setObjectName("FNaznacMer");
    setWindowTitle(QString::fromUtf8("Naznač záměry"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    edStan = new TCisBodEdit(this);
    edStan->setObjectName("edStan");
    top->addWidget(new QLabel("Stanovisko", this), 0, 0);
    top->addWidget(edStan, 0, 1);
    PanBod = new QWidget(this);
    auto* bod = new QHBoxLayout(PanBod);
    bod->setContentsMargins(0, 0, 0, 0);
    auto* labBod = new QLabel(QString::fromUtf8("Záměra na bod : "), PanBod);
    edBod = new TCisBodEdit(PanBod);
    edBod->setObjectName("edBod");
    bod->addWidget(labBod);
    bod->addWidget(edBod);
    top->addWidget(PanBod, 1, 0, 1, 2);
    layout->addLayout(top);
    LstH = new QTableWidget(1, 6, this);
    LstH->setObjectName("LstH");
    LstH->setHorizontalHeaderLabels(
        {"N", QString::fromUtf8("Číslo bodu"), "Posun 1", QString::fromUtf8("Délka 1"), "Posun 2", QString::fromUtf8("Délka 2")});
    LstH->verticalHeader()->hide();
    LstH->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstH->setSelectionMode(QAbstractItemView::SingleSelection);
    LstH->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    for (int c = ColFirstSize; c < 6; ++c)
        LstH->setItemDelegateForColumn(c, new TSizeDelegate(LstH));
    LstH->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(LstH);
    auto* buttons = new QHBoxLayout;
    BtnUlozit = new QPushButton(QString::fromUtf8("Uložit"), this);
    BtnStorno = new QPushButton("Storno", this);
    buttons->addStretch();
    buttons->addWidget(BtnUlozit);
    buttons->addWidget(BtnStorno);
    layout->addLayout(buttons);
    for (TCisBodEdit* f : {edStan, edBod}) {
        f->Tag = Receiver();
        f->setAcceptDrops(true);
    }
    new TBodDropFilter(*edStan, [this] { return TakesDrop(); }, [this] { Dropped(*edStan, GDM_NAZNACSTAN); });
    new TBodDropFilter(*edBod, [this] { return TakesDrop(); }, [this] { Dropped(*edBod, GDM_NAZNACBOD); });
    // The label is a second drop target for the same field, so a point let go slightly beside the
    // edit still counts.
    new TBodDropFilter(*labBod, [this] { return TakesDrop(); }, [this] { Dropped(*edBod, GDM_NAZNACBOD); });
    LstH->viewport()->setAcceptDrops(true);
    // A drop on the grid replaces the point of an existing row, so it is accepted only while an
    // element is open.
    new TBodDropFilter(
        *LstH->viewport(), [this] { return TakesDrop() && MainPom().aC.Stat == 1; },
        [this] {
            // Grid row 0 is vertex 1, because the station has no row. Below the last row rowAt
            // gives -1, which becomes 0 here and is turned away with the station's index.
            const int row = LstH->rowAt(LstH->viewport()->mapFromGlobal(QCursor::pos()).y()) + 1;
            if (row < 1 || row >= Vertices())
                return;
            const TDSezMsg& d = MainPom().DragBod();
            const int32_t i = FObj->XSezObj->FindBod(d.Bod.CbN);
            if (i < 0)
                return;
            TSelObjVert_2 v = FObj->XSezObj->GetObjVert(d.Bod.CbN);
            // Both bits of the mask have to be set; a point with just one of them is refused.
            if ((v.StatQ & 6) != 6)
                return;
            TNaznacMerVertKM km = Vertex(v, row);
            // Vertex fills in the default marks, so the row's own sizes are put back and only the
            // point changes.
            km.DR.Atr = Ed() ? Ed()->GetNaznaAtr(row) : DefaultMarks;
            RunToolEvent([&] { FGDS->NaznacMerChange(CodeReplace, km); });
        });
    connect(BtnUlozit, &QPushButton::clicked, this, [this] { UlozitClick(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] { StornoClick(); });
    connect(LstH, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (it->column() >= ColFirstSize)
            SizeEdited(it->row() + 1, it->column(), it->text());
    });
    // In the first two columns a double click shows the point on the map; in the size columns it
    // is left to open the cell editor.
    connect(LstH, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        if (col < ColFirstSize)
            ShowPoint(row + 1);
    });
    connect(LstH, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* del = menu.addAction(QString::fromUtf8("Odstranit směr"));
        del->setEnabled(Vertices() > 1);
        // With no current row the index passed is 0, which OdstranitSmer ignores.
        if (ExecMenu(menu, LstH->viewport()->mapToGlobal(at)) == del)
            OdstranitSmer(LstH->currentRow() + 1);
    });
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, NaznacStorage, {fpLocation});
    }
    Reset();
}

TElemObj* TFNaznacMer::Ed() const {
    return EdObjOf(FGDS);
}

// The station is counted too: a station with two directions gives 3, and valid direction indexes
// are then 1 and 2. Without an open element the result is 0, which makes the range checks of the
// callers fail.
int32_t TFNaznacMer::Vertices() const {
    const TElemObj* ed = Ed();
    return ed ? ed->NaznacNve() : 0;
}

// Builds the record for NaznacMerChange, with the point's coordinates converted by the drawing's
// transformation and the marks at their defaults. The index is 0 for the station, a row number for
// a replacement, or -1 when Append leaves the place open.
TNaznacMerVertKM TFNaznacMer::Vertex(const TSelObjVert_2& v, int32_t ir) const {
    TNaznacMerVertKM km;
    km.IR = ir;
    km.DR.Cb = v.exN.cbN.c12(); // the 12 bytes as they are, in either number form
    km.DR.PL = FObj->TrObj->DP_LP(v.XY);
    km.DR.Atr = DefaultMarks;
    return km;
}

void TFNaznacMer::SetGDS(TGdsPoly* Value) {
    // This comparison has to come before the base call, after which FObj is used as the new
    // drawing's. For an unchanged drawing only the feature is made current again and an element in
    // progress is kept; a different one resets the window.
    const bool same = Value == FGDS && FObj == (Value ? Value->Repos() : nullptr);
    TFVlozXXX_::SetGDS(Value);
    TAbstractRepos* r = FObj;
    if (same) {
        SetActIDF(FActIDF);
    } else if (r) {
        if (r->LFeaM && r->LFeaM->GotoName(NaznacFeature))
            SetActIDF(r->LFeaM->aFeat().IDF);
        Reset();
    }
    if (!r)
        return;
    const bool longNumbers = r->RepXY_2() == ss_qy15;
    for (TCisBodEdit* f : {edStan, edBod})
        f->setMaxLength(longNumbers ? 15 : 12);
    // The type follows the drawing's number form and serves twice: StartElement creates elements
    // of it and Press lets only this type be picked for editing.
    NaznacTyp = longNumbers ? 'n' : 'u';
}

void TFNaznacMer::SetActIDF(uint16_t Value) {
    // The value is kept even without a drawing, so that a later SetActIDF(FActIDF), as in
    // FormShow, can still apply it.
    FActIDF = Value;
    if (FObj)
        MakeFeatureCurrent(*FObj, Value);
    PisCaption();
}

void TFNaznacMer::PisCaption() {
    if (FObj && FObj->ActFeat)
        LvlCaption(*this, *FObj, FObj->ActFeat->LPenS(), FObj->ActFeat->LPenW());
}

// An open element is tested first, so the edit mode also asks for a measured point once its
// element has been picked.
void TFNaznacMer::Prompt() const {
    const char* text = MainPom().aC.Stat == 1 ? "Zadejte měřený bod"
                       : JeEditMod            ? "Vyberte element"
                                              : "Zadejte stanovisko";
    MainPom().PisStatus(text);
}

void TFNaznacMer::CmdEvent(TEventRec& e) {
    RunToolEvent([&] {
        if (FGDS && FObj)
            Run(e);
    });
}

void TFNaznacMer::Run(TEventRec& e) {
    switch (e.ev) {
    case GDM_MOUSEMOVE:
    case GDM_DIGMOVE:
        Prompt();
        // The line has a start only after StationLine has placed it at the station of an open
        // element.
        if (MainPom().aC.Stat == 1)
            Li1.MoveEnd(e.evP_id);
        break;
    case GDM_MOUSEDOWN:
    case GDM_DIGBUTTON:
        if (LeftPress(e))
            Press(e);
        break;
    case GDM_ACCEPT:
        if (MainPom().aC.Stat == 1)
            Store();
        break;
    // Unlike GDM_ACCEPT this acts in either state, so finishing drops an open element instead of
    // storing it.
    case GDM_FINISH:
        Cancel();
        break;
    default:
        break;
    }
}

// In edit mode the first click picks the element and later clicks add points to it; otherwise the
// first click gives the station.
void TFNaznacMer::Press(TEventRec& e) {
    TMainPom& pom = MainPom();
    if (pom.aC.Stat == 0 && JeEditMod) {
        TElem_Set types;
        types.set(NaznacTyp);
        if (!FGDS->VybranEdObj(types))
            return; // no sighting lines under the pointer: the window stays hidden
        // Reset must precede the filling below, since it empties the fields and the grid and sets
        // Stat to 0.
        Reset();
        FGDS->PosAtr1 = EditWhole;
        if (!FGDS->StartEditElem(pom.aC.Obj) || !Ed())
            return;
        edStan->setText(QString::fromStdString(FObj->TiskCisBod(Ed()->GetNaznaCb(0))));
        // One row per direction, but at least one: four vertices give three rows, and a station
        // alone still gives one blank row.
        Rows(std::max(Vertices(), 2) - 1);
        Repaint();
        pom.aC.Stat = 1;
        if (FGDS->BRO())
            FGDS->BRO()->KrStat = KrCancel;
        StationLine();
        Follow();
        show();
        return;
    }
    if (FGDS->TestNewVert(&e, FGDS->VertN, FGDS).empty())
        return;
    if (pom.aC.Stat == 0)
        PickStation(FGDS->VertN);
    else if (pom.aC.Stat == 1 && Ed())
        Append(FGDS->VertN, -1);
}

// The clicked point's number is checked as a typed station.
void TFNaznacMer::PickStation(const TSelObjVert_2& v) {
    edStan->setText(QString::fromStdString(FObj->TiskCisBod(v.exN.cbN)));
    // The check leaves the found point in FGDS->VertN, as TypedPoint relies on too. The station is
    // therefore built from VertN afterwards, and nothing starts if the number is not found.
    if (!FObj->XSezObj || CheckTypedPoint(*FGDS, *edStan, BodCb, BodIndex) != TTypedPoint::Found)
        return;
    Stan = Vertex(FGDS->VertN, 0);
    StartElement();
}

// Needs Stan and FGDS->VertN filled with the same point by the caller. Type, edit mode and feature
// are set before StartEditElem, and Stat becomes 1 only after the station is written, so a failed
// start leaves the tool waiting for a station.
void TFNaznacMer::StartElement() {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *FObj;
    const TSelObjVert_2& v = FGDS->VertN;
    TObjSelect o;
    o.Source = FGDS->GdsHandle();
    o.Data.P[0] = v.XY;
    o.Data.P[1] = v.XYpol;
    o.Data.KK = v.exN.KK;
    pom.aC.Obj = o;
    FGDS->New_ElTyp = NaznacTyp;
    FGDS->PosAtr1 = NewWhole;
    SetActIDF(FActIDF);
    if (!FGDS->StartEditElem(o) || !r.EdObj)
        return;
    if (TGDSpom* aux = Disp().SpomGlob; aux && aux->Bod0El)
        aux->Bod0El->HideEl();
    TElemObj& ed = *r.EdObj;
    // The new element takes its feature number and header from the active feature, which is why
    // SetActIDF ran before the start.
    if (r.ActFeat) {
        ed.SetIdfEl(r.ActFeat->EIDF());
        ed.dh() = r.ActFeat->Dhdr();
        r.ActFeat->SetLGeo(1);
    }
    WriteStation();
    pom.aC.Stat = 1;
    if (FGDS->BRO())
        FGDS->BRO()->KrStat = KrCancel;
    pom.Set_Cursor(CursorInput);
}

// Serves both a new element and a changed station of an open one; index 0 makes the record address
// the station in either case.
void TFNaznacMer::WriteStation() {
    Stan.IR = 0;
    FGDS->NaznacMerChange(CodeStation, Stan);
}

void TFNaznacMer::Append(const TSelObjVert_2& v, int32_t row) {
    // BodM is a member because EditFormMsg also reads its index to select the row. It goes in as
    // -1 and is tested for a real vertex number after the change.
    BodM = Vertex(v, row);
    FGDS->NaznacMerChange(CodeAdd, BodM);
    if (BodM.IR > 0 && BodM.IR <= LstH->rowCount())
        LstH->selectRow(BodM.IR - 1); // also the existing row of a refused point
}

// Brings the window in line with the element after the change named by wp; the second argument is
// unused and the result is constantly 0. Rows are adjusted before Repaint, which fills only the
// rows that exist.
int32_t TFNaznacMer::EditFormMsg(int32_t wp, int32_t) {
    const int32_t n = Vertices();
    switch (wp) {
    case CodeStation:
        edStan->setText(n > 0 ? QString::fromStdString(FObj->TiskCisBod(Ed()->GetNaznaCb(0))) : QString());
        Rows(std::max(n, 2) - 1);
        StationLine();
        break;
    case CodeAdd:
        // The grid only grows here. A first point makes n = 2 and uses the blank row already
        // there; a second makes n = 3 and needs a second row.
        if (LstH->rowCount() < n - 1)
            Rows(n - 1);
        if (BodM.IR > 0)
            LstH->selectRow(BodM.IR - 1);
        break;
    case CodeDelete:
        Rows(n <= 1 ? 1 : n - 1);
        break;
    default:
        break;
    }
    Repaint();
    Follow();
    return 0;
}

// "Uložit" and the further-point panel follow the vertex count.
void TFNaznacMer::Follow() {
    const int32_t n = Vertices();
    BtnUlozit->setEnabled(n > 1);
    PanBod->setVisible(n >= 1);
}

void TFNaznacMer::Rows(int32_t n) {
    // Signals are blocked here and in Repaint so that filling the grid from code does not reach
    // SizeEdited as if the user had typed.
    const QSignalBlocker block(LstH);
    LstH->setRowCount(std::max(n, 1));
}

void TFNaznacMer::Repaint() {
    const QSignalBlocker block(LstH);
    const TElemObj* ed = Ed();
    const int32_t n = Vertices();
    for (int row = 0; row < LstH->rowCount(); ++row) {
        const int32_t v = row + 1;
        // With three vertices rows 0 and 1 show vertices 1 and 2. A row beyond the element, or the
        // row kept for a lone station, is blanked and gets no editable flag.
        const bool shown = ed && n > 1 && v < n;
        const TWRect a = shown ? ed->GetNaznaAtr(v) : TWRect{};
        const QString texts[] = {
            shown ? QString::number(v) : QString(),
            shown ? QString::fromStdString(FObj->TiskCisBod(ed->GetNaznaCb(v))) : QString(),
            shown ? QString::fromStdString(platform::Format("%0.2f", {a.X1 * SizeUnit})) : QString(),
            shown ? QString::fromStdString(platform::Format("%0.2f", {a.Y1 * SizeUnit})) : QString(),
            shown ? QString::fromStdString(platform::Format("%0.2f", {a.X2 * SizeUnit})) : QString(),
            shown ? QString::fromStdString(platform::Format("%0.2f", {a.Y2 * SizeUnit})) : QString()};
        for (int c = 0; c < 6; ++c) {
            QTableWidgetItem* it = LstH->item(row, c);
            if (!it) {
                it = new QTableWidgetItem;
                LstH->setItem(row, c, it);
            }
            it->setText(texts[c]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c >= ColFirstSize && shown)
                flags |= Qt::ItemIsEditable;
            it->setFlags(flags);
        }
    }
}

void TFNaznacMer::SizeEdited(int32_t r, int32_t col, const QString& text) {
    const TElemObj* ed = Ed();
    if (!ed || r < 1 || r >= Vertices() || col < ColFirstSize || col > 5)
        return;
    const std::optional<double> v = ParseValue(text, 0, SizeMax);
    // A value that cannot be used changes nothing in the element; repainting puts the stored size
    // back in the cell.
    if (!v) {
        platform::Beep();
        Repaint();
        return;
    }
    TNaznacMerVertKM km;
    km.IR = r;
    // All four sizes are read first, because the record carries the whole set and the three
    // untouched ones must survive. Typing 10.5 in column 3 then sets Y1 to 210.
    km.DR.Atr = ed->GetNaznaAtr(r);
    SizeOf(km.DR.Atr, col) = uint16_t(std::lround(*v / SizeUnit));
    RunToolEvent([&] { FGDS->NaznacMerChange(CodeAtr, km); });
    // Shows the size as it was rounded to the unit: a typed 1.02 is stored as 20 and appears as
    // 1.00.
    Repaint();
}

void TFNaznacMer::ShowPoint(int32_t r) {
    const TElemObj* ed = Ed();
    if (!ed || r < 1 || r >= Vertices())
        return;
    TObjSelect o;
    o.Source = FGDS->GdsHandle();
    // The element keeps its points in drawing coordinates, so they are converted back before the
    // map is asked to show them.
    o.Data.P[0] = FObj->TrObj->LP_DP(ed->GetNaznaXYL(r));
    o.Data.P[1] = UndefDPoint;
    TChybyKrok::UkazNaMape(o);
}

void TFNaznacMer::OdstranitSmer(int32_t r) {
    const TElemObj* ed = Ed();
    if (!ed || r < 1 || r >= Vertices())
        return;
    const std::string text = "Odstranit směr na bod " + FObj->TiskCisBod(ed->GetNaznaCb(r)) + " ?";
    if (ShellDialogs().MessageDlg(this, "Dotaz", text, TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    // Only the index is filled in; a deletion needs neither point nor marks.
    TNaznacMerVertKM km;
    km.IR = r;
    RunToolEvent([&] { FGDS->NaznacMerChange(CodeDelete, km); });
}

// Anchors the rubber line at vertex 0, and removes it when there is no station. It has to run
// again whenever the station changes, as EditFormMsg does.
void TFNaznacMer::StationLine() {
    const TElemObj* ed = Ed();
    if (!ed || Vertices() < 1) {
        Li1.Remove();
        return;
    }
    Li1.Start(FObj->TrObj->LP_DP(ed->GetNaznaXYL(0)));
}

// Checks the number in the field and, if it names a point, posts the point to this window; then
// tells whether it serves as station or as measured point. A group only refreshes the caption, and
// any other result is ignored.
void TFNaznacMer::TypedPoint(TCisBodEdit& field, uint32_t then) {
    if (!FGDS || !FObj || !FObj->XSezObj)
        return;
    const TTypedPoint found = CheckTypedPoint(*FGDS, field, BodCb, BodIndex);
    if (found == TTypedPoint::Group)
        PisCaption(); // the list itself tells every form of its new group (1225)
    else if (found == TTypedPoint::Found)
        MessageBus().Post(Receiver(), then, 0, FGDS->VertN);
}

bool TFNaznacMer::TakesDrop() const {
    TMainPom* pom = MainPomPtr();
    // Only points dragged from this drawing's own list are taken, since their numbers are looked
    // up in that list.
    return pom && FObj && FObj->XSezObj && pom->DragBod().Source == FObj->XSezObj.get();
}

// A dropped number is written into the field and then follows the same path as a typed one.
void TFNaznacMer::Dropped(TCisBodEdit& field, uint32_t then) {
    if (!TakesDrop())
        return;
    field.setText(QString::fromStdString(FObj->XSezObj->TiskCisBod(MainPom().DragBod().Bod.CbN)));
    TypedPoint(field, then);
}

void TFNaznacMer::HandleMessage(platform::TMessage& m) {
    TFVlozXXX_::HandleMessage(m);
    if (!FGDS || !FObj)
        return;
    const uint16_t s = MainPomPtr() ? MainPom().aC.Stat : 0;
    switch (m.Msg) {
    case GDM_SEZCBENTER:
        // The message carries the base pointer, so edStan is cast to the same type before
        // comparing. Any other sender is handled as the measured point's field.
        if (const auto* f = std::any_cast<TCisBodField*>(&m.LParam))
            TypedPoint(*f == static_cast<TCisBodField*>(edStan) ? *edStan : *edBod,
                       *f == static_cast<TCisBodField*>(edStan) ? GDM_NAZNACSTAN : GDM_NAZNACBOD);
        break;
    case GDM_NAZNACSTAN:
        if (const auto* v = std::any_cast<TSelObjVert_2>(&m.LParam)) {
            Stan = Vertex(*v, 0);
            RunToolEvent([&] {
                // In state 0 the point opens a new element, and in state 1 it replaces the station
                // of the open one. In edit mode before an element is picked it does nothing.
                if (s == 0 && !JeEditMod) {
                    // StartElement reads the point from VertN, which may have changed since the
                    // message was posted, so the carried one is put back.
                    FGDS->VertN = *v;
                    StartElement();
                } else if (s == 1 && Ed()) {
                    WriteStation();
                }
            });
        }
        break;
    case GDM_NAZNACBOD:
        // A measured point is ignored until a station has opened an element.
        if (const auto* v = std::any_cast<TSelObjVert_2>(&m.LParam); v && s == 1 && Ed())
            RunToolEvent([&] { Append(*v, -1); });
        break;
    default:
        break;
    }
}

void TFNaznacMer::UlozitClick() {
    RunToolEvent([&] { Store(); });
}

void TFNaznacMer::StornoClick() {
    RunToolEvent([&] { Cancel(); });
}

// An element of fewer than two vertices is never stored.
void TFNaznacMer::Store() {
    if (Vertices() < 2)
        FGDS->Cancel();
    else
        FGDS->Post();
    Reset();
    Close();
}

void TFNaznacMer::Cancel() {
    FGDS->Cancel();
    Reset();
    Close();
}

// The edit mode's window closes after each element.
void TFNaznacMer::Close() {
    if (JeEditMod)
        close();
}

void TFNaznacMer::Reset() {
    // The constructor calls this as well, so it must cope with a missing main form and a missing
    // drawing.
    if (TMainPom* pom = MainPomPtr()) {
        pom->aC.Stat = 0;
        if (FGDS && FGDS->BRO())
            FGDS->BRO()->KrStat = {};
    }
    edStan->clear();
    edBod->clear();
    Rows(1);
    Li1.Remove();
    BtnUlozit->setEnabled(false);
    PanBod->hide();
    // Repaint reads the open element, which is why Store and Cancel end it before they call Reset;
    // the single remaining row then comes out blank.
    Repaint();
    if (MessageBus().MainWindow() != 0)
        TChybyKrok::NicNaMape();
}

void TFNaznacMer::FormShow() {
    if (FObj && FObj->XSezObj)
        for (TCisBodEdit* f : {edStan, edBod})
            InitCisBodEdit(*FObj->XSezObj, *f, Receiver(), f->Text());
    // Makes the tool's own feature current again each time the window appears.
    SetActIDF(FActIDF);
    Follow();
}

void TFNaznacMer::FormHide() {
    Li1.Remove();
}

void TFNaznacMer::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, NaznacStorage);
        f.UpdateFile();
    }
    // The command ended must match the mode the window ran in. In edit mode Close leads here too,
    // so storing or cancelling one element also ends the command.
    EndToolCommand(JeEditMod ? NaznacEdCmd : NaznacCmd);
}

} // namespace tarvo
