#include "tools/BodvPlose.h"

#include "cadastre/area/PomPloska.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "pointlists/SezObj0.h" // DesMist
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "tools/ToolWidgets.h"   // VyberTypPloch
#include "tools/VlozLine_Tool.h" // LeftPress, StillOpen
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QMoveEvent>
#include <QPushButton>
#include <QTableWidget>

namespace tarvo {

using platform::Format;
using platform::MessageBus;

namespace {
} // namespace

TFBodvPlose::TFBodvPlose() {
    setObjectName("FBodvPlose");
    setWindowTitle("Bod v ploše");
    auto* grid = new QGridLayout(this);
    BtnTypPloch = new QPushButton("Typ ploch", this);
    CBxVnitro = new QCheckBox("Vnitřní plochy", this);
    Lst1 = new QTableWidget(0, 4, this);
    Lst1->setHorizontalHeaderLabels({"N", "Číslo", "Y", "X"});
    Lst1->verticalHeader()->hide();
    Lst1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OkBtn = new QPushButton("OK", this);
    StornoBtn = new QPushButton("Storno", this);
    grid->addWidget(BtnTypPloch, 0, 0);
    grid->addWidget(CBxVnitro, 0, 1);
    grid->addWidget(Lst1, 1, 0, 1, 2);
    grid->addWidget(OkBtn, 2, 0);
    grid->addWidget(StornoBtn, 2, 1);
    OkBtn->setEnabled(false);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(StornoBtn, &QPushButton::clicked, this, [this] {
        FStat = 0;
        MainPom().aC.Stat = 0;
        hide();
    });
    connect(BtnTypPloch, &QPushButton::clicked, this, [this] { TypPlochClick(); });
}

TFBodvPlose::~TFBodvPlose() {
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
    DropCopy();
}

void TFBodvPlose::SetGDS(TGdsPoly* g) {
    if (g == FGDS)
        return;
    DropCopy();
    FGDS = g;
    FShown = false;
}

void TFBodvPlose::DropCopy() {
    if (DelenyObj && StillOpen(FGDS))
        FGDS->DelPomObj(DelenyObj);
    DelenyObj = nullptr;
}

void TFBodvPlose::Dej_Plochu(TEventRec& e) {
    if (e.ev != GDM_MOUSEDOWN || !LeftPress(e) || !FGDS || !FGDS->Repos())
        return;
    if (e.evShift.Contains(platform::ssShift) || e.evShift.Contains(platform::ssAlt))
        return;
    Lst1->setRowCount(0);
    TDPoint p = e.evP;
    double pl = 0;
    if (FGDS->PlochaToEdObj(p, CBxVnitro->isChecked(), pl) && FGDS->Repos()->EdObj)
        Nalezeno();
    else
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

// The area under edit becomes the temporary copy the grid lists; the edit itself is cancelled.
void TFBodvPlose::Nalezeno() {
    TAbstractRepos& r = *FGDS->Repos();
    DropCopy();
    TElemObj& ed = *r.EdObj;
    ed.ComputeArea();
    ed.DeFBod0(DefBPl);
    auto copy = ed.CopyToNew();
    copy->ElStat |= esNoPost;
    copy->dh().PenC = WorkGdsCtx().BarvaPlochy;
    PocDirek = TypeCode(ed.TypEl()) == 123 ? std::max(0, int32_t(ed.Rings().size()) - 1) : 0;
    const int32_t n = ed.nVertex();
    Lst1->setRowCount(n);
    for (int32_t i = 0; i < n; ++i) {
        TLyxDVert_2N d;
        ed.GetDVertN(d, i);
        const std::string cells[4] = {std::to_string(i + 1), ed.TiskCb(d.cbN), Format("%0.*f", {FDesM, d.XYD.X}),
                                      Format("%0.*f", {FDesM, d.XYD.Y})};
        for (int c = 0; c < 4; ++c)
            Lst1->setItem(i, c, new QTableWidgetItem(QString::fromStdString(cells[c])));
    }
    copy->ComputeLimits();
    DelenyObj = copy.release();
    PDelenyObj = DelenyObj;
    FGDS->AddPomObj(DelenyObj);
    FGDS->Cancel();
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
    OkBtn->setEnabled(true);
}

void TFBodvPlose::OkClick() {
    if (!DelenyObj)
        return;
    FStat = 10;
    MainPom().aC.Stat = 10;
    MessageBus().Post(OwnReceiver, GDM_PICKACTION, PickAreaForFill, 0);
    hide();
}

void TFBodvPlose::Storno() {
    if (QCoreApplication::closingDown() || !StillOpen(FGDS))
        return;
    PDelenyObj = nullptr;
    OkBtn->setEnabled(false);
    Lst1->setRowCount(0);
    MainPom().aC.Stat = 0;
    PocDirek = 0;
    DropCopy();
    FGDS->Cancel();
    FGDS->NewPolyStat(5, {});
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

void TFBodvPlose::TypPlochClick() {
    if (FGDS && VyberTypPloch(*FGDS, *BtnTypPloch, TypPloch))
        Storno();
}

void TFBodvPlose::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FStat = 0;
    if (FGDS && FGDS->Repos())
        FDesM = FGDS->Repos()->XSezObj ? FGDS->Repos()->XSezObj->DesMist : FDesM;
    if (!FShown) {
        FShown = true;
        TypPlochClick();
    } else if (FGDS && FGDS->PomPloska) {
        if (auto* f = dynamic_cast<TPomPloska*>(FGDS->PomPloska.get()))
            f->Postav();
    }
}

// Hidden without OK the area goes; after OK the opener still reads it.
void TFBodvPlose::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (FStat != 10)
        Storno();
    if (FGDS && FGDS->PomPloska)
        FGDS->PomPloska->StopPlosky();
}

// The opener follows the picker, keeping its size.
void TFBodvPlose::moveEvent(QMoveEvent* e) {
    QDialog::moveEvent(e);
    if (OwnForm && isVisible())
        OwnForm->move(OwnForm->pos() + (e->pos() - e->oldPos()));
}

} // namespace tarvo
