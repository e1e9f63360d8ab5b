/*
 * Compares a drawing's point list with its database through a TQydTestSezMdb engine and shows the
 * resulting rows in a read-only table. SetGDS binds a drawing and builds the engine on its store,
 * TestMdb runs the engine and fills the table, and a double click passes the row's database point
 * to the map. While the engine runs, FBezi turns a close or a new drawing into a request that
 * Dobehl carries out afterwards. Closing drops the engine and gives the window back to
 * ShellWindows.
 */
#include "areas/qt/QydTestSezMdb.h"

#include "display/DisplayMsg.h"        // GDM_POINTAT
#include "foundation/DSysUtil_Forms.h" // fpState
#include "foundation/qt/QtForms.h"     // ReadWindowPlacement
#include "platform/Messages.h"
#include "pointlists/SezObj0.h" // SezBodKZobrazeni, GDM_MARKPOINT
#include "shell/ShellContext.h" // ShellWindows
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* Storage = "FQydTestSezMdb\\";
constexpr int64_t CmdSezTestMdb = 260;

} // namespace

TFQydTestSezMdb::TFQydTestSezMdb() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FQydTestSezMdb");
    setWindowTitle(QString::fromUtf8("Porovnání  bodů s MDB"));
    auto* lay = new QVBoxLayout(this);
    SMDBGrid1 = new QTableWidget(this);
    SMDBGrid1->setColumnCount(8);
    SMDBGrid1->setHorizontalHeaderLabels(
        {"CISLO_BODU", "Y_OBR", "X_OBR", "KK_O", "Y_POL", "X_POL", "KK_P", "ROZDIL"});
    SMDBGrid1->verticalHeader()->hide();
    SMDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SMDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    SMDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(SMDBGrid1);
    auto* tlacitka = new QHBoxLayout;
    BitBtn2 = new QPushButton(QString::fromUtf8("Zavřít"), this);
    tlacitka->addStretch();
    tlacitka->addWidget(BitBtn2);
    lay->addLayout(tlacitka);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
    connect(SMDBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row) { OznacRadek(row); });
    ReadWindowPlacement(*this, Storage, {fpState, fpLocation});
}

TFQydTestSezMdb::~TFQydTestSezMdb() = default;

void TFQydTestSezMdb::SetGDS(TGdsPoly* drawing) {
    // Replacing FTest now would destroy the engine whose TestMdb is still on the stack. FCeka is
    // kept apart from the pointer because the waiting drawing may be null.
    if (FBezi) {
        FCekaGds = drawing;
        FCeka = true;
        return;
    }
    FGds = drawing;
    // A null drawing, or one without a store, leaves FTest empty, and TestMdb and OznacRadek then
    // do nothing.
    FTest.reset();
    if (TAbstractRepos* r = drawing ? drawing->Repos() : nullptr)
        FTest = std::make_unique<TQydTestSezMdb>(*r);
}

void TFQydTestSezMdb::ReleaseGds(TGdsPoly* drawing) {
    if (drawing == FGds)
        close();
}

void TFQydTestSezMdb::TestMdb(bool Zobraz) {
    if (!FTest || FBezi)
        return;
    // Its progress lets events through: a close or another drawing waits until the comparison returns.
    FBezi = true;
    try {
        FTest->TestMdb();
    } catch (...) {
        // FBezi must be cleared on failure too, or the window would go on refusing to close.
        Dobehl();
        throw;
    }
    if (Dobehl())
        return;
    const std::vector<TSezMdbRadek>& radky = FTest->Radky();
    SMDBGrid1->setUpdatesEnabled(false);
    SMDBGrid1->setRowCount(int(radky.size()));
    for (size_t i = 0; i < radky.size(); ++i) {
        const TSezMdbRadek& r = radky[i];
        // The order must match the eight column headers set in the constructor.
        const std::string* pole[] = {&r.CISLO_BODU, &r.Y_OBR, &r.X_OBR, &r.KK_O,
                                     &r.Y_POL,      &r.X_POL, &r.KK_P,  &r.ROZDIL};
        for (int c = 0; c < 8; ++c)
            SMDBGrid1->setItem(int(i), c, new QTableWidgetItem(QString::fromStdString(*pole[c])));
    }
    SMDBGrid1->setUpdatesEnabled(true);
    setWindowTitle(QString::fromStdString(FTest->Caption()));
    if (Zobraz)
        Show();
}

bool TFQydTestSezMdb::Dobehl() {
    // Cleared first, because SetGDS and close() below test it and would only put the request off
    // again.
    FBezi = false;
    // Kept before the flag is cleared: SetGDS may already have built a new engine, so FTest alone
    // would not show that the finished rows belong to the former drawing.
    const bool jiny = FCeka;
    if (FCeka) {
        FCeka = false;
        SetGDS(FCekaGds);
    }
    if (FZavrit) {
        FZavrit = false;
        close();
    }
    return jiny || !FTest;
}

void TFQydTestSezMdb::Show() {
    show();
    raise();
}

void TFQydTestSezMdb::OznacRadek(int32_t Row) {
    // The row number indexes Radky directly, so the table has to keep the engine's order.
    if (!FTest || !FGds || !FGds->Repos() || Row < 0 || Row >= int32_t(FTest->Radky().size()))
        return;
    TAbstractRepos& r = *FGds->Repos();
    const TVfkSezRecN& m = FTest->BodMdb(FTest->Radky()[size_t(Row)].index);
    TObjSelect o;
    o.Source = r.XSezObj && r.XSezObj->SezGds() ? r.XSezObj->SezGds()->GdsHandle() : 0;
    o.Data.SetCbN(m.cbN);
    o.Data.P[0] = r.TrObj->LP_DP(m.XYL);
    // An undefined Y marks the whole second position as missing, and the marker must not go
    // through the coordinate conversion.
    o.Data.P[1] = m.XYLpol.Y == UndefCoordL ? UndefDPoint : r.TrObj->LP_DP(m.XYLpol);
    o.Data.KK = m.KK;
    SezBodKZobrazeni() = o;
    platform::MessageBus().PostToAllForms(GDM_MARKPOINT, 1);
}

void TFQydTestSezMdb::closeEvent(QCloseEvent* e) {
    if (FBezi) {
        FZavrit = true;
        e->ignore();
        return;
    }
    WriteWindowPlacement(*this, Storage);
    QWidget::closeEvent(e);
    FGds = nullptr;
    FTest.reset();
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow()) {
        bus.Send(bus.MainWindow(), GDM_ENDCMD, 1, CmdSezTestMdb);
        bus.Post(bus.MainWindow(), GDM_POINTAT, 0, int64_t{0}); // the point mark removed
    }
    // Comes last, since nothing here may use the window once it is handed over for freeing.
    ShellWindows().FreeWindow(TWinClass::TFQydTestSezMdb);
}

} // namespace tarvo
