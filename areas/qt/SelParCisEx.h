// "Výběr centroidů" (command 228, "LyxVybCentr\"): the tool window that selects, deselects or inverts the
// parcel-number centroids of a work drawing by their group, state, exchange-data identifier and presence in
// the drawing's database.
#pragma once

#include "areas/SelParCisEx.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QToolButton;

namespace tarvo {

class TFSelParCisEx : public QWidget, public TShellWindow, public TGdsBoundWindow {
public:
    TFSelParCisEx();
    ~TFSelParCisEx() override;

    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    void Show() override;
    void Hide() override { QWidget::hide(); }
    bool Showing() const override { return isVisible(); }

    // A marking run (elSelect for plus, elUnSelect for minus, elSwapSelect for swap) and "Vyprázdnit".
    void Oznac(TSelectType mode);
    void Vyprazdnit();

    TGdsPoly* FGDS = nullptr;
    int32_t FSelCount = 0;
    std::array<QCheckBox*, 12> Skupiny{};
    QButtonGroup* rgTyp = nullptr;
    QButtonGroup* rgDatabaze = nullptr;
    QButtonGroup* rgParId = nullptr;
    QGroupBox* gbDatabaze = nullptr;
    QToolButton* tbVyprazdnit = nullptr;
    QToolButton* tbPlus = nullptr;
    QToolButton* tbMinus = nullptr;
    QToolButton* tbSwap = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    // The keys of the window and its controls go to the map first.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The key last forwarded: an ignored key goes on to the parents, and is forwarded once.
    struct TSeenKey {
        const void* Event = nullptr;
        unsigned long long Time = 0;
        int Key = 0;
        int Type = 0;
        friend bool operator==(const TSeenKey&, const TSeenKey&) = default;
    } FSeenKey;
    TFiltrCentroidu Filtr() const;
    void Tlacitka();
};

} // namespace tarvo
