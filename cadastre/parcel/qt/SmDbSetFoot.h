// "Nastavení agregace ": the footer aggregate of each column of a grid with footers.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QMenu;
class QTableWidget;

namespace tarvo {
class TDbGridFoot;

struct TSmDbSetFootRec {
    int32_t DbInd = 0;   // grid column
    int32_t Typ = 0;     // 0 numeric, 1 text
    int32_t SelInd = -1; // the chosen method in the row's list, -1 none
    std::string Jmeno;   // field name
};

class TFSmDbSetFoot : public QDialog {
public:
    // One row per grid column that is not a blob field, preselected by the column's footer type.
    explicit TFSmDbSetFoot(TDbGridFoot& grid, QWidget* parent = nullptr);

    const std::vector<TSmDbSetFootRec>& Par() const { return par; }
    QTableWidget* Grid() const { return FGrid; }
    QMenu* Popup() const { return FPopup; }
    // The method names of a row's list: numeric rows have all six, text rows "Žádná", "Počet",
    // "Minimum", "Maximum".
    static std::vector<QString> Methods(int32_t typ);
    // Picks a method of the row's list (-1 none), as the row's drop-down does.
    void SetSelInd(int row, int32_t selInd);

    // The popup's "Zrušit všechny agregace", "Součty číselných položek", "Průměry číselných položek".
    void ZrusitVse();
    void SouctyCiselnych();
    void PrumeryCiselnych();

    // After the dialog: on OK every column's footer is reset and set from its row; the grid then shows
    // its footer with fresh totals when any aggregate is set, otherwise (and on cancel) no footer.
    bool Zaver(bool ok);
    bool JeAgregace = false;

private:
    void SetAll(int32_t numericSel, bool textToo);

    TDbGridFoot& fgr;
    std::vector<TSmDbSetFootRec> par;
    QTableWidget* FGrid;
    QMenu* FPopup;
    std::vector<QComboBox*> FPick;
};

// Runs the dialog; whether any aggregate is set.
bool NastavAgregaci(TDbGridFoot& grid);

} // namespace tarvo
