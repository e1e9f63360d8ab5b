/*
 * Draws a dimension step by step and runs the window that holds its settings. Drawing events reach
 * the tool through CmdEvent, and MainPom().aC.Stat carries the step from 0 (first point) to 4
 * (text placed), after which Store writes the element and goes back to 0. A point may also be
 * typed or dropped into a field; it then comes as a posted GDM_DIMINPUT message and ends in the
 * same FirstPoint or SecondPoint. Tool.OmHdr is the shared header for the next element, and most
 * controls change it and, while an element is under edit, that element too. SetGDS borrows the
 * drawing's default text parameters and FormHide gives them back, so the two belong together.
 */
#include "tools/VlozDim.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "appearance/pickers/SetTypC.h" // VyberTypCary
#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DAGeom.h"           // DistDP, StaniceniOdsazeni
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "foundation/DSysUtil_Forms.h"   // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"       // TQtPlacementTarget
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SkcEditQt.h"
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
#include "workdrawing/DWorkGds_DleElem.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* DimStorage = "Koty1011";
// Indexed by aC.Stat, so the order of the texts must follow the steps 0 to 4 of Press; a new step
// needs its own text here.
constexpr const char* DimPrompts[] = {"Zadejte první bod", "Zadejte odsazení", "Zadejte druhý bod",
                                   "Zvolte polohu kóty", "Vložte text kóty"};

} // namespace

// The input

TElemObj* TVlozDimTool::Ed() const {
    return EdObjOf(G);
}

// Events are dropped until a drawing with a store and a window are bound, so Run and the methods
// below it use G and W without testing them. Since the method is noexcept, an exception that got
// past RunToolEvent would end the program.
void TVlozDimTool::VlozDim1(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (G && G->Repos() && W)
            Run(e);
    });
}

void TVlozDimTool::Run(TEventRec& e) {
    TMainPom& pom = MainPom();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
    case GDM_DIGMOVE:
        // Keeps the index inside DimPrompts, whose last entry is 4.
        if (pom.aC.Stat < 5)
            pom.PisStatus(DimPrompts[pom.aC.Stat]);
        Move(e.evP_id);
        break;
    case GDM_MOUSEDOWN:
    case GDM_DIGBUTTON:
        if (LeftPress(e) && !(G->BRO() && G->BRO()->KrStat.Contains(Kr_BlokujEdit)))
            Press(e);
        break;
    case GDM_ACCEPT:
        // Accepting counts only once the text is placed; in an earlier step the element still
        // lacks points, so the event is ignored.
        if (pom.aC.Stat == 4)
            Store();
        break;
    case GDM_FINISH:
        // At step 0 there is no element to drop, so a finish event does nothing here.
        if (pom.aC.Stat != 0)
            Cancel();
        break;
    default:
        break;
    }
}

// Previews the running step as the pointer moves. Steps 1 to 3 change the element under edit but
// never the step itself; only a press or an entered point moves on.
void TVlozDimTool::Move(const TDPoint& p) {
    switch (MainPom().aC.Stat) {
    case 1:
        Aux.MoveEnd(p);
        W->ShowOdsaz(DistDP(pp0, p)); // metres taken as the field's value
        SetOffset(DistDP(pp0, p));
        break;
    case 2:
        // Jepp0 tells that the side of the dimension line is settled. It is decided once for each
        // dimension, on the first move clearly off the line pp0 to pp1, and ResetWindow clears it.
        if (!Jepp0) {
            double o = 0, s = 0, len = 0;
            // The two points must differ to give a direction. If they coincide, o stays 0 and the
            // test below leaves the side open.
            if (DistDP(pp0, pp1) > 0)
                StaniceniOdsazeni(pp0, pp1, p, o, s, len);
            // Closer than 0.01 to the line the sign of o would be chance, so the choice waits for
            // a later move.
            if (std::fabs(o) < 0.01)
                break;
            Jepp0 = true;
            // A positive offset lays the dimension line to the right of pp0 → pp1 (along SmVc), so the
            // side the pointer left towards takes the opposite sign of its perpendicular.
            double v = W->CbxOdsFix->isChecked() ? OdsFix : DistDP(pp0, pp1);
            if (o > 0)
                v = -v;
            W->ShowOdsaz(v);
            SetOffset(v);
        } else {
            G->DimParamChange(3, p);
        }
        Aux.MoveEnd(p);
        break;
    case 3:
        G->DimParamChange(5, p);
        // The text position is read back from the element after the change, so the field shows
        // what the element took and not the raw pointer position.
        if (const TElemObj* ed = Ed(); ed && G->Repos())
            W->SetEdPozTxt(G->Repos()->TrObj->ToDouble(ed->GetDimKolm(1)));
        break;
    default:
        break;
    }
}

// Does the work of one press for the current step and moves on to the next. Steps 0 and 2 need a
// vertex from TestNewVert; when it finds none, the step stays and the user can press again.
void TVlozDimTool::Press(TEventRec& e) {
    TMainPom& pom = MainPom();
    switch (pom.aC.Stat) {
    case 0:
        if (!G->TestNewVert(&e, G->VertN, G).empty())
            FirstPoint();
        break;
    // The press fixes both the offset and the point pp1 that, with pp0, gives the line against
    // which Move later judges the side.
    case 1: {
        pp1 = e.evP_id;
        // The preview in Move showed the pointer's distance even with the box ticked; here a
        // ticked box puts OdsFix in its place. With OdsFix at 5 and a press 7.2 away, the offset
        // becomes 5.
        double v = W->CbxOdsFix->isChecked() ? OdsFix : DistDP(pp0, pp1);
        W->ShowOdsaz(v);
        SetOffset(v);
        if (TElemObj* ed = Ed()) {
            TSelObjVert_2 at;
            at.XY = pp1;
            // This vertex was not picked from an existing one, so its second position is marked
            // undefined.
            at.XYpol = UndefDPoint;
            ed->AddDimVert(at, false);
        }
        // Set before the message is posted, because its handler picks the field to focus by the
        // step: 2 leads to the second point.
        pom.aC.Stat = 2;
        MessageBus().Post(W->Receiver(), GDM_DIMINPUT, 0);
        break;
    }
    case 2:
        if (!G->TestNewVert(&e, G->VertN, G).empty())
            SecondPoint();
        break;
    case 3:
        G->DimParamChange(5, e.evP_id);
        pom.aC.Stat = 4;
        if (G->BRO())
            G->BRO()->KrStat = TKrStat{kr_LzeStorno, kr_Restart};
        W->TextPlaced();
        break;
    case 4:
        // In the last step a press in the drawing stores the dimension, just as accepting does.
        Store();
        break;
    default:
        break;
    }
}

// Starts the element at the vertex held in G->VertN, which has to be filled before the call, both
// for a press and for a typed point. The step moves to 1 only at the end, so a failed start leaves
// the tool ready for another first point.
void TVlozDimTool::FirstPoint() {
    TAbstractRepos& r = *G->Repos();
    // Copied, so the point stays the same while the calls below work on G.
    const TSelObjVert_2 bod = G->VertN;
    W->Pages->setCurrentIndex(0);
    // The dimension tool's elements keep the 12-digit vertex layout, and take no feature.
    TElemObj* started = StartDimElem(*G, '!', OmHdr, bod.XY, true);
    if (!started)
        return;
    TElemObj& ed = *started;
    pp0 = bod.XY;
    const TGdsTxParam& t = r.DefLyxParMX.aTxtPar;
    ed.SetDimFont(uint8_t(t.fn), t.mx, t.my);
    ed.AddDimVert(bod, true);
    W->PointShown(1, r.TiskCisBod(bod.exN.cbN));
    // An offset that can't be read as a number leaves the element with the value it was started
    // with.
    if (double v = 0; W->Odsaz(v))
        ed.SetDimKolm(0, PaperUnits(v));
    Aux.Start(bod.XY);
    G->DrawEdElem(&ed, 2);
    MainPom().aC.Stat = 1;
}

// Takes the vertex in G->VertN as the second point of the element under edit and goes on to
// placing the text. With no element it does nothing and the step stays at 2.
void TVlozDimTool::SecondPoint() {
    TAbstractRepos& r = *G->Repos();
    TElemObj* ed = Ed();
    if (!ed)
        return;
    const TSelObjVert_2 bod = G->VertN;
    W->PointShown(2, r.TiskCisBod(bod.exN.cbN));
    if (r.ActFeat)
        ed->SetJenNacrt(r.ActFeat->JenNacrt());
    G->DimParamChange(4, bod);
    Aux.MoveEnd(bod.XY);
    MainPom().aC.Stat = 3;
}

// Takes the offset as shown in the field and hands it over in paper units. Without an element
// under edit the value stays only in the field.
void TVlozDimTool::SetOffset(double value) {
    if (Ed())
        G->DimParamChange(11, PaperUnits(value));
}

// Finishes the dimension with the value in the Kóta field. If that can't be read, the method
// leaves before changing anything, so the step stays at 4 and the user can correct the number.
void TVlozDimTool::Store() {
    TElemObj* ed = Ed();
    double v = 0;
    if (!ed || !W->Kota(v))
        return;
    W->Pages->setCurrentIndex(0);
    W->FOmerka = v;
    // The spin box permits 0, so the level is raised to at least 1 here as well as in ApplyLvl.
    ed->SetLvlEl(uint8_t(std::max(1, W->oeLvl->value())));
    // The value and level must be in the element before Post writes it.
    G->DimParamChange(6, v);
    G->Post();
    if (G->BRO())
        G->BRO()->KrStat = TKrStat{kr_LzeStorno};
    // Reset before ResetWindow, whose posted message focuses the first point field only if the
    // step is already 0.
    MainPom().aC.Stat = 0;
    W->ResetWindow();
}

void TVlozDimTool::Cancel() {
    G->Cancel();
    MainPom().aC.Stat = 0;
    W->ResetWindow();
    if (G->BRO())
        G->BRO()->KrStat = TKrStat{kr_LzeStorno};
}

// The window

TFVlozDim::TFVlozDim() : TFVlozXXX_(0) {
    setObjectName("FVlozDim");
    setWindowTitle("Kótování");
    // The tool calls back into the window, so it is bound first. The controls must exist before
    // RestoreSettings and ResetWindow, which write into them.
    Tool.W = this;
    Tool.OmHdr = DimensionHdr(Tool.FTypKoty);
    BuildControls();
    RestoreSettings();
    ResetWindow();
}

void TFVlozDim::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(4, 4, 4, 4);
    Pages = new QTabWidget(this);
    layout->addWidget(Pages);
    // A size field in millimetres with its label, on a grid row.
    auto size = [](QWidget* page, QGridLayout* g, int row, const char* label) {
        auto* e = new TNumEdit(page, 6, 2);
        auto* l = new QLabel(label, page);
        l->setBuddy(e);
        g->addWidget(l, row, 0);
        g->addWidget(e, row, 1);
        return e;
    };

    auto* kot = new QWidget;
    auto* g = new QGridLayout(kot);
    oeBod1 = new TCisBodEdit(kot);
    oeBod2 = new TCisBodEdit(kot);
    for (TCisBodEdit* f : {oeBod1, oeBod2}) {
        f->setAcceptDrops(true);
        // The fields report to this window through the tag: HandleMessage gets their
        // GDM_SEZCBENTER and tells by the field pointer which point was entered.
        f->Tag = Receiver();
    }
    g->addWidget(new QLabel("1.bod", kot), 0, 0);
    g->addWidget(oeBod1, 0, 1);
    g->addWidget(new QLabel("2.bod", kot), 1, 0);
    g->addWidget(oeBod2, 1, 1);
    g->addWidget(new QLabel("Délka XY", kot), 2, 0);
    delXY = new QLabel(kot);
    g->addWidget(delXY, 2, 1);
    edOmer = new TNumEdit(kot, 14, 2);
    g->addWidget(new QLabel("Kóta", kot), 3, 0);
    g->addWidget(edOmer, 3, 1);
    edOdsaz = new TNumEdit(kot, 8, 2);
    CbxOdsFix = new QCheckBox(kot);
    CbxOdsFix->setChecked(true);
    g->addWidget(new QLabel("Odsaz.kóty", kot), 4, 0);
    g->addWidget(edOdsaz, 4, 1);
    g->addWidget(CbxOdsFix, 4, 2);
    edPozTxt = new TNumEdit(kot, 10, 2);
    g->addWidget(new QLabel("Pozice textu", kot), 5, 0);
    g->addWidget(edPozTxt, 5, 1);
    oeLvl = new QSpinBox(kot);
    oeLvl->setRange(0, 255);
    oeLvl->setValue(1);
    oeLvl->setToolTip("Vrstva kóty");
    g->addWidget(new QLabel("Vrstva", kot), 6, 0);
    g->addWidget(oeLvl, 6, 1);
    oeCol = new QSpinBox(kot);
    oeCol->setRange(0, 255);
    oeCol->setValue(15);
    ColBtn = new TColButton(kot);
    ColBtn->setFixedSize(22, 22);
    ColBtn->setToolTip("Barva kóty");
    g->addWidget(new QLabel("Barva", kot), 7, 0);
    g->addWidget(oeCol, 7, 1);
    g->addWidget(ColBtn, 7, 2);
    LabTc = new QLabel("Typ č", kot);
    edTc = new QSpinBox(kot);
    edTc->setRange(0, 31);
    g->addWidget(LabTc, 8, 0);
    g->addWidget(edTc, 8, 1);
    BtnUlozit = new QPushButton("Uložit", kot);
    g->addWidget(BtnUlozit, 9, 1);
    Pages->addTab(kot, "Kótování");

    auto* kc = new QWidget;
    auto* gk = new QGridLayout(kc);
    CbxKc = new QCheckBox("Kótovací čára", kc);
    CbxVne = new QCheckBox("Při &textu vně kreslit", kc);
    auto* marks = new QGroupBox("Koncové značky", kc);
    auto* ml = new QVBoxLayout(marks);
    CbxLeva = new QCheckBox("Levá", marks);
    CbxPrava = new QCheckBox("Pravá", marks);
    ml->addWidget(CbxLeva);
    ml->addWidget(CbxPrava);
    gk->addWidget(CbxKc, 0, 0, 1, 2);
    gk->addWidget(CbxVne, 1, 0, 1, 2);
    gk->addWidget(marks, 2, 0, 1, 2);
    edTeDel = size(kc, gk, 3, "Šířka");
    edTeVys = size(kc, gk, 4, "Výška");
    Pages->addTab(kc, "Kótovací čára");

    auto* vc = new QWidget;
    auto* gv = new QGridLayout(vc);
    CbxVcLeva = new QCheckBox("Levá čára", vc);
    CbxVcPrava = new QCheckBox("Pravá čára", vc);
    gv->addWidget(CbxVcLeva, 0, 0, 1, 2);
    gv->addWidget(CbxVcPrava, 1, 0, 1, 2);
    edVcOdsaz = size(vc, gv, 2, "Odsazení");
    edVcPresah = size(vc, gv, 3, "Př&esah kótovací čáry");
    Pages->addTab(vc, "Vynášecí čary");

    auto* tx = new QWidget;
    auto* gt = new QGridLayout(tx);
    TxColBtn = new TColButton(tx);
    TxColBtn->setFixedSize(22, 22);
    BtnFont = new QPushButton("Font", tx);
    gt->addWidget(TxColBtn, 0, 0);
    gt->addWidget(BtnFont, 0, 1);
    edTxOdsKc = size(tx, gt, 1, "Odstup textu od kótovací čáry");
    CbxTxDo = new QCheckBox("Text do kótovací čáry", tx);
    gt->addWidget(CbxTxDo, 2, 0, 1, 2);
    Pages->addTab(tx, "Text");

    PanelSkup = new QWidget(this);
    auto* sk = new QVBoxLayout(PanelSkup);
    sk->setContentsMargins(0, 0, 0, 0);
    SkupPan = new QLabel("Skupina=", PanelSkup);
    SkupPan->setFrameShape(QFrame::Panel);
    SkupPan->setFrameShadow(QFrame::Raised);
    sk->addWidget(SkupPan);
    layout->addWidget(PanelSkup);

    // The controls are wired to clicked, textEdited and editingFinished, which Qt sends for the
    // user's actions and not for setChecked or setText. ShowHdr and the other display methods can
    // therefore fill them without changing the header or the element again.
    for (QCheckBox* b : {CbxKc, CbxLeva, CbxPrava, CbxVcLeva, CbxVcPrava})
        connect(b, &QCheckBox::clicked, this, [this] { ApplyKflag(); });
    // This flag and the one of CbxTxDo have change codes of their own (16 and 15), so they are
    // left out of the list in ApplyKflag.
    connect(CbxVne, &QCheckBox::clicked, this, [this](bool on) {
        Tool.OmHdr.kflag = uint16_t(on ? Tool.OmHdr.kflag | dk::LineOutside : Tool.OmHdr.kflag & ~dk::LineOutside);
        if (Tool.Ed())
            FGDS->DimParamChange(16, int32_t(on));
    });
    connect(CbxTxDo, &QCheckBox::clicked, this, [this](bool on) {
        Tool.OmHdr.kflag = uint16_t(on ? Tool.OmHdr.kflag | dk::InLine : Tool.OmHdr.kflag & ~dk::InLine);
        if (Tool.Ed())
            FGDS->DimParamChange(15, int32_t(on));
    });
    connect(edTeDel, &QLineEdit::textEdited, this, [this] { ApplySize(edTeDel, &TDimElemHdr::TeDel, 18); });
    connect(edTeVys, &QLineEdit::textEdited, this, [this] { ApplySize(edTeVys, &TDimElemHdr::TeVys, 17); });
    connect(edVcOdsaz, &QLineEdit::textEdited, this, [this] { ApplySize(edVcOdsaz, &TDimElemHdr::VcOdsaz, 19); });
    connect(edVcPresah, &QLineEdit::textEdited, this, [this] { ApplySize(edVcPresah, &TDimElemHdr::VcPresah, 20); });
    connect(edTxOdsKc, &QLineEdit::textEdited, this, [this] { ApplySize(edTxOdsKc, &TDimElemHdr::TxOdsKc, 10); });
    connect(edOmer, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        if (!Kota(v))
            return;
        FOmerka = v;
        // Saving by the button is open only in step 4, when the text has its place. A valid number
        // typed there also opens it again after UlozitClick has closed it.
        BtnUlozit->setEnabled(MainPom().aC.Stat == 4);
        if (Tool.Ed())
            FGDS->DimParamChange(6, v);
    });
    connect(edOdsaz, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        if (!Odsaz(v))
            return;
        Tool.SetOffset(v);
        // With the box ticked, a typed offset also becomes the fixed one for the dimensions that
        // follow; otherwise it applies to this one alone.
        if (CbxOdsFix->isChecked())
            Tool.OdsFix = v;
    });
    connect(CbxOdsFix, &QCheckBox::clicked, this, [this](bool on) {
        // Ticking the box adopts the offset now in the field. Unticking keeps OdsFix, which is
        // still saved with the settings.
        if (double v = 0; on && Odsaz(v))
            Tool.OdsFix = v;
    });
    connect(edPozTxt, &QLineEdit::textEdited, this, [this] {
        // Turns the typed metres into drawing units, the reverse of the conversion with which Move
        // fills this field.
        if (const auto v = edPozTxt->Value(-1e9, 1e9); v && Tool.Ed() && FObj)
            FGDS->DimParamChange(14, FObj->TrObj->ToLong(*v));
    });
    connect(oeLvl, &QSpinBox::editingFinished, this, [this] { ApplyLvl(); });
    connect(oeCol, &QSpinBox::editingFinished, this, [this] { SelColorAll(oeCol->value()); });
    connect(edTc, &QSpinBox::editingFinished, this, [this] { SelTypcAll(edTc->value()); });
    ColBtn->OnChange = [this] {
        oeCol->setValue(ColBtn->ColorIndex());
        SelColorAll(ColBtn->ColorIndex());
    };
    TxColBtn->OnChange = [this] {
        // Replaces only the high byte, the text's colour, and keeps the type bits. A later
        // SelColorAll overwrites this colour again.
        Tool.OmHdr.TxSymb = uint16_t((Tool.OmHdr.TxSymb & 0x00FF) | TxColBtn->ColorIndex() << 8);
        if (Tool.Ed())
            FGDS->DimParamChange(13, {});
    };
    // The line-type label opens the type list below and left of its corner.
    new TClickFilter(*LabTc, [this] {
        const int32_t t = VyberTypCary(edTc->value(), LabTc->mapToGlobal(QPoint(-40, 35)));
        if (t == edTc->value())
            return;
        edTc->setValue(t);
        SelTypcAll(t);
    });
    new TEnterFilter(*LabTc, [this] { SetColour(*LabTc, QPalette::WindowText, Qt::blue); });
    // Enter goes round from level to colour to line type and back to level, applying each value on
    // the way.
    new TKeyFilter(*oeLvl, EnterMovesTo(oeCol, [this] { ApplyLvl(); }));
    new TKeyFilter(*oeCol, EnterMovesTo(edTc, [this] { SelColorAll(oeCol->value()); }));
    new TKeyFilter(*edTc, EnterMovesTo(oeLvl, [this] { SelTypcAll(edTc->value()); }));
    // Enter in the value field only moves the focus to the save button and is then swallowed, so
    // storing takes one more key. While the button is disabled, the key goes on as usual.
    new TKeyFilter(*edOmer, [this](QEvent::Type t, int key) {
        if (t != QEvent::KeyPress || (key != Qt::Key_Return && key != Qt::Key_Enter) || !BtnUlozit->isEnabled())
            return false;
        BtnUlozit->setFocus();
        return true;
    });
    // A dropped point is written into the field and then checked by TypedPoint just like a typed
    // one, so both ways follow the same path.
    new TBodDropFilter(*oeBod1, [this] { return TakesDrop(1); }, [this] {
        oeBod1->setText(QString::fromStdString(FObj->XSezObj->TiskCisBod(MainPom().DragBod().Bod.CbN)));
        TypedPoint(*oeBod1, 1);
    });
    new TBodDropFilter(*oeBod2, [this] { return TakesDrop(2); }, [this] {
        oeBod2->setText(QString::fromStdString(FObj->XSezObj->TiskCisBod(MainPom().DragBod().Bod.CbN)));
        TypedPoint(*oeBod2, 2);
    });
    connect(BtnFont, &QPushButton::clicked, this, [this] { ApplyFont(); });
    connect(BtnUlozit, &QPushButton::clicked, this, [this] { UlozitClick(); });
    BtnFont->setEnabled(HasFontWindow());
    ShowHdr();
    ShowOdsaz(Tool.OdsFix);
}

void TFVlozDim::ShowHdr() {
    const TDimElemHdr& h = Tool.OmHdr;
    CbxKc->setChecked(h.kflag & dk::Line);
    CbxVne->setChecked(h.kflag & dk::LineOutside);
    CbxLeva->setChecked(h.kflag & dk::LeftMark);
    CbxPrava->setChecked(h.kflag & dk::RightMark);
    CbxVcLeva->setChecked(h.kflag & dk::LeftExt);
    CbxVcPrava->setChecked(h.kflag & dk::RightExt);
    CbxTxDo->setChecked(h.kflag & dk::InLine);
    edTeDel->SetValue(PaperMm(h.TeDel));
    edTeVys->SetValue(PaperMm(h.TeVys));
    edVcOdsaz->SetValue(PaperMm(h.VcOdsaz));
    edVcPresah->SetValue(PaperMm(h.VcPresah));
    edTxOdsKc->SetValue(PaperMm(h.TxOdsKc));
    // The high byte is the colour, bits 3 to 7 are the line type and the low three bits are kept
    // apart. A value of 0x0F1A gives colour 15, type 3 and 2 in the low bits.
    oeCol->setValue(h.KcSymb >> 8);
    edTc->setValue(h.KcSymb >> 3 & 0x1F);
}

void TFVlozDim::RestoreSettings() {
    // The file holds the offset in whole hundredths, so the default of 500 means 5.00.
    // SaveSettings has to multiply by the same 100.
    if (const std::string ini = IniFileName(); !ini.empty())
        Tool.OdsFix = platform::TMemIniFile(ini).ReadInteger(DimStorage, "OdsFix", 500) / 100.0;
    ShowOdsaz(Tool.OdsFix);
    if (ReadDimSettings(*this, DimStorage, "DimParam", Tool.OmHdr)) {
        // The stored header carries the kind it was saved with; the kind chosen for this tool must
        // win.
        Tool.OmHdr.ktyp = Tool.FTypKoty;
        ShowHdr(); // the controls show what the next element gets
    }
}

void TFVlozDim::SaveSettings() {
    WriteDimSettings(*this, DimStorage, "DimParam", Tool.OmHdr, [this](platform::TMemIniFile& f) {
        // Rounded, because a cast would cut: 4.35 * 100 comes out just below 435 in a double and
        // would be saved as 434.
        f.WriteInteger(DimStorage, "OdsFix", int32_t(std::lround(Tool.OdsFix * 100)));
    });
}

// The kind is kept twice: OmHdr goes into the next element, while FTypKoty survives when a sample
// or the stored settings replace the whole header.
void TFVlozDim::SetTypKoty(int32_t kind) {
    Tool.FTypKoty = uint8_t(kind);
    Tool.OmHdr.ktyp = uint8_t(kind);
}

void TFVlozDim::SetGDS(TGdsPoly* Value) {
    // Compared before the base class binds the new drawing. The store is compared too, since the
    // same drawing may by then have another one.
    const bool same = Value == FGDS && FObj == (Value ? Value->Repos() : nullptr);
    TFVlozXXX_::SetGDS(Value);
    Tool.G = Value;
    TAbstractRepos* r = FObj;
    if (same || !r)
        return;
    edOmer->Decimals = r->DesMist;
    // The store's text parameters are kept before DimHdrToTxtPar puts the dimension's own in their
    // place; FormHide restores them. Swapping these two lines would lose the originals.
    OldTxPar = r->DefLyxParMX.aTxtPar;
    DimHdrToTxtPar(*r, Tool.OmHdr);
    ApplyLvl();
    // Points can be typed or dropped only if the store has a point list and JeFeat is set.
    // Otherwise the fields are disabled and points come from the drawing alone.
    const bool list = r->XSezObj && r->JeFeat;
    PanelSkup->setVisible(list);
    oeBod1->setEnabled(list);
    oeBod2->setEnabled(list);
    if (list)
        for (TCisBodEdit* f : {oeBod1, oeBod2})
            InitCisBodEdit(*r->XSezObj, *f, Receiver(), std::string());
    PaintColour(*ColBtn, oeCol->value());
    PaintColour(*TxColBtn, Tool.OmHdr.TxSymb >> 8);
    PisCaption();
}

void TFVlozDim::PisCaption() {
    TAbstractRepos* r = FObj;
    if (!r || !r->ActFeat)
        return;
    DimCaption(*this, *SkupPan, *r, Tool.OmHdr.KcSymb >> 3 & 0x1F, Tool.OmHdr.KcSymb & 7);
}

void TFVlozDim::CmdEvent(TEventRec& e) {
    Tool.G = FGDS;
    Tool.VlozDim1(e);
}

// Takes over the look of a picked dimension for the next one. The order matters: the header comes
// first, then colour and type, which change single bits in it, and ShowHdr last, to show the
// result.
void TFVlozDim::FillFromSample(const TDleElemValues& v) {
    Tool.OmHdr = v.OmHdr;
    SelColorAll(v.TeColor);
    SelTypcAll(v.TeType >> 3 & 0x1F); // the type bits of the symbology's low byte
    // The text keeps its own colour.
    Tool.OmHdr.TxSymb = uint16_t((Tool.OmHdr.TxSymb & 0x00FF) | v.TxColor << 8);
    PaintColour(*TxColBtn, v.TxColor);
    ShowHdr();
    oeLvl->setValue(std::max<int>(1, v.Lvl));
}

void TFVlozDim::SelTypcAll(int32_t typ) {
    TDimElemHdr& h = Tool.OmHdr;
    // The mask keeps the colour byte and the low three bits: 0x0F02 with type 3 becomes 0x0F1A.
    for (uint16_t* w : {&h.TxSymb, &h.VcSymb, &h.KcSymb, &h.TeSymb})
        *w = uint16_t((*w & 0xFF07) | (typ & 0x1F) << 3);
    if (FObj && FObj->ActFeat)
        FObj->ActFeat->SetLPenS(uint8_t(typ));
    PisCaption();
    if (Tool.Ed())
        FGDS->DimParamChange(13, {});
}

void TFVlozDim::SelColorAll(int32_t colour) {
    TDimElemHdr& h = Tool.OmHdr;
    // Only the high byte changes: 0x0F1A with colour 4 becomes 0x041A, so the line type survives.
    for (uint16_t* w : {&h.TxSymb, &h.VcSymb, &h.KcSymb, &h.TeSymb})
        *w = uint16_t((*w & 0x00FF) | (colour & 0xFF) << 8);
    if (FObj) {
        if (FObj->ActFeat)
            FObj->ActFeat->SetEPenC(uint8_t(colour));
        PaintColour(*ColBtn, colour);
        PaintColour(*TxColBtn, colour);
    }
    if (Tool.Ed())
        FGDS->DimParamChange(13, {});
}

void TFVlozDim::SetEdOmer(double length) {
    edOmer->SetValue(length);
    FOmerka = length;
}

void TFVlozDim::SetEdPozTxt(double metres) {
    edPozTxt->SetValue(metres);
}

void TFVlozDim::SetDelXY(const std::string& caption) {
    delXY->setText(QString::fromStdString(caption));
}

// Applies the five boxes to the header for the next element and, separately, to the element under
// edit. The element's flags are not simply copied from the header, since the two may differ in
// other bits.
void TFVlozDim::ApplyKflag() {
    TDimElemHdr& h = Tool.OmHdr;
    const std::pair<QCheckBox*, uint16_t> bits[] = {{CbxKc, dk::Line},        {CbxLeva, dk::LeftMark},
                                                     {CbxPrava, dk::RightMark}, {CbxVcLeva, dk::LeftExt},
                                                     {CbxVcPrava, dk::RightExt}};
    for (const auto& [box, bit] : bits)
        h.kflag = uint16_t(box->isChecked() ? h.kflag | bit : h.kflag & ~bit);
    if (TElemObj* ed = Tool.Ed()) {
        // The element keeps its own side and measured bits.
        uint16_t k = ed->DimHdr().kflag;
        for (const auto& [box, bit] : bits)
            k = uint16_t(box->isChecked() ? k | bit : k & ~bit);
        FGDS->DimParamChange(12, int32_t(k));
    }
}

// Sets one size given by its header field and the matching change code. A number outside 0 to 1000
// mm or one that can't be read leaves both the header and the element as they were.
void TFVlozDim::ApplySize(TNumEdit* e, uint16_t TDimElemHdr::*field, uint16_t code) {
    const std::optional<double> v = e->Value(0, 1000);
    if (!v)
        return;
    Tool.OmHdr.*field = uint16_t(PaperUnits(*v));
    if (Tool.Ed())
        FGDS->DimParamChange(code, PaperUnits(*v));
}

void TFVlozDim::ApplyLvl() {
    if (oeLvl->value() == 0)
        oeLvl->setValue(1);
    if (FObj && FObj->ActFeat)
        FObj->ActFeat->SetELVL(uint8_t(oeLvl->value()));
    PisCaption();
}

void TFVlozDim::ApplyFont() {
    TAbstractRepos* r = FObj;
    if (!r)
        return;
    // The font window works on a copy, so giving up the choice leaves the store's parameters
    // untouched.
    TGdsTxParam t = r->DefLyxParMX.aTxtPar;
    if (!FontWindowChoice(t))
        return;
    r->DefLyxParMX.aTxtPar = t;
    TxtParToDimHdr(t, Tool.OmHdr);
    if (Tool.Ed())
        FGDS->DimParamChange(9, {});
}

// Leaves the argument alone and returns false when the field holds no number in range, so callers
// must test the result before they use the value.
bool TFVlozDim::Kota(double& value) const {
    const std::optional<double> v = edOmer->Value(-1e9, 1e9);
    if (v)
        value = *v;
    return v.has_value();
}

bool TFVlozDim::Odsaz(double& value) const {
    const std::optional<double> v = edOdsaz->Value(-1e6, 1e6);
    if (v)
        value = *v;
    return v.has_value();
}

void TFVlozDim::ShowOdsaz(double value) {
    edOdsaz->SetValue(value);
}

void TFVlozDim::PointShown(int which, const std::string& cb) {
    (which == 1 ? oeBod1 : oeBod2)->setText(QString::fromStdString(cb));
}

void TFVlozDim::TextPlaced() {
    Pages->setCurrentIndex(0);
    double v = 0;
    // Called only to learn whether the field holds a usable number; the value itself is read again
    // in Store.
    BtnUlozit->setEnabled(Kota(v));
    if (isVisible()) {
        edOmer->setFocus();
        edOmer->selectAll();
    }
}

void TFVlozDim::UlozitClick() {
    // Disabled before the accept is fed, so a second click can't send another one for the same
    // dimension.
    BtnUlozit->setEnabled(false);
    FeedAccept(FGDS);
}

// Brings the window back to an empty first step. Callers that end a dimension set the step to 0
// beforehand. OdsFix, the offset field and the header's look are kept for the next dimension.
void TFVlozDim::ResetWindow() {
    Pages->setCurrentIndex(0);
    Tool.Aux.Remove();
    BtnUlozit->setEnabled(false);
    edOmer->SetValue(0);
    edPozTxt->SetValue(0);
    delXY->clear();
    oeBod1->clear();
    oeBod2->clear();
    Tool.Jepp0 = false;
    // The header is used again for the next element, which has to start with no vertices counted.
    Tool.OmHdr.nDimV = 0;
    if (oeBod1->isEnabled() && isVisible())
        oeBod1->setFocus();
    MessageBus().Post(Receiver(), GDM_DIMINPUT, 0);
}

void TFVlozDim::TypedPoint(TCisBodEdit& field, int which) {
    if (!FGDS)
        return;
    const TTypedPoint found = CheckTypedPoint(*FGDS, field, BodCb, BodIndex);
    if (found == TTypedPoint::Group)
        PisCaption(); // the list itself tells every form of its new group (1225)
    else if (found == TTypedPoint::Found)
        MessageBus().Post(Receiver(), GDM_DIMINPUT, which);
}

bool TFVlozDim::TakesDrop(int which) const {
    TMainPom* pom = MainPomPtr();
    // Accepts a point only from this drawing's own list.
    if (!pom || !FObj || !FObj->XSezObj || pom->DragBod().Source != FObj->XSezObj.get())
        return false;
    return which == 1 ? pom->aC.Stat == 0 : pom->aC.Stat > 1;
}

void TFVlozDim::HandleMessage(platform::TMessage& m) {
    TFVlozXXX_::HandleMessage(m);
    switch (m.Msg) {
    case GDM_SEZCBENTER:
        if (const auto* f = std::any_cast<TCisBodField*>(&m.LParam))
            TypedPoint(*f == oeBod1 ? *oeBod1 : *oeBod2, *f == oeBod1 ? 1 : 2);
        break;
    case GDM_SEZSKUPINA:
        if (const auto* list = std::any_cast<TXyzObj0*>(&m.LParam); list && FObj && *list == FObj->XSezObj.get())
            PisCaption();
        break;
    case GDM_DIMINPUT: {
        const uint16_t s = MainPomPtr() ? MainPom().aC.Stat : 0;
        Tool.G = FGDS;
        if (!FGDS || !FGDS->Repos())
            break;
        // The parameter selects the action: 0 focuses the field for the current step, 1 takes the
        // first point and 2 the second.
        if (m.WParam == 0 && isVisible()) {
            TCisBodEdit* f = s == 0 ? oeBod1 : s == 2 ? oeBod2 : nullptr;
            if (f && f->isEnabled()) {
                f->setFocus();
                f->selectAll();
            }
        } else if (m.WParam == 1 && s == 0) {
            RunToolEvent([&] { Tool.FirstPoint(); });
        } else if (m.WParam == 2 && s == 2) {
            RunToolEvent([&] { Tool.SecondPoint(); });
        }
        break;
    }
    default:
        break;
    }
}

void TFVlozDim::FormShow() {
    // FillFromSample replaces the whole header, kind included, so the tool's own kind is set again
    // each time the window is shown.
    Tool.OmHdr.ktyp = Tool.FTypKoty;
    Pages->setCurrentIndex(0);
}

void TFVlozDim::FormHide() {
    // Stops a nested call, which would save the settings twice and work on pointers already
    // cleared.
    if (FHiding)
        return;
    FHiding = true;
    Tool.Aux.Remove();
    // Restores the text parameters only if the drawing still has the store they were taken with;
    // writing through an outdated FObj could reach an object that is gone.
    if (FObj && FGDS && FGDS->Repos() == FObj)
        FObj->DefLyxParMX.aTxtPar = OldTxPar;
    SaveSettings();
    // The next command binds its drawing again.
    FGDS = nullptr;
    FObj = nullptr;
    Tool.G = nullptr;
    FHiding = false;
}

void TFVlozDim::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    EndToolCommand(0);
}

} // namespace tarvo
