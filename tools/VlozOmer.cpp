/*
 * Takes a control measure between two points and compares the typed length with the one from
 * coordinates. The tool is a state machine over the shared aC.Stat: 0 awaits the first point, 1
 * the second, 2 the text position, 3 the value; Store and Cancel lead back to 0. The window is the
 * tool's View and holds the template header Tool.OmHdr, from which new elements start. Its
 * controls change that header and, while an element is under edit, pass the change on through
 * Om1ParamChange. Typed and dropped points arrive as posted messages and end in the same
 * FirstPoint and SecondPoint as a press.
 */
#include "tools/VlozOmer.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DLibType_Records.h" // NastavFlag1001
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
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* OmerStorage = "Koty00";
constexpr uint16_t OmerCmd = 89;
// Indexed by aC.Stat, so the order has to follow the states 0 to 3.
constexpr const char* OmerPrompts[] = {"Zadejte první bod", "Zadejte druhý bod", "Zvolte polohu oměrky",
                                   "Vložte měřenou oměrku"};

} // namespace

// The input

TElemObj* TVlozOmerTool::Ed() const {
    return EdObjOf(G);
}

void TVlozOmerTool::Prompt() const {
    const uint16_t s = MainPom().aC.Stat;
    // The state is shared with other commands and may lie beyond the table; then no prompt is
    // shown.
    if (s < 4)
        MainPom().PisStatus(OmerPrompts[s]);
}

void TVlozOmerTool::VlozOmer1(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (G && G->Repos())
            Run(e);
    });
}

void TVlozOmerTool::Run(TEventRec& e) {
    TMainPom& pom = MainPom();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
    case GDM_DIGMOVE:
        Prompt();
        // In state 1 code 3 moves the free second end together with the auxiliary line. In state 2
        // both points stand and code 5 moves the text.
        if (pom.aC.Stat == 1) {
            G->Om1ParamChange(3, e.evP_id);
            Aux.MoveEnd(e.evP_id);
        } else if (pom.aC.Stat == 2) {
            G->Om1ParamChange(5, e.evP_id);
        }
        break;
    case GDM_MOUSEDOWN:
    case GDM_DIGBUTTON:
        // Presses with Alt or Shift are left out, and so are all presses while the broker blocks
        // editing. Without a broker nothing counts as blocked.
        if (LeftPress(e) && !e.evShift.Contains(platform::ssAlt) && !e.evShift.Contains(platform::ssShift) &&
            !(G->BRO() && G->BRO()->KrStat.Contains(Kr_BlokujEdit)))
            Press(e);
        break;
    case GDM_ACCEPT:
        // An entry that is no valid number beeps in Omerka and the state stays 3, so the user can
        // correct it and accept again.
        if (pom.aC.Stat == 3)
            if (double v = 0; View && View->Omerka(v))
                Store(v);
        break;
    case GDM_FINISH:
        if (pom.aC.Stat != 0)
            Cancel();
        break;
    default:
        break;
    }
}

void TVlozOmerTool::Press(TEventRec& e) {
    // Read once, so that the press that moves the state from 0 to 1 is not taken as the second
    // point as well.
    const uint16_t s = MainPom().aC.Stat;
    if (s == 0 || s == 1) {
        if (G->TestNewVert(&e, G->VertN, G).empty())
            return; // nothing under the pointer
        s == 0 ? FirstPoint() : SecondPoint();
    } else if (s == 2) {
        // The text is put at the pressed position before state 3 begins, because from then on
        // pointer moves no longer shift it.
        G->Om1ParamChange(5, e.evP_id);
        if (G->BRO())
            G->BRO()->KrStat = TKrStat{kr_LzeStorno, kr_Restart};
        MainPom().aC.Stat = 3;
        if (View)
            View->TextPlaced();
    } else if (s == 3) {
        // A further press after the text is placed stores the measure, just as GDM_ACCEPT does.
        if (double v = 0; View && View->Omerka(v))
            Store(v);
    }
}

void TVlozOmerTool::FirstPoint() {
    TAbstractRepos& r = *G->Repos();
    // A copy, since VertN is the drawing's working record and may be refilled by later calls.
    const TSelObjVert_2 bod = G->VertN;
    TElemObj* started = StartDimElem(*G, EltDim, OmHdr, bod.XY, false);
    // Without an element the state stays 0, and the first point can be given again.
    if (!started)
        return;
    TElemObj& ed = *started;
    // The same point goes in twice: the second entry is the free end, which code 3 moves with the
    // pointer and code 4 replaces with the real second point.
    ed.AddDimVert(bod, true);
    ed.AddDimVert(bod, false);
    if (View)
        View->PointShown(1, r.TiskCisBod(bod.exN.cbN));
    G->DrawEdElem(&ed, 2);
    Aux.Start(bod.XY);
    MainPom().aC.Stat = 1;
    Prompt();
}

void TVlozOmerTool::SecondPoint() {
    TAbstractRepos& r = *G->Repos();
    TElemObj* ed = Ed();
    if (!ed)
        return;
    const TSelObjVert_2 bod = G->VertN;
    if (View)
        View->PointShown(2, r.TiskCisBod(bod.exN.cbN));
    if (r.ActFeat)
        ed->SetJenNacrt(r.ActFeat->JenNacrt());
    G->Om1ParamChange(4, bod);
    Aux.MoveEnd(bod.XY);
    // Stays off while the text and the value are awaited; Store and Cancel turn it on again, so
    // both have to be kept in step with this call.
    NastavFlag1001(false);
    // Set before SecondSet, because from state 2 on Refresh no longer overwrites the length field
    // with the computed length.
    MainPom().aC.Stat = 2;
    if (View)
        View->SecondSet();
    Prompt();
}

void TVlozOmerTool::Store(double value) {
    // The measured value has to be in the element before Post writes it. If Post throws, the state
    // stays 3 and RunToolEvent reports the error.
    G->Om1ParamChange(6, value);
    G->Post();
    if (G->BRO())
        G->BRO()->KrStat = TKrStat{kr_LzeStorno};
    // Back to 0 before the message posted by ResetWindow is handled, as that one moves the focus
    // to the first point only in state 0.
    MainPom().aC.Stat = 0;
    Aux.Remove();
    if (View)
        View->ResetWindow();
    NastavFlag1001(true);
}

void TVlozOmerTool::Cancel() {
    // Drops the element under edit; the rest brings the window, the state and the broker's flags
    // to where Store leaves them.
    G->Cancel();
    Aux.Remove();
    MainPom().aC.Stat = 0;
    if (View)
        View->ResetWindow();
    if (G->BRO())
        G->BRO()->KrStat = TKrStat{kr_LzeStorno};
    NastavFlag1001(true);
}

// The window

TFVlozOmer::TFVlozOmer() : TFVlozXXX_(0) {
    setObjectName("FVlozOmer");
    setWindowTitle("Kontrolní oměrné");
    Tool.View = this;
    // The header must be filled before BuildControls, which ends by showing it. Restored settings
    // then replace it, and ResetWindow comes last to clear the parts that may not carry over from
    // an earlier session.
    Tool.OmHdr = CheckMeasureHdr(dk::NegSide);
    BuildControls();
    RestoreSettings();
    ResetWindow();
}

void TFVlozOmer::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(4, 4, 4, 4);
    Pages = new QTabWidget(this);
    layout->addWidget(Pages);

    PageOmer = new QWidget;
    auto* g = new QGridLayout(PageOmer);
    auto readOnly = [&](QLineEdit* e) {
        e->setReadOnly(true);
        return e;
    };
    oeBod1 = new TCisBodEdit(PageOmer);
    oeBod2 = new TCisBodEdit(PageOmer);
    for (TCisBodEdit* f : {oeBod1, oeBod2}) {
        f->setAcceptDrops(true);
        f->Tag = Receiver();
    }
    edDelXY = readOnly(new QLineEdit(PageOmer));
    edRozdil = readOnly(new QLineEdit(PageOmer));
    edMezni = readOnly(new QLineEdit(PageOmer));
    edOmer = new TNumEdit(PageOmer, 10, 2);
    g->addWidget(new QLabel("1.bod", PageOmer), 0, 0);
    g->addWidget(oeBod1, 0, 1);
    g->addWidget(new QLabel("2.bod", PageOmer), 1, 0);
    g->addWidget(oeBod2, 1, 1);
    g->addWidget(new QLabel("Délka XY", PageOmer), 2, 0);
    g->addWidget(edDelXY, 2, 1);
    g->addWidget(new QLabel("Rozdíl", PageOmer), 3, 0);
    g->addWidget(edRozdil, 3, 1);
    g->addWidget(new QLabel("Mezní", PageOmer), 4, 0);
    g->addWidget(edMezni, 4, 1);
    g->addWidget(new QLabel("Oměrná", PageOmer), 5, 0);
    g->addWidget(edOmer, 5, 1);

    // Prefix and suffix: two characters each, no digits.
    auto* noDigits = new QRegularExpressionValidator(QRegularExpression("[^0-9]{0,2}"), this);
    CbxPre = new QCheckBox(PageOmer);
    edPre = new QLineEdit(PageOmer);
    CbxPri = new QCheckBox(PageOmer);
    edPri = new QLineEdit(PageOmer);
    for (QLineEdit* e : {edPre, edPri}) {
        e->setMaxLength(2);
        e->setValidator(noDigits);
    }
    auto* zn = new QHBoxLayout;
    zn->addWidget(CbxPre);
    zn->addWidget(edPre);
    zn->addWidget(CbxPri);
    zn->addWidget(edPri);
    g->addLayout(zn, 6, 0, 1, 2);

    CbxOd = new QCheckBox("Od", PageOmer);
    CbxOd->setToolTip("Pevné odsazení");
    edOds = new TNumEdit(PageOmer, 6, 2);
    g->addWidget(CbxOd, 7, 0);
    g->addWidget(edOds, 7, 1);
    BtnFont = new QPushButton("Font", PageOmer);
    BtnUlozit = new QPushButton("Uložit", PageOmer);
    g->addWidget(BtnFont, 8, 0);
    g->addWidget(BtnUlozit, 8, 1);
    CbxTransp = new QCheckBox("Neprůhledně", PageOmer);
    CbxJenXY = new QCheckBox("Do protokolu jen ze souřadnic", PageOmer);
    g->addWidget(CbxTransp, 9, 0, 1, 2);
    g->addWidget(CbxJenXY, 10, 0, 1, 2);
    Pages->addTab(PageOmer, "Oměrné");

    PageMoznosti = new QWidget;
    auto* m = new QVBoxLayout(PageMoznosti);
    Odch = new TOdchTypBox(PageMoznosti);
    m->addWidget(Odch);
    RbPole = Odch->RbPole;
    RbPodrobne = Odch->RbPodrobne;
    CbKod = Odch->CbKod;
    // Only the template takes the class here; an element under edit gets it when the first page is
    // shown again.
    Odch->Changed = [this](uint16_t t) { Tool.OmHdr.OdchTyp = t; };
    Pages->addTab(PageMoznosti, "Možnosti");

    PanelDole = new QWidget(this);
    auto* dole = new QVBoxLayout(PanelDole);
    dole->setContentsMargins(0, 0, 0, 0);
    SkupPan = new QLabel("Skupina=", PanelDole);
    SkupPan->setFrameShape(QFrame::Panel);
    SkupPan->setFrameShadow(QFrame::Raised);
    dole->addWidget(SkupPan);
    dole->addWidget(new QLabel("Typ oměrných", PanelDole));
    CombTyp = new QComboBox(PanelDole);
    dole->addWidget(CombTyp);
    layout->addWidget(PanelDole);

    // The signals textEdited and clicked come from the user alone: setText and setChecked do not
    // raise them. ShowHdr and ResetWindow can therefore fill these controls without starting the
    // Apply methods.
    connect(edOds, &QLineEdit::textEdited, this, [this] { ApplyOffset(); });
    connect(CbxOd, &QCheckBox::clicked, this, [this] { ApplyOd(); });
    connect(edPre, &QLineEdit::textEdited, this, [this] { ApplyPre(); });
    connect(CbxPre, &QCheckBox::clicked, this, [this] { ApplyPre(); });
    connect(edPri, &QLineEdit::textEdited, this, [this] { ApplyPri(); });
    connect(CbxPri, &QCheckBox::clicked, this, [this] { ApplyPri(); });
    connect(edOmer, &QLineEdit::textEdited, this, [this] { ApplyOmer(); });
    connect(CbxTransp, &QCheckBox::clicked, this, [this](bool on) {
        Tool.OmHdr.kflag = uint16_t(on ? Tool.OmHdr.kflag | dk::Opaque : Tool.OmHdr.kflag & ~dk::Opaque);
        // Without an element under edit the change stays in the template and shows in the next
        // element.
        if (Tool.Ed())
            FGDS->Om1ParamChange(16, int32_t(on));
    });
    connect(CbxJenXY, &QCheckBox::clicked, this, [this](bool on) {
        Tool.OmHdr.kflagEx = uint8_t(on ? Tool.OmHdr.kflagEx | 1 : Tool.OmHdr.kflagEx & ~1);
        if (Tool.Ed())
            FGDS->Om1ParamChange(11, int32_t(on));
    });
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
        // Back from the options: the element takes the brackets and the deviation class again.
        if (page == 0 && Tool.Ed()) {
            FGDS->Om1ParamChange(7, ZnValue(Tool.OmHdr.Zn));
            FGDS->Om1ParamChange(8, int32_t(Tool.OmHdr.OdchTyp));
        }
    });
    connect(BtnFont, &QPushButton::clicked, this, [this] { ApplyFont(); });
    connect(BtnUlozit, &QPushButton::clicked, this, [this] { UlozitClick(); });
    connect(CombTyp, &QComboBox::activated, this, [this](int i) {
        // Tells SetActIDF that the choice comes from the list itself, so that it does not select
        // the item again.
        JeChange = true;
        SetActIDF(uint16_t(CombTyp->itemData(i).toUInt()));
        JeChange = false;
    });
    new TClickFilter(*SkupPan, [this] {
        if (FObj && FObj->XSezObj) {
            // The widget that had the focus gets it back when the popup is destroyed on closing.
            // It is also the context of the connection, so if it goes first the call is dropped.
            QWidget* had = focusWidget();
            auto* skc = new TCisBodEdit(nullptr);
            skc->setAttribute(Qt::WA_DeleteOnClose);
            skc->setWindowFlags(Qt::Popup);
            InitSkcEdit(*FObj->XSezObj, *skc, FObj->XSezObj->TiskCbSkup());
            skc->move(SkupPan->mapToGlobal(QPoint(0, SkupPan->height())));
            skc->show();
            if (had)
                connect(skc, &QObject::destroyed, had, [had] { had->setFocus(); });
        }
    });
    // The first function says whether a point may be dropped on the field now, the second takes
    // it.
    new TBodDropFilter(*oeBod1, [this] { return TakesDrop(1); }, [this] { Dropped(*oeBod1, 1); });
    new TBodDropFilter(*oeBod2, [this] { return TakesDrop(2); }, [this] { Dropped(*oeBod2, 2); });
    // Enter in "Oměrná" goes on to "Uložit" when storing is allowed.
    new TKeyFilter(*edOmer, [this](QEvent::Type t, int key) {
        if (t != QEvent::KeyPress || (key != Qt::Key_Return && key != Qt::Key_Enter) || !BtnUlozit->isEnabled())
            return false;
        BtnUlozit->setFocus();
        return true;
    });
    BtnFont->setEnabled(HasFontWindow());
    // Last, because it writes to controls of both pages and all of them must exist.
    ShowHdr();
}

void TFVlozOmer::FillFromSample(const TDleElemValues& v) {
    Tool.OmHdr = v.OmHdr;
    ShowHdr();
}

// The controls from the template header (at creation and after a restore).
void TFVlozOmer::ShowHdr() {
    const TDimElemHdr& h = Tool.OmHdr;
    Odch->Show(h.OdchTyp);
    CbxTransp->setChecked(h.kflag & dk::Opaque);
    const std::string pre = ZnText(h.Zn.Pre), pri = ZnText(h.Zn.Pri);
    edPre->setText(QString::fromStdString(pre));
    edPri->setText(QString::fromStdString(pri));
    // An empty text means that the bracket is switched off, so the box follows from the text and
    // is not stored separately.
    CbxPre->setChecked(!pre.empty());
    CbxPri->setChecked(!pri.empty());
    CbxJenXY->setChecked(h.kflagEx & 1);
    edOds->SetValue(-0.5);
}

void TFVlozOmer::RestoreSettings() {
    if (ReadDimSettings(*this, OmerStorage, "DimParam", Tool.OmHdr))
        ShowHdr();
}

void TFVlozOmer::SaveSettings() {
    // "Do protokolu jen ze souřadnic" always starts unchecked.
    TDimElemHdr h = Tool.OmHdr;
    // Cleared in a copy, so that saving does not change the header in use.
    h.kflagEx = uint8_t(h.kflagEx & ~1);
    WriteDimSettings(*this, OmerStorage, "DimParam", h);
}

void TFVlozOmer::SetGDS(TGdsPoly* Value) {
    // The same drawing with the same store is bound again: the fields and the saved text
    // parameters stay, and only the feature is made current again. The store is compared too,
    // since a drawing may have got another one.
    if (Value == FGDS && FObj == (Value ? Value->Repos() : nullptr)) {
        TFVlozXXX_::SetGDS(Value);
        if (FObj && FObj->JeFeat)
            SetActIDF(FActIDF);
        return;
    }
    TFVlozXXX_::SetGDS(Value);
    Tool.G = Value;
    TAbstractRepos* r = FObj;
    if (!r)
        return;
    edOmer->setEnabled(false);
    edOmer->Decimals = r->DesMist;
    // Saved before the header is applied to the store's text parameters; FormHide puts them back.
    OldTxPar = r->DefLyxParMX.aTxtPar;
    DimHdrToTxtPar(*r, Tool.OmHdr);
    // Without features there is nothing to choose from, so the point fields are disabled and the
    // lower panel is hidden.
    const bool feat = r->JeFeat && r->LFeaM;
    oeBod1->setEnabled(feat);
    oeBod2->setEnabled(feat);
    PanelDole->setVisible(feat);
    // The first feature of the filled list becomes the active one; with an empty result the
    // previous header stays.
    if (feat && FillDimFeatures(*r, *CombTyp))
        SetActIDF(uint16_t(CombTyp->itemData(0).toUInt()));
    PisCaption();
}

void TFVlozOmer::SetActIDF(uint16_t Value) {
    // Kept even when the feature cannot be made current, since SetGDS uses it on binding the same
    // drawing again.
    FActIDF = Value;
    TAbstractRepos* r = FObj;
    if (r && MakeFeatureCurrent(*r, Value)) {
        // The template takes the feature's values first, and code 0 then hands the whole header to
        // the element under edit.
        DimHdrFeature(*r, Value, Tool.OmHdr);
        if (Tool.Ed())
            FGDS->Om1ParamChange(0, Tool.OmHdr);
        if (!JeChange)
            if (const int i = CombTyp->findData(uint(Value)); i >= 0) {
                const QSignalBlocker block(CombTyp);
                CombTyp->setCurrentIndex(i);
            }
    }
    PisCaption();
}

void TFVlozOmer::PisCaption() {
    TAbstractRepos* r = FObj;
    if (!r || !r->ActFeat)
        return;
    DimCaption(*this, *SkupPan, *r, r->ActFeat->LPenS(), r->ActFeat->LPenW());
}

void TFVlozOmer::CmdEvent(TEventRec& e) {
    // Taken anew at each event, so that the tool works on the drawing the window is bound to now.
    Tool.G = FGDS;
    // The page change raises currentChanged at once, so an element under edit takes the chosen
    // brackets and deviation class before the press is handled, which in state 3 stores it.
    if (e.ev == GDM_MOUSEDOWN || e.ev == GDM_DIGBUTTON)
        Pages->setCurrentWidget(PageOmer);
    Tool.VlozOmer1(e);
}

void TFVlozOmer::UlozitClick() {
    // Disabled before the accept is fed, so that a second click cannot feed another one. Placing
    // the text or typing a valid value enables it again.
    BtnUlozit->setEnabled(false);
    FeedAccept(FGDS);
}

// The input's view

void TFVlozOmer::PointShown(int which, const std::string& cb) {
    (which == 1 ? oeBod1 : oeBod2)->setText(QString::fromStdString(cb));
    // The focus goes on to the second field. The number must be sent as int64_t: the receiver asks
    // for exactly that type, and with another one it would read 0 and move nothing.
    if (which == 1)
        MessageBus().Post(Receiver(), GDM_OMERFOCUS, 0, int64_t{2});
}

void TFVlozOmer::SecondSet() {
    if (const TElemObj* ed = Tool.Ed()) {
        edOmer->setEnabled(true);
        // The length from coordinates is offered as the measured value, so the user types only
        // when it differs.
        edOmer->SetValue(ed->GetOmerXY(1));
        ShowDeviation(*ed);
    }
    MessageBus().Post(Receiver(), GDM_OMERFOCUS, 0, int64_t{3});
}

void TFVlozOmer::TextPlaced() {
    // An empty or invalid length leaves storing disabled until ApplyOmer sees a valid one.
    BtnUlozit->setEnabled(edOmer->Value(0, 99999999).has_value());
    MessageBus().Post(Receiver(), GDM_OMERFOCUS, 0, int64_t{3});
}

bool TFVlozOmer::Omerka(double& value) {
    const std::optional<double> v = edOmer->Value(0, 99999999);
    // On failure the caller's value is left untouched and false keeps it from storing.
    if (!v) {
        platform::Beep();
        return false;
    }
    value = FOmerka = *v;
    return true;
}

void TFVlozOmer::ResetWindow() {
    Tool.Aux.Remove();
    BtnUlozit->setEnabled(false);
    edOmer->SetValue(0);
    for (QLineEdit* e : {edDelXY, edRozdil, edMezni, static_cast<QLineEdit*>(oeBod1), static_cast<QLineEdit*>(oeBod2)})
        e->clear();
    SetColour(*edRozdil, QPalette::Base, palette().color(QPalette::Button));
    // The box and its header bit are cleared together, because setChecked alone would not start
    // the handler that writes the bit.
    CbxJenXY->setChecked(false);
    Tool.OmHdr.kflagEx = uint8_t(Tool.OmHdr.kflagEx & ~1);
    Tool.OmHdr.nDimV = 0;
    if (oeBod1->isEnabled() && isVisible())
        oeBod1->setFocus();
    // Posted, so the focus moves after the current event has ended; the handler then also selects
    // the old number for overwriting.
    MessageBus().Post(Receiver(), GDM_OMERINPUT, 0);
}

// "Rozdíl" and "Mezní" of the element under edit.
void TFVlozOmer::ShowDeviation(const TElemObj& ed) {
    // The store's number of decimals sets the precision of the difference, so with 3 a value of
    // 0.05 shows as 0.050. Without a store 2 is used, and the limit is shown with two in either
    // case.
    const int dm = FObj ? FObj->DesMist : 2;
    FMezOdch = ed.GetDimMezO(1);
    edMezni->setText(QString::fromStdString(platform::Format("%0.2f", {FMezOdch})));
    edRozdil->setText(QString::fromStdString(platform::Format("%0.*f", {dm, ed.GetDimOdch(1)})));
    SetColour(*edRozdil, QPalette::Base, ed.TestDimMezO(1) ? QColor(Qt::yellow) : palette().color(QPalette::Base));
}

void TFVlozOmer::Refresh() {
    const TElemObj* ed = Tool.Ed();
    // A deviation needs both ends; with fewer than two vertices there is no length to show.
    if (!ed || ed->DimNV() < 2)
        return;
    const int dm = FObj->DesMist;
    const double xy = ed->GetOmerXY(1);
    edDelXY->setText(QString::fromStdString(platform::Format("%0.*f", {dm, xy})));
    if (!(ed->GetDim_Flag(1) & 1) && MainPom().aC.Stat < 2)
        edOmer->SetValue(xy); // the second point is still the rubber band
    // The cursor goes to the end without a selection, so the next key adds to the text and does
    // not replace it.
    edOmer->end(false);
    ShowDeviation(*ed);
}

void TFVlozOmer::ApplyOmer() {
    const std::optional<double> v = edOmer->Value(0, 99999999);
    if (!v) {
        platform::Beep();
        BtnUlozit->setEnabled(false);
        return;
    }
    // In earlier states the text has no place yet, so a valid value alone does not allow storing.
    if (MainPom().aC.Stat == 3)
        BtnUlozit->setEnabled(true);
    // Typing that leaves the number the same, such as 12.5 completed to 12.50, stays within the
    // tolerance and causes no change of the element.
    if (const TElemObj* ed = Tool.Ed(); ed && ed->DimNV() >= 2 && std::fabs(ed->GetOmerna(1) - *v) > 1e-9)
        FGDS->Om1ParamChange(6, *v);
}

void TFVlozOmer::ApplyOffset() {
    // A half-typed or out-of-range number is passed over without a beep, and the last valid offset
    // stays in force.
    const std::optional<double> v = edOds->Value(-10, 10);
    if (!v)
        return;
    TDimElemHdr& h = Tool.OmHdr;
    // The header keeps size and side apart: -0.5 is stored as the paper units of 0.5 with NegSide.
    // The element gets the signed value through code 10. Zero counts as PosSide.
    h.TxOdsKc = uint16_t(PaperUnits(std::fabs(*v)));
    h.kflag = uint16_t((h.kflag & ~dk::Sides) | (*v < 0 ? dk::NegSide : dk::PosSide));
    if (Tool.Ed())
        FGDS->Om1ParamChange(10, PaperUnits(*v));
}

void TFVlozOmer::ApplyOd() {
    const bool fixed = CbxOd->isChecked();
    edOds->setEnabled(fixed);
    TDimElemHdr& h = Tool.OmHdr;
    h.kflag = uint16_t(fixed ? h.kflag & ~dk::FreeOffset : h.kflag | dk::FreeOffset);
    TElemObj* ed = Tool.Ed();
    if (!ed)
        return;
    // The element has its own header, so the bit is changed in a copy and written back; changing
    // the template alone would affect only later elements.
    TDimElemHdr e = ed->DimHdr();
    e.kflag = uint16_t(fixed ? e.kflag & ~dk::FreeOffset : e.kflag | dk::FreeOffset);
    ed->SetDimHdr(e);
    // Switching the fixed offset on gives the element the offset in the field at once.
    if (fixed) {
        ApplyOffset();
    } else if (MainPom().aC.Stat == 3) {
        // The text is placed again.
        MainPom().aC.Stat = 2;
        BtnUlozit->setEnabled(false);
        Tool.Prompt();
    }
}

void TFVlozOmer::ApplyPre() {
    const std::string pre = edPre->text().toStdString();
    if (CbxPre->isChecked())
        ZnSet(Tool.OmHdr.Zn.Pre, pre);
    else
        Tool.OmHdr.Zn.Pre[0] = Tool.OmHdr.Zn.Pre[1] = 0;
    // The suffix pairs with the prefix.
    const QString pri = QString::fromStdString(PairedSuffix(pre));
    // Only a differing suffix is touched. Its header field has to be written here too, because
    // setText and setChecked do not start ApplyPri.
    if (edPri->text() != pri) {
        edPri->setEnabled(true);
        edPri->setText(pri);
        CbxPri->setChecked(true);
        ZnSet(Tool.OmHdr.Zn.Pri, pri.toStdString());
    }
    ApplyZn();
}

void TFVlozOmer::ApplyPri() {
    if (CbxPri->isChecked())
        ZnSet(Tool.OmHdr.Zn.Pri, edPri->text().toStdString());
    else
        Tool.OmHdr.Zn.Pri[0] = Tool.OmHdr.Zn.Pri[1] = 0;
    ApplyZn();
}

void TFVlozOmer::ApplyZn() {
    CbxPre->setToolTip(CbxPre->isChecked() ? "Předpona zapnuta" : "Předpona vypnuta");
    CbxPri->setToolTip(CbxPri->isChecked() ? "Přípona zapnuta" : "Přípona vypnuta");
    if (Tool.Ed())
        FGDS->Om1ParamChange(7, ZnValue(Tool.OmHdr.Zn));
}

void TFVlozOmer::ApplyFont() {
    TAbstractRepos* r = FObj;
    if (!r)
        return;
    // The window works on a copy, so a cancelled choice leaves the store and the header as they
    // were.
    TGdsTxParam t = r->DefLyxParMX.aTxtPar;
    if (!FontWindowChoice(t))
        return;
    r->DefLyxParMX.aTxtPar = t;
    // Store and header both take the font before code 9 is sent, since that change carries no
    // value of its own.
    TxtParToDimHdr(t, Tool.OmHdr);
    if (Tool.Ed())
        FGDS->Om1ParamChange(9, {});
}

void TFVlozOmer::TypedPoint(TCisBodEdit& field, int which) {
    if (!FGDS)
        return;
    const TTypedPoint found = CheckTypedPoint(*FGDS, field, BodCb, BodIndex);
    if (found == TTypedPoint::Group) {
        PisCaption(); // the list itself tells every form of its new group (1225)
    } else if (found == TTypedPoint::Found) {
        // Posted and not called directly, so the handler can check the state: point 1 counts only
        // in state 0, point 2 only in state 1. The tool then reads the point from VertN.
        MessageBus().Post(Receiver(), GDM_OMERINPUT, which);
    }
}

bool TFVlozOmer::TakesDrop(int which) const {
    TMainPom* pom = MainPomPtr();
    // Only points dragged from this store's own list are taken, since a number from another list
    // would be looked up in the wrong one.
    if (!pom || !FObj || !FObj->XSezObj || pom->DragBod().Source != FObj->XSezObj.get())
        return false;
    // The first field takes a point only before input begins, the second only once a first point
    // exists.
    return which == 1 ? pom->aC.Stat == 0 : pom->aC.Stat != 0;
}

void TFVlozOmer::Dropped(TCisBodEdit& field, int which) {
    // Tested again, because the state may have changed since the drag was accepted. A dropped
    // point then goes the same way as a typed one.
    if (!TakesDrop(which))
        return;
    field.setText(QString::fromStdString(FObj->XSezObj->TiskCisBod(MainPom().DragBod().Bod.CbN)));
    TypedPoint(field, which);
}

void TFVlozOmer::HandleMessage(platform::TMessage& m) {
    TFVlozXXX_::HandleMessage(m);
    switch (m.Msg) {
    case GDM_DIMREFRESH:
        Refresh();
        break;
    case GDM_SEZCBENTER:
        if (const auto* f = std::any_cast<TCisBodField*>(&m.LParam))
            TypedPoint(*f == static_cast<TCisBodField*>(oeBod1) ? *oeBod1 : *oeBod2, *f == oeBod1 ? 1 : 2);
        break;
    case GDM_SEZSKUPINA:
        // The message goes to every form, so the caption is rewritten only when the group of this
        // store's list has changed.
        if (const auto* list = std::any_cast<TXyzObj0*>(&m.LParam); list && FObj && *list == FObj->XSezObj.get())
            PisCaption();
        break;
    case GDM_OMERINPUT: {
        const uint16_t s = MainPomPtr() ? MainPom().aC.Stat : 0;
        // A posted message may come before any drawing event has set the tool's drawing.
        Tool.G = FGDS;
        if (!FGDS || !FGDS->Repos())
            break;
        if (m.WParam == 0 && s == 0 && isVisible() && oeBod1->isEnabled()) {
            oeBod1->setFocus();
            oeBod1->selectAll();
        } else if (m.WParam == 1 && s == 0) {
            // This path does not pass through VlozOmer1, so the exceptions are caught here.
            RunToolEvent([&] { Tool.FirstPoint(); });
        } else if (m.WParam == 2 && s == 1) {
            RunToolEvent([&] { Tool.SecondPoint(); });
        }
        break;
    }
    case GDM_OMERFOCUS: {
        int64_t which = 0;
        if (const auto* v = std::any_cast<int64_t>(&m.LParam))
            which = *v;
        if (!isVisible())
            break;
        if (which == 1)
            oeBod1->setFocus();
        else if (which == 2)
            oeBod2->setFocus();
        else if (which == 3) {
            edOmer->setFocus();
            edOmer->end(false);
        }
        break;
    }
    default:
        break;
    }
}

void TFVlozOmer::FormShow() {
    TAbstractRepos* r = FObj;
    if (r) {
        // FirstPoint creates its element with this type, so it has to be set before input starts.
        Tool.EltDim = DimElTyp(*r);
        if (r->XSezObj)
            for (TCisBodEdit* f : {oeBod1, oeBod2})
                InitCisBodEdit(*r->XSezObj, *f, Receiver(), std::string());
    }
    NastavFlag1001(true);
    Pages->setCurrentWidget(PageOmer);
    // Brings the offset field and the header bit into line with the box, which no click has done
    // yet.
    ApplyOd();
    ResetWindow();
    // After ResetWindow, so that the length can be typed before any point is given.
    edOmer->setEnabled(true);
}

void TFVlozOmer::FormHide() {
    // A hide that comes while this one is still running is ignored, so the settings are saved
    // once.
    if (FHiding)
        return;
    FHiding = true;
    NastavFlag1001(false);
    Tool.Aux.Remove();
    // The old text parameters go back only while the drawing still has the same store; otherwise
    // FObj may not be the store in use.
    if (FObj && FGDS && FGDS->Repos() == FObj)
        FObj->DefLyxParMX.aTxtPar = OldTxPar;
    SaveSettings();
    FHiding = false;
}

void TFVlozOmer::closeEvent(QCloseEvent* e) {
    // The base class handles the close first, and only then is the command ended.
    TFVlozXXX_::closeEvent(e);
    EndToolCommand(OmerCmd);
}

} // namespace tarvo
