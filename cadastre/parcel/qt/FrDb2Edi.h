// The record frame: the current record of a dataset as a two-column list "Položka" / "Hodnota", with a
// record navigator, optional in-place editing of values, service fields that can be hidden, copying of
// a value and opening of link fields.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QMenu;
class QAction;
class QTableWidget;
class QToolButton;

namespace tarvo {
namespace platform {
class TDataSet;
}

class TFrDb2Edit : public QWidget {
public:
    explicit TFrDb2Edit(QWidget* parent = nullptr);

    // Binds the frame to a dataset (none unbinds) with its service fields and the read-only switch.
    void SetDataSet(platform::TDataSet* dataSet, const std::string& hidPol, bool readOnly);
    platform::TDataSet* DataSet() const { return FDataSet; }
    const std::string& HidPol() const { return FHidePol; }
    void SetHidPol(const std::string& value);
    bool IsHide() const { return FIsHide; }
    void SetIsHide(bool value);
    int ColCount() const { return FColCount; }
    // The dataset's field shown in the visible row, -1 when none.
    int GetFIndPol(int row) const;
    int MaxFrHeight() const;
    // Forgets the selected field and resets the frame.
    void DestroyData();
    void EndEditState();
    // Shows the dataset's current record again (after a move or a change of its data).
    void Refresh();

    // Selects a visible row (-1 none) as a click does.
    void SelectRow(int row);
    int ActField() const { return FActField; }
    const QString& CopyValue() const { return FCopyValue; }
    // "Kopírovat": the selected value to the clipboard.
    void Kopirovat();
    // Starts in-place editing of the row's value; false when the frame or the field does not allow it.
    bool EditRow(int row);
    // The link button: opens the selected URL field's value; the error text when it cannot.
    QString OpenLink();

    // Answers whether a field must not be edited; set by the frame's user.
    std::function<bool(int field)> FieldIsRO;
    std::string exPath;

    QTableWidget* LstB() const { return FLstB; }
    QWidget* DBNavigator1() const { return FNav1; }
    QWidget* DBNavigator2() const { return FNav2; }
    QToolButton* SpUrlBtn() const { return FUrlBtn; }
    QAction* pmSkryte() const { return FSkryte; }
    QMenu* PopupSkryte() const { return FPopup; }

private:
    void Rebuild();
    void Fill();
    void UpdatePopup();
    void Move(int how);
    void Commit(int row, int column);
    bool eventFilter(QObject* watched, QEvent* event) override;

    platform::TDataSet* FDataSet = nullptr;
    bool Je_RO = false;
    bool FIsHide = false;
    std::string FHidePol;
    char FHidSep = ',';
    QString FCopyValue;
    int FActField = -1;
    int FColCount = -1;
    std::vector<int> FIndPol;
    int sp1ClientHeight = 0;
    bool FFilling = false;

    QWidget* Panel1;
    QToolButton* FUrlBtn;
    QToolButton* SbZobraz;
    QWidget* FNav1;
    QWidget* FNav2;
    QTableWidget* FLstB;
    QMenu* FPopup;
    QAction* FSkryte;
};

} // namespace tarvo
