/*
 * Runs the window of the line command and serves as the base of windows for other commands, which
 * pass their own help context and command number. Control values reach the drawing tool only
 * through SyncTool, which CmdEvent calls before it hands an event to ToolEvent. BindPanels fits
 * the panels to the drawing: feature panels with a catalogue, level and colour without. Pen values
 * live in the store's active feature; the Apply methods write them there and PisCaption shows
 * them. The direction and length locks belong to shared actions, and SyncFixBoxes makes the boxes
 * follow them. FormHide undoes the locks and ends the command.
 */
#include "tools/VlozLine.h"

#include "foundation/DSysUtil_Numbers.h" // GonyZRad
#include "appearance/pickers/Jxbutt.h"
#include "appearance/pickers/SetTypC.h" // VyberTypCary
#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DLibType_Records.h" // NastavFlag1001
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "foundation/DSysUtil_Forms.h"   // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"       // TQtPlacementTarget
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SkcEditQt.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/LyxFeat.h"
#include "tools/NewCbEdit.h"
#include "tools/ToolWidgets.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_ParamValue.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmap>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* Storage = "LyxPar1";
// Pi / 200: a full circle is 400 gon, so 100 gon is a right angle.
constexpr double GonToRad = 0.015707963267948966;
constexpr uint8_t SmerZamek = 0x01; // the direction lock of FixEdLineStat
constexpr uint32_t MsgFeatChanged = 1246;
constexpr uint32_t MsgFixAuto = 1281;

QString Fixed(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

} // namespace

TFVlozLine::TFVlozLine() : TFVlozLine(711, 62) {}

TFVlozLine::TFVlozLine(int32_t helpContext, uint16_t cmd)
    : TFVlozXXX_(helpContext), BlEdObj(std::make_unique<TBlizkeGds>()), Cmd(cmd) {
    setObjectName("FVlozLine");
    BuildControls();
    Tool.Self = Receiver();
    // The feature window is looked up on each call, not kept, so the function stays valid when the
    // drawing changes.
    Tool.SetActLs = [this](int32_t ls) {
        if (auto* f = FGDS ? dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat()) : nullptr)
            f->SetActLs(ls);
    };
    // Needs the controls, so it comes after BuildControls. Only the window's position is restored,
    // not its size, and the stored geometry index is limited to the two items of the box.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, Storage, {fpLocation});
        CbxGeom->setCurrentIndex(std::clamp(f.ReadInteger(Storage, "CbxGeom.ItemIndex", 0), 0, 1));
    }
    NastavFlag1001(true);
}

TFVlozLine::~TFVlozLine() = default;

// Builds the panels and connects them, once, from the constructor. No drawing is bound yet, so
// BindPanels decides later which of PanelDole and PanNeFeat shows. UpdatePanels comes last because
// it reads boxes from several panels.
void TFVlozLine::BuildControls() {
    auto* layout = MainLayout = new QVBoxLayout(this);
    // The window takes its size from the layout, so it shrinks and grows as panels are hidden and
    // shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(4, 4, 4, 4);

    PanelHorni = new QWidget(this);
    auto* top = TopGrid = new QGridLayout(PanelHorni);
    top->setContentsMargins(0, 0, 0, 0);
    auto* labCb = new QLabel("Číslo &bodu", PanelHorni);
    oeCisBod = new TCisBodEdit(PanelHorni);
    oeCisBod->setMaxLength(12);
    oeCisBod->setAcceptDrops(true);
    oeCisBod->Tag = Receiver();
    labCb->setBuddy(oeCisBod);
    CbxJeCislo = new QCheckBox("&C", PanelHorni);
    CbxJeCislo->setChecked(true);
    CBxVektor = new QCheckBox("Vekt.", PanelHorni);
    CBxVektor->setToolTip("Vektorizace ");
    spCisNovBod = new QToolButton(PanelHorni);
    spCisNovBod->setText("ČNB");
    spCisNovBod->setToolTip("Číslo nového bodu");
    auto* labGeom = LabGeom = new QLabel("&Geometrie", PanelHorni);
    CbxGeom = new QComboBox(PanelHorni);
    CbxGeom->addItems({"1 - úsečka", "2 - oblouk 3 body"});
    labGeom->setBuddy(CbxGeom);
    LabTc = new QLabel("&Typ č", PanelHorni);
    edTc = new QSpinBox(PanelHorni);
    edTc->setRange(0, 22);
    LabTc->setBuddy(edTc);
    auto* labSc = new QLabel("&Sč", PanelHorni);
    edSc = new QSpinBox(PanelHorni);
    edSc->setRange(0, 7);
    labSc->setBuddy(edSc);
    top->addWidget(labCb, 0, 0);
    top->addWidget(oeCisBod, 0, 1, 1, 2);
    top->addWidget(CbxJeCislo, 0, 3);
    top->addWidget(CBxVektor, 0, 4);
    top->addWidget(spCisNovBod, 0, 5);
    top->addWidget(labGeom, 1, 0);
    top->addWidget(CbxGeom, 1, 1, 1, 2);
    top->addWidget(LabTc, 1, 3);
    top->addWidget(edTc, 1, 4);
    top->addWidget(labSc, 2, 3);
    top->addWidget(edSc, 2, 4);
    layout->addWidget(PanelHorni);

    PanDigit = new QWidget(this);
    PanDigit->setObjectName("PanDigit");
    auto* dig = new QGridLayout(PanDigit);
    dig->setContentsMargins(0, 0, 0, 0);
    ChBoxAsm = new QCheckBox("&A", PanDigit);
    ChBoxAsm->setToolTip("Auto zamykej aktivní směr (CTRL+A)");
    ChBoxSm = new QCheckBox("&S", PanDigit);
    ChBoxSm->setToolTip("Uzamci aktivní smer (CTRL+S)");
    edSmer1 = new QLineEdit(PanDigit);
    edSmer1->setToolTip("Aktivní směr");
    edSmer1->setMaxLength(9);
    // Makes a button for a shared action: the first three letters of its caption, its hint, and a
    // click that runs it by name. The lambda keeps the bare pointer, so the name must be a string
    // literal. If the action is not found, the button stays without text.
    auto button = [this](const char* action) {
        auto* b = new QToolButton(PanDigit);
        if (TFCmdLst* t = CmdLstPtr())
            if (TCmdAction* a = t->ActionListFix.FindName(action)) {
                b->setText(QString::fromStdString(a->Caption).left(3));
                b->setToolTip(QString::fromStdString(a->Hint));
            }
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, action] { FixAction(action); });
        return b;
    };
    BtnSmerDle2B = button("fx_SmerDle2B");
    BtnSmerDleLine = button("fx_SmerDleLine");
    BtnSmerKolmo = button("fx_SmerKolmo");
    ChBoxDel = new QCheckBox("&D", PanDigit);
    ChBoxDel->setToolTip("Uzamči aktivní délku");
    edDel1 = new QLineEdit(PanDigit);
    edDel1->setToolTip("Aktivní délka");
    edDel1->setMaxLength(8);
    dig->addWidget(ChBoxAsm, 0, 0);
    dig->addWidget(ChBoxSm, 0, 1);
    dig->addWidget(edSmer1, 0, 2);
    dig->addWidget(BtnSmerDle2B, 0, 3);
    dig->addWidget(BtnSmerDleLine, 0, 4);
    dig->addWidget(BtnSmerKolmo, 0, 5);
    dig->addWidget(ChBoxDel, 1, 1);
    dig->addWidget(edDel1, 1, 2);
    layout->addWidget(PanDigit);

    PanelDole = new QWidget(this);
    PanelDole->setObjectName("PanelDole");
    auto* dole = new QVBoxLayout(PanelDole);
    dole->setContentsMargins(0, 0, 0, 0);
    SkupPan = new QLabel(PanelDole);
    SkupPan->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelVyber = new QWidget(PanelDole);
    PanelVyber->setToolTip("Výběr typu čáry");
    auto* vyber = new QHBoxLayout(PanelVyber);
    vyber->setContentsMargins(0, 0, 0, 0);
    ProLabVyber = new QLabel(PanelVyber);
    ProLabVyber->setFrameStyle(QFrame::Panel | QFrame::Raised);
    vyber->addWidget(ProLabVyber);
    dole->addWidget(SkupPan);
    dole->addWidget(PanelVyber);
    layout->addWidget(PanelDole);

    PanNeFeat = new QWidget(this);
    PanNeFeat->setObjectName("PanNeFeat");
    auto* nefeat = new QHBoxLayout(PanNeFeat);
    nefeat->setContentsMargins(0, 0, 0, 0);
    auto* labLvl = new QLabel("&Vrstva", PanNeFeat);
    oeLvl = new QSpinBox(PanNeFeat);
    oeLvl->setRange(1, 127);
    oeLvl->setToolTip("Vrstva pro línie");
    labLvl->setBuddy(oeLvl);
    Lvl1271 = new TLvl127(PanNeFeat);
    Lvl1271->setObjectName("Lvl1271");
    Lvl1271->setToolTip("Vrstva pro línie");
    Lvl1271->setFixedSize(28, 22);
    auto* labCol = LabCol = new QLabel("&Barva", PanNeFeat);
    oeColDim = new QSpinBox(PanNeFeat);
    oeColDim->setRange(0, 255);
    oeColDim->setToolTip("Barva čáry");
    labCol->setBuddy(oeColDim);
    ColBtn = new TColButton(PanNeFeat);
    ColBtn->setObjectName("ColBtn");
    ColBtn->setToolTip("Barva pro línie");
    ColBtn->setFixedSize(22, 22);
    nefeat->addWidget(labLvl);
    nefeat->addWidget(oeLvl);
    nefeat->addWidget(Lvl1271);
    nefeat->addWidget(labCol);
    nefeat->addWidget(oeColDim);
    nefeat->addWidget(ColBtn);
    layout->addWidget(PanNeFeat);
    PanelDole->hide();

    // The parameter controls.
    connect(CbxGeom, &QComboBox::currentIndexChanged, this, [this] { SyncTool(); });
    connect(spCisNovBod, &QToolButton::clicked, this, [this] {
        if (FGDS && NovyCisloBodu(FGDS, spCisNovBod->mapToGlobal(QPoint(0, spCisNovBod->height()))))
            PisCaption();
    });
    // The field opens only if the box is on and the drawing has a point list. A line already under
    // edit is told as well, so the change holds for it too.
    connect(CbxJeCislo, &QCheckBox::toggled, this, [this](bool on) {
        CbxJeCislo->setToolTip(on ? "Se seznamem souřadnic" : "Bez seznamu souřadnic");
        oeCisBod->setEnabled(on && JeSeznam);
        SyncTool();
        if (FObj && FObj->EdObj)
            FObj->EdObj->SetBezCisel(!on);
    });
    CbxJeCislo->setToolTip("Se seznamem souřadnic");
    // The main window is told only when its state differs, which keeps the box and the shared
    // setting from setting each other in turn.
    connect(CBxVektor, &QCheckBox::toggled, this, [this](bool on) {
        if (TMainPom* pom = MainPomPtr(); pom && pom->Digitalizace() != on)
            pom->SetDigitalizace(on);
        UpdatePanels();
    });
    connect(edTc, &QSpinBox::editingFinished, this, [this] { ApplyTc(); });
    // editingFinished comes only with Enter or loss of focus, so releasing an arrow key applies
    // the type at once. Returning false lets the key go on to the box.
    new TKeyFilter(*edTc, [this](QEvent::Type t, int key) {
        if (t == QEvent::KeyRelease && (key == Qt::Key_Up || key == Qt::Key_Down))
            ApplyTc();
        return false;
    });
    new TClickFilter(*LabTc, [this] {
        const int32_t type = VyberTypCary(edTc->value(), LabTc->mapToGlobal(QPoint(-40, 35)));
        if (type == edTc->value())
            return;
        edTc->setValue(type);
        // setValue does not emit editingFinished, so the type has to be applied by hand; the
        // colour and level pickers below do the same.
        ApplyTc();
        if (auto* f = FGDS ? dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat()) : nullptr)
            f->NormActLs(type);
    });
    // This field applies on each value change, also one made by code, which is why PisCaption
    // blocks its signals.
    connect(edSc, &QSpinBox::valueChanged, this, [this] { ApplySc(); });
    // A value that is refused pulls the focus back into the field.
    connect(edSmer1, &QLineEdit::editingFinished, this, [this] {
        if (!ApplySmer())
            edSmer1->setFocus();
    });
    // Enter leads from the direction to the length lock, and from the length back to the direction
    // lock, so both can be entered from the keyboard.
    connect(edSmer1, &QLineEdit::returnPressed, this, [this] {
        if (ApplySmer())
            ChBoxDel->setFocus();
    });
    connect(edDel1, &QLineEdit::editingFinished, this, [this] {
        if (!ApplyDelka())
            edDel1->setFocus();
    });
    connect(edDel1, &QLineEdit::returnPressed, this, [this] {
        if (ApplyDelka())
            ChBoxSm->setFocus();
    });
    // clicked comes only from the user, unlike toggled, so the setChecked calls in SyncFixBoxes do
    // not run the actions again.
    connect(ChBoxAsm, &QCheckBox::clicked, this, [this] { FixAction("fx_SmerAuto"); });
    connect(ChBoxSm, &QCheckBox::clicked, this, [this] { FixAction("fx_Smer"); });
    connect(ChBoxDel, &QCheckBox::clicked, this, [this] { FixAction("fx_Length"); });
    connect(oeLvl, &QSpinBox::editingFinished, this, [this] { ApplyLvl(); });
    connect(oeColDim, &QSpinBox::editingFinished, this, [this] { ApplyCol(); });
    new TBodDropFilter(
        *oeCisBod, [this] { return TakesDraggedPoint(); }, [this] { PointDropped(); });
    // Enter takes the value and goes from the level to the colour and back.
    new TKeyFilter(*oeLvl, EnterMovesTo(oeColDim, [this] { ApplyLvl(); }));
    new TKeyFilter(*oeColDim, EnterMovesTo(oeLvl, [this] { ApplyCol(); }));
    // Entered, the colour button makes the store's colours the active view's table.
    ColBtn->OnMouseEnter = [this] { ShowStoreColours(); };
    ColBtn->OnChange = [this] {
        // An unchanged index ends here, so a change of the button that comes from the field does
        // not go back to it.
        if (oeColDim->value() == ColBtn->ColorIndex())
            return;
        oeColDim->setValue(ColBtn->ColorIndex());
        ApplyCol();
    };
    // The level field never holds 0: a level 0 picked becomes 1.
    Lvl1271->OnChange = [this] {
        const int lvl = std::max<int>(1, Lvl1271->Lvl());
        if (oeLvl->value() == lvl)
            return;
        oeLvl->setValue(lvl);
        ApplyLvl();
    };
    connect(oeLvl, &QSpinBox::valueChanged, this, [this](int v) { Lvl1271->SetLvl(uint8_t(v)); });
    new TClickFilter(*SkupPan, [this] {
        if (FObj && FObj->XSezObj)
            if (auto* skc = new TCisBodEdit(nullptr)) {
                // The group field of the list, edited where the panel is.
                skc->setAttribute(Qt::WA_DeleteOnClose);
                // The popup has no parent; it closes on a click outside it and, through the
                // attribute above, deletes itself then.
                skc->setWindowFlags(Qt::Popup);
                InitSkcEdit(*FObj->XSezObj, *skc, FObj->XSezObj->TiskCbSkup());
                skc->move(SkupPan->mapToGlobal(QPoint(0, SkupPan->height())));
                skc->show();
            }
    });
    new TClickFilter(*ProLabVyber, [this] { OpenFeatureChooser(); });
    new TClickFilter(*PanelVyber, [this] { OpenFeatureChooser(); });
    UpdatePanels();
}

void TFVlozLine::OpenFeatureChooser() {
    if (auto* f = FGDS ? dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat()) : nullptr)
        f->Open(ActIDF());
}

void TFVlozLine::SyncTool() {
    // The tool numbers geometries from 1: item 0, the segment, gives 1, and item 1, the arc, gives
    // 2.
    Tool.V.Geom = uint8_t(CbxGeom->currentIndex() + 1);
    Tool.V.JeCislo = CbxJeCislo->isChecked();
    Tool.V.Vektor = CBxVektor->isChecked();
    Tool.V.NeTestLineHranice = NeTestLineHranice;
    Tool.V.JedeFixStat = JedeFixStat;
    Tool.V.SmerChecked = ChBoxSm->isChecked();
    // Taken from the window each time, so once FGDS is cleared the tool has no drawing either.
    Tool.G = FGDS;
}

void TFVlozLine::CmdEvent(TEventRec& e) {
    SyncTool(); // a drawing freed meanwhile takes no events
    ToolEvent(e);
}

void TFVlozLine::SetGDS(TGdsPoly* Value) {
    // The old drawing's feature window is let go before the base class replaces FGDS, while the
    // pointer is still at hand.
    if (Value != FGDS)
        ReleaseLyxFeat(FGDS);
    // The same drawing with the same store leaves the panels and the user's values alone. The
    // store is compared too, since the same drawing object may have been given another one.
    if (Value == FGDS && FObj == (Value ? Value->Repos() : nullptr)) {
        TFVlozXXX_::SetGDS(Value);
        return;
    }
    TFVlozXXX_::SetGDS(Value);
    BindPanels();
}

// The panels and fields after the drawing: its feature catalogue or its level and colour, its list.
void TFVlozLine::BindPanels() {
    // Without a store or main window the panels stay as they were.
    TAbstractRepos* r = FObj;
    TMainPom* pom = MainPomPtr();
    if (!r || !pom)
        return;
    edDel1->setProperty("decimals", r->DesMist);
    JeSeznam = r->XSezObj != nullptr;
    SkupPan->setEnabled(JeSeznam);
    spCisNovBod->setEnabled(JeSeznam);
    if (r->JeFeat) {
        if (auto* f = dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat())) {
            // The feature window reports to this form from now on; ReleaseLyxFeat takes that back.
            f->SetEditForm(this);
            // 0 means that no line feature was used yet, so the current one stays.
            if (const uint16_t last = f->LastLineIdf(); last != 0)
                SetActIDF(last);
        }
        PanelDole->show();
        PanNeFeat->hide();
        CBxVektor->setEnabled(true);
        if (r->XSezObj) {
            InitCisBodEdit(*r->XSezObj, *oeCisBod, Receiver(), std::string());
            // The box only shows the list's state here; unblocked, it would write that state back
            // to the main window.
            const QSignalBlocker block(CBxVektor);
            CBxVektor->setChecked(r->XSezObj->Digitalizace());
        }
        oeCisBod->setEnabled(JeSeznam && CbxJeCislo->isChecked());
        CbxJeCislo->setEnabled(true);
    } else {
        // Without a catalogue, vectorising is fixed on and point numbers are fixed off. The box's
        // signal is blocked, so SetDigitalizace is called directly.
        PanelDole->hide();
        PanNeFeat->setVisible(HasLevelPanel);
        CBxVektor->setEnabled(false);
        {
            const QSignalBlocker block(CBxVektor);
            CBxVektor->setChecked(true);
        }
        pom->SetDigitalizace(true);
        CbxJeCislo->setChecked(false);
        CbxJeCislo->setEnabled(false);
        oeCisBod->setEnabled(false);
        if (r->ActFeat) {
            // Blocked signals also keep the level button from following the field, so PaintColBtn
            // repaints both buttons afterwards.
            const QSignalBlocker bl(oeLvl), bc(oeColDim);
            oeLvl->setValue(std::max<int>(1, r->ActFeat->ELVL()));
            oeColDim->setValue(r->ActFeat->LineColor());
            // The element's pen colour is matched to the line colour, the pair that ApplyCol also
            // keeps equal.
            r->ActFeat->SetEPenC(r->ActFeat->LineColor());
        }
        PaintColBtn();
    }
    edDel1->setText(Fixed(pom->GDB->Fix_Delka, r->DesMist));
    // The direction is stored in radians and shown in gon with four decimals: pi / 2 appears as
    // "100.0000".
    edSmer1->setText(Fixed(pom->GDB->Fix_Smer * GonyZRad, 4));
    // Reads the text just written back into the setting, so the lock uses the value as it is
    // shown.
    ApplySmer();
    UpdatePanels();
    PisCaption();
}

// Shows the digit panel and sets or clears the direction lock to suit the two boxes. The lock
// holds only while both the direction and the vector box are checked.
void TFVlozLine::UpdatePanels() {
    PanDigit->setVisible(HasDigitPanel && CBxVektor->isChecked());
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB) {
        const uint8_t fix = pom->FixEdLineStat();
        if (ChBoxSm->isChecked() && CBxVektor->isChecked()) {
            // Only the lock's own bit changes: a state of 0x02 becomes 0x03 when locked and 0x02
            // again when released.
            if (!(fix & SmerZamek))
                pom->GDB->SetFixEdLineStat(uint8_t(fix | SmerZamek));
        } else if (fix & SmerZamek) {
            pom->GDB->SetFixEdLineStat(uint8_t(fix & ~SmerZamek));
            // The helper line of the direction has no use without the lock and goes with it.
            if (TGDSpom* s = Disp().SpomGlob; s && s->SmerKolmo)
                s->DelElem_(s->SmerKolmo);
        }
    }
    SyncTool();
}

void TFVlozLine::SetActIDF(uint16_t Value) {
    FActIDF = Value;
    if (FObj && FObj->LFeaM && FGDS)
        if (auto* f = dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat())) {
            // The feature window may settle on another feature than the one asked for. The beep
            // says so, and FActIDF keeps the one really chosen.
            const uint16_t chosen = f->SelectIdf(Value);
            if (chosen != Value) {
                platform::Beep();
                FActIDF = chosen;
            }
        }
    PisCaption();
}

// Writes the active feature's values into the title and fields. It runs after pen, feature and
// group changes, so it must not set off the Apply methods itself.
void TFVlozLine::PisCaption() {
    TAbstractRepos* r = FObj;
    if (!r || !r->ActFeat)
        return;
    const TActFeature& a = *r->ActFeat;
    {
        // Without the block edSc would call ApplySc, which calls this method again.
        const QSignalBlocker bt(edTc), bs(edSc);
        edTc->setValue(a.LPenS());
        edSc->setValue(a.LPenW());
    }
    setWindowTitle(QString::fromStdString(platform::Format(
        "Lvl=%d Tc=%d Sc=%d Ba=%d", {int(a.ELVL()), int(a.LPenS()), int(a.LPenW()), int(a.EPenC())})));
    // Without a catalogue there is no set of tested lines to look in, so the border test is off
    // and the feature panels need no text.
    if (!r->JeFeat) {
        NeTestLineHranice = true;
        SyncTool();
        return;
    }
    std::string skupina = r->XSezObj ? r->XSezObj->TiskCbSkup() : std::string();
    SkupPan->setText(QString::fromStdString("Skupina=" + skupina));
    // A group that starts with a minus sign gets a red background.
    if (!skupina.empty() && skupina[0] == '-') {
        SetColour(*SkupPan, QPalette::Window, Qt::red);
    } else {
        SkupPan->setAutoFillBackground(false);
        // The group's text is black if it begins with the store's prefix. With prefix 123,
        // "1230045" is black and "1240045" red; prefix 0 accepts each group.
        const std::string prefix = std::to_string(r->PredcisliHdr());
        const bool own = r->PredcisliHdr() == 0 || skupina.rfind(prefix, 0) == 0;
        SetColour(*SkupPan, QPalette::WindowText, own ? Qt::black : Qt::red);
    }
    const TFeatureRec& f = a.ActFea();
    ProLabVyber->setText(
        QString::fromStdString(AnsiToUtf8(f.Name.Str()) + "  [" + AnsiToUtf8(f.Hint.Str()) + "]"));
    ProLabVyber->setToolTip(QString::fromStdString(AnsiToUtf8(f.Hint.Str())));
    // Features past the set are not tested (a symbol or text feature of a higher number).
    NeTestLineHranice = f.IDF >= r->BLineTets.Size() || !r->BLineTets.GetBit(f.IDF);
    SyncTool();
}

// This window draws one element type; a sample of another type closes it, and hiding it ends the
// command.
void TFVlozLine::GetParamFromElem(TElemObj& el) {
    if (FGDS && el.TypEl() != FGDS->New_ElTyp)
        close();
}

// The colour may come as an integer or a real number, whose fraction is cut off; other kinds are
// ignored. The spin box limits the value to 0 to 255, so 300 becomes 255.
void TFVlozLine::SetActBarva(const TVariant& vBarva) {
    if (const auto* v = std::get_if<int64_t>(&vBarva)) {
        oeColDim->setValue(int(*v));
        ApplyCol();
    } else if (const auto* d = std::get_if<double>(&vBarva)) {
        oeColDim->setValue(int(*d));
        ApplyCol();
    }
}

// The line style and weight come with the active feature, which the caption shows.
void TFVlozLine::FillFromSample(const TDleElemValues& v) {
    // Only a sample of the line command in a drawing without a catalogue fills the level and
    // colour fields. Signals are blocked, so the level button is repainted by hand.
    if (v.Cmd == 62 && FObj && !FObj->JeFeat) {
        const QSignalBlocker b1(oeLvl), b2(oeColDim);
        oeColDim->setValue(v.PenC);
        oeLvl->setValue(v.Lvl);
        PaintColBtn();
    }
    PisCaption();
}

// setValue signals only a changed value; the direct call applies the weight even when the field
// already shows it.
void TFVlozLine::SetActSila(uint8_t bSila) {
    edSc->setValue(bSila);
    ApplySc();
}

// Takes 0 to 400 gon and stores radians: 200 becomes 3.14159. A refused value leaves the setting
// untouched, and the result tells the caller where to put the focus.
bool TFVlozLine::ApplySmer() {
    const std::optional<double> v = ParseValue(edSmer1->text(), 0, 400);
    if (!v) {
        if (BeepOnInvalidFix)
            platform::Beep();
        return false;
    }
    if (TMainPom* pom = MainPomPtr())
        pom->SetFix_Smer(*v * GonToRad);
    return true;
}

// Accepts 0 to 10000 and, like the direction, changes nothing when the text is refused.
bool TFVlozLine::ApplyDelka() {
    const std::optional<double> v = ParseValue(edDel1->text(), 0, 10000);
    if (!v) {
        if (BeepOnInvalidFix)
            platform::Beep();
        return false;
    }
    if (TMainPom* pom = MainPomPtr())
        pom->GDB->Fix_Delka = *v;
    return true;
}

void TFVlozLine::ApplyTc() {
    if (FObj && FObj->ActFeat) {
        FObj->ActFeat->SetLPenS(uint8_t(edTc->value()));
        PisCaption();
    }
}

void TFVlozLine::ApplySc() {
    if (FObj && FObj->ActFeat) {
        FObj->ActFeat->SetLPenW(uint8_t(edSc->value()));
        PisCaption();
    }
}

void TFVlozLine::ApplyLvl() {
    if (FObj && FObj->ActFeat) {
        // Level 0 is not given to the feature; the lowest is 1.
        FObj->ActFeat->SetELVL(uint8_t(std::max(1, oeLvl->value())));
        PisCaption();
    }
}

void TFVlozLine::ApplyCol() {
    if (FObj && FObj->ActFeat) {
        const auto c = uint8_t(oeColDim->value());
        // Both colours are set, since the element's pen and the line each keep their own.
        FObj->ActFeat->SetEPenC(c);
        FObj->ActFeat->SetLineColor(c);
        PaintColBtn();
        PisCaption();
    }
}

// The colour button shows the store's map colour of the index, the level button the level.
void TFVlozLine::PaintColBtn() {
    Lvl1271->SetLvl(uint8_t(oeLvl->value()));
    PaintColour(*ColBtn, oeColDim->value());
}

void TFVlozLine::SetSmerRed(bool red) {
    if (red)
        SetColour(*ChBoxSm, QPalette::Window, Qt::red);
    else
        ChBoxSm->setAutoFillBackground(false);
}

// Runs a shared action by name and then reads all locks back. A clicked box has already flipped by
// itself, so if the action did not change its state, SyncFixBoxes turns the box back.
void TFVlozLine::FixAction(const char* name) {
    // Set while SyncFixBoxes is changing the boxes; an action started from there would call it
    // again.
    if (JedeFixStat)
        return;
    if (TFCmdLst* t = CmdLstPtr())
        if (TCmdAction* a = t->ActionListFix.FindName(name))
            a->Execute();
    SyncFixBoxes();
}

// The fix boxes after the helper's actions.
void TFVlozLine::SyncFixBoxes() {
    TFCmdLst* t = CmdLstPtr();
    if (!t)
        return;
    JedeFixStat = true;
    auto checked = [t](const char* name) {
        const TCmdAction* a = t->ActionListFix.FindName(name);
        return a && a->Checked();
    };
    ChBoxAsm->setChecked(checked("fx_SmerAuto"));
    ChBoxSm->setChecked(checked("fx_Smer"));
    // Once the direction lock is off, its helper line and the red mark go too.
    if (!ChBoxSm->isChecked()) {
        if (TGDSpom* s = Disp().SpomGlob; s && s->SmerKolmo)
            s->DelElem_(s->SmerKolmo);
        SetSmerRed(false);
    }
    const bool smer = ChBoxSm->isChecked();
    // The direction field and its three buttons work only under the lock; the length field follows
    // its own.
    edSmer1->setEnabled(smer);
    BtnSmerDle2B->setEnabled(smer);
    BtnSmerDleLine->setEnabled(smer);
    BtnSmerKolmo->setEnabled(smer);
    ChBoxDel->setChecked(checked("fx_Length"));
    edDel1->setEnabled(ChBoxDel->isChecked());
    if (FObj && FObj->EdObj && FObj->EdObj->nVertex() > 0)
        if (TGDSpom* s = Disp().SpomGlob; s && s->SmerKolmo) {
            // The helper line is hidden before its colour changes. The low two bits of the lock
            // state choose the colour: 3 gives 14, 2 gives 9, and the rest give 5.
            s->SmerKolmo->HideEl();
            const uint8_t lock = MainPom().FixEdLineStat() & 3;
            s->SmerKolmo->SetElColor(lock == 3 ? 14 : lock == 2 ? 9 : 5);
        }
    // Cleared before SyncTool, which copies the flag into the tool; the other way round the tool
    // would go on believing that the boxes are being updated.
    JedeFixStat = false;
    SyncTool();
}

// Checks the number in the field and leaves the point in BodCb and BodIndex. Only a found point
// gives true; typing a group just refreshes the caption, and no point is added.
bool TFVlozLine::TestCisBod() {
    if (!FObj || !FObj->XSezObj || !FGDS)
        return false;
    const TTypedPoint found = CheckTypedPoint(*FGDS, *oeCisBod, BodCb, BodIndex);
    if (found == TTypedPoint::Group)
        PisCaption(); // the list itself tells every form of its new group (1225)
    return found == TTypedPoint::Found;
}

// Accepts only a point dragged from this drawing's own list, and only while the field is enabled.
bool TFVlozLine::TakesDraggedPoint() const {
    TMainPom* pom = MainPomPtr();
    return pom && FObj && FObj->XSezObj && oeCisBod->isEnabled() &&
           pom->DragBod().Source == FObj->XSezObj.get();
}

// Fills the field and checks the number. Unlike Enter in the field, it does not post AddPointMsg
// itself.
void TFVlozLine::PointDropped() {
    if (!TakesDraggedPoint())
        return;
    oeCisBod->setText(QString::fromStdString(FObj->XSezObj->TiskCisBod(MainPom().DragBod().Bod.CbN)));
    TestCisBod();
}

// The feature's point-number rule on "&C", and its sketch-only flag.
void TFVlozLine::ApplyPointRule(const TFeatureRec& f) {
    const uint16_t rule = f.KrAtr;
    bool on = true, free = false;
    // The lowest bit set decides. 0x01 turns numbers off for good, 0x02 turns them off but lets
    // the user change it, 0x04 leaves them on and changeable, and none of these keeps them on and
    // fixed. So 0x05 acts as 0x01.
    if (rule & 0x01) {
        on = false;
    } else if (rule & 0x02) {
        on = false;
        free = true;
    } else if (rule & 0x04) {
        free = true;
    }
    CbxJeCislo->setChecked(on);
    CbxJeCislo->setEnabled(free);
    if (FObj && FObj->ActFeat)
        FObj->ActFeat->SetJenNacrt(FeatJenNacrt(f));
}

void TFVlozLine::FeatChanged(int64_t lParam) {
    TAbstractRepos* r = FObj;
    if (!r || !r->JeFeat || !r->ActFeat)
        return;
    TActFeature& a = *r->ActFeat;
    // A copy, because TakeFeaturePen gets the feature and the active pen together and the record
    // must not change under it.
    const TFeatureRec f = a.ActFea();
    FActIDF = f.IDF;
    // Remembered as the last line feature, which BindPanels picks again when this window is next
    // bound to the drawing.
    if (auto* w = FGDS ? dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat()) : nullptr)
        w->SetLastLineIdf(f.IDF);
    ApplyPointRule(f);
    TakeFeaturePen(a, f, int32_t(lParam));
    PisCaption();
    if (FGDS)
        FGDS->LineParamChange(0, {});
}

// The work drawing's change notice: code 1 asks for the point-number field.
int32_t TFVlozLine::EditFormMsg(int32_t wp, int32_t) {
    if (wp == 1 && isVisible() && oeCisBod->isEnabled()) {
        oeCisBod->setFocus();
        oeCisBod->selectAll();
    }
    return 0;
}

void TFVlozLine::HandleMessage(platform::TMessage& m) {
    TFVlozXXX_::HandleMessage(m);
    // The number is a member that derived windows replace with their own, so it cannot be a case
    // of the switch. TypedPoint then leads to the derived window's tool.
    if (m.Msg == AddPointMsg) {
        SyncTool();
        TypedPoint();
        return;
    }
    switch (m.Msg) {
    case GDM_SEZSKUPINA:
        if (isVisible() && FObj && FObj->XSezObj) {
            // Other lists can send this notice too; only this drawing's list changes the caption.
            const auto* list = std::any_cast<TXyzObj0*>(&m.LParam);
            if (list && *list == FObj->XSezObj.get())
                PisCaption();
        }
        break;
    case GDM_SEZCBENTER:
        // The point is posted, not added on the spot, so the field's own message is finished
        // before the tool runs. A number that is not found keeps the focus in the field.
        if (TestCisBod())
            MessageBus().Post(Receiver(), AddPointMsg);
        else
            oeCisBod->setFocus();
        break;
    case MsgFeatChanged:
        // Only notices with WParam 0 are taken. Its LParam goes on to TakeFeaturePen, and 0 stands
        // in when it holds no integer.
        if (m.WParam == 0) {
            int64_t lp = 0;
            if (const auto* v = std::any_cast<int64_t>(&m.LParam))
                lp = *v;
            FeatChanged(lp);
        }
        break;
    case GDM_FIXSTAT:
        SyncFixBoxes();
        break;
    case GDM_FIXSMER:
        if (isVisible()) {
            // std::any_cast matches the exact type, so a pointer to double and one to const double
            // are tried one after the other. The angle arrives in radians.
            if (const auto* d = std::any_cast<double*>(&m.LParam); d && *d)
                edSmer1->setText(Fixed(**d * GonyZRad, 4));
            else if (const auto* dc = std::any_cast<const double*>(&m.LParam); dc && *dc)
                edSmer1->setText(Fixed(**dc * GonyZRad, 4));
        }
        break;
    case MsgFixAuto:
        SetSmerRed(m.WParam != 0);
        break;
    case GDM_SEZDIGIT:
        if (isVisible() && FObj) {
            const bool on = MainPom().Digitalizace();
            {
                // The main window already holds the new state; the block keeps the box from
                // sending it back. UpdatePanels is then called by hand below.
                const QSignalBlocker block(CBxVektor);
                CBxVektor->setChecked(on);
            }
            // Switching on restores the field's normal colour and asks the store for a fresh
            // number through NewNahCb; switching off empties the field.
            if (on) {
                FieldColour(*oeCisBod, palette().color(QPalette::Base));
                FObj->NewNahCb();
            } else {
                oeCisBod->clear();
            }
            UpdatePanels();
        }
        break;
    case GDM_LINEDIRPICK:
        FixAction(m.WParam == 1 ? "fx_SmerDle2B" : m.WParam == 2 ? "fx_SmerDleLine" : "fx_SmerKolmo");
        break;
    case GDM_LINEFOCUSCB:
        oeCisBod->setFocus();
        // Pending focus messages are handled before the text is selected, so they cannot undo the
        // selection.
        MessageBus().processPendingMessages();
        oeCisBod->selectAll();
        break;
    default:
        break;
    }
}

void TFVlozLine::FormShow() {
    // Done on each show, since the drawing's settings and locks may have changed while the window
    // was hidden.
    BindPanels();
    if (JeSeznam)
        oeCisBod->clear();
    NastavFlag1001(true);
}

// Hidden by the user or by the end of the command: the input's marks and fixes go, and the command ends.
// A drawing freed before its 1252 notice is drained must not be touched.
bool StillOpen(TGdsPoly* g) {
    // The pointer is only looked up in the list of open drawings and not followed, so a stale one
    // can be asked about.
    const TMainPom* pom = MainPomPtr();
    return g && pom && pom->GDB && pom->GDB->IndexOf(g) >= 0;
}

void ReleaseLyxFeat(TGdsPoly* g) {
    if (!StillOpen(g))
        return;
    // The form is unhooked before the feature window is hidden, so hiding it no longer concerns
    // this form.
    if (auto* f = dynamic_cast<TLyxFeatWindow*>(g->LyxFeat()))
        f->SetEditForm(nullptr);
    if (TAppWindow* f = g->LyxFeat(); f && f->Showing())
        f->Hide();
}

void TFVlozLine::FormHide() {
    // The end-of-command message below can lead back to hiding this window, and the flag stops
    // that second pass. While the application is closing, nothing here runs, not even saving the
    // placement.
    if (FHiding || QCoreApplication::closingDown())
        return;
    FHiding = true;
    NastavFlag1001(false);
    if (TGDSpom* s = Disp().SpomGlob; s && s->SmerKolmo)
        s->DelElem_(s->SmerKolmo);
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB) {
        // Only the direction bit is cleared; the other bits keep their state.
        pom->GDB->SetFixEdLineStat(uint8_t(pom->FixEdLineStat() & ~SmerZamek));
        // A direction pick still in progress is stopped. The drawing is passed along only if it is
        // still open, otherwise null.
        if (pom->VybiraSmer())
            pom->StopStoc(StillOpen(FGDS) ? FGDS : nullptr);
        if (pom->ZadavaSmer())
            pom->GDB->EndInput();
    }
    ReleaseLyxFeat(FGDS);
    // Position and geometry are saved before the command is reported as ended, so they are in the
    // file when the main window reacts.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, Storage);
        f.WriteInteger(Storage, "CbxGeom.ItemIndex", CbxGeom->currentIndex());
        f.UpdateFile();
    }
    // Cmd comes from the constructor, so a derived window reports its own command.
    MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 0, int64_t{Cmd});
    FHiding = false;
}

void TFVlozLine::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
}

} // namespace tarvo
