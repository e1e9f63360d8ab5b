/*
 * Runs the point numbering test on the bound drawing and steps through the error groups left in
 * mErr, pointing the map at their points. SetGDS builds the engine, SezTest2 runs it, and
 * ZobrazChybu moves iErr on and fills wrA, which the row methods then read. Selo, SeloS and SeloX
 * hold the group's first point, the matching list point and the highlighted element. closeEvent
 * removes the highlight, lets the engine go and ends the command.
 */
#include "areas/qt/QydTestSez.h"

#include "display/DGBroker.h"          // TPassHold
#include "display/DisplayMsg.h"        // GDM_POINTAT
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "shell/ShellContext.h" // ShellWindows
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_WorkSour.h" // WsLow
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD
#include "workdrawing/DWorkGds_Param.h"

#include <QCloseEvent>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* TestCisBodStorage = "TestCisBod\\";
constexpr int64_t CmdSezTest = 84;
const QColor SeznamBarva(Qt::yellow);

// With null the message carries a plain zero in place of a point; closeEvent sends it in that
// form.
void UkazBod(const TObjSelect* o) {
    platform::TMessageBus& bus = platform::MessageBus();
    if (!bus.MainWindow())
        return;
    if (o)
        bus.Post(bus.MainWindow(), GDM_POINTAT, 0, *o);
    else
        bus.Post(bus.MainWindow(), GDM_POINTAT, 0, int64_t{0});
}

} // namespace

TFQydTestSez::TFQydTestSez() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FQydTestSez");
    setWindowTitle(QString::fromUtf8("Test číslování bodů"));
    // Qt must not delete the window on close; its end is left to FreeWindow in closeEvent.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* lay = new QVBoxLayout(this);
    auto* horni = new QHBoxLayout;
    LabPoz = new QLabel(this);
    LabXY = new QLabel(QString::fromUtf8("Je v seznamu"), this);
    horni->addWidget(LabPoz);
    horni->addWidget(LabXY);
    horni->addStretch();
    lay->addLayout(horni);
    Label1 = new QLabel(this);
    lay->addWidget(Label1);
    auto* body = new QHBoxLayout;
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setText(">");
    SpeedButton2->setToolTip(QString::fromUtf8("Najeď na bod výkresu"));
    PanYX = new QLabel(this);
    sbSeznam = new QToolButton(this);
    sbSeznam->setText(">");
    sbSeznam->setToolTip(QString::fromUtf8("Najeď na bod seznamu"));
    PanXY2 = new QLabel(this);
    body->addWidget(SpeedButton2);
    body->addWidget(PanYX);
    body->addWidget(sbSeznam);
    body->addWidget(PanXY2);
    body->addStretch();
    lay->addLayout(body);
    LstH = new QTableWidget(this);
    LstH->setColumnCount(5);
    LstH->verticalHeader()->hide();
    LstH->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstH->setSelectionMode(QAbstractItemView::SingleSelection);
    LstH->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(LstH);
    auto* tlacitka = new QHBoxLayout;
    Button1 = new QPushButton(QString::fromUtf8("Další chyba"), this);
    BtnDoSeznamu = new QPushButton(QString::fromUtf8("Do seznamu"), this);
    BtnDoSeznamu->setToolTip(QString::fromUtf8("Doplní bod do seznamu souřadnic"));
    BitBtn2 = new QPushButton(QString::fromUtf8("Zavřít"), this);
    tlacitka->addWidget(Button1);
    tlacitka->addWidget(BtnDoSeznamu);
    tlacitka->addStretch();
    tlacitka->addWidget(BitBtn2);
    lay->addLayout(tlacitka);

    connect(Button1, &QPushButton::clicked, this, [this] { ZobrazChybu(); });
    connect(BtnDoSeznamu, &QPushButton::clicked, this, [this] { DoSeznamu(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
    // The address of the member is passed, so a click shows whatever point was last written to
    // Selo; the button for SeloS works alike.
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { UkazBod(&Selo); });
    connect(sbSeznam, &QToolButton::clicked, this, [this] { UkazBod(&SeloS); });
    // Takes the first of the signal's arguments, the new row. The signal also fires when code
    // moves the current cell, which is why ZobrazChybu blocks it while filling the grid.
    connect(LstH, &QTableWidget::currentCellChanged, this, [this](int row) { VyberRadek(row); });
    connect(LstH, &QTableWidget::cellDoubleClicked, this, [this](int row) { ZvyrazniRadek(row); });

    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, TestCisBodStorage, {fpState, fpLocation});
    }
}

TFQydTestSez::~TFQydTestSez() = default;

void TFQydTestSez::SetGDS(TGdsPoly* drawing) {
    FGds = drawing;
    // Drops only this window's share; a test still running keeps the engine through its own
    // pointer.
    FTest.reset();
    TAbstractRepos* r = drawing ? drawing->Repos() : nullptr;
    if (!r)
        return;
    FTest = std::make_shared<TQydTestSez>(*r, drawing->Vlvl() && drawing->Vlvl()->NemalNeprovGP);
    FTest->PovolMrizku = [this](bool on) { LstH->setEnabled(on); };
    // The source is set once per binding; later steps replace only the Data of these three.
    Selo.Source = SeloS.Source = SeloX.Source = drawing->GdsHandle();
}

void TFQydTestSez::ReleaseGds(TGdsPoly* drawing) {
    if (drawing == FGds)
        close();
}

void TFQydTestSez::SezTest2(bool Zobraz) {
    if (!FTest || !FGds) {
        close();
        return;
    }
    iErr = -1;
    // The test pumps events: the drawing, whose store and list it works on, goes no sooner than the run
    // ends, and a close or another drawing meanwhile drops the window's share of the engine only.
    const TPassHold<TGDSource> hold(*FGds);
    const std::shared_ptr<TQydTestSez> test = FTest;
    const int32_t skupiny = test->SezTest2();
    // FTest differs when the window was closed or bound anew during the run. The result then
    // belongs to the former binding and must neither fill the grid nor close the window.
    if (test != FTest)
        return;
    if (skupiny > 0 && Zobraz) {
        Show();
        ZobrazChybu();
    } else {
        close();
    }
}

void TFQydTestSez::Show() {
    show();
    raise();
}

// Y comes before X, each right-aligned in 12 places with the store's decimals, or 2 without a
// store. With 2 decimals, Y 1234.5 and X 10 give 1234.50 and 10.00.
std::string TFQydTestSez::Souradnice(const TDPoint& p) const {
    const int32_t d = FGds && FGds->Repos() ? FGds->Repos()->DesMist : 2;
    return platform::Format(" %12.*f %12.*f", {d, p.Y, d, p.X});
}

void TFQydTestSez::ZrusZvyrazneni() {
    // Mode 0 takes back what ZvyrazniRadek drew with mode 2, using the SeloX kept from then, so
    // this must run before SeloX is overwritten.
    if (FZvyrazneno && FGds)
        FGds->DrawSelObj(SeloX, 0);
    FZvyrazneno = false;
}

void TFQydTestSez::ZobrazChybu() {
    ZrusZvyrazneni();
    // On the last group this returns with its rows still displayed; only the highlight is gone.
    if (!FTest || iErr + 1 >= FTest->mErr.Count())
        return;
    ++iErr;
    const int32_t n = FTest->mErr.Count();
    LabPoz->setText(QString::fromStdString(platform::Format("%d / %d", {iErr + 1, n})));
    LabXY->setVisible(FTest->mErr.ReadFErrI(iErr).stat4 & tbVSez);
    // Grid row r shows wrA[r], and VyberRadek and ZvyrazniRadek index by that, so the two must be
    // filled together.
    wrA = FTest->RadkySkupiny(iErr);
    BtnDoSeznamu->setVisible(DoSeznamuLze(wrA));
    Button1->setEnabled(iErr + 1 < n);
    TXyzObj0* sez = FGds->Repos()->XSezObj.get();
    const TDataTransfObj& tr = *FGds->Repos()->TrObj;
    // Held to the end of the method, so that neither the clearing nor setCurrentCell calls
    // VyberRadek through the signal.
    const QSignalBlocker blok(LstH);
    // clear() removes the header labels along with the cells, so they are set again below.
    LstH->clear();
    LstH->setRowCount(0);
    LstH->setHorizontalHeaderLabels({"N", "Objekt", "Vrchol", "PID", QString::fromUtf8("Číslo bodu")});
    LstH->setRowCount(int(wrA.size()));
    for (size_t r = 0; r < wrA.size(); ++r) {
        const TWorkSourRec2& w = wrA[r];
        const QString bunky[] = {QString::number(r + 1), QString::number(w.OID), QString::number(w.Idv),
                                 QString::number(w.Pid),
                                 QString::fromStdString(sez ? sez->TiskKU_Zpmz_Vcb(w.exN.cbN) : "")};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(bunky[c]);
            // A negative OID marks a point of the coordinate list, not an element of the drawing.
            if (w.OID < 0)
                item->setBackground(SeznamBarva);
            LstH->setItem(int(r), c, item);
        }
    }
    if (wrA.empty())
        return;
    // Emptied first, so that nothing of the previous group stays in the fields not set here.
    Selo.Data = TObjIdent2{};
    Selo.Data.IDO4 = wrA[0].OID;
    Selo.Data.P[0] = tr.LP_DP(wrA[0].XYL);
    Selo.Data.P[1] = tr.LP_DP(wrA[0].XYpol);
    Selo.Data.KK = wrA[0].exN.KK;
    PanYX->setText(QString::fromStdString(Souradnice(Selo.Data.P[0])));
    LstH->setCurrentCell(0, 0);
    // Called by hand because the signal that would do it is blocked.
    VyberRadek(0);
    UkazBod(&Selo);
}

// Row counts from 0. Qt reports -1 when no cell is current, and that ends here with the highlight
// and the list coordinates cleared.
void TFQydTestSez::VyberRadek(int32_t Row) {
    ZrusZvyrazneni();
    PanXY2->clear();
    if (Row < 0 || size_t(Row) >= wrA.size())
        return;
    const TWorkSourRec2& w = wrA[size_t(Row)];
    Label1->setText(QString::fromStdString(PopisChyby(w)));
    TXyzObj0* sez = FGds ? FGds->Repos()->XSezObj.get() : nullptr;
    // The list is asked for the point's number only when the row carries the tbJineSour flag. The
    // point found is read through ActBod at once, before another lookup can move it.
    if ((WsLow(w) & tbJineSour) && sez && sez->GetBod(w.exN.cbN)) {
        const TDSezRec_2& b = sez->XYZData()->ActBod->FBod();
        SeloS.Data = TObjIdent2{};
        SeloS.Data.P[0] = b.XY;
        SeloS.Data.P[1] = b.XYpol;
        SeloS.Data.KK = b.KK;
        PanXY2->setText(QString::fromStdString(Souradnice(b.XY)));
    }
    // The label's text serves as the flag: empty means SeloS was not set for this row, so the
    // button leading to it is hidden.
    sbSeznam->setVisible(!PanXY2->text().isEmpty());
}

void TFQydTestSez::ZvyrazniRadek(int32_t Row) {
    // Only a positive OID names an element that can be highlighted, so a double click on a list
    // row does nothing.
    if (!FGds || Row < 0 || size_t(Row) >= wrA.size() || wrA[size_t(Row)].OID <= 0)
        return;
    ZrusZvyrazneni();
    SeloX.Data = TObjIdent2{};
    SeloX.Data.IDO4 = wrA[size_t(Row)].OID;
    FGds->DrawSelObj(SeloX, 2);
    FZvyrazneno = true;
}

void TFQydTestSez::DoSeznamu() {
    // When the engine adds nothing, the group stays on display.
    if (!FTest || !FTest->DoSeznamu(iErr))
        return;
    // With 3 groups, iErr 1 moves on to the last one, while iErr 2 gives 3 < 3, which fails, and
    // the window closes.
    if (iErr + 1 < FTest->mErr.Count())
        ZobrazChybu();
    else
        close();
}

void TFQydTestSez::closeEvent(QCloseEvent* e) {
    // Needs FGds to redraw the element, so it comes before the drawing is let go.
    ZrusZvyrazneni();
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, TestCisBodStorage);
        f.UpdateFile();
    }
    QWidget::closeEvent(e);
    // Cleared before the messages go out, so that a ReleaseGds for this drawing finds no match and
    // does not close the window a second time.
    FGds = nullptr;
    FTest.reset();
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow()) {
        bus.Send(bus.MainWindow(), GDM_ENDCMD, 1, CmdSezTest);
        UkazBod(nullptr);
    }
    ShellWindows().FreeWindow(TWinClass::TFQydTestSez);
}

} // namespace tarvo
