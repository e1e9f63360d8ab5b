/*
 * Runs the two windows that create and delete the labels of points, one for point numbers, which
 * can also list them, and one for heights. The common base builds grid rows 0 to 7, keeps the
 * chosen feature type and rotation, and turns the radio buttons and the fence into a TPopisFiltr.
 * The derived windows add rows from 8 on and gather the rest in Ok, which hands everything to the
 * functions that do the work on the repository. Showing the window, fence changes and selection
 * changes all lead to Refresh, which decides whether OK is available. Closing reports the
 * command's end to the main window.
 */
#include "tools/TvorPcb.h"

#include "display/DgElem.h" // TGdsComplexElem
#include "display/DGBroker.h"
#include "foundation/DStream_RecFile.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "tools/DimHdr.h"      // FontWindowChoice, HasFontWindow, MakeFeatureCurrent
#include "tools/ToolWidgets.h" // ParseValue, TClickFilter
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL, GDM_ENDCMD

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <numbers>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr uint32_t GDM_TVORREFRESH = 3104; // posted to itself: refresh the state

// Button ids run from 0 in the order of the texts, and the code below compares checkedId() with
// those numbers or casts them to enums. Reordering the texts changes what a choice does.
QButtonGroup* TvRadios(QWidget* parent, QGridLayout& g, int row, const char* title,
                     std::initializer_list<const char*> texts, int checked) {
    auto* box = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    int id = 0;
    for (const char* t : texts) {
        auto* b = new QRadioButton(t, box);
        b->setChecked(id == checked);
        group->addButton(b, id++);
        l->addWidget(b);
    }
    g.addWidget(box, row, 0, 1, 2);
    return group;
}

// The six characters allowed hold values such as "-12.50". The height window shortens the limit to
// one for its digit counts.
QLineEdit* TvBox(QWidget* parent, QGridLayout& g, int row, const char* label, const char* value) {
    auto* lab = new QLabel(label, parent);
    auto* e = new QLineEdit(value, parent);
    e->setMaxLength(6);
    lab->setBuddy(e);
    g.addWidget(lab, row, 0);
    g.addWidget(e, row, 1);
    return e;
}

// The fence belongs to the main window's data, so the pointer is borrowed. Null when there is no
// main data, no element or no active fence.
TGdsComplexElem* TvFence() {
    TMainPom* pom = MainPomPtr();
    TGdsComplexElem* f = pom ? pom->GlobComplexElem.get() : nullptr;
    return f && f->ActiveFence() ? f : nullptr;
}

} // namespace

// FCaption is still empty here, as the derived constructors set it later; the title is therefore
// written by PisCaption when the window is shown or a type is chosen.
TFTvorPopis::TFTvorPopis(int32_t helpContext, uint16_t cmd, TFeaTyp kind)
    : TFVlozXXX_(helpContext), FCmd(cmd), FKind(kind) {
    auto* root = new QVBoxLayout(this);
    Grid = new QGridLayout;
    root->addLayout(Grid);
    auto* labTyp = new QLabel("&Typ bodů", this);
    CbxTyp = new QComboBox(this);
    labTyp->setBuddy(CbxTyp);
    Grid->addWidget(labTyp, 0, 0);
    Grid->addWidget(CbxTyp, 0, 1);
    CbxOhrada = new QCheckBox("V &ohradě", this);
    CbxOhrada->setEnabled(false);
    Grid->addWidget(CbxOhrada, 1, 0, 1, 2);
    RgPro = TvRadios(this, *Grid, 2, "Pro body", {"&S kresbou", "&Bez kresby", "&Všechny"}, 0);
    // Starts at the marked points (id 1), so OK stays unavailable until some are marked. The
    // height window switches this to all points.
    RgVybrane = TvRadios(this, *Grid, 3, "Vybrané", {"&Všechny", "&Označené"}, 1);
    BtnOznac = new QPushButton("O&znač body", this);
    BtnFont = new QPushButton("&Font", this);
    BtnFont->setEnabled(HasFontWindow());
    Grid->addWidget(BtnOznac, 4, 0);
    Grid->addWidget(BtnFont, 4, 1);
    edVert = TvBox(this, *Grid, 5, "&Vert.posun", "-0.50");
    edHoriz = TvBox(this, *Grid, 6, "&Horiz.posun", "-0.70");
    LabRot = new QLabel("&Stočení", this);
    LabRot->setToolTip("Výchzí stočení PČB");
    edRotace = new QLineEdit("0.0000", this);
    edRotace->setMaxLength(9);
    LabRot->setBuddy(edRotace);
    Grid->addWidget(LabRot, 7, 0);
    Grid->addWidget(edRotace, 7, 1);
    auto* buttons = new QHBoxLayout;
    BtnOK = new QPushButton("OK", this);
    BtnStorno = new QPushButton("Storno", this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnStorno);
    root->addLayout(buttons);
    Hint = new QLabel(this);
    root->addWidget(Hint);

    connect(CbxTyp, &QComboBox::currentIndexChanged, this, [this] { TypChosen(); });
    // idClicked reports the user's clicks and not setChecked, so a default set in code does not
    // run Refresh.
    connect(RgVybrane, &QButtonGroup::idClicked, this, [this] { Refresh(); });
    connect(BtnOznac, &QPushButton::clicked, this, [this] {
        if (FObj && FObj->XSezObj)
            FObj->XSezObj->CreateSelVyb(this);
    });
    connect(BtnFont, &QPushButton::clicked, this, [this] {
        if (FObj)
            FontWindowChoice(FObj->DefLyxParMX.aTxtPar);
    });
    // Fires when the typing ends, not at each key. Text that is no number within the range sets
    // both the field and FRota to 0, so the two agree; "100" gives a right angle in radians.
    connect(edRotace, &QLineEdit::editingFinished, this, [this] {
        const std::optional<double> g = ParseValue(edRotace->text(), -399.9999, 399.9999);
        if (!g)
            edRotace->setText("0.0000");
        FRota = g ? *g * RadZGonu : 0;
    });
    // The filter is owned by the label. Clicking the label takes the angle from the drawing
    // instead of the keyboard.
    new TClickFilter(*LabRot, [this] {
        TDPoint p;
        if (MainPomPtr() && MainPom().ZadejSmDel(p, false)) {
            // The picked angle in p.Y is turned round and shifted: for p.Y = pi the result is
            // pi/2, shown as 100.0000. FRota is set directly because setText does not fire
            // editingFinished; it also keeps the digits that the text rounds away.
            FRota = NormAngle(3 * std::numbers::pi / 2 - p.Y);
            edRotace->setText(QString::number(FRota * GonyZRad, 'f', 4));
        }
    });
    connect(BtnOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(BtnStorno, &QPushButton::clicked, this, [this] { close(); });
}

void TFTvorPopis::SetGDS(TGdsPoly* Value) {
    // Compared before the base method runs, since that may already replace FGDS. Being handed the
    // same drawing again keeps the chosen type.
    const bool other = Value != FGDS;
    TFVlozXXX_::SetGDS(Value);
    if (!other || !FObj)
        return;
    {
        // Clearing and filling would change the current index and run TypChosen on a half-filled
        // list. The blocker ends with this block, before the index is chosen.
        const QSignalBlocker b(CbxTyp);
        CbxTyp->clear();
        if (FObj->LFeaM) {
            TFeatNameList names;
            FObj->LFeaM->ToStrList(FKind, {}, &names, true);
            for (const auto& [name, idf] : names)
                CbxTyp->addItem(QString::fromStdString(name), uint(idf));
        }
    }
    // Number labels start at the third type, or at the last one when there are fewer: with 5 types
    // the index is 2, with 2 types it is 1. Height labels start at 0.
    if (CbxTyp->count() > 0)
        CbxTyp->setCurrentIndex(std::min(FKind == Fea_Pcb ? 2 : 0, CbxTyp->count() - 1));
    // Called directly because setCurrentIndex sends no signal when the index was already current,
    // as index 0 is after filling. It also brings the title up to date when the list is empty.
    TypChosen();
}

void TFTvorPopis::TypChosen() {
    if (FObj && CbxTyp->currentIndex() >= 0) {
        // The item data holds the feature number that SetGDS stored with the name. An empty combo
        // box has index -1 and is stopped by the test above.
        const uint16_t idf = uint16_t(CbxTyp->currentData().toUInt());
        FActIDF = idf;
        if (FObj->JeFeat && MakeFeatureCurrent(*FObj, idf)) {
            // The same record that the Font button hands to FontWindowChoice, so a choice of type
            // and a choice of font work on the same text parameters.
            TGdsTxParam& t = FObj->DefLyxParMX.aTxtPar;
            FObj->GetTxtPar(idf, t);
        }
    }
    PisCaption();
}

void TFTvorPopis::PisCaption() {
    // The level is that of the current feature, hence the call after MakeFeatureCurrent. Without a
    // feature the title shows Hl=0.
    const int lvl = FObj && FObj->ActFeat ? FObj->ActFeat->ELVL() : 0;
    setWindowTitle(QString::fromStdString(platform::Format("%s  Hl=%d", {FCaption, lvl})));
}

TPopisFiltr TFTvorPopis::Filtr() const {
    TPopisFiltr f;
    // The cast relies on TPro having the order of the radio buttons. checkedId() is -1 when
    // nothing is checked, which max turns into the first choice.
    f.Pro = TPopisFiltr::TPro(std::max(0, RgPro->checkedId()));
    f.Oznacene = RgVybrane->checkedId() == 1;
    // Refresh disables the box without clearing its tick, so both states must be tested. The fence
    // is fetched anew, as it may have changed since the last Refresh.
    if (CbxOhrada->isEnabled() && CbxOhrada->isChecked())
        if (TGdsComplexElem* fence = TvFence())
            f.VOhrade = [fence](const TDPoint& p) {
                int32_t typ = 0;
                return fence->In_Fence(p, typ);
            };
    return f;
}

void TFTvorPopis::Refresh() {
    if (TGdsComplexElem* f = TvFence()) {
        CbxOhrada->setEnabled(true);
        // The first part of the fence tells its shape: a rectangle is called a window in the
        // label, anything else a fence.
        const TEntita* part = f->GetElDataPel(0);
        CbxOhrada->setText(part && part->eh.EntTyp == et_RectTR ? "V &okně" : "V &ohradě");
    } else {
        CbxOhrada->setEnabled(false);
    }
    const bool oznacene = RgVybrane->checkedId() == 1;
    BtnOznac->setEnabled(oznacene);
    const int32_t sel = FObj && FObj->XSezObj ? FObj->XSezObj->SelCount() : 0;
    // Working on all points needs no selection; working on marked ones needs at least one. With
    // "Označené" and 0 marked points OK is disabled.
    BtnOK->setEnabled(!oznacene || sel > 0);
    Hint->setText(oznacene ? QString::fromStdString(platform::Format("Označeno %d bodů", {sel})) : QString());
}

void TFTvorPopis::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    // Handled without asking Showing(), since FormShow posts it while the window is being shown.
    // The notices below can reach a hidden window and are ignored then; the next FormShow
    // refreshes anyway.
    case GDM_TVORREFRESH:
        Refresh();
        return;
    case GDM_FENCESET:
    case GDM_FENCECHANGED:
    case GDM_SEZSELCOUNT:
        if (Showing())
            Refresh();
        return;
    default:
        // Everything else belongs to the base window; the messages above are not passed on to it.
        TFVlozXXX_::HandleMessage(m);
    }
}

void TFTvorPopis::FormShow() {
    PisCaption();
    // Posted rather than called, so that the refresh runs after the showing has finished.
    MessageBus().Post(Receiver(), GDM_TVORREFRESH);
}

void TFTvorPopis::closeEvent(QCloseEvent* e) {
    TFVlozXXX_::closeEvent(e);
    // Sent for every way of closing, Storno included, with the command number so that the main
    // window knows which command ended. Skipped when the main data no longer exists.
    if (MainPomPtr())
        MessageBus().Post(MessageBus().MainWindow(), GDM_ENDCMD, 0, int64_t{FCmd});
}

// The rows from 8 on continue the base's grid; a row added to the base would collide with them. 92
// is the command number reported back at closing.
TFTvorPCB::TFTvorPCB() : TFTvorPopis(743, 92, Fea_Pcb) {
    setObjectName("FTvorPCB");
    FCaption = "Popis čísel bodů";
    RgAkce = TvRadios(this, *Grid, 8, "PČB", {"&Založit", "&Smazat", "&Vypsat"}, 0);
    auto* labPre = new QLabel("&Předpona", this);
    edPre = new QLineEdit(this);
    edPre->setMaxLength(2);
    labPre->setBuddy(edPre);
    Grid->addWidget(labPre, 9, 0);
    Grid->addWidget(edPre, 9, 1);
    Grid->addWidget(new QLabel("Vzhled popisu", this), 10, 0);
    CbxVzhled = new QComboBox(this);
    CbxVzhled->addItems({"pouze číslo", "náčrt+číslo", "celé číslo"});
    Grid->addWidget(CbxVzhled, 10, 1);
    CbxJenPoloha = new QCheckBox("Tisk jen poloha ", this);
    CbxZrusene = new QCheckBox("Vložit jako zrušené", this);
    CbxAktZpmz = new QCheckBox("U akt.ZPMZ jen číslo", this);
    CbxVsechnyTypy = new QCheckBox("Všechny typy PČB", this);
    Grid->addWidget(CbxJenPoloha, 11, 0, 1, 2);
    Grid->addWidget(CbxZrusene, 12, 0, 1, 2);
    Grid->addWidget(CbxAktZpmz, 13, 0, 1, 2);
    Grid->addWidget(CbxVsechnyTypy, 14, 0, 1, 2);
    GbObsah = new QGroupBox("Volitelný obsah výpisu", this);
    auto* obsah = new QGridLayout(GbObsah);
    CbxVyska = new QCheckBox("Výška", GbObsah);
    CbxVyska0 = new QCheckBox("=0.00", GbObsah);
    CbxKK = new QCheckBox("KK", GbObsah);
    CbxPozn = new QCheckBox("Poznámka", GbObsah);
    CbxGP = new QCheckBox("GP", GbObsah);
    CbxXls = new QCheckBox("XLS", GbObsah);
    CbxXls->setChecked(true);
    CbxOddel = new QComboBox(GbObsah);
    CbxOddel->addItems({".", ","});
    obsah->addWidget(CbxVyska, 0, 0);
    obsah->addWidget(CbxVyska0, 0, 1);
    obsah->addWidget(CbxKK, 1, 0);
    obsah->addWidget(CbxPozn, 1, 1);
    obsah->addWidget(CbxGP, 2, 0);
    obsah->addWidget(CbxOddel, 2, 1);
    obsah->addWidget(CbxXls, 3, 0);
    Grid->addWidget(GbObsah, 15, 0, 1, 2);
    RgBody = TvRadios(this, *Grid, 16, "Vypsat body", {"Platné", "Zrušené", "Všechny"}, 0);
    connect(RgAkce, &QButtonGroup::idClicked, this, [this] { PageChanged(); });
    connect(CbxVyska, &QCheckBox::toggled, CbxVyska0, &QWidget::setVisible);
    // toggled comes just on a change, so the initial state, with the height unticked, has to be
    // set by hand.
    CbxVyska0->hide();
    // No click has come yet, so the first page is set up here. This must stay last, as PageChanged
    // touches the controls created above.
    PageChanged();
}

void TFTvorPCB::SetGDS(TGdsPoly* Value) {
    TFTvorPopis::SetGDS(Value);
    // Evaluated at every call, not just for a new drawing. Both boxes depend on it, and the XLS
    // box also on an export function being set in the ports.
    const bool dlouha = FObj && FObj->FRepXY_2 > ss_qyd;
    CbxJenPoloha->setVisible(dlouha);
    CbxXls->setVisible(dlouha && TvorPcbPorts().TiskXls);
}

// The ids of RgAkce are 0 create, 1 delete and 2 list. The settings of a label's look are open on
// page 0, the contents of the listing on page 2; for deleting, just the common filter remains.
void TFTvorPCB::PageChanged() {
    const int page = RgAkce->checkedId();
    BtnFont->setVisible(page == 0);
    for (QWidget* w : std::initializer_list<QWidget*>{edVert, edHoriz, edPre, CbxVzhled, CbxZrusene, CbxAktZpmz})
        w->setEnabled(page == 0);
    CbxZrusene->setVisible(page == 0);
    CbxAktZpmz->setVisible(page == 0);
    CbxVsechnyTypy->setVisible(page == 2);
    GbObsah->setVisible(page == 2);
    for (QAbstractButton* b : RgBody->buttons())
        b->parentWidget()->setVisible(page == 2);
}

void TFTvorPCB::Ok() {
    if (!FObj || !FObj->XSezObj)
        return;
    TAbstractRepos& r = *FObj;
    const int page = RgAkce->checkedId();
    // Creating or deleting for the whole list asks first; listing does not, as it leaves the
    // labels alone. Any answer but Yes ends here with nothing done.
    if (page < 2 && RgVybrane->checkedId() == 0 &&
        ShellDialogs().MessageDlg(this, page == 0 ? "Založení PČB" : "Rušení PČB",
                                  "Funkce použije všechny body seznamu souřadnic !\rChcete ji opravdu spustit ?",
                                  TMsgDlgType::mtWarning, mbYes | mbNo) != mrYes)
        return;
    int32_t n = 0;
    if (page == 0) {
        TPcbZaloz v;
        v.F = Filtr();
        // Text that is no number from -99 to 99 counts as no offset: "-0,5" gives -0.5, "120"
        // gives 0.
        v.VertMm = ParseValue(edVert->text(), -99, 99).value_or(0);
        v.HorizMm = ParseValue(edHoriz->text(), -99, 99).value_or(0);
        v.Rota = FRota;
        v.Pre = edPre->text().toStdString();
        v.Vzhled = uint8_t(std::max(0, CbxVzhled->currentIndex()));
        // isHidden() tells whether this box itself was hidden by SetGDS. A tick left in a hidden
        // box must not count.
        v.TiskJenPoloha = !CbxJenPoloha->isHidden() && CbxJenPoloha->isChecked();
        v.Zrusene = CbxZrusene->isChecked();
        v.AktZpmzJenCislo = CbxAktZpmz->isChecked();
        n = ZalozPcb(r, v);
        Hint->setText(QString::fromStdString(platform::Format("Vloženo %d popisů", {n})));
    } else if (page == 1) {
        n = SmazPcb(r, Filtr());
        Hint->setText(QString::fromStdString(platform::Format("Zrušeno %d popisů", {n})));
    } else {
        TPcbVypis v;
        v.F = Filtr();
        v.Body = TPcbVypis::TBody(std::max(0, RgBody->checkedId()));
        v.VsechnyTypy = CbxVsechnyTypy->isChecked();
        v.GP = CbxGP->isChecked();
        v.Vyska = CbxVyska->isChecked();
        v.Vyska0 = CbxVyska0->isChecked();
        v.KK = CbxKK->isChecked();
        v.Poznamka = CbxPozn->isChecked();
        v.Oddelovac = CbxOddel->currentIndex() == 1 ? ',' : '.';
        // Both outputs read these collected records, and their number goes into the hint, so they
        // are kept until the branch ends.
        const std::unique_ptr<TFile_Rec> zaznamy = PcbZaznamy(r, v);
        // The XLS box is ticked from the start, so its being hidden has to be tested. In that
        // case, or without the export function, the listing goes line by line to the program's
        // print output.
        if (!CbxXls->isHidden() && CbxXls->isChecked() && TvorPcbPorts().TiskXls) {
            TvorPcbPorts().TiskXls(*FObj->XSezObj, *zaznamy, v.GP, v.Poznamka);
        } else {
            TMainPom& pom = MainPom();
            pom.PrnStart("Popis čísel bodů");
            VypisPcb(r, *zaznamy, v, [&pom](const std::string& s) { pom.AddPrn(1, s); });
        }
        Hint->setText(QString::fromStdString(platform::Format("Vypsáno %d popisů", {zaznamy->NumRec()})));
        // Listing changes no labels, so it leaves before the redraw.
        return;
    }
    // A redraw is asked for when at least one label was made or deleted.
    if (n > 0)
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

TFTvorPVB::TFTvorPVB() : TFTvorPopis(748, 162, Fea_Pvb) {
    setObjectName("FTvorPVB");
    FCaption = "Popis výšek bodů";
    // Unlike number labels, heights start with all points, so OK is available without marking any.
    RgVybrane->button(0)->setChecked(true);
    CbxOhrada->setText("&V ohradě");
    edVert->setText("-0.70");
    edHoriz->setText("-0.50");
    RgAkce = TvRadios(this, *Grid, 8, "PVB", {"&Založit", "&Smazat"}, 0);
    edMetry = TvBox(this, *Grid, 9, "&Metry", "0");
    edMetry->setMaxLength(1);
    edMetry->setToolTip("Počet číslic před tečkou (0 dle výšky)");
    edDesetiny = TvBox(this, *Grid, 10, "&Desetiny", "2");
    edDesetiny->setMaxLength(1);
    edDesetiny->setToolTip("Počet číslic za tečkou");
    CbxVyska0 = new QCheckBox("Výška=&0", this);
    CbxVyska0->setToolTip("Popsat i body s nulovou výškou");
    CbxTecka = new QCheckBox("&Pozice tečky =poloha bodu", this);
    CbxTecka->setChecked(true);
    Grid->addWidget(CbxVyska0, 11, 0, 1, 2);
    Grid->addWidget(CbxTecka, 12, 0, 1, 2);
    connect(RgAkce, &QButtonGroup::idClicked, this, [this] { Offsets(); });
    connect(CbxTecka, &QCheckBox::toggled, this, [this] { Offsets(); });
    // Sets the first state: the dot placement is ticked, so both offset fields start disabled.
    Offsets();
}

void TFTvorPVB::SetGDS(TGdsPoly* Value) {
    const bool other = Value != FGDS;
    TFTvorPopis::SetGDS(Value);
    // Taken from the drawing when it changes, so digits typed since then survive a repeated call.
    // The limits keep the number to the single character the field allows: 12 becomes 9.
    if (other && FObj)
        edDesetiny->setText(QString::number(std::clamp(FObj->DesMist, 0, 9)));
}

// The offsets count only for labels placed beside their point.
void TFTvorPVB::Offsets() {
    // With creating chosen and the dot option off, the fields open; ticking the option or choosing
    // to delete closes them again.
    const bool on = RgAkce->checkedId() == 0 && !CbxTecka->isChecked();
    edVert->setEnabled(on);
    edHoriz->setEnabled(on);
}

void TFTvorPVB::Ok() {
    if (!FObj || !FObj->XSezObj)
        return;
    TAbstractRepos& r = *FObj;
    int32_t n = 0;
    if (RgAkce->checkedId() == 0) {
        // The offsets are read even while their fields are disabled; TeckaNaBode goes along to
        // tell which placement was chosen.
        TPvbZaloz v;
        v.F = Filtr();
        v.VertMm = ParseValue(edVert->text(), -99, 99).value_or(0);
        v.HorizMm = ParseValue(edHoriz->text(), -99, 99).value_or(0);
        v.Rota = FRota;
        // An empty field falls back to the default of its own: 0 for the digits before the dot,
        // meaning as many as the height needs, and 2 for those after it.
        v.Metry = int32_t(ParseValue(edMetry->text(), 0, 9).value_or(0));
        v.Desetiny = int32_t(ParseValue(edDesetiny->text(), 0, 9).value_or(2));
        v.Vyska0 = CbxVyska0->isChecked();
        v.TeckaNaBode = CbxTecka->isChecked();
        n = ZalozPvb(r, v);
        Hint->setText(QString::fromStdString(platform::Format("Vloženo %d popisů", {n})));
    } else {
        n = SmazPvb(r, Filtr());
        Hint->setText(QString::fromStdString(platform::Format("Zrušeno %d popisů", {n})));
    }
    if (n > 0)
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

} // namespace tarvo
