/*
 * Builds a modal check list of the catalogue's line features and writes the checked ones into the
 * topology record's bit set. The constructor fills the list, VybFeatStandIn runs the dialog, and
 * Apply is called there only after OK, so a cancel leaves both the record and the answer
 * untouched.
 */
#include "shell/app/FeatChooserStandIn.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "foundation/qt/QtLoops.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_Repos.h" // TDefTopoRec, sfFeat
#include "store/FeatQyd.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace tarvo {

TFeatChooserStandIn::TFeatChooserStandIn(const TFeatureQYD& catalogue, QWidget* parent)
    : QDialog(parent), FCat(catalogue) {
    setWindowTitle("Výběr objektů");
    setObjectName("FVybFeat1");
    auto* box = new QVBoxLayout(this);
    List = new QListWidget(this);
    const auto feats = catalogue.Features();
    for (size_t i = 0; i < feats.size(); ++i) {
        // Skipped features leave no row, so rows and catalogue places differ: with lines at places
        // 0 and 2 only, row 1 carries 2.
        if (feats[i].Typ != Fea_Line)
            continue;
        auto* it = new QListWidgetItem(QString::fromStdString(AnsiToUtf8(feats[i].Name.Str())), List);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        it->setData(Qt::UserRole, int(i)); // the feature's place in the catalogue
    }
    box->addWidget(List);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);
}

void TFeatChooserStandIn::Apply(TDefTopoRec& topo, TFeatChooserAnswer& answer) const {
    if (topo.EBits) {
        // Bits count from 1, so the set is one larger than the catalogue: with 3 features its size
        // is 4 and place 2 sets bit 3.
        topo.EBits->SetSize(int32_t(FCat.Features().size()) + 1);
        topo.EBits->DeselectAll();
        for (int r = 0; r < List->count(); ++r)
            if (List->item(r)->checkState() == Qt::Checked)
                topo.EBits->SetBit(List->item(r)->data(Qt::UserRole).toInt() + 1, true);
        // The low seven bits are replaced, the higher ones kept.
        topo.StatF = (topo.StatF & ~uint32_t(0x7F)) | sfDefined | sfFeat;
    }
    answer = {};
    answer.TypObjektu = 0;
}

bool VybFeatStandIn(TFeatureQYD& catalogue, TDefTopoRec& topo, TFeatChooserAnswer& answer) {
    TFeatChooserStandIn d(catalogue);
    if (ExecDialog(d) != QDialog::Accepted)
        return false;
    d.Apply(topo, answer);
    return true;
}

} // namespace tarvo
