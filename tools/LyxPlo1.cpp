/*
 * Measures areas in a drawing, either by a click inside an area or by picking the vertices of its
 * perimeter. Both ways leave an outline in the store's EdObj, from which the grid, the caption and
 * the result buttons are filled. The main form's aC.Stat tracks progress: 0 nothing, 1 perimeter
 * being drawn, 10 result ready; Nuluj returns it to 0. The result can be printed, made into a
 * fence, inserted as a perimeter or, when another window started the tool, posted to that window
 * on closing. A drawing has to be bound before events are handled.
 */
#include "tools/LyxPlo1.h"

#include "display/ChybyKrok.h"
#include "appearance/pickers/Jxbutt.h" // TColButton
#include "cadastre/area/PomPloska.h"
#include "display/DGBroker.h"
#include "display/PixHled_Lists.h" // TObjSelectMem
#include "display/DgContext.h"
#include "display/DgData_DbList.h"
#include "foundation/DMath.h"   // RoundInt
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "foundation/qt/QtLoops.h"
#include "store/FeatQyd.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "pointlists/DGseRoot.h" // MezniOdchylkaVymery, MetodaPismeno
#include "pointlists/SezObj0.h" // GDM_SEZSKUPINA
#include "pointlists/SezXYZ0.h"
#include "shell/DMainPom.h"
#include "shell/DMainPom_Fence.h"
#include "shell/ShellContext.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Polyg.h"
#include "store/DWorkObj_Repos.h"
#include "tools/LyxFeat.h"
#include "tools/VLBox.h"
#include "tools/VlozLine_Tool.h" // RunToolEvent, lc
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_ParamValue.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>

#include <cmath>
#include <numbers>

namespace tarvo {

using platform::Format;
using platform::MessageBus;

namespace {

constexpr const char* Sekce = "FLyxPlo1";
constexpr uint16_t CmdMerPloch = 99;
constexpr uint16_t KodNahrad = 10000; // LineParamChange: the row's vertex replaced by the drawing's record

// Type codes whose rings the tool reads: ring 0 is the outer outline and the later ones count as
// holes.
bool MaKruhy(const TElemObj& el) {
    const uint8_t t = TypeCode(el.TypEl());
    return t == 114 || t == 123;
}

QString QP(const std::string& s) {
    return QString::fromStdString(s);
}

// What the area finder lists inside the area: 0 nothing, 1 parcel numbers, 2 soil-valuation codes,
// 3 the associated centroid.
int32_t LabelKind(const TPomPloska& f, bool cisla) {
    if (!cisla)
        return 0;
    // The building test comes first, so a finder with both flags set gives 3, not 2.
    return f.JeZabStavba ? 3 : f.JeBon ? 2 : 1;
}

} // namespace

// Stores of these two kinds get a shorter caption and an empty KKpol column, and their outlines
// use type 6 or 121 in place of 111 or 115.
bool ObrazOnly(const TAbstractRepos& r) {
    return r.RepXY_2() == ss_xxx || r.RepXY_2() == ss_qyd;
}

// Gives the ring a vertex belongs to. For a type that is not areal it returns the vertex index
// itself, so callers that need a real ring number test MaKruhy first.
int32_t KruhVrcholu(TElemObj& el, int32_t i) {
    if (!IsArealType(TypeCode(el.TypEl())))
        return i;
    uint8_t* v = nullptr;
    return el.GetAreaVertPtr(v, i);
}

// Rounds to hundredths with halves going away from zero. 12.346 becomes 1234.6 + 0.5 = 1235.1, is
// cut to 1235 and gives 12.35; -12.346 gives -12.35 in the same way.
double ZaokrPlochu(double x) {
    const double s = x > 0 ? 1 : x < 0 ? -1 : 0;
    return 0.01 * std::trunc(x / 0.01 + 0.5 * s);
}

// Czech needs three plural forms: 1 otvor, 2 to 4 otvory, 5 and more otvorů. No holes give an
// empty text, so the caption gets no suffix.
std::string TextOtvoru(int32_t n) {
    if (n <= 0)
        return {};
    if (n == 1)
        return "  1 otvor";
    return Format(n <= 4 ? "  %d otvory" : "  %d otvorů", {n});
}

// The first matching case decides the caption: the bare area when no outline is edited or its
// quality is 0, then the store with image coordinates, then the polygon area, then the image area.
// The hole count is appended in each case.
std::string TitulekPlochy(const TPlochaTitulek& t) {
    const double pl = ZaokrPlochu(t.Plocha);
    std::string s;
    if (!t.Edituje || t.MaxKK.TpObr() == 0)
        s = Format("Plocha=%0.2f m2)", {pl});
    else if (t.StaraData)
        s = Format("Plocha=%0.2f m2  [KK.max=%d O14.9=%0.0f m2]",
                   {pl, int32_t(t.MaxKK.TpObr()), MezniOdchylkaVymery(t.MaxKK.K_O, std::fabs(t.Plocha))});
    else if (t.PlochaPol)
        s = Format("Plocha.pol =%0.2f m2  [KK.max=%d O14.9=%0.0f m2]",
                   {t.AreaPol, 3, MezniOdchylkaVymery(3, std::fabs(t.AreaPol))});
    else {
        // The sign of K_O is dropped for both the shown class and the limit, so -4 is shown and
        // evaluated as 4.
        const int32_t ko = std::abs(int32_t(t.MaxKK.K_O));
        s = Format("Plocha.obr=%0.2f m2  [KK.max=%d O14.9=%0.0f m2]",
                   {pl, ko, MezniOdchylkaVymery(ko, std::fabs(t.Plocha))});
    }
    s += t.Kv2 && t.Edituje ? " kv=2" : " kv=0";
    return s + TextOtvoru(t.Otvory);
}

std::string TextParcely(const TCentrIndex2& ci) {
    uint8_t typ = 0, dil = 0;
    int32_t ku = 0;
    std::string s = CentrIndexToStrSt(ci, 0, typ, dil, ku);
    // The remainder of ParPodDil chooses the separator. With the text 120 and part 2, a remainder
    // of 12 gives 120/2 and a remainder of 2 gives 120//2.
    if (dil != 0)
        s = Format(ci.ccN.ParPodDil % 10000 > 9 ? "%s/%d" : "%s//%d", {s, int32_t(dil)});
    return s;
}

// The number is padded or cut to 11 characters so that the coordinates line up in the chooser. A
// database area is added only when positive, and its fraction is cut: 812.9 shows as 812 m2.
std::string RadekVyberu(const std::string& cislo, const TDPoint& p, double plDb) {
    std::string s = Format("%-11.11s %0.1f %0.1f", {cislo, p.X, p.Y});
    if (plDb > 0)
        s += Format(" %d m2", {int32_t(plDb)});
    return s;
}

TFLyxPlo1::TFLyxPlo1() : TFVlozXXX_(741) {
    setObjectName("FLyxPlo1");
    setWindowTitle("Plochy");
    BuildControls();
    // The default of true applies only when there is a settings file name; without one both boxes
    // stay unchecked, as Qt creates them.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        CBxVnitro->setChecked(f.ReadBool(Sekce, "CBxVnitro", true));
        CbxCisla->setChecked(f.ReadBool(Sekce, "CbxCisla", true));
    }
    // The three questions to the user are function members, so they can be replaced. Popisy and
    // ObvodClick check that they are set before calling them.
    Dotaz = [this](const std::string& text) {
        return ExecQuestion(this, "Dotaz", QP(text));
    };
    // The chooser opens below the parcel field.
    VyberCislo = [this](const std::string& header, const std::vector<std::string>& items) {
        const QPoint at = edParcela->mapToGlobal(QPoint(0, edParcela->height()));
        return VyberZeSeznamu(at.x(), at.y(), int32_t(items.size()), header,
                              [&](int32_t i) { return items[size_t(i)]; });
    };
    // The feature window on the store's current feature; the feature it leaves current is the choice.
    VyberFeature = [this](uint16_t idf) -> uint16_t {
        if (auto* f = FGDS ? dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat()) : nullptr)
            f->Open(idf);
        // Without a feature window the store's current feature is the answer; without a store it
        // is 0, which ObvodClick takes as no choice.
        return FObj ? FObj->aIDF() : 0;
    };
    Osel = {};
    Nuluj(false);
}

TFLyxPlo1::~TFLyxPlo1() {
    // The child widgets are destroyed after this body, when the members their lambdas use are
    // already gone. Blocking their signals keeps a late change of tab, row or cell from calling
    // into the dialog.
    for (QObject* c : findChildren<QObject*>())
        c->blockSignals(true);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        f.WriteBool(Sekce, "CBxVnitro", CBxVnitro->isChecked());
        f.WriteBool(Sekce, "CbxCisla", CbxCisla->isChecked());
        f.UpdateFile();
    }
}

void TFLyxPlo1::BuildControls() {
    auto* grid = new QGridLayout(this);
    Tabs = new QTabBar(this);
    for (const char* t : {"Bod v ploše", "Body obvodu", "Seznam hran(chyby)"})
        Tabs->addTab(t);
    grid->addWidget(Tabs, 0, 0, 1, 4);

    // Three tabs share two pages: the first two use the page with the grid, and the third shows
    // the list of edges.
    Pages = new QStackedWidget(this);
    auto* page0 = new QWidget(Pages);
    auto* g0 = new QGridLayout(page0);
    BtnTypPloch = new QPushButton("Typ ploch", page0);
    CBxVnitro = new QCheckBox("Vnitřní plochy", page0);
    CbxCisla = new QCheckBox("Čísla ploch", page0);
    CbxUchyt = new QCheckBox("Uchyt za všechno", page0);
    g0->addWidget(BtnTypPloch, 0, 0);
    g0->addWidget(CBxVnitro, 0, 1);
    g0->addWidget(CbxCisla, 0, 2);
    g0->addWidget(CbxUchyt, 0, 3);
    edParcela = new QLineEdit(page0);
    LabPocet = new QLabel(page0);
    LabPocet->setStyleSheet("color: red");
    edDB = new QLineEdit(page0);
    edDrupoz = new QLineEdit(page0);
    for (QLineEdit* e : {edDB, edDrupoz})
        e->setReadOnly(true);
    g0->addWidget(edParcela, 1, 0);
    g0->addWidget(LabPocet, 1, 1);
    g0->addWidget(edDB, 1, 2);
    g0->addWidget(edDrupoz, 1, 3);
    Lst1 = new QTableWidget(0, 7, page0);
    Lst1->setHorizontalHeaderLabels({"N", "Číslo", "Y", "X", "Délka", "G,M,KKobr", "KKpol"});
    Lst1->verticalHeader()->hide();
    Lst1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lst1->setContextMenuPolicy(Qt::CustomContextMenu);
    g0->addWidget(Lst1, 2, 0, 1, 4);
    Pages->addWidget(page0);
    LstChyby = new QListWidget(Pages);
    Pages->addWidget(LstChyby);
    grid->addWidget(Pages, 1, 0, 1, 4);

    SkupPan = new QLabel("Skupina=", this);
    ColBtn = new TColButton(this);
    ColBtn->setObjectName("ColBtn");
    ColBtn->setToolTip("Barva pro obvod plochy");
    ColBtn->setFixedSize(24, 22);
    ColBtn->SetColorIndex(WorkGdsCtx().BarvaPlochy);
    OkBtn = new QPushButton("Uložit", this);
    StornoBtn = new QPushButton("&Storno", this);
    BtnOhrada = new QPushButton("Ohrada z plochy", this);
    BtnObvod = new QPushButton("Obvod do kresby", this);
    grid->addWidget(SkupPan, 2, 0);
    grid->addWidget(ColBtn, 2, 1);
    grid->addWidget(BtnOhrada, 2, 2);
    grid->addWidget(BtnObvod, 2, 3);
    grid->addWidget(OkBtn, 3, 2);
    grid->addWidget(StornoBtn, 3, 3);

    // Connected after the tabs are added, because QTabBar emits currentChanged for the first tab
    // and SetTab needs all the controls to exist.
    connect(Tabs, &QTabBar::currentChanged, this, [this](int i) { SetTab(i); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(StornoBtn, &QPushButton::clicked, this, [this] { StornoClick(); });
    connect(BtnOhrada, &QPushButton::clicked, this, [this] { OhradaClick(); });
    connect(BtnObvod, &QPushButton::clicked, this, [this] { ObvodClick(); });
    connect(BtnTypPloch, &QPushButton::clicked, this, [this] { TypPlochClick(); });
    ColBtn->OnChange = [this] { WorkGdsCtx().BarvaPlochy = ColBtn->ColorIndex(); };
    connect(Lst1, &QTableWidget::cellClicked, this, [this](int r, int c) { KlikBunky(r, c); });
    connect(Lst1, &QTableWidget::cellChanged, this, [this](int r, int c) {
        // Only the number column of a perimeter accepts typing. Changes made by Mrizka do not
        // arrive here, because it blocks the grid's signals.
        if (c == 1 && !JeCentroid && Lst1->item(r, c))
            TypedCb(r, Lst1->item(r, c)->text().toStdString());
    });
    connect(Lst1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (JeCentroid)
            return;
        QMenu m(this);
        const platform::TLoopFrame frame; // the menu runs an event loop of its own
        QAction* a = m.addAction("Vyluč bod");
        a->setEnabled(Vrcholy() > 0);
        if (ExecMenu(m, Lst1->viewport()->mapToGlobal(at)) == a)
            VylucBod();
    });
    connect(LstChyby, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the list reports row -1, which has no record to draw.
        if (!FGDS || !FGDS->SelPl || row < 0)
            return;
        TObjSelect o;
        if (FGDS->SelPl->ReadRec(&o, row))
            FGDS->DrawSelObj(o, 2);
    });
}

// The drawing owns the finder. Null means that no drawing is bound or that its PomPloska is of
// another type.
TPomPloska* TFLyxPlo1::Finder() const {
    return FGDS ? dynamic_cast<TPomPloska*>(FGDS->PomPloska.get()) : nullptr;
}

void TFLyxPlo1::SetGDS(TGdsPoly* Value) {
    if (Value == FGDS)
        return;
    // The base class binds the drawing first; FGDS and FObj below are the new values.
    TFVlozXXX_::SetGDS(Value);
    if (!FGDS) {
        PisCaption();
        return;
    }
    Osel = {};
    Osel.Source = FGDS->GdsHandle();
    // The KKpol column is shown only for these two kinds of store and hidden for the rest.
    const bool dve = FObj && (FObj->RepXY_2() == ss_qyd2 || FObj->RepXY_2() == ss_qy15);
    Lst1->setColumnHidden(6, !dve);
    if (dve)
        Lst1->setColumnWidth(6, 40);
    // The finder stays with the drawing after the tool lets go of it, so it is created only when
    // missing.
    if (!FGDS->PomPloska)
        FGDS->PomPloska = std::make_unique<TPomPloska>(*FGDS);
    if (FObj && FObj->JeFeat)
        if (auto* f = dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat()))
            f->SetEditForm(this);
    if (FObj && FObj->XSezObj) {
        FDesM = FObj->XSezObj->DesMist;
        SkupPan->setEnabled(true);
    } else {
        SkupPan->setEnabled(false);
    }
    PisCaption();
}

// Collects the caption's inputs from the members and the edited outline, so Plocha, MaxKK and
// PocDirek have to be set before the call. Without an outline the default values give the bare
// area.
void TFLyxPlo1::PisCaption() {
    TPlochaTitulek t;
    t.Plocha = Plocha;
    t.Otvory = PocDirek;
    if (FObj && FObj->EdObj) {
        TElemObj& ed = *FObj->EdObj;
        t.Edituje = true;
        t.MaxKK = MaxKK;
        t.StaraData = ObrazOnly(*FObj);
        t.PlochaPol = ed.JeAreaPol() == TXYpolType(3);
        if (t.PlochaPol)
            t.AreaPol = ed.GetAreaPol();
        t.Kv2 = FObj->wPolO && FObj->wPolO->st0.KvalV == 2;
    }
    setWindowTitle(QP(TitulekPlochy(t)));
    if (FObj && FObj->XSezObj) {
        // If the group text throws, the label keeps its previous text; the caption is already set
        // by then.
        try {
            SkupPan->setText(QP("Skupina=" + FObj->XSezObj->TiskCbSkup()));
        } catch (...) {
        }
    }
}

int32_t TFLyxPlo1::EditFormMsg(int32_t, int32_t) {
    return 0;
}

void TFLyxPlo1::StartMaster(TGdsPoly& drawing, platform::TReceiverId master) {
    TMainPom& pom = MainPom();
    // MasterCmd 0 means that no master started the tool, so an idle main form is remembered as -1.
    // closeEvent turns -1 back into 0.
    MasterCmd = pom.Cmd != 0 ? pom.Cmd : -1;
    pom.Cmd = CmdMerPloch;
    // The drawing has to be bound before Show, because FormShow asks its finder for the area type.
    SetGDS(&drawing);
    if (FObj)
        FObj->EditForm = this;
    MasterForm = master;
    Show();
}

// While a perimeter is being drawn the count includes the moving end vertex: two placed points
// give 3. Zero also means that there is no outline, so a row below this count is proof that EdObj
// exists.
int32_t TFLyxPlo1::Vrcholy() const {
    return FObj && FObj->EdObj ? FObj->EdObj->nVertex() : 0;
}

// Events are dropped until a drawing and its store are bound, which lets the handlers below use
// FGDS and FObj without checks.
void TFLyxPlo1::Mer_Ploch(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (FGDS && FObj)
            Run(e);
    });
}

void TFLyxPlo1::Run(TEventRec& e) {
    if (JeCentroid)
        BodVPlose(e);
    else
        BodyObvodu(e);
}

void TFLyxPlo1::BodVPlose(TEventRec& e) {
    TPomPloska* f = Finder();
    if (!f || Tabs->currentIndex() != 0)
        return;
    // The finder fills JePlochaPol, PlochaPol and Plocha. Result 1 shows a new area and -1 clears
    // the old one without cancelling the drawing's work; other results leave the dialog as it is.
    const int32_t res = f->BodPlosky(e, CBxVnitro->isChecked(), JePlochaPol, PlochaPol, Plocha,
                                     LabelKind(*f, CbxCisla->isChecked()));
    if (res == -1) {
        Nuluj(false);
        TChybyKrok::NicNaMape();
    } else if (res == 1) {
        Nalezeno();
    }
}

// Runs after the finder has left the found outline in EdObj.
void TFLyxPlo1::Nalezeno() {
    TElemObj& ed = *FObj->EdObj;
    edParcela->clear();
    edDB->clear();
    edDrupoz->clear();
    LabPocet->clear();
    TChybyKrok::NicNaMape();
    MaxKK = ed.ElMaxKK();
    // The outer ring is not a hole, so 3 rings give 2 holes. The lower bound keeps an area without
    // rings from giving -1.
    PocDirek = MaKruhy(ed) ? std::max(0, int32_t(ed.Rings().size()) - 1) : 0;
    MainPom().aC.Stat = 10;
    Mrizka();
    PovolVysledek(true);
    PisCaption();
    // The labels come last because Popisy may open a chooser; the grid and caption are complete by
    // then.
    if (CbxCisla->isChecked())
        Popisy();
}

// The labels found inside the area: the parcel number, with its database area where the drawing has a
// database link.
void TFLyxPlo1::Popisy() {
    // The finder is used unchecked because BodVPlose has already tested it on the way here.
    TPomPloska& f = *Finder();
    if (f.mec.empty()) {
        edParcela->clear();
        return;
    }
    size_t k = 0;
    // Several labels with Count1 below 2 need no choice: the first is taken and the count is
    // shown, such as 3x.
    if (f.mec.size() > 1 && f.Count1 < 2) {
        LabPocet->setText(QP(Format("%dx", {int32_t(f.mec.size())})));
    } else if (f.mec.size() > 1) {
        std::vector<std::string> items;
        for (const TErrCentrDsc& i : f.mec)
            items.push_back(RadekVyberu(TextParcely(i.ci), i.cp, i.PlDb));
        const int32_t pick = VyberCislo ? VyberCislo("Vyberte číslo objektu", items) : 0;
        // A negative pick means no choice, and the fields stay empty as Nalezeno left them.
        if (pick < 0)
            return;
        k = size_t(pick);
    }
    // The index is limited to the last label, in case the chooser returns a position past the end.
    const TErrCentrDsc& hit = f.mec[std::min(k, f.mec.size() - 1)];
    edParcela->setText(QP(TextParcely(hit.ci)));
    TGdsDbLink* link = FGDS->DbLink();
    TGdsDbForm* db = link ? link->DbSearch() : nullptr;
    if (!db)
        return;
    TParTelInfo tel;
    if (!db->GetParTel(&hit.ci, tel)) {
        edDB->setText("DB= NENALEZENO !");
        return;
    }
    // The difference is the database area minus the measured one. The measured area may be
    // negative, so its absolute value is used: 1250 against -1247.6 gives 2.4, shown as 2.
    const double mereno = JePlochaPol ? PlochaPol : Plocha;
    edDB->setText(QP(Format("DB(%d)=%d m2 (%d)", {tel.Kvalita, tel.Vymera,
                                                  int32_t(std::nearbyint(tel.Vymera - std::fabs(mereno)))})));
    const std::string lv = tel.LV >= 1 ? Format("LV=%d", {tel.LV}) : tel.Tel_ID != 0 ? "Je Tel_ID" : "bez LV";
    edDrupoz->setText(QP(Format("Drupoz=%d Využ=%d %s", {tel.DruPoz, tel.NemVyuz, lv})));
}

// Drives the perimeter by aC.Stat: the first accepted point moves it from 0 to 1, further points
// are appended, and Dokonci sets 10. LineParamChange answers 2 when the added point closes the
// outline.
void TFLyxPlo1::BodyObvodu(TEventRec& e) {
    TMainPom& pom = MainPom();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (pom.aC.Stat == 1)
            FGDS->LineParamChange(lc::MoveEnd, e.evP_id);
        break;
    case GDM_MOUSEDOWN: {
        if (!LeftPress(e))
            break;
        // A double click accepts a finished result. In the other states it is swallowed here, so
        // it adds no vertex.
        if (e.evShift.Contains(platform::ssDouble)) {
            if (pom.aC.Stat == 10)
                OkClick();
            break;
        }
        // Once the result is ready, single clicks are ignored until a reset, so the measured
        // outline stays unchanged.
        if (pom.aC.Stat == 10)
            break;
        if (FGDS->TestNewVert(&e, FGDS->VertN, FGDS).empty())
            break;
        // With the box off, a point is accepted only when it was caught on one of the listed
        // element types.
        if (!CbxUchyt->isChecked()) {
            const uint8_t t = FGDS->VertN.ElTyp;
            if (t > 127 || !(t == 6 || t == 100 || t == 111 || t == 113 || t == 115 || t == 120 || t == 121))
                break;
        }
        if (pom.aC.Stat == 0)
            PrvniBod();
        else if (FGDS->LineParamChange(lc::Append, FGDS->VertN) == 2)
            Dokonci();
        else
            FGDS->NewPolyStat(2, FGDS->VertN.XY);
        break;
    }
    case GDM_UNDOVERT:
        // Fewer than 3 vertices means at most one placed point, so undo drops the whole outline.
        // Otherwise the last placed vertex goes and the moving end stays: of 5 vertices, index 3
        // is deleted.
        if (Vrcholy() < 3) {
            Nuluj(true);
        } else {
            FGDS->LineParamChange(lc::Delete, Vrcholy() - 2);
            FGDS->NewPolyStat(4, FObj->EdObj->GetXY(FObj->EdObj->nVertex() - 1));
        }
        break;
    case GDM_CLOSEPOLY:
        FGDS->LineParamChange(lc::Close, {});
        Dokonci();
        break;
    case GDM_FINISH:
        Nuluj(true);
        break;
    case GDM_ACCEPT:
        Dokonci();
        break;
    default:
        break;
    }
}

// The first vertex of a perimeter: a new outline of the drawing's line type at the point.
void TFLyxPlo1::PrvniBod() {
    // Clears the previous outline and sets Stat to 0. If the new line cannot be started, Stat
    // stays 0 and the next point tries again.
    Nuluj(true);
    TMainPom& pom = MainPom();
    const uint8_t typ = ObrazOnly(*FObj) ? 6 : 111;
    if (!FGDS->StartVlozLine(1, false, typ, 19) || !FObj->EdObj)
        return;
    TElemObj& ed = *FObj->EdObj;
    // The measuring outline carries no feature; ObvodClick gives one to the separate element it
    // builds.
    ed.eh().IDF = 0;
    ed.dh().PenC = 15;
    ed.dh().PenW = 1;
    ed.SetLvlEl(0);
    FGDS->NeTestTotBod = true;
    if (FObj->ActFeat)
        FObj->ActFeat->SetLGeo(1);
    // Set last, so mouse moves drag the end only once the outline exists.
    pom.aC.Stat = 1;
}

// The perimeter closed: the rubber band goes, the ring is closed on its first vertex, and the area is
// computed.
void TFLyxPlo1::Dokonci() {
    if (Vrcholy() < 3)
        return;
    TElemObj& ed = *FObj->EdObj;
    // The last vertex is the moving end, not a placed point. With A, B, C and the end, 3 vertices
    // remain, and adding A again closes the ring with 4.
    ed.DelVert(ed.nVertex() - 1);
    if (ed.nVertex() < 3)
        return;
    if (!(ed.GetXY(0) == ed.GetXY(ed.nVertex() - 1))) {
        TLyxVert_2 v;
        ed.GetVertN(v, 0);
        v.PL.Atr.geo = uint8_t(v.PL.Atr.geo | 1);
        ed.AddVertN(v);
    }
    // The area is computed on the closed ring, and both values have to be ready before PisCaption
    // reads them.
    Plocha = ed.ComputeArea();
    MaxKK = ed.ElMaxKK();
    MainPom().aC.Stat = 10;
    Mrizka();
    PisCaption();
    PovolVysledek(true);
}

// Lets a typed point number stand in for a click. Text that is not a number, or a point missing
// from the list, is ignored.
void TFLyxPlo1::TypedCb(int32_t row, const std::string& text) {
    if (!FGDS || !FObj || !FObj->XSezObj || JeCentroid)
        return;
    TXyzObj0& list = *FObj->XSezObj;
    TCisloBoduKM cb;
    if (list.StrToCb(cb, text, false) != 0 || list.FindBod(cb) < 0)
        return;
    FGDS->VertN = list.GetObjVert(cb);
    // With no outline started, the typed point becomes the first vertex, whichever row it was
    // typed in.
    if (Vrcholy() == 0 || MainPom().aC.Stat == 0) {
        PrvniBod();
        return;
    }
    if (row >= Vrcholy() || Bunka(row, 1) == text)
        return;
    // The row is carried in the command code: row 3 sends 10003. An answer of 2 means the
    // replacement closed the outline.
    if (FGDS->LineParamChange(uint16_t(KodNahrad + row), FGDS->VertN) == 2)
        Dokonci();
}

void TFLyxPlo1::VylucBod() {
    const int32_t row = Lst1->currentRow();
    if (Vrcholy() == 0 || row < 0 || row >= Vrcholy())
        return;
    // Mrizka writes one row per vertex, so the grid row serves directly as the vertex index.
    FGDS->LineParamChange(lc::Delete, row);
    Mrizka();
}

// Builds the text of one grid cell; it needs an existing outline and a row below Vrcholy(). When
// the polygon type is 3, the coordinates and lengths come from XYDpol, otherwise from XYD.
std::string TFLyxPlo1::Bunka(int32_t row, int32_t col) const {
    TElemObj& ed = *FObj->EdObj;
    TLyxDVert_2N v;
    ed.GetDVertN(v, row);
    const int32_t ring = KruhVrcholu(ed, row);
    const bool pol = ed.JeAreaPol() == TXYpolType(3);
    const auto at = [&](int32_t i) {
        TLyxDVert_2N d;
        ed.GetDVertN(d, i);
        return pol ? d.XYDpol : d.XYD;
    };
    const TDPoint p = pol ? v.XYDpol : v.XYD;
    switch (col) {
    case 0:
        return std::to_string(row + 1);
    case 1:
        return ed.TiskCb(v.cbN);
    case 2:
        return Format("%0.*f", {FDesM, p.X});
    case 3:
        return Format("%0.*f", {FDesM, p.Y});
    case 4: {
        double d = 0;
        const uint8_t geo = v.Atr.geo & 0x0F;
        // The length is measured from the previous vertex, so the first row has none. The
        // exception is geo 4 with a transformation, which shows the full circumference: radius 10
        // gives 62.83. Rows of holes show 0.
        if (MaKruhy(ed) && ring > 0)
            d = 0;
        else if (row == 0)
            d = geo == 4 && FObj->TrObj ? 2 * std::numbers::pi * std::fabs(FObj->TrObj->ToDouble(ed.RadiusKL())) : 0;
        else
            d = DistDP(at(row - 1), p);
        return Format("%0.*f", {FDesM, d});
    }
    case 5: {
        const char kind = MetodaPismeno(v.batr);
        // Only the low four bits of geo are printed, and a negative K_O becomes a dash. A geo of 5
        // prints 5 and, having bit 4 set, also gets SO.
        std::string s = Format("%d,%s,%s", {int32_t(v.Atr.geo & 0x0F), std::string(1, kind),
                                            v.KK.K_O < 0 ? std::string(" - ") : std::to_string(v.KK.K_O)});
        if (v.Atr.geo & 0x04)
            s += " SO";
        return s;
    }
    case 6:
        if (ObrazOnly(*FObj))
            return {};
        return v.KK.K_P > 0 ? std::to_string(v.KK.K_P) : " - ";
    default:
        return {};
    }
}

// One row per vertex; the rings of an area (or the vertices of a line by their index) alternate their
// background.
void TFLyxPlo1::Mrizka() {
    // Filling the cells emits cellChanged, which would send each number to TypedCb as if the user
    // had typed it.
    const QSignalBlocker quiet(Lst1);
    const int32_t n = Vrcholy();
    Lst1->setRowCount(n);
    if (n == 0)
        return;
    TElemObj& ed = *FObj->EdObj;
    for (int32_t r = 0; r < n; ++r) {
        const int32_t k = KruhVrcholu(ed, r);
        for (int32_t c = 0; c < 7; ++c) {
            auto* it = new QTableWidgetItem(QP(Bunka(r, c)));
            if (c > 0 && k > 0) {
                it->setBackground(k % 2 ? QColor(255, 255, 225) : QColor(255, 251, 240));
                it->setForeground(Qt::blue);
            }
            if (c != 1 || JeCentroid)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            // The table takes ownership of the item and deletes the one it replaces.
            Lst1->setItem(r, c, it);
        }
    }
}

void TFLyxPlo1::KlikBunky(int32_t row, int32_t col) {
    if (col != 1 || row >= Vrcholy())
        return;
    Osel.Data.P[0] = FObj->EdObj->GetXY(row);
    // The second point is undefined, so the mark on the map stands for the clicked vertex alone.
    Osel.Data.P[1] = UndefDPoint;
    TChybyKrok::UkazNaMape(Osel);
}

void TFLyxPlo1::PovolVysledek(bool on) {
    OkBtn->setEnabled(on);
    BtnOhrada->setEnabled(on);
    BtnObvod->setEnabled(on);
    if (on)
        OkBtn->setFocus();
}

// Returns the dialog and the shared state to nothing measured. With cancel set, the drawing's own
// operation is cancelled as well; a finder miss passes false to leave it running. The main form
// may be absent, so it is checked before use.
void TFLyxPlo1::Nuluj(bool cancel) {
    setWindowTitle("Plocha=???");
    edParcela->clear();
    edDB->clear();
    edDrupoz->clear();
    LabPocet->clear();
    // -1 means there is no result for the master; closeEvent posts values from 0 up.
    OutPlocha = -1;
    PocDirek = 0;
    Plocha = 0;
    Lst1->setRowCount(0);
    PovolVysledek(false);
    if (TMainPom* pom = MainPomPtr()) {
        pom->aC.Obj = {};
        pom->aC.Obj.Source = FGDS ? FGDS->GdsHandle() : 0;
        pom->aC.Stat = 0;
    }
    if (FGDS) {
        if (cancel)
            FGDS->Cancel();
        FGDS->NewPolyStat(5, {});
        PisCaption();
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
    }
    edParcela->setFocus();
    if (MainPomPtr())
        TChybyKrok::NicNaMape();
}

// Switches the mode and ends in a full reset, so an outline or result from the previous tab does
// not carry over.
void TFLyxPlo1::SetTab(int32_t tag) {
    FActFn = tag;
    JeCentroid = tag == 0;
    Pages->setCurrentIndex(tag == 2 ? 1 : 0);
    Lst1->setEditTriggers(tag == 1 ? QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    if (tag == 2) {
        LstChyby->clear();
        if (FGDS && FGDS->SelPl)
            for (int32_t i = 0; i < FGDS->SelPl->Count(); ++i) {
                TObjSelect o;
                FGDS->SelPl->ReadRec(&o, i);
                LstChyby->addItem(QString::number(o.Data.IDO4));
            }
    }
    BtnTypPloch->setVisible(tag == 0);
    CBxVnitro->setVisible(tag == 0);
    CbxCisla->setVisible(tag == 0);
    CbxUchyt->setVisible(tag == 1);
    // The list of edges needs a drawing and cannot be entered from the perimeter tab.
    Tabs->setTabEnabled(2, FGDS != nullptr && tag != 1);
    Nuluj(true);
}

void TFLyxPlo1::OkClick() {
    if (!FGDS || !FObj)
        return;
    if (MasterForm) {
        TPolygObj& pol = FObj->PolygObj();
        if (FObj->EdObj)
            pol.InitPolygObj(FObj->EdObj.get());
        // The master gets whole square metres without a sign, so -412.6 is handed over as 413.
        // closeEvent does the posting.
        OutPlocha = RoundInt(std::fabs(pol.st0.PloGpu));
        close();
        return;
    }
    TMainPom& pom = MainPom();
    pom.PrnStart("");
    pom.AddPrn(1, "Parcela: " + edParcela->text().toStdString());
    if (FObj->EdObj) {
        TPolygObj& pol = FObj->PolygObj();
        // The polygon object has to be loaded from the outline before it can print. The reset
        // after printing readies the tool for the next area.
        pol.InitPolygObj(FObj->EdObj.get());
        std::vector<std::string> lines;
        pol.TiskPlochyKomplet(&lines, int16_t(MaxKK.TpObr()), false);
        for (const std::string& l : lines)
            pom.AddPrn(1, l);
    }
    Nuluj(true);
}

// With an outline present the first press only clears it and the next one closes the dialog. Under
// a master it closes at once, and OutPlocha is still -1, so nothing is posted.
void TFLyxPlo1::StornoClick() {
    if (!FObj || !FObj->EdObj || MasterForm)
        close();
    else
        Nuluj(true);
}

void TFLyxPlo1::OhradaClick() {
    if (!FObj || !FObj->EdObj)
        return;
    TMainPom& pom = MainPom();
    // The global fence is saved only when the outline could be turned into one.
    if (FObj->EdObj->AssignToFenceG(pom.GlobFence()))
        UlozFence(pom);
}

void TFLyxPlo1::ObvodClick() {
    if (!FObj || !FObj->EdObj || !FObj->JeFeat || !FObj->LFeaM || !VyberFeature)
        return;
    const uint16_t idf = VyberFeature(FObj->aIDF());
    TFeatureRec fea;
    if (idf == 0 || !FObj->LFeaM->GetFeat(idf, fea))
        return;
    const std::string text =
        Format("Vložit do výkresu obvod plochy jako:%s%s%s(%s) ?",
               {std::string("\n"), AnsiToUtf8(fea.Name.Str()), std::string("\n"), AnsiToUtf8(fea.Hint.Str())});
    if (!Dotaz || !Dotaz(text))
        return;
    // Keeps the same perimeter from being inserted twice; PovolVysledek enables the button again
    // with the next result.
    BtnObvod->setEnabled(false);
    TElemObj& ed = *FObj->EdObj;
    TElemObj el(FObj, ToTypElem(FObj->TypVykr(), ObrazOnly(*FObj) ? 121 : 115));
    // The outer ring only: an area's holes stay out of its perimeter.
    for (int32_t i = 0; i < ed.nVertex(); ++i) {
        TLyxDVert_2N d;
        // Vertices are stored ring by ring, so the first one of a later ring ends the copy.
        if (MaKruhy(ed) && KruhVrcholu(ed, i) > 0)
            break;
        ed.GetDVertN(d, i);
        el.AddVertN(d);
    }
    FObj->PutFeature(el, fea);
    if (FObj->ActFeat)
        for (int32_t i = 0; i < el.nVertex(); ++i) {
            // The vertices take the active line attributes but keep their own geo value, so the
            // shape of the perimeter is not overwritten.
            TLineAtr a = FObj->ActFeat->LAtr();
            a.geo = el.GetLineAtr(i).geo;
            el.SetLineAtr(i, a);
        }
    // The limits are computed once all vertices are in, before the element is stored.
    el.ComputeLimits();
    FObj->AddObj(el);
}

void TFLyxPlo1::TypPlochClick() {
    if (TPomPloska* f = Finder(); f && f->SetTypPloch())
        BtnTypPloch->setToolTip("");
}

void TFLyxPlo1::FormShow() {
    if (TPomPloska* f = Finder()) {
        if (!f->SetTypPloch()) {
            // Posted rather than closed directly, so the dialog finishes showing before
            // HandleMessage closes it.
            MessageBus().Post(Receiver(), GDM_PLOCLOSE);
            return;
        }
    }
    Tabs->setCurrentIndex(0);
    // Called explicitly because setCurrentIndex emits nothing when tab 0 is already current, and
    // the mode and reset are needed on each showing.
    SetTab(0);
}

void TFLyxPlo1::FormHide() {
    // The finder is stopped while the drawing is still bound; after SetGDS(nullptr) Finder()
    // returns null.
    if (TPomPloska* f = Finder())
        f->StopPlosky();
    SetGDS(nullptr);
}

void TFLyxPlo1::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_PLOCLOSE) {
        close();
        return;
    }
    if (m.Msg == GDM_PLOTYPEDCB) {
        // The sender has to pack the row as int64_t; any_cast throws on another type.
        const int32_t row = int32_t(std::any_cast<int64_t>(m.LParam));
        if (Lst1->item(row, 1))
            TypedCb(row, Lst1->item(row, 1)->text().toStdString());
        return;
    }
    if (m.Msg == GDM_SEZSKUPINA && FObj && FObj->XSezObj) {
        PisCaption();
        return;
    }
    TFVlozXXX_::HandleMessage(m);
}

void TFLyxPlo1::closeEvent(QCloseEvent* e) {
    if (FGDS)
        if (auto* f = dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat()))
            f->SetEditForm(nullptr);
    // The area is posted before Nuluj, which sets OutPlocha back to -1.
    if (MasterForm) {
        if (OutPlocha >= 0)
            MessageBus().Post(MasterForm, GDM_PLOCHAMASTER, OutPlocha);
        MasterForm = 0;
    }
    Nuluj(true);
    TMainPom* pom = MainPomPtr();
    if (pom && (MasterCmd != 0 || pom->Cmd != CmdMerPloch)) {
        // After a master's start the earlier command returns: -1 becomes 0, while 42 stays 42. A
        // tool running under its own command asks the main window to end it instead.
        pom->Cmd = uint16_t(MasterCmd == -1 ? 0 : MasterCmd);
        MasterCmd = 0;
    } else {
        MessageBus().Post(MessageBus().MainWindow(), GDM_ENDCMD, 0, int64_t{CmdMerPloch});
    }
    QDialog::closeEvent(e);
}

} // namespace tarvo
