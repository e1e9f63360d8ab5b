#include "tools/DeleniPloch.h"

#include "cadastre/area/PomPloska.h"
#include "display/DGBroker.h"
#include "display/PixHled_Lists.h" // TObjSelectMem
#include "foundation/DMath.h" // SetRoundType
#include "foundation/qt/QtLoops.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h" // GDM_SEZSKUPINA
#include "pointlists/SezXYZ0.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "tools/LyxFeat.h"
#include "tools/LyxPlo1.h" // TextOtvoru
#include "tools/ToolWidgets.h"   // VyberTypPloch
#include "tools/VlozLine_Tool.h" // RunToolEvent, lc
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_ParamValue.h"
#include "foundation/DSysUtil_Numbers.h" // GonyZRad, RadZGonu

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>

#include <cmath>

namespace tarvo {

using platform::Format;
using platform::MessageBus;

namespace {

constexpr uint16_t CmdDeleni = 153;
constexpr uint8_t EsTemp = 0x80; // the state bit of a temporary copy

const char* const Hlavicky[5] = {"Zadání rozdělované plochy", "Dělící línie a směr dělení plochy",
                                 "Parametry pro rozdělení plochy", "", ""};

QString QD(const std::string& s) {
    return QString::fromStdString(s);
}

double RoundEven(double x) {
    return std::nearbyint(x); // to the nearest, ties to even
}

TDilRec Dil(int64_t n, double narok) {
    TDilRec r;
    r.N = n;
    r.Narok = narok;
    return r;
}

} // namespace

TRovnomerne RovnomerneDily(double plocha, int32_t c, bool korekce) {
    TRovnomerne out;
    if (c < 2)
        return out;
    const double dil = plocha / c;
    const double R = RoundEven(dil);
    double r = 0;
    int32_t n = 0;
    if (korekce) {
        const double L = RoundEven(plocha), M = RoundEven(c * R);
        if (L < M)
            r = std::trunc(dil) + 0.48 - dil;
        else if (L > M)
            r = std::trunc(dil) + 0.52 - dil;
        n = int32_t(std::fabs(L - M));
    }
    double sum = 0, sumR = 0;
    for (int32_t i = 0; i < c; ++i) {
        const double v = i < n ? dil + r : i < 2 * n ? dil - r : dil;
        out.Dily.push_back(v);
        sum += v;
        sumR += RoundEven(v);
    }
    out.Souhrn = {Format("Díl    =%0.2f", {dil}), Format("Díl(m) =%0.0f   (%0.0f)", {R, c * R}),
                  Format("Korekce=%d x %0.2f", {2 * n, r}), Format("Plocha =%0.2f (%0.0f)", {sum, sumR})};
    return out;
}

void TNaroky::Nuluj(double plocha) {
    Plocha = plocha;
    PlochaV = 0;
    Dily.clear();
}

void TNaroky::Oddelit(double narok) {
    if (!(narok > 0))
        return;
    Dily.push_back(Dil(int64_t(Dily.size()), narok));
    PlochaV += narok;
}

bool TNaroky::Oprav(int32_t row, double narok) {
    if (row < 0 || size_t(row) >= Dily.size())
        return false;
    const double d = narok - Dily[size_t(row)].Narok;
    if (d > Zbytek()) {
        platform::Beep();
        return false;
    }
    Dily[size_t(row)].Narok = narok;
    PlochaV += d;
    return true;
}

void TNaroky::Zrus(int32_t row) {
    if (row < 0 || size_t(row) >= Dily.size())
        return;
    PlochaV -= Dily[size_t(row)].Narok;
    Dily.erase(Dily.begin() + row);
    if (Dily.empty())
        PlochaV = 0;
}

void TNaroky::Prohod(int32_t a, int32_t b) {
    if (a >= 0 && b >= 0 && size_t(a) < Dily.size() && size_t(b) < Dily.size())
        std::swap(Dily[size_t(a)], Dily[size_t(b)]);
}

bool TNaroky::Pokracuj() {
    const double z = Zbytek();
    if (z == 0)
        return true;
    if (z < 0.5 && !Dily.empty()) {
        Dily.back().Narok += z;
        PlochaV += z;
        return true;
    }
    return false;
}

void TNaroky::PridejDalsi() {
    Oddelit(Zbytek());
}

void TNaroky::UmernePoctu() {
    if (Dily.empty())
        return;
    const double z = Zbytek() / double(Dily.size());
    for (TDilRec& d : Dily)
        d.Narok += z;
    PlochaV = Plocha;
}

void TNaroky::UmernePlose() {
    const double z = Zbytek();
    if (Dily.empty() || Plocha - z == 0)
        return;
    for (TDilRec& d : Dily)
        d.Narok += d.Narok * z / (Plocha - z);
    PlochaV = 0;
    for (const TDilRec& d : Dily)
        PlochaV += d.Narok;
}

int32_t UlozRezy(TAbstractRepos& r, const std::vector<TDPoint>& nove, const std::vector<uint32_t>& dsc) {
    int32_t written = 0;
    const uint8_t typ = ObrazOnly(r) ? 121 : 115;
    for (size_t k = 0; k + 1 < dsc.size(); ++k) {
        const uint32_t a = dsc[k], b = std::min<uint32_t>(dsc[k + 1], uint32_t(nove.size()));
        if (b <= a + 1)
            continue;
        TElemObj el(&r, ToTypElem(r.TypVykr(), typ));
        if (r.ActFeat) {
            const TFeatureRec& f = r.ActFeat->ActFea();
            el.eh().IDF = f.IDF;
            el.SetLvlEl(f.Lvl);
            el.dh() = f.dh;
            el.SetBezCisel((f.MskT.w2() & 3) != 0);
            el.SetJenNacrt(r.ActFeat->JenNacrt());
        }
        for (uint32_t i = a; i < b; ++i) {
            TLyxDVert_2N v;
            v.XYD = nove[i];
            v.XYDpol = UndefDPoint;
            if (r.ActFeat)
                v.Atr = r.ActFeat->LAtr();
            v.Atr.geo = uint8_t((v.Atr.geo & 0xF0) | (i == a ? 0 : 1));
            v.KK.K_O = 3;
            v.KK.K_P = 3;
            v.batr = 4;
            el.AddVertN(v);
        }
        el.ComputeLimits();
        el.ElInd = 0;
        r.AddObj(el);
        ++written;
    }
    return written;
}

TFDeleniPloch::TFDeleniPloch() : TFVlozXXX_(782) {
    setObjectName("FDeleniPloch");
    setWindowTitle("Rozdělení plochy");
    BuildControls();
    SetPage(0);
}

TFDeleniPloch::~TFDeleniPloch() {
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
    Uklid();
}

void TFDeleniPloch::BuildControls() {
    auto* grid = new QGridLayout(this);
    Header = new QLabel(this);
    grid->addWidget(Header, 0, 0, 1, 3);
    Pages = new QStackedWidget(this);
    grid->addWidget(Pages, 1, 0, 1, 3);

    auto* p0 = new QWidget(Pages);
    auto* g0 = new QGridLayout(p0);
    BtnTypPloch = new QPushButton("Typ ploch", p0);
    CBxVnitro = new QCheckBox("Vnitřní plochy", p0);
    CBxVnitro->setChecked(true);
    CBxVnitro->setEnabled(false);
    TblDelena1 = new QTableWidget(0, 4, p0);
    TblDelena1->setHorizontalHeaderLabels({"N", "Číslo", "Y", "X"});
    TblDelena1->verticalHeader()->hide();
    TblDelena1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g0->addWidget(BtnTypPloch, 0, 0);
    g0->addWidget(CBxVnitro, 0, 1);
    g0->addWidget(TblDelena1, 1, 0, 1, 2);
    Pages->addWidget(p0);

    auto* p1 = new QWidget(Pages);
    auto* g1 = new QGridLayout(p1);
    LabVrcholu = new QLabel("Počet vrcholů 0", p1);
    LabSmer = new QLabel("Směr dělení nezadán.", p1);
    BtnJinaLinie = new QPushButton("Zadat jinou dělící línii", p1);
    BtnZmenSmer = new QPushButton("Změnit směr dělení", p1);
    g1->addWidget(LabVrcholu, 0, 0);
    g1->addWidget(LabSmer, 1, 0);
    g1->addWidget(BtnJinaLinie, 2, 0);
    g1->addWidget(BtnZmenSmer, 2, 1);
    Pages->addWidget(p1);

    auto* p2 = new QWidget(Pages);
    auto* g2 = new QGridLayout(p2);
    TabDeleni = new QTabBar(p2);
    TabDeleni->addTab("Rovnoměrně ");
    TabDeleni->addTab("Seznam nároků ");
    edPocet = new QSpinBox(p2);
    edPocet->setRange(0, 10000001);
    edPocet->setValue(2);
    edPocet->setPrefix("Počet dílů ");
    CbxKorekce = new QCheckBox("Korekce zaokrouhlování", p2);
    LstSouhrn = new QListWidget(p2);
    edDil = new QLineEdit(p2);
    edDil->setPlaceholderText("Díl:");
    BtnOddelit = new QPushButton("Oddělit", p2);
    LabZbytek = new QLabel("Zbytek:", p2);
    TabNaro = new QTableWidget(0, 2, p2);
    TabNaro->setHorizontalHeaderLabels({"N", "Plocha"});
    TabNaro->verticalHeader()->hide();
    TabNaro->setContextMenuPolicy(Qt::CustomContextMenu);
    g2->addWidget(TabDeleni, 0, 0, 1, 3);
    g2->addWidget(edPocet, 1, 0);
    g2->addWidget(CbxKorekce, 1, 1);
    g2->addWidget(edDil, 2, 0);
    g2->addWidget(BtnOddelit, 2, 1);
    g2->addWidget(LabZbytek, 2, 2);
    g2->addWidget(LstSouhrn, 3, 0, 1, 3);
    g2->addWidget(TabNaro, 4, 0, 1, 3);
    Pages->addWidget(p2);

    TabVysl1 = new QTableWidget(0, 3, Pages);
    TabVysl1->setHorizontalHeaderLabels({"N", "Nárok", "Plocha"});
    TabVysl1->setColumnHidden(1, true);
    TabVysl1->verticalHeader()->hide();
    TabVysl1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Pages->addWidget(TabVysl1);

    auto* p4 = new QWidget(Pages);
    auto* g4 = new QGridLayout(p4);
    BtnTypCary = new QPushButton("Typ čáry", p4);
    BtnUlozit = new QPushButton("Uložit", p4);
    g4->addWidget(BtnTypCary, 0, 0);
    g4->addWidget(BtnUlozit, 0, 1);
    Pages->addWidget(p4);

    BtnZpet = new QPushButton("< Zpět", this);
    BtnDalsi = new QPushButton("Další >", this);
    grid->addWidget(BtnZpet, 2, 1);
    grid->addWidget(BtnDalsi, 2, 2);

    connect(BtnZpet, &QPushButton::clicked, this, [this] { Zpet(); });
    connect(BtnDalsi, &QPushButton::clicked, this, [this] { Dalsi(); });
    connect(BtnTypPloch, &QPushButton::clicked, this, [this] { TypPlochClick(); });
    connect(BtnJinaLinie, &QPushButton::clicked, this, [this] { JinaLinie(); });
    connect(BtnZmenSmer, &QPushButton::clicked, this, [this] { ZmenSmer(); });
    connect(edPocet, &QSpinBox::valueChanged, this, [this] { Rovnomerne(); });
    connect(CbxKorekce, &QCheckBox::toggled, this, [this] { Rovnomerne(); });
    connect(TabDeleni, &QTabBar::currentChanged, this, [this] { UkazNaroky(); });
    connect(BtnOddelit, &QPushButton::clicked, this, [this] { Oddelit(); });
    connect(edDil, &QLineEdit::returnPressed, this, [this] { Oddelit(); });
    connect(edDil, &QLineEdit::textChanged, this, [this] {
        BtnOddelit->setEnabled(edDil->text().replace(',', '.').toDouble() > 0);
    });
    connect(TabNaro, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (col != 1 || TabDeleni->currentIndex() != 1)
            return;
        const double v = TabNaro->item(row, col)->text().replace(',', '.').toDouble();
        NarokyV.Oprav(row, v);
        UkazNaroky();
    });
    connect(TabNaro, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (TabDeleni->currentIndex() != 1)
            return;
        const int row = TabNaro->currentRow();
        QMenu m(this);
        const platform::TLoopFrame frame; // the menu runs an event loop of its own
        QAction* a = m.addAction(row >= 0 && size_t(row) < NarokyV.Dily.size()
                                     ? QD(Format("Zrušit díl %d=%0.0f", {row + 1, NarokyV.Dily[size_t(row)].Narok}))
                                     : QString("-"));
        if (ExecMenu(m, TabNaro->viewport()->mapToGlobal(at)) == a) {
            NarokyV.Zrus(row);
            UkazNaroky();
        }
    });
    connect(BtnTypCary, &QPushButton::clicked, this, [this] {
        if (auto* f = FGDS ? dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat()) : nullptr)
            f->Open(FObj ? FObj->aIDF() : 0);
    });
    connect(BtnUlozit, &QPushButton::clicked, this, [this] { Uloz(); });
}

void TFDeleniPloch::SetGDS(TGdsPoly* Value) {
    if (Value == FGDS)
        return;
    Uklid();
    TFVlozXXX_::SetGDS(Value);
    if (FObj && FObj->XSezObj)
        DesM = FObj->XSezObj->DesMist;
    PisCaption();
}

void TFDeleniPloch::PisCaption() {
    setWindowTitle(QD(Format("Plocha=%0.2f m2 (%0.0f)", {Plocha, Plocha}) + TextOtvoru(PocDirek)));
}

int32_t TFDeleniPloch::EditFormMsg(int32_t wp, int32_t) {
    if (wp == 100 && Page == 0 && FObj && FObj->EdObj)
        TblDelena1->setRowCount(FObj->EdObj->nVertex());
    return 0;
}

void TFDeleniPloch::FormShow() {
    if (FObj)
        tarvo::SetRoundType(FObj->RoundType());
    edPocet->setValue(2);
    TabDeleni->setCurrentIndex(0);
    SetPage(0);
    TypPlochClick();
}

void TFDeleniPloch::TypPlochClick() {
    if (FGDS && FObj && VyberTypPloch(*FGDS, *BtnTypPloch, TypPloch))
        PisCaption();
}

void TFDeleniPloch::Del_Ploch(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (FGDS && FObj)
            Run(e);
    });
}

void TFDeleniPloch::Run(TEventRec& e) {
    if (Page == 0)
        PickArea(e);
    else if (Page == 1)
        DelLin ? LineInput(e) : SmerInput(e);
}

// A temporary element drawn over the drawing: a copy of the points, the given colour, weight 1.
std::unique_ptr<TElemObj> TFDeleniPloch::Carou(const std::vector<TDPoint>& pts, uint8_t col, bool closed) const {
    auto el = std::make_unique<TElemObj>(FObj, ToTypElem(FObj->TypVykr(), ObrazOnly(*FObj) ? 121 : 115));
    for (size_t i = 0; i < pts.size() + (closed ? 1 : 0); ++i) {
        TLyxDVert_2N v;
        v.XYD = pts[i % pts.size()];
        v.XYDpol = UndefDPoint;
        v.Atr.geo = i == 0 ? 0 : 1;
        el->AddVertN(v);
    }
    el->dh().PenC = col;
    el->dh().PenW = 1;
    el->ElStat |= EsTemp;
    el->ComputeLimits();
    return el;
}

void TFDeleniPloch::PickArea(TEventRec& e) {
    if (e.ev != GDM_MOUSEDOWN || !LeftPress(e))
        return;
    TblDelena1->setRowCount(0);
    double pl = 0;
    TDPoint p = e.evP;
    if (!FGDS->PlochaToEdObj(p, true, pl) || !FObj->EdObj) {
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
        return;
    }
    if (DelenyObj)
        DelenyObj = FGDS->DelPomObj(DelenyObj);
    TElemObj& ed = *FObj->EdObj;
    Plocha = std::fabs(ed.ComputeArea());
    ed.DeFBod0(DefBPl);
    Obvod.clear();
    for (int32_t i = 0; i < ed.nVertex(); ++i) {
        TLyxDVert_2N d;
        if (KruhVrcholu(ed, i) > 0 && IsArealType(TypeCode(ed.TypEl())))
            break; // the outer ring only
        ed.GetDVertN(d, i);
        Obvod.push_back(d.XYD);
    }
    if (Obvod.size() > 1 && Obvod.front() == Obvod.back())
        Obvod.pop_back();
    PocDirek = TypeCode(ed.TypEl()) == 123 ? std::max(0, int32_t(ed.Rings().size()) - 1) : 0;
    TblDelena1->setRowCount(int32_t(Obvod.size()));
    for (int32_t i = 0; i < int32_t(Obvod.size()); ++i) {
        TLyxDVert_2N d;
        ed.GetDVertN(d, i);
        const std::string cells[4] = {std::to_string(i + 1), ed.TiskCb(d.cbN), Format("%0.*f", {DesM, d.XYD.X}),
                                      Format("%0.*f", {DesM, d.XYD.Y})};
        for (int c = 0; c < 4; ++c)
            TblDelena1->setItem(i, c, new QTableWidgetItem(QD(cells[c])));
    }
    DelenyObj = Carou(Obvod, WorkGdsCtx().BarvaPlochy, true).release();
    FGDS->AddPomObj(DelenyObj);
    FGDS->Cancel();
    MainPom().aC.Stat = 10;
    PisCaption();
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
    BtnDalsi->setEnabled(true);
    NarokyV.Nuluj(Plocha);
    UkazNaroky();
}

void TFDeleniPloch::StartLinie() {
    BtnJinaLinie->hide();
    BtnZmenSmer->hide();
    MainPom().aC.Stat = 0;
    Linie.clear();
    MaSmer = false;
    if (DeliciObj)
        DeliciObj = FGDS ? FGDS->DelPomObj(DeliciObj) : nullptr;
    if (SmerObj)
        SmerObj = FGDS ? FGDS->DelPomObj(SmerObj) : nullptr;
    BtnDalsi->setEnabled(false);
    LabVrcholu->setText("Počet vrcholů 0");
    LabSmer->setText("Směr dělení nezadán.");
    Header->setText("Zadejte dělící línii");
    DelLin = true;
    MainPom().SetSnap(2);
}

void TFDeleniPloch::LineInput(TEventRec& e) {
    TMainPom& pom = MainPom();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (pom.aC.Stat == 1)
            FGDS->LineParamChange(lc::MoveEnd, e.evP_id);
        break;
    case GDM_MOUSEDOWN:
        if (!LeftPress(e) || FGDS->TestNewVert(&e, FGDS->VertN, FGDS).empty())
            break;
        if (pom.aC.Stat == 0) {
            if (!FGDS->StartVlozLine(1, false, ObrazOnly(*FObj) ? 121 : 115, 19) || !FObj->EdObj)
                break;
            FObj->EdObj->eh().IDF = 0;
            FObj->EdObj->dh().PenC = 15;
            FObj->EdObj->dh().PenW = 1;
        } else if (FGDS->LineParamChange(lc::Append, FGDS->VertN) == 2) {
            KonecLinie();
            break;
        }
        LabVrcholu->setText(QD(Format("Počet vrcholů %d", {FObj->EdObj ? FObj->EdObj->nVertex() - 1 : 0})));
        break;
    case GDM_UNDOVERT:
        if (FObj->EdObj && FObj->EdObj->nVertex() < 3)
            Nuluj();
        else if (FObj->EdObj)
            FGDS->LineParamChange(lc::Delete, FObj->EdObj->nVertex() - 2);
        break;
    case GDM_CLOSEPOLY:
    case GDM_ACCEPT:
        KonecLinie();
        break;
    case GDM_FINISH:
        Nuluj();
        break;
    default:
        break;
    }
}

// The dividing line taken: the rubber band goes, the line becomes a temporary copy, and the direction is
// asked for.
void TFDeleniPloch::KonecLinie() {
    if (!FObj->EdObj || FObj->EdObj->nVertex() < 3)
        return;
    TElemObj& ed = *FObj->EdObj;
    Linie.clear();
    for (int32_t i = 0; i + 1 < ed.nVertex(); ++i)
        Linie.push_back(ed.GetXY(i));
    if (Linie.size() > 2 && Linie.front() == Linie.back())
        Linie.pop_back();
    DeliciObj = Carou(Linie, 14, false).release();
    FGDS->AddPomObj(DeliciObj);
    FGDS->Cancel();
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
    StartSmer();
}

void TFDeleniPloch::StartSmer() {
    DelLin = false;
    MainPom().aC.Stat = 0;
    MainPom().SetSnap(0);
    BtnJinaLinie->hide();
    Header->setText("Zadejte směr dělení plochy");
    FGDS->VertN = {};
    FGDS->VertN.XY = DefBPl;
    FGDS->VertN.XYpol = UndefDPoint;
    if (FGDS->StartVlozLine(1, true, ObrazOnly(*FObj) ? 121 : 115, 19))
        MainPom().aC.Stat = 1;
}

void TFDeleniPloch::SmerInput(TEventRec& e) {
    TMainPom& pom = MainPom();
    if (e.ev == GDM_MOUSEMOVE && pom.aC.Stat == 1) {
        FGDS->LineParamChange(lc::MoveEnd, e.evP_id);
    } else if (e.ev == GDM_MOUSEDOWN && LeftPress(e) && pom.aC.Stat == 1) {
        SmerDel[0] = DefBPl;
        SmerDel[1] = e.evP;
        MaSmer = true;
        if (SmerObj)
            SmerObj = FGDS->DelPomObj(SmerObj);
        SmerObj = Carou({SmerDel[0], SmerDel[1]}, 13, false).release();
        FGDS->AddPomObj(SmerObj);
        FGDS->Cancel();
        pom.aC.Stat = 10;
        BtnDalsi->setEnabled(true);
        BtnJinaLinie->show();
        BtnZmenSmer->show();
        LabSmer->setText(QD(Format("Směr dělení = %0.4f", {AzimuthDP(SmerDel[0], SmerDel[1]) * GonyZRad})));
        Header->setText(Hlavicky[1]);
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
    } else if (e.ev == GDM_FINISH) {
        Nuluj();
    }
}

void TFDeleniPloch::JinaLinie() {
    StartLinie();
}

void TFDeleniPloch::ZmenSmer() {
    BtnZmenSmer->hide();
    LabSmer->setText("Směr dělení nezadán.");
    MaSmer = false;
    if (SmerObj)
        SmerObj = FGDS->DelPomObj(SmerObj);
    StartSmer();
}

std::vector<TDilRec>& TFDeleniPloch::Naroky() {
    return TabDeleni->currentIndex() == 0 ? NarokyF : NarokyV.Dily;
}

void TFDeleniPloch::Rovnomerne() {
    if (edPocet->value() > 10000000) {
        edPocet->setValue(2);
        return;
    }
    const TRovnomerne r = RovnomerneDily(Plocha, edPocet->value(), CbxKorekce->isChecked());
    NarokyF.clear();
    for (double v : r.Dily)
        NarokyF.push_back(Dil(int64_t(NarokyF.size()), v));
    LstSouhrn->clear();
    for (const std::string& s : r.Souhrn)
        LstSouhrn->addItem(QD(s));
    UkazNaroky();
}

void TFDeleniPloch::Oddelit() {
    const double v = edDil->text().replace(',', '.').toDouble();
    if (!(v > 0))
        return;
    NarokyV.Oddelit(v);
    edDil->clear();
    UkazNaroky();
}

void TFDeleniPloch::UkazNaroky() {
    const bool seznam = TabDeleni->currentIndex() == 1;
    edPocet->setVisible(!seznam);
    CbxKorekce->setVisible(!seznam);
    LstSouhrn->setVisible(!seznam);
    edDil->setVisible(seznam);
    BtnOddelit->setVisible(seznam);
    LabZbytek->setVisible(seznam);
    LabZbytek->setText(QD(Format("Zbytek:%0.2f", {NarokyV.Zbytek()})));
    const std::vector<TDilRec>& n = Naroky();
    const QSignalBlocker quiet(TabNaro);
    TabNaro->setEditTriggers(seznam ? QAbstractItemView::DoubleClicked : QAbstractItemView::NoEditTriggers);
    TabNaro->setRowCount(int32_t(n.size()));
    for (int32_t i = 0; i < int32_t(n.size()); ++i) {
        TabNaro->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        TabNaro->setItem(i, 1, new QTableWidgetItem(QD(Format("%0.2f", {n[size_t(i)].Narok}))));
    }
    if (Page >= 2)
        BtnDalsi->setEnabled(!n.empty());
}

void TFDeleniPloch::ZbytekMenu() {
    QMenu m(this);
    const platform::TLoopFrame frame; // the menu runs an event loop of its own
    QAction* pridej = m.addAction("Přidat další díl");
    QAction* pocet = m.addAction("Rozdělit úměrně počtu dílů");
    QAction* plocha = m.addAction("Rozdělit úměrně ploše dílů");
    m.addAction("Opravit díly");
    QAction* a = ExecMenu(m, edDil->mapToGlobal(QPoint(0, edDil->height())));
    if (a == pridej)
        NarokyV.PridejDalsi();
    else if (a == pocet)
        NarokyV.UmernePoctu();
    else if (a == plocha)
        NarokyV.UmernePlose();
    else
        return;
    UkazNaroky();
    if (std::fabs(NarokyV.Zbytek()) < 0.01)
        SetPage(3);
}

void TFDeleniPloch::Dalsi() {
    if (Page == 2 && TabDeleni->currentIndex() == 1 && !NarokyV.Pokracuj()) {
        ZbytekMenu();
        return;
    }
    if (Page < 4)
        SetPage(Page + 1);
}

void TFDeleniPloch::Zpet() {
    if (Page > 0)
        SetPage(Page - 1);
}

void TFDeleniPloch::SetPage(int32_t page) {
    Page = page;
    Pages->setCurrentIndex(page);
    Header->setText(Hlavicky[page]);
    BtnZpet->setEnabled(page > 0);
    if (TMainPom* pom = MainPomPtr(); pom && page <= 1)
        pom->SetSnap(2);
    switch (page) {
    case 0:
        BtnDalsi->setEnabled(!Obvod.empty());
        break;
    case 1:
        if (Linie.empty())
            StartLinie();
        else {
            BtnJinaLinie->show();
            BtnZmenSmer->show();
            BtnDalsi->setEnabled(MaSmer);
        }
        break;
    case 2:
        Rovnomerne();
        UkazNaroky();
        break;
    case 3:
        Rozdel();
        break;
    case 4:
        BtnUlozit->setEnabled(Vysledek.NoveBody.size() >= 2);
        BtnDalsi->setEnabled(false);
        break;
    default:
        break;
    }
}

void TFDeleniPloch::Rozdel() {
    std::vector<TDilRec>& dily = Naroky();
    TDeleniZadani z;
    z.Plocha = Obvod;
    z.Linie = Linie;
    z.Smer0 = SmerDel[0];
    z.Smer1 = SmerDel[1];
    if (const TXyzData0* d = FObj && FObj->XSezObj ? FObj->XSezObj->XYZData() : nullptr) {
        z.Zaokr.Mul = d->FRmul;
        z.Zaokr.Div = d->FRdiv;
    }
    Vysledek = RozdelPlochu(z, dily);
    if (!Vysledek.Zprava.empty() && WorkGdsPorts().Dialogs)
        WorkGdsPorts().Dialogs->ShowMessagePos(Vysledek.Zprava, -1, -1);
    for (TElemObj* e : SubPoly)
        FGDS->DelPomObj(e);
    SubPoly.clear();
    for (const auto& d : Vysledek.Dily) {
        SubPoly.push_back(Carou(d, 12, true).release());
        FGDS->AddPomObj(SubPoly.back());
    }
    TabVysl1->setRowCount(int32_t(dily.size()));
    for (int32_t i = 0; i < int32_t(dily.size()); ++i) {
        const TDilRec& d = dily[size_t(i)];
        TabVysl1->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        TabVysl1->setItem(i, 1, new QTableWidgetItem(QD(Format("%0.2f", {d.Narok}))));
        auto* it = new QTableWidgetItem(QD(Format("%0.2f", {d.Plocha})));
        if (std::fabs(d.Plocha - d.Narok) > 0.5)
            it->setForeground(Qt::red);
        TabVysl1->setItem(i, 2, it);
    }
    BtnDalsi->setEnabled(true);
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

void TFDeleniPloch::Uloz() {
    if (!FObj || Vysledek.NoveBody.size() < 2)
        return;
    UlozRezy(*FObj, Vysledek.NoveBody, Vysledek.NoveDsc);
    close();
}

void TFDeleniPloch::Nuluj() {
    TblDelena1->setRowCount(0);
    if (DelenyObj && FGDS)
        DelenyObj = FGDS->DelPomObj(DelenyObj);
    if (FGDS)
        FGDS->Cancel();
    MainPom().aC.Stat = 0;
    Plocha = 0;
    PocDirek = 0;
    Obvod.clear();
    if (FGDS)
        FGDS->NewPolyStat(5, {});
    PisCaption();
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
    BtnDalsi->setEnabled(false);
}

// The temporary elements of the division leave the drawing.
void TFDeleniPloch::Uklid() {
    if (!StillOpen(FGDS))
        return;
    for (TElemObj** e : {&DelenyObj, &DeliciObj, &SmerObj})
        if (*e)
            *e = FGDS->DelPomObj(*e);
    for (TElemObj* e : SubPoly)
        FGDS->DelPomObj(e);
    SubPoly.clear();
}

void TFDeleniPloch::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_SEZSKUPINA) {
        PisCaption();
        return;
    }
    if (m.Msg == GDM_WORKGDSFREED) {
        DelenyObj = DeliciObj = SmerObj = nullptr;
        SubPoly.clear();
    }
    TFVlozXXX_::HandleMessage(m);
}

void TFDeleniPloch::closeEvent(QCloseEvent* e) {
    Uklid();
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
    MessageBus().Post(MessageBus().MainWindow(), GDM_ENDCMD, 0, int64_t{CmdDeleni});
    QDialog::closeEvent(e);
}

} // namespace tarvo
