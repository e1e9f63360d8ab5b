#include "areas/qt/PorovQYDVfk.h"

#include "display/DisplayMsg.h" // GDM_POINTAT
#include "foundation/DSysUtil_Select.h"
#include "platform/Messages.h"
#include "shell/ShellContext.h" // ShellWindows
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace tarvo {

TFPorovQYDVfk::TFPorovQYDVfk() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FPorovQYDVfk");
    setWindowTitle(QString::fromUtf8("Porovnání kresby z VFK"));
    auto* lay = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setUniformItemSizes(true);
    lay->addWidget(Label1);
    lay->addWidget(Label2);
    lay->addWidget(ListBox1);
    lay->addWidget(Label3);
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) { Vyber(row); });
}

TFPorovQYDVfk::~TFPorovQYDVfk() = default;

void TFPorovQYDVfk::ReleaseGds(TGdsPoly* drawing) {
    if (drawing && (drawing == Vyk0 || drawing == Vyk1))
        close();
}

void TFPorovQYDVfk::SetVyk(TGdsPoly* vyk0, TGdsPoly* vyk1) {
    Vyk0 = vyk0;
    Vyk1 = vyk1;
}

void TFPorovQYDVfk::Napln() {
    VykA = Vyk1;
    VykB = Vyk0;
    if (!VykA || !VykB || !VykA->Repos() || !VykB->Repos())
        return;
    FPorov.Napln(*VykA->Repos(), VykA->SourceName(), *VykB->Repos(), VykB->SourceName());
}

void TFPorovQYDVfk::NeniVeDruhem() {
    FPorov.NeniVeDruhem();
    ListBox1->setUpdatesEnabled(false);
    ListBox1->clear();
    for (const TElVfkIdent& r : FPorov.Rozdily())
        ListBox1->addItem(QString::fromStdString(TPorovQydVfk::Radek(r)));
    ListBox1->setUpdatesEnabled(true);
    Label3->setText(QString::fromStdString(FPorov.Popis()));
}

void TFPorovQYDVfk::Show() {
    Label1->setText(QString::fromStdString("0:" + (VykA ? VykA->SourceName() : std::string())));
    Label2->setText(QString::fromStdString("1:" + (VykB ? VykB->SourceName() : std::string())));
    show();
    raise();
}

void TFPorovQYDVfk::Vyber(int32_t i) {
    if (i < 0 || i >= int32_t(FPorov.Rozdily().size()))
        return;
    const TElVfkIdent& r = FPorov.Rozdily()[size_t(i)];
    TGdsPoly* vyk = r.VykN == 1 ? VykB : VykA;
    TAbstractRepos* repos = vyk ? vyk->Repos() : nullptr;
    if (!repos || !repos->GotoObj_(repos->wSt, r.ElInd))
        return;
    TObjSelect selo;
    selo.Source = vyk->GdsHandle();
    selo.Data.IDO4 = r.ElInd;
    repos->wSt.ActObj->DeFBod0(selo.Data.P[0]);
    selo.Data.KK = {8, 0};
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Send(bus.MainWindow(), GDM_POINTAT, 0, selo);
}

void TFPorovQYDVfk::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    Vyk0 = Vyk1 = VykA = VykB = nullptr;
    ShellWindows().FreeWindow(TWinClass::TFPorovQYDVfk);
}

} // namespace tarvo
