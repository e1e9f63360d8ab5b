/*
 * Drives the form that places numbered centroid labels in a drawing and edits stored ones. Drawing
 * events enter at Vloz, which acts on the shared state MainPom().aC.Stat: 0 is idle, 2 a new
 * label, 3 a stored label opened for editing, 4 the last step before saving. Press moves between
 * the states, changes go to the label through CentrParamChange, and Uloz or Zrus ends the work
 * through Nuluj. The number rules live in Cisla, which knows the controls only as Mirror last
 * copied them. Steps that must wait for the current event are posted and come back in
 * HandleMessage.
 */
#include "tools/VlozCent.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "foundation/DSysUtil_Compare.h" // CompareObjOrStock
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/SIGLIB.h"           // AzimuthDP
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h" // GDM_ENDCMD
#include "shell/UActLst.h"
#include "shell/commands/UActLst_Rows.h" // TSnapMode
#include "store/DWorkObj.h"
#include "pointlists/SezObj0.h" // GDM_SEZDIGIT
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/DimHdr.h" // the font window
#include "tools/ToolWidgets.h" // GradsFieldRadians
#include "tools/VlozLine_Tool.h" // LeftPress, PostNovy
#include "tools/VlozTxt.h"       // TTextTool: justification names, grads
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_EDITSTARTS
#include "workdrawing/DWorkGds_ParamValue.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

using platform::MessageBus;

namespace {

// Change codes of the label under edit (TGdsPoly::CentrParamChange).
enum : uint16_t {
    // PosunCasti sends the values 5 to 8 through the same CentrParamChange as its move codes, so a
    // new constant must not take any of them.
    pcCislo = 1, pcRot = 2, pcSize = 9, pcJakoText = 10, pcKolo = 11, pcSipka = 12, pcZrus = 13, pcTxOds = 14,
    pcZavorky = 15, pcTransp = 16, pcCarka = 17, pcDikat = 18, pcKartol = 19, pcFormSipka = 20
};

// The text tool's pick, the centroids picked again once it ends.
TSmerPick::TRule CentrPickRule() {
    // Only the types picked after the end differ from the text tool. 116 and 122 are the two
    // values that FormShow can give EltCentr, so centroids can be picked in either kind of store.
    TSmerPick::TRule r = TTextTool::PickRule();
    r.AfterEnd = {116, 122};
    return r;
}

// Checkable buttons are not grouped here, so pressing one does not release another; for the three
// label forms SetFormAction does that.
QToolButton* ToolButton(QWidget* parent, const char* text, const char* hint, bool checkable = false) {
    auto* b = new QToolButton(parent);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    b->setCheckable(checkable);
    return b;
}

// The first 32 bytes of the bodies after their heads are equal.
bool SameBody(const TElemObj& a, const TElemObj& b) {
    // 72 is the offset 40 plus the 32 bytes compared. A shorter element counts as different, which
    // makes Uloz take the full save instead of the rewrite in place.
    const std::span<const uint8_t> x = a.PelSpan(), y = b.PelSpan();
    return x.size() >= 72 && y.size() >= 72 && std::memcmp(x.data() + 40, y.data() + 40, 32) == 0;
}

// The web viewing window opens again after a start for it, unless its own command is on.
void ZpetKnCuzk() {
    // With no command list or no such action the pointer stays null and the message is posted as
    // well.
    const TFCmdLst* t = CmdLstPtr();
    const TCmdAction* a = t ? t->Fn(TCmd::fnInfoKnCUZK) : nullptr;
    if (!(a && a->Checked()))
        MessageBus().Post(MessageBus().MainWindow(), 1156, 202);
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// One port for the whole program, created at the first call. eventFilter asks its DragCC callback
// for the dragged record; while the callback is empty or refuses, drag events are left to the
// widget under the cursor.
TCentDragPort& CentDragPort() {
    static TCentDragPort port;
    return port;
}

// The controls are built with their starting values before anything is connected, so those values
// set off no handler. Cisla gets its dialogs as callbacks and so needs no knowledge of the form.
TFVlozCent::TFVlozCent() : TFVlozXXX_(0), Smer(CentrPickRule()) {
    setObjectName("FVlozCent");
    setWindowTitle("Centroid (parcelní číslo)");
    BuildControls();
    ConnectControls();
    // The rules separate lines with a carriage return, which is turned into a newline for the
    // dialog. Only an explicit Yes gives true, so closing the question counts as No.
    Cisla.Dotaz = [](const std::string& q) {
        std::string t = q;
        std::replace(t.begin(), t.end(), '\r', '\n');
        return ShellDialogs().MessageDlg(nullptr, "Dotaz", t, TMsgDlgType::mtInformation, mbYes | mbNo) == mrYes;
    };
    Cisla.Zprava = [](const std::string& m) {
        std::string t = m;
        std::replace(t.begin(), t.end(), '\r', '\n');
        ShellDialogs().ShowMessage(t);
    };
}

TFVlozCent::~TFVlozCent() {
    // The child widgets are destroyed by the Qt base classes after this body, when the members of
    // this class are already gone. Blocking their signals keeps a late change from running a
    // handler that uses those members.
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
    // The rubber line belongs to the auxiliary display object and not to the form, so it would
    // stay on the screen if it were not removed here.
    Gumicka(false);
    Smer.Stop(nullptr);
}

void TFVlozCent::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // The window always takes the size of its layout, so it grows and shrinks by itself when
    // fields such as the part number or the area of origin are shown and hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(4, 4, 4, 4);
    auto row = [&] {
        auto* h = new QHBoxLayout;
        layout->addLayout(h);
        return h;
    };

    QHBoxLayout* r1 = row();
    LabKatuze = new QLabel("KATUZE: ", this);
    CBxKU = new QComboBox(this);
    CBxKU->setMinimumWidth(90);
    LabRada = new QLabel(this);
    r1->addWidget(LabKatuze);
    r1->addWidget(CBxKU);
    r1->addWidget(LabRada);
    r1->addStretch();

    QHBoxLayout* r2 = row();
    CombTyp = new QComboBox(this);
    CombTyp->setToolTip("Typ centroidu");
    CombTyp->setMaxVisibleItems(14);
    CombTyp->setMinimumWidth(200);
    CbxSk1ToDbSk2 = new QCheckBox("Sk1Gr->Sk2Db", this);
    CbxSk1ToDbSk2->hide();
    r2->addWidget(CombTyp);
    r2->addWidget(CbxSk1ToDbSk2);
    r2->addStretch();

    QHBoxLayout* r3 = row();
    oeCBod1 = new QLineEdit(this);
    // Starting limit only: SetActIDF sets 5 characters for types whose number is a part, and 9 for
    // the others.
    oeCBod1->setMaxLength(9);
    CbxDil = new QCheckBox("Díl", this);
    oeDil = new QSpinBox(this);
    oeDil->setRange(0, 9);
    oeDil->hide();
    LabKuPuv = new QLabel("KU původu", this);
    edKuPuv = new QLineEdit("0", this);
    edKuPuv->setMaxLength(6);
    LabKuPuv->setBuddy(edKuPuv);
    r3->addWidget(oeCBod1);
    r3->addWidget(CbxDil);
    r3->addWidget(oeDil);
    r3->addWidget(LabKuPuv);
    r3->addWidget(edKuPuv);
    r3->addStretch();

    QHBoxLayout* r4 = row();
    CBxFixRot = FixRotBox(this, [this] { SetRotace(0); });
    edRotace = new QLineEdit("0.0000", this);
    edRotace->setToolTip("Stočení popisu");
    edRotace->setMaxLength(10);
    const TSmerButtons smer = SmerButtons(this, [this](int32_t kind) { SmerKind(kind); });
    sbSmer2 = smer.Smer2;
    sbSmerRovno = smer.Rovno;
    sbSmerKolmo = smer.Kolmo;
    auto* labVel = new QLabel("&Velikost", this);
    EdScale = new QDoubleSpinBox(this);
    EdScale->setRange(0.1, 10);
    EdScale->setSingleStep(0.1);
    EdScale->setDecimals(2);
    EdScale->setValue(1.0);
    labVel->setBuddy(EdScale);
    Btn067 = ToolButton(this, "0.67", "Velikost 0.67 ");
    Btn100 = ToolButton(this, "1.00", "Velikost 1.00");
    LabVel = new QLabel(this);
    CBxFixVel = new QCheckBox("Fix", this);
    BtnFont = new QPushButton("&Font", this);
    // Without a registered font window the button would have nothing to open.
    BtnFont->setEnabled(HasFontWindow());
    SpCentr = ToolButton(this, "K", "Centroid (styl programu Kartol)", true);
    SpSipka = ToolButton(this, "→", "Centroid se šipkou", true);
    SpDikat = ToolButton(this, "D", "Centroid Dgn DIKAT", true);
    CBxMovTxt = new QCheckBox("&Číslo", this);
    CbxMovCentr = new QCheckBox("&Centroid", this);
    CBxLock = new QCheckBox(this);
    CBxLock->setToolTip("Poloha centroidu a popisu\r\nnemusí být shodná");
    CBxLock->setChecked(true);
    // The lock has a meaning only for a label under edit; NovyCentroid and NastavPosun enable it
    // according to the label's form.
    CBxLock->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{CBxFixRot, edRotace, sbSmer2, sbSmerRovno, sbSmerKolmo,
                                                      labVel, EdScale, Btn067, Btn100, LabVel, CBxFixVel})
        r4->addWidget(w);
    r4->addStretch();
    QHBoxLayout* r4b = row();
    for (QWidget* w : std::initializer_list<QWidget*>{BtnFont, SpCentr, SpSipka, SpDikat, CBxMovTxt, CbxMovCentr,
                                                      CBxLock})
        r4b->addWidget(w);
    r4b->addStretch();

    QHBoxLayout* r5 = row();
    CBxJakoTxt = new QCheckBox("&Jako text", this);
    CBxJakoTxt->setChecked(true);
    CBxJakoTxt->setToolTip("Číslo a podlomení jako jeden text\r\nrozdělený znakem  /  . ");
    auto* labOds = new QLabel("P&osun tx", this);
    edTxOds = new QDoubleSpinBox(this);
    edTxOds->setRange(0.1, 1000);
    edTxOds->setDecimals(1);
    edTxOds->setSingleStep(0.1);
    edTxOds->setValue(0.5);
    edTxOds->setToolTip("Posunutí popisu od zlomkové čáry");
    labOds->setBuddy(edTxOds);
    CbxTransp = new QCheckBox("Neprůhledně", this);
    r5->addWidget(CBxJakoTxt);
    r5->addWidget(labOds);
    r5->addWidget(edTxOds);
    r5->addWidget(CbxTransp);
    r5->addStretch();

    QHBoxLayout* r6 = row();
    CBxSipka = new QCheckBox("Šipk&a ", this);
    CBxSipka->setToolTip("Šipka s pozice centroidu\r\nsměrem k číslu objektu");
    ChBxCarkSipka = new QCheckBox("- - -", this);
    ChBxCarkSipka->setToolTip("Čárkovaná šipka");
    ChBxCarkSipka->setEnabled(false);
    CBxKolo = new QCheckBox("&Kolečko", this);
    SpeedButton1 = ToolButton(this, "≡", "Přehled centroidů");
    r6->addWidget(CBxSipka);
    r6->addWidget(ChBxCarkSipka);
    r6->addWidget(CBxKolo);
    r6->addWidget(SpeedButton1);
    r6->addStretch();

    QHBoxLayout* r7 = row();
    CbxZavorky = new QCheckBox("Závorky", this);
    CBxZavFix = new QCheckBox("Fix", this);
    CbxZrus = new QCheckBox("Zrušený", this);
    BtnOk = new QPushButton("Ok", this);
    BtnOk->setEnabled(false);
    r7->addWidget(CbxZavorky);
    r7->addWidget(CBxZavFix);
    r7->addWidget(CbxZrus);
    r7->addStretch();
    r7->addWidget(BtnOk);

    QHBoxLayout* r8 = row();
    RgProjVerze = new QWidget(this);
    auto* pv = new QHBoxLayout(RgProjVerze);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addWidget(new QLabel("Příznak pro projekt", RgProjVerze));
    ProjVerze = new QButtonGroup(RgProjVerze);
    // The button id equals the value shown on it, so checkedId and idClicked can be stored in the
    // label without conversion.
    for (int i = 0; i <= 4; ++i) {
        auto* b = new QRadioButton(QString::number(i), RgProjVerze);
        ProjVerze->addButton(b, i);
        pv->addWidget(b);
    }
    ProjVerze->button(0)->setChecked(true);
    RgProjVerze->hide();
    BtnStorno = new QPushButton("Storno", this);
    r8->addWidget(RgProjVerze);
    r8->addStretch();
    r8->addWidget(BtnStorno);
}

void TFVlozCent::ConnectControls() {
    // Posted rather than applied at once, so ApplyKU, which may reload the type and the whole
    // form, runs after the combo box has finished its own change.
    connect(CBxKU, &QComboBox::currentIndexChanged, this, [this] { MessageBus().Post(Receiver(), GDM_CENT_KU); });
    connect(CombTyp, &QComboBox::activated, this, [this] { CombTypChange(); });
    connect(CbxSk1ToDbSk2, &QCheckBox::toggled, this, [this](bool on) {
        // With no label under edit Ed() is null and the box merely keeps its state, which Mirror
        // reads later.
        if (TElemObj* ed = Ed()) {
            if (on)
                ed->SetPC_CFlag(cc_Sk1ToSk2);
            else
                ed->NulPC_CFlag(cc_Sk1ToSk2);
        }
    });
    connect(CbxDil, &QCheckBox::toggled, this, [this](bool on) {
        oeDil->setVisible(on);
        // Focus goes through the queue, and the handler also resets the part to 0, selects it and
        // checks that the field is still visible.
        if (on)
            MessageBus().Post(Receiver(), GDM_CENT_DILFOCUS);
    });
    connect(oeDil, &QSpinBox::valueChanged, this, [this](int v) {
        if (TElemObj* ed = Ed())
            ed->SetCentrDil(v);
    });
    connect(edKuPuv, &QLineEdit::textChanged, this, [this](const QString& t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        // Values from 1 to 60000 are taken for a code still being typed. With 712345 the steps 7,
        // 71, 712 and 7123 are ignored, 71234 is written and then replaced by 712345. Zero is
        // accepted and so can clear the value.
        if (TElemObj* ed = Ed(); ed && ok && (v == 0 || v > 60000))
            ed->SetKu_Puvod(v);
    });
    OnRotationTyped(*edRotace, [this] {
        FRota = GetRotace();
        if (isVisible() && Editing())
            FGDS->CentrParamChange(pcRot, FRota);
    });
    connect(EdScale, &QDoubleSpinBox::valueChanged, this, [this](double x) { NastavMeritko(x); });
    connect(Btn067, &QToolButton::clicked, this, [this] { EdScale->setValue(0.67); });
    connect(Btn100, &QToolButton::clicked, this, [this] { EdScale->setValue(1.0); });
    connect(BtnFont, &QPushButton::clicked, this, [this] {
        if (FObj && FontWindowChoice(Par())) {
            // NactiMeritko reads the ratio back from the values the font window has just changed,
            // so NastavMeritko sees no difference and sends nothing. The label gets the new font
            // and size only by the pcSize sent below.
            NactiMeritko();
            PisCaption();
            if (Editing())
                FGDS->CentrParamChange(pcSize, {});
        }
    });
    connect(SpCentr, &QToolButton::clicked, this, [this] { NastavFormu(cen_Kartol); });
    connect(SpSipka, &QToolButton::clicked, this, [this] { NastavFormu(cen_Sipka); });
    connect(SpDikat, &QToolButton::clicked, this, [this] { NastavFormu(cen_Dikat); });
    auto moveBox = [this] {
        // The same choice of cursor as in AktualizujVyzvu: 3 while a part of the label is to be
        // moved, otherwise 9. The two places must stay in step.
        if (MainPomPtr() && MainPom().aC.Stat != 0)
            MainPom().Set_Cursor(CBxMovTxt->isChecked() || CbxMovCentr->isChecked() ? 3 : 9);
    };
    connect(CBxMovTxt, &QCheckBox::clicked, this, moveBox);
    connect(CbxMovCentr, &QCheckBox::clicked, this, moveBox);
    connect(CBxLock, &QCheckBox::toggled, this, [this](bool on) {
        // JedeDikat stops a toggle of this box that happens while an earlier one is still being
        // handled, so the form change is not sent twice.
        if (JedeDikat)
            return;
        JedeDikat = true;
        if (on && Editing())
            FGDS->CentrParamChange(pcKartol, {});
        LockHint();
        JedeDikat = false;
    });
    auto flag = [this](QCheckBox* b, uint16_t code) {
        connect(b, &QCheckBox::clicked, this, [this, code](bool on) { Change(code, on); });
    };
    flag(CBxJakoTxt, pcJakoText);
    flag(CbxTransp, pcTransp);
    flag(ChBxCarkSipka, pcCarka);
    flag(CbxZavorky, pcZavorky);
    connect(CBxSipka, &QCheckBox::clicked, this, [this](bool on) {
        // The dashed option belongs to the arrow. Mirror counts it only while its box is enabled,
        // so switching the arrow off also takes the dashes out of the number rules without
        // clearing the box.
        ChBxCarkSipka->setEnabled(on);
        Change(pcSipka, on);
    });
    connect(CBxKolo, &QCheckBox::clicked, this, [this](bool on) {
        Change(pcKolo, on);
        // For a new label in an area with one number series, drawing the circle also switches the
        // group conversion on. The box is visible only for group 1, so other groups are not
        // touched.
        if (!FStartEditMod && on && CbxSk1ToDbSk2->isVisible())
            CbxSk1ToDbSk2->setChecked(wSk_13 == 2);
        // Remembered because NovyCentroid sets the box from it for the next new label.
        FByloKolo = on;
    });
    connect(CbxZrus, &QCheckBox::clicked, this, [this] { ZrusClick(); });
    // The offset travels as a whole number, 50 units to one: 0.5 becomes 25 and 0.1 becomes 5.
    // Rounding rather than cutting keeps a product that falls just below a whole number from
    // losing a unit.
    connect(edTxOds, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { Change(pcTxOds, int32_t(std::lround(v * 50))); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] {
        if (FGDS)
            FGDS->ShowCentrInfo();
    });
    connect(ProjVerze, &QButtonGroup::idClicked, this, [this](int id) {
        if (TElemObj* ed = Ed())
            ed->SetCentrVerze(id);
    });
    // OkClick only checks the number and registers GDM_ACCEPT with the broker; the saving itself
    // happens when Vloz receives that event.
    connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] {
        if (FGDS && FGDS->BRO())
            // The finish event without EndInput's reset to idle: the input that receives it keeps the broker's state.
            FGDS->BRO()->RegisterMessage(GDM_FINISH, 0, 0, {}, platform::mbLeft, {}, nullptr, 0);
    });

    // The number field's keys: the number rules decide each one.
    oeCBod1->installEventFilter(this);
    // A row of the parcel check window dropped over the form, the type list or the number field.
    for (QWidget* w : std::initializer_list<QWidget*>{this, CombTyp, oeCBod1}) {
        // The number field has the filter already. Qt moves a filter installed twice on the same
        // object instead of doubling it, so its keys are still handled once.
        w->setAcceptDrops(true);
        w->installEventFilter(this);
    }
}

// The base class sees each event first, but its answer is returned only for events this form does
// not treat itself. True means the widget never gets the event, false lets it do its own work.
bool TFVlozCent::eventFilter(QObject* watched, QEvent* event) {
    const bool done = TFVlozXXX_::eventFilter(watched, event);
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) {
        TCentrIndex2 rec;
        // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so this cast holds for
        // all three event types let in above.
        auto* d = static_cast<QDropEvent*>(event);
        if (!CentDragPort().DragCC || !CentDragPort().DragCC(rec))
            return false;
        d->acceptProposedAction();
        // While the record is being dragged it is only asked for, to decide on acceptance. The
        // form is filled once, at the drop.
        if (event->type() == QEvent::Drop)
            NactiZIndexu(rec);
        return true;
    }
    if (watched != oeCBod1 || event->type() != QEvent::KeyPress)
        return done;
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        EnterCislo();
        return true;
    }
    if (k->key() == Qt::Key_Delete) {
        // The state before the deletion is kept for GDM_CENT_OBNOVDEL, which puts text and
        // selection back if the result breaks the number rules.
        OldDelete = oeCBod1->text().toStdString();
        OldSelStart = oeCBod1->hasSelectedText() ? oeCBod1->selectionStart() : oeCBod1->cursorPosition();
        OldSelLength = int32_t(oeCBod1->selectedText().size());
        // Delete is left to the field itself, so its result can be checked only after this event.
        // The queued call runs then, and Qt drops it if the form has been destroyed meanwhile.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Mirror();
                if (Cisla.KontrolaCisla(oeCBod1->text().toStdString()) < 0)
                    MessageBus().Post(Receiver(), GDM_CENT_OBNOVDEL);
            },
            Qt::QueuedConnection);
        return false;
    }
    const QString t = k->text();
    const bool back = k->key() == Qt::Key_Backspace;
    // Arrows, Tab and Ctrl shortcuts carry no printable character and go to the field unchanged.
    // The rules judge only single characters and Backspace.
    if (!back && (t.size() != 1 || t[0].unicode() < 32 || (k->modifiers() & Qt::ControlModifier)))
        return false;
    std::string text = oeCBod1->text().toStdString();
    int32_t at = oeCBod1->hasSelectedText() ? oeCBod1->selectionStart() : oeCBod1->cursorPosition();
    int32_t sel = int32_t(oeCBod1->selectedText().size());
    // A character outside ASCII goes in as code 1. Cut to one byte it could pass for a digit:
    // U+0131 would become 0x31, which is 1.
    const char key = back ? '\b' : t[0].unicode() < 128 ? char(t[0].unicode()) : '\x01';
    // Klavesa works on copies of the text, cursor and selection and reports whether the key is
    // allowed. The field is rewritten from the result, so the key must not reach it as well; hence
    // the true below in both cases.
    if (Cisla.Klavesa(key, text, at, sel)) {
        oeCBod1->setText(Q(text));
        // setText leaves the cursor at the end, so the position must be set after it.
        oeCBod1->setCursorPosition(at);
    } else {
        platform::Beep();
    }
    return true;
}

// A reference to the store's own text parameters, not a copy: writing through it changes the
// values used for later labels too. FObj must not be null.
TGdsTxParam& TFVlozCent::Par() const {
    return FObj->DefLyxParMX.aTxtPar;
}

// Both the edited object and a nonzero Stat are needed. Nuluj uses this: once it has set Stat to
// 0, handlers fired by its resets can no longer reach a label.
bool TFVlozCent::Editing() const {
    const TMainPom* pom = MainPomPtr();
    return FGDS && FObj && FObj->EdObj && pom && pom->aC.Stat != 0;
}

// The gate of the control handlers: null means that there is no label to change and the control
// only keeps its value.
TElemObj* TFVlozCent::Ed() const {
    return Editing() ? FObj->EdObj.get() : nullptr;
}

// Dropped without notice when nothing is under edit. The options stay in the controls, where
// Mirror finds them when a new label is made.
void TFVlozCent::Change(uint16_t code, int32_t value) {
    if (Editing())
        FGDS->CentrParamChange(code, value);
}

// Blocking keeps a box that merely shows a state from sending it back to the label. What the
// handler does besides, such as showing oeDil for CbxDil, the caller must do itself.
void TFVlozCent::SetChecked(QCheckBox* b, bool on) {
    const QSignalBlocker block(b);
    b->setChecked(on);
}

// The rules see what the controls hold.
void TFVlozCent::Mirror() {
    // Cisla is a plain copy with no link to the widgets. A rule that depends on the controls has
    // to be called after this, or it judges the state of the previous copy.
    TCentrCisla& c = Cisla;
    c.Text = oeCBod1->text().toStdString();
    c.wKU = CBxKU->currentText().toInt();
    // Before an area has been applied wSk_13 is -1, and the rules are then given 2, one number
    // series.
    c.wSk_13 = wSk_13 < 0 ? 2 : wSk_13;
    c.StartEditMod = FStartEditMod;
    c.PodEditaci = Editing();
    c.KuPuv = edKuPuv->text().toInt();
    c.Dil = oeDil->value();
    c.DilOn = CbxDil->isChecked();
    c.JakoText = CBxJakoTxt->isChecked();
    c.Kolo = CBxKolo->isChecked();
    c.Sipka = CBxSipka->isChecked();
    c.Zrus = CbxZrus->isChecked();
    c.Transp = CbxTransp->isChecked();
    c.Zavorky = CbxZavorky->isChecked();
    c.Carka = ChBxCarkSipka->isChecked() && ChBxCarkSipka->isEnabled();
    // isHidden asks only about this box. isVisible would also be false while the whole form is
    // hidden, and the option would get lost.
    c.Sk1ToSk2 = !CbxSk1ToDbSk2->isHidden() && CbxSk1ToDbSk2->isChecked();
}

void TFVlozCent::ShowCislo() {
    const QSignalBlocker block(oeCBod1);
    oeCBod1->setText(Q(Cisla.Text));
}

void TFVlozCent::SetStartEditMod(int32_t mode) {
    FStartEditMod = mode != 0;
}

// Loads everything that depends on the store: form of label, type list, centroid index, areas. The
// same view with the same store returns at once, so the user's choices are kept.
void TFVlozCent::SetGDS(TGdsPoly* Value) {
    if (Value && Value == FGDS && FObj == Value->Repos())
        return;
    // The line must go while the old store is still set, before the base class switches FObj.
    Gumicka(false);
    TFVlozXXX_::SetGDS(Value);
    TAbstractRepos* r = FObj;
    if (!r)
        return;
    RgProjVerze->setVisible(r->FRepXY_2 > ss_qyd);
    FTypCentroidu = r->Hdr0.TypCentr == 2 ? cen_Dikat : cen_Kartol;
    {
        const QSignalBlocker block(CombTyp);
        CombTyp->clear();
        if (r->LFeaM) {
            TFeatNameList names;
            r->LFeaM->ToStrList(Fea_Centr, {}, &names, true);
            // The feature id travels as item data; the rest of the form finds a type by that id
            // and not by its name.
            for (const auto& [name, idf] : names)
                CombTyp->addItem(Q(name), int(idf));
        }
    }
    r->CreateCentrIdx();
    Cisla.CisloJeDil = true;
    // These values match no real area, so ApplyKU is bound to see a change and load the type's
    // feature from the new store.
    wKU = wSk_13 = -1;
    FKuIdf = 0;
    NactiKatuze(r->Hdr0.KATUZE_KOD != 0 ? std::to_string(r->Hdr0.KATUZE_KOD) : std::string());
    // Item i is the feature of parcel group i; land parcels first.
    if (CombTyp->count() > 2) {
        const QSignalBlocker block(CombTyp);
        CombTyp->setCurrentIndex(2);
    }
    // The signals were blocked above, so the chosen type has to be applied by hand.
    CombTypChange();
}

// The area list from the store, the kept entry chosen again (else the first) and applied.
void TFVlozCent::NactiKatuze(const std::string& keep) {
    TAbstractRepos* r = FObj;
    if (!r)
        return;
    std::vector<std::string> areas;
    for (const TKatuzeItem& k : r->KatuzeList)
        areas.push_back(k.Ku);
    // F2_rady runs parallel to the list in the combo box: ApplyKU reads it with the combo's index.
    // Both must be filled from the same vector in the same order.
    F2_rady = TCentrCisla::NactiRadyKU(areas);
    {
        const QSignalBlocker block(CBxKU);
        CBxKU->clear();
        for (const std::string& a : areas)
            CBxKU->addItem(Q(a));
        const int at = CBxKU->findText(Q(keep));
        CBxKU->setCurrentIndex(at >= 0 ? at : 0);
    }
    const bool several = CBxKU->count() > 1;
    // With a single area there is nothing to choose, and a label locked by JeZvfk must keep its
    // area.
    CBxKU->setEnabled(several && !JeZvfk);
    LabKatuze->setStyleSheet(several ? "color: red" : "color: black");
    ApplyKU();
}

// An unknown area leaves the choice as it is, and the current one causes no work. That also ends
// the circle ApplyKU, SetActIDF, FlagsFromLabel, VyberKU: on the second pass the index already
// matches.
void TFVlozCent::VyberKU(const std::string& ku) {
    const int at = CBxKU->findText(Q(ku));
    if (at >= 0 && at != CBxKU->currentIndex()) {
        const QSignalBlocker block(CBxKU);
        CBxKU->setCurrentIndex(at);
        ApplyKU();
    }
}

void TFVlozCent::SetKuDleElem(int32_t ku) {
    VyberKU(std::to_string(ku));
}

// The chosen area: its code and its number series; a change loads the type's feature again.
void TFVlozCent::ApplyKU() {
    const int i = CBxKU->currentIndex();
    const int32_t ku = CBxKU->currentText().toInt();
    // 1 stands for an area with two number series, 2 for one series; an index outside F2_rady, as
    // with an empty list, also gives 2.
    const int32_t sk = i >= 0 && size_t(i) < F2_rady.size() && F2_rady[size_t(i)] ? 1 : 2;
    LabRada->setText(sk == 1 ? "2 řady čísel" : "1 řada čísel");
    LabRada->setToolTip(sk == 1 ? "KN stavební parcela má v databázi SK=1" : "KN stavební parcela má v databázi SK=2");
    const uint16_t idf = uint16_t(CombTyp->currentData().toInt());
    const bool changed = ku != wKU || sk != wSk_13 || idf != FKuIdf;
    // Stored before SetActIDF, which reads wSk_13 and can come back here through VyberKU. With old
    // values that inner call would work with the wrong area.
    wKU = ku;
    wSk_13 = sk;
    FKuIdf = idf;
    if (changed && FObj)
        SetActIDF(idf);
    MessageBus().Post(Receiver(), GDM_CENT_CISLOFOCUS);
}

void TFVlozCent::NastavTypyCentroidu() {
    // Kind 0 leaves both K and D free, 1 allows K alone and 2 D alone. The arrow form is allowed
    // for every kind.
    const uint8_t t = FObj ? FObj->Hdr0.TypCentr : 0;
    SpCentr->setEnabled(t == 0 || t == 1);
    SpDikat->setEnabled(t == 0 || t == 2);
    SpSipka->setEnabled(true);
}

// The order matters: SetActIDF sets the parcel group, Mirror passes on the controls it changed,
// and only then can NavrhCisla propose a number that ShowCislo displays.
void TFVlozCent::CombTypChange() {
    if (!FObj)
        return;
    SetActIDF(uint16_t(CombTyp->currentData().toInt()));
    Mirror();
    Cisla.NavrhCisla();
    ShowCislo();
    MessageBus().Post(Receiver(), GDM_CENT_CISLOFOCUS);
}

// Makes a feature the current type and brings the form, the store's text parameters and, in edit
// mode, the label itself into line with it. Number, area and flags are then read back from the
// label, so they survive the change of type.
void TFVlozCent::SetActIDF(uint16_t Value) {
    FActIDF = Value;
    TAbstractRepos* r = FObj;
    if (!r)
        return;
    uint8_t flags = 0;
    if (r->JeFeat && r->LFeaM) {
        r->SetaIDF(Value);
        if (TFeatureRec f; r->LFeaM->GetFeat(Value, f)) {
            if (r->ActFeat)
                r->ActFeat->SetActFea(f);
            // Bit 0x10 says that the number is a part, the low four bits give the parcel group.
            // 0x04 is group 4 with brackets; 0x14 is a part number, for which the group is set to
            // 0. A feature that is not found leaves 0.
            flags = f.mu1;
        }
        TGdsTxParam& t = Par();
        r->GetTxtPar(Value, t);
        const int at = CombTyp->findData(int(Value));
        if (at >= 0 && at != CombTyp->currentIndex()) {
            const QSignalBlocker block(CombTyp);
            CombTyp->setCurrentIndex(at);
        }
        Cisla.CisloJeDil = flags & 0x10;
    } else {
        Cisla.CisloJeDil = false;
    }
    // A label just being inserted does not count: its properties are set by NovyCentroid.
    const bool edit = FStartEditMod && Editing();
    if (Cisla.CisloJeDil) {
        oeCBod1->setMaxLength(5);
        Cisla.SkupParc = 0;
        SetChecked(CbxZavorky, false);
        CbxDil->hide();
    } else {
        oeCBod1->setMaxLength(9);
        Cisla.SkupParc = flags & 0x0F;
        const bool brackets = Cisla.SkupParc == 4 || Cisla.SkupParc == 5;
        // The Fix box keeps the user's own choice of brackets over a change of type.
        if (!CBxZavFix->isChecked())
            SetChecked(CbxZavorky, brackets);
        CbxDil->show();
        oeCBod1->setEnabled(true);
    }
    // Asked only now, because the answer has to follow the parcel group set just above.
    const bool puv = Cisla.KuPuvodPovinne();
    LabKuPuv->setVisible(puv);
    edKuPuv->setVisible(puv);
    CbxSk1ToDbSk2->setVisible(Cisla.SkupParc == 1);
    // Cleared first for every type; the branches below switch it on again from the label or from
    // the area's number series.
    SetChecked(CbxSk1ToDbSk2, false);
    SetChecked(CbxDil, false);
    JeZvfk = false;
    {
        const QSignalBlocker block(oeDil);
        oeDil->setValue(0);
    }
    if (edit) {
        TElemObj& ed = *r->EdObj;
        JeZvfk = r->ModEditVFK() && ed.ElZVFK();
        // Read before SetParcSkup overwrites the group, because an existing conversion flag is
        // taken over only from a label that was in group 1 already.
        const bool wasGroup1 = ed.GetParcSkup() == 1;
        ed.SetParcSkup(Cisla.SkupParc);
        if (r->ActFeat)
            ed.dh() = r->ActFeat->Dhdr();
        if (!CbxSk1ToDbSk2->isHidden()) {
            if (wasGroup1 && (ed.GetPCFlag() & cc_Sk1ToSk2))
                SetChecked(CbxSk1ToDbSk2, true);
            else if (wSk_13 == 2 && Cisla.SkupParc != 15) {
                ed.SetPC_CFlag(cc_Sk1ToSk2);
                SetChecked(CbxSk1ToDbSk2, true);
            }
            ed.SetDruPoz(13);
        } else {
            ed.NulPC_CFlag(cc_Sk1ToSk2);
        }
        if (puv) {
            const QSignalBlocker block(edKuPuv);
            edKuPuv->setText(QString::number(ed.GetKu_Puvod()));
        }
        {
            // The angle comes from the label, so it is shown without being sent back to it.
            const QSignalBlocker block(edRotace);
            SetRotace(ed.Rotat());
        }
        if (r->ActFeat)
            ed.SetIdfEl(r->ActFeat->EIDF());
        // FlagsFromLabel may choose the label's area and so run this method once more, nested;
        // wKU, wSk_13 and FKuIdf are up to date by then.
        FlagsFromLabel(ed);
    } else if (!CbxSk1ToDbSk2->isHidden()) {
        SetChecked(CbxSk1ToDbSk2, wSk_13 == 2);
    }
    // CbxDil was set with its signals blocked, so its handler has not shown or hidden the part
    // field.
    oeDil->setVisible(CbxDil->isChecked());
    PisCaption();
    MessageBus().Post(Receiver(), GDM_CENT_CISLOFOCUS);
}

// The number, part and option boxes of a label.
void TFVlozCent::FlagsFromLabel(const TElemObj& el) {
    int32_t typ = 0, dil = 0, kup = 0, ku = 0;
    std::string text;
    el.CentrToEditStr(typ, dil, text, kup, ku);
    {
        const QSignalBlocker b(oeCBod1), d(oeDil);
        oeCBod1->setText(Q(text));
        oeDil->setValue(dil);
    }
    // A different area reloads the type, which clears option boxes such as CbxDil. The flags must
    // therefore be shown after this call.
    VyberKU(std::to_string(el.GetCentrKU()));
    const uint32_t f = el.GetPCFlag();
    ShowLabelFlags(f, el.XYD() == el.XYCTxD());
    SetChecked(CbxDil, f & cf_Dil);
}

void TFVlozCent::ShowLabelFlags(uint32_t f, bool sameTextPos) {
    SetChecked(CBxJakoTxt, f & cc_JakoText);
    SetChecked(CBxKolo, f & cc_Kolo);
    SetChecked(CBxSipka, f & cc_Sipka);
    SetChecked(CbxZrus, f & cc_Zrus);
    SetChecked(ChBxCarkSipka, f & cc_Carka);
    SetChecked(CbxZavorky, f & cc_Zavorky);
    SetChecked(CbxTransp, f & cc_Transp);
    // Depends on the arrow box, so it must follow the line that sets it.
    ChBxCarkSipka->setEnabled(CBxSipka->isChecked());
    SetChecked(CBxLock, sameTextPos);
}

// Takes over the type, text offset and options of a sample label without sending anything to a
// label under edit. A type missing from the list or an offset that is not positive leaves the
// present choice.
void TFVlozCent::FillFromSample(const TDleElemValues& v) {
    if (const int i = CombTyp->findData(int(v.Idf)); i >= 0) {
        const QSignalBlocker block(CombTyp);
        CombTyp->setCurrentIndex(i);
    }
    if (v.TxOds > 0) {
        const QSignalBlocker block(edTxOds);
        edTxOds->setValue(v.TxOds);
    }
    ShowLabelFlags(v.CentrFlag, v.SameTextPos);
}

// V is the text height and Š the width of the store's current parameters. Without an active
// feature the level is shown as 0.
void TFVlozCent::PisCaption() {
    TAbstractRepos* r = FObj;
    if (!r) {
        setWindowTitle(" ????");
        return;
    }
    const TGdsTxParam& t = Par();
    const int lvl = r->ActFeat ? r->ActFeat->ELVL() : 0;
    setWindowTitle(Q(platform::Format("Lvl=%d f=%-3d c=%s V=%0.2f Š=%0.2f",
                                      {lvl, int(t.fn), TTextTool::CentrName(t.fc), t.my, t.mx})));
}

void TFVlozCent::LockHint() {
    CBxLock->setToolTip(CBxLock->isChecked() ? "Shodná poloha centroidu a popisu" : "Rozdílná poloha centroidu a popisu");
}

// Keeps at most one of the three buttons pressed, since each can be checked on its own.
void TFVlozCent::SetFormAction(TCentType form) {
    SpCentr->setChecked(form == cen_Kartol);
    SpSipka->setChecked(form == cen_Sipka);
    SpDikat->setChecked(form == cen_Dikat);
}

// JeZvfk closes the fields that decide the number, its area and its bracket and circle options;
// rotation, size and position stay open. The storno argument tells whether there is work to
// cancel.
void TFVlozCent::PovolPrvky(bool storno) {
    CombTyp->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{oeCBod1, CbxDil, oeDil, CBxJakoTxt, CbxSk1ToDbSk2, CBxKolo,
                                                      CbxZavorky})
        w->setEnabled(!JeZvfk);
    CBxKU->setEnabled(!JeZvfk && CBxKU->count() > 1);
    BtnStorno->setEnabled(storno);
}

// Returns the form, the view and the broker to idle. Saving and cancelling both end here, and so
// do FormShow and an edit begun elsewhere. What is kept differs: insert mode holds the circle,
// brackets and label form for the next label, edit mode clears them.
void TFVlozCent::Nuluj() {
    TMainPom* pom = MainPomPtr();
    if (!pom)
        return;
    FPar_ID = 0;
    // Comes before the controls are reset: from here on Editing() is false, so their handlers
    // change no label.
    pom->aC.Stat = 0;
    Smer.Stop(nullptr);
    Gumicka(false);
    if (FGDS && FGDS->BRO())
        FGDS->BRO()->KrStat = {};
    // Cleared before PovolPrvky below, which would otherwise keep the number fields closed.
    JeZvfk = false;
    SpSipka->setChecked(false);
    if (FStartEditMod) {
        SpCentr->setChecked(false);
        SpDikat->setChecked(false);
        SetChecked(CBxFixVel, false);
        CBxFixVel->setEnabled(false);
        SetChecked(CbxSk1ToDbSk2, false);
        CbxSk1ToDbSk2->hide();
    } else {
        CBxFixVel->setEnabled(true);
        if (FTypCentroidu != cen_Sipka && FTypCentroidu != cen_Dikat)
            FTypCentroidu = cen_Kartol;
        SetFormAction(FTypCentroidu);
    }
    {
        const QSignalBlocker k(edKuPuv), d(oeDil);
        edKuPuv->setText("0");
        oeDil->setValue(0);
    }
    SetChecked(CbxDil, false);
    oeDil->hide();
    LabKuPuv->setVisible(Cisla.KuPuvodPovinne());
    edKuPuv->setVisible(Cisla.KuPuvodPovinne());
    SetChecked(CBxFixRot, true);
    CBxFixRot->setToolTip("Stočení uzamčeno");
    // Set with signals on purposely harmless to the label: Stat is 0, so the handler sends nothing
    // and only refreshes the hint.
    CBxLock->setChecked(true);
    if (FStartEditMod)
        SetChecked(CBxKolo, false);
    for (QCheckBox* b : {CBxSipka, CbxZrus, CbxTransp})
        SetChecked(b, false);
    ChBxCarkSipka->setEnabled(false);
    if (FStartEditMod)
        SetChecked(CbxZavorky, false);
    BtnOk->setEnabled(false);
    PovolPrvky(false);
    NastavGlobFlags(2);
    if (RgProjVerze->isVisible())
        ProjVerze->button(0)->setChecked(true);
    if (FGDS) {
        // Edit mode limits picking to centroids of this view and snaps to their origin, since the
        // next click has to find a label. Insert mode lifts both limits because the next click is
        // a free position.
        if (FStartEditMod) {
            TElem_Set s;
            s.set(EltCentr);
            FGDS->HledETyp = s;
            Disp().HledGlob.OnlyGds = FGDS;
            pom->SetSnap(CmdNo(TSnapMode::fnSnapOrigin));
            pom->Set_Cursor(4);
        } else {
            FGDS->HledETyp.set();
            Disp().HledGlob.OnlyGds = nullptr;
            pom->SetSnap(CmdNo(TSnapMode::fnSnapNone));
            pom->Set_Cursor(2);
            Mirror();
            // After a save the next number is derived from the one just stored in OrigCis; after a
            // cancel or at the start a number is proposed afresh.
            if (Ulozil) {
                Cisla.DalsiCislo();
                Cisla.Text = TCentrCisla::CisloText(Cisla.OrigCis.ccN);
            } else {
                Cisla.NavrhCisla();
            }
            ShowCislo();
        }
    }
    // Valid for one pass only, so that a later cancel does not count the number on.
    Ulozil = false;
    LockHint();
    if (FStartKnCuzk == 1) {
        // Cleared before close(), because closeEvent tests the same flag and would open the
        // viewing window a second time.
        FStartKnCuzk = 0;
        ZpetKnCuzk();
        close();
    } else if (isVisible()) {
        activateWindow();
        MessageBus().Post(Receiver(), GDM_CENT_CISLOFOCUS);
    }
}

// The input state; a circled label of an area with one series marked for the building-parcel group.
int32_t TFVlozCent::StavVstupu() {
    Mirror();
    // 0 means that the number can be used. Any other value stops the caller; AktualizujVyzvu asks
    // for the number at 1 and for the area of origin otherwise.
    const int32_t st = Cisla.StavVstupu();
    if (TElemObj* ed = Ed(); st == 0 && ed && (ed->GetPCFlag() & cc_Kolo) && wSk_13 == 2 && Cisla.Sk1ToSk2 &&
                             Cisla.SkupParc != 15)
        ed->SetPC_CFlag(cc_Sk1ToSk2);
    return st;
}

// The entry for all events of the drawing. The method is noexcept, so errors thrown by the store
// or the view are caught here and shown in the status line.
void TFVlozCent::Vloz(TEventRec& e) noexcept {
    try {
        TMainPom* pom = MainPomPtr();
        if (!FGDS || !FObj || !pom)
            return;
        // While a direction is being picked, events belong to that pick alone. Cancelling then
        // ends the pick and leaves the label under edit.
        if (Smer.Running()) {
            SmerEvent(e);
            return;
        }
        if (isVisible() && pom->aC.Stat == 0)
            activateWindow();
        const uint16_t st = pom->aC.Stat;
        switch (e.ev) {
        case GDM_MOUSEMOVE:
            // Moving the cursor drags the chosen part in states 1 to 4; the text turns towards the
            // cursor only from state 2 and only with the rotation unlocked.
            if (st >= 1 && st <= 4) {
                PosunCasti(e.evP, false);
                if (st >= 2 && !CBxFixRot->isChecked())
                    RotaceKKurzoru(e.evP);
            }
            break;
        case GDM_MOUSEDOWN:
            if (e.evShift.Contains(platform::ssAlt) && e.evShift.Contains(platform::ssLeft)) {
                // Alt with the left button switches the rotation lock during placing. It is tested
                // first so that this press is not also taken as a placing click.
                if (st == 2 || st == 3)
                    CBxFixRot->setChecked(!CBxFixRot->isChecked());
            } else if (LeftPress(e) || e.evShift.Contains(platform::ssDouble) ||
                       e.evShift == platform::TShiftState{platform::ssLeft, platform::ssCtrl}) {
                Press(e);
            }
            break;
        case GDM_KEYDOWN:
            if (st != 0) {
                // Space starts SmerKind 2, K starts 3 and X starts 1. They are posted so that a
                // pick or its dialog begins only after this key has been dealt with.
                if (e.Key == ' ')
                    MessageBus().Post(Receiver(), GDM_CENT_SMER, 2);
                else if (e.Key == 'K')
                    MessageBus().Post(Receiver(), GDM_CENT_SMER, 3);
                else if (e.Key == 'X')
                    MessageBus().Post(Receiver(), GDM_CENT_SMER, 1);
            }
            break;
        case GDM_FINISH:
            Zrus();
            break;
        case GDM_ACCEPT:
            // Stat is read afresh: an accept that arrives when nothing is under edit is ignored.
            if (pom->aC.Stat != 0)
                Uloz();
            break;
        default:
            break;
        }
        AktualizujVyzvu();
    } catch (const std::exception& ex) {
        MainPom().PisStatus(ex.what());
    }
}

// One press advances the work by one state: 0 starts a label, 2 and 3 fix the moved part or save,
// 4 sets the rotation and saves.
void TFVlozCent::Press(TEventRec& e) {
    TMainPom& pom = MainPom();
    if (TGDBroker* b = FGDS->BRO(); b && b->KrStat.Contains(Kr_BlokujEdit))
        return;
    const TDPoint xym = e.evP;
    if (TGDSpom* aux = Disp().SpomGlob; aux && aux->Bod0El)
        aux->Bod0El->HideEl();
    switch (pom.aC.Stat) {
    case 0:
        if (FStartEditMod) {
            TElem_Set s;
            s.set(EltCentr);
            if (FGDS->VybranEdObj(s))
                ZacniEditaci();
        } else {
            if (StavVstupu() != 0)
                platform::Beep();
            else
                NovyCentroid(xym);
        }
        break;
    case 1:
        PosunCasti(xym, false);
        activateWindow();
        MessageBus().Post(Receiver(), GDM_CENT_CISLOFOCUS);
        break;
    case 2:
    case 3:
        // A double click on a stored label does not save; it chooses which part is to be moved,
        // the one nearer to the cursor.
        if (pom.aC.Stat == 3 && e.evShift.Contains(platform::ssDouble)) {
            PosunCasti(xym, true);
            break;
        }
        PosunCasti(xym, false);
        if (CbxMovCentr->isChecked() || CBxMovTxt->isChecked()) {
            // The part is now in place and its box is cleared, so mouse moves in state 4 only turn
            // the label. The next press saves it. With no move box checked this step is left out
            // and the press saves at once.
            pom.aC.Stat = 4;
            SetChecked(CbxMovCentr, false);
            SetChecked(CBxMovTxt, false);
            pom.Set_Cursor(9);
        } else {
            if (!CBxFixRot->isChecked())
                RotaceKKurzoru(xym);
            Uloz();
        }
        break;
    case 4:
        if (!CBxFixRot->isChecked())
            RotaceKKurzoru(xym);
        Uloz();
        break;
    default:
        break;
    }
}

// Starts a new label at the clicked point and leaves it under edit in state 2. When the duplicate
// test or the start fails, Stat is not changed, so the next click tries again.
void TFVlozCent::NovyCentroid(const TDPoint& p) {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *FObj;
    Mirror();
    if (Cisla.TestDuplicity(r)) {
        activateWindow();
        MessageBus().Post(Receiver(), GDM_CENT_CISLOFOCUS);
        return;
    }
    TObjSelect o;
    o.Source = FGDS->GdsHandle();
    o.Data.P[0] = p;
    o.Data.P[1] = UndefDPoint;
    o.Data.KK.K_O = 8;
    o.Data.SetIVert(int32_t(FTypCentroidu));
    pom.aC.Obj = o;
    FGDS->New_ElTyp = EltCentr;
    JeNovy = true;
    SetChecked(CBxKolo, FByloKolo);
    // FeatTxtPar is the feature's own size, which the scale is measured against. Par() returns to
    // it for each new label unless the size is fixed.
    r.GetTxtPar(FActIDF, FeatTxtPar);
    if (!CBxFixVel->isChecked())
        Par() = FeatTxtPar;
    // StartEditElem can cause GDM_EDITSTARTS; with this flag HandleMessage does not take it for an
    // edit begun elsewhere and reset the form.
    FStarting = true;
    const bool started = FGDS->StartEditElem(o) && r.EdObj;
    FStarting = false;
    if (!started) {
        JeNovy = false;
        return;
    }
    TElemObj& ed = *r.EdObj;
    TActFeature* a = r.ActFeat.get();
    if (!CBxFixRot->isChecked() && a)
        a->SetActUhel(0);
    if (a) {
        ed.dh() = a->Dhdr();
        ed.SetLvlEl(a->ELVL());
        ed.SetIdfEl(a->EIDF());
    }
    NactiMeritko();
    ed.SetCentrTyp(FTypCentroidu);
    // Point and text start at the same place and are separated later by PosunCasti.
    ed.SetXYD(p);
    ed.SetXYCTxD(p);
    // Copied again because the circle box has been set since the last Mirror, and the key below
    // must reflect the present state.
    Mirror();
    ed.SetNParCis(Cisla.KlicCisla());
    const TGdsTxParam& t = Par();
    ed.CentrSetSize(uint8_t(t.fn), uint8_t(t.fc), t.mx, t.my);
    ed.RotCentr(GetRotace());
    // Sent directly and not through Change, which depends on Stat; this method sets Stat only near
    // its end.
    FGDS->CentrParamChange(pcTxOds, int32_t(std::lround(edTxOds->value() * 50)));
    if (FTypCentroidu == cen_Dikat)
        ed.CentrDikat(FGDS->TextFaktor);
    // Kept as the number already checked for duplicates: OkClick asks again only if the number has
    // changed since. Index 0 marks it as not stored yet.
    Cisla.OrigCis = Cisla.ci;
    Cisla.OrigCis.ind = 0;
    // KuZdpSk holds the area and the parcel group in its last two digits: 71234501 is area 712345,
    // group 1.
    if (CBxKolo->isChecked() && wSk_13 == 2 && Cisla.KlicCisla().KuZdpSk % 100 == 1)
        ed.SetPC_CFlag(cc_Sk1ToSk2);
    const bool lock = std::hypot(ed.XYD().X - ed.XYCTxD().X, ed.XYD().Y - ed.XYCTxD().Y) <= 0.01;
    SetFormAction(FTypCentroidu);
    // Decides which part follows the mouse first: the text for the arrow and K forms, the centroid
    // for D, whose text cannot be moved alone.
    switch (FTypCentroidu) {
    case cen_Sipka:
        SetChecked(CBxSipka, true);
        ed.SetPC_CFlag(cc_Sipka);
        CBxLock->setEnabled(true);
        SetChecked(CBxLock, false);
        CBxMovTxt->setEnabled(true);
        CbxMovCentr->setEnabled(true);
        SetChecked(CbxMovCentr, false);
        SetChecked(CBxMovTxt, true);
        break;
    case cen_Dikat:
        SetChecked(CBxLock, false);
        CBxLock->setEnabled(false);
        CBxMovTxt->setEnabled(false);
        CbxMovCentr->setEnabled(true);
        SetChecked(CbxMovCentr, true);
        break;
    default:
        CBxLock->setEnabled(true);
        SetChecked(CBxLock, lock);
        CBxMovTxt->setEnabled(true);
        CbxMovCentr->setEnabled(true);
        SetChecked(CBxMovTxt, true);
        break;
    }
    ChBxCarkSipka->setEnabled(CBxSipka->isChecked());
    fcen = ed.ElTxCentr();
    ed.CentrKsipka(FGDS->TextFaktor);
    FGDS->DrawEdElem(&ed, 2);
    Gumicka(true);
    FGDS->PosAtr1 = 17;
    // From here Editing() holds and the controls act on the label.
    pom.aC.Stat = 2;
    if (TGDBroker* b = FGDS->BRO())
        b->KrStat = KrCancelRestart;
    PovolPrvky(true);
    BtnOk->setEnabled(true);
    MessageBus().Post(Receiver(), GDM_CENT_CISLOFOCUS);
}

// Sends the label one move code with the cursor's position: 7 for the text, 8 for the centroid, 5
// or 6 when both are held together. With no part chosen nothing is sent. The choose argument first
// checks the box of the nearer part.
void TFVlozCent::PosunCasti(const TDPoint& p, bool choose) {
    TElemObj* ed = Ed();
    if (!ed)
        return;
    // Example for choose: text at (10, 0), centroid at (0, 0), press at (12, 0). The distances are
    // 2 and 12, so the text is taken and an unlocked label gets code 7. Equal distances also
    // choose the text.
    const double dTxt = std::hypot(p.X - ed->XYCTxD().X, p.Y - ed->XYCTxD().Y);
    const double dCen = std::hypot(p.X - ed->XYD().X, p.Y - ed->XYD().Y);
    const bool lock = CBxLock->isChecked();
    int32_t code = 0;
    switch (ed->CentrTyp()) {
    case cen_Sipka:
        if (choose) {
            SetChecked(CBxMovTxt, dTxt <= dCen);
            SetChecked(CbxMovCentr, dTxt > dCen);
        }
        code = lock ? 5 : CbxMovCentr->isChecked() ? 8 : CBxMovTxt->isChecked() ? 7 : 0;
        break;
    case cen_Dikat:
        if (choose)
            SetChecked(CBxMovTxt, true);
        code = CbxMovCentr->isChecked() ? 5 : 0;
        break;
    default:
        if (choose) {
            if (lock) {
                SetChecked(CBxMovTxt, true);
            } else {
                SetChecked(CBxMovTxt, dTxt <= dCen);
                SetChecked(CbxMovCentr, dTxt > dCen);
            }
        }
        if (lock)
            code = CBxMovTxt->isChecked() || CbxMovCentr->isChecked() ? 6 : 0;
        else
            code = CbxMovCentr->isChecked() ? 8 : CBxMovTxt->isChecked() ? 7 : 0;
        break;
    }
    if (code != 0)
        FGDS->CentrParamChange(uint16_t(code), p);
}

// Opens the label named in aC.Obj, which comes from a pick in the drawing or from EnterCislo. The
// label's own type, size and angle are then loaded into the form.
void TFVlozCent::ZacniEditaci() {
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *FObj;
    FGDS->PosAtr1 = 18;
    JeNovy = false;
    FStarting = true;
    const bool started = FGDS->StartEditElem(pom.aC.Obj) && r.EdObj;
    FStarting = false;
    if (!started)
        return;
    TElemObj& ed = *r.EdObj;
    pom.aC.Stat = 3; // the label is under edit from here on
    // Needs state 3: only with Editing() true does SetActIDF read the number, area and flags from
    // the label.
    SetActIDF(ed.IdfEl());
    r.GetTxtPar(ed.IdfEl(), FeatTxtPar);
    // The number as stored, with its index. Uloz compares against it, and GDM_CENT_CISLOZPET puts
    // it back after a refused duplicate.
    ed.ToCentrIndex2(Cisla.OrigCis);
    Cisla.OrigCis.ind = r.EdIndex;
    const uint8_t* atr = nullptr;
    // A negative result means that the attribute is missing; 0 then keeps Uloz from deleting
    // anything by this id.
    FPar_ID = ed.GetPElAtr(atParId, atr) >= 0 ? ed.GetElAtrI64(atParId) : 0;
    TGdsTxParam& t = Par();
    // The label's size replaces the feature's in Par(), so that NactiMeritko finds the ratio of
    // the two: height 1.34 against a feature height of 2.0 gives 0.67.
    t.my = ed.Height();
    t.mx = ed.Width();
    t.fn = ed.ElFont();
    t.fc = ed.ElTxCentr();
    // Clamped to 0 to 4, the ids of the existing buttons.
    if (RgProjVerze->isVisible())
        if (QAbstractButton* b = ProjVerze->button(std::clamp(ed.CentrVerze(), 0, 4)))
            b->setChecked(true);
    NactiMeritko();
    NastavEditaci();
    PovolPrvky(true);
    activateWindow();
}

void TFVlozCent::NastavEditaci() {
    TMainPom& pom = MainPom();
    TElemObj& ed = *FObj->EdObj;
    {
        const QSignalBlocker block(edRotace);
        SetRotace(ed.Rotat());
    }
    // Taken from the label and not from the field, which holds only four decimals.
    FRota = ed.Rotat();
    if (FObj->ActFeat)
        FObj->ActFeat->SetActUhel(ed.Rotat());
    const bool lock = std::hypot(ed.XYD().X - ed.XYCTxD().X, ed.XYD().Y - ed.XYCTxD().Y) <= 0.01;
    SetFormAction(ed.CentrTyp());
    SetChecked(CBxLock, ed.CentrTyp() == cen_Kartol && lock);
    CBxMovTxt->setEnabled(ed.CentrTyp() != cen_Dikat);
    fcen = ed.ElTxCentr();
    pom.aC.Stat = 3;
    Gumicka(true);
    pom.SetSnap(CmdNo(TSnapMode::fnSnapNone));
    if (TGDBroker* b = FGDS->BRO())
        b->KrStat = KrCancelRestart;
    BtnOk->setEnabled(true);
    NastavPosun();
}

// Sets which parts may be moved, by the label's form. All boxes are cleared first, so without a
// label under edit they stay off, and after a change of form the user chooses the part anew.
void TFVlozCent::NastavPosun() {
    TElemObj* ed = Ed();
    for (QCheckBox* b : {CBxLock, CbxMovCentr, CBxMovTxt}) {
        b->setEnabled(false);
        SetChecked(b, false);
    }
    if (!ed)
        return;
    // Text and centroid up to 0.01 apart count as one place: an offset of (0.003, 0.004) gives
    // 0.005 and keeps the lock on.
    const bool lock = std::hypot(ed->XYD().X - ed->XYCTxD().X, ed->XYD().Y - ed->XYCTxD().Y) <= 0.01;
    switch (ed->CentrTyp()) {
    case cen_Sipka:
        for (QCheckBox* b : {CBxLock, CbxMovCentr, CBxMovTxt})
            b->setEnabled(true);
        break;
    case cen_Dikat:
        SetChecked(CBxLock, true);
        CbxMovCentr->setEnabled(true);
        break;
    default:
        CBxLock->setEnabled(true);
        CbxMovCentr->setEnabled(true);
        CBxMovTxt->setEnabled(true);
        SetChecked(CBxLock, lock);
        break;
    }
}

void TFVlozCent::NastavFormu(TCentType form) {
    // Must be read before FTypCentroidu changes. A click on the pressed K button releases it, and
    // the posted message presses it again once the click is over.
    const bool wasDown = form == cen_Kartol && FTypCentroidu == cen_Kartol;
    FTypCentroidu = form;
    SetFormAction(form);
    if (Editing()) {
        FGDS->CentrParamChange(form == cen_Dikat ? pcDikat : form == cen_Kartol ? pcKartol : pcFormSipka, {});
        FObj->EdObj->SetCentrTyp(form);
    }
    NastavPosun();
    if (wasDown)
        MessageBus().Post(Receiver(), GDM_CENT_DRZKARTOL, 1);
    if (form == cen_Sipka)
        MessageBus().Post(Receiver(), GDM_CENT_FOCUS, 1);
}

// Acts only when the box differs from the label's flag, so a click that changes nothing is not
// sent.
void TFVlozCent::ZrusClick() {
    TElemObj* ed = Ed();
    if (!ed || CbxZrus->isChecked() == bool(ed->GetPCFlag() & cc_Zrus))
        return;
    if (!CbxZrus->isChecked() && ed->GetPCFlag() & cc_Zrus) {
        // A number whose parts or sub-numbers exist stays cancelled.
        TNParCisRec n;
        ed->ToNParCisRec(n);
        // Only numbers whose last four digits of ParPodDil are zero are looked up: 1230000 is
        // tested for parts, while 1230005 leaves 5 and can be restored at once.
        if (n.ParPodDil % 10000 == 0 && TCentrCisla::MaDely(*FObj, n)) {
            SetChecked(CbxZrus, true);
            return;
        }
    }
    Change(pcZrus, CbxZrus->isChecked());
}

// Enter has three meanings. When inserting it moves on to the rotation, with a label under edit it
// writes the new number to it, and in idle edit mode it looks the number up and opens its label.
void TFVlozCent::EnterCislo() {
    if (StavVstupu() != 0)
        return;
    TAbstractRepos* r = FObj;
    if (!r || !FGDS)
        return;
    if (!FStartEditMod) {
        MessageBus().Post(Receiver(), GDM_CENT_ROTFOCUS);
        return;
    }
    if (Editing()) {
        if (Cisla.TestDuplicityEdit(*r) == 1 && !Cisla.Dotaz("Vložit duplicitní číslo objektu ?")) {
            MessageBus().Post(Receiver(), GDM_CENT_CISLOZPET);
            return;
        }
        FGDS->CentrParamChange(pcCislo, Cisla.ci.ccN);
        MessageBus().Post(Receiver(), GDM_CENT_ROTFOCUS);
        return;
    }
    // The search leaves the index of the label it found in ci.ind; without a usable index there is
    // nothing to open.
    if (Cisla.HledejDuplicitu(*r) == dup_Zadna || Cisla.ci.ind <= 0 || !r->GotoObj_(r->wSt, Cisla.ci.ind))
        return;
    const TElemObj& el = *r->wSt.ActObj;
    if (TypeCode(el.TypEl()) != EltCentr)
        return;
    // Builds the selection that ZacniEditaci expects in aC.Obj, with the found element instead of
    // one picked by mouse.
    TObjSelect o;
    o.Source = FGDS->GdsHandle();
    o.Data.IDO4 = el.ElInd;
    o.Data.P[0] = el.XYD();
    o.Data.P[1] = UndefDPoint;
    o.Data.KK.K_O = 8;
    MainPom().aC.Obj = o;
    ZacniEditaci();
}

// Saves the label and returns to idle. For a stored label it first compares old and new state, to
// decide whether the centroid index needs a new entry and whether the element can be rewritten
// where it stands.
void TFVlozCent::Uloz() {
    TAbstractRepos& r = *FObj;
    TElemObj* edp = Ed();
    if (!edp)
        return;
    TElemObj& ed = *edp;
    bool zrusitZnak = false, inPlace = false;
    const int32_t edInd = r.EdIndex;
    if (FStartEditMod && !JeNovy && edInd > 0) {
        TCentrIndex2 now;
        ed.ToCentrIndex2(now);
        const bool stavToPozem = now.ccN.KuZdpSk % 100 == 2 && Cisla.OrigCis.ccN.KuZdpSk % 100 == 1;
        const TElemObj* stored = r.GotoObj_(r.x_St, edInd) ? r.x_St.ActObj.get() : nullptr;
        // Switched on for this one comparison and off again directly after it, since the index
        // uses the same compare with the flag off.
        r.VcetneDuplicit = true;
        const bool sameNumber = r.CompCentr(&now, &Cisla.OrigCis) == 0;
        r.VcetneDuplicit = false;
        // Exclusive or leaves just the flags that differ between the old and the new label.
        const uint32_t bits = uint32_t(now.ccN.Cflag4 ^ Cisla.OrigCis.ccN.Cflag4);
        const bool renew = !sameNumber || (bits & (cc_Kolo | cc_Zrus)) || !stored || stored->CentrTyp() != ed.CentrTyp();
        if (renew) {
            if (r.CentrId) {
                // The old entry is found by its old number, so it has to go before OrigCis is
                // overwritten below.
                r.CentrId->DelObj(Cisla.OrigCis);
                for (TParcelCheckWindow* w : ReposPorts().ParcelChecks)
                    if (stored)
                        w->DeletePC(*stored, edInd);
            }
        }
        const bool cancelled = now.ccN.Cflag4 & cc_Zrus;
        // Applies when the label was cancelled or passed from group 1 to group 2, and only for one
        // from VFK with a known parcel id.
        zrusitZnak = (cancelled || stavToPozem) && ed.ElZVFK() && FPar_ID != 0;
        // Flag changes must lie within the mask: a difference of 0x0010 leaves 0 and passes,
        // 0x0040 remains and forces the full save. The compared body bytes must be equal too.
        inPlace = !renew && (bits & ~uint32_t(0x0338)) == 0 && stored && SameBody(*stored, ed);
    }
    ed.ToCentrIndex2(Cisla.OrigCis);
    if (RgProjVerze->isVisible())
        ed.SetCentrVerze(ProjVerze->checkedId());
    Gumicka(false);
    if (JeNovy) {
        PostNovy(*FGDS);
    } else {
        // Only display bits changed: the label is rewritten where it stands.
        const TStatBits bits(r.FStat, inPlace ? uint16_t(rsInPlace | rsNoSez | rsNoLimCmp) : uint16_t(0));
        FGDS->Post();
    }
    // Gives the number the index of the element just stored, or 0 if there is none.
    Cisla.OrigCis.ind = int32_t(r.St.ActObj ? r.St.ActObj->ElInd : 0);
    Ulozil = true;
    JeNovy = false;
    // Must come before Nuluj, which sets FPar_ID to 0.
    if (zrusitZnak)
        r.DeleteZnKult(FPar_ID);
    Nuluj();
}

// Does nothing when idle, so StartCentroid can call it without asking first.
void TFVlozCent::Zrus() {
    TMainPom* pom = MainPomPtr();
    if (pom && pom->aC.Stat != 0) {
        Gumicka(false);
        FGDS->Cancel();
        JeNovy = false;
        Nuluj();
    }
}

void TFVlozCent::OkClick() {
    if (StavVstupu() != 0 || !FGDS || !FObj)
        return;
    // The number may have been retyped after the point was placed. A duplicate is therefore asked
    // about again, but not if it is still the number that NovyCentroid let through.
    if (!FStartEditMod && Cisla.HledejDuplicitu(*FObj) != dup_Zadna &&
        CompareObjOrStock().CompCentrIndex2_PC(&Cisla.ci, &Cisla.OrigCis) != 0 &&
        !Cisla.Dotaz("Vložit duplicitní číslo objektu ?")) {
        MessageBus().Post(Receiver(), GDM_CENT_CISLOZPET);
        return;
    }
    if (TGDBroker* b = FGDS->BRO())
        b->RegisterMessage(GDM_ACCEPT, 0, 0, {}, platform::mbLeft, {}, nullptr, 0);
}

double TFVlozCent::GetRotace() {
    return GradsFieldRadians(*edRotace);
}

// Writes the normalised angle in grads with four decimals. Callers that only display an angle
// block the field's signals first.
void TFVlozCent::SetRotace(double r) {
    edRotace->setText(QString::number(TTextTool::ToGrads(NormAngle(r)), 'f', 4));
}

void TFVlozCent::RotaceKKurzoru(const TDPoint& p) {
    TElemObj* ed = Ed();
    if (!ed)
        return;
    // The angle runs from the centroid point, not from the text, to the cursor.
    FRota = TTextTool::RotationTo(AzimuthDP(ed->XYD(), p));
    {
        // The field shows a rounded value; its handler is blocked so that the label receives the
        // exact angle sent below.
        const QSignalBlocker block(edRotace);
        SetRotace(FRota);
    }
    FGDS->CentrParamChange(pcRot, FRota);
}

// Without a store the scale is only remembered.
void TFVlozCent::NastavMeritko(double x) {
    if (!FObj) {
        FScale = x;
        return;
    }
    TGdsTxParam& t = Par();
    // The size is computed from the feature's size each time, so changes do not add up: with
    // height 2.0 a scale of 0.67 gives 1.34, and 1.0 gives 2.0 again. The tolerance skips a scale
    // already in force, and a zero feature height is never divided by.
    if (FeatTxtPar.my > 0 && std::abs(x - t.my / FeatTxtPar.my) > 1e-9) {
        t.my = x * FeatTxtPar.my;
        t.mx = x * FeatTxtPar.mx;
        if (Editing())
            FGDS->CentrParamChange(pcSize, {});
    }
    LabVel->setText(Q(platform::Format("%0.2f / %0.2f", {t.my, t.mx})));
    FScale = x;
    PisCaption();
}

// The way back, from the size in Par() to the scale; without a feature height it is 1.
void TFVlozCent::NactiMeritko() {
    const double x = FObj && FeatTxtPar.my > 0 ? Par().my / FeatTxtPar.my : 1;
    NastavMeritko(x);
    // The field rounds to two decimals. A ratio of 0.6667 appears as 0.67, and if that came back
    // through the handler the label would change its size.
    const QSignalBlocker block(EdScale);
    EdScale->setValue(x);
}

void TFVlozCent::SmerEvent(TEventRec& e) {
    // Q or the finish event ends the pick without touching the rotation.
    if ((e.ev == GDM_KEYDOWN && e.Key == 'Q') || e.ev == GDM_FINISH) {
        Smer.Stop(FGDS);
        return;
    }
    double rot = 0;
    bool ended = false;
    if (Smer.Event(*FGDS, e, rot, ended)) {
        SetRotace(rot);
        FRota = rot;
    }
}

// Kind 1 asks for the direction in a dialog at once; kinds 2 and 3 start a pick in the drawing as
// 1 and 2, whose events then go to SmerEvent.
void TFVlozCent::SmerKind(int32_t kind) {
    if (kind == 1) {
        Smer2Body();
    } else {
        Smer.Start(kind - 1);
        PisVyzvu(3);
    }
}

void TFVlozCent::Smer2Body() {
    Smer.Stop(FGDS);
    TDPoint p;
    // If the dialog is refused, the rotation stays as it was. The direction comes back in p.Y.
    if (MainPom().ZadejSmDel(p, false))
        SetRotace(TTextTool::RotationTo(p.Y));
}

void TFVlozCent::PisVyzvu(int32_t n) {
    // AktualizujVyzvu and SmerKind choose a prompt by its position here, so entries must keep
    // their places; a new one also needs the upper limit below raised.
    static const char* const texts[] = {"",
                                        "Zvolte polohu centroidu",
                                        "",
                                        "Vyberte element určující stočení",
                                        "Vyberte centroid",
                                        "Vložte popis centroidu",
                                        "Zvolte polohu popisu",
                                        "Potvrdit/zamítnout centroid",
                                        "Vložte KU původu"};
    if (TMainPom* pom = MainPomPtr(); pom && n > 0 && n <= 8)
        pom->PisStatus(texts[n]);
}

void TFVlozCent::AktualizujVyzvu() {
    TMainPom* pom = MainPomPtr();
    if (!pom)
        return;
    const uint16_t st = pom->aC.Stat;
    int32_t n = 7;
    if (st == 0) {
        Mirror();
        // In insert mode the prompt follows the input: 0 asks for the position, 1 for the number,
        // anything else for the area of origin.
        n = FStartEditMod ? 4 : Cisla.StavVstupu() == 0 ? 1 : Cisla.StavVstupu() == 1 ? 5 : 8;
    } else if (st == 1) {
        n = 6;
    } else if (st == 2 || st == 3) {
        n = CbxMovCentr->isChecked() ? 1 : CBxMovTxt->isChecked() ? 6 : 7;
    }
    PisVyzvu(n);
    if (st != 0)
        pom->Set_Cursor(CBxMovTxt->isChecked() || CbxMovCentr->isChecked() ? 3 : 9);
    BtnOk->setEnabled(st >= 2);
}

// The rubber line from the centroid point to its label.
void TFVlozCent::Gumicka(bool show) {
    TGDSpom* s = Disp().SpomGlob;
    if (s && SymbXY)
        s->DelElem_(SymbXY);
    // The display object owns the line; this pointer only marks it and must not outlive the
    // deletion. As the old line always goes first, calling with true again simply redraws it at
    // the label's present points.
    SymbXY = nullptr;
    if (show && s && FObj && FObj->EdObj)
        SymbXY = s->AddLine(FObj->EdObj->XYD(), FObj->EdObj->XYCTxD(), 13, 1, 0);
}

// Lets the view control the rubber line: 10 hides it, 11 shows it, and 12 builds it anew from the
// label's current points.
int32_t TFVlozCent::EditFormMsg(int32_t wp, int32_t) {
    switch (wp) {
    case 10:
        if (SymbXY)
            SymbXY->HideEl();
        break;
    case 11:
        if (SymbXY)
            SymbXY->ShowEl();
        break;
    case 12:
        Gumicka(true);
        break;
    default:
        break;
    }
    return 0;
}

// Zrus comes first because its reset acts on a set FStartKnCuzk by closing the form; the flag for
// the new start may be stored only afterwards.
void TFVlozCent::StartCentroid(const TCentrIndex2& rec, bool startKnCuzk) {
    Zrus();
    NactiZIndexu(rec);
    FStartKnCuzk = startKnCuzk ? 1 : 0;
}

// Fills the form from an index record, such as a dropped row or the start from another window. The
// area comes first, then the type, then the number, because each step resets what the later ones
// fill.
void TFVlozCent::NactiZIndexu(const TCentrIndex2& rec) {
    TAbstractRepos* r = FObj;
    if (!r)
        return;
    const std::string ku = std::to_string(rec.ccN.KuZdpSk / 100);
    // An area the store does not list yet is added to it, except for 0, which names no area.
    if (CBxKU->findText(Q(ku)) < 0 && ku != "0") {
        r->KatuzeList.push_back({ku, 0});
        NactiKatuze(ku);
    }
    VyberKU(ku);
    const uint8_t group = NParCisTypeCode(rec.ccN, true);
    // A group outside 1 to 12 or beyond the type list stops here: the area has been taken over,
    // type and number stay.
    if (group < 1 || group > 12 || group >= CombTyp->count())
        return;
    {
        const QSignalBlocker block(CombTyp);
        CombTyp->setCurrentIndex(group);
    }
    // Only groups above 7 take an area of origin from the record. It is set before CombTypChange,
    // whose Mirror passes it to the rules.
    if (group > 7) {
        const QSignalBlocker block(edKuPuv);
        edKuPuv->setText(QString::number(rec.ccN.KuPuv));
    }
    CombTypChange();
    uint8_t typ = 0, dil = 0;
    int32_t k = 0;
    // Follows CombTypChange, which has put its own proposed number in the field and cleared the
    // part.
    Cisla.Text = CentrIndexToStrSt(rec, 0, typ, dil, k);
    ShowCislo();
    SetChecked(CbxDil, dil != 0);
    oeDil->setVisible(dil != 0);
    const QSignalBlocker block(oeDil);
    oeDil->setValue(dil);
}

void TFVlozCent::HandleMessage(platform::TMessage& m) {
    // An edit begun by something else takes over the shared state, so this form resets itself. Its
    // own starts are excepted by JeNovy and FStarting.
    if (m.Msg == GDM_EDITSTARTS && isVisible() && !JeNovy && !FStarting)
        Nuluj();
    TFVlozXXX_::HandleMessage(m);
    switch (m.Msg) {
    case GDM_SEZDIGIT:
        NastavTypyCentroidu();
        break;
    case GDM_KATUZELIST:
        if (FObj)
            NactiKatuze(CBxKU->currentIndex() >= 0 ? CBxKU->currentText().toStdString()
                                                   : std::to_string(FObj->Hdr0.KATUZE_KOD));
        break;
    case GDM_CENT_ROTFOCUS:
        edRotace->setFocus();
        break;
    case GDM_CENT_CISLOZPET:
        // A refused duplicate gives way to the stored number in edit mode; a new label has none,
        // so the field is emptied.
        if (FStartEditMod)
            oeCBod1->setText(Q(TCentrCisla::CisloText(Cisla.OrigCis.ccN)));
        else
            oeCBod1->clear();
        oeCBod1->setFocus();
        break;
    case GDM_CENT_DRZKARTOL:
        if (m.WParam == 1)
            SpCentr->setChecked(true);
        break;
    case GDM_CENT_SMER:
        SmerKind(int32_t(m.WParam));
        break;
    case GDM_CENT_CISLOFOCUS:
        // The message may arrive after the form was hidden or the field closed, so both are tested
        // again.
        if (oeCBod1->isEnabled() && isVisible()) {
            oeCBod1->selectAll();
            oeCBod1->setFocus();
        }
        break;
    case GDM_CENT_OBNOVDEL:
        oeCBod1->setText(Q(OldDelete));
        oeCBod1->setSelection(OldSelStart, OldSelLength);
        platform::Beep();
        oeCBod1->setFocus();
        break;
    case GDM_CENT_DILFOCUS:
        if (oeDil->isVisible()) {
            oeDil->setValue(0);
            oeDil->selectAll();
            oeDil->setFocus();
        }
        break;
    case GDM_CENT_FOCUS:
        if (CBxMovTxt->isEnabled())
            CBxMovTxt->setFocus();
        break;
    case GDM_CENT_KU:
        ApplyKU();
        break;
    default:
        break;
    }
}

// Prepares the form each time it appears. The type of element to pick is set before Nuluj, which
// builds the search filter of the edit mode from it.
void TFVlozCent::FormShow() {
    Cisla.CisloJeDil = false;
    {
        const QSignalBlocker block(edTxOds);
        edTxOds->setValue(0.5);
    }
    EltCentr = FObj && (FObj->FRepXY_2 == ss_qyd2 || FObj->FRepXY_2 == ss_qy15) ? 116 : 122;
    NastavTypyCentroidu();
    // Makes the closing Nuluj propose a number instead of counting on from an earlier save.
    Ulozil = false;
    CombTypChange();
    Nuluj();
}

// The direction pick and the rubber line live in the drawing and would otherwise outlast the
// hidden form.
void TFVlozCent::FormHide() {
    Smer.Stop(nullptr);
    Gumicka(false);
}

void TFVlozCent::closeEvent(QCloseEvent* e) {
    F2_rady.clear();
    TFVlozXXX_::closeEvent(e);
    if (MainPomPtr()) {
        if (FStartKnCuzk == 1) {
            // Cleared first, so the viewing window is asked for only once, whether the form is
            // closed by the user or by Nuluj.
            FStartKnCuzk = 0;
            ZpetKnCuzk();
        }
        // Reports the end of the command the form was running: 95 for editing, 94 for inserting.
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{FStartEditMod ? 95 : 94});
    }
}

} // namespace tarvo
