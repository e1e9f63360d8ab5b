// "Tabs": the tab stops of a paragraph, shown and typed in a unit of measurement, set, cleared and
// written back by "OK".
#pragma once

#include "platform/Exception.h"
#include "printing/qt/ParaAttributes.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tarvo {

// A typed position that is not a number, or a unit outside the five.
class ETabStopError : public platform::Exception {
public:
    using Exception::Exception;
};

enum class TMeasurementUnit { mtInches, mtCentimeters, mtMillimeters, mtPoints, mtPicas };

// "in", "cm", "mm", "pt", "pi"; "Inches", "Centimeters", ...
const char* UnitAbbreviation(TMeasurementUnit unit);
const char* UnitName(TMeasurementUnit unit);
// Rounded to whole points, halves to even.
int32_t UnitsToPoints(double value, TMeasurementUnit unit);
double PointsToUnits(double points, TMeasurementUnit unit);
// The position with 0, 1 or 2 decimals, as few as show it, the user's decimal separator and the unit.
std::string FormatTabStop(int32_t points, TMeasurementUnit unit);
// A number in the unit, or followed by a unit's abbreviation; raises "This is not a valid tab stop.".
int32_t ParseTabStop(const std::string& text, TMeasurementUnit unit);

struct TTabObj {
    int32_t FPosition = 0; // points
    TRtfTabKind FAlignment = TRtfTabKind::Left;
    TRtfTabLeader FLeader = TRtfTabLeader::None;
};

class TTabsForm : public QDialog {
public:
    explicit TTabsForm(QWidget* parent = nullptr);

    void LoadTabs(const TParaAttributes& para);
    void StoreTabs(TParaAttributes& para) const;
    // "&Set": the typed position with the checked alignment and leader.
    void SetClick();
    void ClearClick();
    void ClearAllClick();
    void SetUnit(TMeasurementUnit unit);

    QLineEdit* PositionEdit;
    QListWidget* TabList;
    QComboBox* UnitCombo;
    QPushButton *SetButton, *ClearButton, *ClearAllButton, *OkButton, *CancelButton;
    // In the order of TRtfTabLeader without the thick one, and of TRtfTabKind.
    std::vector<QRadioButton*> LeaderButtons, AlignmentButtons;
    std::vector<TTabObj> FTabs; // sorted by position, one per position

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTab(int index);
    void SelectTab(int index);
    void CheckLeader(TRtfTabLeader leader);
    void CheckAlignment(TRtfTabKind kind);
    TRtfTabLeader CheckedLeader() const;
    TRtfTabKind CheckedAlignment() const;
    void UpdateLeaderButtons();
    void UpdateButtons();
    void ShowPositions();

    TMeasurementUnit FUnit = TMeasurementUnit::mtCentimeters;
};

// Shows the dialog on the paragraph's tab stops; true when confirmed with "OK".
bool EditParagraphTabs(TParaAttributes& para);

} // namespace tarvo
