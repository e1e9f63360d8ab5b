// The feature tree of "Výběr objektů": the features a drawing uses, under a root per feature kind, each
// checkable, the roots standing for all of their kind.
#pragma once

#include "foundation/DClasses.h" // TEBits

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QTreeWidget;

namespace tarvo {

class TAbstractRepos;

struct TUsedFeature {
    uint8_t Kind = 0; // the feature's kind, 0 to 12
    uint16_t Idf = 0; // 0: the elements without a feature
    std::string Name;
};

// The features of the drawing's elements (those not drawn left out) by kind and name, and "Bez FID" under
// the kind of feature 0 when elements without a feature exist. Features the catalogue lacks are left out.
std::vector<TUsedFeature> UsedFeatures(TAbstractRepos& r);
// "Značky (3)".
std::string FeaKindCaption(int kind, int count);
// The tree anew, every feature checked.
void FillFeaTree(QTreeWidget& tree, const std::vector<TUsedFeature>& features);
// Bit n for each checked feature n, bit 0 for "Bez FID"; sized for the largest number.
std::unique_ptr<TEBits> CheckedFeatures(const QTreeWidget& tree);

} // namespace tarvo
