/*
 * Feeds table views straight from a point list without copying it: each cell fetches its point
 * anew and formats it on request. The list must therefore outlive its use here or be replaced
 * through SetList.
 */
#include "formats/txx/qt/TxtSezModel.h"

#include "formats/txx/GdsTxtSez.h"
#include "foundation/DSysUtil_Records.h" // WithUserDecimalSep
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8
#include "platform/Format.h"

#include <algorithm>

namespace tarvo {

TTxtSezModel::TTxtSezModel(bool LocalNumbers, QObject* Parent)
    : QAbstractTableModel(Parent), FLocalNumbers(LocalNumbers) {}

// The reset makes attached views drop their rows, current index and selection, so callers that
// remember a row must clear it themselves.
void TTxtSezModel::SetList(const TTmpSezObj* List) {
    beginResetModel();
    FList = List;
    endResetModel();
}

int TTxtSezModel::rowCount(const QModelIndex& Parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return Parent.isValid() || !FList ? 0 : FList->Count();
}

int TTxtSezModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : 6;
}

QVariant TTxtSezModel::data(const QModelIndex& Index, int Role) const {
    if (!FList || !Index.isValid())
        return {};
    // The number and the code are text and stand left; the row count and coordinates stand right.
    if (Role == Qt::TextAlignmentRole)
        return Index.column() == 1 || Index.column() == 5 ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                                          : int(Qt::AlignRight | Qt::AlignVCenter);
    if (Role != Qt::DisplayRole)
        return {};
    const TTmpSezRec r = FList->GetPoint(Index.row());
    auto number = [this](double v) {
        // Rounds to three decimals first, then swaps the separator: 12.3456 becomes "12.346", or
        // "12,346" for a user with a decimal comma.
        const std::string s = platform::Format("%0.3f", {v});
        return QString::fromStdString(FLocalNumbers ? WithUserDecimalSep(s) : s);
    };
    switch (Index.column()) {
    case 0:
        return Index.row() + 1;
    case 1:
        return QString::fromStdString(AnsiToUtf8(r.cis.Str()));
    case 2:
        return number(r.XY.Y);
    case 3:
        return number(r.XY.X);
    case 4:
        return number(r.Z);
    // Column 5, where code 0 leaves the cell empty.
    default:
        return r.kk ? QString::fromStdString(AnsiToUtf8(std::string(1, char(r.kk)))) : QString();
    }
}

QVariant TTxtSezModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Section < 0 || Section > 5)
        return QAbstractTableModel::headerData(Section, Orientation, Role);
    if (Role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (Role != Qt::DisplayRole)
        return {};
    static const char* const titles[6] = {"N", "Číslo", "Y", "X", "Z", "KK"};
    return QString::fromUtf8(titles[Section]);
}

} // namespace tarvo
