#include "geomplan/qt/ExpVfkBonity.h"

#include "display/ChybyKrok.h"
#include "display/DGBroker.h" // TPassHold
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/qt/QtForms.h" // ReadWindowPlacement, WriteWindowPlacement
#include "geomplan/ExpVfkBonity.h"
#include "platform/Exception.h"
#include "geomplan/qt/KmdParam.h" // ZpravaGp
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"   // GDM_ENDCMD, GDM_REDRAWALL
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr int64_t CmdExpVfkBonity = 262;
constexpr uint32_t BON_PRIPRAV = 3124; // posted to itself when shown
constexpr const char* BonStorage = "FExpVfkBonity\\";

void ZpracujBon() {
    platform::MessageBus().processPendingMessages();
}

} // namespace

TFExpVfkBonity::TFExpVfkBonity() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FExpVfkBonity");
    setWindowTitle(QString::fromUtf8("Elementy pro export"));
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    TbExportNVF = bar->addAction(QString::fromUtf8("Export NVF"));
    TbExportNVF->setEnabled(false);
    cbxUTF8 = new QCheckBox("UTF-8", bar);
    // The offices read UTF-8 from 14 April 2022.
    cbxUTF8->setChecked(QDateTime::currentDateTime() > QDateTime(QDate(2022, 4, 14), QTime(0, 0)));
    bar->addWidget(cbxUTF8);
    lay->addWidget(bar);
    PanErr = new QLabel(QString::fromUtf8("Pracuji ..."), this);
    lay->addWidget(PanErr);
    connect(TbExportNVF, &QAction::triggered, this, [this] { ExportNVF(); });
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) {
        if (m.Msg == BON_PRIPRAV)
            PripravBon();
    });
    ReadWindowPlacement(*this, BonStorage, {fpLocation});
}

TFExpVfkBonity::~TFExpVfkBonity() {
    platform::TMessageBus& bus = platform::MessageBus();
    bus.Unregister(FReceiver);
    if (bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_ENDCMD, 0, CmdExpVfkBonity);
}

void TFExpVfkBonity::SetGDS(TGdsPoly* drawing) {
    if (drawing == FGds)
        return;
    FGds = drawing;
    Bon = drawing && drawing->Repos() ? std::make_unique<TExpVfkBonity>(*drawing) : nullptr;
}

void TFExpVfkBonity::ReleaseGds(TGdsPoly* drawing) {
    if (!drawing || drawing != FGds)
        return;
    FGds = nullptr;
    // The export holds the drawing's work database: it goes with the drawing, once the work that may have
    // pumped this message in has returned.
    if (FBezi)
        return;
    Bon.reset();
    close();
}

bool TFExpVfkBonity::Vazano() const {
    return FGds && !FGds->Leaving();
}

bool TFExpVfkBonity::Dokonceno() {
    FBezi = false;
    if (Vazano())
        return true;
    Bon.reset();
    close();
    return false;
}

void TFExpVfkBonity::Show() {
    show();
    raise();
    platform::MessageBus().Post(FReceiver, BON_PRIPRAV, 0, 0);
}

void TFExpVfkBonity::PisPocetBon() {
    if (Bon)
        setWindowTitle(QString::fromStdString(Bon->Popis()));
    ZpracujBon();
    if (!Vazano())
        throw platform::Exception("Výkres byl zavřen"); // the drawing went while its messages were taken
}

void TFExpVfkBonity::PripravBon() {
    TbExportNVF->setEnabled(false);
    if (!Bon || !Vazano())
        return;
    // The drawing closed while the preparation takes messages is freed once it has returned.
    const TPassHold<TGDSource> drzi(*FGds);
    FBezi = true;
    try {
        Priprav();
    } catch (const std::exception& e) {
        // From the message loop nothing may escape: a damaged support file or a failing store is told.
        if (Dokonceno())
            ZpravaGp(e.what());
        close();
        return;
    }
    Dokonceno();
}

void TFExpVfkBonity::Priprav() {
    const THourGlass cekej;
    const int32_t r = Bon->Aktivuj();
    if (r > 0) {
        platform::Beep();
        ZpravaGp(r == 9999 ? std::string("Není připojena databáze ISKN") : TExpVfkBonity::ChybiSoubor(r));
        close();
        return;
    }
    Bon->ZrusVyberBon();
    PisPocetBon();
    PanErr->setText(QString::fromUtf8("Výběr kresby"));
    Bon->OznacBon([this] { PisPocetBon(); });
    TbExportNVF->setEnabled(Bon->LzeExportovat());
    PisPocetBon();
    Bon->PlochyBon();
    PanErr->setText(QString::fromUtf8("Elementy pro export"));
    PisPocetBon();
    if (Bon->VyberOznacene() > 0) {
        platform::TMessageBus& bus = platform::MessageBus();
        if (bus.MainWindow())
            bus.Send(bus.MainWindow(), GDM_REDRAWALL, 0, 0);
    }
    PisPocetBon();
}

void TFExpVfkBonity::ExportNVF() {
    TWorkGdsDialogs* d = WorkGdsPorts().Dialogs;
    if (!Bon || !Vazano() || !d)
        return;
    TSaveFileDlg dlg;
    dlg.Title = "VFK pro pozemkové úpravy";
    dlg.Filter = "VFK|*.VFK";
    dlg.DefaultExt = "VFK";
    dlg.FileName = TExpVfkBonity::NavrhJmena(FGds->SourceName());
    if (!d->SaveFile(dlg) || !Bon || !Vazano())
        return; // cancelled, or the drawing went meanwhile
    TbExportNVF->setEnabled(false);
    const TPassHold<TGDSource> drzi(*FGds);
    FBezi = true;
    try {
        const THourGlass cekej;
        Bon->Export(dlg.FileName, cbxUTF8->isChecked());
    } catch (const std::exception& e) {
        if (Dokonceno())
            ZpravaGp(e.what());
        return;
    }
    if (Dokonceno())
        close();
}

void TFExpVfkBonity::closeEvent(QCloseEvent* e) {
    WriteWindowPlacement(*this, BonStorage);
    QWidget::closeEvent(e);
    // Work under way (it pumps the bus, which may have delivered this close) frees the export itself on return.
    if (!FBezi)
        Bon.reset();
    FGds = nullptr;
    TChybyKrok::NicNaMape();
    WorkFreeWindowOnce(FFreeing, TWinClass::TFExpVfkBonity);
}

} // namespace tarvo
