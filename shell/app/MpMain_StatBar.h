// The main window's status line: six panels (texts and hints, the snap mode, an empty one, the
// magnifier switch, the displayed coordinate system, the pointer coordinates) with the busy panel and
// the progress text over them; the coordinate-system menu and the pointer readout.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QLabel;
class QMenu;
class QProgressBar;

namespace tarvo {

class TMainPom;

class TStatBar : public QWidget {
public:
    explicit TStatBar(QWidget* parent);

    static constexpr int PanelCount = 6;
    // The fixed widths of panels 1 to 5; panel 0 takes the rest.
    static constexpr std::array<int, PanelCount> Widths{170, 22, 22, 22, 50, 190};

    QLabel* Panel(int i) const { return FPanels[i]; }
    int PanelWidth(int i) const;
    QLabel* LabProgress() const { return FLabProgress; }
    QWidget* PanCekejte() const { return FPanCekejte; }
    QProgressBar* Gauge1() const { return FGauge1; }
    void SetText(int panel, const std::string& text);
    // Busy: the progress text and the busy panel shown over panels 1 to 5.
    void SetBusy(bool busy);
    // Panel 3 lowered while the magnifier is on.
    void SetLupa(bool on);

    // Clicks on panel 1 (snap menu), 3 (magnifier) and 4 (coordinate system) with the menu's position.
    std::function<void(int panel, QPoint at)> OnPanelClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Arrange();

    std::array<QLabel*, PanelCount> FPanels{};
    QLabel* FLabProgress;
    QWidget* FPanCekejte;
    QProgressBar* FGauge1;
};

// The coordinate-system menu: "JTSK", "S42- XY", "S42-BL", "WGS", "UTM", "JEDU" with Tag 1 to 6; a choice
// sets the helper's system and its name and shows them in panel 4. Systems the helper cannot convert
// are disabled.
QMenu* CreatePopupSyst(QWidget* owner, TStatBar& bar);
void UpdatePopupSyst(QMenu& menu, const TMainPom& pom);
// Chooses system tag of the menu as a click would.
void ChoosePopupSyst(TStatBar& bar, int tag);

} // namespace tarvo
