/*
 * Moves, turns and re-centres one annotation element: a text, dimension, point label, symbol or
 * centroid. MoveElem feeds drawing events to Run, which works by the state in MainPom's aC.Stat: 0
 * waits for a pick, 1 sets the position, 2 sets the rotation or a dimension's offset. Pick opens
 * the element, Setup loads its values into the controls, and the Apply methods and Centring send
 * changes to the drawing according to Kind. Finish stores the edit and Cancel drops it; both end
 * in Reset, which returns to state 0. Buttons and keys either feed the same events or post
 * messages that HandleMessage takes up.
 */
#include "tools/MovEl1.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "foundation/DLibType_Records.h" // JustifikaceDleSmeru, NastavGlobFlags, NormujTxParam
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB.h"           // AzimuthDP
#include "platform/Sound.h"
#include "pointlists/SezObj0.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h"        // GDM_ENDCMD
#include "shell/commands/UActLst_Rows.h" // TSnapMode
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Atr.h"   // atJvfId
#include "store/DWorkObj_Label.h" // TAbstLabelHdr
#include "store/DWorkObj_Repos.h"
#include "tools/EditPcb.h"     // FollowLabel
#include "tools/PopisBodu.h"   // popis::LabelFlags
#include "tools/ToolWidgets.h" // ParseValue
#include "tools/VlozLine_Tool.h" // RunToolEvent, LeftPress
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_EDITFORM, GDM_DIMREFRESH
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "workdrawing/DWorkGds_ParamValue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

namespace tarvo {

using platform::MessageBus;
using TMvKind = TMoveTool::TKind;

namespace {

// The change codes for rotation, position and centring. The rotation code is common to texts,
// labels, symbols and centroids, the position code serves texts and symbols, and the centring code
// texts and labels.
constexpr uint16_t MvRot = 2, MvMove = 3, MvCentr = 4;
constexpr uint32_t MsgCenSize = 3401, MsgTxt = 3402, MsgPcb = 3403, MsgPvb = 3404, MsgSmer = 3405,
                   MsgRestart = 3406, MsgKartol = 3407;
// The right pages and the lower pages.
enum { PgDefault, PgCentr, PgKoty, PgStart, PgZnacky };
// As with the other page enums, the values are indexes into a QStackedWidget, so they must follow
// the order in which BuildControls adds the pages.
enum { PgNone, PgRota, PgOdsaz };
// The posun pages.
enum { PgPoloha, PgParCis1, PgPosunStart };

// The same eleven types as the cases of KindOf. A type added only here could be picked, but Pick
// would then drop it as kind None.
TElem_Set MvTypes() {
    return ElemTypes({17, 33, 112, 108, 125, 109, 119, 113, 120, 116, 122});
}

// The number is used as an index without a check, so callers must stay within 0 to 5.
const char* MvPrompt(int32_t n) {
    static const char* const texts[] = {"", "Zvolte polohu elementu", "Nastavte rotaci elementu",
                                        "Vyberte element určující stočení", "Vyberte element pro posunutí",
                                        "Nastavte odsazení elementu"};
    return texts[n];
}

// any_cast on a pointer matches only the exact type held and gives null otherwise, so both integer
// widths are tried. Any other content counts as 0.
int64_t MvLParam(const platform::TMessage& m) {
    if (const auto* i = std::any_cast<int64_t>(&m.LParam))
        return *i;
    if (const auto* i = std::any_cast<int32_t>(&m.LParam))
        return *i;
    return 0;
}

// The whole shift state is compared, so Ctrl together with Shift or a mouse button does not count.
bool MvCtrlAlone(const TEventRec& e) {
    return e.evShift == platform::TShiftState{platform::ssCtrl};
}

} // namespace

TMoveTool::TKind TMoveTool::KindOf(uint8_t type) {
    switch (type) {
    case 17: return TMvKind::Text;
    case 33: case 112: return TMvKind::Dim;
    case 108: case 125: return TMvKind::Pcb;
    case 109: case 119: return TMvKind::Pvb;
    case 113: case 120: return TMvKind::Symbol;
    case 116: case 122: return TMvKind::Centroid;
    default: return TMvKind::None;
    }
}

// Turns the bearing from the element to the pointer into its rotation. Symbols count from pi and
// the other kinds from 3 pi / 2, so a bearing of pi/2 gives pi/2 for a symbol and pi for a text.
double TMoveTool::PointerRotation(TKind kind, double bearing) {
    return NormAngle((kind == TMvKind::Symbol ? std::numbers::pi : 3 * std::numbers::pi / 2) - bearing);
}

// The change code for a centroid move, or -1 when the ticked boxes allow none. Type 1 locked gives
// 6 for either box. Types 1 and 2 unlocked give 8 for the centroid or 7 for the number, and the
// centroid wins when both are ticked. Type 2 locked and type 3 give 5, and only with the centroid
// box on.
int32_t TMoveTool::CentroidMoveCode(int32_t centrType, bool lock, bool centr, bool cislo) {
    if (centrType == 1 && lock)
        return centr || cislo ? 6 : -1;
    if ((centrType == 1 || centrType == 2) && !lock)
        return centr ? 8 : cislo ? 7 : -1;
    if ((centrType == 2 && lock) || centrType == 3)
        return centr ? 5 : -1;
    return -1;
}

// The inverse of GridCentring, found by trying the nine cells as column and row. A code that no
// cell has falls back to column 0, row 2, so Setup still finds a button to check.
std::pair<int32_t, int32_t> TMoveTool::GridCell(uint16_t code) {
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            if (GridCentring(c, r) == code)
                return {c, r};
    return {0, 2};
}

// The distance of p from the line through a and b, with a sign for the side: the cross product
// divided by the length. For a (0,0), b (10,0) and p (3,2) it is 20 / 10 = 2, and p (3,-2) gives
// -2. Two points that practically coincide give 0, which also avoids dividing by zero.
double TMoveTool::SignedOffset(const TDPoint& a, const TDPoint& b, const TDPoint& p) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
    return len < 1e-9 ? 0 : (dx * (p.Y - a.Y) - dy * (p.X - a.X)) / len;
}

// Offsets are held in whole steps of 0.02, so 1.234 becomes 61.7 and is rounded to 62, which reads
// back as 1.24. Both ends of the range, -15 and 15, are still accepted and give -750 and 750.
std::optional<int32_t> TMoveTool::OffsetValue(double metres) {
    if (std::abs(metres) > 15)
        return std::nullopt;
    return int32_t(std::lround(metres * 50));
}

// The value for the drawing's PosAtr1 by kind. Pick keeps it in xPosAtr1 so that Restart can set
// it again.
uint8_t TMoveTool::EditMode(TKind kind) {
    switch (kind) {
    case TMvKind::Text: return 10;
    case TMvKind::Dim: return 14;
    case TMvKind::Pcb: return 16;
    case TMvKind::Pvb: return 22;
    case TMvKind::Symbol: return 12;
    case TMvKind::Centroid: return 18;
    default: return 0;
    }
}

TFMovEl1::TFMovEl1() : TFVlozXXX_(729) {
    setObjectName("FMovEl1");
    setWindowTitle("Posunout");
    BuildControls();
}

// Builds the controls and connects them. The pages of the three stacks are selected by index
// elsewhere, so the order of the addWidget calls is part of the contract with the page enums.
void TFMovEl1::BuildControls() {
    const bool en = false; // the English-text setting is not part of this program's settings
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    root->addLayout(top);

    auto* posun = new QGroupBox(this);
    auto* posunL = new QVBoxLayout(posun);
    CBxLzePosun = new QCheckBox(en ? "Move" : "Posun", posun);
    CBxLzePosun->setToolTip("Posouvat element");
    CBxLzePosun->setChecked(true);
    posunL->addWidget(CBxLzePosun);
    PosunPages = new QStackedWidget(posun);
    auto* pgDefault = new QWidget(PosunPages);
    CbxPoloha = new QCheckBox(en ? "Position" : "P&oloha", pgDefault);
    CbxPoloha->setChecked(true);
    (new QVBoxLayout(pgDefault))->addWidget(CbxPoloha);
    auto* pgParCis = new QWidget(PosunPages);
    auto* parCisL = new QHBoxLayout(pgParCis);
    // The order of creation matters: the MsgCenSize handler finds these two buttons as children of
    // the page and takes the first as 0.67 and the second as 1.00.
    auto* v067 = new QToolButton(pgParCis);
    v067->setText("0.67");
    v067->setToolTip("Velikost 0.67 ");
    auto* v100 = new QToolButton(pgParCis);
    v100->setText("1.00");
    v100->setToolTip("Velikost 1.00");
    parCisL->addWidget(v067);
    parCisL->addWidget(v100);
    PosunPages->addWidget(pgDefault);
    PosunPages->addWidget(pgParCis);
    PosunPages->addWidget(new QWidget(PosunPages));
    posunL->addWidget(PosunPages);
    top->addWidget(posun);

    RightPages = new QStackedWidget(this);
    // The centring grid.
    GbCentr = new QGroupBox("Centr.", RightPages);
    GbCentr->setToolTip("Centrace textových  elementů");
    auto* grid = new QGridLayout(GbCentr);
    CentrGrid = new QButtonGroup(GbCentr);
    CentrGrid->setExclusive(true);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            auto* b = new QToolButton(GbCentr);
            b->setCheckable(true);
            b->setFixedSize(16, 16);
            grid->addWidget(b, r, c);
            // The id of each button is its centring code. That lets idClicked pass the id straight
            // to Centring, and button(code) find the cell of a code.
            CentrGrid->addButton(b, TMoveTool::GridCentring(c, r));
        }
    LabNeni = new QLabel(en ? "None" : "Není", GbCentr);
    grid->addWidget(LabNeni, 3, 0, 1, 3);
    RightPages->addWidget(GbCentr);
    // The centroid styles.
    auto* pgCentr = new QWidget(RightPages);
    auto* centrL = new QGridLayout(pgCentr);
    auto* styles = new QButtonGroup(pgCentr);
    // Addresses of the member pointers, so that the loop both creates the buttons and stores them
    // in the window.
    const std::pair<QToolButton**, const char*> btns[] = {
        {&BtnKartol, "Centroid KARTOL"}, {&BtnSipka, "Centroid se šipkou"}, {&BtnDikat, "Centroid Dgn DIKAT"}};
    int32_t col = 0;
    for (const auto& [b, hint] : btns) {
        *b = new QToolButton(pgCentr);
        (*b)->setCheckable(true);
        (*b)->setToolTip(hint);
        (*b)->setText(QString(hint).section(' ', -1).left(3));
        styles->addButton(*b);
        centrL->addWidget(*b, 0, col++);
    }
    CBxMovTxt = new QCheckBox("&Číslo", pgCentr);
    CbxMovCentr = new QCheckBox("&Centr.", pgCentr);
    CBxLock = new QCheckBox(pgCentr);
    CBxLock->setToolTip("Poloha centroidu a popisu\r\nnemusí být shodná");
    CBxLock->setChecked(true);
    CBxLock->setEnabled(false);
    centrL->addWidget(CBxMovTxt, 1, 0, 1, 2);
    centrL->addWidget(CbxMovCentr, 2, 0, 1, 2);
    centrL->addWidget(CBxLock, 1, 2, 2, 1);
    RightPages->addWidget(pgCentr);
    // The dimension's text.
    auto* pgKoty = new QGroupBox("Kóta", RightPages);
    CbxDoCary = new QCheckBox("do čáry", pgKoty);
    CbxDoCary->setToolTip("Text do kótovací čáry");
    (new QVBoxLayout(pgKoty))->addWidget(CbxDoCary);
    RightPages->addWidget(pgKoty);
    auto* pgStart = new QWidget(RightPages);
    (new QVBoxLayout(pgStart))->addWidget(new QLabel("Vyberte element", pgStart));
    RightPages->addWidget(pgStart);
    auto* pgZnacky = new QGroupBox("Velikost", RightPages);
    auto* znL = new QHBoxLayout(pgZnacky);
    auto* z067 = new QToolButton(pgZnacky);
    z067->setText("0.67");
    auto* z100 = new QToolButton(pgZnacky);
    z100->setText("1.00");
    znL->addWidget(z067);
    znL->addWidget(z100);
    RightPages->addWidget(pgZnacky);
    top->addWidget(RightPages);

    LowerPages = new QStackedWidget(this);
    LowerPages->addWidget(new QWidget(LowerPages));
    auto* pgRota = new QWidget(LowerPages);
    auto* rotL = new QHBoxLayout(pgRota);
    CBxLzeStoc = new QCheckBox(en ? "Convolution" : "Stočení", pgRota);
    CBxLzeStoc->setToolTip("Otáčet element");
    CBxLzeStoc->setChecked(true);
    CBxFixRot = new QCheckBox(en ? "Lock" : "&Uzamčeno", pgRota);
    CBxFixRot->setToolTip("Stočení uzamčeno");
    CBxFixRot->setChecked(true);
    edRotace = new QLineEdit("0.0000", pgRota);
    edRotace->setToolTip("Stočení popisu");
    edRotace->setMaxLength(10);
    rotL->addWidget(CBxLzeStoc);
    rotL->addWidget(CBxFixRot);
    rotL->addWidget(edRotace);
    const char* smerHints[] = {"Stočení dané dvěma body", "Stočení rovnoběžně s objektem", "Stočení kolmo na objekt"};
    // Each button posts its number from 1 to 3: two points, parallel, perpendicular. The keys X, W
    // and K post the same numbers.
    for (int32_t k = 0; k < 3; ++k) {
        auto* b = new QToolButton(pgRota);
        b->setToolTip(smerHints[k]);
        b->setText(k == 0 ? "2B" : k == 1 ? "||" : "⊥");
        rotL->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, k] { MessageBus().Post(Receiver(), MsgSmer, k + 1); });
    }
    LowerPages->addWidget(pgRota);
    auto* pgOdsaz = new QWidget(LowerPages);
    auto* odsL = new QHBoxLayout(pgOdsaz);
    CBxLzeOdsaz = new QCheckBox("Odsazení", pgOdsaz);
    CBxLzeOdsaz->setToolTip("Odsazení kóty");
    CBxLzeOdsaz->setChecked(true);
    CBxFixPosun = new QCheckBox("&Uzamčeno", pgOdsaz);
    CBxFixPosun->setToolTip("Posun uzamčen");
    CBxFixPosun->setChecked(true);
    BtnZnam = new QToolButton(pgOdsaz);
    BtnZnam->setText("±");
    edOdsaz = new QLineEdit("0.00", pgOdsaz);
    edOdsaz->setToolTip("Velikost odsazení");
    odsL->addWidget(CBxLzeOdsaz);
    odsL->addWidget(CBxFixPosun);
    odsL->addWidget(BtnZnam);
    odsL->addWidget(edOdsaz);
    LowerPages->addWidget(pgOdsaz);
    root->addWidget(LowerPages);

    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BtnZpet = new QPushButton("Zpět", this);
    BtnStorno = new QPushButton("Storno", this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnZpet);
    buttons->addWidget(BtnStorno);
    root->addLayout(buttons);

    // The three lower buttons act by way of the broker, using the event codes that Run handles, so
    // they obey the same state checks as events from the drawing. Without a broker they do
    // nothing.
    auto feed = [this](uint16_t code) {
        if (FGDS && FGDS->BRO())
            FGDS->BRO()->RegisterMessage(code, 0, 0, {}, platform::mbLeft, {}, nullptr, 0);
    };
    connect(BtnOK, &QPushButton::clicked, this, [feed] { feed(GDM_ACCEPT); });
    connect(BtnZpet, &QPushButton::clicked, this, [feed] { feed(GDM_UNDOVERT); });
    connect(BtnStorno, &QPushButton::clicked, this, [feed] { feed(GDM_FINISH); });
    connect(CentrGrid, &QButtonGroup::idClicked, this, [this](int id) { Centring(uint16_t(id)); });
    // Moving and turning cannot both be switched off: clearing one box checks the other. The
    // second toggle arrives with on set, so the two handlers do not call each other endlessly.
    // CbxPoloha follows the move box.
    connect(CBxLzePosun, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            CBxLzeStoc->setChecked(true);
        CbxPoloha->setChecked(on);
        CbxPoloha->setEnabled(on);
    });
    connect(CBxLzeStoc, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            CBxLzePosun->setChecked(true);
    });
    connect(CBxLzeOdsaz, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            const QSignalBlocker b(CBxLzeOdsaz);
            CBxLzeOdsaz->setChecked(true);
        }
        CbxPoloha->setChecked(on);
        CbxPoloha->setEnabled(on);
    });
    // Unlocking turns the element to rotation 0 at once, and the pointer then leads it from there.
    // Locking again keeps the rotation reached.
    connect(CBxFixRot, &QCheckBox::toggled, this, [this](bool on) {
        CBxFixRot->setToolTip(on ? "Stočení uzamčeno" : "Stočení neuzamčeno");
        if (!on)
            ApplyRotation(0);
    });
    connect(CBxFixPosun, &QCheckBox::toggled, this, [this](bool on) {
        CBxFixPosun->setToolTip(on ? "Posun uzamčen" : "Posun povolen");
    });
    // The field is in gons and ApplyRotation takes radians, so 100 becomes pi/2. An unreadable
    // value, or one outside -400 to 400, counts as 0 and turns the element to 0.
    connect(edRotace, &QLineEdit::editingFinished, this, [this] {
        const std::optional<double> g = ParseValue(edRotace->text(), -400, 400);
        if (!g)
            edRotace->setText("0.0000");
        ApplyRotation(g ? *g * RadZGonu : 0);
    });
    // Sends the typed offset in steps of 0.02, so 1.50 goes as 75. It is held back unless a
    // dimension that can be offset is under edit and the value lies within -15 to 15.
    auto applyOffset = [this] {
        const std::optional<double> v = ParseValue(edOdsaz->text(), -15, 15);
        if (v && FGDS && FObj && FObj->EdObj && FMuzeOdsadit)
            FGDS->Om1ParamChange(10, int32_t(std::lround(*v * 50)));
    };
    connect(edOdsaz, &QLineEdit::editingFinished, this, applyOffset);
    // Turns the sign and sends the result: 1.50 becomes -1.50. An unreadable field becomes 0.00.
    connect(BtnZnam, &QToolButton::clicked, this, [this, applyOffset] {
        const std::optional<double> v = ParseValue(edOdsaz->text(), -15, 15);
        edOdsaz->setText(QString::number(v ? -*v : 0, 'f', 2));
        applyOffset();
    });
    connect(CbxDoCary, &QCheckBox::clicked, this, [this](bool on) {
        if (FGDS)
            FGDS->DimParamChange(15, int32_t(on));
    });
    // The boxes are set anew after the style changes, because which of them are offered depends on
    // the centroid's type.
    auto centroidCode = [this](int32_t code) {
        if (FGDS)
            FGDS->CentrParamChange(uint16_t(code), {});
        CentroidBoxes(false);
    };
    connect(BtnDikat, &QToolButton::clicked, this, [centroidCode] { centroidCode(18); });
    connect(BtnKartol, &QToolButton::clicked, this, [centroidCode] { centroidCode(19); });
    connect(BtnSipka, &QToolButton::clicked, this, [centroidCode] { centroidCode(20); });
    // The size is always worked out from the feature's own text parameters, not from the present
    // size, so pressing 0.67 twice does not shrink the text twice. The new size is put into
    // DefLyxParMX first, since change 9 carries no value itself.
    auto centroidSize = [this](double k) {
        if (!FObj || !FGDS)
            return;
        TGdsTxParam& t = FObj->DefLyxParMX.aTxtPar;
        TGdsTxParam f;
        if (FObj->ActFeat)
            FObj->GetTxtPar(FObj->ActFeat->EIDF(), f);
        t.my = f.my * k;
        t.mx = f.mx * k;
        if (FObj->EdObj)
            FGDS->CentrParamChange(9, {});
    };
    connect(v067, &QToolButton::clicked, this, [centroidSize] { centroidSize(0.67); });
    connect(v100, &QToolButton::clicked, this, [centroidSize] { centroidSize(1.0); });
    // A symbol's size goes as whole hundredths, 67 or 100.
    connect(z067, &QToolButton::clicked, this, [this] {
        if (FGDS)
            FGDS->ZnbParamChange(9, int32_t(67));
    });
    connect(z100, &QToolButton::clicked, this, [this] {
        if (FGDS)
            FGDS->ZnbParamChange(9, int32_t(100));
    });
    for (QCheckBox* b : {CBxMovTxt, CbxMovCentr, CBxLock})
        connect(b, &QCheckBox::toggled, this, [] {});
}

void TFMovEl1::SetGDS(TGdsPoly* Value) {
    TFVlozXXX_::SetGDS(Value);
    if (FObj && FObj->ActFeat) {
        const TActFeature& a = *FObj->ActFeat;
        setWindowTitle(QString("Lvl=%1 Tc=%2 Sc=%3").arg(a.ELVL()).arg(a.LPenS()).arg(a.EPenW()));
    }
}

// 0 stands for no centroid under edit. CentroidMoveCode then gives -1 and CentroidBoxes takes its
// default branch.
int32_t TFMovEl1::CentrType() const {
    return FObj && FObj->EdObj && Kind == TMvKind::Centroid ? int32_t(FObj->EdObj->CentrTyp()) : 0;
}

// The one place here that writes the state, so that the cursor and the lower page always agree
// with it. The rotation and offset controls can be used only in state 2.
void TFMovEl1::SetStat(int32_t stat) {
    TMainPom& pom = MainPom();
    pom.aC.Stat = stat;
    pom.Set_Cursor(stat == 1 ? 3 : stat == 2 ? 9 : 4);
    LowerPages->setEnabled(stat == 2);
}

// Shows radians as gons with four decimals, so pi/2 reads 100.0000. The field's signals are
// blocked while it is filled.
void TFMovEl1::SetRotace(double rad) {
    const QSignalBlocker b(edRotace);
    edRotace->setText(QString::number(rad * GonyZRad, 'f', 4));
}

// Returns the window to waiting for a pick, with both locks on and the picking limited to the
// types handled here. It does not end an edit in the drawing: Finish and Cancel post or cancel
// before they call it.
void TFMovEl1::Reset() {
    TMainPom& pom = MainPom();
    if (FObj)
        FObj->EditForm = nullptr;
    Txt.Smer.Stop(FGDS);
    SymbXY.Remove();
    if (FGDS && FGDS->BRO())
        FGDS->BRO()->KrStat = {};
    FRota = 0;
    // Pick may have changed the move box to suit a Pvb label, and the user's own setting comes
    // back here. This has to precede the next test, which sets the position box by the move box.
    if (BylPvb) {
        CBxLzePosun->setChecked(BylPosun);
        BylPvb = false;
    }
    if (CBxLzePosun->isChecked())
        CbxPoloha->setChecked(true);
    for (QToolButton* b : {BtnKartol, BtnSipka, BtnDikat})
        b->setChecked(false);
    CBxFixRot->setChecked(true);
    CBxFixPosun->setChecked(true);
    BtnOK->setEnabled(false);
    if (FGDS)
        FGDS->HledETyp = MvTypes();
    NastavGlobFlags(2);
    pom.SetSnap(CmdNo(TSnapMode::fnSnapVert));
    PosunPages->setCurrentIndex(PgPoloha);
    RightPages->setCurrentIndex(PgStart);
    LowerPages->setCurrentIndex(PgNone);
    fcen = 0;
    GbCentr->hide();
    Kind = TMvKind::None;
    FMuzeRotovat = FMuzeOdsadit = FEdMod = false;
    SetStat(0);
    pom.PisStatus(MvPrompt(4));
}

// The method is noexcept, so an exception that got past RunToolEvent would end the program. Events
// without a drawing or its store are ignored.
void TFMovEl1::MoveElem(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (FGDS && FObj)
            Run(e);
    });
}

void TFMovEl1::Run(TEventRec& e) {
    TMainPom& pom = MainPom();
    // While a direction is being taken from an object, every event belongs to Txt.Smer. Finish or
    // the Q key then ends only that, and the element stays under edit; a completed direction is
    // applied as the rotation.
    if (Txt.Smer.Running()) {
        double rot = 0;
        bool ended = false;
        if (e.ev == GDM_FINISH || (e.ev == GDM_KEYDOWN && e.Key == 'Q')) {
            Txt.Smer.Stop(FGDS);
            pom.PisStatus(MvPrompt(2));
        } else if (Txt.Smer.Event(*FGDS, e, rot, ended) && ended) {
            ApplyRotation(rot);
        }
        return;
    }
    // The block holds back only a new pick. An element already under edit can still be placed and
    // stored.
    const bool blocked = FGDS->BRO() && FGDS->BRO()->KrStat.Contains(Kr_BlokujEdit);
    // A press is a left press, a double click, or the left button with Ctrl and nothing else.
    const bool press = e.ev == GDM_MOUSEDOWN && (LeftPress(e) || e.evShift.Contains(platform::ssDouble) ||
                                                 e.evShift == platform::TShiftState{platform::ssLeft, platform::ssCtrl});
    const int32_t stat = pom.aC.Stat;
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (stat == 1)
            ApplyPosition(e.evP);
        else if (stat == 2)
            FollowPointer(e.evP);
        break;
    case GDM_MOUSEDOWN:
        // Tested before the press check, so any button with Alt switches the rotation lock and
        // never stores the element.
        if (stat == 2 && e.evShift.Contains(platform::ssAlt)) {
            CBxFixRot->setChecked(!CBxFixRot->isChecked());
            break;
        }
        if (!press)
            break;
        if (stat == 0) {
            if (!blocked)
                Pick(e);
        } else if (stat == 1) {
            // On the press, texts and symbols are placed at evP_id, although they followed evP
            // while the pointer moved.
            ApplyPosition(Kind == TMvKind::Text || Kind == TMvKind::Symbol ? e.evP_id : e.evP);
            // After the position comes the offset if the dimension has one, otherwise the rotation
            // if it is allowed and ticked. With neither, the same press stores the element.
            if (FMuzeOdsadit) {
                SetStat(2);
                pom.PisStatus(MvPrompt(5));
            } else if (CBxLzeStoc->isChecked() && FMuzeRotovat) {
                SetStat(2);
                LowerPages->setCurrentIndex(PgRota);
                pom.PisStatus(MvPrompt(2));
            } else {
                Finish();
            }
        } else if (stat == 2) {
            // The point of the press is applied before storing, so the result does not depend on a
            // pointer move having come just before.
            FollowPointer(e.evP);
            Finish();
        }
        break;
    case GDM_KEYDOWN:
        Key(e);
        break;
    // Steps back by one state: from 2 to placing again, from 1 to a fresh start of the same
    // element. The restart is posted, so the element is not cancelled and reopened in the middle
    // of this event.
    case GDM_UNDOVERT:
        if (stat == 1) {
            MessageBus().Post(Receiver(), MsgRestart);
        } else if (stat == 2) {
            SetStat(1);
            LowerPages->setCurrentIndex(PgNone);
            CentroidBoxes(false);
            pom.PisStatus(MvPrompt(1));
        }
        break;
    case GDM_FINISH:
        if (stat != 0)
            Cancel();
        break;
    case GDM_ACCEPT:
        if (stat != 0)
            Finish();
        break;
    default:
        break;
    }
}

// The nearest annotation element picked and opened for the edit.
void TFMovEl1::Pick(TEventRec& e) {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *FObj;
    // Kept for CentroidBoxes, which compares it with the centroid and its number to see which of
    // them was meant.
    pm0 = e.evP;
    if (!FGDS->VybranEdObj(MvTypes()))
        return;
    const TElemObj& st = *r.wSt.ActObj;
    const TMvKind kind = TMoveTool::KindOf(st.TypEl());
    // Cleared before the kind is known, since each branch sets only what it allows. Kind itself is
    // set only after the edit has started, so a return before that leaves the tool in state 0.
    FMuzeRotovat = FMuzeOdsadit = FEdMod = false;
    switch (kind) {
    case TMvKind::Text:
        GbCentr->show();
        FMuzeRotovat = true;
        break;
    case TMvKind::Dim: {
        const TDimElemHdr h = st.DimHdr();
        RightPages->setCurrentIndex(PgKoty);
        // With moving switched off, only ktyp 1 is let through, as the other dimensions have
        // nothing here but a position to change.
        if (!CBxLzePosun->isChecked() && h.ktyp != 1) {
            platform::Beep();
            return;
        }
        // An offset is possible for ktyp 1 without flag 0x08. For ktyp 2, FEdMod selects another
        // position code in ApplyPosition and disables the box for the text in the line.
        FMuzeOdsadit = h.ktyp == 1 && !(h.kflag & 0x08);
        FEdMod = h.ktyp == 2;
        break;
    }
    case TMvKind::Pcb:
    case TMvKind::Pvb: {
        GbCentr->show();
        FMuzeRotovat = true;
        const TCisloBoduKM cb = kind == TMvKind::Pcb ? st.ToPcbCb() : st.ToPvbCb();
        // p0 is the labelled point, from which the helper line and FollowLabel start. If the point
        // is not in the coordinate list, the label's own position takes its place and the user is
        // told.
        if (r.XSezObj && r.XSezObj->GetBod(cb)) {
            p0 = r.XSezObj->GetObjVert(cb).XY;
        } else {
            p0 = st.XYD();
            ShellDialogs().ShowMessage("Bod není v seznamu souřadnic");
        }
        // For this kind flag 0x100 of the label decides whether it can move, so the move box is
        // set by it. The user's setting is saved first for Reset. The box's toggle also carries
        // over to CbxPoloha, by which Setup chooses the first state.
        if (kind == TMvKind::Pvb) {
            BylPvb = true;
            BylPosun = CBxLzePosun->isChecked();
            CBxLzePosun->setChecked(popis::LabelFlags(st) & 0x100);
        }
        break;
    }
    case TMvKind::Symbol:
        // A symbol with a point number of its own is refused: it is redrawn, the beep sounds and
        // no edit starts.
        if (st.SymbCBN() != TCisloBoduKM{}) {
            FGDS->RedrawElemMode_ID(int32_t(st.ElInd), 0, false);
            platform::Beep();
            return;
        }
        RightPages->setCurrentIndex(PgZnacky);
        FMuzeRotovat = true;
        break;
    case TMvKind::Centroid:
        RightPages->setCurrentIndex(PgCentr);
        PosunPages->setCurrentIndex(PgParCis1);
        FMuzeRotovat = true;
        break;
    case TMvKind::None:
        return;
    }
    // The selection and the edit mode are kept beyond the pick: Restart reopens the element with
    // them, and Finish finds the stored element by the id in xObj.
    xObj = pom.aC.Obj;
    xPosAtr1 = TMoveTool::EditMode(kind);
    FGDS->PosAtr1 = xPosAtr1;
    if (!FGDS->StartEditElem(xObj) || !r.EdObj)
        return;
    Kind = kind;
    GbCentr->setVisible(kind != TMvKind::Dim);
    Setup(false);
}

// Loads the element under edit into the controls and chooses the first state. With restart set,
// positioning comes first whenever moving is on, even if the position box is clear, and the
// centroid boxes get no preselection.
void TFMovEl1::Setup(bool restart) {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *FObj;
    TElemObj& ed = *r.EdObj;
    TActFeature* a = r.ActFeat.get();
    switch (Kind) {
    case TMvKind::Text: {
        // The shared text parameters take over the element's own size, font and centring, so the
        // edit goes on from what the element has.
        TGdsTxParam& t = r.DefLyxParMX.aTxtPar;
        NormujTxParam(t);
        t.my = ed.Height();
        t.mx = ed.Width();
        t.fn = ed.ElFont();
        t.fc = ed.ElTxCentr();
        fcen = ed.ElTxCentr();
        FRota = ed.Rotat();
        if (a) {
            a->FActUhel = FRota;
            a->SetDhdr(ed.dh());
        }
        LowerPages->setCurrentIndex(PgRota);
        break;
    }
    case TMvKind::Dim: {
        // Reset sets this pointer back to null when the edit ends.
        r.EditForm = this;
        const TDimElemHdr h = ed.DimHdr();
        if (FMuzeOdsadit) {
            LowerPages->setCurrentIndex(PgOdsaz);
            // The header holds the offset as a size in steps of 0.02 with the sign in flag 0x1000:
            // 75 shows as 1.50, and as -1.50 with the flag set.
            const double ods = h.TxOdsKc * 0.02 * (h.kflag & 0x1000 ? -1 : 1);
            edOdsaz->setText(QString::number(ods, 'f', 2));
            // The helper line runs between the dimension's first two points, so both must exist.
            if (ed.DimNV() >= 2) {
                SymbXY.Start(ed.GetDimP1D(0));
                SymbXY.MoveEnd(ed.GetDimP1D(1));
            }
        }
        CbxDoCary->setEnabled(!FEdMod);
        break;
    }
    case TMvKind::Pcb:
    case TMvKind::Pvb:
        FRota = ed.Rotat();
        // c0 is the centring that ApplyPosition hands to FollowLabel, and starts as the label's
        // present one.
        fcen = c0 = ed.ElTxCentr();
        SymbXY.Start(p0);
        SymbXY.MoveEnd(ed.XYD());
        LowerPages->setCurrentIndex(PgRota);
        break;
    case TMvKind::Symbol:
        FRota = ed.Rotat();
        LowerPages->setCurrentIndex(PgRota);
        break;
    case TMvKind::Centroid:
        FRota = ed.Rotat();
        BtnKartol->setChecked(ed.CentrTyp() == cen_Kartol);
        BtnSipka->setChecked(ed.CentrTyp() == cen_Sipka);
        BtnDikat->setChecked(ed.CentrTyp() == cen_Dikat);
        SymbXY.Start(ed.XYD());
        SymbXY.MoveEnd(ed.XYCTxD());
        LowerPages->setCurrentIndex(PgRota);
        break;
    case TMvKind::None:
        break;
    }
    if (FMuzeRotovat)
        SetRotace(FRota);
    if (CbxPoloha->isChecked() || (restart && CBxLzePosun->isChecked())) {
        SetStat(1);
        pom.PisStatus(MvPrompt(1));
    } else {
        SetStat(2);
        pom.PisStatus(MvPrompt(2));
    }
    // The code goes to a cell and back, so a centring the grid does not know checks the fallback
    // cell instead of finding no button.
    if (const auto cell = TMoveTool::GridCell(fcen); QAbstractButton* b = CentrGrid->button(
            TMoveTool::GridCentring(cell.first, cell.second)))
        b->setChecked(true);
    // Picking was limited to annotations until now. During the edit all element types are open
    // again.
    FGDS->HledETyp = AllElemTypes();
    const bool near = r.LFeaM && a && (a->ActFea().KrAtr & 0x10);
    pom.SetSnap(CmdNo(near ? TSnapMode::fnSnapNear : TSnapMode::fnSnapNone));
    if (FGDS->BRO())
        FGDS->BRO()->KrStat = TKrStat{kr_LzeStorno, kr_Restart};
    BtnOK->setEnabled(true);
    CentroidBoxes(restart);
}

// Drops the changes and opens the same element again without a new pick. Kind is held in a local
// across the cancel and set again only once the edit has started. If the element cannot be
// reopened, the tool goes back to waiting for a pick.
void TFMovEl1::Restart() {
    if (!FGDS || !FObj || Kind == TMvKind::None)
        return;
    const TMvKind kind = Kind;
    SymbXY.Remove();
    FGDS->Cancel();
    fcen = 0;
    MainPom().PisStatus(MvPrompt(1));
    FGDS->PosAtr1 = xPosAtr1;
    if (!FGDS->StartEditElem(xObj) || !FObj->EdObj) {
        Reset();
        return;
    }
    Kind = kind;
    Setup(true);
}

// Brings the helper line up to date after a change. A label's line keeps its start at the point
// and moves only its end, while for a centroid both ends are read again, as either may have moved.
void TFMovEl1::AuxLine() {
    if (!FObj || !FObj->EdObj)
        return;
    if (Kind == TMvKind::Pcb || Kind == TMvKind::Pvb)
        SymbXY.MoveEnd(FObj->EdObj->XYD());
    else if (Kind == TMvKind::Centroid) {
        SymbXY.Start(FObj->EdObj->XYD());
        SymbXY.MoveEnd(FObj->EdObj->XYCTxD());
    }
}

// Sends the point as the new position by the change code of the kind. With the position box clear
// nothing moves, yet a press in state 1 still goes on to the next step.
void TFMovEl1::ApplyPosition(const TDPoint& p) {
    if (!CbxPoloha->isChecked() || !FObj || !FObj->EdObj)
        return;
    TElemObj& ed = *FObj->EdObj;
    switch (Kind) {
    case TMvKind::Text:
        FGDS->TxtParamChange(MvMove, p);
        break;
    case TMvKind::Dim:
        if (ed.DimHdr().ktyp == 1)
            FGDS->Om1ParamChange(5, p);
        else
            FGDS->DimParamChange(FEdMod ? 21 : 5, p);
        break;
    case TMvKind::Pcb:
    case TMvKind::Pvb:
        // A Pcb label always follows the pointer, a Pvb label only with flag 0x100. The centring
        // is read back from c0 after FollowLabel, so the grid shows the one in use.
        if (Kind == TMvKind::Pcb || (popis::LabelFlags(ed) & 0x100)) {
            FollowLabel(*FGDS, Kind == TMvKind::Pvb, p0, c0, p, SymbXY);
            fcen = c0;
            if (QAbstractButton* b = CentrGrid->button(c0))
                b->setChecked(true);
        }
        break;
    case TMvKind::Symbol:
        FGDS->ZnbParamChange(MvMove, p);
        break;
    case TMvKind::Centroid:
        if (const int32_t code = TMoveTool::CentroidMoveCode(CentrType(), CBxLock->isChecked(),
                                                             CbxMovCentr->isChecked(), CBxMovTxt->isChecked());
            code >= 0) {
            FGDS->CentrParamChange(uint16_t(code), p);
            AuxLine();
        }
        break;
    case TMvKind::None:
        break;
    }
}

// State 2: the pointer sets the offset of a dimension or the rotation of the other kinds, but only
// once the matching lock is off. Both locks are on after Reset, so at first moving the pointer
// changes nothing.
void TFMovEl1::FollowPointer(const TDPoint& p) {
    if (!FObj || !FObj->EdObj)
        return;
    TElemObj& ed = *FObj->EdObj;
    if (FMuzeOdsadit) {
        if (CBxFixPosun->isChecked() || ed.DimNV() < 2)
            return;
        const double ods = TMoveTool::SignedOffset(ed.GetDimP1D(0), ed.GetDimP1D(1), p);
        // Beyond 15 the beep sounds, and the field and the dimension keep the last offset that
        // fitted.
        if (const std::optional<int32_t> v = TMoveTool::OffsetValue(ods)) {
            edOdsaz->setText(QString::number(ods, 'f', 2));
            FGDS->Om1ParamChange(10, *v);
        } else {
            platform::Beep();
        }
        return;
    }
    if (!CBxFixRot->isChecked() && FMuzeRotovat)
        ApplyRotation(TMoveTool::PointerRotation(Kind, AzimuthDP(ed.XYD(), p)));
}

// The field and FRota are updated even when nothing is under edit. Dimensions have no rotation
// here and fall to the default branch.
void TFMovEl1::ApplyRotation(double rad) {
    FRota = rad;
    SetRotace(rad);
    if (!FGDS || !FObj || !FObj->EdObj)
        return;
    switch (Kind) {
    case TMvKind::Symbol:
        FGDS->ZnbParamChange(MvRot, rad);
        break;
    case TMvKind::Centroid:
        FGDS->CentrParamChange(MvRot, rad);
        AuxLine();
        break;
    case TMvKind::Text:
        FGDS->TxtParamChange(MvRot, rad);
        break;
    case TMvKind::Pcb:
        FGDS->PcbParamChange(MvRot, rad);
        break;
    case TMvKind::Pvb:
        FGDS->PvbParamChange(MvRot, rad);
        break;
    default:
        break;
    }
}

// The centring of a text or label under edit, shown in the grid.
void TFMovEl1::Centring(uint16_t code) {
    // The choice is remembered and shown first, even if no element is under edit to receive it.
    fcen = code;
    if (QAbstractButton* b = CentrGrid->button(code))
        b->setChecked(true);
    if (!FGDS || !FObj || !FObj->EdObj)
        return;
    if (Kind == TMvKind::Text)
        FGDS->TxtParamChange(MvCentr, int32_t(code));
    else if (Kind == TMvKind::Pcb)
        FGDS->PcbParamChange(MvCentr, int32_t(code));
    else if (Kind == TMvKind::Pvb)
        FGDS->PvbParamChange(MvCentr, int32_t(code));
}

// Ctrl with a digit sets the centring of a text or label. For a centroid only 1 and 6 count, and
// they choose the size 1.00 or 0.67. The letters work only without any shift key.
void TFMovEl1::Key(TEventRec& e) {
    TMainPom& pom = MainPom();
    const int32_t k = e.Key;
    const bool editing = FObj && FObj->EdObj && pom.aC.Stat != 0;
    if (MvCtrlAlone(e) && k >= '0' && k <= '9') {
        if (!editing)
            return;
        if (Kind == TMvKind::Centroid && (k == '1' || k == '6'))
            MessageBus().Post(Receiver(), MsgCenSize, k == '1' ? 1 : 6);
        else if (Kind == TMvKind::Text || Kind == TMvKind::Pcb || Kind == TMvKind::Pvb)
            Centring(TTextTool::CentrOfDigit(k - '0'));
        return;
    }
    if (e.evShift != platform::TShiftState{})
        return;
    switch (k) {
    case 'K': case 'W': case 'X':
        MessageBus().Post(Receiver(), MsgSmer, k == 'K' ? 3 : k == 'W' ? 2 : 1);
        break;
    case 'O':
        if (pom.aC.Stat == 1)
            CbxPoloha->setChecked(!CbxPoloha->isChecked());
        break;
    case 'P':
        // click is used rather than setChecked, so the key acts like the user's own click. The
        // toggle handlers then keep at least one of moving and turning on.
        if (pom.aC.Stat == 0)
            CBxLzePosun->click();
        break;
    case 'R':
        if (pom.aC.Stat == 0)
            CBxLzeStoc->click();
        break;
    case 'U':
        // The key only unlocks, whereas a press with Alt switches the rotation lock both ways.
        if (pom.aC.Stat == 2) {
            if (FMuzeOdsadit)
                CBxFixPosun->setChecked(false);
            else
                CBxFixRot->setChecked(false);
        }
        break;
    default:
        break;
    }
}

// The centroid check boxes by the centroid type of the element under edit.
void TFMovEl1::CentroidBoxes(bool restart) {
    const QSignalBlocker b1(CBxMovTxt), b2(CbxMovCentr), b3(CBxLock), b4(CbxPoloha);
    for (QCheckBox* b : {CBxMovTxt, CbxMovCentr, CBxLock}) {
        b->setEnabled(false);
        b->setChecked(false);
    }
    // With moving off the boxes stay clear and disabled, so CentroidMoveCode finds nothing to
    // move.
    if (!CBxLzePosun->isChecked() || !FObj || !FObj->EdObj)
        return;
    const TElemObj& ed = *FObj->EdObj;
    switch (CentrType()) {
    case 1:
        CBxLock->setEnabled(true);
        CbxMovCentr->setEnabled(true);
        CBxMovTxt->setEnabled(true);
        // Locked with the number ticked gives code 6. After a restart the number is left clear,
        // which gives -1, so nothing moves until the user ticks a box.
        CBxLock->setChecked(true);
        if (!restart)
            CBxMovTxt->setChecked(true);
        break;
    case 2:
        CBxMovTxt->setEnabled(true);
        CbxMovCentr->setEnabled(true);
        CBxLock->setEnabled(true);
        if (!restart) {
            // The part that lay nearer to the pick is preselected: the number, giving code 7, or
            // the centroid, giving code 8. The lock starts off, as either code needs.
            const bool number = DistDP(ed.XYCTxD(), pm0) < DistDP(ed.XYD(), pm0);
            CBxMovTxt->setChecked(number);
            CbxMovCentr->setChecked(!number);
        }
        break;
    case 3:
        CbxMovCentr->setEnabled(true);
        // The lock is ticked but stays disabled, since for this type only the centroid can be
        // moved, with code 5.
        CBxLock->setChecked(true);
        if (!restart)
            CbxMovCentr->setChecked(true);
        break;
    default:
        CbxPoloha->setEnabled(true);
        if (!restart)
            CbxPoloha->setChecked(true);
        break;
    }
}

// The edit stored: an unchanged text is only cancelled and an emptied one deleted.
void TFMovEl1::Finish() {
    SymbXY.Remove();
    TAbstractRepos& r = *FObj;
    if (Kind == TMvKind::Text && r.EdObj) {
        // The stored element is looked up by its id for the comparison. If it can no longer be
        // found, the edit is cancelled as well.
        const int64_t id = xObj.Data.IDO4;
        if (!r.GotoObj_(r.St, id) || r.EdObj->ComparePEL(r.St.ActObj.get())) {
            FGDS->Cancel();
        } else if (r.EdObj->ElTxt().empty()) {
            // The edit is closed before the stored element is deleted, and the element is looked
            // up again after the cancel. It is redrawn only if the deletion succeeded.
            FGDS->Cancel();
            if (r.GotoObj_(r.St, id) && r.DeleteElement(r.St)) {
                FGDS->RedrawElemMode_ID(int32_t(id), 1, false);
                FGDS->RedrawElemMode_ID(int32_t(id), 1, true);
            }
        } else {
            // The stored text's atJvfId is carried over to the edited one before the post if it
            // differs there. A value of 0 counts as present and a negative one as none. ZmenaJvfa
            // is called only after the post, when the changed text is in the store.
            const int64_t jvf = r.St.ActObj->GetElAtrI64(atJvfId);
            if (jvf >= 0 && r.EdObj->GetElAtrI64(atJvfId) != jvf)
                r.EdObj->AddElAtrI64(atJvfId, jvf);
            FGDS->Post();
            if (jvf >= 0)
                FGDS->ZmenaJvfa(int32_t(jvf));
        }
    } else {
        // The other kinds are posted without a comparison, even when nothing was changed.
        FGDS->Post();
    }
    Reset();
}

void TFMovEl1::Cancel() {
    SymbXY.Remove();
    if (FGDS)
        FGDS->Cancel();
    Reset();
}

// Any direction being taken from an object is stopped first. The Y of the answer is used as a
// bearing and turned by the 3 pi / 2 formula of PointerRotation; if the entry is given up, the
// rotation stays.
void TFMovEl1::Smer2Body() {
    Txt.Smer.Stop(FGDS);
    TDPoint p;
    if (MainPom().ZadejSmDel(p, false))
        ApplyRotation(NormAngle(3 * std::numbers::pi / 2 - p.Y));
}

void TFMovEl1::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case MsgCenSize:
        // The buttons come in their order of creation, so index 1 is 1.00 and index 0 is 0.67. The
        // click runs their ordinary handler.
        if (const QList<QToolButton*> b = PosunPages->widget(PgParCis1)->findChildren<QToolButton*>();
            b.size() == 2)
            b[m.WParam == 1 ? 1 : 0]->click();
        return;
    case MsgTxt:
    case MsgPcb:
    case MsgPvb:
        if (m.WParam == MvCentr)
            Centring(uint16_t(MvLParam(m)));
        return;
    case MsgSmer:
        // 1 asks for two points; 2 and 3 start the taking from an object as 1 for parallel and 2
        // for perpendicular.
        if (m.WParam == 1)
            Smer2Body();
        else if (m.WParam == 2 || m.WParam == 3)
            Txt.Smer.Start(int32_t(m.WParam) - 1);
        return;
    case MsgRestart:
        // The position box is cleared after the restart, not before. The element then waits in
        // state 1 without following the pointer until the box is ticked again, for instance with
        // the O key.
        Restart();
        CbxPoloha->setChecked(false);
        return;
    case MsgKartol:
        if (m.WParam == 1)
            BtnKartol->setChecked(true);
        return;
    case GDM_EDITFORM:
        if (m.WParam == 10)
            SymbXY.Remove();
        else if (m.WParam == 11 || m.WParam == 12)
            AuxLine();
        return;
    case GDM_DIMREFRESH:
        // The field is read back from the dimension with the same step and sign rule as in Setup,
        // so it shows the rounded offset: 1.234 entered reads 1.24.
        if (m.WParam == 10 && FObj && FObj->EdObj && Kind == TMvKind::Dim && FObj->EdObj->DimHdr().ktyp == 1) {
            const TDimElemHdr h = FObj->EdObj->DimHdr();
            edOdsaz->setText(QString::number(h.TxOdsKc * 0.02 * (h.kflag & 0x1000 ? -1 : 1), 'f', 2));
        }
        return;
    default:
        break;
    }
    TFVlozXXX_::HandleMessage(m);
}

void TFMovEl1::FormShow() {
    LowerPages->show();
    Reset();
}

// Hiding only takes off the helper drawing and stops the direction. It neither posts nor cancels
// the edit.
void TFMovEl1::FormHide() {
    Txt.Smer.Stop(nullptr);
    SymbXY.Remove();
}

void TFMovEl1::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    // The main form may already be gone at shutdown, and then no end of the command is sent.
    if (MainPomPtr())
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{135});
}

} // namespace tarvo
