/*
 * Runs the chained measurement and its window together. Events enter through CmdEvent, which hands
 * them to the tool; pom.aC.Stat carries the progress: 0 waits for the start point, 1 for the end
 * point, 2 for intermediate points. The tool changes the element under edit through numbered
 * Om1RetParamChange calls, and the grid model and the row editor read their values back from that
 * same element. Tool.wOm keeps the settings for new elements, so the options work with no element
 * in progress too. Accepting or cancelling sets Stat to 0 and ends in ResetWindow.
 */
#include "tools/VlOmRetez.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "pointlists/SezObj0.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "tools/DimHdr.h"
#include "tools/DimInput.h"
#include "tools/ToolWidgets.h"
#include "tools/VlozLine_Tool.h" // RunToolEvent, LeftPress
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_ParamValue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* RetezStorage = "Koty00";
constexpr uint16_t RetezCmd = 156;
// Bits of a vertex flag: VertFixed opens the measured value, centring and deletion in RefreshRow,
// VertBrackets drives the bracket check box and grid column 3. The alignment sits between them, in
// 0x00F0.
constexpr uint16_t VertFixed = 0x0001, VertBrackets = 0x0100;
constexpr const char* RetezPrompts[] = {"Zadejte počáteční bod", "Zadejte koncový bod", "Zadejte mezilehlý bod"};

// The alignment bits of a vertex for the "Centrace" choice and back: 0x80 "Horní", 0x40 "Střed", 0 "Dolní".
constexpr uint16_t CentraceBits[] = {0x80, 0x40, 0x00};

} // namespace

// The grid

const TElemObj* TOmRetezModel::Ed() const {
    return R ? R->EdObj.get() : nullptr;
}

int TOmRetezModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Rows;
}

int TOmRetezModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 8;
}

QVariant TOmRetezModel::headerData(int section, Qt::Orientation o, int role) const {
    static const char* names[] = {"N", "Číslo bodu", "Staničení", "(...)", "Oměrná", "Rozdíl", "Mezní", "Vybočení"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 8)
        return QString::fromUtf8(names[section]);
    return {};
}

QVariant TOmRetezModel::data(const QModelIndex& index, int role) const {
    const int row = index.row(), col = index.column();
    const TElemObj* ed = Ed();
    const int32_t i = row; // the vertex of the row
    // The grid can hold a row with no vertex behind it, as after a reset, when one row stays; such
    // a row shows just its number and an unchecked box.
    const bool has = ed && i < ed->DimNV();
    if (role == Qt::ForegroundRole) {
        // Rows 0 and 1 are the ends of the base line. Red takes precedence there, so a value in
        // row 1 for which TestDimMezO holds shows by its yellow background alone.
        if (row <= 1)
            return QColor(Qt::red);
        if (col == 4 && has && ed->TestDimMezO(i))
            return QColor(Qt::blue);
        return {};
    }
    if (role == Qt::BackgroundRole)
        return col == 4 && row >= 1 && has && ed->TestDimMezO(i) ? QVariant(QColor(Qt::yellow)) : QVariant();
    if (role == Qt::CheckStateRole && col == 3)
        return has && (ed->GetDim_Flag(i) & VertBrackets) ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    if (col == 0)
        return row + 1;
    if (!has)
        return {};
    const int dm = R->DesMist;
    auto fixed = [&](double v) { return QString::fromStdString(platform::Format("%0.*f", {dm, v})); };
    switch (col) {
    case 1:
        return QString::fromStdString(TAbstractRepos::TiskCisBodK(ed->GetDimCbN(i)));
    case 2:
        return fixed(ed->GetOmerXY(i));
    case 4:
        return i == 0 ? QString("0") : fixed(ed->GetOmerna(i));
    case 5:
        return i == 0 ? QString("0") : fixed(ed->GetDimOdch(i));
    case 6:
        return QString::fromStdString(platform::Format("%0.2f", {ed->GetDimMezO(i)}));
    case 7:
        return fixed(R->TrObj->ToDouble(ed->GetDimKolm(i)));
    default:
        return {};
    }
}

void TOmRetezModel::SetRows(int32_t rows) {
    // A reset clears the view's current row without a currentChanged signal, so the window's Index
    // stays as it was; AppendMoving therefore calls SelectRow after it.
    beginResetModel();
    Rows = std::max(1, rows);
    endResetModel();
}

void TOmRetezModel::Repaint() {
    if (Rows > 0)
        emit dataChanged(index(0, 0), index(Rows - 1, 7));
}

// The input

TElemObj* TVlOmRetezTool::Ed() const {
    return EdObjOf(G);
}

void TVlOmRetezTool::VlozOmer1(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (!G || !G->Repos() || !W || G->JedeEvent)
            return;
        // The flag stops a nested event from entering Run while one is being handled. TFree clears
        // it on leaving the scope, by exception too, otherwise one failed event would shut out the
        // later ones.
        G->JedeEvent = true;
        struct TFree {
            TGdsPoly* g;
            ~TFree() { g->JedeEvent = false; }
        } busy{G};
        Run(e);
    });
}

void TVlOmRetezTool::Run(TEventRec& e) {
    TMainPom& pom = MainPom();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
    case GDM_DIGMOVE:
        if (pom.aC.Stat < 3)
            pom.PisStatus(RetezPrompts[pom.aC.Stat]);
        if (pom.aC.Stat >= 1 && Ed()) {
            G->Om1RetParamChange(3, e.evP_id);
            // The auxiliary line belongs to the base line, so it stops following the pointer once
            // the end point is placed and Stat is 2.
            if (pom.aC.Stat == 1)
                Aux.MoveEnd(e.evP_id);
            W->Model.Repaint();
        }
        break;
    case GDM_MOUSEDOWN:
    case GDM_DIGBUTTON:
        if (LeftPress(e) && !e.evShift.Contains(platform::ssAlt) && !e.evShift.Contains(platform::ssShift) &&
            !(G->BRO() && G->BRO()->KrStat.Contains(Kr_BlokujEdit)))
            Press(e);
        break;
    case GDM_ACCEPT:
        // Stat 2 means the end point is placed, so a start point alone cannot be accepted. Post
        // comes before ResetWindow, which rereads the element under edit to fill the row editor.
        if (pom.aC.Stat > 1 && Ed()) {
            Ed()->TestDimElem(); // the rubber-band vertex is not stored
            G->Post();
            if (G->BRO())
                G->BRO()->KrStat = TKrStat{kr_LzeStorno};
            pom.aC.Stat = 0;
            W->ResetWindow();
        }
        break;
    case GDM_FINISH:
        if (pom.aC.Stat != 0)
            Cancel();
        break;
    default:
        break;
    }
}

void TVlOmRetezTool::Press(TEventRec& e) {
    W->Pages->setCurrentWidget(W->PageOmer);
    if (G->TestNewVert(&e, G->VertN, G).empty())
        return; // nothing under the pointer
    TMainPom& pom = MainPom();
    if (pom.aC.Stat == 0) {
        Start();
        return;
    }
    if (!Ed())
        return;
    if (pom.aC.Stat == 1 && G->BRO())
        G->BRO()->KrStat = TKrStat{kr_LzeStorno, kr_Restart};
    // The picked point is applied to the vertex that followed the pointer, before AppendMoving
    // adds another one to follow it. The second press thus settles vertex 1 and leads to vertex 2.
    G->Om1RetParamChange(4, G->VertN);
    W->RefreshRow();
    if (pom.aC.Stat == 1)
        Aux.MoveEnd(G->VertN.XY);
    AppendMoving();
    pom.aC.Stat = 2;
}

void TVlOmRetezTool::Start() {
    // A copy, so both vertices get the same point whatever the calls between them do to G->VertN.
    const TSelObjVert_2 bod = G->VertN;
    TElemObj* started = StartDimElem(*G, EltDim, wOm, bod.XY, false);
    if (!started)
        return;
    TElemObj& ed = *started;
    ed.AddDimVert(bod, true);
    // The offset is signed on the vertex but unsigned in the header, hence the cast; its sign
    // chooses the side of the line.
    ed.SetDim_oy(0, int16_t(wOm.TxOdsVc));
    W->Model.SetRows(1);
    W->RefreshRow();
    // The second vertex starts on top of the first and is the one the pointer moves, so the
    // element holds two vertices before the end point is picked.
    ed.AddDimVert(bod, false);
    ed.SetDim_oy(1, int16_t(wOm.TxOdsKc));
    W->Model.SetRows(2);
    G->DrawEdElem(&ed, 2);
    Aux.Start(bod.XY);
    MainPom().aC.Stat = 1;
}

void TVlOmRetezTool::AppendMoving() {
    G->Om1RetParamChange(11, {});
    // Ed() is read after this call, so k is the index of the new last vertex: with three vertices
    // k is 2.
    TElemObj* ed = Ed();
    if (!ed)
        return;
    const int32_t k = ed->DimNV() - 1;
    // The start vertex decides the side for later ones: with an offset setting of 3 mm and a
    // negative start offset the new vertex gets -3.
    const bool negative = ed->GetDim_oy(0) < 0;
    const double mm = PaperMm(wOm.TxOdsKc);
    G->Om1RetParamChange(31, TIndexDouble{k, negative ? -mm : mm});
    // The box still shows the row selected so far, so its bracket setting passes to the new
    // vertex. It has to be read before SelectRow, which reloads the box from the element.
    G->Om1RetParamChange(35, TIndexValue{k, W->CbxZavorka->isChecked() ? 1 : 0});
    W->Model.SetRows(ed->DimNV());
    W->SelectRow(k);
}

void TVlOmRetezTool::Cancel() {
    G->Cancel();
    MainPom().aC.Stat = 0;
    W->ResetWindow();
    if (G->BRO())
        G->BRO()->KrStat = TKrStat{kr_LzeStorno};
}

// The window

TFVlOmRetez::TFVlOmRetez() : TFVlozXXX_(0) {
    setObjectName("FVlOmRetez");
    setWindowTitle("Kontrolní oměrné");
    Tool.W = this;
    // The order matters: the tool needs its defaults before BuildControls shows them,
    // RestoreSettings writes into finished controls, and ResetWindow needs the grid and the row
    // editor.
    Tool.wOm = ChainHdr();
    BuildControls();
    RestoreSettings();
    ResetWindow();
}

void TFVlOmRetez::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(4, 4, 4, 4);
    Pages = new QTabWidget(this);
    layout->addWidget(Pages);

    PageOmer = new QWidget;
    auto* v = new QVBoxLayout(PageOmer);
    LstH = new QTableView(PageOmer);
    LstH->setModel(&Model);
    LstH->setSelectionMode(QAbstractItemView::SingleSelection);
    LstH->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstH->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstH->verticalHeader()->hide();
    LstH->setMinimumSize(560, 160);
    v->addWidget(LstH);
    auto* row = new QGridLayout;
    edOdsaz = new TNumEdit(PageOmer, 8, 2);
    PlusMin = new QToolButton(PageOmer);
    PlusMin->setText("±");
    edOmer = new TNumEdit(PageOmer, 14, 2);
    stRadek = new QLabel(PageOmer);
    SpDelBod = new QToolButton(PageOmer);
    SpDelBod->setText("X");
    row->addWidget(new QLabel("Odsazení:", PageOmer), 0, 0);
    row->addWidget(edOdsaz, 0, 1);
    row->addWidget(PlusMin, 0, 2);
    row->addWidget(new QLabel("Oměrná:", PageOmer), 1, 0);
    row->addWidget(edOmer, 1, 1);
    row->addWidget(stRadek, 1, 2);
    row->addWidget(SpDelBod, 1, 3);
    auto* cen = new QGroupBox("Centrace", PageOmer);
    auto* cl = new QHBoxLayout(cen);
    RbHorni = new QRadioButton("Horní", cen);
    RbStred = new QRadioButton("Střed", cen);
    RbDolni = new QRadioButton("Dolní", cen);
    Centrace = new QButtonGroup(this);
    // Button ids are indexes into CentraceBits: Horní 0 gives 0x80, Střed 1 gives 0x40, Dolní 2
    // gives 0.
    int id = 0;
    for (QRadioButton* b : {RbHorni, RbStred, RbDolni}) {
        cl->addWidget(b);
        Centrace->addButton(b, id++);
    }
    RbDolni->setChecked(true);
    row->addWidget(cen, 2, 0, 1, 4);
    CbxZavorka = new QCheckBox("Oměrka v závorce", PageOmer);
    row->addWidget(CbxZavorka, 3, 0, 1, 4);
    CbxTransp = new QCheckBox("Neprůhledně", PageOmer);
    row->addWidget(CbxTransp, 4, 0, 1, 4);
    v->addLayout(row);
    Pages->addTab(PageOmer, "Oměrné");

    auto* moz = new QWidget;
    auto* mg = new QVBoxLayout(moz);
    Odch = new TOdchTypBox(moz);
    RbPole = Odch->RbPole;
    RbPodrobne = Odch->RbPodrobne;
    CbKod = Odch->CbKod;
    // Only the settings change here; an element under edit gets the value when the user returns to
    // the first page.
    Odch->Changed = [this](uint16_t t) { Tool.wOm.OdchTyp = t; };
    mg->addWidget(Odch);
    auto sizes = [&](const char* title) {
        auto* box = new QGroupBox(title, moz);
        mg->addWidget(box);
        return new QGridLayout(box);
    };
    auto size = [](QGridLayout* g, int r, const char* label) {
        QWidget* page = g->parentWidget();
        auto* e = new TNumEdit(page, 6, 2);
        g->addWidget(new QLabel(label, page), r, 0);
        g->addWidget(e, r, 1);
        return e;
    };
    QGridLayout* sipka = sizes(" Šipka ");
    edTeVys = size(sipka, 0, "Šířka šipky");
    edTeDel = size(sipka, 1, "Délka šip&ky");
    edTxOdsVc = size(sipka, 2, "Odsazení");
    edTeOkraj = size(sipka, 3, "Délka těla");
    QGridLayout* texty = sizes(" Texty ");
    edTxOdsKc = size(texty, 0, "Odsazení");
    BtnFont = new QPushButton("Font", texty->parentWidget());
    texty->addWidget(BtnFont, 1, 0);
    Pages->addTab(moz, "Možnosti");

    PanelDole = new QWidget(this);
    auto* dole = new QHBoxLayout(PanelDole);
    dole->setContentsMargins(0, 0, 0, 0);
    SkupPan = new QLabel("Skupina=", PanelDole);
    SkupPan->setFrameShape(QFrame::Panel);
    CombTyp = new QComboBox(PanelDole);
    dole->addWidget(SkupPan);
    dole->addWidget(CombTyp);
    layout->addWidget(PanelDole);
    BtnUlozit = new QPushButton("Uložit", this);
    layout->addWidget(BtnUlozit);

    connect(LstH->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& at) { SelectRow(at.row()); });
    // Clicking the row that is already current sends no currentChanged; this connection reloads
    // the editor then too.
    connect(LstH, &QTableView::clicked, this, [this](const QModelIndex& at) { SelectRow(at.row()); });
    // textEdited fires for typing but not for text set by code, so RefreshRow can fill the fields
    // without writing the values back to the element. For the same reason PlusMin calls
    // ApplyOffset itself.
    connect(edOdsaz, &QLineEdit::textEdited, this, [this] { ApplyOffset(); });
    connect(PlusMin, &QToolButton::clicked, this, [this] {
        if (const auto v = edOdsaz->Value(-1e6, 1e6)) {
            edOdsaz->SetValue(-*v);
            ApplyOffset();
        }
    });
    connect(edOmer, &QLineEdit::textEdited, this, [this] {
        // Unreadable or out-of-range text gives no value, and the element keeps its last one while
        // the user is typing.
        if (const auto v = edOmer->Value(0, 99999999); v && Tool.Ed()) {
            FGDS->Om1RetParamChange(32, TIndexDouble{Index, *v});
            Model.Repaint();
        }
    });
    connect(SpDelBod, &QToolButton::clicked, this, [this] { DeleteClick(); });
    connect(Centrace, &QButtonGroup::idClicked, this, [this](int choice) {
        if (Tool.Ed())
            FGDS->Om1RetParamChange(34, TIndexValue{Index, CentraceBits[choice]});
    });
    connect(CbxZavorka, &QCheckBox::clicked, this, [this](bool on) {
        if (Tool.Ed()) {
            FGDS->Om1RetParamChange(35, TIndexValue{Index, on ? 1 : 0});
            Model.Repaint();
        }
    });
    connect(CbxTransp, &QCheckBox::clicked, this, [this](bool on) {
        Tool.wOm.kflag = uint16_t(on ? Tool.wOm.kflag | dk::Opaque : Tool.wOm.kflag & ~dk::Opaque);
        if (Tool.Ed())
            FGDS->Om1RetParamChange(16, int32_t(on));
    });
    connect(edTeVys, &QLineEdit::textEdited, this, [this] { ApplySize(edTeVys, &TDimElemHdr::TeVys, 17); });
    connect(edTeDel, &QLineEdit::textEdited, this, [this] { ApplySize(edTeDel, &TDimElemHdr::TeDel, 18); });
    connect(edTeOkraj, &QLineEdit::textEdited, this, [this] { ApplySize(edTeOkraj, &TDimElemHdr::TeOkraj, 22); });
    connect(edTxOdsVc, &QLineEdit::textEdited, this, [this] { ApplySize(edTxOdsVc, &TDimElemHdr::TxOdsVc, 23); });
    connect(edTxOdsKc, &QLineEdit::textEdited, this, [this] { ApplySize(edTxOdsKc, &TDimElemHdr::TxOdsKc, 10); });
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0 && Tool.Ed()) {
            FGDS->Om1RetParamChange(7, ZnValue(Tool.wOm.Zn));
            FGDS->Om1RetParamChange(8, int32_t(Tool.wOm.OdchTyp));
        }
    });
    connect(BtnFont, &QPushButton::clicked, this, [this] {
        TAbstractRepos* r = FObj;
        if (!r)
            return;
        TGdsTxParam t = r->DefLyxParMX.aTxtPar;
        if (!FontWindowChoice(t))
            return;
        r->DefLyxParMX.aTxtPar = t;
        TxtParToDimHdr(t, Tool.wOm);
        if (Tool.Ed())
            FGDS->Om1RetParamChange(9, {});
    });
    connect(BtnUlozit, &QPushButton::clicked, this, [this] { UlozitClick(); });
    connect(CombTyp, &QComboBox::activated, this,
            [this](int i) { SetActIDF(uint16_t(CombTyp->itemData(i).toUInt())); });
    BtnFont->setEnabled(HasFontWindow());
    ShowHdr();
}

void TFVlOmRetez::ShowHdr() {
    const TDimElemHdr& h = Tool.wOm;
    edTeVys->SetValue(PaperMm(h.TeVys));
    edTeDel->SetValue(PaperMm(h.TeDel));
    edTxOdsVc->SetValue(PaperMm(h.TxOdsVc));
    edTeOkraj->SetValue(PaperMm(h.TeOkraj));
    edTxOdsKc->SetValue(PaperMm(h.TxOdsKc));
    Odch->Show(h.OdchTyp);
    CbxTransp->setChecked(h.kflag & dk::Opaque);
}

void TFVlOmRetez::RestoreSettings() {
    if (ReadDimSettings(*this, RetezStorage, "DimParamR", Tool.wOm))
        ShowHdr();
}

void TFVlOmRetez::SaveSettings() {
    WriteDimSettings(*this, RetezStorage, "DimParamR", Tool.wOm);
}

void TFVlOmRetez::SetGDS(TGdsPoly* Value) {
    // Compared before the base class takes the new value. The same drawing with the same
    // repository must not repeat the setup, or OldTxPar would be overwritten and the feature
    // choice would jump back to the first one.
    const bool same = Value == FGDS && FObj == (Value ? Value->Repos() : nullptr);
    TFVlozXXX_::SetGDS(Value);
    Tool.G = Value;
    Model.R = FObj;
    TAbstractRepos* r = FObj;
    if (same || !r)
        return;
    FDesm = r->DesMist;
    edOmer->Decimals = FDesm;
    OldTxPar = r->DefLyxParMX.aTxtPar;
    DimHdrToTxtPar(*r, Tool.wOm);
    const bool feat = r->JeFeat && r->LFeaM;
    PanelDole->setVisible(feat);
    if (feat && FillDimFeatures(*r, *CombTyp))
        SetActIDF(uint16_t(CombTyp->itemData(0).toUInt()));
    PisCaption();
}

void TFVlOmRetez::SetActIDF(uint16_t Value) {
    FActIDF = Value;
    TAbstractRepos* r = FObj;
    // If the feature cannot be made current, FActIDF is still set and the caption refreshed, while
    // this method leaves the header, the element and the list as they are.
    if (r && MakeFeatureCurrent(*r, Value)) {
        DimHdrFeature(*r, Value, Tool.wOm);
        Tool.wOm.TeSymb = Tool.wOm.TxSymb;
        if (Tool.Ed())
            FGDS->Om1RetParamChange(0, Tool.wOm);
        if (const int i = CombTyp->findData(uint(Value)); i >= 0) {
            const QSignalBlocker block(CombTyp);
            CombTyp->setCurrentIndex(i);
        }
    }
    PisCaption();
}

void TFVlOmRetez::PisCaption() {
    TAbstractRepos* r = FObj;
    if (!r || !r->ActFeat)
        return;
    DimCaption(*this, *SkupPan, *r, r->ActFeat->LPenS(), r->ActFeat->LPenW());
}

void TFVlOmRetez::CmdEvent(TEventRec& e) {
    Tool.G = FGDS;
    Tool.VlozOmer1(e);
}

void TFVlOmRetez::SelectRow(int32_t row) {
    // A row of -1, which a view reports for no current row, selects vertex 0. The label counts
    // from one: row 4 shows 5.
    Index = std::max(0, row);
    stRadek->setText(QString::number(Index + 1));
    RefreshRow();
    if (LstH->currentIndex().row() != row && row >= 0 && row < Model.Rows) {
        const QSignalBlocker block(LstH->selectionModel());
        LstH->setCurrentIndex(Model.index(row, 0));
    }
}

void TFVlOmRetez::RefreshRow() {
    const TElemObj* ed = Tool.Ed();
    const bool has = ed && Index < ed->DimNV();
    const uint16_t flag = has ? ed->GetDim_Flag(Index) : 0;
    // The start vertex has nothing measured to it, so the measured value and centring open from
    // index 1 on, and only once the vertex has VertFixed.
    const bool omer = has && (flag & VertFixed) && Index > 0;
    edOmer->setEnabled(omer);
    for (QAbstractButton* b : Centrace->buttons())
        b->setEnabled(omer);
    edOdsaz->setEnabled(has);
    PlusMin->setEnabled(has);
    CbxZavorka->setEnabled(has);
    // Vertices 0 and 1 carry the base line and cannot be removed; deletion starts at index 2.
    const bool del = omer && Index > 1;
    SpDelBod->setEnabled(del);
    SpDelBod->setToolTip(del ? "Bod lze vypustit" : "Není co vypustit");
    if (!has) {
        if (!ed)
            Index = 0;
        edOmer->clear();
        edOdsaz->clear();
        // An exclusive group does not let its checked button be cleared, so exclusivity is lifted
        // while all three go off.
        Centrace->setExclusive(false);
        for (QAbstractButton* b : Centrace->buttons())
            b->setChecked(false);
        Centrace->setExclusive(true);
        CbxZavorka->setChecked(false);
        return;
    }
    edOmer->SetValue(ed->GetOmerna(Index));
    edOdsaz->SetValue(PaperMm(ed->GetDim_oy(Index)));
    // Bits 4 to 7 hold the alignment. A flag of 0x0141 gives 0x40, which checks Střed, and its
    // 0x0100 bit checks the bracket box; a value outside CentraceBits, such as 0xC0, checks no
    // button.
    const uint16_t align = flag & 0x00F0;
    Centrace->setExclusive(false);
    for (int k = 0; k < 3; ++k)
        Centrace->button(k)->setChecked(align == CentraceBits[k]);
    Centrace->setExclusive(true);
    CbxZavorka->setChecked(flag & VertBrackets);
}

void TFVlOmRetez::ApplyOffset() {
    if (const auto v = edOdsaz->Value(-1e6, 1e6); v && Tool.Ed()) {
        FGDS->Om1RetParamChange(31, TIndexDouble{Index, *v});
        Model.Repaint();
    }
}

void TFVlOmRetez::DeleteClick() {
    if (!Tool.Ed() || !SpDelBod->isEnabled())
        return;
    FGDS->Om1RetParamChange(33, int32_t(Index));
    // Later vertices move down by one, so the old index would point to another vertex; the
    // selection returns to the start.
    Index = 0;
    SelectRow(0);
}

void TFVlOmRetez::ApplySize(TNumEdit* e, uint16_t TDimElemHdr::*field, uint16_t code) {
    const std::optional<double> v = e->Value(0, 1000);
    if (!v)
        return;
    Tool.wOm.*field = uint16_t(PaperUnits(*v));
    if (Tool.Ed())
        FGDS->Om1RetParamChange(code, PaperUnits(*v));
}

void TFVlOmRetez::UlozitClick() {
    // Disabled before the accept goes out, so a second click cannot send another; Refresh enables
    // it again when the element has enough vertices.
    BtnUlozit->setEnabled(false);
    FeedAccept(FGDS);
}

void TFVlOmRetez::ResetWindow() {
    Tool.Aux.Remove();
    BtnUlozit->setEnabled(false);
    Tool.wOm.nDimV = 0;
    Model.SetRows(1);
    Index = 0;
    RefreshRow();
}

void TFVlOmRetez::Refresh() {
    if (Pages->currentWidget() != PageOmer)
        return;
    const TElemObj* ed = Tool.Ed();
    // The model is reset only when the count differs, since a reset on every refresh would lose
    // the current row.
    if (ed && ed->DimNV() != Model.Rows)
        Model.SetRows(ed->DimNV());
    else
        Model.Repaint();
    // The last vertex still follows the pointer, so the count must exceed two: the start and the
    // moving end give 2 and cannot be saved, the placed end point makes it 3.
    BtnUlozit->setEnabled(ed && ed->DimNV() > 2);
}

void TFVlOmRetez::HandleMessage(platform::TMessage& m) {
    TFVlozXXX_::HandleMessage(m);
    if (m.Msg == GDM_DIMREFRESH)
        Refresh();
    else if (m.Msg == GDM_SEZSKUPINA)
        if (const auto* list = std::any_cast<TXyzObj0*>(&m.LParam); list && FObj && *list == FObj->XSezObj.get())
            PisCaption();
}

void TFVlOmRetez::FormShow() {
    // Set before a start point can be picked, because Start passes EltDim to StartDimElem.
    if (FObj)
        Tool.EltDim = DimElTyp(*FObj);
    Pages->setCurrentWidget(PageOmer);
    if (FObj && FObj->JeFeat && FActIDF != 0)
        SetActIDF(FActIDF);
}

void TFVlOmRetez::FormHide() {
    if (FHiding)
        return;
    FHiding = true;
    Tool.Aux.Remove();
    // OldTxPar came from FObj, so it goes back only if the drawing still uses that repository.
    if (FObj && FGDS && FGDS->Repos() == FObj)
        FObj->DefLyxParMX.aTxtPar = OldTxPar;
    SaveSettings();
    FHiding = false;
}

void TFVlOmRetez::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    EndToolCommand(RetezCmd);
}

} // namespace tarvo
