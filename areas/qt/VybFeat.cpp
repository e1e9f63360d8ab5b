/*
 * Offers line features on three tabs and turns the state of the window into a TVybFeatBoxes for
 * the rules in TVybFeat. SetFeaM gives the rules the catalogue and fills the two list tabs from
 * them. On OK, Boxes takes a snapshot of the controls and the rules write the topology record from
 * it. VybFeatDialog then reads the remaining answers from the closed but still living window, so
 * the rules must have run before accept.
 */
#include "areas/qt/VybFeat.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/IniFile.h"
#include "store/DWorkObj_Hooks.h" // ReposPorts, TFeatChooserAnswer

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

namespace tarvo {

namespace {

constexpr const char* Storage = "LyxFeat_KM\\";

QCheckBox* Box(const char* caption, const char* name, QWidget* parent) {
    auto* b = new QCheckBox(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}

// Clearing first lets SetFeaM be called again without doubling the rows. Each row keeps its
// feature number under UserRole, where Boxes finds it; the text is only for display.
QListWidget* CheckList(const std::vector<TVybFeatItem>& items, QListWidget* list) {
    list->clear();
    for (const TVybFeatItem& it : items) {
        auto* row = new QListWidgetItem(QString::fromStdString(it.Text), list);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
        row->setData(Qt::UserRole, int(it.Idf));
    }
    return list;
}

} // namespace

TFVybFeat1::TFVybFeat1(QWidget* parent) : QDialog(parent) {
    setObjectName("FVybFeat1");
    setWindowTitle(QString::fromUtf8("Výběr objektů"));
    auto* box = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    box->addWidget(Pages);

    auto* kn = new QWidget(Pages);
    auto* knGrid = new QGridLayout(kn);
    auto* typ = new QGroupBox(QString::fromUtf8("Typ objektu"), kn);
    auto* typBox = new QVBoxLayout(typ);
    const char* typy[] = {"&Parcely", "&Nový stav", "&Starý stav", "&Díly ", "&Starý nezpřesněný"};
    // The position in typy becomes the number TypIndex returns, so a caption moved here changes
    // the meaning of the answer. Both arrays hold five entries.
    for (size_t i = 0; i < rgTyp.size(); ++i) {
        rgTyp[i] = new QRadioButton(QString::fromUtf8(typy[i]), typ);
        typBox->addWidget(rgTyp[i]);
    }
    // The buttons share one parent and exclude each other, so with the first one set there is a
    // choice from the start.
    rgTyp[0]->setChecked(true);
    knGrid->addWidget(typ, 0, 0, 2, 1);

    auto* hranice = new QGroupBox(QString::fromUtf8("Hranice KN"), kn);
    auto* hrBox = new QGridLayout(hranice);
    CbxKnVse = Box("", "CbxKnVse", hranice);
    CbxKnVse->setToolTip(QString::fromUtf8("Všechny hranice KN"));
    CbxKnVse->setChecked(true);
    hrBox->addWidget(CbxKnVse, 0, 0);
    CbxStat = Box("&Stát", "CbxStat", hranice);
    CbxKraj = Box("&Kraj", "CbxKraj", hranice);
    CbxOkres = Box("&Okres", "CbxOkres", hranice);
    CbxObec = Box("Ob&ec", "CbxObec", hranice);
    CbxKu = Box("&Kat.úz.", "CbxKu", hranice);
    CbxParc = Box("&Parcela", "CbxParc", hranice);
    int row = 1;
    // CbxKnVse was checked before its signal was connected, so the state it stands for, all six
    // checked and locked, is set by hand here.
    for (QCheckBox* b : {CbxStat, CbxKraj, CbxOkres, CbxObec, CbxKu, CbxParc}) {
        b->setChecked(true);
        b->setEnabled(false);
        hrBox->addWidget(b, row++, 0);
    }
    // Switching it on checks and locks the six boxes; switching it off only unlocks them and
    // leaves them checked. A cleared CbxParc is therefore checked again after CbxKnVse goes on.
    connect(CbxKnVse, &QCheckBox::toggled, this, [this](bool all) {
        for (QCheckBox* b : {CbxStat, CbxKraj, CbxOkres, CbxObec, CbxKu, CbxParc}) {
            if (all)
                b->setChecked(true);
            b->setEnabled(!all);
        }
    });
    knGrid->addWidget(hranice, 0, 1, 2, 1);

    CbxZjed = Box("&Zjed.parc", "CbxZjed", kn);
    CbxVnitro = Box("&Vnitř.kresba", "CbxVnitro", kn);
    CbxPomocna3 = Box("Pomocná &3", "CbxPomocna3", kn);
    knGrid->addWidget(CbxZjed, 2, 0);
    knGrid->addWidget(CbxVnitro, 3, 0);
    knGrid->addWidget(CbxPomocna3, 4, 0);

    auto* dv = new QGroupBox(QString::fromUtf8("Další vlastnost"), kn);
    auto* dvBox = new QVBoxLayout(dv);
    const char* dvy[] = {"&Budova", "Bo&nita", "O&chr.pásmo", "Chrán.úze&mí", "B&řemeno"};
    for (size_t i = 0; i < CBxDv.size(); ++i) {
        CBxDv[i] = Box(dvy[i], "", dv);
        CBxDv[i]->setObjectName(QString("CBxDv_%1").arg(i));
        dvBox->addWidget(CBxDv[i]);
    }
    knGrid->addWidget(dv, 2, 1, 3, 1);
    CBxBonity = Box("Bonity", "CBxBonity", kn);
    knGrid->addWidget(CBxBonity, 5, 0);
    Pages->addTab(kn, QString::fromUtf8("KN"));

    ListBremena = new QListWidget(Pages);
    ListBremena->setObjectName("ListBremena");
    Pages->addTab(ListBremena, QString::fromUtf8("Břemena"));
    ListDalsi = new QListWidget(Pages);
    ListDalsi->setObjectName("ListDalsi");
    Pages->addTab(ListDalsi, QString::fromUtf8("Jiná kresba"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), Storage, {fpState, fpLocation});
    }
}

TFVybFeat1::~TFVybFeat1() = default;

void TFVybFeat1::SetFeaM(TFeatureQYD* catalogue) {
    FRules.SetFeaM(catalogue);
    // The rules must have the catalogue first, since both lists are derived from it.
    CheckList(FRules.ListBremena(), ListBremena);
    CheckList(FRules.ListDalsi(), ListDalsi);
    Pages->setCurrentIndex(0);
}

int32_t TFVybFeat1::TypIndex() const {
    for (size_t i = 0; i < rgTyp.size(); ++i)
        if (rgTyp[i]->isChecked())
            return int32_t(i);
    return 0;
}

TVybFeatBoxes TFVybFeat1::Boxes() const {
    TVybFeatBoxes b;
    // The tab index is cast straight to TVybFeatPage, so the tabs must be added in the order of
    // its values. The clamp turns -1, a tab widget without a current page, into 0.
    b.Page = TVybFeatPage(std::clamp(Pages->currentIndex(), 0, 2));
    b.Typ = TypIndex();
    // The order fixes which box goes to which place in b.Hranice, and hr needs at least as many
    // entries as that array. CbxKnVse is left out because it acts through the six boxes it checks.
    const QCheckBox* hr[] = {CbxStat, CbxKraj, CbxOkres, CbxObec, CbxKu, CbxParc, CbxZjed, CbxVnitro};
    for (size_t i = 0; i < b.Hranice.size(); ++i)
        b.Hranice[i] = hr[i]->isChecked();
    b.Pomocna3 = CbxPomocna3->isChecked();
    for (size_t i = 0; i < b.Dv.size(); ++i)
        b.Dv[i] = CBxDv[i]->isChecked();
    b.Bonity = CBxBonity->isChecked();
    // Only the list of the current tab counts: ticks left on the other one are ignored, and on the
    // KN tab Checked stays empty. Ticked rows holding 11 and 15 give {11, 15} in list order.
    if (const QListWidget* list = b.Page == vfBremena ? ListBremena : b.Page == vfDalsi ? ListDalsi : nullptr)
        for (int r = 0; r < list->count(); ++r)
            if (list->item(r)->checkState() == Qt::Checked)
                b.Checked.push_back(uint16_t(list->item(r)->data(Qt::UserRole).toInt()));
    return b;
}

void TFVybFeat1::Ok() {
    // Without a topology record the rules are not run, but the window still closes as accepted.
    if (FTopo)
        FRules.OK(Boxes(), *FTopo);
    accept();
}

// Both flags and the tab start afresh at each showing, so nothing from an earlier use of the same
// window reaches the answer.
void TFVybFeat1::showEvent(QShowEvent* e) {
    FRules.JeBon = false;
    FRules.JeZabStavba = false;
    Pages->setCurrentIndex(0);
    QDialog::showEvent(e);
}

void TFVybFeat1::hideEvent(QHideEvent* e) {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, Storage);
        f.UpdateFile();
    }
    QDialog::hideEvent(e);
}

namespace {

bool VybFeatDialog(TFeatureQYD& catalogue, TDefTopoRec& topo, TFeatChooserAnswer& answer) {
    TFVybFeat1 d;
    d.SetFeaM(&catalogue);
    d.SetTopo(&topo);
    // On Cancel neither topo nor answer has been touched, because the record is written only in Ok
    // and the answer only below.
    if (ExecDialog(d) != QDialog::Accepted)
        return false;
    answer.JeBon = d.Rules().JeBon;
    answer.JeZabStavba = d.Rules().JeZabStavba;
    // A number from 0 to 4, the place of the chosen button in rgTyp.
    answer.TypObjektu = d.TypIndex();
    answer.Zjed = d.CbxZjed->isChecked();
    return true;
}

} // namespace

void BindVybFeat() {
    ReposPorts().VybFeat = VybFeatDialog;
}

} // namespace tarvo
