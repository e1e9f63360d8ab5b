// The page "Parcely" of the feature windows: the radio groups "Polohopis" and "Atribut spojnice", the box
// "Souběh hranice KN a PK" and the property groups "Další vlastnost" and "Geometrické plány" (with their
// menu "Vypni vše"), over a boundary choice.
#pragma once

#include "appearance/BoundaryChoice.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QListWidget;

namespace tarvo {

class TBoundaryPanel : public QWidget {
public:
    // LsChosen takes an item of "Atribut spojnice"; Changed runs after every change the user made.
    TBoundaryPanel(TBoundaryChoice& Choice, std::function<void(int32_t item)> LsChosen,
                   std::function<void()> Changed, QWidget* parent);
    // The controls as the choice has them, with the line type item.
    void Sync(int32_t lsItem);

    QAbstractButton* PolohopisButton(int32_t item) const;
    QCheckBox* PropertyBox(int32_t i) const { return FBoxes[size_t(i)]; }
    QCheckBox* SoubehBox() const { return FSoubeh; }
    QGroupBox* LsGroup() const { return FLsGroup; }

private:
    TBoundaryChoice& FChoice;
    std::function<void()> FChanged;
    QButtonGroup* FPolohopis = nullptr;
    QButtonGroup* FLs = nullptr;
    QGroupBox* FLsGroup = nullptr;
    QCheckBox* FSoubeh = nullptr;
    std::array<QCheckBox*, PropertyCount> FBoxes{};
};

// A list page's rows, the list emptied first.
void FillRows(QListWidget& list, const std::vector<TLyxFeatRow>& rows);
// A row clicked or reached by the keys is chosen; rows the window sets itself (while syncing) are not.
void ConnectRowChoice(QListWidget& list, QObject& context, const bool& syncing,
                      std::function<void(int32_t row)> choose);

} // namespace tarvo
