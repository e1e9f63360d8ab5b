// The window "Import bodů RESu": the points of the drawing under edit and of its list searched in the other
// open coordinate lists; the places with finds walked one by one, each replaced by the chosen point. Its
// engine is areas/QydBodyRes.
#pragma once

#include "areas/QydBodyRes.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace tarvo {

class TFQydBodyRes : public QWidget, public TShellWindow, public TGdsBoundWindow {
public:
    TFQydBodyRes();
    ~TFQydBodyRes() override;

    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    // The lists are collected; fewer than two: the message and the window closes.
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }
    void Close() override { close(); }

    // "Start hledání".
    void StartHledani();
    // The next place with its finds ("Další >").
    void DalsiMisto();
    // "Zaměň (>)": the place replaced by the chosen find, then the next place.
    void Zamen();
    TQydBodyRes* Res() const { return FRes.get(); }

    QDoubleSpinBox* edPolomer1 = nullptr;
    QDoubleSpinBox* edPolomer2 = nullptr;
    QCheckBox* ChBxAuto = nullptr;
    QPushButton* Button1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLabel* PanXY0 = nullptr;
    QTableWidget* LstH = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* LabPozice = nullptr;
    QLabel* LabAuto = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Tlacitka();
    // A search or a replacement of the engine, which pumps: a close meanwhile waits until it returns, and
    // what it raises is shown.
    void Beh(const std::function<void()>& f);

    TGdsPoly* FGds = nullptr;
    std::unique_ptr<TQydBodyRes> FRes;
    int32_t iErr = -1;
    int32_t FBezi = 0;
    bool FZavrit = false;
};

} // namespace tarvo
