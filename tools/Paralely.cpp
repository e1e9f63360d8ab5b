/*
 * Leads the user in two steps through making lines parallel to a reference line. On the first page
 * mouse events build the reference from chained lines, from points or from an area's boundary, and
 * all three ways end in TakeRef. On the second page a change of side, offset or option runs
 * Preview, which replaces the old parallels with new auxiliary objects, and Save puts these into
 * the store. The window owns Ref, but DelenyObj, Lis1 and Lis2 are bare pointers to objects handed
 * to the work drawing, so they are removed through it and only while it is open.
 */
#include "tools/Paralely.h"

#include "cadastre/area/PomPloska.h"
#include "display/DGBroker.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h" // GDM_SEZSKUPINA
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "tools/LyxFeat.h"
#include "tools/LyxPlo1.h"       // ObrazOnly, KruhVrcholu
#include "tools/NewCbEdit.h"     // NovyCisloBodu
#include "tools/ToolWidgets.h"   // VyberTypPloch
#include "tools/VlozLine_Tool.h" // RunToolEvent, lc, StillOpen, ReleaseLyxFeat
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "workdrawing/DWorkGds_ParamValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

using platform::Format;
using platform::MessageBus;

namespace {

constexpr uint16_t CmdParalely = 154;
constexpr const char* ParStorage = "FParalely";
constexpr double JoinTol = 0.14; // metres between the ends that a chain joins
constexpr int32_t EditVertices = 100; // wParam of 1177: the vertex count of the element under edit
constexpr uint8_t EditReference = 19; // the edit-position kind of a reference line

const char* const Hlavicky[3] = {"Zadání vztažné čáry", "Parametry souběžné čáry", "Parametry souběžných čar"};

// The two types that ChainInput accepts as a further piece of a chain.
bool IsChainLine(uint8_t t) {
    return t == 115 || t == 121;
}

} // namespace

int32_t JoinCase(double c, double d, double e, double f) {
    if (d > c)
        return f > e ? (c > e ? 3 : 1) : (c > f ? 4 : 1);
    return f > e ? (d > e ? 3 : 2) : (d > f ? 4 : 2);
}

// Takes a decimal comma as well as a point, so "0,5" reads as 0.5. Empty or unreadable text gives
// def.
double ReadFloatSetting(const std::string& text, double def) {
    bool ok = false;
    const double v = QString::fromStdString(text).trimmed().replace(',', '.').toDouble(&ok);
    return ok ? v : def;
}

TFParalely::TFParalely() : TFVlozXXX_(783) {
    setObjectName("FParalely");
    setWindowTitle("Vytvoření paralelních čar");
    BuildControls();
    ReadSettings();
}

TFParalely::~TFParalely() {
    // The child widgets are deleted after this body has run, so their signals are silenced first;
    // otherwise a handler could run on a half-destroyed window.
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
    if (!QCoreApplication::closingDown()) {
        RemovePreviews();
        DropRef();
    }
}

void TFParalely::BuildControls() {
    auto* main = new QVBoxLayout(this);
    Header = new QLabel(this);
    main->addWidget(Header);
    Pages = new QStackedWidget(this);
    main->addWidget(Pages);

    auto* p0 = new QWidget(Pages);
    auto* g0 = new QGridLayout(p0);
    Tabs = new QTabBar(p0);
    for (const char* t : {"Sled čar ", "Lomové body", "Bod v uzavřené ploše"})
        Tabs->addTab(t);
    BtnTypPloch = new QPushButton("Typ ploch", p0);
    CBxVnitro = new QCheckBox("Vnitřní plochy", p0);
    Lst1 = new QTableWidget(0, 4, p0);
    Lst1->setHorizontalHeaderLabels({"N", "Číslo", "Y", "X"});
    Lst1->verticalHeader()->hide();
    Lst1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g0->addWidget(Tabs, 0, 0, 1, 2);
    g0->addWidget(BtnTypPloch, 1, 0);
    g0->addWidget(CBxVnitro, 1, 1);
    g0->addWidget(Lst1, 2, 0, 1, 2);
    Pages->addWidget(p0);

    auto* p1 = new QWidget(Pages);
    auto* g1 = new QGridLayout(p1);
    CbPravy = new QCheckBox("Pravá", p1);
    CbLevy = new QCheckBox("Levá", p1);
    // Builds a labelled offset field in the given row. The C locale makes the validator expect a
    // decimal point whatever the system's language is.
    const auto offset = [p1](const char* text, QGridLayout& g, int row) {
        auto* lab = new QLabel(text, p1);
        auto* e = new QLineEdit("1.00", p1);
        e->setMaxLength(8);
        auto* v = new QDoubleValidator(-10000, 10000, 2, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        v->setLocale(QLocale::c());
        e->setValidator(v);
        lab->setBuddy(e);
        g.addWidget(lab, row, 1);
        g.addWidget(e, row, 2);
        return e;
    };
    edPravy = offset("odstup(ne 0):", *g1, 0);
    edLevy = offset("odstup(i 0) :", *g1, 1);
    g1->addWidget(CbPravy, 0, 0);
    g1->addWidget(CbLevy, 1, 0);
    CbStejne = new QCheckBox("]", p1);
    g1->addWidget(CbStejne, 0, 3, 2, 1);
    CbxOblouky = new QCheckBox("Obloučky", p1);
    CbTest = new QComboBox(p1);
    CbTest->addItems({"Bez kontroly", "Jen oddělit smyčky", "0,99 vyloučit smyčky"});
    CbxGPU = new QCheckBox("Poloha je GPU (KK=3)", p1);
    CbxGPU->setChecked(true);
    BtnTypCary = new QPushButton("Typ čáry", p1);
    g1->addWidget(CbxOblouky, 2, 0);
    g1->addWidget(CbTest, 2, 1, 1, 3);
    g1->addWidget(CbxGPU, 3, 0, 1, 2);
    g1->addWidget(BtnTypCary, 3, 2, 1, 2);
    GrpCb = new QGroupBox("Počínaje číslem bodu ", p1);
    auto* gcb = new QHBoxLayout(GrpCb);
    LabCb = new QLabel(GrpCb);
    BtnCnb = new QPushButton("ČNB", GrpCb);
    BtnCnb->setToolTip("Číslo nového bodu");
    gcb->addWidget(LabCb);
    gcb->addWidget(BtnCnb);
    g1->addWidget(GrpCb, 4, 0, 1, 4);
    Pages->addWidget(p1);
    // The third page stays empty; Save switches to it just before the window closes.
    Pages->addWidget(new QWidget(Pages));

    auto* buttons = new QHBoxLayout;
    BtnZpet = new QPushButton("< Zpět", this);
    BtnDalsi = new QPushButton("Další >", this);
    buttons->addStretch();
    buttons->addWidget(BtnZpet);
    buttons->addWidget(BtnDalsi);
    main->addLayout(buttons);

    // The starting sides are set before the signals are connected, so SideChanged does not run
    // during construction.
    CbPravy->setChecked(false);
    CbLevy->setChecked(true);
    connect(BtnZpet, &QPushButton::clicked, this, [this] { Zpet(); });
    connect(BtnDalsi, &QPushButton::clicked, this, [this] { Dalsi(); });
    // Adding the first tab already changes the current index, so this is connected only after the
    // tabs exist.
    connect(Tabs, &QTabBar::currentChanged, this, [this](int i) { SetTab(i); });
    connect(BtnTypPloch, &QPushButton::clicked, this, [this] {
        if (FGDS)
            VyberTypPloch(*FGDS, *BtnTypPloch, TypPloch);
    });
    for (QCheckBox* b : {CbPravy, CbLevy})
        connect(b, &QCheckBox::toggled, this, [this] { SideChanged(); });
    connect(CbStejne, &QCheckBox::toggled, this, [this] { SideChanged(); });
    connect(edPravy, &QLineEdit::editingFinished, this, [this] { OffsetLeft(*edPravy, FPravyOld); });
    connect(edLevy, &QLineEdit::editingFinished, this, [this] { OffsetLeft(*edLevy, FLevyOld); });
    connect(edPravy, &QLineEdit::returnPressed, this, [this] {
        (edLevy->isEnabled() ? static_cast<QWidget*>(edLevy) : CbxOblouky)->setFocus();
    });
    connect(edLevy, &QLineEdit::returnPressed, this, [this] {
        (edPravy->isEnabled() ? static_cast<QWidget*>(edPravy) : CbxOblouky)->setFocus();
    });
    connect(CbxOblouky, &QCheckBox::toggled, this, [this] { Preview(); });
    connect(CbxGPU, &QCheckBox::toggled, this, [this] { Preview(); });
    connect(CbTest, &QComboBox::currentIndexChanged, this, [this] { Preview(); });
    connect(BtnTypCary, &QPushButton::clicked, this, [this] {
        if (auto* f = FGDS ? dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat()) : nullptr)
            f->Open(FObj ? FObj->aIDF() : 0);
    });
    connect(BtnCnb, &QPushButton::clicked, this, [this] {
        if (FGDS && NovyCisloBodu(FGDS, BtnCnb->mapToGlobal(QPoint(0, BtnCnb->height())))) {
            raise();
            if (FObj && FObj->XSezObj)
                Cb4_0 = FObj->NewNahCb();
            ShowCb();
        }
    });
}

void TFParalely::ReadSettings() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    const platform::TMemIniFile f(ini);
    // Missing settings give 1.00 on the right and 0.00 on the left. Setting the text does not emit
    // editingFinished, so OffsetLeft is not run from here.
    edPravy->setText(QString::number(ReadFloatSetting(f.ReadString(ParStorage, "RightValue", "1"), 1), 'f', 2));
    edLevy->setText(QString::number(ReadFloatSetting(f.ReadString(ParStorage, "LeftValue", "0"), 0), 'f', 2));
    // The clamp keeps a stored number outside the list, such as 7, from selecting no item; it
    // becomes 2.
    CbTest->setCurrentIndex(std::clamp(f.ReadInteger(ParStorage, "TypTest", 0), 0, 2));
    CbxGPU->setChecked(f.ReadBool(ParStorage, "PolohaJeGPU", true));
    // The remembered values must match the fields, or leaving an untouched field would count as a
    // change.
    FPravyOld = Value(*edPravy);
    FLevyOld = Value(*edLevy);
}

void TFParalely::WriteSettings() {
    const std::string ini = IniFileName();
    if (ini.empty())
        return;
    platform::TMemIniFile f(ini);
    f.WriteString(ParStorage, "RightValue", QString::number(Value(*edPravy)).toStdString());
    f.WriteString(ParStorage, "LeftValue", QString::number(Value(*edLevy)).toStdString());
    f.WriteInteger(ParStorage, "TypTest", CbTest->currentIndex());
    // 0 is written when there is no store, and SetGDS skips a 0 when it reads the setting back.
    f.WriteInteger(ParStorage, "FID", FObj ? FObj->aIDF() : 0);
    f.WriteBool(ParStorage, "PolohaJeGPU", CbxGPU->isChecked());
    f.UpdateFile();
}

double TFParalely::Value(const QLineEdit& e) const {
    return ReadFloatSetting(e.text().toStdString(), 0);
}

void TFParalely::SetGDS(TGdsPoly* Value) {
    // Decided before the base class takes the new value, while FGDS and FObj still describe the
    // old drawing. A call with the same drawing and store then leaves the numbers and the feature
    // as they are.
    const bool nova = Value != FGDS || (Value && FObj != Value->Repos());
    if (Value != FGDS)
        ReleaseLyxFeat(FGDS);
    TFVlozXXX_::SetGDS(Value);
    if (!nova || !FObj)
        return;
    // The area helper belongs to the work drawing and is made once; FormHide stops it but does not
    // delete it.
    if (!FGDS->PomPloska)
        FGDS->PomPloska = std::make_unique<TPomPloska>(*FGDS);
    if (FObj->XSezObj) {
        DesM = FObj->XSezObj->DesMist;
        Cb4_0 = FObj->NewNahCb();
    }
    GrpCb->setEnabled(FObj->XSezObj != nullptr);
    Tabs->setTabText(2, FObj->LFeaM ? "Bod v uzavřené ploše" : "");
    BtnTypCary->setVisible(FObj->LFeaM != nullptr);
    if (const std::string ini = IniFileName(); !ini.empty() && FObj->LFeaM) {
        const platform::TMemIniFile f(ini);
        // Without a saved feature the store's active one stays in force.
        if (const int fid = f.ReadInteger(ParStorage, "FID", 0); fid != 0)
            FObj->SetaIDF(uint16_t(fid));
    }
    ShowCb();
}

void TFParalely::ShowCb() {
    if (!FObj || !FObj->XSezObj) {
        LabCb->clear();
        return;
    }
    const TElemObj numbers(FObj, ToTypElem(FObj->TypVykr(), 115)); // prints in the store's number form
    LabCb->setText(QString::fromStdString(numbers.TiskCb(Cb4_0)));
}

int32_t TFParalely::Choice() const {
    return Tabs->currentIndex() == 0 ? 0 : Tabs->currentIndex() == 1 ? 1 : 2;
}

void TFParalely::SetTab(int32_t tab) {
    // The area tab needs the feature list. Without it the first tab is selected again, and the
    // blocker keeps that change from calling SetTab a second time.
    if (tab == 2 && (!FObj || !FObj->LFeaM)) {
        const QSignalBlocker block(Tabs);
        Tabs->setCurrentIndex(0);
        tab = 0;
    }
    JeCentroid = tab == 2;
    BtnTypPloch->setVisible(JeCentroid);
    CBxVnitro->setVisible(JeCentroid);
    if (JeCentroid && FGDS)
        VyberTypPloch(*FGDS, *BtnTypPloch, TypPloch);
    // A reference made on one tab is not carried over to another.
    Reset();
}

// Input events count only on the first page, because the parallels on the second page are computed
// from Ref, which must not change under them.
void TFParalely::Del_Ploch(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (FGDS && FObj && Page == 0)
            Run(e);
    });
}

void TFParalely::Run(TEventRec& e) {
    if (e.ev == GDM_FINISH) {
        Reset();
        return;
    }
    switch (Tabs->currentIndex()) {
    case 0: ChainInput(e); break;
    case 1: PointInput(e); break;
    default: AreaInput(e); break;
    }
}

// A line of the drawing, then further lines chained to the nearest pair of ends.
void TFParalely::ChainInput(TEventRec& e) {
    if (e.ev == GDM_UNDOVERT) {
        Reset();
        return;
    }
    if (e.ev != GDM_MOUSEDOWN || !LeftPress(e) || e.evShift.Contains(platform::ssShift) ||
        e.evShift.Contains(platform::ssAlt))
        return;
    TAbstractRepos& r = *FObj;
    const uint16_t stat = MainPom().aC.Stat;
    // The first piece may be of four types, a further one only of the two chain types. For other
    // references TakeRef sets state 10, so later clicks end at the test below until Reset returns
    // the state to 0.
    const TElem_Set types = stat == 1 ? ElemTypes({115, 121}) : ElemTypes({6, 111, 115, 121});
    if ((stat != 0 && stat != 1) || !FGDS->VybranEdObj(types) || !r.wSt.ActObj)
        return;
    // Works on a copy, so that reversing and joining do not touch the store's element.
    std::unique_ptr<TElemObj> el = r.wSt.ActObj->CopyToNew();
    if (stat == 0 || !Ref) {
        TakeRef(std::move(el));
        return;
    }
    const int32_t n = Ref->nVertex(), m = el->nVertex();
    if (n < 1 || m < 1)
        return;
    const TDPoint a0 = Ref->GetXY(0), a1 = Ref->GetXY(n - 1), b0 = el->GetXY(0), b1 = el->GetXY(m - 1);
    auto joined = Ref->CopyToNew();
    // The new piece is attached at the end of the reference, so cases 1 and 2, where its start is
    // nearest, reverse it first. With the reference running from 0 to 10 m and the new piece from
    // 20 back to 10.05 m on one axis, the distances are 20, 10.05, 10 and 0.05; that is case 4,
    // and the piece is joined reversed.
    switch (JoinCase(DistDP(a0, b0), DistDP(a0, b1), DistDP(a1, b0), DistDP(a1, b1))) {
    case 1: joined->Reverse(); joined->Joint(el.get(), JoinTol); break;
    case 2: joined->Reverse(); joined->JointReverse(el.get(), JoinTol); break;
    case 3: joined->Joint(el.get(), JoinTol); break;
    default: joined->JointReverse(el.get(), JoinTol); break;
    }
    TakeRef(std::move(joined));
}

// A line through points of the drawing, finished by closing it or by 1360.
void TFParalely::PointInput(TEventRec& e) {
    TMainPom& pom = MainPom();
    TElemObj* ed = FObj->EdObj.get();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        // The last vertex of the line under input is the rubber band, which follows the mouse.
        if (pom.aC.Stat == 1)
            FGDS->LineParamChange(lc::MoveEnd, e.evP_id);
        break;
    case GDM_MOUSEDOWN:
        if (!LeftPress(e) || FGDS->TestNewVert(&e, FGDS->VertN, FGDS).empty())
            break;
        if (pom.aC.Stat == 0) {
            // The state moves to 1 only when the line has really started, so after a failed start
            // the next click tries again.
            if (FGDS->StartVlozLine(1, false, ObrazOnly(*FObj) ? 6 : 111, EditReference))
                pom.aC.Stat = 1;
        } else if (pom.aC.Stat == 1 && FGDS->LineParamChange(lc::Append, FGDS->VertN) == 2) {
            FinishPoints();
        }
        break;
    case GDM_UNDOVERT:
        // The vertex before the rubber band is the last one placed, hence the index nVertex() - 2:
        // with three placed points and the band there are 4 vertices and index 2 goes. When only
        // one placed point is left, the input starts over.
        if (ed && ed->nVertex() < 3)
            Reset();
        else if (ed)
            FGDS->LineParamChange(lc::Delete, ed->nVertex() - 2);
        break;
    case GDM_CLOSEPOLY:
        // The rubber band is removed before closing, otherwise the cursor's position would become
        // a corner of the reference.
        if (ed && ed->nVertex() >= 3) {
            FGDS->LineParamChange(lc::Delete, ed->nVertex() - 1);
            FGDS->LineParamChange(lc::Close, {});
            TakeRef(ed->CopyToNew());
        }
        break;
    case GDM_ACCEPT:
        FinishPoints();
        break;
    default:
        break;
    }
}

// Three vertices or more: the rubber band goes and the line is the reference.
void TFParalely::FinishPoints() {
    TElemObj* ed = FObj->EdObj.get();
    // The three include the rubber band, so two placed points are enough. With fewer, the input
    // simply goes on.
    if (!ed || ed->nVertex() < 3)
        return;
    FGDS->LineParamChange(lc::Delete, ed->nVertex() - 1);
    TakeRef(ed->CopyToNew());
}

// The boundary of the closed area around the click, as a closed line of its outer ring.
void TFParalely::AreaInput(TEventRec& e) {
    if (e.ev != GDM_MOUSEDOWN || !LeftPress(e))
        return;
    TDPoint p = e.evP;
    double pl = 0;
    // A click that finds no area also drops the earlier reference, so "Další" cannot go on with an
    // area the user no longer points at.
    if (!FGDS->PlochaToEdObj(p, CBxVnitro->isChecked(), pl) || !FObj->EdObj) {
        DropRef();
        BtnDalsi->setEnabled(false);
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
        return;
    }
    TElemObj& ed = *FObj->EdObj;
    // Holes are the rings beyond the outer one: 3 rings give 2. An element of another type counts
    // as having none.
    PocDirek = TypeCode(ed.TypEl()) == 123 ? std::max(0, int32_t(ed.Rings().size()) - 1) : 0;
    auto line = std::make_unique<TElemObj>(FObj, ToTypElem(FObj->TypVykr(), ObrazOnly(*FObj) ? 121 : 115));
    // Copying stops at the first vertex that belongs to an inner ring. The first vertex gets geo 0
    // and the later ones 1.
    for (int32_t i = 0; i < ed.nVertex() && KruhVrcholu(ed, i) <= 0; ++i) {
        TLyxDVert_2N d;
        ed.GetDVertN(d, i);
        d.Atr.geo = i == 0 ? 0 : 1;
        line->AddVertN(d);
    }
    // TakeRef sets PocDirek to 0, so the count is kept aside and put back after it.
    const int32_t holes = PocDirek;
    TakeRef(std::move(line));
    PocDirek = holes;
    BtnDalsi->setFocus();
}

// Makes el the reference in place of the old one. Two objects come of it: el itself, which the
// window owns and computes from, and a coloured copy that the work drawing shows. An element with
// fewer than two vertices is ignored and the old reference stays.
void TFParalely::TakeRef(std::unique_ptr<TElemObj> el) {
    if (!el || el->nVertex() < 2)
        return;
    DropRef();
    el->ComputeLimits();
    el->ComputeArea();
    // The sign matters as well as the size: Preview uses it to tell the outer side of a closed
    // reference.
    Plocha = el->GetArea(); // of the image coordinates
    el->DeFBod0(DefBPl);
    auto copy = el->CopyToNew();
    copy->ElStat |= esNoPost;
    copy->dh().PenC = WorkGdsCtx().BarvaPlochy;
    copy->ComputeLimits();
    // release() gives the copy up to the work drawing; DelenyObj is kept just to remove it again
    // in DropRef.
    DelenyObj = copy.release();
    FGDS->AddPomObj(DelenyObj);
    PocDirek = 0;
    ShowGrid(*el);
    Ref = std::move(el);
    // Ends the input under way. Callers pass their own copy of the element, so the reference does
    // not depend on what is cancelled here.
    FGDS->Cancel();
    // State 1 lets ChainInput add another piece. State 10 makes both ChainInput and PointInput
    // ignore further clicks.
    MainPom().aC.Stat = IsChainLine(TypeCode(Ref->TypEl())) && !JeCentroid && Tabs->currentIndex() == 0 ? 1 : 10;
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
    BtnDalsi->setEnabled(true);
}

void TFParalely::ShowGrid(TElemObj& el) {
    Lst1->setRowCount(el.nVertex());
    for (int32_t i = 0; i < el.nVertex(); ++i) {
        TLyxDVert_2N d;
        el.GetDVertN(d, i);
        // The column headed Y shows XYD.X and the one headed X shows XYD.Y, both with DesM
        // decimals.
        const std::string cells[4] = {std::to_string(i + 1), el.TiskCb(d.cbN), Format("%0.*f", {DesM, d.XYD.X}),
                                      Format("%0.*f", {DesM, d.XYD.Y})};
        for (int c = 0; c < 4; ++c)
            Lst1->setItem(i, c, new QTableWidgetItem(QString::fromStdString(cells[c])));
    }
}

// When the work drawing is no longer open, the pointer is just forgotten, since there is nothing
// left to remove the copy from.
void TFParalely::DropRef() {
    if (DelenyObj && StillOpen(FGDS))
        FGDS->DelPomObj(DelenyObj);
    DelenyObj = nullptr;
    Ref.reset();
}

// The lists are emptied even when the drawing has gone, so that no pointer to its objects is left
// behind.
void TFParalely::RemovePreviews() {
    for (std::vector<TElemObj*>* l : {&Lis1, &Lis2}) {
        if (StillOpen(FGDS))
            for (TElemObj* e : *l)
                FGDS->DelPomObj(e);
        l->clear();
    }
}

// Returns the input to its empty start: previews, reference, line under input and command state.
// The page is left alone. It also runs from FormHide, so it checks that the drawing and the main
// state still exist.
void TFParalely::Reset() {
    Lst1->setRowCount(0);
    RemovePreviews();
    DropRef();
    if (StillOpen(FGDS)) {
        FGDS->Cancel();
        FGDS->NewPolyStat(5, {});
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
    }
    if (TMainPom* pom = MainPomPtr())
        pom->aC.Stat = 0;
    Plocha = 0;
    PocDirek = 0;
    BtnDalsi->setEnabled(false);
}

void TFParalely::SetPage(int32_t page) {
    // Set first, because SideChanged below ends in Preview, which computes nothing unless Page is
    // 1. The page also indexes the three headings, so it must be 0 to 2.
    Page = page;
    Pages->setCurrentIndex(page);
    Header->setText(Hlavicky[page]);
    BtnZpet->setEnabled(page > 0);
    BtnDalsi->setText(page == 1 ? "Uložit" : "Další >");
    if (page == 0) {
        // Going back removes the parallels but keeps the reference, so the user can continue with
        // it.
        RemovePreviews();
        if (Ref)
            ShowGrid(*Ref);
        BtnDalsi->setEnabled(Ref != nullptr);
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
    } else if (page == 1) {
        // On a closed reference the two sides are called outer and inner instead of right and
        // left.
        const bool closed = Ref && (JeCentroid || Ref->GetIsClosed());
        CbPravy->setText(closed ? "Vnější" : "Pravá");
        CbLevy->setText(closed ? "Vnitřní" : "Levá");
        BtnDalsi->setEnabled(true);
        SideChanged();
    }
}

void TFParalely::Dalsi() {
    if (Page == 0 && Ref)
        SetPage(1);
    else if (Page == 1)
        Save();
}

void TFParalely::Zpet() {
    if (Page > 0)
        SetPage(0);
}

// The sides and the "]" rule changed: the fields follow and the preview is recomputed.
void TFParalely::SideChanged() {
    edPravy->setEnabled(CbPravy->isChecked());
    edLevy->setEnabled(CbLevy->isChecked());
    CbStejne->setEnabled(CbPravy->isChecked() && CbLevy->isChecked());
    // With "]" in force the right offset is copied to the left, unless it is 0 and the left is
    // not; then the left one is copied. Right 0 and left 2.5 give 2.5 on both sides.
    if (CbStejne->isChecked() && CbStejne->isEnabled()) {
        if (Value(*edPravy) != 0)
            edLevy->setText(edPravy->text());
        else if (Value(*edLevy) != 0)
            edPravy->setText(edLevy->text());
    }
    FPravyOld = Value(*edPravy);
    FLevyOld = Value(*edLevy);
    Preview();
}

// An offset field left with a new value: "]" copies it to the other side.
void TFParalely::OffsetLeft(QLineEdit& field, double& old) {
    const double v = Value(field);
    // editingFinished also comes when a field is left unchanged, and the parallels need not be
    // computed again for that.
    if (v == old)
        return;
    if (CbStejne->isChecked() && CbStejne->isEnabled()) {
        QLineEdit& other = &field == edPravy ? *edLevy : *edPravy;
        other.setText(field.text());
    }
    FPravyOld = Value(*edPravy);
    FLevyOld = Value(*edLevy);
    Preview();
}

// A closed reference of positive area turns the sides: its outer parallel lies to the right.
void TFParalely::Preview() {
    RemovePreviews();
    Odstupy.clear();
    if (Page != 1 || !Ref || !FObj || !FGDS)
        return;
    const bool closed = JeCentroid || Ref->GetIsClosed();
    // The right offset is multiplied by s and the left one by -s. For right 2 and left 1, an open
    // line gives 2 and -1, while a closed one with a positive Plocha gives -2 and 1.
    const double s = !closed || Plocha <= 0 ? 1 : -1;
    const auto ask = [&](double offset, std::vector<TElemObj*>& into) {
        Odstupy.push_back(offset);
        for (std::unique_ptr<TElemObj>& e : FObj->Paralela(*Ref, offset, CbxOblouky->isChecked(),
                                                           CbTest->currentIndex(), CbxGPU->isChecked())) {
            e->ComputeLimits();
            // The pointer is noted before release() passes the ownership to the work drawing.
            into.push_back(e.get());
            FGDS->AddPomObj(e.release());
        }
    };
    // A right offset of 0 is skipped, while a left offset of 0 is still computed, as the labels of
    // the two fields say.
    if (CbPravy->isChecked() && Value(*edPravy) != 0)
        ask(s * Value(*edPravy), Lis1);
    if (CbLevy->isChecked())
        ask(-s * Value(*edLevy), Lis2);
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

// "Uložit": the previews into the store, and the window closes.
void TFParalely::Save() {
    TAbstractRepos& r = *FObj;
    TFeatureRec f;
    // The feature's flags are used only if the store has a feature list and an active feature and
    // the current code is found; otherwise the lines are stored without point numbers.
    const bool feat = r.LFeaM && r.ActFeat && r.LFeaM->GetFeat(r.aIDF(), f);
    for (std::vector<TElemObj*>* l : {&Lis1, &Lis2}) {
        for (TElemObj* e : *l) {
            e->ComputeLimits();
            e->ElInd = 0;
            e->ElStat &= uint16_t(~esNoPost);
            if (feat)
                e->SetFeatFlags(f);
            else
                e->SetBezCisel(true), e->SetJenNacrt(false);
            // The store takes the element before DelPomObj removes it from the drawing; e must not
            // be used after that.
            r.AddObj(*e);
            FGDS->DelPomObj(e);
        }
        // Emptied at once, so that a later RemovePreviews does not remove the same objects again.
        l->clear();
    }
    SetPage(2);
    close();
}

int32_t TFParalely::EditFormMsg(int32_t wp, int32_t) {
    // Keeps the vertex table in step with the line while it is being drawn on the first page.
    if (wp == EditVertices && Page == 0 && FObj && FObj->EdObj)
        ShowGrid(*FObj->EdObj);
    return 0;
}

void TFParalely::FeatChanged(int32_t style) {
    TAbstractRepos* r = FObj;
    if (!r || !r->LFeaM || !r->ActFeat) {
        GrpCb->hide();
        return;
    }
    TActFeature& a = *r->ActFeat;
    const TFeatureRec f = a.ActFea();
    // The group with the first point number is hidden when either of the two lowest bits of KrAtr
    // is set.
    GrpCb->setVisible(!(f.KrAtr & 0x03));
    BtnTypCary->setToolTip(QString::fromStdString(AnsiToUtf8(f.Hint.Str())));
    // The pen of the parallels: the feature's own, the inner-boundary pen, or the chosen style.
    if (f.KrAtr & 0x20) {
        a.SetLPenS(uint8_t(f.dh.PenS));
        a.SetLPenW(f.dh.PenW);
    } else if (AnsiToUtf8(f.Name.Str()).find("VnBr") != std::string::npos) {
        a.SetLPenW(4);
        a.SetLPenS(3);
    } else {
        // The chosen style applies here, and the feature's own width only with bit 0x10. A feature
        // that also has 0x20 never gets here, because the first branch has taken both its style
        // and its width.
        if (f.KrAtr & 0x10)
            a.SetLPenW(f.dh.PenW);
        a.SetLPenS(uint8_t(style));
    }
    if (r->XSezObj)
        Cb4_0 = r->NewNahCb();
    ShowCb();
    // Comes last, so that parallels already on show are computed again with the new feature, pen
    // and number in place.
    Preview();
}

void TFParalely::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_FEATCHANGE && m.WParam == 0) {
        // any_cast matches the exact type, so the sender must pass the style as int64_t. With any
        // other content the active feature's present style is used, or 0 when there is none.
        const auto* style = std::any_cast<int64_t>(&m.LParam);
        FeatChanged(style ? int32_t(*style) : int32_t(FObj && FObj->ActFeat ? FObj->ActFeat->LPenS() : 0));
        return;
    }
    if (m.Msg == GDM_SEZSKUPINA) {
        ShowCb();
        return;
    }
    TFVlozXXX_::HandleMessage(m);
}

void TFParalely::FormShow() {
    if (FObj && FObj->JeFeat)
        if (auto* f = FGDS ? dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat()) : nullptr)
            f->SetEditForm(this);
    // currentChanged is not emitted when the first tab is already selected, so SetTab is called
    // directly as well.
    Tabs->setCurrentIndex(0);
    SetTab(0);
    SetPage(0);
}

void TFParalely::FormHide() {
    // FClosing stops a second pass should the messages sent below hide the window again. While the
    // application closes down nothing is saved or reset.
    if (QCoreApplication::closingDown() || FClosing)
        return;
    FClosing = true;
    ReleaseLyxFeat(FGDS);
    WriteSettings();
    Reset();
    if (FGDS && FGDS->PomPloska)
        FGDS->PomPloska->StopPlosky();
    // The end of the command is announced last, when the settings are written and the drawing no
    // longer holds the window's auxiliary objects.
    MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 0, int64_t{CmdParalely});
    FClosing = false;
}

} // namespace tarvo
