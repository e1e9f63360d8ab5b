/*
 * Runs the entry of new texts (command 67) and the editing of existing ones (command 71) from one
 * window. CmdEvent chooses the branch: VlozText1 creates an element, moves it in state 1, turns it
 * in state 2 and writes it, while EditText1 waits in state 0 for a pick and edits in state 1. Both
 * share the repository's lettering, reached through Par(), and the controls pass their changes to
 * the element by TxtParamChange while Editing() holds. A direction pick in Txt.Smer takes over the
 * events while it runs. Size changes and rotation keys are posted and carried out later in
 * HandleMessage.
 */
#include "tools/VlozTxt.h"

#include "appearance/pickers/Jxbutt.h" // TColButton
#include "display/DGBroker.h"
#include "display/DisplayMsg.h" // GDM_TOOLPARAM
#include "display/GdsPm.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle, RoundSize002
#include "foundation/SIGLIB.h"           // AzimuthDP
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "shell/ShellDialogs.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"         // GDM_TOOLMSG
#include "shell/commands/UActLst_Rows.h" // TSnapMode
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "tools/DimHdr.h" // the font window
#include "tools/LyxFeaChooser.h"
#include "tools/ToolWidgets.h"
#include "tools/VlozLine_Tool.h" // LeftPress
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_ParamValue.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr double TxtPi = std::numbers::pi;
constexpr uint8_t TextType = 17;
constexpr int MemoMax = 8191; // characters of the memo
// First argument of TxtParamChange, which also decides what value goes with it: lines for
// CodeText, radians for CodeRot, a point for CodeMove, an int32_t for CodeCentr, CodeOpaque,
// CodeFrame and CodeUnderline, and nothing for CodeHead and CodeSizes.
constexpr uint16_t CodeHead = 0, CodeText = 1, CodeRot = 2, CodeMove = 3, CodeCentr = 4, CodeSizes = 9,
                   CodeOpaque = 16, CodeFrame = 17, CodeUnderline = 18;

struct TCentrName {
    uint16_t Code;
    const char* Name;
};
// The order is that of the digits 1 to 9 in CentrOfDigit and must be kept. The second letter steps
// by 0x10 and the first by 0x40, so SP is 0x40 + 0x20 = 0x60.
constexpr TCentrName CentrNames[] = {{0x00, "DL"}, {0x10, "DS"}, {0x20, "DP"}, {0x40, "SL"}, {0x50, "SS"},
                                     {0x60, "SP"}, {0x80, "HL"}, {0x90, "HS"}, {0xA0, "HP"}};

TElem_Set TextsOnly() {
    TElem_Set s;
    s.set(TextType);
    return s;
}

// An exact match: Ctrl together with Shift or Alt does not count.
bool CtrlAlone(const TEventRec& e) {
    return e.evShift == platform::TShiftState{platform::ssCtrl};
}

// Empty lines are kept, and an empty memo gives one empty line. The text is passed on as UTF-8.
TTextLines LinesOf(const QString& text) {
    TTextLines t;
    for (const QString& l : text.split('\n'))
        t.Lines.push_back(l.toStdString());
    return t;
}

TSmerPick::TRule TextPickRule() {
    TSmerPick::TRule r;
    r.Types = {6, 17, 111, 113, 115, 118, 120, 121};
    r.AfterEnd = {TextType};
    // The side of the line the pointer is on turns the text by 200 grads; perpendicular adds 100.
    r.Candidate = [](double sm, const TDPoint& local, int32_t kind) {
        return NormAngle(sm + (local.Y > 0 ? TxtPi : 0) + (kind == 2 ? TxtPi / 2 : 0));
    };
    // This is RotationTo(smx) turned by a further half circle. For smx = 0 it gives 3π/2 + π =
    // 5π/2, which is a quarter turn.
    r.Result = [](double smx) { return NormAngle(3 * TxtPi / 2 - smx + TxtPi); };
    return r;
}

} // namespace

TTextTool::TTextTool() : Smer(TextPickRule()) {}

TSmerPick::TRule TTextTool::PickRule() {
    return TextPickRule();
}

// A code not in the table is shown as DL, the name of code 0.
const char* TTextTool::CentrName(uint16_t fc) {
    for (const TCentrName& c : CentrNames)
        if (c.Code == fc)
            return c.Name;
    return "DL";
}

// Digit 5 takes entry 4, 0x50 or SS. Zero and anything outside 1 to 9 give 0, which is DL.
uint16_t TTextTool::CentrOfDigit(int32_t digit) {
    return digit >= 1 && digit <= 9 ? CentrNames[digit - 1].Code : 0;
}

double TTextTool::ToGrads(double rad) {
    return rad * 200 / TxtPi;
}

// 100 grads give π/2. A full circle or more in either direction is not reduced but taken as 0.
double TTextTool::FromGrads(double grads) {
    return grads > -400 && grads < 400 ? grads * TxtPi / 200 : 0;
}

// A bearing of 300 grads gives rotation 0, one of 100 grads gives 200 grads, a half turn.
double TTextTool::RotationTo(double bearing) {
    return NormAngle(3 * TxtPi / 2 - bearing);
}

TFVlozTxt1::TFVlozTxt1() : TFVlozXXX_(713) {
    setObjectName("FVlozTxt1");
    setWindowTitle("Texty");
    BuildControls();
}

// The child widgets are destroyed later by the base class, when this class's members are already
// gone. A signal sent then would run a handler that uses them.
TFVlozTxt1::~TFVlozTxt1() {
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
}

void TFVlozTxt1::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(4, 4, 4, 4);

    Memo = new QPlainTextEdit(this);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setFixedSize(300, 70);
    layout->addWidget(Memo);

    auto* grid = new QGridLayout;
    auto* labVel = new QLabel("Velikost", this);
    EdScale = new QDoubleSpinBox(this);
    EdScale->setRange(0.1, 1310.7);
    EdScale->setSingleStep(0.02);
    EdScale->setDecimals(2);
    // Set before the handlers are connected further down, so filling the controls here changes no
    // text and posts nothing.
    EdScale->setValue(1.0);
    labVel->setBuddy(EdScale);
    LabVel = new QLabel(this);
    LabOrig = new QLabel(this);
    SpObnov = new QToolButton(this);
    SpObnov->setText("Obnov");
    SpObnov->setToolTip("Obnov implicitní vlastnosti kreslení ");
    BitBtn1 = new QPushButton("&Font", this);
    BitBtn1->setEnabled(HasFontWindow());
    grid->addWidget(labVel, 0, 0);
    grid->addWidget(EdScale, 0, 1);
    grid->addWidget(LabVel, 0, 2);
    grid->addWidget(LabOrig, 0, 3);
    grid->addWidget(SpObnov, 0, 4);
    grid->addWidget(BitBtn1, 0, 5);
    auto* labRam = new QLabel("&Rámeček", this);
    CbxRam = new QComboBox(this);
    CbxRam->addItems({"Bez rámečku", "Kroužek", "Obdélník", "Ovál"});
    labRam->setBuddy(CbxRam);
    auto* labPodtr = new QLabel("S&tyl podtržení", this);
    CbxPodtr = new QComboBox(this);
    CbxPodtr->addItems({"(žádné)", "Jednoduché", "Dvojité", "Přeškrtnutí 1x", "Přeškrtnutí 2x"});
    labPodtr->setBuddy(CbxPodtr);
    CbxTransp = new QCheckBox("&Neprůhledně", this);
    CbxTransp->setToolTip("Rámeček není vyplněn");
    grid->addWidget(labRam, 1, 0);
    grid->addWidget(CbxRam, 1, 1, 1, 2);
    grid->addWidget(labPodtr, 1, 3);
    grid->addWidget(CbxPodtr, 1, 4, 1, 2);
    grid->addWidget(CbxTransp, 2, 0, 1, 2);
    layout->addLayout(grid);

    PanelRot = new QWidget(this);
    auto* rot = new QHBoxLayout(PanelRot);
    rot->setContentsMargins(0, 0, 0, 0);
    auto* labRot = new QLabel("Stočení", PanelRot);
    edRotace = new QLineEdit("0.0000", PanelRot);
    edRotace->setMaxLength(10);
    labRot->setBuddy(edRotace);
    CBxFixRot = FixRotBox(PanelRot, [this] { ApplyRotation(0); });
    CBxPoloha = PolohaBox(PanelRot);
    const TSmerButtons smer = SmerButtons(PanelRot, [this](int32_t kind) { SmerKind(kind); });
    sbSmer2 = smer.Smer2;
    sbSmerRovno = smer.Rovno;
    sbSmerKolmo = smer.Kolmo;
    rot->addWidget(labRot);
    rot->addWidget(edRotace);
    rot->addWidget(CBxFixRot);
    rot->addWidget(CBxPoloha);
    rot->addWidget(sbSmer2);
    rot->addWidget(sbSmerRovno);
    rot->addWidget(sbSmerKolmo);
    layout->addWidget(PanelRot);

    PanLvl = new QWidget(this);
    PanLvl->setObjectName("PanLvl");
    auto* lvl = new QHBoxLayout(PanLvl);
    lvl->setContentsMargins(0, 0, 0, 0);
    auto* labLvl = new QLabel("&Vrstva", PanLvl);
    oeLvl = new QSpinBox(PanLvl);
    // Level and colour are later cast to uint8_t, and both ranges fit it. Level 0 is not offered,
    // so the code that fills this box raises it to 1.
    oeLvl->setRange(1, 127);
    oeLvl->setToolTip("Vrstva textu");
    labLvl->setBuddy(oeLvl);
    auto* labCol = new QLabel("&Barva", PanLvl);
    oeCol = new QSpinBox(PanLvl);
    oeCol->setRange(0, 255);
    labCol->setBuddy(oeCol);
    ColBtn = new TColButton(PanLvl);
    ColBtn->setToolTip("Barva textu");
    ColBtn->setFixedSize(22, 22);
    lvl->addWidget(labLvl);
    lvl->addWidget(oeLvl);
    lvl->addWidget(labCol);
    lvl->addWidget(oeCol);
    lvl->addWidget(ColBtn);
    layout->addWidget(PanLvl);

    PanelVyber = new QWidget(this);
    PanelVyber->setObjectName("PanelVyber");
    PanelVyber->setToolTip("Výběr typu popisu");
    auto* vyber = new QHBoxLayout(PanelVyber);
    vyber->setContentsMargins(0, 0, 0, 0);
    ProLabVyber = new QLabel(PanelVyber);
    ProLabVyber->setFrameStyle(QFrame::Panel | QFrame::Raised);
    vyber->addWidget(ProLabVyber);
    layout->addWidget(PanelVyber);
    // Hidden until SetGDS decides between this panel, for a repository with features, and PanLvl,
    // for one without.
    PanelVyber->hide();

    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BtnStorno = new QPushButton("Storno", this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnStorno);
    layout->addLayout(buttons);
    // Used only when editing: LoadText shows both buttons and ResetEdit hides them.
    BtnOK->hide();
    BtnStorno->hide();

    connect(Memo, &QPlainTextEdit::textChanged, this, [this] {
        if (const QString t = Memo->toPlainText(); t.size() > MemoMax) {
            // Without the blocker setPlainText would run this handler again from inside. It also
            // puts the cursor at the start, so the cursor is moved back to the end.
            const QSignalBlocker block(Memo);
            Memo->setPlainText(t.left(MemoMax));
            Memo->moveCursor(QTextCursor::End);
        }
        if (isVisible() && Editing())
            FGDS->TxtParamChange(CodeText, LinesOf(Memo->toPlainText()));
    });
    // Posted rather than applied at once. The handler reads the box when the message arrives, so
    // several quick changes end at the last value.
    connect(EdScale, &QDoubleSpinBox::valueChanged, this,
            [this] { MessageBus().Post(Receiver(), GDM_TXTSCALE); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFVlozTxt1::ChooseFont);
    connect(SpObnov, &QToolButton::clicked, this, [this] {
        if (!FObj)
            return;
        // Txt.FeatTxtPar holds the lettering as the feature defines it. The forced refresh passes
        // the sizes on even if the height has not changed.
        Par() = Txt.FeatTxtPar;
        NormujTxParam(Par());
        RefreshSizes(true);
    });
    // The index itself is the frame number that StartText packs into the low four bits of the
    // frame byte.
    connect(CbxRam, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (Editing())
            FGDS->TxtParamChange(CodeFrame, int32_t(i));
    });
    connect(CbxPodtr, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (Editing())
            FGDS->TxtParamChange(CodeUnderline, int32_t(i));
    });
    connect(CbxTransp, &QCheckBox::toggled, this, [this](bool on) {
        CbxTransp->setToolTip(on ? "Rámeček je vyplněn barvou pozadí" : "Rámeček není vyplněn");
        if (Editing())
            FGDS->TxtParamChange(CodeOpaque, int32_t(on));
    });
    // A typed rotation goes to the main window under CodeRot, not straight to the drawing as in
    // ApplyRotation.
    OnRotationTyped(*edRotace, [this] {
        Txt.FRota = Rotace();
        if (isVisible())
            MessageBus().Send(MessageBus().MainWindow(), GDM_TOOLMSG, CodeRot, Txt.FRota);
    });
    connect(oeLvl, &QSpinBox::valueChanged, this, [this] { ApplyLvl(); });
    connect(oeCol, &QSpinBox::valueChanged, this, [this] { ApplyCol(); });
    OnEnter(*ColBtn, [this] { ShowStoreColours(); });
    // Setting the spin box is enough, because its valueChanged runs ApplyCol.
    ColBtn->OnChange = [this] { oeCol->setValue(ColBtn->ColorIndex()); };
    new TClickFilter(*ProLabVyber, [this] {
        if (TFeaChooserWindow* c = Chooser(true)) {
            c->SetEditForm(this);
            c->Open();
        }
    });
    // OK only registers GDM_ACCEPT with the broker, so the text is confirmed by EditText1 like any
    // other accept event.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (FGDS && FGDS->BRO())
            FGDS->BRO()->RegisterMessage(GDM_ACCEPT, 0, 0, {}, platform::mbLeft, {}, nullptr, 0);
    });
    connect(BtnStorno, &QPushButton::clicked, this, [this] {
        if (FGDS && FGDS->BRO())
            FGDS->BRO()->EndInput();
    });
}

// Ctrl+Q in the memo closes the window (posted, after the key).
bool TFVlozTxt1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Q && k->modifiers() == Qt::ControlModifier) {
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return true;
        }
    }
    return TFVlozXXX_::eventFilter(watched, event);
}

// FObj is not tested, so callers must have it set. The reference leads into the repository itself:
// a change made through it stays there for the next text.
TGdsTxParam& TFVlozTxt1::Par() const {
    return FObj->DefLyxParMX.aTxtPar;
}

TFocusControl* TFVlozTxt1::Memo1() {
    return reinterpret_cast<TFocusControl*>(Memo);
}

// Every control asks this before sending a change. It is false while StartText and LoadText fill
// things in, as they raise the state from 0 only near their end.
bool TFVlozTxt1::Editing() const {
    const TMainPom* pom = MainPomPtr();
    return FGDS && FObj && FObj->EdObj && pom && pom->aC.Stat != 0;
}

TFeaChooserWindow* TFVlozTxt1::Chooser(bool create) const {
    return dynamic_cast<TFeaChooserWindow*>(ShellWindows().AppWindow(TWinClass::TFLyxFeaTx, create));
}

void TFVlozTxt1::SetGDS(TGdsPoly* Value) {
    // The same drawing over the same repository changes nothing, so the controls and a text under
    // input are left as they are.
    if (Value && Value == FGDS && FObj == Value->Repos())
        return;
    TFVlozXXX_::SetGDS(Value);
    TAbstractRepos* r = FObj;
    if (!r)
        return;
    if (r->JeFeat) {
        if (TFeaChooserWindow* c = Chooser(true)) {
            PanLvl->hide();
            PanelVyber->show();
            if (auto* f = dynamic_cast<TFeatureWindow*>(c))
                f->SetFeaM(r->LFeaM.get());
            c->SetEditForm(this);
            r->EditForm = this;
            // The text feature used last in this repository is selected again; 0 means there is
            // none yet.
            if (const uint16_t last = r->DefLyxParMX.Txt_IDF; last != 0)
                c->SetToIDF(last);
            c->SetActFeat(false);
        }
    } else {
        r->SetaIDF(0);
        PanelVyber->hide();
        PanLvl->show();
        if (r->ActFeat) {
            // Otherwise the values just read from the active feature would be written back to it
            // by ApplyLvl and ApplyCol.
            const QSignalBlocker bl(oeLvl), bc(oeCol);
            oeLvl->setValue(std::max<int>(1, r->ActFeat->ELVL()));
            oeCol->setValue(r->ActFeat->TextColor());
        }
        PaintColour(*ColBtn, oeCol->value());
        // Without a feature, the drawing's present lettering serves as the base for the scale and
        // for restoring.
        Txt.FeatTxtPar = Par();
        RefreshSizes(true);
    }
    PisCaption();
}

void TFVlozTxt1::SetActIDF(uint16_t Value) {
    FActIDF = Value;
    if (FObj && FObj->JeFeat)
        if (TFeaChooserWindow* c = Chooser(false))
            c->SetToIDF(Value);
    PisCaption();
}

void TFVlozTxt1::PisCaption() {
    TAbstractRepos* r = FObj;
    if (!r || !r->ActFeat) {
        setWindowTitle(" ????");
        return;
    }
    const TGdsTxParam& t = Par();
    setWindowTitle(QString::fromStdString(
        platform::Format("Lvl=%d f=%-3d c=%s V=%0.1f Š=%0.1f",
                         {int(r->ActFeat->ELVL()), int(t.fn), TTextTool::CentrName(t.fc), t.my, t.mx})));
    const TFeatureRec& f = r->ActFeat->ActFea();
    ProLabVyber->setText(
        QString::fromStdString(AnsiToUtf8(f.Name.Str()) + "  [" + AnsiToUtf8(f.Hint.Str()) + "]"));
    ProLabVyber->setToolTip(QString::fromStdString(AnsiToUtf8(f.Hint.Str())));
}

// Accepts a whole or a real number and ignores other kinds of value. The spin box then passes the
// colour on through ApplyCol.
void TFVlozTxt1::SetActBarva(const TVariant& vBarva) {
    if (const auto* v = std::get_if<int64_t>(&vBarva))
        oeCol->setValue(int(*v));
    else if (const auto* d = std::get_if<double>(&vBarva))
        oeCol->setValue(int(*d));
}

double TFVlozTxt1::Rotace() {
    return GradsFieldRadians(*edRotace);
}

void TFVlozTxt1::SetRotace(double rad) {
    edRotace->setText(QString::number(TTextTool::ToGrads(rad), 'f', 4));
}

// The rotation box set and applied, as a change of the box.
void TFVlozTxt1::ApplyRotation(double rad) {
    SetRotace(rad);
    // Kept from the argument and not read back from the field, which holds just four decimals of a
    // grad.
    Txt.FRota = rad;
    if (FGDS)
        FGDS->TxtParamChange(CodeRot, rad);
}

void TFVlozTxt1::RefreshSizes(bool Init) {
    if (!FObj) {
        // A height of zero would divide by zero, so the proportion is then taken as 1.
        Txt.Aspect0 = Txt.FeatTxtPar.my > 0 ? Txt.FeatTxtPar.mx / Txt.FeatTxtPar.my : 1;
        LabVel->clear();
        Txt.FScale = 1;
        return;
    }
    const TGdsTxParam& t = Par();
    // Taken before SetScale rewrites the width. With height 2 and width 1.5 it is 0.75, and a
    // later height of 4 gives width 3.
    Txt.Aspect0 = t.my > 0 ? t.mx / t.my : 1;
    LabOrig->setText(
        QString::fromStdString(platform::Format("%0.2f/%0.2f", {Txt.FeatTxtPar.my, Txt.FeatTxtPar.mx})));
    SetScale(Init, t.my);
}

// The font window's choice replaces the whole lettering, and a text under construction takes the new
// sizes.
void TFVlozTxt1::ChooseFont() {
    if (FObj && FontWindowChoice(Par()))
        RefreshSizes(true);
    Memo->setFocus();
}

void TFVlozTxt1::SetScale(bool Init, double value) {
    const double h = RoundSize002(value);
    if (!FObj) {
        LabVel->clear();
        Txt.FScale = 1;
        return;
    }
    TGdsTxParam& t = Par();
    // Init forces the sizes through even when the height is unchanged, as after a new font whose
    // width alone may differ.
    if (Init || h != t.my) {
        t.my = h;
        t.mx = RoundSize002(h * Txt.Aspect0);
        if (Editing())
            FGDS->TxtParamChange(CodeSizes, {});
    }
    // The scale is relative to the feature's height: 3 over a feature height of 2 shows 1.5000x.
    Txt.FScale = Txt.FeatTxtPar.my > 0 ? h / Txt.FeatTxtPar.my : 1;
    LabVel->setText(QString::fromStdString(platform::Format("%0.4fx", {Txt.FScale})));
    if (std::abs(EdScale->value() - h) > 1e-9) {
        // Writing the rounded height back would otherwise post GDM_TXTSCALE and start another
        // round.
        const QSignalBlocker block(EdScale);
        EdScale->setValue(h);
    }
    PisCaption();
}

void TFVlozTxt1::CmdEvent(TEventRec& e) {
    // Any command but 71 is handled as the entry of a new text.
    Cmd = MainPom().Cmd == 71 ? 71 : 67;
    if (Cmd == 71)
        EditText1(e);
    else
        VlozText1(e);
}

// A new text at the event's point from the drawing's lettering, the memo and the active rotation.
void TFVlozTxt1::StartText(TEventRec& e) {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *FObj;
    // This feature's text cannot be made here. The state stays 0, and a press then gets the
    // message in InsertPress.
    if (r.JeFeat && r.ActFeat && r.IdfIdOpu != 0 && r.ActFeat->EIDF() == r.IdfIdOpu)
        return;
    TObjSelect none;
    none.Source = FGDS->GdsHandle();
    none.Data.P[0] = e.evP_id;
    none.Data.P[1] = UndefDPoint;
    none.Data.KK.K_O = 8;
    pom.aC.Obj = none;
    Txt.Smer.Stop(nullptr);
    FGDS->New_ElTyp = TextType;
    // On failure the state also stays 0, so the next event tries again.
    if (!FGDS->StartEditElem(none) || !r.EdObj)
        return;
    TActFeature* a = r.ActFeat.get();
    // Unless the rotation is fixed, each text starts unturned, whatever the active feature still
    // holds.
    if (!CBxFixRot->isChecked() && a)
        a->SetActUhel(0);
    TElemObj& ed = *r.EdObj;
    if (a) {
        ed.dh() = a->Dhdr();
        ed.SetLvlEl(a->ELVL());
        ed.SetIdfEl(a->EIDF());
        r.GetTxtPar(a->EIDF(), Txt.FeatTxtPar);
    }
    RefreshSizes(false);
    TGdsTxParam& t = Par();
    const double rot = a ? a->ActUhel() : 0;
    ed.SetText(e.evP, t, Memo->toPlainText().toStdString(), rot, false);
    // Frame in the low four bits, underline from bit 4 up: frame 2 with underline 1 gives 18, or
    // 0x12. The opaque bit added below makes it 0x92. LoadText takes the byte apart the same way.
    ed.SetElTxRam(uint8_t(CbxRam->currentIndex() + 16 * CbxPodtr->currentIndex()));
    {
        // The colour shown is the element's own; unblocked, ApplyCol would write it into the
        // active feature.
        const QSignalBlocker bc(oeCol);
        oeCol->setValue(ed.dh().PenC);
    }
    PaintColour(*ColBtn, ed.dh().PenC);
    t.dhdr.PenC = ed.dh().PenC;
    if (CbxTransp->isChecked())
        ed.SetElTxRam(uint8_t(ed.ElTxRam() | 0x80));
    t.TypRam = ed.ElTxRam();
    // The text is set a second time because the pen colour and the frame byte have only now
    // reached the lettering passed with it.
    ed.SetText(e.evP, t, Memo->toPlainText().toStdString(), rot, false);
    FGDS->DrawEdElem(&ed, 2);
    // 9 goes with a new text, where LoadText sets 10 for an existing one.
    FGDS->PosAtr1 = 9;
    {
        // A new text must follow the pointer, which it does only while this box is checked.
        const QSignalBlocker bp(CBxPoloha);
        CBxPoloha->setChecked(true);
    }
    if (isVisible()) {
        Memo->setFocus();
        // The memo still holds the previous text; with all of it selected, typing replaces it.
        Memo->selectAll();
    }
    // Set last, so the steps above send no changes to a half-built element.
    pom.aC.Stat = 1;
}

// A text is written only when it holds something.
void TFVlozTxt1::PostText() {
    TAbstractRepos& r = *FObj;
    if (r.EdObj && r.EdObj->ElTxt().empty())
        FGDS->Cancel();
    else
        PostNovy(*FGDS);
}

void TFVlozTxt1::VlozText1(TEventRec& e) noexcept {
    try {
        if (!FGDS || !FObj)
            return;
        TGDBroker* b = FGDS->BRO();
        // While the broker blocks editing, every event is dropped, GDM_FINISH included.
        if (b && b->KrStat.Contains(Kr_BlokujEdit))
            return;
        // A running direction pick gets all events first, so a press then chooses a direction and
        // does not place the text.
        if (Txt.Smer.Running()) {
            SmerEvent(e);
            return;
        }
        TMainPom& pom = MainPom();
        // Any event but the finishing one creates the text, so it hangs on the pointer from the
        // first move. After one is written the state is 0 again and the next event brings another.
        if (pom.aC.Stat == 0 && e.ev != GDM_FINISH)
            StartText(e);
        switch (e.ev) {
        case GDM_MOUSEMOVE:
            if (pom.aC.Stat == 1 && CBxPoloha->isChecked())
                FGDS->TxtParamChange(CodeMove, e.evP);
            else if (pom.aC.Stat == 2)
                ApplyRotation(TTextTool::RotationTo(AzimuthDP(FObj->EdObj->XYD(), e.evP)));
            break;
        case GDM_MOUSEDOWN:
            if (LeftPress(e))
                InsertPress(e);
            break;
        case GDM_KEYDOWN:
            if ((pom.aC.Stat == 1 || pom.aC.Stat == 2) && CtrlAlone(e))
                CtrlKey(e, false);
            break;
        case GDM_KEYUP:
            if ((pom.aC.Stat == 1 || pom.aC.Stat == 2) && e.evShift == platform::TShiftState{} &&
                e.Key == 17) {
                uint16_t key = uint16_t(e.Key);
                pom.TestKeyDown(key, e.evShift);
                e.Key = key;
            }
            break;
        case GDM_FINISH:
            // In state 0 there is no element to cancel.
            if (pom.aC.Stat == 1 || pom.aC.Stat == 2) {
                FGDS->Cancel();
                pom.aC.Stat = 0;
                PanelRot->setEnabled(true);
            }
            break;
        default:
            break;
        }
    } catch (const std::exception& ex) {
        MainPom().PisStatus(ex.what());
    }
}

void TFVlozTxt1::InsertPress(TEventRec& e) {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *FObj;
    switch (pom.aC.Stat) {
    // StartText ran just before this and left no text, as it does for the feature IdfIdOpu.
    case 0:
        ShellDialogs().ShowMessage("ID obvodu PÚ nelze takto vytvořit!");
        break;
    case 1:
        if (CBxPoloha->isChecked())
            FGDS->TxtParamChange(CodeMove, e.evP_id);
        if (r.EdObj && r.ActFeat)
            r.EdObj->SetJenNacrt(r.ActFeat->JenNacrt());
        // With a fixed rotation one press completes the text. Otherwise the first press sets the
        // place and the second the direction.
        if (CBxFixRot->isChecked()) {
            PostText();
            pom.aC.Stat = 0;
        } else {
            pom.aC.Stat = 2;
        }
        break;
    case 2:
        ApplyRotation(TTextTool::RotationTo(AzimuthDP(r.EdObj->XYD(), e.evP_id)));
        PostText();
        PanelRot->setEnabled(true);
        // The direction belonged to this text alone, so the feature, the field and FRota all
        // return to zero for the next one.
        if (r.ActFeat)
            r.ActFeat->SetActUhel(0);
        SetRotace(0);
        Txt.FRota = 0;
        pom.aC.Stat = 0;
        break;
    default:
        break;
    }
}

// Ctrl with a digit sets the justification, the map keys go to the main window's keys, Ctrl+X, W, K
// start the rotations.
void TFVlozTxt1::CtrlKey(TEventRec& e, bool edit) {
    const int32_t k = e.Key;
    // Ctrl+5 sends code 0x50, the middle centre, and Ctrl+0 sends 0. Digits and map keys work only
    // for a new text; when editing just the rotation keys remain.
    if (!edit && k >= '0' && k <= '9') {
        FGDS->TxtParamChange(CodeCentr, int32_t(TTextTool::CentrOfDigit(k - '0')));
        PisCaption();
        return;
    }
    if (!edit && (k == 'C' || k == 'D' || k == 'Q' || k == 'S' || k == 'Z')) {
        uint16_t key = uint16_t(k);
        MainPom().TestKeyDown(key, e.evShift);
        // TestKeyDown takes the key by a separate variable, so whatever it leaves there is handed
        // back to the event.
        e.Key = key;
        return;
    }
    if (k == 'X' || k == 'W' || k == 'K')
        MessageBus().Post(Receiver(), GDM_TXTSMER, k == 'X' ? 1 : k == 'W' ? 2 : 3);
}

void TFVlozTxt1::SmerKind(int32_t kind) {
    // Kind 1 asks for a direction at once. Kinds 2 and 3 become pick kinds 1 and 2, of which 2
    // adds the right angle in the pick rule.
    if (kind == 1)
        Smer2Body();
    else
        StartSmer(kind - 1);
}

void TFVlozTxt1::StartSmer(int32_t kind) {
    // No second rotation can be started from the panel until the pick ends; SmerEvent enables it
    // again.
    PanelRot->setEnabled(false);
    Txt.Smer.Start(kind);
}

void TFVlozTxt1::SmerEvent(TEventRec& e) {
    double rot = 0;
    bool ended = false;
    // A rotation and the end of the pick are reported separately: one event may bring either, both
    // or neither.
    if (Txt.Smer.Event(*FGDS, e, rot, ended))
        ApplyRotation(rot);
    if (ended)
        PanelRot->setEnabled(true);
    else if (e.ev == GDM_MOUSEMOVE && Txt.Smer.StatSmer == 0)
        PanelRot->setEnabled(false);
}

void TFVlozTxt1::Smer2Body() {
    // A pick still running would go on taking events after the direction has been entered, so it
    // is stopped first.
    if (Txt.Smer.Running()) {
        Txt.Smer.Stop(FGDS);
    }
    PanelRot->setEnabled(false);
    TDPoint p;
    const bool ok = MainPom().ZadejSmDel(p, false);
    // Enabled again whether or not a direction was given. The bearing comes back in p.Y.
    PanelRot->setEnabled(true);
    if (ok)
        ApplyRotation(TTextTool::RotationTo(p.Y));
}

void TFVlozTxt1::EditText1(TEventRec& e) noexcept {
    try {
        if (!FGDS || !FObj)
            return;
        TMainPom& pom = MainPom();
        // A direction pick matters only once a text is loaded; in state 0 the events go on to
        // choosing one.
        if (Txt.Smer.Running() && pom.aC.Stat == 1) {
            SmerEvent(e);
            return;
        }
        TGDBroker* b = FGDS->BRO();
        const bool blocked = b && b->KrStat.Contains(Kr_BlokujEdit);
        // The second press of a double click counts too, since EditPress uses it to turn moving
        // on.
        const bool press = e.ev == GDM_MOUSEDOWN && (LeftPress(e) || e.evShift.Contains(platform::ssDouble));
        switch (e.ev) {
        case GDM_MOUSEMOVE:
            if (pom.aC.Stat == 1 && CBxPoloha->isChecked())
                FGDS->TxtParamChange(CodeMove, e.evP_id);
            else if (pom.aC.Stat == 0)
                pom.PisStatus("Vyberte text k opravě");
            break;
        case GDM_MOUSEDOWN:
            if (!press)
                break;
            if (pom.aC.Stat == 0)
                LoadText();
            else if (pom.aC.Stat == 1 && !blocked)
                EditPress(e);
            break;
        case GDM_KEYDOWN:
            if (CtrlAlone(e) && pom.aC.Stat == 1)
                CtrlKey(e, true);
            break;
        case GDM_FINISH:
            if (pom.aC.Stat == 1)
                CancelEdit();
            break;
        case GDM_ACCEPT:
            if (pom.aC.Stat == 1)
                Confirm();
            else
                CancelEdit();
            break;
        default:
            break;
        }
    } catch (const std::exception& ex) {
        MainPom().PisStatus(ex.what());
    }
}

// The picked text loaded into the element under edit and into the controls.
void TFVlozTxt1::LoadText() {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *FObj;
    if (!FGDS->VybranEdObj(TextsOnly()))
        return;
    FGDS->PosAtr1 = 10;
    if (!FGDS->StartEditElem(pom.aC.Obj) || !r.EdObj)
        return;
    TElemObj& ed = *r.EdObj;
    // The feature is known only after the element has been loaded, so a text that may not be
    // edited here is opened and cancelled again.
    if (r.JeFeat && r.IdfIdOpu != 0 && ed.IdfEl() == r.IdfIdOpu) {
        FGDS->Cancel();
        ShellDialogs().ShowMessage("ID obvodu PÚ nelze takto upravovat!");
        return;
    }
    // While this is set, FeatureChosen does not replace the lettering in Par(), so choosing the
    // text's feature leaves the text's own sizes and font alone.
    Txt.StartEditMod = true;
    TActFeature* a = r.ActFeat.get();
    if (a)
        a->StopUpdate = true;
    if (r.JeFeat)
        if (TFeaChooserWindow* c = Chooser(false))
            c->SetToIDF(ed.IdfEl());
    r.GetTxtPar(ed.IdfEl(), Txt.FeatTxtPar);
    TGdsTxParam& t = Par();
    NormujTxParam(t);
    // The text's own sizes, font and justification replace those of the lettering, and the scale
    // then shows how far its height is from the feature's.
    t.my = ed.Height();
    t.mx = ed.Width();
    t.fn = ed.ElFont();
    t.fc = ed.ElTxCentr();
    RefreshSizes(false);
    {
        // Filling the controls must not act as a change by the user, which would alter the active
        // feature level by level and colour by colour.
        const QSignalBlocker b1(CbxRam), b2(CbxPodtr), b3(CbxTransp), b4(edRotace), b5(oeLvl), b6(oeCol),
            b7(Memo);
        // 0x92 gives frame 2, underline 1 and opaque on. A number beyond the list is held to its
        // last entry.
        CbxRam->setCurrentIndex(std::clamp(ed.ElTxRam() & 0x0F, 0, CbxRam->count() - 1));
        CbxPodtr->setCurrentIndex(std::clamp(ed.ElTxRam() >> 4 & 0x07, 0, CbxPodtr->count() - 1));
        CbxTransp->setChecked(ed.ElTxRam() & 0x80);
        SetRotace(ed.Rotat());
        oeLvl->setValue(std::max<int>(1, ed.LvlEl()));
        oeCol->setValue(ed.dh().PenC);
        Memo->setPlainText(QString::fromStdString(ed.ElTxt()));
    }
    Txt.FRota = ed.Rotat();
    if (a) {
        a->FActUhel = ed.Rotat();
        a->SetDhdr(ed.dh());
        a->SetELVL(ed.LvlEl());
        a->StopUpdate = false;
    }
    PaintColour(*ColBtn, ed.dh().PenC);
    // The window is hidden between texts by ResetEdit, so each picked text shows it anew.
    Show();
    pom.Set_Cursor(9);
    pom.aC.CmdFocusX = Memo1();
    // Only now do the controls and pointer moves start to affect the element.
    pom.aC.Stat = 1;
    BtnOK->show();
    BtnStorno->show();
}

void TFVlozTxt1::FillFromSample(const TDleElemValues& v) {
    if (FObj && FObj->JeFeat)
        if (TFeaChooserWindow* c = Chooser(false))
            c->SetToIDF(v.Idf);
    if (FObj)
        RefreshSizes(false);
    {
        const QSignalBlocker b1(CbxRam), b2(CbxPodtr), b3(CbxTransp), b4(edRotace), b5(oeLvl), b6(oeCol),
            b7(Memo);
        CbxRam->setCurrentIndex(std::clamp(v.FrameBox, 0, CbxRam->count() - 1));
        CbxPodtr->setCurrentIndex(std::clamp(v.UnderlineBox, 0, CbxPodtr->count() - 1));
        CbxTransp->setChecked(v.Transparent);
        SetRotace(v.Rotation);
        oeLvl->setValue(std::max<int>(1, v.Lvl));
        oeCol->setValue(v.PenC);
        Memo->setPlainText(QString::fromStdString(v.Text));
        // The sample's text counts as unedited, and being selected it is replaced by the first key
        // typed.
        Memo->document()->setModified(false);
        Memo->selectAll();
    }
    // Read back from the field, so it is the sample's rotation rounded to four decimals of a grad.
    Txt.FRota = Rotace();
    if (FObj && FObj->ActFeat)
        FObj->ActFeat->SetActUhel(Txt.FRota);
    PaintColour(*ColBtn, v.PenC);
}

void TFVlozTxt1::EditPress(TEventRec& e) {
    TAbstractRepos& r = *FObj;
    // A double click while moving is off only turns moving on; a later press places the text.
    if (e.evShift.Contains(platform::ssDouble) && !CBxPoloha->isChecked()) {
        CBxPoloha->setChecked(true);
        return;
    }
    if (CBxPoloha->isChecked())
        FGDS->TxtParamChange(CodeMove, e.evP_id);
    // Taken before any cancel, because the deletion below still needs it to find the stored
    // element.
    const int32_t id = int32_t(MainPom().aC.Obj.Data.IDO4);
    if (!r.GotoObj_(r.St, id) || !r.EdObj) {
        CancelEdit();
        return;
    }
    TElemObj& ed = *r.EdObj;
    // Level and colour go into the element before the comparison, so that a change in just one of
    // them is also stored.
    ed.SetLvlEl(uint8_t(oeLvl->value()));
    ed.dh().PenC = uint8_t(oeCol->value());
    // An element equal to the stored one is not written again.
    if (ed.ComparePEL(r.St.ActObj.get())) {
        CancelEdit();
    } else if (!ed.ElTxt().empty()) {
        Confirm();
    } else {
        // A text emptied and then confirmed by a press is deleted: the edit is dropped first, then
        // the stored element is looked up again and removed.
        CancelEdit();
        if (r.GotoObj_(r.St, id) && r.DeleteElement(r.St)) {
            FGDS->RedrawElemMode_ID(id, 1, false);
            FGDS->RedrawElemMode_ID(id, 1, true);
        }
    }
}

void TFVlozTxt1::Confirm() {
    TAbstractRepos& r = *FObj;
    // Unlike a press in the drawing, an accept refuses an empty text and deletes nothing. The edit
    // stays open, so the user can type something or cancel.
    if (Memo->toPlainText().isEmpty() || !r.EdObj || r.EdObj->ElTxt().empty()) {
        ShellDialogs().ShowMessage("Prázdny text nelze uložit!");
        return;
    }
    FGDS->Post();
    ResetEdit();
}

void TFVlozTxt1::CancelEdit() {
    FGDS->Cancel();
    ResetEdit();
}

// The common end of an edit, after Post as well as after Cancel. The element must already be dealt
// with, as nothing here writes or drops it.
void TFVlozTxt1::ResetEdit() {
    TMainPom& pom = MainPom();
    Txt.Smer.Stop(FGDS);
    Txt.StartEditMod = false;
    PanelRot->setEnabled(true);
    pom.SetSnap(CmdNo(TSnapMode::fnSnapOrigin));
    pom.aC.Stat = 0;
    pom.Set_Cursor(4);
    BtnOK->hide();
    BtnStorno->hide();
    Hide();
    pom.PisStatus("Vyberte text k opravě");
}

void TFVlozTxt1::ApplyLvl() {
    if (FObj && FObj->ActFeat) {
        FObj->ActFeat->SetELVL(uint8_t(std::max(1, oeLvl->value())));
        PisCaption();
    }
}

void TFVlozTxt1::ApplyCol() {
    if (!FObj || !FObj->ActFeat)
        return;
    const auto c = uint8_t(oeCol->value());
    FObj->ActFeat->SetLineColor(c);
    FObj->ActFeat->SetEPenC(c);
    Par().dhdr.PenC = c;
    // CodeHead carries no value, so the colour has to be in the active feature and in Par() before
    // it is sent.
    if (Editing())
        FGDS->TxtParamChange(CodeHead, {});
    PaintColour(*ColBtn, c);
}

// A text feature chosen (wParam 0 or -1), or a change code straight for the text under edit.
void TFVlozTxt1::FeatureChosen(int32_t wp, const TGdsTxParam& p) {
    TAbstractRepos* r = FObj;
    if (!r || !r->ActFeat)
        return;
    TActFeature& a = *r->ActFeat;
    FActIDF = a.EIDF();
    Txt.FeatTxtPar = p;
    NormujTxParam(Txt.FeatTxtPar);
    // For a new text the feature's lettering becomes the current one and the feature is
    // remembered. For a text being loaded only the feature's reference copy changes.
    if (!Txt.StartEditMod) {
        Par() = p;
        NormujTxParam(Par());
        RefreshSizes(true);
        r->DefLyxParMX.Txt_IDF = a.EIDF();
    }
    {
        const QSignalBlocker b(edRotace);
        SetRotace(a.ActUhel());
    }
    a.SetJenNacrt(FeatJenNacrt(a.ActFea()));
    PisCaption();
    if (!Txt.StartEditMod && Editing())
        FGDS->TxtParamChange(uint16_t(wp == 0 ? CodeHead : uint16_t(-1)), {});
    {
        const QSignalBlocker b(oeCol);
        oeCol->setValue(Par().dhdr.PenC);
    }
    PaintColour(*ColBtn, Par().dhdr.PenC);
    if (wp == 0)
        Txt.StartEditMod = false;
}

void TFVlozTxt1::HandleMessage(platform::TMessage& m) {
    TFVlozXXX_::HandleMessage(m);
    switch (m.Msg) {
    case GDM_TOOLPARAM: {
        // Made signed so that -1 can be recognised. For 0 and -1 a message without a lettering is
        // ignored.
        const int32_t wp = int32_t(m.WParam);
        if (wp == 0 || wp == -1) {
            if (const auto* p = std::any_cast<TGdsTxParam>(&m.LParam))
                FeatureChosen(wp, *p);
        } else if (FGDS) {
            // Any other wParam is a change code passed on unaltered. Its value may be a real or a
            // whole number, and anything else is sent as no value.
            if (const auto* d = std::any_cast<double>(&m.LParam))
                FGDS->TxtParamChange(uint16_t(wp), *d);
            else if (const auto* i = std::any_cast<int64_t>(&m.LParam))
                FGDS->TxtParamChange(uint16_t(wp), int32_t(*i));
            else
                FGDS->TxtParamChange(uint16_t(wp), {});
        }
        break;
    }
    case GDM_TXTSMER:
        SmerKind(int32_t(m.WParam));
        break;
    case GDM_TXTSCALE:
        SetScale(false, EdScale->value());
        break;
    default:
        break;
    }
}

void TFVlozTxt1::FormShow() {
    if (const TMainPom* pom = MainPomPtr())
        Cmd = pom->Cmd == 71 ? 71 : 67;
    TAbstractRepos* r = FObj;
    if (r && r->JeFeat) {
        PanelVyber->setEnabled(true);
        if (TFeaChooserWindow* c = Chooser(true)) {
            if (Cmd == 67)
                if (auto* f = dynamic_cast<TFeatureWindow*>(c))
                    f->SetFeaM(r->LFeaM.get());
            c->SetEditForm(this);
        }
    } else if (r && r->ActFeat) {
        PanelVyber->setEnabled(false);
        PaintColour(*ColBtn, r->ActFeat->TextColor());
        r->ActFeat->SetEPenC(r->ActFeat->TextColor());
    }
    if (Cmd == 71) {
        const QSignalBlocker b(CBxPoloha);
        // When editing, a picked text must not jump to the pointer, so moving starts switched off.
        CBxPoloha->setChecked(false);
    } else if (r && r->JeFeat) {
        if (TFeaChooserWindow* c = Chooser(false))
            c->SetActFeat(false);
    }
    Txt.Smer.Stop(nullptr);
    PanelRot->setEnabled(true);
    PisCaption();
}

void TFVlozTxt1::FormHide() {
    // Hiding the chooser below may lead back here, and the flag stops a second pass.
    if (FHiding)
        return;
    FHiding = true;
    Txt.Smer.Stop(nullptr);
    // A rotation that is not fixed does not outlast the window.
    if (!CBxFixRot->isChecked() && FObj && FObj->ActFeat)
        FObj->ActFeat->SetActUhel(0);
    if (TFeaChooserWindow* c = Chooser(false))
        if (auto* w = dynamic_cast<TAppWindow*>(c); w && w->Showing())
            w->Hide();
    FHiding = false;
}

void TFVlozTxt1::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    if (TMainPom* pom = MainPomPtr()) {
        // The snap mode kept in FOldSnap is put back before the main window learns that the
        // command has ended.
        pom->SetSnap(uint16_t(FOldSnap));
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{Cmd});
    }
}

} // namespace tarvo
