/*
 * Runs an interactive adjustment as a two-state machine kept in MainPom().aC.Stat: 0 waits for a
 * click on a vertex, 1 has areas loaded and lets the vertex move. A click goes through Run and
 * Vyber to Nacti, which copies the adjoining areas into UPl and measures them. Each move, from the
 * offset boxes or the mouse, ends in Posun, which changes only these copies, redraws them and
 * refreshes the grid. The drawing and the point list change in OkClick alone. Reset returns to
 * state 0 from any point, and the temporary copies must be dropped before UPl is cleared.
 */
#include "tools/UpravPlo.h"

#include "cadastre/area/PomPloska.h"
#include "display/ChybyKrok.h"
#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Parcels.h" // CentrTypeCode, NParCisToStrSt
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "pointlists/DGseRoot.h" // MezniOdchylkaVymery
#include "pointlists/SezObj0.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/qt/JxGrids.h"
#include "tools/BodySeznamu.h"
#include "tools/ToolWidgets.h"   // VyberTypPloch
#include "tools/VlozLine_Tool.h" // RunToolEvent, LeftPress, StillOpen
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QPainter>

#include <cmath>

namespace tarvo {

using platform::Format;
using platform::MessageBus;

namespace {

constexpr uint16_t CmdUpravPlo = 201;
constexpr const char* UpravStorage = "LyxMPlochy";
constexpr uint32_t GDM_UPRAVCLOSE = 3058; // private: the area types were refused
const uint8_t PrvniBarvy[5] = {14, 11, 13, 66, 151};
// The headings stand in the column numbers that Bunka and Pozadi switch on, so a new column has to
// be added in all three and in SetColCount.
const char* const Sloupce[11] = {"N",        "B",      "Číslo",  "Plocha S", "Plocha N", "Plocha s",
                                 "Plocha n", "Rozdíl", "Plo.Db", "Roz.Db",   "Mezní"};

// A vertex of a line or of an areal's ring moved to the position.
void PosunVrchol(TAbstractRepos& r, TElemObj& el, int32_t i, const TDPoint& p) {
    const TLPoint lp = r.TrObj->DP_LP(p);
    if (!IsArealType(TypeCode(el.TypEl()))) {
        el.SetLXY(i, lp);
        return;
    }
    uint8_t* v = nullptr;
    // The position is written straight into the ring's vertex bytes, so the geometry flag has to
    // be set here by hand.
    if (el.GetAreaVertPtr(v, i) >= 0 && v) {
        StoreBytes(v + VertXYLOfs, lp);
        el.ElStat |= esGeom;
    }
}

// Red is in the lowest byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF.
QColor FromRgb(uint32_t rgb) {
    return QColor(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF));
}

} // namespace

std::vector<uint8_t> BarvyPloch(size_t n, const TColorTable256& palette) {
    std::vector<uint8_t> out;
    const uint32_t bg = palette[255];
    // Colours are compared by palette value, not by index, because two indexes can hold the same
    // colour. If index 16 looks like index 14, the sixth area gets 17, provided that one is free.
    const auto used = [&](uint8_t i) {
        for (uint8_t o : out)
            if (palette[o] == palette[i])
                return true;
        return palette[i] == bg;
    };
    size_t next = 16;
    for (size_t k = 0; k < n; ++k) {
        // The first five are taken as they stand, without a test against the background or each
        // other.
        if (k < 5) {
            out.push_back(PrvniBarvy[k]);
            continue;
        }
        while (next < 255 && used(uint8_t(next)))
            ++next;
        // Once the palette is used up, the remaining areas share index 254. The result thus has n
        // entries whatever the palette, and Nacti can index it by area.
        out.push_back(uint8_t(std::min<size_t>(next, 254)));
        ++next;
    }
    return out;
}

// Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. A negative area gives 0, which
// keeps the unsigned conversion in range.
uint32_t RoundM2(double pl) {
    return uint32_t(std::max(0.0, std::nearbyint(pl)));
}

TFUpravPlo::TFUpravPlo() : TFVlozXXX_(443) {
    setObjectName("FUpravPlo");
    setWindowTitle("Úprava plochy objektu");
    auto* grid = new QGridLayout(this);
    BtnTypPloch = new QPushButton("Typ ploch", this);
    LabCb = new QLabel("????   ", this);
    LabY = new QLabel(this);
    LabX = new QLabel(this);
    const auto spin = [this](const char* name) {
        auto* s = new QDoubleSpinBox(this);
        s->setObjectName(name);
        s->setRange(-1000, 1000);
        s->setDecimals(2);
        s->setSingleStep(0.01);
        return s;
    };
    edY = spin("edY");
    edX = spin("edX");
    CbxMys = new QCheckBox("Posun myší", this);
    CbxProtokol = new QCheckBox("Protokol", this);
    LstH = new TDrawJxGrid(this);
    LstH->SetColCount(11);
    LstH->SetFixedCols(0);
    LstH->SetOptions(LstH->Options().Include(goRowSelect));
    LstH->OnDrawCell = [this](TDrawJxGrid&, int32_t col, int32_t row, const QRect& r, TGridDrawState) {
        KresliBunku(col, row, r);
    };
    OkBtn = new QPushButton("OK", this);
    StornoBtn = new QPushButton("Storno", this);
    grid->addWidget(BtnTypPloch, 0, 0);
    grid->addWidget(LabCb, 0, 1);
    grid->addWidget(new QLabel("Y", this), 1, 0);
    grid->addWidget(LabY, 1, 1);
    grid->addWidget(edY, 1, 2);
    grid->addWidget(new QLabel("X", this), 2, 0);
    grid->addWidget(LabX, 2, 1);
    grid->addWidget(edX, 2, 2);
    grid->addWidget(CbxMys, 3, 0);
    grid->addWidget(CbxProtokol, 3, 1);
    grid->addWidget(LstH, 4, 0, 1, 4);
    grid->addWidget(OkBtn, 5, 2);
    grid->addWidget(StornoBtn, 5, 3);
    // The protocol is on by default, both when the key is absent and when there is no settings
    // file.
    if (const std::string ini = IniFileName(); !ini.empty())
        CbxProtokol->setChecked(platform::TMemIniFile(ini).ReadBool(UpravStorage, "Protokol", true));
    else
        CbxProtokol->setChecked(true);

    connect(BtnTypPloch, &QPushButton::clicked, this, [this] { TypPlochClick(); });
    connect(edY, &QDoubleSpinBox::valueChanged, this, [this] { Spin(); });
    connect(edX, &QDoubleSpinBox::valueChanged, this, [this] { Spin(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(StornoBtn, &QPushButton::clicked, this, [this] { StornoClick(); });
    LstH->OnDblClick = [this](TCustomJxGrid& g) {
        // Row 0 is the header, and an empty grid still has one blank row below it, so the row is
        // checked against UPl before use.
        const int32_t row = g.Row() - 1;
        if (row < 0 || size_t(row) >= UPl.size())
            return;
        Selo.Data.P[0] = UPl[size_t(row)].def;
        Selo.Data.P[1] = UndefDPoint;
        TChybyKrok::UkazNaMape(Selo);
    };
    Reset();
}

TFUpravPlo::~TFUpravPlo() {
    // The child widgets are deleted by the Qt base class after this class's own members are gone.
    // A signal sent then would run a handler on destroyed members, so they are silenced first.
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        f.WriteBool(UpravStorage, "Protokol", CbxProtokol->isChecked());
        f.UpdateFile();
    }
    if (!QCoreApplication::closingDown())
        DropCopies();
}

void TFUpravPlo::SetGDS(TGdsPoly* Value) {
    // This is decided before the base call, which may replace FGDS and FObj. The same drawing with
    // another store also counts as new.
    const bool nova = Value != FGDS || (Value && FObj != Value->Repos());
    TFVlozXXX_::SetGDS(Value);
    // Refreshed on every call, even for an unchanged drawing; only database types 1 to 3 count.
    if (FObj)
        FJeDb = FObj->KnDbTyp() >= 1 && FObj->KnDbTyp() <= 3;
    if (!nova || !FObj)
        return;
    Selo = {};
    Selo.Source = FGDS->GdsHandle();
    if (!FGDS->PomPloska)
        FGDS->PomPloska = std::make_unique<TPomPloska>(*FGDS);
    if (TXyzObj0* sez = FObj->XSezObj.get()) {
        DesMist = sez->DesMist;
        // The arrows step as coarsely as the list rounds its coordinates: mode 1 gives 0.01, 2
        // gives 0.1, 3 gives 1, and other modes 0.001.
        const uint8_t orez = sez->OrezSour();
        const double step = orez == 1 ? 0.01 : orez == 2 ? 0.1 : orez == 3 ? 1 : 0.001;
        for (QDoubleSpinBox* s : {edY, edX}) {
            s->setDecimals(DesMist);
            s->setSingleStep(step);
        }
    }
}

std::string TFUpravPlo::Text(double v) const {
    return Format("%0.*f", {DesMist, v});
}

void TFUpravPlo::UpravPlochu(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (FGDS && FObj)
            Run(e);
    });
}

void TFUpravPlo::Run(TEventRec& e) {
    const uint16_t stat = MainPom().aC.Stat;
    if (e.ev == GDM_MOUSEDOWN && LeftPress(e) && !e.evShift.Contains(platform::ssShift) &&
        !e.evShift.Contains(platform::ssAlt)) {
        if (stat == 0) {
            Vyber();
        } else if (stat == 1 && CbxMys->isChecked()) {
            // Posun has to run before the box is unchecked, since it copies the offsets into edY
            // and edX only in mouse mode. Afterwards mouse moves are ignored and the offset boxes
            // take over from the clicked position.
            Posun(e.evP_id);
            const QSignalBlocker block(CbxMys);
            CbxMys->setChecked(false);
        }
    } else if (e.ev == GDM_MOUSEMOVE && stat == 1 && CbxMys->isChecked()) {
        Posun(e.evP);
    } else if (e.ev == GDM_FINISH) {
        Reset();
    }
}

// The vertex of the nearest hit: a listed point that may move, and the areas that meet at it.
void TFUpravPlo::Vyber() {
    const TBlizkeGds* g = Disp().BlizkeGlob.get();
    if (!g || g->nBlizObj < 1 || g->HledBliz[0].aHledPar != HledVrchol)
        return;
    const TObjSelect o = g->BlizkeObj[0].o;
    TAbstractRepos& r = *FObj;
    if (o.Source != FGDS->GdsHandle() || o.Data.IDO4 <= 0 || !r.GotoObj_(r.wSt, o.Data.IDO4) || !r.wSt.ActObj)
        return;
    TElemObj& el = *r.wSt.ActObj;
    int32_t iVert = -1;
    // The vertex nearest to the hit wins, at most 0.02 away. With distances 0.015 and 0.004 the
    // second is taken; with equal ones the later index, so a ring whose last vertex repeats the
    // first yields the last.
    double best = 0.02;
    for (int32_t i = 0; i < el.nVertex(); ++i)
        if (const double d = DistDP(el.GetXY(i), g->HledBliz[0].Pata); d <= best)
            best = d, iVert = i;
    if (iVert < 0)
        return;
    TLyxDVert_2N v;
    el.GetDVertN(v, iVert);
    TXyzObj0* sez = r.XSezObj.get();
    // The record read into AFBod is kept until OkClick, which uses it as the old state of the
    // point and as the base of the new one.
    if (!sez || !CtiBod(*sez, v.cbN, AFBod)) {
        platform::Beep();
        ShellDialogs().ShowMessage("Vrchol musí být v seznamu souřadnic!");
        return;
    }
    if (JePevnyBod(AFBod)) {
        platform::Beep();
        ShellDialogs().ShowMessage("Zadaný bod nelze posouvat!");
        return;
    }
    // The start is the vertex as drawn, not the position in the list. LX begins equal to it, so
    // the distance that enables OK starts at zero.
    Ve0 = LX = v.XYD;
    LabCb->setText(QString::fromStdString(el.TiskCb(v.cbN)));
    LabY->setText(QString::fromStdString(Text(Ve0.X)));
    LabX->setText(QString::fromStdString(Text(Ve0.Y)));
    Nacti(el, iVert);
}

namespace {

// An area's label: the centroid last accepted and the number of labels counted.
struct TPopisPlochy {
    bool Ma = false;
    TCentrIndex2 C;
    TDPoint Def;
    int32_t Pocet = 0;
};

// Whether an area of the type takes the centroid as its label; the count follows.
bool BereCentroid(int32_t typ, TPopisPlochy& p, const TCentrIndex2& c) {
    // For types 1 and 2 a later acceptable centroid replaces an earlier one. For type 3 flag 0x01
    // outranks 0x40, which outranks neither: after a centroid with 0x40, one with 0x01 replaces it
    // and restarts the count at 1, another 0x40 replaces it and makes the count 2, and a plain one
    // is refused. Among plain ones the first stays. Other types accept everything without
    // counting.
    const int32_t f = c.ccN.Cflag4;
    switch (typ) {
    case 1:
    case 2:
        if ((f & 0x01) || (f & (typ == 1 ? 0x80 : 0x40)) || CentrTypeCode(c) > 2)
            return false;
        ++p.Pocet;
        return true;
    case 3: {
        const int32_t g = p.C.ccN.Cflag4;
        const bool replaces = !p.Ma || (!(g & 0x01) && ((f & 0x01) || (!(g & 0x40) && (f & 0x40))));
        if (replaces) {
            p.Pocet = 1;
            return true;
        }
        if (((g & 0x01) && (f & 0x01)) || (!(g & 0x01) && (g & 0x40) && (f & 0x40))) {
            ++p.Pocet;
            return true;
        }
        return false;
    }
    default:
        return true;
    }
}

// The centroids of the rebuilt index offered to the adjacent areas they lie in, by the area type.
std::vector<TPopisPlochy> PopisyPloch(TAbstractRepos& r, TArealObj& plo, int32_t typ) {
    // There is one entry per area, even when no index can be built, so the caller may use the
    // area's number directly; an area without a label keeps Ma false.
    std::vector<TPopisPlochy> popisy(size_t(std::max(plo.Count(), 0)));
    r.CreateCentrIdx();
    TCentrIndex* idx = r.CentrId.get();
    if (!idx)
        return popisy;
    TElemObj el(&r, uint16_t{116});
    for (int32_t i = 0; i < idx->Count(); ++i) {
        const TCentrIndex2 c = *idx->GetRecPtr(i);
        if (!r.ReadElInd(c.ind, el))
            continue;
        // The centroid's own position decides which area it lies in, while the label position
        // stored below comes from XYCTxD.
        const int32_t a = plo.DpInAreal(el.XYD(), nullptr, true, false);
        if (a < 0 || size_t(a) >= popisy.size())
            continue;
        TPopisPlochy& p = popisy[size_t(a)];
        if (BereCentroid(typ, p, c)) {
            p.Ma = true;
            p.C = c;
            p.Def = el.XYCTxD();
        }
    }
    return popisy;
}

} // namespace

void TFUpravPlo::Nacti(TElemObj& el, int32_t iVert) {
    // FormHide releases PloX, so it is created again when needed.
    if (!PloX)
        PloX = std::make_unique<TArealObj>(FObj, 30, 9, 0, 0);
    // When no area is found, Stat stays 0 and the next click picks again.
    if (FGDS->SousedniPlochy(el, iVert, PloX.get()) < 1)
        return;
    const std::vector<uint8_t> barvy = BarvyPloch(size_t(PloX->Count()), FObj->MapColor());
    const std::vector<TPopisPlochy> popisy = PopisyPloch(*FObj, *PloX, TypPloch);
    // The pointers to the temporary copies live only in these records, so the copies must already
    // be dropped here.
    UPl.clear();
    for (int32_t k = 0; k < PloX->Count(); ++k) {
        // Colours and labels go by k, not by the position in UPl. If the second of three areas
        // fails to load, the other two still get colours 14 and 13.
        if (!PloX->NactiPlochu(k) || !PloX->wObj)
            continue;
        TUpraPloMRec a;
        a.El = PloX->wObj->CopyToNew();
        // A ring can hold the point more than once, for instance as its first and last vertex. All
        // matches are kept, because moving just one would open or distort the ring.
        for (int32_t i = 0; i < a.El->nVertex(); ++i)
            if (DPointsNear(a.El->GetXY(i), Ve0, 1e-6))
                a.Verts.push_back(i);
        // The sign of the area depends on the ring's direction, so it is dropped. The exact and
        // the rounded value are both kept as the basis for later comparison.
        a.Pl0 = a.Pl = std::fabs(a.El->ComputeArea());
        a.Pm0 = a.Pm = RoundM2(a.Pl0);
        // This is the fallback position for showing the area on the map; a label, if there is one,
        // replaces it below.
        a.El->DeFBod0(a.def);
        a.El->SetElMaxTP();
        a.mkk = a.El->ElMaxKK();
        if (const TPopisPlochy& p = popisy[size_t(k)]; p.Ma) {
            uint8_t typ = 0, dil = 0;
            int32_t ku = 0;
            a.cp = NParCisToStrSt(p.C.ccN, 0, typ, dil, ku);
            a.def = p.Def;
            a.Par = p.C.ccN;
        }
        a.ColIdx = barvy[size_t(k)];
        a.col = FromRgb(FObj->MapColor()[a.ColIdx]);
        // Called after the parcel and the quality codes are filled, as the lookup and the limit
        // depend on them.
        Evidovana(a);
        UPl.push_back(std::move(a));
    }
    Ukaz();
    FGDS->Cancel();
    Mrizka();
    // The state changes last, once copies and grid are ready, because from then on moves are
    // accepted.
    if (!UPl.empty())
        MainPom().aC.Stat = 1;
}

TEvidovanaVymera& EvidovanaVymeraHook() {
    // A static inside the function exists from the first call, so binding at start-up does not
    // depend on the order in which source files are initialised. Until bound, the hook is empty
    // and Evidovana skips it.
    static TEvidovanaVymera hook;
    return hook;
}

int32_t MezniOdchylkaPlochy(const TUpraPloMRec& a, int32_t vymera) {
    // The quality code is used without its sign, so -4 and 4 give the same limit.
    const bool pol = a.El && a.El->JeAreaPol() == TXYpolType(3);
    return int32_t(RoundM2(MezniOdchylkaVymery(pol ? 3 : std::abs(int32_t(a.mkk.K_O)), vymera)));
}

// The registered area of the area's parcel and its limit, when the drawing has a cadastral database.
void TFUpravPlo::Evidovana(TUpraPloMRec& a) {
    // The value -1 means no registered area. It stays when there is no database, no labelled
    // parcel, no bound hook, or the hook returns false.
    a.P_DB = a.P_od = -1;
    int32_t vymera = 0;
    const TEvidovanaVymera& hook = EvidovanaVymeraHook();
    if (!FJeDb || !a.Par || !hook || !hook(*FGDS, *a.Par, vymera))
        return;
    a.P_DB = vymera;
    a.P_od = MezniOdchylkaPlochy(a, vymera);
}

// Each area as a temporary copy in its colour: odd ones in line style 0, even ones in style 2.
void TFUpravPlo::Ukaz() {
    DropCopies();
    for (size_t k = 0; k < UPl.size(); ++k) {
        auto copy = UPl[k].El->CopyToNew();
        copy->ElStat |= esNoPost;
        copy->dh().PenC = UPl[k].ColIdx;
        copy->dh().PenW = 1;
        // k starts at 0 while the grid numbers rows from 1, so the first and third rows have style
        // 0 and the second has style 2.
        copy->dh().PenS = k % 2 == 0 ? 0 : 2;
        copy->ComputeLimits();
        // The record gives up ownership here and keeps a plain pointer, which DropCopies later
        // passes to DelPomObj.
        UPl[k].Copy = copy.release();
        FGDS->AddPomObj(UPl[k].Copy);
    }
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

void TFUpravPlo::DropCopies() {
    for (TUpraPloMRec& a : UPl) {
        // If the drawing is already closed, it is not touched and only the pointers are cleared.
        // Calling this repeatedly does no harm.
        if (a.Copy && StillOpen(FGDS))
            FGDS->DelPomObj(a.Copy);
        a.Copy = nullptr;
    }
}

void TFUpravPlo::Mrizka() {
    // At least one row is kept below the header, so an empty list gives two rows and KresliBunku
    // leaves the second blank.
    LstH->SetRowCount(1 + int32_t(std::max<size_t>(UPl.size(), 1)));
    LstH->viewport()->update();
}

std::string TFUpravPlo::Bunka(size_t k, int c) const {
    const TUpraPloMRec& a = UPl[k];
    // A registered area of 0 is shown as a dash too, like a missing one.
    const bool db = a.P_DB > 0;
    switch (c) {
    case 0: return std::to_string(k + 1);
    case 1: return "";
    case 2: return a.cp;
    case 3: return std::to_string(a.Pm0);
    case 4: return std::to_string(a.Pm);
    case 5: return Format("%0.2f", {a.Pl0});
    case 6: return Format("%0.2f", {a.Pl});
    case 7: return Format("%0.2f", {a.Dp});
    case 8: return db ? std::to_string(a.P_DB) : "-";
    // The cast keeps the subtraction signed: 500 registered and 503 new give -3, where unsigned
    // arithmetic would wrap to a huge number.
    case 9: return db ? std::to_string(a.P_DB - int32_t(a.Pm)) : "-";
    default: return db ? std::to_string(a.P_od) : "-";
    }
}

QColor TFUpravPlo::Pozadi(size_t k, int c) const {
    const TUpraPloMRec& a = UPl[k];
    if (c == 1)
        return a.col;
    // Compared in whole square metres, so a change too small to alter the rounded area stays
    // white; red is a loss, green a gain.
    if (c == 3)
        return a.Pm == a.Pm0 ? QColor(Qt::white) : a.Pm < a.Pm0 ? QColor(Qt::red) : QColor(Qt::green);
    // A difference equal to the limit still passes: with a limit of 12, a difference of 12 is pale
    // green and 13 is yellow.
    if (c == 9 && a.P_DB > 0)
        return std::abs(a.P_DB - int32_t(a.Pm)) > a.P_od ? QColor(Qt::yellow) : QColor(0xC0, 0xFF, 0xC0);
    return {};
}

void TFUpravPlo::KresliBunku(int32_t col, int32_t row, const QRect& r) {
    QPainter& p = *LstH->Canvas();
    if (row == 0) {
        p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(Sloupce[col]));
        return;
    }
    const size_t k = size_t(row - 1);
    if (k >= UPl.size())
        return;
    if (const QColor back = Pozadi(k, col); back.isValid()) {
        p.fillRect(r, back);
        // The pen is forced to black only on the form's own backgrounds, to keep the text readable
        // there.
        p.setPen(Qt::black);
    }
    p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(Bunka(k, col)));
}

void TFUpravPlo::Spin() {
    if (CbxMys->isChecked() || MainPom().aC.Stat != 1)
        return;
    // The offsets count from the start, not from the last position: with Ve0.X at 100, entering
    // 0.05 and then 0.06 gives 100.06. The Y box changes the point's X member and the X box its Y
    // member.
    Posun({Ve0.X + edY->value(), Ve0.Y + edX->value()});
}

void TFUpravPlo::Posun(const TDPoint& p) {
    // Posouvam turns away a call that arrives while a move is still being worked through.
    if (Posouvam || UPl.empty())
        return;
    Posouvam = true;
    if (CbxMys->isChecked()) {
        // The signals are blocked so that filling the boxes does not start another move. The boxes
        // round to DesMist decimals, while LX keeps the position as given.
        const QSignalBlocker by(edY), bx(edX);
        edY->setValue(p.X - Ve0.X);
        edX->setValue(p.Y - Ve0.Y);
    }
    LX = p;
    LabY->setText(QString::fromStdString(Text(p.X)));
    LabX->setText(QString::fromStdString(Text(p.Y)));
    for (TUpraPloMRec& a : UPl) {
        for (int32_t i : a.Verts)
            PosunVrchol(*FObj, *a.El, i, p);
        a.Pl = std::fabs(a.El->ComputeArea());
        a.Pm = RoundM2(a.Pl);
        // The difference is exact, not rounded: from 250.40 to 251.60 Dp is 1.20, while Pm0 is 250
        // and Pm is 252.
        a.Dp = a.Pl - a.Pl0;
    }
    // The copies are rebuilt from the areas just moved, so this has to follow the loop.
    Ukaz();
    Mrizka();
    // A shift of up to 0.0005 counts as none, so bringing the vertex back to its start disables OK
    // again.
    OkBtn->setEnabled(DistDP(LX, Ve0) > 0.0005);
    Posouvam = false;
}

// The point moved in the list and the drawing, and the protocol of old and new areas.
void TFUpravPlo::OkClick() {
    TXyzObj0* sez = FObj ? FObj->XSezObj.get() : nullptr;
    // OkClick can be called without the button, so the button's state is tested here as proof that
    // the point has moved.
    if (!sez || !OkBtn->isEnabled())
        return;
    const TDSezRec_2 old = AFBod;
    TDSezRec_2 b = AFBod;
    b.XY = LX;
    // For these two list types the second position moves along, unless its X holds exactly
    // -2147483647.0, in which case it is left alone.
    if ((sez->SezTyp() == ss_qyd2 || sez->SezTyp() == ss_qy15) && b.XYpol.X != -2147483647.0)
        b.XYpol = LX;
    // The drawing follows when the list takes the record, or when GetVcb gives 0 for the number
    // and BStatS is 4. It gets both records, so the old position is still known.
    if (sez->PutBod(b) >= 0 || (sez->GetVcb(b.CbN) == 0 && b.BStatS == 4))
        FGDS->ZmenaPolohyBodu(old, b);
    // Written before Reset, which clears the number label and UPl that the text is taken from.
    if (CbxProtokol->isChecked()) {
        const std::string cb = LabCb->text().toStdString();
        sez->TiskProt(true, "Úprava ploch posunem bodu");
        sez->TiskProt(true, "Číslo bodu       Y          X   ");
        sez->TiskProt(true, Format("%12s %11s %11s", {cb, Text(Ve0.X), Text(Ve0.Y)}));
        sez->TiskProt(true, Format("%12s %11s %11s", {std::string("Nový stav   "), Text(LX.X), Text(LX.Y)}));
        sez->TiskProt(true, "Číslo plochy    stará plocha  nová plocha    rozdíl");
        // The last column subtracts the rounded areas: 250.40 and 251.60 are printed with a
        // difference of 2, not 1.20.
        for (const TUpraPloMRec& a : UPl)
            sez->TiskProt(true, Format("%15s %12.2f %12.2f %9d", {a.cp, a.Pl0, a.Pl, int32_t(a.Pm) - int32_t(a.Pm0)}));
    }
    Reset();
}

void TFUpravPlo::StornoClick() {
    // The first press abandons the loaded areas and keeps the window; with nothing loaded it
    // closes.
    if (!UPl.empty())
        Reset();
    else
        close();
}

void TFUpravPlo::Reset() {
    OkBtn->setEnabled(false);
    DropCopies();
    UPl.clear();
    Mrizka();
    LabCb->setText("????   ");
    LabY->clear();
    LabX->clear();
    {
        // Stat may still be 1 here, so without blocking, zeroing the offsets would call Spin.
        const QSignalBlocker by(edY), bx(edX), bm(CbxMys);
        edY->setValue(0);
        edX->setValue(0);
        CbxMys->setChecked(false);
    }
    // Everything above touches only the window and the copies, so it also works without an open
    // drawing, as in the constructor. The steps below need one.
    if (!StillOpen(FGDS))
        return;
    FGDS->Cancel();
    MainPom().aC.Stat = 0;
    FGDS->NewPolyStat(5, {});
    MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

bool TFUpravPlo::TypPlochClick() {
    // The type is read when areas are loaded, so areas already in the grid keep their labels.
    // False means there is no drawing or the choice was not made.
    return FGDS && VyberTypPloch(*FGDS, *BtnTypPloch, TypPloch);
}

void TFUpravPlo::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_UPRAVCLOSE) {
        close();
        return;
    }
    TFVlozXXX_::HandleMessage(m);
}

void TFUpravPlo::FormShow() {
    if (!TypPlochClick()) {
        // The close is posted, not called, so that showing the window finishes first;
        // HandleMessage then closes it.
        MessageBus().Post(Receiver(), GDM_UPRAVCLOSE);
        return;
    }
    // Built anew for each showing, so that it belongs to the current store.
    PloX = std::make_unique<TArealObj>(FObj, 30, 9, 0, 0);
    Reset();
}

void TFUpravPlo::FormHide() {
    if (QCoreApplication::closingDown())
        return;
    DropCopies();
    PloX.reset();
    // Reports the end of the command after the copies and PloX are released; during application
    // shutdown none of this is done.
    MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 0, int64_t{CmdUpravPlo});
}

} // namespace tarvo
