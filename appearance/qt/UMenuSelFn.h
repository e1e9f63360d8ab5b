// The project drawing menu: the drawing functions of the drawing's project list in three columns
// ("Linie", "Značky", "Popisy"). A click starts drawing with the chosen function, or hands it to the
// running command's tool; the function of the element under edit is marked, the status panel shows the
// marked function's line type, weight and colour, and "Opravit" corrects the drawing to the project.
#pragma once

#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TReposWindow, TFastFnWindow

#include <QWidget>

#include <array>
#include <cstdint>

class QHeaderView;
class QLabel;
class QListWidget;
class QPushButton;

namespace tarvo {

class TAbstractRepos;
class TFMujHint;
struct TMenuFastFnRec;

constexpr uint32_t GDM_FASTFN_CHOOSE = 3801;  // wParam the row, lParam the column of the list
constexpr uint32_t GDM_FASTFN_REFRESH = 3803; // the status panel and the marks again
constexpr uint32_t GDM_FASTFN_AGAIN = 3804;   // posts the choice again once the started command runs

class TFMenuFastFn : public QWidget, public TShellWindow, public TReposWindow, public TFastFnWindow {
public:
    TFMenuFastFn();
    ~TFMenuFastFn() override;

    void Show() override;
    void Hide() override;
    bool Showing() const override;
    // Closed, the window lets go of the store and the command's check mark; drawing by a sample ends.
    void Close() override;
    platform::TReceiverId Receiver() const override { return FReceiver; }

    void SetRepos(TAbstractRepos* store) override;
    TAbstractRepos* Repos() const { return FObj; }
    // The function of the element under edit becomes the marked one; none without one.
    void NastavActFn(int32_t cmd) override;

    // The lists from the store's project list; the caption names the project.
    void Fill();
    // The function of the row of a list (0 lines, 1 symbols, 2 the rest) chosen.
    void Choose(int32_t column, int32_t row);
    // The column that shows functions of the feature kind.
    static int32_t ColumnOf(uint8_t feaTyp);

    // The marked function (its index in the project list, -1 none) shown in the lists and the panel.
    void Mark(int32_t row);
    // The columns' shares of the width, as the header's sections were left.
    void HeaderResized();

    int32_t ActRow = -1; // the marked function's index in the project list
    int32_t Nacteno = 0; // functions loaded; 0 not loaded
    std::array<double, 3> HdrSir{};
    QHeaderView* Hdr = nullptr;
    QWidget* ListBox = nullptr;
    std::array<QListWidget*, 3> Lists{};
    TFMujHint* TBhelp = nullptr;
    QLabel* LabColor = nullptr;
    QLabel* LabTcSc = nullptr;
    QPushButton* BtnOpravit = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HandleMessage(platform::TMessage& m);
    const TMenuFastFnRec* Marked() const;
    void ShowMarks();
    void RefreshPanel();
    void ChooseLetter(QChar c);
    void LayoutLists();
    void RowHint(QListWidget& list, const QPoint& at);
    bool FLayingOut = false;

    TAbstractRepos* FObj = nullptr;
    platform::TReceiverId FReceiver = 0;
};

// The menu's entries for the store. InitMenuFastFn: the store's project list loaded and the menu (made once)
// bound to it; true with at least one function. GetProjKresFn: the function of the element under edit,
// marked in the menu bound to the store.
bool InitMenuFastFn(TAbstractRepos& r);
bool GetProjKresFn(TAbstractRepos& r, TMenuFastFnRec& fn);

} // namespace tarvo
