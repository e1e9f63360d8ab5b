/*
 * Collects the coordinate lists reachable through a drawing's broker and lets the user pick one
 * besides the drawing's own. JineSeznamy gathers the candidates and VyberDruhySeznam turns the
 * choice into an open number. A number is passed on instead of a pointer because a list can close
 * while the chooser is up; JinySeznam turns it back into a list when it is needed.
 */
#include "areas/qt/Vyb2Sez.h"

#include "display/DGBroker.h"
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/SeznamZdroje.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

std::vector<TJinySeznam> JineSeznamy(const TGdsPoly& g) {
    std::vector<TJinySeznam> l;
    const TXyzObj0* own = g.Repos() ? g.Repos()->XSezObj.get() : nullptr;
    const TGDBroker* b = g.BRO();
    for (size_t i = 0; b && i < b->GDS_L.size(); ++i) {
        TJinySeznam s{SeznamZdroje(b->GDS_L[i]), {}};
        if (s.List)
            s.Name = dynamic_cast<TGdsPoly*>(b->GDS_L[i])
                         ? platform::ChangeFileExt(b->GDS_L[i]->SourceName(), ".xyz")
                         : s.List->FileName();
        // Several layers may lead to one list, so it is compared by pointer with those already
        // taken. Without a repository own is null and shuts nothing out.
        if (s.List && s.List != own &&
            std::none_of(l.begin(), l.end(), [&s](const TJinySeznam& j) { return j.List == s.List; }))
            l.push_back(s);
    }
    return l;
}

TXyzObj0* JinySeznam(const TGdsPoly& g, uint64_t otevreni) {
    TXyzObj0* s = g.BRO() ? SeznamZdroje(ZdrojSeznamu(*g.BRO(), otevreni)) : nullptr;
    // The drawing's own list is refused here too, so its number gives null just as a closed one
    // does.
    return s && s != (g.Repos() ? g.Repos()->XSezObj.get() : nullptr) ? s : nullptr;
}

TFVyb2Sez::TFVyb2Sez(const std::vector<TJinySeznam>& seznamy, QWidget* parent) : QDialog(parent) {
    setObjectName("FVyb2Sez");
    setWindowTitle(QString::fromUtf8("Zvolte druhý seznam souřadnic"));
    auto* lay = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    for (const TJinySeznam& s : seznamy)
        ListBox1->addItem(QString::fromStdString(s.Name));
    ListBox1->setCurrentRow(0);
    lay->addWidget(ListBox1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);
}

int32_t TFVyb2Sez::Vybrany() const {
    return ListBox1->currentRow();
}

uint64_t VyberDruhySeznam(const TGdsPoly& g) {
    const std::vector<TJinySeznam> seznamy = JineSeznamy(g);
    if (seznamy.empty()) {
        // Without a bound dialog port no message appears, but the result is still 0.
        if (TWorkGdsDialogs* d = WorkGdsPorts().Dialogs)
            d->ShowMessage(NeniDalsiSeznam);
        return 0;
    }
    if (seznamy.size() == 1)
        return seznamy[0].List->Otevreni();
    // Taken before the loop: the lists (and g) may be gone when it returns.
    std::vector<uint64_t> cisla;
    for (const TJinySeznam& s : seznamy)
        cisla.push_back(s.List->Otevreni());
    TFVyb2Sez d(seznamy);
    // From here on only d and cisla are used. Row -1, meaning no selection, ends as 0 before it
    // could become an index; row 1 of three lists gives cisla[1].
    if (ExecDialog(d) != QDialog::Accepted || d.Vybrany() < 0 || size_t(d.Vybrany()) >= cisla.size())
        return 0;
    return cisla[size_t(d.Vybrany())];
}

} // namespace tarvo
