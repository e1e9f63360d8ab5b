/*
 * Orders chooser lists by feature name, compared as Unicode text without regard to case; equal
 * names keep their previous order.
 */
#include "tools/LyxFeaChooser.h"

#include <QString>

#include <algorithm>

namespace tarvo {

bool ByFeatureName(const std::pair<std::string, uint16_t>& a, const std::pair<std::string, uint16_t>& b) {
    return QString::fromStdString(a.first).compare(QString::fromStdString(b.first), Qt::CaseInsensitive) < 0;
}

void SortByName(TFeaNames& items) {
    std::stable_sort(items.begin(), items.end(), ByFeatureName);
}

} // namespace tarvo
