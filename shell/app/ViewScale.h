// "Měřítko okna": the modal scale picker of a map window, a typed scale or one of three stored presets.
#pragma once

#include "shell/ShellWindows.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class TFViewScale : public QDialog {
public:
    // The presets come from the settings file; they go back there when the dialog closes.
    explicit TFViewScale(QWidget* parent = nullptr);
    ~TFViewScale() override;

    QLineEdit* OvcSimpleField1 = nullptr;
    QPushButton *BtnEdit = nullptr, *BtnS1 = nullptr, *BtnS2 = nullptr, *BtnS3 = nullptr;
    std::array<QLabel*, 3> Presets{};
    std::array<int32_t, 3> FMer{1000, 5000, 25000}; // FMer1..FMer3
    int32_t mer = 0;
    bool JeOK = false;

    // Shows the number (at least 1) in the field and the presets beside their buttons.
    void Prepare(int32_t scale);

private:
    void Choose(int32_t scale);
    void RestorePlacement();
    void SavePlacement();
};

// The registry's window: each picking makes a dialog of its own.
class TViewScaleShellWindow : public TViewScaleWindow {
public:
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return false; }
    bool ExecViewScale(int32_t& scale) override;
};

} // namespace tarvo
