/*
 * Gathers the features used by a drawing's elements, offers them as a checkable tree grouped by
 * kind, and turns the checks back into a bit set. UsedFeatures returns its list sorted by kind,
 * and FillFeaTree depends on that order to make one root per kind. Each leaf carries its feature
 * number under FeaIdfRole, which is what CheckedFeatures reads, so it expects a tree filled here.
 */
#include "appearance/qt/SelVGdsFea.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <QTreeWidget>

#include <algorithm>
#include <set>

namespace tarvo {

namespace {

constexpr uint16_t efFeaSkip = 0x8000; // an element not drawn
constexpr int FeaIdfRole = Qt::UserRole;

// Indexed by the low seven bits of a feature's Typ, so the order must not change: Typ 0x83 gives
// 3, "Plochy".
const char* const FeaKindNames[] = {"Neznamý", "Značky", "Línie", "Plochy", "Centroidy", "Texty",    "Kóty",
                                 "Pčb",     "Výplně", "Ploty", "Pvb",    "Srafy",     "NaznacMer"};
constexpr int FeaKindCount = int(std::size(FeaKindNames));

} // namespace

std::vector<TUsedFeature> UsedFeatures(TAbstractRepos& r) {
    std::set<uint16_t> idfs;
    r.StartObjekty(NoLimits(), true, r.wSt);
    while (r.NextObjektRO(r.wSt))
        if (const TElemObj& el = *r.wSt.ActObj; !(el.eh().EFlag & efFeaSkip))
            idfs.insert(el.IdfEl());
    std::vector<TUsedFeature> out;
    TFeatureRec f;
    for (uint16_t idf : idfs) {
        // Number 0 has no lookup of its own: its kind comes from NulFeat, or is 0 without a
        // feature list or with a kind beyond the names.
        if (idf == 0) {
            const uint8_t kind = r.LFeaM ? uint8_t(r.LFeaM->NulFeat.Typ & 0x7F) : 0;
            // A number that GetFeat does not find, or whose kind has no name, gets no entry and so
            // cannot be checked in the tree.
            out.push_back({kind < FeaKindCount ? kind : uint8_t(0), 0, "Bez FID"});
        } else if (r.LFeaM && r.LFeaM->GetFeat(idf, f) && (f.Typ & 0x7F) < FeaKindCount) {
            out.push_back({uint8_t(f.Typ & 0x7F), idf, AnsiToUtf8(f.Name.Str())});
        }
    }
    // Names compare as UTF-8 bytes, so "Č" sorts after "Z".
    std::sort(out.begin(), out.end(), [](const TUsedFeature& a, const TUsedFeature& b) {
        return a.Kind != b.Kind ? a.Kind < b.Kind : a.Name < b.Name;
    });
    return out;
}

std::string FeaKindCaption(int kind, int count) {
    return platform::Format("%s (%d)", {std::string(kind >= 0 && kind < FeaKindCount ? FeaKindNames[kind] : ""),
                                        int32_t(count)});
}

void FillFeaTree(QTreeWidget& tree, const std::vector<TUsedFeature>& features) {
    tree.clear();
    for (size_t i = 0; i < features.size();) {
        const uint8_t kind = features[i].Kind;
        size_t end = i;
        // Finds the end of the run of one kind: kinds 1, 1, 3 give the roots "Značky (2)" and
        // "Plochy (1)".
        while (end < features.size() && features[end].Kind == kind)
            ++end;
        auto* root = new QTreeWidgetItem(&tree, {QString::fromStdString(FeaKindCaption(kind, int(end - i)))});
        // With auto-tristate the root's check follows its children, and checking the root checks
        // them all.
        root->setFlags(root->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        for (; i < end; ++i) {
            auto* it = new QTreeWidgetItem(root, {QString::fromStdString(features[i].Name)});
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setData(0, FeaIdfRole, int(features[i].Idf));
            it->setCheckState(0, Qt::Checked);
        }
    }
}

std::unique_ptr<TEBits> CheckedFeatures(const QTreeWidget& tree) {
    auto bits = std::make_unique<TEBits>();
    bits->SetSize(1); // a set of no size would stand for every feature
    for (int k = 0; k < tree.topLevelItemCount(); ++k) {
        const QTreeWidgetItem* root = tree.topLevelItem(k);
        // Only leaves are read, as a partly checked root says nothing about which features are
        // meant.
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->checkState(0) == Qt::Checked)
                bits->SetBit(root->child(i)->data(0, FeaIdfRole).toInt(), true);
    }
    return bits;
}

} // namespace tarvo
