/*
 * Leads the user through choosing a VFK point and a measured point and then confirming that the
 * first takes the position of the second. Map picks, typed numbers and dropped points all arrive
 * at VezmiVfk or VezmiMereny as a number in the list's printed form. The state is kept in the main
 * window's port, not in this class, and decides what a press on the map means. SetGDS comes before
 * Show, since Show resets the command and sets the search for that drawing. Potvrd writes only in
 * state 2, and after success the window starts again with the next pair.
 */
#include "geomplan/qt/MerToBodVFK.h"

#include "display/DGBroker.h"      // TEventRec, GDM_*
#include "display/DgContext.h"     // Disp
#include "display/GdsPm.h"         // TGDSpom
#include "appearance/qt/MapKeys.h" // ForwardMapKey, ForwardMapWheel
#include "foundation/qt/QtForms.h" // ReadWindowPlacement
#include "geomplan/MerToBodVFK.h"
#include "geomplan/qt/KmdParam.h" // BodZMapy, SmazPomEl
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h"
#include "shell/DMainPom.h"     // DragBod
#include "shell/ShellContext.h" // MainPomPtr
#include "shell/ShellDialogs.h"
#include "store/DWorkObj_Repos.h"
#include "tools/ToolWidgets.h" // TBodDropFilter
#include "workdrawing/DWorkGds.h"
#include "workdrawing/MainPomPort.h"
#include "workdrawing/SeznamZdroje.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace tarvo {

namespace {

constexpr int64_t CmdMerPoDoVFK = 147;
constexpr uint16_t SnapSeznam = 9;

// Y comes before X, so Y 745123.456 and X 1043210.5 give "745123.46 1043210.50". An undefined
// point gives empty text, which leaves its label blank.
std::string Souradnice(const TDPoint& p) {
    return JeDefBod(p) ? platform::Format("%0.2f %0.2f", {p.Y, p.X}) : std::string();
}

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TFMerToBodVFK::TFMerToBodVFK() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FMerToBodVFK");
    setWindowTitle(QString::fromUtf8("Doplnění/záměna souřadnic polohy bodu z VFK"));
    auto* g = new QGridLayout(this);
    edCb11 = new QLineEdit(this);
    edCb21 = new QLineEdit(this);
    g->addWidget(new QLabel(QString::fromUtf8("Bod z VFK"), this), 1, 0);
    g->addWidget(new QLabel(QString::fromUtf8("Měřený bod"), this), 2, 0);
    g->addWidget(edCb11, 1, 1);
    g->addWidget(edCb21, 2, 1);
    g->addWidget(new QLabel(QString::fromUtf8("Yobr          Xobr"), this), 0, 2);
    g->addWidget(new QLabel(QString::fromUtf8("Ypol          Xpol"), this), 0, 3);
    stObrS = new QLabel(this);
    stPolS = new QLabel(this);
    stObrN = new QLabel(this);
    stPolN = new QLabel(this);
    g->addWidget(stObrS, 1, 2);
    g->addWidget(stPolS, 1, 3);
    g->addWidget(stObrN, 2, 2);
    g->addWidget(stPolN, 2, 3);
    LabPos = new QLabel("S=0.00m", this);
    g->addWidget(LabPos, 3, 0);
    BtnOk = new QPushButton("Ok", this);
    BtnStorno = new QPushButton("Storno", this);
    g->addWidget(BtnOk, 3, 2);
    g->addWidget(BtnStorno, 3, 3);
    for (QLineEdit* e : {edCb11, edCb21}) {
        // Digits only.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
        e->installEventFilter(this);
        // The first function lets in only points dragged from this drawing's own list; the second
        // prints the point's number in the form that VezmiVfk and VezmiMereny parse back.
        new TBodDropFilter(
            *e,
            [this] {
                TMainPom* pom = MainPomPtr();
                return pom && Seznam() && pom->DragBod().Source == Seznam();
            },
            [this, e] {
                const std::string cislo = Seznam()->TiskCisBod(MainPom().DragBod().Bod.CbN);
                e == edCb11 ? VezmiVfk(cislo) : VezmiMereny(cislo);
            });
    }
    connect(BtnOk, &QPushButton::clicked, this, [this] { Potvrd(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] { Storno(); });
    ReadWindowPlacement(*this, "FMerToBodVFK\\", {fpLocation});
}

TFMerToBodVFK::~TFMerToBodVFK() = default;

// Only the window's own drawing closes it; null or another drawing changes nothing.
void TFMerToBodVFK::ReleaseGds(TGdsPoly* drawing) {
    if (drawing && drawing == FGDS)
        close();
}

// The list is looked up on each call and not kept. It may be null, which VezmiVfk, VezmiMereny and
// Potvrd take as nothing to do.
TXyzObj0* TFMerToBodVFK::Seznam() const {
    return SeznamZdroje(FGDS);
}

void TFMerToBodVFK::Show() {
    show();
    raise();
    Reset();
}

// The value lives in the shared command record, so other code that writes aC.Stat moves this
// window's command as well.
int32_t TFMerToBodVFK::Stav() const {
    return MainPomPort().aC.Stat;
}

void TFMerToBodVFK::SetStav(int32_t s) {
    MainPomPort().aC.Stat = uint16_t(s);
}

// The state is set to 0 first, so ZrusMereny does not find 2 and step back to 1. Without a drawing
// the search settings are left alone, while the snap, the cursor and the boxes are still set.
void TFMerToBodVFK::Reset() {
    SetStav(0);
    SmazPomEl(SymbXY);
    ZrusMereny();
    // Only this drawing's points are picked (the command's end gives the search back).
    if (FGDS) {
        FGDS->HledETyp = ElemTypes({100});
        Disp().HledGlob.OnlyGds = FGDS;
        if (FGDS->BRO())
            FGDS->BRO()->KrStat = {};
    }
    TMainPomPort& pom = MainPomPort();
    pom.SetSnap(SnapSeznam);
    pom.Set_Cursor(4);
    edCb11->clear();
    stObrS->clear();
    stPolS->clear();
    // Both remembered texts go, so the number used for the last pair can be typed again for the
    // next one.
    FPosledni = {};
    edCb11->setFocus();
}

// Undoes all that an accepted measured point has set. State 2 falls back to 1, because the VFK
// point is still chosen; states 0 and 1 stay.
void TFMerToBodVFK::ZrusMereny() {
    FPosledni[1].clear(); // the same number typed again is taken again
    FStat &= ~2;
    OldPozn.clear();
    BtnOk->setEnabled(false);
    edCb21->clear();
    stObrN->clear();
    stPolN->clear();
    LabPos->setText("S=0.00m");
    if (Stav() == 2)
        SetStav(1);
}

// The two texts are joined without a separator, so the reason has to begin with a space: "Bod 12"
// and " nenalezen" make "Bod 12 nenalezen".
void TFMerToBodVFK::Chyba(const std::string& cislo, const std::string& text) {
    ShellDialogs().MessageDlg(nullptr, "Chyba", "Bod " + cislo + text, TMsgDlgType::mtError, mbOK);
}

void TFMerToBodVFK::VezmiVfk(const std::string& cislo) {
    TXyzObj0* s = Seznam();
    TCisloBoduKM cb;
    if (!s)
        return;
    // StrToCb returns 0 for a number it can read. Reset runs before the message, so the boxes are
    // already empty when the message takes the focus, and the FocusOut handling finds no number to
    // take.
    if (s->StrToCb(cb, cislo, false) != 0 || !s->GetBod(cb)) {
        Reset();
        Chyba(cislo, " nenalezen v seznamu souřadnic!");
        return;
    }
    // A new VFK point drops the measured point taken for the one before.
    ZrusMereny();
    // The record is copied, because looking up the measured point later makes that one the list's
    // ActBod.
    FwBodS = s->XYZData()->ActBod->FBod();
    edCb11->setText(Text(s->TiskCisBod(FwBodS.CbN)));
    stObrS->setText(Text(Souradnice(FwBodS.XY)));
    stPolS->setText(Text(Souradnice(FwBodS.XYpol)));
    SmazPomEl(SymbXY);
    // The helper line starts with both ends on the VFK point, so it has no length until the
    // pointer moves its second end.
    if (TGDSpom* spom = Disp().SpomGlob)
        SymbXY = spom->AddLine(FwBodS.XY, FwBodS.XY, 15, 0, 0);
    SetStav(1);
    edCb21->setFocus();
}

// Does nothing until a VFK point is chosen. In state 2 the pair's measured point is dropped first,
// so a rejected number leaves state 1 and "Ok" disabled.
void TFMerToBodVFK::VezmiMereny(const std::string& cislo) {
    TXyzObj0* s = Seznam();
    if (!s || Stav() < 1)
        return;
    ZrusMereny();
    TCisloBoduKM cb;
    const bool vSeznamu = s->StrToCb(cb, cislo, false) == 0 && s->GetBod(cb);
    // The VFK point itself, however it came (picked, typed or dropped).
    if (vSeznamu && s->TiskCisBod(cb) == s->TiskCisBod(FwBodS.CbN)) {
        platform::Beep();
        ShellDialogs().ShowMessage("Totožný bod!");
        return;
    }
    uint16_t stat = 0;
    const bool zVfk = vSeznamu && FGDS->Repos()->TestBodSezVfkKM(s->SezTyp(), cb, stat);
    // A number missing from the list goes on with an empty record, so OdmitnutiMereneho judges
    // this case too. It returns the reason for a refusal, or empty text when the point is
    // accepted.
    const TDSezRec_2 n = vSeznamu ? s->XYZData()->ActBod->FBod() : TDSezRec_2{};
    const std::string pozn = vSeznamu ? s->XYZData()->ActBod->FPoznamka : std::string();
    if (const std::string proc = OdmitnutiMereneho(vSeznamu, zVfk, n); !proc.empty()) {
        // For a number not in the list the message repeats the text received, since cb may hold no
        // usable number.
        Chyba(vSeznamu ? s->TiskCisBod(cb) : cislo, proc);
        return;
    }
    FStat |= 2;
    FwBodN = n;
    OldPozn = pozn;
    edCb21->setText(Text(s->TiskCisBod(n.CbN)));
    stObrN->setText(Text(Souradnice(n.XY)));
    stPolN->setText(Text(Souradnice(n.XYpol)));
    // The distance runs from the VFK point's XY to the measured point's XYpol, which is the
    // position on offer, not to the measured point's own XY.
    LabPos->setText(Text(platform::Format("S=%0.2fm", {DistDP(FwBodS.XY, n.XYpol)})));
    // An accepted measured point waits for the confirmation.
    SetStav(2);
    // The button is enabled before it gets the focus, because Qt gives no focus to a disabled
    // widget.
    BtnOk->setEnabled(true);
    BtnOk->setFocus();
}

// Handles the command's events according to the state. Without a list they are all ignored, even
// the cancelling one.
void TFMerToBodVFK::MerPolDoVFK(TEventRec& e) {
    TXyzObj0* s = Seznam();
    if (!s)
        return;
    TMainPomPort& pom = MainPomPort();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (Stav() == 0) {
            pom.PisStatus(pom.PisCisBod() + " Vyberte bod z VFK pro dosazení souřadnic polohy");
        } else if (Stav() == 1) {
            // Vertex 1 is the loose end that follows the pointer; vertex 0 stays on the VFK point.
            if (SymbXY)
                SymbXY->ChangeVert(1, e.evP);
            pom.PisStatus(pom.PisCisBod() + " Vyberte měřený bod s novou polohou");
        } else {
            pom.PisStatus(" Podvrďte/Stornujte záměnu souřadnic polohy");
        }
        break;
    case GDM_MOUSEDOWN: {
        if (e.evButton != platform::mbLeft)
            break;
        // Once a pair is ready, a left press anywhere on the map confirms it and picks no other
        // point.
        if (Stav() == 2) {
            Potvrd();
            break;
        }
        TSelObjVert_2 vert;
        TGDSource* zdroj = nullptr;
        // A press counts only if a point was found, it belongs to this drawing and bit 2 of its
        // StatQ is set. Otherwise the state stays and the user can press again.
        if (BodZMapy(*FGDS, e, vert, zdroj).empty() || zdroj != FGDS || !(vert.StatQ & 2))
            break;
        const std::string cislo = s->TiskCisBod(vert.exN.cbN);
        Stav() == 0 ? VezmiVfk(cislo) : VezmiMereny(cislo);
        break;
    }
    case GDM_FINISH:
        Storno();
        break;
    // Before state 2 this has no effect, since Potvrd checks the state itself.
    case GDM_ACCEPT:
        Potvrd();
        break;
    default:
        break;
    }
}

// State 2 and the bit in FStat must both hold. The state can be changed from outside through the
// port, while the bit is set only by VezmiMereny, so a state of 2 alone writes nothing.
void TFMerToBodVFK::Potvrd() {
    TXyzObj0* s = Seznam();
    if (!s || Stav() != 2 || !(FStat & 2))
        return;
    if (!PotvrdPolohu(*s, FwBodS, FwBodN, OldPozn)) {
        // The pair stays for another try or "Storno".
        ShellDialogs().ShowMessage(
            platform::Format("Poloha bodu %s nebyla uložena", {s->TiskCisBod(FwBodS.CbN)}));
        return;
    }
    // closeEvent sets FGDS to null, so a window closed in the meantime does not set the snap and
    // the cursor again.
    if (FGDS)
        Reset();
}

// The window stays open: after Cancel, Reset returns to state 0 and sets the snap and the cursor
// for another pair.
void TFMerToBodVFK::Storno() {
    if (FGDS)
        FGDS->Cancel();
    Reset();
}

// Serves both Enter and leaving the box. An empty box or a text already taken is passed over, so
// moving between the boxes does not drop the chosen pair each time.
void TFMerToBodVFK::Zadano(QLineEdit& e) {
    TXyzObj0* s = Seznam();
    QString& posledni = FPosledni[&e == edCb11 ? 0 : 1];
    if (!s || e.text().isEmpty() || e.text() == posledni)
        return;
    // Remembered before the parsing, so a FocusOut that arrives meanwhile finds the text already
    // taken and returns.
    posledni = e.text();
    TCisloBoduKM cb;
    if (PrectiCislo(*s, e, cb) != TZadaneCislo::Cislo) {
        e.clear();
        e.setFocus();
        return;
    }
    const std::string cislo = s->TiskCisBod(cb);
    &e == edCb11 ? VezmiVfk(cislo) : VezmiMereny(cislo);
}

// Enter ends here with true, so the box does not handle it as well. A FocusOut is only observed
// and still reaches the box, which needs it for its own focus handling.
bool TFMerToBodVFK::eventFilter(QObject* o, QEvent* e) {
    auto* pole = o == edCb11 ? edCb11 : o == edCb21 ? edCb21 : nullptr;
    if (pole && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FPosledni[pole == edCb11 ? 0 : 1].clear(); // Enter takes the number again
            Zadano(*pole);
            return true;
        }
    } else if (pole && e->type() == QEvent::FocusOut) {
        Zadano(*pole);
    }
    return QWidget::eventFilter(o, e);
}

// Keys and the wheel over the window work the map.
void TFMerToBodVFK::keyPressEvent(QKeyEvent* e) {
    ForwardMapKey(*e, true);
    QWidget::keyPressEvent(e);
}

void TFMerToBodVFK::keyReleaseEvent(QKeyEvent* e) {
    ForwardMapKey(*e, false);
    QWidget::keyReleaseEvent(e);
}

// Unlike the keys, the wheel is not passed on to QWidget afterwards.
void TFMerToBodVFK::wheelEvent(QWheelEvent* e) {
    ForwardMapWheel(*e);
}

// FGDS is cleared before the command is ended, so a ReleaseGds call arriving during that step
// matches no drawing and does not close the window a second time. The helper line is removed while
// the window still holds its pointer, and the window is given up for freeing last.
void TFMerToBodVFK::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    WriteWindowPlacement(*this, "FMerToBodVFK\\");
    SmazPomEl(SymbXY);
    FGDS = nullptr;
    // The command's end gives back the snapping, the cursor and the search.
    UkonciPrikazKmd(CmdMerPoDoVFK, 1);
    WorkFreeWindowOnce(FFreeing, TWinClass::TFMerToBodVFK);
}

} // namespace tarvo
