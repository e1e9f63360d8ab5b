/*
 * Asks in a modal dialog for the number that the next new point of a list will get. NovyCisloBodu
 * binds the dialog to the source's list, shows it and, after an accepted number, hands that number
 * to the list. OkClick checks the text and sets JeNewCb; done then moves the number on to a free
 * one and takes the dialog's result from that flag. Messages arrive through a receiver registered
 * for the dialog's lifetime.
 */
#include "tools/NewCbEdit.h"

#include "foundation/DSysUtil_Forms.h" // PlaceFormOnMonitor, SendToAllForms
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "pointlists/SezObj0.h"
#include "pointlists/qt/SkcEdit.h" // EditSkcSez
#include "pointlists/qt/SkcEditQt.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/SeznamZdroje.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo {

using platform::MessageBus;

TFNewCbEdit::TFNewCbEdit(QWidget* owner) : QDialog(owner) {
    setObjectName("FNewCbEdit");
    setWindowTitle("Číslo nového bodu");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    oeCisBod = new TCisBodEdit(this);
    oeCisBod->setMaxLength(15);
    layout->addWidget(oeCisBod);
    auto* buttons = new QHBoxLayout;
    BtnPreh = new QPushButton("&Přehled", this);
    BtnPreh->setToolTip("Přehled bodů");
    // QDialog makes its push buttons auto-default, so Enter in the box would click one of them.
    // Turned off on all three, this leaves Enter to the message handled in HandleMessage.
    BtnPreh->setAutoDefault(false);
    BtnSkup = new QPushButton("S&kupina", this);
    BtnSkup->setToolTip("Nastavení skupinového čísla bodů");
    BtnSkup->setAutoDefault(false);
    BtnOK = new QPushButton("OK", this);
    BtnOK->setAutoDefault(false);
    buttons->addWidget(BtnPreh);
    buttons->addWidget(BtnSkup);
    buttons->addWidget(BtnOK);
    layout->addLayout(buttons);
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    oeCisBod->Tag = FReceiver; // Enter presses "OK"

    connect(BtnOK, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(oeCisBod, &QLineEdit::textChanged, this, [this] { Colour(); });
    connect(BtnPreh, &QPushButton::clicked, this, [this] {
        if (FSezObj)
            FSezObj->ShowSezPreh(this, true, false);
    });
    connect(BtnSkup, &QPushButton::clicked, this, [this] {
        if (!FSezObj)
            return;
        EditSkcSez(FSezObj, BtnSkup);
        oeCisBod->setFocus();
    });
}

// The registered handler captures this, so it has to be gone before the dialog is.
TFNewCbEdit::~TFNewCbEdit() {
    MessageBus().Unregister(FReceiver);
}

void TFNewCbEdit::SetGDS(TGDSource* Value) {
    FGDS = Value;
    FSezObj = SeznamZdroje(Value);
    // Stays 0 for a source that is not a work drawing.
    wPredcisliHdr = 0;
    if (auto* g = dynamic_cast<TGdsPoly*>(Value); FSezObj && g)
        wPredcisliHdr = g->Repos()->PredcisliHdr();
    if (!FSezObj) {
        FGDS = nullptr;
        // Ends in done, which finds JeNewCb false and gives Rejected. NovyCisloBodu recognises
        // this case by the null FSezObj.
        reject();
        return;
    }
    InitCisBodEdit(*FSezObj, *oeCisBod, FReceiver, FSezObj->TiskCisBod(FSezObj->NovCb()));
    Colour();
}

void TFNewCbEdit::SetPos(const QPoint& at) {
    TQtPlacementTarget target(this);
    PlaceFormOnMonitor(target, {at.x(), at.y()});
}

void TFNewCbEdit::Colour() {
    if (FSezObj)
        OznacCiziCislo(*FSezObj, *oeCisBod, wPredcisliHdr);
}

void TFNewCbEdit::ShowCb(const TCisloBoduKM& cb) {
    oeCisBod->setText(QString::fromStdString(FSezObj->TiskCisBod(cb)));
    Colour();
}

void TFNewCbEdit::OkClick() {
    if (!FSezObj)
        return;
    const int32_t rc = FSezObj->CisBodValid(oeCisBod, NewCb);
    if (rc == -1) { // only a group was typed: its point 1
        FSezObj->SetVcbKM_1(NewCb);
        ShowCb(NewCb);
        MessageBus().PostToAllForms(GDM_SEZSKUPINA, 0, FSezObj);
        oeCisBod->setFocus();
        return;
    }
    if (rc != 0) {
        oeCisBod->setFocus();
        return;
    }
    const TCisloBoduKM proposed = FSezObj->NovCb();
    ShowCb(NewCb);
    // A number other than the proposal passes even when a point already has it, because done moves
    // on to a free one. The unchanged proposal passes only while no point has it; otherwise the
    // dialog stays open.
    if (!(NewCb == proposed) || FSezObj->FindBod(NewCb) < 0) {
        JeNewCb = true;
        accept();
    }
}

// An accepted number becomes the next new one, advanced past the used ones, its group the current one.
void TFNewCbEdit::done(int r) {
    // The argument r is overwritten in both branches: only JeNewCb decides, whichever way the
    // dialog is closed.
    if (JeNewCb && FSezObj) {
        r = Accepted;
        SkcDalsiVolne(*FSezObj, NewCb);
        if (FSezObj->Predcisli(NewCb) != FSezObj->Predcisli(FSezObj->Cb4SkupKM())) {
            // Only noted here; NovyCisloBodu tells the other forms once the dialog has closed.
            ZmenaSK = true;
            TCisloBoduKM group = NewCb;
            FSezObj->SetVcbKM_1(group);
            FSezObj->SetCb4Skup(FSezObj->SezTyp() == ss_qy15 ? CisloBoduMNaK(group.c15()) : group.c12());
        }
        FSezObj->SetNovCb(NewCb);
        if (auto* g = dynamic_cast<TGdsPoly*>(FGDS); g && g->Repos())
            g->Repos()->DefLyxParMX.NahCbD = FSezObj->NovCbD;
    } else {
        r = Rejected;
    }
    QDialog::done(r);
}

void TFNewCbEdit::showEvent(QShowEvent* e) {
    JeNewCb = false;
    if (FSezObj)
        oeCisBod->setMaxLength(FSezObj->CbMaxLength());
    QDialog::showEvent(e);
    raise();
    activateWindow();
}

void TFNewCbEdit::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_NEWCBOK:
    case GDM_SEZCBENTER:
        OkClick();
        break;
    case GDM_SEZSKUPINA:
        // Another form changed the current group: its first free point. The notices of a group typed
        // here find the box in that group already and change nothing.
        if (isVisible() && FSezObj) {
            TCisloBoduKM shown;
            const bool parsed = FSezObj->StrToCb(shown, oeCisBod->Text(), true) == 0;
            if (parsed && FSezObj->Predcisli(shown) == FSezObj->Predcisli(FSezObj->Cb4SkupKM()))
                break;
            ShowCb(SkcPrvniVolne(*FSezObj));
            // Confirms the new text at once, so a group changed elsewhere can close this dialog
            // with that group's first free number.
            OkClick();
        }
        break;
    default:
        break;
    }
}

bool NovyCisloBodu(TGDSource* source, const QPoint& at) {
    TFNewCbEdit dlg(QApplication::activeWindow());
    dlg.SetGDS(source);
    if (!dlg.FSezObj)
        return false;
    dlg.SetPos(at);
    if (ExecDialog(dlg) != QDialog::Accepted)
        return false;
    if (dlg.ZmenaSK) {
        SendToAllForms(GDM_SEZSKUPINA, 0, dlg.FSezObj);
        platform::PumpEvents();
        platform::PumpEvents();
        // The pump may have closed the drawing or given it another list meanwhile.
        const TMainPom* pom = MainPomPtr();
        // The order matters: the source is looked up in the database before it is asked for its
        // list, and dlg.FSezObj is only compared, not used, until both are known to be still in
        // place.
        if (!pom || !pom->GDB || pom->GDB->IndexOf(source) < 0 || SeznamZdroje(source) != dlg.FSezObj)
            return false;
    }
    // done has set this number already; setting it again makes it hold whatever the receivers of
    // the broadcast did to the list.
    dlg.FSezObj->SetNovCb(dlg.NewCb);
    return true;
}

} // namespace tarvo
