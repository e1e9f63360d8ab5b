/*
 * Turns or selects annotation elements in bulk, driven by a dialog. Nastav rewrites angles and
 * Vyber changes the selection; both work on a set of feature numbers and drop elements by the same
 * Bere and Preskocit tests. The tree is filled from Features when a new source arrives, and
 * OkClick turns its ticked leaves into that set. FRota holds the angle in radians while the boxes
 * show grads; it comes from typing, from two points, or from a pick that RotPopis feeds with
 * events.
 */
#include "tools/RotacePopisu.h"

#include "display/DGBroker.h"
#include "display/DisplayMsg.h" // GDM_SHOWELEMLIST
#include "display/SezElem.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h" // GDM_REDRAWALL
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/ToolWidgets.h"   // ParseValue
#include "tools/VlozLine_Tool.h" // RunToolEvent
#include "tools/VlozTxt.h"       // TTextTool
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace tarvo {

using platform::MessageBus;

namespace rotace {

namespace {

// Half of the last digit the angle boxes show (0.0001 grads), in radians: 0.00005 * pi / 200.
constexpr double Tol = 7.853981633974483e-7; // 0.00005 grads
constexpr uint16_t DeletedFlag = 0x8000;

// Features does not apply this test, so a feature can stand in the tree although a run leaves all
// its elements alone.
bool Preskocit(const TAbstractRepos& r, const TElemObj& el) {
    const uint16_t f = el.eh().EFlag;
    return (f & efPominute) || (r.ModEditVFK() && (f & EFlagVfk));
}

// The element types that may take part.
TElem_Set Types() {
    // A coarse filter for the cursors; it has to hold each type number that Bere accepts. Types
    // 113 and 120 pass here with any symbol and are narrowed there.
    TElem_Set s;
    for (const uint8_t t : {17, 108, 125, 109, 119, 116, 122, 113, 120})
        s.set(t);
    return s;
}

// Walks the elements of the features that take part.
template <class F> void ForEach(TAbstractRepos& r, const std::set<uint16_t>& idf, F&& f) {
    // The walk uses the repository's own cursor wSt, so the callback must not start another walk
    // on it.
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, Types(), Levels1To127());
    while (r.NextObjekt(r.wSt)) {
        TElemObj& el = *r.wSt.ActObj;
        if (Bere(el) && idf.contains(el.IdfEl()) && !Preskocit(r, el))
            f(el);
    }
}

bool Centroid(const TElemObj& el) {
    return el.TypEl() == 116 || el.TypEl() == 122;
}

} // namespace

// 305 passes by the first range, 316 by the list, and 309 by neither.
bool ZnackaKultury(uint16_t s) {
    static constexpr uint16_t single[] = {316, 319, 403, 409, 410, 412, 424, 461, 701, 703, 803, 804, 1316, 2003, 2008};
    if ((s >= 301 && s <= 308) || (s >= 1302 && s <= 1304) || (s >= 1306 && s <= 1308))
        return true;
    return std::find(std::begin(single), std::end(single), s) != std::end(single);
}

bool Bere(const TElemObj& el) {
    if (el.eh().EFlag & DeletedFlag)
        return false;
    switch (el.TypEl()) {
    case 17: case 108: case 125: case 109: case 119: case 116: case 122:
        return true;
    case 113: case 120:
        return ZnackaKultury(el.Symb());
    default:
        return false;
    }
}

// One element is enough to bring its feature in. Within a kind, features keep the order in which
// the walk first meets them.
std::map<int32_t, std::vector<TFeature>> Features(TAbstractRepos& r) {
    std::map<int32_t, std::vector<TFeature>> kinds;
    std::set<uint16_t> seen;
    r.StartObjInKatTyp(NoLimits(), true, r.i_St, Types(), Levels1To127());
    while (r.NextObjektRO(r.i_St)) {
        const TElemObj& el = *r.i_St.ActObj;
        TFeatureRec f;
        // The order of the tests matters: GetFeat fills f before IDF and Typ are read, and
        // seen.insert comes last so that only accepted features are recorded. The limits on Typ
        // also keep the key inside RotKindCaptions.
        if (!Bere(el) || !r.LFeaM || !r.LFeaM->GetFeat(el.IdfEl(), f) || f.IDF == 0 || f.Typ < 1 || f.Typ > 10 ||
            !seen.insert(f.IDF).second)
            continue;
        kinds[f.Typ].push_back({f.IDF, f.Name.Str()});
    }
    return kinds;
}

// The count includes elements whose angle comes out unchanged, for instance when 0 is added.
int32_t Nastav(TAbstractRepos& r, const std::set<uint16_t>& idf, const TNastav& v) {
    r.ClearStat(0xFF08, Levels1To127(), {});
    int32_t n = 0;
    // The main cursor writes each changed element back as it moves on.
    r.ModifyAllElem(NoLimits(), true, [&](TAbstractRepos& rr, TRepStatRec& c) {
        TElemObj& el = *c.ActObj;
        if (!Bere(el) || !idf.contains(el.IdfEl()) || Preskocit(rr, el))
            return;
        if (v.JenVybrane && !el.ElSelected())
            return;
        if (v.JenRotace && std::abs(el.Rotat() - *v.JenRotace) > Tol)
            return;
        // Adding normalises the sum; replacing takes Rota as given. A result within Tol of the
        // full circle becomes 0, so 399.99999 grads is stored as 0.
        double rot = v.Pricist ? NormAngle(el.Rotat() + v.Rota) : v.Rota;
        if (std::abs(rot - 2 * std::numbers::pi) < Tol)
            rot = 0;
        if (Centroid(el))
            el.RotCentr(rot);
        else
            el.SetRotat(rot);
        // The limits depend on the new angle, so they are computed after it is set and before
        // Post.
        el.ComputeLimits();
        el.ElStat |= esBody | esHead | esAdr;
        el.Post();
        ++n;
    }, Types(), Levels1To127());
    return n;
}

// Matching elements are selected and the other visited ones deselected; the walk passes over
// features outside idf. The result counts matches, including elements that were selected already.
int32_t Vyber(TAbstractRepos& r, const std::set<uint16_t>& idf, const TVyber& v) {
    r.ClearStat(0xFF08, Levels1To127(), {});
    r.BeginUpdateSelObj();
    int32_t n = 0;
    ForEach(r, idf, [&](TElemObj& el) {
        // Without the rotation condition any angle passes. The limit of 1e-6 radians is about
        // 0.00006 grads.
        bool ok = !v.Rotace || (v.Stocene ? std::abs(el.Rotat()) > 1e-6 : std::abs(el.Rotat()) < 1e-6);
        const double h = el.Height(), w = el.Width();
        // An exact height outranks the bounds. With both bounds the range is closed: 1.5 and 2.0
        // let 1.7 and 2.0 through. If no box gives a value, size does not filter.
        if (ok && v.Velikost == TVyber::Absolutni && (v.Rovno || v.VetsiRovno || v.MensiRovno)) {
            if (v.Rovno)
                ok = std::abs(h - *v.Rovno) < 1e-4;
            else if (v.VetsiRovno && v.MensiRovno)
                ok = *v.VetsiRovno <= h && h <= *v.MensiRovno;
            else if (v.VetsiRovno)
                ok = h >= *v.VetsiRovno;
            else
                ok = h <= *v.MensiRovno;
        } else if (ok && v.Velikost == TVyber::Relativni) {
            // Types 113 and 120, and elements whose feature is not found, are measured against 1
            // by 1. For the rest the feature supplies the size in hundredths, so a w1() of 170
            // means a height of 1.70.
            double H = 1, W = 1;
            if (TFeatureRec f; el.TypEl() != 113 && el.TypEl() != 120 && r.LFeaM && r.LFeaM->GetFeat(el.IdfEl(), f)) {
                H = f.MskK.w1() * 0.01;
                W = f.MskK.w2() * 0.01;
            }
            // Larger and smaller need just one of the two dimensions, so an element can be both:
            // height 2.0 and width 1.0 against 1.7 and 1.2 is larger by height and smaller by
            // width. Equal needs both within 0.01.
            switch (v.Rel) {
            case TVyber::Rovno1: ok = std::abs(H - h) < 0.01 && std::abs(W - w) < 0.01; break;
            case TVyber::Vetsi1: ok = h - H > 0.01 || w - W > 0.01; break;
            case TVyber::Mensi1: ok = H - h > 0.01 || W - w > 0.01; break;
            }
        }
        if (el.SetSelection(ok ? elSelect : elUnSelect))
            el.Post();
        n += ok;
    });
    r.EndUpdateSelObj(true);
    return n;
}

} // namespace rotace

namespace {


// Indexed by feature kind; the first entry is empty because kinds start at 1.
const char* const RotKindCaptions[] = {"",       "Značky", "Línie",  "Plochy", "Centroidy", "Texty",
                                    "Kóty",   "Pčb",    "Výplně", "Ploty",  "Pvb"};

QLineEdit* RotHeightBox(QWidget* parent) {
    auto* e = new QLineEdit("1.70", parent);
    e->setMaxLength(6);
    return e;
}

} // namespace

TFRotacePopisu::TFRotacePopisu() : TFVlozXXX_(2064), FTxt(std::make_unique<TTextTool>()) {
    setObjectName("FRotacePopisu");
    setWindowTitle("Rotace popisu a značek kultur");
    BuildControls();
}

// Defined here because the header only declares TTextTool, and unique_ptr needs the full type to
// delete it.
TFRotacePopisu::~TFRotacePopisu() = default;

// The order in which tabs are added is part of the logic: PageChanged and OkClick tell the pages
// apart by index, with 0 for setting angles. Widgets belong to their Qt parents, which delete
// them.
void TFRotacePopisu::BuildControls() {
    auto* root = new QHBoxLayout(this);
    VT = new QTreeView(this);
    Model = new QStandardItemModel(VT);
    VT->setModel(Model);
    VT->setHeaderHidden(true);
    VT->setContextMenuPolicy(Qt::CustomContextMenu);
    root->addWidget(VT);
    auto* right = new QVBoxLayout;
    root->addLayout(right);

    Pages = new QTabWidget(this);
    auto* pgRot = new QWidget(Pages);
    auto* rotL = new QVBoxLayout(pgRot);
    RbPricist = new QRadioButton("Rotace=Rotace+Stočení ", pgRot);
    RbNahradit = new QRadioButton("Rotace=Stočení", pgRot);
    RbPricist->setChecked(true);
    cbxJenVybrane = new QCheckBox("Jen vybrané elementy", pgRot);
    auto* testL = new QHBoxLayout;
    CheckBox1 = new QCheckBox("Pouze je-li rotace=", pgRot);
    edTestRot = new QLineEdit("0.0000", pgRot);
    testL->addWidget(CheckBox1);
    testL->addWidget(edTestRot);
    for (QWidget* w : std::initializer_list<QWidget*>{RbPricist, RbNahradit, cbxJenVybrane})
        rotL->addWidget(w);
    rotL->addLayout(testL);
    Pages->addTab(pgRot, "&Nastav rotaci");

    auto* pgSel = new QWidget(Pages);
    auto* selL = new QVBoxLayout(pgSel);
    ChBxRotace = new QCheckBox("Rotace", pgSel);
    ChBxRotace->setChecked(true);
    auto* rg = new QGroupBox(pgSel);
    auto* rgL = new QVBoxLayout(rg);
    RbStocene = new QRadioButton("Stočené elementy", rg);
    RbNestocene = new QRadioButton("Nestočené elementy", rg);
    RbStocene->setChecked(true);
    rgL->addWidget(RbStocene);
    rgL->addWidget(RbNestocene);
    ChBxVelikost = new QCheckBox("Velikost", pgSel);
    VelPages = new QTabWidget(pgSel);
    auto* rel = new QWidget(VelPages);
    auto* relL = new QVBoxLayout(rel);
    RgVelikost = new QButtonGroup(rel);
    const char* relTexts[] = {"je rovno    = 1", "větší  než  > 1", "menší než <  1"};
    // The ids 0, 1 and 2 match the order of TRel, since OkClick casts checkedId() to it.
    for (int k = 0; k < 3; ++k) {
        auto* b = new QRadioButton(relTexts[k], rel);
        b->setChecked(k == 0);
        RgVelikost->addButton(b, k);
        relL->addWidget(b);
    }
    VelPages->addTab(rel, "Relativní");
    auto* abs = new QWidget(VelPages);
    auto* absL = new QGridLayout(abs);
    CbRovno = new QCheckBox("rovno             =", abs);
    CbVetsi = new QCheckBox("větší rovno  >=", abs);
    CbMensi = new QCheckBox("menší rovno <=", abs);
    edRovno = RotHeightBox(abs);
    edVetsi = RotHeightBox(abs);
    edMensi = RotHeightBox(abs);
    int row = 0;
    for (auto [c, e] : {std::pair{CbRovno, edRovno}, std::pair{CbVetsi, edVetsi}, std::pair{CbMensi, edMensi}}) {
        absL->addWidget(c, row, 0);
        absL->addWidget(e, row++, 1);
        e->setEnabled(false);
        connect(c, &QCheckBox::toggled, e, &QWidget::setEnabled);
    }
    VelPages->addTab(abs, "Absolutní");
    VelPages->setEnabled(false);
    auto* selRow = new QHBoxLayout;
    sbZrusSel = new QPushButton("X", pgSel);
    LabSel = new QLabel(pgSel);
    BtnProjdi = new QPushButton("Procházet", pgSel);
    BtnProjdi->setToolTip("Procházet vybrané elementy");
    selRow->addWidget(sbZrusSel);
    selRow->addWidget(LabSel);
    selRow->addWidget(BtnProjdi);
    for (QWidget* w : std::initializer_list<QWidget*>{ChBxRotace, rg, ChBxVelikost, VelPages})
        selL->addWidget(w);
    selL->addLayout(selRow);
    Pages->addTab(pgSel, "&Vyber stočené");
    right->addWidget(Pages);

    auto* rotRow = new QHBoxLayout;
    LabRotace = new QLabel("&Nové stočení :", this);
    edRotace = new QLineEdit("0.0000", this);
    edRotace->setMaxLength(9);
    edRotace->setToolTip("Nové stočení elementu");
    LabRotace->setBuddy(edRotace);
    SmerButtons = new QWidget(this);
    auto* smerL = new QHBoxLayout(SmerButtons);
    smerL->setContentsMargins(0, 0, 0, 0);
    const char* hints[] = {"Stočení dané dvěma body", "Stočení rovnoběžně s objektem", "Stočení kolmo na objekt"};
    for (int k = 0; k < 3; ++k) {
        auto* b = new QToolButton(SmerButtons);
        b->setToolTip(hints[k]);
        b->setText(k == 0 ? "2B" : k == 1 ? "||" : "⊥");
        smerL->addWidget(b);
        // Two points give the angle at once through ZadejSmDel. The other buttons start a pick
        // with mode 1 (parallel) or 2 (perpendicular), and RotPopis takes over the angle later.
        connect(b, &QToolButton::clicked, this, [this, k] {
            if (k == 0) {
                FTxt->Smer.Stop(FGDS);
                TDPoint p;
                if (MainPom().ZadejSmDel(p, false)) {
                    // Converts the direction in p.Y to an element rotation: a p.Y of pi gives pi /
                    // 2, shown as 100.0000.
                    FRota = NormAngle(3 * std::numbers::pi / 2 - p.Y);
                    edRotace->setText(QString::number(FRota * GonyZRad, 'f', 4));
                }
            } else {
                FTxt->Smer.Start(k);
            }
        });
    }
    rotRow->addWidget(LabRotace);
    rotRow->addWidget(edRotace);
    rotRow->addWidget(SmerButtons);
    right->addLayout(rotRow);

    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("Nastav rotaci", this);
    BtnOK->setEnabled(false);
    BitBtn2 = new QPushButton("Storno", this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BitBtn2);
    right->addLayout(buttons);

    // Connected after the tabs are in, because adding the first tab already emits currentChanged;
    // the call at the end of this function sets the first state instead.
    connect(Pages, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    connect(ChBxVelikost, &QCheckBox::toggled, VelPages, &QWidget::setEnabled);
    connect(ChBxRotace, &QCheckBox::toggled, rg, &QWidget::setEnabled);
    // Grads in the box become radians in FRota: 100 gives pi / 2. Text that does not parse within
    // the range resets both to zero. setText does not emit editingFinished, so code that writes
    // the box must set FRota too.
    connect(edRotace, &QLineEdit::editingFinished, this, [this] {
        const std::optional<double> g = ParseValue(edRotace->text(), -399.9999, 399.9999);
        if (!g)
            edRotace->setText("0.0000");
        FRota = g ? *g * RadZGonu : 0;
    });
    connect(edTestRot, &QLineEdit::editingFinished, this, [this] {
        if (!ParseValue(edTestRot->text(), -399.9999, 399.9999))
            edTestRot->setText("0.0000");
    });
    connect(Model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* it) {
        if (it->parent())
            nSelType = int32_t(Checked().size());
        BtnOK->setEnabled(nSelType > 0);
    });
    connect(VT, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu m(this);
        m.addAction("Vyber vše", this, [this] { CheckAll(true); });
        m.addAction("Zruš výběr", this, [this] { CheckAll(false); });
        ExecMenu(m, VT->viewport()->mapToGlobal(at));
    });
    connect(BtnOK, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
    connect(sbZrusSel, &QPushButton::clicked, this, [this] {
        // Pending messages are processed before RefreshSel reads the count, so that it sees the
        // selection after clearing.
        MessageBus().Send(MessageBus().MainWindow(), GDM_CLEARSELECTION);
        MessageBus().processPendingMessages();
        // The list would show elements that are no longer selected.
        if (SezElemHooks().Hide)
            SezElemHooks().Hide();
        RefreshSel();
    });
    connect(BtnProjdi, &QPushButton::clicked, this, [this] { ProjdiSel(); });
    PageChanged();
}

// The comparison has to come before the base call, which takes over the new value. Setting the
// same source again keeps the tree and its ticks.
void TFRotacePopisu::SetGDS(TGdsPoly* Value) {
    const bool other = Value != FGDS;
    TFVlozXXX_::SetGDS(Value);
    if (!other || !FObj)
        return;
    // Filling the tree would otherwise run the itemChanged handler; the count and the OK button
    // are reset by hand instead.
    const QSignalBlocker b(Model);
    Model->clear();
    nSelType = 0;
    for (const auto& [kind, feats] : rotace::Features(*FObj)) {
        auto* root = new QStandardItem(QString::fromStdString(
            platform::Format("%s (%d)", {RotKindCaptions[kind], int32_t(feats.size())})));
        root->setCheckable(true);
        root->setAutoTristate(true);
        root->setEditable(false);
        for (const rotace::TFeature& f : feats) {
            auto* it = new QStandardItem(QString::fromStdString(f.Name));
            it->setCheckable(true);
            it->setEditable(false);
            it->setData(f.IDF, Qt::UserRole);
            root->appendRow(it);
        }
        Model->appendRow(root);
    }
    VT->expandAll();
    VT->collapseAll();
    BtnOK->setEnabled(false);
}

// Reads the leaves alone, so a partly ticked group contributes just its ticked features.
std::set<uint16_t> TFRotacePopisu::Checked() const {
    std::set<uint16_t> s;
    for (int i = 0; i < Model->rowCount(); ++i) {
        const QStandardItem* root = Model->item(i);
        for (int k = 0; k < root->rowCount(); ++k)
            if (root->child(k)->checkState() == Qt::Checked)
                s.insert(uint16_t(root->child(k)->data(Qt::UserRole).toUInt()));
    }
    return s;
}

// The closing count also covers the case where no leaf changed state and no signal came.
void TFRotacePopisu::CheckAll(bool on) {
    for (int i = 0; i < Model->rowCount(); ++i) {
        QStandardItem* root = Model->item(i);
        for (int k = 0; k < root->rowCount(); ++k)
            root->child(k)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    nSelType = int32_t(Checked().size());
    BtnOK->setEnabled(nSelType > 0);
}

// The angle row lies outside the tab pages, so it has to be hidden by hand on the selection page.
void TFRotacePopisu::PageChanged() {
    const bool rot = Pages->currentIndex() == 0;
    BtnOK->setText(rot ? "Nastav rotaci" : "Vyber elementy");
    LabRotace->setVisible(rot);
    edRotace->setVisible(rot);
    SmerButtons->setVisible(rot);
    RefreshSel();
}

// Without a repository the count is 0. Disabling cbxJenVybrane does not clear its tick, which is
// why OkClick also asks whether it is enabled.
void TFRotacePopisu::RefreshSel() {
    const int32_t n = FObj ? FObj->SelObjCount() : 0;
    LabSel->setText(QString::fromStdString(platform::Format("%d vybráno", {n})));
    sbZrusSel->setEnabled(n > 0);
    BtnProjdi->setEnabled(n > 0);
    cbxJenVybrane->setEnabled(n > 0);
}

void TFRotacePopisu::ProjdiSel() {
    if (!FGDS)
        return;
    const uint32_t list = ZobrazSezElem(*FGDS);
    if (list != 0 && !SezElemList().Lines.empty())
        MessageBus().Send(list, GDM_SHOWELEMLIST);
}

// Setting angles closes the window; selecting leaves it open with a fresh count.
void TFRotacePopisu::OkClick() {
    if (!FObj || !FGDS)
        return;
    const std::set<uint16_t> idf = Checked();
    if (idf.empty())
        return;
    if (Pages->currentIndex() == 0) {
        rotace::TNastav v;
        v.Rota = FRota;
        v.Pricist = RbPricist->isChecked();
        v.JenVybrane = cbxJenVybrane->isEnabled() && cbxJenVybrane->isChecked();
        // Unreadable text counts as rotation 0, the value the box itself falls back to.
        if (CheckBox1->isChecked())
            v.JenRotace = ParseValue(edTestRot->text(), -399.9999, 399.9999).value_or(0) * RadZGonu;
        if (rotace::Nastav(*FObj, idf, v) > 0)
            MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
        close();
        return;
    }
    rotace::TVyber v;
    v.Rotace = ChBxRotace->isChecked();
    v.Stocene = RbStocene->isChecked();
    const bool abs = VelPages->currentIndex() == 1;
    if (abs)
        v.Velikost = rotace::TVyber::Absolutni;
    else if (ChBxVelikost->isChecked())
        v.Velikost = rotace::TVyber::Relativni;
    // checkedId() is -1 when no button is checked; max turns that into Rovno1.
    v.Rel = rotace::TVyber::TRel(std::max(0, RgVelikost->checkedId()));
    // An unticked box and a height outside 0 to 1310.7 both give nullopt, which Vyber reads as no
    // condition.
    auto box = [](QCheckBox* c, QLineEdit* e) {
        return c->isChecked() ? ParseValue(e->text(), 0, 1310.7) : std::nullopt;
    };
    v.Rovno = box(CbRovno, edRovno);
    v.VetsiRovno = box(CbVetsi, edVetsi);
    v.MensiRovno = box(CbMensi, edMensi);
    rotace::Vyber(*FObj, idf, v);
    RefreshSel();
}

void TFRotacePopisu::RotPopis(TEventRec& e) noexcept {
    RunToolEvent([&] {
        if (!FGDS || !FTxt->Smer.Running() || (FGDS->BRO() && FGDS->BRO()->KrStat.Contains(Kr_BlokujEdit)))
            return;
        double rot = 0;
        bool ended = false;
        // Both results are needed: a cancelled pick sets ended but returns false, and then FRota
        // and the box keep their old angle.
        if (FTxt->Smer.Event(*FGDS, e, rot, ended) && ended) {
            FRota = rot;
            edRotace->setText(QString::number(rot * GonyZRad, 'f', 4));
            MainPom().Set_Cursor(0);
        }
    });
}

// A hidden window leaves the message to the base class; FormShow reads the count again when it
// next appears.
void TFRotacePopisu::HandleMessage(platform::TMessage& m) {
    if (m.Msg == GDM_SELECTIONDONE && Showing()) {
        RefreshSel();
        return;
    }
    TFVlozXXX_::HandleMessage(m);
}

void TFRotacePopisu::FormShow() {
    PageChanged();
}

// No source is passed, so the pick drops its state and mark without setting a filter on the
// source.
void TFRotacePopisu::FormHide() {
    FTxt->Smer.Stop(nullptr);
}

// Command 232 is ended after the base class has handled the event, and only if the main object
// still exists.
void TFRotacePopisu::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    if (MainPomPtr())
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 0, int64_t{232});
}

} // namespace tarvo
