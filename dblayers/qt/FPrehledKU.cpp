#include "dblayers/qt/FPrehledKU.h"

#include "display/DGBroker.h"          // TEventRec, GDM_MOUSEDOWN
#include "display/DisplayMsg.h"        // GDM_POINTAT
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement
#include "foundation/DSysUtil_Select.h"
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "platform/Db.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "shell/ShellContext.h"          // ShellWindows
#include "shell/ShellMessages.h"         // GDM_PREHLEDKU_LOAD
#include "workdrawing/DWorkGds_Msg.h"    // GDM_VIEWEVENT
#include "workdrawing/DWorkGds_Ports.h"  // WorkGdsPorts

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* SectionKU = "FPrehledKU";

QString QKu(const std::string& s) {
    return QString::fromStdString(s);
}

struct TSloupec {
    const char* Titulek;
    int Sirka;
};
// The grid's columns: KOD, NAZEV, PORCIS, DKM, CIS_RADA, KM-D, PUVOD_MAPY, CISLO_KP, S_JTSK, STAV_DIG.
constexpr TSloupec Sloupce[] = {{"Katuze", 48}, {"NAZEV", 117},  {"Porcis", 35}, {"DKM", 64},
                                {"Řada", 30},   {"KM-D", 34},    {"Původ", 34},  {"KPU", 28},
                                {"JTSK", 32},   {"STAV DIG", 89}};

QStringList Bunky(const TKatuzeRow& r) {
    return {QString::number(r.KOD),
            QKu(r.NAZEV),
            QString::number(r.PORCIS),
            QKu(r.DKM),
            QString::number(r.CIS_RADA),
            QKu(r.KM_D),
            QKu(r.PUVOD_MAPY),
            QString::number(r.CISLO_KP),
            QKu(r.S_JTSK),
            QKu(r.STAV_DIG)};
}

struct TPrehledKUBinding {
    std::unique_ptr<TPrehledKU> Ku;
};

TPrehledKUBinding& Binding() {
    static TPrehledKUBinding b;
    return b;
}

} // namespace

TFPrehledKU::TFPrehledKU(TPrehledKU& ku)
    : QDialog(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), FKu(ku), FOsel(std::make_unique<TObjSelect>()) {
    setObjectName("FPrehledKU");
    setWindowTitle("Přehled KU");
    auto* top = new QHBoxLayout;
    Edit2 = new QLineEdit(this);
    Edit2->setMaximumWidth(70);
    Edit1 = new QLineEdit(this);
    DBText1 = new QLabel(this);
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);
    BtnZobraz = new QToolButton(this);
    BtnZobraz->setText("Zobrazit");
    BtnZobraz->setToolTip("Zobrazit v mapě");
    butCUZK = new QToolButton(this);
    butCUZK->setText("ČUZK");
    butCUZK->setToolTip("Informace a stažení souborů ze serveru ČÚZK");
    butCUZK->setEnabled(false); // the office's pages and downloads are not reached from here
    BitBtn1 = new QPushButton("OK", this);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit2, Edit1, DBText1, BtnZobraz, butCUZK, BitBtn1})
        top->addWidget(w);
    Grid = new QTableWidget(this);
    Grid->setColumnCount(int(std::size(Sloupce)));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->hide();
    for (int i = 0; i < int(std::size(Sloupce)); ++i) {
        Grid->setHorizontalHeaderItem(i, new QTableWidgetItem(Sloupce[i].Titulek));
        Grid->setColumnWidth(i, Sloupce[i].Sirka);
    }
    LabKraj = new QLabel(this);
    Panel2 = new QWidget(this);
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    LabKpu = new QLabel(Panel2);
    p2->addWidget(LabKpu);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(Grid, 1);
    l->addWidget(LabKraj);
    l->addWidget(Panel2);
    resize(560, 420);

    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            FKu.PresunNaNazev(t.toStdString());
    });
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& t) {
        bool ok = false;
        if (const int kod = t.toInt(&ok); ok && !t.isEmpty())
            FKu.Presun(kod);
    });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (FPlniSe || row < 0)
            return;
        const QTableWidgetItem* it = Grid->item(row, 0);
        if (it && it->text().toInt() != FKu.Kurzor().KOD)
            FKu.Presun(it->text().toInt());
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Ok(); });
    connect(BtnZobraz, &QToolButton::clicked, this, [this] { Zobraz(); });
    FKu.OnKurzor = [this] { RadekZmenen(); };
    FKu.OnVyber = [this] {
        Edit1->setFocus();
        Modal(true);
        const int r = ExecDialog(*this);
        Modal(false);
        return r == QDialog::Accepted ? FKu.Kurzor().KOD : -1;
    };
    FKu.OnVyber_ = [this] { Show(); };
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget t(this);
        ReadFormPlacement(t, platform::TMemIniFile(ini), SectionKU, {});
    }
    Nacti();
}

TFPrehledKU::~TFPrehledKU() {
    platform::MessageBus().Unregister(FReceiver);
    FKu.OnKurzor = nullptr;
    FKu.OnVyber = nullptr;
    FKu.OnVyber_ = nullptr;
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget t(this);
        WriteFormPlacement(t, f, SectionKU);
        f.UpdateFile();
    }
}

void TFPrehledKU::Modal(bool on) {
    setWindowModality(on ? Qt::ApplicationModal : Qt::NonModal);
}

void TFPrehledKU::Show() {
    show();
    raise();
}

void TFPrehledKU::Nacti() {
    FPlniSe = true;
    const std::vector<TKatuzeRow> rows = FKu.Radky();
    Grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const QStringList cells = Bunky(rows[size_t(r)]);
        for (int c = 0; c < cells.size(); ++c)
            Grid->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    Panel2->setVisible(FKu.JeKpu());
    FPlniSe = false;
    RadekZmenen();
}

const TObjSelect& TFPrehledKU::Osel() const {
    return *FOsel;
}

void TFPrehledKU::RadekZmenen() {
    const TKatuzeRow& r = FKu.Kurzor();
    DBText1->setText(r.KOD ? QString::number(r.KOD) : QString());
    *FOsel = {};
    FOsel->Data.P[0] = FOsel->Data.P[1] = {r.SXKU, r.SYKU};
    FOsel->Data.KK = TKK2Rec{8, 0};
    BtnZobraz->setEnabled(r.SXKU > 0 && r.SYKU > 0);
    if (FKu.JeKpu()) {
        const TKatuzeLookup l = FKu.Lookup(r);
        auto kod = [](int32_t k) { return k < 0 ? QString() : QString::number(k); };
        LabKraj->setText(QString("Kraj: %1 %2   Okres: %3 %4   Obec: %5 %6")
                             .arg(kod(l.KrajKod), QKu(l.Kraj), kod(l.OkresKod), QKu(l.Okres), kod(l.ObecKod),
                                  QKu(l.Obec)));
        LabKpu->setText(QString("KPU: %1 %2").arg(kod(l.KpuKod), QKu(l.Kpu)));
    } else {
        LabKraj->setText(
            QString("Kraj: %1   Okres: %2   Obec: %3")
                .arg(QString::number(r.KRAJ_KOD), QString::number(r.OKRES_KOD), QString::number(r.OBEC_KOD)));
    }
    FPlniSe = true;
    for (int i = 0; i < Grid->rowCount(); ++i)
        if (const QTableWidgetItem* it = Grid->item(i, 0); it && it->text().toInt() == r.KOD) {
            Grid->setCurrentCell(i, Grid->currentColumn() < 0 ? 0 : Grid->currentColumn());
            break;
        }
    FPlniSe = false;
}

void TFPrehledKU::Ok() {
    if (!FKu.Connected() || FKu.Kurzor().KOD == 0)
        return;
    FKu.NactiAktualniKU();
    accept();
    platform::MessageBus().PostToAllForms(GDM_KATUZE_VYBER, FKu.PorCis(), FKu.BlKOD());
}

void TFPrehledKU::Zobraz() {
    platform::TMessageBus& bus = platform::MessageBus();
    if (bus.MainWindow())
        bus.Send(bus.MainWindow(), GDM_POINTAT, 0, *FOsel);
}

void TFPrehledKU::OnMessage(platform::TMessage& m) {
    if (m.Msg == GDM_PREHLEDKU_LOAD) {
        if (!FKu.Connected() && FKu.OtevriPrehledKU())
            Nacti();
        return;
    }
    if (m.Msg != GDM_VIEWEVENT || !isVisible())
        return;
    const auto* p = std::any_cast<TEventRec*>(&m.LParam);
    if (p && *p && (*p)->ev == GDM_MOUSEDOWN && (*p)->evShift.Contains(platform::ssLeft))
        FKu.BlizkeKATUZEN((*p)->evP, 0);
}

void BindPrehledKU() {
    TPrehledKUBinding& b = Binding();
    b.Ku = std::make_unique<TPrehledKU>();
    SetPrehledKU(b.Ku.get());
    WorkGdsPorts().Import.SetKATUZE = [](int32_t ku, bool& doubleNumbering, int32_t& serial) {
        if (!PrehledKU().SetKATUZE(ku))
            return false;
        doubleNumbering = PrehledKU().DvojiCis();
        serial = PrehledKU().PorCis();
        return true;
    };
    WorkGdsPorts().Import.KatuzeTexty = [](int32_t ku, TKatuzeTexty& t) {
        TPrehledKUPort& p = PrehledKU();
        if (!p.SetKATUZE(ku))
            return false;
        t = {p.BlNazev(), p.BlOkres(), p.BlObec(), p.BlKpu1(), p.BlKpu2()};
        return true;
    };
    ShellWindows().Register(TWinClass::TFPrehledKU,
                            [ku = b.Ku.get()] { return std::make_unique<TFPrehledKU>(*ku); });
}

void BindPrehledKUWindow() {
    ShellWindows().Get(TWinClass::TFPrehledKU);
}

void UnbindPrehledKU() {
    ShellWindows().Close(TWinClass::TFPrehledKU);
    SetPrehledKU(nullptr);
    Binding().Ku.reset();
}

} // namespace tarvo
