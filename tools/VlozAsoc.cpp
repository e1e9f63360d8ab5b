/*
 * Shows the state of a text-to-line association and sends the user's decision back as a command
 * event. Events reach the Asoc member through CmdEvent, and when it reports a change, ShowAsoc
 * copies its texts and button visibility into the window. The buttons do not act on Asoc directly:
 * they register an accept or finish with the broker, as if it came from the map. The constructor
 * switches the snap mode and closing the window restores it.
 */
#include "tools/VlozAsoc.h"

#include "display/DGBroker.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/MainPomPort.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* AsocStorage = "FVlozAsoc";

// A confirm or finish as the map would report it, for the broker to hand to the running command.
void FeedAsoc(uint16_t code) {
    // Without a main object or a broker the click has no effect.
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB)
        pom->GDB->RegisterMessage(code, 0, 0, {}, platform::mbLeft, {}, nullptr, 0);
}

} // namespace

TFVlozAsoc::TFVlozAsoc() : TFVlozXXX_(0) {
    setObjectName("FVlozAsoc");
    setWindowTitle(QString::fromUtf8("Propojení popisu a kresby"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto row = [&](int r, const char* caption, QLabel*& value, const char* name) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        value = new QLabel(this);
        value->setObjectName(name);
        grid->addWidget(value, r, 1);
    };
    row(0, "Text: ", LabText, "LabText");
    row(1, "Linie: ", LabLine, "LabLine");
    row(2, "ID propojení=", LabAsoc, "LabAsoc");
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BtnOK->setObjectName("BtnOK");
    BtnStorno = new QPushButton("Storno", this);
    BtnStorno->setObjectName("BtnStorno");
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnStorno);
    layout->addLayout(buttons);
    // Both stay hidden until ShowAsoc finds OkVisible or StornoVisible set.
    BtnOK->hide();
    BtnStorno->hide();
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] { BtnStornoClick(); });
    Asoc.Changed = [this] { ShowAsoc(); };
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, AsocStorage, {fpLocation});
    }
    // SetSnap hands back the mode it replaces, which closeEvent needs for restoring it.
    OldSnap = MainPomPort().SetSnap(1);
}

TFVlozAsoc::~TFVlozAsoc() {
    // The callback captures this window. Asoc is destroyed after this body has run, so a change
    // reported then would reach a half-destroyed object.
    Asoc.Changed = nullptr;
}

void TFVlozAsoc::SetGDS(TGdsPoly* Value) {
    TFVlozXXX_::SetGDS(Value);
    Asoc.SetGDS(Value);
}

void TFVlozAsoc::CmdEvent(TEventRec& e) {
    if (FGDS)
        Asoc.VlozAsoc(e);
}

void TFVlozAsoc::BtnOKClick() {
    FeedAsoc(GDM_ACCEPT);
}

void TFVlozAsoc::BtnStornoClick() {
    // The status is cleared before the finish is registered, so the broker takes the finish with
    // status 0.
    if (TMainPom* pom = MainPomPtr(); pom && pom->GDB)
        pom->GDB->Status = 0;
    FeedAsoc(GDM_FINISH);
}

void TFVlozAsoc::FormShow() {
    Asoc.Reset();
}

void TFVlozAsoc::ShowAsoc() {
    LabText->setText(QString::fromStdString(Asoc.LabText));
    LabLine->setText(QString::fromStdString(Asoc.LabLine));
    LabAsoc->setText(QString::fromStdString(Asoc.LabAsoc));
    BtnOK->setVisible(Asoc.OkVisible);
    BtnStorno->setVisible(Asoc.StornoVisible);
    // Texts and visible buttons vary, so the window is refitted after each change.
    adjustSize();
}

void TFVlozAsoc::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    MainPomPort().SetSnap(OldSnap);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        // The file is loaded and then written back whole, which keeps the sections of other
        // windows.
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, AsocStorage);
        f.UpdateFile();
    }
    MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{MainPomPort().Cmd});
    if (FGDS)
        FGDS->HledETyp = {};
}

} // namespace tarvo
