/*
 * Drives the search engine for one bound drawing and walks the places it leaves in mErr with a
 * single index, iErr. Show builds the engine, StartHledani fills mErr, and DalsiMisto and Zamen
 * step through it. The search and the replacement run inside Beh, because a close that arrives
 * meanwhile must wait for them. closeEvent then drops the engine and ends the command.
 */
#include "areas/qt/QydBodyRes.h"

#include "areas/qt/Vyb2Sez.h" // JineSeznamy

#include "display/DGBroker.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "pointlists/SezObj0.h"
#include "shell/ShellContext.h" // ShellWindows
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"   // GDM_ENDCMD, GDM_REDRAWALL
#include "workdrawing/DWorkGds_Ports.h" // WorkGdsPorts

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* BodyResStorage = "BodyRes\\";
constexpr int64_t CmdBodyRes = 215;

// Gives bare pointers, good only while the lists stay open, so they are collected again before a
// search or a replacement.
std::vector<TXyzObj0*> Seznamy(const TGdsPoly& g) {
    std::vector<TXyzObj0*> l;
    for (const TJinySeznam& s : JineSeznamy(g))
        l.push_back(s.List);
    return l;
}

} // namespace

TFQydBodyRes::TFQydBodyRes() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FQydBodyRes");
    setWindowTitle(QString::fromUtf8("Import bodů RESu"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edPolomer1 = new QDoubleSpinBox(this);
    edPolomer1->setDecimals(3);
    edPolomer1->setRange(0, 1000);
    edPolomer1->setValue(0.3);
    form->addRow(QString::fromUtf8("Vzdálenost pro hledání v RESu"), edPolomer1);
    ChBxAuto = new QCheckBox(QString::fromUtf8("Auto záměna"), this);
    form->addRow(ChBxAuto);
    edPolomer2 = new QDoubleSpinBox(this);
    edPolomer2->setDecimals(3);
    edPolomer2->setRange(0, 1000);
    // Matches the check box, which starts unchecked; toggled fires on a change only and would not
    // set this first state.
    edPolomer2->setEnabled(false);
    form->addRow(QString::fromUtf8("Automaticky zaměnit do vzdálenosti\n(je-ji vyhledán pouze 1 bod)"),
                 edPolomer2);
    lay->addLayout(form);
    Button1 = new QPushButton(QString::fromUtf8("Start hledání"), this);
    LabAuto = new QLabel(this);
    auto* start = new QHBoxLayout;
    start->addWidget(Button1);
    start->addWidget(LabAuto);
    lay->addLayout(start);
    PanXY0 = new QLabel(this);
    lay->addWidget(PanXY0);
    ListBox1 = new QListWidget(this);
    lay->addWidget(ListBox1);
    LstH = new QTableWidget(this);
    LstH->setColumnCount(7);
    LstH->setHorizontalHeaderLabels({"N", QString::fromUtf8("Číslo bodu"), "Y", "X", "Z", "KK", "Dxy"});
    LstH->verticalHeader()->hide();
    LstH->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstH->setSelectionMode(QAbstractItemView::SingleSelection);
    LstH->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(LstH);
    auto* dalsi = new QHBoxLayout;
    LabPozice = new QLabel("0/0", this);
    Button2 = new QPushButton(QString::fromUtf8("Další >"), this);
    Button4 = new QPushButton(QString::fromUtf8("Zaměň (>)"), this);
    dalsi->addWidget(LabPozice);
    dalsi->addStretch();
    dalsi->addWidget(Button2);
    dalsi->addWidget(Button4);
    lay->addLayout(dalsi);
    // There is no engine yet, so both walking buttons start disabled. The call has to follow the
    // creation of Button2 and Button4.
    Tlacitka();

    connect(ChBxAuto, &QCheckBox::toggled, edPolomer2, &QWidget::setEnabled);
    connect(Button1, &QPushButton::clicked, this, [this] { StartHledani(); });
    connect(Button2, &QPushButton::clicked, this, [this] { DalsiMisto(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Zamen(); });
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, BodyResStorage, {fpState, fpLocation});
    }
}

TFQydBodyRes::~TFQydBodyRes() = default;

void TFQydBodyRes::SetGDS(TGdsPoly* drawing) {
    FGds = drawing;
    // The engine works on the drawing it was built with, so a new binding drops it and the next
    // Show builds another.
    FRes.reset();
}

void TFQydBodyRes::ReleaseGds(TGdsPoly* drawing) {
    if (drawing == FGds)
        close();
}

void TFQydBodyRes::Show() {
    if (FGds && FGds->Repos() && FGds->Repos()->XSezObj && !FRes)
        FRes = std::make_unique<TQydBodyRes>(*FGds, Seznamy(*FGds));
    // List 0 is the drawing's own, so a count below two means there is no other list to search.
    if (!FRes || FRes->nResXyzA() < 2) {
        if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
            d->ShowMessage("Musí být otevřen další seznam souřadnic");
        close();
        return;
    }
    show();
    raise();
}

void TFQydBodyRes::Beh(const std::function<void()>& f) {
    // A count and not a flag, so that with nested runs a waiting close is carried out only when
    // the outermost one has returned.
    ++FBezi;
    // An exception derived from std::exception is shown and ends here, so the count is still
    // lowered and a waiting close still happens.
    try {
        f();
    } catch (const std::exception& e) {
        if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
            d->ShowMessage(e.what());
    }
    --FBezi;
    if (FBezi == 0 && FZavrit) {
        FZavrit = false;
        close();
    }
}

void TFQydBodyRes::StartHledani() {
    if (!FRes || !FGds)
        return;
    // Lists may have been opened or closed since Show, so the engine gets the present ones before
    // the count is tested.
    FRes->SetJine(Seznamy(*FGds));
    if (FRes->nResXyzA() < 2) {
        Show(); // says so and closes
        return;
    }
    // Stands before the first place; DalsiMisto below raises it to 0.
    iErr = -1;
    Beh([this] { FRes->Start(edPolomer1->value(), edPolomer2->value(), ChBxAuto->isChecked()); });
    // A close held back during the run has been carried out inside Beh by now, and closeEvent has
    // reset FRes.
    if (!FRes)
        return;
    setWindowTitle(QString::fromStdString(FRes->Caption()));
    if (ChBxAuto->isChecked())
        LabAuto->setText(QString::fromStdString(platform::Format("%d zaměněno", {FRes->nn1})));
    DalsiMisto();
}

// Next needs a place after iErr, replace needs iErr to be on a place. With 3 places, iErr -1
// enables only Button2, 0 and 1 enable both, 2 only Button4, and 3 neither.
void TFQydBodyRes::Tlacitka() {
    const bool dalsi = FRes && iErr + 1 < int32_t(FRes->mErr.size());
    Button2->setEnabled(dalsi);
    Button4->setEnabled(FRes && iErr >= 0 && iErr < int32_t(FRes->mErr.size()));
}

void TFQydBodyRes::DalsiMisto() {
    ListBox1->clear();
    LstH->setRowCount(0);
    PanXY0->clear();
    if (!FRes || iErr + 1 >= int32_t(FRes->mErr.size())) {
        // Past the last place the index rests at the size, which is no valid place, so both
        // buttons go off. With 3 places the label reads 3/3 here as it did on the last one, but
        // the lists are empty; without an engine it reads 0/0.
        iErr = FRes ? int32_t(FRes->mErr.size()) : -1;
        LabPozice->setText(QString::fromStdString(platform::Format(
            "%d/%d", {FRes ? int32_t(FRes->mErr.size()) : 0, FRes ? int32_t(FRes->mErr.size()) : 0})));
        Tlacitka();
        return;
    }
    ++iErr;
    const int32_t n = int32_t(FRes->mErr.size());
    LabPozice->setText(QString::fromStdString(platform::Format("%d/%d", {iErr + 1, n})));
    // The drawing's own list formats the point numbers and sets the decimals for finds from the
    // other lists too.
    TXyzObj0& own = *FRes->ResXyz(0);
    const TDataTransfObj& tr = *FGds->Repos()->TrObj;
    const int32_t des = own.DesMist;
    const std::vector<TWorkSourRec2> a = FRes->MistoA(iErr);
    for (const TWorkSourRec2& w : a) {
        const std::string cislo = own.JeBezCb(w.exN.cbN) ? " Bez čísla  " : own.TiskCisBod(w.exN.cbN);
        // A negative TopN marks a point of the coordinate list; other rows are elements of the
        // drawing, named by their OID.
        ListBox1->addItem(QString::fromStdString(
            w.TopN < 0 ? cislo + " - bod seznamu souřadnic"
                       : platform::Format("%s - element kresby %d", {cislo, int32_t(w.OID)})));
    }
    // The caption takes its coordinates from the first row alone. Every %0.*f uses two arguments,
    // the decimals and then the value, hence des before each number.
    if (!a.empty()) {
        const TDPoint p = tr.LP_DP(a[0].XYL);
        PanXY0->setText(QString::fromStdString(
            platform::Format("Nalezeno %dx  Y=%0.*f  X=%0.*f  Z=%0.*f KK=%d",
                             {int32_t(a.size()), des, p.Y, des, p.X, des, tr.ToDouble(a[0].Z),
                              int32_t(TKK2Rec(a[0].exN.KK).TpObr())})));
    }
    const std::vector<TWorkSourRec2> b = FRes->MistoB(iErr);
    LstH->setRowCount(int(b.size()));
    for (size_t r = 0; r < b.size(); ++r) {
        const TWorkSourRec2& w = b[r];
        const TDPoint p = tr.LP_DP(w.XYL);
        // The order and number of the cells must match the seven headers set in the constructor.
        // IndP carries the distance for the Dxy column and is converted from store units as the
        // height is.
        const QString bunky[] = {QString::number(r + 1),
                                 QString::fromStdString(own.TiskCisBod(w.exN.cbN)),
                                 QString::number(p.Y, 'f', des),
                                 QString::number(p.X, 'f', des),
                                 QString::number(tr.ToDouble(w.Z), 'f', des),
                                 QString::number(int(w.exN.KK.K_O)),
                                 QString::number(tr.ToDouble(w.IndP), 'f', des)};
        for (int c = 0; c < 7; ++c)
            LstH->setItem(int(r), c, new QTableWidgetItem(bunky[c]));
    }
    // The nearest thing to a default: with the first find selected, Zamen works without a click in
    // the table.
    if (!b.empty())
        LstH->setCurrentCell(0, 0);
    Tlacitka();
}

void TFQydBodyRes::Zamen() {
    if (!FRes || iErr < 0 || iErr >= int32_t(FRes->mErr.size()))
        return;
    if (FGds)
        FRes->SetJine(Seznamy(*FGds));
    // currentRow is -1 when nothing is selected, which becomes row 0. The row is read before the
    // run, which pumps events and could let the selection change.
    const int32_t k = std::max(LstH->currentRow(), 0);
    Beh([this, k] { FRes->Zamen(iErr, k); });
    // Beh has already shown an error if there was one, so the walk goes on to the next place
    // either way; it stops only when the window was closed during the run.
    if (FRes)
        DalsiMisto();
}

void TFQydBodyRes::closeEvent(QCloseEvent* e) {
    // Closing now would free the engine under its own running call, so the event is refused and
    // Beh closes the window when the run returns.
    if (FBezi > 0) {
        FZavrit = true;
        e->ignore();
        return;
    }
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, BodyResStorage);
        f.UpdateFile();
    }
    QWidget::closeEvent(e);
    // The drawing and the fact of a change are kept in locals, because nZmen goes with the engine.
    // FGds is cleared before the messages, so that a ReleaseGds for this drawing no longer matches
    // and closes the window again.
    TGdsPoly* g = FGds;
    const bool zmeny = FRes && FRes->nZmen > 0;
    FRes.reset();
    FGds = nullptr;
    platform::TMessageBus& bus = platform::MessageBus();
    // Replaced points can alter the numbering, so the numbering test runs and the map is redrawn,
    // but only when something was replaced.
    if (zmeny && g) {
        g->SezTestExecute();
        if (bus.MainWindow())
            bus.Post(bus.MainWindow(), GDM_REDRAWALL);
    }
    if (bus.MainWindow())
        bus.Send(bus.MainWindow(), GDM_ENDCMD, 1, CmdBodyRes);
    // Comes last, since the window is given up here.
    ShellWindows().FreeWindow(TWinClass::TFQydBodyRes);
}

} // namespace tarvo
