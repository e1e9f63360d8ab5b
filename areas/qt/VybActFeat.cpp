/*
 * Shows the features of a drawing as a two-level tree of check boxes and passes the checked ones
 * to the rules in TVybActFeat. SetRepos has the rules build their groups, and Strom copies these
 * into tree items that carry the feature number and class as item data. Ok reads the same data
 * back from the tree and writes the result into the caller's topology record. VybActFeatDialog
 * runs the whole sequence and is what the store calls through its port.
 */
#include "areas/qt/VybActFeat.h"

#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"     // ExecDialog
#include "platform/IniFile.h"
#include "store/DWorkObj_Hooks.h" // ReposPorts

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr const char* AktFeatStorage = "FVybActFeat\\";
enum : int { AktRoleIdf = Qt::UserRole, AktRoleClass = Qt::UserRole + 1 };

} // namespace

TFVybActFeat::TFVybActFeat(QWidget* parent) : QDialog(parent) {
    setObjectName("FVybActFeat");
    setWindowTitle(QString::fromUtf8("Výběr objektů"));
    auto* box = new QVBoxLayout(this);
    VT = new QTreeWidget(this);
    VT->setHeaderHidden(true);
    box->addWidget(VT);
    CbxJenHranice = new QCheckBox("Jen hranice", this);
    CbxJenHranice->setChecked(true);
    box->addWidget(CbxJenHranice);
    auto* ramecek = new QHBoxLayout;
    ramecek->addWidget(new QLabel(QString::fromUtf8("Odsazení rámečku"), this));
    edRamecek = new QDoubleSpinBox(this);
    edRamecek->setDecimals(2);
    edRamecek->setRange(0.01, 100);
    edRamecek->setValue(0.05);
    ramecek->addWidget(edRamecek);
    box->addLayout(ramecek);
    LabMer = new QLabel(QString::fromUtf8("Měřítko<>1 : 1000  !!!"), this);
    LabMer->setToolTip(QString::fromUtf8("Velikost popisů a značek je posuzována k měřítku 1:1000"));
    LabMer->hide();
    box->addWidget(LabMer);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Ok(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The groups depend on this box, so a click rebuilds them and the tree with them. Boxes the
    // user had cleared come back checked.
    connect(CbxJenHranice, &QCheckBox::clicked, this, [this] {
        FRules.Build(CbxJenHranice->isChecked());
        Strom();
    });
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        // Only the position is restored here, not the window state.
        ReadFormPlacement(target, f, AktFeatStorage, {fpLocation});
    }
}

TFVybActFeat::~TFVybActFeat() = default;

// The order matters: the rules need the repository before LabMer is read and the groups are built,
// and Strom shows whatever groups the rules hold at that moment.
void TFVybActFeat::SetRepos(TAbstractRepos& r) {
    FRules.SetRepos(r);
    LabMer->setVisible(FRules.LabMer);
    FRules.Build(CbxJenHranice->isChecked());
    Strom();
}

// Every node checked, the tree collapsed.
void TFVybActFeat::Strom() {
    VT->clear();
    for (const TAktFeatGroup& g : FRules.Groups) {
        auto* group = new QTreeWidgetItem(VT, {QString::fromStdString(g.Text())});
        // With auto-tristate a group's box follows its children and a click on it sets them all.
        // One cleared feature of three makes the group partially checked.
        group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        group->setData(0, AktRoleClass, 1);
        for (const TAktFeatItem& i : g.Items) {
            auto* f = new QTreeWidgetItem(group, {QString::fromStdString(i.Name)});
            f->setFlags(f->flags() | Qt::ItemIsUserCheckable);
            f->setData(0, AktRoleIdf, int(i.Idf));
            f->setData(0, AktRoleClass, i.Class);
            f->setCheckState(0, Qt::Checked);
        }
        group->setCheckState(0, Qt::Checked);
    }
    VT->collapseAll();
}

void TFVybActFeat::Ok() {
    std::vector<TAktFeatItem> checked;
    for (int g = 0; g < VT->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = VT->topLevelItem(g);
        for (int k = 0; k < group->childCount(); ++k) {
            QTreeWidgetItem* f = group->child(k);
            // Groups are not asked, since their state only sums up the children. A feature has no
            // children, so it is either checked or not.
            if (f->checkState(0) == Qt::Checked)
                checked.push_back({f->text(0).toStdString(), uint16_t(f->data(0, AktRoleIdf).toInt()),
                                   f->data(0, AktRoleClass).toInt()});
        }
    }
    // Without a topology record nothing is written, yet the window still closes as accepted.
    if (FTopo)
        TVybActFeat::OK(checked, *FTopo);
    accept();
}

// OK and Cancel both hide the window, so the position is saved either way. Without an ini file
// name nothing is stored.
void TFVybActFeat::hideEvent(QHideEvent* e) {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, AktFeatStorage);
        f.UpdateFile();
    }
    QDialog::hideEvent(e);
}

namespace {

bool VybActFeatDialog(TAbstractRepos& r, uint16_t kinds, TDefTopoRec& topo, double& margin) {
    TFVybActFeat d;
    d.SetXSel(kinds);
    d.SetTopo(&topo);
    // Comes after SetXSel because it builds the groups and the tree at once, and nothing later in
    // this function rebuilds them.
    d.SetRepos(r);
    // The box keeps two decimals within 0.01 to 100: a margin of 0.054 shows as 0.05 and 0 as
    // 0.01. The caller's margin changes only after OK.
    d.edRamecek->setValue(margin);
    if (ExecDialog(d) != QDialog::Accepted)
        return false;
    margin = d.edRamecek->value();
    return true;
}

} // namespace

void BindVybActFeat() {
    ReposPorts().VybAktFeat = VybActFeatDialog;
}

} // namespace tarvo
