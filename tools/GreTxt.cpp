/*
 * Edits one picked text of a GRE drawing in two stages, told apart by the main window's aC.Stat: 0
 * while a text is to be picked, 1 while one is loaded. EditText1 receives the drawing's events; a
 * click in the first stage runs LoadText, and later clicks, keys and messages become coded changes
 * that Change passes to the bound source. The source holds the edited text, so confirming just
 * resets the window, while cancelling first asks the source to restore the text. ApplyGreTxtChange
 * turns the same codes into changes of a record and a string.
 */
#include "tools/GreTxt.h"

#include "appearance/pickers/Jxbutt.h" // TLvl127
#include "display/DGBroker.h"
#include "display/DgData.h"
#include "display/DisplayMsg.h"          // GDM_TOOLPARAM
#include "foundation/DSysUtil_Files.h"   // IniFileName
#include "foundation/DSysUtil_Forms.h"   // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"       // TQtPlacementTarget
#include "foundation/qt/QtViewControl.h" // ShiftStateOf, VirtualKeyOf
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"         // GDM_TOOLMSG
#include "shell/commands/UActLst_Rows.h" // TSnapMode
#include "tools/ToolWidgets.h"           // the rotation row's controls
#include "tools/VlozLine_Tool.h"         // LeftPress
#include "tools/VlozTxt.h"               // TTextTool, GDM_TXTSMER
#include "workdrawing/DWorkGds_Msg.h"    // GDM_ENDCMD

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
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

constexpr uint16_t GreCmd = 168;
constexpr const char* GreStorage = "LyxPar1";

// The text tool's direction pick without a pick filter: the broker allows nothing while it picks, and
// the cursor goes back to the arrow.
TSmerPick::TRule GrePickRule() {
    TSmerPick::TRule r = TTextTool::PickRule();
    r.Types.clear();
    r.AfterEnd.clear();
    r.PickCancel = false;
    r.EndCursor = 0;
    return r;
}

// QPlainTextEdit separates lines with a single line feed while the source takes CR LF, so two
// one-letter lines leave with four characters instead of three. LoadText makes the opposite
// change.
std::string GreLines(const QString& memo) {
    QString t = memo;
    t.replace('\n', "\r\n");
    return t.toStdString();
}

} // namespace

// The pointer form of any_cast yields null on a type mismatch instead of throwing, so a value must
// hold exactly the type its code expects: an int passed for GreRot is refused, and rec and text
// stay as they were.
bool ApplyGreTxtChange(TGreTxtRec& rec, std::string& text, uint16_t code, const std::any& value,
                       const std::function<TLPoint(const TDPoint&)>& toGre) {
    switch (code) {
    case GreText:
        if (const auto* s = std::any_cast<std::string>(&value)) {
            text = *s;
            return true;
        }
        return false;
    case GreRot:
        if (const auto* rad = std::any_cast<double>(&value)) {
            // Radians become hundredths of a degree: pi/2 gives pi/2 * 18000 / pi = 9000, which is
            // 90 degrees. lround goes to the nearest whole unit, where a plain cast would cut the
            // fraction off.
            rec.txfi = int32_t(std::lround(*rad * 18000 / std::numbers::pi));
            return true;
        }
        return false;
    case GreMove:
        // Calling an empty std::function throws, so toGre is tested together with the value and a
        // missing converter counts as a refused change.
        if (const auto* p = std::any_cast<TDPoint>(&value); p && toGre) {
            rec.XY = toGre(*p);
            return true;
        }
        return false;
    case GreCentr:
        if (const auto* c = std::any_cast<int32_t>(&value)) {
            // The high nibble is replaced and the low nibble kept: Font 0x23 with code 0x51 gives
            // 0x03 | 0x50 = 0x53.
            rec.Font = uint8_t((rec.Font & 0x0F) | (*c & 0xF0));
            return true;
        }
        return false;
    default:
        return false;
    }
}

TFGreTxt1::TFGreTxt1() : Smer(GrePickRule()) {
    setObjectName("FGreTxt1");
    setWindowTitle("Texty");
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    BuildControls();
    // The saved placement is applied once the controls exist; an empty ini name leaves the window
    // at its default place.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, GreStorage, {fpState, fpLocation});
    }
}

TFGreTxt1::~TFGreTxt1() {
    // Unregistering comes first so that no further message reaches HandleMessage. The child
    // widgets outlive this body and are deleted by the Qt base class, so their signals are blocked
    // to keep the lambdas from using members already destroyed.
    MessageBus().Unregister(FReceiver);
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
}

void TFGreTxt1::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // The dialog follows its layout's size hint, so it grows when LoadText shows OK and Storno and
    // shrinks when ResetEdit hides them.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(4, 4, 4, 4);
    TxMemo = new QPlainTextEdit(this);
    TxMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    TxMemo->setFixedSize(300, 70);
    layout->addWidget(TxMemo);

    auto* rot = new QHBoxLayout;
    auto* labRot = new QLabel("&Stočení ", this);
    edRotace = new QLineEdit("0.0000", this);
    edRotace->setMaxLength(9);
    edRotace->setToolTip("Stočení textu");
    labRot->setBuddy(edRotace);
    const TSmerButtons smer = SmerButtons(this, [this](int32_t kind) { SmerKind(kind); });
    sbSmer2 = smer.Smer2;
    sbSmerRovno = smer.Rovno;
    sbSmerKolmo = smer.Kolmo;
    rot->addWidget(labRot);
    rot->addWidget(edRotace);
    rot->addWidget(sbSmer2);
    rot->addWidget(sbSmerRovno);
    rot->addWidget(sbSmerKolmo);
    layout->addLayout(rot);

    auto* row = new QHBoxLayout;
    CBxPoloha = PolohaBox(this, [](bool on) {
        if (TMainPom* pom = MainPomPtr())
            pom->Set_Cursor(on ? 0 : 9);
    });
    CBxFixRot = FixRotBox(this, [this] { ApplyRotation(0); });
    auto* labLvl = new QLabel("&Vrstva", this);
    oeLvl = new QSpinBox(this);
    oeLvl->setRange(-127, 127); // minus the GRE category, which runs from -127 to 127
    labLvl->setBuddy(oeLvl);
    Lvl1271 = new TLvl127(this);
    Lvl1271->setFixedSize(28, 22);
    Lvl1271->setToolTip("Vrstva textu");
    row->addWidget(CBxPoloha);
    row->addWidget(CBxFixRot);
    row->addWidget(labLvl);
    row->addWidget(oeLvl);
    row->addWidget(Lvl1271);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BtnStorno = new QPushButton("Storno", this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnStorno);
    layout->addLayout(buttons);
    BtnOK->hide();
    BtnStorno->hide();

    for (QObject* o :
         {static_cast<QObject*>(this), static_cast<QObject*>(TxMemo), static_cast<QObject*>(CBxPoloha)})
        o->installEventFilter(this);

    connect(TxMemo, &QPlainTextEdit::textChanged, this, [this] {
        // Filling the memo of a hidden window sends nothing. A visible one reports the edit to the
        // main window; the source itself is called in HandleMessage, on GDM_TOOLPARAM.
        if (isVisible())
            MessageBus().Send(MessageBus().MainWindow(), GDM_TOOLMSG, GreText,
                              GreLines(TxMemo->toPlainText()));
    });
    OnRotationTyped(*edRotace, [this] {
        // FRota follows the box even while the window is hidden; the message alone depends on
        // visibility.
        FRota = Rotace();
        if (isVisible())
            MessageBus().Send(MessageBus().MainWindow(), GDM_TOOLMSG, GreRot, FRota);
    });
    // The level box and button mirror each other. The button shows levels 1 to 127 only: 0 and the
    // categories of elements that are not drawn (a negative box) show as 1.
    connect(oeLvl, &QSpinBox::valueChanged, this, [this](int v) {
        // OnChange is a plain callback that a QSignalBlocker would not hold back, so it is taken
        // out while SetLvl runs and then put back. Otherwise a box at -5, shown as 1 on the
        // button, could be overwritten with 1.
        std::function<void()> change = std::exchange(Lvl1271->OnChange, nullptr);
        Lvl1271->SetLvl(uint8_t(v >= 1 ? v : 1));
        Lvl1271->OnChange = std::move(change);
    });
    Lvl1271->OnChange = [this] {
        const QSignalBlocker b(oeLvl);
        oeLvl->setValue(Lvl1271->Lvl());
    };
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        // The click leaves the text alone and registers GDM_ACCEPT with the broker; Confirm runs
        // when EditText1 gets that event.
        if (TGDBroker* b = FGDS ? FGDS->Gds().BRO() : nullptr)
            b->RegisterMessage(GDM_ACCEPT, 0, 0, {}, platform::mbLeft, {}, nullptr, 0);
    });
    connect(BtnStorno, &QPushButton::clicked, this, [this] {
        if (TGDBroker* b = FGDS ? FGDS->Gds().BRO() : nullptr)
            b->EndInput();
    });
}

// The keys of the window, the memo and "&Poloha" go to the map keys first; Enter in the level box moves
// on to "&Poloha".
bool TFGreTxt1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == oeLvl && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            CBxPoloha->setFocus();
            return true;
        }
        if (TMainPom* pom = MainPomPtr(); pom && watched != oeLvl) {
            // TestKeyDown gets a local copy of the key, and what it leaves there is not read back,
            // so the key still goes on to the watched control.
            uint16_t key = VirtualKeyOf(*k);
            pom->TestKeyDown(key, ShiftStateOf(k->modifiers(), QApplication::mouseButtons()));
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFGreTxt1::SetGDS(TGreTxtSource* Value) {
    if (Value != FGDS)
        FGDS = Value;
}

double TFGreTxt1::Rotace() const {
    QString t = edRotace->text().trimmed();
    t.replace(',', '.');
    bool ok = false;
    const double g = t.toDouble(&ok);
    return ok ? TTextTool::FromGrads(g) : 0;
}

void TFGreTxt1::SetRotace(double rad) {
    edRotace->setText(QString::number(TTextTool::ToGrads(rad), 'f', 4));
}

void TFGreTxt1::ApplyRotation(double rad) {
    // The value is read back from the box, so FRota equals the four decimals shown there and not
    // the unrounded argument.
    SetRotace(rad);
    FRota = Rotace();
}

void TFGreTxt1::Show() {
    if (!isVisible())
        QDialog::show();
    raise();
}

void TFGreTxt1::Hide() {
    if (isVisible())
        QDialog::hide();
}

bool TFGreTxt1::Loaded() const {
    // The state lives in the main window: LoadText sets Stat to 1 and ResetEdit sets it to 0. A
    // missing source or main window counts as not loaded.
    const TMainPom* pom = MainPomPtr();
    return FGDS && pom && pom->aC.Stat == 1;
}

void TFGreTxt1::Change(uint16_t code, const std::any& value) {
    if (FGDS)
        FGDS->TxtParamChange(code, value);
}

// Being noexcept, the function has to stop exceptions itself; those derived from std::exception
// end as a status text and leave the edit state as it stood at the throw.
void TFGreTxt1::EditText1(TEventRec& e) noexcept {
    try {
        if (!FGDS)
            return;
        TMainPom& pom = MainPom();
        // A running direction pick takes the events first. Without this early return the click
        // that gives the direction would also confirm or move the text.
        if (Loaded() && Smer.Running()) {
            SmerEvent(e);
            return;
        }
        switch (e.ev) {
        case GDM_MOUSEMOVE:
            if (Loaded() && CBxPoloha->isChecked())
                Change(GreMove, e.evP_id);
            else if (!Loaded())
                pom.PisStatus("Vyberte text k opravě");
            break;
        case GDM_MOUSEDOWN: {
            // A double click is let through even where LeftPress refuses it, because Press uses it
            // to start moving the text.
            if (!LeftPress(e) && !e.evShift.Contains(platform::ssDouble))
                break;
            const TGDBroker* b = FGDS->Gds().BRO();
            // The first click loads; later ones reach Press unless the broker's state contains
            // Kr_BlokujEdit. A missing broker blocks nothing.
            if (!Loaded())
                LoadText();
            else if (!(b && b->KrStat.Contains(Kr_BlokujEdit)))
                Press(e);
            break;
        }
        case GDM_KEYDOWN:
            // The shift state is compared as a whole, so Ctrl with another modifier does not
            // count. Ctrl+7 hands '7' - '0' = 7 to CentrOfDigit, and the cast matters because
            // ApplyGreTxtChange looks for an int32_t.
            if (e.evShift == platform::TShiftState{platform::ssCtrl} && Loaded() && e.Key >= '0' &&
                e.Key <= '9')
                Change(GreCentr, int32_t(TTextTool::CentrOfDigit(e.Key - '0')));
            break;
        case GDM_FINISH:
            if (Loaded())
                CancelEdit();
            break;
        case GDM_ACCEPT:
            if (Loaded())
                Confirm();
            break;
        default:
            break;
        }
    } catch (const std::exception& ex) {
        MainPom().PisStatus(ex.what());
    }
}

// The picked text into the window: the memo, minus its category in the level box.
void TFGreTxt1::LoadText() {
    if (!FGDS->VybranEdTxt())
        return;
    TMainPom& pom = MainPom();
    // Snapping is off while a text is edited; ResetEdit switches to fnSnapOrigin for the next
    // pick.
    pom.SetSnap(CmdNo(TSnapMode::fnSnapNone));
    int32_t index = 0;
    FGDS->GotoTxObj(FGDS->EdTx, FGDS->EdRec, index);
    FGDS->EdInd = -index;
    StartEditMod = true;
    {
        // The blockers keep the filling from being reported as an edit and from changing the
        // cursor through "&Poloha"; they end with this block. oeLvl is not blocked, so its handler
        // carries a changed level to the button: category -5 shows as 5 in both.
        const QSignalBlocker b1(TxMemo), b2(CBxPoloha);
        oeLvl->setValue(-FGDS->EdRec.ekat);
        QString t = QString::fromStdString(FGDS->EdTx);
        t.replace("\r\n", "\n");
        TxMemo->setPlainText(t);
        CBxPoloha->setChecked(false);
        CBxPoloha->setToolTip("Zakázána změna polohy");
    }
    Show();
    pom.Set_Cursor(9);
    pom.aC.CmdFocusX = reinterpret_cast<TFocusControl*>(TxMemo);
    pom.aC.Stat = 1;
    BtnOK->show();
    BtnStorno->show();
}

void TFGreTxt1::Press(TEventRec& e) {
    TMainPom& pom = MainPom();
    // The order of the tests decides what a click means: a double click turns moving on, a click
    // while moving drops the text there and turns it off, and a plain click confirms. If the
    // double click were not tested first, it would confirm too. With an emptied memo a plain click
    // deletes the element.
    if (e.evShift.Contains(platform::ssDouble) && !CBxPoloha->isChecked()) {
        CBxPoloha->setChecked(true);
        pom.Set_Cursor(0);
    } else if (CBxPoloha->isChecked()) {
        Change(GreMove, e.evP_id);
        CBxPoloha->setChecked(false);
        pom.Set_Cursor(9);
    } else if (!TxMemo->toPlainText().isEmpty()) {
        Confirm();
    } else {
        FGDS->DelGrElement();
        CancelEdit();
    }
}

void TFGreTxt1::Confirm() {
    // The source took each change as it came, so accepting needs no further call to it.
    ResetEdit();
}

void TFGreTxt1::CancelEdit() {
    // Cancel must come first, as ResetEdit sets EdInd to -1, the mark for no text under edit.
    FGDS->Cancel();
    ResetEdit();
}

void TFGreTxt1::ResetEdit() {
    TMainPom& pom = MainPom();
    // A direction pick left running would take the events of the next loaded text.
    Smer.Stop(FGDS ? &FGDS->Gds() : nullptr);
    if (FGDS)
        FGDS->EdInd = -1;
    pom.SetSnap(CmdNo(TSnapMode::fnSnapOrigin));
    pom.aC.Stat = 0;
    pom.Set_Cursor(4);
    BtnOK->hide();
    BtnStorno->hide();
    Hide();
    pom.PisStatus("Vyberte text k opravě");
}

void TFGreTxt1::SmerEvent(TEventRec& e) {
    double rot = 0;
    bool ended = false;
    if (Smer.Event(FGDS->Gds(), e, rot, ended))
        ApplyRotation(rot);
}

void TFGreTxt1::Smer2Body() {
    // An entered direction replaces a running pick, so that pick is stopped before ZadejSmDel
    // asks. When it returns false, the rotation stays; otherwise p.Y is taken as the direction.
    if (Smer.Running())
        Smer.Stop(FGDS ? &FGDS->Gds() : nullptr);
    TDPoint p;
    if (MainPom().ZadejSmDel(p, false))
        ApplyRotation(TTextTool::RotationTo(p.Y));
}

void TFGreTxt1::SmerKind(int32_t kind) {
    // Kinds 2 and 3 start the pick as 1 and 2; a kind outside 1 to 3 is ignored.
    if (kind == 1)
        Smer2Body();
    else if (kind == 2 || kind == 3)
        Smer.Start(kind - 1);
}

void TFGreTxt1::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_TOOLPARAM:
        // WParam carries the change code, and the std::any in LParam is passed on as it is, so its
        // sender must already use the type the code calls for.
        if (m.WParam != 0) {
            Change(uint16_t(m.WParam), m.LParam);
        } else {
            // LoadText sets the flag, so the first zero-code message after a pick is skipped and
            // the flag cleared; later ones pass to the source.
            if (!StartEditMod)
                Change(0, m.LParam);
            StartEditMod = false;
        }
        break;
    case GDM_TXTSMER:
        SmerKind(int32_t(m.WParam));
        break;
    default:
        break;
    }
}

void TFGreTxt1::showEvent(QShowEvent* e) {
    CBxFixRot->setVisible(true);
    Smer.Stop(nullptr);
    QDialog::showEvent(e);
}

void TFGreTxt1::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    Smer.Stop(nullptr);
    if (OnHide)
        OnHide();
}

void TFGreTxt1::closeEvent(QCloseEvent* e) {
    QDialog::closeEvent(e);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, GreStorage);
        f.UpdateFile();
    }
    if (TMainPom* pom = MainPomPtr()) {
        // The mode held in OldSnap is put back before the end of the command is announced. The
        // command number is made an int64_t because a std::any is read by its exact type.
        pom->SetSnap(uint16_t(OldSnap));
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{GreCmd});
    }
}

} // namespace tarvo
