// "Delka a plocha objektu": the length and area of the objects the user picks during the measuring
// command, with running sums; an object picked twice is refused.
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "shell/ShellWindows.h"

#include <QWidget>

#include <cstdint>
#include <set>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tarvo {

constexpr uint16_t MerLenArCmd = 129; // the measuring command the window belongs to

class TFMerLenAr : public QWidget, public TLengthAreaWindow {
public:
    explicit TFMerLenAr(QWidget* parent = nullptr);

    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }

    void Clear();
    void Pridej(const TObjSelect& o, double area, double length) override;
    // The sums as the clipboard buttons copy them.
    void SumaPlochDoSchranky();
    void SumaDelekDoSchranky();

    QLabel *stD0, *stP0, *stDi, *stPi, *LabCount, *LabPlo;
    QLineEdit *stDsum, *stPsum;
    QRadioButton *rbPlus, *rbMinus;
    QPushButton* btnNuluj;
    QToolButton *sbPlochy, *sbDelky;

protected:
    void hideEvent(QHideEvent* e) override;

private:
    QString Area(double a) const;
    std::set<std::pair<uint32_t, int64_t>> FObjekty; // source, the identification's first eight bytes
    int32_t FCount = 0;
    double FSumDelka = 0, FSumPlocha = 0;
};

} // namespace tarvo
