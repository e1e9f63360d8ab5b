/*
 * Changes the type, pen, level or colour of one picked line, with a tab for each kind of change.
 * Events enter through EditLineP and Run: a left press picks a line and opens a copy of it, EdObj,
 * and a further press or the accept message applies the current page to that copy. Apply compares
 * the copy's bytes before and after, then either stores it through UlozZmenu or cancels the edit.
 * The main block's aC.Stat carries the state, 0 for nothing held and 1 for a line held, and Clear
 * takes it back to 0 and sets the pick filter of the current page. The active appearance ActFeat
 * is shared with the feature window, so a choice made there comes back through FeatChanged into
 * the fields here.
 */
#include "appearance/qt/EditLine.h"

#include "appearance/pickers/Jxbutt.h"   // TColButton, TLvl127
#include "appearance/pickers/PickGrid.h" // ToQt
#include "appearance/pickers/SetTypC.h"  // VyberTypCary
#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"
#include "foundation/DClasses.h" // TEBits
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/qt/QtForms.h"      // TQtPlacementTarget
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/commands/UActLst_Rows.h" // TSnapMode
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_FastFn.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/LyxFeat.h"
#include "tools/ToolWidgets.h"   // TClickFilter, TKeyFilter, EnterMovesTo
#include "tools/VlozLine_Tool.h" // RunToolEvent, LeftPress, ReleaseLyxFeat, TakeFeaturePen
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"  // GDM_ENDCMD
#include "workdrawing/DWorkGds_Near.h" // ElemTypes, AllElemTypes
#include "workdrawing/DWorkGds_ParamValue.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

namespace tarvo {

using platform::MessageBus;

namespace {

// The constructor reads the window's placement under this key and FormHide writes it there, so the
// two must keep using the same string.
constexpr const char* EditLineStorage = "EditLine\\";
constexpr uint16_t EditLineCmd = 114;
// Both constants are bits of the upper word of a feature mask. In the 32-bit mask they stand 16
// bits higher: 512 becomes 0x02000000 and 32 becomes 0x00200000.
constexpr uint16_t Puvodni = 512; // "Pů&vodní hranice"
constexpr uint16_t NovaKN = 32;   // "&Nová KN"
constexpr uint8_t ColDalsiStart = 12;

QString FromAnsi(std::string_view s) {
    return QString::fromStdString(AnsiToUtf8(s));
}

QLabel* PanelLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

// Joins the element's own bytes and its attribute bytes into an independent copy, so that Apply
// can still compare with it after the element itself has been changed.
std::vector<uint8_t> Bytes(const TElemObj& el) {
    const auto pel = el.PelSpan();
    const auto atr = el.AtrSpan();
    std::vector<uint8_t> b(pel.begin(), pel.end());
    b.insert(b.end(), atr.begin(), atr.end());
    return b;
}

} // namespace

// The empty pages are added before the builders run, because BuildBoundaryPages fetches its pages
// from the tab widget. The page signal is connected after them: connected earlier, adding the
// first tab would already run PageChanged, and through it Clear, on a half-built window.
TFEditLine::TFEditLine() : TFVlozXXX_(728) {
    setObjectName("FEditLine");
    setWindowTitle("Změna typu línie");
    auto* root = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    root->addWidget(Pages);
    static constexpr const char* Captions[EditLinePageCount] = {"Typ linie",   "Jen parc", "+PK",    "LPIS",
                                                                "Další vlast", "Pa<>Vn",   "Projekt"};
    std::array<QWidget*, EditLinePageCount> pages{};
    for (int32_t i = 0; i < EditLinePageCount; ++i) {
        pages[size_t(i)] = new QWidget(Pages);
        Pages->addTab(pages[size_t(i)], QString::fromUtf8(Captions[i]));
    }
    // Hidden, not left out: Page() returns the tab index and the code compares it with the El
    // constants, so a missing tab would shift the pages behind it.
    Pages->setTabVisible(ElLpis, false);
    BuildTypLinie(pages[ElTypLinie]);
    BuildBoundaryPages();
    BuildProjekt(pages[ElProjekt]);
    FAPrj = {};
    connect(Pages, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, EditLineStorage, {fpLocation});
    }
}

TFEditLine::~TFEditLine() = default;

// The pen fields write into ActFeat as soon as they change, whether or not their "Změnit" box is
// ticked. The boxes decide at Apply which of the values the picked line takes.
void TFEditLine::BuildTypLinie(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* g = new QGridLayout;
    v->addLayout(g);
    auto zmenit = [page] { return new QCheckBox("Změnit", page); };
    auto* labCol = new QLabel("&Barva čáry", page);
    oeColDim = new QSpinBox(page);
    oeColDim->setRange(0, 255);
    labCol->setBuddy(oeColDim);
    ColBtn = new TColButton(page);
    ColBtn->setObjectName("ColBtn");
    ColBtn->setToolTip("Barva pro línie");
    ColBtn->setFixedSize(22, 22);
    CbxZmCol = zmenit();
    LabElCol = PanelLabel(page);
    ColSquare = new QLabel(page);
    ColSquare->setFixedSize(16, 16);
    ColSquare->setAutoFillBackground(true);
    g->addWidget(labCol, 0, 0);
    g->addWidget(oeColDim, 0, 1);
    g->addWidget(ColBtn, 0, 2);
    g->addWidget(CbxZmCol, 0, 3);
    g->addWidget(LabElCol, 0, 4);
    g->addWidget(ColSquare, 0, 5);
    auto* labSc = new QLabel("&Síla čáry", page);
    edSc = new QSpinBox(page);
    edSc->setRange(0, 9);
    labSc->setBuddy(edSc);
    cbxZmSil = zmenit();
    LabElSc = PanelLabel(page);
    g->addWidget(labSc, 1, 0);
    g->addWidget(edSc, 1, 1);
    g->addWidget(cbxZmSil, 1, 3);
    g->addWidget(LabElSc, 1, 4);
    LabTc = new QLabel("&Typ čáry", page);
    edTc = new QSpinBox(page);
    edTc->setRange(0, 22);
    LabTc->setBuddy(edTc);
    cbxZmTyp = zmenit();
    LabElTc = PanelLabel(page);
    g->addWidget(LabTc, 2, 0);
    g->addWidget(edTc, 2, 1);
    g->addWidget(cbxZmTyp, 2, 3);
    g->addWidget(LabElTc, 2, 4);
    cbxAll = new QCheckBox("Všechny hrany", page);
    g->addWidget(cbxAll, 3, 0, 1, 3);

    PanFeat = new QWidget(page);
    auto* f = new QGridLayout(PanFeat);
    f->addWidget(new QLabel("Typ spojnice", PanFeat), 0, 0);
    LabTypSpoj = PanelLabel(PanFeat);
    f->addWidget(LabTypSpoj, 0, 1);
    PanelVyber = new QWidget(PanFeat);
    PanelVyber->setToolTip("Výběr nového typu čáry");
    auto* vyber = new QHBoxLayout(PanelVyber);
    vyber->setContentsMargins(0, 0, 0, 0);
    ProLabVyber = new QLabel(PanelVyber);
    ProLabVyber->setFrameStyle(QFrame::Panel | QFrame::Raised);
    vyber->addWidget(ProLabVyber);
    f->addWidget(PanelVyber, 1, 0, 1, 2);
    cbxZmFeat = zmenit();
    cbxZmFeat->setToolTip("Povolí změnu typu spojnice (FID)");
    f->addWidget(cbxZmFeat, 1, 2);
    v->addWidget(PanFeat);

    PanLvl = new QWidget(page);
    auto* l = new QHBoxLayout(PanLvl);
    auto* labLvl = new QLabel("Vrstva ", PanLvl);
    oeLvl = new QSpinBox(PanLvl);
    oeLvl->setRange(1, 127);
    labLvl->setBuddy(oeLvl);
    Lvl1271 = new TLvl127(PanLvl);
    Lvl1271->setObjectName("Lvl1271");
    Lvl1271->setToolTip("Vrstva kóty");
    Lvl1271->setFixedSize(28, 22);
    cbxZmLvl = zmenit();
    l->addWidget(labLvl);
    l->addWidget(oeLvl);
    l->addWidget(Lvl1271);
    l->addWidget(cbxZmLvl);
    v->addWidget(PanLvl);

    // The clicked signal comes from the user and not from setChecked, so boxes changed by code do
    // not enter ZmenitRule.
    for (QCheckBox* b : {CbxZmCol, cbxZmSil, cbxZmTyp, cbxZmLvl, cbxZmFeat})
        connect(b, &QCheckBox::clicked, this, [this] { ZmenitRule(); });
    ColBtn->OnMouseEnter = [this] { ShowStoreColours(); };
    ColBtn->OnChange = [this] { ApplyCol(ColBtn->ColorIndex()); };
    // Taken when the entry is finished, so typing 125 does not send the colours 1 and 12 first.
    connect(oeColDim, &QSpinBox::editingFinished, this, [this] { ApplyCol(oeColDim->value()); });
    new TKeyFilter(*oeColDim, EnterMovesTo(ColBtn, [this] { ApplyCol(oeColDim->value()); }));
    // The drawing is set after the window is built, so a field may change while there is no FObj
    // yet.
    connect(edSc, &QSpinBox::valueChanged, this, [this](int w) {
        if (FObj && FObj->ActFeat)
            FObj->ActFeat->SetLPenW(uint8_t(w));
    });
    connect(edTc, &QSpinBox::valueChanged, this, [this](int t) {
        if (FObj && FObj->ActFeat)
            FObj->ActFeat->SetLPenS(uint8_t(t));
    });
    // The picked line type goes through the field, whose valueChanged handler then passes it on to
    // ActFeat.
    new TClickFilter(*LabTc, [this] {
        edTc->setValue(VyberTypCary(edTc->value(), LabTc->mapToGlobal(QPoint(0, LabTc->height()))));
    });
    LabTc->setAttribute(Qt::WA_Hover);
    LabTc->setStyleSheet("QLabel:hover { color: blue; }");
    // The level field never holds 0: a level 0 picked becomes 1.
    Lvl1271->OnChange = [this] { oeLvl->setValue(std::max<int>(1, Lvl1271->Lvl())); };
    // The button and the field feed each other. The field emits valueChanged on a real change, so
    // a level that comes back equal ends the round.
    connect(oeLvl, &QSpinBox::valueChanged, this, [this](int v) { Lvl1271->SetLvl(uint8_t(v)); });
    // Opens the feature window at the active type; the choice made there returns as
    // GDM_FEATCHANGE, handled in HandleMessage.
    new TClickFilter(*PanelVyber, [this] {
        if (TLyxFeatWindow* w = FeatWindow(); w && FObj && FObj->ActFeat)
            w->Open(FObj->ActFeat->EIDF());
    });
}

// Builds the four pages about boundaries. On "Další vlast" and "Pa<>Vn" the boxes and buttons run
// LookUp again while a line is held, so the "Nový typ" label and nIDF follow each click; "Jen
// parc" is evaluated as late as Apply.
void TFEditLine::BuildBoundaryPages() {
    // "Jen parc".
    QWidget* p1 = Pages->widget(ElJenParc);
    auto* v1 = new QVBoxLayout(p1);
    LabPopis1 = PanelLabel(p1);
    v1->addWidget(LabPopis1);
    CbxJenParc[JpSoubeh] = new QCheckBox("&Souběh hranice KN a PK", p1);
    v1->addWidget(CbxJenParc[JpSoubeh]);
    auto* plany = new QGroupBox("Geometrické plány ( lze libovolně změnit )", p1);
    auto* gp = new QGridLayout(plany);
    static constexpr const char* Plany[] = {"&Nová KN", "&Zrušená KN", "Z&rušená PK", "N&ová PK"};
    // Box 0 stands outside the group, hence the i - 1. Box 3 takes the caption "Z&rušená PK" and
    // lands in row 1, column 0.
    for (int32_t i = JpNovaKN; i < JenParcBoxCount; ++i) {
        CbxJenParc[size_t(i)] = new QCheckBox(QString::fromUtf8(Plany[i - 1]), plany);
        gp->addWidget(CbxJenParc[size_t(i)], (i - 1) / 2, (i - 1) % 2);
    }
    v1->addWidget(plany);
    v1->addWidget(new QLabel("Lze pouze přidat", p1));
    for (int32_t i = JpNovaKN; i < JenParcBoxCount; ++i)
        connect(CbxJenParc[size_t(i)], &QCheckBox::clicked, this, [this, i](bool on) {
            // Ticking a box clears its partner, while unticking touches nothing, so both of a pair
            // may be empty. The setChecked call emits no clicked signal, so the partner's handler
            // does not answer back.
            if (on)
                CbxJenParc[size_t(JenParcPartner(i))]->setChecked(false);
        });

    // "+PK".
    QWidget* p2 = Pages->widget(ElPlusPK);
    auto* v2 = new QVBoxLayout(p2);
    LabPopis2 = PanelLabel(p2);
    v2->addWidget(LabPopis2);
    v2->addWidget(new QLabel("Pouze přidá souběh PK", p2));

    // "Další vlast".
    QWidget* p4 = Pages->widget(ElDalsi);
    auto* v4 = new QVBoxLayout(p4);
    LabPopis4 = PanelLabel(p4);
    v4->addWidget(LabPopis4);
    // The order is data: DalsiPlus turns box k into bit k, so "Budova" is 1 and "Břemeno" is 16. A
    // caption moved here changes the mask that is looked up.
    static constexpr const char* Dalsi[] = {"&Budova", "Bo&nita", "O&chr.pásmo", "Chrán.úze&mí", "B&řemeno"};
    for (size_t i = 0; i < CbxDalsi.size(); ++i) {
        CbxDalsi[i] = new QCheckBox(QString::fromUtf8(Dalsi[i]), p4);
        v4->addWidget(CbxDalsi[i]);
        connect(CbxDalsi[i], &QCheckBox::clicked, this, [this] {
            // LookUp starts from the masks of the picked line, which mean something only while a
            // line is held.
            if (MainPomPtr() && MainPom().aC.Stat == 1)
                LookUp();
        });
    }
    auto* barva = new QHBoxLayout;
    CbxZmBarvy = new QCheckBox("Změna barvy", p4);
    edColDalsi = new QSpinBox(p4);
    edColDalsi->setRange(0, 255);
    edColDalsi->setValue(ColDalsiStart);
    ColDalsi = new TColButton(p4);
    ColDalsi->setFixedSize(22, 22);
    ColDalsi->SetColorIndex(ColDalsiStart);
    // Set by hand to agree with the unticked "Změna barvy": its toggled signal comes with the
    // first change, not with the starting state.
    edColDalsi->setEnabled(false);
    ColDalsi->setEnabled(false);
    barva->addWidget(CbxZmBarvy);
    barva->addWidget(edColDalsi);
    barva->addWidget(ColDalsi);
    v4->addLayout(barva);
    auto* novy4 = new QHBoxLayout;
    novy4->addWidget(new QLabel("Nový typ:", p4));
    LabNovy4 = PanelLabel(p4);
    novy4->addWidget(LabNovy4);
    v4->addLayout(novy4);
    connect(CbxZmBarvy, &QCheckBox::toggled, this, [this](bool on) {
        edColDalsi->setEnabled(on);
        ColDalsi->setEnabled(on);
    });
    ColDalsi->OnMouseEnter = [this] { ShowStoreColours(); };
    // Apply reads the field and not the button, so a colour picked on the button has to be put
    // there. The field's own handler then repaints the button.
    ColDalsi->OnChange = [this] { edColDalsi->setValue(ColDalsi->ColorIndex()); };
    connect(edColDalsi, &QSpinBox::valueChanged, this, [this](int c) { PaintColour(*ColDalsi, c); });

    // "Pa<>Vn".
    QWidget* p5 = Pages->widget(ElPaVn);
    auto* v5 = new QVBoxLayout(p5);
    LabPopis5 = PanelLabel(p5);
    v5->addWidget(LabPopis5);
    RgVnPa = new QGroupBox(" Vnitřní kresba > Vlastnická hranice", p5);
    auto* rg = new QHBoxLayout(RgVnPa);
    // The position of a button is the item number that LookUp hands to PaVnMask, so captions and
    // order belong together.
    static constexpr const char* Urovne[] = {"St", "Kr", "Or ", "Ob", "KU", "Pa", " Zj"};
    for (size_t i = 0; i < RbVnPa.size(); ++i) {
        RbVnPa[i] = new QRadioButton(Urovne[i], RgVnPa);
        rg->addWidget(RbVnPa[i]);
        connect(RbVnPa[i], &QRadioButton::clicked, this, [this, i] {
            // The last button, " Zj", offers no parallel boundary, so its box goes away. Pick
            // repeats this rule when it shows the group.
            CbxSoubeh5->setVisible(i != 6);
            if (MainPomPtr() && MainPom().aC.Stat == 1)
                LookUp();
        });
    }
    // This emits no clicked signal, which matters here: the handler above uses CbxSoubeh5, and
    // that box is created further down.
    RbVnPa[5]->setChecked(true);
    v5->addWidget(RgVnPa);
    CbxSoubeh5 = new QCheckBox("Souběh hranice KN a PK", p5);
    v5->addWidget(CbxSoubeh5);
    connect(CbxSoubeh5, &QCheckBox::clicked, this, [this] {
        if (MainPomPtr() && MainPom().aC.Stat == 1)
            LookUp();
    });
    PanPaVn = new QLabel("  Vlastnická hranice > Vnitřní kresba", p5);
    v5->addWidget(PanPaVn);
    LabHint5 = new QLabel("Vyberte hranici nebo vnitřní kresbu", p5);
    v5->addWidget(LabHint5);
    auto* novy5 = new QHBoxLayout;
    novy5->addWidget(new QLabel("Nový typ:", p5));
    LabNovy5 = PanelLabel(p5);
    novy5->addWidget(LabNovy5);
    v5->addLayout(novy5);
}

// Holds labels and no input. The new type arrives from outside through SelFromProjekt, and
// ProjStav writes what can be done with it.
void TFEditLine::BuildProjekt(QWidget* page) {
    auto* g = new QGridLayout(page);
    g->addWidget(new QLabel("Linie", page), 0, 0);
    LabProjFeat = PanelLabel(page);
    LabProjFn = PanelLabel(page);
    g->addWidget(LabProjFeat, 0, 1);
    g->addWidget(LabProjFn, 1, 1);
    g->addWidget(new QLabel("Nový typ", page), 2, 0);
    LabProjNovy = PanelLabel(page);
    g->addWidget(LabProjNovy, 2, 1);
    LabProjStav = new QLabel(page);
    g->addWidget(LabProjStav, 3, 0, 1, 2);
}

int32_t TFEditLine::Page() const {
    return Pages->currentIndex();
}

// Null without a drawing, and also when the drawing's feature window is of another class, so the
// result has to be tested at each use.
TLyxFeatWindow* TFEditLine::FeatWindow() const {
    return FGDS ? dynamic_cast<TLyxFeatWindow*>(FGDS->LyxFeat()) : nullptr;
}

// The old drawing's feature window is released while FGDS still points to it, and the comparison
// is made before the base class takes the new value. The same drawing with another repository
// counts as a change too; without a change the pages stay as they are.
void TFEditLine::SetGDS(TGdsPoly* Value) {
    if (Value != FGDS)
        ReleaseLyxFeat(FGDS);
    const bool other = Value != FGDS || FObj != (Value ? Value->Repos() : nullptr);
    TFVlozXXX_::SetGDS(Value);
    if (!other || !FObj)
        return;
    FJeProjekt = FObj->JeProjKresleni();
    ShowPages();
    if (FObj->JeFeat && FGDS)
        if (auto* w = dynamic_cast<TFeatureWindow*>(FGDS->LyxFeat())) {
            // The window gets the feature table of the new repository before a type is selected in
            // it. The table stays owned by the repository.
            w->SetFeaM(FObj->LFeaM.get());
            if (TLyxFeatWindow* f = FeatWindow(); f && FObj->ActFeat)
                f->SelectIdf(FObj->ActFeat->EIDF());
        }
}

// The pages a drawing offers, the feature or the level panel.
void TFEditLine::ShowPages() {
    const bool feat = FObj && FObj->JeFeat;
    // The project page needs three things at once: a feature drawing, project drawing switched on,
    // and the fast-function menu on the screen, since the new type is chosen there.
    const TShellWindow* menu = ShellWindows().Find(TWinClass::TFMenuFastFn);
    const bool projekt = feat && FJeProjekt && menu && menu->Showing();
    // Hiding the current tab makes the widget move to another one. Unblocked, that would run
    // PageChanged and cancel the edit in progress.
    const QSignalBlocker block(Pages);
    for (int32_t i : {ElJenParc, ElPlusPK, ElPaVn})
        Pages->setTabVisible(i, feat);
    Pages->setTabVisible(ElDalsi, feat && !FObj->ModEditVFK());
    Pages->setTabVisible(ElProjekt, projekt);
    if (projekt)
        Pages->setCurrentIndex(ElProjekt);
    else if (!Pages->isTabVisible(Pages->currentIndex()))
        Pages->setCurrentIndex(ElTypLinie);
    // Just one of the two panels is seen: a feature drawing gives lines their level through the
    // type, the others let the user set the level itself.
    PanFeat->setVisible(feat);
    PanLvl->setVisible(!feat);
}

// Describes the copy being edited when there is one, otherwise the last line found. EdIndex is
// used for the copy and ElInd for the found line; with neither, the edge is passed as -1.
void TFEditLine::PisCaption() {
    const int32_t lvl = FObj && FObj->ActFeat ? FObj->ActFeat->ELVL() : 0;
    const TElemObj* el = FObj ? (FObj->EdObj ? FObj->EdObj.get() : FObj->wSt.ActObj.get()) : nullptr;
    const int32_t elInd = FObj && FObj->EdObj ? FObj->EdIndex : el ? el->ElInd : 0;
    setWindowTitle(QString::fromStdString(EditLineCaption(lvl, elInd, el ? ActHrana : -1, NHran)));
    if (FObj && FObj->ActFeat && FObj->JeFeat) {
        const QString hint = FromAnsi(FObj->ActFeat->ActFea().Hint.Str());
        ProLabVyber->setText(" " + hint);
        ProLabVyber->setToolTip(hint);
    }
}

// Decides whether a press on the first page edits or only informs. "Všechny hrany" is not counted,
// as it widens a change but makes none.
bool TFEditLine::AnyZmenit() const {
    return CbxZmCol->isChecked() || cbxZmSil->isChecked() || cbxZmTyp->isChecked() || cbxZmLvl->isChecked() ||
           cbxZmFeat->isChecked();
}

// Events are dropped when there is no drawing, repository or main block. Run and the methods it
// calls use FGDS, FObj and MainPom() on the strength of this test.
void TFEditLine::EditLineP(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (FGDS && FObj && MainPomPtr())
            Run(e);
    });
}

// One press does different things by page and state. On the first page with no "Změnit" box ticked
// it shows information; otherwise it picks in state 0 and applies in state 1.
void TFEditLine::Run(TEventRec& e) {
    TMainPom& pom = MainPom();
    const int32_t stat = pom.aC.Stat;
    const int32_t page = Page();
    switch (e.ev) {
    case GDM_MOUSEDOWN:
        if (!LeftPress(e) || (FGDS->BRO() && FGDS->BRO()->KrStat.Contains(Kr_BlokujEdit)))
            break;
        // This case stands before the state test, so an unticked first page never starts an edit.
        // On the project page the second press does nothing until ZmenaProj is set.
        if (page == ElTypLinie && !AnyZmenit())
            Info();
        else if (stat == 0)
            Pick();
        else if (page != ElProjekt || ZmenaProj)
            Apply();
        break;
    case GDM_KEYDOWN:
        // The character code is turned into a number: '3' gives SetActLs(3).
        if (e.Key >= '0' && e.Key <= '5')
            if (TLyxFeatWindow* f = FeatWindow())
                f->SetActLs(e.Key - '0');
        break;
    case GDM_ACCEPT: // F2; pages 4 and 5 apply only by a click
        if (stat == 1 && (page == ElTypLinie || page == ElJenParc || page == ElPlusPK ||
                          (page == ElProjekt && ZmenaProj)))
            Apply();
        break;
    case GDM_FINISH: // also 'Q'
        if (stat == 1)
            Abandon();
        break;
    default:
        break;
    }
}

// Gives 0 without a feature window too. LookUp and GiveMask read 0 as no type for this mask and
// then leave the line's type alone.
uint16_t TFEditLine::FindMask(uint32_t msk) const {
    const TLyxFeatWindow* w = FeatWindow();
    return w ? w->FindMask(msk) : 0;
}

// Without a filter each type is admitted. The size is tested before the bit is read, so a type
// number beyond the bit field is refused and not read out of range.
bool TFEditLine::AdmittedForPick(uint16_t idf) const {
    return !FPickBits || (idf < FPickBits->Size() && FPickBits->GetBit(idf));
}

// The order matters: wSt.ActObj is read only after the finder has reported a hit.
bool TFEditLine::PickLine() {
    return FGDS->VybranEdObj(FGDS->HledETyp) && AdmittedForPick(FObj->wSt.ActObj->IdfEl());
}

// NHran and ActHrana of the line: the edge the finder hit, on the line's edges (a closed line repeats its
// first vertex, so its last edge is n - 2 too).
void TFEditLine::EdgeOf(const TElemObj& el) {
    // Five vertices give NHran = 4 and edges 0 to 3. The inner max keeps the upper limit at 0 or
    // more for a line of one vertex or none, as std::clamp requires a lower bound not above the
    // upper one.
    const int32_t n = el.nVertex();
    NHran = std::max(n - 1, 0);
    ActHrana = std::clamp(Disp().HledGlob.HledRecG.iHrany, 0, std::max(n - 2, 0));
}

void TFEditLine::ShowEdge(const TElemObj& el) {
    // The word holds the line type in its low byte and the weight in its high byte: 0x0302 shows
    // type 2 and weight 3. The colour beside them belongs to the whole element, not to the edge.
    const TLineAtr a = el.GetLineAtr(ActHrana);
    LabElTc->setText(QString::number(a.stc & 0xFF));
    LabElSc->setText(QString::number(a.stc >> 8));
    LabElCol->setText(QString::number(el.ColEl()));
    QPalette pal = ColSquare->palette();
    pal.setColor(QPalette::Window, ToQt(FObj->MapColor()[el.ColEl()]));
    ColSquare->setPalette(pal);
}

void TFEditLine::ShowPopis(const TFeatureRec& f) {
    // All the pages' description labels are filled together, so the text is right whichever of
    // them is looked at.
    const QString hint = " " + FromAnsi(f.Hint.Str());
    for (QLabel* l : {LabTypSpoj, LabPopis1, LabPopis2, LabPopis4, LabPopis5})
        l->setText(hint);
}

// Information about the nearest line, no edit.
void TFEditLine::Info() {
    if (!PickLine())
        return;
    // The line is read where the finder left it; no copy is opened and aC.Stat stays as it was.
    TAbstractRepos& r = *FObj;
    const TElemObj& el = *r.wSt.ActObj;
    EdgeOf(el);
    TFeatureRec f;
    if (r.JeFeat && r.LFeaM && r.LFeaM->GetFeat(el.IdfEl(), f)) {
        // Asking about a line also makes its type the active one, so the appearance fields start
        // from it.
        if (r.ActFeat)
            r.ActFeat->SetActFea(f);
        ShowPopis(f);
    } else if (!r.JeFeat) {
        const QSignalBlocker b(oeLvl);
        oeLvl->setValue(std::max<int>(1, el.LvlEl()));
        // The blocked field does not tell the button about the new level, so the button is set
        // here.
        Lvl1271->SetLvl(uint8_t(oeLvl->value()));
    }
    ShowEdge(el);
    PisCaption();
}

// Opens the line under the cursor for editing and prepares the current page. The state becomes 1
// near the end, after the early returns, so a failed pick leaves state 0 and the next press tries
// again.
void TFEditLine::Pick() {
    if (!PickLine())
        return;
    TMainPom& pom = MainPom();
    TAbstractRepos& r = *FObj;
    FGDS->PosAtr1 = 18; // the whole element as a copy, written back with its head
    if (!FGDS->StartEditElem(pom.aC.Obj) || !r.EdObj)
        return;
    const TElemObj& ed = *r.EdObj;
    EdgeOf(ed);
    const int32_t page = Page();
    // Dropped first, so that a line whose type is unknown does not inherit the feature of the line
    // picked before it.
    FLineFeat.reset();
    TFeatureRec f;
    if (r.JeFeat && r.LFeaM && r.LFeaM->GetFeat(ed.IdfEl(), f))
        FLineFeat = std::make_unique<TFeatureRec>(f);
    // The project page is left out: there the active type is to come from the project function,
    // not from the picked line.
    if (FLineFeat && page <= ElPaVn && r.ActFeat)
        r.ActFeat->SetActFea(f);
    // The two words of the type's mask; with MaskDalsi = 2 and MaskParc = 32 the full mask is
    // 0x00020020. A line without a known type has its level standing in for the lower word and 0
    // for the upper.
    MaskParc = FLineFeat ? f.MskT.w1() : ed.LvlEl();
    MaskDalsi = FLineFeat ? f.MskT.w2() : 0;
    switch (page) {
    case ElTypLinie:
    case ElPlusPK:
    case ElDalsi:
        if (FLineFeat)
            ShowPopis(f);
        break;
    case ElJenParc: {
        ShowPopis(f);
        // Apply reads both the enabled and the ticked states back from these boxes and passes them
        // to JenParcMask.
        const TJenParcBoxes b = JenParcBoxes(MaskParc, MaskDalsi);
        for (int32_t i = 0; i < JenParcBoxCount; ++i) {
            CbxJenParc[size_t(i)]->setEnabled(b.Enabled[size_t(i)]);
            CbxJenParc[size_t(i)]->setChecked(b.Checked[size_t(i)]);
        }
        break;
    }
    case ElPaVn: {
        ShowPopis(f);
        // True when bit 64 stands together with another bit of the low byte: 0x41 gives true, 0x40
        // alone gives false.
        PkSoubeh = (MaskParc & 64) && (MaskParc & 0xBF);
        // The line itself decides the direction: an inner drawing line gets the choice of boundary
        // levels, another line gets the note about the way back.
        const bool vnitrni = MaskParc == VnitrniKresba;
        RgVnPa->setVisible(vnitrni);
        CbxSoubeh5->setVisible(vnitrni && !RbVnPa[6]->isChecked());
        PanPaVn->setVisible(!vnitrni);
        LabHint5->hide();
        break;
    }
    case ElProjekt: {
        const std::string caption = ed.GetProjCaption(PElemProj);
        LabProjFeat->setText(FLineFeat ? FromAnsi(f.Name.Str()) : QString());
        LabProjFeat->setToolTip(FLineFeat ? FromAnsi(f.Hint.Str()) : QString());
        LabProjFn->setText(PElemProj ? QString::fromStdString(caption) : QString("Mimo projekt"));
        break;
    }
    default:
        break;
    }
    // The upper word as picked. LookUp and UlozZmenu build their masks on it, and Apply compares
    // with it, so it has to be set before LookUp is called below.
    MaskDalsi_0 = MaskDalsi;
    // True only together with a filled FLineFeat; UlozZmenu relies on that when it reads the old
    // mask.
    Je_StaraKN = FLineFeat && f.TopN == 1;
    pom.aC.Stat = 1;
    if (FGDS->BRO())
        FGDS->BRO()->KrStat = TKrStat{kr_LzeStorno, kr_Restart};
    // While a line is held the finder takes all element types but 0. Clear narrows it again to the
    // two types that can be picked here.
    TElem_Set all = AllElemTypes();
    all.reset(0);
    FGDS->HledETyp = all;
    // Both calls come after the state is set: ProjStav would otherwise still ask for a line to be
    // picked.
    if (page == ElDalsi || page == ElPaVn)
        LookUp();
    if (page == ElProjekt)
        ProjStav();
    pom.SetSnap(CmdNo(TSnapMode::fnSnapNone));
    pom.Set_Cursor(9);
    PisCaption();
    activateWindow();
}

// The further properties ticked on their page, bit k for box k.
uint16_t TFEditLine::DalsiPlus() const {
    // Boxes 0 and 3 ticked give 1 + 8 = 9.
    uint16_t plus = 0;
    for (size_t k = 0; k < CbxDalsi.size(); ++k)
        if (CbxDalsi[k]->isChecked())
            plus |= uint16_t(1u << k);
    return plus;
}

// Finds the type that the current choice on "Další vlast" or "Pa<>Vn" leads to, shows its hint and
// keeps its number in nIDF for Apply. On the other pages it does nothing.
void TFEditLine::LookUp() {
    uint32_t msk = 0;
    QLabel* shown = nullptr;
    if (Page() == ElDalsi) {
        // The new upper word is formed from the one picked, not from the last result, so ticking
        // and unticking a box leads back to the start.
        msk = uint32_t(DalsiWord(MaskDalsi_0, DalsiPlus())) << 16 | MaskParc;
        shown = LabNovy4;
    } else if (Page() == ElPaVn) {
        int32_t item = 0;
        for (size_t i = 0; i < RbVnPa.size(); ++i)
            if (RbVnPa[i]->isChecked())
                item = int32_t(i);
        // A hidden box may still be ticked and must not count. Asking about visibility relative to
        // this window keeps the answer the same even when the window itself is not on the screen.
        msk = PaVnMask(MaskParc, item, CbxSoubeh5->isVisibleTo(this) && CbxSoubeh5->isChecked());
        shown = LabNovy5;
    } else {
        return;
    }
    TFeatureRec f;
    if (const uint16_t idf = FindMask(msk); idf != 0 && FObj->LFeaM->GetFeat(idf, f)) {
        nIDF = idf;
        if (FObj->ActFeat)
            FObj->ActFeat->SetActFea(f);
        shown->setText(" " + FromAnsi(f.Hint.Str()));
    } else {
        // Clears the previous result, otherwise Apply would give the line a type that is no longer
        // the one displayed.
        nIDF = 0;
        shown->setText("???????????????");
    }
}

// Carries the page's choice over to the edited copy, then stores or cancels, and ends in Clear on
// each path, so one pick serves one change.
void TFEditLine::Apply() {
    TAbstractRepos& r = *FObj;
    if (!r.EdObj) {
        Clear();
        return;
    }
    TElemObj& ed = *r.EdObj;
    // Taken before any change. The page branches report nothing back, so comparing the bytes is
    // how a choice that altered nothing is noticed.
    const std::vector<uint8_t> before = Bytes(ed);
    TFeatureRec f;
    switch (Page()) {
    case ElTypLinie:
        ApplyTypLinie(ed);
        break;
    case ElJenParc: {
        TJenParcBoxes b;
        for (int32_t i = 0; i < JenParcBoxCount; ++i) {
            b.Enabled[size_t(i)] = CbxJenParc[size_t(i)]->isEnabled();
            b.Checked[size_t(i)] = CbxJenParc[size_t(i)]->isChecked();
        }
        // An unchanged mask means the boxes ask for the type the line already has, so no search is
        // made.
        if (const uint32_t msk = JenParcMask(MaskParc, b); msk != (uint32_t(MaskDalsi_0) << 16 | MaskParc))
            GiveMask(ed, msk);
        break;
    }
    case ElPlusPK:
        // Without a value there is nothing to add; the line stays as it is and the comparison
        // below cancels the edit.
        if (const std::optional<uint32_t> msk = PlusPkMask(MaskParc, MaskDalsi))
            GiveMask(ed, *msk);
        break;
    case ElDalsi:
        if (nIDF != 0 && nIDF != ed.IdfEl())
            ed.SetIdfEl(nIDF);
        // UlozZmenu sets this colour as well, but it runs only when the bytes differ. Set here, a
        // change of colour alone is noticed.
        if (CbxZmBarvy->isChecked())
            ed.SetColEl(uint8_t(edColDalsi->value()));
        break;
    case ElPaVn:
        if (nIDF != 0 && r.LFeaM && r.LFeaM->GetFeat(nIDF, f)) {
            r.PutFeature(ed, f);
            ed.SetDHdr(f.dh);
            ed.ElStat |= esAll;
        }
        break;
    case ElProjekt:
        ApplyProjekt(ed);
        break;
    default:
        break;
    }
    // An edit that changed nothing is cancelled, so no element is rewritten for it.
    if (Bytes(ed) != before)
        UlozZmenu();
    else
        FGDS->Cancel();
    Clear();
    PisCaption();
}

// Applies the ticked boxes of the first page. A new type brings its own level and header and goes
// first; colour, line type and weight may then override it, unless a project function supplies the
// header.
void TFEditLine::ApplyTypLinie(TElemObj& ed) {
    TAbstractRepos& r = *FObj;
    const TActFeature* a = r.ActFeat.get();
    // A ticked type box counts as a change only if the active type or its level differs from the
    // line's. Otherwise the level box gets its turn.
    const bool featChange =
        cbxZmFeat->isChecked() && a && (a->EIDF() != ed.IdfEl() || a->ELVL() != ed.LvlEl());
    if (!featChange) {
        if (cbxZmLvl->isChecked() && ed.LvlEl() != oeLvl->value())
            ed.SetLvlEl(uint8_t(oeLvl->value()));
    } else {
        ed.SetIdfEl(a->EIDF());
        ed.SetLvlEl(a->ELVL());
        TMenuFastFnRec fn;
        // With a project function its header is final: the return leaves out the colour, type and
        // weight boxes below.
        if (r.GetProjKresFn(fn)) {
            ed.SetDHdr(fn.dh);
            return;
        }
        TDispHdr dh = a->Dhdr();
        // The header comes from the active type, but its colour from the active line colour, which
        // ApplyCol may have changed since. The header is assigned directly, so the element is
        // marked as changed by hand.
        dh.PenC = a->LineColor();
        ed.dh() = dh;
        ed.ElStat |= esHead;
    }
    // The button and the field show the same colour after ApplyCol, so reading the button is
    // enough.
    if (CbxZmCol->isChecked() && ed.ColEl() != ColBtn->ColorIndex())
        ed.SetColEl(ColBtn->ColorIndex());
    // An empty optional leaves that property of the edge alone: with just the weight ticked at 3,
    // the type goes in as nullopt and the weight as 3.
    if (cbxZmTyp->isChecked() || cbxZmSil->isChecked())
        ChangeEdges(ed, cbxAll->isChecked(), ActHrana,
                    cbxZmTyp->isChecked() ? std::optional<uint8_t>(uint8_t(edTc->value())) : std::nullopt,
                    cbxZmSil->isChecked() ? std::optional<uint8_t>(uint8_t(edSc->value())) : std::nullopt,
                    uint8_t(edTc->value()), uint8_t(edSc->value()));
}

// A mask that no type answers leaves the copy untouched, and Apply then cancels the edit.
void TFEditLine::GiveMask(TElemObj& ed, uint32_t msk) {
    TFeatureRec f;
    if (const uint16_t idf = FindMask(msk); idf != 0 && FObj->LFeaM->GetFeat(idf, f))
        GiveFeature(ed, f);
}

void TFEditLine::GiveFeature(TElemObj& ed, const TFeatureRec& f) {
    TAbstractRepos& r = *FObj;
    ed.SetIdfEl(f.IDF);
    if (r.ActFeat)
        r.ActFeat->SetActFea(f);
    TMenuFastFnRec fn;
    // The header of a current project function takes precedence over the type's own.
    ed.SetDHdr(r.GetProjKresFn(fn) ? fn.dh : f.dh);
}

void TFEditLine::ApplyProjekt(TElemObj& ed) {
    TAbstractRepos& r = *FObj;
    // Number 0 means that no line function has been chosen in the project.
    if (FAPrj.IDF == 0)
        return;
    if (ed.IdfEl() != FAPrj.IDF) {
        if (TLyxFeatWindow* w = FeatWindow())
            w->SelectIdf(FAPrj.IDF);
        if (r.ActFeat) {
            ed.SetIdfEl(r.ActFeat->EIDF());
            ed.SetLvlEl(r.ActFeat->ELVL());
        }
    }
    // Tested apart from the type, because a line of the right type may still have another header.
    if (!(ed.dh() == FAPrj.dh))
        ed.SetDHdr(FAPrj.dh);
}

// Stores the edited copy. Usually it replaces the line, but a re-typed cadastral line with the VFK
// flag may instead stay in place under a "former" type while the copy is added as a new element.
void TFEditLine::UlozZmenu() {
    TAbstractRepos& r = *FObj;
    // Named so that it lives to the end of the method and covers both writes, the former line and
    // the posted copy.
    const TStatBits inPlace(r.FStat, uint16_t(rsInPlace | rsNoSez));
    TElemObj& ed = *r.EdObj;
    TElemObj& st = *r.St.ActObj; // the stored line as picked
    const int32_t page = Page();
    const bool typeChange =
        page == ElJenParc || page == ElPlusPK || cbxZmFeat->isChecked() || cbxZmTyp->isChecked();
    const bool soilLine = FLineFeat && FLineFeat->TopN == 3;
    bool asNew = false, retypedParc = false;
    // The split needs all of this: VFK editing, the VFK flag on the stored line, a line with TopN
    // 1 or 3, and a change of type. Changes on "Další vlast" never split the line.
    if (page != ElDalsi && r.ModEditVFK() && (st.eh().EFlag & EFlagVfk) && (Je_StaraKN || soilLine) &&
        typeChange && r.LFeaM) {
        TFeatureRec keep;
        // For TopN 1 the type to keep is the old mask with the "former boundary" bit added: words
        // 0 and 32 give 0x02000020. For TopN 3 it is the type found by name.
        const bool found =
            Je_StaraKN ? r.LFeaM->GetFeat(FindMask(uint32_t(MaskDalsi_0 | Puvodni) << 16 | MaskParc), keep)
                       : r.LFeaM->GotoName("Bonity_Sh") && r.LFeaM->GetFeat(r.LFeaM->aFeat().IDF, keep);
        // If no such type exists, nothing is split and the line is posted as an ordinary change.
        if (found) {
            // The former line stays where it is, re-typed; the changed copy is added.
            r.PutFeature(st, keep);
            st.ElStat |= esHead;
            r.ReWriteElement_1(st, false);
            asNew = true;
            TFeatureRec now;
            // FLineFeat may be read here because Je_StaraKN is true only when the pick found the
            // feature.
            if (Je_StaraKN && r.LFeaM->GetFeat(ed.IdfEl(), now) && now.TopN == 1 &&
                (now.MskT.M != FLineFeat->MskT.M || cbxZmTyp->isChecked())) {
                TFeatureRec nova;
                // Without further properties (bits 0 to 4), the plan marks kept, marked "&Nová KN".
                const uint32_t high = uint32_t((now.MskT.w2() & ~0x1F) | NovaKN);
                // With an upper word of 0x43, high is 0x60: bits 0 to 4 are dropped, 0x40 stays
                // and 0x20 is added. The lower word is taken over unchanged.
                if (r.LFeaM->GetFeat(FindMask(high << 16 | now.MskT.w1()), nova)) {
                    ed.SetIdfEl(nova.IDF);
                    ed.SetDHdr(nova.dh);
                    ed.SetLvlEl(nova.Lvl);
                    // Keeps the colour from the new type's header; the block below would otherwise
                    // paint the line with the active colour.
                    retypedParc = true;
                }
            }
        }
    }
    // The index entry repeats the level and type, so it is filled after the last place where
    // either can change.
    ed.ElIdx.eid.Lvl = ed.LvlEl();
    ed.ElIdx.eid.IDF = ed.IdfEl();
    if (page == ElDalsi) {
        if (CbxZmBarvy->isChecked())
            ed.SetColEl(uint8_t(edColDalsi->value()));
    } else if (page != ElJenParc && page != ElPaVn) {
        // With both boxes ticked the active line colour is used. A colour picked in the fields is
        // not lost by that, since ApplyCol writes it into ActFeat as well.
        if (CbxZmCol->isChecked() && !cbxZmFeat->isChecked())
            ed.SetColEl(ColBtn->ColorIndex());
        else if (cbxZmFeat->isChecked() && !retypedParc && r.ActFeat)
            ed.SetColEl(r.ActFeat->LineColor());
    }
    if (asNew) {
        // The added copy gives up both VFK flags; the former line, written above, keeps its own.
        ed.eh().EFlag &= uint16_t(~(EFlagVfk | EFlagVfkZrus));
        FGDS->PosAtr1 = 9; // written as a new element
    }
    FGDS->Post();
}

void TFEditLine::Abandon() {
    FGDS->Cancel();
    Clear();
    PisCaption();
}

// Returns the tool to state 0 and sets the filter for the next pick. It neither posts nor cancels,
// so while a line is held the caller has to do that first, as Apply, Abandon and PageChanged do.
void TFEditLine::Clear() {
    TMainPom& pom = MainPom();
    if (FObj)
        FObj->FStat &= uint16_t(~rsEdit);
    pom.aC.Stat = 0;
    if (FGDS && FGDS->BRO())
        FGDS->BRO()->KrStat = {};
    // Pages that set no filter below, "Typ linie" and "Projekt", are left without one and so admit
    // each type.
    FPickBits.reset();
    if (FGDS)
        FGDS->HledETyp = ElemTypes({115, 121});
    pom.SetSnap(CmdNo(TSnapMode::fnSnapNear));
    pom.Set_Cursor(4);
    ActHrana = -1;
    // The boundaries the page takes: kind 3 of any level, 31 of the levels "&Stát" to "&Parcela", 3 of
    // levels 0 to 6, each without "Pů&vodní hranice".
    auto filter = [this](uint16_t kind, uint16_t levels) {
        // Without a feature table there is no filter, and the pick then takes lines of any type.
        if (!FObj || !FObj->LFeaM)
            return;
        FPickBits = FObj->LFeaM->CreateFBits();
        TDefTopoRec topo;
        // The record only borrows the bit field for the call below; FPickBits keeps owning it for
        // AdmittedForPick.
        topo.EBits = FPickBits.get();
        FObj->LFeaM->SetFBitsLine(kind, levels, 0, &topo, 0);
    };
    switch (Page()) {
    case ElTypLinie:
        for (QLabel* l : {LabElTc, LabElSc, LabElCol})
            l->clear();
        ColSquare->setPalette(palette());
        break;
    case ElJenParc:
        filter(3, 255);
        break;
    case ElPlusPK:
        filter(31, 63);
        break;
    case ElDalsi:
        filter(3, 127);
        break;
    case ElPaVn:
        // Until a line is picked the direction of the change is not known, so both parts are
        // hidden and the hint is shown. Pick reverses this.
        filter(3, 255);
        RgVnPa->hide();
        CbxSoubeh5->hide();
        PanPaVn->hide();
        LabHint5->show();
        break;
    case ElProjekt:
        LabProjFeat->clear();
        LabProjFn->clear();
        ProjStav();
        break;
    default:
        break;
    }
}

// Unticking the last "Změnit" box while a line is held gives the line up, because the first page
// then only informs and a further press could not apply anything.
void TFEditLine::ZmenitRule() {
    const int32_t page = Page();
    const bool zmenaPovol = page == ElTypLinie && AnyZmenit();
    if (page == ElProjekt)
        ZmenaProj = FAPrj.IDF != 0;
    if (page == ElTypLinie && !zmenaPovol && MainPomPtr() && MainPom().aC.Stat == 1 && FGDS) {
        FGDS->Cancel();
        Clear();
        PisCaption();
    }
}

// Goes through the obstacles in order: no line, no new type, nothing to change. Only the last case
// sets ZmenaProj; clearing it is left to SelFromProjekt and ZmenitRule.
void TFEditLine::ProjStav() {
    const TElemObj* ed = FObj ? FObj->EdObj.get() : nullptr;
    if (!ed || !MainPomPtr() || MainPom().aC.Stat == 0) {
        LabProjStav->setText("Vyberte linii k opravě!");
    } else if (FAPrj.IDF == 0) {
        LabProjStav->setText("Zvolte nový typ linie");
    } else if (ed->IdfEl() == FAPrj.IDF && ed->dh() == FAPrj.dh) {
        LabProjStav->setText("Typ vybraného elementu je shodný s novým");
    } else {
        LabProjStav->setText("Můžete změnit typ elementu");
        ZmenaProj = true;
    }
}

// Takes the function chosen in the project menu. A negative index or a function that does not draw
// lines gives an empty record, which switches off applying on the project page.
void TFEditLine::SelFromProjekt(int32_t index) {
    if (!FObj || !FJeProjekt) {
        FAPrj = {};
        ZmenaProj = false;
        // Leaving the project page here must not count as the user changing pages, so PageChanged
        // is kept out.
        const QSignalBlocker block(Pages);
        Pages->setTabVisible(ElProjekt, false);
        Pages->setCurrentIndex(ElTypLinie);
        return;
    }
    const TMenuFastFnRec* fn = index >= 0 ? FObj->MProj().GetItemPtr(index) : nullptr;
    FAPrj = fn && fn->Typ == Fea_Line ? *fn : TMenuFastFnRec{};
    LabProjNovy->setText(FromAnsi(FAPrj.NameF.Str()));
    LabProjNovy->setToolTip(FromAnsi(FAPrj.Hint.Str()));
    LabProjFn->setText(FromAnsi(FAPrj.Caption.Str()));
    ZmenaProj = FAPrj.IDF != 0;
    ProjStav();
}

void TFEditLine::PageChanged() {
    // The edit is cancelled before Clear, since Clear sets the state to 0 and this test would then
    // no longer see the held line.
    if (FObj && FObj->EdObj && MainPomPtr() && MainPom().aC.Stat == 1 && FGDS)
        FGDS->Cancel();
    Clear();
    ZmenitRule();
    PisCaption();
}

// Keeps the field, the button and the active appearance on one colour. Values outside the byte are
// limited first: 300 becomes 255.
void TFEditLine::ApplyCol(int colour) {
    const auto c = uint8_t(std::clamp(colour, 0, 255));
    {
        const QSignalBlocker b(oeColDim);
        oeColDim->setValue(c);
    }
    PaintColour(*ColBtn, c);
    if (FObj && FObj->ActFeat) {
        FObj->ActFeat->SetLineColor(c);
        FObj->ActFeat->SetEPenC(c);
    }
}

// The feature window's choice: the active appearance's line type and weight, the colour and fields.
void TFEditLine::FeatChanged(int64_t lineType) {
    TAbstractRepos* r = FObj;
    if (!r || !r->JeFeat || !r->ActFeat)
        return;
    TActFeature& a = *r->ActFeat;
    // Copied, so the type's values stay at hand while the active appearance is being changed
    // below.
    const TFeatureRec f = a.ActFea();
    FActIDF = f.IDF;
    TakeFeaturePen(a, f, int32_t(lineType));
    ApplyCol(f.dh.PenC);
    {
        // Unblocked, the fields would write back what they can show: a weight of 12 is limited to
        // 9 by edSc, and that 9 would replace the 12 in ActFeat.
        const QSignalBlocker bt(edTc), bs(edSc);
        edTc->setValue(a.LPenS());
        edSc->setValue(a.LPenW());
    }
    PisCaption();
    if (FGDS)
        FGDS->LineParamChange(0, {});
}

void TFEditLine::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_FEATCHANGE && m.WParam == 0) {
        // The pointer form of any_cast gives null for another content instead of throwing; the
        // line type is then taken as 0.
        const auto* type = std::any_cast<int64_t>(&m.LParam);
        FeatChanged(type ? *type : 0);
        return;
    }
    TFVlozXXX_::HandleMessage(m);
}

void TFEditLine::FormShow() {
    TAbstractRepos* r = FObj;
    if (!r)
        return;
    // Read again at each showing, as the state may have changed while the window was hidden.
    FJeProjekt = r->JeProjKresleni();
    {
        const QSignalBlocker b(cbxZmLvl);
        cbxZmLvl->setChecked(false);
    }
    ShowPages();
    if (r->JeFeat) {
        if (TLyxFeatWindow* f = FeatWindow()) {
            // Registers this window with the feature window before the active type is selected
            // there.
            f->SetEditForm(this);
            if (r->ActFeat)
                f->SelectIdf(r->ActFeat->EIDF());
        }
        PanFeat->setEnabled(true);
    } else {
        {
            const QSignalBlocker b(cbxZmFeat);
            cbxZmFeat->setChecked(false);
        }
        PanFeat->setEnabled(false);
        if (r->ActFeat)
            ApplyCol(r->ActFeat->LineColor());
    }
    // Clear goes first, because ProjStav and ZmenitRule both depend on the state. With state 0,
    // ZmenitRule cannot cancel anything here.
    Clear();
    ProjStav();
    PisCaption();
    ZmenitRule();
}

void TFEditLine::FormHide() {
    FPickBits.reset();
    // The snap goes back to vertices only if the drawing is still open; the window may also be
    // hidden because the drawing was closed.
    if (TMainPom* pom = MainPomPtr(); pom && StillOpen(FGDS))
        pom->SetSnap(CmdNo(TSnapMode::fnSnapVert));
    ReleaseLyxFeat(FGDS);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, EditLineStorage);
        // The placement has so far been changed in memory; this call writes it to the file.
        f.UpdateFile();
    }
}

void TFEditLine::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    // Tells the main window that command 114 has ended. The receiver gets the number in a
    // std::any, where the exact type counts, hence the explicit int64_t.
    if (MainPomPtr())
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{EditLineCmd});
}

} // namespace tarvo
