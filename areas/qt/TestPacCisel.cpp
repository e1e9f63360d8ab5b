/*
 * Shows the centroids of one drawing in a coloured list and finds a row by territory, group and
 * parcel number. SetGDS binds the drawing and runs Test, which reads the database parcels into
 * mmm, has TestujCentroidy judge the centroids and hands the store to FModel. CentrChanged judges
 * them again with the same mmm, without another read. The input fields lead to Pozice, which
 * selects a row, and the two buttons run their corrections on the store and then queue a new Test.
 * Closing the window frees it through ShellWindows, and the destructor posts the end of the
 * command.
 */
#include "areas/qt/TestPacCisel.h"

#include "areas/CentrInfo.h" // CentrInfoPozice
#include "areas/TestPacCisel.h"
#include "areas/qt/CentrInfo.h" // UkazCentroid
#include "areas/qt/CentrIndexModel.h"
#include "cadastre/db/AdoEnLnk.h" // TAdoEnLink
#include "cadastre/db/DmKnA.h"    // TestStavebni
#include "display/DgData_Dgx.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/PrehledKU.h"
#include "foundation/qt/QtForms.h" // ReadWindowPlacement, WriteWindowPlacement
#include "platform/Messages.h"
#include "shell/ShellContext.h" // ShellWindows
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"   // GDM_ENDCMD
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace tarvo {

namespace {

constexpr const char* TestPacStorage = "CentrTestMdb\\";
constexpr int64_t CmdTestParCis = 261;

// The background of a result 0 to 4 (0 the window's own).
QColor Barva(int vysledek) {
    // The default covers 0 and unknown results with an invalid colour, so callers test for 0
    // before they use it.
    switch (vysledek) {
    case 1:
        return QColor(0xC0, 0xDC, 0xC0);
    case 2:
        return QColor(0xFF, 0xFF, 0x00);
    case 3:
        return QColor(0xEE, 0xAA, 0xEE);
    case 4:
        return QColor(0xFF, 0x00, 0xFF);
    default:
        return {};
    }
}

} // namespace

TFTestPacCisel::TFTestPacCisel() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FTestPacCisel");
    setWindowTitle(QString::fromUtf8("Test parcelních čísel"));
    const QFont pevny = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* lay = new QGridLayout(this);
    CBxKU = new QComboBox(this);
    CBxSK = new QComboBox(this);
    edPC = new QSpinBox(this);
    edPC->setRange(0, 999999);
    lbVykres = new QLabel(QString::fromUtf8("Výkres"), this);
    lbDB = new QLabel("DB", this);
    lay->addWidget(CBxKU, 0, 0);
    lay->addWidget(CBxSK, 0, 1);
    lay->addWidget(edPC, 0, 2);
    lay->addWidget(lbVykres, 0, 3);
    lay->addWidget(lbDB, 0, 4);
    auto* hlavicka = new QLabel(QString::fromUtf8("  Katuze SK Číslo   ElInd  PAR-ID"), this);
    hlavicka->setFont(pevny);
    lay->addWidget(hlavicka, 1, 0, 1, 5);
    VListBox = new QListView(this);
    VListBox->setObjectName("VListBox");
    VListBox->setFont(pevny);
    VListBox->setUniformItemSizes(true);
    FModel = new TCentrIndexModel(
        RadekTestu,
        [](const TCentrIndex2& c, int role) -> QVariant {
            // nic1 carries the result of the test; an empty QVariant leaves the row with the
            // view's own background.
            return role == Qt::BackgroundRole && c.nic1 != 0 ? QVariant(Barva(c.nic1)) : QVariant();
        },
        this);
    VListBox->setModel(FModel);
    lay->addWidget(VListBox, 2, 0, 1, 5);
    auto* legenda = new QHBoxLayout;
    for (int v = 0; v <= 4; ++v) {
        auto* l = new QLabel(QString::number(v), this);
        if (v != 0)
            l->setStyleSheet(QString("background-color: %1").arg(Barva(v).name()));
        legenda->addWidget(l);
    }
    lay->addLayout(legenda, 3, 0, 1, 5);
    btnOdstran = new QPushButton(QString::fromUtf8("Odstraň chybné PAR-ID"), this);
    btnNastav = new QPushButton("Nastav Sk1->Sk2", this);
    btnOdstran->setEnabled(false);
    lay->addWidget(btnOdstran, 4, 0, 1, 2);
    lay->addWidget(btnNastav, 4, 2, 1, 2);
    // QComboBox::activated fires only on a choice by the user, so Test can refill the boxes
    // without setting off these handlers.
    connect(CBxKU, &QComboBox::activated, this, [this] { KuClick(); });
    connect(CBxSK, &QComboBox::activated, this, [this] {
        // valueChanged also fires for setValue, so it is blocked and Pozice is called by hand: it
        // then runs exactly once, even when the number already was 1.
        const QSignalBlocker b(edPC);
        edPC->setValue(1);
        Pozice();
    });
    connect(edPC, &QSpinBox::valueChanged, this, [this] { Pozice(); });
    connect(VListBox, &QListView::clicked, this,
            [this](const QModelIndex& i) { UkazCentroid(FGds, FModel->R, i.row()); });
    connect(btnOdstran, &QPushButton::clicked, this, [this] { OdstranChybne(); });
    connect(btnNastav, &QPushButton::clicked, this, [this] { NastavSk(); });
    ReadWindowPlacement(*this, TestPacStorage, {fpState, fpSize, fpLocation});
}

TFTestPacCisel::~TFTestPacCisel() {
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Post(bus.MainWindow(), GDM_ENDCMD, 1, CmdTestParCis);
}

void TFTestPacCisel::SetGDS(TGdsPoly* drawing) {
    // Bound before the checks, so that a later ReleaseGds recognises the drawing even when the
    // test did not run.
    FGds = drawing;
    TAbstractRepos* r = drawing ? drawing->Repos() : nullptr;
    if (!r)
        return;
    lbVykres->setToolTip(QString::fromStdString(drawing->SourceName()));
    setWindowTitle(QString::fromStdString(drawing->SourceName()));
    r->TestCentrFlag(FBezKU);
    if (r->KnDbTyp() != 3) {
        if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
            d->ShowMessage("Musí být připojena databáze MDB!!!");
        // The close waits for the event loop, because closeEvent gives the window up to FreeWindow
        // while SetGDS and its caller are still at work on it.
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    if (drawing->DgxLoaded())
        lbDB->setToolTip(QString::fromStdString(drawing->DgxObj()->Databaze()));
    // Comes before Test, which lists the territories and reads the parcels from the store as it
    // then stands.
    if (r->AdoLnk)
        r->Dopln_JineKUzDB();
    Test();
}

void TFTestPacCisel::ReleaseGds(TGdsPoly* drawing) {
    if (drawing != FGds)
        return;
    // The model lets go of the store before the drawing is given up, so the list cannot paint from
    // it afterwards.
    FModel->Nastav(nullptr);
    FGds = nullptr;
    close();
}

void TFTestPacCisel::Show() {
    show();
    raise();
}

void TFTestPacCisel::Test() {
    TAbstractRepos* r = FGds ? FGds->Repos() : nullptr;
    if (!r)
        return;
    // Kept as a member because CentrChanged judges the centroids against it again.
    mmm = r->VfkParToTestMem(0);
    const bool chybne = TestujCentroidy(*r, *mmm);
    FModel->Nastav(r);
    // The chosen territory is remembered by its text, as its index may shift in the refill; when
    // it is gone, findText gives -1 and max turns that into the first item.
    const QString ku = CBxKU->currentText();
    CBxKU->clear();
    for (const TKatuzeItem& k : r->KatuzeList)
        CBxKU->addItem(QString::fromStdString(k.Ku), uint32_t(k.Mask));
    if (CBxKU->count() > 0)
        CBxKU->setCurrentIndex(std::max(0, CBxKU->findText(ku)));
    btnOdstran->setEnabled(chybne);
    KuClick();
}

void TFTestPacCisel::CentrChanged() {
    if (!FModel->R)
        return;
    if (mmm)
        btnOdstran->setEnabled(HodnotCentroidy(*FModel->R, *mmm));
    // Setting the same store again makes the model take over the changed number of rows.
    FModel->Nastav(FModel->R);
}

void TFTestPacCisel::KuClick() {
    // Bit g of the mask stands for group g: a mask of 6 (binary 110) offers groups 1 and 2. Bit 0
    // is passed over, and with no territory chosen the mask is 0 and the box stays empty.
    const uint32_t skupiny = CBxKU->currentData().toUInt();
    {
        const QSignalBlocker b(CBxSK);
        CBxSK->clear();
        for (int g = 1; g <= 9; ++g)
            if ((skupiny >> g) & 1)
                CBxSK->addItem(QString::number(g));
        CBxSK->setCurrentIndex(CBxSK->count() > 0 ? 0 : -1);
    }
    const QSignalBlocker b(edPC);
    edPC->setValue(1);
    Pozice();
}

void TFTestPacCisel::Pozice() {
    TAbstractRepos* r = FGds ? FGds->Repos() : nullptr;
    bool ok = false;
    const int32_t ku = CBxKU->currentText().toInt(&ok);
    // Without a numeric territory, as with an empty list, the current row stays where it is.
    if (!r || !ok)
        return;
    int32_t zdp = 0, sk = 0;
    // The group shown in the box is split into the two values by which the index is searched.
    ParcTypeToZdpSkI(CBxSK->currentText().toInt(), zdp, sk);
    const int32_t i = CentrInfoPozice(*r, ku, uint8_t(zdp), uint8_t(sk), edPC->value());
    // A negative position means that there is no row to go to.
    if (i >= 0)
        VListBox->setCurrentIndex(FModel->index(i));
}

void TFTestPacCisel::OdstranChybne() {
    try {
        if (TAbstractRepos* r = FGds ? FGds->Repos() : nullptr)
            OdstranChybnePARID(*r);
    } catch (const std::exception& e) {
        if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
            d->ShowMessage(e.what());
    }
    // Queued after a failure too, since part of the removal may have been done; the rows and the
    // button then follow the real state.
    QTimer::singleShot(0, this, [this] { Test(); });
}

void TFTestPacCisel::NastavSk() {
    TAbstractRepos* r = FGds ? FGds->Repos() : nullptr;
    if (!r)
        return;
    auto* link = dynamic_cast<TAdoEnLink*>(FGds->DbLink());
    NastavSk1Sk2(
        *r,
        [link](const TNParCisRec& cc, int32_t& sk) {
            // Without this kind of database link the answer is -1 for every centroid.
            return link && link->DM1 ? link->DM1->TestStavebni(cc, sk) : -1;
        },
        PrehledKU());
    QTimer::singleShot(0, this, [this] { Test(); });
}

void TFTestPacCisel::closeEvent(QCloseEvent* e) {
    WriteWindowPlacement(*this, TestPacStorage);
    QWidget::closeEvent(e);
    // Must stay last: the placement is saved and the base class is finished with the event before
    // the window is given up.
    ShellWindows().FreeWindow(TWinClass::TFTestPacCisel);
}

} // namespace tarvo
