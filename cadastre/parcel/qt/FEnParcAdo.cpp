/*
 * Shows the current parcel of a VFK data module on tabs, one for the parcel and one for each of
 * its parts, and follows the module through two hooks. NewAdoParcInfo sets FDsPARData, which works
 * while the window is hidden as well; showEvent sets FDsPARData1 and hideEvent takes it back. Both
 * lead to OnChangeParc, where Data reads the module and the pages take over its results. The hooks
 * hold a bare pointer to the window, so Free has to clear them before the deferred deletion.
 */
#include "cadastre/parcel/qt/FEnParcAdo.h"

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "cadastre/parcel/qt/FrDb2Edi.h"
#include "cadastre/parcel/qt/FrEnParcA.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"
#include "platform/IniFile.h"
#include "platform/qtprint/PrintText.h"

#include <QAction>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo {

TFJpvParcel::TFJpvParcel(QWidget* parent) : QDialog(parent) {
    setWindowTitle("JPV");
    auto* layout = new QVBoxLayout(this);
    FFrame = new TFrDb2Edit(this);
    layout->addWidget(FFrame);
    resize(600, 300);
}

void TFJpvParcel::SetDataSet(platform::TDataSet* ds) {
    FFrame->SetDataSet(ds, "", true);
}

void TFJpvParcel::Refresh() {
    FFrame->Refresh();
}

// All pages are created here once; a change of parcel only refills them and switches their tabs on
// or off. Both JPV actions stay disabled until OnChangeParc has read a parcel.
TFEnParcAdo::TFEnParcAdo(QWidget* parent) : QDialog(parent), OpenPrinter(platform::OpenPrinterTextFile) {
    setWindowTitle(QString::fromUtf8("Informace o parcele"));
    auto* layout = new QVBoxLayout(this);
    ToolBar = new QToolBar(this);
    fnCopyPrn = ToolBar->addAction(QString::fromUtf8("&Opis"), this, [this] { CopyPrn(); });
    fnEnToClip = ToolBar->addAction(QString::fromUtf8("&Schránka"), this, [this] { EnToClip(); });
    fnPrintEn = ToolBar->addAction(QString::fromUtf8("&Tisk"), this, [this] { PrintEn(); });
    fnJPVPro = ToolBar->addAction(QString::fromUtf8("JPV pro PAR"), this, [this] { JpvPro(); });
    fnJpvK = ToolBar->addAction(QString::fromUtf8("JPV k PAR"), this, [this] { JpvK(); });
    fnJPVPro->setEnabled(false);
    fnJpvK->setEnabled(false);
    layout->addWidget(ToolBar);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    for (int i = 0; i < TEnParcAdo::PageCount; ++i) {
        PaI[i] = new TFrKnParcA(PageControl1);
        PageControl1->addTab(PaI[i], i == 0 ? QString::fromUtf8("Parcela") : QString::fromUtf8("Díl %1").arg(i));
        PageControl1->setTabVisible(i, i == 0);
    }
    PaI[0]->SetListBoxMinHeight(30);
    layout->addWidget(PageControl1, 1);
    // Children of this window, so they are destroyed with it; they stay hidden until their action
    // opens them.
    FJpvPro = new TFJpvParcel(this);
    FJpvK = new TFJpvParcel(this);
    resize(560, 620);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), ParcPlacementSection, {fpState, fpSize, fpLocation});
    }
}

TFEnParcAdo::~TFEnParcAdo() {
    FDestroying = true;
    // FDM1 is null after Free, and then the module, which may be gone by now, is not touched.
    if (FDM1)
        FDM1->FDsPARData1 = nullptr;
}

// With FDM1 null, the hide event and the destructor that follow later leave the module alone.
void TFEnParcAdo::Free() {
    if (FDM1) {
        FDM1->FDsPARData = nullptr;
        FDM1->FDsPARData1 = nullptr;
        FDM1 = nullptr;
    }
    deleteLater();
}

// Takes the visible-window hook off the module being left; the new one gets it at the next
// showEvent.
void TFEnParcAdo::SetDM1(TDmKnAdo* dm) {
    if (FDM1 && FDM1 != dm)
        FDM1->FDsPARData1 = nullptr;
    FDM1 = dm;
}

void TFEnParcAdo::OnChangeParc() {
    if (!FDM1)
        return;
    Data.OnChangeParc(*FDM1);
    setWindowTitle(QStr(Data.Caption));
    // Goes back to the parcel's page before any tab is hidden: the new parcel may lack the part
    // shown so far, and hiding the current tab would let the tab widget choose another.
    PageControl1->setCurrentIndex(0);
    for (int i = 0; i < TEnParcAdo::PageCount; ++i) {
        PaI[i]->Data = Data.PaI[i];
        PaI[i]->ShowData();
        PageControl1->setTabVisible(i, Data.PageVisible[i]);
    }
    fnJPVPro->setEnabled(Data.JpvProEnabled);
    fnJpvK->setEnabled(Data.JpvKEnabled);
    // A hidden list window needs no refresh, because ShowJpv gives it the dataset and the caption
    // when it opens.
    if (FJpvPro->isVisible()) {
        FJpvPro->setWindowTitle(QStr(Data.JpvProCaption()));
        FJpvPro->Refresh();
    }
    if (FJpvK->isVisible()) {
        FJpvK->setWindowTitle(QStr(Data.JpvKCaption()));
        FJpvK->Refresh();
    }
    if (isVisible())
        update();
}

bool TFEnParcAdo::Opis0(std::string& s) {
    // The description depends on the open page, so it is passed on before each line; an index of
    // -1 counts as page 0.
    Data.ActivePage = std::max(PageControl1->currentIndex(), 0);
    return Data.Opis0(s);
}

// Resets the position for each output; the function returned holds this window and must not
// outlive it.
TOpisLine TFEnParcAdo::Lines() {
    Data.RadOpis = 0;
    return [this](std::string& s) { return Opis0(s); };
}

void TFEnParcAdo::CopyPrn() {
    OpisToPrn(Lines(), ParcProtocol(AddPrn), true);
}

void TFEnParcAdo::EnToClip() {
    OpisToClipboard(Lines(), true);
}

void TFEnParcAdo::PrintEn() {
    OpisPrint(this, Lines(), OpenPrinter, true);
}

// Also serves a window that is already open: it gets the dataset and caption again and stays
// shown.
void TFEnParcAdo::ShowJpv(TFJpvParcel* w, platform::TDataSet& ds, const std::string& caption) {
    w->SetDataSet(&ds);
    w->setWindowTitle(QStr(caption));
    w->show();
}

void TFEnParcAdo::JpvPro() {
    if (FDM1)
        ShowJpv(FJpvPro, FDM1->QJpvParPro, Data.JpvProCaption());
}

void TFEnParcAdo::JpvK() {
    if (FDM1)
        ShowJpv(FJpvK, FDM1->QJpvParK, Data.JpvKCaption());
}

void TFEnParcAdo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!FDM1)
        return;
    // The hook reports later changes only, so the parcel current now is fetched by the direct call
    // after it.
    FDM1->FDsPARData1 = [this](platform::TDbDataSet&) { OnChangeParc(); };
    OnChangeParc();
}

void TFEnParcAdo::hideEvent(QHideEvent* event) {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, ParcPlacementSection);
        f.UpdateFile();
    }
    // The list windows are top-level windows and would stay on screen without their parent, so
    // they are hidden here explicitly.
    if (!FDestroying) {
        FJpvPro->hide();
        FJpvK->hide();
        if (FDM1)
            FDM1->FDsPARData1 = nullptr;
    }
    QDialog::hideEvent(event);
}

// The link keeps its data module; the window gets only a plain pointer, so it has to be let go
// through Free before the module goes. The link must already have its module, since the hook is
// set on it here.
TGdsDbForm* NewAdoParcInfo(TAdoEnLink& link) {
    auto* w = new TFEnParcAdo(TQtPlacementTarget::MainForm());
    TDmKnAdo* dm = link.DM1.get();
    w->SetDM1(dm);
    // Hidden, it still follows the parcel, so that it shows the current one when opened.
    dm->FDsPARData = [w](platform::TDbDataSet&) { w->OnChangeParc(); };
    return w;
}

} // namespace tarvo
